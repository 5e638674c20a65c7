// Every title and value of the quote panel fits its cell: on the panel of the default page and
// on the narrow one of a 1200 x 800 screen, at every font step from the smallest to the largest.
#include "price_panel_support.h"

#include "ctrlpack/FaceScheme.h"

using namespace pricetest;

namespace {

// The texts that do not fit their cells, "row,col text" each.
std::vector<std::string> CutTexts(CIoViewPrice& panel)
{
    std::vector<std::string> aCut;
    CGridCtrlSys& grid = panel.m_GridCtrl;
    const bool bLines = grid.IsShowGridLine() != FALSE;
    const int iVert = bLines && (grid.GetGridLines() & GVL_VERT) ? 1 : 0;
    const int iHorz = bLines && (grid.GetGridLines() & GVL_HORZ) ? 1 : 0;
    CClientDC dc(&grid);
    int iRight = 0;
    for (int c = 0; c < grid.GetColumnCount(); ++c)
        iRight += grid.GetColumnWidth(c);
    CRect rcPanel;
    panel.GetClientRect(&rcPanel);
    if (iRight > std::max<int>(rcPanel.Width(), panel.CalcPanelSize().cx))
        aCut.push_back("the columns run past the panel");
    for (int r = 0; r < grid.GetRowCount(); ++r)
        for (int c = 0; c < grid.GetColumnCount(); ++c) {
            CGridCellBase* pCell = grid.GetCell(r, c);
            if (!pCell || CString(pCell->GetText()).IsEmpty())
                continue;
            const CSize ext = pCell->GetCellExtent(&dc);
            const int h = pCell->GetTextExtent(pCell->GetText(), &dc).cy;
            if (ext.cx > grid.GetColumnWidth(c) - iVert || h > grid.GetRowHeight(r) - iHorz)
                aCut.push_back(std::to_string(r) + "," + std::to_string(c) + " " + U8(pCell->GetText()) + " " +
                               std::to_string(ext.cx) + "x" + std::to_string(h) + " in " +
                               std::to_string(grid.GetColumnWidth(c)) + "x" + std::to_string(grid.GetRowHeight(r)));
        }
    return aCut;
}

// The height of the tallest text of the grid.
int TallestText(CIoViewPrice& panel)
{
    CClientDC dc(&panel.m_GridCtrl);
    int h = 0;
    for (int r = 0; r < panel.m_GridCtrl.GetRowCount(); ++r)
        for (int c = 0; c < panel.m_GridCtrl.GetColumnCount(); ++c)
            if (CGridCellBase* pCell = panel.m_GridCtrl.GetCell(r, c); pCell && !CString(pCell->GetText()).IsEmpty())
                h = std::max<int>(h, pCell->GetTextExtent(pCell->GetText(), &dc).cy);
    return h;
}

// The row height of the panel's layout, before the texts are measured.
int LayoutRowHeight(CIoViewPrice& panel, CMerch* m)
{
    CClientDC dc(&panel);
    CFont* old = dc.SelectObject(panel.GetIoViewFontObject(ESFText));
    const int h = dc.GetTextExtent(CString(L"一二三四")).cy;
    dc.SelectObject(old);
    return CIoViewPrice::CalcRowHeight(h, int(m->GetReportType()));
}

// The fonts one step larger or smaller, as Ctrl+Up and Ctrl+Down give them to the view; false
// at the end of the sizes.
bool FontStep(CIoViewPrice& panel, bool bLarger)
{
    const long before = panel.GetIoViewFont(ESFText)->lfHeight;
    panel.ChangeFontByUpDownKey(bLarger ? 1 : 0);
    if (panel.GetIoViewFont(ESFText)->lfHeight == before)
        return false;
    panel.SkinNotifyUpdate(ESFUFont);  // the face reaches the view
    return true;
}

class PanelFitTest : public PanelTest {
protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        CFaceScheme* pScheme = CFaceScheme::Instance();
        pScheme->GetNowUseFonts(aFonts);
        iMode = pScheme->GetMode();
        iPreMode = pScheme->GetPreMode();
    }
    void TearDown() override
    {
        CFaceScheme* pScheme = CFaceScheme::Instance();
        pScheme->SetNowUseFonts(aFonts);
        pScheme->SetMode(iMode);
        pScheme->SetPreMode(iPreMode);
        PanelTest::TearDown();
    }
    CFontNode aFonts[ESFCount];
    int iMode = 0, iPreMode = 0;
};

TEST_F(PanelFitTest, EveryTitleAndValueFitsItsCellAtEachFontStep)
{
    // The embedded market's stock has the long values (hundreds of 亿); the hand-made markets
    // give every other layout.
    CMerch* pStock = center->GetMerchManager()->FindMerch(L"600000", 1);
    ASSERT_NE(pStock, nullptr);
    panel.RequestViewData();
    std::vector<CMerch*> aMerchs{pStock};
    for (int t : {3, 0, 6, 12, 13, 17, 2, 9, 5})
        aMerchs.push_back(Merch(t));
    aMerchs.push_back(Merch(5, L"BRC"));
    const struct {
        int iWidth, iScreenHeight;
    } aSizes[] = {{450, 1080}, {276, 800}};  // the K-line page at 1920 x 1080 and at 1200 x 800
    for (const auto& size : aSizes) {
        panel.m_iScreenHeight = size.iScreenHeight;
        panel.MoveWindow(0, 0, size.iWidth, 700);
        for (CMerch* m : aMerchs) {
            SCOPED_TRACE(std::to_string(size.iWidth) + " " + U8(m->GetCode()) + " type " +
                         std::to_string(int(m->GetReportType())));
            Show(m);
            if (m == pStock) {
                panel.RequestViewData();
                center->WaitWorkerIdle(5000);
                pt::Pump();
                ASSERT_GT(m->m_pRealtimePrice ? m->m_pRealtimePrice->m_fAmountTotal : 0.f, 1e8f);
            }
            panel.OnVDataRealtimePriceUpdate(m);
            while (FontStep(panel, false)) {
            }
            int iSteps = 0;
            do {
                SCOPED_TRACE("font " + std::to_string(panel.GetIoViewFont(ESFText)->lfHeight));
                const auto aCut = CutTexts(panel);
                EXPECT_TRUE(aCut.empty()) << aCut.size() << " cut, first: " << (aCut.empty() ? "" : aCut[0]);
                // Rows are as tall as the layout makes them, or as the texts shown need: no
                // taller (a font that did not fit leaves no height behind).
                EXPECT_LE(panel.m_iRowHeight, std::max(LayoutRowHeight(panel, m), TallestText(panel) + 1));
                ++iSteps;
            } while (FontStep(panel, true));
            EXPECT_GE(iSteps, 10) << "from the smallest font to the largest";
            while (FontStep(panel, false)) {
            }
            for (int i = 0; i < 4; ++i)
                FontStep(panel, true);  // back to the default 14 pixels
        }
    }
}

}  // namespace
