// The trade settings against a local trade service: a program asked for by the broker page is
// downloaded, checked, unpacked into the user's trade folder and becomes the default of the
// frame's trade button; each failure is told once with its reason and leaves nothing behind;
// the cached zip is used only when it matches; cards are laid out five a page; the default
// follows adds and deletes; the list survives a close and a reopening; destroying a card
// that downloads cancels and waits for its worker.
#include "dialog/statistics/trade/tradeprog_support.h"

using namespace tradetest;

namespace {

struct TradeCards : TradeFixture {
    std::unique_ptr<CDlgTradeSetting> Open()
    {
        auto dlg = std::make_unique<CDlgTradeSetting>();
        EXPECT_TRUE(dlg->Create(CDlgTradeSetting::IDD, nullptr));
        dlg->ShowWindow(SW_SHOW);
        platform::test::Pump();
        return dlg;
    }
};

TEST_F(TradeCards, AskedProgramIsDownloadedCheckedUnpackedAndMadeTheDefault)
{
    auto dlg = Open();
    CDlgTradeSetup* page = dlg->GetSetupPage();
    ASSERT_TRUE(page->GetCards().empty());
    EXPECT_TRUE(fs::exists(ConfigFile())) << "a missing file is made from the template";
    dlg->ShowPage(1);
    Ask(*dlg, Offer("HAZQ", GoodZip()));
    EXPECT_EQ(dlg->GetShownPage(), 0);
    ASSERT_EQ(page->GetCards().size(), 1u);
    CDlgTradeSettingData* card = page->GetCards()[0];
    EXPECT_FALSE(page->IsIdle());
    EXPECT_EQ(page->GetDownloadingCard(), card);
    ASSERT_TRUE(WaitIdle(*dlg));
    EXPECT_TRUE(boxes.empty()) << U8(CString(boxes.front().c_str()));
    EXPECT_EQ(card->Item().isDownload, 1);
    EXPECT_EQ(card->Item().isDefault, 1);
    EXPECT_TRUE(card->GetButton(CDlgTradeSettingData::IDB_LOGIN)->IsEnable());
    EXPECT_EQ(ReadAll(ProgramFolder("HAZQ") / "bin" / "trade.sh"), "#!/bin/sh\necho trade\n");
    EXPECT_EQ(ReadAll(ProgramFolder("HAZQ") / "readme.txt"), "说明");
    EXPECT_EQ(P(StoredPath()), ProgramFolder("HAZQ") / "bin" / "trade.sh");
    // The zip came from <base>/<code>/<zip>?rd=<seconds>, the logo from <base>/logo/<logo>.
    bool zipAsked = false;
    for (const auto& rq : server.Requests())
        zipAsked |= rq.path.rfind("/dl/HAZQ/HAZQ.zip?rd=", 0) == 0;
    EXPECT_TRUE(zipAsked);
    ASSERT_GT(PngBytes().size(), 50u);
    ASSERT_TRUE(PumpUntil([&] { return card->HasLogo(); })) << "the logo arrives off the UI thread";
    EXPECT_EQ(ReadAll(P(trade_prog::LogoFile(L"HAZQ.png"))), PngBytes());
}

TEST_F(TradeCards, FailuresAreToldOnceAndLeaveNoProgram)
{
    struct Case {
        const char* name;
        std::function<std::string(TradeCards&)> offer;
        const wchar_t* told;
    } cases[] = {
        {"a checksum mismatch", [](TradeCards& t) { return t.Offer("AAA", t.GoodZip(), std::string(64, 'a')); },
         L"交易程序包校验失败，已放弃安装！"},
        {"a zip that does not unpack", [](TradeCards& t) { return t.Offer("BBB", "this is no zip"); },
         L"交易程序包解压失败！"},
        {"a zip without its run file",
         [](TradeCards& t) { return t.Offer("CCC", t.GoodZip(), "", "bin/other.sh"); },
         L"交易程序包中没有启动文件！"},
        {"a transfer the service refuses",
         [](TradeCards& t) {
             const std::string json = t.Offer("DDD", t.GoodZip());
             t.service.Set("/dl/DDD/DDD.zip", "");
             t.service.replies["/dl/DDD/DDD.zip"].status = 404;
             return json;
         },
         L"指定的资源或回调接口无效！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        auto dlg = Open();
        Ask(*dlg, c.offer(*this));
        ASSERT_EQ(dlg->GetSetupPage()->GetCards().size(), 1u);
        CDlgTradeSettingData* card = dlg->GetSetupPage()->GetCards()[0];
        const std::string code = U8(card->Item().shortcut);
        ASSERT_TRUE(WaitIdle(*dlg));
        EXPECT_EQ(boxes, std::vector<std::wstring>{c.told});
        EXPECT_EQ(card->Item().isDownload, 0);
        EXPECT_FALSE(card->GetButton(CDlgTradeSettingData::IDB_LOGIN)->IsEnable());
        EXPECT_FALSE(fs::exists(ProgramFolder(code.c_str())));
        EXPECT_FALSE(fs::exists(ProgramFolder(code.c_str()).parent_path() / ("." + code + ".part")));
        if (std::wstring(c.told) == L"交易程序包校验失败，已放弃安装！")
            EXPECT_FALSE(fs::exists(P(trade_prog::ZipFile(card->Item())))) << "a bad zip is not kept";
        // Another program may be asked for at once, and the failed one is not written.
        EXPECT_TRUE(dlg->GetSetupPage()->IsIdle());
        dlg.reset();
        EXPECT_EQ(ReadAll(ConfigFile()).find("tradeItem"), std::string::npos) << ReadAll(ConfigFile());
    }
}

TEST_F(TradeCards, CachedZipIsUsedOnlyWhenItMatches)
{
    const std::string zip = GoodZip();
    const std::string json = Offer("HAZQ", zip);
    {
        auto dlg = Open();
        Ask(*dlg, json);
        ASSERT_TRUE(WaitIdle(*dlg));
        ASSERT_EQ(RequestsFor("/dl/HAZQ/"), 1u);
        // Deleted: its folder goes, the zip cache stays.
        dlg->GetSetupPage()->SendMessage(CDlgTradeSettingData::kMsgDeleteCard, WPARAM(dlg->GetSetupPage()->GetCards()[0]));
        EXPECT_EQ(boxes, std::vector<std::wstring>{L"交易程序已经下载， \n是否删除该交易程序?"});
        EXPECT_TRUE(dlg->GetSetupPage()->GetCards().empty());
        EXPECT_FALSE(fs::exists(ProgramFolder("HAZQ")));
        EXPECT_TRUE(StoredPath().IsEmpty());
        boxes.clear();
        // Asked for again: restored from the cache without a transfer.
        Ask(*dlg, json);
        ASSERT_TRUE(WaitIdle(*dlg));
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(RequestsFor("/dl/HAZQ/"), 1u);
        EXPECT_EQ(dlg->GetSetupPage()->GetCards()[0]->Item().isDownload, 1);
        EXPECT_TRUE(fs::exists(ProgramFolder("HAZQ") / "bin" / "trade.sh"));
        dlg->GetSetupPage()->SendMessage(CDlgTradeSettingData::kMsgDeleteCard, WPARAM(dlg->GetSetupPage()->GetCards()[0]));
    }
    // A cached zip that is not the one described is fetched again.
    std::ofstream(P(trade_prog::ZipFolder(L"HAZQ")) / "HAZQ.zip", std::ios::binary) << "tampered";
    auto dlg = Open();
    Ask(*dlg, json);
    ASSERT_TRUE(WaitIdle(*dlg));
    EXPECT_EQ(RequestsFor("/dl/HAZQ/"), 2u);
    EXPECT_EQ(dlg->GetSetupPage()->GetCards()[0]->Item().isDownload, 1);
    EXPECT_EQ(ReadAll(P(trade_prog::ZipFolder(L"HAZQ")) / "HAZQ.zip"), zip);
}

TEST_F(TradeCards, FiveCardsAPageThenTheAddCard)
{
    struct Case {
        int programs;
        int page;
        std::vector<CPoint> shown;  // the shown program cards' places, then the add card's
        bool prev, next;
    } cases[] = {
        {0, 0, {{8, 20}}, false, false},
        {5, 0, {{8, 20}, {194, 20}, {380, 20}, {6, 156}, {192, 156}, {378, 156}}, false, false},
        {6, 0, {{8, 20}, {194, 20}, {380, 20}, {6, 156}, {192, 156}, {378, 156}}, false, true},
        {6, 1, {{8, 20}, {194, 20}}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.programs) + " programs, page " + std::to_string(c.page));
        std::vector<std::string> codes;
        for (int i = 0; i < c.programs; ++i)
            codes.push_back("P" + std::to_string(i));
        WriteConfig(codes);
        auto dlg = Open();
        CDlgTradeSetup* page = dlg->GetSetupPage();
        ASSERT_EQ(int(page->GetCards().size()), c.programs);
        if (c.page > 0)
            page->SendMessage(WM_COMMAND, CDlgTradeSetup::IDB_NEXT);
        EXPECT_EQ(page->GetCurrentPage(), c.page);
        std::vector<CPoint> shown;
        for (CDlgTradeSettingData* card : page->GetCards()) {
            if (!card->IsWindowVisible())
                continue;
            CRect rc;
            card->GetWindowRect(&rc);
            page->ScreenToClient(&rc);
            shown.push_back(rc.TopLeft());
            EXPECT_EQ(rc.Size(), CSize(180, 116));
        }
        ASSERT_NE(page->GetAddCard(), nullptr);
        EXPECT_TRUE(page->GetAddCard()->IsWindowVisible());
        CRect rcAdd;
        page->GetAddCard()->GetWindowRect(&rcAdd);
        page->ScreenToClient(&rcAdd);
        shown.push_back(rcAdd.TopLeft());
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(bool(page->GetButton(CDlgTradeSetup::IDB_PREV)->IsEnable()), c.prev);
        EXPECT_EQ(bool(page->GetButton(CDlgTradeSetup::IDB_NEXT)->IsEnable()), c.next);
    }
}

// The only program of the second page deleted: the page stays, showing the add card alone.
TEST_F(TradeCards, DeletingTheOnlyCardOfAPageKeepsThatPage)
{
    WriteConfig({"P0", "P1", "P2", "P3", "P4", "P5"});
    auto dlg = Open();
    CDlgTradeSetup* page = dlg->GetSetupPage();
    page->SendMessage(WM_COMMAND, CDlgTradeSetup::IDB_NEXT);
    ASSERT_EQ(page->GetCurrentPage(), 1);
    answer = IDOK;
    page->SendMessage(CDlgTradeSettingData::kMsgDeleteCard, WPARAM(page->GetCards()[5]));
    ASSERT_EQ(page->GetCards().size(), 5u);
    EXPECT_EQ(page->GetCurrentPage(), 1);
    for (CDlgTradeSettingData* card : page->GetCards())
        EXPECT_FALSE(card->IsWindowVisible());
    CRect rcAdd;
    page->GetAddCard()->GetWindowRect(&rcAdd);
    page->ScreenToClient(&rcAdd);
    EXPECT_EQ(rcAdd.TopLeft(), CPoint(8, 20));
    EXPECT_TRUE(page->GetButton(CDlgTradeSetup::IDB_PREV)->IsEnable());
    EXPECT_FALSE(page->GetButton(CDlgTradeSetup::IDB_NEXT)->IsEnable());
}

// A card's two texts at their template places, the tag beside the logo over the broker's name;
// the delete button, of one look, repaints nothing as the mouse comes and goes.
TEST_F(TradeCards, ACardsTextsAndButtons)
{
    WriteConfig({"P0"});
    auto dlg = Open();
    CDlgTradeSettingData* card = dlg->GetSetupPage()->GetCards()[0];
    ASSERT_TRUE(card->IsWindowVisible());
    // The template's units at the card's scale, 1.5 pixels each.
    const struct {
        int id;
        CRect want;
    } texts[] = {{CDlgTradeSettingData::IDC_TAG, CRect(64, 12, 64 + 33, 12 + 15)},
                 {CDlgTradeSettingData::IDC_NAME, CRect(64, 54, 64 + 117, 54 + 12)}};
    for (const auto& t : texts) {
        const CRect want = t.want;
        CRect rc;
        card->GetDlgItem(t.id)->GetWindowRect(&rc);
        card->ScreenToClient(&rc);
        EXPECT_EQ(rc, want) << t.id;
    }
    CRect rcTag;
    card->GetDlgItem(CDlgTradeSettingData::IDC_TAG)->GetWindowRect(&rcTag);
    card->ScreenToClient(&rcTag);
    EXPECT_GT(rcTag.left, 4 + 45) << "right of the logo";
    EXPECT_LT(rcTag.bottom, 50) << "above the broker's name";
    CRect rcName;
    card->GetDlgItem(CDlgTradeSettingData::IDC_NAME)->GetWindowRect(&rcName);
    card->ScreenToClient(&rcName);
    EXPECT_LE(rcName.bottom, card->GetButton(CDlgTradeSettingData::IDB_LOGIN)->GetRect().top) << "above the buttons";

    const struct {
        int id;
        bool repaints;
    } buttons[] = {{CDlgTradeSettingData::IDB_DELETE, false}, {CDlgTradeSettingData::IDB_LOGIN, true}};
    for (const auto& b : buttons) {
        card->UpdateWindow();
        const CPoint pt = card->GetButton(b.id)->GetRect().CenterPoint();
        // Sent, not queued: the repaint it asks for is still pending when looked at.
        card->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
        ASSERT_TRUE(card->GetButton(b.id)->IsHover()) << b.id;
        CRect rcDirty;
        EXPECT_EQ(::GetUpdateRect(card->GetSafeHwnd(), &rcDirty, FALSE) != FALSE, b.repaints) << b.id;
        platform::test::MouseMove(card->GetSafeHwnd(), 2, 2);
        platform::test::Pump();
    }
}

TEST_F(TradeCards, TheDefaultFollowsAddsAndDeletes)
{
    auto dlg = Open();
    CDlgTradeSetup* page = dlg->GetSetupPage();
    const std::string a = Offer("AAA", GoodZip()), b = Offer("BBB", GoodZip()), c = Offer("CCC", GoodZip());
    Ask(*dlg, a);
    ASSERT_TRUE(WaitIdle(*dlg));
    Ask(*dlg, b);
    ASSERT_TRUE(WaitIdle(*dlg));
    Ask(*dlg, c);
    ASSERT_TRUE(WaitIdle(*dlg));
    // Each new one goes first; behind it the previous first card and the rest in their order.
    EXPECT_EQ(ShortcutsOf(*dlg), (std::vector<std::string>{"CCC*", "BBB", "AAA"}));
    EXPECT_EQ(P(StoredPath()), ProgramFolder("CCC") / "bin" / "trade.sh");

    // A broker already listed, in other letters: nothing is added, fetched or made the default.
    const size_t before = server.Count();
    dlg->ShowPage(1);
    Ask(*dlg, Offer("bbb", GoodZip()));
    EXPECT_EQ(dlg->GetShownPage(), 0);
    EXPECT_EQ(ShortcutsOf(*dlg), (std::vector<std::string>{"CCC*", "BBB", "AAA"}));
    platform::test::Pump();
    EXPECT_EQ(server.Count(), before);

    // 默认 on the last card.
    page->SendMessage(CDlgTradeSettingData::kMsgSetDefault, WPARAM(page->GetCards()[2]));
    EXPECT_EQ(ShortcutsOf(*dlg), (std::vector<std::string>{"AAA*", "CCC", "BBB"}));
    EXPECT_EQ(P(StoredPath()), ProgramFolder("AAA") / "bin" / "trade.sh");
    EXPECT_NE(ReadAll(ConfigFile()).find("default=\"1\""), std::string::npos) << "written at once";

    // Deleting the default makes the first card left the default; cancelling deletes nothing.
    answer = IDCANCEL;
    page->SendMessage(CDlgTradeSettingData::kMsgDeleteCard, WPARAM(page->GetCards()[0]));
    EXPECT_EQ(ShortcutsOf(*dlg), (std::vector<std::string>{"AAA*", "CCC", "BBB"}));
    answer = IDOK;
    page->SendMessage(CDlgTradeSettingData::kMsgDeleteCard, WPARAM(page->GetCards()[0]));
    EXPECT_EQ(ShortcutsOf(*dlg), (std::vector<std::string>{"CCC*", "BBB"}));
    EXPECT_EQ(P(StoredPath()), ProgramFolder("CCC") / "bin" / "trade.sh");
    EXPECT_FALSE(fs::exists(ProgramFolder("AAA")));
    EXPECT_TRUE(fs::exists(ProgramFolder("BBB") / "bin" / "trade.sh")) << "only the card's own folder goes";
    page->SendMessage(CDlgTradeSettingData::kMsgDeleteCard, WPARAM(page->GetCards()[0]));
    page->SendMessage(CDlgTradeSettingData::kMsgDeleteCard, WPARAM(page->GetCards()[0]));
    EXPECT_TRUE(page->GetCards().empty());
    EXPECT_TRUE(StoredPath().IsEmpty());
    EXPECT_TRUE(fs::exists(P(CPathFactory::GetPrivateTradePath(L"ann"))));
}

TEST_F(TradeCards, TheListSurvivesClosingAndReopening)
{
    const std::string zip = GoodZip("程序/交易.sh");
    const std::string sha = Sha256Hex(zip);
    {
        auto dlg = Open();
        Ask(*dlg, Offer("HAZQ", zip, "", "程序/交易.sh", "华安证券股份有限公司"));
        ASSERT_TRUE(WaitIdle(*dlg));
    }
    const std::string text = ReadAll(ConfigFile());
    EXPECT_NE(text.find("<XMLDATA>"), std::string::npos) << text;
    EXPECT_NE(text.find("sha256=\"" + sha + "\""), std::string::npos) << text;
    auto dlg = Open();
    ASSERT_EQ(dlg->GetSetupPage()->GetCards().size(), 1u);
    const T_TradeItem& item = dlg->GetSetupPage()->GetCards()[0]->Item();
    EXPECT_EQ(U8(item.brokerName), "华安证券股份有限公司");
    EXPECT_EQ(U8(item.appName), "独立交易");
    EXPECT_EQ(U8(item.shortcut), "HAZQ");
    EXPECT_EQ(U8(item.run), "程序/交易.sh");
    EXPECT_EQ(U8(item.url), "HAZQ.zip");
    EXPECT_EQ(U8(item.logo), "HAZQ.png");
    EXPECT_EQ(U8(item.sha256), sha);
    EXPECT_EQ(item.type, 1);
    EXPECT_EQ(item.isDefault, 1);
    EXPECT_EQ(item.isDownload, 1);
    EXPECT_EQ(item.needDownload, 0);
}

TEST_F(TradeCards, FilesThatDoNotLoadAreSetAsideAndUnsafeEntriesSkipped)
{
    fs::create_directories(ConfigFile().parent_path());
    std::ofstream(ConfigFile(), std::ios::binary) << "<XMLDATA><trade><tradeItem shortcut=";
    {
        auto dlg = Open();
        EXPECT_TRUE(dlg->GetSetupPage()->GetCards().empty());
    }
    bool setAside = false;
    for (const auto& e : fs::directory_iterator(ConfigFile().parent_path()))
        setAside |= e.path().filename().string().rfind(ConfigFile().filename().string() + ".damaged-", 0) == 0 &&
                    ReadAll(e.path()) == "<XMLDATA><trade><tradeItem shortcut=";
    EXPECT_TRUE(setAside);
    EXPECT_TRUE(platform::sys::TakeDamagedFileNotices().size() >= 1u);

    // Entries whose names would leave the program's folder are not kept; a missing type is 1.
    std::ofstream(ConfigFile(), std::ios::binary)
        << "<XMLDATA><trade>"
           "<tradeItem shortcut=\"..\" run=\"t.sh\" url=\"a.zip\" isDownload=\"1\"/>"
           "<tradeItem shortcut=\"OK\" run=\"../../t.sh\" url=\"a.zip\" isDownload=\"1\"/>"
           "<tradeItem brokerName=\"\" shortcut=\"GOOD\" run=\"t.sh\" url=\"g.zip\" isDownload=\"1\"/>"
           "<tradeItem shortcut=\"LATE\" run=\"t.sh\" url=\"l.zip\"/>"
           "</trade></XMLDATA>";
    auto dlg = Open();
    ASSERT_EQ(ShortcutsOf(*dlg), (std::vector<std::string>{"GOOD", "LATE"}));
    EXPECT_EQ(dlg->GetSetupPage()->GetCards()[0]->Item().type, 1);
    EXPECT_EQ(dlg->GetSetupPage()->GetCards()[1]->Item().isDownload, 0);
}

TEST_F(TradeCards, AnItemWithAnUnsafeNameIsRefusedBeforeAnythingIsFetched)
{
    auto dlg = Open();
    for (const std::string& run : {std::string("../../../bin/sh"), std::string("")}) {
        SCOPED_TRACE(run);
        boxes.clear();
        Ask(*dlg, Offer("EVIL", GoodZip(), "", run));
        platform::test::Pump();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].rfind(L"无法添加该交易程序：", 0), 0u);
        EXPECT_TRUE(dlg->GetSetupPage()->GetCards().empty());
        EXPECT_TRUE(dlg->GetSetupPage()->IsIdle());
    }
    EXPECT_EQ(server.Count(), 0u);
}

