// The views' context menus and the commands a view takes from them itself: user blocks,
// marks, funds holding and alarms. Layout and view-type commands go to the main frame.
#include "ioview/base/IoViewBase.h"

#include "app/AppServices.h"
#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "app/PlexarDoc.h"
#include "dialog/alarm/AlarmCenter.h"
#include "dialog/alarm/DlgAlarmModifyNew.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/UserBlockManager.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/NewMenu.h"
#include "dialog/blocks/DlgAddToBlock.h"
#include "dialog/blocks/DlgMark.h"
#include "dialog/blocks/DlgRemoveFromBlock.h"
#include "dialog/blocks/MarkManager.h"
#include "dialog/statistics/DlgZhongCangChiGu.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/report/IoViewReport.h"
#include "quotemodel/Language.h"

#include <memory>
#include <vector>

namespace {

// Several of these ids are bases for arithmetic, so their ranges must stay unbroken. 46013 plus a
// mark type from 0 to 6 ends at 46019, 63023 plus a group number up to 31 ends at 63054, and 46080
// and 62000 have a scheme id or a block index added. The ids 35146 to 35149 are also tested as one
// range in OnUpdateIoViewMenu.
enum : UINT {
    kVmStdMenuResource = 417,
    kVmCmdBack = 34015,
    kVmCmdCloseContent = 34013,
    kVmCmdSwitchContent = 34003,
    kVmCmdFullScreen = 34005,
    kVmCmdSplitTop = 34008,
    kVmCmdSplitBottom = 34009,
    kVmCmdSplitLeft = 34010,
    kVmCmdSplitRight = 34011,
    kVmCmdCloseWindow = 34012,
    kVmCmdStyle = 32780,
    kVmCmdLayout = 32779,
    kVmCmdCopy = 63077,
    kVmCmdPaste = 63078,
    kVmCmdFontLarger = 34006,
    kVmCmdFontSmaller = 34007,
    kVmCmdColumns = 32881,
    kVmCmdAddToDefaultBlock = 35146,
    kVmCmdDelFromDefaultBlock = 35147,
    kVmCmdDelFromBlock = 35148,
    kVmCmdAddToBlock = 35149,
    kVmCmdMarkRemove = 46012,
    kVmCmdMarkText = 46013,
    kVmCmdMarkLast = 46019,
    kVmCmdMarkManager = 46020,
    kVmCmdGroupNone = 63023,
    kVmCmdGroupLast = 63054,
    kVmCmdColumnSchemeFirst = 46080,
    kVmCmdAddToUserBlockFirst = 62000,
};

// The view types the insert menu offers besides the quote list.
const UINT VmkInsertableViews[] = {33351, 33352, 33353, 33366, 33358, 33367, 33370, 33373, 33375, 33362, 33422};

// Images of the menu commands (bitmap 601, 20 x 16 each), shared by every menu.
const UINT VmkMenuIcons[] = {CMainFrame::kMenuImagesBitmap, 20, 16, kVmCmdBack, 34800, 34800, kVmCmdFontLarger,
                           kVmCmdFontSmaller, 0};

CString VmTr(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// Null when there is no main window or it is not a CMainFrame, so callers have to test the result.
CMainFrame* VmMainFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

void VmLoadMenuIcons(CNewMenu* pMenu)
{
    pMenu->LoadToolBar(VmkMenuIcons);
}

void VmAppendItem(CNewMenu* pMenu, LPCTSTR pszKey, LPCTSTR pszDefault, UINT nID)
{
    pMenu->AppendODMenu(VmTr(pszKey, pszDefault), MF_OWNERDRAW, nID);
}

void VmAppendSeparator(CNewMenu* pMenu)
{
    pMenu->AppendMenu(MF_SEPARATOR);
}

// Adds a popup with the four commands that put a new view above, below, left or right of this one.
void VmAppendSplitPopup(CNewMenu* pMenu)
{
    CNewMenu* pSplit = pMenu->AppendODPopupMenu(VmTr(L"IoViewBase_1928_0", L"分割窗口"));
    if (!pSplit)
        return;
    VmAppendItem(pSplit, L"IoViewBase_1930_0", L"添加上视图", kVmCmdSplitTop);
    VmAppendItem(pSplit, L"IoViewBase_1931_0", L"添加下视图", kVmCmdSplitBottom);
    VmAppendItem(pSplit, L"IoViewBase_1932_0", L"添加左视图", kVmCmdSplitLeft);
    VmAppendItem(pSplit, L"IoViewBase_1933_0", L"添加右视图", kVmCmdSplitRight);
}

void VmAppendCopyPasteFont(CNewMenu* pMenu)
{
    VmAppendItem(pMenu, L"IoViewBase_2008_0", L"复制(&C)\tCtrl+C", kVmCmdCopy);
    VmAppendItem(pMenu, L"IoViewBase_2009_0", L"贴上(&P)\tCtrl+V", kVmCmdPaste);
    VmAppendItem(pMenu, L"IoViewBase_2010_0", L"字体放大 CTRL+↑", kVmCmdFontLarger);
    VmAppendItem(pMenu, L"IoViewBase_2011_0", L"字体缩小 CTRL+↓", kVmCmdFontSmaller);
}

bool VmIsSeparatorAt(CMenu* pMenu, int iPos)
{
    // An owner-drawn menu records separators in its own item data, so that is asked first. The
    // state flag from Windows serves plain menus and items without such data.
    if (auto* pNew = dynamic_cast<CNewMenu*>(pMenu))
        if (CNewMenuItemData* pData = pNew->FindMenuItem(UINT(iPos), MF_BYPOSITION))
            return pData->m_bSeparator != FALSE;
    return (pMenu->GetMenuState(UINT(iPos), MF_BYPOSITION) & MF_SEPARATOR) != 0;
}

// The page frame's removals, which also serve menus outside a page.
int VmRemoveSplitLockedItems(CMenu* pMenu, bool bLocked)
{
    return CMPIChildFrame::RemoveMenuItemsByName(pMenu, {}, bLocked);
}

int VmRemoveCopyPaste(CNewMenu* pMenu)
{
    return CMPIChildFrame::RemoveCopyPasteMenuItems(pMenu);
}

// The menu the insert list is written into: owner-drawn (CNewMenu) or plain strings.
class VmMenuOut {
public:
    // Must be virtual: the child writers are deleted through pointers to this base class.
    virtual ~VmMenuOut() = default;
    // The returned writer belongs to the one it was asked from and lives no longer than that. Null
    // means the submenu could not be made, and callers then skip its contents.
    virtual VmMenuOut* Popup(const CString& StrText) = 0;
    virtual void Item(const CString& StrText, UINT nID) = 0;
    virtual void Separator() = 0;
    virtual CMenu* Menu() = 0;

    void RemoveFirst() { Menu()->RemoveMenu(0, MF_BYPOSITION); }
    bool FirstIsSeparator() { return Menu()->GetMenuItemCount() > 0 && VmIsSeparatorAt(Menu(), 0); }

protected:
    // Owns the writers of the submenus, not the menus themselves.
    std::vector<std::unique_ptr<VmMenuOut>> m_aChildren;
};

// Writes owner-drawn entries. It holds a plain pointer to the menu, which must outlive the writer.
class VmNewMenuOut : public VmMenuOut {
public:
    explicit VmNewMenuOut(CNewMenu* pMenu) : m_pMenu(pMenu) {}
    VmMenuOut* Popup(const CString& StrText) override
    {
        CNewMenu* pSub = m_pMenu->AppendODPopupMenu(StrText);
        if (!pSub)
            return nullptr;
        m_aChildren.push_back(std::make_unique<VmNewMenuOut>(pSub));
        return m_aChildren.back().get();
    }
    void Item(const CString& StrText, UINT nID) override { m_pMenu->AppendODMenu(StrText, MF_OWNERDRAW, nID); }
    void Separator() override { m_pMenu->AppendMenu(MF_SEPARATOR); }
    CMenu* Menu() override { return m_pMenu; }

private:
    CNewMenu* m_pMenu;
};

// Writes ordinary string entries into a CMenu. Each submenu needs a temporary CMenu wrapper during
// filling; the handle inside passes to the parent menu, while the wrapper stays with this object.
class VmPlainMenuOut : public VmMenuOut {
public:
    explicit VmPlainMenuOut(CMenu* pMenu) : m_pMenu(pMenu) {}
    ~VmPlainMenuOut() override
    {
        // Without Detach the CMenu destructors, which run right after this body, would destroy the
        // submenus still hanging in the finished menu.
        for (auto& pSub : m_aOwned)
            pSub->Detach();  // the parent menu holds them now
    }
    VmMenuOut* Popup(const CString& StrText) override
    {
        auto pSub = std::make_unique<CMenu>();
        if (!pSub->CreatePopupMenu())
            return nullptr;
        // As long as the append has not succeeded the parent does not own the handle, so a failure
        // has to destroy it here.
        if (!m_pMenu->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(pSub->GetSafeHmenu()), StrText)) {
            pSub->DestroyMenu();
            return nullptr;
        }
        // The child writer gets the raw pointer before ownership moves into m_aOwned. Moving a
        // unique_ptr leaves the CMenu where it is, so the pointer stays valid as the vector grows.
        m_aChildren.push_back(std::make_unique<VmPlainMenuOut>(pSub.get()));
        m_aOwned.push_back(std::move(pSub));
        return m_aChildren.back().get();
    }
    void Item(const CString& StrText, UINT nID) override { m_pMenu->AppendMenu(MF_STRING, nID, StrText); }
    void Separator() override { m_pMenu->AppendMenu(MF_SEPARATOR); }
    CMenu* Menu() override { return m_pMenu; }

private:
    CMenu* m_pMenu;
    std::vector<std::unique_ptr<CMenu>> m_aOwned;
};

// Turns the flat block list into submenus. A record with command 0 is a header that opens a popup,
// and the records after it become its items until the next header. The list A(0), a1, a2, B(0), b1
// gives popup A with a1 and a2, and popup B with b1. Records before the first header are dropped.
void VmFillBlockMenu(VmMenuOut& Report)
{
    CMainFrame* pMain = VmMainFrame();
    if (!pMain)
        return;
    CArray<T_BlockMenuInfo, const T_BlockMenuInfo&> aInfos;
    pMain->GetBlockMenuInfos(aInfos);
    const CString aSeparated[] = {VmTr(L"IoViewBase_683_0", L"香港证券"), VmTr(L"IoViewBase_683_1", L"新加坡期货"),
                                  VmTr(L"IoViewBase_683_2", L"全球指数")};
    VmMenuOut* pSub = nullptr;
    for (INT_PTR i = 0; i < aInfos.GetSize(); ++i) {
        const CString StrName = LgConvertTS(aInfos[i].m_StrName);
        if (aInfos[i].m_iCommand == 0) {
            // The header went into its own sub-popup as the first item: take it out again.
            if (pSub)
                pSub->RemoveFirst();
            pSub = Report.Popup(StrName);
            for (const CString& StrSeparated : aSeparated)
                if (StrName == StrSeparated) {
                    // The popup has already been appended, so the separator comes below it.
                    Report.Separator();
                    break;
                }
        }
        if (pSub)
            pSub->Item(StrName, UINT(aInfos[i].m_iCommand));
    }
    // The loop takes out a header entry only when the next header arrives, so the last popup is
    // still left to do.
    if (pSub)
        pSub->RemoveFirst();
}

// Tells whether VmFillBlockMenu would have something to choose from. It has to follow the same
// header rule; without a main frame the list stays empty and the answer is no.
bool VmHasBlockMenu()
{
    CMainFrame* pMain = VmMainFrame();
    CArray<T_BlockMenuInfo, const T_BlockMenuInfo&> aInfos;
    if (pMain)
        pMain->GetBlockMenuInfos(aInfos);
    // Only the records after a header become items of its sub-popup.
    bool bHeader = false;
    for (INT_PTR i = 0; i < aInfos.GetSize(); ++i) {
        if (aInfos[i].m_iCommand == 0)
            bHeader = true;
        else if (bHeader)
            return true;
    }
    return false;
}

// Applies the same id filter as VmFillColumnSchemes. The two must be changed together, or the
// insert menu could show an empty popup or hide usable schemes.
bool VmHasColumnSchemes()
{
    for (const auto& Entry : CIoViewReport::GetHeaderSchemeMap())
        if (!(Entry.first < 0 || Entry.first == 8 || (Entry.first >= 13 && Entry.first <= 16)))
            return true;
    return false;
}

void VmFillColumnSchemes(VmMenuOut& Report)
{
    for (const auto& [iId, Scheme] : CIoViewReport::GetHeaderSchemeMap()) {
        if (iId < 0 || iId == 8 || (iId >= 13 && iId <= 16))
            continue;
        CString StrName;
        if (!Scheme.m_StrName.IsEmpty()) {
            StrName = LgConvertTS(Scheme.m_StrName);
        } else if (iId == -1) {
            StrName = VmTr(L"IoViewBase_710_0", L"默认报价表类型");
        } else {
            StrName.Format(VmTr(L"IoViewBase_714_0", L"报价表类型%d"), iId);
        }
        // The scheme id travels in the command: scheme 5 becomes 46085.
        Report.Item(StrName, UINT(kVmCmdColumnSchemeFirst + iId));
    }
}

// Writes the insert list in the order of the view object table. The quote list becomes a popup, of
// blocks when dwBlockMenu is set and of column schemes otherwise; another view is offered only if
// its id is in VmkInsertableViews. The builders here pass the page's split lock as dwBlockMenu.
void VmFillIoViewsMenu(VmMenuOut& Out, DWORD dwBlockMenu)
{
    const T_IoViewObject* pTable = CFaceScheme::GetIoViewObjects();
    const int iCount = pTable ? CFaceScheme::GetIoViewObjectCount() : 0;
    for (int i = 0; i < iCount; ++i) {
        const T_IoViewObject& Entry = pTable[i];
        if (Entry.m_pRuntimeClass && Entry.m_pRuntimeClass == RUNTIME_CLASS(CIoViewReport)) {
            // An arrow to an empty list leads nowhere: without blocks (or schemes) to choose
            // the entry inserts a plain quote list, as the other entries insert their views.
            if (!(dwBlockMenu ? VmHasBlockMenu() : VmHasColumnSchemes())) {
                Out.Item(Entry.m_StrShowName, Entry.m_uID);
                continue;
            }
            VmMenuOut* pReport = Out.Popup(Entry.m_StrShowName);
            if (!pReport)
                continue;
            if (dwBlockMenu)
                VmFillBlockMenu(*pReport);
            else
                VmFillColumnSchemes(*pReport);
            continue;
        }
        for (UINT nID : VmkInsertableViews)
            if (Entry.m_uID == nID) {
                Out.Item(Entry.m_StrShowName, Entry.m_uID);
                break;
            }
    }
    // The target may have held entries before, so this looks at the menu's real first entry and
    // not just at what was written above. One leading separator is removed.
    if (Out.FirstIsSeparator())
        Out.RemoveFirst();
}

} // namespace

