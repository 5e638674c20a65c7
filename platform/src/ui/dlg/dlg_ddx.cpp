// Dialog data exchange: CDataExchange, UpdateData, the DDX_ and DDV_ functions
// with MFC's prompts on bad input.
#include "dlg_internal.h"
#include "core/mfc_internal.h"

#include "afxres.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cwchar>
#include <string>

// ---- CDataExchange ------------------------------------------------------------------------------------------------------
CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_idLastControl(0), m_bEditLastControl(FALSE)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWndCtrl = nullptr;
    if (m_pDlgWnd)
        m_pDlgWnd->GetDlgItem(nIDC, &hWndCtrl);
    if (!hWndCtrl) {
        std::fprintf(stderr, "vexa: DDX: dialog has no control %d\n", nIDC);
        AfxThrowNotSupportedException();
    }
    m_idLastControl = UINT(nIDC);
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_idLastControl != 0 && m_pDlgWnd) {
        // Back to the offending field, its text selected.
        HWND hWndLastControl = nullptr;
        m_pDlgWnd->GetDlgItem(int(m_idLastControl), &hWndLastControl);
        if (hWndLastControl) {
            HWND hDlg = m_pDlgWnd->m_hWnd;
            if (::IsChild(hDlg, hWndLastControl))
                ::SendMessageW(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hWndLastControl), TRUE);
            else
                ::SetFocus(hWndLastControl);
            if (m_bEditLastControl)
                ::SendMessageW(hWndLastControl, EM_SETSEL, 0, -1);
        }
    }
    AfxThrowUserException();
}

BOOL AFXAPI AfxUpdateWindowData(CWnd* pWnd, BOOL bSaveAndValidate)
{
    if (!pWnd)
        return FALSE;
    CDataExchange dx(pWnd, bSaveAndValidate);
    // Control notifications are not dispatched while the data moves.
    platform::mfc::ThreadState* st = platform::mfc::GetThreadState();
    HWND hWndOldLockout = st->hLockoutNotifyWindow;
    st->hLockoutNotifyWindow = pWnd->m_hWnd;
    BOOL bOK = FALSE;
    try {
        pWnd->DoDataExchange(&dx);
        bOK = TRUE;
    } catch (CUserException* e) {
        e->Delete();  // validation failed: the user was already told
    } catch (CException* e) {
        e->ReportError(MB_ICONEXCLAMATION, AFX_IDP_INTERNAL_FAILURE);
        e->Delete();
    }
    platform::mfc::GetThreadState()->hLockoutNotifyWindow = hWndOldLockout;
    return bOK;
}

namespace {

CString WindowText(HWND h)
{
    CString s;
    int len = ::GetWindowTextLengthW(h);
    if (len > 0) {
        ::GetWindowTextW(h, s.GetBufferSetLength(len), len + 1);
        s.ReleaseBuffer();
    }
    return s;
}

// Whole text (blanks around allowed) as a signed or unsigned integer within [lo, hi].
bool ParseInteger(const CString& text, bool isSigned, long double lo, long double hi, long double& out)
{
    const wchar_t* p = text.GetString();
    while (*p == L' ' || *p == L'\t')
        ++p;
    bool negative = false;
    if (*p == L'-' || *p == L'+') {
        if (*p == L'-' && !isSigned)
            return false;
        negative = *p == L'-';
        ++p;
    }
    if (*p < L'0' || *p > L'9')
        return false;
    long double v = 0;
    for (; *p >= L'0' && *p <= L'9'; ++p) {
        v = v * 10 + (*p - L'0');
        if (v > 1.9e19L)
            return false;
    }
    while (*p == L' ' || *p == L'\t')
        ++p;
    if (*p)
        return false;
    if (negative)
        v = -v;
    if (v < lo || v > hi)
        return false;
    out = v;
    return true;
}

bool ParseReal(const CString& text, double& out)
{
    const wchar_t* p = text.GetString();
    while (*p == L' ' || *p == L'\t')
        ++p;
    if (!*p)
        return false;
    wchar_t* end = nullptr;
    errno = 0;
    double v = wcstod(p, &end);
    if (end == p)
        return false;
    while (*end == L' ' || *end == L'\t')
        ++end;
    if (*end)
        return false;
    out = v;
    return true;
}

template <class T>
void TextInteger(CDataExchange* pDX, int nIDC, T& value, bool isSigned, long double lo, long double hi, UINT nIDPrompt)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long double v = 0;
        if (!ParseInteger(WindowText(hWndCtrl), isSigned, lo, hi, v)) {
            AfxMessageBox(nIDPrompt);
            pDX->Fail();
        }
        value = T(v);
    } else {
        CString s;
        if (isSigned)
            s.Format(L"%lld", (long long)value);
        else
            s.Format(L"%llu", (unsigned long long)value);
        AfxSetWindowText(hWndCtrl, s);
    }
}

