/*
 * Runs one stock picking from the UI thread: OnStart checks the input, hands blocks, conditions
 * and cycle to the core, and the dialog then reacts to posted messages until the run ends. A run
 * ends by the done message, the stop button, the timeout or closing. m_bRunning gates all of this:
 * whatever ends a run clears it, and progress that arrives later is freed unread. Results come
 * back in the done message or through the sink calls, and EndRun then refreshes grid and controls.
 * The result list has its own lock, and readers work on a copy.
 */
#include "dialog/screening/DlgIndexChooseStock.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/screening/DlgChooseStockBlock.h"
#include "dialog/settings/DlgOffLineDataTypeChoose.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/kline/IoViewKLine.h"
#include "plotcore/MerchNodeUserData.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "stores/BlockDesc.h"

#include <cstdio>

namespace {

// Passed to CreateIoViewByType when no visible K-line view can take the merchandise.
constexpr int kIcsKLineViewCommand = 33352;
// A COLORREF keeps blue in the high byte and red in the low one: 0xFF0000 is blue, 0x0000FF red
// and 0x00FF00 green.
constexpr COLORREF kIcsWeightColour = 0xFF0000, kIcsKLineColour = 0x0000FF, kIcsCalcColour = 0x00FF00;
constexpr COLORREF kIcsGoodAccuracy = 0x0000FF, kIcsPoorAccuracy = 0xE080E0;

// Blocks the tree leaves out: indexes, funds and bonds of the two exchanges.
const wchar_t* const kIcsSkippedBlocks[] = {L"上证指数", L"上证基金", L"上证国债", L"上证债券", L"上证其他", L"深证指数",
                                            L"深证基金", L"深证国债", L"深证债券", L"深证其他", L"上证基金", L"深证基金"};

// Null when there is no main window or it is of another class, so callers test the result before
// using it.
CMainFrame* IcsFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

}  // namespace

void CIcsProgressCtrl::TakeSkinColours()
{
    const CSkinManager* pSkin = CSkinManager::Ins();
    SetBkColour(pSkin->GetOneColor(ESOCEditBk1));
    SetTextColour(pSkin->GetOneColor(ESOCEditText1));
    SetFrameColour(pSkin->GetOneColor(ESOCEditFrame1));
}

// The new colours are set before the base class handles the message, so anything it repaints
// already uses them.
LRESULT CIcsProgressCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SYSCOLORCHANGE)
        TakeSkinColours();
    return CTextProgressCtrl::WindowProc(message, wParam, lParam);
}

void CIcsBlockTree::TakeSkinColours()
{
    const CSkinManager* pSkin = CSkinManager::Ins();
    SetBkColor(pSkin->GetOneColor(ESOCEditBk1));
    SetTextColor(pSkin->GetOneColor(ESOCEditText1));
    SetLineColor(pSkin->GetOneColor(ESOCEditFrame1));
}

LRESULT CIcsBlockTree::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SYSCOLORCHANGE)
        TakeSkinColours();
    return CTreeCtrl::WindowProc(message, wParam, lParam);
}

IMPLEMENT_DYNAMIC(CDlgIndexChooseStock, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgIndexChooseStock, CDialogEx)
    ON_WM_SIZE()
    ON_WM_DRAWITEM()
    ON_WM_TIMER()
    ON_WM_CLOSE()
    ON_BN_CLICKED(IDC_START, &CDlgIndexChooseStock::OnStart)
    ON_BN_CLICKED(IDC_EXPORT, &CDlgIndexChooseStock::OnExportBlock)
    ON_BN_CLICKED(IDC_STOP, &CDlgIndexChooseStock::OnStopPicking)
    ON_BN_CLICKED(IDC_CLEAR, &CDlgIndexChooseStock::OnClearChoice)
    ON_BN_CLICKED(IDC_BUY, &CDlgIndexChooseStock::OnConditionChanged)
    ON_BN_CLICKED(IDC_SELL, &CDlgIndexChooseStock::OnConditionChanged)
    ON_BN_CLICKED(IDC_CLEAN, &CDlgIndexChooseStock::OnConditionChanged)
    ON_EN_CHANGE(IDC_BUY_COUNT, &CDlgIndexChooseStock::OnConditionChanged)
    ON_EN_CHANGE(IDC_SELL_COUNT, &CDlgIndexChooseStock::OnConditionChanged)
    ON_EN_CHANGE(IDC_CLEAN_COUNT, &CDlgIndexChooseStock::OnConditionChanged)
    ON_CBN_SELCHANGE(IDC_CYCLE, &CDlgIndexChooseStock::OnCycleChanged)
    ON_NOTIFY(NM_DBLCLK, IDC_GRID, &CDlgIndexChooseStock::OnGridDblClk)
    ON_MESSAGE(UM_IndexChsStkProgress, &CDlgIndexChooseStock::OnProgress)
    ON_MESSAGE(UM_IndexChsStkStartTimer, &CDlgIndexChooseStock::OnStartTimer)
