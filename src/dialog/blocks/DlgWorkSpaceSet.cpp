#include "dialog/blocks/DlgWorkSpaceSet.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"
#include "ioview/base/IoViewManager.h"
#include "quotemodel/Language.h"

namespace {

const COLORREF kItemText = RGB(0, 0, 255);
const COLORREF kItemBk = RGB(200, 200, 200);

CString FileNameOf(const CString& StrPath)
{
    const int iSlash = std::max(StrPath.ReverseFind(L'\\'), StrPath.ReverseFind(L'/'));
    return StrPath.Mid(iSlash + 1);
}

bool FileExists(const CString& StrPath)
{
    const DWORD dw = ::GetFileAttributesW(StrPath);
    return dw != INVALID_FILE_ATTRIBUTES && !(dw & FILE_ATTRIBUTE_DIRECTORY);
}

void Toast(LPCWSTR pszText)
{
    ShowToastMessage(LgConvertTS(pszText), 0, 2000);
}

CMainFrame* MainFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

}  // namespace

// ---- CDlgWorkSpaceSet -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgWorkSpaceSet, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgWorkSpaceSet, CDialogEx)
    ON_WM_PAINT()
    ON_LBN_SELCHANGE(IDC_LIST, &CDlgWorkSpaceSet::OnSelChange)
    ON_LBN_DBLCLK(IDC_LIST, &CDlgWorkSpaceSet::OnOpenSelected)
    ON_BN_CLICKED(IDC_BTN_RESTORE, &CDlgWorkSpaceSet::OnRestoreDefault)
END_MESSAGE_MAP()

CDlgWorkSpaceSet::CDlgWorkSpaceSet(CWnd* pParent) : CDialogEx(IDD, pParent) {}

void CDlgWorkSpaceSet::SetFileLists(const CStringArray& aPaths, const CStringArray& aCaptions)
{
    m_aPaths.Copy(aPaths);
    m_aCaptions.Copy(aCaptions);
}

void CDlgWorkSpaceSet::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_List);
}

BOOL CDlgWorkSpaceSet::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);
    switch (m_iKind) {
    case kKindWorkspace: SetWindowText(LgConvertTS(L"所有工作区文件")); break;
    case kKindPageTemplate: SetWindowText(LgConvertTS(L"所有页面模板文件")); break;
    case kKindViewTemplate: SetWindowText(LgConvertTS(L"所有视图模板文件")); break;
    default: break;  // the template's caption
    }
    for (int i = 0; i < m_aCaptions.GetSize(); ++i) {
        const int iIndex = m_List.AddString(m_aCaptions[i]);
        m_List.SetItemColor(iIndex, kItemText, kItemBk, m_iKind);
    }
    if (m_List.GetCount() == 0)
        m_List.PostMessage(WM_LBUTTONDOWN, 0, 0);
    if (m_iKind == kKindWorkspace)
        for (int i = 0; i < m_aPaths.GetSize() && i < m_List.GetCount(); ++i)
            if (m_aPaths[i] == m_StrCurrentPath) {
                m_List.SetCurSel(i);
                break;
            }
    // The restore button follows the user's choices, not the pre-selection.
    if (CWnd* pButton = GetDlgItem(IDC_BTN_RESTORE))
        pButton->EnableWindow(FALSE);
    return TRUE;
}

void CDlgWorkSpaceSet::OnPaint()
{
    ValidateRect(nullptr);
}

bool CDlgWorkSpaceSet::GetSelectedPath(CString& StrPath) const
{
    const int iSel = m_List.GetSafeHwnd() ? m_List.GetCurSel() : LB_ERR;
    if (iSel < 0 || iSel >= m_aPaths.GetSize())
        return false;
    StrPath = m_aPaths[iSel];
    return true;
}

void CDlgWorkSpaceSet::UpdateRestoreButton()
{
    if (m_iKind != kKindWorkspace)
        return;
    CString StrPath;
    const bool bPublic =
        GetSelectedPath(StrPath) && FileExists(CPathFactory::GetPublicWorkspacePath() + FileNameOf(StrPath));
    if (CWnd* pButton = GetDlgItem(IDC_BTN_RESTORE))
        pButton->EnableWindow(bPublic);
}

void CDlgWorkSpaceSet::OnSelChange()
{
    UpdateRestoreButton();
}

CDlgWorkSpaceSet::OpenResult CDlgWorkSpaceSet::OpenSelected()
{
    CString StrPath;
    if (!GetSelectedPath(StrPath))
        return kNothingSelected;
    // The file is read and checked before the open pages are closed: one that cannot be
    // opened leaves them as they were.
    CXmlDocument Doc;
    if (!ReadTemplateFile(StrPath, Doc))
        return kRefused;
    if (m_iKind == kKindWorkspace)
        SaveAndCloseAllPages();
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ApplyTemplateFile(StrPath, Doc);
    return kOpened;
}

