/*
 * Drives a two-pane splitter window inside a frame and checks the bar's place, the views'
 * rectangles, visibility, saved XML and drawn pixels. The fixture supplies the frame and helpers
 * that build a splitter, fill it with views and drag its bar. Tests act on it through calls,
 * simulated mouse input or window messages, and mostly pump the message queue before they read the
 * result. The layout tests build splitters from XML with a reader instead, and set a pane writer
 * first. That writer is static and so shared by the splitters, which is why teardown clears it.
 */
#include "ctrlpack/BiSplitterWnd.h"

#include "wnd_test_support.h"

#include <commonlib/PathFactory.h>
#include <commonlib/XmlHelper.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace wndtest {
// The macro defines members of CTestView, so it has to stand inside the namespace that declares
// the class.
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

    // Makes the splitter and its two plain panes, then sizes it, so the first layout with a real
    // size finds both panes. With auto-delete set nothing here deletes the object: it goes with
    // its window, and the pointer is dead after DestroyWindow.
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
    // The views are made first because AssignViewToPane finds them by their child ids, 100 and
    // 101. The two pointers are handed back through the references.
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
        // A copy of the bar's rectangle from before the press. The press lands one pixel inside
        // its left edge, so the drag starts on the bar itself.
        const CRect bar = s->GetBar().m_rc;
        const int y = bar.CenterPoint().y;
        pt::MouseDown(s->m_hWnd, bar.left + 1, y);
        pt::Pump();
        // Goes halfway first, so the bar is dragged through more than one move: from 300 to 200 it
        // passes 250.
        pt::MouseMove(s->m_hWnd, (bar.left + x) / 2, y);
        pt::MouseMove(s->m_hWnd, x, y);
        pt::Pump();
        pt::MouseUp(s->m_hWnd, x, y);
        pt::Pump();
    }

    // Not deleted by the fixture, since destroying the window also frees the object.
    CTestFrame* m_frame = nullptr;
};

}  // namespace

TEST_F(BiSplitterTest, PanesShareTheWindowAndFollowADrag)
{
    CTestView *v0, *v1;
    CBiSplitterWnd* s = MakeHalved(v0, v1);
    EXPECT_TRUE(s->BeVSplit());
    // Half of 600 is 300. The bar covers 300 to 304, so pane 1 begins at 304; the right edge of a
    // CRect lies just outside the area.
    EXPECT_EQ(s->GetSplitterPos(), 300);
    EXPECT_EQ(ChildRect(v0), CRect(0, 0, 300, 400));
    EXPECT_EQ(ChildRect(v1), CRect(304, 0, 600, 400));
    EXPECT_EQ(s->GetViewPaneID(v1), 1);

    // 200 is far enough from both edges to count as a move and not as a wish to close a pane,
    // hence the empty list of requests below.
    DragBar(s, 200);
    EXPECT_FALSE(s->BeTracking());
    EXPECT_EQ(s->GetSplitterPos(), 200);
    EXPECT_EQ(ChildRect(v0), CRect(0, 0, 200, 400));
    EXPECT_EQ(ChildRect(v1), CRect(204, 0, 600, 400));
    EXPECT_TRUE(m_frame->m_closeRequests.empty());

    // Stacked: the same along y.
    s->ChangeStyles(CBiSplitterWnd::kSplitVert, CBiSplitterWnd::kSplitHorz);
    // ChangeStyles takes the bits to remove and then the bits to add. With the panes stacked the
    // share applies to the height: 400 * 0.25 = 100, and pane 1 starts below the bar at 104.
    s->SetRadio(0.25);
    pt::Pump();
    EXPECT_FALSE(s->BeVSplit());
    EXPECT_EQ(ChildRect(v0), CRect(0, 0, 600, 100));
    EXPECT_EQ(ChildRect(v1), CRect(0, 104, 600, 400));
}