END_MESSAGE_MAP()

CDlgIndexChooseStock::CDlgIndexChooseStock(CWnd* pParent) : CDialogEx(IDD, pParent) {}

CDlgIndexChooseStock::~CDlgIndexChooseStock()
{
    // Reset and not Stop: Stop would call back into SetResults and OnPickingStopped while the
    // dialog is being destroyed.
    if (m_pCore)
        m_pCore->Reset();  // joins the workers before the sink goes
}

BOOL CDlgIndexChooseStock::Create(CWnd* pParent)
{
    return CDialogEx::Create(IDD, pParent);
}

std::unique_ptr<CIndexChsStkMideCore> CDlgIndexChooseStock::MakeCore()
{
    return std::make_unique<CIndexChsStkMideCore>();
}

void CDlgIndexChooseStock::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CYCLE, m_Cycle);
    DDX_Control(pDX, IDC_TREE, m_Tree);
}

BOOL CDlgIndexChooseStock::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches m_Cycle and m_Tree; the Init steps below
    // need both windows.
    CDialogEx::OnInitDialog();
    SetNeedChangeColor(TRUE);
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    // Made here and not in the constructor, where the virtual call would not reach an override of
    // MakeCore.
    m_pCore = MakeCore();
    m_ProgressWeight.SubclassDlgItem(IDC_PROGRESS_WEIGHT, this);
    m_ProgressKLine.SubclassDlgItem(IDC_PROGRESS_KLINE, this);
    m_ProgressCalc.SubclassDlgItem(IDC_PROGRESS_CALC, this);
    m_ProgressWeight.SetForeColour(kIcsWeightColour);
    m_ProgressKLine.SetForeColour(kIcsKLineColour);
    m_ProgressCalc.SetForeColour(kIcsCalcColour);
    for (CIcsProgressCtrl* p : {&m_ProgressWeight, &m_ProgressKLine, &m_ProgressCalc})
        p->TakeSkinColours();
    m_Tree.TakeSkinColours();
    ResetProgress(0);
    InitGrid();
    InitCycles();
    InitBlockTree();
    UpdateBarCountLabel();
    EnableControls(true);
    return TRUE;
}

// Row 0 holds the headings, so results start at row 1 here, in FillResultGrid and in
// OnResultDblClk. The placeholder control of the template supplies the rectangle.
void CDlgIndexChooseStock::InitGrid()
{
    CRect rc;
    if (CWnd* pPlace = GetDlgItem(IDC_GRID_PLACE))
        pPlace->GetWindowRect(&rc);
    ScreenToClient(&rc);
    m_Grid.Create(rc, this, IDC_GRID, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    m_GridVScroll.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, this, CRect(), IDC_GRID_VSCROLL);
    // Stays hidden: PlaceGrid fits the three columns to the width, but SetScrollBar takes a pair
    // of bars.
    m_GridHScroll.Create(WS_CHILD | SBS_HORZ, this, CRect(), IDC_GRID_HSCROLL);
    m_GridHScroll.ShowWindow(SW_HIDE);
    m_Grid.SetScrollBar(&m_GridHScroll, &m_GridVScroll);
    m_Grid.SetFont(GetFont());
    m_Grid.SetEditable(FALSE);
    m_Grid.EnableSelection(FALSE);
    m_Grid.SetHeaderSort(TRUE);
    m_Grid.SetGridLines(GVL_BOTH);
    m_Grid.SetColumnCount(3);
    m_Grid.SetRowCount(1);
    m_Grid.SetFixedRowCount(1);
    m_Grid.SetFixedColumnCount(1);
    const wchar_t* const aHeads[] = {L"名称", L"准确率", L"收益率"};
    for (int c = 0; c < 3; ++c)
        m_Grid.SetItemText(0, c, LgConvertTS(aHeads[c]));
    PlaceGrid();
}

void CDlgIndexChooseStock::PlaceGrid()
{
    // WM_SIZE can arrive while the dialog is still being created, before InitGrid has made the
    // grid.
    if (!::IsWindow(m_Grid.GetSafeHwnd()))
        return;
    CRect rc;
    if (CWnd* pPlace = GetDlgItem(IDC_GRID_PLACE))
        pPlace->GetWindowRect(&rc);
    ScreenToClient(&rc);
    const int iScroll = 12;
    m_Grid.MoveWindow(CRect(rc.left, rc.top, rc.right - iScroll, rc.bottom));
    m_GridVScroll.MoveWindow(CRect(rc.right - iScroll, rc.top, rc.right, rc.bottom));
    // The last column takes what integer division leaves over. A placeholder 315 wide gives 315 -
    // 12 - 2 = 301, split into 120, 90 and 91, so the columns add up exactly.
    const int iWidth = rc.Width() - iScroll - 2;
    m_Grid.SetColumnWidth(0, iWidth * 2 / 5);
    m_Grid.SetColumnWidth(1, iWidth * 3 / 10);
    m_Grid.SetColumnWidth(2, iWidth - iWidth * 2 / 5 - iWidth * 3 / 10);
}

