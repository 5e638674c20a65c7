/*
 * Carries out one requested action on the main frame and reports the outcome as an ActionResult.
 * RunShowAction checks the window, then dispatches on the kind: a page is opened here, while for a
 * menu tab only the screen point is worked out and handed back for the caller to click. Failures
 * return text that names what was asked for. Nothing arrives here until RegisterShowActions has
 * set the handler.
 */
#include "app/ShowActions.h"

#include "app/CfmManager.h"
#include "app/MainFrm.h"
#include "app/NamedPages.h"
#include "toolbar/OpenCfmPage.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

platform::show::ActionResult Fail(const CString& StrWhy)
{
    platform::show::ActionResult r;
    r.error = static_cast<LPCWSTR>(StrWhy);
    return r;
}

// The page name a user's word stands for: a page's own name, else a display name.
CString FindPageName(const CString& StrWord)
{
    const CCfmManager& Manager = CCfmManager::Instance();
    // An exact page name wins over a display name, so a word that is both opens the page of that
    // name. An empty result means neither matched, which OpenPage tests for.
    if (GetSpecialPageKind(StrWord) != 0 || Manager.QueryCfm(StrWord, nullptr) || Manager.FindCfmFrame(StrWord))
        return StrWord;
    return Manager.FindCfmNameByShowName(StrWord);
}

CString KnownPages()
{
    std::vector<CString> aNames;
    for (const T_NamedPage& Page : gNamedPages)
        if (GetSpecialPageKind(Page.name) != 0)
            aNames.push_back(Page.name);
    CCfmManager::CfmMap mapPages;
    CCfmManager::Instance().GetSystemCfmList(mapPages);
    CCfmManager::CfmMap mapUser;
    CCfmManager::Instance().GetUserOnlyCfmList(mapUser);
    mapPages.insert(mapUser.begin(), mapUser.end());
    for (const auto& [StrName, Info] : mapPages) {
        // Secret pages stay out of the message, and a page already listed from gNamedPages is not
        // listed twice.
        if (Info.m_bSecret || std::find(aNames.begin(), aNames.end(), StrName) != aNames.end())
            continue;
        // A page "a" shown as "b" is listed as "a (b)"; equal names are listed once.
        aNames.push_back(Info.m_StrShowName != StrName ? StrName + L" (" + Info.m_StrShowName + L")" : StrName);
    }
    CString StrList;
    for (const CString& StrName : aNames)
        StrList += (StrList.IsEmpty() ? L"" : L", ") + StrName;
    return StrList;
}

platform::show::ActionResult OpenPage(CMainFrame& Frame, const CString& StrWord)
{
    const CString StrPage = FindPageName(StrWord);
    if (StrPage.IsEmpty())
        return Fail(L"no page named \"" + StrWord + L"\"; the pages: " + KnownPages());
    if (!Frame.OpenCfmByName(StrPage))
        return Fail(L"the page \"" + StrPage + L"\" could not be opened");
    platform::show::ActionResult r;
    r.ok = true;
    return r;
}

platform::show::ActionResult DropMenuTab(CMainFrame& Frame, const CString& StrTab)
{
    // The menu tabs as they stand left to right.
    std::vector<std::pair<int, const CNCButton*>> aTabs;
    for (const auto& [iId, Button] : Frame.m_mapCaptionButtons)
        if (iId >= int(CMainFrame::PageCmd::MenuTabFirst) && iId <= int(CMainFrame::PageCmd::MenuTabLast))
            aTabs.emplace_back(Button.GetRect().left, &Button);
    // Sorted by left edge so that the error text lists the tabs in screen order.
    std::sort(aTabs.begin(), aTabs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    CString StrTabs;
    for (const auto& [iLeft, pButton] : aTabs) {
        (void)iLeft;
        // Either caption may match, so the word need not be in the script now displayed. StrTabs
        // gathers only the tabs passed over, and is complete in the one case that uses it, when
        // none matched.
        if (pButton->GetCaption(0) != StrTab && pButton->GetCaption(1) != StrTab) {
            StrTabs += (StrTabs.IsEmpty() ? L"" : L", ") + pButton->GetCaption();
            continue;
        }
        const CRect rcButton = pButton->GetRect();  // window coordinates, as the title bar painted it
        if (rcButton.IsRectEmpty())
            return Fail(L"the menu tab \"" + StrTab + L"\" is not shown");
        CRect rcWindow;
        Frame.GetWindowRect(&rcWindow);
        platform::show::ActionResult r;
        r.ok = true;
        r.click = true;
        // Adding the window's origin turns window coordinates into screen coordinates: a window at
        // (100, 50) and a button centre at (230, 15) give (330, 65).
        r.pt = POINT{rcWindow.left + rcButton.CenterPoint().x, rcWindow.top + rcButton.CenterPoint().y};
        return r;
    }
    return Fail(L"no menu tab \"" + StrTab + L"\" in the title bar; the tabs: " + StrTabs);
}

} // namespace

platform::show::ActionResult RunShowAction(const std::wstring& kind, const std::wstring& arg)
{
    auto* pFrame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    // The cast gives null for a missing or different main window; IsWindow also rejects a frame
    // object whose window is gone.
    if (!pFrame || !::IsWindow(pFrame->GetSafeHwnd()))
        return Fail(CString(kind.c_str()) + L" " + arg.c_str() + L": the program has no main window");
    if (kind == L"page")
        return OpenPage(*pFrame, arg.c_str());
    if (kind == L"menu")
        return DropMenuTab(*pFrame, arg.c_str());
    return Fail(L"unknown action \"" + CString(kind.c_str()) + L"\"");
}

void RegisterShowActions()
{
    platform::show::SetActionHandler(&RunShowAction);
}
