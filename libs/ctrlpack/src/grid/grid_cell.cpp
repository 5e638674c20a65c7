// The cell classes: CGridCellBase (drawing steps, the kit's extras), CGridCell
// (stored attributes) and the skinned cells.
#include "grid/grid_internal.h"

#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/IoViewBase.h"

#include <cwchar>

using namespace ctrlpack::grid;

namespace {

// A DC for measuring text outside painting (UI thread only; made once).
CDC* MeasureDC()
{
    static CDC* s_pDC = nullptr;
    if (!s_pDC) {
        s_pDC = new CDC;
        s_pDC->CreateCompatibleDC(nullptr);
    }
    return s_pDC;
}

// x of a text of width w laid into rc by the format's horizontal alignment.
int AlignedLeft(const CRect& rc, int w, DWORD fmt)
{
    // With rc from 10 to 110 and a text 40 wide, centring gives 40 and right alignment gives 70.
    // DT_CENTER wins if both bits are set. A text wider than rc yields an x left of rc.left when
    // centred or right-aligned, so a caller that needs the start visible has to clamp it.
    if (fmt & DT_CENTER)
        return rc.left + (rc.Width() - w) / 2;
    if (fmt & DT_RIGHT)
        return rc.right - w;
    return rc.left;
}

// A filled triangle pointing up (bUp) or down, base `size` wide, centred on (cx, cy).
void FillTriangle(CDC* pDC, int cx, int cy, int size, BOOL bUp, COLORREF clr)
{
    // Size 7 gives four rows, 1, 3, 5 and 7 pixels wide. Row widths are always odd, so an even
    // size draws a base one pixel wider than asked; callers should pass an odd size.
    int half = size / 2;
    int rows = half + 1;
    int top = cy - rows / 2;
    for (int i = 0; i < rows; ++i) {
        int w = bUp ? 1 + 2 * i : 1 + 2 * (rows - 1 - i);
        pDC->FillSolidRect(cx - w / 2, top + i, w, 1, clr);
    }
}

// The leading characters that carry a direction rather than belong to the shown text: the symbol
// cells read them as rise, fall and unchanged, and the blink comparison skips them.
bool IsMarkChar(TCHAR c) { return c == _T('+') || c == _T('-') || c == _T(' '); }

} // namespace

// ---- CGridCellBase ------------------------------------------------------------------------------

struct CGridCellBase::Extra {
    // Allocated through EnsureExtra only when a cell first needs one of these values, so a plain
    // cell pays for one pointer. Readers have to cope with m_pExtra being null.
    HCURSOR hCursor = nullptr;
    CString strMark;
    CString strTip;
    GV_DRAWMARK_ITEM drawMark;
    bool bHasDrawMark = false;
    CRect rcInset{0, 0, 0, 0};
    // The content's width as last measured for the inset, with the text and font it was for.
    int iMeasuredWidth = -1;
    CString strMeasured;
    // Compared by address only, to notice a change of font; it is not owned here and never
    // dereferenced.
    const CFont* pMeasuredFont = nullptr;
};

IMPLEMENT_DYNAMIC(CGridCellBase, CObject)

CGridCellBase::CGridCellBase()
    : m_nState(0), m_fCompare(FLT_MAX), m_dwBlinkStart(0), m_nBlinkDir(0), m_pExtra(nullptr)
{
}

CGridCellBase::~CGridCellBase()
{
    delete m_pExtra;
}

CGridCellBase::Extra* CGridCellBase::EnsureExtra()
{
    if (!m_pExtra)
        m_pExtra = new Extra;
    return m_pExtra;
}

LPCTSTR CGridCellBase::GetTipText() const
{
    // An empty own tip counts as none, and the cell's text serves instead.
    if (m_pExtra && !m_pExtra->strTip.IsEmpty())
        return m_pExtra->strTip.GetString();
    return GetText();
}

DWORD CGridCellBase::GetFormat() const
{
    CGridCellBase* pDef = GetDefaultCell();
    // An attribute the cell does not set itself comes from the grid's default cell for its kind.
    // The default cell finds itself here, and the test against this stops it from calling itself
    // without end. GetFont, GetMargin and the effective colours follow the same pattern.
    if (pDef && pDef != this)
        return pDef->GetFormat();
    return IsFixed() ? kFixedFormat : kNormalFormat;
}

const LOGFONT* CGridCellBase::GetFont() const
{
    CGridCellBase* pDef = GetDefaultCell();
    if (pDef && pDef != this)
        return pDef->GetFont();
    CGridCtrl* pGrid = GetGrid();
    return pGrid ? pGrid->GetGridLogFont() : nullptr;
}

UINT CGridCellBase::GetMargin() const
{
    CGridCellBase* pDef = GetDefaultCell();
    if (pDef && pDef != this)
        return pDef->GetMargin();
    CGridCtrl* pGrid = GetGrid();
    return pGrid ? static_cast<UINT>(pGrid->GetDefCellMargin()) : 2;
}

CGridCellBase* CGridCellBase::GetDefaultCell() const
{
    CGridCtrl* pGrid = GetGrid();
    return pGrid ? pGrid->GetDefaultCell(IsFixedRow(), IsFixedCol()) : nullptr;
}

// Copies through the virtual setters, so a derived cell stores the values in its own way. Format,
// margin and font are passed on only if the source has its own; otherwise an inherited value would
// become fixed in the copy and stop following the default cell. Derived operators clear or add
// their own fields around this call.
void CGridCellBase::operator=(const CGridCellBase& cell)
{
    if (this == &cell)
        return;
    SetGrid(cell.GetGrid());
    SetText(cell.GetText());
    SetImage(cell.GetImage());
    SetData(cell.GetData());
    SetState(cell.GetState());
    if (const CGridCell* p = dynamic_cast<const CGridCell*>(&cell)) {
        if (p->HasOwnFormat())
            SetFormat(cell.GetFormat());
        if (p->HasOwnMargin())
            SetMargin(cell.GetMargin());
        // The qualified calls bypass the GetFont override in CGridCellSys, which may return a font
        // resolved from a system font index. Copying that one would turn the index into a fixed
        // font.
        if (!p->CGridCell::IsDefaultFont())
            SetFont(p->CGridCell::GetFont());
    }
    SetTextClr(cell.GetTextClr());
    SetBackClr(cell.GetBackClr());
    m_fCompare = cell.m_fCompare;
    m_dwBlinkStart = cell.m_dwBlinkStart;
    m_nBlinkDir = cell.m_nBlinkDir;
    // Each cell owns its Extra, so the contents are copied and not the pointer. A source without
    // extras removes those of the target.
    if (cell.m_pExtra)
        *EnsureExtra() = *cell.m_pExtra;
    else if (m_pExtra) {
        delete m_pExtra;
        m_pExtra = nullptr;
    }
}

void CGridCellBase::Reset()
{
    // The fixed flags survive, so a fixed cell remains one after its content and other state are
    // cleared.
    m_nState &= (GVIS_FIXED | GVIS_FIXEDROW | GVIS_FIXEDCOL);
    m_fCompare = FLT_MAX;
    m_dwBlinkStart = 0;
    m_nBlinkDir = 0;
    delete m_pExtra;
    m_pExtra = nullptr;
}

