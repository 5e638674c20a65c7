#include "dialog/settings/DlgUserCycleSet.h"

#include "app/AppServices.h"
#include "dialog/settings/DlgMenuUserCycleSet.h"
#include "gdiplus.h"
#include "ioview/chart/IoViewKLineArbitrage.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/panels/IoViewDetail.h"
#include "quotemodel/Language.h"
#include "toolbar/BarImages.h"

#include <algorithm>
#include <cwchar>

namespace {

const CDlgUserCycleSet::T_Period kPickerPeriods[14] = {
    {L"1分钟", 1, 6, nullptr},       {L"3分钟", 3, 6, nullptr},     {L"5分钟", 5, 6, nullptr},
    {L"10分钟", 10, 6, nullptr},     {L"15分钟", 15, 6, nullptr},   {L"30分钟", 30, 6, nullptr},
    {L"60分钟", 60, 6, nullptr},     {L"120分钟", 120, 6, nullptr}, {L"180分钟", 180, 6, nullptr},
    {L"240分钟", 240, 6, nullptr},   {L"日线", 1440, 1, L"本日"},   {L"周线", 10080, 8, L"本周"},
    {L"月线", 43200, 9, L"本月"},    {L"年线", 525600, 11, L"本年"},
};

const COLORREF kPickerText = RGB(116, 89, 28);

bool PickerImageOk(const std::unique_ptr<Gdiplus::Image>& p)
{
    return p && p->GetLastStatus() == Gdiplus::Ok && p->GetWidth() > 0 && p->GetHeight() >= 3;
}

CString PickerMinutesLabel() { return LgConvertTS(L"分钟(1 - 720)"); }
CString PickerDaysLabel() { return LgConvertTS(L"天 ( 1 - 364)"); }

}  // namespace

IMPLEMENT_DYNAMIC(CDlgUserCycleSet, CDrawnButtonDialog)

BEGIN_MESSAGE_MAP(CDlgUserCycleSet, CDrawnButtonDialog)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_WM_ACTIVATE()
ON_WM_LBUTTONDOWN()
ON_EN_KILLFOCUS(CDlgUserCycleSet::IDC_EDIT_COUNT, &CDlgUserCycleSet::OnEditKillFocus)
END_MESSAGE_MAP()

CDlgUserCycleSet::CDlgUserCycleSet(CWnd* pParent) : CDrawnButtonDialog(IDD, pParent) {}

CDlgUserCycleSet::~CDlgUserCycleSet() = default;

const CDlgUserCycleSet::T_Period& CDlgUserCycleSet::Period(int i)
{
    return kPickerPeriods[std::clamp(i, 0, 13)];
}

int CDlgUserCycleSet::ClampCount(int iCycle, int iCount)
{
    return std::clamp(iCount, 1, iCycle == kKindDays ? int(kMaxDays) : int(kMaxMinutes));
}

int CDlgUserCycleSet::GetRememberedPeriod() { return CIoViewKLine::GetFrameCycleMinutes(); }

void CDlgUserCycleSet::SetRememberedPeriod(int iMinutes) { CIoViewKLine::SetFrameCycleMinutes(iMinutes); }

void CDlgUserCycleSet::SetCycle(int iCycle, int iCount)
{
    (void)iCount;
    m_iCycle = iCycle;
    m_StrLabel = iCycle == kKindDays ? PickerDaysLabel() : PickerMinutesLabel();
    if (m_hWnd)
        SetDlgItemText(IDC_STATIC_RANGE, m_StrLabel);
}

int CDlgUserCycleSet::GetCheckedId() const
{
    for (const auto& [id, btn] : m_mapButtons)
        if (id != IDC_BTN_OK && btn.GetCheck())
            return id;
    return -1;
}

