// The settings menu of the main frame: bars shown or hidden, the user's stored preferences
// (tool bar, realtime price line, news pop-ups, caption clock, automatic login, start-up),
// skins, colour styles, fonts and the interface language; and the clipboard monitor that
// offers the merchandise codes of a copied text once.
#include "app/MainFrm.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/PathFactory.h"
#include "config/ConfigManager.h"
#include "config/UserInfoFile.h"
#include "config/UserPrivateConfig.h"
#include "ctrlpack/GuiTabWnd.h"
#include "ctrlpack/NCButton.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/blocks/DlgClipboardStock.h"
#include "dialog/login/DlgNewLogin.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/trend/IoViewTrend.h"
#include "quotemodel/Language.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/UiNotify.h"
#include "winclip.h"

#include <vector>

namespace {
CPlexarDoc* SettingsDocument()
{
    return dynamic_cast<CPlexarDoc*>(GetAppDocument());
}

bool IsBarShown(const CWnd& bar)
{
    return bar.GetSafeHwnd() && (::GetWindowLongW(bar.GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
}

// The second band of the main tool bar's rebar holds the tool bar window.
const UINT kToolBarBand = 2;
} // namespace

// ---- bars ----------------------------------------------------------------------------------

void CMainFrame::OnToggleStatusBar()
{
    if (m_wndStatusBar.GetSafeHwnd())
        ShowControlBar(&m_wndStatusBar, IsBarShown(m_wndStatusBar) ? FALSE : TRUE, FALSE);
}

void CMainFrame::OnUpdateToggleStatusBar(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(IsBarShown(m_wndStatusBar) ? 1 : 0);
}

void CMainFrame::OnToggleNewsBar()
{
    if (m_wndCommentSBar.GetSafeHwnd())
        ShowControlBar(&m_wndCommentSBar, IsBarShown(m_wndCommentSBar) ? FALSE : TRUE, FALSE);
}

void CMainFrame::ToggleToolBarBand()
{
    if (!m_wndReBar.GetSafeHwnd())
        return;
    REBARBANDINFO rbbi = {};
    rbbi.cbSize = sizeof(rbbi);
    rbbi.fMask = RBBIM_STYLE;
    if (!m_wndReBar.GetReBarCtrl().GetBandInfo(kToolBarBand, &rbbi))
        return;
    m_wndReBar.GetReBarCtrl().ShowBand(kToolBarBand, (rbbi.fStyle & RBBS_HIDDEN) ? TRUE : FALSE);
    RecalcLayout();
}

void CMainFrame::OnToggleToolBarBandCmd()
{
    ToggleToolBarBand();
}

void CMainFrame::OnUpdateToggleToolBarBand(CCmdUI* pCmdUI)
{
    REBARBANDINFO rbbi = {};
    rbbi.cbSize = sizeof(rbbi);
    rbbi.fMask = RBBIM_STYLE;
    const bool bRead = m_wndReBar.GetSafeHwnd() && m_wndReBar.GetReBarCtrl().GetBandInfo(kToolBarBand, &rbbi);
    pCmdUI->SetCheck(bRead && !(rbbi.fStyle & RBBS_HIDDEN) ? 1 : 0);
}

void CMainFrame::OnShowToolBarCmd(UINT nID)
{
    const bool bShow = nID == SettingsCmd::ShowToolBar;
    if (m_wndReBar.GetSafeHwnd())
        ShowControlBar(&m_wndReBar, bShow ? TRUE : FALSE, FALSE);
    CUserPrivateConfig::Instance()->SetToolBarShow(bShow);
    RecalcLayout();
}

void CMainFrame::ToggleShortcutToolBar()
{
    CPlexarDoc* pDoc = SettingsDocument();
    if (!pDoc || !GetCenterManager())
        return;
    pDoc->m_bShowScToolBar = pDoc->m_bShowScToolBar ? 0 : 1;
    SaveUserShowScToolBar(GetCenterManager()->GetUserName(), pDoc->m_bShowScToolBar != 0);
    if (m_wndShortCutToolBar.GetSafeHwnd())
        ShowControlBar(&m_wndShortCutToolBar, pDoc->m_bShowScToolBar ? TRUE : FALSE, FALSE);
}

void CMainFrame::OnToggleShortcutBarCmd()
{
    ToggleShortcutToolBar();
}

// ---- preferences ---------------------------------------------------------------------------

void CMainFrame::RedrawPriceLineView(CIoViewBase* pView)
{
    pView->Invalidate(FALSE);  // painted when the queue is idle
}

void CMainFrame::OnPriceLineCmd(UINT nID)
{
    const bool bOn = nID == SettingsCmd::PriceLineOn;
    if (CPlexarDoc* pDoc = SettingsDocument())
        pDoc->m_bRealtimePriceLineOn = bOn ? 1 : 0;
    CUserPrivateConfig::Instance()->SetRealtimePriceLineOn(bOn);
    for (INT_PTR i = 0; i < m_aIoViews.GetSize(); ++i) {
        CIoViewBase* pView = m_aIoViews[i];
        if (!pView || !::IsWindow(pView->GetSafeHwnd()) || !pView->IsWindowVisible())
            continue;
        if (pView->IsKindOf(RUNTIME_CLASS(CIoViewKLine)) || pView->IsKindOf(RUNTIME_CLASS(CIoViewTrend)))
            RedrawPriceLineView(pView);
    }
}

void CMainFrame::OnRecommendNewsCmd(UINT nID)
{
    CUserPrivateConfig::Instance()->SetRecommendNewsOn(nID == SettingsCmd::RecommendNewsOn);
}

void CMainFrame::OnCaptionClockCmd(UINT nID)
{
    const bool bShow = nID == SettingsCmd::CaptionClockOn;
    m_bShowCaptionClock = bShow ? 1 : 0;
    CUserPrivateConfig::Instance()->SetSysClockShow(bShow);
    DrawCaption();
}

bool CMainFrame::IsAutoLoginOn() const
{
    const CPlexarDoc* pDoc = SettingsDocument();
    if (!pDoc)
        return false;
    return (pDoc->m_bLoginByAccount ? pDoc->m_bAutoLogin : pDoc->m_bAutoLoginPhone) != 0;
}

bool CMainFrame::SetAutoLogin(bool bOn)
{
    CPlexarDoc* pDoc = SettingsDocument();
    CAbsCenterManager* pCenter = GetCenterManager();
    if (!pDoc || !pCenter)
        return false;
    (pDoc->m_bLoginByAccount ? pDoc->m_bAutoLogin : pDoc->m_bAutoLoginPhone) = bOn ? 1 : 0;
    return SaveUserAutoLoginFlags(pCenter->GetUserName(), pDoc->m_bAutoLogin != 0, pDoc->m_bAutoLoginPhone != 0);
}

void CMainFrame::OnAutoLoginCmd(UINT nID)
{
    // "开启" and "关闭" set the state they name; only the single menu item toggles.
    switch (nID) {
    case SettingsCmd::AutoLoginOn:
        SetAutoLogin(true);
        break;
    case SettingsCmd::AutoLoginOff:
        SetAutoLogin(false);
        break;
    default:
        SetAutoLogin(!IsAutoLoginOn());
        break;
    }
}

void CMainFrame::OnUpdateAutoLogin(CCmdUI* pCmdUI)
{
    const CPlexarDoc* pDoc = SettingsDocument();
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(pDoc && pDoc->m_bAutoLogin ? 1 : 0);
}

void CMainFrame::OnRunAtStartupCmd()
{
    CPlexarDoc* pDoc = SettingsDocument();
    if (!pDoc)
        return;
    const bool bRun = pDoc->m_bRunAtStartup == 0;
    pDoc->m_bRunAtStartup = bRun ? 1 : 0;
    CConfigManager::Instance()->SaveSystemConfig();  // kept for the next start, not only at shutdown
    ApplyRunAtStartup(bRun);
}

// ---- appearance ----------------------------------------------------------------------------

void CMainFrame::OnSkinCmd(UINT nID)
{
    ChangeSkin(nID == SettingsCmd::SkinBlack ? 0 : 1);
    UpdateTitleButtonsSkin();
}

void CMainFrame::OnPostSkinCmd(UINT nID)
{
    PostMessage(WM_COMMAND, nID == SettingsCmd::PostSkinWhite ? SettingsCmd::SkinWhite : SettingsCmd::SkinBlack, 0);
}

void CMainFrame::OnColorStyleCmd(UINT nID)
{
    struct Style {
        int iSkin, iStyle, a, b;
    };
    static const Style kStyles[] = {{1, 4, 1, 1}, {1, 3, 0, 1}, {0, 2, 1, 0}, {0, 1, 0, 0}};
    const Style& s = kStyles[nID - SettingsCmd::ColorStyleFirst];
    const bool bLocked = LockWindowUpdate() != FALSE;
    if (CSkinManager::GetSkinType() != s.iSkin)
        SendMessage(WM_COMMAND, s.iSkin == 1 ? SettingsCmd::SkinWhite : SettingsCmd::SkinBlack, 0);
    ApplyColorStyle(s.iStyle, s.a, s.b);
    if (bLocked)
        UnlockWindowUpdate();
}

void CMainFrame::OnLanguageCmd(UINT nID)
{
    // The settings list names 2523 "繁体语言" and 2524 "简体语言"; the language object numbers
    // its languages its own way.
    CLanguage& Language = CLanguage::GetInistance();
    const UINT nLanguage = nID == 2523 ? UINT(CLanguage::kCmdTraditional) : UINT(CLanguage::kCmdSimplified);
    if (!Language.Set(nullptr, nLanguage))
        return;
    const bool bChinese = Language.IsChinese();
    CNCButton::SetLanguageStatus(bChinese ? TRUE : FALSE);
    CGuiTabWnd::SetLanguageStatus(bChinese ? 1 : 0);
    SetLanguageType(bChinese);
    UpdateCaption(0);
    SetSimplifiedChinese(bChinese ? TRUE : FALSE);
    CUiNotifyCenter::GetInistance()->SendUiUpdateMsg();
}

void CMainFrame::OnFontSizeCmd(UINT nID)
{
    ChangeActiveViewFontSize(int(nID - SettingsCmd::FontSizeFirst));
}

void CMainFrame::OnStyleSettingCmd()
{
    PostMessage(WM_COMMAND, PageCmd::SystemSetting, 0);
}

// ---- clipboard -----------------------------------------------------------------------------

void CMainFrame::OnMonitorClipboardCmd()
{
    m_bMonitorClipboard = 1;
}

CString CMainFrame::GetClipboardText()
{
    CString StrText;
    if (!::OpenClipboard(m_hWnd))
        return StrText;
    if (HANDLE hData = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* psz = static_cast<const wchar_t*>(::GlobalLock(hData))) {
            StrText = psz;
            ::GlobalUnlock(hData);
        }
    }
    ::CloseClipboard();
    return StrText;
}

void CMainFrame::CheckClipboardMerchs()
{
    CAbsCenterManager* pCenter = GetCenterManager();
    if (!pCenter || !pCenter->GetMerchManager() || m_bClipboardDlgOpen)
        return;
    const CString StrText = GetClipboardText();
    if (StrText.IsEmpty())
        return;
    CArray<CMerch*, CMerch*> aMerchs;
    if (pCenter->GetMerchManager()->FindMerchsInText(StrText, aMerchs) <= 0 || aMerchs.GetSize() == 0)
        return;
    m_bClipboardDlgOpen = true;
    const INT_PTR iResult = RunClipboardStockDlg(aMerchs);
    // The dialog is closed whatever it answered; a dialog that could not run (-1) leaves
    // monitoring armed instead of blocking it for good.
    m_bClipboardDlgOpen = false;
    if (iResult == IDOK || iResult == IDCANCEL)
        m_bMonitorClipboard = 0;
}

INT_PTR CMainFrame::RunClipboardStockDlg(const CArray<CMerch*, CMerch*>& aMerchs)
{
    std::vector<CMerch*> aOffered;
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
        aOffered.push_back(aMerchs[i]);
    CDlgClipboardStock Dlg;
    Dlg.SetMerchs(aOffered);
    return Dlg.DoModal();
}

void CMainFrame::OnDrawClipboard()
{
    // The chain goes on first so that the other viewers do not wait for the dialog.
    if (m_hWndNextClipboardViewer && m_hWndNextClipboardViewer != m_hWnd)
        ::SendMessageW(m_hWndNextClipboardViewer, WM_DRAWCLIPBOARD, 0, 0);
    if (m_bMonitorClipboard)
        CheckClipboardMerchs();
}

void CMainFrame::OnChangeCbChain(HWND hWndRemove, HWND hWndAfter)
{
    if (hWndRemove == m_hWndNextClipboardViewer)
        m_hWndNextClipboardViewer = hWndAfter;
    else if (m_hWndNextClipboardViewer && m_hWndNextClipboardViewer != m_hWnd)
        ::SendMessageW(m_hWndNextClipboardViewer, WM_CHANGECBCHAIN, reinterpret_cast<WPARAM>(hWndRemove),
                       reinterpret_cast<LPARAM>(hWndAfter));
}
