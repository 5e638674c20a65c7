// The skin manager: lookups follow a skin switch, the switch is announced and
// remembered (a damaged file of the remembered skins kept aside), image paths
// resolve to files of the skin in force.
#include "commonlib/PathFactory.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/SkinManager.h"
#include "damagedfile.h"
#include "gdiplus.h"
#include "quotemodel/UiNotify.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// Weights red, green and blue by 299, 587 and 114, which add up to 1000, so the result stays
// within 0 (black) and 255 (white). Pure green gives 255 * 587 / 1000 = 149, pure blue just 29.
int Luma(COLORREF c)
{
    return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000;
}

// Keeps the kinds of notice in the order they arrive, and the colour a lookup gave at that very
// moment. This shows whether the manager had already switched when it told its receivers.
class CRecordingReceiver : public IUiNotifyMsg {
public:
    bool UiNotifyUpdate() override { return false; }
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override
    {
        m_kinds.push_back(eUpdate);
        // What a view does on a skin change: look the colours up again.
        m_backgroundSeen = CSkinManager::Ins()->GetOneColor(ESOCTabBk);
    }
    std::vector<E_SkinFaceUpdate> m_kinds;
    // CLR_INVALID is not a colour RGB() can produce, so a test that compares this field fails if
    // the notice did not come.
    COLORREF m_backgroundSeen = CLR_INVALID;
};

class SkinManagerTest : public ::testing::Test {
protected:
    // The manager is a singleton and its skin outlives a test. Starting on black and going back to
    // black afterwards keeps the tests independent of their order.
    void SetUp() override { ASSERT_TRUE(CSkinManager::Ins()->ChangeSkinType(ESTBlack, L"", false)); }
    void TearDown() override { CSkinManager::Ins()->ChangeSkinType(ESTBlack, L"", false); }
    // Asks for the instance on each call instead of keeping a pointer, because one test purges the
    // manager and a stored pointer would then be stale.
    CSkinManager* Skin() { return CSkinManager::Ins(); }
};

TEST_F(SkinManagerTest, TableGivesDarkBlackSkinAndLightWhiteSkin)
{
    // Backgrounds dark / light, texts the other way round: catches swapped columns.
    struct Case {
        int index;
        // Chooses the pair of bounds below: a background must be dark in black and light in white,
        // a text the reverse.
        bool background;
    } const cases[] = {{ESOCTabBk, true},      {ESOCToolBarBk, true}, {ESOCMenuBk, true},
                       {ESOCRichBk, true},     {ESOCMenuText, false}, {ESOCRichText, false},
                       {ESOCStaticText, false}};
    for (const Case& c : cases) {
        int black = Luma(Skin()->GetOneColor(c.index, ESTBlack));
        int white = Luma(Skin()->GetOneColor(c.index, ESTWhite));
        if (c.background) {
            // The bounds leave a wide gap, 80 against 200, so shades may be tuned without breaking
            // the test, while swapped skins fail on both lines.
            EXPECT_LT(black, 80) << c.index;
            EXPECT_GT(white, 200) << c.index;
        } else {
            EXPECT_GT(black, 150) << c.index;
            EXPECT_LT(white, 110) << c.index;
        }
    }
    // Every colour and triple callers use is in the table.
    for (int i : {0, 1, 2, 5, 8, 9, 10, 12, 13, 16, 19, 20, 21, 22, 23, 24, 25, 31, 32, 35, 39, 43, 47, 49, 51, 55, 57}) {
        DWORD dw = 0;
        EXPECT_TRUE(Skin()->GetOneColor(static_cast<E_SkinOneColor>(i), dw)) << i;
    }
    for (int i = 0; i < ESTCThreeColorCount; ++i) {
        COLORREF a, b, c;
        EXPECT_TRUE(Skin()->GetThreeColor(i, a, b, c)) << i;
    }
    DWORD dw = 0;
    // The count is the first index past the end of the table, so it must be refused.
    EXPECT_FALSE(Skin()->GetOneColor(static_cast<E_SkinOneColor>(ESOCOneColorCount), dw));
    // A bad index gives 0 here, which is also the value of RGB black. The form with the
    // out-parameter can tell the two apart through its result.
    EXPECT_EQ(0u, Skin()->GetOneColor(-1));
}

