// MFC's GDI classes (CGdiObject, CPen, CBrush, CFont, CBitmap, CPalette, CRgn,
// CDC) over the C API in wingdi.h. CPaintDC/CClientDC/CWindowDC live in afxwin.h.
#pragma once

#include "wintypes.h"
#include "wingdi.h"
#include "afxobject.h"
#include "afxstr.h"
#include "atltypes.h"

// Both are only named here because CBrush, CFont, CBitmap, CPalette and CRgn take pointers to them
// before either class is complete. Methods that must look inside a CDC or CBitmap argument are
// therefore only declared in those classes and cannot be given inline bodies there.
class CDC;
class CBitmap;

// Member functions tolerate being called on a null object pointer as MFC's do
// (GetSafeHandle, GetSafeHdc); hide `this` from the optimiser for that check.
template <class T>
inline T* _AfxGdiOpaque(T* p) noexcept
{
    // The empty assembler statement names p as both input and output, so the compiler must assume
    // its value may have changed. Without it, the compiler may take `this` as never null and drop
    // the test that follows in GetSafeHandle or GetSafeHdc.
    __asm__("" : "+r"(p));
    return p;
}

// ---- CGdiObject -------------------------------------------------------------------------------
class CGdiObject : public CObject {
    // The dynamic-create form lets the runtime class build an instance by itself, which needs the
    // default constructor below. The derived GDI classes use the plain dynamic form, which gives
    // type information only.
    DECLARE_DYNCREATE(CGdiObject)
public:
    // NULL means that no GDI object is attached. The field is public and untyped, so the derived
    // classes cast it back to their own handle type when they call GDI.
    HGDIOBJ m_hObject;

    CGdiObject() : m_hObject(NULL) {}
    ~CGdiObject() override;

    // Goes through GetSafeHandle, so converting an empty wrapper gives NULL instead of failing.
    // The typed operators in the derived classes do the same and add a cast.
    operator HGDIOBJ() const { return GetSafeHandle(); }
    HGDIOBJ GetSafeHandle() const
    {
        // The null test must use the laundered copy p and not `this`, or it could be optimised
        // away.
        const CGdiObject* p = _AfxGdiOpaque(this);
        return p ? p->m_hObject : NULL;
    }

    // The permanent object attached to `h`, or a temporary wrapper of the right
    // class (CPen, CBrush, ...) that lives until DeleteTempMap.
    static CGdiObject* PASCAL FromHandle(HGDIOBJ hObject);
    // Ends the life of the temporary wrappers that FromHandle hands out, so a pointer from
    // FromHandle, GetCurrentPen or SelectObject must not be kept across this call. Keep the raw
    // handle if it is needed for longer.
    static void PASCAL DeleteTempMap();

    // The inline Create functions of the derived classes pass their new handle straight here
    // without testing it, so the value returned here is also their success result. As in MFC, the
    // wrapper should be empty first: delete or detach an earlier object before creating another.
    BOOL Attach(HGDIOBJ hObject);
    // As in MFC, gives up the handle without deleting it, so the caller becomes responsible for it
    // and the wrapper can be reused.
    HGDIOBJ Detach();
    BOOL DeleteObject();
    // The leading :: is required here and in the other forwarding methods: inside the class the
    // bare name finds the member, which hides the global function. The result is the number of
    // bytes written, or 0 on failure.
    int GetObject(int nCount, LPVOID lpObject) const { return ::GetObject(m_hObject, nCount, lpObject); }
    UINT GetObjectType() const { return UINT(::GetObjectType(m_hObject)); }
    BOOL CreateStockObject(int nIndex) { return (m_hObject = ::GetStockObject(nIndex)) != NULL; }
    BOOL UnrealizeObject() { return ::UnrealizeObject(m_hObject); }
    // Compares handles, not contents: two pens created with the same style, width and colour are
    // unequal, while two empty wrappers are equal.
    BOOL operator==(const CGdiObject& obj) const { return obj.m_hObject == m_hObject; }
    BOOL operator!=(const CGdiObject& obj) const { return obj.m_hObject != m_hObject; }

private:
    // Copying is forbidden because two wrappers would then hold one handle, with nothing to say
    // which of them should release it. Pass these objects by pointer or reference, or move a
    // handle with Detach and Attach.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
};

// ---- CPen ---------------------------------------------------------------------------------------
class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen() = default;
    // A constructor cannot return the BOOL from CreatePen, so a failure here goes unreported. Code
    // that must know should check GetSafeHandle afterwards, or default-construct and call
    // CreatePen itself.
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
    CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0, const DWORD* lpStyle = NULL)
    {
        CreatePen(nPenStyle, nWidth, pLogBrush, nStyleCount, lpStyle);
    }
    // The cast is not checked at run time. It is valid only when the handle really is a pen, since
    // the base function picks the wrapper class from the kind of object.
    static CPen* PASCAL FromHandle(HPEN hPen) { return static_cast<CPen*>(CGdiObject::FromHandle(hPen)); }
    operator HPEN() const { return static_cast<HPEN>(GetSafeHandle()); }

    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
    {
        return Attach(::CreatePen(nPenStyle, nWidth, crColor));
    }
    // Builds an extended pen, whose colour and fill come from the LOGBRUSH. The style array and
    // its count matter only with PS_USERSTYLE; for other styles leave the defaults of 0 and NULL.
    // A cosmetic pen must have width 1.
    BOOL CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0,
                   const DWORD* lpStyle = NULL)
    {
        return Attach(::ExtCreatePen(DWORD(nPenStyle), DWORD(nWidth), pLogBrush, DWORD(nStyleCount), lpStyle));
    }
    BOOL CreatePenIndirect(LPLOGPEN lpLogPen) { return Attach(::CreatePenIndirect(lpLogPen)); }
    int GetLogPen(LOGPEN* pLogPen) { return ::GetObject(m_hObject, sizeof(LOGPEN), pLogPen); }
    // EXTLOGPEN has room for a single style entry. For a user-style pen with a longer dash array,
    // call GetObject with a buffer large enough for all its entries.
    int GetExtLogPen(EXTLOGPEN* pLogPen) { return ::GetObject(m_hObject, sizeof(EXTLOGPEN), pLogPen); }
};