TEST_F(TradeCards, ASecondRequestWhileOneDownloadsIsRefused)
{
    auto dlg = Open();
    Ask(*dlg, Offer("SLOW", GoodZip(), "", "bin/trade.sh", "慢券商", 3000));
    Ask(*dlg, Offer("NEXT", GoodZip()));
    platform::test::Pump();
    EXPECT_EQ(boxes, std::vector<std::wstring>{L"当前正在下载，请稍候..."});
    EXPECT_EQ(ShortcutsOf(*dlg), (std::vector<std::string>{"SLOW*"}));
    ASSERT_TRUE(WaitIdle(*dlg));
    // Once it has ended, the next one goes.
    Ask(*dlg, Offer("NEXT", GoodZip()));
    ASSERT_TRUE(WaitIdle(*dlg));
    EXPECT_EQ(ShortcutsOf(*dlg), (std::vector<std::string>{"NEXT*", "SLOW"}));
}

TEST_F(TradeCards, DestroyingADownloadingCardCancelsAndWaitsForItsWorker)
{
    auto dlg = Open();
    Ask(*dlg, Offer("HOLD", GoodZip(), "", "bin/trade.sh", "慢券商", 20000));
    ASSERT_TRUE(PumpUntil([&] { return RequestsFor("/dl/HOLD/") == 1; }));
    const auto start = std::chrono::steady_clock::now();
    dlg.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
    platform::test::Pump();
    EXPECT_TRUE(boxes.empty()) << "a cancelled download is not a failure to tell";
    EXPECT_FALSE(fs::exists(ProgramFolder("HOLD")));
    EXPECT_EQ(ReadAll(ConfigFile()).find("tradeItem"), std::string::npos);

    // The same for the card deleted while it downloads: asked, then cancelled.
    dlg = Open();
    Ask(*dlg, Offer("HOLD", GoodZip(), "", "bin/trade.sh", "慢券商", 20000));
    ASSERT_TRUE(PumpUntil([&] { return RequestsFor("/dl/HOLD/") == 2; }));
    CDlgTradeSetup* page = dlg->GetSetupPage();
    page->SendMessage(CDlgTradeSettingData::kMsgDeleteCard, WPARAM(page->GetCards()[0]));
    EXPECT_EQ(boxes, std::vector<std::wstring>{L"正在下载或者解压文件...... \n是否取消?"});
    EXPECT_TRUE(page->GetCards().empty());
    EXPECT_TRUE(page->IsIdle());
}

