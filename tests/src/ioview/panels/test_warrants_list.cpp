// The warrants report's rows: classification by name, the link and condition answers, the
// keyboard pick, the type mask, the condition query's fields and bad ranges, XML.
#include "ioview/panels/IoViewWarrantsReport.h"

#include "ioview/report/report_test_support.h"

#include "centerhub/AbsCenterManager.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include <tinyxml.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The view in a pop-up parent over its own center manager, let go of before the manager goes.
class WarrantsList : public ::testing::Test {
protected:
    void SetUp() override
    {
        center = CreateCenterManager(ReportCenterConfig("warrants-list"));
        ASSERT_NE(center, nullptr);
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 500, nullptr, nullptr));
        ASSERT_TRUE(report.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 500), &parent, 1));
        report.SetCenterManager(center);
        platform::test::Pump();
    }
    void TearDown() override
    {
        report.DestroyWindow();
        parent.DestroyWindow();
        platform::test::Pump();
        report.SetCenterManager(nullptr);
        if (center)
            center->Release();
    }

    CAbsCenterManager* center = nullptr;
    CWnd parent;
    CIoViewWarrantsReport report;

    CMerch* M(int market, const wchar_t* code)
    {
        CMerch* p = center->GetMerchManager()->FindMerch(code, market);
        EXPECT_NE(p, nullptr) << U8(code);
        return p;
    }
    CMerch* Stock() { return M(2002, L"00700"); }
    CMerch* Call() { return M(2003, L"13502"); }
    CMerch* Put() { return M(2003, L"14218"); }
    CMerch* Bull() { return M(2004, L"52480"); }
    CMerch* Bear() { return M(2004, L"53916"); }

    std::vector<CString> Codes() const
    {
        std::vector<CString> v;
        for (INT_PTR i = 0; i < report.GetList().aAll.GetSize(); ++i)
            v.push_back(report.GetList().aAll[i]->GetCode());
        return v;
    }
    // The stock as the current merchandise, its linked list as given.
    void LinkStock(std::initializer_list<CMerch*> links)
    {
        CMerch* stock = Stock();
        stock->m_aLinkMerchs.RemoveAll();
        for (CMerch* p : links)
            stock->m_aLinkMerchs.Add(p);
        report.SetLinkMerch(stock);
    }
};

}  // namespace

TEST_F(WarrantsList, ClassifiesByTheMarkAtTheEndOfTheName)
{
    CMerch* p = Call();
    const CString StrKept = p->m_MerchInfo.m_StrMerchCnName;
    struct Case {
        const wchar_t* name;
        int type;
    } const cases[] = {
        {L"腾讯摩通六甲购A", 1}, {L"腾讯摩通六甲购", 1}, {L"购腾讯沽A", 2},
        {L"恒指法兴熊证", 8},    {L"恒指法兴六七牛Y", 4}, {L"恒指牛证AB", 1},     {L"腾讯摩通", 1},
        {L"购买腾讯", 1},
    };
    for (const Case& c : cases) {
        p->m_MerchInfo.m_StrMerchCnName = c.name;
        EXPECT_EQ(CIoViewWarrantsReport::GetWarrantType(p), c.type) << U8(c.name);
    }
    p->m_MerchInfo.m_StrMerchCnName = StrKept;
    EXPECT_EQ(CIoViewWarrantsReport::GetWarrantType(nullptr), 0);
}

TEST_F(WarrantsList, LinkAnswerListsCallsAndPutsWhateverTheMask)
{
    for (UINT cmd : {63018u, 63020u, 63022u}) {
        SCOPED_TRACE(cmd);
        report.SetTypeMask(cmd);
        LinkStock({Call(), Bull(), Put(), Bear(), nullptr});
        report.OnVDataLinkMerchUpdate(Stock());
        EXPECT_EQ(Codes(), (std::vector<CString>{L"13502", L"14218"}));
        EXPECT_EQ(report.GetUnderlying(), Stock());
        EXPECT_EQ(report.GetGrid().GetRowCount(), 3);
        // Another merchandise's answer changes nothing.
        report.OnVDataLinkMerchUpdate(Call());
        EXPECT_EQ(Codes().size(), 2u);
        report.SetLinkMerch(Put());  // a new current merchandise empties the list
        EXPECT_TRUE(Codes().empty());
    }
}

