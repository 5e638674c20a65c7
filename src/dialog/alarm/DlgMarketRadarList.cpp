/*
 * Presents radar hits in a list that stores no text: rows are numbers, and their text and colours
 * are fetched on demand from the array of shown hits. A batch goes from the engine's callback into
 * the pending array, a posted message arms a short timer, and the timer copies pending to shown.
 * Withdrawn hits linger for a while and are then swept out by a slower timer. Closing destroys the
 * window but keeps the object with its hits, so a later show builds a new window over the same
 * data. Initialisation and destruction must therefore mirror each other in listeners, notify
 * handle and recorded layout.
 */
#include "dialog/alarm/DlgMarketRadarList.h"
#include "commonlib/Thread.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/FileUtil.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/FaceScheme.h"
#include "dialog/alarm/DlgMarketRadarSetting.h"
#include "dialog/blocks/DlgAddToBlock.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/UtilTool.h"
#include "stores/BlockDesc.h"
#include "shellapi.h"

namespace {

CDlgMarketRadarList*& RadarListObject()
{
    // Returned by reference so that ShowMarketRadarList can fill the pointer and the destructor
    // can clear it through the same accessor.
    static CDlgMarketRadarList* s_pList = nullptr;
    return s_pList;
}

CString RadarListText(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

bool RadarListIsOurWindow(HWND h)
{
    // GetWindowThreadProcessId returns 0 for an invalid handle, so a missing or dead window counts
    // as not ours.
    DWORD dwPid = 0;
    return h && ::GetWindowThreadProcessId(h, &dwPid) && dwPid == ::GetCurrentProcessId();
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgMarketRadarList, CDialogEx)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_NOTIFY(LVN_GETDISPINFOW, CDlgMarketRadarList::IDC_LIST, &CDlgMarketRadarList::OnGetDispInfo)
    ON_NOTIFY(NM_CUSTOMDRAW, CDlgMarketRadarList::IDC_LIST, &CDlgMarketRadarList::OnCustomDraw)
    ON_NOTIFY(NM_DBLCLK, CDlgMarketRadarList::IDC_LIST, &CDlgMarketRadarList::OnDblClick)
    ON_NOTIFY(LVN_KEYDOWN, CDlgMarketRadarList::IDC_LIST, &CDlgMarketRadarList::OnListKeyDown)
    ON_MESSAGE(CDlgMarketRadarList::kMsgResultsPosted, &CDlgMarketRadarList::OnResultsPosted)
    ON_BN_CLICKED(CDlgMarketRadarList::IDC_RUN, &CDlgMarketRadarList::OnRunStopCmd)
    ON_BN_CLICKED(CDlgMarketRadarList::IDC_SAVE, &CDlgMarketRadarList::OnSaveResults)
    ON_BN_CLICKED(CDlgMarketRadarList::IDC_OPEN, &CDlgMarketRadarList::OnOpenSelected)
    ON_BN_CLICKED(CDlgMarketRadarList::IDC_SETTING, &CDlgMarketRadarList::OnRadarSetting)
    ON_BN_CLICKED(CDlgMarketRadarList::IDC_CLEAR, &CDlgMarketRadarList::OnClearCmd)
END_MESSAGE_MAP()

CDlgMarketRadarList* CDlgMarketRadarList::GetExisting() { return RadarListObject(); }

// Creates the object once but the window as often as needed: OnCancel destroys the window alone,
// and the next call finds a dead handle and runs Create again on the old object.
CDlgMarketRadarList* CDlgMarketRadarList::ShowMarketRadarList()
{
    CDlgMarketRadarList*& pList = RadarListObject();
    CWnd* pMain = AfxGetMainWnd();
    if (!pList)
        pList = new CDlgMarketRadarList(pMain);  // one for the program's life
    // The foreground window is read before anything is created or shown, since those steps can
    // change it and the choices below depend on what the user was doing beforehand.
    const HWND hFore = ::GetForegroundWindow();
    const bool bOursInFront = RadarListIsOurWindow(hFore);
    HWND hMain = pMain ? pMain->GetSafeHwnd() : nullptr;
    if (!::IsWindow(pList->GetSafeHwnd())) {
        // When creation fails the object is still returned, without a window; callers that need
        // the handle must test it.
        if (!pList->Create(IDD, pMain))
            return pList;
        // With another program in front, the list is ordered relative to the main window instead
        // of being centred and activated. A minimised main window is restored first; otherwise
        // SWP_NOACTIVATE leaves the keyboard where it is.
        if (!bOursInFront && hMain) {
            WINDOWPLACEMENT wp = {sizeof(wp)};
            ::GetWindowPlacement(hMain, &wp);
            UINT uFlags = SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE;
            if (wp.showCmd == SW_SHOWMINIMIZED)
                ::ShowWindow(hMain, SW_RESTORE);
            else
                uFlags |= SWP_NOACTIVATE;
            ::SetWindowPos(pList->GetSafeHwnd(), hMain, 0, 0, 0, 0, uFlags);
        } else {
            pList->CenterWindow(pMain);
            pList->ShowWindow(SW_SHOW);
        }
    } else if (!pList->IsWindowVisible() && !(hMain && ::IsIconic(hMain))) {
        // SW_SHOWNA shows the window without activating it. Under a minimised main window this
        // branch is skipped and the list stays hidden.
        pList->ShowWindow(SW_SHOWNA);
    }
    // Shown while the user works in the program, it comes above the program's other windows
    // (an alarm window opened meanwhile would hide it), still without taking the keyboard.
    if (bOursInFront && pList->IsWindowVisible())
        ::SetWindowPos(pList->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Has to follow the showing steps, because UpdateRunTitle writes the caption only while the
    // window is visible.
    pList->UpdateRunTitle();
    if (!bOursInFront && hMain)
        ::FlashWindow(hMain, TRUE);
    return pList;
}

CDlgMarketRadarList::CDlgMarketRadarList(CWnd* pParent) : CDialogEx(IDD, pParent) {}

// The shared pointer is cleared only if it refers to this object, so destroying a separately built
// instance does not make the program forget the real list.
CDlgMarketRadarList::~CDlgMarketRadarList()
{
    CMarketRadarCalc::Instance()->RemoveListener(this);
    if (RadarListObject() == this)
        RadarListObject() = nullptr;
}

// Order matters here: the list is attached before anything touches it, the original layout is
// recorded before the window is widened, and the listeners are registered last, when the window
// can already handle what they trigger.
BOOL CDlgMarketRadarList::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    SetIsNeedDragScale(FALSE);  // RelayoutControls keeps the buttons at the bottom
    // Read once per object, before UpdateRunTitle appends its running or stopped suffix; reading
    // it from a decorated caption would double the suffix.
    if (m_StrBaseTitle.IsEmpty())
        GetWindowText(m_StrBaseTitle);
    m_List.SubclassDlgItem(IDC_LIST, this);
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    // Removes the style, so the selected row is not highlighted while the list lacks the focus.
    m_List.ModifyStyle(LVS_SHOWSELALWAYS, 0);
    // The position in this table is the column number that GetCellText, GetCellColor and
    // SaveResultsToFile use, so a new or moved column must be changed in all of them, along with
    // the loops to 5.
    static const struct { LPCTSTR key, text; int width; } kColumns[] = {
        {L"DlgMarketRadarList_90_0", L"商品名称", 80}, {L"DlgMarketRadarList_90_1", L"时间", 50},
        {L"DlgMarketRadarList_90_2", L"价格", 70},     {L"DlgMarketRadarList_90_3", L"最后成交量", 80},
        {L"DlgMarketRadarList_90_4", L"条件", 85}};
    for (int i = 0; i < 5; ++i)
        m_List.InsertColumn(i, RadarListText(kColumns[i].key, kColumns[i].text), LVCFMT_LEFT, kColumns[i].width);
    ApplyListColors();
    RelayoutControls();  // the template's places first: widening moves the buttons from there
    FitWidthToColumns();
    RefreshList();
    // Both periods are in milliseconds: outdated hits are checked once a minute, withdrawn ones
    // swept twice a minute.
    SetTimer(kTimerOutdated, 60000, nullptr);
    SetTimer(kTimerSweep, 30000, nullptr);
    UpdateRunTitle();
    // Stored before the engine listener is added, so that a batch arriving right after
    // registration finds a window to post to.
    m_hNotify.store(GetSafeHwnd());
    CBlockConfig::Instance()->AddListener(this);
    CMarketRadarCalc::Instance()->AddListener(this);
    CUiNotifyCenter::GetInistance()->Register(this);
    RelayoutControls();
    return TRUE;
}

void CDlgMarketRadarList::FitWidthToColumns()
{
    // The columns come in pixels, the window in dialog units: where the units come out
    // narrower, the window opens wider so that every column shows without scrolling
    // (the list still empty: room is kept for its vertical scroll bar).
    int iColumns = 0;
    for (int i = 0; i < 5; ++i)
        iColumns += m_List.GetColumnWidth(i);
    CRect rcList, rcInner, rcWindow;
    m_List.GetWindowRect(&rcList);
    m_List.GetClientRect(&rcInner);
    // The difference of window and client width is the list's border. For example, columns of
    // 80+50+70+80+85 = 365, a scroll bar of 17 and borders of 2 need 384 pixels; a list 350 wide
    // makes the whole window 34 wider, and the resulting WM_SIZE stretches the list through
    // RelayoutControls.
    const int iNeed = iColumns + ::GetSystemMetrics(SM_CXVSCROLL) + rcList.Width() - rcInner.Width();
    if (iNeed <= rcList.Width())
        return;
    GetWindowRect(&rcWindow);
    SetWindowPos(nullptr, 0, 0, rcWindow.Width() + iNeed - rcList.Width(), rcWindow.Height(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlgMarketRadarList::ApplyListColors()
{
    // The control keeps these colours itself, so they are set again after a skin change. The text
    // background is set together with the list background so that the two match.
    CFaceScheme* pScheme = CFaceScheme::Instance();
    m_List.SetBkColor(pScheme->GetSysColor(0));
    m_List.SetTextBkColor(pScheme->GetSysColor(0));
    m_List.SetTextColor(pScheme->GetSysColor(1));
}

// ---- hits arriving (engine threads) ---------------------------------------------------------------

void CDlgMarketRadarList::OnRadarResults(const std::map<CMerch*, T_MarketRadarResult>& mapResults, int)
{
    CArray<T_MarketRadarResult, const T_MarketRadarResult&> aSorted;
    // Sorted before the lock is taken, to keep the locked part short. Hits are appended in this
    // order and RowHit reads from the end, so the last one appended becomes row 0.
    CMarketRadarCalc::SortResultsByTime(mapResults, aSorted);
    int iCount = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (INT_PTR i = 0; i < aSorted.GetSize(); ++i) {
            const T_MarketRadarResult& r = aSorted[i];
            // Looks for an earlier hit of the same merchandise; the steps below keep at most one
            // entry per merchandise in the pending array.
            INT_PTR iOld = -1;
            for (INT_PTR k = 0; k < m_aPending.GetSize(); ++k)
                if (m_aPending[k].m_pMerch == r.m_pMerch) {
                    iOld = k;
                    break;
                }
            // A merchandise that hits again is no longer on its way out, so its withdrawal time is
            // dropped, even when the hit itself changes nothing below.
            m_mapOutTime.erase(r.m_pMerch);
            // Same condition and direction: the old entry keeps its time, price and place. With
            // pending [A, B], a repeat of A leaves [A, B], while A with another condition gives
            // [B, A] and moves to the top row.
            if (iOld >= 0 && m_aPending[iOld].m_iCondition == r.m_iCondition &&
                m_aPending[iOld].m_iDirection == r.m_iDirection)
                continue;
            if (iOld >= 0)
                m_aPending.RemoveAt(iOld);
            m_aPending.Add(r);
            ++iCount;
        }
    }
    // Posted after the lock is released and only when something was added. A null handle means the
    // window is closed; the hits then wait in the pending array for the next RefreshList.
    if (HWND hWnd = m_hNotify.load(); iCount > 0 && hWnd)
        ::PostMessageW(hWnd, kMsgResultsPosted, 0, 0);
}

// The row is not taken out at once: only the time is noted, and SweepRemoved deletes the entry
// after the delay unless OnRadarResults erases the note first.
void CDlgMarketRadarList::OnRadarResultRemoved(CMerch* pMerch, int)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_mapOutTime[pMerch] = ::GetTickCount();  // the layer's clock
}

LRESULT CDlgMarketRadarList::OnResultsPosted(WPARAM, LPARAM)
{
    // Swallows further copies of this message already queued, so a burst is handled once.
    // PeekMessage also returns WM_QUIT whatever the filter says, which is why each message goes
    // through KeepPendingQuit and the loop ends when that returns true.
    MSG msg;
    while (::PeekMessageW(&msg, GetSafeHwnd(), kMsgResultsPosted, kMsgResultsPosted, PM_REMOVE) && !KeepPendingQuit(msg)) {
    }
    // Setting a timer under an id already in use replaces it, so the 200 ms start afresh with each
    // handled batch.
    SetTimer(kTimerRefresh, 200, nullptr);
    return 0;
}

void CDlgMarketRadarList::SweepRemoved()
{
    bool bRemoved = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const DWORD dwNow = ::GetTickCount();
        for (const auto& [pMerch, dwTime] : m_mapOutTime) {
            // The unsigned subtraction stays right when the tick count wraps: noted at 0xFFFFF000
            // and checked at 0x00000800, it gives 0x1800, or 6144 ms. With the 30-second sweep, a
            // row normally goes between 60 and 90 seconds after its withdrawal.
            if (dwNow - dwTime <= 60000)
                continue;
            for (INT_PTR k = 0; k < m_aPending.GetSize(); ++k)
                if (m_aPending[k].m_pMerch == pMerch) {
                    // Stopping at the first match is enough, since there is at most one entry per
                    // merchandise; it also avoids walking on with an index the removal has
                    // shifted.
                    m_aPending.RemoveAt(k);
                    bRemoved = true;
                    break;
                }
        }
    }
    // Called after the locked block has ended: RefreshList takes m_lock itself, and a std::mutex
    // must not be locked twice by the same thread.
    if (bRemoved)
        RefreshList();
}

// Makes the pending hits the visible ones. Killing the timer first turns the repeating Windows
// timer into a single shot, whichever path led here.
void CDlgMarketRadarList::RefreshList()
{
    if (::IsWindow(GetSafeHwnd()))
        KillTimer(kTimerRefresh);
    {
        // Held for the copy alone. Drawing, saving and opening then read m_aShown on the UI thread
        // without a lock and never wait for the engine.
        std::lock_guard<std::mutex> lock(m_lock);
        m_aShown.Copy(m_aPending);
    }
    if (!::IsWindow(m_List.GetSafeHwnd()))
        return;
    m_List.SetItemCountEx(int(m_aShown.GetSize()), 0);
    m_List.Invalidate();
    // Selection belongs to the row number, not to the merchandise, so new hits slide under a
    // selected row. When nothing is selected, row 0 is chosen so that Enter and the open button
    // have a target.
    const int iRows = int(m_aShown.GetSize());
    if (iRows > 0 && m_List.GetNextItem(-1, LVNI_SELECTED) < 0)
        m_List.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Each refresh scrolls back to the top, where the newest hit stands.
    if (iRows > 0)
        m_List.EnsureVisible(0, FALSE);
}

void CDlgMarketRadarList::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerOutdated)
        CMarketRadarCalc::Instance()->RemoveOutdated(nullptr);
    else if (nIDEvent == kTimerSweep)
        SweepRemoved();
    else if (nIDEvent == kTimerRefresh)
        RefreshList();
    CDialogEx::OnTimer(nIDEvent);
}

