// "Excel同步管理": the tree of synchronised blocks and merchandise, removals by the tree's items
// (the last merchandise takes its block along), the title's counts, what OK hands back, and
// the dialog as the user sees it in both skins, with and without a live view.
#include "dialog/export/DlgSyncExcel.h"

#include "app/PlexarApp.h"
#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "line5/Line5Program.h"
#include "platform_test.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace pt = platform::test;

namespace {

class DlgSyncExcelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto home = std::filesystem::path(std::getenv("VEXA_TEST_HOME")) / "dlg-sync-excel";
        std::filesystem::create_directories(home);
        T_CenterConfig c;
        c.m_uSeed = 3;
        c.m_bManualClock = true;
        c.m_iStartTime = GmtTimeFromMarketTime(2024, 6, 3, 10, 0, 0).GetTime();
        c.m_StrPrivateRoot = CString((home / "users").string().c_str());
        c.m_StrAccountFile = CString((home / "accounts.ini").string().c_str());
        center = CreateCenterManager(c);
        ASSERT_NE(center, nullptr);
        CArray<CMerch*, CMerch*> all;
        center->GetMerchManager()->GetAllMerchs(all);
        for (INT_PTR i = 0; i < all.GetSize() && merchs.size() < 4; ++i)
            if (all[i]->GetMarketId() == 1 && all[i]->GetCode().Left(2) == L"60")
                merchs.push_back(all[i]);
        ASSERT_EQ(merchs.size(), 4u);
    }
    void TearDown() override
    {
        pt::Pump();
        if (center)
            center->Release();
    }
    T_Block Block(const wchar_t* name, std::vector<CMerch*> list)
    {
        T_Block b;
        b.m_StrName = name;
        for (CMerch* m : list)
            b.m_aMerchs.Add(m);
        return b;
    }
    CArray<T_Block, const T_Block&> Given()
    {
        CArray<T_Block, const T_Block&> a;
        a.Add(Block(L"自选股", {merchs[0], merchs[1], merchs[2]}));
        a.Add(Block(L"观察", {merchs[3]}));
        return a;
    }
    // Runs EditBlocks with `act` inside the open dialog, which then ends with `end`.
    int Edit(CDlgSyncExcel& dlg, CArray<T_Block, const T_Block&>& edited, std::function<void(CDlgSyncExcel&)> act,
             UINT end)
    {
        auto old = platform::ui::SetModalHook([&](HWND h) {
            if (h != dlg.GetSafeHwnd())
                return false;
            act(dlg);
            ::PostMessageW(h, WM_COMMAND, end, 0);
            return false;
        });
        CArray<T_Block, const T_Block&> given = Given();
        int r = dlg.EditBlocks(given, edited);
        platform::ui::SetModalHook(old);
        return r;
    }
    static CString Title(CDlgSyncExcel& d)
    {
        CString s;
        d.GetWindowText(s);
        return s;
    }
    static HTREEITEM Child(CTreeCtrl& t, HTREEITEM parent, int n)
    {
        HTREEITEM h = t.GetChildItem(parent);
        while (h && n-- > 0)
            h = t.GetNextSiblingItem(h);
        return h;
    }

    CWinApp app{L"vexatest"};
    CAbsCenterManager* center = nullptr;
    std::vector<CMerch*> merchs;
};

TEST_F(DlgSyncExcelTest, RemovalsFollowTheTreeAndTheTitleCounts)
{
    CDlgSyncExcel dlg;
    CArray<T_Block, const T_Block&> edited;
    std::vector<CString> titles;
    int r = Edit(dlg, edited, [&](CDlgSyncExcel& d) {
        CTreeCtrl& t = d.GetTree();
        titles.push_back(Title(d));
        HTREEITEM first = t.GetRootItem();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(t.GetItemText(first), L"自选股");
        EXPECT_EQ(t.GetItemData(first), 0u) << "block items carry no merchandise";
        EXPECT_EQ(t.GetItemData(Child(t, first, 1)), DWORD_PTR(merchs[1]));
        d.RemoveItem(Child(t, first, 1));  // one merchandise
        titles.push_back(Title(d));
        HTREEITEM second = t.GetNextSiblingItem(first);
        d.RemoveItem(Child(t, second, 0));  // the last one of 观察: the block goes too
        titles.push_back(Title(d));
        EXPECT_EQ(t.GetNextSiblingItem(t.GetRootItem()), nullptr);
    }, IDOK);
    ASSERT_EQ(r, 1);
    EXPECT_EQ(titles, (std::vector<CString>{L"Excel同步管理(2-4)", L"Excel同步管理(2-3)", L"Excel同步管理(1-2)"}));
    ASSERT_EQ(edited.GetSize(), 1);
    EXPECT_EQ(edited[0].m_StrName, L"自选股");
    ASSERT_EQ(edited[0].m_aMerchs.GetSize(), 2);
    EXPECT_EQ(edited[0].m_aMerchs[0], merchs[0]);
    EXPECT_EQ(edited[0].m_aMerchs[1], merchs[2]);
}

