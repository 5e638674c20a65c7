// The keyboard-spirit bound edit: the spirit opening right below the edit when the user
// types, following the edit's text and keys, staying open only while the focus goes to its
// own window, and the results passed on to the parent; and the focus bookkeeping of the
// base edit around the application's keyboard-spirit switch.
#include "common/BindKeySpiritEdit.h"
#include "common/NoKeySpiritEdit.h"

#include "afx.h"
#include "commonlib/HotKey.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

constexpr UINT kEditId = 100;

// Stands for the keyboard-spirit dialog: records what the edit asks of it.
class FakeSpirit : public CWnd, public IKeySpiritDlg {
public:
    std::vector<std::string> calls;
    std::vector<MSG> keys;
    int closes = 0;
    CButton inner;  // a control inside the spirit

    BOOL Make(const CRect& rc)
    {
        if (!CreateEx(0, AfxRegisterWndClass(0), L"spirit", WS_POPUP, rc, nullptr, 0))
            return FALSE;
        return inner.Create(L"x", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), this, 1);
    }
    void SetAutoClose(int i) override { calls.push_back("auto-close " + std::to_string(i)); }
    void SetInputFlag(int i) override { calls.push_back("input " + std::to_string(i)); }
    void MoveSelection(int d) override { calls.push_back("move " + std::to_string(d)); }
    void SetSearchText(const CString& s) override
    {
        calls.push_back("search " + std::string(CW2A(s, CP_UTF8)));
    }

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        MSG m{};
        m.message = WM_KEYDOWN;
        m.wParam = nChar;
        m.lParam = LPARAM(nRepCnt) | (LPARAM(nFlags) << 16);
        keys.push_back(m);
    }
    afx_msg void OnClose()
    {
        ++closes;
        DestroyWindow();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FakeSpirit, CWnd)
    ON_WM_KEYDOWN()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

// The bound edit with the frame's side replaced: the spirit it opens is a FakeSpirit.
class TestBindEdit : public CBindKeySpiritEdit {
public:
    FakeSpirit* spirit = nullptr;  // the open one (owned by the test)
    std::vector<CRect> opened;
    int targetResets = 0;
    bool switchOn = true;

    using CBindKeySpiritEdit::PreTranslateMessage;

protected:
    CWnd* GetOpenSpirit() const override
    {
        return spirit && ::IsWindow(spirit->GetSafeHwnd()) ? spirit : nullptr;
    }
    CWnd* OpenSpiritAt(const CRect& rc) override
    {
        opened.push_back(rc);
        auto* s = new FakeSpirit;
        if (!s->Make(rc)) {
            delete s;
            return nullptr;
        }
        delete spirit;
        spirit = s;
        return s;
    }
    void ResetHotKeyTarget() override { ++targetResets; }
    bool ReadKbSpiritSwitch() const override { return switchOn; }

public:
    ~TestBindEdit() override
    {
        if (spirit && ::IsWindow(spirit->GetSafeHwnd()))
            spirit->DestroyWindow();
        delete spirit;
    }
};

// The parent: records the spirit's messages passed on by the edit.
class HostWnd : public CWnd {
public:
    std::vector<CHotKey*> results;
    int closedNotices = 0;
    int changes = 0;
    LRESULT answer = 0;

protected:
    afx_msg LRESULT OnResult(WPARAM w, LPARAM)
    {
        results.push_back(reinterpret_cast<CHotKey*>(w));
        return answer;
    }
    afx_msg LRESULT OnSpiritClosed(WPARAM, LPARAM)
    {
        ++closedNotices;
        return answer;
    }
    afx_msg void OnEditChange() { ++changes; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HostWnd, CWnd)
    ON_MESSAGE(CBindKeySpiritEdit::UM_KeySpiritResult, &HostWnd::OnResult)
    ON_MESSAGE(CBindKeySpiritEdit::UM_KeySpiritClosed, &HostWnd::OnSpiritClosed)
    ON_EN_CHANGE(kEditId, &HostWnd::OnEditChange)
END_MESSAGE_MAP()

class BindEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host's client area starts at (290, 390) on screen: the edit lies at
        // (300, 400)-(400, 420).
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE,
                                  CRect(290, 390, 700, 600), nullptr, 0));
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 110, 30), &host, kEditId));
        ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(10, 50, 110, 70), &host, kEditId + 1));
        host.SetActiveWindow();
        edit.SetFocus();
        pt::Pump();
        ASSERT_EQ(::GetFocus(), edit.GetSafeHwnd());
    }
    void TearDown() override
    {
        host.DestroyWindow();
        pt::Pump();
    }
    // One message through the loop as the program runs it.
    void Loop(UINT message, WPARAM wParam, LPARAM lParam = 1)
    {
        MSG m{};
        m.hwnd = edit.GetSafeHwnd();
        m.message = message;
        m.wParam = wParam;
        m.lParam = lParam;
        if (!edit.PreTranslateMessage(&m)) {
            ::TranslateMessage(&m);
            ::DispatchMessageW(&m);
        }
        pt::Pump();
    }
    HostWnd host;
    TestBindEdit edit;
    CEdit other;
};