void CDlgWorkSpaceSet::OnOpenSelected()
{
    if (OpenSelected() == kOpened)
        EndDialog(IDOK);
}

void CDlgWorkSpaceSet::OnOK()
{
    // A file refused stays listed for the user to choose another.
    if (OpenSelected() != kRefused)
        EndDialog(IDOK);
}

bool CDlgWorkSpaceSet::ReadTemplateFile(const CString& StrPath, CXmlDocument& Doc)
{
    if (!FileExists(StrPath)) {
        Toast(L"您所查看的页面文件不存在!");
        return false;
    }
    TiXmlElement* pRoot = Doc.LoadFile(LPCWSTR(StrPath)) ? Doc.RootElement() : nullptr;
    const char* pszData = pRoot ? pRoot->Attribute(GetXmlRootElementAttrData()) : nullptr;
    const CString StrData = pszData ? CString(CA2W(pszData, CP_UTF8)) : CString();
    if (m_iKind == kKindWorkspace && (!pRoot || StrData.CompareNoCase(L"WorkSpace") != 0)) {
        Toast(L"文件解析出错,请选择其他工作区文件!");
        return false;
    }
    if (m_iKind == kKindViewTemplate && (!pRoot || StrData.CompareNoCase(L"IoViewManger") != 0)) {
        Toast(L"文件解析出错,请选择其他视图组合文件!");
        return false;
    }
    return pRoot != nullptr;
}

bool CDlgWorkSpaceSet::ApplyTemplateFile(const CString& StrPath, CXmlDocument& Doc)
{
    if (m_iKind == kKindWorkspace) {
        m_StrCurrentPath = StrPath;
        return RestoreWorkspace(StrPath);
    }
    if (m_iKind == kKindViewTemplate)
        return ApplyViewTemplate(Doc.RootElement() ? Doc.RootElement()->FirstChildElement() : nullptr);
    return true;  // page templates are only listed
}

bool CDlgWorkSpaceSet::LoadTemplateFile(const CString& StrPath)
{
    CXmlDocument Doc;
    return ReadTemplateFile(StrPath, Doc) && ApplyTemplateFile(StrPath, Doc);
}

void CDlgWorkSpaceSet::OnRestoreDefault()
{
    if (m_iKind != kKindWorkspace)
        return;
    CString StrPath;
    if (!GetSelectedPath(StrPath))
        return;
    const CString StrPublic = CPathFactory::GetPublicWorkspacePath() + FileNameOf(StrPath);
    // A public copy that cannot be opened replaces nothing and closes nothing.
    CXmlDocument Doc;
    if (!ReadTemplateFile(StrPublic, Doc))
        return;
    // The public copy takes the file's place in one step; a failed copy leaves it as it was.
    const CString StrTemp = StrPath + L".restore";
    if (!::CopyFileW(StrPublic, StrTemp, FALSE) || !::MoveFileExW(StrTemp, StrPath, MOVEFILE_REPLACE_EXISTING)) {
        ::DeleteFileW(StrTemp);
        Toast(L"您所查看的页面文件不存在!");
        return;
    }
    SaveAndCloseAllPages();
    ShowWindow(SW_HIDE);
    ApplyTemplateFile(StrPath, Doc);
    EndDialog(IDCANCEL);
}

void CDlgWorkSpaceSet::SaveAndCloseAllPages()
{
    if (CMainFrame* pFrame = MainFrame())
        pFrame->SaveAndCloseAllPages();
}

bool CDlgWorkSpaceSet::RestoreWorkspace(const CString& StrPath)
{
    CMainFrame* pFrame = MainFrame();
    return pFrame && pFrame->RestoreWorkspaceFromDialog(StrPath);
}

bool CDlgWorkSpaceSet::ApplyViewTemplate(TiXmlElement* pElement)
{
    return m_pTarget && pElement && m_pTarget->FromXml(pElement) != 0;
}

// ---- CDlgWspName ------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgWspName, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgWspName, CDialogEx)
    ON_LBN_DBLCLK(IDC_LIST, &CDlgWspName::OnListDblClk)
    ON_BN_CLICKED(IDC_BTN_DELETE, &CDlgWspName::OnDeleteFile)
END_MESSAGE_MAP()

CDlgWspName::CDlgWspName(CWnd* pParent) : CDialogEx(IDD, pParent) {}

