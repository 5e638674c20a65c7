// The tick export dialog: the file's bytes, the requests that page a day back to its start,
// the outcomes (written, incomplete after the last page, replaced only after a question,
// unwritable, cancelled, no answer for 30 seconds), the day's bounds, the worker's cancel and
// progress, a day of the embedded market, Enter, and the dialog in both skins.
#include "dialog/export/DialogExportSaleData.h"

#include "ctrlpack/SkinManager.h"
#include "export/export_test_support.h"
#include "dialog/blocks/dlg_support.h"
#include "quotemodel/Market.h"
#include "picture_checks.h"

#include <gtest/gtest.h>

using namespace exporttest;

namespace {

using Dlg = CDialogExportSaleData;

// The dialog with the test's center manager; its requests are recorded and, unless they
// are to reach the market, answered by the test.
class CTestExportSaleData : public CDialogExportSaleData {
public:
    struct Req {
        int64_t time;
        int count;
        int kind;
        int id;
    };
    CAbsCenterManager* pCenter = nullptr;
    bool bToMarket = false;
    std::vector<Req> reqs;
    int LastId() const { return reqs.empty() ? -1 : reqs.back().id; }

protected:
    CAbsCenterManager* FindCenterManager() override { return pCenter; }
    int SendTicksRequest(const CMmiReqMerchTimeSales& r) override
    {
        const int id = bToMarket ? CDialogExportSaleData::SendTicksRequest(r) : 9000 + int(reqs.size());
        reqs.push_back({r.m_TimeSpecify.GetTime(), r.m_iFrontCount, int(r.m_eReqTimeType), id});
        return id;
    }
};

class ExportSaleData : public CenterFixture {
protected:
    void SetUp() override
    {
        CenterFixture::SetUp();
        dir = TestFolder("sale-data");
        CMarketIOCTimeInfo info;
        ASSERT_TRUE(merch->m_Market.GetSpecialTradingDayTime(At(600), info, merch));
        dayStart = info.m_TimeInit;
        dayEnd = info.m_TimeEnd;
        SetSeries({});
    }
    void TearDown() override
    {
        pt::FreezeClock(false);
        CenterFixture::TearDown();
    }
    void Open(CTestExportSaleData& d)
    {
        d.pCenter = center;
        d.SetMerch(merch);
        ASSERT_TRUE(d.Create(Dlg::IDD, nullptr));
        d.ShowWindow(SW_SHOW);
        pt::Pump();
    }
    static std::wstring Status(CTestExportSaleData& d)
    {
        wchar_t buf[256] = {};
        ::GetDlgItemTextW(d.GetSafeHwnd(), Dlg::IDC_STATUS, buf, 256);
        return buf;
    }
    static bool ButtonEnabled(CTestExportSaleData& d) { return wsptest::Enabled(d.GetSafeHwnd(), Dlg::IDC_EXPORT); }
    static void Start(CTestExportSaleData& d) { wsptest::Click(d.GetSafeHwnd(), Dlg::IDC_EXPORT); }
    // The center manager's answer to the last request: the ticks join the merchandise's
    // series, then the dialog hears of them.
    void Answer(CTestExportSaleData& d, const std::vector<CTick>& page, int id = -2)
    {
        if (!page.empty())
            merch->GetOrCreateTimeSales()->MergeTicks(page.data(), int(page.size()));
        CMmiRespMerchTimeSales r;
        r.m_iMarketId = merch->GetMarketId();
        r.m_StrMerchCode = merch->GetCode();
        for (const CTick& t : page)
            r.m_aTicks.Add(t);
        d.OnDataRespMerchTimeSales(id == -2 ? d.LastId() : id, &r);
    }
    // Until the worker has told its outcome (the button is usable again).
    static void WaitDone(CTestExportSaleData& d)
    {
        auto done = [](void* p) { return ButtonEnabled(*static_cast<CTestExportSaleData*>(p)); };
        EXPECT_TRUE(pt::PumpUntil(done, &d, 5000));
        pt::Pump();
    }
    // The day's deals of the golden file, with a deal of the day before.
    std::vector<CTick> ThreeTicks() const
    {
        CTick a = Deal(At(930), 10.5f, 100);
        CTick b = Deal(At(1015, 30), 10.52f, 0.4f, ETKSell);
        b.m_dwFlag = 'B';
        CTick c = Deal(At(1459, 59), 10.6f, 0.5f, ETKBuy);
        return {Deal(At(1459, 0, 20240531), 10.4f, 200), a, b, c};
    }

