// The main frame's life cycle: construction, creation of its bars, key filtering,
// closing with confirmation, destruction. Its messages, commands, timers and caption
// drawing live in the frame's other files as they come.
#include "app/MainFrm.h"
#include "cefclient/ClientHandler.h"
#include "ioview/base/IoViewBase.h"
#include "quotemodel/Merch.h"

#include "app/AppServices.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/ReportScheme.h"
#include "line5/Line5Program.h"
#include "plotcore/SelfDrawDataCenter.h"
#include "commonlib/PathFactory.h"
#include "config/ConfigManager.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/export/IoViewSyncExcel.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/SkinManager.h"
#include "app/AppNotices.h"
#include "dialog/alarm/AlarmCenter.h"
#include "dialog/alarm/AlarmListWindow.h"
#include "dialog/alarm/DrawAlarmManager.h"
#include "dialog/login/DlgAccount.h"
#include "dialog/login/DlgDownLoad.h"
#include "dialog/login/DlgNewLogin.h"
#include "dialog/login/DlgSloganExit.h"
#include "app/FrameState.h"
#include "commonlib/Pelling.h"
#include "dialog/news/DlgWebContent.h"
#include "ctrlpack/TabNameAsk.h"
#include "quotemodel/Language.h"
#include "quotemodel/MerchManager.h"
#include "toolbar/DlgPullDown.h"
#include "toolbar/MyContainerBar.h"

#include <cstdlib>
#include <cwchar>
#include <random>

