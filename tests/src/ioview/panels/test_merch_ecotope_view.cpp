// The merchandise ecotope view over the embedded market: what each kind of merchandise shows
// (a stock's warrant and contract counts and option series, an option's or a warrant's
// underlying, nothing for other markets), the heights the page cell takes, the expiry month
// chosen from the option series, the navigation list and pictures of a stock and a warrant.
#include "ioview/panels/IoViewMerchEcotope.h"

#include "centerhub/OptionProduct.h"
#include "ctrlpack/GridCellBase.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/GridCtrl.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/panels/signals_test_support.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <string>

using namespace signaltest;
namespace pt = platform::test;

namespace {

// The view on a fixed day, so the month chosen does not follow the calendar.
class EcoView : public CIoViewMerchEcotope {
public:
    using CIoViewBase::m_aIoViewFont;
    // The day is a yyyymmdd number. For 20261216 the reference is 1 December 2026, which is why
    // the cells expected below end in 2612. Changing the day means changing those texts too.
    int GetToday() const override { return iToday; }
    int iToday = 20261216;
};

// The face scheme is a single shared object, so fonts handed to it by one test would stay for the
// next. They are saved once the base fixture is up and restored before it goes down.
class EcotopeTest : public SignalsTest {
protected:
    // An element read hands its fonts to the face scheme; the other tests keep theirs.
    void SetUp() override
    {
        SignalsTest::SetUp();
        CFaceScheme::Instance()->GetNowUseFonts(aFacesBefore);
    }
    void TearDown() override
    {
        CFaceScheme::Instance()->SetNowUseFonts(aFacesBefore);
        SignalsTest::TearDown();
    }
    CFontNode aFacesBefore[ESFCount];
    // Brings a view up in the order the tests count on: frame, center, an empty window, its size,
    // and the merchandise last. When the merchandise arrives, the view thus already has a window,
    // a size and a market to ask. Nothing here pumps messages explicitly, so callers can still
    // look at the state before the answer.
    void Open(EcoView& v, CMerch* pMerch, int cx = 420, int cy = 60)
    {
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"F", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr));
        v.SetCenterManager(s_pMarket);
        // Made empty and sized afterwards, as a page does.
        ASSERT_TRUE(v.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &frame, 9));
        v.MoveWindow(0, 0, cx, cy);
        // Market, code and pointer come from the same object, so they cannot disagree.
        v.OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
    }
    // Until the market's answer came (the link list or the warrant's underlying).
    void Settle(const std::function<bool()>& done)
    {
        // The condition is tested before each round, so one that already holds costs no wait. Each
        // round lets the worker finish and then handles the messages waiting on this thread. After
        // 60 rounds it returns without reporting anything, so the caller has to check the outcome
        // itself.
        for (int i = 0; i < 60 && !done(); ++i) {
            s_pMarket->WaitWorkerIdle(60000);
            pt::Pump();
        }
    }
    // The market outlives the view, so the link to it is cut before the view leaves scope.
    // Destroying the frame frees the fixture's CWnd for the next CreateEx, which the tests that
    // call Open in a loop need.
    void Close(EcoView& v)
    {
        v.DestroyWindow();
        v.SetCenterManager(nullptr);
        frame.DestroyWindow();
        pt::Pump();
    }
    static CString Text(EcoView& v, int r, int c)
    {
        CGridCellBase* p = v.GetGrid()->GetCell(r, c);
        return p ? CString(p->GetText()) : CString(L"<none>");
    }
    // The cell's data holds the number of its click action. A cell without an action gives 0 and a
    // missing cell -1.
    static int Action(EcoView& v, int r, int c)
    {
        CGridCellBase* p = v.GetGrid()->GetCell(r, c);
        return p ? int(p->GetData()) : -1;
    }
    CWnd frame;
};

}  // namespace

