/*
 * Lays out runs of text in different fonts, together with horizontal rules, as wrapped lines, and
 * paints them. AddText and AddLineFlag just queue entries; MakeUpText turns the queue into lines
 * of positioned pieces, and GetTextMaxSize and Draw work from those lines. MakeUpText therefore
 * has to run again after entries are added or InitStatus changes the area. Lines refer to their
 * entries by index, so the two lists must stay in step.
 */
#include "ctrlpack/NewTextLable.h"

#include "afxwin.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kSeparatorHeight = 9;  // a rule sits in the middle of a row this high
constexpr int kLineGap = 4;          // added to the font's own height between lines

// Characters outside ASCII do not count, so Chinese text can wrap between two characters, while a
// Latin word stays together with its punctuation.
bool IsWordChar(wchar_t c)
{
    return c < 0x80 && c != L' ' && c != L'\t' && c != L'\n' && c != L'\r';
}

// The run's font, created once per layout or drawing.
std::unique_ptr<CFont> MakeRunFont(const CGraphTextFont& Font)
{
    auto pFont = std::make_unique<CFont>();
    LOGFONT lf{};
    lf.lfHeight = Font.m_iHeight;
    lf.lfWeight = Font.m_iWeight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = ANTIALIASED_QUALITY;
    // lf starts zeroed and at most LF_FACESIZE - 1 characters are copied, so a long face name is
    // cut but still terminated.
    wcsncpy(lf.lfFaceName, Font.m_StrFace.GetString(), LF_FACESIZE - 1);
    pFont->CreateFontIndirect(&lf);
    return pFont;
}

}  // namespace

void CNewTextLable::InitStatus(const CRect& rcArea, int iMarginX, int iMarginY)
{
    m_rcArea = rcArea;
    m_iMarginX = std::max(0, iMarginX);
    m_iMarginY = std::max(0, iMarginY);
}

void CNewTextLable::AddText(int iPos, const CString& StrText, const CGraphTextFont& Font, int iMode)
{
    CGraphTextLine Entry;
    Entry.m_iPos = iPos;
    Entry.m_StrText = StrText;
    Entry.m_Font = Font;
    Entry.m_iMode = iMode;
    m_aEntries.push_back(Entry);
}

void CNewTextLable::AddLineFlag(int iPos, COLORREF clrLine, int iMode)
{
    CGraphTextLine Entry;
    Entry.m_bSeparator = true;
    Entry.m_iPos = iPos;
    Entry.m_clrLine = clrLine;
    Entry.m_iMode = iMode;
    m_aEntries.push_back(Entry);
}

// Both lists go together: a line left behind would index an entry that no longer exists when Draw
// runs.
void CNewTextLable::Clear()
{
    m_aEntries.clear();
    m_aLines.clear();
}

// Line collects pieces across entries, so a run continues on the line where the previous one
// stopped. Widths and ascents come from pDC, or from the screen when it is null; Draw reuses them
// and so needs a DC with matching font metrics.
void CNewTextLable::MakeUpText(CDC* pDC)
{
    m_aLines.clear();
    CWindowDC dcScreen(nullptr);
    CDC* pMeasure = pDC ? pDC : &dcScreen;
    const int iWidth = std::max(1, m_rcArea.Width() - 2 * m_iMarginX);

    T_Line Line;
    int y = 0;
    // Places Line at y and starts a fresh one. With bKeepEmpty false a line without pieces is
    // dropped, so a separator after a finished line adds no blank row.
    auto endLine = [&](bool bKeepEmpty) {
        if (Line.m_aPieces.empty() && !bKeepEmpty)
            return;
        Line.m_iY = y;
        y += Line.m_iHeight;
        m_aLines.push_back(std::move(Line));
        Line = T_Line();
    };

    for (size_t iEntry = 0; iEntry < m_aEntries.size(); ++iEntry) {
        const CGraphTextLine& Entry = m_aEntries[iEntry];
        if (Entry.m_bSeparator) {
            // Text still open on the current line is closed first, which gives the rule a row of
            // its own.
            endLine(false);
            Line.m_iSeparator = int(iEntry);
            Line.m_iHeight = kSeparatorHeight;
            Line.m_iWidth = iWidth;
            endLine(true);
            continue;
        }
        std::unique_ptr<CFont> pFont = MakeRunFont(Entry.m_Font);
        CFont* pOld = pMeasure->SelectObject(pFont.get());
        TEXTMETRIC tm{};
        pMeasure->GetTextMetrics(&tm);
        const int iRunHeight = tm.tmHeight + kLineGap;
        // Raises the line to its tallest run: heights of 20 and 28 give 28. One centred run
        // centres the whole line.
        auto touchLine = [&] {
            Line.m_iHeight = std::max(Line.m_iHeight, iRunHeight);
            Line.m_iAscent = std::max(Line.m_iAscent, int(tm.tmAscent));
            if (Entry.m_iMode == CGraphTextLine::kTextCentred)
                Line.m_bCentred = true;
        };
        auto place = [&](const CString& StrPiece, int iPieceWidth) {
            touchLine();
            // Successive tokens of one run on a line join into one piece, so Draw needs a single
            // TextOut for them.
            if (!Line.m_aPieces.empty() && Line.m_aPieces.back().m_iRun == int(iEntry) &&
                Line.m_aPieces.back().m_iX + Line.m_aPieces.back().m_iWidth == Line.m_iWidth) {
                Line.m_aPieces.back().m_StrText += StrPiece;
                Line.m_aPieces.back().m_iWidth += iPieceWidth;
            } else {
                T_Piece Piece;
                Piece.m_iRun = int(iEntry);
                Piece.m_iX = Line.m_iWidth;
                Piece.m_iWidth = iPieceWidth;
                Piece.m_StrText = StrPiece;
                Line.m_aPieces.push_back(Piece);
            }
            Line.m_iWidth += iPieceWidth;
        };

        const CString& Str = Entry.m_StrText;
        const int n = Str.GetLength();
        int i = 0;
        while (i < n) {
            const wchar_t c = Str[i];
            if (c == L'\r') {
                ++i;
                continue;
            }
            if (c == L'\n') {
                // Gives even an empty line the height of this run's font, so two line breaks in a
                // row leave a visible gap.
                touchLine();
                endLine(true);
                ++i;
                continue;
            }
            // A token: a Latin word, or one other character.
            int j = i + 1;
            if (IsWordChar(c))
                while (j < n && IsWordChar(Str[j]))
                    ++j;
            const CString StrToken = Str.Mid(i, j - i);
            const int iTokenWidth = pMeasure->GetTextExtent(StrToken).cx;
            if (Line.m_iWidth + iTokenWidth <= iWidth) {
                place(StrToken, iTokenWidth);
                i = j;
                continue;
            }
            // The token fits on a line of its own, so this line is closed and the token tried
            // again with i unmoved. A blank is skipped instead, but just the one: a second blank
            // would start the next line.
            if (Line.m_iWidth > 0 && iTokenWidth <= iWidth) {
                endLine(false);
                if (c == L' ')
                    ++i;  // a blank that ends a line is not carried over
                continue;
            }
            // Wider than a whole line: as many characters as fit (at least one).
            int k = i;
            while (k < j) {
                const int w = pMeasure->GetTextExtent(Str.Mid(k, 1)).cx;
                // With a width of 100 and characters 15 wide, an empty line takes six (90); the
                // seventh would reach 105 and opens a new line. An empty line accepts a character
                // of any width, otherwise the loop would never advance.
                if (Line.m_iWidth + w > iWidth && Line.m_iWidth > 0) {
                    endLine(false);
                    continue;
                }
                place(Str.Mid(k, 1), w);
                ++k;
            }
            i = j;
        }
        // The font has to leave the DC before pFont deletes it at the end of this pass.
        pMeasure->SelectObject(pOld);
    }
    endLine(false);
}