TEST_F(WarrantsList, ConditionAnswerKeepsTheKindsOfTheMask)
{
    struct Case {
        UINT cmd;
        DWORD mask;
        std::vector<CString> codes;
    } const cases[] = {
        {63018, 15, {L"13502", L"14218", L"52480", L"53916"}},
        {63019, 1, {L"13502"}},
        {63020, 2, {L"14218"}},
        {63021, 4, {L"52480"}},
        {63022, 8, {L"53916"}},
        {63099, 8, {L"53916"}},  // another id keeps the mask
    };
    LinkStock({});
    CMerchPtrArray answer;
    for (CMerch* p : {Call(), Put(), Bull(), Bear()})
        answer.Add(p);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmd);
        report.SetTypeMask(c.cmd);
        EXPECT_EQ(report.GetTypeMask(), c.mask);
        for (int id : {int(CIoViewWarrantsReport::kBtnFilterId), int(CIoViewWarrantsReport::kBtnQueryId)})
            if (const CNCButton* b = report.GetButton(id)) {
                EXPECT_FALSE(b->GetCheck());
            }
        report.OnVDataConditionWarrant(0, answer);
        EXPECT_EQ(Codes(), c.codes);
    }
    // An empty answer empties the grid.
    report.OnVDataConditionWarrant(0, CMerchPtrArray());
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(report.GetGrid().GetRowCount(), 1);
}

