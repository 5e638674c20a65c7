// The main tool bar in a logged-in frame: page opening by name, the layout of its three
// groups, the routing of every command range, the style kept per user, the strip's
// scrolling, the check state that follows the page, and the pull-down lists.
#include "app/session_support.h"
#include "app/AppServices.h"
#include "app/CfmManager.h"
#include "app/FileScrambler.h"
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "common/DlgExpandTool.h"
#include "plotcore/ChartRegion.h"
#include "centerhub/UserBlockManager.h"
#include "quotemodel/Merch.h"
#include "commonlib/PathFactory.h"
#include "config/ConfigManager.h"
#include "ioview/base/IoViewContainer.h"
#include "ioview/hk/IoViewCBBCReport.h"
#include "ioview/hk/IoViewMainWarrantsReport.h"
#include "ioview/panels/IoViewSort20.h"
#include "ioview/report/IoViewReport.h"
#include "ctrlpack/SkinManager.h"
#include "platform_test.h"
#include "../picture_checks.h"
#include "toolbar/DlgPullDown.h"
#include "toolbar/NewTBChildWnd.h"
#include "toolbar/NewTBWnd.h"
#include "toolbar/OpenCfmPage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const wchar_t kUser[] = L"baruser";

std::string U8(const CString& s)
{
    return UnicodeToUtf8(s.GetString());
}

struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

// A frame that records the operations the bar asks of it instead of running them.
struct BarFrame : CMainFrame {
    std::vector<std::string> log;
    std::set<UINT> posted = {2306, 2310, 2311, 2328, 2330, 2331, 2339, 2400, 2409, 2410, 2514, 34501, 35150};
    bool captionTab = false;
    std::set<std::wstring> formulas;    // formulas the library has
    std::set<std::wstring> kLineIndex;  // indicators the K-line view shows

    void Log(const std::string& s) { log.push_back(s); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (posted.count(UINT(wParam))) {
            Log("cmd " + std::to_string(wParam));
            return TRUE;
        }
        return CMainFrame::OnCommand(wParam, lParam);
    }

protected:
    bool TryShowIoViewWithMerch(int iViewType) override
    {
        Log("view " + std::to_string(iViewType));
        return true;
    }
    bool ShowMerchChart(int iCmd, const CString& StrCode, int, int iFlag) override
    {
        Log("chart " + std::to_string(iCmd) + " " + U8(StrCode) + " " + std::to_string(iFlag));
        return true;
    }
    void ShowImmediateMonitoringDlg() override { Log("monitoring"); }
    void RunFormulaManager() override { Log("formula-manager"); }
    INT_PTR RunChooseStockDlg() override { Log("choose-stock"); return IDOK; }
    int ShowConditionAlarmDialog() override
    {
        Log("alarm");
        return 1;
    }
    void ShowMarketProfileDlg(CMerch*) override { Log("market-profile"); }
    void ShowHourGlassDlg(CMerch*) override { Log("hour-glass"); }
    void ShowMicroTrade() override { Log("micro-trade"); }
    bool ShowReportInPage(const CString& p, const CString& t, int k, int v) override
    {
        Log("report " + U8(p) + " " + U8(t) + " " + std::to_string(k) + " " + std::to_string(v));
        return !showPages || CMainFrame::ShowReportInPage(p, t, k, v);
    }
    bool ShowPageTab(const CString& p, const CString& t) override
    {
        Log("tab " + U8(p) + " " + U8(t));
        return !showPages || CMainFrame::ShowPageTab(p, t);
    }

public:
    bool showPages = false;  // the page operations run as well as being recorded

protected:
    void ShowMarketRadarList() override { Log("radar"); }
    void AddIndexToKLineView(const CString& s) override { Log("index " + U8(s)); }
    CMPIChildFrame* LoadCfmChildFrame(const CString& p, const CString&, const CString& c, int) override
    {
        Log("web " + U8(p) + " " + U8(c));
        return nullptr;
    }
    void ShowUrlInPage(const CString& p, const CString&, const CString&, int f) override
    {
        Log("url " + U8(p) + " " + std::to_string(f));
    }
    void ShowBlockByName(const CString& s, int k) override { Log("block " + U8(s) + " " + std::to_string(k)); }
    bool ToggleViewZoom(CIoViewBase*) override { Log("zoom"); return true; }
    void ChangeActiveViewFontSize(int k) override { Log("font " + std::to_string(k)); }
    bool HasCaptionTab(const CString&) const override { return captionTab; }
    bool GetFomularFlags(const CString& s, DWORD& f) const override
    {
        f = 0;
        return formulas.count(s.GetString()) != 0;
    }
    bool IsIndexInActiveKLine(const CString& s, int) const override { return kLineIndex.count(s.GetString()) != 0; }
    bool ShowCurrentMerchKLine() override { Log("kline"); return true; }
};

// Captioned items: the command ids of the strip, then the right group.
std::string NewItem(int id, const std::string& caption, int fixedType, int hide = 0, int pic = 30)
{
    return "<Item Command=\"" + std::to_string(id) + "\" SimpleName=\"" + caption + "\" TraditionalName=\"" + caption +
           "\" Pic=\"" + std::to_string(pic) + "\" FixedType=\"" + std::to_string(fixedType) + "\" Hide=\"" +
           std::to_string(hide) + "\"/>\n";
}

const char* const kPages[] = {"DaLiShi",     "ZiJinPaiMing", "GangGuChengJiaoTongJi", "TarvelXuanGu", "Brannoch",
                              "Quistral",    "NativePanorama", "ZhanLveKanPan",       "ZhanLveCaoPan", "GeGuZiJin",
                              "ZiXuanGu",    "HangQing",     "KXianFenXi",            "Other",
                              "ReMenBanKuai"};

class MainToolBarTest : public ::testing::Test {
protected:
    NoRestartApp app;
    BarFrame* frame = nullptr;
    CNewTBWnd* bar = nullptr;
    CAbsCenterManager* center = nullptr;
    fs::path home;
    HWND hFrame = nullptr;
    std::vector<std::wstring> boxes;
    app_services::TipsBoxSink oldBox;

