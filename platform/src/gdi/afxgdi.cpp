// MFC GDI classes: handle maps (permanent and temporary) and the members that
// are not one-line forwards.
#include "afxgdi.h"
#include "gdi_internal.h"

#include <cstdlib>
#include <mutex>
#include <unordered_map>

// Ties raw GDI handles to C++ wrappers through two process-wide tables, one for GDI objects and
// one for device contexts. Attach records a wrapper as the permanent owner of its handle, and
// Detach removes that record; deletion goes through Detach first, so a table lets go of a handle
// before the system can reuse its value. FromHandle prefers the permanent wrapper, then a
// temporary one, and otherwise makes a temporary one. DeleteTempMap frees the temporary wrappers
// but leaves their handles alive, so a pointer from FromHandle must not be kept past it unless the
// wrapper is a permanent one.
IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNCREATE(CDC, CObject)

namespace {
// Handle -> C++ object. Permanent entries belong to objects that attached the
// handle; temporary ones are made by FromHandle and freed by DeleteTempMap.
struct HandleMap {
    // Guards both maps of its table. It is not recursive, so code that holds it must not reach
    // Attach, Detach or FromHandle for the same table.
    std::mutex mutex;
    std::unordered_map<void*, CObject*> permanent;
    std::unordered_map<void*, CObject*> temporary;
};

// The map is allocated once and not destroyed, so wrappers with static lifetime can still detach
// themselves while the process exits.
HandleMap& gdiMap()
{
    static HandleMap* m = new HandleMap;
    return *m;
}

HandleMap& dcMap()
{
    static HandleMap* m = new HandleMap;
    return *m;
}

// The wrapper's class follows the handle's kind, so a caller that casts the result of FromHandle
// to CPen or CBrush gets a real object of that class. Unknown kinds get a plain CGdiObject.
CGdiObject* newWrapper(HGDIOBJ h)
{
    switch (::GetObjectType(h)) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return new CPen;
    case OBJ_BRUSH: return new CBrush;
    case OBJ_FONT: return new CFont;
    case OBJ_BITMAP: return new CBitmap;
    case OBJ_PAL: return new CPalette;
    case OBJ_REGION: return new CRgn;
    default: return new CGdiObject;
    }
}
} // namespace

// ---- CGdiObject ------------------------------------------------------------------------------------
CGdiObject::~CGdiObject()
{
    DeleteObject();
}

CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ h)
{
    if (!h)
        return NULL;
    HandleMap& m = gdiMap();
    std::lock_guard<std::mutex> lock(m.mutex);
    auto it = m.permanent.find(h);
    if (it != m.permanent.end())
        return static_cast<CGdiObject*>(it->second);
    it = m.temporary.find(h);
    if (it != m.temporary.end()) {
        auto* o = static_cast<CGdiObject*>(it->second);
        // A recycled handle of another kind gets a fresh wrapper.
        if (::GetObjectType(h) == 0 || o->GetObjectType() == ::GetObjectType(h))
            return o;
        // Clearing the handle makes the destructor's DeleteObject return at once. Otherwise it
        // would destroy a handle the wrapper does not own, and would lock the mutex already held
        // here.
        o->m_hObject = NULL;
        delete o;
        m.temporary.erase(it);
    }
    CGdiObject* o = newWrapper(h);
    // The member is set directly: Attach would lock the same mutex again and would enter the
    // wrapper as a permanent owner.
    o->m_hObject = h;
    m.temporary[h] = o;
    return o;
}

void PASCAL CGdiObject::DeleteTempMap()
{
    std::unordered_map<void*, CObject*> temps;
    {
        HandleMap& m = gdiMap();
        std::lock_guard<std::mutex> lock(m.mutex);
        // The map is emptied under the lock and its objects are deleted after the lock is
        // released, so destructors do not run while the mutex is held.
        temps.swap(m.temporary);
    }
    for (auto& [h, o] : temps) {
        static_cast<CGdiObject*>(o)->m_hObject = NULL; // temporaries never own the handle
        delete o;
    }
}

