// CWnd's life: creation through the hook, destruction and PostNcDestroy, the
// handle maps, subclassing, PreTranslateMessage in the message pump, thread
// messages, the message loop's idle processing and a few wrappers.
#include "afxwin.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// Follows CWnd objects and their windows through creation, subclassing, message pumping and
// destruction, and checks which object a handle leads to along the way. CreatePopup makes a window
// through CWnd. CreatePlain makes one directly through the API with PlainProc behind it, so it has
// no permanent CWnd until a test attaches one. Handlers write into the object's fields, or into
// variables outside it where the test deletes the object. The message queue and the temporary
// handle map outlive a test, so the fixture clears both.
BOOL CreatePopup(CWnd& wnd, LPVOID param = nullptr)
{
    return wnd.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), L"test", WS_POPUP, 10, 20, 200, 100, nullptr, nullptr,
                        param);
}

// Global because PlainProc has no object to write to; a test that reads it sets it to 0 first.
int g_plainProcCalls = 0;

// The answer 77 to WM_USER + 2 shows that a message got as far as this procedure; the rest takes
// the default path.
LRESULT CALLBACK PlainProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_USER + 2) {
        ++g_plainProcCalls;
        return 77;
    }
    return ::DefWindowProcW(hWnd, msg, wParam, lParam);
}

// Registers the class on the first call and then just returns its name, since registering the same
// name twice in a process fails.
LPCWSTR PlainClass()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = L"MfcTestPlain";
        EXPECT_NE(::RegisterClassW(&wc), 0);
        registered = true;
    }
    return L"MfcTestPlain";
}

// With a parent the menu argument of CreateWindowExW carries the control id. Without one it would
// be taken for a menu handle, so id has to stay 0 for a popup.
HWND CreatePlain(HWND parent = nullptr, int id = 0)
{
    DWORD style = parent ? WS_CHILD : WS_POPUP;
    return ::CreateWindowExW(0, PlainClass(), L"plain", style, 0, 0, 50, 50, parent,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

class MfcWnd : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Comes before the map is cleared, because handling messages can create new temporary
        // objects.
        pt::Pump();
        CWnd::DeleteTempMap();
    }
};

// ---- creation and destruction ---------------------------------------------------------------------------------
class CLifeWnd : public CWnd {
public:
    // Names the calls in the order they came. The message handlers add their line before calling
    // the base class, so what the base class sets off is logged after them.
    std::vector<std::string> log;
    BOOL failCreate = FALSE;
    LPVOID createParam = nullptr;
    bool attachedAtNcCreate = false;
    UINT currentAtCreate = 0;
    // Points outside the object, because the log is gone with it.
    bool* deleted = nullptr;

    ~CLifeWnd() override
    {
        if (deleted)
            *deleted = true;
    }

protected:
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpcs)
    {
        log.push_back("nccreate");
        // Checks both directions during creation: the object knows its handle, and the handle
        // already leads to the object. Otherwise no message sent while creating could find its
        // handler.
        attachedAtNcCreate = m_hWnd != nullptr && CWnd::FromHandlePermanent(m_hWnd) == this;
        return CWnd::OnNcCreate(lpcs);
    }
    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        log.push_back("create");
        createParam = lpcs->lpCreateParams;
        currentAtCreate = GetCurrentMessage()->message;
        // -1 as the answer to WM_CREATE makes the creation fail, and the half-made window is
        // destroyed again.
        if (failCreate)
            return -1;
        return CWnd::OnCreate(lpcs);
    }
    afx_msg void OnDestroy()
    {
        log.push_back("destroy");
        CWnd::OnDestroy();
    }
    afx_msg void OnNcDestroy()
    {
        // Has to be logged first: the base call ends in PostNcDestroy, after which a class such as
        // CSelfDeletingWnd no longer exists.
        log.push_back("ncdestroy");
        CWnd::OnNcDestroy();
    }
    void PostNcDestroy() override { log.push_back("postncdestroy"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLifeWnd, CWnd)
    ON_WM_NCCREATE()
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

class CSelfDeletingWnd : public CLifeWnd {
protected:
    // Works only for objects made with new. Nothing may touch the object once this has returned.
    void PostNcDestroy() override { delete this; }
};

} // namespace

