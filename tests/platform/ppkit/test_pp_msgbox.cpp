// The HTML message box: button texts from the table, the answer returned, the
// "don't show again" answer remembered in the registry, the countdown, links and
// the detail area. Boxes are driven from the layer's modal hook.
#include "ppkit/PPMessageBox.h"
#include "ppkit_internal.h"

#include "afx.h"
#include "afxdialog.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace pt = platform::test;
using ppkit::detail::BoxLinks;

namespace {

// Drives real HTML message boxes from inside their own modal loop and checks what they show, what
// they return and what they leave in the registry. PPMessageBox blocks until it is answered, so a
// test first creates a BoxScript, whose hook then runs one step per call while the box is open.
// Steps read the controls by id, then click, type or advance the test clock; the return value is
// compared after the box has ended. The fixture gives each test fresh parameters and clears
// remembered answers on both sides. The last test calls the link opener directly, without a box.
constexpr int kScriptExhausted = 4242;

// One step per idle moment of the box's modal loop; a box still open when the
// steps run out ends with kScriptExhausted, so a broken test fails instead of waiting.
class BoxScript {
public:
    using Step = std::function<void(HWND box)>;
    explicit BoxScript(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        // The hook captures this, so the script must stay alive and in place while it is
        // installed. The hook it replaces is kept and put back by the destructor, which lets
        // scripts follow one another in separate scopes.
        m_old = platform::ui::SetModalHook([this](HWND box) {
            ++m_calls;
            // Keeps the first box seen. When one script serves two PPMessageBox calls, box() still
            // gives the first handle.
            if (!m_box)
                m_box = box;
            if (m_next < m_steps.size()) {
                // The index advances before the step runs, so a hook call made from within a step
                // would get the following step and not repeat this one.
                m_steps[m_next++](box);
                return true;
            }
            // 4242 matches none of the answers the tests expect, so the comparison of the return
            // value reports the box that nobody answered. This call is counted in m_calls too.
            EndDialog(box, kScriptExhausted);
            return false;
        });
    }
    ~BoxScript() { platform::ui::SetModalHook(std::move(m_old)); }
    int calls() const { return m_calls; }
    HWND box() const { return m_box; }

private:
    std::vector<Step> m_steps;
    size_t m_next = 0;
    int m_calls = 0;
    HWND m_box = nullptr;
    platform::ui::ModalHook m_old;
};

std::wstring TextOf(HWND h)
{
    // Zero-filled, so a call that writes nothing yields an empty string and a readable mismatch.
    // Text beyond 511 characters is cut off.
    wchar_t buf[512] = {0};
    GetWindowTextW(h, buf, 512);
    return buf;
}

// Screen coordinates, so rectangles of different controls and of the box itself can be compared
// directly. It stays all zero if the call fails.
RECT WindowRectOf(HWND h)
{
    RECT r{};
    GetWindowRect(h, &r);
    return r;
}

void ClickCentre(HWND h)
{
    RECT rc;
    // A client rectangle starts at 0,0, so half of right and bottom is the centre: a button of 80
    // by 24 is clicked at 40,12.
    GetClientRect(h, &rc);
    pt::Click(h, int(rc.right / 2), int(rc.bottom / 2));
}

// The program's simplified-Chinese table.
const PPMSGBOXBTNTEXT& SimplifiedTexts()
{
    // Static because the fixture stores the table's address in params, which must stay valid
    // during every call. Ids 30 and 31 are the two captions of one details button, closed and
    // open; 0x1000000 labels the check box.
    static const PPMSGBOXBTNTEXT t = {
        {1, L"确定"},       {2, L"取消"},       {3, L"中断"},         {4, L"重试"},          {5, L"忽略"},
        {6, L"是"},         {7, L"否"},         {9, L"帮助"},         {10, L"重试"},         {11, L"继续"},
        {14, L"跳过"},      {15, L"跳过所有"},  {16, L"忽略所有"},    {19, L"所有是"},       {20, L"所有否"},
        {21, L"记录"},      {30, L"信息打开 >>"}, {31, L"<< 信息关闭"}, {0x1000000, L"核查"},
    };
    return t;
}

const PPMSGBOXBTNTEXT& TraditionalTexts()
{
    // Holds fewer ids than the simplified table: 3, 4 and 5, for instance, have no entry. A test
    // that checks other captions against it needs them added here first.
    static const PPMSGBOXBTNTEXT t = {
        {1, L"確定"}, {2, L"取消"}, {6, L"是"}, {7, L"否"}, {30, L"進入詳情 >>"}, {31, L"<< 關閉詳情"}, {0x1000000, L"核查"},
    };
    return t;
}

class PPMessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With this variable set, boxes are answered without their script, so a value inherited
        // from the shell would break the tests that expect a window.
        unsetenv("VEXA_AUTO_ANSWER_MODALS");
        params.lpszCompanyName = L"testco";
        params.lpszModuleName = L"AcmeQuotesTest";
        params.pLocalBtnText = &SimplifiedTexts();
        // Runs after the company and module names are set, as the registry key is built from them.
        // An answer left by an interrupted run would otherwise make a box return without showing.
        ppkit::PPMessageBoxForget(&params);
    }
    void TearDown() override { ppkit::PPMessageBoxForget(&params); }
    // GoogleTest builds a new fixture for each test, so a timeout, message id or detail text set
    // in one test does not reach the next.
    PPMSGBOXPARAMS params;
};

} // namespace

