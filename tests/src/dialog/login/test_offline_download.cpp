// The offline data download dialog against a center manager that records what it is asked and
// reports only what the test makes it report.
#include "afx.h"
#include "app/AppServices.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/session_support.h"
#include "app/stub_center.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/login/DlgDownLoad.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace pt = platform::test;

namespace {

// Narrow test literals and gtest messages are compared as UTF-8, so wide dialog texts go through
// here first. The std::string copies the text before the CW2A temporary dies at the end of the
// expression.
std::string U8(const CString& s) { return std::string(CW2A(s.GetString(), CP_UTF8)); }

// Gives a merchandise that lives until the program ends, so the raw pointer stays good across
// tests. There is one market per id, but each call makes a new CMerch, even for a code already
// used. Statics are destroyed in reverse order, so the merchandise go before the markets and the
// breed they were built from.
CMerch* MakeMerch(int iMarketId, const wchar_t* pszCode, const wchar_t* pszName)
{
    static CBreed s_Breed(0, L"测试");
    static std::map<int, std::unique_ptr<CMarket>> s_mapMarkets;
    static std::vector<std::unique_ptr<CMerch>> s_aMerchs;
    // operator[] inserts an empty pointer for an id seen for the first time; the reference lets
    // the block below fill that same slot.
    std::unique_ptr<CMarket>& pMarket = s_mapMarkets[iMarketId];
    if (!pMarket) {
        CMarketInfo Info;
        Info.m_iMarketId = iMarketId;
        pMarket = std::make_unique<CMarket>(s_Breed, Info);
    }
    CMerchInfo Info;
    Info.m_iMarketId = iMarketId;
    Info.m_StrMerchCode = pszCode;
    Info.m_StrMerchCnName = pszName;
    // The vector holds pointers, so growing it moves these and not the CMerch objects already
    // handed out.
    s_aMerchs.push_back(std::make_unique<CMerch>(*pMarket, Info));
    return s_aMerchs.back().get();
}

// A copy of one request, kept because the tests look at it after the dialog's call has returned.
// The merchandise pointers are not owned.
struct Request {
    int type = 0, kind = 0;
    CGmtTime start, end;
    std::vector<CMerch*> merchs;
};

// Answers the download operations as a center manager would, without downloading.
class DownloadCenter : public apptest::StubCenter {
public:
    // The tests play the center's part through this pointer: they call the step, finish and error
    // notices on it themselves.
    COffLineDataNotify* notify = nullptr;
    // Written by the dialog alone while it runs; a request does not set it here and a cancel does
    // not clear it. Its value therefore tells what the dialog itself believes.
    bool downloading = false;
    int cancels = 0;
    std::vector<Request> requests;
    CGmtTime server = CGmtTime(2026, 12, 16, 6, 40, 0);  // 14:40 in Shanghai
    std::map<int, CGmtTime> dataTimes;

