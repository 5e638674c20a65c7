// The grid control's cells: the item record GV_ITEM (what SetItem/GetItem and the
// virtual-mode display request carry), the cell state and item mask bits, the mark
// item of a name cell, and CGridCellBase, the abstract cell every cell class
// derives from.
//
// A cell does not know its own row and column (rows move when the grid sorts):
// the grid passes them to Draw and the mouse handlers. Colours equal to
// CLR_DEFAULT (0xFF000000) and fonts left unset mean "as the grid's default cell
// of this kind (normal, fixed row, fixed column, corner) says", and from there
// "as the grid / the face provider says".
#pragma once

#include "afx.h"

#include "ctrlpack/GridCellRange.h"

#include <cfloat>

class CGridCtrl;

// ---- item mask (GV_ITEM::mask) -------------------------------------------------------------
#define GVIF_TEXT 0x00000001
#define GVIF_IMAGE 0x00000002
#define GVIF_PARAM 0x00000004
#define GVIF_STATE 0x00000008
#define GVIF_BKCLR 0x00000010
#define GVIF_FGCLR 0x00000020
#define GVIF_FORMAT 0x00000040
#define GVIF_FONT 0x00000080
#define GVIF_MARGIN 0x00000100
#define GVIF_COMPARE 0x00000200  // fCompare
#define GVIF_MARKTEXT 0x00000400 // strMarkText
#define GVIF_TIPTEXT 0x00000800  // strTipText
#define GVIF_ALL 0x00000FFF

// ---- cell states -----------------------------------------------------------------------------
#define GVIS_FOCUSED 0x0001
#define GVIS_SELECTED 0x0002
#define GVIS_DROPHILITED 0x0004
#define GVIS_READONLY 0x0008
#define GVIS_FIXED 0x0010
#define GVIS_FIXEDROW 0x0020
#define GVIS_FIXEDCOL 0x0040
#define GVIS_MODIFIED 0x0080
// The cell shows its mark text (a name cell's text mark, an image cell's label):
// drawn small, after the text, in the mark colour.
#define GVIS_MARKTEXT 0x0800

// The mark a name cell draws after its text (the owner fills it from the user's
// merchandise marks): eDrawMarkFlag 1 draws strDrawMark in clrDrawMark.
struct _GV_DRAWMARK_ITEM {
    int eDrawMarkFlag = 0;
    COLORREF clrDrawMark = CLR_DEFAULT;
    CString strDrawMark;
};
typedef _GV_DRAWMARK_ITEM GV_DRAWMARK_ITEM;

// One cell's content. A fresh item has empty text, format 0 and both colours
// CLR_DEFAULT; in a display request (GVN_GETDISPINFO) the grid fills it with the
// cell's current defaults first (format, colours and font), so an owner may change
// only what it needs (the font's weight, say).
typedef struct _GV_ITEM {
    int row = -1;
    int col = -1;
    UINT mask = 0;
    UINT nState = 0;
    DWORD nFormat = 0;  // DrawText flags
    int iImage = -1;
    COLORREF crBkClr = CLR_DEFAULT;
    COLORREF crFgClr = CLR_DEFAULT;
    LPARAM lParam = 0;
    LOGFONT lfFont = {};
    UINT nMargin = 0;
    CString strText;
    // The kit's further fields.
    float fCompare = FLT_MAX;  // sort value (FLT_MAX: sort by text)
    CString strMarkText;
    CString strTipText;
} GV_ITEM;

// ---- the cell base ---------------------------------------------------------------------------
class CGridCellBase : public CObject {
    DECLARE_DYNAMIC(CGridCellBase)
public:
    CGridCellBase();
    ~CGridCellBase() override;

    // ---- attributes (stored by the concrete classes)
    virtual void SetText(LPCTSTR /*szText*/) {}
    virtual void SetImage(int /*nImage*/) {}
    virtual void SetData(LPARAM /*lParam*/) {}
    virtual void SetState(DWORD nState) { m_nState = nState; }
    virtual void SetFormat(DWORD /*nFormat*/) {}
    virtual void SetTextClr(COLORREF /*clr*/) {}
    virtual void SetBackClr(COLORREF /*clr*/) {}
    virtual void SetFont(const LOGFONT* /*plf*/) {}
    virtual void SetMargin(UINT /*nMargin*/) {}
    virtual void SetGrid(CGridCtrl* /*pGrid*/) {}
    virtual void SetCoords(int /*nRow*/, int /*nCol*/) {}

    virtual LPCTSTR GetText() const { return _T(""); }
    virtual LPCTSTR GetTipText() const;  // the tip text when set, else the text
    virtual int GetImage() const { return -1; }
    virtual LPARAM GetData() const { return 0; }
    virtual DWORD GetState() const { return m_nState; }
    virtual DWORD GetFormat() const;     // own format, else the default cell's
    virtual COLORREF GetTextClr() const { return CLR_DEFAULT; }
    virtual COLORREF GetBackClr() const { return CLR_DEFAULT; }
    virtual const LOGFONT* GetFont() const;  // own font, else the default cell's (may be null)
    virtual UINT GetMargin() const;
    virtual CGridCtrl* GetGrid() const { return nullptr; }
    virtual CWnd* GetEditWnd() const { return nullptr; }

    // The grid's default cell of this cell's kind (by its fixed-row/column state bits).
    virtual CGridCellBase* GetDefaultCell() const;