TEST_F(BindEditTest, TypingOpensTheSpiritRightBelowTheEdit)
{
    CRect rcEdit;
    edit.GetWindowRect(&rcEdit);
    ASSERT_EQ(rcEdit, CRect(300, 400, 400, 420));

    Loop(WM_CHAR, L'6');
    ASSERT_EQ(edit.opened.size(), 1u);
    EXPECT_EQ(edit.opened[0], CRect(300, 420, 452, 620));  // widened to 152
    ASSERT_NE(edit.spirit, nullptr);
    // Its flags are set on opening, then it follows the text the character made.
    ASSERT_GE(edit.spirit->calls.size(), 3u);
    EXPECT_EQ(edit.spirit->calls[0], "input 0");
    EXPECT_EQ(edit.spirit->calls[1], "auto-close 1");
    EXPECT_EQ(edit.spirit->calls[2], "search 6");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString(L"6"));
    EXPECT_GT(host.changes, 0);  // the parent still gets EN_CHANGE

    // More typing feeds the open spirit; no second one opens.
    Loop(WM_CHAR, L'0');
    EXPECT_EQ(edit.opened.size(), 1u);
    EXPECT_EQ(edit.spirit->calls.back(), "search 60");
}

TEST_F(BindEditTest, SpiritRectangleKeepsAWideEdit)
{
    struct {
        CRect edit, spirit;
    } cases[] = {
        {CRect(300, 400, 400, 420), CRect(300, 420, 452, 620)},
        {CRect(0, 0, 152, 20), CRect(0, 20, 152, 220)},
        {CRect(10, 10, 400, 34), CRect(10, 34, 400, 234)},
        {CRect(-50, 5, -40, 25), CRect(-50, 25, 102, 225)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CBindKeySpiritEdit::CalcSpiritRect(c.edit), c.spirit);
}

TEST_F(BindEditTest, ArrowsAndEnterGoToTheOpenSpiritAndStillReachTheEdit)
{
    // Without a spirit the keys open nothing.
    Loop(WM_KEYDOWN, VK_DOWN);
    Loop(WM_KEYDOWN, VK_RETURN);
    EXPECT_TRUE(edit.opened.empty());

    Loop(WM_CHAR, L'6');
    ASSERT_NE(edit.spirit, nullptr);
    edit.SetWindowText(L"600");
    edit.SetSel(3, 3);

    MSG down{edit.GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0x00500001};
    EXPECT_FALSE(edit.PreTranslateMessage(&down));  // not swallowed
    EXPECT_EQ(edit.spirit->calls.back(), "move 1");
    MSG up{edit.GetSafeHwnd(), WM_KEYDOWN, VK_UP, 0x00480001};
    EXPECT_FALSE(edit.PreTranslateMessage(&up));
    EXPECT_EQ(edit.spirit->calls.back(), "move -1");

    // The key still moves the edit's caret.
    Loop(WM_KEYDOWN, VK_LEFT);
    int s = -1, e = -1;
    edit.GetSel(s, e);
    EXPECT_EQ(s, 2);

    const LPARAM enterBits = 0x001C0001;
    Loop(WM_KEYDOWN, VK_RETURN, enterBits);
    ASSERT_EQ(edit.spirit->keys.size(), 1u);
    EXPECT_EQ(edit.spirit->keys[0].wParam, WPARAM(VK_RETURN));
    EXPECT_EQ(edit.spirit->keys[0].lParam, enterBits);
}

TEST_F(BindEditTest, FocusToTheSpiritWindowKeepsItOpen)
{
    Loop(WM_CHAR, L'6');
    ASSERT_NE(edit.spirit, nullptr);
    const size_t callsBefore = edit.spirit->calls.size();
    edit.spirit->ShowWindow(SW_SHOWNOACTIVATE);
    edit.spirit->SetFocus();
    pt::Pump();
    ASSERT_EQ(::GetFocus(), edit.spirit->GetSafeHwnd());
    ASSERT_TRUE(::IsWindow(edit.spirit->GetSafeHwnd()));
    EXPECT_EQ(edit.spirit->closes, 0);
    EXPECT_EQ(edit.targetResets, 0);
    EXPECT_EQ(edit.spirit->calls.size(), callsBefore);
    EXPECT_TRUE(edit.IsCopyHeld());  // the base's focus loss is skipped too
}

TEST_F(BindEditTest, FocusElsewhereClosesTheSpirit)
{
    struct {
        const char* name;
        bool insideSpirit;
    } cases[] = {{"a control inside the spirit", true}, {"another window", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        edit.SetFocus();
        pt::Pump();
        edit.targetResets = 0;
        Loop(WM_CHAR, L'1');
        FakeSpirit* spirit = edit.spirit;
        ASSERT_NE(spirit, nullptr);
        ASSERT_TRUE(::IsWindow(spirit->GetSafeHwnd()));
        if (c.insideSpirit)  // as a click on it: the focus goes straight to the control
            edit.SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(spirit->inner.GetSafeHwnd()));
        else
            other.SetFocus();
        EXPECT_EQ(edit.targetResets, 1);  // the frame is the target again
        EXPECT_EQ(spirit->calls.back(), "input 1");
        pt::Pump();  // the close was posted
        EXPECT_FALSE(::IsWindow(spirit->GetSafeHwnd()));
        EXPECT_EQ(spirit->closes, 1);
        EXPECT_FALSE(edit.IsCopyHeld());
    }
}

TEST_F(BindEditTest, ResultGoesToTheParentWhichOwnsIt)
{
    auto* hotKey = new CHotKey(EHKTMerch, L"600000", L"浦发银行");
    host.answer = 77;
    const LRESULT r = edit.SendMessage(CBindKeySpiritEdit::UM_KeySpiritResult, reinterpret_cast<WPARAM>(hotKey), 5);
    EXPECT_EQ(r, 77);
    ASSERT_EQ(host.results.size(), 1u);
    ASSERT_EQ(host.results[0], hotKey);
    EXPECT_EQ(host.results[0]->m_StrKey, CString(L"600000"));  // still alive: the edit did not free it
    delete host.results[0];
}

TEST_F(BindEditTest, SpiritClosedNoticeGoesToTheParentAndReleasesTheCopyWithoutFocus)
{
    host.answer = 3;
    ASSERT_TRUE(edit.IsCopyHeld());
    // With the focus the copy stays.
    EXPECT_EQ(edit.SendMessage(CBindKeySpiritEdit::UM_KeySpiritClosed, 0, 0), 3);
    EXPECT_EQ(host.closedNotices, 1);
    EXPECT_TRUE(edit.IsCopyHeld());

    // The focus went into the spirit (the copy is kept), then the spirit closed.
    Loop(WM_CHAR, L'6');
    ASSERT_NE(edit.spirit, nullptr);
    edit.spirit->ShowWindow(SW_SHOWNOACTIVATE);
    edit.spirit->SetFocus();
    pt::Pump();
    ASSERT_EQ(::GetFocus(), edit.spirit->GetSafeHwnd());
    EXPECT_TRUE(edit.IsCopyHeld());
    EXPECT_EQ(edit.spirit->closes, 0);
    EXPECT_EQ(edit.SendMessage(CBindKeySpiritEdit::UM_KeySpiritClosed, 0, 0), 3);
    EXPECT_EQ(host.closedNotices, 2);
    EXPECT_FALSE(edit.IsCopyHeld());
}

TEST_F(BindEditTest, FocusingSelectsTheWholeText)
{
    edit.SetWindowText(L"600000");
    other.SetFocus();
    pt::Pump();
    edit.SetSel(2, 2);
    edit.SetFocus();
    pt::Pump();  // the selection is posted
    int s = -1, e = -1;
    edit.GetSel(s, e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 6);
}

TEST(BindEditCreation, IsDynamicallyCreatable)
{
    CObject* p = RUNTIME_CLASS(CBindKeySpiritEdit)->CreateObject();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CNoKeySpiritEdit)));
    delete p;
    CObject* q = RUNTIME_CLASS(CNoKeySpiritEdit)->CreateObject();
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(q->IsKindOf(RUNTIME_CLASS(CEdit)));
    delete q;
}

