// The A/H comparison's window: display requests from the cache, bound views, opening a share by
// double click and Enter, scrolling and resizing requests, the header click, font changes
// rescaling the columns, the context menu; pictures in both skins.
#include "ah_report_support.h"
#include "../../picture_checks.h"

#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/SkinManager.h"

#include <cmath>

using namespace ahtest;

namespace {

// Drives the view as a real window: the tests ask for cells by grid row and column, send messages,
// move a frozen clock, and then read what the test view noted in sent, linked, charts and menus.
// Grid row 0 is the header, so the pair with index i stands in row i + 1. The cache and the cell
// values go by column type instead, which differs from the grid column: column 13 has type 18.
class AHReportGrid : public AHReportTest {
protected:
    const char* Folder() const override { return "ahreport_grid"; }
};

// A view that only records the merchandise it is handed.
class CBoundProbe : public CIoViewAHReport {
public:
    std::vector<CMerch*> got;
    int forced = 0;
    // The base is not called, so a probe works without a window or a center manager.
    void OnVDataMerchChanged(int, const CString&, CMerch* pMerch) override { got.push_back(pMerch); }
    void OnVDataForceUpdate() override { ++forced; }
};

TEST_F(AHReportGrid, DisplayRequestsFillHeaderAndRowsFromTheCache)
{
    WritePairs(MarketPairs());
    CTestAHReport& v = Make(1400, 400);
    GV_ITEM head = v.Cell(0, 11);
    EXPECT_EQ(U8(head.strText), "H折让价");
    // In the header, the item data is the column type; column 13 below gives 18.
    EXPECT_EQ(head.lParam, 11);
    EXPECT_EQ(head.crBkClr, v.GetIoViewColor(E_SysColor(14)));
    EXPECT_EQ(U8(v.Cell(0, 13).strText), "时间");
    EXPECT_EQ(v.Cell(0, 13).lParam, 18);
    GV_ITEM row = v.Cell(1, 0);
    EXPECT_EQ(U8(row.strText), "00386");
    // In the data rows, the item data is the pair's index, not a column type: row 1 gives 0 and
    // row 8 gives 7 in whichever column.
    EXPECT_EQ(row.lParam, 0);
    EXPECT_EQ(v.Cell(8, 6).lParam, 7);
    EXPECT_EQ(U8(v.Cell(8, 6).strText), " 601988");
    // A row past the pairs.
    EXPECT_EQ(v.Cell(9, 0).lParam, -1);
    // Change and discount columns are symbol cells.
    auto* cell = dynamic_cast<CGridCellNormalSys*>(v.GetGrid().GetDefaultVirtualCell());
    ASSERT_NE(cell, nullptr);
    for (int col = 0; col < 14; ++col) {
        // Called for its side effect. One virtual cell serves the whole grid and carries the
        // symbol setting of the last cell asked for, so the setting has to be read right after the
        // request.
        v.Cell(1, col);
        const int type = v.GetHeaders()[col].columnId;
        const bool symbol = type == 3 || type == 4 || type == 8 || type == 9 || type == 11 || type == 12;
        EXPECT_EQ(cell->GetShowSymbol(), symbol ? 4 : 0) << "column " << col;
    }
    // A cached cell is served as it was cached, even when the price moved meanwhile.
    CMerch* h = Find(L"00386", 2002);
    SetPrice(h, 4.5f, 4.4f);
    const CString first = v.Cell(1, 2).strText;
    // Changed without a push, so nothing tells the view to compute the cell again.
    SetPrice(h, 4.7f, 4.4f);
    EXPECT_EQ(v.Cell(1, 2).strText, first);
}

TEST_F(AHReportGrid, SelectionDrivesTheBoundViewsOrTheLinkedOnes)
{
    // The H code of the second pair is unknown, which makes row 2 a row with only an A share.
    WritePairs({{1, "600028", 2002, "00386"}, {1, "601857", 1, "99990"}});
    CTestAHReport& v = Make();
    CMerch* h = Find(L"00386", 2002);
    CMerch* a = Find(L"600028", 1);
    CBoundProbe first, second;
    first.SetRelativeID(L"k2");
    second.SetRelativeID(L"k3");

    // No ids: the linked views get the H share; a row with only an A share changes nothing.
    v.OnGridSelChanged(1);
    v.OnGridSelChanged(2);
    ASSERT_EQ(v.linked.size(), 1u);
    EXPECT_EQ(v.linked[0], h);

    struct Case {
        const char* name;
        const wchar_t* ids;
        std::vector<CIoViewBase*> open;
        std::vector<CMerch*> firstGets, secondGets;
    };
    // The ids are walked in their written order and those without an open view are skipped: the H
    // share goes to the first one found, the A share to the second. With k9,k3 and no view k9, k3
    // therefore gets the H share, not the A share.
    const Case cases[] = {
        {"two ids, only the second open: it gets the H share", L"k9,k3", {&second}, {}, {h}},
        {"both open: H then A", L"k2,k3", {&first, &second}, {h}, {a}},
        {"the list order decides, not the ids'", L"k3,k2", {&first, &second}, {a}, {h}},
        {"no id matches: nothing", L"x,y", {&first, &second}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        first.got.clear(), second.got.clear();
        v.linked.clear();
        // Drops the ids of the case before, so each case starts from its own list only.
        v.ClearBindIds();
        v.SetBindRelativeViewId(c.ids);
        v.frameViews.RemoveAll();
        for (CIoViewBase* p : c.open)
            v.frameViews.Add(p);
        v.OnGridSelChanged(1);
        EXPECT_EQ(first.got, c.firstGets);
        EXPECT_EQ(second.got, c.secondGets);
        // Once ids are set, the linked views get nothing, not even when none of the ids matches an
        // open view.
        EXPECT_TRUE(v.linked.empty());
    }
    // The count is not cleared between the cases; it shows that a bound view is also told to
    // update, not just handed the merchandise.
    EXPECT_GT(second.forced, 0);
    // Without a main frame nothing is handed on.
    v.frame = false;
    // Without ids the linked views would be next in turn, as at the start of the test, so the
    // empty list is due to the missing frame.
    v.ClearBindIds();
    v.OnGridSelChanged(1);
    EXPECT_TRUE(v.linked.empty());
}

TEST_F(AHReportGrid, DoubleClickAndEnterOpenTheShareOfTheColumn)
{
    // The second pair has no H share, so a double click on its H columns has nothing to open.
    WritePairs({{1, "600028", 2002, "00386"}, {1, "601857", 2002, "99990"}});
    CTestAHReport& v = Make();
    CMerch* h = Find(L"00386", 2002);
    CMerch* a = Find(L"600028", 1);
    struct Case {
        int row, col;
        CMerch* want;
    };
    // Columns 1 and 5 belong to the H share, 6, 7 and the discount in 11 to the A share. Row 0 is
    // the header and row 5 lies past the two pairs; both open nothing.
    for (const Case& c : {Case{1, 11, a}, Case{1, 1, h}, Case{1, 5, h}, Case{1, 6, a}, Case{2, 1, nullptr},
                          Case{2, 7, Find(L"601857", 1)}, Case{0, 1, nullptr}, Case{5, 1, nullptr}}) {
        v.charts.clear();
        v.OnGridDblClick(c.row, c.col);
        if (c.want) {
            ASSERT_EQ(v.charts.size(), 1u) << c.row << "," << c.col;
            EXPECT_EQ(v.charts[0], c.want);
        } else {
            EXPECT_TRUE(v.charts.empty()) << c.row << "," << c.col;
        }
    }
    // Enter: repeat 1 and the main or keypad key only.
    v.GetGrid().SetSelectedRange(1, 0, 1, 13);
    // Enter goes by the focus cell; column 0 belongs to the H share.
    v.GetGrid().SetFocusCell(1, 0);
    struct Key {
        UINT rep, flags;
        bool opens;
    };
    // The low byte of the flags is the scan code, 28 for Enter. 284 is 256 + 28, the extended key
    // on the keypad, and 0x401C is 28 with the bit for a key that was already down. The code 29 is
    // another key, and a repeat count of 2 is refused.
    for (const Key& k : {Key{1, 28, true}, Key{1, 284, true}, Key{1, 0x401C, true}, Key{2, 28, false}, Key{1, 29, false}}) {
        v.charts.clear();
        EXPECT_EQ(v.TestKeyDown(VK_RETURN, k.rep, k.flags) != FALSE, k.opens) << k.rep << "/" << k.flags;
        EXPECT_EQ(v.charts.size(), k.opens ? 1u : 0u);
    }
    EXPECT_EQ(v.GetMerchXml(), h);
    // Without a frame nothing opens.
    v.frame = false;
    v.charts.clear();
    v.OnGridDblClick(1, 1);
    EXPECT_TRUE(v.charts.empty());
}

TEST_F(AHReportGrid, ScrollBurstsEndInOneRequest)
{
    WritePairs(MarketPairs());
    CTestAHReport& v = Make(900, 150);
    // Timers now run only as far as AdvanceClock moves the time, so the limits below do not depend
    // on the machine's speed.
    pt::FreezeClock(true);
    v.sent.clear();
    // Notices at 0, 20 and 40 ms, with the clock at 60 ms after the loop. A timer of 50 ms started
    // by the first notice alone would have fired by then; that no request is out shows that each
    // notice starts the wait again.
    for (int i = 0; i < 3; ++i) {
        v.SendMessage(XSB_MSG_SCROLLED, WPARAM(v.GetVertBar().GetSafeHwnd()), 0);
        pt::AdvanceClock(20);
        pt::Pump();
    }
    EXPECT_EQ(v.Requests("rt"), 0);
    pt::AdvanceClock(29);
    pt::Pump();
    EXPECT_EQ(v.Requests("rt"), 0) << "49 ms after the last notice";
    // Now 51 ms after the last notice, just past the wait.
    pt::AdvanceClock(2);
    pt::Pump();
    EXPECT_EQ(v.Requests("rt"), 1);
    pt::AdvanceClock(200);
    pt::Pump();
    EXPECT_EQ(v.Requests("rt"), 1) << "the timer ran once";
    // Another window's notice is ignored (and answered 1).
    EXPECT_EQ(v.SendMessage(XSB_MSG_SCROLLED, WPARAM(v.GetGrid().GetSafeHwnd()), 0), 1);
    // Twice the wait, so a timer started by the foreign notice would have run out by now.
    pt::AdvanceClock(100);
    pt::Pump();
    EXPECT_EQ(v.Requests("rt"), 1);
    // The clock belongs to the platform layer and not to this view, so it has to be set going
    // again.
    pt::FreezeClock(false);
}

TEST_F(AHReportGrid, GrowingRequestsOnceShrinkingNever)
{
    WritePairs(MarketPairs());
    CTestAHReport& v = Make(900, 150);
    // Creating the view sends requests of its own; only those caused by the resizing are to be
    // counted.
    v.sent.clear();
    const int rows = v.GetVisibleRows();
    v.MoveWindow(0, 0, 900, 400);
    pt::Pump();
    EXPECT_GT(v.GetVisibleRows(), rows);
    EXPECT_EQ(v.Requests("rt"), 1);
    v.MoveWindow(0, 0, 900, 200);
    pt::Pump();
    // The count runs on from the growing, so a total of 1 means that the shrinking added none.
    EXPECT_EQ(v.Requests("rt"), 1);
}

TEST_F(AHReportGrid, RowCountFollowsTheTextHeight)
{
    CTestAHReport& v = Make(900, 230);
    CClientDC dc(&v);
    CFont* pOld = dc.SelectObject(v.GetIoViewFontObject(E_SysFont(0)));
    const int h = dc.GetTextExtent(CString(L"行高度测试")).cy;
    // The old font goes back before the device context is destroyed, as a font must not be deleted
    // while it is selected.
    dc.SelectObject(pOld);
    ASSERT_GT(h, 0);
    // A partly visible last row counts too: with a text height of 20, 230 / 20 gives 11, plus 1 is
    // 12. The view's full height is used, not the grid's 218.
    EXPECT_EQ(v.GetVisibleRows(), 230 / h + 1);
    CRect rc;
    v.GetGrid().GetWindowRect(&rc);
    v.ScreenToClient(&rc);
    EXPECT_EQ(rc, CRect(0, 0, 900 - 12, 230 - 12));
}

TEST_F(AHReportGrid, HeaderClickKeepsTheFileOrder)
{
    WritePairs(MarketPairs());
    CTestAHReport& v = Make(1400, 400);
    // Gives the first and the last pair the same price in the clicked column; sorting by it would
    // tend to bring the two together instead of leaving them in rows 1 and 8.
    for (CMerch* m : {Find(L"00386", 2002), Find(L"03988", 2002)})
        SetPrice(m, 1, 1);
    CRect rc;
    v.GetGrid().GetCellRect(0, 2, &rc);
    pt::Click(v.GetGrid().GetSafeHwnd(), rc.CenterPoint().x, rc.CenterPoint().y);
    pt::Pump();
    EXPECT_EQ(U8(v.Cell(1, 0).strText), "00386");
    EXPECT_EQ(U8(v.Cell(8, 0).strText), "03988");
}

TEST_F(AHReportGrid, FontChangeRescalesTheColumnsByTheExtentRatio)
{
    CTestAHReport& v = Make(1400, 400);
    // A fixed extent in place of a measured one, so the ratio below is exactly 1100 / 1000
    // whatever fonts are installed. ResetGridRows takes it as the base for later changes.
    v.extent = CSize(1000, 20);
    v.ResetGridRows();
    ASSERT_EQ(v.GetColumnExtent().cx, 1000);
    const int w1 = v.GetGrid().GetColumnWidth(1);  // 160
    v.extent = CSize(1100, 22);
    v.SkinNotifyUpdate(E_SkinFaceUpdate(0));
    // A width of 160 becomes 176.
    EXPECT_EQ(v.GetGrid().GetColumnWidth(1), int(std::lround(w1 * 1.1)));
    EXPECT_EQ(v.GetColumnExtent().cx, 1100);
    // The same fonts again: no change; colours keep the widths.
    v.SkinNotifyUpdate(E_SkinFaceUpdate(0));
    EXPECT_EQ(v.GetGrid().GetColumnWidth(1), int(std::lround(w1 * 1.1)));
    v.SkinNotifyUpdate(E_SkinFaceUpdate(1));
    EXPECT_EQ(v.GetGrid().GetColumnWidth(1), int(std::lround(w1 * 1.1)));
}

TEST_F(AHReportGrid, ContextMenuIsTheViewsMenu)
{
    CTestAHReport& v = Make();
    v.ShowContextMenu();
    ASSERT_EQ(v.menus.size(), 1u);
    const std::vector<CString>& items = v.menus[0];
    for (const wchar_t* want : {L"返回", L"插入内容", L"关闭内容", L"分割窗口", L"版面布局", L"加入到自选  ALT+Z",
                                L"栏目设置"}) {
        bool found = false;
        // Only looks for the entry; its position and other entries in the menu are left open.
        for (const CString& s : items)
            found = found || s == want;
        EXPECT_TRUE(found) << U8(want);
    }
    // Right button on the grid: the menu comes through the view's own message.
    CRect rc;
    v.GetGrid().GetCellRect(0, 1, &rc);
    WritePairs(MarketPairs());
    // Writing the file does not change the view; this call makes it read the pairs, and only then
    // is there a row 1 to click on.
    v.OnVDataAHsymUpdate();
    v.GetGrid().GetCellRect(1, 1, &rc);
    pt::Click(v.GetGrid().GetSafeHwnd(), rc.CenterPoint().x, rc.CenterPoint().y, 1);
    pt::Pump();
    // One menu from the direct call and one from the click.
    EXPECT_EQ(v.menus.size(), 2u);
}

TEST_F(AHReportGrid, PicturesInBothSkins)
{
    // The path of the pair file is empty while nobody is logged in, so the list could not be
    // stored.
    ASSERT_TRUE(LogIn(L"ahpictures"));
    for (int skin : {ESTBlack, ESTWhite}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        CTestAHReport& v = Make(1500, 300, true);
        // The qualified name calls the view's own function, which gives the logged-in user's path.
        v.pairPath = v.CIoViewAHReport::GetPairFilePath();
        // Asks for the list once more, now that its answer has a place to be written to.
        v.SendMessage(CIoViewAHReport::kMsgRequestAHList, 0, 0);
        Settle();
        ASSERT_EQ(v.GetLines().GetSize(), 8);
        // Selects a row so that the picture also shows the selection's colours.
        v.GetGrid().SetSelectedRange(2, 0, 2, 13);
        v.GetGrid().SetFocusCell(2, 0);
        v.ResetGridRows();
        v.RedrawAll();
        pt::Pump();
        EXPECT_NE(v.Cell(1, 11).strText, CString()) << "the discounts are filled";
        const std::string name = std::string("ah_report") + (skin == ESTWhite ? "_white.png" : "_black.png");
        // Draws the parent, so the parts of the view outside the grid are in the picture too.
        ASSERT_TRUE(pt::RenderToPng(v.GetParent()->m_hWnd, pt::OutputPath(name)));
        EXPECT_TRUE(picture::GridTextsDrawn(v.GetGrid())) << name;
    }
    // The skin is set for the whole process, so it goes back to black for the tests that follow.
    CSkinManager::Ins()->ChangeSkinType(ESTBlack, CString(), false);
}

}  // namespace

TEST_F(AHReportGrid, NothingDrawsWhileTheSplitIsTrackedAndAllDrawsAgainAfter)
{
    WritePairs(MarketPairs());
    CTestAHReport& v = Make(1400, 400);
    // The flag is a switch and not a counter: after two calls with 1, a single 0 releases the
    // lock. The second round shows that it can be locked again.
    const struct {
        DWORD flag;
        bool locked;
    } steps[] = {{1, true}, {1, true}, {0, false}, {1, true}, {0, false}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.flag);
        v.SetBiSplitTrackDelFlag(s.flag);
        // Asks for a paint during the lock as well, so that a paint cannot undo it.
        v.Invalidate();
        platform::test::Pump();
        EXPECT_EQ(v.IsLockRedraw() != FALSE, s.locked);
        // The grid window itself is hidden while the split is tracked and has to come back
        // afterwards.
        EXPECT_EQ(v.GetGrid().IsWindowVisible() != FALSE, !s.locked);
    }
}
