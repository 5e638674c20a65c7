// The war zone's sort dialog, stock-choice combo box and loading shade in their skin images:
// which image each control takes per state, that every named image is in the skin zip, that
// the windows draw those images (not plain colours) in the normal, hot and pushed states, and
// that the shade is up while the view waits and gone after.
#include "ctrlpack/SkinManager.h"
#include "warzone_view_support.h"

#include <cstdlib>
#include <string>

using namespace warzonetest;
using namespace DuiLib;

namespace {

const wchar_t kBtnNon[] = L"file='Tab/common/Button_Non.png' corner='2,2,2,2'";
const wchar_t kBtnHot[] = L"file='Tab/common/Button_Hot.png' corner='2,2,2,2'";
const wchar_t kComboNor[] = L"file='Tab/common/ComboBox/Combo_nor1.png' corner='2,2,20,2'";
const wchar_t kComboOver[] = L"file='Tab/common/ComboBox/Combo_over1.png' corner='2,2,20,2'";
const wchar_t kComboDown[] = L"file='Tab/common/ComboBox/Combo_down1.png' corner='2,2,20,2'";

class SortSink : public ISinkWarZoneResultSort {
public:
    T_WarZoneSortSelection sel;
    void SetSortSelection(T_WarZoneSortSelection s, bool) override { sel = s; }
    void GetSortSelection(T_WarZoneSortSelection& s) override { s = sel; }
};

bool Near(COLORREF a, COLORREF b, int tol = 3)
{
    return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= tol && std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= tol &&
           std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= tol;
}

// Pixel of a window's picture as it paints now.
COLORREF PixelAt(HWND hWnd, POINT pt)
{
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    platform::test::Pump();
    return platform::test::CaptureWindow(hWnd).at(pt.x, pt.y);
}

// The pointer at a client point of a window, as the window system routes it.
void MoveMouse(HWND hWnd, POINT pt)
{
    platform::test::MoveMouseTo(hWnd, pt.x, pt.y);
    platform::test::Pump();
}

class WarZoneSkinTest : public WarZoneViewTest {
protected:
    SortSink sink;
    CDlgCompoundSort* dlg = nullptr;
    HWND hDlg = nullptr;

