// The default view of a page pane: its layout element, F9 maximising within the
// page, key routing, edge drags that split, the private messages, the fixed-size
// limits, dragging between panes, painting in both skins and printing to PDF.
#include "app/PlexarView.h"
#include "common/AdjustViewLayoutDlg.h"

#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/MPIChildFrame.h"
#include "platform_test.h"
#include "commdlg.h"

#include "ctrlpack/NewMenu.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <cstdlib>
#include <string>
#include <vector>

// The platform's test hook for pop-up menus: no pop-up shows; the hook picks the command.
namespace platform::ui {
using MenuTrackHook = std::function<UINT(HMENU menu, HWND owner)>;
// The hook stays installed until another one replaces it, so a test that passes a lambda over its
// own locals has to pass nullptr before it returns.
void SetMenuTrackHook(MenuTrackHook hook);
} // namespace platform::ui

namespace {

// A view standing in for a chart: K-line kind, a merchandise, drag allowed.
class TestChartView : public CIoViewBase {
    // Runtime creation is needed because SetUp registers this class under the name
    // IoViewTestChart, and reading a layout element back has to make new views from that name
    // alone.
    DECLARE_DYNCREATE(TestChartView)
public:
    bool FromXml(TiXmlElement* pElement) override { return FromXmlSimple(pElement); }
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override {}
    // Not in the view-type table: its layout element names its own kind.
    CString ToXml() override
    {
        CString Str = ToXmlSimple();
        // The name written here must equal the one SetUp registers. Replace changes nothing when
        // the empty attribute does not occur in exactly this spelling, and the round-trip test
        // would then not get its two views back.
        Str.Replace(L"IoViewType=\"\"", L"IoViewType=\"IoViewTestChart\"");
        return Str;
    }
    BOOL IsKindOfIoViewKLine() override { return TRUE; }
    BOOL IsDragEnabled() const override { return TRUE; }
    bool DrawPlainFace(CDC& dc, const CRect& rc) override
    {
        // The painting test compares the middle pixel of the pane with the scheme's background
        // colour, so this fill has to cover the whole rectangle and draw nothing on top.
        dc.FillSolidRect(rc, GetIoViewColor(ESCBackground));
        return true;
    }
    // Only the pointer is kept and nothing is read through it, so tests can pass the address of
    // any global, cast to CMerch*, as a recognisable value.
    void OnVDataMerchChanged(int, const CString&, CMerch* p) override
    {
        m_pMerchXml = p;
        ++m_iMerchChanges;
    }
    // Counts the call and does nothing else. The drop test compares the count before and after,
    // because other requests may already have raised it.
    void OnVDataForceUpdate() override { ++m_iForceUpdates; }
    int m_iMerchChanges = 0;
    int m_iForceUpdates = 0;
};
IMPLEMENT_DYNCREATE(TestChartView, CIoViewBase)

// A pane that records the splits it is asked for instead of asking the page frame.
class RecordingView : public CPlexarView {
    DECLARE_DYNCREATE(RecordingView)
public:
    // Returning TRUE without creating a pane leaves the view at its size, so a test can run
    // several drags in a row against the same width.
    BOOL SplitView(int iKind, double dRatio) override
    {
        m_splits.push_back({iKind, dRatio});
        return TRUE;
    }
    std::vector<std::pair<int, double>> m_splits;
};
IMPLEMENT_DYNCREATE(RecordingView, CPlexarView)

// The main window: records the commands posted to it.
class RecordingMainFrame : public CMDIFrameWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The low word of wParam is the command id. It is recorded before the base class runs, so
        // a command counts even when nothing handles it.
        m_commands.push_back(UINT(LOWORD(wParam)));
        return CMDIFrameWnd::OnCommand(wParam, lParam);
    }
    std::vector<UINT> m_commands;
};

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp(L"测试终端") {}
};

struct TipsLog {
    std::vector<std::wstring> texts;
};
// A global because the handler is a plain function without a context pointer. SetUp clears it, as
// it outlives each test.
TipsLog g_tips;
// Takes the place of the message box, so a refusal does not stop the test in a modal loop. The
// text is copied into the log, and each call also checks the icon style.
void RecordTips(HWND, const CString& StrText, const CString&, UINT uType)
{
    EXPECT_EQ(uType, UINT(MB_ICONEXCLAMATION));
    g_tips.texts.push_back((LPCWSTR)StrText);
}

std::vector<std::pair<UINT, CMerch*>> g_opened;
void RecordOpenChart(UINT uCommand, CMerch* pMerch)
{
    g_opened.push_back({uCommand, pMerch});
}

// The message is built for a direct call of PreTranslateMessage and never enters the queue. Its
// time and cursor position stay zero, so code under test has to take the position from lParam.
MSG MakeMsg(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg{};
    msg.hwnd = pWnd->m_hWnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    return msg;
}

// x and y are client coordinates of the view and may lie outside it, even below zero. MK_LBUTTON
// is set for the press only, so the moves of a drag carry no button flag. The result tells whether
// the view took the message; one it refuses is not dispatched any further.
BOOL Send(CPlexarView* pView, UINT message, int x, int y)
{
    MSG msg = MakeMsg(pView, message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0, MAKELPARAM(x, y));
    return pView->PreTranslateMessage(&msg);
}

// No modifier key is pressed here, so keys that need Ctrl are seen without it. The lParam of 1 is
// a repeat count of one.
BOOL Key(CPlexarView* pView, int vk)
{
    MSG msg = MakeMsg(pView, WM_KEYDOWN, WPARAM(vk), 1);
    return pView->PreTranslateMessage(&msg);
}

class PlexarViewTest : public ::testing::Test {
protected:
    TestApp* app = nullptr;
    RecordingMainFrame* main = nullptr;
    CPlexarView::TipsFn oldTips = nullptr;

