// The panel's broker queue and broker mode (one broker's positions), the mouse and keys, the
// context menu that knows the broker under the cursor, and the broker commands.
#include "ioview/hk/IoViewBigLucky.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellComplex.h"
#include "ctrlpack/NewMenu.h"
#include "ioview/hk/DlgFavBroker.h"
#include "ioview/hk/HkBrokerQueue.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/UtilTool.h"
#include "stores/FavBrokerStore.h"

#include <climits>
#include <ctime>

namespace {

CString BlbTr(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// DYNAMIC_DOWNCAST gives null when the application has no main window or when that window is not a
// CMainFrame, so each caller tests the result before using it.
CMainFrame* BlbMainFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

} // namespace

// ---- what tests watch ------------------------------------------------------------------------------------

void CIoViewBigLucky::TrackContextMenu(CNewMenu& Menu, CPoint ptScreen, CWnd* pOwner)
{
    // TPM_LEFTALIGN and TPM_TOPALIGN put the upper left corner of the menu at ptScreen, which must
    // be in screen coordinates. TPM_RETURNCMD is not among the flags, so the chosen entry reaches
    // pOwner as a WM_COMMAND and is not handed back here.
    Menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL, ptScreen.x, ptScreen.y, pOwner);
}

void CIoViewBigLucky::NotifyFrameMerchChanged(CMerch* pMerch)
{
    if (CMainFrame* pMain = BlbMainFrame())
        pMain->OnViewMerchChanged(this, pMerch, nullptr);
}

// Leaves the broker text with the main frame, from where OnBrokerCommand fetches it through
// GetFrameBroker once a menu entry is chosen. ShowContextMenu shows no menu when this returns
// false.
bool CIoViewBigLucky::SetFrameBroker(const CString& StrBroker)
{
    CMainFrame* pMain = BlbMainFrame();
    if (!pMain)
        return false;
    pMain->SetCurBrokerCode(StrBroker);
    return true;
}

// StrBroker is left as it was when there is no main frame, so a caller must look at the result
// first.
bool CIoViewBigLucky::GetFrameBroker(CString& StrBroker)
{
    CMainFrame* pMain = BlbMainFrame();
    if (!pMain)
        return false;
    StrBroker = pMain->GetCurBrokerCode();
    return true;
}

void CIoViewBigLucky::OpenFavBrokerDialog()
{
    CDlgFavBroker::ShowFavBrokerDialog();
}

// An empty string means that the center manager is not there or does not know the number. The name
// comes from CUtilTool::GetBrokerName, as does the one OnBrokerCommand saves for a followed
// broker, and the queue looks it up in m_mapFollowBrokers, so these places must go on using the
// same function.
CString CIoViewBigLucky::BrokerNameOf(int iBrokerNo) const
{
    CBrokerInfo Info;
    if (!m_pAbsCenterManager || !m_pAbsCenterManager->GetBrokerByNo(iBrokerNo, Info))
        return CString();
    return CUtilTool::GetBrokerName(Info);
}

// ---- broker queue -----------------------------------------------------------------------------------------

