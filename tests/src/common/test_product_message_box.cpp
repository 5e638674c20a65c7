// The kit message boxes: the Chinese button texts per language, the icon and buttons of
// the type, the low-byte result, nothing shown for other languages, and the "don't show
// again" answer remembered in the registry under the product's names.
#include "common/ProductMessageBox.h"

#include "afx.h"
#include "afxdialog.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"
#include "../picture_checks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace pt = platform::test;

namespace {

// The buffer starts zeroed, so a null or already closed window yields an empty string. A missing
// button therefore shows up as a text mismatch, not as garbage. Texts longer than 255 characters
// are cut.
std::wstring TextOf(HWND h)
{
    wchar_t buf[256] = {0};
    ::GetWindowTextW(h, buf, 256);
    return buf;
}

// Runs `step` once on the first kit box that opens and counts the boxes.
class BoxDriver {
public:
    // The new hook replaces the previous one and does not call it. While two drivers are alive,
    // only the younger one sees boxes, and they must end in reverse order of creation so that each
    // puts back the hook it found. The lambda holds `this`, so a driver must stay where it was
    // built.
    explicit BoxDriver(std::function<void(HWND)> step) : m_step(std::move(step))
    {
        m_old = platform::ui::SetModalHook([this](HWND box) {
            // Meeting the same handle again means the step left the box open. The result 4242 has
            // the low byte 146 (4242 - 16 * 256), which is none of the button ids expected here,
            // so the caller's comparison fails even after masking.
            if (box == m_last) {
                ::EndDialog(box, 4242);   // a step that did not answer fails instead of waiting
                return false;
            }
            m_last = box;
            ++m_boxes;
            // A null step is allowed: the box is still counted, and it is closed by the 4242
            // branch if the hook sees it again.
            if (m_step)
                m_step(box);
            return true;
        });
    }
    ~BoxDriver() { platform::ui::SetModalHook(std::move(m_old)); }
    int boxes() const { return m_boxes; }

private:
    std::function<void(HWND)> m_step;
    int m_boxes = 0;
    HWND m_last = nullptr;
    platform::ui::ModalHook m_old;
};

// Remembered answers live in the registry and outlast a test, so they are forgotten both before
// and after each one. Without the first call, an answer left by an aborted run would keep a box
// from opening and upset the counts.
struct KitBoxTest : ::testing::Test {
    PPMSGBOXPARAMS names;
    void SetUp() override
    {
        // With this variable set, boxes are answered without a driver's step, so it has to be gone
        // before any test counts or presses.
        unsetenv("VEXA_AUTO_ANSWER_MODALS");
        names.lpszModuleName = product_msgbox::kModuleName;
        names.lpszCompanyName = product_msgbox::kMakerName;
        ppkit::PPMessageBoxForget(&names);
    }
    void TearDown() override { ppkit::PPMessageBoxForget(&names); }
};

} // namespace

TEST(ProductMessageBoxTexts, TheTableHoldsEveryKitButtonInTheAskedScript)
{
    struct Case {
        DWORD id;
        const wchar_t* simplified;
        const wchar_t* traditional;
    };
    const Case cases[] = {
        {IDOK, L"确定", L"確定"},           {IDCANCEL, L"取消", L"取消"},     {IDABORT, L"中断", L"中斷"},
        {IDRETRY, L"重试", L"重試"},        {IDIGNORE, L"忽略", L"忽略"},     {IDYES, L"是", L"是"},
        {IDNO, L"否", L"否"},               {IDHELP, L"帮助", L"幫助"},       {IDTRYAGAIN, L"重试", L"重試"},
        {IDCONTINUE, L"继续", L"繼續"},     {14, L"跳过", L"跳過"},           {15, L"跳过所有", L"跳過所有"},
        {16, L"忽略所有", L"忽略所有"},     {19, L"所有是", L"所有是"},       {20, L"所有否", L"所有否"},
        {21, L"记录", L"記錄"},             {30, L"信息打开 >>", L"進入詳情 >>"}, {31, L"<< 信息关闭", L"<< 關閉詳情"},
        {0x1000000, L"核查", L"核查"},
    };
    const PPMSGBOXBTNTEXT& simplified = GetMessageBoxButtonTexts(1);
    // The size check catches extra entries, which the loop over known ids cannot notice. A missing
    // id makes at() throw, which also fails the test.
    EXPECT_EQ(simplified.size(), std::size(cases));
    for (const Case& c : cases)
        EXPECT_EQ(simplified.at(c.id), CString(c.simplified)) << c.id;
    // The same map, refilled.
    const PPMSGBOXBTNTEXT& traditional = GetMessageBoxButtonTexts(2);
    // Both names refer to one shared map, so the simplified texts must be checked before the
    // second call overwrites them. Whoever keeps the reference sees the texts of the latest call.
    EXPECT_EQ(&traditional, &simplified);
    for (const Case& c : cases)
        EXPECT_EQ(traditional.at(c.id), CString(c.traditional)) << c.id;
    // A language other than 1 or 2 empties the shared map, which also empties it for the two
    // references taken above.
    for (int other : {0, 3, -1})
        EXPECT_TRUE(GetMessageBoxButtonTexts(other).empty()) << other;
}

