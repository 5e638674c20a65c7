// The main menu's content commands: embedded web pages shown in the page "WangYe", web
// dialogs whose addresses come from the URL configuration, addresses handed to the default
// browser, the news categories, the financial calendar and pages opened by their names.
// An address that resolves to an empty text opens nothing (only 2064 tells the user): their
// entries show disabled then.
#include "app/MainFrm.h"
#include "app/MainFrmMsgs.h"
#include "toolbar/OpenCfmPage.h"

#include "app/AppServices.h"
#include "app/CfmManager.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/UrlParser.h"
#include "ctrlpack/TabSplitWnd.h"
#include "config/ConfigManager.h"
#include "dialog/news/DlgNewCommentIE.h"
#include "dialog/news/DlgTodayComment.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/panels/IoViewNews.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "toolbar/CfmPage.h"

namespace {

// The configured address of an "alias://" page; empty when none.
CString WebAliasUrl(const wchar_t* pszAlias)
{
    // An address the parser cannot resolve is expected as an empty text, and that is what the
    // callers test before they open anything.
    return UrlParser(pszAlias).GetUrl();
}

// Pages shown in the page "WangYe": command, alias, caption.
struct T_WebPageEntry {
    UINT m_nId;
    const wchar_t* m_pszAlias;
    const wchar_t* m_pszCaption;
};
// HasWebTarget and OnWebPageCommand both read this table, so a row added here gets its enabled
// state and its action together. ShowAboutPage relies on the row 2063.
const T_WebPageEntry kWebPages[] = {
    {2436, L"alias://longhubang", L"龙虎榜"},
    {2437, L"alias://beishangzijin", L"北上资金"},
    {2413, L"alias://jinritouriao", L"今日头条"},
    {2414, L"alias://yanjiusuo", L"研究所"},
    {2415, L"alias://caifutiaoji", L"财富天机"},
    {2063, L"alias://about", L"关于"},
    {2065, L"alias://officialWebsite", L"官网在线"},
    {2066, L"alias://contactUs", L"联系我们"},
    {2067, L"alias://download", L"软件下载"},
};

// Web dialogs: command, configuration key, language suffix wanted, user needed, titles, size.
struct T_WebDialogEntry {
    UINT m_nId;
    const wchar_t* m_pszKey;
    // When set, OnWebDialogCommand appends "?lang=cn" or "?lang=hk" as plain text, so the
    // configured address must not carry a query of its own.
    bool m_bLangSuffix;
    // When set, an empty user id disables the entry and also stops the command before the address
    // is read.
    bool m_bNeedUser;
    const wchar_t* m_pszTitle;
    const wchar_t* m_pszTitleTrad;
    // Width and height end up as right and bottom of a rectangle that starts at 0, 0.
    int m_iWidth;
    int m_iHeight;
};
const T_WebDialogEntry kWebDialogs[] = {
    {2401, L"newsEx", false, true, L"专家资讯", L"專家資訊", 1203, 741},
    {2400, L"newsFlash", false, true, L"市场快讯", L"市場快訊", 833, 741},
    {2403, L"ecoIndicator", false, true, L"世界经济指标", L"世界經濟指標", 1134, 661},
    {2404, L"holidaySkedule", true, true, L"国际休假表", L"國際休假表", 1134, 661},
    {2070, L"advise", true, false, L"建议", L"建議", 556, 394},
};

// Addresses of the URL configuration opened in the default browser.
struct T_BrowserEntry {
    UINT m_nId;
    const wchar_t* m_pszKey;
};
const T_BrowserEntry kBrowserPages[] = {
    {2406, L"HK_TV_CGBJM"},
    {2407, L"HK_TV_XMWS"},
    {2408, L"HK_TV_TBXR"},
    {2409, L"DisclosureNews"},
};

// Pages opened by name: through OpenCfmByName (the previous merchandise follows), through
// the page manager alone, or shown with a web address.
enum class ENamedPageHow { ByName, CfmManager, UrlInPage };
struct T_NamedPageEntry {
    UINT m_nId;
    const wchar_t* m_pszPage;
    // Picks the branch in OnNamedPageCommand. Only UrlInPage needs an address; the other two open
    // the page by its name alone.
    ENamedPageHow m_eHow;
};
// Two commands may share a page, as 2311 and 46071 do, but a command must stand here once, because
// the search stops at the first match. HasWebTarget does not search this table: 2330 has its own
// test there and the other rows stay enabled.
const T_NamedPageEntry kNamedPages[] = {
    {2311, L"DuoZhouQiTongLie", ENamedPageHow::ByName},
    {46071, L"DuoZhouQiTongLie", ENamedPageHow::ByName},
    {2331, L"LuGangTong", ENamedPageHow::ByName},
    {2317, L"day_trade", ENamedPageHow::ByName},
    {2318, L"hsi", ENamedPageHow::ByName},
    {2319, L"option", ENamedPageHow::ByName},
    {2335, L"ZiJinPaiMing", ENamedPageHow::ByName},
    {2410, L"XinGuShenGou", ENamedPageHow::ByName},
    {46866, L"成交明细", ENamedPageHow::ByName},
    {46867, L"TaoLiKXian", ENamedPageHow::ByName},
    {46890, L"模拟交易", ENamedPageHow::ByName},
    {46892, L"直播大厅", ENamedPageHow::ByName},
    {46893, L"文字直播", ENamedPageHow::ByName},
    {2313, L"DaLiShi", ENamedPageHow::CfmManager},
    {2314, L"XiaoDaLiShi", ENamedPageHow::CfmManager},
    {2315, L"XinDaLiShi", ENamedPageHow::CfmManager},
    {2321, L"GangGuChengJiaoTongJi", ENamedPageHow::CfmManager},
    {2330, L"JingJiZuiZong", ENamedPageHow::UrlInPage},
};

// Works on any of the tables above whose rows have m_nId; the array reference lets the compiler
// deduce the length. The pointer returned points into the table itself, so it stays valid and must
// not be freed.
template <class T, size_t N>
const T* WebFindEntry(const T (&table)[N], UINT nId)
{
    for (const T& e : table)
        if (e.m_nId == nId)
            return &e;
    return nullptr;
}

// The first window of class T in the window's subtree (depth first), null when none.
template <class T>
T* WebFindInSubtree(HWND hWnd)
{
    // Callers may pass the handle of a window that does not exist yet, such as the MDI client;
    // that counts as nothing found.
    if (!hWnd)
        return nullptr;
    // GW_CHILD starts with the topmost child and GW_HWNDNEXT goes down the Z order, so among
    // siblings the upper window wins. The window passed in is not tested itself, only what lies
    // below it.
    for (HWND h = ::GetWindow(hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        // FromHandlePermanent gives null for a window without a lasting MFC object, and the cast
        // of null is null again, so foreign windows are passed over here but still searched
        // inside.
        if (T* p = dynamic_cast<T*>(CWnd::FromHandlePermanent(h)))
            return p;
        if (T* p = WebFindInSubtree<T>(h))
            return p;
    }
    return nullptr;
}

const wchar_t* const kWebPageFrame = L"WangYe";
const wchar_t* const kNewsPage = L"ZiXun";
const wchar_t* const kFinanceCalendarName = L"财经日历";
// The command of the first entry of kToolBarPages; the ones after it must follow in the table's
// order.
const UINT kToolBarPageFirst = 46901;
const wchar_t* const kToolBarPages[] = {L"名师战队", L"VIP1V1"};  // 46903 has none
// A COLORREF holds red in its lowest byte: 0x1E is 30, 0x24 is 36 and 0x28 is 40.
const COLORREF kFinanceCalendarBack = 0x28241E;                  // RGB 30, 36, 40
// Used with the height below when the configuration has no usable size for the calendar.
const int kFinanceCalendarWidth = 900;
const int kFinanceCalendarHeight = 680;

} // namespace

// Exactly one of the two ways may run. Deleting after DestroyWindow would free the dialog twice,
// while a dialog that never got its window receives no destruction message and needs the plain
// delete.
void CMainFrame::NewCommentDlgDeleter::operator()(CDlgNewCommentIE* p) const
{
    // A dialog with a window deletes itself as the window goes.
    if (::IsWindow(p->GetSafeHwnd()))
        p->DestroyWindow();
    else
        delete p;
}

// ---- services ----------------------------------------------------------------------------------

CString CMainFrame::GetWebUserId() const
{
    const CAbsCenterManager* pCenter = GetCenterManager();
    // Without a centre the id is empty, which callers treat the same as nobody being logged in.
    return pCenter ? pCenter->GetUserId() : CString();
}

bool CMainFrame::IsSimplifiedInterface() const
{
    return CLanguage::GetInistance().IsChinese();
}

CMPIChildFrame* CMainFrame::OpenCfmFrame(const CString& StrName)
{
    // The leading :: selects the free function, not a member of the same name.
    if (!::OpenCfmPage(StrName))
        return nullptr;
    // A special name shows its view in the page of that name.
    CMPIChildFrame* pFrame = CCfmManager::Instance().FindCfmFrame(StrName);
    // When no frame carries the name, the page active after the opening is taken as the result;
    // this can still be null.
    return pFrame ? pFrame : GetActivePage();
}

bool CMainFrame::OpenCfmByName(const CString& StrName)
{
    // The merchandise of the view active before the page opens follows into the page's group.
    CIoViewBase* pActiveView = GetActiveIoView();
    CMerch* pMerch = pActiveView ? pActiveView->GetMerchXml() : nullptr;
    CMDIChildWnd* pBefore = MDIGetActive();
    CMPIChildFrame* pFrame = OpenCfmFrame(StrName);
    if (!pFrame)
        return false;
    // Needs a page with a group id above 0. The first view that has this page as parent frame and
    // shares its group id gets the merchandise, then the loop ends.
    if (pMerch && pFrame->GetGroupId() > 0)
        for (INT_PTR i = 0; i < m_aIoViews.GetSize(); ++i)
            if (m_aIoViews[i] && m_aIoViews[i]->GetParentFrame() == pFrame &&
                m_aIoViews[i]->GetIoViewGroupId() == pFrame->GetGroupId()) {
                OnViewMerchChanged(m_aIoViews[i], pMerch);
                break;
            }
    MDIActivate(pFrame);
    // The page list is touched only when the active page really changed: opening the page already
    // in front, or the first page of all, leaves the list as it is.
    if (pBefore && pBefore != pFrame)
        CCfmManager::Instance().MoveToPageListEnd({StrName, CString()});
    return true;
}

CMPIChildFrame* CMainFrame::LoadCfmChildFrame(const CString& StrPage, const CString& StrUrl, const CString& StrCaption,
                                              int iFlag)
{
    CCfmManager& Manager = CCfmManager::Instance();
    // Taken before the page is read, because afterwards the active page may be the new one and the
    // old state could no longer be asked for.
    const bool bWasMaximised = GetActivePage() && GetActivePage()->IsMaxSizeState();
    CMPIChildFrame* pFrame = ReadCfmChildFrame(StrPage);
    if (!pFrame) {
        // The manager may have reported the failure already; the test keeps the user from getting
        // a second message for it.
        if (!Manager.IsLastFailureTold())
            TipsMessageBoxEx(GetSafeHwnd(), L"页面文件缺失，请确认是否已经安装!", L"错误", MB_ICONERROR);
        return nullptr;
    }
    if (MDIGetActive() != pFrame)
        MDIActivate(pFrame);
    if (bWasMaximised)
        pFrame->ShowWindow(SW_SHOWMAXIMIZED);
    // A page opened with an address shows it in its web view.
    CIoViewNews* pNews = StrUrl.IsEmpty() ? nullptr : WebFindInSubtree<CIoViewNews>(pFrame->GetSafeHwnd());
    if (pNews)
        pNews->NavigateTo(StrUrl, TRUE);
    pFrame->SetLoadingFromXml(iFlag != 0);
    // Posted, not sent, so it is handled only after this method has returned and the steps below
    // are done.
    PostMessage(ServiceMsg::ShowWindow, reinterpret_cast<WPARAM>(pFrame->GetSafeHwnd()), 0);
    pFrame->SetLoadComplete(true);
    // The caller's caption wins; an empty one falls back to the manager's caption for the page.
    // The same text serves as window title and in the notification.
    const CString StrTab = !StrCaption.IsEmpty() ? StrCaption : Manager.CaptionOf(pFrame->GetCfmName());
    pFrame->SetWindowText(StrTab);
    // The address goes into the list along with the name, so entries of one page with different
    // addresses can be told apart.
    Manager.AppendToPageList({pFrame->GetCfmName(), StrUrl});
    NotifyCfmPageOpened(pFrame->GetSafeHwnd(), StrTab, pFrame->GetCfmName());
    return pFrame;
}

void CMainFrame::ShowUrlInPage(const CString& StrPage, const CString& StrUrl, const CString& StrTitle, int iFlag)
{
    if (StrUrl.IsEmpty())
        return;
    CMPIChildFrame* pFrame = GetActivePage();
    // Names are compared without regard to case. If the page is already in front, it is not opened
    // again and only its web view moves to the new address.
    if (!pFrame || pFrame->GetCfmName().CompareNoCase(StrPage) != 0) {
        // The address is the page's parameter; the page goes to the history only when asked.
        CCfmManager& Manager = CCfmManager::Instance();
        // The flag is turned round here: 0 passes TRUE as the last argument and any other value
        // FALSE. OnNamedPageCommand passes 1, hence FALSE.
        pFrame = Manager.OpenCfm(StrPage, FALSE, StrUrl, StrTitle, iFlag == 0 ? TRUE : FALSE);
        if (!pFrame) {
            if (!Manager.IsLastFailureTold())
                TipsMessageBoxEx(GetSafeHwnd(), L"页面文件缺失，请确认是否已经安装!", L"错误", MB_ICONERROR);
            return;
        }
        // The web view is looked up in the page now active, not in the frame OpenCfm returned.
        pFrame = GetActivePage();
    }
    if (CIoViewNews* pNews = pFrame ? WebFindInSubtree<CIoViewNews>(pFrame->GetSafeHwnd()) : nullptr)
        pNews->NavigateTo(StrUrl, FALSE);
}

CIoViewNews* CMainFrame::FindNewsView(BOOL bActiveOnly)
{
    // With TRUE only the page in front is searched, and null means that it shows no news view,
    // even if another page has one. With FALSE the search runs over all MDI pages and takes the
    // first hit.
    if (bActiveOnly) {
        CMDIChildWnd* pActive = m_hWndMDIClient ? MDIGetActive() : nullptr;
        if (!pActive)
            return nullptr;
        // A page of tabs: the news view of the tab shown, not one of a hidden tab.
        const HWND hContent = ::GetDlgItem(pActive->GetSafeHwnd(), AFX_IDW_PANE_FIRST);
        // A missing content window or one of another class gives null here, and the whole page is
        // searched below.
        if (auto* pTabs = DYNAMIC_DOWNCAST(CTabSplitWnd, CWnd::FromHandlePermanent(hContent))) {
            // The tab shown is the window of the page pane.
            CWnd* pPage = CWnd::FromHandlePermanent(::GetDlgItem(pTabs->GetSafeHwnd(), CTabSplitWnd::kIdPage));
            if (!pPage)
                return nullptr;
            // The pane may be the news view itself. It has to be tested on its own, since
            // WebFindInSubtree looks only at windows below the one it is given.
            if (auto* pNews = dynamic_cast<CIoViewNews*>(pPage))
                return pNews;
            return WebFindInSubtree<CIoViewNews>(pPage->GetSafeHwnd());
        }
        return WebFindInSubtree<CIoViewNews>(pActive->GetSafeHwnd());
    }
    return WebFindInSubtree<CIoViewNews>(m_hWndMDIClient);
}

CDlgNewCommentIE* CMainFrame::GetNewCommentDlg()
{
    // Three cases: a dialog with a window is reused, an object left without a window gets a new
    // one through CreateDlg, and with no object both are made.
    if (m_pDlgNewComment && ::IsWindow(m_pDlgNewComment->GetSafeHwnd()))
        return m_pDlgNewComment.get();
    if (!m_pDlgNewComment)
        m_pDlgNewComment.reset(new CDlgNewCommentIE(this));
    if (!m_pDlgNewComment->CreateDlg(this)) {
        // Dropping the object after a failure lets the next call start afresh; the caller gets
        // null this time.
        m_pDlgNewComment.reset();
        return nullptr;
    }
    return m_pDlgNewComment.get();
}

void CMainFrame::ShowWebDialog(const CString& StrTitle, const CString& StrTitleTrad, const CString& StrUrl, int iWidth,
                               int iHeight)
{
    ShowWebDialogAt(StrTitle, StrTitleTrad, StrUrl, CRect(0, 0, iWidth, iHeight));
}

void CMainFrame::ShowWebDialogAt(const CString& StrTitle, const CString& StrTitleTrad, const CString& StrUrl,
                                 const CRect& rcPlace)
{
    CDlgNewCommentIE::ShowUrl(GetNewCommentDlg(), StrTitle, StrTitleTrad, StrUrl, rcPlace, FALSE, FALSE);
}

void CMainFrame::OpenCommentWeb(const CString& StrUrl, int iWidth, int iHeight, int x, int y, const CString& StrTitle)
{
    // If either side is too small, both are replaced. A request for 1000 by 20 therefore becomes
    // 800 by 600, and the rectangle below carries 805 and 633 in right and bottom.
    if (iWidth <= 10 || iHeight <= 33) {
        iWidth = 800;
        iHeight = 600;
    }
    // The place in left and top, the size (with the dialog's frame and caption) in right
    // and bottom.
    ShowWebDialogAt(StrTitle, StrTitle, StrUrl, CRect(x, y, iWidth + 5, iHeight + 33));
}

void CMainFrame::ShowTodayComment(const CString& StrTitle, const CString& StrUrl, const CRect& rect, COLORREF clrBack)
{
    ShowTodayCommentDialog(StrTitle, StrUrl, rect, FALSE, clrBack);
}

// ---- commands ----------------------------------------------------------------------------------

bool CMainFrame::HasWebTarget(UINT nID) const
{
    // Each test repeats the conditions under which the matching command would return without
    // opening anything, so a condition changed there must be changed here too.
    if (const T_WebPageEntry* pPage = WebFindEntry(kWebPages, nID))
        return !WebAliasUrl(pPage->m_pszAlias).IsEmpty();
    if (const T_WebDialogEntry* pDialog = WebFindEntry(kWebDialogs, nID))
        return !(pDialog->m_bNeedUser && GetWebUserId().IsEmpty()) &&
               !CUrlConfig::Instance()->GetUrl(pDialog->m_pszKey).IsEmpty();
    if (const T_BrowserEntry* pBrowser = WebFindEntry(kBrowserPages, nID))
        return !CUrlConfig::Instance()->GetUrl(pBrowser->m_pszKey).IsEmpty();
    // The address is tested without the user, language and stock code that OnMainMenuHkFinanceInfo
    // adds; the user id is tested separately.
    if (nID == 2402)
        return !GetWebUserId().IsEmpty() && !WebAliasUrl(L"alias://newsHk").IsEmpty();
    if (nID == 2330)  // 席位追踪
        return !WebAliasUrl(L"alias://brokerageTracking").IsEmpty();
    if (nID == 2062) {  // 帮助说明: the first entry of the configured help menus
        const auto& aEntries = CConfigManager::Instance()->GetHelpCenterMenus();
        return aEntries.GetSize() > 0 && !aEntries[0].m_StrName.IsEmpty();
    }
    // Commands that no test above knows are enabled.
    return true;
}

// An entry whose address is not configured would open nothing: it shows disabled.
void CMainFrame::OnUpdateWebCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasWebTarget(pCmdUI->m_nID));
}