    CString GetUserName() const override { return L"tester"; }
    CGmtTime GetServerTime() const override { return server; }
    void SetOffLineDataNotify(COffLineDataNotify* p) override { notify = p; }
    void SetOffLineDownloading(bool b) override { downloading = b; }
    bool IsOffLineDownloading() const override { return downloading; }
    // Counts and does nothing else, so a cleared downloading flag after a cancel is the dialog's
    // own doing.
    void CancelOffLineDownload() override { ++cancels; }
    // A kind without an entry in dataTimes gives the zero time and false, meaning no local data.
    // The output is written in both cases.
    bool GetOffLineDataTime(CGmtTime& t, int kind) const override
    {
        auto it = dataTimes.find(kind);
        t = it == dataTimes.end() ? CGmtTime() : it->second;
        return t.GetTime() != 0;
    }
    bool ReqOffLineRealtimeData(const T_OffLineDataReq& r) override { return Keep(r); }
    bool ReqOffLineKLineData(const T_OffLineDataReq& r) override { return Keep(r); }

private:
    // Accepts every request and reports no progress, so a download stays running until the test
    // sends a notice or the dialog ends it.
    bool Keep(const T_OffLineDataReq& r)
    {
        // The values follow the member order of Request. Type and kind are both int there, so
        // swapping them would still compile.
        Request k{r.eReqType, r.eKLineType, r.TimeStart, r.TimeEnd, {}};
        for (INT_PTR i = 0; i < r.aMerchs.GetSize(); ++i)
            k.merchs.push_back(r.aMerchs[i]);
        requests.push_back(k);
        return true;
    }
};

// Pins the clock the dialog reads, apart from the center's server time. Tests about where that
// time comes from use CDlgDownLoad itself.
class TestDialog : public CDlgDownLoad {
public:
    explicit TestDialog(int bAutoClose = 0) : CDlgDownLoad(bAutoClose, nullptr) {}
    CGmtTime now = CGmtTime(2026, 12, 16, 6, 40, 0);
    CGmtTime CurrentTime() const override { return now; }
};

// Puts a document with the recording center behind the dialog and catches toasts and question
// boxes, so that no test waits for a user. Members are destroyed in reverse order: the center goes
// before the app, which is why TearDown detaches it.
struct OfflineDownload : ::testing::Test {
    CPlexarApp app;
    DownloadCenter center;
    fs::path home;
    std::vector<std::wstring> toasts;
    std::vector<std::wstring> boxes;
    // What every question box returns. With IDYES, closing the dialog during a download goes
    // through; a test that wants a refusal changes it first.
    int answer = IDYES;
    app_services::ToastSink oldToast;
    app_services::TipsBoxSink oldBox;
    CMerch* a = MakeMerch(1, L"600000", L"浦发银行");
    CMerch* b = MakeMerch(1000, L"000002", L"万科A");