// The removal menu: one item, command 1; the line-5 program's is the skinned, owner-drawn one.
struct MenuProbe : CDlgSyncExcel {
    bool skinned = false;
    UINT state = 0;
    UINT id = 0;
    CString text;
    UINT Track() { return TrackRemoveMenu(CPoint(10, 10)); }
    UINT TrackMenu(CMenu& Menu, CPoint) override
    {
        skinned = dynamic_cast<CNewMenu*>(&Menu) != nullptr;
        EXPECT_EQ(Menu.GetMenuItemCount(), 1u);
        state = Menu.GetMenuState(0, MF_BYPOSITION);
        id = Menu.GetMenuItemID(0);
        if (auto* p = dynamic_cast<CNewMenu*>(&Menu))
            p->GetMenuText(0, text, MF_BYPOSITION);
        else
            Menu.GetMenuString(0, text, MF_BYPOSITION);
        return id;
    }
};

TEST_F(DlgSyncExcelTest, TheLineFiveProgramsRemovalMenuIsSkinned)
{
    for (bool line5 : {false, true}) {
        SCOPED_TRACE(line5 ? "line 5" : "first program");
        SetLine5Program(line5);
        MenuProbe probe;
        EXPECT_EQ(probe.Track(), UINT(CDlgSyncExcel::kCmdRemove));
        EXPECT_EQ(probe.skinned, line5);
        EXPECT_EQ((probe.state & MF_OWNERDRAW) != 0, line5);
        EXPECT_EQ(probe.text, L"删除选中商品或板块");
    }
    SetLine5Program(false);
}

TEST_F(DlgSyncExcelTest, OnlyAChangedListConfirmedWithOkComesBack)
{
    struct Case {
        const char* what;
        bool remove;
        UINT end;
        int result;
    } cases[] = {{"OK without a change", false, IDOK, 0}, {"Cancel after a removal", true, IDCANCEL, 0},
                 {"OK after removing a block", true, IDOK, 1}};
    for (const Case& c : cases) {
        CDlgSyncExcel dlg;
        CArray<T_Block, const T_Block&> edited;
        int r = Edit(dlg, edited, [&](CDlgSyncExcel& d) {
            if (c.remove)
                d.RemoveItem(d.GetTree().GetRootItem());
        }, c.end);
        EXPECT_EQ(r, c.result) << c.what;
        EXPECT_EQ(edited.GetSize(), c.result ? 1 : 0) << c.what;
    }
}

TEST_F(DlgSyncExcelTest, ListChangeComparesBlocksByNameAndMerchandiseBySameness)
{
    auto list = [&](std::vector<T_Block> blocks) {
        CArray<T_Block, const T_Block&> a;
        for (auto& b : blocks)
            a.Add(b);
        return a;
    };
    const auto given = list({Block(L"甲", {merchs[0], merchs[1]}), Block(L"乙", {merchs[2]})});
    struct Case {
        const char* what;
        CArray<T_Block, const T_Block&> edited;
        bool changed;
    };
    std::vector<Case> cases;
    cases.push_back({"same blocks, other order", list({Block(L"乙", {merchs[2]}), Block(L"甲", {merchs[1], merchs[0]})}), false});
    cases.push_back({"a block fewer", list({Block(L"甲", {merchs[0], merchs[1]})}), true});
    cases.push_back({"a renamed block", list({Block(L"甲", {merchs[0], merchs[1]}), Block(L"丙", {merchs[2]})}), true});
    cases.push_back({"a merchandise fewer", list({Block(L"甲", {merchs[0]}), Block(L"乙", {merchs[2]})}), true});
    for (const Case& c : cases)
        EXPECT_EQ(CDlgSyncExcel::IsListChanged(c.edited, given), c.changed) << c.what;
}

TEST_F(DlgSyncExcelTest, PicturesInBothSkinsWithAndWithoutTheLiveView)
{
    for (int skin : {0, 1})
        for (bool live : {true, false}) {
            CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
            SetBlackSkin(skin == 0);
            CDlgSyncExcel dlg;
            dlg.SetLiveView(live);
            CArray<T_Block, const T_Block&> edited;
            bool noteShown = false;
            Edit(dlg, edited, [&](CDlgSyncExcel& d) {
                CWnd* note = d.GetDlgItem(CDlgSyncExcel::IDC_SYNC_NOTE);
                noteShown = note && note->IsWindowVisible();
                pt::Pump();
                EXPECT_TRUE(pt::RenderToPng(d.GetSafeHwnd(),
                                            pt::OutputPath(std::string("dlg_sync_excel_") + (skin ? "white" : "black") +
                                                           (live ? "" : "_file") + ".png")));
            }, IDCANCEL);
            EXPECT_EQ(noteShown, !live) << "the note that the live view needs LibreOffice";
        }
    CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
    SetBlackSkin(TRUE);
}

} // namespace
