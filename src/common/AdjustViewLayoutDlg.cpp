/*
 * Runs one modeless dialog that edits the views held by the pane it is attached to. Open creates
 * and attaches it, OnPaneActivated moves it to another pane, and OnPaneDestroyed closes it.
 * SetView is the centre: it redraws check marks, group and tab button from the pane's view
 * manager, and a change of a check mark goes back through OnItemChanged, which alters the pane and
 * then calls SetView again. m_bReady keeps the dialog's own list updates from being taken for user
 * input. The window owns the object, so closing it deletes the dialog.
 */
#include "common/AdjustViewLayoutDlg.h"

#include "app/MainFrm.h"
#include "app/PlexarView.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/IoViewBase.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/report/IoViewReport.h"
#include "quotemodel/Language.h"

IMPLEMENT_DYNAMIC(CAdjustViewLayoutDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CAdjustViewLayoutDlg, CDialogEx)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_NOTIFY(LVN_ITEMCHANGING, IDC_LIST_KINDS, &CAdjustViewLayoutDlg::OnItemChanging)
    ON_NOTIFY(LVN_ITEMCHANGED, IDC_LIST_KINDS, &CAdjustViewLayoutDlg::OnItemChanged)
    ON_BN_CLICKED(IDC_BTN_ADD_TOP, &CAdjustViewLayoutDlg::OnAddTop)
    ON_BN_CLICKED(IDC_BTN_ADD_BOTTOM, &CAdjustViewLayoutDlg::OnAddBottom)
    ON_BN_CLICKED(IDC_BTN_ADD_LEFT, &CAdjustViewLayoutDlg::OnAddLeft)
    ON_BN_CLICKED(IDC_BTN_ADD_RIGHT, &CAdjustViewLayoutDlg::OnAddRight)
    ON_BN_CLICKED(IDC_BTN_DELETE_VIEW, &CAdjustViewLayoutDlg::OnDeleteView)
    ON_BN_CLICKED(IDC_BTN_TAB_LABELS, &CAdjustViewLayoutDlg::OnToggleTabLabels)
    ON_CBN_SELCHANGE(IDC_COMBO_GROUP, &CAdjustViewLayoutDlg::OnGroupChanged)
END_MESSAGE_MAP()

CAdjustViewLayoutDlg* CAdjustViewLayoutDlg::s_pOpen = nullptr;

namespace {

// Views are created by the frame only for the kinds of the main view range and the
// Hong Kong hot list.
constexpr UINT kLastCreatableCommand = 33411;
constexpr UINT kHongKongHotCommand = 33427;
constexpr UINT kReportCommand = 33358;
constexpr int kReportColumnScheme = 8;
constexpr int kGroupCount = 32;

// A list view keeps the check box as a state image index in bits 12 to 15, so these are 0x1000 for
// unchecked and 0x2000 for checked.
constexpr UINT kStateUnchecked = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kStateChecked = INDEXTOSTATEIMAGEMASK(2);

const T_IoViewObject* TableBegin()
{
    return CFaceScheme::GetIoViewObjects();
}

int TableCount()
{
    // Gives 0 when there is no table, so a loop bounded by this count never dereferences a null
    // TableBegin().
    return CFaceScheme::GetIoViewObjects() ? CFaceScheme::GetIoViewObjectCount() : 0;
}

// The entry of a view in the table the dialog lists: its exact class, else the first
// class it is a kind of.
const T_IoViewObject* TableEntryOf(const CIoViewBase* pView)
{
    const T_IoViewObject* pTable = TableBegin();
    if (!pView || !pTable)
        return nullptr;
    // The exact class is searched over the whole table first. In a single pass with IsKindOf, a
    // base class listed early would claim views of a derived class that has its own entry further
    // down.
    for (int i = 0; i < TableCount(); ++i)
        if (pTable[i].m_pRuntimeClass && pTable[i].m_pRuntimeClass == pView->GetRuntimeClass())
            return &pTable[i];
    for (int i = 0; i < TableCount(); ++i)
        if (pTable[i].m_pRuntimeClass && pView->IsKindOf(pTable[i].m_pRuntimeClass))
            return &pTable[i];
    return nullptr;
}

} // namespace

const std::vector<UINT>& CAdjustViewLayoutDlg::GetOfferedKinds()
{
    // This only filters the rows. Their order in the dialog follows the view table, and an id
    // without a table entry gets no row.
    static const std::vector<UINT> kinds = {33351, 33352, 33353, 33357, 33358, 33368,
                                            33367, 33370, 33373, 33375, 33362, 33427};
    return kinds;
}

