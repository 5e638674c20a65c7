// The main frame's service messages: what views, pages, the browser host, the center manager
// and workers ask of the frame (the host view of a window, a tab name, face-scheme colours and
// fonts, the center manager, the user's merchandise) or hand it (news, pushed messages, portal
// results, browser keys), and the message-centre client's two callbacks.
#include "app/MainFrm.h"
#include "dialog/settings/DlgTabName.h"

#include "app/CfmManager.h"
#include "app/PlexarApp.h"
#include "app/PlexarView.h"
#include "cefclient/PortalHttpClient.h"
#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/FaceScheme.h"
#include "dialog/news/PushMessage.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/chart/IoViewChart.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/panels/IoViewTextNews.h"
#include "msghub/HttpClient.h"
#include "quotemodel/Language.h"

#include <memory>

namespace {
// The colour of the colours in use that 0x710 answers.
constexpr int kFaceColorIndex = 15;
} // namespace

// ---- helpers and callbacks ------------------------------------------------------------------------

BOOL CMainFrame::IsWindowOrChildOf(HWND hTarget, HWND hWnd)
{
    // The window itself counts, and a null hWnd gives FALSE. For a pop-up GetParent answers the
    // owner, so a dialog is found to belong to the window that owns it.
    for (HWND h = hWnd; h; h = ::GetParent(h))
        if (h == hTarget)
            return TRUE;
    return FALSE;
}

void CMainFrame::OnHttpConnCallback(int iNotice)
{
    // A static callback has no object, so it goes through the global frame pointer and drops the
    // notice when there is no frame.
    if (CMainFrame* pFrame = g_pMainFrame)
        pFrame->OnHttpConnNotice(iNotice);
}

CRect CMainFrame::CalcPushPopupRect(bool bMinimized, const CRect& rcWorkArea, const CRect& rcFrame, int iFrameY)
{
    CRect rc;
    // A minimized window's rectangle does not show where the frame normally stands, so the popup
    // then takes the corner of the work area, with a margin.
    if (bMinimized)
        rc.SetRect(rcWorkArea.right - kPushPopupMargin - kPushPopupWidth,
                   rcWorkArea.bottom - kPushPopupMargin - kPushPopupHeight, rcWorkArea.right - kPushPopupMargin,
                   rcWorkArea.bottom - kPushPopupMargin);
    else
        rc.SetRect(rcFrame.right - kPushPopupWidth, rcFrame.bottom - kPushPopupHeight, rcFrame.right, rcFrame.bottom);
    // Moves the popup up and left by the frame's border height: with a frame ending at (1000, 800)
    // and iFrameY 4, it ends at (996, 796).
    rc.OffsetRect(-iFrameY, -iFrameY);
    return rc;
}

void CMainFrame::CalcPopupRect(T_PushMessage& Msg)
{
    CRect rcWork(0, 0, 0, 0);
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcWork, 0);
    CRect rcFrame(0, 0, 0, 0);
    GetWindowRect(&rcFrame);
    const CRect rcPopup =
        CalcPushPopupRect(::IsIconic(m_hWnd) != FALSE, rcWork, rcFrame, ::GetSystemMetrics(SM_CYFRAME));
    ShowPushMessagePopup(Msg, rcPopup);
}

// ---- messages -------------------------------------------------------------------------------------

LRESULT CMainFrame::OnSvcShowWindow(WPARAM wParam, LPARAM)
{
    const HWND hWnd = reinterpret_cast<HWND>(wParam);
    // A window already visible is left alone. The answer is 1 even for a null or dead handle.
    if (hWnd && ::IsWindow(hWnd) && !::IsWindowVisible(hWnd))
        ::ShowWindow(hWnd, SW_SHOW);
    return 1;
}

LRESULT CMainFrame::OnSvcNewsText(WPARAM wParam, LPARAM)
{
    // The text is the frame's to free, whatever happens.
    std::unique_ptr<CString> pText(reinterpret_cast<CString*>(wParam));
    if (pText)
        if (CAbsCenterManager* pCenter = GetCenterManager())
            pCenter->OnWndMsg0620(CString(*pText));
    return 0;
}

LRESULT CMainFrame::OnSvcNewsRequestId(WPARAM, LPARAM)
{
    if (CAbsCenterManager* pCenter = GetCenterManager())
        (void)pCenter->GetNewsRequestId();
    return 0;
}

