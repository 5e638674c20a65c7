// The quote list's tab classes (the tab file, its invalid entries, replacement by position),
// the tabs built from a class, the strip of at most 15 buttons with "更多", opening blocks
// into tabs and the block menus of menu tabs.
#include "ioview/report/IoViewReport.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/ReportScheme.h"
#include "commonlib/EtcConfig.h"
#include "ctrlpack/GridCtrlSys.h"
#include "ctrlpack/GuiTabWnd.h"
#include "ioview/report/report_test_support.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace pt = platform::test;
namespace fs = std::filesystem;

namespace {

// The directory is built from VEXA_TEST_HOME when that is set, else from a /tmp path ending in the
// process id, which keeps test processes running at the same time apart. create_directories
// accepts a directory that already exists, so repeated calls are fine.
fs::path TempDir()
{
    const char* home = std::getenv("VEXA_TEST_HOME");
    fs::path dir = fs::path(home ? home : "/tmp/report-tabs-" + std::to_string(getpid())) / "report_tabs";
    fs::create_directories(dir);
    return dir;
}

CString WriteFile(const std::string& name, const std::string& text)
{
    const fs::path p = TempDir() / name;
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before the path is returned and a loader opens it. Binary mode keeps the
    // UTF-8 bytes and line ends as given, and an older file of the same name is overwritten.
    std::ofstream(p, std::ios::binary) << text;
    return CString(CA2W(p.string().c_str(), CP_UTF8));
}

// The arguments do not follow the order of the XML attributes: position, tab type, block type and
// id come first, the caption and default id last. Entry(1, 0, 4, -1, name) is position 1, tab type
// 0, block type 4, id -1. In these tests type 1 makes a fixed tab and type 0 a tab that opens a
// menu.
T_SimpleTabInfo Entry(int index, int tabType, int blockType, int id, const wchar_t* name = L"", int idDefault = 0)
{
    T_SimpleTabInfo t;
    t.m_iTabIndex = index;
    t.m_iTabType = tabType;
    t.m_iBlockType = blockType;
    t.m_iId = id;
    t.m_iIdDefault = idDefault;
    t.m_StrShowName = name;
    return t;
}


} // namespace

// The first case is complete. The next six each leave out one attribute, and the last three have
// all of them but carry a refused value: TabType 2, BlockType 8 or TabIndex -1.
TEST(ReportTabClass, TabEntriesNeedEveryAttributeAndAKindThatShowsSomething)
{
    const struct {
        const char* xml;
        bool ok;
    } cases[] = {
        {R"(<tabinfo ShowName="沪深" id="1" IdDefault="2" TabIndex="3" TabType="1" BlockType="0"/>)", true},
        {R"(<tabinfo id="1" IdDefault="2" TabIndex="3" TabType="1" BlockType="0"/>)", false},
        {R"(<tabinfo ShowName="a" IdDefault="2" TabIndex="3" TabType="1" BlockType="0"/>)", false},
        {R"(<tabinfo ShowName="a" id="1" TabIndex="3" TabType="1" BlockType="0"/>)", false},
        {R"(<tabinfo ShowName="a" id="1" IdDefault="2" TabType="1" BlockType="0"/>)", false},
        {R"(<tabinfo ShowName="a" id="1" IdDefault="2" TabIndex="3" BlockType="0"/>)", false},
        {R"(<tabinfo ShowName="a" id="1" IdDefault="2" TabIndex="3" TabType="1"/>)", false},
        {R"(<tabinfo ShowName="a" id="1" IdDefault="2" TabIndex="3" TabType="2" BlockType="0"/>)", false},
        {R"(<tabinfo ShowName="a" id="1" IdDefault="2" TabIndex="3" TabType="1" BlockType="8"/>)", false},
        {R"(<tabinfo ShowName="a" id="1" IdDefault="2" TabIndex="-1" TabType="1" BlockType="0"/>)", false},
    };
    for (const auto& c : cases) {
        TiXmlDocument doc;
        doc.Parse(c.xml, nullptr, TIXML_ENCODING_UTF8);
        T_SimpleTabInfo tab;
        EXPECT_EQ(CIoViewReport::SimpleTabFromXml(doc.RootElement(), tab), c.ok) << c.xml;
        // The fields are compared just for the accepted entry; what a refused one leaves in tab is
        // not part of the contract checked here.
        if (c.ok) {
            EXPECT_EQ(U8(tab.m_StrShowName), "沪深");
            EXPECT_EQ(tab.m_iId, 1);
            EXPECT_EQ(tab.m_iIdDefault, 2);
            EXPECT_EQ(tab.m_iTabIndex, 3);
            EXPECT_EQ(tab.m_iTabType, 1);
            EXPECT_EQ(tab.m_iBlockType, 0);
        }
    }
}

