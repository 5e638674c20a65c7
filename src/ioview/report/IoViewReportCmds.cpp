// What the user does to the list: the grid's context menu, tab editing, user-block editing,
// grid lines, automatic paging, the "更多" list, the user-block buttons, the report tab bar's
// commands and the private messages of the title bar and the main frame.
#include "ioview/report/IoViewReport.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/UserBlockManager.h"
#include "common/DlgInputShowName.h"
#include "common/MemDC.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/GuiTabWnd.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/blocks/BlockSelect.h"
#include "dialog/blocks/DlgImportUserBlockBySoft.h"
#include "dialog/blocks/DlgUserBlockAddMerch.h"
#include "ioview/export/IoViewSyncExcel.h"
#include "ioview/report/ReportBar.h"
#include "line5/Line5Program.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "stores/TabNcButton.h"

#include <algorithm>
#include <cwchar>

namespace {

CString Tr(LPCWSTR pszKey, LPCWSTR pszText)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszText);
}

// Extra flags are joined to the owner-draw flag, so a caller can add a state such as MF_CHECKED
// and the item is still drawn by the menu itself.
void AppendItem(CNewMenu& Menu, const CString& StrText, UINT nId, UINT nFlags = 0)
{
    Menu.AppendODMenu(StrText, MF_OWNERDRAW | nFlags, nId);
}

void AppendSeparator(CNewMenu& Menu)
{
    Menu.AppendODMenu(L"", MF_OWNERDRAW | MF_SEPARATOR, 0);
}

// The ids from kCmdUbAdd to kCmdUbExport (32056 to 32060) must stay in one unbroken run, because
// OnCommand tests for them as a range. An id outside the run would not reach
// OnUserBlockButtonCommand from there.
enum : UINT {
    kCmdForwardHost = 32779,
    kCmdEditTab = 32910,
    kCmdAddTab = 32911,
    kCmdBlockManager = 32912,
    kCmdDeleteTab = 32913,
    kCmdGridLine = 33536,
    kCmdDeleteFromBlock = 33537,
    kCmdMoveUp = 33538,
    kCmdMoveDown = 33539,
    kCmdAutoPagePeriod = 35164,
    kCmdUbAdd = 32056,
    kCmdUbDelete = 32057,
    kCmdUbClear = 32058,
    kCmdUbImport = 32059,
    kCmdUbExport = 32060,
};

} // namespace

// ---- context menu ---------------------------------------------------------------------------------

