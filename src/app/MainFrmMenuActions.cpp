// Main-menu analysis actions: the market and indicator menus the frame builds in code, the
// feature entries renamed by the installation, the arbitrage dialog, automatic page turning,
// the market radar's alarms, the K-line with its chip-distribution or capital-flow panel,
// broker names, the user-block entries, copying and pasting a view and the page's group lock.
//
// The built-in menus' ranges run from command entries only. A menu that pops up asks the
// state entry of each of its items; an action there would run for every item of the menu.
#include "app/MainFrm.h"

#include "app/AppServices.h"
#include "dialog/arbitrage/DlgArbitrage.h"
#include "business/StockSelectManager.h"
#include "stores/SmartStockModelStore.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/UrlParser.h"
#include "indicalc/FormulaLib.h"
#include "common/DlgInputShowName.h"
#include "dialog/settings/DlgName.h"
#include "common/SpecialMenuCaptions.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/hk/IoViewBigLucky.h"
#include "ioview/hk/IoViewHKBuySellData.h"
#include "ioview/hk/IoViewHKBuySellInfo.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/panels/IoViewSingleReportEx.h"
#include "ioview/panels/IoViewSmLucky.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/report/IoViewReportArbitrage.h"
#include "app/PlexarView.h"
#include "mmsystem.h"
#include "quotemodel/Language.h"
#include "quotemodel/MerchManager.h"

#include <cwchar>
#include <tinyxml.h>

namespace {

using MenuCmd = CMainFrame::MenuActionCmd;

// Linear search by command id; the first match is copied into Item. On a miss Item keeps what it
// held, so read it only after a true result.
bool FindQuoteMenuItem(const std::vector<CMainFrame::T_QuoteMenuItem>& aItems, UINT nId, CMainFrame::T_QuoteMenuItem& Item)
{
    for (const auto& Entry : aItems)
        if (Entry.m_uCommandId == nId) {
            Item = Entry;
            return true;
        }
    return false;
}

// Both ends belong to the range: with 10 to 12, the ids 10, 11 and 12 pass and 13 does not.
bool MenuIdInRange(UINT nId, UINT nFirst, UINT nLast)
{
    return nId >= nFirst && nId <= nLast;
}

// A formula that is drawn over the main chart (replaces "MA" instead of "MACD").
constexpr DWORD kMenuFormulaMainChart = 0x100000;

} // namespace

// ---- market menus ----------------------------------------------------------------------------------

bool CMainFrame::FindMarketMenuItemById(UINT nId, T_QuoteMenuItem& Item) const
{
    // The range test runs first, so an id outside the group range is refused without a search,
    // even if the list held such an entry.
    return MenuIdInRange(nId, MenuCmd::MarketGroupFirst, MenuCmd::MarketGroupLast) && FindQuoteMenuItem(m_aMarketMenuGroups, nId, Item);
}

bool CMainFrame::GetMarketMenuItemCN(UINT nId, T_QuoteMenuItem& Item) const
{
    return MenuIdInRange(nId, MenuCmd::MarketCNFirst, MenuCmd::MarketCNLast) && FindQuoteMenuItem(m_aMarketMenuItemsCN, nId, Item);
}

bool CMainFrame::GetMarketMenuItem(UINT nId, T_QuoteMenuItem& Item) const
{
    // One list serves three separate id ranges. An id that falls in a gap between them is refused
    // before the search.
    const bool bOurs = MenuIdInRange(nId, MenuCmd::MarketHKFirst, MenuCmd::MarketHKLast) ||
                       MenuIdInRange(nId, MenuCmd::MarketFuturesFirst, MenuCmd::MarketFuturesLast) ||
                       MenuIdInRange(nId, MenuCmd::MarketGlobalFirst, MenuCmd::MarketGlobalLast);
    return bOurs && FindQuoteMenuItem(m_aMarketMenuItems, nId, Item);
}

void CMainFrame::OnMarketGroupMenu(UINT nID)
{
    T_QuoteMenuItem Item;
    if (FindMarketMenuItemById(nID, Item))
        ShowPageTab(Item.m_StrCfmName, Item.m_StrVirtualId);
}

void CMainFrame::OnMarketCNMenu(UINT nID)
{
    T_QuoteMenuItem Item;
    // Unlike the group entries, which open a page tab by name and virtual id, these also hand over
    // the market type and id that the report is to show.
    if (GetMarketMenuItemCN(nID, Item))
        ShowReportInPage(Item.m_StrCfmName, Item.m_StrVirtualId, Item.m_iMarketType, Item.m_iMarketId);
}

