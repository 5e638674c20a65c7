// Shared helpers of the dialog tests: templates built by hand (as objects and in
// Windows' binary form), scripted modal dialogs and hook guards.
#pragma once

#include "afx.h"
#include "afxdialog.h"
#include "platform_test.h"
#include "ui/dlg/dlg_internal.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace dlgtest {

using platform::res::DialogControl;
using platform::res::DialogTemplate;

enum : int {
    IDC_NAME_LABEL = 1000,
    IDC_NAME = 1001,
    IDC_PERIOD = 1002,
    IDC_CYCLE = 1003,
    IDC_VOLUME = 1004,
    IDC_MARKET = 1005,
    IDC_DAY = 1006,
    IDC_WEEK = 1007,
    IDC_HIDDEN = 1008,
    IDC_DISABLED = 1009,
};

inline DialogControl Ctl(int id, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int cx, int cy)
{
    DialogControl c;
    c.id = id;
    c.className = cls;
    c.text = text;
    c.style = WS_CHILD | WS_VISIBLE | style;
    c.x = x;
    c.y = y;
    c.cx = cx;
    c.cy = cy;
    return c;
}

// The sample dialog: labelled edits, a drop list, a check box, a list, a radio
// group, a hidden and a disabled edit, OK and Cancel.
inline DialogTemplate SampleTemplate(int pointSize = 9)
{
    DialogTemplate t;
    t.id = 0;
    t.caption = L"指标参数设置";
    t.fontFace = L"宋体";
    t.fontPointSize = pointSize;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.x = 10;
    t.y = 10;
    t.cx = 230;
    t.cy = 150;
    t.controls = {
        Ctl(IDC_NAME_LABEL, L"Static", L"名称(&N):", SS_LEFT, 8, 10, 40, 10),
        Ctl(IDC_NAME, L"Edit", L"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 52, 8, 100, 14),
        Ctl(-1, L"Static", L"周期:", SS_LEFT, 8, 28, 40, 10),
        Ctl(IDC_PERIOD, L"Edit", L"", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 52, 26, 100, 14),
        Ctl(-1, L"Static", L"K线类型:", SS_LEFT, 8, 46, 40, 10),
        Ctl(IDC_CYCLE, L"ComboBox", L"", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 52, 44, 100, 80),
        Ctl(IDC_VOLUME, L"Button", L"显示成交量(&V)", WS_TABSTOP | BS_AUTOCHECKBOX, 52, 62, 100, 12),
        Ctl(IDC_MARKET, L"ListBox", L"", WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 160, 8, 62, 56),
        Ctl(IDC_DAY, L"Button", L"日线(&D)", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 52, 80, 50, 12),
        Ctl(IDC_WEEK, L"Button", L"周线(&W)", BS_AUTORADIOBUTTON, 104, 80, 50, 12),
        Ctl(IDC_HIDDEN, L"Edit", L"", WS_TABSTOP | WS_GROUP | WS_BORDER, 8, 100, 40, 14),
        Ctl(IDC_DISABLED, L"Edit", L"", WS_TABSTOP | WS_BORDER | WS_DISABLED, 52, 100, 40, 14),
        Ctl(IDOK, L"Button", L"确定", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 116, 128, 50, 14),
        Ctl(IDCANCEL, L"Button", L"取消", WS_TABSTOP | BS_PUSHBUTTON, 172, 128, 50, 14),
    };
    t.controls[10].style &= ~DWORD(WS_VISIBLE);
    return t;
}

// Windows' binary DLGTEMPLATE form of a template (for the Indirect functions).
class BinaryTemplate {
public:
    explicit BinaryTemplate(const DialogTemplate& t)
    {
        bool font = !t.fontFace.empty();
        dword(t.style | (font ? DS_SETFONT : 0));
        dword(t.exStyle);
        word(WORD(t.controls.size()));
        word(WORD(t.x));
        word(WORD(t.y));
        word(WORD(t.cx));
        word(WORD(t.cy));
        word(0);  // no menu
        word(0);  // the dialog class
        str(t.caption);
        if (font) {
            word(WORD(t.fontPointSize));
            str(t.fontFace);
        }
        for (const DialogControl& c : t.controls) {
            align4();
            dword(c.style);
            dword(c.exStyle);
            word(WORD(c.x));
            word(WORD(c.y));
            word(WORD(c.cx));
            word(WORD(c.cy));
            word(WORD(c.id));
            str(c.className);
            str(c.text);
            word(0);  // no creation data
        }
    }
    LPCDLGTEMPLATE get() const { return reinterpret_cast<LPCDLGTEMPLATE>(m_words.data()); }

private:
    void word(WORD w) { m_words.push_back(w); }
    void dword(DWORD d)
    {
        word(WORD(d & 0xFFFF));
        word(WORD(d >> 16));
    }
    void align4()
    {
        if (m_words.size() % 2)
            word(0);
    }
    void str(const std::wstring& s)
    {
        for (wchar_t c : s) {
            if (unsigned(c) >= 0x10000) {
                unsigned v = unsigned(c) - 0x10000;
                word(WORD(0xD800 + (v >> 10)));
                word(WORD(0xDC00 + (v & 0x3FF)));
            } else {
                word(WORD(c));
            }
        }
        word(0);
    }
    std::vector<WORD> m_words;  // WORD storage keeps the DWORD alignment of the start
};

// Installs a modal hook that runs one step per idle moment of the modal loop.
// When the steps run out while the dialog is still open, it ends the dialog with
// kScriptExhausted so that a broken test fails instead of waiting for input.
constexpr int kScriptExhausted = 4242;

class ModalScript {
public:
    using Step = std::function<void(HWND dlg)>;
    explicit ModalScript(std::vector<Step> steps) : m_steps(std::move(steps))
    {
        m_old = platform::ui::SetModalHook([this](HWND dlg) {
            if (!m_dialog)
                m_dialog = dlg;
            if (m_next < m_steps.size()) {
                m_steps[m_next++](dlg);
                return true;
            }
            EndDialog(dlg, kScriptExhausted);
            return false;
        });
    }
    ~ModalScript() { platform::ui::SetModalHook(std::move(m_old)); }
    size_t stepsRun() const { return m_next; }
    HWND dialog() const { return m_dialog; }

private:
    std::vector<Step> m_steps;
    size_t m_next = 0;
    HWND m_dialog = nullptr;
    platform::ui::ModalHook m_old;
};

// Records message boxes and answers them.
class MessageBoxRecorder {
public:
    struct Box {
        HWND owner;
        std::wstring text;
        std::wstring caption;
        UINT type;
    };
    explicit MessageBoxRecorder(int answer = IDOK) : m_answer(answer)
    {
        m_old = platform::ui::SetMessageBoxHook([this](HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
            boxes.push_back({owner, text ? text : L"", caption ? caption : L"", type});
            return m_answer;
        });
    }
    ~MessageBoxRecorder() { platform::ui::SetMessageBoxHook(std::move(m_old)); }
    std::vector<Box> boxes;

private:
    int m_answer;
    platform::ui::MessageBoxHook m_old;
};

inline std::wstring TextOf(HWND h)
{
    wchar_t buf[512] = {0};
    GetWindowTextW(h, buf, 512);
    return buf;
}

inline std::wstring ClassOf(HWND h)
{
    wchar_t buf[64] = {0};
    GetClassNameW(h, buf, 64);
    return buf;
}

// Dispatches what is waiting, giving the dialog's keyboard interface its chance.
inline void PumpDialog(HWND hDlg)
{
    MSG msg;
    for (int i = 0; i < 10000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam));
            break;
        }
        if (!platform::ui::DialogMessage(hDlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

} // namespace dlgtest