    void SetUp() override
    {
        home = apptest::UseTestHome("offline-download");
        // Opening a file for writing does not create its parent folders, so the record's folder is
        // made up front.
        fs::create_directories(fs::path(U8(CPathFactory::GetLoadRecordFileName(L"tester"))).parent_path());
        app.m_pDocument = new CPlexarDoc;
        app.m_pDocument->m_pAbsCenterManager = &center;
        // Both sinks capture this fixture, so the previous ones are kept and put back before it is
        // destroyed.
        oldToast = app_services::SetToastSink(
            [this](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) { toasts.insert(toasts.end(), texts.begin(), texts.end()); });
        oldBox = app_services::SetTipsBoxSink([this](HWND, std::wstring text, std::wstring, int, bool, std::wstring) {
            boxes.push_back(text);
            return answer;
        });
        // Time now moves when a test calls AdvanceClock, which lets the watchdog test count
        // seconds exactly.
        pt::FreezeClock(true);
    }
    void TearDown() override
    {
        pt::FreezeClock(false);
        app_services::SetToastSink(oldToast);
        app_services::SetTipsBoxSink(oldBox);
        app.m_pDocument->m_pAbsCenterManager = nullptr;
        CPathFactory::SetRootsForTest(CString(), CString());
        // The overload with an error code keeps a failed removal from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }
    // Runs the dialog with `script` once it is open, then closes it.
    INT_PTR Run(CDlgDownLoad& dlg, const std::function<void(HWND)>& script)
    {
        // The hook refers to locals of this call, so the old one must be back in place before Run
        // returns.
        auto old = platform::ui::SetModalHook([&](HWND h) {
            // Another modal window opened meanwhile must not run the script a second time.
            if (CWnd::FromHandlePermanent(h) != &dlg)
                return false;
            // An ASSERT inside a script leaves just the lambda. The dialog is still closed below
            // and the test goes on after Run.
            script(h);
            // A dialog that closed itself during the script gets no second close. The message is
            // posted, not sent, so that it is handled once the hook has returned. If a download is
            // still running, this close raises the question that `answer` settles.
            if (::IsWindow(h) && ::IsWindowVisible(h))
                ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            return false;
        });
        const INT_PTR result = dlg.DoModal();
        platform::ui::SetModalHook(old);
        return result;
    }
    // Sends the notification a button would send to its parent, then pumps so that messages posted
    // by the handler are handled too. It changes no check mark and does not look at whether the
    // control is enabled.
    static void Click(HWND h, int id)
    {
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(h, id)));
        pt::Pump();
    }
    // The state is set before the notification because Click alone would not toggle the box, and
    // the handler would find the old state.
    static void Check(HWND h, int id, bool on)
    {
        ::CheckDlgButton(h, id, on ? BST_CHECKED : BST_UNCHECKED);
        Click(h, id);
    }
    static void SetDate(HWND h, int id, int y, int m, int d)
    {
        // A missing control and one of another class both end as null here, so the assertion
        // catches either.
        auto* p = dynamic_cast<CDateTimeCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(h, id)));
        ASSERT_NE(p, nullptr);
        const CTime t(y, m, d, 0, 0, 0);
        p->SetTime(&t);
    }
    static CString Text(HWND h, int id)
    {
        wchar_t buf[512] = {};
        ::GetDlgItemTextW(h, id, buf, 512);
        return buf;
    }
    // Two merchandise in the user's list, through "+".
    void ChooseTwo(CDlgDownLoad& dlg)
    {
        // Must be set before the dialog opens, since "+" is disabled without a chooser. The list
        // then shows three rows, b, a, b, while a request carries two merchandise.
        dlg.SetStockChooser([this](CArray<CMerch*, CMerch*>& out) {
            out.RemoveAll();
            out.Add(b);
            out.Add(a);
            out.Add(b);  // twice: downloaded once
            return true;
        });
    }
    // Binary mode keeps the \r\n endings for an exact comparison. A missing file reads as an empty
    // string, which is how a test sees that nothing was recorded.
    static std::string RecordFile()
    {
        std::ifstream in(std::string(CW2A(CPathFactory::GetLoadRecordFileName(L"tester"), CP_UTF8)), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

} // namespace

// Each row gives a moment and a chosen range and expects a request or a refusal. At 00:29 UTC it
// is 08:29 on the market's clock, so a range of 14 to 16 is requested as 14 to 15, while the
// record line keeps the chosen 16. At 00:30 the 16th is requested as well.
TEST_F(OfflineDownload, RangesSameDayAndTheMorningCut)
{
    struct Case {
        const char* name;
        CGmtTime now;
        int startDay, endDay;   // December 2026
        int requestedEnd;       // 0: refused with the toast
        const char* recordEnd;  // the end the record line shows
    } cases[] = {
        {"same day", CGmtTime(2026, 12, 16, 9, 0, 0), 15, 15, 0, nullptr},
        {"one day", CGmtTime(2026, 12, 16, 9, 0, 0), 15, 16, 16, "2026/12/16"},
        // The cut is 08:30 on the market's clock (UTC+8): 00:30 in the fields.
        {"today before 08:30", CGmtTime(2026, 12, 16, 0, 29, 0), 14, 16, 15, "2026/12/16"},
        {"today at 08:30", CGmtTime(2026, 12, 16, 0, 30, 0), 14, 16, 16, "2026/12/16"},
        {"today at 14:40", CGmtTime(2026, 12, 16, 6, 40, 0), 14, 16, 16, "2026/12/16"},
        {"yesterday before 08:30", CGmtTime(2026, 12, 15, 23, 0, 0), 14, 15, 15, "2026/12/15"},  // not cut: shown as chosen
        {"cut to the start", CGmtTime(2026, 12, 15, 23, 0, 0), 15, 16, 0, nullptr},
    };
    for (const Case& c : cases) {
        // All rows share one fixture, so what the previous row left must go before the next dialog
        // opens.
        center.requests.clear();
        center.downloading = false;
        toasts.clear();
        TestDialog dlg;
        dlg.now = c.now;
        ChooseTwo(dlg);
        Run(dlg, [&](HWND h) {
            Click(h, CDlgDownLoad::IDC_ADD);
            SetDate(h, CDlgDownLoad::IDC_DATE_START, 2026, 12, c.startDay);
            SetDate(h, CDlgDownLoad::IDC_DATE_END, 2026, 12, c.endDay);
            Click(h, CDlgDownLoad::IDC_START);
            // Refused rows have no recordEnd. Returning here also keeps that null pointer out of
            // the string built further down. The last row lands here because 23:00 UTC on the 15th
            // is 07:00 on the 16th at the market: its end is cut from 16 to 15, equal to its
            // start.
            if (!c.requestedEnd) {
                EXPECT_TRUE(center.requests.empty()) << c.name;
                EXPECT_EQ(toasts, std::vector<std::wstring>{L"请设置正确的时间段"}) << c.name;
                return;
            }
            ASSERT_EQ(center.requests.size(), 1u) << c.name;
            const Request& r = center.requests[0];
            EXPECT_EQ(r.type, EOLRTKLine);
            EXPECT_EQ(r.kind, 1) << "day bars";
            EXPECT_EQ(r.start, CGmtTime(2026, 12, c.startDay, 0, 0, 0)) << c.name;
            EXPECT_EQ(r.end, CGmtTime(2026, 12, c.requestedEnd, 0, 0, 0)) << c.name;
            EXPECT_EQ(r.merchs.size(), 2u) << "each once";
            const std::string line = U8(dlg.BuildRecordLine());
            // The leading "--" ties the match to the end date, and the trailing space and newline
            // make sure nothing follows it on the line.
            EXPECT_NE(line.find(std::string("--") + c.recordEnd + " \n"), std::string::npos) << c.name << ": " << line;
        });
    }
    // Nothing chosen: nothing asked.
    center.requests.clear();
    toasts.clear();
    // No chooser is set, so the list is empty and the start button has to answer with the toast
    // instead of a request.
    TestDialog dlg;
    Run(dlg, [&](HWND h) { Click(h, CDlgDownLoad::IDC_START); });
    EXPECT_TRUE(center.requests.empty());
    EXPECT_EQ(toasts, std::vector<std::wstring>{L"请选择需要下载的商品"});
}

// The dates the dialog offers and the morning cut follow the market's clock, not the
// computer's (which may stand on another day).
TEST_F(OfflineDownload, TodayIsTheMarketsDay)
{
    // 00:10 UTC is 08:10 at the market. The dialog thus offers 3 June as the end but requests up
    // to 2 June.
    center.server = CGmtTime(2020, 6, 3, 0, 10, 0);  // before the 08:30 cut, years from the computer's day
    // The plain class is used on purpose: TestDialog would replace the clock under test with its
    // fixed one.
    CDlgDownLoad dlg(0, nullptr);
    ChooseTwo(dlg);
    Run(dlg, [&](HWND h) {
        auto* pEnd = dynamic_cast<CDateTimeCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(h, CDlgDownLoad::IDC_DATE_END)));
        ASSERT_NE(pEnd, nullptr);
        CTime End;
        pEnd->GetTime(End);
        EXPECT_EQ(End.GetYear(), 2020);
        EXPECT_EQ(End.GetMonth(), 6);
        EXPECT_EQ(End.GetDay(), 3) << "the end date offered is the market's today";
        Click(h, CDlgDownLoad::IDC_ADD);
        SetDate(h, CDlgDownLoad::IDC_DATE_START, 2020, 5, 20);
        Click(h, CDlgDownLoad::IDC_START);
        ASSERT_EQ(center.requests.size(), 1u);
        EXPECT_EQ(center.requests[0].end, CGmtTime(2020, 6, 2, 0, 0, 0)) << "before the cut the market's today is not asked for";
    });
}

