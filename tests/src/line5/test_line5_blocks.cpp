// Where krvnmain differs from vexa in the shared code: block lists from the block tree (the
// selection sheet, the membership dialog, the screening range, the quote list's block menus,
// the block report, the statistics view's industries, a merchandise's industry), the alarm,
// screening, diagnosis and server dialogs, the QR reply, and the stock selection by date and
// the price panel's general data. Each table runs both positions of the program switch.
#include "afx.h"
#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/session_support.h"
#include "cefclient/ClientApp.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/BlockDataPseudo.h"
#include "centerhub/BlockManager.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/Json.h"
#include "commonlib/NumberFormat.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/alarm/AlarmCenter.h"
#include "dialog/alarm/DlgAlarmSettingNew.h"
#include "dialog/alarm/DlgFiAlarm.h"
#include "dialog/blocks/BlockSelect.h"
#include "dialog/blocks/DlgBelongBlock.h"
#include "dialog/blocks/DlgSelectPlate.h"
#include "dialog/formula/DlgChooseStockVar.h"
#include "dialog/login/DlgManual.h"
#include "dialog/screening/DlgChooseStock.h"
#include "dialog/screening/DlgDiagnoseMerch.h"
#include "dialog/screening/SelectStockCenter.h"
#include "indicalc/FormulaLib.h"
#include "ioview/panels/IoViewBlockReport.h"
#include "ioview/panels/IoViewTimeSaleStatistic.h"
#include "ioview/price/IoViewPrice.h"
#include "ioview/price/MerchFieldReader.h"
#include "app/stub_center.h"
#include <map>
#include "ioview/report/IoViewReportSelect.h"
#include "ioview/report/ReportBar.h"
#include "ioview/report/report_test_support.h"
#include "line5/Line5Blocks.h"
#include "line5/Line5Program.h"
#include "picture_checks.h"
#include "platform_test.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pt = platform::test;
namespace fs = std::filesystem;

namespace {

// The program switch for one test, put back to vexa at the end.
struct ProgramSwitch {
    explicit ProgramSwitch(bool bLine5) { SetLine5Program(bLine5); }
    ~ProgramSwitch() { SetLine5Program(false); }
};

const bool kBoth[] = {false, true};
const char* ProgramName(bool bLine5) { return bLine5 ? "krvnmain" : "vexa"; }

// A block configuration made of groups (collections) of blocks over some merchandise.
struct T_Group {
    int id;
    const wchar_t* name;
    int type;  // CBlockInfo::E_BlockType of its blocks
    std::vector<std::pair<int, CString>> blocks;
    bool user = false;
    bool marketClass = false;
};

void InstallGroups(const std::vector<T_Group>& aGroups, const std::vector<CMerch*>& aMerchs, int iDefault = -1)
{
    std::vector<std::unique_ptr<CBlockLikeMarket>> blocks;
    std::vector<std::unique_ptr<CBlockCollection>> collections;
    for (const T_Group& g : aGroups) {
        auto c = std::make_unique<CBlockCollection>();
        c->m_iCollectionId = g.id;
        c->m_StrName = g.name;
        c->m_bUser = g.user;
        c->m_bMarketClass = g.marketClass;
        for (size_t k = 0; k < g.blocks.size(); ++k) {
            auto b = std::make_unique<CBlockLikeMarket>();
            b->m_blockInfo.m_iBlockId = g.blocks[k].first;
            b->m_blockInfo.m_StrBlockName = g.blocks[k].second;
            b->m_blockInfo.m_iType = g.type;
            b->m_blockInfo.m_iCollectionId = g.id;
            // Each block holds one merchandise of its own and the first one.
            if (!aMerchs.empty()) {
                b->m_blockInfo.m_aSubMerchs.Add(aMerchs[0]);
                if (k + 1 < aMerchs.size())
                    b->m_blockInfo.m_aSubMerchs.Add(aMerchs[k + 1]);
            }
            c->m_aBlocks.push_back(b.get());
            blocks.push_back(std::move(b));
        }
        collections.push_back(std::move(c));
    }
    CBlockConfig::Instance()->Reset(std::move(blocks), std::move(collections), iDefault);
}

std::vector<std::pair<int, CString>> NumberedBlocks(int iFirstId, int iCount, const wchar_t* pszStem)
{
    std::vector<std::pair<int, CString>> a;
    for (int i = 0; i < iCount; ++i) {
        CString s;
        s.Format(L"%s%d", pszStem, i + 1);
        a.emplace_back(iFirstId + i, s);
    }
    return a;
}

// A directory of its own: markets 1, 7, 1001 and 1008 with a few stocks each.
struct OwnMarkets {
    CMerchManager merchs;
    std::map<int, std::vector<CMerch*>> byMarket;
    OwnMarkets()
    {
        CBreed* breed = merchs.AddBreed(0, L"沪深");
        for (int iMarket : {1, 7, 1001, 1008}) {
            CMarketInfo info;
            info.m_iMarketId = iMarket;
            CMarket* market = merchs.AddMarket(*breed, info);
            for (int i = 0; i < 4; ++i) {
                CMerchInfo mi;
                mi.m_iMarketId = iMarket;
                // 300001 in every market, 300002 in markets 7 and 1008 only.
                const bool bShared = i == 1 && (iMarket == 7 || iMarket == 1008);
                mi.m_StrMerchCode.Format(L"%06d", i == 0 ? 300001 : bShared ? 300002 : iMarket * 10 + i);
                mi.m_StrMerchCnName.Format(L"股%d_%d", iMarket, i);
                byMarket[iMarket].push_back(merchs.AddMerch(*market, mi));
            }
        }
    }
};

class TreeFrame : public CMainFrame {
public:
    using CMainFrame::ChooseStocksByDialog;
};

// The offline session with a frame and a blank page; the block configuration is the test's.
struct Line5Session : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    TreeFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    fs::path home;
    std::vector<std::wstring> toasts;
    app_services::ToastSink oldToast;

    void SetUp() override
    {
        home = apptest::MakeTestHome("line5blocks");
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"line5blocks", center, frame, hFrame, page, host));
        oldToast = app_services::SetToastSink([this](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) {
            for (auto& t : texts)
                toasts.push_back(t);
        });
    }
    void TearDown() override
    {
        SetLine5Program(false);
        app_services::SetToastSink(oldToast);
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }
    std::vector<CMerch*> Merchs(int iMarketId, int n)
    {
        std::vector<CMerch*> out;
        CMarket* pMarket = center->GetMerchManager()->FindMarket(iMarketId);
        for (INT_PTR i = 0; pMarket && i < pMarket->m_MerchsPtr.GetSize() && int(out.size()) < n; ++i)
            out.push_back(pMarket->m_MerchsPtr[i]);
        return out;
    }
};

std::string U8s(const CString& s) { return std::string(CW2A(s.GetString(), CP_UTF8)); }

}  // namespace

// ---- block lists from the block tree ------------------------------------------------------------

// The block selection sheet's page of stock blocks: krvnmain shows the tree (user blocks left
// out); a top block with three children shows the three below it, each can be chosen and OK
// closes with it. vexa shows the collections with their blocks, which here is the same tree.
TEST_F(Line5Session, SelectionSheetShowsTheTreeAndTakesAChild)
{
    const std::vector<CMerch*> merchs = Merchs(1, 8);
    InstallGroups({{2, L"市场分类", CBlockInfo::EBTMarketClass, {{2000, L"沪深A股"}}, false, true},
                   {3, L"行业板块", CBlockInfo::EBTNormal, {{3101, L"银行"}, {3102, L"券商"}, {3103, L"保险"}}},
                   {9, L"自定义", CBlockInfo::EBTUser, {{9101, L"我的"}}, true}},
                  merchs, 2000);
    for (bool bLine5 : kBoth) {
        ProgramSwitch Switch(bLine5);
        for (int iChild = 0; iChild < 3; ++iChild) {
            SCOPED_TRACE(std::string(ProgramName(bLine5)) + " child " + std::to_string(iChild));
            T_BlockDesc start;
            start.m_eType = T_BlockDesc::EBTLogicBlock;
            CBlockSelect sheet(start, L"", frame);
            std::vector<CString> roots, children;
            bool okOnParent = true, okOnChild = false;
            auto old = platform::ui::SetModalHook([&](HWND h) {
                auto* pPage = dynamic_cast<CDlgBlockSelect*>(sheet.GetActivePage());
                if (!pPage)
                    return false;
                CTreeCtrl& tree = pPage->GetTree();
                HTREEITEM hIndustry = nullptr;
                for (HTREEITEM r = tree.GetRootItem(); r; r = tree.GetNextSiblingItem(r)) {
                    roots.push_back(tree.GetItemText(r));
                    if (tree.GetItemText(r) == L"行业板块")
                        hIndustry = r;
                }
                if (!hIndustry)
                    return false;
                tree.SelectItem(hIndustry);
                okOnParent = ::IsWindowEnabled(::GetDlgItem(h, IDOK)) != FALSE;
                HTREEITEM hPick = nullptr;
                int k = 0;
                for (HTREEITEM c = tree.GetChildItem(hIndustry); c; c = tree.GetNextSiblingItem(c), ++k) {
                    children.push_back(tree.GetItemText(c));
                    if (k == iChild)
                        hPick = c;
                }
                tree.SelectItem(hPick);
                okOnChild = ::IsWindowEnabled(::GetDlgItem(h, IDOK)) != FALSE;
                ::SendMessageW(h, WM_COMMAND, IDOK, LPARAM(::GetDlgItem(h, IDOK)));
                if (::IsWindow(h))
                    ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
                return false;
            });
            const INT_PTR result = sheet.DoModal();
            platform::ui::SetModalHook(old);
            EXPECT_EQ(roots, (std::vector<CString>{L"市场分类", L"行业板块"})) << "the user blocks are left out";
            EXPECT_EQ(children, (std::vector<CString>{L"银行", L"券商", L"保险"}));
            EXPECT_FALSE(okOnParent);
            EXPECT_TRUE(okOnChild);
            EXPECT_EQ(result, IDOK);
            EXPECT_EQ(sheet.m_BlockDesc.m_eType, int(T_BlockDesc::EBTLogicBlock));
            EXPECT_EQ(sheet.m_BlockDesc.m_iId, 3101 + iChild);
            EXPECT_EQ(sheet.m_BlockDesc.m_StrBlockName, children.size() > size_t(iChild) ? children[iChild] : CString());
        }
    }
}

