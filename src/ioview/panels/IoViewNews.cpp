#include "ioview/panels/IoViewNews.h"

#include "commonlib/UrlParser.h"

IMPLEMENT_DYNCREATE(CIoViewNews, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewNews, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CString CIoViewNews::BuildNewsInfoUrl(const CString& StrQuery)
{
    UrlParser Url(L"alias://newsInfo");
    if (Url.GetUrl().IsEmpty())
        return CString();  // no configured page: nothing to add to
    if (!StrQuery.IsEmpty())
        Url.SetQuery(StrQuery.GetString(), true);
    return Url.GetUrl();
}

int CIoViewNews::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    CRect rc;
    GetClientRect(&rc);
    if (!m_wndCef.Create(kWndCefId, this, rc, m_StrPendingUrl))
        return -1;
    m_StrPendingUrl.Empty();
    return 0;
}

void CIoViewNews::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    if (m_wndCef.m_hWnd)
        m_wndCef.MoveWindow(0, 0, cx, cy);
}

void CIoViewNews::NavigateTo(const CString& StrUrl, BOOL bForce)
{
    if (StrUrl.IsEmpty())
        return;
    if (!m_wndCef.m_hWnd) {
        m_StrPendingUrl = StrUrl;
        return;
    }
    if (!bForce && m_wndCef.GetUrl() == StrUrl)
        return;
    m_wndCef.Navigate(StrUrl);
}

CString CIoViewNews::GetUrl() const
{
    return m_wndCef.m_hWnd ? m_wndCef.GetUrl() : m_StrPendingUrl;
}
