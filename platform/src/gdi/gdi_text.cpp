// Text: TextOut/ExtTextOut, DrawText(Ex), extents and metrics.
// Widths are sums of integer per-character advances (as GDI measures); the
// fonts are built with full hinting and no shaping so drawing matches.
#include "gdi/gdi_private.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::gdi {
QString ToQString(const wchar_t* s, int count)
{
    if (!s || count <= 0)
        return QString();
    return QString::fromWCharArray(s, count);
}
} // namespace platform::gdi

using namespace platform::gdi;

namespace {

thread_local uint64_t g_textRunsRendered = 0;  // drawings the cache of runs made for itself
thread_local uint64_t g_textRunsCopied = 0;    // runs drawn as copies from the cache
thread_local bool g_textRunCacheOn = true;

// Text is laid out in device units with the font realised at its device size; sizes
// given to and reported by the API are logical.
struct Scale {
    double x = 1, y = 1;
    bool unit = true;
    int devX(double v) const { return unit ? int(v) : int(std::lround(v * x)); }
    int logX(double v) const { return unit ? int(v) : int(std::lround(v / x)); }
    int logY(double v) const { return unit ? int(v) : int(std::lround(v / y)); }
};

Scale scaleOf(DCObj* dc)
{
    Scale s;
    s.x = dc->scaleX();
    s.y = dc->scaleY();
    s.unit = std::abs(s.x - 1) < 1e-12 && std::abs(s.y - 1) < 1e-12;
    if (s.x <= 0 || s.y <= 0)
        s = Scale{};
    return s;
}

FontObj* fontOf(DCObj* dc)
{
    FontObj* f = Lookup<FontObj>(dc->st.font);
    if (!f)
        f = Lookup<FontObj>(StockObject(SYSTEM_FONT));
    Scale sc = scaleOf(dc);
    if (!sc.unit) {
        auto scale = [](LONG v, double by) -> LONG {
            if (v == 0)
                return 0;
            LONG n = std::max<LONG>(1, LONG(std::lround(std::abs(v) * by)));
            return v < 0 ? -n : n;
        };
        f = f->scaledTo(scale(f->lf.lfHeight, sc.y), scale(f->lf.lfWidth, sc.x));
    }
    f->ensureMetrics();
    return f;
}

int charWidth(FontObj* f, wchar_t c)
{
    return f->advance(uint32_t(c));
}

int runWidth(FontObj* f, const wchar_t* s, int n, int extra)
{
    int w = 0;
    for (int i = 0; i < n; ++i)
        w += f->advance(uint32_t(s[i])) + extra;
    return w;
}

// Sets font, text colour and SourceOver on the painter (text ignores ROP2).
void setupText(DCObj* dc, QPainter* p, FontObj* f)
{
    if (dc->curFont != f->serial) {
        p->setFont(f->qfont);
        dc->curFont = f->serial;
    }
    const void* key = reinterpret_cast<const void*>(uintptr_t(2)); // "text pen"
    if (dc->curPenKey != key || dc->curPenColor != dc->st.textColor) {
        p->setPen(dc->deviceColor(dc->st.textColor));
        dc->curPenKey = key;
        dc->curPenColor = dc->st.textColor;
    }
    if (dc->curBgMode != TRANSPARENT) {
        p->setBackgroundMode(Qt::TransparentMode);
        dc->curBgMode = TRANSPARENT;
    }
    dc->setComp(p, QPainter::CompositionMode_SourceOver);
}

// Runs of text drawn before, kept as the pixels the painter gave them on a plain
// background. Glyphs at whole-pixel positions blend each pixel from its coverage, the
// text colour and the pixel below alone, so where a run lands again on that background
// (every pixel it covers, inside the clip, of that one colour) copying those pixels
// gives exactly what drawing it would. Chart titles and axis labels are such runs; the
// painter takes the rest.
// Keeping a run costs several drawings of it, so a run is kept only when it comes back
// while its first sighting is still remembered: text that changes every time it is drawn
// (the prices of a quote list) goes to the painter without paying for a copy never used.
class RunCache {
public:
    // Draws the run at (x, baseline) (device) if it can; false leaves it to the painter.
    bool draw(DCObj* dc, FontObj* f, int x, int baseline, const wchar_t* s, int n, const QRect* extraClip)
    {
        QImage* img = dc->target;
        if (!dc->painting || dc->geomDirty || !dc->direct32 || dc->flip || img->devicePixelRatio() != 1)
            return false;
        const QRgb color = dc->deviceRgb(dc->st.textColor);
        const KeyView view{f->serial, color, img->format(), std::wstring_view(s, size_t(n))};
        auto it = map_.find(view);
        if (it == map_.end()) {
            if (!seen_.again(KeyHash()(view)))
                return false;
            if (map_.size() >= kMaxRuns)
                makeRoom();
            it = map_.emplace(Key{view.font, view.color, view.format, std::wstring(view.text)}, Run{}).first;
            // Drawn on the background at the text's top-left corner as well: in a cell that
            // is most often the one under the glyphs.
            const QPoint corner(x + dc->origin.x(), baseline - f->ascent + dc->origin.y());
            const quint32 guess = img->rect().contains(corner)
                                      ? reinterpret_cast<const quint32*>(img->constScanLine(corner.y()))[corner.x()]
                                      : kBlack;
            std::vector<quint32> onGuess;
            inkOf(f, color, it->first.text, img, guess, it->second, onGuess);
            if (!it->second.spots.empty())
                it->second.onBackground.emplace_back(guess, std::move(onGuess));
        }
        const Key& key = it->first;
        Run& run = it->second;
        run.lastUse = ++clock_;
        // The run's ink in image coordinates, then the part inside the clip.
        const QRect ink = run.ink.translated(x + dc->origin.x(), baseline + dc->origin.y());
        if (ink.isEmpty())
            return true;  // nothing visible (spaces only)
        QRect vis = ink & dc->imageClipBounds;
        if (extraClip)
            vis &= extraClip->translated(dc->origin);
        if (vis.isEmpty())
            return true;
        if (!dc->imageClipSimple) {
            for (const QRect& c : dc->imageClip)
                if (!(vis & c).isEmpty() && !c.contains(vis))
                    return false;  // a clip of several rectangles across the run: the painter's
        }
        // One background colour under every pixel the glyphs touch (the others stay).
        const qsizetype stride = img->bytesPerLine();
        if (run.offsetsStride != stride) {
            if (quint64(run.ink.height()) * quint64(stride) > UINT32_MAX)
                return false;
            run.offsets.resize(run.spots.size());
            for (size_t k = 0; k < run.spots.size(); ++k)
                run.offsets[k] = (run.spots[k] >> 16) * uint32_t(stride) + (run.spots[k] & 0xFFFF) * 4;
            run.offsetsStride = stride;
        }
        uchar* base = const_cast<uchar*>(img->constBits()) + qsizetype(ink.y()) * stride + qsizetype(ink.x()) * 4;
        auto px = [&](size_t k) { return reinterpret_cast<quint32*>(base + run.offsets[k]); };
        const size_t spots = run.spots.size();
        if (vis == ink) {  // the common case, all of it visible
            const quint32 bg = *px(0);
            for (size_t k = 1; k < spots; ++k)
                if (*px(k) != bg)
                    return false;
            const std::vector<quint32>& on = pixelsFor(run, f, color, key.text, img, bg);
            for (size_t k = 0; k < spots; ++k)
                *px(k) = on[k];
            return true;
        }
        auto visible = [&](size_t k) {
            return vis.contains(ink.x() + int(run.spots[k] & 0xFFFF), ink.y() + int(run.spots[k] >> 16));
        };
        bool bAny = false;
        quint32 bg = 0;
        for (size_t k = 0; k < spots; ++k) {
            if (!visible(k))
                continue;
            if (!bAny)
                bg = *px(k), bAny = true;
            else if (*px(k) != bg)
                return false;
        }
        if (!bAny)
            return true;
        const std::vector<quint32>& on = pixelsFor(run, f, color, key.text, img, bg);
        for (size_t k = 0; k < spots; ++k)
            if (visible(k))
                *px(k) = on[k];
        return true;
    }

private:
    // A screen of quote lists shows a few thousand texts at most; a run of a dozen
    // characters keeps a few kilobytes.
    static constexpr size_t kMaxRuns = 4096;