// The membership dialog's class column: krvnmain names the parent block, empty for a block
// without one; vexa names the block's collection.
TEST_F(Line5Session, MembershipClassColumnIsTheParentBlock)
{
    const std::vector<CMerch*> merchs = Merchs(1, 4);
    InstallGroups({{3, L"行业板块", CBlockInfo::EBTNormal, {{3101, L"银行"}}},
                   {5, L"概念板块", CBlockInfo::EBTNormal, {{5101, L"金融科技"}}}},
                  merchs);
    // 金融科技 has lost its parent.
    CBlockConfig::Instance()->FindBlock(5101)->m_blockInfo.m_iParentId = 4242;
    const struct {
        bool line5;
        const wchar_t *bank, *fintech;
    } cases[] = {{false, L"行业板块", L"概念板块"}, {true, L"行业板块", L""}};
    for (const auto& c : cases) {
        ProgramSwitch Switch(c.line5);
        SCOPED_TRACE(ProgramName(c.line5));
        auto* pDlg = new CDlgBelongBlock(merchs[0], frame);
        ASSERT_TRUE(pDlg->Create(frame));
        CListCtrl& list = pDlg->GetList();
        ASSERT_EQ(list.GetItemCount(), 2);
        EXPECT_EQ(list.GetItemText(0, 0), CString(L"银行"));
        EXPECT_EQ(list.GetItemText(0, 1), CString(c.bank));
        EXPECT_EQ(list.GetItemText(1, 0), CString(L"金融科技"));
        EXPECT_EQ(list.GetItemText(1, 1), CString(c.fintech));
        pDlg->DestroyWindow();  // deletes itself
    }
}

// The screening range's block tabs: krvnmain has a tab per top block and lists its children;
// a tab whose block has no children leaves the list as it was. vexa has a tab per collection
// and empties the list for an empty one.
TEST_F(Line5Session, ScreeningRangeTabsAreTopBlocksAndAChildlessOneKeepsTheList)
{
    const std::vector<CMerch*> merchs = Merchs(1, 4);
    InstallGroups({{3, L"行业板块", CBlockInfo::EBTNormal, {{3101, L"银行"}, {3102, L"券商"}}},
                   {5, L"概念板块", CBlockInfo::EBTNormal, {}}},
                  merchs);
    const struct {
        bool line5;
        LPARAM firstTabParam;
        int rowsAfterEmptyTab;
    } cases[] = {{false, 3, 0}, {true, CBlockConfig::TopBlockIdOf(3), 2}};
    for (const auto& c : cases) {
        ProgramSwitch Switch(c.line5);
        SCOPED_TRACE(ProgramName(c.line5));
        LPARAM param = 0;
        int tabs = 0, rowsFirst = -1, rowsEmpty = -1;
        std::vector<CString> firstRows;
        auto old = platform::ui::SetModalHook([&](HWND h) {
            auto* d = dynamic_cast<CDlgChooseStockVar*>(CWnd::FromHandlePermanent(h));
            if (!d)
                return false;
            tabs = d->GetTab().GetItemCount();
            TCITEM item{};
            item.mask = TCIF_PARAM;
            d->GetTab().GetItem(1, &item);
            param = item.lParam;
            d->GetTab().SetCurSel(1);
            d->FillGroups();
            rowsFirst = d->GetGroups().GetItemCount();
            for (int i = 0; i < rowsFirst; ++i)
                firstRows.push_back(d->GetGroups().GetItemText(i, 0));
            d->GetTab().SetCurSel(2);
            d->FillGroups();
            rowsEmpty = d->GetGroups().GetItemCount();
            ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            return false;
        });
        CArray<CMerch*, CMerch*> out;
        frame->ChooseStocksByDialog(out, 1);
        platform::ui::SetModalHook(old);
        EXPECT_EQ(tabs, 3) << "the markets tab and one per group";
        EXPECT_EQ(param, c.firstTabParam);
        EXPECT_EQ(rowsFirst, 2);
        EXPECT_EQ(firstRows, (std::vector<CString>{L"银行", L"券商"}));
        EXPECT_EQ(rowsEmpty, c.rowsAfterEmptyTab);
    }
}

// The block or market choice: after the markets and user blocks, krvnmain has a tab per top
// block (its name in the current language form) and lists its children, keeping the list for a
// childless one; vexa has a tab per collection and empties the list for an empty one.
TEST_F(Line5Session, PlateChoiceTabsFromTheTree)
{
    const std::vector<CMerch*> merchs = Merchs(1, 4);
    InstallGroups({{3, L"行业板块", CBlockInfo::EBTNormal, {{3101, L"银行"}, {3102, L"券商"}}},
                   {5, L"概念板块", CBlockInfo::EBTNormal, {}}},
                  merchs);
    const struct {
        bool line5;
        LPARAM firstParam;
        int rowsAfterEmpty;
    } cases[] = {{false, 3, 0}, {true, CBlockConfig::TopBlockIdOf(3), 2}};
    for (const auto& c : cases) {
        ProgramSwitch Switch(c.line5);
        SCOPED_TRACE(ProgramName(c.line5));
        CDlgSelectPlate dlg;
        dlg.SetShowAllCollections(1);
        int tabs = 0, rows = -1, rowsEmpty = -1;
        LPARAM param = 0;
        auto old = platform::ui::SetModalHook([&](HWND h) {
            tabs = dlg.GetTab().GetItemCount();
            TCITEM item{};
            item.mask = TCIF_PARAM;
            dlg.GetTab().GetItem(2, &item);
            param = item.lParam;
            dlg.GetTab().SetCurSel(2);
            dlg.FillList();
            rows = dlg.GetList().GetItemCount();
            dlg.GetTab().SetCurSel(3);
            dlg.FillList();
            rowsEmpty = dlg.GetList().GetItemCount();
            ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
            return false;
        });
        dlg.DoModal();
        platform::ui::SetModalHook(old);
        EXPECT_EQ(tabs, 4);
        EXPECT_EQ(param, c.firstParam);
        EXPECT_EQ(rows, 2);
        EXPECT_EQ(rowsEmpty, c.rowsAfterEmpty);
    }
}

namespace {

// The quote list with its block menus read, column breaks included.
class MenuReport : public ProbedReport {
public:
    struct T_Popup {
        CString name;
        int items = 0;
        std::vector<int> breaks;  // items that start a column
    };
    std::vector<std::vector<T_Popup>> popups;
    void TrackListMenu(CNewMenu& Menu, UINT uFlags, CPoint pt, CWnd* pWnd) override
    {
        ProbedReport::TrackListMenu(Menu, uFlags, pt, pWnd);
        std::vector<T_Popup> a;
        T_Popup top;
        top.name = L"";
        Read(Menu, top);
        a.push_back(top);
        for (int i = 0; i < int(Menu.GetMenuItemCount()); ++i)
            if (CNewMenu* pSub = Menu.GetSubMenu(i)) {
                T_Popup p;
                CNewMenuItemData* pData = Menu.FindMenuItem(UINT(i), MF_BYPOSITION);
                p.name = pData ? pData->m_szMenuText : CString();
                Read(*pSub, p);
                a.push_back(p);
            }
        popups.push_back(a);
    }
    static void Read(CNewMenu& Menu, T_Popup& p)
    {
        p.items = int(Menu.GetMenuItemCount());
        for (int i = 0; i < p.items; ++i)
            if (::GetMenuState(Menu.GetSafeHmenu(), UINT(i), MF_BYPOSITION) & MF_MENUBARBREAK)
                p.breaks.push_back(i);
    }
};

class QuoteListMenus : public ReportViewTest<MenuReport> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start(ReportCenterConfig("line5_menus/center"), 900, 400, true)); }
    void TearDown() override
    {
        SetLine5Program(false);
        ReportViewTest<MenuReport>::TearDown();
    }
    std::vector<CMerch*> Merchs(int n)
    {
        std::vector<CMerch*> out;
        CMarket* pMarket = center->GetMerchManager()->FindMarket(1);
        for (INT_PTR i = 0; pMarket && i < pMarket->m_MerchsPtr.GetSize() && int(out.size()) < n; ++i)
            out.push_back(pMarket->m_MerchsPtr[i]);
        return out;
    }
    static T_SimpleTabInfo Tab(int index, int tabType, int blockType, int id, const wchar_t* name, int idDefault = 0)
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
    static std::vector<int> Breaks(int count, int every)
    {
        std::vector<int> v;
        for (int i = every; i < count; i += every)
            v.push_back(i);
        return v;
    }
};

}  // namespace