void CIoViewBigLucky::FillBrokerQueue(BOOL bBidSide, BOOL bRepaint)
{
    // Nothing is written while broker mode is on or the main grid is hidden, so the cells keep
    // their old content until a later call finds the grid visible again. The row count test keeps
    // out a grid that has not got its kRows rows yet. Without level 2 data the old queue stays; it
    // is not emptied here.
    CMerch* pMerch = m_pMerchXml;
    if (m_bBrokerMode || !::IsWindow(m_GridMain.GetSafeHwnd()) || !m_GridMain.IsWindowVisible() || !pMerch ||
        !pMerch->m_pRealtimeLevel2 || m_GridMain.GetRowCount() < kRows)
        return;
    const CLevel2DetailArray& aList =
        bBidSide ? pMerch->m_pRealtimeLevel2->m_aBuyDetails : pMerch->m_pRealtimeLevel2->m_aSellDetails;
    // Each side takes four columns of ten rows: bids in columns 0 to 3, asks in columns 4 to 7.
    const int iFirstCol = bBidSide ? 0 : 4;
    const int iColor = bBidSide ? ESCBuySide : ESCSellSide;
    for (int p = 0; p < kQueuePositions; ++p) {
        // Positions run down a column first, then on to the next one. Ask position 23 gives row 16
        // + 3 = 19 and column 4 + 2 = 6. The loop ends at kQueuePositions, so entries from index
        // 40 on are not shown.
        auto* pCell = dynamic_cast<CGridCellSys*>(m_GridMain.GetCell(16 + p % 10, iFirstCol + p / 10));
        if (!pCell)
            continue;
        // Positions past the end of the list are emptied, data included. Otherwise a queue that
        // got shorter would leave old brokers behind that still answer a double click or the
        // context menu.
        if (p >= int(aList.GetSize())) {
            pCell->SetText(L"");
            pCell->SetDefaultBkColor(ESCBackground);
            pCell->SetData(0);
            pCell->SetTipText(L"");
            continue;
        }
        const CLevel2Detail& Entry = aList[p];
        const CString StrName = BrokerNameOf(Entry.m_iValue);
        CString StrText, StrTip;
        LPARAM lData = 0;
        // The item data tells the mouse handlers what a cell holds: a positive value is a broker
        // number, -1 a spread mark, 0 nothing. Broker 42 shows as "0042" and carries 42.
        if (Entry.m_iKind == CLevel2Detail::EKBroker) {
            lData = Entry.m_iValue;
            pCell->SetState(pCell->GetState() | 0x800);
            CString StrCode;
            StrCode.Format(L"%04d", Entry.m_iValue);
            // TRUE puts the four-digit code in the cell and the name in the tip; FALSE swaps them.
            // A broker without a known name shows its code in both cases, so that its cell is not
            // blank.
            if (m_bShowName) {
                StrText = StrCode;
                StrTip = StrName;
            } else {
                StrText = StrName.IsEmpty() ? StrCode : StrName;
                StrTip = StrCode;
            }
        } else if (Entry.m_iKind == CLevel2Detail::EKSpread) {
            // A spread entry with value 2 reads "-2s" on the bid side and "+2s" on the ask side.
            // Its data of -1 keeps it from being taken for a broker, since the handlers ask for a
            // value above 0.
            StrText.Format(L"%s%01ds", bBidSide ? L"-" : L"+", Entry.m_iValue);
            lData = -1;
        }
        pCell->SetData(lData);
        pCell->SetDefaultTextColor(iColor);
        // The map is keyed by broker name, not by number. The entry kind is tested as well because
        // StrName is looked up for spread entries too, whose value may happen to equal a broker
        // number. Both branches set the background, since the cell may have held a followed broker
        // at the last fill.
        const auto itFollow = m_mapFollowBrokers.find(StrName);
        if (Entry.m_iKind == CLevel2Detail::EKBroker && itFollow != m_mapFollowBrokers.end())
            pCell->SetBackClr(itFollow->second);
        else
            pCell->SetDefaultBkColor(ESCBackground);
        // A broker that came where another stood flashes; a first fill does not.
        LPCTSTR pszOld = pCell->GetText();
        pCell->SetText(StrText, pszOld && *pszOld ? TRUE : FALSE);
        pCell->SetTipText(StrTip);
        pCell->SetFormat(m_bShowName ? 2085 : 2084);
    }
    // The rectangle spans the queue cells of both sides, whichever side was filled.
    if (bRepaint)
        m_GridMain.InvalidateCellRect(CCellRange(16, 0, 25, 7));
}

// Empties both sides over the full width of the grid. Setting the data to 0 matters as much as the
// text, because the double click and the context menu go by the data alone.
void CIoViewBigLucky::ClearBrokerQueue()
{
    for (int r = 16; r <= 25; ++r)
        for (int c = 0; c < m_GridMain.GetColumnCount(); ++c)
            if (CGridCellBase* pCell = m_GridMain.GetCell(r, c)) {
                pCell->SetText(L"");
                pCell->SetTipText(L"");
                pCell->SetData(0);
            }
}

// Both sides are filled without a repaint and the grid is then refreshed once. In broker mode
// FillBrokerQueue returns at once, so there only the flag changes and the queue follows at its
// next fill.
void CIoViewBigLucky::ToggleShowName()
{
    m_bShowName = !m_bShowName;
    FillBrokerQueue(TRUE, FALSE);
    FillBrokerQueue(FALSE, FALSE);
    if (::IsWindow(m_GridMain.GetSafeHwnd()))
        m_GridMain.Refresh();
}

