#include "dialog/blocks/DlgSetMerch.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "ioview/panels/IoViewWarrantsReport.h"
#include "ioview/hk/IoViewCBBCReport.h"
#include "ioview/options/IoViewOptionsReport.h"
#include "ioview/report/IoViewReport.h"
#include "quotemodel/Language.h"

#include <algorithm>
#include <vector>

namespace {

void Toast(const CString& StrText)
{
    ShowToastMessage(StrText, 0, 2000);
}

std::vector<int> SelectedIndexes(const CListBox& List)
{
    const int n = List.GetSafeHwnd() ? List.GetSelCount() : 0;
    std::vector<int> v(size_t(std::max(n, 0)));
    if (n > 0)
        List.GetSelItems(n, v.data());
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

// ---- CDlgAddGroupName -------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgAddGroupName, CDialogEx)

CDlgAddGroupName::CDlgAddGroupName(CWnd* pParent) : CDialogEx(IDD, pParent) {}

void CDlgAddGroupName::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_EDIT_NAME, m_StrName);
}

BOOL CDlgAddGroupName::OnInitDialog()
{
    CDialogEx::OnInitDialog();  // translated under template 894
    if (m_bColumnNameMode) {
        const CString StrText = CLanguage::GetInistance().TranslateText(L"dlgaddgroupname_95_0", L"栏目名称");
        SetWindowText(StrText);
        SetDlgItemText(IDC_LABEL, StrText);
    }
    return TRUE;
}

void CDlgAddGroupName::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    m_StrName.Trim();
    // A scheme without a name could neither be shown nor told apart.
    if (m_StrName.IsEmpty()) {
        Toast(LgConvertTS(L"名称不能为空!"));
        return;
    }
    if (m_bColumnNameMode)
        for (int i = 0; i < m_aRefused.GetSize(); ++i)
            if (m_aRefused[i] == m_StrName) {
                Toast(CLanguage::GetInistance().TranslateText(L"dlgaddgroupname_69_0", L"名称已存在, 请输入其他名称."));
                return;
            }
    EndDialog(IDOK);
}

// ---- CDlgSetMerch -----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgSetMerch, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgSetMerch, CDialogEx)
    ON_BN_CLICKED(IDC_BTN_ADD, &CDlgSetMerch::OnAddColumns)
    ON_BN_CLICKED(IDC_BTN_REMOVE, &CDlgSetMerch::OnRemoveColumns)
    ON_BN_CLICKED(IDC_BTN_UP, &CDlgSetMerch::OnMoveUp)
    ON_BN_CLICKED(IDC_BTN_DOWN, &CDlgSetMerch::OnMoveDown)
    ON_BN_CLICKED(IDC_BTN_NEW, &CDlgSetMerch::OnNewScheme)
    ON_BN_CLICKED(IDC_BTN_DELETE_SCHEME, &CDlgSetMerch::OnDeleteScheme)
    ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN_WIDTH, &CDlgSetMerch::OnDeltaPosWidth)
    ON_LBN_SELCHANGE(IDC_LIST_CHOSEN, &CDlgSetMerch::OnSelChangeChosen)
    ON_EN_CHANGE(IDC_EDIT_WIDTH, &CDlgSetMerch::OnChangeWidth)
    ON_EN_CHANGE(IDC_EDIT_FIXED, &CDlgSetMerch::OnChangeFixed)
    ON_CBN_SELCHANGE(IDC_COMBO, &CDlgSetMerch::OnSelChangeCombo)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDlgSetMerch::CDlgSetMerch(CWnd* pParent) : CDialogEx(IDD, pParent) {}

void CDlgSetMerch::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SPIN_FIXED, m_SpinFixed);
    DDX_Control(pDX, IDC_SPIN_WIDTH, m_SpinWidth);
    DDX_Control(pDX, IDC_LIST_AVAILABLE, m_ListAvailable);
    DDX_Control(pDX, IDC_LIST_CHOSEN, m_ListChosen);
    DDX_Control(pDX, IDC_COMBO, m_Combo);
    DDX_Text(pDX, IDC_EDIT_WIDTH, m_uiWidth);
    DDV_MinMaxUInt(pDX, m_uiWidth, 0, kMaxWidth);
    DDX_Text(pDX, IDC_EDIT_FIXED, m_iFixCount);
}

