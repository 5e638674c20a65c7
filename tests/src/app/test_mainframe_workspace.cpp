// The frame's workspaces and the pages it ships, in a program folder of its own: every page a
// button, menu entry or key names opens with its views; a workspace written at close brings the
// pages, their cycles and indicators and the window placement back; workspace files kept in
// their format, renamed by kind and found by age; chart files saved, listed, loaded into the
// K-line-file page and deleted.
#include "app/session_support.h"
#include "app/AppServices.h"
#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/PlexarView.h"
#include "app/Workspace.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/PathFactory.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/hk/IoViewBrokerIO.h"
#include "ioview/panels/IoViewTextNews.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/panels/IoViewNews.h"
#include "ioview/panels/IoViewMultiRank.h"
#include "ioview/panels/IoViewReportRank.h"
#include "commonlib/UrlParser.h"
#include "commonlib/XmlHelper.h"
#include "ctrlpack/BiSplitterWnd.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/SkinManager.h"
#include "quotemodel/MerchManager.h"
#include "dialog/alarm/AlarmCenter.h"
#include "dialog/alarm/AlarmListWindow.h"
#include "dialog/blocks/KeyBoardDlg.h"
#include "dialog/login/DlgKlineFiles.h"
#include "dialog/news/DlgAdvertise.h"
#include "config/ConfigManager.h"
#include "damagedfile.h"
#include "platform_test.h"
#include "toolbar/OpenCfmPage.h"

#include "toolbar/NewCaptionTBWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string U8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

// Records the boxes (answered OK).
struct Boxes {
    Boxes()
    {
        old = app_services::SetTipsBoxSink([this](HWND, std::wstring text, std::wstring, int, bool, std::wstring) {
            texts.push_back(text);
            return answer;
        });
    }
    ~Boxes() { app_services::SetTipsBoxSink(old); }
    app_services::TipsBoxSink old;
    std::vector<std::wstring> texts;
    int answer = IDOK;
};

const wchar_t* const kUser = L"wspuser";

// A frame whose name dialog answers from a list.
class WspFrame : public CMainFrame {
public:
    std::vector<CString> names;  // the answers of the name dialog, first first; none: cancelled
    using CMainFrame::AddShowIndex;
    using CMainFrame::PromptOfflineDataCompletion;
    using CMainFrame::IsIndexInActiveKLine;
    using CMainFrame::ShowHomePage;
    using CMainFrame::FindNewsView;
    using CMainFrame::OpenStockModelPage;
    using CMainFrame::OpenQuantStrategyPage;

    std::vector<CString> wspNames;  // the answers of the workspace-name dialog; none: cancelled

protected:
    bool RunWspNameDlg(CString& StrNameOrPath, int* piFlags) override
    {
        if (piFlags)
            *piFlags = 0;
        if (wspNames.empty())
            return false;
        StrNameOrPath = wspNames.front();
        wspNames.erase(wspNames.begin());
        return true;
    }
    bool RunNameDlg(CString& StrValue, const CString&) override
    {
        if (names.empty())
            return false;
        StrValue = names.front();
        names.erase(names.begin());
        return true;
    }
};

class WorkspaceTest : public ::testing::Test {
protected:
    NoRestartApp app;
    WspFrame* frame = nullptr;
    CAbsCenterManager* center = nullptr;
    fs::path home;
    Boxes boxes;

    void SetUp() override
    {
        ASSERT_TRUE(apptest::OpenHomeSession(app, "wsp", kUser, home, center));
        OpenFrame();
    }

    void OpenFrame()
    {
        frame = new WspFrame;
        ASSERT_TRUE(apptest::ShowMaximisedFrame(app, frame, kUser));
    }

    void CloseFrame()
    {
        apptest::CloseFrame(app, frame);
    }

    void TearDown() override
    {
        CloseFrame();
        apptest::EndHomeSession(center, home);
    }

    std::vector<CMPIChildFrame*> Pages() const { return apptest::FramePages(frame); }
    CMPIChildFrame* Active() const { return dynamic_cast<CMPIChildFrame*>(frame->MDIGetActive()); }
    fs::path UserWorkspaceFolder() const { return fs::path(U8(CPathFactory::GetPrivateWorkspacePath(kUser))); }
};

// The pages the tool bar's text buttons, the menus, the page shortcuts and F6 open, with one
// view each must show.
TEST_F(WorkspaceTest, EveryPageTheProgramNamesOpensWithItsViews)
{
    struct Row {
        const wchar_t* page;  // the page file's name
        const char* named;    // what names it
        int view;             // a view the page shows
    };
    const Row rows[] = {
        {L"ZiXuanGu", "自选股, F6", 33358},
        {L"HangQing", "沪深A股, 港股, 国内期货, 热门板块, 全球指数", 33358},
        {L"DaLiShi", "大势", 33379},
        {L"GeGuZiJin", "个股资金", 33407},
        {L"TarvelXuanGu", "选股", 33435},
        {L"ZiJinPaiMing", "资金排名", 33371},
        {L"NativePanorama", "全景", 33433},
        {L"HongKongHot", "港股热门", 33427},
        {L"GangGuChengJiaoTongJi", "港股成交统计", 33385},
        {L"ZhanLveKanPan", "战略看盘", 33352},
        {L"DuoZhouQiTongLie", "多周期同列", 33402},
        {L"XinGuShenGou", "新股申购", 33405},
        {L"WangYe", "web tabs, the home page", 33356},
        {L"LoadKLine", "chart files", 0},
        {L"GangGuKXian", "named page 9", 33352},
        {L"TaoLiBaoJiaBiao", "named page 7", 33399},
        {L"智能选股", "selection entries, stock models", 33404},
        {L"GuangGao", "the user's own stock model", 33356},
        {L"量化策略", "quantitative strategies", 33356},
        {L"GeGuJueCe", "stock decisions of a page", 33352},
        {L"HotWarZone", "the radar's war zone", 33433},
        {L"名师战队", "tool-bar page 46901", 33356},
        {L"VIP1V1", "tool-bar page 46902", 33356},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.named);
        const size_t before = Pages().size();
        ASSERT_EQ(::OpenCfmPage(row.page), 1) << U8(row.page);
        platform::test::Pump();
        EXPECT_EQ(Pages().size(), before + 1);
        ASSERT_NE(Active(), nullptr);
        EXPECT_EQ(U8(Active()->GetCfmName()), U8(row.page));
        if (row.view != 0) {
            EXPECT_NE(frame->FindIoViewInFrame(row.view, Active()), nullptr) << U8(row.page);
        }
    }
    EXPECT_TRUE(boxes.texts.empty()) << "no page is missing or damaged";
}

// The analysis page of a stock keeps the news beside the finance sheet and the short-term
// monitor: a kind of view only pages name, which the page writes back under its own name.
TEST_F(WorkspaceTest, GeGuFenXiHoldsTheNewsInTheFinanceSheetsTabs)
{
    ASSERT_EQ(::OpenCfmPage(L"GeGuFenXi"), 1);
    platform::test::Pump();
    ASSERT_NE(Active(), nullptr);
    CIoViewBase* finance = frame->FindIoViewInFrame(33360, Active());
    ASSERT_NE(finance, nullptr);
    CIoViewManager* manager = finance->GetIoViewManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->GetIoViewCount(), 3);
    auto* news = dynamic_cast<CIoViewTextNews*>(manager->GetIoView(2));
    ASSERT_NE(news, nullptr) << "the third tab is the news";
    EXPECT_EQ(U8(news->m_StrTabName), "资讯");
    EXPECT_EQ(U8(news->GetIoViewXmlName()), "IoViewTextNews");
    EXPECT_NE(news->ToXml().Find(L"IoViewType=\"IoViewTextNews\""), -1);
}