// ---- broker mode -------------------------------------------------------------------------------------------

void CIoViewBigLucky::EnterBrokerMode(int iBrokerCode)
{
    // Set before anything else, because FillBrokerQueue tests this flag and must leave the main
    // grid alone from here on.
    m_bBrokerMode = TRUE;
    // The main grid goes out of sight: Esc (back to the queue) comes to the view.
    if (m_hWnd && ::IsWindow(m_GridMain.GetSafeHwnd()) && ::GetFocus() == m_GridMain.GetSafeHwnd())
        SetFocus();
    m_GridMain.ShowWindow(SW_HIDE);
    m_ScrollMainV.ShowWindow(SW_HIDE);
    m_ScrollMainH.ShowWindow(SW_HIDE);
    m_iBrokerCode = iBrokerCode;
    // Asks for one broker in one market, the kind last chosen in the menu. The two grids are
    // filled below with what the center manager holds at that moment, without waiting for the
    // answer.
    CMmiReqBrokerBuySell Req;
    Req.m_aBrokers.Add(iBrokerCode);
    Req.m_aMarkets.Add(m_iBrokerMarketId);
    SendViewRequest(Req, FALSE);
    m_GridBrokerBuy.ShowWindow(SW_SHOW);
    m_GridBrokerSell.ShowWindow(SW_SHOW);
    FillBrokerGrid(TRUE);
    FillBrokerGrid(FALSE);
    if (CGridCellBase* pCell = m_GridMain.GetCell(16, m_GridMain.GetColumnCount() - 1))
        pCell->SetTipText(L"");
    RecalcLayout(FALSE);
    RedrawAll();
    // SetTimer needs a window. The timer keeps running until LeaveBrokerMode kills it; entering
    // again with another broker replaces it, as the id is the same.
    if (m_hWnd)
        SetTimer(kTimerBroker, kTimerBrokerMs, nullptr);
}

// Goes back to the main grid and, if bNotifyFrame is set, tells the frame which security to show.
// iMarketId and StrCode name that security; when it is not found, the panel's own one is passed
// on. Calls outside broker mode do nothing.
void CIoViewBigLucky::LeaveBrokerMode(int iMarketId, const CString& StrCode, BOOL bNotifyFrame)
{
    if (!m_bBrokerMode)
        return;
    m_bBrokerMode = FALSE;
    if (m_hWnd)
        KillTimer(kTimerBroker);
    CMerch* pMerch = nullptr;
    if (m_pAbsCenterManager) {
        // Whatever follows the first dash is cut off before the search: "700-ABC" is looked up as
        // "700". A code without a dash is used whole.
        CString StrBare = StrCode;
        const int iDash = StrBare.Find(L'-');
        if (iDash >= 0)
            StrBare = StrBare.Left(iDash);
        if (CMerchManager* pMerchs = m_pAbsCenterManager->GetMerchManager())
            pMerch = pMerchs->FindMerch(StrBare, iMarketId);
        if (!pMerch)
            pMerch = m_pMerchXml;
    }
    // The focus is read before the broker grids are hidden. If one of them holds it, the view
    // takes over, so that key messages do not stay with a window that is out of sight.
    const HWND hFocus = ::GetFocus();
    if (m_hWnd && hFocus && (hFocus == m_GridBrokerBuy.GetSafeHwnd() || hFocus == m_GridBrokerSell.GetSafeHwnd()))
        SetFocus();
    m_GridBrokerBuy.ShowWindow(SW_HIDE);
    m_GridBrokerSell.ShowWindow(SW_HIDE);
    m_iBrokerCode = -1;
    m_GridMain.ShowWindow(SW_SHOW);
    // Placed once the main grid shows, so that its bars come back only where needed.
    RecalcLayout(FALSE);
    RedrawAll();
    if (m_pAbsCenterManager && bNotifyFrame)
        NotifyFrameMerchChanged(pMerch);
}