// One press of the start button leads to two requests. Finishing the quotes phase starts the day
// bars for the same merchandise, and finishing that phase writes the record.
TEST_F(OfflineDownload, TodaysQuotesFirstThenDayBarsOfTheSameListAndTheRecord)
{
    TestDialog dlg;
    dlg.now = CGmtTime(2026, 12, 16, 9, 0, 0);
    ChooseTwo(dlg);
    Run(dlg, [&](HWND h) {
        Click(h, CDlgDownLoad::IDC_ADD);
        Check(h, CDlgDownLoad::IDC_TODAY, true);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, CDlgDownLoad::IDC_DATE_START)));
        EXPECT_FALSE(::IsDlgButtonChecked(h, CDlgDownLoad::IDC_DAY)) << "the bar kinds are cleared";
        SetDate(h, CDlgDownLoad::IDC_DATE_END, 2026, 12, 16);
        Click(h, CDlgDownLoad::IDC_START);
        ASSERT_EQ(center.requests.size(), 1u);
        EXPECT_EQ(center.requests[0].type, EOLRTRealtime);
        EXPECT_EQ(U8(Text(h, CDlgDownLoad::IDC_START)), "取消下载");
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, CDlgDownLoad::IDC_STOCKS)));

        T_OffLineDataItem item;
        item.m_StrText = L"600000 浦发银行";
        // A step is queued, not handled on the spot, so the progress text is checked after the
        // pump. One step out of two merchandise gives [1/2].
        center.notify->OnOffLineDataStep(&item, EOLRTRealtime);
        pt::Pump();
        EXPECT_EQ(U8(dlg.GetProgress().GetText()), "下载行情数据: 600000 浦发银行 [1/2]");
        // The first finish ends the quotes phase alone: the progress goes back to 0 and a second
        // request follows.
        center.notify->OnOffLineDataFinish();
        pt::Pump();
        ASSERT_EQ(center.requests.size(), 2u) << "the K-line phase follows";
        const Request& k = center.requests[1];
        EXPECT_EQ(k.type, EOLRTKLine);
        EXPECT_EQ(k.kind, 1);
        EXPECT_EQ(k.merchs, center.requests[0].merchs);
        EXPECT_EQ(k.start, CGmtTime(2026, 12, 15, 0, 0, 0)) << "no local day data: the server's day before";
        EXPECT_EQ(U8(dlg.GetProgress().GetText()), "行情数据下载成功");
        EXPECT_EQ(dlg.GetProgress().GetPos(), 0);

        // The same item is sent twice and still gives [2/2], so the count follows the number of
        // steps and not which merchandise they name.
        center.notify->OnOffLineDataStep(&item, EOLRTKLine);
        center.notify->OnOffLineDataStep(&item, EOLRTKLine);
        pt::Pump();
        EXPECT_EQ(U8(dlg.GetProgress().GetText()), "下载K 线数据: 600000 浦发银行 [2/2]");
        center.notify->OnOffLineDataFinish();
        pt::Pump();
        EXPECT_EQ(U8(dlg.GetProgress().GetText()), "下载完成");
        EXPECT_FALSE(center.downloading);
        EXPECT_EQ(U8(Text(h, CDlgDownLoad::IDC_START)), "开始下载");
        EXPECT_TRUE(::IsWindow(h)) << "opened from the menu it stays open";
    });
    const std::string record = RecordFile();
    // Two merchandise are counted although three rows were chosen. The range runs from the 15th,
    // where the day bars started, to the 16th; no cut applies at 09:00 UTC, which is 17:00 at the
    // market.
    EXPECT_EQ(record, "2026/12/16 下载股票：2只    下载周期：日线     下载时间：2026/12/15--2026/12/16 \r\n\r\n");
    // The next dialog starts with what the record holds.
    TestDialog again;
    Run(again, [](HWND) {});
    EXPECT_EQ(U8(again.GetRecordText()), record);
}

