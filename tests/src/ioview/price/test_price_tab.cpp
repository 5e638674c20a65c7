// The quote panel's tab strip: the watch-list button's flows (one block: straight to the
// default block; two or more: the pull-down of check buttons), the pending change recorded
// with the main frame until the server's answer, the button re-read when the store changes,
// what a paint lays out (labels, tips, mark), the diagnose page, and pictures of the strip.
#include "app/AppServices.h"
#include "app/session_support.h"
#include "app/PlexarView.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/DllConfig.h"
#include "commonlib/UrlParser.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/blocks/MarkManager.h"
#include "dialog/news/DlgNewCommentIE.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/price/PriceTab.h"
#include "line5/Line5Program.h"
#include "platform_test.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/RealtimePrice.h"
#include "toolbar/DlgPullDown.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace pt = platform::test;
namespace fs = std::filesystem;

namespace {

std::string U8(const CString& s)
{
    return std::string(CT2A(s, CP_UTF8));
}

// A panel that owns a strip, as the quote panels do.
class StripOwner : public CIoViewBase {
    DECLARE_DYNCREATE(StripOwner)
public:
    IOVIEW_PLAIN_OPERATIONS()
    void SetMerch(CMerch* p) { m_pMerchXml = p; }
};
IMPLEMENT_DYNCREATE(StripOwner, CIoViewBase)

class PriceTabTest : public ::testing::Test {
protected:
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    CMainFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    fs::path home;
    StripOwner owner;
    CPriceTab strip{&owner};
    CString defaultName;

    void SetUp() override
    {
        home = apptest::MakeTestHome("pricetab");
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"tabuser", center, frame, hFrame, page, host));
        ASSERT_TRUE(owner.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 520, 80), host, 77));
        ASSERT_TRUE(strip.Create(L"60000", SS_NOTIFY | WS_CHILD | WS_VISIBLE, CRect(), &owner, 0xFFFF));
        strip.MoveWindow(0, 0, 520, 80);
        CMarkManager::Instance().ResetForTest();
        defaultName = CUserBlockManager::GetDefaultUserOptionsBlockName();
        // The user starts with the default block alone, and it is empty.
        Blocks().DelAllUserBlock();
        T_Block Default;
        Default.m_StrName = defaultName;
        Blocks().AddUserBlock(Default);
        pt::Pump();
    }

    void TearDown() override
    {
        CMarkManager::Instance().ResetForTest();
        if (strip.GetSafeHwnd())
            strip.DestroyWindow();
        if (owner.GetSafeHwnd())
            owner.DestroyWindow();
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }

    CMerch* Merch(const wchar_t* code, int market) { return center->GetMerchManager()->FindMerch(code, market); }
    CUserBlockManager& Blocks() { return *CUserBlockManager::Instance(); }
    bool In(const CString& StrBlock, CMerch* m) { return Blocks().BeMerchInBlock(m, StrBlock) != FALSE; }
    void Command(UINT nID) { strip.SendMessage(WM_COMMAND, MAKEWPARAM(nID, 0), 0); }
    void AddBlock(const wchar_t* name)
    {
        T_Block Block;
        Block.m_StrName = name;
        Blocks().AddUserBlock(Block);
    }
    bool PullDownShown() { return strip.GetPullDown() && strip.GetPullDown()->IsWindowVisible(); }
    void Repaint()
    {
        strip.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        pt::Pump();
    }
};

} // namespace

TEST_F(PriceTabTest, WithOneBlockTheButtonAddsAndRemovesThroughTheServerAnswer)
{
    CMerch* m = Merch(L"600000", 1);
    ASSERT_NE(m, nullptr);
    owner.SetMerch(m);
    strip.RefreshData();
    EXPECT_FALSE(strip.IsUserBlockButtonOn());

    const struct {
        bool inBlockAfter;
    } steps[] = {{true}, {false}, {true}};
    for (const auto& s : steps) {
        Command(CPriceTab::kIdUserBlock);
        // Asked, not yet applied: the frame holds the pending change.
        ASSERT_EQ(frame->GetPendingUserBlockMerchs().GetSize(), 1);
        EXPECT_EQ(frame->GetPendingUserBlockMerchs()[0], m);
        EXPECT_EQ(frame->GetPendingUserBlockName(), defaultName);
        EXPECT_EQ(In(defaultName, m), !s.inBlockAfter);
        EXPECT_FALSE(PullDownShown());
        // The answer reaches the frame, which applies and clears it; the store's notice
        // sets the button.
        pt::Pump();
        EXPECT_EQ(In(defaultName, m), s.inBlockAfter);
        EXPECT_EQ(frame->GetPendingUserBlockMerchs().GetSize(), 0);
        EXPECT_TRUE(frame->GetPendingUserBlockName().IsEmpty());
        EXPECT_EQ(strip.IsUserBlockButtonOn(), s.inBlockAfter);
    }
}

