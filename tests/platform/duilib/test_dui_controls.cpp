// The smaller controls: the animated picture, the progress bar, the date
// control with its picker, and texts with links.
#include "dui_test_support.h"

#include "commctrl.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace duitest;

namespace {

// A 1 x 1 GIF of two frames: red for 10 s, then blue for 20 s (long enough that
// only the test's clock moves them on).
const unsigned char kTwoFrames[] = {
    'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF,
    0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0,
    0x21, 0xF9, 4, 0, 0xE8, 0x03, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,
    0x21, 0xF9, 4, 0, 0xD0, 0x07, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0,
    0x3B};

class Controls : public DuiTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because it sets the resource path too; run later, it would
        // replace the path set at the end of this method.
        DuiTest::SetUp();
        // The process id in the name keeps test processes running side by side out of each other's
        // files.
        m_dir = std::filesystem::temp_directory_path() / ("dui_controls_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir / "Tab" / "image");
        // The stream is a temporary, closed at the end of the statement, so the whole picture is
        // on disk before a window loads it.
        std::ofstream(m_dir / "Tab" / "image" / "loading.gif", std::ios::binary)
            .write(reinterpret_cast<const char*>(kTwoFrames), sizeof kTwoFrames);
        CPaintManagerUI::SetResourcePath((m_dir.wstring() + L"/").c_str());
    }
    void TearDown() override
    {
        // The base class pumps the messages still waiting before the folder is deleted.
        DuiTest::TearDown();
        std::filesystem::remove_all(m_dir);
    }
    std::filesystem::path m_dir;
};

} // namespace

TEST_F(Controls, TheAnimatedPicturePlaysItsFrames)
{
    auto* w = new TestWnd(LR"(<Window size="120,80">
      <VerticalLayout bkcolor="#FFFFFFFF">
        <GifAnim name="gif" bkimage="Tab\image\loading.gif" width="40" height="40" padding="10,10,0,0"/>
        <Progress name="prog" height="10" min="0" max="200" value="60" forecolor="#FF298DD4" bkcolor="#FFE0E0E0"/>
      </VerticalLayout>
    </Window>)");
    // From here the window owns itself: DestroyWindow leads to the delete in OnFinalMessage.
    // Neither w nor a control found through it may be used after that.
    w->deleteOnFinal = true;
    HWND h = w->Open();
    auto* gif = static_cast<CGifAnimUI*>(w->pm().FindControl(L"gif"));
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(gif->GetFrameCount(), 2u);
    EXPECT_TRUE(gif->IsPlaying());
    // The padding puts the 40 x 40 picture at (10,10)-(50,50), so this point is its centre, where
    // the single pixel of the frame is stretched over the box.
    EXPECT_EQ(pt::RenderedPixel(h, 30, 30), RGB(255, 0, 0));
    pt::AdvanceClock(10000);
    pt::Pump();
    EXPECT_EQ(gif->GetCurrentFrame(), 1u);
    EXPECT_EQ(pt::RenderedPixel(h, 30, 30), RGB(0, 0, 255));
    pt::AdvanceClock(10000);  // the second frame shows twice as long
    pt::Pump();
    EXPECT_EQ(gif->GetCurrentFrame(), 1u);
    // This completes the second frame's 20 s, and play wraps round to frame 0.
    pt::AdvanceClock(10000);
    pt::Pump();
    EXPECT_EQ(gif->GetCurrentFrame(), 0u);
    gif->StopGif();
    pt::AdvanceClock(60000);
    pt::Pump();
    EXPECT_FALSE(gif->IsPlaying());
    EXPECT_EQ(gif->GetCurrentFrame(), 0u);
    // The progress bar fills 60 of 200 over its 120 pixels: 36 pixels.
    const RECT& pr = w->pm().FindControl(L"prog")->GetPos();
    // Offsets 0 to 35 are filled, so offsets 35 and 36 lie on either side of the edge. The 5 is
    // half the bar's height of 10.
    EXPECT_EQ(pt::RenderedPixel(h, pr.left + 35, pr.top + 5), RGB(0x29, 0x8D, 0xD4));
    EXPECT_EQ(pt::RenderedPixel(h, pr.left + 36, pr.top + 5), RGB(0xE0, 0xE0, 0xE0));
    DestroyWindow(h);
}

