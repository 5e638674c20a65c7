/*
 * Runs a modeless strip of controls for a price profile and reports the user's choices through a
 * CDlgMarketProfileNotify. The mode decides whether the day and merge controls take part. Current
 * values live in members, so the setters work before the window exists; OnInitDialog fills the
 * combos, applies language and skin, and then shows those members. Handlers for user input store a
 * value where a member exists for it and then notify, while the setters update only members and
 * controls. The object must be on the heap, since it deletes itself once its window is gone.
 */
#include "dialog/settings/DlgMarketProfile.h"

#include "app/AppServices.h"
#include "ctrlpack/SkinManager.h"
#include "quotemodel/Language.h"

#include <cwchar>
#include <iterator>

IMPLEMENT_DYNAMIC(CDlgMarketProfile, CDialog)

BEGIN_MESSAGE_MAP(CDlgMarketProfile, CDialog)
    ON_BN_CLICKED(CDlgMarketProfile::IDC_SET_INTERVAL, &CDlgMarketProfile::OnSetInterval)
    ON_BN_CLICKED(CDlgMarketProfile::IDC_SET_RANGE, &CDlgMarketProfile::OnSetRange)
    ON_BN_CLICKED(CDlgMarketProfile::IDC_HELP_BUTTON, &CDlgMarketProfile::OnHelpButton)
    ON_CBN_SELCHANGE(CDlgMarketProfile::IDC_CYCLE, &CDlgMarketProfile::OnCycleChange)
    ON_CBN_SELCHANGE(CDlgMarketProfile::IDC_DAYS, &CDlgMarketProfile::OnDaysChange)
    ON_CBN_SELCHANGE(CDlgMarketProfile::IDC_MERGE, &CDlgMarketProfile::OnMergeChange)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {

// The number in the text and nothing else but blanks around it.
bool MpDlgParseNumber(CString StrText, double& d)
{
    // The end pointer must reach the terminator, so "12abc" is refused while " 12.5 " passes after
    // trimming. Empty text needs its own test because wcstod returns 0 for it with the end pointer
    // on the terminator. Comparing d with itself rejects NaN, which wcstod accepts as text.
    StrText.Trim();
    wchar_t* pEnd = nullptr;
    d = std::wcstod(StrText.GetString(), &pEnd);
    return !StrText.IsEmpty() && pEnd && *pEnd == 0 && d == d;
}

CString MpDlgIntervalText(float f)
{
    // Written as a negation so that NaN is also shown as blank, like zero and negative values,
    // which mean no interval. Otherwise %g drops trailing zeros: 2.0 gives "2" and 0.5 gives
    // "0.5".
    if (!(f > 0.0f))
        return CString();
    CString Str;
    Str.Format(L"%g", double(f));
    return Str;
}

CString MpDlgText(const wchar_t* pszKey, const wchar_t* pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// These numbers serve as both the visible text and the item data of the combos. FillCombos
// preselects by position, so inserting or reordering entries also changes the defaults.
const int kCycles[] = {15, 30, 60, 120};
const int kDataDays[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 20, 30, 60, 90};
const int kMergeDays[] = {1, 2, 3, 4, 5, 10, 20};

const wchar_t* const kHelpTickProfile[] = {
    L"统计整天分笔数据, 可以设置时间周期, 价格间隔, 成交量区间.",
    L"按照每个价格出现的时间段整理出数据列表。",
    L"★ 表示开盘价 ☆ 表示最新价",
    L"时间周期规则:",
    L"英文大写字母 ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    L"英文小写字母 abcdefghijklmnopqrstuvwxyz",
    L"希腊小写字母 αβγδεζηθικλμνξοπρστυφχψω",
    L"希腊大写字母 ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ",
};
const wchar_t* const kHelpHourGlass[] = {
    L"统计历史分钟数据, 可以设置时间周期, 价格间隔, 成交量区间.",
    L" 并且可以合并几天数据",
    L"按照每个价格出现的时间段整理出数据列表。",
    L"★ 表示开盘价 ☆ 表示最新价",
    L"时间周期规则:",
    L"英文大写字母 ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    L"英文小写字母 abcdefghijklmnopqrstuvwxyz",
    L"希腊小写字母 αβγδεζηθικλμνξοπρστυφχψω",
    L"希腊大写字母 ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ",
};

}  // namespace

CDlgMarketProfile::CDlgMarketProfile(void* pData) : CDialog(IDD, nullptr)
{
    (void)pData;
}

CDlgMarketProfile::~CDlgMarketProfile() = default;

// Call it before the window is created, as OnInitDialog builds the layout from the mode. A mode
// other than kModeTickProfile becomes kModeHourGlass. The notify pointer may be null and is not
// owned; if set, it must stay valid until PostNcDestroy has made its last call.
void CDlgMarketProfile::SetNotify(CDlgMarketProfileNotify* pNotify, int iMode)
{
    m_pNotify = pNotify;
    m_iMode = iMode == kModeTickProfile ? kModeTickProfile : kModeHourGlass;
}

BOOL CDlgMarketProfile::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Controls are attached to their members first, because the help button is moved and the skin
    // applied through those members.
    m_ComboCycle.SubclassDlgItem(IDC_CYCLE, this);
    m_ComboDays.SubclassDlgItem(IDC_DAYS, this);
    m_ComboMerge.SubclassDlgItem(IDC_MERGE, this);
    m_BtnSetInterval.SubclassDlgItem(IDC_SET_INTERVAL, this);
    m_BtnSetRange.SubclassDlgItem(IDC_SET_RANGE, this);
    m_BtnHelp.SubclassDlgItem(IDC_HELP_BUTTON, this);
    m_EditInterval.SubclassDlgItem(IDC_INTERVAL, this);
    m_EditRange.SubclassDlgItem(IDC_RANGE, this);
    m_StaticInfo.SubclassDlgItem(IDC_INFO, this);
    m_StaticInfo.SetTextFormat(DT_LEFT | DT_END_ELLIPSIS);
    // Must come before ShowValues, which can select only items that are already in the combos.
    FillCombos();
    if (m_iMode == kModeTickProfile) {
        for (int nId : {int(IDC_DAYS), int(IDC_DAYS_LABEL), int(IDC_MERGE), int(IDC_MERGE_LABEL)})
            if (CWnd* p = GetDlgItem(nId))
                p->ShowWindow(SW_HIDE);
        CRect rc;
        m_BtnHelp.GetWindowRect(&rc);
        // GetWindowRect returns screen coordinates, but MoveWindow on a child expects those of the
        // parent's client area. The button then moves left into the room freed by the hidden
        // controls.
        ScreenToClient(&rc);
        rc.OffsetRect(-int(kHelpShiftWithoutDays), 0);
        m_BtnHelp.MoveWindow(&rc);
    }
    ApplyLanguage();
    ApplySkin();
    ShowValues();
    return TRUE;
}

