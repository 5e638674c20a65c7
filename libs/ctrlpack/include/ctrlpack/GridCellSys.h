// The skinned cells: CGridCellSys (face-scheme font and colour slots, rectangle
// lines, the active-view marker, coloured group texts), CGridCellSymbol (a number
// coloured by rise / fall with an optional symbol), CGridCellSymbolColor (the same
// with its own three colours), CGridCellNormalSys (the virtual grids' cell, with a
// few extra draw styles) and CGridCellImage (an image with an optional label).
#pragma once

#include "ctrlpack/GridCell.h"

// ---- rectangle lines of CGridCellSys::SetCellRectDrawFlag ------------------------------------
// Lines drawn on the cell's own edges in the grid-line colour (independent of the
// grid's own grid lines). "Separator" lines are drawn in the separator colour.
#define GCRDF_LEFT 0x0001         // left edge
#define GCRDF_TOP 0x0002          // top edge
#define GCRDF_RIGHT 0x0004        // right edge
#define GCRDF_RIGHTSEP 0x0008     // right edge, separator (column groups)
#define GCRDF_TOPSEP 0x0010       // top edge, separator
#define GCRDF_BOTTOMDOT 0x0020    // bottom edge, dotted separator
#define GCRDF_BOTTOM 0x0040       // bottom edge
#define GCRDF_BOTTOMSEP 0x0080    // bottom edge, separator (below header and group rows)

class CGridCellSys : public CGridCell {
    DECLARE_DYNCREATE(CGridCellSys)
public:
    CGridCellSys();
    ~CGridCellSys() override;

    // The face provider's font E_SysFont n (-1: none). A font set with SetFont
    // replaces the slot and the other way round.
    void SetDefaultFont(int iSysFont);
    int GetDefaultFontIndex() const { return m_iDefaultFont; }
    // The face provider's colour E_SysColor n for the text (-1: none); it follows
    // later face and skin changes. SetTextClr replaces the slot and the other way round.
    void SetDefaultTextColor(int iSysColor);
    int GetDefaultTextColorIndex() const { return m_iDefaultTextColor; }
    // The same for the background.
    void SetDefaultBkColor(int iSysColor);
    int GetDefaultBkColorIndex() const { return m_iDefaultBkColor; }

    void SetFont(const LOGFONT* plf) override;
    void SetTextClr(COLORREF clr) override;
    void SetBackClr(COLORREF clr) override;
    const LOGFONT* GetFont() const override;
    BOOL IsDefaultFont() const override { return CGridCell::IsDefaultFont() && m_iDefaultFont < 0; }

    // Lines on the cell's edges (GCRDF_*): iMode 1 sets the flags to dwFlag, 0 adds
    // dwFlag to the flags already set.
    void SetCellRectDrawFlag(DWORD dwFlag, int iMode);
    DWORD GetCellRectDrawFlag() const { return m_dwRectDrawFlag; }

    // The marker of the active view: a cell with the flag set draws a small corner
    // triangle while its view is active.
    void SetParentActiveFlag(BOOL bActive) { m_bParentActive = bActive != FALSE; }
    BOOL GetParentActiveFlag() const { return m_bParentActive; }
    // Size of the marker in pixels (default 7) and its colour (CLR_DEFAULT: the face's).
    void SetDrawParentActiveParams(int iSize, COLORREF clrMark = CLR_DEFAULT);

    // Texts drawn side by side, each in its own colour, instead of the text.
    void SetGroupText(const CStringArray& aTexts, const CArray<COLORREF, COLORREF>& aColors);
    void ClearGroupText();

    void operator=(const CGridCellBase& cell) override;
    void Reset() override;

protected:
    COLORREF GetEffectiveTextClr(int nRow, int nCol) const override;
    COLORREF GetEffectiveBackClr(int nRow, int nCol) const override;
    void DrawContent(CDC* pDC, int nRow, int nCol, CRect rect, COLORREF clrText) override;
    // Edge lines and the active marker, drawn after the content.
    void DrawDecorations(CDC* pDC, CRect rect);
    // For the cells that draw their own content: the rectangle inside the margins into rc, the
    // cell's font and a transparent background selected; false when nothing fits.
    bool BeginContent(CDC* pDC, const CRect& rect, CRect& rc);

public:
    BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;

protected:
    struct GroupText;
    signed char m_iDefaultFont;
    signed char m_iDefaultTextColor;
    signed char m_iDefaultBkColor;
    bool m_bParentActive;
    BYTE m_nActiveMarkSize;
    COLORREF m_clrActiveMark;
    DWORD m_dwRectDrawFlag;
    GroupText* m_pGroup;
};

// A number coloured by how it compares with its reference: the text is a
// Float2SymbolString text (first character the mark: '+' rise, '-' fall, ' ' flat),
// shown without its mark in the rise, fall or flat colour. A text without a mark is
// shown whole in the cell's ordinary text colour.
class CGridCellSymbol : public CGridCellSys {
    DECLARE_DYNCREATE(CGridCellSymbol)
public:
    // Show-symbol modes (flags): 0 colour only; ESSArrowBefore a small up/down
    // triangle before the number; ESSArrowAfter one after it; ESSSign a '+' before
    // a rising number that has no sign of its own.
    enum E_ShowSymbol {
        ESSNone = 0,
        ESSArrowAfter = 1,
        ESSSign = 2,
        ESSArrowBefore = 4,
    };