    // The quarter of the runs drawn longest ago goes: what is drawn on every repaint
    // (chart titles, headers) stays while changing texts come and go. (Runs that come
    // back only after more than the cache holds are seldom kept at all: they are not
    // seen again in time.)
    void makeRoom()
    {
        std::vector<uint64_t> uses;
        uses.reserve(map_.size());
        for (const auto& e : map_)
            uses.push_back(e.second.lastUse);
        const auto cut = uses.begin() + std::ptrdiff_t(uses.size() / 4);
        std::nth_element(uses.begin(), cut, uses.end());
        const uint64_t keepFrom = *cut;
        for (auto it = map_.begin(); it != map_.end();)
            it = it->second.lastUse < keepFrom ? map_.erase(it) : std::next(it);
    }

    // The runs not kept, by hash, as two generations of kGeneration each (open addressing,
    // at most half full): a run is "seen again" if its hash is in either, so the last
    // kGeneration..2 * kGeneration runs looked up and not found are remembered. A
    // collision of hashes only keeps a run early.
    class Seen {
    public:
        Seen() : slots_{std::vector<size_t>(kSlots, 0), std::vector<size_t>(kSlots, 0)} {}
        // Whether `hash` was noted before; notes it if not.
        bool again(size_t hash)
        {
            hash |= 1;  // 0 marks a free slot
            for (const std::vector<size_t>& gen : slots_)
                for (size_t i = hash & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
                    if (gen[i] == hash)
                        return true;
                    if (!gen[i])
                        break;
                }
            std::vector<size_t>& cur = slots_[cur_];
            size_t i = hash & (kSlots - 1);
            while (cur[i])
                i = (i + 1) & (kSlots - 1);
            cur[i] = hash;
            if (++count_ == kGeneration) {
                cur_ ^= 1;
                std::fill(slots_[cur_].begin(), slots_[cur_].end(), 0);
                count_ = 0;
            }
            return false;
        }

    private:
        static constexpr size_t kGeneration = 2048;
        static constexpr size_t kSlots = 2 * kGeneration;
        std::vector<size_t> slots_[2];
        int cur_ = 0;
        size_t count_ = 0;
    };
    struct Key {
        quint64 font;
        QRgb color;
        QImage::Format format;
        std::wstring text;
    };
    struct KeyView {  // a key to look up with, without a copy of the text
        quint64 font;
        QRgb color;
        QImage::Format format;
        std::wstring_view text;
    };
    struct KeyHash {
        using is_transparent = void;
        template <class K>
        size_t operator()(const K& k) const
        {
            return std::hash<std::wstring_view>()(std::wstring_view(k.text)) ^
                   (size_t(k.font) * 0x9E3779B97F4A7C15ull) ^ k.color ^ (size_t(k.format) << 24);
        }
    };
    struct KeyEqual {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const
        {
            return a.font == b.font && a.color == b.color && a.format == b.format &&
                   std::wstring_view(a.text) == std::wstring_view(b.text);
        }
    };
    struct Run {
        QRect ink;                    // around the pixels the glyphs touch, relative to the pen (x, baseline)
        std::vector<uint32_t> spots;  // those pixels, (row << 16 | column) in `ink`
        std::vector<uint32_t> offsets;  // the same as byte offsets in an image of this stride
        qsizetype offsetsStride = -1;
        int padX = 0, padY = 0;  // the room around the run it was drawn with
        uint64_t lastUse = 0;  // the cache's clock when it was last drawn
        std::vector<std::pair<quint32, std::vector<quint32>>> onBackground;  // background -> the spots' pixels
    };

