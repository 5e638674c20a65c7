/*
 * Runs a dialog that takes a page name and manages the listed pages. FillCfmList loads the rows
 * from the page manager, and the selected row's text is later resolved back to a page record. That
 * record's state flags decide both the button's caption and what a click on it may do. After a
 * deletion or restoration the list is built again, while OK closes the dialog only once the
 * trimmed name has passed its checks.
 */
#include "common/DlgCfmName.h"

#include "app/AppServices.h"
#include "ctrlpack/FaceScheme.h"
#include "quotemodel/Language.h"

// ---- CCfmListBox ------------------------------------------------------------------------

void CCfmListBox::SetItemColor(int iIndex, COLORREF clrText, COLORREF clrBk, int iKind)
{
    // InsertString reports failure as a negative index, which is ignored here.
    if (iIndex < 0)
        return;
    // Colours are stored by row index, so setting row 5 of an empty table creates rows 0 to 5, the
    // gaps holding the system window colours.
    if (size_t(iIndex) >= m_aColors.size())
        m_aColors.resize(size_t(iIndex) + 1, T_ItemColor{::GetSysColor(COLOR_WINDOWTEXT), ::GetSysColor(COLOR_WINDOW), 0});
    m_aColors[size_t(iIndex)] = T_ItemColor{clrText, clrBk, iKind};
    if (m_hWnd)
        Invalidate(FALSE);
}

const CCfmListBox::T_ItemColor* CCfmListBox::GetItemColor(int iIndex) const
{
    // The pointer refers into the vector, so it must not be kept across SetItemColor or
    // ResetItems, which can move or drop the entries.
    return iIndex >= 0 && size_t(iIndex) < m_aColors.size() ? &m_aColors[size_t(iIndex)] : nullptr;
}

void CCfmListBox::ResetItems()
{
    // Colours and rows go together; a leftover entry would colour whichever new row took its
    // index.
    m_aColors.clear();
    if (m_hWnd)
        ResetContent();
}

void CCfmListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = 18;
}

void CCfmListBox::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CRect rc(lpDIS->rcItem);
    const int iItem = int(lpDIS->itemID);
    // Windows passes item ID -1 when an empty list needs drawing, for instance for focus; only the
    // background is painted then.
    if (iItem < 0 || iItem >= GetCount()) {
        pDC->FillSolidRect(rc, m_clrList);
        return;
    }
    const T_ItemColor* pColor = GetItemColor(iItem);
    COLORREF clrText = pColor ? pColor->m_clrText : ::GetSysColor(COLOR_WINDOWTEXT);
    COLORREF clrBk = pColor ? pColor->m_clrBk : m_clrList;
    // Selection overrides the row's own colours, so the selected row always has the system
    // highlight.
    if (lpDIS->itemState & ODS_SELECTED) {
        clrBk = ::GetSysColor(COLOR_HIGHLIGHT);
        clrText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    pDC->FillSolidRect(rc, clrBk);
    CString StrText;
    // The text comes from the list box itself, so the control needs the LBS_HASSTRINGS style.
    GetText(iItem, StrText);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(clrText);
    CFont* pOld = pDC->SelectObject(GetFont());
    CRect rcText = rc;
    rcText.left += 4;
    pDC->DrawText(StrText, rcText, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    // The font belongs to the control, so the previous one goes back into the DC before returning.
    pDC->SelectObject(pOld);
    if (lpDIS->itemState & ODS_FOCUS)
        pDC->DrawFocusRect(rc);
}

// ---- CDlgCfmName ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgCfmName, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgCfmName, CDialogEx)
    ON_LBN_SELCHANGE(IDC_LIST_CFM, &CDlgCfmName::OnSelChangeList)
    ON_BN_CLICKED(IDC_BTN_DELETE, &CDlgCfmName::OnBtnDelete)
    ON_LBN_DBLCLK(IDC_LIST_CFM, &CDlgCfmName::OnDblClkList)
END_MESSAGE_MAP()

CDlgCfmName::CDlgCfmName(CWnd* pParent) : CDialogEx(IDD, pParent, 0, 0xFFFFFF) {}

CDlgCfmName::~CDlgCfmName() = default;

CString CDlgCfmName::GetName() const
{
    // Trims a copy, leaving the member as it is.
    CString StrName = m_StrName;
    StrName.Trim();
    return StrName;
}

void CDlgCfmName::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EDIT_NAME, m_EditName);
    DDX_Control(pDX, IDC_LIST_CFM, m_ListCfm);
    // Works in both directions: the member fills the edit box at start, and UpdateData(TRUE) in
    // OnOK reads it back.
    DDX_Text(pDX, IDC_EDIT_NAME, m_StrName);
}

