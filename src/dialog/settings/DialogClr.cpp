#include "dialog/settings/DialogClr.h"

#include "commonlib/PathFactory.h"
#include "ctrlpack/ColorStep.h"
#include "ctrlpack/SkinManager.h"

IMPLEMENT_DYNAMIC(CDialogClr, CDialog)

BEGIN_MESSAGE_MAP(CDialogClr, CDialog)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCMOUSEMOVE()
    ON_WM_ERASEBKGND()
    ON_WM_CREATE()
    ON_WM_CTLCOLOR()
    ON_WM_NCACTIVATE()
    ON_WM_NCHITTEST()
    ON_WM_NCPAINT()
END_MESSAGE_MAP()

int CDialogClr::CaptionHeight()
{
    return ::GetSystemMetrics(SM_CYSIZE) + 3 + 1;
}

CDialogClr::CDialogClr(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent)
{
    const CString StrIcon = CPathFactory::GetImageMainIcon32Path();
    if (!StrIcon.IsEmpty())
        m_hIcon = HICON(::LoadImageW(nullptr, StrIcon, IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
    if (!m_hIcon)
        m_hIcon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128));
    if (CSkinManager* pSkin = CSkinManager::Ins()) {
        m_clrCaptionBottom = pSkin->GetOneColor(ESOCDlgColor1);
        m_clrCaptionTop = pSkin->GetOneColor(ESOCDlgColor2);
        m_clrCaptionText = pSkin->GetOneColor(ESOCDlgColor3);
        m_clrClose = pSkin->GetOneColor(ESOCDlgColor4);
    }
    m_brBk.CreateSolidBrush(kClientBk);
}

CDialogClr::~CDialogClr() = default;

void CDialogClr::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
}

BOOL CDialogClr::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_hIcon) {
        SetIcon(m_hIcon, TRUE);
        SetIcon(m_hIcon, FALSE);
    }
    return TRUE;
}

BOOL CDialogClr::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

LRESULT CDialogClr::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT lr = CDialog::DefWindowProc(message, wParam, lParam);
    if ((message == WM_MOVE || message == WM_PAINT || message == WM_NCACTIVATE) && ::IsWindow(m_hWnd)) {
        CWindowDC dc(this);
        DrawFrame(&dc);
    }
    return lr;
}

