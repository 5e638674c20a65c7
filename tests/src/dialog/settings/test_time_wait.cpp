// The please-wait box: the countdown that ends a run with N seconds after N + 1 ticks with the
// seconds in the Cancel caption, no countdown for 0 seconds, and a second run refused while
// the box is shown, modal or modeless.
#include "dialog/settings/DlgTimeWait.h"

#include "afx.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The buffer starts zeroed, so a box with no window or no Cancel control gives an empty string.
std::wstring CancelCaptionOf(CDlgTimeWait* p)
{
    wchar_t buf[64] = {};
    ::GetDlgItemTextW(p->GetSafeHwnd(), IDCANCEL, buf, 64);
    return buf;
}

// SetOnShown takes a plain function and a void pointer, which cannot carry a capturing lambda. Run
// turns the context back into the driver and calls its lambda. Only the driver's address is handed
// over, so it has to live until the run has ended.
struct WaitDriver {
    std::function<void(CDlgTimeWait*)> drive;
    static void Run(CDlgTimeWait* p, void* ctx) { static_cast<WaitDriver*>(ctx)->drive(p); }
};

}  // namespace

TEST(TimeWait, CountdownEndsAfterOneTickMoreThanItsSeconds)
{
    CWinApp app(L"vexatest");
    struct Case {
        int seconds;
        bool countdown;
        // The first entry is the caption on opening, the next ones follow each tick. With 2
        // seconds, tick 1 still shows 2, tick 2 shows 1 and tick 3 shows 0, which makes three
        // ticks.
        std::vector<std::wstring> captions;  // before each tick
    } const cases[] = {
        {2, true, {L"取消(2)", L"取消(2)", L"取消(1)", L"取消(0)"}},
        {0, true, {L"取消"}},
        {3, false, {L"取消", L"取消", L"取消", L"取消"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        CDlgTimeWait Dlg;
        int iTicks = 0;
        std::vector<std::wstring> captions;
        WaitDriver d{[&](CDlgTimeWait* p) {
            captions.push_back(CancelCaptionOf(p));
            // Ticks until the countdown runs out (a box without a timer is closed by its caller).
            while (c.seconds > 0 && p->GetSecondsLeft() >= 0 && iTicks <= c.seconds + 3) {
                ::SendMessageW(p->GetSafeHwnd(), WM_TIMER, CDlgTimeWait::kTimerCountdown, 0);
                ++iTicks;
                captions.push_back(CancelCaptionOf(p));
            }
            // With 0 seconds nothing ends the run by itself, so the driver must close the box or
            // RunModal would not return.
            if (c.seconds <= 0)
                p->CloseWait(IDOK);
        }};
        Dlg.SetOnShown(&WaitDriver::Run, &d);
        const int r = Dlg.RunModal(c.countdown, c.seconds, TRUE, L"刷新行情数据", L"请稍等...");
        if (c.seconds > 0) {
            EXPECT_EQ(iTicks, c.seconds + 1);
            EXPECT_EQ(r, IDCANCEL);
        } else {
            EXPECT_EQ(iTicks, 0);
            EXPECT_EQ(r, IDOK);
        }
        // The row of 3 seconds without a countdown makes five reads, one on opening and four after
        // ticks, against four expected captions. The surplus is cut off; too few reads still fail
        // the comparison.
        captions.resize(std::min(captions.size(), c.captions.size()));
        EXPECT_EQ(captions, c.captions);
        EXPECT_FALSE(Dlg.IsShown());
    }
}

TEST(TimeWait, ASecondRunWhileShownIsRefused)
{
    CWinApp app(L"vexatest");
    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, L"main"));
    app.m_pMainWnd = pFrame;
    {
        CDlgTimeWait Dlg;
        int iInner = 0, iModeless = 0;
        // This runs inside the outer RunModal, so the same object is asked to run again while its
        // box is up. The outer run must still return the IDOK given to CloseWait, which shows that
        // the refused calls left it undisturbed.
        WaitDriver d{[&](CDlgTimeWait* p) {
            iInner = p->RunModal(FALSE, 0, FALSE, L"x", L"y");
            iModeless = p->ShowModeless(FALSE, 0, FALSE, L"x", L"y");
            p->CloseWait(IDOK);
        }};
        Dlg.SetOnShown(&WaitDriver::Run, &d);
        EXPECT_EQ(Dlg.RunModal(FALSE, 0, TRUE, L"计算", L"请稍等..."), IDOK);
        EXPECT_EQ(iInner, -1);
        EXPECT_EQ(iModeless, -1);
    }
    {
        auto* pDlg = new CDlgTimeWait;
        // A modeless start returns 0 at once, with the box still open, whereas a refusal returns
        // -1.
        ASSERT_EQ(pDlg->ShowModeless(FALSE, 0, TRUE, L"导出", L"请稍等..."), 0);
        EXPECT_EQ(pDlg->GetMode(), CDlgTimeWait::EMModeless);
        EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(pDlg->GetSafeHwnd(), IDCANCEL)));
        pDlg->SetProgress(3, 3);
        EXPECT_EQ(::SendDlgItemMessageW(pDlg->GetSafeHwnd(), CDlgTimeWait::IDC_PROGRESS, PBM_GETPOS, 0, 0), 3);
        EXPECT_EQ(pDlg->RunModal(FALSE, 0, FALSE, L"x", L"y"), -1);
        pDlg->CloseWait(IDOK);
        EXPECT_EQ(pDlg->GetMode(), CDlgTimeWait::EMNone);
        EXPECT_FALSE(::IsWindow(pDlg->GetSafeHwnd()));
        pDlg->SetPrompt(L"已关闭");  // no window: only stored
        EXPECT_EQ(pDlg->GetPrompt(), L"已关闭");
        delete pDlg;
    }
    // The frame is taken off the application first, because MFC ends the application when its main
    // window is destroyed.
    app.m_pMainWnd = nullptr;
    pFrame->DestroyWindow();
}
