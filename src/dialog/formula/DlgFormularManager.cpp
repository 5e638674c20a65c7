/*
 * Shows the formula library in four panes, two lists and two trees, and lets the user create,
 * change, delete, mark, search and sort formulas. The item data of a formula's row or leaf is the
 * formula pointer itself, and GetCurrentSelection reads it back from the current pane. A command
 * changes one of the library's stores, tells the views and user blocks, and ends in RefreshAll,
 * which rebuilds the panes; m_aStrRemembered carries each pane's selection across by name. In
 * select mode only the first list is filled, and OnOK leaves the chosen formula in
 * m_pSelectedFormula.
 */
#include "dialog/formula/DlgFormularManager.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/HotKey.h"
#include "commonlib/Pelling.h"
#include "ctrlpack/NewMenu.h"
#include "dialog/formula/DlgFormularPwd.h"
#include "dialog/formula/DlgIndexSearch.h"
#include "dialog/formula/TaiKlineDlgEditScreenStock.h"
#include "indicalc/FormulaLib.h"
#include "quotemodel/Language.h"

#include <memory>

IMPLEMENT_DYNAMIC(CDlgFormularManager, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgFormularManager, CDialogEx)
ON_BN_CLICKED(CDlgFormularManager::IDC_RADIO_ALL, &CDlgFormularManager::OnRadioAll)
ON_BN_CLICKED(CDlgFormularManager::IDC_RADIO_GROUP, &CDlgFormularManager::OnRadioGroup)
ON_BN_CLICKED(CDlgFormularManager::IDC_RADIO_SYSTEM, &CDlgFormularManager::OnRadioSystem)
ON_BN_CLICKED(CDlgFormularManager::IDC_RADIO_USER, &CDlgFormularManager::OnRadioUser)
ON_BN_CLICKED(CDlgFormularManager::IDC_NEW, &CDlgFormularManager::OnBtnNew)
ON_COMMAND_RANGE(CDlgFormularManager::ID_NEW_INDEX, CDlgFormularManager::ID_NEW_CLRKLINE,
                 &CDlgFormularManager::OnNewCommand)
ON_BN_CLICKED(CDlgFormularManager::IDC_MODIFY, &CDlgFormularManager::OnBtnModify)
ON_BN_CLICKED(CDlgFormularManager::IDC_DELETE, &CDlgFormularManager::OnBtnDelete)
ON_BN_CLICKED(CDlgFormularManager::IDC_OFTEN, &CDlgFormularManager::OnBtnOften)
ON_BN_CLICKED(CDlgFormularManager::IDC_IMPORT, &CDlgFormularManager::OnBtnImport)
ON_BN_CLICKED(CDlgFormularManager::IDC_EXPORT, &CDlgFormularManager::OnBtnExport)
ON_BN_CLICKED(CDlgFormularManager::IDC_SEARCH, &CDlgFormularManager::OnBtnSearch)
ON_NOTIFY(LVN_COLUMNCLICK, CDlgFormularManager::IDC_LIST_ALL, &CDlgFormularManager::OnListColumnClick)
ON_NOTIFY(LVN_COLUMNCLICK, CDlgFormularManager::IDC_LIST_USER, &CDlgFormularManager::OnListColumnClick)
ON_NOTIFY(NM_CLICK, CDlgFormularManager::IDC_LIST_USER, &CDlgFormularManager::OnUserListClick)
ON_NOTIFY(NM_DBLCLK, CDlgFormularManager::IDC_LIST_ALL, &CDlgFormularManager::OnListDblClick)
ON_NOTIFY(NM_DBLCLK, CDlgFormularManager::IDC_LIST_USER, &CDlgFormularManager::OnListDblClick)
ON_NOTIFY(NM_DBLCLK, CDlgFormularManager::IDC_TREE_GROUP, &CDlgFormularManager::OnTreeDblClick)
ON_NOTIFY(NM_DBLCLK, CDlgFormularManager::IDC_TREE_SYSTEM, &CDlgFormularManager::OnTreeDblClick)
END_MESSAGE_MAP()

namespace {

const wchar_t kFmTagOften[] = L"[常用]";
const wchar_t kFmTagModified[] = L"[已修改]";
// The order the panes list the kinds in.
const int kFmFillKinds[] = {EFTNormal, EFTCdtChose, EFTTradeChose, EFTClrKLine};
// Hidden together in select mode and enabled or disabled together otherwise. The search button is
// not among them, so it stays usable in select mode.
const UINT kFmCommandButtons[] = {CDlgFormularManager::IDC_NEW,    CDlgFormularManager::IDC_MODIFY,
                                CDlgFormularManager::IDC_DELETE, CDlgFormularManager::IDC_OFTEN,
                                CDlgFormularManager::IDC_EXPORT, CDlgFormularManager::IDC_IMPORT};
// Names of the window properties in which SortList keeps each list's last column and direction. A
// property not yet set reads as 0.
const wchar_t kFmSortColumnProp[] = L"SORT_COLUMN";
const wchar_t kFmSortDirectionProp[] = L"SORT_DIRECTION";

CString FmTr(LPCTSTR pszKey, LPCTSTR pszText) { return CLanguage::GetInistance().TranslateText(pszKey, pszText); }

// Two kinds have an image of their own for subgroups; the others use the same one at both levels.
int FmGroupImage(int iKind, bool bSubgroup)
{
    switch (iKind) {
    case EFTNormal: return bSubgroup ? 1 : 0;
    case EFTClrKLine: return 6;
    case EFTCdtChose: return bSubgroup ? 12 : 11;
    default: return 17;
    }
}

struct T_FmSortContext {
    CListCtrl* pList;
    int iColumn;
    int iDirection;
};

// SortItemsEx passes the current row indexes, which is why the texts can be fetched by row.
// SortItems would pass the item data, here formula pointers. Direction 0 is ascending; any other
// value reverses the order by negating it.
int CALLBACK FmCompareRows(LPARAM lRow1, LPARAM lRow2, LPARAM lContext)
{
    const auto* p = reinterpret_cast<const T_FmSortContext*>(lContext);
    const int iOrder = p->pList->GetItemText(int(lRow1), p->iColumn).Compare(p->pList->GetItemText(int(lRow2), p->iColumn));
    return p->iDirection == 0 ? iOrder : -iOrder;
}

}  // namespace

