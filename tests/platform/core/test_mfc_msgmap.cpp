// Message maps: window messages decoded into MFC's handler arguments, commands
// and command UI through OnCmdMsg, notifications, inheritance between maps,
// multiple inheritance, reflection to child controls and exception safety.
#include "afxwin.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// Sends messages to small CWnd classes whose map entries lead to handlers that record, answer or
// throw, and compares the outcome with the wParam and lParam that went in. SendMessage shows
// direct dispatch and the value returned, PostMessage with Pump the way through the queue.
// Commands, notifications and colour requests can take a longer path through update handlers,
// child controls or a base class's map, and the recorded fields show who was asked and who was
// passed over. The tests share g_registeredMsg, which keeps its value once it is set.
constexpr UINT ID_FILE_OPEN_T = 0x9001;
constexpr UINT ID_FILE_SAVE_T = 0x9002;
// An inclusive range of ten ids served by a single ON_COMMAND_RANGE entry; OnColor gets the id to
// tell them apart.
constexpr UINT ID_COLOR_FIRST = 0x9100;
constexpr UINT ID_COLOR_LAST = 0x9109;
constexpr UINT IDC_LIST_T = 55;
constexpr UINT WM_PRIVATE_T = WM_USER + 7;

// The map is static while the number is known only at run time, so the entry refers to this
// variable and not to a copied value. While it is 0 the entry must match nothing.
UINT g_registeredMsg = 0;  // registered after the map was built: read at dispatch time

// Without WS_VISIBLE the window starts hidden, so a test that needs real painting shows it first.
// FALSE means the creation failed, and callers stop there.
BOOL CreatePopup(CWnd& wnd, int cx = 200, int cy = 100)
{
    return wnd.CreateEx(0, AfxRegisterWndClass(0), L"test", WS_POPUP, 0, 0, cx, cy, nullptr, nullptr);
}

// The handlers are protected, so a test reaches them through the map and then reads the public
// fields. A field keeps its value until the next matching message, which is how a test sees that a
// handler did not run.
class CRecorderWnd : public CWnd {
public:
    std::vector<std::string> log;
    int paints = 0;
    CPoint lastPoint;
    UINT lastFlags = 0;
    UINT lastChar = 0, lastRepeat = 0, lastKeyFlags = 0;
    UINT_PTR lastTimer = 0;
    UINT lastColor = 0;
    // Passed on by OnUpdateFileOpen, and so decides whether ID_FILE_OPEN_T is routed at all.
    BOOL openEnabled = TRUE;
    LPARAM lastPrivateLParam = 0;
    // Borrowed pointer: it is good only as long as the test's NMHDR lives.
    NMHDR* lastNotify = nullptr;

protected:
    afx_msg void OnPaint()
    {
        // CPaintDC calls BeginPaint and EndPaint, which validate the window. Without it WM_PAINT
        // would keep coming and pumping until the queue is empty would not end.
        CPaintDC dc(this);
        EXPECT_NE(dc.GetSafeHdc(), nullptr);
        ++paints;
    }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point)
    {
        lastFlags = nFlags;
        lastPoint = point;
    }
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
    {
        lastChar = nChar;
        lastRepeat = nRepCnt;
        lastKeyFlags = nFlags;
    }
    afx_msg void OnTimer(UINT_PTR nIDEvent) { lastTimer = nIDEvent; }
    afx_msg void OnFileOpen() { log.push_back("open"); }
    afx_msg void OnUpdateFileOpen(CCmdUI* pCmdUI)
    {
        pCmdUI->Enable(openEnabled);
        // 2 is the indeterminate state, so a conversion to plain on or off along the way would
        // show.
        pCmdUI->SetCheck(2);
    }
    afx_msg void OnFileSave() { log.push_back("save"); }
    afx_msg void OnColor(UINT nID) { lastColor = nID; }
    afx_msg LRESULT OnPrivate(WPARAM wParam, LPARAM lParam)
    {
        lastPrivateLParam = lParam;
        // Becomes SendMessage's return value: 21 gives 42.
        return LRESULT(wParam * 2);
    }
    afx_msg LRESULT OnRegistered(WPARAM wParam, LPARAM) { return LRESULT(wParam + 1000); }
    // A void handler answers through pResult; the 42 becomes the result of WM_NOTIFY.
    afx_msg void OnListClick(NMHDR* pNMHDR, LRESULT* pResult)
    {
        lastNotify = pNMHDR;
        *pResult = 42;
    }
    DECLARE_MESSAGE_MAP()
};