// ---- builders ----------------------------------------------------------------------------------

void CIoViewBase::AppendIoViewsMenu(CNewMenu* pMenu, DWORD dwBlockMenu)
{
    // Callers pass the result of AppendODPopupMenu or GetSubMenu untested, so null is an expected
    // input here.
    if (!pMenu)
        return;
    VmNewMenuOut Out(pMenu);
    VmFillIoViewsMenu(Out, dwBlockMenu);
    VmLoadMenuIcons(pMenu);
}

// Returns by how many top-level entries the menu grew; items inside the popups are not counted. An
// owner-drawn menu is handed to the other overload, so that new entries match the existing ones.
int CIoViewBase::AppendIoViewsMenu(CMenu* pMenu, DWORD dwLocked)
{
    if (!pMenu)
        return 0;
    if (auto* pNew = dynamic_cast<CNewMenu*>(pMenu)) {
        const int iBefore = pNew->GetMenuItemCount();
        // The type of pNew selects the CNewMenu overload; passing pMenu here would call this
        // method again without end.
        AppendIoViewsMenu(pNew, dwLocked);
        return pNew->GetMenuItemCount() - iBefore;
    }
    const int iBefore = pMenu->GetMenuItemCount();
    VmPlainMenuOut Out(pMenu);
    VmFillIoViewsMenu(Out, dwLocked);
    return pMenu->GetMenuItemCount() - iBefore;
}

