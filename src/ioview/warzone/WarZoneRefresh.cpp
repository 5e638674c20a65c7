// The war-zone view's refresh: named events and their handlers, the refresh guard that builds
// the request parameters from the view and sends what changed in one batch, the custom stock
// screening, the automatic refresh after 300 idle seconds in trading time and the loading
// shade. UI thread only.
#include "app/MainFrm.h"
#include "dialog/screening/DlgCustomSockPt.h"
#include "ioview/warzone/IoViewWarZone.h"
#include "ioview/warzone/WarZoneCloudClient.h"
#include "ioview/warzone/WarZoneDialogs.h"

#include <algorithm>

using namespace zvq_cloudengine;

namespace {

// How many refresh guards are alive, shared by all views. A handler whose panels fire further
// events stacks a second guard on the first: the count goes to 2, the inner guard brings it back
// to 1 and sends nothing, and the outer one reaches 0 and sends.
int g_iGuardNesting = 0;

// Erases the first match only; a code that is not in the list changes nothing.
void RemoveFirst(std::vector<CString>& a, const wchar_t* psz)
{
    auto it = std::find(a.begin(), a.end(), CString(psz));
    if (it != a.end())
        a.erase(it);
}

}  // namespace

// ---- events ------------------------------------------------------------------------------------

void CIoViewWarZone::RegisterEvents()
{
    // The names are plain keys, spelled exactly as the panels fire them. FireEvent drops an
    // unknown name without a word, so a spelling corrected on one side only would switch the event
    // off.
    AddEvent(L"changeStrategyMechod", this, &CIoViewWarZone::OnChangeStrategyMechod);
    AddEvent(L"changConditonTab", this, &CIoViewWarZone::OnChangConditonTab);
    AddEvent(L"changeMode", this, &CIoViewWarZone::OnChangeMode);
    AddEvent(L"changeStrategy", this, &CIoViewWarZone::OnChangeStrategy);
    AddEvent(L"changeStockConditon", this, &CIoViewWarZone::OnChangeStockConditon);
    AddEvent(L"changeBuySellConditon", this, &CIoViewWarZone::OnChangeBuySellConditon);
}

void CIoViewWarZone::AddEvent(const CString& StrName, CIoViewWarZone* pView, CEventDelegate::Handler pHandler)
{
    // The first registration of a name wins; a duplicate leaves the stored delegate as it is.
    if (!pView || !pHandler || m_mapEvents.count(StrName))
        return;
    m_mapEvents[StrName] = std::make_shared<CEventDelegate>(pView, pHandler);
}

void CIoViewWarZone::FireEvent(const CString& StrName, T_WarZoneEvent* pEvent)
{
    auto it = m_mapEvents.find(StrName);
    if (it == m_mapEvents.end())
        return;
    // The local reference keeps the delegate alive through Invoke, even if the handler changes the
    // event map.
    std::shared_ptr<CEventDelegate> pDelegate = it->second;
    ShowLoadingShade();
    pDelegate->Invoke(pEvent);
}

void CIoViewWarZone::OnChangeStrategyMechod(T_WarZoneEvent* pEvent)
{
    if (!pEvent)
        return;
    // The guard comes first because its destructor does the sending: by then the parameters below
    // are complete. Events that the panels fire from OnPublicConfig run inside it and add no
    // sending of their own.
    CWarZoneRefreshGuard Guard(this, false);
    if (pEvent->value != m_SectorsParam.mode)
        m_SectorsParam.mode = pEvent->value;
    // Indicator mode works on the daily period, so a Min60 chosen earlier is overwritten here.
    if (m_SectorsParam.mode == L"indicator")
        m_SectorsParam.period = L"Day1";
    const T_WarZonePublicConfig Config = CWarZoneCloudClient::GetInstance()->GetPublicConfig();
    ForEachCom([&](CWarZoneCom& c) { c.OnPublicConfig(Config); });
}

void CIoViewWarZone::OnChangConditonTab(T_WarZoneEvent*)
{
    CWarZoneRefreshGuard Guard(this, false);
    GetCom(kComStrategy)->SetPositionParam(m_PositionParam);
}

void CIoViewWarZone::OnChangeMode(T_WarZoneEvent* pEvent)
{
    if (!pEvent)
        return;
    CWarZoneRefreshGuard Guard(this, false);
    // The value is a period here, not a mode. The panels are rebuilt only when it really changes,
    // since their columns may depend on it; the guard runs in either case.
    if (pEvent->value != m_SectorsParam.period) {
        m_SectorsParam.period = pEvent->value;
        const T_WarZonePublicConfig Config = CWarZoneCloudClient::GetInstance()->GetPublicConfig();
        ForEachCom([&](CWarZoneCom& c) { c.OnPublicConfig(Config); });
    }
}

