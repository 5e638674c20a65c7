/*
 * Fills a list of pages from the page manager and turns the user's choice into either the names of
 * a page to open or the removal of his changes. In CDlgOpenWorksheet the selected entry's index
 * leads to a stored name, and the manager is asked for that name's record again whenever the
 * choice is used. CDlgRestoreWkSpace keeps copies of the records instead and finds them through
 * the rows' item data. Both hand their result to the caller through getters after IDOK.
 */
#include "dialog/blocks/DlgOpenWorksheet.h"

#include "app/AppServices.h"
#include "ctrlpack/FaceScheme.h"
#include "quotemodel/Language.h"

namespace {

// Pages are kept in their file names; the lists show their display names.
bool IsSystemKind(const T_CfmFileInfo& Info)
{
    return Info.m_bSystem || Info.m_bFromSystem || Info.m_bHasSystemPage;
}

}  // namespace

// ---- CDlgOpenWorksheet ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgOpenWorksheet, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgOpenWorksheet, CDialogEx)
    ON_WM_PAINT()
    ON_LBN_SELCHANGE(IDC_LIST, &CDlgOpenWorksheet::OnSelChange)
    ON_LBN_DBLCLK(IDC_LIST, &CDlgOpenWorksheet::OnDblClk)
    ON_BN_CLICKED(IDC_BTN_RESTORE, &CDlgOpenWorksheet::OnRestoreDefault)
END_MESSAGE_MAP()

CDlgOpenWorksheet::CDlgOpenWorksheet(CWnd* pParent) : CDialogEx(IDD, pParent) {}

void CDlgOpenWorksheet::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_List);
}

BOOL CDlgOpenWorksheet::OnInitDialog()
{
    CDialogEx::OnInitDialog();  // translated under the template's number
    SetIsNeedDragScale(FALSE);
    SetWindowText(LgConvertTS(L"打开页面文件"));
    FillList();
    if (m_List.GetCount() > 0)
        m_List.SetCurSel(0);
    UpdateRestoreButton();
    return TRUE;
}

void CDlgOpenWorksheet::OnPaint()
{
    // No BeginPaint runs here, so the update region must be cleared by hand; otherwise Windows
    // would keep sending WM_PAINT.
    ValidateRect(nullptr);  // the controls draw everything
}

void CDlgOpenWorksheet::FillList()
{
    CFaceScheme* pScheme = CFaceScheme::Instance();
    const COLORREF clrText = pScheme->GetSysColor(1);
    const COLORREF clrBk = pScheme->GetSysColor(0);
    m_List.ResetContent();
    // An entry's index is also the index of its name in m_aNames, so the two are emptied together
    // and grow together in the loop below.
    m_aNames.clear();
    m_List.SetBkColor(clrBk);
    const CCfmManager& Manager = CCfmManager::Instance();
    CCfmManager::CfmMap mapPages;
    for (int iPass = 0; iPass < 2; ++iPass) {
        if (iPass == 0)
            Manager.GetUserOnlyCfmList(mapPages);
        else
            Manager.GetSystemCfmList(mapPages);
        for (const auto& [StrName, Info] : mapPages) {
            if (Info.m_bSecret)
                continue;
            // A page of the user's registered before its first save has nothing to open.
            if (iPass == 0 && ::GetFileAttributesW(Info.m_StrPath) == INVALID_FILE_ATTRIBUTES)
                continue;
            const int iIndex = m_List.AddString(LgConvertTS(Info.m_StrShowName));
            // The kind follows the record's flags and not the pass, so a page from the user's list
            // with one of the system flags set is still marked kKindSystemPage.
            m_List.SetItemColor(iIndex, clrText, clrBk, IsSystemKind(Info) ? kKindSystemPage : kKindUserPage);
            m_aNames.push_back(Info.m_StrName);
        }
    }
}

bool CDlgOpenWorksheet::GetSelectedCfm(T_CfmFileInfo& Info) const
{
    // The entry's stored page name: a display name read back from the screen could name
    // another page once converted between the scripts.
    const int iSel = m_List.GetSafeHwnd() ? m_List.GetCurSel() : LB_ERR;
    // LB_ERR is -1 and must be caught before the cast, which would make it a huge index. With
    // three names, entries 0 to 2 pass and 3 is refused.
    if (iSel < 0 || size_t(iSel) >= m_aNames.size())
        return false;
    return CCfmManager::Instance().QueryCfm(m_aNames[size_t(iSel)], &Info) != FALSE;
}

void CDlgOpenWorksheet::UpdateRestoreButton()
{
    T_CfmFileInfo Info;
    const bool bRestorable =
        GetSelectedCfm(Info) && (CCfmManager::Instance().GetCfmStateFlags(Info) & CCfmManager::kStateUserCopyOfSystem);
    if (CWnd* pButton = GetDlgItem(IDC_BTN_RESTORE))
        pButton->EnableWindow(bRestorable);
}