CAdjustViewLayoutDlg::CAdjustViewLayoutDlg(CWnd* pParent) : CDialogEx(IDD, pParent, FALSE, RGB(255, 255, 255))
{
}

CAdjustViewLayoutDlg::~CAdjustViewLayoutDlg()
{
    // The comparison keeps a dying instance from clearing the pointer to a different dialog that
    // is the open one.
    if (s_pOpen == this)
        s_pOpen = nullptr;
}

// ---- the one open window ----------------------------------------------------------------------------

CAdjustViewLayoutDlg* CAdjustViewLayoutDlg::Open(CPlexarView* pView, CWnd* pMainWnd)
{
    // An already open dialog is returned as it is: pView is not attached here, that takes
    // OnPaneActivated.
    if (s_pOpen)
        return s_pOpen;
    if (!pView)
        return nullptr;
    auto* pDlg = new CAdjustViewLayoutDlg(nullptr);
    if (!pDlg->Create(IDD, pMainWnd)) {
        delete pDlg;  // no window: PostNcDestroy never runs
        return nullptr;
    }
    // Attaching comes after Create, so OnInitDialog runs with no pane and SetView finds the
    // controls already filled. Showing the window last means it appears with the pane's state in
    // it.
    s_pOpen = pDlg;
    pDlg->SetView(pView);
    pDlg->ShowWindow(SW_SHOW);
    return pDlg;
}

void CAdjustViewLayoutDlg::OnPaneActivated(CPlexarView* pView)
{
    if (s_pOpen && pView)
        s_pOpen->SetView(pView);
}

void CAdjustViewLayoutDlg::OnPaneDestroyed(CPlexarView*)
{
    // Any pane going away closes the dialog: the attached one may be about to follow.
    if (s_pOpen)
        s_pOpen->SetView(nullptr);
}

// ---- view-type table ------------------------------------------------------------------------------

const T_IoViewObject* CAdjustViewLayoutDlg::FindIoViewObjectByXmlName(const CString& StrXmlName)
{
    const T_IoViewObject* pTable = TableBegin();
    for (int i = 0; i < TableCount(); ++i)
        if (pTable[i].m_StrXmlName == StrXmlName)
            return &pTable[i];
    return nullptr;
}

CString CAdjustViewLayoutDlg::GetEntryDisplayName(const T_IoViewObject& Entry)
{
    // Both the list rows and GetIoViewDisplayName take their text from here, and SetView relies on
    // that when it matches views to rows by text.
    return Entry.m_StrShowName.IsEmpty() ? Entry.m_StrName : Entry.m_StrShowName;
}

CString CAdjustViewLayoutDlg::GetIoViewDisplayName(const CIoViewBase* pView)
{
    // A null view or one whose class matches no table entry gives an empty string, which SetView
    // skips.
    const T_IoViewObject* pEntry = TableEntryOf(pView);
    return pEntry ? GetEntryDisplayName(*pEntry) : CString();
}

CString CAdjustViewLayoutDlg::GetIoViewString(const CIoViewBase* pView)
{
    if (!pView)
        return CString();
    const T_IoViewObject* pEntry = TableEntryOf(pView);
    return pEntry ? pEntry->m_StrXmlName : CString();
}

// ---- hooks ------------------------------------------------------------------------------------------

int CAdjustViewLayoutDlg::GetTabLabelMode(CIoViewManager& Manager) const
{
    return Manager.m_eViewTab;
}

void CAdjustViewLayoutDlg::SetTabLabelMode(CIoViewManager& Manager, int iMode)
{
    Manager.m_eViewTab = iMode;
}

CIoViewBase* CAdjustViewLayoutDlg::CreateIoViewByType(int iViewCommand, int iFlag, CIoViewManager* pManager)
{
    CWnd* pMain = AfxGetMainWnd();
    // The class is checked before the static_cast. Callers have to cope with null, which is also
    // the answer when the main window is of another class.
    if (!pMain || !pMain->IsKindOf(RUNTIME_CLASS(CMainFrame)))
        return nullptr;
    return static_cast<CMainFrame*>(pMain)->CreateIoViewByType(iViewCommand, iFlag, pManager);
}

BOOL CAdjustViewLayoutDlg::DeleteIoViewAt(CIoViewManager& Manager, int iIndex)
{
    if (Manager.GetIoViewCount() != 1 || iIndex != 0)
        return FALSE;
    Manager.DeleteAllIoViews();
    return TRUE;
}

CWnd* CAdjustViewLayoutDlg::GetCommandTarget() const
{
    return AfxGetMainWnd();
}

// ---- views of the pane ------------------------------------------------------------------------------

