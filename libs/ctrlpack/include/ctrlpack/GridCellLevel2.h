// CGridCellLevel2: one entry of a level-2 queue in one cell: its first text (a broker or a
// price) at the left and its second text (the volume) at the right, or only one of them by
// the show type.
#pragma once

#include "ctrlpack/GridCellSys.h"

// What a queue cell shows.
enum E_ShowType {
    ESTBoth = 0,        // both texts
    ESTFirstOnly = 1,   // the first text, centred
    ESTSecondOnly = 2,  // the second text, centred
};

class CGridCellLevel2 : public CGridCellSys {
    DECLARE_DYNCREATE(CGridCellLevel2)
public:
    CGridCellLevel2();
    ~CGridCellLevel2() override;

    void SetContent(const CString& StrFirst, const CString& StrSecond, E_ShowType eShow);
    const CString& GetFirstText() const { return m_StrFirst; }
    const CString& GetSecondText() const { return m_StrSecond; }
    E_ShowType GetShowType() const { return m_eShow; }

    void operator=(const CGridCellBase& cell) override;
    void Reset() override;

protected:
    void DrawContent(CDC* pDC, int nRow, int nCol, CRect rect, COLORREF clrText) override;

    CString m_StrFirst;
    CString m_StrSecond;
    E_ShowType m_eShow = ESTBoth;
};