void CDlgWspName::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EDIT_NAME, m_EditName);
    DDX_Control(pDX, IDC_LIST, m_List);
    DDX_Text(pDX, IDC_EDIT_NAME, m_StrName);
}

BOOL CDlgWspName::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);
    m_aPaths.RemoveAll();
    m_aOldEntries.clear();
    m_List.ResetContent();
    // The catalogue's order; old-format entries are only kept to refuse their names.
    for (const T_WspFileInfo& Info : m_aEntries) {
        if (Info.IsVersion100()) {
            m_aOldEntries.push_back(Info);
            continue;
        }
        m_aPaths.Add(Info.m_StrPath);
        const int iIndex = m_List.AddString(Info.m_StrShowName);
        m_List.SetItemColor(iIndex, kItemText, kItemBk, m_iItemKind);
    }
    if (m_List.GetCount() == 0)
        m_List.PostMessage(WM_LBUTTONDOWN, 0, 0);
    m_EditName.SetFocus();
    return FALSE;  // the focus is set
}

int CDlgWspName::IsNameListed(const CString& StrName) const
{
    for (int i = 0; i < m_List.GetCount(); ++i) {
        CString StrText;
        m_List.GetText(i, StrText);
        if (StrText.CompareNoCase(StrName) == 0)
            return i;
    }
    return -1;
}

bool CDlgWspName::IsOldVersionName(const CString& StrName) const
{
    const CString StrPrefix = StrName + L".";
    for (const T_WspFileInfo& Info : m_aOldEntries) {
        CString StrTitle = FileNameOf(Info.m_StrPath);
        if (StrTitle.Left(StrPrefix.GetLength()) == StrPrefix || Info.m_StrShowName == StrName)
            return true;
    }
    return false;
}

void CDlgWspName::PrepareOverwrite(int iEntry)
{
    // The frame writes the new workspace over this file atomically: nothing is deleted here.
    if (m_List.GetCount() == m_aPaths.GetSize() && iEntry >= 0 && iEntry < m_aPaths.GetSize())
        m_StrOverwritePath = m_aPaths[iEntry];
}

void CDlgWspName::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_StrName.Trim();
    if (m_StrName.IsEmpty()) {
        Toast(L"名称不能为空!");
        return;
    }
    if (m_StrName.GetLength() > kMaxNameLength) {
        Toast(L"名称过长!");
        return;
    }
    static const wchar_t* const kReserved[] = {L".wsp", L".cfm", L".vmg", L"默认", L"system"};
    bool bReserved = IsOldVersionName(m_StrName);
    for (const wchar_t* pszWord : kReserved)
        bReserved = bReserved || m_StrName.Find(pszWord) >= 0;
    if (bReserved) {
        Toast(L"名称中包含系统关键字,请重新命名!");
        return;
    }
    m_iFlags |= kFlagNameAccepted;
    m_StrOverwritePath.Empty();
    const int iListed = IsNameListed(m_StrName);
    if (iListed >= 0) {
        if (TipsMessageBox(L"此文件已存在,是否覆盖?", NULL, MB_YESNO, true) != IDYES)
            return;
        PrepareOverwrite(iListed);
    }
    EndDialog(IDOK);
}

void CDlgWspName::OnListDblClk()
{
    const int iSel = m_List.GetCurSel();
    if (iSel < 0)
        return;
    if (TipsMessageBox(L"是否覆盖本文件?", NULL, MB_YESNO, true) != IDYES)
        return;
    m_List.GetText(iSel, m_StrName);
    m_EditName.SetWindowText(m_StrName);
    m_iFlags |= kFlagNameAccepted;
    PrepareOverwrite(iSel);
    EndDialog(IDOK);
}

void CDlgWspName::OnDeleteFile()
{
    const int iSel = m_List.GetCurSel();
    if (iSel < 0 || iSel >= m_aPaths.GetSize()) {
        Toast(L"请选中需要删除的工作区文件");
        return;
    }
    const CString StrPath = m_aPaths[iSel];
    if (StrPath.CompareNoCase(m_StrCurrentPath) == 0) {
        Toast(L"不能删除当前正在使用的工作区文件");
        return;
    }
    CString StrText, StrQuestion;
    m_List.GetText(iSel, StrText);
    StrQuestion.Format(L"确认删除文件: %s ?", StrText.GetString());
    if (TipsMessageBox(StrQuestion, NULL, MB_YESNO, true) != IDYES)
        return;
    m_iFlags |= kFlagFileDeleted;
    m_List.DeleteString(UINT(iSel));
    m_aPaths.RemoveAt(iSel);
    ::DeleteFileW(StrPath);
}