BOOL CDlgUserCycleSet::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int i = 0; i < 14; ++i)
        m_mapPeriodNames[i] = LgConvertTS(kPickerPeriods[i].m_pszName);

    LOGFONT lf{};
    lf.lfHeight = 15;
    lf.lfWeight = FW_BOLD;
    lf.lfQuality = 2;
    lf.lfPitchAndFamily = 0x12;
    lf.lfCharSet = 0;
    wcscpy(lf.lfFaceName, L"宋体");
    m_FontEdit.CreateFontIndirect(&lf);
    m_EditCount.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_NUMBER | ES_MULTILINE | ES_CENTER, CRect(5, 9, 45, 33),
                       this, IDC_EDIT_COUNT);
    m_EditCount.SetFont(&m_FontEdit);

    m_pImageButton.reset(LoadBarImage(L"image//checkPeriod.png"));
    if (PickerImageOk(m_pImageButton)) {
        const int w = int(m_pImageButton->GetWidth()), h = int(m_pImageButton->GetHeight()) / 3;
        for (int i = 0; i < 14; ++i) {
            CNCButton& btn = m_mapButtons[IDC_BTN_FIRST + i];
            const int y = 43 + i * (h - 1);
            btn.CreateButton(m_mapPeriodNames[i], CRect(0, y, w, y + h), this, m_pImageButton.get(), 3,
                             UINT(IDC_BTN_FIRST + i));
            btn.SetTextColor(Gdiplus::Color::FromCOLORREF(kPickerText), Gdiplus::Color::FromCOLORREF(kPickerText),
                             Gdiplus::Color::FromCOLORREF(kPickerText));
            btn.SetFont(L"Arial", 10);
        }
    }
    m_pImageOk.reset(LoadBarImage(L"image//checkPeriodOK.png"));
    if (PickerImageOk(m_pImageOk)) {
        const int w = int(m_pImageOk->GetWidth()), h = int(m_pImageOk->GetHeight()) / 3;
        CNCButton& btn = m_mapButtons[IDC_BTN_OK];
        btn.CreateButton(LgConvertTS(L"确定"), CRect(165, 9, 165 + w, 9 + h), this, m_pImageOk.get(), 3, UINT(IDC_BTN_OK));
        btn.SetTextColor(Gdiplus::Color::FromCOLORREF(kPickerText), Gdiplus::Color::FromCOLORREF(kPickerText),
                         Gdiplus::Color::FromCOLORREF(kPickerText));
        btn.SetFont(L"Arial", 10);
    }

    ShowCurrentPeriod();
    m_StrLabel = m_iCycle == kKindDays ? PickerDaysLabel() : PickerMinutesLabel();
    SetDlgItemText(IDC_STATIC_RANGE, m_StrLabel);
    // No caption is drawn; the name is the window's own.
    SetWindowText(LgConvertTS(L"自定义周期"));
    if (IsEditShown()) {
        m_EditCount.SetFocus();
        m_EditCount.SetSel(0, -1);
        return FALSE;
    }
    return TRUE;
}

void CDlgUserCycleSet::CheckOnly(int iId)
{
    for (auto& [id, btn] : m_mapButtons)
        if (id != iId && btn.GetCheck())
            btn.SetCheck(FALSE, TRUE);
    if (auto it = m_mapButtons.find(iId); it != m_mapButtons.end())
        it->second.SetCheck(TRUE, TRUE);
}

void CDlgUserCycleSet::ShowCountEdit(bool bShow)
{
    if (m_EditCount.GetSafeHwnd())
        m_EditCount.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CDlgUserCycleSet::ShowCount()
{
    if (IsEditShown()) {
        CString Str;
        Str.Format(L"%d", m_iCount);
        m_EditCount.SetWindowText(Str);
    }
}

void CDlgUserCycleSet::ShowCurrentPeriod()
{
    const int iPeriod = GetRememberedPeriod();
    CheckOnly(-1);
    for (int i = 0; i < 14; ++i) {
        if (kPickerPeriods[i].m_iMinutes != iPeriod)
            continue;
        CheckOnly(IDC_BTN_FIRST + i);
        if (kPickerPeriods[i].m_pszLabel) {
            m_StrLabel = LgConvertTS(kPickerPeriods[i].m_pszLabel);
            ShowCountEdit(false);
        } else {
            ShowCountEdit(true);
            m_iCount = iPeriod;
        }
        break;
    }
    if (iPeriod < 1440)
        ShowCount();
    // Opened for user days, the count field stays: no button of the picker would bring it back.
    if (m_iCycle == kKindDays)
        ShowCountEdit(true);
}

bool CDlgUserCycleSet::IsEditShown() const
{
    // The style, not the window's visibility: the picker itself is still hidden while it opens.
    return m_EditCount.GetSafeHwnd() && (m_EditCount.GetStyle() & WS_VISIBLE) != 0;
}

int CDlgUserCycleSet::HitButton(CPoint pt) const
{
    return CDrawnButtonHover::Hit(m_mapButtons, pt, false);  // a disabled button is hit too
}

void CDlgUserCycleSet::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int iId = HitButton(point);
    if (iId < IDC_BTN_FIRST || iId > IDC_BTN_LAST) {
        if (iId == IDC_BTN_OK)
            m_mapButtons[iId].LButtonDown(TRUE);
        CDialog::OnLButtonDown(nFlags, point);
        return;
    }
    CheckOnly(iId);
    const T_Period& p = kPickerPeriods[iId - IDC_BTN_FIRST];
    m_iCount = p.m_iMinutes;
    m_iCycle = p.m_iCycle;
    if (p.m_pszLabel) {
        m_StrLabel = LgConvertTS(p.m_pszLabel);
        ShowCountEdit(false);
    } else {
        m_StrLabel = PickerMinutesLabel();
        ShowCountEdit(true);
    }
    ShowCount();
    SetDlgItemText(IDC_STATIC_RANGE, m_StrLabel);
}

int CDlgUserCycleSet::ReadCount() const
{
    CString Str;
    m_EditCount.GetWindowText(Str);
    Str.Trim();
    // Long digit runs saturate, so they clamp to the maximum rather than wrap.
    return Str.GetLength() > 9 ? 1000000000 : int(std::wcstol(Str.GetString(), nullptr, 10));
}

