// The frame's user-block requests, as every caller makes them (a view's block menu, the quote
// panel's watch-list button, the quote list's delete, a page call): one request at a time with
// its own id, the answer applied only to the block and merchandise it answers, the user told
// when a request is refused because another waits or when the server does not answer, and a
// removal from several blocks carried on block by block as the answers come in.
#include "app/session_support.h"
#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarView.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/UserBlockManager.h"
#include "cefclient/CefFunctionCall.h"
#include "dialog/blocks/BlockDialogs.h"
#include "dialog/blocks/scripted_block_server.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/panels/IoViewRadar.h"
#include "ioview/plain_test_view.h"
#include "ioview/price/PriceTab.h"
#include "ioview/report/IoViewReport.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// An ordinary view whose block dialogs the test answers.
class RequestView : public CPlainTestView {
public:
    // The block name handed back as the user's choice; left empty, it stands for a cancelled
    // dialog, because SelectUserBlock then returns false.
    CString addBlock;
    // The blocks to give up, in the order they are to be asked for; an empty list also counts as a
    // cancelled dialog.
    std::vector<CString> removeBlocks;
    // Sets the pointer directly, without going through OnVDataMerchChanged, so changing the
    // merchandise has no side effects of its own.
    void SetMerch(CMerch* p) { m_pMerchXml = p; }

protected:
    bool SelectUserBlock(T_Block& Block) override
    {
        Block.m_StrName = addBlock;
        return !addBlock.IsEmpty();
    }
    bool SelectUserBlocksToRemove(CMerch*, CStringArray& aNames) override
    {
        for (const CString& s : removeBlocks)
            aNames.Add(s);
        return !removeBlocks.empty();
    }
};

// The view that owns a quote panel's tab strip.
class StripHolder : public CIoViewBase {
    DECLARE_DYNCREATE(StripHolder)
public:
    IOVIEW_PLAIN_OPERATIONS()
    void SetMerch(CMerch* p) { m_pMerchXml = p; }
};
IMPLEMENT_DYNCREATE(StripHolder, CIoViewBase)

class RequestFrame : public CMainFrame {
public:
    using CMainFrame::DoJsAddUserMerchs;
    using CMainFrame::DoJsDelUserMerchs;
};

const CString kA = L"甲";
const CString kB = L"乙";

// Gives each test an open frame with one blank page, a scripted server whose answers the test
// releases itself, and a list of the toast texts shown. The tests read the outcome from the block
// store, the server's record and the toasts.
struct UserBlockRequests : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    RequestFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    std::filesystem::path home;
    std::unique_ptr<ScopedScriptedServer> scripted;
    std::vector<std::wstring> toasts;
    // The sink that was in place before SetUp. The replacement lambda captures this fixture, so it
    // must be taken out again before the fixture goes.
    app_services::ToastSink oldToast;

    void SetUp() override
    {
        home = apptest::MakeTestHome("ubrequests");
        // Only the first root moves to the test's own folder; the resource path is passed back as
        // it was. This comes before the session opens, so the session already starts with the new
        // root.
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"ubrequser", center, frame, hFrame, page, host));
        scripted = std::make_unique<ScopedScriptedServer>();
        oldToast = app_services::SetToastSink([this](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) {
            for (auto& t : texts)
                toasts.push_back(t);
        });
    }
    // Runs even when SetUp stopped at its ASSERT, hence the check on frame. The frame's window
    // goes before the session ends, and the home folder is removed last, when the session is over.
    void TearDown() override
    {
        app_services::SetToastSink(oldToast);
        scripted.reset();
        // The saved handle is tested instead of asking the frame for it, since the frame object is
        // deleted together with its window.
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }

    static CUserBlockManager& Store() { return *CUserBlockManager::Instance(); }
    // Leaves exactly the given blocks, in the given order. Clearing first keeps blocks of an
    // earlier case out of the next one.
    static void SetBlocks(const std::vector<CString>& names)
    {
        Store().DelAllUserBlock();
        for (const CString& n : names) {
            T_Block b;
            b.m_StrName = n;
            Store().AddUserBlock(b);
        }
    }
    static bool In(CMerch* m, const CString& StrBlock) { return Store().BeMerchInBlock(m, StrBlock) != FALSE; }
    // Takes the first n merchandises of market 1. The result is shorter, or empty, when the market
    // is missing or holds fewer, so callers must check the size before indexing.
    std::vector<CMerch*> Merchs(int n)
    {
        std::vector<CMerch*> out;
        CMarket* pMarket = center->GetMerchManager()->FindMarket(1);
        for (INT_PTR i = 0; pMarket && i < pMarket->m_MerchsPtr.GetSize() && int(out.size()) < n; ++i)
            out.push_back(pMarket->m_MerchsPtr[i]);
        return out;
    }
};

} // namespace