TEST_F(TradeCards, WithoutATradeServiceTheDownloadPageSaysSo)
{
    CUrlConfig::Instance()->SetUrl(L"tradeDownload", L"");
    CUrlConfig::Instance()->SetUrl(L"tradeSet", L"");
    auto dlg = Open();
    CDlgTradeDownload* download = dlg->GetDownloadPage();
    EXPECT_FALSE(download->HasService());
    EXPECT_EQ(download->GetWndCef().GetSafeHwnd(), nullptr);
    // The add card opens the download page.
    CDlgTradeSettingData* add = dlg->GetSetupPage()->GetAddCard();
    ASSERT_NE(add, nullptr);
    platform::test::Click(add->GetSafeHwnd(), 90, 58);
    platform::test::Pump();
    EXPECT_EQ(dlg->GetShownPage(), 1);
    EXPECT_TRUE(download->IsWindowVisible());
    // Its text is drawn in the place of the broker page: dark pixels there, none without it.
    const platform::test::Capture shot = platform::test::CaptureWindow(download->GetSafeHwnd());
    int dark = 0;
    for (int y = 140; y < 160; ++y)
        for (int x = 60; x < 510; ++x)
            dark += GetRValue(shot.at(x, y)) < 160 ? 1 : 0;
    EXPECT_GT(dark, 50);
    // 我的交易 goes back.
    download->SendMessage(WM_COMMAND, CDlgTradeDownload::IDB_MY_TRADE);
    EXPECT_EQ(dlg->GetShownPage(), 0);
}

}  // namespace