void CDlgIndexChooseStock::InitCycles()
{
    // The map goes from the label to the interval number. Look-ups use the label and not the row
    // of the box, so they hold whatever order the box shows its entries in.
    m_mapCycles.clear();
    m_Cycle.ResetContent();
    for (int i = 0; i < ENTICount; ++i) {
        const CString StrLabel = TimeInterval2String(E_NodeTimeInterval(i), 10, 10);
        m_mapCycles[StrLabel] = i;
        m_Cycle.AddString(StrLabel);
    }
    // SetCurSel sends no CBN_SELCHANGE, so the handler is called by hand to set the state of the
    // user-defined fields.
    m_Cycle.SetCurSel(1);
    OnCycleChanged();
}

// The menu infos are a flat list: an entry with command 0 opens a new root, and the entries after
// it become its children until the next such entry.
void CDlgIndexChooseStock::InitBlockTree()
{
    m_Tree.DeleteAllItems();
    CMainFrame* pMain = IcsFrame();
    if (!pMain)
        return;
    CArray<T_BlockMenuInfo, const T_BlockMenuInfo&> aInfos;
    pMain->GetBlockMenuInfos(aInfos);
    HTREEITEM hRoot = nullptr;
    for (INT_PTR i = 0; i < aInfos.GetSize(); ++i) {
        const T_BlockMenuInfo& Info = aInfos[i];
        if (Info.m_iCommand == 0) {
            hRoot = m_Tree.InsertItem(Info.m_StrName);
            continue;
        }
        // An entry before the first heading has no root to hang under and is left out, as are the
        // names in kIcsSkippedBlocks.
        bool bSkip = !hRoot;
        for (const wchar_t* p : kIcsSkippedBlocks)
            bSkip = bSkip || Info.m_StrName == p;
        if (!bSkip)
            m_Tree.InsertItem(Info.m_StrName, hRoot);
    }
}

void CDlgIndexChooseStock::OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    // Anything but the cycle box goes to the base class, which draws the dialog's other
    // owner-drawn controls.
    if (nIDCtl != IDC_CYCLE || !lpDrawItemStruct || lpDrawItemStruct->CtlType != ODT_COMBOBOX) {
        CDialogEx::OnDrawItem(nIDCtl, lpDrawItemStruct);
        return;
    }
    const DRAWITEMSTRUCT& Item = *lpDrawItemStruct;
    CDC* pDC = CDC::FromHandle(Item.hDC);
    if (!pDC)
        return;
    const CSkinManager* pSkin = CSkinManager::Ins();
    const COLORREF clrBk = pSkin->GetOneColor(ESOCEditBk1), clrText = pSkin->GetOneColor(ESOCEditText1);
    // The same handler paints the closed field and the rows of the open list; this state bit tells
    // them apart.
    const bool bField = (Item.itemState & ODS_COMBOBOXEDIT) != 0;
    const bool bDisabled = (Item.itemState & ODS_DISABLED) != 0;
    // Chosen rows of the open list stand out; the closed field stays in the field colours.
    const bool bChosen = !bField && (Item.itemState & ODS_SELECTED) != 0;
    COLORREF clrFill = bChosen ? ::GetSysColor(COLOR_HIGHLIGHT) : clrBk;
    COLORREF clrInk = bChosen ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : clrText;
    // Each channel is averaged by itself: text 200 on field 40 gives 120. This also overrides the
    // ink of a chosen row.
    if (bDisabled)  // halfway between the text and the field
        clrInk = RGB((GetRValue(clrText) + GetRValue(clrBk)) / 2, (GetGValue(clrText) + GetGValue(clrBk)) / 2,
                     (GetBValue(clrText) + GetBValue(clrBk)) / 2);
    CRect rc(Item.rcItem);
    pDC->FillSolidRect(&rc, clrFill);
    if (bField && (Item.itemState & ODS_FOCUS))
        pDC->DrawFocusRect(&rc);
    CString StrText;
    // With nothing selected the item id is -1, and GetLBText must not be asked for it; the
    // background is painted by then and the text is skipped.
    if (int(Item.itemID) >= 0 && int(Item.itemID) < m_Cycle.GetCount())
        m_Cycle.GetLBText(int(Item.itemID), StrText);
    if (StrText.IsEmpty())
        return;
    rc.DeflateRect(2, 0);
    // Mode, colour and font are put back at the end, since the device context belongs to the
    // sender of the message.
    const int iOldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF clrOld = pDC->SetTextColor(clrInk);
    CFont* pOldFont = pDC->SelectObject(m_Cycle.GetFont() ? m_Cycle.GetFont() : GetFont());
    pDC->DrawText(StrText, &rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (pOldFont)
        pDC->SelectObject(pOldFont);
    pDC->SetTextColor(clrOld);
    pDC->SetBkMode(iOldMode);
}