void CDlgMarketProfile::AddComboItem(int nId, int iValue, const CString& StrText)
{
    const LRESULT i = SendDlgItemMessage(nId, CB_ADDSTRING, 0, LPARAM(StrText.GetString()));
    // Uses the index returned by CB_ADDSTRING, which is right even if the combo sorts its items.
    // Negative results are errors, and then no data is attached.
    if (i >= 0)
        SendDlgItemMessage(nId, CB_SETITEMDATA, WPARAM(i), LPARAM(iValue));
}

// Finds an item by its stored number, not by its text. With no match the current selection stays
// and false is returned. CB_SETCURSEL sends no CBN_SELCHANGE by itself, so selecting from code
// does not come back as a user change.
bool CDlgMarketProfile::SelectComboValue(int nId, int iValue)
{
    if (!GetSafeHwnd())
        return false;
    const int n = int(SendDlgItemMessage(nId, CB_GETCOUNT));
    for (int i = 0; i < n; ++i) {
        if (int(SendDlgItemMessage(nId, CB_GETITEMDATA, WPARAM(i))) == iValue) {
            SendDlgItemMessage(nId, CB_SETCURSEL, WPARAM(i));
            return true;
        }
    }
    return false;
}

// Returns -1 without a window or a selection. Real entries are positive, so the change handlers
// treat 0 and below as nothing chosen.
int CDlgMarketProfile::GetComboValue(int nId) const
{
    if (!GetSafeHwnd())
        return -1;
    const int i = int(SendDlgItemMessage(nId, CB_GETCURSEL));
    return i < 0 ? -1 : int(SendDlgItemMessage(nId, CB_GETITEMDATA, WPARAM(i)));
}

