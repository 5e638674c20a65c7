// The frame's side of the private messages of views, pages and workers: what each carries,
// what the frame does with it and who frees what. A pointer payload is the frame's once the
// message arrives: it is deleted (or handed back with CenterhubFree) on every path, also
// when the handler has nothing to do with it. The message layer delivers only this
// process's messages, so the pointers are the process's own.
#include "app/MainFrm.h"

#include "app/AppServices.h"
#include "centerhub/BlockConfig.h"
#include "app/MainFrmMsgs.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "business/BusinessFuture.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/IoViewListner.h"
#include "cefclient/CefFunctionCall.h"
#include "cefclient/JsBridgeRegistry.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/Json.h"
#include "commonlib/UrlParser.h"
#include "common/ChooseStockState.h"
#include "config/ConfigManager.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/login/ClientRefreshDataDlg.h"
#include "dialog/news/DlgJPNews.h"
#include "ioview/base/CowBearState.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/IoViewGlobals.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/panels/IoViewDynSelectStock.h"
#include "ioview/price/IoViewPrice.h"
#include "ioview/report/IoViewReportSelect.h"
#include "quotemodel/Language.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/UiNotify.h"
#include "shellapi.h"
#include "stores/SmartStockModelStore.h"
#include "stores/TodayStockArray.h"

#include <chrono>
#include <cstdio>
#include <memory>

// Set during static initialisation, before the program's main code runs, so the call must not
// depend on globals of other source files.
UINT CMainFrame::s_uMsgBusinessFuture = zvq_bussiness::GetBusinessFutureMessage();

namespace frame_msgs {

// Page names of the page process's "NativeOpenCfm" and "NativeSelectStock".
const wchar_t kNativePageQuant[] = L"Solvane量化";
// The handlers compare these names exactly with the received text, so they have to match the
// sender's spelling to the character.
const wchar_t kNativePageMonitor[] = L"主力监控";
const wchar_t kNativeStrategy[] = L"Pellicor";
const wchar_t kTarvelPickButton[] = L"Tarvel选股";
constexpr int kTarvelPickIndex = 8;

// The ids that OnMsgFrameCommand accepts in wParam.
constexpr UINT kCmdNewPage = 32905;
constexpr UINT kCmdTradeProgram = 46912;

// Owned payloads: a unique_ptr of the message's pointer (null stays null).
template <class T>
std::unique_ptr<T> Take(WPARAM w)
{
    // A WPARAM carries no type, so T has to be exactly the type the sender created with new; the
    // unique_ptr deletes it as a T.
    return std::unique_ptr<T>(reinterpret_cast<T*>(w));
}

struct CenterhubDeleter {
    // These records go back through CenterhubFree, not delete. The unique_ptr does not call this
    // for a null pointer, so an empty message needs no extra care.
    void operator()(void* p) const { CenterhubFree(p); }
};
using CenterhubRecord = std::unique_ptr<void, CenterhubDeleter>;

CPlexarDoc* AppDocument()
{
    // Null when there is no document or it is of another class; callers use it as a test that the
    // document exists.
    return dynamic_cast<CPlexarDoc*>(GetAppDocument());
}

// An http or https address with a host; anything else (file:, javascript:, alias:,
// relative paths, program names) is not for the desktop.
bool IsWebAddress(const CString& StrUrl)
{
    if (StrUrl.IsEmpty())
        return false;
    // Control characters, such as a tab (0x09) or a line feed (0x0A), refuse the whole address
    // before it is parsed.
    for (int i = 0; i < StrUrl.GetLength(); ++i)
        if (StrUrl[i] < 0x20 || StrUrl[i] == 0x7F)
            return false;
    UrlParser url;
    if (!url.Parser(StrUrl.GetString()) || url.IsAlias())
        return false;
    CString StrScheme = url.GetScheme();
    // Lower case first, so "HTTPS" passes like "https".
    StrScheme.MakeLower();
    return (StrScheme == L"http" || StrScheme == L"https") && !url.GetHost().IsEmpty();
}

// Wider than IsWebAddress: it also takes an alias address with a name. It serves pages shown
// inside the program, while the way to the desktop uses the narrower test.
bool IsShowableAddress(const CString& StrUrl)
{
    if (IsWebAddress(StrUrl))
        return true;
    // Tested again because a false from IsWebAddress does not say which of its tests failed, and
    // an alias with control characters must not pass either.
    for (int i = 0; i < StrUrl.GetLength(); ++i)
        if (StrUrl[i] < 0x20 || StrUrl[i] == 0x7F)
            return false;
    UrlParser url;
    return !StrUrl.IsEmpty() && url.Parser(StrUrl.GetString()) && url.IsAlias() && !url.GetAliasName().IsEmpty();
}

// The scheme of an address for the log (the rest may carry the user's data).
CString SchemeOf(const CString& StrUrl)
{
    const int iColon = StrUrl.Find(L':');
    // "mailto:someone" gives "mailto"; no colon, or one in first place, gives an empty text. At
    // most 16 characters reach the log.
    return StrUrl.Left(iColon > 0 ? iColon : 0).Left(16);
}

// The host part of an address for the log ("" when it has none).
CString HostOf(const CString& StrUrl)
{
    UrlParser url;
    // An alias has no host, so it gives the empty text like an address that does not parse.
    if (StrUrl.IsEmpty() || !url.Parser(StrUrl.GetString()) || url.IsAlias())
        return CString();
    return url.GetHost();
}

CString Wide(const std::string& s)
{
    return CString(Utf8ToUnicode(s).c_str());
}

} // namespace frame_msgs

// ---- keyboard spirit, views and skins -------------------------------------------------------