// The range is the number of merchandise in the run, so each bar moves one step per item; 0 is
// used between runs.
void CDlgIndexChooseStock::ResetProgress(int iRange)
{
    for (CTextProgressCtrl* p : {&m_ProgressWeight, &m_ProgressKLine, &m_ProgressCalc}) {
        if (!::IsWindow(p->GetSafeHwnd()))
            continue;
        p->SetRange32(0, iRange);
        p->SetPos(0);
        p->SetStep(1);
        p->SetText(CString());
    }
}

// Returns -1 for an empty field or one with any character outside 0-9, a minus sign included, so a
// caller's lower bound rejects all of these.
int CDlgIndexChooseStock::GetEditInt(int iId) const
{
    CString s;
    GetDlgItemText(iId, s);
    s.Trim();
    if (s.IsEmpty())
        return -1;
    for (int i = 0; i < s.GetLength(); ++i)
        if (s[i] < L'0' || s[i] > L'9')
            return -1;
    // More than six characters give 1000000 without being converted, which avoids integer overflow
    // and still fails the callers' upper bounds. "200" gives 200, "12345678" gives 1000000.
    return s.GetLength() > 6 ? 1000000 : _wtoi(s);
}

// The order buy, sell, clean is fixed: the core's PassesConditions picks the states to look for by
// position. Unticked entries therefore stay in the list, marked as disabled.
std::vector<T_IndexChsStkCondition> CDlgIndexChooseStock::GetConditions(bool bOnlyWhenTicked) const
{
    const int aBoxes[3] = {IDC_BUY, IDC_SELL, IDC_CLEAN};
    const int aEdits[3] = {IDC_BUY_COUNT, IDC_SELL_COUNT, IDC_CLEAN_COUNT};
    std::vector<T_IndexChsStkCondition> aConds;
    bool bAny = false;
    for (int i = 0; i < 3; ++i) {
        T_IndexChsStkCondition c;
        c.m_bEnable = IsDlgButtonChecked(aBoxes[i]) == BST_CHECKED;
        c.m_iCount = GetEditInt(aEdits[i]);
        bAny = bAny || c.m_bEnable;
        aConds.push_back(c);
    }
    // An empty list means "no filter" to the core, while three disabled entries would let nothing
    // pass.
    if (bOnlyWhenTicked && !bAny)
        aConds.clear();
    return aConds;
}

// Shows the largest count among the ticked conditions, or 200 when none is ticked: 5 and 20 ticked
// give 20. GetStatWindow in the core picks its window by the same rule, so the two must change
// together.
void CDlgIndexChooseStock::UpdateBarCountLabel()
{
    int n = 0;
    for (const T_IndexChsStkCondition& c : GetConditions(true))
        if (c.m_bEnable && c.m_iCount > n)
            n = c.m_iCount;
    CString s;
    s.Format(L"%u", unsigned(GetConditions(true).empty() ? 200 : n));
    SetDlgItemText(IDC_BAR_COUNT, s);
}

void CDlgIndexChooseStock::OnConditionChanged()
{
    UpdateBarCountLabel();
}

// Also called by EnableControls, because the state of the user-defined fields depends on both the
// cycle and m_bRunning.
void CDlgIndexChooseStock::OnCycleChanged()
{
    CString StrLabel;
    const int iSel = m_Cycle.GetCurSel();
    if (iSel >= 0)
        m_Cycle.GetLBText(iSel, StrLabel);
    const auto it = m_mapCycles.find(StrLabel);
    const int iCycle = it == m_mapCycles.end() ? -1 : it->second;
    const bool bUser = iCycle == ENTIMinuteUser || iCycle == ENTIDayUser;
    for (int id : {IDC_USER_LABEL, IDC_USER_VALUE, IDC_USER_UNIT})
        if (CWnd* p = GetDlgItem(id))
            p->EnableWindow(bUser && !m_bRunning);
    if (bUser)
        SetDlgItemText(IDC_USER_UNIT, LgConvertTS(iCycle == ENTIMinuteUser ? L"分" : L"日"));
}

