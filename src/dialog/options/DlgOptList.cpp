/*
 * Builds a four-level tree (list, group, product, month) from the center manager's product map and
 * turns the user's pick into one month or a set of ticked months. FillTree gives the month items
 * running numbers as item data; these are the keys of m_mapSingle or m_mapCheck, whichever the
 * mode fills, while the items above them carry 0. The mode must therefore be set before the dialog
 * opens, since it also decides whether there are check boxes. OK or a double click on a month
 * copies the pick into m_aChecked or m_Selection, which the caller reads once the dialog has
 * ended.
 */
#include "dialog/options/DlgOptList.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "quotemodel/Language.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDlgOptList, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgOptList, CDialogEx)
    ON_NOTIFY(NM_CLICK, IDC_TREE, &CDlgOptList::OnTreeClick)
    ON_NOTIFY(NM_DBLCLK, IDC_TREE, &CDlgOptList::OnTreeDblClk)
END_MESSAGE_MAP()

CDlgOptList::CDlgOptList(CWnd* pParent) : CDialogEx(IDD, pParent, 0, 0xFFFFFF) {}

void CDlgOptList::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TREE, m_Tree);
}

// The text returned is the untranslated grouping key; FillTree translates it when it inserts the
// group item. An id outside the four tested here lands in the last group, so a new market still
// shows up.
CString CDlgOptList::GroupOfMarket(int iMarketId)
{
    if (iMarketId == 2002 || iMarketId == 2010)
        return L"股票期权";
    if (iMarketId == 2005 || iMarketId == 2006)
        return L"指数期权";
    return L"其它期权";
}

// Compares by character code, case-sensitive and independent of the locale. Equal labels are "not
// less" either way round, so the stable sort in FillTree leaves such products in the map's order.
bool CDlgOptList::CompareProducts(const T_OptionProduct* a, const T_OptionProduct* b)
{
    return wcscmp(a->m_StrLabel1.GetString(), b->m_StrLabel1.GetString()) < 0;
}

BOOL CDlgOptList::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    // The tree view wants this style set after the window exists and before items go in, hence the
    // place ahead of FillTree.
    if (m_iMode == kModeCheck && m_Tree.GetSafeHwnd())
        m_Tree.ModifyStyle(0, TVS_CHECKBOXES);
    FillTree();
    // Needs the filled tree and m_mapCheck, so it can't move above FillTree.
    if (m_iMode == kModeCheck && !m_aChecked.empty())
        CheckGivenNodes(m_aChecked);
    UpdateData(FALSE);
    return TRUE;
}

void CDlgOptList::FillTree()
{
    if (!m_Tree.GetSafeHwnd())
        return;
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    CAbsCenterManager* pCenter = pDoc ? pDoc->m_pAbsCenterManager : nullptr;
    if (!pCenter)
        return;
    // The groups below hold pointers into this local map. They end with the function, which is why
    // the member maps get copies of the codes and labels.
    COptionProductMap mapProducts;
    if (!pCenter->GetOptionProducts(mapProducts) || mapProducts.empty())
        return;
    const bool bCheck = m_iMode == kModeCheck;
    HTREEITEM hRoot = m_Tree.InsertItem(LgConvertTS(L"期权列表"), TVI_ROOT, TVI_LAST);
    m_Tree.SetItemData(hRoot, 0);
    // State image 0 means no check box: the root and the groups can't be ticked, products and
    // months can.
    if (bCheck)
        m_Tree.SetItemState(hRoot, 0, TVIS_STATEIMAGEMASK);
    // Groups in ascending text order (其它期权, 指数期权, 股票期权), products in the map's order.
    std::map<std::wstring, std::vector<const T_OptionProduct*>> mapGroups;
    for (const auto& [StrKey, Product] : mapProducts)
        mapGroups[GroupOfMarket(Product.m_iMarketId).GetString()].push_back(&Product);
    m_mapSingle.clear();
    m_mapCheck.clear();
    // Starts at 1 because 0 marks an item that is not a month.
    int iItem = 1;
    for (auto& [strGroup, aProducts] : mapGroups) {
        std::stable_sort(aProducts.begin(), aProducts.end(), &CDlgOptList::CompareProducts);
        HTREEITEM hGroup = m_Tree.InsertItem(LgConvertTS(strGroup.c_str()), hRoot, TVI_LAST);
        m_Tree.SetItemData(hGroup, 0);
        if (bCheck)
            m_Tree.SetItemState(hGroup, 0, TVIS_STATEIMAGEMASK);
        for (const T_OptionProduct* p : aProducts) {
            CString StrText;
            StrText.Format(L"(%s) %s - %s", p->m_StrLabel1.GetString(), p->m_StrLabel2.GetString(),
                           p->m_StrCode.GetString());
            HTREEITEM hProduct = m_Tree.InsertItem(LgConvertTS(StrText), hGroup, TVI_LAST);
            m_Tree.SetItemData(hProduct, 0);
            for (const auto& Month : p->m_aMonths) {
                CString StrMonth;
                // Not translated. Month 2406 of code ABC with suffix M, for instance, reads "2406
                // (ABCM)"; in single mode "ABCM" is also the month code handed back.
                StrMonth.Format(L"%d (%s%s)", Month.m_iMonth, p->m_StrCode.GetString(), Month.m_StrSuffix.GetString());
                HTREEITEM hMonth = m_Tree.InsertItem(StrMonth, hProduct, TVI_LAST);
                m_Tree.SetItemData(hMonth, DWORD_PTR(iItem));
                if (bCheck) {
                    T_OptTreeCheckNode Node;
                    Node.m_StrCode = p->m_StrCode;
                    Node.m_iMonth = Month.m_iMonth;
                    m_mapCheck[iItem] = Node;
                } else {
                    T_OptListSelection Entry;
                    Entry.m_iMarketId = p->m_iMarketId;
                    Entry.m_StrLabel = p->m_StrLabel1;
                    Entry.m_StrMonthCode = p->m_StrCode + Month.m_StrSuffix;
                    m_mapSingle[iItem] = Entry;
                }
                ++iItem;
            }
        }
    }
    // Opens the root alone: the groups show, their products stay folded.
    ExpandItem(hRoot, true, false);
}