TEST_F(PriceTabTest, WithoutAnyBlockTheButtonAsksForTheDefaultBlock)
{
    CMerch* m = Merch(L"600000", 1);
    owner.SetMerch(m);
    Blocks().DelAllUserBlock();
    Command(CPriceTab::kIdUserBlock);
    EXPECT_EQ(frame->GetPendingUserBlockName(), defaultName);
    EXPECT_FALSE(PullDownShown());
    // Without a merchandise the button does nothing.
    pt::Pump();
    owner.SetMerch(nullptr);
    Command(CPriceTab::kIdUserBlock);
    EXPECT_TRUE(frame->GetPendingUserBlockName().IsEmpty());
}

TEST_F(PriceTabTest, WithTwoBlocksThePullDownChecksEachBlockAndAsksPerClick)
{
    CMerch* m = Merch(L"600000", 1);
    owner.SetMerch(m);
    AddBlock(L"短线");
    AddBlock(L"长线");
    Blocks().AddMerchToUserBlock(m, L"长线");
    strip.RefreshData();
    Repaint();  // places the buttons
    ASSERT_TRUE(strip.IsUserBlockButtonOn());

    Command(CPriceTab::kIdUserBlock);
    ASSERT_TRUE(PullDownShown());
    EXPECT_TRUE(frame->GetPendingUserBlockName().IsEmpty());  // showing asks nothing
    const auto& buttons = strip.GetPullDownButtons();
    ASSERT_EQ(buttons.size(), 4u);
    const struct {
        const char* caption;
        UINT id;
        bool checked;
    } expected[] = {{"自选股", 4661, false}, {"短线", 4662, false}, {"长线", 4663, true}, {"关闭", 4664, false}};
    for (size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(U8(buttons[i].GetCaption(1)), expected[i].caption);
        EXPECT_EQ(buttons[i].GetControlId(), expected[i].id);
        EXPECT_EQ(buttons[i].GetCheck() != FALSE, expected[i].checked) << expected[i].caption;
    }
    EXPECT_EQ(strip.GetCloseButtonId(), 4664);
    // The list opens under the button, at the strip's right edge.
    CRect rcList, rcStrip;
    strip.GetPullDown()->GetWindowRect(&rcList);
    strip.GetWindowRect(&rcStrip);
    EXPECT_EQ(rcList.top, rcStrip.top + strip.GetUserBlockButton().GetRect().bottom + 1);
    EXPECT_EQ(rcList.Height(), 4 * 26 + 2);

    // An unchecked block: an addition to it, the default block's button checked too.
    Command(4662);
    EXPECT_EQ(U8(frame->GetPendingUserBlockName()), "短线");
    EXPECT_TRUE(strip.GetPullDownButtons()[1].GetCheck());
    EXPECT_TRUE(strip.GetPullDownButtons()[0].GetCheck());
    EXPECT_TRUE(PullDownShown());
    pt::Pump();
    EXPECT_TRUE(In(L"短线", m));
    EXPECT_TRUE(frame->GetPendingUserBlockName().IsEmpty());

    // A checked block: a removal from it; the button stays on while another block holds it.
    Command(4663);
    EXPECT_EQ(U8(frame->GetPendingUserBlockName()), "长线");
    EXPECT_FALSE(strip.GetPullDownButtons()[2].GetCheck());
    pt::Pump();
    EXPECT_FALSE(In(L"长线", m));
    EXPECT_TRUE(strip.IsUserBlockButtonOn());

    // The close button hides it; the button shows it again with fresh checks, and hides it.
    Command(4664);
    EXPECT_FALSE(PullDownShown());
    Command(CPriceTab::kIdUserBlock);
    ASSERT_TRUE(PullDownShown());
    EXPECT_FALSE(strip.GetPullDownButtons()[0].GetCheck());  // the default block does not hold it
    EXPECT_TRUE(strip.GetPullDownButtons()[1].GetCheck());
    Command(CPriceTab::kIdUserBlock);
    EXPECT_FALSE(PullDownShown());
}

