// The QR reply of the authentication component: the picture it carries, checked and saved in
// the user's private folder.
#include "cefclient/ClientApp.h"

#include "commonlib/CodeFile.h"
#include "commonlib/Json.h"
#include "commonlib/PathFactory.h"

#include "gdiplus.h"
#include "winfile.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace {

namespace fs = std::filesystem;

CString FromUtf8(const std::string& str)
{
    return CString(CA2W(str.c_str(), CP_UTF8));
}

// Folds "." and ".." by text alone, without asking the disk, so the file need not exist yet.
fs::path NativeOf(const CString& StrPath)
{
    return fs::path(platform::sys::NativePath(StrPath.GetString())).lexically_normal();
}

// The path names a file inside the private folder, below it, without ".." climbing out.
bool IsInPrivateFolder(const CString& StrPath)
{
    const CString StrPrivate = CPathFactory::GetPrivatePath();
    if (StrPrivate.IsEmpty() || StrPath.IsEmpty())
        return false;
    const fs::path folder = NativeOf(StrPrivate);
    const fs::path file = NativeOf(StrPath);
    const fs::path rel = file.lexically_relative(folder);
    // For the folder /p, the file /p/a/q.png gives "a/q.png" and passes, while /p/../x/q.png gives
    // "../x/q.png" and fails. The folder itself gives ".", a path ending in a separator has no
    // file name, and paths without a common root give an empty result.
    return !rel.empty() && *rel.begin() != ".." && rel != "." && file.filename() != "";
}

bool PngEncoder(CLSID& Clsid)
{
    UINT uCount = 0, uSize = 0;
    if (Gdiplus::GetImageEncodersSize(&uCount, &uSize) != Gdiplus::Ok || uSize == 0)
        return false;
    // The size is in bytes and larger than the array of entries, because the strings they point to
    // lie in the same block. Clsid is therefore copied out before the buffer goes.
    std::vector<BYTE> buffer(uSize);
    auto* pInfo = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(uCount, uSize, pInfo) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < uCount; ++i)
        if (pInfo[i].MimeType && CString(pInfo[i].MimeType) == L"image/png") {
            Clsid = pInfo[i].Clsid;
            return true;
        }
    return false;
}

}  // namespace

// The number must be a JSON number equal to 0; the text "0" and the value false do not count as
// success.
bool CHttpExtendDataManager::IsCodeOk(const Json::Value& Value)
{
    return Value.isObject() && Value.isMember("code") && Value["code"].isIntegral() && !Value["code"].isBool() &&
           Value["code"].asLargestInt() == 0;
}

// Presence is enough, so a null result passes; OnQrReply tests the type itself.
bool CHttpExtendDataManager::HasResult(const Json::Value& Value)
{
    return Value.isObject() && Value.isMember("result");
}

CString CHttpExtendDataManager::GetMessageText(const Json::Value& Value)
{
    if (!Value.isObject() || !Value["message"].isString())
        return CString();
    return FromUtf8(Value["message"].asString());
}

bool CHttpExtendDataManager::OnQrReply(const std::string& strReplyJson, const CString& StrImagePath)
{
    Json::Value Reply;
    Json::Reader Reader;
    if (!Reader.parse(strReplyJson, Reply, false) || !IsCodeOk(Reply) || !HasResult(Reply))
        return false;
    // The conditional yields a Value of its own, which the reference keeps alive to the end of the
    // method.
    const Json::Value& Uuid = Reply["result"].isObject() ? Reply["result"]["uuid"] : Json::Value();
    const CString StrUuid = Uuid.isString() ? FromUtf8(Uuid.asString()) : CString();
    // The picture is the Base64 text after the first comma: "x,AAAA" leaves "AAAA". Without a
    // comma the reply is refused.
    const int iComma = StrUuid.Find(L',');
    if (iComma < 0)
        return false;
    const std::string strBase64(CW2A(StrUuid.Mid(iComma + 1).GetString(), CP_UTF8));
    const std::string bytes = CCodeFile::DeCodeString(strBase64);
    // Only a picture, and only into the user's own folder.
    if (bytes.empty() || !IsInPrivateFolder(StrImagePath))
        return false;
    // The received bytes go to a neighbour file first, so the target is written only after they
    // have loaded as a picture with a real size, and then always as PNG.
    const CString StrProbe = StrImagePath + L".part";
    if (!platform::sys::AtomicWriteFile(StrProbe.GetString(), bytes))
        return false;
    // The inner block ends the image's life before the removal below, since GDI+ keeps the file
    // open as long as the image exists.
    bool bSaved = false;
    {
        std::unique_ptr<Gdiplus::Image> pImage(Gdiplus::Image::FromFile(StrProbe.GetString()));
        CLSID Clsid{};
        if (pImage && pImage->GetLastStatus() == Gdiplus::Ok && pImage->GetWidth() > 0 && pImage->GetHeight() > 0 &&
            PngEncoder(Clsid))
            bSaved = pImage->Save(StrImagePath.GetString(), &Clsid, nullptr) == Gdiplus::Ok;
    }
    std::error_code ec;
    // The error code form does not throw, and a failed removal does not change the result.
    fs::remove(NativeOf(StrProbe), ec);
    return bSaved;
}