CMainFrame* g_pMainFrame = nullptr;

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_WM_NCCREATE()
    ON_WM_CREATE()
    ON_WM_ERASEBKGND()
    ON_WM_GETMINMAXINFO()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_MESSAGE(UM_CENTER_ALL_SYNCHRONISED, &CMainFrame::OnAllMarketsSynchronised)
    ON_MESSAGE(UM_CENTER_USER_INFO, &CMainFrame::OnUserInfoChanged)
    ON_MESSAGE(UM_CENTER_PROGRESS_TEXT, &CMainFrame::OnCenterText)
    ON_MESSAGE(UM_CENTER_AUTH_MESSAGE, &CMainFrame::OnCenterText)
    // ---- messages from views, pages and workers (MainFrmMsgs.cpp) ----
    ON_MESSAGE(UM_HotKeyChosen, &CMainFrame::OnMsgHotKeyChosen)
    ON_MESSAGE(CDlgPullDown::kMsgClosed, &CMainFrame::OnMenuDropDownClosed)
    ON_MESSAGE(CDlgPullDown::kMsgDisabledEntry, &CMainFrame::OnMenuDisabledEntryClicked)
    ON_MESSAGE(UM_ExitForRestart, &CMainFrame::OnMsgExitForRestart)
    ON_MESSAGE(UM_GridHeaderChanged, &CMainFrame::OnMsgGridHeaderChanged)
    ON_MESSAGE(UM_ApplyFaceToView, &CMainFrame::OnMsgApplyFaceToView)
    ON_MESSAGE(UM_ResetFaceOfView, &CMainFrame::OnMsgResetFaceOfView)
    ON_MESSAGE(UM_ReapplySkin, &CMainFrame::OnMsgReapplySkin)
    ON_MESSAGE(UM_SelfDrawBarUpdate, &CMainFrame::OnMsgSelfDrawBarUpdate)
    ON_MESSAGE(UM_CloseActivePage, &CMainFrame::OnMsgCloseActivePage)
    ON_MESSAGE(UM_ToastText, &CMainFrame::OnMsgToastText)
    ON_MESSAGE(UM_FrameCommand, &CMainFrame::OnMsgFrameCommand)
    ON_MESSAGE(UM_JsCall, &CMainFrame::OnMsgJsCall)
    ON_MESSAGE(UM_NativeOpenCfm, &CMainFrame::OnMsgNativeOpenCfm)
    ON_MESSAGE(UM_NativeSelectStock, &CMainFrame::OnMsgNativeSelectStock)
    ON_MESSAGE(UM_OpenOnlineIme, &CMainFrame::OnMsgOpenOnlineIme)
    // The same three in the line-5 program (its browser helper numbers them apart).
    ON_MESSAGE(ClientHandler::kMsgNativeOpenCfmLine5, &CMainFrame::OnMsgNativeOpenCfm)
    ON_MESSAGE(ClientHandler::kMsgNativeSelectStockLine5, &CMainFrame::OnMsgNativeSelectStock)
    ON_MESSAGE(ClientHandler::kMsgOnlineImeLine5, &CMainFrame::OnMsgOpenOnlineIme)
    ON_MESSAGE(UM_BrowserPopup, &CMainFrame::OnMsgBrowserPopup)
    ON_MESSAGE(UM_BrowserTitle, &CMainFrame::OnMsgBrowserTitle)
    ON_REGISTERED_MESSAGE(CMainFrame::s_uMsgBusinessFuture, &CMainFrame::OnMsgBusinessFuture)
    ON_MESSAGE(UM_StockPickResult, &CMainFrame::OnMsgStockPickResult)
    ON_MESSAGE(UM_CowBearState, &CMainFrame::OnMsgCowBearState)
    ON_MESSAGE(UM_ChooseStockState, &CMainFrame::OnMsgChooseStockState)
    ON_MESSAGE(UM_IndexPickMerch, &CMainFrame::OnMsgIndexPickMerch)
    ON_MESSAGE(UM_SmartStockModels, &CMainFrame::OnMsgSmartStockModels)
    ON_MESSAGE(UM_SmartStockModelTypes, &CMainFrame::OnMsgSmartStockModelTypes)
    ON_MESSAGE(UM_TodayStockPool, &CMainFrame::OnMsgTodayStockPool)
    ON_MESSAGE(UM_SmartStockModelData, &CMainFrame::OnMsgSmartStockModelData)
    ON_MESSAGE(UM_StrategyData, &CMainFrame::OnMsgStrategyData)
    ON_MESSAGE(UM_NewStockData, &CMainFrame::OnMsgNewStockData)
    ON_MESSAGE(UM_OptAlarmNotify, &CMainFrame::OnMsgOptAlarmNotify)
    ON_MESSAGE(UM_FutureAlarmMerchs, &CMainFrame::OnMsgFutureAlarmMerchs)
    ON_MESSAGE(UM_FutureAlarmRecords, &CMainFrame::OnMsgFutureAlarmRecords)
    ON_MESSAGE(UM_FutureAlarmWarnings, &CMainFrame::OnMsgFutureAlarmWarnings)
    ON_MESSAGE(UM_CloudIndexData, &CMainFrame::OnMsgCloudIndexData)
    ON_MESSAGE(UM_UserBlockAddAnswer, &CMainFrame::OnMsgUserBlockAddAnswer)
    ON_MESSAGE(UM_UserBlockDelAnswer, &CMainFrame::OnMsgUserBlockDelAnswer)
    ON_MESSAGE(UM_AuthError, &CMainFrame::OnMsgAuthError)
    ON_MESSAGE(UM_RefreshProgress, &CMainFrame::OnMsgRefreshProgress)
    ON_MESSAGE(UM_Relogin, &CMainFrame::OnMsgRelogin)
    ON_COMMAND(32901, &CMainFrame::ShowUserBlockManager)
    // ---- page, workspace and title-bar commands (MainFrmPages.cpp) ----
    ON_COMMAND(ID_WINDOW_NEW, &CMainFrame::OnWindowNewPage)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, &CMainFrame::OnUpdateAlwaysEnabled)
    ON_COMMAND(CMainFrame::PageCmd::SystemSetting, &CMainFrame::OnSystemSetting)
    ON_COMMAND(CMainFrame::PageCmd::ColumnScheme, &CMainFrame::OnColumnScheme)
    ON_COMMAND(CMainFrame::PageCmd::FiArbitrage, &CMainFrame::OnFiArbitrage)
    ON_COMMAND(CMainFrame::PageCmd::WorkspaceManager, &CMainFrame::OnWorkspaceManagerCmd)
    ON_COMMAND(CMainFrame::PageCmd::OpenWorkspace, &CMainFrame::OnOpenWorkspaceCmd)
    ON_COMMAND(CMainFrame::PageCmd::SaveWorkspaceAs, &CMainFrame::OnSaveWorkspaceAsCmd)
    ON_COMMAND(CMainFrame::PageCmd::NewPage, &CMainFrame::NewPage)
    ON_COMMAND(CMainFrame::PageCmd::OpenPage, &CMainFrame::OpenPage)
    ON_COMMAND(CMainFrame::PageCmd::SavePageAs, &CMainFrame::SaveActivePageAs)
    ON_UPDATE_COMMAND_UI(CMainFrame::PageCmd::SavePageAs, &CMainFrame::OnUpdateActivePageCmd)
    ON_COMMAND(CMainFrame::PageCmd::SavePage, &CMainFrame::SaveActivePage)
    ON_UPDATE_COMMAND_UI(CMainFrame::PageCmd::SavePage, &CMainFrame::OnUpdateActivePageCmd)
    ON_COMMAND(CMainFrame::PageCmd::ToggleSplitLock, &CMainFrame::ToggleActivePageSplitLock)
    ON_COMMAND(CMainFrame::PageCmd::CloseAllPages, &CMainFrame::OnCloseAllPagesCmd)
    ON_COMMAND(CMainFrame::PageCmd::SaveWorkspace, &CMainFrame::OnSaveWorkspaceCmd)
    ON_COMMAND(CMainFrame::PageCmd::FormulaManager, &CMainFrame::OnFormulaManagerCmd)
    ON_COMMAND_RANGE(CMainFrame::PageCmd::CloseSplitPane, CMainFrame::PageCmd::SplitLast,
                     &CMainFrame::RunPageLayoutCommand)
    ON_UPDATE_COMMAND_UI_RANGE(CMainFrame::PageCmd::CloseSplitPane, CMainFrame::PageCmd::SplitLast,
                               &CMainFrame::OnUpdateSplitCmd)
    ON_UPDATE_COMMAND_UI_RANGE(34008, 34013, &CMainFrame::OnUpdateSplitCmd)
    ON_UPDATE_COMMAND_UI_RANGE(32773, 32776, &CMainFrame::OnUpdateSplitCmd)
    ON_UPDATE_COMMAND_UI(32778, &CMainFrame::OnUpdateSplitCmd)
    ON_COMMAND(CMainFrame::kCmdCloseActivePage, &CMainFrame::OnCloseActivePageCommand)
    ON_UPDATE_COMMAND_UI(CMainFrame::kCmdCloseActivePage, &CMainFrame::OnUpdateCloseActivePage)
    ON_COMMAND(CMainFrame::PageCmd::OfflineDownload, &CMainFrame::OnOfflineDownload)
    // ---- timers and the update program (MainFrmTimers.cpp) ----
    // ---- non-client area and caption buttons (MainFrmCaption.cpp) ----
    ON_WM_NCCALCSIZE()
    ON_WM_NCPAINT()
    ON_WM_NCACTIVATE()
    ON_WM_NCHITTEST()
    ON_WM_NCMOUSEMOVE()
    ON_WM_NCMOUSELEAVE()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCLBUTTONUP()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_SIZE()
    ON_WM_MOVING()
    ON_WM_WINDOWPOSCHANGED()
    ON_MESSAGE(WM_SETTEXT, &CMainFrame::OnSetOwnTitle)
    ON_MESSAGE(WM_GETTEXT, &CMainFrame::OnGetOwnTitle)
    ON_MESSAGE(WM_GETTEXTLENGTH, &CMainFrame::OnGetOwnTitleLength)
    // ---- settings, display toggles, clipboard (MainFrmSettings.cpp) ----
    // (before the routing ranges: a menu command inside a range is the menu's)
    ON_COMMAND(CMainFrame::SettingsCmd::ToggleStatusBar, &CMainFrame::OnToggleStatusBar)
    ON_UPDATE_COMMAND_UI(CMainFrame::SettingsCmd::ToggleStatusBar, &CMainFrame::OnUpdateToggleStatusBar)
    ON_COMMAND(CMainFrame::SettingsCmd::ToggleNewsBar, &CMainFrame::OnToggleNewsBar)
    ON_COMMAND(CMainFrame::SettingsCmd::ToggleToolBarBand, &CMainFrame::OnToggleToolBarBandCmd)
    ON_UPDATE_COMMAND_UI(CMainFrame::SettingsCmd::ToggleToolBarBand, &CMainFrame::OnUpdateToggleToolBarBand)
    ON_COMMAND_RANGE(CMainFrame::SettingsCmd::ShowToolBar, CMainFrame::SettingsCmd::HideToolBar, &CMainFrame::OnShowToolBarCmd)
    ON_COMMAND(CMainFrame::SettingsCmd::ToggleShortcutBar, &CMainFrame::OnToggleShortcutBarCmd)
    ON_COMMAND_RANGE(CMainFrame::SettingsCmd::PriceLineOn, CMainFrame::SettingsCmd::PriceLineOff, &CMainFrame::OnPriceLineCmd)
    ON_COMMAND_RANGE(CMainFrame::SettingsCmd::RecommendNewsOn, CMainFrame::SettingsCmd::RecommendNewsOff, &CMainFrame::OnRecommendNewsCmd)
    ON_COMMAND_RANGE(CMainFrame::SettingsCmd::CaptionClockOn, CMainFrame::SettingsCmd::CaptionClockOff, &CMainFrame::OnCaptionClockCmd)
    ON_COMMAND_RANGE(CMainFrame::SettingsCmd::AutoLoginOn, CMainFrame::SettingsCmd::AutoLoginOff, &CMainFrame::OnAutoLoginCmd)
    ON_COMMAND_RANGE(CMainFrame::SettingsCmd::AutoLoginToggle, CMainFrame::SettingsCmd::AutoLoginToggle, &CMainFrame::OnAutoLoginCmd)
    ON_UPDATE_COMMAND_UI(CMainFrame::SettingsCmd::AutoLoginToggle, &CMainFrame::OnUpdateAutoLogin)
    ON_COMMAND(CMainFrame::SettingsCmd::RunAtStartup, &CMainFrame::OnRunAtStartupCmd)
    ON_COMMAND_RANGE(CMainFrame::SettingsCmd::SkinBlack, CMainFrame::SettingsCmd::SkinWhite, &CMainFrame::OnSkinCmd)
    ON_COMMAND_RANGE(CMainFrame::SettingsCmd::PostSkinWhite, CMainFrame::SettingsCmd::PostSkinBlack, &CMainFrame::OnPostSkinCmd)
    ON_COMMAND_RANGE(CMainFrame::SettingsCmd::ColorStyleFirst, CMainFrame::SettingsCmd::ColorStyleLast, &CMainFrame::OnColorStyleCmd)
    ON_COMMAND_RANGE(CMainFrame::SettingsCmd::LanguageFirst, CMainFrame::SettingsCmd::LanguageLast, &CMainFrame::OnLanguageCmd)
    ON_COMMAND_RANGE(CMainFrame::SettingsCmd::FontSizeFirst, CMainFrame::SettingsCmd::FontSizeLast, &CMainFrame::OnFontSizeCmd)
    ON_COMMAND(CMainFrame::SettingsCmd::StyleSetting, &CMainFrame::OnStyleSettingCmd)
    ON_COMMAND(CMainFrame::SettingsCmd::MonitorClipboard, &CMainFrame::OnMonitorClipboardCmd)
    ON_WM_DRAWCLIPBOARD()
    ON_WM_CHANGECBCHAIN()
    // ---- main-menu web pages, news and named pages (MainFrmWeb.cpp) ----
    ON_COMMAND_RANGE(2063, 2063, &CMainFrame::OnWebPageCommand)
    ON_COMMAND_RANGE(2065, 2067, &CMainFrame::OnWebPageCommand)
    ON_COMMAND_RANGE(2413, 2415, &CMainFrame::OnWebPageCommand)
    ON_COMMAND_RANGE(2436, 2437, &CMainFrame::OnWebPageCommand)
    ON_COMMAND_RANGE(2400, 2401, &CMainFrame::OnWebDialogCommand)
    ON_COMMAND_RANGE(2403, 2404, &CMainFrame::OnWebDialogCommand)
    ON_COMMAND_RANGE(2070, 2070, &CMainFrame::OnWebDialogCommand)
    ON_COMMAND(2402, &CMainFrame::OnHkFinanceInfoCmd)
    ON_COMMAND_RANGE(2406, 2409, &CMainFrame::OnDefaultBrowserCommand)
    ON_UPDATE_COMMAND_UI_RANGE(2062, 2067, &CMainFrame::OnUpdateWebCommand)
    ON_UPDATE_COMMAND_UI(2330, &CMainFrame::OnUpdateWebCommand)
    ON_UPDATE_COMMAND_UI(2070, &CMainFrame::OnUpdateWebCommand)
    ON_UPDATE_COMMAND_UI_RANGE(2400, 2415, &CMainFrame::OnUpdateWebCommand)
    ON_UPDATE_COMMAND_UI_RANGE(2436, 2437, &CMainFrame::OnUpdateWebCommand)
    ON_COMMAND_RANGE(33471, 33473, &CMainFrame::OnBourseNotificationCommand)
    ON_COMMAND(33476, &CMainFrame::OnInstantNewsCommand)
    ON_COMMAND(2064, &CMainFrame::OnTeamViewerDownloadCommand)
    ON_COMMAND_RANGE(2311, 2311, &CMainFrame::OnNamedPageCommand)
    ON_COMMAND_RANGE(2313, 2315, &CMainFrame::OnNamedPageCommand)
    ON_COMMAND_RANGE(2317, 2319, &CMainFrame::OnNamedPageCommand)
    ON_COMMAND_RANGE(2321, 2321, &CMainFrame::OnNamedPageCommand)
    ON_COMMAND_RANGE(2330, 2331, &CMainFrame::OnNamedPageCommand)
    ON_COMMAND_RANGE(2335, 2335, &CMainFrame::OnNamedPageCommand)
    ON_COMMAND_RANGE(2410, 2410, &CMainFrame::OnNamedPageCommand)
    ON_COMMAND_RANGE(46071, 46071, &CMainFrame::OnNamedPageCommand)
    ON_COMMAND_RANGE(46866, 46867, &CMainFrame::OnNamedPageCommand)
    ON_COMMAND_RANGE(46890, 46890, &CMainFrame::OnNamedPageCommand)
    ON_COMMAND_RANGE(46892, 46893, &CMainFrame::OnNamedPageCommand)
    // (46901-46911 lie inside the tool-bar map range of the routing section: taken here first)
    ON_COMMAND_RANGE(46901, 46903, &CMainFrame::OnToolBarPageCommand)
    ON_COMMAND_RANGE(CMainFrame::WebCmd::NewsCategoryFirst, CMainFrame::WebCmd::NewsCategoryLast,
                     &CMainFrame::OnNewsCategoryCommand)
    ON_COMMAND(CMainFrame::WebCmd::FinanceCalendar, &CMainFrame::OnFinanceCalendarCommand)
    // ---- main-menu tools, dialogs and programs (MainFrmTools.cpp) ----
    ON_COMMAND(33474, &CMainFrame::OnShowCurrentMerchKLineCmd)
    ON_COMMAND(2411, &CMainFrame::OnShowCurrentMerchKLineCmd)
    ON_COMMAND(33532, &CMainFrame::OnBrokerWatchCmd)
    ON_COMMAND(33543, &CMainFrame::OnChooseStockCmd)
    ON_COMMAND(2308, &CMainFrame::OnChooseStockCmd)
    ON_COMMAND(46010, &CMainFrame::OnCustomStockCmd)
    ON_COMMAND(2309, &CMainFrame::OnCustomStockPtCmd)
    ON_COMMAND(34811, &CMainFrame::OnIndexChooseStockCmd)
    ON_COMMAND(35101, &CMainFrame::OnSyncExcelCmd)
    ON_COMMAND(35141, &CMainFrame::OnBelongBlockCmd)
    ON_COMMAND(35142, &CMainFrame::OnNetFlowCmd)
    ON_COMMAND(35145, &CMainFrame::OnNetworkSettingCmd)
    ON_COMMAND(35150, &CMainFrame::OnFindMerchCmd)
    ON_COMMAND_RANGE(46009, 46009, &CMainFrame::OnNotePadCmd)
    ON_COMMAND_RANGE(46033, 46033, &CMainFrame::OnNotePadCmd)
    ON_COMMAND(46021, &CMainFrame::OnMarketRadarCmd)
    ON_COMMAND(2303, &CMainFrame::OnMarketRadarCmd)
    ON_UPDATE_COMMAND_UI(46021, &CMainFrame::OnUpdateMarketRadar)
    ON_COMMAND(2304, &CMainFrame::OnConditionAlarmCmd)
    ON_COMMAND(46024, &CMainFrame::OnConditionAlarmCmd)
    ON_UPDATE_COMMAND_UI(46024, &CMainFrame::OnUpdateConditionAlarm)
    ON_COMMAND(2305, &CMainFrame::OnFutureIndexAlarmCmd)
    ON_COMMAND(2306, &CMainFrame::OnDrawAlarmBarCmd)
    ON_COMMAND(2300, &CMainFrame::OnFormulaManagerCmd)
    ON_COMMAND(2301, &CMainFrame::OnPhaseSortCmd)
    ON_COMMAND(46904, &CMainFrame::OnPhaseSortCmd)
    ON_COMMAND(2310, &CMainFrame::OnDuoGuTongLieCmd)
    ON_COMMAND(46072, &CMainFrame::OnDuoGuTongLieCmd)
    ON_COMMAND(2320, &CMainFrame::OnFinanceDataCmd)
    ON_COMMAND(2322, &CMainFrame::OnMarketProfileCmd)
    ON_COMMAND(2323, &CMainFrame::OnHourGlassCmd)
    ON_COMMAND(2324, &CMainFrame::OnVcmCmd)
    ON_COMMAND(2325, &CMainFrame::OnProfitLossCmd)
    ON_COMMAND(2326, &CMainFrame::OnMainTimeSaleCmd)
    ON_COMMAND(46025, &CMainFrame::OnMainTimeSaleCmd)
    ON_COMMAND(2327, &CMainFrame::OnImmediateMonitoringCmd)
    ON_COMMAND(2328, &CMainFrame::OnDetailInfoDefaultCmd)
    ON_COMMAND_RANGE(2329, 2329, &CMainFrame::OnDetailInfoCmd)
    ON_COMMAND_RANGE(2339, 2339, &CMainFrame::OnDetailInfoCmd)
    ON_COMMAND(2338, &CMainFrame::OnSelfDrawBarCmd)
    ON_COMMAND(33493, &CMainFrame::ShowSelfDrawBarChecked)
    ON_COMMAND(2501, &CMainFrame::OnOfflineDownload)
    ON_COMMAND(2502, &CMainFrame::OnUpdateProgramCmd)
    ON_COMMAND(33469, &CMainFrame::OnUpdateProgramCmd)
    ON_COMMAND(2506, &CMainFrame::OnToggleQuoteConnectionCmd)
    ON_COMMAND(2521, &CMainFrame::OnMerchColumnSettingCmd)
    ON_COMMAND(2533, &CMainFrame::OnVcmSettingCmd)
    ON_COMMAND(2534, &CMainFrame::OnCalculatorCmd)
    ON_COMMAND(33533, &CMainFrame::OnCalculatorCmd)
    ON_COMMAND(2538, &CMainFrame::OnScreenPrintCmd)
    ON_COMMAND(2542, &CMainFrame::OnExitCmd)
    ON_COMMAND(2060, &CMainFrame::OnResponsibilityCmd)
    ON_COMMAND(2062, &CMainFrame::OnFirstCustomMenu)
    ON_COMMAND_RANGE(46881, 46882, &CMainFrame::OnCustomMenuCmd)
    ON_COMMAND(2069, &CMainFrame::OnRemoteHelpCmd)
    ON_COMMAND(46912, &CMainFrame::OnTradeProgramCmd)
    ON_COMMAND(46913, &CMainFrame::OnTradeSettingCmd)
    ON_COMMAND(46845, &CMainFrame::OnRestoreWkSpaceCmd)
    ON_COMMAND(2520, &CMainFrame::OnRestoreWkSpaceCmd)
    ON_COMMAND(2514, &CMainFrame::OnToolsNewPageCmd)
    ON_COMMAND(2518, &CMainFrame::OnToolsNewPageCmd)
    ON_COMMAND(2515, &CMainFrame::OnToolsOpenPageCmd)
    ON_COMMAND(2516, &CMainFrame::OnToolsSavePageCmd)
    ON_COMMAND(2517, &CMainFrame::OnToolsSavePageAsCmd)
    ON_COMMAND(2519, &CMainFrame::OnRecordPageUnderKeyCmd)
    ON_COMMAND(46029, &CMainFrame::OnReportRankCmd)
    ON_COMMAND_RANGE(2350, 2351, &CMainFrame::OnAccountCmd)
    // (commands that exist so that their menu items stay enabled)
    ON_COMMAND_RANGE(2068, 2068, &CMainFrame::OnMenuCommandWithoutAction)
    ON_COMMAND_RANGE(2307, 2307, &CMainFrame::OnMenuCommandWithoutAction)
    ON_COMMAND_RANGE(2312, 2312, &CMainFrame::OnMenuCommandWithoutAction)
    ON_COMMAND_RANGE(3000, 3001, &CMainFrame::OnMenuCommandWithoutAction)
    ON_COMMAND_RANGE(46011, 46011, &CMainFrame::OnMenuCommandWithoutAction)
    ON_COMMAND_RANGE(46073, 46073, &CMainFrame::OnMenuCommandWithoutAction)
    ON_COMMAND_RANGE(46914, 46914, &CMainFrame::OnMenuCommandWithoutAction)
    // (the connect and disconnect items of the quote and news servers are always enabled)
    ON_UPDATE_COMMAND_UI_RANGE(34503, 34504, &CMainFrame::OnUpdateAlwaysEnabled)
    ON_UPDATE_COMMAND_UI_RANGE(35143, 35144, &CMainFrame::OnUpdateAlwaysEnabled)
    // ---- main-menu analysis actions, market and indicator menus (MainFrmMenuActions.cpp) ----
    // (the built-in menus' ranges run their actions from command entries only: a menu's
    // state pass must not run them)
    ON_COMMAND_RANGE(CMainFrame::MenuActionCmd::MarketGroupFirst, CMainFrame::MenuActionCmd::MarketGroupLast, &CMainFrame::OnMarketGroupMenu)
    ON_COMMAND_RANGE(CMainFrame::MenuActionCmd::MarketCNFirst, CMainFrame::MenuActionCmd::MarketCNLast, &CMainFrame::OnMarketCNMenu)
    ON_COMMAND_RANGE(CMainFrame::MenuActionCmd::MarketHKFirst, CMainFrame::MenuActionCmd::MarketHKLast, &CMainFrame::OnMarketOtherMenu)
    ON_COMMAND_RANGE(CMainFrame::MenuActionCmd::MarketFuturesFirst, CMainFrame::MenuActionCmd::MarketFuturesLast, &CMainFrame::OnMarketOtherMenu)
    ON_COMMAND_RANGE(CMainFrame::MenuActionCmd::MarketGlobalFirst, CMainFrame::MenuActionCmd::MarketGlobalLast, &CMainFrame::OnMarketOtherMenu)
    ON_COMMAND_RANGE(CMainFrame::MenuActionCmd::IndexShortcutFirst, CMainFrame::MenuActionCmd::IndexShortcutLast, &CMainFrame::OnIndexShortcutMenu)
    ON_COMMAND_RANGE(CMainFrame::MenuActionCmd::SpecialIndexFirst, CMainFrame::MenuActionCmd::SpecialSelectLast, &CMainFrame::OnSpecialMenuCaption)
    ON_UPDATE_COMMAND_UI_RANGE(CMainFrame::MenuActionCmd::SpecialIndexFirst, CMainFrame::MenuActionCmd::SpecialSelectLast, &CMainFrame::OnUpdateSpecialMenuCaption)
    ON_COMMAND(CMainFrame::MenuActionCmd::Arbitrage, &CMainFrame::OnMainMenuArbitrage)
    ON_COMMAND(CMainFrame::MenuActionCmd::ArbitrageSetting, &CMainFrame::OnMainMenuArbitrage)
    ON_COMMAND(CMainFrame::MenuActionCmd::ArbitrageMenu, &CMainFrame::OnMainMenuArbitrage)
    ON_COMMAND(CMainFrame::MenuActionCmd::AutoPagePeriod, &CMainFrame::OnAutoPagePeriodCmd)
    ON_COMMAND(CMainFrame::MenuActionCmd::AutoPage, &CMainFrame::OnAutoPageCmd)
    ON_UPDATE_COMMAND_UI(CMainFrame::MenuActionCmd::AutoPage, &CMainFrame::OnUpdateAutoPage)
    ON_COMMAND(CMainFrame::MenuActionCmd::MarketRadarAlarm, &CMainFrame::OnMarketRadarAlarmCmd)
    ON_COMMAND_RANGE(CMainFrame::MenuActionCmd::KLineChouMa, CMainFrame::MenuActionCmd::KLineCapitalFlow, &CMainFrame::OnKLineWithPanelCmd)
    ON_COMMAND(CMainFrame::MenuActionCmd::BrokerNames, &CMainFrame::OnBrokerNamesCmd)
    ON_COMMAND_RANGE(CMainFrame::MenuActionCmd::AddToUserBlock, CMainFrame::MenuActionCmd::RemoveFromUserBlock, &CMainFrame::OnUserBlockCmd)
    ON_COMMAND(CMainFrame::MenuActionCmd::CopyIoView, &CMainFrame::CopyIoView)
    ON_COMMAND(CMainFrame::MenuActionCmd::PasteIoView, &CMainFrame::PasteIoView)
    // ---- service messages and callbacks (MainFrmServices.cpp) ----
    ON_MESSAGE(CMainFrame::ServiceMsg::ShowWindow, &CMainFrame::OnSvcShowWindow)
    ON_MESSAGE(CMainFrame::ServiceMsg::NewsText, &CMainFrame::OnSvcNewsText)
    ON_MESSAGE(CMainFrame::ServiceMsg::NewsRequestId, &CMainFrame::OnSvcNewsRequestId)
    ON_MESSAGE(CMainFrame::ServiceMsg::NewsContent, &CMainFrame::OnSvcNewsContent)
    ON_MESSAGE(CMainFrame::ServiceMsg::NewsTitles, &CMainFrame::OnSvcNewsTitles)
    ON_MESSAGE(CMainFrame::ServiceMsg::FindPlexarView, &CMainFrame::OnSvcFindPlexarView)
    ON_MESSAGE(CMainFrame::ServiceMsg::AskTabName, &CMainFrame::OnSvcAskTabName)
    ON_MESSAGE(CMainFrame::ServiceMsg::FaceColor, &CMainFrame::OnSvcFaceColor)
    ON_MESSAGE(CMainFrame::ServiceMsg::SysColor, &CMainFrame::OnSvcSysColor)
    ON_MESSAGE(CMainFrame::ServiceMsg::SysFont, &CMainFrame::OnSvcSysFont)
    ON_MESSAGE(CMainFrame::ServiceMsg::Reserved, &CMainFrame::OnSvcReserved)
    ON_MESSAGE(CMainFrame::ServiceMsg::VolBuySellColor, &CMainFrame::OnSvcVolBuySellColor)
    ON_MESSAGE(CMainFrame::ServiceMsg::KLineStyle, &CMainFrame::OnSvcKLineStyle)
    ON_MESSAGE(CMainFrame::ServiceMsg::CenterManager, &CMainFrame::OnSvcCenterManager)
    ON_MESSAGE(CMainFrame::ServiceMsg::PushMessage, &CMainFrame::OnSvcPushMessage)
    ON_MESSAGE(CMainFrame::ServiceMsg::BrowserKey, &CMainFrame::OnSvcBrowserKey)
    ON_MESSAGE(CMainFrame::ServiceMsg::UserBlockMerchs, &CMainFrame::OnSvcUserBlockMerchs)
    ON_MESSAGE(CMainFrame::ServiceMsg::KLineMerch, &CMainFrame::OnSvcKLineMerch)
    ON_MESSAGE(CMainFrame::ServiceMsg::PortalIgnored1, &CMainFrame::OnSvcIgnored)
    ON_MESSAGE(CMainFrame::ServiceMsg::PortalIgnored2, &CMainFrame::OnSvcIgnored)
    ON_MESSAGE(CMainFrame::ServiceMsg::PortalResult, &CMainFrame::OnSvcPortalResult)
    ON_MESSAGE(CMainFrame::ServiceMsg::PushJson, &CMainFrame::OnSvcPushJson)
    ON_WM_ENTERIDLE()
    // ---- main-menu commands without an action of their own (this file) ----
    // (ids of these ranges that an earlier entry takes run there; the rest keep their
    // menu items enabled and do nothing)
    ON_COMMAND_RANGE(46023, 46050, &CMainFrame::OnMenuCommandWithoutAction)
    ON_COMMAND_RANGE(46071, 46072, &CMainFrame::OnMenuCommandWithoutAction)
    ON_COMMAND_RANGE(46077, 46077, &CMainFrame::OnMenuCommandWithoutAction)
    ON_COMMAND_RANGE(46866, 46867, &CMainFrame::OnMenuCommandWithoutAction)
    ON_COMMAND_RANGE(46881, 46882, &CMainFrame::OnMenuCommandWithoutAction)
    ON_COMMAND_RANGE(46886, 46894, &CMainFrame::OnMenuCommandWithoutAction)
    // ---- commands routed to views, shortcuts (MainFrmRouting.cpp) ----
    ON_UPDATE_COMMAND_UI(32781, &CMainFrame::OnUpdateChartExport)
    ON_UPDATE_COMMAND_UI(32901, &CMainFrame::OnUpdateUserBlockManager)
    ON_COMMAND_RANGE(32781, 32880, &CMainFrame::OnChartViewCommand)
    ON_COMMAND_RANGE(33497, 33531, &CMainFrame::OnChartViewCommand)
    ON_COMMAND_RANGE(34020, 34500, &CMainFrame::OnChartViewCommand)
    ON_COMMAND_RANGE(34807, 34809, &CMainFrame::OnChartViewCommand)
    ON_COMMAND_RANGE(35151, 35161, &CMainFrame::OnChartViewCommand)
    ON_COMMAND_RANGE(46003, 46008, &CMainFrame::OnChartViewCommand)
    ON_COMMAND_RANGE(46055, 46070, &CMainFrame::OnChartViewCommand)
    ON_COMMAND_RANGE(46076, 46076, &CMainFrame::OnChartViewCommand)
    ON_COMMAND_RANGE(46787, 46787, &CMainFrame::OnChartViewCommand)
    ON_COMMAND_RANGE(46789, 46795, &CMainFrame::OnChartViewCommand)
    ON_COMMAND_RANGE(46801, 46802, &CMainFrame::OnChartViewCommand)
    ON_COMMAND_RANGE(57000, 57100, &CMainFrame::OnChartViewCommand)
    ON_COMMAND_RANGE(63095, 63101, &CMainFrame::OnChartViewCommand)
    ON_COMMAND_RANGE(33573, 33574, &CMainFrame::OnDetailViewCommand)
    ON_COMMAND_RANGE(33600, 33650, &CMainFrame::OnStarryViewCommand)
    ON_UPDATE_COMMAND_UI_RANGE(33600, 33650, &CMainFrame::OnUpdateStarryViewCommand)
    ON_COMMAND_RANGE(63018, 63022, &CMainFrame::OnWarrantsFilterCommand)
    ON_COMMAND_RANGE(63085, 63092, &CMainFrame::OnKLineViewCommand)
    ON_UPDATE_COMMAND_UI_RANGE(63085, 63092, &CMainFrame::OnUpdateKLineViewCommand)
    ON_COMMAND_RANGE(11000, 21000, &CMainFrame::OnReportViewCommand)
    ON_COMMAND_RANGE(22000, 32000, &CMainFrame::OnReportViewCommand)
    ON_COMMAND_RANGE(32910, 32920, &CMainFrame::OnReportViewCommand)
    ON_COMMAND_RANGE(33478, 33481, &CMainFrame::OnReportViewCommand)
    ON_UPDATE_COMMAND_UI_RANGE(33478, 33481, &CMainFrame::OnUpdateReportExportCommand)
    ON_COMMAND_RANGE(33535, 33542, &CMainFrame::OnReportViewCommand)
    ON_COMMAND_RANGE(35163, 35164, &CMainFrame::OnReportViewCommand)
    ON_COMMAND_RANGE(46830, 46835, &CMainFrame::OnReportViewCommand)
    ON_COMMAND_RANGE(41001, 46000, &CMainFrame::OnSingleReportCommand)
    ON_COMMAND_RANGE(63047, 63068, &CMainFrame::OnSort20Command)
    ON_COMMAND_RANGE(35103, 35105, &CMainFrame::OnKLineDialogCommand)
    ON_COMMAND(63070, &CMainFrame::OnTimeFilterCommand)
    ON_COMMAND_RANGE(33351, 33436, &CMainFrame::OnOpenViewTypeCommand)
    ON_UPDATE_COMMAND_UI_RANGE(33351, 33436, &CMainFrame::OnUpdateOpenViewTypeCommand)
    ON_COMMAND_RANGE(46080, 46100, &CMainFrame::OnColumnSchemeCommand)
    ON_COMMAND_RANGE(46900, 47900, &CMainFrame::OnToolBarMapCommand)
    ON_COMMAND_RANGE(5001, 5005, &CMainFrame::OnMarketPageCommand)
    ON_COMMAND_RANGE(33302, 33349, &CMainFrame::OnViewCommandRange)
    ON_COMMAND_RANGE(34000, 34017, &CMainFrame::OnViewCommandRange)
    ON_UPDATE_COMMAND_UI(34015, &CMainFrame::OnUpdateViewBack)
    ON_COMMAND_RANGE(34505, 34507, &CMainFrame::OnViewCommandRange)
    ON_COMMAND_RANGE(35146, 35149, &CMainFrame::OnViewCommandRange)
    ON_COMMAND_RANGE(46012, 46020, &CMainFrame::OnViewCommandRange)
    ON_UPDATE_COMMAND_UI_RANGE(46012, 46020, &CMainFrame::OnUpdateViewMenuCommand)
    ON_COMMAND_RANGE(46051, 46054, &CMainFrame::OnViewCommandRange)
    ON_COMMAND_RANGE(46074, 46075, &CMainFrame::OnViewCommandRange)
    ON_COMMAND_RANGE(46796, 46800, &CMainFrame::OnViewCommandRange)
    ON_COMMAND_RANGE(46803, 46803, &CMainFrame::OnViewCommandRange)
    ON_COMMAND_RANGE(46858, 46858, &CMainFrame::OnViewCommandRange)
    ON_UPDATE_COMMAND_UI(46858, &CMainFrame::OnUpdateViewMenuCommand)
    ON_COMMAND_RANGE(46895, 46895, &CMainFrame::OnViewCommandRange)
    ON_COMMAND_RANGE(62000, 63000, &CMainFrame::OnViewCommandRange)
