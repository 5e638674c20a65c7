// Page frames: the template that makes them, their layout element, and a blank page
// holding one default view.
#include "ioview/childframe_support.h"

#include <string>
#include <vector>

namespace {

// The shared application and plain MDI main window, which must have its client area.
class ChildFrameTest : public frametest::FrameFixture {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base fixture only leaves the base function, so the check after
        // this call is what stops this one. Without it, the next assertion would use the main
        // window even though its setup had failed.
        frametest::FrameFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(main->m_hWndMDIClient, nullptr);
    }

    std::vector<HWND> Pages() const
    {
        std::vector<HWND> pages;
        for (HWND h = ::GetWindow(main->m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
            pages.push_back(h);
        return pages;
    }
};

// A printf format with two arguments in this order: the group as an integer, then showCmd as text.
// The normal rectangle is 400 wide and 300 high. Two views are listed although a frame builds only
// the first, so tests that use it can also see that the second is dropped.
const char* const kOnePane =
    "<ChildFrame name=\"x\" GroupId=\"%d\" showCmd=\"%s\" NormalPosition.left=\"10\" NormalPosition.top=\"20\" "
    "NormalPosition.right=\"410\" NormalPosition.bottom=\"320\" lockSplit=\"1\" lockGroupId=\"0\" CrossLink=\"1\">"
    "<PlexarView><IoViewManager/></PlexarView><PlexarView><IoViewManager/></PlexarView></ChildFrame>";

TEST_F(ChildFrameTest, TemplateMakesHiddenFramesOverTheOneDocumentAndOpensNoFiles)
{
    CMPIChildFrame* a = CMPIDocTemplate::CreateMPIChildFrame(app->m_pDocTemplate, 128);
    CMPIChildFrame* b = CMPIDocTemplate::CreateMPIChildFrame(app->m_pDocTemplate, 128);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(::IsWindowVisible(a->m_hWnd));
    // Positions count from zero in creation order, so the second frame is at 1. This holds only if
    // the template has no frames when the test starts. An index past the last frame gives null.
    EXPECT_EQ(app->m_pDocTemplate->FindFrame(b), 1);
    EXPECT_EQ(app->m_pDocTemplate->GetFrameAt(0), a);
    EXPECT_EQ(app->m_pDocTemplate->GetFrameAt(2), nullptr);
    // A frame holds no view until its layout gives it one.
    EXPECT_EQ(a->GetDlgItem(AFX_IDW_PANE_FIRST), nullptr);
    // The path does not exist, yet the call still returns the application's one document, which
    // shows that the result does not depend on reading the file.
    EXPECT_EQ(app->m_pDocTemplate->OpenDocumentFile(L"/no/such/file.cfm"), app->m_pDocument);

    // Without a document no frame is made.
    CMPIDocTemplate empty(128, RUNTIME_CLASS(CPlexarDoc), RUNTIME_CLASS(CMPIChildFrame));
    EXPECT_EQ(CMPIDocTemplate::CreateMPIChildFrame(&empty, 128), nullptr);
}

TEST_F(ChildFrameTest, LayoutElementAttributesAndFirstContentOnly)
{
    struct Case {
        const char* groupAttr;  // "" leaves GroupId out
        const char* showCmd;    // "" leaves showCmd out
        int group;
        // True only for showCmd 3, which is SW_SHOWMAXIMIZED. A value of 0 would be SW_HIDE in
        // Win32, but a page with that value is still expected to be visible and not maximised.
        bool zoomed;
    } cases[] = {
        {"GroupId=\"7\"", "3", 7, true},
        {"", "0", 0, false},  // no GroupId: 0, not the constructor's 1; showCmd 0 shows normally
        {"GroupId=\"2\"", "", 2, false},
    };
    for (const Case& c : cases) {
        // The conditional needs its own parentheses because + binds tighter than ?:. For the third
        // case it adds nothing, so the element has no showCmd attribute at all, which differs from
        // an empty one.
        std::string xml = std::string("<ChildFrame name=\"ignored\" ") + c.groupAttr +
                          (std::string(c.showCmd).empty() ? "" : std::string(" showCmd=\"") + c.showCmd + "\"") +
                          " NormalPosition.left=\"10\" NormalPosition.top=\"20\" NormalPosition.right=\"410\""
                          " NormalPosition.bottom=\"320\" lockSplit=\"1\" lockGroupId=\"0\" CrossLink=\"1\">"
                          "<Unknown/><PlexarView><IoViewManager/></PlexarView>"
                          "<PlexarView><IoViewManager/></PlexarView></ChildFrame>";
        // Starts at the failure value, so the check below passes only if a nonzero result was
        // stored here.
        int result = 0;
        CMPIChildFrame* frame = PageFromXml(xml, &result);
        ASSERT_NE(frame, nullptr);
        SCOPED_TRACE(xml);
        EXPECT_NE(result, 0);
        EXPECT_EQ(frame->GetGroupId(), c.group);
        // The window's real state and the frame's own flag are checked separately, since both must
        // agree with showCmd. Comparing with FALSE turns the BOOL into a bool that can be compared
        // with the expected one.
        EXPECT_EQ(::IsZoomed(frame->m_hWnd) != FALSE, c.zoomed);
        EXPECT_EQ(frame->IsMaxSizeState(), c.zoomed);
        EXPECT_TRUE(frame->IsLockedSplit());
        EXPECT_FALSE(frame->IsLockGroupId());
        EXPECT_TRUE(frame->IsCrossLink());
        EXPECT_TRUE(::IsWindowVisible(frame->m_hWnd));
        // Only the first default view is built; the unknown element before it is skipped.
        int views = 0;
        for (CWnd* p = frame->GetWindow(GW_CHILD); p; p = p->GetWindow(GW_HWNDNEXT))
            views += p->IsKindOf(RUNTIME_CLASS(CPlexarView)) ? 1 : 0;
        EXPECT_EQ(views, 1);
        EXPECT_NE(frame->GetFirstPlexarView(), nullptr);
        // Each case must start without the previous page. An MDI client passes the maximised state
        // on to the next child it activates, so the zoomed page of the first case could make the
        // second one zoomed too. Pumping lets pending messages finish before the next page is
        // made.
        frame->DestroyWindow();
        platform::test::Pump();
    }

    // Another element, or a layout that starts with a splitter this frame cannot build, gives 0.
    CMPIChildFrame* frame = CMPIDocTemplate::CreateMPIChildFrame(app->m_pDocTemplate, 128);
    TiXmlDocument doc;
    doc.Parse("<PlexarView><IoViewManager/></PlexarView>");
    EXPECT_EQ(frame->FromXml(doc.RootElement()), 0);
    EXPECT_EQ(frame->FromXml(nullptr), 0);
    doc.Parse("<ChildFrame><DualSplitWnd/><PlexarView><IoViewManager/></PlexarView></ChildFrame>");
    EXPECT_EQ(frame->FromXml(doc.RootElement()), 0);
}

TEST_F(ChildFrameTest, DefaultElementPlacesTheNewPageInsideTheMainWindow)
{
    struct Case {
        // An all-zero base gives an 800 x 600 page at offset (24, 40). With the same offset, a
        // base at (300, 200) would end at 1124 across and 840 down, beyond 1000 x 700, so the page
        // goes to the origin and keeps its size.
        CRect base, expected;
    } cases[] = {
        {CRect(0, 0, 0, 0), CRect(24, 40, 824, 640)},
        {CRect(300, 200, 0, 0), CRect(0, 0, 800, 600)},  // would reach past the 1000 x 700 window
    };
    for (const Case& c : cases) {
        CString xml;
        CMPIChildFrame::MakeDefaultXml(xml, 1, c.base);
        TiXmlDocument doc;
        // The layout is wide text and the parser takes bytes, so it is converted to UTF-8 and the
        // parser is told so. The temporary string lasts until the end of this statement, which is
        // long enough because the parser copies what it keeps.
        doc.Parse(std::string(CW2A(xml, CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
        TiXmlElement* root = doc.RootElement();
        ASSERT_NE(root, nullptr) << CW2A(xml, CP_UTF8);
        EXPECT_STREQ(root->Value(), "ChildFrame");
        int l = 0, t = 0, r = 0, b = 0;
        root->QueryIntAttribute("NormalPosition.left", &l);
        root->QueryIntAttribute("NormalPosition.top", &t);
        root->QueryIntAttribute("NormalPosition.right", &r);
        root->QueryIntAttribute("NormalPosition.bottom", &b);
        EXPECT_EQ(CRect(l, t, r, b), c.expected);
        // The page opens maximised; the rectangle checked above is the one it returns to when
        // restored.
        EXPECT_STREQ(root->Attribute("showCmd"), "3");
        EXPECT_STREQ(root->Attribute("lockGroupId"), "1");
        EXPECT_STREQ(root->Attribute("name"), std::string(CW2A(AfxGetAppName(), CP_UTF8)).c_str());
        TiXmlElement* view = root->FirstChildElement();
        ASSERT_NE(view, nullptr);
        EXPECT_STREQ(view->Value(), "PlexarView");
        ASSERT_NE(view->FirstChildElement(), nullptr);
        EXPECT_STREQ(view->FirstChildElement()->Value(), "IoViewManager");
    }
}

TEST_F(ChildFrameTest, ZoomedPageFollowsTheClientAreaWhenTheMainWindowGrows)
{
    int result = 0;
    char xml[1024];
    std::snprintf(xml, sizeof xml, kOnePane, 1, "3");
    CMPIChildFrame* frame = PageFromXml(xml, &result);
    ASSERT_NE(frame, nullptr);
    // Must hold before the resize, because only a maximised child is expected to follow the client
    // area.
    ASSERT_TRUE(::IsZoomed(frame->m_hWnd));
    main->MoveWindow(0, 0, 1400, 900);
    platform::test::Pump();
    CRect rcClient, rcInside;
    ::GetClientRect(main->m_hWndMDIClient, &rcClient);
    // Client areas are compared, not outer rectangles, because the borders of a maximised MDI
    // child lie outside the visible area of its parent.
    frame->GetClientRect(&rcInside);
    EXPECT_EQ(rcInside.Width(), rcClient.Width());
    EXPECT_EQ(rcInside.Height(), rcClient.Height());
}

TEST_F(ChildFrameTest, LayoutElementWrittenAndReadBack)
{
    int result = 0;
    char xml[1024];
    std::snprintf(xml, sizeof xml, kOnePane, 4, "1");
    CMPIChildFrame* frame = PageFromXml(xml, &result);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(result, 0);
    // Quotes, angle brackets, an ampersand and a non-ASCII character all have to survive escaping
    // and the UTF-8 conversion when the title becomes the name attribute.
    frame->SetWindowText(L"甲 \"b\" <c> & d");
    WINDOWPLACEMENT wpBefore = {};
    // Win32 requires the length to be filled in before the placement is queried.
    wpBefore.length = sizeof(wpBefore);
    frame->GetWindowPlacement(&wpBefore);

    CString error;
    // The first argument comes back as the zindex attribute, here 5. With a null path the element
    // is only returned as text.
    const CString text = frame->ToXml(5, nullptr, &error);
    ASSERT_FALSE(text.IsEmpty()) << CW2A(error, CP_UTF8);
    TiXmlDocument doc;
    doc.Parse(std::string(CW2A(text, CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
    TiXmlElement* root = doc.RootElement();
    ASSERT_NE(root, nullptr) << CW2A(text, CP_UTF8);
    EXPECT_STREQ(root->Value(), "ChildFrame");
    EXPECT_STREQ(root->Attribute("name"), "甲 \"b\" <c> & d");
    struct Attr {
        const char* name;
        const char* value;
    } attrs[] = {{"GroupId", "4"},     {"zindex", "5"},      {"showCmd", "1"},     {"lockSplit", "1"},
                 {"lockGroupId", "0"}, {"CrossLink", "1"},   {"NormalPosition.left", "10"},
                 {"NormalPosition.top", "20"}, {"NormalPosition.right", "410"}, {"NormalPosition.bottom", "320"}};
    for (const Attr& a : attrs) {
        ASSERT_NE(root->Attribute(a.name), nullptr) << a.name;
        EXPECT_STREQ(root->Attribute(a.name), a.value) << a.name;
    }
    // One content element per child window: the frame's one default view.
    ASSERT_NE(root->FirstChildElement("PlexarView"), nullptr);
    EXPECT_EQ(root->FirstChildElement("PlexarView")->NextSiblingElement(), nullptr);

    // Read back: group, flags and placement kept; the window text is not.
    CMPIChildFrame* copy = CMPIDocTemplate::CreateMPIChildFrame(app->m_pDocTemplate, 128);
    ASSERT_NE(copy, nullptr);
    // The element still belongs to the parsed document, which must stay alive during this call.
    EXPECT_NE(copy->FromXml(root), 0);
    platform::test::Pump();
    EXPECT_EQ(copy->GetGroupId(), 4);
    EXPECT_TRUE(copy->IsLockedSplit());
    EXPECT_FALSE(copy->IsLockGroupId());
    EXPECT_TRUE(copy->IsCrossLink());
    WINDOWPLACEMENT wpAfter = {};
    wpAfter.length = sizeof(wpAfter);
    copy->GetWindowPlacement(&wpAfter);
    EXPECT_EQ(CRect(wpAfter.rcNormalPosition), CRect(wpBefore.rcNormalPosition));
    CString title;
    copy->GetWindowText(title);
    EXPECT_TRUE(title.IsEmpty());
}

TEST_F(ChildFrameTest, LayoutElementNotWrittenForFramesItCannotDescribe)
{
    // No child window at all.
    CMPIChildFrame* empty = CMPIDocTemplate::CreateMPIChildFrame(app->m_pDocTemplate, 128);
    ASSERT_NE(empty, nullptr);
    CString error;
    EXPECT_TRUE(empty->ToXml(0, nullptr, &error).IsEmpty());
    EXPECT_EQ(error, CString(L"查找不到当前激活子框架"));

    // A child window that is neither a splitter nor a default view.
    char xml[1024];
    std::snprintf(xml, sizeof xml, kOnePane, 1, "1");
    CMPIChildFrame* frame = PageFromXml(xml);
    ASSERT_NE(frame, nullptr);
    CWnd stranger;
    ASSERT_TRUE(stranger.Create(nullptr, L"x", WS_CHILD, CRect(0, 0, 5, 5), frame, 77));
    // Cleared so that the message left by the empty frame cannot be mistaken for a new one.
    error.Empty();
    EXPECT_TRUE(frame->ToXml(0, nullptr, &error).IsEmpty());
    EXPECT_EQ(error, CString(L"当前窗体类型不支持保存"));
    // The frame has to be rid of this child before the saves below, since one unsupported child
    // makes it refuse the whole element even though its default view is still there.
    stranger.DestroyWindow();

    // With a path the text is saved; a failed save keeps the old file.
    const std::string dir = std::string(std::getenv("VEXA_TEST_HOME") ? std::getenv("VEXA_TEST_HOME") : "/tmp");
    const CString path = CString(CA2W((dir + "/childframe-save.xml").c_str(), CP_UTF8));
    ASSERT_FALSE(frame->ToXml(0, path).IsEmpty());
    TiXmlDocument saved;
    ASSERT_TRUE(saved.LoadFile((dir + "/childframe-save.xml").c_str()));
    EXPECT_STREQ(saved.RootElement()->Value(), "ChildFrame");
    // Changes what the next save would write, so the file shows which save it came from: lockSplit
    // is 1 from the first save and would differ after the second.
    frame->SetLockedSplit(false);
    // The fault covers just the one save and is set back to -1 before the results are checked, so
    // later writes do not meet it.
    platform::sys::SetAtomicWriteFault(8);
    error.Empty();
    // A failed save returns empty text and sets the error, even though the same frame could be
    // described a moment earlier.
    EXPECT_TRUE(frame->ToXml(0, path, &error).IsEmpty());
    platform::sys::SetAtomicWriteFault(-1);
    EXPECT_FALSE(error.IsEmpty());
    ASSERT_TRUE(saved.LoadFile((dir + "/childframe-save.xml").c_str()));
    EXPECT_STREQ(saved.RootElement()->Attribute("lockSplit"), "1");
}

} // namespace
