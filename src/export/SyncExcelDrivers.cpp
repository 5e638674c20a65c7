// The workbooks the synchronisation worker drives: a running LibreOffice Calc (through the
// calcuno layer), or the workbook file rewritten atomically at most once a second.
#include "export/SyncExcelThread.h"
#include "export/Workbook.h"

#include "calcuno/CalcSession.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <unistd.h>

namespace {

HRESULT SyncStatusCode(calcuno::Status eStatus)
{
    switch (eStatus) {
    case calcuno::Status::Ok:
    case calcuno::Status::NotFound:
        return S_OK;
    case calcuno::Status::Busy:
        return kSyncCallRejected;
    case calcuno::Status::Gone:
        return kSyncServerGone;
    case calcuno::Status::Failed:
        break;
    }
    return kSyncFailed;
}

std::wstring SyncWide(const CString& Str)
{
    return std::wstring(Str.GetString(), size_t(Str.GetLength()));
}

// Excel colour values are red + 256 x green + 65536 x blue; the office takes 0xRRGGBB.
uint32_t SyncOfficeRgb(DWORD dwColor)
{
    return ((dwColor & 0xFF) << 16) | (dwColor & 0xFF00) | ((dwColor >> 16) & 0xFF);
}

// Where the office listens: VEXA_CALC_CONNECT ("pipe,name=..." or "socket,host=...,port=...")
// or a pipe of this user's own.
std::string SyncOfficeConnect()
{
    if (const char* psz = getenv("VEXA_CALC_CONNECT"); psz && *psz)
        return psz;
    return "pipe,name=vexa-calc-" + std::to_string(getuid());
}

class CSyncCalcDriver final : public CSyncWorkbookDriver {
public:
    bool IsLive() const override { return true; }
    HRESULT StartApplication() override
    {
        return SyncStatusCode(m_Session.Connect(SyncOfficeConnect(), true, m_bHeadless, 20000));
    }
    bool HasApplication() const override { return m_Session.IsConnected(); }
    HRESULT OpenWorkbook(const CString& StrPath, CString& StrError) override
    {
        calcuno::Status eStatus = m_Session.OpenOrCreate(SyncWide(StrPath), m_bHeadless);
        if (eStatus != calcuno::Status::Ok)
            StrError = m_Session.LastError().c_str();
        return eStatus == calcuno::Status::Ok ? S_OK : SyncStatusCode(eStatus) == S_OK ? kSyncFailed
                                                                                      : SyncStatusCode(eStatus);
    }
    bool HasWorkbook() const override { return m_Session.HasDocument(); }
    HRESULT SheetCount(int& iCount) override { return SyncStatusCode(m_Session.SheetCount(iCount)); }
    HRESULT FindSheet(const CString& StrName, bool bAdd, bool& bFound, bool& bCreated) override
    {
        calcuno::Status eStatus = m_Session.FindSheet(SyncWide(StrName), bAdd, bCreated);
        bFound = eStatus == calcuno::Status::Ok;
        return SyncStatusCode(eStatus);
    }
    HRESULT ActivateSheet(const CString& StrName) override
    {
        return SyncStatusCode(m_Session.ActivateSheet(SyncWide(StrName)));
    }
    HRESULT WriteCell(const CString& StrSheet, int iRow, int iColumn, const CString& StrText, bool bClearFirst,
                      bool bColor, DWORD dwColor) override
    {
        calcuno::Status eStatus = m_Session.WriteCell(SyncWide(StrSheet), iRow, iColumn, SyncWide(StrText),
                                                      bClearFirst, bColor, SyncOfficeRgb(dwColor));
        // A sheet deleted between the lookup and the write is a failed write of that sheet.
        return eStatus == calcuno::Status::NotFound ? kSyncFailed : SyncStatusCode(eStatus);
    }
    HRESULT WriteCells(const CString& StrSheet, const std::vector<T_SyncWrite>& aWrites,
                       const std::function<const CString*(int, int)>& known) override
    {
        // The texts go across as they are held: converted once, straight into the office's
        // strings.
        m_aCells.clear();
        m_aCells.reserve(aWrites.size());
        for (const T_SyncWrite& w : aWrites) {
            calcuno::CalcSession::CellWrite& c = m_aCells.emplace_back();
            c.row = w.m_iRow;
            c.column = w.m_iColumn;
            c.text = w.m_StrText.GetString();
            c.length = size_t(w.m_StrText.GetLength());
            c.clearFirst = w.m_bClearFirst;
            c.setColour = w.m_bColorChanged;
            c.rgb = SyncOfficeRgb(w.m_dwColor);
        }
        calcuno::Status eStatus = m_Session.WriteCells(
            SyncWide(StrSheet), m_aCells, [&known](int iRow, int iColumn, const wchar_t*& pText, size_t& nLength) {
                const CString* pKnown = known(iRow, iColumn);
                if (!pKnown)
                    return false;
                pText = pKnown->GetString();
                nLength = size_t(pKnown->GetLength());
                return true;
            });
        return eStatus == calcuno::Status::NotFound ? kSyncFailed : SyncStatusCode(eStatus);
    }
    // A flush asks for the sheets and their names once, not twice for each sheet it writes.
    HRESULT BeginWrites() override { return SyncStatusCode(m_Session.BeginBatch()); }
    HRESULT EndWrites() override { return SyncStatusCode(m_Session.EndBatch()); }
    HRESULT ClearRange(const CString& StrSheet, int iRows, int iColumns) override
    {
        return SyncStatusCode(m_Session.ClearRange(SyncWide(StrSheet), iRows, iColumns));
    }
    HRESULT IsVisible(bool& bVisible) override { return SyncStatusCode(m_Session.IsVisible(bVisible)); }
    // A hidden document of an office without windows has nothing to show.
    HRESULT Show() override { return m_bHeadless ? S_OK : SyncStatusCode(m_Session.Show()); }
    void CloseWorkbook() override
    {
        if (m_Session.HasDocument())
            m_Session.Store();
        m_Session.CloseDocument();
        m_Session.Disconnect();
    }

private:
    calcuno::CalcSession m_Session;
    std::vector<calcuno::CalcSession::CellWrite> m_aCells;  // kept: its room serves every flush
    // No window system: the office runs without windows (the cells are still live in it).
    bool m_bHeadless = !getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY");
};

// Without an office: the workbook lives in memory and is saved whole, replacing the file in
// one step, when its cells changed and the spacing since the last save has passed, and when
// the sync ends. A save of three blocks of 500 rows costs some 45 ms of a core, nearly all of
// it the library's packing and compressing, and grows with the workbook: the spacing is 250
// times the last save's processor time (saves take at most 0.4 % of a core), at least 5 s and
// at most a minute. Nobody watches the file live, so a few seconds more cost nothing.
class CSyncFileDriver final : public CSyncWorkbookDriver {
public:
    static constexpr DWORD kSyncFileSaveMinMs = 5000;
    static constexpr DWORD kSyncFileSaveMaxMs = 60000;
    static constexpr double kSyncFileSaveSpacing = 250;
    bool IsLive() const override { return false; }
    HRESULT StartApplication() override
    {
        m_bApplication = true;
        return S_OK;
    }
    bool HasApplication() const override { return m_bApplication; }
    HRESULT OpenWorkbook(const CString& StrPath, CString& StrError) override
    {
        m_Book = excel::_Workbook();
        if (::GetFileAttributesW(StrPath) != INVALID_FILE_ATTRIBUTES) {
            // The user's workbook keeps its other sheets; one we cannot read is never replaced.
            CString StrDetail;
            excel::E_WorkbookError eError = m_Book.Open(StrPath, &StrDetail);
            if (eError != excel::EWE_None) {
                StrError = excel::WorkbookErrorText(eError);
                if (!StrDetail.IsEmpty())
                    StrError += L" " + StrDetail;
                return kSyncFailed;
            }
        } else if (!m_Book.SaveAs(StrPath, &StrError)) {
            return kSyncFailed;
        }
        m_StrPath = StrPath;
        m_bOpen = true;
        m_bDirty = false;
        return S_OK;
    }
    bool HasWorkbook() const override { return m_bOpen; }
    HRESULT SheetCount(int& iCount) override
    {
        if (!m_bOpen)
            return kSyncServerGone;
        iCount = m_Book.GetCount();
        return S_OK;
    }
    HRESULT FindSheet(const CString& StrName, bool bAdd, bool& bFound, bool& bCreated) override
    {
        bFound = bCreated = false;
        if (!m_bOpen)
            return kSyncServerGone;
        if (Sheet(StrName)) {
            bFound = true;
            return S_OK;
        }
        if (!bAdd)
            return S_OK;
        m_Book.Add(StrName);
        bFound = bCreated = true;
        m_bDirty = true;
        return S_OK;
    }
    HRESULT ActivateSheet(const CString& StrName) override
    {
        int iIndex = m_Book.Find(StrName);
        if (iIndex > 0)
            m_Book.SetActiveSheet(iIndex);
        return S_OK;
    }
    HRESULT WriteCell(const CString& StrSheet, int iRow, int iColumn, const CString& StrText, bool bClearFirst,
                      bool bColor, DWORD dwColor) override
    {
        excel::_Worksheet* pSheet = Sheet(StrSheet);
        if (!pSheet)
            return kSyncFailed;
        Put(*pSheet, iRow, iColumn, StrText, bClearFirst, bColor, dwColor);
        return S_OK;
    }
    HRESULT WriteCells(const CString& StrSheet, const std::vector<T_SyncWrite>& aWrites,
                       const std::function<const CString*(int, int)>&) override
    {
        excel::_Worksheet* pSheet = Sheet(StrSheet);
        if (!pSheet)
            return kSyncFailed;
        for (const T_SyncWrite& w : aWrites)
            Put(*pSheet, w.m_iRow, w.m_iColumn, w.m_StrText, w.m_bClearFirst, w.m_bColor, w.m_dwColor);
        return S_OK;
    }
    HRESULT ClearRange(const CString& StrSheet, int iRows, int iColumns) override
    {
        excel::_Worksheet* pSheet = Sheet(StrSheet);
        if (!pSheet)
            return kSyncFailed;
        pSheet->ClearRange(1, 1, iRows, iColumns);
        m_bDirty = true;
        return S_OK;
    }
    HRESULT IsVisible(bool& bVisible) override
    {
        bVisible = m_bOpen;
        return S_OK;
    }
    HRESULT Show() override { return S_OK; }
    void CloseWorkbook() override
    {
        if (m_bOpen && m_bDirty)
            Save();
        m_bOpen = false;
        m_bApplication = false;
        m_Book = excel::_Workbook();
    }
    void Idle() override
    {
        if (m_bOpen && m_bDirty && (!m_dwLastSave || GetTickCount() - m_dwLastSave >= m_dwSaveSpacing))
            Save();
    }

private:
    // One cell as the write leaves it: the text, the given colour, or without one the colour it
    // had unless it was cleared first. What the file would hold anyway (a forced write of the
    // same text) needs no save.
    void Put(excel::_Worksheet& Sheet, int iRow, int iColumn, const CString& StrText, bool bClearFirst, bool bColor,
             DWORD dwColor)
    {
        excel::T_Cell* pCell = Sheet.GetOrAddItem(iRow, iColumn);
        if (!pCell)
            return;  // outside the sheet
        const bool bNewColor = bColor || (!bClearFirst && pCell->bColor);
        const DWORD dwNewColor = bColor ? dwColor & 0xFFFFFF : bNewColor ? pCell->dwColor : 0;
        if (!pCell->bNumber && pCell->StrText == StrText && pCell->bColor == bNewColor &&
            pCell->dwColor == dwNewColor)
            return;
        pCell->StrText = StrText;
        pCell->bNumber = false;
        pCell->dValue = 0;
        pCell->bColor = bNewColor;
        pCell->dwColor = dwNewColor;
        m_bDirty = true;
    }
    excel::_Worksheet* Sheet(const CString& StrName)
    {
        // Sheet names are compared exactly here, as the worker registers them.
        for (int i = 1; i <= m_Book.GetCount(); ++i)
            if (excel::_Worksheet* pSheet = m_Book.GetItem(i); pSheet && pSheet->GetName() == StrName)
                return pSheet;
        return nullptr;
    }
    static double ThreadMs()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
    }
    void Save()
    {
        const double fStart = ThreadMs();
        // A failed save keeps the old file; the cells stay dirty and a later beat tries again.
        if (m_Book.SaveAs(m_StrPath))
            m_bDirty = false;
        const double fSpacing = (ThreadMs() - fStart) * kSyncFileSaveSpacing;
        m_dwSaveSpacing = fSpacing >= kSyncFileSaveMaxMs ? kSyncFileSaveMaxMs
                          : fSpacing <= kSyncFileSaveMinMs ? kSyncFileSaveMinMs
                                                           : DWORD(fSpacing);
        m_dwLastSave = GetTickCount();
        if (!m_dwLastSave)
            m_dwLastSave = 1;
    }

