// GDI objects: the handle table, pens, brushes, fonts, regions, palettes,
// stock objects, GetObject/DeleteObject, and the face-name map.
#include "gdi/gdi_private.h"

#include <QFontDatabase>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

namespace platform::gdi {

// ---- handle table ---------------------------------------------------------------------
namespace handles {
// Chunks of slots are created on demand and stay in place once stored, so a Slot pointer keeps its
// address while the table grows. The pointers are atomic because a lookup can run while
// RegisterObject is adding a chunk.
std::atomic<Slot*> g_chunks[kMaxChunks];
} // namespace handles
using handles::kChunkSize;
using handles::kMaxChunks;
using handles::Slot;
using handles::g_chunks;
using handles::slotAt;
namespace {
// Guards the free list and g_nextSlot, and makes taking or giving back a slot one step. The slots
// themselves are atomics, so reading one does not depend on this lock.
std::mutex g_tableMutex;
std::deque<uint32_t> g_freeSlots;
uint32_t g_nextSlot = 0;
} // namespace

// Puts an object in a slot and builds its handle from the slot index and the slot's generation.
// Returns null once the chunk table is full; the object then has no handle and still belongs to
// the caller.
HGDIOBJ RegisterObject(GdiObject* obj)
{
    std::lock_guard<std::mutex> lock(g_tableMutex);
    uint32_t idx;
    // Reuse slots late (FIFO) so a stale handle rarely meets a new object.
    if (g_freeSlots.size() > 1024) {
        // Reuse begins only when more than 1024 slots are free. Until then each new object takes a
        // fresh index, even though freed ones are waiting.
        idx = g_freeSlots.front();
        g_freeSlots.pop_front();
    } else {
        idx = g_nextSlot++;
        uint32_t c = idx / kChunkSize;
        if (c >= kMaxChunks)
            return nullptr;
        // The release store comes after the new slots are constructed, so a thread that acquires
        // the chunk pointer sees initialised slots. A relaxed load is enough here because chunks
        // are stored only under the mutex.
        if (!g_chunks[c].load(std::memory_order_relaxed))
            g_chunks[c].store(new Slot[kChunkSize], std::memory_order_release);
    }
    Slot* s = slotAt(idx);
    uint32_t gen = s->gen.load(std::memory_order_relaxed);
    s->obj.store(obj, std::memory_order_release);
    // The generation fills the upper 32 bits and index + 1 sits above four zero bits. Generation 1
    // with index 0 gives 0x100000010. Adding 1 keeps the lower half non-zero for slot 0, and
    // UnregisterObject undoes both steps, so the two must change together.
    uintptr_t v = (uintptr_t(gen) << 32) | (uintptr_t(idx + 1) << 4);
    obj->handle = reinterpret_cast<HGDIOBJ>(v);
    return obj->handle;
}

// Takes an object out of the table without freeing it; DeleteObject does the freeing afterwards.
// Null objects and objects without a handle are ignored.
void UnregisterObject(GdiObject* obj)
{
    if (!obj || !obj->handle)
        return;
    uintptr_t v = reinterpret_cast<uintptr_t>(obj->handle);
    uint32_t idx = uint32_t((v >> 4) & 0x0FFFFFFF) - 1;
    std::lock_guard<std::mutex> lock(g_tableMutex);
    Slot* s = slotAt(idx);
    // The slot must still hold this very object. Otherwise the same index could be put on the free
    // list twice and later be handed to two objects.
    if (!s || s->obj.load() != obj)
        return;
    s->obj.store(nullptr, std::memory_order_release);
    // Raising the generation makes old handles to this slot differ from the next one built for it.
    // On wrap-around 0 is skipped and counting resumes at 1.
    uint32_t g = s->gen.load() + 1;
    s->gen.store(g ? g : 1, std::memory_order_release);
    g_freeSlots.push_back(idx);
    obj->handle = nullptr;
}

// Counts how many DCs hold the object, which is what makes DeleteObject refuse it. Stock objects
// are not counted, as deleting them does nothing anyway. A handle that no longer resolves is
// ignored.
void AddSelection(HGDIOBJ h)
{
    if (GdiObject* o = LookupObject(h))
        if (!o->stock)
            o->selected.fetch_add(1, std::memory_order_relaxed);
}

// Counterpart of AddSelection: each selection needs one release, or the object stays undeletable.
// The check for a positive count keeps an extra release from taking it below zero.
void ReleaseSelection(HGDIOBJ h)
{
    if (GdiObject* o = LookupObject(h))
        if (!o->stock && o->selected.load(std::memory_order_relaxed) > 0)
            o->selected.fetch_sub(1, std::memory_order_relaxed);
}

// ---- colours -------------------------------------------------------------------------------
QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Converts to RGB first, because a QColor may be held in another colour model such as HSV. Alpha
// is dropped, since a COLORREF has no place for it.
COLORREF FromQColor(const QColor& c)
{
    QColor rgb = c.toRgb();
    return RGB(rgb.red(), rgb.green(), rgb.blue());
}

// ---- face names ------------------------------------------------------------------------------
namespace {
// One row of the face table: Windows names that share a list of replacement families, best choice
// first. The names end with a null pointer that the search loop relies on, so a row holds at most
// eleven names.
struct FaceRule {
    const char16_t* names[12];
    const char* families[3];
};

const char* const kZenHei = "WenQuanYi Zen Hei";
const char* const kMicroHei = "WenQuanYi Micro Hei";
const char* const kNotoCjk = "Noto Sans CJK SC";

// The one table of Windows face names the program uses.
const FaceRule kFaceRules[] = {
    {{u"宋体", u"SimSun", u"新宋体", u"NSimSun", u"System", u"MS Shell Dlg", u"MS Shell Dlg 2", u"宋体-18030",
      u"SimSun-ExtB", u"Fixedsys", nullptr},
     {kZenHei, kMicroHei, kNotoCjk}},
    {{u"微软雅黑", u"Microsoft YaHei", u"黑体", u"SimHei", u"楷体", u"楷体_GB2312", u"KaiTi", u"仿宋", u"仿宋_GB2312",
      u"FangSong", u"Microsoft YaHei UI", nullptr},
     {kMicroHei, kZenHei, kNotoCjk}},
    {{u"Arial", u"Helvetica", u"Tahoma", u"Verdana", u"Segoe UI", u"MS Sans Serif", u"Microsoft Sans Serif",
      u"Arial Narrow", u"Calibri", nullptr},
     {"Liberation Sans", "DejaVu Sans", kZenHei}},
    {{u"Times New Roman", u"Times", u"MS Serif", u"Georgia", nullptr}, {"Liberation Serif", "DejaVu Serif", kZenHei}},
    {{u"Courier New", u"Consolas", u"Courier", u"Terminal", u"Lucida Console", nullptr},
     {"Liberation Mono", "DejaVu Sans Mono", kZenHei}},
};

// Guards the added families and the static caches inside MapFaceName and firstInstalled. It is not
// recursive, so code running under it must not call MapFaceName, AddFontFamilies or
// RemoveFontFamilies.
std::mutex g_faceMutex;

// Returns the first family in the list that Qt knows, or the first entry if none is installed,
// which leaves the substitution to Qt. That first entry must therefore not be null. The caller
// holds g_faceMutex, which protects the static hash.
QString firstInstalled(const char* const* families, int n)
{
    static QHash<QString, bool> installed;
    for (int i = 0; i < n; ++i) {
        if (!families[i])
            continue;
        QString f = QString::fromLatin1(families[i]);
        auto it = installed.find(f);
        // The font database is asked once per family and the answer, yes or no, is kept for the
        // life of the process.
        if (it == installed.end())
            it = installed.insert(f, QFontDatabase::hasFamily(f));
        if (*it)
            return f;
    }
    return QString::fromLatin1(families[0]);
}
} // namespace

// Tests a code point against the blocks of Chinese, Japanese and Korean text, including Hangul,
// compatibility forms, full-width forms and the supplementary ideographs. MapFaceName uses it to
// pick a fallback for unknown face names.
bool IsCjk(uint32_t ch)
{
    return (ch >= 0x2E80 && ch <= 0x9FFF) || (ch >= 0xAC00 && ch <= 0xD7AF) || (ch >= 0xF900 && ch <= 0xFAFF) ||
           (ch >= 0xFE30 && ch <= 0xFE4F) || (ch >= 0xFF00 && ch <= 0xFFEF) || (ch >= 0x20000 && ch <= 0x2FFFF);
}

namespace {
// Added families by lower-case name: the family's own spelling and its count.
QHash<QString, QPair<QString, int>> g_addedFamilies;
} // namespace

// Registers families under their lower-case name, so lookups ignore case. Adding a family again
// raises its count, and the latest spelling is the one MapFaceName returns.
void AddFontFamilies(const QStringList& families)
{
    std::lock_guard<std::mutex> lock(g_faceMutex);
    for (const QString& f : families) {
        auto& entry = g_addedFamilies[f.toLower()];
        entry.first = f;
        ++entry.second;
    }
}

void RemoveFontFamilies(const QStringList& families)
{
    std::lock_guard<std::mutex> lock(g_faceMutex);
    for (const QString& f : families) {
        auto it = g_addedFamilies.find(f.toLower());
        // The entry goes only when its count reaches zero. A family added twice still maps after
        // one removal, and a name that was not added is skipped.
        if (it != g_addedFamilies.end() && --it->second <= 0)
            g_addedFamilies.erase(it);
    }
}

// Resolves a face name in a fixed order: added families, the cache, the rule table, then a
// fallback chosen by script. It returns a family name in all cases, even for an empty or unknown
// face.
QString MapFaceName(const QString& windowsFace)
{
    QString face = windowsFace.trimmed();
    // Windows puts '@' before a face name to ask for its vertical variant. The mark is dropped, so
    // both variants map to the same family.
    if (face.startsWith(QLatin1Char('@')))
        face = face.mid(1);
    std::lock_guard<std::mutex> lock(g_faceMutex);
    // Added families are checked before the cache and are not stored in it. Adding or removing one
    // therefore takes effect on the next call, even for a face that was mapped earlier.
    if (auto added = g_addedFamilies.find(face.toLower()); added != g_addedFamilies.end())
        return added->first;
    static QHash<QString, QString> cache;
    auto it = cache.find(face);
    if (it != cache.end())
        return *it;
    QString result;
    for (const FaceRule& rule : kFaceRules) {
        // The comparison ignores case and needs the whole name, so "simsun" matches but "SimSun
        // Bold" does not. A match ends both loops, which means an earlier row wins over a later
        // one.
        for (const char16_t* const* n = rule.names; *n && result.isEmpty(); ++n)
            if (face.compare(QString::fromUtf16(*n), Qt::CaseInsensitive) == 0)
                result = firstInstalled(rule.families, 3);
        if (!result.isEmpty())
            break;
    }
    if (result.isEmpty()) {
        // An empty face counts as Chinese, and so does a name containing at least one CJK
        // character. Other unknown names get the Latin list, which still ends in a Chinese family.
        bool cjk = face.isEmpty();
        for (QChar c : face)
            if (IsCjk(c.unicode()))
                cjk = true;
        const char* cjkFams[] = {kZenHei, kMicroHei, kNotoCjk};
        const char* latinFams[] = {"Liberation Sans", "DejaVu Sans", kZenHei};
        result = firstInstalled(cjk ? cjkFams : latinFams, 3);
    }
    cache.insert(face, result);
    return result;
}

// Builds the QFont in a set order: family, style flags, height, then width. The height step
// measures the font with the weight and style already set, and the width step measures it at its
// final pixel size, so moving these steps changes the result.
QFont QFontFromLogFont(const LOGFONTW& lf)
{
    // The length is bounded by LF_FACESIZE because a LOGFONT's face array may be filled to the end
    // without a terminator.
    QString face = QString::fromWCharArray(lf.lfFaceName, int(wcsnlen(lf.lfFaceName, LF_FACESIZE)));
    QString family;
    // With no face name, fixed pitch is looked at first, then the character set. Default and East
    // Asian sets fall through to MapFaceName with an empty name, which picks a Chinese family; the
    // remaining sets get the Arial mapping.
    if (face.isEmpty() && (lf.lfPitchAndFamily & 3) == FIXED_PITCH)
        family = MapFaceName(QStringLiteral("Courier New"));
    else if (face.isEmpty() && lf.lfCharSet != DEFAULT_CHARSET && lf.lfCharSet != GB2312_CHARSET &&
             lf.lfCharSet != CHINESEBIG5_CHARSET && lf.lfCharSet != SHIFTJIS_CHARSET &&
             lf.lfCharSet != HANGUL_CHARSET)
        family = MapFaceName(QStringLiteral("Arial"));
    else
        family = MapFaceName(face);
    QFont f;
    // The family mapped for 宋体 is added as second choice, so Chinese characters missing from a
    // Latin font come from a predictable family. It is left out when it is already the first
    // choice.
    QString cjk = MapFaceName(QStringLiteral("宋体"));
    if (family == cjk)
        f.setFamilies({family});
    else
        f.setFamilies({family, cjk});
    f.setHintingPreference(QFont::PreferFullHinting);
    // Kerning would make a run's width differ from the sum of the single-character advances that
    // FontObj::advance returns.
    f.setKerning(false);
    int strategy = QFont::PreferNoShaping;
    if (lf.lfQuality == NONANTIALIASED_QUALITY)
        strategy |= QFont::NoAntialias;
    f.setStyleStrategy(QFont::StyleStrategy(strategy));
    // Weight 0 means "don't care" in a LOGFONT and becomes normal weight. Other values are held
    // within 1 to 1000, the range Qt accepts.
    LONG w = lf.lfWeight <= 0 ? FW_NORMAL : std::clamp<LONG>(lf.lfWeight, 1, 1000);
    f.setWeight(QFont::Weight(w));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    if ((lf.lfPitchAndFamily & 3) == FIXED_PITCH)
        f.setFixedPitch(true);

    // The sign of lfHeight chooses its meaning: negative is the em size, so -12 gives 12 pixels,
    // while positive is the full cell height. Zero is treated as a cell height of 16.
    LONG h = lf.lfHeight;
    if (h == 0)
        h = 16;
    int px;
    if (h < 0) {
        px = -h;
    } else {
        // Positive heights are cell heights: scale the em so ascent + descent fits.
        f.setPixelSize(h);
        QFontMetricsF fm(f);
        qreal cell = fm.ascent() + fm.descent();
        // The trial font at h pixels shows how much taller the cell is than the em. With h = 16
        // and a measured cell of 20, the em becomes 16 * 16 / 20 = 12.8, rounded to 13, whose cell
        // is close to 16.
        px = cell > 0 ? std::max(1, int(std::lround(h * h / cell))) : h;
    }
    f.setPixelSize(std::max(1, px));
    // A positive lfWidth asks for an average character width, reached by stretching. If the
    // natural average is 6.4 and lfWidth is 8, the stretch is 125 percent. Zero keeps the natural
    // proportions, and the clamp keeps to Qt's range of 1 to 4000.
    if (lf.lfWidth > 0) {
        QFontMetricsF fm(f);
        qreal avg = fm.averageCharWidth();
        if (avg > 0)
            f.setStretch(std::clamp(int(std::lround(100.0 * lf.lfWidth / avg)), 1, 4000));
    }
    return f;
}

// Measures the font on first use and only once, even when several threads ask together. qfont must
// be final before the first call, because later changes to it would not reach these numbers.
void FontObj::ensureMetrics()
{
    std::call_once(metricsOnce, [this] {
        fm = std::make_unique<QFontMetricsF>(qfont);
        QFontMetrics im(qfont);
        ascent = im.ascent();
        descent = im.descent();
        height = ascent + descent;
        int em = qfont.pixelSize();
        // Internal leading is the part of the cell beyond the em. An ascent of 14 and a descent of
        // 3 with an em of 12 give 17 - 12 = 5. It is held at zero when the cell is smaller than
        // the em.
        internalLeading = std::max(0, height - em);
        externalLeading = std::max(0, im.leading());
        fixedPitch = QFontInfo(qfont).fixedPitch();
        underlinePos = std::max(1, im.underlinePos());
        lineWidth = std::max(1, im.lineWidth());
        maxCharWidth = 0;
        for (int c = 0; c < 128; ++c) {
            // Control characters get width 0. The rest are rounded to whole pixels one by one, so
            // callers adding up advances work in integers.
            asciiAdv[c] = c < 32 ? 0 : int(std::lround(fm->horizontalAdvance(QChar(c))));
            maxCharWidth = std::max(maxCharWidth, asciiAdv[c]);
        }
        // Windows reports the average over lowercase letters and space for TrueType fonts.
        int sum = asciiAdv[' '] * 1;
        for (int c = 'a'; c <= 'z'; ++c)
            sum += asciiAdv[c];
        // The divisor 27 is the 26 lowercase letters plus the space. The lower limit of 1 keeps
        // the average usable as a divisor.
        aveCharWidth = std::max(1, int(std::lround(sum / 27.0)));
        // One Chinese character is measured as well, so the maximum covers full-width glyphs even
        // when they come from the fallback family.
        int cjkW = int(std::lround(fm->horizontalAdvance(QChar(0x4E2D))));
        maxCharWidth = std::max({maxCharWidth, cjkW, int(std::lround(fm->maxWidth()))});
    });
}

// Gives a character's advance in whole pixels. ASCII comes straight from the table filled by
// ensureMetrics and needs no lock; other characters go through a cache that is kept sorted by code
// point.
int FontObj::advance(uint32_t ch)
{
    ensureMetrics();
    if (ch < 128)
        return asciiAdv[ch];
    std::lock_guard<std::mutex> lock(advMutex);
    auto it = std::lower_bound(advCache.begin(), advCache.end(), ch,
                               [](const std::pair<uint32_t, int>& a, uint32_t c) { return a.first < c; });
    if (it != advCache.end() && it->first == ch)
        return it->second;
    int adv;
    if (ch < 0x10000) {
        adv = int(std::lround(fm->horizontalAdvance(QChar(char16_t(ch)))));
    } else {
        // Code points above 0xFFFF need two UTF-16 units, so they are measured as a string instead
        // of a single QChar.
        char32_t c32 = ch;
        adv = int(std::lround(fm->horizontalAdvance(QString::fromUcs4(&c32, 1))));
    }
    // The entry goes in where the binary search stopped, which keeps the cache sorted. Once 20000
    // entries are stored, new characters are still measured correctly but no longer remembered.
    if (advCache.size() < 20000)
        advCache.insert(it, {ch, adv});
    return adv;
}

// Returns this font at another height and width, building each size once. The variants belong to
// this FontObj, so the returned pointer is valid only as long as it lives and must not be deleted
// by the caller.
FontObj* FontObj::scaledTo(LONG height, LONG width)
{
    if (height == lf.lfHeight && width == lf.lfWidth)
        return this;
    std::lock_guard<std::mutex> lock(scaledMutex);
    for (const auto& f : scaled)
        if (f->lf.lfHeight == height && f->lf.lfWidth == width)
            return f.get();
    auto f = std::make_unique<FontObj>();
    f->lf = lf;
    f->lf.lfHeight = height;
    f->lf.lfWidth = width;
    f->qfont = QFontFromLogFont(f->lf);
    // The vector holds unique_ptrs, so its growth moves the pointers and not the fonts. Variants
    // handed out earlier keep their addresses.
    scaled.push_back(std::move(f));
    return scaled.back().get();
}

// ---- pens ------------------------------------------------------------------------------------
namespace {
// Dash and gap lengths for thin pens, in alternating order. Qt counts them in pen widths, which
// for a one-pixel pen means pixels. An empty result means a solid line.
QVector<qreal> dashPattern(int dash, int width)
{
    switch (dash) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    case PS_ALTERNATE: return {1, 1};
    default: return {};
    }
}

void buildPen(PenObj* p)
{
    p->qpen = MakeQPen(*p, p->width);
}
} // namespace