// ---- cells -----------------------------------------------------------------------------------------

const T_MarketRadarResult* CDlgMarketRadarList::RowHit(int iRow) const
{
    const int iCount = int(m_aShown.GetSize());
    // Callers pass on the -1 that GetNextItem and HitTest return for "nothing" and rely on getting
    // null here.
    if (iRow < 0 || iRow >= iCount)
        return nullptr;
    // The newest hit is last in the array: with three hits, row 0 reads index 2 and row 2 reads
    // index 0. The pointer leads into m_aShown and is valid only until the next refresh or clear,
    // so it must not be kept.
    return &m_aShown[iCount - 1 - iRow];
}

CMerch* CDlgMarketRadarList::GetSelectedMerch() const
{
    if (!::IsWindow(m_List.GetSafeHwnd()))
        return nullptr;
    const T_MarketRadarResult* p = RowHit(m_List.GetNextItem(-1, LVNI_SELECTED));
    return p ? p->m_pMerch : nullptr;
}

// Serves both the screen and the saved text file, so a change of format shows up in both. A
// missing row, a hit without merchandise or an unknown column gives an empty string.
CString CDlgMarketRadarList::GetCellText(int iRow, int iColumn) const
{
    const T_MarketRadarResult* p = RowHit(iRow);
    if (!p || !p->m_pMerch)
        return CString();
    switch (iColumn) {
    case 0:
        return CUtilTool::GetMerchNameUseLanguage(p->m_pMerch, 0);
    case 1:
        return FormatMarketTime(p->m_Time, L"%H:%M");
    case 2:
        return Float2String(p->m_Tick.m_fPrice, p->m_pMerch->m_MerchInfo.m_iSaveDec, false, false, false);
    case 3:
        return Float2String(p->m_Tick.m_fVolume, 0, false, true, false);
    case 4: {
        CString s = LgConvertTS(CMarketRadarCalc::GetRadarConditionName(*p));
        // The suffix is looked up at each call rather than stored with the hit, so a change of the
        // user's blocks needs just a repaint.
        if (CUserBlockManager::Instance()->GetBlock(p->m_pMerch))
            s += RadarListText(L"DlgMarketRadarList_249_0", L"-自");
        return s;
    }
    default:
        return CString();
    }
}