// The library is the shared instance and is only borrowed; the methods that fill or change
// something test it for null.
CDlgFormularManager::CDlgFormularManager(CWnd* pParent) : CDialogEx(IDD, pParent), m_pLib(CFormulaLib::instance()) {}

CDlgFormularManager::~CDlgFormularManager() = default;

void CDlgFormularManager::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST_ALL, m_ListAll);
    DDX_Control(pDX, IDC_LIST_USER, m_ListUser);
    DDX_Control(pDX, IDC_TREE_GROUP, m_TreeGroup);
    DDX_Control(pDX, IDC_TREE_SYSTEM, m_TreeSystem);
}

// ---- small rules ---------------------------------------------------------------------------------

CString CDlgFormularManager::StripTags(const CString& StrText)
{
    CString Str = StrText;
    // Repeats until a whole pass cuts nothing, so the tags may stand in either order. From
    // "MA[常用][已修改]" the first pass cuts the second tag, the next pass cuts the first, and a third
    // finds nothing and leaves "MA".
    for (bool bCut = true; bCut;) {
        bCut = false;
        for (const wchar_t* pszTag : {kFmTagOften, kFmTagModified}) {
            const int iLen = int(wcslen(pszTag));
            if (Str.GetLength() >= iLen && Str.Right(iLen) == pszTag) {
                Str = Str.Left(Str.GetLength() - iLen);
                bCut = true;
            }
        }
    }
    return Str;
}

// Each kind owns four consecutive images: system, user, protected system, protected user. A
// protected user formula of kind EFTCdtChose gets 13 + 1 + 2 = 16. The bases must stay at least
// four apart, or kinds would share images.
int CDlgFormularManager::FormulaImage(int iKind, bool bUser, bool bProtected)
{
    int iBase;  // the system formula's normal image
    switch (iKind) {
    case EFTNormal: iBase = 2; break;
    case EFTCdtChose: iBase = 13; break;
    case EFTTradeChose: iBase = 18; break;
    default: iBase = 7; break;  // coloured K-line and the further kind
    }
    return iBase + (bUser ? 1 : 0) + (bProtected ? 2 : 0);
}

// Kinds without a type of their own are reported as an index removal; ChangedUpdateType falls back
// in the same way.
int CDlgFormularManager::RemovedUpdateType(int iKind)
{
    switch (iKind) {
    case EFTClrKLine: return EFUTClrKLineRemoved;
    case EFTCdtChose: return EFUTCdtChoseRemoved;
    case EFTTradeChose: return EFUTTradeChoseRemoved;
    default: return EFUTIndexRemoved;
    }
}

int CDlgFormularManager::ChangedUpdateType(int iKind)
{
    switch (iKind) {
    case EFTClrKLine: return EFUTClrKLineChanged;
    case EFTCdtChose: return EFUTCdtChoseChanged;
    case EFTTradeChose: return EFUTTradeChoseChanged;
    default: return EFUTIndexChanged;
    }
}

// Item data is a formula pointer, zero, or one of two markers for group nodes. A further marker
// would have to be excluded here too, or it would be cast to a pointer and followed.
CFormularContent* CDlgFormularManager::FormulaOfData(DWORD_PTR dwData)
{
    return (dwData == 0 || dwData == kNodeGroup || dwData == kNodeSubgroup)
               ? nullptr
               : reinterpret_cast<CFormularContent*>(dwData);
}

CString CDlgFormularManager::RowText(const CFormularContent& Shown, bool bModified) const
{
    // The modified tag comes before the often tag. The often mark is read from the formula shown,
    // so a changed copy shows its own mark and not the original's.
    CString Str = Shown.name;
    if (bModified)
        Str += FmTr(L"dlgformularmanager_310_0", kFmTagModified);
    if (Shown.bOften)
        Str += FmTr(L"dlgformularmanager_308_0", kFmTagOften);
    return Str;
}

bool CDlgFormularManager::MatchesRemembered(int iPane, const CString& StrText) const
{
    const CString& StrName = m_aStrRemembered[iPane];
    // Both sides lose their tags, because the remembered text may come from a row and the marks
    // may have changed since. An empty remembered name matches nothing.
    return !StrName.IsEmpty() && StripTags(StrText) == StripTags(StrName);
}

void CDlgFormularManager::SetRememberedName(int iPane, const CString& StrName)
{
    // An index out of range is ignored. The name takes effect at the pane's next fill.
    if (iPane >= 0 && iPane < kPaneCount)
        m_aStrRemembered[iPane] = StrName;
}

// ---- opening -------------------------------------------------------------------------------------

