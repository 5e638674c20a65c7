// The skinned grid drawn as a quote list in both skins: face-scheme colours,
// rise / fall colours of the symbol cells, the selected row, the sort arrow.
#include "grid_test_support.h"

#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/XScrollBar.h"

using namespace gridtest;

namespace {

int ColourDistance(COLORREF a, COLORREF b)
{
    return abs(GetRValue(a) - GetRValue(b)) + abs(GetGValue(a) - GetGValue(b)) + abs(GetBValue(a) - GetBValue(b));
}

// Pixels of the capture inside rc (client coordinates of hwnd) close to clr.
int CountNear(const pt::Capture& cap, HWND hwnd, const CRect& rcClient, COLORREF clr, int tolerance = 60)
{
    CRect rc = rcClient;
    ::MapWindowPoints(hwnd, nullptr, reinterpret_cast<LPPOINT>(&rc), 2);
    CRect rcWnd;
    ::GetWindowRect(hwnd, &rcWnd);
    rc.OffsetRect(-rcWnd.left, -rcWnd.top);
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            n += ColourDistance(cap.at(x, y), clr) <= tolerance;
    return n;
}

struct RenderCase {
    int skin;
    const char* file;
};

class GridRender : public ::testing::TestWithParam<RenderCase> {};

TEST_P(GridRender, QuoteListInSkin)
{
    const RenderCase rc = GetParam();
    CSkinScope skin(rc.skin);
    CGridParent parent;
    ASSERT_TRUE(parent.CreateTop(980, 430));
    CGridCtrlSys grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 968, 430), &parent, kGridId, WS_CHILD | WS_VISIBLE));
    CXScrollBar bar;
    ASSERT_TRUE(bar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, &parent, CRect(968, 0, 980, 430), 10203));
    bar.SetOwnerWnd(&grid);
    grid.SetScrollBar(nullptr, &bar);
    grid.ShowGridLine(FALSE);
    grid.SetListMode(TRUE);
    grid.SetSingleRowSelection(TRUE);
    BuildQuoteTable(grid, 60);
    auto* corner = static_cast<CGridCellSys*>(grid.GetCell(0, 0));
    corner->SetParentActiveFlag(TRUE);
    grid.SetSortColumn(4);
    grid.SetSortAscending(FALSE);
    grid.SetSelectedSingleRow(3);
    // A flagged name (text mark) like the quote list's marked merchandise.
    grid.GetCell(2, 1)->SetState(grid.GetCell(2, 1)->GetState() | GVIS_MARKTEXT);
    grid.GetCell(2, 1)->SetMarkText(L"T");
    grid.Refresh();
    pt::Pump();
    ASSERT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath(rc.file)));

    CFaceScheme* face = CFaceScheme::Instance();
    pt::Capture cap = pt::CaptureWindow(parent.m_hWnd);
    // Background of an empty spot in a data cell, the header background, the
    // selected row's background.
    CRect rcCell;
    ASSERT_TRUE(grid.GetCellRect(5, 7, &rcCell));
    EXPECT_EQ(pt::RenderedPixel(grid.m_hWnd, rcCell.left + 2, rcCell.top + 2), face->GetSysColorEx(ESCBackground));
    ASSERT_TRUE(grid.GetCellRect(0, 9, &rcCell));
    EXPECT_EQ(pt::RenderedPixel(grid.m_hWnd, rcCell.left + 2, rcCell.top + 2), face->GetSysColorEx(ESCGridFixedBk));
    ASSERT_TRUE(grid.GetCellRect(3, 8, &rcCell));
    EXPECT_EQ(pt::RenderedPixel(grid.m_hWnd, rcCell.left + 3, rcCell.top + 3), face->GetSysColorEx(ESCGridSelected));

    // The corner cell marks the active view.
    EXPECT_EQ(pt::RenderedPixel(grid.m_hWnd, 1, 1), face->GetSysColorEx(ESCSpecialText));

    // Row key 0 falls 10% (green), key 6 rises (red): their price cells use the colours.
    CRect rcFall, rcRise;
    ASSERT_TRUE(grid.GetCellRect(1, 2, &rcFall));
    ASSERT_TRUE(grid.GetCellRect(7, 2, &rcRise));
    const COLORREF rise = face->GetSysColorEx(ESCRise), fall = face->GetSysColorEx(ESCFall);
    EXPECT_GT(CountNear(cap, grid.m_hWnd, rcFall, fall), 10);
    EXPECT_EQ(CountNear(cap, grid.m_hWnd, rcFall, rise, 30), 0);
    EXPECT_GT(CountNear(cap, grid.m_hWnd, rcRise, rise), 10);
    EXPECT_EQ(CountNear(cap, grid.m_hWnd, rcRise, fall, 30), 0);
    parent.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Skins, GridRender,
                         ::testing::Values(RenderCase{ESTBlack, "grid_quote_black.png"},
                                           RenderCase{ESTWhite, "grid_quote_white.png"}));

} // namespace

