// The menu bar's analysis pop-ups (every offered view type; the page-opening charts while the
// split is locked), the quote list's column schemes, the feature pop-up of mode 6 and the system
// pop-up after an offline login.
#include "app/session_support.h"
#include "app/MainFrm.h"
#include "ctrlpack/IoViewBase.h"
#include "dialog/login/DlgNewLogin.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/report/IoViewReport.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class AnalysisFrame : public CMainFrame {
public:
    int mask = -1;
    int mode = 0;
    int GetViewMenuMask() const override { return mask; }
    int GetConfigMode() const override { return mode; }
    using CMainFrame::BuildQuoteTableTypeMenu;
    using CMainFrame::BuildReportTypeMenu;
    using CMainFrame::GetAnalysisMenu;
    using CMainFrame::UpdateFeatureMenu;
    using CMainFrame::UpdateSystemMenu;

    // A menu bar of plain string items, each with an empty pop-up (or the given items).
    void SetBar(const std::vector<std::pair<const wchar_t*, std::vector<UINT>>>& popups)
    {
        m_menuMain.DestroyMenu();
        HMENU hBar = ::CreateMenu();
        for (const auto& [text, ids] : popups) {
            HMENU hPopup = ::CreatePopupMenu();
            for (UINT id : ids)
                ::AppendMenuW(hPopup, MF_STRING, id, (L"item" + std::to_wstring(id)).c_str());
            ::AppendMenuW(hBar, MF_POPUP | MF_STRING, UINT_PTR(hPopup), text);
        }
        m_menuMain.Attach(hBar);
    }
    CNewMenu& Bar() { return m_menuMain; }
    HMENU PopupAt(int i) const { return ::GetSubMenu(m_menuMain.GetSafeHmenu(), i); }
};

std::vector<UINT> Ids(CMenu* pMenu)
{
    std::vector<UINT> ids;
    for (int i = 0, n = pMenu ? pMenu->GetMenuItemCount() : 0; i < n; ++i)
        ids.push_back(pMenu->GetMenuItemID(i));
    return ids;
}

struct AnalysisMenuFixture : ::testing::Test {
    CPlexarApp app;
    CAbsCenterManager* center = nullptr;
    AnalysisFrame* frame = nullptr;
    HWND hFrame = nullptr;
    CMPIChildFrame* page = nullptr;
    CPlexarView* host = nullptr;
    fs::path home;

    void SetUp() override
    {
        home = apptest::UseTestHome("analysismenu");
        ASSERT_TRUE(apptest::OpenFrameWithBlankPage(app, L"menuuser", center, frame, hFrame, page, host));
    }
    void TearDown() override
    {
        OfflineLoginChosen = false;
        if (frame && ::IsWindow(hFrame))
            frame->DestroyWindow();
        apptest::EndOfflineSession(app, center);
        apptest::RemoveTestHome(home);
    }
};

TEST_F(AnalysisMenuFixture, ViewMenuOffersTheViewsOfTheMaskAndChartMenuThePageCharts)
{
    struct Case {
        int mask;
        bool offersMaskOne;  // an entry whose own mask is 1
    };
    for (const Case& c : {Case{-1, true}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.mask);
        frame->mask = c.mask;
        frame->GetAnalysisMenu(FALSE)->DestroyMenu();
        frame->GetAnalysisMenu(TRUE)->DestroyMenu();
        frame->BuildReportTypeMenu();
        const std::vector<UINT> views = Ids(frame->GetAnalysisMenu(FALSE));
        ASSERT_FALSE(views.empty());
        bool bMaskOne = false;
        for (UINT id : views) {
            EXPECT_NE(id, 33376u);
            const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectById(id);
            ASSERT_NE(pObject, nullptr) << id;
            EXPECT_FALSE(pObject->m_pRuntimeClass && pObject->m_pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CIoViewReport)))
                << id;
            bMaskOne = bMaskOne || pObject->m_iMenuMask == 1;
        }
        EXPECT_EQ(bMaskOne, c.offersMaskOne);
        // The charts that open their page, then the ranking, a separator and the two side-by-side views.
        const std::vector<UINT> charts = Ids(frame->GetAnalysisMenu(TRUE));
        ASSERT_GE(charts.size(), 4u);
        EXPECT_EQ(std::vector<UINT>(charts.end() - 4, charts.end()), (std::vector<UINT>{46029, 0, 46071, 46072}));
        EXPECT_EQ(charts.front(), 33351u);
        for (size_t i = 0; i + 4 < charts.size(); ++i)
            EXPECT_NE(CIoViewManager::FindIoViewObjectById(charts[i]), nullptr) << charts[i];
    }
}