    void SetUp() override
    {
        // The CWinApp constructor registers the object as the current application, which MFC's
        // window code looks up, so it has to exist before the main frame is created.
        app = new TestApp;
        main = new RecordingMainFrame;
        // If this fails, gtest skips the test body but still runs TearDown, which is why TearDown
        // checks the window handle before it destroys anything.
        ASSERT_TRUE(main->Create(nullptr, L"测试终端", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 640)));
        app->m_pMainWnd = main;
        main->m_bAutoMenuEnable = FALSE;  // it handles no command: keep menu items enabled
        main->ShowWindow(SW_SHOW);
        // The handler is static and shared by all panes. The previous one is kept so that TearDown
        // can put it back.
        oldTips = CPlexarView::SetTipsHandler(&RecordTips);
        g_tips.texts.clear();
        g_opened.clear();
        CIoViewManager::RegisterIoViewClass(L"IoViewTestChart", RUNTIME_CLASS(TestChartView));
        // The content drag is static state too: a press that one test leaves without a release
        // would otherwise still be armed in the next.
        CPlexarView::ResetContentDrag();
    }

    void TearDown() override
    {
        CPlexarView::SetTipsHandler(oldTips);
        CPlexarView::SetOpenChartHandler(nullptr);
        // Not the main window any more when destroyed: that would post WM_QUIT, which
        // would end the next test's modal loops.
        app->m_pMainWnd = nullptr;
        // Destroying the main window takes its child pages and panes along. MFC frame windows
        // delete themselves once destroyed, so there is no delete for main, only for the
        // application.
        if (main && ::IsWindow(main->m_hWnd))
            main->DestroyWindow();
        // Messages posted during destruction are handled while the application object still
        // exists; deleting it comes last.
        platform::test::Pump();
        delete app;
    }

    // A page frame whose only pane is a default view of the given class, as the
    // document template makes it.
    CMPIChildFrame* NewPage(CRuntimeClass* pViewClass = RUNTIME_CLASS(CPlexarView))
    {
        // Never deleted by the tests: the frame goes away with its window, at the latest when
        // TearDown destroys the main window.
        auto* frame = new CMPIChildFrame;
        CCreateContext ctx;
        // The frame creates a view of this class while it is being created itself and gives it the
        // id AFX_IDW_PANE_FIRST, by which PaneOf finds it. Passing RecordingView here is how a
        // test gets a page that records splits.
        ctx.m_pNewViewClass = pViewClass;
        EXPECT_TRUE(frame->Create(nullptr, L"页面", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                  CRect(0, 0, 600, 400), main, &ctx));
        // The pane gets its real size here. Tests read its client rectangle at once to work out
        // edge positions, so the layout has to be done before the page is returned.
        frame->RecalcLayout();
        platform::test::Pump();
        return frame;
    }

    static CPlexarView* PaneOf(CFrameWnd* frame)
    {
        // Yields null when the first pane is absent or of another class. A RecordingView passes,
        // since it derives from CPlexarView.
        return DYNAMIC_DOWNCAST(CPlexarView, frame->GetDlgItem(AFX_IDW_PANE_FIRST));
    }

    // A second pane beside the first: the right half of the page.
    CPlexarView* AddPane(CMPIChildFrame* frame, CPlexarView* first)
    {
        CRect rc;
        frame->GetClientRect(&rc);
        // The panes are placed by hand and not by a split. Both use the same integer half, so they
        // meet without a gap: a client width of 601 gives 300 pixels to the first and 301 to the
        // second.
        first->MoveWindow(0, 0, rc.Width() / 2, rc.Height());
        auto* view = static_cast<CPlexarView*>(RUNTIME_CLASS(CPlexarView)->CreateObject());
        // The id follows that of the first pane, so PaneOf on this page goes on finding the first
        // one.
        EXPECT_TRUE(view->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(rc.Width() / 2, 0, rc.Width(), rc.Height()),
                                 frame, AFX_IDW_PANE_FIRST + 1));
        return view;
    }
};

TestChartView* AddChart(CPlexarView* view)
{
    auto* chart = new TestChartView;
    EXPECT_TRUE(view->GetIoViewManager().AddIoView(chart));
    view->GetIoViewManager().ShowCurTabIoView();
    return chart;
}

// A page of a PDF rendered by pdftoppm as a binary PPM; empty when that tool is missing.
struct Picture {
    // A width of 0 marks a picture that could not be made; the printing test skips its pixel
    // checks then.
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    COLORREF at(int x, int y) const
    {
        // Rows follow each other without padding, three bytes to a pixel. With a width of 10,
        // pixel (2, 1) starts at byte (10 + 2) * 3 = 36. There is no range check, so callers must
        // stay inside width and height.
        size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
        return RGB(rgb[i], rgb[i + 1], rgb[i + 2]);
    }
};

Picture RenderPdfPage(const std::string& pdf, const std::string& base)
{
    Picture pic;
    // At 40 dots per inch an A4 page becomes about 331 x 468 pixels, enough to tell areas of
    // colour apart. With -singlefile the tool adds no page number, so the result is exactly base
    // plus .ppm.
    std::string cmd = "pdftoppm -r 40 -f 1 -l 1 -singlefile '" + pdf + "' '" + base + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0)
        return pic;
    std::ifstream in(base + ".ppm", std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> pic.width >> pic.height >> maxval;
    // One whitespace byte separates the header from the pixel data, and the extraction above
    // leaves it in the stream. Without this call every colour byte would be shifted by one.
    in.get();
    // A maximum of 255 means one byte for each channel, which is what Picture::at relies on.
    if (magic != "P6" || pic.width <= 0 || pic.height <= 0 || maxval != 255)
        return Picture{};
    pic.rgb.resize(size_t(pic.width) * size_t(pic.height) * 3);
    in.read(reinterpret_cast<char*>(pic.rgb.data()), std::streamsize(pic.rgb.size()));
    return pic;
}

std::string Utf8(const CString& s)
{
    // TinyXML parses narrow text, and UTF-8 keeps the Chinese tab names intact. The converter
    // object lives until the end of this statement, long enough for the string to copy its buffer.
    return std::string(CW2A((LPCWSTR)s, CP_UTF8));
}

// ---- layout element ----------------------------------------------------------------------------------

TEST_F(PlexarViewTest, TemplateViewClassGivesEveryPageADefaultViewWithItsManager)
{
    CMPIChildFrame* page = NewPage();
    CPlexarView* view = PaneOf(page);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsKindOf(RUNTIME_CLASS(CPlexarView)));
    // The manager is the view's child with id 10204, one pixel inside the view.
    CWnd* mgr = view->GetDlgItem(10204);
    ASSERT_EQ(mgr, &view->GetIoViewManager());
    CRect rcView, rcMgr;
    view->GetClientRect(&rcView);
    mgr->GetWindowRect(&rcMgr);
    view->ScreenToClient(&rcMgr);
    // The manager's window rectangle comes in screen coordinates and was converted above. The ring
    // of one pixel left free around it is where the pane paints its border.
    EXPECT_EQ(rcMgr, CRect(1, 1, rcView.right - 1, rcView.bottom - 1));
    EXPECT_EQ(view->GetExStyle() & WS_EX_CLIENTEDGE, 0u);
    EXPECT_TRUE(view->IsEmptyView());
    EXPECT_FALSE(view->IsSplitLocked());
}

