// The followed-brokers dialog: its rows from the store (merchandise in the store's order, the
// brokers of each by their text), × removing exactly one broker, the colour cell picking a
// colour that the store's listeners hear of at once, a selection that never moves, and the
// list following the dialog's width; pictures in both skins.
#include "ioview/hk/DlgFavBroker.h"

#include "afx.h"
#include "commdlg.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"
#include "../../picture_checks.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "stores/FavBrokerStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pt = platform::test;
namespace pu = platform::ui;

namespace {

// One data row of the grid as the user sees it. merch is the pointer kept in the item data of
// column 0, so a row can be matched with the store by identity and not only by its code text.
struct T_Row {
    CString code;
    CString broker;
    COLORREF color;
    CMerch* merch;
};

// Counts the store's notifications. It is registered in SetUp, so a test that follows brokers
// first has to set calls back to zero before it measures the dialog.
class CRecordingListener : public CBrokerFollowNotify {
public:
    int calls = 0;
    void OnBrokerFollowChanged() override { ++calls; }
};

class FavBrokerDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        CBreed* breed = merchs.AddBreed(3, L"香港");
        CMarketInfo info;
        info.m_iMarketId = 2002;
        info.m_iBreedId = 3;
        info.m_StrCnName = L"香港主板";
        CMarket* market = merchs.AddMarket(*breed, info);
        tencent = merchs.AddMerch(*market, Info(L"00700", L"腾讯控股"));
        hsbc = merchs.AddMerch(*market, Info(L"00005", L"汇丰控股"));
        // The store is one shared instance, so it is emptied before the listener joins; what an
        // earlier test left behind can't show up in the rows or in the count.
        CFavBrokerStore::Instance()->Clear();
        CFavBrokerStore::Instance()->AddListener(&listener);
    }
    void TearDown() override
    {
        // The listener is a member of the fixture and the store outlives it, so it has to be taken
        // out here or the store would keep a dangling pointer. The entries are cleared as well,
        // because they hold merchandise pointers from this fixture's merchs.
        CFavBrokerStore::Instance()->RemoveListener(&listener);
        CFavBrokerStore::Instance()->Clear();
        // The picture test ends in the white skin; going back to black gives the next test the
        // same start.
        CSkinManager::Ins()->ChangeSkinType(ESTBlack, CString(), false);
    }
    static CMerchInfo Info(const wchar_t* code, const wchar_t* name)
    {
        CMerchInfo i;
        i.m_iMarketId = 2002;
        i.m_StrMerchCode = code;
        i.m_StrMerchCnName = name;
        return i;
    }
    // Writes straight to the store and not through the dialog, so the dialog has to pick the entry
    // up by itself.
    static void Follow(CMerch* m, const wchar_t* broker, COLORREF clr)
    {
        T_FavBroker item;
        item.m_pMerch = m;
        item.m_StrBroker = broker;
        item.m_clrBroker = clr;
        CFavBrokerStore::Instance()->AddBroker(item);
    }
    // Two merchandises with two brokers each. One broker of each shares the same colour, so a
    // colour alone doesn't tell which row it belongs to.
    void FollowFour()
    {
        Follow(tencent, L"高盛亚洲", RGB(54, 95, 179));
        Follow(tencent, L"摩根大通", RGB(200, 40, 40));
        Follow(hsbc, L"瑞银证券", RGB(40, 160, 60));
        Follow(hsbc, L"汇丰证券", RGB(54, 95, 179));
    }

    // Runs the dialog with `drive` called once it is shown, then closes it.
    void Run(const std::function<void(HWND)>& drive)
    {
        // The hook gets the dialog's window while DoModal is running, so drive works on live
        // controls. It captures drive by reference, which is why the previous hook has to be back
        // in place before Run returns.
        auto old = pu::SetModalHook([&](HWND h) {
            pt::Pump();
            drive(h);
            // drive may have closed the dialog already. Otherwise it is ended here, so that
            // DoModal returns without a user.
            if (::IsWindow(h))
                ::EndDialog(h, IDCANCEL);
            return false;
        });
        dlg.DoModal();
        pu::SetModalHook(std::move(old));
    }

    // Reads the grid and not the store, skipping the fixed caption row: element i of the result is
    // grid row i + 1. The dialog must be open, so tests copy the result out of the lambda they
    // give to Run.
    std::vector<T_Row> Rows()
    {
        std::vector<T_Row> rows;
        CGridCtrlSys& g = dlg.GetGrid();
        for (int r = g.GetFixedRowCount(); r < g.GetRowCount(); ++r)
            rows.push_back({g.GetItemText(r, 0), g.GetItemText(r, 1), g.GetCell(r, 2)->GetBackClr(),
                            reinterpret_cast<CMerch*>(g.GetItemData(r, 0))});
        return rows;
    }

    // Sends a mouse click to the middle of the cell and pumps messages, so its effects are done
    // when the caller reads the grid. The ASSERT leaves only this function: with a missing cell
    // the test is marked failed but runs on.
    void ClickCell(int r, int c)
    {
        CGridCtrlSys& g = dlg.GetGrid();
        CRect rc;
        ASSERT_TRUE(g.GetCellRect(r, c, &rc));
        pt::Click(g.m_hWnd, rc.CenterPoint().x, rc.CenterPoint().y);
        pt::Pump();
    }

    // The rows the store holds, in its order and the brokers' order.
    std::vector<std::pair<CMerch*, CString>> StoreOrder() const
    {
        // Flattens the store's nested map into (merchandise, broker) pairs. Tests compare with
        // this and don't assume which of the two merchandises comes first.
        CFavBrokerStore::FavMap all;
        CFavBrokerStore::Instance()->GetAllBrokers(all);
        std::vector<std::pair<CMerch*, CString>> out;
        for (const auto& [m, brokers] : all)
            for (const auto& [name, item] : brokers)
                out.emplace_back(m, name);
        return out;
    }

    // Members are destroyed in reverse order, so dlg goes before the listener and the merchandise
    // it shows. Keep dlg last.
    CWinApp app{L"vexatest"};
    CMerchManager merchs;
    CMerch* tencent = nullptr;
    CMerch* hsbc = nullptr;
    CRecordingListener listener;
    CDlgFavBroker dlg;
};