TEST(ReportTabClass, TheFileAddsClassesSkipsInvalidEntriesAndReplacesByPosition)
{
    // Class 3 gives its four entries out of position order: 乙 at 1, 甲 at 0, 坏 at 2 with a refused
    // type, then 丙 at 1 again. 丙 displaces 乙 and 坏 drops out, so 甲 and 丙 remain.
    const CString path = WriteFile("ReportSimpleTabInfo.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<XMLDATA version="1.0" app="plexar" data="simpleTabInfo">
  <class id="3" name="沪深">
    <tabinfo ShowName="乙" id="1001" IdDefault="0" TabIndex="1" TabType="1" BlockType="0"/>
    <tabinfo ShowName="甲" id="1" IdDefault="0" TabIndex="0" TabType="1" BlockType="0"/>
    <tabinfo ShowName="坏" id="2" IdDefault="0" TabIndex="2" TabType="2" BlockType="0"/>
    <tabinfo ShowName="丙" id="0" IdDefault="0" TabIndex="1" TabType="1" BlockType="4"/>
  </class>
  <class id="-1" name="换掉">
    <tabinfo ShowName="丁" id="1" IdDefault="0" TabIndex="0" TabType="1" BlockType="0"/>
  </class>
  <class name="无号"/>
</XMLDATA>)");
    std::map<int, T_TabClass> classes;
    classes[-1].m_StrName = L"默认";
    ASSERT_TRUE(CIoViewReport::LoadSimpleTabInfo(path, classes));
    // The seeded class -1 is overwritten, not doubled, so the keys are -1, 0 and 3. This count has
    // to come before the lookups below, because operator[] on a map would quietly insert a missing
    // class.
    ASSERT_EQ(classes.size(), 3u);
    const T_TabClass& c3 = classes[3];
    EXPECT_EQ(U8(c3.m_StrName), "沪深");
    ASSERT_EQ(c3.m_aTabs.size(), 2u) << "the TabType 2 entry is skipped";
    EXPECT_EQ(U8(c3.m_aTabs[0].m_StrShowName), "甲") << "kept in position order";
    EXPECT_EQ(U8(c3.m_aTabs[1].m_StrShowName), "丙") << "the later entry of position 1 wins";
    EXPECT_EQ(c3.m_aTabs[1].m_iBlockType, 4);
    EXPECT_EQ(U8(classes[-1].m_StrName), "换掉") << "a class of the file replaces the built-in one";
    EXPECT_TRUE(classes.count(0)) << "a class without an id is class 0";

    // A missing or damaged file leaves the map as it was.
    std::map<int, T_TabClass> kept;
    kept[-1].m_StrName = L"默认";
    // The damaged text opens class 4 and never closes it. Class 4 must not reach the map even
    // though its start tag can be read, which the size check below proves.
    EXPECT_FALSE(CIoViewReport::LoadSimpleTabInfo(WriteFile("damaged.xml", "<XMLDATA><class id=\"4\">"), kept));
    EXPECT_FALSE(CIoViewReport::LoadSimpleTabInfo(CString(CA2W((TempDir() / "none.xml").string().c_str(), CP_UTF8)), kept));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(U8(kept[-1].m_StrName), "默认");
}