    void OpenSortDialog()
    {
        sink.sel.candidates = {{L"symbol", L"股票代码"}, {L"i_gjhy", L"股价活跃度"}, {L"i_lnhy", L"量能活跃"}};
        dlg = new CDlgCompoundSort(L"Tab\\ZoneResult\\sort.xml");
        dlg->SetSink(&sink);
        hDlg = dlg->Create(view->m_hWnd, L"DuiDlg", 0x96C80000, 0);
        ASSERT_TRUE(::IsWindow(hDlg));
        platform::test::Pump();
    }
    void TearDown() override
    {
        if (hDlg && ::IsWindow(hDlg))
            ::DestroyWindow(hDlg);
        WarZoneViewTest::TearDown();
    }
    CControlUI* Find(const wchar_t* pszName) { return dlg->GetPaintManager()->FindControl(pszName); }
};

// Every button and box of the sort dialog takes its image per state; each image is in the zip.
TEST_F(WarZoneSkinTest, SortDialogControlsTakeTheirStateImages)
{
    MakeView(MarketTime(2026, 12, 17, 10, 45), CRect(0, 0, 900, 600));
    OpenSortDialog();
    struct Row {
        const wchar_t* name;
        const wchar_t *normal, *hot, *pushed;
    };
    const Row buttons[] = {
        {L"closebtn", L"file='Tab/common/close_normal.png'", L"file='Tab/common/close_hover.png'", L"file='Tab/common/close_pushed.png'"},
        {L"BtnDefalut", kBtnNon, kBtnHot, kBtnHot},
        {L"OK", kBtnNon, kBtnHot, kBtnHot},
        {L"Cancel", kBtnNon, kBtnHot, kBtnHot},
    };
    for (const Row& r : buttons) {
        SCOPED_TRACE(CStringA(r.name).GetString());
        auto* p = dynamic_cast<CButtonUI*>(Find(r.name));
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->GetNormalImage(), r.normal);
        EXPECT_STREQ(p->GetHotImage(), r.hot);
        EXPECT_STREQ(p->GetPushedImage(), r.pushed);
    }
    EXPECT_EQ(dynamic_cast<CButtonUI*>(Find(L"OK"))->GetText(), CDuiString(L"确定"));
    EXPECT_TRUE(Find(L"closebtn")->GetText().IsEmpty()) << "the glyph is the image";
    for (int i = 0; i < CDlgCompoundSort::kRows; ++i) {
        for (CComboUI* p : {dlg->FieldBox(i), dlg->OrderBox(i)}) {
            ASSERT_NE(p, nullptr) << i;
            SCOPED_TRACE(CStringA(p->GetName().GetData()).GetString());
            EXPECT_STREQ(p->GetNormalImage(), kComboNor);
            EXPECT_STREQ(p->GetHotImage(), kComboOver);
            EXPECT_STREQ(p->GetPushedImage(), kComboDown);
        }
    }
    struct Image {
        const wchar_t* file;
        int cx, cy;
    };
    const Image images[] = {
        {L"Tab/common/close_normal.png", 18, 18},         {L"Tab/common/close_hover.png", 18, 18},
        {L"Tab/common/close_pushed.png", 18, 18},         {L"Tab/common/Button_Non.png", 80, 20},
        {L"Tab/common/Button_Hot.png", 80, 20},           {L"Tab/common/ComboBox/Combo_nor1.png", 130, 24},
        {L"Tab/common/ComboBox/Combo_over1.png", 130, 24}, {L"Tab/common/ComboBox/Combo_down1.png", 130, 24},
        {L"Tab/image/Bkg.png", 16, 16},
    };
    for (const Image& im : images) {
        const TImageInfo* info = dlg->GetPaintManager()->GetImageEx(im.file);
        ASSERT_NE(info, nullptr) << CStringA(im.file).GetString();
        EXPECT_EQ(info->nX, im.cx) << CStringA(im.file).GetString();
        EXPECT_EQ(info->nY, im.cy) << CStringA(im.file).GetString();
    }
}

