// A small window that shows the layer at work: a self-drawn quote table painted
// through a memory DC, a crosshair drawn with XOR outside WM_PAINT, a timer and
// the default caption and frame. `tools/run` starts it until the program exists.
#include "afx.h"

namespace {

// change is a percentage, not an amount; OnPaint works out the amount from it and last.
struct Row {
    const wchar_t* code;
    const wchar_t* name;
    double last;
    double change;
};

const Row kRows[] = {
    {L"600000", L"浦发银行", 10.52, 1.25},  {L"600036", L"招商银行", 35.18, -0.42},
    {L"600519", L"贵州茅台", 1688.00, 2.10}, {L"601318", L"中国平安", 48.76, 0.00},
    {L"000001", L"平安银行", 11.05, -1.07},  {L"000858", L"五粮液", 142.30, 3.55},
    {L"300750", L"宁德时代", 188.40, -2.36}, {L"000002", L"万科A", 8.12, 0.62},
};

class CDemoWnd : public CWnd {
public:
    CDemoWnd() = default;

protected:
    // The window deletes itself once it is destroyed, so it has to be created with new and not
    // touched afterwards.
    void PostNcDestroy() override { delete this; }

    afx_msg int OnCreate(LPCREATESTRUCT cs)
    {
        if (CWnd::OnCreate(cs) == -1)
            return -1;
        SetTimer(1, 1000, nullptr);
        return 0;
    }
    // Claims the background is done, since OnPaint covers the whole client area from its bitmap;
    // erasing first would only flicker.
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnTimer(UINT_PTR id)
    {
        if (id == 1) {
            ++m_ticks;
            CRect rc;
            GetClientRect(&rc);
            // Only the status strip changes with the tick. The 28 pixels must match the bar drawn
            // in OnPaint, or part of it would stay stale.
            InvalidateRect(CRect(0, rc.bottom - 28, rc.right, rc.bottom), FALSE);
        }
    }
    afx_msg void OnMouseMove(UINT, CPoint pt)
    {
        CClientDC dc(this);
        // On the first move m_haveCross is still false, so this call draws nothing.
        DrawCross(dc);  // erase the old crosshair (XOR), then draw the new one
        m_cross = pt;
        m_haveCross = true;
        DrawCross(dc);
        // A leave request is used up once its message is sent, so it is renewed on each move.
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
        TrackMouseEvent(&tme);
    }
    afx_msg void OnMouseLeave()
    {
        CClientDC dc(this);
        // Erase before clearing the flag, because DrawCross returns at once when it is false.
        DrawCross(dc);
        m_haveCross = false;
    }
    afx_msg void OnPaint()
    {
        CPaintDC paint(this);
        CRect rc;
        GetClientRect(&rc);
        CDC mem;
        mem.CreateCompatibleDC(&paint);
        CBitmap bmp;
        bmp.CreateCompatibleBitmap(&paint, rc.Width(), rc.Height());
        // The previous bitmap is kept so that it can be put back before bmp is destroyed; GDI does
        // not delete an object still selected into a DC.
        CBitmap* oldBmp = mem.SelectObject(&bmp);
        mem.FillSolidRect(rc, RGB(0, 0, 0));

        CFont head, body;
        head.CreateFont(-14, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"微软雅黑");
        body.CreateFont(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"宋体");
        CFont* oldFont = mem.SelectObject(&head);
        mem.SetBkMode(TRANSPARENT);
        const int cols[] = {16, 130, 270, 400, 530};
        const wchar_t* heads[] = {L"代码", L"名称", L"最新", L"涨跌幅", L"涨跌"};
        mem.SetTextColor(RGB(192, 192, 192));
        for (int i = 0; i < 5; ++i)
            mem.TextOut(cols[i], 12, heads[i]);
        CPen grid(PS_SOLID, 1, RGB(80, 0, 0));
        CPen* oldPen = mem.SelectObject(&grid);
        mem.MoveTo(0, 36);
        mem.LineTo(rc.right, 36);
        mem.SelectObject(&body);
        int y = 46;
        for (const Row& r : kRows) {
            // Red for a rise, green for a fall, grey for no change.
            COLORREF c = r.change > 0 ? RGB(255, 60, 60) : r.change < 0 ? RGB(0, 230, 0) : RGB(230, 230, 230);
            CString last, pct, diff;
            last.Format(L"%.2f", r.last);
            pct.Format(L"%+.2f%%", r.change);
            // Recovers the amount from the new price and the percentage: 10.52 at +1.25 gives
            // 10.52 * 1.25 / 101.25, shown as +0.13. A change of -100 would divide by zero.
            diff.Format(L"%+.2f", r.last * r.change / (100.0 + r.change));
            mem.SetTextColor(RGB(230, 230, 0));
            mem.TextOut(cols[0], y, r.code);
            mem.TextOut(cols[1], y, r.name);
            mem.SetTextColor(c);
            mem.TextOut(cols[2], y, last);
            mem.TextOut(cols[3], y, pct);
            mem.TextOut(cols[4], y, diff);
            // Rows are 28 apart: after the first, at 46, y is 74 and the line is drawn at 68.
            y += 28;
            mem.MoveTo(0, y - 6);
            mem.LineTo(rc.right, y - 6);
        }
        mem.SelectObject(oldPen);
        CString status;
        status.Format(L"运行 %d 秒   移动鼠标可见十字光标", m_ticks);
        CRect bar(0, rc.bottom - 28, rc.right, rc.bottom);
        mem.FillSolidRect(bar, RGB(30, 30, 30));
        mem.SetTextColor(RGB(200, 200, 200));
        mem.DrawText(status, bar, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        // The pen was put back above and the font is here, so the local objects are free when
        // their destructors run.
        mem.SelectObject(oldFont);

        paint.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
        mem.SelectObject(oldBmp);
        // Drawn after the copy, which has just wiped the old cross inside the update region. The
        // paint DC clips both to that region, so the cross elsewhere is not inverted a second
        // time.
        if (m_haveCross)
            DrawCross(paint);
    }

    void DrawCross(CDC& dc)
    {
        if (!m_haveCross)
            return;
        CRect rc;
        GetClientRect(&rc);
        CPen pen(PS_SOLID, 1, RGB(255, 255, 255));
        CPen* old = dc.SelectObject(&pen);
        // XOR with white inverts each pixel, so drawing the same lines again restores what was
        // there. That holds only while m_cross and the client size are unchanged between the two
        // calls.
        int rop = dc.SetROP2(R2_XORPEN);
        dc.MoveTo(0, m_cross.y);
        dc.LineTo(rc.right, m_cross.y);
        dc.MoveTo(m_cross.x, 0);
        dc.LineTo(m_cross.x, rc.bottom);
        dc.SetROP2(rop);
        dc.SelectObject(old);
    }

    DECLARE_MESSAGE_MAP()

private:
    int m_ticks = 0;
    CPoint m_cross;
    bool m_haveCross = false;
};

BEGIN_MESSAGE_MAP(CDemoWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

class CDemoApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        auto* wnd = new CDemoWnd;
        // No background brush is given, which fits OnEraseBkgnd leaving the background alone.
        LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_ARROW));
        if (!wnd->CreateEx(0, cls, L"Vexa 平台演示", WS_OVERLAPPEDWINDOW, 80, 60, 720, 360, nullptr, nullptr)) {
            delete wnd;
            return FALSE;
        }
        m_pMainWnd = wnd;
        wnd->ShowWindow(SW_SHOW);
        // Paints at once instead of waiting for the message loop to reach WM_PAINT.
        wnd->UpdateWindow();
        return TRUE;
    }
};

// Has to be a global: its constructor registers the application before the framework's entry code
// looks for it and calls InitInstance.
CDemoApp theApp;

} // namespace

IMPLEMENT_APP_MAIN()
