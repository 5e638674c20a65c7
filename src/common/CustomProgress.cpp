/*
 * Paints a progress control entirely by its own code. Each position change made while the window
 * exists becomes a PBM_SETPOS message, whose handler stores the value that painting later reads. A
 * paint request goes through DrawBar, which chooses between gradient, flat background and plain
 * text, and leaves the colour bands to DrawGradient.
 */
#include "common/CustomProgress.h"

#include "common/MemDC.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CCustomProgress, CProgressCtrl)

BEGIN_MESSAGE_MAP(CCustomProgress, CProgressCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(PBM_SETPOS, &CCustomProgress::OnSetPosMsg)
END_MESSAGE_MAP()

CCustomProgress::CCustomProgress() = default;

CCustomProgress::~CCustomProgress()
{
    DestroyWindow();
}

int CCustomProgress::SetPos(int nPos)
{
    // Without a window there is nothing to notify, so the value is only kept for later drawing.
    HWND h = GetSafeHwnd();
    if (!h) {
        m_nPos = nPos;
        return 0;
    }
    if (::GetWindowThreadProcessId(h, nullptr) != ::GetCurrentThreadId())
        ::PostMessageW(h, PBM_SETPOS, WPARAM(nPos), 0);
    else
        SendMessage(PBM_SETPOS, WPARAM(nPos), 0);
    return 0;
}

LRESULT CCustomProgress::OnSetPosMsg(WPARAM wParam, LPARAM)
{
    m_nPos = int(wParam);
    LRESULT lr = Default();
    // Carries out any paint still pending, then marks the whole bar dirty for the next one.
    UpdateWindow();
    Invalidate(TRUE);
    return lr;
}

BOOL CCustomProgress::OnEraseBkgnd(CDC*)
{
    // Claiming the erase avoids flicker; DrawBar covers the client area itself.
    return TRUE;
}

void CCustomProgress::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    DrawBar(&dc, rc);
}

void CCustomProgress::DrawBar(CDC* pDC, const CRect& rcClient)
{
    // Width of the done part: position 25 of 100 on a 200 pixel bar gives 50. The test avoids
    // dividing by zero.
    const int nDone = m_nUpper != 0 ? int(float(m_nPos) / float(m_nUpper) * float(rcClient.right)) : 0;
    // A position at the lower bound or above the upper one shows only the background, without a
    // percentage.
    if (!m_bTextMode && m_nLower < m_nPos && m_nPos <= m_nUpper) {
        DrawGradient(pDC, rcClient, nDone);
        if (m_bShowPercent) {
            CString str;
            str.Format(L"%.0f%%", double(float(m_nPos) * 100.0f / float(m_nUpper)));
            CRect rcText = rcClient;
            pDC->SetTextColor(m_clrText);
            int nOldMode = pDC->SetBkMode(TRANSPARENT);
            pDC->DrawText(str, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            pDC->SetBkMode(nOldMode);
        }
        return;
    }
    pDC->FillSolidRect(&rcClient, m_clrBk);
    if (m_bTextMode) {
        CRect rcText = rcClient;
        pDC->SetTextColor(m_clrText);
        int nOldMode = pDC->SetBkMode(TRANSPARENT);
        pDC->DrawText(m_strText, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        pDC->SetBkMode(nOldMode);
    }
}

void CCustomProgress::DrawGradient(CDC* pDC, const CRect& rcClient, int nDoneWidth)
{
    CMemDC111 mem(pDC);  // copied to the target when the gradient is done
    const int r0 = GetRValue(m_clrStart), g0 = GetGValue(m_clrStart), b0 = GetBValue(m_clrStart);
    const int dr = GetRValue(m_clrEnd) - r0, dg = GetGValue(m_clrEnd) - g0, db = GetBValue(m_clrEnd) - b0;
    // One band per step of the channel that changes most: the default colours differ by 43, 60 and
    // 104, giving 104 bands.
    const int nBands = std::max({std::abs(dr), std::abs(dg), std::abs(db)});
    if (nBands == 0) {
        mem.FillSolidRect(0, 0, nDoneWidth, rcClient.bottom, m_clrStart);
        mem.FillSolidRect(nDoneWidth, 0, rcClient.right - nDoneWidth, rcClient.bottom, m_clrBk);
        return;
    }
    const float fBand = float(rcClient.right) / float(nBands);
    const float fr = float(dr) / float(nBands), fg = float(dg) / float(nBands), fb = float(db) / float(nBands);
    for (int i = 0; i < nBands; ++i) {
        CRect band(int(float(i) * fBand), 0, int(float(i + 1) * fBand), rcClient.bottom + 1);
        const COLORREF clr = RGB(int(float(r0) + float(i) * fr) & 0xFF, int(float(g0) + float(i) * fg) & 0xFF,
                                 int(float(b0) + float(i) * fb) & 0xFF);
        CBrush brush(clr);
        mem.FillRect(&band, &brush);
        // The fill ends on a band edge: with 2 pixel bands and 50 pixels done, it stops at 52.
        if (band.right > nDoneWidth) {
            CRect rest(band.right, 0, rcClient.right, rcClient.bottom);
            CBrush bk(m_clrBk);
            mem.FillRect(&rest, &bk);
            break;
        }
    }
}
