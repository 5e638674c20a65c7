// Inside the skinned-window library: resources (folder or zip), image cache,
// colour and painter helpers. Qt is allowed here.
#pragma once

#include "duilib/UIlib.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

class QPainter;

namespace DuiLib::detail {

inline QString ToQ(LPCTSTR s)
{
    return s ? QString::fromWCharArray(s) : QString();
}
inline CDuiString FromQ(const QString& s)
{
    std::wstring w = s.toStdWString();
    return CDuiString(w.c_str(), int(w.size()));
}

// 0xAARRGGBB as a QColor (alpha kept).
inline QColor ArgbColor(DWORD c)
{
    return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF), int((c >> 24) & 0xFF));
}

// Colour attribute: "#FFRRGGBB", "FFRRGGBB", "0xFFRRGGBB" (hexadecimal).
DWORD ParseColor(LPCTSTR value);
// "l,t,r,b" (missing parts 0).
RECT ParseRect(LPCTSTR value);
// "cx,cy".
SIZE ParseSize(LPCTSTR value);
bool ParseBool(LPCTSTR value);

// Bytes of a file of the skin resources: from the zip when one is set (paths
// compared without case, '\' and '/' alike), else (or when missing there) from
// the resource folder, or as given when absolute.
bool ReadSkinFile(const QString& name, QByteArray* out);
// Decoded image of the skin resources (cached); `mask` makes that colour transparent.
QImage SkinImage(const QString& name, DWORD mask = 0);
// Forgets cached images (the resources changed).
void ClearImageCache();

// The painter of a DC (the layer's GDI), or null.
QPainter* PainterOf(HDC hdc);

// `rc` shrunk by the four sides of `pad` (insets, text paddings).
inline RECT DeflateRect(RECT rc, const RECT& pad)
{
    rc.left += pad.left;
    rc.top += pad.top;
    rc.right -= pad.right;
    rc.bottom -= pad.bottom;
    return rc;
}

// Height of the manager's font `font`; 12 without a manager or font.
inline int FontHeight(CPaintManagerUI* pm, int font)
{
    TFontInfo* f = pm ? pm->GetFontInfo(font) : nullptr;
    return f ? int(f->tm.tmHeight) : 12;
}

// Sets or clears the UISTATE_ bit `bit` of a control's button state.
inline void SetStateBit(UINT& state, UINT bit, bool on)
{
    if (on)
        state |= bit;
    else
        state &= ~bit;
}

// One-colour text, read as simple HTML when `html` (links not kept); `rc` as the
// render engine leaves it (DT_CALCRECT).
void DrawSkinText(HDC hDC, CPaintManagerUI* pm, RECT& rc, LPCTSTR text, DWORD color, int font, UINT style, bool html);

// A mouse event for a control whose mouse is off: it goes to the parent (or owner) instead.
inline bool MouseEventOfMouseOff(const CControlUI* c, const TEventUI& e)
{
    return !c->IsMouseEnabled() && e.Type > UIEVENT__MOUSEBEGIN && e.Type < UIEVENT__MOUSEEND;
}

// Mouse enter/leave lights an enabled control up (UISTATE_HOT in `state`) or
// down and repaints it; true when `e` was one of the two.
template <class Control>
bool TrackHover(Control* c, UINT& state, const TEventUI& e)
{
    if (e.Type != UIEVENT_MOUSEENTER && e.Type != UIEVENT_MOUSELEAVE)
        return false;
    if (c->IsEnabled()) {
        SetStateBit(state, UISTATE_HOT, e.Type == UIEVENT_MOUSEENTER);
        c->Invalidate();
    }
    return true;
}

// Index of the link rectangle (of `n`) under `pt`, or -1.
inline int LinkAt(const RECT* links, int n, POINT pt)
{
    for (int i = 0; i < n; i++)
        if (CDuiRect(links[i]).Contains(pt))
            return i;
    return -1;
}

// Key state of the current message (for events).
WORD KeyStateNow();

// Simple-HTML runs for labels and list cells.
struct HtmlRun {
    QString text;
    bool bold = false, italic = false, underline = false;
    int font = -1;
    DWORD color = 0;  // 0: the default colour
    int link = -1;    // index into the link table
    bool newline = false;
};
std::vector<HtmlRun> ParseHtml(const QString& text, std::vector<QString>* links);

// Text measured with the GDI font of `font` (the paint manager's) on a screen DC.
SIZE MeasureText(CPaintManagerUI* pm, int font, const wchar_t* text, int len);

} // namespace DuiLib::detail