// The quote list's block menu of every group (id -1): in krvnmain one sub-menu per top block
// but the market classes' and the curated 精选, in columns of 30 from 150 entries; in vexa one
// per collection but the market classes', in columns of 20. The block menu of one group (by
// its id: a block id in krvnmain, a collection id in vexa) lists its blocks in columns of 20.
TEST_F(QuoteListMenus, BlockMenusFromTheTreeOrTheCollections)
{
    const std::vector<CMerch*> merchs = Merchs(200);
    InstallGroups({{2, L"市场分类", CBlockInfo::EBTMarketClass, {{2000, L"沪深A股"}}, false, true},
                   {3, L"行业板块", CBlockInfo::EBTNormal, NumberedBlocks(3001, 150, L"行业")},
                   {5, L"概念板块", CBlockInfo::EBTNormal, NumberedBlocks(5001, 149, L"概念")},
                   {11, line5::kCuratedBlockName, CBlockInfo::EBTNormal, {{8101, L"精选组合"}}}},
                  merchs, 2000);
    T_TabClass cls;
    cls.m_iId = 7310;
    cls.m_aTabs = {Tab(0, 1, 0, 1, L"沪A"), Tab(1, 0, 4, -1, L"板块▲", 3001), Tab(2, 0, 4, 3, L"行业▲", 3001),
                   Tab(3, 0, 4, CBlockConfig::TopBlockIdOf(3), L"行业▲", 3001),
                   Tab(4, 0, 4, CBlockConfig::TopBlockIdOf(7), L"地区▲", 3001)};
    CIoViewReport::GetTabClassMap()[cls.m_iId] = cls;
    struct T_Expect {
        std::vector<CString> groups;  // the sub-menus of menu -1
        int columnOf150, columnOf149;
        int groupTab;      // the tab whose id names the industry group
        bool missingOpens;  // the tab whose id names nothing opens a menu
    };
    const T_Expect expect[2] = {
        {{L"行业板块", L"概念板块", line5::kCuratedBlockName}, 20, 20, 2, false},
        {{L"行业板块", L"概念板块"}, 30, 20, 3, false},
    };
    for (bool bLine5 : kBoth) {
        ProgramSwitch Switch(bLine5);
        SCOPED_TRACE(ProgramName(bLine5));
        const T_Expect& e = expect[bLine5];
        report.SetTabClassId(cls.m_iId);
        ASSERT_EQ(report.GetTabCount(), 5);
        report.popups.clear();
        EXPECT_EQ(report.OnLButtonDown2(CPoint(), 1), 1u);
        ASSERT_EQ(report.popups.size(), 1u);
        std::vector<CString> names;
        for (size_t i = 1; i < report.popups[0].size(); ++i)
            names.push_back(report.popups[0][i].name);
        EXPECT_EQ(names, e.groups);
        ASSERT_GE(report.popups[0].size(), 3u);
        EXPECT_EQ(report.popups[0][1].items, 150);
        EXPECT_EQ(report.popups[0][1].breaks, Breaks(150, e.columnOf150));
        EXPECT_EQ(report.popups[0][2].items, 149);
        EXPECT_EQ(report.popups[0][2].breaks, Breaks(149, e.columnOf149));
        // Names longer than 7 are cut; commands 11000 + block id.
        const auto* item = ProbedReport::FindId(report.menus.back(), 11000 + 3001);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text, CString(L"行业板块/行业1"));

        // One group by its id: the heading, a separator and its 150 blocks in columns of 20.
        report.popups.clear();
        EXPECT_EQ(report.OnLButtonDown2(CPoint(), e.groupTab), 1u);
        ASSERT_EQ(report.popups.size(), 1u);
        EXPECT_EQ(report.popups[0][0].items, 152);
        std::vector<int> breaks;
        for (int i = 20; i < 152; i += 20)
            breaks.push_back(i);
        EXPECT_EQ(report.popups[0][0].breaks, breaks);
        EXPECT_EQ(report.menus.back()[0].id, 10999u);
        // The other program's id names nothing: no menu.
        report.popups.clear();
        EXPECT_EQ(report.OnLButtonDown2(CPoint(), bLine5 ? 2 : 3), 0u);
        EXPECT_TRUE(report.popups.empty());
        // A group without blocks: vexa still opens its menu, krvnmain opens none.
        EXPECT_EQ(report.OnLButtonDown2(CPoint(), 4), 0u) << "no region group here at all";
        // A choice shows that block in the tab.
        report.SendMessage(WM_COMMAND, 11000 + 3005);
        EXPECT_EQ(report.GetTabInfo(e.groupTab)->m_Block.m_iId, 3005);
    }
}

// The tab bar's block menu of a button with BlockType 4: with id -1 one sub-menu per class
// (krvnmain: top blocks of the tree, the curated one kept; vexa: collections), in columns of
// 20 however long; with a class id the blocks of that class. A choice is the bar's: the list
// shows that block.
TEST_F(QuoteListMenus, TabBarBlockMenusFromTheTreeOrTheCollections)
{
    const std::vector<CMerch*> merchs = Merchs(200);
    InstallGroups({{2, L"市场分类", CBlockInfo::EBTMarketClass, {{2000, L"沪深A股"}}, false, true},
                   {3, L"行业板块", CBlockInfo::EBTNormal, NumberedBlocks(3001, 150, L"行业")},
                   {5, L"概念板块", CBlockInfo::EBTNormal, NumberedBlocks(5001, 149, L"概念")},
                   {7, L"地区板块", CBlockInfo::EBTNormal, {}},
                   {11, line5::kCuratedBlockName, CBlockInfo::EBTNormal, {{8101, L"精选组合甲乙丙丁"}}}},
                  merchs, 2000);
    using reportBar::CReportBar;
    for (bool bLine5 : kBoth) {
        ProgramSwitch Switch(bLine5);
        SCOPED_TRACE(ProgramName(bLine5));
        report.EnterUserBlockMode();
        CReportBar* bar = report.GetReportBar();
        ASSERT_NE(bar, nullptr);
        T_BlockDesc shown;
        shown.m_eType = T_BlockDesc::EBTLogicBlock;
        shown.m_iId = 3005;
        shown.m_StrBlockName = L"行业5";
        report.ShowBlock(shown);

        reportBar::T_TopTabItem all;
        all.btnType = CReportBar::kTypeMenu;
        all.BlockType = CReportBar::kBlockTypeBlocks;
        all.Blockid = -1;
        report.popups.clear();
        ASSERT_TRUE(bar->OpenBlockMenu(0, all, CRect(0, 0, 64, 32)));
        ASSERT_EQ(report.popups.size(), 1u);
        std::vector<CString> names;
        for (size_t i = 1; i < report.popups[0].size(); ++i)
            names.push_back(report.popups[0][i].name);
        EXPECT_EQ(names, (std::vector<CString>{L"行业板块", L"概念板块", line5::kCuratedBlockName}));
        EXPECT_EQ(report.popups[0][1].items, 150);
        EXPECT_EQ(report.popups[0][1].breaks, Breaks(150, 20)) << "the bar has no columns of 30";
        EXPECT_EQ(report.popups[0][2].breaks, Breaks(149, 20));
        const auto* cut = ProbedReport::FindId(report.menus.back(), CReportBar::kCmdBlockMenuFirst + 8101);
        ASSERT_NE(cut, nullptr);
        EXPECT_EQ(cut->text, CString(line5::kCuratedBlockName) + L"/精选组合甲乙...");
        const auto* cur = ProbedReport::FindId(report.menus.back(), CReportBar::kCmdBlockMenuFirst + 3005);
        ASSERT_NE(cur, nullptr);
        EXPECT_TRUE(cur->checked);
        EXPECT_FALSE(ProbedReport::FindId(report.menus.back(), CReportBar::kCmdBlockMenuFirst + 3006)->checked);

        // One class by its id (a top block in krvnmain, a collection in vexa); the other
        // program's id names nothing and opens no menu.
        reportBar::T_TopTabItem one = all;
        one.Blockid = bLine5 ? CBlockConfig::TopBlockIdOf(3) : 3;
        report.popups.clear();
        ASSERT_TRUE(bar->OpenBlockMenu(0, one, CRect()));
        EXPECT_EQ(report.popups[0][0].items, 150);
        EXPECT_EQ(report.popups[0][0].breaks, Breaks(150, 20));
        EXPECT_EQ(report.menus.back()[0].id, UINT(CReportBar::kCmdBlockMenuFirst + 3001));
        one.Blockid = bLine5 ? 3 : CBlockConfig::TopBlockIdOf(3);
        report.popups.clear();
        EXPECT_FALSE(bar->OpenBlockMenu(0, one, CRect()));
        EXPECT_TRUE(report.popups.empty());
        // A class without blocks opens no empty menu.
        one.Blockid = bLine5 ? CBlockConfig::TopBlockIdOf(7) : 7;
        EXPECT_FALSE(bar->OpenBlockMenu(0, one, CRect()));
        EXPECT_TRUE(report.popups.empty());
        // Only BlockType 4 has a block menu.
        reportBar::T_TopTabItem users = all;
        users.BlockType = 1;
        EXPECT_FALSE(bar->OpenBlockMenu(0, users, CRect()));

        // The choice: the list shows that block. Without the bar's menu open the number is
        // not the bar's.
        ASSERT_TRUE(bar->OpenBlockMenu(0, all, CRect()));
        report.SendMessage(WM_COMMAND, CReportBar::kCmdBlockMenuFirst + 5007);
        ASSERT_NE(report.GetCurTabBlockDesc(), nullptr);
        EXPECT_EQ(report.GetCurTabBlockDesc()->m_eType, int(T_BlockDesc::EBTLogicBlock));
        EXPECT_EQ(report.GetCurTabBlockDesc()->m_iId, 5007);
        EXPECT_EQ(report.GetCurTabBlockDesc()->m_StrBlockName, CString(L"概念7"));
        EXPECT_FALSE(bar->IsBlockMenuOpen());
        EXPECT_FALSE(bar->OnBlockMenuCommand(CReportBar::kCmdBlockMenuFirst + 5008));
    }
}