// Used after a change of kind. The broker stays the same, and only m_iBrokerMarketId differs from
// the request before.
void CIoViewBigLucky::RefreshBrokerMode()
{
    // Both grids are emptied first, so that positions of the former kind do not stand under the
    // new one while the answer is on its way.
    for (CGridCtrlSys* pGrid : {&m_GridBrokerBuy, &m_GridBrokerSell})
        for (int r = 0; r < pGrid->GetRowCount(); ++r)
            for (int c = 0; c < pGrid->GetColumnCount(); ++c)
                if (CGridCellBase* pCell = pGrid->GetCell(r, c)) {
                    pCell->SetText(L"");
                    pCell->SetTipText(L"");
                    pCell->SetData(0);
                }
    CMmiReqBrokerBuySell Req;
    Req.m_aBrokers.Add(m_iBrokerCode);
    Req.m_aMarkets.Add(m_iBrokerMarketId);
    SendViewRequest(Req, FALSE);
    FillBrokerGrid(TRUE);
    FillBrokerGrid(FALSE);
    if (CGridCellBase* pCell = m_GridMain.GetCell(16, m_GridMain.GetColumnCount() - 1))
        pCell->SetTipText(L"");
    RecalcLayout(FALSE);
    RedrawAll();
}

void CIoViewBigLucky::FillBrokerGrid(BOOL bBuySide)
{
    // The layout is worked out again only when the fill reports true, so an ordinary refresh
    // leaves the sizes alone.
    if (HkFillBrokerPositions(bBuySide ? m_GridBrokerBuy : m_GridBrokerSell, m_pAbsCenterManager, m_iBrokerCode,
                              bBuySide != FALSE, true))
        RecalcLayout(FALSE);
}

// ---- VCM/CAS grid values ----------------------------------------------------------------------------------

void CIoViewBigLucky::FillVcmCasGrid(BOOL bClear)
{
    // The grid is left alone unless the security supports it and the user wants it, so whoever
    // turns either flag on has to call for a fill afterwards.
    if (!m_bVcmCasSupported || !m_bVcmCasWanted)
        return;
    // Only column 1 holds values; the captions in column 0 stay.
    if (bClear) {
        for (int r = 0; r < m_GridVcmCas.GetRowCount(); ++r)
            m_GridVcmCas.SetItemText(r, 1, L"");
        return;
    }
    CMerch* pMerch = m_pMerchXml;
    const CRealtimePrice* pPrice = pMerch ? pMerch->m_pRealtimePrice : nullptr;
    if (!pPrice)
        return;
    const int d = pMerch->m_MerchInfo.m_iSaveDec;
    const DWORD dwFlag = pMerch->m_MerchInfo.m_dwFlag;
    // Every value goes through this helper, so the format and both colours are set again with each
    // fill. A row that does not exist, or whose cell is of another class, is skipped.
    auto Set = [this](int r, const CString& Str, int iColor) {
        if (auto* pCell = dynamic_cast<CGridCellSys*>(m_GridVcmCas.GetCell(r, 1))) {
            pCell->SetFormat(2082);
            pCell->SetDefaultTextColor(iColor);
            pCell->SetDefaultBkColor(ESCBackground);
            pCell->SetText(Str);
        }
    };
    // A time of 0 means none was given and shows as "-". Others are turned into market time, not
    // the time zone of the user's machine, and shown as 09:05:00 with leading zeros.
    auto Time = [](int64_t t) {
        if (t == 0)
            return CString(L"-");
        tm Tm = {};
        GetMarketTm(CGmtTime(t), &Tm);
        CString Str;
        Str.Format(L"%02d:%02d:%02d", Tm.tm_hour, Tm.tm_min, Tm.tm_sec);
        return Str;
    };
    auto Num = [d](float f) { return Float2String_Cn(f, d, false, true, false); };
    // Rows 7 to 12 hold VCM and rows 0 to 6 CAS; the numbers must match the captions set in
    // SetVcmCasCaptions. ENABLE and DISABLE come from the security's flags and say nothing about a
    // period running now.
    Set(7, (dwFlag & CMerchInfo::EMFVcm) ? L"ENABLE" : L"DISABLE", ESCPanelTitle);
    Set(8, VcmPriceText(pPrice->m_fVcmRefPrice, false), ESCPanelValue);
    Set(9, Time(pPrice->m_iVcmStartTime), ESCPanelTitle);
    Set(10, Time(pPrice->m_iVcmEndTime), ESCPanelTitle);
    // The second argument marks the two band prices, which show "-" while m_bVcmBandPending is
    // set. The reference price in row 8 passes false.
    Set(11, VcmPriceText(pPrice->m_fVcmUpperPrice, true), ESCPanelValue);
    Set(12, VcmPriceText(pPrice->m_fVcmLowerPrice, true), ESCPanelValue);
    Set(0, (dwFlag & CMerchInfo::EMFCas) ? L"ENABLE" : L"DISABLE", ESCPanelTitle);
    Set(1, Num(pPrice->m_fCasRefPrice), ESCPanelValue);
    Set(2, Num(pPrice->m_fCasUpperPrice), ESCPanelValue);
    Set(3, Num(pPrice->m_fCasLowerPrice), ESCPanelValue);
    Set(4, Float2DelvoString(true, pPrice->m_fImbalanceQty, d, true), ESCPanelValue);
    Set(5, pPrice->m_StrImbalanceDirection, ESCPanelValue);
    Set(6, L"-", ESCPanelValue);
    if (::IsWindow(m_GridVcmCas.GetSafeHwnd()))
        m_GridVcmCas.Invalidate();
}

