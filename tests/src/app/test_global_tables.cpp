// The shell's global tables: what readers look up in them, the captions they translate while
// they are built (before main, in the language of that moment) and the two rows whose values
// follow the rest of the program rather than the neighbouring rows.
#include "app/ButtonTables.h"
#include "app/ColumnTables.h"
#include "app/NamedPages.h"
#include "app/SelectStockStruct.h"
#include "app/SharedTexts.h"
#include "app/TabTables.h"

#include "centerhub/ReportScheme.h"
#include "quotemodel/Language.h"
#include "wincodepage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// Checks the shell's tables as they were built before main, as the Make functions build them again
// under a chosen language, and through their lookup functions with known and unknown keys. The
// language and its folder are process-wide, so a test that needs others holds a scope object that
// puts the old ones back. A built table keeps its texts when the language changes later; that is
// why the tests for the other script build a new table or translate a copy, and why the texts from
// before main need a child process for each language.
struct TablesLanguageScope {
    explicit TablesLanguageScope(E_LanguageType e) : old(CLanguage::GetInistance().GetLanguageType())
    {
        CLanguage::GetInistance().SetLanguageType(e);
    }
    ~TablesLanguageScope() { CLanguage::GetInistance().SetLanguageType(old); }
    E_LanguageType old;
};

// A private language folder with the given simplified-Chinese table, restored afterwards.
struct TablesLanguageDirScope {
    // Switches to simplified Chinese while the members are built, then writes the table file, and
    // only then points the language object to the new folder.
    explicit TablesLanguageDirScope(const std::string& zhCN)
        : oldDir(CLanguage::GetInistance().GetLanguageDir()), language(ELTSimplifiedChinese)
    {
        // mkdtemp writes the final name into this buffer, so it has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/vexa-tables-lang-XXXXXX";
        const char* d = mkdtemp(tmpl);
        dir = d ? d : "";
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the folder is put to use.
        std::ofstream(dir + "/zh_CN.txt") << zhCN;
        CLanguage::GetInistance().SetLanguageDir(CString(CA2W(dir.c_str(), CP_UTF8)));
    }
    ~TablesLanguageDirScope()
    {
        // The old folder comes back before the private one is removed. The language member is
        // destroyed after this body, so the language type is restored with the old folder already
        // in place.
        CLanguage::GetInistance().SetLanguageDir(oldDir);
        std::error_code ec;
        // The overload with an error code does not throw on a failed removal, which matters inside
        // a destructor.
        std::filesystem::remove_all(dir, ec);
    }
    // Members are built in this order: the old folder is saved first, then the language is
    // switched, and dir is filled in the constructor's body.
    CString oldDir;
    TablesLanguageScope language;
    std::string dir;
};

// Narrow UTF-8 text lets GoogleTest print readable strings when a comparison fails. The converted
// buffer lives until the string has copied it.
std::string Utf8(const CString& s) { return std::string(CW2A(s, CP_UTF8)); }

}  // namespace

// ---- built before main ----------------------------------------------------------------------

// Runs in a child process started by the next test, with VEXA_LANGUAGE naming the language the
// language object answers in before main. Writes the marker file when every check held.
TEST(GlobalTablesChild, CaptionsOfTheStaticTables)
{
    // An ordinary run of all tests has no marker variable and skips this one, so the captions are
    // checked only in a process started for it.
    const char* marker = std::getenv("VEXA_GLOBAL_TABLES_MARKER");
    if (!marker)
        GTEST_SKIP() << "run by GlobalTables.TranslateWhileBuiltBeforeMain in a child process";
    // Picks the expected column for all rows. A row with the same text in both columns states that
    // the table holds its text untranslated, or that it has nothing to translate.
    const bool traditional = CLanguage::GetInistance().isHKChinese();
    struct Case {
        CString actual;
        const wchar_t* simplified;
        const wchar_t* traditional;
    } cases[] = {
        {gHKFuturesColumns[1].caption, L"开市价", L"開市價"},
        {gOptionsReportColumns[10].caption, L"溢价/折价", L"溢價/折價"},
        {gAHReportHeaders[13].caption, L"时间", L"時間"},
        {gAHReportHeaders[10].caption, L"A成交量(股)", L"A成交量(股)"},  // built untranslated
        {gReportDefaultTabs[1].m_StrShowName, L"板块集合▲", L"板塊集合▲"},
        {gPhaseSortTabs[7].m_StrShowName, L"沪深Ｂ股", L"滬深Ｂ股"},
        {gKLineRegionButtons[0].tip, L"选择指标", L"選擇指標"},
        {gKLineRegionButtons[1].label, L"×", L"×"},
        {gTrendRegionButtons[0].tip, L"增加副图", L"增加副圖"},
        {gExpTrendRegionButtons[0].tip, L"增加副图", L"增加副图"},  // no key
        {gMainMonitorColumns[0].caption, L"时间", L"时间"},        // the dialog translates its copy
        {gViewGroupNames[1].name, L"报价表", L"报价表"},          // the view managers translate
        {gDefaultCfmName, L"ShouYe", L"ShouYe"},                 // no page manager in this process
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(c.actual), Utf8(traditional ? c.traditional : c.simplified));
    // A skipped test also ends the process with status 0, so the file is what proves that the
    // checks ran and held.
    if (!HasFailure())
        std::ofstream(marker) << "ok";
}