COLORREF CDlgMarketRadarList::GetCellColor(int iRow, int iColumn) const
{
    CFaceScheme* pScheme = CFaceScheme::Instance();
    const COLORREF clrText = pScheme->GetSysColor(1);
    const T_MarketRadarResult* p = RowHit(iRow);
    if (!p || !p->m_pMerch)
        return clrText;
    if (iColumn == 0) {
        T_Block* pBlock = CUserBlockManager::Instance()->GetBlock(p->m_pMerch);
        // A block colour of 0xFF000000 is treated as none, and the name then gets the ordinary
        // text colour.
        return pBlock && pBlock->m_clrBlock != 0xFF000000 ? pBlock->m_clrBlock : clrText;
    }
    if (iColumn == 2) {
        const CRealtimePrice* pPrice = p->m_pMerch->m_pRealtimePrice;
        if (!pPrice)
            return clrText;
        // The price of the hit, not the current price, is compared with the reference: the
        // previous settlement for report type 0, the previous close otherwise. Against a reference
        // of 10.00, a hit at 10.05 gets scheme colour 6, one at 9.95 colour 8, and one at 10.00
        // the plain text colour.
        const float fRefer = p->m_pMerch->GetReportType() == 0 ? pPrice->GetPreSettle() : pPrice->m_fPricePrevClose;
        if (p->m_Tick.m_fPrice > fRefer)
            return pScheme->GetSysColor(6);
        if (p->m_Tick.m_fPrice < fRefer)
            return pScheme->GetSysColor(8);
        return clrText;
    }
    if (iColumn == 4)
        return p->m_iDirection > 0 ? pScheme->GetSysColor(6) : p->m_iDirection < 0 ? pScheme->GetSysColor(8) : clrText;
    return clrText;
}

