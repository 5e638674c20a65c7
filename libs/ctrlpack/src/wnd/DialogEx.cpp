// The skinned dialog: its own non-client area (title bar, caption buttons, border)
// in the skin's colours, translation on opening, drag scaling and the client
// background of MFC's CDialogEx.
#include "ctrlpack/DialogEx.h"

#include "commonlib/PathFactory.h"
#include "ctrlpack/SkinManager.h"
#include "quotemodel/Language.h"
#include "quotemodel/UiNotify.h"

#include "wnd_internal.h"

#include <algorithm>
#include <cwchar>
#include <map>

namespace {

constexpr int kThickFrame = 4;   // border of sizing dialogs
constexpr int kThinFrame = 1;
constexpr int kButtonWidth = 36;
constexpr int kSmallButtonWidth = 28;
constexpr int kTallControl = 30;  // controls higher than this stretch vertically when scaled

// Brushes of the skin's colours, one per colour, kept for the run (a skin has few).
HBRUSH SkinColorBrush(COLORREF clr)
{
    static auto* pBrushes = new std::map<COLORREF, HBRUSH>;
    HBRUSH& h = (*pBrushes)[clr];
    if (!h)
        h = ::CreateSolidBrush(clr);
    return h;
}

}  // namespace

// Follows skin changes for the dialog.
class CDialogEx::CSkinWatcher : public IUiNotifyMsg {
public:
    explicit CSkinWatcher(CDialogEx* pDlg) : m_pDlg(pDlg) { CUiNotifyCenter::GetInistance()->Register(this); }
    ~CSkinWatcher() override { CUiNotifyCenter::GetInistance()->UnRegister(this); }
    bool UiNotifyUpdate() override { return false; }
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override
    {
        if (eUpdate == ESFUSkin && m_pDlg->GetSafeHwnd())
            m_pDlg->ResetSkin(0);
    }

private:
    CDialogEx* m_pDlg;
};

IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

BEGIN_MESSAGE_MAP(CDialogEx, CDialog)
    ON_MESSAGE(WM_INITDIALOG, &CDialogEx::HandleInitDialogEx)
    ON_MESSAGE(WM_SETTEXT, &CDialogEx::OnSetTextMsg)
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_NCCALCSIZE()
    ON_WM_NCHITTEST()
    ON_WM_NCPAINT()
    ON_WM_NCACTIVATE()
    ON_WM_NCMOUSEMOVE()
    ON_WM_NCMOUSELEAVE()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCLBUTTONUP()
    ON_WM_NCLBUTTONDBLCLK()
END_MESSAGE_MAP()

CDialogEx::CDialogEx()
{
    InitCommon(FALSE, RGB(255, 255, 255));
}

CDialogEx::CDialogEx(UINT nIDTemplate, CWnd* pParent, BOOL bSmallCaption, COLORREF clrBk)
    : CDialog(nIDTemplate, pParent)
{
    InitCommon(bSmallCaption, clrBk);
}

CDialogEx::CDialogEx(LPCTSTR lpszTemplateName, CWnd* pParent, BOOL bSmallCaption, COLORREF clrBk)
    : CDialog(lpszTemplateName, pParent)
{
    InitCommon(bSmallCaption, clrBk);
}

void CDialogEx::InitCommon(BOOL bSmallCaption, COLORREF clrBk)
{
    m_hBkgrBitmap = nullptr;
    m_sizeBkgrBitmap = CSize(0, 0);
    m_BkgrLocation = BACKGR_TILE;
    m_bAutoDestroyBmp = FALSE;
    m_clrBk = clrBk;
    m_clrBrushSkin = CLR_INVALID;
    m_bSmallCaption = bSmallCaption;
    m_bNeedChangeColor = FALSE;
    m_bNeedDrawSpliter = FALSE;
    m_bNeedDragScale = TRUE;
    m_bLimitWindowSize = FALSE;
    m_bFrameColorEnable = FALSE;
    m_clrFrame = RGB(0, 0, 0);
    m_clrCaptionBk = CLR_INVALID;
    m_clrCaptionText = CLR_INVALID;
    m_nShowMin = m_nShowMax = -1;
    m_nFrameWidth = kThinFrame;
    m_bActive = TRUE;
    m_nHoverHit = m_nPressHit = 0;
    m_bNcTracking = FALSE;
    m_sizeInitClient = CSize(0, 0);
    m_bLayoutKnown = FALSE;
}