    excel::_Workbook m_Book;
    CString m_StrPath;
    bool m_bApplication = false;
    bool m_bOpen = false;
    bool m_bDirty = false;
    DWORD m_dwLastSave = 0;  // 0: none yet
    DWORD m_dwSaveSpacing = kSyncFileSaveMinMs;
};

} // namespace

bool SyncLiveOfficeInstalled()
{
    if (const char* psz = getenv("VEXA_SYNC_OFFICE"); psz && *psz == '0')
        return false;
    if (calcuno::CalcSession::OfficeProgram().empty())
        return false;
    // With a window system the user watches the workbook in the office: one that cannot open
    // windows (built without a window-system plug-in) would end as it shows it, so the
    // workbook file takes the cells instead and any spreadsheet program opens it.
    const bool bDisplay = getenv("DISPLAY") || getenv("WAYLAND_DISPLAY");
    return !bDisplay || calcuno::CalcSession::OfficeShowsWindows();
}

std::unique_ptr<CSyncWorkbookDriver> CreateDefaultSyncDriver()
{
    if (SyncLiveOfficeInstalled())
        return std::make_unique<CSyncCalcDriver>();
    return std::make_unique<CSyncFileDriver>();
}

std::unique_ptr<CSyncWorkbookDriver> CreateFileSyncDriver()
{
    return std::make_unique<CSyncFileDriver>();
}
