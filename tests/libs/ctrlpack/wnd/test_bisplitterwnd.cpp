#include "ctrlpack/BiSplitterWnd.h"

#include "wnd_test_support.h"

#include <commonlib/XmlHelper.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace wndtest {
IMPLEMENT_DYNCREATE(CTestView, CView)
}

using namespace wndtest;

namespace {

constexpr UINT kSplitId = 0xE901;

// A splitter of two test views inside a frame, placed by hand.
class BiSplitterTest : public ::testing::Test {
protected:
    void SetUp() override { m_frame = new CTestFrame; }
    void TearDown() override
    {
        if (m_frame && ::IsWindow(m_frame->m_hWnd))
            m_frame->DestroyWindow();   // frames delete themselves
        CBiSplitterWnd::SetPaneXmlWriter(nullptr);
    }

    CBiSplitterWnd* MakeSplitter(UINT style, const CRect& rc, CWnd* pParent = nullptr, UINT id = kSplitId)
    {
        auto* s = new CBiSplitterWnd;
        s->SetAutoDelete(1);
        EXPECT_TRUE(s->Create(pParent ? pParent : m_frame, style, id));
        s->CreatePane(0, CBiSplitterWnd::kPanePlain, L"0");
        s->CreatePane(1, CBiSplitterWnd::kPanePlain, L"1");
        s->MoveWindow(&rc);
        return s;
    }
    void Fill(CBiSplitterWnd* s, CTestView*& v0, CTestView*& v1)
    {
        v0 = CTestView::Make(s, 100, L"left", RGB(200, 60, 60));
        v1 = CTestView::Make(s, 101, L"right", RGB(60, 160, 60));
        s->AssignViewToPane(100, 0);
        s->AssignViewToPane(101, 1);
    }
    // A proportional side-by-side splitter of 600 x 400 with its views, bar in the middle.
    CBiSplitterWnd* MakeHalved(CTestView*& v0, CTestView*& v1)
    {
        CBiSplitterWnd* s = MakeSplitter(CBiSplitterWnd::kSplitVert | CBiSplitterWnd::kResizeProportional,
                                         CRect(0, 0, 600, 400));
        Fill(s, v0, v1);
        s->SetRadio(0.5);
        pt::Pump();
        return s;
    }
    // Drags the bar of a side-by-side splitter from its place to x.
    void DragBar(CBiSplitterWnd* s, int x)
    {
        const CRect bar = s->GetBar().m_rc;
        const int y = bar.CenterPoint().y;
        pt::MouseDown(s->m_hWnd, bar.left + 1, y);
        pt::Pump();
        pt::MouseMove(s->m_hWnd, (bar.left + x) / 2, y);
        pt::MouseMove(s->m_hWnd, x, y);
        pt::Pump();
        pt::MouseUp(s->m_hWnd, x, y);
        pt::Pump();
    }

    CTestFrame* m_frame = nullptr;
};

}  // namespace

TEST_F(BiSplitterTest, PanesShareTheWindowAndFollowADrag)
{
    CTestView *v0, *v1;
    CBiSplitterWnd* s = MakeHalved(v0, v1);
    EXPECT_TRUE(s->BeVSplit());
    EXPECT_EQ(s->GetSplitterPos(), 300);
    EXPECT_EQ(ChildRect(v0), CRect(0, 0, 300, 400));
    EXPECT_EQ(ChildRect(v1), CRect(304, 0, 600, 400));
    EXPECT_EQ(s->GetViewPaneID(v1), 1);

    DragBar(s, 200);
    EXPECT_FALSE(s->BeTracking());
    EXPECT_EQ(s->GetSplitterPos(), 200);
    EXPECT_EQ(ChildRect(v0), CRect(0, 0, 200, 400));
    EXPECT_EQ(ChildRect(v1), CRect(204, 0, 600, 400));
    EXPECT_TRUE(m_frame->m_closeRequests.empty());

    // Stacked: the same along y.
    s->ChangeStyles(CBiSplitterWnd::kSplitVert, CBiSplitterWnd::kSplitHorz);
    s->SetRadio(0.25);
    pt::Pump();
    EXPECT_FALSE(s->BeVSplit());
    EXPECT_EQ(ChildRect(v0), CRect(0, 0, 600, 100));
    EXPECT_EQ(ChildRect(v1), CRect(0, 104, 600, 400));
}

