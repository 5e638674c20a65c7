// The region context menus of the K-line view: the axis-type menu of the left Y axis, the
// axis menu of the right Y axis and the K-line menu of the main region and the sub regions.
#include "ioview/kline/IoViewKLine.h"

#include "app/CfmManager.h"
#include "centerhub/UserBlockManager.h"
#include "ctrlpack/NewMenu.h"
#include "indicalc/SpecialIndex.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/chart/IndexSnapshoot.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

namespace {

CString KlMenuTr(const wchar_t* pszKey, const wchar_t* pszText)
{
    // The key selects the translated text and the Chinese literal is passed along with it; the
    // menu builders below use the result both to caption items and to find pop-ups by caption.
    return CLanguage::GetInistance().TranslateText(pszKey, pszText);
}

// The position of the item with the command in the menu (not its pop-ups), -1 when absent.
int FindItemPos(CMenu* pMenu, UINT nId)
{
    // The null test sits in the loop condition, so a null menu simply yields -1. Windows reports
    // (UINT)-1 as the ID of an item that opens a pop-up, so an ordinary command never matches one.
    for (int i = 0; pMenu && i < int(pMenu->GetMenuItemCount()); ++i)
        if (pMenu->GetMenuItemID(i) == nId)
            return i;
    return -1;
}

}  // namespace

// Returns the first curve, in the region's own curve order, whose flags carry ECFIndexBase. A null
// region or one without such a curve gives nullptr, so callers must test the result.
CChartCurve* CIoViewKLine::FindFirstIndexCurve(CChartRegion* pRegion)
{
    for (int i = 0; pRegion && i < pRegion->GetCurveNum(); ++i)
        if (pRegion->GetCurve(i)->GetFlag() & ECFIndexBase)
            return pRegion->GetCurve(i);
    return nullptr;
}

// The meaning of the result depends on nFlags. With TPM_RETURNCMD it is the chosen command, or 0
// when the menu is dismissed; without it the choice goes to the owner window as WM_COMMAND and the
// result only tells success.
UINT CIoViewKLine::TrackRegionMenu(CNewMenu* pPopup, CPoint ptScreen, UINT nFlags)
{
    // The main window owns the menu, so it receives the commands first; the view takes its place
    // only when there is no main window.
    CWnd* pOwner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
    return UINT(pPopup->TrackPopupMenu(nFlags, ptScreen.x, ptScreen.y, pOwner));
}

bool CIoViewKLine::IsMerchInUserOptions(CMerch* pMerch)
{
    CUserBlockManager* pManager = CUserBlockManager::Instance();
    if (!pManager || !pMerch)
        return false;
    CString StrBlock = pManager->GetUserOptionsBlockName();
    // The manager may have no name set for the user's block; the default name is used then, so the
    // lookup is not made with an empty name.
    if (StrBlock.IsEmpty())
        StrBlock = CUserBlockManager::GetDefaultUserOptionsBlockName();
    return pManager->BeMerchInBlock(pMerch, StrBlock) != FALSE;
}

bool CIoViewKLine::IsFrameSplitLocked()
{
    // A parent that is missing or of another frame class makes the cast null, which counts as not
    // locked.
    auto* pFrame = dynamic_cast<CMPIChildFrame*>(GetParentFrame());
    return pFrame && pFrame->IsLockedSplit();
}

bool CIoViewKLine::IsActivePageUserOnly()
{
    return CCfmManager::Instance().IsActiveCfmUserOnly();
}

int CIoViewKLine::BuildSpecialSignalMenuHook(CNewMenu* pPopup)
{
    return BuildSpecialSignalMenu(pPopup);
}

int CIoViewKLine::BuildAllIndexMenuHook(CNewMenu* pPopup)
{
    return BuildAllIndexMenu(pPopup);
}

int CIoViewKLine::BuildKorvaneIndexMenuHook(CNewMenu* pPopup)
{
    return BuildKorvaneIndexMenu(pPopup);
}

// Returns 0 when no expert trade object exists. The expert menu numbers its types from 1 to 5, so
// 0 leaves every item unchecked.
int CIoViewKLine::GetExpertTradeTypeHook()
{
    return m_pExpertTrade ? m_pExpertTrade->GetTradeType() : 0;
}