TEST_F(Controls, TheDateControlTakesTheDatePicked)
{
    auto* w = new TestWnd(LR"(<Window size="240,60">
      <HorizontalLayout bkcolor="#FFFFFFFF">
        <Label text="日期" width="40" textcolor="#FF333333"/>
        <DateTime name="dateTime" width="125" height="24" bordersize="1" bordercolor="#FFA3A3A3"/>
      </HorizontalLayout>
    </Window>)");
    w->deleteOnFinal = true;
    HWND h = w->Open();
    auto* dt = static_cast<CDateTimeUI*>(w->pm().FindControl(L"dateTime"));
    ASSERT_NE(dt, nullptr);
    SYSTEMTIME st{};
    st.wYear = 2024;
    st.wMonth = 5;
    st.wDay = 17;
    dt->SetTime(&st);
    // Month and day are padded to two digits: month 5 becomes 05.
    EXPECT_EQ(std::wstring(dt->GetText()), L"2024-05-17");
    ClickControl(h, dt);
    HWND picker = dt->GetPickerWindow();
    // An assertion that ends the test, because the class name and the messages below need a real
    // window.
    ASSERT_TRUE(IsWindow(picker));
    wchar_t cls[64] = {0};
    GetClassNameW(picker, cls, 64);
    EXPECT_EQ(std::wstring(cls), L"SysDateTimePick32");
    // A date chosen in the picker comes back when the picker closes.
    SYSTEMTIME picked = st;
    picked.wDay = 20;
    // SendMessageW returns only when the picker has handled the message, so the 20th is set before
    // the picker is closed. Only the day differs from the date set earlier.
    SendMessageW(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&picked));
    dt->ClosePicker(true);
    pt::Pump();
    EXPECT_FALSE(IsWindow(picker));
    EXPECT_EQ(dt->GetTime().wDay, 20);
    EXPECT_EQ(std::wstring(dt->GetText()), L"2024-05-20");
    // The notes go back to the window's creation, so the SetTime call above and the picked date
    // together must give exactly one.
    EXPECT_EQ(w->CountNotes(L"textchanged", L"dateTime"), 1);
    // Read-only: a click opens nothing.
    dt->SetReadOnly(true);
    ClickControl(h, dt);
    EXPECT_EQ(dt->GetPickerWindow(), nullptr);
    DestroyWindow(h);
}

TEST_F(Controls, TextsWithLinksNotifyTheLink)
{
    auto* w = new TestWnd(LR"(<Window size="300,60">
      <VerticalLayout bkcolor="#FFFFFFFF">
        <Text name="notice" showhtml="true" textcolor="#FF333333" height="40"
              text="温馨提示: 登录即代表同意{a agreement}{c #FF298DD4}《用户协议》{/c}{/a}"/>
      </VerticalLayout>
    </Window>)");
    w->deleteOnFinal = true;
    HWND h = w->Open();
    auto* text = static_cast<CTextUI*>(w->pm().FindControl(L"notice"));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->GetLinkContent(0), nullptr);
    EXPECT_EQ(std::wstring(text->GetLinkContent(0)->GetData()), L"agreement");
    // The text holds one link, so index 0 is the last valid one and the next index gives null.
    EXPECT_EQ(text->GetLinkContent(1), nullptr);
    // Clicking the plain words does nothing; clicking the link notifies it.
    pt::Click(h, 10, 20);
    pt::Pump();
    EXPECT_EQ(w->CountNotes(L"link"), 0);
    // The link is drawn in its own colour after the plain words.
    pt::Capture cap = pt::CaptureWindow(h);
    POINT link{-1, -1};
    for (int x = 0; x < cap.width && link.x < 0; ++x)
        for (int y = 0; y < 40; ++y) {
            COLORREF c = cap.at(x, y);
            // The link colour has blue 212 and red 41, a difference of 171, while the grey words
            // and the white ground have a difference of 0. A limit of 80 separates them and still
            // accepts pixels blended at the edges of the glyphs.
            if (int(GetBValue(c)) - int(GetRValue(c)) > 80) {
                link = POINT{x, y};
                break;
            }
        }
    // This fails as well when no pixel was found, since link.x is then still -1, so the click
    // below cannot go to a point outside the window.
    ASSERT_GT(link.x, 100);
    pt::Click(h, link.x, link.y);
    pt::Pump();
    EXPECT_EQ(w->CountNotes(L"link", L"notice"), 1);
    DestroyWindow(h);
}