TEST_F(SkinManagerTest, SwitchChangesLookupsAndNotifiesReceivers)
{
    // These values are taken while the fixture's black skin is in force. Taken after the switch,
    // the comparisons below would compare white with white.
    const COLORREF oneBlack = Skin()->GetOneColor(ESOCTabBk);
    const T_SkinThreeColor threeBlack = Skin()->GetThreeColor(ESTCTabText);
    CString searchBlack;
    ASSERT_TRUE(Skin()->GetImagePath(ESIPSearch, searchBlack));
    int idBlack = -1;
    ASSERT_TRUE(Skin()->GetImageID(ESIIImage3, idBlack));

    CRecordingReceiver receiver;
    CUiNotifyCenter::GetInistance()->Register(&receiver);
    // The third argument is left at its default, and a notice is expected. It has to arrive inside
    // this call, since the receiver is unregistered on the next line and no messages are pumped.
    ASSERT_TRUE(Skin()->ChangeSkinType(ESTWhite, L"alice"));
    CUiNotifyCenter::GetInistance()->UnRegister(&receiver);

    EXPECT_EQ(ESTWhite, CSkinManager::GetSkinType());
    ASSERT_EQ(1u, receiver.m_kinds.size());
    EXPECT_EQ(ESFUSkin, receiver.m_kinds[0]);
    // The receiver already saw the new skin's colour when it was told.
    EXPECT_EQ(Skin()->GetOneColor(ESOCTabBk, ESTWhite), receiver.m_backgroundSeen);

    EXPECT_NE(oneBlack, Skin()->GetOneColor(ESOCTabBk));
    // The form without a skin must agree with the form that names the white one, so both read the
    // same table.
    EXPECT_EQ(Skin()->GetOneColor(ESOCTabBk, ESTWhite), Skin()->GetOneColor(ESOCTabBk));
    T_SkinThreeColor threeWhite = Skin()->GetThreeColor(ESTCTabText);
    EXPECT_NE(threeBlack.m_clrNormal, threeWhite.m_clrNormal);
    COLORREF a = 0, b = 0, c = 0;
    ASSERT_TRUE(Skin()->GetThreeColor(ESTCTabText, a, b, c));
    EXPECT_EQ(threeWhite.m_clrNormal, a);
    EXPECT_EQ(threeWhite.m_clrHover, b);
    EXPECT_EQ(threeWhite.m_clrSelect, c);

    CString searchWhite;
    ASSERT_TRUE(Skin()->GetImagePath(ESIPSearch, searchWhite));
    EXPECT_NE(searchBlack, searchWhite);
    // Find gives -1 when the text is absent. The folder in the path, with forward slashes, shows
    // which skin the file was taken from.
    EXPECT_NE(-1, searchWhite.Find(L"skin/white/"));
    EXPECT_NE(-1, searchBlack.Find(L"skin/black/"));
    int idWhite = -1;
    ASSERT_TRUE(Skin()->GetImageID(ESIIImage3, idWhite));
    EXPECT_NE(idBlack, idWhite);

    // The face scheme follows: the white skin's system background is light.
    EXPECT_GT(Luma(CFaceScheme::Instance()->GetSysColor(ESCBackground)), 200);
}

TEST_F(SkinManagerTest, InvalidTypeIsRefusedAndTypeIsRememberedPerUser)
{
    // 7 is no skin type. The call must fail and leave the skin in force untouched, not fall back
    // to some default.
    EXPECT_FALSE(Skin()->ChangeSkinType(7, L"bob"));
    EXPECT_EQ(ESTBlack, CSkinManager::GetSkinType());

    // Two users save different skins one after the other; carol's later choice must not overwrite
    // bob's.
    ASSERT_TRUE(Skin()->ChangeSkinType(ESTWhite, L"bob", false));
    ASSERT_TRUE(Skin()->ChangeSkinType(ESTBlack, L"carol", false));
    EXPECT_EQ(ESTWhite, Skin()->GetSavedSkinType(L"bob"));
    EXPECT_EQ(ESTBlack, Skin()->GetSavedSkinType(L"carol"));

    // A new manager starts from the last user's skin.
    ASSERT_TRUE(Skin()->ChangeSkinType(ESTWhite, L"bob", false));
    // Bob's white was set again just before, because carol's black was the last choice saved.
    // HasInstance is asked before the next Ins(), which makes a new manager.
    CSkinManager::Purge();
    EXPECT_FALSE(CSkinManager::HasInstance());
    EXPECT_TRUE(CSkinManager::Ins()->Initialize(true));
    EXPECT_EQ(ESTWhite, CSkinManager::GetSkinType());
    EXPECT_TRUE(CSkinManager::Ins()->IsNeedMicroTrade());
}

