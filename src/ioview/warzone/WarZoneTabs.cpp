// The war-zone view's strips: the condition bar (trading day, time slot, automatic-update
// tip), the line strip (period tabs, rotation counts) and the method strip on the left.
#include "centerhub/TradeCalendar.h"
#include "ioview/warzone/IoViewWarZone.h"
#include "ioview/warzone/WarZonePanels.h"

using namespace zvq_cloudengine;
using namespace DuiLib;

namespace {

// The three slot tables run in parallel: one index gives the control name, the text stored in the
// parameters and the closing minute of the day. A new slot needs an entry at the same place in
// each, and the loops with fixed bounds below need a change too.
const wchar_t* const kSlotNames[] = {L"SelDate10", L"SelDate11", L"SelDate14", L"SelDate15"};
const wchar_t* const kSlotTexts[] = {L"10:30", L"11:30", L"14:00", L"15:00"};
const int kSlotMinutes[] = {10 * 60 + 30, 11 * 60 + 30, 14 * 60, 15 * 60};

int MinuteOfDay(const CTime& t)
{
    return t.GetHour() * 60 + t.GetMinute();
}

CTime AddDays(const CTime& t, int n)
{
    // Steps of 24 hours. The product is computed in 64 bits, and n may be negative.
    return CTime(t.GetTime() + int64_t(n) * 24 * 3600);
}

CTime At(const CTime& Day, int iHour, int iMinute, int iSecond = 0)
{
    return CTime(Day.GetYear(), Day.GetMonth(), Day.GetDay(), iHour, iMinute, iSecond);
}

// True from 11:31 up to and including 12:59. The minute 11:30 itself does not count as break.
bool IsMiddayBreak(const CTime& Now)
{
    const int m = MinuteOfDay(Now);
    return m >= 11 * 60 + 31 && m < 13 * 60;
}

// GetInterface answers null for a control of another kind, so the cast is made just for real
// options, and a null control is passed through as null.
COptionUI* AsOption(CControlUI* p)
{
    return p ? static_cast<COptionUI*>(p->GetInterface(DUI_CTR_OPTION)) : nullptr;
}

}  // namespace

// ---- condition bar window ----------------------------------------------------------------------

CWarZoneConditonTabUI::CWarZoneConditonTabUI(LPCTSTR pszLayout, CIoViewWarZone* pView)
    : CXMLWnd(pszLayout), m_pView(pView)
{
    const CTime NowT = Now();
    // Starts on the current date even if it is no trading day; InitDate replaces both values once
    // the window exists.
    m_Chosen = m_Latest = Midnight(NowT);
    // Set to 9:30 of the current day, so InitDate moves on to today after the opening and shows
    // the previous trading day before it.
    m_NextOpen = At(NowT, 9, 30, 0);
}

// The time of the view is preferred, so that this strip and the panels agree on what "today" is.
// Without a view the current system time is used.
CTime CWarZoneConditonTabUI::Now() const
{
    return CTime(m_pView ? m_pView->GetNowTime().GetTime() : CGmtTime::GetCurrentTime().GetTime());
}

CTime CWarZoneConditonTabUI::Midnight(const CTime& t)
{
    return CTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0);
}

bool CWarZoneConditonTabUI::IsTradeDay(const CTime& Day)
{
    // The calendar takes the day as one number: 5 March 2024 becomes 20240305.
    return CTradeCalendar::ins()->IsTradeDate(1001, Day.GetYear() * 10000 + Day.GetMonth() * 100 + Day.GetDay());
}

// Walks back over at most ten days, starting with the day before. From a Monday it tries Sunday
// and Saturday and then takes Friday, if that was a trading day. With no hit the latest known day
// is returned.
CTime CWarZoneConditonTabUI::PrevTradeDay(const CTime& Day) const
{
    CTime d = AddDays(Midnight(Day), -1);
    for (int i = 0; i < 10; ++i, d = AddDays(d, -1))
        if (IsTradeDay(d))
            return d;
    return m_Latest;
}

CTime CWarZoneConditonTabUI::NextTradeDay(const CTime& Day) const
{
    // The limit counts from the present and not from Day, so the search ends at most ten days
    // ahead of the clock. Days beyond it fall back to m_Latest.
    const CTime Limit = AddDays(Now(), 10);
    for (CTime d = AddDays(Midnight(Day), 1); d < Limit; d = AddDays(d, 1))
        if (IsTradeDay(d))
            return d;
    return m_Latest;
}

void CWarZoneConditonTabUI::InitWindow()
{
    InitDate();
}

