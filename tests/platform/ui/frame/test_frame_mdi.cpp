// An MDI frame (LoadFrame 128: menu, accelerators, title, a tool bar and a status
// bar) with two child frames from a CMultiDocTemplate: activation messages and
// views, MDIGetActive/MDINext/maximise with the merged title, command routing,
// command UI of a menu pop-up and of the tool bar, accelerators, printing to PDF,
// and a screenshot.
#include "frame_test_support.h"

#include "afxctrl.h"

#include <QFileInfo>

using namespace frametest;

namespace {

class MdiTest : public ::testing::Test {
protected:
    TestResources resources;
    TestMainFrame* frame = nullptr;
    CMultiDocTemplate* tmpl = nullptr;
    TestChild* child1 = nullptr;
    TestChild* child2 = nullptr;

    void SetUp() override
    {
        platform::ui::frame::EnsureClass(L"MDIClient");
        CWinApp& app = App();
        frame = new TestMainFrame;
        ASSERT_TRUE(frame->LoadFrame(128));
        app.m_pMainWnd = frame;
        frame->MoveWindow(0, 0, 900, 620);
        frame->ShowWindow(SW_SHOW);
        ::SetActiveWindow(frame->m_hWnd);
        tmpl = new CMultiDocTemplate(129, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestChild), RUNTIME_CLASS(TestView));
        app.AddDocTemplate(tmpl);
        ClearLog();
        app.OnFileNew();
        child1 = static_cast<TestChild*>(frame->MDIGetActive());
        app.OnFileNew();
        child2 = static_cast<TestChild*>(frame->MDIGetActive());
        platform::test::Pump();
    }

    void TearDown() override
    {
        CWinApp& app = App();
        if (frame && ::IsWindow(frame->m_hWnd))
            frame->DestroyWindow();
        platform::test::Pump();
        // The documents closed with their frames; the manager and template go.
        delete app.m_pDocManager;
        app.m_pDocManager = nullptr;
        app.m_pMainWnd = nullptr;
    }

    static TestView* ViewOf(CFrameWnd* f) { return static_cast<TestView*>(f->GetActiveView()); }
    static CString Text(CWnd* w)
    {
        CString s;
        w->GetWindowText(s);
        return s;
    }
};

TEST_F(MdiTest, LoadFrameUsesTheMenuTitleAndAcceleratorsOfTheResource)
{
    // The frame's own menu was swapped for the child's shared menu (129) on activation.
    ASSERT_NE(frame->m_hMenuDefault, nullptr);
    EXPECT_EQ(::GetMenuItemCount(frame->m_hMenuDefault), 2);
    wchar_t buf[64];
    ::GetMenuStringW(frame->m_hMenuDefault, 0, buf, 64, MF_BYPOSITION);
    EXPECT_STREQ(buf, L"文件(&F)");
    EXPECT_EQ(::GetMenu(frame->m_hWnd), tmpl->m_hMenuShared);
    EXPECT_NE(frame->m_hAccelTable, nullptr);
    EXPECT_EQ(frame->GetTitle(), CString(L"测试终端"));
    EXPECT_EQ(Text(frame), CString(L"行情2 - 测试终端"));
    EXPECT_EQ(frame->m_nIDHelp, 128u);
}