TEST_F(BiSplitterTest, ResizeModesMoveTheBar)
{
    struct {
        UINT mode;
        int width;
        int pos;
    } steps[] = {
        {CBiSplitterWnd::kResizeProportional, 500, 150},
        {CBiSplitterWnd::kResizeProportional, 1000, 300},
        {CBiSplitterWnd::kResizeKeepPane1, 800, 100},
        {0, 700, 300},   // the position stays
    };
    for (const auto& step : steps) {
        CBiSplitterWnd* s = MakeSplitter(CBiSplitterWnd::kSplitVert | step.mode, CRect(0, 0, 1000, 300));
        s->SetSplitterPos(300);
        if (step.width == 1000)   // a round trip through 500
            s->MoveWindow(0, 0, 500, 300);
        s->MoveWindow(0, 0, step.width, 300);
        EXPECT_EQ(s->GetSplitterPos(), step.pos) << step.mode << " " << step.width;
        if (step.mode == CBiSplitterWnd::kResizeKeepPane1) {
            EXPECT_EQ(s->GetSplitterNumerator(), 100);
            EXPECT_EQ(s->GetSplitterDenominator(), 800);
        }
        s->DestroyWindow();
    }
}

TEST_F(BiSplitterTest, PaneMinimumLimitsTheBar)
{
    CBiSplitterWnd* s = MakeSplitter(CBiSplitterWnd::kSplitVert, CRect(0, 0, 600, 300));
    CTestView *v0, *v1;
    Fill(s, v0, v1);
    v0->m_nMinTrackX = 200;
    s->SetRadio(0.1);
    EXPECT_EQ(s->GetSplitterPos(), 200);
    // Out-of-range shares mean one half.
    s->SetRadio(1.0);
    EXPECT_EQ(s->GetSplitterPos(), 300);
}

TEST_F(BiSplitterTest, DropNearAnEdgeClosesThatPane)
{
    CTestView *v0, *v1;
    CBiSplitterWnd* s = MakeHalved(v0, v1);

    DragBar(s, 30);
    ASSERT_EQ(m_frame->m_closeRequests.size(), 1u);
    EXPECT_EQ(m_frame->m_closeRequests[0], v0);
    EXPECT_EQ(s->GetSplitterPos(), 300);   // not moved
    // This frame keeps the pane: the mark goes.
    EXPECT_FALSE(s->GetPane(0).m_bCloseMark);

    // The far edge closes pane 1.
    m_frame->m_closeRequests.clear();
    DragBar(s, 580);
    ASSERT_EQ(m_frame->m_closeRequests.size(), 1u);
    EXPECT_EQ(m_frame->m_closeRequests[0], v1);

    // A locked layout closes nothing and keeps the bar.
    m_frame->m_closeRequests.clear();
    m_frame->m_bLockSplit = TRUE;
    DragBar(s, 580);
    EXPECT_TRUE(m_frame->m_closeRequests.empty());
    EXPECT_EQ(s->GetSplitterPos(), 300);
    EXPECT_FALSE(s->GetPane(1).m_bCloseMark);
}

TEST_F(BiSplitterTest, HideAndShowPanes)
{
    CTestView *v0, *v1;
    CBiSplitterWnd* s = MakeHalved(v0, v1);

    s->HidePane(UINT(1));
    pt::Pump();
    EXPECT_FALSE(s->IsPaneVisible(1));
    EXPECT_TRUE(s->IsPaneVisible(0));
    EXPECT_FALSE(v1->IsWindowVisible());
    EXPECT_EQ(ChildRect(v0), CRect(0, 0, 600, 400));
    EXPECT_FALSE(s->GetBar().IsVisible());

    s->ShowPane(v1);
    pt::Pump();
    EXPECT_TRUE(s->IsPaneVisible(1));
    EXPECT_TRUE(v1->IsWindowVisible());
    EXPECT_EQ(ChildRect(v0), CRect(0, 0, 300, 400));
    EXPECT_EQ(ChildRect(v1), CRect(304, 0, 600, 400));

    // Hiding the last visible pane hides the splitter itself.
    s->HidePane(UINT(1));
    s->HidePane(UINT(0));
    EXPECT_FALSE(s->IsWndVisible());
    EXPECT_FALSE(s->IsPaneVisible(0));
    // Showing a pane of the hidden splitter brings back that pane alone.
    s->ShowPane(UINT(1));
    pt::Pump();
    EXPECT_TRUE(s->IsWndVisible());
    EXPECT_TRUE(s->IsPaneVisible(1));
    EXPECT_FALSE(s->IsPaneVisible(0));
    EXPECT_EQ(ChildRect(v1), CRect(0, 0, 600, 400));

    // Indexes above 1 are ignored or answer pane 0.
    s->SetPaneTitle(0, L"行情");
    EXPECT_EQ(s->GetPaneTitle(5), CString(L"行情"));
    EXPECT_EQ(s->AcquirePaneStyles(5), s->AcquirePaneStyles(0));
    EXPECT_EQ(s->GetPaneView(2), nullptr);
}