TEST_F(PlexarViewTest, ToXmlWritesTheOpeningTagInItsExactForm)
{
    CPlexarView* view = PaneOf(NewPage());
    view->m_bActiveXml = 5;  // any nonzero value is written as 1
    view->m_bMinMax = 1;
    view->m_iMinX = 120;
    view->m_iMinY = 80;
    view->m_iMaxX = 640;
    view->m_iMaxY = 0;
    view->m_bCanF7 = 0;
    CString xml = view->ToXml();
    // The newline is kept so that the comparison covers the end of the line as well. If there were
    // none, Find gives -1, Left(0) gives an empty string and the check fails.
    CString first = xml.Left(xml.Find(L'\n') + 1);
    // The text is compared to the character, with the double blanks between the size limits. MaxY
    // is written although it is 0, and CanF7 ends the tag after a single blank.
    EXPECT_EQ(first, CString(L"<PlexarView bActive=\"1\" bActiveOnly=\"0\" bF7Max=\"0\" bMinMax=\"1\"  MinX=\"120\"  "
                             L"MinY=\"80\"  MaxX=\"640\"  MaxY=\"0\" CanF7=\"0\">\n"));
    // The closing tag has 13 characters and the newline makes 14.
    EXPECT_EQ(xml.Right(14), CString(L"</PlexarView>\n"));
    EXPECT_NE(xml.Find(L"<IoViewManager "), -1);
}

TEST_F(PlexarViewTest, LayoutElementRoundTripKeepsFlagsLimitsViewsAndF9Record)
{
    CMPIChildFrame* page1 = NewPage();
    CPlexarView* src = PaneOf(page1);
    src->m_bActiveOnly = 1;
    src->m_bMinMax = 1;
    src->m_iMinX = 200;
    src->m_iMinY = 150;
    src->m_iMaxX = 500;
    src->m_iMaxY = 420;
    src->m_bCanF7 = 1;
    // Views read back carry tab names (their type's when the element has none): give them some.
    for (const wchar_t* pszName : {L"图一", L"图二"}) {
        TestChartView* chart = AddChart(src);
        chart->m_StrTabName = pszName;
        chart->m_StrTabTradName = pszName;
    }
    // Tab 1 and group 7 differ from zero, so values that were never read cannot easily pass for
    // the right ones further down.
    src->GetIoViewManager().SetCurTab(1);
    src->GetIoViewManager().SetGroupId(7);
    // The pane is maximised before the element is written, so that the bF7Max record is part of
    // what has to survive the trip.
    ASSERT_TRUE(src->ToggleF9Max());
    CString xml = src->ToXml();
    EXPECT_NE(xml.Find(L"bF7Max=\"1\""), -1);

    CMPIChildFrame* page2 = NewPage();
    CPlexarView* dst = PaneOf(page2);
    TiXmlDocument doc;
    doc.Parse(Utf8(xml).c_str());
    ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
    // The page is handed in because the F9 record belongs to a page: the check below asks page2,
    // not the view, which pane is maximised.
    ASSERT_TRUE(dst->FromXml(page2, doc.RootElement()));
    EXPECT_EQ(dst->m_bLayoutPending, 0);
    EXPECT_EQ(dst->m_bActiveOnly, 1);
    EXPECT_EQ(dst->m_bMinMax, 1);
    EXPECT_EQ(dst->m_iMinX, 200);
    EXPECT_EQ(dst->m_iMinY, 150);
    EXPECT_EQ(dst->m_iMaxX, 500);
    EXPECT_EQ(dst->m_iMaxY, 420);
    EXPECT_EQ(dst->m_bCanF7, 1);
    EXPECT_EQ(CPlexarView::GetF9MaxPlexarView(page2), dst);
    EXPECT_EQ(dst->GetIoViewManager().GetIoViewCount(), 2);
    EXPECT_EQ(dst->GetIoViewManager().GetCurTab(), 1);
    EXPECT_EQ(dst->GetIoViewManager().GetGroupId(), 7);
    // Written again, the element is the same text.
    EXPECT_EQ(dst->ToXml(), xml);
}

TEST_F(PlexarViewTest, MisnamedElementsAreRefusedAndLeaveTheManagerEmpty)
{
    CPlexarView* view = PaneOf(NewPage());
    // Three ways to be refused: a wrong root name, a right root around a wrong child, and a right
    // root without a child. In each the layout stays pending, whereas the round-trip test sees the
    // flag at 0 after a full read.
    struct Case {
        const char* xml;
        int pending;  // the layout-pending flag afterwards
    } cases[] = {
        {"<IoViewManager />", 1},
        {"<PlexarView bMinMax=\"1\"><Other /></PlexarView>", 1},
        {"<PlexarView bMinMax=\"1\"></PlexarView>", 1},
    };
    for (const Case& c : cases) {
        TiXmlDocument doc;
        doc.Parse(c.xml);
        EXPECT_FALSE(view->FromXml(nullptr, doc.RootElement())) << c.xml;
        EXPECT_EQ(view->m_bLayoutPending, c.pending) << c.xml;
        EXPECT_TRUE(view->IsEmptyView()) << c.xml;
    }
    EXPECT_FALSE(view->FromXml(nullptr, nullptr));
}

TEST_F(PlexarViewTest, FixedSizeLimitsAreReadOnlyWithBMinMaxAndMissingMinimaBecomeZero)
{
    CPlexarView* view = PaneOf(NewPage());
    // 33 and 44 are marks: they show whether a later read leaves a limit alone or overwrites it.
    view->m_iMinX = 33;
    view->m_iMinY = 44;
    TiXmlDocument doc;
    doc.Parse("<PlexarView bMinMax=\"0\" MinX=\"9\"><IoViewManager /></PlexarView>");
    ASSERT_TRUE(view->FromXml(nullptr, doc.RootElement()));
    EXPECT_EQ(view->m_iMinX, 33);  // not read without bMinMax
    TiXmlDocument doc2;
    // The flag 7 is normalised to 1 and switches the limits on. MinX and MinY are absent here, so
    // they turn from 33 and 44 into 0 instead of keeping their old values, while MaxX is read as
    // 300.
    doc2.Parse("<PlexarView bMinMax=\"7\" MaxX=\"300\"><IoViewManager /></PlexarView>");
    ASSERT_TRUE(view->FromXml(nullptr, doc2.RootElement()));
    EXPECT_EQ(view->m_bMinMax, 1);
    EXPECT_EQ(view->m_iMinX, 0);
    EXPECT_EQ(view->m_iMinY, 0);
    EXPECT_EQ(view->m_iMaxX, 300);
}

