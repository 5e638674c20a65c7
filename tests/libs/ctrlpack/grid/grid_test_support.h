// Shared by the grid tests: a top-level parent that records the grid's
// notifications, a callback object that records the CGridCtrlCB calls, and a
// quote-list-like table filler.
#pragma once

#include "afx.h"
#include "ctrlpack/GridCtrl.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace gridtest {

namespace pt = platform::test;

constexpr UINT kGridId = 32053;

struct GridNote {
    UINT code = 0;
    UINT_PTR id = 0;
    int row = -1;
    int col = -1;
    POINT pt = {-1, -1};
    int value = 0;
};

// Records every WM_NOTIFY from its children. `answer` gives a notification's
// result; `dispInfo` fills GVN_GETDISPINFO requests (which are counted, not recorded).
class CGridParent : public CWnd {
public:
    std::vector<GridNote> notes;
    std::function<LRESULT(const NMHDR*)> answer;
    std::function<void(GV_DISPINFO*)> dispInfo;
    std::vector<CCellRange> cacheHints;
    int dispInfoCount = 0;
    std::vector<std::pair<UINT, UINT>> scrolls;  // (message, code) of WM_HSCROLL/WM_VSCROLL

    BOOL CreateTop(int cx, int cy)
    {
        return CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr), L"grid parent", WS_POPUP | WS_VISIBLE, 20, 20, cx,
                        cy, nullptr, nullptr);
    }
    int Count(UINT code) const
    {
        int n = 0;
        for (const GridNote& x : notes)
            n += x.code == code;
        return n;
    }
    const GridNote* Last(UINT code) const
    {
        for (auto it = notes.rbegin(); it != notes.rend(); ++it)
            if (it->code == code)
                return &*it;
        return nullptr;
    }

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr->code == GVN_GETDISPINFO) {
            ++dispInfoCount;
            if (dispInfo)
                dispInfo(reinterpret_cast<GV_DISPINFO*>(hdr));
            *pResult = 0;
            return TRUE;
        }
        if (hdr->code == GVN_ODCACHEHINT) {
            cacheHints.push_back(reinterpret_cast<GV_CACHEHINT*>(hdr)->range);
            *pResult = 0;
            return TRUE;
        }
        GridNote n;
        n.code = hdr->code;
        n.id = hdr->idFrom;
        auto* nm = reinterpret_cast<NM_GRIDVIEW*>(hdr);
        n.row = nm->iRow;
        n.col = nm->iColumn;
        n.pt = nm->ptAction;
        n.value = nm->iValue;
        notes.push_back(n);
        if (answer) {
            *pResult = answer(hdr);
            return TRUE;
        }
        return CWnd::OnNotify(wParam, lParam, pResult);
    }
    afx_msg void OnHScroll(UINT code, UINT, CScrollBar*) { scrolls.emplace_back(WM_HSCROLL, code); }
    afx_msg void OnVScroll(UINT code, UINT, CScrollBar*) { scrolls.emplace_back(WM_VSCROLL, code); }
    DECLARE_MESSAGE_MAP()
};

// Records the callback calls of CGridCtrlCB.
class CRecordingCB : public CGridCtrlCB {
public:
    std::vector<CCellID> headerClicks;
    std::vector<CCellID> fixedColClicks;
    int hScrolls = 0, vScrolls = 0, sizeChanges = 0, mouseMoves = 0;
    BOOL blind = FALSE;
    BOOL canMove = FALSE;
    std::vector<CPoint> moves;
    std::function<void(CCellID&)> onHeader;

    void OnFixedRowClickCB(CCellID& cell) override
    {
        headerClicks.push_back(cell);
        if (onHeader)
            onHeader(cell);
    }
    void OnFixedColumnClickCB(CCellID& cell) override { fixedColClicks.push_back(cell); }
    void OnHScrollEnd() override { ++hScrolls; }
    void OnVScrollEnd() override { ++vScrolls; }
    void OnCtrlMove(CPoint pt) override { moves.push_back(pt); }
    BOOL OnCanCtrlMove() override { return canMove; }
    void OnGridVirtualSizeChange() override { ++sizeChanges; }
    void OnGridMouseMove(CPoint) override { ++mouseMoves; }
    BOOL BeBlindSelect() override { return blind; }
};

// Quote-list columns and a row filler with deterministic, varied values.
extern const wchar_t* const kQuoteHeaders[];
extern const int kQuoteColumns;
// Fills data row r (grid row fixed + r) of a quote table: code, name, price...
// Sort values go to the numeric cells; column 0 holds the row's key as item data.
void FillQuoteRow(CGridCtrl& grid, int row, int key, double priceShift = 0.0);
// Header row, column widths and every row of a quote table of nRows data rows.
void BuildQuoteTable(CGridCtrl& grid, int nRows);

// The skin for one test (and the black skin again afterwards).
class CSkinScope {
public:
    explicit CSkinScope(int iSkin) { CSkinManager::Ins()->ChangeSkinType(iSkin, CString(), false); }
    ~CSkinScope() { CSkinManager::Ins()->ChangeSkinType(ESTBlack, CString(), false); }
};

} // namespace gridtest