// After an addition to another block in the pull-down, vexa checks the default block's button
// too; krvnmain only when its library configuration asks for it.
TEST_F(PriceTabTest, AnAdditionChecksTheDefaultBlockPerProgramAndConfiguration)
{
    const struct {
        bool line5;
        const char* config;  // config/DllConfig.xml, null: none
        bool defaultChecked;
    } cases[] = {
        {false, nullptr, true},
        {true, nullptr, false},
        {true, "<XMLDATA data=\"dllconfig\"><UserBlock checkDefaultOnAdd=\"1\"/></XMLDATA>", true},
        {true, "<XMLDATA data=\"dllconfig\"><UserBlock checkDefaultOnAdd=\"0\"/></XMLDATA>", false},
    };
    CMerch* m = Merch(L"600000", 1);
    owner.SetMerch(m);
    AddBlock(L"短线");
    AddBlock(L"长线");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line5 ? "krvnmain" : "vexa");
        SCOPED_TRACE(c.config ? c.config : "no configuration");
        const fs::path file = home / "config" / "DllConfig.xml";
        fs::remove(file);
        if (c.config) {
            fs::create_directories(file.parent_path());
            std::ofstream(file) << c.config;
        }
        SetLine5Program(c.line5);
        DllCfg::CDllConfig::Ins().LoadDllConfig();
        Blocks().DelMerchFromUserBlock(m, L"短线");
        Blocks().AddMerchToUserBlock(m, L"长线");
        strip.RefreshData();
        Repaint();
        Command(CPriceTab::kIdUserBlock);
        ASSERT_TRUE(PullDownShown());
        ASSERT_FALSE(strip.GetPullDownButtons()[0].GetCheck());
        Command(4662);  // 短线: an addition
        EXPECT_TRUE(strip.GetPullDownButtons()[1].GetCheck());
        EXPECT_EQ(strip.GetPullDownButtons()[0].GetCheck() != FALSE, c.defaultChecked);
        pt::Pump();
        Command(4664);  // closed
        SetLine5Program(false);
    }
    DllCfg::CDllConfig::Ins().Reset();
}

// In traditional script two stored names may show alike: each button stands for its own block,
// is checked by that block's stored name and asks the server for it under that name.
TEST_F(PriceTabTest, PullDownButtonsAskForTheirOwnBlockByItsStoredName)
{
    struct Script {
        Script() { CLanguage::GetInistance().SetLanguageType(ELTTraditionalChinese); }
        ~Script() { CLanguage::GetInistance().SetLanguageType(ELTSimplifiedChinese); }
    } script;
    CMerch* m = Merch(L"600000", 1);
    owner.SetMerch(m);
    AddBlock(L"银行观察");
    AddBlock(L"銀行觀察");
    Blocks().AddMerchToUserBlock(m, L"銀行觀察");
    strip.RefreshData();
    Repaint();
    Command(CPriceTab::kIdUserBlock);
    ASSERT_TRUE(PullDownShown());
    const struct {
        const char* caption;
        bool checked;
    } shown[] = {{"自選股", false}, {"銀行觀察", false}, {"銀行觀察", true}};
    ASSERT_EQ(strip.GetPullDownButtons().size(), std::size(shown) + 1);
    for (size_t i = 0; i < std::size(shown); ++i) {
        EXPECT_EQ(U8(strip.GetPullDownButtons()[i].GetCaption(1)), shown[i].caption) << i;
        EXPECT_EQ(strip.GetPullDownButtons()[i].GetCheck() != FALSE, shown[i].checked) << i;
    }
    const struct {
        UINT id;
        const char* asked;
        bool inSimplified, inTraditional;
    } clicks[] = {{4662, "银行观察", true, true}, {4663, "銀行觀察", true, false}};
    for (const auto& c : clicks) {
        Command(c.id);
        EXPECT_EQ(U8(frame->GetPendingUserBlockName()), c.asked) << c.id;
        pt::Pump();
        EXPECT_EQ(In(L"银行观察", m), c.inSimplified) << c.id;
        EXPECT_EQ(In(L"銀行觀察", m), c.inTraditional) << c.id;
    }
}