namespace {

// A quote panel: label / value pairs, separators under groups, a merged title,
// numbered bid / ask badges, a scale bar and a two-colour stick, a text mark.
class GridPanelRender : public ::testing::TestWithParam<RenderCase> {};

TEST_P(GridPanelRender, PanelCellsInSkin)
{
    const RenderCase rc = GetParam();
    CSkinScope skin(rc.skin);
    CGridParent parent;
    ASSERT_TRUE(parent.CreateTop(360, 300));
    CGridCtrlSys grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 360, 300), &parent, kGridId, WS_CHILD | WS_VISIBLE));
    grid.ShowGridLine(FALSE);
    grid.EnableSelection(FALSE);
    grid.SetColumnCount(4);
    grid.SetRowCount(11);
    for (int c = 0; c < 4; ++c)
        grid.SetColumnWidth(c, 90);
    for (int r = 0; r < 11; ++r)
        grid.SetRowHeight(r, 26);
    ASSERT_TRUE(grid.MergeCells(0, 0, 0, 3));
    grid.SetItemText(0, 0, L"600036 招商银行");
    grid.SetItemFormat(0, 0, 0x825);
    static_cast<CGridCellSys*>(grid.GetCell(0, 0))->SetDefaultTextColor(ESCPanelTitle);
    LOGFONT lf = *grid.GetGridLogFont();
    lf.lfHeight = -18;
    lf.lfWeight = FW_BOLD;
    grid.GetCell(0, 0)->SetFont(&lf);
    const wchar_t* asks[] = {L"卖⑤", L"卖④", L"卖③", L"卖②", L"卖①"};
    for (int i = 0; i < 5; ++i) {
        int r = 1 + i;
        grid.SetCellType(r, 0, RUNTIME_CLASS(CGridCellNormalSys));
        auto* badge = static_cast<CGridCellNormalSys*>(grid.GetCell(r, 0));
        badge->SetText(asks[i]);
        badge->SetDrawTextNormalStyle(CGridCellNormalSys::EDSBadge);
        badge->Set2ClrForBkAndText(RGB(255, 255, 255), RGB(43, 170, 255));
        badge->SetFormat(0x825);
        grid.SetCellType(r, 1, RUNTIME_CLASS(CGridCellSymbol));
        CString price;
        price.Format(L"%c%.2f", i < 3 ? L'+' : L'-', 10.50 - i * 0.01);
        grid.SetItemText(r, 1, price);
        grid.SetItemFormat(r, 1, 0x826);
        grid.SetCellType(r, 2, RUNTIME_CLASS(CGridCellNormalSys));
        auto* bar = static_cast<CGridCellNormalSys*>(grid.GetCell(r, 2));
        CString share;
        share.Format(L"%f", 0.15 * (i + 1));
        bar->SetText(share);
        bar->SetDrawTextNormalStyle(CGridCellNormalSys::EDSScaleBar);
        bar->SetDefaultTextColor(ESCSellSide);
        grid.SetItemText(r, 3, L"1,234");
        grid.SetItemFormat(r, 3, 0x826);
    }
    for (int c = 0; c < 4; ++c)
        static_cast<CGridCellSys*>(grid.GetCell(5, c))->SetCellRectDrawFlag(GCRDF_BOTTOMSEP, 1);
    grid.SetItemText(6, 0, L"主动买入");
    grid.SetCellType(6, 1, RUNTIME_CLASS(CGridCellNormalSys));
    auto* stick = static_cast<CGridCellNormalSys*>(grid.GetCell(6, 1));
    stick->SetText(L"0.620000");
    stick->SetDrawTextNormalStyle(CGridCellNormalSys::EDSStick);
    ASSERT_TRUE(grid.MergeCells(6, 1, 6, 3));
    grid.SetItemText(7, 0, L"涨跌");
    grid.SetCellType(7, 1, RUNTIME_CLASS(CGridCellSymbol));
    grid.SetItemText(7, 1, L"++0.23");
    static_cast<CGridCellSymbol*>(grid.GetCell(7, 1))->SetShowSymbol(CGridCellSymbol::ESSArrowBefore);
    grid.SetItemFormat(7, 1, 0x826);
    grid.SetItemText(8, 0, L"持仓");
    grid.SetItemText(8, 1, L"52.3万");
    grid.SetItemFormat(8, 1, 0x826);
    static_cast<CGridCellSys*>(grid.GetCell(8, 1))->SetDefaultTextColor(ESCSpecialText);
    grid.SetItemText(9, 0, L"名称");
    grid.SetItemText(9, 1, L"平安银行");
    grid.GetCell(9, 1)->SetState(grid.GetCell(9, 1)->GetState() | GVIS_MARKTEXT);
    grid.GetCell(9, 1)->SetMarkText(L"重");
    grid.Refresh();
    pt::Pump();
    ASSERT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath(rc.file)));

    CFaceScheme* face = CFaceScheme::Instance();
    // The badge box and the stick's two colours, the separator under row 5.
    CRect rcBadge, rcStick, rcSep;
    ASSERT_TRUE(grid.GetCellRect(3, 0, &rcBadge));
    EXPECT_EQ(pt::RenderedPixel(grid.m_hWnd, rcBadge.CenterPoint().x - 14, rcBadge.CenterPoint().y), RGB(43, 170, 255));
    ASSERT_TRUE(grid.GetCellRect(6, 2, &rcStick));  // the merged range
    EXPECT_EQ(pt::RenderedPixel(grid.m_hWnd, rcStick.left + 20, rcStick.CenterPoint().y), face->GetSysColorEx(ESCRise));
    EXPECT_EQ(pt::RenderedPixel(grid.m_hWnd, rcStick.right - 20, rcStick.CenterPoint().y), face->GetSysColorEx(ESCFall));
    ASSERT_TRUE(grid.GetCellRect(5, 3, &rcSep));
    EXPECT_NE(pt::RenderedPixel(grid.m_hWnd, rcSep.left + 5, rcSep.bottom - 1), face->GetSysColorEx(ESCBackground));
    EXPECT_EQ(pt::RenderedPixel(grid.m_hWnd, rcSep.left + 5, rcSep.bottom - 3), face->GetSysColorEx(ESCBackground));
    parent.DestroyWindow();
}