void CWarZoneConditonTabUI::ShowTip(bool bShow)
{
    if (CControlUI* p = Find(L"TraseDateTip"))
        p->SetVisible(bShow);
    // Each showing starts the count of OnTipTick afresh, so a tip shown again stays for its full
    // time.
    if (bShow)
        m_iTipTicks = 0;
}

bool CWarZoneConditonTabUI::IsTipShown() const
{
    CControlUI* p = Find(L"TraseDateTip");
    return p && p->IsVisible();
}

bool CWarZoneConditonTabUI::IsSlotGroupShown() const
{
    CControlUI* p = Find(L"DataTimeButton");
    return p && p->IsVisible();
}

void CWarZoneConditonTabUI::ShowSlotGroup(bool bShow)
{
    if (CControlUI* p = Find(L"DataTimeButton"))
        p->SetVisible(bShow);
}

// Returns the text of the slot and not its control name, since the text is what the parameters
// hold. Empty if no slot is selected.
CString CWarZoneConditonTabUI::GetSelectedSlot() const
{
    for (int i = 0; i < 4; ++i)
        if (COptionUI* p = AsOption(Find(kSlotNames[i])))
            if (p->IsSelected())
                return kSlotTexts[i];
    return CString();
}

bool CWarZoneConditonTabUI::IsSlotEnabled(const CString& StrName) const
{
    CControlUI* p = Find(StrName);
    return p && p->IsEnabled();
}

void CWarZoneConditonTabUI::SelectSlot(const CString& StrName)
{
    if (COptionUI* p = AsOption(Find(StrName)))
        p->Selected(true, true);
}

static void SetPickerDate(CControlUI* pCtrl, const CTime& Day)
{
    auto* p = pCtrl ? static_cast<CDateTimeUI*>(pCtrl->GetInterface(DUI_CTR_DATETIME)) : nullptr;
    if (!p)
        return;
    // The time fields stay zero, so the picker carries a bare date.
    SYSTEMTIME st{};
    st.wYear = WORD(Day.GetYear());
    st.wMonth = WORD(Day.GetMonth());
    st.wDay = WORD(Day.GetDay());
    p->SetTime(&st);
}

static bool GetPickerDate(CControlUI* pCtrl, CTime& Day)
{
    auto* p = pCtrl ? static_cast<CDateTimeUI*>(pCtrl->GetInterface(DUI_CTR_DATETIME)) : nullptr;
    if (!p)
        return false;
    const SYSTEMTIME& st = p->GetTime();
    // An unset or very early date is refused before the conversion, as CTime counts from 1970. Day
    // is left untouched when false is returned, and callers then use their own fallback.
    if (st.wYear < 1971)
        return false;
    Day = CTime(st.wYear, st.wMonth, st.wDay, 0, 0, 0);
    return true;
}

void CWarZoneConditonTabUI::InitDate()
{
    const CTime NowT = Now();
    const CTime Today = Midnight(NowT);
    CTime Shown;
    // On a trading day after 9:30 the strip moves to today; otherwise it shows the previous
    // trading day. At 8:00 on a Tuesday that is normally Monday, and the first Refresh past 9:30
    // changes it.
    if (IsTradeDay(Today) && m_NextOpen < NowT) {
        m_bAutoSelected = false;
        // Has to move on before the event below: the panel answers with OnDate, which calls
        // Refresh, and that calls InitDate again as long as m_NextOpen lies in the past.
        m_NextOpen = At(NextTradeDay(Today), 9, 30, 0);
        Shown = Today;
        m_bToday = true;
    } else {
        Shown = PrevTradeDay(Today);
        m_bToday = false;
    }
    SetPickerDate(Find(L"dateTime"), Shown);
    ChooseSlot(m_bToday);
    EnableSlots(m_bToday);
    // Stored before the event is raised, because the panel reads the chosen date when it handles
    // it. The shown day is the latest one, so the button for the next day is switched off.
    m_Latest = m_Chosen = Shown;
    if (CControlUI* p = Find(L"SelDateDown"))
        p->SetEnabled(false);
    if (m_pSink)
        m_pSink->OnUiEvent({L"dateTime", true});
}