void CGridCellBase::SetOwnCursor(HCURSOR hCursor)
{
    // Clearing a value that was never set must not allocate an Extra. Once one exists, the empty
    // value is stored in it. The other setters of extras use the same test.
    if (!hCursor && !m_pExtra)
        return;
    EnsureExtra()->hCursor = hCursor;
}

HCURSOR CGridCellBase::GetOwnCursor() const
{
    return m_pExtra ? m_pExtra->hCursor : nullptr;
}

void CGridCellBase::SetMarkText(LPCTSTR szText)
{
    if ((!szText || !*szText) && !m_pExtra)
        return;
    EnsureExtra()->strMark = szText ? szText : _T("");
}

CString CGridCellBase::GetMarkText() const
{
    return m_pExtra ? m_pExtra->strMark : CString();
}

void CGridCellBase::SetTipText(LPCTSTR szText)
{
    if ((!szText || !*szText) && !m_pExtra)
        return;
    EnsureExtra()->strTip = szText ? szText : _T("");
}

void CGridCellBase::SetDrawMarkItem(const GV_DRAWMARK_ITEM& item)
{
    Extra* p = EnsureExtra();
    p->drawMark = item;
    p->bHasDrawMark = true;
}

const GV_DRAWMARK_ITEM* CGridCellBase::GetDrawMarkItem() const
{
    return m_pExtra && m_pExtra->bHasDrawMark ? &m_pExtra->drawMark : nullptr;
}

void CGridCellBase::SetTextInset(const CRect& rcInset)
{
    if (rcInset.IsRectNull() && !m_pExtra)
        return;
    EnsureExtra()->rcInset = rcInset;
}

CRect CGridCellBase::GetTextInset() const
{
    return m_pExtra ? m_pExtra->rcInset : CRect(0, 0, 0, 0);
}

// Sets the text and, when it differs and the grid allows blinking, starts a flash: 1 for a higher
// number, -1 for a lower one, 2 for any other change. The comparison has to come before the final
// SetText, because szOld points at the cell's present text, which that call replaces.
void CGridCellBase::SetText(LPCTSTR szText, BOOL bBlink)
{
    if (!szText)
        szText = _T("");
    if (bBlink) {
        LPCTSTR szOld = GetText();
        if (_tcscmp(szOld, szText) != 0) {
            CGridCtrl* pGrid = GetGrid();
            if (pGrid && pGrid->IsBlinkEnabled()) {
                // Compare as numbers when both read as numbers (marks skipped).
                auto num = [](LPCTSTR s, double& v) {
                    // One leading mark is skipped if something follows it, so "+10.5" changing to
                    // "-10.2" compares 10.5 with 10.2 and flashes as a fall. "+5" changing to "-5"
                    // reads as equal numbers and gets direction 2.
                    if (IsMarkChar(*s) && s[1])
                        ++s;
                    while (*s == _T(' '))
                        ++s;
                    if (!*s)
                        return false;
                    TCHAR* end = nullptr;
                    v = wcstod(s, &end);
                    // No conversion at all counts as not a number; digits followed by other
                    // characters still do, since wcstod stops at the first character it cannot
                    // use.
                    return end != s;
                };
                double a = 0, b = 0;
                if (num(szOld, a) && num(szText, b) && a != b)
                    m_nBlinkDir = b > a ? 1 : -1;
                else
                    m_nBlinkDir = 2;
                m_dwBlinkStart = ::GetTickCount();
                // Zero is the value the constructor and Reset store for a cell that is not
                // blinking, so a tick count of exactly 0 is moved to 1.
                if (!m_dwBlinkStart)
                    m_dwBlinkStart = 1;
                pGrid->StartBlinkTimer();
            }
        }
    }
    SetText(szText);
}

// Shrinks the caller's rectangle in place: pass in the cell's rectangle and get back the text
// area. The margin applies to left and right only, the inset to all four sides. The full inset is
// taken here, without the reduction that Draw makes in narrow cells.
BOOL CGridCellBase::GetTextRect(LPRECT pRect)
{
    if (!pRect)
        return FALSE;
    int m = static_cast<int>(GetMargin());
    ::InflateRect(pRect, -m, 0);
    if (m_pExtra) {
        const CRect& in = m_pExtra->rcInset;
        pRect->left += in.left, pRect->top += in.top, pRect->right -= in.right, pRect->bottom -= in.bottom;
    }
    return TRUE;
}

// Measures in the cell's effective font and puts the DC's previous font back, so it can be called
// in the middle of painting. Without a DC it uses the shared measuring DC. Empty text has no width
// but still the height of the font, so empty rows keep a sensible height.
CSize CGridCellBase::GetTextExtent(LPCTSTR szText, CDC* pDC)
{
    CDC* pUse = pDC ? pDC : MeasureDC();
    CFont* pFont = GetEffectiveFontObject();
    CFont* pOld = pFont ? pUse->SelectObject(pFont) : nullptr;
    CSize size(0, 0);
    if (szText && *szText) {
        size = pUse->GetTextExtent(szText, static_cast<int>(_tcslen(szText)));
    } else {
        TEXTMETRIC tm;
        pUse->GetTextMetrics(&tm);
        size.cy = tm.tmHeight;
    }
    if (pOld)
        pUse->SelectObject(pOld);
    return size;
}

// The size the content needs, margins included. With a text of 40 by 16 and a margin of 3 the
// result is 46 by 22; an icon 16 wide adds 16 + 3, giving 65. The text inset is left out on
// purpose of the sum: Draw compares this width with the cell to see how much inset it can afford.
CSize CGridCellBase::GetCellExtent(CDC* pDC)
{
    CSize size = GetTextExtent(GetText(), pDC);
    if (size.cy == 0)
        size = GetTextExtent(_T("国"), pDC);
    int m = static_cast<int>(GetMargin());
    size.cx += 2 * m;
    size.cy += 2 * max(m, 2);
    const CGridCtrl* pGrid = GetGrid();
    if (pGrid && GetImage() >= 0 && pGrid->GetImageList()) {
        int cx = 0, cy = 0;
        ::ImageList_GetIconSize(pGrid->GetImageList()->GetSafeHandle(), &cx, &cy);
        size.cx += cx + m;
        size.cy = max(size.cy, cy + 2);
    }
    // The mark after the text, measured in the font it is drawn in: a column sized to the
    // extent shows the whole mark.
    size.cx += MarkWidth(pDC);
    return size;
}

BOOL CGridCellBase::OnSetCursor()
{
    HCURSOR h = GetOwnCursor();
    // FALSE tells the caller that the cell has no cursor of its own and that nothing was set.
    if (!h)
        return FALSE;
    ::SetCursor(h);
    return TRUE;
}

// Resolves the colour in steps: the cell's own, then the default cell's, then the grid's. Without
// a grid it is black. The default cell stands for no particular position, so it is asked with row
// and column -1.
COLORREF CGridCellBase::GetEffectiveTextClr(int, int) const
{
    COLORREF clr = GetTextClr();
    if (clr != CLR_DEFAULT)
        return clr;
    const CGridCellBase* pDef = GetDefaultCell();
    if (pDef && pDef != this)
        return pDef->GetEffectiveTextClr(-1, -1);
    CGridCtrl* pGrid = GetGrid();
    return pGrid ? pGrid->GetDefaultTextColor(IsFixed()) : RGB(0, 0, 0);
}