    std::filesystem::path dir;
    CGmtTime dayStart, dayEnd;
};

const std::string kBom = "\xEF\xBB\xBF";

}  // namespace

TEST_F(ExportSaleData, GoldenBytesOfAThreeTickFile)
{
    merch->m_MerchInfo.m_StrMerchCnName = L"A\"B%C:D/E";
    CTestExportSaleData d;
    Open(d);
    SaveAnswer save;
    save.path = WidePath(dir / "ticks.csv");
    Start(d);
    EXPECT_EQ(Status(d), L"正在请求数据,请稍等.");
    EXPECT_FALSE(ButtonEnabled(d));
    ASSERT_EQ(d.reqs.size(), 1u);
    EXPECT_EQ(d.reqs[0].kind, 1);
    EXPECT_EQ(d.reqs[0].count, 5000);
    EXPECT_EQ(d.reqs[0].time, dayEnd.GetTime());
    Answer(d, ThreeTicks());
    WaitDone(d);
    EXPECT_EQ(d.reqs.size(), 1u) << "the first answer reached the day's start";
    ASSERT_EQ(save.proposed.size(), 1u);
    EXPECT_EQ(save.proposed[0], L"AB%CDE(600000)2024年6月3日9时30分0秒.csv");
    EXPECT_EQ(Status(d), L"导出成功.");
    const std::string expected = kBom +
                                 "\"分笔数据(A\"\"B%C:D/E 600000)\"\r\n"
                                 "\"类型\"\t\"时间\"\t\"价格\"\t\"现手\"\r\n"
                                 "\"X\"\t\"2024/06/03-09:30:00\"\t\"10.5\"\t\"100\"\r\n"
                                 "\"B\"\t\"2024/06/03-10:15:30\"\t\"10.52\"\t\"-\"\r\n"
                                 "\"X\"\t\"2024/06/03-14:59:59\"\t\"10.6\"\t\"1\"\r\n";
    EXPECT_EQ(ReadBytes(dir / "ticks.csv"), Utf16LeBytes(expected));
    d.DestroyWindow();
}