TEST(GlobalTables, TranslateWhileBuiltBeforeMain)
{
    std::error_code ec;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    ASSERT_FALSE(self.empty());
    // The process id keeps two runs at the same time out of each other's folder.
    const std::string folder = std::filesystem::temp_directory_path().string() + "/vexa-tables-child-" +
                               std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    // Static tables are built once per process, so each language needs a process of its own.
    for (const char* language : {"zh_CN", "zh_TW"}) {
        const std::string marker = folder + "/" + language + ".ok";
        const std::string log = folder + "/" + language + ".log";
        // The filter names only the child's test group, so the child does not run this test and
        // start further children. The variables are set for this one command and do not change the
        // parent's environment.
        const std::string cmd = std::string("VEXA_LANGUAGE=") + language + " VEXA_GLOBAL_TABLES_MARKER='" + marker +
                                "' '" + self + "' --gtest_filter=GlobalTablesChild.* >'" + log + "' 2>&1";
        // Waits for the child to end, so the log and the marker can be read straight after it.
        const int rc = std::system(cmd.c_str());
        std::stringstream out;
        out << std::ifstream(log).rdbuf();
        EXPECT_EQ(rc, 0) << language << "\n" << out.str();
        EXPECT_TRUE(std::filesystem::exists(marker)) << language << "\n" << out.str();
    }
    std::filesystem::remove_all(folder, ec);
}

// ---- named pages ------------------------------------------------------------------------------