void CDlgMarketProfile::FillCombos()
{
    const auto Fill = [this](int nId, const int* p, size_t n) {
        SendDlgItemMessage(nId, CB_RESETCONTENT);
        for (size_t i = 0; i < n; ++i) {
            CString Str;
            Str.Format(L"%d", p[i]);
            AddComboItem(nId, p[i], Str);
        }
    };
    Fill(IDC_CYCLE, kCycles, std::size(kCycles));
    SendDlgItemMessage(IDC_CYCLE, CB_SETCURSEL, 0);
    // The remaining combos are hidden in the tick mode and stay empty, so looking up a value in
    // them finds nothing.
    if (m_iMode != kModeHourGlass)
        return;
    Fill(IDC_DAYS, kDataDays, std::size(kDataDays));
    // Position 4 in kDataDays is the value 5.
    SendDlgItemMessage(IDC_DAYS, CB_SETCURSEL, 4);
    Fill(IDC_MERGE, kMergeDays, std::size(kMergeDays));
    SendDlgItemMessage(IDC_MERGE, CB_SETCURSEL, 0);
}

void CDlgMarketProfile::ShowValues()
{
    if (!GetSafeHwnd())
        return;
    SelectComboValue(IDC_CYCLE, m_iCycle);
    if (m_iMode == kModeHourGlass)
        SelectComboValue(IDC_MERGE, m_iMergeDays);
    SetDlgItemText(IDC_INFO, m_StrInfo);
    SetDlgItemText(IDC_INTERVAL, MpDlgIntervalText(m_fInterval));
    CString Str;
    // A negative percentage means that none has been set; the edit is then left blank instead of
    // showing a number.
    if (m_iPercent >= 0)
        Str.Format(L"%d", m_iPercent);
    SetDlgItemText(IDC_RANGE, Str);
}

// The cycle is remembered even when the combo does not offer it; 45, for example, leaves the
// selection as it was. When it is found, ShowValues rewrites the edits too, replacing text that
// was typed but not applied.
void CDlgMarketProfile::SelectCycle(int iMinutes)
{
    m_iCycle = iMinutes;
    if (SelectComboValue(IDC_CYCLE, iMinutes))
        ShowValues();
}

// Acts on the merge combo, not on the one for days of data. Once the window exists, a value is
// kept only if the combo lists it; before that it is kept unchecked for ShowValues to select
// later.
void CDlgMarketProfile::SelectDays(int iValue)
{
    if (SelectComboValue(IDC_MERGE, iValue) || !GetSafeHwnd())
        m_iMergeDays = iValue;
}

void CDlgMarketProfile::SetInfoText(const CString& StrText)
{
    m_StrInfo = StrText;
    if (GetSafeHwnd())
        SetDlgItemText(IDC_INFO, StrText);
}

// Does not call the notify object, so the receiver of a change can set the value back without
// starting a loop.
void CDlgMarketProfile::SetPriceInterval(float fInterval)
{
    m_fInterval = fInterval;
    if (GetSafeHwnd())
        SetDlgItemText(IDC_INTERVAL, MpDlgIntervalText(fInterval));
}

void CDlgMarketProfile::SetVolumeRange(int iPercent)
{
    // Values outside 0 to 100 are ignored and the previous percentage stays, both in the member
    // and in the edit.
    if (iPercent < 0 || iPercent > 100)
        return;
    m_iPercent = iPercent;
    if (GetSafeHwnd()) {
        CString Str;
        Str.Format(L"%d", iPercent);
        SetDlgItemText(IDC_RANGE, Str);
    }
}

