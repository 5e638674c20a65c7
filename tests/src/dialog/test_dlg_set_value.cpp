// The value dialog: the caller's texts, the edit usable only with the box ticked (or hidden),
// values refused against the bound in either mode, and the entered value and box on OK.
#include "dialog/settings/DlgSetValue.h"

#include "afx.h"
#include "app/AppServices.h"
#include "platform_test.h"
#include "../picture_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class CRecordingSetValue : public CDlgSetValue {
public:
    using CDlgSetValue::CDlgSetValue;
    void ShowRefusal(const CString& StrText) override { aRefusals.push_back(std::wstring(StrText.GetString())); }
    std::vector<std::wstring> aRefusals;
};

std::wstring ItemText(HWND h, int id)
{
    wchar_t buf[256] = {};
    ::GetDlgItemTextW(h, id, buf, 256);
    return buf;
}

void Click(HWND h, int id)
{
    ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(h, id)));
}

// Runs the dialog with `drive` called once it is shown; the dialog's result.
int RunDialog(CDlgSetValue& Dlg, const std::function<void(HWND)>& drive)
{
    auto old = platform::ui::SetModalHook([&](HWND h) {
        drive(h);
        if (::IsWindow(h) && ::IsWindowVisible(h))
            ::EndDialog(h, IDCANCEL);
        return false;
    });
    const int r = int(Dlg.DoModal());
    platform::ui::SetModalHook(std::move(old));
    return r;
}

class DlgSetValue : public ::testing::Test {
protected:
    CWinApp app{L"vexatest"};
};

TEST_F(DlgSetValue, ShowsTheCallersTextsAndTheStartingValue)
{
    CRecordingSetValue Dlg(nullptr, true);
    Dlg.m_StrCaption = L"调整Y轴高点";
    Dlg.m_StrPrompt = L"请输入Y轴高点";
    Dlg.m_StrRange = L"(大于0的数)";
    Dlg.m_fValue = 12.5f;
    Dlg.m_bChecked = false;
    std::wstring caption, prompt, range, value;
    BOOL bEditEnabled = TRUE, bEditEnabledAfter = FALSE;
    RunDialog(Dlg, [&](HWND h) {
        wchar_t buf[256] = {};
        ::GetWindowTextW(h, buf, 256);
        caption = buf;
        prompt = ItemText(h, CDlgSetValue::IDC_STATIC_PROMPT);
        range = ItemText(h, CDlgSetValue::IDC_STATIC_RANGE);
        value = ItemText(h, CDlgSetValue::IDC_EDIT_VALUE);
        bEditEnabled = ::IsWindowEnabled(::GetDlgItem(h, CDlgSetValue::IDC_EDIT_VALUE));
        ::CheckDlgButton(h, CDlgSetValue::IDC_CHECK_SET, BST_CHECKED);
        Click(h, CDlgSetValue::IDC_CHECK_SET);
        bEditEnabledAfter = ::IsWindowEnabled(::GetDlgItem(h, CDlgSetValue::IDC_EDIT_VALUE));
        EXPECT_TRUE(picture::SavedWithItsTexts(h, "dlg_set_value.png"));
    });
    EXPECT_EQ(caption, L"调整Y轴高点");
    EXPECT_EQ(prompt, L"请输入Y轴高点");
    EXPECT_EQ(range, L"(大于0的数)");
    EXPECT_EQ(value, L"12.5");
    EXPECT_FALSE(bEditEnabled) << "the box is cleared";
    EXPECT_TRUE(bEditEnabledAfter);
}

