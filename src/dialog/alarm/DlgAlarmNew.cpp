/*
 * Keeps the grid of fired alarms and its log. The alarm centre calls in with an event; a row is
 * built from the event and the current quote, put under the header, and may bring the window
 * forward. Item data carry what the texts cannot: the object's pointer in column 0, the row kind
 * in column 1 and a time stamp in column 2, and double click, row removal and saving read them
 * back. Column order is shared by the header table, the record keys and each array of row texts.
 * The grid has to exist before the layout and the loading of the log, and both centres may be
 * null.
 */
#include "dialog/alarm/DlgAlarmNew.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/FileUtil.h"
#include "commonlib/NumberFormat.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/GridCell.h"
#include "commonlib/UserFile.h"
#include "damagedfile.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/KLine.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/UtilTool.h"

#include <json/json.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

namespace {

// Used for header and data cells alike. DT_NOPREFIX matters because names come from data: without
// it an ampersand in a name would be drawn as an underline.
constexpr UINT kAlarmCellFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;  // 0x825

struct T_AlarmHeader {
    const wchar_t* key;
    const wchar_t* text;
};
// Indexed by grid column. Its order must agree with kAlarmRecordKeys and with the aTexts arrays in
// the three row builders, or texts land under the wrong title.
const T_AlarmHeader kAlarmHeaders[CDlgAlarmNew::kColumns] = {
    {L"DlgAlarm_219_0", L"时间"},   {L"DlgAlarm_223_0", L"名称"}, {L"DlgAlarm_224_0", L"代码"},
    {L"DlgAlarm_227_0", L"价格"},   {L"DlgAlarm_231_0", L"成交量"}, {L"DlgAlarm_232_0", L"周期"},
    {L"DlgAlarm_235_0", L"预警条件"},
};
// Field names of one record in the log, by grid column. Writing and reading both go through this
// table, so a renamed key makes that column of older logs come back empty.
const char* const kAlarmRecordKeys[CDlgAlarmNew::kColumns] = {"time", "name", "code", "price", "vol", "period", "cond"};

// What a row keeps besides its texts: column 1's item data is its kind, column 2's the
// full time of a monitor row (its column 0 shows only hour and minute).
constexpr int kKindColumn = 1;
constexpr int kStampColumn = 2;

// Null is a constant initialiser, so it is in place before other files' start-up code runs; a
// maker registered during that phase is not overwritten afterwards.
IAlarmSettingPanel::PFN_Maker g_pfnAlarmSettingPanelMaker = nullptr;

CString Utf8ToWide(const std::string& str)
{
    return CString(CA2W(str.c_str(), CP_UTF8));
}

// The converter object dies at the end of the statement, so its buffer has to be copied into the
// returned string; a bare pointer to it would dangle.
std::string WideToUtf8(const CString& Str)
{
    return std::string(CW2A(Str.GetString(), CP_UTF8));
}

CString FullTimeText(const CGmtTime& t)
{
    return FormatMarketTime(t, L"%Y-%m-%d %H:%M:%S");
}

}  // namespace

void IAlarmSettingPanel::SetMaker(PFN_Maker pfn)
{
    g_pfnAlarmSettingPanelMaker = pfn;
}

IAlarmSettingPanel::PFN_Maker IAlarmSettingPanel::GetMaker()
{
    return g_pfnAlarmSettingPanelMaker;
}

IMPLEMENT_DYNAMIC(CDlgAlarmNew, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgAlarmNew, CDialogEx)
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_BN_CLICKED(CDlgAlarmNew::IDC_ALARM_ON, &CDlgAlarmNew::OnAlarmOnClicked)
    ON_BN_CLICKED(CDlgAlarmNew::IDC_NO_PROMPT, &CDlgAlarmNew::OnNoPromptClicked)
    ON_BN_CLICKED(CDlgAlarmNew::IDC_CLEAR, &CDlgAlarmNew::OnClearClicked)
    ON_NOTIFY(NM_DBLCLK, CDlgAlarmNew::IDC_LIST, &CDlgAlarmNew::OnListDblClick)
END_MESSAGE_MAP()