// Besides checking, this fills m_iCycle, m_iMultiple and m_aCheckedBlocks, which OnStart passes to
// the core. It must therefore run before each Prepare.
bool CDlgIndexChooseStock::ValidateInput()
{
    CString StrLabel;
    const int iSel = m_Cycle.GetCurSel();
    if (iSel >= 0)
        m_Cycle.GetLBText(iSel, StrLabel);
    const auto it = m_mapCycles.find(StrLabel);
    if (iSel < 0 || it == m_mapCycles.end()) {
        ShowToastMessage(LgConvertTS(L"请选择正确周期!"), 0, 2000);
        return false;
    }
    const int iCycle = it->second;
    // Stays -1 for the built-in cycles, which have no multiple.
    int iMultiple = -1;
    if (iCycle == ENTIMinuteUser || iCycle == ENTIDayUser) {
        iMultiple = GetEditInt(IDC_USER_VALUE);
        const int iMax = iCycle == ENTIMinuteUser ? 719 : 364;
        // An unusable field arrives as -1 and an over-long one as 1000000, so one range test
        // covers these as well as real numbers out of range.
        if (iMultiple < 1 || iMultiple > iMax) {
            ShowToastMessage(LgConvertTS(L"请选择正确周期!"), 0, 2000);
            return false;
        }
    }
    m_iCycle = iCycle;
    m_iMultiple = iMultiple;

    m_aCheckedBlocks.RemoveAll();
    // Depth first: every ticked item under a root (blocks, not the groups).
    for (HTREEITEM hRoot = m_Tree.GetRootItem(); hRoot; hRoot = m_Tree.GetNextSiblingItem(hRoot)) {
        // An explicit stack replaces recursion; each root is walked on its own, so the blocks are
        // collected root by root.
        std::vector<HTREEITEM> aWalk{hRoot};
        while (!aWalk.empty()) {
            HTREEITEM h = aWalk.back();
            aWalk.pop_back();
            if (m_Tree.GetParentItem(h) && m_Tree.GetCheck(h))
                m_aCheckedBlocks.Add(m_Tree.GetItemText(h));
            std::vector<HTREEITEM> aKids;
            for (HTREEITEM k = m_Tree.GetChildItem(h); k; k = m_Tree.GetNextSiblingItem(k))
                aKids.push_back(k);
            // Pushed in reverse so that the first child is popped first. The names then come out
            // in the order of the tree, and the core keeps that order when it gathers the
            // merchandise.
            for (auto r = aKids.rbegin(); r != aKids.rend(); ++r)
                aWalk.push_back(*r);
        }
    }
    if (m_aCheckedBlocks.IsEmpty()) {
        ShowToastMessage(LgConvertTS(L"请选择板块!"), 0, 2000);
        return false;
    }
    // Only ticked conditions are checked; a ticked one with an empty field has the count -1 and
    // fails here.
    for (const T_IndexChsStkCondition& c : GetConditions(false)) {
        if (c.m_bEnable && (c.m_iCount < 1 || c.m_iCount > 200)) {
            ShowToastMessage(LgConvertTS(L"K 线根数应在 1 - 200 之间!"), 0, 2000);
            return false;
        }
    }
    return true;
}

int CDlgIndexChooseStock::AskDataMode()
{
    CDlgOffLineDataTypeChoose Dlg(this);
    return Dlg.DoModal() == IDOK ? Dlg.GetChoice() : -1;
}

// False also when the user confirms something other than a user block, or a block without a name;
// a caller cannot tell this from a cancel.
bool CDlgIndexChooseStock::ChooseExportBlock(CString& StrBlock)
{
    CDlgChooseStockBlock Dlg(this);
    if (Dlg.DoModal() != IDOK || Dlg.m_BlockDesc.m_eType != T_BlockDesc::EBTUserBlock)
        return false;
    StrBlock = Dlg.m_BlockDesc.m_StrBlockName;
    return !StrBlock.IsEmpty();
}