// ---- CBrush -------------------------------------------------------------------------------------
class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    // The two-argument form makes a hatch brush, with the hatch index first and the colour second.
    // Both are integers, so swapping them still compiles.
    CBrush(int nIndex, COLORREF crColor) { CreateHatchBrush(nIndex, crColor); }
    explicit CBrush(CBitmap* pBitmap) { CreatePatternBrush(pBitmap); }
    static CBrush* PASCAL FromHandle(HBRUSH hBrush) { return static_cast<CBrush*>(CGdiObject::FromHandle(hBrush)); }
    operator HBRUSH() const { return static_cast<HBRUSH>(GetSafeHandle()); }

    BOOL CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor) { return Attach(::CreateHatchBrush(nIndex, crColor)); }
    BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush) { return Attach(::CreateBrushIndirect(lpLogBrush)); }
    // The body cannot be inline, since CBitmap is still an incomplete type at this point and its
    // handle cannot be read.
    BOOL CreatePatternBrush(CBitmap* pBitmap);
    // A packed DIB is one block of memory in which the header is followed directly by the colour
    // table and the pixels. nUsage says whether the colour table holds RGB values or palette
    // indexes.
    BOOL CreateDIBPatternBrush(const void* lpPackedDIB, UINT nUsage)
    {
        return Attach(::CreateDIBPatternBrushPt(lpPackedDIB, nUsage));
    }
    // GetSysColorBrush returns a brush that the system owns and shares, unlike the other functions
    // here, which create a new one for this object.
    BOOL CreateSysColorBrush(int nIndex) { return Attach(::GetSysColorBrush(nIndex)); }
    int GetLogBrush(LOGBRUSH* pLogBrush) { return ::GetObject(m_hObject, sizeof(LOGBRUSH), pLogBrush); }
};

// ---- CFont --------------------------------------------------------------------------------------
class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
public:
    CFont() = default;
    static CFont* PASCAL FromHandle(HFONT hFont) { return static_cast<CFont*>(CGdiObject::FromHandle(hFont)); }
    operator HFONT() const { return static_cast<HFONT>(GetSafeHandle()); }

    BOOL CreateFontIndirect(const LOGFONT* lpLogFont) { return Attach(::CreateFontIndirect(lpLogFont)); }
    // By GDI convention a positive nHeight is the cell height and a negative one the character
    // height without internal leading. A width of 0 lets the font mapper choose a width that suits
    // the height.
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename)
    {
        return Attach(::CreateFont(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline,
                                   cStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily,
                                   lpszFacename));
    }
    // Sizes in tenths of a point (at the DC's resolution, 96 dpi without one).
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = NULL);
    // As in MFC, lfHeight of the structure is read as tenths of a point and not as logical units.
    // With no DC, 120 means 12 points, which at 96 dpi is 12 * 96 / 72 = 16 pixels.
    BOOL CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC = NULL);
    int GetLogFont(LOGFONT* pLogFont) { return ::GetObject(m_hObject, sizeof(LOGFONT), pLogFont); }
};

// ---- CBitmap ------------------------------------------------------------------------------------
class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
public:
    CBitmap() = default;
    static CBitmap* PASCAL FromHandle(HBITMAP hBitmap)
    {
        return static_cast<CBitmap*>(CGdiObject::FromHandle(hBitmap));
    }
    operator HBITMAP() const { return static_cast<HBITMAP>(GetSafeHandle()); }

    // Resources come through platform::gdi::SetResourceImageLoader.
    BOOL LoadBitmap(LPCTSTR lpszResourceName) { return Attach(::LoadBitmap(NULL, lpszResourceName)); }
    // MAKEINTRESOURCE packs the number into a pointer value, so the name received by the global
    // function may be an integer and must not be read as a string before that is checked.
    BOOL LoadBitmap(UINT nIDResource) { return Attach(::LoadBitmap(NULL, MAKEINTRESOURCE(nIDResource))); }
    BOOL LoadOEMBitmap(UINT nIDBitmap) { return FALSE; }
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
    {
        return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
    }
    BOOL CreateBitmapIndirect(LPBITMAP lpBitmap) { return Attach(::CreateBitmapIndirect(lpBitmap)); }
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    BOOL CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight);
    int GetBitmap(BITMAP* pBitMap) { return ::GetObject(m_hObject, sizeof(BITMAP), pBitMap); }
    // dwCount is a number of bytes, not pixels, and the result is the number of bytes actually
    // copied.
    DWORD SetBitmapBits(DWORD dwCount, const void* lpBits) { return DWORD(::SetBitmapBits(*this, dwCount, lpBits)); }
    DWORD GetBitmapBits(DWORD dwCount, LPVOID lpBits) const
    {
        return DWORD(::GetBitmapBits(static_cast<HBITMAP>(m_hObject), LONG(dwCount), lpBits));
    }
    // Stores a size for the caller's own use, by convention in tenths of a millimetre. It does not
    // resize the bitmap or change its pixels; the pixel size comes from GetBitmap.
    CSize SetBitmapDimension(int nWidth, int nHeight)
    {
        // Starts at zero so that a failed call returns an empty size and not uninitialised memory.
        SIZE old{0, 0};
        ::SetBitmapDimensionEx(*this, nWidth, nHeight, &old);
        return CSize(old);
    }
    CSize GetBitmapDimension() const
    {
        SIZE s{0, 0};
        ::GetBitmapDimensionEx(static_cast<HBITMAP>(m_hObject), &s);
        return CSize(s);
    }
};

// ---- CPalette -----------------------------------------------------------------------------------
class CPalette : public CGdiObject {
    DECLARE_DYNAMIC(CPalette)
public:
    CPalette() = default;
    static CPalette* PASCAL FromHandle(HPALETTE hPalette)
    {
        return static_cast<CPalette*>(CGdiObject::FromHandle(hPalette));
    }
    operator HPALETTE() const { return static_cast<HPALETTE>(GetSafeHandle()); }
    BOOL CreatePalette(LPLOGPALETTE lpLogPalette) { return Attach(::CreatePalette(lpLogPalette)); }
    BOOL CreateHalftonePalette(CDC* pDC);
    int GetEntryCount()
    {
        // For a palette, GetObject writes just a WORD holding the number of entries. Because n
        // starts at 0, an empty wrapper or a failed call reports no entries.
        WORD n = 0;
        ::GetObject(m_hObject, sizeof(n), &n);
        return n;
    }
    // Passing NULL for the buffer asks GDI for the number of entries instead of copying them.
    UINT GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const
    {
        return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), nStartIndex, nNumEntries, lpPaletteColors);
    }
    UINT SetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors)
    {
        return ::SetPaletteEntries(*this, nStartIndex, nNumEntries, lpPaletteColors);
    }
    UINT GetNearestPaletteIndex(COLORREF crColor) const
    {
        return ::GetNearestPaletteIndex(static_cast<HPALETTE>(m_hObject), crColor);
    }
};