// Returns 0 for the main region, 1 for a sub region and -1 for others. It is not a pure query: a
// sub region that matches also becomes the picked one in m_iPickSubRegion, while the main region
// leaves the earlier pick as it is.
int CIoViewKLine::RegionMenuKind(CChartRegion* pRegion)
{
    if (pRegion && pRegion == m_pRegionMain)
        return 0;
    for (int i = 0; i < GetSubRegionCount(); ++i)
        if (m_SubRegions[i].m_pSubRegionMain == pRegion) {
            // The redraw is asked for only when the pick really moves, so opening the menu twice
            // on the same sub region costs no repaint.
            if (m_iPickSubRegion != i) {
                m_iPickSubRegion = i;
                if (m_pRegionMain)
                    m_pRegionMain->SetDrawFlag(0x70000000);
                if (m_hWnd)
                    Invalidate();
            }
            return 1;
        }
    return -1;
}

// Records what the menu was opened on, then chooses among the three menus by region. The members
// are filled before a menu is shown, because command handlers run later and can read only those.
void CIoViewKLine::OnRegionMenu(CChartRegion* pRegion, CChartCurve* pCurve, CNodeSequence* pNodes, CNodeData* pNode,
                                int x, int y)
{
    m_aMenuIndexNames.RemoveAll();
    // Nothing is shown until the regions are split and the first entry holds a merchandise;
    // ShowKLineMenu reads the main merchandise without testing it again.
    if (!IsRegionSplitDone() || m_MerchParamArray.GetSize() <= 0 || !m_MerchParamArray[0] ||
        !m_MerchParamArray[0]->m_pMerchNode)
        return;
    // The commands that follow act on the region and curve the menu was opened on.
    m_pMenuRegion = pRegion;
    // The curve and value are cleared before the axis menus branch off, so these menus cannot
    // leave the target of an earlier K-line menu behind.
    m_pMenuCurve = nullptr;
    m_pMenuValue = nullptr;
    m_pRegionCurrent = pRegion;
    m_pCurveCurrent = nullptr;
    m_pSelectedCurve = nullptr;
    // Called ahead of the axis tests for its result and for its side effect of picking the sub
    // region under the menu.
    const int iKind = RegionMenuKind(pRegion);
    if (pRegion && pRegion == m_pRegionLeftY) {
        ShowAxisTypeMenu(CPoint(x, y));
        return;
    }
    if (pRegion && pRegion == m_pRegionRightY) {
        ShowAxisMenu();
        return;
    }
    if (iKind < 0)
        return;
    // A click on empty space still gets a target, the first indicator curve of the region. It can
    // stay null, and ShowKLineMenu allows for that.
    m_pMenuCurve = pCurve ? pCurve : FindFirstIndexCurve(pRegion);
    m_pCurveCurrent = m_pMenuCurve;
    m_pSelectedCurve = m_pMenuCurve;
    m_pMenuValue = pNodes;
    m_MenuNode = pNode ? *pNode : CNodeData();
    // In the main region the node under the x position is taken from the dependent curve and
    // replaces the one passed in, so the menu's node follows the column even when no curve was
    // hit.
    if (iKind == 0) {
        CChartCurve* pDep = m_pRegionMain->GetDependentCurve();
        CNodeSequence* pDepNodes = pDep ? pDep->GetNodes() : nullptr;
        const int i = m_pRegionMain->NodeIndexFromClientX(x);
        // Read into a local first: when GetAt fails, m_MenuNode keeps the node that was passed in.
        CNodeData Found;
        if (pDepNodes && i >= 0 && pDepNodes->GetAt(i, Found))
            m_MenuNode = Found;
    }
    ShowKLineMenu(pRegion, iKind, CPoint(x, y));
}

