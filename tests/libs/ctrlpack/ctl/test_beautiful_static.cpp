// CBeautifulStatic paints its background and text in its own colours and follows text changes;
// CCustomEdit takes its field and frame colours and switches its text colour with the focus.
#include "ctl_test_support.h"

#include "ctrlpack/BeautifulStatic.h"
#include "ctrlpack/CustomEdit.h"

#include <memory>

using namespace ctltest;

namespace {

class LabelTest : public SkinTest {
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        host = std::make_unique<CHost>(320, 120, RGB(255, 255, 255));
    }
    void TearDown() override
    {
        host.reset();
        SkinTest::TearDown();
    }
    // How many pixels of the rectangle show the colour.
    static int CountOf(const pt::Capture& cap, const CRect& rc, COLORREF clr)
    {
        int n = 0;
        for (int x = rc.left; x < rc.right; ++x)
            for (int y = rc.top; y < rc.bottom; ++y)
                n += Near(cap.at(x, y), clr, 40);
        return n;
    }
    std::unique_ptr<CHost> host;
};

} // namespace

TEST_F(LabelTest, ALabelPaintsItsTextInItsColours)
{
    CBeautifulStatic label;
    ASSERT_TRUE(label.Create(L"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 40), host.get(), 1000));
    label.SetBkColor(RGB(20, 30, 40));
    label.SetTextColor(RGB(250, 250, 0));
    label.SetFontSize(14);
    pt::Pump();
    const CRect rc(10, 10, 110, 40);
    // No text: only the background.
    pt::Capture cap = pt::CaptureWindow(host->m_hWnd);
    EXPECT_EQ(cap.at(12, 12), RGB(20, 30, 40));
    EXPECT_EQ(CountOf(cap, rc, RGB(250, 250, 0)), 0);
    label.SetWindowText(L"单量>=");
    pt::Pump();
    cap = pt::CaptureWindow(host->m_hWnd);
    EXPECT_TRUE(pt::RenderToPng(host->m_hWnd, pt::OutputPath("ctl_beautiful_static.png")));
    EXPECT_EQ(cap.at(12, 12), RGB(20, 30, 40));
    const int lit = CountOf(cap, rc, RGB(250, 250, 0));
    EXPECT_GT(lit, 20);
    // Centred: as many text pixels left of the middle as right of it, within a quarter.
    const int left = CountOf(cap, CRect(10, 10, 60, 40), RGB(250, 250, 0));
    EXPECT_NEAR(double(left) / lit, 0.5, 0.25);
    // Left aligned: the text moves to the left half.
    label.SetTextFormat(DT_LEFT);
    pt::Pump();
    cap = pt::CaptureWindow(host->m_hWnd);
    EXPECT_GT(CountOf(cap, CRect(10, 10, 60, 40), RGB(250, 250, 0)), CountOf(cap, CRect(60, 10, 110, 40), RGB(250, 250, 0)));
    label.DestroyWindow();
}

TEST_F(LabelTest, ACustomEditKeepsItsColoursAndSwitchesTextColourWithTheFocus)
{
    CCustomEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, CRect(20, 20, 200, 46),
                            host.get(), 1100));
    CEdit other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(20, 70, 200, 96), host.get(), 1101));
    edit.SetColors(RGB(10, 10, 10), RGB(200, 40, 40), RGB(220, 220, 220), RGB(255, 255, 0));
    edit.SetWindowText(L"12.5");
    other.SetFocus();
    pt::Pump();
    EXPECT_EQ((edit.GetStyle() & (ES_PASSWORD | ES_MULTILINE)), 0u);
    pt::Capture cap = pt::CaptureWindow(host->m_hWnd);
    EXPECT_EQ(cap.at(20, 20), RGB(200, 40, 40));  // the frame
    EXPECT_EQ(cap.at(196, 33), RGB(10, 10, 10));  // the field right of the text
    EXPECT_EQ(edit.GetFrameColor(FALSE), RGB(200, 40, 40));
    EXPECT_EQ(edit.GetFrameColor(TRUE), RGB(200, 40, 40));
    edit.SetFocus();
    pt::Pump();
    bool yellow = false;
    cap = pt::CaptureWindow(host->m_hWnd);
    for (int x = 22; x < 120 && !yellow; ++x)
        for (int y = 22; y < 44 && !yellow; ++y)
            yellow = Near(cap.at(x, y), RGB(255, 255, 0), 40);
    EXPECT_TRUE(yellow) << "the focus text colour";
    other.SetFocus();
    pt::Pump();
    cap = pt::CaptureWindow(host->m_hWnd);
    bool stillYellow = false;
    for (int x = 22; x < 120; ++x)
        for (int y = 22; y < 44; ++y)
            stillYellow = stillYellow || Near(cap.at(x, y), RGB(255, 255, 0), 40);
    EXPECT_FALSE(stillYellow);
    other.DestroyWindow();
    edit.DestroyWindow();
}