void CMainFrame::OnWebPageCommand(UINT nID)
{
    const T_WebPageEntry* pEntry = WebFindEntry(kWebPages, nID);
    if (!pEntry)
        return;
    // Resolved again at the click and not taken from the menu's update, so the command also holds
    // when it is called directly, as ShowAboutPage does.
    const CString StrUrl = WebAliasUrl(pEntry->m_pszAlias);
    if (!StrUrl.IsEmpty())
        LoadCfmChildFrame(kWebPageFrame, StrUrl, pEntry->m_pszCaption, 0);
}

void CMainFrame::OnWebDialogCommand(UINT nID)
{
    const T_WebDialogEntry* pEntry = WebFindEntry(kWebDialogs, nID);
    if (!pEntry)
        return;
    if (pEntry->m_bNeedUser && GetWebUserId().IsEmpty())
        return;  // these pages are the logged-in user's
    CString StrUrl = CUrlConfig::Instance()->GetUrl(pEntry->m_pszKey);
    if (StrUrl.IsEmpty())
        return;
    // For example, an address ending in "/advise" becomes "/advise?lang=cn" with the simplified
    // interface and "/advise?lang=hk" otherwise. This comes after the empty test, as the suffix
    // alone would make an empty address look configured.
    if (pEntry->m_bLangSuffix)
        StrUrl += IsSimplifiedInterface() ? L"?lang=cn" : L"?lang=hk";
    ShowWebDialog(pEntry->m_pszTitle, pEntry->m_pszTitleTrad, StrUrl, pEntry->m_iWidth, pEntry->m_iHeight);
}

