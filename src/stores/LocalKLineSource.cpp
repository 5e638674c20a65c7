/*
 * Reads day bars from CSV files and cuts out the range asked for. ReadKLines first tries the end
 * of the file, which is enough for a request for recent bars, and falls back to the whole file
 * when that gives too few; ReadReferKLines reads the whole file at once. Both find the file with
 * GetFilePath and share ParseDayLines, which appends to the array it is given. The cutting relies
 * on the lines being in date order.
 */
#include "stores/LocalKLineSource.h"
#include "commonlib/FileUtil.h"

#include "winfile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// An empty folder stays empty and does not become "/", because the callers take an empty folder as
// none.
CString LocalFolderWithSlash(const CString& Str)
{
    if (!Str.IsEmpty() && Str.Right(1) != L"/" && Str.Right(1) != L"\\")
        return Str + L"/";
    return Str;
}

}  // namespace

CLocalKLineSource::CLocalKLineSource(const CString& StrFolder, const CString& StrDataDir)
    : m_StrFolder(LocalFolderWithSlash(StrFolder)), m_StrDataDir(LocalFolderWithSlash(StrDataDir))
{
}

bool CLocalKLineSource::GetFilePath(int iMarketId, const CString& StrCode, CString& StrPath) const
{
    StrPath.Empty();
    // The code becomes part of a file name, so it has to pass IsPlainFileCode before the path is
    // built.
    if (m_StrFolder.IsEmpty() || !IsPlainFileCode(StrCode))
        return false;
    StrPath.Format(L"%s%d_%s.csv", (LPCWSTR)m_StrFolder, iMarketId, (LPCWSTR)StrCode);
    return true;
}

bool CLocalKLineSource::GetDataFilePath(int iKind, int iMarketId, const CString& StrCode, CString& StrPath) const
{
    StrPath.Empty();
    if ((iKind != 0 && iKind != 1) || m_StrDataDir.IsEmpty() || !IsPlainFileCode(StrCode))
        return false;
    StrPath.Format(iKind == 0 ? L"%sweight/%d_%s.wgt" : L"%sfinance/%d_%s.fin", (LPCWSTR)m_StrDataDir, iMarketId,
                   (LPCWSTR)StrCode);
    return true;
}

void CLocalKLineSource::ParseDayLines(const char* p, size_t nLen, CKLineArray& aKLines)
{
    const char* const pEnd = p + nLen;
    while (p < pEnd) {
        const char* pLine = p;
        while (p < pEnd && *p != '\n')
            ++p;
        const char* pLineEnd = p;
        if (p < pEnd)
            ++p;
        // Eight date digits and a comma make nine characters, the least that can start a bar.
        if (pLineEnd - pLine < 9 || pLine[0] < '0' || pLine[0] > '9')
            continue;  // the header or an empty line
        // The copy ends in a null, so strtol and strtod cannot run past the line into the next one
        // or beyond the buffer.
        std::string strLine(pLine, pLineEnd);
        char* q = strLine.data();
        const long lDate = std::strtol(q, &q, 10);
        double v[6] = {};
        bool bOk = lDate > 19000101 && *q == ',';
        for (int i = 0; i < 6 && bOk; ++i) {
            if (*q != ',') {
                bOk = false;
                break;
            }
            char* pNext = nullptr;
            v[i] = std::strtod(q + 1, &pNext);
            // strtod that consumes nothing means an empty or non-numeric field, and the whole line
            // is dropped. After a good field q stands on the next comma, which the next round
            // checks.
            bOk = pNext != q + 1;
            q = pNext;
        }
        if (!bOk)
            continue;
        CKLine k;
        // 20240315 splits into 20240315 / 10000 = 2024, 202403 % 100 = 3 and 20240315 % 100 = 15.
        k.m_TimeCurrent = CGmtTime(int(lDate / 10000), int(lDate / 100 % 100), int(lDate % 100), 0, 0, 0);
        k.m_fPriceOpen = float(v[0]);
        k.m_fPriceHigh = float(v[1]);
        k.m_fPriceLow = float(v[2]);
        k.m_fPriceClose = float(v[3]);
        k.m_fVolume = float(v[4]);
        k.m_fAmount = float(v[5]);
        // The average is amount over volume, so 2500 over 200 gives 12.5. A day without volume
        // takes its close, which also avoids a division by zero.
        k.m_fPriceAvg = k.m_fVolume > 0 ? float(v[5] / v[4]) : k.m_fPriceClose;
        aKLines.Add(k);
    }
}