    const std::vector<quint32>& pixelsFor(Run& run, FontObj* f, QRgb color, const std::wstring& text,
                                          const QImage* like, quint32 bg)
    {
        for (const auto& v : run.onBackground)
            if (v.first == bg)
                return v.second;
        if (run.onBackground.size() >= 4)
            run.onBackground.clear();
        run.onBackground.emplace_back(bg, pixelsOn(f, color, text, like, run, bg));
        return run.onBackground.back().second;
    }

    // Where a run is drawn for the cache: bands of one scratch image, each the run's box
    // with room around it, on a background of its own. The images (and their paint
    // engines) are kept between runs; a run gets one painter.
    struct Bands {
        int padX = 0, padY = 0, width = 0, height = 0;  // one band's size
        QPoint at;                                      // the pen in a band
    };
    static Bands bandsFor(FontObj* f, const std::wstring& text, int padX, int padY)
    {
        Bands b;
        b.padX = padX, b.padY = padY;
        int w = 0;
        for (wchar_t c : text)
            w += std::max(0, f->advance(uint32_t(c)));
        b.width = w + 2 * padX;
        b.height = f->height + 2 * padY;
        b.at = QPoint(padX, padY + f->ascent);
        return b;
    }
    // The kept scratch image of `format` with room for `count` bands, set to `like`'s resolution.
    // A run too long for the kept images (a line of news) gets one of its own for the time
    // it is drawn, so that the kept ones stay small.
    static QImage& scratchFor(QImage::Format format, const Bands& b, int count, const QImage* like)
    {
        static thread_local std::deque<QImage> s_images;  // a deque: a new format keeps the others in place
        QImage* img = nullptr;
        if (qint64(b.width) * b.height * count > kMaxKeptScratch) {
            img = &s_long[format == QImage::Format_ARGB32_Premultiplied ? 1 : 0];
            if (img->format() != format || img->width() < b.width || img->height() < b.height * count)
                *img = QImage(b.width, b.height * count, format);
        }
        for (QImage& i : s_images)
            if (!img && i.format() == format)
                img = &i;
        if (!img)
            img = &s_images.emplace_back();
        if (img->width() < b.width || img->height() < b.height * count) {
            // Grown with room to spare, so a few longer runs do not build it again each time.
            const int w = std::max(img->width(), b.width + b.width / 2), h = std::max(img->height(), b.height * count);
            *img = QImage(w, h, format);
        }
        if (img->dotsPerMeterX() != like->dotsPerMeterX())
            img->setDotsPerMeterX(like->dotsPerMeterX());
        if (img->dotsPerMeterY() != like->dotsPerMeterY())
            img->setDotsPerMeterY(like->dotsPerMeterY());
        return *img;
    }
    static constexpr qint64 kMaxKeptScratch = 1024 * 256;  // pixels
    static inline thread_local QImage s_long[2];
    static void dropLong()
    {
        for (QImage& i : s_long)
            if (!i.isNull())
                i = QImage();
    }
    static void fillBand(QImage& img, const Bands& b, int band, quint32 v)
    {
        for (int y = band * b.height, y1 = y + b.height; y < y1; ++y)
            std::fill_n(reinterpret_cast<quint32*>(img.scanLine(y)), b.width, v);
    }
    // The run drawn, as a painter set up as the device context's draws it, with the pen at
    // `at` of each of the bands given (each clipped to its band, as an image of the band's
    // size would clip it).
    static void paint(QImage& img, const Bands& b, FontObj* f, QRgb color, const std::wstring& text,
                      std::initializer_list<int> bands)
    {
        ++g_textRunsRendered;
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setFont(f->qfont);
        p.setPen(QColor(color));
        p.setBackgroundMode(Qt::TransparentMode);
        const QString q = QString::fromWCharArray(text.data(), int(text.size()));
        for (int band : bands) {
            const int top = band * b.height;
            p.setClipRect(QRect(0, top, b.width, b.height));
            p.drawText(b.at + QPoint(0, top), q);
        }
    }
    static constexpr quint32 kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;