void CMainFrame::OnMainMenuHkFinanceInfo()
{
    const CString StrUserId = GetWebUserId();
    if (StrUserId.IsEmpty())
        return;
    // Stays in force when no view is active or the active view has no merchandise, so the page
    // gets a stock code in either case.
    CString StrCode = L"600000";
    if (CIoViewBase* pView = GetActiveIoView()) {
        if (CMerch* pMerch = pView->GetMerchXml())
            StrCode = pMerch->GetCode();
    }
    UrlParser Url(L"alias://newsHk");
    Url.SetQueryValue(L"userid", StrUserId);
    Url.SetQueryValue(L"language", IsSimplifiedInterface() ? L"S" : L"C");
    Url.SetQueryValue(L"stockcode", StrCode);
    // Asked for only after the three values are set, so that the address includes them.
    const CString StrUrl = Url.GetUrl();
    if (StrUrl.IsEmpty())
        return;
    ShowWebDialog(L"港股财务资讯", L"港股財務資訊 ", StrUrl, 1145, 661);
}

void CMainFrame::OnHkFinanceInfoCmd()
{
    OnMainMenuHkFinanceInfo();
}

void CMainFrame::OnDefaultBrowserCommand(UINT nID)
{
    const T_BrowserEntry* pEntry = WebFindEntry(kBrowserPages, nID);
    if (!pEntry)
        return;
    const CString StrUrl = CUrlConfig::Instance()->GetUrl(pEntry->m_pszKey);
    if (!StrUrl.IsEmpty())
        OpenWebAddressInShell(StrUrl);
}