TEST_F(BiSplitterTest, NestedSplitterHidesThroughItsParent)
{
    CBiSplitterWnd* outer = MakeSplitter(CBiSplitterWnd::kSplitVert | CBiSplitterWnd::kResizeProportional,
                                         CRect(0, 0, 600, 400));
    CTestView* left = CTestView::Make(outer, 100, L"left");
    outer->AssignViewToPane(100, 0);
    auto* inner = static_cast<CBiSplitterWnd*>(
        outer->CreateView(RUNTIME_CLASS(CBiSplitterWnd), 101, CBiSplitterWnd::kSplitHorz | 16));
    ASSERT_NE(inner, nullptr);
    inner->CreatePane(0, CBiSplitterWnd::kPanePlain, L"0");
    inner->CreatePane(1, CBiSplitterWnd::kPanePlain, L"1");
    outer->AssignViewToPane(101, 1);
    CTestView* top = CTestView::Make(inner, 200, L"top");
    CTestView* bottom = CTestView::Make(inner, 201, L"bottom");
    inner->AssignViewToPane(200, 0);
    inner->AssignViewToPane(201, 1);
    outer->SetRadio(0.5);
    inner->SetRadio(0.5);
    pt::Pump();
    EXPECT_EQ(ChildRect(top), CRect(0, 0, 296, 200));

    inner->HidePane(UINT(1));
    inner->HidePane(UINT(0));
    pt::Pump();
    EXPECT_FALSE(outer->IsPaneVisible(1));
    EXPECT_TRUE(inner->GetPane(0).IsVisible());   // its own flag stays
    EXPECT_EQ(ChildRect(left), CRect(0, 0, 600, 400));
    EXPECT_FALSE(bottom->IsWindowVisible());

    // The zoom of the main frame: pane 0 of the outer splitter takes it all.
    outer->ShowPane(inner);
    pt::Pump();
    outer->SetRadio(outer->GetF9Ratio(left), 1);
    pt::Pump();
    EXPECT_TRUE(m_frame->m_bF9);
    EXPECT_EQ(outer->GetF9MaxPane(), left);
    EXPECT_FALSE(outer->IsPaneVisible(1));
    outer->SetRadio(outer->GetF9Ratio(left), 1);
    pt::Pump();
    EXPECT_FALSE(m_frame->m_bF9);
    EXPECT_EQ(outer->GetF9MaxPane(), nullptr);
    EXPECT_TRUE(outer->IsPaneVisible(1));
    EXPECT_EQ(ChildRect(left), CRect(0, 0, 300, 400));
}