TEST_F(PlexarViewTest, DefaultXmlWrapsTheManagersDefaultElement)
{
    // Without a view: the intraday view of the default element needs the view-type table.
    CString xml = CPlexarView::GetDefaultXml(3, 1, nullptr);
    CString mgr = CIoViewManager::GetDefaultXml(3, 1, nullptr);
    // The default element's tags end in a blank before the newline, unlike those ToXml writes, so
    // the two texts cannot be compared with each other.
    EXPECT_EQ(xml, CString(L"<PlexarView> \n") + mgr + L"</PlexarView> \n");
    CPlexarView* view = PaneOf(NewPage());
    TiXmlDocument doc;
    doc.Parse(Utf8(xml).c_str());
    ASSERT_TRUE(view->FromXml(nullptr, doc.RootElement()));
    // The first argument of GetDefaultXml comes back as the group id once the element has been
    // read.
    EXPECT_EQ(view->GetIoViewManager().GetGroupId(), 3);
}

// ---- F9 ------------------------------------------------------------------------------------------------

TEST_F(PlexarViewTest, F9MaximisesThePaneOverThePageAndGivesTheOthersBack)
{
    CMPIChildFrame* page = NewPage();
    CPlexarView* left = PaneOf(page);
    CPlexarView* right = AddPane(page, left);
    CRect rcPage, rcRightBefore;
    page->GetClientRect(&rcPage);
    // Kept in page coordinates, so that the place after the second F9 can be compared directly
    // with the place before the first.
    right->GetWindowRect(&rcRightBefore);
    page->ScreenToClient(&rcRightBefore);

    EXPECT_TRUE(Key(right, VK_F9));
    EXPECT_TRUE(right->IsF9MaxView());
    EXPECT_FALSE(left->IsF9MaxView());
    // The other pane is hidden, not just covered by the maximised one.
    EXPECT_FALSE(left->IsWindowVisible());
    CRect rc;
    right->GetWindowRect(&rc);
    page->ScreenToClient(&rc);
    // The maximised pane fills the whole client area of its page; the main window's size plays no
    // part.
    EXPECT_EQ(rc, rcPage);
    EXPECT_NE(right->ToXml().Find(L"bF7Max=\"1\""), -1);

    // The same key undoes the first press: the neighbour is shown again, and the pane returns to
    // its recorded rectangle, not to a newly computed one.
    EXPECT_TRUE(Key(right, VK_F9));
    EXPECT_FALSE(right->IsF9MaxView());
    EXPECT_TRUE(left->IsWindowVisible());
    right->GetWindowRect(&rc);
    page->ScreenToClient(&rc);
    EXPECT_EQ(rc, rcRightBefore);
    EXPECT_NE(right->ToXml().Find(L"bF7Max=\"0\""), -1);
}

TEST_F(PlexarViewTest, F9IsRefusedOutsideAPageAndWhenTheLayoutForbidsIt)
{
    CMPIChildFrame* page = NewPage();
    CPlexarView* pane = PaneOf(page);
    pane->m_bCanF7 = 0;
    // FALSE means that the key was not taken, so in a running program it would go on to the
    // focused window.
    EXPECT_FALSE(Key(pane, VK_F9));
    EXPECT_EQ(CPlexarView::GetF9MaxPlexarView(page), nullptr);

    auto* loose = static_cast<CPlexarView*>(RUNTIME_CLASS(CPlexarView)->CreateObject());
    // The parent is the main frame and not a page, so there is nothing to maximise within.
    ASSERT_TRUE(loose->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), main, 300));
    EXPECT_FALSE(Key(loose, VK_F9));
    EXPECT_FALSE(loose->IsF9MaxView());
    // A view deletes itself when its window is destroyed, so loose must not be used or deleted
    // after this.
    loose->DestroyWindow();
}

// ---- keys ----------------------------------------------------------------------------------------------

TEST_F(PlexarViewTest, KeysRouteToTheirActions)
{
    CPlexarView* view = PaneOf(NewPage());
    TestChartView* chart = AddChart(view);
    CMerch* merch = reinterpret_cast<CMerch*>(&g_tips);  // identity only
    chart->m_pMerchXml = merch;
    CPlexarView::SetOpenChartHandler(&RecordOpenChart);

    struct Case {
        int vk;
        BOOL handled;
        UINT posted;  // command the main window receives, 0 none
    } cases[] = {
        {VK_RETURN, TRUE, 0},
        {'V', TRUE, 63078},
        {VK_DELETE, FALSE, 0},  // without Ctrl
        {'A', FALSE, 0},
    };
    for (const Case& c : cases) {
        main->m_commands.clear();
        EXPECT_EQ(Key(view, c.vk), c.handled) << c.vk;
        // The command is posted, not sent, so the main window sees it only once the queue has been
        // pumped.
        platform::test::Pump();
        if (c.posted)
            EXPECT_EQ(main->m_commands, std::vector<UINT>{c.posted}) << c.vk;
        else
            EXPECT_TRUE(main->m_commands.empty()) << c.vk;
    }
    ASSERT_EQ(g_opened.size(), 1u);
    EXPECT_EQ(g_opened[0].first, 33352u);
    EXPECT_EQ(g_opened[0].second, merch);

    // Enter on a view without a merchandise opens nothing (and is still taken).
    chart->m_pMerchXml = nullptr;
    EXPECT_TRUE(Key(view, VK_RETURN));
    // Still the one entry from the table above: the second Enter was taken but added nothing.
    EXPECT_EQ(g_opened.size(), 1u);
}

TEST_F(PlexarViewTest, ShortcutKeysWorkThroughTheMessageLoop)
{
    CPlexarView* view = PaneOf(NewPage());
    // Here the key travels through the real message loop, so the focus decides which pane sees it,
    // unlike the Key helper, which calls the view directly.
    view->SetFocus();
    platform::test::Pump();
    main->m_commands.clear();
    platform::test::KeyPress('V', MK_CONTROL);
    platform::test::Pump();
    // Searched for instead of compared with a whole list, so that another command arriving through
    // the loop does not fail the test.
    EXPECT_NE(std::find(main->m_commands.begin(), main->m_commands.end(), 63078u), main->m_commands.end());
}

// ---- splitting -----------------------------------------------------------------------------------------

