// The war zone as the user sees it, in both skins: the view filled by hand (status tables,
// stock grid, sell grid and tips), the loading shade, the compound-sort dialog and a sell-tip
// window; each picture is saved and checked for its texts' ink.
#include "ctrlpack/SkinManager.h"
#include "warzone_view_support.h"

#include <fstream>
#include <string>
#include <vector>

using namespace warzonetest;
using namespace zvq_cloudengine;

namespace {

// Pixels inside the rectangle that differ from its first pixel.
int Ink(const platform::test::Capture& cap, const CRect& rc)
{
    // An empty rectangle has no first pixel to compare with, so it counts as no ink, which the
    // callers' "greater than" checks then report.
    if (rc.IsRectEmpty())
        return 0;
    // The top left pixel stands for the background, so the rectangle must start on plain
    // background. A cell filled evenly with one colour gives 0, whatever the skin. The loops clip
    // only at the right and bottom, so left and top must lie inside the capture.
    const COLORREF bk = cap.at(rc.left, rc.top);
    int n = 0;
    for (int y = rc.top; y < rc.bottom && y < cap.height; ++y)
        for (int x = rc.left; x < rc.right && x < cap.width; ++x)
            n += cap.at(x, y) != bk;
    return n;
}

// Stands in for the dialog's owner. The last selection reported is also what GetSortSelection
// hands back, so the candidates a test puts into sel before the dialog opens are its input.
class SortSink : public ISinkWarZoneResultSort {
public:
    T_WarZoneSortSelection sel;
    // Every report in call order with its confirmed flag; the test tells the opening report, the
    // confirmation and the reset apart by their position here.
    std::vector<std::pair<T_WarZoneSortSelection, bool>> set;
    void SetSortSelection(T_WarZoneSortSelection s, bool confirmed) override
    {
        sel = s;
        set.emplace_back(s, confirmed);
    }
    void GetSortSelection(T_WarZoneSortSelection& s) override { s = sel; }
};

// Calls the view's handlers directly instead of posting closures, so the data is handed over on
// the calling thread without a pump. The view's window must already exist.
void Feed(TestWarZoneView& v)
{
    T_WarZonePublicConfig c = MakeConfig();
    c.tableFields = {Field(L"symbol", L"股票代码", false, L"", true), Field(L"title", L"股票名称"),
                     Field(L"rotate_90", L"轮动A", true), Field(L"i_gjhy", L"股价活跃度", false, L"", true),
                     Field(L"reason", L"入选理由")};
    c.sortableFields = {{L"symbol", L"股票代码"}, {L"i_gjhy", L"股价活跃度"}};
    v.m_SectorsParam.mode = L"rotate";
    v.m_SectorsParam.period = L"Min60";
    v.m_SectorsParam.date = L"2026-12-17";
    v.m_PublicConfig = c;
    T_WarZoneRecord r;
    r.zhanqu = {Sector(L"Z1", L"科技战区", L"轮动中", L"持仓", L"rotate_10"), Sector(L"Z2", L"消费战区", L"轮空", L"空仓", L"rotate_10")};
    r.hangye = {Sector(L"B1", L"银行", L"开始轮动", L"开仓"), Sector(L"B2", L"券商", L"轮动中"), Sector(L"B3", L"保险", L"轮空")};
    T_WarZoneSectorsResult stocks;
    // Six stocks with distinct texts: i = 3 gives 600003.SS with the score text 63.5. The score's
    // code equals that of the table field i_gjhy.
    for (int i = 0; i < 6; ++i) {
        T_WarZoneSectorStock s;
        s.symbol.Format(L"60000%d.SS", i);
        s.reason = L"放量突破";
        T_WarZoneScoreDetail d;
        d.code = L"i_gjhy";
        d.scoreTips.Format(L"%d.5", 60 + i);
        d.colorHex = L"#E83A3A";
        s.scores = {d};
        stocks.push_back(s);
    }
    T_WarZoneStrategyRecord pos;
    // Prices run from 10.5 to 13.5, and the reason alternates: i = 0 and 2 are hour sells, i = 1
    // and 3 long-term sells.
    for (int i = 0; i < 4; ++i) {
        T_WarZonePosition p;
        p.symbol.Format(L"00000%d.SZ", i + 1);
        p.posPrice = 10.5f + i;
        p.posTime = L"2026-12-17 10:30";
        p.reason = i % 2 ? L"长线卖出" : L"小时卖出";
        pos.push_back(p);
    }
    v.OnPublicConfig(&c);
    v.OnWarZoneRecord(&r);
    v.OnSectorsResult(&stocks);
    v.OnStrategyRecordResult(&pos);
    T_WarZoneStrategyRecordWarn warn;
    // Three warnings at 10:10:00, 10:11:00 and 10:12:00; only the middle one has the period Day1,
    // so both periods occur.
    for (int i = 0; i < 3; ++i) {
        T_WarZonePosition p;
        p.symbol.Format(L"60010%d.SS", i);
        p.posTime.Format(L"10:1%d:00", i);
        p.period = i == 1 ? L"Day1" : L"Min60";
        warn.positions.push_back(p);
    }
    v.OnStrategyRecordWarn(&warn);
}

TEST_F(WarZoneViewTest, TheFilledViewInBothSkins)
{
    MakeView(MarketTime(2026, 12, 17, 10, 45), CRect(0, 0, 1400, 860));
    Feed(*view);
    // The skin belongs to the one shared manager, not to the view, so it is remembered here and
    // put back after the loop; otherwise later tests would run in skin 1.
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin : {0, 1}) {
        SCOPED_TRACE(skin);
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        // The view is notified by hand after the change, then repainted at once with all its
        // children, so that the picture and the capture show the new skin.
        view->SkinNotifyUpdate(E_SkinFaceUpdate(0));
        ::RedrawWindow(view->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        platform::test::Pump();
        ASSERT_TRUE(platform::test::RenderToPng(view->m_hWnd, platform::test::OutputPath(skin ? "warzone_view_white.png" : "warzone_view_black.png")));
        const platform::test::Capture cap = platform::test::CaptureWindow(view->m_hWnd);
        auto* status = view->Com<CWarZoneStatus>(CIoViewWarZone::kComSectorStatus);
        CRect rcHead;
        // The cell's rectangle is relative to the grid, while the capture is of the whole view.
        // The grid's own position, turned from screen into view coordinates, is therefore added: a
        // cell at (0, 20) in a grid at (10, 40) is looked up at (10, 60).
        ASSERT_TRUE(status->GetGrid().GetCellRect(1, 1, &rcHead));
        CRect rcGrid;
        status->GetGrid().GetWindowRect(&rcGrid);
        view->ScreenToClient(&rcGrid);
        rcHead.OffsetRect(rcGrid.TopLeft());
        EXPECT_GT(Ink(cap, rcHead), 20) << "no sector name drawn";
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

// The loading shade dims the view: under a compositor what lies below shows through it;
// without one the layer shows its own pixels.
TEST_F(WarZoneViewTest, TheLoadingShadeLetsTheViewShowThroughUnderACompositor)
{
    MakeView(MarketTime(2026, 12, 17, 10, 45), CRect(0, 0, 900, 600));
    Feed(*view);
    CRect rc;
    view->GetClientRect(&rc);
    // From here on rc is in screen coordinates, as both the screen capture and the placement of
    // the shade need it.
    view->ClientToScreen(&rc);
    // The view's part of the screen, saved as a picture (binary PPM).
    auto capture = [&](const char* name) {
        // The whole screen is read, not the view's window, because the blend of a layered window
        // with what lies below it exists only there.
        const platform::test::Capture screen = platform::test::CaptureScreen();
        std::vector<COLORREF> pixels;
        // Binary mode matters: in text mode Windows would write each byte of value 10 as two bytes
        // and shift all pixels after it.
        std::ofstream picture(platform::test::OutputPath(name), std::ios::binary);
        picture << "P6\n" << rc.Width() << " " << rc.Height() << "\n255\n";
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x) {
                const COLORREF c = screen.at(x, y);
                // Pixels are stored row by row over the same rc, so one index means the same
                // screen position in every capture.
                pixels.push_back(c);
                const char rgb[3] = {char(GetRValue(c)), char(GetGValue(c)), char(GetBValue(c))};
                picture.write(rgb, 3);
            }
        return pixels;
    };
    auto differing = [](const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += a[i] != b[i];
        return n;
    };
    view->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    platform::test::Pump();
    const std::vector<COLORREF> bare = capture("warzone_view_unshaded.ppm");
    auto shaded = [&](int compositor, const char* name) {
        // The compositor state is set before the shade is created and set to -1 after it is gone,
        // so a forced state does not reach the next call or test.
        platform::test::SetCompositorRunning(compositor);
        auto* shade = new CDlgLoadingShade(L"Tab\\Shade\\Shade.xml");
        shade->SetPlacement(rc.TopLeft(), rc.Size());
        const HWND hShade = shade->Create(view->m_hWnd, L"  ", 0x96C80000, 0);
        EXPECT_TRUE(::IsWindow(hShade));
        platform::test::Pump();
        EXPECT_NE(::GetWindowLongW(hShade, GWL_EXSTYLE) & WS_EX_LAYERED, 0) << "the layout asks for a layered window";
        // The capture has to be taken while the shade is still up; the pump after its destruction
        // lets the view be seen bare again.
        const std::vector<COLORREF> pixels = capture(name);
        ::DestroyWindow(hShade);
        platform::test::Pump();
        platform::test::SetCompositorRunning(-1);
        return pixels;
    };
    const std::vector<COLORREF> opaque = shaded(0, "warzone_shade_over_view_no_compositor.ppm");
    const std::vector<COLORREF> dimmed = shaded(1, "warzone_shade_over_view.ppm");
    const size_t all = bare.size();
    // Guards the comparisons below, which would mean little over a blank white view. With a client
    // area of 900 by 600 there are 540000 pixels, and more than 54000 must differ.
    ASSERT_GT(differing(bare, std::vector<COLORREF>(all, RGB(255, 255, 255))), all / 10) << "the view shows something";
    EXPECT_GT(differing(opaque, bare), all / 10) << "without a compositor the shade covers the view";
    // Together with the next check this pins down a real blend: a fully opaque shade would equal
    // the first capture, a fully transparent one the bare view.
    EXPECT_GT(differing(dimmed, opaque), all / 10) << "under a compositor the view shows through";
    EXPECT_GT(differing(dimmed, bare), all / 10) << "and is dimmed";
}

TEST_F(WarZoneViewTest, ShadeSortDialogAndTipWindowPictures)
{
    MakeView(MarketTime(2026, 12, 17, 10, 45), CRect(0, 0, 900, 600));
    Feed(*view);
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin : {0, 1}) {
        SCOPED_TRACE(skin);
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        const std::string suffix = skin ? "_white.png" : "_black.png";

        auto* shade = new CDlgLoadingShade(L"Tab\\Shade\\Shade.xml");
        CRect rc;
        view->GetClientRect(&rc);
        view->ClientToScreen(&rc);
        shade->SetPlacement(rc.TopLeft(), rc.Size());
        const HWND hShade = shade->Create(view->m_hWnd, L"  ", 0x96C80000, 0);
        ASSERT_TRUE(::IsWindow(hShade));
        platform::test::Pump();
        CRect rcShade;
        ::GetWindowRect(hShade, &rcShade);
        // The placement was given as a corner and a size in screen coordinates, and the window
        // must cover the view's client area exactly.
        EXPECT_EQ(rcShade, rc);
        ASSERT_TRUE(platform::test::RenderToPng(hShade, platform::test::OutputPath("warzone_shade" + suffix)));
        ::DestroyWindow(hShade);
        platform::test::Pump();

        SortSink sink;
        sink.sel.candidates = {{L"symbol", L"股票代码"}, {L"i_gjhy", L"股价活跃度"}, {L"i_lnhy", L"量能活跃"}, {L"reason", L"理由"}};
        auto* dlg = new CDlgCompoundSort(L"Tab\\ZoneResult\\sort.xml");
        // The sink must be set before Create, because the dialog already reports its default
        // selection while opening, as the checks below expect.
        dlg->SetSink(&sink);
        const HWND hDlg = dlg->Create(view->m_hWnd, L"DuiDlg", 0x96C80000, 0);
        ASSERT_TRUE(::IsWindow(hDlg));
        platform::test::Pump();
        // No keys and four candidates: the first three, ascending, not confirmed.
        ASSERT_FALSE(sink.set.empty());
        EXPECT_FALSE(sink.set.front().second);
        ASSERT_EQ(sink.sel.keys.size(), 3u);
        // Boxes count from 0, so box 1 shows the second candidate, and by its title rather than
        // its code.
        EXPECT_EQ(CString(dlg->FieldBox(1)->GetText().GetData()), CString(L"股价活跃度"));
        // Item 1 of the third order box is descending; after Confirm it must come back in keys[2]
        // as both text and index, with the first key untouched.
        dlg->OrderBox(2)->SelectItem(1, false, true);
        ASSERT_TRUE(platform::test::RenderToPng(hDlg, platform::test::OutputPath("warzone_sort" + suffix)));
        dlg->Confirm();
        ASSERT_TRUE(sink.set.back().second);
        EXPECT_EQ(sink.sel.keys[2].order, CString(L"desc"));
        EXPECT_EQ(sink.sel.keys[2].orderIndex, 1);
        EXPECT_EQ(sink.sel.keys[0].code, CString(L"symbol"));
        // "恢复默认" reports the empty list first, then the three defaults.
        const size_t n = sink.set.size();
        dlg->RestoreDefaults();
        // With n reports before the reset, set[n] is the first one it causes; the assertion also
        // keeps that index within range.
        ASSERT_GE(sink.set.size(), n + 2);
        EXPECT_TRUE(sink.set[n].first.keys.empty());
        EXPECT_EQ(sink.set.back().first.keys.size(), 3u);
        ::DestroyWindow(hDlg);
        platform::test::Pump();

        auto* strategy = view->Com<CWarZoneStrategy>(CIoViewWarZone::kComStrategy);
        CListSellTip* tips = strategy->GetHourList();
        ASSERT_NE(tips, nullptr);
        // The list is up and filled only because Feed supplied positions and warnings; nothing in
        // this test opens it.
        ASSERT_TRUE(tips->IsShown());
        ASSERT_FALSE(tips->GetItems().empty());
        ::RedrawWindow(tips->GetHWND(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        platform::test::Pump();
        ASSERT_TRUE(platform::test::RenderToPng(tips->GetHWND(), platform::test::OutputPath("warzone_tips" + suffix)));
        const platform::test::Capture cap = platform::test::CaptureWindow(tips->GetHWND());
        // The capture is of the tip window itself, so this strip of 242 by 18 pixels at its top
        // needs no offset. Ink shows that something is drawn there, and the next check that the
        // title is the right text.
        EXPECT_GT(Ink(cap, CRect(8, 4, 250, 22)), 30) << "no title";
        EXPECT_EQ(tips->GetTitle(), CString(L"卖出提示-小时决策"));
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

}  // namespace