// What matches no entry here goes on to CWnd's map. ID_FILE_SAVE_T has a command entry but no
// update entry, and the test of DoUpdate depends on that.
BEGIN_MESSAGE_MAP(CRecorderWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
    ON_COMMAND(ID_FILE_OPEN_T, &CRecorderWnd::OnFileOpen)
    ON_UPDATE_COMMAND_UI(ID_FILE_OPEN_T, &CRecorderWnd::OnUpdateFileOpen)
    ON_COMMAND(ID_FILE_SAVE_T, &CRecorderWnd::OnFileSave)
    ON_COMMAND_RANGE(ID_COLOR_FIRST, ID_COLOR_LAST, &CRecorderWnd::OnColor)
    ON_MESSAGE(WM_PRIVATE_T, &CRecorderWnd::OnPrivate)
    ON_REGISTERED_MESSAGE(g_registeredMsg, &CRecorderWnd::OnRegistered)
    ON_NOTIFY(NM_CLICK, IDC_LIST_T, &CRecorderWnd::OnListClick)
END_MESSAGE_MAP()

// Records what command UI handlers do with the item.
class CRecordingCmdUI : public CCmdUI {
public:
    // -1 means that the method was not called, as neither TRUE, FALSE nor a check state has that
    // value.
    int enabled = -1;
    int checked = -1;
    void Enable(BOOL bOn) override
    {
        enabled = bOn;
        // An override of Enable has to set this itself. DoUpdate takes FALSE to mean that no
        // update handler decided, and would then choose the state on its own.
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override { checked = nCheck; }
};

// The message queue belongs to the thread and outlives a test, so leftovers are handled before the
// next one starts.
class MfcMsgMap : public ::testing::Test {
protected:
    void TearDown() override { pt::Pump(); }
};

} // namespace

TEST_F(MfcMsgMap, WindowMessagesAreDecodedIntoHandlerArguments)
{
    CRecorderWnd wnd;
    ASSERT_TRUE(CreatePopup(wnd));

    // -5 travels as the low word 0xFFFB and has to be sign-extended; read as unsigned it would be
    // 65531.
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-5, 7));
    EXPECT_EQ(wnd.lastFlags, UINT(MK_LBUTTON | MK_SHIFT));
    EXPECT_EQ(wnd.lastPoint, CPoint(-5, 7));

    // The low word is the repeat count and the high word holds the flags, so one lParam has to
    // arrive as the two arguments 3 and 0x403F.
    wnd.SendMessage(WM_KEYDOWN, VK_F5, MAKELPARAM(3, 0x403F));
    EXPECT_EQ(wnd.lastChar, UINT(VK_F5));
    EXPECT_EQ(wnd.lastRepeat, 3u);
    EXPECT_EQ(wnd.lastKeyFlags, 0x403Fu);

    // Timer ids are pointer-sized.
    const UINT_PTR bigId = UINT_PTR(0x123456789ull);
    // This id needs more than 32 bits; cut to a UINT it would arrive as 0x23456789.
    wnd.SendMessage(WM_TIMER, bigId, 0);
    EXPECT_EQ(wnd.lastTimer, bigId);

    wnd.SendMessage(WM_PAINT);
    EXPECT_EQ(wnd.paints, 1);
}

