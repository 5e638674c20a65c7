#include "common/ResizingDialog.h"

BEGIN_MESSAGE_MAP(CResizingDialog, CDialog)
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_DESTROY()
    ON_WM_CREATE()
END_MESSAGE_MAP()

CResizingDialog::CResizingDialog(UINT nIDTemplate, CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_nMinTrackWidth(0), m_nMinTrackHeight(0), m_nLastWidth(0), m_nLastHeight(0)
{
}

CResizingDialog::~CResizingDialog() = default;

void CResizingDialog::AddResizableControl(UINT nID, WORD wFlags)
{
    if (wFlags == 0)
        return;
    m_arrControls.Add((DWORD(wFlags) << 16) | (nID & 0xFFFF));
}

int CResizingDialog::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CDialog::OnCreate(lpCreateStruct) == -1)
        return -1;
    m_nMinTrackWidth = lpCreateStruct->cx;
    m_nMinTrackHeight = lpCreateStruct->cy;
    return 0;
}

BOOL CResizingDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    return FALSE;
}

void CResizingDialog::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    if (m_nMinTrackWidth != 0) {
        lpMMI->ptMinTrackSize.x = m_nMinTrackWidth;
        lpMMI->ptMinTrackSize.y = m_nMinTrackHeight;
        return;
    }
    CDialog::OnGetMinMaxInfo(lpMMI);
}

void CResizingDialog::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    int dx = cx - m_nLastWidth;
    int dy = cy - m_nLastHeight;
    if (m_nLastWidth != 0) {
        for (INT_PTR i = 0; i < m_arrControls.GetSize(); ++i) {
            DWORD dwEntry = m_arrControls[i];
            WORD wFlags = HIWORD(dwEntry);
            CWnd* pCtrl = GetDlgItem(LOWORD(dwEntry));
            if (!pCtrl || wFlags == 0)
                continue;
            CRect rc;
            pCtrl->GetWindowRect(rc);
            ScreenToClient(rc);
            if (wFlags & RSZ_GROW_WIDTH)
                rc.right += dx;
            else if (wFlags & RSZ_MOVE_RIGHT)
                rc.OffsetRect(dx, 0);
            if (wFlags & RSZ_GROW_HEIGHT)
                rc.bottom += dy;
            else if (wFlags & RSZ_MOVE_BOTTOM)
                rc.OffsetRect(0, dy);
            pCtrl->MoveWindow(rc, TRUE);
        }
    }
    m_nLastWidth = cx;
    m_nLastHeight = cy;
}

void CResizingDialog::OnDestroy()
{
    m_nMinTrackWidth = m_nMinTrackHeight = 0;
    m_nLastWidth = m_nLastHeight = 0;
    CDialog::OnDestroy();
}