// Takes ownership of the handle, which the destructor will then delete. A different handle held
// before is deleted first; attaching the handle already held just renews its entry. A null handle
// fails and leaves the wrapper as it was.
BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (!hObject)
        return FALSE;
    if (m_hObject && m_hObject != hObject)
        DeleteObject();
    m_hObject = hObject;
    HandleMap& m = gdiMap();
    std::lock_guard<std::mutex> lock(m.mutex);
    m.permanent[hObject] = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    if (h) {
        HandleMap& m = gdiMap();
        std::lock_guard<std::mutex> lock(m.mutex);
        // The entry is erased only when it names this object, since another wrapper may have
        // attached the same handle later and replaced it.
        auto it = m.permanent.find(h);
        if (it != m.permanent.end() && it->second == this)
            m.permanent.erase(it);
    }
    m_hObject = NULL;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // Detach runs first, as the argument, so the map entry is gone by the time the handle is
    // destroyed.
    return ::DeleteObject(Detach());
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    // A failed creation yields a null handle, which Attach turns into FALSE. The other Create
    // members here that end in Attach report failure the same way.
    return Attach(::CreatePatternBrush(pBitmap ? HBITMAP(*pBitmap) : NULL));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC)
{
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    // The height is in tenths of a point at this stage; CreatePointFontIndirect converts it.
    lf.lfHeight = nPointSize;
    // At most LF_FACESIZE - 1 characters are copied into a zeroed structure, so the name stays
    // terminated even when it is cut.
    if (lpszFaceName)
        wcsncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC)
{
    if (!lpLogFont)
        return FALSE;
    HDC hDC = pDC ? pDC->m_hAttribDC : NULL;
    // Without a DC to measure with, a temporary one supplies the resolution and mapping. It is
    // deleted below, whereas a caller's DC is left alone.
    HDC own = hDC ? NULL : ::CreateCompatibleDC(NULL);
    HDC dc = hDC ? hDC : own;
    LOGFONT lf = *lpLogFont;
    // Tenths of a point to device pixels, then to logical units (rounded as MulDiv).
    long long num = (long long)::GetDeviceCaps(dc, LOGPIXELSY) * lf.lfHeight;
    // 720 is 72 points per inch times 10, and adding 360 rounds to nearest. For 100 tenths at 96
    // dpi: 96 * 100 = 9600, plus 360 is 9960, and 9960 / 720 gives 13 pixels.
    POINT pt{0, LONG((num >= 0 ? num + 360 : num - 360) / 720)};
    POINT org{0, 0};
    ::DPtoLP(dc, &pt, 1);
    ::DPtoLP(dc, &org, 1);
    // Subtracting the converted origin cancels window and viewport offsets and leaves a pure
    // length. The negative sign asks GDI for character height instead of cell height.
    lf.lfHeight = -std::abs(pt.y - org.y);
    if (own)
        ::DeleteDC(own);
    return CreateFontIndirect(&lf);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateCompatibleBitmap(pDC ? pDC->m_hDC : NULL, nWidth, nHeight));
}

BOOL CBitmap::CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return Attach(::CreateDiscardableBitmap(pDC ? pDC->m_hDC : NULL, nWidth, nHeight));
}

BOOL CPalette::CreateHalftonePalette(CDC* pDC)
{
    return Attach(::CreateHalftonePalette(pDC ? pDC->m_hDC : NULL));
}

BOOL CRgn::CreateFromPath(CDC* pDC)
{
    return pDC && Attach(::PathToRegion(pDC->m_hDC));
}

// ---- CDC ----------------------------------------------------------------------------------------------
CDC::CDC() : m_hDC(NULL), m_hAttribDC(NULL), m_bPrinting(FALSE) {}

// Deletes the DC still held. A wrapper around a borrowed DC must therefore be detached before it
// is destroyed.
CDC::~CDC()
{
    if (m_hDC)
        ::DeleteDC(Detach());
}

CDC* PASCAL CDC::FromHandle(HDC hDC)
{
    if (!hDC)
        return NULL;
    HandleMap& m = dcMap();
    std::lock_guard<std::mutex> lock(m.mutex);
    auto it = m.permanent.find(hDC);
    if (it != m.permanent.end())
        return static_cast<CDC*>(it->second);
    it = m.temporary.find(hDC);
    if (it != m.temporary.end())
        return static_cast<CDC*>(it->second);
    CDC* dc = new CDC;
    // Set directly for the same reason as in CGdiObject::FromHandle: Attach would lock the mutex
    // again and claim ownership.
    dc->m_hDC = dc->m_hAttribDC = hDC;
    m.temporary[hDC] = dc;
    return dc;
}

void PASCAL CDC::DeleteTempMap()
{
    std::unordered_map<void*, CObject*> temps;
    {
        HandleMap& m = dcMap();
        std::lock_guard<std::mutex> lock(m.mutex);
        temps.swap(m.temporary);
    }
    for (auto& [h, o] : temps) {
        auto* dc = static_cast<CDC*>(o);
        // With m_hDC null the destructor skips DeleteDC, so the DC outlives its temporary wrapper.
        dc->m_hDC = dc->m_hAttribDC = NULL;
        delete dc;
    }
}

