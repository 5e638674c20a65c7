// The main-force monitoring view: which plug-in replies reach its panel, the context menu in a
// page and none in the monitoring window, F7, the layout element (settings escaped, rows kept)
// and the picture of the view in the monitoring window in both skins.
#include "ioview/panels/IoViewMainMonitoring.h"

#include "analysis_test_support.h"
#include "picture_checks.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/alarm/DlgImmediateMonitoring.h"
#include "dialog/alarm/DlgMainMontiorInfo.h"
#include "plugquote/PluginComm.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

using namespace analysistest;
namespace pt = platform::test;

namespace {

// Counts how often the base class's own handling reaches its menu and zoom hooks. A test can then
// tell a message that got through from one that was held back, without a real menu opening.
class CTestMonitoring : public CIoViewMainMonitoring {
public:
    int iMenus = 0;
    int iZooms = 0;
    // While this is false, ToggleZoom passes on to the base class, so the answer is that of a view
    // with no page view around it.
    bool bZoomable = false;

protected:
    void ShowContextMenu() override { ++iMenus; }
    bool ToggleZoom() override
    {
        if (!bZoomable)
            return CIoViewMainMonitoring::ToggleZoom();
        ++iZooms;
        return true;
    }
};

// A plug-in reply of any type number.
class CAnyReply : public CMmiQuotePluginBase {
public:
    explicit CAnyReply(int iType) : CMmiQuotePluginBase(E_PluginCommType(iType)) {}
    CMmiQuotePluginBase* Clone() const override { return new CAnyReply(*this); }
};

// The market name carries an ampersand, angle brackets and quotes as entities, so writing it back
// unescaped would give XML that no longer parses or reads differently. Two tests share the element
// and both rely on its two rows. The text isn't plain ASCII, so each parse of it names UTF-8.
const char kMonitorElement[] =
    "<IoView IoViewType=\"IoViewMainMonitoring\" MerchCode=\"\" MakretId=\"-1\" MM_MarketId=\"2005\" "
    "MM_MarketName=\"A&amp;B &lt;板块&gt; &quot;甲&quot;\" RangeIndex=\"0\" ValueIndex=\"1\" CondictIndex=\"1\" "
    "MMValue=\"500.000\" Sound=\"1\" Tipwind=\"0\" MMLeft=\"2\">"
    "<MM_Data>"
    "<MM_Row time=\"14:31:05\" code=\"600001\" name=\"甲股份\" new=\"10.52\" rise=\"0.32\" rise_per=\"3.14%\" dir=\"A\" vol=\"1200\"/>"
    "<MM_Row time=\"14:32:40\" code=\"000002\" name=\"乙股份\" new=\"8.10\" rise=\"-0.12\" rise_per=\"-1.46%\" dir=\"B\" vol=\"860\"/>"
    "</MM_Data></IoView>";

// The view is declared after the center it points to and is therefore destructed first. The host
// is the parent window, so it is created before the view and destroyed after it.
class MainMonitoring : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 640, 300, nullptr, nullptr));
        // Set before Create, so code that runs during creation already finds a center.
        view.SetCenterManager(&center);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 640, 300), &host, 1));
    }
    void TearDown() override
    {
        view.DestroyWindow();
        host.DestroyWindow();
    }
    CWnd host;
    CRecordingCenter center;
    CTestMonitoring view;
};

}  // namespace