// The Hong Kong panel's page: the panel in the first tab, the broker in/out view in the second,
// both on 00001 in one view manager (so one group); the broker view, once in front and active,
// takes the keyboard spirit's results and gives them back on the spirit's closing message.
TEST_F(WorkspaceTest, DaLiShiHoldsThePanelAndTheBrokerInOutViewInTabs)
{
    ASSERT_EQ(::OpenCfmPage(L"DaLiShi"), 1);
    platform::test::Pump();
    ASSERT_NE(Active(), nullptr);
    CIoViewBase* panel = frame->FindIoViewInFrame(33379, Active());
    auto* brokers = dynamic_cast<CIoViewBrokerIO*>(frame->FindIoViewInFrame(33381, Active()));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(brokers, nullptr);
    CIoViewManager* manager = panel->GetIoViewManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(brokers->GetIoViewManager(), manager);
    ASSERT_EQ(manager->GetIoViewCount(), 2);
    EXPECT_EQ(manager->GetIoView(0), panel);
    EXPECT_EQ(manager->GetIoView(1), brokers);
    EXPECT_EQ(manager->GetTabCount(), 2);
    EXPECT_EQ(U8(panel->m_StrTabName), "大利市");
    EXPECT_EQ(U8(brokers->m_StrTabName), "券商进出");
    EXPECT_EQ(U8(brokers->m_StrTabTradName), "券商進出");
    EXPECT_EQ(manager->GetCurTab(), 0);
    for (CIoViewBase* v : {panel, static_cast<CIoViewBase*>(brokers)}) {
        ASSERT_NE(v->GetMerchXml(), nullptr);
        EXPECT_EQ(U8(v->GetMerchXml()->GetCode()), "00001");
        EXPECT_EQ(v->GetMerchXml()->GetMarketId(), 2002);
    }

    manager->ActivateTabByIndex(1);
    platform::test::Pump();
    ASSERT_TRUE(brokers->IsWindowVisible());
    brokers->OnIoViewActive();
    ASSERT_TRUE(brokers->IsActive());
    EXPECT_EQ(frame->GetHotKeyTarget(), brokers);
    EXPECT_EQ(frame->GetHotKeyKind(), int(EHKTMerch));
    EXPECT_EQ(brokers->SendMessage(CIoViewBrokerIO::kMsgReleaseHotKey, 0, 0), 1);
    EXPECT_NE(frame->GetHotKeyTarget(), brokers);
    EXPECT_EQ(frame->GetHotKeyKind(), int(CMainFrame::kHotKeyTargetFrame));
    // The spirit's entry shows the security there and tells the spirit it was taken.
    brokers->OnIoViewActive();
    frame->ShowKeyBoardDlg(nullptr, brokers, EHKTMerch);
    auto* spirit = dynamic_cast<CKeyBoardDlg*>(frame->GetKeyBoardDlg());
    ASSERT_NE(spirit, nullptr);
    spirit->SetInputFlag(0);
    EXPECT_EQ(brokers->SendMessage(CIoViewBrokerIO::kMsgHotKeyChosen,
                                   reinterpret_cast<WPARAM>(new CHotKey(EHKTMerch, L"00700", L"", L"00700", 2002)), 0),
              1);
    EXPECT_EQ(spirit->GetInputFlag(), 1);
    ASSERT_NE(brokers->GetMerchXml(), nullptr);
    EXPECT_EQ(U8(brokers->GetMerchXml()->GetCode()), "00700");
    frame->CloseKeyBoardDlg();
    platform::test::Pump();
    // Deactivation gives it back too.
    brokers->OnIoViewActive();
    ASSERT_EQ(frame->GetHotKeyTarget(), brokers);
    brokers->OnIoViewDeactive();
    EXPECT_NE(frame->GetHotKeyTarget(), brokers);
    EXPECT_FALSE(brokers->IsActive());
}

// The composite ranking board comes with a page of its own: opening it builds the nine lists.
TEST_F(WorkspaceTest, TheShippedBoardPageShowsNineRankLists)
{
    CCfmManager& manager = CCfmManager::Instance();
    T_CfmFileInfo info;
    ASSERT_TRUE(manager.QueryCfm(L"DuoPaiMingTongLie", &info));
    EXPECT_TRUE(info.m_bSystem);
    EXPECT_EQ(U8(info.m_StrShowName), "多排名同列");
    CMPIChildFrame* page = manager.OpenCfm(L"DuoPaiMingTongLie");
    ASSERT_NE(page, nullptr);
    platform::test::Pump();
    auto* board = dynamic_cast<CIoViewMultiRank*>(frame->FindIoViewInFrame(33378, page));
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->GetRankViews().GetSize(), INT_PTR(CIoViewMultiRank::kChildCount));
    for (INT_PTR i = 0; i < board->GetRankViews().GetSize(); ++i)
        EXPECT_TRUE(::IsWindow(board->GetRankViews()[i]->GetSafeHwnd())) << i;
}

// Every page name the program hands to its page openers literally names a shipped page (or
// one the program makes for a view), so no menu, button or page command can end in the
// missing-file box. The program's sources are searched as well: a new literal name that is
// not in the table fails here.
TEST_F(WorkspaceTest, EveryPageNameTheProgramPassesIsShipped)
{
    const std::vector<std::wstring> names = {
        // menus, tool bars, keys and page commands
        L"ZiXuanGu", L"HangQing", L"DaLiShi", L"GeGuZiJin", L"TarvelXuanGu", L"ZiJinPaiMing", L"NativePanorama",
        L"HongKongHot", L"GangGuChengJiaoTongJi", L"ZhanLveKanPan", L"ZhanLveCaoPan", L"Brannoch", L"Quistral",
        L"SolvaneLiangHua", L"ZhuLiJianKong", L"ABPanFenXi", L"DuoGuTongLie", L"ReMenBanKuai", L"WangYe", L"ZiXun", L"WangYeZiXun",
        L"LoadKLine", L"智能选股", L"GuangGao", L"量化策略", L"GeGuJueCe", L"HotWarZone", L"名师战队", L"VIP1V1",
        L"PaiHangBiao",
        // the frame's named-page commands
        L"DuoZhouQiTongLie", L"LuGangTong", L"day_trade", L"hsi", L"option", L"XinGuShenGou", L"成交明细",
        L"TaoLiKXian", L"模拟交易", L"直播大厅", L"文字直播", L"XiaoDaLiShi", L"XinDaLiShi", L"JingJiZuiZong",
        // the named pages and the default page
        L"BaoJiaLieBiao", L"KXianFenXi", L"FenShiZouShi", L"XinWenZiXun", L"JieDuanPaiHang", L"TaoLiFenShi",
        L"TaoLiBaoJiaBiao", L"GangGuKXian", L"GangGuFenShi", L"ShanDianTu", L"GangGuShanDianTu", L"ShouYe",
        // the analysis page of a stock
        L"GeGuFenXi",
    };
    CCfmManager& manager = CCfmManager::Instance();
    for (const std::wstring& name : names) {
        T_CfmFileInfo info;
        EXPECT_TRUE(manager.QueryCfm(name.c_str(), &info)) << U8(name.c_str());
        EXPECT_TRUE(info.m_bSystem) << U8(name.c_str()) << " ships with the program";
    }

    // The literal first arguments of the page openers in the program's sources.
    const fs::path sources = fs::path(U8(CPathFactory::GetResourcePath())) / ".." / "src";
    if (!fs::is_directory(sources))
        return;  // an installed program has no sources beside its resources
    const std::regex call("(OpenCfmPage|OpenCfm|OpenCfmByName|OpenCfmFrame|ShowUrlInPage|ActivateCfmFrame|"
                          "LoadCfmChildFrame|LoadCfmChildFrameKeepMerch|ShowPageTab)\\(\\s*L\"([^\"]+)\"");
    size_t found = 0;
    for (const auto& entry : fs::recursive_directory_iterator(sources)) {
        if (entry.path().extension() != ".cpp")
            continue;
        const std::string text = ReadAll(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it) {
            const std::wstring name = std::wstring(CA2W((*it)[2].str().c_str(), CP_UTF8));
            ++found;
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end())
                << (*it)[2].str() << " (" << entry.path().filename().string() << ") is not in the table";
        }
    }
    EXPECT_GT(found, 20u);
}

