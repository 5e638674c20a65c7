#include "dialog/news/DlgJPNews.h"

#include "cefclient/WndCef.h"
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
    if (m_hWnd)
        DestroyWindow();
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
    // What shows of a page before it is drawn follows the skin.
    for (auto& entry : m_mapPages)
        entry.second->SetBackColor(CSkinManager::Ins()->GetOneColor(0));
}

CRect CDlgJPNews::PageRect() const
{
    CRect rc;
    GetClientRect(&rc);
    rc.top = std::min<LONG>(rc.bottom, m_wndTabs.GetFitHorW());
    return rc;
}

CWndCef* CDlgJPNews::GetPage(const CString& StrUrl) const
{
    const auto it = m_mapPages.find(StrUrl);
    return it == m_mapPages.end() ? nullptr : it->second.get();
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
        auto pPage = std::make_unique<CWndCef>();
        if (CSkinManager::HasInstance())
            pPage->SetBackColor(CSkinManager::Ins()->GetOneColor(0));
        if (!pPage->Create(kFirstPageId + iTab, this, PageRect(), StrUrl))
            return;
        m_mapPages[StrUrl] = std::move(pPage);
    }
    for (auto& [StrPageUrl, pPage] : m_mapPages) {
        if (StrPageUrl == StrUrl)
            pPage->MoveWindow(PageRect());
        pPage->ShowWindow(StrPageUrl == StrUrl ? SW_SHOW : SW_HIDE);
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
        entry.second->MoveWindow(PageRect());
}

void CDlgJPNews::OnClose()
{
    m_wndTabs.DeleteAll();
    for (auto& entry : m_mapPages)
        if (entry.second->m_hWnd)
            entry.second->DestroyWindow();
    m_mapPages.clear();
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
}
