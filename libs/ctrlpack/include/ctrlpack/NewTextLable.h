// CNewTextLable: a windowless rich text label. The owner hands it text runs (each with its
// own font and run mode) and separator lines in reading order, gives it an area and
// margins, lets it lay the runs out (MakeUpText) and draws it into any DC at a scroll
// position. The label wraps at the area's width: Chinese text between any two characters,
// Latin words as a whole unless a word alone is wider than the area.
//
// Run modes (CGraphTextLine::E_Mode): 1 flowing text, left-aligned; 3 flowing text whose
// lines are centred. Line modes: 0 a one-pixel rule, 2 a two-pixel rule. A "\n" ends the
// line (an empty line keeps the height of the run's font); "\r" is ignored.
#pragma once

#include "afx.h"

#include <vector>

// The font of a run: colour (COLORREF), height as CreateFont takes it (negative: the
// character height in pixels), weight and face (a Windows face name).
class CGraphTextFont {
public:
    CGraphTextFont() = default;
    CGraphTextFont(COLORREF clrText, int iHeight, int iWeight = FW_NORMAL, LPCTSTR lpszFace = L"宋体")
        : m_clrText(clrText), m_iHeight(iHeight), m_iWeight(iWeight), m_StrFace(lpszFace)
    {
    }

    COLORREF m_clrText = RGB(0, 0, 0);
    int m_iHeight = -12;
    int m_iWeight = FW_NORMAL;
    CString m_StrFace = L"宋体";
};

// One entry of the label: a text run or a separator line.
class CGraphTextLine {
public:
    enum E_Mode { kLineThin = 0, kTextFlow = 1, kLineThick = 2, kTextCentred = 3 };

    bool m_bSeparator = false;
    int m_iPos = 0;  // the character position the owner gave
    CString m_StrText;
    CGraphTextFont m_Font;
    COLORREF m_clrLine = RGB(0, 0, 0);
    int m_iMode = kTextFlow;
};

class CNewTextLable {
public:
    // A piece of one run on one laid-out line (x relative to the line's start).
    struct T_Piece {
        int m_iRun = 0;
        int m_iX = 0;
        int m_iWidth = 0;
        CString m_StrText;
    };
    // A laid-out line (y relative to the area's top margin). A separator line has no
    // pieces and names its entry in m_iSeparator.
    struct T_Line {
        int m_iY = 0;
        int m_iHeight = 0;
        int m_iAscent = 0;
        int m_iWidth = 0;
        bool m_bCentred = false;
        int m_iSeparator = -1;
        std::vector<T_Piece> m_aPieces;
    };

    CNewTextLable() = default;

    // The area the label lays out in and draws to, with margins inside it on each side.
    void InitStatus(const CRect& rcArea, int iMarginX, int iMarginY);
    const CRect& GetArea() const { return m_rcArea; }

    void AddText(int iPos, const CString& StrText, const CGraphTextFont& Font, int iMode);
    void AddLineFlag(int iPos, COLORREF clrLine, int iMode);
    void Clear();

    // Lays the entries out in the area's width less the margins; measured in pDC, or in a
    // screen DC when null.
    void MakeUpText(CDC* pDC = nullptr);
    // The laid-out size, margins included: the widest line and the height of all lines.
    CSize GetTextMaxSize() const;

    // Draws the laid-out text into rcDraw (its top-left is the area's), scrolled by
    // ptScroll; only what falls inside rcDraw is painted.
    void Draw(CDC* pDC, const CRect& rcDraw, CPoint ptScroll) const;

    const std::vector<CGraphTextLine>& GetEntries() const { return m_aEntries; }
    const std::vector<T_Line>& GetLines() const { return m_aLines; }

private:
    std::vector<CGraphTextLine> m_aEntries;
    std::vector<T_Line> m_aLines;
    CRect m_rcArea{0, 0, 0, 0};
    int m_iMarginX = 0;
    int m_iMarginY = 0;
};
