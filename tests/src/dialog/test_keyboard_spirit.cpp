// The keyboard spirits: what the quick search lists for an input (code prefixes, pinyin
// initials, function keys, blocks, indicators; order, limits, the prefix index), the row
// texts, and, with the program's frame, typing that opens the spirit and the choice posted
// to the hot-key target (a function key runs its table entry, a merchandise goes to the
// active page), closing, and the older spirit's list.
#include "app/session_support.h"
#include "app/MainFrm.h"
#include "app/PlexarView.h"
#include "app/ShortcutTable.h"
#include "commonlib/PathFactory.h"
#include "indicalc/FormulaLib.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/blocks/KeyBoardDlg.h"
#include "dialog/blocks/KeyBoardOldDlg.h"
#include "app/PlexarView.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/report/IoViewReport.h"
#include "platform_test.h"
#include "../picture_checks.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "toolbar/StatusBarEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace pt = platform::test;

namespace {

std::string U8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

CHotKey Merch(const wchar_t* code, const wchar_t* name, int market = 1, int showId = 1, const wchar_t* spell = nullptr)
{
    CHotKey k(EHKTMerch, code, name, code, market);
    k.m_iShowId = showId;
    if (spell)
        k.m_aSpells.push_back(spell);
    return k;
}

// A function key as the frame lists it: its code and caption from the shortcut table.
CHotKey Shortcut(const wchar_t* code)
{
    const T_ShortcutItem* pItem = FindShortcutItem(code);
    EXPECT_NE(pItem, nullptr) << U8(code);
    return pItem ? CHotKey(EHKTShortCut, pItem->text, pItem->caption) : CHotKey(EHKTShortCut, code, L"");
}

// A small table of the frame's kinds: function keys of the shortcut table, a block, a user
// block, merchandise (made-up names sharing the initials "YH"; one code in two markets) and
// indicators.
CArray<CHotKey, const CHotKey&>& SampleTable()
{
    static CArray<CHotKey, const CHotKey&> table;
    if (table.GetSize())
        return table;
    table.Add(Shortcut(L"06"));
    table.Add(Shortcut(L"60"));
    table.Add(Shortcut(L"61"));
    table.Add(CHotKey(EHKTBlock, L"银行", L"银行", L"2101"));
    table.Add(CHotKey(EHKTBlockName, L"自选股", L"自选股"));
    table.Add(Merch(L"600036", L"东海银行", 1, 1, L"DHYH"));
    table.Add(Merch(L"600000", L"南山银行", 1, 1, L"NSYH"));
    table.Add(Merch(L"000001", L"西湖银行", 1001, 2, L"XHYH"));
    table.Add(Merch(L"601398", L"工农银行", 1, 1));  // initials computed from the name
    table.Add(Merch(L"000001", L"城东指数", 0, 0, L"CDZS"));
    table.Add(CHotKey(EHKTIndex, L"MACD", L"平滑异同移动平均线"));
    table.Add(CHotKey(EHKTIndex, L"MA", L"均线"));
    return table;
}

// Columns of a row as the spirit counts them: a character outside ASCII is two wide.
int Columns(const CString& s)
{
    int n = 0;
    for (int i = 0; i < s.GetLength(); ++i)
        n += s[i] < 0x80 ? 1 : 2;
    return n;
}

bool Blanks(const CString& s)
{
    for (int i = 0; i < s.GetLength(); ++i)
        if (s[i] != L' ')
            return false;
    return true;
}

// A row of two fields, 40 columns: the text first, blanks, the label at the end.
::testing::AssertionResult IsLabelledRow(const CString& row, const CString& text, const CString& label)
{
    const int n = row.GetLength() - text.GetLength() - label.GetLength();
    if (row.Left(text.GetLength()) != text || row.Right(label.GetLength()) != label || n < 1 ||
        !Blanks(row.Mid(text.GetLength(), n)) || Columns(row) != 40)
        return ::testing::AssertionFailure() << "\"" << U8(row) << "\" is not \"" << U8(text) << "\" ... \""
                                             << U8(label) << "\" in 40 columns";
    return ::testing::AssertionSuccess();
}

// A row of a key and a name: the key first, blanks, the name from column nameAt on (the key
// being ASCII, columns are characters there).
::testing::AssertionResult IsKeyAndName(const CString& row, const CString& key, const CString& name, int nameAt)
{
    if (row.Left(key.GetLength()) != key || !Blanks(row.Mid(key.GetLength(), nameAt - key.GetLength())) ||
        row.Mid(nameAt) != name)
        return ::testing::AssertionFailure() << "\"" << U8(row) << "\" is not \"" << U8(key) << "\", blanks, \""
                                             << U8(name) << "\" from column " << nameAt;
    return ::testing::AssertionSuccess();
}

std::vector<std::string> Keys(const CArray<CHotKey, const CHotKey&>& a)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        out.push_back(std::to_string(int(a[i].m_eHotKeyType)) + ":" + U8(a[i].m_StrKey));
    return out;
}

// ---- matching without windows ----------------------------------------------------------------

TEST(KeyboardSpirit, InputsListTheirMatchesInDisplayOrder)
{
    struct Case {
        const wchar_t* input;
        std::vector<std::string> rows;  // kind:key
    };
    const Case cases[] = {
        // A code prefix: the merchandise by show order, then key text.
        {L"600", {"0:600000", "0:600036"}},
        {L"60", {"1:60", "0:600000", "0:600036", "0:601398"}},  // the exact function key leads
        {L" 6 ", {"0:600000", "0:600036", "0:601398", "1:06", "1:60", "1:61"}},
        // Pinyin initials, given with the record or computed from the name.
        {L"nsyh", {"0:600000"}},
        {L"GN", {"0:601398"}},
        // "YH" (bank): the block whose initials are the input leads, then the merchandise
        // holding them further on.
        {L"YH", {"4:银行", "0:600000", "0:600036", "0:601398", "0:000001"}},
        // An exact code shared by two markets: both lead, in table order.
        {L"000001", {"0:000001", "0:000001"}},
        {L"MA", {"3:MA", "3:MACD"}},
        {L"   ", {}},
        {L"ZZZ", {}},
    };
    for (const Case& c : cases) {
        CKeyBoardDlg dlg(SampleTable(), nullptr, EHKTCount);
        dlg.SetInputText(c.input);
        EXPECT_EQ(Keys(dlg.GetResults()), c.rows) << U8(c.input);
    }
}