END_MESSAGE_MAP()

namespace {
CPlexarDoc* AppDocument()
{
    return dynamic_cast<CPlexarDoc*>(GetAppDocument());
}

CPlexarApp* App()
{
    return GetPlexarApp();
}

const UINT kStatusIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

} // namespace

CMainFrame* CMainFrame::GetGlobal()
{
    return g_pMainFrame;
}

CMainFrame::CMainFrame()
{
    g_pMainFrame = this;
    for (CRect& rc : m_rectCaptionButtons)
        rc.SetRectEmpty();
    FillRandomTable();
    // Run at start-up, the main-menu images and the main menu's structure belong to the
    // frame's command work; the frame starts without them.
    if (AppDocument()) {
        UpdateClockText();
        m_bShowCaptionClock = 1;  // the user's "SysClockShow" replaces it at login
    }
}

CMainFrame::~CMainFrame()
{
    // Owned windows: destroyed (when still alive) and deleted.
    auto drop = [](auto*& p) {
        if (!p)
            return;
        if (::IsWindow(p->GetSafeHwnd()))
            p->DestroyWindow();
        delete p;
        p = nullptr;
    };
    // The spreadsheet sync goes before the block stores it reads: the view, then its worker.
    CIoViewSyncExcel::DestroyInstance();
    CIoViewSyncExcel::StopSyncThread();
    // Leave the user-block store's observers before the store itself goes.
    if (auto* pSubject = CUserBlockManager::Instance())
        pSubject->DelObserver(this);
    CUserBlockManager::DelInstance();
    if (IsLine5Program())
        CSelfDrawDataCenter::DelInstance();
    drop(m_pFloatingBar);
    drop(m_pNewWndTB);
    drop(m_pCaptionTB);
    drop(m_pDlgAccount);
    drop(m_pDlgWebContent);
    drop(m_pDlgPushMessage);
    drop(m_pDlgAdvertisingBoard);
    for (CDlgPullDown*& pList : m_aSubMenuDropDowns)
        drop(pList);  // the nested lists before the drop-down they belong to
    m_aSubMenuDropDowns.clear();
    drop(m_pDlgPullDown);
    if (g_pMainFrame == this)
        g_pMainFrame = nullptr;
}

