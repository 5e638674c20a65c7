/*
 * Watches the deals of a chosen range of merchandise and lists those that meet a direction, an
 * item and a threshold. Controls are copied into members by ReadControls and back by
 * WriteControls; StartOrStop checks the members and toggles monitoring, and a timer renews the
 * subscription. Answers come in through OnMonitorData, where OfferTrade filters deals into the
 * time-ordered m_setMatches and the grid. Requests, colours and fonts go through m_pOwnerView;
 * without it no data is requested. m_bGridReady must be set before pushes are subscribed to or
 * taken. Settings and shown rows are saved to and restored from XML.
 */
#include "dialog/alarm/DlgMainMontiorInfo.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/ColumnTables.h"
#include "dialog/alarm/AlarmCenter.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/NumberFormat.h"
#include "commonlib/XmlHelper.h"
#include "dialog/blocks/DlgSelectPlate.h"
#include "ioview/panels/IoViewMainMonitoring.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Language.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/UtilTool.h"

#include <mmsystem.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cwctype>
#include <string>

BEGIN_MESSAGE_MAP(CDlgMainMontiorInfo, CResizingDialog)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_TIMER()
    ON_WM_CONTEXTMENU()
    ON_BN_CLICKED(CDlgMainMontiorInfo::IDC_SOUND, &CDlgMainMontiorInfo::OnSoundClicked)
    ON_BN_CLICKED(CDlgMainMontiorInfo::IDC_TIPWIND, &CDlgMainMontiorInfo::OnTipwindClicked)
    ON_CBN_SELCHANGE(CDlgMainMontiorInfo::IDC_ITEM, &CDlgMainMontiorInfo::OnItemChanged)
    ON_BN_CLICKED(CDlgMainMontiorInfo::IDC_CHOOSE, &CDlgMainMontiorInfo::OnChooseRange)
    ON_BN_CLICKED(CDlgMainMontiorInfo::IDC_START, &CDlgMainMontiorInfo::OnStartClicked)
END_MESSAGE_MAP()

namespace {

// Attribute names of a saved row, by grid column position. ToXmlRows and FromXml both index this
// table, so reordering it would put the texts of layouts already saved into other columns.
const char* const kMonitorRowAttrs[CDlgMainMontiorInfo::kColumnCount] = {"time", "code", "name", "new",
                                                                         "rise", "rise_per", "dir", "vol"};

// A combo entry: the translation key and the text passed with it. An entry's position in its table
// is the value kept in m_iDirection, m_iItem or m_iCompare and written to the layout, so changing
// the order changes what saved layouts mean.
struct T_MonitorOption {
    const wchar_t* key;
    const wchar_t* text;
};
const T_MonitorOption kMonitorDirections[] = {{L"DlgMainMontiorInfo_104_0", L"A(买)"},
                                              {L"DlgMainMontiorInfo_107_0", L"B(卖)"},
                                              {L"DlgMainMontiorInfo_110_0", L"X(不指定)"}};
const T_MonitorOption kMonitorItems[] = {{L"DlgMainMontiorInfo_118_0", L"成交量"},
                                         {L"DlgMainMontiorInfo_122_0", L"成交额"},
                                         {L"DlgMainMontiorInfo_123_0", L"市值"}};
const T_MonitorOption kMonitorCompares[] = {{L"DlgMainMontiorInfo_128_0", L"大于"},
                                            {L"DlgMainMontiorInfo_131_0", L"小于"}};

CString MonitorTr(const wchar_t* pszKey, const wchar_t* pszText)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszText);
}

std::string MonitorUtf8(const CString& Str)
{
    return std::string(CW2A(Str, CP_UTF8));
}

// Orders by the first differing character in lower case, then by length: "ab" and "ABC" agree over
// two characters, so the shorter "ab" comes first and the result is -1. Zero means equal but for
// case.
int MonitorCompareNoCase(const CString& a, const CString& b)
{
    const int n = std::min(a.GetLength(), b.GetLength());
    for (int i = 0; i < n; ++i) {
        const wint_t ca = std::towlower(wint_t(a[i])), cb = std::towlower(wint_t(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.GetLength() == b.GetLength() ? 0 : (a.GetLength() < b.GetLength() ? -1 : 1);
}

// The monitor's own copy of the shared column table, translated.
const std::array<T_MainMonitorColumn, kMainMonitorColumnCount>& MonitorColumns()
{
    // One static array, refilled and translated on each call, so a language switch shows up at the
    // next header build while gMainMonitorColumns stays untranslated. A reference returned earlier
    // sees the new texts.
    static std::array<T_MainMonitorColumn, kMainMonitorColumnCount> aColumns;
    aColumns = gMainMonitorColumns;
    TranslateMainMonitorColumns(aColumns);
    return aColumns;
}

}  // namespace

// Orders m_setMatches by time, so begin() is the oldest deal and OfferTrade can drop it at the
// limit. Volume, price and code separate deals of the same time; two matches equal in all four
// count as one entry in the set.
bool T_MainMonitorMatchLess::operator()(const T_MainMonitorMatch& a, const T_MainMonitorMatch& b) const
{
    if (a.m_Trade.m_iTime != b.m_Trade.m_iTime)
        return a.m_Trade.m_iTime < b.m_Trade.m_iTime;
    if (a.m_Trade.m_fVolume != b.m_Trade.m_fVolume)
        return a.m_Trade.m_fVolume < b.m_Trade.m_fVolume;
    if (a.m_Trade.m_fPrice != b.m_Trade.m_fPrice)
        return a.m_Trade.m_fPrice < b.m_Trade.m_fPrice;
    if (!a.m_pMerch || !b.m_pMerch)
        return false;  // a match without merchandise is never ordered before another
    return MonitorCompareNoCase(a.m_pMerch->GetCode(), b.m_pMerch->GetCode()) < 0;
}

CDlgMainMontiorInfo::CDlgMainMontiorInfo() : CResizingDialog(IDD, nullptr) {}

CDlgMainMontiorInfo::~CDlgMainMontiorInfo() = default;

// The object must come from new, since PostNcDestroy deletes it in child mode. The flag is set
// before Create so that a window destroyed during creation follows the same path. m_pOwnerView has
// to be set earlier for OnInitDialog to take the range, colours and grid host from it.
BOOL CDlgMainMontiorInfo::CreateChild(CWnd* pParent)
{
    m_bChildMode = true;
    return Create(IDD, pParent);
}

void CDlgMainMontiorInfo::DoDataExchange(CDataExchange* pDX)
{
    CResizingDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RANGE, m_EditRange);
    DDX_Control(pDX, IDC_VALUE, m_EditValue);
    DDX_Control(pDX, IDC_DIR, m_ComboDir);
    DDX_Control(pDX, IDC_ITEM, m_ComboItem);
    DDX_Control(pDX, IDC_CMP, m_ComboCmp);
    DDX_Control(pDX, IDC_SOUND, m_BtnSound);
    DDX_Control(pDX, IDC_TIPWIND, m_BtnTipwind);
}

int CDlgMainMontiorInfo::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CResizingDialog::OnCreate(lpcs) == -1)
        return -1;
    m_XSBVert.Create(0x50000101, this, CRect(0, 0, 0, 0), kVScrollId);
    m_XSBVert.SetScrollRange(0, 10);
    m_XSBHorz.Create(0x50000100, this, CRect(0, 0, 0, 0), kHScrollId);
    m_XSBHorz.SetScrollRange(0, 10);
    return 0;
}