// Acts only for a view with a window inside a CMPIChildFrame. Elsewhere the menu stays as it is,
// which is why AppendStdReportPartMenu handles the case without a page itself.
void CIoViewBase::RemoveLockedMenuItems(CNewMenu* pMenu)
{
    if (!pMenu || !m_hWnd)
        return;
    auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame());
    if (!pFrame)
        return;
    pFrame->RemoveMenuItemsByName(pMenu, {});
}

// Completes a popup the caller has already loaded: fills its insert submenu, then removes what a
// locked page or the active user setting does not allow. Without a page frame, nothing is removed.
void CIoViewBase::PrepareViewPopupMenu(CNewMenu* pPopup)
{
    if (!pPopup)
        return;
    // The submenu is found by its caption, which may be translated or still the Chinese text of
    // the resource, so both are tried.
    CNewMenu* pInsert = pPopup->GetSubMenu(CLanguage::GetInistance().TranslateText(L"IoViewTimeSale_710_0", L"插入内容"));
    if (!pInsert)
        pInsert = pPopup->GetSubMenu(L"插入内容");
    AppendIoViewsMenu(pInsert, IsLockedSplit());
    if (auto* pFrame = m_hWnd ? DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()) : nullptr) {
        if (pFrame->IsLockedSplit())
            pFrame->RemoveMenuItemsByName(pPopup, {});
        if (!CCfmManager::Instance().IsActiveCfmUserOnly())
            CMPIChildFrame::RemoveCopyPasteMenuItems(pPopup);
    }
}