BOOL CDlgFormularManager::OnInitDialog()
{
    // The texts are translated under the template number as the window opens (CDialogEx).
    CDialogEx::OnInitDialog();
    // Images 16 pixels wide, with white as the transparent colour.
    m_Images.Create(IDB_IMAGES, 16, 1, RGB(255, 255, 255));
    m_TreeGroup.SetImageList(&m_Images, TVSIL_NORMAL);
    m_TreeSystem.SetImageList(&m_Images, TVSIL_NORMAL);
    for (CListCtrl* pList : {&m_ListAll, &m_ListUser}) {
        pList->SetImageList(&m_Images, LVSIL_SMALL);
        pList->SetExtendedStyle(pList->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        pList->InsertColumn(0, FmTr(L"dlgformularmanager_129_0", L"名称"), LVCFMT_LEFT, 135);
        pList->InsertColumn(1, FmTr(L"dlgformularmanager_130_0", L"描述"), LVCFMT_LEFT, 200);
    }

    FillList(m_ListAll, true, kPaneAll);
    // Select mode never leaves the first pane, because its radio buttons are hidden below, so the
    // other three are not filled.
    if (!m_bSelectMode) {
        FillTree(m_TreeGroup, true, kPaneGroup);
        FillTree(m_TreeSystem, false, kPaneSystem);
        FillList(m_ListUser, false, kPaneUser);
        EnableCommandButtons(FALSE);
    }
    // Comes after the fills, since ShowPane reads the list's selection to set the buttons.
    ShowPane(kPaneAll);
    CheckRadioButton(IDC_RADIO_ALL, IDC_RADIO_USER, IDC_RADIO_ALL);

    if (m_bSelectMode) {
        for (UINT nId : kFmCommandButtons)
            if (CWnd* p = GetDlgItem(nId))
                p->ShowWindow(SW_HIDE);
        // Relies on the radio ids being consecutive from IDC_RADIO_ALL to IDC_RADIO_USER, as
        // CheckRadioButton above does.
        for (UINT nId = IDC_RADIO_ALL; nId <= IDC_RADIO_USER; ++nId)
            if (CWnd* p = GetDlgItem(nId))
                p->ShowWindow(SW_HIDE);
        CRect rcClient;
        GetClientRect(&rcClient);
        // The list takes over the room of the hidden buttons: from 15 to 360 across, with a margin
        // of 10 above and below. A client height of 400 gives a list 380 high.
        m_ListAll.MoveWindow(15, 10, 360 - 15, rcClient.bottom - 10 - 10);
        SetWindowTextEx(FmTr(L"dlgformularmanager_855_0", L"请选择主图指标"));
    }
    SetIsNeedDragScale(FALSE);
    CenterWindow();
    return FALSE;  // the pane's control has the focus
}

// ---- filling the panes ----------------------------------------------------------------------------

void CDlgFormularManager::AppendRows(CListCtrl& List, int iKind, bool bSystem, int iPane, int& iMatch)
{
    CIndexContentXml* pStore = bSystem ? m_pLib->m_pSysIndex : m_pLib->m_pUserIndex;
    if (!pStore)
        return;
    // Keeps the store's order and takes one kind per call, so FillList decides how the kinds
    // follow each other. Formulas the library hides are left out.
    for (CFormularContent* p : pStore->InOrder()) {
        if (p->m_eFormularType != iKind || !m_pLib->BeIndexShow(p->name))
            continue;
        // A system formula with a changed copy is shown as that copy, and the row's data points to
        // the copy as well. Commands on the row therefore work on the copy, not on the original.
        CFormularContent* pShown = p;
        bool bModified = false;
        if (bSystem && m_pLib->m_pModifyIndex)
            if (T_IndexMapPtr* pCopy = m_pLib->m_pModifyIndex->Get(p->name); pCopy && pCopy->pContent) {
                pShown = pCopy->pContent;
                bModified = true;
            }
        // The main-chart chooser offers no sub-chart formula.
        if (m_bSelectMode && (pShown->flag & EFFSubChart) != 0)
            continue;
        const CString StrText = RowText(*pShown, bModified);
        const int iRow = List.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, List.GetItemCount(), LgConvertTS(StrText),
                                         0, 0, FormulaImage(iKind, !bSystem, pShown->bProtected != FALSE),
                                         LPARAM(pShown));
        List.SetItemText(iRow, 1, LgConvertTS(pShown->descripion));
        // Compared before the conversion for display. iMatch is shared by all calls of one fill,
        // so if a name occurs in two stores the later row wins.
        if (MatchesRemembered(iPane, StrText))
            iMatch = iRow;
    }
}

void CDlgFormularManager::AppendFurtherRows(CListCtrl& List, int iPane, int& iMatch)
{
    const auto& aFurther = m_pLib->GetFurtherFormulas();
    // The index is both the place in the array and the position in the formula's own
    // m_byteLineShow. It is checked against kFormulaMaxLines before that byte is read, so entries
    // beyond the limit are left out.
    for (size_t i = 0; i < aFurther.size(); ++i) {
        // The library keeps ownership; the row stores just the plain pointer.
        CFormularContent* p = aFurther[i].get();
        // A main-chart formula that its own byte at its place in the array offers.
        if ((p->flag & EFFMainChart) == 0 || i >= size_t(kFormulaMaxLines) || p->m_byteLineShow[i] == 0)
            continue;
        const int iRow = List.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, List.GetItemCount(), LgConvertTS(p->name),
                                         0, 0, FormulaImage(EFTOther, false, false), LPARAM(p));
        List.SetItemText(iRow, 1, LgConvertTS(p->descripion));
        if (MatchesRemembered(iPane, p->name))
            iMatch = iRow;
    }
}