TEST_F(OfflineDownload, OpenedToCompleteTheDataItClosesItselfAfterASuccessfulDownloadOnly)
{
    // Closing by itself needs both the flag and a download without error: (1, no error) closes,
    // while (1, error) and (0, no error) stay open.
    const struct {
        int autoClose;
        bool error;
        bool closes;
    } cases[] = {{1, false, true}, {1, true, false}, {0, false, false}};
    for (const auto& c : cases) {
        center.requests.clear();
        center.downloading = false;
        TestDialog dlg(c.autoClose);
        dlg.now = CGmtTime(2026, 12, 16, 9, 0, 0);
        ChooseTwo(dlg);
        // Set inside the script, because after Run the window is gone in every row.
        bool stillOpen = false;
        Run(dlg, [&](HWND h) {
            Click(h, CDlgDownLoad::IDC_ADD);
            SetDate(h, CDlgDownLoad::IDC_DATE_START, 2026, 12, 1);
            SetDate(h, CDlgDownLoad::IDC_DATE_END, 2026, 12, 16);
            Click(h, CDlgDownLoad::IDC_START);
            ASSERT_EQ(center.requests.size(), 1u) << c.autoClose << c.error;
            T_OffLineDataItem item;
            item.m_StrText = L"600000 浦发银行";
            center.notify->OnOffLineDataStep(&item, EOLRTKLine);
            if (c.error)
                center.notify->OnOffLineDataError(L"行情服务器无法提供数据");
            else
                center.notify->OnOffLineDataFinish();
            pt::Pump();
            // A dialog that has ended can be hidden before its window is destroyed, so a window
            // that exists but is not visible counts as closed.
            stillOpen = ::IsWindow(h) && ::IsWindowVisible(h);
            if (c.error) {
                EXPECT_EQ(U8(dlg.GetProgress().GetText()), "行情服务器无法提供数据");
            }
        });
        EXPECT_EQ(stillOpen, !c.closes) << c.autoClose << c.error;
        // In the rows that stay open, Run closes the dialog after the download is over, so no
        // question is due there either.
        EXPECT_TRUE(boxes.empty()) << "a finished download closes without asking";
    }
}