TEST_F(PlexarViewTest, TooSmallPaneRefusesTheSplitWithAMessage)
{
    // A pane directly in the main window can be given any size, as no page layout moves it back.
    auto* view = static_cast<CPlexarView*>(RUNTIME_CLASS(CPlexarView)->CreateObject());
    ASSERT_TRUE(view->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), main, 301));
    // Kinds 1 and 2 depend on the width, 3 and 4 on the height, and the limit is 100 pixels
    // inclusive. So 100 x 300 is refused for kind 2 but 101 x 300 is not, and 300 x 100 is refused
    // for kind 4 but 300 x 101 is not. Kind 0 is not measured: even 10 x 10 gives no message.
    struct Case {
        int w, h, kind;
        bool refused;
    } cases[] = {
        {100, 300, 2, true}, {101, 300, 2, false}, {100, 300, 1, true}, {300, 100, 3, true},
        {300, 101, 4, false}, {300, 100, 4, true}, {10, 10, 0, false},
    };
    for (const Case& c : cases) {
        view->MoveWindow(0, 0, c.w, c.h);
        g_tips.texts.clear();
        // The result is not looked at; whether a message was logged is what tells a refusal for
        // size from any other outcome.
        view->SplitView(c.kind, 0.5);
        if (c.refused) {
            ASSERT_EQ(g_tips.texts.size(), 1u) << c.w << "x" << c.h << " kind " << c.kind;
            EXPECT_EQ(g_tips.texts[0], L"视图尺寸过小,不能切分!");
        } else {
            EXPECT_TRUE(g_tips.texts.empty()) << c.w << "x" << c.h << " kind " << c.kind;
        }
    }
    // The split command of the private message goes the same way (kind 2).
    view->MoveWindow(0, 0, 100, 300);
    g_tips.texts.clear();
    // The kind travels in wParam. With a width of 100 the same size check refuses it and logs the
    // one message.
    EXPECT_EQ(view->SendMessage(UM_PlexarViewSplit, 2), 0);
    EXPECT_EQ(g_tips.texts.size(), 1u);
    view->DestroyWindow();
}

TEST_F(PlexarViewTest, RightEdgeDragSplitsOnlyWhenReleasedMoreThan50PixelsIn)
{
    CMPIChildFrame* page = NewPage(RUNTIME_CLASS(RecordingView));
    auto* view = static_cast<RecordingView*>(PaneOf(page));
    ASSERT_NE(view, nullptr);
    CRect rc;
    view->GetClientRect(&rc);
    // Half the height keeps the pointer out of the corners, where the top or bottom edge would win
    // over the right one.
    const int w = rc.Width(), y = rc.Height() / 2;
    // Keeps the release points 50, 51 and w - 51 apart and in this order, so that each case tests
    // what its table row says.
    ASSERT_GT(w, 200);

    struct Case {
        int releaseX;
        bool split;
    } cases[] = {{50, false}, {51, true}, {w - 51, true}};
    for (const Case& c : cases) {
        view->m_splits.clear();
        EXPECT_TRUE(Send(view, WM_MOUSEMOVE, w - 1, y));  // over the right edge zone
        EXPECT_EQ(view->m_bEdgeHover, 1);
        EXPECT_TRUE(Send(view, WM_LBUTTONDOWN, w - 1, y));
        EXPECT_EQ(view->m_iDragEdge, 1);
        Send(view, WM_MOUSEMOVE, c.releaseX, y);
        // True even for the release at 50, which does not split. Having moved far enough is one
        // condition, and the distance of the release point from the left side is another, checked
        // on button up.
        EXPECT_TRUE(view->m_bFarEnough) << c.releaseX;
        Send(view, WM_LBUTTONUP, c.releaseX, y);
        if (c.split) {
            ASSERT_EQ(view->m_splits.size(), 1u) << c.releaseX;
            EXPECT_EQ(view->m_splits[0].first, 2);
            // The ratio is the release position over the client width: in a pane 500 pixels wide,
            // a release at 51 asks for 0.102.
            EXPECT_DOUBLE_EQ(view->m_splits[0].second, double(c.releaseX) / w);
        } else {
            EXPECT_TRUE(view->m_splits.empty()) << c.releaseX;
        }
        EXPECT_FALSE(view->IsSplitDragging());
    }
}

TEST_F(PlexarViewTest, EdgeZonesPickTheEdgeAndCornersCountAsTopOrBottom)
{
    CMPIChildFrame* page = NewPage(RUNTIME_CLASS(RecordingView));
    CPlexarView* view = PaneOf(page);
    CRect rc;
    view->GetClientRect(&rc);
    const int w = rc.Width(), h = rc.Height();
    // The edge numbers are 1 right, 2 left, 3 bottom, 4 top and 0 none. The left zone is three
    // pixels deep: x = 2 still hits it, x = 3 does not. The corner (0, 0) lies in the left and the
    // top zone and gives 4; the opposite corner gives 3.
    struct Case {
        int x, y, edge;
    } cases[] = {
        {0, h / 2, 2}, {2, h / 2, 2}, {3, h / 2, 0}, {w - 1, h / 2, 1}, {w / 2, 0, 4},
        {w / 2, h - 1, 3}, {0, 0, 4}, {w - 1, h - 1, 3}, {w / 2, h / 2, 0},
    };
    for (const Case& c : cases) {
        Send(view, WM_LBUTTONDOWN, c.x, c.y);
        EXPECT_EQ(view->m_iDragEdge, c.edge) << c.x << "," << c.y;
        // No button-up follows the press, so the drag and the mouse capture are ended by hand.
        // Otherwise the next case would start in the middle of this one.
        view->EndSplitDrag();
        if (::GetCapture() == view->m_hWnd)
            ::ReleaseCapture();
    }
}

TEST_F(PlexarViewTest, ReleasingLeftOfThePaneKeepsTheDragState)
{
    auto* view = static_cast<RecordingView*>(PaneOf(NewPage(RUNTIME_CLASS(RecordingView))));
    CRect rc;
    view->GetClientRect(&rc);
    const int w = rc.Width(), y = rc.Height() / 2;
    Send(view, WM_MOUSEMOVE, w - 1, y);
    Send(view, WM_LBUTTONDOWN, w - 1, y);
    Send(view, WM_MOUSEMOVE, 60, y);
    ASSERT_TRUE(view->m_bFarEnough);
    // The -5 travels as a 16-bit value in lParam and comes out negative only when it is read as
    // signed. The drag was already far enough, so it is the position alone that prevents the
    // split.
    Send(view, WM_LBUTTONUP, -5, y);
    EXPECT_EQ(view->m_iDragEdge, 1);
    EXPECT_TRUE(view->m_splits.empty());
    // The release did not end the drag, so the test has to.
    view->EndSplitDrag();
}