// Builds the standard menu entry by entry, where BuildStdPopupMenu starts from a resource. The
// block and mark commands work on the current merchandise and are left out when there is none.
void CIoViewBase::AppendStdMenu(CNewMenu* pMenu, DWORD)
{
    if (!pMenu)
        return;
    if (GetMerchXml()) {
        const CString StrDefault = CUserBlockManager::Instance()->GetUserOptionsBlockName();
        // The entry shows the block's name in its caption, so without a name it is omitted.
        if (!StrDefault.IsEmpty()) {
            CString StrItem;
            StrItem.Format(VmTr(L"IoViewBase_1882_0", L"加入[%s]\tAl+Z"), (LPCWSTR)StrDefault);
            pMenu->AppendODMenu(StrItem, MF_OWNERDRAW, kVmCmdAddToDefaultBlock);
        }
        VmAppendItem(pMenu, L"IoViewBase_1885_0", L"加入自选板块\tCtrlL+Z", kVmCmdAddToBlock);
        VmAppendItem(pMenu, L"IoViewBase_1886_0", L"从板块删除\tAl+D", kVmCmdDelFromBlock);
        if (CNewMenu* pMark = pMenu->AppendODPopupMenu(VmTr(L"IoViewBase_1891_0", L"标记当前商品"))) {
            VmAppendItem(pMark, L"IoViewBase_1893_0", L"取消标记", kVmCmdMarkRemove);
            VmAppendSeparator(pMark);
            VmAppendItem(pMark, L"IoViewBase_1895_0", L"标记文字\tCtrlL+Q", kVmCmdMarkText);
            static const wchar_t* const kMarkKeys[] = {L"IoViewBase_1896_0", L"IoViewBase_1897_0",
                                                       L"IoViewBase_1898_0", L"IoViewBase_1899_0",
                                                       L"IoViewBase_1900_0", L"IoViewBase_11901_0"};
            static const wchar_t* const kMarkTexts[] = {L"标记①", L"标记②", L"标记③", L"标记④", L"标记⑤", L"标记⑥"};
            // The six entries get the commands 46014 to 46019. OnMarkCommand subtracts 46013 again
            // and so gets the mark types 1 to 6.
            for (int i = 0; i < 6; ++i)
                VmAppendItem(pMark, kMarkKeys[i], kMarkTexts[i], UINT(kVmCmdMarkText + 1 + i));
            VmAppendSeparator(pMark);
            VmAppendItem(pMark, L"IoViewBase_1903_0", L"标记管理", kVmCmdMarkManager);
        }
    }
    AppendIoViewsMenu(pMenu->AppendODPopupMenu(VmTr(L"IoViewBase_1907_0", L"插入内容")), IsLockedSplit());
    VmAppendItem(pMenu, L"IoViewBase_1912_0", L"关闭内容", kVmCmdCloseContent);
    // Switching needs at least two views in the same manager.
    if (m_pIoViewManager && m_pIoViewManager->GetIoViewCount() > 1)
        VmAppendItem(pMenu, L"IoViewBase_1918_0", L"内容切换 TAB", kVmCmdSwitchContent);
    VmAppendItem(pMenu, L"IoViewBase_1923_0", L"全屏/恢复 F7", kVmCmdFullScreen);
    VmAppendSplitPopup(pMenu);
    VmAppendItem(pMenu, L"IoViewBase_1937_0", L"关闭窗口", kVmCmdCloseWindow);
    VmAppendItem(pMenu, L"IoViewBase_1942_0", L"风格设置", kVmCmdStyle);
    VmAppendItem(pMenu, L"IoViewBase_1945_0", L"版面布局", kVmCmdLayout);
    // Must follow the last append, because it filters the entries present at the time of the call.
    RemoveLockedMenuItems(pMenu);
    VmLoadMenuIcons(pMenu);
}