// Translates a pen into a QPen for the given width, which may differ from the width stored in the
// pen. Widths up to 1 give a cosmetic one-pixel line, and larger ones honour the cap and join
// bits.
QPen MakeQPen(const PenObj& pen, int width)
{
    const PenObj* p = &pen;
    int dash = p->dash();
    if (dash == PS_NULL)
        return QPen(Qt::NoPen);
    QPen qp(ToQColor(p->color));
    bool geometric = (p->style & PS_TYPE_MASK) == PS_GEOMETRIC;
    if (width <= 1) {
        qp.setWidth(0); // cosmetic single pixel
        qp.setCapStyle(Qt::FlatCap);
        qp.setJoinStyle(Qt::MiterJoin);
        if (dash == PS_USERSTYLE && !p->userStyle.empty()) {
            QVector<qreal> pat;
            // A zero length is raised to 1 so that each dash and gap covers at least a pixel.
            for (DWORD d : p->userStyle)
                pat << qreal(std::max<DWORD>(1, d));
            // Qt expects an even number of entries, dash then gap, so an odd list repeats its last
            // one: {4, 2, 6} becomes {4, 2, 6, 6}.
            if (pat.size() % 2)
                pat << pat.back();
            qp.setDashPattern(pat);
        } else if (dash != PS_SOLID && dash != PS_INSIDEFRAME) {
            QVector<qreal> pat = dashPattern(dash, 1);
            if (!pat.isEmpty())
                qp.setDashPattern(pat);
        }
    } else {
        qp.setWidth(width);
        DWORD cap = p->style & PS_ENDCAP_MASK, join = p->style & PS_JOIN_MASK;
        // Round caps and joins are what remains when no flag is set, as the GDI values for round
        // are zero. Pens made by CreatePen carry no such flags, so wide ones come out round.
        qp.setCapStyle(cap == PS_ENDCAP_SQUARE ? Qt::SquareCap : cap == PS_ENDCAP_FLAT ? Qt::FlatCap : Qt::RoundCap);
        qp.setJoinStyle(join == PS_JOIN_BEVEL ? Qt::BevelJoin : join == PS_JOIN_MITER ? Qt::MiterJoin : Qt::RoundJoin);
        // Wide cosmetic pens are always solid; geometric ones keep their dashes.
        if (geometric && dash != PS_SOLID && dash != PS_INSIDEFRAME) {
            QVector<qreal> pat;
            if (dash == PS_USERSTYLE) {
                // User lengths are given in units, while Qt multiplies by the pen width, so they
                // are divided here: 10 units on a pen 5 wide become 2. The small minimum avoids
                // entries of zero length.
                for (DWORD d : p->userStyle)
                    pat << std::max<qreal>(0.01, qreal(d) / width);
            } else {
                switch (dash) {
                case PS_DASH: pat = {3, 1}; break;
                case PS_DOT: pat = {1, 1}; break;
                case PS_DASHDOT: pat = {3, 1, 1, 1}; break;
                case PS_DASHDOTDOT: pat = {3, 1, 1, 1, 1, 1}; break;
                default: break;
                }
            }
            if (pat.size() % 2)
                pat << pat.back();
            if (!pat.isEmpty())
                qp.setDashPattern(pat);
        }
    }
    return qp;
}

} // namespace platform::gdi