// What the dialog paints: each control's image of its state, under the mouse as a user moves
// and presses it.
TEST_F(WarZoneSkinTest, SortDialogPaintsTheImageOfEachState)
{
    MakeView(MarketTime(2026, 12, 17, 10, 45), CRect(0, 0, 900, 600));
    OpenSortDialog();
    struct Row {
        const wchar_t* name;
        int dx, dyFromMid;  // the sampled point: from the control's left (or right when < 0)
        COLORREF normal, hot, pushed;
    };
    const Row rows[] = {
        {L"BtnDefalut", 4, 0, RGB(0xF2, 0xF2, 0xF2), RGB(0xE1, 0xEE, 0xFB), RGB(0xE1, 0xEE, 0xFB)},
        {L"Cancel", 0, 0, RGB(0xC8, 0xC8, 0xC8), RGB(0x7F, 0xB5, 0xE6), RGB(0x7F, 0xB5, 0xE6)},
        {L"closebtn", 2, 0, RGB(0xF2, 0xF2, 0xF2), RGB(0xFB, 0xE3, 0xE3), RGB(0xE8, 0x3A, 0x3A)},
        {L"ComboOrderSel1", 0, 0, RGB(0xC8, 0xC8, 0xC8), RGB(0x29, 0x8D, 0xD4), RGB(0x29, 0x8D, 0xD4)},
        {L"ComboIndexSel2", -6, -5, RGB(0xFF, 0xFF, 0xFF), RGB(0xE8, 0xF2, 0xFB), RGB(0xC1, 0xE3, 0xFF)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(CStringA(r.name).GetString());
        CControlUI* p = Find(r.name);
        ASSERT_NE(p, nullptr);
        const RECT rc = p->GetPos();
        const POINT pt{r.dx >= 0 ? rc.left + r.dx : rc.right + r.dx, (rc.top + rc.bottom) / 2 + r.dyFromMid};
        MoveMouse(hDlg, POINT{1, 240});
        EXPECT_TRUE(Near(PixelAt(hDlg, pt), r.normal)) << std::hex << PixelAt(hDlg, pt);
        MoveMouse(hDlg, pt);
        EXPECT_TRUE(Near(PixelAt(hDlg, pt), r.hot)) << std::hex << PixelAt(hDlg, pt);
        platform::test::MouseDownAt(hDlg, pt.x, pt.y);
        EXPECT_TRUE(Near(PixelAt(hDlg, pt), r.pushed)) << std::hex << PixelAt(hDlg, pt);
        if (auto* pCombo = dynamic_cast<CComboUI*>(p)) {
            if (HWND hDrop = pCombo->GetDropWindow())
                ::DestroyWindow(hDrop);
        }
        MoveMouse(hDlg, POINT{1, 240});
        platform::test::MouseUpAt(hDlg, 1, 240);  // let go outside: no click
        platform::test::Pump();
        ASSERT_TRUE(::IsWindow(hDlg));
    }
}

// The strategy strip's stock-choice box: its images per state, its item colours (disabled
// items too) and the 1-pixel frame of its drop box.
TEST_F(WarZoneSkinTest, StockChoiceComboTakesItsImagesAndItemColours)
{
    MakeView(MarketTime(2026, 12, 17, 10, 45), CRect(0, 0, 1200, 800));
    auto* strategy = view->Com<CWarZoneStrategy>(CIoViewWarZone::kComStrategy);
    ASSERT_NE(strategy, nullptr);
    ASSERT_NE(strategy->GetStrip(), nullptr);
    auto* pCombo = dynamic_cast<CComboUI*>(strategy->GetStrip()->GetPaintManager()->FindControl(L"ComboStocksSel"));
    ASSERT_NE(pCombo, nullptr);
    EXPECT_STREQ(pCombo->GetNormalImage(), L"file='Tab/common/ComboBox/Combo_nor1.png'");
    EXPECT_STREQ(pCombo->GetHotImage(), L"file='Tab/common/ComboBox/Combo_over1.png'");
    EXPECT_STREQ(pCombo->GetPushedImage(), L"file='Tab/common/ComboBox/Combo_down1.png'");
    const TListInfoUI* info = pCombo->GetListInfo();
    struct Colour {
        const char* what;
        DWORD got, want;
    };
    const Colour colours[] = {
        {"text", info->dwTextColor, 0xFF000000},          {"bk", info->dwBkColor, 0xFFFFFFFF},
        {"selected text", info->dwSelectedTextColor, 0xFF000000}, {"selected bk", info->dwSelectedBkColor, 0xFFC1E3FF},
        {"hot text", info->dwHotTextColor, 0xFF000000},    {"hot bk", info->dwHotBkColor, 0xFF09A3DC},
        {"disabled text", info->dwDisabledTextColor, 0xFFCCCCCC}, {"disabled bk", info->dwDisabledBkColor, 0xFFFFFFFF},
    };
    for (const Colour& c : colours)
        EXPECT_EQ(c.got, c.want) << c.what;
    EXPECT_EQ(pCombo->GetDropBoxSize().cx, 200);
    EXPECT_EQ(pCombo->GetDropBoxSize().cy, 150);
    const std::wstring drop = pCombo->GetDropBoxAttributeList().GetData();
    EXPECT_NE(drop.find(L"bordersize=\"1\""), std::wstring::npos) << CStringA(drop.c_str()).GetString();
    // Painted from the image: the frame's grey at the left edge, white inside.
    const HWND hStrip = strategy->GetStrip()->GetHWND();
    const RECT rc = pCombo->GetPos();
    const int mid = (rc.top + rc.bottom) / 2;
    EXPECT_TRUE(Near(PixelAt(hStrip, POINT{rc.left, mid}), RGB(0xC8, 0xC8, 0xC8)));
    MoveMouse(hStrip, POINT{rc.left + 3, mid});
    EXPECT_TRUE(Near(PixelAt(hStrip, POINT{rc.left, mid}), RGB(0x29, 0x8D, 0xD4)));
}

// The sell-tip windows' hide button is the same close glyph as the sort dialog's.
TEST_F(WarZoneSkinTest, SellTipHideButtonsAreTheCloseGlyph)
{
    MakeView(MarketTime(2026, 12, 17, 10, 45), CRect(0, 0, 1200, 800));
    auto* strategy = view->Com<CWarZoneStrategy>(CIoViewWarZone::kComStrategy);
    ASSERT_NE(strategy, nullptr);
    for (CListSellTip* tips : {strategy->GetHourList(), strategy->GetLongList()}) {
        ASSERT_NE(tips, nullptr);
        auto* p = dynamic_cast<CButtonUI*>(tips->GetPaintManager()->FindControl(L"hidebtn"));
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->GetNormalImage(), L"file='Tab/common/close_normal.png'");
        EXPECT_STREQ(p->GetHotImage(), L"file='Tab/common/close_hover.png'");
        EXPECT_STREQ(p->GetPushedImage(), L"file='Tab/common/close_pushed.png'");
        EXPECT_TRUE(p->GetText().IsEmpty());
    }
}

