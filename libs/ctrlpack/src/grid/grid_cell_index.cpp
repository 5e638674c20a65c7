// CGridCellIndex: two index quotes in one cell.
#include "ctrlpack/GridCellIndex.h"

#include "ctrlpack/GridCtrl.h"

#include <algorithm>

// Shows kIndexCount quotes side by side in one cell, each as a name, a price and a change. The
// change text may begin with a mark character: GetIndexMark turns it into a trend of 1, -1 or 0,
// and GetIndexShownChange strips it, so the sign reaches the screen as colour and not as text.
// DrawContent gives each quote its own strip of the cell and lays its three parts out there, while
// GetCellExtent measures the same shown text.
IMPLEMENT_DYNCREATE(CGridCellIndex, CGridCellSys)

namespace {

// A mark only counts with a text after it ("-" alone is no number).
bool HasMark(const CString& Str)
{
    return Str.GetLength() > 1 && (Str[0] == _T('+') || Str[0] == _T('-') || Str[0] == _T(' '));
}

} // namespace

CGridCellIndex::CGridCellIndex() = default;

CGridCellIndex::~CGridCellIndex() = default;

void CGridCellIndex::SetIndexData(int i, LPCTSTR szName, LPCTSTR szPrice, LPCTSTR szChange)
{
    // An index out of range is ignored here, and the getters answer it with an empty text.
    if (i < 0 || i >= kIndexCount)
        return;
    m_aIndexes[i].m_StrName = szName ? szName : _T("");
    m_aIndexes[i].m_StrPrice = szPrice ? szPrice : _T("");
    m_aIndexes[i].m_StrChange = szChange ? szChange : _T("");
}

void CGridCellIndex::ClearIndexData()
{
    for (T_Index& x : m_aIndexes)
        x = T_Index();
}

CString CGridCellIndex::GetIndexName(int i) const
{
    return i >= 0 && i < kIndexCount ? m_aIndexes[i].m_StrName : CString();
}

CString CGridCellIndex::GetIndexPrice(int i) const
{
    return i >= 0 && i < kIndexCount ? m_aIndexes[i].m_StrPrice : CString();
}

CString CGridCellIndex::GetIndexChange(int i) const
{
    return i >= 0 && i < kIndexCount ? m_aIndexes[i].m_StrChange : CString();
}

int CGridCellIndex::GetIndexMark(int i) const
{
    const CString Str = GetIndexChange(i);
    if (!HasMark(Str))
        return 0;
    // "+1.5" gives 1 and is shown as "1.5". A leading blank passes HasMark as well, so it is
    // stripped from the shown text but gives no trend. A lone "-" gives 0 and stays as it is.
    return Str[0] == _T('+') ? 1 : Str[0] == _T('-') ? -1 : 0;
}

CString CGridCellIndex::GetIndexShownChange(int i) const
{
    const CString Str = GetIndexChange(i);
    return HasMark(Str) ? Str.Mid(1) : Str;
}

CSize CGridCellIndex::GetCellExtent(CDC* pDC)
{
    int cx = 0;
    for (int i = 0; i < kIndexCount; ++i) {
        const CString Str = m_aIndexes[i].m_StrName + _T(" ") + m_aIndexes[i].m_StrPrice + _T(" ") + GetIndexShownChange(i);
        cx += GetTextExtent(Str, pDC).cx + 8;
    }
    const int m = static_cast<int>(GetMargin());
    return CSize(cx + 2 * m, GetTextExtent(_T("国"), pDC).cy + 2 * std::max(m, 2));
}

void CGridCellIndex::operator=(const CGridCellBase& cell)
{
    if (this == &cell)
        return;
    CGridCellSys::operator=(cell);
    if (const auto* p = dynamic_cast<const CGridCellIndex*>(&cell))
        for (int i = 0; i < kIndexCount; ++i)
            m_aIndexes[i] = p->m_aIndexes[i];
}

void CGridCellIndex::Reset()
{
    CGridCellSys::Reset();
    ClearIndexData();
}

void CGridCellIndex::DrawContent(CDC* pDC, int nRow, int nCol, CRect rect, COLORREF clrText)
{
    (void)nRow, (void)nCol;
    CRect rc;
    if (!BeginContent(pDC, rect, rc))
        return;
    const int half = rc.Width() / kIndexCount;
    const int gap = std::max(4, pDC->GetTextExtent(_T(" ")).cx);
    for (int i = 0; i < kIndexCount; ++i) {
        const T_Index& x = m_aIndexes[i];
        if (x.m_StrName.IsEmpty() && x.m_StrPrice.IsEmpty() && x.m_StrChange.IsEmpty())
            continue;
        // The last strip runs to the cell's edge and takes what the division lost: two strips in
        // 101 pixels get 50 and 51.
        const CRect rcHalf(rc.left + i * half, rc.top, i + 1 == kIndexCount ? rc.right : rc.left + (i + 1) * half,
                           rc.bottom);
        const int mark = GetIndexMark(i);
        const COLORREF clrValue = mark != 0 && m_pGrid ? m_pGrid->GetTrendColor(mark) : clrText;
        const CString StrChange = GetIndexShownChange(i);
        // The three parts laid out as one text by the cell's alignment.
        const int wName = x.m_StrName.IsEmpty() ? 0 : pDC->GetTextExtent(x.m_StrName).cx;
        const int wPrice = x.m_StrPrice.IsEmpty() ? 0 : pDC->GetTextExtent(x.m_StrPrice).cx;
        const int wChange = StrChange.IsEmpty() ? 0 : pDC->GetTextExtent(StrChange).cx;
        // Both gaps count even when a part is empty, because part() moves on by the gap for an
        // empty text too; the two must agree or the alignment shifts.
        const int total = wName + gap + wPrice + gap + wChange;
        const DWORD fmt = GetFormat();
        int left = rcHalf.left;
        if (fmt & DT_CENTER)
            left = rcHalf.left + (rcHalf.Width() - total) / 2;
        else if (fmt & DT_RIGHT)
            left = rcHalf.right - total;
        // Parts wider than the strip would start in the neighbouring quote when centred or aligned
        // right. Starting at the strip's edge cuts off their end instead.
        left = std::max(left, static_cast<int>(rcHalf.left));
        auto part = [&](const CString& Str, int w, COLORREF clr) {
            if (!Str.IsEmpty() && left < rcHalf.right) {
                CRect r(left, rcHalf.top, std::min(left + w, static_cast<int>(rcHalf.right)), rcHalf.bottom);
                pDC->SetTextColor(clr);
                pDC->DrawText(Str, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            }
            left += w + gap;
        };
        part(x.m_StrName, wName, clrText);
        part(x.m_StrPrice, wPrice, clrValue);
        part(StrChange, wChange, clrValue);
    }
}