TEST_F(MfcWnd, CreateAttachesBeforeNcCreateAndDestroyDetaches)
{
    CLifeWnd wnd;
    // Its value is unused; the address shows that the creation parameter arrives unchanged in the
    // CREATESTRUCT.
    int marker = 0;
    ASSERT_TRUE(CreatePopup(wnd, &marker));
    ASSERT_GE(wnd.log.size(), 2u);
    EXPECT_EQ(wnd.log[0], "nccreate");
    EXPECT_EQ(wnd.log[1], "create");
    EXPECT_TRUE(wnd.attachedAtNcCreate);
    EXPECT_EQ(wnd.createParam, &marker);
    EXPECT_EQ(wnd.currentAtCreate, UINT(WM_CREATE));
    // Windows made through CWnd share this one procedure, which finds the object by its handle.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(wnd.m_hWnd, GWLP_WNDPROC)), AfxGetAfxWndProc());
    EXPECT_EQ(::SendMessageW(wnd.m_hWnd, WM_QUERYAFXWNDPROC, 0, 0), 1);

    // Kept for the checks below, because DestroyWindow clears m_hWnd.
    HWND hWnd = wnd.m_hWnd;
    wnd.log.clear();
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"destroy", "ncdestroy", "postncdestroy"}));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    EXPECT_FALSE(::IsWindow(hWnd));

    // The object can make a new window afterwards.
    ASSERT_TRUE(CreatePopup(wnd));
    EXPECT_TRUE(::IsWindow(wnd.m_hWnd));
}

