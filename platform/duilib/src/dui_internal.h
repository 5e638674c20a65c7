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
