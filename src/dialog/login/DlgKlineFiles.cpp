#include "dialog/login/DlgKlineFiles.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "quotemodel/Language.h"

#include <map>

IMPLEMENT_DYNAMIC(CDlgKlineFiles, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgKlineFiles, CDialogEx)
    ON_NOTIFY(NM_CLICK, CDlgKlineFiles::IDC_LIST_FILES, &CDlgKlineFiles::OnClickList)
END_MESSAGE_MAP()

namespace {
CString KfText(const wchar_t* pszKey, const wchar_t* pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}
} // namespace

CDlgKlineFiles::CDlgKlineFiles(CMainFrame* pFrame) : CDialogEx(IDD, pFrame), m_pFrame(pFrame) {}

BOOL CDlgKlineFiles::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetWindowText(KfText(L"CDlgKlineFiles_0_0", L"K线文件"));
    m_List.SubclassDlgItem(IDC_LIST_FILES, this);
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    CRect rc;
    m_List.GetClientRect(&rc);
    m_List.InsertColumn(0, KfText(L"CDlgKlineFiles_0_1", L"打开文件"), LVCFMT_CENTER, 120);
    m_List.InsertColumn(1, KfText(L"CDlgKlineFiles_0_2", L"删除文件"), LVCFMT_CENTER, std::max(0, rc.Width() - 121));
    CenterWindow();
    FillFileList();
    return TRUE;
}

void CDlgKlineFiles::FillFileList()
{
    if (!m_List.GetSafeHwnd())
        return;
    m_List.DeleteAllItems();
    std::map<CString, CString> mapFiles;
    if (m_pFrame)
        m_pFrame->ListChartFiles(mapFiles);
    int iRow = 0;
    for (const auto& [StrName, StrPath] : mapFiles) {
        (void)StrPath;
        m_List.InsertItem(iRow, StrName);
        m_List.SetItemText(iRow, 1, L"-");
        ++iRow;
    }
}

void CDlgKlineFiles::OnListClick(int iRow, int iColumn)
{
    if (!m_pFrame || iRow < 0 || iRow >= m_List.GetItemCount())
        return;
    const CString StrName = m_List.GetItemText(iRow, 0);
    if (iColumn == 0) {
        if (m_pFrame->LoadChartFile(StrName))
            ShowWindow(SW_HIDE);
        else
            ShowToastMessage(KfText(L"CDlgKlineFiles_0_3", L"打开文件失败"), 0, 2000);
        return;
    }
    if (iColumn != 1)
        return;
    if (TipsMessageBox(KfText(L"CDlgKlineFiles_0_5", L"确认删除文件?"), AfxGetAppName(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (m_pFrame->DeleteChartFile(StrName))
        FillFileList();
    else
        ShowToastMessage(KfText(L"CDlgKlineFiles_0_4", L"删除文件失败"), 0, 2000);
    UpdateData(FALSE);
}

void CDlgKlineFiles::OnClickList(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* pItem = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    LVHITTESTINFO Info = {};
    Info.pt = pItem->ptAction;
    m_List.SubItemHitTest(&Info);
    OnListClick(Info.iItem, Info.iSubItem);
}

void CDlgKlineFiles::PostNcDestroy()
{
    if (m_pFrame)
        m_pFrame->OnKlineFilesDlgGone(this);
    CDialogEx::PostNcDestroy();
    delete this;
}
