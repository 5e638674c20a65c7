/*
 * Connects one embedded page view to the windows of the program. A view enters through
 * AttachBrowser, which leads back into OnPageCreated, and leaves through OnPageClosing; these two
 * keep the view pointer, the process-wide count and the listener's list in step. Load events reach
 * the owner window as sent commands, while titles, pop-ups, keys and some page calls reach the
 * main window as posted heap strings or as pointers in sent messages. A page function call passes
 * OnProcessMessage, which notes the calling frame, and then OnProcessMessageReceived, which picks
 * the main window or the bridge registry. The other events are answered directly with a path, an
 * address or a flag.
 */
#include "cefclient/ClientHandler.h"
#include "line5/Line5Program.h"

#include "afx.h"
#include "app/PlexarApp.h"
#include "business/CefListener.h"
#include "cefclient/JsBridgeRegistry.h"
#include "commonlib/PathFactory.h"
#include "commonlib/UrlParser.h"

#include <QDir>
#include <QStandardPaths>
#include <QString>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <utility>

namespace {

// Changed once per accepted creation and once per accepted closing, so a repeated event does not
// shift it. It is atomic because m_Lock belongs to a single handler and cannot guard a number
// shared by all of them.
std::atomic<int> g_iOpenBrowsers{0};

CString HandlerWide(const std::string& str)
{
    return CString(CA2W(str.c_str(), CP_UTF8));
}

std::string HandlerUtf8(const CString& Str)
{
    return std::string(CW2A(Str.GetString(), CP_UTF8));
}

// Names the page functions send that the program leaves to the web bridge's own commands
// or does not act on.
const char* const kIgnoredMessages[] = {
    "OpenAccount", "Register", "HQLogin", "myRegist", "ImageUrl", "ReLoginPC", "ThirdLoginRsp",
    "UserNicknameModify", "PersonCenterRsp", "SelcetModelType", "linkageWebTrend", "ChangeChooseStockModle",
    "ChangeStockDecision", "ChangeQuantitative", "OpenWebCfm", "FaceImageDownload", "queryIndustry",
    "queryuserblockInfo", "addUserStock", "queryUserInfoByWeb", "ToLogin", "OpenOutWeb", "ErrorBack",
    "ShowWebDlg", "CloseWebDlg", "DownloadTrade", "CloseOnlineServDlg", "NativeLogin",
};

// The list must not be empty, since front() has no meaning there; the callers test for that first.
// An argument of another kind gives an empty text, so the call still goes on.
std::string FirstText(const std::vector<T_CefMessageArg>& aArgs)
{
    return aArgs.front().m_eKind == T_CefMessageArg::Text ? aArgs.front().m_strText : std::string();
}

} // namespace

ClientHandler::ClientHandler(HWND hOwner) : m_hOwner(hOwner) {}

ClientHandler::~ClientHandler() = default;

// The lock covers the read of the pointer and is released on return; it does not keep the view
// alive for the caller.
ICefPage* ClientHandler::GetBrowser() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_pBrowser;
}

int ClientHandler::GetBrowserId() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_iBrowserId;
}

// OnPageClosing compares against this id and OnPageCreated overwrites it, so setting it while a
// view is attached changes which closing is accepted.
void ClientHandler::SetBrowserId(int iBrowserId)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_iBrowserId = iBrowserId;
}

int ClientHandler::GetOpenBrowserCount()
{
    return g_iOpenBrowsers.load();
}

void ClientHandler::AttachBrowser(ICefPage* pBrowser)
{
    if (!pBrowser)
        return;
    // The creation event carries an id but no view, so the pointer waits here for OnPageCreated to
    // pick up while SetClient runs.
    m_pAttaching = pBrowser;
    pBrowser->SetClient(this);  // reports the creation (OnPageCreated)
    // Once this is cleared, a creation reported outside AttachBrowser finds no view and is
    // ignored.
    m_pAttaching = nullptr;
}

void ClientHandler::DetachBrowser()
{
    ICefPage* pBrowser = GetBrowser();
    if (!pBrowser)
        return;
    // The link is cut before the closing is run by hand, so the view has no client left to report
    // to. A second DetachBrowser finds no view and returns early.
    pBrowser->SetClient(nullptr);
    OnPageClosing(pBrowser->GetId());
}

