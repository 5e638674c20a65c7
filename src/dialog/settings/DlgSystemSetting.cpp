#include "dialog/settings/DlgSystemSetting.h"

#include "commonlib/PathFactory.h"
#include "quotemodel/Language.h"

IMPLEMENT_DYNAMIC(CDlgSystemSetting, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSystemSetting, CDialogEx)
ON_BN_CLICKED(CDlgSystemSetting::IDC_RESTORE_CURRENT, &CDlgSystemSetting::OnRestoreCurrent)
ON_BN_CLICKED(CDlgSystemSetting::IDC_RESTORE_ALL, &CDlgSystemSetting::OnRestoreAll)
END_MESSAGE_MAP()

CDlgSystemSetting::CDlgSystemSetting(CWnd* pParent)
    : CDialogEx(IDD, pParent, 0, RGB(255, 255, 255)), m_pFace(std::make_unique<CDlgSystemFace>())
{
}

void CDlgSystemSetting::SetFacePage(CDlgSystemFace* pPage)
{
    if (!pPage)
        return;
    pPage->SetIoView(m_pFace->GetIoView());
    m_pFace.reset(pPage);
}

void CDlgSystemSetting::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TAB, m_TabSheet);
}

BOOL CDlgSystemSetting::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    const CString StrIcon = CPathFactory::GetImageMainIcon32Path();
    HICON hIcon = StrIcon.IsEmpty()
                      ? nullptr
                      : HICON(::LoadImageW(nullptr, StrIcon, IMAGE_ICON, 0, 0, LR_LOADFROMFILE | LR_DEFAULTSIZE));
    if (!hIcon)
        hIcon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128));
    if (hIcon) {
        SetIcon(hIcon, TRUE);
        SetIcon(hIcon, FALSE);
    }
    m_TabSheet.AddPage(LgConvertTS(L"外观"), m_pFace.get(), CDlgSystemFace::IDD);
    m_TabSheet.Show();
    return TRUE;
}

void CDlgSystemSetting::OnOK()
{
    m_pFace->Apply();
    CDialogEx::OnOK();
}

void CDlgSystemSetting::OnRestoreCurrent()
{
    m_pFace->RestoreCurrentView();
}

void CDlgSystemSetting::OnRestoreAll()
{
    m_pFace->RestoreAllViews();
}
