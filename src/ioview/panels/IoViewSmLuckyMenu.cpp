// The compact Hong Kong panel's context menu: the standard merchandise commands, broker names
// or numbers, following the broker under the cursor, and the marks.
#include "ioview/panels/IoViewSmLucky.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/UserBlockManager.h"
#include "ctrlpack/NewMenu.h"
#include "ioview/hk/DlgFavBroker.h"
#include "quotemodel/HkData.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/UtilTool.h"
#include "stores/FavBrokerStore.h"

namespace {

CString SlmTr(LPCTSTR pszKey, LPCTSTR pszText)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszText);
}

CMainFrame* SlmMainFrame()
{
    // The result is null while the application has no main window or when that window is of
    // another class, so both callers test it before use.
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

} // namespace

// Takes the right press before it reaches the window it was aimed at. The view gets the focus, the
// broker cell under the cursor is looked up, and the menu opens at once. Returning TRUE ends the
// handling there, so the grid never receives the press. Other messages, and a null pointer, go on
// to the base class.
BOOL CIoViewSmLucky::PreTranslateMessage(MSG* pMsg)
{
    if (!pMsg || pMsg->message != WM_RBUTTONDOWN)
        return CIoViewBase::PreTranslateMessage(pMsg);
    SetFocus();
    SetActiveFlag(TRUE);
    // Without a grid there is nothing to look up; FALSE lets the message go on to its normal
    // dispatch.
    if (!m_GridCtrl.GetSafeHwnd())
        return FALSE;
    CString StrBroker;
    CPoint pt;
    ::GetCursorPos(&pt);
    m_GridCtrl.ScreenToClient(&pt);
    // The row count is checked along with kRows, because the grid may hold fewer rows than the
    // panel's full layout.
    for (int r = kFirstBrokerRow; r < kRows && r < m_GridCtrl.GetRowCount(); ++r) {
        bool bFound = false;
        for (int c = 0; c < m_GridCtrl.GetColumnCount(); ++c) {
            CRect rc;
            if (!m_GridCtrl.GetCell(r, c) || !m_GridCtrl.GetCellRect(r, c, &rc) || !rc.PtInRect(pt))
                continue;
            bFound = true;
            // The cell's item data is the broker number. With zero or less, or a number the centre
            // does not know, StrBroker stays empty and the menu still opens, only without a broker
            // in its follow entry.
            const LPARAM lNo = m_GridCtrl.GetItemData(r, c);
            CBrokerInfo Info;
            if (lNo > 0 && m_pAbsCenterManager && m_pAbsCenterManager->GetBrokerByNo(int(lNo), Info))
                StrBroker = CUtilTool::GetBrokerName(Info);
            break;
        }
        if (bFound)
            break;
    }
    ShowContextMenu(StrBroker);
    return TRUE;
}

void CIoViewSmLucky::TrackContextMenu(CNewMenu& Menu, CPoint ptScreen, CWnd* pOwner)
{
    Menu.TrackPopupMenu(TPM_VERTICAL, ptScreen.x, ptScreen.y, pOwner);
}