// A view that is the active one, so its events lay the shade over it.
class ActiveWarZoneView : public TestWarZoneView {
protected:
    bool IsActiveWarZone() override { return true; }
};

// The shade is up, over the view's client area in its faded backing with the spinning picture,
// while the view waits; the sector stocks, timer 4 or the view's end take it away.
TEST_F(WarZoneSkinTest, ShadeShowsWhileLoadingAndGoesAfter)
{
    enum Ender { kStocks, kTimer, kDestroy };
    for (Ender e : {kStocks, kTimer, kDestroy}) {
        SCOPED_TRACE(int(e));
        host = new CFrameWnd;
        ASSERT_TRUE(host->Create(nullptr, L"战区", WS_OVERLAPPEDWINDOW, CRect(0, 0, 940, 660)));
        host->ShowWindow(SW_SHOW);
        auto* active = new ActiveWarZoneView;
        view = active;
        ASSERT_TRUE(view->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 600), host, 1001));
        platform::test::Pump();
        ASSERT_EQ(view->m_pShade, nullptr);

        T_WarZoneEvent ev;
        view->FireEvent(L"changeMode", &ev);
        platform::test::Pump();
        CDlgLoadingShade* shade = view->m_pShade;
        ASSERT_NE(shade, nullptr);
        const HWND hShade = shade->GetHWND();
        ASSERT_TRUE(::IsWindow(hShade));
        EXPECT_TRUE(::IsWindowVisible(hShade));
        CRect rcView, rcShade;
        view->GetClientRect(&rcView);
        view->ClientToScreen(&rcView);
        ::GetWindowRect(hShade, &rcShade);
        EXPECT_EQ(rcShade, rcView);
        CControlUI* root = shade->GetPaintManager()->GetRoot();
        ASSERT_NE(root, nullptr);
        EXPECT_STREQ(root->GetBkImage(), L"file='Tab\\image\\Bkg.png' fade='150'");
        auto* gif = dynamic_cast<CGifAnimUI*>(shade->GetPaintManager()->FindControl(L"gif"));
        ASSERT_NE(gif, nullptr);
        EXPECT_STREQ(gif->GetBkImage(), L"Tab\\image\\loading.gif");
        EXPECT_TRUE(gif->IsAutoPlay());
        EXPECT_GT(gif->GetFrameCount(), 1u);
        // A second event while it is up makes no second shade.
        view->FireEvent(L"changeMode", &ev);
        EXPECT_EQ(view->m_pShade, shade);

        if (e == kStocks) {
            zvq_cloudengine::T_WarZoneSectorsResult stocks;
            view->OnSectorsResult(&stocks);
        } else if (e == kTimer) {
            view->SendMessage(WM_TIMER, CIoViewWarZone::kTimerShade, 0);
        } else {
            host->DestroyWindow();
            host = nullptr;
            view = nullptr;
        }
        platform::test::Pump();
        if (view)
            EXPECT_EQ(view->m_pShade, nullptr);
        EXPECT_FALSE(::IsWindow(hShade));
        if (host && ::IsWindow(host->m_hWnd))
            host->DestroyWindow();
        platform::test::Pump();
        host = nullptr;
        delete active;  // a view's owner deletes it (each round's, its window gone by now)
        view = nullptr;
    }
}

}  // namespace