CDlgAlarmNew::CDlgAlarmNew() : CDialogEx(IDD, nullptr)
{
    // If the document is missing or of another type, both centre pointers stay null. The rest of
    // the class tests them before use, so the dialog still opens, without server time or a log.
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    if (pDoc && pDoc->m_pAbsCenterManager) {
        m_pCenter = pDoc->m_pAbsCenterManager;
        m_pAlarmCenter = pDoc->m_pAlarmCenter;
        // Alarms may arrive from here on, before any window exists. That is why the methods that
        // add rows test the grid's handle first.
        if (m_pAlarmCenter)
            m_pAlarmCenter->AddNotify(this);
    }
}

// The window takes itself out of both notification lists before the panel is deleted, so no
// callback can reach a half destroyed object or a panel that is gone.
CDlgAlarmNew::~CDlgAlarmNew()
{
    CUiNotifyCenter::GetInistance()->UnRegister(this);
    if (m_pAlarmCenter)
        m_pAlarmCenter->DelNotify(this);
    delete m_pSettingPanel;
}

BOOL CDlgAlarmNew::Create(CWnd* pParent)
{
    return CDialogEx::Create(IDD, pParent);
}

// The object deletes itself once its window is destroyed. It must therefore be created with new,
// and nobody may use or delete the pointer after DestroyWindow.
void CDlgAlarmNew::PostNcDestroy()
{
    CDialogEx::PostNcDestroy();
    delete this;
}

// The order counts: the grid first, then the panel, then the layout that divides the height
// between them, and last the log, which LoadAlarmRecords gives up on when there is no grid.
BOOL CDlgAlarmNew::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    SetNeedChangeColor(TRUE);   // the panel and the switches stand on the skin's client colour
    SetIsNeedDragScale(FALSE);  // the layout below places the controls
    // This already sends WM_SIZE, so Layout runs once here while grid and panel are still missing;
    // it copes with both and is called again below.
    SetWindowPos(nullptr, 0, 0, 900, 670, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    CenterWindow();
    CreateList();
    CUiNotifyCenter::GetInistance()->Register(this);
    LoadAlarmFlags();
    if (!m_pSettingPanel)
        if (IAlarmSettingPanel::PFN_Maker pfn = IAlarmSettingPanel::GetMaker())
            m_pSettingPanel = pfn(this, m_pAlarmCenter);
    Layout();
    LoadAlarmRecords();
    UpdateData(FALSE);
    return TRUE;
}

// Can run more than once: existing windows are kept through the handle checks, while rows are
// dropped and columns, scroll bar link and titles are set again.
void CDlgAlarmNew::CreateList()
{
    if (!m_XSBVert.GetSafeHwnd())
        m_XSBVert.Create(SBS_VERT | WS_CHILD | WS_VISIBLE, this, CRect(0, 0, 0, 0), IDC_VSCROLL);
    m_XSBVert.SetScrollRange(0, 10);
    m_XSBVert.ShowWindow(SW_SHOW);
    if (!m_Grid.GetSafeHwnd()) {
        if (!m_Grid.Create(CRect(0, 0, 0, 0), this, IDC_LIST, WS_CHILD | WS_VISIBLE | WS_TABSTOP))
            return;
        // Formats set on the default cells apply to cells without their own: first the data cells,
        // then the header row.
        if (CGridCellBase* pCell = m_Grid.GetDefaultCell(FALSE, FALSE))
            pCell->SetFormat(kAlarmCellFormat);
        if (CGridCellBase* pCell = m_Grid.GetDefaultCell(TRUE, FALSE))
            pCell->SetFormat(kAlarmCellFormat);
        m_Grid.EnableTitleTips(FALSE);
        m_Grid.SetHeaderSort(FALSE);
        m_Grid.SetGridLines(GVL_BOTH);
        m_Grid.SetDrawFixedCellGridLineAsNormal(TRUE);
        m_Grid.SetListMode(TRUE);
        m_Grid.SetSingleRowSelection(TRUE);
        m_Grid.SetFont(GetFont());
    }
    m_Grid.DeleteAllItems();
    if (!m_Grid.SetColumnCount(kColumns) || !m_Grid.SetFixedRowCount(1))
        return;
    // The link goes both ways: the bar learns which window it serves, and the grid learns to use
    // this bar for vertical scrolling and none for horizontal.
    m_XSBVert.SetOwnerWnd(&m_Grid);
    m_Grid.SetScrollBar(nullptr, &m_XSBVert);
    SetHeaders();
}