void CIoViewReport::BuildContextMenu(CNewMenu& Menu, int iRow)
{
    AppendCommonHeadMenu(&Menu, true, 0);
    if (const T_TabInfo* pTab = GetTabInfo(m_iCurTab)) {
        CUserBlockManager* pUser = CUserBlockManager::Instance();
        // A tab on a user block gets commands that edit that block. Any other tab gets the
        // commands that add the selected merchandise to the user's blocks or take it out.
        if (pTab->m_Block.m_eType == T_BlockDesc::EBTUserBlock) {
            AppendItem(Menu, LgConvertTS(L"删除板块商品 Ctrl+DEL"), kCmdDeleteFromBlock);
            // With no merchandise under iRow both submenus are left out, while the delete and
            // settings items stay.
            if (CMerch* pMerch = GetRowMerch(iRow)) {
                CBlockArray aBlocks;
                pUser->GetBlocks(aBlocks);
                CArray<int, int> aAddable;
                bool bOthers = false;
                // aAddable holds positions in aBlocks rather than names, since the command id is
                // built from the position. With three blocks and the merchandise already in block
                // 1 it holds 0 and 2, and the ids are kCmdAddToUserBlockFirst + 0 and + 2. The gap
                // is wanted: OnAddToUserBlockCommand turns the id straight back into a block
                // position.
                for (int i = 0; i < int(aBlocks.GetSize()); ++i) {
                    if (!pUser->HaveMerchInBlock(aBlocks[i].m_StrName, pMerch))
                        aAddable.Add(i);
                    // Becomes true once a block with another name than the current tab's is found,
                    // so a user with a single block gets no switch menu.
                    bOthers |= aBlocks[i].m_StrName != pTab->m_Block.m_StrBlockName;
                }
                if (!aAddable.IsEmpty()) {
                    CNewMenu* pAdd = Menu.AppendODPopupMenu(LgConvertTS(L"加入到我的板块"));
                    for (INT_PTR i = 0; pAdd && i < aAddable.GetSize(); ++i)
                        AppendItem(*pAdd, aBlocks[aAddable[i]].m_StrName, kCmdAddToUserBlockFirst + UINT(aAddable[i]));
                }
                if (bOthers) {
                    CNewMenu* pSwitch = Menu.AppendODPopupMenu(LgConvertTS(L"切换我的板块"));
                    // These ids count down from kCmdSwitchUserBlockBase: block 0 has the base
                    // itself, block 2 the base minus 2. OnSwitchUserBlockCommand undoes this by
                    // subtracting the id from the base, so both places must change together.
                    for (int i = 0; pSwitch && i < int(aBlocks.GetSize()); ++i)
                        AppendItem(*pSwitch, aBlocks[i].m_StrName, kCmdSwitchUserBlockBase - UINT(i),
                                   aBlocks[i].m_StrName == pTab->m_Block.m_StrBlockName ? MF_CHECKED : 0);
                }
            }
            AppendItem(Menu, LgConvertTS(L"自定义板块设置"), kCmdBlockManager);
        } else {
            // This branch goes by the selected merchandise, not by iRow. With nothing selected
            // aHolding stays empty and the menu offers to add.
            CArray<T_Block*, T_Block*> aHolding;
            if (CMerch* pMerch = GetSelectedMerch())
                pUser->GetBlockByMerch(pMerch, aHolding);
            if (!aHolding.IsEmpty())
                AppendItem(Menu, Tr(L"IoViewBase_2006_0", L"删除自选股"), kCmdDeleteFromBlock);
            else
                AppendItem(Menu, Tr(L"IoViewBase_2005_0", L"加入到自选 ALT+Z"), 35146);
            AppendItem(Menu, Tr(L"IoViewBase_1885_0", L"加入自选板块 CTRL+Z"), 35149);
            AppendItem(Menu, Tr(L"IoViewBase_1886_0", L"从板块删除 ALT +D"), 35148);
        }
    }
    AppendSeparator(Menu);
    AppendItem(Menu, Tr(L"IoViewBase_2001_0", L"打开"), 34016);
    AppendItem(Menu, Tr(L"IoViewBase_2002_0", L"设置条件预警"), 46075);
    AppendItem(Menu, Tr(L"IoViewReport_1538_0", L"导出数据"), 33478);
    AppendItem(Menu, Tr(L"IoViewReport_1539_0", L"同步到Excel"), 33479);
    if (CNewMenu* pMark = Menu.AppendODPopupMenu(Tr(L"IoViewBase_1891_0", L"标记当前商品"))) {
        AppendItem(*pMark, Tr(L"IoViewBase_1893_0", L"取消标记"), 46012);
        AppendSeparator(*pMark);
        AppendItem(*pMark, Tr(L"IoViewBase_1895_0", L"标记文字\tCtrl+Q"), 46013);
        const wchar_t* kMarks[] = {L"标记①", L"标记②", L"标记③", L"标记④", L"标记⑤", L"标记⑥"};
        // The text keys run from 1896 to 1901 and the commands from 46014 to 46019. The next
        // command, 46020, is already the mark manager, so a seventh mark would need numbers of its
        // own.
        for (int i = 0; i < 6; ++i) {
            CString StrKey;
            StrKey.Format(L"IoViewBase_%d_0", 1896 + i);
            AppendItem(*pMark, Tr(StrKey, kMarks[i]), 46014 + UINT(i));
        }
        AppendSeparator(*pMark);
        AppendItem(*pMark, Tr(L"IoViewBase_1903_0", L"标记管理"), 46020);
    }
    AppendSeparator(Menu);
    // The text names what the click will do, so it is the opposite of the present state.
    // ToggleGridLine flips the same field.
    if (m_bShowGridLineXml)
        AppendItem(Menu, Tr(L"IoViewReport_1909_0", L"隐藏网格线"), kCmdGridLine);
    else
        AppendItem(Menu, Tr(L"IoViewReport_1913_0", L"显示网格线"), kCmdGridLine);
    AppendSeparator(Menu);
    AppendCommonTailMenu(&Menu, 0);
}

// Export needs a current tab. The spreadsheet item stays enabled regardless, and SyncCurTabToExcel
// simply returns when it has nothing to send. Other ids are left to the base class.
void CIoViewReport::OnUpdateIoViewMenu(CCmdUI* pCmdUI)
{
    if (pCmdUI && pCmdUI->m_nID == 33478) {
        pCmdUI->Enable(GetTabInfo(m_iCurTab) != nullptr);
        return;
    }
    if (pCmdUI && pCmdUI->m_nID == 33479) {
        pCmdUI->Enable(TRUE);
        return;
    }
    CIoViewBase::OnUpdateIoViewMenu(pCmdUI);
}