// The bar starts at 300 of 1000. Proportional: at 500 it goes to 150. Keeping pane 1: the 700 to
// the right of the bar stay, so at 800 it goes to 100. With no mode it stays at 300 even when the
// width falls to 700.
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
        // Shrinking to 500 and growing back must land on 300 again, so the share must survive the
        // trip.
        if (step.width == 1000)   // a round trip through 500
            s->MoveWindow(0, 0, 500, 300);
        s->MoveWindow(0, 0, step.width, 300);
        EXPECT_EQ(s->GetSplitterPos(), step.pos) << step.mode << " " << step.width;
        if (step.mode == CBiSplitterWnd::kResizeKeepPane1) {
            // After such a resize the stored share is rewritten from the new place, 100 of 800,
            // instead of keeping the old 300 of 1000.
            EXPECT_EQ(s->GetSplitterNumerator(), 100);
            EXPECT_EQ(s->GetSplitterDenominator(), 800);
        }
        // The next step makes another splitter with the same id in the same frame, so this one has
        // to go first.
        s->DestroyWindow();
    }
}

TEST_F(BiSplitterTest, PaneMinimumLimitsTheBar)
{
    CBiSplitterWnd* s = MakeSplitter(CBiSplitterWnd::kSplitVert, CRect(0, 0, 600, 300));
    CTestView *v0, *v1;
    Fill(s, v0, v1);
    // Set after the view is in its pane, so the splitter must ask for the minimum when it places
    // the bar and not remember an earlier answer.
    v0->m_nMinTrackX = 200;
    // A share of 0.1 would put the bar at 60, less than the view's minimum, so it is pushed out to
    // 200.
    s->SetRadio(0.1);
    EXPECT_EQ(s->GetSplitterPos(), 200);
    // Out-of-range shares mean one half.
    s->SetRadio(1.0);
    // 1.0 already counts as out of range. It gives 600 / 2 = 300 and not a bar at the far edge.
    EXPECT_EQ(s->GetSplitterPos(), 300);
}

TEST_F(BiSplitterTest, DropNearAnEdgeClosesThatPane)
{
    CTestView *v0, *v1;
    CBiSplitterWnd* s = MakeHalved(v0, v1);

    // A drop 30 pixels from the left edge is a request to close pane 0. The splitter does not
    // remove the pane itself: it asks the frame, and the bar goes back to where it was.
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
    // The same drop at 580 closed pane 1 just above, so the lock is the one thing that differs
    // here.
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
    // Pane 0 gets the full 600, including the 4 pixels of the bar, because a single visible pane
    // needs no bar.
    EXPECT_EQ(ChildRect(v0), CRect(0, 0, 600, 400));
    EXPECT_FALSE(s->GetBar().IsVisible());

    // ShowPane takes a view or an index. The UINT casts in these tests choose the index form; a
    // bare 0 would fit a pointer just as well.
    s->ShowPane(v1);
    pt::Pump();
    EXPECT_TRUE(s->IsPaneVisible(1));
    EXPECT_TRUE(v1->IsWindowVisible());
    // The bar returns to 300 without a new SetRadio, so the share must be kept while a pane is
    // hidden.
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
    // Pane 0 was hidden last, yet it does not come back with the window; pane 1 then fills the
    // whole area without a bar.
    EXPECT_FALSE(s->IsPaneVisible(0));
    EXPECT_EQ(ChildRect(v1), CRect(0, 0, 600, 400));

    // Indexes above 1 are ignored or answer pane 0.
    s->SetPaneTitle(0, L"行情");
    EXPECT_EQ(s->GetPaneTitle(5), CString(L"行情"));
    EXPECT_EQ(s->AcquirePaneStyles(5), s->AcquirePaneStyles(0));
    // The view lookup differs from the title and the styles: an index above 1 gives null here, not
    // the view of pane 0.
    EXPECT_EQ(s->GetPaneView(2), nullptr);
}

TEST_F(BiSplitterTest, NestedSplitterHidesThroughItsParent)
{
    CBiSplitterWnd* outer = MakeSplitter(CBiSplitterWnd::kSplitVert | CBiSplitterWnd::kResizeProportional,
                                         CRect(0, 0, 600, 400));
    CTestView* left = CTestView::Make(outer, 100, L"left");
    outer->AssignViewToPane(100, 0);
    // CreateView builds the inner splitter from its runtime class as a child with id 101. It
    // arrives without panes, so they are created by hand before views are assigned to it.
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
    // The outer bar takes 300 to 304 of 600, which leaves 296 for the inner splitter; half of its
    // 400 height is 200.
    EXPECT_EQ(ChildRect(top), CRect(0, 0, 296, 200));

    inner->HidePane(UINT(1));
    // Hiding the inner splitter's last visible pane hides the whole inner window, so the outer
    // splitter must treat its pane 1 as hidden and give the space to the left view.
    inner->HidePane(UINT(0));
    pt::Pump();
    EXPECT_FALSE(outer->IsPaneVisible(1));
    // The pane's flag and what is seen on screen are separate things: the flag of the pane hidden
    // last stays set although its window is gone from view.
    EXPECT_TRUE(inner->GetPane(0).IsVisible());   // its own flag stays
    EXPECT_EQ(ChildRect(left), CRect(0, 0, 600, 400));
    EXPECT_FALSE(bottom->IsWindowVisible());

    // The zoom of the main frame: pane 0 of the outer splitter takes it all.
    outer->ShowPane(inner);
    pt::Pump();
    // The second argument marks the share as a zoom. The same call made again undoes it, and the
    // frame's m_bF9 follows both times.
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
    // The restore brings back the share from before the zoom, 0.5 of 600, so the zoom must not
    // overwrite it.
    EXPECT_EQ(ChildRect(left), CRect(0, 0, 300, 400));
}