// Appends the part common to the view menus, to which AppendCommonTailMenu adds the settings
// entries. The result is 0 without a menu, 1 when copy and paste were kept, and otherwise what the
// removal of copy and paste returns.
int CIoViewBase::AppendCommonHeadMenu(CNewMenu* pMenu, bool bFullScreen, DWORD)
{
    if (!pMenu)
        return 0;
    VmLoadMenuIcons(pMenu);
    VmAppendItem(pMenu, L"IoViewBase_2000_0", L"返回", kVmCmdBack);
    VmAppendSeparator(pMenu);
    AppendIoViewsMenu(pMenu->AppendODPopupMenu(VmTr(L"IoViewBase_1907_0", L"插入内容")), IsLockedSplit());
    VmAppendItem(pMenu, L"IoViewBase_1912_0", L"关闭内容", kVmCmdCloseContent);
    VmAppendSplitPopup(pMenu);
    VmAppendItem(pMenu, L"IoViewBase_1937_0", L"关闭窗口", kVmCmdCloseWindow);
    VmAppendSeparator(pMenu);
    VmAppendItem(pMenu, L"IoViewBase_1945_0", L"版面布局", kVmCmdLayout);
    VmAppendSeparator(pMenu);
    VmAppendCopyPasteFont(pMenu);
    if (bFullScreen)
        VmAppendItem(pMenu, L"IoViewBase_1923_0", L"全屏/恢复 F7", kVmCmdFullScreen);
    RemoveLockedMenuItems(pMenu);
    if (CCfmManager::Instance().IsActiveCfmUserOnly())
        return 1;
    return VmRemoveCopyPaste(pMenu);
}