// The order matters: SetTexts fills the combos before WriteControls selects in them, and
// CreateGrid makes the grid that ApplyViewColors and Layout work on. The timer runs from here on,
// monitoring or not; OnTimer decides whether a tick does anything.
BOOL CDlgMainMontiorInfo::OnInitDialog()
{
    CResizingDialog::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    // CreateGrid hands both bars to the grid, so they are made here if OnCreate has not made them.
    if (!::IsWindow(m_XSBVert.GetSafeHwnd())) {
        m_XSBVert.Create(0x50000101, this, CRect(0, 0, 0, 0), kVScrollId);
        m_XSBVert.SetScrollRange(0, 10);
        m_XSBHorz.Create(0x50000100, this, CRect(0, 0, 0, 0), kHScrollId);
        m_XSBHorz.SetScrollRange(0, 10);
    }
    AddResizableControl(kAnchorId, RSZ_GROW_WIDTH | RSZ_GROW_HEIGHT);
    LoadMerchList();
    SetTexts();
    CreateGrid();
    WriteControls();
    SetTimer(kTimerPush, kTimerPushMs, nullptr);
    ApplyViewColors();
    Layout();
    return TRUE;
}

// In child mode the panel owns itself: the view is told first, while the pointer is still valid,
// and no member may be touched after the delete.
void CDlgMainMontiorInfo::PostNcDestroy()
{
    CResizingDialog::PostNcDestroy();
    if (m_bChildMode) {
        if (m_pOwnerView)
            m_pOwnerView->OnPanelDeleted(this);
        delete this;
    }
}

void CDlgMainMontiorInfo::OnOK()
{
    if (m_bChildMode)
        DestroyWindow();
}

void CDlgMainMontiorInfo::OnCancel()
{
    if (m_bChildMode)
        DestroyWindow();
}

// Enter and Esc are swallowed here, or the dialog manager would turn them into OnOK and OnCancel,
// which destroy a child panel. Other messages are offered to the owner view before the dialog's
// own handling.
BOOL CDlgMainMontiorInfo::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN))
        return TRUE;
    if (m_pOwnerView && m_pOwnerView->PreTranslateMessage(pMsg))
        return TRUE;
    return CResizingDialog::PreTranslateMessage(pMsg);
}

COLORREF CDlgMainMontiorInfo::ViewColor(int iIndex) const
{
    return m_pOwnerView ? m_pOwnerView->GetIoViewColor(E_SysColor(iIndex)) : (iIndex == 0 ? RGB(0, 0, 0) : RGB(192, 192, 192));
}

bool CDlgMainMontiorInfo::IsOwnerActive() const
{
    return m_pOwnerView && m_pOwnerView->IsActive();
}

// The text is recorded in m_StrLastToast even when bOnlyActive keeps it off the screen because the
// owner view is not active.
void CDlgMainMontiorInfo::Toast(const CString& StrText, bool bOnlyActive)
{
    m_StrLastToast = StrText;
    if (!bOnlyActive || IsOwnerActive())
        ShowToastMessage(StrText, 0, 2000);
}

// ---- the range -----------------------------------------------------------------------------

void CDlgMainMontiorInfo::LoadMerchList()
{
    // Cleared first, so a missing centre, market or block leaves the list empty, which StartOrStop
    // tests. Markets and system blocks are found by m_iRangeId, user blocks by m_StrRangeName. The
    // pointers are copied; the merchandise itself is not owned here.
    m_aMerchs.RemoveAll();
    CAbsCenterManager* pCenter = m_pOwnerView ? m_pOwnerView->GetCenterManager() : nullptr;
    if (m_iRangeKind == ERKMarket) {
        CMerchManager* pManager = pCenter ? pCenter->GetMerchManager() : nullptr;
        if (const CMarket* pMarket = pManager ? pManager->FindMarket(m_iRangeId) : nullptr)
            m_aMerchs.Copy(pMarket->m_MerchsPtr);
    } else if (m_iRangeKind == ERKUserBlock) {
        if (const T_Block* pBlock = CUserBlockManager::Instance() ? CUserBlockManager::Instance()->GetBlock(m_StrRangeName) : nullptr)
            m_aMerchs.Copy(pBlock->m_aMerchs);
    } else if (m_iRangeKind == ERKSysBlock) {
        CBlockConfig* pConfig = CBlockConfig::PureInstance();
        if (const CBlockLikeMarket* pBlock = pConfig ? pConfig->FindBlock(m_iRangeId) : nullptr)
            m_aMerchs.Copy(pBlock->m_blockInfo.m_aSubMerchs);
    }
}

// Compares pointers, so it relies on FindMerch giving the same objects as the range lists hold. A
// null merchandise is in no list.
bool CDlgMainMontiorInfo::InMerchList(const CMerch* pMerch) const
{
    for (INT_PTR i = 0; pMerch && i < m_aMerchs.GetSize(); ++i)
        if (m_aMerchs[i] == pMerch)
            return true;
    return false;
}

// Takes the list as given, without LoadMerchList. An empty list is allowed: StartOrStop then tries
// to load it from the stored range.
void CDlgMainMontiorInfo::SetRange(int iKind, int iId, const CString& StrName, const CArray<CMerch*, CMerch*>& aMerchs)
{
    m_iRangeKind = iKind;
    m_iRangeId = iId;
    m_StrRangeName = LgConvertTS(StrName);
    m_aMerchs.Copy(aMerchs);
    WriteControls();
}

// The threshold is kept as text here; m_fThreshold, which PassesCondition compares with, changes
// when StartOrStop parses it. A new item rebuilds the headers because the caption of column id 7
// names the item.
void CDlgMainMontiorInfo::SetCondition(int iDirection, int iItem, int iCompare, const CString& StrThreshold)
{
    const bool bItemChanged = iItem != m_iItem;
    m_iDirection = iDirection;
    m_iItem = iItem;
    m_iCompare = iCompare;
    m_StrThreshold = StrThreshold;
    WriteControls();
    if (bItemChanged)
        BuildHeaders(false);
}

