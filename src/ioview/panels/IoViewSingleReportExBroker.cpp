// The extended panel's broker view (what one broker buys and sells), its context menu with
// the broker-follow commands, the CAS/VCM switch and the paging of the related codes.
#include "ioview/panels/IoViewSingleReportEx.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/UserBlockManager.h"
#include "ctrlpack/GridCellComplex.h"
#include "ctrlpack/NewMenu.h"
#include "ioview/hk/DlgFavBroker.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/UtilTool.h"
#include "stores/FavBrokerStore.h"

#include <algorithm>

namespace {

CString SrbTr(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

CMainFrame* SrbPanelMainFrame()
{
    // DYNAMIC_DOWNCAST gives null both when there is no main window and when it is of another
    // class, so callers need only one test.
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

} // namespace

// ---- what tests watch ------------------------------------------------------------------------------------

void CIoViewSingleReportEx::TrackContextMenu(CNewMenu& Menu, CPoint ptScreen, CWnd* pOwner)
{
    // Without TPM_RETURNCMD the chosen item arrives at pOwner as a WM_COMMAND; the call itself
    // returns once the menu has closed. Overriding this method lets a test inspect the built menu
    // without showing it.
    Menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, pOwner);
}

void CIoViewSingleReportEx::NotifyFrameMerchChanged(CMerch* pMerch)
{
    if (CMainFrame* pMain = SrbPanelMainFrame())
        pMain->OnViewMerchChanged(this, pMerch);
}

// The frame keeps the broker text between the right click and the command: ShowContextMenu writes
// it here and OnBrokerCommand reads it back through GetFrameBroker. False means there is no main
// frame, and the caller gives up.
bool CIoViewSingleReportEx::SetFrameBroker(const CString& StrBroker)
{
    CMainFrame* pMain = SrbPanelMainFrame();
    if (!pMain)
        return false;
    pMain->SetCurBrokerCode(StrBroker);
    return true;
}

bool CIoViewSingleReportEx::GetFrameBroker(CString& StrBroker)
{
    CMainFrame* pMain = SrbPanelMainFrame();
    if (!pMain)
        return false;
    StrBroker = pMain->GetCurBrokerCode();
    return true;
}

// ---- broker view ----------------------------------------------------------------------------------------------

void CIoViewSingleReportEx::EnterBrokerView(int iBrokerNo)
{
    // PreTranslateMessage reads this flag: while it is set, Esc leaves the broker view and a right
    // click no longer looks for a broker under the pointer.
    m_bBrokerView = true;
    // The page grid goes out of sight: the keys (Esc back to the page) come to the view.
    if (m_hWnd && ::IsWindow(m_GridCtrl.GetSafeHwnd()) && ::GetFocus() == m_GridCtrl.GetSafeHwnd())
        SetFocus();
    m_GridCtrl.ShowWindow(SW_HIDE);
    m_XSBVert.ShowWindow(SW_HIDE);
    m_XSBHorz.ShowWindow(SW_HIDE);
    m_iBrokerNo = iBrokerNo;
    // The request names one broker and one market. m_iBrokerMarket is not reset here, so a market
    // picked in the context menu still holds when another broker is opened.
    CMmiReqBrokerBuySell Req;
    Req.m_aBrokers.Add(iBrokerNo);
    Req.m_aMarkets.Add(m_iBrokerMarket);
    SendViewRequest(Req, false);
    m_GridBrokerBuy.ShowWindow(SW_SHOW);
    m_GridBrokerSell.ShowWindow(SW_SHOW);
    // Both sides are filled with whatever the center manager holds for the broker at this moment.
    // m_iBrokerNo must already be set, because the fill looks the broker up by it.
    FillBrokerTradeGrid(true);
    FillBrokerTradeGrid(false);
    if (CGridCellBase* pCell = m_GridCtrl.GetCell(16, 12))
        pCell->SetTipText(L"");
    RecalcLayout(false);
    RedrawWhole();
    // Setting a timer under an id that is already running restarts it, so entering again does not
    // create a second timer.
    if (m_hWnd)
        SetTimer(kTimerBrokerView, kTimerBrokerViewMs, nullptr);
}

void CIoViewSingleReportEx::ReloadBrokerView()
{
    // Text, tip and data are cleared together because they belong together: a double click or Esc
    // reads the text as the code and the data as its market id. Text left from the former market
    // with new data would name the wrong merchandise.
    for (CGridCtrlSys* pGrid : {&m_GridBrokerBuy, &m_GridBrokerSell})
        for (int r = 0; r < pGrid->GetRowCount(); ++r)
            for (int c = 0; c < pGrid->GetColumnCount(); ++c)
                if (CGridCellBase* pCell = pGrid->GetCell(r, c)) {
                    pCell->SetText(L"");
                    pCell->SetTipText(L"");
                    pCell->SetData(0);
                }
    CMmiReqBrokerBuySell Req;
    Req.m_aBrokers.Add(m_iBrokerNo);
    Req.m_aMarkets.Add(m_iBrokerMarket);
    SendViewRequest(Req, false);
    FillBrokerTradeGrid(true);
    FillBrokerTradeGrid(false);
    if (CGridCellBase* pCell = m_GridCtrl.GetCell(16, 12))
        pCell->SetTipText(L"");
    RecalcLayout(false);
    RedrawWhole();
}

// Writes one side of the broker view, going over the cells rather than the list, so a shorter list
// also blanks what a longer one left behind. It can be called again at any time with the same
// result for the same data.
void CIoViewSingleReportEx::FillBrokerTradeGrid(bool bBuy)
{
    CGridCtrlSys& Grid = bBuy ? m_GridBrokerBuy : m_GridBrokerSell;
    if (Grid.GetRowCount() <= 0 || Grid.GetColumnCount() <= 0)
        return;
    // When the broker is unknown or there is no center manager, an empty record takes its place.
    // Both lists are then empty and the loop below blanks the grid.
    CBrokerInfo Info;
    if (!m_pAbsCenterManager || !m_pAbsCenterManager->GetBrokerByNo(m_iBrokerNo, Info))
        Info = CBrokerInfo();
    const CBrokerPositionArray& aList = bBuy ? Info.m_aBuyPositions : Info.m_aSellPositions;
    CMerchManager* pMerchs = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr;
    const int iRows = Grid.GetRowCount();
    // Entries run down each column before moving right. With 20 rows, entry 23 lands in row 3 of
    // column 1. Entries beyond rows times columns, 100 for a grid of 20 by 5, are not shown.
    for (int n = 0; n < iRows * Grid.GetColumnCount(); ++n) {
        auto* pCell = dynamic_cast<CGridCellSys*>(Grid.GetCell(n % iRows, n / iRows));
        if (!pCell)
            continue;
        CString StrText, StrTip;
        LPARAM lData = 0;
        if (n < int(aList.GetSize())) {
            const T_BrokerPosition& Entry = aList[n];
            StrText = Entry.m_StrCode;
            // Code 2 with the flag set reads "-2s" on the buy side and "+2s" on the sell side. Its
            // data of -1 tells the click and Esc handlers that this cell is not a merchandise.
            if (Entry.m_iSpreadFlag) {
                // A marker's count is its number of spreads, which its text already says.
                lData = -1;
                StrText = CString(bBuy ? L"-" : L"+") + StrText + L"s";
            } else {
                // A count above one is added to the code: 00005 with a count of 3 becomes
                // "00005-3", while a count of 1 leaves the bare code. OnBrokerGridDblClick cuts
                // the text at the dash, so the two must change together.
                if (Entry.m_iCount > 1)
                    StrText.Format(L"%s-%d", Entry.m_StrCode.GetString(), Entry.m_iCount);
                // The market id is stored because a code alone is not enough for ExitBrokerView,
                // which takes both.
                lData = Entry.m_iMarketId;
                // A code that the merchandise manager does not find keeps its text and data and
                // only lacks the tip.
                if (CMerch* pMerch = pMerchs ? pMerchs->FindMerch(Entry.m_StrCode, Entry.m_iMarketId) : nullptr)
                    StrTip.Format(L"[%s] %s", Entry.m_StrCode.GetString(),
                                  CUtilTool::GetMerchNameUseLanguage(pMerch, 0).GetString());
            }
        }
        pCell->SetText(StrText);
        pCell->SetTipText(StrTip);
        pCell->SetData(lData);
        pCell->SetDefaultTextColor(bBuy ? ESCBuySide : ESCSellSide);
        pCell->SetDefaultBkColor(ESCBackground);
        pCell->SetFormat(2084);
    }
    // Without a window the cells are still filled; only the repaint and the height check are left
    // out.
    if (!::IsWindow(Grid.GetSafeHwnd()))
        return;
    Grid.Refresh();
    // One row lower than 10 is enough to ask for a new layout. That call deals with the whole
    // panel, so the loop stops after it.
    for (int r = 0; r < Grid.GetRowCount(); ++r)
        if (Grid.GetRowHeight(r) < 10) {
            RecalcLayout(false);
            break;
        }
}

CString CIoViewSingleReportEx::GetBrokerCaption() const
{
    if (!m_pAbsCenterManager)
        return L" ";
    CString Str;
    // The number is padded to four digits: broker 123 gives "[0123 - name]".
    Str.Format(L"[%04d - %s]", m_iBrokerNo, BrokerNameOf(m_iBrokerNo).GetString());
    return Str;
}

// ---- keys and the right button ------------------------------------------------------------------------------

BOOL CIoViewSingleReportEx::PreTranslateMessage(MSG* pMsg)
{
    // The panel takes the button release before it is dispatched and returns TRUE, so the child
    // window under the pointer does not receive it.
    if (pMsg->message == WM_RBUTTONUP) {
        SetFocus();
        SetActiveFlag(TRUE);
        CString StrBroker;
        if (!m_bBrokerView) {
            if (!::IsWindow(m_GridCtrl.GetSafeHwnd()))
                return FALSE;
            // The message may belong to any child window, and its point is relative to that
            // window. It has to be mapped to the main grid before it can be compared with cell
            // rectangles.
            CPoint pt(GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam));
            ::MapWindowPoints(pMsg->hwnd, m_GridCtrl.GetSafeHwnd(), &pt, 1);
            bool bFound = false;
            // Only the rows of the broker queues are searched. The first cell containing the point
            // ends the search even if it holds no broker, and StrBroker then stays empty.
            for (int r = 6; r <= 15 && !bFound; ++r)
                for (int c = 0; c < m_GridCtrl.GetColumnCount() && !bFound; ++c) {
                    CRect rc;
                    if (!m_GridCtrl.GetCellRect(r, c, &rc) || !rc.PtInRect(pt))
                        continue;
                    bFound = true;
                    const LPARAM lData = m_GridCtrl.GetItemData(r, c);
                    CBrokerInfo Info;
                    // The cell's data is the broker number, so the name is found whether the queue
                    // shows numbers or names. GetBrokerName also supplies the text given to the
                    // follow store, which keeps both in the same form.
                    if (lData > 0 && m_pAbsCenterManager && m_pAbsCenterManager->GetBrokerByNo(int(lData), Info))
                        StrBroker = CUtilTool::GetBrokerName(Info);
                }
        }
        ShowContextMenu(StrBroker);
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && m_bBrokerView) {
        // The current merchandise has priority. The first buy cell is consulted only when the
        // panel has none.
        if (m_pMerchXml) {
            ExitBrokerView(m_pMerchXml->GetMarketId(), m_pMerchXml->GetCode(), true);
            return TRUE;
        }
        if (m_GridBrokerBuy.GetItemData(0, 0) != -1 && m_GridBrokerBuy.GetCell(0, 0)) {
            ExitBrokerView(int(m_GridBrokerBuy.GetItemData(0, 0)), m_GridBrokerBuy.GetItemText(0, 0), true);
            return TRUE;
        }
        return FALSE;
    }
    return CIoViewBase::PreTranslateMessage(pMsg);
}