// ---- mouse and keys -------------------------------------------------------------------------------------

// Where a mouse message happened, in screen coordinates (the cursor as the message saw it).
static CPoint BlbMessagePoint(const MSG* pMsg)
{
    // The mouse position in lParam counts from the client area of the window that got the message,
    // often a child grid. A click at (10, 20) in a child whose client area starts at (300, 400) on
    // the screen gives (310, 420). GET_X_LPARAM and GET_Y_LPARAM keep the sign, which matters on
    // monitors left of or above the main one.
    CPoint pt(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
    if (pMsg->hwnd)
        ::MapWindowPoints(pMsg->hwnd, nullptr, &pt, 1);
    else
        ::GetCursorPos(&pt);
    return pt;
}

// MFC offers a message to the parents of its target window too, so clicks and keys meant for the
// child grids pass through here first. FALSE lets the message go on to its window, TRUE ends it.
BOOL CIoViewBigLucky::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_LBUTTONDOWN) {
        if (m_hWnd && ::IsWindow(m_GridVcmCas.GetSafeHwnd()) && m_GridVcmCas.IsWindowVisible()) {
            CPoint pt = BlbMessagePoint(pMsg);
            ScreenToClient(&pt);
            // A click on the title above the VCM/CAS grid closes that grid. The message still goes
            // on, so the window under the cursor gets its click as well.
            if (m_rcVcmCasTitle.PtInRect(pt)) {
                m_bVcmCasWanted = FALSE;
                UpdateVcmCasGrid();
            }
        }
        return FALSE;
    }
    if (pMsg->message == WM_RBUTTONDOWN) {
        m_ptMenu = BlbMessagePoint(pMsg);
        if (m_hWnd)
            SetFocus();
        SetActiveFlag(TRUE);
        // Stays empty in broker mode, and when the cursor is not on a known broker of the queue.
        // ShowContextMenu then still runs, and the frame's former broker is overwritten with the
        // empty text.
        CString StrBroker;
        if (!m_bBrokerMode) {
            if (!::IsWindow(m_GridMain.GetSafeHwnd()))
                return FALSE;
            CPoint pt = BlbMessagePoint(pMsg);
            m_ptMenu = pt;
            CRect rcGrid;
            m_GridMain.GetWindowRect(&rcGrid);
            // Cell rectangles count from the corner of the grid, so the screen point is moved
            // there before the search. The search ends at the first cell that holds the point,
            // whether or not a broker stands in it.
            pt.Offset(-rcGrid.left, -rcGrid.top);
            bool bFound = false;
            for (int r = 16; r <= 25 && !bFound; ++r)
                for (int c = 0; c < m_GridMain.GetColumnCount() && !bFound; ++c) {
                    CRect rc;
                    if (!m_GridMain.GetCell(r, c) || !m_GridMain.GetCellRect(r, c, &rc) || !rc.PtInRect(pt))
                        continue;
                    bFound = true;
                    const LPARAM lData = m_GridMain.GetItemData(r, c);
                    CBrokerInfo Info;
                    if (lData > 0 && m_pAbsCenterManager && m_pAbsCenterManager->GetBrokerByNo(int(lData), Info))
                        StrBroker = CUtilTool::GetBrokerName(Info);
                }
        }
        ShowContextMenu(StrBroker);
        return FALSE;
    }
    // Esc leaves broker mode for the panel's own security. Without one, the first cell of the buy
    // grid serves: its data is the market id and its text the code. Data of -1 there means no
    // security, and the key goes on unused.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && m_bBrokerMode) {
        if (m_pMerchXml) {
            LeaveBrokerMode(m_pMerchXml->GetMarketId(), m_pMerchXml->GetCode(), TRUE);
            return TRUE;
        }
        if (!m_GridBrokerBuy.GetCell(0, 0) || m_GridBrokerBuy.GetItemData(0, 0) == -1)
            return FALSE;
        LeaveBrokerMode(int(m_GridBrokerBuy.GetItemData(0, 0)), m_GridBrokerBuy.GetItemText(0, 0), TRUE);
        return TRUE;
    }
    return CIoViewBase::PreTranslateMessage(pMsg);
}