void CDlgMainMontiorInfo::SetFlags(int iSound, int iAlarmList)
{
    m_iSound = iSound;
    m_iAlarmList = iAlarmList;
    WriteControls();
}

void CDlgMainMontiorInfo::OnChooseRange()
{
    // Edits not yet read would be lost, as SetRange ends in WriteControls, which puts the members
    // back into the controls.
    ReadControls();
    CDlgSelectPlate Dlg(this);
    Dlg.m_iChosenTab = m_iRangeKind;
    Dlg.m_iChosenId = m_iRangeId;
    Dlg.m_StrChosenName = m_StrRangeName;
    if (Dlg.DoModal() != IDOK)
        return;
    SetRange(Dlg.m_iChosenTab, Dlg.m_iChosenId, Dlg.m_StrChosenName, Dlg.m_aChosenMerchs);
}

// ---- controls ------------------------------------------------------------------------------

void CDlgMainMontiorInfo::SetTexts()
{
    m_StrRangeName = LgConvertTS(m_StrRangeName);
    const struct {
        CComboBox* pCombo;
        const T_MonitorOption* pOptions;
        int iCount;
    } combos[] = {{&m_ComboDir, kMonitorDirections, 3}, {&m_ComboItem, kMonitorItems, 3}, {&m_ComboCmp, kMonitorCompares, 2}};
    for (const auto& c : combos) {
        if (!::IsWindow(c.pCombo->GetSafeHwnd()))
            continue;
        c.pCombo->ResetContent();
        for (int i = 0; i < c.iCount; ++i) {
            const int iIndex = c.pCombo->AddString(MonitorTr(c.pOptions[i].key, c.pOptions[i].text));
            c.pCombo->SetItemData(iIndex, DWORD_PTR(i));
        }
    }
}

// A combo without a selection returns -1 and leaves its member as it was. The alarm list flag is
// not read here, since OnTipwindClicked keeps it.
void CDlgMainMontiorInfo::ReadControls()
{
    if (!GetSafeHwnd())
        return;
    if (::IsWindow(m_ComboDir.GetSafeHwnd()) && m_ComboDir.GetCurSel() >= 0)
        m_iDirection = m_ComboDir.GetCurSel();
    if (::IsWindow(m_ComboItem.GetSafeHwnd()) && m_ComboItem.GetCurSel() >= 0)
        m_iItem = m_ComboItem.GetCurSel();
    if (::IsWindow(m_ComboCmp.GetSafeHwnd()) && m_ComboCmp.GetCurSel() >= 0)
        m_iCompare = m_ComboCmp.GetCurSel();
    if (::IsWindow(m_EditValue.GetSafeHwnd()))
        m_EditValue.GetWindowText(m_StrThreshold);
    if (::IsWindow(m_BtnSound.GetSafeHwnd()))
        m_iSound = m_BtnSound.GetCheck() == BST_CHECKED ? 1 : 0;
}

// The members are the source. It has to be called after a change of m_bMonitoring too, as the
// start button's caption and the locked controls follow that flag.
void CDlgMainMontiorInfo::WriteControls()
{
    if (!GetSafeHwnd())
        return;
    if (::IsWindow(m_EditRange.GetSafeHwnd()))
        m_EditRange.SetWindowText(m_StrRangeName);
    if (::IsWindow(m_ComboDir.GetSafeHwnd()))
        m_ComboDir.SetCurSel(m_iDirection);
    if (::IsWindow(m_ComboItem.GetSafeHwnd()))
        m_ComboItem.SetCurSel(m_iItem);
    if (::IsWindow(m_ComboCmp.GetSafeHwnd()))
        m_ComboCmp.SetCurSel(m_iCompare);
    if (::IsWindow(m_EditValue.GetSafeHwnd()))
        m_EditValue.SetWindowText(m_StrThreshold);
    if (::IsWindow(m_BtnSound.GetSafeHwnd()))
        m_BtnSound.SetCheck(m_iSound ? BST_CHECKED : BST_UNCHECKED);
    if (::IsWindow(m_BtnTipwind.GetSafeHwnd()))
        m_BtnTipwind.SetCheck(m_iAlarmList ? BST_CHECKED : BST_UNCHECKED);
    if (CWnd* pStart = GetDlgItem(IDC_START))
        pStart->SetWindowText(m_bMonitoring ? MonitorTr(L"DlgMainMontiorInfo_766_0", L"取消监控")
                                            : MonitorTr(L"DlgMainMontiorInfo_765_0", L"执行监控"));
    // Range and condition are locked while monitoring, so the user cannot change the filter under
    // the stored matches; sound and alarm list stay switchable.
    for (int iId : {int(IDC_CHOOSE), int(IDC_DIR), int(IDC_ITEM), int(IDC_CMP), int(IDC_VALUE)})
        if (CWnd* p = GetDlgItem(iId))
            p->EnableWindow(!m_bMonitoring);
}

void CDlgMainMontiorInfo::OnSoundClicked()
{
    m_iSound = m_BtnSound.GetCheck() == BST_CHECKED ? 1 : 0;
}

void CDlgMainMontiorInfo::OnTipwindClicked()
{
    m_iAlarmList = m_iAlarmList ? 0 : 1;
    WriteControls();
}

void CDlgMainMontiorInfo::OnItemChanged()
{
    const int iOld = m_iItem;
    ReadControls();
    if (iOld != m_iItem)
        BuildHeaders(false);
}

void CDlgMainMontiorInfo::OnStartClicked()
{
    ReadControls();
    StartOrStop();
}

// ---- start and stop ------------------------------------------------------------------------

void CDlgMainMontiorInfo::StartOrStop()
{
    // A toggle: the same checks run for starting and for stopping. The list may be empty because
    // FromXml cleared it or because its market or block was not found earlier, so loading is tried
    // once more.
    if (m_aMerchs.IsEmpty())
        LoadMerchList();
    if (m_aMerchs.IsEmpty()) {
        if (m_iRangeId < 1) {
            Toast(MonitorTr(L"DlgMainMontiorInfo_800_0", L"当前组合内没有商品!"), false);
        } else {
            m_bMonitoring = false;
            Toast(MonitorTr(L"DlgMainMontiorInfo_796_0", L"请选择一个市场或者板块!"), true);
            WriteControls();
        }
        return;
    }
    if (m_StrThreshold.Trim().IsEmpty()) {
        Toast(MonitorTr(L"DlgMainMontiorInfo_797_0", L"请输入一个数值!"), true);
        m_bMonitoring = false;
        WriteControls();
        return;
    }
    // atof takes the leading number and gives 0 for text without one: "500x" becomes 500 and "x"
    // becomes 0.
    m_fThreshold = float(std::atof(std::string(CW2A(m_StrThreshold)).c_str()));
    // Volume thresholds of 300 and less would list nearly every deal.
    if (m_iItem == 0 && m_fThreshold <= 300.f) {
        Toast(L"输入的数值必须大于300！", false);
        return;
    }
    // Starting and stopping both empty the set. On stopping, the grid rows stay and no request is
    // sent; OnMonitorData then drops what still arrives.
    m_setMatches.clear();
    if (m_pOwnerView)
        m_pOwnerView->ClearAttendMerchs();
    if (!m_bMonitoring) {
        // With the set just emptied, this clears the old rows, except during FromXml, and sets
        // m_bGridReady. It has to come before SendPushSubscription, which returns at once while
        // that flag is false.
        RefillGrid();
        SendPushSubscription(true);
        if (m_pOwnerView) {
            m_pOwnerView->RefreshMonitorPrices();
            // Item 2 is judged from m_pFinanceData, and PassesCondition rejects merchandise
            // without it, so the files are asked for when that item is chosen.
            if (m_iItem == 2)
                for (INT_PTR i = 0; i < m_aMerchs.GetSize(); ++i)
                    m_pOwnerView->RequestPublicFile(m_aMerchs[i]);
        }
    }
    m_bMonitoring = !m_bMonitoring;
    WriteControls();
}