void CDlgMarketRadarList::OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    LVITEMW& Item = reinterpret_cast<NMLVDISPINFOW*>(pNMHDR)->item;
    if (!RowHit(Item.iItem) || Item.iSubItem < 0 || Item.iSubItem > 4)
        return;
    if ((Item.mask & LVIF_TEXT) && Item.pszText && Item.cchTextMax > 0) {
        CString s = GetCellText(Item.iItem, Item.iSubItem);
        // wcsncpy adds no terminator when the text fills the space, hence the zero written behind
        // it. With cchTextMax 260, at most 259 characters are copied and index 259 is set to 0.
        wcsncpy(Item.pszText, s, size_t(Item.cchTextMax - 1));
        Item.pszText[Item.cchTextMax - 1] = 0;
    }
}

void CDlgMarketRadarList::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* pDraw = reinterpret_cast<NMLVCUSTOMDRAW*>(pNMHDR);
    *pResult = CDRF_DODEFAULT;
    // Per-cell colours come in steps: the answer to the first stage asks for notices per item, the
    // answer to the item stage asks for notices per cell. Without either answer the cell stage
    // below is not reached.
    switch (pDraw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
    case CDDS_ITEMPREPAINT:
        *pResult = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYSUBITEMDRAW;
        break;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
        // Both colours are written for every cell, since a colour set for one cell can otherwise
        // carry over to the next ones in its row.
        pDraw->clrText = GetCellColor(int(pDraw->nmcd.dwItemSpec), pDraw->iSubItem);
        pDraw->clrTextBk = CFaceScheme::Instance()->GetSysColor(0);
        break;
    default:
        break;
    }
}