// The stock-model and strategy page commands show their addresses in the pages they name,
// through the page history, with no box.
TEST_F(WorkspaceTest, ModelAndStrategyPagesShowTheirAddresses)
{
    CUrlConfig::Instance()->SetUrl(L"customStockModle", L"https://models.example.com/custom");
    CUrlConfig::Instance()->SetUrl(L"lianghua", L"https://quant.example.com/q");
    struct Case {
        std::function<void()> run;
        const char* page;
        const char* url;
    } cases[] = {
        {[this] { frame->OpenStockModelPage(L"?", 0); }, "GuangGao", "https://models.example.com/custom"},
        {[this] { frame->OpenQuantStrategyPage(L"S01"); }, "量化策略", "https://quant.example.com/q?strategy_Code=S01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        c.run();
        platform::test::Pump();
        ASSERT_NE(Active(), nullptr);
        EXPECT_EQ(U8(Active()->GetCfmName()), c.page);
        CIoViewNews* news = frame->FindNewsView(TRUE);
        ASSERT_NE(news, nullptr);
        EXPECT_EQ(U8(news->GetUrl()), c.url);
        const auto& history = CCfmManager::Instance().GetPageList();
        ASSERT_FALSE(history.empty());
        EXPECT_EQ(U8(history.back().m_StrName), c.page);
        EXPECT_EQ(U8(history.back().m_StrParam), c.url);
    }
    EXPECT_TRUE(boxes.texts.empty());
    // Without a configured address the user's own model opens nothing.
    CUrlConfig::Instance()->SetUrl(L"customStockModle", L"");
    const size_t open = Pages().size();
    frame->OpenStockModelPage(L"?", 0);
    EXPECT_EQ(Pages().size(), open);
    CUrlConfig::Instance()->SetUrl(L"customStockModle", nullptr);
    CUrlConfig::Instance()->SetUrl(L"lianghua", nullptr);
}

// The quote-list pages show their market and block tabs under the list.
TEST_F(WorkspaceTest, QuoteListPagesShowTheirTabs)
{
    for (const wchar_t* page : {L"BaoJiaLieBiao", L"HangQing", L"ZiXuanGu"}) {
        SCOPED_TRACE(U8(page));
        ASSERT_EQ(::OpenCfmPage(page), 1);
        platform::test::Pump();
        auto* list = dynamic_cast<CIoViewReport*>(frame->FindIoViewInFrame(33358, Active()));
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->GetTabStrip(), nullptr);
        EXPECT_TRUE(list->GetTabStrip()->IsWindowVisible());
    }
}


CIoViewKLine* KLineOf(CMainFrame* frame, CMPIChildFrame* page)
{
    return page ? dynamic_cast<CIoViewKLine*>(frame->FindIoViewInFrame(33352, page)) : nullptr;
}

// The first splitter of a page.
CBiSplitterWnd* SplitterOf(CWnd* page)
{
    for (HWND h = page ? ::GetWindow(page->GetSafeHwnd(), GW_CHILD) : nullptr; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (auto* split = dynamic_cast<CBiSplitterWnd*>(CWnd::FromHandlePermanent(h)))
            return split;
        if (CBiSplitterWnd* inner = SplitterOf(CWnd::FromHandlePermanent(h)))
            return inner;
    }
    return nullptr;
}

// Makes the pane of the view the page's active one.
void ActivatePaneOf(CMPIChildFrame* page, CWnd* view)
{
    for (CWnd* p = view ? view->GetParent() : nullptr; p && p != page; p = p->GetParent())
        if (dynamic_cast<CPlexarView*>(p)) {
            page->SetActiveIoView(p);
            return;
        }
}

// The document's head as written, the placement attributes in their order, the pages below
// "MainFrame" numbered from the front page, blank pages written too.
TEST_F(WorkspaceTest, WorkspaceDocumentHoldsPlacementAndPagesFromTheFront)
{
    frame->NewBlankChildFrame();
    ASSERT_EQ(::OpenCfmPage(L"DaLiShi"), 1);
    ASSERT_EQ(::OpenCfmPage(L"GeGuZiJin"), 1);
    platform::test::Pump();
    CFaceScheme::Instance()->SetFaceEffectRange(4);
    const fs::path path = UserWorkspaceFolder() / "Mine.wsp";
    CString text;
    ASSERT_TRUE(frame->WriteWorkspaceXml(CString(path.c_str()), L"我的", CString(), &text));
    EXPECT_EQ(ReadAll(path), U8(text));

    const std::string head = U8(text).substr(0, U8(text).find("<MainFrame"));
    EXPECT_EQ(head, "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                    "<XMLDATA version=\"1.0\" app=\"plexar\" data=\"WorkSpace\" FileShowName=\"我的\" readonly=\"0\">\n"
                    "  ");
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(CString(path.c_str())));
    const TiXmlElement* main = doc.RootElement()->FirstChildElement();
    ASSERT_NE(main, nullptr);
    EXPECT_STREQ(main->Value(), "MainFrame");
    std::vector<std::string> names;
    for (const TiXmlAttribute* a = main->FirstAttribute(); a; a = a->Next())
        names.emplace_back(a->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"WindowCounts", "flag", "showCmd", "ptMinPosition.x", "ptMinPosition.y",
                                               "ptMaxPosition.x", "ptMaxPosition.y", "NormalPosition.left",
                                               "NormalPosition.right", "NormalPosition.top", "NormalPosition.bottom",
                                               "FaceEffectRange"}));
    EXPECT_EQ(GetXmlAttrInt(main, "WindowCounts"), 3);
    EXPECT_EQ(GetXmlAttrInt(main, "FaceEffectRange"), 4);
    std::vector<std::pair<int, std::string>> frames;
    for (const TiXmlElement* e = main->FirstChildElement("ChildFrame"); e; e = e->NextSiblingElement("ChildFrame"))
        frames.emplace_back(GetXmlAttrInt(e, "zindex", -1), e->Attribute("cfmname"));
    EXPECT_EQ(frames, (std::vector<std::pair<int, std::string>>{{0, "GeGuZiJin"}, {1, "DaLiShi"}, {2, "null"}}));
    CFaceScheme::Instance()->SetFaceEffectRange(1);
}

// Reading: the highest zindex is made first (so zindex 0 ends in front), other elements are
// skipped, the window comes back maximised with the stored normal rectangle, and only the
// first read of a run places it.
TEST_F(WorkspaceTest, ReadingRebuildsTheOrderMaximisesAndPlacesTheWindowOnce)
{
    auto write = [this](const char* name, int left, int faceRange) {
        const std::string view = "<PlexarView><IoViewManager/></PlexarView>";
        std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\" "
                          "data=\"WorkSpace\"><MainFrame WindowCounts=\"3\" flag=\"0\" showCmd=\"1\" "
                          "NormalPosition.left=\"" + std::to_string(left) + "\" NormalPosition.right=\"" +
                          std::to_string(left + 1400) + "\" NormalPosition.top=\"40\" NormalPosition.bottom=\"840\" "
                          "FaceEffectRange=\"" + std::to_string(faceRange) + "\">";
        for (const auto& [z, page] : std::vector<std::pair<int, std::string>>{{1, "DaLiShi"}, {0, "GeGuZiJin"}, {2, "ZiXuanGu"}})
            xml += "<ChildFrame cfmname=\"" + page + "\" zindex=\"" + std::to_string(z) + "\" GroupId=\"1\">" + view +
                   "</ChildFrame>";
        xml += "<Other zindex=\"0\"/></MainFrame></XMLDATA>";
        const fs::path p = UserWorkspaceFolder() / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << xml;
        return CString(p.c_str());
    };
    frame->ShowWindow(SW_RESTORE);
    platform::test::Pump();
    ASSERT_EQ(frame->ReadWorkspaceXml(write("first.wsp", 120, 4)), 1);
    platform::test::Pump();
    EXPECT_FALSE(frame->IsRestoringLayout());
    std::vector<std::string> order;
    for (CMPIChildFrame* p : Pages())
        order.push_back(U8(p->GetCfmName()));
    EXPECT_EQ(order, (std::vector<std::string>{"GeGuZiJin", "DaLiShi", "ZiXuanGu"}));
    EXPECT_TRUE(frame->IsZoomed()) << "a stored showCmd 1 still restores maximised";
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    frame->GetWindowPlacement(&wp);
    EXPECT_EQ(wp.rcNormalPosition.left, 120);
    EXPECT_EQ(wp.rcNormalPosition.top, 40);
    EXPECT_EQ(CFaceScheme::Instance()->GetFaceEffectRange(), 4);

    // A second read of the run leaves the window where it is.
    ASSERT_EQ(frame->ReadWorkspaceXml(write("second.wsp", 300, 1)), 1);
    frame->GetWindowPlacement(&wp);
    EXPECT_EQ(wp.rcNormalPosition.left, 120);

    // A file that is no workspace restores nothing and leaves the restoring state.
    const fs::path page = fs::path(U8(CPathFactory::GetPublicWorkspacePath())) / "DaLiShi.cfm";
    const size_t open = Pages().size();
    EXPECT_EQ(frame->ReadWorkspaceXml(CString(page.c_str())), 0);
    EXPECT_EQ(frame->ReadWorkspaceXml(CString((UserWorkspaceFolder() / "missing.wsp").c_str())), 0);
    EXPECT_FALSE(frame->IsRestoringLayout());
    EXPECT_EQ(Pages().size(), open);
}