void CMainFrame::FillRandomTable()
{
    std::mt19937 gen(std::random_device{}());
    std::uniform_int_distribution<int> dist(0, 0x7FFF);
    for (int& v : m_aRandomTable)
        v = dist(gen);
}

void CMainFrame::UpdateClockText()
{
    SYSTEMTIME st{};
    ::GetLocalTime(&st);
    m_StrClockText.Format(L"%02d:%02d:%02d", st.wHour, st.wMinute, st.wSecond);
}

// ---- creation ------------------------------------------------------------------------------------

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    SetTitle(AfxGetAppName() ? AfxGetAppName() : L"");
    cs.lpszName = m_strTitle;  // the window text is the application name, not the resource's
    cs.style &= ~(WS_SYSMENU | WS_BORDER | FWS_ADDTOTITLE);
    return CMDIFrameWnd::PreCreateWindow(cs);
}

BOOL CMainFrame::OnNcCreate(LPCREATESTRUCT lpcs)
{
    if (!CMDIFrameWnd::OnNcCreate(lpcs))
        return FALSE;
    // The account panel, hidden until the user button opens it, and the web content dialog,
    // hidden.
    if (!m_pDlgAccount) {
        m_pDlgAccount = new CDlgAccount(this);
        if (!m_pDlgAccount->Create(CDlgAccount::IDD, this)) {
            delete m_pDlgAccount;
            m_pDlgAccount = nullptr;
        }
    }
    if (!m_pDlgWebContent)
        m_pDlgWebContent = CDlgWebContent::CreateHidden(this);
    m_iFrameBorderX = ::GetSystemMetrics(SM_CXFRAME);
    m_iFrameBorderY = ::GetSystemMetrics(SM_CYFRAME);
    EnsureCaptionButtons();  // the title bar's menu tabs in the current language
    return TRUE;
}