TEST_F(BiSplitterTest, LayoutXmlRoundTrip)
{
    CBiSplitterWnd::SetPaneXmlWriter(&WriteTestView);
    // Scale is the first pane's share in per cent. isH 0 puts the panes side by side and 1 stacks
    // them. The attributes left out on the outer element show later which defaults are written.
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
    // The splitter had no size while it was read, so the 30 per cent could not become pixels until
    // this move: 800 * 0.30 = 240.
    EXPECT_EQ(s->GetSplitterPos(), 240);   // the share waited for a size
    auto* inner = static_cast<CBiSplitterWnd*>(s->GetPaneView(1));
    ASSERT_TRUE(inner && inner->IsKindOf(RUNTIME_CLASS(CBiSplitterWnd)));
    EXPECT_EQ(inner->GetCanDrag(), 0);
    EXPECT_EQ(inner->GetTopRect(), 1);
    EXPECT_EQ(inner->AcquirePaneStyles(1), 0x4000u);

    const CString xml = s->ToXml(nullptr);
    TiXmlDocument out;
    // ToXml gives a CString, while the parser is fed narrow text. UTF-8 keeps the Chinese view
    // names whole on the way.
    ASSERT_TRUE(LoadTiXmlDocFromText(out, std::string(CT2A(xml, CP_UTF8))));
    TiXmlElement* root = out.RootElement();
    EXPECT_STREQ(root->Value(), "DualSplitWnd");
    EXPECT_STREQ(root->Attribute("isH"), "0");
    // The share is written with fifteen decimals, so a round trip loses next to nothing.
    EXPECT_STREQ(root->Attribute("Scale"), "30.000000000000000");
    // The source did not give CanDrag for this element; the default is written out explicitly, as
    // is ShowTitel on the next line.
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
    // The first splitter is already destroyed. The comparison below is of whole strings, so
    // attribute order and number format must be stable, not just the values.
    auto* again = static_cast<CBiSplitterWnd*>(reader.Read(out.RootElement(), m_frame, 0));
    ASSERT_NE(again, nullptr);
    again->MoveWindow(0, 0, 800, 600);
    pt::Pump();
    EXPECT_EQ(again->ToXml(nullptr), xml);

    // A zoomed splitter saves its share from before the zoom.
    again->SetRadio(again->GetF9Ratio(again->GetPaneView(0)), 1);
    TiXmlDocument zoomed;
    ASSERT_TRUE(LoadTiXmlDocFromText(zoomed, std::string(CT2A(again->ToXml(nullptr), CP_UTF8))));
    // The zoom gives pane 0 the whole area for now. Saving that share would lose the user's 30 per
    // cent at the next start.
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
    // ShowFirst makes the layout open with pane 0 alone, which equals a button already pressed: on
    // means that pane 1 is hidden.
    EXPECT_TRUE(s->GetRightBtnOn());
    EXPECT_FALSE(s->IsPaneVisible(1));
    const CRect strip = s->GetPane(0).m_rcSideStrip;
    // Pane 0 has the full width while pane 1 is hidden, so its strip ends at 600, and the view
    // beside it stops where the strip begins.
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
    // The strip is read afresh because showing pane 1 narrowed pane 0 and moved the strip left
    // with it. The middle of the old rectangle would now hit pane 1.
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
        // Takes the pane, the bits to remove (none here) and the bits to add. The caption it adds
        // is what pushes the view down in the check below.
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
        // The picture is written for people to look at; the test does not compare it with
        // anything.
        pt::RenderToPng(s->m_hWnd,
                        pt::OutputPath(skin == ESTBlack ? "wnd_splitter_black.png" : "wnd_splitter_white.png"));
        s->DestroyWindow();
    }
}