    // The pixels the painter may change for the run: those it changes on black, on white
    // or with any alpha on transparency (in the target's format the glyphs may blend
    // otherwise; a pixel it leaves on both black and white it leaves on every background).
    // The run is drawn on `bg` as well, into `onBg` with the run's spots.
    // Glyphs seldom reach far beyond their cell: the run is drawn with a little room first,
    // and again with the font's height all round where its pixels reach the edge of that.
    static void inkOf(FontObj* f, QRgb color, const std::wstring& text, const QImage* like, quint32 bg, Run& run,
                      std::vector<quint32>& onBg)
    {
        const int roomy = f->height, close = std::max(2, f->height / 8);
        if (!inkIn(bandsFor(f, text, close, close), f, color, text, like, bg, run, onBg, true))
            inkIn(bandsFor(f, text, roomy, roomy), f, color, text, like, bg, run, onBg, false);
        dropLong();
    }
    // False where `refuseEdge` and the run's pixels reach the bands' edges (they may go on beyond).
    static bool inkIn(const Bands& b, FontObj* f, QRgb color, const std::wstring& text, const QImage* like,
                      quint32 bg, Run& run, std::vector<quint32>& onBg, bool refuseEdge)
    {
        const int sw = b.width, sh = b.height;
        // Target formats with alpha take the transparent band in the same image.
        const QImage::Format fmt = like->format();
        const bool oneImage = fmt == QImage::Format_ARGB32_Premultiplied;
        const int bgBand = oneImage ? 3 : 2;
        QImage& img = scratchFor(fmt, b, bgBand + 1, like);
        fillBand(img, b, 0, kBlack);
        fillBand(img, b, 1, kWhite);
        fillBand(img, b, bgBand, bg);
        QImage* clear = &img;
        int clearBand = 2;
        if (oneImage) {
            fillBand(img, b, 2, 0);
            paint(img, b, f, color, text, {0, 1, 2, 3});
        } else {
            clear = &scratchFor(QImage::Format_ARGB32_Premultiplied, b, 1, like);
            clearBand = 0;
            fillBand(*clear, b, 0, 0);
            paint(img, b, f, color, text, {0, 1, 2});
            paint(*clear, b, f, color, text, {0});
        }
        // Whether each pixel changed in any band, and the box around those that did.
        static thread_local std::vector<uchar> s_touched;
        s_touched.assign(size_t(sw) * size_t(sh), 0);
        int l = sw, t = sh, r = -1, bt = -1;
        for (int y = 0; y < sh; ++y) {
            const quint32* __restrict onBlack = reinterpret_cast<const quint32*>(img.constScanLine(y));
            const quint32* __restrict onWhite = reinterpret_cast<const quint32*>(img.constScanLine(sh + y));
            const quint32* __restrict onClear =
                reinterpret_cast<const quint32*>(clear->constScanLine(clearBand * sh + y));
            uchar* __restrict out = s_touched.data() + size_t(y) * size_t(sw);
            uchar any = 0;
            for (int x = 0; x < sw; ++x) {
                const quint32 changed = ((onBlack[x] ^ kBlack) & 0xFFFFFFu) | ((onWhite[x] ^ kWhite) & 0xFFFFFFu) |
                                        (onClear[x] & 0xFF000000u);
                out[x] = changed != 0;
                any |= out[x];
            }
            if (!any)
                continue;
            t = std::min(t, y), bt = y;
            int x0 = 0, x1 = sw - 1;
            while (!out[x0])
                ++x0;
            while (!out[x1])
                --x1;
            l = std::min(l, x0), r = std::max(r, x1);
        }
        run.spots.clear();
        onBg.clear();
        if (r < 0) {
            run.ink = QRect();
            return true;
        }
        if (refuseEdge && (l == 0 || t == 0 || r == sw - 1 || bt == sh - 1))
            return false;
        const QRect box(QPoint(l, t), QPoint(r, bt));
        run.ink = box.translated(-b.at);
        run.padX = b.padX, run.padY = b.padY;
        size_t count = 0;
        for (int y = t; y <= bt; ++y)
            count += size_t(std::count(s_touched.begin() + y * sw + l, s_touched.begin() + y * sw + r + 1, uchar(1)));
        run.spots.reserve(count);
        onBg.reserve(count);
        for (int y = t; y <= bt; ++y) {
            const uchar* touched = s_touched.data() + size_t(y) * size_t(sw);
            const quint32* drawn = reinterpret_cast<const quint32*>(img.constScanLine(bgBand * sh + y));
            for (int x = l; x <= r; ++x)
                if (touched[x]) {
                    run.spots.push_back(uint32_t(y - t) << 16 | uint32_t(x - l));
                    onBg.push_back(drawn[x]);
                }
        }
        return true;
    }
    static std::vector<quint32> pixelsOn(FontObj* f, QRgb color, const std::wstring& text, const QImage* like,
                                         const Run& run, quint32 bg)
    {
        const Bands b = bandsFor(f, text, run.padX, run.padY);
        QImage& img = scratchFor(like->format(), b, 1, like);
        fillBand(img, b, 0, bg);
        paint(img, b, f, color, text, {0});
        std::vector<quint32> px;
        px.reserve(run.spots.size());
        const QPoint o = run.ink.topLeft() + b.at;
        for (uint32_t spot : run.spots)
            px.push_back(reinterpret_cast<const quint32*>(img.constScanLine(o.y() + int(spot >> 16)))[o.x() +
                                                                                                 int(spot & 0xFFFF)]);
        dropLong();
        return px;
    }

    std::unordered_map<Key, Run, KeyHash, KeyEqual> map_;
    uint64_t clock_ = 0;  // ticks for every run drawn from the cache
    Seen seen_;
};

// Draws glyphs of one run with the cell's top-left at (x, top). `dx` gives explicit
// advances; tabs expand to multiples of tabWidth measured from tabOrigin when tabWidth > 0.
// A plain run may come from the cache of runs: `clip` is the rectangle (device) the caller
// added to the painter's clip, `cacheable` false where the painter draws otherwise
// (turned text).
void paintRun(DCObj* dc, QPainter* p, FontObj* f, int x, int top, const wchar_t* s, int n, const INT* dx, int dxStep,
              int extra, int tabWidth, int tabOrigin, const QRect* clip = nullptr, bool cacheable = true)
{
    if (n <= 0)
        return;
    int baseline = top + f->ascent;
    bool simple = !dx && extra == 0;
    if (simple && tabWidth <= 0) {
        static thread_local RunCache s_runs;
        if (cacheable && g_textRunCacheOn && s_runs.draw(dc, f, x, baseline, s, n, clip)) {
            ++g_textRunsCopied;
            return;
        }
        p->drawText(QPoint(x, baseline), ToQString(s, n));
        return;
    }
    if (simple) {
        int start = 0, cx = x;
        for (int i = 0; i <= n; ++i) {
            if (i == n || s[i] == L'\t') {
                if (i > start) {
                    p->drawText(QPoint(cx, baseline), ToQString(s + start, i - start));
                    cx += runWidth(f, s + start, i - start, 0);
                }
                if (i < n) {
                    int rel = cx - tabOrigin;
                    cx = tabOrigin + (rel / tabWidth + 1) * tabWidth;
                }
                start = i + 1;
            }
        }
        return;
    }
    int cx = x;
    for (int i = 0; i < n; ++i) {
        if (s[i] != L' ' && s[i] != L'\t')
            p->drawText(QPoint(cx, baseline), ToQString(s + i, 1));
        cx += dx ? dx[i * dxStep] : charWidth(f, s[i]) + extra;
    }
}

void fillBackground(DCObj* dc, QPainter* p, const QRect& r)
{
    if (r.isEmpty() || dc->fillOpaque(r, dc->deviceRgb(dc->st.bkColor)))
        return;
    dc->setComp(p, QPainter::CompositionMode_SourceOver);
    p->fillRect(r, dc->deviceColor(dc->st.bkColor));
}

int tabbedWidth(FontObj* f, const wchar_t* s, int n, int tabWidth, int startX, int tabOrigin)
{
    int cx = startX;
    for (int i = 0; i < n; ++i) {
        if (s[i] == L'\t' && tabWidth > 0) {
            int rel = cx - tabOrigin;
            cx = tabOrigin + (rel / tabWidth + 1) * tabWidth;
        } else {
            cx += f->advance(uint32_t(s[i]));
        }
    }
    return cx - startX;
}

} // namespace

