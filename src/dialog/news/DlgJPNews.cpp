#include "dialog/news/DlgJPNews.h"

#include "cefclient/WndJPNews.h"
#include "commonlib/ImageUtil.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/news/WebPageCalls.h"
#include "gdiplus.h"

#include <algorithm>
#include <memory>

IMPLEMENT_DYNAMIC(CDlgJPNews, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgJPNews, CDialogEx)
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// The strip row's places: the logo at x 5, the two scroll buttons after a gap of 24, the strip.
constexpr int kNewsLogoX = 5;
constexpr int kNewsScrollGap = 24;
constexpr int kNewsScrollWidth = 24;
constexpr int kNewsReservedWidth = 154;  // logo gap, scroll buttons and the room on the right

int NewsLogoWidth()
{
    for (const CString& StrRoot : {CPathFactory::GetAppPath(), CPathFactory::GetResourcePath()}) {
        if (StrRoot.IsEmpty())
            continue;
        std::unique_ptr<Gdiplus::Image> pLogo(ImageFromFile(StrRoot + L"image/loginLogo.png"));
        if (pLogo)
            return int(pLogo->GetWidth());
    }
    return 0;
}

COLORREF NewsButtonBack()
{
    return CSkinManager::GetSkinType() == ESTWhite ? RGB(221, 225, 230) : RGB(44, 50, 55);
}

} // namespace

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
    m_iLogoWidth = NewsLogoWidth();
    m_wndTabs.Create(WS_CHILD | WS_VISIBLE, CRect(), this, kTabStripId);
    m_wndTabs.SetLayoutStyle(CGuiTabWnd::kLayoutEqual);
    m_wndTabs.SetTabFixSize(kTabWidth);
    m_wndTabs.SetCloseMark(TRUE);  // the cross on the current tab closes it
    ApplySkin();
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    MoveWindow(0, 0, (work.right - work.left) / 10 * 6, (work.bottom - work.top) / 10 * 8);
    CenterWindow();
    CUiNotifyCenter::GetInistance()->Register(this);
    return TRUE;
}

void CDlgJPNews::OnDestroy()
{
    CUiNotifyCenter::GetInistance()->UnRegister(this);
    CDialogEx::OnDestroy();
}

void CDlgJPNews::ApplySkin()
{
    if (!CSkinManager::HasInstance() || !m_wndTabs.m_hWnd)
        return;
    const COLORREF clrBk = NewsButtonBack();
    const T_SkinThreeColor bk = CSkinManager::Ins()->GetThreeColor(0);
    const T_SkinThreeColor text = CSkinManager::Ins()->GetThreeColor(1);
    m_wndTabs.SetTabBkColor(bk.m_clrNormal, bk.m_clrSelect);
    m_wndTabs.SetTabTextColor(text.m_clrNormal, text.m_clrSelect);
    m_wndTabs.SetBkGround(FALSE, clrBk);
    SetBackgroundColor(clrBk);
    m_wndTabs.Invalidate();
    Invalidate();
}

CRect CDlgJPNews::PageRect() const
{
    CRect rc;
    GetClientRect(&rc);
    rc.top = std::min<LONG>(rc.bottom, std::max<int>(kStripRowHeight, m_wndTabs.GetFitHorW()));
    return rc;
}

CRect CDlgJPNews::GetScrollRect(UINT nId) const
{
    const int x = m_iLogoWidth + kNewsScrollGap + (nId == kScrollRightId ? kNewsScrollWidth : 0);
    return CRect(x, 2, x + kNewsScrollWidth, kStripRowHeight - 2);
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
    int x = 0, cx = 0;
    if (m < n) {
        // One tab less than there is room for, from the current one or as late as lets
        // the last tabs fill the strip; the scroll buttons reach the others.
        m_bOverflow = true;
        x = m_iLogoWidth + kNewsScrollGap + 2 * kNewsScrollWidth;
        cx = std::max(0, (m - 1) * kTabWidth);
        const int iFirst = std::max(0, c + m - 1 < n ? c : n - m + 1);
        m_wndTabs.SetShowRange(iFirst, std::max(iFirst, iFirst + m - 1));
    } else {
        m_bOverflow = false;
        x = m_iLogoWidth + kNewsScrollGap;
        cx = n * kTabWidth;
        m_wndTabs.SetShowRange(0, n);
    }
    m_wndTabs.MoveWindow(x, 0, cx, std::min<int>(kStripRowHeight, m_wndTabs.GetFitHorW()));
    if (IsIconic())
        m_bOverflow = false;
    UpdateScrollButtons();
    ShowCurrentPage();
}