namespace {

// Run modally: 登录 on a downloaded program starts it and ends the dialog with IDOK; the
// close button ends it with IDCANCEL; a program whose file went is told, not started.
TEST_F(TradeFixture, LoginStartsTheProgramAndClosesTheSettings)
{
    const fs::path folder = ProgramFolder("RUNS");
    fs::create_directories(folder);
    const fs::path marker = home / "started.txt";
    std::ofstream(folder / "t.sh") << "#!/bin/sh\necho started > '" << marker.string() << "'\n";
    fs::permissions(folder / "t.sh", fs::perms::owner_all);
    WriteConfig({"RUNS", "GONE"});
    struct Case {
        const char* name;
        int card;        // whose 登录 is pressed; -1 for the close button
        INT_PTR result;
        std::vector<std::wstring> told;
    } cases[] = {
        {"a program whose file went", 1, IDOK, {L"交易程序不存在，请删除后重新下载！"}},
        {"the close button", -1, IDCANCEL, {}},
        {"a downloaded program", 0, IDOK, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        CDlgTradeSetting dlg;
        auto old = platform::ui::SetModalHook([&](HWND h) {
            if (CWnd::FromHandlePermanent(h) != &dlg)
                return false;
            if (c.card < 0) {
                ::PostMessageW(h, WM_COMMAND, CDlgTradeSetting::IDB_CLOSE, 0);
                return false;
            }
            CDlgTradeSettingData* card = dlg.GetSetupPage()->GetCards()[size_t(c.card)];
            card->SendMessage(WM_COMMAND, CDlgTradeSettingData::IDB_LOGIN);
            return false;
        });
        EXPECT_EQ(dlg.DoModal(), c.result);
        platform::ui::SetModalHook(old);
        EXPECT_EQ(boxes, c.told);
    }
    EXPECT_TRUE(PumpUntil([&] { return fs::exists(marker); })) << "the program ran";
    EXPECT_EQ(ReadAll(marker), "started\n");
}

}  // namespace