bool CMainFrame::CreateReBars()
{
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
    return m_wndReBar.Create(this, RBS_VARHEIGHT, dwStyle, AFX_IDW_REBAR) &&
           m_wndReBarCaption.Create(this, RBS_VARHEIGHT, dwStyle, AFX_IDW_REBAR);
}

void CMainFrame::CreateFloatingBar()
{
    m_pFloatingBar = new CMyContainerBar;
    const CString StrCaption = CLanguage::GetInistance().IsChinese() ? L"浮动栏" : L"浮動欄";
    if (!m_pFloatingBar->Create(StrCaption, this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_SIZE_DYNAMIC,
                                kFloatingBarId)) {
        delete m_pFloatingBar;  // optional: the frame lives without it
        m_pFloatingBar = nullptr;
    }
}

bool CMainFrame::CreateStatusBars()
{
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
    if (m_wndCommentSBar.Create(this, dwStyle, AFX_IDW_STATUS_BAR))
        m_wndCommentSBar.ShowWindow(SW_SHOW);
    if (!m_wndStatusBar.Create(this, dwStyle, AFX_IDW_STATUS_BAR))
        return false;
    return m_wndStatusBar.SetIndicators(kStatusIndicators, int(std::size(kStatusIndicators))) != FALSE;
}

bool CMainFrame::CreateToolBarWindows()
{
    REBARBANDINFO rbbi{};
    rbbi.cbSize = sizeof(rbbi);
    rbbi.fMask = RBBIM_STYLE | RBBIM_COLORS | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_HEADERSIZE;
    rbbi.clrFore = RGB(0, 0, 0);
    rbbi.clrBack = 255;
    rbbi.cxMinChild = 0;
    rbbi.cxHeader = UINT(-2);

    m_pNewWndTB = new CNewTBWnd(this);
    if (m_pNewWndTB->Create(L"tb", WS_CHILD | WS_VISIBLE, CRect(0, 0, 52, 52), this, kMainToolBarId)) {
        m_wndReBar.AddBar(m_pNewWndTB, NULL, NULL, RBBS_NOGRIPPER);
        rbbi.fStyle = RBBS_NOGRIPPER;
        rbbi.hwndChild = m_pNewWndTB->GetSafeHwnd();
        rbbi.cyMinChild = 52;
        m_wndReBar.GetReBarCtrl().SetBandInfo(0, &rbbi);
        m_wndReBar.SetBarStyle(m_wndReBar.GetBarStyle() & ~CBRS_BORDER_TOP);
    } else {
        delete m_pNewWndTB;
        m_pNewWndTB = nullptr;
    }

    m_pCaptionTB = new CNewCaptionTBWnd;
    if (m_pCaptionTB->Create(L"funtb", WS_CHILD | WS_VISIBLE, CRect(0, 0, 30, 30), this, kCaptionTabBarId)) {
        m_wndReBarCaption.AddBar(m_pCaptionTB, NULL, NULL, RBBS_BREAK | RBBS_NOGRIPPER);
        rbbi.fStyle = RBBS_BREAK | RBBS_NOGRIPPER;
        rbbi.hwndChild = m_pCaptionTB->GetSafeHwnd();
        rbbi.cyMinChild = 28;
        m_wndReBarCaption.GetReBarCtrl().SetBandInfo(0, &rbbi);
        m_wndReBarCaption.SetBarStyle(m_wndReBarCaption.GetBarStyle() & ~CBRS_BORDER_TOP);
    } else {
        delete m_pCaptionTB;
        m_pCaptionTB = nullptr;
    }
    return true;
}