// Expects a wrapper that holds no DC: unlike CGdiObject::Attach, it does not delete an earlier
// handle. Both the output and the attribute DC are set to hDC.
BOOL CDC::Attach(HDC hDC)
{
    if (!hDC)
        return FALSE;
    m_hDC = m_hAttribDC = hDC;
    m_bPrinting = platform::gdi::IsPrinterDC(hDC);
    HandleMap& m = dcMap();
    std::lock_guard<std::mutex> lock(m.mutex);
    m.permanent[hDC] = this;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC h = m_hDC;
    if (h) {
        HandleMap& m = dcMap();
        std::lock_guard<std::mutex> lock(m.mutex);
        auto it = m.permanent.find(h);
        if (it != m.permanent.end() && it->second == this)
            m.permanent.erase(it);
    }
    m_hDC = m_hAttribDC = NULL;
    return h;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    return ::DeleteDC(Detach());
}

CPoint CDC::GetViewportOrg() const
{
    // Starts at zero so that a call that writes nothing yields (0, 0). The origin, extent and
    // position members below use the same pattern, and those that change a value return the
    // previous one.
    POINT p{0, 0};
    ::GetViewportOrgEx(m_hDC, &p);
    return CPoint(p);
}
CPoint CDC::SetViewportOrg(int x, int y)
{
    POINT p{0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &p);
    return CPoint(p);
}
CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    POINT p{0, 0};
    ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &p);
    return CPoint(p);
}
CSize CDC::GetViewportExt() const
{
    SIZE s{0, 0};
    ::GetViewportExtEx(m_hDC, &s);
    return CSize(s);
}
CSize CDC::SetViewportExt(int cx, int cy)
{
    SIZE s{0, 0};
    ::SetViewportExtEx(m_hDC, cx, cy, &s);
    return CSize(s);
}
CSize CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    SIZE s{0, 0};
    ::ScaleViewportExtEx(m_hDC, xNum, xDenom, yNum, yDenom, &s);
    return CSize(s);
}
CPoint CDC::GetWindowOrg() const
{
    POINT p{0, 0};
    ::GetWindowOrgEx(m_hDC, &p);
    return CPoint(p);
}
CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT p{0, 0};
    ::SetWindowOrgEx(m_hDC, x, y, &p);
    return CPoint(p);
}
CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight)
{
    POINT p{0, 0};
    ::OffsetWindowOrgEx(m_hDC, nWidth, nHeight, &p);
    return CPoint(p);
}
CSize CDC::GetWindowExt() const
{
    SIZE s{0, 0};
    ::GetWindowExtEx(m_hDC, &s);
    return CSize(s);
}
CSize CDC::SetWindowExt(int cx, int cy)
{
    SIZE s{0, 0};
    ::SetWindowExtEx(m_hDC, cx, cy, &s);
    return CSize(s);
}
CSize CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    SIZE s{0, 0};
    ::ScaleWindowExtEx(m_hDC, xNum, xDenom, yNum, yDenom, &s);
    return CSize(s);
}
// Sizes have no origin: only the ratio of the extents applies, and their signs do not.
void CDC::DPtoLP(LPSIZE lpSize) const
{
    CSize win = GetWindowExt(), vp = GetViewportExt();
    // A zero viewport extent would be a zero divisor, so the size is then left unchanged.
    if (!lpSize || !vp.cx || !vp.cy)
        return;
    // With a window extent of 200 and a viewport extent of -100, a device width of 50 becomes 50 *
    // 200 / 100 = 100 logical units.
    lpSize->cx = ::MulDiv(lpSize->cx, std::abs(win.cx), std::abs(vp.cx));
    lpSize->cy = ::MulDiv(lpSize->cy, std::abs(win.cy), std::abs(vp.cy));
}
// The inverse of the size overload of DPtoLP, so the window extents are the divisors and must not
// be zero.
void CDC::LPtoDP(LPSIZE lpSize) const
{
    CSize win = GetWindowExt(), vp = GetViewportExt();
    if (!lpSize || !win.cx || !win.cy)
        return;
    lpSize->cx = ::MulDiv(lpSize->cx, std::abs(vp.cx), std::abs(win.cx));
    lpSize->cy = ::MulDiv(lpSize->cy, std::abs(vp.cy), std::abs(win.cy));
}

CPoint CDC::GetBrushOrg() const
{
    POINT p{0, 0};
    ::GetBrushOrgEx(m_hDC, &p);
    return CPoint(p);
}
CPoint CDC::SetBrushOrg(int x, int y)
{
    POINT p{0, 0};
    ::SetBrushOrgEx(m_hDC, x, y, &p);
    return CPoint(p);
}
CPoint CDC::GetCurrentPosition() const
{
    POINT p{0, 0};
    ::GetCurrentPositionEx(m_hDC, &p);
    return CPoint(p);
}
CPoint CDC::MoveTo(int x, int y)
{
    POINT p{0, 0};
    ::MoveToEx(m_hDC, x, y, &p);
    return CPoint(p);
}