    BOOL IsFocused() const { return (GetState() & GVIS_FOCUSED) != 0; }
    BOOL IsSelected() const { return (GetState() & GVIS_SELECTED) != 0; }
    BOOL IsReadOnly() const { return (GetState() & GVIS_READONLY) != 0; }
    BOOL IsFixed() const { return (GetState() & GVIS_FIXED) != 0; }
    BOOL IsFixedRow() const { return (GetState() & GVIS_FIXEDROW) != 0; }
    BOOL IsFixedCol() const { return (GetState() & GVIS_FIXEDCOL) != 0; }
    BOOL IsModified() const { return (GetState() & GVIS_MODIFIED) != 0; }
    BOOL IsDropHighlighted() const { return (GetState() & GVIS_DROPHILITED) != 0; }
    virtual BOOL IsEditing() const { return FALSE; }
    virtual BOOL IsDefaultFont() const { return TRUE; }

    // Copies every attribute (text, colours, format, font, data, state, the kit's
    // extras) from another cell; SetCellType uses it when it changes a cell's class.
    virtual void operator=(const CGridCellBase& cell);
    // Back to a fresh cell (text, colours, font, data cleared; the grid kept).
    virtual void Reset();

    // ---- the kit's extras
    // Sort value: FLT_MAX (the default) makes the default comparison use the text.
    void SetCompareFloat(float fValue) { m_fCompare = fValue; }
    float GetCompareFloat() const { return m_fCompare; }
    // A cursor shown over this cell; null for none (the grid's cursor).
    void SetOwnCursor(HCURSOR hCursor);
    HCURSOR GetOwnCursor() const;
    // Small text drawn after the text when GVIS_MARKTEXT is set.
    void SetMarkText(LPCTSTR szText);
    CString GetMarkText() const;
    // A tip of its own (title tips show it); empty: the text.
    void SetTipText(LPCTSTR szText);
    // The user mark a name cell draws.
    void SetDrawMarkItem(const GV_DRAWMARK_ITEM& item);
    const GV_DRAWMARK_ITEM* GetDrawMarkItem() const;
    // Room kept free inside the cell around its content, besides the margin (left, top,
    // right, bottom in pixels), as far as the content leaves it: a text too wide for the
    // rest takes the room it needs. The background and the edge lines still fill the cell.
    void SetTextInset(const CRect& rcInset);
    CRect GetTextInset() const;
    // Sets the text as a changed value: when it differs from the current text and
    // the grid blinks changed values (EnableBlink), the cell flashes (red when the
    // number went up, green when down, neutral otherwise) for a moment.
    void SetText(LPCTSTR szText, BOOL bBlink);
    void SetBlinkText(LPCTSTR szText) { SetText(szText, TRUE); }
    // The flash in progress: +1 rise, -1 fall, 2 changed text, 0 none; its start tick.
    int GetBlinkDirection() const { return m_nBlinkDir; }
    DWORD GetBlinkStart() const { return m_dwBlinkStart; }
    void StopBlink()
    {
        m_nBlinkDir = 0;
        m_dwBlinkStart = 0;
    }

    // ---- drawing
    // Draws the cell into rect (its full rectangle, grid lines excluded).
    virtual BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE);
    // The rectangle the text takes inside the cell rectangle (margins applied).
    virtual BOOL GetTextRect(LPRECT pRect);
    virtual BOOL GetTipTextRect(LPRECT pRect) { return GetTextRect(pRect); }
    virtual CSize GetTextExtent(LPCTSTR szText, CDC* pDC = nullptr);
    // The size the cell needs to show its content (AutoSize).
    virtual CSize GetCellExtent(CDC* pDC);

    // ---- mouse (points relative to the cell's top-left corner)
    virtual void OnClickDown(CPoint /*ptCellRelative*/) {}
    virtual void OnClick(CPoint /*ptCellRelative*/) {}
    virtual void OnRClick(CPoint /*ptCellRelative*/) {}
    virtual void OnDblClick(CPoint /*ptCellRelative*/) {}
    virtual BOOL OnSetCursor();

    // ---- editing: this kit's grids do not edit in place; kept for callers.
    virtual BOOL Edit(int /*nRow*/, int /*nCol*/, CRect /*rect*/, CPoint /*point*/, UINT /*nID*/, UINT /*nChar*/)
    {
        return FALSE;
    }
    virtual void EndEdit() {}

protected:
    // The steps of Draw, so that cell kinds change one step.
    // The colours this cell's content uses (the grid's defaults resolved).
    virtual COLORREF GetEffectiveTextClr(int nRow, int nCol) const;
    virtual COLORREF GetEffectiveBackClr(int nRow, int nCol) const;
    // The font object to draw with (shared, owned by the grid or the face provider).
    virtual CFont* GetEffectiveFontObject() const;
    // Draws the content (text, images) into rect with the given text colour; the
    // background is already drawn.
    virtual void DrawContent(CDC* pDC, int nRow, int nCol, CRect rect, COLORREF clrText);
    // Draws the mark text / mark item after the text.
    void DrawMarks(CDC* pDC, CRect rcText, COLORREF clrText);
    // The mark drawn after the text (empty when none is shown), its colour (CLR_DEFAULT when
    // it has none of its own) and the smaller font it is drawn in.
    CString MarkToDraw(COLORREF* pClr = nullptr) const;
    CFont* MarkFont() const;
    // The width the mark takes after the text, its gap included (0 without a mark).
    int MarkWidth(CDC* pDC) const;
    // The merchandise's marks after a text drawn in rc, when the grid shows title marks and
    // the cell carries a text mark or a drawn mark.
    void DrawMarksAfterText(CDC* pDC, const CRect& rc, LPCTSTR szText, DWORD fmt, COLORREF clrText);

    struct Extra;
    Extra* EnsureExtra();

    DWORD m_nState;
    float m_fCompare;
    DWORD m_dwBlinkStart;
    signed char m_nBlinkDir;
    Extra* m_pExtra;  // rarely used attributes (cursor, mark, tip, mark item)

    friend class CGridCtrl;
};