CString FormatReal(double value, int digits)
{
    CString s;
    s.Format(L"%.*g", digits, value);
    return s;
}

template <class T>
void TextReal(CDataExchange* pDX, int nIDC, T& value, int digits)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double d = 0;
        if (!ParseReal(WindowText(hWndCtrl), d)) {
            AfxMessageBox(AFX_IDP_PARSE_REAL);
            pDX->Fail();
        }
        value = T(d);
    } else {
        AfxSetWindowText(hWndCtrl, FormatReal(double(value), digits));
    }
}

void FailMinMax(CDataExchange* pDX, const CString& minText, const CString& maxText, UINT nIDPrompt)
{
    if (!pDX->m_bSaveAndValidate)
        return;  // out of range initial data is not the user's fault
    CString prompt;
    AfxFormatString2(prompt, nIDPrompt, minText, maxText);
    AfxMessageBox(prompt, MB_ICONEXCLAMATION, nIDPrompt);
    pDX->Fail();
}

template <class T>
void MinMaxInteger(CDataExchange* pDX, T value, T minVal, T maxVal, bool isSigned)
{
    if (value >= minVal && value <= maxVal)
        return;
    CString lo, hi;
    if (isSigned) {
        lo.Format(L"%lld", (long long)minVal);
        hi.Format(L"%lld", (long long)maxVal);
    } else {
        lo.Format(L"%llu", (unsigned long long)minVal);
        hi.Format(L"%llu", (unsigned long long)maxVal);
    }
    FailMinMax(pDX, lo, hi, AFX_IDP_PARSE_INT_RANGE);
}

} // namespace

// ---- DDX_Text ------------------------------------------------------------------------------------------------------------
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = WindowText(hWndCtrl);
    else
        AfxSetWindowText(hWndCtrl, value);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, LPTSTR value, int nMaxLen)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        ::GetWindowTextW(hWndCtrl, value, nMaxLen);
    } else {
        AfxSetWindowText(hWndCtrl, value);
    }
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    TextInteger(pDX, nIDC, value, true, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    TextInteger(pDX, nIDC, value, false, 0, UINT_MAX, AFX_IDP_PARSE_UINT);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& value)
{
    TextInteger(pDX, nIDC, value, true, SHRT_MIN, SHRT_MAX, AFX_IDP_PARSE_INT);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value)
{
    TextInteger(pDX, nIDC, value, false, 0, 255, AFX_IDP_PARSE_BYTE);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, LONGLONG& value)
{
    TextInteger(pDX, nIDC, value, true, (long double)LLONG_MIN, (long double)LLONG_MAX, AFX_IDP_PARSE_INT);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, ULONGLONG& value)
{
    TextInteger(pDX, nIDC, value, false, 0, (long double)ULLONG_MAX, AFX_IDP_PARSE_UINT);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    TextReal(pDX, nIDC, value, DBL_DIG);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    TextReal(pDX, nIDC, value, FLT_DIG);
}

// ---- buttons ------------------------------------------------------------------------------------------------------------
void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = int(::SendMessageW(hWndCtrl, BM_GETCHECK, 0, 0));
    } else {
        if (value < 0 || value > 2)
            value = 0;
        ::SendMessageW(hWndCtrl, BM_SETCHECK, WPARAM(value), 0);
    }
}

void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    // The group: from nIDC (which starts it) to the next WS_GROUP control.
    int iButton = 0;
    for (HWND h = hWndCtrl; h; h = platform::ui::NextChildInOrder(h)) {
        if (h != hWndCtrl && (::GetWindowLongW(h, GWL_STYLE) & WS_GROUP))
            break;
        if (!(::SendMessageW(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            continue;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessageW(h, BM_GETCHECK, 0, 0) != BST_UNCHECKED)
                value = iButton;
        } else {
            ::SendMessageW(h, BM_SETCHECK, iButton == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        ++iButton;
    }
}

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd)
        return;  // subclassed already
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWndCtrl))
        AfxThrowNotSupportedException();
}