void CMainFrame::OnBourseNotificationCommand(UINT nID)
{
    // Turns the command into a number counted from 0: 33471 gives 0 and 33473 gives 2.
    OpenBourseNotification(int(nID) - 33471);
}

void CMainFrame::OnInstantNewsCommand()
{
    OpenInstantNews();
}

void CMainFrame::OnTeamViewerDownloadCommand()
{
    const CString StrUrl = WebAliasUrl(L"alias://download_teamviewer");
    if (StrUrl.IsEmpty()) {
        ShowToast(L"没有配置地址!");
        return;
    }
    OpenWebAddressInShell(StrUrl);
}

void CMainFrame::OnNamedPageCommand(UINT nID)
{
    const T_NamedPageEntry* pEntry = WebFindEntry(kNamedPages, nID);
    if (!pEntry)
        return;
    switch (pEntry->m_eHow) {
    case ENamedPageHow::ByName:
        OpenCfmByName(pEntry->m_pszPage);
        break;
    case ENamedPageHow::CfmManager:
        // Unlike OpenCfmByName, this carries no merchandise over and does not reorder the page
        // list here.
        OpenCfmFrame(pEntry->m_pszPage);
        break;
    case ENamedPageHow::UrlInPage: {
        const CString StrUrl = WebAliasUrl(L"alias://brokerageTracking");
        if (!StrUrl.IsEmpty())
            ShowUrlInPage(pEntry->m_pszPage, StrUrl, CString(), 1);
        break;
    }
    }
}