void CMainFrame::OnMarketOtherMenu(UINT nID)
{
    T_QuoteMenuItem Item;
    if (GetMarketMenuItem(nID, Item))
        ShowReportInPage(Item.m_StrCfmName, Item.m_StrVirtualId, Item.m_iMarketType, Item.m_iMarketId);
}

// ---- indicator shortcuts -----------------------------------------------------------------------------

void CMainFrame::OnIndexShortcutMenu(UINT nID)
{
    // The map is keyed by command id; an id without an entry does nothing.
    auto it = m_mapIndexShortcuts.find(nID);
    if (it == m_mapIndexShortcuts.end())
        return;
    const T_IndexShortcut Entry = it->second;  // the actions may rebuild the menu

    // A K-line entry needs a K-line as the active view. With another view active the click ends
    // here and does not go on to the page codes below.
    if (Entry.m_iKind == kShortcutKindKLineIndex) {
        CIoViewKLine* pKLine = DYNAMIC_DOWNCAST(CIoViewKLine, GetActiveIoView());
        if (!pKLine)
            return;
        // These two codes are compared with regard to case, unlike the page codes further down.
        // Every other K-line entry is added by its name, not its code.
        if (Entry.m_StrCode == L"ZIRO")
            ShowStelmarIndex(pKLine);
        else if (Entry.m_StrCode == L"Falcor")
            ShowFalcorIndex(pKLine);
        else
            AddShowIndex(pKLine, Entry.m_StrName, 0, 0, 0);
        return;
    }

    // Page shortcuts by code, compared without regard to case.
    static const struct {
        const wchar_t* code;
        const wchar_t* page;
    } kPages[] = {
        {L"FLZZ", L"FalcorZhuiZong"}, {L"GBTB", L"GuangBiaoTongBu"}, {L"VTLGGBK", L"VortelGangGuBanKuai"},
        {L"ZSYL", L"ZhiShuYiLan"},    {L"QZTL", L"QiZhiTaoLi"},
    };
    // The code picks the page, so "flzz" and "FLZZ" both open FalcorZhuiZong. A code that is not
    // in the table goes on to the dialogs below.
    for (const auto& Page : kPages)
        if (Entry.m_StrCode.CompareNoCase(Page.code) == 0) {
            OpenCfmByName(Page.page);
            return;
        }
    if (Entry.m_StrCode.CompareNoCase(L"QQYJ") == 0) {
        ToggleOptionAlarmDialog();
    } else if (Entry.m_StrCode.CompareNoCase(L"SPJC") == 0) {
        ToggleOptionMonitorDialog();
    } else if (Entry.m_StrCode.CompareNoCase(L"ZJSD") == 0) {
        // Without a web user id the entry ends silently, before the address is even looked up.
        if (GetWebUserId().IsEmpty())
            return;
        const CString StrUrl = CUrlConfig::Instance()->GetUrl(L"expertsPoint");
        if (!StrUrl.IsEmpty())
            ShowWebDialog(L"专家视点", L"專家視點", StrUrl, 1203, 741);
    } else {
        // A code that nothing above handles still gives the user an answer: its name as a toast.
        ShowToast(Entry.m_StrName);
    }
}

// ---- feature entries renamed by the installation --------------------------------------------------------