TEST(GlobalTables, NamedPageTypeByNameIgnoresCase)
{
    // Unknown names give 13, the same as ShouYe. The match covers the whole name: a space at the
    // end or a missing last letter is enough to get 13.
    struct Case {
        const wchar_t* name;
        int type;
    } cases[] = {
        {L"HangQing", 8},       {L"hangqing", 8},        {L"HANGQING", 8},   {L"kxianfenxi", 1},
        {L"BaoJiaLieBiao", 0},  {L"GangGuShanDianTu", 12}, {L"ShouYe", 13},   {L"", 13},
        {L"HangQing ", 13},     {L"HangQin", 13},        {L"ShanDianTu", 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetNamedPageType(c.name), c.type) << Utf8(c.name);
}

TEST(GlobalTables, NamedPageNamesRoundTripAndRefuseOtherIndexes)
{
    CStringArray names;
    // Shows that the array is emptied first; if the names were only appended, the size would be
    // one too large.
    names.Add(L"left over");
    GetNamedPageNames(names);
    // An ASSERT, because the loop below indexes the array up to this count.
    ASSERT_EQ(names.GetSize(), kNamedPageCount);
    for (int i = 0; i < kNamedPageCount; ++i) {
        CString name;
        ASSERT_TRUE(GetNamedPageName(i, name));
        EXPECT_EQ(name, names[i]);
        // The type of a named page is its index in the list, so moving a name changes its type.
        EXPECT_EQ(GetNamedPageType(name), i);
    }
    CString name;
    EXPECT_TRUE(GetNamedPageName(kNamedPageHangQing, name));
    EXPECT_EQ(name, CString(L"HangQing"));
    // 13 is refused here although GetNamedPageType returns it: the type for unknown names has no
    // name in the list.
    for (int bad : {13, -1, 100}) {
        // The filled string shows that a refused index leaves the caller's text alone.
        CString kept(L"kept");
        EXPECT_FALSE(GetNamedPageName(bad, kept)) << bad;
        EXPECT_EQ(kept, CString(L"kept"));
    }
}

// ---- stock-screening fields -------------------------------------------------------------------

TEST(GlobalTables, BssItemsHoldThreeCategoriesInOrderWithTheirIds)
{
    // 28 indicator rows, then 18 quote rows, then 22 finance rows.
    std::set<int> ids;
    // The categories go by row position: rows 0 to 27 are indicators, 28 to 45 quotes and 46 to 67
    // finance. A row added to one category moves these bounds for the ones after it.
    for (size_t i = 0; i < gBssItems.size(); ++i) {
        const T_BssItem& r = gBssItems[i];
        const int expected = i < 28 ? EBCIndicator : i < 46 ? EBCQuote : EBCFinance;
        ASSERT_EQ(r.category, expected) << "row " << i;
        // insert reports false in second when the id is already in the set.
        EXPECT_TRUE(ids.insert(r.id).second) << "duplicate id " << r.id;
        // History flag: indicators and quote rows 100 to 108.
        EXPECT_EQ(r.crossable, r.category == EBCIndicator || (r.id >= 100 && r.id <= 108) ? 1 : 0) << r.id;
        // Only indicator rows carry a request bit; the next test checks those.
        if (r.category != EBCIndicator) {
            EXPECT_EQ(r.flag, 0u) << r.id;
        }
    }
    // Built from the id ranges: 2 to 29 gives 28 ids, 100 to 117 gives 18, and 200 to 222 without
    // 202 gives 22, which matches the row counts above.
    std::set<int> expectedIds;
    for (int id = 2; id <= 29; ++id)
        expectedIds.insert(id);
    for (int id = 100; id <= 117; ++id)
        expectedIds.insert(id);
    for (int id = 200; id <= 222; ++id)
        if (id != 202)
            expectedIds.insert(id);
    EXPECT_EQ(ids, expectedIds);

    // Takes the gap at 202 and the ids just outside each range, where a lookup that went by
    // position instead of by id would find a row.
    for (int missing : {202, 30, 99, 118, 223, 1, -1, 0})
        EXPECT_EQ(FindBssItem(missing), nullptr) << missing;
    // A default row has id -1, which no table row uses, so it cannot be taken for a real field.
    const T_BssItem none;
    EXPECT_EQ(none.id, -1);
    EXPECT_EQ(none.category, -1);
    EXPECT_TRUE(none.name.IsEmpty());
}

TEST(GlobalTables, BssIndicatorBitsAreDistinctAndMonthHighUsesBit30)
{
    // Gathers the bits seen so far, so a bit used twice shows up at the second id that has it.
    uint32_t mask = 0;
    for (int id = 2; id <= 29; ++id) {
        const T_BssItem* r = FindBssItem(id);
        ASSERT_NE(r, nullptr) << id;
        // Goes up by 4 for each id: id 2 gives 0, id 3 gives 4 and id 29 gives 108.
        EXPECT_EQ(r->source, 4 * (id - 2)) << id;
        EXPECT_TRUE(r->unit.IsEmpty()) << id;
        ASSERT_NE(r->flag, 0u) << id;
        // Subtracting 1 and masking clears the lowest set bit, so the result is 0 only for a
        // single bit: 0x4000 & 0x3FFF is 0, while 6 & 5 is 4.
        EXPECT_EQ(r->flag & (r->flag - 1), 0u) << "not a single bit: " << id;
        EXPECT_EQ(mask & r->flag, 0u) << "bit shared: " << id;
        mask |= r->flag;
    }
    // The request mask of a condition on every indicator: bits 0-25, 27 and 30; never bit 26.
    EXPECT_EQ(mask, 0x03FFFFFFu | 0x08000000u | 0x40000000u);
    // Ids 2, 16 and 27 have bit id - 2, so 16 gives bit 14, which is 0x4000. Ids 28 and 29 leave
    // that pattern with bits 30 and 27, so a flag must be read from the row and not worked out
    // from the id.
    struct Case {
        int id;
        const wchar_t* name;
        uint32_t flag;
    } cases[] = {{2, L"MA5", 0x1}, {16, L"MACD", 0x4000}, {27, L"BIAS24", 0x2000000},
                 {28, L"月高", 0x40000000}, {29, L"月低", 0x8000000}};
    for (const Case& c : cases) {
        const T_BssItem* r = FindBssItem(c.id);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->name, CString(c.name));
        EXPECT_EQ(r->flag, c.flag) << c.id;
    }
}