void CAdjustViewLayoutDlg::RemoveIoViewsOfKind(const CString& StrXmlName)
{
    const T_IoViewObject* pEntry = FindIoViewObjectByXmlName(StrXmlName);
    // An entry without a runtime class is never returned by TableEntryOf, so no view could carry
    // its name.
    if (!m_pView || !pEntry || !pEntry->m_pRuntimeClass)
        return;
    CIoViewManager& Manager = m_pView->GetIoViewManager();

    // An empty pane starts as false and goes to the other branch, where the loop has nothing to
    // visit. With views of two kinds the scan stops at the first one that differs.
    bool bAllOfKind = Manager.GetIoViewCount() > 0;
    for (int i = 0; i < Manager.GetIoViewCount() && bAllOfKind; ++i)
        bAllOfKind = GetIoViewString(Manager.GetIoView(i)) == StrXmlName;
    if (bAllOfKind) {
        // Every slot goes: the manager can do that by itself.
        Manager.DeleteAllIoViews();
    } else {
        for (int i = Manager.GetIoViewCount() - 1; i >= 0; --i)
            if (GetIoViewString(Manager.GetIoView(i)) == StrXmlName)
                DeleteIoViewAt(Manager, i);
    }

    const int iCount = Manager.GetIoViewCount();
    // When views remain, the last one becomes the current tab: with three left, index 2 is
    // selected and shown.
    if (iCount > 0) {
        Manager.SetCurTab(iCount - 1);
        Manager.ShowCurTabIoView();
        CIoViewBase* pLast = Manager.GetIoView(iCount - 1);
        if (pLast && pLast->m_hWnd)
            pLast->ShowWindow(SW_SHOW);
    }
    if (m_pView->m_hWnd)
        m_pView->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CAdjustViewLayoutDlg::RemoveAllIoViews()
{
    if (m_pView)
        m_pView->GetIoViewManager().DeleteAllIoViews();
}

void CAdjustViewLayoutDlg::CreateIoView(UINT uCommand)
{
    // Among the offered kinds, 33351 to 33375 pass the upper limit and 33427 passes only through
    // the exception; 33412, for example, is refused.
    if (!m_pView || (uCommand > kLastCreatableCommand && uCommand != kHongKongHotCommand))
        return;
    CIoViewBase* pNew = CreateIoViewByType(int(uCommand), 1, &m_pView->GetIoViewManager());
    if (uCommand == kReportCommand) {
        // The downcast gives null both for a failed creation and for another class, so the scheme
        // is set only on a real report view.
        if (auto* pReport = DYNAMIC_DOWNCAST(CIoViewReport, pNew))
            pReport->SetHeaderSchemeId(kReportColumnScheme);
    }
}

// ---- dialog -----------------------------------------------------------------------------------------

void CAdjustViewLayoutDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COMBO_GROUP, m_ComboGroup);
    DDX_Control(pDX, IDC_LIST_KINDS, m_ListKinds);
}