// Runs five callers through five steps, 25 cases, with one shared body: the first switch sets up
// the caller's lambdas, the second plays the server's part. An ASSERT that fails in the body ends
// the whole test, so the remaining cases do not run; the trace label tells which case it was.
TEST_F(UserBlockRequests, EveryCallerFollowsTheTwoStepProtocol)
{
    // The values index callerNames and stepNames below, and the loops run from the first to the
    // last of them. A new caller or step needs its name at the same position, and the loop's bound
    // moved if it is added at the end.
    enum Caller { kViewAdd, kViewRemove, kPriceTab, kReportDelete, kPageCall };
    enum Step { kAgree, kRefuse, kTimeOutThenLate, kSecondWhileWaiting, kAnswerAfterClose };
    const char* const callerNames[] = {"view add", "view remove", "price tab", "report delete", "page call"};
    const char* const stepNames[] = {"agree", "refuse", "time-out then late", "second while waiting", "after close"};
    const CString kDefault = CUserBlockManager::GetDefaultUserOptionsBlockName();
    const std::vector<CMerch*> m = Merchs(2);
    ASSERT_EQ(m.size(), 2u);
    CBlockConfig* config = CBlockConfig::Instance();
    ScriptedBlockServer& server = scripted->server;

    for (int caller = kViewAdd; caller <= kPageCall; ++caller) {
        for (int step = kAgree; step <= kAnswerAfterClose; ++step) {
            const std::string label = std::string(callerNames[caller]) + ", " + stepNames[step];
            SCOPED_TRACE(label);
            // The quote panel's button goes straight to the default block only while it is the
            // user's one block.
            SetBlocks(caller == kPriceTab ? std::vector<CString>{kDefault} : std::vector<CString>{kDefault, kA, kB});
            // A new page for each case, because the step that closes the caller may destroy it.
            CMPIChildFrame* casePage = apptest::OpenBlankPage(frame);
            ASSERT_NE(casePage, nullptr);
            CPlexarView* caseHost = casePage->GetFirstPlexarView();
            ASSERT_NE(caseHost, nullptr);
            // Handles are kept for the pages so that the clean-up can ask IsWindow without
            // touching a page object that may already be gone.
            const HWND hCasePage = casePage->GetSafeHwnd();
            HWND hReportPage = nullptr;

            // What each caller asks first and second, what the first asks of the server, and
            // whether the store holds each change.
            std::function<void()> First, Second, Close;
            // True once the change is in the store: for an add the merchandise is in the block,
            // for a removal it is out of it.
            std::function<bool()> Done1, Done2;
            // The blocks the first request should ask for, in order. It has two entries for the
            // view's removal and one for the other callers.
            std::vector<CString> blocks1;
            RequestView* view = nullptr;
            // The holder is declared before the strip, so the strip, which was given the holder's
            // raw pointer, is destroyed first.
            std::unique_ptr<StripHolder> holder;
            std::unique_ptr<CPriceTab> strip;
            CIoViewReport* report = nullptr;
            // Declared outside the switch, like the view and the report, because First and Second
            // refer to them long after the case's own scope has ended.
            T_CefFunctionCall call1, call2;
            Close = [&] { ::DestroyWindow(hCasePage); };
            switch (caller) {
            case kViewAdd:
            case kViewRemove: {
                view = new RequestView;
                CIoViewManager& manager = caseHost->GetIoViewManager();
                ASSERT_TRUE(manager.AddIoView(view));
                // The added view is the last one, so its tab is the count less one.
                manager.SetCurTab(manager.GetIoViewCount() - 1);
                manager.ShowCurTabIoView();
                view->SetMerch(m[0]);
                if (caller == kViewAdd) {
                    blocks1 = {kA};
                    First = [&] {
                        view->addBlock = kA;
                        view->SendMessage(WM_COMMAND, 35149);
                    };
                    Second = [&] {
                        view->addBlock = kB;
                        view->SendMessage(WM_COMMAND, 35149);
                    };
                    Done1 = [&] { return In(m[0], kA); };
                    Done2 = [&] { return In(m[0], kB); };
                } else {
                    // The store is filled directly, with no request to the server. The default
                    // block is included so that the second removal has something to remove;
                    // otherwise Done2 would be true from the start.
                    for (const CString& b : {kDefault, kA, kB})
                        Store().AddMerchToUserBlock(m[0], b, 1, false, false);
                    // Two blocks make this the case that shows a series: the request for the
                    // second goes out only after the first is answered.
                    blocks1 = {kA, kB};
                    First = [&] {
                        view->removeBlocks = {kA, kB};
                        view->SendMessage(WM_COMMAND, 35148);
                    };
                    Second = [&] {
                        view->removeBlocks = {kDefault};
                        view->SendMessage(WM_COMMAND, 35148);
                    };
                    Done1 = [&] { return !In(m[0], kA) && !In(m[0], kB); };
                    Done2 = [&] { return !In(m[0], kDefault); };
                }
                break;
            }
            case kPriceTab: {
                holder = std::make_unique<StripHolder>();
                ASSERT_TRUE(holder->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 520, 80), caseHost, 78));
                strip = std::make_unique<CPriceTab>(holder.get());
                ASSERT_TRUE(strip->Create(L"60000", SS_NOTIFY | WS_CHILD | WS_VISIBLE, CRect(0, 0, 520, 80), holder.get(), 0xFFFF));
                blocks1 = {kDefault};
                First = [&] {
                    // Both requests aim at the default block and differ only in the merchandise,
                    // which tells whether an answer is applied to the right one.
                    holder->SetMerch(m[0]);
                    strip->SendMessage(WM_COMMAND, MAKEWPARAM(CPriceTab::kIdUserBlock, 0), 0);
                };
                Second = [&] {
                    holder->SetMerch(m[1]);
                    strip->SendMessage(WM_COMMAND, MAKEWPARAM(CPriceTab::kIdUserBlock, 0), 0);
                };
                Close = [&] {
                    strip->DestroyWindow();
                    holder->DestroyWindow();
                };
                Done1 = [&] { return In(m[0], kDefault); };
                Done2 = [&] { return In(m[1], kDefault); };
                break;
            }
            case kReportDelete: {
                // Both merchandises go into the block, so that the list has a row for each request
                // to delete.
                for (CMerch* p : m)
                    Store().AddMerchToUserBlock(p, kA, 1, false, false);
                T_BlockDesc desc;
                desc.m_eType = T_BlockDesc::EBTUserBlock;
                desc.m_StrBlockName = kA;
                report = dynamic_cast<CIoViewReport*>(frame->ShowBlockInReport(desc, true));
                ASSERT_NE(report, nullptr);
                ASSERT_NE(report->GetParentFrame(), nullptr);
                hReportPage = report->GetParentFrame()->GetSafeHwnd();
                Close = [&] { ::DestroyWindow(hReportPage); };
                blocks1 = {kA};
                // The ASSERT inside leaves only this lambda: with the wrong row selected no
                // command is sent, and the count of requests below fails too.
                auto Delete = [&](CMerch* p) {
                    report->LocateMerch(p);
                    ASSERT_EQ(report->GetSelectedMerch(), p);
                    report->SendMessage(WM_COMMAND, 33537);
                };
                // Delete is local to this case, so it is captured by copy; a reference to it would
                // dangle when First runs after the switch.
                First = [&, Delete] { Delete(m[0]); };
                Second = [&, Delete] { Delete(m[1]); };
                Done1 = [&] { return !In(m[0], kA); };
                Done2 = [&] { return !In(m[1], kA); };
                break;
            }
            case kPageCall: {
                // The page call names its block by id, not by name. Giving the block and the group
                // the same id, 501, is what leads the request to this block.
                Store().GetBlock(kA)->m_iServerId = 501;
                for (int i = 0; i < 2; ++i) {
                    T_JsMerchGroup group;
                    group.m_iGroupId = 501;
                    group.m_aCodes = {m[size_t(i)]->m_MerchInfo.m_StrMerchCode};
                    (i == 0 ? call1 : call2).m_aMerchGroups = {group};
                }
                blocks1 = {kA};
                First = [&] { frame->DoJsAddUserMerchs(call1); };
                Second = [&] { frame->DoJsAddUserMerchs(call2); };
                Close = [] {};  // the page's browser going changes nothing the frame asked
                // Looks the merchandise up by its code, which is what the call carries; one that
                // is not found counts as not added.
                Done1 = [&] {
                    CMerch* p = nullptr;
                    center->GetMerchManager()->FindMerch(m[0]->m_MerchInfo.m_StrMerchCode, p);
                    return p && In(p, kA);
                };
                Done2 = [&] {
                    CMerch* p = nullptr;
                    center->GetMerchManager()->FindMerch(m[1]->m_MerchInfo.m_StrMerchCode, p);
                    return p && In(p, kA);
                };
                break;
            }
            }
            // Messages left from the set-up are handled first, then the records are emptied, so
            // what they hold from here on comes from First.
            pt::Pump();
            server.Reset();
            toasts.clear();
            // Both changes must still be open, or the later checks could pass without any request
            // having worked.
            const bool before1 = Done1(), before2 = Done2();
            ASSERT_FALSE(before1);
            ASSERT_FALSE(before2);

            // The short limit is in force only while First runs and is put back at once, so it
            // applies to the first request alone. This counts on the limit being read when the
            // request starts.
            config->SetSyncTimeOut(step == kTimeOutThenLate ? 100 : 15000);
            First();
            config->SetSyncTimeOut(15000);
            pt::Pump();
            // One request goes out, whatever the number of blocks, and nothing changes yet.
            ASSERT_EQ(server.asked.size(), 1u);
            EXPECT_EQ(server.asked[0].request.m_StrName, blocks1[0]);
            EXPECT_TRUE(config->IsSyncWaiting());
            // The frame waits for the answer, not the view or strip that asked. That is why
            // closing the caller does not lose the request.
            EXPECT_EQ(config->GetWaitingSyncWnd(), hFrame);
            EXPECT_EQ(frame->GetPendingUserBlockRequest(), config->GetWaitingSyncId());
            EXPECT_FALSE(Done1());

            switch (step) {
            case kAgree:
                // One call answers the whole series: for the view's removal the record grows from
                // one request to two, first block then second.
                server.AnswerAll(true);
                EXPECT_EQ(server.AskedBlocks(), blocks1);  // block after block
                EXPECT_TRUE(Done1());
                EXPECT_TRUE(toasts.empty());
                break;
            case kRefuse:
                server.AnswerAll(false);
                EXPECT_EQ(server.AskedBlocks(), blocks1);  // a refusal does not end the series
                EXPECT_FALSE(Done1());
                EXPECT_TRUE(toasts.empty());
                break;
            case kTimeOutThenLate:
                // Moves the test clock by 150, past the limit of 100, so nothing really waits; the
                // pump then lets the time-out be handled.
                pt::AdvanceClock(150);
                pt::Pump();
                EXPECT_FALSE(config->IsSyncWaiting());
                EXPECT_EQ(toasts, std::vector<std::wstring>{block_dialogs::NoAnswerText().GetString()});
                server.AnswerAll(true);  // the late answer: nobody applies it, the server re-reads
                // For the view's removal this also shows that a time-out ends the series, unlike a
                // refusal: the second block is never asked for.
                EXPECT_EQ(server.asked.size(), 1u);
                EXPECT_FALSE(Done1());
                EXPECT_EQ(server.resyncs, 1);
                break;
            case kSecondWhileWaiting:
                Second();
                pt::Pump();
                EXPECT_EQ(toasts, std::vector<std::wstring>{block_dialogs::WaitingText().GetString()});
                EXPECT_EQ(server.asked.size(), 1u);
                server.AnswerAll(true);
                // Still only the first request's blocks, so the refused request was dropped and
                // not kept for later.
                EXPECT_EQ(server.AskedBlocks(), blocks1);
                EXPECT_TRUE(Done1());   // the answer went to its own request
                EXPECT_FALSE(Done2());  // and not to the refused one
                break;
            case kAnswerAfterClose:
                Close();
                pt::Pump();
                server.AnswerAll(true);
                EXPECT_TRUE(Done1());  // the frame asked, the frame applies
                EXPECT_TRUE(toasts.empty());
                break;
            }
            // Whatever the step, the frame must end idle: no id, no name and no queued block left,
            // or the next case's request would be refused as a second one.
            EXPECT_FALSE(config->IsSyncWaiting());
            EXPECT_EQ(frame->GetPendingUserBlockRequest(), 0);
            EXPECT_TRUE(frame->GetPendingUserBlockName().IsEmpty());
            EXPECT_EQ(frame->GetQueuedUserBlocks().GetSize(), 0);

            // The strip goes before its parent. Where the close step has already destroyed them
            // the handles are null and both calls are skipped.
            if (strip && strip->GetSafeHwnd())
                strip->DestroyWindow();
            if (holder && holder->GetSafeHwnd())
                holder->DestroyWindow();
            // The report's handle is null for the other callers, and either page may be closed
            // already, so each handle is tested first.
            for (HWND h : {hReportPage, hCasePage})
                if (h && ::IsWindow(h))
                    ::DestroyWindow(h);
            pt::Pump();
        }
    }
}

