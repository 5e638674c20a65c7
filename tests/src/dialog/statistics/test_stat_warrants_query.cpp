// The advanced screening in the warrants report's query: each range goes upper then lower
// (keys 1, 0, 3, 2 ...), the gearing choice with it, an empty field as an open bound, the
// report's reset, and the embedded market judging the query.
#include "dialog/statistics/DlgWarrantsFilter.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "ioview/panels/IoViewWarrantsReport.h"
#include "ioview/report/report_test_support.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace pt = platform::test;

namespace {

class QueryFrame : public CMainFrame {
public:
    CAbsCenterManager* center = nullptr;
    CAbsCenterManager* GetCenterManager() const override { return center; }
};

class WarrantsQuery : public ::testing::Test {
protected:
    void SetUp() override
    {
        center = CreateCenterManager(ReportCenterConfig("stat-warrants-query", 5));
        ASSERT_NE(center, nullptr);
        for (int i = 0; i < 20 && !center->IsMarketReady(); ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
        frame.center = center;
        app.m_pMainWnd = &frame;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 1200, 500, nullptr, nullptr));
        ASSERT_TRUE(report.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1200, 500), &parent, 1));
        report.SetCenterManager(center);
        pt::Pump();
        CMerch* stock = center->GetMerchManager()->FindMerch(L"00700", 2002);
        ASSERT_NE(stock, nullptr);
        report.SetLinkMerch(stock);
        dlg = frame.GetWarrantsFilterDlg();
        ASSERT_NE(dlg, nullptr);
    }
    void TearDown() override
    {
        report.DestroyWindow();
        parent.DestroyWindow();
        pt::Pump();
        report.SetCenterManager(nullptr);
        app.m_pMainWnd = nullptr;
        frame.center = nullptr;
        if (center)
            center->Release();
    }
    void Field(int key, const wchar_t* text) { dlg->GetDlgItem(CDlgWarrantsFilter::FieldId(key))->SetWindowText(text); }
    void Done()
    {
        dlg->SendMessage(WM_COMMAND, CDlgWarrantsFilter::IDC_DONE);
        pt::Pump();
    }
    // The report's query; every range read back as (upper, lower).
    CMmiReqConditionWarrantNX Query()
    {
        CMmiReqConditionWarrantNX req;
        EXPECT_TRUE(report.BuildConditionRequest(req));
        return req;
    }

    CWinApp app{L"stat-warrants-query"};
    QueryFrame frame;
    CAbsCenterManager* center = nullptr;
    CWnd parent;
    CIoViewWarrantsReport report;
    CDlgWarrantsFilter* dlg = nullptr;
};

}  // namespace

TEST_F(WarrantsQuery, RangesGoUpperThenLowerWithTheGearingAndResetClearsThem)
{
    // Key k holds k + 1 (key 5 left empty: an open bound, sent as 0).
    for (int k = 0; k < 14; ++k)
        Field(k, k == 5 ? L"" : std::to_wstring(k + 1).c_str());
    dlg->CheckGearing(CDlgWarrantsFilter::IDC_GEARING2);
    dlg->CheckGearing(CDlgWarrantsFilter::IDC_GEARING3);
    // Before 完成 the query carries nothing of the dialog.
    CMmiReqConditionWarrantNX before = Query();
    EXPECT_EQ(before.m_iGearing, 3);  // the ticked button counts at once
    for (float f : before.m_afRanges)
        EXPECT_EQ(f, 0.f);
    Done();
    const CMmiReqConditionWarrantNX req = Query();
    EXPECT_EQ(req.m_iGearing, 3);
    const int order[14] = {1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12};
    for (int i = 0; i < 14; ++i)
        EXPECT_FLOAT_EQ(req.m_afRanges[i], order[i] == 5 ? 0.f : float(order[i] + 1)) << i;
    // The report's reset empties its copy, the dialog's fields, ticks and values.
    report.ResetFilter();
    EXPECT_TRUE(dlg->GetFilterValues().empty());
    EXPECT_EQ(dlg->GetLeverageRange(), 0);
    CString text;
    dlg->GetDlgItem(CDlgWarrantsFilter::FieldId(0))->GetWindowText(text);
    EXPECT_TRUE(text.IsEmpty());
    const CMmiReqConditionWarrantNX after = Query();
    EXPECT_EQ(after.m_iGearing, 0);
    for (float f : after.m_afRanges)
        EXPECT_EQ(f, 0.f);
}

TEST_F(WarrantsQuery, TheMarketJudgesTheQueryWithOpenBounds)
{
    const struct {
        const char* name;
        const wchar_t *from, *to;  // strike (keys 0 and 1)
        std::set<std::wstring> codes;
    } cases[] = {
        {"from 450, open above", L"450", L"", {L"13502"}},
        {"up to 450, open below", L"", L"450", {L"14218"}},
        {"both bounds", L"390", L"510", {L"13502", L"14218"}},
        {"nothing in between", L"420", L"480", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Field(0, c.from);
        Field(1, c.to);
        Done();
        report.RequestConditionWarrant();
        for (int i = 0; i < 8; ++i) {
            center->WaitWorkerIdle(10000);
            pt::Pump();
        }
        std::set<std::wstring> got;
        for (INT_PTR i = 0; i < report.GetList().aAll.GetSize(); ++i)
            got.insert(report.GetList().aAll[i]->GetCode().GetString());
        EXPECT_EQ(got, c.codes);
    }
}