// The block report's tabs and rows: krvnmain's are the industry, concept, territory and style
// top blocks with their children (an industry child of level 2 only); vexa's the collections
// of normal blocks with their valid blocks.
TEST_F(QuoteListMenus, BlockReportClassesAndRows)
{
    const std::vector<CMerch*> merchs = Merchs(10);
    InstallGroups({{2, L"市场分类", CBlockInfo::EBTMarketClass, {{2000, L"沪深A股"}, {2006, L"创业板"}}, false, true},
                   {3, L"行业板块", CBlockInfo::EBTNormal, {{3001, L"银行"}, {3002, L"券商"}, {3003, L"保险"}}},
                   {9, L"风格板块", CBlockInfo::EBTNormal, {{8001, L"高价股"}}},
                   {11, line5::kCuratedBlockName, CBlockInfo::EBTNormal, {{8101, L"精选组合"}}}},
                  merchs, 2000);
    // An industry child deeper in the tree is no row of its own.
    CBlockConfig::Instance()->FindBlock(3003)->m_blockInfo.m_iLevel = 3;
    const struct {
        bool line5;
        std::vector<CString> tabs;
        std::vector<long> firstRows;
    } cases[] = {
        {false, {L"行业板块", L"风格板块", line5::kCuratedBlockName}, {3001, 3002, 3003}},
        {true, {L"行业板块", L"风格板块"}, {3001, 3002}},
    };
    for (const auto& c : cases) {
        ProgramSwitch Switch(c.line5);
        SCOPED_TRACE(ProgramName(c.line5));
        CArray<CIoViewBlockReport::T_BlockReportTab, const CIoViewBlockReport::T_BlockReportTab&> tabs;
        CIoViewBlockReport::BuildTabList(*CBlockConfig::Instance(), tabs);
        std::vector<CString> names;
        for (INT_PTR i = 0; i < tabs.GetSize(); ++i)
            names.push_back(tabs[i].m_StrName);
        EXPECT_EQ(names, c.tabs);

        CIoViewBlockReport view;
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 300), &parent, 9));
        view.SetCenterManager(center);
        view.RebuildTabs();
        ASSERT_GE(view.GetTabs().GetSize(), 1);
        std::vector<long> rows;
        for (INT_PTR i = 0; i < view.GetTabs()[0].m_aBlockIds.GetSize(); ++i)
            rows.push_back(view.GetTabs()[0].m_aBlockIds[i]);
        EXPECT_EQ(rows, c.firstRows);
        CAttendMarketDataArray attends;
        view.GetAttendMarketDataArray(attends);
        ASSERT_EQ(attends.GetSize(), 1);
        EXPECT_EQ(attends[0].m_iMarketId, 1);
        view.SetCenterManager(nullptr);
        view.DestroyWindow();
    }
    // The class -2: the children of the classes from the second tab on, those whose first
    // child is normal or a user block.
    ProgramSwitch Switch(true);
    CArray<int, int> tabIds, rows;
    tabIds.Add(CBlockConfig::TopBlockIdOf(3));
    tabIds.Add(CBlockConfig::TopBlockIdOf(2));
    tabIds.Add(CBlockConfig::TopBlockIdOf(9));
    line5::GetBlockReportRows(-2, tabIds, rows);
    ASSERT_EQ(rows.GetSize(), 1) << "the market classes are skipped, the styles taken";
    EXPECT_EQ(rows[0], 8001);
    CArray<int, int> markets, hsa;
    hsa.Add(2006);
    line5::GetBlockReportMarkets(hsa, markets);
    EXPECT_EQ(markets.GetSize(), 1) << "an HS A child's markets are attended";
}

// The block report's columns: in krvnmain each class tab (industries, concepts, territories,
// styles) shows its own set, and a header click sorts by the kind of that set's column; vexa
// shows the default set on every tab.
TEST_F(QuoteListMenus, BlockReportColumnsPerClass)
{
    const std::vector<CMerch*> merchs = Merchs(10);
    InstallGroups({{2, L"市场分类", CBlockInfo::EBTMarketClass, {{2000, L"沪深A股"}}, false, true},
                   {3, L"行业板块", CBlockInfo::EBTNormal, {{3001, L"银行"}, {3002, L"券商"}}},
                   {5, L"概念板块", CBlockInfo::EBTNormal, {{5001, L"芯片"}, {5002, L"算力"}}},
                   {7, L"地区板块", CBlockInfo::EBTNormal, {{7001, L"上海"}}},
                   {9, L"风格板块", CBlockInfo::EBTNormal, {{9001, L"高价股"}}}},
                  merchs, 2000);
    using H = CBlockDataPseudo;
    const std::vector<CString> vexaCaptions = {L"序号", L"板块名称", L"涨幅%", L"换手率%", L"振幅%", L"成交量", L"成交额",
                                               L"上涨家数", L"下跌家数", L"涨家/总数", L"领涨股", L"领涨股涨幅%",
                                               L"上涨比例%", L"净买比%", L"板块代码"};
    const struct {
        int classId;
        std::vector<CString> captions;  // krvnmain's
        int leadColumn;                 // where krvnmain shows the leading stock
    } cases[] = {
        {CBlockConfig::TopBlockIdOf(3),
         {L"序号", L"板块名称", L"涨幅%", L"换手率%", L"成交量", L"成交额", L"上涨家数", L"下跌家数", L"涨家/总数", L"领涨股",
          L"领涨股涨幅%", L"净买比%", L"板块代码"},
         9},
        {CBlockConfig::TopBlockIdOf(5),
         {L"序号", L"板块名称", L"涨幅%", L"领涨股", L"领涨股涨幅%", L"上涨比例%", L"涨家/总数", L"换手率%", L"成交额",
          L"净买比%", L"板块代码"},
         3},
        {CBlockConfig::TopBlockIdOf(7),
         {L"序号", L"板块名称", L"涨幅%", L"涨家/总数", L"上涨家数", L"下跌家数", L"领涨股", L"领涨股涨幅%", L"成交额",
          L"换手率%", L"板块代码"},
         6},
        {CBlockConfig::TopBlockIdOf(9),
         {L"序号", L"板块名称", L"涨幅%", L"振幅%", L"换手率%", L"成交量", L"成交额", L"上涨比例%", L"净买比%", L"领涨股",
          L"板块代码"},
         9},
    };
    for (bool bLine5 : kBoth) {
        ProgramSwitch Switch(bLine5);
        SCOPED_TRACE(ProgramName(bLine5));
        CIoViewBlockReport view;
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 300), &parent, 9));
        view.SetCenterManager(center);
        view.RebuildTabs();
        for (const auto& c : cases) {
            int iTab = -1;
            for (INT_PTR t = 0; t < view.GetTabs().GetSize(); ++t)
                if (view.GetTabs()[t].m_iCollectionId == (bLine5 ? c.classId : -c.classId - 100))
                    iTab = int(t);
            ASSERT_GE(iTab, 0) << c.classId;
            view.GetTabWnd().SetCurtab(iTab, FALSE);
            view.LoadCurTab();
            const std::vector<CString>& want = bLine5 ? c.captions : vexaCaptions;
            std::vector<CString> captions;
            for (int col = 0; col < view.GetGrid().GetColumnCount(); ++col) {
                GV_ITEM Item;
                Item.row = 0;
                Item.col = col;
                view.FillCell(Item);
                captions.push_back(Item.strText);
                EXPECT_EQ(int(Item.lParam), view.HeaderOfColumn(col)) << col;
            }
            EXPECT_EQ(captions, want) << c.classId;
            EXPECT_EQ(view.HeaderOfColumn(2), bLine5 ? int(H::EHRise) : int(H::EHRisePercent));

            // Column 2 sorts by the change on the server in both programs.
            view.OnHeaderClick(2);
            EXPECT_TRUE(view.IsServerSort());
            EXPECT_EQ(view.GetSortRequest().m_iSortField, EBSRisePercent);
            // krvnmain's leading-stock column is sorted here by name; the same column of
            // vexa's set is a figure the server sorts.
            // vexa's "涨家/总数" at that place takes no click at all.
            const bool bIgnored = !bLine5 && view.HeaderOfColumn(c.leadColumn) == H::EHRiseOfAll;
            view.OnHeaderClick(c.leadColumn);
            EXPECT_EQ(view.GetSortColumn(), bIgnored ? 2 : c.leadColumn);
            EXPECT_EQ(view.IsServerSort(), !bLine5) << c.leadColumn;
            // The frame's sort takes only the set's columns.
            view.SortByColumn(0, 0);
            view.SortByColumn(int(want.size()), 0);
            EXPECT_EQ(view.GetSortColumn(), -1);
            view.SortByColumn(int(want.size()) - 1, 0);
            EXPECT_EQ(view.GetSortColumn(), int(want.size()) - 1);
            view.SortByColumn(0, 0);
        }
        view.SetCenterManager(nullptr);
        view.DestroyWindow();
    }
}

