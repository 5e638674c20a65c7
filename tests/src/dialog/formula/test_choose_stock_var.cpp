// The merchandise picker over the embedded market: a market's merchandise in the owner-data
// list, single and multiple choice, a block tab, the keyboard spirit's quick pick, and what
// the offline download dialog's "+" gets from it.
#include "afx.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/session_support.h"
#include "centerhub/BlockConfig.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/blocks/KeyBoardOldDlg.h"
#include "dialog/formula/DlgChooseStockVar.h"
#include "dialog/login/DlgDownLoad.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "platform_test.h"
#include "../../picture_checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

// Comparing as UTF-8 lets the expectations use plain narrow literals and print readably on
// failure. The converted text is copied into the string before the CW2A temporary goes away.
std::string U8(const CString& s) { return std::string(CW2A(s.GetString(), CP_UTF8)); }

// The using declarations make these members of CMainFrame callable from the tests without changing
// the class itself.
class PickerFrame : public CMainFrame {
public:
    using CMainFrame::BuildHotKeyList;
    using CMainFrame::ChooseStocksByDialog;
    using CMainFrame::HasStockChooser;
};

// The raw pointers are filled in by OpenFrameWithBlankPage and stay null if SetUp stops before
// that, which is why TearDown checks the frame first.
struct ChooseStocks : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    PickerFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    std::filesystem::path home;

    void SetUp() override
    {
        home = apptest::MakeTestHome("choose-stocks");
        // The home root must point to the test folder before the frame opens. The current resource
        // path is passed back in, so that root stays as it was.
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"chooser", center, frame, hFrame, page, host));
        // The keyboard spirit looks up typed codes in this list, so the tests that type into the
        // code box depend on it.
        frame->BuildHotKeyList();
    }
    void TearDown() override
    {
        // SetUp may have failed halfway, or the window may already be gone. The spirit is closed
        // while its frame still exists, and the session ends only after both.
        if (frame && ::IsWindow(hFrame)) {
            frame->CloseKeyBoardOldDlg();
            frame->DestroyWindow();
        }
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }
    // Runs the picker through ChooseStocksByDialog with `script` once it is open; a picker
    // the script leaves open is cancelled.
    static int Choose(CArray<CMerch*, CMerch*>& out, int multiple, const std::function<void(CDlgChooseStockVar&, HWND)>& script)
    {
        // The hook runs when a modal dialog opens. It captures locals by reference, so it must be
        // taken out again before Choose returns.
        auto old = platform::ui::SetModalHook([&](HWND h) {
            // Other dialogs, and windows without a permanent C++ object, give null here and are
            // left alone.
            auto* dlg = dynamic_cast<CDlgChooseStockVar*>(CWnd::FromHandlePermanent(h));
            if (!dlg)
                return false;
            script(*dlg, h);
            // A dialog that the script has ended can still be a window but is no longer visible,
            // so both are checked. The cancel is posted rather than sent, so it is handled after
            // the hook has returned.
            if (::IsWindow(h) && ::IsWindowVisible(h))
                ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            return false;
        });
        const int result = ChooseStocksByDialog(out, multiple, 0, nullptr);
        platform::ui::SetModalHook(old);
        return result;
    }
    static void SelectRow(CListCtrl& list, int row)
    {
        // The mask covers both bits for every row, so the rows other than the chosen one are
        // cleared in the same pass. Callers pump messages afterwards before they read the right
        // list.
        for (int i = 0; i < list.GetItemCount(); ++i)
            list.SetItemState(i, i == row ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // The left list's row of the market.
    static int MarketRow(CDlgChooseStockVar& dlg, int marketId)
    {
        // The item data is read as a CMarket pointer, which holds on the first tab only. On a
        // block tab it carries a block id, so this helper must not be used there.
        CListCtrl& groups = dlg.GetGroups();
        for (int i = 0; i < groups.GetItemCount(); ++i)
            if (const auto* m = reinterpret_cast<const CMarket*>(groups.GetItemData(i)); m && m->GetMarketId() == marketId)
                return i;
        return -1;
    }
    CMarket* Shanghai() const { return center->GetMerchManager()->FindMarket(1); }
};

} // namespace

