// Shared by the common-control tests: a parent window whose message map records
// the notifications its controls send.
#pragma once

#include "afxwin.h"
#include "afxcmn.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace cctest {

namespace pt = platform::test;

struct Note {
    UINT code = 0;
    UINT_PTR id = 0;
    HWND from = nullptr;
    int item = -1;
    int subItem = 0;
    UINT newState = 0;
    UINT oldState = 0;
    UINT changed = 0;
    LPARAM lParam = 0;
    // tree views
    UINT action = 0;
    HTREEITEM oldItem = nullptr;
    HTREEITEM newItem = nullptr;
};

// A top-level window; controls are its children. Every WM_NOTIFY is recorded on
// its way into the MFC message map (derived test windows add ON_NOTIFY entries);
// `answer`, when set, gives the result instead. WM_HSCROLL/WM_VSCROLL (through
// the message map) and WM_COMMAND are recorded too.
class CParentWnd : public CWnd {
public:
    std::vector<Note> notes;
    std::vector<std::pair<UINT, UINT>> scrolls;  // (message, code) of WM_HSCROLL / WM_VSCROLL
    std::vector<UINT> scrollPos;
    std::vector<std::pair<UINT, UINT>> commands;  // (id, code)
    std::function<LRESULT(NMHDR*)> answer;

    BOOL CreateTop(int cx = 480, int cy = 360)
    {
        return CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_BTNFACE + 1)), L"parent",
                        WS_POPUP | WS_VISIBLE, 40, 40, cx, cy, nullptr, nullptr);
    }
    int Count(UINT code) const
    {
        int n = 0;
        for (const Note& x : notes)
            n += x.code == code;
        return n;
    }
    const Note* Last(UINT code) const
    {
        for (auto it = notes.rbegin(); it != notes.rend(); ++it)
            if (it->code == code)
                return &*it;
        return nullptr;
    }

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
    DECLARE_MESSAGE_MAP()
};

inline void PumpAll()
{
    pt::Pump();
}

} // namespace cctest
