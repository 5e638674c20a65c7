// The tabbed splitter: pages behind a tab strip, exchanged by control ids, saved
// as a "TabSplitWnd" element and rebuilt from it through the child frame.
#include "ctrlpack/TabSplitWnd.h"
#include "ctrlpack/TabNameAsk.h"

#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "quotemodel/Language.h"
#include "quotemodel/UiNotify.h"

#include "wnd_internal.h"

#include <commonlib/XmlHelper.h>

#include <cstdlib>

namespace {

// Upper bound of the id scan in SetPage when no window holds kIdPage.
constexpr int kMaxHiddenPages = 256;

CString AppName()
{
    LPCTSTR name = AfxGetAppName();
    return name ? CString(name) : CString();
}

// The window itself, else its descendants in child order, depth first.
CView* FindFirstView(HWND hWnd)
{
    // The permanent map yields only existing C++ objects, so IsKindOf tests the real class and the
    // cast holds. Windows without such an object are still searched for children.
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CView)))
        return static_cast<CView*>(wnd);
    for (HWND h = ::GetWindow(hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (CView* v = FindFirstView(h))
            return v;
    return nullptr;
}

CView* FindFirstView(CWnd* pWnd)
{
    if (!pWnd || !pWnd->GetSafeHwnd())
        return nullptr;
    return FindFirstView(pWnd->GetSafeHwnd());
}

}  // namespace

// Re-colours the strip when the skin changes.
class CTabSplitWnd::CSkinWatcher : public IUiNotifyMsg {
public:
    explicit CSkinWatcher(CTabSplitWnd* pOwner) : m_pOwner(pOwner) { CUiNotifyCenter::GetInistance()->Register(this); }
    ~CSkinWatcher() override { CUiNotifyCenter::GetInistance()->UnRegister(this); }
    bool UiNotifyUpdate() override { return false; }
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override
    {
        if (eUpdate == ESFUSkin && m_pOwner->m_tabWnd.GetSafeHwnd())
            m_pOwner->ApplySkin();
    }

private:
    // Not owned: the splitter holds the watcher and resets it in its destructor, before its other
    // members go.
    CTabSplitWnd* m_pOwner;
};

IMPLEMENT_DYNAMIC(CTabSplitWnd, CSplitterWnd)

BEGIN_MESSAGE_MAP(CTabSplitWnd, CSplitterWnd)
    ON_NOTIFY(TCN_SELCHANGE, CTabSplitWnd::kIdTabStrip, &CTabSplitWnd::OnSelChangeTab)
    ON_COMMAND_RANGE(CTabSplitWnd::kCmdFirst, CTabSplitWnd::kCmdLast, &CTabSplitWnd::OnTabMenuCommand)
END_MESSAGE_MAP()

CTabSplitWnd::CTabSplitWnd()
    : m_nCurPage(-1), m_dwDelAll(0), m_bLoading(0), m_bAddingTabs(FALSE), m_nGroupID(-1)
{
    m_cxSplitter = m_cySplitter = 2;
    m_cxBorderShare = m_cyBorderShare = 0;
    m_cxSplitterGap = m_cySplitterGap = 2;
}

CTabSplitWnd::~CTabSplitWnd()
{
    // Runs before the members are destroyed, so the watcher unregisters while m_tabWnd still
    // exists.
    m_pSkinWatcher.reset();
    m_arrViews.RemoveAll();
}

void CTabSplitWnd::ApplySkin()
{
    CSkinManager* skin = CSkinManager::Ins();
    const T_SkinThreeColor text = skin->GetThreeColor(ESTCTabText);
    const T_SkinThreeColor back = skin->GetThreeColor(ESTCTabBk);
    // The strip's bitmaps when the program has them, else the skin's tab colours.
    m_tabWnd.SetBkGround(1, skin->GetOneColor(ESOCTabBk), 387, 388, 1, 0);
    m_tabWnd.SetTabTextColor(text.m_clrNormal, text.m_clrSelect);
    m_tabWnd.SetTabBkColor(back.m_clrNormal, back.m_clrSelect);
    m_tabWnd.SetTabFrameColor(skin->GetOneColor(ESOCTabFrame));
    if (m_hWnd)
        Invalidate(TRUE);
}