    static void WriteFile(const fs::path& p, const std::string& bytes)
    {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }
    void WriteToolBar(const char* name, const std::string& body)
    {
        const fs::path p = home / "config" / name;
        WriteFile(p, "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\">\n" + body +
                         "</XMLDATA>\n");
        ASSERT_EQ(EncryptFileInPlace(CString(p.wstring().c_str())), 0);
    }
    static void WritePage(const std::string& name)
    {
        const std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\" "
                                "data=\"ChildFrame\" showname=\"" + name +
                                "\"><ChildFrame GroupId=\"3\" showCmd=\"1\"><PlexarView><IoViewManager/></PlexarView>"
                                "</ChildFrame></XMLDATA>";
        WriteFile(fs::path(U8(CPathFactory::GetPublicWorkspacePath())) / (name + ".cfm"), xml);
    }
    // The strip: 8048 (first column), then every command of the new-style table; the right
    // group: 8046 "刷新", 8050 "预警" and 8012 "自选".
    void WriteDefaultToolBars()
    {
        std::string strNew = NewItem(8048, "自选", 1);
        for (int id = 8000; id <= 8072; ++id)
            if (id != 8048 && id != 8046 && id != 8050 && id != 8012)
                strNew += NewItem(id, id == 8053 ? "MACD" : id == 8055 ? "KDJ" : "B" + std::to_string(id), 0);
        strNew += NewItem(11003, "自选股", 0) + NewItem(11009, "板块", 0);
        strNew += NewItem(8046, "刷新", 2) + NewItem(8050, "预警", 2) + NewItem(8012, "自选", 2);
        WriteToolBar("toolbar_new.xml", strNew);
        std::string strOld;
        for (int i = 0; i <= 23; ++i)
            strOld += "<Item Command=\"" + std::to_string(11000 + i) + "\" SimpleTip=\"提示" + std::to_string(i) +
                      "\" TraditionaTip=\"提示\" Pic=\"" + std::to_string(i % 30) + "\"/>\n";
        WriteToolBar("toolbar_old.xml", strOld);
    }
    void LoadToolBars()
    {
        ASSERT_TRUE(CConfigManager::Instance()->LoadNewToolBar(CString()));
        ASSERT_TRUE(CConfigManager::Instance()->LoadOldToolBar());
    }

    void SetUp() override
    {
        home = apptest::MakeTestHome("navbars");
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        oldBox = app_services::SetTipsBoxSink([this](HWND, std::wstring text, std::wstring, int, bool, std::wstring) {
            boxes.push_back(text);
            return IDNO;
        });
        WriteDefaultToolBars();
        LoadToolBars();
        for (const char* p : kPages)
            WritePage(p);
        CString error;
        center = apptest::OpenOfflineSession(app, kUser, error);
        ASSERT_NE(center, nullptr) << U8(error);
        CCfmManager::Instance().SetUserFolder(kUser);
        frame = new BarFrame;
        ASSERT_TRUE(apptest::ShowFrame(app, frame));
        frame->ShowWindow(SW_SHOWMAXIMIZED);
        platform::test::Pump();
        hFrame = frame->GetSafeHwnd();
        bar = frame->m_pNewWndTB;
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override
    {
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        frame = nullptr;
        apptest::EndOfflineSession(app, center);
        app_services::SetTipsBoxSink(oldBox);
        CCfmManager::Instance().SetUserFolder(L"");
        apptest::RemoveTestHome(home);
        CConfigManager::Instance()->LoadNewToolBar(CString());  // the shipped files again
        CConfigManager::Instance()->LoadOldToolBar();
    }

    std::string ActivePage() const
    {
        auto* p = dynamic_cast<CMPIChildFrame*>(frame->MDIGetActive());
        return p ? U8(p->GetCfmName()) : std::string();
    }
    // What a command to the bar did: the frame's log, then the page it left active when it changed.
    std::string Run(UINT id, LPARAM lParam = 0)
    {
        frame->log.clear();
        boxes.clear();
        const std::string before = ActivePage();
        bar->SendMessage(WM_COMMAND, id, lParam);
        platform::test::Pump();
        std::string out;
        for (const std::string& s : frame->log)
            out += (out.empty() ? "" : "; ") + s;
        const std::string after = ActivePage();
        if (after != before)
            out += (out.empty() ? "" : "; ") + std::string("page ") + after;
        if (!boxes.empty())
            out += (out.empty() ? "" : "; ") + std::string("box");
        return out;
    }
    static CRect Rect(CNCButton& b) { return b.GetRect(); }
};

// ---- page opening by name ---------------------------------------------------------------------

TEST_F(MainToolBarTest, PagesOpenByNameSpecialKindsInAnyCaseUnknownNamesReported)
{
    WritePage("XinWenZiXun");  // a page file of a special name: the view still wins
    CCfmManager::Instance().RescanCfmFiles();
    struct Case {
        const wchar_t* name;
        int result;
        std::string did;
    } cases[] = {
        {L"BaoJiaLieBiao", 1, "view 33358"},
        {L"kxianfenxi", 1, "view 33352"},   // any letter case; the page file is never opened
        {L"KXIANFENXI", 1, "view 33352"},
        {L"FenShiZouShi", 1, "view 33351"},
        {L"XinWenZiXun", 1, "view 33356"},
        {L"HangQing", 1, "page HangQing"},  // named pages of types 4-12 are not special
        {L"zhanlvekanpan", 0, "box"},  // a page file's name is its key as written
        {L"ZhanLveKanPan", 1, "page ZhanLveKanPan"},
        {L"JieDuanPaiHang", 1, "page JieDuanPaiHang"},  // not special: its page file
        {L"NoSuchPage", 0, "box"},
        {L"", 0, "box"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.name));
        frame->log.clear();
        boxes.clear();
        const std::string before = ActivePage();
        EXPECT_EQ(OpenCfmPage(c.name, CString(), 0, 0, 7), c.result);
        platform::test::Pump();
        std::string did = frame->log.empty() ? "" : frame->log[0];
        if (ActivePage() != before)
            did = "page " + ActivePage();
        if (!boxes.empty()) {
            did = "box";
            EXPECT_EQ(boxes[0], L"页面文件缺失，请确认是否已经安装!");
        }
        EXPECT_EQ(did, c.did);
    }
    EXPECT_EQ(GetSpecialPageKind(L"GangGuKXian"), 0);
    EXPECT_EQ(ShowSpecialPageView(5), 0);
    EXPECT_EQ(ShowSpecialPageView(0), 0);
}

// The frame's own page opening is the bars' one: a special name shows its view, and every
// page opened goes into the page history with the extra text it was opened with.
TEST_F(MainToolBarTest, TheFrameOpensPagesThroughTheOnePathWithTheirHistory)
{
    frame->log.clear();
    EXPECT_TRUE(frame->CMainFrame::OpenCfmPage(L"kxianfenxi"));
    ASSERT_EQ(frame->log.size(), 1u);
    EXPECT_EQ(frame->log[0], "view 33352");

    CCfmManager& manager = CCfmManager::Instance();
    const size_t before = manager.GetPageList().size();
    ASSERT_EQ(OpenCfmPage(L"Brannoch", L"https://example.test/a"), 1);
    ASSERT_TRUE(frame->CMainFrame::OpenCfmPage(L"Other"));
    platform::test::Pump();
    const auto& history = manager.GetPageList();
    ASSERT_EQ(history.size(), before + 2);
    EXPECT_EQ(U8(history[before].m_StrName), "Brannoch");
    EXPECT_EQ(U8(history[before].m_StrParam), "https://example.test/a");
    EXPECT_EQ(U8(history[before + 1].m_StrName), "Other");
    EXPECT_TRUE(history[before + 1].m_StrParam.IsEmpty());
    EXPECT_EQ(ActivePage(), "Other");
}