TEST_F(MainMonitoring, OnlyMonitoringRepliesReachThePanel)
{
    // The loop below dereferences GetDialog() without a check, so the panel has to exist first.
    ASSERT_TRUE(view.HasDialogWindow());
    const struct {
        int type;
        int reached;
    } cases[] = {{12, 1}, {22, 1}, {10025, 0}, {13, 0}, {21, 0}};
    // The panel's count runs on over the cases, so each case looks at the growth: type 12 takes it
    // from 0 to 1, type 22 from 1 to 2, and the last three leave it at 2.
    int iBefore = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CAnyReply Reply(c.type);
        view.OnVDataPluginResp(&Reply);
        EXPECT_EQ(view.GetDialog()->GetReceivedCount() - iBefore, c.reached);
        iBefore = view.GetDialog()->GetReceivedCount();
    }
    // Reaching the panel and being taken are two separate steps: two replies were counted as
    // received, yet no monitoring data was stored.
    EXPECT_EQ(view.GetDialog()->GetMonitorDataCount(), 0) << "nothing is taken while the monitoring is off";
}

TEST_F(MainMonitoring, TheContextMenuOpensInAPageButNotInTheMonitoringWindow)
{
    MSG Msg{};
    // The message goes straight to PreTranslateMessage and never through the queue, so the
    // returned value shows directly whether the view consumed it.
    Msg.hwnd = view.m_hWnd;
    Msg.message = WM_RBUTTONUP;
    EXPECT_TRUE(view.PreTranslateMessage(&Msg));
    EXPECT_EQ(view.iMenus, 1);
    // With the flag set, the message is still consumed. If it went on to the default window
    // procedure, that would turn the button release into WM_CONTEXTMENU.
    view.SetHideRightMenu(1);
    EXPECT_TRUE(view.PreTranslateMessage(&Msg)) << "swallowed";
    EXPECT_EQ(view.iMenus, 1);
    // F7 is handled only on a shown view with a page view to zoom.
    view.bZoomable = true;
    EXPECT_TRUE(view.TestKeyDown(VK_F7, 1, 0));
    EXPECT_EQ(view.iZooms, 1);
    EXPECT_FALSE(view.TestKeyDown(VK_F8, 1, 0));
    // bZoomable stays true here, so only the hidden state can make F7 fail. The count still at 1
    // shows that the zoom was not even tried.
    view.ShowWindow(SW_HIDE);
    EXPECT_FALSE(view.TestKeyDown(VK_F7, 1, 0));
    EXPECT_EQ(view.iZooms, 1);
    // Shown again, so that the missing page view is the one condition left to refuse the key.
    view.ShowWindow(SW_SHOW);
    view.bZoomable = false;
    EXPECT_FALSE(view.TestKeyDown(VK_F7, 1, 0)) << "no page view around the view";
}