BOOL CAdjustViewLayoutDlg::OnInitDialog()
{
    m_aOfferedKinds = GetOfferedKinds();
    // Inserting rows and giving them check boxes raises item change notifications, and
    // OnItemChanged ignores them while this is FALSE. The base call below must come before any use
    // of m_ListKinds, since it runs DoDataExchange.
    m_bReady = FALSE;

    // Binds the controls (and has the texts translated under the template's number).
    CDialogEx::OnInitDialog();

    m_ListKinds.SetExtendedStyle(m_ListKinds.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    m_ListKinds.InsertColumn(0, LgConvertTS(L"显示项目"), LVCFMT_LEFT, 96);
    const T_IoViewObject* pTable = TableBegin();
    for (int i = 0; i < TableCount(); ++i) {
        bool bOffered = false;
        for (UINT u : m_aOfferedKinds)
            bOffered = bOffered || u == pTable[i].m_uID;
        if (!bOffered)
            continue;
        const int iItem = m_ListKinds.InsertItem(m_ListKinds.GetItemCount(), GetEntryDisplayName(pTable[i]));
        // The row remembers its command id, since its index says nothing about the table position
        // once kinds are filtered out. OnItemChanged reads it back.
        if (iItem >= 0)
            m_ListKinds.SetItemData(iItem, DWORD_PTR(pTable[i].m_uID));
    }
    m_bReady = TRUE;
    CenterWindow();

    m_ComboGroup.ResetContent();
    int iItem = m_ComboGroup.AddString(LgConvertTS(L""));
    // Group numbers travel as item data, 0 for this row and 1 to 32 for the following ones.
    // Lookups go by that data and not by position, so they hold even if the combo box sorts its
    // strings.
    m_ComboGroup.SetItemData(iItem, 0);
    for (int i = 1; i <= kGroupCount; ++i) {
        CString Str;
        Str.Format(L"%d", i);
        iItem = m_ComboGroup.AddString(Str);
        m_ComboGroup.SetItemData(iItem, DWORD_PTR(i));
    }
    m_ComboGroup.SetCurSel(0);

    ShowTabLabelCaption();
    return TRUE;
}

void CAdjustViewLayoutDlg::ShowTabLabelCaption()
{
    if (!m_pView)
        return;
    CWnd* pButton = GetDlgItem(IDC_BTN_TAB_LABELS);
    if (!pButton)
        return;
    // The caption names what the next click will do, the opposite of the current mode. A mode
    // other than these two leaves the caption unchanged.
    const int iMode = GetTabLabelMode(m_pView->GetIoViewManager());
    if (iMode == kTabLabelsHidden)
        pButton->SetWindowText(LgConvertTS(L"显示标签"));
    else if (iMode == kTabLabelsBottom)
        pButton->SetWindowText(LgConvertTS(L"隐藏标签"));
}

void CAdjustViewLayoutDlg::SetView(CPlexarView* pView)
{
    // Blocks OnItemChanged while the check marks are rewritten below; otherwise each SetCheck
    // would be handled as a click and would change the pane's views.
    m_bReady = FALSE;
    if (!pView) {
        // This may delete the dialog, so nothing after it touches a member, and a caller passing
        // null must not use the object afterwards.
        CloseLayoutWindow();
        return;
    }
    m_pView = pView;
    if (!m_hWnd) {
        m_bReady = TRUE;
        return;
    }
    for (int i = 0; i < m_ListKinds.GetItemCount(); ++i)
        m_ListKinds.SetCheck(i, FALSE);

    ShowTabLabelCaption();

    CIoViewManager& Manager = pView->GetIoViewManager();
    const int iGroup = Manager.GetGroupId();
    // A group id that no row carries leaves the selection as it was. SetCurSel sends no
    // CBN_SELCHANGE, so OnGroupChanged does not write the value back.
    int iSel = -1;
    for (int i = 0; i < m_ComboGroup.GetCount(); ++i)
        if (int(m_ComboGroup.GetItemData(i)) == iGroup)
            iSel = i;
    if (iSel >= 0)
        m_ComboGroup.SetCurSel(iSel);

    for (int v = 0; v < Manager.GetIoViewCount(); ++v) {
        const CString StrName = GetIoViewDisplayName(Manager.GetIoView(v));
        if (StrName.IsEmpty())
            continue;
        // There is no break, so rows with the same text are all checked. A view of a kind that is
        // not offered matches no row.
        for (int i = 0; i < m_ListKinds.GetItemCount(); ++i)
            if (m_ListKinds.GetItemText(i, 0) == StrName)
                m_ListKinds.SetCheck(i, TRUE);
    }
    m_bReady = TRUE;
}

// A result of 0 lets the change go ahead; a nonzero one would veto it.
void CAdjustViewLayoutDlg::OnItemChanging(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

void CAdjustViewLayoutDlg::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    if (!m_bReady)
        return;
    const auto* pNM = reinterpret_cast<const NMLISTVIEW*>(pNMHDR);
    const UINT uCommand = UINT(m_ListKinds.GetItemData(pNM->iItem));
    // Only the check mark counts: selection and focus bits ride along when the user
    // toggles the focused item with the space bar or clicks the box of a selected item.
    const UINT uNew = pNM->uNewState & LVIS_STATEIMAGEMASK;
    // With focus and selection set, a checked item reports 0x2003, and the mask reduces it to
    // 0x2000. A new row going from 0 to 0x1000 matches neither branch below, as its old state was
    // not checked.
    const UINT uOld = pNM->uOldState & LVIS_STATEIMAGEMASK;
    const bool bStateChange = (pNM->uChanged & LVIF_STATE) != 0;

    if (bStateChange && uNew == kStateChecked && uOld == kStateUnchecked && m_pView) {
        // Checking a kind replaces the pane's content: the existing views go first, then the new
        // one is created.
        RemoveAllIoViews();
        const T_IoViewObject* pTable = TableBegin();
        for (int i = TableCount() - 1; i >= 0; --i)
            if (pTable[i].m_uID == uCommand)
                CreateIoView(uCommand);
    } else if (bStateChange && uNew == kStateUnchecked && uOld == kStateChecked && m_pView) {
        const T_IoViewObject* pTable = TableBegin();
        for (int i = 0; i < TableCount(); ++i)
            if (pTable[i].m_uID == uCommand)
                RemoveIoViewsOfKind(pTable[i].m_StrXmlName);
        if (m_pView && ::IsWindow(m_pView->GetSafeHwnd()))
            SetView(m_pView);
    }
    // The marks are read back from the pane after any change, so they show the views it really
    // holds. If no view was created, the fresh check mark disappears again.
    if (m_bReady && m_pView)
        SetView(m_pView);
}

// ---- buttons ----------------------------------------------------------------------------------------

// The dialog is attached right after its creation and closes when detached, so a pane is
// there whenever a button can be pressed.
void CAdjustViewLayoutDlg::OnAddTop()
{
    // Nothing in these four handlers attaches the dialog to the new half; it stays with m_pView
    // until OnPaneActivated names another pane.
    if (m_pView)
        m_pView->SplitView(3, 0.5);
}

void CAdjustViewLayoutDlg::OnAddBottom()
{
    if (m_pView)
        m_pView->SplitView(4, 0.5);
}

void CAdjustViewLayoutDlg::OnAddLeft()
{
    if (m_pView)
        m_pView->SplitView(1, 0.5);
}

void CAdjustViewLayoutDlg::OnAddRight()
{
    if (m_pView)
        m_pView->SplitView(2, 0.5);
}

void CAdjustViewLayoutDlg::OnDeleteView()
{
    // Posted, not sent, so this handler returns before the command runs. Should the command end in
    // OnPaneDestroyed, the dialog is deleted, which must not happen while its own button handler
    // is on the stack.
    if (CWnd* pTarget = GetCommandTarget())
        pTarget->PostMessage(WM_COMMAND, MAKEWPARAM(kCmdDeleteActiveView, 0), 0);
}

void CAdjustViewLayoutDlg::OnToggleTabLabels()
{
    CWnd* pButton = GetDlgItem(IDC_BTN_TAB_LABELS);
    if (!m_pView || !pButton)
        return;
    CIoViewManager& Manager = m_pView->GetIoViewManager();
    const int iMode = GetTabLabelMode(Manager);
    if (iMode == kTabLabelsHidden) {
        pButton->SetWindowText(LgConvertTS(L"隐藏标签"));
        RefreshTabColors(Manager);
        SetTabLabelMode(Manager, kTabLabelsBottom);
    } else if (iMode == kTabLabelsBottom) {
        pButton->SetWindowText(LgConvertTS(L"显示标签"));
        SetTabLabelMode(Manager, kTabLabelsHidden);
    }
    // The size has not changed, so Windows would send no WM_SIZE by itself. Posting one with the
    // current client size, width in the low word and height in the high word, makes the manager
    // handle a resize under the new mode.
    if (Manager.m_hWnd) {
        CRect rc;
        Manager.GetClientRect(&rc);
        Manager.PostMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(rc.Width(), rc.Height()));
    }
}

