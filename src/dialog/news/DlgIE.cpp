#include "dialog/news/DlgIE.h"

#include "ctrlpack/FontFactory.h"
#include "ctrlpack/SkinManager.h"
#include "shellapi.h"

IMPLEMENT_DYNAMIC(CDlgIE, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgIE, CDialogEx)
    ON_WM_SIZE()
    ON_NOTIFY(EN_LINK, CDlgIE::IDC_TEXT, &CDlgIE::OnLinkNotify)
END_MESSAGE_MAP()

namespace {
CDlgIE* s_pAnnouncementMade = nullptr;  // the single object once it was made
} // namespace

CDlgIE& CDlgIE::Single()
{
    static CDlgIE s_Dialog;
    s_pAnnouncementMade = &s_Dialog;
    return s_Dialog;
}

CDlgIE* CDlgIE::GetInstance()
{
    return s_pAnnouncementMade && ::IsWindow(s_pAnnouncementMade->GetSafeHwnd()) ? s_pAnnouncementMade : nullptr;
}

CDlgIE::CDlgIE() : CDialogEx(IDD, nullptr) {}

CDlgIE::~CDlgIE()
{
    if (m_hWnd)
        DestroyWindow();
    s_pAnnouncementMade = nullptr;
}

void CDlgIE::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TEXT, m_editText);
}

BOOL CDlgIE::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);  // the box and the browser fill the client area themselves
    m_editText.EnableLinks(TRUE);
    SetWindowTextEx(m_StrTitle);
    m_wndCef.Create(kWndCefId, this, CRect(), m_StrUrl);
    Layout();
    return TRUE;
}

void CDlgIE::OnOK()
{
    CDialog::OnOK();
}

void CDlgIE::OnCancel()
{
    DestroyWindow();
}

void CDlgIE::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED)
        Layout();
}

void CDlgIE::Layout()
{
    CRect rc;
    GetClientRect(&rc);
    if (m_wndCef.GetSafeHwnd()) {
        m_wndCef.MoveWindow(&rc);
        m_editText.MoveWindow(&rc);
        Invalidate();
    } else if (m_editText.GetSafeHwnd() && m_editText.IsWindowVisible()) {
        m_editText.MoveWindow(&rc);
        Invalidate();
    }
}

CString CDlgIE::LinkToOpen(const CString& StrLink)
{
    CString Str = StrLink;
    Str.Trim();
    CString StrLower = Str;
    StrLower.MakeLower();
    // The text is the announcement's, not ours: only web addresses go to the desktop.
    if (StrLower.Find(L"http://") == 0 || StrLower.Find(L"https://") == 0)
        return Str;
    return CString();
}

void CDlgIE::OnLinkNotify(NMHDR* pNotifyStruct, LRESULT* pResult)
{
    const auto* pLink = reinterpret_cast<const ENLINK*>(pNotifyStruct);
    if (pLink && pLink->msg == WM_LBUTTONDOWN) {
        const CString StrLink = LinkToOpen(m_editText.GetLinkText(*pLink));
        if (!StrLink.IsEmpty()) {
            BeginWaitCursor();
            ::ShellExecuteW(m_hWnd, L"open", StrLink, nullptr, nullptr, SW_SHOWNORMAL);
            EndWaitCursor();
        }
    }
    if (pResult)
        *pResult = 1;
}

BOOL ShowAnnouncementDialog(const CString& StrTitle, const CString& StrUrl, const CString& StrText)
{
    CDlgIE& Dlg = CDlgIE::Single();
    if (!::IsWindow(Dlg.GetSafeHwnd())) {
        CWnd* pMain = AfxGetMainWnd();
        // The object outlives main windows: it never falls back on the one it had before.
        Dlg.m_pParentWnd = pMain && ::IsWindow(pMain->GetSafeHwnd()) ? pMain : nullptr;
        Dlg.m_StrUrl.Empty();  // the browser starts blank; the address comes below
        if (!Dlg.Create(CDlgIE::IDD, Dlg.m_pParentWnd))
            return FALSE;
        Dlg.CenterWindow();
    }
    Dlg.m_StrTitle = StrTitle;
    Dlg.m_StrUrl = StrUrl;
    Dlg.m_StrText = StrText;
    Dlg.SetWindowTextEx(StrTitle);
    if (StrUrl.IsEmpty()) {
        Dlg.m_editText.ShowWindow(SW_SHOW);
        if (Dlg.m_wndCef.GetSafeHwnd())
            Dlg.m_wndCef.ShowWindow(SW_HIDE);
        Dlg.m_editText.SetFocus();
        const COLORREF clrText = CSkinManager::Ins()->GetOneColor(ESOCRichText);
        const COLORREF clrBack = CSkinManager::Ins()->GetOneColor(ESOCRichBk);
        // The text first: the format then covers all of it.
        Dlg.m_editText.SetWindowText(StrText);
        Dlg.m_editText.SetOneFormat(gFontFactory.GetExistFontName(L"Arial"), clrText, clrBack);
    } else {
        Dlg.m_editText.ShowWindow(SW_HIDE);
        if (Dlg.m_wndCef.GetSafeHwnd()) {
            Dlg.m_wndCef.ShowWindow(SW_SHOW);
            Dlg.m_wndCef.SetFocus();
            Dlg.m_wndCef.Navigate(StrUrl);
        }
    }
    Dlg.Layout();
    Dlg.ShowWindow(SW_SHOW);
    return TRUE;
}