TEST_F(AnalysisMenuFixture, AnalysisPopupFollowsTheSplitLockAndStaysWhenUnchanged)
{
    frame->SetBar({{L"系统(&S)", {}}, {L"分析(&F)", {}}, {L"帮助(&H)", {}}});
    const HMENU hFirst = frame->PopupAt(1);
    frame->BuildReportTypeMenu();  // puts the view pop-up in place
    EXPECT_EQ(frame->PopupAt(1), frame->GetAnalysisMenu(FALSE)->GetSafeHmenu());
    EXPECT_NE(frame->PopupAt(1), hFirst);
    frame->UpdateAnalysisMenu(TRUE);
    EXPECT_EQ(frame->PopupAt(1), frame->GetAnalysisMenu(TRUE)->GetSafeHmenu());
    const int count = frame->Bar().GetMenuItemCount();
    frame->UpdateAnalysisMenu(TRUE);  // already in place: untouched
    EXPECT_EQ(frame->PopupAt(1), frame->GetAnalysisMenu(TRUE)->GetSafeHmenu());
    EXPECT_EQ(frame->Bar().GetMenuItemCount(), count);
    CString StrText;
    frame->Bar().GetMenuText(1, StrText, MF_BYPOSITION);
    EXPECT_EQ(StrText, CString(L"分析(&F)"));
    frame->UpdateAnalysisMenu(FALSE);
    EXPECT_EQ(frame->PopupAt(1), frame->GetAnalysisMenu(FALSE)->GetSafeHmenu());
    // The pop-ups go with the frame, not with the bar.
    frame->Bar().RemoveMenu(1, MF_BYPOSITION);
}

TEST_F(AnalysisMenuFixture, QuoteListSchemesAreListedByNameOrType)
{
    auto& schemes = CIoViewReport::GetHeaderSchemeMap();
    const auto saved = schemes;
    schemes[3] = CIoViewReport::T_HeaderScheme();
    schemes[5].m_StrName = L"自选列";
    frame->BuildQuoteTableTypeMenu();
    CNewMenu* pViews = frame->GetAnalysisMenu(FALSE);
    const int n = pViews->GetMenuItemCount();
    ASSERT_GE(n, 2);
    EXPECT_EQ(pViews->GetMenuItemID(n - 1), 33376u);
    CMenu* pSchemes = pViews->GetSubMenu(n - 2);
    ASSERT_NE(pSchemes, nullptr);
    struct Row {
        UINT id;
        CString text;
    };
    CString StrType3;
    StrType3.Format(L"报价表类型%d", 3);
    for (const Row& r : {Row{46079, L"默认报价表类型"}, Row{46083, StrType3}, Row{46085, L"自选列"}}) {
        CString StrText;
        EXPECT_TRUE(pViews->GetMenuText(r.id, StrText, MF_BYCOMMAND)) << r.id;
        EXPECT_EQ(StrText, r.text) << r.id;
    }
    schemes = saved;
}

TEST_F(AnalysisMenuFixture, ModeSixDropsTheFeaturePopupAndItsBarToggle)
{
    for (int mode : {0, 6}) {
        SCOPED_TRACE(mode);
        frame->mode = mode;
        frame->SetBar({{L"系统(&S)", {}}, {L"查看", {59393, 35106}}, {L"特色(&T)", {35125}}});
        frame->UpdateFeatureMenu();
        EXPECT_EQ(frame->Bar().GetSubMenu(L"特色(&T)") != nullptr, mode != 6);
        EXPECT_EQ(frame->Bar().GetMenuItemCount(), mode == 6 ? 2 : 3);
        CNewMenu* pView = frame->Bar().GetSubMenu(L"查看");
        ASSERT_NE(pView, nullptr);
        EXPECT_EQ(Ids(pView), mode == 6 ? std::vector<UINT>{59393} : (std::vector<UINT>{59393, 35106}));
    }
}

TEST_F(AnalysisMenuFixture, OfflineLoginTrimsTheSystemPopupsConnectionEntries)
{
    std::vector<UINT> items;
    for (UINT id = 1; id <= 15; ++id)
        items.push_back(40000 + id);  // positions 0 to 14
    for (bool offline : {false, true}) {
        SCOPED_TRACE(offline);
        OfflineLoginChosen = offline;
        frame->SetBar({{L"系统(&S)", items}});
        frame->UpdateSystemMenu();
        const std::vector<UINT> kept = Ids(frame->Bar().GetSubMenu(L"系统(&S)"));
        EXPECT_EQ(kept, offline ? (std::vector<UINT>{40003, 40011, 40012, 40015}) : items);
    }
}

} // namespace