TEST_F(PlexarViewTest, PaneOutsideAPageIsLockedNoEdgeHoverNoMenu)
{
    auto* view = static_cast<CPlexarView*>(RUNTIME_CLASS(CPlexarView)->CreateObject());
    ASSERT_TRUE(view->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 300), main, 302));
    // Without a page around it a pane counts as locked, and the refusals below follow from that:
    // neither hover, edge drag nor menu is available.
    EXPECT_TRUE(view->IsSplitLocked());
    // In a pane 300 pixels wide, x = 299 is the last column, which would be the right edge zone in
    // an unlocked pane.
    EXPECT_FALSE(Send(view, WM_MOUSEMOVE, 299, 150));
    EXPECT_EQ(view->m_bEdgeHover, 0);
    EXPECT_FALSE(Send(view, WM_LBUTTONDOWN, 299, 150));
    EXPECT_EQ(view->m_iDragEdge, 0);
    EXPECT_FALSE(Send(view, WM_RBUTTONDOWN, 150, 150));  // the blank-pane menu stays shut
    CPlexarView::ResetContentDrag();
    view->DestroyWindow();
}

// ---- activation ----------------------------------------------------------------------------------------

TEST_F(PlexarViewTest, ActivationPassesToTheCurrentViewAndFrameDeactivationEndsADrag)
{
    CMPIChildFrame* page = NewPage();
    CPlexarView* view = PaneOf(page);
    TestChartView* first = AddChart(view);
    TestChartView* second = AddChart(view);
    view->GetIoViewManager().SetCurTab(1);
    view->GetIoViewManager().ShowCurTabIoView();
    // A view counts as active when its pane is its page's active view.
    page->SetActiveView(view, FALSE);

    // Called directly with the arguments the framework would pass. The pane hands activation on to
    // the view of the current tab, the second one, and leaves the first alone.
    view->OnActivateView(TRUE, view, nullptr);
    EXPECT_EQ(view->m_bActive, 1);
    EXPECT_TRUE(second->IsActive());
    EXPECT_FALSE(first->IsActive());
    EXPECT_FALSE(first->IsWindowVisible());
    view->OnActivateView(FALSE, nullptr, view);
    EXPECT_EQ(view->m_bActive, 0);

    // Focus on the pane activates the current view too.
    view->SetFocus();
    platform::test::Pump();
    EXPECT_TRUE(second->IsActive());

    CRect rc;
    view->GetClientRect(&rc);
    Send(view, WM_MOUSEMOVE, rc.right - 1, rc.Height() / 2);
    Send(view, WM_LBUTTONDOWN, rc.right - 1, rc.Height() / 2);
    ASSERT_TRUE(view->IsSplitDragging());
    // Losing the frame's activation must drop the drag and the hover mark together, since the
    // button-up may then never reach this pane.
    view->OnActivateFrame(WA_INACTIVE, view->GetParentFrame());
    EXPECT_FALSE(view->IsSplitDragging());
    EXPECT_EQ(view->m_bEdgeHover, 0);
    if (::GetCapture() == view->m_hWnd)
        ::ReleaseCapture();
}

TEST_F(PlexarViewTest, RightClickOnABlankPaneOffersItsMenuToTheMainWindow)
{
    CPlexarView* view = PaneOf(NewPage());
    std::vector<std::wstring> items;
    HWND owner = nullptr;
    bool skinned = false;  // the control kit's owner-drawn menu, as every view's
    platform::ui::SetMenuTrackHook([&](HMENU menu, HWND hOwner) {
        owner = hOwner;
        // FromHandle gives back the C++ object that owns the handle if there is one, so the cast
        // succeeds only for a real CNewMenu. The text is then asked of that object, as owner-drawn
        // items need not keep a string in the system menu.
        auto* pMenu = dynamic_cast<CNewMenu*>(CMenu::FromHandle(menu));
        skinned = pMenu != nullptr;
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            CString text;
            if (pMenu) {
                pMenu->GetMenuText(UINT(i), text, MF_BYPOSITION);
            } else {
                wchar_t buf[64] = {};
                ::GetMenuStringW(menu, UINT(i), buf, 64, MF_BYPOSITION);
                text = buf;
            }
            items.push_back(text.GetString());
        }
        // The returned id counts as the user's choice, and it has to turn up among the main
        // window's commands below.
        return UINT(34012);
    });
    main->m_commands.clear();
    EXPECT_TRUE(Send(view, WM_RBUTTONDOWN, 100, 100));
    platform::test::Pump();
    EXPECT_EQ(owner, main->m_hWnd);
    EXPECT_TRUE(skinned);
    EXPECT_EQ(items, (std::vector<std::wstring>{L"插入内容", L"分割窗口", L"关闭窗口", L"版面布局",
                                                  L"贴上(&P)\tCtrl+V"}));
    EXPECT_EQ(main->m_commands, std::vector<UINT>{34012});

    // A pane with a view lets the right click through to its view.
    items.clear();
    AddChart(view);
    EXPECT_FALSE(Send(view, WM_RBUTTONDOWN, 100, 100));
    EXPECT_TRUE(items.empty());
    // The lambda refers to locals of this test, so it must be gone before they are.
    platform::ui::SetMenuTrackHook(nullptr);
}

// ---- private messages, fixed size ---------------------------------------------------------------------

TEST_F(PlexarViewTest, PrivateMessagesAnswerStoreAndForward)
{
    CPlexarView* view = PaneOf(NewPage());
    TestChartView* a = AddChart(view);
    TestChartView* b = AddChart(view);
    EXPECT_EQ(view->SendMessage(UM_PlexarViewAlive), 1);
    EXPECT_EQ(view->SendMessage(UM_PlexarViewTag, 42), 1);
    EXPECT_EQ(view->m_iTag, 42);
    // The flag reaches both views, although only one of them is on the current tab.
    EXPECT_EQ(view->SendMessage(UM_PlexarViewSplitTrackDel, 1), 1);
    EXPECT_EQ(a->GetBiSplitTrackDelFlag(), 1u);
    EXPECT_EQ(b->GetBiSplitTrackDelFlag(), 1u);
    auto* text = reinterpret_cast<wchar_t*>(view->SendMessage(UM_PlexarViewXml));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(CString(text), view->ToXml());
    // The message answers with a buffer made by new[], which belongs to the caller from then on.
    delete[] text;
}

