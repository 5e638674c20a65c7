// Skinned toasts: kinds, fitting, placement over the anchor, closing by time or
// click, sequences in a column leaving one after another, the index toast.
#include "common/UIToast.h"
#include "common/UITips.h"

#include "afx.h"
#include "duilib/UIlib.h"
#include "platform_test.h"
#include "../picture_checks.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace DuiLib;
namespace pt = platform::test;

namespace {

// A plain skinned window to put toasts over.
class AnchorWnd : public CXMLWnd {
public:
    AnchorWnd() : CXMLWnd(L"Tips\\black\\ToastIndex.xml") {}
    UILIB_RESOURCETYPE GetResourceType() const override { return UILIB_ZIPRESOURCE; }
    LPCTSTR GetResourceID() const override { return MAKEINTRESOURCE(2601); }
    void OnFinalMessage(HWND h) override
    {
        CXMLWnd::OnFinalMessage(h);
        delete this;
    }
};

class ToastTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Toast lifetimes are counted on the clock: only the test moves it.
        pt::FreezeClock(true);
        CPaintManagerUI::SetInstance(AfxGetInstanceHandle());
        CPaintManagerUI::SetResourceZip(L"", false);
        CPaintManagerUI::SetResourcePath(CPaintManagerUI::GetInstancePath());
        auto* a = new AnchorWnd;
        anchor = a->Create(nullptr, L"Anchor", WS_POPUP | WS_VISIBLE, 0);
        ASSERT_TRUE(::IsWindow(anchor));
        ::SetWindowPos(anchor, nullptr, 100, 80, 900, 600, SWP_NOZORDER);
        pt::Pump();
    }
    void TearDown() override
    {
        for (HWND h : Toasts())
            ::DestroyWindow(h);
        if (::IsWindow(anchor))
            ::DestroyWindow(anchor);
        pt::Pump();
        pt::FreezeClock(false);
    }
    static std::vector<HWND> Toasts(const wchar_t* title = L"Toast")
    {
        struct Ctx {
            const wchar_t* title;
            std::vector<HWND> out;
        } ctx{title, {}};
        ::EnumWindows(
            [](HWND h, LPARAM lp) -> BOOL {
                auto* c = reinterpret_cast<Ctx*>(lp);
                wchar_t buf[64] = {};
                ::GetWindowTextW(h, buf, 64);
                if (std::wstring(buf) == c->title && ::IsWindowVisible(h))
                    c->out.push_back(h);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&ctx));
        return ctx.out;
    }
    HWND anchor = nullptr;
};

RECT WindowRect(HWND h)
{
    RECT r{};
    ::GetWindowRect(h, &r);
    return r;
}

} // namespace

TEST(ToastFitting, KindsAndSizes)
{
    struct Kind {
        int kind;
        const wchar_t* layout;
        DWORD color;
    } kinds[] = {{0, L"ToastNormal.xml", 0xFF0B9DFF}, {1, L"ToastError.xml", 0xFFFA3D41},
                 {2, L"ToastWarn.xml", 0xFFFE8E01},   {3, L"ToastOk.xml", 0xFF30B774},
                 {7, L"ToastOk.xml", 0xFF30B774},     {-1, L"ToastOk.xml", 0xFF30B774}};
    for (const Kind& k : kinds) {
        EXPECT_STREQ(ToastLayoutName(k.kind), k.layout) << k.kind;
        EXPECT_EQ(ToastTextColor(k.kind), k.color) << k.kind;
    }

    struct Case {
        const char* what;
        std::vector<int> widths;
        bool inLabel;
        int lines, textWidth, windowWidth, windowHeight;
    } cases[] = {
        {"short line keeps the label", {200}, true, 0, 0, 0, 0},
        {"one line of 300", {300}, false, 2, 300, 340, 40},
        {"lines of 500 and 900: wide form", {500, 900}, false, 5, 810, 850, 100},
        {"one line of 900", {900}, false, 4, 810, 850, 80},
        {"many lines are capped at five", std::vector<int>(9, 100), false, 5, 100, 140, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vexa_tips::Fit f = vexa_tips::FitToast(c.widths);
        EXPECT_EQ(f.inLabel, c.inLabel);
        if (!c.inLabel) {
            EXPECT_EQ(f.lines, c.lines);
            EXPECT_EQ(f.textWidth, c.textWidth);
            EXPECT_EQ(f.windowWidth, c.windowWidth);
            EXPECT_EQ(f.windowHeight, c.windowHeight);
        }
    }
    EXPECT_EQ(ToastSequenceStep(5), 1000);
    EXPECT_EQ(ToastSequenceStep(6), 800);
}

TEST_F(ToastTest, CentredOverTheAnchorAndClosedByItsTime)
{
    CUIToast* t = ShowToast(anchor, anchor, L"保存成功", kToastOk, false, 2000);
    ASSERT_NE(t, nullptr);
    HWND h = t->GetHWND();
    EXPECT_TRUE(::IsWindow(h));
    pt::Pump();
    EXPECT_TRUE(::IsWindow(h));
    RECT r = WindowRect(h), ra = WindowRect(anchor);
    EXPECT_EQ(r.right - r.left, 266);
    EXPECT_EQ(r.bottom - r.top, 40);
    EXPECT_NEAR((r.left + r.right) / 2, (ra.left + ra.right) / 2, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2, (ra.top + ra.bottom) / 2, 1);
    EXPECT_EQ(std::wstring(t->PaintManager().FindControl(L"content")->GetText().GetData()), L"保存成功");
    pt::AdvanceClock(1000);
    pt::Pump();
    EXPECT_TRUE(::IsWindow(h));
    pt::AdvanceClock(1100);
    pt::Pump();
    EXPECT_FALSE(::IsWindow(h));
}

TEST_F(ToastTest, AClickClosesItEarly)
{
    CUIToast* t = ShowToast(anchor, anchor, L"出错了", kToastError, true, 5000);
    ASSERT_NE(t, nullptr);
    HWND h = t->GetHWND();
    pt::Pump();
    pt::Click(h, 200, 20);
    pt::Pump();
    EXPECT_FALSE(::IsWindow(h));
}

TEST_F(ToastTest, SequenceStacksAndLeavesInOrder)
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < 6; ++i)
        texts.push_back(L"第" + std::to_wstring(i + 1) + L"条消息");
    ShowToastSequence(anchor, anchor, texts, kToastWarn, false, 2000);
    pt::Pump();
    std::vector<HWND> ws = Toasts();
    ASSERT_EQ(ws.size(), 6u);
    std::sort(ws.begin(), ws.end(), [](HWND a, HWND b) { return WindowRect(a).top < WindowRect(b).top; });
    RECT ra = WindowRect(anchor);
    for (size_t i = 0; i + 1 < ws.size(); ++i)
        EXPECT_EQ(WindowRect(ws[i + 1]).top - WindowRect(ws[i]).bottom, 10);
    int total = int(ws.size()) * (40 + 10);
    EXPECT_EQ(WindowRect(ws[0]).top - ra.top, 600 / 2 - total / 2);
    EXPECT_NEAR((WindowRect(ws[0]).left + WindowRect(ws[0]).right) / 2, (ra.left + ra.right) / 2, 1);
    // 2000, 2800, ... 6000 ms: the top one leaves first, then one every 800 ms.
    pt::AdvanceClock(2400);  // half-way between the first and the second
    pt::Pump();
    for (size_t i = 0; i < ws.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(::IsWindow(ws[i]));
        for (size_t j = i + 1; j < ws.size(); ++j)
            EXPECT_TRUE(::IsWindow(ws[j]));
        pt::AdvanceClock(800);
        pt::Pump();
    }
}

