#include "dialog/news/DlgJPNews.h"

#include "app/AppServices.h"
#include "cefclient/JsBridgeRegistry.h"
#include "cefclient/WndJPNews.h"
#include "commonlib/Json.h"
#include "ctrlpack/SkinManager.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDlgJPNews, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgJPNews, CDialogEx)
    ON_WM_SIZE()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgJPNews::CDlgJPNews(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgJPNews::~CDlgJPNews()
{
    ClosePages();
    if (m_hWnd)
        DestroyWindow();
}

bool CDlgJPNews::T_NewsPage::IsAlive() const
{
    return m_hWnd && ::IsWindow(m_hWnd) && CWnd::FromHandlePermanent(m_hWnd) == m_pWnd;
}

void CDlgJPNews::ClosePages()
{
    // Each page window deletes itself as it ends.
    for (auto& entry : m_mapPages)
        if (entry.second.IsAlive())
            ::SendMessageW(entry.second.m_hWnd, WM_CLOSE, 0, 0);
    m_mapPages.clear();
}

BOOL CDlgJPNews::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);  // the strip and the pages are laid out by the window
    m_wndTabs.Create(WS_CHILD | WS_VISIBLE, CRect(), this, kTabStripId);
    m_wndTabs.SetLayoutStyle(CGuiTabWnd::kLayoutEqual);
    m_wndTabs.SetTabFixSize(kTabWidth);
    ApplySkin();
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    MoveWindow(0, 0, (work.right - work.left) / 10 * 6, (work.bottom - work.top) / 10 * 8);
    CenterWindow();
    return TRUE;
}

void CDlgJPNews::ApplySkin()
{
    if (!CSkinManager::HasInstance() || !m_wndTabs.m_hWnd)
        return;
    const COLORREF clrBk =
        CSkinManager::GetSkinType() == ESTWhite ? RGB(221, 225, 230) : RGB(44, 50, 55);
    const T_SkinThreeColor bk = CSkinManager::Ins()->GetThreeColor(0);
    const T_SkinThreeColor text = CSkinManager::Ins()->GetThreeColor(1);
    m_wndTabs.SetTabBkColor(bk.m_clrNormal, bk.m_clrSelect);
    m_wndTabs.SetTabTextColor(text.m_clrNormal, text.m_clrSelect);
    m_wndTabs.SetBkGround(FALSE, clrBk);
    SetBackgroundColor(clrBk);
    m_wndTabs.Invalidate();
}

CRect CDlgJPNews::PageRect() const
{
    CRect rc;
    GetClientRect(&rc);
    rc.top = std::min<LONG>(rc.bottom, m_wndTabs.GetFitHorW());
    return rc;
}

CWndJPNews* CDlgJPNews::GetPage(const CString& StrUrl) const
{
    const auto it = m_mapPages.find(StrUrl);
    return it == m_mapPages.end() || !it->second.IsAlive() ? nullptr : it->second.m_pWnd;
}

void CDlgJPNews::LayoutTabs()
{
    if (!m_hWnd || !m_wndTabs.m_hWnd)
        return;
    const int n = m_wndTabs.GetCount();
    const int c = std::max(0, m_wndTabs.GetCurtab());
    const int m = m_iVisibleTabs;
    // Too many tabs to show at once: the strip starts at the current one, or as late as lets
    // the last tabs fill it.
    int iFirst = 0;
    if (m > 0 && m < n)
        iFirst = c + m - 1 < n ? c : n - m + 1;
    CRect rc;
    GetClientRect(&rc);
    m_wndTabs.MoveWindow(0, 0, rc.Width(), m_wndTabs.GetFitHorW());
    m_wndTabs.SetShowBeginIndex(iFirst);
    ShowCurrentPage();
}

void CDlgJPNews::ShowCurrentPage()
{
    const int iTab = m_wndTabs.GetCurtab();
    if (iTab < 0 || iTab >= m_wndTabs.GetCount())
        return;
    const CString StrUrl = m_wndTabs.GetTabsValue(iTab);
    if (!GetPage(StrUrl)) {
        auto* pPage = new CWndJPNews;
        pPage->SetNewsUrl(StrUrl);
        if (!pPage->Create(kFirstPageId + iTab, this, PageRect()))
            return;  // the failed window deleted itself
        m_mapPages[StrUrl] = T_NewsPage{pPage, pPage->GetSafeHwnd()};
    }
    for (auto& [StrPageUrl, page] : m_mapPages) {
        if (!page.IsAlive())
            continue;
        if (StrPageUrl == StrUrl)
            page.m_pWnd->MoveWindow(PageRect());
        page.m_pWnd->ShowWindow(StrPageUrl == StrUrl ? SW_SHOW : SW_HIDE);
    }
}

BOOL CDlgJPNews::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (pHdr && pHdr->idFrom == kTabStripId && pHdr->code == UINT(TCN_SELCHANGE)) {
        ShowCurrentPage();
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    return CDialogEx::OnNotify(wParam, lParam, pResult);
}

void CDlgJPNews::ShowOrHide(BOOL bShow)
{
    if (!m_hWnd)
        return;
    if (!bShow) {
        ShowWindow(SW_HIDE);
        return;
    }
    ShowWindow(IsIconic() || IsZoomed() ? SW_RESTORE : SW_SHOW);
}

void CDlgJPNews::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    m_iVisibleTabs = std::max(0, (cx - 154) / kTabWidth);
    LayoutTabs();
    for (auto& entry : m_mapPages)
        if (entry.second.IsAlive())
            entry.second.m_pWnd->MoveWindow(PageRect());
}

void CDlgJPNews::OnClose()
{
    m_wndTabs.DeleteAll();
    ClosePages();
    ShowWindow(SW_HIDE);
}

void CDlgJPNews::OnCancel()
{
    OnClose();
}

void CDlgJPNews::OnOK()
{
    OnClose();
}

bool CDlgJPNews::UiNotifyUpdate()
{
    if (m_wndTabs.m_hWnd)
        m_wndTabs.Invalidate();
    return false;
}

void CDlgJPNews::SkinNotifyUpdate(const E_SkinFaceUpdate&)
{
    ApplySkin();
    // Every page shown tells its script the new style.
    Json::Value Style;
    if (!Json::Reader().parse(BuildWebStyleJson(), Style, false) || Style.isNull())
        return;
    for (auto& entry : m_mapPages)
        if (entry.second.IsAlive() && entry.second.m_pWnd->GetBrowserId() != -1)
            CJsBridgeRegistry::Instance()->ExecuteJs(L"updateUserConfig", Style, entry.second.m_pWnd->GetBrowserId());
}