TEST_F(OfflineDownload, WatchdogOnlyAfterTheFirstProgress)
{
    TestDialog dlg;
    ChooseTwo(dlg);
    Run(dlg, [&](HWND h) {
        Click(h, CDlgDownLoad::IDC_ADD);
        SetDate(h, CDlgDownLoad::IDC_DATE_START, 2026, 12, 1);
        Click(h, CDlgDownLoad::IDC_START);
        ASSERT_TRUE(center.downloading);
        // Five steps of 60000 ms make five minutes without any progress, far beyond the limit
        // tested below, and the download must survive them.
        for (int i = 0; i < 5; ++i) {
            pt::AdvanceClock(60000);
            pt::Pump();
        }
        EXPECT_TRUE(center.downloading) << "no progress yet: no time-out";
        T_OffLineDataItem item;
        // The first step starts the watch. 59 single seconds after it are still fine; two more
        // make 61 and the download is given up, so the limit lies between these.
        center.notify->OnOffLineDataStep(&item, EOLRTKLine);
        pt::Pump();
        for (int i = 0; i < 59; ++i) {
            pt::AdvanceClock(1000);
            pt::Pump();
        }
        EXPECT_TRUE(center.downloading) << "59 s";
        EXPECT_TRUE(toasts.empty());
        // The time-out ends the download without a question: it cancels at the center once, shows
        // the toast and turns the button back to start.
        pt::AdvanceClock(2000);
        pt::Pump();
        EXPECT_FALSE(center.downloading);
        EXPECT_EQ(center.cancels, 1);
        EXPECT_EQ(toasts, std::vector<std::wstring>{L"网络状况不好, 下载超时, 请检查网络"});
        EXPECT_EQ(U8(Text(h, CDlgDownLoad::IDC_START)), "开始下载");
    });
}

TEST_F(OfflineDownload, CancelAsksAndALateNoticeIsDropped)
{
    TestDialog dlg;
    ChooseTwo(dlg);
    Run(dlg, [&](HWND h) {
        Click(h, CDlgDownLoad::IDC_ADD);
        SetDate(h, CDlgDownLoad::IDC_DATE_START, 2026, 12, 1);
        Click(h, CDlgDownLoad::IDC_START);
        // During a download the start button is the cancel button, so this second click brings the
        // question and not another request.
        answer = IDNO;
        Click(h, CDlgDownLoad::IDC_START);
        EXPECT_EQ(boxes, std::vector<std::wstring>{L"是否取消下载?"});
        EXPECT_TRUE(center.downloading) << "No keeps it running";
        T_OffLineDataItem item;
        item.m_StrText = L"x";
        // Queued without a pump, so it is still waiting when the cancel below is handled.
        center.notify->OnOffLineDataStep(&item, EOLRTKLine);  // on its way while the user cancels
        answer = IDYES;
        Click(h, CDlgDownLoad::IDC_START);  // pumps: the step arrives after the cancel
        EXPECT_FALSE(center.downloading);
        EXPECT_EQ(center.cancels, 1);
        // A finish after the cancel must not complete the download either: no text, no progress
        // and no line in the record file.
        center.notify->OnOffLineDataFinish();
        pt::Pump();
        EXPECT_EQ(dlg.GetProgress().GetPos(), 0);
        EXPECT_EQ(dlg.GetProgress().GetText(), CString()) << "late notices change nothing";
        // Checking that the home exists shows that the empty record does not come from a missing
        // test folder.
        EXPECT_TRUE(std::filesystem::exists(home) && RecordFile().empty());
    });
}