TEST(GlobalTables, BssQuoteAndFinanceRowsNameTheirSources)
{
    // The source is compared with the named constants, so a row that reads a neighbouring field
    // fails even when its name and unit are right.
    struct Case {
        int id;
        const wchar_t* name;
        int32_t source;
        const wchar_t* unit;
    } cases[] = {
        {100, L"最新", EBPFPriceNew, L"元"},
        {105, L"成交量", EBPFVolumeTotal, L"股"},
        {107, L"幅度%", kBssComputed, L"%"},
        {109, L"量比", EBPFVolumeRate, L"%"},
        {112, L"买价", EBPFBuyPrice1, L"元"},  // first bid level, not a summary field
        {113, L"卖价", EBPFSellPrice1, L"元"},
        {116, L"未平仓", EBPFGrossOI, L"股"},
        {117, L"换股价", kBssComputed, L"元"},
        {200, L"市净率", kBssComputed, L""},
        {205, L"流通股本", EBFWCircShares, L"股"},
        {210, L"总股本", EBFWTotalShares, L"股"},
        {217, L"每股盈利", EBFWEps, L"元"},
        {218, L"每股盈利(摊薄)", EBFWDilutedEps, L"元"},
        {220, L"每股净资产", EBFWNavPerShare, L"元"},
        {222, L"股价/每股现金", EBFWPriceToCash, L"倍"},
    };
    for (const Case& c : cases) {
        const T_BssItem* r = FindBssItem(c.id);
        ASSERT_NE(r, nullptr) << c.id;
        EXPECT_EQ(Utf8(r->name), Utf8(c.name)) << c.id;
        EXPECT_EQ(r->source, c.source) << c.id;
        EXPECT_EQ(Utf8(r->unit), Utf8(c.unit)) << c.id;
    }
    // Finance rows read distinct words of the finance record.
    std::set<int32_t> words;
    for (const T_BssItem& r : gBssItems) {
        // Rows marked kBssComputed share that one value and would count as duplicates, so they are
        // left out.
        if (r.category == EBCFinance && r.source != kBssComputed) {
            EXPECT_TRUE(words.insert(r.source).second) << r.id;
        }
    }
}

TEST(GlobalTables, BssOperatorsByPosition)
{
    const wchar_t* names[] = {L">(大于)", L">=(大于等于)", L"==(等于)", L"<(小于)", L"<=(小于等于)", L"上穿", L"下穿"};
    const wchar_t* keys[] = {L"DlgCustomSockPt_156_0", L"DlgCustomSockPt_161_0", L"DlgCustomSockPt_166_0",
                             L"DlgCustomSockPt_171_0", L"DlgCustomSockPt_176_0", L"DlgCustomSockPt_181_0",
                             L"DlgCustomSockPt_186_0"};
    // The id, the name and the translation key belong together by position. An operator moved in
    // one array and not in the other fails here.
    for (int i = 0; i < kBssOperatorCount; ++i) {
        EXPECT_EQ(gBssOperators[size_t(i)].id, i);
        EXPECT_EQ(Utf8(gBssOperators[size_t(i)].name), Utf8(names[i])) << i;
        EXPECT_EQ(Utf8(CString(gBssOperatorKeys[size_t(i)])), Utf8(keys[i])) << i;
    }
    // The crossing operators come after the ones a field without a history is offered.
    EXPECT_EQ(gBssOperators[size_t(kBssPlainOperatorCount)].id, int(EBOCrossUp));
    // A new cell starts with no operator, no field to compare with and the value -1.
    const T_BSSCell none;
    EXPECT_EQ(none.CustomCmp, int(EBONone));
    EXPECT_EQ(none.CustomIDToCmp, -1);
    EXPECT_EQ(none.CustomfValue, -1.0f);
}

TEST(GlobalTables, ConditionFieldUnitsAndCaptions)
{
    // The quote list keeps the dialog's order, not the order of the ids.
    const int quoteOrder[] = {6, 5, 8, 9, 3, 11, 12, 15, 16, 17};
    // The position in the list is checked, so sorting the fields by id would fail: 6 stands before
    // 5, and 3 comes fifth.
    for (int i = 0; i < kCdtQuoteFieldCount; ++i)
        EXPECT_EQ(gCdtQuoteFields[size_t(i)].fieldId, quoteOrder[i]) << i;
    // These ids run without a gap from 76, so the first entry is 76 and the third is 78.
    for (int i = 0; i < kCdtBasicDataFieldCount; ++i)
        EXPECT_EQ(gCdtBasicDataFields[size_t(i)].fieldId, 76 + i) << i;

    // Rows with a single text leave the traditional pointer null; the empty unit then counts for
    // both languages. Negative ids and the indicator id 1000 must give an empty unit as well.
    struct Case {
        int field;
        const wchar_t* simplified;
        const wchar_t* traditional;
    } units[] = {
        {76, L"万股", L"萬股"}, {77, L"万股", L"萬股"}, {78, L"万元", L"萬元"}, {81, L"万元", L"萬元"},
        {80, L"元", L"元"},     {86, L"", L""},         {17, L"", L""},         {7, L""},
        {11, L"手", L"手"},     {15, L"%", L"%"},       {-1, L""},              {-2, L""},
        {-3, L""},              {1000, L""},
    };
    for (E_LanguageType language : {ELTSimplifiedChinese, ELTTraditionalChinese}) {
        // Lives for one round of the loop, so each language starts from the one set before the
        // test.
        TablesLanguageScope scope(language);
        for (const Case& c : units) {
            // Falls back to the simplified text when a row has no traditional one.
            const wchar_t* expected = language == ELTTraditionalChinese && c.traditional ? c.traditional : c.simplified;
            EXPECT_EQ(Utf8(GetCdtFieldUnit(c.field)), Utf8(expected)) << c.field << " language " << language;
        }
    }

    // 1000 and 1002 have captions of their own, while 1003 is passed on to the report scheme, so
    // nearness of the ids does not tell where a caption comes from.
    EXPECT_EQ(GetCdtFieldCaption(1000), CString(L"KDJ中的J值"));
    EXPECT_EQ(GetCdtFieldCaption(1002), CString(L"DMI中的ADX值"));
    EXPECT_EQ(GetCdtFieldCaption(1003), CReportScheme::GetReportHeaderCnName(1003));
    EXPECT_EQ(GetCdtFieldCaption(7), CReportScheme::GetReportHeaderCnName(7));  // in neither table
    EXPECT_EQ(GetCdtFieldCaption(76), CString(L"总股本"));
    // Holds until the end of the test; the caption is translated at the call, so nothing has to be
    // built again.
    TablesLanguageScope traditional(ELTTraditionalChinese);
    EXPECT_EQ(Utf8(GetCdtFieldCaption(76)), Utf8(L"總股本"));
}