// A name column as wide as its cells' extent shows a text mark whole: the mark's pixels are
// those it shows in a column with room to spare (the extent once measured the mark at two
// thirds of the name's font, while it is drawn in at least 12 pixels).
TEST(GridMarkRender, AColumnAsWideAsTheExtentShowsTheWholeMark)
{
    CSkinScope skin(ESTBlack);
    CGridParent parent;
    ASSERT_TRUE(parent.CreateTop(700, 200));
    CGridCtrlSys grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 700, 200), &parent, kGridId, WS_CHILD | WS_VISIBLE));
    BuildQuoteTable(grid, 3);
    for (int c = 2; c < grid.GetColumnCount(); ++c)
        grid.SetItemText(2, c, L"");  // only the name and its mark on the row
    CGridCellBase* pName = grid.GetCell(2, 1);
    grid.SetItemText(2, 1, L"山东黄金");
    pName->SetTextClr(RGB(250, 250, 250));
    pName->SetState(pName->GetState() | GVIS_MARKTEXT);
    pName->SetMarkText(L"关注回踩");
    const COLORREF clrMark = CFaceScheme::Instance()->GetSysColorEx(ESCAmount);  // the mark's own colour
    ASSERT_GT(int(GetBValue(clrMark)) - int(GetRValue(clrMark)), 60) << "a blue mark on a white name";
    auto markPixels = [&](int iWidth) {
        grid.SetColumnWidth(1, iWidth);
        grid.Refresh();
        pt::Pump();
        CRect rc;
        EXPECT_TRUE(grid.GetCellRect(2, 1, &rc));
        ::MapWindowPoints(grid.m_hWnd, parent.m_hWnd, reinterpret_cast<LPPOINT>(&rc), 2);
        const pt::Capture cap = pt::CaptureWindow(parent.m_hWnd);
        int n = 0;  // bluish pixels along the row, wherever the mark falls
        for (int y = rc.top + 1; y < rc.bottom - 1; ++y)
            for (int x = rc.left; x < rc.left + 400; ++x) {
                const COLORREF c = cap.at(x, y);
                n += int(GetBValue(c)) - int(GetRValue(c)) > 40 && GetBValue(c) > 80;
            }
        return n;
    };
    const int iWhole = markPixels(400);
    ASSERT_GT(iWhole, 40) << "the mark is drawn";
    const int iExtent = int(pName->GetCellExtent(nullptr).cx);
    EXPECT_EQ(markPixels(iExtent), iWhole) << "column " << iExtent << " px";
    parent.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Skins, GridPanelRender,
                         ::testing::Values(RenderCase{ESTBlack, "grid_panel_black.png"},
                                           RenderCase{ESTWhite, "grid_panel_white.png"}));

} // namespace