void CWarZoneConditonTabUI::ChooseSlot(bool bToday)
{
    const CTime NowT = Now();
    // The midday break stays on "11:30": "14:00" cannot be taken before 13:00.
    if (bToday && IsMiddayBreak(NowT)) {
        if (GetSelectedSlot() != L"11:30")
            SelectSlot(L"SelDate11");
        return;
    }
    if (bToday) {
        // Takes the first slot that has not closed yet: 10:10 gives "10:30", 10:45 gives "11:30",
        // 13:10 gives "14:00". From 14:00 on the loop finds none and "15:00" is taken.
        for (int i = 0; i < 3; ++i)
            if (NowT < At(NowT, kSlotMinutes[i] / 60, kSlotMinutes[i] % 60)) {
                if (i == 2)
                    m_bAutoSelected = true;
                SelectSlot(kSlotNames[i]);
                return;
            }
        SelectSlot(L"SelDate15");
        return;
    }
    SelectSlot(L"SelDate15");
}

void CWarZoneConditonTabUI::EnableSlots(bool bToday)
{
    auto enable = [&](const wchar_t* pszName, bool b) {
        if (CControlUI* p = Find(pszName))
            p->SetEnabled(b);
    };
    // A day other than today is complete, so its slots are all open.
    if (!bToday) {
        for (const wchar_t* psz : kSlotNames)
            enable(psz, true);
        return;
    }
    const CTime NowT = Now();
    const int m = MinuteOfDay(NowT);
    const bool bBreak = IsMiddayBreak(NowT);
    enable(L"SelDate10", true);
    // A slot opens when the one before it closes. At 13:05, minute 785, "11:30" and "14:00" are
    // open and "15:00" has to wait for minute 840. During the break "14:00" is shut again.
    enable(L"SelDate11", m >= kSlotMinutes[0]);
    enable(L"SelDate14", m >= kSlotMinutes[1] && !bBreak);
    enable(L"SelDate15", m >= kSlotMinutes[2]);
    // Chooses by itself once and then leaves the slot to the user. The flag is set before the
    // call, and InitDate clears it when a new day begins.
    if (!bBreak && !m_bAutoSelected && GetSelectedSlot() != L"14:00") {
        m_bAutoSelected = true;
        ChooseSlot(bToday);
    }
}

void CWarZoneConditonTabUI::Refresh()
{
    const CTime NowT = Now();
    const CTime Today = Midnight(NowT);
    // After a change of day the latest trading day is worked out again, whichever day the user has
    // chosen.
    if (NowT.GetDay() != m_Latest.GetDay())
        m_Latest = IsTradeDay(Today) ? Today : PrevTradeDay(Today);
    if (m_NextOpen < NowT && IsTradeDay(Today))
        InitDate();
    // True when the chosen day is the latest one and the clock is within 24 hours of its midnight.
    // On a Saturday with Friday as latest day it is false, so the slots are treated as those of a
    // past day.
    m_bToday = !(m_Chosen < m_Latest) && !(NowT < m_Latest) && !(AddDays(m_Latest, 1) < NowT);
    EnableSlots(m_bToday);
}

bool CWarZoneConditonTabUI::PickDate(const CTime& Day)
{
    const CTime d = Midnight(Day);
    if (Now() < d || !IsTradeDay(d)) {
        // A future day or a day without trading is refused: the picker goes back to the last valid
        // choice and the tip tells why nothing changed.
        SetPickerDate(Find(L"dateTime"), m_Chosen);
        ShowTip(true);
        return false;
    }
    // OnDateClick reads the day back from the picker, so the picker has to be set first.
    SetPickerDate(Find(L"dateTime"), d);
    OnDateClick();
    return true;
}

void CWarZoneConditonTabUI::OnDateClick()
{
    if (!m_pSink)
        return;
    CTime d;
    if (GetPickerDate(Find(L"dateTime"), d)) {
        if (!IsTradeDay(d))
            ShowTip(true);
        else
            m_Chosen = d;
        if (CControlUI* p = Find(L"SelDateDown"))
            p->SetEnabled(d < m_Latest);
        // Today gets the slot that fits the clock, but just while the slot group is visible. A
        // past day is complete and gets its last slot.
        if (d == Midnight(Now())) {
            if (IsSlotGroupShown())
                ChooseSlot(true);
        } else {
            SelectSlot(L"SelDate15");
        }
    }
    m_pSink->OnUiEvent({L"dateTime", false});
}

void CWarZoneConditonTabUI::StepDate(bool bNext)
{
    CTime d;
    // Steps from what the picker shows; m_Chosen stands in when it holds no usable date.
    if (!GetPickerDate(Find(L"dateTime"), d))
        d = m_Chosen;
    const CTime n = bNext ? NextTradeDay(d) : PrevTradeDay(d);
    SetPickerDate(Find(L"dateTime"), n);
    if (CControlUI* p = Find(L"SelDateDown"))
        p->SetEnabled(bNext ? n < m_Latest : true);
    ShowTip(false);
    m_Chosen = n;
}