TEST(KeyboardSpirit, KindCopiesOnlyThatKind)
{
    struct Case {
        int kind;
        const wchar_t* input;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {EHKTMerch, L"60", {"0:600000", "0:600036", "0:601398"}},
        {EHKTShortCut, L"6", {"1:06", "1:60", "1:61"}},
        {EHKTIndex, L"M", {"3:MACD", "3:MA"}},  // neither exact: in table order
        {-1, L"6", {}},
    };
    for (const Case& c : cases) {
        CKeyBoardDlg dlg(SampleTable(), nullptr, c.kind);
        dlg.SetInputText(c.input);
        EXPECT_EQ(Keys(dlg.GetResults()), c.rows) << c.kind;
    }
}

TEST(KeyboardSpirit, RowTextsPadCodesAndLabelOtherKinds)
{
    CKeyBoardDlg dlg(SampleTable(), nullptr, EHKTCount);
    dlg.SetInputText(L"60");
    ASSERT_GE(dlg.GetRowTexts().size(), 2u);
    // A function key: its caption in the shortcut table, then its label, in 40 columns.
    ASSERT_EQ(dlg.GetResults()[0].m_eHotKeyType, EHKTShortCut);
    EXPECT_TRUE(IsLabelledRow(dlg.GetRowTexts()[0], FindShortcutItem(L"60")->caption, L"功能键"));
    // Without the frame a merchandise row is its code in 6 columns, four blanks and the name.
    const CHotKey& merch = dlg.GetResults()[1];
    ASSERT_EQ(merch.m_eHotKeyType, EHKTMerch);
    EXPECT_TRUE(IsKeyAndName(dlg.GetRowTexts()[1], merch.m_StrKey, merch.m_StrName, 10));
    dlg.SetInputText(L"YH");
    ASSERT_EQ(dlg.GetResults()[0].m_eHotKeyType, EHKTBlock);
    EXPECT_TRUE(IsLabelledRow(dlg.GetRowTexts().front(), dlg.GetResults()[0].m_StrName, L"板块"));
    dlg.SetInputText(L"MACD");
    ASSERT_EQ(dlg.GetResults()[0].m_eHotKeyType, EHKTIndex);
    EXPECT_TRUE(IsLabelledRow(dlg.GetRowTexts().front(), dlg.GetResults()[0].m_StrName, L"指标"));
    // A code shorter than its field still puts the name in column 10.
    CArray<CHotKey, const CHotKey&> shortCode;
    shortCode.Add(Merch(L"A1", L"丙"));
    CKeyBoardDlg dlgShort(shortCode, nullptr, EHKTCount);
    dlgShort.SetInputText(L"A1");
    ASSERT_EQ(dlgShort.GetRowTexts().size(), 1u);
    EXPECT_TRUE(IsKeyAndName(dlgShort.GetRowTexts()[0], L"A1", L"丙", 10));
    // Padding counts a Chinese character two columns wide; a longer text stays whole.
    EXPECT_EQ(U8(CKeyBoardDlg::PadColumns(L"ab", 4, false)), "  ab");
    EXPECT_EQ(Columns(CKeyBoardDlg::PadColumns(L"银行", 7, true)), 7);
    EXPECT_EQ(CKeyBoardDlg::PadColumns(L"银行", 7, true).Left(2), CString(L"银行"));
    EXPECT_EQ(CKeyBoardDlg::PadColumns(L"银行银行", 5, true), CString(L"银行银行"));
}

TEST(KeyboardSpirit, PrefixIndexNarrowsLongerInputs)
{
    CArray<CHotKey, const CHotKey&> table;
    for (int i = 0; i < 100; ++i) {
        CString code;
        code.Format(L"%06d", 600000 + i * 7);
        table.Add(Merch(code, L"某某", 1, 1, L"MM"));
    }
    table.Add(Merch(L"000600", L"某某", 1001, 2, L"MM"));
    CKeyBoardDlg dlg(table, nullptr, EHKTCount);
    std::vector<int> six, sixty, again;
    dlg.MatchInput(L"6", six);
    EXPECT_EQ(dlg.GetTestedCount(), 101);  // the whole table
    dlg.MatchInput(L"60", sixty);
    EXPECT_EQ(dlg.GetTestedCount(), int(six.size()));  // only what "6" found
    std::vector<int> sixHundred;
    dlg.MatchInput(L"600", sixHundred);
    EXPECT_EQ(dlg.GetTestedCount(), int(sixty.size()));
    EXPECT_EQ(sixHundred.size(), 101u);  // "000600" holds "600" further on
    dlg.MatchInput(L"60", again);
    EXPECT_EQ(dlg.GetTestedCount(), 0);  // answered from the index
    EXPECT_EQ(again, sixty);
}