TEST_F(ChooseStocks, AMarketsMerchandiseInListOrderBySelectionDoubleClickOrAll)
{
    CMarket* market = Shanghai();
    ASSERT_NE(market, nullptr);
    // The cases select rows up to index 3, so the market needs at least four entries.
    ASSERT_GT(market->m_MerchsPtr.GetSize(), 3);
    // A count of size_t(-1) stands for the whole market, whose size is known only at run time.
    const struct {
        const char* what;
        int multiple;
        std::vector<int> rows;  // selected, then OK; empty: "全选" (multiple) or nothing
        bool doubleClick;
        int result;
        size_t count;
    } cases[] = {
        {"single, a row and OK", 0, {2}, false, 1, 1},
        {"single, a double click", 0, {1}, true, 1, 1},
        {"single, OK without a row stays open", 0, {}, false, 0, 0},
        {"multiple, two rows in row order", 1, {3, 1}, false, 1, 2},
        {"multiple, select all", 1, {}, false, 1, size_t(-1)},
    };
    for (const auto& c : cases) {
        CArray<CMerch*, CMerch*> out;
        // If the picker appended instead of clearing first, this null would make a single choice
        // return two entries and fail the size check.
        out.Add(nullptr);  // emptied first
        bool stayed = false;
        const int result = Choose(out, c.multiple, [&](CDlgChooseStockVar& d, HWND h) {
            EXPECT_EQ(::IsWindowVisible(::GetDlgItem(h, CDlgChooseStockVar::IDC_SELECT_ALL)) != FALSE, c.multiple != 0);
            // The lambda is called on the spot to read the first tab's caption. Without tabs the
            // text is empty and the comparison fails instead of reading a tab that is not there.
            EXPECT_EQ(U8(d.GetTab().GetItemCount() > 0 ? [&] {
                          wchar_t buf[64] = {};
                          TCITEM item{};
                          item.mask = TCIF_TEXT;
                          item.pszText = buf;
                          item.cchTextMax = 64;
                          d.GetTab().GetItem(0, &item);
                          return CString(buf);
                      }()
                                                    : CString()),
                      "全部市场");
            EXPECT_EQ(d.GetMerchs().GetItemCount(), 0) << "nothing before a market is chosen";
            SelectRow(d.GetGroups(), MarketRow(d, 1));
            pt::Pump();
            // A failing ASSERT leaves just this script. Choose then cancels the picker, and the
            // checks after it still run.
            ASSERT_EQ(d.GetMerchs().GetItemCount(), int(market->m_MerchsPtr.GetSize())) << c.what;
            EXPECT_EQ(U8(d.GetMerchs().GetItemText(0, 0)), U8(market->m_MerchsPtr[0]->GetCode()));
            EXPECT_EQ(U8(d.GetMerchs().GetItemText(0, 1)), U8(market->m_MerchsPtr[0]->m_MerchInfo.m_StrMerchCnName));
            if (c.rows.empty() && c.multiple) {
                ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(CDlgChooseStockVar::IDC_SELECT_ALL, BN_CLICKED), 0);
            } else {
                // Rows {3, 1} are selected in that order on purpose: the result must come back as
                // 1, 3, in row order rather than in click order.
                for (int r : c.rows)
                    d.GetMerchs().SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
            }
            if (c.doubleClick) {
                // The notification is built by hand because no mouse is involved. The row is
                // already selected above, and iItem names the same one, so a double-click case
                // needs at least one entry in rows.
                NMITEMACTIVATE n{};
                n.hdr.hwndFrom = d.GetMerchs().GetSafeHwnd();
                n.hdr.idFrom = CDlgChooseStockVar::IDC_MERCHS;
                n.hdr.code = NM_DBLCLK;
                n.iItem = c.rows[0];
                ::SendMessageW(h, WM_NOTIFY, CDlgChooseStockVar::IDC_MERCHS, LPARAM(&n));
            } else {
                ::SendMessageW(h, WM_COMMAND, IDOK, 0);
            }
            pt::Pump();
            // This is read before Choose cancels a picker left open, so it tells a refused OK from
            // one that closed the dialog.
            stayed = ::IsWindow(h) && ::IsWindowVisible(h);
        });
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(stayed, c.result == 0) << c.what;
        const size_t want = c.count == size_t(-1) ? size_t(market->m_MerchsPtr.GetSize()) : c.count;
        ASSERT_EQ(size_t(out.GetSize()), want) << c.what;
        // Sorting gives the expected row order. For "select all" this list is empty and the loop
        // checks nothing, so the last element is compared separately below.
        std::vector<int> rows = c.rows;
        std::sort(rows.begin(), rows.end());
        for (size_t i = 0; i < rows.size() && i < want; ++i)
            EXPECT_EQ(out[INT_PTR(i)], market->m_MerchsPtr[rows[i]]) << c.what;
        if (c.count == size_t(-1)) {
            EXPECT_EQ(out[out.GetSize() - 1], market->m_MerchsPtr[market->m_MerchsPtr.GetSize() - 1]);
        }
    }
}

