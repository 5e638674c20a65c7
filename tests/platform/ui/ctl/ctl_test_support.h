// Shared by the control tests: a parent window whose message map records the
// notifications its controls send, and small helpers.
#pragma once

#include "afxwin.h"
#include "afxctrl.h"
#include "platform_test.h"
#include "ui/ctl/ctl_internal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ctltest {

namespace pt = platform::test;

struct Command {
    UINT id;
    UINT code;
    HWND from;
};

// A top-level window standing in for a dialog: it logs every WM_COMMAND it gets
// (before its message map runs) and counts what reaches the map entries.
class CRecordingParent : public CWnd {
public:
    std::vector<Command> commands;

    BOOL CreateParent(int width = 420, int height = 320, DWORD style = WS_POPUP | WS_VISIBLE)
    {
        LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW),
                                          reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
        return CreateEx(0, cls, L"parent", style, 100, 100, width, height, nullptr, nullptr);
    }

    std::vector<UINT> CodesFrom(UINT id) const
    {
        std::vector<UINT> out;
        for (const Command& c : commands)
            if (c.id == id)
                out.push_back(c.code);
        return out;
    }
    int Count(UINT id, UINT code) const
    {
        int n = 0;
        for (const Command& c : commands)
            n += (c.id == id && c.code == code) ? 1 : 0;
        return n;
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back({LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return CWnd::OnCommand(wParam, lParam);
    }
};

class CtlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (LPCWSTR n : {L"Static", L"Button", L"Edit", L"ComboBox", L"ListBox", L"ScrollBar"})
            ASSERT_TRUE(platform::ui::RegisterCtlClass(n));
    }
    void TearDown() override
    {
        pt::Pump();
    }

    // A child control of `parent` with Windows' class name.
    static HWND Child(HWND parent, LPCWSTR cls, LPCWSTR text, DWORD style, int x, int y, int w, int h, UINT id)
    {
        return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    }

    static std::wstring TextOf(HWND h)
    {
        wchar_t buf[1024] = {};
        GetWindowTextW(h, buf, 1024);
        return buf;
    }
};

} // namespace ctltest