namespace {

// A day line is at most this long; a tail of (bars + 2) lines of it holds those bars.
constexpr long kLocalDayLineBytes = 96;

// The bars of the file's last iTail lines or so (from the first whole line of its tail).
bool ReadLocalDayTail(const CString& StrPath, int iTail, CKLineArray& aKLines)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pFile(_wfopen(StrPath, L"rb"), &fclose);
    if (!pFile || fseek(pFile.get(), 0, SEEK_END) != 0)
        return false;
    const long lSize = ftell(pFile.get());
    // For 10 bars this is (10 + 2) * 96 = 1152 bytes, or the whole file when it is smaller.
    const long lTail = std::min<long>(lSize, long(iTail + 2) * kLocalDayLineBytes);
    if (lSize <= 0 || fseek(pFile.get(), lSize - lTail, SEEK_SET) != 0)
        return false;
    std::vector<char> aBytes(size_t(lTail), 0);
    if (fread(aBytes.data(), 1, aBytes.size(), pFile.get()) != aBytes.size())
        return false;
    size_t iFirst = 0;
    // The tail can begin inside a line, so reading starts after the first newline. If it happens
    // to begin exactly at a line, that whole line is lost, which the two spare lines make up for.
    if (lTail < lSize)  // skip the cut line
        while (iFirst < aBytes.size() && aBytes[iFirst++] != '\n')
            ;
    CLocalKLineSource::ParseDayLines(aBytes.data() + iFirst, aBytes.size() - iFirst, aKLines);
    return !aKLines.IsEmpty();
}

bool ReadLocalDayFile(const CString& StrPath, CKLineArray& aKLines)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pFile(_wfopen(StrPath, L"rb"), &fclose);
    if (!pFile)
        return false;
    std::vector<char> aBytes;
    char buf[65536];
    size_t n = 0;
    while ((n = fread(buf, 1, sizeof buf, pFile.get())) > 0)
        aBytes.insert(aBytes.end(), buf, buf + n);
    CLocalKLineSource::ParseDayLines(aBytes.data(), aBytes.size(), aKLines);
    return !aKLines.IsEmpty();
}

}  // namespace

bool CLocalKLineSource::ReadReferKLines(int iMarketId, const CString& StrCode, int, int, CKLineArray& aKLines)
{
    aKLines.RemoveAll();
    CString StrPath;
    return GetFilePath(iMarketId, StrCode, StrPath) && ReadLocalDayFile(StrPath, aKLines);
}

bool CLocalKLineSource::ReadKLines(int iMarketId, const CString& StrCode, int, int, const CGmtTime& End, int iCount,
                                   CKLineArray& aKLines)
{
    aKLines.RemoveAll();
    CKLineArray aAll;
    CString StrPath;
    if (!GetFilePath(iMarketId, StrCode, StrPath))
        return false;
    CGmtTime EndDay = End;
    SaveDay(EndDay);
    // The newest bars are asked for most: the file's tail holds them unless the end lies
    // further back or the tail has fewer bars than asked.
    bool bTail = false;
    // With iCount of zero or more the tail is not tried, and all bars up to the end day are
    // returned.
    if (iCount < 0 && ReadLocalDayTail(StrPath, -iCount, aAll)) {
        INT_PTR iUpTo = 0;
        for (INT_PTR i = 0; i < aAll.GetSize(); ++i)
            if (aAll[i].m_TimeCurrent <= EndDay)
                ++iUpTo;
        // Bars after the end day do not count. If 5 are asked for and the tail holds 7, of which 3
        // are later, 4 are left and the whole file is read.
        bTail = iUpTo >= -iCount;
    }
    if (!bTail) {
        // The reader appends, so the tail's bars must go first or they would appear twice.
        aAll.RemoveAll();
        if (!ReadLocalDayFile(StrPath, aAll))
            return false;
    }
    INT_PTR iLast = aAll.GetSize();  // one past the last bar of End's day or before
    while (iLast > 0 && aAll[iLast - 1].m_TimeCurrent > EndDay)
        --iLast;
    INT_PTR iFirst = 0;
    // With 100 bars up to the end day and iCount -30, bars 70 to 99 are copied. With only 20, the
    // copy starts at 0 and the call still succeeds with fewer bars than asked.
    if (iCount < 0 && iLast + iCount > 0)
        iFirst = iLast + iCount;
    for (INT_PTR i = iFirst; i < iLast; ++i)
        aKLines.Add(aAll[i]);
    return !aKLines.IsEmpty();
}
