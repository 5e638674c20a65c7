// CGridCell: the plain cell that stores its text, image, data, format, colours,
// font and margin. Every other cell kind of the kit derives from it.
#pragma once

#include "ctrlpack/GridCellBase.h"

// Holds a cell's attributes in plain members behind the virtual setters and getters of
// CGridCellBase. An attribute left unset stands for the default cell's, and the marker differs:
// CLR_DEFAULT for colours, a null pointer for the font, a separate flag for format and margin.
class CGridCell : public CGridCellBase {
    DECLARE_DYNCREATE(CGridCell)
public:
    CGridCell();
    ~CGridCell() override;

    using CGridCellBase::SetText;
    // Overriding this overload would hide the base's SetText(szText, bBlink); the using
    // declaration above keeps it callable on a CGridCell.
    void SetText(LPCTSTR szText) override;
    void SetImage(int nImage) override { m_nImage = nImage; }
    void SetData(LPARAM lParam) override { m_lParam = lParam; }
    void SetFormat(DWORD nFormat) override
    {
        m_nFormat = nFormat;
        // The flag is needed because 0 is a legal format: SetFormat(0) still makes the format the
        // cell's own.
        m_bFormatSet = TRUE;
    }
    void SetTextClr(COLORREF clr) override { m_crFgClr = clr; }
    void SetBackClr(COLORREF clr) override { m_crBkClr = clr; }
    void SetFont(const LOGFONT* plf) override;
    void SetMargin(UINT nMargin) override
    {
        m_nMargin = nMargin;
        m_bMarginSet = TRUE;
    }
    void SetGrid(CGridCtrl* pGrid) override { m_pGrid = pGrid; }

    // Points into m_strText, so it must not be kept across a change of the text.
    LPCTSTR GetText() const override { return m_strText.GetString(); }
    int GetImage() const override { return m_nImage; }
    LPARAM GetData() const override { return m_lParam; }
    DWORD GetFormat() const override;
    COLORREF GetTextClr() const override { return m_crFgClr; }
    COLORREF GetBackClr() const override { return m_crBkClr; }
    const LOGFONT* GetFont() const override;
    UINT GetMargin() const override;
    CGridCtrl* GetGrid() const override { return m_pGrid; }
    BOOL IsDefaultFont() const override { return m_plfFont == nullptr; }

    // Whether the cell has a format / margin / font of its own.
    BOOL HasOwnFormat() const { return m_bFormatSet; }
    BOOL HasOwnMargin() const { return m_bMarginSet; }

    void operator=(const CGridCellBase& cell) override;
    void Reset() override;

protected:
    CString m_strText;
    LPARAM m_lParam;
    int m_nImage;
    DWORD m_nFormat;
    COLORREF m_crFgClr;
    COLORREF m_crBkClr;
    // Null while the cell has no font of its own, which IsDefaultFont tests.
    LOGFONT* m_plfFont;
    UINT m_nMargin;
    BOOL m_bFormatSet;
    BOOL m_bMarginSet;
    CGridCtrl* m_pGrid;
};