TEST_F(MfcMsgMap, RealTimerAndPaintArriveThroughTheQueue)
{
    CRecorderWnd wnd;
    ASSERT_TRUE(CreatePopup(wnd));
    wnd.ShowWindow(SW_SHOWNA);
    pt::Pump();
    // Taken after the first pump, because showing the window may already have painted it.
    int paintsBefore = wnd.paints;
    wnd.Invalidate();
    pt::Pump();
    EXPECT_GT(wnd.paints, paintsBefore);

    ASSERT_EQ(wnd.SetTimer(7, 1000, nullptr), UINT_PTR(7));
    // Makes the 1000 ms timer due at once, so the test does not have to wait for it.
    pt::MakeTimersDue(wnd.m_hWnd);
    pt::Pump();
    EXPECT_EQ(wnd.lastTimer, UINT_PTR(7));
    wnd.KillTimer(7);
}

TEST_F(MfcMsgMap, CommandsRouteToSingleAndRangeHandlers)
{
    CRecorderWnd wnd;
    ASSERT_TRUE(CreatePopup(wnd));

    // The 1 means that a handler was found; OnFileSave itself returns nothing.
    EXPECT_EQ(wnd.SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_SAVE_T, 0), 0), 1);
    EXPECT_EQ(wnd.log, std::vector<std::string>{"save"});

    // 0x9104 lies inside the range, and the handler is given the id itself.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(ID_COLOR_FIRST + 4, 0), 0);
    EXPECT_EQ(wnd.lastColor, ID_COLOR_FIRST + 4);
    // One past the end, 0x910A, must not reach OnColor, so lastColor still holds 0x9104.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(ID_COLOR_LAST + 1, 0), 0);
    EXPECT_EQ(wnd.lastColor, ID_COLOR_FIRST + 4);

    // Unhandled commands are not handled (DefWindowProc's result).
    EXPECT_EQ(wnd.SendMessage(WM_COMMAND, MAKEWPARAM(0x9FFF, 0), 0), 0);
}

TEST_F(MfcMsgMap, CommandDisabledByItsUpdateHandlerIsNotRouted)
{
    CRecorderWnd wnd;
    ASSERT_TRUE(CreatePopup(wnd));
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_OPEN_T, 0), 0);
    EXPECT_EQ(wnd.log, std::vector<std::string>{"open"});

    wnd.openEnabled = FALSE;
    // The 1 in the high word marks an accelerator, where no greyed menu item stands in the way.
    // The routing itself has to ask OnUpdateFileOpen first, and the log does not grow.
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_OPEN_T, 1), 0);
    EXPECT_EQ(wnd.log, std::vector<std::string>{"open"});
}

TEST_F(MfcMsgMap, UpdateCommandUiThroughOnCmdMsgAndDoUpdate)
{
    // No window is created: OnCmdMsg works on the object and its map alone.
    CRecorderWnd wnd;
    wnd.openEnabled = FALSE;

    CRecordingCmdUI ui;
    ui.m_nID = ID_FILE_OPEN_T;
    // For this code the third argument carries the CCmdUI to the update handler. TRUE means one
    // was found, whatever state it chose.
    EXPECT_TRUE(wnd.OnCmdMsg(ID_FILE_OPEN_T, (int)CN_UPDATE_COMMAND_UI, &ui, nullptr));
    EXPECT_EQ(ui.enabled, FALSE);
    EXPECT_EQ(ui.checked, 2);

    // No update handler: DoUpdate enables when a command handler exists...
    CRecordingCmdUI save;
    save.m_nID = ID_FILE_SAVE_T;
    // FALSE says that no update handler was found, even though the item has been enabled.
    EXPECT_FALSE(save.DoUpdate(&wnd, TRUE));
    EXPECT_EQ(save.enabled, TRUE);
    // ...and disables when there is none at all (only when asked to).
    CRecordingCmdUI none;
    none.m_nID = 0x9FF0;
    none.DoUpdate(&wnd, FALSE);
    // Still -1, so Enable was not called; openEnabled has no say for this id either.
    EXPECT_EQ(none.enabled, -1);
    none.DoUpdate(&wnd, TRUE);
    EXPECT_EQ(none.enabled, FALSE);

    // Handler lookup without calling it.
    AFX_CMDHANDLERINFO info{};
    // A non-null info turns the call into a lookup that fills in the target, so OnFileSave does
    // not run.
    EXPECT_TRUE(wnd.OnCmdMsg(ID_FILE_SAVE_T, CN_COMMAND, nullptr, &info));
    EXPECT_EQ(info.pTarget, &wnd);
    EXPECT_TRUE(wnd.log.empty());
}