void CDlgFormularManager::FillList(CListCtrl& List, bool bAll, int iPane)
{
    // Nothing to fill before the list has a window.
    if (!List.GetSafeHwnd())
        return;
    List.DeleteAllItems();
    // The old rows are already gone here, so without a library the list is left empty.
    if (!m_pLib || (!bAll && m_bSelectMode))
        return;
    int iMatch = -1;
    // Within each kind the system formulas come before the user's. With bAll false, user formulas
    // alone are listed.
    for (int iKind : kFmFillKinds) {
        if (bAll)
            AppendRows(List, iKind, true, iPane, iMatch);
        AppendRows(List, iKind, false, iPane, iMatch);
    }
    // The chooser also offers the EFTOther kind, which kFmFillKinds leaves out, and the library's
    // further formulas.
    if (bAll && m_bSelectMode) {
        AppendRows(List, EFTOther, true, iPane, iMatch);
        AppendRows(List, EFTOther, false, iPane, iMatch);
        AppendFurtherRows(List, iPane, iMatch);
    }

    // The user list falls back to its first row and remembers it, so a non-empty list has a
    // selection. The full list stays without one if nothing matches.
    if (!bAll && List.GetItemCount() > 0 && iMatch < 0) {
        iMatch = 0;
        m_aStrRemembered[iPane] = List.GetItemText(0, 0);
    }
    if (iMatch >= 0) {
        List.SetItemState(iMatch, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        List.SetSelectionMark(iMatch);
        List.EnsureVisible(iMatch, FALSE);
    }
    // The buttons belong to the visible pane; filling a hidden one must not change them.
    if (m_iCurrentPane == iPane)
        UpdateButtonsForList(List);
}

void CDlgFormularManager::FillTree(CTreeCtrl& Tree, bool bWithUser, int iPane)
{
    if (!Tree.GetSafeHwnd())
        return;
    Tree.DeleteAllItems();
    if (!m_pLib)
        return;
    HTREEITEM hMatch = nullptr;
    // Gives the selected image the same index as the normal one, since a node would otherwise
    // switch to image 0 when selected. Group names are compared with the remembered name too, and
    // the last match wins.
    auto Insert = [&](const CString& StrText, int iImage, DWORD_PTR dwData, HTREEITEM hParent) {
        HTREEITEM h = Tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, LgConvertTS(StrText),
                                      iImage, iImage, 0, 0, LPARAM(dwData), hParent, TVI_LAST);
        if (MatchesRemembered(iPane, StrText))
            hMatch = h;
        return h;
    };
    // Turns a name from a group into a leaf. A name without an entry in the store, or one the
    // library hides, adds nothing. pStore needs no test, because the names come from a group of
    // that same store.
    auto InsertLeaf = [&](const CString& StrName, bool bSystem, HTREEITEM hParent) {
        CIndexContentXml* pStore = bSystem ? m_pLib->m_pSysIndex : m_pLib->m_pUserIndex;
        T_IndexMapPtr* pEntry = pStore->Get(StrName);
        if (!pEntry || !pEntry->pContent || !m_pLib->BeIndexShow(StrName))
            return;
        CFormularContent* pShown = pEntry->pContent;
        bool bModified = false;
        if (bSystem && m_pLib->m_pModifyIndex)
            if (T_IndexMapPtr* pCopy = m_pLib->m_pModifyIndex->Get(StrName); pCopy && pCopy->pContent) {
                pShown = pCopy->pContent;
                bModified = true;
            }
        // The kind comes from the store's own entry, while the text and the protection come from
        // the formula shown, which may be the changed copy.
        Insert(RowText(*pShown, bModified), FormulaImage(pEntry->pContent->m_eFormularType, !bSystem, pShown->bProtected),
               DWORD_PTR(pShown), hParent);
    };
    for (int iKind : kFmFillKinds)
        for (bool bSystem : {true, false}) {
            if (!bSystem && !bWithUser)
                continue;
            CIndexContentXml* pStore = bSystem ? m_pLib->m_pSysIndex : m_pLib->m_pUserIndex;
            CIndexGroup* pGroup = pStore ? pStore->GetGroup(iKind) : nullptr;
            // A missing store or a kind without a group gives no root node.
            if (!pGroup)
                continue;
            HTREEITEM hGroup = Insert(pGroup->name, FmGroupImage(iKind, false), kNodeGroup, TVI_ROOT);
            // A group holds its names either in subgroups or directly; if it has subgroups, its
            // direct names are not read.
            if (pGroup->HasSubgroups()) {
                for (const CIndexGroup::Sub& Sub : pGroup->subs) {
                    HTREEITEM hSub = Insert(Sub.name, FmGroupImage(iKind, true), kNodeSubgroup, hGroup);
                    for (const CString& StrName : Sub.names)
                        InsertLeaf(StrName, bSystem, hSub);
                }
            } else {
                for (const CString& StrName : pGroup->names)
                    InsertLeaf(StrName, bSystem, hGroup);
            }
        }
    // Done after all nodes exist. Selecting a leaf also expands its collapsed parents, so the
    // remembered formula becomes visible.
    if (hMatch)
        Tree.SelectItem(hMatch);
    if (m_iCurrentPane == iPane)
        UpdateButtonsForTree(Tree);
}

// Rebuilds all four panes, not just the visible one: they show the same stores, and a row left
// over could still carry a pointer to a formula its store has dropped.
void CDlgFormularManager::RefreshAll()
{
    FillList(m_ListAll, true, kPaneAll);
    FillTree(m_TreeGroup, true, kPaneGroup);
    FillTree(m_TreeSystem, false, kPaneSystem);
    FillList(m_ListUser, false, kPaneUser);
    // Refilling leaves the focus wherever the command put it, so it is returned to the visible
    // pane.
    if (CWnd* p = PaneControl(m_iCurrentPane); p && p->GetSafeHwnd())
        p->SetFocus();
}

CWnd* CDlgFormularManager::PaneControl(int iPane)
{
    switch (iPane) {
    case kPaneAll: return &m_ListAll;
    case kPaneGroup: return &m_TreeGroup;
    case kPaneSystem: return &m_TreeSystem;
    case kPaneUser: return &m_ListUser;
    default: return nullptr;
    }
}

// ---- panes and buttons ----------------------------------------------------------------------------

void CDlgFormularManager::ShowPane(int iPane)
{
    if (iPane < 0 || iPane >= kPaneCount)
        return;
    // Set before the button updates, because UpdateButtonsForList reads it to decide whether
    // searching is possible.
    m_iCurrentPane = iPane;
    for (int i = 0; i < kPaneCount; ++i)
        if (CWnd* p = PaneControl(i); p->GetSafeHwnd())
            p->ShowWindow(i == iPane ? SW_SHOW : SW_HIDE);
    if (CWnd* p = PaneControl(iPane); p->GetSafeHwnd())
        p->SetFocus();
    switch (iPane) {
    case kPaneAll:
        UpdateButtonsForList(m_ListAll);
        // After the update, because the update enables buttons for the selected formula. Switching
        // to this pane leaves the search available and the commands off.
        EnableCommandButtons(FALSE);
        break;
    case kPaneUser:
        UpdateButtonsForList(m_ListUser);
        // Creating and importing need no selected formula, so they are switched on whatever the
        // update decided.
        EnableButton(IDC_NEW, TRUE);
        EnableButton(IDC_IMPORT, TRUE);
        break;
    default:
        // The search works on the full list alone and is therefore off for the trees.
        EnableButton(IDC_SEARCH, FALSE);
        EnableCommandButtons(FALSE);
        break;
    }
}

void CDlgFormularManager::EnableButton(UINT nId, BOOL bEnable)
{
    if (CWnd* p = GetDlgItem(nId))
        p->EnableWindow(bEnable);
}

void CDlgFormularManager::EnableCommandButtons(BOOL bEnable)
{
    for (UINT nId : kFmCommandButtons)
        EnableButton(nId, bEnable);
}