// ---- list columns -----------------------------------------------------------------------------

TEST(GlobalTables, AHTimeColumnTakesItsOwnKeyWhileBuilt)
{
    // Each line holds a key, a tab and a text. The two texts differ from the built-in captions, so
    // a caption shows whether its key was looked up.
    TablesLanguageDirScope lang("IoViewAHReport_82_0\tA股成交量\nIoViewAHReport_95_1\t时间(北京)\n");
    const auto built = MakeAHReportHeaders();
    EXPECT_EQ(Utf8(built[13].caption), "时间(北京)");   // not the A-share volume column's text
    EXPECT_EQ(Utf8(built[10].caption), "A成交量(股)");  // only the time column is translated then
    EXPECT_EQ(built[13].columnId, 18);

    // Works on a copy, so the shared table keeps its captions for the tests that follow.
    auto copy = gAHReportHeaders;
    TranslateAHReportHeaders(copy);
    EXPECT_EQ(Utf8(copy[10].caption), "A股成交量");
    EXPECT_EQ(Utf8(copy[13].caption), "时间(北京)");
    // The private file has no line for this column, so the built-in simplified text stays.
    EXPECT_EQ(Utf8(copy[0].caption), "H股代码");
    EXPECT_EQ(copy[0].format, kColumnFormatLeft);
    EXPECT_EQ(copy[1].format, kColumnFormatLeft);
    EXPECT_EQ(copy[2].format, kColumnFormatCentre);
    // The last column is 13, so index 14 has no key and gives null.
    EXPECT_EQ(GetAHReportHeaderKey(14), nullptr);
}