void CDlgMainMontiorInfo::OnHostHidden()
{
    // StartOrStop toggles, so this test keeps the hiding of an idle panel from starting it.
    if (m_bMonitoring)
        StartOrStop();
}

void CDlgMainMontiorInfo::OnTimer(UINT_PTR nIDEvent)
{
    // Each tick while monitoring renews the subscription with force and refreshes the prices; an
    // idle panel sends nothing.
    if (nIDEvent == kTimerPush && m_bMonitoring) {
        SendPushSubscription(true);
        if (m_pOwnerView)
            m_pOwnerView->RefreshMonitorPrices();
        return;
    }
    CResizingDialog::OnTimer(nIDEvent);
}

// ---- requests ------------------------------------------------------------------------------

void CDlgMainMontiorInfo::RequestMonitorData()
{
    if (!m_pOwnerView || m_iRangeId == -1)
        return;
    CMmiReqMainMonitor Req;
    // A user block is requested by listing its merchandise: the first fills the request's own key
    // and the rest go to m_aMerchMore, so three entries give one key and two more. Null entries
    // are skipped except the first, which ends the request. Other kinds are requested as a whole
    // by m_iRangeId.
    if (m_iRangeKind == ERKUserBlock) {
        if (m_aMerchs.IsEmpty() || !m_aMerchs[0])
            return;
        Req.m_iNumber = EMSUserMerchs;
        Req.m_iMarketId = m_aMerchs[0]->GetMarketId();
        Req.m_StrMerchCode = m_aMerchs[0]->GetCode();
        for (INT_PTR i = 1; i < m_aMerchs.GetSize(); ++i) {
            if (!m_aMerchs[i])
                continue;
            T_PluginNumberedKey Key;
            Key.m_iNumber = EMSUserMerchs;
            Key.m_iMarketId = m_aMerchs[i]->GetMarketId();
            Key.m_StrMerchCode = m_aMerchs[i]->GetCode();
            Req.m_aMerchMore.Add(Key);
        }
    } else {
        Req.m_iNumber = EMSMarket;
        Req.m_iMarketId = m_iRangeId;
        Req.m_StrMerchCode = m_iRangeKind == ERKMarket ? CString(L"-1") : CString();
    }
    m_pOwnerView->RequestPluginData(Req, TRUE);
}

void CDlgMainMontiorInfo::SendPushSubscription(bool bForce)
{
    if (!m_pOwnerView || !m_bGridReady || m_aMerchs.IsEmpty())
        return;
    CMmiReqPushPlugInMerchData Req(EPPTMainMonitor);
    bool bFirst = true;
    for (INT_PTR i = 0; i < m_aMerchs.GetSize(); ++i) {
        if (!m_aMerchs[i])
            continue;
        // The first non-null entry becomes the request's own key and later ones go to
        // m_aMerchMore: a list of null, A, B sends A as the key and B as an extra.
        if (bFirst) {
            Req.m_iMarketId = m_aMerchs[i]->GetMarketId();
            Req.m_StrMerchCode = m_aMerchs[i]->GetCode();
            Req.m_uKeyType = 2;
            bFirst = false;
            continue;
        }
        T_PushMerchKey Key;
        Key.m_iMarketId = m_aMerchs[i]->GetMarketId();
        Key.m_StrMerchCode = m_aMerchs[i]->GetCode();
        Key.m_uType = 2;
        Req.m_aMerchMore.Add(Key);
    }
    m_pOwnerView->RequestPluginData(Req, bForce ? TRUE : FALSE);
}

void CDlgMainMontiorInfo::RequestRealtimePrices()
{
    // Uses the same key layout as SendPushSubscription, but goes straight to the centre manager
    // instead of through the view.
    CAbsCenterManager* pCenter = m_pOwnerView ? m_pOwnerView->GetCenterManager() : nullptr;
    if (!pCenter || m_aMerchs.IsEmpty())
        return;
    CMmiReqRealtimePrice Req;
    bool bFirst = true;
    for (INT_PTR i = 0; i < m_aMerchs.GetSize(); ++i) {
        if (!m_aMerchs[i])
            continue;
        if (bFirst) {
            Req.m_iMarketId = m_aMerchs[i]->GetMarketId();
            Req.m_StrMerchCode = m_aMerchs[i]->GetCode();
            bFirst = false;
        } else {
            Req.m_aMerchMore.Add(CMerchKey(m_aMerchs[i]->GetMarketId(), m_aMerchs[i]->GetCode()));
        }
    }
    pCenter->RequestData(Req, -1, 0);
}

// ---- matching ------------------------------------------------------------------------------

float CDlgMainMontiorInfo::ValueOf(CMerch* pMerch, const T_MainMonitorTrade& Trade) const
{
    // Item 0 is the volume and item 1 the turnover: 1000 at 8.5 gives 8500. Item 2 does not depend
    // on the deal: it is the latest price times the total shares, or the stored market value while
    // there is no real-time price.
    switch (m_iItem) {
    case 0: return Trade.m_fVolume;
    case 1: return Trade.m_fVolume * Trade.m_fPrice;
    case 2: {
        const CFinanceDataNew* pFinance = pMerch ? pMerch->m_pFinanceData : nullptr;
        if (!pFinance)
            return 0.f;
        if (pMerch->m_pRealtimePrice)
            return pMerch->m_pRealtimePrice->m_fPriceNew * pFinance->GetWord(CFinanceDataNew::EFWTotalShares);
        return pFinance->GetWord(CFinanceDataNew::EFWMarketValue);
    }
    default: return 0.f;
    }
}