// ---- context menu -----------------------------------------------------------------------------------------

void CIoViewSingleReportEx::ShowContextMenu(const CString& StrBroker)
{
    // The broker is handed over before the menu opens, since the commands read it from the frame.
    // An empty text is passed on too and replaces the broker of an earlier click.
    if (!SetFrameBroker(StrBroker))
        return;
    CNewMenu Menu;
    if (!Menu.CreatePopupMenu())
        return;
    auto Item = [](CNewMenu& To, LPCTSTR pszKey, LPCTSTR pszText, UINT nID) {
        To.AppendODMenu(SrbTr(pszKey, pszText), MF_OWNERDRAW, nID);
    };
    AppendCommonHeadMenu(&Menu, false, 0);
    Item(Menu, L"IoViewBase_2005_0", L"加入到自选\tAlt+Z", 35146);
    Item(Menu, L"IoViewBase_1885_0", L"加入自选板块\tCtrl+Z", 35149);
    Item(Menu, L"IoViewBase_1886_0", L"从板块删除\tAlt+D", 35148);
    Menu.AppendMenu(MF_SEPARATOR);
    Item(Menu, L"IoViewBase_2001_0", L"打开", 34016);
    Item(Menu, L"IoViewBase_2002_0", L"设置条件预警", 46075);
    // Its own key: the page's "切换品种" pop-up has another.
    Item(Menu, L"IoViewSingleReport_2470_1", L"显示经纪名称(&K)", kCmdBrokerNames);
    // The item is worded as showing names, while the member says that numbers are shown, hence the
    // reversed check mark.
    Menu.CheckMenuItem(kCmdBrokerNames, MF_BYCOMMAND | (m_bShowBrokerNo ? MF_UNCHECKED : MF_CHECKED));
    // The two pop-ups exclude each other: the broker view offers the market to list, the page
    // offers to follow the broker under the pointer.
    if (m_bBrokerView) {
        if (CNewMenu* pMarkets = Menu.AppendODPopupMenu(SrbTr(L"IoViewSingleReport_2470_0", L"切换品种"))) {
            Item(*pMarkets, L"IoViewSingleReport_2470_2", L"股票", kCmdBrokerMarketBase + 2002);
            Item(*pMarkets, L"IoViewSingleReport_2470_3", L"认股证", kCmdBrokerMarketBase + 2003);
            Item(*pMarkets, L"IoViewSingleReport_2470_4", L"牛熊证", kCmdBrokerMarketBase + 2004);
            // The command id is the base plus the market id, so market 2002 checks item 45003.
            // OnBrokerMarketCommand reverses the same sum.
            pMarkets->CheckMenuItem(UINT(kCmdBrokerMarketBase + m_iBrokerMarket), MF_BYCOMMAND | MF_CHECKED);
        }
    } else if (CNewMenu* pFollow = Menu.AppendODPopupMenu(SrbTr(L"IoViewSingleReport_2472_3", L"关注经纪"))) {
        // The caption has three forms: "[_]" when no broker was hit, unfollow with the name for a
        // broker in m_mapFavBrokers, follow with the name for another. All use one command id, and
        // OnBrokerCommand decides again between adding and removing.
        CString StrFollow;
        if (StrBroker.IsEmpty())
            StrFollow.Format(L"%s[_]", SrbTr(L"IoViewSingleReport_2472_0", L"关注").GetString());
        else if (m_mapFavBrokers.count(StrBroker))
            StrFollow.Format(L"%s[%s]", SrbTr(L"IoViewSingleReport_2472_1", L"取消关注").GetString(), StrBroker.GetString());
        else
            StrFollow.Format(L"%s[%s]", SrbTr(L"IoViewSingleReport_2472_0", L"关注").GetString(), StrBroker.GetString());
        pFollow->AppendODMenu(StrFollow, MF_OWNERDRAW, kCmdFollowBroker);
        Item(*pFollow, L"IoViewSingleReport_2473_3", L"颜色", kCmdBrokerColors);
    }
    if (CNewMenu* pMark = Menu.AppendODPopupMenu(SrbTr(L"IoViewBase_1891_0", L"标记当前商品"))) {
        Item(*pMark, L"IoViewBase_1893_0", L"取消标记", 46012);
        pMark->AppendMenu(MF_SEPARATOR);
        Item(*pMark, L"IoViewBase_1895_0", L"标记文字\tCtrl+Q", 46013);
        Item(*pMark, L"IoViewBase_1896_0", L"标记①", 46014);
        Item(*pMark, L"IoViewBase_1897_0", L"标记②", 46015);
        Item(*pMark, L"IoViewBase_1898_0", L"标记③", 46016);
        Item(*pMark, L"IoViewBase_1899_0", L"标记④", 46017);
        Item(*pMark, L"IoViewBase_1900_0", L"标记⑤", 46018);
        Item(*pMark, L"IoViewBase_11901_0", L"标记⑥", 46019);
        pMark->AppendMenu(MF_SEPARATOR);
        Item(*pMark, L"IoViewBase_1903_0", L"标记管理", 46020);
    }
    Menu.AppendMenu(MF_SEPARATOR);
    AppendCommonTailMenu(&Menu, 0);
    CPoint pt;
    ::GetCursorPos(&pt);
    // The main frame is preferred as the owner because it receives the chosen command.
    // SetFrameBroker can be overridden to succeed without such a frame, and then the application's
    // main window is used.
    CWnd* pOwner = SrbPanelMainFrame();
    TrackContextMenu(Menu, pt, pOwner ? pOwner : AfxGetMainWnd());
    Menu.DestroyMenu();
}