TEST_F(PPMessageBoxTest, ShowsTableTextsAndHtmlAndReturnsTheButtonPressed)
{
    params.lpszDetails = L"错误代码: 0x80004005\n服务器: quote-sh-01";
    int redPixels = 0;
    BoxScript script({[&](HWND box) {
        EXPECT_TRUE(ppkit::IsPPMessageBox(box));
        EXPECT_EQ(TextOf(box), L"提示");
        EXPECT_EQ(TextOf(GetDlgItem(box, IDYES)), L"是");
        EXPECT_EQ(TextOf(GetDlgItem(box, IDNO)), L"否");
        EXPECT_EQ(TextOf(GetDlgItem(box, IDCANCEL)), L"取消");
        EXPECT_EQ(TextOf(GetDlgItem(box, PPMB_IDDETAILS_OPEN)), L"信息打开 >>");
        // Buttons in a row at the bottom, right of the details button, in Yes-No-Cancel order.
        RECT yes = WindowRectOf(GetDlgItem(box, IDYES)), no = WindowRectOf(GetDlgItem(box, IDNO)),
             cancel = WindowRectOf(GetDlgItem(box, IDCANCEL)), det = WindowRectOf(GetDlgItem(box, PPMB_IDDETAILS_OPEN));
        // Strict comparisons, so touching or overlapping buttons fail as well as swapped ones.
        EXPECT_LT(yes.right, no.left);
        EXPECT_LT(no.right, cancel.left);
        EXPECT_LT(det.right, yes.left);
        EXPECT_EQ(yes.top, cancel.top);
        // The text's colour reaches the screen (antialiased: strongly red pixels).
        pt::Capture cap = pt::CaptureWindow(box);
        // Each match adds 1. Pure red (255,0,0) counts, while a half blend with white, about
        // (255,128,128), does not, so pale glyph edges are left out.
        for (COLORREF c : cap.pixels)
            redPixels += GetRValue(c) > 200 && GetGValue(c) < 90 && GetBValue(c) < 90;
        EXPECT_TRUE(pt::RenderToPng(box, pt::OutputPath("ppkit_msgbox_simplified.png")));
        ClickCentre(GetDlgItem(box, IDNO));
    }});
    int r = PPMessageBox(nullptr,
                         L"自选股<b>“贵州茅台”</b>的预警价格已触发:<br>"
                         L"最新价 <font color=\"#FF0000\">1688.00 ↑2.35%</font><br>"
                         L"是否打开<a href=\"https://example.com/alert\">预警详情</a>?",
                         L"提示", MB_YESNOCANCEL | MB_ICONQUESTION | PPMB_DONOTSHOWAGAIN, &params);
    // The style offers the check box, but it is not ticked, so the answer comes back as plain IDNO
    // without the PPMB_CHECKBOX bit.
    EXPECT_EQ(r, IDNO);
    // The count stays 0 if the step never ran, so this also catches a box that was never driven.
    EXPECT_GT(redPixels, 20);
}