void CIoViewBigLucky::OnMainGridSelChanging(NMHDR* pNotifyStruct, LRESULT* pResult)
{
    *pResult = 0;
    const auto* pNotify = reinterpret_cast<const NM_GRIDVIEW*>(pNotifyStruct);
    const int r = pNotify->iRow, c = pNotify->iColumn;
    // Only the first column acts as a button: rows 0 and 1 show or hide the VCM/CAS grid, row 29
    // turns the linked securities back and row 30 forward.
    if (c != 0)
        return;
    if (r == 0 || r == 1) {
        m_bVcmCasWanted = !m_bVcmCasWanted;
        UpdateVcmCasGrid();
    } else if (r == 29) {
        TurnLinkPage(TRUE);
    } else if (r == 30) {
        TurnLinkPage(FALSE);
    }
}

void CIoViewBigLucky::OnMainGridDblClk(NMHDR* pNotifyStruct, LRESULT* pResult)
{
    *pResult = 0;
    const auto* pNotify = reinterpret_cast<const NM_GRIDVIEW*>(pNotifyStruct);
    const int r = pNotify->iRow, c = pNotify->iColumn;
    if (r >= 16 && r <= 25) {
        // Only data above 0 is a broker number; spread marks and empty positions do nothing.
        if (m_GridMain.GetCell(r, c) && m_GridMain.GetItemData(r, c) > 0)
            EnterBrokerMode(int(m_GridMain.GetItemData(r, c)));
        return;
    }
    if (r >= 28 && r <= 30 && c >= 1) {
        // The cell is taken from column 1 whichever column was clicked, and the point is worked
        // out against that same cell. OnDoClickItem then returns the item under the point, 0 for
        // none; its value is a CMerch pointer, so whoever fills these cells must store exactly
        // that.
        auto* pCell = dynamic_cast<CGridCellComplex*>(m_GridMain.GetCell(r, 1));
        if (!pCell)
            return;
        const CPoint pt = m_GridMain.GetPointClickedExt(r, 1, CPoint(pNotify->ptAction));
        if (const LPARAM lMerch = pCell->OnDoClickItem(pt))
            NotifyFrameMerchChanged(reinterpret_cast<CMerch*>(lMerch));
    }
}

void CIoViewBigLucky::OnBrokerGridDblClk(NMHDR* pNotifyStruct, LRESULT* pResult)
{
    *pResult = 0;
    const auto* pNotify = reinterpret_cast<const NM_GRIDVIEW*>(pNotifyStruct);
    CGridCtrlSys& Grid = pNotifyStruct->idFrom == kGridBrokerBuyId ? m_GridBrokerBuy : m_GridBrokerSell;
    // Guards against a double click outside the cells.
    if (!Grid.GetCell(pNotify->iRow, pNotify->iColumn))
        return;
    // In these grids the data is a market id, unlike the queue, where it is a broker number. -1
    // marks a cell without a security. A cell with 2002 and "700" leaves broker mode and opens
    // code 700 of market 2002.
    const LPARAM lData = Grid.GetItemData(pNotify->iRow, pNotify->iColumn);
    if (lData == -1)
        return;
    LeaveBrokerMode(int(lData), Grid.GetItemText(pNotify->iRow, pNotify->iColumn), TRUE);
}