TEST_F(DlgSetValue, ValuesAreRefusedAgainstTheBound)
{
    struct Case {
        int iMode;
        const wchar_t* pszEntered;
        bool bAccepted;
        const wchar_t* pszRefusal;
        float fBound = 9.5f;
    } cases[] = {
        {CDlgSetValue::EBMMinimum, L"9.4", false, L"请输入大于等于9.500的值"},
        {CDlgSetValue::EBMMinimum, L"9.5", true, nullptr},
        {CDlgSetValue::EBMMaximum, L"9.6", false, L"请输入小于等于9.500的值"},
        {CDlgSetValue::EBMMaximum, L"-1", true, nullptr},
        {CDlgSetValue::EBMMinimum, L"abc", false, L"请输入一个数字。"},
        {CDlgSetValue::EBMMinimum, L"", false, L"请输入一个数字。"},
        {CDlgSetValue::EBMMinimum, L"0", true, nullptr, 0.0f},
        {CDlgSetValue::EBMMinimum, L"-0.001", false, L"请输入大于等于0.000的值", 0.0f},
        {CDlgSetValue::EBMMaximum, L"0.001", false, L"请输入小于等于0.000的值", 0.0f},
    };
    // Text that is no number gets the number-entry box, not the bound refusal.
    std::vector<std::wstring> aBoxes;
    auto oldBox = platform::ui::SetMessageBoxHook([&](HWND, LPCWSTR text, LPCWSTR, UINT) {
        aBoxes.push_back(text ? text : L"");
        return IDOK;
    });
    for (const Case& c : cases) {
        aBoxes.clear();
        CRecordingSetValue Dlg(nullptr, false);
        Dlg.m_fBound = c.fBound;
        Dlg.m_iBoundMode = c.iMode;
        bool bEditEnabled = false;
        const int r = RunDialog(Dlg, [&](HWND h) {
            bEditEnabled = ::IsWindowEnabled(::GetDlgItem(h, CDlgSetValue::IDC_EDIT_VALUE)) != FALSE;
            ::SetDlgItemTextW(h, CDlgSetValue::IDC_EDIT_VALUE, c.pszEntered);
            Click(h, IDOK);
        });
        EXPECT_TRUE(bEditEnabled) << "a hidden box leaves the edit usable";
        EXPECT_EQ(r, c.bAccepted ? IDOK : IDCANCEL) << c.pszEntered;
        if (c.bAccepted) {
            EXPECT_TRUE(Dlg.aRefusals.empty());
            EXPECT_FLOAT_EQ(Dlg.m_fValue, float(std::wcstod(c.pszEntered, nullptr)));
        } else {
            std::vector<std::wstring> aAll = Dlg.aRefusals;
            aAll.insert(aAll.end(), aBoxes.begin(), aBoxes.end());
            ASSERT_EQ(aAll.size(), 1u) << c.pszEntered;
            EXPECT_EQ(aAll[0], c.pszRefusal);
        }
    }
    platform::ui::SetMessageBoxHook(oldBox);
}

// The refusal itself: the program's message box with the question icon.
TEST_F(DlgSetValue, TheRefusalIsAQuestionBox)
{
    struct Box {
        std::wstring text;
        int type = -1;
    };
    std::vector<Box> boxes;
    auto old = app_services::SetTipsBoxSink(
        [&](HWND, std::wstring text, std::wstring, int type, bool, std::wstring) {
            boxes.push_back({text, type});
            return IDOK;
        });
    CDlgSetValue Dlg(nullptr, false);
    Dlg.m_fBound = 0.0f;
    Dlg.m_iBoundMode = CDlgSetValue::EBMMinimum;
    const int r = RunDialog(Dlg, [&](HWND h) {
        ::SetDlgItemTextW(h, CDlgSetValue::IDC_EDIT_VALUE, L"-0.001");
        Click(h, IDOK);
    });
    app_services::SetTipsBoxSink(old);
    EXPECT_EQ(r, IDCANCEL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"请输入大于等于0.000的值");
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONQUESTION);
}

TEST_F(DlgSetValue, OkReturnsTheBoxState)
{
    CRecordingSetValue Dlg(nullptr, true);
    Dlg.m_bChecked = true;
    Dlg.m_fValue = 3;
    EXPECT_EQ(RunDialog(Dlg, [&](HWND h) {
                  ::CheckDlgButton(h, CDlgSetValue::IDC_CHECK_SET, BST_UNCHECKED);
                  Click(h, CDlgSetValue::IDC_CHECK_SET);
                  Click(h, IDOK);
              }),
              IDOK);
    EXPECT_FALSE(Dlg.m_bChecked);
    EXPECT_EQ(Dlg.m_fValue, 3);
}

}  // namespace