// Decides on a mouse press before the layout sees it. Controls without a rule of their own,
// "SelDate10" among them, are accepted.
bool CWarZoneConditonTabUI::AcceptPress(const CString& StrName) const
{
    CTime Shown;
    if (!GetPickerDate(Find(L"dateTime"), Shown))
        Shown = m_Chosen;
    const CTime NowT = Now();
    if (StrName == L"SelDateDown")
        return !(NowT < AddDays(Shown, 1));
    if (StrName == L"SelDateUp")
        return !(NowT < AddDays(Shown, -1));
    for (int i = 1; i < 4; ++i)
        if (StrName == kSlotNames[i])
            return IsTradeDay(Shown) && !(NowT < At(Shown, kSlotMinutes[i - 1] / 60, kSlotMinutes[i - 1] % 60));
    return true;
}

void CWarZoneConditonTabUI::OnTipTick()
{
    if (!IsTipShown())
        return;
    // The tip goes away on the third tick after it was shown. The panel's timer supplies the
    // ticks.
    if (++m_iTipTicks >= 3) {
        m_iTipTicks = 0;
        ShowTip(false);
    }
}

LRESULT CWarZoneConditonTabUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled)
{
    // Windows sends the second press of a quick pair as a double click, so both messages are
    // filtered; otherwise fast clicking would get past AcceptPress.
    if (uMsg == WM_LBUTTONDOWN || uMsg == WM_LBUTTONDBLCLK) {
        const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (CControlUI* p = m_PaintManager.FindControl(pt)) {
            const CString StrName = p->GetName().GetData();
            if (!AcceptPress(StrName)) {
                // Marked as handled, the press does not reach the layout, and so no click notice
                // follows for a refused control.
                bHandled = true;
                return 0;
            }
        }
    }
    return CXMLWnd::MessageHandler(uMsg, wParam, lParam, bHandled);
}

void CWarZoneConditonTabUI::Notify(TNotifyUI& msg)
{
    if (msg.pSender && m_pSink) {
        const CString StrName = msg.pSender->GetName().GetData();
        // A new date goes through PickDate, which checks it and raises the event itself. For that
        // reason a click on the picker is left out of the branch below.
        if (msg.sType == DUI_MSGTYPE_TEXTCHANGED && StrName == L"dateTime") {
            CTime d;
            if (GetPickerDate(msg.pSender, d))
                PickDate(d);
        } else if (msg.sType == DUI_MSGTYPE_CLICK && StrName != L"dateTime") {
            m_pSink->OnUiEvent({StrName, false});
        }
    }
    CXMLWnd::Notify(msg);
}

void CWarZoneConditonTabUI::OnFinalMessage(HWND hWnd)
{
    // Tells the panel first and deletes this object last; nothing may follow the deletion.
    StripWindowGone(m_pSink, &CWarZoneConditonTab::OnWindowGone);
    CXMLWnd::OnFinalMessage(hWnd);
    delete this;
}

// ---- condition bar panel -----------------------------------------------------------------------

CWarZoneConditonTab::~CWarZoneConditonTab()
{
    DestroyStripWindow(m_pWnd);
}

void CWarZoneConditonTab::Create()
{
    // Registered before the window is created, because the first date the window sets is reported
    // as a "dateTime" event.
    m_mapHandlers[L"dateTime"] = &CWarZoneConditonTab::OnDate;
    m_mapHandlers[L"SelDateUp"] = &CWarZoneConditonTab::OnPrevDay;
    m_mapHandlers[L"SelDateDown"] = &CWarZoneConditonTab::OnNextDay;
    for (const wchar_t* psz : kSlotNames)
        m_mapHandlers[psz] = &CWarZoneConditonTab::OnSlot;
    if (!m_pView || !m_pView->m_hWnd || m_pWnd)
        return;
    CreateStripWindow(m_pWnd, new CWarZoneConditonTabUI(L"Tab\\ZoneConditon\\tab.xml", m_pView), m_pView->m_hWnd, this);
}