BOOL CTabSplitWnd::CreateEmptyTabs()
{
    // The strip starts with an empty rectangle; RecalcLayout gives it its place. Colours and the
    // skin watcher follow only once it exists, since both work on the strip.
    if (!m_tabWnd.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kIdTabStrip))
        return FALSE;
    m_tabWnd.SetUserCB(this);
    m_tabWnd.StyleDispl(CGuiTabWnd::kStyleSloped);
    ApplySkin();
    if (!m_pSkinWatcher)
        m_pSkinWatcher = std::make_unique<CSkinWatcher>(this);
    m_tabWnd.SetImageList(139, 16, 16, RGB(255, 0, 0));
    m_tabWnd.SetALingTabs(CGuiTabWnd::EABottom);
    m_tabWnd.ShowWindow(SW_SHOW);
    return TRUE;
}

CFrameWnd* CTabSplitWnd::GetChildFrame() const
{
    // Null until the splitter has a window, so callers test the frame before using it.
    return m_hWnd ? GetParentFrame() : nullptr;
}

CWnd* CTabSplitWnd::GetChildById(UINT nID) const
{
    if (!m_hWnd)
        return nullptr;
    // Looks at direct children only. The CWnd may be a temporary wrapper, so use the pointer at
    // once and do not store it.
    HWND h = ::GetDlgItem(m_hWnd, int(nID));
    return h ? CWnd::FromHandle(h) : nullptr;
}

// A window does not count as its own ancestor, which is why callers compare for equality as well.
BOOL CTabSplitWnd::IsAncestorOf(CWnd* pAncestor, CWnd* pWnd) const
{
    if (!pAncestor || !pWnd || !pAncestor->GetSafeHwnd())
        return FALSE;
    for (HWND h = ::GetParent(pWnd->GetSafeHwnd()); h; h = ::GetParent(h))
        if (h == pAncestor->GetSafeHwnd())
            return TRUE;
    return FALSE;
}

// The page on show carries the id kIdPage, and a hidden page carries its index plus one. With
// three pages and page 1 on show, the ids are 1, kIdPage and 3. This lookup goes by the strip's
// current tab, so it is right only while strip and windows agree.
CWnd* CTabSplitWnd::GetPageWnd(int nPage)
{
    if (nPage < 0 || nPage >= m_tabWnd.GetCount())
        return nullptr;
    return nPage == m_tabWnd.GetCurtab() ? GetChildById(kIdPage) : GetChildById(UINT(nPage + 1));
}

// ---- layout ---------------------------------------------------------------------------------------------------

void CTabSplitWnd::RecalcLayout()
{
    if (!m_hWnd)
        return;
    CRect c;
    GetClientRect(&c);
    // h is the strip's height plus one, or 0 once the last tab is deleted. With a fitting height
    // of 20, h is 21: the strip starts 19 pixels above the bottom and is 18 high, and the page
    // ends where the strip starts. The max calls keep a very small window from giving negative
    // sizes.
    const int h = m_dwDelAll ? 0 : m_tabWnd.GetFitHorW() + 1;
    if (m_tabWnd.GetSafeHwnd())
        m_tabWnd.MoveWindow(c.left + 1, c.bottom - h + 2, std::max(0, c.Width() - 2), std::max(0, h - 3), TRUE);
    if (CWnd* page = GetChildById(kIdPage))
        page->MoveWindow(c.left, c.top, c.Width(), std::max(0, c.Height() - h + 2), TRUE);
    DrawAllSplitBars(nullptr, 0, 0);
}