void CIoViewSingleReportEx::ToggleDisplayMode()
{
    // The flag is switched before the columns are sized and the queues written, so those steps see
    // the new mode. The queues are filled without redrawing, and one full redraw after the layout
    // shows the result.
    m_bShowBrokerNo = !m_bShowBrokerNo;
    AutoSizeColumns();
    UpdateBrokerQueue(true, false);
    UpdateBrokerQueue(false, false);
    RecalcLayout(false);
    RedrawWhole();
}

// ---- commands ------------------------------------------------------------------------------------------------

void CIoViewSingleReportEx::OnBrokerMarketCommand(UINT nID)
{
    // Ids outside 45003 to 45005 are ignored. So is the market already shown, which would
    // otherwise clear both grids and send the same request again.
    if (nID < UINT(kCmdBrokerMarketBase + 2002) || nID > UINT(kCmdBrokerMarketBase + 2004) ||
        nID == UINT(kCmdBrokerMarketBase + m_iBrokerMarket))
        return;
    m_iBrokerMarket = int(nID) - kCmdBrokerMarketBase;
    ReloadBrokerView();
}

void CIoViewSingleReportEx::OnBrokerCommand(UINT nID)
{
    // The colour dialog needs neither a merchandise nor a broker, so it is handled ahead of the
    // test that the other commands must pass.
    if (nID == kCmdBrokerColors) {
        CDlgFavBroker::ShowFavBrokerDialog();
        return;
    }
    CString StrBroker;
    if (!m_pMerchXml || !GetFrameBroker(StrBroker))
        return;
    if (nID == kCmdFollowBroker) {
        CBrokerInfo Info;
        if (!m_pAbsCenterManager || !m_pAbsCenterManager->GetBrokerByName(StrBroker, Info))
            return;
        // A follow entry pairs the broker with the current merchandise. The colour is set only
        // when adding.
        T_FavBroker Item;
        Item.m_pMerch = m_pMerchXml;
        Item.m_StrBroker = CUtilTool::GetBrokerName(Info);
        // m_mapFavBrokers is only read here, to choose between removing and adding; the change
        // itself goes to the store.
        if (m_mapFavBrokers.count(StrBroker)) {
            CFavBrokerStore::Instance()->RemoveBroker(Item);
        } else {
            Item.m_clrBroker = kFavBrokerColor;
            CFavBrokerStore::Instance()->AddBroker(Item);
        }
        return;
    }
    // The id carries the block's position: 41010 means the first block and 41012 the third. The
    // list is fetched anew when the command runs, so a position past its present end is dropped.
    const int n = int(nID) - int(kCmdAddToUserBlockFirst);
    CBlockArray aBlocks;
    CUserBlockManager::Instance()->GetBlocks(aBlocks);
    if (n < 0 || n >= int(aBlocks.GetSize()))
        return;
    CUserBlockManager::Instance()->AddMerchToUserBlock(m_pMerchXml, aBlocks[n].m_StrName, 1, true, true, nullptr);
}