// Direction 0 wants kind 'A', 1 wants 'B', and any other value lets every kind through. Compare 0
// is "greater than", but for item 2 it also accepts equality: a volume of 500 fails against 500,
// while a market value equal to the threshold passes.
bool CDlgMainMontiorInfo::PassesCondition(CMerch* pMerch, const T_MainMonitorTrade& Trade) const
{
    if ((m_iDirection == 0 && Trade.m_cKind != 'A') || (m_iDirection == 1 && Trade.m_cKind != 'B'))
        return false;
    // Missing finance data has to be refused here: ValueOf would return 0, and "less than" would
    // then accept it for any positive threshold.
    if (m_iItem < 0 || m_iItem > 2 || (m_iItem == 2 && (!pMerch || !pMerch->m_pFinanceData)))
        return false;
    const float fValue = ValueOf(pMerch, Trade);
    if (m_iCompare == 0)
        return m_iItem == 2 ? fValue >= m_fThreshold : fValue > m_fThreshold;
    if (m_iCompare == 1)
        return fValue < m_fThreshold;
    return false;
}

// Returns true for a deal of the range that meets the condition. With bRow its grid row is added
// at once; a caller passing false draws the rows later with RefillGrid.
bool CDlgMainMontiorInfo::OfferTrade(CMerch* pMerch, const T_MainMonitorTrade& Trade, bool bRow)
{
    if (!pMerch || !InMerchList(pMerch) || !PassesCondition(pMerch, Trade))
        return false;
    T_MainMonitorMatch Match;
    Match.m_pMerch = pMerch;
    Match.m_Trade = Trade;
    m_setMatches.insert(Match);
    // The set keeps the newest: at its limit the oldest (the first in time order) goes.
    while (m_setMatches.size() >= size_t(kMaxMatches))
        m_setMatches.erase(m_setMatches.begin());
    if (bRow && ::IsWindow(m_Grid.GetSafeHwnd())) {
        // Row 0 is the header. Inserting at 1 puts the newest deal on top; with the header alone
        // the row is appended, which is the same place.
        const int iRow = m_Grid.GetRowCount() > 1 ? m_Grid.InsertRow(L"", 1) : m_Grid.InsertRow(L"");
        if (iRow >= 0)
            FillRow(iRow, Match);
    }
    return true;
}

// Two kinds of answer arrive here. EPCTRespMainMonitor is a full list that replaces m_setMatches
// and is drawn in one go, without sound or alarm entries; the others bring deals that get a row
// each and may sound and be listed. Both are dropped while monitoring is off.
void CDlgMainMontiorInfo::OnMonitorData(const CMmiQuotePluginBase* pResp)
{
    if (!pResp)
        return;
    ++m_iReceived;
    if (!m_pOwnerView || !m_bMonitoring)
        return;
    const auto* pMain = PluginCast<CMmiRespMainMonitor>(pResp);
    CAbsCenterManager* pCenter = m_pOwnerView->GetCenterManager();
    CMerchManager* pManager = pCenter ? pCenter->GetMerchManager() : nullptr;
    if (!pMain || !pManager)
        return;
    ++m_iMonitorData;
    if (pResp->GetCommType() == EPCTRespMainMonitor) {
        m_setMatches.clear();
        bool bAccepted = false;
        for (const T_MainMonitorItem& Item : pMain->m_aItems) {
            CMerch* pMerch = pManager->FindMerch(Item.m_StrMerchCode, Item.m_iMarketId);
            if (!pMerch)
                continue;
            // OfferTrade must stand left of the ||: the other way round, the first accepted deal
            // would short-circuit the rest away.
            for (const T_MainMonitorNode& Node : Item.m_aNodes)
                bAccepted = OfferTrade(pMerch, Node, false) || bAccepted;
        }
        if (bAccepted) {
            // RefillGrid sets m_bGridReady, which SendPushSubscription needs. If nothing was
            // accepted the grid keeps its rows.
            RefillGrid();
            SendPushSubscription(false);
            m_bGridReady = true;
        }
        return;
    }
    if (!m_bGridReady)
        return;
    bool bAccepted = false;
    CMainFrame* pMain2 = CMainFrame::GetGlobal();
    const CString StrText = MonitorTr(L"DlgMainMontiorInfo_764_0", L"主力监控");
    for (const T_MainMonitorItem& Item : pMain->m_aItems) {
        CMerch* pMerch = pManager->FindMerch(Item.m_StrMerchCode, Item.m_iMarketId);
        if (!pMerch)
            continue;
        for (const T_MainMonitorNode& Node : Item.m_aNodes) {
            if (!OfferTrade(pMerch, Node, true))
                continue;
            bAccepted = true;
            // SND_NOSTOP leaves a sound already playing alone and SND_ASYNC returns at once, so a
            // burst of deals does not wait for the sound. m_iSounded counts the attempts.
            if (m_iSound) {
                ++m_iSounded;
                // The shipped alarm.wav, found under the resources wherever the program runs.
                ::PlaySound(CAlarmCenterNew::ShippedSoundFile(), nullptr, SND_FILENAME | SND_ASYNC | SND_NOSTOP);
            }
            if (m_iAlarmList && pMain2) {
                const float fValue = m_iItem == 0 ? Node.m_fVolume : Node.m_fVolume * Node.m_fPrice;
                if (pMain2->AddMonitorAlarm(pMerch, Node, Node.m_fPrice, fValue, StrText))
                    ++m_iListedAlarms;
            }
        }
    }
    // kMaxGridRows counts the header row too. The newest rows are on top, so the surplus is cut
    // from the bottom.
    while (::IsWindow(m_Grid.GetSafeHwnd()) && m_Grid.GetRowCount() > kMaxGridRows)
        m_Grid.DeleteRow(m_Grid.GetRowCount() - 1);
    if (bAccepted && ::IsWindow(m_Grid.GetSafeHwnd()))
        m_Grid.Refresh();
}

// ---- the grid ------------------------------------------------------------------------------

int CDlgMainMontiorInfo::GetDataRowCount() const
{
    return ::IsWindow(m_Grid.GetSafeHwnd()) ? std::max(0, m_Grid.GetRowCount() - 1) : 0;
}

void CDlgMainMontiorInfo::CreateGrid()
{
    if (::IsWindow(m_Grid.GetSafeHwnd()))
        return;
    m_Grid.Create(CRect(0, 0, 0, 0), this, kGridId, 0x50010000);
    if (m_pOwnerView)
        m_Grid.SetIoViewBase(m_pOwnerView);
    m_Grid.SetDefCellWidth(50);
    m_Grid.SetIgnoreHideTextFlag(TRUE);
    m_Grid.ShowGridLine(FALSE);
    m_Grid.SetSingleRowSelection(TRUE);
    m_Grid.SetShowSelectWhenLoseFocus(FALSE);
    m_Grid.SetHeaderSort(FALSE);
    m_Grid.SetAutoHideFragmentaryCell(FALSE);
    m_XSBVert.SetOwnerWnd(&m_Grid);
    m_XSBHorz.SetOwnerWnd(&m_Grid);
    m_Grid.SetScrollBar(&m_XSBHorz, &m_XSBVert);
    BuildHeaders(true);
}