TEST_F(FavBrokerDialog, AnEmptyStoreShowsTheCaptionRowOnly)
{
    std::wstring title;
    std::vector<CString> captions;
    int rows = -1;
    // Values are copied out while the dialog is open and mostly compared afterwards, when its grid
    // window is gone.
    Run([&](HWND h) {
        wchar_t buf[64] = {};
        ::GetWindowTextW(h, buf, 64);
        title = buf;
        CGridCtrlSys& g = dlg.GetGrid();
        rows = g.GetRowCount();
        for (int c = 0; c < g.GetColumnCount(); ++c)
            captions.push_back(g.GetItemText(0, c));
        EXPECT_EQ(g.GetFixedRowCount(), 1);
        EXPECT_EQ(g.GetDlgCtrlID(), CDlgFavBroker::IDC_GRID);
    });
    EXPECT_EQ(title, L"关注经纪管理");
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(captions, (std::vector<CString>{L"商品", L"经纪", L"颜色", L"删除"}));
}

TEST_F(FavBrokerDialog, RowsGroupedByMerchandiseAndBrokersByText)
{
    // Followed before the dialog opens, so this covers the filling at opening and not a later
    // refresh.
    FollowFour();
    std::vector<T_Row> rows;
    Run([&](HWND) { rows = Rows(); });
    const auto order = StoreOrder();
    ASSERT_EQ(rows.size(), 4u);
    ASSERT_EQ(order.size(), 4u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].merch, order[i].first);
        EXPECT_EQ(rows[i].code, order[i].first->GetCode());
        EXPECT_EQ(rows[i].broker, order[i].second);
        T_FavBroker item;
        ASSERT_TRUE(CFavBrokerStore::Instance()->FindBroker(rows[i].merch, rows[i].broker, &item));
        EXPECT_EQ(rows[i].color, item.m_clrBroker);
    }
    // One merchandise's rows stand together, its brokers in ascending order of their text.
    EXPECT_EQ(rows[0].merch, rows[1].merch);
    EXPECT_EQ(rows[2].merch, rows[3].merch);
    EXPECT_NE(rows[1].merch, rows[2].merch);
    // Strictly below zero, so two rows with the same broker would fail as well.
    EXPECT_LT(rows[0].broker.Compare(rows[1].broker), 0);
    EXPECT_LT(rows[2].broker.Compare(rows[3].broker), 0);
}