// ---- the main grid's notifications ------------------------------------------------------------------------

void CIoViewSingleReportEx::OnGridDblClick(NMHDR* pNotifyStruct, LRESULT* pResult)
{
    *pResult = 0;
    const auto* pNotify = reinterpret_cast<const NM_GRIDVIEW*>(pNotifyStruct);
    const int r = pNotify->iRow, c = pNotify->iColumn;
    // These ten rows and eight columns hold both queues, 40 positions a side. The cell's data is
    // the broker number. An empty position does nothing, and the return keeps the click from the
    // test for related codes.
    if (r >= 6 && r <= 15 && c >= 5 && c <= 12) {
        const LPARAM lData = m_GridCtrl.GetItemData(r, c);
        if (lData > 0)
            EnterBrokerView(int(lData));
        return;
    }
    // The related codes take three rows, 20 to 22 on the stock page and 19 to 21 on the warrant
    // page. The cell in column 1 holds a whole row of them, so a click in any column from 1 on is
    // resolved through that cell.
    const int iFirst = GetLinkFirstRow();
    if (r >= iFirst && r < iFirst + 3 && c >= 1) {
        auto* pCell = dynamic_cast<CGridCellComplex*>(m_GridCtrl.GetCell(r, 1));
        if (!pCell)
            return;
        // The click point is converted for the cell in column 1, and the cell then returns the
        // data of the code that was hit. That data is a CMerch pointer, with zero meaning that no
        // code was hit.
        const CPoint pt = m_GridCtrl.GetPointClickedExt(r, 1, CPoint(pNotify->ptAction));
        if (const LPARAM lMerch = pCell->OnDoClickItem(pt))
            NotifyFrameMerchChanged(reinterpret_cast<CMerch*>(lMerch));
    }
}