// These entries are appended without a lock filter, so in a locked page they are not subject to
// the removal done in AppendCommonHeadMenu.
void CIoViewBase::AppendCommonTailMenu(CNewMenu* pMenu, DWORD)
{
    if (!pMenu)
        return;
    VmAppendItem(pMenu, L"IoViewBase_2012_0", L"栏目设置", kVmCmdColumns);
    VmAppendItem(pMenu, L"IoViewBase_1942_0", L"风格设置", kVmCmdStyle);
}

// Adds the window and layout part below a report's own entries. Both DWORD arguments are ignored.
void CIoViewBase::AppendStdReportPartMenu(CNewMenu* pMenu, DWORD, DWORD)
{
    if (!pMenu)
        return;
    // The separator divides this part from what the report has added; in an empty menu it would
    // stand at the top.
    if (pMenu->GetMenuItemCount() > 0)
        VmAppendSeparator(pMenu);
    AppendIoViewsMenu(pMenu->AppendODPopupMenu(VmTr(L"IoViewBase_1907_0", L"插入内容")), IsLockedSplit());
    VmAppendItem(pMenu, L"IoViewBase_1912_0", L"关闭内容", kVmCmdCloseContent);
    VmAppendSplitPopup(pMenu);
    VmAppendItem(pMenu, L"IoViewBase_1937_0", L"关闭窗口", kVmCmdCloseWindow);
    VmAppendSeparator(pMenu);
    VmAppendItem(pMenu, L"IoViewBase_1945_0", L"版面布局", kVmCmdLayout);
    VmAppendSeparator(pMenu);
    VmAppendCopyPasteFont(pMenu);
    auto* pFrame = m_hWnd ? DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()) : nullptr;
    if (!pFrame) {
        // Outside a page nothing may change the layout, and there is nothing to paste into.
        VmRemoveSplitLockedItems(pMenu, true);
        VmRemoveCopyPaste(pMenu);
    } else if (pFrame->IsLockedSplit()) {
        pFrame->RemoveMenuItemsByName(pMenu, {});
    }
    // Inside a page, locked or not, copy and paste remain only when IsActiveCfmUserOnly holds.
    if (!CCfmManager::Instance().IsActiveCfmUserOnly())
        VmRemoveCopyPaste(pMenu);
}

// Offers NONE and the groups 1 to 31 for the view's manager, with the present group checked. A
// view without a manager gets no such popup.
void CIoViewBase::AppendIoViewGroupMenu(CNewMenu* pMenu)
{
    if (!pMenu || !m_pIoViewManager)
        return;
    CNewMenu* pGroup = pMenu->AppendODPopupMenu(VmTr(L"IoViewBase_1946_0", L"视图分组"));
    if (!pGroup)
        return;
    pGroup->AppendODMenu(L"NONE", MF_OWNERDRAW, kVmCmdGroupNone);
    VmAppendSeparator(pGroup);
    for (UINT nID = kVmCmdGroupNone + 1; nID <= kVmCmdGroupLast; ++nID) {
        CString StrGroup;
        // The caption is the distance from the NONE command: 63024 shows 1 and 63054 shows 31.
        StrGroup.Format(L"%u", nID - kVmCmdGroupNone);
        pGroup->AppendODMenu(StrGroup, MF_OWNERDRAW, nID);
    }
    // The group id is used as the same offset, so group 3 checks command 63026 and group 0 checks
    // NONE.
    pGroup->CheckMenuItem(UINT(kVmCmdGroupNone + m_pIoViewManager->GetGroupId()), MF_BYCOMMAND | MF_CHECKED);
}

// Loads the standard menu from the resource and adapts it to this view. The popup returned is part
// of menu, so it can be used only while the caller keeps menu alive. Null means the resource or
// its first popup is not there.
CNewMenu* CIoViewBase::BuildStdPopupMenu(CNewMenu& menu)
{
    if (!menu.LoadMenu(kVmStdMenuResource))
        return nullptr;
    VmLoadMenuIcons(&menu);
    CNewMenu* pPopup = menu.GetSubMenu(0);
    if (!pPopup)
        return nullptr;
    CNewMenu* pInsert = pPopup->GetSubMenu(VmTr(L"IoViewBase_1907_0", L"插入内容"));
    if (!pInsert)
        pInsert = pPopup->GetSubMenu(L"插入内容");
    AppendIoViewsMenu(pInsert, IsLockedSplit());
    // The resource already contains the switch command, so here it is taken out for a single view.
    // Without a manager it stays.
    if (m_pIoViewManager && m_pIoViewManager->GetIoViewCount() == 1)
        pPopup->DeleteMenu(kVmCmdSwitchContent, MF_BYCOMMAND);
    if (m_hWnd && DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame())) {
        RemoveLockedMenuItems(pPopup);
        if (!CCfmManager::Instance().IsActiveCfmUserOnly())
            VmRemoveCopyPaste(pPopup);
    }
    return pPopup;
}

