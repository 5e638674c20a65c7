/*
 * Checks the text side of the library: conversion between Simplified and Traditional Chinese,
 * lookup of captions in table files, the language menu, and names of merchandise and brokers. All
 * of it goes through the single CLanguage object, whose language, table folder and settings file
 * are shared by the whole process. Tests that change the language or folder therefore use the
 * fixture, which puts both back. TranslateText looks for a key in the current language's table and
 * otherwise works from the default text passed in.
 */
#include "quotemodel/HkData.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/UtilTool.h"

#include "afxwin.h"
#include "afxmenu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Global tables translate their captions while they are built, before main().
struct StaticCaption {
    CString text;
    CString converted;
    StaticCaption()
        : text(CLanguage::GetInistance().TranslateText(L"QuoteModelTest_1_0", L"股票行情")),
          converted(LgConvertTS(L"开盘"))
    {
    }
};
// Globals of different source files are built in no fixed order, so CLanguage must be usable here
// without relying on another global that may not exist yet.
StaticCaption g_staticCaption;

// Restores the language and the table folder a test changed.
class LanguageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Saved before the test body runs; TearDown also runs after a failed ASSERT, so a broken
        // test does not pass its language on to the next.
        m_type = CLanguage::GetInistance().GetLanguageType();
        m_dir = CLanguage::GetInistance().GetLanguageDir();
    }
    void TearDown() override
    {
        CLanguage::GetInistance().SetLanguageType(m_type);
        CLanguage::GetInistance().SetLanguageDir(m_dir);
    }

    E_LanguageType m_type = ELTSimplifiedChinese;
    CString m_dir;
};

std::string MakeTempDir()
{
    // mkdtemp overwrites the X's in place, so the template must be a writable array. The pointer
    // it returns refers to this local array, and returning a std::string copies the name before
    // the array is gone. Failure gives an empty string.
    char tmpl[] = "/tmp/quotemodel-lang-XXXXXX";
    const char* d = mkdtemp(tmpl);
    return d ? d : "";
}

}  // namespace

TEST(Language, AnswersDuringStaticInitialisation)
{
    EXPECT_EQ(g_staticCaption.text, CString(L"股票行情"));
    EXPECT_EQ(g_staticCaption.converted, CString(L"开盘"));
}

TEST(Language, ConvertsBothWays)
{
    // Every pair must convert back to itself, so a character with several counterparts may not fit
    // here. Text without differing characters, such as MACD or an empty string, must pass
    // unchanged.
    struct Pair {
        const wchar_t* simplified;
        const wchar_t* traditional;
    } pairs[] = {
        {L"银行", L"銀行"},
        {L"贵州茅台", L"貴州茅臺"},
        {L"开盘", L"開盤"},
        {L"股票行情", L"股票行情"},
        {L"收盘价 10.5 元", L"收盤價 10.5 元"},
        {L"MACD", L"MACD"},
        {L"", L""},
    };
    for (const Pair& p : pairs) {
        EXPECT_EQ(ConvertSimplifiedToTraditional(p.simplified), CString(p.traditional)) << p.simplified;
        EXPECT_EQ(ConvertTraditionalToSimplified(p.traditional), CString(p.simplified)) << p.traditional;
        // The flag gives the direction: TRUE converts to Simplified, FALSE to Traditional.
        EXPECT_EQ(CLanguage::ConvertTS(p.traditional, TRUE), CString(p.simplified));
        EXPECT_EQ(CLanguage::ConvertTS(p.simplified, FALSE), CString(p.traditional));
    }
}

TEST_F(LanguageTest, FollowsTheCurrentLanguage)
{
    CLanguage& lang = CLanguage::GetInistance();
    // The menu argument may be null when there is no tick mark to move.
    ASSERT_TRUE(lang.Set(nullptr, CLanguage::kCmdSimplified));
    EXPECT_TRUE(lang.IsChinese());
    EXPECT_EQ(LgConvertTS(L"贵州茅台"), CString(L"贵州茅台"));
    EXPECT_EQ(lang.TranslateText(L"NoSuchKey_1_0", L"开盘"), CString(L"开盘"));

    ASSERT_TRUE(lang.Set(nullptr, CLanguage::kCmdTraditional));
    EXPECT_TRUE(lang.isHKChinese());
    EXPECT_FALSE(lang.IsChinese());
    EXPECT_EQ(LgConvertTS(L"贵州茅台"), CString(L"貴州茅臺"));
    // An unknown key still yields readable text: the default is converted to the current script.
    EXPECT_EQ(lang.TranslateText(L"NoSuchKey_1_0", L"开盘"), CString(L"開盤"));
    EXPECT_EQ(lang.GetLanguageId(), CString(L"zh_TW"));

    // An unknown command is refused and must leave the current language as it was.
    EXPECT_FALSE(lang.Set(nullptr, 1234));
    EXPECT_TRUE(lang.isHKChinese());
    EXPECT_TRUE(lang.Set(CString(L"zh_CN")));
    EXPECT_TRUE(lang.IsChinese());
    EXPECT_FALSE(lang.Set(CString(L"fr")));
}