void CIoViewReport::OnGridRButtonDown(int iRow)
{
    // The click was in the main grid, so a choice made earlier in the watch list must no longer
    // decide which rows GetMerchXmls returns.
    m_bSelInGrid2 = false;
    CPoint pt;
    GetCursorPos(&pt);
    CNewMenu Menu;
    Menu.CreatePopupMenu();
    // The menu is built anew for each click, because its items depend on the current tab, the row
    // and the user's blocks at that moment.
    BuildContextMenu(Menu, iRow);
    CWnd* pOwner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
    TrackListMenu(Menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_VERTICAL, pt, pOwner);
    Menu.DestroyMenu();
}

// ---- tab editing ----------------------------------------------------------------------------------

bool CIoViewReport::SelectBlock(T_BlockDesc& Desc)
{
    // Desc serves as the starting choice and as the result. It is written only after IDOK, so a
    // cancelled dialog leaves the caller's descriptor as it was.
    CBlockSelect Sheet(Desc, L"", this);
    if (Sheet.DoModal() != IDOK)
        return false;
    Desc = Sheet.m_BlockDesc;
    return true;
}

void CIoViewReport::AddTab()
{
    T_BlockDesc Desc;
    if (SelectBlock(Desc))
        OpenBlock(Desc, 0);
}

void CIoViewReport::EditCurTab()
{
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    if (!pTab)
        return;
    // The dialog works on a copy. The tab itself is not touched until the choice is confirmed,
    // found not to be open already and accepted by CheckBlockDesc.
    T_BlockDesc Desc = pTab->m_Block;
    if (!SelectBlock(Desc))
        return;
    // A block that already has a tab is brought to the front instead of being opened twice. The
    // comparison is by block name alone and includes the current tab, so confirming the dialog
    // unchanged just shows the same tab again.
    for (int i = 0; i < GetTabCount(); ++i)
        if (m_aTabInfos[i].m_Block.m_StrBlockName == Desc.m_StrBlockName) {
            m_iCurTab = i;
            RebuildTabStrip();
            ShowCurTab();
            return;
        }
    if (!CheckBlockDesc(Desc))
        return;
    T_TabInfo& Tab = m_aTabInfos[m_iCurTab];
    // The end index is inclusive, here as in the paging code, so 0 and 1 span two rows. The old
    // range belonged to the replaced block and could lie beyond the end of the new one.
    Tab.m_iDataIndexBegin = 0;
    Tab.m_iDataIndexEnd = 1;
    Tab.m_Block = Desc;
    // The shown names described the former block. Left in place, they would go on labelling the
    // tab with it.
    Tab.m_StrShowName.Empty();
    Tab.m_StrShowTradName.Empty();
    ResetTabRange(m_iCurTab);
    RebuildTabStrip();
    ShowCurTab();
}

// The current index is not moved here. With tabs A, B, C and B current, index 1 stands for C after
// the removal, and that is what the rebuild and ShowCurTab then work with.
void CIoViewReport::DeleteCurTab()
{
    if (!GetTabInfo(m_iCurTab))
        return;
    m_aTabInfos.RemoveAt(m_iCurTab);
    RebuildTabStrip();
    ShowCurTab();
}

void CIoViewReport::OnTabEditCommand(UINT nId)
{
    switch (nId) {
    case kCmdEditTab: EditCurTab(); break;
    case kCmdAddTab: AddTab(); break;
    case kCmdBlockManager:
        if (CMainFrame* pMain = CMainFrame::GetGlobal())
            pMain->ShowUserBlockManager();
        break;
    case kCmdDeleteTab: DeleteCurTab(); break;
    default: break;
    }
}

// Translates the tab strip's request codes, 0 to 4, into the same actions the edit commands use.
// An unknown code is ignored, and the result is 0 in each case.
LRESULT CIoViewReport::OnTabRequestMsg(WPARAM wParam, LPARAM)
{
    switch (int(wParam)) {
    case 0: AddTab(); break;
    case 1:
        // A delete request from the strip is ignored when it shows a single tab, so this path does
        // not empty the list.
        if (m_pTabStrip && m_pTabStrip->GetCount() > 1)
            DeleteCurTab();
        break;
    case 2: EditCurTab(); break;
    case 3: OnTabEditCommand(kCmdBlockManager); break;
    case 4:
        if (CMainFrame* pMain = CMainFrame::GetGlobal())
            pMain->ToggleViewZoom(nullptr);
        break;
    default: break;
    }
    return 0;
}

