// The strategy sell-signal panel: the grid of positions, the two sell-tip windows and the
// monitors that show them while the market trades.
#include "app/SharedTexts.h"
#include "centerhub/TradeCalendar.h"
#include "ioview/warzone/IoViewWarZone.h"
#include "ioview/warzone/WarZonePanels.h"
#include "quotemodel/Merch.h"

using namespace zvq_cloudengine;
using namespace DuiLib;

namespace {

const wchar_t kHourTitle[] = L"卖出提示-小时决策";
const wchar_t kLongTitle[] = L"卖出提示-长线决策";

// The moments the monitors switch, as seconds of the market day, and to what.
struct T_SwitchTime {
    int iSecond;
    bool bOn;
};
// Keep the rows in rising time order: OnTimer walks them all and keeps the last match. In seconds
// of the day they are 34201, 41401, 46801 and 54001, each one second past the half or full hour.
constexpr T_SwitchTime kSwitchTimes[] = {
    {9 * 3600 + 30 * 60 + 1, true},
    {11 * 3600 + 30 * 60 + 1, false},
    {13 * 3600 + 1, true},
    {15 * 3600 + 1, false},
};

int SecondOfDay(const CTime& t)
{
    return t.GetHour() * 3600 + t.GetMinute() * 60 + t.GetSecond();
}

}  // namespace

// ---- the strip ---------------------------------------------------------------------------------

void CWarZoneStrategyUI::RebuildComboIndex()
{
    auto* pCombo = static_cast<CComboUI*>(m_PaintManager.FindControl(L"ComboStocksSel"));
    if (!pCombo)
        return;
    // The map is rebuilt from nothing, so names of items that have left the combo do not linger.
    // Where two items share a name, the later index wins.
    m_mapComboIndex.clear();
    for (int i = 0; i < pCombo->GetCount(); ++i)
        if (CControlUI* p = pCombo->GetItemAt(i))
            m_mapComboIndex[p->GetName().GetData()] = i;
}

// Sets both boxes or neither: if one is missing from the layout, the other is left alone. With
// bTrigger a changed box raises a selection notice, which Notify turns into an event for the
// panel, and that is what shows or hides the tip window.
void CWarZoneStrategyUI::SetMonitorChecks(bool bHour, bool bLong, bool bTrigger)
{
    auto* pHour = static_cast<CCheckBoxUI*>(m_PaintManager.FindControl(L"MonitorHourSell"));
    auto* pLong = static_cast<CCheckBoxUI*>(m_PaintManager.FindControl(L"MonitorLongSell"));
    if (!pHour || !pLong)
        return;
    pHour->SetCheck(bHour, bTrigger);
    pLong->SetCheck(bLong, bTrigger);
}

void CWarZoneStrategyUI::SetHourCheck(bool bCheck, bool bTrigger)
{
    if (auto* p = static_cast<CCheckBoxUI*>(m_PaintManager.FindControl(L"MonitorHourSell")))
        p->SetCheck(bCheck, bTrigger);
}

void CWarZoneStrategyUI::SetLongCheck(bool bCheck, bool bTrigger)
{
    if (auto* p = static_cast<CCheckBoxUI*>(m_PaintManager.FindControl(L"MonitorLongSell")))
        p->SetCheck(bCheck, bTrigger);
}

// The box and its label are two controls and are switched as a pair, so a layout holding just one
// of them stays as it is.
void CWarZoneStrategyUI::ShowHourMonitor(bool bShow)
{
    CControlUI* pBox = m_PaintManager.FindControl(L"MonitorHourSell");
    CControlUI* pText = m_PaintManager.FindControl(L"MonitorHourSellText");
    if (pBox && pText) {
        pBox->SetVisible(bShow);
        pText->SetVisible(bShow);
    }
}