void CDlgJPNews::UpdateScrollButtons()
{
    const int n = m_wndTabs.GetCount();
    const int c = m_wndTabs.GetCurtab();
    // On the last tab only the left one works, on the first only the right one.
    m_bLeftEnabled = m_bOverflow && c != 0;
    m_bRightEnabled = m_bOverflow && c != n - 1;
    if (m_hWnd)
        InvalidateRect(CRect(0, 0, m_iLogoWidth + kNewsScrollGap + 2 * kNewsScrollWidth, kStripRowHeight));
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

void CDlgJPNews::ScrollTabs(UINT nId)
{
    const int n = m_wndTabs.GetCount();
    const int c = m_wndTabs.GetCurtab();
    const int m = m_iVisibleTabs;
    if (nId == kScrollLeftId) {
        if (c + m - 2 < n)
            m_wndTabs.SetShowRange(std::max(0, c - 1), std::max(0, c + m - 2));
        if (c - 1 >= 0)
            m_wndTabs.SetCurtab(c - 1);
    } else {
        if (c - m + 3 > 0)
            m_wndTabs.SetShowRange(c - m + 3, c + 2);
        if (c + 1 < n)
            m_wndTabs.SetCurtab(c + 1);
    }
    UpdateScrollButtons();
}

void CDlgJPNews::CloseCurrentTab()
{
    const int iTab = m_wndTabs.GetCurtab();
    if (iTab < 0 || iTab >= m_wndTabs.GetCount())
        return;
    const bool bLast = m_wndTabs.GetCount() == 1;
    const auto it = m_mapPages.find(m_wndTabs.GetTabsValue(iTab));
    if (it != m_mapPages.end()) {
        if (it->second.IsAlive())
            ::SendMessageW(it->second.m_hWnd, WM_CLOSE, 0, 0);
        m_mapPages.erase(it);
    }
    m_wndTabs.DeleteTab(iTab);
    if (bLast) {
        ShowWindow(SW_HIDE);
        return;
    }
    m_wndTabs.SetCurtab(std::min(iTab, m_wndTabs.GetCount() - 1), FALSE);
    LayoutTabs();
}

BOOL CDlgJPNews::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (pHdr && pHdr->idFrom == kTabStripId && pHdr->code == UINT(TCN_SELCHANGE)) {
        ShowCurrentPage();
        UpdateScrollButtons();
        if (pResult)
            *pResult = 0;
        return TRUE;
    }
    if (pHdr && pHdr->idFrom == kTabStripId && pHdr->code == UINT(kTabCloseCode)) {
        CloseCurrentTab();
        if (pResult)
            *pResult = 1;
        return TRUE;
    }
    return CDialogEx::OnNotify(wParam, lParam, pResult);
}

BOOL CDlgJPNews::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nId = LOWORD(wParam);
    if (lParam == 0 && (nId == kScrollLeftId || nId == kScrollRightId))
        ScrollTabs(nId);
    return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgJPNews::OnLButtonDown(UINT nFlags, CPoint point)
{
    for (UINT nId : {UINT(kScrollLeftId), UINT(kScrollRightId)})
        if (m_bOverflow && IsScrollEnabled(nId) && GetScrollRect(nId).PtInRect(point)) {
            SendMessage(WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED), 0);
            return;
        }
    CDialogEx::OnLButtonDown(nFlags, point);
}

void CDlgJPNews::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    const COLORREF clrBack = NewsButtonBack();
    dc.FillSolidRect(CRect(0, 0, rc.Width(), kStripRowHeight), clrBack);
    // The logo: a small mark in the skin's text colour where no picture is installed.
    if (m_iLogoWidth > 0) {
        for (const CString& StrRoot : {CPathFactory::GetAppPath(), CPathFactory::GetResourcePath()}) {
            std::unique_ptr<Gdiplus::Image> pLogo(StrRoot.IsEmpty() ? nullptr
                                                                     : ImageFromFile(StrRoot + L"image/loginLogo.png"));
            if (!pLogo)
                continue;
            Gdiplus::Graphics g(dc.GetSafeHdc());
            g.DrawImage(pLogo.get(), kNewsLogoX, (kStripRowHeight - int(pLogo->GetHeight())) / 2,
                        int(pLogo->GetWidth()), int(pLogo->GetHeight()));
            break;
        }
    }
    if (!m_bOverflow)
        return;
    const bool bWhite = CSkinManager::GetSkinType() == ESTWhite;
    for (UINT nId : {UINT(kScrollLeftId), UINT(kScrollRightId)}) {
        const CRect rcButton = GetScrollRect(nId);
        const bool bEnabled = IsScrollEnabled(nId);
        const COLORREF clrArrow = bEnabled ? (bWhite ? RGB(60, 64, 72) : RGB(220, 224, 230))
                                           : (bWhite ? RGB(170, 174, 180) : RGB(96, 102, 110));
        // A drawn arrow: a filled triangle pointing the way the tabs move.
        const CPoint c = rcButton.CenterPoint();
        const int d = nId == kScrollLeftId ? -1 : 1;
        POINT aPoints[3] = {{c.x + 4 * d, c.y}, {c.x - 3 * d, c.y - 6}, {c.x - 3 * d, c.y + 6}};
        CBrush brush(clrArrow);
        CPen pen(PS_SOLID, 1, clrArrow);
        CBrush* pOldBrush = dc.SelectObject(&brush);
        CPen* pOldPen = dc.SelectObject(&pen);
        dc.Polygon(aPoints, 3);
        dc.SelectObject(pOldBrush);
        dc.SelectObject(pOldPen);
    }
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
    m_iVisibleTabs = std::max(0, (cx - m_iLogoWidth - kNewsReservedWidth) / kTabWidth);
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
    // Every page with a browser tells its script the new style.
    for (auto& entry : m_mapPages)
        if (entry.second.IsAlive())
            SendUpdateUserConfig(entry.second.m_pWnd->GetBrowserId());
}