TEST_F(MfcWnd, FailedCreationCallsPostNcDestroyAndLeavesNoHandle)
{
    CLifeWnd wnd;
    wnd.failCreate = TRUE;
    // The window exists for a moment: OnCreate refuses it, and the clean-up runs through to
    // PostNcDestroy.
    EXPECT_FALSE(CreatePopup(wnd));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    ASSERT_FALSE(wnd.log.empty());
    EXPECT_EQ(wnd.log.back(), "postncdestroy");

    // An unknown class fails before any window exists: PostNcDestroy still runs once.
    CLifeWnd other;
    // No window means no messages, so the creation code itself has to call PostNcDestroy. An
    // object that deletes itself there would leak otherwise.
    EXPECT_FALSE(other.CreateEx(0, L"NoSuchClassAnywhere", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    EXPECT_EQ(other.log, std::vector<std::string>{"postncdestroy"});
}

TEST_F(MfcWnd, PostNcDestroyMayDeleteTheObject)
{
    bool deleted = false;
    // Not deleted by the test: DestroyWindow leads to PostNcDestroy, which does it. From then on
    // wnd dangles, so the checks use hWnd and the flag.
    auto* wnd = new CSelfDeletingWnd;
    wnd->deleted = &deleted;
    ASSERT_TRUE(CreatePopup(*wnd));
    HWND hWnd = wnd->m_hWnd;
    ::DestroyWindow(hWnd);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

TEST_F(MfcWnd, DestructorDestroysAnAttachedWindow)
{
    HWND hWnd;
    {
        // The object ends with the block while its window is still alive, so the destructor has to
        // destroy it.
        CWnd wnd;
        ASSERT_TRUE(CreatePopup(wnd));
        hWnd = wnd.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

TEST_F(MfcWnd, ChildCreatedWithDefaultClass)
{
    CWnd parent;
    ASSERT_TRUE(CreatePopup(parent));
    CWnd child;
    // A null class name stands for the default class. WS_CHILD is not passed here; Create adds it,
    // as the next check shows.
    ASSERT_TRUE(child.Create(nullptr, L"child", WS_VISIBLE, CRect(5, 6, 25, 36), &parent, 1234));
    EXPECT_TRUE(child.GetStyle() & WS_CHILD);
    EXPECT_EQ(child.GetDlgCtrlID(), 1234);
    EXPECT_EQ(parent.GetDlgItem(1234), &child);
    EXPECT_EQ(child.GetParent(), &parent);
    wchar_t cls[64] = {};
    ::GetClassNameW(child.m_hWnd, cls, 64);
    EXPECT_STREQ(cls, _afxWnd);
    CRect rc;
    child.GetWindowRect(&rc);
    // GetWindowRect gives screen coordinates, but the position was given relative to the parent.
    parent.ScreenToClient(&rc);
    EXPECT_EQ(rc, CRect(5, 6, 25, 36));
}

// ---- handle maps -----------------------------------------------------------------------------------------------
TEST_F(MfcWnd, FromHandleReturnsPermanentOrTemporaryObjects)
{
    CWnd wnd;
    ASSERT_TRUE(CreatePopup(wnd));
    EXPECT_EQ(CWnd::FromHandle(wnd.m_hWnd), &wnd);
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);

    HWND hPlain = CreatePlain();
    ASSERT_NE(hPlain, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hPlain), nullptr);
    CWnd* pTemp = CWnd::FromHandle(hPlain);
    ASSERT_NE(pTemp, nullptr);
    EXPECT_EQ(pTemp->m_hWnd, hPlain);
    // A second lookup finds the same temporary object instead of making another.
    EXPECT_EQ(CWnd::FromHandle(hPlain), pTemp);
    CString text;
    pTemp->GetWindowText(text);
    EXPECT_EQ(text, L"plain");

    // Temporary objects go at idle time; the window stays.
    CWnd::DeleteTempMap();
    EXPECT_TRUE(::IsWindow(hPlain));
    EXPECT_EQ(CWnd::FromHandlePermanent(hPlain), nullptr);
    // A fresh temporary object wraps the same handle. pTemp has been dangling since DeleteTempMap;
    // its address is not compared, as the new object may get the same memory.
    EXPECT_EQ(CWnd::FromHandle(hPlain)->m_hWnd, hPlain);
    ::DestroyWindow(hPlain);
}

TEST_F(MfcWnd, WindowsOfTheDefaultClassWithoutCWndUseDefaultProcessing)
{
    // CreateWindowExW is called directly here, so nothing else would register the default class
    // beforehand.
    ASSERT_TRUE(AfxDeferRegisterClass(AFX_WND_REG));
    HWND hWnd = ::CreateWindowExW(0, _afxWnd, L"bare", WS_POPUP, 0, 0, 30, 30, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    EXPECT_TRUE(::SetWindowTextW(hWnd, L"renamed"));
    // renamed has 7 characters, so the new text was stored although no CWnd belongs to the window.
    EXPECT_EQ(CWnd::FromHandle(hWnd)->GetWindowTextLength(), 7);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    ::DestroyWindow(hWnd);
}

TEST_F(MfcWnd, RegisteredClassNamesAreSharedPerAttributes)
{
    HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
    LPCTSTR a = AfxRegisterWndClass(CS_HREDRAW, arrow);
    LPCTSTR b = AfxRegisterWndClass(CS_HREDRAW, arrow);
    // Another style must give another class: under a shared name this window would get the wrong
    // redraw behaviour.
    LPCTSTR c = AfxRegisterWndClass(CS_VREDRAW, arrow);
    EXPECT_STREQ(a, b);
    EXPECT_STRNE(a, c);
    WNDCLASSW wc{};
    ASSERT_TRUE(::GetClassInfoW(AfxGetInstanceHandle(), a, &wc));
    EXPECT_EQ(wc.style, UINT(CS_HREDRAW));
    EXPECT_EQ(wc.hCursor, arrow);
}

// ---- subclassing -------------------------------------------------------------------------------------------------
namespace {

class CSubclassWnd : public CWnd {
public:
    bool preSubclassed = false;
    // Runs while SubclassWindow attaches the object. A subclassed window has had its WM_CREATE
    // long before, so this is the place for set-up that OnCreate would do otherwise.
    void PreSubclassWindow() override { preSubclassed = true; }

protected:
    afx_msg LRESULT OnOne(WPARAM, LPARAM) { return 11; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSubclassWnd, CWnd)
    ON_MESSAGE(WM_USER + 1, &CSubclassWnd::OnOne)
END_MESSAGE_MAP()

} // namespace

TEST_F(MfcWnd, SubclassWindowRoutesToTheCWndAndUnsubclassRestores)
{
    HWND hWnd = CreatePlain();
    ASSERT_NE(hWnd, nullptr);
    g_plainProcCalls = 0;

    CSubclassWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    EXPECT_TRUE(wnd.preSubclassed);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), &wnd);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC)), AfxGetAfxWndProc());
    // The map is searched before the old procedure, which has no answer of its own for this
    // message.
    EXPECT_EQ(::SendMessageW(hWnd, WM_USER + 1, 0, 0), 11);
    // Unhandled messages reach the original procedure.
    EXPECT_EQ(::SendMessageW(hWnd, WM_USER + 2, 0, 0), 77);
    EXPECT_EQ(g_plainProcCalls, 1);

    // A window is attached to one CWnd at a time.
    CSubclassWnd other;
    // The map can name just one object for a handle, and two objects holding it would both act on
    // the window when they end.
    EXPECT_FALSE(other.SubclassWindow(hWnd));

    // Gives the handle back without destroying the window, which is why the test destroys it
    // itself at the end.
    EXPECT_EQ(wnd.UnsubclassWindow(), hWnd);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    // The former procedure has to be back; with the shared one left in place the window would have
    // lost its own behaviour.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hWnd, GWLP_WNDPROC)), &PlainProc);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    // OnOne's 11 is gone, and 0 is the default result.
    EXPECT_EQ(::SendMessageW(hWnd, WM_USER + 1, 0, 0), 0);
    EXPECT_EQ(::SendMessageW(hWnd, WM_USER + 2, 0, 0), 77);
    ::DestroyWindow(hWnd);
}