// Opens the menu at the mouse pointer, even if a key called for it. The main frame is the owner
// and therefore receives the chosen command first.
void CIoViewBase::DoShowStdPopupMenu()
{
    CNewMenu menu;
    CNewMenu* pPopup = BuildStdPopupMenu(menu);
    if (pPopup) {
        CPoint pt;
        ::GetCursorPos(&pt);
        CWnd* pOwner = VmMainFrame();
        pPopup->TrackPopupMenu(TPM_VERTICAL, pt.x, pt.y, pOwner ? pOwner : AfxGetMainWnd());
    }
    // Also reached when no popup could be built, so a partly loaded menu is released too.
    menu.DestroyMenu();
}

// Block and mark commands are enabled only while the view has a current merchandise. Ids outside
// the tested ranges are left as they are.
void CIoViewBase::OnUpdateIoViewMenu(CCmdUI* pCmdUI)
{
    if (!pCmdUI)
        return;
    const UINT nID = pCmdUI->m_nID;
    CMerch* pMerch = GetMerchXml();
    if ((nID >= kVmCmdAddToUserBlockFirst && nID <= 63000) ||
        (nID >= kVmCmdAddToDefaultBlock && nID <= kVmCmdAddToBlock)) {
        pCmdUI->Enable(pMerch != nullptr);
        return;
    }
    if (nID >= kVmCmdMarkText && nID <= kVmCmdMarkLast) {
        pCmdUI->Enable(pMerch != nullptr);
        T_MarkData Mark;
        // Mark is read only after QueryMark has succeeded, so the order of the tests matters. A
        // merchandise with mark type 2 gets its check at command 46015, since 46013 + 2 = 46015.
        const bool bMarked = pMerch && CMarkManager::Instance().QueryMark(pMerch, Mark) &&
                             UINT(Mark.m_eType) + UINT(kVmCmdMarkText) == nID;
        pCmdUI->SetCheck(bMarked ? 1 : 0);
    }
}

// ---- the view's own commands ---------------------------------------------------------------------

void CIoViewBase::OnAddToUserBlockN(UINT nID)
{
    // If the view reports no current merchandise, the stored m_pMerchXml is used instead.
    CMerch* pMerch = GetMerchXml() ? GetMerchXml() : m_pMerchXml;
    if (!pMerch)
        return;
    CBlockArray aBlocks;
    CUserBlockManager::Instance()->GetBlocks(aBlocks);
    // The offset from 62000 is the index into the block list, so 62003 means the fourth block. The
    // list is read anew here, and an id beyond its end is dropped.
    const INT_PTR iIndex = INT_PTR(nID) - kVmCmdAddToUserBlockFirst;
    if (iIndex < 0 || iIndex >= aBlocks.GetSize())
        return;
    CUserBlockManager::Instance()->AddMerchToUserBlock(pMerch, aBlocks[iIndex].m_StrName, 1, true, true, nullptr);
}

// Handles adding to and removing from user blocks for the whole selection. Each case settles the
// block names first, by the default block or by a dialog, and then passes the merchandises to the
// main frame. An empty selection or a cancelled dialog sends nothing.
void CIoViewBase::OnUserBlockCommand(UINT nID)
{
    CArray<CMerch*, CMerch*> aMerchs;
    GetMerchXmls(aMerchs);
    // The last merchandise is the one the remove dialog and the notice below refer to, so it must
    // exist.
    if (aMerchs.IsEmpty() || !aMerchs[aMerchs.GetSize() - 1])
        return;
    CMainFrame* pMain = VmMainFrame();
    if (!pMain)
        return;
    CUserBlockManager* pBlocks = CUserBlockManager::Instance();
    // The frame asks the server and makes the local change when the server agrees.
    switch (nID) {
    case kVmCmdAddToDefaultBlock:
    case kVmCmdDelFromDefaultBlock: {
        const CString StrDefault = pBlocks->GetUserOptionsBlockName();
        if (StrDefault.IsEmpty())
            return;
        if (nID == kVmCmdDelFromDefaultBlock) {
            // Only what the watch list holds is removed; a request for nothing is not sent
            // (the answer would be taken as done), the user is told instead.
            CArray<CMerch*, CMerch*> aHeld;
            for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
                if (pBlocks->IsInUserOptions(aMerchs[i]))
                    aHeld.Add(aMerchs[i]);
            if (aHeld.IsEmpty()) {
                CMerch* pLast = aMerchs[aMerchs.GetSize() - 1];
                CString StrNote;
                StrNote.Format(VmTr(L"IoViewBase_2006_1", L"%s(%s)不在%s中"), LgConvertTS(pLast->m_MerchInfo.m_StrMerchCnName).GetString(),
                               pLast->GetCode().GetString(), StrDefault.GetString());
                ShowToastMessage(StrNote, 0, 2000);
                return;
            }
            // From here on the request covers just the held merchandises: of five selected with
            // two in the watch list, two are sent.
            aMerchs.Copy(aHeld);
        }
        pMain->RequestUserBlockMerchs(aMerchs, StrDefault, nID == kVmCmdAddToDefaultBlock);
        break;
    }
    case kVmCmdDelFromBlock: {
        CStringArray aNames;  // stored names, as the dialog returns them
        if (!SelectUserBlocksToRemove(aMerchs[aMerchs.GetSize() - 1], aNames))
            return;
        pMain->RequestUserBlockMerchs(aMerchs, aNames, false);
        break;
    }
    case kVmCmdAddToBlock: {
        T_Block Block;
        // A dialog closed with OK can still leave the name empty, and without a name there is no
        // block to address.
        if (!SelectUserBlock(Block) || Block.m_StrName.IsEmpty())
            return;
        pMain->RequestUserBlockMerchs(aMerchs, Block.m_StrName, true);
        break;
    }
    default:
        break;
    }
}