bool CMainFrame::CreateShortcutToolBar()
{
    if (!m_wndShortCutToolBar.CreateEx(this, TBSTYLE_FLAT,
                                       WS_CHILD | CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT | CBRS_FLYBY | CBRS_TOOLTIPS |
                                           CBRS_SIZE_DYNAMIC,
                                       CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR))
        return false;
    if (!m_wndShortCutToolBar.LoadToolBar(kShortcutToolBarResource))
        return false;
    ShowControlBar(&m_wndShortCutToolBar, IsShortcutToolBarWanted() ? TRUE : FALSE, TRUE);
    return true;
}

bool CMainFrame::IsShortcutToolBarWanted() const
{
    const CPlexarDoc* pDoc = AppDocument();
    return pDoc && pDoc->m_bShowScToolBar;
}

void CMainFrame::LoadMainIcon()
{
    const CString StrIcon = CPathFactory::GetImageMainIcon32Path();
    HICON hIcon = StrIcon.IsEmpty() ? nullptr
                                    : HICON(::LoadImageW(nullptr, StrIcon, IMAGE_ICON, 0, 0,
                                                         LR_LOADFROMFILE | LR_DEFAULTSIZE));
    if (hIcon) {
        SetIcon(hIcon, TRUE);
        SetIcon(hIcon, FALSE);
        ::SetClassLongPtrW(m_hWnd, GCLP_HICON, LONG_PTR(hIcon));
        return;
    }
    hIcon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kFrameResource));
    if (hIcon) {
        SetIcon(hIcon, TRUE);
        SetIcon(hIcon, FALSE);
    }
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs)
{
    // The base frame with its MDI client.
    if (CMDIFrameWnd::OnCreate(lpcs) == -1)
        return -1;
    RegisterAsFrameListener();
    // The pages' tab strips rename their tabs through the program's tab-name dialog.
    wnd::SetTabNameAsker(
        [](CWnd* pParent, CString& StrName) { return RunTabNameDlgOver(pParent, StrName) == IDOK ? TRUE : FALSE; });
    // The clipboard-viewer chain.
    m_hWndNextClipboardViewer = ::SetClipboardViewer(m_hWnd);
    // The main menu object, tooltips.
    m_menuMain.LoadMenu(kFrameResource);
    EnableToolTips(TRUE);
    // The pushed-message pop-up, hidden until a message comes.
    EnsurePushMessagePopup();
    // The MDI client paints in the skin.
    if (!m_wndMDIClient.SubclassWindow(m_hWndMDIClient))
        return -1;
    // Two rebars.
    if (!CreateReBars())
        return -1;
    // The floating bar, created while the frame has no thick frame.
    ModifyStyle(WS_THICKFRAME, 0);
    CreateFloatingBar();
    // The center manager is required; the alarm centres are made at login.
    CPlexarDoc* pDoc = AppDocument();
    if (!pDoc || !pDoc->m_pAbsCenterManager)
        return -1;
    // The start-with-Windows choice of the last run (written back at exit).
    if (CConfigManager::Instance()->GetFirstLogin() != 0)
        ApplyRunAtStartup(true);
    else
        ReadRunAtStartup();
    // Scrolling news and status bar.
    if (!CreateStatusBars())
        return -1;
    // The thick frame back.
    ModifyStyle(0, WS_THICKFRAME);
    // Images of the default menu's commands (bitmap 601), shared by every menu of the program.
    LoadCommonMenuImages(m_menuMain);
    // The floating bar docks at the bottom only, hidden.
    if (m_pFloatingBar) {
        m_pFloatingBar->EnableDocking(CBRS_ALIGN_BOTTOM);
        RECT rcWork{};
        const bool bWork = ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rcWork, 0) != FALSE;
        m_sizeFloatingBarDefault = CMyContainerBar::DefaultSizeFor(bWork);
        m_pFloatingBar->SetSizeDefault(m_sizeFloatingBarDefault);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(m_pFloatingBar);
        ShowControlBar(m_pFloatingBar, FALSE, TRUE);
    }
    // Icon.
    LoadMainIcon();
    // The frame's handle for outside tools.
    CString StrHwnd;
    StrHwnd.Format(L"%d", int(reinterpret_cast<INT_PTR>(m_hWnd)));
    ::WritePrivateProfileStringW(L"TRACE2", L"HWND", StrHwnd, L"./trace.ini");
    // Tool bar windows in the rebars.
    CreateToolBarWindows();
    // The left shortcut tool bar.
    if (!CreateShortcutToolBar())
        return -1;
    // The title bar's menus from the configuration; the menu bar's analysis pop-ups.
    BuildMainMenu(1);
    BuildReportTypeMenu();
    BuildQuoteTableTypeMenu();
    // The caption and borders, drawn at once.
    SendMessage(WM_NCPAINT);
    // The start-up advertisement board, hidden until a picture comes.
    CreateAdvertisingBoard();
    // The caption clock. (The pull-down list is made with the market menus; the configuration
    // has no news-bar switch and micro trade has no start-up step.)
    SetTimer(kCaptionClockTimer, 1000, nullptr);
    return 0;
}