// With bSubtree the levels below are opened recursively. The closing step scrolls back to the
// selected item, which opening or closing branches may have pushed out of view.
void CDlgOptList::ExpandItem(HTREEITEM hItem, bool bExpand, bool bSubtree)
{
    if (!hItem)
        return;
    if (m_Tree.ItemHasChildren(hItem) || m_Tree.GetChildItem(hItem)) {
        m_Tree.Expand(hItem, bExpand ? TVE_EXPAND : TVE_COLLAPSE);
        if (bSubtree)
            for (HTREEITEM h = m_Tree.GetChildItem(hItem); h; h = m_Tree.GetNextSiblingItem(h))
                ExpandItem(h, true, true);
    }
    if (HTREEITEM hSel = m_Tree.GetSelectedItem())
        m_Tree.EnsureVisible(hSel);
}

// Opens the ancestors from the nearest one up to the root and then scrolls, so that a ticked month
// is not left hidden in a folded branch.
void CDlgOptList::ExpandParents(HTREEITEM hItem)
{
    for (HTREEITEM h = m_Tree.GetParentItem(hItem); h; h = m_Tree.GetParentItem(h))
        m_Tree.Expand(h, TVE_EXPAND);
    m_Tree.EnsureVisible(hItem);
}

// Relies on the fixed depth FillTree builds, not on item data. Another tree level there needs
// another loop here.
std::vector<HTREEITEM> CDlgOptList::MonthItems() const
{
    std::vector<HTREEITEM> aItems;
    for (HTREEITEM hRoot = m_Tree.GetRootItem(); hRoot; hRoot = m_Tree.GetNextSiblingItem(hRoot))
        for (HTREEITEM hGroup = m_Tree.GetChildItem(hRoot); hGroup; hGroup = m_Tree.GetNextSiblingItem(hGroup))
            for (HTREEITEM hProduct = m_Tree.GetChildItem(hGroup); hProduct;
                 hProduct = m_Tree.GetNextSiblingItem(hProduct))
                for (HTREEITEM hMonth = m_Tree.GetChildItem(hProduct); hMonth;
                     hMonth = m_Tree.GetNextSiblingItem(hMonth))
                    aItems.push_back(hMonth);
    return aItems;
}

// Returns false and leaves Entry untouched when nothing, or something other than a month, is
// selected. In check-box mode m_mapSingle is empty, so the lookup fails there too.
bool CDlgOptList::GetSelectedEntry(T_OptListSelection& Entry) const
{
    HTREEITEM hSel = m_Tree.GetSafeHwnd() ? m_Tree.GetSelectedItem() : nullptr;
    if (!hSel)
        return false;
    const int iData = int(m_Tree.GetItemData(hSel));
    auto it = m_mapSingle.find(iData);
    if (iData == 0 || it == m_mapSingle.end())
        return false;
    Entry = it->second;
    return true;
}