TEST(GlobalTables, HKFuturesAndOptionsCaptionsFollowTheLanguageExceptTheFirst)
{
    // Set before the Make calls, because the captions are fixed while the arrays are built.
    TablesLanguageScope traditional(ELTTraditionalChinese);
    const auto futures = MakeHKFuturesColumns();
    const auto options = MakeOptionsReportColumns();
    // The first column has no caption in either list, so a translation must not put a text there.
    EXPECT_TRUE(futures[0].caption.IsEmpty());
    EXPECT_TRUE(options[0].caption.IsEmpty());
    struct Case {
        CString actual;
        const char* expected;
    } cases[] = {
        {futures[5].caption, "總成交量"}, {futures[7].caption, "升跌"},   {futures[6].caption, "昨收價"},
        {options[4].caption, "買入"},     {options[5].caption, "賣出"},   {options[10].caption, "溢價/折價"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8(c.actual), c.expected);
    // In these two lists the column id is the index, unlike the AH list, where index 13 has id 18.
    for (int i = 0; i < kHKFuturesColumnCount; ++i)
        EXPECT_EQ(futures[size_t(i)].columnId, i);
    for (int i = 0; i < kOptionsReportColumnCount; ++i)
        EXPECT_EQ(options[size_t(i)].columnId, i);
}

TEST(GlobalTables, MainMonitorColumnsByIndexAndByIdDifferAndTranslateTheCopy)
{
    // Index 6 holds id 8 and index 7 holds id 7.
    EXPECT_EQ(gMainMonitorColumns[6].columnId, 8);
    // Index and id agree here but not at index 6, so code must not use one for the other.
    EXPECT_EQ(gMainMonitorColumns[7].columnId, 7);
    EXPECT_EQ(gMainMonitorColumns[7].caption, CString(L"成交量"));
    EXPECT_TRUE(gMainMonitorColumns[7].altCaption.IsEmpty());

    auto copy = gMainMonitorColumns;
    {
        // The block ends the scope before the checks; the copy keeps its traditional texts because
        // translating writes them into the rows.
        TablesLanguageScope traditional(ELTTraditionalChinese);
        TranslateMainMonitorColumns(copy);
    }
    EXPECT_EQ(Utf8(copy[3].caption), "最新價格");
    EXPECT_EQ(Utf8(copy[6].caption), "方向");
    EXPECT_EQ(Utf8(copy[7].caption), "成交量");
    // The second caption is empty in the table and is filled in by the translation alone.
    EXPECT_EQ(Utf8(copy[7].altCaption), "成交額");
    EXPECT_TRUE(copy[6].altCaption.IsEmpty());
    EXPECT_EQ(gMainMonitorColumns[3].caption, CString(L"最新"));  // the table itself is untouched
}

TEST(GlobalTables, TimeSaleStatisticSortKinds)
{
    struct Case {
        int key;
        int32_t sortKind;
    } cases[] = {{0, 135}, {1, 135}, {2, 135}, {34, 135}, {5, 134}, {3, 101}, {4, 102}, {9, 106},
                 {16, 119}, {19, 120}, {25, 122}, {33, 130}, {35, 135}, {-1, 135}, {99, 135}};
    // 135 is also the answer for keys without a row, such as 35, -1 and 99, so it does not show by
    // itself that a key is known. FindTimeSaleStatisticHeader tells the two apart.
    for (const Case& c : cases)
        EXPECT_EQ(GetTimeSaleStatisticSortKind(c.key), c.sortKind) << c.key;
    // Every key of the view's default column list has a row.
    for (int key : {0, 1, 2, 16, 5, 3, 4, 19, 6, 7, 22, 25, 12, 13, 26, 27, 32, 33, 28, 29})
        EXPECT_NE(FindTimeSaleStatisticHeader(key), nullptr) << key;
    EXPECT_EQ(FindTimeSaleStatisticHeader(35), nullptr);
    // The line breaks are part of the caption. Keys 9 and 11 differ only in the first line, so a
    // mix-up of the two rows shows there.
    EXPECT_EQ(Utf8(FindTimeSaleStatisticHeader(9)->caption), "中单\n卖出量\n(万股)");
    EXPECT_EQ(Utf8(FindTimeSaleStatisticHeader(11)->caption), "小单\n卖出量\n(万股)");
}

// ---- tabs, groups, labels ---------------------------------------------------------------------

TEST(GlobalTables, TabTablesTranslateMenuTabsAndConvertPlainOnes)
{
    for (const auto* tabs : {&gReportDefaultTabs}) {
        for (const T_SimpleTabInfo& t : *tabs) {
            EXPECT_LT(t.m_iTabType, 2);
            EXPECT_LT(t.m_iBlockType, 8);
            // Goes both ways: a tab of type 0 must end in the arrow, and a tab of another type
            // must not.
            EXPECT_EQ(t.m_iTabType == 0, t.m_StrShowName.Right(1) == CString(L"▲")) << t.m_iId;
        }
    }
    for (int i = 0; i < kPhaseSortTabCount; ++i)
        EXPECT_EQ(gPhaseSortTabs[size_t(i)].m_iTabIndex, i);
    // Full-width Latin letters in the A- and B-share tabs.
    EXPECT_NE(gPhaseSortTabs[3].m_StrShowName.Find(wchar_t(0xFF21)), -1);
    EXPECT_NE(gPhaseSortTabs[7].m_StrShowName.Find(wchar_t(0xFF22)), -1);

    TablesLanguageScope traditional(ELTTraditionalChinese);
    // Built under the scope above; the global tables would still hold the texts of start-up.
    const auto report = MakeReportDefaultTabs();
    const auto phase = MakePhaseSortTabs();
    EXPECT_EQ(Utf8(report[0].m_StrShowName), "所有分類▲");
    EXPECT_EQ(Utf8(report[2].m_StrShowName), "自選板塊▲");
    EXPECT_TRUE(report[3].m_StrShowName.IsEmpty());
    EXPECT_EQ(Utf8(phase[3].m_StrShowName), "滬深股Ａ");
    EXPECT_EQ(Utf8(phase[4].m_StrShowName), "中小企業");
    EXPECT_EQ(phase[0].m_iId, -4);
}

TEST(GlobalTables, ViewGroupsFollowTheLanguageAndMatchExactly)
{
    EXPECT_EQ(FindViewGroupByName(L"图表"), 0);
    EXPECT_EQ(FindViewGroupByName(L"其他"), 3);
    // The start of the third character-long name 报价表 is not enough; the lookup wants the whole
    // name.
    EXPECT_EQ(FindViewGroupByName(L"报价"), -1);
    EXPECT_EQ(FindViewGroupByName(L""), -1);
    T_ViewGroupName row;
    // A value no call here writes, so the check below shows that a refused index leaves the row as
    // it was.
    row.group = 77;
    EXPECT_FALSE(GetViewGroupName(4, row));
    EXPECT_FALSE(GetViewGroupName(-1, row));
    EXPECT_EQ(row.group, 77);
    ASSERT_TRUE(GetViewGroupName(3, row));
    EXPECT_EQ(row.shortName, CString(L"资"));
    // Index 3 holds group 4, so the index returned by FindViewGroupByName is not the group number.
    EXPECT_EQ(row.group, 4);

    TablesLanguageScope traditional(ELTTraditionalChinese);
    ASSERT_TRUE(GetViewGroupName(1, row));
    EXPECT_EQ(Utf8(row.name), "報價表");
    EXPECT_EQ(Utf8(row.shortName), "報");
    EXPECT_EQ(FindViewGroupByName(L"報價表"), 1);
    // Names are compared in the current language, so the simplified name that belongs to index 1
    // is no longer found. A name saved under one language may fail under the other.
    EXPECT_EQ(FindViewGroupByName(L"报价表"), -1);
}

TEST(GlobalTables, LatencyColourBands)
{
    const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0);
    // The upper end of a band belongs to it: 100 is still red and 101 is green, 200 is green and
    // 201 light green, 300 is light green and 301 yellow. Zero and negative values are red, like
    // those from 501 up.
    struct Case {
        int latency;
        COLORREF colour;
    } cases[] = {{-5, red},  {0, red}, {100, red}, {101, green}, {200, green}, {201, RGB(128, 255, 128)},
                 {300, RGB(128, 255, 128)}, {301, RGB(255, 255, 0)}, {450, RGB(255, 128, 0)},
                 {501, red}, {1000, red}, {1001, red}};
    for (const Case& c : cases)
        EXPECT_EQ(GetLatencyColour(c.latency), c.colour) << c.latency;
}

