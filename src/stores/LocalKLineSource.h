// The day bars kept on this computer: the offline download's folder of one CSV file per
// merchandise ("<market>_<code>.csv": "date,open,high,low,close,volume,amount", dates as
// yyyymmdd, oldest first). Reads only; any thread (each call opens its own file).
#pragma once

#include "stores/KLineDataSource.h"

class CLocalKLineSource : public IKLineDataSource {
public:
    // StrFolder: the folder of the day files ("<private>/kline/day/"); empty reads nothing.
    // StrDataDir: the market data folder that holds the rights and finance files.
    explicit CLocalKLineSource(const CString& StrFolder, const CString& StrDataDir = CString());

    const CString& GetFolder() const { return m_StrFolder; }
    // The file of a merchandise; false for a code that cannot name a file.
    bool GetFilePath(int iMarketId, const CString& StrCode, CString& StrPath) const;
    // A merchandise's local data file: kind 0 its rights records ("weight/<market>_<code>.wgt"),
    // kind 1 its finance record ("finance/<market>_<code>.fin") in the market data folder;
    // false for another kind, no folder or a code that cannot name a file.
    bool GetDataFilePath(int iKind, int iMarketId, const CString& StrCode, CString& StrPath) const override;

    bool ReadKLines(int iMarketId, const CString& StrCode, int iKind, int iSubKind, const CGmtTime& End, int iCount,
                    CKLineArray& aKLines) override;
    bool ReadReferKLines(int iMarketId, const CString& StrCode, int iKind, int iSubKind, CKLineArray& aKLines) override;

    // Parses a file's text into bars (lines that are not bars are skipped).
    static void ParseDayLines(const char* pText, size_t nLen, CKLineArray& aKLines);

private:
    CString m_StrFolder;
    CString m_StrDataDir;
};
