// The download record's read-only text and the history download's progress window.
#include "dialog/login/DlgLoadRecord.h"

#include "afx.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class DownloadDialogs : public ::testing::Test {
protected:
    CWinApp app{L"vexatest"};
};

TEST_F(DownloadDialogs, RecordShowsItsTextReadOnlyAndWithoutSelection)
{
    CDlgLoadRecord Dlg;
    Dlg.SetRecordText(L"2026-12-17 上海A股 日线 完成\r\n2026-12-17 深圳A股 日线 完成");
    std::wstring text;
    LONG style = 0;
    DWORD selStart = 1, selEnd = 1;
    auto old = platform::ui::SetModalHook([&](HWND h) {
        HWND edit = ::GetDlgItem(h, CDlgLoadRecord::IDC_EDIT_RECORD);
        wchar_t buf[512] = {};
        ::GetWindowTextW(edit, buf, 512);
        text = buf;
        style = ::GetWindowLongW(edit, GWL_STYLE);
        ::SendMessageW(edit, EM_GETSEL, WPARAM(&selStart), LPARAM(&selEnd));
        ::EndDialog(h, IDOK);
        return false;
    });
    Dlg.DoModal();
    platform::ui::SetModalHook(std::move(old));
    EXPECT_EQ(text, std::wstring(Dlg.GetRecordText().GetString()));
    EXPECT_TRUE(style & ES_READONLY);
    EXPECT_TRUE(style & ES_MULTILINE);
    EXPECT_EQ(selStart, selEnd) << "nothing selected";
}

TEST_F(DownloadDialogs, ProgressFollowsTheItemsDoneWithItsStatusHidden)
{
    CDlgMarketDataDownLoad Dlg;
    ASSERT_TRUE(Dlg.Create(CDlgMarketDataDownLoad::IDD, nullptr));
    Dlg.SetProgressRange(8);
    HWND progress = ::GetDlgItem(Dlg.GetSafeHwnd(), CDlgMarketDataDownLoad::IDC_PROGRESS);
    EXPECT_EQ(::SendMessageW(progress, PBM_GETRANGE, FALSE, 0), 8);
    EXPECT_EQ(::SendMessageW(progress, PBM_GETPOS, 0, 0), 0);
    Dlg.SetProgress(3, L"(3/8)");
    EXPECT_EQ(::SendMessageW(progress, PBM_GETPOS, 0, 0), 3);
    EXPECT_EQ(std::wstring(Dlg.GetStatusText().GetString()), L"(3/8)");
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(Dlg.GetSafeHwnd(), CDlgMarketDataDownLoad::IDC_STATIC_STATUS)));
    Dlg.DestroyWindow();
}

} // namespace
