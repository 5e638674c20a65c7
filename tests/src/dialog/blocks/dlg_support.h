// Driving the page, workspace and column-scheme dialogs in tests: message boxes answered from
// a queue, toasts recorded, a modal run driven once, list helpers.
#pragma once

#include "afx.h"
#include "app/AppServices.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace wsptest {

namespace pt = platform::test;

inline std::string U8(const std::wstring& s)
{
    return std::string(CW2A(s.c_str(), CP_UTF8));
}

inline std::wstring WindowText(HWND h)
{
    wchar_t buf[512] = {};
    ::GetWindowTextW(h, buf, 512);
    return buf;
}

inline std::vector<std::wstring> ListItems(HWND dlg, int id)
{
    std::vector<std::wstring> out;
    HWND list = ::GetDlgItem(dlg, id);
    const int n = int(::SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        wchar_t buf[256] = {};
        ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
        out.emplace_back(buf);
    }
    return out;
}

inline int FindItem(HWND dlg, int id, const std::wstring& text)
{
    return int(::SendDlgItemMessageW(dlg, id, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str())));
}

// Selects the entry as a click would (with the selection-change notice); -1 clears it.
inline void SelectIndex(HWND dlg, int id, int i)
{
    HWND list = ::GetDlgItem(dlg, id);
    ::SendMessageW(list, LB_SETCURSEL, WPARAM(i), 0);
    ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), LPARAM(list));
}

inline void SelectItem(HWND dlg, int id, const std::wstring& text)
{
    const int i = FindItem(dlg, id, text);
    ASSERT_GE(i, 0) << U8(text);
    SelectIndex(dlg, id, i);
}

inline void DblClk(HWND dlg, int id)
{
    ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, LBN_DBLCLK), LPARAM(::GetDlgItem(dlg, id)));
}

inline void Click(HWND dlg, int id)
{
    ::SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(dlg, id)));
}

inline bool Enabled(HWND dlg, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(dlg, id)) != FALSE;
}

// Message boxes answered from a queue (IDOK when it is empty) and recorded.
struct BoxRecorder {
    struct Box {
        std::wstring text, caption;
        int type;
    };
    std::vector<Box> boxes;
    std::deque<int> answers;
    app_services::TipsBoxSink old;
    BoxRecorder()
    {
        old = app_services::SetTipsBoxSink([this](HWND, std::wstring t, std::wstring c, int type, bool, std::wstring) {
            boxes.push_back({t, c, type});
            if (answers.empty())
                return IDOK;
            int a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    ~BoxRecorder() { app_services::SetTipsBoxSink(old); }
};

struct ToastRecorder {
    std::vector<std::wstring> texts;
    app_services::ToastSink old;
    ToastRecorder()
    {
        old = app_services::SetToastSink([this](HWND, HWND, std::vector<std::wstring> t, int, bool, int, bool) {
            texts.insert(texts.end(), t.begin(), t.end());
        });
    }
    ~ToastRecorder() { app_services::SetToastSink(old); }
};

// Runs the modal loop with the hook driving the dialog once; a dialog still open after the
// hook is cancelled (stillOpen tells whether it was).
inline INT_PTR RunModal(CDialog& dlg, const std::function<void(HWND)>& drive, bool* stillOpen = nullptr)
{
    bool driven = false;
    if (stillOpen)
        *stillOpen = false;
    auto old = platform::ui::SetModalHook([&](HWND h) {
        if (driven) {
            if (stillOpen)
                *stillOpen = true;
            ::EndDialog(h, IDCANCEL);
            return false;
        }
        driven = true;
        drive(h);
        return ::IsWindow(h) != FALSE;
    });
    INT_PTR r = dlg.DoModal();
    platform::ui::SetModalHook(std::move(old));
    return r;
}

}  // namespace wsptest