void CDialogClr::DrawFrame(CDC* pDC)
{
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    const int W = rcWnd.Width(), H = rcWnd.Height(), C = CaptionHeight();

    CColorStep Step;
    Step.InitColorRange(m_clrCaptionTop, m_clrCaptionBottom, C + 1, true);
    for (int y = 0; y < C; ++y)
        pDC->FillSolidRect(0, y, W, 1, Step.NextColor());
    const COLORREF clrSide = Step.GetColor();
    for (int x = 0; x < kBorder; ++x) {
        pDC->FillSolidRect(x, C, 1, H - C, clrSide);
        pDC->FillSolidRect(W - kBorder + x, C, 1, H - C, clrSide);
    }
    for (int y = H - kBorder; y < H; ++y)
        pDC->FillSolidRect(0, y, W, 1, Step.NextColor());

    m_rcIcon.SetRect(3, 3, 19, 18);
    if (m_hIcon)
        ::DrawIconEx(pDC->GetSafeHdc(), 3, 3, m_hIcon, 16, 15, 0, nullptr, DI_NORMAL);
    m_rcIcon.OffsetRect(rcWnd.TopLeft());

    m_rcClose.SetRect(W - kBorder - 16, 2, W - kBorder, 17);
    DrawCloseGlyph(pDC, false);
    m_rcClose.OffsetRect(rcWnd.TopLeft());

    CFont Font;
    Font.CreateFontW(18, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, FF_SWISS, L"Arial");
    CFont* pOld = pDC->SelectObject(&Font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(m_clrCaptionText);
    CString StrTitle;
    GetWindowText(StrTitle);
    CRect rcTitle(22, 3, W - 3, 33);
    pDC->DrawText(StrTitle, &rcTitle, DT_LEFT | DT_TOP | DT_SINGLELINE);
    pDC->SelectObject(pOld);
}

// In window coordinates: the stored cell is in screen coordinates after a frame paint.
void CDialogClr::DrawCloseGlyph(CDC* pDC, bool bHot)
{
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    const int W = rcWnd.Width();
    CRect rc(W - kBorder - 16, 2, W - kBorder, 17);
    // The cross of the close glyph, drawn with lines: no symbol font is at hand here.
    CPen Pen(PS_SOLID, 2, bHot ? kCloseHot : m_clrClose);
    CPen* pOld = pDC->SelectObject(&Pen);
    const int d = 4;
    pDC->MoveTo(rc.left + d, rc.top + d - 1);
    pDC->LineTo(rc.right - d, rc.bottom - d - 1);
    pDC->MoveTo(rc.right - d, rc.top + d - 1);
    pDC->LineTo(rc.left + d, rc.bottom - d - 1);
    pDC->SelectObject(pOld);
}

void CDialogClr::OnNcPaint()
{
    const MSG* pMsg = GetCurrentMessage();
    bool bHanded = false;
    if (pMsg && pMsg->message == WM_NCPAINT && pMsg->wParam > 1) {
        CRect rcClient;
        GetClientRect(&rcClient);
        ClientToScreen(&rcClient);
        HRGN hOutside = ::CreateRectRgn(0, 0, 0, 0);
        HRGN hClient = ::CreateRectRgnIndirect(&rcClient);
        if (::CombineRgn(hOutside, HRGN(pMsg->wParam), hClient, RGN_DIFF) != NULLREGION) {
            CWnd::DefWindowProc(WM_NCPAINT, WPARAM(hOutside), 0);
            bHanded = true;
        }
        ::DeleteObject(hClient);
        ::DeleteObject(hOutside);
    }
    if (!bHanded)
        CWnd::DefWindowProc(WM_NCPAINT, pMsg ? pMsg->wParam : 1, 0);
    CWindowDC dc(this);
    DrawFrame(&dc);
}

LRESULT CDialogClr::OnNcHitTest(CPoint point)
{
    if (m_rcClose.PtInRect(point))
        return HTCLOSE;
    const LRESULT lr = CDialog::OnNcHitTest(point);
    if (lr == HTMINBUTTON || lr == HTMAXBUTTON || lr == HTCLOSE || lr == HTSYSMENU)
        return HTCAPTION;
    return lr;
}

void CDialogClr::OnNcMouseMove(UINT nHitTest, CPoint point)
{
    CWindowDC dc(this);
    DrawCloseGlyph(&dc, m_rcClose.PtInRect(point) != FALSE);
    CDialog::OnNcMouseMove(nHitTest, point);
}

void CDialogClr::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    if (m_rcClose.PtInRect(point)) {
        SendMessage(WM_CLOSE);
        return;
    }
    if (!IsZoomed())
        CDialog::OnNcLButtonDown(nHitTest, point);
}

BOOL CDialogClr::OnNcActivate(BOOL bActive)
{
    return CDialog::OnNcActivate(bActive);
}

BOOL CDialogClr::OnEraseBkgnd(CDC* pDC)
{
    CDialog::OnEraseBkgnd(pDC);
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, kClientBk);
    return TRUE;
}

HBRUSH CDialogClr::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hbr = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd && pWnd->GetDlgCtrlID() == -1 || (pWnd && pWnd->GetDlgCtrlID() == 0xFFFF)) {
        pDC->SetTextColor(kStaticText);
        pDC->SetBkMode(TRANSPARENT);
    }
    if (nCtlColor == CTLCOLOR_STATIC) {
        pDC->SetBkMode(TRANSPARENT);
        return HBRUSH(m_brBk.GetSafeHandle());
    }
    return hbr;
}

void CDialogClr::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, WPARAM(dc.GetSafeHdc()), 0);
        CRect rc;
        GetClientRect(&rc);
        const int cx = ::GetSystemMetrics(SM_CXICON), cy = ::GetSystemMetrics(SM_CYICON);
        dc.DrawIcon((rc.Width() - cx + 1) / 2, (rc.Height() - cy + 1) / 2, m_hIcon);
        return;
    }
    CDialog::OnPaint();
}

HCURSOR CDialogClr::OnQueryDragIcon()
{
    return HCURSOR(m_hIcon);
}

int CDialogClr::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return CDialog::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}