void CIoViewReport::OnMoreTabCommand(UINT nId)
{
    // An id below the first one wraps in the unsigned subtraction and becomes negative as an int:
    // one below gives -1. The range test that follows therefore catches ids on both sides.
    const int iTab = int(nId - kCmdMoreTabFirst);
    // The list of further tabs has a meaning only when there are more tabs than the strip holds,
    // so with fewer the command is dropped. The index counts through the whole tab array, not from
    // the first tab left off the strip.
    if (GetTabCount() <= kMaxStripTabs || iTab < 0 || iTab >= GetTabCount())
        return;
    // The tab being left must be stored before m_iCurTab is overwritten.
    m_iPreTab = m_iCurTab;
    m_iCurTab = iTab;
    ResetTabRange(iTab);
    RebuildTabStrip();
    ShowCurTab();
}

void CIoViewReport::OnDeleteMoreTabCommand(UINT nId)
{
    const int iTab = int(nId - kCmdDeleteMoreTabFirst);
    if (GetTabCount() <= kMaxStripTabs || iTab < 0 || iTab >= GetTabCount())
        return;
    m_aTabInfos.RemoveAt(iTab);
    RebuildTabStrip();
}

// ---- user blocks ----------------------------------------------------------------------------------

void CIoViewReport::OnAddToUserBlockCommand(UINT nId)
{
    // Without a grid an empty range is used and the test below ends the command. Row 0 is the
    // header, so a selection starting there is refused too. Of a selection spanning several rows
    // only the topmost is added.
    const CCellRange Range = m_pGrid ? m_pGrid->GetSelectedCellRange() : CCellRange();
    if (!Range.IsValid() || Range.GetMinRow() < 1)
        return;
    CMerch* pMerch = GetRowMerch(Range.GetMinRow());
    CUserBlockManager* pUser = CUserBlockManager::Instance();
    // The id minus its first value is the block's position in the manager, the same number
    // BuildContextMenu put into the id.
    T_Block* pBlock = pUser->GetBlock(int(nId - kCmdAddToUserBlockFirst));
    if (!pMerch || !pBlock)
        return;
    // The name is copied, so the calls below do not depend on pBlock staying valid.
    const CString StrName = pBlock->m_StrName;
    if (IsLine5Program()) {
        // Line 5 keeps user blocks on the server: the frame sends the addition and keeps it
        // for the answer.
        CArray<CMerch*, CMerch*> aMerchs;
        aMerchs.Add(pMerch);
        if (CMainFrame* pMain = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()))
            pMain->RequestUserBlockMerchs(aMerchs, StrName, true);
    } else {
        pUser->AddMerchToUserBlock(pMerch, StrName, 1, true, true);
    }
    FillRowOfMerch(pMerch);
}

void CIoViewReport::OnSwitchUserBlockCommand(UINT nId)
{
    if (!GetTabInfo(m_iCurTab))
        return;
    CUserBlockManager* pUser = CUserBlockManager::Instance();
    // Two id ranges end up here. User blocks count down from their base, so the base minus 3 gives
    // index 3. An id whose index falls outside the user's blocks is read as a configured block,
    // counted upwards from kCmdSwitchBlockFirst. If neither fits, the tab stays as it is.
    const int iIndex = int(kCmdSwitchUserBlockBase) - int(nId);
    T_BlockDesc Desc;
    if (iIndex >= 0 && iIndex < pUser->GetBlockCount()) {
        Desc = T_BlockDesc::OfUserBlock(*pUser->GetBlock(iIndex));
    } else if (const CBlockLikeMarket* pBlock = CBlockConfig::Instance()->FindBlock(int(nId) - int(kCmdSwitchBlockFirst))) {
        Desc = T_BlockDesc::OfConfigBlock(*pBlock);
    } else {
        return;
    }
    ShowBlock(Desc);
    if (m_hWnd)
        Invalidate(FALSE);
}