TEST_F(ChooseStocks, ABlockTabListsTheBlocksAndSwitchingEmptiesTheMerchandise)
{
    CArray<CMerch*, CMerch*> out;
    Choose(out, 1, [&](CDlgChooseStockVar& d, HWND h) {
        // The first tab holds the markets, so a block tab exists only when there are at least two.
        ASSERT_GT(d.GetTab().GetItemCount(), 1) << "a tab per block collection";
        SelectRow(d.GetGroups(), MarketRow(d, 1));
        pt::Pump();
        ASSERT_GT(d.GetMerchs().GetItemCount(), 0);
        for (int skin : {0, 1}) {
            // The skin is changed while the picker is open, so the pictures also show that an open
            // dialog follows the change. The redraw is forced and the messages pumped before each
            // picture is taken.
            CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
            ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
            pt::Pump();
            EXPECT_TRUE(picture::SavedWithItsTexts(h, skin ? "choose_stocks_white.png" : "choose_stocks_black.png"));
        }
        // The rows alternate between two light backgrounds, whatever the skin.
        for (int row : {1, 2}) {
            // The sample is taken 8 pixels in from the right edge of the name column, at mid
            // height. Row 1 is odd and expects the first colour, row 2 the second.
            CRect rc;
            ASSERT_TRUE(d.GetMerchs().GetSubItemRect(row, 1, LVIR_BOUNDS, rc));
            EXPECT_EQ(pt::RenderedPixel(d.GetMerchs().GetSafeHwnd(), rc.right - 8, rc.CenterPoint().y),
                      row % 2 ? RGB(246, 242, 238) : RGB(244, 232, 223))
                << "row " << row;
        }
        CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
        // SetCurSel sends no change notification, so FillGroups is called by hand to do what a
        // click on the tab would lead to.
        d.GetTab().SetCurSel(1);
        d.FillGroups();
        EXPECT_EQ(d.GetMerchs().GetItemCount(), 0) << "nothing chosen on the new tab";
        ASSERT_GT(d.GetGroups().GetItemCount(), 0);
        SelectRow(d.GetGroups(), 0);
        pt::Pump();
        // On a block tab the item data is a block id, not a market pointer, so it is resolved
        // through CBlockConfig.
        const CBlockLikeMarket* block = CBlockConfig::Instance()->FindBlock(int(d.GetGroups().GetItemData(0)));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(d.GetMerchs().GetItemCount(), int(block->m_blockInfo.m_aSubMerchs.GetSize()));
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(CDlgChooseStockVar::IDC_SELECT_ALL, BN_CLICKED), 0);
        ::SendMessageW(h, WM_COMMAND, IDOK, 0);
    });
    ASSERT_GT(out.GetSize(), 0);
}