LRESULT CMainFrame::OnMsgHotKeyChosen(WPARAM wParam, LPARAM)
{
    std::unique_ptr<CHotKey> pChosen = frame_msgs::Take<CHotKey>(wParam);
    if (!pChosen)
        return 0;
    // The record is copied and freed before an action runs, so its lifetime does not depend on
    // what the action does or how long it takes.
    const CHotKey HotKey = *pChosen;
    pChosen.reset();
    gLastClickedIoView = nullptr;
    switch (HotKey.m_eHotKeyType) {
    case EHKTMerch:
        ShowMerchInActivePage(HotKey.m_iMarketId, HotKey.m_StrParam);
        break;
    case EHKTShortCut:
        RunShortcutActionByText(HotKey);
        break;
    case EHKTBlockName:
        ShowBlockByName(HotKey.m_StrParam, HotKey.m_iFlag);
        break;
    case EHKTIndex:
        OpenMerchPageByName(HotKey);
        // The prompt takes the parameter, or the typed key when the parameter is empty.
        ShowIndexPromptFor(HotKey.m_StrParam.IsEmpty() ? HotKey.m_StrKey : HotKey.m_StrParam);
        break;
    case EHKTBlock:
        ShowBlockFromRecord(HotKey);
        break;
    default:
        break;  // an unknown kind only moves the focus
    }
    // A visible spirit opened for another window gets the focus in its edit field again;
    // then the frame takes the focus in every case.
    CWnd* pDlg = m_pDlgKeyBoard;
    // The handle may outlive its window, so it counts only while the window still exists.
    const bool bTargetSet = m_hHotKeyTarget && ::IsWindow(m_hHotKeyTarget);
    if (bTargetSet && pDlg && ::IsWindow(pDlg->GetSafeHwnd()) && pDlg->IsWindowVisible()) {
        HWND hEdit = nullptr;
        // Looks through the direct children for the first one of class Edit; without one the focus
        // goes to the dialog itself.
        for (HWND h = ::GetWindow(pDlg->GetSafeHwnd(), GW_CHILD); h && !hEdit; h = ::GetWindow(h, GW_HWNDNEXT)) {
            // A longer class name is cut to 15 characters, which still cannot equal "Edit", so the
            // small buffer is enough.
            wchar_t szClass[16] = {};
            ::GetClassNameW(h, szClass, 16);
            if (::lstrcmpiW(szClass, L"Edit") == 0)
                hEdit = h;
        }
        ::SetFocus(hEdit ? hEdit : pDlg->GetSafeHwnd());
    }
    SetFocus();
    return 0;
}

LRESULT CMainFrame::OnMsgExitForRestart(WPARAM wParam, LPARAM)
{
    const std::unique_ptr<CString> pText = frame_msgs::Take<CString>(wParam);
    if (!pText || HasExitRequest())
        return 0;  // one exit at a time: the first request's text was shown
    // An empty text means leaving without a message box.
    if (!pText->IsEmpty())
        TipsMessageBoxEx(m_hWnd, *pText, L"退出", MB_OK | MB_ICONINFORMATION);
    ExitApplication(true);
    return 0;
}

LRESULT CMainFrame::OnMsgGridHeaderChanged(WPARAM wParam, LPARAM)
{
    NotifyViewsGridHeaderChanged(int(wParam));
    return 0;
}

LRESULT CMainFrame::OnMsgApplyFaceToView(WPARAM wParam, LPARAM)
{
    // The view is lent, not handed over: it is not freed here, and it must still exist when the
    // message arrives.
    auto* pView = reinterpret_cast<CIoViewBase*>(wParam);
    if (!pView)
        return 0;
    ApplyFaceSchemeToView(1, pView);
    CFaceScheme* pFace = CFaceScheme::Instance();
    // Put back after the scheme is applied, so the call above still runs with the effect range
    // that was in force when the message came.
    pFace->m_iFaceEffectRange = pFace->m_iPreFaceEffectRange;
    return 0;
}

LRESULT CMainFrame::OnMsgResetFaceOfView(WPARAM wParam, LPARAM)
{
    auto* pView = reinterpret_cast<CIoViewBase*>(wParam);
    if (!pView)
        return 0;
    // The counterpart of OnMsgApplyFaceToView: the same steps, with 0 in place of 1.
    ApplyFaceSchemeToView(0, pView);
    CFaceScheme* pFace = CFaceScheme::Instance();
    pFace->m_iFaceEffectRange = pFace->m_iPreFaceEffectRange;
    return 0;
}

