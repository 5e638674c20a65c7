/*
 * Asks for one number and hands it back through the dialog result. The opener sets cycle and count
 * before the dialog runs, since OnInitDialog picks the labels and the starting text from them.
 * Button and Enter both go through OnBtnOk, which lets ParseCount judge the text before the stored
 * count changes.
 */
#include "dialog/settings/DlgMenuUserCycleSet.h"

#include "app/AppServices.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/chart/IoViewKLineArbitrage.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/panels/IoViewDetail.h"
#include "quotemodel/Language.h"

#include <cwchar>
#include <cwctype>

IMPLEMENT_DYNAMIC(CDlgMenuUserCycleSet, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgMenuUserCycleSet, CDialogEx)
ON_BN_CLICKED(CDlgMenuUserCycleSet::IDC_BTN_OK, &CDlgMenuUserCycleSet::OnBtnOk)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgMenuUserCycleSet::CDlgMenuUserCycleSet(CWnd* pParent) : CDialogEx(IDD, pParent, 0, RGB(255, 255, 255)) {}

// iCount is written only on success. For cycle 7, " 15 " gives 15, "0" gives 1 and "400" gives
// 364, while "-5" fails on its sign.
bool CDlgMenuUserCycleSet::ParseCount(int iCycle, const CString& StrText, int& iCount)
{
    CString Str(StrText);
    Str.Trim();
    if (Str.IsEmpty())
        return false;
    for (int i = 0; i < Str.GetLength(); ++i)
        if (!std::iswdigit(Str[i]))
            return false;  // a sign, a point or a letter: not a count
    // Long digit runs saturate instead of wrapping round to a small or negative number.
    const long long ll = Str.GetLength() > 9 ? 1000000000LL : std::wcstoll(Str.GetString(), nullptr, 10);
    // Any cycle other than 7 gets the minute limit.
    const int iMax = iCycle == 7 ? 364 : 720;
    iCount = ll < 1 ? 1 : (ll > iMax ? iMax : int(ll));
    return true;
}

BOOL CDlgMenuUserCycleSet::OnInitDialog()
{
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    if (m_iCycle == 7) {
        m_StrLabel1 = LgConvertTS(L"多日线:");
        m_StrLabel2 = L"天    ( 1 - 364)";
    } else if (m_iCycle == 6) {
        m_StrLabel1 = LgConvertTS(L"多分钟:");
        m_StrLabel2 = L"分    ( 1 - 720)";
    }
    SetDlgItemText(IDC_LABEL_FIRST, m_StrLabel1);
    SetDlgItemText(IDC_LABEL_SECOND, m_StrLabel2);
    SetDlgItemInt(IDC_EDIT_COUNT, UINT(m_iCount), FALSE);
    if (CWnd* pEdit = GetDlgItem(IDC_EDIT_COUNT)) {
        pEdit->SetFocus();
        // Selects the whole text, so typing replaces the old count.
        pEdit->SendMessage(EM_SETSEL, 0, -1);
    }
    // FALSE keeps the focus set above; TRUE would let the dialog manager move it to the first tab
    // stop.
    return FALSE;
}

void CDlgMenuUserCycleSet::OnBtnOk()
{
    const int iOld = m_iCount;
    CString Str;
    GetDlgItemText(IDC_EDIT_COUNT, Str);
    int iCount = 0;
    // A refused entry leaves the stored count alone and the dialog open for another try.
    if (!ParseCount(m_iCycle, Str, iCount)) {
        ShowToastMessageAt(GetSafeHwnd(), LgConvertTS(m_iCycle == 7 ? L"请输入1到364之间的天数" : L"请输入1到720之间的分钟数"), 0,
                           2000);
        return;
    }
    m_iCount = iCount;
    // An unchanged count closes with IDOK whatever the view is, so the opener may be told to apply
    // the count it already has.
    if (iCount == iOld) {
        EndDialog(IDOK);
        return;
    }
    // Only the views that know user cycles take a new count.
    CObject* pView = m_pIoView;
    if (pView && (pView->IsKindOf(RUNTIME_CLASS(CIoViewDetail)) || pView->IsKindOf(RUNTIME_CLASS(CIoViewKLine)) ||
                  pView->IsKindOf(RUNTIME_CLASS(CIoViewKLineArbitrage)))) {
        EndDialog(IDOK);
        return;
    }
    m_iCount = iOld;
}

void CDlgMenuUserCycleSet::OnClose()
{
    EndDialog(IDCANCEL);
}

BOOL CDlgMenuUserCycleSet::PreTranslateMessage(MSG* pMsg)
{
    // Both keys are consumed here, before the standard dialog handling could turn them into
    // IDCANCEL or IDOK.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        SendMessage(WM_CLOSE);
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        OnBtnOk();
        return TRUE;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}