LRESULT CMainFrame::OnSvcNewsContent(WPARAM wParam, LPARAM)
{
    // Read in place and not freed, unlike the text in OnSvcNewsText: the sender keeps it and must
    // leave it valid until this returns.
    const auto* pNews = reinterpret_cast<const T_NewsInfo*>(wParam);
    if (!pNews)
        return 0;
    m_wndCommentSBar.OnNewsContent(*pNews);
    AdvertiseNewsContent(*pNews);
    return 0;
}

bool CMainFrame::IsTextNewsViewVisible() const
{
    std::vector<CIoViewBase*> aViews;
    GetLiveIoViews(aViews);
    // IsWindowVisible also looks at the parents, so a text news view inside a hidden page does not
    // count.
    for (CIoViewBase* pView : aViews)
        if (dynamic_cast<CIoViewTextNews*>(pView) && pView->m_hWnd && pView->IsWindowVisible())
            return true;
    return false;
}

LRESULT CMainFrame::OnSvcNewsTitles(WPARAM wParam, LPARAM lParam)
{
    CAbsCenterManager* pCenter = GetCenterManager();
    // Titles count only for the current request: with id 7 current, a late answer to 6 is dropped.
    if (!pCenter || wParam != WPARAM(pCenter->GetNewsRequestId()))
        return 0;
    // The visibility is brought up to date before the titles are passed on.
    pCenter->SetTextNewsViewVisible(IsTextNewsViewVisible());
    AdvertiseNewsTitles(lParam);
    return 0;
}

LRESULT CMainFrame::OnSvcFindPlexarView(WPARAM wParam, LPARAM lParam)
{
    const HWND hWnd = reinterpret_cast<HWND>(wParam);
    // The view pointer is only compared, never followed.
    auto* pTarget = reinterpret_cast<CPlexarView*>(lParam);
    if (hWnd || pTarget) {
        // A dead handle becomes null instead of ending the search, so the view pointer can still
        // be matched.
        CWnd* pWnd = (hWnd && ::IsWindow(hWnd)) ? CWnd::FromHandle(hWnd) : nullptr;
        return reinterpret_cast<LRESULT>(FindPlexarViewInWnd(pWnd, pTarget));
    }
    // The sender takes the answer for a default view: any other host view answers null.
    return reinterpret_cast<LRESULT>(DYNAMIC_DOWNCAST(CPlexarView, GetActiveHostView()));
}

LRESULT CMainFrame::OnSvcAskTabName(WPARAM wParam, LPARAM)
{
    // The caller takes over this buffer and must free it with delete[]. It comes back after Cancel
    // too, holding the given name, and a name that does not fit is cut to leave room for the
    // terminator.
    auto* pBuffer = new wchar_t[kTabNameBufferChars]();
    const wchar_t* pszCurrent = reinterpret_cast<const wchar_t*>(wParam);
    CString StrName = pszCurrent ? CString(pszCurrent) : CString();
    const CString StrGiven = StrName;
    const CString& StrResult = RunTabNameDlg(StrName) == IDOK ? StrName : StrGiven;
    lstrcpynW(pBuffer, StrResult.GetString(), kTabNameBufferChars);
    return reinterpret_cast<LRESULT>(pBuffer);
}

INT_PTR CMainFrame::RunTabNameDlg(CString& StrName)
{
    return RunTabNameDlgOver(this, StrName);
}

INT_PTR CMainFrame::RunTabNameDlgOver(CWnd* pParent, CString& StrName)
{
    CDlgTabName Dlg(pParent);
    Dlg.SetName(StrName);
    const INT_PTR iResult = Dlg.DoModal();
    // The caller's name changes on OK alone; any other result leaves it as it was.
    if (iResult == IDOK)
        StrName = Dlg.GetName();
    return iResult;
}

LRESULT CMainFrame::OnSvcFaceColor(WPARAM, LPARAM)
{
    return LRESULT(CFaceScheme::Instance()->GetNowUseColors()[kFaceColorIndex]);
}

LRESULT CMainFrame::OnSvcSysColor(WPARAM wParam, LPARAM)
{
    return LRESULT(CFaceScheme::Instance()->GetSysColor(int(wParam)));
}

LRESULT CMainFrame::OnSvcSysFont(WPARAM wParam, LPARAM)
{
    return reinterpret_cast<LRESULT>(CFaceScheme::Instance()->GetSysFontObject(int(wParam)));
}

LRESULT CMainFrame::OnSvcReserved(WPARAM, LPARAM)
{
    return 128;
}

LRESULT CMainFrame::OnSvcVolBuySellColor(WPARAM, LPARAM)
{
    return CIoViewChart::IsShowVolBuySellColor();
}

LRESULT CMainFrame::OnSvcKLineStyle(WPARAM, LPARAM)
{
    return CIoViewKLine::GetKLineDrawStyle();
}