void CDlgMarketRadarList::OnDblClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // The row is found under the cursor, not taken from the selection, so a double click on the
    // empty area gives -1 and opens nothing.
    CPoint pt;
    ::GetCursorPos(&pt);
    m_List.ScreenToClient(&pt);
    const T_MarketRadarResult* p = RowHit(m_List.HitTest(pt));
    if (p && p->m_pMerch)
        if (auto* pFrame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
            pFrame->ShowMerchInActivePage(p->m_pMerch->GetMarketId(), p->m_pMerch->GetCode());
}

void CDlgMarketRadarList::OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (reinterpret_cast<NMLVKEYDOWN*>(pNMHDR)->wVKey == VK_RETURN)
        OpenSelectedMerch();
}

void CDlgMarketRadarList::OpenSelectedMerch()
{
    CMerch* pMerch = GetSelectedMerch();
    if (!pMerch)
        return;
    // DYNAMIC_DOWNCAST gives null when the main window is missing or of another class, and the
    // command then does nothing.
    if (auto* pFrame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
        pFrame->ShowMerchChart(33351, pMerch->GetCode(), pMerch->GetMarketId(), 1);
}

// Enter opens the selected row. The base version is not called, because it would end the dialog.
void CDlgMarketRadarList::OnOK() { OpenSelectedMerch(); }

// A modeless dialog has to be destroyed explicitly; the base OnCancel calls EndDialog, which would
// merely hide it and leave the listeners registered.
void CDlgMarketRadarList::OnCancel() { DestroyWindow(); }

// ---- the buttons -------------------------------------------------------------------------------------

void CDlgMarketRadarList::UpdateRunTitle()
{
    if (!::IsWindow(GetSafeHwnd()))
        return;
    const bool bRunning = CMarketRadarCalc::Instance()->IsRunning() != FALSE;
    SetDlgItemText(IDC_RUN, bRunning ? RadarListText(L"DlgMarketRadarList_570_0", L"关闭雷达")
                                     : RadarListText(L"DlgMarketRadarList_576_0", L"运行雷达"));
    const CString StrSuffix = bRunning ? RadarListText(L"DlgMarketRadarList_572_0", L" - [正在运行]")
                                       : RadarListText(L"DlgMarketRadarList_578_0", L" - [已关闭]");
    const CString StrTitle = LgConvertTS(m_StrBaseTitle) + StrSuffix;
    CString StrNow;
    GetWindowText(StrNow);
    // Comparing with the present caption avoids setting the same text again. A hidden window is
    // left alone; ShowMarketRadarList calls again once it is visible.
    if (IsWindowVisible() && StrNow != StrTitle)
        SetWindowTextEx(StrTitle);
}

// Toggles by the engine's own state, not by the button's text. Title and saved state are updated
// on every path, also after a start that failed.
void CDlgMarketRadarList::OnRunStop()
{
    CMarketRadarCalc* pCalc = CMarketRadarCalc::Instance();
    if (pCalc->IsRunning()) {
        pCalc->Stop();
    } else if (!pCalc->Start()) {
        ShowToastMessage(RadarListText(L"DlgMarketRadarList_nothing", L"没有可监控的商品或条件，雷达未能启动"), 0, 2000);
    }
    UpdateRunTitle();
    pCalc->SaveRunState();
}

// Both arrays must be emptied: with pending hits left, the next RefreshList would bring the old
// rows back. The engine is not told and keeps running.
void CDlgMarketRadarList::OnClearList()
{
    m_aShown.RemoveAll();
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_aPending.RemoveAll();
    }
    if (::IsWindow(m_List.GetSafeHwnd())) {
        m_List.SetItemCountEx(0, 0);
        m_List.Invalidate();
    }
}