// Returns true only when this call created the window. If the strip already has one, the result is
// false and none of the passed settings are taken over. A null pDlg is filled with a new object,
// which later deletes itself, so the caller has to drop its pointer when OnDlgDestroy arrives.
bool CDlgMarketProfile::CreateStrip(CDlgMarketProfile*& pDlg, CWnd* pParent, CDlgMarketProfileNotify* pNotify,
                                    int iMode, int iPeriod, float fInterval, int iPercent, const CString& StrInfo)
{
    if (!pDlg)
        pDlg = new CDlgMarketProfile(nullptr);
    if (pDlg->GetSafeHwnd())
        return false;
    // Everything is set before Create, because OnInitDialog runs inside that call and reads the
    // mode and the values.
    pDlg->SetNotify(pNotify, iMode);
    pDlg->m_iCycle = iPeriod;
    pDlg->m_fInterval = fInterval;
    if (iPercent >= 0 && iPercent <= 100)
        pDlg->m_iPercent = iPercent;
    pDlg->m_StrInfo = StrInfo;
    if (!pDlg->Create(IDD, pParent)) {
        delete pDlg;
        pDlg = nullptr;
        return false;
    }
    pDlg->ShowWindow(SW_SHOW);
    return true;
}

// Can be called again after a language change. The caption of the range group depends on the mode,
// so the mode has to be final by then.
void CDlgMarketProfile::ApplyLanguage()
{
    if (!GetSafeHwnd())
        return;
    SetDlgItemText(IDC_CYCLE_LABEL, MpDlgText(L"dlgmarketprofile_0_0", L"周期"));
    SetDlgItemText(IDC_INTERVAL_LABEL, MpDlgText(L"dlgmarketprofile_0_1", L"间隔"));
    const CString StrSet = MpDlgText(L"dlgmarketprofile_0_2", L"设置");
    SetDlgItemText(IDC_SET_INTERVAL, StrSet);
    SetDlgItemText(IDC_SET_RANGE, StrSet);
    SetDlgItemText(IDC_RANGE_LABEL, m_iMode == kModeHourGlass ? MpDlgText(L"dlgmarketprofile_0_3_1", L"成交区间")
                                                              : MpDlgText(L"dlgmarketprofile_0_3", L"成交量区间"));
    SetDlgItemText(IDC_HELP_BUTTON, MpDlgText(L"dlgmarketprofile_0_6", L"帮助"));
    SetDlgItemText(IDC_DAYS_LABEL, MpDlgText(L"dlgmarketprofile_0_8", L"日数据"));
    SetDlgItemText(IDC_MERGE_LABEL, MpDlgText(L"dlgmarketprofile_0_9", L"日合并"));
    SetDlgItemText(IDC_INFO, m_StrInfo);
}