TEST_F(PPMessageBoxTest, TraditionalTextsWithOpenDetailsAndCountdown)
{
    params.pLocalBtnText = &TraditionalTexts();
    params.lpszDetails = L"伺服器回應逾時\n請檢查網路連線";
    params.nTimeoutSeconds = 9;
    BoxScript script({[&](HWND box) {
        // The remaining seconds are appended to the default button's caption, here the sole OK
        // button.
        EXPECT_EQ(TextOf(GetDlgItem(box, IDOK)), L"確定 (9)");
        // PPMB_DETAILS_OPEN starts the box with the area open, so the button already has caption
        // 31. Its control id is the same in both states.
        EXPECT_EQ(TextOf(GetDlgItem(box, PPMB_IDDETAILS_OPEN)), L"<< 關閉詳情");
        // Control 1001 holds the details. The single \n passed in must come back as \r\n.
        EXPECT_EQ(TextOf(GetDlgItem(box, 1001)), L"伺服器回應逾時\r\n請檢查網路連線");
        EXPECT_TRUE(pt::RenderToPng(box, pt::OutputPath("ppkit_msgbox_traditional.png")));
        ppkit::PressPPMessageBoxButton(box, IDOK);
    }});
    EXPECT_EQ(PPMessageBox(nullptr, L"<font size=\"4\"><b>連線中斷</b></font><br>行情伺服器已斷開。", L"行情",
                           MB_OK | MB_ICONEXCLAMATION | PPMB_DETAILS_OPEN, &params),
              IDOK);
}

TEST_F(PPMessageBoxTest, EachKitButtonEndsTheBoxWithItsId)
{
    struct Case {
        UINT style;
        int press;
        const wchar_t* text;
    };
    const Case cases[] = {
        {MB_OKCANCEL, IDCANCEL, L"取消"},
        {MB_ABORTRETRYIGNORE, IDABORT, L"中断"},
        {MB_YESNO | PPMB_YESTOALL | PPMB_NOTOALL, PPMB_IDYESTOALL, L"所有是"},
        {MB_YESNOCANCEL | PPMB_NOTOALL, PPMB_IDNOTOALL, L"所有否"},
        {PPMB_SKIPSKIPALLCANCEL, PPMB_IDSKIP, L"跳过"},
        {PPMB_SKIPSKIPALLCANCEL, PPMB_IDSKIPALL, L"跳过所有"},
        {PPMB_IGNOREIGNOREALLCANCEL, PPMB_IDIGNOREALL, L"忽略所有"},
        {MB_CANCELTRYCONTINUE, IDCONTINUE, L"继续"},
        {MB_OK | PPMB_REPORT, PPMB_IDREPORT, L"记录"},
    };
    for (const Case& c : cases) {
        // A new script per case: its destructor restores the hook before the next case installs
        // its own.
        BoxScript script({[&](HWND box) {
            HWND b = GetDlgItem(box, c.press);
            // ASSERT leaves just this lambda, not the test. With the button missing, the next hook
            // call ends the box with kScriptExhausted, and the loop goes on to the remaining
            // cases.
            ASSERT_TRUE(b) << c.press;
            EXPECT_EQ(TextOf(b), c.text);
            ClickCentre(b);  // a real click through the window system
        }});
        EXPECT_EQ(PPMessageBox(nullptr, L"批量导入自选股", L"导入", c.style, &params), c.press) << c.press;
    }
}

TEST_F(PPMessageBoxTest, KeyboardAnswersTheDefaultButtonAndEscOnlyWhereCancelExists)
{
    // Enter: the MB_DEFBUTTON2 button.
    {
        BoxScript script({[&](HWND box) {
            EXPECT_EQ(GetFocus(), GetDlgItem(box, IDNO));
            pt::KeyPress(VK_RETURN);
        }});
        EXPECT_EQ(PPMessageBox(nullptr, L"删除该画线?", L"画线", MB_YESNO | MB_DEFBUTTON2, &params), IDNO);
    }
    // Esc without a Cancel button does nothing; with one, it cancels.
    {
        // Two steps are needed: the second runs only if Esc left the box open, and the IDYES it
        // presses could not be returned otherwise.
        BoxScript script({[&](HWND) { pt::KeyPress(VK_ESCAPE); },
                          [&](HWND box) {
                              EXPECT_TRUE(IsWindowVisible(box));
                              ppkit::PressPPMessageBoxButton(box, IDYES);
                          }});
        EXPECT_EQ(PPMessageBox(nullptr, L"删除该画线?", L"画线", MB_YESNO, &params), IDYES);
    }
    {
        // A single step, so if Esc failed to cancel, the box would end with kScriptExhausted
        // instead of IDCANCEL.
        BoxScript script({[&](HWND) { pt::KeyPress(VK_ESCAPE); }});
        EXPECT_EQ(PPMessageBox(nullptr, L"删除该画线?", L"画线", MB_YESNOCANCEL, &params), IDCANCEL);
    }
}