TEST_F(PlexarViewTest, FixedSizeOptionSetsTrackingLimits)
{
    // The option is offered on locked panes only (and to turn it off again).
    CPlexarView* inPage = PaneOf(NewPage());
    // A pane in an unlocked page ignores the command, so its flag stays 0.
    inPage->SendMessage(WM_COMMAND, 46001);
    EXPECT_EQ(inPage->m_bMinMax, 0);
    auto* view = static_cast<CPlexarView*>(RUNTIME_CLASS(CPlexarView)->CreateObject());
    ASSERT_TRUE(view->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 250, 190), main, 303));
    ASSERT_TRUE(view->IsSplitLocked());
    view->SendMessage(WM_COMMAND, 46001);
    ASSERT_EQ(view->m_bMinMax, 1);
    CRect rc;
    view->GetWindowRect(&rc);
    // The minimum is taken from the window rectangle, the measure that the tracking size in
    // MINMAXINFO uses, and not from the client area.
    EXPECT_EQ(view->m_iMinX, rc.Width());
    EXPECT_EQ(view->m_iMinY, rc.Height());

    view->m_iMaxX = 0;
    view->m_iMaxY = 700;
    MINMAXINFO mmi{};
    // Odd values that stand for the system's own limits, so that any change to them shows.
    mmi.ptMaxTrackSize = {4321, 1234};
    view->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    EXPECT_EQ(mmi.ptMinTrackSize.x, rc.Width());
    EXPECT_EQ(mmi.ptMinTrackSize.y, rc.Height());
    EXPECT_EQ(mmi.ptMaxTrackSize.x, 4321);  // MaxX 0 leaves the system's value
    EXPECT_EQ(mmi.ptMaxTrackSize.y, 700);

    view->SendMessage(WM_COMMAND, 46001);
    EXPECT_EQ(view->m_bMinMax, 0);
    MINMAXINFO untouched{};
    untouched.ptMaxTrackSize = {4321, 1234};
    // The view still holds MaxY 700, but with the flag off the handler leaves the structure as it
    // came.
    view->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&untouched));
    EXPECT_EQ(untouched.ptMaxTrackSize.y, 1234);
    EXPECT_EQ(untouched.ptMinTrackSize.x, 0);
    view->DestroyWindow();
}

// ---- dragging between panes ----------------------------------------------------------------------------

TEST_F(PlexarViewTest, DraggingAnEmptyPaneOntoAnotherEmptiesIt)
{
    CMPIChildFrame* page = NewPage();
    CPlexarView* left = PaneOf(page);
    CPlexarView* right = AddPane(page, left);
    AddChart(left);
    CRect rcLeft;
    left->GetClientRect(&rcLeft);
    // Press in the middle of the empty right pane, move, release over the left pane.
    Send(right, WM_LBUTTONDOWN, 50, 100);
    EXPECT_TRUE(CPlexarView::IsContentDragArmed());
    Send(right, WM_MOUSEMOVE, 40, 100);
    // The target point is set in the left pane and converted by way of the screen, since the
    // release is sent to the pane where the drag began. Its x comes out negative there, as the
    // left pane lies beside it.
    CPoint pt(rcLeft.Width() / 2, 100);
    left->ClientToScreen(&pt);
    right->ScreenToClient(&pt);
    EXPECT_TRUE(Send(right, WM_LBUTTONUP, pt.x, pt.y));
    // The content goes from source to target, and here the source has none, so the target loses
    // its chart.
    EXPECT_TRUE(left->IsEmptyView());
    EXPECT_FALSE(CPlexarView::IsContentDragArmed());
}

TEST_F(PlexarViewTest, DroppingAMerchandiseGivesItToTheTargetsViewsButNotAcrossPages)
{
    CMPIChildFrame* page = NewPage();
    CPlexarView* left = PaneOf(page);
    CPlexarView* right = AddPane(page, left);
    TestChartView* source = AddChart(left);
    TestChartView* target = AddChart(right);
    CMerch* merch = reinterpret_cast<CMerch*>(&g_opened);
    source->m_pMerchXml = merch;

    CPlexarView* other = PaneOf(NewPage());
    TestChartView* otherChart = AddChart(other);
    // Onto another page: nothing happens.
    Send(left, WM_LBUTTONDOWN, 60, 100);
    ASSERT_TRUE(CPlexarView::IsContentDragArmed());
    Send(left, WM_MOUSEMOVE, 70, 100);
    CPoint pt(100, 100);
    other->ClientToScreen(&pt);
    left->ScreenToClient(&pt);
    Send(left, WM_LBUTTONUP, pt.x, pt.y);
    // The other page's view is not touched at all, not even with a call that passes null.
    EXPECT_EQ(otherChart->m_iMerchChanges, 0);

    // Onto the right pane of the same page: its view gets the merchandise. (Its own timer
    // may have repeated a request while the pages were made: only the drop's update counts.)
    const int iForceUpdatesBefore = target->m_iForceUpdates;
    Send(left, WM_LBUTTONDOWN, 60, 100);
    Send(left, WM_MOUSEMOVE, 70, 100);
    pt = CPoint(100, 100);
    right->ClientToScreen(&pt);
    left->ScreenToClient(&pt);
    Send(left, WM_LBUTTONUP, pt.x, pt.y);
    // The view's pointer now equals the dragged one, and the count below allows exactly one update
    // for the drop.
    EXPECT_EQ(target->GetMerchXml(), merch);
    EXPECT_EQ(target->m_iForceUpdates, iForceUpdatesBefore + 1);
    EXPECT_FALSE(CPlexarView::IsContentDragArmed());
}

// ---- painting ------------------------------------------------------------------------------------------