void CMainFrame::OnToolBarPageCommand(UINT nID)
{
    // The subtraction is unsigned: 46902 gives 1, the second page, while a command below 46901
    // wraps to a huge number. The single upper bound below thus rejects both sides.
    const UINT nIndex = nID - kToolBarPageFirst;
    if (!m_pNewWndTB || nIndex >= std::size(kToolBarPages))
        return;  // 46903 names no page
    OpenCfmPage(kToolBarPages[nIndex]);
}

void CMainFrame::OnNewsCategoryCommand(UINT nID)
{
    if (!m_pNewWndTB)
        return;
    const auto& aTree = CConfigManager::Instance()->GetNewsTreeIds();
    // Position in the configured tree, so the menu entries must be numbered in that tree's order.
    // The tree may hold fewer entries than there are commands, which the next test catches.
    const size_t iIndex = nID - WebCmd::NewsCategoryFirst;
    if (iIndex >= aTree.size())
        return;
    CString StrQuery;
    // A tree id of 12 gives "treeid=12", which BuildNewsInfoUrl turns into the full address.
    StrQuery.Format(L"treeid=%d", aTree[iIndex].m_iTreeID);
    const CString StrUrl = CIoViewNews::BuildNewsInfoUrl(StrQuery);
    if (StrUrl.IsEmpty())
        return;

    // Without an active page the command does nothing, not even open the news page.
    CMPIChildFrame* pPage = GetActivePage();
    if (!pPage)
        return;
    CIoViewNews* pNews = nullptr;
    // Case matters in this comparison, unlike in ShowUrlInPage. FindNewsView(TRUE) looks at the
    // active page, so after an opening it must come second, when the news page is in front.
    if (pPage->GetCfmName() == kNewsPage)  // exact: the page's own name
        pNews = FindNewsView(TRUE);
    else if (OpenCfmPage(kNewsPage))
        pNews = FindNewsView(TRUE);
    if (pNews)
        pNews->NavigateTo(StrUrl, FALSE);
}

void CMainFrame::OnFinanceCalendarCommand()
{
    CWndSize Size;
    // A missing entry or a side of 0 or less replaces both sides: 0 by 500 becomes 900 by 680, not
    // 900 by 500. The title in Size is left alone and used below as it is.
    if (!CConfigManager::Instance()->FindWndSize(kFinanceCalendarName, Size) || Size.m_iWidth <= 0 ||
        Size.m_iHeight <= 0) {
        Size.m_iWidth = kFinanceCalendarWidth;
        Size.m_iHeight = kFinanceCalendarHeight;
    }
    const CString StrUrl = WebAliasUrl(L"alias://calendar");
    if (StrUrl.IsEmpty())
        return;
    ShowTodayComment(Size.m_StrTitle, StrUrl, CRect(0, 0, Size.m_iWidth, Size.m_iHeight), kFinanceCalendarBack);
}

void CMainFrame::ShowAboutPage()
{
    // Goes through the table, so the about page opens exactly as from its menu entry, and nothing
    // happens if its address is empty.
    OnWebPageCommand(2063);
}