// No page is lost through a workspace: a page whose layout cannot be written makes the whole
// save fail, with nothing written; a page that cannot be made from the file leaves the other
// pages open, the user told, and the file kept aside when it is next written.
TEST_F(WorkspaceTest, APageThatCannotBeWrittenOrMadeIsNeverDropped)
{
    const std::string view = "<PlexarView><IoViewManager/></PlexarView>";
    const std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\" "
                             "data=\"WorkSpace\"><MainFrame WindowCounts=\"2\">"
                             "<ChildFrame cfmname=\"null\" zindex=\"0\" GroupId=\"1\">" + view + "</ChildFrame>"
                             "<ChildFrame cfmname=\"null\" zindex=\"1\" GroupId=\"1\"><Unknown/></ChildFrame>"
                             "</MainFrame></XMLDATA>";
    const fs::path path = UserWorkspaceFolder() / "Lost.wsp";
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    platform::sys::TakeDamagedFileNotices();
    frame->CloseAllChildFrames();
    ASSERT_EQ(frame->ReadWorkspaceXml(CString(path.c_str())), 1);
    platform::test::Pump();
    EXPECT_EQ(Pages().size(), 1u);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], L"工作区文件部分内容无法读取,已打开可读取的部分。");
    EXPECT_EQ(ReadAll(path), text);

    // A page frame without a layout to write: nothing is written, the save says so.
    CMPIChildFrame* empty = CMPIDocTemplate::CreateMPIChildFrame(app.m_pDocTemplate, CMainFrame::kFrameResource);
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(frame->WriteWorkspaceXml(CString(path.c_str()), L"lost"));
    EXPECT_FALSE(frame->SaveWorkspace(CString(), CString(path.c_str())));
    EXPECT_EQ(boxes.texts.back(), L"工作区保存失败,原文件未改动!");
    EXPECT_EQ(ReadAll(path), text);
    EXPECT_FALSE(platform::sys::HasDamagedFileNotices());
    empty->DestroyWindow();
    platform::test::Pump();

    // Written again, the file read in part goes aside first, with the page it still held.
    ASSERT_TRUE(frame->WriteWorkspaceXml(CString(path.c_str()), L"lost"));
    const auto notices = platform::sys::TakeDamagedFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(fs::path(notices[0].file), path);
    EXPECT_EQ(ReadAll(fs::path(notices[0].copy)), text);
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(CString(path.c_str())));
    EXPECT_EQ(GetXmlAttrInt(doc.RootElement()->FirstChildElement("MainFrame"), "WindowCounts"), 1);
    // Once written whole, it is the user's file again: the next write replaces it.
    ASSERT_TRUE(frame->WriteWorkspaceXml(CString(path.c_str()), L"lost"));
    EXPECT_FALSE(platform::sys::HasDamagedFileNotices());
}

// A read-only workspace keeps its bytes: saving it (33477) or saving another layout under its
// name says so and writes nothing; a workspace that may be written is saved.
TEST_F(WorkspaceTest, ReadOnlyWorkspaceIsNeverWrittenOver)
{
    const fs::path path = UserWorkspaceFolder() / "Locked.wsp";
    fs::create_directories(path.parent_path());
    const std::string locked =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\" data=\"WorkSpace\" "
        "FileShowName=\"锁定\" readonly=\"1\"><MainFrame WindowCounts=\"1\" flag=\"0\" showCmd=\"3\">"
        "<ChildFrame cfmname=\"DaLiShi\" zindex=\"0\" GroupId=\"1\"><PlexarView><IoViewManager/></PlexarView>"
        "</ChildFrame></MainFrame></XMLDATA>";
    std::ofstream(path, std::ios::binary) << locked;
    ASSERT_TRUE(frame->OpenWorkspaceFile(CString(path.c_str())));
    platform::test::Pump();
    ASSERT_EQ(::OpenCfmPage(L"GeGuZiJin"), 1);
    platform::test::Pump();

    boxes.texts.clear();
    frame->SendMessage(WM_COMMAND, CMainFrame::PageCmd::SaveWorkspace, 0);
    EXPECT_EQ(ReadAll(path), locked);
    EXPECT_EQ(boxes.texts, (std::vector<std::wstring>{L"只读工作区不能保存!"}));

    frame->wspNames = {L"Locked"};
    EXPECT_FALSE(frame->SaveWorkspaceAs());
    EXPECT_EQ(ReadAll(path), locked);
    EXPECT_EQ(boxes.texts.size(), 2u);
    EXPECT_FALSE(Pages().empty()) << "the pages stay open";

    // Another name is saved.
    frame->wspNames = {L"Mine"};
    ASSERT_TRUE(frame->SaveWorkspaceAs());
    EXPECT_NE(ReadAll(UserWorkspaceFolder() / "Mine.wsp").find("GeGuZiJin"), std::string::npos);
    EXPECT_EQ(boxes.texts.size(), 2u);
}

// 保存工作区 keeps the colours, fonts and columns with the workspace (not only at a clean exit)
// and makes a workspace still named ".xml" a ".wsp" one; one beside a ".wsp" of its name stays.
TEST_F(WorkspaceTest, SavingTheWorkspaceKeepsTheSchemesAndMakesAnXmlOneAWsp)
{
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\" data=\"WorkSpace\" "
        "FileShowName=\"旧\"><MainFrame WindowCounts=\"1\" flag=\"0\" showCmd=\"3\">"
        "<ChildFrame cfmname=\"DaLiShi\" zindex=\"0\" GroupId=\"1\"><PlexarView><IoViewManager/></PlexarView>"
        "</ChildFrame></MainFrame></XMLDATA>";
    app.m_pDocument->LoadUserSchemes();  // as the login does
    const fs::path face = U8(CFaceScheme::GetUserFaceFilePath(kUser));
    const fs::path columns = fs::path(U8(CPathFactory::GetPrivateConfigPath(kUser))) / "ReportScheme.xml";
    struct Case {
        const char* what;
        bool wspBeside;
    };
    for (const Case& c : {Case{"alone", false}, Case{"a .wsp of its name beside it", true}}) {
        SCOPED_TRACE(c.what);
        const fs::path xml = UserWorkspaceFolder() / "Old.xml";
        const fs::path wsp = UserWorkspaceFolder() / "Old.wsp";
        fs::create_directories(xml.parent_path());
        fs::remove(wsp);
        std::ofstream(xml, std::ios::binary) << text;
        const std::string other = "<?xml version=\"1.0\" ?>\n<XMLDATA data=\"WorkSpace\"/>";
        if (c.wspBeside)
            std::ofstream(wsp, std::ios::binary) << other;
        ASSERT_TRUE(frame->OpenWorkspaceFile(CString(xml.c_str())));
        platform::test::Pump();
        fs::remove(face);
        fs::remove(columns);
        boxes.texts.clear();
        frame->SendMessage(WM_COMMAND, CMainFrame::PageCmd::SaveWorkspace, 0);
        EXPECT_TRUE(boxes.texts.empty());
        EXPECT_TRUE(fs::exists(face));
        EXPECT_TRUE(fs::exists(columns));
        if (c.wspBeside) {
            EXPECT_EQ(ReadAll(wsp), other) << "the other workspace is kept";
            EXPECT_NE(ReadAll(xml).find("DaLiShi"), std::string::npos);
            EXPECT_EQ(fs::path(U8(frame->GetCurrentWorkspacePath())), xml);
        } else {
            EXPECT_FALSE(fs::exists(xml));
            EXPECT_NE(ReadAll(wsp).find("DaLiShi"), std::string::npos);
            EXPECT_EQ(fs::path(U8(frame->GetCurrentWorkspacePath())), wsp);
        }
        fs::remove(xml);
        fs::remove(wsp);
    }
}