COLORREF CGridCellBase::GetEffectiveBackClr(int, int) const
{
    COLORREF clr = GetBackClr();
    if (clr != CLR_DEFAULT)
        return clr;
    const CGridCellBase* pDef = GetDefaultCell();
    if (pDef && pDef != this)
        return pDef->GetEffectiveBackClr(-1, -1);
    CGridCtrl* pGrid = GetGrid();
    return pGrid ? pGrid->GetDefaultBkColor(IsFixedRow(), IsFixedCol()) : RGB(255, 255, 255);
}

// Turns the resolved LOGFONT into a font object from the grid. The callers here select it and
// never delete it. Null means there is no grid, and they then leave the DC's font alone.
CFont* CGridCellBase::GetEffectiveFontObject() const
{
    CGridCtrl* pGrid = GetGrid();
    if (!pGrid)
        return nullptr;
    const LOGFONT* plf = GetFont();
    return plf ? pGrid->GetCachedFont(*plf) : pGrid->GetGridFontObject();
}

// Paints in a fixed order: background, content through the virtual DrawContent, then the focus or
// selection frame on top. Colours are settled first, with selection replacing the cell's own and a
// blink mixed in last, so a selected cell flashes too. Fixed cells never show the selection.
BOOL CGridCellBase::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd)
{
    CGridCtrl* pGrid = GetGrid();
    if (!pGrid || !pDC)
        return FALSE;
    COLORREF clrBk = GetEffectiveBackClr(nRow, nCol);
    COLORREF clrText = GetEffectiveTextClr(nRow, nCol);
    const BOOL bSelected = IsSelected() && !IsFixed() && pGrid->m_bPaintShowSel;
    if (bSelected) {
        clrBk = pGrid->GetEffectiveSelectedBkColor();
        COLORREF clrSel = pGrid->GetEffectiveSelectedTextColor();
        // CLR_DEFAULT here means that the selection brings no text colour, and the cell keeps its
        // own.
        if (clrSel != CLR_DEFAULT)
            clrText = clrSel;
    }
    if (m_nBlinkDir) {
        // Unsigned subtraction stays right when the tick counter wraps: a start of 0xFFFFFFF0 and
        // a paint tick of 0x10 give 32 milliseconds.
        DWORD elapsed = pGrid->m_dwPaintTick - m_dwBlinkStart;
        if (pGrid->IsBlinkEnabled() && elapsed < static_cast<DWORD>(pGrid->GetBlinkDuration())) {
            COLORREF clrFlash = m_nBlinkDir == 2 ? pGrid->GetDefaultTextColor(FALSE) : pGrid->GetTrendColor(m_nBlinkDir);
            clrBk = Blend(clrBk, clrFlash, 96);
            pGrid->StartBlinkTimer();  // a flash drawn must also end
        } else {
            StopBlink();
        }
    }
    if (bEraseBkgnd)
        pDC->FillSolidRect(&rect, clrBk);
    if (m_pExtra && !m_pExtra->rcInset.IsRectNull()) {
        // The room is given up, in proportion, where the content needs it: a number is never
        // cut for the sake of its inset.
        CRect in = m_pExtra->rcInset;
        const int iSide = in.left + in.right;
        // A left and right sum of zero has nothing to give up, and would be the divisor below. Top
        // and bottom insets are never reduced.
        if (iSide > 0) {
            // Measured again only when the text or the font changed (a repaint measures nothing).
            Extra& x = *m_pExtra;
            const CFont* pFont = GetEffectiveFontObject();
            LPCTSTR szText = GetText();
            if (x.iMeasuredWidth < 0 || x.pMeasuredFont != pFont || x.strMeasured.Compare(szText) != 0) {
                x.iMeasuredWidth = GetCellExtent(pDC).cx;
                x.strMeasured = szText;
                x.pMeasuredFont = pFont;
            }
            const int iSlack = rect.Width() - x.iMeasuredWidth;
            if (iSlack < iSide) {
                // With insets of 15 and 5, a cell of 100 and content of 92, the slack is 8, so
                // left becomes 15 * 8 / 20 = 6 and right 2. Content wider than the cell makes the
                // slack negative; it is held at 0 and both insets vanish.
                const int iKeep = max(iSlack, 0);
                in.left = in.left * iKeep / iSide;
                in.right = in.right * iKeep / iSide;
            }
        }
        DrawContent(pDC, nRow, nCol, CRect(rect.left + in.left, rect.top + in.top, rect.right - in.right, rect.bottom - in.bottom),
                    clrText);
    } else {
        DrawContent(pDC, nRow, nCol, rect, clrText);
    }

    // The focus cell's frame (cell selection) or the selected row's rules (list mode).
    if (pGrid->m_bDrawSelectedCellStyle && pGrid->m_bPaintShowSel && !IsFixed()) {
        COLORREF clrFrame = Blend(pGrid->GetEffectiveSelectedBkColor(), pGrid->GetDefaultTextColor(FALSE), 110);
        // List mode marks the whole row, so each selected cell draws only a top and a bottom line
        // and neighbours join up. Otherwise the focused cell alone gets a closed frame.
        if (pGrid->GetListMode()) {
            if (bSelected) {
                pDC->FillSolidRect(rect.left, rect.top, rect.Width(), 1, clrFrame);
                pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, clrFrame);
            }
        } else if (IsFocused()) {
            pDC->Draw3dRect(&rect, clrFrame, clrFrame);
        }
    }
    return TRUE;
}

// Draws the image at the left, the text in what remains and the mark behind the text. It uses the
// grid without a test, so it relies on Draw having checked it.
void CGridCellBase::DrawContent(CDC* pDC, int /*nRow*/, int /*nCol*/, CRect rect, COLORREF clrText)
{
    CGridCtrl* pGrid = GetGrid();
    CRect rc = rect;
    int m = static_cast<int>(GetMargin());
    rc.DeflateRect(m, 0);

    if (GetImage() >= 0 && pGrid->GetImageList()) {
        CImageList* pList = pGrid->GetImageList();
        int cx = 0, cy = 0;
        ::ImageList_GetIconSize(pList->GetSafeHandle(), &cx, &cy);
        pList->Draw(pDC, GetImage(), CPoint(rc.left, rc.top + (rc.Height() - cy) / 2), ILD_TRANSPARENT);
        rc.left += cx + m;
    }

    LPCTSTR szText = GetText();
    if (!szText || !*szText) {
        // Without text the mark starts where the text would; the zero-width rectangle carries just
        // that position.
        DrawMarks(pDC, CRect(rc.left, rc.top, rc.left, rc.bottom), clrText);
        return;
    }
    CFont* pFont = GetEffectiveFontObject();
    if (pFont)
        pDC->SelectObject(pFont);
    DWORD fmt = GetFormat();
    // Text that does not fit is left out entirely, together with its mark, rather than shown cut
    // off, since part of a number can pass for a different number.
    if (pGrid->m_bHideText && !pGrid->m_bIgnoreHideText) {
        CSize ext = pDC->GetTextExtent(szText, static_cast<int>(_tcslen(szText)));
        if (ext.cx > rc.Width())
            return;
    }
    if (pGrid->m_bFullShowCell)
        fmt = (fmt | DT_NOCLIP) & ~DT_END_ELLIPSIS;
    pDC->SetTextColor(clrText);
    pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(szText, -1, &rc, fmt);
    // Has to follow while the text font is still selected, because the position of the mark comes
    // from measuring the text again in the DC.
    DrawMarksAfterText(pDC, rc, szText, fmt, clrText);
}