bool CIoViewBase::SelectUserBlock(T_Block& Block)
{
    return CDlgAddToBlock::SelectBlock(Block) != 0;
}

bool CIoViewBase::SelectUserBlocksToRemove(CMerch* pMerch, CStringArray& aNames)
{
    return CDlgRemoveFromBlock::SelectBlocks(pMerch, aNames) != 0;
}

// Sets, edits or removes the mark of the current merchandise and then repaints the view to show
// the change. The mark manager branch returns before that repaint.
void CIoViewBase::OnMarkCommand(UINT nID)
{
    CMerch* pMerch = GetMerchXml();
    if (!pMerch)
        return;
    CMarkManager& Marks = CMarkManager::Instance();
    if (nID == kVmCmdMarkRemove) {
        Marks.RemoveMark(pMerch);
    } else if (nID == kVmCmdMarkText) {
        RunMarkTextDialog(pMerch);
    } else if (nID > kVmCmdMarkText && nID <= kVmCmdMarkLast) {
        // The offset from 46013 is the mark type, so 46015 sets type 2. The text mark at offset 0
        // was handled above, because it needs a dialog.
        Marks.SetMark(pMerch, E_MarkType(nID - kVmCmdMarkText));
    } else if (nID == kVmCmdMarkManager) {
        if (CMainFrame* pMain = VmMainFrame())
            pMain->RunMarkManager();
        return;
    }
    if (m_hWnd)
        Invalidate();
}

// Modal, so the repaint in OnMarkCommand happens after the user has closed the dialog.
void CIoViewBase::RunMarkTextDialog(CMerch* pMerch)
{
    if (!pMerch)
        return;
    CDlgMarkText Dlg(this);
    Dlg.SetMerch(pMerch);
    Dlg.DoModal();
}

void CIoViewBase::OnFundsHoldingCommand()
{
    CMerch* pMerch = GetMerchXml();
    if (!pMerch)
        return;
    CDlgZhongCangChiGu Dlg(this);
    Dlg.SetMerch(pMerch);
    Dlg.DoModal();
}

// Edits the alarms of the current merchandise. Whether it already has some is settled before the
// dialog opens, and that answer decides later between modifying and adding. It needs the
// document's alarm center; without that or a merchandise nothing happens.
void CIoViewBase::OnMerchAlarmCommand()
{
    CMerch* pMerch = GetMerchXml();
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    CAlarmCenterNew* pCentre = pDoc ? pDoc->m_pAlarmCenter : nullptr;
    if (!pMerch || !pCentre)
        return;
    CDlgAlarmModifyNew Dlg(this);
    Dlg.SetMerchInfo(pMerch);
    CAlarmConditions Cdts;
    const bool bExisting = pCentre->GetMerchFixAlarms(pMerch, Cdts) != 0;
    if (bExisting)
        Dlg.SetConditions(Cdts);
    if (Dlg.DoModal() != IDOK)
        return;
    // The same object that carried the old conditions into the dialog now takes the edited ones.
    // This happens only after OK, so a cancelled dialog changes nothing.
    Dlg.GetConditions(Cdts);
    // Brings up the merchandise with the view type 33351 before the alarms are stored; without a
    // main frame the alarms are still stored.
    if (CMainFrame* pMain = VmMainFrame())
        pMain->ShowMerchInPage(pMerch->GetMarketId(), pMerch->GetCode(), 33351);
    if (bExisting) {
        pCentre->ModifyMerchAlarms(pMerch, Cdts);
    } else {
        pCentre->AddMerchAlarms(pMerch, Cdts);
        pCentre->ToXml();
    }
    // Set after both branches, for new and for changed alarms alike.
    pCentre->SetAlarmFlag(1);
}
