// Skinned tip boxes: layout choice, the message fitting, the answers of every
// layout's buttons, the close paths, the help link, and their look.
#include "common/UITips.h"

#include "afx.h"
#include "duilib/UIlib.h"
#include "platform_test.h"
#include "../picture_checks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include <sys/stat.h>

using namespace DuiLib;
namespace pt = platform::test;

namespace {

class TipsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CPaintManagerUI::SetInstance(AfxGetInstanceHandle());
        CPaintManagerUI::SetResourceZip(L"", false);
        CPaintManagerUI::SetResourcePath(CPaintManagerUI::GetInstancePath());
    }
    void TearDown() override { pt::Pump(); }
};

CUITips* BoxOf(HWND h)
{
    return dynamic_cast<CUITips*>(reinterpret_cast<CWindowWnd*>(::GetWindowLongPtrW(h, GWLP_USERDATA)));
}

// Runs ShowTipsBox; `drive` acts on the open box once.
int RunBox(const std::wstring& message, const std::wstring& caption, int type, bool white,
           const std::function<void(HWND, CUITips*)>& drive, const std::wstring& link = L"")
{
    bool done = false;
    auto old = platform::ui::SetModalHook([&](HWND dlg) {
        CUITips* box = BoxOf(dlg);
        if (!box || done)
            return false;
        done = true;
        pt::Pump();
        drive(dlg, box);
        return true;
    });
    int r = ShowTipsBox(nullptr, message, caption, type, white, link);
    platform::ui::SetModalHook(std::move(old));
    return r;
}