// Adds ticks and never clears one. A given node without a matching month in the tree is skipped,
// so it is missing from the result after OK.
void CDlgOptList::CheckGivenNodes(const std::vector<T_OptTreeCheckNode>& aNodes)
{
    for (HTREEITEM hMonth : MonthItems()) {
        auto it = m_mapCheck.find(int(m_Tree.GetItemData(hMonth)));
        if (it == m_mapCheck.end())
            continue;
        if (std::find(aNodes.begin(), aNodes.end(), it->second) == aNodes.end())
            continue;
        m_Tree.SetCheck(hMonth, TRUE);
        ExpandParents(hMonth);
        UpdateParentCheck(hMonth);
    }
}

// Reads the months' boxes and ignores the products', which merely sum them up.
void CDlgOptList::CollectCheckedNodes(std::vector<T_OptTreeCheckNode>& aNodes) const
{
    aNodes.clear();
    for (HTREEITEM hMonth : MonthItems()) {
        if (!m_Tree.GetCheck(hMonth))
            continue;
        auto it = m_mapCheck.find(int(m_Tree.GetItemData(hMonth)));
        if (it != m_mapCheck.end())
            aNodes.push_back(it->second);
    }
}

void CDlgOptList::SetChildrenCheck(HTREEITEM hItem)
{
    const BOOL bCheck = m_Tree.GetCheck(hItem);
    for (HTREEITEM h = m_Tree.GetChildItem(hItem); h; h = m_Tree.GetNextSiblingItem(h)) {
        m_Tree.SetCheck(h, bCheck);
        SetChildrenCheck(h);
    }
}

// Acts on a leaf: its product is ticked when all sibling months are. With two of three months
// ticked the product is off; ticking the third turns it on. A product with months returns at once,
// as SetChildrenCheck has already dealt with it.
void CDlgOptList::UpdateParentCheck(HTREEITEM hItem)
{
    if (!hItem || m_Tree.GetChildItem(hItem))
        return;
    HTREEITEM hParent = m_Tree.GetParentItem(hItem);
    if (!hParent)
        return;
    bool bAll = true;
    for (HTREEITEM h = m_Tree.GetChildItem(hParent); h && bAll; h = m_Tree.GetNextSiblingItem(h))
        bAll = m_Tree.GetCheck(h) != FALSE;
    m_Tree.SetCheck(hParent, bAll ? TRUE : FALSE);
}

// In single mode without a chosen month m_Selection keeps its former value, and the dialog still
// ends with IDOK.
void CDlgOptList::OnOK()
{
    if (m_iMode == kModeCheck) {
        CollectCheckedNodes(m_aChecked);
    } else {
        T_OptListSelection Entry;
        if (GetSelectedEntry(Entry))
            m_Selection = Entry;
    }
    EndDialog(IDOK);
}

// On a month this acts like OK, and result 1 stops the tree's own double-click handling. Elsewhere
// the result stays 0, so the tree still folds or unfolds the branch, and the month code is
// emptied.
void CDlgOptList::OnTreeDblClk(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (m_iMode == kModeCheck)
        return;
    T_OptListSelection Entry;
    if (GetSelectedEntry(Entry)) {
        m_Selection = Entry;
        *pResult = 1;
        EndDialog(IDOK);
    } else {
        m_Selection.m_StrMonthCode.Empty();
    }
}

// The tree has already turned the box it was clicked on when the click is told (it turns
// it as the button goes down); the click carries that state to the item's months and to
// its product.
void CDlgOptList::OnTreeClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    if (m_iMode != kModeCheck)
        return;
    // The click notification carries no position, so the item is found from the cursor.
    CPoint pt;
    ::GetCursorPos(&pt);
    m_Tree.ScreenToClient(&pt);
    UINT uFlags = 0;
    HTREEITEM hItem = m_Tree.HitTest(pt, &uFlags);
    if (!hItem)
        return;
    m_Tree.SelectItem(hItem);
    // A click on the text or the icon selects the item but must not pass ticks on to its months.
    if (!(uFlags & TVHT_ONITEMSTATEICON))
        return;
    SetChildrenCheck(hItem);
    UpdateParentCheck(hItem);
}
