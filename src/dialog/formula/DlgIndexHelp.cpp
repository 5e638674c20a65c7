/*
 * Shows an indicator's usage notes in a message box and, where the note names a local PNG, the
 * picture in a window of its own. ShowIndexHelpNotes asks GetIndexHelpPicturePath for a full path
 * and, when it gets one and the box is answered with OK, hands it to CDlgIndexHelp. The dialog
 * loads the picture in OnInitDialog, so SetImagePath has to come before DoModal.
 */
#include "dialog/formula/DlgIndexHelp.h"

#include "app/AppServices.h"
#include "commonlib/ImageUtil.h"
#include "commonlib/PathFactory.h"
#include "gdiplus.h"

#include <filesystem>
#include <system_error>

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
    // Window size less client size is the border and caption: a 400 wide picture in a window 316
    // wide with a 300 wide client area needs 416.
    const int iWidth = int(m_pImage->GetWidth()) + rcWindow.Width() - rcClient.Width();
    const int iHeight = int(m_pImage->GetHeight()) + rcWindow.Height() - rcClient.Height();
    MoveWindow(0, 0, iWidth, iHeight);
    CenterWindow();
    return TRUE;
}

void CDlgIndexHelp::OnPaint()
{
    // Made before the test for a picture: BeginPaint validates the window, and without it WM_PAINT
    // would keep coming.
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

bool GetIndexHelpPicturePath(const CString& StrNote, CString& StrPath)
{
    CString StrFile = StrNote;
    StrFile.Trim();
    // The name needs at least one character before .png; a web address that ends in .png is turned
    // away by its scheme mark.
    if (StrFile.GetLength() < 5 || StrFile.Right(4).CompareNoCase(L".png") != 0 || StrFile.Find(L"://") >= 0)
        return false;
    std::filesystem::path File(StrFile.GetString());
    if (File.is_relative()) {
        CString StrBase = CPathFactory::GetResourcePath();
        if (StrBase.IsEmpty())
            StrBase = CPathFactory::GetInstallPath();
        File = std::filesystem::path(StrBase.GetString()) / File;
    }
    // The error_code overload returns false for an unreachable path instead of throwing.
    std::error_code Error;
    if (!std::filesystem::is_regular_file(File, Error))
        return false;
    StrPath = File.wstring().c_str();
    return true;
}

int ShowIndexHelpNotes(const CString& StrText, const CString& StrTitle, const CString& StrNote)
{
    if (StrNote.IsEmpty())
        return TipsMessageBox(StrText, StrTitle, MB_OK, true);
    CString StrPicture;
    if (!GetIndexHelpPicturePath(StrNote, StrPicture))
        return TipsMessageBox(StrText, StrTitle, 1000, true, StrNote);
    // The box has no address to open: its button asks for the picture.
    const int iAnswer = TipsMessageBox(StrText, StrTitle, 1000, true);
    if (iAnswer == IDOK) {
        auto* pDlg = new CDlgIndexHelp(nullptr);
        pDlg->SetImagePath(StrPicture);
        pDlg->DoModal();  // deletes itself
    }
    return iAnswer;
}