bool CDlgIndexChooseStock::AskStop()
{
    return TipsMessageBoxEx(m_hWnd, L"是否退出选股?", L"退出选股", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Nothing of the last run is touched until the input is valid, the data mode is chosen and Prepare
// has found merchandise; leaving before that keeps the old results.
void CDlgIndexChooseStock::OnStart()
{
    if (m_bRunning || !m_pCore || !ValidateInput())
        return;
    const int iMode = AskDataMode();
    if (iMode < 0)
        return;
    int iCount = 0;
    m_pCore->Prepare(iCount, iMode, m_aCheckedBlocks, GetConditions(true), m_iCycle, m_iMultiple);
    if (iCount <= 0)
        return;
    // Range and captions are set before Start, because the workers post progress as soon as they
    // run.
    ResetProgress(iCount);
    // The core needs the window before Start, since its workers post to it; the sink is needed for
    // Stop, also when Start fails just below.
    m_pCore->SetNotifyWnd(m_hWnd, this);
    {
        std::lock_guard g(m_LockResults);
        m_aResults.clear();
    }
    m_iTimeout = 0;
    // On failure Stop still returns the core to idle and calls OnPickingStopped, so EndRun
    // restores the controls.
    if (!m_pCore->Start()) {
        m_pCore->Stop(false);
        ShowToastMessage(LgConvertTS(L"选股失败!"), 0, 2000);
        return;
    }
    // Setting this after Start loses no message: the workers post, and this thread handles posts
    // only after OnStart has returned. It must come before EnableControls, which reads it through
    // OnCycleChanged.
    m_bRunning = true;
    EnableControls(false);
}

void CDlgIndexChooseStock::EnableControls(bool bEnable)
{
    for (int id : {int(IDC_CYCLE), int(IDC_TREE), int(IDC_BUY), int(IDC_SELL), int(IDC_CLEAN), int(IDC_BUY_COUNT),
                   int(IDC_SELL_COUNT), int(IDC_CLEAN_COUNT), int(IDC_BUY_LABEL), int(IDC_SELL_LABEL), int(IDC_CLEAN_LABEL),
                   int(IDC_CLEAR), int(IDC_START), int(IDC_EXPORT), int(IDC_GRID), int(IDC_GRID_VSCROLL)})
        if (CWnd* p = GetDlgItem(id))
            p->EnableWindow(bEnable);
    // The stop button stays enabled in both states; OnStopPicking itself ignores a click when
    // nothing runs.
    if (CWnd* p = GetDlgItem(IDC_STOP))
        p->EnableWindow(TRUE);
    OnCycleChanged();
}

// Only neighbours are compared: A, A, B, A is stored as A, B, A.
void CDlgIndexChooseStock::SetResults(const std::vector<T_IndexChsStkResult>& aResults)
{
    std::lock_guard g(m_LockResults);
    m_aResults.clear();
    for (const T_IndexChsStkResult& r : aResults)
        if (m_aResults.empty() || !(m_aResults.back() == r))
            m_aResults.push_back(r);
}

// Returns a copy, so the lock is not held while a caller fills the grid or has a modal dialog
// open.
std::vector<T_IndexChsStkResult> CDlgIndexChooseStock::GetResults() const
{
    std::lock_guard g(m_LockResults);
    return m_aResults;
}

// The common end of a run, reached from the done message and from the core's Stop. The results
// must be stored by then, as the grid is filled from them.
void CDlgIndexChooseStock::EndRun()
{
    KillTimer(kIndexChsStkTimerId);
    ResetProgress(0);
    FillResultGrid();
    // Cleared before EnableControls, or the user-defined cycle fields would stay disabled.
    m_bRunning = false;
    EnableControls(true);
    Invalidate();
}

void CDlgIndexChooseStock::OnPickingStopped()
{
    EndRun();
}

// lParam holds the kind and decides what wParam points to: a T_IndexChsStkDone for EICSPDone, a
// CString otherwise. The receiver owns that object.
LRESULT CDlgIndexChooseStock::OnProgress(WPARAM wParam, LPARAM lParam)
{
    if (int(lParam) == EICSPDone) {
        // Ownership is taken before the test of m_bRunning, so a message left over from a stopped
        // run is still freed.
        const std::unique_ptr<T_IndexChsStkDone> pDone(reinterpret_cast<T_IndexChsStkDone*>(wParam));
        if (!m_bRunning)
            return 0;
        SetResults(pDone ? pDone->m_aResults : std::vector<T_IndexChsStkResult>());
        // The message carries its own copy of the results, so the core may clear its lists here.
        // Reset also joins the finished workers, which the next Start depends on.
        if (m_pCore)
            m_pCore->Reset();
        EndRun();
        return 0;
    }
    const std::unique_ptr<CString> pText(reinterpret_cast<CString*>(wParam));
    if (!m_bRunning)
        return 0;
    const CString StrName = pText ? *pText : CString();
    // The position text is read after the step, so the caption includes the item just reported.
    auto Step = [&](CTextProgressCtrl& Bar) {
        Bar.StepIt();
        CString s;
        s.Format(L"%s [%s]", StrName.GetString(), Bar.GetPosText().GetString());
        Bar.SetText(s);
    };
    switch (int(lParam)) {
    case EICSPWeight: Step(m_ProgressWeight); break;
    case EICSPKLine:
        // Only the arrival of K-lines restarts the timeout count; weight and calculation progress
        // do not.
        m_iTimeout = 0;
        Step(m_ProgressKLine);
        break;
    case EICSPCalc: Step(m_ProgressCalc); break;
    default: break;
    }
    return 0;
}

// Posted by the request worker, because a window's timer has to be set on the thread that owns the
// window.
LRESULT CDlgIndexChooseStock::OnStartTimer(WPARAM, LPARAM)
{
    if (m_bRunning) {
        m_iTimeout = 0;
        SetTimer(kIndexChsStkTimerId, 1000, nullptr);
    }
    return 0;
}

void CDlgIndexChooseStock::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kIndexChsStkTimerId) {
        CDialogEx::OnTimer(nIDEvent);
        return;
    }
    // One tick per second and a limit of 120 ticks: the run is given up after about 120 seconds
    // without a K-line reply.
    if (++m_iTimeout < kTimeoutTicks)
        return;
    KillTimer(kIndexChsStkTimerId);
    // Cleared before Stop so that progress still waiting in the message queue is ignored. Stop
    // hands over what was calculated so far and ends in EndRun.
    m_bRunning = false;
    if (m_pCore)
        m_pCore->Stop(true);
}