void ClientHandler::OnPageCreated(int iBrowserId)
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // The first view wins: a second AttachBrowser leaves the pointer, the id and the count as
        // they were.
        if (m_pBrowser || !m_pAttaching)
            return;  // one page view per handler
        m_pBrowser = m_pAttaching;
        m_iBrowserId = iBrowserId;
    }
    // From here on the lock is released. NotifyOwner sends its message, so the owner's code may
    // call GetBrowser before it returns, and taking the non-recursive mutex twice on one thread
    // would hang.
    ++g_iOpenBrowsers;
    NotifyOwner(kCmdBrowserCreated);
    zvq_ceflistener::CCefListener::Instance()->AddClient(weak_from_this().lock());
}

void ClientHandler::OnPageClosing(int iBrowserId)
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // A closing that names another page, or a second closing of the same one, stops here and
        // the count is not lowered again.
        if (!m_pBrowser || iBrowserId != m_iBrowserId)
            return;
        m_pBrowser = nullptr;  // the id stays
    }
    --g_iOpenBrowsers;
    // Last: the listener may hold the last reference to this handler.
    if (ClientHandlerRef pSelf = weak_from_this().lock())
        zvq_ceflistener::CCefListener::Instance()->RemoveClient(pSelf);
}

HWND ClientHandler::GetHostParentWindow() const
{
    // The page view fills the owner window, which sits in the window that hosts it.
    if (!GetBrowser() || !::IsWindow(m_hOwner))
        return nullptr;
    // An owner without a parent is its own host, so null is returned only when there is no view or
    // the owner window is gone.
    const HWND hParent = ::GetParent(m_hOwner);
    return ::IsWindow(hParent) ? hParent : m_hOwner;
}

CString ClientHandler::GetMainFrameUrl() const
{
    ICefPage* pBrowser = GetBrowser();
    return pBrowser ? HandlerWide(pBrowser->GetUrl()) : CString();
}

bool ClientHandler::ExecuteJavaScript(const std::string& strScriptUtf8)
{
    ICefPage* pBrowser = GetBrowser();
    if (!pBrowser)
        return false;
    // The result tells that the script was handed to the view, not that it ran without an error.
    pBrowser->ExecuteJavaScript(strScriptUtf8);
    return true;
}

CString ClientHandler::PlainFileName(const CString& StrSuggested)
{
    CString StrName = StrSuggested;
    // ReverseFind gives -1 for a missing character, so the larger result is the last separator of
    // either kind, and -1 means there is none.
    const int iSlash = std::max(StrName.ReverseFind(L'/'), StrName.ReverseFind(L'\\'));
    if (iSlash >= 0)
        StrName = StrName.Mid(iSlash + 1);
    CString StrClean;
    for (int i = 0; i < StrName.GetLength(); ++i) {
        const wchar_t ch = StrName[i];
        if (ch >= 0x20 && ch != 0x7F && ch != L':')
            StrClean += ch;
    }
    // Trimming comes after the cleaning, because a dropped character may uncover a dot or a blank.
    // "../../.a:b " becomes ".a:b " after the cut, ".ab " without the colon and "ab" here; ".."
    // ends up empty and is saved as "download".
    StrClean.TrimLeft(L". ");
    StrClean.TrimRight(L" ");
    return StrClean.IsEmpty() ? CString(L"download") : StrClean;
}

CString ClientHandler::GetDownloadPath(const CString& StrSuggested)
{
    const CString StrName = PlainFileName(StrSuggested);
    const QString StrDocs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Without a usable documents folder the bare name is returned, which is a relative path.
    if (StrDocs.isEmpty() || !QDir().mkpath(StrDocs))
        return StrName;
    return CString(reinterpret_cast<const wchar_t*>(StrDocs.toStdWString().c_str())) + L"/" + StrName;
}

CString ClientHandler::GetErrorPageUrl()
{
    CString StrFolder = CPathFactory::GetResourcePath();
    StrFolder.Replace(L'\\', L'/');
    if (!StrFolder.IsEmpty() && StrFolder[StrFolder.GetLength() - 1] != L'/')
        StrFolder += L'/';
    if (StrFolder.IsEmpty() || StrFolder[0] != L'/')
        StrFolder = L"/" + StrFolder;
    // The page takes the skin's colours.
    return L"file://" + StrFolder + L"html/error.html?theme=" + (IsBlackTheme() ? L"black" : L"white");
}