void CIoViewSingleReportEx::OnBrokerGridDblClick(NMHDR* pNotifyStruct, LRESULT* pResult)
{
    *pResult = 0;
    const auto* pNotify = reinterpret_cast<const NM_GRIDVIEW*>(pNotifyStruct);
    CGridCtrlSys& Grid = pNotifyStruct->idFrom == kGridBrokerBuyId ? m_GridBrokerBuy : m_GridBrokerSell;
    if (!Grid.GetCell(pNotify->iRow, pNotify->iColumn))
        return;
    const LPARAM lData = Grid.GetItemData(pNotify->iRow, pNotify->iColumn);
    const CString StrText = Grid.GetItemText(pNotify->iRow, pNotify->iColumn);
    // A listed merchandise (spread markers carry -1; cells past the list hold nothing).
    if (lData == -1 || StrText.IsEmpty())
        return;
    // "00005-3" becomes "00005", and a bare code has no dash and stays whole.
    CString StrCode = StrText;
    const int iDash = StrCode.Find(L'-');
    if (iDash > 0)
        StrCode = StrCode.Left(iDash);  // "code-count"
    ExitBrokerView(int(lData), StrCode, true);
}

void CIoViewSingleReportEx::OnGridSelChanging(NMHDR* pNotifyStruct, LRESULT* pResult)
{
    *pResult = 0;
    const auto* pNotify = reinterpret_cast<const NM_GRIDVIEW*>(pNotifyStruct);
    const int r = pNotify->iRow, c = pNotify->iColumn;
    // Column 0 serves as a row of buttons, and the action follows the selection notification, so a
    // single click is enough.
    if (c != 0)
        return;
    if (r == 0 || r == 1) {
        m_bShowCasVcm = !m_bShowCasVcm;
        UpdateCasVcmPanel();
        return;
    }
    // The paging cells move with the page: rows 21 and 22 on the stock page, 20 and 21 on the
    // warrant page.
    const int iFirst = GetLinkFirstRow();
    if (r == iFirst + 1)
        PageLinkMerchs(true);
    else if (r == iFirst + 2)
        PageLinkMerchs(false);
}