using namespace platform::gdi;

// Keeps only the style bits, so type, cap and join flags passed in have no effect. Negative widths
// become 0 and the top byte of the colour is cleared.
HPEN CreatePen(int style, int width, COLORREF color)
{
    if ((style & PS_STYLE_MASK) > PS_ALTERNATE)
        return nullptr;
    PenObj* p = NewObject<PenObj>();
    if (!p)
        return nullptr;
    p->style = DWORD(style) & PS_STYLE_MASK;
    // Alternate and user-defined dashes belong to extended pens. Here they fall back to a solid
    // line instead of failing.
    if (p->dash() == PS_ALTERNATE || p->dash() == PS_USERSTYLE)
        p->style = PS_SOLID;
    p->width = std::max(0, width);
    p->color = color & 0x00FFFFFF;
    buildPen(p);
    return static_cast<HPEN>(p->handle);
}

HPEN CreatePenIndirect(const LOGPEN* lp)
{
    if (!lp)
        return nullptr;
    return CreatePen(int(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor);
}

// Creates an extended pen. A cosmetic one must have width 1, or the call fails. A null brush turns
// the pen into a null pen while its type, cap and join bits are kept.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* lb, DWORD styleCount, const DWORD* styles)
{
    if (!lb)
        return nullptr;
    bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
    if (!geometric && width != 1)
        return nullptr;
    PenObj* p = NewObject<PenObj>();
    if (!p)
        return nullptr;
    // The type sets this pen apart from one made by CreatePen: GetObjectType reports it, and
    // GetObjectW uses it to choose between LOGPEN and EXTLOGPEN.
    p->type = OBJ_EXTPEN;
    p->style = style;
    p->width = int(width);
    p->color = lb->lbStyle == BS_NULL ? 0 : (lb->lbColor & 0x00FFFFFF);
    if (lb->lbStyle == BS_NULL)
        p->style = (style & ~PS_STYLE_MASK) | PS_NULL;
    // At most 16 lengths are copied, so the caller's array can go after the call. A user style
    // without an array leaves the list empty, and the pen is then drawn solid.
    if ((style & PS_STYLE_MASK) == PS_USERSTYLE && styles)
        p->userStyle.assign(styles, styles + std::min<DWORD>(styleCount, 16));
    buildPen(p);
    return static_cast<HPEN>(p->handle);
}

// ---- brushes ---------------------------------------------------------------------------------
namespace {
Qt::BrushStyle hatchStyle(ULONG_PTR hatch)
{
    switch (hatch) {
    case HS_HORIZONTAL: return Qt::HorPattern;
    case HS_VERTICAL: return Qt::VerPattern;
    case HS_FDIAGONAL: return Qt::FDiagPattern;
    case HS_BDIAGONAL: return Qt::BDiagPattern;
    case HS_CROSS: return Qt::CrossPattern;
    case HS_DIAGCROSS: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

// Shared by the solid and hatched brush calls. The GDI values are stored beside the ready-made
// QBrush, so GetObjectW can report what the caller passed in.
HBRUSH makeBrush(UINT style, COLORREF color, ULONG_PTR hatch)
{
    BrushObj* b = NewObject<BrushObj>();
    if (!b)
        return nullptr;
    b->style = style;
    b->color = color & 0x00FFFFFF;
    b->hatch = hatch;
    if (style == BS_SOLID)
        b->qbrush = QBrush(ToQColor(b->color));
    else if (style == BS_HATCHED)
        b->qbrush = QBrush(ToQColor(b->color), hatchStyle(hatch));
    else
        b->qbrush = QBrush(Qt::NoBrush);
    return static_cast<HBRUSH>(b->handle);
}
} // namespace

HBRUSH CreateSolidBrush(COLORREF color)
{
    return makeBrush(BS_SOLID, color, 0);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    return makeBrush(BS_HATCHED, color, ULONG_PTR(hatch));
}

// The pixels are copied when the brush is made, so drawing on the bitmap afterwards does not
// change the brush. The handle is kept as well, because GetObjectW returns it in lbHatch.
HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    BitmapObj* bmp = Lookup<BitmapObj>(bitmap);
    if (!bmp)
        return nullptr;
    BrushObj* b = NewObject<BrushObj>();
    if (!b)
        return nullptr;
    b->style = BS_PATTERN;
    b->patternBitmap = bitmap;
    b->pattern = ImageFromBitmap(bitmap).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // One-bit patterns are marked because GDI paints them with the DC's text and background
    // colours instead of the bitmap's own.
    b->monoPattern = bmp->bpp == 1;
    b->qbrush = QBrush(b->pattern);
    return static_cast<HBRUSH>(b->handle);
}

HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage)
{
    if (!packedDib)
        return nullptr;
    const auto* bih = static_cast<const BITMAPINFOHEADER*>(packedDib);
    size_t size = bih->biSize + 256 * sizeof(RGBQUAD) +
                  size_t(std::abs(bih->biHeight)) * ((size_t(bih->biWidth) * bih->biBitCount + 31) / 32 * 4);
    QImage img = DecodePackedDib(packedDib, size);
    if (img.isNull())
        return nullptr;
    BrushObj* b = NewObject<BrushObj>();
    if (!b)
        return nullptr;
    b->style = BS_DIBPATTERN;
    b->pattern = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    b->qbrush = QBrush(b->pattern);
    return static_cast<HBRUSH>(b->handle);
}

// The meaning of lbHatch depends on the style: a hatch index, a bitmap handle or a pointer to a
// packed DIB. Unknown styles give null.
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb)
{
    if (!lb)
        return nullptr;
    switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    // Null brushes share the stock object. A caller may still pass the result to DeleteObject,
    // which succeeds for stock objects without freeing them.
    case BS_NULL: return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED: return CreateHatchBrush(int(lb->lbHatch), lb->lbColor);
    case BS_PATTERN:
    case BS_PATTERN8X8: return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    case BS_DIBPATTERNPT:
    case BS_DIBPATTERN8X8: return CreateDIBPatternBrushPt(reinterpret_cast<const void*>(lb->lbHatch), 0);
    default: return nullptr;
    }
}