TEST_F(MainMonitoring, TheElementKeepsTheSettingsEscapedAndTheRows)
{
    TiXmlDocument Doc;
    Doc.Parse(kMonitorElement, nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(Doc.Error());
    ASSERT_TRUE(view.FromXml(Doc.RootElement()));
    ASSERT_EQ(view.GetDialog()->GetRows().size(), 2u);
    // Row and column count from 0: the second row's third attribute, after time and code, is the
    // name.
    EXPECT_EQ(view.GetDialog()->GetRows()[1][2], CString(L"乙股份"));
    // Grid row 1 shows data row 0, because the grid's row 0 is not a data row.
    EXPECT_EQ(CString(view.GetDialog()->GetGrid().GetItemText(1, 1)), CString(L"600001"));
    const CString StrXml = view.ToXml();
    TiXmlDocument Back;
    // The converted text is copied into a std::string before the parse. The parser replaces
    // entities with their characters, so the comparison below uses the plain market name and holds
    // only if ToXml escaped it.
    Back.Parse(std::string(CW2A(StrXml, CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(Back.Error()) << Back.ErrorDesc();
    const TiXmlElement* pRoot = Back.RootElement();
    EXPECT_STREQ(pRoot->Attribute("MM_MarketName"), "A&B <板块> \"甲\"");
    // Compared as text, so the three decimals have to survive the round trip too.
    EXPECT_STREQ(pRoot->Attribute("MMValue"), "500.000");
    EXPECT_STREQ(pRoot->Attribute("MMLeft"), "2");
    const TiXmlElement* pData = pRoot->FirstChildElement("MM_Data");
    ASSERT_NE(pData, nullptr);
    int n = 0;
    for (const TiXmlElement* p = pData->FirstChildElement("MM_Row"); p; p = p->NextSiblingElement("MM_Row"))
        ++n;
    EXPECT_EQ(n, 2);
    // Another view's element is refused.
    TiXmlDocument Other;
    Other.Parse("<IoView IoViewType=\"IoViewMainCost\"/>");
    EXPECT_FALSE(view.FromXml(Other.RootElement()));
}

TEST_F(MainMonitoring, TheDefaultElementIsOneIoViewWithTheFaceAndTheSettings)
{
    const CString StrXml = view.GetDefaultXML();
    TiXmlDocument Doc;
    Doc.Parse(std::string(CW2A(StrXml, CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(Doc.Error()) << Doc.ErrorDesc();
    const TiXmlElement* pRoot = Doc.RootElement();
    EXPECT_STREQ(pRoot->Value(), "IoView");
    // No sibling follows the root, so the text can be placed in a layout as a single element.
    EXPECT_EQ(pRoot->NextSiblingElement(), nullptr);
    EXPECT_STREQ(pRoot->Attribute("MakretId"), "-1");
    EXPECT_STREQ(pRoot->Attribute("MM_MarketId"), "-1");
    // Without rows the data element is left out altogether, not written empty.
    EXPECT_EQ(pRoot->FirstChildElement(), nullptr);
    // A null merchandise is ignored.
    CMerch* pMerch = center.Add(0, 1, L"600001", L"甲股份");
    view.OnVDataMerchChanged(1, L"600001", pMerch);
    // The null call has to follow the real one: in the other order the final check would pass even
    // if null cleared the merchandise.
    view.OnVDataMerchChanged(-1, L"", nullptr);
    EXPECT_EQ(view.GetMerchXml(), pMerch);
}

TEST(MainMonitoringHost, TheMonitoringWindowHostsTheViewInBothSkins)
{
    // The skin is shared by the whole process, so the one found here is put back after the loop
    // for the tests that follow.
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        auto* pDlg = new CDlgImmediateMonitoring;
        ASSERT_TRUE(pDlg->Create(CDlgImmediateMonitoring::IDD, nullptr));
        pDlg->MoveWindow(0, 0, 700, 320);
        pDlg->ShowWindow(SW_SHOW);
        CIoViewMainMonitoring* pView = pDlg->GetView();
        ASSERT_NE(pView, nullptr);
        // The window itself sets the flag that makes the view swallow the right button.
        EXPECT_EQ(pView->GetHideRightMenu(), 1);
        ASSERT_TRUE(pView->HasDialogWindow());
        TiXmlDocument Doc;
        Doc.Parse(kMonitorElement, nullptr, TIXML_ENCODING_UTF8);
        ASSERT_TRUE(pView->FromXml(Doc.RootElement()));
        pView->SkinNotifyUpdate(E_SkinFaceUpdate(1));
        // Lets the queued messages, painting among them, be handled before the picture is taken.
        pt::Pump();
        EXPECT_TRUE(picture::SavedWithItsTexts(pDlg->GetSafeHwnd(), std::string("main_monitoring_host_") +
                                                                          (skin ? "white" : "black") + ".png"));
        // The hosted view lists its two hits below the controls.
        const pt::Capture cap = pt::CaptureWindow(pView->m_hWnd);
        // Taking the most frequent colour as the background lets one measurement serve both the
        // black and the white skin.
        const CRect rcText = picture::InkBounds(cap, CRect(0, 0, cap.width, cap.height), picture::MostFrequent(cap));
        EXPECT_GT(rcText.Height(), 30) << "a header and two rows";
        EXPECT_GT(rcText.Width(), cap.width / 2);
        pDlg->DestroyWindow();
        // Destroying the window does not free the dialog object, so it is deleted here separately.
        delete pDlg;
        pt::Pump();
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}