TEST_F(ExportSaleData, Outcomes)
{
    const struct Case {
        const char* name;
        bool existing;     // a file of that name is there
        int answer;        // to the question about it
        bool unwritable;   // the path lies under a plain file
        int pages;         // 0 one answer; 1: 101 that never reach the day's start; 2: the
                           // second reaches no further back than the first
        const wchar_t* status;
        bool written;
    } cases[] = {
        {"complete", false, 0, false, 0, L"导出成功.", true},
        {"replace yes", true, IDYES, false, 0, L"导出成功.", true},
        {"replace no", true, IDNO, false, 0, L"已取消", false},
        {"unwritable", false, 0, true, 0, nullptr, false},
        {"pages run out", false, 0, false, 1, L"数据不完整 (自 13:19:00)", true},
        {"nothing earlier", false, 0, false, 2, L"导出成功.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSeries({});
        const std::filesystem::path folder = TestFolder(std::string("outcome-") + std::to_string(&c - cases));
        std::filesystem::path file = folder / "out.csv";
        if (c.unwritable) {
            std::ofstream(folder / "plain") << "x";
            file = folder / "plain" / "out.csv";
        }
        if (c.existing)
            std::ofstream(file) << "old";
        CTestExportSaleData d;
        Open(d);
        SaveAnswer save;
        save.path = WidePath(file);
        wsptest::BoxRecorder boxes;
        if (c.answer)
            boxes.answers.push_back(c.answer);
        Start(d);
        size_t rows = 3;
        if (c.pages == 1) {
            // Each answer reaches a minute further back: 15:00 - 60 (k + 1) and 30 s later.
            for (int k = 0; k <= 100; ++k) {
                const int64_t t = At(1500).GetTime() - 60 * (k + 1);
                Answer(d, {Deal(CGmtTime(t), 10.f, 100), Deal(CGmtTime(t + 30), 10.f, 100)});
            }
            EXPECT_EQ(d.reqs.size(), 101u) << "the first request and 100 follow-ups";
            rows = 202;
        } else if (c.pages == 2) {
            // The market's earliest deals: the follow-up brings back only the first of them.
            Answer(d, {Deal(At(1000), 10.f, 100), Deal(At(1001), 10.f, 100), Deal(At(1002), 10.f, 100)});
            Answer(d, {Deal(At(1000), 10.f, 100)});
            EXPECT_EQ(d.reqs.size(), 2u);
        } else {
            Answer(d, ThreeTicks());
        }
        WaitDone(d);
        EXPECT_EQ(boxes.boxes.size(), c.existing ? 1u : 0u);
        if (c.existing && !boxes.boxes.empty()) {
            EXPECT_NE(boxes.boxes[0].text.find(save.path), std::wstring::npos);
        }
        EXPECT_EQ(Status(d), c.status ? std::wstring(c.status) : L"导出失败 " + save.path);
        const std::string bytes = CsvAsUtf8(ReadBytes(file));
        if (c.written) {
            EXPECT_EQ(bytes.substr(0, 3), kBom);
            EXPECT_EQ(size_t(std::count(bytes.begin(), bytes.end(), '\n')), rows + 2);
        } else {
            EXPECT_EQ(bytes, c.existing ? "old" : "");
        }
        d.DestroyWindow();
    }
}

TEST_F(ExportSaleData, NoAnswerWithinThirtySecondsEndsTheRequest)
{
    pt::FreezeClock(true);
    CTestExportSaleData d;
    Open(d);
    SaveAnswer save;
    save.path = WidePath(dir / "late.csv");
    Start(d);
    pt::AdvanceClock(20000);
    pt::Pump();
    // A page 20 s later: its follow-up has 30 seconds of its own.
    Answer(d, {Deal(At(1400), 10.f, 100)});
    ASSERT_EQ(d.reqs.size(), 2u);
    pt::AdvanceClock(29000);
    pt::Pump();
    EXPECT_FALSE(ButtonEnabled(d));
    EXPECT_EQ(Status(d), L"正在请求数据,请稍等.");
    pt::AdvanceClock(1000);
    pt::Pump();
    EXPECT_TRUE(ButtonEnabled(d));
    EXPECT_EQ(Status(d), L"请求数据超时,请重试.");
    Answer(d, ThreeTicks());  // too late: nothing follows
    pt::Pump();
    EXPECT_EQ(save.shown, 0);
    EXPECT_EQ(d.reqs.size(), 2u);
    d.DestroyWindow();
}

TEST_F(ExportSaleData, CancelWhileRequestingAndClosing)
{
    CTestExportSaleData d;
    Open(d);
    SaveAnswer save;
    save.path = WidePath(dir / "cancel.csv");
    wsptest::BoxRecorder boxes;
    Start(d);
    boxes.answers = {IDNO, IDYES};
    ::SendMessageW(d.GetSafeHwnd(), WM_CLOSE, 0, 0);  // No: the request goes on
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, L"是否取消导出?");
    EXPECT_FALSE(ButtonEnabled(d));
    ::SendMessageW(d.GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);  // Escape asks too; Yes
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_TRUE(::IsWindowVisible(d.GetSafeHwnd())) << "the dialog stays";
    EXPECT_TRUE(ButtonEnabled(d));
    EXPECT_EQ(Status(d), L"已取消");
    Answer(d, ThreeTicks());  // the answer that comes after is dropped
    pt::Pump();
    EXPECT_EQ(save.shown, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "cancel.csv"));
    // Idle, the close box closes without a question.
    ::SendMessageW(d.GetSafeHwnd(), WM_CLOSE, 0, 0);
    EXPECT_EQ(boxes.boxes.size(), 2u);
    EXPECT_FALSE(::IsWindowVisible(d.GetSafeHwnd()));
    d.DestroyWindow();
}