void CDlgOpenWorksheet::OnSelChange()
{
    UpdateRestoreButton();
}

void CDlgOpenWorksheet::OnDblClk()
{
    OnAccept(false);
}

void CDlgOpenWorksheet::OnOK()
{
    OnAccept(true);
}

// The flag matters just when the selection gives no page. OK then shows a message and keeps the
// dialog open, while a double click empties both names and still ends with IDOK, so a caller has
// to test the name and not the return value alone.
void CDlgOpenWorksheet::OnAccept(bool bFromOk)
{
    T_CfmFileInfo Info;
    if (!GetSelectedCfm(Info)) {
        if (bFromOk) {
            ShowToastMessage(LgConvertTS(L"请选择打开的页面!"), 0, 2000);
            return;
        }
        m_StrCfmName.Empty();
        m_StrCfmShowName.Empty();
    } else {
        m_StrCfmName = Info.m_StrName;
        m_StrCfmShowName = Info.m_StrShowName;
    }
    // Out of sight at once: the page opens while the dialog ends.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EndDialog(IDOK);
}

void CDlgOpenWorksheet::OnRestoreDefault()
{
    T_CfmFileInfo Info;
    // Tests the page again rather than relying on the button's state, and leaves silently when it
    // has no user copy of a system page.
    if (!GetSelectedCfm(Info) || !(CCfmManager::Instance().GetCfmStateFlags(Info) & CCfmManager::kStateUserCopyOfSystem))
        return;
    CString StrText;
    StrText.Format(L"确认恢复页面: %s\r\n确认将丢弃您以前对该页面所做的修改！", Info.m_StrName.GetString());
    if (TipsMessageBox(StrText, L"提示", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, true) != IDYES)
        return;
    CCfmManager::Instance().DeleteUserCfm(Info.m_StrName, FALSE);
    UpdateRestoreButton();
}

// ---- CDlgRestoreWkSpace -----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgRestoreWkSpace, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgRestoreWkSpace, CDialogEx)
END_MESSAGE_MAP()

CDlgRestoreWkSpace::CDlgRestoreWkSpace(CWnd* pParent) : CDialogEx(IDD, pParent)
{
    m_ReopenCfm.m_StrName.Empty();
}

void CDlgRestoreWkSpace::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_List);
}

BOOL CDlgRestoreWkSpace::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetIsNeedDragScale(FALSE);
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    m_List.InsertColumn(0, LgConvertTS(L"系统屏幕列表"), LVCFMT_LEFT, 260);
    m_aCfms.clear();
    CCfmManager::CfmMap mapSystem;
    CCfmManager::Instance().GetSystemCfmList(mapSystem);
    for (const auto& [StrName, Info] : mapSystem)
        m_aCfms.push_back(Info);
    for (size_t i = 0; i < m_aCfms.size(); ++i) {
        const int iRow = m_List.InsertItem(int(i), LgConvertTS(m_aCfms[i].m_StrShowName));
        m_List.SetItemData(iRow, DWORD_PTR(i));
    }
    return TRUE;
}

// With nothing ticked the dialog ends with IDOK at once, without a question and with an empty
// reopen name. A No to the question leaves the dialog open with its ticks.
void CDlgRestoreWkSpace::OnOK()
{
    std::vector<int> aTicked;
    for (int i = 0; i < m_List.GetItemCount(); ++i)
        if (m_List.GetCheck(i))
            aTicked.push_back(i);
    if (aTicked.empty()) {
        EndDialog(IDOK);
        return;
    }
    if (TipsMessageBox(L"确认恢复系统页面，确认将丢弃您以前对该页面所做的修改！", L"提示",
                       MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, true) != IDYES)
        return;
    CCfmManager& Manager = CCfmManager::Instance();
    for (int iRow : aTicked) {
        const size_t iIndex = size_t(m_List.GetItemData(iRow));
        if (iIndex >= m_aCfms.size())
            continue;
        const T_CfmFileInfo Info = m_aCfms[iIndex];
        // A match replaces the whole record, and with no match m_ReopenCfm keeps the empty name
        // set by the constructor, which tells the caller that nothing has to be opened again.
        if (IsActivePage(Info.m_StrName))
            m_ReopenCfm = Info;
        Manager.DeleteUserCfm(Info.m_StrName, TRUE);
    }
    EndDialog(IDOK);
}

bool CDlgRestoreWkSpace::IsActivePage(const CString& StrName) const
{
    return CCfmManager::Instance().IsActiveCfm(StrName);
}