TEST(GlobalTables, RankBoardsAndLabelsInBothScripts)
{
    // Counts the boards whose aShare is 0; the others must have ids from 23 up.
    int hongKong = 0;
    for (const T_RankBoardInfo& b : gSort20Boards) {
        if (b.aShare == 0)
            ++hongKong;
        else
            EXPECT_GE(b.boardId, 23);
        // Ties the two spellings of a row together, so a change in one script without the other
        // fails.
        EXPECT_EQ(Utf8(ConvertTraditionalToSimplified(b.traditional)), Utf8(b.simplified)) << b.boardId;
    }
    EXPECT_EQ(hongKong, 12);

    // The opening bracket is half-width and the closing one full-width. The texts are compared
    // byte by byte, so both must stay as they are.
    EXPECT_EQ(std::string(gOrderSizeHolderNames[1].traditional), "大單(大戶）");
    EXPECT_EQ(std::string(gOrderSizeHolderNames[3].traditional), "小單(小戶）");
    {
        // GetChsChtText picks the script at each call, so changing the scope is enough here and no
        // table is built again.
        TablesLanguageScope simplified(ELTSimplifiedChinese);
        EXPECT_STREQ(GetChsChtText(gOrderSizeNames[0]), "超大单");
    }
    {
        TablesLanguageScope traditional(ELTTraditionalChinese);
        EXPECT_STREQ(GetChsChtText(gOrderSizeNames[0]), "超大單");
    }
    EXPECT_EQ(gHotMarketSets[0].marketIds, CString(L"1,1001"));
    uint32_t bits = 0;
    for (const T_ServerDataKind& k : gServerDataKinds) {
        // Fails when a kind reuses a bit that an earlier one already holds.
        EXPECT_EQ(bits & k.bit, 0u);
        bits |= k.bit;
    }
    // 63 is 0x3F, so together the kinds fill bits 0 to 5 with no gap.
    EXPECT_EQ(bits, 63u);
}

// ---- buttons ----------------------------------------------------------------------------------