// ---- fonts -------------------------------------------------------------------------------------
HFONT CreateFontIndirectW(const LOGFONTW* lf)
{
    if (!lf)
        return nullptr;
    FontObj* f = NewObject<FontObj>();
    if (!f)
        return nullptr;
    f->lf = *lf;
    // Forces a terminator, so a face name that fills the whole array is cut by one character and
    // later readers can treat it as a string.
    f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
    f->qfont = QFontFromLogFont(f->lf);
    return static_cast<HFONT>(f->handle);
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR faceName)
{
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = BYTE(italic);
    lf.lfUnderline = BYTE(underline);
    lf.lfStrikeOut = BYTE(strikeOut);
    lf.lfCharSet = BYTE(charSet);
    lf.lfOutPrecision = BYTE(outPrecision);
    lf.lfClipPrecision = BYTE(clipPrecision);
    lf.lfQuality = BYTE(quality);
    lf.lfPitchAndFamily = BYTE(pitchAndFamily);
    // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the name
    // stays terminated. A null name leaves the face empty and lets pitch and character set decide.
    if (faceName)
        wcsncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&lf);
}

namespace platform::gdi {
// Falls back to the default GUI font for a handle that is not a font, and to Qt's default only if
// that is missing too.
QFont FontOf(HFONT font)
{
    if (FontObj* f = Lookup<FontObj>(font))
        return f->qfont;
    if (FontObj* f = Lookup<FontObj>(GetStockObject(DEFAULT_GUI_FONT)))
        return f->qfont;
    return QFont();
}

LOGFONTW LogFontOf(HFONT font)
{
    FontObj* f = Lookup<FontObj>(font);
    if (!f)
        f = Lookup<FontObj>(GetStockObject(DEFAULT_GUI_FONT));
    return f ? f->lf : LOGFONTW{};
}
} // namespace platform::gdi