// Collects the merchandise a command should act on, in three steps that each apply when the one
// before found nothing: the watch list's selection if it was the last one made, the selected rows
// of the main grid, then the single current merchandise.
void CIoViewReport::GetMerchXmls(CArray<CMerch*, CMerch*>& aMerchs)
{
    aMerchs.RemoveAll();
    if (m_bSelInGrid2 && IsWatchGridShown()) {
        // The last choice was made in the watch list: its selected rows, once.
        m_bSelInGrid2 = false;
        const CCellRange Range = m_pGrid2->GetSelectedCellRange();
        // The start is raised to 1 to pass over the header row, and an invalid range ends the loop
        // before its first pass.
        for (int iRow = std::max(Range.GetMinRow(), 1); Range.IsValid() && iRow <= Range.GetMaxRow(); ++iRow)
            if (CMerch* p = GetWatchRowMerch(iRow))
                aMerchs.Add(p);
        if (!aMerchs.IsEmpty())
            return;
    }
    if (!m_pGrid || !m_pGrid->GetSafeHwnd())
        return;
    // A row counts as chosen when its first or its last cell is selected. The maximum with 0 keeps
    // the column index from becoming -1 in a grid without columns.
    for (int iRow = 1; iRow < m_pGrid->GetRowCount(); ++iRow)
        if (m_pGrid->IsCellSelected(iRow, 0) || m_pGrid->IsCellSelected(iRow, std::max(0, m_pGrid->GetColumnCount() - 1)))
            if (CMerch* p = GetRowMerch(iRow))
                aMerchs.Add(p);
    if (aMerchs.IsEmpty())
        if (CMerch* p = GetSelectedMerch())
            aMerchs.Add(p);
}

void CIoViewReport::DeleteSelectedFromUserBlock(const CString& StrBlockName)
{
    CArray<CMerch*, CMerch*> aMerchs;
    GetMerchXmls(aMerchs);
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    // The block is settled in this order: the current tab's block if it is a user block, then the
    // name passed in, then the user's options block. The tab therefore wins over the argument, and
    // the grid's context menu can pass an empty name.
    CString StrName = pTab && pTab->m_Block.m_eType == T_BlockDesc::EBTUserBlock ? pTab->m_Block.m_StrBlockName : StrBlockName;
    if (StrName.IsEmpty())
        StrName = CUserBlockManager::Instance()->GetUserOptionsBlockName();
    CMainFrame* pMain = CMainFrame::GetGlobal();
    if (StrName.IsEmpty() || !pMain || aMerchs.IsEmpty())
        return;
    // The frame deletes them when the service agrees; the observer refreshes the rows.
    pMain->RequestUserBlockMerchs(aMerchs, StrName, false);
}

int CIoViewReport::AskClearUserBlock(const CString& StrText)
{
    return TipsMessageBox(StrText, Tr(L"IoViewReport_7523_1", L"请确认"), MB_YESNO | MB_ICONQUESTION);
}

void CIoViewReport::ClearUserBlock(const CString& StrBlockName)
{
    CUserBlockManager* pUser = CUserBlockManager::Instance();
    T_Block* pBlock = pUser->GetBlock(StrBlockName);
    if (!pBlock)
        return;
    CString StrText;
    StrText.Format(Tr(L"IoViewReport_2003_0", L"您是否要清空[%s]中的股票？"), StrBlockName.GetString());
    if (AskClearUserBlock(StrText) != IDYES)
        return;
    // The question box runs its own message loop, and the block may have been removed meanwhile.
    // The earlier pointer is therefore not used again; the block is looked up afresh by name.
    pBlock = pUser->GetBlock(StrBlockName);
    if (!pBlock)
        return;
    // A copy of the members is handed to the deletion, so it does not read from the block's own
    // array while taking entries out of that array.
    const CArray<CMerch*, CMerch*> aAll = [&] {
        CArray<CMerch*, CMerch*> a;
        a.Copy(pBlock->m_aMerchs);
        return a;
    }();
    pUser->DelMerchFromUserBlock(aAll, StrBlockName, TRUE, TRUE);
}

// The result says whether the command is used up. Without a tab it returns false and OnCommand
// goes on trying other handlers. With a tab whose block is not among the user's blocks it returns
// true, so the command stops here with nothing done.
bool CIoViewReport::OnUserBlockButtonCommand(UINT nId)
{
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    if (!pTab)
        return false;
    const CString StrName = pTab->m_Block.m_StrBlockName;
    if (!CUserBlockManager::Instance()->GetBlock(StrName))
        return true;
    switch (nId) {
    case kCmdUbDelete: DeleteSelectedFromUserBlock(StrName); break;
    case kCmdUbClear: ClearUserBlock(StrName); break;
    case kCmdUbAdd: {
        CDlgUserBlockAddMerch Dlg(StrName, AfxGetMainWnd());
        Dlg.DoModal();
        break;
    }
    case kCmdUbImport: {
        CDlgImportUserBlockBySoft Dlg(StrName, AfxGetMainWnd());
        Dlg.DoModal();
        break;
    }
    case kCmdUbExport:
        ExportToCsv(StrName);
        break;
    default: break;
    }
    return true;
}

