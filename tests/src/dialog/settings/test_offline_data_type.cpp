// The offline-data choice: the first choice preset, the ticked one read after OK, nothing
// taken on Cancel; pictures in both skins.
#include "dialog/settings/DlgOffLineDataTypeChoose.h"

#include "afx.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// Runs the dialog modally and hands its window to drive from inside DoModal, since the controls
// exist only while it is open. The return value is the code the dialog ended with.
int OdtRun(CDlgOffLineDataTypeChoose& Dlg, const std::function<void(HWND)>& drive)
{
    // The hook holds references to drive and this call's locals, so the old hook has to be put
    // back before returning.
    auto old = platform::ui::SetModalHook([&](HWND h) {
        drive(h);
        // If drive already closed the dialog by a button, this is skipped and that button's result
        // stands. Otherwise the dialog is cancelled here so that DoModal can return.
        if (::IsWindow(h) && ::IsWindowVisible(h))
            ::EndDialog(h, IDCANCEL);
        return false;
    });
    const int r = int(Dlg.DoModal());
    platform::ui::SetModalHook(std::move(old));
    return r;
}

void OdtClick(HWND h, int id)
{
    ::SendMessageW(::GetDlgItem(h, id), BM_CLICK, 0, 0);
    platform::test::Pump();
}

}  // namespace

TEST(OffLineDataTypeChoose, TheTickedChoiceIsReadOnOkOnly)
{
    struct Case {
        int click;     // 0: none
        int button;    // IDOK or IDCANCEL
        // The last row ticks the third choice and cancels, so type stays 0 rather than 2.
        int result, type;
    } cases[] = {
        {0, IDOK, IDOK, 0},
        {CDlgOffLineDataTypeChoose::IDC_INCREMENT, IDOK, IDOK, 1},
        {CDlgOffLineDataTypeChoose::IDC_LOCAL, IDOK, IDOK, 2},
        {CDlgOffLineDataTypeChoose::IDC_LOCAL, IDCANCEL, IDCANCEL, 0},
    };
    for (const Case& c : cases) {
        CDlgOffLineDataTypeChoose Dlg;
        const int r = OdtRun(Dlg, [&](HWND h) {
            EXPECT_EQ(::IsDlgButtonChecked(h, CDlgOffLineDataTypeChoose::IDC_ALL), BST_CHECKED) << "preset";
            // The label over the three choices, the group from 1260.
            wchar_t label[64] = {};
            ::GetDlgItemTextW(h, CDlgOffLineDataTypeChoose::IDC_LABEL, label, 64);
            EXPECT_EQ(std::wstring(label), L"选择数据下载方式");
            EXPECT_NE(::GetDlgItem(h, 1260), nullptr);
            // Ties the constant to its number: IDC_ALL must be the control 1260, the start of the
            // group.
            EXPECT_EQ(::GetDlgItem(h, 1260), ::GetDlgItem(h, CDlgOffLineDataTypeChoose::IDC_ALL));
            if (c.click)
                OdtClick(h, c.click);
            OdtClick(h, c.button);
        });
        EXPECT_EQ(r, c.result) << c.click;
        // Read after the window is gone, so the choice has to be kept in the dialog object.
        EXPECT_EQ(Dlg.GetChoice(), c.type) << c.click;
    }
}

TEST(OffLineDataTypeChoose, PicturesInBothSkins)
{
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), true);
        CDlgOffLineDataTypeChoose Dlg;
        bool bShot = false;
        OdtRun(Dlg, [&](HWND h) {
            platform::test::Pump();
            wchar_t title[64] = {};
            ::GetWindowTextW(h, title, 64);
            EXPECT_EQ(std::wstring(title), L"脱机数据下载");
            bShot = platform::test::RenderToPng(
                h, platform::test::OutputPath(skin ? "offline_data_type_white.png" : "offline_data_type_black.png"));
            // Asked over the skinned picker, it wears the skin: its client in the skin's colour
            // (below the last choice, left of the buttons) and the choices' text readable on it.
            const COLORREF clrClient = CSkinManager::Ins()->GetOneColor(ESOCClientBk);
            RECT rcWnd, rcClient, rcChoice;
            ::GetWindowRect(h, &rcWnd);
            ::GetClientRect(h, &rcClient);
            POINT origin{0, 0};
            ::ClientToScreen(h, &origin);
            // The capture is indexed from the window's corner, not the client's, so dx and dy add
            // the border and caption.
            const int dx = origin.x - rcWnd.left, dy = origin.y - rcWnd.top;
            const platform::test::Capture cap = platform::test::CaptureWindow(h);
            EXPECT_EQ(cap.at(dx + 4, dy + rcClient.bottom - 4), clrClient) << "skin " << skin;
            ::GetWindowRect(::GetDlgItem(h, CDlgOffLineDataTypeChoose::IDC_ALL), &rcChoice);
            int iInk = 0;
            // The leftmost 20 pixels, where the button's own mark sits, are left out so that the
            // text alone is counted.
            for (int y = rcChoice.top; y < rcChoice.bottom; ++y)
                for (int x = rcChoice.left + 20; x < rcChoice.right; ++x) {
                    const COLORREF c = cap.at(x - rcWnd.left, y - rcWnd.top);
                    // Adds 1 for a pixel whose red and green differences from the background sum
                    // to more than 200. On a black client, RGB(150, 150, 0) gives 300 and counts,
                    // while pure blue gives 0 and does not.
                    iInk += std::abs(int(GetRValue(c)) - int(GetRValue(clrClient))) +
                                    std::abs(int(GetGValue(c)) - int(GetGValue(clrClient))) >
                                200;
                }
            EXPECT_GT(iInk, 20) << "skin " << skin << ": the first choice's text";
        });
        EXPECT_TRUE(bShot);
    }
    // The skin is shared by the whole process. The checks above are EXPECTs, which do not leave
    // the test early, so this line is reached after a failed one too.
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), true);
}