void CWarZoneStrategyUI::ShowLongMonitor(bool bShow)
{
    CControlUI* pBox = m_PaintManager.FindControl(L"MonitorLongSell");
    CControlUI* pText = m_PaintManager.FindControl(L"MonitorLongSellText");
    if (pBox && pText) {
        pBox->SetVisible(bShow);
        pText->SetVisible(bShow);
    }
}

// A name the layout lacks reads as unchecked, so callers need no check of their own.
bool CWarZoneStrategyUI::GetCheck(LPCTSTR pszName) const
{
    auto* p = static_cast<CCheckBoxUI*>(m_PaintManager.FindControl(pszName));
    return p && p->GetCheck();
}

bool CWarZoneStrategyUI::IsShown(LPCTSTR pszName) const
{
    CControlUI* p = m_PaintManager.FindControl(pszName);
    return p && p->IsVisible();
}

// Turns the notices of the layout into T_WarZoneUiEvent for the panel and then hands them to the
// base class. Without a sink the base class still gets them.
void CWarZoneStrategyUI::Notify(TNotifyUI& msg)
{
    if (m_pSink && msg.pSender) {
        const CString StrName = msg.pSender->GetName().GetData();
        if (msg.sType == DUI_MSGTYPE_CLICK) {
            auto* pOption = static_cast<COptionUI*>(msg.pSender->GetInterface(DUI_CTR_OPTION));
            // DuiLib sends the click before the option flips, so the state the click will bring is
            // the opposite of the present one. The selection notice that follows carries the
            // settled state, and handlers can therefore be called twice with the same flag.
            // Senders that are not options report true.
            m_pSink->OnUiEvent({StrName, pOption ? !pOption->IsSelected() : true});
        } else if (msg.sType == DUI_MSGTYPE_ITEMCLICK) {
            if (StrName == L"MoreSel") {
                auto* pCombo = static_cast<CComboUI*>(m_PaintManager.FindControl(L"ComboStocksSel"));
                // A repeated click on the same item changes no selection, so the current one is
                // selected again with its notice. The first click after another item was used
                // finds the counter at 0 and skips this.
                if (pCombo && m_iClickCount != 0)
                    pCombo->SelectItem(pCombo->GetCurSel(), true, true);
                // Wraps to 1 and not to 0, since 0 stands for "no earlier click": the click that
                // takes the counter to 2001 leaves it at 1.
                if (++m_iClickCount > 2000)
                    m_iClickCount = 1;
            } else {
                m_iClickCount = 0;
            }
            m_pSink->OnUiEvent({StrName, false});
        } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) {
            auto* pOption = static_cast<COptionUI*>(msg.pSender->GetInterface(DUI_CTR_OPTION));
            m_pSink->OnUiEvent({StrName, pOption && pOption->IsSelected()});
        }
    }
    CXMLWnd::Notify(msg);
}

void CWarZoneStrategyUI::OnFinalMessage(HWND hWnd)
{
    // The panel has to hear of the end while this object still exists, and the deletion has to
    // stay last, because no member may be touched after it.
    StripWindowGone(m_pSink, &CWarZoneStrategy::OnStripGone);
    CXMLWnd::OnFinalMessage(hWnd);
    delete this;
}

// ---- the panel ---------------------------------------------------------------------------------

CWarZoneStrategy::~CWarZoneStrategy()
{
    DestroyStripWindow(m_pStrip);
    for (CListSellTip** pp : {&m_pHourList, &m_pLongList}) {
        if (CListSellTip* p = *pp) {
            // The list holds this panel as its sink and the address of the panel's pointer as its
            // owner slot. Both are withdrawn before the window is destroyed, so nothing it does
            // while closing can reach a panel that is being destructed.
            p->SetSink(nullptr);
            p->SetOwnerSlot(nullptr);
            *pp = nullptr;
            if (::IsWindow(p->GetHWND()))
                ::DestroyWindow(p->GetHWND());
        }
    }
}