void CIoViewReport::CreateUserBlockButtons()
{
    // Dropping the old buttons first makes repeated calls replace the set instead of adding a
    // second one.
    m_aUserBlockButtons.clear();
    const struct {
        LPCWSTR simplified, traditional;
        UINT id;
    } kButtons[] = {{L"添加", L"添加", kCmdUbAdd}, {L"删除", L"刪除", kCmdUbDelete}, {L"清空", L"清空", kCmdUbClear}};
    CSkinManager* pSkin = CSkinManager::Ins();
    for (const auto& b : kButtons) {
        auto pButton = std::make_unique<CTabNcButton>();
        // The button starts with an empty rectangle. SetShowUserBlock and EnterUserBlockMode both
        // run RelayoutList after creating the buttons.
        pButton->CreateButton(b.simplified, CRect(), this, nullptr, 3, b.id);
        pButton->SetCaption(b.traditional, 0, 0);
        pButton->SetClientDC(TRUE);
        // The colours are read from the skin at creation. A change of skin reaches these buttons
        // when they are created again.
        pButton->SetTextColor(pSkin->GetThreeColor(3));
        pButton->SetTextBkgColor(pSkin->GetThreeColor(2));
        const Gdiplus::Color Frame = Gdiplus::Color::FromCOLORREF(pSkin->GetOneColor(22));
        pButton->SetTextFrameColor(Frame, Frame, Frame);
        pButton->SetBtnBkgColor(pSkin->GetOneColor(21));
        m_aUserBlockButtons.push_back(std::move(pButton));
    }
}

void CIoViewReport::SetShowUserBlock(bool bShow)
{
    // Hiding changes just the flag and leaves the button objects in place. Painting and mouse
    // handling both test the flag, so the leftover buttons are neither drawn nor clickable.
    m_bShowUserBlock = bShow ? 1 : 0;
    if (bShow)
        CreateUserBlockButtons();
    RelayoutList();
}

void CIoViewReport::EnterUserBlockMode()
{
    m_bShowTopTabbar = true;
    m_bShowTab = 0;
    m_bShowUserBlock = 1;
    CreateUserBlockButtons();
    // The bar object is made once and kept, while its contents are rebuilt on each entry. The
    // layout comes last because GetReportBarHeight yields 0 until the bar exists and the top bar
    // flag is set.
    if (!m_pReportBar)
        m_pReportBar = std::make_unique<reportBar::CReportBar>(this);
    m_pReportBar->Rebuild();
    RelayoutList();
}

// ---- grid and paging commands ---------------------------------------------------------------------

void CIoViewReport::ToggleGridLine()
{
    // The setting is held twice: the Xml field is what the context menu reads, the BOOL is what
    // the grid is given. Both are updated even when there is no grid window yet.
    m_bShowGridLineXml = m_bShowGridLineXml ? 0 : 1;
    m_bShowGridLine = m_bShowGridLineXml ? TRUE : FALSE;
    if (m_pGrid && m_pGrid->GetSafeHwnd()) {
        m_pGrid->ShowGridLine(m_bShowGridLine);
        m_pGrid->Invalidate();
    }
}

void CIoViewReport::OnGridCommand(UINT nId)
{
    switch (nId) {
    case kCmdGridLine: ToggleGridLine(); break;
    // The empty name leaves the choice of block to DeleteSelectedFromUserBlock.
    case kCmdDeleteFromBlock: DeleteSelectedFromUserBlock(CString()); break;
    case kCmdMoveUp:
    case kCmdMoveDown: {
        const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
        CMerch* pMerch = GetSelectedMerch();
        // Moving applies to user blocks alone, as their order is the user's own. The first
        // argument is true for up and false for down.
        if (pTab && pMerch && pTab->m_Block.m_eType == T_BlockDesc::EBTUserBlock)
            CUserBlockManager::Instance()->ChangeOwnMerchPosition(nId == kCmdMoveUp, pTab->m_Block.m_StrBlockName, pMerch);
        break;
    }
    default: break;
    }
}