// Row 0 is the fixed header row. Language and skin changes come back here, so it touches titles
// and leaves the data rows alone.
void CDlgAlarmNew::SetHeaders()
{
    if (!m_Grid.GetSafeHwnd() || m_Grid.GetRowCount() < 1)
        return;
    for (int c = 0; c < kColumns && c < m_Grid.GetColumnCount(); ++c) {
        m_Grid.SetItemFormat(0, c, kAlarmCellFormat);
        m_Grid.SetItemText(0, c, CLanguage::GetInistance().TranslateText(kAlarmHeaders[c].key, kAlarmHeaders[c].text));
    }
}

// Places everything from the client area. With 900 by 600 the inner area runs from 5 to 595, the
// strip starts at 565 and h is 560: the panel takes 5 to 285, the grid 295 to 565, and the
// switches stand at 570. Parts that do not exist yet are skipped, since WM_SIZE can come before
// they are made.
void CDlgAlarmNew::Layout()
{
    if (!::IsWindow(m_hWnd))
        return;
    CRect rc;
    GetClientRect(&rc);
    rc.DeflateRect(5, 5);
    const int iStripTop = rc.bottom - 30;
    const int h = iStripTop - rc.top;
    if (m_pSettingPanel)
        if (CWnd* pPanel = m_pSettingPanel->GetPanelWnd(); pPanel && ::IsWindow(pPanel->GetSafeHwnd()))
            pPanel->MoveWindow(rc.left, rc.top, rc.Width(), h / 2);
    if (m_Grid.GetSafeHwnd()) {
        // Without a settings panel the list takes the whole height.
        const int iTop = m_pSettingPanel ? rc.top + h / 2 + 10 : rc.top;
        m_Grid.MoveWindow(rc.left, iTop, rc.Width(), iStripTop - iTop);
        m_Grid.AutoSizeColumnsExpandFix();
        m_Grid.AutoSizeRows();
        m_Grid.Invalidate();
    }
    const int iCtlTop = rc.bottom - 25;
    if (CWnd* p = GetDlgItem(IDC_ALARM_ON))
        p->MoveWindow(rc.left, iCtlTop, 120, 25);
    if (CWnd* p = GetDlgItem(IDC_NO_PROMPT))
        p->MoveWindow(rc.left + 125, iCtlTop, 120, 25);
    if (CWnd* p = GetDlgItem(IDC_CLEAR))
        p->MoveWindow(rc.right - 60, iCtlTop, 60, 25);
}

void CDlgAlarmNew::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    Layout();
}

// The base handler is left out on purpose of the lifetime rule: the window is hidden, not
// destroyed, so its rows remain and alarms still reach it.
void CDlgAlarmNew::OnClose()
{
    ShowWindow(SW_HIDE);
}