TEST(ReportTabClass, TheBuiltInClassPutsItsMarketEntriesOverItsMenuEntries)
{
    const auto& classes = CIoViewReport::GetTabClassMap();
    // The lookup with at() on the next line throws for a missing key, so the test stops here if
    // class -1 is not registered.
    ASSERT_TRUE(classes.count(-1));
    EXPECT_EQ(classes.at(-1).m_aTabs.size(), 6u);
    CIoViewReport report;
    report.SetTabClassId(-1);
    const T_TabClass& copy = report.GetViewTabClass();
    ASSERT_EQ(copy.m_aTabs.size(), 6u);
    const int ids[] = {1, 1001, 0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copy.m_aTabs[i].m_iTabType, 1) << i;
        EXPECT_EQ(copy.m_aTabs[i].m_iId, ids[i]) << i;
    }
    // Tab type 2 and block type 8 are values the entry parser turns down, so a position holding
    // them cannot have come from an accepted tabinfo element.
    for (int i = 3; i < 6; ++i) {
        EXPECT_EQ(copy.m_aTabs[i].m_iTabIndex, i);
        EXPECT_EQ(copy.m_aTabs[i].m_iTabType, 2) << "positions no entry names keep the default";
        EXPECT_EQ(copy.m_aTabs[i].m_iBlockType, 8);
    }
}

TEST(ReportTabClass, TheFifteenthPositionReadsMoreUnlessTheClassHasExactlyFifteen)
{
    for (int count : {14, 15, 16, 20}) {
        T_TabClass cls;
        cls.m_iId = 800 + count;
        for (int i = 0; i < count; ++i) {
            CString name;
            name.Format(L"第%d", i);
            cls.m_aTabs.push_back(Entry(i, 1, 0, 1, name));
        }
        // The class has to be in the shared map before SetTabClassId looks it up by id. The map
        // outlives the test, so the ids 814, 815, 816 and 820 stay clear of those other tests
        // install.
        CIoViewReport::GetTabClassMap()[cls.m_iId] = cls;
        CIoViewReport report;
        report.SetTabClassId(cls.m_iId);
        ASSERT_EQ(int(report.GetViewTabClass().m_aTabs.size()), count);
        // Index 14 exists from 15 entries on; with 14 the access would run past the end of the
        // vector. With exactly 15 the position keeps its own name 第14, while with 16 or 20 it
        // reads 更多.
        if (count > 14) {
            EXPECT_EQ(U8(report.GetViewTabClass().m_aTabs[14].m_StrShowName), count == 15 ? "第14" : "更多") << count;
        }
        EXPECT_EQ(report.GetTabCount(), count) << "fixed market tabs stay, empty, without a center manager";
    }
}

// ---- tabs over the embedded market ---------------------------------------------------------------

class ReportTabs : public ReportViewTest<ProbedReport> {
protected:
    // A failed ASSERT inside Start returns from Start alone. The wrapper passes the failure on, so
    // SetUp ends and the test body does not run on a half-built view.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start(ReportCenterConfig("report_tabs/center"), 900, 400, true)); }

    // A class of count fixed tabs over market 1.
    int InstallMarketClass(int id, int count)
    {
        // All the tabs show the same market and have no caption of their own, so tests tell them
        // apart by position. Returning the id lets a call be nested in SetTabClassId: the argument
        // is evaluated first, so the class is registered before it is looked up.
        T_TabClass cls;
        cls.m_iId = id;
        for (int i = 0; i < count; ++i)
            cls.m_aTabs.push_back(Entry(i, 1, 0, 1));
        CIoViewReport::GetTabClassMap()[id] = cls;
        return id;
    }

    // Describes one block of the sector collection, with its id, name and stocks. The index counts
    // valid blocks and must be below their number; the tests use 0 and 1, so the configuration
    // needs at least two.
    T_BlockDesc ConfigBlock(int index) const
    {
        CArray<int, int> ids;
        CBlockConfig::Instance()->GetCollectionIdArray(ids);
        CArray<CBlockLikeMarket*, CBlockLikeMarket*> blocks;
        CBlockConfig::Instance()->GetBlockCollectionById(CBlockConfig::ECISector)->GetValidBlocks(blocks);
        T_BlockDesc desc;
        desc.m_eType = T_BlockDesc::EBTLogicBlock;
        desc.m_iId = blocks[index]->m_blockInfo.m_iBlockId;
        desc.m_StrBlockName = blocks[index]->m_blockInfo.m_StrBlockName;
        // Copy gives the description its own array of stock keys, so it can be returned by value.
        desc.m_aMerchs.Copy(blocks[index]->m_blockInfo.m_aSubMerchs);
        return desc;
    }

};