// ---- the base edit's bookkeeping ----

class SwitchEdit : public CNoKeySpiritEdit {
public:
    bool switchOn = true;
    int reads = 0;

protected:
    bool ReadKbSpiritSwitch() const override
    {
        ++const_cast<SwitchEdit*>(this)->reads;
        return switchOn;
    }
};

TEST(NoKeySpiritEdit, CopiesTheSwitchOnFocusAndReleasesOnFocusLoss)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 100),
                              nullptr, 0));
    SwitchEdit edit;
    CEdit other;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &host, 1));
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(0, 30, 100, 50), &host, 2));
    EXPECT_FALSE(edit.IsCopyHeld());
    EXPECT_TRUE(edit.GetCopiedValue());

    // Focus: the switch (off) is copied.
    edit.switchOn = false;
    edit.SetFocus();
    pt::Pump();
    EXPECT_TRUE(edit.IsCopyHeld());
    EXPECT_FALSE(edit.GetCopiedValue());
    // A second focus message while the copy is held changes nothing.
    edit.switchOn = true;
    edit.SendMessage(WM_SETFOCUS, 0);
    EXPECT_FALSE(edit.GetCopiedValue());
    // Focus loss: an off copy is read again before it is released.
    other.SetFocus();
    pt::Pump();
    EXPECT_FALSE(edit.IsCopyHeld());
    EXPECT_TRUE(edit.GetCopiedValue());

    // Without copying on focus the switch is not read when the focus comes.
    edit.SetCopyOnFocus(false);
    edit.switchOn = false;
    const int readsBefore = edit.reads;
    edit.SetFocus();
    pt::Pump();
    EXPECT_TRUE(edit.IsCopyHeld());
    EXPECT_EQ(edit.reads, readsBefore);
    EXPECT_TRUE(edit.GetCopiedValue());
    host.DestroyWindow();
}

} // namespace