void CDlgFormularManager::UpdateButtonsFor(CFormularContent* pFormula, bool bSearch)
{
    EnableButton(IDC_SEARCH, bSearch ? TRUE : FALSE);
    // Without a formula the four buttons that need one go off; creating and importing are left as
    // they are.
    if (!pFormula) {
        for (UINT nId : {UINT(IDC_DELETE), UINT(IDC_MODIFY), UINT(IDC_OFTEN), UINT(IDC_EXPORT)})
            EnableButton(nId, FALSE);
        return;
    }
    CWnd* pDelete = GetDlgItem(IDC_DELETE);
    if (pDelete) {
        pDelete->EnableWindow(TRUE);
        // Set anew each time, because the button may still read "恢复" from the formula selected
        // before.
        pDelete->SetWindowText(FmTr(L"dlgformularmanager_179_0", L"删除"));
    }
    EnableButton(IDC_MODIFY, TRUE);
    // A system formula cannot be deleted, just returned to its original. The button says so if
    // there is a changed copy and is disabled if there is nothing to undo.
    if (pFormula->bSystem && pDelete) {
        if (pFormula->bModify)
            pDelete->SetWindowText(FmTr(L"dlgformularmanager_186_0", L"恢复"));
        else
            pDelete->EnableWindow(FALSE);
    }
    EnableButton(IDC_OFTEN, pFormula->m_eFormularType == EFTNormal ? TRUE : FALSE);
    // Exporting needs the very object in the user store. The pointers are compared because a
    // system formula of the same name would pass a test by name.
    bool bUserEntry = false;
    if (m_pLib && m_pLib->m_pUserIndex)
        if (T_IndexMapPtr* p = m_pLib->m_pUserIndex->Get(pFormula->name))
            bUserEntry = p->pContent == pFormula;
    EnableButton(IDC_EXPORT, bUserEntry ? TRUE : FALSE);
}

void CDlgFormularManager::UpdateButtonsForList(CListCtrl& List)
{
    // Stays null without a window, without a selected row or on data that is no formula, and the
    // buttons then go off.
    CFormularContent* pFormula = nullptr;
    if (List.GetSafeHwnd())
        if (const int i = List.GetNextItem(-1, LVNI_SELECTED); i >= 0)
            pFormula = FormulaOfData(List.GetItemData(i));
    // SearchAllList searches m_ListAll, so searching is allowed just while that list is the
    // current pane.
    UpdateButtonsFor(pFormula, m_iCurrentPane == kPaneAll);
}

void CDlgFormularManager::UpdateButtonsForTree(CTreeCtrl& Tree)
{
    CFormularContent* pFormula = nullptr;
    if (Tree.GetSafeHwnd())
        if (HTREEITEM h = Tree.GetSelectedItem())
            pFormula = FormulaOfData(Tree.GetItemData(h));
    UpdateButtonsFor(pFormula, false);
}

CFormularContent* CDlgFormularManager::GetCurrentSelection() const
{
    // The MFC controls are read through non-const members; the cast is there for that and nothing
    // is changed.
    auto* pThis = const_cast<CDlgFormularManager*>(this);
    switch (m_iCurrentPane) {
    case kPaneAll:
    case kPaneUser: {
        CListCtrl& List = m_iCurrentPane == kPaneAll ? pThis->m_ListAll : pThis->m_ListUser;
        // The first selected row counts; without a window or a selection the result is null.
        const int i = List.GetSafeHwnd() ? List.GetNextItem(-1, LVNI_SELECTED) : -1;
        return i >= 0 ? FormulaOfData(List.GetItemData(i)) : nullptr;
    }
    default: {
        CTreeCtrl& Tree = m_iCurrentPane == kPaneGroup ? pThis->m_TreeGroup : pThis->m_TreeSystem;
        HTREEITEM h = Tree.GetSafeHwnd() ? Tree.GetSelectedItem() : nullptr;
        return h ? FormulaOfData(Tree.GetItemData(h)) : nullptr;
    }
    }
}

void CDlgFormularManager::OnRadioAll() { ShowPane(kPaneAll); }
void CDlgFormularManager::OnRadioGroup() { ShowPane(kPaneGroup); }
void CDlgFormularManager::OnRadioSystem() { ShowPane(kPaneSystem); }
void CDlgFormularManager::OnRadioUser() { ShowPane(kPaneUser); }

void CDlgFormularManager::OnUserListClick(NMHDR*, LRESULT* pResult)
{
    // A click may have moved the selection or cleared it, so the buttons are worked out again.
    UpdateButtonsForList(m_ListUser);
    *pResult = 0;
}

void CDlgFormularManager::OnListDblClick(NMHDR*, LRESULT* pResult)
{
    ModifySelection();
    *pResult = 0;
}

void CDlgFormularManager::OnTreeDblClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // Both trees share this handler; the sender's id tells them apart.
    CTreeCtrl& Tree = pNMHDR && pNMHDR->idFrom == IDC_TREE_SYSTEM ? m_TreeSystem : m_TreeGroup;
    HTREEITEM h = Tree.GetSafeHwnd() ? Tree.GetSelectedItem() : nullptr;
    if (!h || !FormulaOfData(Tree.GetItemData(h)))
        return;  // a group node opens and closes as usual
    ModifySelection();
    *pResult = 1;  // a leaf: handled, so the tree does not also expand or collapse
}

void CDlgFormularManager::OnOK()
{
    // The pointer still belongs to the library and is null when no row is selected. Outside select
    // mode OK just closes the window.
    if (m_bSelectMode) {
        const int i = m_ListAll.GetSafeHwnd() ? m_ListAll.GetNextItem(-1, LVNI_SELECTED) : -1;
        m_pSelectedFormula = i >= 0 ? FormulaOfData(m_ListAll.GetItemData(i)) : nullptr;
    }
    CDialogEx::OnOK();
}

// ---- the library -------------------------------------------------------------------------------

bool CDlgFormularManager::AddToUserStore(const CFormularContent& Content)
{
    CIndexContentXml* pUser = m_pLib ? m_pLib->m_pUserIndex : nullptr;
    if (!pUser)
        return false;
    CIndexGroup* pGroup = nullptr;
    switch (Content.m_eFormularType) {
    // A group without a subgroup gets the default one, so the formula is not dropped.
    case EFTNormal: pGroup = pUser->NewGroupNormal(); break;
    case EFTCdtChose: pGroup = pUser->NewGroupCdtChose(); break;
    case EFTTradeChose: pGroup = pUser->NewGroupTradeChose(); break;
    case EFTClrKLine: pGroup = pUser->NewGroupClrKLine(); break;
    default: return false;
    }
    // A group that is divided into subgroups but has none offers no place for the formula, so the
    // add is refused.
    if (!pGroup || (pGroup->HasSubgroups() && pGroup->subs.empty()))
        return false;
    // New formulas go into the first subgroup; the empty name is used for an undivided group.
    const CString StrSub = pGroup->HasSubgroups() ? pGroup->subs.front().name : CString();
    // Counts as stored only if the formula can also be found by its name afterwards. Callers rely
    // on this before they remove an old entry or add a hot key.
    return pUser->Add(pGroup->name, StrSub, Content) && pUser->Get(Content.name) != nullptr;
}