// Switching the class tab: krvnmain sorts the new class by the same kind of column, found in
// that class's own set (the leading stock: column 3 of the concepts, 6 of the territories);
// vexa shows the new tab unsorted.
TEST_F(QuoteListMenus, BlockReportTabSwitchSortsByTheSameKind)
{
    const std::vector<CMerch*> merchs = Merchs(10);
    InstallGroups({{5, L"概念板块", CBlockInfo::EBTNormal, {{5001, L"芯片"}, {5002, L"算力"}}},
                   {7, L"地区板块", CBlockInfo::EBTNormal, {{7001, L"上海"}, {7002, L"深圳"}}}},
                  merchs);
    const struct {
        bool line5;
        int sortedBefore, sortedAfter;
    } cases[] = {{false, 3, -1}, {true, 3, 6}};
    for (const auto& c : cases) {
        ProgramSwitch Switch(c.line5);
        SCOPED_TRACE(ProgramName(c.line5));
        CIoViewBlockReport view;
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 300), &parent, 9));
        view.SetCenterManager(center);
        view.RebuildTabs();
        ASSERT_EQ(view.GetTabs().GetSize(), 2);
        view.OnHeaderClick(3);
        EXPECT_EQ(view.GetSortColumn(), c.sortedBefore);
        view.GetTabWnd().SetCurtab(1, FALSE);
        NMHDR hdr{};
        hdr.hwndFrom = view.GetTabWnd().GetSafeHwnd();
        hdr.idFrom = CIoViewBlockReport::kTabId;
        hdr.code = UINT(TCN_SELCHANGE);
        view.SendMessage(WM_NOTIFY, CIoViewBlockReport::kTabId, reinterpret_cast<LPARAM>(&hdr));
        EXPECT_EQ(view.GetCurCollectionId(), view.GetTabs()[1].m_iCollectionId);
        EXPECT_EQ(view.GetSortColumn(), c.sortedAfter);
        if (c.line5)
            EXPECT_EQ(view.HeaderOfColumn(view.GetSortColumn()), int(CBlockDataPseudo::EHLeadName));
        // The change, sorted by the server: the new class's order is asked of it again.
        view.GetTabWnd().SetCurtab(0, FALSE);
        view.SendMessage(WM_NOTIFY, CIoViewBlockReport::kTabId, reinterpret_cast<LPARAM>(&hdr));
        view.OnHeaderClick(2);
        ASSERT_TRUE(view.IsServerSort());
        view.GetTabWnd().SetCurtab(1, FALSE);
        view.SendMessage(WM_NOTIFY, CIoViewBlockReport::kTabId, reinterpret_cast<LPARAM>(&hdr));
        EXPECT_EQ(view.IsServerSort(), c.line5);
        EXPECT_EQ(view.GetSortColumn(), c.line5 ? 2 : -1);
        if (c.line5) {
            EXPECT_EQ(view.GetSortRequest().m_iCollectionId, view.GetTabs()[1].m_iCollectionId);
            EXPECT_TRUE(view.GetSortRequest().m_bDescSort);
        }
        view.SetCenterManager(nullptr);
        view.DestroyWindow();
    }
}

// The local sort by the change (column kind 17) in krvnmain: a block with figures and one
// without, whose index's rise stands in, compare in the same unit.
TEST_F(QuoteListMenus, BlockReportChangeSortMixesFiguresAndIndexRise)
{
    const std::vector<CMerch*> merchs = Merchs(10);
    InstallGroups({{3, L"行业板块", CBlockInfo::EBTNormal, {{3001, L"银行"}, {3002, L"券商"}}}}, merchs);
    ProgramSwitch Switch(true);
    CIoViewBlockReport view;
    ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 300), &parent, 9));
    view.SetCenterManager(center);
    view.RebuildTabs();
    ASSERT_EQ(view.GetRows().GetSize(), 2);
    ASSERT_EQ(view.HeaderOfColumn(2), int(CBlockDataPseudo::EHRise));
    CBlockConfig& config = *CBlockConfig::Instance();
    T_LogicBlock figures;
    figures.m_iBlockId = 3001;
    figures.m_fRisePercent = 3.f;  // 3 %
    config.FindBlock(3001)->SetLogicBlockData(figures);
    // The other block has no figures: its index rose 5 %.
    CMerch* pIndex = merchs[5];
    config.FindBlock(3002)->m_blockInfo.m_pIndexMerch = pIndex;
    CRealtimePrice* pPrice = pIndex->GetOrCreateRealtimePrice();
    const CRealtimePrice saved = *pPrice;
    pPrice->m_fPricePrevClose = 10.f;
    pPrice->m_fPriceNew = 10.5f;
    const struct {
        float indexLatest;
        bool firstBelow;  // row 1 (3 %) sorts before row 2
    } cases[] = {{10.5f, true}, {10.2f, false}, {10.f, false}};
    // The change shows in per cent, a fall with its minus, after the mark that colours it.
    const struct {
        float rise;
        const wchar_t* text;
        int mark;
    } cells[] = {{3.f, L"3.00", 1}, {-1.25f, L"-1.25", -1}, {0.f, L"-", 0}};
    for (const auto& c : cells) {
        figures.m_fRisePercent = c.rise;
        config.FindBlock(3001)->SetLogicBlockData(figures);
        GV_ITEM Item;
        Item.row = 1;
        Item.col = 2;
        view.FillCell(Item);
        EXPECT_EQ(StripSymbolStringMark(Item.strText), CString(c.text)) << c.rise;
        EXPECT_EQ(GetSymbolStringMark(Item.strText), c.mark) << c.rise;
    }
    figures.m_fRisePercent = 3.f;
    config.FindBlock(3001)->SetLogicBlockData(figures);
    CIoViewBlockReport::s_pSortingView = &view;
    view.GetGrid().SetSortColumn(2);
    for (const auto& c : cases) {
        pPrice->m_fPriceNew = c.indexLatest;
        EXPECT_EQ(CIoViewBlockReport::CompareRows(1, 2), c.firstBelow) << c.indexLatest;
    }
    *pPrice = saved;
    config.FindBlock(3002)->m_blockInfo.m_pIndexMerch = nullptr;
    CIoViewBlockReport::s_pSortingView = nullptr;
    view.SetCenterManager(nullptr);
    view.DestroyWindow();
}

// The statistics view's industries: krvnmain's are the industry blocks of level 2 and its
// default is the first, or 1999 without any; vexa's are collection 3's, else the view's own.
TEST_F(QuoteListMenus, StatisticIndustriesAndTheirDefault)
{
    const std::vector<CMerch*> merchs = Merchs(6);
    const struct {
        bool line5;
        bool withIndustries;
        int expected;
    } cases[] = {{false, true, 3001}, {true, true, 3001}, {false, false, 4242}, {true, false, 1999}};
    for (const auto& c : cases) {
        ProgramSwitch Switch(c.line5);
        SCOPED_TRACE(std::string(ProgramName(c.line5)) + (c.withIndustries ? " with industries" : " without"));
        if (c.withIndustries)
            InstallGroups({{3, L"行业板块", CBlockInfo::EBTNormal, {{3001, L"银行"}, {3002, L"券商"}}}}, merchs);
        else
            InstallGroups({{5, L"概念板块", CBlockInfo::EBTNormal, {{5001, L"金融科技"}}}}, merchs);
        EXPECT_EQ(CIoViewTimeSaleStatistic::GetDefaultIndustryBlock(4242), c.expected);
        CArray<int, int> ids;
        CIoViewTimeSaleStatistic::GetIndustryBlockIds(ids);
        EXPECT_EQ(ids.GetSize(), c.withIndustries ? 2 : 0);
    }
}

// A merchandise's industry: krvnmain takes its first block whose parent is an industry block,
// vexa its first block of a collection named 行业; without one both show nothing.
TEST_F(QuoteListMenus, IndustryOfAMerchandise)
{
    const std::vector<CMerch*> merchs = Merchs(6);
    InstallGroups({{9, L"自定义", CBlockInfo::EBTUser, {{9101, L"我的"}}, true},
                   {5, L"概念板块", CBlockInfo::EBTNormal, {{5001, L"金融科技"}}},
                   {4, L"二级行业", CBlockInfo::EBTNormal, {{4001, L"银行Ⅱ"}}},
                   {3, L"行业板块", CBlockInfo::EBTNormal, {{3001, L"银行"}}}},
                  {merchs[0], merchs[1]});
    const struct {
        bool line5;
        CMerch* merch;
        const wchar_t* industry;
    } cases[] = {
        {false, merchs[0], L"银行Ⅱ"},
        {true, merchs[0], L"银行"},
        {false, merchs[2], L""},
        {true, merchs[2], L""},
    };
    for (const auto& c : cases) {
        ProgramSwitch Switch(c.line5);
        SCOPED_TRACE(ProgramName(c.line5));
        T_MerchFieldReader Reader(c.merch);
        CString StrIndustry;
        Reader.GetField(125)->GetText(StrIndustry);
        EXPECT_EQ(StrIndustry, CString(c.industry));
    }
    EXPECT_EQ(line5::MerchIndustryName(nullptr), CString());
}

// ---- dialogs and services ---------------------------------------------------------------------------

namespace {

class PageBlocks : public CBlockManager {
public:
    void Add(const wchar_t* pszName, std::initializer_list<CMerch*> aMerchs)
    {
        T_Block b;
        b.m_StrName = pszName;
        for (CMerch* p : aMerchs)
            b.m_aMerchs.Add(p);
        m_aBlocks.Add(b);
    }
    void Remove(const wchar_t* pszName)
    {
        for (INT_PTR i = 0; i < m_aBlocks.GetSize(); ++i)
            if (m_aBlocks[i].m_StrName == pszName) {
                m_aBlocks.RemoveAt(i);
                return;
            }
    }
};

class ScriptedAlarmPage : public CDlgAlarmSettingNew {
public:
    using CDlgAlarmSettingNew::CDlgAlarmSettingNew;
    std::vector<std::wstring> asked, refusals;
    bool yes = true;
    bool AskYesNo(const CString& StrText) override
    {
        asked.push_back(StrText.GetString());
        return yes;
    }
    void ShowToast(const CString&) override {}
    void ShowRefusal(const CString& StrText) override { refusals.push_back(StrText.GetString()); }
    void ShowMerch(CMerch*, int) override {}
    void TrackMenu(CNewMenu&) override {}
};

class AlarmPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        stock = own.byMarket[1][1];
        blocks.Add(L"银行", {stock});
        blocks.Add(L"券商", {stock});
        centre.SetBlockManager(&blocks);
        host = new CFrameWnd;
        ASSERT_TRUE(host->Create(nullptr, L"预警", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 520)));
        page.SetAlarmCenter(&centre);
        ASSERT_TRUE(page.Create(host));
        page.ShowPage(1);
        pt::Pump();
    }
    void TearDown() override
    {
        SetLine5Program(false);
        page.DestroyWindow();
        if (host && ::IsWindow(host->m_hWnd))
            host->DestroyWindow();
        pt::Pump();
    }
    T_AlarmFormularCdts Alarm(const wchar_t* pszFormula, int iPeriod)
    {
        T_AlarmFormularCdts Cdts;
        Cdts.m_iEnable = 1;
        Cdts.m_iPeriod = iPeriod;
        CFormularContent* p = CFormulaLib::instance()->GetFomular(pszFormula);
        EXPECT_NE(p, nullptr) << std::string(CW2A(pszFormula, CP_UTF8));
        if (p)
            Cdts.ToggleFormula(p);
        return Cdts;
    }
    static void Select(CListCtrl& list, int iRow)
    {
        for (int i = 0; i < list.GetItemCount(); ++i)
            list.SetItemState(i, i == iRow ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
    }

    OwnMarkets own;
    CMerch* stock = nullptr;
    PageBlocks blocks;
    CAlarmCenterNew centre;
    CFrameWnd* host = nullptr;
    ScriptedAlarmPage page;
};

}  // namespace