TEST_F(ChooseStocks, TheKeyboardSpiritPicksExactlyOneEvenInMultipleChoice)
{
    CArray<CMerch*, CMerch*> out;
    // An ASSERT that fails inside the script returns from the script only. This flag lets the test
    // body notice that the spirit never came up.
    bool spiritOpened = false;
    const int result = Choose(out, 1, [&](CDlgChooseStockVar& d, HWND h) {
        SelectRow(d.GetGroups(), MarketRow(d, 1));
        pt::Pump();
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(CDlgChooseStockVar::IDC_SELECT_ALL, BN_CLICKED), 0);
        ::SetDlgItemTextW(h, CDlgChooseStockVar::IDC_CODE, L"600000");
        pt::Pump();
        // The spirit belongs to the main frame, not to the picker, so it is fetched from there.
        auto* spirit = dynamic_cast<CKeyBoardOldDlg*>(frame->GetKeyBoardOldDlg());
        ASSERT_NE(spirit, nullptr);
        spiritOpened = true;
        ASSERT_GE(spirit->GetResults().GetSize(), 1);
        // Enter in the dialog goes to the spirit, whose choice ends the dialog.
        MSG enter{::GetDlgItem(h, CDlgChooseStockVar::IDC_CODE), WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
        // The message goes straight to PreTranslateMessage, where the dialog can pass Enter on
        // before the edit box sees it. True means that it was consumed.
        EXPECT_TRUE(d.PreTranslateMessage(&enter));
        pt::Pump();
    });
    EXPECT_TRUE(spiritOpened);
    EXPECT_EQ(result, 1);
    // The whole market was selected before the code was typed, so a size of one proves that the
    // spirit's entry replaced the selection instead of joining it.
    ASSERT_EQ(out.GetSize(), 1);
    EXPECT_EQ(U8(out[0]->GetCode()), "600000");
    EXPECT_EQ(out[0]->GetMarketId(), 1);
    // The picker borrows the frame's spirit while it is open. Afterwards the spirit must be closed
    // and its target set back, or later results would go to a dialog that is gone.
    EXPECT_EQ(frame->GetKeyBoardOldDlg(), nullptr);
    EXPECT_NE(frame->GetHotKeyTarget(), nullptr);
    EXPECT_EQ(frame->GetHotKeyKind(), int(CMainFrame::kHotKeyTargetFrame)) << "the spirit's results go back to the frame";
}