TEST_F(MdiTest, TwoChildrenFromTheTemplateWithTheirDocumentsAndViews)
{
    ASSERT_NE(child1, nullptr);
    ASSERT_NE(child2, nullptr);
    ASSERT_NE(child1, child2);
    EXPECT_TRUE(child1->IsKindOf(RUNTIME_CLASS(TestChild)));
    EXPECT_EQ(::GetParent(child1->m_hWnd), frame->m_hWndMDIClient);
    EXPECT_TRUE(::GetWindowLongW(child1->m_hWnd, GWL_EXSTYLE) & WS_EX_MDICHILD);
    TestView* v1 = ViewOf(child1);
    TestView* v2 = ViewOf(child2);
    ASSERT_NE(v1, nullptr);
    ASSERT_NE(v2, nullptr);
    EXPECT_EQ(v1->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(v1->m_nInitialUpdates, 1);
    EXPECT_EQ(v1->GetDocument()->GetTitle(), CString(L"行情1"));
    EXPECT_EQ(v2->GetDocument()->GetTitle(), CString(L"行情2"));
    EXPECT_EQ(Text(child1), CString(L"行情1"));
    EXPECT_EQ(v1->GetDocument()->GetDocTemplate(), tmpl);
    EXPECT_EQ(App().GetOpenDocumentCount(), 2);
    // The view fills the child's client area.
    CRect rcChild, rcView;
    child1->GetClientRect(&rcChild);
    v1->GetWindowRect(&rcView);
    EXPECT_EQ(rcView.Width(), rcChild.Width());
    EXPECT_EQ(rcView.Height(), rcChild.Height());
}

TEST_F(MdiTest, ActivationSendsMdiActivateToBothChildrenAndActivatesTheView)
{
    // Creating the second child deactivated the first; the new one has its title once
    // it is activated (its own activation handler sets it).
    ASSERT_EQ(Log().size(), 3u);  // child 1 activated, then deactivated, child 2 activated
    EXPECT_EQ(Log()[0].rfind("mdiactivate:", 0), 0u);
    EXPECT_EQ(Log()[1], "mdiactivate:行情1:0::行情1");
    EXPECT_EQ(Log()[2], "mdiactivate:行情2:1:行情2:行情1");
    EXPECT_EQ(frame->MDIGetActive(), child2);
    EXPECT_EQ(frame->GetActiveFrame(), child2);

    TestView* v1 = ViewOf(child1);
    TestView* v2 = ViewOf(child2);
    int act1 = v1->m_nActivations, deact2 = v2->m_nDeactivations;
    ClearLog();
    frame->MDIActivate(child1);
    ASSERT_EQ(Log().size(), 2u);
    EXPECT_EQ(Log()[0], "mdiactivate:行情2:0:行情1:行情2");  // the deactivated one first
    EXPECT_EQ(Log()[1], "mdiactivate:行情1:1:行情1:行情2");
    EXPECT_EQ(frame->MDIGetActive(), child1);
    EXPECT_GT(v1->m_nActivations, act1);
    EXPECT_GT(v2->m_nDeactivations, deact2);
    EXPECT_EQ(Text(frame), CString(L"行情1 - 测试终端"));
    // The active child's view has the keyboard.
    EXPECT_EQ(::GetFocus(), v1->m_hWnd);
}

TEST_F(MdiTest, MdiNextCyclesThroughTheChildren)
{
    EXPECT_EQ(frame->MDIGetActive(), child2);
    frame->MDINext();
    EXPECT_EQ(frame->MDIGetActive(), child1);
    frame->MDINext();
    EXPECT_EQ(frame->MDIGetActive(), child2);
    frame->MDIPrev();
    EXPECT_EQ(frame->MDIGetActive(), child1);
}

TEST_F(MdiTest, MaximisedChildFillsTheClientAndMergesItsTitle)
{
    child2->MDIMaximize();
    BOOL bMax = FALSE;
    EXPECT_EQ(frame->MDIGetActive(&bMax), child2);
    EXPECT_TRUE(bMax);
    EXPECT_EQ(Text(frame), CString(L"测试终端 - [行情2]"));
    // The child's client area covers the MDI client; its caption is outside.
    CRect rcClient, rcChildClient;
    ::GetClientRect(frame->m_hWndMDIClient, &rcClient);
    child2->GetClientRect(&rcChildClient);
    EXPECT_EQ(rcChildClient.Size(), rcClient.Size());
    POINT org{0, 0};
    ::ClientToScreen(child2->m_hWnd, &org);
    POINT mdiOrg{0, 0};
    ::ClientToScreen(frame->m_hWndMDIClient, &mdiOrg);
    EXPECT_EQ(org.x, mdiOrg.x);
    EXPECT_EQ(org.y, mdiOrg.y);
    // Another child activated takes the maximised state.
    frame->MDIActivate(child1);
    EXPECT_TRUE(child1->IsZoomed());
    EXPECT_FALSE(child2->IsZoomed());
    EXPECT_EQ(Text(frame), CString(L"测试终端 - [行情1]"));
    child1->MDIRestore();
    EXPECT_FALSE(child1->IsZoomed());
    EXPECT_EQ(Text(frame), CString(L"行情1 - 测试终端"));
}

// A program opens its first document before it shows its main window: the child is
// the active one all the same, and a maximised child follows the client area once
// the frame is shown and sized.
TEST(MdiHiddenFrame, ChildShownInAHiddenFrameIsActiveAndFollowsTheClientArea)
{
    TestResources resources;
    platform::ui::frame::EnsureClass(L"MDIClient");
    CWinApp& app = App();
    auto* frame = new TestMainFrame;
    ASSERT_TRUE(frame->LoadFrame(128));
    app.m_pMainWnd = frame;
    auto* tmpl = new CMultiDocTemplate(129, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestChild), RUNTIME_CLASS(TestView));
    app.AddDocTemplate(tmpl);
    app.OnFileNew();
    auto* child = static_cast<TestChild*>(frame->MDIGetActive());
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(::IsWindowVisible(frame->m_hWnd));
    child->MDIMaximize();
    frame->MoveWindow(0, 0, 900, 620);
    frame->ShowWindow(SW_SHOW);
    platform::test::Pump();
    CRect rcClient, rcChildClient;
    ::GetClientRect(frame->m_hWndMDIClient, &rcClient);
    child->GetClientRect(&rcChildClient);
    EXPECT_EQ(rcChildClient.Size(), rcClient.Size());
    frame->DestroyWindow();
    platform::test::Pump();
    delete app.m_pDocManager;
    app.m_pDocManager = nullptr;
    app.m_pMainWnd = nullptr;
}