int CTabSplitWnd::HitTest(CPoint) const
{
    return 0;   // no bar to drag
}

void CTabSplitWnd::DrawAllSplitBars(CDC* pDC, int, int)
{
    CRect rc;
    GetClientRect(&rc);
    // Without a DC, as RecalcLayout calls it, this only marks the area for repainting; the frame
    // is drawn when a paint passes a DC.
    if (!pDC) {
        InvalidateRect(&rc);
        return;
    }
    // The frame around the strip in the strip's colour.
    CBrush brush(m_tabWnd.GetBkColor());
    pDC->FrameRect(&rc, &brush);
}

// ---- pages ----------------------------------------------------------------------------------------------------

void CTabSplitWnd::SetActiveChildView(int nPage, CView* pView)
{
    if (nPage < 0 || nPage >= m_tabWnd.GetCount())
        return;
    // Grows the list up to this page and fills the gap with null, so an unset page reads as having
    // no view. Setting page 2 in an empty list gives null, null, view. The pointers are not owned.
    if (m_arrViews.GetSize() < nPage + 1) {
        const int old = int(m_arrViews.GetSize());
        m_arrViews.SetSize(nPage + 1);
        for (int i = old; i <= nPage; ++i)
            m_arrViews[i] = nullptr;
    }
    m_arrViews[nPage] = pView;
}

CView* CTabSplitWnd::GetChildView(int nPage) const
{
    if (nPage < 0 || nPage >= m_tabWnd.GetCount() || nPage >= m_arrViews.GetSize())
        return nullptr;
    return m_arrViews[nPage];
}

// Searches the page's windows instead of the remembered list, so it also finds a view for a page
// that never had one recorded.
CView* CTabSplitWnd::GetPageView(int nPage)
{
    return FindFirstView(GetPageWnd(nPage));
}

// Brings a page to the front by exchanging control ids, then lays out again. While loading, the
// first page already holds kIdPage and the others hold their numbers. Otherwise the view of the
// page being left is remembered and the new page's view is activated. m_nCurPage must still be the
// old page on entry, since it gives the hidden page its number back.
void CTabSplitWnd::SetPage(int nPage)
{
    const int g = m_tabWnd.GetCurtab();
    if (g >= 0 && g < m_arrGroupIds.GetSize())
        m_nGroupID = m_arrGroupIds[g];
    CFrameWnd* frame = GetChildFrame();
    if (m_bLoading) {
        if (nPage != 0) {
            CWnd* shown = GetChildById(kIdPage);
            CWnd* next = GetChildById(UINT(nPage + 1));
            if (!shown || !next)
                return;
            // The old page gives up kIdPage before the new one takes it, or two children would
            // share the id and GetDlgItem could return either. Going from page 0 to page 2, the
            // old window becomes 1 and window 3 becomes kIdPage.
            shown->SetDlgCtrlID(m_nCurPage + 1);
            shown->ShowWindow(SW_HIDE);
            next->SetDlgCtrlID(kIdPage);
            next->ShowWindow(SW_SHOW);
        }
        if (nPage >= 0 && nPage < m_arrViews.GetSize() && m_arrViews[nPage] && frame)
            frame->SetActiveView(m_arrViews[nPage], TRUE);
        m_bLoading = 0;
    } else {
        // Selecting the page already on show changes nothing; after the exchange no child would
        // carry its number.
        if (nPage == m_nCurPage)
            return;
        // Remembers which view was active on the page being left, so that returning activates it
        // again. A current page of -1 is dropped by the range check in SetActiveChildView.
        if (nPage >= 0 && nPage < m_tabWnd.GetCount() && frame)
            SetActiveChildView(m_nCurPage, frame->GetActiveView());
        if (CWnd* shown = GetChildById(kIdPage)) {
            shown->SetDlgCtrlID(m_nCurPage + 1);
            shown->ShowWindow(SW_HIDE);
        } else {
            // No window holds kIdPage, so the numbered pages are hidden from 1 up, stopping at the
            // first missing id.
            for (int id = 1; id <= kMaxHiddenPages; ++id) {
                CWnd* w = GetChildById(UINT(id));
                if (!w)
                    break;
                w->ShowWindow(SW_HIDE);
            }
        }
        if (CWnd* next = GetChildById(UINT(nPage + 1))) {
            next->SetDlgCtrlID(kIdPage);
            next->ShowWindow(SW_SHOW);
            // The remembered view comes first; a page without one gets the first view found in its
            // window tree.
            CView* view = GetChildView(nPage);
            if (!view)
                view = GetPageView(nPage);
            if (view && view->GetSafeHwnd() && frame)
                frame->SetActiveView(view, TRUE);
        }
    }
    m_nCurPage = nPage;
    RecalcLayout();
}