// ---- context menu -------------------------------------------------------------------------------------------

void CIoViewBigLucky::ShowContextMenu(const CString& StrBroker)
{
    // The broker must be with the frame before the menu opens, because the command handler gets
    // only an id and reads the name back from there. An empty text is stored too, so that a broker
    // from an earlier menu is not followed by mistake.
    if (!SetFrameBroker(StrBroker))
        return;
    CNewMenu Menu;
    if (!Menu.CreatePopupMenu())
        return;
    auto Item = [](CNewMenu& To, LPCTSTR pszKey, LPCTSTR pszText, LPCTSTR pszShortcut, UINT nID) {
        CString Str = BlbTr(pszKey, pszText);
        if (pszShortcut)
            Str += CString(L"\t") + pszShortcut;
        To.AppendODMenu(Str, MF_OWNERDRAW, nID);
    };
    AppendCommonHeadMenu(&Menu, false, 0);
    Item(Menu, L"IoViewBase_2005_0", L"加入到自选", L"Alt+Z", 35146);
    Item(Menu, L"IoViewBase_1885_0", L"加入自选板块", L"Ctrl+Z", 35149);
    Item(Menu, L"IoViewBase_1886_0", L"从板块删除", L"Alt+D", 35148);
    Menu.AppendMenu(MF_SEPARATOR);
    Item(Menu, L"IoViewBase_2001_0", L"打开", nullptr, 34016);
    Item(Menu, L"IoViewBase_2002_0", L"设置条件预警", nullptr, 46075);
    Item(Menu, L"IoViewSingleReport_1255_0", L"显示经纪名称(&K)", nullptr, kCmdBrokerNames);
    // The check mark is the reverse of m_bShowName: it is set when the cells show names, which is
    // the case when the flag is FALSE.
    Menu.CheckMenuItem(kCmdBrokerNames, MF_BYCOMMAND | (m_bShowName ? MF_UNCHECKED : MF_CHECKED));
    // Broker mode offers the kind of security, the queue offers following a broker; the two
    // submenus do not appear together.
    if (m_bBrokerMode) {
        if (CNewMenu* pKinds = Menu.AppendODPopupMenu(BlbTr(L"IoViewSingleReport_2470_1", L"切换品种"))) {
            Item(*pKinds, L"IoViewSingleReport_2470_2", L"股票", nullptr, kCmdBrokerKindBase + 2002);
            Item(*pKinds, L"IoViewSingleReport_2470_3", L"认股证", nullptr, kCmdBrokerKindBase + 2003);
            Item(*pKinds, L"IoViewSingleReport_2470_4", L"牛熊证", nullptr, kCmdBrokerKindBase + 2004);
            // The entry ids are the base plus the market id, so the current kind is found by the
            // same sum: 43001 + 2003 = 45004 for warrants.
            pKinds->CheckMenuItem(UINT(kCmdBrokerKindBase + m_iBrokerMarketId), MF_BYCOMMAND | MF_CHECKED);
        }
    } else if (CNewMenu* pFollow = Menu.AppendODPopupMenu(BlbTr(L"IoViewSingleReport_2472_3", L"关注经纪"))) {
        CString StrFollow;
        // Without a broker under the cursor the entry stays in the menu with "_" in place of a
        // name. A broker already followed gets the text for ending it, under the same command id;
        // OnBrokerCommand decides again by the map.
        if (StrBroker.IsEmpty())
            StrFollow.Format(L"%s[_]", BlbTr(L"IoViewSingleReport_2472_0", L"关注").GetString());
        else if (m_mapFollowBrokers.count(StrBroker))
            StrFollow.Format(L"%s[%s]", BlbTr(L"IoViewSingleReport_2472_1", L"取消关注").GetString(),
                             StrBroker.GetString());
        else
            StrFollow.Format(L"%s[%s]", BlbTr(L"IoViewSingleReport_2472_0", L"关注").GetString(), StrBroker.GetString());
        pFollow->AppendODMenu(StrFollow, MF_OWNERDRAW, kCmdFollowBroker);
        Item(*pFollow, L"IoViewSingleReport_2473_3", L"颜色", nullptr, kCmdFavBrokers);
    }
    if (CNewMenu* pMark = Menu.AppendODPopupMenu(BlbTr(L"IoViewBase_1891_0", L"标记当前商品"))) {
        auto Plain = [](CNewMenu& To, LPCTSTR pszKey, LPCTSTR pszText, LPCTSTR pszShortcut, UINT nID) {
            CString Str = BlbTr(pszKey, pszText);
            if (pszShortcut)
                Str += CString(L"\t") + pszShortcut;
            To.AppendMenu(MF_STRING, nID, Str);
        };
        Plain(*pMark, L"IoViewBase_1893_0", L"取消标记", nullptr, 46012);
        pMark->AppendMenu(MF_SEPARATOR);
        Plain(*pMark, L"IoViewBase_1895_0", L"标记文字", L"Ctrl+Q", 46013);
        Plain(*pMark, L"IoViewBase_1896_0", L"标记①", nullptr, 46014);
        Plain(*pMark, L"IoViewBase_1897_0", L"标记②", nullptr, 46015);
        Plain(*pMark, L"IoViewBase_1898_0", L"标记③", nullptr, 46016);
        Plain(*pMark, L"IoViewBase_1899_0", L"标记④", nullptr, 46017);
        Plain(*pMark, L"IoViewBase_1900_0", L"标记⑤", nullptr, 46018);
        Plain(*pMark, L"IoViewBase_11901_0", L"标记⑥", nullptr, 46019);
        pMark->AppendMenu(MF_SEPARATOR);
        Plain(*pMark, L"IoViewBase_1903_0", L"标记管理", nullptr, 46020);
    }
    Menu.AppendMenu(MF_SEPARATOR);
    AppendCommonTailMenu(&Menu, 0);
    // INT_MIN means that no right click left a position, and the cursor is used instead. The
    // stored point is used up here, so a later menu does not open at an old place.
    CPoint pt = m_ptMenu;
    if (pt.x == INT_MIN)
        ::GetCursorPos(&pt);
    m_ptMenu = CPoint(INT_MIN, INT_MIN);
    CWnd* pOwner = BlbMainFrame();
    TrackContextMenu(Menu, pt, pOwner ? pOwner : AfxGetMainWnd());
    Menu.DestroyMenu();
}