TEST_F(MainToolBarTest, ReopeningAPageClosesItsOpenFrameFirst)
{
    ASSERT_EQ(OpenCfmPage(L"Brannoch"), 1);
    platform::test::Pump();
    CMDIChildWnd* first = frame->MDIGetActive();
    ASSERT_EQ(OpenCfmPage(L"Other"), 1);
    EXPECT_EQ(OpenCfmPage(L"Brannoch"), 1);  // reopen 0: the open frame is activated
    platform::test::Pump();
    EXPECT_EQ(frame->MDIGetActive(), first);
    const HWND hFirst = first->GetSafeHwnd();
    EXPECT_EQ(OpenCfmPage(L"Brannoch", CString(), 1), 1);
    platform::test::Pump();
    EXPECT_FALSE(::IsWindow(hFirst));
    EXPECT_EQ(ActivePage(), "Brannoch");
}

// ---- layout ---------------------------------------------------------------------------------------

TEST_F(MainToolBarTest, IconsStackTwoToAColumnCaptionedButtonsFillColumnsOfTwo)
{
    // Icons are 24 x 24 (four states of 96): two to a 52-pixel column.
    std::vector<CNCButton>& icons = bar->GetIconList();
    ASSERT_EQ(icons.size(), 24u);
    EXPECT_EQ(Rect(icons[0]), CRect(0, 0, 24, 24));
    EXPECT_EQ(Rect(icons[1]), CRect(0, 24, 24, 48));
    EXPECT_EQ(Rect(icons[2]), CRect(24, 0, 48, 24));
    EXPECT_EQ(bar->GetIconGroupWidth(), 12 * 24);

    // The strip: first column of one (8048, odd), so the next button starts a column; then
    // 24-pixel buttons two to a column.
    std::vector<CNCButton>& strip = bar->GetStripList();
    ASSERT_GE(strip.size(), 4u);
    EXPECT_EQ(strip[0].GetControlId(), 8048u);
    EXPECT_EQ(Rect(strip[0]), CRect(0, 0, 64, 24));
    EXPECT_EQ(Rect(strip[1]), CRect(64, 0, 128, 24));
    EXPECT_EQ(Rect(strip[2]), CRect(64, 24, 128, 48));
    EXPECT_EQ(Rect(strip[3]), CRect(128, 0, 192, 24));

    // The right group stands right-aligned in the bar; the strip window takes the rest less
    // the two arrows (40 pixels wide each: 30 pixels each).
    std::vector<CNCButton>& right = bar->GetRightList();
    ASSERT_EQ(right.size(), 3u);
    CRect client;
    bar->GetClientRect(&client);
    EXPECT_EQ(right.back().GetRect().right, client.right);
    EXPECT_EQ(bar->GetRightGroupWidth(), 3 * 64);
    CRect stripWnd;
    bar->GetStripWnd()->GetWindowRect(&stripWnd);
    EXPECT_EQ(stripWnd.Width(), client.Width() - bar->GetIconGroupWidth() - 3 * 64 - 60);
    // A narrower frame: the right group follows the edge, the strip window takes the rest.
    frame->ShowWindow(SW_RESTORE);
    frame->MoveWindow(0, 0, 1400, 800);
    platform::test::Pump();
    bar->GetClientRect(&client);
    EXPECT_EQ(right.back().GetRect().right, client.right);
    bar->GetStripWnd()->GetWindowRect(&stripWnd);
    EXPECT_EQ(stripWnd.Width(), client.Width() - bar->GetIconGroupWidth() - 3 * 64 - 60);
}

TEST_F(MainToolBarTest, AHiddenItemTakesNoRoomAndEitherEmptyListBuildsNothing)
{
    std::string strNew = NewItem(8001, "甲", 0) + NewItem(8002, "乙", 0, 1) + NewItem(8003, "丙", 0) +
                         NewItem(8004, "丁", 0, 0, 99);  // no such picture: no button
    WriteToolBar("toolbar_new.xml", strNew);
    LoadToolBars();
    bar->BuildButtons();
    std::vector<CNCButton>& strip = bar->GetStripList();
    ASSERT_EQ(strip.size(), 2u);
    EXPECT_EQ(strip[1].GetControlId(), 8003u);
    EXPECT_EQ(Rect(strip[1]), CRect(0, 24, 64, 48));
    EXPECT_EQ(bar->GetAllCaptionedList().size(), 3u);

    for (const char* empty : {"toolbar_new.xml", "toolbar_old.xml"}) {
        SCOPED_TRACE(empty);
        WriteDefaultToolBars();
        WriteToolBar(empty, "");
        LoadToolBars();
        bar->BuildButtons();
        EXPECT_TRUE(bar->GetIconList().empty());
        EXPECT_TRUE(bar->GetStripList().empty());
        EXPECT_TRUE(bar->GetRightList().empty());
    }
}

// ---- routing ------------------------------------------------------------------------------------

TEST_F(MainToolBarTest, EveryCommandRangeReachesItsHandler)
{
    CMerch* merch = bar->GetCurrentMerch();
    ASSERT_NE(merch, nullptr);
    const std::string code = U8(merch->m_MerchInfo.m_StrMerchCode);
    EXPECT_EQ(code, "600000");
    struct Case {
        UINT id;
        std::string did;
    } cases[] = {
        {8000, "url ABPanFenXi 1"},
        {8001, "chart 33351 600000 1"},
        {8002, "cmd 2330"},
        {8003, "monitoring"},
        {8004, "page DaLiShi"},
        {8005, "formula-manager"},
        {8006, "choose-stock"},
        {8007, "alarm"},
        {8010, "page GangGuChengJiaoTongJi"},
        {8011, "kline"},
        {8013, "cmd 2328"},
        {8014, "market-profile"},
        {8015, "hour-glass"},
        {8018, "micro-trade"},
        {8019, "report HangQing ggsc 3 78"},
        {8023, "tab HangQing rmph"},
        {8024, "cmd 2331"},
        {8027, "cmd 2400"},
        {8031, "report HangQing agsc 1 1004"},
        {8033, "report HangQing agsc 1 1"},
        {8037, "tab HongKongHot "},
        {8038, "radar"},
        {8040, "page Brannoch"},
        {8047, "chart 33352 600000 1"},
        {8048, "page ZiXuanGu"},
        {8053, "view 33352; index MACD"},
        {8057, "index RSI"},
        {8058, "web WangYe 龙虎榜"},
        {8065, "page TarvelXuanGu"},
        {8025, ""},   // no action of its own
        {8090, ""},
        {9000, ""},   // sub-item ids
        {12100, ""},  // taken, nothing done
        {12750, ""},
        {14000, "cmd 2306"},
        {11000, "cmd 34501"},
        {11001, "page HangQing"},
        {11005, "chart 33352 600000 1"},
        {11007, "chart 33353 600000 1"},
        {11010, "zoom"},
        {11012, "cmd 35150"},
        {11014, "font 0"},
        {11016, "font 1"},
        {11024, ""},  // beyond the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Run(c.id), c.did);
    }
    // A right click is taken and does nothing.
    EXPECT_EQ(Run(8004, 1), "");
    // Watch list: with the caption tab "自选股" only that page comes forward, no page opens.
    ASSERT_EQ(OpenCfmPage(L"Other"), 1);
    frame->captionTab = true;
    EXPECT_EQ(Run(8049), "page ZiXuanGu");
    ASSERT_EQ(OpenCfmPage(L"Other"), 1);
    frame->captionTab = false;
    CCfmManager::Instance().CloseCfmFrames(L"ZiXuanGu", FALSE, TRUE);
    frame->captionTab = true;
    EXPECT_EQ(Run(11003), "");  // the tab exists but no frame: nothing opens
}