BOOL CMainFrame::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CMainFrame::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    Default();
    lpMMI->ptMinTrackSize.x = kMinTrackWidth;
    lpMMI->ptMinTrackSize.y = kMinTrackHeight;
}

void CMainFrame::RecalcLayout(BOOL bNotify)
{
    CMDIFrameWnd::RecalcLayout(bNotify);
    if (!::IsWindow(m_wndReBar.GetSafeHwnd()) || !m_pNewWndTB || !::IsWindow(m_pNewWndTB->GetSafeHwnd()))
        return;
    CRect rcBar, rcTB;
    m_wndReBar.GetClientRect(&rcBar);
    m_pNewWndTB->GetWindowRect(&rcTB);
    m_wndReBar.ScreenToClient(&rcTB);
    m_pNewWndTB->MoveWindow(rcBar.left, rcTB.top, rcBar.Width(), rcTB.Height(), TRUE);
}

void CMainFrame::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    CMDIFrameWnd::OnUpdateFrameMenu(hMenuAlt);
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lHub = 0;
    if (OnLine5Message(message, wParam, lParam, lHub))
        return lHub;
    if (OnCenterMessage(message, wParam, lParam, lHub))
        return lHub;
    if (message == WM_UNINITMENUPOPUP && ::IsMenu(m_menuMain.GetSafeHmenu())) {
        const HMENU hPopup = HMENU(wParam);
        for (int i = 0, n = m_menuMain.GetMenuItemCount(); i < n; ++i)
            if (::GetSubMenu(m_menuMain.GetSafeHmenu(), i) == hPopup) {
                DrawCaption();
                break;
            }
    }
    return CMDIFrameWnd::WindowProc(message, wParam, lParam);
}

// ---- keys ----------------------------------------------------------------------------------------

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_SIZE && m_pNewWndTB)
        m_pNewWndTB->HideImDialog();

    // F10 is the K-line key here: its release must not also put the menu bar in charge.
    if ((pMsg->message == WM_KEYUP || pMsg->message == WM_SYSKEYUP) && pMsg->wParam == VK_F10)
        return TRUE;

    if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) {
        const bool bAlt = (::GetKeyState(VK_MENU) & 0x8000) != 0;
        const bool bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
        switch (pMsg->wParam) {
        case VK_F10:
            ShowCurrentMerchKLine();
            return TRUE;
        case VK_F11:
            OnDisabledCommand();
            return TRUE;
        case VK_F12:
            ShowMicroTrade();
            return TRUE;
        case VK_F6:
            OpenUserStockPage();
            return TRUE;
        case VK_F4:
            if (bAlt) {
                PostMessage(WM_CLOSE);
                return TRUE;
            }
            if (bCtrl) {
                CloseActivePage();
                return TRUE;
            }
            break;
        case 'F':
            if (bCtrl) {
                ShowKeyBoardDlg(pMsg, this, kHotKeyTargetFrame);
                return TRUE;
            }
            if (bAlt) {
                RunFormulaManager();
                return TRUE;
            }
            break;
        case VK_ESCAPE:
            // Pop-ups go first (the keyboard spirit gets WM_CLOSE); then the page.
            if (!CloseOpenPopups())
                PostCloseActiveFrame();
            return TRUE;
        default:
            break;
        }
        if (RunShortcutAction(int(pMsg->wParam)))
            return TRUE;
    }

    CPlexarApp* pApp = App();
    if (pApp && pApp->m_bKbSpiritOn && pApp->m_iKbSpiritDlgCount < 1 && pMsg->hwnd) {
        wchar_t szClass[32] = {};
        ::GetClassNameW(pMsg->hwnd, szClass, 32);
        if (wcscmp(szClass, L"Edit") != 0 && PreTranslateKeyBoard(pMsg))
            return TRUE;
    }
    return CMDIFrameWnd::PreTranslateMessage(pMsg);
}