// With bShape, or with no rows yet, the column count and the fixed header row are set; otherwise
// the header is rewritten in place and data rows stay. It runs again after a change of item,
// colours, font or language.
void CDlgMainMontiorInfo::BuildHeaders(bool bShape)
{
    if (!::IsWindow(m_Grid.GetSafeHwnd()))
        return;
    if (bShape || m_Grid.GetRowCount() < 1) {
        m_Grid.SetColumnCount(kColumnCount);
        if (m_Grid.GetRowCount() < 1)
            m_Grid.SetRowCount(1);
        m_Grid.SetFixedRowCount(1);
    }
    const COLORREF clrBack = ViewColor(ESCBackground), clrText = ViewColor(ESCText);
    m_Grid.SetBkColor(clrBack);
    for (BOOL bFixed : {FALSE, TRUE})
        if (CGridCellBase* pDefault = m_Grid.GetDefaultCell(bFixed, FALSE)) {
            pDefault->SetBackClr(clrBack);
            pDefault->SetTextClr(clrText);
            pDefault->SetFormat(2086);
        }
    const LOGFONT* pFont = m_pOwnerView ? m_pOwnerView->GetIoViewFont(ESFNormal) : nullptr;
    const auto& aColumns = MonitorColumns();
    for (int c = 0; c < kColumnCount; ++c) {
        const T_MainMonitorColumn& Col = aColumns[size_t(c)];
        m_Grid.SetColumnWidth(c, Col.width);
        CString StrText = Col.caption;
        // This column shows what ValueOf returns, so its caption follows m_iItem; a number out of
        // range falls back to entry 0.
        if (Col.columnId == 7)
            StrText = MonitorTr(kMonitorItems[m_iItem >= 0 && m_iItem < 3 ? m_iItem : 0].key,
                                kMonitorItems[m_iItem >= 0 && m_iItem < 3 ? m_iItem : 0].text);
        m_Grid.SetItemText(0, c, StrText);
        m_Grid.SetItemFormat(0, c, 38);
        // FillRow and OnSkinChanged read the column id back from here to know what a column holds,
        // so headers must be built before rows are filled.
        m_Grid.SetItemData(0, c, LPARAM(Col.columnId));
        m_Grid.SetItemBkColour(0, c, clrBack);
        m_Grid.SetItemFgColour(0, c, clrText);
        if (pFont)
            m_Grid.SetItemFont(0, c, pFont);
    }
}

void CDlgMainMontiorInfo::RefillGrid()
{
    // While FromXml is loading the rows are left alone, or the restored ones would be wiped;
    // m_bGridReady is still set below so that the subscription can begin.
    if (!m_bLoading && ::IsWindow(m_Grid.GetSafeHwnd())) {
        if (m_Grid.GetRowCount() > 1)
            m_Grid.SetRowCount(1);
        BuildHeaders(m_Grid.GetRowCount() < 1);
        int iRow = 1;
        // The set runs from oldest to newest, and each row goes in at 1, pushing the earlier ones
        // down: deals at 9:31, 9:32 and 9:33 end with 9:33 on top. iRow starts at 1 for the
        // header, so kMaxGridRows covers header and deals together.
        for (const T_MainMonitorMatch& Match : m_setMatches) {
            if (iRow >= kMaxGridRows)
                break;
            // Checked again because prices or the range can have changed since the match was
            // stored.
            if (!InMerchList(Match.m_pMerch) || !PassesCondition(Match.m_pMerch, Match.m_Trade))
                continue;
            // Newest on top, as pushed rows come in.
            m_Grid.InsertRow(L"", 1);
            FillRow(1, Match);
            ++iRow;
        }
        Layout();
        m_Grid.Refresh();
    }
    m_bGridReady = true;
}

void CDlgMainMontiorInfo::FillRow(int iRow, const T_MainMonitorMatch& Match)
{
    CMerch* pMerch = Match.m_pMerch;
    const T_MainMonitorTrade& Trade = Match.m_Trade;
    const COLORREF clrBack = ViewColor(ESCBackground);
    const LOGFONT* pFont = m_pOwnerView ? m_pOwnerView->GetIoViewFont(ESFNormal) : nullptr;
    // 0 stands for no known previous close; the two change columns then show a dash instead of
    // dividing by it.
    const float fPrevClose = pMerch && pMerch->m_pRealtimePrice ? pMerch->m_pRealtimePrice->m_fPricePrevClose : 0.f;
    const int iDec = pMerch ? int(pMerch->m_MerchInfo.m_iSaveDec) : 2;
    for (int c = 0; c < kColumnCount; ++c) {
        // The content is chosen by the id in the header cell, not by the position c. For a price
        // of 10.50 and a previous close of 10.00, id 4 shows the difference 0.50 and id 5 shows
        // 0.50 / 10.00 * 100 = 5.00; an id without a case leaves the cell blank.
        const int iColumnId = int(m_Grid.GetItemData(0, c));
        CString StrText;
        int iTextColor = ESCText;
        bool bSymbol = false;
        switch (iColumnId) {
        case 0: {
            StrText = FormatMarketTime(CGmtTime(int64_t(Trade.m_iTime)), L"%H:%M");
            break;
        }
        case 1: StrText = pMerch ? pMerch->GetCode() : CString(); break;
        case 2: StrText = pMerch ? CUtilTool::GetMerchNameUseLanguage(pMerch, 0) : CString(); break;
        case 3:
            StrText.Format(L"%0.3f", double(Trade.m_fPrice));
            iTextColor = ESCReportPrice;
            bSymbol = true;
            break;
        case 4:
            StrText = (Trade.m_fPrice == 0.f || fPrevClose == 0.f)
                          ? CString(L" -")
                          : Float2SymbolString(double(Trade.m_fPrice) - fPrevClose, 0.0, iDec);
            iTextColor = ESCReportColor57;
            bSymbol = true;
            break;
        case 5:
            StrText = (Trade.m_fPrice == 0.f || fPrevClose == 0.f)
                          ? CString(L" -")
                          : Float2SymbolString((double(Trade.m_fPrice) - fPrevClose) / fPrevClose * 100.0, 0.0, 2);
            iTextColor = ESCReportColor58;
            bSymbol = true;
            break;
        case 7:
            StrText = m_pOwnerView ? Float2DelvoString2(m_pOwnerView->BeShortShow() != FALSE, ValueOf(pMerch, Trade), 2)
                                   : CString(L"-");
            iTextColor = ESCReportVolumeCur;
            break;
        case 8:
            StrText = CString(wchar_t(Trade.m_cKind ? Trade.m_cKind : ' '));
            iTextColor = Trade.m_cKind == 'A' ? ESCRise : (Trade.m_cKind == 'B' ? ESCFall : ESCKeep);
            break;
        default: break;
        }
        if (bSymbol) {
            // The type is switched first, so the text and colours set below go into the new cell.
            m_Grid.SetCellType(iRow, c, RUNTIME_CLASS(CGridCellSymbol));
            if (auto* pSymbol = dynamic_cast<CGridCellSymbol*>(m_Grid.GetCell(iRow, c)))
                pSymbol->SetShowSymbol(iColumnId == 3 ? CGridCellSymbol::ESSNone : CGridCellSymbol::ESSArrowBefore);
        }
        m_Grid.SetItemText(iRow, c, StrText);
        m_Grid.SetItemFormat(iRow, c, 2086);
        m_Grid.SetItemBkColour(iRow, c, clrBack);
        m_Grid.SetItemFgColour(iRow, c, ViewColor(iTextColor));
        if (pFont)
            m_Grid.SetItemFont(iRow, c, pFont);
        // Column 0 of a data row carries the merchandise pointer, while the same column of the
        // header carries a column id.
        if (c == 0)
            m_Grid.SetItemData(iRow, c, LPARAM(pMerch));
    }
}