void CWarZoneStrategy::Create()
{
    // The handlers are registered ahead of the view check, so OnUiEvent can route names even where
    // no window could be made.
    m_mapHandlers[L"MonitorHourSell"] = &CWarZoneStrategy::OnMonitor;
    m_mapHandlers[L"MonitorLongSell"] = &CWarZoneStrategy::OnMonitor;
    for (const wchar_t* psz : {L"AllSel", L"BlocksSel", L"ZoneSel", L"MoreSel"})
        m_mapHandlers[psz] = &CWarZoneStrategy::OnNothing;
    if (!m_pView || !m_pView->m_hWnd)
        return;
    const HWND hView = m_pView->m_hWnd;
    if (!m_pStrip)
        CreateStripWindow(m_pStrip, new CWarZoneStrategyUI(L"Tab\\ZoneStrategy\\tab.xml"), hView, this);
    auto makeList = [&](CListSellTip*& pList, const wchar_t* pszName, const wchar_t* pszTitle) {
        if (pList)
            return;
        auto* p = new CListSellTip(L"Tab\\ZoneStrategy\\List\\List.xml");
        p->SetSink(this);
        // The member is filled before the window is created, so code called back during creation
        // already finds the list. On failure it goes back to null, which the other methods take as
        // "no such list".
        pList = p;
        p->SetOwnerSlot(&pList);
        const HWND h = p->Create(hView, pszName, 0x56000000, 0);
        if (!h || !::IsWindow(h)) {
            pList = nullptr;
            return;
        }
        p->SetTitle(pszTitle);
    };
    makeList(m_pHourList, L"Min60", kHourTitle);
    makeList(m_pLongList, L"Day1", kLongTitle);
    CreateGrid(CIoViewWarZone::kGridStrategy, 10203, false);
    m_Grid.SetRowCount(kSellFixedRows);
    m_Grid.SetColumnCount(kSellColumnCount);
    m_Grid.SetFixedRowCount(kSellFixedRows);
    m_Grid.SetFixedColumnCount(kSellFixedColumns);
    // The header texts go in before the widths are worked out below, because the measured width
    // depends on the text in the cells. At this point the grid holds just its fixed rows.
    for (int c = 0; c < kSellColumnCount; ++c) {
        m_Grid.SetItemFormat(0, c, kWzCenter);
        m_Grid.SetItemText(0, c, gSellListHeaders[size_t(c)]);
    }
    m_Grid.SetColumnWidth(0, kSellRowNumberWidth);
    m_Grid.SetColumnWidth(kSellTimeColumn, kSellTimeWidth);
    // The four-character headers would be cut at the default width.
    for (int c = 1; c < kSellColumnCount; ++c) {
        if (c == kSellTimeColumn)
            continue;
        const int iNeed = m_Grid.GetColumnVirtualWidth(c);
        // Columns are widened here and not narrowed. The row number and time columns keep the
        // fixed widths set above.
        if (iNeed > m_Grid.GetColumnWidth(c))
            m_Grid.SetColumnWidth(c, iNeed);
    }
}