TEST(KeyboardSpirit, ListsAreCappedPerKind)
{
    CArray<CHotKey, const CHotKey&> table;
    for (int i = 0; i < 50; ++i) {
        CString code;
        code.Format(L"A%03d", i);
        table.Add(Merch(code, L"甲", 1, i));
    }
    for (int i = 0; i < 15; ++i) {
        CString code;
        code.Format(L"A%02dX", i);
        table.Add(CHotKey(EHKTIndex, code, L"乙"));
    }
    CKeyBoardDlg dlg(table, nullptr, EHKTCount);
    dlg.SetInputText(L"A");
    int merch = 0, index = 0;
    for (INT_PTR i = 0; i < dlg.GetResults().GetSize(); ++i)
        (dlg.GetResults()[i].m_eHotKeyType == EHKTMerch ? merch : index)++;
    EXPECT_EQ(merch, 40);
    EXPECT_EQ(index, 10);
    // An exact first match leads on top of the 40.
    table.Add(Merch(L"A", L"丙", 1, 99));
    CKeyBoardDlg exact(table, nullptr, EHKTCount);
    exact.SetInputText(L"A");
    EXPECT_EQ(exact.GetResults()[0].m_StrKey, CString(L"A"));
    EXPECT_EQ(exact.GetResults().GetSize(), 51);
}

TEST(KeyboardSpirit, DigitInputsRankByShowOrderAndEqualMatchesStay)
{
    CArray<CHotKey, const CHotKey&> table;
    table.Add(Merch(L"300002", L"甲", 1, 3));
    table.Add(Merch(L"300001", L"乙", 1, 3));
    table.Add(Merch(L"130000", L"丙", 1, 1));  // "300" further on, but shown first
    table.Add(Merch(L"300001", L"乙", 2, 3));  // equal keys: kept, in the order met
    CKeyBoardDlg dlg(table, nullptr, EHKTCount);
    dlg.SetInputText(L"300");
    ASSERT_EQ(dlg.GetResults().GetSize(), 4);
    EXPECT_EQ(Keys(dlg.GetResults()), (std::vector<std::string>{"0:130000", "0:300001", "0:300001", "0:300002"}));
    EXPECT_EQ(dlg.GetResults()[1].m_iMarketId, 1);
    EXPECT_EQ(dlg.GetResults()[2].m_iMarketId, 2);
}

TEST(KeyboardSpirit, OlderSpiritListsMerchandiseAndIndicatorsOnly)
{
    CArray<CHotKey, const CHotKey&>& table = SampleTable();
    struct Case {
        const wchar_t* input;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {L"60", {"0:600000", "0:600036", "0:601398"}},  // no function key
        {L"YH", {"0:600000", "0:600036", "0:601398", "0:000001"}},  // no block
        {L"ma", {"3:MA", "3:MACD"}},
        {L"6", {"0:600000", "0:600036", "0:601398"}},
    };
    for (const Case& c : cases) {
        CKeyBoardOldDlg* dlg = new CKeyBoardOldDlg(table, nullptr);
        dlg->SetCloseOnSelect(0);
        dlg->SetInputText(c.input);
        EXPECT_EQ(Keys(dlg->GetResults()), c.rows) << U8(c.input);
        delete dlg;
    }
    // Its rows: the code in 6 columns, two blanks and the name.
    CKeyBoardOldDlg dlg(table, nullptr);
    dlg.SetCloseOnSelect(0);
    dlg.SetInputText(L"600000");
    ASSERT_EQ(dlg.GetRowTexts().size(), 1u);
    EXPECT_TRUE(IsKeyAndName(dlg.GetRowTexts()[0], L"600000", dlg.GetResults()[0].m_StrName, 8));
}

TEST(KeyboardSpirit, OlderSpiritCapsRowsAndDropsRepeatedIndicators)
{
    CArray<CHotKey, const CHotKey&> table;
    for (int i = 0; i < 300; ++i) {
        CString code;
        code.Format(L"%06d", 100000 + i);
        table.Add(Merch(code, L"甲", 1, 1));
    }
    table.Add(CHotKey(EHKTIndex, L"KDJ", L"随机指标"));
    table.Add(CHotKey(EHKTIndex, L"kdj", L"随机指标"));  // same position and text
    table.Add(CHotKey(EHKTIndex, L"X1", L"一"));
    CKeyBoardOldDlg dlg(table, nullptr);
    dlg.SetCloseOnSelect(0);
    dlg.SetInputText(L"1");
    EXPECT_EQ(dlg.GetRowTexts().size(), 60u);
    EXPECT_EQ(dlg.GetResults().GetSize(), 201);  // stops once above 200
    for (INT_PTR i = 0; i < dlg.GetResults().GetSize(); ++i)
        EXPECT_NE(dlg.GetResults()[i].m_StrKey, CString(L"X1")) << "digits list no indicator that is not exact";
    dlg.SetInputText(L"KD");
    EXPECT_EQ(Keys(dlg.GetResults()), std::vector<std::string>{"3:KDJ"});
}

// ---- with the program's frame ---------------------------------------------------------------

std::vector<std::string> g_shown;

class SpiritFrame : public CMainFrame {
public:
    void ShowMerchInActivePage(int iMarketId, const CString& StrCode) override
    {
        g_shown.push_back("merch:" + std::to_string(iMarketId) + "," + U8(StrCode));
    }
    bool ShowConfigBlockReport(int iBlock, int iSort, int iFlag) override
    {
        g_shown.push_back("config-block:" + std::to_string(iBlock) + "," + std::to_string(iSort) + "," +
                          std::to_string(iFlag));
        return true;
    }
    bool ShowMarketReport(int iMarket, int iSort, int iFlag) override
    {
        g_shown.push_back("market:" + std::to_string(iMarket) + "," + std::to_string(iSort) + "," + std::to_string(iFlag));
        return true;
    }
    using CMainFrame::BuildHotKeyList;
};

// A window that keeps what the spirit sends it.
class Receiver : public CWnd {
public:
    std::vector<CHotKey> chosen;
    int closed = 0;
    int focused = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CKeyBoardDlg::UM_HotKeyChosen) {
            std::unique_ptr<CHotKey> p(reinterpret_cast<CHotKey*>(wParam));
            chosen.push_back(*p);
            return 0;
        }
        if (message == CKeyBoardDlg::UM_SpiritClosed) {
            ++closed;
            return 0;
        }
        if (message == WM_SETFOCUS)
            ++focused;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