void CDlgMarketProfile::ApplySkin()
{
    if (!GetSafeHwnd())
        return;
    CSkinManager* pSkin = CSkinManager::Ins();
    m_clrBk = pSkin->GetOneColor(9);
    m_clrInfoBk = pSkin->GetOneColor(11);
    m_clrText = pSkin->GetOneColor(12);
    // The old brush must be released first, since a CBrush that still holds a handle cannot take a
    // new one. The brush is a member because OnCtlColor hands its handle to Windows, which uses it
    // after that function returns.
    if (m_brBk.GetSafeHandle())
        m_brBk.DeleteObject();
    m_brBk.CreateSolidBrush(m_clrBk);

    // The button picture of the skin: its three state frames for the three states.
    const CString StrButton = pSkin->GetImagePath(10, CString());
    for (CImageButton* pBtn : {&m_BtnSetInterval, &m_BtnSetRange, &m_BtnHelp}) {
        pBtn->SetImages(StrButton, StrButton, StrButton, 3);
        pBtn->SetTextFont(12, 0, pBtn == &m_BtnHelp ? L"新宋体" : L"宋体");
        pBtn->SetTextColors(pSkin->GetOneColor(19), pSkin->GetOneColor(19), pSkin->GetOneColor(20));
    }
    for (CCustomComboBox* pCombo : {&m_ComboCycle, &m_ComboDays, &m_ComboMerge}) {
        pCombo->SetComboItemHeight(15);
        pCombo->SetBkGroundColor(pSkin->GetOneColor(15));
        pCombo->SetComboxBkColor(pSkin->GetOneColor(15));
        pCombo->SetTextColor(pSkin->GetOneColor(17));
        pCombo->SetBorder(1, pSkin->GetOneColor(14));
    }
    m_StaticInfo.SetBkColor(m_clrInfoBk);
    m_StaticInfo.SetTextColor(m_clrText);
    m_StaticInfo.SetFontSize(12);
    if (m_EditInterval.GetSafeHwnd() && m_EditRange.GetSafeHwnd()) {
        for (CCustomEdit* pEdit : {&m_EditInterval, &m_EditRange}) {
            pEdit->SetColors(pSkin->GetOneColor(15), pSkin->GetOneColor(14), pSkin->GetOneColor(17),
                             pSkin->GetOneColor(18));
            pEdit->SetFrameColor(pSkin->GetOneColor(14), pSkin->GetOneColor(13));
        }
    }
    // The labels take the new brush only when they paint again.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Joins the lines with a break before each one except the first, so the text does not end in an
// empty line. The joined text is passed as the default for the language lookup. A mode other than
// kModeTickProfile gets the hour-glass text.
CString CDlgMarketProfile::GetHelpText(int iMode)
{
    CString Str;
    const auto Join = [&Str](const wchar_t* const* p, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            if (i)
                Str += L"\r\n";
            Str += p[i];
        }
    };
    if (iMode == kModeTickProfile) {
        Join(kHelpTickProfile, std::size(kHelpTickProfile));
        return MpDlgText(L"dlgmarketprofile_0_7", Str);
    }
    Join(kHelpHourGlass, std::size(kHelpHourGlass));
    return MpDlgText(L"dlgmarketprofile_0_10", Str);
}

void CDlgMarketProfile::ShowRefusal(const CString& StrText)
{
    TipsMessageBoxEx(GetSafeHwnd(), StrText);
}

void CDlgMarketProfile::ShowHelp(const CString& StrText)
{
    TipsMessageBoxEx(GetSafeHwnd(), StrText, AfxGetAppName(), MB_OK | MB_ICONINFORMATION, false);
}

// Three outcomes: "0.5" is stored and sent; "abc" or 2000000000 brings a message and restores the
// last interval; "0" or "-1" is dropped silently with the typed text left in place.
void CDlgMarketProfile::ApplyIntervalEdit()
{
    CString Str;
    GetDlgItemText(IDC_INTERVAL, Str);
    double d = 0;
    // The upper limit also refuses infinity, which wcstod can return for the text "inf" or for a
    // huge exponent.
    if (!MpDlgParseNumber(Str, d) || d > 1e9) {
        ShowRefusal(LgConvertTS(L"请输入一个数字。"));
        SetDlgItemText(IDC_INTERVAL, MpDlgIntervalText(m_fInterval));
        return;
    }
    // An interval of 0 or less is not one: nothing is sent.
    if (!(d > 0))
        return;
    // Stored before the notification, so a receiver that causes the values to be shown again gets
    // the new interval, not the old one.
    m_fInterval = float(d);
    if (m_pNotify)
        m_pNotify->OnPriceIntervalChange(m_fInterval);
}

void CDlgMarketProfile::ApplyRangeEdit()
{
    CString Str;
    GetDlgItemText(IDC_RANGE, Str);
    double d = 0;
    // Comparing with the truncated value demands a whole number: "50" and "50.0" pass, while
    // "50.5" becomes 50 and is refused. Both 0 and 100 are accepted.
    if (!MpDlgParseNumber(Str, d) || d != double(int(d)) || d < 0 || d > 100) {
        ShowRefusal(LgConvertTS(L"请输入一个介于 0 和 100 之间的整数。"));
        // The old number can be put back only if one was set; otherwise the rejected text stays in
        // the edit.
        if (m_iPercent >= 0)
            SetVolumeRange(m_iPercent);
        return;
    }
    m_iPercent = int(d);
    if (m_pNotify)
        m_pNotify->OnVolumeRangeChange(m_iPercent);
}