CDialogEx::~CDialogEx()
{
    m_pSkinWatcher.reset();
    if (m_bAutoDestroyBmp && m_hBkgrBitmap)
        ::DeleteObject(m_hBkgrBitmap);
    m_hBkgrBitmap = nullptr;
}

// ---- MFC's CDialogEx members ----------------------------------------------------------------------------------

void CDialogEx::SetBackgroundColor(COLORREF color, BOOL bRepaint)
{
    if (m_brBkgr.GetSafeHandle())
        m_brBkgr.DeleteObject();
    if (color != CLR_INVALID)
        m_brBkgr.CreateSolidBrush(color);
    if (bRepaint && m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CDialogEx::SetBackgroundImage(HBITMAP hBitmap, BackgroundLocation location, BOOL bAutoDestroy, BOOL bRepaint)
{
    if (m_bAutoDestroyBmp && m_hBkgrBitmap && m_hBkgrBitmap != hBitmap)
        ::DeleteObject(m_hBkgrBitmap);
    m_hBkgrBitmap = hBitmap;
    m_BkgrLocation = location;
    m_bAutoDestroyBmp = bAutoDestroy;
    m_sizeBkgrBitmap = CSize(0, 0);
    if (hBitmap) {
        BITMAP bmp{};
        if (::GetObjectW(hBitmap, sizeof(bmp), &bmp))
            m_sizeBkgrBitmap = CSize(int(bmp.bmWidth), int(bmp.bmHeight));
    }
    if (bRepaint && m_hWnd)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

BOOL CDialogEx::SetBackgroundImage(UINT uiBmpResId, BackgroundLocation location, BOOL bRepaint)
{
    HBITMAP hBitmap = uiBmpResId ? ::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCE(uiBmpResId)) : nullptr;
    SetBackgroundImage(hBitmap, location, TRUE, bRepaint);
    return hBitmap != nullptr;
}

// ---- skinning -------------------------------------------------------------------------------------------------

COLORREF CDialogEx::GetBkgndColor() const
{
    if (m_brBkgr.GetSafeHandle()) {
        LOGBRUSH lb{};
        if (::GetObjectW(m_brBkgr.GetSafeHandle(), sizeof(lb), &lb))
            return lb.lbColor;
    }
    if (m_bNeedChangeColor)
        return CSkinManager::Ins()->GetOneColor(ESOCClientBk);
    return m_clrBk;
}

void CDialogEx::SetNeedChangeColor(BOOL bNeed)
{
    m_bNeedChangeColor = bNeed;
    if (m_hWnd)
        Invalidate(TRUE);
}

void CDialogEx::SetNeedDrawSpliter(BOOL bNeed)
{
    m_bNeedDrawSpliter = bNeed;
    RedrawFrame();
}

void CDialogEx::ResetSkin(int bAll)
{
    if (!m_hWnd)
        return;
    RedrawFrame();
    // Controls and child pages drawn in the skin's colours take them anew, as after a
    // change of the system colours, and repaint.
    if (bAll || m_bNeedChangeColor) {
        SendMessageToDescendants(WM_SYSCOLORCHANGE, 0, 0, TRUE, FALSE);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

void CDialogEx::SetWindowTextEx(LPCTSTR lpszText)
{
    if (!m_hWnd)
        return;
    SetWindowText(lpszText ? lpszText : _T(""));
    RedrawFrame();
}

void CDialogEx::SetSysBtnShow(BOOL bShowMin, BOOL bShowMax)
{
    m_nShowMin = bShowMin ? 1 : 0;
    m_nShowMax = bShowMax ? 1 : 0;
    RedrawFrame();
}

BOOL CDialogEx::IsCloseBtnShown() const
{
    // A tool palette's low title bar always has its close button: its template carries no
    // system menu, and without the button nothing would close it.
    return m_hWnd && (m_bSmallCaption || (GetStyle() & WS_SYSMENU) != 0);
}

BOOL CDialogEx::IsMinBtnShown() const
{
    if (m_nShowMin >= 0)
        return m_nShowMin;
    return m_hWnd && !m_bSmallCaption && (GetStyle() & (WS_SYSMENU | WS_MINIMIZEBOX)) == (WS_SYSMENU | WS_MINIMIZEBOX);
}

BOOL CDialogEx::IsMaxBtnShown() const
{
    if (m_nShowMax >= 0)
        return m_nShowMax;
    return m_hWnd && !m_bSmallCaption && (GetStyle() & (WS_SYSMENU | WS_MAXIMIZEBOX)) == (WS_SYSMENU | WS_MAXIMIZEBOX);
}

void CDialogEx::SetFrameColorEnable(BOOL bEnable)
{
    m_bFrameColorEnable = bEnable;
    RedrawFrame();
}

void CDialogEx::SetFrameColor(COLORREF clr)
{
    m_clrFrame = clr;
    RedrawFrame();
}

void CDialogEx::SetCaptionBkColor(COLORREF clr)
{
    m_clrCaptionBk = clr;
    RedrawFrame();
}

void CDialogEx::SetCaptionTextColor(COLORREF clr)
{
    m_clrCaptionText = clr;
    RedrawFrame();
}

int CDialogEx::GetTitleHeight() const
{
    return m_bSmallCaption ? kSmallTitleHeight : kTitleHeight;
}

UINT CDialogEx::GetTemplateId() const
{
    if (!m_lpszTemplateName)
        return 0;
    if (IS_INTRESOURCE(m_lpszTemplateName))
        return UINT(reinterpret_cast<ULONG_PTR>(m_lpszTemplateName));
    if (m_lpszTemplateName[0] == L'#')
        return UINT(std::wcstoul(m_lpszTemplateName + 1, nullptr, 10));
    return 0;
}

BOOL CDialogEx::IsSkinnedFrame() const
{
    if (!m_hWnd)
        return FALSE;
    const DWORD style = GetStyle();
    return !(style & WS_CHILD) && (style & WS_CAPTION) == WS_CAPTION;
}

CDialogEx::T_FrameColors CDialogEx::GetFrameColors() const
{
    T_FrameColors c{};
    if (CSkinManager::GetSkinType() == ESTWhite) {
        const COLORREF accent = CSkinManager::Ins()->GetThreeColor(ESTCTabBk).m_clrSelect;
        c.m_clrCaption = accent;
        c.m_clrCaptionInactive = wnd::Blend(accent, RGB(255, 255, 255), 35);
        c.m_clrText = RGB(255, 255, 255);
        c.m_clrBorder = accent;
        c.m_clrBtnHover = wnd::Blend(accent, RGB(255, 255, 255), 20);
        c.m_clrBtnPress = wnd::Blend(accent, RGB(0, 0, 0), 20);
        c.m_clrCloseHover = RGB(232, 17, 35);
        c.m_clrGlyph = RGB(255, 255, 255);
    } else {
        c.m_clrCaption = RGB(40, 42, 50);
        c.m_clrCaptionInactive = RGB(32, 33, 38);
        c.m_clrText = RGB(228, 228, 232);
        c.m_clrBorder = CSkinManager::Ins()->GetOneColor(ESOCToolBarBorder);
        c.m_clrBtnHover = RGB(64, 66, 78);
        c.m_clrBtnPress = RGB(84, 86, 100);
        c.m_clrCloseHover = RGB(200, 36, 36);
        c.m_clrGlyph = RGB(200, 200, 206);
    }
    if (m_clrCaptionBk != CLR_INVALID) {
        // Shades that stay visible on a light bar as on a dark one.
        const bool bLight = GetRValue(m_clrCaptionBk) + GetGValue(m_clrCaptionBk) + GetBValue(m_clrCaptionBk) > 3 * 128;
        const COLORREF shade = bLight ? RGB(0, 0, 0) : RGB(255, 255, 255);
        c.m_clrCaption = m_clrCaptionBk;
        c.m_clrCaptionInactive = wnd::Blend(m_clrCaptionBk, shade, 6);
        c.m_clrBtnHover = wnd::Blend(m_clrCaptionBk, shade, 12);
        c.m_clrBtnPress = wnd::Blend(m_clrCaptionBk, shade, 24);
    }
    if (m_clrCaptionText != CLR_INVALID) {
        c.m_clrText = m_clrCaptionText;
        c.m_clrGlyph = m_clrCaptionText;
    }
    return c;
}

// ---- opening --------------------------------------------------------------------------------------------------

LRESULT CDialogEx::HandleInitDialogEx(WPARAM wParam, LPARAM lParam)
{
    ApplyFrameMetrics();
    if (const UINT id = GetTemplateId())
        CLanguage::GetInistance().TranslateDialog(this, id);
    if (!m_pSkinWatcher)
        m_pSkinWatcher = std::make_unique<CSkinWatcher>(this);
    const LRESULT lResult = CDialog::HandleInitDialog(wParam, lParam);
    if (m_hWnd && ::IsWindow(m_hWnd))
        RememberLayout();
    return lResult;
}

BOOL CDialogEx::OnInitDialog()
{
    return CDialog::OnInitDialog();
}

void CDialogEx::ApplyFrameMetrics()
{
    if (!IsSkinnedFrame())
        return;
    // The dialog manager sized the window for the classic frame; keep the
    // template's client size under our own frame.
    const DWORD style = GetStyle();
    RECT classic{0, 0, 0, 0};
    ::AdjustWindowRectEx(&classic, style, ::GetMenu(m_hWnd) != nullptr, GetExStyle());
    CRect wr;
    GetWindowRect(&wr);
    const int cx = wr.Width() - int(classic.right - classic.left);
    const int cy = wr.Height() - int(classic.bottom - classic.top);
    m_nFrameWidth = (style & WS_THICKFRAME) ? kThickFrame : kThinFrame;
    SetWindowPos(nullptr, 0, 0, std::max(0, cx) + 2 * m_nFrameWidth, std::max(0, cy) + GetTitleHeight() + m_nFrameWidth,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void CDialogEx::RememberLayout()
{
    m_aCtrlPlaces.clear();
    CRect rc;
    GetClientRect(&rc);
    m_sizeInitClient = rc.Size();
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        CRect r;
        ::GetWindowRect(h, &r);
        ScreenToClient(&r);
        m_aCtrlPlaces.push_back({h, r});
    }
    m_bLayoutKnown = TRUE;
}

void CDialogEx::ScaleLayout(int cx, int cy)
{
    if (!m_bLayoutKnown || m_sizeInitClient.cx <= 0 || m_sizeInitClient.cy <= 0 || cx <= 0 || cy <= 0)
        return;
    const int w0 = m_sizeInitClient.cx, h0 = m_sizeInitClient.cy;
    for (const T_CtrlPlace& p : m_aCtrlPlaces) {
        if (!::IsWindow(p.m_hWnd) || ::GetParent(p.m_hWnd) != m_hWnd)
            continue;
        const CRect& r = p.m_rect;
        const int left = ::MulDiv(r.left, cx, w0);
        const int right = ::MulDiv(r.right, cx, w0);
        const int top = ::MulDiv(r.top, cy, h0);
        // Single-line controls keep their height; lists, grids and pictures stretch.
        const int height = r.Height() > kTallControl ? ::MulDiv(r.bottom, cy, h0) - top : r.Height();
        ::SetWindowPos(p.m_hWnd, nullptr, left, top, right - left, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// ---- client area ----------------------------------------------------------------------------------------------

BOOL CDialogEx::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, GetBkgndColor());
    if (m_hBkgrBitmap && m_sizeBkgrBitmap.cx > 0 && m_sizeBkgrBitmap.cy > 0) {
        CDC dcMem;
        if (dcMem.CreateCompatibleDC(pDC)) {
            HGDIOBJ old = ::SelectObject(dcMem.GetSafeHdc(), m_hBkgrBitmap);
            const int cx = m_sizeBkgrBitmap.cx, cy = m_sizeBkgrBitmap.cy;
            if (m_BkgrLocation == BACKGR_TILE) {
                for (int y = 0; y < rc.Height(); y += cy)
                    for (int x = 0; x < rc.Width(); x += cx)
                        pDC->BitBlt(x, y, cx, cy, &dcMem, 0, 0, SRCCOPY);
            } else {
                const int x =
                    (m_BkgrLocation == BACKGR_TOPRIGHT || m_BkgrLocation == BACKGR_BOTTOMRIGHT) ? rc.right - cx : 0;
                const int y =
                    (m_BkgrLocation == BACKGR_BOTTOMLEFT || m_BkgrLocation == BACKGR_BOTTOMRIGHT) ? rc.bottom - cy : 0;
                pDC->BitBlt(x, y, cx, cy, &dcMem, 0, 0, SRCCOPY);
            }
            ::SelectObject(dcMem.GetSafeHdc(), old);
        }
    }
    return TRUE;
}

void CDialogEx::SetProgramIcon()
{
    const CString StrIcon = CPathFactory::GetImageMainIcon32Path();
    HICON hIcon = StrIcon.IsEmpty()
                      ? nullptr
                      : HICON(::LoadImageW(nullptr, StrIcon, IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
    if (!hIcon)
        hIcon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128));
    if (hIcon) {
        SetIcon(hIcon, TRUE);
        SetIcon(hIcon, FALSE);
    }
}

HBRUSH CDialogEx::SkinCtlColor(CDC* pDC, UINT nCtlColor)
{
    if (!pDC)
        return nullptr;
    const CSkinManager* pSkin = CSkinManager::Ins();
    switch (nCtlColor) {
    case CTLCOLOR_DLG:
        return SkinColorBrush(pSkin->GetOneColor(ESOCClientBk));
    case CTLCOLOR_STATIC: {
        // Labels, check boxes, group boxes and disabled edits on the client colour.
        const COLORREF back = pSkin->GetOneColor(ESOCClientBk);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetBkColor(back);
        pDC->SetTextColor(pSkin->GetOneColor(ESOCLabelText));
        return SkinColorBrush(back);
    }
    case CTLCOLOR_EDIT:
    case CTLCOLOR_LISTBOX: {
        const COLORREF back = pSkin->GetOneColor(ESOCEditBk1);
        pDC->SetBkColor(back);
        pDC->SetTextColor(pSkin->GetOneColor(ESOCEditText1));
        return SkinColorBrush(back);
    }
    default:
        return nullptr;
    }
}

HBRUSH CDialogEx::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (m_bNeedChangeColor && !m_brBkgr.GetSafeHandle() && !m_hBkgrBitmap)
        if (HBRUSH hSkin = SkinCtlColor(pDC, nCtlColor))
            return hSkin;
    const COLORREF back = GetBkgndColor();
    HBRUSH brush = nullptr;
    if (m_brBkgr.GetSafeHandle()) {
        brush = static_cast<HBRUSH>(m_brBkgr.GetSafeHandle());
    } else {
        if (m_clrBrushSkin != back || !m_brSkin.GetSafeHandle()) {
            if (m_brSkin.GetSafeHandle())
                m_brSkin.DeleteObject();
            m_brSkin.CreateSolidBrush(back);
            m_clrBrushSkin = back;
        }
        brush = static_cast<HBRUSH>(m_brSkin.GetSafeHandle());
    }
    if (nCtlColor == CTLCOLOR_DLG)
        return brush;
    if (nCtlColor == CTLCOLOR_STATIC) {
        // Labels and check boxes show the background through, in a readable colour.
        pDC->SetBkMode(TRANSPARENT);
        if (wnd::Luma(back) < 128)
            pDC->SetTextColor(CSkinManager::Ins()->GetOneColor(ESOCLabelText));
        if (m_hBkgrBitmap)
            return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
        return brush;
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CDialogEx::OnDestroy()
{
    m_pSkinWatcher.reset();
    m_aCtrlPlaces.clear();
    m_bLayoutKnown = FALSE;
    CDialog::OnDestroy();
}

void CDialogEx::OnClose()
{
    CDialog::OnClose();
}

void CDialogEx::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (m_bNeedDragScale && nType != SIZE_MINIMIZED)
        ScaleLayout(cx, cy);
    RedrawFrame();
}

void CDialogEx::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CDialog::OnGetMinMaxInfo(lpMMI);
    if (!lpMMI)
        return;
    if (IsSkinnedFrame()) {
        lpMMI->ptMinTrackSize.x = std::max<LONG>(lpMMI->ptMinTrackSize.x, 4 * kButtonWidth);
        lpMMI->ptMinTrackSize.y = std::max<LONG>(lpMMI->ptMinTrackSize.y, GetTitleHeight() + 2 * m_nFrameWidth);
    }
    if (m_bLimitWindowSize) {
        RECT work{};
        if (::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0)) {
            lpMMI->ptMaxSize = {work.right - work.left, work.bottom - work.top};
            lpMMI->ptMaxPosition = {work.left, work.top};
            lpMMI->ptMaxTrackSize = lpMMI->ptMaxSize;
        }
    }
}

LRESULT CDialogEx::OnSetTextMsg(WPARAM, LPARAM)
{
    const LRESULT lResult = Default();
    RedrawFrame();
    return lResult;
}

// ---- the frame ------------------------------------------------------------------------------------------------

void CDialogEx::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    if (!IsSkinnedFrame() || !lpncsp) {
        CDialog::OnNcCalcSize(bCalcValidRects, lpncsp);
        return;
    }
    m_nFrameWidth = (GetStyle() & WS_THICKFRAME) ? kThickFrame : kThinFrame;
    RECT& rc = lpncsp->rgrc[0];
    rc.left += m_nFrameWidth;
    rc.right -= m_nFrameWidth;
    rc.top += GetTitleHeight();
    rc.bottom -= m_nFrameWidth;
    if (rc.right < rc.left)
        rc.right = rc.left;
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
}

CRect CDialogEx::GetCaptionButtonRect(UINT nHitTest) const
{
    if (!IsSkinnedFrame())
        return CRect(0, 0, 0, 0);
    CRect wr;
    GetWindowRect(&wr);
    const int w = m_bSmallCaption ? kSmallButtonWidth : kButtonWidth;
    const int top = m_nFrameWidth > 1 ? 1 : 0;
    const int bottom = GetTitleHeight() - 1;
    int right = wr.Width() - m_nFrameWidth;
    const UINT order[3] = {HTCLOSE, HTMAXBUTTON, HTMINBUTTON};
    const BOOL shown[3] = {IsCloseBtnShown(), IsMaxBtnShown(), IsMinBtnShown()};
    for (int i = 0; i < 3; ++i) {
        if (!shown[i])
            continue;
        const CRect r(right - w, top, right, bottom);
        if (order[i] == nHitTest)
            return r;
        right -= w;
    }
    return CRect(0, 0, 0, 0);
}

LRESULT CDialogEx::OnNcHitTest(CPoint point)
{
    if (!IsSkinnedFrame())
        return CDialog::OnNcHitTest(point);
    CRect wr;
    GetWindowRect(&wr);
    if (!wr.PtInRect(point))
        return HTNOWHERE;
    const CPoint pt(point.x - wr.left, point.y - wr.top);
    const int w = wr.Width(), h = wr.Height();
    if ((GetStyle() & WS_THICKFRAME) && !IsZoomed()) {
        const int grip = std::max(m_nFrameWidth, kThickFrame);
        const int corner = 2 * grip;
        const bool left = pt.x < grip, right = pt.x >= w - grip, top = pt.y < grip, bottom = pt.y >= h - grip;
        const bool nearLeft = pt.x < corner, nearRight = pt.x >= w - corner;
        const bool nearTop = pt.y < corner, nearBottom = pt.y >= h - corner;
        if ((top && nearLeft) || (left && nearTop))
            return HTTOPLEFT;
        if ((top && nearRight) || (right && nearTop))
            return HTTOPRIGHT;
        if ((bottom && nearLeft) || (left && nearBottom))
            return HTBOTTOMLEFT;
        if ((bottom && nearRight) || (right && nearBottom))
            return HTBOTTOMRIGHT;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
        if (top)
            return HTTOP;
        if (bottom)
            return HTBOTTOM;
    }
    for (UINT hit : {UINT(HTCLOSE), UINT(HTMAXBUTTON), UINT(HTMINBUTTON)})
        if (GetCaptionButtonRect(hit).PtInRect(pt))
            return hit;
    if (pt.y < GetTitleHeight())
        return HTCAPTION;
    CRect client;
    GetClientRect(&client);
    ClientToScreen(&client);
    return client.PtInRect(point) ? HTCLIENT : HTBORDER;
}

BOOL CDialogEx::OnNcActivate(BOOL bActive)
{
    if (!IsSkinnedFrame())
        return CDialog::OnNcActivate(bActive);
    m_bActive = bActive;
    RedrawFrame();
    return TRUE;
}

void CDialogEx::RedrawFrame()
{
    if (m_hWnd && IsSkinnedFrame() && (GetStyle() & WS_VISIBLE))
        SendMessage(WM_NCPAINT, 1, 0);
}

void CDialogEx::OnNcPaint()
{
    if (!IsSkinnedFrame()) {
        CDialog::OnNcPaint();
        return;
    }
    CWindowDC dc(this);
    CRect wr;
    GetWindowRect(&wr);
    wr.OffsetRect(-wr.left, -wr.top);
    DrawFrame(&dc, wr);
}

void CDialogEx::DrawFrame(CDC* pDC, const CRect& rcWindow)
{
    const T_FrameColors colors = GetFrameColors();
    const int title = GetTitleHeight();
    const int fw = m_nFrameWidth;
    const int w = rcWindow.Width(), h = rcWindow.Height();

    // Title bar and border.
    pDC->FillSolidRect(0, 0, w, title, m_bActive ? colors.m_clrCaption : colors.m_clrCaptionInactive);
    pDC->FillSolidRect(0, title, fw, h - title, colors.m_clrBorder);
    pDC->FillSolidRect(w - fw, title, fw, h - title, colors.m_clrBorder);
    pDC->FillSolidRect(0, h - fw, w, fw, colors.m_clrBorder);
    const COLORREF ring = m_bFrameColorEnable ? m_clrFrame : colors.m_clrBorder;
    {
        CBrush brush(ring);
        CRect all(0, 0, w, h);
        pDC->FrameRect(&all, &brush);
    }
    if (m_bNeedDrawSpliter)
        pDC->FillSolidRect(fw, title - 1, w - 2 * fw, 1, wnd::Blend(colors.m_clrBorder, colors.m_clrText, 30));

    // Icon.
    int textLeft = fw + 10;
    HICON icon = GetIcon(FALSE);
    if (!icon)
        icon = GetIcon(TRUE);
    if (icon) {
        const int size = m_bSmallCaption ? 14 : 16;
        CDC mem;
        CBitmap bmp;
        if (mem.CreateCompatibleDC(pDC) && bmp.CreateCompatibleBitmap(pDC, 32, 32)) {
            CBitmap* old = mem.SelectObject(&bmp);
            mem.FillSolidRect(0, 0, 32, 32, m_bActive ? colors.m_clrCaption : colors.m_clrCaptionInactive);
            mem.DrawIcon(0, 0, icon);
            pDC->SetStretchBltMode(HALFTONE);
            pDC->StretchBlt(textLeft - 2, (title - size) / 2, size, size, &mem, 0, 0, 32, 32, SRCCOPY);
            mem.SelectObject(old);
            textLeft += size + 4;
        }
    }

    // Caption buttons.
    int buttonsLeft = w - fw;
    for (UINT hit : {UINT(HTCLOSE), UINT(HTMAXBUTTON), UINT(HTMINBUTTON)}) {
        const CRect r = GetCaptionButtonRect(hit);
        if (r.IsRectEmpty())
            continue;
        buttonsLeft = std::min<int>(buttonsLeft, r.left);
        DrawCaptionButton(pDC, hit, r, colors);
    }

    // Title text.
    CString text;
    GetWindowText(text);
    if (!text.IsEmpty()) {
        LOGFONT lf{};
        lf.lfHeight = m_bSmallCaption ? -12 : -13;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = DEFAULT_CHARSET;
        wcscpy(lf.lfFaceName, L"微软雅黑");
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* old = pDC->SelectObject(&font);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(m_bActive ? colors.m_clrText : wnd::Blend(colors.m_clrText, colors.m_clrCaptionInactive, 35));
        CRect rt(textLeft, 0, buttonsLeft - 6, title);
        pDC->DrawText(text, &rt, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
        pDC->SelectObject(old);
    }
}

void CDialogEx::DrawCaptionButton(CDC* pDC, UINT nHit, const CRect& rc, const T_FrameColors& colors)
{
    if (m_nPressHit == nHit && m_nHoverHit == nHit)
        pDC->FillSolidRect(&rc, nHit == HTCLOSE ? wnd::Blend(colors.m_clrCloseHover, RGB(0, 0, 0), 20)
                                                : colors.m_clrBtnPress);
    else if (m_nHoverHit == nHit)
        pDC->FillSolidRect(&rc, nHit == HTCLOSE ? colors.m_clrCloseHover : colors.m_clrBtnHover);
    const COLORREF glyph = (m_nHoverHit == nHit && nHit == HTCLOSE) ? RGB(255, 255, 255) : colors.m_clrGlyph;
    CPen pen(PS_SOLID, 1, glyph);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = static_cast<CBrush*>(pDC->SelectStockObject(NULL_BRUSH));
    const CPoint c = rc.CenterPoint();
    const int s = m_bSmallCaption ? 4 : 5;
    switch (nHit) {
    case HTCLOSE:
        for (int d = 0; d < 2; ++d) {
            pDC->MoveTo(c.x - s + d, c.y - s);
            pDC->LineTo(c.x + s + 1 + d, c.y + s + 1);
            pDC->MoveTo(c.x + s + d, c.y - s);
            pDC->LineTo(c.x - s - 1 + d, c.y + s + 1);
        }
        break;
    case HTMAXBUTTON:
        if (IsZoomed()) {
            pDC->Rectangle(c.x - s, c.y - s + 2, c.x + s - 1, c.y + s + 1);
            pDC->MoveTo(c.x - s + 2, c.y - s + 2);
            pDC->LineTo(c.x - s + 2, c.y - s);
            pDC->LineTo(c.x + s + 1, c.y - s);
            pDC->LineTo(c.x + s + 1, c.y + s - 1);
            pDC->LineTo(c.x + s - 1, c.y + s - 1);
        } else {
            pDC->Rectangle(c.x - s, c.y - s, c.x + s + 1, c.y + s + 1);
            pDC->MoveTo(c.x - s, c.y - s + 1);
            pDC->LineTo(c.x + s + 1, c.y - s + 1);
        }
        break;
    case HTMINBUTTON:
        pDC->FillSolidRect(c.x - s, c.y + 1, 2 * s + 1, 2, glyph);
        break;
    default:
        break;
    }
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void CDialogEx::OnNcMouseMove(UINT nHitTest, CPoint point)
{
    if (!IsSkinnedFrame()) {
        CDialog::OnNcMouseMove(nHitTest, point);
        return;
    }
    if (!m_bNcTracking) {
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE | TME_NONCLIENT;
        tme.hwndTrack = m_hWnd;
        m_bNcTracking = ::TrackMouseEvent(&tme);
    }
    const UINT hover = (nHitTest == HTCLOSE || nHitTest == HTMAXBUTTON || nHitTest == HTMINBUTTON) ? nHitTest : 0;
    if (hover != m_nHoverHit) {
        m_nHoverHit = hover;
        RedrawFrame();
    }
    CDialog::OnNcMouseMove(nHitTest, point);
}

void CDialogEx::OnNcMouseLeave()
{
    m_bNcTracking = FALSE;
    if (m_nHoverHit || m_nPressHit) {
        m_nHoverHit = 0;
        m_nPressHit = 0;
        RedrawFrame();
    }
    CDialog::OnNcMouseLeave();
}

void CDialogEx::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    if (IsSkinnedFrame() && (nHitTest == HTCLOSE || nHitTest == HTMAXBUTTON || nHitTest == HTMINBUTTON)) {
        m_nPressHit = nHitTest;
        m_nHoverHit = nHitTest;
        RedrawFrame();
        return;   // the command follows on release over the same button
    }
    CDialog::OnNcLButtonDown(nHitTest, point);
}

void CDialogEx::OnNcLButtonUp(UINT nHitTest, CPoint point)
{
    if (!IsSkinnedFrame() || !m_nPressHit) {
        CDialog::OnNcLButtonUp(nHitTest, point);
        return;
    }
    const UINT pressed = m_nPressHit;
    m_nPressHit = 0;
    RedrawFrame();
    if (pressed != nHitTest)
        return;
    WPARAM cmd = SC_CLOSE;
    if (pressed == HTMINBUTTON)
        cmd = SC_MINIMIZE;
    else if (pressed == HTMAXBUTTON)
        cmd = IsZoomed() ? SC_RESTORE : SC_MAXIMIZE;
    SendMessage(WM_SYSCOMMAND, cmd, MAKELPARAM(point.x, point.y));
}

void CDialogEx::OnNcLButtonDblClk(UINT nHitTest, CPoint point)
{
    if (!IsSkinnedFrame()) {
        CDialog::OnNcLButtonDblClk(nHitTest, point);
        return;
    }
    if (nHitTest == HTCAPTION) {
        if (IsMaxBtnShown())
            SendMessage(WM_SYSCOMMAND, IsZoomed() ? SC_RESTORE : SC_MAXIMIZE, MAKELPARAM(point.x, point.y));
        return;
    }
    if (nHitTest == HTCLOSE || nHitTest == HTMAXBUTTON || nHitTest == HTMINBUTTON) {
        OnNcLButtonDown(nHitTest, point);
        return;
    }
    CDialog::OnNcLButtonDblClk(nHitTest, point);
}