// The default workspace: the head without display name or mark, the main frame's ten
// placement values as fixed, one default page; written as "<program>.xml" in the user's
// folder, it opens. The read-only mark is set and cleared on the file itself.
TEST_F(WorkspaceTest, DefaultWorkspaceAndTheReadOnlyMark)
{
    EXPECT_EQ(U8(GetUserWorkspacePath()), U8(CPathFactory::GetPrivateWorkspacePath(kUser)));
    TiXmlDocument doc;
    ASSERT_TRUE(LoadTiXmlDocFromText(doc, U8(frame->MakeDefaultWorkspaceXml())));
    const TiXmlElement* root = doc.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Attribute(GetXmlRootElementAttrData()), "WorkSpace");
    EXPECT_STREQ(root->Attribute(GetXmlRootElementAttrVersion()), "1.0");
    EXPECT_EQ(root->Attribute("FileShowName"), nullptr);
    EXPECT_EQ(root->Attribute(GetXmlRootElementAttrReadOnly()), nullptr);
    const TiXmlElement* main = root->FirstChildElement();
    ASSERT_NE(main, nullptr);
    EXPECT_STREQ(main->Value(), "MainFrame");
    std::vector<std::pair<std::string, std::string>> attributes;
    for (const TiXmlAttribute* a = main->FirstAttribute(); a; a = a->Next())
        attributes.emplace_back(a->Name(), a->Value());
    EXPECT_EQ(attributes, (std::vector<std::pair<std::string, std::string>>{
                              {"WindowCounts", "1"}, {"flag", "1"}, {"showCmd", "1"}, {"ptMinPosition.x", "-1"},
                              {"ptMinPosition.y", "-1"}, {"ptMaxPosition.x", "-1"}, {"ptMaxPosition.y", "-1"},
                              {"NormalPosition.left", "150"}, {"NormalPosition.right", "950"},
                              {"NormalPosition.top", "50"}, {"NormalPosition.bottom", "650"}}));
    int frames = 0;
    for (const TiXmlElement* e = main->FirstChildElement("ChildFrame"); e; e = e->NextSiblingElement("ChildFrame"))
        ++frames;
    EXPECT_EQ(frames, 1);

    const CString path = frame->WriteDefaultWorkspaceFile();
    EXPECT_EQ(U8(path), (UserWorkspaceFolder() / (U8(AfxGetAppName()) + ".xml")).string());
    const size_t open = Pages().size();
    EXPECT_EQ(frame->ReadWorkspaceXml(path), 1);
    platform::test::Pump();
    EXPECT_EQ(Pages().size(), open + 1);

    struct Row {
        const char* file;   // under the user's folder; "" for no file
        bool mark;
        bool set;           // SetWorkspaceReadOnly's answer
        bool readOnly;      // IsWorkspaceReadOnly afterwards
    } rows[] = {
        {"default", true, true, true},
        {"default", false, true, false},
        {"missing.wsp", true, false, false},
        {"", true, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string p = std::string(row.file) == "default" ? U8(path)
                              : *row.file                       ? (UserWorkspaceFolder() / row.file).string()
                                                                : std::string();
        EXPECT_EQ(SetWorkspaceReadOnly(p.c_str(), row.mark), row.set);
        EXPECT_EQ(IsWorkspaceReadOnly(p.c_str()), row.readOnly);
    }
}

// The kind's extension, the file moved to it; the path answered is the one the file has.
TEST_F(WorkspaceTest, MakeWorkspaceFileNameAnswersThePathTheFileHas)
{
    const fs::path folder = UserWorkspaceFolder();
    fs::create_directories(folder);
    struct Row {
        int kind;
        const char* expected;  // the name answered; "" for none
    } rows[] = {{1, "a.xml"}, {2, "a.wsp"}, {3, "a.cfm"}, {4, "a.vmg"}, {5, ""}, {0, ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        for (const auto& e : fs::directory_iterator(folder))
            fs::remove_all(e.path());
        std::ofstream(folder / "a.xml") << "x";
        const CString answer = frame->MakeWorkspaceFileName(CString((folder / "a.xml").c_str()), row.kind);
        if (!*row.expected) {
            EXPECT_TRUE(answer.IsEmpty());
            EXPECT_TRUE(fs::exists(folder / "a.xml"));
            continue;
        }
        EXPECT_EQ(U8(answer), (folder / row.expected).string());
        EXPECT_TRUE(fs::exists(folder / row.expected));
        EXPECT_EQ(fs::exists(folder / "a.xml"), std::string(row.expected) == "a.xml");
    }
    // A file that cannot be moved (a folder holds the new name) stays where it was.
    for (const auto& e : fs::directory_iterator(folder))
        fs::remove_all(e.path());
    std::ofstream(folder / "b.xml") << "x";
    fs::create_directories(folder / "b.wsp" / "inside");
    EXPECT_EQ(U8(frame->MakeWorkspaceFileName(CString((folder / "b.xml").c_str()), 2)), (folder / "b.xml").string());
    EXPECT_TRUE(fs::exists(folder / "b.xml"));
}

// The newest ".wsp" that is no shipped workspace (a catalogue entry of its title with "100.").
TEST_F(WorkspaceTest, NewestWorkspaceSkipsShippedOnes)
{
    const fs::path folder = UserWorkspaceFolder();
    fs::create_directories(folder);
    const auto now = fs::file_time_type::clock::now();
    const std::pair<const char*, int> files[] = {{"old.wsp", 300}, {"mine.wsp", 200}, {"shipped.wsp", 10}, {"page.cfm", 0}};
    for (const auto& [name, age] : files) {
        std::ofstream(folder / name) << "x";
        fs::last_write_time(folder / name, now - std::chrono::seconds(age));
    }
    EXPECT_EQ(U8(frame->FindLatestWorkspaceFile()), (folder / "shipped.wsp").string());
    T_WspFileInfo shipped;
    shipped.m_StrPath = CString((folder / "shipped.wsp").c_str());
    shipped.m_StrTitle = L"shipped";
    shipped.m_StrVersion = L"100.0.1";
    app.m_aWspFileInfos.push_back(shipped);
    EXPECT_EQ(U8(frame->FindLatestWorkspaceFile()), (folder / "mine.wsp").string());
    EXPECT_EQ(U8(frame->FindLatestWorkspaceFile(L"nobody")), "");
}

// The close writes the open pages; the next login brings them back with the K-line's cycle
// and the indicator added, the front page in front, and the blank first page gives way.
TEST_F(WorkspaceTest, PagesCyclesAndIndicatorsComeBackAfterARestart)
{
    ASSERT_EQ(::OpenCfmPage(L"DaLiShi"), 1);
    ASSERT_EQ(::OpenCfmPage(L"GeGuZiJin"), 1);
    platform::test::Pump();
    CIoViewKLine* kline = KLineOf(frame, Active());
    ASSERT_NE(kline, nullptr);
    kline->SetAllNodesInterval(ENTIWeek);
    frame->AddShowIndex(kline, L"KDJ", 0, 1, 1);
    ASSERT_TRUE(kline->CheckIndexExist(L"KDJ"));  // the page is no K-line page: asked of its chart
    // The page's split moved and the window's normal place changed.
    CBiSplitterWnd* split = SplitterOf(Active());
    ASSERT_NE(split, nullptr);
    split->SetRadio(0.4);
    platform::test::Pump();
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    frame->GetWindowPlacement(&wp);
    wp.rcNormalPosition = CRect(111, 66, 1211, 766);
    wp.showCmd = SW_SHOWMAXIMIZED;
    frame->SetWindowPlacement(&wp);
    platform::test::Pump();

    frame->PromptOfflineDataCompletion();
    platform::test::Pump();
    EXPECT_TRUE(Pages().empty()) << "the close sequence closes the pages";
    EXPECT_TRUE(boxes.texts.empty()) << "the offline-data prompt stays silent";
    CloseFrame();

    OpenFrame();
    frame->NewBlankChildFrame();  // the start-up's first page
    ASSERT_TRUE(frame->RestoreSessionWorkspace());
    platform::test::Pump();
    std::vector<std::string> order;
    for (CMPIChildFrame* p : Pages())
        order.push_back(U8(p->GetCfmName()));
    EXPECT_EQ(order, (std::vector<std::string>{"GeGuZiJin", "DaLiShi"}));
    kline = KLineOf(frame, Active());
    ASSERT_NE(kline, nullptr);
    EXPECT_EQ(kline->GetTimeInterval(), ENTIWeek);
    EXPECT_TRUE(kline->CheckIndexExist(L"KDJ"));
    split = SplitterOf(Active());
    ASSERT_NE(split, nullptr);
    EXPECT_NEAR(split->GetRadio(), 0.4, 0.01);
    EXPECT_TRUE(frame->IsZoomed());
    frame->GetWindowPlacement(&wp);
    EXPECT_EQ(CRect(wp.rcNormalPosition), CRect(111, 66, 1211, 766));
    EXPECT_TRUE(boxes.texts.empty());
}

// The page tabs come back in the order they were left, not in the pages' stacking order: a
// page brought to the front again keeps its tab's place, and the front page's tab is chosen.
TEST_F(WorkspaceTest, PageTabsComeBackInTheirOrderAfterARestart)
{
    auto tabs = [] {
        std::vector<std::string> names;
        CNewCaptionTBWnd* bar = CNewCaptionTBWnd::GetInstance();
        for (const CNCButton& tab : bar ? bar->GetTabs() : std::vector<CNCButton>{})
            names.push_back(U8(tab.GetCaption(1)));
        return names;
    };
    ASSERT_EQ(::OpenCfmPage(L"DaLiShi"), 1);
    ASSERT_EQ(::OpenCfmPage(L"GeGuZiJin"), 1);
    ASSERT_EQ(::OpenCfmPage(L"DaLiShi"), 1);  // in front again, its tab where it was
    platform::test::Pump();
    ASSERT_EQ(U8(Active()->GetCfmName()), "DaLiShi");
    const std::vector<std::string> before = tabs();
    ASSERT_EQ(before.size(), 2u);
    frame->PromptOfflineDataCompletion();
    platform::test::Pump();
    CloseFrame();

    OpenFrame();
    ASSERT_TRUE(frame->RestoreSessionWorkspace());
    platform::test::Pump();
    EXPECT_EQ(U8(Active()->GetCfmName()), "DaLiShi");
    EXPECT_EQ(tabs(), before);
    CNewCaptionTBWnd* bar = CNewCaptionTBWnd::GetInstance();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->TabIndexOfFrame(Active()->GetSafeHwnd()), 0);
    for (size_t i = 0; i < bar->GetTabs().size(); ++i)
        EXPECT_EQ(bar->GetTabs()[i].GetCheck() != 0, i == 0) << i;
}

