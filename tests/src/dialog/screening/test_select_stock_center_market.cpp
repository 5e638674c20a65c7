// The screening engine over what the offline download kept from the embedded market: a moving-
// average cross on the day bars and a latest-price condition, checked against the same data
// computed here.
#include "dialog/screening/SelectStockCenter.h"

#include "centerhub/AbsCenterManager.h"
#include "indicalc/FormulaLib.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The download helper polls done, so an error has to set it as well as failed. With failed alone,
// the wait would run through all its rounds before giving up.
class SsmNotify : public COffLineDataNotify {
public:
    void OnOffLineDataStep(const T_OffLineDataItem*, int) override {}
    void OnOffLineDataFinish() override { done = true; }
    void OnOffLineDataError(const CString&) override { done = failed = true; }
    bool done = false, failed = false;
};

// Runs one offline download to its end and returns true only if it started, finished and reported
// no error. The flags are reset by assigning into the caller's object, because the center keeps a
// pointer to that object and a new one would not be called back.
bool SsmDownload(CAbsCenterManager* center, SsmNotify& notify, const T_OffLineDataReq& req)
{
    notify = SsmNotify();
    const bool started = req.eReqType == EOLRTRealtime ? center->ReqOffLineRealtimeData(req) : center->ReqOffLineKLineData(req);
    if (!started)
        return false;
    // Each round lets the worker go idle, pumps, and then looks at done again. The limit of 2000
    // rounds turns a finish notice that never comes into a false result.
    for (int i = 0; i < 2000 && !notify.done; ++i) {
        center->WaitWorkerIdle(60000);
        platform::test::Pump();
    }
    return notify.done && !notify.failed;
}

// Runs the engine once with whatever request was set last and returns the codes it picked. Results
// are read after Stop, once IsRunDone has turned true. The codes go into a set, so comparisons do
// not depend on the order of the merchandise.
std::set<std::wstring> SsmRun(CSelectStockCenter& engine)
{
    engine.Start();
    while (!engine.IsRunDone())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine.Stop();
    CSelectMerchSet result;
    engine.GetResult(result);
    std::set<std::wstring> codes;
    for (CMerch* p : result)
        codes.insert(p->GetCode().GetString());
    return codes;
}

}  // namespace