TEST_F(MfcWnd, SubclassDlgItemAndDestroyWhileSubclassed)
{
    CWnd parent;
    ASSERT_TRUE(CreatePopup(parent));
    HWND hChild = CreatePlain(parent.m_hWnd, 300);
    ASSERT_NE(hChild, nullptr);
    CSubclassWnd child;
    // Finds the window by its id 300 under the parent. The id 301 below does not exist, so that
    // call fails and attaches nothing.
    ASSERT_TRUE(child.SubclassDlgItem(300, &parent));
    EXPECT_EQ(child.m_hWnd, hChild);
    EXPECT_EQ(child.SendMessage(WM_USER + 1), 11);
    CSubclassWnd missing;
    EXPECT_FALSE(missing.SubclassDlgItem(301, &parent));

    // Destroying the parent destroys the child: the CWnd lets go of the handle.
    parent.DestroyWindow();
    // Cleared, so the destructor of child does not act on a handle that is dead by then.
    EXPECT_EQ(child.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hChild), nullptr);
}

// ---- messages for windows that are gone ---------------------------------------------------------------------
namespace {

// Puts a procedure over a window that never passes anything on: the window's CWnd does not
// see it end (as under a subclasser that swallows WM_NCDESTROY).
void HideWindowsEnd(HWND hWnd)
{
    ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PlainProc));
}

class CNotifyingChild : public CWnd {
public:
    // Points to a counter of the test, which still has to be read after the child is deleted.
    int* reflected = nullptr;

protected:
    afx_msg BOOL OnReflectedClick()
    {
        ++*reflected;
        return FALSE;  // the parent's handler runs too
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotifyingChild, CWnd)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CNotifyingChild::OnReflectedClick)
END_MESSAGE_MAP()

class CNotifiedParent : public CWnd {
public:
    int clicks = 0;
    int notifies = 0;
    int commands = 0;

protected:
    afx_msg void OnChildClicked() { ++clicks; }
    afx_msg void OnChildNotify(NMHDR*, LRESULT* pResult)
    {
        ++notifies;
        *pResult = 0;
    }
    afx_msg void OnMenuCommand() { ++commands; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotifiedParent, CWnd)
    ON_BN_CLICKED(300, &CNotifiedParent::OnChildClicked)
    ON_NOTIFY(NM_CLICK, 300, &CNotifiedParent::OnChildNotify)
    ON_COMMAND(500, &CNotifiedParent::OnMenuCommand)
END_MESSAGE_MAP()

} // namespace