TEST_F(KitBoxTest, OtherLanguagesShowNothingAndReturnZero)
{
    // No box is expected. The step is there so that one opening by mistake is closed and counted
    // instead of waiting for a user.
    BoxDriver driver([](HWND box) { ppkit::PressPPMessageBoxButton(box, IDOK); });
    for (int language : {0, 3, -2}) {
        EXPECT_EQ(ProductMessageBox(L"行情连接已断开", L"提示", MB_OK, language), 0) << language;
        EXPECT_EQ(ProductMessageBoxTitled(L"行情连接已断开", MB_OK, language), 0) << language;
    }
    EXPECT_EQ(driver.boxes(), 0);
}

TEST_F(KitBoxTest, YesNoExclamationInSimplifiedChinese)
{
    // A capture with width 0 is still unused, so the first box fills withIcon and the second fills
    // withoutIcon. The order of the two calls below therefore matters.
    pt::Capture withIcon, withoutIcon;
    BoxDriver driver([&](HWND box) {
        EXPECT_TRUE(ppkit::IsPPMessageBox(box));
        EXPECT_EQ(TextOf(box), L"Tessaro");
        EXPECT_EQ(TextOf(::GetDlgItem(box, IDYES)), L"是");
        EXPECT_EQ(TextOf(::GetDlgItem(box, IDNO)), L"否");
        EXPECT_EQ(::GetDlgItem(box, IDOK), nullptr);
        EXPECT_EQ(::GetDlgItem(box, IDCANCEL), nullptr);
        (withIcon.width ? withoutIcon : withIcon) = pt::CaptureWindow(box);
        EXPECT_TRUE(ppkit::PressPPMessageBoxButton(box, IDNO));
    });
    EXPECT_EQ(ProductMessageBoxTitled(L"删除该画线?", MB_YESNO | MB_ICONEXCLAMATION, 1), IDNO);
    EXPECT_EQ(ProductMessageBoxTitled(L"删除该画线?", MB_YESNO, 1), IDNO);
    EXPECT_EQ(driver.boxes(), 2);
    // The exclamation icon sits at the top left of the first box only.
    int differing = 0;
    // Text, title and buttons are the same in both calls, so the icon flag is the only input that
    // differs. Of the 3600 pixels compared in this corner, more than 100 must change.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            differing += withIcon.at(x, y) != withoutIcon.at(x, y);
    EXPECT_GT(differing, 100);
}

TEST_F(KitBoxTest, TraditionalOkAndDetailButtonTexts)
{
    BoxDriver driver([](HWND box) {
        EXPECT_EQ(TextOf(box), L"連線");
        EXPECT_EQ(TextOf(::GetDlgItem(box, IDOK)), L"確定");
        // This is the text that the table holds under 0x1000000, the same in both scripts.
        EXPECT_EQ(TextOf(::GetDlgItem(box, 1000)), L"核查");   // the "don't show again" box
        EXPECT_TRUE(ppkit::PressPPMessageBoxButton(box, IDOK));
    });
    EXPECT_EQ(ProductMessageBox(L"行情伺服器已斷開。", L"連線", MB_OK | MB_ICONHAND | PPMB_DONOTSHOWAGAIN, 2), IDOK);

    // The detail button of the kit carries the traditional text.
    PPMSGBOXPARAMS p;
    // The parameters keep a pointer to the shared map, not a copy. Asking for another language
    // before the box is built would change its button texts.
    p.pLocalBtnText = &GetMessageBoxButtonTexts(2);
    p.lpszDetails = L"伺服器回應逾時";
    p.lpszModuleName = L"testco-detail";
    // This driver takes over from the one above, whose step would look for the wrong title.
    BoxDriver details([](HWND box) {
        EXPECT_EQ(TextOf(::GetDlgItem(box, PPMB_IDDETAILS_OPEN)), L"進入詳情 >>");
        ppkit::PressPPMessageBoxButton(box, IDOK);
    });
    // The kit is called directly here, so the test cuts the result to its low byte itself. The
    // product functions already return it cut.
    EXPECT_EQ(PPMessageBox(nullptr, L"連線中斷", L"行情", MB_OK, &p) & 0xFF, IDOK);
}

