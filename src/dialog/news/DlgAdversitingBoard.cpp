#include "dialog/news/DlgAdversitingBoard.h"

#include "app/MainFrm.h"
#include "commonlib/ImageUtil.h"
#include "config/ConfigManager.h"
#include "gdiplus.h"
#include "toolbar/BarImages.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CDlgAdversitingBoard, CDialog)

BEGIN_MESSAGE_MAP(CDlgAdversitingBoard, CDialog)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_LBUTTONUP()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

const wchar_t* const CDlgAdversitingBoard::kPageName = L"GuangGao";

namespace {

bool IsBoardWebAddress(const CString& StrUrl)
{
    CString Str = StrUrl;
    Str.Trim();
    Str.MakeLower();
    return Str.Left(7) == L"http://" || Str.Left(8) == L"https://";
}

}  // namespace

CDlgAdversitingBoard::CDlgAdversitingBoard(CWnd* pParent) : CDialog(IDD, pParent)
{
    m_pCloseImage.reset(LoadBarImage(L"image//table_close.png"));
}

CDlgAdversitingBoard::~CDlgAdversitingBoard() = default;

bool CDlgAdversitingBoard::CreateBoard(CWnd* pParent)
{
    if (!Create(IDD, pParent))
        return false;
    ShowWindow(SW_HIDE);
    return true;
}

BOOL CDlgAdversitingBoard::OnInitDialog()
{
    CDialog::OnInitDialog();
    ModifyStyle(WS_CAPTION | DS_MODALFRAME, 0);
    ModifyStyleEx(WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME, 0);
    m_Close.CreateButton(L"", CRect(0, 0, 0, 0), this, m_pCloseImage.get(), 3, kCloseButtonId);
    m_Close.SetClientDC(TRUE);
    CRect rc;
    GetClientRect(&rc);
    PlaceCloseButton(rc.Width(), rc.Height());
    return TRUE;
}

void CDlgAdversitingBoard::ShowImage(const CString& StrPicture, const CString& StrLink)
{
    std::unique_ptr<Gdiplus::Image> pPicture(StrPicture.IsEmpty() ? nullptr : ImageFromFile(StrPicture));
    if (pPicture && pPicture->GetWidth() > 0 && pPicture->GetHeight() > 0) {
        m_sizePicture = CSize(int(pPicture->GetWidth()), int(pPicture->GetHeight()));
        m_pPicture = std::move(pPicture);
    } else {
        // The last size stays; nothing is drawn where the picture would be.
        m_pPicture.reset();
    }
    m_StrLink = StrLink;
    if (!::IsWindow(m_hWnd))
        return;
    ShowWindow(SW_SHOWNORMAL);
    PlaceAtCorner();
    SetTimer(kTimerClose, kShowMs, nullptr);
}

void CDlgAdversitingBoard::PlaceAtCorner()
{
    if (!::IsWindow(m_hWnd))
        return;
    CWnd* pParent = GetParent();
    if (!pParent)
        pParent = GetOwner();
    if (!pParent || !::IsWindow(pParent->GetSafeHwnd()) || !pParent->IsWindowVisible() || pParent->IsIconic() ||
        !IsWindowVisible() || IsIconic())
        return;
    CRect rcFrame;
    pParent->GetWindowRect(&rcFrame);
    const int iRight = rcFrame.right - kFrameRight;
    const int iBottom = rcFrame.bottom - kFrameBottom;
    const int iLeft = iRight - 2 * kMargin - m_sizePicture.cx;
    const int iTop = iBottom - 2 * kMargin - m_sizePicture.cy;
    SetWindowPos(nullptr, iLeft, iTop, iRight - iLeft, iBottom - iTop, SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate(FALSE);
}

CRect CDlgAdversitingBoard::GetPictureRect() const
{
    CRect rc(0, 0, 0, 0);
    if (::IsWindow(m_hWnd))
        GetClientRect(&rc);
    rc.DeflateRect(kMargin, kMargin);
    return rc;
}

void CDlgAdversitingBoard::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerClose) {
        KillTimer(kTimerClose);
        SendMessage(WM_CLOSE);
        return;
    }
    CDialog::OnTimer(nIDEvent);
}

