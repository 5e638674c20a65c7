#include "dialog/statistics/profitloss/RecordIo.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/UtilTool.h"

#include <cstring>

namespace plrecord {

bool& RecordReadFailed()
{
    static bool s_bFailed = false;
    return s_bFailed;
}

namespace {

template <class T>
void WriteRaw(CFile& File, T v)
{
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));  // the layer's targets are little-endian
    File.Write(b, UINT(sizeof(T)));
}

template <class T>
T ReadRaw(CFile& File)
{
    T v{};
    unsigned char b[sizeof(T)];
    if (RecordReadFailed() || File.Read(b, UINT(sizeof(T))) != sizeof(T)) {
        RecordReadFailed() = true;
        return T{};
    }
    std::memcpy(&v, b, sizeof(T));
    return v;
}

}  // namespace

void WriteInt32(CFile& File, std::int32_t v) { WriteRaw(File, v); }
void WriteByte(CFile& File, std::uint8_t v) { WriteRaw(File, v); }
void WriteFloat(CFile& File, float v) { WriteRaw(File, v); }
void WriteDouble(CFile& File, double v) { WriteRaw(File, v); }
void WriteString(CFile& File, const CString& Str) { CUtilTool::SaveStringToFile(File, Str); }

std::int32_t ReadInt32(CFile& File) { return ReadRaw<std::int32_t>(File); }
std::uint8_t ReadByte(CFile& File) { return ReadRaw<std::uint8_t>(File); }
float ReadFloat(CFile& File) { return ReadRaw<float>(File); }
double ReadDouble(CFile& File) { return ReadRaw<double>(File); }

CString ReadString(CFile& File)
{
    CString Str;
    if (RecordReadFailed() || !CUtilTool::ReadStringFromFile(File, Str)) {
        RecordReadFailed() = true;
        return CString();
    }
    return Str;
}

CString CodeOfProduct(const CString& StrProduct, bool bWholeWithoutParen)
{
    const int i = StrProduct.Find(L'(');
    if (i < 0)
        return bWholeWithoutParen ? StrProduct : CString();
    return StrProduct.Left(i);
}

CAbsCenterManager* Center()
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return pDoc ? pDoc->m_pAbsCenterManager : nullptr;
}

CMerch* FindMerchByCode(const CString& StrCode)
{
    CAbsCenterManager* pCenter = Center();
    CMerchManager* pManager = pCenter ? pCenter->GetMerchManager() : nullptr;
    CMerch* pMerch = nullptr;
    if (!pManager || StrCode.IsEmpty() || !pManager->FindMerch(StrCode, pMerch))
        return nullptr;
    return pMerch;
}

CMerch* FindMerchByKey(const CString& StrCode, int iMarketId)
{
    if (iMarketId < 1)
        return FindMerchByCode(StrCode);
    CAbsCenterManager* pCenter = Center();
    CMerchManager* pManager = pCenter ? pCenter->GetMerchManager() : nullptr;
    return pManager && !StrCode.IsEmpty() ? pManager->FindMerch(StrCode, iMarketId) : nullptr;
}

CString ProductText(const CMerch* pMerch)
{
    if (!pMerch)
        return CString();
    CString Str;
    Str.Format(L"%s(%s)", pMerch->GetCode().GetString(), CUtilTool::GetMerchNameUseLanguage(pMerch, 0).GetString());
    return Str;
}

CString RebuildProductText(const CString& StrRead)
{
    const CMerch* pMerch = FindMerchByCode(CodeOfProduct(StrRead, false));
    if (!pMerch)
        return StrRead;
    const CString& StrCn = pMerch->m_MerchInfo.m_StrMerchCnName;
    CString Str;
    Str.Format(L"%s(%s)", pMerch->GetCode().GetString(),
               (CLanguage::GetInistance().isHKChinese() ? LgConvertTS(StrCn) : StrCn).GetString());
    return Str;
}

double Round3(double v, double fAdd)
{
    return double(std::int32_t((v + fAdd) * 1000)) / 1000;
}

}  // namespace plrecord