// An alarm window that records when it is told to store its list.
class ListWindow : public CWnd, public IAlarmListWindow {
public:
    explicit ListWindow(std::vector<std::string>& log, const char* name) : m_log(log), m_name(name) {}
    void SaveResults(int iFlag) override { m_log.push_back(std::string(m_name) + ":" + std::to_string(iFlag)); }

private:
    std::vector<std::string>& m_log;
    const char* m_name;
};

// The close-time sequence stores what is there: the alarm centre's alarms in its file, the
// lists of the open alarm windows (the option ones first), and only of those open; without
// an alarm centre or windows it still closes the pages.
TEST_F(WorkspaceTest, CloseSequenceStoresTheAlarmCentreAndTheOpenAlarmWindows)
{
    CPlexarDoc* doc = app.m_pDocument;
    ASSERT_NE(doc, nullptr);
    CMerch* merch = center->GetMerchManager()->FindMerch(L"600000", 1);
    ASSERT_NE(merch, nullptr);
    const fs::path store = home / "alarms.xml";
    CAlarmCenterNew alarms;
    alarms.FromXml(CString(store.c_str()), center->GetMerchManager());
    CAlarmConditions cdts;
    cdts.m_aValues[0] = 12.5f;
    alarms.AddMerchAlarms(merch, cdts);
    ASSERT_FALSE(fs::exists(store)) << "stored only at close";
    doc->m_pAlarmCenter = &alarms;

    std::vector<std::string> log;
    ListWindow optAlarm(log, "option alarm"), optMonitor(log, "option monitor"), condition(log, "condition"),
        closed(log, "closed");
    for (CWnd* w : std::vector<CWnd*>{&optAlarm, &optMonitor, &condition})
        ASSERT_TRUE(w->CreateEx(0, AfxRegisterWndClass(0), L"list", WS_POPUP, CRect(0, 0, 10, 10), frame, 0));
    frame->m_pDlgOptAlarm = &optAlarm;
    frame->m_pDlgOptMonitor = &optMonitor;
    frame->m_pDlgAlarm = &condition;
    frame->m_pDlgFiAlarm = &closed;  // no window: told nothing
    ASSERT_EQ(::OpenCfmPage(L"DaLiShi"), 1);
    platform::test::Pump();

    frame->PromptOfflineDataCompletion();
    platform::test::Pump();
    EXPECT_EQ(log, (std::vector<std::string>{"option alarm:0", "option monitor:0", "condition:0"}));
    CAlarmCenterNew reread;
    reread.FromXml(CString(store.c_str()), center->GetMerchManager());
    CAlarmConditions stored;
    EXPECT_TRUE(reread.GetMerchFixAlarms(merch, stored));
    EXPECT_FLOAT_EQ(stored.m_aValues[0], 12.5f);
    EXPECT_TRUE(Pages().empty());

    // Nothing to store: the pages still close.
    for (CWnd* w : std::vector<CWnd*>{&optAlarm, &optMonitor, &condition})
        w->DestroyWindow();
    frame->m_pDlgOptAlarm = frame->m_pDlgOptMonitor = frame->m_pDlgAlarm = frame->m_pDlgFiAlarm = nullptr;
    doc->m_pAlarmCenter = nullptr;
    ASSERT_EQ(::OpenCfmPage(L"DaLiShi"), 1);
    platform::test::Pump();
    log.clear();
    frame->PromptOfflineDataCompletion();
    platform::test::Pump();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Pages().empty());
}

// The advertisement pop-up over a chart: without a configured chart advertisement there is
// none and every call does nothing; with one it is made hidden, shows where the chart asks
// only with a picture, hides into an empty rectangle, takes a font, and shows itself 2 s
// after its timer starts.
TEST_F(WorkspaceTest, AdvertisementPopUpFollowsTheChartItIsGiven)
{
    ASSERT_EQ(::OpenCfmPage(L"GeGuZiJin"), 1);
    platform::test::Pump();
    CIoViewKLine* kline = KLineOf(frame, Active());
    ASSERT_NE(kline, nullptr);
    LOGFONT font = {};
    font.lfHeight = -15;

    auto config = [this](const char* advertise) {
        std::ofstream(home / "config" / "SysConfig.xml")
            << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA><APP appname=\"t\"/>" << advertise
            << "</XMLDATA>\n";
        return CConfigManager::Instance()->LoadSysConfig();
    };
    ASSERT_TRUE(config("<Advertise Vip=\"0\"/>"));
    EXPECT_EQ(frame->CreateAdvertiseDlg(), nullptr);
    frame->SetAdvertiseChart(kline);
    frame->ShowAdvertiseDlg();
    frame->HideAdvertiseDlg();
    frame->SetAdvertiseFont(&font);
    frame->StartAdvertiseTimer();
    EXPECT_EQ(frame->GetAdvertiseDlg(), nullptr);

    ASSERT_TRUE(config("<Advertise Vip=\"0\" KLineAdveriseUrl=\"https://ad.example.com/k\"/>"));
    CDlgAdvertise* dlg = frame->CreateAdvertiseDlg();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(frame->CreateAdvertiseDlg(), dlg) << "one pop-up";
    EXPECT_FALSE(dlg->IsWindowVisible());
    frame->SetAdvertiseChart(kline);
    EXPECT_EQ(dlg->GetChart(), kline);
    frame->ShowAdvertiseDlg();
    EXPECT_FALSE(dlg->IsWindowVisible()) << "no picture yet";

    const fs::path picture = fs::path(U8(CPathFactory::GetResourcePath())) / "image" / "TabBKImageBlack.png";
    ASSERT_TRUE(dlg->SetPicture(CString(picture.c_str())));
    // The chart can show it once its merchandise has its price.
    ASSERT_TRUE(platform::test::PumpUntil(
        [](void* p) { return static_cast<CIoViewKLine*>(p)->CanShowAdvertise() != 0; }, kline));
    CRect wanted;
    ASSERT_TRUE(kline->GetAdvertiseRect(8, 30, &wanted));
    frame->ShowAdvertiseDlg();
    EXPECT_TRUE(dlg->IsWindowVisible());
    CRect rc;
    dlg->GetWindowRect(&rc);
    EXPECT_EQ(rc, wanted);

    frame->HideAdvertiseDlg();
    EXPECT_FALSE(dlg->IsWindowVisible());
    dlg->GetWindowRect(&rc);
    EXPECT_TRUE(rc.IsRectEmpty());

    frame->SetAdvertiseFont(&font);
    EXPECT_EQ(dlg->GetImageFont().lfHeight, -15);

    frame->StartAdvertiseTimer();
    platform::test::MakeTimersDue(dlg->GetSafeHwnd());
    platform::test::Pump();
    EXPECT_TRUE(dlg->IsWindowVisible()) << "shown by its timer";

    frame->SetAdvertiseChart(nullptr);
    EXPECT_FALSE(dlg->IsWindowVisible());
    ASSERT_TRUE(config("<Advertise Vip=\"0\"/>"));
}