TEST_F(OfflineDownload, UnregistersWhenItGoesAndCancelsARunningDownload)
{
    {
        TestDialog dlg;
        // The dialog registers in its constructor, before any window exists.
        EXPECT_EQ(center.notify, static_cast<COffLineDataNotify*>(&dlg));
        ChooseTwo(dlg);
        Run(dlg, [&](HWND h) {
            Click(h, CDlgDownLoad::IDC_ADD);
            SetDate(h, CDlgDownLoad::IDC_DATE_START, 2026, 12, 1);
            Click(h, CDlgDownLoad::IDC_START);
            // A step may come without an item. The script ends with this notice waiting, so
            // closing has to cope with it.
            center.notify->OnOffLineDataStep(nullptr, EOLRTKLine);  // still queued when it closes
        });
        // The close posted by Run meets a running download, so the question appears and IDYES lets
        // it go. The checks below stand inside the block while the dialog object still lives:
        // closing alone unregisters it and cancels once.
        EXPECT_EQ(boxes, std::vector<std::wstring>{L"正在下载, 是否退出?"});
        EXPECT_EQ(center.notify, nullptr);
        EXPECT_EQ(center.cancels, 1);
        EXPECT_FALSE(center.downloading);
    }
    // Closed idle: nothing to cancel, still unregistered.
    center.cancels = 0;
    {
        TestDialog dlg;
        Run(dlg, [](HWND) {});
    }
    EXPECT_EQ(center.notify, nullptr);
    EXPECT_EQ(center.cancels, 0);
}

TEST_F(OfflineDownload, StocksBoxSwitchesListsAndEmptiesTheUsersList)
{
    TestDialog dlg;
    ChooseTwo(dlg);
    Run(dlg, [&](HWND h) {
        HWND user = ::GetDlgItem(h, CDlgDownLoad::IDC_USER_LIST);
        HWND all = ::GetDlgItem(h, CDlgDownLoad::IDC_ALL_LIST);
        EXPECT_TRUE(::IsWindowVisible(user));
        EXPECT_FALSE(::IsWindowVisible(all));
        Click(h, CDlgDownLoad::IDC_ADD);
        // The list keeps the chooser's duplicate; it is the request that drops it.
        EXPECT_EQ(::SendMessageW(user, LVM_GETITEMCOUNT, 0, 0), 3);
        Check(h, CDlgDownLoad::IDC_STOCKS, true);
        EXPECT_TRUE(::IsWindowVisible(all));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, CDlgDownLoad::IDC_ADD)));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, CDlgDownLoad::IDC_REMOVE)));
        // Unticking brings back the user's list, but emptied: the three rows added before are gone
        // and must be chosen again.
        Check(h, CDlgDownLoad::IDC_STOCKS, false);
        EXPECT_TRUE(::IsWindowVisible(user));
        EXPECT_EQ(::SendMessageW(user, LVM_GETITEMCOUNT, 0, 0), 0);
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(h, CDlgDownLoad::IDC_ADD)));
    });
    // Without a chooser "+" stays disabled.
    TestDialog plain;
    Run(plain, [&](HWND h) { EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, CDlgDownLoad::IDC_ADD))); });
}

// The range offered at opening ends on the market's day, whatever the computer's clock says.
TEST_F(OfflineDownload, TheOfferedRangeEndsOnTheMarketsDay)
{
    center.server = CGmtTime(2026, 12, 17, 6, 40, 0);
    // 06:40 UTC is 14:40 at the market, past the morning cut, so the 17th itself is requested.
    // With day bars and no local data the start lies one year earlier, on 17 December 2025.
    CDlgDownLoad dlg(0, nullptr);  // its own clock: the market's, not the computer's 12-29
    ChooseTwo(dlg);
    Run(dlg, [&](HWND h) {
        Click(h, CDlgDownLoad::IDC_ADD);
        Click(h, CDlgDownLoad::IDC_START);
        ASSERT_EQ(center.requests.size(), 1u);
        EXPECT_EQ(center.requests[0].start, CGmtTime(2025, 12, 17, 0, 0, 0));
        EXPECT_EQ(center.requests[0].end, CGmtTime(2026, 12, 17, 0, 0, 0));
    });
}