// ---- CRgn ---------------------------------------------------------------------------------------
class CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)
public:
    CRgn() = default;
    static CRgn* PASCAL FromHandle(HRGN hRgn) { return static_cast<CRgn*>(CGdiObject::FromHandle(hRgn)); }
    operator HRGN() const { return static_cast<HRGN>(GetSafeHandle()); }

    // The right and bottom edges are outside the region: (0, 0, 10, 10) contains the point (9, 9)
    // but not (10, 10).
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
    BOOL CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }
    BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateEllipticRgn(x1, y1, x2, y2)); }
    BOOL CreateEllipticRgnIndirect(LPCRECT lpRect) { return Attach(::CreateEllipticRgnIndirect(lpRect)); }
    // nMode is the fill mode, ALTERNATE or WINDING, and decides which parts of a self-crossing
    // outline count as inside.
    BOOL CreatePolygonRgn(const POINT* lpPoints, int nCount, int nMode)
    {
        return Attach(::CreatePolygonRgn(lpPoints, nCount, nMode));
    }
    // nCount is the number of polygons, not of points. With lpPolyCounts {3, 4} and nCount 2,
    // lpPoints must hold 7 points: the first three form one polygon and the next four the other.
    BOOL CreatePolyPolygonRgn(const POINT* lpPoints, const INT* lpPolyCounts, int nCount, int nPolyFillMode)
    {
        return Attach(::CreatePolyPolygonRgn(lpPoints, lpPolyCounts, nCount, nPolyFillMode));
    }
    // x3 and y3 are the width and height of the ellipse that rounds the corners, not a third
    // point.
    BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3)
    {
        return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
    }
    // Needs a DC whose path has been finished with CDC::EndPath. GDI discards the path from the DC
    // once it has become a region.
    BOOL CreateFromPath(CDC* pDC);
    // A NULL transform means identity. nCount is the size in bytes of the region data, as obtained
    // from GetRegionData, not a number of rectangles.
    BOOL CreateFromData(const XFORM* lpXForm, int nCount, const RGNDATA* pRgnData)
    {
        return Attach(::ExtCreateRegion(lpXForm, DWORD(nCount), pRgnData));
    }
    // Reshapes the region that this object already holds, so one of the Create functions must have
    // succeeded first.
    void SetRectRgn(int x1, int y1, int x2, int y2) { ::SetRectRgn(*this, x1, y1, x2, y2); }
    void SetRectRgn(LPCRECT lpRect) { ::SetRectRgn(*this, lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    // The result is written into this object's existing region, so it must hold one, even an empty
    // one such as CreateRectRgn(0, 0, 0, 0). This object may also be one of the sources. The
    // second source may be NULL only for RGN_COPY, which ignores it. The return value is the kind
    // of region produced, or ERROR.
    int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
    {
        return ::CombineRgn(*this, pRgn1 ? static_cast<HRGN>(pRgn1->m_hObject) : NULL,
                            pRgn2 ? static_cast<HRGN>(pRgn2->m_hObject) : NULL, nCombineMode);
    }
    // RGN_COPY reads only the first source, hence the NULL second one. pRgnSrc is dereferenced and
    // must not be null, and this object needs a region to receive the copy.
    int CopyRgn(const CRgn* pRgnSrc)
    {
        return ::CombineRgn(*this, static_cast<HRGN>(pRgnSrc->m_hObject), NULL, RGN_COPY);
    }
    BOOL EqualRgn(const CRgn* pRgn) const
    {
        return ::EqualRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(pRgn->m_hObject));
    }
    int OffsetRgn(int x, int y) { return ::OffsetRgn(*this, x, y); }
    int OffsetRgn(POINT point) { return ::OffsetRgn(*this, point.x, point.y); }
    int GetRgnBox(LPRECT lpRect) const { return ::GetRgnBox(static_cast<HRGN>(m_hObject), lpRect); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(static_cast<HRGN>(m_hObject), x, y); }
    BOOL PtInRegion(POINT point) const { return ::PtInRegion(static_cast<HRGN>(m_hObject), point.x, point.y); }
    // True when any part of the rectangle overlaps the region; the rectangle need not lie wholly
    // inside it.
    BOOL RectInRegion(LPCRECT lpRect) const { return ::RectInRegion(static_cast<HRGN>(m_hObject), lpRect); }
    // To learn how large the buffer must be, call with a NULL buffer and 0: the result is then the
    // size needed in bytes. Call again with a buffer of that size.
    int GetRegionData(LPRGNDATA lpRgnData, int nCount) const
    {
        return int(::GetRegionData(static_cast<HRGN>(m_hObject), DWORD(nCount), lpRgnData));
    }
};

// ---- CDC ----------------------------------------------------------------------------------------
class CDC : public CObject {
    DECLARE_DYNCREATE(CDC)
public:
    // The inline drawing and query methods of this class pass this handle to GDI, the getters
    // included. Setting only m_hAttribDC therefore does not change what GetTextColor or
    // GetTextExtent reports.
    HDC m_hDC;       // output DC
    HDC m_hAttribDC; // attribute DC (the same DC here)
    BOOL m_bPrinting;

    CDC();
    ~CDC() override; // deletes an attached DC, as MFC does