void CAdjustViewLayoutDlg::OnGroupChanged()
{
    const int iSel = m_ComboGroup.GetCurSel();
    // GetCurSel returns -1 when nothing is selected, and there is no item data to read then.
    if (!m_pView || iSel < 0)
        return;
    m_pView->GetIoViewManager().SetGroupId(int(m_ComboGroup.GetItemData(iSel)));
}

// ---- closing ----------------------------------------------------------------------------------------

void CAdjustViewLayoutDlg::CloseLayoutWindow()
{
    // Both pointers are cleared before DestroyWindow, so code running during the destruction no
    // longer finds this dialog through s_pOpen. No member may be used after that call.
    if (s_pOpen == this)
        s_pOpen = nullptr;
    m_pView = nullptr;
    if (m_hWnd)
        DestroyWindow();  // PostNcDestroy deletes the object
}

void CAdjustViewLayoutDlg::OnClose()
{
    CloseLayoutWindow();
}

void CAdjustViewLayoutDlg::OnOK()
{
    // The base OnOK and OnCancel call EndDialog, which only hides a modeless dialog. Neither is
    // called, so the window is really destroyed and the object freed.
    CloseLayoutWindow();
}

void CAdjustViewLayoutDlg::OnCancel()
{
    CloseLayoutWindow();
}

void CAdjustViewLayoutDlg::OnDestroy()
{
    // Also covers a window destroyed without CloseLayoutWindow, for instance along with its owner.
    if (s_pOpen == this)
        s_pOpen = nullptr;
    CDialogEx::OnDestroy();
}

void CAdjustViewLayoutDlg::PostNcDestroy()
{
    CDialogEx::PostNcDestroy();
    // This is the last call the window makes on the object, so it can be freed here. It requires
    // an instance made with new, as Open does.
    delete this;
}