TEST_F(FavBrokerDialog, CrossRemovesExactlyThatBroker)
{
    FollowFour();
    std::vector<std::vector<T_Row>> after;
    int told = 0;
    Run([&](HWND) {
        // FollowFour has already told the listener about its additions; from here on only the
        // clicks count.
        listener.calls = 0;
        // The first row's broker, then the other one of that merchandise: the last one of it
        // takes the merchandise out of the store.
        ClickCell(1, CDlgFavBroker::kColDelete);
        // Once row 1 is removed the rows below move up, so the same click at row 1 hits the other
        // broker of that merchandise. The sizes go from 4 to 3 to 2.
        after.push_back(Rows());
        ClickCell(1, CDlgFavBroker::kColDelete);
        after.push_back(Rows());
        // The header, the code column and the broker column change nothing.
        ClickCell(0, CDlgFavBroker::kColDelete);
        // Row 1 now belongs to the merchandise that is left, so a wrong removal here would bring
        // the size down to 1.
        ClickCell(1, CDlgFavBroker::kColMerch);
        ClickCell(1, CDlgFavBroker::kColBroker);
        after.push_back(Rows());
        told = listener.calls;
    });
    const auto first = StoreOrder();  // what is left
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].size(), 3u);
    EXPECT_EQ(after[1].size(), 2u);
    EXPECT_EQ(after[2].size(), 2u);
    ASSERT_EQ(first.size(), 2u);
    // Both remaining pairs should belong to one merchandise, so the one missing from the first
    // pair is the one that was emptied.
    CMerch* gone = first[0].first == tencent ? hsbc : tencent;
    EXPECT_TRUE(CFavBrokerStore::Instance()->GetBrokers(gone).empty());
    CFavBrokerStore::FavMap all;
    CFavBrokerStore::Instance()->GetAllBrokers(all);
    EXPECT_EQ(all.count(gone), 0u);  // the merchandise left the store with its last broker
    EXPECT_EQ(all.size(), 1u);
    for (const T_Row& r : after[2])
        EXPECT_NE(r.merch, gone);
    EXPECT_EQ(told, 2);  // each removal told the listeners once
}

TEST_F(FavBrokerDialog, ColourCellPicksAColourAndCancelKeepsIt)
{
    FollowFour();
    const auto order = StoreOrder();
    COLORREF offered = 0;
    int answered = 0;
    bool ok = true;
    // Stands in for the system colour dialog: its return value plays OK (true) or Cancel (false).
    // ok is captured by reference, so the test can change the answer between two clicks.
    auto oldHook = pu::SetCommonDialogHook([&](int kind, void* data) {
        EXPECT_EQ(kind, pu::kColorDialog);
        auto* cc = static_cast<CHOOSECOLORW*>(data);
        // On entry rgbResult holds the colour the dialog would start with. Each call overwrites
        // offered, so after Run it belongs to the second, cancelled click.
        offered = cc->rgbResult;
        // Red is written even when the answer is Cancel, so a dialog that took the result without
        // looking at the answer would fail.
        cc->rgbResult = RGB(255, 0, 0);
        ++answered;
        return ok;
    });
    std::vector<T_Row> picked, cancelled;
    int toldAfterPick = 0, toldAfterCancel = 0;
    Run([&](HWND) {
        listener.calls = 0;
        // Grid row 2 is element 1 of picked and of order; row 3 below is element 2.
        ClickCell(2, CDlgFavBroker::kColColor);
        picked = Rows();
        toldAfterPick = listener.calls;
        ok = false;
        ClickCell(3, CDlgFavBroker::kColColor);
        cancelled = Rows();
        toldAfterCancel = listener.calls;
    });
    pu::SetCommonDialogHook(std::move(oldHook));
    EXPECT_EQ(answered, 2);
    ASSERT_EQ(picked.size(), 4u);
    EXPECT_EQ(picked[1].color, RGB(255, 0, 0));
    // GetBrokers maps a broker's text directly to its colour, whereas the maps from GetAllBrokers
    // hold whole items.
    EXPECT_EQ(CFavBrokerStore::Instance()->GetBrokers(order[1].first)[order[1].second], RGB(255, 0, 0));
    EXPECT_EQ(toldAfterPick, 1);
    // The cancelled dialog was offered the broker's colour and nothing changed.
    T_FavBroker item;
    ASSERT_TRUE(CFavBrokerStore::Instance()->FindBroker(order[2].first, order[2].second, &item));
    EXPECT_EQ(offered, item.m_clrBroker);
    EXPECT_EQ(cancelled[2].color, item.m_clrBroker);
    // Still the one notification from the pick; cancelling told nobody.
    EXPECT_EQ(toldAfterCancel, 1);
}