void CGridCellBase::DrawMarksAfterText(CDC* pDC, const CRect& rc, LPCTSTR szText, DWORD fmt, COLORREF clrText)
{
    const CGridCtrl* pGrid = GetGrid();
    if (!m_pExtra || !pGrid || !pGrid->GetTitleMark() ||
        !((GetState() & GVIS_MARKTEXT) || (m_pExtra->bHasDrawMark && m_pExtra->drawMark.eDrawMarkFlag == 1)))
        return;
    const int len = szText ? static_cast<int>(_tcslen(szText)) : 0;
    const int cx = len ? static_cast<int>(pDC->GetTextExtent(szText, len).cx) : 0;
    // The right end of the drawn text: its aligned left edge plus its width. In rc from 10 to 110
    // a right-aligned text 40 wide starts at 70, so the mark is placed from 110.
    const int x = AlignedLeft(rc, cx, fmt) + cx;
    DrawMarks(pDC, CRect(x, rc.top, x, rc.bottom), clrText);
}

// Decides which mark is shown, for drawing and for measuring alike, so a column's width agrees
// with what is painted. The cell's mark text replaces the string of the draw mark item but keeps
// that item's colour. An empty result means no mark; CLR_DEFAULT leaves the colour to DrawMarks.
CString CGridCellBase::MarkToDraw(COLORREF* pClr) const
{
    CString strMark;
    COLORREF clr = CLR_DEFAULT;
    const CGridCtrl* pGrid = GetGrid();
    if (m_pExtra && pGrid && pGrid->GetTitleMark()) {
        if (m_pExtra->bHasDrawMark && m_pExtra->drawMark.eDrawMarkFlag == 1) {
            strMark = m_pExtra->drawMark.strDrawMark;
            clr = m_pExtra->drawMark.clrDrawMark;
        }
        if ((GetState() & GVIS_MARKTEXT) && !m_pExtra->strMark.IsEmpty())
            strMark = m_pExtra->strMark;
    }
    if (pClr)
        *pClr = clr;
    return strMark;
}

CFont* CGridCellBase::MarkFont() const
{
    CGridCtrl* pGrid = GetGrid();
    if (!pGrid)
        return nullptr;
    const LOGFONT* plf = GetFont();
    LOGFONT lf = plf ? *plf : *pGrid->GetGridLogFont();
    // Two thirds of the text height, but not below 12, with the sign of the height kept: -24
    // becomes -16, while -15 would become -10 and is held at -12.
    lf.lfHeight = lf.lfHeight < 0 ? min(-12L, lf.lfHeight * 2 / 3) : max(12L, lf.lfHeight * 2 / 3);
    lf.lfWeight = FW_NORMAL;
    return pGrid->GetCachedFont(lf);
}

// Called while a cell is being measured, so the font selected before is restored. The mark's width
// is taken in MarkFont, not in the text font, to match DrawMarks.
int CGridCellBase::MarkWidth(CDC* pDC) const
{
    const CString strMark = MarkToDraw();
    if (strMark.IsEmpty())
        return 0;
    CDC* pUse = pDC ? pDC : MeasureDC();
    CFont* pSmall = MarkFont();
    CFont* pOld = pSmall ? pUse->SelectObject(pSmall) : nullptr;
    const int cx = int(pUse->GetTextExtent(strMark, strMark.GetLength()).cx);
    if (pOld)
        pUse->SelectObject(pOld);
    return 1 + cx;  // drawn a pixel after the text
}