void ClickControl(HWND h, CUITips* box, const wchar_t* name)
{
    CControlUI* c = box->PaintManager().FindControl(name);
    ASSERT_NE(c, nullptr) << "no control";
    RECT r = c->GetPos();
    pt::Click(h, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

} // namespace

TEST(TipsFitting, LayoutChoiceFollowsTheButtonGroup)
{
    struct Case {
        int type;
        const wchar_t* layout;
    } cases[] = {
        {MB_OK, L"TipOk.xml"},
        {MB_OKCANCEL | MB_ICONQUESTION, L"TipCancelOk.xml"},
        {MB_OKCANCEL | MB_DEFBUTTON2, L"TipCancelOk.xml"},
        {MB_ABORTRETRYIGNORE, L"TipOk.xml"},
        {MB_YESNOCANCEL | MB_ICONWARNING, L"TipYesNoCancel.xml"},
        {MB_YESNO, L"TipYesNo.xml"},
        {MB_RETRYCANCEL, L"TipOk.xml"},
        {kTipTypeIndexHelp, L"TipIndexHelp.xml"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(vexa_tips::TipLayoutName(c.type), c.layout) << c.type;
}

TEST(TipsFitting, RunsOfLineFeedsSeparateOnce)
{
    using V = std::vector<std::wstring>;
    EXPECT_EQ(vexa_tips::SplitLines(L"a\n\n\nb"), (V{L"a", L"b"}));
    EXPECT_EQ(vexa_tips::SplitLines(L"\na\n"), (V{L"", L"a", L""}));
    EXPECT_EQ(vexa_tips::SplitLines(L"one"), (V{L"one"}));
}

TEST(TipsFitting, BoxSizesFollowTheLineWidths)
{
    struct Case {
        const char* what;
        std::vector<int> widths;
        bool inLabel;
        int lines, textWidth, windowWidth, windowHeight;
    } cases[] = {
        {"short single line stays in the label", {250}, true, 0, 0, 0, 0},
        {"single line of 450", {450}, false, 2, 450, 490, 145},
        {"three lines, widest 500", {300, 500, 120}, false, 3, 500, 540, 165},
        {"twelve short lines are capped at ten", std::vector<int>(12, 80), false, 10, 80, 120, 305},
        {"one line of 1000: narrow form", {1000}, false, 4, 300, 344, 185},
        {"long text: wide form", {2000, 2000, 600}, false, 10, 600, 688, 305},
        {"wide form counts empty lines", {2600, 0, 600}, false, 8, 600, 688, 265},
        {"two short lines leave the label", {100, 0, 50}, false, 2, 100, 140, 145},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vexa_tips::Fit f = vexa_tips::FitTip(c.widths);
        EXPECT_EQ(f.inLabel, c.inLabel);
        if (!c.inLabel) {
            EXPECT_EQ(f.lines, c.lines);
            EXPECT_EQ(f.textWidth, c.textWidth);
            EXPECT_EQ(f.windowWidth, c.windowWidth);
            EXPECT_EQ(f.windowHeight, c.windowHeight);
        }
    }
}

TEST_F(TipsTest, EveryButtonAnswersItsId)
{
    struct Case {
        int type;
        const wchar_t* button;
        int expected;
    } cases[] = {
        {MB_OK, L"MB_Ok", IDOK},
        {MB_OKCANCEL, L"MB_Ok", IDOK},
        {MB_OKCANCEL, L"MB_Cancel", IDCANCEL},
        {MB_YESNO, L"MB_Yes", IDYES},
        {MB_YESNO, L"MB_Cancel", IDNO},  // the "否" button
        {MB_YESNOCANCEL, L"MB_Yes", IDYES},
        {MB_YESNOCANCEL, L"MB_No", IDNO},
        {MB_YESNOCANCEL, L"MB_Cancel", IDCANCEL},
        {MB_RETRYCANCEL, L"MB_Ok", IDOK},
        {MB_YESNO, L"closebtn", IDCANCEL},
        {MB_OK, L"closebtn", IDCANCEL},
    };
    for (bool white : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.type << " " << (white ? "white" : "black"));
            int r = RunBox(L"继续吗?", L"", c.type, white, [&](HWND h, CUITips* box) { ClickControl(h, box, c.button); });
            EXPECT_EQ(r, c.expected);
        }
}

TEST_F(TipsTest, AltF4AnswersCancelAfterAnEarlierYes)
{
    // An earlier box's answer must not leak into the next one closed by the system.
    EXPECT_EQ(RunBox(L"a", L"", MB_YESNO, false, [](HWND h, CUITips* b) { ClickControl(h, b, L"MB_Yes"); }), IDYES);
    int r = RunBox(L"b", L"", MB_YESNO, false, [](HWND h, CUITips*) { pt::KeyPress(VK_F4, pt::kAlt); });
    EXPECT_EQ(r, IDCANCEL);
    r = RunBox(L"c", L"", MB_OKCANCEL, true,
               [](HWND h, CUITips*) { ::PostMessageW(h, WM_SYSCOMMAND, SC_CLOSE, 0); });
    EXPECT_EQ(r, IDCANCEL);
}

TEST_F(TipsTest, CaptionAndFittedWindow)
{
    std::wstring seen;
    RECT rw{};
    int r = RunBox(L"", L"", MB_OK, false, [&](HWND h, CUITips* box) {
        seen = box->PaintManager().FindControl(L"caption")->GetText().GetData();
        ClickControl(h, box, L"MB_Ok");
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(seen, L"提示");

    // Twelve lines: a rich edit of ten lines replaces the label; the caption is set.
    std::wstring msg;
    for (int i = 0; i < 12; ++i)
        msg += L"第" + std::to_wstring(i) + L"行\n";
    bool richEdit = false, labelGone = false;
    std::wstring text;
    RunBox(msg, L"确认", MB_OKCANCEL, true, [&](HWND h, CUITips* box) {
        seen = box->PaintManager().FindControl(L"caption")->GetText().GetData();
        labelGone = box->PaintManager().FindControl(L"content") == nullptr;
        auto* contents = static_cast<CContainerUI*>(box->PaintManager().FindControl(L"contents")->GetInterface(
            DUI_CTR_CONTAINER));
        if (contents && contents->GetCount() == 1) {
            CControlUI* c = contents->GetItemAt(0);
            richEdit = c->GetInterface(DUI_CTR_RICHEDIT) != nullptr && !c->IsEnabled() && c->GetMaxHeight() == 200;
            text = c->GetText().GetData();
        }
        ::GetWindowRect(h, &rw);
        pt::RenderToPng(h, pt::OutputPath("tips_white_cancelok_12lines.png"));
        ClickControl(h, box, L"MB_Cancel");
    });
    EXPECT_EQ(seen, L"确认");
    EXPECT_TRUE(labelGone);
    EXPECT_TRUE(richEdit);
    EXPECT_EQ(text, msg);
    EXPECT_EQ(rw.bottom - rw.top, 305);
}

TEST_F(TipsTest, HelpLinkOpensOnlyWebAddresses)
{
    // The shell's opener records what it is asked to open.
    std::string log = pt::OutputPath("tips_opener.log");
    std::string script = pt::OutputPath("tips_opener.sh");
    {
        std::ofstream s(script);
        s << "#!/bin/sh\necho \"$@\" >> '" << log << "'\n";
    }
    ::chmod(script.c_str(), 0755);
    std::remove(log.c_str());
    const char* oldOpener = std::getenv("VEXA_OPENER");
    std::string saved = oldOpener ? oldOpener : "";
    ::setenv("VEXA_OPENER", script.c_str(), 1);

    struct Case {
        int type;
        const wchar_t* link;
        bool opens;
    } cases[] = {
        {kTipTypeIndexHelp, L"https://help.example.com/macd", true},
        {kTipTypeIndexHelp, L"file:///etc/passwd", false},
        {kTipTypeIndexHelp, L"/usr/bin/xterm", false},
        {MB_OK, L"https://help.example.com/other", false},
    };
    for (const Case& c : cases) {
        std::remove(log.c_str());
        int r = RunBox(L"指标", L"", c.type, false, [](HWND h, CUITips* b) { ClickControl(h, b, L"MB_Ok"); }, c.link);
        EXPECT_EQ(r, IDOK);
        for (int i = 0; i < 500 && c.opens; ++i) {  // the opener is a process: a loaded machine starts it late
            std::ifstream in(log);
            if (in.good() && in.peek() != EOF)
                break;
            pt::Pump();
            ::Sleep(20);
        }
        std::ifstream in(log);
        std::stringstream got;
        got << in.rdbuf();
        if (c.opens)
            EXPECT_NE(got.str().find("https://help.example.com/macd"), std::string::npos) << got.str();
        else
            EXPECT_TRUE(got.str().empty()) << got.str();
    }
    if (oldOpener)
        ::setenv("VEXA_OPENER", saved.c_str(), 1);
    else
        ::unsetenv("VEXA_OPENER");
}

TEST_F(TipsTest, RenderedInBothSkins)
{
    for (bool white : {false, true}) {
        COLORREF frame = 0;
        RunBox(L"确定要删除自选股吗?\n删除后不可恢复, 请确认. 这一行写得长一些以便换行显示.", L"", MB_YESNOCANCEL, white,
               [&](HWND h, CUITips* box) {
                   pt::Pump();
                   EXPECT_TRUE(picture::SavedWithItsTexts(h, white ? "tips_white_yesnocancel.png" : "tips_black_yesnocancel.png"));
                   frame = pt::RenderedPixel(h, 5, 60);
                   ClickControl(h, box, L"MB_Yes");
               });
        EXPECT_EQ(frame, white ? RGB(0xFA, 0xFA, 0xFA) : RGB(0x2C, 0x2C, 0x2C));
    }
}
