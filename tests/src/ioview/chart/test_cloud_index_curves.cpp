// Cloud indicators in a chart: nodes and drawers per graphic kind, the request, and the
// whole road through a local test service (answer, malformed answer, refused connection,
// the chart gone before the answer).
#include "ioview/chart/CloudIndexCurves.h"

#include "ioview/base/IoViewBase.h"

#include "cloudsvc/CloudClient.h"
#include "indicalc/FormulaLib.h"
#include "platform_test.h"
#include "platform_test_http.h"
#include "plotcore/ChartRegion.h"
#include "plotcore/CloudDrawers.h"
#include "plotcore/MerchNodeUserData.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace zvq_cloudengine;

namespace {

// Bar times are counted in seconds, so one bar per calendar day makes bar i stand at kT0 + i *
// 86400. The tests use that sum as the key of an entry.
constexpr int64_t kDay = 86400;
const int64_t kT0 = GmtTimeFromDate(20240102).GetTime();

// The four prices of a bar all differ (bar 0: open 10, close 10.5, high 11, low 9), so an expected
// value shows which price a node was placed at. Neighbouring bars differ by 1.
CKLine Bar(int i)
{
    CKLine k;
    k.m_TimeCurrent = CGmtTime(kT0 + i * kDay);
    k.m_fPriceOpen = 10 + float(i);
    k.m_fPriceClose = 10.5f + float(i);
    k.m_fPriceHigh = 11 + float(i);
    k.m_fPriceLow = 9 + float(i);
    return k;
}

// Runs the message loop on the test's own thread until the condition holds. The answers of the
// service reach the view while pumping, so a plain sleep in its place would never see them arrive.
// Returns false on timeout, and callers assert on that.
bool PumpUntil(const std::function<bool()>& done, int maxMs = 30000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    // The condition is tested before the clock, so a result brought by the last pump still counts
    // when the time has just run out.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        platform::test::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// A view that records each notice about cloud data instead of redrawing. The tests count the
// notices and, once told, ask for the curves again themselves.
class CCloudProbeView : public CIoViewBase {
    DECLARE_DYNCREATE(CCloudProbeView)
public:
    IOVIEW_PLAIN_OPERATIONS()
    void OnVDataMerchCloudDataUpdate(CMerch* pMerch, const CString& StrFormulaName) override
    {
        updates.push_back({pMerch, StrFormulaName});
    }
    // The merch pointers are kept for comparison and are not owned. Tests that run several rounds
    // clear this list or compare its size with the next expected count.
    std::vector<std::pair<CMerch*, CString>> updates;
};
IMPLEMENT_DYNCREATE(CCloudProbeView, CIoViewBase)

// A line the test keeps, as the chart keeps CIndexNodeList entries.
struct T_Kept {
    // Points to a curve made in the region and is not released here. The node sequence beside it
    // is owned, and the curve refers to that same sequence.
    CChartCurve* pCurve;
    std::unique_ptr<CNodeSequence> pNodes;
    // One node for each bar of the node data, whereas pNodes holds the shown range. With six bars
    // and the range 1 to 4 the sizes are 6 and 4.
    std::vector<CNodeData> full;
    T_CloudCurveExtras extras;
    bool bEmpty;
};

// The argument is a printf format that must take a long long and then a double, in that order. The
// values are 20, 22 and 24 for bars 0, 2 and 4, which leaves bars 1, 3 and 5 without an entry.
std::string Entries(const char* make)
{
    // One entry per bar 0, 2 and 4 of the fixture's bars.
    std::string s;
    for (int i : {0, 2, 4}) {
        if (!s.empty())
            s += ",";
        char buf[200];
        snprintf(buf, sizeof buf, make, (long long)(kT0 + i * kDay), 20.0 + i);
        s += buf;
    }
    return s;
}

// A well-formed answer with three graphics: a curve, icons at position 7 and a curve whose one
// point has time 1. That time belongs to no bar of the fixture, so the third line ends up without
// a value.
std::string Answer()
{
    return std::string(R"({"code":0,"message":"","result":{"count":3,"graphics":[)") +
           R"({"type":"curve","text":"trend","points":[)" + Entries(R"({"time":%lld,"value":%g})") + "]}," +
           R"({"type":"icons","entries":[)" + Entries(R"({"time":%lld,"value":%g,"pos":7,"icon":1,"text":"B"})") + "]}," +
           R"({"type":"curve","text":"none","points":[{"time":1,"value":3}]})" + "]}}";
}

// Holds what a chart would hand to the cloud code: one merch with six bars, a region, a cloud
// formula and a view with a real window. Answers, service address and log sink are shared by the
// whole process, so TearDown has to reset them.
class CloudCurvesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CBreed* breed = manager.AddBreed(0, L"上海");
        CMarketInfo info;
        info.m_iMarketId = 0;
        info.m_eMarketReportType = ERTStockCn;
        CMarket* market = manager.AddMarket(*breed, info);
        CMerchInfo mi;
        mi.m_iMarketId = 0;
        // Market 0 and this code together give the request code SH600000, which the request tests
        // look for.
        mi.m_StrMerchCode = L"600000";
        mi.m_iSaveDec = 2;
        merch = manager.AddMerch(*market, mi);

        nodeData = std::make_unique<T_MerchNodeUserData>(merch, true);
        for (int i = 0; i < 6; ++i)
            nodeData->m_aKLinesFull.Add(Bar(i));
        region = std::make_unique<CChartRegion>(&viewParam, nullptr, L"Sub1", 0);

        formula.InitNew();
        formula.name = L"i_test";
        // Types 4 and 5 are taken as cloud formulas by CalcCloudIndexToCurves in these tests,
        // while EFTNormal is turned down.
        formula.m_eFormularType = 4;
        formula.m_byteLineShow[0] = 0;
        formula.m_byteLineShow[1] = 1;
        wcscpy(index.strIndexName, L"趋势云");
        // The index refers to the fixture's formula and does not copy it, so a test that changes
        // formula changes what the index sees too.
        index.pContent = &formula;

        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                    nullptr));
        view = std::make_unique<CCloudProbeView>();
        ASSERT_TRUE(view->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &parent, 1));

        // The sink captures this fixture, so it must be taken out again before the fixture dies.
        CCloudClient::SetLogSink([this](const CString& s) { log.push_back(s); });
    }
    void TearDown() override
    {
        // Answers are kept under code, formula, parameters, period and rights, which are the same
        // in several tests. Without this a later test would find an earlier answer and send no
        // request.
        CCloudIndexAnswers::Instance().Clear();
        CCloudEngine::DelInstance();
        CCloudClient::SetLogSink(nullptr);
        CCloudClient::SetServiceAddress(L"");
        kept.clear();
        region->Destruct();
        // One test destroys the view itself and resets the pointer, hence both conditions.
        if (view && view->GetSafeHwnd())
            view->DestroyWindow();
        parent.DestroyWindow();
    }
    // Describes the chart for one calculation. The range is half open: iBegin 1 and iEnd 5 show
    // bars 1 to 4, so the full list of six nodes and the shown sequence of four can be told apart.
    T_CloudIndexTarget Target()
    {
        T_CloudIndexTarget t;
        t.pViewParam = &viewParam;
        t.pRegion = region.get();
        t.pNodeData = nodeData.get();
        t.pIndex = &index;
        t.iBegin = 1;
        t.iEnd = 5;
        // Called once for each finished line. The callback takes over line.pNodes, and the
        // unique_ptr in T_Kept releases it later. The full nodes are copied one by one, since they
        // are needed after the line is gone.
        t.addLine = [this](T_CloudIndexLine& line) {
            T_Kept k{line.pCurve, std::unique_ptr<CNodeSequence>(line.pNodes), {}, line.extras, line.bEmpty};
            for (INT_PTR i = 0; i < line.aNodesFull.GetSize(); ++i)
                k.full.push_back(line.aNodesFull[i]);
            kept.push_back(std::move(k));
        };
        return t;
    }

    // Members are destroyed in reverse order, so the manager goes after the node data that refer
    // to merch.
    CMerchManager manager;
    CMerch* merch = nullptr;
    CChartRegionViewParam viewParam;
    std::unique_ptr<T_MerchNodeUserData> nodeData;
    std::unique_ptr<CChartRegion> region;
    CFormularContent formula;
    T_IndexParam index;
    CWnd parent;
    std::unique_ptr<CCloudProbeView> view;
    std::vector<T_Kept> kept;
    std::vector<CString> log;
};

}  // namespace