// OK while the spirit lists entries lets it choose first; when its entry names no merchandise
// the selected rows still end the dialog, and with none selected it stays open.
TEST_F(ChooseStocks, OkWithTheSpiritOpenTakesItsEntryElseTheSelectedRows)
{
    // An entry the merchandise manager does not know (a code the market has dropped).
    frame->GetHotKeys().Add(CHotKey(EHKTMerch, L"999990", L"已退市", L"999990", 1));
    enum Outcome { kSpiritEntry, kTheRows, kStaysOpen };
    struct Case {
        const wchar_t* typed;
        int rows;  // the first rows of the right list selected
        Outcome outcome;
    } cases[] = {
        {L"600000", 2, kSpiritEntry},
        {L"999990", 2, kTheRows},
        {L"999990", 0, kStaysOpen},
    };
    for (const Case& c : cases) {
        const std::string what = U8(c.typed) + ", rows " + std::to_string(c.rows);
        CArray<CMerch*, CMerch*> out;
        std::vector<std::string> rows;
        bool bOpenAfterOk = false;
        const int result = Choose(out, 1, [&](CDlgChooseStockVar& d, HWND h) {
            SelectRow(d.GetGroups(), MarketRow(d, 1));
            pt::Pump();
            for (int i = 0; i < c.rows; ++i) {
                // The expected codes are noted from the shown list while rows are being selected,
                // so the check does not depend on which merchandise the market happens to hold.
                d.GetMerchs().SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
                rows.push_back(U8(d.GetShownMerchs()[i]->GetCode()));
            }
            ::SetDlgItemTextW(h, CDlgChooseStockVar::IDC_CODE, c.typed);
            pt::Pump();
            auto* spirit = dynamic_cast<CKeyBoardOldDlg*>(frame->GetKeyBoardOldDlg());
            ASSERT_NE(spirit, nullptr) << what;
            ASSERT_GE(spirit->GetResults().GetSize(), 1) << what;
            ::SendMessageW(h, WM_COMMAND, IDOK, 0);
            pt::Pump();
            // Read before Choose sends its own cancel, since after that a refused OK and an
            // accepted one would both leave the picker closed.
            bOpenAfterOk = ::IsWindow(h) && ::IsWindowVisible(h);
        });
        std::vector<std::string> codes;
        for (INT_PTR i = 0; i < out.GetSize(); ++i)
            codes.push_back(U8(out[i]->GetCode()));
        switch (c.outcome) {
        case kSpiritEntry:
            EXPECT_EQ(result, 1) << what;
            EXPECT_EQ(codes, std::vector<std::string>{"600000"}) << what;
            break;
        case kTheRows:
            EXPECT_EQ(result, 1) << what;
            EXPECT_EQ(codes, rows) << what;
            break;
        // The zero result here comes from the cancel that Choose posts, not from OK, so
        // bOpenAfterOk is what proves the refusal.
        case kStaysOpen:
            EXPECT_TRUE(bOpenAfterOk) << what;
            EXPECT_EQ(result, 0) << what;
            EXPECT_TRUE(codes.empty()) << what;
            break;
        }
        // The spirit may outlive the picker, so it is closed here to let the next case start
        // without one.
        frame->CloseKeyBoardOldDlg();
    }
}

TEST_F(ChooseStocks, TheDownloadDialogsPlusAddsThePickedMerchandise)
{
    CMarket* market = Shanghai();
    ASSERT_NE(market, nullptr);
    CDlgDownLoad dlg(0, frame);
    ASSERT_TRUE(frame->HasStockChooser());
    // The dialog's own chooser is replaced by one that calls the frame with multiple choice on, so
    // two rows can come back at once.
    dlg.SetStockChooser([this](CArray<CMerch*, CMerch*>& a) { return frame->ChooseStocksByDialog(a, 1); });
    int listed = -1;
    bool plusEnabled = false;
    // One hook serves two nested dialogs. The click on "+" below opens the picker, which enters
    // this hook again and is finished before the outer call continues.
    auto old = platform::ui::SetModalHook([&](HWND h) {
        CWnd* w = CWnd::FromHandlePermanent(h);
        if (auto* picker = dynamic_cast<CDlgChooseStockVar*>(w)) {
            SelectRow(picker->GetGroups(), MarketRow(*picker, 1));
            pt::Pump();
            picker->GetMerchs().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
            picker->GetMerchs().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
            ::SendMessageW(h, WM_COMMAND, IDOK, 0);
            return false;
        }
        if (w != &dlg)
            return false;
        // The button's state is read before the click, since a message sent to the dialog directly
        // would arrive even with the button disabled.
        plusEnabled = ::IsWindowEnabled(::GetDlgItem(h, CDlgDownLoad::IDC_ADD)) != FALSE;
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(CDlgDownLoad::IDC_ADD, BN_CLICKED), LPARAM(::GetDlgItem(h, CDlgDownLoad::IDC_ADD)));
        pt::Pump();
        // By now the picker has closed and its two rows have been handed over, so the list's item
        // count shows whether they arrived.
        listed = int(::SendDlgItemMessageW(h, CDlgDownLoad::IDC_USER_LIST, LVM_GETITEMCOUNT, 0, 0));
        ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
        return false;
    });
    dlg.DoModal();
    platform::ui::SetModalHook(old);
    EXPECT_TRUE(plusEnabled);
    EXPECT_EQ(listed, 2);
}