// Without a centre the members keep their values and the boxes show those. CheckDlgButton sends no
// BN_CLICKED, so loading the switches does not write them back to the centre.
void CDlgAlarmNew::LoadAlarmFlags()
{
    if (m_pAlarmCenter) {
        m_iAlarmFlag = m_pAlarmCenter->GetAlarmFlag() ? 1 : 0;
        m_iPromptFlag = m_pAlarmCenter->GetPromptFlag() ? 1 : 0;
    }
    if (::IsWindow(m_hWnd)) {
        CheckDlgButton(IDC_ALARM_ON, m_iAlarmFlag ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(IDC_NO_PROMPT, m_iPromptFlag ? BST_CHECKED : BST_UNCHECKED);
    }
}

// Both members are brought in line with the boxes, but just the master switch goes to the centre;
// OnNoPromptClicked does the same for the other one.
void CDlgAlarmNew::OnAlarmOnClicked()
{
    m_iAlarmFlag = IsDlgButtonChecked(IDC_ALARM_ON) == BST_CHECKED ? 1 : 0;
    m_iPromptFlag = IsDlgButtonChecked(IDC_NO_PROMPT) == BST_CHECKED ? 1 : 0;
    if (m_pAlarmCenter)
        m_pAlarmCenter->SetAlarmFlag(m_iAlarmFlag);
}

void CDlgAlarmNew::OnNoPromptClicked()
{
    m_iAlarmFlag = IsDlgButtonChecked(IDC_ALARM_ON) == BST_CHECKED ? 1 : 0;
    m_iPromptFlag = IsDlgButtonChecked(IDC_NO_PROMPT) == BST_CHECKED ? 1 : 0;
    if (m_pAlarmCenter)
        m_pAlarmCenter->SetPromptFlag(m_iPromptFlag);
}

// Empties the grid alone. The log on disk changes at the next SaveAlarmRecords, which then writes
// a file with no rows.
void CDlgAlarmNew::OnClearClicked()
{
    if (!m_Grid.GetSafeHwnd())
        return;
    m_Grid.DeleteNonFixedRows();
    m_Grid.Refresh();
    m_Grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- rows ----------------------------------------------------------------------------------

CDlgAlarmNew::E_RowKind CDlgAlarmNew::GetRowKind(int iRow) const
{
    // The header and rows out of range count as ERKRecord, the kind without an object, so callers
    // need no range check of their own before looking at the kind.
    if (!m_Grid.GetSafeHwnd() || iRow < 1 || iRow >= m_Grid.GetRowCount())
        return ERKRecord;
    return E_RowKind(m_Grid.GetItemData(iRow, kKindColumn));
}

// Returns the new row's index. The count n includes the header: with the header alone the row is
// appended, otherwise it goes to index 1 above the older ones. At n = 300 there are 299 alarms;
// inserting makes 301 rows and the last, oldest one is removed, which leaves 300 again.
int CDlgAlarmNew::InsertAlarmRow(bool bTrim)
{
    const int n = m_Grid.GetRowCount();
    const int iRow = m_Grid.InsertRow(L"", n <= 1 ? -1 : 1);
    if (bTrim && n >= kMaxRows)
        m_Grid.DeleteRow(m_Grid.GetRowCount() - 1);
    return iRow;
}

// Expects kColumns texts. It zeroes the item data of the whole row before storing pointer and
// kind, so anything else kept there, such as the monitor stamp, has to be set after this call.
void CDlgAlarmNew::SetRowTexts(int iRow, const CString* pTexts, E_RowKind eKind, void* pObject)
{
    for (int c = 0; c < kColumns; ++c) {
        m_Grid.SetItemFormat(iRow, c, kAlarmCellFormat);
        m_Grid.SetItemText(iRow, c, pTexts[c]);
        m_Grid.SetItemData(iRow, c, 0);
    }
    m_Grid.SetItemData(iRow, 0, LPARAM(pObject));
    m_Grid.SetItemData(iRow, kKindColumn, LPARAM(eKind));
}

void CDlgAlarmNew::AfterNewRow()
{
    m_Grid.AutoSizeColumnsExpandFix();  // the times and texts fit
    m_Grid.AutoSizeRows();
    m_Grid.Refresh();
    // Comes last, so that the window appears with the new row already filled and sized.
    if (ShouldPopUp(m_pAlarmCenter))
        PopUp();
}

bool CDlgAlarmNew::ShouldPopUp(const CAlarmCenterBase* pCentre)
{
    return pCentre && pCentre->GetAlarmFlag() && !pCentre->GetPromptFlag() &&
           (pCentre->GetAlarmtType() & kAlarmTypePopup) != 0;
}

void CDlgAlarmNew::PopUp()
{
    if (CWnd* pMain = AfxGetMainWnd(); pMain && ::IsWindow(pMain->GetSafeHwnd())) {
        HWND hFore = ::GetForegroundWindow();
        const DWORD dwForeThread = hFore ? ::GetWindowThreadProcessId(hFore, nullptr) : 0;
        const DWORD dwThis = ::GetCurrentThreadId();
        // Windows lets a background program take the foreground only under certain conditions.
        // Sharing the input state with the foreground window's thread for a moment lets
        // SetForegroundWindow work; there is nothing to attach when that thread is this one.
        if (dwForeThread && dwForeThread != dwThis)
            ::AttachThreadInput(dwThis, dwForeThread, TRUE);
        pMain->ShowWindow(pMain->IsIconic() ? SW_RESTORE : SW_SHOW);
        // Going topmost and back at once lifts the main window above the others without leaving it
        // pinned there.
        pMain->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        pMain->SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        pMain->SetForegroundWindow();
        // Uses the same condition as the attach above, so each attach is undone; otherwise the two
        // threads would go on sharing focus and keyboard state.
        if (dwForeThread && dwForeThread != dwThis)
            ::AttachThreadInput(dwThis, dwForeThread, FALSE);
    }
    ShowWindow(IsIconic() ? SW_RESTORE : SW_SHOW);
    UpdateData(FALSE);
}

// Gives an empty text without a centre or before a server time is known. A record saved with an
// empty time is dropped at loading as soon as the server time is known, because it does not parse
// as a date.
CString CDlgAlarmNew::ServerTimeText() const
{
    if (!m_pCenter)
        return CString();
    const CGmtTime t = m_pCenter->GetServerTime();
    if (t.GetTime() <= 0)
        return CString();
    return FullTimeText(t);
}

// Price and volume are read from the merchandise's current quote at the moment of the call, hence
// the early return when there is no quote.
void CDlgAlarmNew::OnMerchAlarm(CMerch* pMerch, const CString& StrText, int, int iCycle)
{
    if (!pMerch || !pMerch->m_pRealtimePrice || !m_Grid.GetSafeHwnd())
        return;
    const int iRow = InsertAlarmRow(true);
    if (iRow < 1)
        return;
    const CRealtimePrice& Price = *pMerch->m_pRealtimePrice;
    const int iDec = pMerch->m_MerchInfo.m_iSaveDec;
    const CString aTexts[kColumns] = {
        ServerTimeText(),
        CUtilTool::GetMerchNameUseLanguage(pMerch, 0),
        pMerch->GetCode(),
        Float2String(Price.m_fPriceNew, iDec, false, true, false),
        Float2String(Price.m_fVolumeCur, iDec, false, true, false),
        m_pSettingPanel ? m_pSettingPanel->GetCycleName(iCycle) : CString(),
        StrText,
    };
    // The row keeps the bare pointer, not a copy. OnAlarmChanged with code 6 removes the rows that
    // hold a given pointer.
    SetRowTexts(iRow, aTexts, ERKMerch, pMerch);
    AfterNewRow();
}

void CDlgAlarmNew::OnArbitrageAlarm(CArbitrage* pArbitrage, const CString& StrText)
{
    if (!pArbitrage || !m_Grid.GetSafeHwnd())
        return;
    const int iRow = m_Grid.InsertRow(L"", m_Grid.GetRowCount() <= 1 ? -1 : 1);  // arbitrage rows do not trim
    if (iRow < 1)
        return;
    // An arbitrage has no code of its own here, so its shown name fills both the name and the code
    // column; volume and period stay empty.
    const CString StrName = pArbitrage->GetShowName();
    const CString aTexts[kColumns] = {
        ServerTimeText(),
        StrName,
        StrName,
        Float2SymbolString(pArbitrage->GetPrice(EAHLatestSpread), 0, pArbitrage->GetSaveDec(), false, true, false, false),
        CString(),
        CString(),
        StrText,
    };
    SetRowTexts(iRow, aTexts, ERKArbitrage, pArbitrage);
    AfterNewRow();
}

// Unlike the other two row builders it takes its time from the tick, not from the server. A null
// price or volume is shown as zero.
void CDlgAlarmNew::AddMonitorAlarm(CMerch* pMerch, const CTick& Tick, const float* pPrice, const float* pVolume,
                                   const CString& StrText)
{
    if (!pMerch || !pMerch->m_pRealtimePrice || !m_Grid.GetSafeHwnd())
        return;
    const int iRow = InsertAlarmRow(true);
    if (iRow < 1)
        return;
    const CGmtTime t = Tick.m_TimeCurrent.GetTime();
    const int iDec = pMerch->m_MerchInfo.m_iSaveDec;
    const CString aTexts[kColumns] = {
        FormatMarketTime(t, L"%H:%M"),
        CUtilTool::GetMerchNameUseLanguage(pMerch, 0),
        pMerch->GetCode(),
        Float2String(pPrice ? *pPrice : 0.f, iDec, false, true, false),
        Float2String(pVolume ? *pVolume : 0.f, iDec, false, true, false),
        CString(),
        StrText,
    };
    SetRowTexts(iRow, aTexts, ERKMonitor, pMerch);
    // Must follow SetRowTexts, which clears this slot. SaveAlarmRecords needs the stamp to write
    // the full date, as the cell shows just hours and minutes.
    m_Grid.SetItemData(iRow, kStampColumn, LPARAM(t.GetTime()));
    AfterNewRow();
}

// The code decides how much is done: 0 and 1 reload the panel's price list, 3 empties the grid, 6
// removes one object's rows, and a few codes return at once. Other codes below 21 just repaint the
// grid.
void CDlgAlarmNew::OnAlarmChanged(void* pValue, int iCode, int)
{
    if (iCode >= 21 || !m_pAlarmCenter)
        return;
    switch (iCode) {
    case 0:
    case 1:
        if (m_pSettingPanel)
            if (CWnd* pPanel = m_pSettingPanel->GetPanelWnd(); pPanel && ::IsWindow(pPanel->GetSafeHwnd()))
                m_pSettingPanel->ReloadMerchAlarmList();
        break;
    case 2:
    case 10:
    case 17:
    case 18:
    case 19:
    case 20:
        return;
    case 3:
        if (m_Grid.GetSafeHwnd())
            m_Grid.DeleteNonFixedRows();
        break;
    case 6:
        if (!pValue)
            return;
        // Runs from the bottom up, so that deleting a row does not shift the ones still to be
        // checked. The pointer is compared as an address and not followed. Rows read from the log
        // hold no object and are passed over.
        if (m_Grid.GetSafeHwnd())
            for (int r = m_Grid.GetRowCount() - 1; r >= 1; --r)
                if (GetRowKind(r) != ERKRecord && reinterpret_cast<void*>(m_Grid.GetItemData(r, 0)) == pValue)
                    m_Grid.DeleteRow(r);
        break;
    default:
        break;
    }
    if (m_Grid.GetSafeHwnd()) {
        m_Grid.Refresh();
        m_Grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void CDlgAlarmNew::OnAlarmsReloaded()
{
    if (m_pSettingPanel && m_pSettingPanel->GetPanelAlarmCenter())
        m_pSettingPanel->ReloadAllAlarmLists();
}

void CDlgAlarmNew::OnListDblClick(NMHDR* pNotifyStruct, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    const auto* pView = reinterpret_cast<const NM_GRIDVIEW*>(pNotifyStruct);
    // Rejects the header and positions outside the rows before any item data is read.
    if (!pView || pView->iRow < 1 || pView->iRow >= m_Grid.GetRowCount() || !m_Grid.GetCell(pView->iRow, 0))
        return;
    auto* pFrame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    void* pObject = reinterpret_cast<void*>(m_Grid.GetItemData(pView->iRow, 0));
    if (!pFrame || !pObject)
        return;  // a row read back from the log opens nothing
    // The row's kind was kept with it: a merchandise named like an arbitrage stays a merchandise.
    switch (GetRowKind(pView->iRow)) {
    case ERKMerch:
    case ERKMonitor: {
        const CMerch* pMerch = static_cast<const CMerch*>(pObject);
        pFrame->ShowMerchInPage(pMerch->GetMarketId(), pMerch->GetCode(), 33351);
        break;
    }
    case ERKArbitrage: {
        // The model may have been deleted since the alarm: only a stored one is opened.
        const auto* pArb = static_cast<const CArbitrage*>(pObject);
        if (CArbitrageManage::Instance()->IsStored(pArb))
            pFrame->ShowArbitrage(*pArb, nullptr);
        break;
    }
    default:
        break;
    }
}

// ---- language and skin -----------------------------------------------------------------------

bool CDlgAlarmNew::UiNotifyUpdate()
{
    if (!m_Grid.GetSafeHwnd())
        return false;
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    if (m_pSettingPanel)
        m_pSettingPanel->TranslatePanel();
    SetHeaders();
    // Both ways: back in simplified characters the listed texts follow too.
    const bool bTraditional = CLanguage::GetInistance().isHKChinese();
    // Converts the name, period and condition texts in place, starting below the header. Time,
    // price and volume are the same in both scripts and are left as they are.
    for (int r = 1; r < m_Grid.GetRowCount(); ++r)
        for (int c : {1, 5, 6}) {
            const CString StrText = m_Grid.GetItemText(r, c);
            m_Grid.SetItemText(r, c, bTraditional ? ConvertSimplifiedToTraditional(StrText)
                                                  : ConvertTraditionalToSimplified(StrText));
        }
    m_Grid.Invalidate();
    return true;
}

// The titles are set again for each update; just the update with value 2 reloads the scroll bar's
// images and the skin colours.
void CDlgAlarmNew::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    SetHeaders();
    if (int(eUpdate) == 2) {
        m_XSBVert.InitResurceId(FALSE);
        if (m_XSBVert.GetSafeHwnd())
            m_XSBVert.Invalidate();
        ResetSkin(0);  // the settings panel hears it too and takes the skin's colours
    }
}

// ---- the record file -------------------------------------------------------------------------

void CDlgAlarmNew::SaveResults(int)
{
    SaveAlarmRecords();
}

// The log belongs to one user. An empty name means there is no centre or no user yet, and both
// saving and loading then leave the disk alone.
CString CDlgAlarmNew::RecordFileName() const
{
    if (!m_pCenter)
        return CString();
    const CString StrUser = m_pCenter->GetUserName();
    if (StrUser.IsEmpty())
        return CString();
    return CPathFactory::GetCondAlarmRetFileName(StrUser);
}

// Walks the rows backwards, so the file holds the oldest record first. Rows with fewer than seven
// texts are left out. Naming "data" up front puts the key in the file even with no rows, which
// lets the reader tell an emptied list from some other JSON text.
std::string CDlgAlarmNew::RecordsToJson(const std::vector<std::vector<CString>>& aRowsNewestFirst)
{
    Json::Value Root(Json::objectValue);
    Json::Value& Data = Root["data"];  // stays null with no row
    for (auto it = aRowsNewestFirst.rbegin(); it != aRowsNewestFirst.rend(); ++it) {
        if (it->size() < size_t(kColumns))
            continue;
        Json::Value Row(Json::objectValue);
        for (int c = 0; c < kColumns; ++c)
            Row[kAlarmRecordKeys[c]] = WideToUtf8((*it)[size_t(c)]);
        Data.append(Row);
    }
    Json::FastWriter Writer;
    return Writer.write(Root);
}

// Each row returned has exactly kColumns texts, which LoadAlarmRecords relies on when it indexes
// them. A missing or non-string field becomes an empty text, and an entry that is no object
// becomes a row of empty texts rather than a failure.
bool CDlgAlarmNew::RecordsFromJson(const std::string& strJson, std::vector<std::vector<CString>>& aRows)
{
    aRows.clear();
    Json::Value Root;
    Json::Reader Reader;
    if (!Reader.parse(strJson, Root, true) || !Root.isObject())
        return false;
    if (!Root.isMember("data"))
        return false;
    const Json::Value& Data = Root["data"];
    if (Data.isNull())
        return true;  // a list cleared before it was saved
    if (!Data.isArray())
        return false;
    for (const Json::Value& Item : Data) {
        std::vector<CString> aTexts(kColumns);
        if (Item.isObject())
            for (int c = 0; c < kColumns; ++c) {
                const Json::Value& v = Item[kAlarmRecordKeys[c]];
                if (v.isString())
                    aTexts[size_t(c)] = Utf8ToWide(v.asString());
            }
        aRows.push_back(std::move(aTexts));
    }
    return true;
}

void CDlgAlarmNew::SaveAlarmRecords()
{
    if (!m_Grid.GetSafeHwnd())
        return;
    std::vector<std::vector<CString>> aRows;
    // Starts below the header and goes down, which gives the newest-first order RecordsToJson
    // expects.
    for (int r = 1; r < m_Grid.GetRowCount(); ++r) {
        std::vector<CString> aTexts;
        for (int c = 0; c < m_Grid.GetColumnCount(); ++c)
            aTexts.push_back(m_Grid.GetItemText(r, c));
        // A monitor row keeps its date in the log (its cell shows only the time of day).
        if (GetRowKind(r) == ERKMonitor && !aTexts.empty())
            aTexts[0] = FullTimeText(CGmtTime(int64_t(m_Grid.GetItemData(r, kStampColumn))));
        aRows.push_back(std::move(aTexts));
    }
    const CString StrFile = RecordFileName();
    if (StrFile.IsEmpty())
        return;
    const std::string strText = RecordsToJson(aRows);
    SaveToFile(StrFile.GetString(), strText.data(), strText.size(), false);
}

void CDlgAlarmNew::LoadAlarmRecords()
{
    const CString StrFile = RecordFileName();
    if (StrFile.IsEmpty() || !m_Grid.GetSafeHwnd())
        return;
    std::string strText;
    if (ReadUserFile(StrFile.GetString(), strText) != EUserFile::Loaded)
        return;  // no log yet, or set aside (the user told)
    std::vector<std::vector<CString>> aRows;
    if (!RecordsFromJson(strText, aRows)) {
        // Kept for the user, never written over: the next save starts a new log.
        platform::sys::SetAsideDamagedFile(StrFile.GetString());
        return;
    }
    // The file is oldest first, so it is read from the end and each row is appended; the newest
    // record ends up on top, as with live alarms.
    for (auto it = aRows.rbegin(); it != aRows.rend(); ++it) {
        if (IsRecordExpired((*it)[0]))
            continue;
        const int iRow = m_Grid.InsertRow(L"", -1);
        if (iRow < 1)
            break;
        CString aTexts[kColumns];
        for (int c = 0; c < kColumns; ++c)
            aTexts[c] = (c == 1 || c == 5 || c == 6) ? LgConvertTS((*it)[size_t(c)]) : (*it)[size_t(c)];
        SetRowTexts(iRow, aTexts, ERKRecord, nullptr);
        // The count includes the header: the loop stops once it reaches 300, that is 299 records,
        // the same limit InsertAlarmRow keeps.
        if (m_Grid.GetRowCount() > kMaxRows - 1)
            break;  // the list holds 299 rows; the newest come first
    }
    m_Grid.AutoSizeColumnsExpandFix();
    m_Grid.AutoSizeRows();
    m_Grid.Refresh();
}

bool CDlgAlarmNew::IsRecordExpired(const CString& StrTime) const
{
    const int64_t iNow = m_pCenter ? m_pCenter->GetServerTime().GetTime() : 0;
    return IsRecordExpiredAt(StrTime, iNow, m_iDaysToKeep);
}

// Compares whole days counted from the start of the record's day in market time. With a server
// time of noon on the 10th and seven days to keep, a record of the 4th is 6 days old and stays,
// while one of the 3rd is 7 days old and goes.
bool CDlgAlarmNew::IsRecordExpiredAt(const CString& StrTime, int64_t iServerTime, int iDaysToKeep)
{
    if (iServerTime <= 0)
        return false;  // no server time yet: everything is kept
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The date alone is enough, so three fields suffice; the time of day is read but plays no part
    // in the decision.
    const int n = swscanf(StrTime.GetString(), L"%04d-%02d-%02d %02d:%02d:%02d", &y, &mo, &d, &h, &mi, &s);
    if (n < 3 || y < 1970 || mo < 1 || mo > 12 || d < 1 || d > 31)
        return true;  // not a date: it cannot be kept for a week
    const int64_t iDayStart = GmtTimeFromMarketTime(y, mo, d).GetTime();
    const int64_t iDiff = iServerTime - iDayStart;
    // A record from later on the server's own day still passes, because its day has already begun;
    // one from a following day does not.
    if (iDiff < 0)
        return true;  // after the server's time
    return iDiff / 86400 >= iDaysToKeep;
}