// 微交易 (icon 11022, button 8018) waits for the micro-trade engine, which the configuration asks
// for: without it both are disabled and a click on the icon asks nothing of the frame.
TEST_F(MainToolBarTest, MicroTradeButtonsWaitForTheEngineTheConfigurationAsksFor)
{
    auto ClickIcon = [&](int id) {
        frame->log.clear();
        const CPoint pt = CNewTBWnd::FindButton(bar->GetIconList(), id).GetRect().CenterPoint();
        bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        bar->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        platform::test::Pump();
        std::string out;
        for (const std::string& s : frame->log)
            out += (out.empty() ? "" : "; ") + s;
        return out;
    };
    auto SetMicroTrade = [&](bool on) {
        const fs::path cfg = home / "config" / "SysConfig.xml";
        WriteFile(cfg, std::string("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA><APP appname=\"t\" "
                                   "needMicroTrade=\"") + (on ? "1" : "0") + "\"/></XMLDATA>\n");
        CConfigManager::Instance()->SetSysConfigPath(CString(cfg.c_str()));
        ASSERT_TRUE(CConfigManager::Instance()->LoadSysConfig());
        ASSERT_EQ(CConfigManager::Instance()->IsNeedMicroTrade(), on);
        bar->BuildButtons();
    };
    struct Restore {
        ~Restore()
        {
            CConfigManager::Instance()->SetSysConfigPath(CString());
            CConfigManager::Instance()->LoadSysConfig();
        }
    } restore;
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "engine wanted" : "no engine");
        SetMicroTrade(on);
        EXPECT_EQ(bool(CNewTBWnd::FindButton(bar->GetIconList(), 11022).IsEnable()), on);
        EXPECT_EQ(bool(CNewTBWnd::FindButton(bar->GetAllCaptionedList(), 8018).IsEnable()), on);
        EXPECT_EQ(ClickIcon(11022), on ? "micro-trade" : "");
        // The icons beside it act either way.
        EXPECT_TRUE(CNewTBWnd::FindButton(bar->GetIconList(), 11021).IsEnable());
        EXPECT_TRUE(CNewTBWnd::FindButton(bar->GetAllCaptionedList(), 8019).IsEnable());
    }
}

// 热门板块: the quote page's hot-blocks tab when its file lays one out, else the hot-blocks page
// (the shipped quote page has none: the button opened nothing).
TEST_F(MainToolBarTest, HotBlocksTakeTheQuotePagesTabElseTheirOwnPage)
{
    EXPECT_EQ(Run(8051), "page ReMenBanKuai");
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\" data=\"ChildFrame\" "
        "showname=\"HangQing\"><ChildFrame GroupId=\"3\" showCmd=\"1\"><PlexarView><IoViewManager><IoView "
        "IoViewType=\"IoViewViewContainer\"><Tab><Cell virtualWnd=\"hq\"/><Cell virtualWnd=\"rmbk\"/></Tab></IoView>"
        "</IoViewManager></PlexarView></ChildFrame></XMLDATA>";
    T_CfmFileInfo info;
    ASSERT_TRUE(CCfmManager::Instance().QueryCfm(L"HangQing", &info));
    WriteFile(fs::path(U8(info.m_StrPath)), xml);
    EXPECT_EQ(Run(8051), "tab HangQing rmbk");
}

// The shipped market groups of the quote menu, read from the home folder as the program reads
// them; none again afterwards, as the other tests have them.
struct ShippedQuoteMenus {
    fs::path home, cwd = fs::current_path();
    bool Load()
    {
        fs::current_path(home);
        const bool bLoaded = CConfigManager::Instance()->LoadQuoteMenu();
        fs::current_path(cwd);
        return bLoaded;
    }
    ~ShippedQuoteMenus()
    {
        std::ofstream(home / "config" / "QuoteMenu.xml", std::ios::trunc)
            << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA><Quote/></XMLDATA>\n";
        Load();
    }
};

// The quote-page buttons name the page's tabs; a user's own quote page saved before the page had
// a tab gets the market the quote menu lists for the button in the page's list instead (the
// ranking button: the ranking page), while a page of the program's own is taken as it is.
TEST_F(MainToolBarTest, QuotePageButtonsNameTheirTabsAndAnOldOwnPageGetsTheMarket)
{
    WritePage("PaiHangBiao");
    CCfmManager::Instance().RescanCfmFiles();
    ShippedQuoteMenus menus{home};
    ASSERT_TRUE(menus.Load());
    struct Case {
        UINT id;
        const char* tab;  // with the program's page, which lays out no tab here
        const char* old;  // with the user's own page of the tabs "hq" and "rgz" only
    } cases[] = {
        {8019, "report HangQing ggsc 3 78", "report HangQing hq 1 2002"},
        {8020, "tab HangQing ggqh", "report HangQing hq 1 2002"},
        {8021, "tab HangQing rgz", "tab HangQing rgz"},
        {8022, "tab HangQing nxz", "report HangQing hq 1 2004"},
        {8023, "tab HangQing rmph", "page PaiHangBiao"},
        {8031, "report HangQing agsc 1 1004", "report HangQing hq 1 1004"},
        {8032, "tab HangQing gnqh", "report HangQing hq 1 4000"},
        {8033, "report HangQing agsc 1 1", "report HangQing hq 1 1"},
        {8034, "tab HangQing qqzs", "report HangQing hq 1 0"},
        {8035, "report HangQing agsc 1 1008", "report HangQing hq 1 1008"},
        {8036, "tab HangQing ggsc", "report HangQing hq 1 2002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Run(c.id), c.tab);
    }
    auto ownPage = [&](const std::string& cells) {
        WriteFile(fs::path(U8(CPathFactory::GetPrivateWorkspacePath(kUser))) / "HangQing.cfm",
                  "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\" "
                  "data=\"ChildFrame\" showname=\"行情\"><ChildFrame GroupId=\"1\" showCmd=\"3\"><PlexarView>"
                  "<IoViewManager><IoView IoViewType=\"IoViewViewContainer\"><Tab>" + cells +
                  "</Tab></IoView></IoViewManager></PlexarView></ChildFrame></XMLDATA>");
        CCfmManager::Instance().RescanCfmFiles();
        T_CfmFileInfo info;
        ASSERT_TRUE(CCfmManager::Instance().QueryCfm(L"HangQing", &info));
        ASSERT_FALSE(info.m_bSystem);
    };
    ownPage("<Cell virtualWnd=\"hq\"/><Cell virtualWnd=\"rgz\"/>");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string did = Run(c.id);
        EXPECT_EQ(did, c.old);
        if (did == "page PaiHangBiao")
            ::OpenCfmPage(L"Other");
    }
    // A tab the user's page has is shown as on the program's page.
    ownPage("<Cell virtualWnd=\"hq\"/><Cell virtualWnd=\"nxz\"/><Cell virtualWnd=\"agsc\"/>");
    EXPECT_EQ(Run(8022), "tab HangQing nxz");
    EXPECT_EQ(Run(8035), "report HangQing agsc 1 1008");
    EXPECT_EQ(Run(8032), "report HangQing hq 1 4000");
}