TEST_F(LanguageTest, TablesOverrideTheDefaultText)
{
    const std::string dir = MakeTempDir();
    ASSERT_FALSE(dir.empty());
    {
        // Each stream is a temporary that closes at the end of its statement, so the tables are
        // complete on disk before the folder is set. A table line is a key, a tab and the text;
        // the backslash and n written here must be read back as a line break.
        std::ofstream(dir + "/zh_CN.txt") << "# test\nIoViewKLine_14052_0\t换手率(%)\nMultiLine_1_0\ta\\nb\n";
        // Starts with a UTF-8 byte order mark and ends with CR LF. Either one left in place would
        // spoil the first key or the end of the text.
        std::ofstream(dir + "/zh_TW.txt") << "\xEF\xBB\xBFIoViewKLine_14052_0\t週轉率\r\n";
        std::ofstream(dir + "/en.txt") << "IoViewKLine_14052_0\tTurnover\n";
    }
    CLanguage& lang = CLanguage::GetInistance();
    lang.SetLanguageDir(CString(dir.c_str()));
    lang.SetLanguageType(ELTSimplifiedChinese);
    EXPECT_EQ(lang.TranslateText(L"IoViewKLine_14052_0", L"换手率"), CString(L"换手率(%)"));
    EXPECT_EQ(lang.TranslateText(L"MultiLine_1_0", L""), CString(L"a\nb"));
    lang.SetLanguageType(ELTTraditionalChinese);
    EXPECT_EQ(lang.TranslateText(L"IoViewKLine_14052_0", L"换手率"), CString(L"週轉率"));
    // The table has no such key, so the default text is converted instead.
    EXPECT_EQ(lang.TranslateText(L"Other_1_0", L"换手率"), CString(L"換手率"));
    lang.SetLanguageType(ELTEnglish);
    EXPECT_TRUE(lang.isEnglish());
    EXPECT_EQ(lang.TranslateText(L"IoViewKLine_14052_0", L"换手率"), CString(L"Turnover"));

    // The list is built from the tables in the current folder, so the folder must be set before
    // this call.
    lang.InitLanguageList();
    CArray<T_LanguageItem, const T_LanguageItem&> items;
    lang.GetLanguageList(items);
    ASSERT_EQ(items.GetSize(), 3);  // English only because its table exists
    EXPECT_EQ(items[2].m_uiCommandId, UINT(CLanguage::kCmdEnglish));

    // rmdir removes only an empty directory, so the files have to go first.
    for (const char* f : {"/zh_CN.txt", "/zh_TW.txt", "/en.txt"})
        std::remove((dir + f).c_str());
    rmdir(dir.c_str());
}

TEST_F(LanguageTest, RemembersTheChoiceInTheSettingsFile)
{
    const std::string dir = MakeTempDir();
    const std::string file = dir + "/language.ini";
    CLanguage& lang = CLanguage::GetInistance();
    lang.SetLanguageType(ELTSimplifiedChinese);
    lang.SetSettingsFile(CString(file.c_str()));
    lang.SetLanguageType(ELTTraditionalChinese);
    lang.SetLanguageType(ELTSimplifiedChinese);  // written again
    lang.SetLanguageType(ELTTraditionalChinese);
    // With no settings file named, the change that follows is kept in memory only. The file still
    // says Traditional while the current language is Simplified, so the Traditional result after
    // Initialize can only come from the file.
    lang.SetSettingsFile(CString());
    lang.SetLanguageType(ELTSimplifiedChinese);  // not written

    lang.SetSettingsFile(CString(file.c_str()));
    EXPECT_TRUE(lang.Initialize());
    EXPECT_TRUE(lang.isHKChinese());
    // Cleared before the file is removed, or the language change in TearDown could write it again.
    lang.SetSettingsFile(CString());
    std::remove(file.c_str());
    rmdir(dir.c_str());
}

