/*
 * Shows a web page about one merchandise in a single self-deleting dialog, reached through static
 * functions and the pointer s_pWebF10. OpenWebF10Dialog makes it on first use and hands on to
 * UpdateWebF10DialogMerch, which stores the merchandise and sends its code to the page. The view
 * that made the dialog is its owner; updates and closing from a different non-null owner are
 * ignored. DestroyWindow leads to PostNcDestroy, whose delete runs the destructor that clears the
 * pointer.
 */
#include "dialog/news/DlgWebF10.h"

#include "commonlib/UrlParser.h"
#include "dialog/news/WebPageCalls.h"

IMPLEMENT_DYNAMIC(CDlgWebF10, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgWebF10, CDialogEx)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
CDlgWebF10* s_pWebF10 = nullptr;
} // namespace

CDlgWebF10* CDlgWebF10::GetInstance()
{
    return s_pWebF10;
}

CDlgWebF10::CDlgWebF10(CWnd* pParent) : CDialogEx(IDD, pParent)
{
    // An alias without a configured address leaves the page empty.
    UrlParser Parser;
    if (Parser.Parser(L"alias://stockF10"))
        m_StrUrl = Parser.GetUrl();
}

CDlgWebF10::~CDlgWebF10()
{
    if (s_pWebF10 == this)
        s_pWebF10 = nullptr;
}

void CDlgWebF10::OpenWebF10Dialog(const void* pOwner, CMerch* pMerch)
{
    if (!s_pWebF10) {
        CWnd* pMain = AfxGetMainWnd();
        auto* pDlg = new CDlgWebF10(pMain);
        if (!pDlg->Create(IDD, pMain)) {
            delete pDlg;
            return;
        }
        s_pWebF10 = pDlg;
        // The owner is fixed here: while view A owns the dialog, a call from view B shows it but
        // leaves A's merchandise in place.
        s_pWebF10->m_pOwner = pOwner;
    }
    s_pWebF10->ShowWindow(SW_SHOW);
    UpdateWebF10DialogMerch(pOwner, pMerch);
}

void CDlgWebF10::UpdateWebF10DialogMerch(const void* pOwner, CMerch* pMerch)
{
    if (!s_pWebF10 || (pOwner && pOwner != s_pWebF10->m_pOwner))
        return;
    // Kept as a bare pointer and read again by SendStockCode, so it must stay valid until
    // replaced.
    s_pWebF10->m_pMerch = pMerch;
    s_pWebF10->SendStockCode();
}

void CDlgWebF10::CloseWebF10Dialog(const void* pOwner)
{
    if (!s_pWebF10 || (pOwner && pOwner != s_pWebF10->m_pOwner))
        return;
    if (::IsWindow(s_pWebF10->GetSafeHwnd()))
        s_pWebF10->SendMessage(WM_CLOSE);
}

void CDlgWebF10::SendStockCode()
{
    SendUpdateStockCode(m_wndCef.GetSafeHwnd() ? m_wndCef.GetBrowserId() : -1, m_pMerch);
}

BOOL CDlgWebF10::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);  // the browser fills the client area itself
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Six whole tenths, rounded down first: a 1366 x 768 work area gives 816 x 456, from 136 * 6
    // and 76 * 6.
    MoveWindow(0, 0, (work.right - work.left) / 10 * 6, (work.bottom - work.top) / 10 * 6);
    CRect rc;
    GetClientRect(&rc);
    m_wndCef.SetUrl(m_StrUrl);
    m_wndCef.Create(kWndCefId, this, rc, m_StrUrl);
    m_wndCef.MoveWindow(&rc);
    CenterWindow();
    CUiNotifyCenter::GetInistance()->Register(this);
    return TRUE;
}

BOOL CDlgWebF10::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) {
        // Posted because closing deletes this object, which must not happen inside its own method;
        // TRUE keeps the key from reaching OnOK or OnCancel as well.
        PostMessage(WM_CLOSE);
        return TRUE;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgWebF10::OnOK()
{
    DestroyWindow();
}

void CDlgWebF10::OnCancel()
{
    DestroyWindow();
}

void CDlgWebF10::OnDestroy()
{
    CUiNotifyCenter::GetInistance()->UnRegister(this);
    CDialogEx::OnDestroy();
}

void CDlgWebF10::PostNcDestroy()
{
    CDialogEx::PostNcDestroy();
    delete this;  // clears the instance
}

BOOL CDlgWebF10::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDlgWebF10::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (m_wndCef.GetSafeHwnd()) {
        CRect rc;
        GetClientRect(&rc);
        m_wndCef.MoveWindow(&rc);
    }
}

void CDlgWebF10::SkinNotifyUpdate(const E_SkinFaceUpdate&)
{
    // The page is told, not reloaded, whatever kind of update came.
    if (m_wndCef.GetSafeHwnd())
        SendUpdateUserConfig(m_wndCef.GetBrowserId());
    Invalidate(TRUE);
}