void CDlgFormularManager::AddHotKey(const CFormularContent& Content)
{
    CArray<CHotKey, const CHotKey&>* pKeys = GetHotKeyTable();
    if (!pKeys)
        return;
    // The key is derived from the name. RemoveHotKey derives it again to find the entry, so both
    // must use the same conversion.
    CHotKey HotKey(EHKTIndex, CPelling::ins()->ConvertHZToPYExtra(Content.name), Content.name, Content.name);
    HotKey.m_iFlag = int(Content.flag);
    HotKey.m_iFormulaKind = int(Content.m_eFormularType);
    pKeys->Add(HotKey);
}

void CDlgFormularManager::RemoveHotKey(const CString& StrName)
{
    CArray<CHotKey, const CHotKey&>* pKeys = GetHotKeyTable();
    if (!pKeys)
        return;
    const CString StrKey = CPelling::ins()->ConvertHZToPYExtra(StrName);
    // The formula's own entry: two names may share their initials.
    for (INT_PTR i = 0; i < pKeys->GetSize(); ++i) {
        const CHotKey& HotKey = pKeys->GetAt(i);
        if (HotKey.m_eHotKeyType == EHKTIndex && HotKey.m_StrKey == StrKey && HotKey.m_StrParam == StrName) {
            // Returning at once means the shift of the later entries does not matter. One call
            // removes one entry, the counterpart of the one AddHotKey makes.
            pKeys->RemoveAt(i);
            return;
        }
    }
}

bool CDlgFormularManager::CheckPasswordOf(const CFormularContent& Content)
{
    CString StrPassword;
    // Closing the password window counts as a refusal without a message; a wrong password is
    // reported.
    if (!AskPassword(StrPassword))
        return false;
    if (Content.CheckPassword(StrPassword))
        return true;
    ShowToastMessage(FmTr(L"CTaiKlineDlgEditScreenStock_890_0", L"密码错误!"), 0, 2000);
    return false;
}

// ---- new, modify, delete, often ---------------------------------------------------------------------

void CDlgFormularManager::OnBtnNew()
{
    CWnd* pButton = GetDlgItem(IDC_NEW);
    if (!pButton)
        return;
    CRect rc;
    pButton->GetWindowRect(&rc);
    CNewMenu Menu;
    Menu.CreatePopupMenu();
    Menu.AppendODMenu(FmTr(L"dlgformularmanager_847_0", L"指标公式"), MF_OWNERDRAW, ID_NEW_INDEX);
    Menu.AppendODMenu(FmTr(L"dlgformularmanager_848_0", L"选股公式"), MF_OWNERDRAW, ID_NEW_CDTCHOSE);
    Menu.AppendODMenu(FmTr(L"dlgformularmanager_849_0", L"交易公式"), MF_OWNERDRAW, ID_NEW_TRADECHOSE);
    Menu.AppendODMenu(FmTr(L"dlgformularmanager_850_0", L"五彩Ｋ线"), MF_OWNERDRAW, ID_NEW_CLRKLINE);
    // The menu colours are shared by every skinned menu: the skin's come back afterwards.
    CNewMenu::SetMenuBkColor(0xF6FAFA);
    CNewMenu::SetMenuBitmapBkColor(0x9A9A9A);
    CNewMenu::SetMenuBorderColor(0xF6FAFA);
    CNewMenu::SetMenuItemSelColor(0x9A9A9A);
    CNewMenu::SetMenuItemSelTextColor(0x000000);
    CNewMenu::SetMenuItemNorTextColor(0x000000);
    CNewMenu::SetMenuItemDisableTextColor(0x000000);
    // Opens at the button's top right corner and returns when the menu has closed, so the colours
    // set above hold while it is open. The choice arrives as a command in the ID_NEW range and
    // goes to OnNewCommand.
    Menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_VERTICAL, rc.right, rc.top, this);
    InitMenuSkinColors();
}

void CDlgFormularManager::OnNewCommand(UINT nId)
{
    switch (nId) {
    case ID_NEW_INDEX: NewFormula(EFTNormal); break;
    case ID_NEW_CDTCHOSE: NewFormula(EFTCdtChose); break;
    case ID_NEW_TRADECHOSE: NewFormula(EFTTradeChose); break;
    case ID_NEW_CLRKLINE: NewFormula(EFTClrKLine); break;
    default: break;
    }
}

void CDlgFormularManager::NewFormula(int iKind)
{
    // A draft outside the library: cancelling the editor drops it without a trace in any store.
    auto pNew = std::make_unique<CFormularContent>();
    pNew->InitNew();
    pNew->m_eFormularType = iKind;
    // A new index formula starts with the often mark; UpdateButtonsFor offers that mark for this
    // kind alone.
    pNew->bOften = iKind == EFTNormal ? TRUE : FALSE;
    CFormularContent Edited;
    bool bFormulaChanged = false, bParamChanged = false;
    if (RunEditor(*pNew, 0, 1, Edited, bFormulaChanged, bParamChanged) != IDOK)
        return;
    pNew->Assign(Edited);
    // A formula the user store does not take gets no hot key, and nobody is notified.
    if (!AddToUserStore(*pNew))
        return;
    AddHotKey(*pNew);
    NotifyUserBlocks();
    // Remembered before the refill, so that RefreshAll selects the new formula in the current
    // pane.
    m_aStrRemembered[m_iCurrentPane] = pNew->name;
    RefreshAll();
}

