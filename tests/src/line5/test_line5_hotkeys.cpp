// The frame's hot keys in both programs: the second keeps them in a map by key, the keyboard
// spirit's list made again from it in key order, and leaves the user blocks' entries to their
// own message; the first keeps its list with them.
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/session_support.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/HotKey.h"
#include "commonlib/PathFactory.h"
#include "indicalc/FormulaLib.h"
#include "line5/Line5Program.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

// The frame with its hot-key building reachable.
struct HotKeyFrame : CMainFrame {
    using CMainFrame::BuildHotKeyList;
};

bool IsUserBlockEntry(const CHotKey& HotKey)
{
    return HotKey.m_eHotKeyType == EHKTBlockName && CUserBlockManager::Instance()->GetBlock(HotKey.m_StrName) != nullptr;
}

TEST(Line5FrameHotKeys, MapByKeyInLine5ListWithUserBlocksInVexa)
{
    for (bool bLine5 : {false, true}) {
        SetLine5Program(bLine5);
        NoRestartApp app;
        CAbsCenterManager* center = nullptr;
        HotKeyFrame* frame = nullptr;
        HWND hFrame = nullptr;
        CMPIChildFrame* page = nullptr;
        CPlexarView* host = nullptr;
        const auto home = apptest::MakeTestHome(bLine5 ? "l5hotkeys5" : "l5hotkeys4");
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"hotkeyuser", center, frame, hFrame, page, host));
        ASSERT_GT(CUserBlockManager::Instance()->GetBlockCount(), 0);
        frame->BuildHotKeyList();
        const CArray<CHotKey, const CHotKey&>& list = frame->GetHotKeys();
        ASSERT_GT(list.GetSize(), 100);
        int userBlocks = 0;
        for (INT_PTR i = 0; i < list.GetSize(); ++i)
            userBlocks += IsUserBlockEntry(list[i]);
        const CHotKeyMap& map = frame->GetHotKeyMap();
        if (!bLine5) {
            EXPECT_TRUE(map.empty());
            EXPECT_GT(userBlocks, 0);
        } else {
            EXPECT_EQ(userBlocks, 0) << "the user blocks join on their own message";
            ASSERT_EQ(size_t(list.GetSize()), map.size());
            INT_PTR i = 0;
            for (const auto& [key, hot] : map) {
                EXPECT_EQ(list[i].m_StrKey, hot.m_StrKey) << i;
                EXPECT_EQ(list[i].m_iMarketId, hot.m_iMarketId) << i;
                ++i;
            }
            // The built-in entries are filed under type 1, the merchandise under type 0.
            EXPECT_EQ(map.count(T_ShortKey(L"60", L"", 0, 1)), 1u);
            EXPECT_EQ(map.count(T_ShortKey(L"600000", L"", 1, 0)), 1u);
            // The user blocks join as their message does it.
            CUserBlockManager::Instance()->BuildUserBlockHotKeyList(frame->GetHotKeyMap());
            frame->RemakeHotKeyList();
            int joined = 0;
            for (INT_PTR k = 0; k < frame->GetHotKeys().GetSize(); ++k)
                joined += IsUserBlockEntry(frame->GetHotKeys()[k]);
            EXPECT_GT(joined, 0);
        }
        frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
        SetLine5Program(false);
    }
}

// The indicators message reads the formulas again; a formula a view holds stays the same object.
TEST(Line5FrameHotKeys, TheIndicatorsMessageReloadsTheFormulasInPlace)
{
    SetLine5Program(true);
    NoRestartApp app;
    CAbsCenterManager* center = nullptr;
    HotKeyFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    const auto home = apptest::MakeTestHome("l5formulas");
    CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
    ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"formulauser", center, frame, hFrame, page, host));
    CFormulaLib* lib = CFormulaLib::instance();
    ASSERT_NE(lib, nullptr);
    CFormularContent* held = lib->GetFomular(L"MACD");
    ASSERT_NE(held, nullptr);
    const CString text = held->formular;
    ASSERT_FALSE(text.IsEmpty());
    held->formular = L"X:CLOSE;";  // changed in memory only
    frame->SendMessage(0x637, 0, 0);
    EXPECT_EQ(lib->GetFomular(L"MACD"), held) << "the object a view holds";
    EXPECT_EQ(held->formular, text) << "read again from its store";
    frame->DestroyWindow();
    apptest::EndOfflineSession(app, center);
    apptest::RemoveTestHome(home);
    SetLine5Program(false);
}

} // namespace
