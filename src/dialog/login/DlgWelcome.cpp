#include "dialog/login/DlgWelcome.h"

#include "app/MainFrm.h"
#include "commonlib/ImageUtil.h"
#include "commonlib/PathFactory.h"
#include "config/ConfigManager.h"
#include "config/UserPrivateConfig.h"
#include "ctrlpack/FaceScheme.h"
#include "gdiplus.h"
#include "quotemodel/Language.h"

#include <ctime>

IMPLEMENT_DYNAMIC(CDlgWelcome, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgWelcome, CDialogEx)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONUP()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

void CDlgWelcome::ImageDeleter::operator()(Gdiplus::Image* p) const
{
    delete p;
}

CDlgWelcome::CDlgWelcome() : CDialogEx(IDD, nullptr) {}

CDlgWelcome::~CDlgWelcome() = default;

bool CDlgWelcome::ShouldShow(int64_t iWelcomeTime, int64_t iNow)
{
    return iWelcomeTime == 0 || (iNow - iWelcomeTime) / kSecondsPerDay > 0;
}

CString CDlgWelcome::GetClickAddress()
{
    const CString StrName = CConfigManager::Instance()->GetWelcomAdvs();
    if (StrName.IsEmpty())
        return CString();
    bool bEnabled = false;
    const CString StrUrl = CConfigManager::Instance()->FindAuthLink(StrName, 1, &bEnabled);
    return bEnabled ? StrUrl : CString();
}

BOOL CDlgWelcome::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);  // the check box keeps its size; OnSize places it
    const bool bChinese = CLanguage::GetInistance().IsChinese();
    int iWidth = kDefaultWidth, iHeight = kDefaultHeight;
    CWndSize Size;
    if (CConfigManager::Instance()->FindWndSize(L"欢迎", Size)) {
        iWidth = Size.m_iWidth;
        iHeight = Size.m_iHeight;
        if (CWnd* pCheck = GetDlgItem(IDC_NOT_TODAY)) {
            CRect rc;
            pCheck->GetWindowRect(&rc);
            iHeight += rc.Height();
        }
    }
    m_pImage.reset(ImageFromFile(bChinese ? CPathFactory::GetImageWelcomePathSimple()
                                          : CPathFactory::GetImageWelcomePathTraditional()));
    SetWindowText(bChinese ? L"欢迎" : L"歡迎");
    if (CWnd* pCheck = GetDlgItem(IDC_NOT_TODAY))
        pCheck->SetWindowText(bChinese ? L"当日不再提示" : L"當日不再提示");
    SetWindowPos(nullptr, 0, 0, iWidth, iHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
    PlaceCheckBox();
    return TRUE;
}

void CDlgWelcome::PlaceCheckBox()
{
    CWnd* pCheck = GetDlgItem(IDC_NOT_TODAY);
    if (!pCheck || !::IsWindow(pCheck->GetSafeHwnd()))
        return;
    CRect rcClient, rcCheck;
    GetClientRect(&rcClient);
    pCheck->GetWindowRect(&rcCheck);
    pCheck->MoveWindow(rcClient.left, rcClient.bottom - rcCheck.Height(), rcCheck.Width(), rcCheck.Height());
}

void CDlgWelcome::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    PlaceCheckBox();
    Invalidate(FALSE);
}

BOOL CDlgWelcome::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDlgWelcome::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    if (rc.IsRectEmpty())
        return;
    HDC hMem = ::CreateCompatibleDC(dc.GetSafeHdc());
    HBITMAP hBmp = ::CreateCompatibleBitmap(dc.GetSafeHdc(), rc.Width(), rc.Height());
    HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
    {
        Gdiplus::Graphics g(hMem);
        Gdiplus::SolidBrush back(Gdiplus::Color::FromCOLORREF(CFaceScheme::Instance()->GetSysColor(0)));
        g.FillRectangle(&back, 0, 0, rc.Width(), rc.Height());
        if (m_pImage && m_pImage->GetLastStatus() == Gdiplus::Ok) {
            int iBottom = rc.bottom;
            if (CWnd* pCheck = GetDlgItem(IDC_NOT_TODAY)) {
                CRect rcCheck;
                pCheck->GetWindowRect(&rcCheck);
                ScreenToClient(&rcCheck);
                iBottom = rcCheck.top - 1;
            }
            g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
            g.DrawImage(m_pImage.get(), Gdiplus::Rect(0, 0, rc.Width(), std::max(0, iBottom)));
        }
    }
    ::BitBlt(dc.GetSafeHdc(), 0, 0, rc.Width(), rc.Height(), hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(hMem);
}

void CDlgWelcome::OnLButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags, (void)point;
    // Only web addresses reach the desktop.
    const CString StrUrl = GetClickAddress();
    if (!StrUrl.IsEmpty())
        if (CMainFrame* pFrame = CMainFrame::GetGlobal())
            pFrame->OpenWebAddressInShell(StrUrl);
    DestroyWindow();
}

BOOL CDlgWelcome::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_NOT_TODAY && HIWORD(wParam) == BN_CLICKED) {
        const bool bChecked = IsDlgButtonChecked(IDC_NOT_TODAY) == BST_CHECKED;
        CUserPrivateConfig::Instance()->SetWelcomeTime(bChecked ? int64_t(std::time(nullptr)) : 0);
        if (bChecked)
            DestroyWindow();
        return TRUE;
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgWelcome::OnOK()
{
    DestroyWindow();
}

void CDlgWelcome::OnCancel()
{
    DestroyWindow();
}

void CDlgWelcome::OnDestroy()
{
    m_pImage.reset();
    CDialogEx::OnDestroy();
}

void CDlgWelcome::PostNcDestroy()
{
    CDialogEx::PostNcDestroy();
    delete this;
}
