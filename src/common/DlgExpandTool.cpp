/*
 * Runs a panel whose buttons are plain objects in a vector, so the panel paints them and passes
 * the mouse on to them. The move and click handlers ask HitTestButton for an id, and GetButtonById
 * leads from that id back to the object to change. m_nHoverId remembers the button last told of
 * the hover, so the old one gets MouseLeave before a new one gets MouseHover. Commands end in
 * OnCommand, which forwards them to the target given at construction.
 */
#include "common/DlgExpandTool.h"

#include "ctrlpack/SkinManager.h"
#include "quotemodel/Language.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CDlgExpandTool, CDialog)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgExpandTool::CDlgExpandTool(CWnd* pOwner)
    : CDialog(IDD, pOwner), m_nHoverId(-1), m_pTarget(pOwner), m_nSize(70), m_nTotal(0)
{
}

CDlgExpandTool::~CDlgExpandTool()
{
    // The tip was created with the panel as its parent, so it goes first.
    if (m_tipWnd.GetSafeHwnd())
        m_tipWnd.DestroyWindow();
    if (GetSafeHwnd())
        DestroyWindow();
}

void CDlgExpandTool::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
}

int CDlgExpandTool::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDialog::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The tip belongs to the panel, so it needs the panel's window.
    m_tipWnd.Create(this);
    return 0;
}

void CDlgExpandTool::SetButtons(const std::vector<CNCButton>& buttons)
{
    m_buttons.clear();
    m_buttons = buttons;
}

int CDlgExpandTool::HitTestButton(CPoint point) const
{
    for (const CNCButton& btn : m_buttons)
        if (btn.PtInButton(point, FALSE))
            return int(btn.GetControlId());
    return -1;
}

CString CDlgExpandTool::GetTipText(int nID) const
{
    auto it = m_tips.find(nID);
    if (it == m_tips.end())
        return CString();
    return CLanguage::GetInistance().IsChinese() ? it->second.first : it->second.second;
}

// The result refers into m_buttons and must not be kept across SetButtons, which replaces the
// elements.
CNCButton& CDlgExpandTool::GetButtonById(int nID)
{
    for (CNCButton& btn : m_buttons)
        if (int(btn.GetControlId()) == nID)
            return btn;
    static CNCButton s_blank;
    s_blank = CNCButton();   // callers may have changed it
    return s_blank;
}

void CDlgExpandTool::OnPaint()
{
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(rcClient);
    CRect rcClip;
    dc.GetClipBox(rcClip);

    CDC memDC;
    memDC.CreateCompatibleDC(&dc);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, std::max(1, rcClient.Width()), std::max(1, rcClient.Height()));
    CBitmap* pOldBmp = memDC.SelectObject(&bmp);
    memDC.SetBkMode(TRANSPARENT);
    // The gaps between buttons take the tool bar's colour rather than the bitmap's black.
    memDC.FillSolidRect(rcClient, CSkinManager::Ins()->GetOneColor(ESOCToolBarBk));
    {
        // The Graphics ends with this block, so its drawing is finished before plain GDI copies
        // the bitmap.
        Gdiplus::Graphics graphics(memDC.GetSafeHdc());
        for (CNCButton& btn : m_buttons) {
            CRect rcInter;
            // Buttons outside the update area are skipped; the paint DC clips the copy below to
            // that area, so their old pixels stay on screen. An empty clip box skips nothing.
            if (!rcClip.IsRectEmpty() && !rcInter.IntersectRect(rcClip, btn.GetRect()))
                continue;
            btn.DrawButton(&graphics);
        }
    }
    dc.BitBlt(0, 0, rcClient.Width(), rcClient.Height(), &memDC, 0, 0, SRCCOPY);
    dc.SelectClipRgn(nullptr);
    // bmp is destroyed before memDC, and GDI cannot delete a bitmap still selected into a DC.
    memDC.SelectObject(pOldBmp);
}

BOOL CDlgExpandTool::OnEraseBkgnd(CDC*)
{
    // OnPaint covers the whole client area, so a separate erase would only add flicker.
    return TRUE;
}

void CDlgExpandTool::OnMouseMove(UINT nFlags, CPoint point)
{
    int nID = HitTestButton(point);
    if (nID < 0) {
        if (m_tipWnd.GetSafeHwnd())
            m_tipWnd.Hide();
    } else {
        if (m_tipWnd.GetSafeHwnd())
            m_tipWnd.Show(point, GetTipText(nID), _T(""), 0, false);
        if (nID != m_nHoverId) {
            if (m_nHoverId >= 0)
                GetButtonById(m_nHoverId).MouseLeave(TRUE);
            m_nHoverId = -1;
            GetButtonById(nID).MouseHover(TRUE);
            m_nHoverId = nID;
        }
    }
    // Windows drops the tracking request once it has sent WM_MOUSELEAVE, so each move asks again.
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
    CDialog::OnMouseMove(nFlags, point);
}

void CDlgExpandTool::OnMouseLeave()
{
    if (m_nHoverId >= 0) {
        if (m_tipWnd.GetSafeHwnd())
            m_tipWnd.Hide();
        GetButtonById(m_nHoverId).MouseLeave(TRUE);
        m_nHoverId = -1;
    }
}

void CDlgExpandTool::OnLButtonDown(UINT nFlags, CPoint point)
{
    int nID = HitTestButton(point);
    if (nID >= 0)
        GetButtonById(nID).LButtonDown(TRUE);
    CDialog::OnLButtonDown(nFlags, point);
}

void CDlgExpandTool::OnLButtonUp(UINT nFlags, CPoint point)
{
    int nID = HitTestButton(point);
    if (nID >= 0)
        GetButtonById(nID).LButtonUp(TRUE);
    CDialog::OnLButtonUp(nFlags, point);
}

BOOL CDlgExpandTool::OnCommand(WPARAM wParam, LPARAM)
{
    // The post returns at once: the owner runs the command later from its message queue, and the
    // zero lParam carries no control handle.
    if (m_pTarget && ::IsWindow(m_pTarget->GetSafeHwnd()))
        m_pTarget->PostMessage(WM_COMMAND, wParam, 0);
    // CDialog's handler is not called, since it would close the panel on IDOK or IDCANCEL.
    return TRUE;
}