TEST_F(MfcMsgMap, PrivateAndRegisteredMessages)
{
    CRecorderWnd wnd;
    ASSERT_TRUE(CreatePopup(wnd));
    EXPECT_EQ(wnd.SendMessage(WM_PRIVATE_T, 21, 99), 42);
    EXPECT_EQ(wnd.lastPrivateLParam, 99);

    // Before registration the entry matches nothing.
    if (!g_registeredMsg) {
        // Can be checked only while the variable is still 0. When the test is repeated in the same
        // process it is already set, hence the if around it.
        EXPECT_EQ(wnd.SendMessage(RegisterWindowMessageW(L"VexaMfcOther"), 1, 0), 0);
        g_registeredMsg = RegisterWindowMessageW(L"VexaMfcRegistered");
    }
    // RegisterWindowMessageW gives numbers from 0xC000 up, and 0 on failure.
    ASSERT_GE(g_registeredMsg, 0xC000u);
    EXPECT_EQ(wnd.SendMessage(g_registeredMsg, 5, 0), 1005);
}

TEST_F(MfcMsgMap, NotifyFromChildIdReachesHandlerAndSetsResult)
{
    CRecorderWnd parent;
    ASSERT_TRUE(CreatePopup(parent));
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, L"", WS_CHILD, CRect(0, 0, 10, 10), &parent, IDC_LIST_T));

    NMHDR hdr{};
    hdr.hwndFrom = child.m_hWnd;
    hdr.idFrom = IDC_LIST_T;
    hdr.code = NM_CLICK;
    // The entry needs both the code NM_CLICK and the id 55 to match; the header's address arrives
    // unchanged as pNMHDR.
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, IDC_LIST_T, reinterpret_cast<LPARAM>(&hdr)), 42);
    EXPECT_EQ(parent.lastNotify, &hdr);

    // Another code is not this entry.
    parent.lastNotify = nullptr;
    hdr.code = NM_DBLCLK;
    parent.SendMessage(WM_NOTIFY, IDC_LIST_T, reinterpret_cast<LPARAM>(&hdr));
    EXPECT_EQ(parent.lastNotify, nullptr);
}