template <class Frame>
struct FrameFixture : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    Frame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    std::filesystem::path home;

    void SetUp() override
    {
        home = apptest::MakeTestHome("spirit");
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"spirituser", center, frame, hFrame, page, host));
        frame->BuildHotKeyList();
        CKeyBoardDlg::ResetSavedSize();
        pt::Pump();
        g_shown.clear();
    }
    void TearDown() override
    {
        if (frame && ::IsWindow(hFrame)) {
            frame->CloseKeyBoardDlg();
            frame->CloseKeyBoardOldDlg();
            frame->DestroyWindow();
        }
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }

    CKeyBoardDlg* Spirit() const { return dynamic_cast<CKeyBoardDlg*>(this->frame->GetKeyBoardDlg()); }

    // A key typed into the frame, as the message loop hands it over.
    CKeyBoardDlg* TypeIntoFrame(int vk)
    {
        MSG msg{hFrame, WM_KEYDOWN, WPARAM(vk), 1, 0, {0, 0}};
        EXPECT_TRUE(frame->PreTranslateKeyBoard(&msg));
        pt::Pump();
        return Spirit();
    }

    CMerch* MerchOf(const wchar_t* code, int market)
    {
        return center->GetMerchManager()->FindMerch(code, market);
    }

    // Types the text into the frame and presses Enter, key by key as the loop hands them on.
    void TypeAndEnter(const wchar_t* text)
    {
        CKeyBoardDlg* dlg = TypeIntoFrame(text[0]);
        ASSERT_NE(dlg, nullptr);
        dlg->SetEditText(text);
        pt::Pump();
        MSG enter{dlg->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
        EXPECT_TRUE(dlg->PreTranslateMessage(&enter));
        pt::Pump();
    }
};
using SpiritFixture = FrameFixture<SpiritFrame>;
// The frame as the program has it.
class PlainFrame : public CMainFrame {
public:
    using CMainFrame::BuildHotKeyList;
    using CMainFrame::SetFormulaUserFolder;
};
using StandInFixture = FrameFixture<PlainFrame>;

TEST_F(SpiritFixture, TableHoldsFunctionKeysBlocksAndMerchandise)
{
    const CArray<CHotKey, const CHotKey&>& table = frame->GetHotKeys();
    ASSERT_GT(table.GetSize(), GetShortcutCount());
    for (int i = 0; i < GetShortcutCount(); ++i) {
        EXPECT_EQ(table[i].m_eHotKeyType, EHKTShortCut);
        EXPECT_EQ(table[i].m_StrKey, GetShortcutItem(i)->text);
        EXPECT_EQ(table[i].m_StrParam, GetShortcutItem(i)->text);
    }
    int merch = 0;
    for (INT_PTR i = 0; i < table.GetSize(); ++i)
        if (table[i].m_eHotKeyType == EHKTMerch) {
            ++merch;
            EXPECT_NE(MerchOf(table[i].m_StrParam, table[i].m_iMarketId), nullptr);
        }
    EXPECT_GT(merch, 100);
    // Rebuilding does not duplicate.
    const INT_PTR before = table.GetSize();
    frame->BuildHotKeyList();
    EXPECT_EQ(frame->GetHotKeys().GetSize(), before);
}

TEST_F(SpiritFixture, TypedShortcutRunsItsTableEntry)
{
    CKeyBoardDlg* dlg = TypeIntoFrame('6');
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetInput(), CString(L"6"));  // the key became the first character
    EXPECT_EQ(frame->GetHotKeyTarget(), frame);
    dlg->SetEditText(L"60");
    pt::Pump();
    ASSERT_GT(dlg->GetResults().GetSize(), 1);
    EXPECT_EQ(dlg->GetResults()[0].m_eHotKeyType, EHKTShortCut);
    EXPECT_EQ(dlg->GetResults()[0].m_StrKey, CString(L"60"));
    EXPECT_EQ(dlg->GetResults()[1].m_eHotKeyType, EHKTMerch);

    // What the shortcut table's entry does, run directly.
    const T_ShortcutItem* pItem = FindShortcutItem(L"60");
    ASSERT_TRUE(pItem && pItem->action);
    pItem->action();
    const std::vector<std::string> direct = g_shown;
    ASSERT_FALSE(direct.empty());
    g_shown.clear();

    // Enter, as the loop hands it to the dialog, does the same.
    MSG enter{dlg->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
    EXPECT_TRUE(dlg->PreTranslateMessage(&enter));
    pt::Pump();
    EXPECT_EQ(g_shown, direct);
    EXPECT_EQ(frame->GetKeyBoardDlg(), nullptr);  // closed and gone
}