// The shipped quote page: it opens on its list "hq"; each quote-page button brings its tab to the
// front, and the tab shows what the button names.
TEST_F(MainToolBarTest, TheShippedQuotePageShowsEachButtonsTab)
{
    const fs::path shipped = fs::path(U8(CPathFactory::GetResourcePath())) / "workspace" / "HangQing.cfm";
    std::ifstream in(shipped, std::ios::binary);
    ASSERT_TRUE(in) << shipped;
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    WriteFile(fs::path(U8(CPathFactory::GetPublicWorkspacePath())) / "HangQing.cfm", text);
    CCfmManager::Instance().RescanCfmFiles();
    frame->showPages = true;
    ASSERT_EQ(::OpenCfmPage(L"HangQing"), 1);
    platform::test::Pump();
    auto* page = dynamic_cast<CMPIChildFrame*>(frame->MDIGetActive());
    ASSERT_TRUE(page);
    CIoViewContainer* tabs = frame->FindPageListContainer(page);
    ASSERT_TRUE(tabs);
    EXPECT_EQ(U8(tabs->GetCurPageName()), "hq");

    auto shownMarket = [&]() {
        auto* list = dynamic_cast<CIoViewReport*>(frame->FindIoViewInFrame(33358, page, true, false));
        T_BlockDesc* desc = list ? list->GetCurTabBlockDesc() : nullptr;
        return desc && desc->m_eType == T_BlockDesc::EBTMarket ? desc->m_iId : -1;
    };
    struct Case {
        UINT id;
        const char* tab;
        int market;  // the market the tab's list shows; -1: the tab shows no quote list
    } cases[] = {
        {8033, "agsc", 1},    {8031, "agsc", 1004}, {8035, "agsc", 1008}, {8036, "ggsc", 2002},
        {8019, "ggsc", 2002},  // no list tab of that report kind: the tab's list stays
        {8020, "ggqh", 2010}, {8032, "gnqh", 4000}, {8034, "qqzs", 6100}, {8021, "rgz", -1},
        {8022, "nxz", -1},    {8023, "rmph", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Run(c.id);
        EXPECT_EQ(frame->MDIGetActive(), page);
        EXPECT_EQ(U8(tabs->GetCurPageName()), c.tab);
        EXPECT_EQ(shownMarket(), c.market);
    }
    // The views of the tabs without a list.
    Run(8021);
    EXPECT_TRUE(dynamic_cast<CIoViewMainWarrantsReport*>(frame->FindIoViewInFrame(33387, page, true)));
    Run(8022);
    auto* contracts = dynamic_cast<CIoViewCBBCReport*>(frame->FindIoViewInFrame(33426, page, true));
    ASSERT_TRUE(contracts);
    ASSERT_TRUE(contracts->GetUnderlying());
    EXPECT_EQ(U8(contracts->GetUnderlying()->m_MerchInfo.m_StrMerchCode), "HSI");
    Run(8023);
    auto* ranking = dynamic_cast<CIoViewSort20*>(frame->FindIoViewInFrame(33363, page, true));
    ASSERT_TRUE(ranking);
    EXPECT_EQ(ranking->GetSortType(), 0);

    // The user's own page saved when the page had its list and warrants tabs only: the futures
    // button shows the first exchange in the list, the page's tab "hq".
    std::string old = text;
    const size_t cut = old.find("<Cell hor=\"0\" layoutid=\"2\"");
    ASSERT_NE(cut, std::string::npos);
    old.erase(cut, old.find("</Tab>") - cut);
    WriteFile(fs::path(U8(CPathFactory::GetPrivateWorkspacePath(kUser))) / "HangQing.cfm", old);
    CCfmManager::Instance().RescanCfmFiles();
    ShippedQuoteMenus menus{home};
    ASSERT_TRUE(menus.Load());
    CCfmManager::Instance().CloseCfmFrames(L"HangQing", FALSE, TRUE);
    platform::test::Pump();
    Run(8032);
    page = dynamic_cast<CMPIChildFrame*>(frame->MDIGetActive());
    ASSERT_TRUE(page && page->GetCfmName() == L"HangQing");
    tabs = frame->FindPageListContainer(page);
    ASSERT_TRUE(tabs);
    EXPECT_FALSE(tabs->HasPage(L"gnqh"));
    EXPECT_EQ(U8(tabs->GetCurPageName()), "hq");
    EXPECT_EQ(shownMarket(), 4000);
    // The index group's first entry names the Shanghai indexes by their report kind: taken as
    // that market, as the quote menu takes an entry of no page.
    Run(8034);
    EXPECT_EQ(shownMarket(), 0);
    Run(8036);
    EXPECT_EQ(shownMarket(), 2002);
}

TEST_F(MainToolBarTest, AButtonTheFileDoesNotListDoesNothingAndDialogButtonsUncheck)
{
    // 8063 is in the table but the file of this test does not list it.
    WriteToolBar("toolbar_new.xml", NewItem(8005, "公式", 0) + NewItem(8004, "大势", 0));
    LoadToolBars();
    bar->BuildButtons();
    EXPECT_EQ(Run(8063), "");
    CNCButton& formula = CNewTBWnd::FindButton(bar->GetAllCaptionedList(), 8005);
    formula.SetCheckStatus(TRUE, FALSE);
    EXPECT_EQ(Run(8005), "formula-manager");
    EXPECT_FALSE(CNewTBWnd::FindButton(bar->GetAllCaptionedList(), 8005).GetCheck());
}

TEST_F(MainToolBarTest, UserBlocksListAndItsChoices)
{
    CDlgPullDown* pull = bar->GetPullDown();
    ASSERT_NE(pull, nullptr);
    EXPECT_EQ(Run(8017), "");
    ASSERT_TRUE(pull->IsWindowVisible());
    std::vector<CNCButton>& items = pull->GetButtons();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back().GetControlId(), 12600u);
    EXPECT_EQ(items.back().GetCaption(), CString(L"自定义板块"));
    CBlockArray blocks;
    CUserBlockManager::Instance()->GetBlocks(blocks);
    ASSERT_EQ(items.size(), size_t(blocks.GetSize()) + 1);
    Run(8017);  // a second press hides it
    EXPECT_FALSE(pull->IsWindowVisible());
    // The strip's button reports to the strip window, which drops the same list.
    CNewTBChildWnd* strip = bar->GetStripWnd();
    ASSERT_NE(strip, nullptr);
    strip->SendMessage(WM_COMMAND, 8017, 0);
    platform::test::Pump();
    ASSERT_TRUE(pull->IsWindowVisible());
    EXPECT_EQ(pull->GetButtons().size(), size_t(blocks.GetSize()) + 1);
    EXPECT_EQ(pull->GetButtons().back().GetControlId(), 12600u);
    strip->SendMessage(WM_COMMAND, 8017, 0);
    platform::test::Pump();
    EXPECT_FALSE(pull->IsWindowVisible());
    // On the screen a press on the button first takes the focus from its open list, which
    // closes: that press opens nothing, a later one opens the list again.
    Run(8017);
    ASSERT_TRUE(pull->IsWindowVisible());
    pull->SendMessage(WM_KILLFOCUS, WPARAM(strip->GetSafeHwnd()), 0);
    platform::test::Pump();
    ASSERT_FALSE(pull->IsWindowVisible());
    Run(8017);
    EXPECT_FALSE(pull->IsWindowVisible());
    platform::test::AdvanceClock(600);
    Run(8017);
    EXPECT_TRUE(pull->IsWindowVisible());
    Run(8017);
    EXPECT_FALSE(pull->IsWindowVisible());
    // A skin change closes an open list, whose items hold the old skin's pictures.
    Run(8017);
    ASSERT_TRUE(pull->IsWindowVisible());
    const int skin = CSkinManager::GetSkinType();
    CSkinManager::Ins()->ChangeSkinType(1 - skin, CString(), true);
    platform::test::Pump();
    EXPECT_FALSE(pull->IsWindowVisible());
    EXPECT_TRUE(pull->GetButtons().empty());
    CSkinManager::Ins()->ChangeSkinType(skin, CString(), true);
    if (blocks.GetSize() > 0) {
        // An index beyond the blocks shows the first one.
        EXPECT_EQ(Run(12400 + UINT(blocks.GetSize()) + 3), "block " + U8(blocks[0].m_StrName) + " 1; page ZiXuanGu");
        EXPECT_EQ(bar->GetLastUserBlock(), blocks[0].m_StrName);
    }
}