void CDlgFormularManager::ModifySelection()
{
    CFormularContent* pFormula = GetCurrentSelection();
    if (!pFormula || !m_pLib)
        return;
    // A copy, because the formula and its name may be overwritten or removed further down, while
    // the old name is still needed for the stores, the hot key and the notification.
    const CString StrOld = pFormula->name;
    pFormula->bNew = FALSE;
    CFormularContent Edited;
    bool bFormulaChanged = false, bParamChanged = false;
    // System formulas keep their name: their changed copies are found by it.
    if (RunEditor(*pFormula, 1, pFormula->bSystem ? 0 : 1, Edited, bFormulaChanged, bParamChanged) != IDOK)
        return;

    CIndexContentXml* pUser = m_pLib->m_pUserIndex;
    CIndexContentXml* pModify = m_pLib->m_pModifyIndex;
    // Three cases follow: an entry of the user store, an existing changed copy, and a system
    // formula changed for the first time, which the library stores as a new copy.
    if (T_IndexMapPtr* pEntry = pUser->Get(StrOld)) {
        if (Edited.name != StrOld) {
            // Read before the entry is deleted, since the notification needs the kind.
            const int iKind = pEntry->pContent->m_eFormularType;
            // The new name is stored before the old one goes: a failed add loses nothing.
            Edited.m_eFormularType = iKind;
            if (!AddToUserStore(Edited))
                return;
            // Sent while the old formula still exists, so that views can let go of it before Del
            // removes it.
            NotifyFormulaChanged(RemovedUpdateType(iKind), StrOld);
            pUser->Del(StrOld);
            RemoveHotKey(StrOld);
            AddHotKey(Edited);
            NotifyUserBlocks();
            m_aStrRemembered[m_iCurrentPane] = Edited.name;
            RefreshAll();
            return;
        }
        // Written into the existing object, so the name and the pointers to it stay valid; the
        // store is then given the new content.
        pFormula->Assign(Edited);
        pUser->Modify(*pFormula);
    } else if (pModify->Get(StrOld)) {
        pFormula->Assign(Edited);
        pModify->Modify(*pFormula);
    } else if (!m_pLib->StoreFormula(Edited)) {
        // A system formula the system store cannot place: nothing is stored.
        return;
    }

    const CString StrName = Edited.name;
    const int iKind = Edited.m_eFormularType;
    // For an index formula the views learn whether the formula or just its parameters changed, and
    // if both did, the formula change alone is sent. Other kinds have one type for either. If
    // nothing changed, no view is told, yet the panes are still refilled.
    if (iKind == EFTNormal) {
        if (bFormulaChanged)
            NotifyFormulaChanged(EFUTIndexChanged, StrName);
        else if (bParamChanged)
            NotifyFormulaChanged(EFUTParamChanged, StrName);
    } else if (bFormulaChanged || bParamChanged) {
        NotifyFormulaChanged(ChangedUpdateType(iKind), StrName);
    }
    NotifyUserBlocks();
    m_aStrRemembered[m_iCurrentPane] = StrName;
    RefreshAll();
}

void CDlgFormularManager::DeleteSelection()
{
    CFormularContent* pFormula = GetCurrentSelection();
    if (!pFormula || !m_pLib)
        return;
    // Asked before the confirmation. A cancelled or wrong password ends the command with nothing
    // changed.
    if (pFormula->bProtected && !CheckPasswordOf(*pFormula))
        return;
    // Copied because Del below may destroy the formula that holds the name.
    const CString StrName = pFormula->name;
    const bool bRestore = pFormula->bSystem != FALSE;
    if (bRestore && !m_pLib->m_pModifyIndex->Get(StrName))
        return;  // a system formula without a changed copy cannot go
    const CString StrQuestion = bRestore ? FmTr(L"dlgformularmanager_766_0", L"确认恢复?")
                                         : FmTr(L"dlgformularmanager_771_0", L"确认删除?");
    if (AskQuestion(StrQuestion) != IDYES)
        return;
    if (bRestore) {
        // The selected formula may be the very copy that Del removes. The clone keeps its kind
        // available for the notification afterwards.
        std::unique_ptr<CFormularContent> pClone(pFormula->Clone());
        m_pLib->m_pModifyIndex->Del(StrName);
        // Clears the mark on the original, so that UpdateButtonsFor no longer offers to restore
        // it.
        if (T_IndexMapPtr* pSys = m_pLib->m_pSysIndex->Get(StrName))
            pSys->pContent->bModify = FALSE;
        // Here the notification follows the deletion: views that look the name up again find the
        // original and not the copy.
        NotifyFormulaChanged(ChangedUpdateType(pClone->m_eFormularType), StrName);
    } else {
        // For a deletion the order is the other way round: the kind is read and the views are told
        // while the formula still exists.
        NotifyFormulaChanged(RemovedUpdateType(pFormula->m_eFormularType), StrName);
        m_pLib->m_pUserIndex->Del(StrName);
        RemoveHotKey(StrName);
    }
    NotifyUserBlocks();
    RefreshAll();
}

void CDlgFormularManager::ToggleOften()
{
    CFormularContent* pFormula = GetCurrentSelection();
    if (!pFormula || !m_pLib)
        return;
    pFormula->bOften = pFormula->bOften ? FALSE : TRUE;
    // Kept in the store the formula belongs to. The system store is built from the program's own
    // text and never saved: a system formula's mark goes into its changed copy, made if need be.
    bool bStored = false;
    for (CIndexContentXml* pStore : {m_pLib->m_pUserIndex, m_pLib->m_pModifyIndex})
        if (T_IndexMapPtr* p = pStore->Get(pFormula->name); p && p->pContent == pFormula) {
            // The pointer comparison above picks the store that holds this very object, so an
            // entry of the same name in the other store is left alone.
            pStore->Modify(*pFormula);
            bStored = true;
            break;
        }
    if (!bStored && pFormula->bSystem)
        m_pLib->StoreFormula(*pFormula);
    m_aStrRemembered[m_iCurrentPane] = pFormula->name;
    RefreshAll();
}

void CDlgFormularManager::OnBtnModify() { ModifySelection(); }
void CDlgFormularManager::OnBtnDelete() { DeleteSelection(); }
void CDlgFormularManager::OnBtnOften() { ToggleOften(); }
void CDlgFormularManager::OnBtnSearch() { SearchAllList(); }

// ---- search and sort -----------------------------------------------------------------------------

