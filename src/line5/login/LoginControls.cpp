/*
 * Paints and feeds the login window's own controls. A picture is decoded completely from the
 * file's bytes before it replaces the current one, and painting puts the cover over it afterwards.
 * The option and the rich edit change just their font or border and pass every call on to the base
 * class.
 */
#include "line5/login/LoginControls.h"

#include "commonlib/ImageUtil.h"
#include "gdiplus.h"
#include "winfile.h"

#include <fstream>
#include <iterator>
#include <string>

QRCodeButton::QRCodeButton() = default;
QRCodeButton::~QRCodeButton() = default;

void QRCodeButton::PaintBkImage(HDC hDC)
{
    const RECT rc = m_rcItem;
    Gdiplus::Graphics g(hDC);
    if (m_pImage)
        g.DrawImage(m_pImage.get(), Gdiplus::Rect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top), 0, 0,
                    int(m_pImage->GetWidth()), int(m_pImage->GetHeight()), Gdiplus::UnitPixel);
    if (m_bCover) {
        // The first value is the alpha: 0xF0 is 240 of 255, so about 6 percent of the picture
        // beneath shows through.
        Gdiplus::SolidBrush brush(Gdiplus::Color(0xF0, 0xFF, 0xFF, 0xFF));
        g.FillRectangle(&brush, int(rc.left), int(rc.top), int(rc.right - rc.left), int(rc.bottom - rc.top));
    }
}

void QRCodeButton::LoadImage(LPCTSTR pszPath)
{
    if (!pszPath || !*pszPath)
        return;
    std::ifstream in(platform::sys::NativePath(pszPath), std::ios::binary);
    if (!in)
        return;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        return;
    std::unique_ptr<Gdiplus::Image> pImage(ImageFromBytes(bytes.data(), bytes.size()));
    if (!pImage)
        return;
    m_pImage = std::move(pImage);
}

void COption2UI::Selected(bool bSelected, bool bTriggerEvent)
{
    SetFont(bSelected ? 4 : 2);
    COptionUI::Selected(bSelected, bTriggerEvent);
}

void CRichEdit2UI::DoEvent(DuiLib::TEventUI& event)
{
    if (event.Type == DuiLib::UIEVENT_SETFOCUS)
        SetBorderSize(2);
    else if (event.Type == DuiLib::UIEVENT_KILLFOCUS)
        SetBorderSize(1);
    CRichEditUI::DoEvent(event);
}