// Lays out the strip on top, the tip lists at the right and the grid in what remains. The set of
// alert periods decides how much is reserved for the lists, not the visibility of their windows,
// so it must be up to date before this is called.
void CWarZoneStrategy::SetRect(const CRect& rc)
{
    m_rcRect = rc;
    if (m_pStrip && ::IsWindow(m_pStrip->GetHWND()))
        ::SetWindowPos(m_pStrip->GetHWND(), nullptr, rc.left, rc.top, rc.Width(), 35, SWP_NOZORDER | SWP_NOACTIVATE);
    int iReserved = 0;
    if (m_pHourList && m_pLongList) {
        const std::set<CString>& Alert = m_pView->m_PositionParam.periodAlert;
        const bool bHour = Alert.count(L"Min60") != 0, bLong = Alert.count(L"Day1") != 0;
        // A left edge of -1 marks a list without an alert, and place() then leaves its window
        // where it is. With both alerts on, the hour list stands left of the long one; a single
        // list takes the right edge.
        int iHourLeft = -1, iLongLeft = -1;
        if (bHour && bLong) {
            iHourLeft = rc.right - 2 * kTipWidth;
            iLongLeft = rc.right - kTipWidth;
            iReserved = 2 * kTipWidth;
        } else if (bLong) {
            iLongLeft = rc.right - kTipWidth;
            iReserved = kTipWidth;
        } else if (bHour) {
            iHourLeft = rc.right - kTipWidth;
            iReserved = kTipWidth;
        }
        auto place = [&](CListSellTip* p, int iLeft) {
            // The height is what remains under the 35-pixel strip: 600 gives 565, while 20 gives 0
            // and not -15.
            if (iLeft >= 0 && ::IsWindow(p->GetHWND()))
                ::SetWindowPos(p->GetHWND(), nullptr, iLeft, rc.top + 35, kTipWidth, std::max(0, rc.Height() - 35),
                               SWP_NOZORDER | SWP_NOACTIVATE);
        };
        place(m_pHourList, iHourLeft);
        place(m_pLongList, iLongLeft);
    }
    const int iRight = rc.right - iReserved;
    PlaceGrid(CRect(rc.left, rc.top + 35, iRight - 12, rc.bottom - 12), iRight, rc.bottom);
}

void CWarZoneStrategy::OnPublicConfig(const T_WarZonePublicConfig&)
{
    if (m_pStrip)
        m_pStrip->RebuildComboIndex();
    // The argument is the view's own parameter object, and SetPositionParam works on that object
    // directly, not on its parameter.
    SetPositionParam(m_pView->m_PositionParam);
}

bool CWarZoneStrategy::IsViewingToday() const
{
    const CTime Now(m_pView->GetNowTime().GetTime());
    CString StrToday;
    // Compared as text, so the zero padding matters: 5 March 2024 must read "2024-03-05", the form
    // in which CWarZoneConditonTab::OnDate stores the chosen date.
    StrToday.Format(L"%d-%02d-%02d", Now.GetYear(), Now.GetMonth(), Now.GetDay());
    return StrToday == m_pView->m_SectorsParam.date;
}

// The bounds are exclusive. In whole seconds the morning runs from 9:30:02 to 11:30:00 and the
// afternoon from 13:00:01 to 15:00:00. Just the clock is tested; which day is on view is left to
// the callers.
bool CWarZoneStrategy::IsTradingHours() const
{
    const int s = SecondOfDay(CTime(m_pView->GetNowTime().GetTime()));
    return (s > 9 * 3600 + 30 * 60 + 1 && s < 11 * 3600 + 30 * 60 + 1) || (s > 13 * 3600 && s < 15 * 3600 + 1);
}