// Break prices of a cell edit: the upper must lie above the lower, each 0 leaves the other
// free; refused values keep the record. Both programs refuse an equal pair (vexa through the
// settings list's own rule); krvnmain checks types 3 and 4 and stores 5 and 6 unchecked.
TEST_F(AlarmPage, BreakPricesEqualAreRefusedAndZeroIsStored)
{
    ProgramSwitch Switch(true);
    const std::wstring kOrder = L"上破价必须大于下破价";
    const struct {
        int type;
        float upper, lower, value;
        bool accepted;
    } cases[] = {
        {3, 0, 10, 10, false},  {3, 0, 10, 10.5f, true}, {3, 0, 0, 3, true},   {3, 0, 10, 0, true},
        {4, 10, 0, 10, false},  {4, 10, 0, 9.5f, true},  {4, 0, 0, 30, true},  {4, 10, 0, 0, true},
        {5, 10, 12, 40, true},  {6, 10, 12, 40, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.value));
        page.refusals.clear();
        CAlarmConditions Cdts;
        Cdts.m_aValues[0] = c.upper;
        Cdts.m_aValues[1] = c.lower;
        const CAlarmConditions Before = Cdts;
        EXPECT_EQ(page.CheckBreakPrices(c.type, c.value, Cdts), c.accepted);
        if (c.accepted) {
            const int slot = c.type == 3 ? 0 : c.type == 4 ? 1 : c.type == 5 ? 3 : 4;
            EXPECT_FLOAT_EQ(Cdts.m_aValues[slot], c.value);
            EXPECT_TRUE(page.refusals.empty());
        } else {
            EXPECT_TRUE(Cdts == Before);
            EXPECT_EQ(page.refusals, (std::vector<std::wstring>{kOrder}));
        }
    }
}

// The formula rows of krvnmain name their block; the occurrence index of a row counts the rows
// above it of the same block and formula (0 and 1 here, a row of another block between them
// not counted), and each operation reaches its own alarm. vexa keeps one alarm per block and
// formulas, so it lists the block's alarm once.
TEST_F(AlarmPage, OccurrenceIndexesTellEqualAlarmsApart)
{
    const struct {
        bool line5;
        std::vector<std::wstring> rows;
    } cases[] = {{false, {L"银行", L"券商", L"+"}}, {true, {L"银行", L"券商", L"银行", L"+"}}};
    for (const auto& c : cases) {
        ProgramSwitch Switch(c.line5);
        SCOPED_TRACE(ProgramName(c.line5));
        centre.DelAllFormularAlarms();
        centre.AddFormularAlarms(L"银行", Alarm(L"MACD", 0));
        centre.AddFormularAlarms(L"券商", Alarm(L"MACD", 0));
        centre.AddFormularAlarms(L"银行", Alarm(L"MACD", 3));  // vexa merges it with the first
        page.FillFormulaList();
        CListCtrl& list = page.FormulaList();
        std::vector<std::wstring> shown;
        for (int i = 0; i < list.GetItemCount(); ++i)
            shown.push_back(list.GetItemText(i, 0).GetString());
        EXPECT_EQ(shown, c.rows);
        if (!c.line5)
            continue;
        EXPECT_EQ(page.GetRowOrdinal(L"银行", L"MACD", 0), 0);
        EXPECT_EQ(page.GetRowOrdinal(L"券商", L"MACD", 1), 0);
        EXPECT_EQ(page.GetRowOrdinal(L"银行", L"MACD", 2), 1) << "the 券商 row between does not count";
        EXPECT_EQ(page.GetRowOrdinal(L"银行", L"MACD", 1), 0) << "a row naming others";
        EXPECT_EQ(page.GetRowOrdinal(L"银行", L"MACD", 9), 0) << "out of range";
        EXPECT_EQ(page.GetRowBlock(0), blocks.GetBlock(L"银行"));
        EXPECT_EQ(page.GetRowBlock(-1), nullptr);
        EXPECT_EQ(page.GetRowBlock(3), nullptr) << "the add row names no block";
        // Switching the second 银行 alarm off reaches that one only.
        Select(list, 2);
        page.OnClickFormulaList(2, 4);
        T_AlarmFormularCdts First, Second;
        ASSERT_TRUE(centre.GetFormularCdts(blocks.GetBlock(L"银行"), L"MACD", 0, First));
        ASSERT_TRUE(centre.GetFormularCdts(blocks.GetBlock(L"银行"), L"MACD", 1, Second));
        EXPECT_EQ(First.m_iEnable, 1);
        EXPECT_EQ(First.m_iPeriod, 0);
        EXPECT_EQ(Second.m_iEnable, 0);
        EXPECT_EQ(Second.m_iPeriod, 3);
        // Deleting it removes that one alarm.
        Select(list, 2);
        page.OnClickFormulaList(2, 5);
        EXPECT_FALSE(centre.GetFormularCdts(blocks.GetBlock(L"银行"), L"MACD", 1, Second));
        EXPECT_TRUE(centre.GetFormularCdts(blocks.GetBlock(L"银行"), L"MACD", 0, First));
    }
}

// An alarm whose user block was deleted: krvnmain still lists it; changing it asks
// "此预警已失效，请删除！" and on Yes removes every such alarm; deleting it does so without
// asking. vexa no longer lists it.
TEST_F(AlarmPage, ADeletedBlocksAlarm)
{
    const std::wstring kInvalid = L"此预警已失效，请删除！";
    for (bool bLine5 : kBoth) {
        ProgramSwitch Switch(bLine5);
        SCOPED_TRACE(ProgramName(bLine5));
        blocks.Add(L"临时", {stock});
        centre.DelAllFormularAlarms();
        centre.AddFormularAlarms(L"临时", Alarm(L"MACD", 0));
        centre.AddFormularAlarms(L"银行", Alarm(L"KDJ", 0));
        blocks.Remove(L"临时");
        page.FillFormulaList();
        CListCtrl& list = page.FormulaList();
        if (!bLine5) {
            EXPECT_EQ(list.GetItemCount(), 2) << "银行 and the add row";
            continue;
        }
        ASSERT_EQ(list.GetItemCount(), 3);
        int row = list.GetItemText(0, 0) == L"临时" ? 0 : 1;
        ASSERT_EQ(list.GetItemText(row, 0), CString(L"临时"));
        // Toggling it: asked, No keeps it.
        page.asked.clear();
        page.yes = false;
        Select(list, row);
        page.OnClickFormulaList(row, 4);
        EXPECT_EQ(page.asked, (std::vector<std::wstring>{kInvalid}));
        EXPECT_TRUE(centre.HasFormularAlarmsOf(L"临时"));
        // Deleting it: silent, all invalid alarms go, the valid one stays.
        page.asked.clear();
        Select(list, row);
        page.OnClickFormulaList(row, 5);
        EXPECT_TRUE(page.asked.empty());
        EXPECT_FALSE(centre.HasFormularAlarmsOf(L"临时"));
        EXPECT_TRUE(centre.HasFormularAlarmsOf(L"银行"));
        EXPECT_EQ(list.GetItemCount(), 2);
        page.yes = true;
    }
}

// Signal names: krvnmain's own set, shown as they stand, codes without regard to case.
TEST(Line5Signals, SignalNamesPerProgram)
{
    const struct {
        const wchar_t* code;
        int kind;
        const wchar_t *vexa, *line5;
    } cases[] = {
        {L"ZLCH", 1, L"主力出货", L"主力出貨"}, {L"zlxc2", 0, L"主力吸筹2", L"主力吸籌2"}, {L"jjs", 0, L"", L"狙擊手"},
        {L"macd", 1, L"MACD-金叉", L"MACD-金叉"},   {L"KDJ", 2, L"KDJ-死叉", L"KDJ-死叉"}, {L"macd", 3, L"", L""},
        {L"ziro", 1, L"", L""},
    };
    for (const auto& c : cases)
        for (bool bLine5 : kBoth) {
            ProgramSwitch Switch(bLine5);
            EXPECT_EQ(CDlgFiAlarm::GetSignalName(c.code, c.kind), CString(bLine5 ? c.line5 : c.vexa))
                << ProgramName(bLine5) << " " << std::string(CW2A(c.code, CP_UTF8));
        }
}