TEST_F(MfcWnd, AnObjectsPermanentEntryGoesWithItWhereverItsWindowWent)
{
    auto* wnd = new CLifeWnd;
    ASSERT_TRUE(CreatePopup(*wnd));
    HWND hOld = wnd->m_hWnd;
    // From here on messages for hOld end in PlainProc, so the object keeps its old m_hWnd when the
    // window dies.
    HideWindowsEnd(hOld);
    ::DestroyWindow(hOld);
    EXPECT_EQ(wnd->m_hWnd, hOld);  // it never heard

    // The object makes a new window: the dead handle no longer names it.
    ASSERT_TRUE(CreatePopup(*wnd));
    HWND hNew = wnd->m_hWnd;
    EXPECT_EQ(CWnd::FromHandlePermanent(hNew), wnd);
    // An entry left for hOld would lead to freed memory after the delete below, or to the wrong
    // object if the handle value were used again.
    EXPECT_EQ(CWnd::FromHandlePermanent(hOld), nullptr);

    delete wnd;
    EXPECT_FALSE(::IsWindow(hNew));
    EXPECT_EQ(CWnd::FromHandlePermanent(hNew), nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hOld), nullptr);

    // The same when the object goes after its window died unseen and its handle was cleared.
    auto* other = new CLifeWnd;
    ASSERT_TRUE(CreatePopup(*other));
    HWND hOther = other->m_hWnd;
    HideWindowsEnd(hOther);
    ::DestroyWindow(hOther);
    // With no handle in the object the destructor cannot go by m_hWnd, yet the entry for hOther
    // has to go.
    other->m_hWnd = nullptr;
    delete other;
    EXPECT_EQ(CWnd::FromHandlePermanent(hOther), nullptr);
}

TEST_F(MfcWnd, NotificationsOfAControlThatWentMeanwhileAreDropped)
{
    // How the control goes between the post and the dispatch.
    enum class Goes { stays, destroyed, deletedUnseen };
    // The three rounds post the same two messages and differ in what happens to the child before
    // Pump delivers them.
    for (Goes goes : {Goes::stays, Goes::destroyed, Goes::deletedUnseen}) {
        SCOPED_TRACE(int(goes));
        CNotifiedParent parent;
        ASSERT_TRUE(CreatePopup(parent));
        int reflected = 0;
        auto* child = new CNotifyingChild;
        child->reflected = &reflected;
        ASSERT_TRUE(child->Create(nullptr, L"child", WS_VISIBLE, CRect(0, 0, 20, 20), &parent, 300));
        HWND hChild = child->m_hWnd;

        // The posted WM_NOTIFY carries the address of this local variable, so Pump has to run
        // before the round ends.
        NMHDR nm{hChild, 300, UINT(NM_CLICK)};
        ::PostMessageW(parent.m_hWnd, WM_COMMAND, MAKEWPARAM(300, BN_CLICKED), reinterpret_cast<LPARAM>(hChild));
        ::PostMessageW(parent.m_hWnd, WM_NOTIFY, 300, reinterpret_cast<LPARAM>(&nm));
        if (goes == Goes::destroyed) {
            child->DestroyWindow();
            delete child;
        } else if (goes == Goes::deletedUnseen) {
            // Its window dies unseen, the object makes another and then goes: the notification
            // still names the first window.
            HideWindowsEnd(hChild);
            ::DestroyWindow(hChild);
            // The second window has the id 301, while the queued messages still carry 300 and
            // hChild.
            ASSERT_TRUE(child->Create(nullptr, L"child", WS_VISIBLE, CRect(0, 0, 20, 20), &parent, 301));
            delete child;
        }
        // Both messages are dispatched here, after the child has gone in two of the rounds.
        // Following the old handle to its object would call into freed memory.
        pt::Pump();
        // A child that stays counts one click and returns FALSE, so the parent counts one too.
        // Otherwise the parent must stay at 0 as well, although it is alive and its map has
        // matching entries.
        int expected = goes == Goes::stays ? 1 : 0;
        EXPECT_EQ(reflected, expected);
        EXPECT_EQ(parent.clicks, expected);
        EXPECT_EQ(parent.notifies, expected);
        // In the other rounds the child is already deleted.
        if (goes == Goes::stays)
            delete child;
        parent.DestroyWindow();
    }
}