void CDlgMainMontiorInfo::Layout()
{
    // WM_SIZE can arrive while the dialog is being created, before there is a grid.
    if (!::IsWindow(m_Grid.GetSafeHwnd()))
        return;
    CRect rc;
    GetClientRect(&rc);
    int iTop = rc.top;
    if (CWnd* pAnchor = GetDlgItem(kAnchorId)) {
        CRect rcAnchor;
        pAnchor->GetWindowRect(&rcAnchor);
        ScreenToClient(&rcAnchor);
        iTop = rcAnchor.top;
    }
    const int iBar = 12;
    // In a client area 800 wide and 400 high, the grid gets 800 - 12 = 788. Columns 900 wide in
    // all exceed that, so the horizontal bar takes the strip from 388 to 400, and grid and
    // vertical bar end at 388.
    const int iGridWidth = std::max(0, rc.Width() - iBar);
    // The horizontal bar only when the columns are wider than the grid.
    const bool bHorz = m_Grid.GetVirtualWidth() > iGridWidth;
    const int iBottom = bHorz ? rc.bottom - iBar : rc.bottom;
    m_Grid.MoveWindow(rc.left, iTop, iGridWidth, std::max(0, iBottom - iTop));
    m_XSBVert.SetSBRect(CRect(rc.right - iBar, iTop, rc.right, iBottom));
    m_XSBVert.ShowWindow(SW_SHOW);
    if (bHorz)
        m_XSBHorz.SetSBRect(CRect(rc.left, iBottom, rc.left + iGridWidth, rc.bottom));
    m_XSBHorz.ShowWindow(bHorz ? SW_SHOW : SW_HIDE);
}

void CDlgMainMontiorInfo::OnSize(UINT nType, int cx, int cy)
{
    CResizingDialog::OnSize(nType, cx, cy);
    Layout();
}

BOOL CDlgMainMontiorInfo::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(rc, ViewColor(ESCBackground));
    return TRUE;
}

HBRUSH CDlgMainMontiorInfo::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hBrush = CResizingDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd && pWnd->GetDlgCtrlID() == kGridId) {
        // The brush is a member because Windows paints with the returned handle after this call
        // has ended. It is made on first need and keeps its colour until ApplyViewColors replaces
        // it.
        if (!m_BrushGrid.GetSafeHandle())
            m_BrushGrid.CreateSolidBrush(ViewColor(ESCBackground));
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetBkColor(ViewColor(ESCBackground));
        pDC->SetTextColor(ViewColor(ESCText));
        return HBRUSH(m_BrushGrid.GetSafeHandle());
    }
    // The labels and check boxes stand on the view's background in its text colour.
    if (nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_BTN) {
        if (!m_BrushGrid.GetSafeHandle())
            m_BrushGrid.CreateSolidBrush(ViewColor(ESCBackground));
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(ViewColor(ESCText));
        return HBRUSH(m_BrushGrid.GetSafeHandle());
    }
    return hBrush;
}

// ---- restyling -----------------------------------------------------------------------------

void CDlgMainMontiorInfo::ApplyViewColors()
{
    // A CBrush must be empty before CreateSolidBrush attaches a new handle to it.
    if (m_BrushGrid.GetSafeHandle())
        m_BrushGrid.DeleteObject();
    m_BrushGrid.CreateSolidBrush(ViewColor(ESCBackground));
    if (::IsWindow(m_XSBVert.GetSafeHwnd()))
        m_XSBVert.SetFaceChemeColor(ViewColor(ESCBackground));
    if (::IsWindow(m_XSBHorz.GetSafeHwnd()))
        m_XSBHorz.SetFaceChemeColor(ViewColor(ESCBackground));
    BuildHeaders(false);
    if (::IsWindow(m_Grid.GetSafeHwnd()))
        m_Grid.Invalidate();
    if (GetSafeHwnd())
        Invalidate();
}

void CDlgMainMontiorInfo::OnFontChanged()
{
    if (!::IsWindow(m_Grid.GetSafeHwnd()))
        return;
    BuildHeaders(false);
    if (const LOGFONT* pFont = m_pOwnerView ? m_pOwnerView->GetIoViewFont(ESFNormal) : nullptr)
        for (int r = 1; r < m_Grid.GetRowCount(); ++r)
            for (int c = 0; c < m_Grid.GetColumnCount(); ++c)
                m_Grid.SetItemFont(r, c, pFont);
    m_Grid.AutoSizeRows();
    Layout();
    m_Grid.Refresh();
}

void CDlgMainMontiorInfo::OnSkinChanged()
{
    if (!::IsWindow(m_Grid.GetSafeHwnd()))
        return;
    m_XSBVert.InitResurceId(TRUE);
    m_XSBHorz.InitResurceId(TRUE);
    const COLORREF clrBack = ViewColor(ESCBackground);
    // Colours are stored in each cell, so rows already in the grid are recoloured here by column
    // id, as in FillRow. The header and the brush follow in ApplyViewColors.
    for (int r = 1; r < m_Grid.GetRowCount(); ++r)
        for (int c = 0; c < m_Grid.GetColumnCount(); ++c) {
            const int iColumnId = int(m_Grid.GetItemData(0, c));
            m_Grid.SetItemBkColour(r, c, clrBack);
            switch (iColumnId) {
            case 0:
            case 1:
            case 2: m_Grid.SetItemFgColour(r, c, ViewColor(ESCText)); break;
            case 3: m_Grid.SetItemFgColour(r, c, ViewColor(ESCReportPrice)); break;
            case 4: m_Grid.SetItemFgColour(r, c, ViewColor(ESCReportColor57)); break;
            case 5: m_Grid.SetItemFgColour(r, c, ViewColor(ESCReportColor58)); break;
            case 7: m_Grid.SetItemFgColour(r, c, ViewColor(ESCReportVolumeCur)); break;
            default: break;
            }
        }
    ApplyViewColors();
    Layout();
}