uint64_t platform::gdi::TextRunsRenderedForCache()
{
    return g_textRunsRendered;
}

uint64_t platform::gdi::TextRunsCopiedFromCache()
{
    return g_textRunsCopied;
}

void platform::gdi::SetTextRunCacheEnabled(bool enabled)
{
    g_textRunCacheOn = enabled;
}

// ---- TextOut / ExtTextOut ----------------------------------------------------------------------------------
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCWSTR text, UINT count, const INT* dx)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return FALSE;
    if (!text)
        count = 0;
    if (count == 0) {  // a filled rectangle (FillSolidRect), or nothing
        if (rc && (options & ETO_OPAQUE)) {
            const QRect rect = dc->rectToDevice(rc->left, rc->top, rc->right, rc->bottom);
            QPainter* p = rect.isEmpty() ? nullptr : dc->begin();
            if (p) {
                fillBackground(dc, p, rect);
                dc->touch(rect);
            }
        }
        return TRUE;
    }
    QPainter* p = dc->begin();
    // The rectangle may come inverted (MFC's Draw3dRect passes negative extents).
    QRect rect = rc ? dc->rectToDevice(rc->left, rc->top, rc->right, rc->bottom) : QRect();
    if (p && rc && (options & ETO_OPAQUE) && !rect.isEmpty()) {
        fillBackground(dc, p, rect);
        dc->touch(rect);
    }
    if (count == 0)
        return TRUE;
    FontObj* f = fontOf(dc);
    Scale sc = scaleOf(dc);
    int n = int(count);
    int dxStep = (options & ETO_PDY) ? 2 : 1;
    int extra = sc.devX(dc->st.charExtra);
    // Explicit advances are logical: place each character at its rounded device position.
    std::vector<INT> devDx;
    if (dx && !sc.unit) {
        devDx.resize(size_t(n));
        double at = 0;
        for (int i = 0; i < n; ++i) {
            double next = at + dx[i * dxStep];
            devDx[size_t(i)] = sc.devX(next) - sc.devX(at);
            at = next;
        }
        dx = devDx.data();
        dxStep = 1;
    }
    int width = 0;
    if (dx) {
        for (int i = 0; i < n; ++i)
            width += dx[i * dxStep];
    } else {
        width = runWidth(f, text, n, extra);
    }
    UINT align = dc->st.textAlign;
    QPoint ref = (align & TA_UPDATECP) ? dc->toDevice(dc->st.curPos.x, dc->st.curPos.y) : dc->toDevice(x, y);
    int left = ref.x(), top = ref.y();
    switch (align & TA_CENTER) {
    case TA_CENTER: left = ref.x() - width / 2; break;
    case TA_RIGHT: left = ref.x() - width; break;
    default: break;
    }
    switch (align & TA_BASELINE) {
    case TA_BASELINE: top = ref.y() - f->ascent; break;
    case TA_BOTTOM: top = ref.y() - f->height; break;
    default: break;
    }
    if (align & TA_UPDATECP) {
        int endX = ref.x();
        if ((align & TA_CENTER) == TA_LEFT)
            endX = ref.x() + width;
        else if ((align & TA_CENTER) == TA_RIGHT)
            endX = ref.x() - width;
        dc->st.curPos.x = dc->toLogical(endX, ref.y()).x();
    }
    if (!p)
        return TRUE;
    QRect cell(left, top, width, f->height);
    bool clipped = rc && (options & ETO_CLIPPED);
    LONG esc = f->lf.lfEscapement;
    setupText(dc, p, f);
    bool needClip = clipped && !rect.contains(cell);
    if (needClip || esc) {
        p->save();
        if (needClip)
            p->setClipRect(rect, Qt::IntersectClip);
    }
    if (esc) {
        // Rotated text turns around the reference point.
        p->translate(ref.x(), ref.y());
        p->rotate(-esc / 10.0);
        p->translate(-ref.x(), -ref.y());
    }
    if (dc->st.bkMode == OPAQUE && !(rc && (options & ETO_OPAQUE) && rect.contains(cell))) {
        p->fillRect(cell, dc->deviceColor(dc->st.bkColor));
    }
    paintRun(dc, p, f, left, top, text, n, dx, dxStep, dx ? 0 : extra, 0, 0, needClip ? &rect : nullptr, esc == 0);
    if (needClip || esc)
        p->restore();
    if (esc)
        dc->touch(QRect(ref.x() - width - f->height, ref.y() - width - f->height, 2 * (width + f->height),
                        2 * (width + f->height)));
    else
        dc->touch(clipped ? (cell & rect) : cell.adjusted(-2, 0, 2, 0));
    return TRUE;
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count)
{
    if (count < 0)
        return FALSE;
    return ExtTextOutW(hdc, x, y, 0, nullptr, text, UINT(count), nullptr);
}

LONG TabbedTextOutW(HDC hdc, int x, int y, LPCWSTR text, int count, int tabCount, const INT* tabStops, int tabOrigin)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !text || count < 0)
        return 0;
    FontObj* f = fontOf(dc);
    Scale sc = scaleOf(dc);
    int tabWidth = (tabCount > 0 && tabStops) ? sc.devX(tabStops[0]) : 8 * f->aveCharWidth;
    if (tabWidth <= 0)
        tabWidth = 8 * f->aveCharWidth;
    QPoint at = dc->toDevice(x, y);
    int origin = dc->toDevice(tabOrigin, y).x();
    int width = tabbedWidth(f, text, count, tabWidth, at.x(), origin);
    QPainter* p = dc->begin();
    if (p) {
        setupText(dc, p, f);
        QRect cell(at.x(), at.y(), width, f->height);
        if (dc->st.bkMode == OPAQUE)
            p->fillRect(cell, dc->deviceColor(dc->st.bkColor));
        paintRun(dc, p, f, at.x(), at.y(), text, count, nullptr, 1, 0, tabWidth, origin);
        dc->touch(cell);
    }
    return MAKELONG(sc.logX(width), sc.logY(f->height));
}