TEST_F(PPMessageBoxTest, DontShowAgainAnswerIsRememberedAndReturnedWithoutAWindow)
{
    const UINT style = MB_YESNO | MB_ICONQUESTION | PPMB_DONOTSHOWAGAIN;
    const wchar_t* text = L"是否同步云端自选股?";
    {
        BoxScript script({[&](HWND box) {
            EXPECT_EQ(TextOf(GetDlgItem(box, 1000)), L"核查");
            // Pressing PPMB_CHECKBOX ticks the box, whose control id is 1000, and does not end the
            // dialog.
            EXPECT_TRUE(ppkit::PressPPMessageBoxButton(box, PPMB_CHECKBOX));
            EXPECT_EQ(SendMessageW(GetDlgItem(box, 1000), BM_GETCHECK, 0, 0), BST_CHECKED);
            ClickCentre(GetDlgItem(box, IDNO));
        }});
        // The tick is reported as a bit ORed onto the button id, so a caller must mask out
        // PPMB_CHECKBOX before comparing the answer with IDNO.
        EXPECT_EQ(PPMessageBox(nullptr, text, L"同步", style, &params), IDNO | PPMB_CHECKBOX);
    }
    // Stored under HKCU\Software\<company>\<module>.
    std::wstring key = ppkit::detail::RememberKey(&params);
    EXPECT_EQ(key, L"Software\\testco\\AcmeQuotesTest\\PPMessageBox");
    DWORD stored = 0, size = sizeof(stored);
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, key.c_str(),
                           ppkit::detail::RememberValueName(&params, text, L"同步").c_str(), RRF_RT_REG_DWORD, nullptr,
                           &stored, &size),
              ERROR_SUCCESS);
    // The registry holds the bare button id; the check box bit is not stored, yet the remembered
    // call below returns it again.
    EXPECT_EQ(stored, DWORD(IDNO));

    // The next call answers at once: no window, no modal loop.
    {
        // No steps at all: a box that did open would end with kScriptExhausted and raise calls()
        // to 1.
        BoxScript script({});
        EXPECT_EQ(PPMessageBox(nullptr, text, L"同步", style, &params), IDNO | PPMB_CHECKBOX);
        EXPECT_EQ(script.calls(), 0);
    }
    // Another message, or the same one without the check box, still shows.
    for (auto [t, s] : {std::pair<const wchar_t*, UINT>{L"是否同步云端画线?", style},
                        std::pair<const wchar_t*, UINT>{text, UINT(MB_YESNO)}}) {
        BoxScript script({[&](HWND box) { ppkit::PressPPMessageBoxButton(box, IDYES); }});
        EXPECT_EQ(PPMessageBox(nullptr, t, L"同步", s, &params), IDYES);
        EXPECT_EQ(script.calls(), 1);
    }
    // Forgetting brings the box back.
    EXPECT_TRUE(ppkit::PPMessageBoxForget(&params, text, L"同步"));
    {
        BoxScript script({[&](HWND box) { ppkit::PressPPMessageBoxButton(box, IDYES); }});
        EXPECT_EQ(PPMessageBox(nullptr, text, L"同步", style, &params), IDYES);
    }
}

TEST_F(PPMessageBoxTest, CancelWithTheBoxTickedIsNotRemembered)
{
    params.dwMessageId = 7001;
    const UINT style = MB_OKCANCEL | PPMB_DONOTSHOWAGAIN;
    // One script covers both calls below: the first step ends the first box, the second step is
    // left for the box that has to appear again.
    BoxScript script({[&](HWND box) {
                          ppkit::PressPPMessageBoxButton(box, PPMB_CHECKBOX);
                          ppkit::PressPPMessageBoxButton(box, IDCANCEL);
                      },
                      [&](HWND box) { ppkit::PressPPMessageBoxButton(box, IDOK); }});
    // The tick is still reported with Cancel, so the bit in the result does not prove that an
    // answer was stored.
    EXPECT_EQ(PPMessageBox(nullptr, L"退出交易?", L"交易", style, &params), IDCANCEL | PPMB_CHECKBOX);
    // Shown again (the second step answers it); the id names the value whatever the text.
    EXPECT_EQ(PPMessageBox(nullptr, L"退出交易?", L"交易", style, &params), IDOK);
    EXPECT_EQ(ppkit::detail::RememberValueName(&params, L"a", L"b"), L"ID7001");
}