bool CIoViewReport::InputAutoPagePeriod(CString& StrPeriod)
{
    return CDlgInputShowName::DoInput(StrPeriod, Tr(L"IoViewReport_8933_0", L"请输入自动翻页时间[4-60秒]"),
                                      Tr(L"IoViewReport_8933_1", L"自动翻页时间设置")) == IDOK;
}

void CIoViewReport::OnAutoPageCommand(UINT nId)
{
    if (nId == kCmdToggleAutoPage) {
        OnToggleAutoPage();
        return;
    }
    if (nId != kCmdAutoPagePeriod)
        return;
    CString Str;
    // The box opens with the present period, and the same string brings back what the user typed.
    Str.Format(L"%d", GetAutoPagePeriod());
    if (!InputAutoPagePeriod(Str))
        return;
    wchar_t* pEnd = nullptr;
    // Text without a leading number is read as 0, which lies outside the 4 to 60 seconds the
    // prompt names and so ends in the toast message, with the old period kept.
    const long l = std::wcstol(Str.GetString(), &pEnd, 10);
    if (l < kAutoPageMin || l > kAutoPageMax) {
        ShowToastMessage(Tr(L"IoViewReport_8938_0", L"您输入的时间不符合要求，被忽略!"), 0, 2000);
        return;
    }
    SetAutoPagePeriod(int(l));
}

void CIoViewReport::OnForwardToHost()
{
    // The command is posted, so the host view handles it after this handler has returned.
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        if (CView* pHost = pMain->GetActiveHostView())
            pHost->PostMessage(WM_COMMAND, kCmdForwardHost, 0);
}

// The current tab's block, as the list attends it, to a live spreadsheet.
void CIoViewReport::SyncCurTabToExcel()
{
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    if (!pTab)
        return;
    T_Block Block;
    Block.m_StrName = pTab->m_Block.m_StrBlockName;
    if (Block.m_StrName.IsEmpty())
        Block.m_StrName = pTab->m_StrShowName;
    Block.m_iHeadType = GetReportType();
    // The rows come from the attended list that UpdateVisibleAttendMerchs fills: the visible rows
    // of the main grid plus the watch list when it is shown. Members of the block scrolled out of
    // sight are not sent.
    for (INT_PTR i = 0; i < m_aSmartAttendMerchs.GetSize(); ++i)
        if (CMerch* pMerch = m_aSmartAttendMerchs[i].m_pMerch)
            Block.m_aMerchs.Add(pMerch);
    if (Block.m_aMerchs.IsEmpty())
        return;
    if (CIoViewSyncExcel* pSync = CIoViewSyncExcel::GetInstance())
        pSync->AddSyncBlock(Block);
}

BOOL CIoViewReport::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nId = LOWORD(wParam);
    if (nId == 33479) {
        SyncCurTabToExcel();
        return TRUE;
    }
    // The id must be in the button range and also be accepted. If the handler returns false, the
    // steps below still get the command.
    if (nId >= kCmdUbAdd && nId <= kCmdUbExport && OnUserBlockButtonCommand(nId))
        return TRUE;
    if (m_pReportBar && m_bShowTopTabbar) {
        const std::vector<UINT> aIds = m_pReportBar->GetButtonIds();
        // The settings and overflow commands are tested by name beside the ids the bar lists.
        // Other ids skip this early step, so the base class gets them before the bar is asked a
        // last time at the end.
        const bool bBarButton = std::find(aIds.begin(), aIds.end(), nId) != aIds.end() ||
                                nId == reportBar::CReportBar::kCmdSettings || nId == reportBar::CReportBar::kCmdMore;
        if (bBarButton && m_pReportBar->OnCommand(nId))
            return TRUE;
    }
    // A block chosen in the bar's own block menu is the bar's (the list's switch menu uses
    // the same numbers).
    if (m_pReportBar && m_bShowTopTabbar && m_pReportBar->OnBlockMenuCommand(nId))
        return TRUE;
    if (CIoViewBase::OnCommand(wParam, lParam))
        return TRUE;
    return m_pReportBar && m_bShowTopTabbar && m_pReportBar->OnCommand(nId) ? TRUE : FALSE;
}

// ---- messages ---------------------------------------------------------------------------------------

LRESULT CIoViewReport::OnRebuildColumnsMsg(WPARAM, LPARAM)
{
    // Columns are set up before the rows, because cells are filled according to the new columns.
    // With server sorting the cells wait for the next sorted page, whose arrival fills them;
    // otherwise they are filled at once and fresh prices are requested.
    SetupColumns();
    RebuildRows();
    if (m_bServerSort) {
        DelayRequestSortedPage();
    } else {
        FillCells();
        DelayRequestViewData();
    }
    return 0;
}