bool CDlgMarketRadarList::SaveResultsToFile(const CString& StrPath) const
{
    std::string Bytes;
    for (int iRow = 0; iRow < GetRowCount(); ++iRow) {
        for (int iColumn = 0; iColumn < 5; ++iColumn) {
            // Rows go out from the top as displayed, in UTF-8 without a byte order mark. The tab
            // also follows the fifth field, so a line ends with tab, CR, LF.
            Bytes += UnicodeToUtf8(std::wstring(GetCellText(iRow, iColumn)));
            Bytes += '\t';
        }
        Bytes += "\r\n";
    }
    return SaveToFile(StrPath, Bytes.data(), Bytes.size());
}

void CDlgMarketRadarList::OnSaveResults()
{
    if (GetRowCount() == 0)
        return;
    CRect rc;
    GetDlgItem(IDC_SAVE)->GetWindowRect(&rc);
    CMenu Menu;
    Menu.CreatePopupMenu();
    Menu.AppendMenu(MF_STRING, 1, RadarListText(L"DlgMarketRadarList_749_0", L"将结果添加到板块"));
    Menu.AppendMenu(MF_STRING, 2, RadarListText(L"DlgMarketRadarList_750_0", L"将结果另存为文本"));
    // TPM_RETURNCMD makes the call return the chosen id, 1 or 2, instead of sending a command; a
    // dismissed menu returns 0 and neither branch runs.
    const UINT uCmd = Menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, rc.left, rc.bottom, this);
    if (uCmd == 1) {
        T_Block Block;
        if (!CDlgAddToBlock::SelectBlock(Block))
            return;
        CArray<CMerch*, CMerch*> aMerchs;
        // Walks the array from its end so that the merchandises enter the block in the order of
        // the rows, newest first.
        for (INT_PTR i = m_aShown.GetSize() - 1; i >= 0; --i)
            if (m_aShown[i].m_pMerch)
                aMerchs.Add(m_aShown[i].m_pMerch);
        if (aMerchs.GetSize() == 0)
            return;
        CUserBlockManager::Instance()->AddMerchsToUserBlock(aMerchs, Block.m_StrName, TRUE, TRUE, GetSafeHwnd());
        if (auto* pFrame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
            pFrame->ShowBlockInReport(T_BlockDesc::OfUserBlock(Block.m_StrName), true);
    } else if (uCmd == 2) {
        CFileDialog Dlg(FALSE, L"txt", nullptr,
                        OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_EXPLORER | OFN_ENABLESIZING,
                        RadarListText(L"DlgMarketRadarList_785_0", L"文本文件 (*.txt)|*.txt|所有文件 (*.*)|*.*||"),
                        this);
        if (Dlg.DoModal() != IDOK)
            return;
        // The refresh timer keeps running while the file dialog is open, so the file receives the
        // rows as they stand after OK, not as they were when the menu opened.
        const CString StrPath = Dlg.GetPathName();
        if (!SaveResultsToFile(StrPath)) {
            TipsMessageBox(L"文件无法写入，结果未保存。", RadarListText(L"DlgMarketRadarList_808_1", L"提示"), MB_OK | MB_ICONWARNING);
            return;
        }
        if (TipsMessageBox(RadarListText(L"DlgMarketRadarList_808_0", L"导出成功，是否打开此文件？"),
                           RadarListText(L"DlgMarketRadarList_808_1", L"提示"), MB_YESNO | MB_ICONQUESTION) == IDYES)
            ::ShellExecuteW(GetSafeHwnd(), L"open", StrPath, nullptr, nullptr, SW_SHOWNORMAL);
    }
}