TEST_F(PlexarViewTest, PaneDrawsItsBorderInTheSkinColourInBothSkins)
{
    // The skin is global to the process, so the old one is kept and set again after the loop.
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin : {ESTBlack, ESTWhite}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        // The page is made after the skin change, so the windows are drawn with the new skin from
        // the start.
        CMPIChildFrame* page = NewPage();
        CPlexarView* left = PaneOf(page);
        AddPane(page, left);
        AddChart(left);
        page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        platform::test::Pump();
        std::string png = platform::test::OutputPath(skin == ESTBlack ? "plexarview_black.png" : "plexarview_white.png");
        EXPECT_TRUE(platform::test::RenderToPng(main->m_hWnd, png));

        platform::test::Capture cap = platform::test::CaptureWindow(left->m_hWnd);
        ASSERT_GT(cap.width, 10);
        const COLORREF border = CSkinManager::Ins()->GetOneColor(24);
        EXPECT_EQ(cap.at(0, cap.height / 2), border) << "skin " << skin;
        EXPECT_EQ(cap.at(cap.width - 1, cap.height / 2), border) << "skin " << skin;
        EXPECT_EQ(cap.at(cap.width / 2, 0), border) << "skin " << skin;
        EXPECT_EQ(cap.at(cap.width / 2, cap.height - 1), border) << "skin " << skin;
        // Inside the ring: the manager's view in the skin's background colour.
        const COLORREF background = CFaceScheme::Instance()->GetSysColor(ESCBackground);
        EXPECT_EQ(cap.at(cap.width / 2, cap.height / 2), background) << "skin " << skin;
        // The pixel just inside the corner already has the background colour, so the border is one
        // pixel thick and no more.
        EXPECT_EQ(cap.at(1, 1), background) << "skin " << skin;
        // Each skin gets its own page; the old one goes first so that it cannot lie over the next.
        page->DestroyWindow();
        platform::test::Pump();
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

// ---- printing ------------------------------------------------------------------------------------------

TEST_F(PlexarViewTest, PrintsTheSnapshotWithHeaderAndFooterOnOnePdfPage)
{
    CPlexarView* view = PaneOf(NewPage());
    // A red snapshot of 400 x 300 pixels.
    CClientDC screen(view);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    // Made compatible with the screen and not with the memory DC: a new memory DC holds a
    // monochrome bitmap, and one made to match it could not be red.
    HBITMAP hbm = ::CreateCompatibleBitmap(screen.m_hDC, 400, 300);
    HGDIOBJ old = ::SelectObject(mem.m_hDC, hbm);
    mem.FillSolidRect(CRect(0, 0, 400, 300), RGB(220, 0, 0));
    ::SelectObject(mem.m_hDC, old);
    // The bitmap has been selected out of the memory DC first, because it can be in only one DC at
    // a time and the view needs it for printing. The test does not delete it afterwards.
    view->SetPrintSnapshot(hbm);

    std::string pdf = platform::test::OutputPath("plexarview_print.pdf");
    // Clears the result of an earlier run, so that the file found below must come from this print.
    std::remove(pdf.c_str());
    // Names the output file through the environment, so no dialog asks for it. It is unset right
    // after the command, as the next test depends on being asked.
    setenv("VEXA_PRINT_TO_PDF", pdf.c_str(), 1);
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    unsetenv("VEXA_PRINT_TO_PDF");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    ASSERT_GT(std::filesystem::file_size(pdf), 1000u);

    Picture page = RenderPdfPage(pdf, platform::test::OutputPath("plexarview_print_page1"));
    if (page.width == 0)
        GTEST_SKIP() << "pdftoppm is not available";
    // A4 portrait; a snapshot smaller than the area keeps its size, centred both ways.
    EXPECT_NEAR(double(page.height) / page.width, 297.0 / 210.0, 0.02);
    COLORREF centre = page.at(page.width * 45 / 100, page.height / 2);
    // The snapshot's red is 220; the wide margins allow for scaling and colour conversion.
    EXPECT_GT(GetRValue(centre), 180);
    EXPECT_LT(GetGValue(centre), 80);
    // Green is the channel that tells white from the snapshot's red, because red is high in both.
    // This point is in the page's corner.
    EXPECT_GT(GetGValue(page.at(2, 2)), 240);
    EXPECT_GT(GetGValue(page.at(page.width / 2, page.height / 6)), 240);      // above the picture: white
    EXPECT_GT(GetGValue(page.at(page.width / 2, page.height * 5 / 6)), 240);  // below it: white
}

// Printing asks where the PDF goes (the printer here writes a file): the pages land in the file
// chosen and the view tells which; cancelled, nothing is written and nothing is told.
TEST_F(PlexarViewTest, PrintAsksForItsFileAndTellsWhereThePagesWent)
{
    CPlexarView* view = PaneOf(NewPage());
    ASSERT_NE(view, nullptr);
    const std::string pdf = platform::test::OutputPath("plexarview_print_chosen.pdf");
    std::remove(pdf.c_str());
    unsetenv("VEXA_PRINT_TO_PDF");
    std::vector<std::wstring> titles;
    bool answer = true;
    auto oldHook = platform::ui::SetCommonDialogHook([&](int kind, void* data) {
        // Other kinds of common dialog are left unanswered. For the save dialog the return value
        // further down carries the choice: true with a path, false for cancel.
        if (kind != platform::ui::kSaveFileDialog)
            return false;
        auto* a = static_cast<platform::ui::FileDialogAnswer*>(data);
        titles.push_back(a->request->lpstrTitle ? a->request->lpstrTitle : L"");
        if (answer)
            a->paths = {std::filesystem::path(pdf).wstring()};
        return answer;
    });
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    platform::test::Pump();
    EXPECT_EQ(titles, std::vector<std::wstring>{L"打印到文件"});
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_GT(std::filesystem::file_size(pdf), 500u);
    // Taking the path also clears it, which the next check shows.
    EXPECT_EQ(std::wstring(view->TakePrintedFile().GetString()), std::filesystem::path(pdf).wstring());
    EXPECT_TRUE(view->TakePrintedFile().IsEmpty());  // told once

    // The file from the first print has to go, or its existence at the end would say nothing about
    // the cancelled one.
    std::remove(pdf.c_str());
    answer = false;  // the user cancels
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    platform::test::Pump();
    // The hook refers to locals of this test, so the earlier one is put back before they end.
    platform::ui::SetCommonDialogHook(oldHook);
    // Two titles show that the dialog did come up a second time, so the cancel is the reason why
    // nothing was written.
    EXPECT_EQ(titles.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_TRUE(view->TakePrintedFile().IsEmpty());
}

} // namespace

TEST_F(PlexarViewTest, LayoutCommandOpensTheAdjustDialogOnlyWhileTheSplitIsUnlocked)
{
    CMPIChildFrame* page = NewPage();
    CPlexarView* view = PaneOf(page);
    ASSERT_NE(view, nullptr);

    // With the split locked the same command must do nothing. This is checked first, while no
    // dialog is open that could be mistaken for a new one.
    page->SetLockedSplit(true);
    view->SendMessage(WM_COMMAND, 32779, 0);
    platform::test::Pump();
    EXPECT_EQ(CAdjustViewLayoutDlg::GetOpen(), nullptr);

    page->SetLockedSplit(false);
    view->SendMessage(WM_COMMAND, 32779, 0);
    platform::test::Pump();
    // The dialog is modeless: SendMessage has returned and the dialog is still open, so it is
    // found through its static accessor.
    CAdjustViewLayoutDlg* dlg = CAdjustViewLayoutDlg::GetOpen();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetView(), view);

    // The pane going away closes the dialog with it.
    page->SendMessage(WM_CLOSE);
    platform::test::Pump();
    EXPECT_EQ(CAdjustViewLayoutDlg::GetOpen(), nullptr);
}
