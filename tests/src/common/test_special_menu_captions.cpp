// The installation's renaming of feature-menu captions and the command -> text table that
// the frame stores while it fills that menu.
#include "common/SpecialMenuCaptions.h"

#include "afx.h"

#include "commonlib/EtcConfig.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/NewMenu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each test gets its own configuration directory, named after the process id so that parallel test
// processes do not share one. The captions and configuration objects are singletons, so whatever a
// test changes in them has to be undone in TearDown.
struct CaptionsFixture : ::testing::Test {
    fs::path home;
    void SetUp() override
    {
        home = fs::temp_directory_path() / ("captions-home-" + std::to_string(::GetCurrentProcessId()));
        // A directory left by an earlier run with the same process id would bring old captions
        // along, so it is removed before the new one is made.
        fs::remove_all(home);
        fs::create_directories(home / "config");
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        // The reload has to follow the change of roots, or the configuration read from the
        // previous place would stay in memory.
        CEtcXmlConfig::Instance()->Reload();
    }
    void TearDown() override
    {
        // Storing an empty map clears the table, since storing replaces and does not merge. Tests
        // that expect an empty table at the start depend on this.
        CSpecialMenuCaptions::Instance()->SetMenuTexts({});
        CPathFactory::SetRootsForTest(L"", L"");
        CEtcXmlConfig::Instance()->Reload();
        std::error_code ignored;
        // The error_code overload does not throw, so a file that cannot be deleted does not fail a
        // test that has already passed.
        fs::remove_all(home, ignored);
    }
};

TEST_F(CaptionsFixture, ConfiguredCaptionsAreReplacedOthersKept)
{
    CSpecialMenuCaptions* captions = CSpecialMenuCaptions::Instance();
    ASSERT_EQ(captions, CSpecialMenuCaptions::Instance());
    // Without the section every caption stays as it is.
    EXPECT_EQ(captions->TranslateMenuCaption(L"交易"), CString(L"交易"));
    EXPECT_TRUE(captions->TranslateMenuCaption(nullptr).IsEmpty());

    // The key is the caption as the menu has it and the value is its replacement. The reload makes
    // the lookup work from what was written to disk.
    ASSERT_TRUE(CEtcXmlConfig::Instance()->WriteEtcConfig(L"BeiJingString", L"交易", L"模拟交易"));
    CEtcXmlConfig::Instance()->Reload();
    EXPECT_EQ(captions->TranslateMenuCaption(L"交易"), CString(L"模拟交易"));
    EXPECT_EQ(captions->TranslateMenuCaption(L"资讯"), CString(L"资讯"));
}

TEST_F(CaptionsFixture, MenuTextTableIsReplacedAsAWhole)
{
    CSpecialMenuCaptions* captions = CSpecialMenuCaptions::Instance();
    std::map<int, CString> texts;
    captions->GetMenuTexts(texts);
    EXPECT_TRUE(texts.empty());
    EXPECT_TRUE(captions->GetMenuText(35107).IsEmpty());

    // The frame's refill: copy out, change some commands, store back; the others stay.
    captions->SetMenuTexts({{35107, L"MACD"}, {35125, L"短线精灵"}});
    captions->GetMenuTexts(texts);
    // Command 35107 is changed and 35108 added, while 35125 survives only because it came along in
    // the copy. Storing a map with just the two changed commands would drop it.
    texts[35107] = L"KDJ";
    texts[35108] = L"BOLL";
    captions->SetMenuTexts(texts);
    EXPECT_EQ(captions->GetMenuText(35107), CString(L"KDJ"));
    EXPECT_EQ(captions->GetMenuText(35108), CString(L"BOLL"));
    EXPECT_EQ(captions->GetMenuText(35125), CString(L"短线精灵"));
    // A command without an entry gives an empty text, so callers cannot tell it from one stored
    // with an empty caption.
    EXPECT_TRUE(captions->GetMenuText(35140).IsEmpty());
    // The copy handed out is the caller's own.
    texts.clear();
    EXPECT_EQ(captions->GetMenuText(35107), CString(L"KDJ"));
}

// ---- filling a menu ----

std::string U8(const CString& s)
{
    // The string copies the converted text before the temporary converter is destroyed at the end
    // of the statement. Keeping the converter's pointer instead would leave it dangling.
    return std::string(CW2A(s, CP_UTF8));
}

// Windows keeps no string for an owner-drawn item, so the caption of a CNewMenu has to come from
// the class itself. Lookup by command also reaches into nested pop-ups, which lets a test read
// item 35130 through the outer menu.
std::string Caption(CMenu& menu, UINT nId)
{
    CString s;
    if (auto* pNew = dynamic_cast<CNewMenu*>(&menu))
        pNew->GetMenuText(nId, s, MF_BYCOMMAND);
    else
        menu.GetMenuString(nId, s, MF_BYCOMMAND);
    return U8(s);
}

std::map<int, std::string> StoredTable()
{
    std::map<int, CString> texts;
    CSpecialMenuCaptions::Instance()->GetMenuTexts(texts);
    std::map<int, std::string> out;
    for (const auto& [id, text] : texts)
        out[id] = U8(text);
    return out;
}