TEST_F(MainToolBarTest, OwnPagesListOpensTheChosenPageOrAsksToMakeOne)
{
    EXPECT_EQ(Run(8016), "box");  // no own pages: answered no, nothing posted
    EXPECT_FALSE(bar->GetPullDown()->IsWindowVisible());

    const std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\" "
                            "data=\"ChildFrame\" showname=\"Mine\"><ChildFrame GroupId=\"3\" showCmd=\"1\">"
                            "<PlexarView><IoViewManager/></PlexarView></ChildFrame></XMLDATA>";
    for (const char* name : {"Mine", "null"})
        WriteFile(fs::path(U8(CPathFactory::GetPrivateWorkspacePath(kUser))) / (std::string(name) + ".cfm"), xml);
    CCfmManager::Instance().RescanCfmFiles();
    EXPECT_EQ(Run(8016), "");
    CDlgPullDown* pull = bar->GetPullDown();
    ASSERT_TRUE(pull->IsWindowVisible());
    ASSERT_EQ(pull->GetButtons().size(), 1u);  // "null" is no page of the user's
    EXPECT_EQ(pull->GetButtons()[0].GetControlId(), 12201u);
    // The item's command reaches the bar through the list, which closes.
    pull->SendMessage(WM_COMMAND, 12201, 0);
    frame->log.clear();
    platform::test::Pump();
    EXPECT_FALSE(pull->IsWindowVisible());
    EXPECT_EQ(ActivePage(), "Mine");
}

TEST_F(MainToolBarTest, TheExpandPanelToggles)
{
    EXPECT_TRUE(bar->GetIcon11023State());
    Run(11023);
    EXPECT_FALSE(bar->GetIcon11023State());
    ASSERT_TRUE(bar->GetExpandPanel()->IsWindowVisible());
    EXPECT_EQ(bar->GetExpandPanel()->GetButtons().size(), 4u);
    // 预警线 asks the frame for the alarm-line drawing bar (2306); 画笔 starts the screen
    // capture program, not installed in the test's program folder: disabled, its tip says why.
    for (const CNCButton& b : bar->GetExpandPanel()->GetButtons())
        EXPECT_EQ(b.IsEnable() != FALSE, b.GetControlId() != 14001) << b.GetControlId();
    EXPECT_EQ(bar->GetExpandPanel()->GetTipTexts().at(14001).first, CString(L"画笔: 本机未安装截图程序, 此功能不可用"));
    EXPECT_EQ(Run(14000), "cmd 2306") << "预警线 asks for the alarm-line drawing bar";
    CChartRegion::SetSelfDrawType(-1, nullptr);
    Run(14003);
    EXPECT_EQ(CChartRegion::GetSelfDrawValue(), 32) << "高低线 arms the chart's line type";
    CChartRegion::SetSelfDrawType(-1, nullptr);
    // Right-aligned with its button, below it, and the caption tab bar stays uncovered.
    CRect rcPanel, rcTabs, rcButton = CNewTBWnd::FindButton(bar->GetIconList(), 11023).GetRect();
    bar->ClientToScreen(&rcButton);
    bar->GetExpandPanel()->GetWindowRect(&rcPanel);
    ASSERT_NE(frame->m_pCaptionTB, nullptr);
    frame->m_pCaptionTB->GetWindowRect(&rcTabs);
    EXPECT_EQ(rcPanel.right, rcButton.right);
    EXPECT_GT(rcPanel.top, rcButton.bottom);
    CRect rcOver;
    EXPECT_FALSE(rcOver.IntersectRect(&rcPanel, &rcTabs)) << "the panel covers the caption tab bar";
    Run(11023);
    EXPECT_TRUE(bar->GetIcon11023State());
    EXPECT_FALSE(bar->GetExpandPanel()->IsWindowVisible());
}

// ---- style ----------------------------------------------------------------------------------------

TEST_F(MainToolBarTest, StyleToggleIsSavedAndReadBackAtStart)
{
    EXPECT_FALSE(bar->IsOldStyle());
    EXPECT_TRUE(bar->GetStripWnd()->IsWindowVisible());
    Run(CNewTBWnd::kCmdToggleStyle);
    EXPECT_TRUE(bar->IsOldStyle());
    EXPECT_FALSE(bar->GetStripWnd()->IsWindowVisible());
    EXPECT_TRUE(CNewTBWnd::ReadSavedOldStyle(kUser));
    // Without the strip its arrows neither show nor take clicks.
    bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    for (CNCButton& arrow : bar->GetArrowList())
        EXPECT_FALSE(arrow.IsVisiable()) << arrow.GetControlId();

    // A new bar (the next start) begins in the saved style.
    CNewTBWnd next(frame);
    ASSERT_TRUE(next.Create(L"tb2", WS_CHILD | WS_VISIBLE, CRect(0, 0, 52, 52), frame, 4661));
    EXPECT_TRUE(next.IsOldStyle());
    EXPECT_FALSE(next.GetStripWnd()->IsWindowVisible());
    next.DestroyWindow();

    Run(CNewTBWnd::kCmdToggleStyle);
    EXPECT_FALSE(bar->IsOldStyle());
    EXPECT_FALSE(CNewTBWnd::ReadSavedOldStyle(kUser));
    EXPECT_FALSE(CNewTBWnd::ReadSavedOldStyle(L"someoneelse"));
}