// ---- commands ---------------------------------------------------------------------------------------------

void CIoViewBigLucky::OnBrokerCommand(UINT nID)
{
    CString StrBroker;
    // Both commands need a security in the panel and a main frame, the colour dialog included.
    if (!m_pMerchXml || !GetFrameBroker(StrBroker))
        return;
    if (nID == kCmdFollowBroker) {
        T_FavBroker Item;
        Item.m_pMerch = m_pMerchXml;
        CBrokerInfo Info;
        if (!m_pAbsCenterManager || !m_pAbsCenterManager->GetBrokerByName(StrBroker, Info))
            return;
        Item.m_StrBroker = CUtilTool::GetBrokerName(Info);
        // One command both adds and removes. Only the store is changed in this method, not
        // m_mapFollowBrokers. The default colour is given only when adding.
        if (m_mapFollowBrokers.count(StrBroker)) {
            CFavBrokerStore::Instance()->RemoveBroker(Item);
        } else {
            Item.m_clrBroker = kFollowBrokerDefaultColor;
            CFavBrokerStore::Instance()->AddBroker(Item);
        }
        return;
    }
    if (nID == kCmdFavBrokers)
        OpenFavBrokerDialog();
}

void CIoViewBigLucky::OnBrokerKindCommand(UINT nID)
{
    // Accepts 45003 to 45005 and ignores the kind already shown, which saves emptying the grids
    // and asking again for the same data.
    if (nID < UINT(kCmdBrokerKindBase + 2002) || nID > UINT(kCmdBrokerKindBase + 2004) ||
        nID == UINT(kCmdBrokerKindBase + m_iBrokerMarketId))
        return;
    // 45004 - 43001 gives market 2003. LeaveBrokerMode does not reset the choice, so the next
    // broker opens with the same kind.
    m_iBrokerMarketId = int(nID) - kCmdBrokerKindBase;
    RefreshBrokerMode();
}
