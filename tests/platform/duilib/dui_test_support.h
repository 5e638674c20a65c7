// Shared by the skinned-window library tests: a window over a layout given as
// XML text, a file or a zip resource, recording its notifications; helpers to
// drive and inspect it.
#pragma once

#include "afx.h"
#include "duilib/UIlib.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace duitest {

using namespace DuiLib;
namespace pt = platform::test;

// A notification copied out as it arrives. The strings are copies, so a note stays readable after
// the message and its sending control are gone.
struct Note {
    std::wstring type;
    std::wstring sender;
    WPARAM wParam;
};

// A window over `skin` (XML text starting with '<', or a layout file name).
class TestWnd : public WindowImplBase {
public:
    explicit TestWnd(std::wstring skin, UILIB_RESOURCETYPE type = UILIB_FILE) : m_skin(std::move(skin)), m_type(type)
    {
    }

    LPCTSTR GetWindowClassName() const override { return L"DuiTestWnd"; }
    CDuiString GetSkinFile() override { return m_skin.c_str(); }
    CDuiString GetSkinFolder() override { return L""; }
    UILIB_RESOURCETYPE GetResourceType() const override { return m_type; }
    LPCTSTR GetResourceID() const override { return MAKEINTRESOURCE(2601); }

    void Notify(TNotifyUI& msg) override
    {
        // Stored before the base class handles the message, so the note is already in the list
        // when anything called from there looks at it. A message without a sender gets an empty
        // sender name.
        notes.push_back({msg.sType.GetData(), msg.pSender ? msg.pSender->GetName().GetData() : L"", msg.wParam});
        WindowImplBase::Notify(msg);
    }
    void OnClick(TNotifyUI& msg) override
    {
        std::wstring name = msg.pSender->GetName().GetData();
        clicks.push_back(name);
        // The first pair whose name matches closes the window with its id and returns, so the base
        // class does not see that click. Clicks on other buttons go on to it.
        for (const auto& [button, id] : closeOn)
            if (name == button) {
                Close(UINT(id));
                return;
            }
        WindowImplBase::OnClick(msg);
    }
    void InitWindow() override { initCalled = true; }
    CControlUI* CreateControl(LPCTSTR pstrClass) override
    {
        // The tag is recorded even when no factory is set, so a test can check what was asked for
        // without making anything.
        askedFor.push_back(pstrClass);
        return factory ? factory(pstrClass) : nullptr;
    }
    void OnFinalMessage(HWND hWnd) override
    {
        // The order matters. The base class finishes first, the flag and the callback follow while
        // the members still exist, and the delete comes last because nothing may touch the object
        // after it. With deleteOnFinal set the object must come from new.
        WindowImplBase::OnFinalMessage(hWnd);
        if (finalFlag)
            *finalFlag = true;
        if (onFinal)
            onFinal(*this);
        if (deleteOnFinal)
            delete this;
    }
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override
    {
        // A custom handler replaces the base handling for every message that gets here, so it has
        // to set bHandled itself.
        if (custom)
            return custom(uMsg, wParam, lParam, bHandled);
        return WindowImplBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
    }

    CPaintManagerUI& pm() { return m_PaintManager; }
    HWND Open(HWND owner = nullptr, DWORD style = WS_POPUP | WS_VISIBLE, DWORD exStyle = 0)
    {
        // Width and height are passed as 0, so the size comes from the layout's Window element.
        HWND h = Create(owner, L"DuiTest", style, exStyle, 100, 100, 0, 0);
        pt::Pump();
        return h;
    }
    int CountNotes(const std::wstring& type, const std::wstring& sender = L"") const
    {
        int n = 0;
        for (const Note& x : notes)
            if (x.type == type && (sender.empty() || x.sender == sender))
                ++n;
        return n;
    }

    std::vector<Note> notes;
    std::vector<std::wstring> clicks;
    std::vector<std::wstring> askedFor;
    std::vector<std::pair<std::wstring, int>> closeOn;
    std::function<CControlUI*(LPCTSTR)> factory;
    std::function<LRESULT(UINT, WPARAM, LPARAM, BOOL&)> custom;
    std::function<void(TestWnd&)> onFinal;
    bool initCalled = false;
    bool deleteOnFinal = false;
    // Points at the caller's variable, so the end of the window can still be seen after the object
    // has deleted itself. The variable must outlive the window.
    bool* finalFlag = nullptr;

private:
    std::wstring m_skin;
    UILIB_RESOURCETYPE m_type;
};

// The centre of a control, in the client coordinates of its window.
inline POINT CenterOf(CControlUI* c)
{
    // Halves are dropped by the integer division: a box of (330,8)-(390,28) gives (360,18).
    const RECT& r = c->GetPos();
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

inline void ClickControl(HWND hwnd, CControlUI* c)
{
    POINT p = CenterOf(c);
    pt::Click(hwnd, p.x, p.y);
    pt::Pump();
}

inline RECT Rect(int l, int t, int r, int b)
{
    return RECT{l, t, r, b};
}

inline bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::string Show(const RECT& r)
{
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "}";
}

// Every test starts from the program's set-up: the module instance and no zip.
class DuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These settings are static and shared by the whole process, so they are made again before
        // each test. Otherwise a zip or path set by one test would still hold in the next.
        CPaintManagerUI::SetInstance(AfxGetInstanceHandle());
        CPaintManagerUI::SetResourceZip(L"", false);
        CPaintManagerUI::SetResourcePath(CPaintManagerUI::GetInstancePath());
    }
    void TearDown() override { pt::Pump(); }
};

} // namespace duitest