void CMainFrame::OnSpecialMenuCaption(UINT nID)
{
    // The caption is more than display text: for the index range it is also the formula name that
    // is looked up, added or replaced below. No caption means no action.
    const CString StrName = CSpecialMenuCaptions::Instance()->GetMenuText(int(nID));
    if (StrName.IsEmpty())
        return;

    if (MenuIdInRange(nID, MenuCmd::SpecialIndexFirst, MenuCmd::SpecialIndexLast)) {
        // Read before the view is switched. The lines below may bring up another K-line, and
        // asking then could turn a removal into an addition.
        const bool bShown = IsIndexInActiveKLine(StrName);
        CIoViewBase* pView = nullptr;
        if (TryShowIoViewWithMerch(MenuCmd::KLineView))
            pView = GetActiveIoView();
        // Covers both failures at once: the cast gives null for a null view as well as for a view
        // that is not a K-line, and then one is shown or created.
        if (!DYNAMIC_DOWNCAST(CIoViewKLine, pView))
            pView = ShowOrCreateIoView(MenuCmd::KLineView, true);
        CIoViewKLine* pKLine = DYNAMIC_DOWNCAST(CIoViewKLine, pView);
        if (!pKLine)
            return;
        // A second choice of the same entry takes the formula out by putting a default in its
        // place: MA if its flags have the 0x100000 bit, else MACD. A formula the library does not
        // know is left as it is, and the view still comes to the front.
        if (bShown) {
            DWORD dwFlags = 0;
            if (GetFomularFlags(StrName, dwFlags))
                ReplaceIndex(pKLine, StrName, (dwFlags & kMenuFormulaMainChart) ? L"MA" : L"MACD");
        } else {
            AddShowIndex(pKLine, StrName, 0, 1, 1);
        }
        BringIoViewToFront(pKLine);
        return;
    }

    OpenCfmByName(L"智能选股");
    DWORD dwBits = 0;
    // An id without its own bits counts as 8. OnUpdateSpecialMenuCaption uses the same fallback,
    // and the two must stay equal or the check mark would not match what a click selects.
    if (!GetSelectStockTypeByCmd(nID, dwBits))
        dwBits = 8;
    SetStockSelectTypes(dwBits, 1);
}

// The leading :: is needed: without it the name would mean this member, which would call itself
// without end.
bool CMainFrame::GetSelectStockTypeByCmd(UINT nID, DWORD& dwBits) const { return ::GetSelectStockTypeByCmd(nID, dwBits); }

// The result is a bit mask; OnUpdateSpecialMenuCaption tests it against the bits of the item.
DWORD CMainFrame::GetStockSelectTypes() const { return CStockSelectManager::Instance().GetSelectTypes(); }

void CMainFrame::SetStockSelectTypes(DWORD dwTypes, int iKind)
{
    CStockSelectManager::Instance().SetSelectTypes(dwTypes);
    CStockSelectManager::Instance().SetSelectKind(iKind);
}

// StrName comes in three forms: "?" for the configured page, a type, which opens that type's first
// model, or a model code, whose type is looked up. An empty name does nothing.
void CMainFrame::OpenStockModelPage(const CString& StrName, int)
{
    static const wchar_t kPage[] = L"智能选股";
    if (StrName.IsEmpty())
        return;
    if (StrName == L"?") {
        // The user's own model: the configured page, shown in the advertisement page.
        const CString StrUrl = CUrlConfig::Instance()->GetUrl(L"customStockModle");
        if (!StrUrl.IsEmpty())
            ShowUrlInPage(L"GuangGao", StrUrl, CString(), 1);
        return;
    }
    CSmartStockModelStore* pStore = CSmartStockModelStore::Instance();
    CString StrType, StrModel;
    // Types are tried before model codes, so a name that is both opens the first model of the
    // type. A type without models opens nothing.
    if (pStore->HasType(StrName)) {
        T_SmartStockModel Model;
        if (!pStore->GetFirstModel(StrName, Model))
            return;
        StrType = StrName;
        StrModel = Model.m_StrCode;
    } else {
        StrType = pStore->FindTypeCode(StrName);
        StrModel = StrName;
    }
    // Catches a model code for which no type was found; the page address needs both parts.
    if (StrType.IsEmpty() || StrModel.IsEmpty())
        return;
    ShowUrlInPage(kPage, pStore->GetModelPageUrl(StrType, StrModel), CString(), 1);
}

void CMainFrame::OnUpdateSpecialMenuCaption(CCmdUI* pCmdUI)
{
    // State only: the action runs from the command entry.
    const UINT nID = pCmdUI->m_nID;
    bool bCheck = false;
    if (MenuIdInRange(nID, MenuCmd::SpecialIndexFirst, MenuCmd::SpecialIndexLast)) {
        const CString StrName = CSpecialMenuCaptions::Instance()->GetMenuText(int(nID));
        // An empty caption is ruled out first, so the K-line is not asked about a formula without
        // a name.
        bCheck = !StrName.IsEmpty() && IsIndexInActiveKLine(StrName);
    } else {
        DWORD dwBits = 0;
        if (!GetSelectStockTypeByCmd(nID, dwBits))
            dwBits = 8;
        // One shared bit is enough for the check mark: with types 12 and item bits 8, 12 & 8 is 8
        // and the item is checked; with types 4 the result is 0.
        bCheck = (GetStockSelectTypes() & dwBits) != 0;
    }
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(bCheck ? 1 : 0);
}