// The hot radar's "删除自选股": the merchandise the page's right click chose leaves the user's
// watch list once the server agrees; without a merchandise nothing is asked.
TEST_F(UserBlockRequests, TheHotRadarsMenuRemovesFromTheWatchListThroughTheServer)
{
    const CString kDefault = CUserBlockManager::GetDefaultUserOptionsBlockName();
    const std::vector<CMerch*> m = Merchs(1);
    ASSERT_EQ(m.size(), 1u);
    SetBlocks({kDefault, kA});
    // The merchandise is put in two blocks, so that the end of the test can tell a removal from
    // the watch list from a removal everywhere.
    Store().AddMerchToUserBlock(m[0], kDefault, 1, false, false);
    Store().AddMerchToUserBlock(m[0], kA, 1, false, false);
    ScriptedBlockServer& server = scripted->server;
    CIoViewRadar radar;
    radar.SetCenterManager(center);
    ASSERT_TRUE(radar.CreateEx(0, AfxRegisterWndClass(0), L"", WS_CHILD, CRect(0, 0, 50, 50), host, 4790));
    pt::Pump();
    server.Reset();

    radar.SendMessage(WM_COMMAND, CIoViewRadar::kCmdDelFromWatch);
    pt::Pump();
    EXPECT_TRUE(server.asked.empty()) << "no merchandise chosen yet";

    // Stands in for the page's right click: it gives the radar the merchandise that the same
    // command lacked a moment ago.
    radar.OnVDataMerchChanged(m[0]->GetMarketId(), m[0]->GetCode(), m[0]);
    radar.SendMessage(WM_COMMAND, CIoViewRadar::kCmdDelFromWatch);
    pt::Pump();
    ASSERT_EQ(server.asked.size(), 1u);
    EXPECT_EQ(server.asked[0].request.m_StrName, kDefault);
    EXPECT_TRUE(In(m[0], kDefault)) << "nothing changes before the answer";
    server.AnswerAll(true);
    EXPECT_FALSE(In(m[0], kDefault));
    EXPECT_TRUE(In(m[0], kA)) << "only the watch list";
    // The radar is a local object, so its window is closed here, while the object is whole and
    // before TearDown destroys the parent.
    radar.DestroyWindow();
}