void CDlgIndexChooseStock::FillResultGrid()
{
    if (!::IsWindow(m_Grid.GetSafeHwnd()))
        return;
    const std::vector<T_IndexChsStkResult> aResults = GetResults();
    // Shrinking to the heading first drops the old rows with their cell types, colours and item
    // data.
    m_Grid.SetRowCount(1);
    m_Grid.SetRowCount(int(aResults.size()) + 1);
    int iGoodAccuracy = 0, iGoodProfit = 0;
    for (size_t i = 0; i < aResults.size(); ++i) {
        const T_IndexChsStkResult& r = aResults[i];
        const int iRow = int(i) + 1;
        m_Grid.SetItemText(iRow, 0, r.m_pMerch ? r.m_pMerch->m_MerchInfo.m_StrMerchCnName : CString());
        // The pointer travels with the row, so OnResultDblClk still finds the right merchandise
        // after the user has sorted the grid.
        m_Grid.SetItemData(iRow, 0, reinterpret_cast<LPARAM>(r.m_pMerch));
        const float fAccuracy = r.m_fAccuracy * 100.f;
        m_Grid.SetItemText(iRow, 1, Float2String(fAccuracy, 2));
        m_Grid.SetItemFgColour(iRow, 1, fAccuracy >= 50.f ? kIcsGoodAccuracy : kIcsPoorAccuracy);
        // The cells hold text; the number is stored beside it so that rows can be compared by
        // value, where "9.00" as text would rank above "10.00".
        if (CGridCellBase* pCell = m_Grid.GetCell(iRow, 1))
            pCell->SetCompareFloat(fAccuracy);
        // The cell type is set first, and the cell is fetched after that, since the symbol
        // settings belong to the new cell class.
        m_Grid.SetCellType(iRow, 2, RUNTIME_CLASS(CGridCellSymbol));
        const float fProfit = r.m_fProfit * 100.f;
        if (auto* pSymbol = dynamic_cast<CGridCellSymbol*>(m_Grid.GetCell(iRow, 2))) {
            pSymbol->SetShowSymbol(4);
            pSymbol->SetCompareFloat(fProfit);
        }
        m_Grid.SetItemText(iRow, 2, Float2SymbolString(fProfit, 0, 2, false, false, false, true));
        iGoodAccuracy += fAccuracy >= 50.f ? 1 : 0;
        iGoodProfit += fProfit >= 0.f ? 1 : 0;
    }
    m_Grid.AutoSizeRows();
    m_Grid.Refresh();
    // A check file of the developers': the counts in the title.
    if (FILE* f = std::fopen("woyaotiaozhibiao", "r+")) {
        // "r+" opens an existing file and never creates one; only its presence matters, so it is
        // closed at once.
        std::fclose(f);
        CString s;
        s.Format(L"准确率 >= 50%% 有 %d 个. 收益率 >= 0 有 %d 个", iGoodAccuracy, iGoodProfit);
        SetWindowText(s);
    }
}

// Row 0 is the heading and is refused, as is a row number outside the grid.
void CDlgIndexChooseStock::OnResultDblClk(int iRow)
{
    if (iRow < 1 || iRow >= m_Grid.GetRowCount())
        return;
    auto* pMerch = reinterpret_cast<CMerch*>(m_Grid.GetItemData(iRow, 0));
    // A row whose shown name no longer matches its merchandise is ignored.
    if (!pMerch || m_Grid.GetItemText(iRow, 0) != pMerch->m_MerchInfo.m_StrMerchCnName)
        return;
    CMainFrame* pMain = IcsFrame();
    if (!pMain)
        return;
    CIoViewBase* pKLine = nullptr;
    // Takes the first visible K-line view of the frame and creates one only when there is none.
    for (INT_PTR i = 0; i < pMain->m_aIoViews.GetSize() && !pKLine; ++i) {
        CIoViewBase* p = pMain->m_aIoViews[i];
        if (p && p->IsKindOf(RUNTIME_CLASS(CIoViewKLine)) && ::IsWindowVisible(p->GetSafeHwnd()))
            pKLine = p;
    }
    if (!pKLine)
        pKLine = pMain->CreateIoViewByType(kIcsKLineViewCommand, 1, nullptr);
    if (!pKLine)
        return;
    pKLine->BringIoViewToFront(CString());
    pMain->OnViewMerchChanged(pKLine, pMerch);
}