void CWarZoneStrategy::ShowList(CListSellTip* pList, bool bShow)
{
    // Shown without activation, so a list that appears by itself does not take the keyboard focus
    // from what the user is doing.
    if (pList && ::IsWindow(pList->GetHWND()))
        ::ShowWindow(pList->GetHWND(), bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
}

// Brings alerts, boxes and lists in line with the day on view. Another day clears all of it. Today
// during trading turns the long monitor on, and the hour monitor too unless the mode is
// "indicator". Today outside trading both flags stay false, which unchecks the boxes below.
void CWarZoneStrategy::SetPositionParam(T_WarZonePositionParam&)
{
    std::set<CString>& Alert = m_pView->m_PositionParam.periodAlert;
    bool bHour = false, bLong = false;
    if (!IsViewingToday()) {
        Alert.erase(L"Day1");
        Alert.erase(L"Min60");
        if (m_pStrip) {
            m_pStrip->ShowHourMonitor(false);
            m_pStrip->ShowLongMonitor(false);
        }
        for (CListSellTip* p : {m_pHourList, m_pLongList})
            if (p)
                p->Clear();
    } else if (IsTradingHours()) {
        Alert.insert(L"Day1");
        if (m_pStrip)
            m_pStrip->ShowLongMonitor(true);
        bLong = true;
        if (m_pView->m_SectorsParam.mode != L"indicator") {
            Alert.insert(L"Min60");
            if (m_pStrip)
                m_pStrip->ShowHourMonitor(true);
            bHour = true;
        } else {
            if (m_pStrip)
                m_pStrip->ShowHourMonitor(false);
            if (m_pHourList)
                m_pHourList->Clear();
        }
    }
    // The trigger is needed: a box that changes comes back through Notify and OnUiEvent to
    // OnMonitor, which shows or hides the list.
    if (m_pStrip)
        m_pStrip->SetMonitorChecks(bHour, bLong, true);
    // The windows follow the monitors also where the strip is missing.
    if (!m_pStrip) {
        // OnMonitor is called directly here, so the windows follow but no "changeBuySellConditon"
        // is fired, unlike on the way through the strip.
        OnMonitor({L"MonitorHourSell", bHour});
        OnMonitor({L"MonitorLongSell", bLong});
    }
    // Boxes that were already in the wanted state raise no notice and so no layout, while the
    // alerts may have changed above. Hence the explicit pass.
    SetRect(m_rcRect);
    if (m_Grid.m_hWnd)
        m_Grid.Invalidate();
}

// Rebuilds the grid from the record kept in the view, not from the argument. The row codes are
// dropped together with the rows they belong to, then filled again row by row.
void CWarZoneStrategy::OnStrategyRecord(const T_WarZoneStrategyRecord&)
{
    const T_WarZoneStrategyRecord& Record = m_pView->m_StrategyRecord;
    m_Grid.DeleteNonFixedRows();
    m_aCodes.clear();
    m_Grid.SetRowCount(1 + int(Record.size()));
    for (size_t p = 0; p < Record.size(); ++p) {
        const int r = int(p) + 1;
        const T_WarZonePosition& Pos = Record[p];
        for (int c = 0; c < kSellColumnCount; ++c) {
            m_Grid.SetItemFormat(r, c, kWzCenter);
            m_Grid.SetItemBkColour(r, c, WzStripe(r));
        }
        CString s;
        s.Format(L"%d", r);
        m_Grid.SetItemText(r, 0, s);
        // Sorting uses this number in place of the text, since as text "10" would come before "9".
        if (CGridCellBase* pCell = m_Grid.GetCell(r, 0))
            pCell->SetCompareFloat(float(r));
        m_Grid.SetItemText(r, 1, WzShortCode(Pos.symbol));
        // The cell shows the short code, while the full symbol is kept beside it for RowCode,
        // which a double click uses to find the instrument.
        SetRowCode(r, 1, Pos.symbol);
        if (CMerch* pMerch = m_pView->FindMerchBySymbol(Pos.symbol)) {
            m_Grid.SetItemText(r, 2, pMerch->m_MerchInfo.m_StrMerchCnName);
            COLORREF clr = 0;
            if (CIoViewWarZone::GetUserBlockColor(pMerch, clr))
                m_Grid.SetItemFgColour(r, 2, clr);
        }
        s.Format(L"%.2f", Pos.posPrice);
        m_Grid.SetItemText(r, 3, s);
        // The sort value is the price before the two-decimal rounding: 1.231 and 1.234 both show
        // as 1.23 but still sort apart.
        if (CGridCellBase* pCell = m_Grid.GetCell(r, 3))
            pCell->SetCompareFloat(Pos.posPrice);
        m_Grid.SetItemText(r, 4, Pos.posTime);
        m_Grid.SetItemText(r, 5, Pos.reason);
    }
    // The fresh rows come in record order, so the user's last sort is applied again. The stripes
    // belong to row positions and have to be redone after the rows have moved.
    if (m_iSortColumn != -1) {
        m_Grid.SortItems(m_iSortColumn, !m_bDescending);
        Stripe();
    }
    m_Grid.Refresh();
}

void CWarZoneStrategy::OnStrategyRecordWarn(const T_WarZoneStrategyRecordWarn& Warn)
{
    std::vector<T_SellTipItem> aHour, aLong;
    for (const T_WarZonePosition& Pos : Warn.positions) {
        T_SellTipItem Item;
        Item.shortCode = WzShortCode(Pos.symbol);
        Item.symbol = Pos.symbol;
        if (CMerch* pMerch = m_pView->FindMerchBySymbol(Pos.symbol))
            Item.name = pMerch->m_MerchInfo.m_StrMerchCnName;
        Item.time = Pos.posTime;
        (Pos.period == L"Min60" ? aHour : aLong).push_back(Item);
    }
    // A hidden list gets nothing, and the tips are not kept for later: what arrives while it is
    // hidden will not appear when it is shown.
    if (m_pHourList && m_pHourList->IsShown())
        m_pHourList->AddItems(aHour);
    if (m_pLongList && m_pLongList->IsShown())
        m_pLongList->AddItems(aLong);
}

void CWarZoneStrategy::OnTimer(UINT_PTR)
{
    const CTime Now(m_pView->GetNowTime().GetTime());
    const int64_t iNow = Now.GetTime();
    const int64_t iLast = m_iLastSwitchCheck;
    // Stored before the early return, so the clock moves on while another day is on view. Coming
    // back to today then does not replay a switch that passed meanwhile.
    m_iLastSwitchCheck = iNow;
    if (!IsViewingToday() || !CTradeCalendar::ins()->IsTradeDate(1001, Now.GetYear() * 10000 + Now.GetMonth() * 100 + Now.GetDay()))
        return;
    // The last switch time the clock has crossed since the previous tick (a late or a
    // skipped tick still switches).
    const int iSecond = SecondOfDay(Now);
    // The previous tick counts when it lies between midnight and now. A negative value, a clock
    // set back or a tick from yesterday does not, and then just the present second is tested.
    const bool bSameDay = iLast >= 0 && iLast <= iNow && iNow - iLast <= iSecond;
    const int iPrev = bSameDay ? iSecond - int(iNow - iLast) : iSecond - 1;
    const T_SwitchTime* pHit = nullptr;
    // Tests the half-open span from iPrev to iSecond. Ticks at 9:29:58 and 9:30:03 give 34198 and
    // 34203, so 34201 is hit and the monitors go on. A gap from 11:30:00 to 13:00:05 crosses two
    // rows and the later one, on, wins.
    for (const T_SwitchTime& t : kSwitchTimes)
        if (t.iSecond > iPrev && t.iSecond <= iSecond)
            pHit = &t;
    if (!pHit)
        return;
    const bool v = pHit->bOn;
    std::set<CString>& Alert = m_pView->m_PositionParam.periodAlert;
    // A list that already is in the wanted state is left out, so a switch does not repeat what the
    // user has done by hand.
    if (m_pView->m_PositionParam.mode != L"indicator" && m_pHourList && m_pHourList->IsShown() != v) {
        if (v)
            Alert.insert(L"Min60");
        else
            Alert.erase(L"Min60");
        if (m_pStrip)
            m_pStrip->SetHourCheck(v, true);
        else
            OnMonitor({L"MonitorHourSell", v});
    }
    if (m_pLongList && m_pLongList->IsShown() != v) {
        if (v)
            Alert.insert(L"Day1");
        else
            Alert.erase(L"Day1");
        if (m_pStrip)
            m_pStrip->SetLongCheck(v, true);
        else
            OnMonitor({L"MonitorLongSell", v});
    }
}

void CWarZoneStrategy::CheckUpdateDue(bool* pDue)
{
    if (pDue)
        *pDue = IsViewingToday() && IsTradingHours();
}

// Sets a state and does not toggle, so the same event may arrive twice. The alert set is changed
// before SetRect, which reads it to reserve the room.
void CWarZoneStrategy::OnMonitor(const T_WarZoneUiEvent& Event)
{
    std::set<CString>& Alert = m_pView->m_PositionParam.periodAlert;
    const bool bHour = Event.name == L"MonitorHourSell";
    const wchar_t* pszPeriod = bHour ? L"Min60" : L"Day1";
    ShowList(bHour ? m_pHourList : m_pLongList, Event.flag);
    if (Event.flag)
        Alert.insert(pszPeriod);
    else
        Alert.erase(pszPeriod);
    SetRect(m_rcRect);
}

void CWarZoneStrategy::OnUiEvent(T_WarZoneUiEvent Event)
{
    auto it = m_mapHandlers.find(Event.name);
    if (it == m_mapHandlers.end())
        return;
    (this->*(it->second))(Event);
    T_WarZoneEvent ViewEvent;
    ViewEvent.value = Event.name;
    ViewEvent.sender = this;
    m_pView->FireEvent(L"changeBuySellConditon", &ViewEvent);
}

void CWarZoneStrategy::OnItemActivate(CListSellTip* pList, const CString& StrSymbol)
{
    if (!m_pView->GetCenterManager() || StrSymbol.IsEmpty())
        return;
    // The hour list opens cycle 1, the long list cycle 0 and an unknown list 2. OnGridDblClick
    // uses the same numbers.
    const int iCycle = pList == m_pHourList ? 1 : (pList == m_pLongList ? 0 : 2);
    m_pView->OpenMerchChart(m_pView->FindMerchBySymbol(StrSymbol), iCycle, CString());
}

// A list that was hidden has to take its monitor along. The unchecked box leads to OnMonitor,
// which drops the alert; without a strip the event is fed to OnUiEvent, so the view still hears of
// it.
void CWarZoneStrategy::OnHide(CListSellTip* pList)
{
    if (pList == m_pHourList) {
        if (m_pStrip)
            m_pStrip->SetHourCheck(false, true);
        else
            OnUiEvent({L"MonitorHourSell", false});
    } else {
        if (m_pStrip)
            m_pStrip->SetLongCheck(false, true);
        else
            OnUiEvent({L"MonitorLongSell", false});
    }
    SetRect(m_rcRect);
}

void CWarZoneStrategy::OnGridClick(int iRow, int iCol)
{
    // Just the header row sorts, and the row number column is left out. Sorting moves whole rows,
    // so stripes and numbers have to be put back in order afterwards.
    if (iRow != 0 || iCol <= 0 || iCol >= m_Grid.GetColumnCount())
        return;
    SortBy(iCol);
    Stripe();
    m_Grid.Refresh();
    Renumber();
}

void CWarZoneStrategy::OnGridDblClick(int iRow, int, bool)
{
    if (!m_pView->GetCenterManager() || iRow < 1)
        return;
    const CString StrCode = RowCode(iRow, 1);
    const CString StrHead = m_Grid.GetItemText(iRow, 5).Left(2);
    // The first two characters of the reason choose the cycle: a text starting with "长线" gives 0,
    // one with "小时" gives 1, and the rest gives 2.
    const int iCycle = StrHead == L"小时" ? 1 : (StrHead == L"长线" ? 0 : 2);
    if (StrCode.IsEmpty())
        return;
    m_pView->SetFocusPanel(this);
    m_pView->OpenMerchChart(m_pView->FindMerchBySymbol(StrCode), iCycle, CString());
}

void CWarZoneStrategy::OnGridRClick(int iRow, int)
{
    if (!m_pView->GetCenterManager())
        return;
    CMerch* pMerch = RowMerch(iRow);
    if (!pMerch)
        return;
    // The instrument under the cursor becomes the current one before its menu opens, so that both
    // refer to the same row.
    m_pView->SetCurrentMerch(pMerch);
    m_pView->ShowMerchMenu(pMerch);
}

void CWarZoneStrategy::OnUserBlockChanged()
{
    RecolourNames(2);
}