// ---- arbitrage ------------------------------------------------------------------------------------------

void CMainFrame::OnMainMenuArbitrage()
{
    // Null means there is nothing to edit and turns the dialog to a new arbitrage. It stays null
    // without an active view, without a selected row, or when the chart shows no arbitrage.
    CArbitrage* pArbitrage = nullptr;
    CIoViewBase* pView = GetActiveIoView();
    if (auto* pReport = DYNAMIC_DOWNCAST(CIoViewReportArbitrage, pView))
        pArbitrage = pReport->GetSelectedArbitrage();
    else if (pView)
        pArbitrage = GetChartArbitrage(pView);

    const INT_PTR iResult = pArbitrage ? RunArbitrageDlg(FALSE, pArbitrage) : RunArbitrageDlg(TRUE, nullptr);
    // The arbitrage view opens only after a new one was confirmed; after an edit the user stays
    // where they were.
    if (iResult == IDOK && !pArbitrage)
        OnOpenViewCommand(MenuCmd::ArbitrageView);
}

INT_PTR CMainFrame::RunArbitrageDlg(BOOL bNew, CArbitrage* pArbitrage)
{
    CDlgArbitrage Dlg(this);
    // Must come before DoModal, which returns only once the dialog has closed.
    Dlg.SetArbitrage(bNew, pArbitrage);
    return Dlg.DoModal();
}

// ---- automatic page turning -----------------------------------------------------------------------------

void CMainFrame::OnAutoPagePeriodCmd()
{
    CString StrValue;
    // The dialog starts with the period now in force, so confirming it unchanged sets the same
    // value again.
    StrValue.Format(L"%d", CIoViewReport::GetAutoPagePeriod());
    if (!RunInputShowNameDlg(StrValue, L"请输入自动翻页时间[4-60秒]", L"自动翻页时间设置"))
        return;
    // Parsing stops at the first character that is not a digit, so "12s" is taken as 12.
    const int iSeconds = int(std::wcstol(StrValue.GetString(), nullptr, 10));  // not a number: 0
    // The prompt above spells the limits as text, 4 to 60, while the test uses the constants; a
    // change to one needs the other.
    if (iSeconds < CIoViewReport::kAutoPageMin || iSeconds > CIoViewReport::kAutoPageMax) {
        ShowToast(L"您输入的时间不符合要求，被忽略!");
        return;
    }
    CIoViewReport::SetAutoPagePeriod(iSeconds);
}

void CMainFrame::OnAutoPageCmd()
{
    CIoViewReport* pReport = DYNAMIC_DOWNCAST(CIoViewReport, GetActiveIoView());
    if (!pReport)
        return;
    if (pReport->IsAutoPaging())
        pReport->StopAutoPage();
    else
        pReport->StartAutoPage(1);
}

void CMainFrame::OnUpdateAutoPage(CCmdUI* pCmdUI)
{
    CIoViewReport* pReport = DYNAMIC_DOWNCAST(CIoViewReport, GetActiveIoView());
    // Without a report view the condition is false and the mark is cleared.
    pCmdUI->SetCheck(pReport && pReport->IsAutoPaging() ? 1 : 0);
}

// ---- market radar alarm -------------------------------------------------------------------------------

void CMainFrame::PlayAlarmBeep()
{
    ::MessageBeep(MB_ICONWARNING);
}

// Returns at once while the file plays. With SND_NOSTOP a sound that is already playing is not cut
// off; the new one is dropped instead.
void CMainFrame::PlayAlarmSound(const CString& StrFile)
{
    ::PlaySound(StrFile, nullptr, SND_FILENAME | SND_NOSTOP | SND_ASYNC);
}

void CMainFrame::OnMarketRadarAlarmCmd()
{
    T_MarketRadarAlarm Alarm;
    if (!TakeMarketRadarAlarm(Alarm))
        return;
    // Kind 1 beeps, kind 2 plays the file if one is named, and any other kind is silent. The list
    // below is decided separately, so a silent alarm can still show it.
    if (Alarm.m_iSoundKind == 1)
        PlayAlarmBeep();
    else if (Alarm.m_iSoundKind == 2 && !Alarm.m_StrSoundFile.IsEmpty())
        PlayAlarmSound(Alarm.m_StrSoundFile);
    if (Alarm.m_bShowList) {
        CWnd* pMain = AfxGetMainWnd();
        if (!pMain)
            pMain = this;
        // Posted, not called, so this handler returns before the list opens. A high word of 0
        // gives the message the form of a menu choice.
        pMain->PostMessage(WM_COMMAND, MAKEWPARAM(MenuCmd::MarketRadarList, 0), 0);
    }
}