TEST_F(PriceTabTest, ANotInAnyBlockMerchandiseWithTwoBlocksOpensThePullDownToo)
{
    owner.SetMerch(Merch(L"600000", 1));
    AddBlock(L"短线");
    Repaint();
    Command(CPriceTab::kIdUserBlock);
    EXPECT_TRUE(PullDownShown());
    EXPECT_TRUE(frame->GetPendingUserBlockName().IsEmpty());
    Command(4662);
    EXPECT_EQ(U8(frame->GetPendingUserBlockName()), "短线");
    pt::Pump();
    EXPECT_TRUE(In(L"短线", Merch(L"600000", 1)));
    EXPECT_TRUE(strip.IsUserBlockButtonOn());
}

TEST_F(PriceTabTest, TheButtonFollowsTheStoreAndTheFramesAnswers)
{
    CMerch* m = Merch(L"600000", 1);
    owner.SetMerch(m);
    strip.RefreshData();
    EXPECT_FALSE(strip.IsUserBlockButtonOn());
    // A change made elsewhere (another view, the block dialogs) reaches the button.
    Blocks().AddMerchToUserBlock(m, defaultName);
    EXPECT_TRUE(strip.IsUserBlockButtonOn());
    Blocks().DelMerchFromUserBlock(m, defaultName);
    EXPECT_FALSE(strip.IsUserBlockButtonOn());
    // The frame's confirmed addition shows checked before the store holds it.
    strip.UpdateUserBlockButton(true);
    EXPECT_TRUE(strip.IsUserBlockButtonOn());
    // Only merchandise and block changes are re-read.
    Blocks().Notify(CSubjectUserBlock::EUBUAll);
    EXPECT_TRUE(strip.IsUserBlockButtonOn());
    Blocks().Notify(CSubjectUserBlock::EUBUBlock);
    EXPECT_FALSE(strip.IsUserBlockButtonOn());
    strip.UpdateUserBlockButton(false);
    EXPECT_FALSE(strip.IsUserBlockButtonOn());
}

TEST_F(PriceTabTest, APaintLaysOutLabelsTipsAndMark)
{
    CMerch* m = Merch(L"600000", 1);
    owner.SetMerch(m);
    CStringArray names;
    ASSERT_TRUE(CBlockConfig::Instance()->GetCloudBlockNameByMerch(m, names));
    CMarkManager::Instance().SetMark(m, T_MarkData(EMT_Text, L"关注业绩"));
    Repaint();
    EXPECT_TRUE(strip.HasBlockLabels());
    CString all;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        all += (i ? L" " : L"") + names[i];
    EXPECT_EQ(U8(strip.GetBlocksTip()), U8(all));  // every name, one blank between, none trailing
    // The labels' band is the middle third, 20 pixels high, left of the buttons.
    const CRect& rcBlocks = strip.GetBlocksRect();
    EXPECT_EQ(rcBlocks.top, 2 + 76 / 3 + 2);  // the band of 25 moved in by (25 - 20) / 2
    EXPECT_EQ(rcBlocks.Height(), 21);
    EXPECT_EQ(rcBlocks.left, 5);
    EXPECT_LE(rcBlocks.right, strip.GetUserBlockButton().GetRect().left);
    // A text mark is drawn as "T" and tips its text.
    EXPECT_EQ(U8(strip.GetMarkTip()), "关注业绩");
    EXPECT_FALSE(strip.GetMarkRect().IsRectEmpty());
    // Both buttons sit at the right edge, 13 pixels from the top and the bottom.
    const CRect rcDiag = strip.GetDiagnoseButton().GetRect();
    const CRect rcOpt = strip.GetUserBlockButton().GetRect();
    EXPECT_EQ(rcDiag.right, 520 - 5);
    EXPECT_EQ(rcDiag.top, 2 + 13);
    EXPECT_EQ(rcOpt.bottom, 80 - 2 - 13);

    // Numbered marks tip nothing; the mark's place is kept when none is drawn.
    CMarkManager::Instance().SetMark(m, EMT_3);
    Repaint();
    EXPECT_TRUE(strip.GetMarkTip().IsEmpty());
    const CRect rcMark = strip.GetMarkRect();
    CMarkManager::Instance().RemoveMark(m);
    Repaint();
    EXPECT_EQ(strip.GetMarkRect(), rcMark);

    // Tips over the labels and the mark.
    CMarkManager::Instance().SetMark(m, T_MarkData(EMT_Text, L"关注业绩"));
    Repaint();
    pt::MouseMove(strip.m_hWnd, rcBlocks.left + 3, rcBlocks.CenterPoint().y);
    pt::Pump();
    EXPECT_TRUE(strip.GetBlocksTipWnd().IsShowing());
    EXPECT_EQ(U8(strip.GetBlocksTipWnd().GetShowText()), U8(all));
    const CRect rcText = strip.GetMarkRect();
    pt::MouseMove(strip.m_hWnd, rcText.CenterPoint().x, rcText.CenterPoint().y);
    pt::Pump();
    EXPECT_FALSE(strip.GetBlocksTipWnd().IsShowing());
    EXPECT_TRUE(strip.GetMarkTipWnd().IsShowing());
    EXPECT_EQ(U8(strip.GetMarkTipWnd().GetShowText()), "关注业绩");
}