TEST_F(ReportTabs, TheBuiltInClassShowsSixMarketTabs)
{
    report.SetTabClassId(-1);
    ASSERT_EQ(report.GetTabCount(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(report.GetTabInfo(i)->m_Block.m_eType, int(T_BlockDesc::EBTMarket)) << i;
    EXPECT_EQ(report.GetTabStrip()->GetCount(), 6);
    EXPECT_EQ(report.GetCurTab(), 0);
    // Row 0 of the grid is the header, so row 1 is the first stock.
    EXPECT_NE(report.GetRowMerch(1), nullptr) << "the first tab is shown";
    // A strip click makes another tab current and shows it.
    report.GetTabStrip()->SetCurtab(2, TRUE);
    // Messages are processed before the check, so anything the click left in the queue has taken
    // effect.
    pt::Pump();
    EXPECT_EQ(report.GetCurTab(), 2);
}

TEST_F(ReportTabs, SixteenTabsShowFifteenButtonsTheLastListingTheRest)
{
    report.SetTabClassId(InstallMarketClass(716, 16));
    ASSERT_EQ(report.GetTabCount(), 16);
    ASSERT_EQ(report.GetTabStrip()->GetCount(), 15);
    EXPECT_EQ(U8(report.GetTabStrip()->GetTabsTitle(14)), "更多");
    // The 15th button is no menu tab: it lists tabs 14 and 15.
    EXPECT_EQ(report.OnLButtonDown2(CPoint(), 14), 1u);
    ASSERT_EQ(report.menus.size(), 1u);
    ASSERT_EQ(report.menus[0].size(), 2u);
    // The command id is 35001 plus the tab index: tab 14 gives 35015 and tab 15 gives 35016. The
    // commands sent further down use the same numbering, 35001 being tab 0.
    EXPECT_EQ(report.menus[0][0].id, 35015u);
    EXPECT_EQ(report.menus[0][1].id, 35016u);
    EXPECT_EQ(report.OnLButtonDown2(CPoint(), 3), 0u) << "a plain tab is the strip's";
    // Choosing tab 15 from the list shows it, highlighted on button 14.
    report.SendMessage(WM_COMMAND, 35016);
    // From here the current tab and the highlighted button differ. Tabs 14 and 15 have no button
    // of their own and share the last one, so tab 15 lights button 14.
    EXPECT_EQ(report.GetCurTab(), 15);
    EXPECT_EQ(report.GetTabStrip()->GetCurtab(), 14);
    report.SendMessage(WM_COMMAND, 35001);
    EXPECT_EQ(report.GetCurTab(), 0);
}

TEST_F(ReportTabs, TheMoreListNeedsMoreThanFifteenTabs)
{
    report.SetTabClassId(InstallMarketClass(715, 15));
    // Starting on tab 3 makes the next check meaningful: were 35001 obeyed, tab 0 would become
    // current, which could not be told from a list that began there.
    report.SetTab(3);
    report.SendMessage(WM_COMMAND, 35001);
    EXPECT_EQ(report.GetCurTab(), 3) << "35001 with 15 tabs does nothing";
    // With 15 tabs the last button stands for tab 14 itself, so the click is left to the strip, as
    // for a plain tab, and no list opens.
    EXPECT_EQ(report.OnLButtonDown2(CPoint(), 14), 0u);
    report.SendMessage(WM_COMMAND, 35051 + 2);
    EXPECT_EQ(report.GetTabCount(), 15) << "nor does deleting through it";
}

TEST_F(ReportTabs, OpeningABlockReplacesTheLastTabOrSelectsItsTab)
{
    report.SetTabClassId(InstallMarketClass(703, 3));
    ASSERT_EQ(report.GetTabCount(), 3);
    // Two different blocks are needed, since the replacement of one by the other is recognised by
    // the block id alone.
    const T_BlockDesc a = ConfigBlock(0), b = ConfigBlock(1);
    report.OpenBlock(a, 0);
    ASSERT_EQ(report.GetTabCount(), 3);
    EXPECT_EQ(report.GetCurTab(), 2);
    EXPECT_EQ(report.GetTabInfo(2)->m_Block.m_iId, a.m_iId);
    report.OpenBlock(b, 0);
    ASSERT_EQ(report.GetTabCount(), 3) << "the last tab is taken again";
    EXPECT_EQ(report.GetTabInfo(2)->m_Block.m_iId, b.m_iId);
    // A block some tab shows is selected there, without a new tab.
    report.SetTab(0);
    // The view was moved to tab 0 first, so a return to tab 2 shows that the existing tab was
    // found and selected.
    report.OpenBlock(b, 0);
    EXPECT_EQ(report.GetCurTab(), 2);
    EXPECT_EQ(report.GetTabCount(), 3);
    // Invalid descriptions open nothing.
    T_BlockDesc bad;
    // Two kinds of bad description are tried: a logic block whose id does not exist, then a user
    // block whose name does not.
    bad.m_eType = T_BlockDesc::EBTLogicBlock;
    bad.m_iId = -12345;
    EXPECT_FALSE(report.ShowBlock(bad));
    bad.m_eType = T_BlockDesc::EBTUserBlock;
    bad.m_StrBlockName = L"没有这个板块";
    EXPECT_FALSE(report.ShowBlock(bad));
    // A successful open would have replaced the last tab, so b still being there shows that
    // neither attempt touched it.
    EXPECT_EQ(report.GetTabInfo(2)->m_Block.m_iId, b.m_iId);
}

TEST_F(ReportTabs, AListWithoutAClassHasOnlyTheBlockItOpened)
{
    ASSERT_EQ(report.GetTabClassId(), 0);
    EXPECT_EQ(report.GetTabCount(), 0);
    // With no tabs yet, the first block gets a new tab; the second then replaces it, as the last
    // tab, so the count stays at 1.
    report.OpenBlock(ConfigBlock(0), 0);
    report.OpenBlock(ConfigBlock(1), 0);
    ASSERT_EQ(report.GetTabCount(), 1);
    EXPECT_EQ(report.GetTabInfo(0)->m_Block.m_iId, ConfigBlock(1).m_iId);
}

TEST_F(ReportTabs, MenuTabsOpenTheirBlockMenusAndTakeTheChoice)
{
    T_TabClass cls;
    cls.m_iId = 730;
    // Tab 0 is fixed and the other three open menus: block type 4 with id -1 offers all
    // collections, with a collection id that one collection, and block type 1 with id -2 the user
    // blocks.
    cls.m_aTabs = {Entry(0, 1, 0, 1), Entry(1, 0, 4, -1, L"板块集合▲"), Entry(2, 0, 4, CBlockConfig::ECISector, L"行业▲"),
                   Entry(3, 0, 1, -2, L"自选板块▲")};
    CIoViewReport::GetTabClassMap()[cls.m_iId] = cls;
    // Both user blocks exist until the end of the test, so they are there when the last tab's menu
    // is built from the block manager.
    ScopedUserBlock first(L"甲组", {}), second(L"乙组", {});
    report.SetTabClassId(cls.m_iId);
    ASSERT_EQ(report.GetTabCount(), 4);

    // All collections but the market classes, long names shortened.
    EXPECT_EQ(report.OnLButtonDown2(CPoint(), 1), 1u);
    // Each click that opens a menu appends one record, so menus[0] to menus[3] below follow the
    // order of the clicks.
    ASSERT_EQ(report.menus.size(), 1u);
    const auto& all = report.menus[0];
    EXPECT_EQ(ProbedReport::FindText(all, L"市场分类"), nullptr);
    ASSERT_NE(ProbedReport::FindText(all, L"行业板块"), nullptr);
    for (const auto& item : all)
        if (!item.popup) {
            // A caption may have a prefix ending in a slash, which is cut off before the length is
            // measured. Without a slash Find gives -1, so Mid(0) keeps the whole text.
            const int slash = item.text.Find(L'/');
            const CString name = item.text.Mid(slash + 1);
            EXPECT_TRUE(name.GetLength() <= 7 || name.Right(3) == L"...") << U8(item.text);
            EXPECT_GE(item.id, 11000u);
        }
    // Block commands carry a block id but no tab, so the list has to remember whose menu was
    // opened last; the choice is then applied to that tab.
    EXPECT_EQ(report.GetMenuTab(), 1);

    // One collection: a heading first, then its blocks.
    report.OnLButtonDown2(CPoint(), 2);
    const auto& sector = report.menus[1];
    ASSERT_GE(sector.size(), 3u);
    EXPECT_EQ(U8(sector[0].text), "行业");
    // Blocks are numbered 11000 plus their id. The heading's 10999 lies just below that range, so
    // it cannot be taken for block 0 or a later one.
    EXPECT_EQ(sector[0].id, 10999u);
    const T_BlockDesc block = ConfigBlock(1);
    report.SendMessage(WM_COMMAND, 11000 + block.m_iId);
    EXPECT_EQ(report.GetCurTab(), 2);
    EXPECT_EQ(report.GetTabInfo(2)->m_Block.m_iId, block.m_iId);
    EXPECT_EQ(report.GetTabInfo(2)->m_iTabType, 0) << "still a menu tab";
    EXPECT_EQ(report.GetTabStrip()->GetTabsTitle(2), block.m_StrBlockName + L"▲");
    report.OnLButtonDown2(CPoint(), 2);
    // Opening the menu again marks the block the tab now shows, found by the same id that chose
    // it.
    const auto* checked = ProbedReport::FindId(report.menus[2], 11000 + block.m_iId);
    ASSERT_NE(checked, nullptr);
    EXPECT_TRUE(checked->checked);
    report.SendMessage(WM_COMMAND, 11000 + 999999);
    EXPECT_EQ(report.GetTabInfo(2)->m_Block.m_iId, block.m_iId) << "a block that does not exist is ignored";

    // The user-block menu tab lists the user blocks by 21000 - index.
    report.OnLButtonDown2(CPoint(), 3);
    const auto& users = report.menus[3];
    CBlockArray blocks;
    CUserBlockManager::Instance()->GetBlocks(blocks);
    // The sizes must agree before the loop, which indexes both lists with the same counter.
    ASSERT_EQ(users.size(), size_t(blocks.GetSize()));
    int second_index = -1;
    for (int i = 0; i < int(blocks.GetSize()); ++i) {
        // User blocks count downwards by their index in the manager's list: index 0 is 21000,
        // index 1 is 20999. The index of 乙组 is searched for rather than assumed, as other user
        // blocks may come before it.
        EXPECT_EQ(users[size_t(i)].id, UINT(21000 - i));
        if (blocks[i].m_StrName == L"乙组")
            second_index = i;
    }
    report.SendMessage(WM_COMMAND, 21000 - second_index);
    EXPECT_EQ(report.GetCurTab(), 3);
    EXPECT_EQ(U8(report.GetTabInfo(3)->m_Block.m_StrBlockName), "乙组");
    // Unlike a block chosen from a collection, whose caption is the name followed by ▲, a user
    // block's caption is the bare name.
    EXPECT_EQ(U8(report.GetTabStrip()->GetTabsTitle(3)), "乙组");
    // Choosing in another block menu gives the other menu tabs their captions back.
    report.OnLButtonDown2(CPoint(), 1);
    report.SendMessage(WM_COMMAND, 11000 + ConfigBlock(0).m_iId);
    EXPECT_EQ(report.GetCurTab(), 1);
    // Tab 2 had taken the name of its chosen block and tab 3 that of 乙组; both fall back to the
    // captions of their class entries once tab 1 takes a choice.
    EXPECT_EQ(U8(report.GetTabStrip()->GetTabsTitle(2)), "行业▲");
    EXPECT_EQ(U8(report.GetTabStrip()->GetTabsTitle(3)), "自选板块▲");
}

TEST_F(ReportTabs, OpeningAUserBlockUsesTheUserBlockMenuTab)
{
    T_TabClass cls;
    cls.m_iId = 731;
    // The user-block menu tab stands in the middle, so the result shows whether the block went
    // there or to the last tab, which a block opened without such a menu tab would replace.
    cls.m_aTabs = {Entry(0, 1, 0, 1), Entry(1, 0, 1, -2, L"自选板块▲"), Entry(2, 1, 0, 1)};
    CIoViewReport::GetTabClassMap()[cls.m_iId] = cls;
    CMerch* merch = center->GetMerchManager()->FindMarket(1)->m_MerchsPtr[3];
    ScopedUserBlock block(L"丙组", {merch});
    report.SetTabClassId(cls.m_iId);
    T_BlockDesc desc;
    desc.m_eType = T_BlockDesc::EBTUserBlock;
    // A user block is identified by its name; no id is set.
    desc.m_StrBlockName = L"丙组";
    EXPECT_TRUE(report.ShowBlock(desc));
    EXPECT_EQ(report.GetTabCount(), 3);
    EXPECT_EQ(report.GetCurTab(), 1);
    EXPECT_EQ(U8(report.GetTabInfo(1)->m_Block.m_StrBlockName), "丙组");
    EXPECT_EQ(report.GetRowMerch(1), merch);
    EXPECT_EQ(report.GetTabInfo(2)->m_Block.m_eType, int(T_BlockDesc::EBTMarket)) << "the last tab stays";
}

// A user block deleted while a tab shows it: the tab goes with it, the tabs come from the
// class again (the menu tab takes its default list) and the strip follows; the current list
// stays current when it is still there, else the list shows a tab that is.
TEST_F(ReportTabs, ADeletedBlocksTabGoesAndTheClassTabsComeBack)
{
    T_TabClass cls;
    cls.m_iId = 732;
    cls.m_aTabs = {Entry(0, 1, 0, 1), Entry(1, 1, 0, 1)};
    CIoViewReport::GetTabClassMap()[cls.m_iId] = cls;
    CMerch* merch = center->GetMerchManager()->FindMarket(1)->m_MerchsPtr[3];
    report.SetTabClassId(cls.m_iId);
    // Looks through the tabs as they are at the time of each call, so the same lambda serves
    // before and after the tabs are rebuilt.
    auto showsBlock = [&](const wchar_t* name) {
        for (int i = 0; i < report.GetTabCount(); ++i)
            if (report.GetTabInfo(i)->m_Block.m_StrBlockName == name)
                return true;
        return false;
    };
    {
        // Owning the block through a pointer lets it be deleted in the middle of the scope, while
        // the tab still shows it and before the list is told.
        auto block = std::make_unique<ScopedUserBlock>(L"丁组", std::initializer_list<CMerch*>{merch});
        T_BlockDesc desc;
        desc.m_eType = T_BlockDesc::EBTUserBlock;
        desc.m_StrBlockName = L"丁组";
        report.OpenBlock(desc, 0);  // it replaces the last tab
        ASSERT_TRUE(showsBlock(L"丁组"));
        // Tab 0 survives the deletion, so making it current first checks that the rebuild leaves
        // the selection alone.
        report.SetTab(0);
        block.reset();  // deleted
        report.OnUserBlockUpdate(1);
        EXPECT_FALSE(showsBlock(L"丁组"));
        ASSERT_EQ(report.GetTabCount(), 2);
        EXPECT_EQ(report.GetTabInfo(1)->m_Block.m_eType, int(T_BlockDesc::EBTMarket)) << "the class's tab is back";
        EXPECT_EQ(report.GetTabStrip()->GetCount(), 2);
        EXPECT_EQ(report.GetCurTab(), 0);
    }
    {
        // The same while the deleted block's tab is the one shown.
        ScopedUserBlock* block = new ScopedUserBlock(L"戊组", {merch});
        T_BlockDesc desc;
        desc.m_eType = T_BlockDesc::EBTUserBlock;
        desc.m_StrBlockName = L"戊组";
        report.OpenBlock(desc, 0);
        // Opening the block also made its tab current. The second half depends on that, so it
        // stops here if another tab is shown.
        ASSERT_EQ(report.GetTabInfo(report.GetCurTab())->m_Block.m_StrBlockName, CString(L"戊组"));
        delete block;
        report.OnUserBlockUpdate(1);
        EXPECT_FALSE(showsBlock(L"戊组"));
        // The tab is fetched again after the update, because the rebuild may have replaced both
        // the tab entries and the current index.
        const T_TabInfo* cur = report.GetTabInfo(report.GetCurTab());
        ASSERT_NE(cur, nullptr);
        EXPECT_EQ(cur->m_Block.m_eType, int(T_BlockDesc::EBTMarket));
        EXPECT_NE(report.GetRowMerch(1), nullptr) << "the tab now current is shown";
    }
}

TEST_F(ReportTabs, ColumnsFollowTheTabsListAndWhatItsOpenerAsked)
{
    T_BlockDesc desc;
    desc.m_eType = T_BlockDesc::EBTMarket;
    desc.m_iId = 1;
    report.OpenBlock(desc, -1);
    CGridCtrlSys* grid = report.GetGrid();
    // Returns the index of the column whose header text is the scheme's caption for the given
    // header type, or -1 if no column has it.
    auto CaptionOf = [&](int eHeader) {
        for (int c = 0; c < grid->GetColumnCount(); ++c)
            if (grid->GetItemText(0, c) == CReportScheme::GetReportHeaderCnName(eHeader))
                return c;
        return -1;
    };
    // The two column positions are found before the setting changes and reused afterwards: the
    // columns stay in place and just their captions change over.
    const int buy = CaptionOf(28), sell = CaptionOf(29);
    ASSERT_GE(buy, 0);
    ASSERT_GE(sell, 0);
    // A market that quotes the other way round swaps the two captions.
    CString before;
    // The setting lives in a shared configuration object, so its old value is kept and written
    // back below, or an empty string if there was none. The checks in between are EXPECTs, which
    // do not return early and so cannot skip the restoring.
    const bool had = CEtcXmlConfig::Instance()->ReadEtcConfig(L"BuySellPriceExchange", L"market", nullptr, before) != FALSE;
    CEtcXmlConfig::Instance()->WriteEtcConfig(L"BuySellPriceExchange", L"market", L"1");
    report.ShowCurTab();
    EXPECT_EQ(grid->GetItemText(0, buy), CReportScheme::GetReportHeaderCnName(29));
    EXPECT_EQ(grid->GetItemText(0, sell), CReportScheme::GetReportHeaderCnName(28));
    CEtcXmlConfig::Instance()->WriteEtcConfig(L"BuySellPriceExchange", L"market", had ? before.GetString() : L"");
    report.ShowCurTab();
    EXPECT_EQ(grid->GetItemText(0, buy), CReportScheme::GetReportHeaderCnName(28));

    // A sort the opener asks for that no column shows adds its column at the end.
    int missingKey = -1, missingType = -1;
    for (int t = 3; t < 200 && missingKey < 0; ++t) {
        bool ok = false;
        const int key = CIoViewReport::GetServerSortKey(t, ok);
        // The type must have a sort key, have no column yet, and be what its key maps back to;
        // otherwise the added column could be of another type. The test of ok comes first because
        // the reverse lookup overwrites it.
        if (ok && CaptionOf(t) < 0 && CIoViewReport::GetColumnTypeBySortKey(key, ok) == t)
            missingKey = key, missingType = t;
    }
    ASSERT_GE(missingKey, 0);
    T_BlockDesc block = ConfigBlock(0);
    report.OpenBlock(block, missingKey);
    // The last column is worked out after OpenBlock, which may have changed the number of columns.
    const int last = grid->GetColumnCount() - 1;
    EXPECT_EQ(grid->GetItemText(0, last), CReportScheme::GetReportHeaderCnName(missingType));
    // The header cell carries the server's sort key, while the block description below holds the
    // column type; the two numbers are not interchangeable.
    EXPECT_EQ(int(grid->GetItemData(0, last)), missingKey);
    EXPECT_EQ(report.GetCurTabBlockDesc()->m_iServerSortColumn, missingType);
    // DT_LEFT is 0 and cannot be tested as a bit. Masking out the three horizontal flags and
    // comparing the rest proves that neither right nor centre is set.
    EXPECT_EQ(grid->GetItemFormat(0, 1) & (DT_LEFT | DT_RIGHT | DT_CENTER), UINT(DT_LEFT)) << "codes and names align left";
    EXPECT_EQ(grid->GetItemFormat(0, last) & (DT_LEFT | DT_RIGHT | DT_CENTER), UINT(DT_RIGHT));
}