// ---- regions -------------------------------------------------------------------------------------
namespace {
RegionObj* newRegion(const QRegion& r)
{
    RegionObj* o = NewObject<RegionObj>();
    if (o)
        o->rgn = r;
    return o;
}

// Turns GDI edges, whose right and bottom lie outside the area, into a QRect, swapping reversed
// pairs. Edges 10, 5, 2, 8 give x 2, y 5, width 8, height 3.
QRect normRect(int l, int t, int r, int b)
{
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    return QRect(l, t, r - l, b - t);
}

int regionKind(const QRegion& r)
{
    int n = r.rectCount();
    return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// A polygon approximating the round rectangle GDI fills for CreateRoundRectRgn.
QRegion roundRectRegion(const QRect& r, int w, int h)
{
    if (r.isEmpty())
        return QRegion();
    // The corner ellipse cannot be larger than the rectangle, and its sign is ignored. When it
    // equals the rectangle in both directions the result is a full ellipse, which is how
    // ellipseRegion uses this. Sizes below 2 leave square corners.
    w = std::min(std::abs(w), r.width());
    h = std::min(std::abs(h), r.height());
    if (w < 2 || h < 2)
        return QRegion(r);
    QRegion out;
    // Row by row: each scanline spans the rect minus the corner ellipse insets.
    double a = w / 2.0, b = h / 2.0;
    int rows = r.height();
    for (int y = 0; y < rows; ++y) {
        // The row is sampled at its centre, which makes top and bottom mirror each other. dy is
        // the distance from the corner ellipse's centre line and stays 0 for the straight middle
        // part.
        double cy = y + 0.5;
        double dy = 0;
        if (cy < b)
            dy = b - cy;
        else if (cy > rows - b)
            dy = cy - (rows - b);
        int inset = 0;
        if (dy > 0) {
            double t = 1.0 - (dy * dy) / (b * b);
            // For a 20 by 20 rectangle with 10 by 10 corners, row 0 has dy 4.5 and t 0.19. The
            // inset is 5 - 5 * 0.436 = 2.8, rounded to 3, so the row is 14 pixels wide. The max
            // guards the square root against a negative value.
            inset = int(std::lround(a - a * std::sqrt(std::max(0.0, t))));
        }
        if (r.width() - 2 * inset > 0)
            out += QRect(r.left() + inset, r.top() + y, r.width() - 2 * inset, 1);
    }
    return out;
}

QRegion ellipseRegion(const QRect& r)
{
    return roundRectRegion(r, r.width(), r.height());
}

QRegion polygonRegion(const POINT* pts, int count, int fillMode)
{
    QPolygon poly;
    poly.reserve(count);
    for (int i = 0; i < count; ++i)
        poly << QPoint(pts[i].x, pts[i].y);
    return QRegion(poly, fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
}
} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    RegionObj* o = newRegion(QRegion(normRect(left, top, right, bottom)));
    return o ? static_cast<HRGN>(o->handle) : nullptr;
}

HRGN CreateRectRgnIndirect(const RECT* rc)
{
    return rc ? CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int w, int h)
{
    RegionObj* o = newRegion(roundRectRegion(normRect(left, top, right, bottom), w, h));
    return o ? static_cast<HRGN>(o->handle) : nullptr;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom)
{
    RegionObj* o = newRegion(ellipseRegion(normRect(left, top, right, bottom)));
    return o ? static_cast<HRGN>(o->handle) : nullptr;
}

HRGN CreateEllipticRgnIndirect(const RECT* rc)
{
    return rc ? CreateEllipticRgn(rc->left, rc->top, rc->right, rc->bottom) : nullptr;
}

HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode)
{
    if (!pts || count < 2)
        return nullptr;
    RegionObj* o = newRegion(polygonRegion(pts, count, fillMode));
    return o ? static_cast<HRGN>(o->handle) : nullptr;
}