TEST_F(ExportSaleData, OnlyItsOwnAnswersAndTheDaysBounds)
{
    CTestExportSaleData d;
    Open(d);
    SaveAnswer save;
    save.path = WidePath(dir / "bounds.csv");
    wsptest::ToastRecorder toasts;
    Start(d);
    // Another request's answer for the same merchandise (a view's) changes nothing.
    Answer(d, {Deal(At(1450), 10.f, 100)}, 1234);
    EXPECT_EQ(d.reqs.size(), 1u);
    EXPECT_EQ(save.shown, 0);
    const std::vector<CTick> page = {
        Deal(CGmtTime(dayStart.GetTime() - 1), 1.f, 1), Deal(dayStart, 2.f, 2), Deal(At(1000), 3.f, 3),
        Deal(dayEnd, 4.f, 4, ETKUnknown, 500), Deal(CGmtTime(dayEnd.GetTime() + 1), 5.f, 5)};
    Answer(d, page);
    WaitDone(d);
    const std::string bytes = CsvAsUtf8(ReadBytes(dir / "bounds.csv"));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2 + 3);
    EXPECT_NE(bytes.find("\"2\"\r\n"), std::string::npos) << "the deal at the day's start";
    EXPECT_NE(bytes.find("\"4\"\r\n"), std::string::npos) << "the deal at the day's end";
    EXPECT_EQ(bytes.find("\"1\"\r\n"), std::string::npos);
    EXPECT_EQ(bytes.find("\"5\"\r\n"), std::string::npos);
    EXPECT_TRUE(toasts.texts.empty());
    // A day without deals: the toast, no file dialog.
    SetSeries({});
    Start(d);
    Answer(d, {Deal(At(1459, 0, 20240531), 10.f, 100)});
    pt::Pump();
    ASSERT_EQ(toasts.texts.size(), 1u);
    EXPECT_EQ(toasts.texts[0], L"当天没有数据！");
    EXPECT_EQ(save.shown, 1);
    EXPECT_TRUE(ButtonEnabled(d));
    d.DestroyWindow();
}

TEST(ExportSaleDataWorker, CancelStopsBeforeTheNextTickAndProgressEvery500)
{
    const std::filesystem::path dir = TestFolder("sale-worker");
    Dlg::T_ExportJob job;
    job.aTitle = {L"\"t\""};
    job.aHeader = {L"\"h\""};
    for (int i = 0; i < 2000; ++i)
        job.aTicks.push_back(Deal(CGmtTime(At(930).GetTime() + i), 10.f, float(i)));
    job.iDayStart = At(900).GetTime();
    job.iDayEnd = At(1500).GetTime();
    const struct Case {
        int cancelAt;  // the progress report after which cancel is confirmed; 0 never
        Dlg::E_Outcome outcome;
        std::vector<int> reports;
    } cases[] = {
        {0, Dlg::EOWritten, {500, 1000, 1500, 2000}},
        {1000, Dlg::EOCancelled, {500, 1000}},
        {2000, Dlg::EOCancelled, {500, 1000, 1500, 2000}},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = dir / ("w" + std::to_string(c.cancelAt) + ".csv");
        job.StrPath = WidePath(file);
        std::atomic<bool> cancel{false};
        std::vector<int> reports;
        const Dlg::E_Outcome o = Dlg::WriteExportFile(job, cancel, [&](int done, int all) {
            EXPECT_EQ(all, 2000);
            reports.push_back(done);
            if (done == c.cancelAt)
                cancel = true;
        });
        EXPECT_EQ(o, c.outcome) << c.cancelAt;
        EXPECT_EQ(reports, c.reports) << c.cancelAt;
        EXPECT_EQ(std::filesystem::exists(file), c.outcome == Dlg::EOWritten) << c.cancelAt;
    }
}