TEST_F(MfcWnd, CommandsPostedToAWindowThatWentMeanwhileAreDropped)
{
    // Lives through both rounds and gets one command in each. The 2 at the end shows that Pump
    // went on delivering to living windows while it dropped the others.
    CNotifiedParent kept;
    ASSERT_TRUE(CreatePopup(kept));
    for (bool unseen : {false, true}) {
        SCOPED_TRACE(unseen);
        auto* wnd = new CNotifiedParent;
        ASSERT_TRUE(CreatePopup(*wnd));
        HWND hWnd = wnd->m_hWnd;
        ::PostMessageW(hWnd, WM_COMMAND, MAKEWPARAM(500, 0), 0);
        ::PostMessageW(kept.m_hWnd, WM_COMMAND, MAKEWPARAM(500, 0), 0);
        // In the first round the delete below destroys the window in the usual way. In the second
        // the window dies unnoticed, and the object holds another one by the time it goes.
        if (unseen) {
            HideWindowsEnd(hWnd);
            ::DestroyWindow(hWnd);
            ASSERT_TRUE(CreatePopup(*wnd));
        }
        delete wnd;
        // Nothing on the way to the dispatch (the pre-translation walk included) finds the object.
        MSG msg{};
        // Rebuilds the queued message, so that the pre-translation walk can be called directly
        // with the dead handle.
        msg.hwnd = hWnd;
        msg.message = WM_COMMAND;
        msg.wParam = MAKEWPARAM(500, 0);
        EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
        // A null first argument sets no window at which the walk stops. FALSE means that nobody
        // took the message.
        EXPECT_FALSE(CWnd::WalkPreTranslateTree(nullptr, &msg));
        pt::Pump();
    }
    EXPECT_EQ(kept.commands, 2);
}

// ---- message pump -----------------------------------------------------------------------------------------------------
namespace {

class CEscapeParent : public CWnd {
public:
    int swallowed = 0;
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        // Sees messages meant for its children too, as the pump asks the parents before it
        // dispatches. TRUE ends the message there, and the child's OnKeyDown is not called.
        if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
            ++swallowed;
            return TRUE;
        }
        return CWnd::PreTranslateMessage(pMsg);
    }
};

class CKeyChild : public CWnd {
public:
    std::vector<UINT> keys;
    // Set by the message posted last, so the keys posted before it have been dealt with by then.
    bool done = false;

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT, UINT) { keys.push_back(nChar); }
    afx_msg LRESULT OnDone(WPARAM, LPARAM)
    {
        done = true;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CKeyChild, CWnd)
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_USER + 9, &CKeyChild::OnDone)
END_MESSAGE_MAP()

class CMessageThread : public CWinThread {
public:
    // 0 means that nothing has arrived, and the test waits on it, so the posted wParam must not be
    // 0.
    WPARAM gotW = 0;
    LPARAM gotL = 0;
    std::vector<LONG> idle;

    BOOL OnIdle(LONG lCount) override
    {
        idle.push_back(lCount);
        // The third call in a row, with count 2, ends Run, and the 5 becomes Run's result.
        if (lCount == 2)
            ::PostQuitMessage(5);
        // TRUE asks for another call with the count one higher. With FALSE Run would wait for a
        // message, and the count might not get to 2.
        return TRUE;
    }

protected:
    afx_msg void OnThreadMsg(WPARAM wParam, LPARAM lParam)
    {
        gotW = wParam;
        gotL = lParam;
    }
    DECLARE_MESSAGE_MAP()
};