void CGridCellBase::DrawMarks(CDC* pDC, CRect rcText, COLORREF clrText)
{
    CGridCtrl* pGrid = GetGrid();
    COLORREF clr = CLR_DEFAULT;
    const CString strMark = MarkToDraw(&clr);
    if (!pGrid || strMark.IsEmpty())
        return;
    if (clr == CLR_DEFAULT)
        clr = pGrid->GetFaceColor(ESCAmount);
    // A mark in the colour of the text would not stand out from it, so it changes to the rise
    // colour.
    if (clr == clrText)
        clr = pGrid->GetTrendColor(1);
    if (CFont* pSmall = MarkFont())
        pDC->SelectObject(pSmall);
    pDC->SetTextColor(clr);
    pDC->SetBkMode(TRANSPARENT);
    // Only the left and top edges matter here: DT_NOCLIP lets the mark run past the rectangle, and
    // the width of 400 is just ample room. The mark font and colour stay selected in the DC
    // afterwards.
    CRect rc(rcText.right + 1, rcText.top + 1, rcText.right + 400, rcText.bottom);
    pDC->DrawText(strMark, &rc, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
}

// ---- CGridCell -----------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CGridCell, CGridCellBase)

CGridCell::CGridCell()
    : m_lParam(0), m_nImage(-1), m_nFormat(0), m_crFgClr(CLR_DEFAULT), m_crBkClr(CLR_DEFAULT), m_plfFont(nullptr),
      m_nMargin(0), m_bFormatSet(FALSE), m_bMarginSet(FALSE), m_pGrid(nullptr)
{
}

CGridCell::~CGridCell()
{
    delete m_plfFont;
}

void CGridCell::SetText(LPCTSTR szText)
{
    // Assigning an equal text keeps the buffer (no allocation on repeated fills).
    if (szText && m_strText.GetLength() > 0 && _tcscmp(m_strText.GetString(), szText) == 0)
        return;
    m_strText = szText ? szText : _T("");
}

// Keeps a private copy of the LOGFONT, so the caller's structure may go away after the call. Null
// drops the copy, and the cell inherits its font again.
void CGridCell::SetFont(const LOGFONT* plf)
{
    if (!plf) {
        delete m_plfFont;
        m_plfFont = nullptr;
        return;
    }
    if (!m_plfFont)
        m_plfFont = new LOGFONT;
    // The pointer may be the cell's own, as returned by GetFont; copying it onto itself is
    // skipped.
    if (m_plfFont != plf)
        *m_plfFont = *plf;
}

DWORD CGridCell::GetFormat() const
{
    return m_bFormatSet ? m_nFormat : CGridCellBase::GetFormat();
}

const LOGFONT* CGridCell::GetFont() const
{
    return m_plfFont ? m_plfFont : CGridCellBase::GetFont();
}

UINT CGridCell::GetMargin() const
{
    return m_bMarginSet ? m_nMargin : CGridCellBase::GetMargin();
}

// Copies the set flags along with the values, so an attribute inherited in the source is inherited
// in the copy as well. The base operator cannot do this, as it only sets what the source has and
// never clears. A source of another class leaves format, margin and font inherited.
void CGridCell::operator=(const CGridCellBase& cell)
{
    if (this == &cell)
        return;
    if (!dynamic_cast<const CGridCell*>(&cell)) {
        m_bFormatSet = FALSE;
        m_bMarginSet = FALSE;
        SetFont(nullptr);
    } else {
        const CGridCell& c = static_cast<const CGridCell&>(cell);
        m_bFormatSet = c.m_bFormatSet;
        m_nFormat = c.m_nFormat;
        m_bMarginSet = c.m_bMarginSet;
        m_nMargin = c.m_nMargin;
        SetFont(c.m_plfFont);
    }
    CGridCellBase::operator=(cell);
}

void CGridCell::Reset()
{
    CGridCellBase::Reset();
    m_strText.Empty();
    m_lParam = 0;
    m_nImage = -1;
    m_nFormat = 0;
    m_bFormatSet = FALSE;
    m_crFgClr = CLR_DEFAULT;
    m_crBkClr = CLR_DEFAULT;
    SetFont(nullptr);
    m_nMargin = 0;
    m_bMarginSet = FALSE;
}

// ---- CGridCellSys ---------------------------------------------------------------------------------

struct CGridCellSys::GroupText {
    // Parallel arrays: SetGroupText adds one colour for each text, and DrawContent indexes both
    // with the same counter.
    CStringArray texts;
    CArray<COLORREF, COLORREF> colors;
};

IMPLEMENT_DYNCREATE(CGridCellSys, CGridCell)

CGridCellSys::CGridCellSys()
    : m_iDefaultFont(-1), m_iDefaultTextColor(-1), m_iDefaultBkColor(-1), m_bParentActive(false),
      m_nActiveMarkSize(7), m_clrActiveMark(CLR_DEFAULT), m_dwRectDrawFlag(0), m_pGroup(nullptr)
{
}

CGridCellSys::~CGridCellSys()
{
    delete m_pGroup;
}

// The system font index and an explicit font exclude each other: choosing one drops the other,
// here and in SetFont. An index past the end becomes ESFNormal and a negative one means none. The
// two colour setters below follow the same rule, except that an index past the end means none
// there.
void CGridCellSys::SetDefaultFont(int iSysFont)
{
    m_iDefaultFont = static_cast<signed char>(iSysFont < 0 ? -1 : (iSysFont >= ESFCount ? ESFNormal : iSysFont));
    if (m_iDefaultFont >= 0)
        CGridCell::SetFont(nullptr);
}

void CGridCellSys::SetDefaultTextColor(int iSysColor)
{
    m_iDefaultTextColor = static_cast<signed char>(iSysColor < 0 || iSysColor >= ESCCount ? -1 : iSysColor);
    if (m_iDefaultTextColor >= 0)
        m_crFgClr = CLR_DEFAULT;
}

void CGridCellSys::SetDefaultBkColor(int iSysColor)
{
    m_iDefaultBkColor = static_cast<signed char>(iSysColor < 0 || iSysColor >= ESCCount ? -1 : iSysColor);
    if (m_iDefaultBkColor >= 0)
        m_crBkClr = CLR_DEFAULT;
}

void CGridCellSys::SetFont(const LOGFONT* plf)
{
    CGridCell::SetFont(plf);
    // Null only removes the explicit font; an index set earlier stays and takes effect again.
    if (plf)
        m_iDefaultFont = -1;
}

void CGridCellSys::SetTextClr(COLORREF clr)
{
    m_crFgClr = clr;
    if (clr != CLR_DEFAULT)
        m_iDefaultTextColor = -1;
}

void CGridCellSys::SetBackClr(COLORREF clr)
{
    m_crBkClr = clr;
    if (clr != CLR_DEFAULT)
        m_iDefaultBkColor = -1;
}

// The explicit font comes first, then the system font index, looked up in the grid's view and
// after that in the face scheme, and last the default cell. The index is resolved on every call,
// so the cell follows a font that the view or the scheme replaces.
const LOGFONT* CGridCellSys::GetFont() const
{
    if (m_plfFont)
        return m_plfFont;
    if (m_iDefaultFont >= 0 && m_pGrid) {
        if (IIoViewBase* pView = m_pGrid->GetIoViewBase())
            if (const LOGFONT* plf = pView->GetIoViewFont(static_cast<E_SysFont>(m_iDefaultFont)))
                return plf;
        return CFaceScheme::Instance()->GetNowUseFonts()[m_iDefaultFont].GetFont();
    }
    return CGridCellBase::GetFont();
}

void CGridCellSys::SetCellRectDrawFlag(DWORD dwFlag, int iMode)
{
    // Mode 0 adds to the edges already set, any other mode replaces them, so a flag of 0 with mode
    // 1 removes all edges.
    m_dwRectDrawFlag = iMode ? dwFlag : (m_dwRectDrawFlag | dwFlag);
}

void CGridCellSys::SetDrawParentActiveParams(int iSize, COLORREF clrMark)
{
    // The limits of 3 and 40 also keep the value within the BYTE it is stored in.
    m_nActiveMarkSize = static_cast<BYTE>(iSize < 3 ? 3 : (iSize > 40 ? 40 : iSize));
    m_clrActiveMark = clrMark;
}

void CGridCellSys::SetGroupText(const CStringArray& aTexts, const CArray<COLORREF, COLORREF>& aColors)
{
    if (!m_pGroup)
        m_pGroup = new GroupText;
    m_pGroup->texts.RemoveAll();
    m_pGroup->colors.RemoveAll();
    for (INT_PTR i = 0; i < aTexts.GetSize(); ++i) {
        m_pGroup->texts.Add(aTexts[i]);
        // A text without a matching colour gets CLR_DEFAULT, which DrawContent replaces with the
        // cell's text colour at each paint. Surplus colours are ignored.
        m_pGroup->colors.Add(i < aColors.GetSize() ? aColors[i] : CLR_DEFAULT);
    }
}

void CGridCellSys::ClearGroupText()
{
    delete m_pGroup;
    m_pGroup = nullptr;
}

void CGridCellSys::operator=(const CGridCellBase& cell)
{
    if (this == &cell)
        return;
    // Has to run before the fields below are copied: it calls SetFont, SetTextClr and SetBackClr,
    // and those overrides reset the indices to -1 when they receive a real value.
    CGridCell::operator=(cell);
    if (const CGridCellSys* p = dynamic_cast<const CGridCellSys*>(&cell)) {
        m_iDefaultFont = p->m_iDefaultFont;
        m_iDefaultTextColor = p->m_iDefaultTextColor;
        m_iDefaultBkColor = p->m_iDefaultBkColor;
        m_bParentActive = p->m_bParentActive;
        m_nActiveMarkSize = p->m_nActiveMarkSize;
        m_clrActiveMark = p->m_clrActiveMark;
        m_dwRectDrawFlag = p->m_dwRectDrawFlag;
        if (p->m_pGroup) {
            if (!m_pGroup)
                m_pGroup = new GroupText;
            m_pGroup->texts.RemoveAll();
            m_pGroup->colors.RemoveAll();
            m_pGroup->texts.Append(p->m_pGroup->texts);
            m_pGroup->colors.Append(p->m_pGroup->colors);
        } else {
            ClearGroupText();
        }
    }
}

// Prepares the DC for text and returns the area inside the margins in rc. On false there is no
// room and the DC has not been touched, though rc has been written.
bool CGridCellSys::BeginContent(CDC* pDC, const CRect& rect, CRect& rc)
{
    rc = rect;
    rc.DeflateRect(static_cast<int>(GetMargin()), 0);
    if (rc.Width() <= 0 || rc.Height() <= 0)
        return false;
    if (CFont* pFont = GetEffectiveFontObject())
        pDC->SelectObject(pFont);
    pDC->SetBkMode(TRANSPARENT);
    return true;
}

void CGridCellSys::Reset()
{
    CGridCell::Reset();
    m_iDefaultFont = -1;
    m_iDefaultTextColor = -1;
    m_iDefaultBkColor = -1;
    m_bParentActive = false;
    m_dwRectDrawFlag = 0;
    ClearGroupText();
}

COLORREF CGridCellSys::GetEffectiveTextClr(int nRow, int nCol) const
{
    // An explicit colour wins over the index, and the index over the inherited colour. The face
    // colour is fetched at each call and not stored, so it follows a change of skin.
    if (m_crFgClr == CLR_DEFAULT && m_iDefaultTextColor >= 0 && m_pGrid)
        return m_pGrid->GetFaceColor(m_iDefaultTextColor);
    return CGridCell::GetEffectiveTextClr(nRow, nCol);
}

COLORREF CGridCellSys::GetEffectiveBackClr(int nRow, int nCol) const
{
    if (m_crBkClr == CLR_DEFAULT && m_iDefaultBkColor >= 0 && m_pGrid)
        return m_pGrid->GetFaceColor(m_iDefaultBkColor);
    return CGridCell::GetEffectiveBackClr(nRow, nCol);
}

void CGridCellSys::DrawContent(CDC* pDC, int nRow, int nCol, CRect rect, COLORREF clrText)
{
    if (!m_pGroup || m_pGroup->texts.GetSize() == 0) {
        CGridCell::DrawContent(pDC, nRow, nCol, rect, clrText);
        return;
    }
    // Texts side by side, laid out as one text by the cell's alignment.
    CRect rc = rect;
    rc.DeflateRect(static_cast<int>(GetMargin()), 0);
    if (CFont* pFont = GetEffectiveFontObject())
        pDC->SelectObject(pFont);
    // The widths are needed before drawing starts, since alignment applies to the whole group.
    // Parts of 30 and 50 centred in 100 start at 10 and at 40.
    int total = 0;
    std::vector<int> widths;
    for (INT_PTR i = 0; i < m_pGroup->texts.GetSize(); ++i) {
        int w = pDC->GetTextExtent(m_pGroup->texts[i]).cx;
        widths.push_back(w);
        total += w;
    }
    DWORD fmt = GetFormat();
    int x = AlignedLeft(rc, total, fmt);
    pDC->SetBkMode(TRANSPARENT);
    for (INT_PTR i = 0; i < m_pGroup->texts.GetSize(); ++i) {
        COLORREF clr = m_pGroup->colors[i] == CLR_DEFAULT ? clrText : m_pGroup->colors[i];
        pDC->SetTextColor(clr);
        CRect rcPart(x, rc.top, x + widths[static_cast<size_t>(i)], rc.bottom);
        pDC->DrawText(m_pGroup->texts[i], &rcPart, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
        x += widths[static_cast<size_t>(i)];
    }
}

BOOL CGridCellSys::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd)
{
    // Edges and the corner mark go on after the complete cell, otherwise its background would
    // cover them.
    if (!CGridCell::Draw(pDC, nRow, nCol, rect, bEraseBkgnd))
        return FALSE;
    DrawDecorations(pDC, rect);
    return TRUE;
}

void CGridCellSys::DrawDecorations(CDC* pDC, CRect rect)
{
    if (!m_pGrid)
        return;
    if (m_dwRectDrawFlag) {
        COLORREF clrLine = m_pGrid->GetEffectiveGridLineColor();
        COLORREF clrSep = Blend(clrLine, m_pGrid->GetDefaultTextColor(FALSE), 90);
        DWORD f = m_dwRectDrawFlag;
        int w = rect.Width(), h = rect.Height();
        if (f & GCRDF_LEFT)
            pDC->FillSolidRect(rect.left, rect.top, 1, h, clrLine);
        if (f & GCRDF_TOP)
            pDC->FillSolidRect(rect.left, rect.top, w, 1, clrLine);
        // The separator variants are tested after the plain lines on the same edge and so cover
        // them when both flags are set. At the bottom the order is line, dots, separator.
        if (f & GCRDF_TOPSEP)
            pDC->FillSolidRect(rect.left, rect.top, w, 1, clrSep);
        if (f & GCRDF_RIGHT)
            pDC->FillSolidRect(rect.right - 1, rect.top, 1, h, clrLine);
        if (f & GCRDF_RIGHTSEP)
            pDC->FillSolidRect(rect.right - 1, rect.top, 1, h, clrSep);
        if (f & GCRDF_BOTTOM)
            pDC->FillSolidRect(rect.left, rect.bottom - 1, w, 1, clrLine);
        if (f & GCRDF_BOTTOMDOT)
            for (int x = rect.left; x < rect.right; x += 3)
                pDC->FillSolidRect(x, rect.bottom - 1, 1, 1, clrSep);
        if (f & GCRDF_BOTTOMSEP)
            pDC->FillSolidRect(rect.left, rect.bottom - 1, w, 1, clrSep);
    }
    if (m_bParentActive) {
        COLORREF clr = m_clrActiveMark != CLR_DEFAULT ? m_clrActiveMark : m_pGrid->GetFaceColor(ESCSpecialText);
        int n = m_nActiveMarkSize;
        // Rows shrinking by a pixel form a triangle in the top left corner: size 7 draws rows of
        // 7, 6 and so on down to 1.
        for (int i = 0; i < n; ++i)
            pDC->FillSolidRect(rect.left, rect.top + i, n - i, 1, clr);
    }
}

// ---- CGridCellSymbol -----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CGridCellSymbol, CGridCellSys)

CGridCellSymbol::CGridCellSymbol()
    : m_iShowSymbol(ESSNone), m_clrRise(CLR_DEFAULT), m_clrKeep(CLR_DEFAULT), m_clrFall(CLR_DEFAULT)
{
}

CGridCellSymbol::~CGridCellSymbol() = default;

int CGridCellSymbol::GetSymbolMark() const
{
    LPCTSTR s = m_strText.GetString();
    return *s == _T('+') ? 1 : (*s == _T('-') ? -1 : 0);
}

LPCTSTR CGridCellSymbol::GetShowText() const
{
    LPCTSTR s = m_strText.GetString();
    // Points into m_strText, so the result is valid only until the text changes. Just one mark is
    // skipped: "+12.5" shows as "12.5", and "--3.2" as "-3.2" with a fall.
    return IsMarkChar(*s) ? s + 1 : s;
}

void CGridCellSymbol::operator=(const CGridCellBase& cell)
{
    if (this == &cell)
        return;
    CGridCellSys::operator=(cell);
    if (const CGridCellSymbol* p = dynamic_cast<const CGridCellSymbol*>(&cell)) {
        m_iShowSymbol = p->m_iShowSymbol;
        m_clrRise = p->m_clrRise;
        m_clrKeep = p->m_clrKeep;
        m_clrFall = p->m_clrFall;
    }
}

void CGridCellSymbol::Reset()
{
    CGridCellSys::Reset();
    m_iShowSymbol = ESSNone;
    m_clrRise = m_clrKeep = m_clrFall = CLR_DEFAULT;
}

// A text that begins with a mark takes its colour from the direction, and the cell's own text
// colour is then ignored. A leading space means unchanged. Text without a mark, such as "12.5", is
// coloured like any other cell.
COLORREF CGridCellSymbol::GetEffectiveTextClr(int nRow, int nCol) const
{
    LPCTSTR s = m_strText.GetString();
    if (!IsMarkChar(*s) || !m_pGrid)
        return CGridCellSys::GetEffectiveTextClr(nRow, nCol);
    int mark = *s == _T('+') ? 1 : (*s == _T('-') ? -1 : 0);
    COLORREF own = mark > 0 ? m_clrRise : (mark < 0 ? m_clrFall : m_clrKeep);
    return own != CLR_DEFAULT ? own : m_pGrid->GetTrendColor(mark);
}

CSize CGridCellSymbol::GetCellExtent(CDC* pDC)
{
    CSize size = GetTextExtent(GetShowText(), pDC);
    if (size.cy == 0)
        size = GetTextExtent(_T("国"), pDC);
    int m = static_cast<int>(GetMargin());
    size.cx += 2 * m;
    size.cy += 2 * max(m, 2);
    // Room for the arrow and the sign is reserved whether or not the present text has a mark. The
    // height at this point already includes the padding: a height of 22 reserves 11 + 3 pixels.
    if (m_iShowSymbol & (ESSArrowBefore | ESSArrowAfter))
        size.cx += size.cy / 2 + 3;
    if (m_iShowSymbol & ESSSign)
        size.cx += GetTextExtent(_T("+"), pDC).cx;
    size.cx += MarkWidth(pDC);
    return size;
}

void CGridCellSymbol::DrawContent(CDC* pDC, int /*nRow*/, int /*nCol*/, CRect rect, COLORREF clrText)
{
    LPCTSTR szShow = GetShowText();
    int mark = GetSymbolMark();
    CString strSigned;
    // The mark was cut off by GetShowText, so a rise gets its plus sign back here, unless the text
    // still has one. strSigned lives to the end of the function because szShow points into it.
    if ((m_iShowSymbol & ESSSign) && mark > 0 && *szShow && *szShow != _T('+')) {
        strSigned = _T("+");
        strSigned += szShow;
        szShow = strSigned.GetString();
    }
    CRect rc = rect;
    rc.DeflateRect(static_cast<int>(GetMargin()), 0);
    if (CFont* pFont = GetEffectiveFontObject())
        pDC->SelectObject(pFont);
    DWORD fmt = GetFormat();
    const int len = static_cast<int>(_tcslen(szShow));
    const bool bArrow = (m_iShowSymbol & (ESSArrowBefore | ESSArrowAfter)) && mark != 0 && len > 0;
    CGridCtrl* pGrid = m_pGrid;
    if (pGrid->m_bHideText && !pGrid->m_bIgnoreHideText && len) {
        if (pDC->GetTextExtent(szShow, len).cx > rc.Width())
            return;
    }
    pDC->SetTextColor(clrText);
    pDC->SetBkMode(TRANSPARENT);
    // Without an arrow this is the plain text path, clipped or overflowing according to the grid's
    // setting.
    if (!bArrow) {
        if (len)
            pDC->DrawText(szShow, len, &rc, pGrid->m_bFullShowCell ? ((fmt | DT_NOCLIP) & ~DT_END_ELLIPSIS) : fmt);
        DrawMarksAfterText(pDC, rc, szShow, fmt, clrText);
        return;
    }
    // Number with a triangle before or after it, laid out as one block.
    int textW = pDC->GetTextExtent(szShow, len).cx;
    TEXTMETRIC tm;
    pDC->GetTextMetrics(&tm);
    // Scales with the font, and the last bit makes it odd so that the triangle has its tip in the
    // middle: an ascent of 13 gives 8, then 9.
    int arrow = max(5, static_cast<int>(tm.tmAscent) * 2 / 3) | 1;
    int gap = 2;
    int total = textW + gap + arrow;
    int x = AlignedLeft(rc, total, fmt);
    // A block wider than the cell would start outside it when centred or right-aligned; starting
    // at the left edge keeps the leading digits visible.
    if (x < rc.left)
        x = rc.left;
    int cy = rc.top + rc.Height() / 2;
    int textX, arrowX;
    // Before wins if both arrow flags are set. With x at 10, an arrow of 9 and the gap of 2, the
    // text starts at 21.
    if (m_iShowSymbol & ESSArrowBefore) {
        arrowX = x;
        textX = x + arrow + gap;
    } else {
        textX = x;
        arrowX = x + textW + gap;
    }
    FillTriangle(pDC, arrowX + arrow / 2, cy, arrow, mark > 0, clrText);
    CRect rcText(textX, rc.top, max(textX + textW, rc.right), rc.bottom);
    // The alignment is already contained in textX, so centring or right alignment is removed;
    // otherwise the text would move away from its arrow.
    pDC->DrawText(szShow, len, &rcText, (fmt & ~(DT_CENTER | DT_RIGHT)) | DT_LEFT);
}

// ---- CGridCellSymbolColor -------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CGridCellSymbolColor, CGridCellSymbol)

// ---- CGridCellNormalSys ---------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CGridCellNormalSys, CGridCellSymbol)

CGridCellNormalSys::CGridCellNormalSys()
    : m_iDrawStyle(EDSNormal), m_clr1(RGB(255, 255, 255)), m_clr2(RGB(200, 60, 60)), m_clrStick1(CLR_DEFAULT),
      m_clrStick2(CLR_DEFAULT), m_bScaleZero(false)
{
}

CGridCellNormalSys::~CGridCellNormalSys() = default;

void CGridCellNormalSys::operator=(const CGridCellBase& cell)
{
    if (this == &cell)
        return;
    CGridCellSymbol::operator=(cell);
    if (const CGridCellNormalSys* p = dynamic_cast<const CGridCellNormalSys*>(&cell)) {
        m_iDrawStyle = p->m_iDrawStyle;
        m_clr1 = p->m_clr1;
        m_clr2 = p->m_clr2;
        m_clrStick1 = p->m_clrStick1;
        m_clrStick2 = p->m_clrStick2;
        m_bScaleZero = p->m_bScaleZero;
    }
}

void CGridCellNormalSys::Reset()
{
    CGridCellSymbol::Reset();
    m_iDrawStyle = EDSNormal;
    m_bScaleZero = false;
}

// Draws the text as a badge, as a two-coloured bar or as a bar with a percentage; the normal style
// is left to the symbol cell. The bar styles read the text as a share from 0 to 1, after
// GetShowText has removed a leading mark.
void CGridCellNormalSys::DrawContent(CDC* pDC, int nRow, int nCol, CRect rect, COLORREF clrText)
{
    if (m_iDrawStyle == EDSNormal || !m_pGrid) {
        CGridCellSymbol::DrawContent(pDC, nRow, nCol, rect, clrText);
        return;
    }
    CRect rc = rect;
    rc.DeflateRect(static_cast<int>(GetMargin()), 0);
    LPCTSTR szShow = GetShowText();
    if (m_iDrawStyle == EDSBadge) {
        if (CFont* pFont = GetEffectiveFontObject())
            pDC->SelectObject(pFont);
        int len = static_cast<int>(_tcslen(szShow));
        CSize ext = pDC->GetTextExtent(szShow, len);
        // At least as wide as the row is high less 4, so a single digit does not get a thin
        // sliver. A text of 7 by 14 in an area of 60 by 24 gives a badge of 20 by 16.
        int w = min(rc.Width(), max(static_cast<int>(ext.cx) + 8, rc.Height() - 4));
        int h = min(rc.Height() - 4, static_cast<int>(ext.cy) + 2);
        int x = AlignedLeft(rc, w, GetFormat());
        CRect box(x, rc.top + (rc.Height() - h) / 2, x + w, rc.top + (rc.Height() - h) / 2 + h);
        pDC->FillSolidRect(&box, m_clr2);
        // Rounded look: clear the four corner pixels to the background.
        COLORREF bk = GetEffectiveBackClr(nRow, nCol);
        pDC->SetPixel(box.left, box.top, bk);
        pDC->SetPixel(box.right - 1, box.top, bk);
        pDC->SetPixel(box.left, box.bottom - 1, bk);
        pDC->SetPixel(box.right - 1, box.bottom - 1, bk);
        pDC->SetTextColor(m_clr1);
        pDC->SetBkMode(TRANSPARENT);
        pDC->DrawText(szShow, len, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        return;
    }
    if (!*szShow)
        return;
    double v = _tcstod(szShow, nullptr);
    // Written as a negated test so that a NaN also becomes 0, along with negative values and text
    // that is no number.
    if (!(v > 0))
        v = 0;
    if (v > 1)
        v = 1;
    int barH = max(3, rc.Height() * 5 / 10);
    int top = rc.top + (rc.Height() - barH) / 2;
    if (m_iDrawStyle == EDSStick) {
        COLORREF c1 = m_clrStick1 != CLR_DEFAULT ? m_clrStick1 : m_pGrid->GetTrendColor(1);
        COLORREF c2 = m_clrStick2 != CLR_DEFAULT ? m_clrStick2 : m_pGrid->GetTrendColor(-1);
        // Rounded to the nearest pixel, and the second part takes the remainder, so the two always
        // fill the width without a gap: 0.25 of 80 gives 20 and 60.
        int w1 = static_cast<int>(rc.Width() * v + 0.5);
        pDC->FillSolidRect(rc.left, top, w1, barH, c1);
        pDC->FillSolidRect(rc.left + w1, top, rc.Width() - w1, barH, c2);
        return;
    }
    // EDSScaleBar: a bar of the share, the percentage beside it.
    if (CFont* pFont = GetEffectiveFontObject())
        pDC->SelectObject(pFont);
    CString strPct;
    strPct.Format(_T("%.1f%%"), v * 100.0);
    int textW = pDC->GetTextExtent(strPct).cx;
    // Space for the text is set aside first, so it still fits at 100 percent. In a width of 100
    // with a text of 36 the bar has 60 to use; a share of 0.5 draws 30 and puts the text at 34.
    int barSpace = max(0, rc.Width() - textW - 4);
    int w = static_cast<int>(barSpace * v + 0.5);
    if (w == 0 && m_bScaleZero)
        w = 1;
    pDC->FillSolidRect(rc.left, top, w, barH, clrText);
    pDC->SetTextColor(clrText);
    pDC->SetBkMode(TRANSPARENT);
    CRect rcText(rc.left + w + 4, rc.top, rc.right, rc.bottom);
    pDC->DrawText(strPct, &rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// ---- CGridCellImage --------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CGridCellImage, CGridCellSys)

CGridCellImage::CGridCellImage() : m_nImageId(0), m_nFrameCount(1), m_nImageStyle(EIACenter) {}

CGridCellImage::~CGridCellImage() = default;

void CGridCellImage::SetImage(UINT nImageId, int nFrameCount, int nStyle)
{
    m_nImageId = nImageId;
    // At least one frame is kept, since the image width is divided by this count when measuring
    // and drawing.
    m_nFrameCount = nFrameCount > 0 ? nFrameCount : 1;
    m_nImageStyle = nStyle;
}

CSize CGridCellImage::GetImageSize() const
{
    if (!m_nImageId)
        return CSize(0, 0);
    CSize size = GridImageSize(FindGridImage(m_nImageId));
    // The frames lie side by side in one image, so a strip 32 wide with two frames counts as 16.
    size.cx /= m_nFrameCount;
    return size;
}

CSize CGridCellImage::GetCellExtent(CDC* pDC)
{
    CSize img = GetImageSize();
    int m = static_cast<int>(GetMargin());
    CSize size(img.cx + 2 * m, img.cy + 4);
    // The mark text serves as a label beside the image here, in the cell's normal font, and adds
    // its width and 2 pixels of distance.
    if ((GetState() & GVIS_MARKTEXT) && m_pExtra && !m_pExtra->strMark.IsEmpty()) {
        CSize ext = GetTextExtent(m_pExtra->strMark, pDC);
        size.cx += ext.cx + 2;
        size.cy = max(size.cy, ext.cy + 4);
    }
    return size;
}

void CGridCellImage::operator=(const CGridCellBase& cell)
{
    if (this == &cell)
        return;
    CGridCellSys::operator=(cell);
    if (const CGridCellImage* p = dynamic_cast<const CGridCellImage*>(&cell)) {
        m_nImageId = p->m_nImageId;
        m_nFrameCount = p->m_nFrameCount;
        m_nImageStyle = p->m_nImageStyle;
    }
}

void CGridCellImage::Reset()
{
    CGridCellSys::Reset();
    m_nImageId = 0;
    m_nFrameCount = 1;
    m_nImageStyle = EIACenter;
}

// Shows the image and the optional label as one block, placed by the image style; the cell's own
// text is not drawn. An image of 16 with a label of 20 makes a block of 38, which starts at 31
// when centred in 100.
void CGridCellImage::DrawContent(CDC* pDC, int /*nRow*/, int /*nCol*/, CRect rect, COLORREF clrText)
{
    CRect rc = rect;
    rc.DeflateRect(static_cast<int>(GetMargin()), 0);
    GridImage* pImage = m_nImageId ? FindGridImage(m_nImageId) : nullptr;
    CSize img = pImage ? GridImageSize(pImage) : CSize(0, 0);
    img.cx /= m_nFrameCount;
    CString strLabel;
    if ((GetState() & GVIS_MARKTEXT) && m_pExtra)
        strLabel = m_pExtra->strMark;
    int labelW = 0;
    if (!strLabel.IsEmpty()) {
        if (CFont* pFont = GetEffectiveFontObject())
            pDC->SelectObject(pFont);
        labelW = pDC->GetTextExtent(strLabel).cx + 2;
    }
    int total = img.cx + labelW;
    int x = m_nImageStyle == EIALeft ? rc.left : (m_nImageStyle == EIARight ? rc.right - total : rc.left + (rc.Width() - total) / 2);
    if (pImage && img.cx > 0) {
        // The second frame is the selected look; an image with a single frame looks the same in
        // both states.
        int frame = (IsSelected() && m_nFrameCount > 1) ? 1 : 0;
        DrawGridImage(pDC, pImage, frame, m_nFrameCount, x, rc.top + (rc.Height() - img.cy) / 2);
    }
    if (labelW) {
        pDC->SetTextColor(clrText);
        pDC->SetBkMode(TRANSPARENT);
        CRect rcLabel(x + img.cx + 2, rc.top, rc.right, rc.bottom);
        pDC->DrawText(strLabel, &rcLabel, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}