// ---- K-line with a side panel -----------------------------------------------------------------------------

bool CMainFrame::HasCaptionTab(const CString& StrCaption) const
{
    // The caption bar may not exist; then no tab is found.
    return m_pCaptionTB && m_pCaptionTB->HasTabCaption(StrCaption);
}

CMerch* CMainFrame::FindDefaultShanghaiMerch() const
{
    // "600000.SS": code 600000 in a market of the Shanghai exchange (breed 0).
    const CString StrCode = L"600000";
    const int iBreedId = 0;
    CAbsCenterManager* pCenter = GetCenterManager();
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    if (!pMerchs)
        return nullptr;
    // Goes through the markets of the matching breed in list order and returns the first hit, so
    // the order decides if more than one market has the code.
    for (INT_PTR b = 0; b < pMerchs->m_BreedListPtr.GetSize(); ++b) {
        CBreed* pBreed = pMerchs->m_BreedListPtr[b];
        if (!pBreed || pBreed->m_iBreedId != iBreedId)
            continue;
        for (INT_PTR m = 0; m < pBreed->m_MarketListPtr.GetSize(); ++m)
            if (CMerch* pMerch = pMerchs->FindMerch(StrCode, pBreed->m_MarketListPtr[m]->m_MarketInfo.m_iMarketId))
                return pMerch;
    }
    return nullptr;
}

void CMainFrame::OnKLineWithPanelCmd(UINT nID)
{
    // The merchandise the user is on (the selected row of a list), whatever tabs the caption
    // bar holds; Shanghai's 600000 only when there is none.
    CMerch* pMerch = GetCurrentMerch();
    if (!pMerch)
        pMerch = FindDefaultShanghaiMerch();
    if (!pMerch)
        return;
    ShowMerchChart(MenuCmd::KLineView, pMerch->m_MerchInfo.m_StrMerchCode, pMerch->m_MerchInfo.m_iMarketId, 1);
    // The page is asked for only after the chart is shown, since that call may change the active
    // page. Any id other than KLineChouMa gets the capital-flow panel, so a further id needs its
    // own case.
    if (CMPIChildFrame* pPage = GetActivePage())
        ActivateIoViewTabByRuntimeClass(pPage, nID == MenuCmd::KLineChouMa ? L"CIoViewChouMa" : L"CIoViewWebCapitalFlow");
}

void CMainFrame::ActivateIoViewTabByRuntimeClass(CMPIChildFrame* pPage, LPCTSTR lpszClassName)
{
    // The class is found by its name at run time, so the compiler does not notice here when a
    // panel class is renamed.
    if (pPage && lpszClassName)
        pPage->ActivateIoViewTabByRuntimeClass(CRuntimeClass::FromName(lpszClassName));
}

// ---- broker names -----------------------------------------------------------------------------------------

void CMainFrame::OnBrokerNamesCmd()
{
    // The broker board is switched whatever view is active, and the active view is then handled as
    // well. The window test covers a view object whose window does not exist.
    if (auto* pBoard = DYNAMIC_DOWNCAST(CIoViewHKBuySellData, GetBrokerBuySellView()))
        if (::IsWindow(pBoard->GetSafeHwnd()))
            pBoard->ToggleBrokerNameShow();

    CIoViewBase* pView = GetActiveIoView();
    // The casts are tried in order and the first that fits wins, so one click switches at most one
    // of these views.
    if (auto* pSingle = DYNAMIC_DOWNCAST(CIoViewSingleReportEx, pView))
        pSingle->ToggleDisplayMode();
    else if (auto* pBig = DYNAMIC_DOWNCAST(CIoViewBigLucky, pView))
        pBig->ToggleShowName();
    else if (auto* pSmall = DYNAMIC_DOWNCAST(CIoViewSmLucky, pView))
        pSmall->ToggleDisplayMode();
    else if (auto* pHK = DYNAMIC_DOWNCAST(CIoViewHKBuySellInfo, pView))
        pHK->ToggleBrokerNameShow();
}

// ---- user blocks -------------------------------------------------------------------------------------------