// Builds its menu in code and handles the choice itself, unlike the other two menus, whose
// commands travel to the owner window.
void CIoViewKLine::ShowAxisTypeMenu(CPoint ptClient)
{
    CNewMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    menu.AppendODMenu(L"", MF_SEPARATOR);
    menu.AppendODMenu(KlMenuTr(L"IoViewKLine_3481_0", L"普通坐标"), MF_OWNERDRAW, kCmdAxisTypeFirst + 0);
    menu.AppendODMenu(KlMenuTr(L"IoViewKLine_3482_0", L"百分比坐标"), MF_OWNERDRAW, kCmdAxisTypeFirst + 1);
    menu.AppendODMenu(KlMenuTr(L"IoViewKLine_3483_0", L"对数坐标"), MF_OWNERDRAW, kCmdAxisTypeFirst + 2);
    // The axis type value doubles as the offset from the first command, so the items must stay in
    // the order normal 0, percentage 1, logarithmic 2.
    menu.CheckMenuItem(kCmdAxisTypeFirst + GetAxisYType(), MF_BYCOMMAND | MF_CHECKED);
    // Takes out the separator appended first, leaving the three axis items. It goes by position,
    // so nothing may be inserted ahead of that separator.
    menu.DeleteMenu(0, MF_BYPOSITION);
    CPoint pt = ptClient;
    if (m_hWnd)
        ClientToScreen(&pt);
    const UINT nId = TrackRegionMenu(&menu, pt, TPM_RETURNCMD | TPM_NONOTIFY | TPM_VERTICAL);
    // The reverse of the check mark above: the third item returns kCmdAxisTypeFirst + 2 and so
    // sets type 2. Commands outside the three are ignored.
    if (nId >= kCmdAxisTypeFirst && nId <= kCmdAxisTypeFirst + 2)
        SetAxisYType(int(nId - kCmdAxisTypeFirst));
    menu.DestroyMenu();
}

void CIoViewKLine::ShowAxisMenu()
{
    // The array holds the main merchandise as well, so two entries mean one overlay: 2 - 1 = 1 and
    // no menu appears. The fixed-range commands are offered only for a single merchandise.
    if (m_MerchParamArray.GetSize() - 1 >= 1)
        return;
    CNewMenu menu;
    if (!menu.LoadMenu(UINT(kMenuAxis)))
        return;
    CNewMenu* pPopup = menu.GetSubMenu(0);
    if (!pPopup)
        return;
    // The default item is checked only when neither the top nor the bottom is held by a user
    // value; one of the two is enough to clear it.
    const bool bDefault = !m_KLineBParam.m_bUseMaxTop && !m_KLineBParam.m_bUseMinLow;
    pPopup->CheckMenuItem(kCmdAxisDefault, MF_BYCOMMAND | (bDefault ? MF_CHECKED : MF_UNCHECKED));
    pPopup->CheckMenuItem(kCmdIndexSnapshot,
                          MF_BYCOMMAND | (m_IndexSnapshoot.IsEnabled() ? MF_CHECKED : MF_UNCHECKED));
    // The caller passes no point to this menu, so it opens at the cursor, already in screen
    // coordinates.
    CPoint pt;
    ::GetCursorPos(&pt);
    TrackRegionMenu(pPopup, pt, TPM_VERTICAL);
    // Destroying the loaded menu destroys its pop-ups too, so pPopup must not be used after this.
    menu.DestroyMenu();
}