// Separators are left out of the width because they span the whole wrap width and would hide how
// narrow the text is. Without lines the result is just the margins.
CSize CNewTextLable::GetTextMaxSize() const
{
    int iWidth = 0, iHeight = 0;
    for (const T_Line& Line : m_aLines) {
        if (Line.m_iSeparator < 0)
            iWidth = std::max(iWidth, Line.m_iWidth);
        iHeight = std::max(iHeight, Line.m_iY + Line.m_iHeight);
    }
    return CSize(iWidth + 2 * m_iMarginX, iHeight + 2 * m_iMarginY);
}

void CNewTextLable::Draw(CDC* pDC, const CRect& rcDraw, CPoint ptScroll) const
{
    if (!pDC)
        return;
    const int iSaved = pDC->SaveDC();
    pDC->IntersectClipRect(rcDraw);
    pDC->SetBkMode(TRANSPARENT);
    // The same width as in MakeUpText, taken from m_rcArea and not from rcDraw, which supplies the
    // origin and the clipping.
    const int iWidth = std::max(1, m_rcArea.Width() - 2 * m_iMarginX);
    const int x0 = rcDraw.left + m_iMarginX - ptScroll.x;
    const int y0 = rcDraw.top + m_iMarginY - ptScroll.y;
    for (const T_Line& Line : m_aLines) {
        const int yTop = y0 + Line.m_iY;
        if (yTop >= rcDraw.bottom || yTop + Line.m_iHeight <= rcDraw.top)
            continue;
        if (Line.m_iSeparator >= 0) {
            const CGraphTextLine& Entry = m_aEntries[size_t(Line.m_iSeparator)];
            const int iThick = Entry.m_iMode == CGraphTextLine::kLineThick ? 2 : 1;
            // In the 9-pixel row a thick rule starts (9 - 2) / 2 = 3 pixels down, a thin one 4.
            pDC->FillSolidRect(x0, yTop + (Line.m_iHeight - iThick) / 2, iWidth, iThick, Entry.m_clrLine);
            continue;
        }
        const int xLine = x0 + (Line.m_bCentred ? std::max(0, (iWidth - Line.m_iWidth) / 2) : 0);
        for (const T_Piece& Piece : Line.m_aPieces) {
            const CGraphTextLine& Entry = m_aEntries[size_t(Piece.m_iRun)];
            std::unique_ptr<CFont> pFont = MakeRunFont(Entry.m_Font);
            CFont* pOld = pDC->SelectObject(pFont.get());
            // The piece's own ascent is needed to find its top: on a line with ascent 20, a run
            // with ascent 12 is drawn 8 pixels lower.
            TEXTMETRIC tm{};
            pDC->GetTextMetrics(&tm);
            pDC->SetTextColor(Entry.m_Font.m_clrText);
            // Runs of different sizes share the line's baseline.
            pDC->TextOut(xLine + Piece.m_iX, yTop + Line.m_iAscent - tm.tmAscent, Piece.m_StrText);
            pDC->SelectObject(pOld);
        }
    }
    pDC->RestoreDC(iSaved);
}
