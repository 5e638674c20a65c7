// CGridCellIndex: two indexes side by side, each a name with its price and its change. The
// change is a Float2SymbolString text: its mark ('+' rise, '-' fall, ' ' flat) colours the
// price and the change and is not shown; a text without a mark shows whole in the text colour.
#pragma once

#include "ctrlpack/GridCellSys.h"

class CGridCellIndex : public CGridCellSys {
    DECLARE_DYNCREATE(CGridCellIndex)
public:
    enum { kIndexCount = 2 };

    CGridCellIndex();
    ~CGridCellIndex() override;

    // Index i (0 the left one, 1 the right one); other indexes are ignored.
    void SetIndexData(int i, LPCTSTR szName, LPCTSTR szPrice, LPCTSTR szChange);
    void ClearIndexData();
    CString GetIndexName(int i) const;
    CString GetIndexPrice(int i) const;
    CString GetIndexChange(int i) const;
    // 1 rise, -1 fall, 0 flat or no mark.
    int GetIndexMark(int i) const;
    // The change as shown (without its mark).
    CString GetIndexShownChange(int i) const;

    CSize GetCellExtent(CDC* pDC) override;
    void operator=(const CGridCellBase& cell) override;
    void Reset() override;

protected:
    void DrawContent(CDC* pDC, int nRow, int nCol, CRect rect, COLORREF clrText) override;

    struct T_Index {
        CString m_StrName;
        CString m_StrPrice;
        CString m_StrChange;
    };
    T_Index m_aIndexes[kIndexCount];
};