// A feature pop-up: commands, a separator and a nested pop-up whose item is not the
// feature menu's own.
void FillFeatureMenu(CMenu& menu)
{
    // A failed ASSERT in a helper leaves only the helper, so the calling test would go on with an
    // incomplete menu.
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 35107, L"MACD");
    menu.AppendMenu(MF_SEPARATOR);
    // The checked and grayed flags are there to be compared after a rename. This item is at
    // position 2, behind the separator.
    menu.AppendMenu(MF_STRING | MF_CHECKED | MF_GRAYED, 35125, L"交易");
    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    // The nested item has the same caption as 35125, so a translation that went down into pop-ups
    // would rename it too and be noticed.
    sub.AppendMenu(MF_STRING, 35130, L"交易");
    // Detach gives the handle up to the outer menu, which destroys nested pop-ups together with
    // itself. Otherwise the local object would destroy it on leaving this function.
    menu.AppendMenu(MF_POPUP, UINT_PTR(sub.Detach()), L"更多");
}

TEST_F(CaptionsFixture, FillingWithoutConfigurationKeepsEveryCaption)
{
    CMenu menu;
    FillFeatureMenu(menu);
    // The return value counts renamed items, not recorded ones: it is 0 here although two commands
    // enter the table.
    EXPECT_EQ(CSpecialMenuCaptions::Instance()->TranslateMenu(&menu), 0);
    EXPECT_EQ(Caption(menu, 35107), "MACD");
    EXPECT_EQ(Caption(menu, 35125), "交易");
    // Each command of the menu itself maps to its own caption; separators, pop-ups and
    // the items of nested pop-ups are not recorded.
    EXPECT_EQ(StoredTable(), (std::map<int, std::string>{{35107, "MACD"}, {35125, "交易"}}));
    EXPECT_EQ(CSpecialMenuCaptions::Instance()->TranslateMenu(nullptr), 0);
    menu.DestroyMenu();
}

TEST_F(CaptionsFixture, ConfiguredCaptionRenamesTheItemAndKeepsItsState)
{
    ASSERT_TRUE(CEtcXmlConfig::Instance()->WriteEtcConfig(L"BeiJingString", L"交易", L"模拟交易"));
    CEtcXmlConfig::Instance()->Reload();
    CMenu menu;
    FillFeatureMenu(menu);
    EXPECT_EQ(CSpecialMenuCaptions::Instance()->TranslateMenu(&menu), 1);
    EXPECT_EQ(Caption(menu, 35125), "模拟交易");
    EXPECT_EQ(Caption(menu, 35107), "MACD");
    EXPECT_EQ(Caption(menu, 35130), "交易");  // nested pop-up untouched
    const UINT state = menu.GetMenuState(35125, MF_BYCOMMAND);
    EXPECT_TRUE(state & MF_CHECKED);
    EXPECT_TRUE(state & MF_GRAYED);
    // The item is still at position 2, so it was renamed in place and not removed and added again
    // at the end.
    EXPECT_EQ(menu.GetMenuItemID(2), 35125u);
    EXPECT_EQ(StoredTable(), (std::map<int, std::string>{{35107, "MACD"}, {35125, "模拟交易"}}));
    menu.DestroyMenu();
}

TEST_F(CaptionsFixture, SecondFillReplacesItsCommandsAndKeepsTheOthers)
{
    ASSERT_TRUE(CEtcXmlConfig::Instance()->WriteEtcConfig(L"BeiJingString", L"KDJ", L"随机指标"));
    CEtcXmlConfig::Instance()->Reload();
    struct Item {
        UINT id;
        const wchar_t* caption;
    };
    // The first fill stores 35107 and 35108. The second overwrites 35108, whose caption KDJ is
    // renamed by the configuration, and adds 35109. Command 35107 remains from the first fill.
    const std::vector<Item> fills[] = {
        {{35107, L"MACD"}, {35108, L"BOLL"}},
        {{35108, L"KDJ"}, {35109, L"RSI"}},
    };
    for (const auto& items : fills) {
        // Each fill uses a fresh menu, so an entry that survives can only have come from the
        // stored table.
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        for (const Item& item : items)
            menu.AppendMenu(MF_STRING, item.id, item.caption);
        CSpecialMenuCaptions::Instance()->TranslateMenu(&menu);
        menu.DestroyMenu();
    }
    EXPECT_EQ(StoredTable(),
              (std::map<int, std::string>{{35107, "MACD"}, {35108, "随机指标"}, {35109, "RSI"}}));
}

TEST_F(CaptionsFixture, OwnerDrawnMenuKeepsDrawingItsItems)
{
    ASSERT_TRUE(CEtcXmlConfig::Instance()->WriteEtcConfig(L"BeiJingString", L"短线精灵", L"盘中精灵"));
    CEtcXmlConfig::Instance()->Reload();
    CNewMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendODMenu(L"短线精灵", MF_OWNERDRAW, 35125);
    menu.AppendODMenu(L"", MF_SEPARATOR);
    menu.AppendODMenu(L"MACD", MF_OWNERDRAW, 35107);
    EXPECT_EQ(CSpecialMenuCaptions::Instance()->TranslateMenu(&menu), 1);
    EXPECT_EQ(Caption(menu, 35125), "盘中精灵");
    // Writing the new caption back as a plain string item would lose this flag, and the menu would
    // stop drawing the item itself.
    EXPECT_TRUE(menu.GetMenuState(35125, MF_BYCOMMAND) & MF_OWNERDRAW);
    EXPECT_EQ(StoredTable(), (std::map<int, std::string>{{35107, "MACD"}, {35125, "盘中精灵"}}));
}

} // namespace