// A thread message names no window, so it is looked up in the thread object's own map.
BEGIN_MESSAGE_MAP(CMessageThread, CWinThread)
    ON_THREAD_MESSAGE(WM_APP + 5, &CMessageThread::OnThreadMsg)
END_MESSAGE_MAP()

} // namespace

TEST_F(MfcWnd, ParentPreTranslateMessageSwallowsKeyBeforeTheChild)
{
    CEscapeParent parent;
    ASSERT_TRUE(CreatePopup(parent));
    CKeyChild child;
    ASSERT_TRUE(child.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 50, 50), &parent, 10));

    child.PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    child.PostMessage(WM_KEYDOWN, VK_RETURN, 1);
    child.PostMessage(WM_USER + 9);
    CWinThread thread;
    // PumpMessage handles one message per call and waits when there is none, so the loop stops as
    // soon as the marker has arrived. The limit ends the test if other messages keep coming.
    for (int i = 0; i < 1000 && !child.done; ++i)
        ASSERT_TRUE(thread.PumpMessage());
    ASSERT_TRUE(child.done);
    // Escape was posted first and is missing: the parent took it, and Return passed through.
    EXPECT_EQ(child.keys, std::vector<UINT>{VK_RETURN});
    EXPECT_EQ(parent.swallowed, 1);
    // m_msgCur still holds the message pumped last.
    EXPECT_EQ(thread.m_msgCur.message, UINT(WM_USER + 9));
}

TEST_F(MfcWnd, ThreadMessagesGoToTheThreadMap)
{
    CMessageThread thread;
    // The object has started no thread of its own. It borrows the id of the running one, so that
    // the message lands in the queue pumped below.
    thread.m_nThreadID = ::GetCurrentThreadId();
    ASSERT_TRUE(thread.PostThreadMessage(WM_APP + 5, 12, 34));
    for (int i = 0; i < 1000 && thread.gotW == 0; ++i)
        ASSERT_TRUE(thread.PumpMessage());
    EXPECT_EQ(thread.gotW, WPARAM(12));
    EXPECT_EQ(thread.gotL, LPARAM(34));
}

TEST_F(MfcWnd, RunCallsOnIdleWithGrowingCountsAndEndsOnQuit)
{
    // Messages left in the queue would be handled inside Run and could restart the idle count.
    pt::Pump();
    CMessageThread thread;
    EXPECT_EQ(thread.Run(), 5);
    ASSERT_GE(thread.idle.size(), 3u);
    // Just the last three counts are compared, because a message during Run may restart the count:
    // 0, 1, 0, 1, 2 would be right too.
    std::vector<LONG> tail(thread.idle.end() - 3, thread.idle.end());
    EXPECT_EQ(tail, (std::vector<LONG>{0, 1, 2}));
}

TEST_F(MfcWnd, IdleMessagesRestartIdleProcessing)
{
    CWinThread thread;
    struct Case {
        UINT message;
        POINT pt;
        BOOL idle;
    };
    // The order of the rows matters: the thread object remembers the last mouse message and its
    // position, so the second move to 5,5 gives FALSE only because the first came before it.
    const Case cases[] = {
        {WM_KEYDOWN, {0, 0}, TRUE},
        {WM_PAINT, {0, 0}, FALSE},
        {WM_SYSTIMER, {0, 0}, FALSE},
        {WM_TIMER, {0, 0}, TRUE},  // timers change what the command UI shows
        {WM_MOUSEMOVE, {5, 5}, TRUE},
        {WM_MOUSEMOVE, {5, 5}, FALSE},  // did not move
        {WM_MOUSEMOVE, {6, 5}, TRUE},
        {WM_NCMOUSEMOVE, {6, 5}, TRUE},  // another message at the same place
        {WM_LBUTTONDOWN, {6, 5}, TRUE},
    };
    for (const Case& c : cases) {
        MSG msg{};
        msg.message = c.message;
        msg.pt = c.pt;
        EXPECT_EQ(thread.IsIdleMessage(&msg), c.idle) << "message 0x" << std::hex << c.message;
    }
}