TEST_F(BiSplitterTest, PressedCloseButtonIsTheHotOneInsideOut)
{
    for (UINT look : {0x40u, 0x80u}) {
        CBiSplitterWnd* s = MakeSplitter(CBiSplitterWnd::kSplitVert | CBiSplitterWnd::kLook3D, CRect(0, 0, 400, 200));
        // Clears the old look bits before the new ones go in, so the pane does not end up with two
        // looks at once.
        s->ChangePaneStyles(1, CBiSplitterWnd::kPaneLookMask,
                            CBiSplitterWnd::kPaneCaption | CBiSplitterWnd::kPaneCloseButton | 0x8 | look);
        s->SetPaneTitle(1, L"pane");
        s->SetRadio(0.5);
        pt::Pump();
        const CRect btn = s->GetPane(1).m_btnClose;
        // An empty rectangle would mean that no button was laid out, and the pixels read below
        // would say nothing about it.
        ASSERT_FALSE(btn.IsRectEmpty());
        // Outer and (double look) inner frame corners.
        const int depth = look == 0x80 ? 2 : 1;
        // Reads two pixels for each ring: even entries are the top left corner, odd ones the
        // bottom right. Right and bottom lie outside a CRect, hence the -1. For a button from
        // (380, 2) to (394, 16), ring 1 is read at (381, 3) and (392, 14).
        auto corners = [&]() {
            std::vector<COLORREF> c;
            for (int i = 0; i < depth; ++i) {
                c.push_back(pt::RenderedPixel(s->m_hWnd, btn.left + i, btn.top + i));
                c.push_back(pt::RenderedPixel(s->m_hWnd, btn.right - 1 - i, btn.bottom - 1 - i));
            }
            return c;
        };
        const CPoint mid = btn.CenterPoint();
        // The pointer must rest on the button first to bring up the hot look. Those colours are
        // taken before the press, as the reference for the swap.
        pt::MouseMove(s->m_hWnd, mid.x, mid.y);
        pt::Pump();
        const std::vector<COLORREF> hot = corners();
        pt::MouseDown(s->m_hWnd, mid.x, mid.y);
        pt::Pump();
        const std::vector<COLORREF> pressed = corners();
        for (int i = 0; i < depth; ++i) {
            // The two corners have to differ in the hot state; on a flat frame of one colour the
            // swap checked below would pass without proving anything.
            EXPECT_NE(hot[2 * i], hot[2 * i + 1]) << look << " ring " << i;
            // Pressing swaps light and shadow: the top left corner takes the colour the bottom
            // right had, and the other way round.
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

TEST_F(BiSplitterTest, AnElementWithoutAttributesIsAPlainStackedHalf)
{
    CBiSplitterWnd::SetPaneXmlWriter(&WriteTestView);
    TiXmlDocument doc;
    ASSERT_TRUE(LoadTiXmlDocFromText(doc, "<DualSplitWnd><PlexarView name=\"a\"/><PlexarView name=\"b\"/></DualSplitWnd>"));
    CLayoutReader reader(m_frame);
    auto* s = static_cast<CBiSplitterWnd*>(reader.Read(doc.RootElement(), m_frame, 0));
    ASSERT_NE(s, nullptr);
    s->MoveWindow(0, 0, 600, 400);
    pt::Pump();
    // A missing isH counts as 1, so the panes are stacked, and a missing Scale as 50, which puts
    // the bar at 200 of the 400 height.
    EXPECT_FALSE(s->BeVSplit());
    EXPECT_EQ(s->GetSplitterPos(), 200);
    EXPECT_EQ(s->GetRightRect(), 0);
    EXPECT_EQ(s->GetTopRect(), 0);
    EXPECT_EQ(s->GetCanDrag(), 1);
    EXPECT_TRUE(s->IsPaneVisible(0));
    EXPECT_TRUE(s->IsPaneVisible(1));
    TiXmlDocument out;
    ASSERT_TRUE(LoadTiXmlDocFromText(out, std::string(CT2A(s->ToXml(nullptr), CP_UTF8))));
    // The assumed values are written out in full, so a saved layout no longer depends on what a
    // missing attribute means.
    EXPECT_STREQ(out.RootElement()->Attribute("isH"), "1");
    EXPECT_STREQ(out.RootElement()->Attribute("Scale"), "50.000000000000000");
    EXPECT_STREQ(out.RootElement()->Attribute("ShowDateBtn"), "0");
}

// Zooming a pane of a splitter with a side strip hides the other pane and the strip; the
// restore brings both back with the bar where it was and the button off.
TEST_F(BiSplitterTest, ZoomWithACornerStripAndItsRestore)
{
    CBiSplitterWnd::SetPaneXmlWriter(&WriteTestView);
    TiXmlDocument doc;
    ASSERT_TRUE(LoadTiXmlDocFromText(doc, "<DualSplitWnd isH=\"0\" Scale=\"40\" RightRect=\"1\">"
                                          "<PlexarView name=\"a\"/><PlexarView name=\"b\"/></DualSplitWnd>"));
    CLayoutReader reader(m_frame);
    auto* s = static_cast<CBiSplitterWnd*>(reader.Read(doc.RootElement(), m_frame, 0));
    ASSERT_NE(s, nullptr);
    s->MoveWindow(0, 0, 1000, 300);
    pt::Pump();
    // The place is recorded and not worked out as 40 per cent of 1000, since what matters is that
    // the restore finds exactly the same pixel.
    const int pos = s->GetSplitterPos();
    // The strip has to exist before the zoom, or finding none during the zoom would prove nothing.
    ASSERT_GT(s->GetPane(0).m_rcSideStrip.Width(), 0);
    EXPECT_EQ(s->GetF9MaxPane(), nullptr);

    CWnd* b = s->GetPaneView(1);
    // Zooming pane 1 is the harder case: the strip belongs to pane 0, so it must vanish together
    // with the pane that carries it.
    s->SetRadio(s->GetF9Ratio(b), 1);
    pt::Pump();
    EXPECT_TRUE(s->IsF9Zoomed());
    EXPECT_FALSE(s->IsPaneVisible(0));
    EXPECT_TRUE(s->IsPaneVisible(1));
    EXPECT_EQ(ChildRect(b).Width(), 1000) << "pane 1 alone, without a strip";
    EXPECT_EQ(s->GetF9MaxPane(), b);
    EXPECT_TRUE(m_frame->m_bF9);

    // The same pair of calls toggles, so the caller need not know whether the pane is zoomed at
    // the moment.
    s->SetRadio(s->GetF9Ratio(b), 1);
    pt::Pump();
    EXPECT_FALSE(s->IsF9Zoomed());
    EXPECT_TRUE(s->IsPaneVisible(0));
    EXPECT_TRUE(s->IsPaneVisible(1));
    EXPECT_GT(s->GetPane(0).m_rcSideStrip.Width(), 0);
    EXPECT_EQ(s->GetSplitterPos(), pos);
    // The zoom hid a pane without the corner button. If the restore left the button on, its next
    // click would do the opposite of what is seen.
    EXPECT_FALSE(s->GetRightBtnOn());
    EXPECT_EQ(s->GetF9MaxPane(), nullptr);
    EXPECT_FALSE(m_frame->m_bF9);
}

TEST_F(BiSplitterTest, CornerButtonsByTheirPlace)
{
    CBiSplitterWnd::SetPaneXmlWriter(&WriteTestView);
    struct Case {
        const char* what;
        const char* xml;
        // How often the button's command is sent. An odd number hides pane 1, an even number
        // leaves it as it began.
        int clicks;
        bool pane1Shown;
    } cases[] = {
        {"a top button on pane 0's bottom edge hides pane 1",
         "<DualSplitWnd isH=\"1\" TopRect=\"2\"><PlexarView name=\"a\"/><PlexarView name=\"b\"/></DualSplitWnd>", 1, false},
        {"a second click shows it again",
         "<DualSplitWnd isH=\"1\" TopRect=\"2\"><PlexarView name=\"a\"/><PlexarView name=\"b\"/></DualSplitWnd>", 2, true},
        {"a side button hides pane 1",
         "<DualSplitWnd isH=\"0\" RightRect=\"1\"><PlexarView name=\"a\"/><PlexarView name=\"b\"/></DualSplitWnd>", 1, false},
    };
    for (const Case& c : cases) {
        TiXmlDocument doc;
        ASSERT_TRUE(LoadTiXmlDocFromText(doc, c.xml)) << c.what;
        CLayoutReader reader(m_frame);
        auto* s = static_cast<CBiSplitterWnd*>(reader.Read(doc.RootElement(), m_frame, 0));
        ASSERT_NE(s, nullptr) << c.what;
        s->MoveWindow(0, 0, 600, 400);
        pt::Pump();
        // A layout with a nonzero TopRect gets the top button's command, the others the side
        // button's. The two ids are handled separately.
        const UINT cmd = s->GetTopRect() ? CBiSplitterWnd::kIdTopButton : CBiSplitterWnd::kIdRightButton;
        for (int i = 0; i < c.clicks; ++i) {
            // The id alone is a complete WM_COMMAND for a button: the high word of 0 is
            // BN_CLICKED.
            s->SendMessage(WM_COMMAND, cmd);
            pt::Pump();
        }
        EXPECT_EQ(bool(s->IsPaneVisible(1)), c.pane1Shown) << c.what;
        EXPECT_TRUE(s->IsPaneVisible(0)) << c.what;
        s->DestroyWindow();
    }
    // Without a side button the command only flips the button's state.
    CBiSplitterWnd* plain = MakeSplitter(CBiSplitterWnd::kSplitVert, CRect(0, 0, 600, 300));
    plain->SendMessage(WM_COMMAND, CBiSplitterWnd::kIdRightButton);
    // The state turns on although no pane reacts, so code that reads it must not take it as proof
    // that pane 1 is hidden.
    EXPECT_TRUE(plain->GetRightBtnOn());
    EXPECT_TRUE(plain->IsPaneVisible(0));
    EXPECT_TRUE(plain->IsPaneVisible(1));
}

TEST_F(BiSplitterTest, PaneIndexesRecordsAndLimits)
{
    EXPECT_EQ(CBiSplitterWnd::GetOtherPaneIndex(0), 1u);
    EXPECT_EQ(CBiSplitterWnd::GetOtherPaneIndex(1), 0u);
    // 6 gives 7, as flipping the lowest bit does; the function does not hold the index to 0 and 1.
    EXPECT_EQ(CBiSplitterWnd::GetOtherPaneIndex(6), 7u);

    CBiSplitterWnd::T_SplitterBar bar;
    bar.m_rc = CRect(40, 0, 44, 300);
    // The arrow buttons derive from CRect. The cast assigns the rectangle part and leaves the rest
    // of the button's state alone.
    static_cast<CRect&>(bar.m_btnArrow[0]) = CRect(40, 120, 44, 136);
    static_cast<CRect&>(bar.m_btnArrow[1]) = CRect(40, 150, 44, 166);
    // The bar moves by 100 - 40 = 60, and both arrows must move by the same amount, keeping their
    // height and width. Otherwise they would be drawn and hit beside the bar.
    bar.MoveToX(100);
    EXPECT_EQ(bar.m_rc, CRect(100, 0, 104, 300));
    EXPECT_EQ(CRect(bar.m_btnArrow[0]), CRect(100, 120, 104, 136));
    EXPECT_EQ(CRect(bar.m_btnArrow[1]), CRect(100, 150, 104, 166));

    const CBiSplitterWnd::CPane fresh;
    // A new pane counts as visible before it has a window or a size, so a splitter shows both
    // panes unless told otherwise.
    EXPECT_TRUE(fresh.IsVisible());
    EXPECT_FALSE(fresh.IsGripped());
    EXPECT_FALSE(fresh.m_bCloseMark);
    EXPECT_EQ(fresh.m_pWnd, nullptr);
    EXPECT_TRUE(fresh.m_rcPane.IsRectNull() && fresh.m_rcView.IsRectNull() && fresh.m_rcCaption.IsRectNull());

    CTestView *v0, *v1;
    CBiSplitterWnd* s = MakeHalved(v0, v1);
    s->SetPaneTitle(0, L"左");
    EXPECT_EQ(s->AcquirePaneStyles(5), s->AcquirePaneStyles(0));
    EXPECT_EQ(s->GetPaneTitle(5), CString(L"左"));

    // The splitter's minimum is its panes' minimums side by side.
    v0->m_nMinTrackX = 100;
    v1->m_nMinTrackX = 150;
    MINMAXINFO mmi{};
    s->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    // 100 + 150 = 250: the 4 pixels of the bar are not added to the minimum.
    EXPECT_EQ(mmi.ptMinTrackSize.x, 250);

    // A minimised or empty size lays nothing out.
    const CRect before = ChildRect(v1);
    // Both messages are sent by hand while the real window keeps its size. Laying out for a width
    // of 0 would squash the views, so pane 1 must stay where it was.
    s->SendMessage(WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(100, 100));
    s->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(0, 400));
    EXPECT_EQ(ChildRect(v1), before);
}

namespace {

// A splitter with the header controls on a clock of the test's.
class CClockSplitter : public CBiSplitterWnd {
public:
    // Set before Create, so that the picker's start date can be worked out from it and does not
    // depend on the day the test runs.
    CTime m_now;
    int m_refusals = 0;

protected:
    CTime CurrentTime() const override { return m_now; }
    // Only counts; the base version is not called, so a refusal shows up as a number the test can
    // check.
    void TellFutureDateRefused() override { ++m_refusals; }
};

// The main window: records the dates the splitters announce.
class CDateListener : public CWnd {
public:
    // The sender from wParam, and the date from lParam as a time in seconds cut to 32 bits.
    std::vector<std::pair<CWnd*, DWORD>> m_dates;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // This message ends here with 0; the others go on to CWnd, without which the window could
        // not even be created properly.
        if (message == CBiSplitterWnd::UM_ListDateChanged) {
            m_dates.emplace_back(reinterpret_cast<CWnd*>(wParam), DWORD(lParam));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

TEST_F(BiSplitterTest, TheListDatePickerStartsOnThePreviousWeekdayAndRefusesLaterDays)
{
    CDateListener main;
    ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), L"main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // The splitters reach the window to be told through this static pointer, so the listener takes
    // its place for the test and the old value is put back at the end.
    CWnd* oldMain = CPathFactory::m_pMainFrame;
    CPathFactory::m_pMainFrame = &main;
    auto make = [&](const CTime& now, bool label) {
        auto* s = new CClockSplitter;
        s->SetAutoDelete(1);
        s->m_now = now;
        // The header settings are given before Create; the last argument decides whether this
        // splitter gets the reason label.
        s->SetSplitterParam(0, 0, 1, 0, 0, 1, label ? 1 : 0);
        EXPECT_TRUE(s->Create(m_frame, CBiSplitterWnd::kSplitVert, kSplitId));
        s->CreatePane(0, CBiSplitterWnd::kPanePlain, L"0");
        s->CreatePane(1, CBiSplitterWnd::kPanePlain, L"1");
        s->MoveWindow(0, 0, 800, 300);
        return s;
    };
    struct {
        const char* what;
        CTime now;
        CTime start;
    } starts[] = {
        {"Monday", CTime(2024, 6, 3, 10, 0, 0), CTime(2024, 5, 31, 10, 0, 0)},
        {"Saturday", CTime(2024, 6, 8, 10, 0, 0), CTime(2024, 6, 7, 10, 0, 0)},
        {"Sunday", CTime(2024, 6, 9, 10, 0, 0), CTime(2024, 6, 7, 10, 0, 0)},
        {"Wednesday", CTime(2024, 6, 5, 10, 0, 0), CTime(2024, 6, 4, 10, 0, 0)},
    };
    // The start is the day before, moved back over the weekend with the time of day kept: Monday 3
    // June goes back three days to Friday 31 May, Sunday two and Saturday one.
    for (const auto& c : starts) {
        CClockSplitter* s = make(c.now, true);
        EXPECT_EQ(s->GetAcceptedDate(), c.start) << c.what;
        CTime shown;
        ASSERT_EQ(s->GetDatePicker().GetTime(shown), DWORD(GDT_VALID)) << c.what;
        EXPECT_EQ(shown.GetDay(), c.start.GetDay()) << c.what;
        s->DestroyWindow();
    }

    CClockSplitter* s = make(CTime(2024, 6, 5, 10, 0, 0), true);
    ASSERT_TRUE(::IsWindow(s->GetReasonLabel().GetSafeHwnd()));
    // The panes start under the band of the header controls.
    EXPECT_EQ(s->GetPane(0).m_rcPane.top, 24);
    // Sets the control, then sends the change notice that a choice in the picker would cause. Just
    // the plain NMHDR is passed, so the handler has to take the date from the control. The lambda
    // holds s by reference.
    auto pick = [&](const CTime& t) {
        s->GetDatePicker().SetTime(&t);
        NMHDR nm{s->GetDatePicker().m_hWnd, UINT_PTR(CBiSplitterWnd::kIdDatePicker), UINT(DTN_DATETIMECHANGE)};
        s->SendMessage(WM_NOTIFY, CBiSplitterWnd::kIdDatePicker, reinterpret_cast<LPARAM>(&nm));
    };
    pick(CTime(2024, 6, 6, 9, 0, 0));   // tomorrow
    // The date lies ahead of the clock by 23 hours. It is refused once, the main window hears
    // nothing, and the accepted date stays on the start day, Tuesday the 4th.
    EXPECT_EQ(s->m_refusals, 1);
    EXPECT_TRUE(main.m_dates.empty());
    EXPECT_EQ(s->GetAcceptedDate(), CTime(2024, 6, 4, 10, 0, 0));
    CTime shown;
    s->GetDatePicker().GetTime(shown);
    EXPECT_EQ(shown.GetDay(), 4) << "the picker is back on the last accepted day";
    pick(CTime(2024, 6, 5, 9, 59, 0));   // today, earlier than now
    // One minute before the clock's 10:00, so today is allowed; the count still holds just the
    // earlier refusal.
    EXPECT_EQ(s->m_refusals, 1);
    ASSERT_EQ(main.m_dates.size(), 1u);
    EXPECT_EQ(main.m_dates[0].first, s);
    // The time of day travels with the date, so a receiver that needs the day alone has to cut it
    // off itself.
    EXPECT_EQ(main.m_dates[0].second, DWORD(CTime(2024, 6, 5, 9, 59, 0).GetTime()));
    EXPECT_EQ(s->GetAcceptedDate(), CTime(2024, 6, 5, 9, 59, 0));

    // The reason label.
    struct {
        // Codes 32 and 3 have a text of their own. 12 and 99 have none, so just the prefix is
        // shown and nothing from the previous reason stays behind.
        int code;
        const wchar_t* text;
    } reasons[] = {{32, L"上榜原因:退市整理的证券"}, {12, L"上榜原因:"}, {3, L"上榜原因:日涨幅偏离值达7%的证券"}, {99, L"上榜原因:"}};
    for (const auto& r : reasons) {
        s->SendMessage(CBiSplitterWnd::UM_ShowListReason, WPARAM(r.code));
        CString text;
        s->GetReasonLabel().GetWindowText(text);
        EXPECT_EQ(text, CString(r.text)) << r.code;
    }
    // It stays above pane 1.
    CRect label;
    s->GetReasonLabel().GetWindowRect(&label);
    // GetWindowRect answers in screen coordinates, while the splitter's position is in its own
    // client area.
    s->ScreenToClient(&label);
    // The 4 is the width of the bar, so the label begins exactly where pane 1 does.
    EXPECT_EQ(label.left, s->GetSplitterPos() + 4);
    s->DestroyWindow();

    // Without the label a later day is refused all the same; the label's message does nothing.
    CClockSplitter* plain = make(CTime(2024, 6, 5, 10, 0, 0), false);
    // No start date is worked out without the label, so the accepted date is still zero, even
    // though a picker exists and takes part in the checks below.
    EXPECT_EQ(plain->GetAcceptedDate().GetTime(), 0);
    EXPECT_EQ(plain->GetReasonLabel().GetSafeHwnd(), nullptr);
    EXPECT_EQ(plain->SendMessage(CBiSplitterWnd::UM_ShowListReason, 32), 0);
    // pick refers to the variable s, so this assignment turns it to the new splitter; the old one
    // is already destroyed.
    s = plain;
    pick(CTime(2024, 6, 7, 9, 0, 0));
    EXPECT_EQ(plain->m_refusals, 1);
    // The one entry is from the first splitter. The refusal added none, and the earlier date
    // picked next makes it two.
    EXPECT_EQ(main.m_dates.size(), 1u);
    pick(CTime(2024, 6, 3, 9, 0, 0));
    EXPECT_EQ(main.m_dates.size(), 2u);
    plain->DestroyWindow();

    // The static pointer goes back before the listener's window is destroyed, so nothing is sent
    // to a dead window through it.
    CPathFactory::m_pMainFrame = oldMain;
    main.DestroyWindow();
}