TEST_F(WarrantsList, ConditionAnswerWithoutACurrentMerchandiseIsIgnored)
{
    CMerchPtrArray answer;
    answer.Add(Call());
    report.OnVDataConditionWarrant(0, answer);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(WarrantsList, AnEqualListKeepsSortAndSelection)
{
    LinkStock({Call(), Put()});
    report.OnVDataLinkMerchUpdate(Stock());
    CGridCtrlNormalSys& grid = report.GetGrid();
    ASSERT_GT(grid.GetColumnCount(), 5);
    CCellID header(0, 5);
    report.OnFixedRowClickCB(header);
    EXPECT_EQ(report.GetList().iSortState, 2);
    report.OnFixedRowClickCB(header);
    EXPECT_EQ(report.GetList().iSortState, 1);  // the same column turns the direction
    grid.SetSelectedRange(2, 0, 2, grid.GetColumnCount() - 1);
    CMerchPtrArray same;
    same.Add(Call());
    same.Add(Put());
    report.OnVDataConditionWarrant(0, same);
    EXPECT_EQ(report.GetList().iSortState, 1);
    EXPECT_EQ(grid.GetSelectedCellRange().GetMinRow(), 2);
    // The code column gives back the received order; the state stays.
    CCellID code(0, 1);
    report.OnFixedRowClickCB(code);
    EXPECT_EQ(grid.GetSortColumn(), -1);
}

TEST_F(WarrantsList, NextAndPreviousWrapOnlyUnsorted)
{
    LinkStock({Call(), Put()});
    report.OnVDataLinkMerchUpdate(Stock());
    EXPECT_EQ(report.GetNextMerch(Call(), 0), Put());
    EXPECT_EQ(report.GetNextMerch(Put(), 0), Call());  // wraps
    EXPECT_EQ(report.GetNextMerch(Call(), 1), Put());
}

TEST_F(WarrantsList, AKeyboardPickOfAWarrantListsItAlone)
{
    report.OnMerchPicked(Call());
    EXPECT_EQ(Codes(), (std::vector<CString>{L"13502"}));
    EXPECT_EQ(report.GetMerchXml(), Call());
    // Another merchandise leaves the list as it is.
    report.OnMerchPicked(Stock());
    EXPECT_EQ(Codes(), (std::vector<CString>{L"13502"}));
}

TEST_F(WarrantsList, ConditionRequestCarriesTheBarInItsFields)
{
    LinkStock({});
    platform::test::Pump();
    ASSERT_TRUE(report.GetEditLow().GetSafeHwnd());
    struct Case {
        const char* name;
        int begin, end;
        const wchar_t *low, *high;
        int sel;
        bool ok;
        int type;
        float qLow, qHigh;
    } const cases[] = {
        {"a year, both quantities", 20240603, 20250603, L"1.5", L"3", 0, true, 3, 1.5e6f, 3e6f},
        {"calls", 20240603, 20250603, L"", L"", 1, true, 1, 0, 0},
        {"puts", 20240603, 20240603, L"2", L"2", 2, true, 2, 2e6f, 2e6f},
        {"no choice", 20240603, 20250603, L"", L"", -1, true, 5, 0, 0},
        {"start after end", 20250604, 20250603, L"", L"", 0, false, 0, 0, 0},
        {"lower above upper", 20240603, 20250603, L"3", L"2", 0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        report.GetDateBegin().SetDateNumber(c.begin);
        report.GetDateEnd().SetDateNumber(c.end);
        report.GetEditLow().SetWindowText(c.low);
        report.GetEditHigh().SetWindowText(c.high);
        report.GetTypeCombo().SetCurSel(c.sel);
        CMmiReqConditionWarrantNX req;
        ASSERT_EQ(report.BuildConditionRequest(req), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(req.m_iMarketId, 2002);
        EXPECT_EQ(req.m_StrMerchCode, CString(L"00700"));
        EXPECT_EQ(req.m_iStart, 1);
        EXPECT_EQ(req.m_iCount, 50);
        EXPECT_EQ(req.m_iType, c.type);
        EXPECT_EQ(req.m_iGearing, 0);
        EXPECT_EQ(req.m_iStartDate, c.begin);
        EXPECT_EQ(req.m_iEndDate, c.end);
        EXPECT_FLOAT_EQ(req.m_fQuantityLower, c.qLow);
        EXPECT_FLOAT_EQ(req.m_fQuantityUpper, c.qHigh);
        for (float f : req.m_afRanges)
            EXPECT_EQ(f, 0.f);
    }
    // Every advanced key was read (and added as 0).
    EXPECT_EQ(report.GetConditions().size(), 14u);
}

TEST(WarrantsFilterBar, SpinStepsATenthAndStaysAtZeroOrAbove)
{
    struct Case {
        const wchar_t* text;
        int delta;
        const wchar_t* out;
    } const cases[] = {
        {L"0.05", 1, L"0.00"}, {L"", -1, L"0.10"}, {L"1.5", -1, L"1.60"}, {L"abc", 1, L"0.00"}, {L"2", 1, L"1.90"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CIoViewWarrantsReport::StepQuantityText(c.text, c.delta), CString(c.out)) << U8(c.text);
}

TEST_F(WarrantsList, XmlKeepsTheMerchandiseButNotTheList)
{
    LinkStock({Call(), Put()});
    report.OnVDataLinkMerchUpdate(Stock());
    TiXmlDocument doc;
    doc.Parse("<IoView IoViewType=\"IoViewWarrantsReport\" MerchCode=\"00700\" MakretId=\"2002\" BindViewID=\"\"/>");
    ASSERT_TRUE(doc.RootElement());
    CIoViewWarrantsReport fresh;
    EXPECT_TRUE(fresh.FromXml(doc.RootElement()));
    EXPECT_TRUE(fresh.GetList().aAll.IsEmpty());
    const CString StrXml = fresh.ToXml();
    EXPECT_NE(StrXml.Find(L"MerchCode=\"00700\""), -1) << U8(StrXml);
    EXPECT_NE(StrXml.Find(L"MakretId=\"2002\""), -1) << U8(StrXml);
    EXPECT_EQ(StrXml.Find(L"<IoView IoViewType=\"IoViewWarrantsReport\""), 0) << U8(StrXml);
    TiXmlDocument other;
    other.Parse("<IoView IoViewType=\"IoViewReport\"/>");
    EXPECT_FALSE(fresh.FromXml(other.RootElement()));
}
