/*
 * Turns program descriptions into checked items and derives their local paths, service addresses
 * and checksums. SanitizeItem is the gate: it reduces the names, then tests them with IsPlainName,
 * SafeRunPath and NormalSha256. The path and address builders join the fields as given, so an item
 * has to pass SanitizeItem before it reaches them. Service addresses are resolved from their
 * aliases on each call, and the functions keep no state of their own.
 */
#include "dialog/statistics/trade/TradeItem.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/FileUtil.h"
#include "commonlib/PathFactory.h"
#include "commonlib/UrlParser.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>
#include <string>

namespace trade_prog {

// Refusing a leading dot covers "." and ".." as well as dotted names. The limit of 200 counts the
// characters of this one name, not of the path it becomes part of.
bool IsPlainName(const CString& StrName)
{
    if (StrName.IsEmpty() || StrName[0] == L'.' || StrName.GetLength() > 200)
        return false;
    for (int i = 0; i < StrName.GetLength(); ++i) {
        const wchar_t c = StrName[i];
        if (c < 0x20 || c == 0x7F || wcschr(L"\\/:*?\"<>|", c))
            return false;
    }
    // Trailing dots and blanks name another file on Windows; refused everywhere alike.
    const wchar_t cLast = StrName[StrName.GetLength() - 1];
    return cLast != L'.' && cLast != L' ';
}

// Only shortens: the result may be empty or still not a plain name, so SanitizeItem tests it with
// IsPlainName afterwards.
CString ReduceToPlainName(const CString& StrName)
{
    CString StrPlain = GetPathOrURLShortName(StrName);
    StrPlain.Trim();
    return StrPlain;
}

CString SafeRunPath(const CString& StrRun)
{
    CString StrPath = StrRun;
    StrPath.Replace(L'\\', L'/');
    if (StrPath.IsEmpty())
        return CString();
    CString StrOut;
    int iStart = 0;
    // The inclusive bound gives a trailing slash one last empty part, which is refused: "bin/" has
    // length 4 and the pass at iStart 4 reads "". For "bin/trade.exe" the last part ends at 13,
    // iStart becomes 14 and the loop stops. A leading slash gives an empty first part, so absolute
    // paths are refused too.
    while (iStart <= StrPath.GetLength()) {
        int iSlash = StrPath.Find(L'/', iStart);
        if (iSlash < 0)
            iSlash = StrPath.GetLength();
        const CString StrPart = StrPath.Mid(iStart, iSlash - iStart);
        if (!IsPlainName(StrPart))
            return CString();
        StrOut += (StrOut.IsEmpty() ? L"" : L"/") + StrPart;
        iStart = iSlash + 1;
    }
    return StrOut;
}

CString NormalSha256(const CString& StrHex)
{
    CString StrOut = StrHex;
    StrOut.Trim();
    StrOut.MakeLower();
    if (StrOut.GetLength() != 64)
        return CString();
    for (int i = 0; i < 64; ++i)
        if (!iswxdigit(StrOut[i]))
            return CString();
    return StrOut;
}

// Item is rewritten in place before the checks, so after false it holds partly reduced fields.
// StrReason is set only on failure.
bool SanitizeItem(T_TradeItem& Item, bool bNeedChecksum, CString& StrReason)
{
    Item.shortcut = ReduceToPlainName(Item.shortcut);
    Item.url = ReduceToPlainName(Item.url);
    Item.logo = ReduceToPlainName(Item.logo);
    Item.run = SafeRunPath(Item.run);
    if (!IsPlainName(Item.shortcut)) {
        StrReason = L"券商代码为空或不是合法的名称";
        return false;
    }
    if (!IsPlainName(Item.url)) {
        StrReason = L"程序包的文件名为空或不合法";
        return false;
    }
    if (Item.run.IsEmpty()) {
        StrReason = L"启动文件为空或不在程序目录中";
        return false;
    }
    if (!Item.logo.IsEmpty() && !IsPlainName(Item.logo))
        Item.logo.Empty();  // the default logo shows
    // Without bNeedChecksum a malformed checksum does not refuse the item; it is stored as empty.
    const CString StrSha = NormalSha256(Item.sha256);
    if (bNeedChecksum && StrSha.IsEmpty()) {
        StrReason = L"缺少程序包的校验值(SHA-256)";
        return false;
    }
    Item.sha256 = StrSha;
    return true;
}

namespace {

CString Resolve(const wchar_t* pszAlias)
{
    UrlParser Url(pszAlias);
    CString StrUrl = Url.GetUrl();
    StrUrl.Trim();
    return StrUrl;
}

// "scheme://host[:port]" of an http(s) address, lower-case; empty for anything else.
CString OriginOf(const CString& StrUrl)
{
    UrlParser Url;
    if (StrUrl.IsEmpty() || !Url.Parser(StrUrl.GetString()) || Url.IsAlias())
        return CString();
    CString StrScheme = Url.GetScheme(), StrHost = Url.GetHost();
    StrScheme.MakeLower();
    StrHost.MakeLower();
    if ((StrScheme != L"http" && StrScheme != L"https") || StrHost.IsEmpty())
        return CString();
    return StrScheme + L"://" + StrHost;
}

}  // namespace

CString DownloadBase()
{
    CString StrBase = Resolve(L"alias://tradeDownload");
    // ZipUrl and LogoUrl add their own '/', so the base must not end with one.
    while (!StrBase.IsEmpty() && StrBase[StrBase.GetLength() - 1] == L'/')
        StrBase.Truncate(StrBase.GetLength() - 1);
    return OriginOf(StrBase).IsEmpty() ? CString() : StrBase;
}

CString ServicePage()
{
    const CString StrPage = Resolve(L"alias://tradeSet");
    return OriginOf(StrPage).IsEmpty() ? CString() : StrPage;
}

bool IsTradeServiceUrl(const CString& StrUrl)
{
    const CString StrOrigin = OriginOf(StrUrl);
    if (StrOrigin.IsEmpty())
        return false;
    // Whole origins are compared, not prefixes: a longer host that merely starts alike does not
    // match, nor does the same host under the other scheme.
    const CString StrPage = OriginOf(ServicePage()), StrBase = OriginOf(DownloadBase());
    return (!StrPage.IsEmpty() && StrOrigin == StrPage) || (!StrBase.IsEmpty() && StrOrigin == StrBase);
}

CString ProgramFolder(const CString& StrUser, const CString& StrShortcut)
{
    return CPathFactory::GetPrivateTradePath(StrUser) + StrShortcut + L"/";
}

CString ProgramFile(const CString& StrUser, const T_TradeItem& Item)
{
    return ProgramFolder(StrUser, Item.shortcut) + Item.run;
}

// The zip cache is shared by all users, whereas ProgramFolder is per user.
CString ZipFolder(const CString& StrShortcut)
{
    return CPathFactory::GetAppPath() + L"zip/trade/" + StrShortcut + L"/";
}

CString ZipFile(const T_TradeItem& Item)
{
    return ZipFolder(Item.shortcut) + Item.url;
}

CString LogoFile(const CString& StrLogo)
{
    return CPathFactory::GetImagePath() + L"Broker/" + StrLogo;
}

CString ZipUrl(const T_TradeItem& Item, unsigned int uiStamp)
{
    const CString StrBase = DownloadBase();
    if (StrBase.IsEmpty())
        return CString();
    // Each name is encoded separately and the '/' added afterwards, so the separator itself stays
    // unescaped.
    const std::string strPath = UrlParser::Encode(UnicodeToUtf8(Item.shortcut.GetString())) + "/" +
                                UrlParser::Encode(UnicodeToUtf8(Item.url.GetString()));
    CString StrUrl;
    StrUrl.Format(L"%s/%s?rd=%u", StrBase.GetString(), CString(Utf8ToUnicode(strPath).c_str()).GetString(), uiStamp);
    return StrUrl;
}

CString LogoUrl(const CString& StrLogo)
{
    const CString StrBase = DownloadBase();
    if (StrBase.IsEmpty() || StrLogo.IsEmpty())
        return CString();
    return StrBase + L"/logo/" + CString(Utf8ToUnicode(UrlParser::Encode(UnicodeToUtf8(StrLogo.GetString()))).c_str());
}

// Reads the whole file into memory. The lower-case result has the form NormalSha256 returns, so
// the two compare directly; empty means no checksum was obtained and must not count as a match.
CString FileSha256(const CString& StrPath)
{
    std::string strBytes;
    if (!ReadFileToString(StrPath.GetString(), strBytes))
        return CString();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int uiLen = 0;
    if (!EVP_Digest(strBytes.data(), strBytes.size(), digest, &uiLen, EVP_sha256(), nullptr) || uiLen != 32)
        return CString();
    CString StrHex;
    for (unsigned int i = 0; i < uiLen; ++i)
        StrHex.AppendFormat(L"%02x", unsigned(digest[i]));
    return StrHex;
}

CString CurrentUser()
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return pDoc && pDoc->m_pAbsCenterManager ? pDoc->m_pAbsCenterManager->GetUserName() : CString();
}

}  // namespace trade_prog