BOOL CDlgSetMerch::OnInitDialog()
{
    CDialogEx::OnInitDialog();  // translated under template 158
    CReportScheme::Instance()->GetAllReportHeadData(m_mapSchemes, 0);
    m_SpinWidth.SetBuddy(GetDlgItem(IDC_EDIT_WIDTH));
    m_SpinWidth.SetRange32(0, kMaxWidth);
    m_SpinWidth.SetPos(100);
    m_SpinFixed.SetBuddy(GetDlgItem(IDC_EDIT_FIXED));
    m_SpinFixed.SetRange32(0, kMaxFixed);
    m_SpinFixed.SetPos(3);
    m_ListChosen.SetFocus();
    const int iType = FindActiveReportType();
    if (iType >= 0)
        m_iReportType = iType;
    FillSchemeCombo(GetReportTypeSchemeName(m_iReportType));
    if (m_iLocked)
        m_Combo.EnableWindow(FALSE);
    return TRUE;
}

int CDlgSetMerch::FindActiveReportType() const
{
    auto* pFrame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
    CIoViewBase* pView = pFrame ? pFrame->GetActiveIoView() : nullptr;
    if (!pView)
        return -1;
    if (auto* pReport = DYNAMIC_DOWNCAST(CIoViewReport, pView))
        return pReport->GetReportType();
    if (auto* pCbbc = DYNAMIC_DOWNCAST(CIoViewCBBCReport, pView))
        return pCbbc->GetReportType();
    if (DYNAMIC_DOWNCAST(CIoViewOptionsReport, pView))
        return 12;
    if (DYNAMIC_DOWNCAST(CIoViewWarrantsReport, pView))
        return 7;
    return -1;
}

INT_PTR CDlgSetMerch::AskSchemeName(const CStringArray& aRefused, CString& StrName)
{
    CDlgAddGroupName Dlg(this);
    Dlg.m_bColumnNameMode = 1;
    Dlg.SetExistingNames(aRefused);
    const INT_PTR iResult = Dlg.DoModal();
    StrName = Dlg.GetName();
    return iResult;
}

CString CDlgSetMerch::DisplayOf(const CString& StrName)
{
    return CLanguage::GetInistance().TranslateText(StrName, StrName);
}

CString CDlgSetMerch::GetReportTypeSchemeName(int iReportType)
{
    if (iReportType < 0 || iReportType > CReportScheme::kLastBuiltInSchemeId)
        return CString();
    const CString StrName = CReportScheme::GetReportHeadName(iReportType);
    return DisplayOf(StrName);
}

void CDlgSetMerch::FillSchemeCombo(const CString& StrPreferred)
{
    m_Combo.ResetContent();
    m_aComboNames.RemoveAll();
    CStringArray aNames;
    CReportScheme::GetAllHeadNames(m_mapSchemes, aNames);
    for (int i = 0; i < aNames.GetSize(); ++i) {
        const CString StrShow = DisplayOf(aNames[i]);
        if (!StrPreferred.IsEmpty() && StrShow == StrPreferred) {
            m_Combo.InsertString(0, StrShow);
            m_aComboNames.InsertAt(0, aNames[i]);
        } else {
            m_Combo.AddString(StrShow);
            m_aComboNames.Add(aNames[i]);
        }
    }
    m_Combo.SetCurSel(0);
    FillHeadLists();
}

bool CDlgSetMerch::GetCurrentScheme(CString& StrName) const
{
    if (!m_Combo.GetSafeHwnd())
        return false;
    const int iSel = m_Combo.GetCurSel();
    if (iSel >= 0 && iSel < m_aComboNames.GetSize()) {
        StrName = m_aComboNames[iSel];
    } else {
        m_Combo.GetWindowText(StrName);
    }
    return !StrName.IsEmpty() && m_mapSchemes.count(StrName) != 0;
}

T_HeadNode* CDlgSetMerch::CurrentScheme()
{
    CString StrName;
    return GetCurrentScheme(StrName) ? &m_mapSchemes[StrName] : nullptr;
}