HRGN CreatePolyPolygonRgn(const POINT* pts, const INT* counts, int polys, int fillMode)
{
    if (!pts || !counts || polys <= 0)
        return nullptr;
    QRegion r;
    const POINT* p = pts;
    for (int i = 0; i < polys; ++i) {
        if (counts[i] >= 2)
            r ^= polygonRegion(p, counts[i], fillMode);
        // Moves on even when a polygon had too few points and was skipped, because its points
        // still take up room in the shared array.
        p += counts[i];
    }
    RegionObj* o = newRegion(r);
    return o ? static_cast<HRGN>(o->handle) : nullptr;
}

HRGN ExtCreateRegion(const XFORM* xf, DWORD count, const RGNDATA* data)
{
    if (!data || data->rdh.iType != RDH_RECTANGLES)
        return nullptr;
    QRegion r;
    const RECT* rects = reinterpret_cast<const RECT*>(data->Buffer);
    for (DWORD i = 0; i < data->rdh.nCount; ++i)
        r += normRect(rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
    if (xf)
        r.translate(int(xf->eDx), int(xf->eDy));
    RegionObj* o = newRegion(r);
    return o ? static_cast<HRGN>(o->handle) : nullptr;
}

// Stores the result in an existing region and returns its kind. dest may also be one of the
// sources, since the new region is complete before it is assigned. On an error dest keeps its old
// contents.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode)
{
    RegionObj* d = Lookup<RegionObj>(dest);
    RegionObj* a = Lookup<RegionObj>(src1);
    if (!d || !a)
        return ERROR;
    // Copying is handled before src2 is looked up, so callers may pass null for it in this mode.
    if (mode == RGN_COPY) {
        d->rgn = a->rgn;
        return regionKind(d->rgn);
    }
    RegionObj* b = Lookup<RegionObj>(src2);
    if (!b)
        return ERROR;
    switch (mode) {
    case RGN_AND: d->rgn = a->rgn & b->rgn; break;
    case RGN_OR: d->rgn = a->rgn | b->rgn; break;
    case RGN_XOR: d->rgn = a->rgn ^ b->rgn; break;
    case RGN_DIFF: d->rgn = a->rgn - b->rgn; break;
    default: return ERROR;
    }
    return regionKind(d->rgn);
}

BOOL EqualRgn(HRGN a, HRGN b)
{
    RegionObj* ra = Lookup<RegionObj>(a);
    RegionObj* rb = Lookup<RegionObj>(b);
    // ERROR is 0, so an invalid handle reads as "not equal" to a caller that treats the result as
    // a BOOL.
    if (!ra || !rb)
        return ERROR;
    return ra->rgn == rb->rgn;
}

int OffsetRgn(HRGN rgn, int dx, int dy)
{
    RegionObj* r = Lookup<RegionObj>(rgn);
    if (!r)
        return ERROR;
    r->rgn.translate(dx, dy);
    return regionKind(r->rgn);
}

BOOL PtInRegion(HRGN rgn, int x, int y)
{
    RegionObj* r = Lookup<RegionObj>(rgn);
    return r && r->rgn.contains(QPoint(x, y));
}

BOOL RectInRegion(HRGN rgn, const RECT* rc)
{
    RegionObj* r = Lookup<RegionObj>(rgn);
    if (!r || !rc)
        return FALSE;
    QRect q = normRect(rc->left, rc->top, rc->right, rc->bottom);
    return !q.isEmpty() && r->rgn.intersects(q);
}

int GetRgnBox(HRGN rgn, LPRECT rc)
{
    RegionObj* r = Lookup<RegionObj>(rgn);
    if (!r || !rc)
        return ERROR;
    QRect b = r->rgn.boundingRect();
    // An empty region reports an all-zero rectangle. Otherwise right and bottom are computed as
    // left + width and top + height, because QRect::right() and bottom() are one less than the GDI
    // edges.
    if (r->rgn.isEmpty())
        *rc = RECT{0, 0, 0, 0};
    else
        *rc = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    return regionKind(r->rgn);
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom)
{
    RegionObj* r = Lookup<RegionObj>(rgn);
    if (!r)
        return FALSE;
    r->rgn = QRegion(normRect(left, top, right, bottom));
    return TRUE;
}

// Meant to be called twice: with a null buffer it returns the bytes needed, then it fills a buffer
// of that size. If count is too small it returns 0 and writes nothing.
DWORD GetRegionData(HRGN rgn, DWORD count, LPRGNDATA data)
{
    RegionObj* r = Lookup<RegionObj>(rgn);
    if (!r)
        return 0;
    DWORD n = DWORD(r->rgn.rectCount());
    // With Windows' 32-byte header and 16-byte RECT, a region of three rectangles needs 32 + 3 *
    // 16 = 80 bytes.
    DWORD need = DWORD(sizeof(RGNDATAHEADER) + n * sizeof(RECT));
    if (!data)
        return need;
    if (count < need)
        return 0;
    data->rdh.dwSize = sizeof(RGNDATAHEADER);
    data->rdh.iType = RDH_RECTANGLES;
    data->rdh.nCount = n;
    data->rdh.nRgnSize = n * sizeof(RECT);
    QRect b = r->rgn.boundingRect();
    data->rdh.rcBound = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    RECT* out = reinterpret_cast<RECT*>(data->Buffer);
    for (const QRect& q : r->rgn)
        *out++ = RECT{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
    return need;
}

// ---- palettes -------------------------------------------------------------------------------------------
HPALETTE CreatePalette(const LOGPALETTE* lp)
{
    if (!lp)
        return nullptr;
    PaletteObj* p = NewObject<PaletteObj>();
    if (!p)
        return nullptr;
    p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
    return static_cast<HPALETTE>(p->handle);
}

HPALETTE CreateHalftonePalette(HDC)
{
    PaletteObj* p = NewObject<PaletteObj>();
    if (!p)
        return nullptr;
    // Six levels per channel in steps of 51, from 0 to 255, make 216 colours. Blue changes
    // fastest, so a colour sits at index 36 * r + 6 * g + b.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                p->entries.push_back(PALETTEENTRY{BYTE(r * 51), BYTE(g * 51), BYTE(b * 51), 0});
    return static_cast<HPALETTE>(p->handle);
}

UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, LPPALETTEENTRY entries)
{
    PaletteObj* p = Lookup<PaletteObj>(pal);
    if (!p)
        return 0;
    // A null buffer asks for the size of the palette, whatever start and count say.
    if (!entries)
        return UINT(p->entries.size());
    UINT n = 0;
    // Stops at the end of the palette or after count entries. A start past the end copies nothing
    // and returns 0, and the result tells how many were really copied.
    for (UINT i = start; i < p->entries.size() && n < count; ++i)
        entries[n++] = p->entries[i];
    return n;
}

UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* entries)
{
    PaletteObj* p = Lookup<PaletteObj>(pal);
    if (!p || !entries)
        return 0;
    UINT n = 0;
    // Overwrites existing entries only; the palette does not grow, and input beyond its end is
    // ignored.
    for (UINT i = start; i < p->entries.size() && n < count; ++i)
        p->entries[i] = entries[n++];
    return n;
}

UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF c)
{
    PaletteObj* p = Lookup<PaletteObj>(pal);
    if (!p || p->entries.empty())
        return CLR_INVALID;
    UINT best = 0;
    // The largest possible distance is 3 * 255 * 255 = 195075, so the sum of squares fits an int
    // and the first entry always beats the starting value. On a tie the lower index stays.
    int bestD = INT32_MAX;
    for (UINT i = 0; i < p->entries.size(); ++i) {
        const PALETTEENTRY& e = p->entries[i];
        int dr = e.peRed - GetRValue(c), dg = e.peGreen - GetGValue(c), db = e.peBlue - GetBValue(c);
        int d = dr * dr + dg * dg + db * db;
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

COLORREF GetNearestColor(HDC, COLORREF c)
{
    // Colours are not reduced to a palette, so the nearest one is the colour itself. Only the top
    // byte, which can carry palette flags, is removed.
    return c & 0x00FFFFFF;
}

BOOL UnrealizeObject(HGDIOBJ obj)
{
    return LookupObject(obj) != nullptr;
}

// ---- stock objects ------------------------------------------------------------------------------------------
namespace {
// Filled once by createStock. An index for which nothing is created stays null, and StockObject
// then returns null for it.
HGDIOBJ g_stock[STOCK_LAST + 1];
std::once_flag g_stockOnce;

template <class T>
T* stockObject()
{
    T* o = NewObject<T>();
    // The flag exempts the object from selection counting and makes DeleteObject leave it alone,
    // so its handle stays valid for the life of the process.
    o->stock = true;
    return o;
}

HGDIOBJ stockFont(const wchar_t* face, LONG height, LONG weight, BYTE charset, BYTE pitch)
{
    FontObj* f = stockObject<FontObj>();
    f->lf.lfHeight = height;
    f->lf.lfWeight = weight;
    f->lf.lfCharSet = charset;
    f->lf.lfPitchAndFamily = pitch;
    wcsncpy(f->lf.lfFaceName, face, LF_FACESIZE - 1);
    f->qfont = QFontFromLogFont(f->lf);
    return f->handle;
}

// Runs inside call_once, so nothing called from here may ask for a stock object: it would wait on
// the same flag. FontOf and LogFontOf do ask for one and must not be used here.
void createStock()
{
    auto brush = [](COLORREF c, UINT style) {
        BrushObj* b = stockObject<BrushObj>();
        b->style = style;
        b->color = c;
        b->qbrush = style == BS_SOLID ? QBrush(ToQColor(c)) : QBrush(Qt::NoBrush);
        return b;
    };
    g_stock[WHITE_BRUSH] = brush(RGB(255, 255, 255), BS_SOLID)->handle;
    g_stock[LTGRAY_BRUSH] = brush(RGB(192, 192, 192), BS_SOLID)->handle;
    g_stock[GRAY_BRUSH] = brush(RGB(128, 128, 128), BS_SOLID)->handle;
    g_stock[DKGRAY_BRUSH] = brush(RGB(64, 64, 64), BS_SOLID)->handle;
    g_stock[BLACK_BRUSH] = brush(RGB(0, 0, 0), BS_SOLID)->handle;
    g_stock[NULL_BRUSH] = brush(0, BS_NULL)->handle;
    BrushObj* dcb = brush(RGB(255, 255, 255), BS_SOLID);
    // In GDI this brush takes its colour from the DC, with white as the default. The flag tells it
    // apart from the ordinary white brush.
    dcb->dcBrush = true;
    g_stock[DC_BRUSH] = dcb->handle;
    auto pen = [](COLORREF c, int style) {
        PenObj* p = stockObject<PenObj>();
        p->style = DWORD(style);
        p->width = 0;
        p->color = c;
        buildPen(p);
        return p;
    };
    g_stock[WHITE_PEN] = pen(RGB(255, 255, 255), PS_SOLID)->handle;
    g_stock[BLACK_PEN] = pen(RGB(0, 0, 0), PS_SOLID)->handle;
    g_stock[NULL_PEN] = pen(0, PS_NULL)->handle;
    PenObj* dcp = pen(RGB(0, 0, 0), PS_SOLID);
    dcp->dcPen = true;
    g_stock[DC_PEN] = dcp->handle;
    g_stock[OEM_FIXED_FONT] = stockFont(L"Terminal", 12, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN);
    g_stock[ANSI_FIXED_FONT] = stockFont(L"Courier", 13, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN);
    g_stock[ANSI_VAR_FONT] = stockFont(L"MS Sans Serif", 13, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS);
    g_stock[SYSTEM_FONT] = stockFont(L"System", 16, FW_NORMAL, GB2312_CHARSET, VARIABLE_PITCH | FF_SWISS);
    g_stock[DEVICE_DEFAULT_FONT] = stockFont(L"System", 16, FW_NORMAL, GB2312_CHARSET, VARIABLE_PITCH | FF_SWISS);
    g_stock[SYSTEM_FIXED_FONT] = stockFont(L"Fixedsys", 16, FW_NORMAL, GB2312_CHARSET, FIXED_PITCH | FF_MODERN);
    // The negative height makes this a 12-pixel em, while the other stock fonts give positive cell
    // heights. It is also the fallback used by FontOf and LogFontOf.
    g_stock[DEFAULT_GUI_FONT] = stockFont(L"宋体", -12, FW_NORMAL, GB2312_CHARSET, DEFAULT_PITCH | FF_DONTCARE);
    PaletteObj* pal = stockObject<PaletteObj>();
    static const BYTE vga[20][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                    {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                    {192, 220, 192}, {166, 202, 240}, {255, 251, 240}, {160, 160, 164},
                                    {128, 128, 128}, {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                    {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    for (auto& c : vga)
        pal->entries.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
    g_stock[DEFAULT_PALETTE] = pal->handle;
}
} // namespace

namespace platform::gdi {
HGDIOBJ StockObject(int index)
{
    // The objects are built on the first request from whichever thread comes first; others wait
    // until the table is complete. An index out of range still triggers this before null is
    // returned.
    std::call_once(g_stockOnce, createStock);
    if (index < 0 || index > STOCK_LAST)
        return nullptr;
    return g_stock[index];
}
} // namespace platform::gdi

HGDIOBJ GetStockObject(int index)
{
    return StockObject(index);
}

// ---- generic object calls -------------------------------------------------------------------------------------
DWORD GetObjectType(HGDIOBJ obj)
{
    GdiObject* o = LookupObject(obj);
    // Icons live in the same handle table but are not GDI objects to the caller, so they are
    // reported like an invalid handle.
    if (!o || o->type == OBJ_ICON_INTERNAL)
        return 0;
    if (o->type == OBJ_MEMDC || o->type == OBJ_DC) {
        auto* dc = static_cast<DCObj*>(o);
        // The answer comes from the DC's kind and not from its stored type, so DCs of the
        // remaining kinds are reported as OBJ_DC.
        return dc->kind == DCKind::Memory ? OBJ_MEMDC : OBJ_DC;
    }
    return DWORD(o->type);
}

// DCs and icons are refused here, although their handles resolve. For stock objects the call
// reports success and frees nothing.
BOOL DeleteObject(HGDIOBJ obj)
{
    GdiObject* o = LookupObject(obj);
    if (!o || o->type == OBJ_MEMDC || o->type == OBJ_DC || o->type == OBJ_ICON_INTERNAL)
        return FALSE;
    if (o->stock)
        return TRUE;
    // Windows refuses to delete an object that is selected into a DC.
    if (o->selected.load(std::memory_order_relaxed) > 0)
        return FALSE;
    // A painter may still be open on the bitmap's image. It has to end first, or it would be left
    // pointing at freed memory.
    if (o->type == OBJ_BITMAP)
        FlushImage(&static_cast<BitmapObj*>(o)->img);
    // The handle stops resolving before the memory goes. In the other order, a lookup in between
    // could return a deleted object.
    UnregisterObject(o);
    delete o;
    return TRUE;
}

// Fills the structure that matches the object's type and returns the bytes written. With a null
// buffer it returns the size needed. Types without such a structure, and invalid handles, give 0.
int GetObjectW(HGDIOBJ obj, int size, LPVOID out)
{
    GdiObject* o = LookupObject(obj);
    if (!o)
        return 0;
    auto copyOut = [&](const void* src, int n) -> int {
        if (!out)
            return n;
        // A short buffer gets the first bytes of the structure instead of an error, and a size of
        // zero or less copies nothing.
        int c = std::min(size, n);
        if (c <= 0)
            return 0;
        memcpy(out, src, size_t(c));
        return c;
    };
    switch (o->type) {
    case OBJ_PEN: {
        auto* p = static_cast<PenObj*>(o);
        LOGPEN lp{UINT(p->style), POINT{p->width, 0}, p->color};
        return copyOut(&lp, sizeof(lp));
    }
    case OBJ_EXTPEN: {
        auto* p = static_cast<PenObj*>(o);
        // A caller asking for exactly the size of a LOGPEN gets that simpler structure, which lets
        // code written for plain pens read an extended one.
        if (size == int(sizeof(LOGPEN))) {
            LOGPEN lp{UINT(p->style), POINT{p->width, 0}, p->color};
            return copyOut(&lp, sizeof(lp));
        }
        EXTLOGPEN ep{};
        ep.elpPenStyle = p->style;
        ep.elpWidth = DWORD(p->width);
        ep.elpBrushStyle = p->isNull() ? BS_NULL : BS_SOLID;
        ep.elpColor = p->color;
        ep.elpNumEntries = DWORD(p->userStyle.size());
        if (!p->userStyle.empty())
            ep.elpStyleEntry[0] = p->userStyle[0];
        return copyOut(&ep, sizeof(ep));
    }
    case OBJ_BRUSH: {
        auto* b = static_cast<BrushObj*>(o);
        LOGBRUSH lb{b->style, b->color, b->style == BS_PATTERN ? reinterpret_cast<ULONG_PTR>(b->patternBitmap) : b->hatch};
        return copyOut(&lb, sizeof(lb));
    }
    case OBJ_FONT: {
        auto* f = static_cast<FontObj*>(o);
        return copyOut(&f->lf, sizeof(LOGFONTW));
    }
    case OBJ_PAL: {
        // Only the number of entries is returned for a palette; the colours themselves come from
        // GetPaletteEntries.
        WORD n = WORD(static_cast<PaletteObj*>(o)->entries.size());
        return copyOut(&n, sizeof(n));
    }
    case OBJ_BITMAP: {
        auto* b = static_cast<BitmapObj*>(o);
        DIBSECTION ds{};
        ds.dsBm.bmType = 0;
        ds.dsBm.bmWidth = b->img.width();
        ds.dsBm.bmHeight = b->img.height();
        ds.dsBm.bmPlanes = 1;
        ds.dsBm.bmBitsPixel = WORD(b->bpp);
        if (b->isDib) {
            // DIB rows are padded to 4 bytes and other bitmaps to 2. A width of 3 at 24 bits is 72
            // bits: 12 bytes per row for a DIB, 10 otherwise.
            ds.dsBm.bmWidthBytes = LONG((size_t(b->img.width()) * b->bpp + 31) / 32 * 4);
            ds.dsBm.bmBits = b->bits;
            ds.dsBmih = b->bih;
            // The full DIBSECTION is given only when the caller's size has room for it. A smaller
            // size gets the plain BITMAP, whose bmBits still points at the DIB's pixels.
            if (size >= int(sizeof(DIBSECTION)))
                return copyOut(&ds, sizeof(DIBSECTION));
        } else {
            ds.dsBm.bmWidthBytes = LONG((size_t(b->img.width()) * b->bpp + 15) / 16 * 2);
        }
        return copyOut(&ds.dsBm, sizeof(BITMAP));
    }
    case OBJ_REGION:
    case OBJ_DC:
    case OBJ_MEMDC:
    default: return 0;
    }
}

namespace platform::gdi {

QRegion RegionOf(HRGN rgn)
{
    RegionObj* r = Lookup<RegionObj>(rgn);
    return r ? r->rgn : QRegion();
}

} // namespace platform::gdi