TEST_F(KitBoxTest, DontShowAgainIsRememberedInTheRegistryUnderTheProductNames)
{
    // Type flags stay the same through all calls below, so only the text or the language can
    // decide whether a box opens.
    const UINT type = MB_YESNO | MB_ICONQUESTION | PPMB_DONOTSHOWAGAIN;
    const wchar_t* text = L"是否同步云端自选股?";
    {
        BoxDriver driver([](HWND box) {
            // The check box has to be ticked first, because pressing Yes ends the box.
            EXPECT_TRUE(ppkit::PressPPMessageBoxButton(box, PPMB_CHECKBOX));
            EXPECT_TRUE(ppkit::PressPPMessageBoxButton(box, IDYES));
        });
        // The check-box flag is cut away with the high bytes.
        EXPECT_EQ(ProductMessageBoxTitled(text, type, 1), IDYES);
        EXPECT_EQ(driver.boxes(), 1);
    }
    // Stored under HKCU\Software\Korvane\Tessaro.
    HKEY key = nullptr;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Korvane\\Tessaro\\PPMessageBox", 0, KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD values = 0;
    ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                       nullptr);
    ::RegCloseKey(key);
    // One remembered question leaves exactly one value under the key.
    EXPECT_EQ(values, 1u);
    {
        // Answered at once, without a box, in either script.
        BoxDriver driver(nullptr);
        // The stored answer is found again with language 2 although it was given with language 1,
        // so the language is not part of what identifies a question. Without a step, a box that
        // did open would be counted and return a foreign result.
        EXPECT_EQ(ProductMessageBoxTitled(text, type, 1), IDYES);
        EXPECT_EQ(ProductMessageBoxTitled(text, type, 2), IDYES);
        EXPECT_EQ(driver.boxes(), 0);
    }
    {
        // Another text still asks.
        BoxDriver driver([](HWND box) { ppkit::PressPPMessageBoxButton(box, IDNO); });
        // The same type with a different text opens a box, so an answer is tied to its message.
        EXPECT_EQ(ProductMessageBoxTitled(L"是否同步云端画线?", type, 1), IDNO);
        EXPECT_EQ(driver.boxes(), 1);
    }
}

TEST_F(KitBoxTest, AutoAnswerEnvironmentAnswersTheDefaultButton)
{
    // This must come after SetUp, which clears the variable. No driver is installed, so the answer
    // can only come from the variable: the second of Yes, No and Cancel is No.
    setenv("VEXA_AUTO_ANSWER_MODALS", "1", 1);
    EXPECT_EQ(ProductMessageBox(L"保存工作区?", L"退出", MB_YESNOCANCEL | MB_DEFBUTTON2, 1), IDNO);
    unsetenv("VEXA_AUTO_ANSWER_MODALS");
}

TEST_F(KitBoxTest, ScreenshotsInBothSkins)
{
    // The skin is global to the process, so the current one is kept here and put back after the
    // loop for the tests that follow.
    const int old = CSkinManager::GetSkinType();
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        const std::string name = skin ? "white" : "black";
        BoxDriver driver([&](HWND box) {
            EXPECT_TRUE(picture::SavedWithItsTexts(box, "product_msgbox_" + name + ".png"));
            ppkit::PressPPMessageBoxButton(box, IDCANCEL);
        });
        // Skin 0 is paired with the simplified texts and skin 1 with the traditional ones, so two
        // pictures cover both scripts. The step leaves the check box unticked and only cancels.
        EXPECT_EQ(ProductMessageBoxTitled(L"自选股<b>“贵州茅台”</b>已触发预警。<br>是否打开预警列表?",
                                          MB_OKCANCEL | MB_ICONASTERISK | PPMB_DONOTSHOWAGAIN, skin ? 2 : 1),
                  IDCANCEL);
    }
    CSkinManager::Ins()->ChangeSkinType(old, CString(), false);
}