// A K-line view saved under a name, listed, rebuilt in the page "LoadKLine" with its cycle,
// deleted; names that are no plain file name are refused; an existing file is replaced only
// after a Yes.
TEST_F(WorkspaceTest, ChartFilesRoundTripIntoTheKLineFilePage)
{
    ASSERT_EQ(::OpenCfmPage(L"GeGuZiJin"), 1);
    platform::test::Pump();
    CIoViewKLine* kline = KLineOf(frame, Active());
    ASSERT_NE(kline, nullptr);
    kline->SetAllNodesInterval(ENTIWeek);
    ActivatePaneOf(Active(), kline);
    ASSERT_EQ(frame->GetActiveIoView(), kline);

    for (const wchar_t* bad : {L"../up", L"a/b", L"a\\b", L"..", L"x..y"}) {
        SCOPED_TRACE(U8(bad));
        frame->names = {bad};
        boxes.texts.clear();
        EXPECT_FALSE(frame->SaveChartFile());
        EXPECT_EQ(boxes.texts.size(), 1u);
    }
    std::map<CString, CString> files;
    frame->ListChartFiles(files);
    EXPECT_TRUE(files.empty());
    EXPECT_FALSE(fs::exists(fs::path(U8(CPathFactory::GetPrivateKLinePath(kUser))).parent_path() / "up.cht"));

    frame->names = {L"周线"};
    ASSERT_TRUE(frame->SaveChartFile());
    ASSERT_TRUE(frame->ListChartFiles(files));
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(files.begin()->first, CString(L"周线"));
    const fs::path file = fs::path(U8(files.begin()->second));
    const std::string saved = ReadAll(file);
    EXPECT_EQ(saved.rfind("<IoView", 0), 0u) << "the view's own element, nothing before it";

    // Saving over it: No keeps the file, Yes replaces it.
    kline->SetAllNodesInterval(ENTIDay);
    boxes.answer = IDNO;
    frame->names = {L"周线"};
    EXPECT_FALSE(frame->SaveChartFile());
    EXPECT_EQ(ReadAll(file), saved);
    boxes.answer = IDOK;

    ASSERT_TRUE(frame->LoadChartFile(L"周线"));
    platform::test::Pump();
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(U8(Active()->GetCfmName()), "LoadKLine");
    CIoViewKLine* loaded = KLineOf(frame, Active());
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, kline);
    EXPECT_EQ(loaded->GetTimeInterval(), ENTIWeek);
    EXPECT_FALSE(frame->LoadChartFile(L"其他"));

    EXPECT_TRUE(frame->DeleteChartFile(L"周线"));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(frame->DeleteChartFile(L"周线"));
}

// The list dialog: a row's first column opens, its second deletes after a Yes; a click below
// the rows does nothing; the frame forgets the dialog when its window goes.
TEST_F(WorkspaceTest, ChartFileListOpensAndDeletes)
{
    ASSERT_EQ(::OpenCfmPage(L"GeGuZiJin"), 1);
    platform::test::Pump();
    CIoViewKLine* kline = KLineOf(frame, Active());
    ASSERT_NE(kline, nullptr);
    ActivatePaneOf(Active(), kline);
    frame->names = {L"甲", L"乙"};
    ASSERT_TRUE(frame->SaveChartFile());
    ASSERT_TRUE(frame->SaveChartFile());

    frame->ShowKlineFilesDlg();
    CDlgKlineFiles* dlg = frame->GetKlineFilesDlg();
    ASSERT_NE(dlg, nullptr);
    ASSERT_EQ(dlg->GetList().GetItemCount(), 2);
    // Its picture in both skins.
    for (int skin : {ESTBlack, ESTWhite}) {
        frame->SendMessage(WM_COMMAND, skin == ESTBlack ? CMainFrame::SettingsCmd::SkinBlack
                                                        : CMainFrame::SettingsCmd::SkinWhite);
        platform::test::Pump();
        dlg->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        platform::test::Pump();
        EXPECT_TRUE(platform::test::RenderToPng(
            dlg->GetSafeHwnd(),
            platform::test::OutputPath(skin == ESTBlack ? "kline_files_black.png" : "kline_files_white.png")));
    }
    frame->SendMessage(WM_COMMAND, CMainFrame::SettingsCmd::SkinBlack);
    platform::test::Pump();
    const size_t before = Pages().size();
    dlg->OnListClick(5, 0);
    EXPECT_EQ(Pages().size(), before);
    const CString first = dlg->GetList().GetItemText(0, 0);
    dlg->OnListClick(0, 0);
    platform::test::Pump();
    EXPECT_EQ(U8(Active()->GetCfmName()), "LoadKLine");
    EXPECT_FALSE(dlg->IsWindowVisible());

    boxes.answer = IDNO;
    dlg->OnListClick(0, 1);
    EXPECT_EQ(dlg->GetList().GetItemCount(), 2);
    boxes.answer = IDYES;
    dlg->OnListClick(0, 1);
    EXPECT_EQ(dlg->GetList().GetItemCount(), 1);
    std::map<CString, CString> files;
    frame->ListChartFiles(files);
    EXPECT_EQ(files.count(first), 0u);

    dlg->DestroyWindow();
    platform::test::Pump();
    EXPECT_EQ(frame->GetKlineFilesDlg(), nullptr);
    frame->ShowKlineFilesDlg();
    ASSERT_NE(frame->GetKlineFilesDlg(), nullptr);
    EXPECT_EQ(frame->GetKlineFilesDlg()->GetList().GetItemCount(), 1);
}

// The UTF-8 writer: three bytes per Chinese character, no byte-order mark; a failed write
// says so and keeps the old file.
TEST_F(WorkspaceTest, Utf8WriterReportsFailureAndKeepsTheOldFile)
{
    const fs::path file = home / "deep" / "folder" / "text.xml";
    ASSERT_TRUE(SaveStringToUtf8File(L"中文字", CString(file.c_str())));
    EXPECT_EQ(ReadAll(file), "中文字");
    EXPECT_EQ(ReadAll(file).size(), 9u);
    platform::sys::SetAtomicWriteFault(1);
    EXPECT_FALSE(SaveStringToUtf8File(L"新的", CString(file.c_str())));
    platform::sys::SetAtomicWriteFault(-1);
    EXPECT_EQ(ReadAll(file), "中文字");
    EXPECT_FALSE(SaveStringToUtf8File(L"", CString(file.c_str())));
    EXPECT_FALSE(SaveStringToUtf8File(L"x", CString()));
}


// The start-up entry: an XDG autostart entry that starts this program, found again by the
// next start; removed on request; a folder that cannot take it is told and changes nothing.
TEST_F(WorkspaceTest, StartUpEntryIsAnAutostartEntryOfThisProgram)
{
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old ? old : "";
    const fs::path config = home / "xdg";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    std::vector<std::wstring> toasts;
    auto oldToast = app_services::SetToastSink(
        [&](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) {
            toasts.insert(toasts.end(), texts.begin(), texts.end());
        });
    CPlexarDoc* doc = app.m_pDocument;
    ASSERT_NE(doc, nullptr);
    doc->m_bRunAtStartup = 0;
    EXPECT_FALSE(frame->ReadRunAtStartup());

    ASSERT_TRUE(frame->SetRunAtStartup(true));
    EXPECT_EQ(doc->m_bRunAtStartup, 1);
    const fs::path entry(U8(CMainFrame::GetAutostartEntryPath()));
    EXPECT_EQ(entry.parent_path(), config / "autostart");
    const std::string text = ReadAll(entry);
    EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_NE(text.find("Exec=\"" + fs::read_symlink("/proc/self/exe").string() + "\""), std::string::npos);
    doc->m_bRunAtStartup = 0;
    EXPECT_TRUE(frame->ReadRunAtStartup());
    EXPECT_EQ(doc->m_bRunAtStartup, 1);

    // An entry that starts another program does not count.
    std::ofstream(entry, std::ios::binary) << "[Desktop Entry]\nType=Application\nExec=\"/usr/bin/other\"\n";
    doc->m_bRunAtStartup = 0;
    EXPECT_FALSE(frame->ReadRunAtStartup());
    EXPECT_EQ(doc->m_bRunAtStartup, 0);

    ASSERT_TRUE(frame->SetRunAtStartup(false));
    EXPECT_FALSE(fs::exists(entry));
    EXPECT_EQ(doc->m_bRunAtStartup, 0);

    // A configuration folder that is a file: the entry cannot be written.
    std::ofstream(home / "plainfile") << "x";
    ::setenv("XDG_CONFIG_HOME", (home / "plainfile").c_str(), 1);
    EXPECT_FALSE(frame->SetRunAtStartup(true));
    EXPECT_EQ(doc->m_bRunAtStartup, 0);
    EXPECT_EQ(toasts, (std::vector<std::wstring>{L"系统参数错误,不能随系统启动"}));

    app_services::SetToastSink(oldToast);
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}