TEST_F(LanguageTest, TranslatesAndListsMenus)
{
    const std::string dir = MakeTempDir();
    // The key joins the menu number given to TranslateMenu, 750, with the item's command, 35001.
    std::ofstream(dir + "/zh_TW.txt") << "MENU_750_35001\t自選股\n";
    CLanguage& lang = CLanguage::GetInistance();
    lang.SetLanguageDir(CString(dir.c_str()));
    lang.SetLanguageType(ELTTraditionalChinese);

    CMenu menu, sub;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(sub.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 35001, L"自选股");
    menu.AppendMenu(MF_STRING, 35002, L"开盘价");
    sub.AppendMenu(MF_STRING, 35003, L"银行");
    // Detach hands the handle over to the parent menu; otherwise the destructor of sub would
    // destroy a menu that is still in use.
    menu.AppendMenu(MF_POPUP, UINT_PTR(sub.Detach()), L"板块");
    lang.TranslateMenu(&menu, 750);
    wchar_t buf[64];
    ASSERT_GT(::GetMenuStringW(menu.GetSafeHmenu(), 35001, buf, 64, MF_BYCOMMAND), 0);
    EXPECT_EQ(CString(buf), CString(L"自選股"));  // the table's text
    ::GetMenuStringW(menu.GetSafeHmenu(), 35002, buf, 64, MF_BYCOMMAND);
    EXPECT_EQ(CString(buf), CString(L"開盤價"));  // converted
    ::GetMenuStringW(menu.GetSafeHmenu(), 2, buf, 64, MF_BYPOSITION);
    // The submenu is read by its position, 2, after the two plain items, since it was added with a
    // handle in place of a command number.
    EXPECT_EQ(CString(buf), CString(L"板塊"));
    ::GetMenuStringW(menu.GetSafeHmenu(), 35003, buf, 64, MF_BYCOMMAND);
    // A search by command also looks into submenus, so this shows that the translation went down
    // into them.
    EXPECT_EQ(CString(buf), CString(L"銀行"));

    CMenu list;
    ASSERT_TRUE(list.CreatePopupMenu());
    lang.InitLanguageList();
    lang.List(&list);
    // This folder has no en.txt, so English is not offered.
    EXPECT_EQ(::GetMenuItemCount(list.GetSafeHmenu()), 2);
    EXPECT_EQ(::GetMenuState(list.GetSafeHmenu(), CLanguage::kCmdTraditional, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
    // Passing the menu lets Set move the tick mark together with the language.
    ASSERT_TRUE(lang.Set(&list, CLanguage::kCmdSimplified));
    EXPECT_EQ(::GetMenuState(list.GetSafeHmenu(), CLanguage::kCmdTraditional, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(::GetMenuState(list.GetSafeHmenu(), CLanguage::kCmdSimplified, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));

    std::remove((dir + "/zh_TW.txt").c_str());
    rmdir(dir.c_str());
}

TEST_F(LanguageTest, NamesOfMerchandiseAndBrokersFollowTheLanguage)
{
    CMerchInfo info;
    info.m_StrMerchCode = L"00700";
    info.m_StrMerchCnName = L"腾讯控股";
    info.m_StrMerchEnName = L"TENCENT";
    // Copied while the English name is still there, so the two records differ in that one field.
    CMerchInfo noEnglish = info;
    noEnglish.m_StrMerchEnName.Empty();
    CBrokerInfo broker;
    broker.m_iBrokerNo = 1234;
    broker.m_StrName = L"恒通证券";
    struct Case {
        E_LanguageType language;
        const wchar_t* name;
        const wchar_t* nameWithoutEnglish;
        const wchar_t* broker;
    };
    // Without an English name, English falls back to the Chinese name as stored; broker names do
    // the same, as the broker is given just one name.
    const Case cases[] = {
        {ELTSimplifiedChinese, L"腾讯控股", L"腾讯控股", L"恒通证券"},
        {ELTTraditionalChinese, L"騰訊控股", L"騰訊控股", L"恆通證券"},
        {ELTEnglish, L"TENCENT", L"腾讯控股", L"恒通证券"},
    };
    for (const Case& c : cases) {
        CLanguage::GetInistance().SetLanguageType(c.language);
        EXPECT_EQ(CUtilTool::GetMerchNameUseLanguage(info, 0), CString(c.name));
        EXPECT_EQ(CUtilTool::GetInistance().GetMerchNameUseLanguage(noEnglish), CString(c.nameWithoutEnglish));
        EXPECT_EQ(CUtilTool::GetBrokerName(broker), CString(c.broker));
    }
    // The cast selects the overload that takes a pointer; a null merchandise gives an empty name.
    EXPECT_TRUE(CUtilTool::GetMerchNameUseLanguage(static_cast<const CMerch*>(nullptr)).IsEmpty());
}