void CDlgMarketRadarList::OnRadarSetting()
{
    CMarketRadarCalc* pCalc = CMarketRadarCalc::Instance();
    CDlgMarketRadarSetting Dlg(AfxGetMainWnd());
    T_MarketRadarParam Param;
    // The dialog edits a copy, so Cancel leaves the engine's parameters as they were.
    pCalc->GetParam(Param);
    Dlg.InitParam(Param);
    if (Dlg.DoModal() != IDOK)
        return;
    pCalc->SetParam(Dlg.GetResultParam());
    UpdateRunTitle();
}

// ---- layout, notices, close ----------------------------------------------------------------------

void CDlgMarketRadarList::RelayoutControls()
{
    // WM_SIZE can arrive before OnInitDialog has attached the list; such early calls must not
    // record a layout.
    if (!::IsWindow(m_List.GetSafeHwnd()))
        return;
    static const int kButtons[5] = {IDC_RUN, IDC_CLEAR, IDC_SAVE, IDC_OPEN, IDC_SETTING};
    CRect rcClient;
    GetClientRect(&rcClient);
    // The first valid call after each creation records the template's positions, which serve as
    // the base for later moves.
    if (!m_bLayoutKnown) {
        m_bLayoutKnown = true;
        m_rcClient0 = rcClient;
        m_List.GetWindowRect(&m_rcList0);
        ScreenToClient(&m_rcList0);
        for (int i = 0; i < 5; ++i)
            if (CWnd* p = GetDlgItem(kButtons[i])) {
                p->GetWindowRect(&m_rcButtons0[i]);
                ScreenToClient(&m_rcButtons0[i]);
            }
    }
    // Growing the client area from 400x300 to 450x360 gives dx 50 and dy 60: the buttons move down
    // by 60, the last four also right by 50, while the run button keeps its distance from the left
    // edge.
    const int dx = rcClient.right - m_rcClient0.right, dy = rcClient.bottom - m_rcClient0.bottom;
    m_List.MoveWindow(rcClient.left, rcClient.top, rcClient.Width(), m_rcList0.bottom + dy - rcClient.top, FALSE);
    for (int i = 0; i < 5; ++i) {
        CWnd* p = GetDlgItem(kButtons[i]);
        if (!p)
            continue;
        // Offsets apply to the recorded rectangle, not to the current one, so repeated resizing
        // does not add up moves.
        CRect rc = m_rcButtons0[i];
        rc.OffsetRect(i == 0 ? rcClient.left - m_rcClient0.left : dx, dy);
        p->MoveWindow(&rc, FALSE);
    }
    // The controls were moved without repainting, so one redraw here covers them together and
    // reduces flicker.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_NOERASE);
}