void CMainFrame::OnUserBlockCmd(UINT nID)
{
    CIoViewBase* pView = GetActiveIoView();
    // No view also gives no merchandise, so once the test below is passed pView is known to be set
    // and can take the posted commands.
    CMerch* pMerch = pView ? pView->GetMerchXml() : nullptr;
    if (!pMerch) {
        ShowToast(L"没有选定的商品");
        return;
    }
    if (nID == MenuCmd::AddToUserBlock) {
        PostCommandTo(pView, MenuCmd::ViewAddToUserBlock);
        return;
    }
    CUserBlockManager* pBlocks = CUserBlockManager::Instance();
    // Only removal needs the merchandise to be in a block already; adding was posted above without
    // this test.
    if (!pBlocks || !pBlocks->GetBlock(pMerch)) {
        ShowToast(L"该商品不属于任何自选板块");
        return;
    }
    PostCommandTo(pView, MenuCmd::ViewRemoveFromUserBlock);
}

// ---- copy and paste a view ----------------------------------------------------------------------------------

void CMainFrame::CopyIoView()
{
    // The previous copy is dropped first, so copying without an active view leaves nothing to
    // paste.
    m_iCopiedIoViewType = -1;
    m_StrCopiedIoViewXml.Empty();
    CIoViewBase* pView = GetActiveIoView();
    if (!pView)
        return;
    // A view without a registered type keeps -1 here, and PasteIoView then refuses the copy
    // although its XML is filled.
    if (const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(pView))
        m_iCopiedIoViewType = int(pObject->m_uID);
    m_StrCopiedIoViewXml = pView->ToXml();
}

void CMainFrame::PasteIoView()
{
    if (m_StrCopiedIoViewXml.IsEmpty() || m_iCopiedIoViewType <= 0)
        return;
    CIoViewManager* pManager = nullptr;
    // The new view goes to the manager of the active view; on a page without one, to the manager
    // of its host view.
    if (CIoViewBase* pView = GetActiveIoView())
        pManager = pView->GetIoViewManager();
    else if (auto* pHost = DYNAMIC_DOWNCAST(CPlexarView, GetActiveHostView()))
        pManager = &pHost->GetIoViewManager();
    if (!pManager)
        return;

    CString StrXml;
    StrXml.Format(L"<?xml version =\"%s\" encoding=\"utf-8\" ?> \n", L"1.0");
    StrXml += m_StrCopiedIoViewXml;
    // The wide text is converted to UTF-8 to agree with the encoding that the declaration above
    // names.
    const std::string strUtf8(CW2A(StrXml, CP_UTF8));
    TiXmlDocument Doc;
    Doc.Parse(strUtf8.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (Doc.Error())
        return;
    // Steps over the declaration to the view's own element. The element belongs to Doc and is gone
    // when this method returns.
    TiXmlElement* pElement = Doc.FirstChildElement();
    if (!pElement)
        return;
    if (CIoViewBase* pNew = CreateIoViewFromXml(m_iCopiedIoViewType, 1, pManager, pElement, 1))
        pNew->AdditionalAfterPaste();
}

// ---- the page's group lock ---------------------------------------------------------------------------------

void CMainFrame::ToggleLockGroupId()
{
    CMPIChildFrame* pPage = GetActivePage();
    if (!pPage)
        return;
    if (pPage->IsLockGroupId())
        pPage->UnlockGroup();
    else
        pPage->LockGroup();
}

bool CMainFrame::RunInputShowNameDlg(CString& StrValue, const CString& StrPrompt, const CString& StrTitle)
{
    // StrValue goes in as the starting text and comes back as the entry; callers use it only after
    // a true result.
    return CDlgInputShowName::DoInput(StrValue, StrPrompt, StrTitle) == IDOK;
}

bool CMainFrame::RunNameDlg(CString& StrName, const CString& StrTitle)
{
    CDlgName Dlg(this);
    Dlg.SetTitleText(StrTitle);
    if (Dlg.DoModal() != IDOK)
        return false;
    // Written only after OK, so a cancelled dialog leaves the caller's name unchanged.
    StrName = Dlg.GetName();
    return true;
}

bool CMainFrame::GetFomularFlags(const CString& StrName, DWORD& dwFlags) const
{
    const CFormularContent* pFormula = CFormulaLib::instance()->GetFomular(StrName);
    // An unknown formula leaves dwFlags untouched, so the caller should set it beforehand or test
    // the result.
    if (!pFormula)
        return false;
    dwFlags = pFormula->flag;
    return true;
}