TEST(EcotopeOptionText, TheMonthAtOrAfterTheFirstOfThisMonthElseTheLast)
{
    COptionSeriesMap table;
    T_OptionSeries& s = table[L"TCH"];
    s.m_StrName = L"TCH";
    s.m_iMarketId = 2002;
    s.m_StrCode = L"00700";
    s.m_aMonths = {{20240115, L"2401"}, {20240215, L"2402"}, {20240315, L"2403"}};
    table[L"BARE"].m_StrName = L"BARE";  // a record without months
    // Dates compare as yyyymmdd numbers. For today 20240210 the reference is 20240201: 20240115
    // lies before it, 20240215 is the first that does not, and the text is the series name
    // followed by 2402. For 20231120 the reference is 20231101, so the first month already fits. A
    // series without months, an unknown name and an empty name each give an empty text.
    const struct {
        const wchar_t* key;
        int today;
        const wchar_t* text;
    } cases[] = {
        {L"TCH", 20240210, L"TCH2402"},  // February's options expire after the 1st of February
        {L"TCH", 20240220, L"TCH2402"},  // ...even once they expired: the reference is the 1st
        {L"tch", 20240101, L"TCH2401"},  // the name ignoring case
        {L"TCH", 20240410, L"TCH2403"},  // past every month: the last one
        {L"TCH", 20231120, L"TCH2401"},
        {L"BARE", 20240210, L""},
        {L"HSI", 20240210, L""},
        {L"", 20240210, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CIoViewMerchEcotope::FindOptionText(table, c.key, c.today), c.text)
            << static_cast<const char*>(CW2A(c.key)) << " " << c.today;
}

TEST_F(EcotopeTest, EachKindOfMerchandiseItsCellsAndItsHeight)
{
    // The height follows what there is to show: 30 for one line, 60 for two. It is 0 when a stock
    // or an index has nothing around it, although the grid keeps its captions. The A share is the
    // other way round, with a height of 30 and no grid rows.
    const struct {
        const char* name;
        int market;
        const wchar_t* code;
        int kind;
        int height;
        int rows, cols;
        // Lists just the cells worth checking, not the whole grid. In these rows captions carry
        // action 1, warrants 2, contracts 3, option series 4 and an underlying 5.
        std::vector<std::tuple<int, int, const wchar_t*, int>> cells;  // row, column, text, action
    } cases[] = {
        {"a stock with warrants, contracts and options", 2002, L"00700", 1, 60, 2, 3,
         {{0, 0, L"相关窝轮", 1}, {0, 1, L"认股证(2)", 2}, {0, 2, L"牛熊证(2)", 3}, {1, 0, L"相关期权", 1},
          {1, 1, L"TCH2612", 4}}},
        {"a stock with a warrant and no contract", 2002, L"00005", 1, 60, 2, 3,
         {{0, 1, L"认股证(1)", 2}, {0, 2, L"牛熊证(0)", 3}, {1, 1, L"HKB2612", 4}}},
        {"a stock with nothing around it", 2002, L"00001", 1, 0, 2, 3,
         {{0, 0, L"相关窝轮", 1}, {0, 1, L"", 0}, {1, 0, L"相关期权", 1}, {1, 1, L"", 0}}},
        {"an index without options", 0, L"000001", 2, 0, 1, 2, {{0, 0, L"相关期权", 1}, {0, 1, L"", 0}}},
        {"an option", 2007, L"HSI17000L6", 4, 30, 1, 2, {{0, 0, L"相关正股", 1}, {0, 1, L"恒生指数 (HSI)", 5}}},
        {"an ETF option", 9, L"10009001", 4, 30, 1, 2, {{0, 1, L"上证50ETF (510050)", 5}}},
        {"an A share", 1, L"600000", 0, 30, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMerch* pMerch = Find(c.market, c.code);
        ASSERT_TRUE(pMerch);
        // A new view for each case, so no cells or lists carry over from the one before.
        EcoView v;
        Open(v, pMerch);
        // Only a stock's cells wait for the market's answer. If none of the three conditions ever
        // comes true, as may happen for a stock with nothing around it, Settle gives up after its
        // rounds and the checks below still run.
        if (c.kind == 1)
            Settle([&] { return !v.GetWarrants().empty() || !v.GetBullBears().empty() || pMerch->m_aLinkMerchs.GetSize() > 0; });
        pt::Pump();
        EXPECT_EQ(v.GetKind(), c.kind);
        EXPECT_EQ(v.GetShowHeight(), c.height);
        EXPECT_EQ(v.GetGrid()->GetRowCount(), c.rows);
        EXPECT_EQ(v.GetGrid()->GetColumnCount(), c.cols);
        for (const auto& [r, col, text, action] : c.cells) {
            EXPECT_EQ(Text(v, r, col), text) << r << "," << col;
            EXPECT_EQ(Action(v, r, col), action) << r << "," << col;
        }
        Close(v);
    }
}

TEST_F(EcotopeTest, AWarrantShowsItsUnderlyingOnceTheAnswerCameAndNavigatesItsList)
{
    CMerch* pWarrant = Find(2003, L"13502");
    CMerch* pStock = Find(2002, L"00700");
    ASSERT_TRUE(pWarrant && pStock);
    EcoView v;
    // The checks that follow describe the state before the answer, so no Pump or Settle may be put
    // between them and this call.
    Open(v, pWarrant);
    // Before the answer: the caption alone, and the height of its kind.
    EXPECT_EQ(v.GetKind(), 3);
    EXPECT_EQ(v.GetShowHeight(), 30);
    EXPECT_EQ(Text(v, 0, 0), L"相关正股");
    EXPECT_EQ(Text(v, 0, 1), L"");
    // From here the second cell is filled: the name and code of the underlying, with an action to
    // go to it.
    Settle([&] { return v.GetUnderlying() != nullptr; });
    ASSERT_EQ(v.GetUnderlying(), pStock);
    EXPECT_EQ(Text(v, 0, 1), L"腾讯控股 (00700)");
    EXPECT_EQ(Action(v, 0, 1), 5);
    // Another merchandise's answer changes nothing.
    v.OnVDataOriginMerchByWarrant(Find(2002, L"00005"), Find(2003, L"21358"));
    // The answer just given was for warrant 21358 while the view shows 13502, so its underlying
    // 00005 must not replace 00700.
    EXPECT_EQ(v.GetUnderlying(), pStock);

    // The navigation list: the underlying, then the warrants, then the contracts; the ends stay.
    v.OnVDataMerchChanged(pStock->GetMarketId(), pStock->GetCode(), pStock);
    Settle([&] { return v.GetBullBears().size() == 2; });
    // The sizes are asserted first because the first and last elements are dereferenced next.
    ASSERT_EQ(v.GetWarrants().size(), 2u);
    ASSERT_EQ(v.GetBullBears().size(), 2u);
    CMerch* pFirstWarrant = *v.GetWarrants().begin();
    CMerch* pLastContract = *v.GetBullBears().rbegin();
    // Direction 0 steps forward and 1 steps back. The list holds five entries, the stock, two
    // warrants and two contracts; stepping past either end returns the same entry.
    EXPECT_EQ(v.GetNextMerch(pStock, 0), pFirstWarrant);
    EXPECT_EQ(v.GetNextMerch(pStock, 1), pStock);
    EXPECT_EQ(v.GetNextMerch(pFirstWarrant, 1), pStock);
    EXPECT_EQ(v.GetNextMerch(pLastContract, 0), pLastContract);
    // Merchandise outside the list gives null, unlike the two ends, which return themselves.
    EXPECT_EQ(v.GetNextMerch(Find(1, L"600000"), 0), nullptr);
    Close(v);
}

TEST_F(EcotopeTest, TheElementNamesTheViewAndItsMerchandise)
{
    CMerch* pStock = Find(2002, L"00700");
    ASSERT_TRUE(pStock);
    EcoView v;
    Open(v, pStock);
    const CString StrXml = v.ToXml();
    TiXmlDocument doc;
    doc.Parse(std::string(CW2A(StrXml, CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
    TiXmlElement* e = doc.RootElement();
    ASSERT_TRUE(e);
    EXPECT_STREQ(e->Attribute("IoViewType"), "IoViewMerchEcotope");
    EXPECT_STREQ(e->Attribute("MerchCode"), "00700");
    EXPECT_STREQ(e->Attribute("MakretId"), "2002");

    // This view never gets a window, so reading an element has to work without one. It does need
    // the center, through which market and code lead to the merchandise.
    EcoView w;
    w.SetCenterManager(s_pMarket);
    ASSERT_TRUE(w.FromXml(e));
    // Compares pointers: the view must hold the market's own object, not a copy with the same
    // code.
    EXPECT_EQ(w.m_pMerchXml, pStock);
    EXPECT_EQ(w.GetKind(), 1);
    // Only the type changes, so the refusal below can come from nothing else.
    e->SetAttribute("IoViewType", "IoViewNews");
    EcoView x;
    EXPECT_FALSE(x.FromXml(e));
    w.SetCenterManager(nullptr);
    Close(v);
}

// The element written in its order, the relation id always; read back, its fonts are the ones now
// in use.
TEST_F(EcotopeTest, TheElementKeepsItsRelationAndHandsItsFontsToTheFace)
{
    EcoView v;
    v.SetRelativeID(CString());
    std::string written(CW2A(v.ToXml(), CP_UTF8));
    // Finding the text at position 0 makes this a prefix check, so the order of the attributes
    // counts, and the empty relation id has to be there.
    EXPECT_EQ(written.rfind("<IoView IoViewType=\"IoViewMerchEcotope\" MerchCode=\"\" MakretId=\"\" RelativeId=\"\"", 0), 0u)
        << written;
    v.SetRelativeID(L"r7");
    written = std::string(CW2A(v.ToXml(), CP_UTF8));
    EXPECT_NE(written.find("RelativeId=\"r7\""), std::string::npos) << written;

    CFaceScheme* pFace = CFaceScheme::Instance();
    CFontNode aOther[ESFCount];
    // Each font gets its own height, -40, -41 and so on, so a font put at the wrong index would
    // show.
    for (int i = 0; i < ESFCount; ++i) {
        aOther[i] = aFacesBefore[i];
        aOther[i].m_stLogfont.lfHeight = -40 - i;
    }
    // Set after the element was written, so these heights are not the ones it carries.
    pFace->SetNowUseFonts(aOther);
    TiXmlDocument doc;
    doc.Parse(written.c_str(), nullptr, TIXML_ENCODING_UTF8);
    // Made before its element is read, as a page does.
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"F", WS_POPUP, 0, 0, 300, 60, nullptr, nullptr));
    EcoView w;
    ASSERT_TRUE(w.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 300, 60), &frame, 9));
    ASSERT_NE(w.m_aIoViewFont[0].m_stLogfont.lfHeight, 0);
    ASSERT_TRUE(w.FromXml(doc.RootElement()));
    EXPECT_EQ(w.GetRelativeID(), CString(L"r7"));
    for (int i = 0; i < ESFCount; ++i)
        EXPECT_EQ(pFace->GetNowUseFonts()[i].m_stLogfont.lfHeight, w.m_aIoViewFont[i].m_stLogfont.lfHeight) << i;
    // The loop above would also pass if the view had merely taken over the scheme's fonts. That
    // -40 is gone shows the element's fonts replaced those set before the read.
    EXPECT_NE(pFace->GetNowUseFonts()[0].m_stLogfont.lfHeight, -40);
    w.DestroyWindow();
    frame.DestroyWindow();
    pt::Pump();
}

// A warrant's underlying goes to every view of the page cell, the ecotope view's own included.
TEST_F(EcotopeTest, TheWholePageCellFollowsTheUnderlying)
{
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), L"F", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
    // Builds frame, cell, holder and view, each inside the one before. The page cell is thus the
    // view's grandparent: v and sibling share one, while away sits in the other.
    CWnd cell, otherCell, holder1, holder2, holder3;
    for (CWnd* p : {&cell, &otherCell})
        ASSERT_TRUE(p->Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 100, 100), &frame, 1));
    ASSERT_TRUE(holder1.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 50, 50), &cell, 2));
    ASSERT_TRUE(holder2.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 50, 50), &cell, 3));
    ASSERT_TRUE(holder3.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 50, 50), &otherCell, 4));
    EcoView v, sibling, away;
    ASSERT_TRUE(v.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 10, 10), &holder1, 5));
    ASSERT_TRUE(sibling.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 10, 10), &holder2, 6));
    ASSERT_TRUE(away.Create(AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 10, 10), &holder3, 7));
    // Passed in mixed order on purpose: the result keeps that order, drops the view of the other
    // cell and still includes v itself.
    const std::vector<CIoViewBase*> aCell = v.CellViews({&away, &sibling, &v});
    EXPECT_EQ(aCell, (std::vector<CIoViewBase*>{&sibling, &v}));
    // The views are destroyed one by one; the holders and cells go with the frame as its child
    // windows.
    for (CWnd* p : std::initializer_list<CWnd*>{&v, &sibling, &away})
        p->DestroyWindow();
    frame.DestroyWindow();
    pt::Pump();
}