// ---- inheritance --------------------------------------------------------------------------------------------
namespace {

// Command 100 and WM_USER + 1 also have entries in CDerivedWnd's map, command 101 and the key
// message only here. That gives overridden and inherited cases in one pair of classes.
class CBaseWnd : public CWnd {
public:
    std::vector<std::string> log;

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT, UINT) { log.push_back("base-key-" + std::to_string(nChar)); }
    afx_msg void OnCmd100() { log.push_back("base-100"); }
    afx_msg void OnCmd101() { log.push_back("base-101"); }
    afx_msg LRESULT OnUser1(WPARAM, LPARAM) { return 1; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
    ON_WM_KEYDOWN()
    ON_COMMAND(100, &CBaseWnd::OnCmd100)
    ON_COMMAND(101, &CBaseWnd::OnCmd101)
    ON_MESSAGE(WM_USER + 1, &CBaseWnd::OnUser1)
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
protected:
    // Has a name of its own, as overriding works by the id in the nearer map and not through a
    // virtual function.
    afx_msg void OnDerived100() { log.push_back("derived-100"); }
    afx_msg LRESULT OnDerivedUser1(WPARAM, LPARAM) { return 2; }
    DECLARE_MESSAGE_MAP()
};

// The second name links the two maps. With CWnd in its place command 101 and the key message would
// no longer find CBaseWnd's handlers.
BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
    ON_COMMAND(100, &CDerivedWnd::OnDerived100)
    ON_MESSAGE(WM_USER + 1, &CDerivedWnd::OnDerivedUser1)
END_MESSAGE_MAP()

// A second base after the window, and private handlers using both bases' data.
struct IListener {
    virtual ~IListener() = default;
    virtual int Id() const { return 0; }
    int listenerValue = 0;
};

// The window class has to come first among the bases, as message maps call handlers through a CWnd
// pointer. IListener's data lies behind it, so a wrong this pointer would make OnSize write its
// two values to the wrong place.
class CMultiWnd : public CWnd, public IListener {
public:
    int width = 0;
    int Id() const override { return 1; }

private:
    afx_msg void OnSize(UINT, int cx, int cy)
    {
        width = cx;
        listenerValue = cy;
    }
    afx_msg void OnCmd() { listenerValue = -1; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMultiWnd, CWnd)
    ON_WM_SIZE()
    ON_COMMAND(300, &CMultiWnd::OnCmd)
END_MESSAGE_MAP()

template <class T>
class CTemplateWnd : public CWnd {
public:
    T last{};

protected:
    // The raw message parameter is converted with T(wParam), so T must allow that conversion.
    afx_msg LRESULT OnValue(WPARAM wParam, LPARAM) { last = T(wParam); return 1; }
    DECLARE_MESSAGE_MAP()
};

// ThisClass is the macro's name for CTemplateWnd<T>, so each instantiation has a map with its own
// handler pointers.
BEGIN_TEMPLATE_MESSAGE_MAP(CTemplateWnd, T, CWnd)
    ON_MESSAGE(WM_USER + 50, &ThisClass::OnValue)
END_MESSAGE_MAP()

} // namespace

TEST_F(MfcMsgMap, DerivedMapOverridesAndFallsBackToBaseEntries)
{
    CDerivedWnd wnd;
    ASSERT_TRUE(CreatePopup(wnd));
    // The code of A is 65, which is the number in the log.
    wnd.SendMessage(WM_KEYDOWN, 'A', 1);
    wnd.SendMessage(WM_COMMAND, 100, 0);
    wnd.SendMessage(WM_COMMAND, 101, 0);
    EXPECT_EQ(wnd.log, (std::vector<std::string>{"base-key-65", "derived-100", "base-101"}));
    EXPECT_EQ(wnd.SendMessage(WM_USER + 1), 2);

    // The base class's own objects keep the base behaviour (separate cached lookups).
    CBaseWnd base;
    ASSERT_TRUE(CreatePopup(base));
    // A lookup cache that went by the id alone would still hold CDerivedWnd's entry here and log
    // derived-100.
    base.SendMessage(WM_COMMAND, 100, 0);
    EXPECT_EQ(base.log, std::vector<std::string>{"base-100"});
    EXPECT_EQ(base.SendMessage(WM_USER + 1), 1);
}

TEST_F(MfcMsgMap, HandlersWorkThroughMultipleInheritance)
{
    CMultiWnd first;
    ASSERT_TRUE(CreatePopup(first));
    // cx is the low word and goes to CMultiWnd's own field; cy is the high word and goes to the
    // field inherited from IListener.
    first.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(123, 45));
    EXPECT_EQ(first.width, 123);
    EXPECT_EQ(first.listenerValue, 45);
    first.SendMessage(WM_COMMAND, 300, 0);
    EXPECT_EQ(first.listenerValue, -1);

    CTemplateWnd<int> templ;
    ASSERT_TRUE(CreatePopup(templ));
    EXPECT_EQ(templ.SendMessage(WM_USER + 50, 9), 1);
    EXPECT_EQ(templ.last, 9);
}