// ---- strip scrolling ------------------------------------------------------------------------------

TEST_F(MainToolBarTest, StripScrollsByStepsAndTheWheelStopsAtTheEnds)
{
    CNewTBChildWnd* strip = bar->GetStripWnd();
    std::vector<CNCButton>& list = bar->GetStripList();
    ASSERT_GT(list.size(), 10u);
    // 600 pixels of buttons in a 400-pixel window.
    strip->MoveWindow(300, 0, 400, 52);
    int x = 0;
    for (CNCButton& b : list) {
        CRect rc = b.GetRect();
        b.SetRect(CRect(x, rc.top, x + 60, rc.bottom));
        if (rc.top != 0 || &b == &list.back())
            x += 60;
    }
    list.back().SetRect(CRect(540, 0, 600, 24));
    EXPECT_EQ(strip->GetScrollState(), CNewTBChildWnd::kRightCut);
    strip->StartScroll(true);
    EXPECT_EQ(strip->GetRemainingOffset(), -200);
    for (int i = 0; i < 4; ++i)
        strip->ScrollStep();
    EXPECT_EQ(list.back().GetRect().right, 400);
    strip->ScrollStep();  // the short last step ends the scroll
    EXPECT_EQ(list.back().GetRect().right, 400);
    EXPECT_EQ(strip->GetScrollState(), CNewTBChildWnd::kLeftCut);
    EXPECT_FALSE(strip->GetDirection());

    // The wheel towards the user when the last button already ends inside: it ends at the edge.
    for (CNCButton& b : list) {
        CRect rc = b.GetRect();
        rc.OffsetRect(-30, 0);
        b.SetRect(rc);
    }
    CNewTBWnd::FindButton(bar->GetArrowList(), CNewTBWnd::kArrowBack).SetVisiable(TRUE);
    strip->WheelScroll(-120);
    EXPECT_EQ(list.back().GetRect().right, 400);
    EXPECT_FALSE(CNewTBWnd::FindButton(bar->GetArrowList(), CNewTBWnd::kArrowForward).IsVisiable());
    // Away from the user: a button and 20 pixels a turn until the first is in sight, which
    // then comes to rest at 0.
    const int left = list.front().GetRect().left;
    strip->WheelScroll(120);
    EXPECT_EQ(list.front().GetRect().left, left + 60 + 20);
    for (int i = 0; i < 10 && list.front().GetRect().left != 0; ++i)
        strip->WheelScroll(120);
    EXPECT_EQ(list.front().GetRect().left, 0);
    EXPECT_FALSE(CNewTBWnd::FindButton(bar->GetArrowList(), CNewTBWnd::kArrowBack).IsVisiable());

    // A resize after scrolling puts the first button back at 0.
    for (CNCButton& b : list) {
        CRect rc = b.GetRect();
        rc.OffsetRect(-100, 0);
        b.SetRect(rc);
    }
    strip->MoveWindow(300, 0, 380, 52);
    platform::test::Pump();
    EXPECT_EQ(list.front().GetRect().left, 0);
}

TEST_F(MainToolBarTest, AClickOnAStripButtonChecksItAloneAndClearsTheRightGroup)
{
    CNewTBChildWnd* strip = bar->GetStripWnd();
    std::vector<CNCButton>& list = bar->GetStripList();
    list[0].SetCheckStatus(TRUE, FALSE);
    bar->GetRightList()[0].SetCheckStatus(TRUE, FALSE);
    const CPoint pt = list[1].GetRect().CenterPoint();
    strip->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    EXPECT_TRUE(list[1].GetCheck());
    EXPECT_FALSE(list[0].GetCheck());
    EXPECT_FALSE(bar->GetRightList()[0].GetCheck());

    // The right group: "刷新" never stays checked, "自选" checks the strip's "自选" too.
    struct Case {
        size_t index;
        bool stays;
    } cases[] = {{0, false}, {2, true}};
    for (const Case& c : cases) {
        CNCButton& b = bar->GetRightList()[c.index];
        const CPoint p = b.GetRect().CenterPoint();
        bar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        EXPECT_EQ(bool(bar->GetRightList()[c.index].GetCheck()), c.stays) << c.index;
    }
    EXPECT_TRUE(list[0].GetCheck());  // the strip's "自选"
}

// ---- check state --------------------------------------------------------------------------------

TEST_F(MainToolBarTest, CheckStateFollowsTheActivePage)
{
    frame->formulas = {L"MACD", L"KDJ"};
    frame->kLineIndex = {L"KDJ"};
    auto Checked = [&](int id) { return bool(CNewTBWnd::FindButton(bar->GetStripList(), id).GetCheck()); };
    struct Case {
        const wchar_t* page;
        std::vector<int> on, off;
    } cases[] = {
        {L"ZiXuanGu", {8048}, {8052, 8060, 8039, 8053, 8055}},
        {L"ZiJinPaiMing", {8060}, {8048}},
        {L"TarvelXuanGu", {8039, 8065, 8066}, {8060}},  // without its stock-pick view: as they were
        {L"KXianFenXi", {8055}, {8053, 8039}},
        {L"Other", {}, {8048, 8060, 8039, 8053, 8055, 8059, 8040, 8041, 8052, 8054, 8056}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.page));
        // Every button checked first, so that a page's update must clear what is not its own.
        for (CNCButton& b : bar->GetStripList())
            b.SetCheckStatus(TRUE, FALSE);
        ASSERT_NE(CCfmManager::Instance().OpenCfm(c.page), nullptr);  // the page file even of a special name
        platform::test::Pump();
        bar->CheckPageButton(1, L"ignored");
        CString name;
        ASSERT_TRUE(bar->GetActivePageName(name));
        EXPECT_EQ(name, CString(c.page));
        for (int id : c.on)
            EXPECT_TRUE(Checked(id)) << id;
        for (int id : c.off)
            EXPECT_FALSE(Checked(id)) << id;
    }
    bar->UncheckAllButtons();
    for (CNCButton& b : bar->GetStripList())
        EXPECT_FALSE(b.GetCheck());
}