// F12, the trade button and the tool bar's 微交易: the engine shows its window (nothing
// where the configuration runs no engine).
void CMainFrame::ShowMicroTrade()
{
    NotifyMicroTradeObject();
}

// ---- closing -------------------------------------------------------------------------------------

bool CMainFrame::ExitApplication(bool bRestart)
{
    if (!m_qExitRequests.empty())
        return false;
    m_qExitRequests.push(bRestart ? 1 : 0);
    if (CPlexarApp* pApp = App())
        pApp->m_bRestartOnExit = bRestart ? 1 : 0;
    m_bExitConfirmed = true;
    PostMessage(WM_CLOSE);
    return true;
}

void CMainFrame::OnClose()
{
    if (!m_qExitRequests.empty())
        m_qExitRequests.pop();
    ConfirmAndClose();
}

bool CMainFrame::ConfirmExit()
{
    CPlexarApp* pApp = App();
    if (!pApp || !AppDocument())
        return false;
    if (m_bExitConfirmed || pApp->m_bRestartOnExit)
        return true;
    CDlgSloganExit Dlg(this);
    if (Dlg.DoModal() != IDOK)
        return false;
    pApp->m_bRestartOnExit = Dlg.IsRelogin();
    return true;
}

bool CMainFrame::ConfirmAndClose()
{
    if (!ConfirmExit())
        return false;
    m_bExitConfirmed = true;
    PromptOfflineDataCompletion();
    // The logged-in state ends while the frame's window still exists (its timers go with it).
    ClearLoginState();
    CMDIFrameWnd::OnClose();
    return true;
}

void CMainFrame::PromptOfflineDataCompletion()
{
    CPlexarDoc* pDoc = AppDocument();
    if (!pDoc || !GetCenterManager())
        return;
    // After an online login whose market has closed, the user may complete the local day
    // bars first, when they do not reach the last closed trading day (and someone can answer).
    if (CAbsCenterManager* pCenter = GetCenterManager();
        !OfflineLoginChosen && !IsOfflineLogin() && !pCenter->GetUserName().IsEmpty() && CanAskUser()) {
        CMerch* pRef = nullptr;
        CMerchManager* pMerchs = pCenter->GetMerchManager();
        const bool bFound = pMerchs && pMerchs->FindMerch(L"600000", 1, pRef) && pRef;
        if ((!bFound || CIoViewBase::BePassedCloseTime(pRef)) && !pCenter->IsOffLineDataComplete(EKTBDay) &&
            TipsMessageBox(L"是否补全本地脱机数据?", AfxGetAppName(), MB_YESNO | MB_ICONQUESTION) == IDYES) {
            CDlgDownLoad Dlg(1, this);
            if (HasStockChooser())
                Dlg.SetStockChooser([this](CArray<CMerch*, CMerch*>& aMerchs) { return ChooseStocksByDialog(aMerchs, 1); });
            Dlg.DoModal();
        }
    }
    // The open pages and the window placement for the next start, before the pages close.
    SaveSessionWorkspace();
    StopFrameTimers();
    CFaceScheme::Instance()->IoViewFaceObjectToXml();
    CReportScheme::Instance()->SaveDataToXml();
    StopQuoteRecorder();  // its record file is closed
    // The open alarm windows store their lists, the option ones first (their service stopped).
    CloseOptionAlarmService();
    for (CWnd* pWnd : {m_pDlgOptAlarm, m_pDlgOptMonitor, m_pDlgAlarm})
        if (auto* pList = dynamic_cast<IAlarmListWindow*>(pWnd); pList && ::IsWindow(pWnd->GetSafeHwnd()))
            pList->SaveResults(0);
    SaveOptionAlarmCentres();
    CDrawAlarmManager* pDrawAlarms = CDrawAlarmManager::Instance();
    if (!pDrawAlarms->GetStorePath().IsEmpty())
        pDrawAlarms->Save();
    if (pDoc->m_pAlarmCenter)
        pDoc->m_pAlarmCenter->ToXml();
    CloseAllChildFrames();
    // No idle moment follows: what could not be saved (or was set aside) is told now.
    ShowDamagedFileNotices(m_hWnd);
}

void CMainFrame::StopFrameTimers()
{
    if (!::IsWindow(m_hWnd))
        return;
    for (UINT_PTR nId : {UINT_PTR(kTimerNewsPoll), UINT_PTR(kTimerUpdateCheck), UINT_PTR(kTimerMarketState),
                         UINT_PTR(kTimerAuthHourly), UINT_PTR(kTimerRecentUsed), UINT_PTR(kTimerAuthClient),
                         UINT_PTR(kCaptionClockTimer)})
        KillTimer(nId);
}

void CMainFrame::OnDestroy()
{
    KillTimer(kCaptionClockTimer);
    StopQuoteRecorder();
    StopFutureIndexAlarm();
    CloseFutureIndexAlarmDlg();
    if (m_pOwnedPopup) {
        if (::IsWindow(m_pOwnedPopup->GetSafeHwnd()))
            m_pOwnedPopup->DestroyWindow();
        delete m_pOwnedPopup;
        m_pOwnedPopup = nullptr;
    }
    ::ChangeClipboardChain(m_hWnd, m_hWndNextClipboardViewer);
    m_hWndNextClipboardViewer = nullptr;
    UnregisterHttpClientCallbacks();
    ReleaseJsDataListener();
    CloseWebDialogWindows();
    CIoViewSyncExcel::DestroyInstance();  // its window is a child of this one
    CPelling::ins()->Stop();
    CMDIFrameWnd::OnDestroy();
}

void CMainFrame::OnMenuCommandWithoutAction(UINT nID)
{
    (void)nID;
}

// ---- shared services -----------------------------------------------------------------------------

void CMainFrame::OnUserBlockUpdate(int iKind)
{
    if (iKind != CSubjectUserBlock::EUBUBlock)
        return;
    CUserBlockManager::Instance()->BuildUserBlockHotKeyList(m_aHotKeys);
}

void CMainFrame::RegisterIoView(CIoViewBase* pView)
{
    if (!pView)
        return;
    for (INT_PTR i = 0; i < m_aIoViews.GetSize(); ++i)
        if (m_aIoViews[i] == pView)
            return;
    m_aIoViews.Add(pView);
}

void CMainFrame::UnregisterIoView(CIoViewBase* pView)
{
    for (INT_PTR i = m_aIoViews.GetSize() - 1; i >= 0; --i)
        if (m_aIoViews[i] == pView)
            m_aIoViews.RemoveAt(i);
}

int CMainFrame::GetNextRandom()
{
    const int iCount = int(sizeof(m_aRandomTable) / sizeof(m_aRandomTable[0]));
    if (m_iRandomNext >= iCount) {
        FillRandomTable();
        m_iRandomNext = 0;
    }
    return m_aRandomTable[m_iRandomNext++];
}

void CMainFrame::AddPlexarView(CPlexarView* pView)
{
    if (pView)
        m_aPlexarViews.Add(pView);
}

void CMainFrame::RemovePlexarView(CPlexarView* pView)
{
    for (INT_PTR i = m_aPlexarViews.GetSize() - 1; i >= 0; --i)
        if (m_aPlexarViews[i] == pView)
            m_aPlexarViews.RemoveAt(i);
}