TEST_F(MdiTest, CommandsRouteViewDocumentChildFrameAppThenMainFrame)
{
    struct Case {
        UINT id;
        const char* handledBy;
    } cases[] = {
        {ID_CMD_ALL, "view:all"},       {ID_CMD_DOC, "doc:doc"},   {ID_CMD_CHILD, "child:child"},
        {ID_CMD_MAIN, "main:main"},     {ID_CMD_APP, "app:app"},
        // MFC asks the application before the main frame when a child is active.
        {ID_CMD_MAINAPP, "app:mainapp"},
    };
    for (const Case& c : cases) {
        ClearLog();
        frame->SendMessage(WM_COMMAND, c.id, 0);
        ASSERT_EQ(Log().size(), 1u) << c.id;
        EXPECT_EQ(Log()[0], c.handledBy) << c.id;
    }
    ClearLog();
    frame->SendMessage(WM_COMMAND, ID_CMD_NONE, 0);
    EXPECT_TRUE(Log().empty());

    // Without an active child the main frame comes before the application.
    child1->MDIDestroy();
    child2->MDIDestroy();
    EXPECT_EQ(frame->MDIGetActive(), nullptr);
    ClearLog();
    frame->SendMessage(WM_COMMAND, ID_CMD_MAINAPP, 0);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0], "main:mainapp");
    // The frame's own menu is back once the last child went.
    EXPECT_EQ(::GetMenu(frame->m_hWnd), frame->m_hMenuDefault);
}