TEST_F(PPMessageBoxTest, TimeoutAnswersTheDefaultButtonAfterACountdown)
{
    params.nTimeoutSeconds = 5;
    BoxScript script({[&](HWND box) {
                          // MB_DEFBUTTON2 makes Cancel the default, so the countdown appears there
                          // and OK keeps its plain caption.
                          EXPECT_EQ(TextOf(GetDlgItem(box, IDCANCEL)), L"取消 (5)");
                          EXPECT_EQ(TextOf(GetDlgItem(box, IDOK)), L"确定");
                          pt::AdvanceClock(1000);
                      },
                      [&](HWND box) {
                          EXPECT_EQ(TextOf(GetDlgItem(box, IDCANCEL)), L"取消 (4)");
                          // 1000 + 4000 ms uses up the 5 seconds. No step presses a button, so
                          // IDCANCEL can come only from the timeout.
                          pt::AdvanceClock(4000);
                      }});
    EXPECT_EQ(PPMessageBox(nullptr, L"行情连接已断开，正在重连...", L"连接", MB_OKCANCEL | MB_DEFBUTTON2, &params),
              IDCANCEL);
}

TEST_F(PPMessageBoxTest, AutoAnswerEnvironmentAnswersTheDefaultButton)
{
    setenv("VEXA_AUTO_ANSWER_MODALS", "1", 1);
    // No BoxScript is installed here, so nothing would answer a box that opened. The second of
    // Yes, No and Cancel is No, hence IDNO.
    EXPECT_EQ(PPMessageBox(nullptr, L"保存工作区?", L"退出", MB_YESNOCANCEL | MB_DEFBUTTON2, &params), IDNO);
    // Covers a null title and null params as well; the answer must not depend on either.
    EXPECT_EQ(PPMessageBox(nullptr, L"已完成", nullptr, MB_OK, nullptr), IDOK);
    unsetenv("VEXA_AUTO_ANSWER_MODALS");
}