void CTabSplitWnd::OnSelChangeTab(NMHDR*, LRESULT* pResult)
{
    // The flag is set while code itself changes the strip, so those selection notices do not
    // switch pages a second time.
    if (!m_bAddingTabs) {
        const int cur = m_tabWnd.GetCurtab();
        SetPage(cur);
        if (cur >= 0 && cur < m_arrGroupIds.GetSize())
            m_nGroupID = m_arrGroupIds[cur];
    }
    *pResult = 0;
}

void CTabSplitWnd::SetPageByIoView(CWnd* pWnd)
{
    if (!pWnd || !IsAncestorOf(this, pWnd))
        return;
    const int g = m_tabWnd.GetCurtab();
    int found = 0;
    for (int i = 1; i <= m_tabWnd.GetCount(); ++i) {
        // The selected page has no window under its own number, so it is looked up through
        // kIdPage.
        if (i == g + 1) {
            if (IsAncestorOf(GetChildById(kIdPage), pWnd) || GetChildById(kIdPage) == pWnd)
                return;   // on the page shown
        } else if (CWnd* page = GetChildById(UINT(i)); page && (IsAncestorOf(page, pWnd) || page == pWnd)) {
            found = i;
        }
    }
    if (found) {
        // found is a control id, one more than the page index. The windows change first and the
        // strip follows.
        SetPage(found - 1);
        m_bAddingTabs = TRUE;   // the page is shown already
        m_tabWnd.SetCurtab(found - 1, FALSE);
        m_bAddingTabs = FALSE;
    }
}

// Returns the page number counted from 1, or -1 if the window is on no page. A window on the third
// page gives 3, while SetPage and DelTab would take 2.
long CTabSplitWnd::GetIoViewPage(CWnd* pWnd)
{
    if (!pWnd)
        return -1;
    const int g = m_tabWnd.GetCurtab();
    CWnd* shown = GetChildById(kIdPage);
    if (shown && (IsAncestorOf(shown, pWnd) || shown == pWnd))
        return g + 1;
    for (int i = 1; i <= m_tabWnd.GetCount(); ++i) {
        if (i == g + 1)
            continue;
        CWnd* page = GetChildById(UINT(i));
        if (page && (IsAncestorOf(page, pWnd) || page == pWnd))
            return i;
    }
    return -1;
}

void CTabSplitWnd::AddGroupID(long nID)
{
    // Every group a child frame hands out (up to 256) is kept, so the page saves it.
    if (nID >= 0 && nID <= 256)
        m_arrGroupIds.Add(nID);
}

void CTabSplitWnd::RemoveGroupID(int nPage)
{
    // Entries line up with pages only while both counts are equal; otherwise nothing is removed.
    // Call this before the tab leaves the strip, or the counts no longer match.
    if (m_arrGroupIds.GetSize() == m_tabWnd.GetCount() && nPage >= 0 && nPage < m_arrGroupIds.GetSize())
        m_arrGroupIds.RemoveAt(nPage);
}