int CDC::GetTextFace(CString& rString) const
{
    wchar_t face[LF_FACESIZE] = {0};
    int n = ::GetTextFace(m_hDC, LF_FACESIZE, face);
    rString = face;
    return n;
}

// Builds the brush on first use and shares it from then on; callers must not delete it.
CBrush* PASCAL CDC::GetHalftoneBrush()
{
    static CBrush* brush = [] {
        WORD pattern[8];
        // Rows alternate between 0x5555 and 0xAAAA, which shifts every other row by one pixel and
        // gives a checkerboard.
        for (int i = 0; i < 8; ++i)
            pattern[i] = WORD(0x5555 << (i & 1));
        HBITMAP bmp = ::CreateBitmap(8, 8, 1, 1, pattern);
        auto* b = new CBrush;
        b->Attach(::CreatePatternBrush(bmp));
        ::DeleteObject(bmp);
        return b;
    }();
    return brush;
}

void CDC::DrawDragRect(LPCRECT lpRect, SIZE size, LPCRECT lpRectLast, SIZE sizeLast, CBrush* pBrush,
                       CBrush* pBrushLast)
{
    // XOR frames: drawing the last one again erases it.
    auto frame = [this](LPCRECT r, SIZE s, CBrush* b) {
        if (!r)
            return;
        CBrush* br = b ? b : GetHalftoneBrush();
        HGDIOBJ old = ::SelectObject(m_hDC, HBRUSH(*br));
        // The side strips leave out the top and bottom strips, because a corner inverted twice
        // would vanish. A 100 by 50 frame with 2-pixel edges gets side strips 50 - 4 = 46 high.
        int w = r->right - r->left, h = r->bottom - r->top;
        ::PatBlt(m_hDC, r->left, r->top, w, s.cy, PATINVERT);
        ::PatBlt(m_hDC, r->left, r->bottom - s.cy, w, s.cy, PATINVERT);
        ::PatBlt(m_hDC, r->left, r->top + s.cy, s.cx, h - 2 * s.cy, PATINVERT);
        ::PatBlt(m_hDC, r->right - s.cx, r->top + s.cy, s.cx, h - 2 * s.cy, PATINVERT);
        ::SelectObject(m_hDC, old);
    };
    // The old frame disappears only if it is drawn with the rectangle, thickness and brush it was
    // first drawn with. A null rectangle skips its frame, as on the first or last step of a drag.
    frame(lpRectLast, sizeLast, pBrushLast ? pBrushLast : pBrush);
    frame(lpRect, size, pBrush);
}

// ---- printing ---------------------------------------------------------------------------------------------------
// The print functions belong to the print part of the UI library, which links
// after this module; without it there is no printer and they fail.
__attribute__((weak)) int StartDocW(HDC hdc, const DOCINFOW* lpdi);
__attribute__((weak)) int EndDoc(HDC hdc);
__attribute__((weak)) int AbortDoc(HDC hdc);
__attribute__((weak)) int StartPage(HDC hdc);
__attribute__((weak)) int EndPage(HDC hdc);
__attribute__((weak)) int SetAbortProc(HDC hdc, ABORTPROC proc);

int CDC::StartDoc(LPDOCINFO lpDocInfo)
{
    // A weak function that was not linked has a null address, so the address is tested before the
    // call. The other print members do the same.
    return &::StartDocW ? ::StartDocW(m_hDC, lpDocInfo) : SP_ERROR;
}

int CDC::StartDoc(LPCTSTR lpszDocName)
{
    // The fields not set here stay zero, so no output file or data type is named.
    DOCINFOW di{};
    di.cbSize = sizeof di;
    di.lpszDocName = lpszDocName;
    return StartDoc(&di);
}

int CDC::StartPage()
{
    return &::StartPage ? ::StartPage(m_hDC) : SP_ERROR;
}

int CDC::EndPage()
{
    return &::EndPage ? ::EndPage(m_hDC) : SP_ERROR;
}

int CDC::EndDoc()
{
    return &::EndDoc ? ::EndDoc(m_hDC) : SP_ERROR;
}

int CDC::AbortDoc()
{
    return &::AbortDoc ? ::AbortDoc(m_hDC) : SP_ERROR;
}

int CDC::SetAbortProc(ABORTPROC lpfn)
{
    return &::SetAbortProc ? ::SetAbortProc(m_hDC, lpfn) : SP_ERROR;
}