BOOL CDlgCfmName::OnInitDialog()
{
    CDialogEx::OnInitDialog();  // translates the texts under template 175 too
    if (!AfxGetApp()) {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    FillCfmList();
    // The dialog opens with no page chosen, so the delete button starts disabled.
    m_ListCfm.SetCurSel(-1);
    SetIsNeedDragScale(FALSE);
    return TRUE;
}

void CDlgCfmName::FillCfmList()
{
    CFaceScheme* pScheme = CFaceScheme::Instance();
    const COLORREF clrText = pScheme->GetSysColor(1);
    const COLORREF clrBk = pScheme->GetSysColor(0);
    m_ListCfm.ResetItems();

    const CCfmManager& Manager = CCfmManager::Instance();
    CCfmManager::CfmMap mapPages;
    // The first pass adds the user's pages and the second the system ones, which gives the order
    // of the rows.
    for (int iPass = 0; iPass < 2; ++iPass) {
        if (iPass == 0)
            Manager.GetUserOnlyCfmList(mapPages);
        else
            Manager.GetSystemCfmList(mapPages);
        for (const auto& [StrName, Info] : mapPages) {
            if (Info.m_bSecret != 0)
                continue;
            // The user's own page registered before its first save (the first login's
            // default page) has nothing to open yet.
            if (iPass == 0 && ::GetFileAttributesW(Info.m_StrPath) == INVALID_FILE_ATTRIBUTES)
                continue;
            // Index -1 appends, and InsertString does not sort even in a sorted list, so the pass
            // order and the colour indexes hold.
            const int iIndex = m_ListCfm.InsertString(-1, LgConvertTS(Info.m_StrShowName));
            m_ListCfm.SetItemColor(iIndex, clrText, clrBk,
                                   Info.m_bSystem ? CCfmListBox::kKindSystemPage : CCfmListBox::kKindUserPage);
        }
    }
    m_ListCfm.m_clrList = ::GetSysColor(COLOR_WINDOW);
    // Emptying the list drops the selection without an LBN_SELCHANGE, so the button has to be
    // refreshed here.
    UpdateDeleteButton();
}

bool CDlgCfmName::GetSelectedPage(T_CfmFileInfo& Info) const
{
    const int iSel = m_ListCfm.GetSafeHwnd() ? m_ListCfm.GetCurSel() : LB_ERR;
    if (iSel < 0)
        return false;
    CString StrText;
    m_ListCfm.GetText(iSel, StrText);
    // Rows hold only the converted display name, so the text is converted and looked up as a
    // display name to find the page's real name.
    const CString StrName = CCfmManager::Instance().FindCfmNameByShowName(CLanguage::ConvertTS(StrText, TRUE));
    return !StrName.IsEmpty() && CCfmManager::Instance().QueryCfm(StrName, &Info);
}

void CDlgCfmName::UpdateDeleteButton()
{
    CWnd* pButton = GetDlgItem(IDC_BTN_DELETE);
    if (!pButton)
        return;
    T_CfmFileInfo Info;
    // No selection or an unknown page counts as flags 0, which leads to the disabled button below.
    const int iFlags = GetSelectedPage(Info) ? CCfmManager::Instance().GetCfmStateFlags(Info) : 0;
    // Tested first, so a changed system page offers restoring rather than deleting.
    if (iFlags & CCfmManager::kStateUserCopyOfSystem) {
        pButton->EnableWindow(TRUE);
        pButton->SetWindowText(LgConvertTS(L"恢复"));
    } else if (iFlags & CCfmManager::kStateUserOwn) {
        pButton->EnableWindow(TRUE);
        pButton->SetWindowText(LgConvertTS(L"删除"));
    } else {
        pButton->SetWindowText(LgConvertTS(L"删除"));
        pButton->EnableWindow(FALSE);
    }
}

void CDlgCfmName::OnSelChangeList()
{
    UpdateDeleteButton();
}

// A double click neither accepts the dialog nor copies the page's name into the edit box.
void CDlgCfmName::OnDblClkList() {}

void CDlgCfmName::OnBtnDelete()
{
    T_CfmFileInfo Info;
    if (!GetSelectedPage(Info))
        return;
    // The flags are read again at the click instead of relying on the button having been enabled.
    const int iFlags = CCfmManager::Instance().GetCfmStateFlags(Info);
    CString StrText;
    if (!(iFlags & (CCfmManager::kStateUserOwn | CCfmManager::kStateUserCopyOfSystem))) {
        StrText.Format(L"不能删除或者恢复工作页面: %s", Info.m_StrName.GetString());
        TipsMessageBox(StrText, L"提示", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (iFlags & CCfmManager::kStateUserOwn)
        StrText.Format(L"确认删除页面: %s", Info.m_StrName.GetString());
    else
        StrText.Format(L"确认恢复页面: %s\r\n确认将丢弃您以前对该页面所做的修改！", Info.m_StrName.GetString());
    // The second button, No, is the default, so pressing Enter by habit discards nothing.
    if (TipsMessageBox(StrText, L"提示", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    // The page's open frames are closed before its file is deleted, so that no window still shows
    // the page. Info is a local copy, so its name remains usable throughout.
    CCfmManager::Instance().CloseCfmFrames(Info.m_StrName, TRUE, FALSE);
    CCfmManager::Instance().DeleteUserCfm(Info.m_StrName, FALSE);
    // A full rebuild is used because a restored system page may still belong in the list, while a
    // deleted page does not.
    FillCfmList();
}

void CDlgCfmName::SelectNameText()
{
    // Selects the whole text, so typing replaces the refused name.
    m_EditName.SetSel(0, -1);
    m_EditName.SetFocus();
}

void CDlgCfmName::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Trimming comes before both checks, so a name of blanks counts as empty and "  Main " is
    // validated as "Main".
    m_StrName.Trim();
    if (m_StrName.IsEmpty()) {
        TipsMessageBox(L"请输入页面名称", L"错误", MB_ICONINFORMATION);
        SelectNameText();
        return;
    }
    if (CCfmManager::Instance().ValidateCfmName(m_StrName) != CCfmManager::kNameOk) {
        CString StrText;
        StrText.Format(L"[%s]与系统关键字或者已存在的页面文件名字冲突!\r\n请重新命名", m_StrName.GetString());
        TipsMessageBox(StrText, L"错误", MB_ICONERROR);
        SelectNameText();
        return;
    }
    // Closes directly, since the data exchange was already done above and m_StrName now holds the
    // trimmed name.
    EndDialog(IDOK);
}

void CDlgCfmName::OnCancel()
{
    CDialogEx::OnCancel();
}