// Screening results to the block: krvnmain offers at most 30000 (the plain question up to
// 30000, the second from 30001) and sends them to the server's user block.
TEST(Line5Screening, ResultsToTheBlockAreLimitedTo30000)
{
    const struct {
        int count;
        const wchar_t* question;
    } cases[] = {
        {30000, L"本次筛选结果数30000个商品，是否收入到板块【自选股】中?"},
        {30001, L"本次筛选结果数30001个商品，选中前30000个收入到板块【自选股】中，是否添加?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CDlgChooseStock::ResultsToBlockQuestion(c.count, L"自选股"), CString(c.question)) << c.count;
    CMerchManager merchs;
    CBreed* breed = merchs.AddBreed(0, L"沪深");
    CMarketInfo info;
    info.m_iMarketId = 1;
    CMarket* market = merchs.AddMarket(*breed, info);
    CSelectMerchSet results;
    std::vector<CMerch*> all;
    for (int i = 0; i < 30001; ++i) {
        CMerchInfo mi;
        mi.m_iMarketId = 1;
        mi.m_StrMerchCode.Format(L"%06d", i);
        all.push_back(merchs.AddMerch(*market, mi));
        results.insert(all.back());
    }
    CArray<CMerch*, CMerch*> sent;
    CDlgChooseStock::LimitResults(results, sent);
    ASSERT_EQ(sent.GetSize(), 30000);
    EXPECT_EQ(sent[0], *results.begin()) << "the first results in their order";
    results.erase(all.back());
    CDlgChooseStock::LimitResults(results, sent);
    EXPECT_EQ(sent.GetSize(), 30000);
}

// The diagnosis dialog's code look-up: krvnmain takes the first of the markets 1, 7, 1001 and
// 1008 that holds the code (market 7 before 1008).
TEST(Line5Diagnosis, Market7ComesBefore1008)
{
    OwnMarkets own;
    const struct {
        const wchar_t* code;
        int market;  // -1: none
    } cases[] = {{L"300001", 1}, {L"300002", 7}, {L"010083", 1008}, {L"010013", 1001}, {L"999999", -1}};
    for (const auto& c : cases) {
        CMerch* found = CDlgDiagnoseMerch::FindInDiagnoseMarkets(own.merchs, c.code);
        EXPECT_EQ(found ? found->GetMarketId() : -1, c.market) << std::string(CW2A(c.code, CP_UTF8));
    }
}

// The server dialog's delay text and line types: krvnmain's test gives up at 1000 ms.
TEST(Line5Servers, DelayOf1000ReadsTimeOut)
{
    const struct {
        UINT ping;
        const wchar_t *vexa, *line5;
    } cases[] = {{1000, L"1000", L"超时"}, {999, L"999", L"999"}, {9999, L"超时", L"9999"}, {0, L"0", L"0"}};
    for (const auto& c : cases)
        for (bool bLine5 : kBoth) {
            ProgramSwitch Switch(bLine5);
            EXPECT_EQ(CDlgManual::PingText(c.ping), CString(bLine5 ? c.line5 : c.vexa)) << ProgramName(bLine5) << " " << c.ping;
        }
    const wchar_t* types[] = {L"其他", L"电信", L"网通", L"移动", L"联通", L"其他"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(CDlgManual::GetLineTypeText(i), CString(types[i])) << i;
}

// krvnmain's server dialog tests through the center manager and tests again five seconds
// after every answer.
TEST_F(Line5Session, ServerDialogRetestsEveryFiveSeconds)
{
    ProgramSwitch Switch(true);
    CDlgManual dlg(frame);
    int answers = 0;
    std::vector<CString> names;
    bool rechecking = false;
    auto old = platform::ui::SetModalHook([&](HWND h) {
        dlg.RetestServers();
        rechecking = dlg.IsRechecking();
        // The answer is posted: it comes with the next messages.
        for (int i = 0; i < 50 && dlg.IsRechecking(); ++i)
            pt::Pump();
        answers += dlg.IsRechecking() ? 0 : 1;
        for (int r = 1; r < dlg.GetGrid().GetRowCount(); ++r)
            names.push_back(dlg.GetGrid().GetItemText(r, 0));
        ::PostMessageW(h, WM_COMMAND, IDCANCEL, 0);
        return false;
    });
    dlg.DoModal();
    platform::ui::SetModalHook(old);
    EXPECT_TRUE(rechecking);
    EXPECT_EQ(answers, 1);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0], CString(L"内置行情"));
}

// The QR reply writes its picture into the private folder only, and only a picture.
TEST_F(Line5Session, QrReplyWritesOnlyAPictureIntoThePrivateFolder)
{
    const std::string png1x1 = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";
    const CString StrInside = CPathFactory::GetPrivatePath() + L"QRCode.png";
    const CString StrOutside = CString(home.c_str()) + L"/outside.png";
    auto Reply = [](const std::string& code, const std::string& uuid) {
        return "{\"code\":" + code + ",\"message\":\"ok\",\"result\":{\"uuid\":\"" + uuid + "\"}}";
    };
    const struct {
        const char* what;
        std::string reply;
        bool inside;
        bool answer;
    } cases[] = {
        {"no comma", Reply("0", png1x1), true, false},
        {"code as text", Reply("\"0\"", "qr," + png1x1), true, false},
        {"code 1", Reply("1", "qr," + png1x1), true, false},
        {"not json", "{\"code\":0,", true, false},
        {"no result", "{\"code\":0}", true, false},
        {"not a picture", Reply("0", "qr,aGVsbG8gd29ybGQ="), true, false},
        {"outside the private folder", Reply("0", "qr," + png1x1), false, false},
        {"a picture", Reply("0", "qr," + png1x1), true, true},
    };
    CHttpExtendDataManager* pManager = CHttpExtendDataManager::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CString StrPath = c.inside ? StrInside : StrOutside;
        fs::remove(fs::path(std::string(CW2A(StrPath, CP_UTF8))));
        EXPECT_EQ(pManager->OnQrReply(c.reply, StrPath), c.answer);
        EXPECT_EQ(fs::exists(fs::path(std::string(CW2A(StrPath, CP_UTF8)))), c.answer);
        EXPECT_FALSE(fs::exists(fs::path(std::string(CW2A(StrPath + L".part", CP_UTF8)))));
    }
    EXPECT_EQ(CHttpExtendDataManager::GetMessageText(Json::Value()), CString());
}

// ---- stock selection by date and the price panel --------------------------------------------------

namespace {

class DateSelect : public CIoViewReportSelect {};

class SelectionByDate : public ReportViewTest<DateSelect> {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Start(ReportCenterConfig("line5_select/center", 11), 800, 400)); }
    void TearDown() override
    {
        SetLine5Program(false);
        ReportViewTest<DateSelect>::TearDown();
    }
    CMerch* Stock(int i) const { return center->GetMerchManager()->FindMarket(1)->m_MerchsPtr[i]; }
    static void SetRising(CMerch* merch, bool rising)
    {
        CRealtimePrice* price = merch->GetOrCreateRealtimePrice();
        price->m_fPricePrevClose = 10.f;
        price->m_fPriceNew = rising ? 10.5f : 9.5f;
    }
    CMmiRespMerchSortByDate Answer(int kind, int id, const std::vector<float>& thirds) const
    {
        CMmiRespMerchSortByDate r;
        r.m_iCommunicationId = id;
        r.m_uMarketKey = 2000;
        r.m_uSortKind = uint16_t(kind);
        for (size_t i = 0; i < thirds.size(); ++i) {
            T_MerchSortByDateItem item;
            item.m_iMarketId = 1;
            item.m_StrMerchCode = Stock(int(i))->GetCode();
            item.m_afValues[2] = thirds[i];
            r.m_aItems.push_back(item);
        }
        return r;
    }
    std::vector<CMerch*> Listed() const
    {
        std::vector<CMerch*> out;
        if (const auto* list = report.GetSelectList())
            for (INT_PTR i = 0; i < list->GetSize(); ++i)
                out.push_back((*list)[i]);
        return out;
    }
};

}  // namespace