TEST_F(PPMessageBoxTest, ActiveWindowOwnsTheBoxAndIsDisabledMeanwhile)
{
    HWND main = CreateWindowExW(0, L"Static", L"主窗口", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 600, 400,
                                nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(main);
    // The box is called with a null owner and picks the active window, so this window has to be
    // active before the call.
    SetActiveWindow(main);
    pt::Pump();
    ASSERT_EQ(GetActiveWindow(), main);
    BoxScript script({[&](HWND box) {
        EXPECT_EQ(GetWindow(box, GW_OWNER), main);
        EXPECT_FALSE(IsWindowEnabled(main));
        EXPECT_TRUE(GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_TOPMOST);
        // Centred over the owner.
        RECT b = WindowRectOf(box);
        // The owner spans 100 to 700 across and 100 to 500 down, so its centre is 400,300. The 2
        // pixels allow for rounding.
        EXPECT_NEAR((b.left + b.right) / 2, 400, 2);
        EXPECT_NEAR((b.top + b.bottom) / 2, 300, 2);
        ppkit::PressPPMessageBoxButton(box, IDOK);
    }});
    EXPECT_EQ(PPMessageBox(nullptr, L"设置已保存", L"设置", MB_OK | MB_TOPMOST, &params), IDOK);
    EXPECT_TRUE(IsWindowEnabled(main));
    // The handle saved by the script must no longer count as a message box once the call has
    // returned.
    EXPECT_FALSE(ppkit::IsPPMessageBox(script.box()));
    DestroyWindow(main);
}

TEST_F(PPMessageBoxTest, DetailButtonOpensAndClosesTheDetailArea)
{
    params.lpszDetails = L"line 1\nline 2";
    BoxScript script({[&](HWND box) {
        RECT closed = WindowRectOf(box);
        // The detail control does not exist until the area is first opened. Closing it later hides
        // it, so the handle taken below can still be queried.
        EXPECT_FALSE(GetDlgItem(box, 1001));
        ASSERT_TRUE(ppkit::PressPPMessageBoxButton(box, PPMB_IDDETAILS_OPEN));
        HWND details = GetDlgItem(box, 1001);
        ASSERT_TRUE(details);
        EXPECT_TRUE(IsWindowVisible(details));
        EXPECT_EQ(TextOf(GetDlgItem(box, PPMB_IDDETAILS_OPEN)), L"<< 信息关闭");
        RECT open = WindowRectOf(box);
        EXPECT_GT(open.bottom - open.top, closed.bottom - closed.top + 100);
        EXPECT_EQ(open.top, closed.top);  // grows downwards
        // The same id closes the area again, as the button is a toggle; the exact old bottom edge
        // must return.
        ASSERT_TRUE(ppkit::PressPPMessageBoxButton(box, PPMB_IDDETAILS_OPEN));
        EXPECT_FALSE(IsWindowVisible(details));
        EXPECT_EQ(WindowRectOf(box).bottom, closed.bottom);
        EXPECT_EQ(TextOf(GetDlgItem(box, PPMB_IDDETAILS_OPEN)), L"信息打开 >>");
        // Toggling the details answers nothing.
        EXPECT_TRUE(ppkit::IsPPMessageBox(box));
        ppkit::PressPPMessageBoxButton(box, IDOK);
    }});
    EXPECT_EQ(PPMessageBox(nullptr, L"下载失败", L"下载", MB_OK, &params), IDOK);
}

TEST_F(PPMessageBoxTest, ClickOnALinkOpensItsWebAddressAndKeepsTheBoxOpen)
{
    std::vector<std::wstring> opened;
    // The opener writes to the local vector, so the previous one is put back before the test ends.
    auto old = ppkit::detail::SetLinkOpener([&](const std::wstring& url) { opened.push_back(url); });
    BoxScript script({[&](HWND box) {
                          auto links = BoxLinks(box);
                          ASSERT_EQ(links.size(), 2u);
                          EXPECT_EQ(links[0].second, L"https://example.com/notice?id=7");
                          // BoxLinks lists this link as well; the refusal happens on the click,
                          // not when the text is parsed.
                          EXPECT_EQ(links[1].second, L"javascript:alert(1)");
                          const RECT& r = links[0].first;
                          pt::Click(box, int(r.left + r.right) / 2, int(r.top + r.bottom) / 2);
                      },
                      [&](HWND box) {
                          // Copied, so the rectangle does not depend on how long the list returned
                          // by BoxLinks lives.
                          const RECT r = BoxLinks(box)[1].first;
                          pt::Click(box, int(r.left + r.right) / 2, int(r.top + r.bottom) / 2);
                      },
                      [&](HWND box) {
                          EXPECT_TRUE(IsWindowVisible(box));
                          ppkit::PressPPMessageBoxButton(box, IDOK);
                      }});
    EXPECT_EQ(PPMessageBox(nullptr,
                           L"请阅读<a href=\"https://example.com/notice?id=7\">公告</a>和"
                           L"<a href=\"javascript:alert(1)\">另一个链接</a>。",
                           L"公告", MB_OK, &params),
              IDOK);
    ppkit::detail::SetLinkOpener(std::move(old));
    // Both links were clicked, but one address arrived: the script link is dropped without an
    // error and without closing the box.
    EXPECT_EQ(opened, std::vector<std::wstring>{L"https://example.com/notice?id=7"});
}

TEST(PPMessageBoxLinks, OnlyWebAddressesAreOpened)
{
    std::vector<std::wstring> opened;
    auto old = ppkit::detail::SetLinkOpener([&](const std::wstring& url) { opened.push_back(url); });
    struct Case {
        const wchar_t* href;
        const wchar_t* opens;  // null: refused
    };
    const Case cases[] = {
        {L"http://quote.example.com/", L"http://quote.example.com/"},
        {L"  HTTPS://Example.com/A ", L"HTTPS://Example.com/A"},
        {L"www.example.com", L"http://www.example.com"},
        {L"javascript:alert(1)", nullptr},
        {L"file:///etc/passwd", nullptr},
        {L"mailto:a@example.com", nullptr},
        {L"/usr/bin/xterm", nullptr},
        {L"httpx://example.com", nullptr},
        {L"https://example.com/\nrm", nullptr},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so an address opened earlier cannot satisfy or spoil the next
        // check.
        opened.clear();
        EXPECT_EQ(ppkit::detail::OpenLink(c.href), c.opens != nullptr) << c.href;
        if (c.opens)
            EXPECT_EQ(opened, std::vector<std::wstring>{c.opens}) << c.href;
        else
            EXPECT_TRUE(opened.empty()) << c.href;
    }
    ppkit::detail::SetLinkOpener(std::move(old));
}
