#include "ctrlpack/ImageButton.h"

#include "commonlib/ImageUtil.h"
#include "ctrlpack/FontFactory.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CImageButton, CButton)

CImageButton::CImageButton()
{
    for (COLORREF& clr : m_aclrText)
        clr = RGB(0, 0, 0);
}

CImageButton::~CImageButton() = default;

BOOL CImageButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CButton::Create(lpszCaption, (dwStyle & ~BS_TYPEMASK) | BS_OWNERDRAW, rect, pParentWnd, nID);
}

void CImageButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
}

void CImageButton::SetImages(const CString& StrNormal, const CString& StrHot, const CString& StrPressed, int iFrames)
{
    const CString* apPaths[kStateCount] = {&StrNormal, &StrHot, &StrPressed};
    for (int i = 0; i < kStateCount; ++i) {
        m_apImages[i].reset(apPaths[i]->IsEmpty() ? nullptr : ImageFromFile(apPaths[i]->GetString()));
        if (m_apImages[i] && (m_apImages[i]->GetWidth() == 0 || m_apImages[i]->GetHeight() == 0))
            m_apImages[i].reset();
    }
    m_iFrames = std::max(1, iFrames);
    if (GetSafeHwnd())
        Invalidate();
}

bool CImageButton::HasImage(int iState) const
{
    return iState >= 0 && iState < kStateCount && m_apImages[iState] != nullptr;
}

void CImageButton::SetTextFont(int iSize, int iWeight, const CString& StrFace)
{
    if (m_Font.GetSafeHandle())
        m_Font.DeleteObject();
    LOGFONT lf{};
    lf.lfHeight = -std::max(1, iSize);
    lf.lfWeight = iWeight > 0 ? iWeight : FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    const CString StrName = gFontFactory.GetExistFontName(StrFace);
    wcsncpy(lf.lfFaceName, StrName.GetString(), LF_FACESIZE - 1);
    m_Font.CreateFontIndirect(&lf);
    if (GetSafeHwnd())
        Invalidate();
}

void CImageButton::SetTextColors(COLORREF clrNormal, COLORREF clrHot, COLORREF clrPressed)
{
    m_aclrText[kNormal] = clrNormal & 0xFFFFFF;
    m_aclrText[kHot] = clrHot & 0xFFFFFF;
    m_aclrText[kPressed] = clrPressed & 0xFFFFFF;
    if (GetSafeHwnd())
        Invalidate();
}

COLORREF CImageButton::GetTextColor(int iState) const
{
    return iState >= 0 && iState < kStateCount ? m_aclrText[iState] : 0;
}

int CImageButton::GetDrawState() const
{
    return m_bPressed ? kPressed : (m_bHot ? kHot : kNormal);
}

void CImageButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    if (!pDC)
        return;
    const CRect rc(lpDIS->rcItem);
    const int iState = (lpDIS->itemState & ODS_SELECTED) ? int(kPressed) : GetDrawState();
    Gdiplus::Image* pImage = m_apImages[iState] ? m_apImages[iState].get() : m_apImages[kNormal].get();
    if (pImage) {
        const int iw = int(pImage->GetWidth());
        const int fh = std::max(1, int(pImage->GetHeight()) / m_iFrames);
        const int iFrame = std::min(iState, m_iFrames - 1);
        Gdiplus::Graphics g(pDC->GetSafeHdc());
        g.DrawImage(pImage, Gdiplus::Rect(rc.left, rc.top, rc.Width(), rc.Height()), 0, iFrame * fh, iw, fh,
                    Gdiplus::UnitPixel);
    } else {
        pDC->FillSolidRect(&rc, ::GetSysColor(iState == kPressed ? COLOR_BTNSHADOW : COLOR_BTNFACE));
        CBrush Frame(::GetSysColor(COLOR_BTNSHADOW));
        pDC->FrameRect(&rc, &Frame);
    }
    CString StrText;
    GetWindowText(StrText);
    if (StrText.IsEmpty())
        return;
    COLORREF clrText = m_aclrText[iState];
    if (lpDIS->itemState & ODS_DISABLED)
        clrText = ::GetSysColor(COLOR_GRAYTEXT);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(clrText);
    CFont* pFont = m_Font.GetSafeHandle() ? &m_Font : GetFont();
    CFont* pOld = pFont ? pDC->SelectObject(pFont) : nullptr;
    CRect rcText = rc;
    pDC->DrawText(StrText, &rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (pOld)
        pDC->SelectObject(pOld);
}

LRESULT CImageButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE:
        if (!m_bHot) {
            m_bHot = true;
            TRACKMOUSEEVENT tme{sizeof tme, TME_LEAVE, m_hWnd, 0};
            ::TrackMouseEvent(&tme);
            Invalidate(FALSE);
        }
        break;
    case WM_MOUSELEAVE:
        if (m_bHot || m_bPressed) {
            m_bHot = false;
            m_bPressed = false;
            Invalidate(FALSE);
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        m_bPressed = true;
        Invalidate(FALSE);
        break;
    case WM_LBUTTONUP:
        m_bPressed = false;
        Invalidate(FALSE);
        break;
    default:
        break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}