TEST_F(BiSplitterTest, LayoutXmlRoundTrip)
{
    CBiSplitterWnd::SetPaneXmlWriter(&WriteTestView);
    const char* layout =
        "<DualSplitWnd isH=\"0\" Scale=\"30\">"
        "  <PlexarView name=\"K线\"/>"
        "  <DualSplitWnd isH=\"1\" Scale=\"62.5\" TopRect=\"1\" CanDrag=\"0\">"
        "    <PlexarView name=\"分时\"/><PlexarView name=\"成交\"/>"
        "  </DualSplitWnd>"
        "  <PlexarView name=\"ignored third\"/>"
        "</DualSplitWnd>";
    TiXmlDocument doc;
    ASSERT_TRUE(LoadTiXmlDocFromText(doc, layout));
    CLayoutReader reader(m_frame);
    auto* s = static_cast<CBiSplitterWnd*>(reader.Read(doc.RootElement(), m_frame, 0));
    ASSERT_NE(s, nullptr);
    s->MoveWindow(0, 0, 800, 600);
    pt::Pump();
    EXPECT_EQ(s->GetSplitterPos(), 240);   // the share waited for a size
    auto* inner = static_cast<CBiSplitterWnd*>(s->GetPaneView(1));
    ASSERT_TRUE(inner && inner->IsKindOf(RUNTIME_CLASS(CBiSplitterWnd)));
    EXPECT_EQ(inner->GetCanDrag(), 0);
    EXPECT_EQ(inner->GetTopRect(), 1);
    EXPECT_EQ(inner->AcquirePaneStyles(1), 0x4000u);

    const CString xml = s->ToXml(nullptr);
    TiXmlDocument out;
    ASSERT_TRUE(LoadTiXmlDocFromText(out, std::string(CT2A(xml, CP_UTF8))));
    TiXmlElement* root = out.RootElement();
    EXPECT_STREQ(root->Value(), "DualSplitWnd");
    EXPECT_STREQ(root->Attribute("isH"), "0");
    EXPECT_STREQ(root->Attribute("Scale"), "30.000000000000000");
    EXPECT_STREQ(root->Attribute("CanDrag"), "1");
    EXPECT_STREQ(root->Attribute("ShowTitel"), "0");
    TiXmlElement* second = root->FirstChildElement()->NextSiblingElement();
    EXPECT_STREQ(second->Attribute("isH"), "1");
    EXPECT_STREQ(second->Attribute("Scale"), "62.500000000000000");
    EXPECT_STREQ(second->Attribute("TopRect"), "1");
    EXPECT_STREQ(second->Attribute("CanDrag"), "0");
    EXPECT_EQ(second->NextSiblingElement(), nullptr);   // the third child was not built

    // Read back, the tree writes the same text.
    s->DestroyWindow();
    auto* again = static_cast<CBiSplitterWnd*>(reader.Read(out.RootElement(), m_frame, 0));
    ASSERT_NE(again, nullptr);
    again->MoveWindow(0, 0, 800, 600);
    pt::Pump();
    EXPECT_EQ(again->ToXml(nullptr), xml);

    // A zoomed splitter saves its share from before the zoom.
    again->SetRadio(again->GetF9Ratio(again->GetPaneView(0)), 1);
    TiXmlDocument zoomed;
    ASSERT_TRUE(LoadTiXmlDocFromText(zoomed, std::string(CT2A(again->ToXml(nullptr), CP_UTF8))));
    EXPECT_STREQ(zoomed.RootElement()->Attribute("Scale"), "30.000000000000000");
}

TEST_F(BiSplitterTest, CornerButtonTogglesTheOtherPane)
{
    CBiSplitterWnd::SetPaneXmlWriter(&WriteTestView);
    TiXmlDocument doc;
    ASSERT_TRUE(LoadTiXmlDocFromText(doc, "<DualSplitWnd isH=\"0\" Scale=\"50\" RightRect=\"1\" ShowFirst=\"1\">"
                                          "<PlexarView name=\"a\"/><PlexarView name=\"b\"/></DualSplitWnd>"));
    CLayoutReader reader(m_frame);
    auto* s = static_cast<CBiSplitterWnd*>(reader.Read(doc.RootElement(), m_frame, 0));
    ASSERT_NE(s, nullptr);
    s->MoveWindow(0, 0, 600, 300);
    pt::Pump();
    EXPECT_EQ(s->GetSplitterWidth(), 0);   // the corner button replaces the bar
    EXPECT_TRUE(s->GetRightBtnOn());
    EXPECT_FALSE(s->IsPaneVisible(1));
    const CRect strip = s->GetPane(0).m_rcSideStrip;
    EXPECT_EQ(strip.right, 600);
    EXPECT_GT(strip.Width(), 0);
    EXPECT_EQ(s->GetPane(0).m_rcView.right, strip.left);

    // A click on the strip's button shows pane 1 again; a second hides it.
    const CPoint pt = strip.CenterPoint();
    pt::Click(s->m_hWnd, pt.x, pt.y);
    pt::Pump();
    EXPECT_FALSE(s->GetRightBtnOn());
    EXPECT_TRUE(s->IsPaneVisible(1));
    pt::RenderToPng(s->m_hWnd, pt::OutputPath("wnd_splitter_corner.png"));
    const CRect strip2 = s->GetPane(0).m_rcSideStrip;
    pt::Click(s->m_hWnd, strip2.CenterPoint().x, strip2.CenterPoint().y);
    pt::Pump();
    EXPECT_TRUE(s->GetRightBtnOn());
    EXPECT_FALSE(s->IsPaneVisible(1));
}