// The selection date before a request: a date in the future becomes the reported time, today
// and a past day stay; for the results a missing date becomes the reported time as well.
TEST_F(SelectionByDate, DatesInTheFutureTodayAndAPastDay)
{
    ProgramSwitch Switch(true);
    const int64_t now = int64_t(std::time(nullptr));
    for (int i = 0; i < 50 && center->GetReportedTime() == 0; ++i) {
        center->WaitWorkerIdle(60000);
        pt::Pump();
    }
    const int64_t reported = center->GetReportedTime();
    ASSERT_GT(reported, 0);
    const struct {
        const char* what;
        int64_t date, expected;
        bool beforeToday;
    } cases[] = {
        {"future", now + 86400 * 3, reported, true},
        {"today", now - 60, now - 60, false},
        {"a past day", now - 86400 * 30, now - 86400 * 30, true},
        {"none", 0, reported, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        report.SetSelectDateValue(c.date);
        EXPECT_EQ(report.CheckSelectDate(false), c.expected);
        EXPECT_EQ(report.GetSelectDate(), c.expected);
        EXPECT_EQ(report.GetSelectDate() < CIoViewReportSelect::MidnightOf(now), c.beforeToday);
    }
    EXPECT_EQ(CIoViewReportSelect::MidnightOf(1717381800) % 86400, 16 * 3600) << "00:00 Beijing is 16:00 UTC";
}

// krvnmain asks the rankings by date and takes an answer of kind 2000 only with one of its
// request ids, status 0 and 15 records; for a past day it keeps the merchandise whose third
// value is above 0 (at most four), whatever their price does, and a falling price does not
// take them off. For today it keeps the rising ones, as vexa does.
TEST_F(SelectionByDate, AnswersByDateAndWhatTheyKeep)
{
    ProgramSwitch Switch(true);
    for (int i = 0; i < 15; ++i)
        SetRising(Stock(i), i % 2 == 0);
    const int64_t now = int64_t(std::time(nullptr));
    report.SetSelectDateValue(now - 86400 * 30);
    report.SetSelectType(CIoViewReportSelect::kSelectHot, 0, 0x1);
    ASSERT_EQ(report.GetDateRequestIds().GetSize(), 1);
    const int id = report.GetDateRequestIds()[0];
    std::vector<float> thirds(15, -1.f);
    thirds[1] = thirds[3] = thirds[5] = thirds[7] = thirds[9] = 2.f;  // falling now, but above 0 then

    const struct {
        const char* what;
        CMmiRespMerchSortByDate resp;
    } refused[] = {
        {"another id", Answer(125, id + 1000, thirds)},
        {"14 records", Answer(125, id, std::vector<float>(thirds.begin(), thirds.begin() + 14))},
        {"status", [&] { auto r = Answer(125, id, thirds); r.m_iErrorCode = EPENoData; return r; }()},
        {"another kind", [&] { auto r = Answer(125, id, thirds); r.m_uMarketKey = 2001; return r; }()},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(report.AcceptDateAnswer(c.resp)) << c.what;
        report.OnVDataPluginResp(&c.resp);
        EXPECT_TRUE(Listed().empty()) << c.what;
    }
    const CMmiRespMerchSortByDate good = Answer(125, id, thirds);
    EXPECT_TRUE(report.AcceptDateAnswer(good));
    report.OnVDataPluginResp(&good);
    EXPECT_EQ(Listed(), (std::vector<CMerch*>{Stock(1), Stock(3), Stock(5), Stock(7)}));
    report.OnVDataRealtimePriceUpdate(Stock(1));
    EXPECT_EQ(Listed().size(), 4u) << "a past day's pick stays while its price falls";

    // Today: the rising ones, and a falling one leaves.
    report.SetSelectDate(int(now - 30));
    ASSERT_EQ(report.GetDateRequestIds().GetSize(), 1);
    const CMmiRespMerchSortByDate today = Answer(125, report.GetDateRequestIds()[0], thirds);
    report.OnVDataPluginResp(&today);
    EXPECT_EQ(Listed(), (std::vector<CMerch*>{Stock(0), Stock(2), Stock(4), Stock(6)}));
    SetRising(Stock(2), false);
    report.OnVDataRealtimePriceUpdate(Stock(2));
    EXPECT_EQ(Listed(), (std::vector<CMerch*>{Stock(0), Stock(4), Stock(6)}));
    // The same date again asks nothing.
    const int before = report.GetDateRequestIds()[0];
    report.SetSelectDate(int(now - 30));
    EXPECT_EQ(report.GetDateRequestIds()[0], before);
}

// The markets whose price panel asks its merchandise's general figures by index in krvnmain.
TEST(Line5PricePanel, GeneralDataByIndexMarkets)
{
    for (int iMarket : {0, 1000, 30000, 30001, 30002})
        EXPECT_TRUE(IsGeneralByIndexMarket(iMarket)) << iMarket;
    for (int iMarket : {1, 1001, 29999, 30003, 2002})
        EXPECT_FALSE(IsGeneralByIndexMarket(iMarket)) << iMarket;
}

// Pictures of krvnmain's block report over the embedded market's block tree, in both skins.
TEST_F(QuoteListMenus, BlockReportPicturesInBothSkins)
{
    ProgramSwitch Switch(true);
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        CIoViewBlockReport view;
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 900, 400), &parent, 9));
        view.SetCenterManager(center);
        // As the hot-blocks page keeps it: tabs shown, the industries' class remembered.
        TiXmlElement Element("IoView");
        Element.SetAttribute("IoViewType", "IoViewBlockReport");
        Element.SetAttribute("CURCLASSID", "3");
        Element.SetAttribute("SHOWTAB", "1");
        Element.SetAttribute("SHOWTITLE", "1");
        view.FromXml(&Element);
        view.RebuildTabs();
        view.OnVDataForceUpdate();
        for (int i = 0; i < 20; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
        std::vector<CString> tabs;
        for (INT_PTR i = 0; i < view.GetTabs().GetSize(); ++i)
            tabs.push_back(view.GetTabs()[i].m_StrName);
        EXPECT_EQ(tabs, (std::vector<CString>{L"行业板块", L"概念板块", L"地区板块", L"风格板块"}));
        ASSERT_GT(view.GetTabs()[0].m_aBlockIds.GetSize(), 10);
        EXPECT_TRUE(pt::RenderToPng(view.GetSafeHwnd(), pt::OutputPath(skin ? "line5_block_report_white.png" : "line5_block_report_black.png")));
        EXPECT_TRUE(picture::GridTextsDrawn(view.GetGrid())) << "the industries' rows";
        const pt::Capture tabShot = pt::CaptureWindow(view.GetTabWnd().GetSafeHwnd());
        EXPECT_TRUE(picture::HasInk(tabShot, CRect(0, 0, tabShot.width, tabShot.height), picture::MostFrequent(tabShot)))
            << "the class tabs drawn";
        // The concepts' tab with its own columns.
        view.GetTabWnd().SetCurtab(1, FALSE);
        view.LoadCurTab();
        for (int i = 0; i < 20; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
        }
        EXPECT_EQ(view.HeaderOfColumn(3), int(CBlockDataPseudo::EHLeadName));
        EXPECT_TRUE(pt::RenderToPng(view.GetSafeHwnd(), pt::OutputPath(skin ? "line5_block_report_concepts_white.png"
                                                                            : "line5_block_report_concepts_black.png")));
        EXPECT_TRUE(picture::GridTextsDrawn(view.GetGrid())) << "the concepts' rows and their leaders";
        view.SetCenterManager(nullptr);
        view.DestroyWindow();
    }
    CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
}

// The scatter chart's block tabs in krvnmain: top blocks with named children of the kinds it
// shows, the curated 精选 and a childless one left out.
TEST_F(QuoteListMenus, ScatterChartBlockTabs)
{
    const std::vector<CMerch*> merchs = Merchs(4);
    InstallGroups({{2, L"市场分类", CBlockInfo::EBTMarketClass, {{2000, L"沪深A股"}}, false, true},
                   {3, L"行业板块", CBlockInfo::EBTNormal, {{3001, L"银行"}}},
                   {5, L"概念板块", CBlockInfo::EBTNormal, {}},
                   {6, L"其他", CBlockInfo::EBTNormal, {{6001, L"杂项"}}},
                   {11, line5::kCuratedBlockName, CBlockInfo::EBTNormal, {{8101, L"精选组合"}}}},
                  merchs, 2000);
    CArray<int, int> ids;
    line5::GetStarryBlockIds(ids);
    ASSERT_EQ(ids.GetSize(), 2) << "其他 is of no kind the chart shows";
    EXPECT_EQ(ids[0], CBlockConfig::TopBlockIdOf(2));
    EXPECT_EQ(ids[1], CBlockConfig::TopBlockIdOf(3));
}

namespace {

// A center manager that keeps the plug-in requests it is given.
class RequestLog : public apptest::StubCenter {
public:
    std::vector<std::unique_ptr<CMmiQuotePluginBase>> requests;
    CGmtTime GetServerTime() const override { return CGmtTime(1717381800); }
    int RequestPluginData(const CMmiQuotePluginBase* pReq, int) override
    {
        requests.push_back(pReq->CloneUnique());
        return int(requests.size());
    }
};

}  // namespace

// The price panel's general data: krvnmain asks for the merchandise's own figures by index in
// the markets 0, 1000, 30000, 30001 and 30002 and subscribes to the pushes of the market one
// higher; vexa asks for the market's figures in 0 and 1000 only.
TEST(Line5PricePanel, GeneralDataByIndexForMarket30001)
{
    CMerchManager merchs;
    CBreed* breed = merchs.AddBreed(0, L"沪深");
    std::map<int, CMerch*> byMarket;
    for (int iMarket : {0, 30001}) {
        CMarketInfo info;
        info.m_iMarketId = iMarket;
        CMarket* market = merchs.AddMarket(*breed, info);
        CMerchInfo mi;
        mi.m_iMarketId = iMarket;
        mi.m_StrMerchCode = iMarket ? L"430017" : L"600000";
        mi.m_StrMerchCnName = L"甲";
        byMarket[iMarket] = merchs.AddMerch(*market, mi);
    }
    const struct {
        bool line5;
        int market;
        int byIndex, general, push;  // their market ids (-1: not sent)
    } cases[] = {
        {false, 0, -1, 1, 1}, {true, 0, 0, -1, 1}, {false, 30001, -1, -1, -1}, {true, 30001, 30001, -1, 30002},
    };
    for (const auto& c : cases) {
        ProgramSwitch Switch(c.line5);
        SCOPED_TRACE(std::string(ProgramName(c.line5)) + " " + std::to_string(c.market));
        RequestLog center;
        CWnd parent;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 360, 600, nullptr, nullptr));
        CIoViewPrice panel;
        panel.SetCenterManager(&center);
        ASSERT_TRUE(panel.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 360, 600), &parent, 1));
        CMerch* merch = byMarket[c.market];
        panel.OnVDataMerchChanged(merch->GetMarketId(), merch->GetCode(), merch);
        center.requests.clear();
        panel.RequestViewData();
        int byIndex = -1, general = -1, push = -1;
        CString code;
        for (const auto& r : center.requests) {
            if (const auto* p = PluginCast<CMmiReqGeneralNormalByIndex>(r.get())) {
                byIndex = p->m_iMarketId;
                code = p->m_StrMerchCode;
            }
            if (const auto* p = PluginCast<CMmiReqGeneralNormal>(r.get()))
                general = p->m_iMarketId;
            if (const auto* p = PluginCast<CMmiReqAddPushGeneralNormal>(r.get()))
                push = p->m_iMarketId;
        }
        EXPECT_EQ(byIndex, c.byIndex);
        EXPECT_EQ(general, c.general);
        EXPECT_EQ(push, c.push);
        if (c.byIndex >= 0) {
            EXPECT_EQ(code, merch->GetCode());
        }
        panel.SetCenterManager(nullptr);
        panel.DestroyWindow();
        parent.DestroyWindow();
        pt::Pump();
    }
}