// ---- related codes ------------------------------------------------------------------------------------------

void CIoViewSingleReportEx::PageLinkMerchs(bool bUp)
{
    // First and last are inclusive indexes into m_aLinkMerchs, c is the number of codes and p the
    // page size.
    const int c = int(m_aLinkMerchs.GetSize()), p = m_iLinkPageSize;
    if (m_iLinkFirst < 0)
        m_iLinkFirst = 0;
    if (bUp) {
        // Paging up stops at index 0. With 100 codes and a page of 42, going up from first 58
        // gives 16 to 57, and once more gives 0 to 41.
        m_iLinkFirst = std::max(m_iLinkFirst - p, 0);
        m_iLinkLast = std::min(m_iLinkFirst + p - 1, c - 1);
    } else {
        // The new last index is computed from the old first one, so it must come before
        // m_iLinkFirst moves. With 100 codes and a page of 42, 0 to 41 becomes 42 to 83.
        m_iLinkLast = m_iLinkFirst + 2 * p - 1;
        m_iLinkFirst = m_iLinkFirst + p;
        // The last page is kept full by moving its start back: after 42 to 83 comes 58 to 99,
        // which repeats some codes. Paging down again gives the same page. An empty list ends with
        // first 0 and last -1.
        if (m_iLinkLast > c - 1) {
            m_iLinkLast = c - 1;
            m_iLinkFirst = std::max(c - p, 0);
        }
    }
    UpdateLinkMerchCells(true);
}

void CIoViewSingleReportEx::UpdateLinkPageButtons()
{
    const int iFirst = GetLinkFirstRow();
    // For an empty list whose last index is -1 this compares -1 with -1, so the next button is
    // shown as inactive.
    const bool bMore = m_iLinkLast < int(m_aLinkMerchs.GetSize()) - 1;
    if (auto* pPrev = dynamic_cast<CGridCellSys*>(m_GridCtrl.GetCell(iFirst + 1, 0)))
        pPrev->SetDefaultTextColor(ESCPanelLink);
    if (auto* pNext = dynamic_cast<CGridCellSys*>(m_GridCtrl.GetCell(iFirst + 2, 0))) {
        // GetSysColor returns an RGB value and not a face colour number such as ESCPanelLink,
        // which is why the inactive state goes through a different setter.
        if (bMore)
            pNext->SetDefaultTextColor(ESCPanelLink);
        else
            pNext->SetTextClr(::GetSysColor(COLOR_GRADIENTINACTIVECAPTION));
    }
    if (::IsWindow(m_GridCtrl.GetSafeHwnd())) {
        m_GridCtrl.RedrawCell(iFirst + 1, 0);
        m_GridCtrl.RedrawCell(iFirst + 2, 0);
    }
}