    CGridCellSymbol();
    ~CGridCellSymbol() override;

    void SetShowSymbol(int iMode) { m_iShowSymbol = iMode; }
    int GetShowSymbol() const { return m_iShowSymbol; }

    // Colours of the three marks (CLR_DEFAULT: the face's rise, flat and fall colours).
    void SetRiseColor(COLORREF clr) { m_clrRise = clr; }
    void SetKeepColor(COLORREF clr) { m_clrKeep = clr; }
    void SetFallColor(COLORREF clr) { m_clrFall = clr; }

    // 1 rise, -1 fall, 0 flat or no mark.
    int GetSymbolMark() const;
    // The text as shown (without the mark).
    LPCTSTR GetShowText() const;

    CSize GetCellExtent(CDC* pDC) override;
    void operator=(const CGridCellBase& cell) override;
    void Reset() override;

protected:
    COLORREF GetEffectiveTextClr(int nRow, int nCol) const override;
    void DrawContent(CDC* pDC, int nRow, int nCol, CRect rect, COLORREF clrText) override;

    int m_iShowSymbol;
    COLORREF m_clrRise;
    COLORREF m_clrKeep;
    COLORREF m_clrFall;
};

// A symbol cell whose three colours are its own (SetRiseColor, SetKeepColor, SetFallColor).
class CGridCellSymbolColor : public CGridCellSymbol {
    DECLARE_DYNCREATE(CGridCellSymbolColor)
public:
    CGridCellSymbolColor() = default;
    ~CGridCellSymbolColor() override = default;
};

// The virtual grids' cell (CGridCtrlNormalSys' default cell and default virtual
// cell): a symbol cell with extra draw styles.
class CGridCellNormalSys : public CGridCellSymbol {
    DECLARE_DYNCREATE(CGridCellNormalSys)
public:
    // Draw styles (SetDrawTextNormalStyle):
    //  0 the text as usual;
    //  5 a bar: the text is a fraction (0..1, "%f") drawn as a bar of that share of
    //    the cell width in the text colour, the percentage written over it;
    //  6 a two-colour stick: the text is a fraction drawn as one bar split into the
    //    two stick colours (Set2ClrForStick) at that share;
    //  7 a badge: the text on a rounded box (Set2ClrForBkAndText: text, box colour).
    enum E_DrawStyle { EDSNormal = 0, EDSScaleBar = 5, EDSStick = 6, EDSBadge = 7 };

    CGridCellNormalSys();
    ~CGridCellNormalSys() override;

    void SetDrawTextNormalStyle(int iStyle) { m_iDrawStyle = iStyle; }
    int GetDrawTextNormalStyle() const { return m_iDrawStyle; }
    void Set2ClrForBkAndText(COLORREF clrText, COLORREF clrBk)
    {
        m_clr1 = clrText;
        m_clr2 = clrBk;
    }
    void Set2ClrForStick(COLORREF clrFirst, COLORREF clrSecond)
    {
        m_clrStick1 = clrFirst;
        m_clrStick2 = clrSecond;
    }
    // Style 5: a zero value still shows a thin bar (so an empty level is visible).
    void SetNeedChangeScaleZeroValue(BOOL bNeed) { m_bScaleZero = bNeed != FALSE; }

    void operator=(const CGridCellBase& cell) override;
    void Reset() override;

protected:
    void DrawContent(CDC* pDC, int nRow, int nCol, CRect rect, COLORREF clrText) override;

    int m_iDrawStyle;
    COLORREF m_clr1, m_clr2;
    COLORREF m_clrStick1, m_clrStick2;
    bool m_bScaleZero;
};

// An image cell: one frame of an image strip, with the mark text as its label.
// Image ids are looked up in the skin's image table, else as program resources of
// type "PNG" (then RT_RCDATA); images are decoded once and shared.
class CGridCellImage : public CGridCellSys {
    DECLARE_DYNCREATE(CGridCellImage)
public:
    // Alignment of the image (SetImage's style).
    enum E_ImageAlign { EIACenter = 0, EIALeft = 1, EIARight = 2 };

    CGridCellImage();
    ~CGridCellImage() override;

    using CGridCell::SetImage;
    // nFrameCount frames side by side in the image (the first is drawn, the second
    // while the cell is selected); nStyle an E_ImageAlign.
    void SetImage(UINT nImageId, int nFrameCount, int nStyle);
    UINT GetImageId() const { return m_nImageId; }
    int GetFrameCount() const { return m_nFrameCount; }
    int GetImageStyle() const { return m_nImageStyle; }
    // The image's size (one frame); (0, 0) when it cannot be loaded.
    CSize GetImageSize() const;

    CSize GetCellExtent(CDC* pDC) override;
    void operator=(const CGridCellBase& cell) override;
    void Reset() override;

protected:
    void DrawContent(CDC* pDC, int nRow, int nCol, CRect rect, COLORREF clrText) override;

    UINT m_nImageId;
    int m_nFrameCount;
    int m_nImageStyle;
};