    operator HDC() const { return GetSafeHdc(); }
    // Works like CGdiObject::GetSafeHandle: a null CDC pointer or an unattached CDC gives NULL.
    HDC GetSafeHdc() const
    {
        const CDC* p = _AfxGdiOpaque(this);
        return p ? p->m_hDC : NULL;
    }
    // Returns a wrapper that must not be stored, since it may be a temporary one that
    // DeleteTempMap removes.
    static CDC* PASCAL FromHandle(HDC hDC);
    static void PASCAL DeleteTempMap();
    BOOL Attach(HDC hDC);
    HDC Detach();
    virtual void SetAttribDC(HDC hDC) { m_hAttribDC = hDC; }
    // Replaces the handle only: the previous DC is neither deleted nor returned, and the attribute
    // handle keeps its old value. Use Attach and Detach to take or give up a DC as a whole.
    virtual void SetOutputDC(HDC hDC) { m_hDC = hDC; }
    virtual void ReleaseAttribDC() { m_hAttribDC = NULL; }
    // Forgets the output handle without deleting the DC, so the caller must already hold it
    // elsewhere. GetSafeHdc returns NULL afterwards.
    virtual void ReleaseOutputDC() { m_hDC = NULL; }
    BOOL IsPrinting() const { return m_bPrinting; }
    // Printing (printer DCs come from CreateDC/CPrintDialog and print to PDF).
    int StartDoc(LPDOCINFO lpDocInfo);
    // A print job runs in a fixed order: StartDoc, then StartPage and EndPage around the drawing
    // of each page, then EndDoc. AbortDoc ends the job early in place of EndDoc.
    int StartDoc(LPCTSTR lpszDocName);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();
    int SetAbortProc(ABORTPROC lpfn);

