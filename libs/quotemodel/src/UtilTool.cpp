/*
 * Picks the names to display for the current language, and stores texts in files as a 4-byte count
 * followed by that many UTF-16 units, low byte first. ReadStringFromFile undoes SaveStringToFile
 * step by step, so the two must agree on the layout.
 */
#include "quotemodel/UtilTool.h"

#include "quotemodel/HkData.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

#include "afxfile.h"

#include <cstdint>
#include <string>

CUtilTool& CUtilTool::GetInistance()
{
    static CUtilTool s_Tool;
    return s_Tool;
}

CString CUtilTool::GetMerchNameUseLanguage(const CMerchInfo& Info, int iMode)
{
    (void)iMode;
    // An English name is used only when there is one; otherwise the Chinese name is shown even in
    // English mode.
    if (CLanguage::GetInistance().isEnglish() && !Info.m_StrMerchEnName.IsEmpty())
        return Info.m_StrMerchEnName;
    return LgConvertTS(Info.m_StrMerchCnName);
}

CString CUtilTool::GetMerchNameUseLanguage(const CMerch* pMerch, int iMode)
{
    return pMerch ? GetMerchNameUseLanguage(pMerch->m_MerchInfo, iMode) : CString();
}

CString CUtilTool::GetBrokerName(const CBrokerInfo& Info)
{
    return LgConvertTS(Info.m_StrName);
}

void CUtilTool::SaveStringToFile(CFile& File, const CString& Str)
{
    std::u16string Units;
    Units.reserve(size_t(Str.GetLength()));
    for (int i = 0; i < Str.GetLength(); ++i) {
        const std::uint32_t c = std::uint32_t(Str[i]);
        // Where wchar_t has 32 bits, a character above U+FFFF becomes two units: U+1F600 less
        // 0x10000 is 0xF600, giving 0xD83D and 0xDE00.
        if (c >= 0x10000) {
            Units.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            Units.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            Units.push_back(char16_t(c));
        }
    }
    std::string Bytes(4 + Units.size() * 2, '\0');
    const std::uint32_t n = std::uint32_t(Units.size());
    // The count is in units, low byte first: 300 is written as 2C 01 00 00.
    for (int b = 0; b < 4; ++b)
        Bytes[size_t(b)] = char((n >> (8 * b)) & 0xFF);
    for (size_t i = 0; i < Units.size(); ++i) {
        Bytes[4 + 2 * i] = char(Units[i] & 0xFF);
        Bytes[5 + 2 * i] = char(Units[i] >> 8);
    }
    File.Write(Bytes.data(), UINT(Bytes.size()));
}

bool CUtilTool::ReadStringFromFile(CFile& File, CString& Str)
{
    Str.Empty();
    unsigned char Count[4];
    if (File.Read(Count, 4) != 4)
        return false;
    const std::int32_t n = std::int32_t(std::uint32_t(Count[0]) | std::uint32_t(Count[1]) << 8 |
                                        std::uint32_t(Count[2]) << 16 | std::uint32_t(Count[3]) << 24);
    if (n < 0)
        return false;
    const ULONGLONG uLength = File.GetLength(), uPos = File.GetPosition();
    // The count is checked against the bytes left in the file before memory is taken for it; a
    // count of 10 needs 20 bytes. The sum is done in 64 bits, so doubling cannot overflow.
    if (uPos > uLength || ULONGLONG(n) * 2 > uLength - uPos)
        return false;
    std::string Bytes(size_t(n) * 2, '\0');
    if (n > 0 && File.Read(Bytes.data(), UINT(Bytes.size())) != UINT(Bytes.size()))
        return false;
    std::wstring Text;
    Text.reserve(size_t(n));
    for (std::int32_t i = 0; i < n; ++i) {
        std::uint32_t u = std::uint8_t(Bytes[2 * size_t(i)]) | std::uint32_t(std::uint8_t(Bytes[2 * size_t(i) + 1])) << 8;
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < n) {
            const std::uint32_t lo =
                std::uint8_t(Bytes[2 * size_t(i) + 2]) | std::uint32_t(std::uint8_t(Bytes[2 * size_t(i) + 3])) << 8;
            // Only a high unit followed by a low one is joined, and the extra step of i skips the
            // second. A unit without its partner is kept as it is.
            if (lo >= 0xDC00 && lo < 0xE000) {
                u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                ++i;
            }
        }
        Text.push_back(wchar_t(u));
    }
    Str = Text.c_str();
    return true;
}