TEST_F(PriceTabTest, WithoutMerchandiseNothingIsDrawn)
{
    owner.SetMerch(nullptr);
    strip.Invalidate();
    pt::Pump();
    EXPECT_FALSE(strip.HasBlockLabels());
    EXPECT_FALSE(strip.GetUserBlockButton().GetRect().Width() > 0);  // never placed
    // A strip too low for its buttons places none and still draws the rest.
    owner.SetMerch(Merch(L"600000", 1));
    strip.MoveWindow(0, 0, 520, 40);
    Repaint();
    EXPECT_TRUE(strip.HasBlockLabels());
    EXPECT_FALSE(strip.GetUserBlockButton().GetRect().Width() > 0);
}

TEST_F(PriceTabTest, ThePriceBandTakesTheColourOfThePriceAgainstTheReference)
{
    CMerch* stock = Merch(L"600000", 1);
    ASSERT_NE(stock, nullptr);
    owner.SetMerch(stock);
    CRealtimePrice* p = stock->GetOrCreateRealtimePrice();
    CFaceScheme* face = CFaceScheme::Instance();
    const COLORREF rise = face->GetSysColorEx(ESCRise), fall = face->GetSysColorEx(ESCFall);
    const struct {
        float latest, prevClose;
        bool risePixels, fallPixels;
    } cases[] = {
        {10.56f, 10.f, true, false},
        {9.71f, 10.f, false, true},
        {10.f, 10.f, false, false},      // at the reference: flat, no arrow
        {0.000001f, 10.f, false, false}, // no trade yet: flat, no change
    };
    for (const auto& c : cases) {
        p->m_fPriceNew = c.latest;
        p->m_fPricePrevClose = c.prevClose;
        Repaint();
        ASSERT_TRUE(strip.HasBlockLabels());
        // The price band is the bottom third: latest price, arrow, change, percentage.
        const pt::Capture shot = pt::CaptureWindow(strip.m_hWnd);
        bool sawRise = false, sawFall = false;
        for (int y = 2 + 2 * 76 / 3; y < 78; ++y)
            for (int x = 5; x < 300; ++x) {
                sawRise = sawRise || shot.at(x, y) == rise;
                sawFall = sawFall || shot.at(x, y) == fall;
            }
        EXPECT_EQ(sawRise, c.risePixels) << c.latest;
        EXPECT_EQ(sawFall, c.fallPixels) << c.latest;
    }
}