// ---- reflection -----------------------------------------------------------------------------------------------
namespace {

constexpr UINT IDC_BUTTON_T = 77;

// A control that gets its own notifications back from the parent and may answer them before the
// parent's map is searched. The counters here and in CReflectParent together show where a
// notification stopped.
class CReflectChild : public CWnd {
public:
    int clicks = 0;
    int doubleClicks = 0;
    // Inverted in the handler: TRUE makes it return FALSE, which means not handled, and the parent
    // is asked next.
    BOOL passDoubleClickOn = TRUE;
    int rightClicks = 0;
    HBRUSH brush = nullptr;
    // Not one of the CTLCOLOR_ values, so it stands for not asked yet.
    UINT ctlType = 0xFFFF;

protected:
    afx_msg void OnReflectedClick() { ++clicks; }
    afx_msg BOOL OnReflectedDoubleClick()
    {
        ++doubleClicks;
        return !passDoubleClickOn;
    }
    afx_msg void OnReflectedRClick(NMHDR*, LRESULT* pResult)
    {
        ++rightClicks;
        *pResult = 7;
    }
    // Asked before the default handling picks a brush. Returning null declines, and the brush then
    // comes from elsewhere.
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor)
    {
        EXPECT_NE(pDC, nullptr);
        ctlType = nCtlColor;
        return brush;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectChild, CWnd)
    ON_CONTROL_REFLECT(BN_CLICKED, &CReflectChild::OnReflectedClick)
    ON_CONTROL_REFLECT_EX(BN_DOUBLECLICKED, &CReflectChild::OnReflectedDoubleClick)
    ON_NOTIFY_REFLECT(NM_RCLICK, &CReflectChild::OnReflectedRClick)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CReflectParent : public CWnd {
public:
    int clicks = 0;
    int doubleClicks = 0;
    int rightClicks = 0;
    UINT ctlType = 0xFFFF;

protected:
    afx_msg void OnClicked() { ++clicks; }
    afx_msg void OnDoubleClicked() { ++doubleClicks; }
    afx_msg void OnRClick(NMHDR*, LRESULT*) { ++rightClicks; }
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        // Recorded before the base call, so it shows that the parent was asked even when the child
        // supplies the brush.
        ctlType = nCtlColor;
        return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);  // reflects first
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectParent, CWnd)
    ON_BN_CLICKED(IDC_BUTTON_T, &CReflectParent::OnClicked)
    ON_BN_DOUBLECLICKED(IDC_BUTTON_T, &CReflectParent::OnDoubleClicked)
    ON_NOTIFY(NM_RCLICK, IDC_BUTTON_T, &CReflectParent::OnRClick)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

} // namespace

TEST_F(MfcMsgMap, ControlNotificationsAreReflectedToTheChildFirst)
{
    CReflectParent parent;
    ASSERT_TRUE(CreatePopup(parent));
    CReflectChild child;
    ASSERT_TRUE(child.Create(nullptr, L"", WS_CHILD, CRect(0, 0, 20, 20), &parent, IDC_BUTTON_T));
    // The lParam of WM_COMMAND names the control. With 0 the message would count as a menu or
    // accelerator command, and there would be no child to reflect to.
    auto hChild = reinterpret_cast<LPARAM>(child.m_hWnd);

    // The child's handler eats the notification.
    EXPECT_EQ(parent.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_T, BN_CLICKED), hChild), 1);
    EXPECT_EQ(child.clicks, 1);
    EXPECT_EQ(parent.clicks, 0);

    // An _EX handler returning FALSE lets the parent have it too.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_T, BN_DOUBLECLICKED), hChild);
    EXPECT_EQ(child.doubleClicks, 1);
    EXPECT_EQ(parent.doubleClicks, 1);
    // The handler now returns TRUE, so the child's count goes to 2 while the parent's stays at 1.
    child.passDoubleClickOn = FALSE;
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUTTON_T, BN_DOUBLECLICKED), hChild);
    EXPECT_EQ(child.doubleClicks, 2);
    EXPECT_EQ(parent.doubleClicks, 1);

    NMHDR hdr{child.m_hWnd, IDC_BUTTON_T, NM_RCLICK};
    // The 7 was written by the child's handler through pResult and comes back through the parent.
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, IDC_BUTTON_T, reinterpret_cast<LPARAM>(&hdr)), 7);
    EXPECT_EQ(child.rightClicks, 1);
    EXPECT_EQ(parent.rightClicks, 0);
}