// The rows over the frame's table show what the shortcut table, the market and the block
// configuration hold: the function key's caption, each merchandise's code and name with its
// market's name, a configured block's name.
TEST_F(SpiritFixture, RowsShowTheNamesOfTheTablesAndTheMarket)
{
    CKeyBoardDlg* dlg = TypeIntoFrame('6');
    ASSERT_NE(dlg, nullptr);
    dlg->SetEditText(L"60");
    pt::Pump();
    const CArray<CHotKey, const CHotKey&>& results = dlg->GetResults();
    ASSERT_GT(results.GetSize(), 2);
    ASSERT_EQ(size_t(results.GetSize()), dlg->GetRowTexts().size());
    ASSERT_EQ(results[0].m_eHotKeyType, EHKTShortCut);
    EXPECT_TRUE(IsLabelledRow(dlg->GetRowTexts()[0], FindShortcutItem(L"60")->caption, L"功能键"));
    int merch = 0;
    for (INT_PTR i = 0; i < results.GetSize(); ++i) {
        if (results[i].m_eHotKeyType != EHKTMerch)
            continue;
        CMerch* pMerch = MerchOf(results[i].m_StrParam, results[i].m_iMarketId);
        ASSERT_NE(pMerch, nullptr) << U8(results[i].m_StrParam);
        const CString StrCode = pMerch->m_MerchInfo.m_StrMerchCode;
        ASSERT_EQ(StrCode.GetLength(), 6);
        EXPECT_TRUE(IsLabelledRow(dlg->GetRowTexts()[size_t(i)], StrCode + L"    " + pMerch->m_MerchInfo.m_StrMerchCnName,
                                  pMerch->m_Market.m_MarketInfo.m_StrCnName));
        ++merch;
    }
    EXPECT_GT(merch, 1);

    const CArray<CHotKey, const CHotKey&>& table = frame->GetHotKeys();
    INT_PTR block = 0;
    while (block < table.GetSize() && table[block].m_eHotKeyType != EHKTBlock)
        ++block;
    ASSERT_LT(block, table.GetSize()) << "the configuration's blocks are in the table";
    dlg->SetEditText(table[block].m_StrKey);
    pt::Pump();
    ASSERT_GT(results.GetSize(), 0);
    bool found = false;
    for (INT_PTR i = 0; i < results.GetSize() && !found; ++i)
        if (results[i].m_eHotKeyType == EHKTBlock && results[i].m_StrName == table[block].m_StrName) {
            found = true;
            EXPECT_TRUE(IsLabelledRow(dlg->GetRowTexts()[size_t(i)], table[block].m_StrName, L"板块"));
        }
    EXPECT_TRUE(found);
}

// Typed quickly, as a user types a code: the keys after the first one are typed before the
// spirit the first one opens exists, and still reach it.
TEST_F(SpiritFixture, KeysTypedAheadOfTheSpiritReachIt)
{
    ::SetFocus(host->GetSafeHwnd());
    pt::Pump();
    pt::KeyPress('6');
    pt::KeyPress('0');
    pt::KeyPress('0');
    pt::Pump();
    CKeyBoardDlg* dlg = Spirit();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetInput(), CString(L"600"));
    ASSERT_GT(dlg->GetResults().GetSize(), 0);
    EXPECT_EQ(dlg->GetResults()[0].m_StrKey.Left(3), CString(L"600"));
}

TEST_F(SpiritFixture, ChosenMerchandiseGoesToTheActivePage)
{
    CMerch* pMerch = MerchOf(L"600000", 1);
    ASSERT_NE(pMerch, nullptr);
    CKeyBoardDlg* dlg = TypeIntoFrame('6');
    ASSERT_NE(dlg, nullptr);
    dlg->SetEditText(L"600000");
    pt::Pump();
    ASSERT_GE(dlg->GetResults().GetSize(), 1);
    EXPECT_EQ(dlg->GetResults()[0].m_StrParam, CString(L"600000"));
    // With the frame the row carries the merchandise's and its market's names as the market
    // has them: the code, four blanks, the name, and the market's name at the end.
    const CString StrMarket = pMerch->m_Market.m_MarketInfo.m_StrCnName;
    EXPECT_TRUE(IsLabelledRow(dlg->GetRowTexts()[0], L"600000    " + pMerch->m_MerchInfo.m_StrMerchCnName, StrMarket));
    EXPECT_EQ(dlg->ChooseCurSel(), 1);
    pt::Pump();
    EXPECT_EQ(g_shown, std::vector<std::string>{"merch:1,600000"});
    EXPECT_EQ(frame->GetKeyBoardDlg(), nullptr);
}

TEST_F(SpiritFixture, ChoicesGoToTheHotKeyTargetWithItsKind)
{
    Receiver target;
    ASSERT_TRUE(target.CreateEx(0, AfxRegisterWndClass(0), L"target", WS_POPUP | WS_VISIBLE, CRect(100, 100, 300, 140),
                                nullptr, 0));
    CWnd* pWnd = frame->ShowKeyBoardDlgForMsg(CRect(100, 140, 380, 380), nullptr, &target, EHKTMerch);
    auto* dlg = dynamic_cast<CKeyBoardDlg*>(pWnd);
    ASSERT_NE(dlg, nullptr);
    dlg->SetAutoClose(0);  // a dialog that adds several merchandise in a row
    CRect rc;
    dlg->GetWindowRect(&rc);
    EXPECT_EQ(rc, CRect(100, 140, 380, 380));

    dlg->SetInputText(L"60");  // kind 0: no function key
    ASSERT_GT(dlg->GetResults().GetSize(), 0);
    for (INT_PTR i = 0; i < dlg->GetResults().GetSize(); ++i)
        EXPECT_EQ(dlg->GetResults()[i].m_eHotKeyType, EHKTMerch);
    dlg->MoveListSel(false);
    const CHotKey second = dlg->GetResults()[1];
    EXPECT_EQ(dlg->ChooseCurSel(), 1);
    pt::Pump();
    ASSERT_EQ(target.chosen.size(), 1u);
    EXPECT_EQ(target.chosen[0].m_StrParam, second.m_StrParam);
    EXPECT_EQ(target.chosen[0].m_iMarketId, second.m_iMarketId);
    EXPECT_TRUE(g_shown.empty());  // not the frame's
    EXPECT_EQ(frame->GetKeyBoardDlg(), dlg);  // stays open for the next
    EXPECT_TRUE(dlg->GetResults().IsEmpty());

    // Escape closes it: the target hears of it and gets the focus back.
    const HWND hDlg = dlg->GetSafeHwnd();
    MSG esc{hDlg, WM_KEYDOWN, VK_ESCAPE, 1, 0, {0, 0}};
    EXPECT_TRUE(dlg->PreTranslateMessage(&esc));
    pt::Pump();
    EXPECT_FALSE(::IsWindow(hDlg));
    EXPECT_EQ(frame->GetKeyBoardDlg(), nullptr);
    EXPECT_EQ(target.closed, 1);
    EXPECT_GE(target.focused, 1);
    // Its window size opens the next spirit that has no place of its own.
    EXPECT_EQ(CKeyBoardDlg::GetSavedSize(), CSize(280, 240));
    target.DestroyWindow();
}