void CIoViewWarZone::OnChangeStrategy(T_WarZoneEvent*)
{
    // Nothing is set here: the guard's end sends the parameters as they stand.
    CWarZoneRefreshGuard Guard(this, false);
}

void CIoViewWarZone::OnChangeStockConditon(T_WarZoneEvent* pEvent)
{
    if (!pEvent)
        return;
    CWarZoneRefreshGuard Guard(this, false);
    // The sort fields are rebuilt from the confirmed keys, each as code, blank, order; keys
    // without a code are left out. For other values the sender has already changed the parameters,
    // and the guard just sends them.
    if (pEvent->value == L"CompundSort") {
        m_SectorsParam.sortFields.clear();
        for (const T_WarZoneSortKey& Key : m_CompoundSort.keys)
            if (!Key.code.IsEmpty())
                m_SectorsParam.sortFields.push_back(Key.code + L" " + Key.order);
    }
}

void CIoViewWarZone::OnChangeBuySellConditon(T_WarZoneEvent* pEvent)
{
    if (!pEvent)
        return;
    // The command is posted, so this handler ends before it is processed. The return comes before
    // any guard exists, so nothing is sent until stocks have been picked.
    if (pEvent->value == L"MoreSel") {
        if (m_hWnd)
            PostMessage(WM_COMMAND, kCmdMoreSelect, 0);
        return;
    }
    CWarZoneRefreshGuard Guard(this, false);
    if (pEvent->value == L"AllSel")
        m_PositionParam.symbols.clear();
}

bool CIoViewWarZone::RunMoreSelect(std::set<CString>& aCodes)
{
    CDlgCustomSockPt Dlg(this);
    Dlg.SetBuySellScreening(true);
    Dlg.DoModal();
    // The dialog answers "SH600000"; the service names stocks "600000.SS".
    for (const std::wstring& s : Dlg.GetResultCodes()) {
        // "SZ000001" becomes "000001.SZ"; a code with neither prefix goes in unchanged and an
        // empty one is dropped. The set removes duplicates.
        const CString Code(s.c_str());
        if (Code.Left(2) == L"SH")
            aCodes.insert(Code.Mid(2) + L".SS");
        else if (Code.Left(2) == L"SZ")
            aCodes.insert(Code.Mid(2) + L".SZ");
        else if (!Code.IsEmpty())
            aCodes.insert(Code);
    }
    return !aCodes.empty();
}

void CIoViewWarZone::OnMoreSelect()
{
    std::set<CString> aCodes;
    // With nothing picked, the earlier stock filter stays and no request goes out.
    if (!RunMoreSelect(aCodes))
        return;
    m_PositionParam.symbols = aCodes;
    // Destroyed at the very next brace, which sends the new symbols.
    CWarZoneRefreshGuard Guard(this, false);
}

// ---- the refresh guard -------------------------------------------------------------------------

CIoViewWarZone::CWarZoneRefreshGuard::CWarZoneRefreshGuard(CIoViewWarZone* pView, bool bForce)
    : m_pView(pView), m_bForce(bForce)
{
    ++g_iGuardNesting;
    CWarZoneCloudClient::GetInstance()->BeginBatch();
}

CIoViewWarZone::CWarZoneRefreshGuard::~CWarZoneRefreshGuard()
{
    if (--g_iGuardNesting > 0)
        return;
    g_iGuardNesting = 0;
    // Sending comes before EndBatch so that both parameter sets fall into the same batch. The
    // view's force flag counts for one refresh and is cleared once it has been used.
    if (m_pView)
        m_pView->SendRefresh(m_bForce || m_pView->m_bForceRequest);
    CWarZoneCloudClient::GetInstance()->EndBatch();
    if (m_pView)
        m_pView->m_bForceRequest = false;
}

int CIoViewWarZone::CWarZoneRefreshGuard::GetNesting()
{
    return g_iGuardNesting;
}

void CIoViewWarZone::SendRefresh(bool bForce)
{
    T_WarZoneSectorsParam Sectors;
    T_WarZonePositionParam Position;
    BuildParams(Sectors, Position);
    CWarZoneCloudClient* pClient = CWarZoneCloudClient::GetInstance();
    pClient->SetSectorsParam(Sectors, true, bForce);
    pClient->SetPositionParam(Position, true, bForce);
}