// Builds the menu afresh at each call, so its check marks and captions match the current state.
// The commands arrive later and carry only a number, which is why the broker is left with the main
// frame here for OnBrokerMenuCommand to read back.
void CIoViewSmLucky::ShowContextMenu(const CString& StrBroker)
{
    CMainFrame* pMain = SlmMainFrame();
    if (!pMain)
        return;
    // An empty text is stored too, so a press outside the broker cells does not leave the previous
    // broker in place.
    pMain->SetCurBrokerCode(StrBroker);

    CNewMenu Menu;
    if (!Menu.CreatePopupMenu())
        return;
    AppendCommonHeadMenu(&Menu, false, 0);
    auto Item = [](CNewMenu& m, LPCTSTR pszKey, LPCTSTR pszText, UINT nID, UINT nFlags = 0) {
        m.AppendODMenu(SlmTr(pszKey, pszText), MF_OWNERDRAW | nFlags, nID);
    };
    Item(Menu, L"IoViewBase_2005_0", L"加入到自选\tAlt+Z", 35146);
    Item(Menu, L"IoViewBase_1885_0", L"加入自选板块\tCtrl+Z", 35149);
    Item(Menu, L"IoViewBase_1886_0", L"从板块删除\tAlt+D", 35148);
    Menu.AppendMenu(MF_SEPARATOR);
    Item(Menu, L"IoViewBase_2001_0", L"打开", 34016);
    Item(Menu, L"IoViewBase_2002_0", L"设置条件预警", 46075);
    // Its own key: the one in the old tables is shared with other texts.
    Item(Menu, L"IoViewSingleReport_2470_1", L"显示经纪名称(&K)", kCmdBrokerNames, m_bShowName ? MF_CHECKED : 0);

    if (CNewMenu* pFollow = Menu.AppendODPopupMenu(SlmTr(L"IoViewSingleReport_2472_3", L"关注经纪"))) {
        CString StrFollow;
        // One command serves both directions, and the caption tells which applies: a broker found
        // in m_mapFavBrokers gets 取消关注[name], another one 关注[name], and no broker 关注[_].
        // OnBrokerMenuCommand tests the same map, so caption and effect must keep using the same
        // key.
        if (StrBroker.IsEmpty())
            StrFollow.Format(L"%s[_]", SlmTr(L"IoViewSingleReport_2472_0", L"关注").GetString());
        else if (m_mapFavBrokers.count(StrBroker))
            StrFollow.Format(L"%s[%s]", SlmTr(L"IoViewSingleReport_2472_1", L"取消关注").GetString(), StrBroker.GetString());
        else
            StrFollow.Format(L"%s[%s]", SlmTr(L"IoViewSingleReport_2472_0", L"关注").GetString(), StrBroker.GetString());
        pFollow->AppendODMenu(StrFollow, MF_OWNERDRAW, kCmdFollow);
        pFollow->AppendODMenu(SlmTr(L"IoViewSingleReport_2473_3", L"颜色"), MF_OWNERDRAW, kCmdFavDialog);
    }

    if (CNewMenu* pMark = Menu.AppendODPopupMenu(SlmTr(L"IoViewBase_1891_0", L"标记当前商品"))) {
        pMark->AppendMenu(MF_STRING, 46012, SlmTr(L"IoViewBase_1893_0", L"取消标记"));
        pMark->AppendMenu(MF_SEPARATOR);
        pMark->AppendMenu(MF_STRING, 46013, SlmTr(L"IoViewBase_1895_0", L"标记文字\tCtrl+Q"));
        const struct {
            const wchar_t* key;
            const wchar_t* text;
        } kMarks[] = {{L"IoViewBase_1896_0", L"标记①"}, {L"IoViewBase_1897_0", L"标记②"},
                      {L"IoViewBase_1898_0", L"标记③"}, {L"IoViewBase_1899_0", L"标记④"},
                      {L"IoViewBase_1900_0", L"标记⑤"}, {L"IoViewBase_11901_0", L"标记⑥"}};
        // The commands run on from 46014 to 46019 in the order of kMarks. 46020 is already taken
        // by the entry below, so a seventh mark would collide with it.
        for (UINT i = 0; i < 6; ++i)
            pMark->AppendMenu(MF_STRING, 46014 + i, SlmTr(kMarks[i].key, kMarks[i].text));
        pMark->AppendMenu(MF_SEPARATOR);
        pMark->AppendMenu(MF_STRING, 46020, SlmTr(L"IoViewBase_1903_0", L"标记管理"));
    }
    Menu.AppendMenu(MF_SEPARATOR);
    AppendCommonTailMenu(&Menu, 0);

    CPoint pt;
    ::GetCursorPos(&pt);
    // The main frame is the owner, so the chosen command goes there and not to this view.
    TrackContextMenu(Menu, pt, pMain);
    Menu.DestroyMenu();
}

// Carries out the commands that need this view's merchandise or broker. Nothing happens without a
// merchandise, not even for the dialog.
void CIoViewSmLucky::OnBrokerMenuCommand(UINT nID)
{
    CMainFrame* pMain = SlmMainFrame();
    if (!m_pMerchXml || !pMain)
        return;
    if (nID == kCmdFollow) {
        const CString StrText = pMain->GetCurBrokerCode();
        CBrokerInfo Info;
        // The stored text is turned back into a broker record; a text that matches none ends the
        // command without a change.
        if (!m_pAbsCenterManager || !m_pAbsCenterManager->GetBrokerByName(StrText, Info))
            return;
        T_FavBroker Item;
        Item.m_pMerch = m_pMerchXml;
        Item.m_StrBroker = CUtilTool::GetBrokerName(Info);
        // The store tells every panel, this one included, which then repaints its queues.
        if (m_mapFavBrokers.count(StrText)) {
            CFavBrokerStore::Instance()->RemoveBroker(Item);
        } else {
            Item.m_clrBroker = kFollowColor;
            CFavBrokerStore::Instance()->AddBroker(Item);
        }
    } else if (nID == kCmdFavDialog) {
        CDlgFavBroker::ShowFavBrokerDialog();
    } else if (nID >= kCmdAddToBlockFirst) {
        CBlockArray aBlocks;
        CUserBlockManager::Instance()->GetBlocks(aBlocks);
        // The position in the block list is the distance from the first command:
        // kCmdAddToBlockFirst + 2 means aBlocks[2]. The list is read anew here, so the bounds test
        // is needed in case it is shorter than the number implies.
        const INT_PTR iIndex = INT_PTR(nID) - kCmdAddToBlockFirst;
        if (iIndex >= 0 && iIndex < aBlocks.GetSize())
            CUserBlockManager::Instance()->AddMerchToUserBlock(m_pMerchXml, aBlocks[iIndex].m_StrName, 1, true, true,
                                                               nullptr);
    }
}