long CTabSplitWnd::GetGroupIDAt(int nPage) const
{
    return (nPage >= 0 && nPage < m_arrGroupIds.GetSize()) ? m_arrGroupIds[nPage] : 0;
}

// Deletes the page on show: the window destroyed is the one under kIdPage, so nPage should be the
// strip's current tab, as the menu passes it. Deleting the last page can delete this object too,
// so a caller must not touch the splitter afterwards.
void CTabSplitWnd::DelTab(int nPage)
{
    const int n = m_tabWnd.GetCount();
    if (nPage < 0 || nPage >= n)
        return;
    CFrameWnd* frame = GetChildFrame();
    if (n == 1) {
        m_dwDelAll = 1;
        if (m_arrGroupIds.GetSize() == 0)
            return;   // the strip vanishes at the next layout
        // The frame gets the group before the entry is removed and the splitter goes.
        if (frame)
            frame->SendMessage(UM_ChildFrameSetGroupId, WPARAM(m_arrGroupIds[nPage]));
        RemoveGroupID(nPage);
        CWnd* page = GetChildById(kIdPage);
        // Id and parent are read while the splitter still has them. Its id is then cleared so that
        // the page can take it without a duplicate.
        const int myId = GetDlgCtrlID();
        CWnd* parent = GetParent();
        // The single page takes the tabbed splitter's place.
        SetDlgCtrlID(0);
        if (page && parent) {
            // The page must move out before DestroyWindow, which destroys all children still
            // inside.
            page->SetParent(parent);
            page->SetDlgCtrlID(myId);
        }
        if (frame)
            frame->RecalcLayout(TRUE);
        DestroyWindow();
        // Requires the splitter to have been allocated with new.
        delete this;
        return;
    }
    RemoveGroupID(nPage);
    // Page 0 comes to the front afterwards: now window 1, or window 2 when page 0 itself is
    // deleted. It is fetched here because the renumbering below reuses the ids.
    CWnd* next = GetChildById(nPage == 0 ? 2u : 1u);
    if (CWnd* cur = GetChildById(kIdPage))
        cur->DestroyWindow();
    if (nPage < m_arrViews.GetSize())
        m_arrViews.RemoveAt(nPage);
    m_bAddingTabs = TRUE;
    m_tabWnd.DeleteTab(nPage);
    // Closes the gap in the numbers, going upwards so each target id has been vacated. Deleting
    // page 1 of four leaves 1, 3 and 4; 3 becomes 2, 4 becomes 3, and window 1 then takes kIdPage.
    for (int id = nPage == 0 ? 3 : nPage + 2; id <= n; ++id)
        if (CWnd* w = GetChildById(UINT(id)))
            w->SetDlgCtrlID(id - 1);
    if (next) {
        next->SetDlgCtrlID(kIdPage);
        next->ShowWindow(SW_SHOW);
    }
    // Set directly instead of through SetPage, because the windows have already been exchanged.
    m_nCurPage = 0;
    m_tabWnd.SetCurtab(0, FALSE);
    m_bAddingTabs = FALSE;
    for (int id = 2; id <= m_tabWnd.GetCount() - 1; ++id)
        if (CWnd* w = GetChildById(UINT(id)))
            w->ShowWindow(SW_HIDE);
    if (CView* view = GetPageView(0); view && frame)
        frame->SetActiveView(view, TRUE);
    RecalcLayout();
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// ---- layout XML -----------------------------------------------------------------------------------------------

CString CTabSplitWnd::PageToXml(int nPage)
{
    // Goes by m_nCurPage, which changes together with the ids, rather than by the strip's
    // selection.
    CWnd* page = nPage == m_nCurPage ? GetChildById(kIdPage) : GetChildById(UINT(nPage + 1));
    if (!page)
        return CString();
    CView* view = nPage < m_arrViews.GetSize() ? m_arrViews[nPage] : nullptr;
    // A nested splitter writes itself; any other window goes to the installed writer. With
    // neither, the result is empty, and AddTabFromXml refuses a tab item without a pane.
    if (page->IsKindOf(RUNTIME_CLASS(CBiSplitterWnd)))
        return static_cast<CBiSplitterWnd*>(page)->ToXml(view);
    if (CBiSplitterWnd::PFN_PaneXmlWriter writer = CBiSplitterWnd::GetPaneXmlWriter())
        return writer(page, view);
    return CString();
}

CString CTabSplitWnd::ToXml()
{
    const CString element(GetXmlElementValue());
    CString style;
    style.Format(L"%d", int(m_tabWnd.GetStyleDispl()));
    CString xml;
    xml.Format(L"<%s  %s=\"%s\" %s=\"%s\"  %s=\"%d\" > \n ", element.GetString(), L"Align", L"", L"Style",
               style.GetString(), L"Current", m_tabWnd.GetCurtab());
    // Writes one element per tab in strip order, with the pane's XML nested inside. The title is
    // escaped because a user may type characters such as & or <.
    for (int i = 0; i < m_tabWnd.GetCount(); ++i) {
        CString item;
        // Pages without a group entry (numbers the table does not keep) save group 0.
        item.Format(L"<%s  %s=\"%s\"  %s =\"%d\" > \n", L"TabItem", L"Name",
                    XmlEscape(std::wstring(m_tabWnd.GetTabsTitle(i).GetString())).c_str(), L"GroupId",
                    int(GetGroupIDAt(i)));
        xml += item;
        xml += PageToXml(i);
        xml += L"</TabItem> \n";
    }
    xml += L"</" + element + L"> \n";
    return xml;
}

DWORD CTabSplitWnd::FromXml(TiXmlElement* pElement)
{
    m_arrViews.RemoveAll();
    m_arrGroupIds.RemoveAll();
    // Makes the next SetPage treat the windows as freshly created, with page 0 under kIdPage.
    m_bLoading = 1;
    if (!pElement || strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return 0;
    (void)pElement->Attribute("Align");
    const char* style = pElement->Attribute("Style");
    m_tabWnd.StyleDispl(style ? DWORD(std::atoi(style)) : DWORD(CGuiTabWnd::kStyleSloped));
    const char* current = pElement->Attribute("Current");
    const int cur = current ? std::atoi(current) : 0;
    for (TiXmlElement* child = pElement->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (strcmp(child->Value(), "TabItem") != 0)
            continue;
        // One failed tab ends the load with 0; tabs added before it stay in the strip.
        if (!AddTabFromXml(child))
            return 0;
    }
    // A current page other than 0 comes to the front through the strip's notification.
    m_tabWnd.SetCurtab(cur, FALSE);
    // The strip already stands on tab 0 after the last AddTabFromXml, so the first page is
    // activated here directly.
    if (cur == 0)
        SetPage(0);
    return 1;
}

BOOL CTabSplitWnd::AddTabFromXml(TiXmlElement* pElement)
{
    CFrameWnd* frame = GetChildFrame();
    if (!pElement || strcmp(pElement->Value(), "TabItem") != 0 || !frame)
        return FALSE;
    CString name(GetXmlAttrW(pElement, "Name", AppName()).c_str());
    const char* group = pElement->Attribute("GroupId");
    // Added even when the attribute is absent, so that groups stay in step with tabs.
    m_arrGroupIds.Add(group ? std::atol(group) : 0);
    // Adding the tab and going back to tab 0 would otherwise switch pages before the pane's window
    // exists.
    m_bAddingTabs = TRUE;
    m_tabWnd.Addtab(name, name, name, name, L"");
    const int n = m_tabWnd.GetCount();
    m_tabWnd.SetCurtab(0, FALSE);
    m_bAddingTabs = FALSE;
    m_nCurPage = 0;
    for (TiXmlElement* child = pElement->FirstChildElement(); child; child = child->NextSiblingElement()) {
        const bool view = strcmp(child->Value(), "PlexarView") == 0;
        const bool split = strcmp(child->Value(), CBiSplitterWnd::GetXmlElementValue()) == 0;
        if (!view && !split)
            continue;
        T_SplitXmlCreateParam param;
        param.m_pElement = child;
        param.m_pParent = this;
        // Follows the id scheme: the first page gets kIdPage, the second 2, the third 3.
        param.m_iPane = n == 1 ? int(kIdPage) : n;
        // The message must be sent, not posted, since param lives on this stack frame. Only the
        // first recognised pane is created, and a nonzero reply means success.
        return frame->SendMessage(view ? UM_ChildFrameCreateViewXml : UM_ChildFrameCreateSplitXml, 0,
                                  reinterpret_cast<LPARAM>(&param)) != 0;
    }
    return FALSE;
}

// ---- the tabs' context menu -----------------------------------------------------------------------------------

void CTabSplitWnd::OnTabContextMenu(CPoint point, long)
{
    CNewMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    menu.AppendODMenu(L"标签页改名", MF_OWNERDRAW, kCmdRename, -1);
    menu.AppendODMenu(L"增加标签页", MF_OWNERDRAW, kCmdAdd, -1);
    menu.AppendODMenu(L"删除标签页", MF_OWNERDRAW, kCmdDelete, -1);
    // The style submenu is offered only while the first tab is selected.
    if (m_tabWnd.GetCurtab() == 0) {
        menu.AppendODMenu(L"", MF_SEPARATOR | MF_OWNERDRAW, 0, -1);
        if (CNewMenu* styles = menu.AppendODPopupMenu(L"标签页风格")) {
            styles->AppendODMenu(L"风格1", MF_OWNERDRAW, kCmdStyle1, -1);
            styles->AppendODMenu(L"风格2", MF_OWNERDRAW, kCmdStyle2, -1);
            styles->AppendODMenu(L"风格3", MF_OWNERDRAW, kCmdStyle3, -1);
        }
    }
    // The point arrives in the strip's client coordinates, while the popup needs screen
    // coordinates. The choice comes back to this window as a command for OnTabMenuCommand.
    m_tabWnd.ClientToScreen(&point);
    menu.TrackPopupMenu(TPM_VERTICAL, point.x, point.y, this);
}

void CTabSplitWnd::OnTabMenuCommand(UINT nID)
{
    const int g = m_tabWnd.GetCurtab();
    switch (nID) {
    case kCmdRename:
        RenamePage(g);
        break;
    case kCmdAdd: {
        // The active view asks its frame for a new page beside it.
        CFrameWnd* frame = GetChildFrame();
        CView* view = frame ? frame->GetActiveView() : nullptr;
        if (!view)
            view = GetPageView(g);
        if (view && view->GetSafeHwnd())
            view->SendMessage(WM_COMMAND, kCmdViewInsertTab);
        break;
    }
    case kCmdDelete:
        // May delete this object, so nothing after it may use a member.
        DelTab(g);
        break;
    default:
        // Turns the command id into a style number. The literal 810 is tied to the command ids, so
        // both must change together.
        if (nID >= kCmdStyle1 && nID <= kCmdStyle1 + 7)
            m_tabWnd.StyleDispl(DWORD(nID - 810));
        break;
    }
}

BOOL CTabSplitWnd::RenamePage(int nPage)
{
    if (nPage < 0 || nPage >= m_tabWnd.GetCount())
        return FALSE;
    // The dialog edits a copy, so a cancelled rename leaves the tab's title as it was.
    CString name = m_tabWnd.GetTabsTitle(nPage);
    // The tab-name dialog, owned by no window.
    if (!wnd::AskTabName(nullptr, name))
        return FALSE;
    m_tabWnd.SetTabsTitle(nPage, name, name);
    return TRUE;
}