void CDlgAdversitingBoard::OnClose()
{
    CloseBoard();
}

void CDlgAdversitingBoard::CloseBoard()
{
    KillTimer(kTimerClose);
    ShowWindow(SW_HIDE);
}

void CDlgAdversitingBoard::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    PlaceCloseButton(cx, cy);
}

void CDlgAdversitingBoard::PlaceCloseButton(int cx, int cy)
{
    if (!m_Close.GetCreate() || cx <= 0 || cy <= 0 || !m_pCloseImage)
        return;
    const int iWidth = int(m_pCloseImage->GetWidth());
    const int iHeight = int(m_pCloseImage->GetHeight()) / 3;
    m_Close.SetRect(CRect(cx - iWidth, 0, cx, iHeight));
}

BOOL CDlgAdversitingBoard::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDlgAdversitingBoard::OnPaint()
{
    CPaintDC dcPaint(this);
    if ((GetExStyle() & WS_EX_LAYERED) == 0)
        ModifyStyleEx(0, WS_EX_LAYERED);
    CRect rcClient;
    GetClientRect(&rcClient);
    const int w = rcClient.Width(), h = rcClient.Height();
    if (w <= 0 || h <= 0)
        return;
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = w;
    bmi.bmiHeader.biHeight = -h;  // top-down
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hBitmap = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (!hBitmap || !pBits) {
        if (hBitmap)
            ::DeleteObject(hBitmap);
        ::ReleaseDC(nullptr, hScreen);
        return;
    }
    // Everything transparent but the picture's rectangle.
    std::memset(pBits, 0, size_t(w) * size_t(h) * 4);
    const CRect rcPicture = GetPictureRect();
    auto* pPixels = static_cast<unsigned char*>(pBits);
    for (int y = std::max(0, int(rcPicture.top)); y < std::min(h, int(rcPicture.bottom)); ++y)
        for (int x = std::max(0, int(rcPicture.left)); x < std::min(w, int(rcPicture.right)); ++x)
            pPixels[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] = 0xFF;
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    {
        Gdiplus::Graphics g(hMem);
        g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        if (m_pPicture)
            g.DrawImage(m_pPicture.get(), int(rcPicture.left), int(rcPicture.top), rcPicture.Width(),
                        rcPicture.Height());
        m_Close.DrawButton(&g);
    }
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    POINT ptDst{rcWindow.left, rcWindow.top};
    SIZE size{w, h};
    POINT ptSrc{0, 0};
    BLENDFUNCTION blend{};
    blend.BlendOp = AC_SRC_OVER;
    blend.SourceConstantAlpha = 255;
    blend.AlphaFormat = AC_SRC_ALPHA;
    ::UpdateLayeredWindow(m_hWnd, hScreen, &ptDst, &size, hMem, &ptSrc, 0, &blend, ULW_ALPHA);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::DeleteObject(hBitmap);
    ::ReleaseDC(nullptr, hScreen);
}

void CDlgAdversitingBoard::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Only a board that has the keyboard acts on its clicks.
    if (::GetFocus() != m_hWnd) {
        CDialog::OnLButtonUp(nFlags, point);
        return;
    }
    if (m_Close.PtInButton(point)) {
        CloseBoard();
        return;
    }
    if (GetPictureRect().PtInRect(point)) {
        const CString StrLink = m_StrLink;
        CloseBoard();
        OpenLink(StrLink);
        return;
    }
    CDialog::OnLButtonUp(nFlags, point);
}

void CDlgAdversitingBoard::OpenLink(const CString& StrLink)
{
    // Only web addresses are opened, in either way.
    if (!IsBoardWebAddress(StrLink))
        return;
    auto* pFrame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (!pFrame)
        return;
    switch (CConfigManager::Instance()->GetOpenModle()) {
    case 0:
        pFrame->OpenWebAddressInShell(StrLink);
        break;
    case 1:
        pFrame->ShowUrlInPage(kPageName, StrLink, CString(), 1);
        break;
    default:
        break;
    }
}