LRESULT CMainFrame::OnSvcCenterManager(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(GetCenterManager());
}

LRESULT CMainFrame::OnSvcPushMessage(WPARAM, LPARAM)
{
    if (!GetAuthClient())
        return 0;
    CString StrTitle, StrContent, StrText3;
    // A message without content shows no popup, while an empty title does not prevent one.
    if (!GetLatestPushMessage(StrTitle, StrContent, StrText3) || StrContent.IsEmpty())
        return 0;
    T_PushMessage Msg;
    Msg.m_StrTitle = LgConvertTS(StrTitle);
    Msg.m_StrContent = StrContent;
    Msg.m_StrText3 = StrText3;
    CalcPopupRect(Msg);
    return 0;
}

LRESULT CMainFrame::OnSvcBrowserKey(WPARAM wParam, LPARAM)
{
    MSG* pMsg = reinterpret_cast<MSG*>(wParam);
    const CPlexarApp* pApp = GetPlexarApp();
    // Browser keys count only while the keyboard spirit is switched on and none of its dialogs is
    // open; this holds for the fixed keys below as well. 1 tells the sender that the key was used.
    if (!pMsg || !pApp || !pApp->m_bKbSpiritOn || pApp->m_iKbSpiritDlgCount >= 1)
        return 0;
    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) {
        const int iKey = int(pMsg->wParam);
        // A system key press carries Alt in its context bit as well.
        const bool bAlt = (::GetKeyState(VK_MENU) & 0x8000) != 0 ||
                          (pMsg->message == WM_SYSKEYDOWN && (pMsg->lParam & (1 << 29)) != 0);
        const bool bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
        if (iKey == VK_F4 && bAlt) {
            ConfirmAndClose();
            return 1;
        }
        if (iKey == VK_F4 && bCtrl) {
            CMDIChildWnd* pActive = MDIGetActive();
            // The default page is not closed by Ctrl+F4; the key then goes on to the tests below.
            if (pActive && pActive != CCfmManager::Instance().FindDefaultCfmFrame()) {
                CloseActivePage();
                return 1;
            }
        }
        if (iKey == VK_F10 && ShowCurrentMerchKLine())
            return 1;
        if (iKey == 'F' && bCtrl) {
            RunFormulaManager();
            return 1;
        }
        if (iKey == VK_ESCAPE) {
            PostCloseActiveFrame();
            return 1;
        }
        // The table comes after the fixed keys, so an entry for Esc would not be reached, while
        // one for F10 gets its turn when no chart could be opened.
        if (RunShortcutAction(iKey))
            return 1;
    }
    // The answer is 0 even when the spirit opens on this key.
    PreTranslateKeyBoard(pMsg);
    return 0;
}

LRESULT CMainFrame::OnSvcUserBlockMerchs(WPARAM, LPARAM lParam)
{
    auto* pMerchs = reinterpret_cast<CArray<CMerch*, CMerch*>*>(lParam);
    if (!pMerchs)
        return 0;
    // Collected in a list of its own and then appended, so entries the sender already has stay in
    // front. Pointers are copied, not the merchandise.
    CArray<CMerch*, CMerch*> aMerchs;
    CUserBlockManager::Instance()->GetMerchs(aMerchs);
    pMerchs->Append(aMerchs);
    return 0;
}

LRESULT CMainFrame::OnSvcKLineMerch(WPARAM wParam, LPARAM lParam)
{
    // One test decides code, market and answer, so the two always belong together: the remembered
    // pair with 1, or 600000 of market 1 with 0. Either output pointer may be null.
    const bool bRemembered = !GetKLineMerchCode().IsEmpty();
    if (auto* piMarketId = reinterpret_cast<int*>(wParam))
        *piMarketId = bRemembered ? GetKLineMerchMarketId() : 1;
    if (auto* pStrCode = reinterpret_cast<CString*>(lParam))
        *pStrCode = bRemembered ? GetKLineMerchCode() : CString(L"600000");
    return bRemembered ? 1 : 0;
}

LRESULT CMainFrame::OnSvcIgnored(WPARAM, LPARAM)
{
    return 0;
}

LRESULT CMainFrame::OnSvcPortalResult(WPARAM wParam, LPARAM lParam)
{
    // The text is the frame's to free.
    std::unique_ptr<CString> pText(reinterpret_cast<CString*>(lParam));
    // Listeners are told even when there is no text; they then get an empty string with the result
    // number.
    CPortalHttpClient::Instance()->NotifyListeners(int(wParam), pText ? CString(*pText) : CString());
    return 0;
}