TEST_F(ExportSaleData, ADayOfTheEmbeddedMarket)
{
    CTestExportSaleData d;
    d.bToMarket = true;
    Open(d);
    SaveAnswer save;
    save.path = WidePath(dir / "market.csv");
    Start(d);
    auto done = [](void* p) { return ButtonEnabled(*static_cast<CTestExportSaleData*>(p)); };
    ASSERT_TRUE(pt::PumpUntil(done, &d, 20000));
    pt::Pump();
    EXPECT_EQ(Status(d), L"导出成功.");
    ASSERT_EQ(d.reqs.size(), 1u);
    EXPECT_GE(d.reqs[0].id, 0);
    int inDay = 0;
    const CTickArray& all = merch->m_pMerchTimeSales->m_Ticks;
    for (INT_PTR i = 0; i < all.GetSize(); ++i)
        inDay += all[i].m_TimeCurrent.GetTime() >= dayStart && all[i].m_TimeCurrent.GetTime() <= dayEnd;
    EXPECT_GT(inDay, 1000);
    const std::string bytes = CsvAsUtf8(ReadBytes(dir / "market.csv"));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 2 + inDay);
    d.DestroyWindow();
}

TEST_F(ExportSaleData, EnterDoesNothingAndTheDialogInBothSkins)
{
    for (int skin : {ESTBlack, ESTWhite}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), true);
        CTestExportSaleData d;
        d.pCenter = center;
        d.SetMerch(merch);
        bool open = false;
        std::wstring title, label, button;
        size_t reqsAfterEnter = 99;
        auto old = pu::SetModalHook([&](HWND h) {
            pt::Pump();
            title = wsptest::WindowText(h);
            label = wsptest::WindowText(::GetDlgItem(h, Dlg::IDC_LABEL));
            button = wsptest::WindowText(::GetDlgItem(h, Dlg::IDC_EXPORT));
            ::SetFocus(::GetDlgItem(h, Dlg::IDC_EXPORT));
            pt::KeyPress(VK_RETURN);
            pt::Pump();
            open = ::IsWindowVisible(h) != FALSE;
            reqsAfterEnter = d.reqs.size();
            wsptest::Click(h, Dlg::IDC_EXPORT);  // the status line shows the request
            pt::Pump();
            EXPECT_TRUE(picture::SavedWithItsTexts(h, skin == ESTWhite ? "export_sale_data_white.png" : "export_sale_data_black.png"));
            Answer(d, {});  // nothing that day: the dialog is idle again and closes
            ::EndDialog(h, IDCANCEL);
            return false;
        });
        wsptest::ToastRecorder toasts;
        d.DoModal();
        pu::SetModalHook(std::move(old));
        EXPECT_TRUE(open) << "Enter neither presses the button nor ends the dialog";
        EXPECT_EQ(reqsAfterEnter, 0u);
        EXPECT_EQ(d.reqs.size(), 1u);
        EXPECT_EQ(title, L"分笔数据导出");
        EXPECT_EQ(label, L"选择导出时间：");
        EXPECT_EQ(button, L"导出数据");
    }
    CSkinManager::Ins()->ChangeSkinType(ESTBlack, CString(), true);
}