// Loads the menu resource and adapts it step by step to the region kind, the merchandise and the
// page. Pop-ups are found by translated caption, so each text looked up here must equal the
// caption the loaded menu carries; otherwise that step is skipped.
void CIoViewKLine::ShowKLineMenu(CChartRegion* pRegion, int iKind, CPoint ptClient)
{
    T_MerchNodeUserData* pMain = MainNodeData();
    CMerch* pMerch = pMain->m_pMerchNode;
    CPoint ptScreen = ptClient;
    if (m_hWnd)
        ClientToScreen(&ptScreen);
    CNewMenu menu;
    if (!menu.LoadMenu(UINT(kMenuKLineRegion)))
        return;
    CNewMenu* pPopup = menu.GetSubMenu(0);
    if (!pPopup)
        return;
    // The steps below add captions to this list, so those left from the previous menu have to go
    // first.
    m_aMenuRemoveNames.RemoveAll();
    auto sub = [pPopup](const CString& StrName) { return pPopup->GetSubMenu(StrName); };
    // 1. every indicator
    CNewMenu* pAll = sub(KlMenuTr(L"IoViewKLine_3547_0", L"所有指标"));
    // This pop-up is mandatory: without it no menu is shown at all, while the later ones are each
    // optional.
    if (!pAll)
        return;
    BuildSpecialSignalMenuHook(pAll);
    // 2. common indicators
    const CString StrOften = KlMenuTr(L"IoViewKLine_3554_0", L"常用指标");
    if (CNewMenu* p = sub(StrOften)) {
        // The first item is dropped before the builder runs, so position 0 is still the resource's
        // own item and not a built one.
        p->DeleteMenu(0, MF_BYPOSITION);
        // A builder result of 0 means it added nothing, and the caption of the empty pop-up is
        // noted.
        if (!BuildAllIndexMenuHook(p))
            m_aMenuRemoveNames.Add(StrOften);
    }
    // 3. the maker's special indicators
    const CString StrSpecial = KlMenuTr(L"IoViewKLine_3560_0", L"Korvane特色指标");
    if (CNewMenu* p = sub(StrSpecial)) {
        p->DeleteMenu(0, MF_BYPOSITION);
        if (!BuildKorvaneIndexMenuHook(p))
            m_aMenuRemoveNames.Add(StrSpecial);
    }
    // 4. expert trading
    if (CNewMenu* pExpert = sub(KlMenuTr(L"IoViewKLine_3571_0", L"专家提示")))
        if (CNewMenu* pTrade = pExpert->GetSubMenu(KlMenuTr(L"IoViewKLine_3574_0", L"专家交易提示"))) {
            const int iType = GetExpertTradeTypeHook();
            for (int t = 1; t <= 5; ++t)
                pTrade->AppendODMenu(LgConvertTS(CExpertTrade::GetTradeString(t)),
                                     MF_OWNERDRAW | (t == iType ? MF_CHECKED : 0), kCmdExpertFirst + t);
            // Here the resource's first item goes last: the five types were appended behind it, so
            // it is still at position 0.
            pTrade->DeleteMenu(0, MF_BYPOSITION);
        }
    // 5, 6. the main chart's axis and style
    const CString StrAxis = KlMenuTr(L"IoViewKLine_3600_0", L"主图坐标");
    const CString StrStyle = KlMenuTr(L"IoViewKLine_3624_0", L"主图类型");
    if (iKind == 0) {
        if (CNewMenu* p = sub(StrAxis))
            p->CheckMenuItem(kCmdAxisNormal + GetAxisYType(), MF_BYCOMMAND | MF_CHECKED);
        if (CNewMenu* p = sub(StrStyle))
            p->CheckMenuItem(kCmdStyleFirst + GetKLineDrawStyle(), MF_BYCOMMAND | MF_CHECKED);
    } else {
        m_aMenuRemoveNames.Add(StrAxis);
        m_aMenuRemoveNames.Add(StrStyle);
    }
    // 7. history recall: day bars only
    if (pMain->m_eTimeIntervalFull != ENTIDay)
        pPopup->DeleteMenu(kCmdHistoryRecall, MF_BYCOMMAND);
    // 8. the user's option block
    if (IsMerchInUserOptions(pMerch)) {
        // The add command gives way to the delete command at the same place. With the item at
        // position 4, deleting it moves the next one up to 4, and inserting at 4 puts the new item
        // in front of it. When the item is absent, nothing is inserted.
        const int iPos = FindItemPos(pPopup, kCmdAddUserStock);
        if (iPos >= 0) {
            pPopup->DeleteMenu(UINT(iPos), MF_BYPOSITION);
            pPopup->InsertODMenu(UINT(iPos), KlMenuTr(L"IoViewBase_2006_0", L"删除自选股"), MF_BYPOSITION | MF_OWNERDRAW,
                                 kCmdDelUserStock);
        }
    }
    // 9. view types
    if (CNewMenu* p = sub(KlMenuTr(L"IoViewBase_1907_0", L"插入内容")))
        CIoViewBase::AppendIoViewsMenu(p, IsLockedSplit());
    // 10. cycle
    if (CNewMenu* p = sub(KlMenuTr(L"IoViewKLine_4981_0", L"选择周期")))
        p->CheckMenuItem(kCmdCycleFirst + int(pMain->m_eTimeIntervalFull), MF_BYCOMMAND | MF_CHECKED);
    // 11. rights adjustment: stock markets only
    const CString StrWeight = KlMenuTr(L"IoViewKLine_2808_0", L"复权处理");
    if (CNewMenu* p = sub(StrWeight))
        p->CheckMenuItem(kCmdWeightFirst + int(m_eWeightType), MF_BYCOMMAND | MF_CHECKED);
    const E_ReportType eReport = pMerch->GetReportType();
    if (eReport != ERTStockCn && eReport != ERTStockHk)
        m_aMenuRemoveNames.Add(StrWeight);
    // 12. export: the clicked K-line curve's merchandise, else the main one
    m_pExportNodes = nullptr;
    m_pExportMerch = nullptr;
    CNodeSequence* pCurveNodes = m_pMenuCurve ? m_pMenuCurve->GetNodes() : nullptr;
    auto* pCurveData = pCurveNodes ? static_cast<T_MerchNodeUserData*>(pCurveNodes->GetUserData()) : nullptr;
    CString StrExport;
    // The order of these tests matters. The static_cast above checks nothing, so the flag must
    // show a K-line curve before pCurveData is dereferenced.
    if (m_pMenuCurve && (m_pMenuCurve->GetFlag() & ECFKLine) && pCurveData && pCurveData->m_pMerchNode) {
        m_pExportNodes = pCurveNodes;
        m_pExportMerch = pCurveData->m_pMerchNode;
        StrExport = KlMenuTr(L"IoViewKLine_3673_0", L"导出[") + m_pExportMerch->m_MerchInfo.m_StrMerchCnName +
                    KlMenuTr(L"IoViewKLine_3673_1", L"]到Excel");
    } else {
        CChartCurve* pDep = m_pRegionMain ? m_pRegionMain->GetDependentCurve() : nullptr;
        // Without a dependent curve there are no bars to export, and the whole menu is given up,
        // not just the export item.
        if (!pDep)
            return;
        m_pExportNodes = pDep->GetNodes();
        m_pExportMerch = pMerch;
        StrExport = KlMenuTr(L"IoViewKLine_3685_0", L"导出[") + pMerch->m_MerchInfo.m_StrMerchCnName +
                    KlMenuTr(L"IoViewKLine_3685_1", L"]到Excel");
    }
    pPopup->ModifyODMenu(StrExport, UINT_PTR(kCmdExport));
    DisableUnavailableChartItems(pPopup);
    // 13. removing a sub region needs one picked
    if (iKind == 0 && (m_iPickSubRegion < 0 || m_iPickSubRegion >= GetSubRegionCount()))
        m_aMenuRemoveNames.Add(L"删除副图");
    // Split-locked pages lose the named items and the layout items.
    if (IsFrameSplitLocked()) {
        std::vector<CString> aNames;
        for (INT_PTR i = 0; i < m_aMenuRemoveNames.GetSize(); ++i)
            aNames.push_back(m_aMenuRemoveNames[i]);
        CMPIChildFrame::RemoveMenuItemsByName(pPopup, aNames, true);
    }
    if (GetParentFrame() && !IsActivePageUserOnly())
        CMPIChildFrame::RemoveCopyPasteMenuItems(pPopup);
    (void)pRegion;
    // No TPM_RETURNCMD here: the main window gets the command, and the handlers find their target
    // in the m_pMenu and m_pExport members set above.
    TrackRegionMenu(pPopup, ptScreen, TPM_VERTICAL);
    menu.DestroyMenu();
}

void CIoViewKLine::OnRegionMenu2(CChartRegion* pRegion, CSelfDrawCurve* pCurve, int x, int y)
{
    DoRegionMenu2(pRegion, pCurve, x, y);
}

void CIoViewKLine::OnRegionIndexMenu(CChartRegion* pRegion, CChartCurve* pCurve, int x, int y)
{
    DoRegionIndexMenu(pRegion, pCurve, x, y);
}

// Command 1 marks an overlay button, whose number is looked up in m_mapOverlayBtns; the rest go to
// the chart base with the region's dependent curve.
void CIoViewKLine::OnRegionIndexBtn(CChartRegion* pRegion, int iButton, int iCommand)
{
    if (iCommand == 1) {
        HandleChartRegionOverlayMerchBnt(iButton);
        return;
    }
    // The other title buttons are the chart base's.
    if (pRegion)
        OnRegionButtonCommand(pRegion, pRegion->GetDependentCurve(), iButton);
}