void CDlgIndexChooseStock::OnGridDblClk(NMHDR* pNMHDR, LRESULT* pResult)
{
    if (auto* p = reinterpret_cast<NM_GRIDVIEW*>(pNMHDR))
        OnResultDblClk(p->iRow);
    if (pResult)
        *pResult = 0;
}

// Works on a copy of the results, which stays the same while the block dialog is open.
void CDlgIndexChooseStock::OnExportBlock()
{
    const std::vector<T_IndexChsStkResult> aResults = GetResults();
    if (aResults.empty()) {
        ShowToastMessage(LgConvertTS(L"没有可导出的商品"), 0, 2000);
        return;
    }
    CString StrBlock;
    if (!ChooseExportBlock(StrBlock))
        return;
    CArray<CMerch*, CMerch*> aMerchs;
    for (const T_IndexChsStkResult& r : aResults)
        if (r.m_pMerch)
            aMerchs.Add(r.m_pMerch);
    // Merchandise already in the block are no failure; a block that is gone is.
    CUserBlockManager* pBlocks = CUserBlockManager::Instance();
    if (!pBlocks->GetBlock(StrBlock)) {
        ShowToastMessage(LgConvertTS(L"加入板块失败!"), 0, 2000);
        return;
    }
    pBlocks->AddMerchsToUserBlock(aMerchs, StrBlock, TRUE, TRUE);
    if (CMainFrame* pMain = IcsFrame())
        pMain->ShowBlockInReport(T_BlockDesc::OfUserBlock(StrBlock), false);
}

// Unticks the roots as well as the blocks. The order of the walk does not matter here, unlike in
// ValidateInput.
void CDlgIndexChooseStock::OnClearChoice()
{
    std::vector<HTREEITEM> aWalk;
    for (HTREEITEM h = m_Tree.GetRootItem(); h; h = m_Tree.GetNextSiblingItem(h))
        aWalk.push_back(h);
    while (!aWalk.empty()) {
        HTREEITEM h = aWalk.back();
        aWalk.pop_back();
        m_Tree.SetCheck(h, FALSE);
        for (HTREEITEM k = m_Tree.GetChildItem(h); k; k = m_Tree.GetNextSiblingItem(k))
            aWalk.push_back(k);
    }
}

void CDlgIndexChooseStock::OnStopPicking()
{
    if (!m_bRunning || !AskStop())
        return;
    // Cleared before Stop, so progress that is already queued is dropped when it is handled later.
    m_bRunning = false;
    if (m_pCore)
        m_pCore->Stop(false);
}

void CDlgIndexChooseStock::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    PlaceGrid();
}

// Enter and Esc go through WM_CLOSE too: the base class would call EndDialog, which only hides a
// modeless dialog and would leave the run going.
void CDlgIndexChooseStock::OnOK()
{
    PostMessage(WM_CLOSE);
}

void CDlgIndexChooseStock::OnCancel()
{
    PostMessage(WM_CLOSE);
}

// The order counts: end the run, release the core, give up the attended merchandise, tell the
// frame, and destroy the window last.
void CDlgIndexChooseStock::OnClose()
{
    if (m_bRunning) {
        if (!AskStop())
            return;
        m_bRunning = false;
        if (m_pCore)
            m_pCore->Stop(false);
    }
    // Needed without a run as well, because Prepare may have filled the core's lists.
    if (m_pCore)
        m_pCore->Reset();
    if (CMainFrame* pMain = IcsFrame()) {
        // Group 5 is the one the core attends its merchandise under (kIcsAttendGroup); both places
        // must use the same number.
        if (CAbsCenterManager* pCenter = pMain->GetCenterManager())
            pCenter->ClearAttendKind(5);
        pMain->ForgetIndexChooseStockDlg(this);
    }
    KillTimer(kIndexChsStkTimerId);
    // Leads to PostNcDestroy, which deletes this object, so no member may be used after this call.
    DestroyWindow();
}

void CDlgIndexChooseStock::PostNcDestroy()
{
    // Repeated here for a window destroyed without WM_CLOSE, for example together with its parent;
    // the frame would otherwise keep a dangling pointer.
    if (CMainFrame* pMain = IcsFrame())
        pMain->ForgetIndexChooseStockDlg(this);
    CDialogEx::PostNcDestroy();
    // Requires that the dialog was created with new and that nobody else deletes it.
    delete this;
}