TEST_F(SpiritFixture, NothingChosenWithoutResultsAndSizeIsRemembered)
{
    CKeyBoardDlg* dlg = TypeIntoFrame('Z');
    ASSERT_NE(dlg, nullptr);
    CRect rc;
    dlg->GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(280, 240));  // the first opening
    dlg->SetEditText(L"ZZZZZZ");
    pt::Pump();
    EXPECT_EQ(dlg->ChooseCurSel(), 0);
    dlg->SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    frame->CloseKeyBoardDlg();
    pt::Pump();
    EXPECT_TRUE(g_shown.empty());
    dlg = TypeIntoFrame('A');
    ASSERT_NE(dlg, nullptr);
    dlg->GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(300, 200));
}

TEST_F(SpiritFixture, OlderSpiritPostsTheChosenMerchandiseToItsOwner)
{
    Receiver owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP | WS_VISIBLE, CRect(50, 50, 250, 90),
                               nullptr, 0));
    auto* dlg = dynamic_cast<CKeyBoardOldDlg*>(frame->ShowKeyBoardOldDlg(CRect(50, 90, 250, 390), nullptr, &owner, 0));
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(frame->GetKeyBoardOldDlg(), dlg);
    dlg->SetInputText(L"600000");
    ASSERT_GE(dlg->GetResults().GetSize(), 1);
    MSG enter{dlg->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
    EXPECT_TRUE(dlg->PreTranslateMessage(&enter));
    pt::Pump();
    ASSERT_EQ(owner.chosen.size(), 1u);
    EXPECT_EQ(owner.chosen[0].m_StrParam, CString(L"600000"));
    EXPECT_EQ(frame->GetKeyBoardOldDlg(), nullptr);
    EXPECT_EQ(owner.closed, 1);
    owner.DestroyWindow();
}

TEST_F(SpiritFixture, SpiritInBothSkins)
{
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        CKeyBoardDlg* dlg = TypeIntoFrame('6');
        ASSERT_NE(dlg, nullptr);
        dlg->SkinNotifyUpdate(ESFUSkin);
        dlg->SetEditText(L"60");
        pt::Pump();
        ::RedrawWindow(dlg->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
        pt::Pump();
        EXPECT_TRUE(picture::SavedWithItsTexts(dlg->GetSafeHwnd(), skin ? "keyboard_spirit_white.png" : "keyboard_spirit_black.png"));
        frame->CloseKeyBoardDlg();
        pt::Pump();
    }
    CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
}

// Until the quote list and the chart pages come, a choice opens their stand-ins: a shortcut
// to a list opens a page holding the (empty) quote list, a merchandise goes to the active view.
TEST_F(StandInFixture, ChoicesOpenTheViewsStandIns)
{
    CMDIChildWnd* pBefore = frame->MDIGetActive();
    TypeAndEnter(L"60");
    CMDIChildWnd* pPage = frame->MDIGetActive();
    ASSERT_NE(pPage, nullptr);
    EXPECT_NE(pPage, pBefore);
    CIoViewBase* pView = frame->GetActiveIoView();
    ASSERT_NE(pView, nullptr);
    EXPECT_TRUE(pView->IsKindOf(RUNTIME_CLASS(CIoViewReport)));
    // The same list again stays on that page.
    TypeAndEnter(L"61");
    EXPECT_EQ(frame->MDIGetActive(), pPage);

    CMerch* pMerch = MerchOf(L"600000", 1);
    ASSERT_NE(pMerch, nullptr);
    TypeAndEnter(L"600000");
    // The list records the chosen merchandise (its selected row may be another one when the
    // sorted page does not hold it).
    EXPECT_EQ(frame->GetActiveIoView()->CIoViewBase::GetMerchXml(), pMerch);
    // Viewed now: the recently viewed store has it first.
    CArray<T_RecentMerch, const T_RecentMerch&> aRecent;
    frame->GetRecentMerchList(aRecent);
    ASSERT_GE(aRecent.GetSize(), 1);
    EXPECT_EQ(aRecent[0].m_pMerch, pMerch);
}