void CIoViewWarZone::BuildParams(T_WarZoneSectorsParam& Sectors, T_WarZonePositionParam& Position) const
{
    // All adjustments are made on these copies; the view keeps the time and the ticked codes the
    // user chose, so they are back when the mode or period changes again.
    Sectors = m_SectorsParam;
    Position = m_PositionParam;
    const bool bIndicator = Sectors.mode == L"indicator";
    // Daily and indicator requests carry no time. With Min60 in another mode, "10:30" is kept and
    // an empty time becomes "15:00".
    if (Sectors.period == L"Day1" || bIndicator)
        Sectors.time.Empty();
    else if (Sectors.time.IsEmpty())
        Sectors.time = L"15:00";
    // Outside indicator mode both codes are dropped. Within it, i_jb keeps i_dxcpb, i_qstz keeps
    // i_kfsj, and other strategies keep whatever is ticked.
    if (!bIndicator) {
        RemoveFirst(Sectors.rotateCodes, L"i_kfsj");
        RemoveFirst(Sectors.rotateCodes, L"i_dxcpb");
    } else if (Sectors.strategyCode == L"i_jb") {
        RemoveFirst(Sectors.rotateCodes, L"i_kfsj");
    } else if (Sectors.strategyCode == L"i_qstz") {
        RemoveFirst(Sectors.rotateCodes, L"i_dxcpb");
    }
    // Taken after the adjustments above, so both requests speak of the same moment.
    Position.date = Sectors.date;
    Position.time = Sectors.time;
    Position.mode = Sectors.mode;
    Position.period = {Sectors.period};
}

// ---- automatic refresh -------------------------------------------------------------------------

void CIoViewWarZone::OnAutoRefreshCheck()
{
    bool bDue = false;
    GetCom(kComStrategy)->CheckUpdateDue(&bDue);
    GetCom(kComCondition)->ShowUpdateTips(bDue, bDue);
    // A countdown already running is left alone; starting over here would push the refresh back at
    // each check.
    if (m_bCountdown || !bDue)
        return;
    if (m_bUserActive) {
        if (m_hWnd)
            KillTimer(kTimerCountdown);
    } else {
        m_bCountdown = true;
        if (m_hWnd)
            SetTimer(kTimerCountdown, kTimerCountdownMs, nullptr);
    }
    GetCom(kComCondition)->ShowUpdateTips(!m_bUserActive, m_bCountdown);
    m_nCountdown = 0;
    if (m_hWnd)
        CIoViewBase::OnTimer(kTimerAutoCheck);
}

void CIoViewWarZone::OnCountdownTick()
{
    ++m_nCountdown;
    CString StrText;
    // With 300 seconds the first tick shows 299 and the last shows 0, which is the tick that
    // refreshes.
    StrText.Format(L"更新倒计时：%d S", int(kAutoRefreshSeconds) - m_nCountdown);
    GetCom(kComCondition)->SetUpdateCountdown(StrText);
    if (m_nCountdown >= int(kAutoRefreshSeconds)) {
        ShowLoadingShade();
        // Forced, because the parameters are usually unchanged and would otherwise not be sent
        // again. The counter is back at zero before the guard sends at the end of the block.
        CWarZoneRefreshGuard Guard(this, true);
        m_nCountdown = 0;
    }
}

// ---- loading shade -----------------------------------------------------------------------------

bool CIoViewWarZone::IsActiveWarZone()
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    return pMain && pMain->GetActiveIoView() == this;
}

void CIoViewWarZone::ShowLoadingShade()
{
    // One shade at a time, and only over the view in front; a second call neither replaces the
    // shade nor restarts its timer.
    if (m_pShade || !m_hWnd || !IsActiveWarZone())
        return;
    auto* pShade = new CDlgLoadingShade(L"Tab\\Shade\\Shade.xml");
    CRect rc;
    GetClientRect(&rc);
    ClientToScreen(&rc);
    pShade->SetPlacement(rc.TopLeft(), rc.Size());
    m_pShade = pShade;
    pShade->SetOwnerSlot(&m_pShade);
    const HWND h = pShade->Create(m_hWnd, L"  ", 0x96C80000, 0);
    if (!h || !::IsWindow(h)) {
        m_pShade = nullptr;  // a window that failed to build has deleted its object
        return;
    }
    pShade->ShowWindow(true, true);
    SetTimer(kTimerShade, kTimerShadeMs, nullptr);
}

void CIoViewWarZone::HideLoadingShade()
{
    if (!m_pShade)
        return;
    if (m_hWnd)
        KillTimer(kTimerShade);
    CDlgLoadingShade* pShade = m_pShade;
    // The pointer is cleared and the slot taken back before Close, so that nothing reached from
    // closing finds a shade that is going away.
    m_pShade = nullptr;
    pShade->SetOwnerSlot(nullptr);
    pShade->Close();
}
