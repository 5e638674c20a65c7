#include "dialog/formula/DlgIndexHelp.h"

#include "commonlib/ImageUtil.h"
#include "gdiplus.h"

IMPLEMENT_DYNAMIC(CDlgIndexHelp, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgIndexHelp, CDialogEx)
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

CDlgIndexHelp::CDlgIndexHelp(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgIndexHelp::~CDlgIndexHelp() = default;

BOOL CDlgIndexHelp::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_pImage.reset(m_StrImagePath.IsEmpty() ? nullptr : ImageFromFile(m_StrImagePath.GetString()));
    if (!m_pImage)
        return TRUE;
    // The window is sized around the picture: its client area is the picture's size.
    CRect rcWindow, rcClient;
    GetWindowRect(&rcWindow);
    GetClientRect(&rcClient);
    const int iWidth = int(m_pImage->GetWidth()) + rcWindow.Width() - rcClient.Width();
    const int iHeight = int(m_pImage->GetHeight()) + rcWindow.Height() - rcClient.Height();
    MoveWindow(0, 0, iWidth, iHeight);
    CenterWindow();
    return TRUE;
}

void CDlgIndexHelp::OnPaint()
{
    CPaintDC dc(this);
    if (!m_pImage)
        return;
    CRect rc;
    GetClientRect(&rc);
    Gdiplus::Graphics Graphics(dc.GetSafeHdc());
    DrawImage(Graphics, m_pImage.get(), rc);
}

HCURSOR CDlgIndexHelp::OnQueryDragIcon()
{
    return static_cast<HCURSOR>(m_hIcon);
}

void CDlgIndexHelp::PostNcDestroy()
{
    CDialogEx::PostNcDestroy();
    m_pImage.reset();
    delete this;
}
