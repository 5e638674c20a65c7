#include "dialog/news/DlgAdvertise.h"

#include "commonlib/ImageUtil.h"
#include "ioview/chart/IoViewChart.h"

#include "gdiplus.h"

IMPLEMENT_DYNAMIC(CDlgAdvertise, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgAdvertise, CDialogEx)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
END_MESSAGE_MAP()

void CDlgAdvertise::ImageDeleter::operator()(Gdiplus::Image* p) const
{
    delete p;
}

CDlgAdvertise::CDlgAdvertise(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgAdvertise::~CDlgAdvertise() = default;

BOOL CDlgAdvertise::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    return TRUE;
}

void CDlgAdvertise::SetChart(CIoViewChart* pChart)
{
    m_pChart = pChart;
    if (!m_pChart && m_hWnd) {
        KillTimer(kTimerFollow);
        ShowWindow(SW_HIDE);
    }
}

bool CDlgAdvertise::SetPicture(const CString& StrPath)
{
    m_pImage.reset(StrPath.IsEmpty() ? nullptr : ImageFromFile(StrPath));
    if (m_pImage && (m_pImage->GetLastStatus() != Gdiplus::Ok || m_pImage->GetWidth() == 0))
        m_pImage.reset();
    if (m_hWnd)
        Invalidate();
    return m_pImage != nullptr;
}

bool CDlgAdvertise::PlaceOverChart()
{
    if (!m_pChart || !m_pImage || !::IsWindow(m_pChart->GetSafeHwnd()) || !m_pChart->IsWindowVisible() ||
        !m_pChart->CanShowAdvertise())
        return false;
    CRect rc;
    if (!m_pChart->GetAdvertiseRect(int(m_pImage->GetWidth()), int(m_pImage->GetHeight()), &rc) || rc.IsRectEmpty())
        return false;
    SetWindowPos(&wndTop, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE);
    return true;
}

bool CDlgAdvertise::IsReadyToShow()
{
    if (!m_hWnd)
        return false;
    if (!PlaceOverChart()) {
        KillTimer(kTimerFollow);
        ShowWindow(SW_HIDE);
        return false;
    }
    SetTimer(kTimerFollow, kFollowMs, nullptr);
    return true;
}

void CDlgAdvertise::StartTimer()
{
    if (m_hWnd)
        SetTimer(kTimerShow, kShowMs, nullptr);
}

void CDlgAdvertise::SetImageFont(const LOGFONT& Font)
{
    m_ImageFont = Font;
    m_Font.DeleteObject();
    if (m_Font.CreateFontIndirect(&m_ImageFont) && m_hWnd)
        SetFont(&m_Font, TRUE);
}

void CDlgAdvertise::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerShow) {
        KillTimer(kTimerShow);
        if (IsReadyToShow())
            ShowWindow(SW_SHOWNOACTIVATE);
        return;
    }
    if (nIDEvent == kTimerFollow && IsWindowVisible() && !PlaceOverChart()) {
        // The chart went or can no longer show it.
        KillTimer(kTimerFollow);
        ShowWindow(SW_HIDE);
        return;
    }
    CDialogEx::OnTimer(nIDEvent);
}

BOOL CDlgAdvertise::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDlgAdvertise::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty())
        return;
    Gdiplus::Graphics g(dc.GetSafeHdc());
    if (m_pImage)
        g.DrawImage(m_pImage.get(), Gdiplus::Rect(0, 0, rc.Width(), rc.Height()));
}