DWORD GetTabbedTextExtentW(HDC hdc, LPCWSTR text, int count, int tabCount, const INT* tabStops)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !text || count < 0)
        return 0;
    FontObj* f = fontOf(dc);
    Scale sc = scaleOf(dc);
    int tabWidth = (tabCount > 0 && tabStops) ? sc.devX(tabStops[0]) : 8 * f->aveCharWidth;
    if (tabWidth <= 0)
        tabWidth = 8 * f->aveCharWidth;
    return DWORD(MAKELONG(sc.logX(tabbedWidth(f, text, count, tabWidth, 0, 0)), sc.logY(f->height)));
}

// ---- measuring -----------------------------------------------------------------------------------------------------
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !size || count < 0 || (!text && count))
        return FALSE;
    FontObj* f = fontOf(dc);
    Scale sc = scaleOf(dc);
    size->cx = sc.logX(runWidth(f, text, count, sc.devX(dc->st.charExtra)));
    size->cy = sc.logY(f->height);
    return TRUE;
}

BOOL GetTextExtentPointW(HDC hdc, LPCWSTR text, int count, LPSIZE size)
{
    return GetTextExtentPoint32W(hdc, text, count, size);
}

BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || count < 0 || (!text && count))
        return FALSE;
    FontObj* f = fontOf(dc);
    Scale sc = scaleOf(dc);
    int extra = sc.devX(dc->st.charExtra);
    int w = 0, nfit = 0;
    bool stop = false;
    for (int i = 0; i < count; ++i) {
        w += f->advance(uint32_t(text[i])) + extra;
        if (dx)
            dx[i] = sc.logX(w);
        if (!stop && sc.logX(w) <= maxExtent)
            nfit = i + 1;
        else
            stop = true;
    }
    if (fit)
        *fit = nfit;
    if (size) {
        size->cx = sc.logX(w);
        size->cy = sc.logY(f->height);
    }
    return TRUE;
}

BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW tm)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !tm)
        return FALSE;
    FontObj* f = fontOf(dc);
    Scale sc = scaleOf(dc);
    *tm = TEXTMETRICW{};
    tm->tmHeight = sc.logY(f->height);
    tm->tmAscent = sc.logY(f->ascent);
    tm->tmDescent = sc.logY(f->descent);
    tm->tmInternalLeading = sc.logY(f->internalLeading);
    tm->tmExternalLeading = sc.logY(f->externalLeading);
    tm->tmAveCharWidth = sc.logX(f->aveCharWidth);
    tm->tmMaxCharWidth = sc.logX(f->maxCharWidth);
    tm->tmWeight = f->lf.lfWeight ? f->lf.lfWeight : FW_NORMAL;
    tm->tmOverhang = 0;
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFFFF;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = f->lf.lfItalic;
    tm->tmUnderlined = f->lf.lfUnderline;
    tm->tmStruckOut = f->lf.lfStrikeOut;
    // TMPF_FIXED_PITCH set means variable pitch (Windows' naming).
    tm->tmPitchAndFamily = BYTE((f->fixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                (f->lf.lfPitchAndFamily & 0xF0));
    tm->tmCharSet = f->lf.lfCharSet == DEFAULT_CHARSET ? GB2312_CHARSET : f->lf.lfCharSet;
    return TRUE;
}

BOOL GetCharWidth32W(HDC hdc, UINT first, UINT last, LPINT widths)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !widths || last < first)
        return FALSE;
    FontObj* f = fontOf(dc);
    Scale sc = scaleOf(dc);
    for (UINT c = first; c <= last; ++c)
        widths[c - first] = sc.logX(f->advance(c));
    return TRUE;
}

BOOL GetCharWidthW(HDC hdc, UINT first, UINT last, LPINT widths)
{
    return GetCharWidth32W(hdc, first, last, widths);
}

BOOL GetCharABCWidthsW(HDC hdc, UINT first, UINT last, LPABC abc)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !abc || last < first)
        return FALSE;
    FontObj* f = fontOf(dc);
    Scale sc = scaleOf(dc);
    for (UINT c = first; c <= last; ++c)
        abc[c - first] = ABC{0, UINT(sc.logX(f->advance(c))), 0};
    return TRUE;
}

int GetTextFaceW(HDC hdc, int count, LPWSTR face)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc)
        return 0;
    FontObj* f = fontOf(dc);
    int len = int(wcsnlen(f->lf.lfFaceName, LF_FACESIZE));
    if (!face)
        return len + 1;
    if (count <= 0)
        return 0;
    int n = std::min(len, count - 1);
    wmemcpy(face, f->lf.lfFaceName, size_t(n));
    face[n] = 0;
    return n + 1;
}

DWORD GetFontLanguageInfo(HDC)
{
    return 0;
}

BOOL GrayStringW(HDC hdc, HBRUSH, void* proc, LPARAM data, int count, int x, int y, int, int)
{
    if (proc || !data)
        return FALSE;
    COLORREF old = SetTextColor(hdc, GetSysColor(17 /* COLOR_GRAYTEXT */));
    const wchar_t* s = reinterpret_cast<const wchar_t*>(data);
    BOOL ok = TextOutW(hdc, x, y, s, count > 0 ? count : int(wcslen(s)));
    SetTextColor(hdc, old);
    return ok;
}

// ---- DrawText ------------------------------------------------------------------------------------------------------
namespace {

struct DtLine {
    std::wstring text;
    int underline = -1; // index of the prefixed character in `text`
    int width = 0;
};

bool isBreakSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == 0x3000;
}

class DrawTextLayout {
public:
    DrawTextLayout(FontObj* f, UINT fmt, int tabWidth) : f_(f), fmt_(fmt), tab_(tabWidth) {}

