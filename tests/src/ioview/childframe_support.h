// A document, its template and a plain MDI main window for page-frame tests.
#pragma once

#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/PlexarView.h"
#include "app/session_support.h"
#include "ctrlpack/BiSplitterWnd.h"
#include "ctrlpack/TabSplitWnd.h"
#include "ioview/base/MPIChildFrame.h"
#include "platform_test.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace frametest {

// Gives page-frame tests a running application object, a document and a visible MDI main window,
// and takes them down again in the opposite order. A test makes a frame from the application's
// document template, either empty or filled from layout text, and then looks up its content window
// and the views below it. Messages are pumped after the main window is shown and after a layout is
// loaded, so that pending window work is done before a test looks.
class NoRestartApp : public CPlexarApp {
public:
    // Does nothing, so code under test that asks for a restart leaves the test process running.
    void RestartSelf() override {}
};

inline std::string U8(const CString& Str)
{
    return std::string(CW2A(Str, CP_UTF8));
}

class FrameFixture : public ::testing::Test {
protected:
    NoRestartApp* app = nullptr;
    CMDIFrameWnd* main = nullptr;

    void SetUp() override
    {
        app = new NoRestartApp;
        ASSERT_NE(apptest::MakeDocument(*app), nullptr);
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, L"终端", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1000, 700)));
        app->m_pMainWnd = main;
        main->ShowWindow(SW_SHOW);
        platform::test::Pump();
    }

    void TearDown() override
    {
        // Cleared before the window goes, because MFC posts a quit message when a thread's main
        // window is destroyed. Quit messages that still turn up are dropped below, or they would
        // reach the next test's message loop.
        app->m_pMainWnd = nullptr;
        if (main && ::IsWindow(main->m_hWnd))
            main->DestroyWindow();
        platform::test::Pump();
        apptest::DropQuitMessages();
        delete app;
    }

    CMPIChildFrame* NewFrame() { return CMPIDocTemplate::CreateMPIChildFrame(app->m_pDocTemplate, 128); }

    // A page frame filled from a layout text (the "ChildFrame" element or an XMLDATA page).
    CMPIChildFrame* PageFromXml(const std::string& xml, int* pResult = nullptr)
    {
        CMPIChildFrame* frame = NewFrame();
        // ASSERT_NE cannot be used in a function that returns a value, hence EXPECT_NE followed by
        // an explicit return.
        EXPECT_NE(frame, nullptr);
        if (!frame)
            return nullptr;
        TiXmlDocument doc;
        doc.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
        TiXmlElement* root = doc.RootElement();
        if (root && std::string(root->Value()) == "XMLDATA")
            root = root->FirstChildElement("ChildFrame");
        const int result = frame->FromXml(root);
        if (pResult)
            *pResult = result;
        platform::test::Pump();
        return frame;
    }

    // The frame's content window (control id AFX_IDW_PANE_FIRST), as its own object.
    static CWnd* Content(CMPIChildFrame* frame)
    {
        HWND h = ::GetDlgItem(frame->m_hWnd, AFX_IDW_PANE_FIRST);
        // Yields null for a window that has no C++ object of its own, where FromHandle would make
        // a temporary wrapper.
        return h ? CWnd::FromHandlePermanent(h) : nullptr;
    }

    // Every default view in the window's subtree, depth first.
    static void CollectViews(CWnd* wnd, std::vector<CPlexarView*>& views)
    {
        for (HWND h = ::GetWindow(wnd->m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            CWnd* child = CWnd::FromHandlePermanent(h);
            // A window without its own object is skipped together with everything below it.
            if (!child)
                continue;
            if (auto* view = dynamic_cast<CPlexarView*>(child))
                views.push_back(view);
            // The search goes on below a view too, so a nested view is listed after the one that
            // contains it.
            CollectViews(child, views);
        }
    }

    static std::vector<CPlexarView*> Views(CWnd* wnd)
    {
        std::vector<CPlexarView*> views;
        CollectViews(wnd, views);
        return views;
    }
};

// A page of one default view holding an empty view manager.
inline std::string OneViewPage(int group = 1, const char* extra = "")
{
    // The extra text lands inside the ChildFrame start tag, so it has to consist of further
    // attributes.
    return "<ChildFrame GroupId=\"" + std::to_string(group) +
           "\" showCmd=\"1\" NormalPosition.left=\"0\" NormalPosition.top=\"0\" NormalPosition.right=\"800\" "
           "NormalPosition.bottom=\"600\" " +
           extra + "><PlexarView><IoViewManager/></PlexarView></ChildFrame>";
}

} // namespace frametest