bool CDlgMainMontiorInfo::OnLanguageChanged()
{
    if (!GetSafeHwnd())
        return false;
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    // SetTexts empties the combos and with them the selections, so WriteControls must follow to
    // select the stored entries again.
    SetTexts();
    WriteControls();
    BuildHeaders(false);
    if (::IsWindow(m_Grid.GetSafeHwnd()))
        m_Grid.Invalidate();
    return true;
}

// ---- the layout element --------------------------------------------------------------------

CString CDlgMainMontiorInfo::ToXmlAttributes() const
{
    // Written through TinyXML so that names with quotes, '&' or '<' stay one attribute.
    TiXmlElement Element("a");
    // Some attribute names do not match their content: RangeIndex holds the direction, ValueIndex
    // the item, CondictIndex the comparison and MMLeft the range kind. FromXml reads the same
    // names, so both must change together.
    Element.SetAttribute("MM_MarketId", m_iRangeId);
    Element.SetAttribute("MM_MarketName", MonitorUtf8(m_StrRangeName).c_str());
    Element.SetAttribute("RangeIndex", m_iDirection);
    Element.SetAttribute("ValueIndex", m_iItem);
    Element.SetAttribute("CondictIndex", m_iCompare);
    CString StrThreshold;
    StrThreshold.Format(L"%.3f", double(m_fThreshold));
    Element.SetAttribute("MMValue", MonitorUtf8(StrThreshold).c_str());
    Element.SetAttribute("Sound", m_iSound);
    Element.SetAttribute("Tipwind", m_iAlarmList);
    Element.SetAttribute("MMLeft", m_iRangeKind);
    CString StrOut;
    // Printing the attributes one by one gives name="value" pairs without a tag, each after a
    // space, in a form that fits inside another element's start tag.
    for (const TiXmlAttribute* p = Element.FirstAttribute(); p; p = p->Next()) {
        TIXML_STRING Str;
        p->Print(nullptr, 0, &Str);
        StrOut += L" " + CString(CA2W(Str.c_str(), CP_UTF8));
    }
    return StrOut + L" ";
}

// Saves the texts as shown, from the top row down to at most kMaxSavedRows; row 0 is the header
// and is skipped. Without data rows the result is empty.
CString CDlgMainMontiorInfo::ToXmlRows() const
{
    if (GetDataRowCount() < 1)
        return CString();
    TiXmlElement Data("MM_Data");
    for (int r = 1; r < m_Grid.GetRowCount() && r <= kMaxSavedRows; ++r) {
        TiXmlElement Row("MM_Row");
        for (int c = 0; c < kColumnCount; ++c)
            Row.SetAttribute(kMonitorRowAttrs[c], MonitorUtf8(m_Grid.GetItemText(r, c)).c_str());
        // InsertEndChild stores a copy, so the local Row may go out of scope.
        Data.InsertEndChild(Row);
    }
    TiXmlPrinter Printer;
    Printer.SetIndent("");
    Printer.SetLineBreak("\n");
    Data.Accept(&Printer);
    return CString(CA2W(Printer.CStr(), CP_UTF8));
}

// Restores settings and rows, then calls StartOrStop, which sets an idle panel monitoring if its
// checks pass. A missing attribute leaves its member unchanged. Returns 0 for a null element,
// otherwise 1.
int CDlgMainMontiorInfo::FromXml(TiXmlElement* pElement)
{
    if (!pElement)
        return 0;
    // Stays true until after StartOrStop, whose RefillGrid would otherwise remove the rows just
    // restored.
    m_bLoading = true;
    auto Int = [pElement](const char* pszName, int& iOut) {
        if (const char* psz = pElement->Attribute(pszName))
            iOut = std::atoi(psz);
    };
    Int("MM_MarketId", m_iRangeId);
    if (const char* psz = pElement->Attribute("MM_MarketName"))
        m_StrRangeName = CString(CA2W(psz, CP_UTF8));
    Int("RangeIndex", m_iDirection);
    Int("ValueIndex", m_iItem);
    Int("CondictIndex", m_iCompare);
    if (const char* psz = pElement->Attribute("MMValue")) {
        m_fThreshold = float(std::atof(psz));
        m_StrThreshold.Format(L"%.3f", double(m_fThreshold));
    }
    Int("Sound", m_iSound);
    Int("Tipwind", m_iAlarmList);
    Int("MMLeft", m_iRangeKind);
    // The first child element is taken as the row container whatever its name. A row that lacks an
    // attribute gets a blank text in that column.
    if (const TiXmlElement* pData = pElement->FirstChildElement()) {
        m_aSavedRows.clear();
        for (const TiXmlElement* p = pData->FirstChildElement(); p; p = p->NextSiblingElement()) {
            T_Row Row;
            for (int c = 0; c < kColumnCount; ++c)
                if (const char* psz = p->Attribute(kMonitorRowAttrs[c]))
                    Row[size_t(c)] = CString(CA2W(psz, CP_UTF8));
            m_aSavedRows.push_back(Row);
        }
    }
    // Emptied so that StartOrStop reloads the list from the restored range.
    m_aMerchs.RemoveAll();
    if (::IsWindow(m_Grid.GetSafeHwnd())) {
        BuildHeaders(m_Grid.GetRowCount() < 1);
        const LOGFONT* pFont = m_pOwnerView ? m_pOwnerView->GetIoViewFont(ESFNormal) : nullptr;
        for (const T_Row& Row : m_aSavedRows) {
            // Appending keeps the saved order; later pushes are inserted at row 1, above these
            // rows.
            const int iRow = m_Grid.InsertRow(L"");
            for (int c = 0; c < kColumnCount && iRow >= 0; ++c) {
                m_Grid.SetItemText(iRow, c, Row[size_t(c)]);
                // Restored rows stand out in grey; dark text keeps them readable in
                // either skin (the black skin's light text vanishes on the grey).
                m_Grid.SetItemBkColour(iRow, c, RGB(0xC3, 0xC3, 0xC3));
                m_Grid.SetItemFgColour(iRow, c, RGB(0x20, 0x20, 0x20));
                m_Grid.SetItemFormat(iRow, c, 2086);
                if (pFont)
                    m_Grid.SetItemFont(iRow, c, pFont);
            }
        }
        m_Grid.Refresh();
    }
    WriteControls();
    StartOrStop();
    m_bLoading = false;
    return 1;
}