TEST(GlobalTables, RegionButtonsHandOutTwoRowsTranslatedWhereKeyed)
{
    for (const auto* buttons : {&gKLineRegionButtons, &gTrendRegionButtons, &gExpTrendRegionButtons}) {
        // The rows are 0 and 1, so 2 and -1 are the nearest indexes outside and must give null.
        EXPECT_EQ(GetRegionButton(*buttons, 2), nullptr);
        EXPECT_EQ(GetRegionButton(*buttons, -1), nullptr);
        ASSERT_NE(GetRegionButton(*buttons, 1), nullptr);
        // The delete button is row 1 in all three tables; row 0 differs between them.
        EXPECT_EQ(GetRegionButton(*buttons, 1)->id, kRegionBtnDeleteId);
        for (const T_TitleButtonInfo& b : *buttons)
            EXPECT_EQ(b.imageNormal | b.imageHover | b.imagePressed, 0u);
    }
    EXPECT_EQ(GetRegionButton(gKLineRegionButtons, 0)->id, kRegionBtnIndicatorId);
    EXPECT_EQ(GetRegionButton(gTrendRegionButtons, 0)->id, kRegionBtnAddId);

    TablesLanguageScope traditional(ELTTraditionalChinese);
    // Built under the traditional scope; the signs × and + come out the same in both scripts,
    // while the tips change.
    const auto kline = MakeKLineRegionButtons();
    const auto trend = MakeTrendRegionButtons();
    EXPECT_EQ(Utf8(kline[0].tip), "選擇指標");
    EXPECT_EQ(Utf8(kline[1].tip), "刪除當前副圖");
    EXPECT_EQ(Utf8(kline[1].label), "×");
    EXPECT_EQ(Utf8(trend[0].tip), "增加副圖");
    EXPECT_EQ(Utf8(trend[0].label), "+");
}

TEST(GlobalTables, ShortcutBarItemsSkip9019AndOnly9010IsBare)
{
    // One below the first id allowed, so the strict comparison in the loop also accepts 9000 for
    // the first item.
    UINT previous = 8999;
    for (const T_ShortcutBarItem& item : gShortcutBarItems) {
        // Strictly rising ids rule out duplicates as well as a wrong order.
        EXPECT_GT(item.commandId, previous);
        EXPECT_NE(item.commandId, 9019u);
        EXPECT_TRUE(item.caption.IsEmpty());
        EXPECT_EQ(item.description.IsEmpty(), item.commandId == kShortcutBarSeparatorId) << item.commandId;
        previous = item.commandId;
    }
    // After the loop this is the last id, so the bar must end at 9021.
    EXPECT_EQ(previous, 9021u);
}

// ---- shared texts -----------------------------------------------------------------------------

TEST(GlobalTables, ExcelColumnLettersAndSuggestionWords)
{
    // The letters count as in a spreadsheet: 25 is Z, 26 starts again with AA, 52 is BA, and the
    // last index 77 is 3 * 26 - 1, which gives BZ.
    struct Case {
        size_t index;
        const wchar_t* letters;
    } cases[] = {{0, L"A"}, {25, L"Z"}, {26, L"AA"}, {51, L"AZ"}, {52, L"BA"}, {77, L"BZ"}};
    for (const Case& c : cases)
        EXPECT_EQ(gExcelColumns78[c.index], CString(c.letters)) << c.index;
    // The shorter table must be the beginning of the longer one, so an index below 52 means the
    // same column in both.
    for (size_t i = 0; i < gExcelColumns52.size(); ++i)
        EXPECT_EQ(gExcelColumns52[i], gExcelColumns78[i]);
    std::set<std::string> distinct;
    for (const CString& s : gExcelColumns78)
        distinct.insert(Utf8(s));
    EXPECT_EQ(distinct.size(), gExcelColumns78.size());

    EXPECT_EQ(GetSuggestionWord(0), CString(L"买入"));
    EXPECT_EQ(GetSuggestionWord(3), CString(L"观望"));
    // The words end at index 3; an index past them or below zero gives an empty text.
    EXPECT_TRUE(GetSuggestionWord(4).IsEmpty());
    EXPECT_TRUE(GetSuggestionWord(-1).IsEmpty());
}

TEST(GlobalTables, CheckPhraseLengthCountsGbkBytes)
{
    EXPECT_EQ(gCheckPhraseLength, 32);
    // strlen counts bytes and not characters, which is the unit gCheckPhraseLength has to keep.
    EXPECT_EQ(size_t(gCheckPhraseLength), std::strlen(gCheckPhrase));
    wchar_t wide[64] = {};
    // The flag makes bytes that are not valid GBK fail the call with 0 instead of being replaced.
    // The length is passed, so no terminator is counted: 32 bytes at two for each character give
    // 16.
    const int n = ::MultiByteToWideChar(CP_GBK, MB_ERR_INVALID_CHARS, gCheckPhrase, gCheckPhraseLength, wide, 64);
    ASSERT_EQ(n, 16);
    for (int i = 0; i < n; ++i)
        EXPECT_GE(uint32_t(wide[i]), 0x4E00u) << i;  // Chinese characters only
}