    int width(const std::wstring& s) const
    {
        if ((fmt_ & DT_EXPANDTABS) && tab_ > 0)
            return tabbedWidth(f_, s.data(), int(s.size()), tab_, 0, 0);
        return runWidth(f_, s.data(), int(s.size()), 0);
    }

    // Break a paragraph into lines no wider than `avail` (Latin at spaces, CJK anywhere).
    void wrap(const std::wstring& para, int underline, int avail, std::vector<DtLine>& out) const
    {
        size_t n = para.size();
        size_t start = 0;
        if (n == 0) {
            out.push_back(DtLine{std::wstring(), -1, 0});
            return;
        }
        while (start < n) {
            int w = 0;
            size_t i = start, lastBreak = std::wstring::npos;
            for (; i < n; ++i) {
                wchar_t c = para[i];
                int cw = (c == L'\t' && (fmt_ & DT_EXPANDTABS) && tab_ > 0) ? (tab_ - (w % tab_))
                                                                             : f_->advance(uint32_t(c));
                // A break opportunity before i: after a space, or next to a CJK character.
                if (i > start && (isBreakSpace(para[i - 1]) || IsCjk(uint32_t(c)) || IsCjk(uint32_t(para[i - 1]))) &&
                    !isBreakSpace(c))
                    lastBreak = i;
                if (w + cw > avail && !isBreakSpace(c) && i > start)
                    break;
                w += cw;
            }
            size_t end;
            if (i >= n) {
                end = n;
            } else if (lastBreak != std::wstring::npos && lastBreak > start) {
                end = lastBreak;
            } else if (fmt_ & DT_EDITCONTROL) {
                end = i; // break inside the word
            } else {
                // One word wider than the line: keep it whole.
                end = i;
                while (end < n && !isBreakSpace(para[end]) && !IsCjk(uint32_t(para[end])))
                    ++end;
                if (end == i)
                    end = i;
            }
            size_t trimEnd = end;
            while (trimEnd > start && isBreakSpace(para[trimEnd - 1]))
                --trimEnd;
            DtLine line;
            line.text = para.substr(start, trimEnd - start);
            if (underline >= int(start) && underline < int(trimEnd))
                line.underline = underline - int(start);
            line.width = width(line.text);
            out.push_back(std::move(line));
            start = end;
            while (start < n && isBreakSpace(para[start]))
                ++start;
        }
    }

    // Shortens `line` with "..." to fit `avail`.
    bool ellipsize(DtLine& line, int avail) const
    {
        if (line.width <= avail)
            return false;
        const std::wstring dots = L"...";
        int dw = width(dots);
        std::wstring s = line.text;
        if (fmt_ & DT_PATH_ELLIPSIS) {
            size_t slash = s.find_last_of(L"\\/");
            if (slash != std::wstring::npos && slash > 0) {
                std::wstring tail = s.substr(slash);
                std::wstring head = s.substr(0, slash);
                int tw = width(tail);
                while (!head.empty() && width(head) + dw + tw > avail)
                    head.pop_back();
                if (width(head) + dw + tw <= avail) {
                    line.text = head + dots + tail;
                    line.width = width(line.text);
                    line.underline = -1;
                    return true;
                }
                s = dots + tail;
            }
        }
        if (fmt_ & DT_WORD_ELLIPSIS) {
            while (!s.empty() && width(s) + dw > avail) {
                size_t sp = s.find_last_of(L' ');
                if (sp == std::wstring::npos)
                    s.pop_back();
                else
                    s.erase(sp);
            }
        } else {
            while (!s.empty() && width(s) + dw > avail)
                s.pop_back();
        }
        if (line.underline >= int(s.size()))
            line.underline = -1;
        line.text = s + dots;
        // Even "..." may not fit; keep what fits of it.
        while (line.text.size() > 1 && width(line.text) > avail && s.empty())
            line.text.pop_back();
        line.width = width(line.text);
        return true;
    }

private:
    FontObj* f_;
    UINT fmt_;
    int tab_;
};