void CDlgUserCycleSet::OnEditKillFocus()
{
    // A day, week, month or year button hides the field: its period's minutes stay the count.
    if (IsEditShown() && (m_iCycle == kKindMinutes || m_iCycle == kKindDays))
        m_iCount = ReadCount();
}

void CDlgUserCycleSet::OnOK()
{
    if (IsEditShown() && (m_iCycle == kKindDays || m_iCycle == kKindMinutes)) {
        // An empty count is refused, never taken for the smallest or the largest.
        CString Str;
        m_EditCount.GetWindowText(Str);
        int iCount = 0;
        if (!CDlgMenuUserCycleSet::ParseCount(m_iCycle, Str, iCount)) {
            ShowToastMessageAt(GetSafeHwnd(),
                               LgConvertTS(m_iCycle == kKindDays ? L"请输入1到364之间的天数" : L"请输入1到720之间的分钟数"),
                               0, 2000);
            return;
        }
        m_iCount = iCount;
    } else if (IsEditShown()) {
        m_iCount = ReadCount();
    }
    int iRemember = m_iCount;
    if (m_iCycle == kKindDays || m_iCycle == kKindMinutes) {
        m_iCount = ClampCount(m_iCycle, m_iCount);
        iRemember = m_iCycle == kKindDays ? m_iCount * 1440 : m_iCount;
        if (iRemember == GetRememberedPeriod()) {
            EndDialog(IDOK);
            return;
        }
    }
    CObject* pView = m_pIoView;
    if (!pView)
        return;
    if (auto* pDetail = DYNAMIC_DOWNCAST(CIoViewDetail, pView)) {
        SetRememberedPeriod(iRemember);
        pDetail->SetUserCycle(m_iCycle, m_iCount);
    } else if (auto* pKLine = DYNAMIC_DOWNCAST(CIoViewKLine, pView)) {
        SetRememberedPeriod(iRemember);
        pKLine->OnUserCircleChanged(E_NodeTimeInterval(m_iCycle), m_iCount);
        pKLine->SetAllNodesInterval(E_NodeTimeInterval(m_iCycle));
    } else if (auto* pArbitrage = DYNAMIC_DOWNCAST(CIoViewKLineArbitrage, pView)) {
        SetRememberedPeriod(iRemember);
        pArbitrage->SetUserCycleValue(m_iCycle, unsigned(m_iCount));
        pArbitrage->ChangeCycle(m_iCycle);
    } else {
        return;  // a view that takes no period: the picker stays open
    }
    EndDialog(IDOK);
}

BOOL CDlgUserCycleSet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nId = LOWORD(wParam);
    if (nId == IDC_BTN_OK || nId == IDC_CMD_OK) {
        OnOK();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CDlgUserCycleSet::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        SendMessage(WM_CLOSE);
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        OnOK();
        if (!m_hWnd || !::IsWindow(m_hWnd))
            return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CDlgUserCycleSet::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CDialog::OnActivate(nState, pWndOther, bMinimized);
    if (nState == WA_INACTIVE)
        PostMessage(WM_CLOSE);
}

HBRUSH CDlgUserCycleSet::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor == CTLCOLOR_STATIC) {
        if (!m_BrushStatic.GetSafeHandle())
            m_BrushStatic.CreateSolidBrush(RGB(250, 248, 234));
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(kPickerText);
        return HBRUSH(m_BrushStatic.GetSafeHandle());
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CDlgUserCycleSet::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    const int W = rc.Width(), H = rc.Height();
    if (W <= 0 || H <= 0)
        return;
    if (!m_pImageBk)
        m_pImageBk.reset(LoadBarImage(L"image//checkPeriodBK.png"));
    CRect rcClip;
    dc.GetClipBox(&rcClip);
    HDC hMem = ::CreateCompatibleDC(dc.GetSafeHdc());
    HBITMAP hBmp = ::CreateCompatibleBitmap(dc.GetSafeHdc(), W, H);
    HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
    {
        Gdiplus::Graphics g(hMem);
        if (PickerImageOk(m_pImageBk)) {
            const int iw = int(m_pImageBk->GetWidth()), ih = int(m_pImageBk->GetHeight());
            g.DrawImage(m_pImageBk.get(), Gdiplus::Rect(0, 0, W, H), 0, 0, std::max(1, iw - 1), ih, Gdiplus::UnitPixel);
        } else {
            Gdiplus::SolidBrush bk(Gdiplus::Color::FromCOLORREF(RGB(250, 248, 234)));
            g.FillRectangle(&bk, 0, 0, W, H);
        }
        for (auto& [id, btn] : m_mapButtons) {
            CRect rcBtn = btn.GetRect(), rcMeet;
            if (rcClip.IsRectEmpty() || rcMeet.IntersectRect(&rcBtn, &rcClip))
                btn.DrawButton(&g);
        }
    }
    ::BitBlt(dc.GetSafeHdc(), 0, 0, W, H, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(hMem);
}