// A page name that is taken: "<name>[用户]" for a page of the user's own, "<name>_<file title>"
// for one derived from a system page, then 1, 2, 3... while taken.
TEST_F(WorkspaceTest, ClashingPageNamesTakeTheFirstFreeName)
{
    struct Row {
        std::vector<const wchar_t*> taken;
        const wchar_t* file;
        int fromSystem;
        bool allowed;
        int result;
        const wchar_t* name;
    } rows[] = {
        {{L"Other"}, L"X.cfu", 0, true, 0, L"X"},
        {{L"X"}, L"X.cfu", 0, true, 1, L"X[用户]"},
        {{L"X", L"X[用户]"}, L"X.cfu", 0, true, 1, L"X[用户]1"},
        {{L"X", L"X[用户]", L"X[用户]1"}, L"X.cfu", 0, true, 1, L"X[用户]2"},
        {{L"X"}, L"X.cfu", 1, true, 1, L"X_X"},
        {{L"X", L"X_X"}, L"X.cfu", 1, true, 1, L"X_X1"},
        {{L"X"}, L"X.cfu", 0, false, -1, L"X"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(U8(row.name));
        CCfmManager::CfmMap map;
        for (const wchar_t* name : row.taken)
            map[name] = T_CfmFileInfo();
        T_CfmFileInfo info;
        info.m_StrName = L"X";
        info.m_StrFileName = row.file;
        info.m_bFromSystem = row.fromSystem;
        EXPECT_EQ(CCfmManager::MakeUniqueCfmName(info, map, nullptr, row.allowed), row.result);
        EXPECT_EQ(U8(info.m_StrName), U8(row.name));
    }
}

// The user's own page (".cfu") named like a system page is listed beside it as "<name>[用户]",
// opens from its own file, is saved back into it and deleted with it.
TEST_F(WorkspaceTest, OwnPageNamedLikeASystemPageIsListedBesideIt)
{
    const fs::path own = UserWorkspaceFolder() / "DaLiShi.cfu";
    fs::create_directories(own.parent_path());
    fs::copy_file(fs::path(U8(CPathFactory::GetPublicWorkspacePath())) / "GeGuZiJin.cfm", own);
    CCfmManager& manager = CCfmManager::Instance();
    manager.RescanCfmFiles();
    T_CfmFileInfo system, mine;
    ASSERT_TRUE(manager.QueryCfm(L"DaLiShi", &system));
    EXPECT_EQ(system.m_bSystem, 1);
    ASSERT_TRUE(manager.QueryCfm(L"DaLiShi[用户]", &mine));
    EXPECT_EQ(mine.m_StrPath, CString(own.c_str()));
    EXPECT_TRUE(manager.GetCfmStateFlags(mine) & CCfmManager::kStateUserOwn);

    ASSERT_EQ(::OpenCfmPage(L"DaLiShi[用户]"), 1);
    platform::test::Pump();
    EXPECT_NE(frame->FindIoViewInFrame(33407, Active()), nullptr) << "the views of its own file";
    const auto before = fs::last_write_time(own);
    fs::last_write_time(own, before - std::chrono::seconds(60));
    ASSERT_TRUE(manager.SaveCfmFrame(L"DaLiShi[用户]", Active()));
    EXPECT_GT(fs::last_write_time(own), before - std::chrono::seconds(60));
    EXPECT_FALSE(fs::exists(UserWorkspaceFolder() / "DaLiShi[用户].cfm"));
    EXPECT_FALSE(fs::exists(UserWorkspaceFolder() / "DaLiShi.cfm")) << "the system page has no user copy";

    manager.DeleteUserCfm(L"DaLiShi[用户]", FALSE);
    EXPECT_FALSE(fs::exists(own));
    EXPECT_FALSE(manager.QueryCfm(L"DaLiShi[用户]", nullptr));
    EXPECT_TRUE(manager.QueryCfm(L"DaLiShi", nullptr));
}


// The users' default pages: a first login records the global one ("HangQing"); the user's
// own choice is kept in the list and opens as his home page; a choice whose page is gone
// falls back on the global one.
TEST_F(WorkspaceTest, UsersDefaultPagesAreKeptInTheirList)
{
    CCfmManager& manager = CCfmManager::Instance();
    EXPECT_EQ(U8(manager.GetDefaultCfmName()), "HangQing");
    const fs::path list(U8(CCfmManager::GetUserDefaultsPath()));
    auto records = [&] {
        std::map<std::string, std::string> out;
        CXmlDocument doc;
        if (doc.LoadFile(CString(list.c_str())) && doc.RootElement())
            for (const TiXmlElement* e = doc.RootElement()->FirstChildElement("record"); e; e = e->NextSiblingElement("record"))
                out[e->Attribute("user")] = e->Attribute("cfm");
        return out;
    };
    EXPECT_EQ(records(), (std::map<std::string, std::string>{{"", "HangQing"}, {U8(kUser), "HangQing"}}));

    ASSERT_TRUE(manager.SetCurrentUserDefaultCfm(L"DaLiShi"));
    manager.SetUserFolder(kUser);
    EXPECT_EQ(U8(manager.GetDefaultCfmName()), "DaLiShi");
    frame->ShowHomePage();
    platform::test::Pump();
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(U8(Active()->GetCfmName()), "DaLiShi");

    // A default page that no longer exists: the global one.
    std::ofstream(list, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0.0.2\" app=\"plexar\" data=\"CfmManager\">"
           "<record user=\"\" cfm=\"HangQing\"/><record user=\"wspuser\" cfm=\"Gone\"/></XMLDATA>";
    manager.SetUserFolder(kUser);
    EXPECT_EQ(U8(manager.GetDefaultCfmName()), "HangQing");
    EXPECT_EQ(records()[U8(kUser)], "HangQing");
    manager.SetUserFolder(L"");
    EXPECT_FALSE(manager.SetCurrentUserDefaultCfm(L"DaLiShi"));
}

// The home address shows in the web view of the tab 首页; a run's own home address (tools/run
// --home) comes before the configured one.
TEST_F(WorkspaceTest, HomeAddressShowsInTheHomeTabsWebView)
{
    CUrlConfig::Instance()->SetUrl(L"Home", L"https://home.example.com/index.html");
    struct Case {
        const char* override;  // VEXA_HOME_PAGE; null: unset
        const char* shown;
    } cases[] = {
        {"http://127.0.0.1:8080/bridge.html", "http://127.0.0.1:8080/bridge.html"},
        {nullptr, "https://home.example.com/index.html"},
    };
    for (const Case& c : cases) {
        if (c.override)
            setenv("VEXA_HOME_PAGE", c.override, 1);
        else
            unsetenv("VEXA_HOME_PAGE");
        // The tab of an earlier case would only be checked again.
        if (CMPIChildFrame* pOpen = Active())
            pOpen->SendMessage(WM_CLOSE);
        platform::test::Pump();
        frame->ShowHomePage();
        platform::test::Pump();
        CIoViewNews* pNews = frame->FindNewsView(TRUE);
        ASSERT_NE(pNews, nullptr) << c.shown;
        EXPECT_EQ(U8(pNews->GetUrl()), c.shown);
    }
    unsetenv("VEXA_HOME_PAGE");
    CUrlConfig::Instance()->SetUrl(L"Home", nullptr);
}

// A font change: the user's pages lose the font attributes on the frame and on every view,
// nested views too; other attributes stay; the shipped pages are not touched.
TEST_F(WorkspaceTest, FontChangeDropsStoredFontsFromTheUsersPages)
{
    CString keys[5];
    CFaceScheme::Instance()->SetKeyNames(0, keys[0], keys[1], keys[2], keys[3], keys[4]);
    const std::string font = U8(keys[0]);
    ASSERT_FALSE(font.empty());
    const fs::path page = UserWorkspaceFolder() / "Fonts.cfu";
    fs::create_directories(page.parent_path());
    std::ofstream(page, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\" data=\"ChildFrame\">"
           "<ChildFrame " << font << "=\"A\" GroupId=\"1\"><PlexarView><IoViewManager>"
           "<IoView IoViewType=\"IoViewKLine\" " << font << "=\"B\"><IoView IoViewType=\"IoViewTrend\" " << font
        << "=\"C\"/></IoView></IoViewManager></PlexarView></ChildFrame></XMLDATA>";
    const fs::path shipped = fs::path(U8(CPathFactory::GetPublicWorkspacePath())) / "DaLiShi.cfm";
    const std::string shippedBefore = ReadAll(shipped);
    CCfmManager::Instance().RescanCfmFiles();
    EXPECT_GE(CCfmManager::Instance().ApplyFontsToUserCfms(), 1);
    const std::string after = ReadAll(page);
    EXPECT_EQ(after.find(font + "="), std::string::npos) << after;
    EXPECT_NE(after.find("GroupId=\"1\""), std::string::npos);
    EXPECT_NE(after.find("IoViewTrend"), std::string::npos);
    EXPECT_EQ(ReadAll(shipped), shippedBefore);
}

} // namespace