void CDlgSetMerch::FillHeadLists()
{
    T_HeadNode* pScheme = CurrentScheme();
    if (!pScheme)
        return;
    m_bFilling = true;
    SetRedraw(FALSE);
    if (CWnd* pDelete = GetDlgItem(IDC_BTN_DELETE_SCHEME))
        pDelete->EnableWindow(!pScheme->m_bSystem);
    CStringArray aChosen;
    for (const T_HeadInfo& Head : pScheme->m_aHeads)
        aChosen.Add(Head.m_StrHeadNameCn);
    CReportScheme::GetHead(aChosen, m_aAvailableNames);
    m_ListChosen.ResetContent();
    for (int i = 0; i < aChosen.GetSize(); ++i)
        m_ListChosen.AddString(DisplayOf(aChosen[i]));
    m_ListAvailable.ResetContent();
    for (int i = 0; i < m_aAvailableNames.GetSize(); ++i)
        m_ListAvailable.AddString(DisplayOf(m_aAvailableNames[i]));
    m_uiWidth = pScheme->m_aHeads.empty() ? UINT(kEmptySchemeWidth) : UINT(std::max(0, pScheme->m_aHeads[0].m_iHeadWidth));
    m_iFixCount = pScheme->m_iFixCol;
    UpdateData(FALSE);
    SetRedraw(TRUE);
    Invalidate();
    m_bFilling = false;
}

void CDlgSetMerch::OnSelChangeCombo()
{
    const int iSel = m_Combo.GetCurSel();
    if (iSel >= 0 && iSel < m_aComboNames.GetSize())
        FillHeadLists();
}

void CDlgSetMerch::OnAddColumns()
{
    T_HeadNode* pScheme = CurrentScheme();
    const std::vector<int> aSel = SelectedIndexes(m_ListAvailable);
    if (!pScheme || aSel.empty())
        return;
    for (int i : aSel) {
        if (i >= m_aAvailableNames.GetSize())
            continue;
        const CString StrName = m_aAvailableNames[i];  // stored, never read back from the list
        m_ListChosen.AddString(DisplayOf(StrName));
        T_HeadInfo Head;
        Head.m_eReportHeader = CReportScheme::GetReportHeaderEType(StrName);
        Head.m_iHeadWidth = CReportScheme::GetReportColDefaultWidth(Head.m_eReportHeader);
        Head.m_StrHeadNameCn = CReportScheme::GetReportHeaderCnName(Head.m_eReportHeader);
        Head.m_StrHeadNameEn = CReportScheme::GetReportHeaderEnName(Head.m_eReportHeader);
        pScheme->m_aHeads.push_back(Head);
    }
    for (auto it = aSel.rbegin(); it != aSel.rend(); ++it) {
        m_ListAvailable.DeleteString(UINT(*it));
        if (*it < m_aAvailableNames.GetSize())
            m_aAvailableNames.RemoveAt(*it);
    }
}

void CDlgSetMerch::OnRemoveColumns()
{
    T_HeadNode* pScheme = CurrentScheme();
    const std::vector<int> aSel = SelectedIndexes(m_ListChosen);
    if (!pScheme || aSel.empty())
        return;
    if (int(aSel.size()) >= m_ListChosen.GetCount()) {
        Toast(CLanguage::GetInistance().TranslateText(L"dlgsetmerch_366_0", L"不允许全部删除!"));
        return;
    }
    for (int i : aSel) {
        if (i >= int(pScheme->m_aHeads.size()))
            continue;
        const CString StrName = pScheme->m_aHeads[size_t(i)].m_StrHeadNameCn;
        m_ListAvailable.AddString(DisplayOf(StrName));
        m_aAvailableNames.Add(StrName);
    }
    for (auto it = aSel.rbegin(); it != aSel.rend(); ++it) {
        m_ListChosen.DeleteString(UINT(*it));
        if (*it < int(pScheme->m_aHeads.size()))
            pScheme->m_aHeads.erase(pScheme->m_aHeads.begin() + *it);
    }
}

void CDlgSetMerch::MoveColumn(int iStep)
{
    T_HeadNode* pScheme = CurrentScheme();
    if (!pScheme || m_ListChosen.GetSelCount() != 1)
        return;
    const int iFrom = m_ListChosen.GetCaretIndex();
    const int iTo = iFrom + iStep;
    if (iFrom < 0 || iTo < 0 || iTo >= m_ListChosen.GetCount() || iTo >= int(pScheme->m_aHeads.size()) ||
        iFrom >= int(pScheme->m_aHeads.size()))
        return;
    CString StrText;
    m_ListChosen.GetText(iFrom, StrText);
    m_ListChosen.DeleteString(UINT(iFrom));
    m_ListChosen.InsertString(iTo, StrText);
    m_ListChosen.SetSel(iTo, TRUE);
    m_ListChosen.SetCaretIndex(iTo);
    std::swap(pScheme->m_aHeads[size_t(iFrom)], pScheme->m_aHeads[size_t(iTo)]);
}