TEST_F(FavBrokerDialog, SelectionNeverMoves)
{
    FollowFour();
    // The loop also clicks the colour column. Answering Cancel keeps a real dialog from opening
    // and leaves the colours alone.
    pu::SetCommonDialogHook([](int, void*) { return false; });
    Run([&](HWND) {
        CGridCtrlSys& g = dlg.GetGrid();
        for (int c = 0; c < CDlgFavBroker::kColumns - 1; ++c) {  // not ×: the rows stay
            ClickCell(2, c);
            EXPECT_FALSE(g.GetFocusCell().IsValid()) << c;
            EXPECT_EQ(g.GetSelectedCount(), 0) << c;
        }
        // The arrow key is the other way a grid moves its focus cell, so it is tried besides the
        // mouse.
        pt::KeyPress(VK_DOWN);
        pt::Pump();
        EXPECT_FALSE(g.GetFocusCell().IsValid());
    });
    pu::SetCommonDialogHook(nullptr);
    EXPECT_EQ(StoreOrder().size(), 4u);
}

TEST_F(FavBrokerDialog, WiderDialogWidensTheColumnsAndKeepsTheBarRight)
{
    FollowFour();
    Run([&](HWND h) {
        CGridCtrlSys& g = dlg.GetGrid();
        // Brings the bar and the grid into the dialog's client coordinates, since GetWindowRect
        // answers in screen coordinates. It returns the broker column's width so that the two
        // sizes can be compared; because it returns a value, it can use EXPECT but not ASSERT.
        auto check = [&](const char* what) {
            SCOPED_TRACE(what);
            CRect client, bar, grid;
            dlg.GetClientRect(&client);
            dlg.GetScrollBar().GetWindowRect(&bar);
            dlg.ScreenToClient(&bar);
            g.GetWindowRect(&grid);
            dlg.ScreenToClient(&grid);
            EXPECT_EQ(bar.right, client.right);
            EXPECT_EQ(bar.Width(), dlg.GetScrollBar().GetFitHorW());
            EXPECT_EQ(grid.right, bar.left);
            int total = 0;
            for (int c = 0; c < g.GetColumnCount(); ++c)
                total += g.GetColumnWidth(c);
            // The columns have to fill the grid up to 4 pixels, so no empty strip is left beside
            // the last one.
            EXPECT_GE(total, grid.Width() - 4);
            return g.GetColumnWidth(1);
        };
        const int before = check("as opened");
        CRect rc;
        ::GetWindowRect(h, &rc);
        ::SetWindowPos(h, nullptr, 0, 0, rc.Width() + 200, rc.Height(), SWP_NOMOVE | SWP_NOZORDER);
        pt::Pump();
        const int after = check("200 pixels wider");
        // The 200 extra pixels are shared among four columns; more than 30 of them must reach this
        // one, so stretching only the last column would fail.
        EXPECT_GT(after, before + 30);
        // Rows keep the default height from the dialog's font.
        EXPECT_EQ(g.GetRowHeight(1), dlg.GetRowHeight());
    });
}

TEST_F(FavBrokerDialog, PicturesInBothSkins)
{
    Follow(tencent, L"高盛亚洲", RGB(54, 95, 179));
    Follow(tencent, L"摩根大通", RGB(200, 40, 40));
    Follow(hsbc, L"瑞银证券", RGB(40, 160, 60));
    for (int skin : {ESTBlack, ESTWhite}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        // A new dialog for each skin, created after the skin has changed, so none of its controls
        // carry colours from the skin before. The fixture's dlg isn't used here.
        CDlgFavBroker d;
        auto old = pu::SetModalHook([&](HWND h) {
            pt::Pump();
            EXPECT_TRUE(picture::SavedWithItsTexts(h, skin == ESTWhite ? "fav_broker_dialog_white.png" : "fav_broker_dialog_black.png"));
            ::EndDialog(h, IDCANCEL);
            return false;
        });
        d.DoModal();
        pu::SetModalHook(std::move(old));
    }
}

} // namespace