void CDlgMarketProfile::OnSetInterval()
{
    ApplyIntervalEdit();
}

void CDlgMarketProfile::OnSetRange()
{
    ApplyRangeEdit();
}

void CDlgMarketProfile::OnHelpButton()
{
    ShowHelp(GetHelpText(m_iMode));
}

// Enter arrives here and applies the interval. The base class is not called because its EndDialog
// would hide the modeless strip.
void CDlgMarketProfile::OnOK()
{
    ApplyIntervalEdit();
}

// Left empty so that Esc does not hide the strip; the base version would end the dialog.
void CDlgMarketProfile::OnCancel() {}

void CDlgMarketProfile::OnCycleChange()
{
    const int i = GetComboValue(IDC_CYCLE);
    if (i <= 0)
        return;
    m_iCycle = i;
    if (m_pNotify)
        m_pNotify->OnCycleChange(i);
}

// Unlike the cycle and merge handlers it stores nothing; the chosen number of days is only passed
// on.
void CDlgMarketProfile::OnDaysChange()
{
    const int i = GetComboValue(IDC_DAYS);
    if (i > 0 && m_pNotify)
        m_pNotify->OnDaysChange(i);
}

void CDlgMarketProfile::OnMergeChange()
{
    const int i = GetComboValue(IDC_MERGE);
    if (i <= 0)
        return;
    m_iMergeDays = i;
    if (m_pNotify)
        m_pNotify->OnMergeDaysChange(i);
}

// Fills the background itself and returns TRUE, so Windows does not erase it with the standard
// dialog colour first.
BOOL CDlgMarketProfile::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, m_clrBk);
    return TRUE;
}

void CDlgMarketProfile::OnPaint()
{
    // Constructed before the mode test on purpose: CPaintDC validates the update region, and
    // returning without it would make Windows send WM_PAINT again and again.
    CPaintDC dc(this);
    if (m_iMode != kModeHourGlass)
        return;
    // The separators between the groups, at the left edges of the hidden markers.
    CPen Pen(PS_SOLID, 1, CSkinManager::GetSkinType() == 0 ? RGB(0, 0, 0) : RGB(215, 215, 215));
    CPen* pOld = dc.SelectObject(&Pen);
    // Relies on the marker ids being consecutive; an id without a control is skipped. Hidden
    // windows still report their rectangle, which makes them usable as position marks.
    for (int nId = IDC_SEPARATOR_FIRST; nId <= IDC_SEPARATOR_LAST; ++nId) {
        CWnd* p = GetDlgItem(nId);
        if (!p)
            continue;
        CRect rc;
        p->GetWindowRect(&rc);
        ScreenToClient(&rc);
        dc.MoveTo(rc.left, rc.top);
        dc.LineTo(rc.left, rc.bottom);
    }
    // The pen must be deselected before Pen is destroyed at the end of the function, since GDI
    // does not delete an object that is still selected.
    dc.SelectObject(pOld);
}

HBRUSH CDlgMarketProfile::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_DLG) {
        // Transparent text lets the returned brush show behind the labels; otherwise each would
        // carry a box in the device context's own background colour.
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(m_clrText);
        return HBRUSH(m_brBk.GetSafeHandle());
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

// Runs last in the life of the window. The notify pointer is copied and cleared first, and the
// receiver is called when the window is gone but the object still exists. The receiver must not
// delete the dialog, because that happens right afterwards; no member may be touched after that
// point.
void CDlgMarketProfile::PostNcDestroy()
{
    CDlgMarketProfileNotify* pNotify = m_pNotify;
    m_pNotify = nullptr;
    CDialog::PostNcDestroy();
    if (pNotify)
        pNotify->OnDlgDestroy();
    delete this;
}