TEST_F(MfcMsgMap, CtlColorIsReflectedUnlessTheChildReturnsNoBrush)
{
    CReflectParent parent;
    ASSERT_TRUE(CreatePopup(parent));
    CReflectChild child;
    ASSERT_TRUE(child.Create(nullptr, L"", WS_CHILD, CRect(0, 0, 20, 20), &parent, IDC_BUTTON_T));
    HDC hdc = ::GetDC(child.m_hWnd);
    ASSERT_NE(hdc, nullptr);

    HBRUSH mine = ::CreateSolidBrush(RGB(1, 2, 3));
    child.brush = mine;
    LRESULT r = parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc),
                                   reinterpret_cast<LPARAM>(child.m_hWnd));
    // The child's brush comes back as the result of the parent's base call.
    EXPECT_EQ(reinterpret_cast<HBRUSH>(r), mine);
    EXPECT_EQ(parent.ctlType, UINT(CTLCOLOR_STATIC));
    EXPECT_EQ(child.ctlType, UINT(CTLCOLOR_STATIC));

    child.brush = nullptr;
    r = parent.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(child.m_hWnd));
    // The child was asked and declined. Which brush the default handling gives is left open; it
    // just must not be the old one.
    EXPECT_NE(reinterpret_cast<HBRUSH>(r), mine);
    EXPECT_EQ(parent.ctlType, UINT(CTLCOLOR_EDIT));

    ::ReleaseDC(child.m_hWnd, hdc);
    ::DeleteObject(mine);
}

// ---- exceptions -----------------------------------------------------------------------------------------------
namespace {

// Throws both kinds the dispatch has to catch: MFC exceptions, which are thrown as pointers, and
// standard ones, thrown as objects. OnAfter shows that the window still works afterwards.
class CThrowingWnd : public CWnd {
public:
    BOOL throwOnCreate = FALSE;
    int after = 0;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        if (throwOnCreate)
            throw std::runtime_error("create failed");
        return CWnd::OnCreate(lpcs);
    }
    // Needs no return statement, as the call does not come back.
    afx_msg LRESULT OnThrowMfc(WPARAM, LPARAM) { AfxThrowNotSupportedException(); }
    afx_msg LRESULT OnThrowStd(WPARAM, LPARAM) { throw std::runtime_error("handler failed"); }
    afx_msg LRESULT OnAfter(WPARAM, LPARAM) { return ++after; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowingWnd, CWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_USER + 3, &CThrowingWnd::OnThrowMfc)
    ON_MESSAGE(WM_USER + 4, &CThrowingWnd::OnThrowStd)
    ON_MESSAGE(WM_USER + 5, &CThrowingWnd::OnAfter)
END_MESSAGE_MAP()

} // namespace

TEST_F(MfcMsgMap, ExceptionsFromHandlersDoNotEscapeDispatch)
{
    CThrowingWnd wnd;
    ASSERT_TRUE(CreatePopup(wnd));
    // The sender gets 0 for a message whose handler threw.
    EXPECT_NO_THROW(EXPECT_EQ(wnd.SendMessage(WM_USER + 3), 0));
    EXPECT_NO_THROW(EXPECT_EQ(wnd.SendMessage(WM_USER + 4), 0));

    // Through the queue as well.
    wnd.PostMessage(WM_USER + 3);
    wnd.PostMessage(WM_USER + 4);
    wnd.PostMessage(WM_USER + 5);
    EXPECT_NO_THROW(pt::Pump());
    // The third message was handled in the same Pump, so the two exceptions before it did not end
    // the loop.
    EXPECT_EQ(wnd.after, 1);
    EXPECT_EQ(wnd.SendMessage(WM_USER + 5), 2);

    // WM_CREATE that throws fails the creation.
    CThrowingWnd failing;
    failing.throwOnCreate = TRUE;
    EXPECT_FALSE(CreatePopup(failing));
    // With no handle left the destructor has no window to destroy.
    EXPECT_EQ(failing.m_hWnd, nullptr);
}