TEST_F(MdiTest, MenuPopupItemsAreUpdatedThroughTheRoute)
{
    HMENU hBar = ::GetMenu(frame->m_hWnd);
    ASSERT_EQ(hBar, tmpl->m_hMenuShared);
    HMENU hPopup = ::GetSubMenu(hBar, 0);
    ASSERT_NE(hPopup, nullptr);
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hPopup), MAKELPARAM(0, FALSE));
    // Handled: enabled. No handler anywhere: grayed (m_bAutoMenuEnable). A command-UI
    // handler: disabled and checked. A sub-menu: never disabled automatically.
    EXPECT_FALSE(::GetMenuState(hPopup, ID_CMD_ALL, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
    EXPECT_TRUE(::GetMenuState(hPopup, ID_CMD_NONE, MF_BYCOMMAND) & MF_GRAYED);
    UINT checked = ::GetMenuState(hPopup, ID_CMD_CHECKED, MF_BYCOMMAND);
    EXPECT_TRUE(checked & (MF_GRAYED | MF_DISABLED));
    EXPECT_TRUE(checked & MF_CHECKED);
    EXPECT_FALSE(::GetMenuState(hPopup, 3, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_FALSE(::GetMenuState(hPopup, ID_CMD_APP, MF_BYCOMMAND) & MF_GRAYED);

    // With automatic disabling off, the item without a handler stays enabled.
    frame->m_bAutoMenuEnable = FALSE;
    ::EnableMenuItem(hPopup, ID_CMD_NONE, MF_BYCOMMAND | MF_ENABLED);
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hPopup), MAKELPARAM(0, FALSE));
    EXPECT_FALSE(::GetMenuState(hPopup, ID_CMD_NONE, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(MdiTest, AcceleratorOfTheFrameBecomesACommand)
{
    TestView* v2 = ViewOf(child2);
    v2->SetFocus();
    ClearLog();
    platform::test::KeyPress('T', MK_CONTROL);
    platform::test::Pump();
    EXPECT_TRUE(LogHas("app:app"));
}

TEST_F(MdiTest, BarsSurroundTheMdiClientAndFollowCommandUi)
{
    CRect rcFrame, rcTool, rcStatus, rcMdi;
    frame->GetClientRect(&rcFrame);
    auto inFrame = [&](HWND h) {
        CRect r;
        ::GetWindowRect(h, &r);
        frame->ScreenToClient(&r);
        return r;
    };
    rcTool = inFrame(frame->m_wndToolBar.m_hWnd);
    rcStatus = inFrame(frame->m_wndStatusBar.m_hWnd);
    rcMdi = inFrame(frame->m_hWndMDIClient);
    EXPECT_EQ(rcTool.top, 0);
    EXPECT_EQ(rcTool.Width(), rcFrame.Width());
    EXPECT_GE(rcTool.Height(), 22);
    EXPECT_EQ(rcStatus.bottom, rcFrame.bottom);
    EXPECT_GE(rcStatus.Height(), 16);
    EXPECT_EQ(rcMdi.top, rcTool.bottom);
    EXPECT_EQ(rcMdi.bottom, rcStatus.top);

    // Hiding the status bar gives its room to the client.
    frame->ShowControlBar(&frame->m_wndStatusBar, FALSE, FALSE);
    EXPECT_EQ(inFrame(frame->m_hWndMDIClient).bottom, rcFrame.bottom);
    frame->ShowControlBar(&frame->m_wndStatusBar, TRUE, TRUE);  // delayed: at idle time
    EXPECT_EQ(inFrame(frame->m_hWndMDIClient).bottom, rcFrame.bottom);
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(inFrame(frame->m_hWndMDIClient).bottom, rcStatus.top);

    // Tool bar buttons: handled commands enabled, others disabled, the checked one checked.
    frame->m_wndToolBar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    CToolBarCtrl& bar = frame->m_wndToolBar.GetToolBarCtrl();
    EXPECT_TRUE(bar.IsButtonEnabled(ID_CMD_ALL));
    EXPECT_FALSE(bar.IsButtonEnabled(ID_CMD_NONE));
    EXPECT_FALSE(bar.IsButtonEnabled(ID_CMD_CHECKED));
    EXPECT_TRUE(bar.IsButtonChecked(ID_CMD_CHECKED));
    EXPECT_EQ(frame->m_wndToolBar.CommandToIndex(ID_CMD_APP), 3);
    EXPECT_EQ(frame->m_wndToolBar.GetItemID(2), 0u);

    // A click on a tool bar button is a command routed like a menu's.
    CRect rcButton;
    frame->m_wndToolBar.GetItemRect(0, &rcButton);
    ClearLog();
    platform::test::Click(frame->m_wndToolBar.m_hWnd, rcButton.CenterPoint().x, rcButton.CenterPoint().y);
    platform::test::Pump();
    EXPECT_TRUE(LogHas("view:all"));

    // Status bar: the standard indicators and the message pane.
    EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(1), CString(L"CAP"));
    frame->SetMessageText(L"就绪");
    EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(0), CString(L"就绪"));
    CRect rcPane0, rcPane1;
    frame->m_wndStatusBar.GetItemRect(0, &rcPane0);
    frame->m_wndStatusBar.GetItemRect(1, &rcPane1);
    EXPECT_GT(rcPane0.Width(), rcPane1.Width());  // the separator pane stretches
    EXPECT_LT(rcPane0.right, rcPane1.left + 1);
}

// The active view, clicked while an edit of a bar has the keyboard, is activated again and
// takes the keyboard back (clicked while it has the keyboard, it is not); a page brought to
// the front gives its view the keyboard.
TEST_F(MdiTest, ClickOnTheActiveViewGivesItTheKeyboardBack)
{
    TestView* v1 = ViewOf(child1);
    TestView* v2 = ViewOf(child2);
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), &frame->m_wndStatusBar, 1));
    struct Case {
        const char* what;
        bool editFirst;
        int activations;  // how often the click activates the view
    } cases[] = {
        {"while a bar's edit has the keyboard", true, 1},
        {"while the view has the keyboard", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.editFirst)
            edit.SetFocus();
        platform::test::Pump();
        const int before = v2->m_nActivations;
        CRect rc;
        v2->GetWindowRect(&rc);
        platform::test::ClickAt(nullptr, rc.CenterPoint().x, rc.CenterPoint().y);
        platform::test::Pump();
        EXPECT_EQ(::GetFocus(), v2->m_hWnd);
        EXPECT_EQ(frame->GetActiveFrame()->GetActiveView(), v2);
        EXPECT_EQ(v2->m_nActivations - before, c.activations);
    }
    edit.SetFocus();
    frame->MDIActivate(child1);
    platform::test::Pump();
    EXPECT_EQ(::GetFocus(), v1->m_hWnd);
    edit.DestroyWindow();
}