TEST_F(EcotopeTest, PicturesOfAStockAndAWarrant)
{
    const int iSkin = CSkinManager::GetSkinType();
    const struct {
        const char* name;
        int market;
        const wchar_t* code;
        // Serves as the frame's height and also picks what to wait for below: 30 means a warrant,
        // which waits for its underlying, and other values mean a stock, which waits for its
        // contracts. A new case has to fit this.
        int height;
    } cases[] = {{"ecotope_stock", 2002, L"00700", 60}, {"ecotope_warrant", 2003, L"13502", 30},
                 {"ecotope_stock_page", 2002, L"00700", 400}};
    for (const auto& c : cases)
        for (int skin = 0; skin <= 1; ++skin) {
            SCOPED_TRACE(std::string(c.name) + (skin ? " white" : " black"));
            CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
            CMerch* pMerch = Find(c.market, c.code);
            ASSERT_TRUE(pMerch);
            EcoView v;
            Open(v, pMerch, 420, c.height);
            Settle([&] { return c.height == 30 ? v.GetUnderlying() != nullptr : !v.GetBullBears().empty(); });
            // Cell 0,1 is filled by the answer, so text in it shows that the picture will hold
            // more than captions.
            EXPECT_FALSE(Text(v, 0, 1).IsEmpty());
            v.Invalidate();
            pt::Pump();
            EXPECT_TRUE(pt::RenderToPng(frame.m_hWnd, pt::OutputPath(std::string(c.name) + (skin ? "_white.png" : "_black.png"))));
            Close(v);
        }
    CSkinManager::Ins()->ChangeSkinType(iSkin, CString(), false);
}