TEST_F(SkinManagerTest, DamagedSkinFileIsKeptAsideAndTheUsersReadBeforeTheDamageStay)
{
    const std::string path = std::string(CW2A(CPathFactory::GetPublicConfigPath() + L"SkinType.xml", CP_UTF8));
    // The text breaks off inside the second Skin element. Bob's record before it is complete, and
    // its type 1 reads back as the white skin.
    const std::string damaged = "<XMLDATA data=\"SkinType\" last=\"bob\"><Skin user=\"bob\" type=\"1\"/><Skin user=";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the manager opens the file. Binary mode keeps the bytes as written for the comparison below.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
    // Taking the notices empties the list, so the single one expected later belongs to this damage
    // and not to an earlier test.
    platform::sys::TakeDamagedFileNotices();
    // Saving carol's skin makes the manager deal with the damaged file: it sets a copy aside and
    // still carries over what it could read.
    ASSERT_TRUE(Skin()->ChangeSkinType(ESTBlack, L"carol", false));
    const std::vector<platform::sys::DamagedFileNotice> notices = platform::sys::TakeDamagedFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    std::ifstream copy(std::string(CW2A(notices[0].copy.c_str(), CP_UTF8)), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), std::istreambuf_iterator<char>()), damaged);
    EXPECT_EQ(ESTWhite, Skin()->GetSavedSkinType(L"bob"));
    EXPECT_EQ(ESTBlack, Skin()->GetSavedSkinType(L"carol"));
}

TEST_F(SkinManagerTest, ImagePathsResolveByGroupToLoadableStrips)
{
    struct Case {
        int image;
        const wchar_t* group;
        // The states lie one below the other at equal height, so the image height must divide
        // evenly: 4 states in 80 pixels are 20 each, while 82 would leave 2 over.
        UINT states;   // vertical states in the strip
    } const cases[] = {{ESIPTabButton, L"MainMenu", 3},      {ESIPExpandButton, L"HKSellInfo", 3},
                       {27, L"ToolBar//new", 4},             {27, L"ToolBar\\new", 4},
                       {61, L"ToolBar//old", 4},             {ESIPSearch, L"", 1},
                       {ESIPSplitTop, L"", 3},               {ESIPSubMenu1, L"MainMenu//SubMenu", 3}};
    for (const Case& c : cases) {
        for (E_SkinType skin : {ESTBlack, ESTWhite}) {
            CString path;
            ASSERT_TRUE(Skin()->GetImagePath(c.image, skin, path, c.group)) << c.image;
            // GDI+ reports a width of 0 for an image it could not load, so the next check also
            // catches a missing or broken file.
            Gdiplus::Image img(path.GetString());
            ASSERT_GT(img.GetWidth(), 0u) << c.image;
            EXPECT_EQ(0u, img.GetHeight() % c.states) << c.image;
        }
    }
    // The string form and the out-parameter form agree; unknown images give nothing.
    CString path;
    EXPECT_TRUE(Skin()->GetImagePath(ESIPCollapse, path, L"HKSellInfo"));
    EXPECT_EQ(path, Skin()->GetImagePath(ESIPCollapse, CString(L"HKSellInfo")));
    // The variable still holds the path found above, so the empty check after this call shows that
    // a failed lookup clears it.
    EXPECT_FALSE(Skin()->GetImagePath(5, path));
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_TRUE(Skin()->GetImagePath(999, CString()).IsEmpty());

    int id = -1;
    ASSERT_TRUE(Skin()->GetImageID(ESIIImage0, id));
    EXPECT_FALSE(Skin()->GetImagePathByID(id).IsEmpty());
    // The id was valid a moment ago; a refused index must set it back to -1 and not leave the old
    // one standing.
    EXPECT_FALSE(Skin()->GetImageID(static_cast<E_SkinImgID>(ESIICount), id));
    EXPECT_EQ(-1, id);
}

TEST_F(SkinManagerTest, TradeFontsAndColoursPerSkin)
{
    COLORREF errBlack = Skin()->GetTradeColor(13);
    ASSERT_TRUE(Skin()->ChangeSkinType(ESTWhite, L"", false));
    EXPECT_NE(errBlack, Skin()->GetTradeColor(13));
    EXPECT_EQ(0u, Skin()->GetTradeColor(999));

    LOGFONT lf;
    ASSERT_TRUE(Skin()->GetTradeFont(1, lf));
    // A negative lfHeight asks Windows for a character height, here 14 units, where a positive one
    // would mean the cell height.
    EXPECT_EQ(-14, lf.lfHeight);
    CFont* font = Skin()->GetTradeFont(1);
    ASSERT_NE(nullptr, font);
    // A second request gives the same object, so callers share one font and must not delete it.
    EXPECT_EQ(font, Skin()->GetTradeFont(1));
    EXPECT_EQ(nullptr, Skin()->GetTradeFont(99));
}

} // namespace