void CDlgMarketRadarList::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    RelayoutControls();
}

void CDlgMarketRadarList::OnBlockConfigChange(long, int)
{
    // Name colour and block suffix are looked up while drawing, so repainting is enough and the
    // hits stay untouched.
    if (::IsWindow(m_List.GetSafeHwnd()))
        m_List.Invalidate();
}

bool CDlgMarketRadarList::UiNotifyUpdate()
{
    if (::IsWindow(GetSafeHwnd())) {
        CLanguage::GetInistance().TranslateDialog(this, IDD);
        // Follows the translation so that the run button and the caption end up with the texts for
        // the current state.
        UpdateRunTitle();
    }
    return true;
}

void CDlgMarketRadarList::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    if (int(eUpdate) != 2 || !::IsWindow(GetSafeHwnd()))
        return;
    ResetSkin(0);
    // The list holds its own background and text colours and needs them again; the per-cell
    // colours are fetched from the scheme at each drawing.
    ApplyListColors();
    Invalidate();
}

void CDlgMarketRadarList::OnDestroy()
{
    // Undoes OnInitDialog while the window still exists. The object lives on, so a listener left
    // registered would keep being called without a window.
    CMarketRadarCalc::Instance()->RemoveListener(this);
    m_hNotify.store(nullptr);
    if (CBlockConfig* pBlocks = CBlockConfig::PureInstance())
        pBlocks->RemoveListener(this);
    CUiNotifyCenter::GetInistance()->UnRegister(this);
    // Detaches the member from the control, so that later IsWindow checks on it fail and the next
    // OnInitDialog can attach it to a new one.
    m_List.UnsubclassWindow();
    // Makes the next window record its own template positions instead of using those of this one.
    m_bLayoutKnown = false;
    CDialogEx::OnDestroy();
}