TEST(CloudNodes, EachGraphicKindFillsTheNodeAndItsDrawer)
{
    // Bar 0 carries the entries and bar 1 carries none, so each kind is checked both with and
    // without data of its own.
    const CKLine k = Bar(0);
    const int64_t t = k.m_TimeCurrent.GetTime();
    const CKLine other = Bar(1);
    CCloudIconDrawer icons(nullptr);
    CCloudTextDrawer texts(nullptr);
    CCloudTipDrawer tips(nullptr);

    T_CloudIcons ic;
    // The fields are time, value, position, icon and text. Position 7 puts the icon at the bar's
    // high (11), 6 at its low (9) and 0 at its own value (42).
    ic.entries[t] = {t, 42, 7, 1, L"买"};
    T_CloudIcons icLow;
    icLow.entries[t] = {t, 42, 6, 1, L""};
    T_CloudIcons icOwn;
    icOwn.entries[t] = {t, 42, 0, 2, L""};
    T_CloudIconsMulti multi;
    // Three icons but two texts: an icon without a text is dropped, so this entry gives two pairs.
    multi.entries[t] = {t, 8, 0, {1, 2, 3}, {L"a", L"b"}};
    T_CloudTips tp;
    tp.entries[t] = {t, 1, 2, {L"x"}, {L"y", L"z"}};
    T_CloudArrow ar;
    // The arrow ends at the time of bar 1, yet bar 1 is expected to have no value. A node is
    // filled at the start of an arrow and not at its end.
    ar.starts[t] = {{t, 12}, {{t + kDay, 13}}};
    T_CloudBars bars;
    bars.entries[t] = {t, {3, 1, 255}};
    T_CloudRects rects;
    rects.entries[t] = {t, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
    T_CloudBands::T_Band band;
    band.entries[t] = {t, 15, 14};
    T_CloudTexts tx;
    tx.entries[t] = {t, {L"1", L"2", L"3", L"4"}};
    T_CloudCurves::T_Curve virt;
    // A virtual curve has no values of its own. Both bars get kCloudEpsilon with the flag
    // ECNFEpsilon in place of an invalid node.
    virt.bVirtual = true;
    T_CloudCurves::T_Curve plain;
    plain.values[t] = 7;

    struct Case {
        const char* name;
        zvq_any::Any g;
        CCloudDrawer* drawer;
        float close;      // FLT_MAX: no value
        float closeOther; // at a bar without an entry
        uint32_t flags;
    };
    // Cases without a drawer pass nullptr, which is allowed and fills the node alone. The two
    // cases that share the icon drawer add to it one after the other, and the count after the loop
    // relies on that.
    const Case cases[] = {
        {"icon at the high", zvq_any::Any::Make(ic), &icons, 11, FLT_MAX, 0},
        {"icon at the low", zvq_any::Any::Make(icLow), nullptr, 9, FLT_MAX, 0},
        {"icon at its value", zvq_any::Any::Make(icOwn), nullptr, 42, FLT_MAX, 0},
        {"multi-icons", zvq_any::Any::Make(multi), &icons, 8, FLT_MAX, 0},
        {"tips keep the bar", zvq_any::Any::Make(tp), &tips, 10.5f, 11.5f, 0},
        {"arrow start", zvq_any::Any::Make(ar), nullptr, 12, FLT_MAX, 0},
        {"bars", zvq_any::Any::Make(bars), nullptr, 3, FLT_MAX, 0},
        {"rectangles", zvq_any::Any::Make(rects), nullptr, 2, FLT_MAX, 0},
        {"band", zvq_any::Any::Make(band), nullptr, 14, FLT_MAX, 0},
        {"texts at the high", zvq_any::Any::Make(tx), &texts, 11, FLT_MAX, 0},
        {"virtual curve", zvq_any::Any::Make(virt), nullptr, kCloudEpsilon, kCloudEpsilon, ECNFEpsilon},
        {"curve", zvq_any::Any::Make(plain), nullptr, 7, FLT_MAX, 0},
        {"unknown", zvq_any::Any::Make(T_CloudOther{L"glow"}), nullptr, FLT_MAX, FLT_MAX, ENFInvalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNodeData node, none;
        FillCloudNode(c.g, k, node, c.drawer);
        // No drawer is given for the bar without an entry, so this call cannot change the counts
        // checked below.
        FillCloudNode(c.g, other, none, nullptr);
        // The node takes the bar's time as its id for every kind, even for the unknown graphic,
        // whose node is invalid.
        EXPECT_EQ(node.m_iID, t);
        EXPECT_FLOAT_EQ(node.m_fClose, c.close);
        EXPECT_EQ(node.m_dwFlag, c.flags);
        EXPECT_FLOAT_EQ(none.m_fClose, c.closeOther);
        // A missing value shows twice, as FLT_MAX in the close and as ENFInvalid in the flags, and
        // the two must agree.
        EXPECT_EQ((none.m_dwFlag & ENFInvalid) != 0, c.closeOther == FLT_MAX);
    }
    // What the drawers were given: one icon, then two pairs of the multi-icons (three icons,
    // two texts).
    ASSERT_EQ(icons.GetIcons().size(), 3u);
    // The first entry is still the single icon of the first case and not a pair of the
    // multi-icons.
    EXPECT_EQ(icons.GetIcons().begin()->second.text, L"买");
    // The one tip entry has a list of one text and a list of two, which gives 1 + 2 = 3 tips.
    EXPECT_EQ(tips.GetTips().size(), 3u);
    ASSERT_EQ(texts.GetTexts().count(t), 1u);
    EXPECT_EQ(texts.GetTexts().at(t).texts[3], L"4");

    // The rectangle takes all eleven node values, the bar three, the band two pairs.
    CNodeData n;
    FillCloudNode(zvq_any::Any::Make(rects), k, n, nullptr);
    EXPECT_FLOAT_EQ(n.m_fOpen, 1);
    EXPECT_FLOAT_EQ(n.m_fHold, 8);
    EXPECT_FLOAT_EQ(n.m_fValue4, 11);
    FillCloudNode(zvq_any::Any::Make(bars), k, n, nullptr);
    EXPECT_FLOAT_EQ(n.m_fValue2, 1);
    EXPECT_FLOAT_EQ(n.m_fValue3, 255);
    // The band's first value 15 goes to open and high, its second value 14 to close and low. The
    // node is reused, and its open was 1 after the rectangle.
    FillCloudNode(zvq_any::Any::Make(band), k, n, nullptr);
    EXPECT_FLOAT_EQ(n.m_fOpen, 15);
    EXPECT_FLOAT_EQ(n.m_fHigh, 15);
    EXPECT_FLOAT_EQ(n.m_fLow, 14);
}

// Bars between the two points stay invalid, so bar 2 gets no interpolated 11. The last point also
// carries the flag for the line's text.
TEST(CloudNodes, ATwoPointLineHasValuesOnlyAtItsPoints)
{
    T_CloudCurves::T_Curve line;
    line.bLine = true;
    line.text = L"支撑";
    line.points = {{Bar(1).m_TimeCurrent.GetTime(), 10}, {Bar(3).m_TimeCurrent.GetTime(), 12}};
    const zvq_any::Any g = zvq_any::Any::Make(line);
    const uint32_t expected[5] = {ENFInvalid, ECNFLineStart, ENFInvalid, ECNFLineEnd | ECNFLineText, ENFInvalid};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        CNodeData n;
        FillCloudNode(g, Bar(i), n, nullptr);
        EXPECT_EQ(n.m_dwFlag, expected[i]);
    }
    // Three points: not a line at all.
    line.points.push_back({Bar(4).m_TimeCurrent.GetTime(), 13});
    CNodeData n;
    // Bar 1 is the first of the three points and had ECNFLineStart a moment ago, so the invalid
    // flag comes from the number of points.
    FillCloudNode(zvq_any::Any::Make(line), Bar(1), n, nullptr);
    EXPECT_EQ(n.m_dwFlag, uint32_t(ENFInvalid));
}

TEST(CloudNodes, DrawersAndCurveAttributesPerKind)
{
    // The view is never given a window here. Creating a drawer needs just the object.
    CCloudProbeView face;
    T_CloudCurves::T_Curve virt, plain;
    virt.bVirtual = true;
    virt.text = L"v";
    plain.text = L"ma";
    T_CloudBands::T_Band band;
    band.texts[0] = L"上轨";
    struct Case {
        const char* name;
        zvq_any::Any g;
        unsigned attributes;
        std::function<bool(CCloudDrawer*)> isKind;
        const wchar_t* drawerName;
    };
    // Turns a typed null pointer into a test for that drawer class. The pointer is used for its
    // type alone and is never followed.
    auto is = [](auto* proto) {
        return [](CCloudDrawer* d) { return dynamic_cast<std::remove_pointer_t<decltype(proto)>*>(d) != nullptr; };
    };
    // The bit 0x80 is common to all kinds and is all that an unknown graphic gets. The virtual
    // curve differs from the plain one by 0x400000 alone.
    const Case cases[] = {
        {"icons", zvq_any::Any::Make(T_CloudIcons{}), 0x1008080, is((CCloudIconDrawer*)nullptr), L""},
        {"multi", zvq_any::Any::Make(T_CloudIconsMulti{}), 0x1004080, is((CCloudIconMultiDrawer*)nullptr), L""},
        {"tips", zvq_any::Any::Make(T_CloudTips{}), 0x4080, is((CCloudTipDrawer*)nullptr), L""},
        {"arrow", zvq_any::Any::Make(T_CloudArrow{}), 0x4080, is((CCloudArrowDrawer*)nullptr), L""},
        {"bars", zvq_any::Any::Make(T_CloudBars{}), 0x4080, is((CCloudBarDrawer*)nullptr), L""},
        {"rects", zvq_any::Any::Make(T_CloudRects{}), 0x4080, is((CCloudRectDrawer*)nullptr), L""},
        {"band", zvq_any::Any::Make(band), 0x80080, is((CCloudBandDrawer*)nullptr), L"上轨"},
        {"texts", zvq_any::Any::Make(T_CloudTexts{}), 0x1004080, is((CCloudTextDrawer*)nullptr), L""},
        {"virtual curve", zvq_any::Any::Make(virt), 0x408090, is((CCloudVirtualCurveDrawer*)nullptr), L"v"},
        {"curve", zvq_any::Any::Make(plain), 0x8090, is((CCloudCurveDrawer*)nullptr), L"ma"},
        {"other", zvq_any::Any::Make(T_CloudOther{}), 0x80, [](CCloudDrawer* d) { return d != nullptr; }, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetCloudCurveAttributes(c.g), c.attributes);
        // The caller owns the new drawer. Even an unknown graphic yields one, so the name can be
        // read without a null check.
        std::unique_ptr<CCloudDrawer> d(CreateCloudDrawer(c.g, face));
        EXPECT_TRUE(c.isKind(d.get()));
        // The drawer of a curve is named after the curve's text, that of a band after its first
        // text. The other kinds start without a name.
        EXPECT_EQ(d->GetName(), c.drawerName);
    }
    // A plain curve is not taken for a virtual one.
    std::unique_ptr<CCloudDrawer> d(CreateCloudDrawer(zvq_any::Any::Make(plain), face));
    // The dynamic_cast in the loop would also accept a class derived from CCloudCurveDrawer, so
    // the virtual kind is ruled out separately.
    EXPECT_EQ(dynamic_cast<CCloudVirtualCurveDrawer*>(d.get()), nullptr);
}

// The service is asked with fixed words for period and rights. A period without such a word gives
// an empty text, while an unknown rights value such as 9 falls back to the word for EWTPre.
TEST(CloudNodes, RequestTexts)
{
    EXPECT_EQ(GetCloudPeriodName(ENTIMinute), L"Minute1");
    EXPECT_EQ(GetCloudPeriodName(ENTIMinute60), L"Min60");
    EXPECT_EQ(GetCloudPeriodName(ENTIQuarter), L"Quarter");
    EXPECT_EQ(GetCloudPeriodName(ENTIMinuteUser), L"");
    EXPECT_EQ(GetCloudPeriodName(ENTIMinute240), L"");
    EXPECT_EQ(GetCloudRightsText(EWTPre), L"re");
    EXPECT_EQ(GetCloudRightsText(EWTAft), L"ex");
    EXPECT_EQ(GetCloudRightsText(EWTNone), L"0");
    EXPECT_EQ(GetCloudRightsText(9), L"re");
    EXPECT_EQ(GetCloudMerchCode(nullptr), L"");

    CFormularContent f;
    f.InitNew();
    f.name = L"i_x";
    f.numPara = 2;
    f.defaultValTemp[0] = 12;
    f.defaultValTemp[1] = 2.5f;
    // Whole values are written without decimals and others with two, joined by commas: 12 and 2.5
    // become 12,2.50.
    EXPECT_EQ(GetCloudIndexParamText(&f), L"12,2.50");
    f.name = L"i_jgzz";
    // The same two values give a different text under this name, so the formula's name takes part
    // in the request parameters.
    EXPECT_EQ(GetCloudIndexParamText(&f), L"2");
}

TEST(CloudNodes, SpecialFormulasNumberTheirCurves)
{
    CChartRegionViewParam vp;
    CChartRegion region(&vp, nullptr, L"R", 0);
    struct Case {
        const char* name;
        const wchar_t* formula;
        zvq_any::Any g;
        bool numbered;
        bool titleText;
    };
    // Whether a curve is numbered depends on formula name and graphic kind together: i_cdft
    // numbers its icons but not its texts. Names are compared with case, so I_CDFT counts as an
    // ordinary formula.
    const Case cases[] = {
        {"trend: no title text", L"i_qstz", zvq_any::Any::Make(T_CloudIcons{}), false, false},
        {"icons of i_cdft", L"i_cdft", zvq_any::Any::Make(T_CloudIcons{}), true, true},
        {"texts of i_cdft", L"i_cdft", zvq_any::Any::Make(T_CloudTexts{}), false, true},
        {"rectangles of i_jb", L"i_jb", zvq_any::Any::Make(T_CloudRects{}), true, true},
        {"rectangles of i_mhcl", L"i_mhcl", zvq_any::Any::Make(T_CloudRects{}), true, true},
        {"texts of i_jgzz", L"i_jgzz", zvq_any::Any::Make(T_CloudTexts{}), true, true},
        {"other formula", L"I_CDFT", zvq_any::Any::Make(T_CloudIcons{}), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CChartCurve* pCurve = region.CreateCurve(0x80);
        T_CloudCurveExtras extras;
        CCloudDrawer drawer(nullptr);
        SetupCloudCurve(c.formula, L"云指标", pCurve, nullptr, &drawer, c.g, extras);
        EXPECT_EQ((pCurve->GetFlag() & 0x800000) != 0, c.numbered);
        // The curves of earlier cases stay in the region, yet the number is 0 each time. It is
        // therefore not the curve's place in the region.
        EXPECT_EQ(extras.StrCloudGraphNum, c.numbered ? L"云指标(0)" : L"");
        EXPECT_EQ(extras.bDrawTitleText, c.titleText);
        EXPECT_EQ(drawer.GetName(), CString(c.formula) == L"I_CDFT" ? L"" : L"云指标");
    }
    T_CloudBands::T_Band band;
    band.texts[1] = L"上";
    band.texts[2] = L"下";
    T_CloudCurveExtras extras;
    CCloudDrawer drawer(nullptr);
    // An ordinary formula works without a curve. The band's second and third texts become the
    // sequence texts, and its first one, empty here, is what would name the drawer.
    SetupCloudCurve(L"i_any", L"S", nullptr, nullptr, &drawer, zvq_any::Any::Make(band), extras);
    EXPECT_EQ(extras.StrSeqText1, L"上");
    EXPECT_EQ(extras.StrSeqText2, L"下");
    EXPECT_EQ(drawer.GetSingleColor(), COLORREF(RGB(54, 95, 179)));
    region.Destruct();
}

TEST_F(CloudCurvesTest, LinesOfAnAnswerBecomeCurvesOfTheRegion)
{
    const T_CloudResult r = ParseCloudIndexAnswer(Answer());
    ASSERT_TRUE(r.m_StrError.IsEmpty());
    T_CloudIndexTarget t = Target();
    ASSERT_TRUE(BuildCloudIndexCurves(&formula, r, t, *view));
    ASSERT_EQ(kept.size(), 3u);
    ASSERT_EQ(region->GetCurveNum(), 3);

    // The first line: its curve depends on nothing yet, so it takes the region's axis.
    const unsigned first = kept[0].pCurve->GetFlag();
    // The base value is what GetCloudCurveAttributes gives for the kind, 0x8090 for a plain curve
    // and 0x1008080 for icons. Building the line adds the other bits.
    EXPECT_EQ(first, 0x8090u | 0x1000u | 1u);
    // The second is the formula's first shown line.
    EXPECT_EQ(kept[1].pCurve->GetFlag(), 0x1008080u | 0x1000u | 0x800u);
    // The third has no value at any bar: hidden, and counted empty.
    EXPECT_TRUE(kept[2].bEmpty);
    EXPECT_NE(kept[2].pCurve->GetFlag() & 4u, 0u);

    for (const T_Kept& k : kept) {
        EXPECT_EQ(k.full.size(), 6u);
        EXPECT_EQ(k.pNodes->GetSize(), 4);  // bars 1 to 4
        EXPECT_EQ(k.pNodes->GetUserData(), nodeData.get());
        // The curve and the kept line refer to the same node sequence, so the sequence must live
        // as long as the curve is drawn.
        EXPECT_EQ(k.pCurve->GetNodes(), k.pNodes.get());
        EXPECT_EQ(k.extras.StrGroupTitle, L"趋势云");
    }
    // Curve values at bars 0, 2 and 4; the node sequence holds bars 1 to 4.
    EXPECT_FLOAT_EQ(kept[0].full[2].m_fClose, 22);
    EXPECT_TRUE(kept[0].full[1].IsInvalid());
    CNodeData n;
    // Index 3 counts from the first shown bar: 1 + 3 = bar 4, whose value is 20 + 4 = 24.
    ASSERT_TRUE(kept[0].pNodes->GetAt(3, n));
    EXPECT_FLOAT_EQ(n.m_fClose, 24);
    EXPECT_EQ(kept[0].pNodes->GetName(), L"TREND");
    // The postfix shows the value at the last shown bar with two decimals. A line without any
    // value shows a dash instead.
    EXPECT_EQ(kept[0].extras.StrNamePostfix, L":24.00");
    // Icons sit at the bars' highs.
    EXPECT_FLOAT_EQ(kept[1].full[4].m_fClose, Bar(4).m_fPriceHigh);
    EXPECT_EQ(kept[2].extras.StrNamePostfix, L":-");
    EXPECT_EQ(index.bScreenAccording, 0);
}

// The number of lines is bounded by 256 and by the graphics really present: 300 listed give 256,
// and a count of 5 with two listed gives 2. An empty result or a null formula gives false.
TEST_F(CloudCurvesTest, OnlyTheFirst256GraphicsAndOnlyListedOnesBecomeLines)
{
    T_CloudResult many;
    many.m_iCount = 300;
    for (int i = 0; i < 300; ++i)
        many.m_aGraphics.push_back(zvq_any::Any::Make(T_CloudCurves::T_Curve{}));
    T_CloudIndexTarget t = Target();
    ASSERT_TRUE(BuildCloudIndexCurves(&formula, many, t, *view));
    EXPECT_EQ(kept.size(), 256u);

    kept.clear();
    T_CloudResult shorter;
    shorter.m_iCount = 5;
    shorter.m_aGraphics.push_back(zvq_any::Any::Make(T_CloudIcons{}));
    shorter.m_aGraphics.push_back(zvq_any::Any::Make(T_CloudIcons{}));
    ASSERT_TRUE(BuildCloudIndexCurves(&formula, shorter, t, *view));
    EXPECT_EQ(kept.size(), 2u);

    T_CloudResult none;
    EXPECT_FALSE(BuildCloudIndexCurves(&formula, none, t, *view));
    EXPECT_FALSE(BuildCloudIndexCurves(nullptr, shorter, t, *view));
}

TEST_F(CloudCurvesTest, TheChartAsksOnceAndDrawsWhenTheServiceAnswers)
{
    testhttp::LocalHttpServer server([](const testhttp::Request&) {
        testhttp::Reply r;
        r.body = Answer();
        return r;
    });
    CCloudClient::SetServiceAddress(CString(server.WUrl("/").c_str()));
    T_CloudIndexTarget t = Target();

    // Nothing yet: the request goes out and the chart draws nothing meanwhile.
    EXPECT_TRUE(CalcCloudIndexToCurves(&formula, view.get(), t, ENTIDay));
    EXPECT_TRUE(CalcCloudIndexToCurves(&formula, view.get(), t, ENTIDay));
    EXPECT_TRUE(kept.empty());
    ASSERT_TRUE(PumpUntil([&] { return !view->updates.empty(); }));
    EXPECT_EQ(server.Count(), 1u);
    ASSERT_EQ(view->updates.size(), 1u);
    EXPECT_EQ(view->updates[0].first, merch);
    EXPECT_EQ(view->updates[0].second, L"i_test");
    // The request is copied, so the checks do not depend on the server's list.
    const testhttp::Request rq = server.Requests()[0];
    EXPECT_NE(rq.body.find(R"("code":"SH600000")"), std::string::npos);
    EXPECT_NE(rq.body.find(R"("period":"Day1")"), std::string::npos);
    EXPECT_NE(rq.body.find(R"("rights":"0")"), std::string::npos);  // the view shows bars as traded

    // Told, the chart computes again and finds the answer.
    EXPECT_TRUE(CalcCloudIndexToCurves(&formula, view.get(), t, ENTIDay));
    EXPECT_EQ(kept.size(), 3u);
    // The curves came from the stored answer, so the server has seen no second request.
    EXPECT_EQ(server.Count(), 1u);

    // After the refresh period the old answer is drawn and a new one asked for.
    kept.clear();
    // Moves the clock one second past the refresh period without waiting for it. The next call
    // draws the stored answer at once and starts a new request behind it.
    platform::test::AdvanceClock(int(CCloudIndexAnswers::kRefreshMs) + 1000);
    EXPECT_TRUE(CalcCloudIndexToCurves(&formula, view.get(), t, ENTIDay));
    EXPECT_EQ(kept.size(), 3u);
    ASSERT_TRUE(PumpUntil([&] { return view->updates.size() == 2; }));
    EXPECT_EQ(server.Count(), 2u);
    EXPECT_TRUE(log.empty());
}

TEST_F(CloudCurvesTest, FailedAnswersDrawNothingAndAreLogged)
{
    testhttp::LocalHttpServer server([](const testhttp::Request& rq) {
        testhttp::Reply r;
        // The client adds /index to the service address, so the address ending in /bad is asked at
        // /bad/index. There the count is a text and not a number.
        r.body = rq.path == "/bad/index" ? R"({"code":0,"result":{"count":"many"}})" : Answer();
        return r;
    });
    // A server is started just to obtain a port and is gone at the end of the block. Nothing
    // listens there afterwards, so the connection is refused.
    int refusedPort = 0;
    {
        testhttp::LocalHttpServer gone([](const testhttp::Request&) { return testhttp::Reply(); });
        refusedPort = gone.Port();
    }
    CString refused;
    refused.Format(L"http://127.0.0.1:%d/", refusedPort);
    struct Case {
        const char* name;
        CString address;
        const wchar_t* why;
    };
    const Case cases[] = {
        {"malformed answer", CString(server.WUrl("/bad").c_str()), L"no count or no graphics list"},
        {"refused connection", refused, L"no answer from the service"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without clearing, the second case would find the failure stored by the first and never
        // try its own address.
        CCloudIndexAnswers::Instance().Clear();
        view->updates.clear();
        log.clear();
        CCloudClient::SetServiceAddress(c.address);
        T_CloudIndexTarget t = Target();
        EXPECT_TRUE(CalcCloudIndexToCurves(&formula, view.get(), t, ENTIDay));
        // The view is told about a failure as well, otherwise the chart would go on waiting.
        ASSERT_TRUE(PumpUntil([&] { return !view->updates.empty(); }));
        // The failure is remembered: the call now returns false where a pending request gives
        // true. The single log line shows that asking again does not repeat the message.
        EXPECT_FALSE(CalcCloudIndexToCurves(&formula, view.get(), t, ENTIDay));
        EXPECT_TRUE(kept.empty());
        EXPECT_EQ(region->GetCurveNum(), 0);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].Find(c.why), -1) << CStringA(log[0]).GetString();
    }
}

TEST_F(CloudCurvesTest, NoRequestWithoutACodeOrForOtherFormulas)
{
    testhttp::LocalHttpServer server([](const testhttp::Request&) {
        testhttp::Reply r;
        r.body = Answer();
        return r;
    });
    CCloudClient::SetServiceAddress(CString(server.WUrl("/").c_str()));
    T_CloudIndexTarget t = Target();
    formula.m_eFormularType = EFTNormal;
    EXPECT_FALSE(CalcCloudIndexToCurves(&formula, view.get(), t, ENTIDay));
    formula.m_eFormularType = 5;
    // Without a merch there is no code to ask for. The call still returns true for a cloud
    // formula, but nothing is sent and nothing is left pending.
    T_MerchNodeUserData noMerch(nullptr, true);
    t.pNodeData = &noMerch;
    EXPECT_TRUE(CalcCloudIndexToCurves(&formula, view.get(), t, ENTIDay));
    EXPECT_FALSE(CalcCloudIndexToCurves(nullptr, view.get(), t, ENTIDay));
    EXPECT_FALSE(CCloudIndexAnswers::Instance().IsPending(T_PostCloudIndexInfo{}));
    // A request queued by mistake would get its chance to go out here, before the server's count
    // is read.
    platform::test::Pump();
    EXPECT_EQ(server.Count(), 0u);
}

TEST_F(CloudCurvesTest, AChartGoneBeforeTheAnswerIsNotTold)
{
    testhttp::LocalHttpServer server([](const testhttp::Request&) {
        testhttp::Reply r;
        r.body = Answer();
        // The answer is held back for 100 ms so that the view is gone before it arrives.
        r.holdMs = 100;
        return r;
    });
    CCloudClient::SetServiceAddress(CString(server.WUrl("/").c_str()));
    T_CloudIndexTarget t = Target();
    EXPECT_EQ(GetCloudMerchCode(merch), L"SH600000");
    EXPECT_TRUE(CalcCloudIndexToCurves(&formula, view.get(), t, ENTIDay));
    view->DestroyWindow();
    view.reset();
    // These five fields form the key under which the request is kept. They must match what the
    // calculation built from the merch, formula, period and view, or IsPending would look up
    // another request.
    T_PostCloudIndexInfo info;
    info.m_StrMerchCode = L"SH600000";
    info.m_StrFormulaName = L"i_test";
    info.m_StrParam = GetCloudIndexParamText(&formula);
    info.m_StrPeriod = L"Day1";
    info.m_StrRights = L"0";
    // Destroying the view does not cancel its request. The answer still arrives and is stored, and
    // just the notice to the view is left out.
    EXPECT_TRUE(CCloudIndexAnswers::Instance().IsPending(info));
    ASSERT_TRUE(PumpUntil([&] { return !CCloudIndexAnswers::Instance().IsPending(info); }));
    EXPECT_NE(CCloudIndexAnswers::Instance().Find(info), nullptr);
}
