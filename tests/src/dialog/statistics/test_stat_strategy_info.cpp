// The strategy signals of one K-line mark: their row texts, and the header row alone when the
// dialog has no signals.
#include "dialog/statistics/DlgStrategyInfomation.h"

#include "ctrlpack/SkinManager.h"
#include "platform_test.h"
#include "quotemodel/GmtTime.h"

#include "afxdialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// FormatRow is called on the class, with no dialog created, so the texts are checked on their own.
// It fills four strings in column order: name, time, direction, price.
TEST(StatStrategyInfo, RowTextsOfASignal)
{
    // Times go in as market clock times and must come back as the same clock, with seconds cut off
    // rather than rounded: 23:59:59 stays 12-31 23:59. Prices are rounded to two decimals, so
    // 0.126 reads 0.13.
    struct Case {
        const char* what;
        int64_t time;
        int direction;
        float price;
        std::vector<std::wstring> want;
    } cases[] = {
        {"a buy: the minute, not the second", GmtTimeFromMarketTime(2026, 3, 3, 9, 35, 7).GetTime(), 1, 12.5f,
         {L"甲", L"03-03 09:35", L"买入", L"12.50"}},
        {"a sell just before midnight", GmtTimeFromMarketTime(2026, 12, 31, 23, 59, 59).GetTime(), 0, 0.126f,
         {L"甲", L"12-31 23:59", L"卖出", L"0.13"}},
        {"any non-zero direction buys", GmtTimeFromMarketTime(2026, 1, 5, 14, 0, 0).GetTime(), 7, 1000,
         {L"甲", L"01-05 14:00", L"买入", L"1000.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        T_StrategyRecord r;
        r.m_StrStrategyName = L"甲";
        r.m_iTradeTime = c.time;
        r.m_iDirector = c.direction;
        r.m_fPrice = c.price;
        CString a[4];
        CDlgStrategyInfomation::FormatRow(r, a);
        EXPECT_EQ((std::vector<std::wstring>{a[0].GetString(), a[1].GetString(), a[2].GetString(), a[3].GetString()}),
                  c.want);
    }
}

TEST(StatStrategyInfo, WithoutSignalsOnlyTheHeaderRowShows)
{
    // The start value -1 is no possible row count, so the test fails if the hook never reaches the
    // dialog.
    int iRows = -1;
    std::wstring head;
    // The hook has to be set before DoModal, which returns only once the dialog is closed; the
    // grid is therefore read, and the close sent, from inside it.
    auto old = platform::ui::SetModalHook([&](HWND h) {
        auto* pDlg = dynamic_cast<CDlgStrategyInfomation*>(CWnd::FromHandlePermanent(h));
        if (!pDlg)
            return false;
        iRows = pDlg->GetGrid().GetRowCount();
        // A bar follows each text, so a missing, extra or moved column changes the joined string.
        for (int c = 0; c < pDlg->GetGrid().GetColumnCount(); ++c)
            head += pDlg->GetGrid().GetItemText(0, c).GetString() + std::wstring(L"|");
        ::SendMessageW(h, WM_CLOSE, 0, 0);
        return false;
    });
    CDlgStrategyInfomation Dlg(nullptr);
    Dlg.DoModal();
    // The hook refers to locals of this test, so the previous one is put back before they go out
    // of scope.
    platform::ui::SetModalHook(old);
    EXPECT_EQ(iRows, 1);
    EXPECT_EQ(head, L"策略名称|时间|交易方向|建议价格|");
}

// The dialog in both skins: its rows on the skin's grid background, readable in either.
TEST(StatStrategyInfo, PictureInBothSkins)
{
    StrategyRecordMap m;
    const int64_t t = GmtTimeFromMarketTime(2026, 3, 3, 9, 35, 7).GetTime();
    const wchar_t* aNames[] = {L"均线突破", L"量价齐升", L"趋势跟踪"};
    for (int i = 0; i < 3; ++i) {
        T_StrategyRecord r;
        r.m_StrStrategyName = aNames[i];
        r.m_iTradeTime = t;
        // The middle record is the sell: directions run 1, 0, 1 and prices 12.5, 13.5, 14.5.
        r.m_iDirector = i != 1;
        r.m_fPrice = 12.5f + float(i);
        m.emplace(t, r);
    }
    for (int skin : {ESTBlack, ESTWhite}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        COLORREF clrCell = 0, clrBelow = 0;
        bool bRendered = false;
        auto old = platform::ui::SetModalHook([&](HWND h) {
            auto* pDlg = dynamic_cast<CDlgStrategyInfomation*>(CWnd::FromHandlePermanent(h));
            if (!pDlg)
                return false;
            platform::test::Pump();
            bRendered = platform::test::RenderToPng(
                h, platform::test::OutputPath(skin == ESTWhite ? "strategy_info_white.png" : "strategy_info_black.png"));
            // A spot of the second row's first cell left of its text, and the grid's empty area.
            CRect rcCell;
            // The cell's rectangle starts in the grid's client coordinates and goes through the
            // screen to the dialog's.
            pDlg->GetGrid().GetCellRect(2, 0, &rcCell);
            pDlg->GetGrid().ClientToScreen(&rcCell);
            pDlg->ScreenToClient(&rcCell);
            CRect rcWindow, rcClient;
            ::GetWindowRect(h, &rcWindow);
            CPoint ptClient(0, 0);
            ::ClientToScreen(h, &ptClient);
            // Pixels are addressed from the window's corner, frame included. With the window at
            // (100, 100) and its client area at (108, 131), dx is 8 and dy 31.
            const int dx = ptClient.x - rcWindow.left, dy = ptClient.y - rcWindow.top;
            clrCell = platform::test::RenderedPixel(h, rcCell.left + dx + 3, rcCell.CenterPoint().y + dy);
            ::GetClientRect(h, &rcClient);
            clrBelow = platform::test::RenderedPixel(h, rcClient.CenterPoint().x + dx, rcClient.bottom - 10 + dy);
            ::SendMessageW(h, WM_CLOSE, 0, 0);
            return false;
        });
        CDlgStrategyInfomation Dlg(t, &m, nullptr);
        Dlg.DoModal();
        platform::ui::SetModalHook(old);
        EXPECT_TRUE(bRendered);
        // Both colours start as 0 and would also match if nothing had been read; the check of
        // bRendered above rules that out.
        EXPECT_EQ(clrCell, clrBelow) << "skin " << skin << ": rows on the grid's own background";
    }
    // The skin manager is shared by the whole process, so the white skin must not stay on after
    // this test.
    CSkinManager::Ins()->ChangeSkinType(ESTBlack, CString(), false);
}