// ---- combo and list boxes ---------------------------------------------------------------------------------------------
void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = int(::SendMessageW(hWndCtrl, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageW(hWndCtrl, CB_SETCURSEL, WPARAM(index), 0);
}

namespace {

CString ComboText(HWND hWndCtrl)
{
    if ((::GetWindowLongW(hWndCtrl, GWL_STYLE) & 0x3) == CBS_DROPDOWNLIST) {
        // A drop list has no edit: the selected item's text.
        int sel = int(::SendMessageW(hWndCtrl, CB_GETCURSEL, 0, 0));
        if (sel < 0)
            return CString();
        int len = int(::SendMessageW(hWndCtrl, CB_GETLBTEXTLEN, WPARAM(sel), 0));
        if (len <= 0)
            return CString();
        CString s;
        ::SendMessageW(hWndCtrl, CB_GETLBTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(s.GetBufferSetLength(len)));
        s.ReleaseBuffer();
        return s;
    }
    return WindowText(hWndCtrl);
}

CString ListText(HWND hWndCtrl)
{
    int sel = int(::SendMessageW(hWndCtrl, LB_GETCURSEL, 0, 0));
    if (sel < 0)
        return CString();
    int len = int(::SendMessageW(hWndCtrl, LB_GETTEXTLEN, WPARAM(sel), 0));
    if (len <= 0)
        return CString();
    CString s;
    ::SendMessageW(hWndCtrl, LB_GETTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(s.GetBufferSetLength(len)));
    s.ReleaseBuffer();
    return s;
}

} // namespace

void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = ComboText(hWndCtrl);
    } else if (::SendMessageW(hWndCtrl, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(value.GetString())) ==
               CB_ERR) {
        AfxSetWindowText(hWndCtrl, value);  // ignored by drop lists
    }
}

void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = ComboText(hWndCtrl);
        return;
    }
    int i = int(::SendMessageW(hWndCtrl, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(value.GetString())));
    if (i < 0)
        AfxSetWindowText(hWndCtrl, value);
    else
        ::SendMessageW(hWndCtrl, CB_SETCURSEL, WPARAM(i), 0);
}

void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = int(::SendMessageW(hWndCtrl, LB_GETCURSEL, 0, 0));
    else
        ::SendMessageW(hWndCtrl, LB_SETCURSEL, WPARAM(index), 0);
}

void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = ListText(hWndCtrl);
    } else if (::SendMessageW(hWndCtrl, LB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(value.GetString())) ==
               LB_ERR) {
        ::SendMessageW(hWndCtrl, LB_SETCURSEL, WPARAM(-1), 0);
    }
}

void AFXAPI DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = ListText(hWndCtrl);
        return;
    }
    int i = int(::SendMessageW(hWndCtrl, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(value.GetString())));
    ::SendMessageW(hWndCtrl, LB_SETCURSEL, WPARAM(i < 0 ? -1 : i), 0);
}

void AFXAPI DDX_Scroll(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = int(::SendMessageW(hWndCtrl, SBM_GETPOS, 0, 0));
    else
        ::SendMessageW(hWndCtrl, SBM_SETPOS, WPARAM(value), TRUE);
}

// ---- DDV ------------------------------------------------------------------------------------------------------------------
void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    MinMaxInteger<long long>(pDX, value, minVal, maxVal, true);
}

void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    MinMaxInteger<unsigned long long>(pDX, value, minVal, maxVal, false);
}

void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    MinMaxInteger<long long>(pDX, value, minVal, maxVal, true);
}

void AFXAPI DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal)
{
    MinMaxInteger<unsigned long long>(pDX, value, minVal, maxVal, false);
}

void AFXAPI DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal)
{
    MinMaxInteger<long long>(pDX, value, minVal, maxVal, true);
}

void AFXAPI DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal)
{
    MinMaxInteger<unsigned long long>(pDX, value, minVal, maxVal, false);
}

void AFXAPI DDV_MinMaxLongLong(CDataExchange* pDX, LONGLONG value, LONGLONG minVal, LONGLONG maxVal)
{
    MinMaxInteger<long long>(pDX, value, minVal, maxVal, true);
}

void AFXAPI DDV_MinMaxULongLong(CDataExchange* pDX, ULONGLONG value, ULONGLONG minVal, ULONGLONG maxVal)
{
    MinMaxInteger<unsigned long long>(pDX, value, minVal, maxVal, false);
}

void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal)
{
    if (value >= minVal && value <= maxVal)
        return;
    FailMinMax(pDX, FormatReal(minVal, DBL_DIG), FormatReal(maxVal, DBL_DIG), AFX_IDP_PARSE_REAL_RANGE);
}

void AFXAPI DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal)
{
    if (value >= minVal && value <= maxVal)
        return;
    FailMinMax(pDX, FormatReal(minVal, FLT_DIG), FormatReal(maxVal, FLT_DIG), AFX_IDP_PARSE_REAL_RANGE);
}

void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
        CString count;
        count.Format(L"%d", nChars);
        CString prompt;
        AfxFormatString1(prompt, AFX_IDP_PARSE_STRING_SIZE, count);
        AfxMessageBox(prompt, MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
        pDX->Fail();
    } else if (pDX->m_idLastControl != 0 && pDX->m_bEditLastControl) {
        HWND hWndLastControl = nullptr;
        pDX->m_pDlgWnd->GetDlgItem(int(pDX->m_idLastControl), &hWndLastControl);
        if (hWndLastControl)
            ::SendMessageW(hWndLastControl, EM_LIMITTEXT, WPARAM(nChars), 0);
    }
}
