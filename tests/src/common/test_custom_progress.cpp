// The self-drawn progress bar: gradient bands up to the position, flat blue after,
// the percentage in white; positions set from a worker reach the window's thread.
#include "common/CustomProgress.h"

#include "afx.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"
#include "../picture_checks.h"

#include <gtest/gtest.h>

#include <thread>

namespace pt = platform::test;

namespace {

constexpr COLORREF kBk = RGB(26, 130, 240);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A 208 x 24 bar on a plain popup.
struct BarHost {
    HWND host = nullptr;
    CCustomProgress bar;
    explicit BarHost(int width = 208)
    {
        host = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 40, 40, width + 20, 44, nullptr, nullptr,
                                 nullptr, nullptr);
        bar.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 10 + width, 34), CWnd::FromHandle(host), 1001);
        pt::Pump();
    }
    ~BarHost()
    {
        bar.DestroyWindow();
        ::DestroyWindow(host);
        pt::Pump();
    }
    int WhiteCount(const pt::Capture& c) const
    {
        int n = 0;
        // Text over the gradient is smoothed: count pixels close to white.
        for (COLORREF px : c.pixels)
            n += GetRValue(px) >= 230 && GetGValue(px) >= 230 && GetBValue(px) >= 230;
        return n;
    }
};

COLORREF Band(int i)
{
    // Start RGB(60,190,250), end RGB(17,130,146): 104 bands.
    auto comp = [i](int s, int e) { return int(float(s) + float(i) * (float(e - s) / 104.0f)) & 0xFF; };
    return RGB(comp(60, 17), comp(190, 130), comp(250, 146));
}

} // namespace

TEST(CustomProgress, PaintsPerPosition)
{
    struct Case {
        int pos;
        int gradientEnd;  // first x painted flat blue (-1: none, 0: all flat)
        bool text;
    } cases[] = {
        {0, 0, false},      // the lower bound shows no progress and no text
        {15, 32, true},     // done width 31: bands of 2 px, the crossing band is drawn whole
        {45, 94, true},     // 93.6 -> 93, band 46 ends at 94
        {100, -1, true},    // all gradient
        {101, 0, false},    // above the upper bound: flat, no text
        {-3, 0, false},
    };
    BarHost h;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        h.bar.SetPos(c.pos);
        pt::Pump();
        EXPECT_EQ(h.bar.GetPos(), c.pos);
        pt::Capture cap = pt::CaptureWindow(h.bar.GetSafeHwnd());
        ASSERT_EQ(cap.width, 208);
        const int y = 2;  // above the text
        if (c.gradientEnd == 0) {
            EXPECT_EQ(cap.at(0, y), kBk);
            EXPECT_EQ(cap.at(207, y), kBk);
        } else {
            EXPECT_EQ(cap.at(0, y), RGB(60, 190, 250));
            EXPECT_EQ(cap.at(1, y), RGB(60, 190, 250));
            EXPECT_EQ(cap.at(2, y), Band(1));
            if (c.gradientEnd > 0) {
                EXPECT_EQ(cap.at(c.gradientEnd - 1, y), Band((c.gradientEnd - 1) / 2));
                EXPECT_EQ(cap.at(c.gradientEnd, y), kBk);
                EXPECT_EQ(cap.at(207, y), kBk);
            } else {
                EXPECT_EQ(cap.at(207, y), RGB(17, 130, 147));  // nearly the end colour
            }
        }
        EXPECT_EQ(h.WhiteCount(cap) > 0, c.text);
    }
}

TEST(CustomProgress, TextModeShowsTheTextOverFlatBlue)
{
    BarHost h;
    h.bar.m_bTextMode = TRUE;
    h.bar.m_strText = L"正在导入";
    h.bar.SetPos(50);
    pt::Pump();
    pt::Capture cap = pt::CaptureWindow(h.bar.GetSafeHwnd());
    EXPECT_EQ(cap.at(0, 2), kBk);
    EXPECT_GT(h.WhiteCount(cap), 0);
}

TEST(CustomProgress, WorkerPositionsAreStoredAndPaintedOnTheWindowThread)
{
    BarHost h;
    DWORD uiThread = ::GetCurrentThreadId();
    DWORD workerThread = 0;
    std::thread worker([&] {
        workerThread = ::GetCurrentThreadId();
        for (int pos : {15, 45, 75})
            h.bar.SetPos(pos);  // must not wait for the UI thread
    });
    worker.join();
    ASSERT_NE(workerThread, uiThread);
    EXPECT_EQ(h.bar.GetPos(), 0) << "the worker wrote the position itself";
    pt::Pump();
    EXPECT_EQ(h.bar.GetPos(), 75);
    EXPECT_EQ(h.bar.SendMessage(PBM_GETPOS, 0, 0), 75);
    pt::Capture cap = pt::CaptureWindow(h.bar.GetSafeHwnd());
    // 75% of 208 = 156: band 78 ends at 158.
    EXPECT_EQ(cap.at(157, 2), Band(78));
    EXPECT_EQ(cap.at(158, 2), kBk);
}

TEST(CustomProgress, ScreenshotsInBothSkins)
{
    const int old = CSkinManager::GetSkinType();
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        BarHost h(300);
        for (int pos : {0, 15, 60, 100}) {
            h.bar.SetPos(pos);
            pt::Pump();
            std::string name = std::string("custom_progress_") + (skin ? "white_" : "black_") + std::to_string(pos) + ".png";
            EXPECT_TRUE(picture::SavedWithItsTexts(h.host, name));
        }
    }
    CSkinManager::Ins()->ChangeSkinType(old, CString(), false);
}