void CDlgFormularManager::SearchAllList()
{
    CString StrKeyword;
    // Cancelling leaves the present selection as it is.
    if (!AskKeyword(StrKeyword))
        return;
    if (StrKeyword.IsEmpty()) {
        ShowToastMessage(LgConvertTS(L"搜索关键字为空！"), 0, 2000);
        return;
    }
    const int iCount = m_ListAll.GetItemCount();
    // The list may hold an earlier selection; clearing each row leaves the hit as the only one.
    for (int i = 0; i < iCount; ++i)
        m_ListAll.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    StrKeyword.MakeUpper();
    // Compares in upper case, both with the text as shown and with its converted form, so a
    // keyword typed in either script can match.
    auto Holds = [&](int iRow, int iColumn) {
        CString StrText = m_ListAll.GetItemText(iRow, iColumn);
        CString StrConverted = LgConvertTS(StrText);
        StrText.MakeUpper();
        StrConverted.MakeUpper();
        return StrText.Find(StrKeyword) >= 0 || StrConverted.Find(StrKeyword) >= 0;
    };
    int iFound = -1;
    // Goes through all names before any description: a name found in row 9 wins over a description
    // found in row 2. Both loops end at the first hit.
    for (int iColumn = 0; iColumn < 2 && iFound < 0; ++iColumn)
        for (int i = 0; i < iCount && iFound < 0; ++i)
            if (Holds(i, iColumn))
                iFound = i;
    if (iFound < 0)
        return;
    // The drop highlight is in the mask but not in the state, so it is cleared while the row is
    // selected and focused.
    m_ListAll.SetItemState(iFound, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED | LVIS_DROPHILITED);
    m_ListAll.SetSelectionMark(iFound);
    m_ListAll.EnsureVisible(iFound, TRUE);
    m_ListAll.SetFocus();
    UpdateButtonsForList(m_ListAll);
}

void CDlgFormularManager::SortList(CListCtrl& List, int iColumn)
{
    if (!List.GetSafeHwnd())
        return;
    const int iLastColumn = int(reinterpret_cast<INT_PTR>(List.GetProp(kFmSortColumnProp)));
    int iDirection = int(reinterpret_cast<INT_PTR>(List.GetProp(kFmSortDirectionProp)));
    // Another column keeps the present direction; the same one again reverses it. From direction
    // 0, a click on column 1 sorts ascending, a second click descending, and a click on column 0
    // then sorts that descending as well.
    if (iColumn == iLastColumn) {
        iDirection = iDirection == 0 ? 1 : 0;
        List.SetProp(kFmSortDirectionProp, reinterpret_cast<HANDLE>(INT_PTR(iDirection)));
    }
    List.SetProp(kFmSortColumnProp, reinterpret_cast<HANDLE>(INT_PTR(iColumn)));
    // Can live on the stack, because SortItemsEx returns only after the sorting is done.
    T_FmSortContext Context{&List, iColumn, iDirection};
    List.SortItemsEx(FmCompareRows, DWORD_PTR(&Context));
}

void CDlgFormularManager::OnListColumnClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    const auto* pInfo = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    // Both lists share this handler, and each keeps its own sort state in its window properties.
    SortList(pNMHDR->idFrom == IDC_LIST_USER ? m_ListUser : m_ListAll, pInfo->iSubItem);
    *pResult = 0;
}

// ---- what the manager asks of others ----------------------------------------------------------------

void CDlgFormularManager::ApplyNewFormulaEditorColours(CDialogEx& Editor)
{
    Editor.SetNeedChangeColor(TRUE);
    Editor.SetCaptionBkColor(0xF6FAFA);
    Editor.SetFrameColorEnable(TRUE);
    Editor.SetFrameColor(0x666666);
    Editor.SetCaptionTextColor(0x4000A);
}

// Result and the two flags are written just when the editor ends with IDOK, so callers set the
// flags to false beforehand and ignore Result otherwise.
INT_PTR CDlgFormularManager::RunEditor(const CFormularContent& Content, BYTE bEditExisting, BYTE bNameEditable,
                                       CFormularContent& Result, bool& bFormulaChanged, bool& bParamChanged)
{
    CTaiKlineDlgEditScreenStock Dlg(m_pLib, &Content, nullptr);
    Dlg.SetNeedChangeColor(TRUE);
    Dlg.SetFrameColorEnable(TRUE);
    Dlg.SetFrameColor(0x666666);
    if (!bEditExisting)
        ApplyNewFormulaEditorColours(Dlg);
    Dlg.SetEditExisting(bEditExisting);
    Dlg.SetNameEditable(bNameEditable);
    const INT_PTR nResult = Dlg.DoModal();
    if (nResult == IDOK && Dlg.GetFormularContent()) {
        // Copied out here, because the dialog and the content it holds are gone when this returns.
        Result.Assign(*Dlg.GetFormularContent());
        bFormulaChanged = Dlg.IsFormulaChanged();
        bParamChanged = Dlg.IsParamChanged();
    }
    return nResult;
}

// Fills StrPassword on OK alone; false means the window was cancelled, not that the password was
// wrong.
bool CDlgFormularManager::AskPassword(CString& StrPassword)
{
    CDlgFormularPwd Dlg;
    if (Dlg.DoModal() != IDOK)
        return false;
    StrPassword = Dlg.GetPassword();
    return true;
}

bool CDlgFormularManager::AskKeyword(CString& StrKeyword)
{
    CDlgIndexSearch Dlg;
    if (Dlg.DoModal() != IDOK)
        return false;
    // May be empty: that counts as an answer here, and SearchAllList reports it.
    StrKeyword = Dlg.GetKeyword();
    return true;
}

int CDlgFormularManager::AskQuestion(const CString& StrText)
{
    // Returns the button pressed. DeleteSelection goes on for IDYES and treats any other answer as
    // a refusal.
    return TipsMessageBox(StrText, AfxGetAppName(), MB_YESNO | MB_ICONQUESTION, true, nullptr);
}

void CDlgFormularManager::NotifyFormulaChanged(int iUpdateType, const CString& StrName)
{
    // Without a main frame there are no views to tell, and the change to the library stands all
    // the same.
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        pMain->NotifyViewsFormulaChanged(iUpdateType, StrName);
}

void CDlgFormularManager::NotifyUserBlocks()
{
    CUserBlockManager::Instance()->Notify(CSubjectUserBlock::EUBUAll);
}

CArray<CHotKey, const CHotKey&>* CDlgFormularManager::GetHotKeyTable()
{
    // The keyboard spirit searches the frame's table.
    CMainFrame* pMain = CMainFrame::GetGlobal();
    // The table stays the frame's property. Null without a frame, in which case AddHotKey and
    // RemoveHotKey do nothing.
    return pMain ? &pMain->GetHotKeys() : nullptr;
}