void CWarZoneConditonTab::SetRect(const CRect& rc)
{
    m_rcRect = rc;
    if (m_pWnd && ::IsWindow(m_pWnd->GetHWND()))
        ::SetWindowPos(m_pWnd->GetHWND(), nullptr, rc.left, rc.top, rc.Width(), 30, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWarZoneConditonTab::OnPublicConfig(const T_WarZonePublicConfig&)
{
    if (!m_pWnd)
        return;
    const T_WarZoneSectorsParam& Param = m_pView->m_SectorsParam;
    // The slots are hidden for "Day1" in each mode, and for "Min60" when the mode is "indicator".
    const bool bHide = Param.period == L"Day1" || (Param.period == L"Min60" && Param.mode == L"indicator");
    m_pWnd->ShowSlotGroup(!bHide);
    const CString StrSlot = m_pWnd->GetSelectedSlot();
    // The strip is the source of the slot and the parameters follow it. The event is fired just on
    // a difference, so a configuration that alters nothing causes no reload.
    if (StrSlot != Param.time) {
        m_pView->m_SectorsParam.time = StrSlot;
        Changed();
    }
}

void CWarZoneConditonTab::OnTimer(UINT_PTR)
{
    if (!m_pWnd)
        return;
    m_pWnd->OnTipTick();
    const CTime Now = m_pWnd->Now();
    const int s = Now.GetHour() * 3600 + Now.GetMinute() * 60 + Now.GetSecond();
    for (int iAt : {9 * 3600 + 30 * 60, 10 * 3600 + 30 * 60, 11 * 3600 + 30 * 60, 14 * 3600})
        if (s >= iAt - 5 && s < iAt + 5) {
            m_pWnd->Refresh();
            break;
        }
}

void CWarZoneConditonTab::ShowUpdateTips(bool bFixTips, bool bCountdown)
{
    if (!m_pWnd)
        return;
    if (CControlUI* p = m_pWnd->Find(L"ConfigUpdateFixTips"))
        p->SetVisible(bFixTips);
    if (CControlUI* p = m_pWnd->Find(L"ConfigUpdateCount")) {
        if (!bCountdown)
            p->SetText(L"");
        p->SetVisible(bCountdown);
    }
}

void CWarZoneConditonTab::SetUpdateCountdown(const CString& StrText)
{
    if (CControlUI* p = m_pWnd ? m_pWnd->Find(L"ConfigUpdateCount") : nullptr)
        p->SetText(StrText);
}

void CWarZoneConditonTab::OnUiEvent(T_WarZoneUiEvent Event)
{
    auto it = m_mapHandlers.find(Event.name);
    if (it != m_mapHandlers.end())
        (this->*(it->second))(Event);
}

void CWarZoneConditonTab::Changed()
{
    // No event data is passed along; the new values are in the view's m_SectorsParam, which must
    // be written before this call.
    m_pView->FireEvent(L"changConditonTab", nullptr);
}

void CWarZoneConditonTab::OnDate(const T_WarZoneUiEvent&)
{
    if (!m_pWnd)
        return;
    // Order matters: the date is stored, Refresh then opens the slots for it and may choose one,
    // and the slot is read after that. The event comes last, when date and slot fit together.
    // IsViewingToday relies on this date format.
    m_pView->m_SectorsParam.date = m_pWnd->GetChosenDate().Format(L"%Y-%m-%d");
    m_pWnd->Refresh();
    const CString StrSlot = m_pWnd->GetSelectedSlot();
    if (!StrSlot.IsEmpty() && StrSlot != m_pView->m_SectorsParam.time)
        m_pView->m_SectorsParam.time = StrSlot;
    Changed();
}

void CWarZoneConditonTab::OnPrevDay(const T_WarZoneUiEvent& Event)
{
    if (!m_pWnd)
        return;
    // StepDate moves the picker and the chosen day, and OnDate carries the result into the
    // parameters. OnNextDay works the same way.
    m_pWnd->StepDate(false);
    OnDate(Event);
}

void CWarZoneConditonTab::OnNextDay(const T_WarZoneUiEvent& Event)
{
    if (!m_pWnd)
        return;
    m_pWnd->StepDate(true);
    OnDate(Event);
}

void CWarZoneConditonTab::OnSlot(const T_WarZoneUiEvent& Event)
{
    for (int i = 0; i < 4; ++i)
        if (Event.name == kSlotNames[i])
            m_pView->m_SectorsParam.time = kSlotTexts[i];
    Changed();
}

// ---- line strip --------------------------------------------------------------------------------

void CWarZoneLineTabUI::SetMode(const CString& StrMode, const T_WarZonePublicConfig& Config)
{
    // The tabs are rebuilt just when the mode changes, so later tabs for the same mode are not
    // picked up. m_bModeSet lets the first call through even if the mode is empty.
    if (m_bModeSet && StrMode == m_StrMode)
        return;
    m_bModeSet = true;
    m_StrMode = StrMode;
    auto* pLayout = static_cast<CContainerUI*>(m_PaintManager.FindControl(L"LayoutOptions"));
    m_aNames.clear();
    if (!pLayout)
        return;
    // Removes the old tabs together with the spacers between them, so the new set does not pile up
    // on the old one.
    pLayout->RemoveAll();
    for (const T_WarZoneMenu& Menu : Config.menus) {
        if (Menu.code != StrMode)
            continue;
        for (const T_WarZonePeriodTab& Tab : Menu.periodTabs) {
            m_aNames.push_back(Tab.period);
            auto* pOption = new COptionUI;
            pOption->SetText(Tab.title);
            // The period is the control's name: SelectTab finds the tab by it, and a click reports
            // it to the panel.
            pOption->SetName(Tab.period);
            pOption->SetUserData(Tab.period);
            pOption->SetFixedWidth(68);
            pOption->SetFixedHeight(21);
            pOption->SetAttribute(L"textcolor", L"#FF333333");
            pOption->SetSelectedTextColor(0xFFFFFFFF);
            pOption->SetAttribute(L"normalimage", L"file='Tab/image/ZoneLineTab/tabbar_normal.png' corner='2,2,2,2'");
            pOption->SetAttribute(L"hotimage", L"file='Tab/image/ZoneLineTab/tabbar_pushed.png' corner='2,2,2,2'");
            pOption->SetAttribute(L"selectedimage", L"file='Tab/image/ZoneLineTab/tabbar_pushed.png' corner='2,2,2,2'");
            pOption->SetFont(1);
            // The shared group makes DuiLib keep one tab selected at a time.
            pOption->SetGroup(L"contenttab");
            pLayout->Add(pOption);
            auto* pGap = new CControlUI;
            pGap->SetFixedWidth(5);
            pGap->SetFixedHeight(20);
            pLayout->Add(pGap);
        }
    }
}

void CWarZoneLineTabUI::SelectTab(const CString& StrName)
{
    // Notify forwards clicks and not selection changes, so selecting a tab from code does not come
    // back to the panel as a change of period.
    if (COptionUI* p = AsOption(StrName.IsEmpty() ? nullptr : m_PaintManager.FindControl(StrName)))
        p->Selected(true, true);
}

void CWarZoneLineTabUI::SetZoneText(const CString& s)
{
    if (CControlUI* p = m_PaintManager.FindControl(L"ZoneStatus"))
        p->SetText(s);
}

void CWarZoneLineTabUI::SetBlockText(const CString& s)
{
    if (CControlUI* p = m_PaintManager.FindControl(L"BlockStatus"))
        p->SetText(s);
}

void CWarZoneLineTabUI::SetStatusTexts(const CString& StrZone, const CString& StrBlock)
{
    SetZoneText(StrZone);
    SetBlockText(StrBlock);
}

CString CWarZoneLineTabUI::GetText(LPCTSTR pszName) const
{
    CControlUI* p = m_PaintManager.FindControl(pszName);
    return p ? CString(p->GetText().GetData()) : CString();
}

void CWarZoneLineTabUI::Notify(TNotifyUI& msg)
{
    if (msg.sType == DUI_MSGTYPE_CLICK && m_pSink && msg.pSender) {
        COptionUI* p = AsOption(msg.pSender);
        // The click arrives before the selection moves, so a selected sender is the tab that
        // already was current. Clicking it again is not reported.
        if (p && !p->IsSelected())
            m_pSink->OnUiEvent({CString(msg.pSender->GetName().GetData()), true});
    }
    CXMLWnd::Notify(msg);
}

void CWarZoneLineTabUI::OnFinalMessage(HWND hWnd)
{
    StripWindowGone(m_pSink, &CWarZoneLineTab::OnWindowGone);
    CXMLWnd::OnFinalMessage(hWnd);
    delete this;
}

CWarZoneLineTab::~CWarZoneLineTab()
{
    DestroyStripWindow(m_pWnd);
}

void CWarZoneLineTab::Create()
{
    if (!m_pView || !m_pView->m_hWnd || m_pWnd)
        return;
    CreateStripWindow(m_pWnd, new CWarZoneLineTabUI(L"Tab\\ZoneLine\\tab.xml"), m_pView->m_hWnd, this);
}

void CWarZoneLineTab::SetRect(const CRect& rc)
{
    m_rcRect = rc;
    if (m_pWnd && ::IsWindow(m_pWnd->GetHWND()))
        ::SetWindowPos(m_pWnd->GetHWND(), nullptr, rc.left, rc.top, rc.Width(), 40, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWarZoneLineTab::OnPublicConfig(const T_WarZonePublicConfig& Config)
{
    // A copy is taken, so mode and period stay those of one moment even if the view's parameters
    // change while the tabs are being selected.
    const T_WarZoneSectorsParam Param = m_pView->m_SectorsParam;
    m_setHandlers.clear();
    if (!m_pWnd)
        return;
    m_pWnd->SetMode(Param.mode, Config);
    m_pWnd->SelectTab(Param.period);
    // The names of the present tabs are what OnUiEvent accepts; a click on some other named option
    // in the strip is ignored.
    for (const CString& s : m_pWnd->GetTabNames())
        m_setHandlers.insert(s);
}

int CWarZoneLineTab::CountRotating(const std::deque<T_WarZoneSector>& aSectors, const wchar_t* pszCode)
{
    // The list's own rotation score ("rotate_10" for the war zones, "rotate_20" for the
    // sectors), else the other one: a service may score both lists over one window.
    const CString StrOther = CString(pszCode) == L"rotate_10" ? L"rotate_20" : L"rotate_10";
    int n = 0;
    for (const T_WarZoneSector& Sector : aSectors) {
        const T_WarZoneIndicatorScore* pScore = nullptr;
        // The first score with the wanted code ends the search. The other code is looked up just
        // when the own one is absent, so an own score that is not rotating settles the matter. A
        // sector counts once at most.
        for (const T_WarZoneIndicatorScore& Score : Sector.indicatorScores)
            if (Score.code == pszCode) {
                pScore = &Score;
                break;
            }
        for (size_t i = 0; !pScore && i < Sector.indicatorScores.size(); ++i)
            if (Sector.indicatorScores[i].code == StrOther)
                pScore = &Sector.indicatorScores[i];
        if (pScore && IsRotatingTips(pScore->scoreTips))
            ++n;
    }
    return n;
}

bool CWarZoneLineTab::IsRotatingTips(const CString& StrTips)
{
    // Rotating is "轮动中" or "开始轮动": "轮空" and "未轮动" hold the character too.
    return StrTips == L"轮动中" || StrTips == L"开始轮动";
}

void CWarZoneLineTab::OnWarZoneRecord(const T_WarZoneRecord& Record)
{
    CString StrZone, StrBlock;
    // With 3 of 12 sectors rotating the text is "(3/12)", and an empty list gives "(0/0)". The
    // size is cast because %d expects an int and size_t can be wider.
    StrZone.Format(L"(%d/%d)", CountRotating(Record.zhanqu, L"rotate_10"), int(Record.zhanqu.size()));
    StrBlock.Format(L"(%d/%d)", CountRotating(Record.hangye, L"rotate_20"), int(Record.hangye.size()));
    if (m_pWnd)
        m_pWnd->SetStatusTexts(StrZone, StrBlock);
}

void CWarZoneLineTab::SetRotationText(T_WarZoneUiEvent Event)
{
    if (!m_pWnd)
        return;
    // The event is used as a plain carrier here: its name holds the text, and its flag chooses the
    // war zone text or the block text.
    if (Event.flag)
        m_pWnd->SetZoneText(Event.name);
    else
        m_pWnd->SetBlockText(Event.name);
}

void CWarZoneLineTab::OnUiEvent(T_WarZoneUiEvent Event)
{
    if (Event.name.IsEmpty() || !m_setHandlers.count(Event.name))
        return;
    T_WarZoneEvent ViewEvent;
    ViewEvent.value = Event.name;
    ViewEvent.sender = this;
    m_pView->FireEvent(L"changeMode", &ViewEvent);
}

// ---- method strip ------------------------------------------------------------------------------

void CWarZoneStrategyMechodUI::SetMethodTabs(const std::vector<T_Tab>& aTabs)
{
    auto* pTabs = static_cast<CContainerUI*>(m_PaintManager.FindControl(L"Tabs"));
    // Built once: when tabs exist, later configurations leave them alone. An empty list does not
    // count, so a configuration that arrives later can still fill the strip.
    if (!pTabs || pTabs->GetCount() > 0 || aTabs.empty())
        return;
    for (const T_Tab& Tab : aTabs) {
        auto* p = new COptionUI;
        p->SetAttribute(L"textcolor", L"#FF333333");
        p->SetSelectedTextColor(0xFFFFFFFF);
        p->SetAttribute(L"normalimage", L"file='Tab/ZoneStrategyMechod/Button_Non.png' corner='2,2,2,2'");
        p->SetAttribute(L"hotimage", L"file='Tab/ZoneStrategyMechod/Button_Hot.png' corner='2,2,2,2'");
        p->SetAttribute(L"selectedimage", L"file='Tab/ZoneStrategyMechod/Button_Hot.png' corner='2,2,2,2'");
        p->SetGroup(L"contenttab");
        p->SetFixedWidth(28);
        p->SetFixedHeight(161);
        p->SetFont(1);
        p->SetVerticalText(true);
        // The menu code is the name, which FindTab looks up and a click sends on; the title is
        // just for display.
        p->SetName(Tab.code);
        p->SetText(Tab.title);
        pTabs->Add(p);
    }
}

COptionUI* CWarZoneStrategyMechodUI::FindTab(const CString& StrName) const
{
    return StrName.IsEmpty() ? nullptr : AsOption(m_PaintManager.FindControl(StrName));
}

int CWarZoneStrategyMechodUI::GetTabCount() const
{
    auto* pTabs = static_cast<CContainerUI*>(m_PaintManager.FindControl(L"Tabs"));
    return pTabs ? pTabs->GetCount() : 0;
}

// bTrigger tells whether DuiLib raises the selection notice. An empty or unknown name changes
// nothing, and the present tab stays selected.
void CWarZoneStrategyMechodUI::SelectMethodTab(const CString& StrName, bool bTrigger)
{
    if (COptionUI* p = FindTab(StrName))
        p->Selected(true, bTrigger);
}

void CWarZoneStrategyMechodUI::Notify(TNotifyUI& msg)
{
    if (msg.sType == DUI_MSGTYPE_CLICK && m_pSink && msg.pSender) {
        COptionUI* p = AsOption(msg.pSender);
        // A click on the current tab ends here and does not reach the base class either. Senders
        // that are not options pass this test and are reported by their name.
        if (p && p->IsSelected())
            return;
        m_pSink->OnTabClick(msg.pSender->GetName().GetData());
    }
    CXMLWnd::Notify(msg);
}

void CWarZoneStrategyMechodUI::OnFinalMessage(HWND hWnd)
{
    StripWindowGone(m_pSink, &CWarZoneStrategyMechod::OnWindowGone);
    CXMLWnd::OnFinalMessage(hWnd);
    delete this;
}

CWarZoneStrategyMechod::~CWarZoneStrategyMechod()
{
    DestroyStripWindow(m_pWnd);
}

void CWarZoneStrategyMechod::Create()
{
    if (!m_pView || !m_pView->m_hWnd || m_pWnd)
        return;
    CreateStripWindow(m_pWnd, new CWarZoneStrategyMechodUI(L"Tab\\ZoneStrategyMechod\\tab.xml"), m_pView->m_hWnd, this);
}

void CWarZoneStrategyMechod::SetRect(const CRect& rc)
{
    m_rcRect = rc;
    if (m_pWnd && ::IsWindow(m_pWnd->GetHWND()))
        ::SetWindowPos(m_pWnd->GetHWND(), nullptr, rc.left, rc.top, 30, rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWarZoneStrategyMechod::OnPublicConfig(const T_WarZonePublicConfig& Config)
{
    if (!m_pWnd)
        return;
    std::vector<CWarZoneStrategyMechodUI::T_Tab> aTabs;
    // Each menu gives one tab, in the order of the configuration. The tab's code is the menu code
    // that CWarZoneLineTabUI::SetMode matches against the mode.
    for (const T_WarZoneMenu& Menu : Config.menus)
        aTabs.push_back({Menu.title, Menu.code});
    m_pWnd->SetMethodTabs(aTabs);
}

void CWarZoneStrategyMechod::SetSectorsParam(T_WarZoneSectorsParam& Param)
{
    // Selected without the trigger, since the mode already is in the parameters and the tab just
    // has to show it.
    if (m_pWnd)
        m_pWnd->SelectMethodTab(Param.mode, false);
}

void CWarZoneStrategyMechod::OnTabClick(const CString& StrName)
{
    // The view gets the code of the clicked tab. This panel stores nothing itself; SetSectorsParam
    // later shows the mode the view has settled on.
    T_WarZoneEvent Event;
    Event.value = StrName;
    Event.sender = this;
    m_pView->FireEvent(L"changeStrategyMechod", &Event);
}
