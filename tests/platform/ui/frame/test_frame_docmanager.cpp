// The document manager goes with the application that made it, and frees the
// templates it holds and their shared menus.
#include "frame_test_support.h"

using namespace frametest;

namespace {

int g_templatesGone = 0;

class CountedTemplate : public CMultiDocTemplate {
public:
    using CMultiDocTemplate::CMultiDocTemplate;
    ~CountedTemplate() override { ++g_templatesGone; }
};

} // namespace

TEST(DocManager, GoesWithTheApplicationAndFreesItsTemplates)
{
    TestResources resources;
    CWinApp& tests = App();
    HMENU shared = nullptr;
    g_templatesGone = 0;
    {
        TestApp app;
        auto* first = new CountedTemplate(129, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestChild), RUNTIME_CLASS(TestView));
        app.AddDocTemplate(first);
        app.AddDocTemplate(new CountedTemplate(128, RUNTIME_CLASS(TestDoc), RUNTIME_CLASS(TestChild),
                                               RUNTIME_CLASS(TestView)));
        ASSERT_NE(app.m_pDocManager, nullptr);
        shared = first->m_hMenuShared;
        ASSERT_TRUE(::IsMenu(shared));
    }
    EXPECT_EQ(g_templatesGone, 2);
    EXPECT_FALSE(::IsMenu(shared));
    EXPECT_EQ(AfxGetApp(), &tests);  // the tests' application is the current one again
}
