// Font families, fonts and the string layout shared by DrawString,
// MeasureString, MeasureCharacterRanges and GraphicsPath::AddString.
#include "gdiplus/gdiplus_internal.h"

#include "gdi/gdi_internal.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRawFont>
#include <cmath>
#include <cstring>

namespace Gdiplus {

// ---- families -------------------------------------------------------------------------------
namespace {
// Every face name goes through the layer's one face-name map, which always
// answers with an installed family: faces a Windows program asks for exist
// there, so none is reported missing (only an empty name is).
GpFontFamily ResolveFamily(const QString& windowsName)
{
    // The asked-for name stays in name, which GetFamilyName reports, while family holds the mapped
    // one that Qt fonts are built from.
    GpFontFamily f;
    f.name = windowsName;
    f.valid = !windowsName.trimmed().isEmpty();
    if (f.valid)
        f.family = platform::gdi::MapFaceName(windowsName);
    // A blank name skips the map, so family falls back to the raw text while valid stays false;
    // callers must test valid before they use the result.
    if (f.family.isEmpty())
        f.family = windowsName;
    return f;
}

// The system font is used for a blank name alone, since ResolveFamily marks any other name valid.
// The result is valid either way, so callers need no check.
GpFontFamily GenericFamily(const wchar_t* windowsName, QFontDatabase::SystemFont fallback)
{
    GpFontFamily f = ResolveFamily(QString::fromWCharArray(windowsName));
    if (!f.valid) {
        f.family = QFontDatabase::systemFont(fallback).family();
        f.valid = true;
    }
    return f;
}

QFont FamilyFont(const GpFontFamily& fam, INT style, int pixelSize)
{
    QFont f(fam.family);
    f.setPixelSize(pixelSize);
    f.setBold(style & FontStyleBold);
    f.setItalic(style & FontStyleItalic);
    return f;
}

// The initial values are what MetricsOf returns when no raw font can be loaded. They keep em above
// zero, so a caller may divide by it.
struct DesignMetrics {
    UINT16 em = 2048, ascent = 1854, descent = 434, lineSpacing = 2355;
};

// Loads the face at 1000 pixels, large enough to keep rounding small, and scales the pixel metrics
// back to design units. With 2048 units per em, k is 2.048, so an ascent of 900 pixels becomes
// 1843.
DesignMetrics MetricsOf(const GpFontFamily& fam, INT style)
{
    DesignMetrics m;
    const int px = 1000;
    QRawFont raw = QRawFont::fromFont(FamilyFont(fam, style, px));
    if (!raw.isValid())
        return m;
    qreal upem = raw.unitsPerEm();
    if (upem <= 0)
        return m;
    qreal k = upem / px;
    m.em = UINT16(std::lround(upem));
    m.ascent = UINT16(std::lround(raw.ascent() * k));
    m.descent = UINT16(std::lround(raw.descent() * k));
    m.lineSpacing = UINT16(std::lround((raw.ascent() + raw.descent() + raw.leading()) * k));
    return m;
}
} // namespace

// Fills at most numSought entries and still returns Ok when more families are installed; numFound
// tells how many were written.
Status FontCollection::GetFamilies(INT numSought, FontFamily* gpfamilies, INT* numFound) const
{
    if (!gpfamilies || !numFound || numSought <= 0)
        return InvalidParameter;
    const QStringList fams = QFontDatabase::families();
    INT n = 0;
    for (const QString& name : fams) {
        if (n >= numSought)
            break;
        GpFontFamily f;
        f.name = name;
        f.family = name;
        f.valid = true;
        // An entry that already owns a family is overwritten in place, so an array can be passed
        // in again without leaking.
        if (!gpfamilies[n].nativeFamily)
            gpfamilies[n].nativeFamily = new GpFontFamily;
        *gpfamilies[n].nativeFamily = f;
        gpfamilies[n].lastResult = Ok;
        ++n;
    }
    *numFound = n;
    return Ok;
}

INT FontCollection::GetFamilyCount() const { return INT(QFontDatabase::families().size()); }

// Leaves the object without a family until Font::GetFamily or GetFamilies fills it; until then the
// metric getters return 0 and IsAvailable is false.
FontFamily::FontFamily() : nativeFamily(nullptr), lastResult(Ok) {}

// On failure nativeFamily stays null and lastResult tells the cases apart: InvalidParameter for a
// null name, FontFamilyNotFound for a blank one. The collection has no influence on the lookup.
FontFamily::FontFamily(const WCHAR* name, const FontCollection* fontCollection)
    : nativeFamily(nullptr), lastResult(Ok)
{
    (void)fontCollection;
    if (!name) {
        lastResult = InvalidParameter;
        return;
    }
    GpFontFamily f = ResolveFamily(QString::fromWCharArray(name));
    if (!f.valid) {
        lastResult = FontFamilyNotFound;
        return;
    }
    nativeFamily = new GpFontFamily(f);
}

FontFamily::~FontFamily() { delete nativeFamily; }

// Windows' generic families, mapped like any other face name.
const FontFamily* FontFamily::GenericSansSerif()
{
    // Built on the first call and kept for the life of the process. Every caller gets the same
    // object, so none may delete it.
    static FontFamily* f = [] {
        auto* ff = new FontFamily();
        ff->nativeFamily = new GpFontFamily(GenericFamily(L"Microsoft Sans Serif", QFontDatabase::GeneralFont));
        return ff;
    }();
    return f;
}

const FontFamily* FontFamily::GenericSerif()
{
    static FontFamily* f = [] {
        auto* ff = new FontFamily();
        ff->nativeFamily = new GpFontFamily(GenericFamily(L"Times New Roman", QFontDatabase::GeneralFont));
        return ff;
    }();
    return f;
}

const FontFamily* FontFamily::GenericMonospace()
{
    static FontFamily* f = [] {
        auto* ff = new FontFamily();
        ff->nativeFamily = new GpFontFamily(GenericFamily(L"Courier New", QFontDatabase::FixedFont));
        return ff;
    }();
    return f;
}

// Records failures only: a later success does not clear an earlier error, which stays until
// GetLastStatus reads it. Being const, the method relies on lastResult being mutable.
Status FontFamily::SetStatus(Status s) const
{
    if (s != Ok)
        lastResult = s;
    return s;
}

Status FontFamily::GetFamilyName(WCHAR name[LF_FACESIZE], LANGID language) const
{
    (void)language;
    if (!name)
        return SetStatus(InvalidParameter);
    if (!nativeFamily) {
        name[0] = 0;
        return SetStatus(InvalidParameter);
    }
    std::wstring w = nativeFamily->name.toStdWString();
    // Cuts the name to LF_FACESIZE - 1 characters so that the terminator below still fits into the
    // caller's array.
    size_t n = std::min<size_t>(w.size(), LF_FACESIZE - 1);
    std::memcpy(name, w.data(), n * sizeof(WCHAR));
    name[n] = 0;
    return Ok;
}

// The copy owns its own GpFontFamily, because both destructors delete theirs. The caller owns the
// returned object.
FontFamily* FontFamily::Clone() const
{
    auto* f = new FontFamily();
    if (nativeFamily)
        f->nativeFamily = new GpFontFamily(*nativeFamily);
    f->lastResult = lastResult;
    return f;
}

BOOL FontFamily::IsAvailable() const { return nativeFamily != nullptr && nativeFamily->valid; }

BOOL FontFamily::IsStyleAvailable(INT style) const
{
    (void)style;
    return IsAvailable(); // synthesised styles are always there
}

// Em height, ascent, descent and line spacing share one design unit, so ascent in pixels is the
// font size times GetCellAscent / GetEmHeight for the same style. Each getter loads the face again
// through MetricsOf, so keep the value rather than calling in a loop.
UINT16 FontFamily::GetEmHeight(INT style) const
{
    return nativeFamily ? MetricsOf(*nativeFamily, style).em : 0;
}
UINT16 FontFamily::GetCellAscent(INT style) const
{
    return nativeFamily ? MetricsOf(*nativeFamily, style).ascent : 0;
}
UINT16 FontFamily::GetCellDescent(INT style) const
{
    return nativeFamily ? MetricsOf(*nativeFamily, style).descent : 0;
}
UINT16 FontFamily::GetLineSpacing(INT style) const
{
    return nativeFamily ? MetricsOf(*nativeFamily, style).lineSpacing : 0;
}

// Reading the status resets it to Ok, so a second call in a row returns Ok.
Status FontFamily::GetLastStatus() const
{
    Status s = lastResult;
    lastResult = Ok;
    return s;
}

// ---- GpFont -------------------------------------------------------------------------------------
const QPaintDevice* MeasureDevice()
{
    static QImage* dev = new QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    return dev;
}

// Builds the Qt font anew on each call from emPixels times scale. For a font made from a LOGFONT,
// face, weight and italic come from the conversion of that structure; underline and strikeout come
// from style in both cases.
QFont GpFont::qfont(const QPaintDevice* device, REAL scale) const
{
    QFont f;
    if (fromLogFont) {
        f = platform::gdi::QFontFromLogFont(logfont);
    } else {
        f = QFont(family.family);
        f.setBold((style & FontStyleBold) != 0);
        f.setItalic((style & FontStyleItalic) != 0);
    }
    f.setUnderline((style & FontStyleUnderline) != 0);
    f.setStrikeOut((style & FontStyleStrikeout) != 0);
    qreal px = qreal(emPixels) * scale;
    // Keeps the size above zero, since Qt rejects font sizes of zero or less.
    if (px < 0.5)
        px = 0.5;
    // Pixel sizes are whole numbers in QFont, so a fractional size has to go in as points,
    // converted with the device's own resolution. At 96 dpi, 13.5 pixels become 10.125 points. The
    // font must then be used with that same device, or Qt arrives at another pixel size.
    if (std::fabs(px - std::round(px)) < 1e-3) {
        f.setPixelSize(int(std::lround(px)));
    } else {
        int dpi = device ? device->logicalDpiY() : 96;
        f.setPointSizeF(px * 72.0 / (dpi > 0 ? dpi : 96));
    }
    return f;
}

// ---- Font ------------------------------------------------------------------------------------------
namespace {
// Converts through QFontFromLogFont to learn the size and keeps the LOGFONT itself, so that qfont
// and GetLogFontW can start from it later. The caller owns the result.
GpFont* FontFromLogFont(const LOGFONTW& lf)
{
    auto* f = new GpFont;
    f->family = ResolveFamily(QString::fromWCharArray(lf.lfFaceName));
    if (!f->family.valid) {
        // A face the system lacks: GDI would substitute, and so does the map.
        f->family.family = platform::gdi::QFontFromLogFont(lf).family();
        f->family.valid = true;
    }
    QFont q = platform::gdi::QFontFromLogFont(lf);
    // pixelSize is -1 when the font was set in points; the size is then taken at 96 dpi, so 9
    // points give 12 pixels.
    qreal px = q.pixelSize() > 0 ? q.pixelSize() : q.pointSizeF() * 96.0 / 72.0;
    f->emPixels = REAL(px);
    f->size = REAL(px);
    f->unit = UnitWorld;
    INT style = FontStyleRegular;
    // style has a single bold bit, so weights from FW_SEMIBOLD up count as bold; the exact weight
    // survives in logfont.
    if (lf.lfWeight >= FW_SEMIBOLD)
        style |= FontStyleBold;
    if (lf.lfItalic)
        style |= FontStyleItalic;
    if (lf.lfUnderline)
        style |= FontStyleUnderline;
    if (lf.lfStrikeOut)
        style |= FontStyleStrikeout;
    f->style = style;
    f->logfont = lf;
    f->fromLogFont = true;
    return f;
}
} // namespace

// Takes the font currently selected into the DC. Its LOGFONT is copied, so selecting another font
// later does not change this object.
Font::Font(HDC hdc) : nativeFont(nullptr), lastResult(Ok)
{
    HFONT hf = hdc ? (HFONT)GetCurrentObject(hdc, OBJ_FONT) : nullptr;
    if (!hf) {
        lastResult = InvalidParameter;
        return;
    }
    LOGFONTW lf = platform::gdi::LogFontOf(hf);
    nativeFont = FontFromLogFont(lf);
}

Font::Font(HDC hdc, const LOGFONTW* logfont) : nativeFont(nullptr), lastResult(Ok)
{
    (void)hdc;
    if (!logfont) {
        lastResult = InvalidParameter;
        return;
    }
    nativeFont = FontFromLogFont(*logfont);
}

Font::Font(HDC hdc, const HFONT hfont) : nativeFont(nullptr), lastResult(Ok)
{
    (void)hdc;
    if (!hfont) {
        lastResult = InvalidParameter;
        return;
    }
    LOGFONTW lf = platform::gdi::LogFontOf(hfont);
    nativeFont = FontFromLogFont(lf);
}

// Copies the family, so the FontFamily may be destroyed afterwards. emPixels is fixed here from
// size and unit, while GetSize and GetUnit keep reporting the caller's values.
Font::Font(const FontFamily* family, REAL emSize, INT style, Unit unit) : nativeFont(nullptr), lastResult(Ok)
{
    if (!family || !family->nativeFamily || emSize <= 0 || unit == UnitDisplay) {
        lastResult = InvalidParameter;
        return;
    }
    auto* f = new GpFont;
    f->family = *family->nativeFamily;
    f->size = emSize;
    f->unit = unit;
    f->style = style;
    f->emPixels = emSize * UnitToPixels(unit);
    nativeFont = f;
}

// Unlike the constructor above, a null or blank family is no error here; a bad size or unit still
// is.
Font::Font(const WCHAR* familyName, REAL emSize, INT style, Unit unit, const FontCollection* fontCollection)
    : nativeFont(nullptr), lastResult(Ok)
{
    (void)fontCollection;
    if (emSize <= 0 || unit == UnitDisplay) {
        lastResult = InvalidParameter;
        return;
    }
    auto* f = new GpFont;
    GpFontFamily fam = familyName ? ResolveFamily(QString::fromWCharArray(familyName)) : GpFontFamily();
    // An unknown family falls back to the generic sans serif one, as GDI+ does.
    f->family = fam.valid ? fam : *FontFamily::GenericSansSerif()->nativeFamily;
    f->size = emSize;
    f->unit = unit;
    f->style = style;
    f->emPixels = emSize * UnitToPixels(unit);
    nativeFont = f;
}

Font::~Font() { delete nativeFont; }

Status Font::SetStatus(Status s) const
{
    if (s != Ok)
        lastResult = s;
    return s;
}

// Starts from the stored LOGFONT when there is one, so fields not set below, such as the character
// set, survive the round trip. Weight does not: a semibold 600 comes back as FW_BOLD.
Status Font::GetLogFontW(const Graphics* g, LOGFONTW* logfontW) const
{
    (void)g;
    if (!logfontW || !nativeFont)
        return SetStatus(InvalidParameter);
    LOGFONTW lf{};
    if (nativeFont->fromLogFont)
        lf = nativeFont->logfont;
    // A negative lfHeight means the em height rather than the cell height. An em of 13.33 pixels
    // gives -13.
    lf.lfHeight = -LONG(std::lround(nativeFont->emPixels));
    lf.lfWidth = 0;
    lf.lfWeight = (nativeFont->style & FontStyleBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (nativeFont->style & FontStyleItalic) ? 1 : 0;
    lf.lfUnderline = (nativeFont->style & FontStyleUnderline) ? 1 : 0;
    lf.lfStrikeOut = (nativeFont->style & FontStyleStrikeout) ? 1 : 0;
    if (!nativeFont->fromLogFont)
        lf.lfCharSet = DEFAULT_CHARSET;
    std::wstring w = nativeFont->family.name.toStdWString();
    size_t n = std::min<size_t>(w.size(), LF_FACESIZE - 1);
    std::memcpy(lf.lfFaceName, w.data(), n * sizeof(WCHAR));
    lf.lfFaceName[n] = 0;
    *logfontW = lf;
    return Ok;
}

// A font that failed to build yields a clone that also has no native font and carries the same
// status, so the result is an object in both cases.
Font* Font::Clone() const
{
    if (!nativeFont)
        return new Font(nullptr, lastResult);
    return new Font(new GpFont(*nativeFont), Ok);
}

BOOL Font::IsAvailable() const { return nativeFont != nullptr; }
INT Font::GetStyle() const { return nativeFont ? nativeFont->style : 0; }
REAL Font::GetSize() const { return nativeFont ? nativeFont->size : 0; }
Unit Font::GetUnit() const { return nativeFont ? nativeFont->unit : UnitPoint; }

Status Font::GetLastStatus() const
{
    Status s = lastResult;
    lastResult = Ok;
    return s;
}

// The graphics is not consulted: the height is the one at 96 dpi, in pixels.
REAL Font::GetHeight(const Graphics* graphics) const
{
    (void)graphics;
    return GetHeight(96.0f);
}

REAL Font::GetHeight(REAL dpi) const
{
    if (!nativeFont) {
        SetStatus(InvalidParameter);
        return 0;
    }
    QFontMetricsF fm(nativeFont->qfont(MeasureDevice()), const_cast<QPaintDevice*>(MeasureDevice()));
    // The font is measured at its 96 dpi size and scaled linearly, so a spacing of 20 becomes 30
    // at 144 dpi.
    return REAL(fm.lineSpacing() * dpi / 96.0);
}

Status Font::GetFamily(FontFamily* family) const
{
    if (!family || !nativeFont)
        return SetStatus(InvalidParameter);
    // Reuses the target's storage if it has any; either way the target gets a copy of its own and
    // does not depend on this font's lifetime.
    if (!family->nativeFamily)
        family->nativeFamily = new GpFontFamily;
    *family->nativeFamily = nativeFont->family;
    family->lastResult = Ok;
    return Ok;
}

// ---- string layout ---------------------------------------------------------------------------------------
namespace {
// Lays out one line that LayoutText has already broken off. The positions in underline count from
// the start of that line.
std::shared_ptr<QTextLayout> LineLayout(const QString& text, const QFont& font, const QPaintDevice* device,
                                        const QTextOption& opt, const std::vector<int>& underline)
{
    auto tl = std::make_shared<QTextLayout>(text, font, const_cast<QPaintDevice*>(device));
    QTextOption o = opt;
    // Overrides the wrap mode of the caller's options so that the line cannot break a second time;
    // tab stops and the trailing-space flag carry over.
    o.setWrapMode(QTextOption::ManualWrap);
    tl->setTextOption(o);
    if (!underline.empty()) {
        QList<QTextLayout::FormatRange> formats;
        for (int u : underline) {
            QTextLayout::FormatRange fr;
            fr.start = u;
            fr.length = 1;
            fr.format.setFontUnderline(true);
            formats.push_back(fr);
        }
        tl->setFormats(formats);
    }
    // Without the cache Qt drops the shaping data at endLayout and would have to redo it when the
    // line is drawn or measured later.
    tl->setCacheEnabled(true);
    tl->beginLayout();
    QTextLine line = tl->createLine();
    if (line.isValid()) {
        // A width no real text reaches, so the whole line lands in this one QTextLine.
        line.setLineWidth(1e7);
        line.setPosition(QPointF(0, 0));
    }
    tl->endLayout();
    return tl;
}

qreal NaturalWidth(const QTextLayout& tl) { return tl.lineCount() ? tl.lineAt(0).naturalTextWidth() : 0; }

// Longest prefix of `text` that fits `avail` (at least 0 chars).
int FittingPrefix(const QString& text, const QFontMetricsF& fm, qreal avail)
{
    int lo = 0, hi = int(text.size());
    while (lo < hi) {
        int mid = (lo + hi + 1) / 2;
        if (fm.horizontalAdvance(text.left(mid)) <= avail + 1e-3)
            lo = mid;
        else
            hi = mid - 1;
    }
    // Steps back when the cut would fall between the two halves of a surrogate pair.
    if (lo > 0 && lo < text.size() && text.at(lo - 1).isHighSurrogate())
        --lo;
    return lo;
}

// Walks back from cut to the nearest position with a space on either side. For "hello world", a
// cut of 8 becomes 6, and a cut of 5 stays, since a space follows it.
int WordCut(const QString& text, int cut)
{
    for (int i = cut; i > 0; --i)
        if (text.at(i - 1).isSpace() || (i < text.size() && text.at(i).isSpace()))
            return i;
    return cut; // a single long word: cut it anyway
}
} // namespace

// Works in passes: build the display text with a map back to the source, break it into lines, trim
// the visible lines, then place them and compute the bounds. The lines keep source indexes so that
// callers can relate positions to the string they passed in.
TextLayoutResult LayoutText(const WCHAR* string, INT length, const QFont& font, const QRectF& rect,
                            const GpStringFormat& fmt, const QPaintDevice* device, REAL emPixels)
{
    TextLayoutResult r;
    r.font = font;
    QFontMetricsF fm(font, const_cast<QPaintDevice*>(device));
    r.lineSpacing = fm.lineSpacing();
    r.ascent = fm.ascent();
    // Null or empty text returns with this zero-sized box at the rectangle's corner, no lines, and
    // the font metrics already set.
    r.bounds = QRectF(rect.topLeft(), QSizeF(0, 0));
    if (!string)
        return r;
    if (length < 0)
        length = INT(wcslen(string));

    // Display text (UTF-16, line breaks as separators, hotkey prefixes
    // processed) and where each of its units came from.
    QString disp;
    // Holds one source index per display unit plus a final entry equal to length. With hotkeys on,
    // "a&&b" shows as "a&b" and gives 0, 1, 3, 4.
    std::vector<int> src;
    std::vector<int> underline;
    for (INT i = 0; i < length;) {
        wchar_t c = string[i];
        if (c == L'\r' || c == L'\n') {
            disp += QChar(QChar::LineSeparator);
            src.push_back(i);
            // CR LF counts as one break, so both characters are skipped while a single separator
            // is stored.
            i += (c == L'\r' && i + 1 < length && string[i + 1] == L'\n') ? 2 : 1;
            continue;
        }
        if (c == L'&' && fmt.hotkey != HotkeyPrefixNone) {
            if (i + 1 < length && string[i + 1] == L'&') {
                disp += QLatin1Char('&');
                src.push_back(i);
                i += 2;
                continue;
            }
            // Marks the display position that the next character will take. An ampersand at the
            // very end has no next character, so it is dropped without a mark.
            if (fmt.hotkey == HotkeyPrefixShow && i + 1 < length)
                underline.push_back(int(disp.size()));
            ++i;
            continue;
        }
        char32_t u = char32_t(c);
        // A wchar_t can hold a full code point here, while QString needs two units for it. Both
        // map to the same source index, which keeps src in step with disp.
        if (u >= 0x10000 && u <= 0x10FFFF) {
            disp += QChar(QChar::highSurrogate(u));
            disp += QChar(QChar::lowSurrogate(u));
            src.push_back(i);
            src.push_back(i);
        } else {
            disp += QChar(char16_t(u));
            src.push_back(i);
        }
        ++i;
    }
    src.push_back(length);
    if (disp.isEmpty())
        return r;

    // A width or height of zero or less means unbounded on that side; without a width there is
    // nothing to wrap against.
    const bool hasW = rect.width() > 0, hasH = rect.height() > 0;
    const bool noWrap = (fmt.flags & StringFormatFlagsNoWrap) || !hasW;
    // Side padding is a sixth of an em and applies twice, so a 24 pixel font loses 8 pixels of
    // width. Typographic formats have none.
    const qreal pad = fmt.typographic ? 0 : qreal(emPixels) / 6.0;
    const qreal avail = hasW ? std::max<qreal>(rect.width() - 2 * pad, 0) : 1e7;

    QTextOption opt;
    opt.setWrapMode(noWrap ? QTextOption::ManualWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    if (fmt.flags & StringFormatFlagsMeasureTrailingSpaces)
        opt.setFlags(QTextOption::IncludeTrailingSpaces);
    if (!fmt.tabStops.empty()) {
        QList<QTextOption::Tab> tabs;
        // Tab stops are distances from the previous stop, while Qt wants absolute positions:
        // offset 10 with stops 50 and 30 gives 60 and 90.
        qreal pos = fmt.firstTabOffset;
        for (REAL t : fmt.tabStops) {
            pos += t;
            tabs.push_back(QTextOption::Tab(pos, QTextOption::LeftTab));
        }
        opt.setTabs(tabs);
    }

    // Line breaking on the whole text.
    struct Raw {
        int start, len;
    };
    std::vector<Raw> raw;
    {
        QTextLayout tl(disp, font, const_cast<QPaintDevice*>(device));
        tl.setTextOption(opt);
        tl.beginLayout();
        for (;;) {
            QTextLine line = tl.createLine();
            if (!line.isValid())
                break;
            // Padding can use up a narrow rectangle, so the line width is held at 1 or more.
            line.setLineWidth(noWrap ? 1e7 : std::max<qreal>(avail, 1));
            raw.push_back({line.textStart(), line.textLength()});
        }
        tl.endLayout();
    }
    if (raw.empty())
        return r;

    const qreal ls = r.lineSpacing;
    int total = int(raw.size());
    int visible = total;
    if (hasH) {
        // With LineLimit only lines that fit whole are shown; otherwise a partly visible last line
        // counts too. A height of 50 with a spacing of 20 gives 2 or 3 lines. The small tolerance
        // keeps rounding from losing or adding a line when the height is an exact multiple.
        if (fmt.flags & StringFormatFlagsLineLimit)
            visible = std::min(total, int(std::floor(rect.height() / ls + 1e-6)));
        else
            visible = std::min(total, int(std::ceil(rect.height() / ls - 1e-6)));
        if (visible < 0)
            visible = 0;
    }
    const bool ellipsis = fmt.trimming == StringTrimmingEllipsisCharacter ||
                          fmt.trimming == StringTrimmingEllipsisWord || fmt.trimming == StringTrimmingEllipsisPath;

    qreal maxW = 0;
    int fitted = 0;
    for (int i = 0; i < visible; ++i) {
        int start = raw[size_t(i)].start;
        int len = raw[size_t(i)].len;
        bool last = i == visible - 1;
        // Set on the last shown line when further lines did not fit, which is where an ellipsis
        // has to stand for them.
        bool moreHidden = last && visible < total;
        QString text = disp.mid(start, len);
        // The separator is removed from the shown text, but endSrc below still uses the full
        // length, so the break counts as consumed.
        while (!text.isEmpty() && text.back() == QChar(QChar::LineSeparator))
            text.chop(1);
        // One source index per shown unit, plus one for the position after the last.
        std::vector<int> map(src.begin() + start, src.begin() + start + text.size() + 1);
        int endSrc = src[size_t(start + len)];

        qreal w = fm.horizontalAdvance(text);
        // Width can overflow only without wrapping; otherwise the breaking pass has already kept
        // to avail.
        bool overflowW = hasW && noWrap && w > avail + 1e-3;
        if ((moreHidden && ellipsis) || (overflowW && fmt.trimming != StringTrimmingNone)) {
            QString rest = text;
            if (moreHidden && ellipsis) {
                // Takes all the remaining text rather than the wrapped part, so the line is filled
                // before the ellipsis. Separators are replaced one for one by spaces, which keeps
                // positions in rest aligned with src.
                rest = disp.mid(start);
                rest.replace(QChar(QChar::LineSeparator), QLatin1Char(' '));
            }
            QString cutText;
            int keep = 0;
            switch (fmt.trimming) {
            case StringTrimmingCharacter:
                keep = FittingPrefix(rest, fm, avail);
                cutText = rest.left(keep);
                break;
            case StringTrimmingWord:
                keep = WordCut(rest, FittingPrefix(rest, fm, avail));
                cutText = rest.left(keep);
                break;
            case StringTrimmingEllipsisPath:
                cutText = fm.elidedText(rest, Qt::ElideMiddle, avail);
                // The gap is in the middle and the end of the text stays, so the whole rest counts
                // as kept.
                keep = int(rest.size());
                break;
            case StringTrimmingEllipsisWord: {
                if (fm.horizontalAdvance(rest) <= avail + 1e-3 && !moreHidden) {
                    cutText = rest;
                    keep = int(rest.size());
                    break;
                }
                const QString dots(QChar(0x2026));
                // Room for the dots is set aside before the cut, so that appending them does not
                // push the line past avail.
                keep = WordCut(rest, FittingPrefix(rest, fm, std::max<qreal>(avail - fm.horizontalAdvance(dots), 0)));
                cutText = rest.left(keep).trimmed() + dots;
                break;
            }
            default: { // EllipsisCharacter
                // Here the rest fits, and elidedText would return it unchanged although lines are
                // hidden, as with "a" and "b" on separate lines. The dots are therefore added by
                // hand.
                if (moreHidden && fm.horizontalAdvance(rest) <= avail + 1e-3) {
                    const QString dots(QChar(0x2026));
                    keep = FittingPrefix(rest, fm, std::max<qreal>(avail - fm.horizontalAdvance(dots), 0));
                    cutText = rest.left(keep) + dots;
                } else {
                    cutText = fm.elidedText(rest, Qt::ElideRight, avail);
                    // The last character is the ellipsis, which stands for no source character of
                    // its own.
                    keep = std::max(0, int(cutText.size()) - 1);
                }
                break;
            }
            }
            keep = std::min(keep, int(rest.size()));
            // The final entry of src makes this index valid even when everything up to the end is
            // kept.
            endSrc = src[size_t(std::min(start + keep, int(disp.size())))];
            text = cutText;
            // Every slot first points at the end of the kept text, then the loop sets the kept
            // units, so an ellipsis at the end maps to where the text was cut.
            map.assign(size_t(text.size()) + 1, endSrc);
            for (int k = 0; k < text.size() && k < keep; ++k)
                map[size_t(k)] = src[size_t(start + k)];
        }

        std::vector<int> ul;
        // Moves the marks from display positions to line positions: 7 in a line starting at 5
        // becomes 2. Marks outside the shown length are skipped.
        for (int u : underline)
            if (u >= start && u < start + text.size())
                ul.push_back(u - start);
        TextLine tlRes;
        tlRes.layout = LineLayout(text, font, device, opt, ul);
        tlRes.text = text;
        tlRes.sourceIndex = std::move(map);
        tlRes.width = NaturalWidth(*tlRes.layout);
        maxW = std::max(maxW, tlRes.width);
        fitted = endSrc;
        r.lines.push_back(std::move(tlRes));
    }
    // An index into the source string, counting break and prefix characters. If only the first
    // line of "ab\r\ncd" is shown and left untrimmed, this is 4. With no visible line it is 0.
    r.codepointsFitted = fitted;

    // Placement.
    StringAlignment ha = fmt.align, va = fmt.lineAlign;
    // Near and far follow the reading direction, so they swap for right-to-left text; centre is
    // unaffected.
    if (fmt.flags & StringFormatFlagsDirectionRightToLeft) {
        if (ha == StringAlignmentNear)
            ha = StringAlignmentFar;
        else if (ha == StringAlignmentFar)
            ha = StringAlignmentNear;
    }
    qreal totalH = qreal(r.lines.size()) * ls;
    qreal y0 = rect.y();
    // Without a height, rect.y() is an anchor: the block is centred on it, or ends at it for far
    // alignment.
    if (va == StringAlignmentCenter)
        y0 = hasH ? rect.y() + (rect.height() - totalH) / 2 : rect.y() - totalH / 2;
    else if (va == StringAlignmentFar)
        y0 = hasH ? rect.bottom() - totalH : rect.y() - totalH;
    for (size_t i = 0; i < r.lines.size(); ++i) {
        TextLine& l = r.lines[i];
        qreal x;
        if (ha == StringAlignmentCenter)
            x = hasW ? rect.x() + (rect.width() - l.width) / 2 : rect.x() - l.width / 2;
        else if (ha == StringAlignmentFar)
            x = hasW ? rect.right() - pad - l.width : rect.x() - pad - l.width;
        else
            x = rect.x() + pad;
        qreal top = y0 + qreal(i) * ls;
        l.topLeft = QPointF(x, top);
        // A line with a substituted font may have a larger ascent than the main font. Shifting
        // drawPos by the difference keeps baselines evenly spaced: with 15 against 18, the line is
        // drawn 3 higher.
        qreal lineAscent = l.layout->lineCount() ? l.layout->lineAt(0).ascent() : r.ascent;
        l.drawPos = QPointF(x, top + r.ascent - lineAscent);
    }

    // Bounding box as MeasureString reports it: text plus side padding,
    // limited to the layout rectangle's given sides.
    qreal bw = maxW + 2 * pad;
    qreal bx = rect.x();
    if (ha == StringAlignmentCenter)
        bx = hasW ? rect.x() + (rect.width() - bw) / 2 : rect.x() - bw / 2;
    else if (ha == StringAlignmentFar)
        bx = hasW ? rect.right() - bw : rect.x() - bw;
    QRectF b(bx, y0, bw, totalH);
    // Moves single edges, so clipping one side leaves the opposite one in place.
    if (hasW) {
        b.setLeft(std::max(b.left(), rect.left()));
        b.setRight(std::min(b.right(), rect.right()));
    }
    if (hasH) {
        b.setTop(std::max(b.top(), rect.top()));
        b.setBottom(std::min(b.bottom(), rect.bottom()));
    }
    r.bounds = b;
    return r;
}

} // namespace Gdiplus