LRESULT CIoViewReport::OnSortByKeyMsg(WPARAM wParam, LPARAM)
{
    bool bOk = false;
    const int eHeader = GetColumnTypeBySortKey(int(wParam), bOk);
    if (!bOk)
        return 0;
    // The heads are refreshed before the search below, since a sort key is of use only if its
    // column is among those now shown.
    UpdateReportHeadType();
    SetupColumns();
    int iCol = -1;
    for (int i = 0; i < int(m_aHeads.GetSize()) && iCol < 0; ++i)
        if (m_aHeads[i].m_eReportHeader == eHeader)
            iCol = i;
    if (iCol < 0 || !m_pGrid || m_pGrid->GetRowCount() <= 1)
        return 0;
    m_iReportHeadType = 4;
    if (!GetTabInfo(m_iCurTab))
        return 0;
    // The sort comes after the tab is shown, because SortByServerKey needs a current tab and at
    // least one row under the header.
    ShowCurTab();
    SortByServerKey(int(wParam));
    return 0;
}

void CIoViewReport::OnRowChanged()
{
    m_bSelInGrid2 = false;
    const T_TabInfo* pTab = GetTabInfo(m_iCurTab);
    CMerch* pMerch = pTab ? GetSelectedMerch() : nullptr;
    CMainFrame* pMain = CMainFrame::GetGlobal();
    // The frame is told only of a real merchandise. An empty row or a missing tab leaves its
    // current one unchanged.
    if (pMerch && pMain)
        pMain->OnViewMerchChanged(this, pMerch);
}

// ---- painting and the mouse (the report tab bar and the user-block buttons) -------------------------

int CIoViewReport::GetReportBarHeight() const
{
    // A hidden bar takes no height, even while its object still exists.
    return m_pReportBar && m_bShowTopTabbar ? m_pReportBar->GetHeight() : 0;
}

void CIoViewReport::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // Drawing goes to a memory bitmap that is copied to the window when dcMem goes out of scope,
    // which avoids flicker. The background must be filled first, since the bar, the caption and
    // the buttons are drawn over it.
    CMemDC dcMem(&dc, &rc);
    dcMem.FillSolidRect(rc, GetIoViewColor(ESCBackground));
    if (m_pReportBar && m_bShowTopTabbar)
        m_pReportBar->Draw(&dcMem);
    DrawWatchCaption(&dcMem);
    if (m_bShowUserBlock && m_bCurTabUserBlock && !m_aUserBlockButtons.empty()) {
        // The GDI+ object lives in this inner block, so it is destroyed and its output finished
        // before dcMem is copied out.
        Gdiplus::Graphics Graphics(dcMem.GetSafeHdc());
        for (auto& pButton : m_aUserBlockButtons)
            pButton->DrawButton(&Graphics);
    }
}

void CIoViewReport::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A click inside the bar's rectangle ends here even if it hits no button, so it does not go on
    // to the user-block buttons or the base class.
    if (m_pReportBar && m_bShowTopTabbar && m_pReportBar->GetRect().PtInRect(point)) {
        CNCButton* pSettings = m_pReportBar->GetSettingsButton();
        CNCButton* pMore = m_pReportBar->GetMoreButton();
        // The commands are posted rather than called, so they run through OnCommand after this
        // handler and its loop over the bar's buttons are done.
        if (pSettings && pSettings->PtInButton(point))
            PostMessage(WM_COMMAND, reportBar::CReportBar::kCmdSettings, 0);
        else if (pMore && pMore->PtInButton(point))
            PostMessage(WM_COMMAND, reportBar::CReportBar::kCmdMore, 0);
        else if (m_pReportBar->OnLButtonDown(point))
            for (UINT nId : m_pReportBar->GetButtonIds())
                if (CNCButton* pTab = m_pReportBar->GetButton(nId); pTab && pTab->PtInButton(point))
                    PostMessage(WM_COMMAND, nId, 0);
        return;
    }
    if (m_bShowUserBlock && m_bCurTabUserBlock)
        for (auto& pButton : m_aUserBlockButtons)
            if (pButton->PtInButton(point)) {
                // A disabled button still swallows the click but sends no command.
                if (pButton->IsEnable())
                    PostMessage(WM_COMMAND, pButton->GetControlId(), 0);
                return;
            }
    CWnd::OnLButtonDown(nFlags, point);
}
