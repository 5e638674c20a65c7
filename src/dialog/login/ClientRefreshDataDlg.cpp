#include "dialog/login/ClientRefreshDataDlg.h"

#include "ctrlpack/SkinManager.h"

using namespace DuiLib;

CClientRefreshDataDlgUI::CClientRefreshDataDlgUI(LPCTSTR pszLayout, HWND hOwner, CClientRefreshDataDlg* pHolder)
    : CXMLWnd(pszLayout), m_hOwner(hOwner), m_pHolder(pHolder)
{
}

void CClientRefreshDataDlgUI::InitWindow()
{
    m_pContent = m_PaintManager.FindControl(L"content");
}

void CClientRefreshDataDlgUI::OnFinalMessage(HWND hWnd)
{
    ::KillTimer(hWnd, kTimerCountdown);
    if (m_pHolder)
        m_pHolder->OnWindowGone();
    CXMLWnd::OnFinalMessage(hWnd);
    delete this;
}

UILIB_RESOURCETYPE CClientRefreshDataDlgUI::GetResourceType() const { return UILIB_ZIPRESOURCE; }

LPCTSTR CClientRefreshDataDlgUI::GetResourceID() const { return MAKEINTRESOURCE(2601); }

void CClientRefreshDataDlgUI::StartCountdown(int iSeconds)
{
    m_iSeconds = iSeconds;
    ::SetTimer(m_hWnd, kTimerCountdown, 1000, nullptr);
}

CString CClientRefreshDataDlgUI::GetContentText() const
{
    return m_pContent ? CString(m_pContent->GetText().GetData()) : CString();
}

LRESULT CClientRefreshDataDlgUI::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM, BOOL& bHandled)
{
    bHandled = FALSE;  // the base handling goes on
    if (uMsg == WM_TIMER && wParam == kTimerCountdown) {
        if (m_pContent) {
            CString s;
            s.Format(L"%d 秒后将重新登录！", m_iSeconds);
            m_pContent->SetText(s.GetString());
        }
        if (--m_iSeconds < 0) {
            ::KillTimer(m_hWnd, kTimerCountdown);
            ::PostMessageW(m_hOwner, CClientRefreshDataDlg::kReloginMessage, 0, 0);
        }
    }
    return 0;
}

void CClientRefreshDataDlgUI::Notify(TNotifyUI& msg)
{
    if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
        if (msg.pSender->GetName() == L"MB_Ok") {
            ::KillTimer(m_hWnd, kTimerCountdown);
            ::PostMessageW(m_hOwner, CClientRefreshDataDlg::kReloginMessage, 0, 0);
        } else if (msg.pSender->GetName() == L"MB_Cancel") {
            ShowWindow(false, false);
        }
    }
    CXMLWnd::Notify(msg);
}

CClientRefreshDataDlg::~CClientRefreshDataDlg()
{
    // A window still shown goes with its holder: one re-login window at a time.
    if (m_pWnd) {
        m_pWnd->Detach();
        const HWND h = m_pWnd->GetHWND();
        m_pWnd = nullptr;
        if (::IsWindow(h))
            ::DestroyWindow(h);
    }
}

BOOL CClientRefreshDataDlg::Create()
{
    if (m_pWnd)
        return TRUE;
    const wchar_t* pszLayout = CSkinManager::GetSkinType() == 1 ? L"Dialog\\white\\ClientRefreshDataDlg.xml"
                                                                 : L"Dialog\\black\\ClientRefreshDataDlg.xml";
    auto* pWnd = new CClientRefreshDataDlgUI(pszLayout, m_hOwner, this);
    m_pWnd = pWnd;
    const HWND h = pWnd->Create(m_hOwner, L"DUIWnd", WS_VISIBLE, WS_EX_TOOLWINDOW);
    if (!h || !::IsWindow(h)) {
        m_pWnd = nullptr;  // a window that failed to build has deleted its object
        return FALSE;
    }
    pWnd->ShowWindow(true, true);
    return TRUE;
}

void CClientRefreshDataDlg::Move(const CRect& rc)
{
    if (m_pWnd)
        ::SetWindowPos(m_pWnd->GetHWND(), nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
}

void CClientRefreshDataDlg::SetProgress(int iSeconds)
{
    if (m_pWnd)
        m_pWnd->StartCountdown(iSeconds);
}

HWND CClientRefreshDataDlg::GetSafeHwnd() const { return m_pWnd ? m_pWnd->GetHWND() : nullptr; }