    BOOL CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData)
    {
        return Attach(::CreateDC(lpszDriverName, lpszDeviceName, lpszOutput, lpInitData));
    }
    BOOL CreateIC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData)
    {
        return Attach(::CreateIC(lpszDriverName, lpszDeviceName, lpszOutput, lpInitData));
    }
    // A null pDC asks for a memory DC compatible with the screen. A new memory DC holds a 1 by 1
    // monochrome bitmap, so select a bitmap of the wanted size before drawing.
    BOOL CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : NULL)); }
    BOOL DeleteDC();

    virtual int SaveDC() { return ::SaveDC(m_hDC); }
    // Accepts the value returned by SaveDC, or a negative number counted back from the latest
    // save: -1 restores the most recent state. States saved after the restored one are discarded.
    virtual BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
    int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }

    // Objects.
    CPen* GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
    // Asks the DC for its current handle on each call and wraps it, so the result also reflects
    // objects selected through the raw HDC. The pointer has the lifetime of a FromHandle result.
    CBrush* GetCurrentBrush() const
    {
        return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
    }
    CFont* GetCurrentFont() const
    {
        return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
    }
    CBitmap* GetCurrentBitmap() const
    {
        return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
    }
    CPalette* GetCurrentPalette() const
    {
        return CPalette::FromHandle(static_cast<HPALETTE>(::GetCurrentObject(m_hDC, OBJ_PAL)));
    }
    // The selection happens first, and the handle it returns, which is the object that was
    // selected before, is what gets wrapped. Callers keep that pointer to put the old object back,
    // which must happen before the new object is deleted.
    static CGdiObject* PASCAL SelectGdiObject(HDC hDC, HGDIOBJ h) { return CGdiObject::FromHandle(::SelectObject(hDC, h)); }
    // GetSafeHandle lets a null pPen reach GDI as a NULL handle. The cast of the result holds
    // because selecting a pen returns the previous pen, never an object of another kind.
    CPen* SelectObject(CPen* pPen) { return static_cast<CPen*>(SelectGdiObject(m_hDC, pPen->GetSafeHandle())); }
    CBrush* SelectObject(CBrush* pBrush)
    {
        return static_cast<CBrush*>(SelectGdiObject(m_hDC, pBrush->GetSafeHandle()));
    }
    // Virtual, unlike the pen, brush and bitmap overloads. A derived class that overrides it hides
    // the other SelectObject overloads by name and needs a using declaration to keep them
    // callable.
    virtual CFont* SelectObject(CFont* pFont)
    {
        return static_cast<CFont*>(SelectGdiObject(m_hDC, pFont->GetSafeHandle()));
    }
    CBitmap* SelectObject(CBitmap* pBitmap)
    {
        return static_cast<CBitmap*>(SelectGdiObject(m_hDC, pBitmap->GetSafeHandle()));
    }
    // For a region, SelectObject returns not the old object but a code for the shape of the new
    // clip area, such as SIMPLEREGION. The cast through intptr_t turns that pointer-sized value
    // back into an int. GDI clips to a copy, so the region may be deleted afterwards.
    int SelectObject(CRgn* pRgn) { return int(intptr_t(::SelectObject(m_hDC, pRgn->GetSafeHandle()))); }
    CGdiObject* SelectObject(CGdiObject* pObject) { return SelectGdiObject(m_hDC, pObject->GetSafeHandle()); }
    // Returns the raw previous handle without making a wrapper, so the result stays usable after
    // DeleteTempMap.
    HGDIOBJ SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
    virtual CGdiObject* SelectStockObject(int nIndex) { return SelectGdiObject(m_hDC, ::GetStockObject(nIndex)); }
    // Palettes cannot be selected through SelectObject and need this call, followed by
    // RealizePalette to map the colours to the device.
    CPalette* SelectPalette(CPalette* pPalette, BOOL bForceBackground)
    {
        return CPalette::FromHandle(::SelectPalette(m_hDC, pPalette ? HPALETTE(*pPalette) : NULL, bForceBackground));
    }
    UINT RealizePalette() { return ::RealizePalette(m_hDC); }
    COLORREF GetNearestColor(COLORREF crColor) const { return ::GetNearestColor(m_hDC, crColor); }

    // Attributes.
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    virtual COLORREF SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    virtual COLORREF SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
    int GetROP2() const { return ::GetROP2(m_hDC); }
    int SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
    int GetPolyFillMode() const { return ::GetPolyFillMode(m_hDC); }
    int SetPolyFillMode(int nPolyFillMode) { return ::SetPolyFillMode(m_hDC, nPolyFillMode); }
    int GetStretchBltMode() const { return ::GetStretchBltMode(m_hDC); }
    // After choosing HALFTONE, GDI expects the brush origin to be set again with SetBrushOrg, or
    // brush patterns may be misaligned.
    int SetStretchBltMode(int nStretchMode) { return ::SetStretchBltMode(m_hDC, nStretchMode); }
    UINT GetTextAlign() const { return ::GetTextAlign(m_hDC); }
    UINT SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
    int GetTextCharacterExtra() const { return ::GetTextCharacterExtra(m_hDC); }
    int SetTextCharacterExtra(int nCharExtra) { return ::SetTextCharacterExtra(m_hDC, nCharExtra); }
    // nBreakExtra is the total extra space for the line, spread over nBreakCount break characters:
    // 12 units over 4 spaces widen each by 3. Reset it with (0, 0) before measuring or drawing
    // another line.
    BOOL SetTextJustification(int nBreakExtra, int nBreakCount)
    {
        return ::SetTextJustification(m_hDC, nBreakExtra, nBreakCount);
    }
    int GetArcDirection() const { return ::GetArcDirection(m_hDC); }
    int SetArcDirection(int nArcDirection) { return ::SetArcDirection(m_hDC, nArcDirection); }
    int GetGraphicsMode() const { return ::GetGraphicsMode(m_hDC); }
    int SetGraphicsMode(int iMode) { return ::SetGraphicsMode(m_hDC, iMode); }
    DWORD GetLayout() const { return ::GetLayout(m_hDC); }
    DWORD SetLayout(DWORD dwLayout) { return ::SetLayout(m_hDC, dwLayout); }
    COLORREF GetDCBrushColor() const { return ::GetDCBrushColor(m_hDC); }
    // The colour shows only while the stock DC_BRUSH is selected. SetDCPenColor depends on DC_PEN
    // in the same way.
    COLORREF SetDCBrushColor(COLORREF crColor) { return ::SetDCBrushColor(m_hDC, crColor); }
    COLORREF GetDCPenColor() const { return ::GetDCPenColor(m_hDC); }
    COLORREF SetDCPenColor(COLORREF crColor) { return ::SetDCPenColor(m_hDC, crColor); }

    // Coordinates.
    int GetMapMode() const { return ::GetMapMode(m_hDC); }
    virtual int SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }
    CPoint GetViewportOrg() const;
    virtual CPoint SetViewportOrg(int x, int y);
    // Forwards to the virtual two-integer version and not to GDI, so an override in a derived
    // class sees both forms of the call. The SIZE overload of SetViewportExt follows the same
    // pattern.
    CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
    virtual CPoint OffsetViewportOrg(int nWidth, int nHeight);
    CSize GetViewportExt() const;
    // Extents take effect only in MM_ISOTROPIC and MM_ANISOTROPIC; the other mapping modes fix
    // them. In MM_ISOTROPIC set the window extent first, because GDI adjusts the viewport to keep
    // both axes at one scale.
    virtual CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
    // Multiplies each extent by its numerator before dividing by its denominator: 200 with 3 and 2
    // becomes 600 / 2 = 300. Neither denominator may be 0.
    virtual CSize ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);
    CPoint GetWindowOrg() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
    CPoint OffsetWindowOrg(int nWidth, int nHeight);
    CSize GetWindowExt() const;
    virtual CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
    virtual CSize ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const { ::DPtoLP(m_hDC, lpPoints, nCount); }
    // A RECT has the layout of two consecutive POINTs, (left, top) and (right, bottom), hence the
    // cast and the count of 2. The corners are converted separately, so when an axis is flipped
    // top may end up greater than bottom.
    void DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
    void DPtoLP(LPSIZE lpSize) const; // sizes scale by the extents' ratio, whatever their signs
    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const { ::LPtoDP(m_hDC, lpPoints, nCount); }
    void LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
    void LPtoDP(LPSIZE lpSize) const;
    CPoint GetBrushOrg() const;
    CPoint SetBrushOrg(int x, int y);
    CPoint SetBrushOrg(POINT point) { return SetBrushOrg(point.x, point.y); }

    // Clipping.
    virtual int GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
    // A null pRgn removes the clip region, so the DC draws on its whole surface again. GDI copies
    // the region, which stays the caller's.
    int SelectClipRgn(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, pRgn ? HRGN(*pRgn) : NULL); }
    // A null pRgn is valid only with RGN_COPY, where it resets the clipping; the other modes need
    // a region to combine with.
    int SelectClipRgn(CRgn* pRgn, int nMode) { return ::ExtSelectClipRgn(m_hDC, pRgn ? HRGN(*pRgn) : NULL, nMode); }
    int ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
    // Unlike the region parameters above, the rectangle is dereferenced here and must not be null.
    int ExcludeClipRect(LPCRECT r) { return ::ExcludeClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
    int IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
    int IntersectClipRect(LPCRECT r) { return ::IntersectClipRect(m_hDC, r->left, r->top, r->right, r->bottom); }
    int OffsetClipRgn(int x, int y) { return ::OffsetClipRgn(m_hDC, x, y); }
    int OffsetClipRgn(SIZE size) { return ::OffsetClipRgn(m_hDC, size.cx, size.cy); }
    BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
    BOOL PtVisible(POINT point) const { return ::PtVisible(m_hDC, point.x, point.y); }
    BOOL RectVisible(LPCRECT lpRect) const { return ::RectVisible(m_hDC, lpRect); }

    // Lines and curves.
    CPoint GetCurrentPosition() const;
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT point) { return ::LineTo(m_hDC, point.x, point.y); }
    // The first four values bound the full ellipse. The last two points need not lie on it: only
    // the directions to them from the centre matter, and these fix where the arc starts and ends.
    BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
    {
        return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
    }
    BOOL Arc(LPCRECT r, POINT ptStart, POINT ptEnd)
    {
        return ::Arc(m_hDC, r->left, r->top, r->right, r->bottom, ptStart.x, ptStart.y, ptEnd.x, ptEnd.y);
    }
    // Unlike Arc, first draws a line from the current position to the start of the arc, and leaves
    // the current position at the arc's end.
    BOOL ArcTo(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
    {
        return ::ArcTo(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
    }
    BOOL ArcTo(LPCRECT r, POINT ptStart, POINT ptEnd)
    {
        return ::ArcTo(m_hDC, r->left, r->top, r->right, r->bottom, ptStart.x, ptStart.y, ptEnd.x, ptEnd.y);
    }
    // Angles are in degrees, counted counterclockwise from the x axis. nRadius is converted to an
    // unsigned type, so a negative radius would become a huge one.
    BOOL AngleArc(int x, int y, int nRadius, float fStartAngle, float fSweepAngle)
    {
        return ::AngleArc(m_hDC, x, y, DWORD(nRadius), fStartAngle, fSweepAngle);
    }
    BOOL Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
    BOOL PolylineTo(const POINT* lpPoints, int nCount) { return ::PolylineTo(m_hDC, lpPoints, DWORD(nCount)); }
    BOOL PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount)
    {
        return ::PolyPolyline(m_hDC, lpPoints, lpPolyPoints, DWORD(nCount));
    }
    // Needs one starting point plus three for each curve, so 4, 7 or 10 points. PolyBezierTo
    // starts at the current position and takes just the multiples of three.
    BOOL PolyBezier(const POINT* lpPoints, int nCount) { return ::PolyBezier(m_hDC, lpPoints, DWORD(nCount)); }
    BOOL PolyBezierTo(const POINT* lpPoints, int nCount) { return ::PolyBezierTo(m_hDC, lpPoints, DWORD(nCount)); }

    // Shapes.
    void FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, pBrush ? HBRUSH(*pBrush) : NULL); }
    void FrameRect(LPCRECT lpRect, CBrush* pBrush) { ::FrameRect(m_hDC, lpRect, pBrush ? HBRUSH(*pBrush) : NULL); }
    // Inverting is its own undo: a second call with the same rectangle restores the pixels.
    // DrawFocusRect also uses XOR and behaves the same way.
    void InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
    BOOL DrawIcon(POINT point, HICON hIcon) { return ::DrawIcon(m_hDC, point.x, point.y, hIcon); }
    void DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
    BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
    BOOL DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState)
    {
        return ::DrawFrameControl(m_hDC, lpRect, nType, nState);
    }
    BOOL Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
    {
        return ::Chord(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
    }
    BOOL Chord(LPCRECT r, POINT ptStart, POINT ptEnd)
    {
        return ::Chord(m_hDC, r->left, r->top, r->right, r->bottom, ptStart.x, ptStart.y, ptEnd.x, ptEnd.y);
    }
    BOOL Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
    {
        return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
    }
    BOOL Pie(LPCRECT r, POINT ptStart, POINT ptEnd)
    {
        return ::Pie(m_hDC, r->left, r->top, r->right, r->bottom, ptStart.x, ptStart.y, ptEnd.x, ptEnd.y);
    }
    BOOL Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
    BOOL Ellipse(LPCRECT r) { return ::Ellipse(m_hDC, r->left, r->top, r->right, r->bottom); }
    BOOL Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
    // Outlines are combined under the current polygon fill mode, so in ALTERNATE mode one polygon
    // inside another makes a hole.
    BOOL PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount)
    {
        return ::PolyPolygon(m_hDC, lpPoints, lpPolyCounts, nCount);
    }
    BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
    BOOL Rectangle(LPCRECT r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
    {
        return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
    }
    BOOL RoundRect(LPCRECT r, POINT point)
    {
        return ::RoundRect(m_hDC, r->left, r->top, r->right, r->bottom, point.x, point.y);
    }
    // As MFC: leaves the background colour set to clr.
    void FillSolidRect(LPCRECT lpRect, COLORREF clr)
    {
        ::SetBkColor(m_hDC, clr);
        ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, lpRect, NULL, 0, NULL);
    }
    // Takes a size and converts it to edges: x = 10 and cx = 5 give left 10 and right 15. The
    // colour comes from an opaque ExtTextOut without text, so the selected brush is not used or
    // changed.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
    {
        // Negative sizes are allowed through and give a reversed rectangle, which Draw3dRect
        // relies on: x = 110 with cx = -1 gives left 110 and right 109.
        RECT r{x, y, x + cx, y + cy};
        FillSolidRect(&r, clr);
    }
    // Turns edges into a position and size, which is the form the other overload works with.
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
    {
        Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
                   clrBottomRight);
    }
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
    {
        // For x = 10, y = 20, cx = 100, cy = 50 this covers columns 10 to 108 of row 20. It stops
        // one short, leaving the top right corner to the other colour.
        FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
        FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
        // The width of -1 reaches back from x + cx, so column 109 is filled and the border stays
        // inside the rectangle. The last call does the same for row 69, and both lower corners get
        // clrBottomRight.
        FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
        FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
    }
    // For feedback while dragging: in MFC the old and new frames are combined so that one call
    // erases the previous rectangle and draws the next. Pass NULL as lpRectLast the first time,
    // then the same rectangle and size that the previous call drew.
    void DrawDragRect(LPCRECT lpRect, SIZE size, LPCRECT lpRectLast, SIZE sizeLast, CBrush* pBrush = NULL,
                      CBrush* pBrushLast = NULL);
    static CBrush* PASCAL GetHalftoneBrush();

    // Regions.
    BOOL FillRgn(CRgn* pRgn, CBrush* pBrush) { return ::FillRgn(m_hDC, *pRgn, *pBrush); }
    // Both pointers are dereferenced before the call and must not be null. nWidth is the thickness
    // of vertical strokes and nHeight that of horizontal ones.
    BOOL FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight)
    {
        return ::FrameRgn(m_hDC, *pRgn, *pBrush, nWidth, nHeight);
    }
    BOOL InvertRgn(CRgn* pRgn) { return ::InvertRgn(m_hDC, *pRgn); }
    BOOL PaintRgn(CRgn* pRgn) { return ::PaintRgn(m_hDC, *pRgn); }

    // Bitmaps.
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
    {
        return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
    }
    // pSrcDC may be null for raster operations that read no source, such as BLACKNESS or PATCOPY.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
    {
        return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : NULL, xSrc, ySrc, dwRop);
    }
    // Opposite signs for the source and destination sizes mirror the image. To flip a picture 100
    // wide from left to right, use x + 99 as the destination x and -100 as nWidth.
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                    int nSrcHeight, DWORD dwRop)
    {
        return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : NULL, xSrc, ySrc, nSrcWidth,
                            nSrcHeight, dwRop);
    }
    BOOL MaskBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, CBitmap& maskBitmap,
                 int xMask, int yMask, DWORD dwRop)
    {
        return ::MaskBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : NULL, xSrc, ySrc, maskBitmap, xMask,
                         yMask, dwRop);
    }
    // With AC_SRC_ALPHA in the blend structure, the source needs 32 bits per pixel with colours
    // already multiplied by their alpha. Otherwise only the constant alpha applies, where 255 is
    // opaque.
    BOOL AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                    int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend)
    {
        return ::AlphaBlend(m_hDC, xDest, yDest, nDestWidth, nDestHeight, pSrcDC ? pSrcDC->m_hDC : NULL, xSrc, ySrc,
                            nSrcWidth, nSrcHeight, blend);
    }
    BOOL TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                        int nSrcWidth, int nSrcHeight, UINT clrTransparent)
    {
        return ::TransparentBlt(m_hDC, xDest, yDest, nDestWidth, nDestHeight, pSrcDC ? pSrcDC->m_hDC : NULL, xSrc,
                                ySrc, nSrcWidth, nSrcHeight, clrTransparent);
    }
    // dwMode decides how pMesh is read: as GRADIENT_RECT entries for the two rectangle modes and
    // GRADIENT_TRIANGLE entries for the triangle mode. The entries hold indexes into pVertices, so
    // each must be below nVertices.
    BOOL GradientFill(TRIVERTEX* pVertices, ULONG nVertices, void* pMesh, ULONG nMeshElements, DWORD dwMode)
    {
        return ::GradientFill(m_hDC, pVertices, nVertices, pMesh, nMeshElements, dwMode);
    }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF GetPixel(POINT point) const { return ::GetPixel(m_hDC, point.x, point.y); }
    COLORREF SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
    COLORREF SetPixel(POINT point, COLORREF crColor) { return ::SetPixel(m_hDC, point.x, point.y, crColor); }
    BOOL SetPixelV(int x, int y, COLORREF crColor) { return ::SetPixelV(m_hDC, x, y, crColor); }
    BOOL SetPixelV(POINT point, COLORREF crColor) { return ::SetPixelV(m_hDC, point.x, point.y, crColor); }
    // crColor is the boundary at which filling stops. With ExtFloodFill and FLOODFILLSURFACE it is
    // instead the colour that gets replaced.
    BOOL FloodFill(int x, int y, COLORREF crColor) { return ::FloodFill(m_hDC, x, y, crColor); }
    BOOL ExtFloodFill(int x, int y, COLORREF crColor, UINT nFillType)
    {
        return ::ExtFloodFill(m_hDC, x, y, crColor, nFillType);
    }

    // Text.
    virtual BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount)
    {
        return ::TextOut(m_hDC, x, y, lpszString, nCount);
    }
    // Calls the virtual overload, so a derived class that redirects text output needs to override
    // just the pointer version. Passing the length also spares a search for the terminator.
    BOOL TextOut(int x, int y, const CString& str) { return TextOut(x, y, str.GetString(), str.GetLength()); }
    virtual BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                            LPINT lpDxWidths)
    {
        return ::ExtTextOut(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
    }
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths)
    {
        return ExtTextOut(x, y, nOptions, lpRect, str.GetString(), UINT(str.GetLength()), lpDxWidths);
    }
    virtual CSize TabbedTextOut(int x, int y, LPCTSTR lpszString, int nCount, int nTabPositions,
                                LPINT lpnTabStopPositions, int nTabOrigin)
    {
        LONG r = ::TabbedTextOut(m_hDC, x, y, lpszString, nCount, nTabPositions, lpnTabStopPositions, nTabOrigin);
        // The packed result holds the width in the low word and the height in the high word:
        // 0x00100064 gives a width of 100 and a height of 16.
        return CSize(LOWORD(r), HIWORD(r));
    }
    CSize TabbedTextOut(int x, int y, const CString& str, int nTabPositions, LPINT lpnTabStopPositions,
                        int nTabOrigin)
    {
        return TabbedTextOut(x, y, str.GetString(), str.GetLength(), nTabPositions, lpnTabStopPositions, nTabOrigin);
    }
    // With DT_CALCRECT nothing is drawn and lpRect is changed to the size the text needs. A count
    // of -1 means the string ends at its terminator.
    virtual int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
    {
        return ::DrawText(m_hDC, lpszString, nCount, lpRect, nFormat);
    }
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
    {
        return DrawText(str.GetString(), str.GetLength(), lpRect, nFormat);
    }
    virtual int DrawTextEx(LPTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat,
                           LPDRAWTEXTPARAMS lpDTParams)
    {
        return ::DrawTextEx(m_hDC, lpszString, nCount, lpRect, nFormat, lpDTParams);
    }
    // With the flag cleared, DT_END_ELLIPSIS and similar options still shorten what is drawn, but
    // the CString keeps its full text. That is what makes the const_cast acceptable.
    int DrawTextEx(const CString& str, LPRECT lpRect, UINT nFormat, LPDRAWTEXTPARAMS lpDTParams)
    {
        // The string is not modified (DT_MODIFYSTRING needs the pointer overload).
        return DrawTextEx(const_cast<LPTSTR>(str.GetString()), str.GetLength(), lpRect, nFormat & ~DT_MODIFYSTRING,
                          lpDTParams);
    }
    CSize GetTextExtent(LPCTSTR lpszString, int nCount) const
    {
        // Zeroed first, so a failed measurement gives (0, 0).
        SIZE s{0, 0};
        ::GetTextExtentPoint32(m_hDC, lpszString, nCount, &s);
        return CSize(s);
    }
    CSize GetTextExtent(const CString& str) const { return GetTextExtent(str.GetString(), str.GetLength()); }
    // Measures exactly as GetTextExtent does, since output and attribute DC are the same here.
    CSize GetOutputTextExtent(LPCTSTR lpszString, int nCount) const { return GetTextExtent(lpszString, nCount); }
    CSize GetOutputTextExtent(const CString& str) const { return GetTextExtent(str); }
    CSize GetTabbedTextExtent(LPCTSTR lpszString, int nCount, int nTabPositions, LPINT lpnTabStopPositions) const
    {
        DWORD r = ::GetTabbedTextExtent(m_hDC, lpszString, nCount, nTabPositions, lpnTabStopPositions);
        return CSize(LOWORD(r), HIWORD(r));
    }
    CSize GetTabbedTextExtent(const CString& str, int nTabPositions, LPINT lpnTabStopPositions) const
    {
        return GetTabbedTextExtent(str.GetString(), str.GetLength(), nTabPositions, lpnTabStopPositions);
    }
    // Stores in lpnFit how many leading characters fit within nMaxExtent, and in alpDx the running
    // width up to each character. alpDx needs room for nCount values; lpSize describes the whole
    // string, not just the part that fits.
    BOOL GetTextExtentExPoint(LPCTSTR lpszString, int nCount, int nMaxExtent, LPINT lpnFit, LPINT alpDx,
                              LPSIZE lpSize) const
    {
        return ::GetTextExtentExPoint(m_hDC, lpszString, nCount, nMaxExtent, lpnFit, alpDx, lpSize);
    }
    int GetTextFace(int nCount, LPTSTR lpszFacename) const { return ::GetTextFace(m_hDC, nCount, lpszFacename); }
    int GetTextFace(CString& rString) const;
    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetrics(m_hDC, lpMetrics); }
    BOOL GetOutputTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetrics(m_hDC, lpMetrics); }
    BOOL GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const
    {
        return ::GetCharWidth32(m_hDC, nFirstChar, nLastChar, lpBuffer);
    }
    BOOL GetOutputCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const
    {
        return ::GetCharWidth32(m_hDC, nFirstChar, nLastChar, lpBuffer);
    }
    BOOL GetCharABCWidths(UINT nFirstChar, UINT nLastChar, LPABC lpabc) const
    {
        return ::GetCharABCWidths(m_hDC, nFirstChar, nLastChar, lpabc);
    }

    // Paths.
    BOOL BeginPath() { return ::BeginPath(m_hDC); }
    // Drawing between BeginPath and EndPath is recorded and not painted. The path must be closed
    // here before FillPath, StrokePath, SelectClipPath or WidenPath can use it.
    BOOL EndPath() { return ::EndPath(m_hDC); }
    BOOL AbortPath() { return ::AbortPath(m_hDC); }
    BOOL CloseFigure() { return ::CloseFigure(m_hDC); }
    BOOL FillPath() { return ::FillPath(m_hDC); }
    BOOL StrokePath() { return ::StrokePath(m_hDC); }
    // Fills and outlines in one step. Calling FillPath and then StrokePath would not do the same,
    // because the first call uses up the path.
    BOOL StrokeAndFillPath() { return ::StrokeAndFillPath(m_hDC); }
    BOOL SelectClipPath(int nMode) { return ::SelectClipPath(m_hDC, nMode); }
    BOOL WidenPath() { return ::WidenPath(m_hDC); }

    // Scrolling the pixels of the DC.
    BOOL ScrollDC(int dx, int dy, LPCRECT lpRectScroll, LPCRECT lpRectClip, CRgn* pRgnUpdate, LPRECT lpRectUpdate)
    {
        return ::ScrollDC(m_hDC, dx, dy, lpRectScroll, lpRectClip, pRgnUpdate ? HRGN(*pRgnUpdate) : NULL,
                          lpRectUpdate);
    }

    // Images in a visual state (normal, disabled, mono, dithered).
    BOOL DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH hBrush = NULL)
    {
        return ::DrawState(m_hDC, hBrush, NULL, LPARAM(hBitmap), 0, pt.x, pt.y, size.cx, size.cy, nFlags | DST_BITMAP);
    }
    // Unwraps both pointers and forwards to the HBITMAP overload. The casts of NULL keep the
    // arguments typed as handles, so the call cannot resolve to a pointer overload such as this
    // one.
    BOOL DrawState(CPoint pt, CSize size, CBitmap* pBitmap, UINT nFlags, CBrush* pBrush = NULL)
    {
        return DrawState(pt, size, pBitmap ? HBITMAP(*pBitmap) : HBITMAP(NULL), nFlags,
                         pBrush ? HBRUSH(*pBrush) : HBRUSH(NULL));
    }
    // The image type is added here, so callers pass just the state flags, such as DSS_DISABLED.
    // The brush is used only with DSS_MONO.
    BOOL DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH hBrush = NULL)
    {
        return ::DrawState(m_hDC, hBrush, NULL, LPARAM(hIcon), 0, pt.x, pt.y, size.cx, size.cy, nFlags | DST_ICON);
    }
    BOOL DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, CBrush* pBrush)
    {
        return DrawState(pt, size, hIcon, nFlags, pBrush ? HBRUSH(*pBrush) : HBRUSH(NULL));
    }
    // A nTextLen of 0 makes the text count as null-terminated. With bPrefixText, an ampersand
    // underlines the next character and is not drawn itself; pass FALSE for text that may contain
    // a literal one.
    BOOL DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText = TRUE, int nTextLen = 0,
                   HBRUSH hBrush = NULL)
    {
        return ::DrawState(m_hDC, hBrush, NULL, LPARAM(lpszText), WPARAM(nTextLen), pt.x, pt.y, size.cx, size.cy,
                           nFlags | (bPrefixText ? DST_PREFIXTEXT : DST_TEXT));
    }
    BOOL DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen,
                   CBrush* pBrush)
    {
        return DrawState(pt, size, lpszText, nFlags, bPrefixText, nTextLen, pBrush ? HBRUSH(*pBrush) : HBRUSH(NULL));
    }
    // lData is handed unchanged to the callback, which draws the image itself. The size must be
    // given, because GDI cannot measure what a callback will draw.
    BOOL DrawState(CPoint pt, CSize size, DRAWSTATEPROC lpDrawProc, LPARAM lData, UINT nFlags, HBRUSH hBrush = NULL)
    {
        return ::DrawState(m_hDC, hBrush, lpDrawProc, lData, 0, pt.x, pt.y, size.cx, size.cy, nFlags | DST_COMPLEX);
    }
    BOOL DrawState(CPoint pt, CSize size, DRAWSTATEPROC lpDrawProc, LPARAM lData, UINT nFlags, CBrush* pBrush)
    {
        return DrawState(pt, size, lpDrawProc, lData, nFlags, pBrush ? HBRUSH(*pBrush) : HBRUSH(NULL));
    }

private:
    // The destructor deletes the attached DC, so a copy would lead to the same DC being deleted
    // twice.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
};