// Virtual, so a derived class can supply another window; the messages to the main window and
// FocusMainWindow all ask here.
CWnd* ClientHandler::MainWindow() const
{
    return AfxGetMainWnd();
}

void ClientHandler::FocusMainWindow()
{
    if (CWnd* pMain = MainWindow())
        if (pMain->GetSafeHwnd())
            ::SetFocus(pMain->GetSafeHwnd());
}

void ClientHandler::NotifyOwner(UINT nCommand)
{
    // A sent message returns after the owner has handled it, so the owner's reaction is finished
    // before the engine's event goes on. A destroyed owner is skipped.
    if (m_hOwner && ::IsWindow(m_hOwner))
        ::SendMessageW(m_hOwner, WM_COMMAND, nCommand, 0);
}

void ClientHandler::OnLoadStart()
{
    NotifyOwner(kCmdLoadStart);
}

void ClientHandler::OnLoadEnd()
{
    NotifyOwner(kCmdLoadEnd);
}

std::string ClientHandler::OnLoadError(int iErrorCode, const std::string& strFailedUrl)
{
    // An empty answer means that no replacement page is shown. An aborted load gets none.
    if (iErrorCode == kErrAborted)
        return std::string();
    // The failed address and the error text stay off the page.
    const std::string strErrorPage = HandlerUtf8(GetErrorPageUrl());
    // Without this test a missing error page would be answered with itself again and again. The
    // comparison covers the whole address, the theme value included.
    if (strFailedUrl == strErrorPage)
        return std::string();  // the error page itself failed: nothing more to show
    return strErrorPage;
}

void ClientHandler::OnTitleChange(const std::string& strTitle, const std::string& strUrl)
{
    CWnd* pMain = MainWindow();
    if (!pMain || !pMain->GetSafeHwnd())
        return;
    // The message is posted and read after this method has returned, so the strings must live on
    // the heap. A successful post hands them to the receiver; after a failed one they still belong
    // here and are deleted.
    auto* pTitle = new CString(HandlerWide(strTitle));
    auto* pUrl = new CString(HandlerWide(strUrl));
    if (!::PostMessageW(pMain->GetSafeHwnd(), kMsgTitle, WPARAM(pTitle), LPARAM(pUrl))) {
        delete pTitle;
        delete pUrl;
    }
}

bool ClientHandler::OnBeforePopup(const std::string& strFrameName, const std::string& strUrl)
{
    CWnd* pMain = MainWindow();
    if (!pMain)
        return false;  // no program window to show it: the engine decides
    if (pMain->GetSafeHwnd()) {
        auto* pName = new CString(HandlerWide(strFrameName));
        auto* pUrl = new CString(HandlerWide(strUrl));
        if (!::PostMessageW(pMain->GetSafeHwnd(), kMsgPopup, WPARAM(pName), LPARAM(pUrl))) {
            delete pName;
            delete pUrl;
        }
    }
    // A main window object is enough for this answer: it stays true even if that window has no
    // handle or the post failed, and then no pop-up is requested.
    return true;
}

void ClientHandler::OnKeyDown(int iWindowsKeyCode, int iNativeKeyCode)
{
    CWnd* pMain = MainWindow();
    if (!pMain || !pMain->GetSafeHwnd())
        return;
    // The structure can stay on the stack because the message is sent, not posted; the receiver
    // must not keep the pointer.
    MSG msg{};
    msg.hwnd = pMain->GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = WPARAM(iWindowsKeyCode);
    msg.lParam = LPARAM(iNativeKeyCode);
    ::SendMessageW(msg.hwnd, kMsgKeyDown, WPARAM(&msg), 0);
}

// The origin travels in a member because OnProcessMessageReceived has no parameter for it. The
// outer value is put back afterwards, since handling may send messages that bring in another page
// call before this one ends.
bool ClientHandler::OnProcessMessage(const std::string& strName, const std::vector<T_CefMessageArg>& aArgs,
                                     const std::string& strFrameOrigin)
{
    // The bridge judges a sub-frame's commands by that frame's own origin.
    const std::string strOuter = std::exchange(m_strCallingFrame, strFrameOrigin);
    const bool bHandled = OnProcessMessageReceived(GetBrowserId(), strName, aArgs);
    m_strCallingFrame = strOuter;
    return bHandled;
}