void CDlgSetMerch::OnMoveUp()
{
    MoveColumn(-1);
}

void CDlgSetMerch::OnMoveDown()
{
    MoveColumn(1);
}

void CDlgSetMerch::OnSelChangeChosen()
{
    T_HeadNode* pScheme = CurrentScheme();
    const int iCaret = m_ListChosen.GetCaretIndex();
    if (!pScheme || iCaret < 0 || iCaret >= int(pScheme->m_aHeads.size()))
        return;
    m_uiWidth = UINT(std::max(0, pScheme->m_aHeads[size_t(iCaret)].m_iHeadWidth));
    CString StrWidth;
    StrWidth.Format(L"%d", int(m_uiWidth));
    m_bFilling = true;
    SetDlgItemText(IDC_EDIT_WIDTH, StrWidth);
    m_bFilling = false;
}

void CDlgSetMerch::OnChangeWidth()
{
    if (m_bFilling || !m_ListChosen.GetSafeHwnd())
        return;
    if (!UpdateData(TRUE))
        return;  // outside 0..500: told, nothing stored
    T_HeadNode* pScheme = CurrentScheme();
    const int iCaret = m_ListChosen.GetCaretIndex();
    if (pScheme && iCaret >= 0 && iCaret < int(pScheme->m_aHeads.size()))
        pScheme->m_aHeads[size_t(iCaret)].m_iHeadWidth = int(m_uiWidth);
}

void CDlgSetMerch::OnChangeFixed()
{
    if (m_bFilling || !m_ListChosen.GetSafeHwnd())
        return;
    if (!UpdateData(TRUE))
        return;
    T_HeadNode* pScheme = CurrentScheme();
    const int iCaret = m_ListChosen.GetCaretIndex();
    if (pScheme && iCaret >= 0 && iCaret < int(pScheme->m_aHeads.size()))
        pScheme->m_iFixCol = m_iFixCount;
}

void CDlgSetMerch::OnDeltaPosWidth(NMHDR* pNMHDR, LRESULT* pResult)
{
    (void)pNMHDR;
    *pResult = 0;
}

void CDlgSetMerch::OnNewScheme()
{
    CStringArray aRefused;
    int iHighest = kFirstUserSchemeId;
    for (const auto& [StrName, Node] : m_mapSchemes) {
        aRefused.Add(StrName);
        const CString StrShow = DisplayOf(StrName);
        if (StrShow != StrName)
            aRefused.Add(StrShow);
        iHighest = std::max(iHighest, int(Node.m_iId));
    }
    CString StrName;
    if (AskSchemeName(aRefused, StrName) != IDOK || StrName.IsEmpty())
        return;
    T_HeadNode Node;
    Node.m_iFixCol = 3;
    Node.m_bSystem = 0;
    Node.m_iFlag = 1;
    Node.m_iId = iHighest + 1;
    Node.m_StrName = StrName;
    m_mapSchemes[StrName] = Node;
    FillSchemeCombo(DisplayOf(StrName));  // the combo compares what it shows
}

void CDlgSetMerch::OnDeleteScheme()
{
    CString StrName;
    if (!GetCurrentScheme(StrName) || m_mapSchemes[StrName].m_bSystem)
        return;
    const CString StrText = CLanguage::GetInistance().TranslateText(L"dlgsetmerch_513_0", L"确认删除");
    // A question the user can answer no to (an OK-only box would leave him no way back).
    if (TipsMessageBox(StrText, AfxGetAppName(), MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2, true) != IDYES)
        return;
    m_mapSchemes.erase(StrName);
    FillSchemeCombo(CString());
}

void CDlgSetMerch::OnOK()
{
    CReportScheme::Instance()->ReSetAllReportHeadData(m_mapSchemes);
    EndDialog(IDOK);
}

BOOL CDlgSetMerch::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        CDialogEx::OnClose();  // closes without saving
        return CDialogEx::PreTranslateMessage(pMsg);
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)
        return TRUE;
    return CDialogEx::PreTranslateMessage(pMsg);
}

HBRUSH CDlgSetMerch::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hBrush = CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
    if (nCtlColor == CTLCOLOR_STATIC && pWnd && pWnd->GetDlgCtrlID() != IDC_EDIT_WIDTH &&
        pWnd->GetDlgCtrlID() != IDC_EDIT_FIXED)
        pDC->SetTextColor(RGB(0, 0, 255));
    return hBrush;
}