TEST_F(BiSplitterTest, RendersInBothSkins)
{
    for (int skin : {ESTBlack, ESTWhite}) {
        CSkinScope scope(skin);
        CBiSplitterWnd* s = MakeSplitter(CBiSplitterWnd::kSplitVert | CBiSplitterWnd::kResizeProportional,
                                         CRect(0, 0, 400, 200));
        s->ChangePaneStyles(1, 0, CBiSplitterWnd::kPaneCaption | CBiSplitterWnd::kPaneCloseButton | 0x4 | 0x100);
        s->SetPaneTitle(1, L"分时走势");
        CTestView *v0, *v1;
        Fill(s, v0, v1);
        s->SetRadio(0.5);
        pt::Pump();
        const CRect bar = s->GetBar().m_rc;
        EXPECT_EQ(pt::RenderedPixel(s->m_hWnd, bar.left, bar.CenterPoint().y),
                  CSkinManager::Ins()->GetOneColor(ESOCViewBorder));
        // The pane with a caption has its view below it.
        EXPECT_GT(ChildRect(v1).top, 10);
        pt::RenderToPng(s->m_hWnd,
                        pt::OutputPath(skin == ESTBlack ? "wnd_splitter_black.png" : "wnd_splitter_white.png"));
        s->DestroyWindow();
    }
}

TEST_F(BiSplitterTest, PressedCloseButtonIsTheHotOneInsideOut)
{
    for (UINT look : {0x40u, 0x80u}) {
        CBiSplitterWnd* s = MakeSplitter(CBiSplitterWnd::kSplitVert | CBiSplitterWnd::kLook3D, CRect(0, 0, 400, 200));
        s->ChangePaneStyles(1, CBiSplitterWnd::kPaneLookMask,
                            CBiSplitterWnd::kPaneCaption | CBiSplitterWnd::kPaneCloseButton | 0x8 | look);
        s->SetPaneTitle(1, L"pane");
        s->SetRadio(0.5);
        pt::Pump();
        const CRect btn = s->GetPane(1).m_btnClose;
        ASSERT_FALSE(btn.IsRectEmpty());
        // Outer and (double look) inner frame corners.
        const int depth = look == 0x80 ? 2 : 1;
        auto corners = [&]() {
            std::vector<COLORREF> c;
            for (int i = 0; i < depth; ++i) {
                c.push_back(pt::RenderedPixel(s->m_hWnd, btn.left + i, btn.top + i));
                c.push_back(pt::RenderedPixel(s->m_hWnd, btn.right - 1 - i, btn.bottom - 1 - i));
            }
            return c;
        };
        const CPoint mid = btn.CenterPoint();
        pt::MouseMove(s->m_hWnd, mid.x, mid.y);
        pt::Pump();
        const std::vector<COLORREF> hot = corners();
        pt::MouseDown(s->m_hWnd, mid.x, mid.y);
        pt::Pump();
        const std::vector<COLORREF> pressed = corners();
        for (int i = 0; i < depth; ++i) {
            EXPECT_NE(hot[2 * i], hot[2 * i + 1]) << look << " ring " << i;
            EXPECT_EQ(pressed[2 * i], hot[2 * i + 1]) << look << " ring " << i;
            EXPECT_EQ(pressed[2 * i + 1], hot[2 * i]) << look << " ring " << i;
        }
        pt::RenderToPng(s->m_hWnd,
                        pt::OutputPath(look == 0x80 ? "wnd_splitter_pressed2.png" : "wnd_splitter_pressed1.png"));
        pt::MouseUp(s->m_hWnd, 0, 0);   // released away: nothing closes
        pt::Pump();
        s->DestroyWindow();
    }
}