bool ClientHandler::OnProcessMessageReceived(int iBrowserId, const std::string& strName,
                                             const std::vector<T_CefMessageArg>& aArgs)
{
    // Reported as handled although nothing is done here.
    if (strName == "TradeLogin")
        return true;
    for (const char* pszIgnored : kIgnoredMessages)
        if (strName == pszIgnored)
            return false;
    if (strName == "NativeOpenCfm" || strName == "NativeSelectStock") {
        if (aArgs.empty())
            return false;
        // An argument that is not text is still posted, as an empty string.
        auto* pText = new CString(HandlerWide(FirstText(aArgs)));
        CWnd* pMain = MainWindow();
        const bool bLine5 = IsLine5Program();
        const UINT nMsg = strName == "NativeOpenCfm" ? (bLine5 ? kMsgNativeOpenCfmLine5 : kMsgNativeOpenCfm)
                                                     : (bLine5 ? kMsgNativeSelectStockLine5 : kMsgNativeSelectStock);
        if (pMain && pMain->GetSafeHwnd() && ::PostMessageW(pMain->GetSafeHwnd(), nMsg, WPARAM(pText), 0))
            return true;  // the main window frees the text
        delete pText;
        return false;
    }
    if (strName == "OnlineIme") {
        if (aArgs.empty())
            return false;
        // A local string is enough, as the message is sent and the receiver reads it during the
        // call. The answer is false even after sending.
        const CString StrUrl = HandlerWide(FirstText(aArgs));
        CWnd* pMain = MainWindow();
        if (pMain && pMain->GetSafeHwnd())
            // The browser, by which the frame judges the page; a sub-frame's call names none.
            ::SendMessageW(pMain->GetSafeHwnd(), IsLine5Program() ? kMsgOnlineImeLine5 : kMsgOnlineIme, WPARAM(m_strCallingFrame.empty() ? iBrowserId : 0),
                           LPARAM(StrUrl.GetString()));
        return false;
    }
    if (strName == "executeNative" || strName == "callNativeCallback") {
        if (aArgs.empty())
            return false;
        try {
            // The argument is the whole JSON envelope, and both names take the same path. The
            // result is dropped: the engine is told "handled" even if no window table had a
            // matching row.
            CJsBridgeRegistry::Instance()->DispatchCommand(FirstText(aArgs), iBrowserId, m_strCallingFrame);
        } catch (...) {
            // A malformed envelope: the page gets no answer.
        }
        return true;
    }
    return false;
}

CString ClientHandler::RefreshAddress(const CString& StrUrl)
{
    UrlParser Parser;
    if (!Parser.Parser(StrUrl.GetString()))
        return CString();
    // A value that is absent and one that is present but empty count the same, and an address the
    // parser rejects ends with the same empty answer.
    if (Parser.GetQueryValue(L"roomid").IsEmpty() || Parser.GetQueryValue(L"question").IsEmpty())
        return CString();
    Parser.SetQueryValue(L"roomid", L"", true);
    Parser.SetQueryValue(L"question", L"", true);
    return Parser.GetUrl();
}

std::string ClientHandler::OnRefreshCommand(const std::string& strUrl)
{
    return HandlerUtf8(RefreshAddress(HandlerWide(strUrl)));
}

std::string ClientHandler::OnBeforeDownload(const std::string& strSuggestedName)
{
    return HandlerUtf8(GetDownloadPath(HandlerWide(strSuggestedName)));
}

bool ClientHandler::OnProtocolExecution(const std::string& strUrl)
{
    // Outside programs are never started from a page.
    const std::string::size_type iColon = strUrl.find(':');
    // Only the scheme is written, so the rest of the address stays out of the log: "mailto:a"
    // gives "mailto", and a text without a colon gives nothing before the printed one.
    std::fprintf(stderr, "page address of an outside protocol not run: %s:\n",
                 strUrl.substr(0, iColon == std::string::npos ? 0 : iColon).c_str());
    return false;
}

// The result true refuses the drag. A mask of 19 (copy 1, link 2, move 16) contains the link bit
// and is refused; 17 does not and passes.
bool ClientHandler::OnDragEnter(int iAllowedOperations)
{
    // A drag that may become a link (a file or an address from outside) would navigate the
    // page away: refused. Text and images dragged as copies still reach the page.
    return (iAllowedOperations & kDragLink) != 0;
}

// The limit is inclusive: 20971520 bytes are granted, one more is not.
bool ClientHandler::OnQuotaRequest(long long iNewSize)
{
    return iNewSize <= kMaxQuota;
}