TEST_F(PriceTabTest, DiagnoseOpensTheConfiguredPageForTheMerchandise)
{
    owner.SetMerch(Merch(L"600000", 1));
    frame->MoveWindow(0, 0, 1600, 1000);  // larger than the page: it is centred at its size
    // Not configured: no empty window, the user is told.
    std::vector<std::wstring> toasts;
    const app_services::ToastSink oldToast = app_services::SetToastSink(
        [&](HWND, HWND, std::vector<std::wstring> t, int, bool, int, bool) { toasts.insert(toasts.end(), t.begin(), t.end()); });
    Command(CPriceTab::kIdDiagnose);
    app_services::SetToastSink(oldToast);
    EXPECT_FALSE(frame->GetNewCommentDlg()->IsWindowVisible());
    EXPECT_EQ(toasts, std::vector<std::wstring>{L"没有配置地址!"});
    CUrlConfig::Instance()->SetUrl(L"zhengu", L"https://f10.example.com/diag?from=pc");
    Command(CPriceTab::kIdDiagnose);
    CDlgNewCommentIE* dlg = frame->GetNewCommentDlg();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_EQ(U8(dlg->GetWndCef().GetUrl()), "https://f10.example.com/diag?from=pc&code=600000");
    CString title;
    dlg->GetWindowText(title);
    EXPECT_EQ(U8(title), "诊股");
    CRect rc;
    dlg->GetWindowRect(&rc);
    EXPECT_EQ(rc.Size(), CSize(1024, 700));
    // The window-size list of the configuration may rename and resize it.
    dlg->ShowWindow(SW_HIDE);
    CUrlConfig::Instance()->SetUrl(L"zhengu", L"");
}

TEST_F(PriceTabTest, StripRenderedInBothSkins)
{
    const int oldSkin = CSkinManager::GetSkinType();
    CMerch* stock = Merch(L"600000", 1);
    ASSERT_NE(stock, nullptr);
    CRealtimePrice* p = stock->GetOrCreateRealtimePrice();
    p->m_fPricePrevClose = 10.f;
    p->m_fPriceNew = 10.56f;
    Blocks().AddMerchToUserBlock(stock, defaultName);
    AddBlock(L"短线");
    CMarkManager::Instance().SetMark(stock, T_MarkData(EMT_Text, L"关注"));
    owner.SetMerch(stock);
    strip.RefreshData();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        owner.SkinNotifyUpdate(ESFUColor);
        Repaint();
        EXPECT_TRUE(pt::RenderToPng(strip.m_hWnd, pt::OutputPath(skin ? "price_tab_white.png" : "price_tab_black.png")));
        const pt::Capture shot = pt::CaptureWindow(strip.m_hWnd);
        EXPECT_EQ(shot.at(3, 40), owner.GetIoViewColor(ESCBackground)) << "the owner's background";
        EXPECT_EQ(shot.at(100, 79), CSkinManager::Ins()->GetOneColor(33)) << "the bottom line";
        // The pull-down of the two blocks, in the skin's pictures.
        Command(CPriceTab::kIdUserBlock);
        ASSERT_TRUE(PullDownShown());
        strip.GetPullDown()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        pt::Pump();
        EXPECT_TRUE(pt::RenderToPng(strip.GetPullDown()->m_hWnd,
                                    pt::OutputPath(skin ? "price_tab_pulldown_white.png" : "price_tab_pulldown_black.png")));
        Command(CPriceTab::kIdUserBlock);
        EXPECT_FALSE(PullDownShown());
    }
    // Falling, not in a block, without a mark.
    p->m_fPriceNew = 9.71f;
    Blocks().DelMerchFromUserBlock(stock, defaultName);
    CMarkManager::Instance().RemoveMark(stock);
    strip.RefreshData();
    Repaint();
    EXPECT_TRUE(pt::RenderToPng(strip.m_hWnd, pt::OutputPath("price_tab_fall_white.png")));
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

TEST(PriceTabCode, ABlockIndexShowsTheCodeAfterItsLastDash)
{
    const struct {
        const wchar_t* code;
        const char* shown;
    } cases[] = {
        {L"IDX-BK-0475", "0475"},
        {L"IDX-880001", "880001"},
        {L"IDX880001", "IDX880001"},   // no dash: as it is
        {L"600000", "600000"},
        {L"CU-2406", "CU-2406"},       // not a block index
        {L"IDX-", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(U8(CPriceTab::GetShownCode(c.code)), c.shown) << U8(c.code);
}