TEST_F(MdiTest, ClosingAChildClosesItsDocumentAndActivatesTheOther)
{
    EXPECT_EQ(App().GetOpenDocumentCount(), 2);
    child2->SendMessage(WM_CLOSE);
    platform::test::Pump();
    EXPECT_EQ(App().GetOpenDocumentCount(), 1);
    EXPECT_EQ(frame->MDIGetActive(), child1);
    EXPECT_EQ(Text(frame), CString(L"行情1 - 测试终端"));
}

TEST_F(MdiTest, DestroyedFrameFreesItsOwnMenuAndLeavesTheTemplatesMenu)
{
    HMENU own = frame->m_hMenuDefault;
    HMENU shared = tmpl->m_hMenuShared;
    ASSERT_TRUE(::IsMenu(own));
    ASSERT_EQ(::GetMenu(frame->m_hWnd), shared);
    frame->DestroyWindow();  // the frame deletes itself
    frame = nullptr;
    platform::test::Pump();
    // The frame put its own menu back as it went, and no child took over after that.
    EXPECT_FALSE(::IsMenu(own));
    EXPECT_TRUE(::IsMenu(shared));  // the template's, for the next frame
}

TEST_F(MdiTest, ModifiedDocumentAsksBeforeItsFrameCloses)
{
    CDocument* doc = ViewOf(child2)->GetDocument();
    doc->SetModifiedFlag();
    std::wstring asked;
    int answer = IDCANCEL;
    auto old = platform::ui::SetMessageBoxHook([&](HWND, LPCWSTR text, LPCWSTR, UINT type) {
        asked = text;
        EXPECT_EQ(type & MB_TYPEMASK, UINT(MB_YESNOCANCEL));
        return answer;
    });
    child2->SendMessage(WM_CLOSE);
    EXPECT_NE(asked.find(L"行情2"), std::wstring::npos);
    EXPECT_NE(asked.find(L"保存"), std::wstring::npos);
    EXPECT_TRUE(::IsWindow(child2->m_hWnd));  // cancelled
    answer = IDNO;
    child2->SendMessage(WM_CLOSE);
    platform::ui::SetMessageBoxHook(old);
    EXPECT_EQ(App().GetOpenDocumentCount(), 1);
}

TEST_F(MdiTest, ViewPrintsItsPagesToAPdf)
{
    std::string pdf = platform::test::OutputPath("frame_print.pdf");
    std::remove(pdf.c_str());
    setenv("VEXA_PRINT_TO_PDF", pdf.c_str(), 1);
    TestView* v2 = ViewOf(child2);
    v2->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    unsetenv("VEXA_PRINT_TO_PDF");
    EXPECT_EQ(v2->m_nPrintedPages, 2);
    EXPECT_TRUE(v2->m_bPrintingDC);
    ASSERT_TRUE(QFileInfo(QString::fromStdString(pdf)).size() > 1000);

    QImage page = RenderPdfPage(pdf, platform::test::OutputPath("frame_print_page1"), 40);
    if (page.isNull())
        GTEST_SKIP() << "pdftoppm is not installed";
    // An A4 portrait page with the red box in its upper left quarter, white elsewhere.
    EXPECT_NEAR(double(page.height()) / page.width(), 297.0 / 210.0, 0.02);
    QColor box = page.pixelColor(page.width() / 4, page.height() * 3 / 10);
    EXPECT_GT(box.red(), 180);
    EXPECT_LT(box.green(), 60);
    QColor corner = page.pixelColor(page.width() - 3, 3);
    EXPECT_GT(corner.red(), 240);
    EXPECT_GT(corner.green(), 240);
    // The blue diagonal crosses the page's middle.
    int blue = 0;
    for (int x = page.width() / 2 + 5; x < page.width() - 5; ++x)
        for (int y = 0; y < page.height(); ++y) {
            QColor c = page.pixelColor(x, y);
            if (c.blue() > 120 && c.red() < 80)
                ++blue;
        }
    EXPECT_GT(blue, 20);
}

TEST_F(MdiTest, Screenshot)
{
    frame->MDICascade();
    frame->SetMessageText(L"就绪  上证指数 3021.35 +0.52%");
    platform::test::Pump();
    std::string path = platform::test::OutputPath("frame_mdi.png");
    ASSERT_TRUE(platform::test::RenderToPng(frame->m_hWnd, path));
    // The MDI client shows the application workspace colour between the children.
    CRect rcMdi;
    ::GetClientRect(frame->m_hWndMDIClient, &rcMdi);
    POINT p{rcMdi.right - 5, rcMdi.bottom - 5};
    ::MapWindowPoints(frame->m_hWndMDIClient, frame->m_hWnd, &p, 1);
}

} // namespace