// The list a shortcut opens takes the keys at once, as typed on the keyboard: Page Down turns
// the page, Down moves the selection, Enter opens the selected merchandise's chart page as a
// double click does.
TEST_F(StandInFixture, TheListTheSpiritOpensTakesTheKeys)
{
    TypeAndEnter(L"60");
    pt::Pump();
    auto* pReport = dynamic_cast<CIoViewReport*>(frame->GetActiveIoView());
    ASSERT_NE(pReport, nullptr);
    CGridCtrlSys* pGrid = pReport->GetGrid();
    EXPECT_EQ(::GetFocus(), pGrid->GetSafeHwnd()) << "the keys go to the list's grid";
    const T_TabInfo* pTab = pReport->GetTabInfo(pReport->GetCurTab());
    ASSERT_NE(pTab, nullptr);
    const CArray<CMerch*, CMerch*>* pList = pReport->GetTabMerchList(pReport->GetCurTab(), false);
    ASSERT_NE(pList, nullptr);
    ASSERT_GT(pReport->GetPageSize(), 2);
    ASSERT_GT(pList->GetSize(), 2 * pReport->GetPageSize()) << "a list longer than two pages";
    const int iFirst = pTab->m_iDataIndexBegin;
    EXPECT_TRUE(pGrid->GetSelectedCellRange().IsValid()) << "the first row is selected";

    pt::KeyPress(VK_NEXT);
    pt::Pump();
    EXPECT_EQ(pReport->GetTabInfo(pReport->GetCurTab())->m_iDataIndexBegin, iFirst + pReport->GetPageSize());

    const CCellRange Before = pGrid->GetSelectedCellRange();
    ASSERT_TRUE(Before.IsValid()) << "a row is selected";
    pt::KeyPress(VK_DOWN);
    pt::Pump();
    const CCellRange After = pGrid->GetSelectedCellRange();
    ASSERT_TRUE(After.IsValid());
    EXPECT_EQ(After.GetMinRow(), Before.GetMinRow() + 1);
    CMerch* pChosen = pReport->GetRowMerch(After.GetMinRow());
    ASSERT_NE(pChosen, nullptr);

    // Enter as the keyboard sends it, with its scan code.
    CMDIChildWnd* pListPage = frame->MDIGetActive();
    ::PostMessage(::GetFocus(), WM_KEYDOWN, VK_RETURN, 1 | (LPARAM(28) << 16));
    pt::Pump();
    auto* pChartPage = DYNAMIC_DOWNCAST(CMPIChildFrame, frame->MDIGetActive());
    ASSERT_NE(pChartPage, nullptr);
    EXPECT_NE(pChartPage, pListPage);
    EXPECT_EQ(pChartPage->GetCfmName(), CString(L"KXianFenXi"));
    CIoViewBase* pChart = frame->GetActiveIoView();
    ASSERT_NE(pChart, nullptr);
    EXPECT_TRUE(pChart->IsKindOfIoViewTrend() || pChart->IsKindOfIoViewKLine())
        << pChart->GetRuntimeClass()->m_lpszClassName;
    EXPECT_EQ(pChart->GetParentFrame(), pChartPage);
    EXPECT_EQ(pChart->CIoViewBase::GetMerchXml(), pChosen);
}

} // namespace

TEST_F(StandInFixture, IndicatorsOfTheFormulaLibraryAreListed)
{
    CKeyBoardDlg* dlg = TypeIntoFrame('M');
    ASSERT_NE(dlg, nullptr);
    dlg->SetEditText(L"MACD");
    pt::Pump();
    ASSERT_GE(dlg->GetResults().GetSize(), 1);
    EXPECT_EQ(dlg->GetResults()[0].m_eHotKeyType, EHKTIndex);
    EXPECT_EQ(dlg->GetResults()[0].m_StrName, CString(L"MACD"));
    frame->CloseKeyBoardDlg();
}

TEST_F(StandInFixture, UserFormulasAreKeptInTheUsersFolder)
{
    frame->SetFormulaUserFolder(L"spirituser");
    CFormularContent* pMacd = CFormulaLib::instance()->GetFomular(L"MACD");
    ASSERT_NE(pMacd, nullptr);
    const CFormularContent Copy = *pMacd;
    ASSERT_TRUE(CFormulaLib::instance()->StoreFormula(Copy));  // a changed system formula
    const std::filesystem::path file =
        std::filesystem::path(CPathFactory::GetPrivateConfigPath(L"spirituser").GetString()) / "modified_formulas.xml";
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

TEST_F(StandInFixture, StatusBarBoxOpensTheSpiritAndHandsItsText)
{
    // The box in screen coordinates: the spirit opens against it.
    CRect rcBox;
    ASSERT_TRUE(frame->GetStatusMerchEditRect(rcBox));
    CRect rcEdit;
    frame->m_wndStatusBar.GetSearchEdit().GetWindowRect(&rcEdit);
    EXPECT_EQ(rcBox, rcEdit);

    frame->m_wndStatusBar.SendMessage(0x658);  // its search button
    pt::Pump();
    CKeyBoardDlg* dlg = Spirit();
    ASSERT_NE(dlg, nullptr);
    // The box's text handed on is the spirit's search.
    frame->SetKeyBoardSearchText(L"600000");
    pt::Pump();
    ASSERT_EQ(Spirit(), dlg);
    EXPECT_EQ(dlg->GetInput(), CString(L"600000"));
    ASSERT_GE(dlg->GetResults().GetSize(), 1);
    EXPECT_EQ(dlg->GetResults()[0].m_StrParam, CString(L"600000"));
    // Closing clears the box (and its change notice reaches no closing spirit).
    frame->CloseKeyBoardDlg();
    pt::Pump();
    EXPECT_EQ(frame->GetKeyBoardDlg(), nullptr);
    CString StrText;
    frame->m_wndStatusBar.GetSearchEdit().GetWindowText(StrText);
    EXPECT_TRUE(StrText.IsEmpty());
}

// ---- the status bar's search box as the spirit's entry ----------------------------------------

namespace {

// The box of the frame's status bar with the focus, as a click gives it.
HWND FocusStatusBox(CMainFrame* frame)
{
    const HWND hBox = frame->m_wndStatusBar.GetSearchEdit().GetSafeHwnd();
    pt::Click(hBox, 60, 10);
    pt::Pump();
    return hBox;
}

void Press(int vk)
{
    pt::KeyPress(vk);
    pt::Pump();
}

CString TextOf(HWND h)
{
    wchar_t sz[256] = {};
    ::GetWindowTextW(h, sz, 256);
    return sz;
}

} // namespace

TEST_F(SpiritFixture, StatusBoxListsWhatItsTextFindsAndEnterOpensTheChosenEntry)
{
    const HWND hBox = FocusStatusBox(frame);
    ASSERT_EQ(::GetFocus(), hBox);
    for (int vk : {'6', '0', '0', '0', '0', '4'})
        Press(vk);
    CKeyBoardDlg* dlg = Spirit();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->IsWindowVisible());
    // The box types on and shows what was typed; the list follows it.
    EXPECT_EQ(::GetFocus(), hBox);
    EXPECT_EQ(TextOf(hBox), CString(L"600004"));
    EXPECT_EQ(dlg->GetInput(), CString(L"600004"));
    ASSERT_GE(dlg->GetResults().GetSize(), 1);
    EXPECT_EQ(dlg->GetResults()[0].m_StrParam, CString(L"600004"));
    // Right above the box, on its right edge: the box lies at the bottom of the screen.
    CRect rcBox, rcDlg;
    ::GetWindowRect(hBox, &rcBox);
    dlg->GetWindowRect(&rcDlg);
    EXPECT_EQ(rcDlg.bottom, rcBox.top);
    EXPECT_EQ(rcDlg.right, rcBox.right);
    EXPECT_GE(rcDlg.Width(), rcBox.Width());

    // Shorter, the list grows; Down moves its selection and Enter opens the selected entry.
    for (int i = 0; i < 3; ++i)
        Press(VK_BACK);
    EXPECT_EQ(TextOf(hBox), CString(L"600"));
    ASSERT_EQ(Spirit(), dlg);
    ASSERT_GT(dlg->GetResults().GetSize(), 2);
    EXPECT_EQ(dlg->GetCurSel(), 0);
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_UP);
    ASSERT_EQ(dlg->GetCurSel(), 1);
    const CHotKey chosen = dlg->GetResults()[1];
    ASSERT_EQ(chosen.m_eHotKeyType, EHKTMerch);
    Press(VK_RETURN);
    EXPECT_EQ(g_shown, std::vector<std::string>{"merch:" + std::to_string(chosen.m_iMarketId) + "," + U8(chosen.m_StrParam)});
    EXPECT_EQ(frame->GetKeyBoardDlg(), nullptr);
    EXPECT_TRUE(TextOf(hBox).IsEmpty());
}

