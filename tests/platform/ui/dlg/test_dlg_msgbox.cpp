// Message boxes: through the test hook, AfxMessageBox's rules, and real boxes
// answered through the modal hook (keyboard, mnemonics, the close box).
#include "dlg_test_support.h"

#include "afxres.h"

#include <atomic>
#include <memory>
#include <thread>

using namespace dlgtest;
namespace pt = platform::test;
namespace pu = platform::ui;

TEST(MessageBoxHook, AnswersWithoutShowingAnything)
{
    // Every box is answered with IDNO, even an MB_OK box that has no such button, which shows that
    // the answer comes from the hook and not from a window.
    MessageBoxRecorder boxes(IDNO);
    EXPECT_EQ(MessageBoxW(nullptr, L"是否删除该自选股?", L"提示", MB_YESNO | MB_ICONQUESTION), IDNO);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, L"是否删除该自选股?");
    EXPECT_EQ(boxes.boxes[0].caption, L"提示");
    EXPECT_EQ(boxes.boxes[0].type, UINT(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(MessageBox(nullptr, L"a", L"b", MB_OK), IDNO);
    // The narrow call reaches the same hook, and its strings must arrive there converted to wide
    // characters.
    EXPECT_EQ(MessageBoxA(nullptr, "中文", "标题", MB_OK), IDNO);
    EXPECT_EQ(boxes.boxes.back().text, L"中文");
    EXPECT_EQ(boxes.boxes.back().caption, L"标题");
}

TEST(MessageBoxHook, AfxMessageBoxAddsTheIconAndTheApplicationsName)
{
    MessageBoxRecorder boxes(IDOK);
    struct Case {
        UINT type;
        UINT icon;
    };
    // With no icon in the type, the button set chooses one: a question mark for the Yes/No sets,
    // an exclamation mark for OK and OK/Cancel, none for Retry/Cancel. An icon given by the caller
    // stays, as in the last row.
    const Case cases[] = {
        {MB_OK, MB_ICONEXCLAMATION},         {MB_OKCANCEL, MB_ICONEXCLAMATION}, {MB_YESNO, MB_ICONQUESTION},
        {MB_YESNOCANCEL, MB_ICONQUESTION},   {MB_RETRYCANCEL, 0},               {MB_OK | MB_ICONERROR, MB_ICONERROR},
    };
    for (const Case& c : cases) {
        AfxMessageBox(L"文本", c.type);
        EXPECT_EQ(boxes.boxes.back().type & MB_ICONMASK, c.icon) << c.type;
        EXPECT_EQ(boxes.boxes.back().type & MB_TYPEMASK, c.type & MB_TYPEMASK);
        LPCTSTR app = AfxGetAppName();
        // A null application name counts as an empty caption, since a std::wstring cannot be built
        // from null.
        EXPECT_EQ(boxes.boxes.back().caption, std::wstring(app ? app : L""));
    }
    AfxMessageBox(AFX_IDP_PARSE_REAL);
    EXPECT_EQ(boxes.boxes.back().text, L"请输入一个数字。");
    CString s;
    // The two strings replace the first and second placeholders of the resource text.
    AfxFormatString2(s, AFX_IDP_PARSE_INT_RANGE, L"1", L"9");
    EXPECT_EQ(s, CString(L"请输入一个介于 1 和 9 之间的整数。"));
    // Exceptions report through the message box.
    CException* e = new CNotSupportedException;
    e->ReportError();
    // MFC exceptions made with new are released through Delete, not with the delete operator.
    e->Delete();
    EXPECT_FALSE(boxes.boxes.back().text.empty());
}

TEST(RealMessageBox, LaidOutWithChineseButtonsAndAnsweredByKeyboard)
{
    // Set inside the step and tested after the call, so the test fails if the step did not run to
    // its end.
    bool checked = false;
    std::string shot;
    ModalScript script({
        [&](HWND dlg) {
            EXPECT_EQ(ClassOf(dlg), L"#32770");
            EXPECT_EQ(TextOf(dlg), L"保存");
            EXPECT_EQ(TextOf(GetDlgItem(dlg, IDC_MSGBOX_TEXT)), L"画线已修改，是否保存到模板?");
            HWND yes = GetDlgItem(dlg, IDYES), no = GetDlgItem(dlg, IDNO), cancel = GetDlgItem(dlg, IDCANCEL);
            ASSERT_TRUE(yes && no && cancel);
            EXPECT_EQ(TextOf(yes), L"是(&Y)");
            EXPECT_EQ(TextOf(no), L"否(&N)");
            EXPECT_EQ(TextOf(cancel), L"取消");
            // MB_DEFBUTTON2: No has the focus and the default look.
            EXPECT_EQ(GetFocus(), no);
            EXPECT_EQ(GetWindowLongW(no, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
            // Buttons in a row at the bottom, text above them.
            RECT ry, rn, rt;
            GetWindowRect(yes, &ry);
            GetWindowRect(no, &rn);
            GetWindowRect(GetDlgItem(dlg, IDC_MSGBOX_TEXT), &rt);
            EXPECT_EQ(ry.top, rn.top);
            EXPECT_LT(ry.right, rn.left);
            EXPECT_LT(rt.bottom, ry.top);
            shot = pt::OutputPath("dlg_messagebox.png");
            EXPECT_TRUE(pt::RenderToPng(dlg, shot));
            checked = true;
            // No has the focus and is the default, so the IDYES below can only come from the
            // letter. It works without Alt because a push button takes no characters.
            pt::KeyPress('Y');  // the mnemonic of 是(&Y)
        },
    });
    EXPECT_EQ(MessageBoxW(nullptr, L"画线已修改，是否保存到模板?", L"保存",
                          MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2),
              IDYES);
    EXPECT_TRUE(checked);
}

TEST(RealMessageBox, EscapeAndTheCloseBoxOnlyWhereThereIsAWayOut)
{
    struct Case {
        UINT type;
        int key;            // VK_ESCAPE or 0 for the close box
        int expected;       // the answer, or 0: still open (then clicked No)
    };
    // Esc gives IDCANCEL where there is a Cancel button and IDOK where OK is the only one. A
    // Yes/No box has no neutral answer, so neither Esc nor the close box may end it.
    const Case cases[] = {
        {MB_OKCANCEL, VK_ESCAPE, IDCANCEL},
        {MB_OK, VK_ESCAPE, IDOK},
        {MB_RETRYCANCEL, 0, IDCANCEL},
        {MB_YESNO, VK_ESCAPE, 0},
        {MB_YESNO, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " key " << c.key);
        bool stillOpen = false;
        // The second step is reached only if the box survived the first one. That is why
        // stepsRun() must be 1 for the types that close.
        ModalScript script({
            [&](HWND dlg) {
                if (c.key)
                    pt::KeyPress(c.key);
                else
                    SendMessageW(dlg, WM_SYSCOMMAND, SC_CLOSE, 0);
            },
            [&](HWND dlg) {
                stillOpen = IsWindowVisible(dlg);
                HWND no = GetDlgItem(dlg, IDNO);
                RECT r;
                GetClientRect(no, &r);
                // Without this click a Yes/No box would stay open and MessageBoxW would not
                // return.
                pt::Click(no, int(r.right) / 2, int(r.bottom) / 2);
            },
        });
        int r = MessageBoxW(nullptr, L"网络连接已断开", L"行情", c.type);
        if (c.expected) {
            EXPECT_EQ(r, c.expected);
            EXPECT_EQ(script.stepsRun(), 1u);
        } else {
            EXPECT_TRUE(stillOpen);
            EXPECT_EQ(r, IDNO);
        }
    }
}

TEST(RealMessageBox, OwnedByTheWindowGivenAndBlockingIt)
{
    ASSERT_TRUE(pu::RegisterDlgClass(L"#32770"));
    HWND owner = CreateWindowExW(0, L"#32770", L"行情", WS_POPUP | WS_CAPTION | WS_VISIBLE, 300, 200, 500, 300,
                                 nullptr, nullptr, nullptr, nullptr);
    // The box is given this child and not the top-level window, to check that the owner becomes
    // the child's top-level parent: only that can be disabled as a whole.
    HWND child = CreateWindowExW(0, L"Static", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, owner, nullptr, nullptr,
                                 nullptr);
    pt::Pump();
    bool ownerDisabled = false;
    HWND boxOwner = nullptr;
    ModalScript script({[&](HWND dlg) {
        ownerDisabled = !IsWindowEnabled(owner);
        boxOwner = GetWindow(dlg, GW_OWNER);
        pt::KeyPress(VK_RETURN);
    }});
    EXPECT_EQ(MessageBoxW(child, L"委托已提交", L"交易", MB_OK | MB_ICONINFORMATION), IDOK);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_EQ(boxOwner, owner);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // Takes the static child with it.
    DestroyWindow(owner);
    pt::Pump();
}

TEST(RealMessageBox, FromAWorkerThreadItIsShownOnTheUiThread)
{
    struct State {
        std::atomic<int> result{0};
        std::atomic<bool> done{false};
    };
    // Shared and captured by value, so the worker keeps the state alive if the test gives up and
    // returns before it.
    auto state = std::make_shared<State>();
    // A plain variable is enough: the step that writes it and the check that reads it are meant to
    // run on this same thread.
    DWORD shownOn = 0;
    ModalScript script({[&](HWND) {
        shownOn = GetCurrentThreadId();
        pt::KeyPress(VK_RETURN);
    }});
    std::thread worker([state] {
        state->result = MessageBoxW(nullptr, L"数据下载完成", L"提示", MB_OK | MB_ICONINFORMATION);
        // Set after the result, so once done is seen to be true the result can be read.
        state->done = true;
    });
    // This thread has to keep pumping, because the box appears here and the worker is blocked
    // until it is answered. Joining straight away would leave both threads waiting for each other.
    bool finished = pt::PumpUntil([](void* p) { return static_cast<State*>(p)->done.load(); }, state.get(), 20000);
    if (!finished) {
        // Destroying a std::thread that is still joinable ends the whole program, so it is
        // detached before FAIL returns.
        worker.detach();  // still waiting for the UI thread: fail rather than hang
        FAIL() << "the worker's message box was never shown";
    }
    worker.join();
    EXPECT_EQ(state->result.load(), IDOK);
    EXPECT_EQ(shownOn, GetCurrentThreadId());
}