int drawTextImpl(HDC hdc, const wchar_t* text, int count, LPRECT rc, UINT fmt, LPDRAWTEXTPARAMS params,
                 wchar_t* writable)
{
    DCObj* dc = DCFrom(hdc);
    if (!dc || !rc)
        return 0;
    if (!text)
        count = 0;
    if (count < 0)
        count = int(wcslen(text));
    FontObj* f = fontOf(dc);
    // Lay out and draw on the device; the rectangle and the results are logical.
    Scale sc = scaleOf(dc);
    RECT* logicalRc = rc;
    QPoint devLT = dc->toDevice(rc->left, rc->top), devRB = dc->toDevice(rc->right, rc->bottom);
    RECT deviceRc{devLT.x(), devLT.y(), devRB.x(), devRB.y()};
    rc = &deviceRc;
    int tabChars = 8;
    if (fmt & DT_TABSTOP) {
        tabChars = int((fmt >> 8) & 0xFF);
        fmt &= ~0xFF00u; // the tab size shares bits with other flags
        if (tabChars <= 0)
            tabChars = 8;
    }
    if (params && params->iTabLength > 0)
        tabChars = params->iTabLength;
    int tabWidth = tabChars * f->aveCharWidth;
    int lineH = f->height + ((fmt & DT_EXTERNALLEADING) ? f->externalLeading : 0);
    int leftMargin = params ? sc.devX(params->iLeftMargin) : 0, rightMargin = params ? sc.devX(params->iRightMargin) : 0;
    int left = rc->left + leftMargin, right = rc->right - rightMargin;
    int avail = right - left;

    // Prefix processing: "&x" underlines x, "&&" is a literal '&'.
    std::wstring s;
    s.reserve(size_t(count));
    int underline = -1;
    bool prefix = !(fmt & DT_NOPREFIX);
    for (int i = 0; i < count; ++i) {
        wchar_t c = text[i];
        if (prefix && c == L'&') {
            if (i + 1 < count && text[i + 1] == L'&') {
                s.push_back(L'&');
                ++i;
                continue;
            }
            if (i + 1 < count)
                underline = int(s.size());
            continue;
        }
        s.push_back(c);
    }
    if (fmt & DT_HIDEPREFIX)
        underline = -1;

    DrawTextLayout layout(f, fmt, tabWidth);
    std::vector<DtLine> lines;
    bool single = fmt & DT_SINGLELINE;
    if (single) {
        std::wstring one;
        one.reserve(s.size());
        int ul = -1;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == L'\r' || s[i] == L'\n')
                continue;
            if (int(i) == underline)
                ul = int(one.size());
            one.push_back(s[i]);
        }
        DtLine line{std::move(one), ul, 0};
        line.width = layout.width(line.text);
        lines.push_back(std::move(line));
    } else {
        size_t start = 0;
        for (size_t i = 0; i <= s.size(); ++i) {
            if (i == s.size() || s[i] == L'\n' || s[i] == L'\r') {
                std::wstring para = s.substr(start, i - start);
                int ul = (underline >= int(start) && underline < int(i)) ? underline - int(start) : -1;
                if (fmt & DT_WORDBREAK) {
                    layout.wrap(para, ul, avail, lines);
                } else {
                    DtLine line{para, ul, 0};
                    line.width = layout.width(line.text);
                    lines.push_back(std::move(line));
                }
                if (i < s.size() && s[i] == L'\r' && i + 1 < s.size() && s[i + 1] == L'\n')
                    ++i;
                start = i + 1;
            }
        }
        // A trailing newline does not start another line.
        if (lines.size() > 1 && lines.back().text.empty() && count > 0 &&
            (text[count - 1] == L'\n' || text[count - 1] == L'\r'))
            lines.pop_back();
    }

    bool modified = false;
    if (fmt & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) {
        // With word wrapping only the last line gets the ellipsis (the ones before fit).
        for (DtLine& line : lines)
            modified |= layout.ellipsize(line, avail);
    }
    if (modified && (fmt & DT_MODIFYSTRING) && writable && lines.size() == 1) {
        // The caller's buffer has room for the string plus 4 characters.
        size_t n = std::min(lines[0].text.size(), size_t(count) + 4);
        wmemcpy(writable, lines[0].text.data(), n);
        if (n < size_t(count) + 4)
            writable[n] = 0;
    }

    int maxW = 0;
    for (const DtLine& l : lines)
        maxW = std::max(maxW, l.width);
    int totalH = lineH * int(lines.size());
    if (params)
        params->uiLengthDrawn = UINT(count);

    if (fmt & DT_CALCRECT) {
        rc->right = rc->left + leftMargin + maxW + rightMargin;
        rc->bottom = rc->top + totalH;
        logicalRc->right = dc->toLogical(rc->right, rc->top).x();
        logicalRc->bottom = dc->toLogical(rc->left, rc->bottom).y();
        return sc.logY(totalH);
    }

    int y = rc->top;
    if (single) {
        if (fmt & DT_VCENTER)
            y = rc->top + (rc->bottom - rc->top - totalH) / 2;
        else if (fmt & DT_BOTTOM)
            y = rc->bottom - totalH;
    }
    QPainter* p = dc->begin();
    if (p) {
        QRect clip(QPoint(rc->left, rc->top), QPoint(rc->right - 1, rc->bottom - 1));
        QRect block;
        struct Placed {
            int x, y;
        };
        std::vector<Placed> at;
        at.reserve(lines.size());
        int ly = y;
        for (const DtLine& l : lines) {
            int x = left;
            if (fmt & DT_CENTER)
                x = left + (avail - l.width) / 2;
            else if (fmt & DT_RIGHT)
                x = right - l.width;
            at.push_back(Placed{x, ly});
            block |= QRect(x, ly, std::max(1, l.width), lineH);
            ly += lineH;
        }
        setupText(dc, p, f);
        bool needClip = !(fmt & DT_NOCLIP) && !clip.contains(block);
        if (needClip) {
            p->save();
            p->setClipRect(clip, Qt::IntersectClip);
        }
        bool opaque = dc->st.bkMode == OPAQUE;
        int tab = (fmt & DT_EXPANDTABS) ? tabWidth : 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const DtLine& l = lines[i];
            if (opaque && l.width > 0)
                p->fillRect(QRect(at[i].x, at[i].y, l.width, f->height), dc->deviceColor(dc->st.bkColor));
            if (!(fmt & DT_PREFIXONLY))
                paintRun(dc, p, f, at[i].x, at[i].y, l.text.data(), int(l.text.size()), nullptr, 1, 0, tab, at[i].x,
                         needClip ? &clip : nullptr);
            if (l.underline >= 0 && l.underline < int(l.text.size())) {
                int ux = at[i].x + runWidth(f, l.text.data(), l.underline, 0);
                int uw = f->advance(uint32_t(l.text[size_t(l.underline)]));
                int uy = at[i].y + f->ascent + f->underlinePos;
                p->fillRect(QRect(ux, uy, uw, f->lineWidth), dc->deviceColor(dc->st.textColor));
            }
        }
        if (needClip)
            p->restore();
        dc->touch(needClip ? (block & clip) : block.adjusted(-2, 0, 2, 0));
    }
    if (single && (fmt & (DT_VCENTER | DT_BOTTOM)))
        return sc.logY(y - rc->top + totalH);
    return sc.logY(totalH);
}

} // namespace

int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format)
{
    // DT_MODIFYSTRING writes into the caller's buffer, as Windows does.
    return drawTextImpl(hdc, text, count, rect, format, nullptr,
                        (format & DT_MODIFYSTRING) ? const_cast<wchar_t*>(text) : nullptr);
}

int DrawTextExW(HDC hdc, LPWSTR text, int count, LPRECT rect, UINT format, LPDRAWTEXTPARAMS params)
{
    return drawTextImpl(hdc, text, count, rect, format, params, (format & DT_MODIFYSTRING) ? text : nullptr);
}