TEST(SelectStockCenterMarket, ScreensWhatTheDownloadKept)
{
    T_CenterConfig c;
    c.m_uSeed = 7;
    c.m_bManualClock = true;
    c.m_iStartTime = CGmtTime(2026, 12, 17, 7, 30, 0).GetTime();  // 15:30 in Shanghai
    const char* home = std::getenv("VEXA_TEST_HOME");
    // The process id keeps parallel runs apart when no home is given. The directory is wiped
    // first, since kept data from an earlier run would break the check that nothing is screened
    // before the download.
    const std::filesystem::path dir =
        std::filesystem::path(home ? home : "/tmp/ssm-test-" + std::to_string(getpid())) / "select-stock-center";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    c.m_StrPrivateRoot = CString((dir / "users").c_str());
    c.m_StrAccountFile = CString((dir / "accounts.ini").c_str());
    CAbsCenterManager* center = CreateCenterManager(c);
    ASSERT_NE(center, nullptr);
    CString StrError;
    center->EnterOfflineMode(1);
    ASSERT_TRUE(center->OfflineLogin(L"alice", StrError));
    SsmNotify notify;
    center->SetOffLineDataNotify(&notify);

    std::vector<CMerch*> shares;
    CMarket* pMarket = center->GetMerchManager()->FindMarket(1);
    ASSERT_TRUE(pMarket);
    for (INT_PTR i = 0; i < pMarket->m_MerchsPtr.GetSize() && shares.size() < 30; ++i)
        shares.push_back(pMarket->m_MerchsPtr[i]);
    ASSERT_GE(shares.size(), 10u);

    // This run comes before any download on purpose. The same priced request is used again at the
    // end, where it must find shares, so the empty result here comes from the missing data and not
    // from the condition.
    CSelectStockCenter empty(nullptr, center);
    T_ConditionSelectRequest priced;
    priced.m_aMerchs.insert(shares.begin(), shares.end());
    T_CustomCdtCell above;
    above.m_iFieldId = 6;
    above.m_iCmp = 1;
    above.m_fValue = 0.f;
    priced.m_aConditions.Add(above);
    empty.SetConditionRequest(priced);
    EXPECT_TRUE(SsmRun(empty).empty()) << "nothing downloaded, nothing screened";

    T_OffLineDataReq req;
    req.eReqType = EOLRTKLine;
    req.eKLineType = EKTBDay;
    for (CMerch* p : shares)
        req.aMerchs.Add(p);
    req.TimeEnd = CGmtTime(2026, 12, 17, 0, 0, 0);
    // TimeStart is derived from TimeEnd, so the end is set first. 120 calendar days back from 17
    // December 2026 is 19 August, far more bars than the 10 the longer average needs.
    req.TimeStart = req.TimeEnd - CGmtTimeSpan(120, 0, 0, 0);
    ASSERT_TRUE(SsmDownload(center, notify, req));
    req.eReqType = EOLRTRealtime;
    ASSERT_TRUE(SsmDownload(center, notify, req));

    // The cross in the last 5 bars, computed here over the same stored bars.
    auto cross = std::make_unique<CFormularContent>();
    cross->InitNew();
    cross->name = L"MACROSS";
    cross->formular = L"X:CROSS(MA(C,5),MA(C,10));";
    cross->m_eFormularType = EFTCdtChose;
    std::set<std::wstring> expected;
    for (CMerch* p : shares) {
        CKLineArray bars;
        ASSERT_TRUE(center->ReadOffLineKLines(p->GetMarketId(), p->GetCode(), EKTBDay, 2, CGmtTime(0), -1, 0, bars));
        CKLineArray adjusted;
        // The adjusted bars replace the raw ones only when WeightKLine returns true; otherwise the
        // average is computed on the bars as they were read.
        if (CMerchKLineNode::WeightKLine(p, bars, p->m_aWeightDatas, EKTBDay, true, adjusted))
            bars.Copy(adjusted);
        std::unique_ptr<T_IndexOutArray> out(formula_index(cross.get(), bars.GetData(), int(bars.GetSize())));
        ASSERT_TRUE(out && out->iIndexNum == 1);
        const int n = out->index[0].iPointNum;
        // With 80 points this looks at 75 to 79, and with 3 points at 0 to 2. One valid value of 1
        // or more is enough to list the share.
        for (int i = std::max(0, n - 5); i < n; ++i)
            if (IsIndexValueValid(out->index[0].pPoint[i]) && out->index[0].pPoint[i] >= 1.f) {
                expected.insert(p->GetCode().GetString());
                break;
            }
    }
    // The expected set must be neither empty nor the whole list; otherwise an engine that picks
    // nothing, or everything, could pass the comparison below.
    ASSERT_FALSE(expected.empty());
    ASSERT_LT(expected.size(), shares.size()) << "a cross that some shares lack";
    T_FormulaSelectRequest formula;
    formula.m_aMerchs.insert(shares.begin(), shares.end());
    // The request holds a plain pointer to the formula. cross is declared before the engine and so
    // outlives it, including the second run.
    formula.m_aFormulas.insert(cross.get());
    formula.m_iRecentBars = 5;
    formula.m_iUseDateRange = 0;
    formula.m_iCycle = ENTIDay;
    CSelectStockCenter engine(nullptr, center);
    engine.SetFormulaRequest(formula);
    ASSERT_EQ(engine.GetMode(), CSelectStockCenter::EMFormula);
    EXPECT_EQ(SsmRun(engine), expected);

    // A week of dates holding the last bar finds at least what the last 5 bars found.
    formula.m_iUseDateRange = 1;
    // 11 December 2026 is a Friday and the 17th a Thursday. Without the weekend that leaves the
    // 11th, 14th, 15th, 16th and 17th, the same five bars as before.
    formula.m_iStartTime = CTime(2026, 12, 11, 0, 0, 0).GetTime();
    formula.m_iEndTime = CTime(2026, 12, 17, 23, 59, 59).GetTime();
    engine.SetFormulaRequest(formula);
    EXPECT_EQ(SsmRun(engine), expected) << "the same five trading days";

    // Every stored quote of a trading share has a latest price above 0.
    engine.SetConditionRequest(priced);
    // Shares without a quote, or with a latest price of 0, stay out of the expected set. The
    // engine that just ran formulas now gets a condition request, so this also checks the switch
    // between the two.
    std::set<std::wstring> all;
    for (CMerch* p : shares)
        if (p->m_pRealtimePrice && p->m_pRealtimePrice->m_fPriceNew > 0)
            all.insert(p->GetCode().GetString());
    EXPECT_FALSE(all.empty());
    EXPECT_EQ(SsmRun(engine), all);

    // The notify object lives on this stack, so the center is told to forget it before it is
    // released.
    center->SetOffLineDataNotify(nullptr);
    center->Release();
}