TEST_F(SpiritFixture, StatusBoxEscapeClosesItsListAndTheListGoesWithTheFocus)
{
    CMDIChildWnd* pPage = frame->MDIGetActive();
    ASSERT_NE(pPage, nullptr);
    HWND hBox = FocusStatusBox(frame);
    Press('6');
    Press('0');
    ASSERT_NE(Spirit(), nullptr);
    // Escape closes the list, nothing else: the page stays.
    Press(VK_ESCAPE);
    EXPECT_EQ(frame->GetKeyBoardDlg(), nullptr);
    EXPECT_EQ(frame->MDIGetActive(), pPage);
    EXPECT_TRUE(::IsWindow(pPage->GetSafeHwnd()));
    EXPECT_TRUE(g_shown.empty());
    // Typing again lists again; Escape with nothing listed empties the box and leaves it.
    hBox = FocusStatusBox(frame);
    Press('6');
    ASSERT_NE(Spirit(), nullptr);
    Press(VK_ESCAPE);
    EXPECT_EQ(frame->GetKeyBoardDlg(), nullptr);
    ::SetWindowTextW(hBox, L"60");
    ::SetFocus(hBox);
    pt::Pump();
    Press(VK_ESCAPE);
    EXPECT_TRUE(TextOf(hBox).IsEmpty());
    EXPECT_NE(::GetFocus(), hBox);
    EXPECT_TRUE(::IsWindow(pPage->GetSafeHwnd()));

    // Enter on a closed list lists the box's text again.
    hBox = FocusStatusBox(frame);
    ::SetWindowTextW(hBox, L"600000");
    pt::Pump();
    Press(VK_RETURN);
    ASSERT_NE(Spirit(), nullptr);
    EXPECT_EQ(Spirit()->GetInput(), CString(L"600000"));

    // The focus leaving the box for another window takes the list away.
    host->SetFocus();
    pt::Pump();
    EXPECT_EQ(frame->GetKeyBoardDlg(), nullptr);
    EXPECT_TRUE(g_shown.empty());
}

TEST_F(SpiritFixture, StatusBoxTextIsReadableInBothSkins)
{
    const int old = CSkinManager::GetSkinType();
    CStatusBarEx& bar = frame->m_wndStatusBar;
    const HWND hBox = bar.GetSearchEdit().GetSafeHwnd();
    auto luminance = [](COLORREF c) { return 0.299 * GetRValue(c) + 0.587 * GetGValue(c) + 0.114 * GetBValue(c); };
    for (int skin : {0, 1}) {
        SCOPED_TRACE(skin);
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), true);
        pt::Pump();
        ::SetWindowTextW(hBox, L"600000");
        host->SetFocus();  // no caret: only the text is drawn in the box
        ::RedrawWindow(hBox, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
        pt::Pump();
        const pt::Capture shot = pt::CaptureWindow(hBox);
        ASSERT_GT(shot.width, 40);
        const COLORREF clrBox = bar.GetSearchEdit().GetBkColorref();
        if (skin == 0)
            EXPECT_EQ(clrBox, RGB(25, 24, 30));
        else
            EXPECT_EQ(clrBox, CSkinManager::Ins()->GetOneColor(ESOCSearchEditBk));
        EXPECT_EQ(shot.at(shot.width - 3, shot.height / 2), clrBox) << "the box's own background";
        const double bk = luminance(clrBox);
        // The text's strokes stand out from the box's background (the icon at the left aside).
        int strokes = 0;
        for (int y = 2; y < shot.height - 2; ++y)
            for (int x = 32; x < shot.width - 4; ++x)
                strokes += std::abs(luminance(shot.at(x, y)) - bk) > 110.0;
        EXPECT_GT(strokes, 30);
        EXPECT_TRUE(picture::SavedWithItsTexts(bar.GetSafeHwnd(), skin ? "status_box_white.png" : "status_box_black.png"));
        ::SetWindowTextW(hBox, L"");
    }
    CSkinManager::Ins()->ChangeSkinType(old, CString(), true);
    pt::Pump();
}