TEST_F(MainToolBarTest, ImDialogRectangleAndNumberTexts)
{
    bar->SetImDialogHeight(488);
    EXPECT_EQ(bar->GetImDialogRect().Height(), 390);
    bar->SetImDialogHeight(489);
    EXPECT_EQ(bar->GetImDialogRect().Height(), 415);
    bar->OffsetImDialogRect(5, 7);
    EXPECT_EQ(bar->GetImDialogRect().TopLeft(), CPoint(5, 7));
    struct Case {
        const wchar_t* text;
        float size;
    } cases[] = {{L"12", 12.0f}, {L"9.5", 9.5f}, {L"", 10.0f}, {L"1a", 10.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CNewTBWnd::ToolFontSize(c.text), c.size) << U8(c.text);
    EXPECT_TRUE(CNewTBWnd::IsNumberText(L"1.2.3"));
    EXPECT_EQ(bar->LookupCommandMap(8000), -1);
}

// ---- pictures -------------------------------------------------------------------------------------

TEST_F(MainToolBarTest, RendersInBothStylesAndSkins)
{
    const int old = CSkinManager::GetSkinType();
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), true);
        platform::test::Pump();
        for (bool oldStyle : {false, true}) {
            if (bar->IsOldStyle() != oldStyle)
                Run(CNewTBWnd::kCmdToggleStyle);
            bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            platform::test::Pump();
            const std::string name = std::string("main_toolbar_") + (oldStyle ? "old_" : "new_") +
                                     (skin ? "white" : "black") + ".png";
            EXPECT_TRUE(platform::test::RenderToPng(bar->GetSafeHwnd(), platform::test::OutputPath(name)));
            EXPECT_TRUE(picture::DrawnAcross(bar->GetSafeHwnd(), 0.3)) << name;
        }
    }
    Run(CNewTBWnd::kCmdToggleStyle);
    // The tool bar as the program ships it (its own two files).
    const fs::path shipped = fs::path(U8(CPathFactory::GetResourcePath())) / "config";
    for (const char* name : {"toolbar_new.xml", "toolbar_old.xml"})
        fs::copy_file(shipped / name, home / "config" / name, fs::copy_options::overwrite_existing);
    LoadToolBars();
    bar->BuildButtons();
    EXPECT_FALSE(bar->GetIconList().empty());
    EXPECT_FALSE(bar->GetStripList().empty());
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), true);
        platform::test::Pump();
        bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        platform::test::Pump();
        EXPECT_TRUE(platform::test::RenderToPng(
            bar->GetSafeHwnd(), platform::test::OutputPath(std::string("main_toolbar_shipped_") + (skin ? "white" : "black") + ".png")));
        EXPECT_TRUE(picture::DrawnAcross(bar->GetSafeHwnd(), 0.3)) << "the shipped buttons";
    }
    CSkinManager::Ins()->ChangeSkinType(old, CString(), false);
}

// ---- pull-down list -------------------------------------------------------------------------------

// A window that counts the closing notices it gets.
struct NoticeWnd : CWnd {
    int closed = 0;
    std::vector<UINT> commands;
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
    {
        if (m == CDlgPullDown::kMsgClosed)
            ++closed;
        if (m == WM_COMMAND)
            commands.push_back(UINT(w));
        return CWnd::WindowProc(m, w, l);
    }
};

TEST_F(MainToolBarTest, PullDownFocusChainAndClosingCommands)
{
    NoticeWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), frame, 77));
    CDlgPullDown top(&owner);
    ASSERT_TRUE(top.CreatePullDown());
    CDlgPullDown middle(&top);
    ASSERT_TRUE(middle.CreatePullDown());
    CDlgPullDown nested(&middle);
    ASSERT_TRUE(nested.CreatePullDown());
    auto ShowAll = [&] {
        for (CDlgPullDown* p : {&top, &middle, &nested})
            p->ShowWindow(SW_SHOWNOACTIVATE);
    };

    // Focus from a list to its own nested list keeps both open.
    ShowAll();
    middle.SendMessage(WM_KILLFOCUS, WPARAM(nested.GetSafeHwnd()), 0);
    EXPECT_TRUE(middle.IsWindowVisible());
    EXPECT_TRUE(nested.IsWindowVisible());
    // From the nested list to the frame: the chain of three closes, one notice to its owner.
    nested.SendMessage(WM_KILLFOCUS, WPARAM(hFrame), 0);
    platform::test::Pump();
    EXPECT_FALSE(nested.IsWindowVisible());
    EXPECT_FALSE(middle.IsWindowVisible());
    EXPECT_FALSE(top.IsWindowVisible());

    // A top list losing the focus to a window that is not a list posts exactly one notice.
    top.ShowWindow(SW_SHOWNOACTIVATE);
    top.SendMessage(WM_KILLFOCUS, WPARAM(hFrame), 0);
    platform::test::Pump();
    EXPECT_FALSE(top.IsWindowVisible());
    EXPECT_EQ(owner.closed, 1);

    // Commands: forwarded to the owner; the menu ranges close the list, others leave it open.
    struct Case {
        UINT id;
        bool closes;
    } cases[] = {{2000, false}, {2001, true},   {2970, true},  {2971, false}, {12200, false},
                 {12201, true}, {12300, true},  {15000, false}, {15001, true}, {15099, true}, {15100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        top.ShowWindow(SW_SHOWNOACTIVATE);
        owner.commands.clear();
        top.SendMessage(WM_COMMAND, c.id, 0);
        platform::test::Pump();
        EXPECT_EQ(!top.IsWindowVisible(), c.closes);
        ASSERT_EQ(owner.commands.size(), 1u);
        EXPECT_EQ(owner.commands[0], c.id);
    }
    EXPECT_EQ(owner.closed, 1);  // closing by a command posts no notice

    // An empty list answers -1 everywhere; overlapping items: the first wins.
    EXPECT_EQ(top.HitTest(CPoint(5, 5)), -1);
    std::vector<CNCButton> items(2);
    items[0].CreateButton(L"a", CRect(0, 0, 50, 20), &top, nullptr, 3, 1);
    items[1].CreateButton(L"b", CRect(0, 10, 50, 30), &top, nullptr, 3, 2);
    top.SetButtons(items, CRect(0, 0, 50, 30));
    EXPECT_EQ(top.HitTest(CPoint(5, 15)), 1);
    EXPECT_EQ(top.HitTest(CPoint(5, 25)), 2);
    owner.DestroyWindow();
}

} // namespace

// ---- what the neighbours ask of the bar through the frame ------------------------------------------

TEST_F(MainToolBarTest, FrameHooksReachTheBar)
{
    auto Checked = [&](int id) { return bool(CNewTBWnd::FindButton(bar->GetStripList(), id).GetCheck()); };
    auto CheckAll = [&] {
        for (CNCButton& b : bar->GetStripList())
            b.SetCheckStatus(TRUE, FALSE);
    };
    CMPIChildFrame* pPage = CCfmManager::Instance().OpenCfm(L"ZiXuanGu");
    ASSERT_NE(pPage, nullptr);
    platform::test::Pump();
    // A tab that becomes current hands its caption on: the bar checks the page's button.
    CheckAll();
    frame->CheckToolBarPageButton(L"ZiXuanGu");
    EXPECT_TRUE(Checked(8048));
    EXPECT_FALSE(Checked(8060));
    // The last page tab gone, every button is unchecked.
    CheckAll();
    pPage->SendMessage(WM_CLOSE);
    platform::test::Pump();
    for (CNCButton& b : bar->GetStripList())
        EXPECT_FALSE(b.GetCheck()) << b.GetControlId();

    // The shortcut bar's single-view pages: kind 2 is the K-line view; others show nothing.
    frame->log.clear();
    EXPECT_TRUE(frame->ShowSpecialPageKind(2));
    EXPECT_FALSE(frame->ShowSpecialPageKind(5));
    EXPECT_EQ(frame->log, std::vector<std::string>{"view 33352"});
}