TEST_F(OfflineDownload, BarKindsStartFromTheLocalDataLessTheirSpan)
{
    // Only the month bars have local data. Their start goes back 30 days from it, from 30 November
    // to 31 October; a calendar month would give 30 October. Without local data, day bars start a
    // year before the 16th and the minute bars one day before.
    center.dataTimes[4] = CGmtTime(2026, 11, 30, 0, 0, 0);
    struct Case {
        int radio;
        CGmtTime start;
        bool hint;  // "no local data" shown
    } cases[] = {
        {CDlgDownLoad::IDC_MONTH, CGmtTime(2026, 10, 31, 0, 0, 0), false},
        {CDlgDownLoad::IDC_DAY, CGmtTime(2025, 12, 16, 0, 0, 0), true},
        {CDlgDownLoad::IDC_MIN5, CGmtTime(2026, 12, 15, 0, 0, 0), true},
        {CDlgDownLoad::IDC_MIN1, CGmtTime(2026, 12, 15, 0, 0, 0), true},
    };
    TestDialog dlg;
    dlg.now = CGmtTime(2026, 12, 16, 9, 0, 0);
    ChooseTwo(dlg);
    Run(dlg, [&](HWND h) {
        Click(h, CDlgDownLoad::IDC_ADD);
        for (const Case& c : cases) {
            // The notification sent by Click does not clear the other radio buttons, so all four
            // are set by hand before it.
            for (int id : {CDlgDownLoad::IDC_DAY, CDlgDownLoad::IDC_MONTH, CDlgDownLoad::IDC_MIN5, CDlgDownLoad::IDC_MIN1})
                ::CheckDlgButton(h, id, id == c.radio ? BST_CHECKED : BST_UNCHECKED);
            Click(h, c.radio);
            EXPECT_EQ(::IsWindowVisible(::GetDlgItem(h, CDlgDownLoad::IDC_NO_DATA_HINT)) != FALSE, c.hint) << c.radio;
            center.requests.clear();
            Click(h, CDlgDownLoad::IDC_START);
            ASSERT_EQ(center.requests.size(), 1u) << c.radio;
            EXPECT_EQ(center.requests[0].start, c.start) << c.radio;
            // The error ends this row's download. Otherwise the next row's click on the start
            // button would ask about cancelling instead of sending a request.
            center.notify->OnOffLineDataError(L"断开");
            pt::Pump();
            EXPECT_EQ(U8(dlg.GetProgress().GetText()), "断开") << "an error ends it with its text";
            EXPECT_FALSE(center.downloading);
        }
    });
}

// The dialog as the user sees it in both skins, with two merchandise chosen.
TEST_F(OfflineDownload, PicturesInBothSkins)
{
    // As drawn: a light body in both skins under a caption band in the skin's colour, the
    // black skin's the darker.
    std::map<int, double> caption, body;
    for (int skin : {ESTBlack, ESTWhite}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), true);
        TestDialog dlg;
        dlg.now = CGmtTime(2026, 12, 16, 9, 0, 0);
        ChooseTwo(dlg);
        Run(dlg, [&](HWND h) {
            Click(h, CDlgDownLoad::IDC_ADD);
            EXPECT_TRUE(pt::RenderToPng(
                h, pt::OutputPath(skin == ESTBlack ? "offline_download_black.png" : "offline_download_white.png")));
            const pt::Capture shot = pt::CaptureWindow(h);
            // Above 60 rows the two bands measured below cannot overlap: at 61 the body starts at
            // row 30, while the caption band ends before row 24.
            ASSERT_GT(shot.height, 60);
            // Mean brightness from 0 to 255 over the full width, with y1 excluded. Dividing by
            // three times the pixel count averages the colour channels too, so a pure white band
            // gives 255.
            auto mean = [&](int y0, int y1) {
                double sum = 0;
                for (int y = y0; y < y1; ++y)
                    for (int x = 0; x < shot.width; ++x) {
                        const COLORREF c = shot.at(x, y);
                        sum += GetRValue(c) + GetGValue(c) + GetBValue(c);
                    }
                return sum / (3.0 * double(shot.width) * double(y1 - y0));
            };
            caption[skin] = mean(2, 24);
            body[skin] = mean(shot.height / 2, shot.height - 2);
        });
    }
    // If a script stopped early its skin has no entry, and operator[] below would quietly insert 0
    // for it; this check stops the test first.
    ASSERT_EQ(caption.size(), 2u);
    // The margin of 30 levels demands a clear difference between the captions, not one of a few
    // shades.
    EXPECT_LT(caption[ESTBlack] + 30, caption[ESTWhite]);
    EXPECT_GT(body[ESTBlack], 180);
    EXPECT_GT(body[ESTWhite], 180);
}