namespace {

// The plain grid of dialogs: system colours, grid lines, a selected cell with its frame.
TEST(GridPlainRender, DialogTableWithSystemColours)
{
    CGridParent parent;
    ASSERT_TRUE(parent.CreateTop(420, 200));
    CGridCtrl grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 420, 200), &parent, kGridId, WS_CHILD | WS_VISIBLE));
    grid.SetColumnCount(4);
    grid.SetFixedRowCount(1);
    grid.SetRowCount(6);
    const wchar_t* heads[] = {L"日期", L"品种", L"数量", L"成交价"};
    for (int c = 0; c < 4; ++c) {
        grid.SetItemText(0, c, heads[c]);
        grid.SetColumnWidth(c, 100);
    }
    for (int r = 1; r < 6; ++r) {
        CString t;
        t.Format(L"2024-06-%02d", r + 3);
        grid.SetItemText(r, 0, t);
        grid.SetItemText(r, 1, r % 2 ? L"沪深300" : L"黄金");
        t.Format(L"%d", r * 100);
        grid.SetItemText(r, 2, t);
        grid.SetItemFormat(r, 2, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
        t.Format(L"%.2f", 3500.0 + r * 12.5);
        grid.SetItemText(r, 3, t);
        grid.SetItemFormat(r, 3, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    grid.SetFocusCell(2, 1);
    grid.SetSelectedRange(2, 1, 2, 1);
    grid.Refresh();
    pt::Pump();
    ASSERT_TRUE(pt::RenderToPng(parent.m_hWnd, pt::OutputPath("grid_plain.png")));
    CRect rc;
    ASSERT_TRUE(grid.GetCellRect(0, 2, &rc));
    EXPECT_EQ(pt::RenderedPixel(grid.m_hWnd, rc.left + 3, rc.top + 3), ::GetSysColor(COLOR_BTNFACE));
    ASSERT_TRUE(grid.GetCellRect(3, 2, &rc));
    EXPECT_EQ(pt::RenderedPixel(grid.m_hWnd, rc.left + 3, rc.top + 3), ::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(pt::RenderedPixel(grid.m_hWnd, rc.left + 3, rc.bottom - 1), RGB(192, 192, 192));  // grid line
    ASSERT_TRUE(grid.GetCellRect(2, 1, &rc));
    EXPECT_EQ(pt::RenderedPixel(grid.m_hWnd, rc.right - 6, rc.CenterPoint().y), ::GetSysColor(COLOR_HIGHLIGHT));
    parent.DestroyWindow();
}

} // namespace

namespace {

// A header of several lines puts the sort arrow beside its widest line, not where all its
// lines side by side would end.
TEST(GridSortArrow, BesideTheWidestLineOfAHeaderOfSeveralLines)
{
    CSkinScope skin(ESTBlack);
    CGridParent parent;
    ASSERT_TRUE(parent.CreateTop(420, 200));
    CGridCtrlSys grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 420, 200), &parent, kGridId, WS_CHILD | WS_VISIBLE));
    grid.ShowGridLine(FALSE);
    grid.SetColumnCount(2);
    grid.SetRowCount(3);
    grid.SetFixedRowCount(1);
    grid.SetColumnWidth(0, 100);
    grid.SetColumnWidth(1, 150);
    grid.SetRowHeight(0, 60);
    grid.SetItemText(0, 1, L"超大单\n净额\n(万元)");
    grid.SetItemFormat(0, 1, DT_RIGHT | DT_WORDBREAK | DT_NOPREFIX);
    grid.SetSortColumn(1);
    grid.SetSortAscending(FALSE);
    grid.Refresh();
    pt::Pump();
    CRect rcHead;
    ASSERT_TRUE(grid.GetCellRect(0, 1, &rcHead));
    COLORREF back = pt::RenderedPixel(grid.m_hWnd, rcHead.left + 2, rcHead.top + 2);
    // The leftmost drawn pixel of the header cell: the arrow left of a right-aligned header.
    int left = rcHead.right;
    for (int y = rcHead.top + 1; y < rcHead.bottom - 1; ++y)
        for (int x = rcHead.left + 1; x < rcHead.right - 1; ++x)
            if (pt::RenderedPixel(grid.m_hWnd, x, y) != back)
                left = std::min(left, x);
    ASSERT_LT(left, rcHead.right);
    // The widest line ("(万元)") is well under half the cell: so is the arrow beside it.
    EXPECT_GT(left, rcHead.left + rcHead.Width() / 2);
    parent.DestroyWindow();
}

} // namespace