// ---- wrappers ---------------------------------------------------------------------------------------------------------
TEST_F(MfcWnd, CenterWindowCentersAChildInItsParent)
{
    CWnd parent;
    ASSERT_TRUE(CreatePopup(parent));
    CRect client;
    parent.GetClientRect(&client);
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, L"", 0, CRect(0, 0, 50, 20), &parent, 1));
    child.CenterWindow();
    CRect rc;
    child.GetWindowRect(&rc);
    parent.ScreenToClient(&rc);
    // Half of the child's 50 by 20 is taken off the parent's middle: a client area of 200 by 100
    // gives left 75 and top 40.
    EXPECT_EQ(rc.left, client.Width() / 2 - 25);
    EXPECT_EQ(rc.top, client.Height() / 2 - 10);
    EXPECT_EQ(rc.Size(), CSize(50, 20));
}

TEST_F(MfcWnd, StylesAndDialogItemHelpers)
{
    CWnd parent;
    ASSERT_TRUE(CreatePopup(parent));
    // The result says whether the style changed, not whether the call worked; WS_POPUP is already
    // set.
    EXPECT_FALSE(parent.ModifyStyle(0, WS_POPUP));  // nothing changes
    EXPECT_TRUE(parent.ModifyStyle(0, WS_CLIPCHILDREN));
    EXPECT_TRUE(parent.GetStyle() & WS_CLIPCHILDREN);
    EXPECT_TRUE(parent.ModifyStyleEx(0, WS_EX_TOOLWINDOW));
    EXPECT_TRUE(parent.GetExStyle() & WS_EX_TOOLWINDOW);

    CWnd edit;
    ASSERT_TRUE(edit.Create(nullptr, L"", 0, CRect(0, 0, 10, 10), &parent, 500));
    // UINT(-42) is 0xFFFFFFD6. The TRUE marks it as signed, so the text is -42 and not 4294967254.
    parent.SetDlgItemInt(500, UINT(-42), TRUE);
    BOOL ok = FALSE;
    EXPECT_EQ(int(parent.GetDlgItemInt(500, &ok, TRUE)), -42);
    EXPECT_TRUE(ok);
    parent.SetDlgItemText(500, L" 17 ");
    // Blanks around the number do not matter.
    EXPECT_EQ(parent.GetDlgItemInt(500, &ok, FALSE), 17u);
    EXPECT_TRUE(ok);
    parent.SetDlgItemText(500, L"12x");
    parent.GetDlgItemInt(500, &ok);
    // Digits followed by a letter count as a failure, and ok, TRUE until now, has to be cleared.
    EXPECT_FALSE(ok);
    CString text;
    // Returns the length of the text, 3 for 12x.
    EXPECT_EQ(parent.GetDlgItemText(500, text), 3);
    EXPECT_EQ(text, L"12x");
}

TEST_F(MfcWnd, OwnerAndTopLevelRelations)
{
    CWnd owner;
    ASSERT_TRUE(CreatePopup(owner));
    CWnd popup;
    // For a popup the window handle passed here becomes the owner and not the parent.
    ASSERT_TRUE(popup.CreateEx(0, AfxRegisterWndClass(0), L"popup", WS_POPUP, 0, 0, 20, 20, owner.m_hWnd, nullptr));
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, L"", 0, CRect(0, 0, 5, 5), &popup, 2));

    // No SetOwner was called, so the answer comes from the window's own owner.
    EXPECT_EQ(popup.GetOwner(), &owner);
    EXPECT_EQ(child.GetParentOwner(), &popup);
    // The climb does not stop at popup, the child's parent, but goes on through its owner.
    EXPECT_EQ(child.GetTopLevelParent(), &owner);
    EXPECT_EQ(popup.GetTopLevelOwner(), &owner);

    // A child's command owner can be any window (control bars route to frames this way).
    child.SetOwner(&owner);
    // SetOwner changes where the object sends its commands; the window's real parent stays popup,
    // as the next check shows.
    EXPECT_EQ(child.GetOwner(), &owner);
    EXPECT_EQ(child.GetParent(), &popup);
}
