#include "dialog/formula/DialogEDITZBGSHS.h"

#include "app/AppServices.h"
#include "commonlib/PathFactory.h"
#include "dialog/formula/FormulaFuncTable.h"
#include "quotemodel/Language.h"

IMPLEMENT_DYNAMIC(CDialogEDITZBGSHS, CDialogEx)

BEGIN_MESSAGE_MAP(CDialogEDITZBGSHS, CDialogEx)
    ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, &CDialogEDITZBGSHS::OnTreeSelChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_TREE, &CDialogEDITZBGSHS::OnTreeDblClk)
    ON_NOTIFY(NM_RETURN, IDC_TREE, &CDialogEDITZBGSHS::OnTreeReturn)
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

CDialogEDITZBGSHS::CDialogEDITZBGSHS(CWnd* pParent)
    : CDialogEx(IDD, pParent), m_pFuncs(GetDataFunc()), m_iCount(GetDataFuncCount())
{
}

void CDialogEDITZBGSHS::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TREE, m_Tree);
    DDX_Text(pDX, IDC_HELP_TEXT, m_StrHelp);
}

BOOL CDialogEDITZBGSHS::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetProgramIcon();

    if (m_pFuncs && m_iCount > 0 && m_pFuncs[0].kind == -1) {
        // Every function twice: in the sorted list of all, and under its category.
        HTREEITEM hAll = m_Tree.InsertItem(TVIF_TEXT | TVIF_PARAM, LgConvertTS(CString(L"所有函数")), 0, 0, 0, 0, 0,
                                           TVI_ROOT, TVI_LAST);
        for (int i = 0; i < m_iCount; ++i)
            if (m_pFuncs[i].kind != -1)
                m_Tree.InsertItem(TVIF_TEXT | TVIF_PARAM, LgConvertTS(CString(m_pFuncs[i].caption)), 0, 0, 0, 0,
                                  LPARAM(i), hAll, TVI_LAST);
        m_Tree.SortChildren(hAll);
        HTREEITEM hCategory = nullptr;
        for (int i = 0; i < m_iCount; ++i) {
            const CString StrCaption = LgConvertTS(CString(m_pFuncs[i].caption));
            if (m_pFuncs[i].kind == -1)
                hCategory = m_Tree.InsertItem(TVIF_TEXT | TVIF_PARAM, StrCaption, 0, 0, 0, 0, 0, TVI_ROOT, TVI_LAST);
            else
                m_Tree.InsertItem(TVIF_TEXT | TVIF_PARAM, StrCaption, 0, 0, 0, 0, LPARAM(i), hCategory, TVI_LAST);
        }
    }
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    return TRUE;
}

void CDialogEDITZBGSHS::OnTreeSelChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    m_hSelected = m_Tree.GetSelectedItem();
    if (!m_hSelected)
        return;
    m_StrSelectedCaption = m_Tree.GetItemText(m_hSelected);
    GetDlgItem(IDOK)->EnableWindow(m_Tree.GetParentItem(m_hSelected) != nullptr);
    const int i = int(m_Tree.GetItemData(m_hSelected));
    if (m_pFuncs && i >= 0 && i < m_iCount) {
        m_StrHelp = LgConvertTS(CString(m_pFuncs[i].help));
        SetDlgItemText(IDC_HELP_TEXT, m_StrHelp);
    }
}

void CDialogEDITZBGSHS::ChooseIfEnabled()
{
    if (GetDlgItem(IDOK)->IsWindowEnabled())
        OnOK();
}

void CDialogEDITZBGSHS::OnTreeDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    ChooseIfEnabled();
}

void CDialogEDITZBGSHS::OnTreeReturn(NMHDR*, LRESULT* pResult)
{
    *pResult = 1;
    ChooseIfEnabled();
}

BOOL CDialogEDITZBGSHS::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && pMsg->hwnd == m_Tree.GetSafeHwnd()) {
        ChooseIfEnabled();
        return TRUE;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CDialogEDITZBGSHS::OnOK()
{
    // Enter reaches OK through the dialog too: a category is no choice.
    if (!GetDlgItem(IDOK)->IsWindowEnabled())
        return;
    if (m_StrSelectedCaption.IsEmpty()) {
        ShowToastMessage(CLanguage::GetInistance().TranslateText(L"DialogEDITZBGSHS_120_0", L"请选择函数！"), 0, 2000);
        return;
    }
    EndDialog(IDOK);
}

BOOL CDialogEDITZBGSHS::OnHelpInfo(HELPINFO*)
{
    return TRUE;
}