TEST_F(ToastTest, IndexToastIsReusedAndHides)
{
    pt::MouseMove(anchor, 890, 590);  // the mouse rests away from the toast
    CUIIndex* a = ShowIndexToast(anchor, anchor, L"MACD 指标说明", L"https://help.example.com/a", 300, 200, 0, false,
                                 3000);
    ASSERT_NE(a, nullptr);
    pt::Pump();
    HWND h = a->GetHWND();
    EXPECT_EQ(WindowRect(h).left, 300);
    EXPECT_EQ(WindowRect(h).top, 200);
    // A second call reuses the window, moves it, takes the new link and restarts the time.
    pt::AdvanceClock(2500);
    CUIIndex* b = ShowIndexToast(anchor, anchor, L"KDJ 指标说明: 一行较长的文字用来测试换行与窗口尺寸的计算", L"https://help.example.com/b",
                                 320, 240, 1, false, 3000);
    pt::Pump();
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->Link(), L"https://help.example.com/b");
    EXPECT_EQ(WindowRect(h).left, 320);
    EXPECT_EQ(WindowRect(h).top, 240);
    pt::RenderToPng(h, pt::OutputPath("toast_index_black.png"));
    pt::AdvanceClock(1000);  // 3500 after the first call: the first time must not end it
    pt::Pump();
    EXPECT_TRUE(::IsWindowVisible(h));
    pt::AdvanceClock(2100);  // the second time ends it
    pt::Pump();
    EXPECT_FALSE(::IsWindowVisible(h));
    // Shown again; clicking its text does not hide it, and while the mouse rests on it
    // the time does not end it; once the mouse leaves, it hides.
    ShowIndexToast(anchor, anchor, L"RSI", L"https://help.example.com/c", 320, 240, 0, false, 1000);
    pt::Pump();
    EXPECT_TRUE(::IsWindowVisible(h));
    pt::Click(h, 40, 60);
    pt::Pump();
    EXPECT_TRUE(::IsWindowVisible(h));
    pt::AdvanceClock(600);
    pt::Pump();
    EXPECT_TRUE(b->Hovered());
    pt::AdvanceClock(1000);
    pt::Pump();
    EXPECT_TRUE(::IsWindowVisible(h));
    pt::MouseMove(anchor, 890, 590);
    pt::AdvanceClock(600);
    pt::Pump();
    EXPECT_FALSE(::IsWindowVisible(h));
    EXPECT_FALSE(b->Hovered());
    EXPECT_TRUE(::IsWindow(h));  // hidden, kept for the next call
    // Destroyed with its owner: the next call makes a new one.
    ::DestroyWindow(h);
    pt::Pump();
    CUIIndex* c = ShowIndexToast(anchor, anchor, L"新的", L"", 10, 10, 0, true, 1000);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->GetHWND(), h);
    ::DestroyWindow(c->GetHWND());
}

TEST_F(ToastTest, RenderedInBothSkins)
{
    for (bool white : {false, true})
        for (int kind = 0; kind < 4; ++kind) {
            CUIToast* t = ShowToast(anchor, anchor, kind == 2 ? L"行情连接中断, 正在重新连接服务器, 请稍候" : L"操作已完成", kind,
                                    white, 5000);
            ASSERT_NE(t, nullptr);
            HWND h = t->GetHWND();
            pt::Pump();
            std::string name = std::string("toast_") + (white ? "white_" : "black_") + char('0' + kind) + ".png";
            EXPECT_TRUE(picture::SavedWithItsTexts(h, name));
            ::DestroyWindow(h);
            pt::Pump();
        }
}