LRESULT CMainFrame::OnMsgReapplySkin(WPARAM wParam, LPARAM lParam)
{
    auto* pView = reinterpret_cast<CIoViewBase*>(wParam);
    // A view must be given even when lParam is 1, although that case goes through the frame's
    // whole list and does not use this one.
    if (!pView)
        return 0;
    auto notify = [](CIoViewBase* p) {
        // A view that does not implement IUiNotifyMsg is passed over. Fonts are announced before
        // colours.
        if (auto* pUi = dynamic_cast<IUiNotifyMsg*>(p)) {
            pUi->SkinNotifyUpdate(ESFUFont);
            pUi->SkinNotifyUpdate(ESFUColor);
        }
    };
    const bool bAll = lParam == 1;
    if (bAll) {
        // A view may leave the list while it repaints: walk a copy.
        CArray<CIoViewBase*, CIoViewBase*> aViews;
        aViews.Copy(m_aIoViews);
        for (INT_PTR i = 0; i < aViews.GetSize(); ++i)
            notify(aViews[i]);
        CFaceScheme* pFace = CFaceScheme::Instance();
        for (int i = 0, n = pFace->GetIoViewTypeFaceObjectCount(); i < n; ++i) {
            // A local record: the index call fills it, the colours and fonts in use are written
            // into it, and UpdateIoViewTypeFaceObjectList puts it back. Without that last call the
            // change would be lost.
            T_IoViewTypeFaceObject face;
            if (!pFace->GetIoViewTypeFaceObjectByIndex(i, face))
                continue;
            pFace->GetNowUseColors(face.m_aColors);
            pFace->GetNowUseFonts(face.m_aFonts);
            pFace->UpdateIoViewTypeFaceObjectList(face);
        }
        // The flag and the range are reset before the user pages are handled, so both Apply calls
        // below run with the new values.
        pFace->m_iUserFaceFlag = 0;
        pFace->m_iFaceEffectRange = EFERSameChildFrame;
        ApplyFontsToUserCfms();
        ApplyFaceToUserCfms();
    } else {
        notify(pView);
    }
    if (!m_hWndMDIClient)
        return 0;
    // The child windows are repainted in both cases; only with bAll do the pages also change their
    // skin.
    for (HWND h = ::GetWindow(m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        // Gives null for a window without a permanent MFC object and does not make a temporary
        // one. The cast below then gives null too, and the window is just repainted.
        CWnd* pChild = CWnd::FromHandlePermanent(h);
        if (bAll) {
            auto* pPage = dynamic_cast<CMPIChildFrame*>(pChild);
            // A named page takes the skin in force; its own face gives way to the new one.
            if (pPage && !pPage->GetCfmName().IsEmpty()) {
                pPage->SetSkinType(CSkinManager::GetSkinType());
                CFaceScheme::Instance()->DelChildFrameFaceObject(pPage);
            }
        }
        ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    return 0;
}

LRESULT CMainFrame::OnMsgSelfDrawBarUpdate(WPARAM, LPARAM)
{
    UpdateSelfDrawBar();
    return 1;
}

LRESULT CMainFrame::OnMsgCloseActivePage(WPARAM, LPARAM)
{
    PostCloseActiveFrame();
    return 0;
}

LRESULT CMainFrame::OnMsgToastText(WPARAM wParam, LPARAM)
{
    const std::unique_ptr<CString> pText = frame_msgs::Take<CString>(wParam);
    if (pText)
        ShowToast(LgConvertTS(*pText));
    return 1;
}

LRESULT CMainFrame::OnMsgFrameCommand(WPARAM wParam, LPARAM)
{
    // Only the two ids below do something; any other number is ignored.
    switch (UINT(wParam)) {
    case frame_msgs::kCmdNewPage:
        NewPage();
        break;
    case frame_msgs::kCmdTradeProgram:
        LaunchTradeProgram();
        break;
    default:
        break;
    }
    return 0;
}

// ---- web pages ------------------------------------------------------------------------------

bool CMainFrame::IsGuardedJsCommand(const std::string& StrCommand)
{
    // Commands that change the user's data, restart the program, start or download
    // programs, or read the user's record.
    static const char* const kGuarded[] = {
        "AddUserStock",  "DeleteUserStock",    "AddUserMerchs", "DelUserMerchs",        "SwitchSysApi",
        "Relogin",       "TradeAppDownload",   "UpdateCheckVerison", "GetUserBlocks",   "GetUserDefalutMerchs",
        "RefreshUser",
    };
    // An exact comparison, case included. A name that is not listed passes for every page, so a
    // new command of this kind needs an entry here, spelled as in the table of DispatchJsCall.
    for (const char* p : kGuarded)
        if (StrCommand == p)
            return true;
    return false;
}

bool CMainFrame::IsJsCallAllowed(const T_CefFunctionCall& Call) const
{
    // For a command that is not guarded the page's address is not looked at.
    return !IsGuardedJsCommand(Call.m_strContent) || IsJsCallFromService(Call);
}

bool CMainFrame::IsJsCallFromService(const T_CefFunctionCall& Call)
{
    const CConfigManager* pConfig = CConfigManager::Instance();
    // The page and the frame inside it must both pass, so a service page that holds another site's
    // frame gives false. An empty frame address leaves the decision to the page alone.
    return pConfig->IsTrustedPageUrl(Call.m_StrPageUrl) &&
           (Call.m_StrFrameUrl.IsEmpty() || pConfig->IsTrustedPageUrl(Call.m_StrFrameUrl));
}

bool CMainFrame::OpenWebAddressInShell(const CString& StrUrl)
{
    // ShellExecuteW also opens files and starts programs, so the address is tested here, right
    // before the call, even if a caller has tested it already.
    if (!frame_msgs::IsWebAddress(StrUrl)) {
        // The address itself stays out of the log (it may carry the user's data).
        WriteLog(L"refused to hand a non-web address to the desktop (scheme \"" + frame_msgs::SchemeOf(StrUrl) + L"\")");
        return false;
    }
    return ShellOpen(StrUrl);
}

bool CMainFrame::OpenPageAddressInShell(const CString& StrUrl, bool bFromService, bool bAfterUserInput,
                                        const wchar_t* pszCall)
{
    // Comes before the counting, so an address that is not a web address does not use up the
    // minute's allowance. The call is made for its log line and its false result.
    if (!frame_msgs::IsWebAddress(StrUrl))
        return OpenWebAddressInShell(StrUrl);  // refused and logged
    // Another site's page may start the desktop's browser only as the user's answer to it.
    if (!bFromService && !bAfterUserInput) {
        WriteLog(CString(L"page call \"") + pszCall + L"\" refused: the page is not the service's and the user did not click it");
        return false;
    }
    // A few a minute whoever asks: a page cannot flood the desktop with windows.
    const double fNow = ShellClockSeconds();
    // The times stand oldest first, so only the front needs checking. With opens at 0, 10 and 50
    // seconds, a request at 65 drops the first and still counts two.
    while (!m_aPageShellOpens.empty() && fNow - m_aPageShellOpens.front() >= 60)
        m_aPageShellOpens.pop_front();
    if (int(m_aPageShellOpens.size()) >= frame_msgs::kShellOpensPerMinute) {
        // Refusals can come as fast as the requests do, so the reason is logged at most once in 60
        // seconds.
        if (fNow - m_fPageShellRefusalTold >= 60) {
            m_fPageShellRefusalTold = fNow;
            WriteLog(CString(L"page call \"") + pszCall + L"\" refused: pages have opened enough addresses this minute");
        }
        return false;
    }
    // Counted before the attempt, so an open that fails uses the allowance too.
    m_aPageShellOpens.push_back(fNow);
    return OpenWebAddressInShell(StrUrl);
}

double CMainFrame::ShellClockSeconds() const
{
    // A steady clock is not moved when the system time is set, so the 60-second differences hold.
    // The value has no meaning as a time of day.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool CMainFrame::ShellOpen(const CString& StrUrl)
{
    const HINSTANCE h = ::ShellExecuteW(nullptr, L"open", StrUrl, nullptr, nullptr, SW_SHOWNORMAL);
    // The returned handle is really a number: above 32 means success, anything lower is an error
    // code.
    return reinterpret_cast<INT_PTR>(h) > 32;
}

void CMainFrame::WriteLog(const CString& StrLine)
{
    // The line is passed as an argument, not as the format, so a percent sign in it does no harm.
    // TRACE is active in debug builds only; the stderr line below is written in every build.
    TRACE(L"%s\n", StrLine.GetString());
    const std::string utf8 = UnicodeToUtf8(StrLine.GetString());
    std::fprintf(stderr, "[vexa] %s\n", utf8.c_str());
}

LRESULT CMainFrame::OnMsgJsCall(WPARAM, LPARAM lParam)
{
    // This message carries its payload in lParam, so the pointer is taken directly and not with
    // Take. It is freed on every return below.
    const std::unique_ptr<T_CefFunctionCall> pCall(reinterpret_cast<T_CefFunctionCall*>(lParam));
    if (!pCall)
        return 0;
    if (!IsJsCallAllowed(*pCall)) {
        // Only the host goes to the log: page addresses carry the user's id and token.
        const bool bFrame = CConfigManager::Instance()->IsTrustedPageUrl(pCall->m_StrPageUrl);
        WriteLog(L"page call \"" + frame_msgs::Wide(pCall->m_strContent) + L"\" refused: " +
                 (bFrame ? L"frame" : L"page") + L" host \"" +
                 frame_msgs::HostOf(bFrame ? pCall->m_StrFrameUrl : pCall->m_StrPageUrl) +
                 L"\" is not on the service's host list");
        // A refused call answers 1 like one that ran; only a message without a payload answers 0.
        return 1;
    }
    DispatchJsCall(*pCall);
    return 1;
}

void CMainFrame::DispatchJsCall(const T_CefFunctionCall& Call)
{
    using Handler = void (*)(CMainFrame&, const T_CefFunctionCall&);
    // The lambdas capture nothing, so they convert to plain function pointers and the table is
    // built once. That is why the frame is passed in as a parameter.
    struct Entry {
        const char* name;
        Handler run;
    };
    static const Entry kCommands[] = {
        {"ChangeStockModle", [](CMainFrame& f, const T_CefFunctionCall& c) { f.OpenStockModelPage(c.m_StrStockModelCode, 0); }},
        {"ChangeQuantitative", [](CMainFrame& f, const T_CefFunctionCall& c) { f.DoJsChangeQuantitative(c); }},
        {"ChangeStockDecision", [](CMainFrame& f, const T_CefFunctionCall& c) { f.DoJsChangeStockDecision(c); }},
        {"Relogin", [](CMainFrame& f, const T_CefFunctionCall& c) { f.DoJsRelogin(c); }},
        {"ShowNewspaper",
         [](CMainFrame& f, const T_CefFunctionCall& c) {
             // An empty address is let through, so an entry with only a title reaches
             // ShowNewsDetail; an address that is given has to pass the test.
             if (c.m_StrNewsUrl.IsEmpty() || f.IsShowableJsAddress(c, c.m_StrNewsUrl))
                 f.ShowNewsDetail(c.m_StrNewsTitle, c.m_StrNewsUrl);
         }},
        {"CloseCefCell", [](CMainFrame& f, const T_CefFunctionCall& c) { f.DoJsCloseCefCell(c); }},
        {"TradeAppDownload", [](CMainFrame& f, const T_CefFunctionCall& c) { f.DoJsTradeAppDownload(c); }},
        {"ShowWebDlg",
         [](CMainFrame& f, const T_CefFunctionCall& c) {
             if (f.IsShowableJsAddress(c, c.m_StrWebDlgUrl))
                 f.OpenCommentWeb(c.m_StrWebDlgUrl, c.m_iWebDlgWidth, c.m_iWebDlgHeight, -1, -1, CString());
         }},
        {"OpenExplorer",
         [](CMainFrame& f, const T_CefFunctionCall& c) {
             // No IsShowableJsAddress here, as this address leaves the program:
             // OpenPageAddressInShell takes only http and https and applies its own conditions.
             f.OpenPageAddressInShell(c.m_StrExplorerUrl, IsJsCallFromService(c), c.m_bAfterUserInput, L"OpenExplorer");
         }},
        {"OpenTrendCfm", [](CMainFrame& f, const T_CefFunctionCall& c) { f.DoJsOpenTrendCfm(c); }},
        {"OpenWebCfm",
         [](CMainFrame& f, const T_CefFunctionCall& c) {
             if (f.IsShowableJsAddress(c, c.m_StrWebCfmUrl))
                 f.ShowUrlInPage(c.m_StrWebCfmName, c.m_StrWebCfmUrl, CString(), 1);
         }},
        {"AddUserStock",
         [](CMainFrame& f, const T_CefFunctionCall& c) {
             // The last argument chooses the direction: false adds, and the true in the entry
             // below removes.
             f.ChangeUserStock(c.m_AddUserStock.m_StrCode, c.m_AddUserStock.m_iMarketId, false);
         }},
        {"DeleteUserStock",
         [](CMainFrame& f, const T_CefFunctionCall& c) {
             f.ChangeUserStock(c.m_DelUserStock.m_StrCode, c.m_DelUserStock.m_iMarketId, true);
         }},
        {"RefreshUser", [](CMainFrame& f, const T_CefFunctionCall& c) { f.DoJsRefreshUser(c); }},
        {"NativeOpenCfm", [](CMainFrame& f, const T_CefFunctionCall& c) { f.DoJsNativeOpenCfm(c); }},
        {"H5Mounted", [](CMainFrame& f, const T_CefFunctionCall& c) { f.DoJsH5Mounted(c); }},
        {"BannerSwitchMode", [](CMainFrame& f, const T_CefFunctionCall& c) { f.DoJsBannerSwitchMode(c); }},
        {"SwitchKline", [](CMainFrame& f, const T_CefFunctionCall& c) { f.DoJsSwitchKline(c); }},
        {"SwitchFixUrl",
         [](CMainFrame& f, const T_CefFunctionCall& c) {
             // An empty address is passed on unchecked for DoJsSwitchFixUrl to deal with; any
             // other has to be showable.
             if (c.m_StrFixUrl.IsEmpty() || f.IsShowableJsAddress(c, c.m_StrFixUrl))
                 f.DoJsSwitchFixUrl(c);
         }},
        {"SwitchSysApi", [](CMainFrame& f, const T_CefFunctionCall& c) { f.DoJsSwitchSysApi(c); }},
        {"MerchRealtimeprice", [](CMainFrame& f, const T_CefFunctionCall& c) { f.DoJsMerchRealtimeprice(c); }},
        {"UpdateCheckVerison", [](CMainFrame& f, const T_CefFunctionCall& c) { f.DoJsUpdateCheckVerison(c); }},
        {"HotRadar", [](CMainFrame& f, const T_CefFunctionCall& c) { f.DoJsHotRadar(c); }},
        {"HotRadarOpenTrendCfm", [](CMainFrame& f, const T_CefFunctionCall& c) { f.DoJsHotRadarOpenTrendCfm(c); }},
        {"KeyBoard",
         [](CMainFrame& f, const T_CefFunctionCall&) {
             // The frame takes the focus from the page first and is then the target of the
             // keyboard window.
             f.SetFocus();
             f.ShowKeyBoardDlg(nullptr, &f, kHotKeyTargetFrame);
         }},
        {"MerchsHistoryKLine", [](CMainFrame& f, const T_CefFunctionCall& c) { f.DoJsMerchsHistoryKLine(c); }},
        {"AddUserMerchs", [](CMainFrame& f, const T_CefFunctionCall& c) { f.DoJsAddUserMerchs(c); }},
        {"DelUserMerchs", [](CMainFrame& f, const T_CefFunctionCall& c) { f.DoJsDelUserMerchs(c); }},
        {"GetUserBlocks", [](CMainFrame& f, const T_CefFunctionCall& c) { f.DoJsGetUserBlocks(c); }},
        {"GetUserDefalutMerchs", [](CMainFrame& f, const T_CefFunctionCall& c) { f.DoJsGetUserDefalutMerchs(c); }},
        // The stock-tracer page's call.
        {"VeltaPickFollow",
         [](CMainFrame& f, const T_CefFunctionCall& c) {
             // Reads the merchandise from the trend record of the call, so that is where the code
             // and the market have to be filled in.
             f.DoJsVeltaPickFollow(c.m_TrendMerch.m_StrCode, c.m_TrendMerch.m_iMarketId);
         }},
    };
    for (const Entry& e : kCommands) {
        // Compared exactly, as in IsGuardedJsCommand; the first entry with the name runs and ends
        // the search.
        if (Call.m_strContent == e.name) {
            e.run(*this, Call);
            return;
        }
    }
    // Commands of no entry are ignored.
}

bool CMainFrame::IsShowableJsAddress(const T_CefFunctionCall& Call, const CString& StrUrl)
{
    if (frame_msgs::IsShowableAddress(StrUrl))
        return true;
    // Only the command and the scheme go to the log, since the address may carry the user's data.
    WriteLog(L"page call \"" + frame_msgs::Wide(Call.m_strContent) + L"\" refused: not a web address (scheme \"" +
             frame_msgs::SchemeOf(StrUrl) + L"\")");
    return false;
}

LRESULT CMainFrame::OnMsgNativeOpenCfm(WPARAM wParam, LPARAM)
{
    const std::unique_ptr<CString> pName = frame_msgs::Take<CString>(wParam);
    // Without the toolbar member the request is dropped; the name is freed all the same.
    if (!pName || !m_pNewWndTB)
        return 0;
    if (*pName == frame_msgs::kNativePageQuant)
        OpenCfmPage(L"SolvaneLiangHua");
    else if (*pName == frame_msgs::kNativePageMonitor)
        OpenCfmPage(L"ZhuLiJianKong");
    return 0;
}

LRESULT CMainFrame::OnMsgNativeSelectStock(WPARAM wParam, LPARAM)
{
    const std::unique_ptr<CString> pName = frame_msgs::Take<CString>(wParam);
    // The order matters: the pointer is tested before the name is read through it. Every condition
    // is checked before a page is opened.
    if (!pName || !frame_msgs::AppDocument() || *pName != frame_msgs::kNativeStrategy || !m_pNewWndTB)
        return 0;
    OpenCfmPage(L"TarvelXuanGu");
    // Searched only after the page is opened, because the search covers the active page alone. A
    // page without such a view just stays open.
    if (CIoViewDynSelectStock* pView = FindDynSelectStockInActivePage())
        pView->PressTarvelPickButton(frame_msgs::kTarvelPickButton, frame_msgs::kTarvelPickIndex);
    return 0;
}

LRESULT CMainFrame::OnMsgOpenOnlineIme(WPARAM wParam, LPARAM lParam)
{
    // Sent, not posted: the address stays the sender's.
    const auto* pszUrl = reinterpret_cast<const wchar_t*>(lParam);
    if (!pszUrl)
        return 0;
    const int iBrowserId = int(wParam);
    CJsBridgeRegistry* pRegistry = CJsBridgeRegistry::Instance();
    // An id of 0 or less stands for no known page. Both flags are then false, and
    // OpenPageAddressInShell refuses even a proper web address.
    const bool bFromService =
        iBrowserId > 0 && CConfigManager::Instance()->IsTrustedPageUrl(pRegistry->GetPageUrl(iBrowserId));
    const bool bAfterInput = iBrowserId > 0 && pRegistry->TakeUserInput(iBrowserId, frame_msgs::kPageInputSeconds);
    OpenPageAddressInShell(CString(pszUrl), bFromService, bAfterInput, L"OnlineIme");
    return 0;
}

LRESULT CMainFrame::OnMsgBrowserPopup(WPARAM wParam, LPARAM lParam)
{
    // A page's new window: its address is shown in the news detail page instead.
    const std::unique_ptr<CString> pName = frame_msgs::Take<CString>(wParam);
    // Both pointers are taken before either is tested, so one is freed even when the other is
    // null.
    const std::unique_ptr<CString> pUrl = frame_msgs::Take<CString>(WPARAM(lParam));
    // A page's address is outside input: only web addresses are shown.
    if (pName && pUrl && frame_msgs::IsWebAddress(*pUrl))
        ShowNewsDetail(*pName, *pUrl);
    return 0;
}

LRESULT CMainFrame::OnMsgBrowserTitle(WPARAM wParam, LPARAM lParam)
{
    // A news page's title names its tabs in the news-detail window (when that exists).
    const std::unique_ptr<CString> pTitle = frame_msgs::Take<CString>(wParam);
    const std::unique_ptr<CString> pUrl = frame_msgs::Take<CString>(WPARAM(lParam));
    if (!pTitle || !pUrl || !m_pDlgNewsDetail || !::IsWindow(m_pDlgNewsDetail->GetSafeHwnd()))
        return 0;
    // The dots are added whatever the length: "Headlines today" becomes "Headlin..." and a short
    // title gets them as well.
    const CString StrCaption = pTitle->Left(7) + L"...";
    CGuiTabWnd& Tabs = m_pDlgNewsDetail->GetTabWnd();
    // Does not stop at the first match, so several tabs with the same address all get the title.
    for (int i = 0; i < Tabs.GetCount(); ++i)
        if (Tabs.GetTabsValue(i) == *pUrl)
            Tabs.SetTabsTitle(i, StrCaption, StrCaption);
    return 0;
}

// ---- workers and outside components ----------------------------------------------------------

LRESULT CMainFrame::OnMsgBusinessFuture(WPARAM, LPARAM lParam)
{
    // The worker keeps the future and waits until its handlers have run here.
    zvq_bussiness::DispatchPostedFuture(lParam);
    return 0;
}

LRESULT CMainFrame::OnMsgStockPickResult(WPARAM wParam, LPARAM)
{
    // The record is freed when the handler returns, after the loop. The views get a bare pointer
    // into it that is valid only during their call.
    const frame_msgs::CenterhubRecord pRecord(reinterpret_cast<void*>(wParam));
    if (!pRecord)
        return 0;
    const auto* pResult = static_cast<const T_StockPickResult*>(pRecord.get());
    CArray<CIoViewBase*, CIoViewBase*> aViews;
    // Goes through a copy of the list, since a view's handler may open or close views and so shift
    // the frame's own list.
    aViews.Copy(m_aIoViews);
    for (INT_PTR i = 0; i < aViews.GetSize(); ++i) {
        auto* pListener = dynamic_cast<CIoViewListner*>(aViews[i]);
        if (!pListener || !pListener->IsKindOfReportSelect())
            continue;
        // Of the views that answer yes above, only these two classes take the result; one of any
        // other class is passed over.
        if (auto* pReport = dynamic_cast<CIoViewReportSelect*>(aViews[i]))
            pReport->OnStockPickResult(pResult);
        else if (auto* pDyn = dynamic_cast<CIoViewDynSelectStock*>(aViews[i]))
            pDyn->OnStockPickResult(pResult);
    }
    return 0;
}

LRESULT CMainFrame::OnMsgCowBearState(WPARAM wParam, LPARAM)
{
    // The state is read out before the record is freed at the end of the handler, so nothing
    // refers to it afterwards.
    const frame_msgs::CenterhubRecord pRecord(reinterpret_cast<void*>(wParam));
    if (pRecord)
        CCowBearState::Instance()->SetState(static_cast<const T_CenterhubStateRecord*>(pRecord.get())->m_iState);
    return 0;
}

LRESULT CMainFrame::OnMsgChooseStockState(WPARAM wParam, LPARAM)
{
    const frame_msgs::CenterhubRecord pRecord(reinterpret_cast<void*>(wParam));
    if (pRecord)
        CChooseStockState::Instance()->SetState(static_cast<const T_CenterhubStateRecord*>(pRecord.get())->m_iState);
    return 0;
}

LRESULT CMainFrame::OnMsgIndexPickMerch(WPARAM wParam, LPARAM lParam)
{
    // The sender keeps the record.
    if (const auto* pRecord = reinterpret_cast<const T_IndexPickMerchRecord*>(wParam))
        PassIndexPickMerch(pRecord->m_iMarketId, pRecord->m_StrCode, lParam);
    return 0;
}

LRESULT CMainFrame::OnMsgSmartStockModels(WPARAM wParam, LPARAM)
{
    const std::unique_ptr<std::string> pJson = frame_msgs::Take<std::string>(wParam);
    if (!pJson)
        return 0;
    // An exception must not travel out of a window-message handler, so whatever the parser throws
    // ends here. The payload is freed in that case too.
    try {
        // The call needs a place for this result; it is not used afterwards.
        CString StrLastType;
        CSmartStockModelStore::Instance()->AnalysisModleInfo(*pJson, StrLastType);
    } catch (...) {
        // A reply the parser cannot read changes nothing and is not shown.
    }
    return 0;
}

LRESULT CMainFrame::OnMsgSmartStockModelTypes(WPARAM wParam, LPARAM)
{
    const std::unique_ptr<std::string> pJson = frame_msgs::Take<std::string>(wParam);
    if (!pJson)
        return 0;
    try {
        CSmartStockModelStore::Instance()->AnalysisStockModeType(*pJson);
    } catch (...) {
    }
    return 0;
}

LRESULT CMainFrame::OnMsgTodayStockPool(WPARAM wParam, LPARAM lParam)
{
    const std::unique_ptr<std::string> pFirst = frame_msgs::Take<std::string>(wParam);
    const std::unique_ptr<std::string> pSecond = frame_msgs::Take<std::string>(WPARAM(lParam));
    if (!pFirst || !pSecond)
        return 0;
    // A refused reply keeps the pool the views show; only the reason is logged (the second
    // text may be an address with the user's data in it).
    try {
        // The pool is changed by this call alone, with the first text as the reply and the second
        // as its companion.
        GetTodayStockArray()->ParseJson(*pFirst, *pSecond);
    } catch (const std::exception& e) {
        // Exceptions with a text are caught first so that the text can be logged; anything else
        // falls to the next handler, which has none to give.
        WriteLog(L"today's stock pool reply refused: " + frame_msgs::Wide(e.what()));
    } catch (...) {
        WriteLog(L"today's stock pool reply refused");
    }
    return 0;
}

LRESULT CMainFrame::OnMsgSmartStockModelData(WPARAM wParam, LPARAM lParam)
{
    const std::unique_ptr<std::string> pFirst = frame_msgs::Take<std::string>(wParam);
    const std::unique_ptr<std::string> pSecond = frame_msgs::Take<std::string>(WPARAM(lParam));
    if (!pFirst || !pSecond)
        return 0;
    try {
        // The order is turned round: the text from lParam goes first and the one from wParam
        // second. Both are plain strings, so the compiler would not notice a swap.
        CSmartStockModelStore::Instance()->SetModelData(*pSecond, *pFirst);
    } catch (...) {
    }
    return 0;
}

LRESULT CMainFrame::OnMsgStrategyData(WPARAM wParam, LPARAM)
{
    const std::unique_ptr<std::string> pText = frame_msgs::Take<std::string>(wParam);
    if (!pText)
        return 0;
    CArray<CIoViewBase*, CIoViewBase*> aViews;
    aViews.Copy(m_aIoViews);
    // Every listener among the views gets the text, with no further filter. The pointer belongs to
    // pText, so a view that wants to keep the text has to copy it.
    for (INT_PTR i = 0; i < aViews.GetSize(); ++i)
        if (auto* pListener = dynamic_cast<CIoViewListner*>(aViews[i]))
            pListener->OnVDataStrategyData(pText->c_str());
    return 0;
}

LRESULT CMainFrame::OnMsgNewStockData(WPARAM wParam, LPARAM lParam)
{
    const std::unique_ptr<std::string> pData = frame_msgs::Take<std::string>(wParam);
    // lParam is passed on as a plain yes or no: any value other than 0 means true.
    if (pData)
        HandNewStockData(*pData, lParam != 0);
    return 0;
}

LRESULT CMainFrame::OnMsgOptAlarmNotify(WPARAM wParam, LPARAM lParam)
{
    // Both parameters go on untouched; this handler frees nothing.
    OptAlarmSysNotify(wParam, lParam);
    return 0;
}

LRESULT CMainFrame::OnMsgFutureAlarmMerchs(WPARAM, LPARAM)
{
    InitFutureAlarmMerchAndIndexInfo();
    return 0;
}

LRESULT CMainFrame::OnMsgFutureAlarmRecords(WPARAM, LPARAM)
{
    InitFutureAlarmRecordList();
    return 0;
}

LRESULT CMainFrame::OnMsgFutureAlarmWarnings(WPARAM, LPARAM)
{
    InitFutureAlarmWarningSetting();
    return 0;
}

LRESULT CMainFrame::OnMsgCloudIndexData(WPARAM, LPARAM lParam)
{
    std::unique_ptr<T_CloudIndexRecord> pRecord(reinterpret_cast<T_CloudIndexRecord*>(lParam));
    if (!pRecord)
        return 0;
    // Copied and freed at once, so the several early returns and the calls into the views below
    // have no payload to look after.
    const T_CloudIndexRecord Data = *pRecord;
    pRecord.reset();

    // Stays null when the centre or its merchandise manager does not exist; the search among the
    // cloud blocks below is then still tried.
    CMerch* pMerch = nullptr;
    CAbsCenterManager* pCenter = GetCenterManager();
    if (CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr)
        pMerchs->FindMerch(Data.m_StrMerchCode, pMerch);
    if (!pMerch)
        pMerch = FindCloudBlockMerch(Data.m_StrMerchCode);
    if (!pMerch)
        return 0;

    CArray<CIoViewBase*, CIoViewBase*> aViews;
    aViews.Copy(m_aIoViews);
    for (INT_PTR i = 0; i < aViews.GetSize(); ++i) {
        auto* pListener = dynamic_cast<CIoViewListner*>(aViews[i]);
        // The first of several filters. A view is told only if it takes cloud index data, attends
        // this merchandise, is a K-line and can request data now.
        if (!pListener || !pListener->IsAttendCloudIndexData())
            continue;
        CSmartAttendMerchArray aAttends;
        pListener->GetSmartAttendArray(aAttends);
        bool bAttends = false;
        // Compares object pointers, not codes, so pMerch must be the very object that the views
        // hold. The loop ends at the first match.
        for (INT_PTR j = 0; j < aAttends.GetSize() && !bAttends; ++j)
            bAttends = aAttends[j].m_pMerch == pMerch;
        if (!bAttends || !aViews[i]->IsKindOf(RUNTIME_CLASS(CIoViewKLine)))
            continue;
        if (pListener->IsAttendData(pMerch, EDSTGeneral) && pListener->IsNowCanReqData())
            pListener->OnVDataMerchCloudDataUpdate(pMerch, Data.m_StrIndexName);
    }
    return 0;
}

// ---- user blocks -------------------------------------------------------------------------------

void CMainFrame::SetPendingUserBlockChange(const CArray<CMerch*, CMerch*>& aMerchs, const CString& StrBlockName,
                                           int iRequest, bool bAdd)
{
    // There is room for one pending change, and a second call overwrites the first. The array is
    // copied, so the caller's own may go away, but the merchandise objects it points to must stay.
    m_aPendingUserBlockMerchs.Copy(aMerchs);
    m_StrPendingUserBlockName = StrBlockName;
    m_iPendingUserBlockRequest = iRequest;
    m_bPendingUserBlockAdd = bAdd;
}

void CMainFrame::ClearPendingUserBlockChange()
{
    m_aPendingUserBlockMerchs.RemoveAll();
    m_StrPendingUserBlockName.Empty();
    m_iPendingUserBlockRequest = 0;
    // The queue and the source of a move are cleared here too, although SetPendingUserBlockChange
    // does not set them.
    m_aQueuedUserBlocks.RemoveAll();
    m_StrPendingMoveFrom.Empty();
}

CIoViewDynSelectStock* CMainFrame::FindDynSelectStockInActivePage() const
{
    // Without an active page there is nothing to find; otherwise the first matching view in the
    // frame's list is returned.
    CMDIChildWnd* pActive = MDIGetActive();
    if (!pActive)
        return nullptr;
    for (INT_PTR i = 0; i < m_aIoViews.GetSize(); ++i) {
        auto* pView = dynamic_cast<CIoViewDynSelectStock*>(m_aIoViews[i]);
        // The page of a view is known by its parent frame. The window test comes before that
        // question, as the parent can only be found through an existing window.
        if (pView && ::IsWindow(pView->GetSafeHwnd()) && pView->GetParentFrame() == pActive)
            return pView;
    }
    return nullptr;
}

LRESULT CMainFrame::OnMsgUserBlockAddAnswer(WPARAM wParam, LPARAM lParam)
{
    // The add and delete answers share one method; the first argument tells them apart, true for
    // an add.
    return TakeUserBlockAnswer(true, wParam, lParam);
}

LRESULT CMainFrame::OnMsgUserBlockDelAnswer(WPARAM wParam, LPARAM lParam)
{
    return TakeUserBlockAnswer(false, wParam, lParam);
}

void CMainFrame::ChangeUserStock(const CString& StrCode, int iMarketId, bool bRemove)
{
    CAbsCenterManager* pCenter = GetCenterManager();
    // Before the document and the centre exist, a request is dropped without a message.
    if (!frame_msgs::AppDocument() || !pCenter)
        return;
    CUserBlockManager* pBlocks = CUserBlockManager::Instance();
    const CString StrBlock = pBlocks->GetUserOptionsBlockName();
    CMerchManager* pMerchs = pCenter->GetMerchManager();
    if (StrBlock.IsEmpty() || StrCode.IsEmpty() || !pMerchs)
        return;
    // Looked up by code and market together, as the same code may occur in several markets.
    // Merchandise that is not found changes nothing.
    CMerch* pMerch = pMerchs->FindMerch(StrCode, iMarketId);
    if (!pMerch)
        return;
    // The block functions take a list, so the single merchandise is wrapped in one.
    CArray<CMerch*, CMerch*> aMerchs;
    aMerchs.Add(pMerch);
    if (bRemove)
        pBlocks->DelMerchFromUserBlock(aMerchs, StrBlock, TRUE, TRUE, TRUE, nullptr);
    else
        pBlocks->AddMerchsToUserBlock(aMerchs, StrBlock, TRUE, TRUE, nullptr);
}

void CMainFrame::ShowUserBlockManager()
{
    if (m_bUserBlockManagerOpen)
        return;  // it is modal: the one that runs stays
    // The dialog runs its own message loop, which can deliver the same command again before this
    // call returns. The flag is set for exactly that time.
    m_bUserBlockManagerOpen = true;
    RunUserBlockManagerDialog();
    m_bUserBlockManagerOpen = false;
}

// ---- login and refresh ----------------------------------------------------------------------------

LRESULT CMainFrame::OnMsgAuthError(WPARAM, LPARAM)
{
    TipsMessageBoxEx(m_hWnd, L"认证出现错误, 请重新登录!", L"警告", MB_OK | MB_ICONWARNING);
    // Posted after the user has closed the box, so this handler is finished before the login
    // starts again.
    PostMessage(UM_Relogin);
    return 1;
}

void CMainFrame::RefreshDlgDeleter::operator()(CClientRefreshDataDlg* p) const
{
    // Deleting needs the full type of the dialog, which this source file includes.
    delete p;  // its destructor closes a window still shown
}

LRESULT CMainFrame::OnMsgRefreshProgress(WPARAM wParam, LPARAM)
{
    // A second request replaces the window of the first.
    m_pRefreshDataDlg.reset();
    // Held in a local until the window exists. If Create fails, the local deletes the object and
    // the member stays empty.
    std::unique_ptr<CClientRefreshDataDlg, RefreshDlgDeleter> pDlg(new CClientRefreshDataDlg(m_hWnd));
    if (!pDlg->Create())
        return 1;
    CRect rcClient;
    GetClientRect(&rcClient);
    // The client area starts at 0,0; in screen coordinates its corner becomes the base for the
    // position below.
    ClientToScreen(&rcClient);
    // Centres the window: with a left edge of 100, a client width of 1000 and, say, a dialog width
    // of 300, x is 100 + 700 / 2 = 450. In a frame narrower than the dialog it sticks out evenly
    // on both sides.
    const int x = rcClient.left + (rcClient.Width() - CClientRefreshDataDlg::kWidth) / 2;
    const int y = rcClient.top + (rcClient.Height() - CClientRefreshDataDlg::kHeight) / 2;
    pDlg->Move(CRect(x, y, x + CClientRefreshDataDlg::kWidth, y + CClientRefreshDataDlg::kHeight));
    // wParam is the progress to start with, set before the member takes over the window.
    pDlg->SetProgress(int(wParam));
    m_pRefreshDataDlg = std::move(pDlg);
    return 1;
}

LRESULT CMainFrame::OnMsgRelogin(WPARAM, LPARAM)
{
    // The restart goes through the close path, which runs the save steps and the
    // offline-data prompt once; a second request while one is under way does nothing.
    ExitApplication(true);
    return 1;
}
