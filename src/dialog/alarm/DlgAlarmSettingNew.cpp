/*
 * Runs the settings page with its three views: price conditions, formula conditions and the way
 * alarms are announced. Clicks on a list cell or button open an editor or menu, the result goes to
 * the alarm centre, and the list is then filled again from the centre, which holds the real data.
 * Merchandise and blocks that were picked but have no condition yet live in two pending lists here
 * and are shown as extra rows. Each list has a "+" row for adding; its position tells the other
 * code what a row's item data points to. Menu commands and deletions act on the selected row, so a
 * click selects the row first.
 */
#include "dialog/alarm/DlgAlarmSettingNew.h"
#include "line5/Line5Program.h"

#include "app/AppServices.h"
#include "dialog/alarm/AlarmTone.h"
#include "app/MainFrm.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockManager.h"
#include "centerhub/UserBlockManager.h"
#include "commonlib/NumberFormat.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/DialogEx.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/NewMenu.h"
#include "dialog/alarm/AlarmCenter.h"
#include "dialog/alarm/DlgAlarmField.h"
#include "dialog/alarm/DlgAlarmFormularNew.h"
#include "indicalc/FormulaLib.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/UtilTool.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

struct T_SettingColumn {
    const wchar_t* pszText;
    const wchar_t* pszKey;  // null: not translated
    int iWidth;
};

// Indexed by list column. The same table supplies the editor's label through GetColumnTitle, and
// the column numbers are fixed in AlarmSettingSlot and OnClickPriceList, so columns cannot be
// moved here alone.
const T_SettingColumn kAlarmSettingPriceCols[] = {
    {L"品种代码", L"dlgalarmsetting_97_0", 100}, {L"品种名称", L"dlgalarmsetting_98_0", 100},
    {L"昨收价", L"dlgalarmsetting_99_0", 100},   {L"上破价", L"dlgalarmsetting_100_0", 100},
    {L"下破价", L"dlgalarmsetting_101_0", 100},  {L"日涨幅", L"dlgalarmsetting_102_0", 100},
    {L"日跌幅", L"dlgalarmsetting_103_0", 100},  {L"删除", nullptr, 100},
};
// Column order is relied on elsewhere: column 0 and 1 texts are read back to find the block and
// the alarm, and OnClickFormulaList chooses its action by column number.
const T_SettingColumn kAlarmSettingFormulaCols[] = {
    {L"组合名称", L"dlgalarmsetting_108_1", 100}, {L"预警公式", L"dlgalarmsetting_108_2", 100},
    {L"公式参数", L"dlgalarmsetting_108_3", 200}, {L"周期", L"dlgalarmsetting_108_4", 100},
    {L"状态", L"dlgalarmsetting_108_6", 100},     {L"删除", L"dlgalarmsetting_108_5", 100},
};

CString AlarmSettingText(const wchar_t* pszKey, const wchar_t* pszText)
{
    return pszKey ? CLanguage::GetInistance().TranslateText(pszKey, pszText) : CString(pszText);
}

// Turns a price list column into an index of m_aValues. Slot 2 is skipped, so column 5 (日涨幅) gives
// 3 and not 2. The result -1 marks a column that holds no editable condition.
int AlarmSettingSlot(int iColumn)
{
    switch (iColumn) {
    case 3: return 0;
    case 4: return 1;
    case 5: return 3;
    case 6: return 4;
    default: return -1;
    }
}

// Two decimals serve as the fallback when there is no merchandise.
int AlarmSettingDecimals(const CMerch* pMerch)
{
    return pMerch ? pMerch->m_MerchInfo.m_iSaveDec : 2;
}

// The "-" is more than decoration: OnRealtimePrice looks for exactly this text to find cells still
// waiting for a price.
CString AlarmSettingPrevClose(const CMerch* pMerch)
{
    const CRealtimePrice* p = pMerch ? pMerch->m_pRealtimePrice : nullptr;
    return p ? Float2String(p->m_fPricePrevClose, AlarmSettingDecimals(pMerch), false, true) : CString(L"-");
}

// The condition alarm list finds the page through its maker.
const bool g_bAlarmSettingPanelMaker = (IAlarmSettingPanel::SetMaker(&CDlgAlarmSettingNew::MakePanel), true);

}  // namespace

// On success the caller owns the new page; when the window cannot be created the object is deleted
// here and null is returned.
IAlarmSettingPanel* CDlgAlarmSettingNew::MakePanel(CWnd* pParent, CAlarmCenterNew* pCentre)
{
    auto* pPage = new CDlgAlarmSettingNew(pParent);
    // Must come before Create, because OnInitDialog runs inside it and already shows the alarm
    // type and fills the lists from the centre.
    pPage->SetAlarmCenter(pCentre);
    if (!pPage->Create(pParent)) {
        delete pPage;
        return nullptr;
    }
    pPage->ShowWindow(SW_SHOW);
    return pPage;
}

BEGIN_MESSAGE_MAP(CDlgAlarmSettingNew, CDialog)
ON_WM_SIZE()
ON_WM_CTLCOLOR()
ON_WM_SYSCOLORCHANGE()
ON_NOTIFY(NM_CLICK, CDlgAlarmSettingNew::IDC_PRICE_LIST, &CDlgAlarmSettingNew::OnNotifyPriceClick)
ON_NOTIFY(NM_CLICK, CDlgAlarmSettingNew::IDC_FORMULA_LIST, &CDlgAlarmSettingNew::OnNotifyFormulaClick)
ON_NOTIFY(NM_DBLCLK, CDlgAlarmSettingNew::IDC_PRICE_LIST, &CDlgAlarmSettingNew::OnNotifyDblClick)
ON_NOTIFY(NM_DBLCLK, CDlgAlarmSettingNew::IDC_FORMULA_LIST, &CDlgAlarmSettingNew::OnNotifyDblClick)
ON_COMMAND_RANGE(55700, 56101, &CDlgAlarmSettingNew::OnFormulaMenuCommand)
END_MESSAGE_MAP()

CDlgAlarmSettingNew::CDlgAlarmSettingNew(CWnd* pParent, CAbsCenterManager* pCenter) : CDialog(IDD, pParent)
{
    m_iDataListnerType = 16;
    // Two similar names, two objects: m_pCenter serves user name, merchandise and quote requests,
    // while m_pCentre is the alarm centre that stores the conditions. The first falls back to the
    // document's when none is passed.
    m_pCenter = pCenter;
    if (!m_pCenter)
        if (auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument()))
            m_pCenter = pDoc->m_pAbsCenterManager;
    if (m_pCenter)
        m_pCenter->AddDataListner(this);
    CDrawAlarmManager::Instance()->AddNotify(this);
}

// Undoes both registrations of the constructor, so neither list keeps a pointer to this page. The
// data centre has to live longer than the page, since it is called here.
CDlgAlarmSettingNew::~CDlgAlarmSettingNew()
{
    CDrawAlarmManager::Instance()->DelNotify(this);
    if (m_pCenter)
        m_pCenter->DelDataListner(this);
}

// A null argument is ignored, so a centre that was set before stays in use.
void CDlgAlarmSettingNew::SetAlarmCenter(CAlarmCenterNew* pCentre)
{
    if (pCentre)
        m_pCentre = pCentre;
}

CString CDlgAlarmSettingNew::GetPeriodText(int iCode)
{
    // Indexed by period code, which does not follow length: 1 is the day line and 2 is five
    // minutes. The texts are stored in traditional characters and converted on return.
    static const wchar_t* const kTexts[] = {L"1分鐘", L"日線", L"5分鐘", L"15分鐘", L"30分鐘", L"1小時"};
    if (iCode < 0 || iCode > 5)
        return CString();
    return LgConvertTS(kTexts[iCode]);
}

CString CDlgAlarmSettingNew::GetColumnTitle(int iIndex)
{
    if (iIndex < 0 || iIndex >= kPriceColumns)
        return CString();
    return AlarmSettingText(kAlarmSettingPriceCols[iIndex].pszKey, kAlarmSettingPriceCols[iIndex].pszText);
}

// Packs the choices into one bit field: one of the bits 1, 2, 4 for the sound, 8 for the pop-up,
// 16 for the status bar. Sound index 1 with the pop-up gives 2 | 8 = 10. An index outside 0 to 2
// sets no sound bit.
unsigned CDlgAlarmSettingNew::AlarmTypeValue(int iSoundIndex, bool bPopup, bool bStatusBar)
{
    unsigned u = iSoundIndex == 0 ? 1u : iSoundIndex == 1 ? 2u : iSoundIndex == 2 ? 4u : 0u;
    if (bPopup)
        u |= 8;
    if (bStatusBar)
        u |= 16;
    return u;
}

BOOL CDlgAlarmSettingNew::OnInitDialog()
{
    CDialog::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    // The lists come from the dialog template; until they are attached to these members, colours,
    // columns and layout have nothing to work on.
    m_PriceList.SubclassDlgItem(IDC_PRICE_LIST, this);
    m_FormulaList.SubclassDlgItem(IDC_FORMULA_LIST, this);
    for (CListCtrl* p : {&m_PriceList, &m_FormulaList})
        p->SetExtendedStyle(p->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    ApplySkinColors();
    InsertColumns();
    if (m_pCentre)
        ShowAlarmType();
    ShowPage(0);
    FillLists(2);
    CRect rc;
    GetClientRect(&rc);
    // Earlier WM_SIZE messages found the lists not attached yet and LayoutLists returned, so the
    // layout is done once more here.
    LayoutLists(rc.Width(), rc.Height());
    return TRUE;
}

// The text background gets the same colour as the list, or each text would stand on a box of its
// own. The page's other controls are repainted through RDW_ALLCHILDREN.
void CDlgAlarmSettingNew::ApplySkinColors()
{
    const CFaceScheme* pScheme = CFaceScheme::Instance();
    for (CListCtrl* p : {&m_PriceList, &m_FormulaList})
        if (p->GetSafeHwnd()) {
            p->SetBkColor(pScheme->GetSysColor(0));
            p->SetTextBkColor(pScheme->GetSysColor(0));
            p->SetTextColor(pScheme->GetSysColor(1));
        }
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CDlgAlarmSettingNew::OnSysColorChange()
{
    CDialog::OnSysColorChange();
    ApplySkinColors();
}

HBRUSH CDlgAlarmSettingNew::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // The page stands inside the skinned list and wears its client colours.
    if (HBRUSH hSkin = CDialogEx::SkinCtlColor(pDC, nCtlColor))
        return hSkin;
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

// Draws the list headers in the skin's colours. The sender is compared with both lists' headers;
// anything that is not custom drawing of one of them goes to the base class unchanged. Returning
// TRUE makes *pResult the answer the header acts on.
BOOL CDlgAlarmSettingNew::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* pHdr = reinterpret_cast<NMHDR*>(lParam);
    CHeaderCtrl* pHeader = nullptr;
    for (CListCtrl* p : {&m_PriceList, &m_FormulaList})
        if (pHdr && p->GetSafeHwnd() && p->GetHeaderCtrl() && p->GetHeaderCtrl()->GetSafeHwnd() == pHdr->hwndFrom)
            pHeader = p->GetHeaderCtrl();
    if (!pHeader || pHdr->code != NM_CUSTOMDRAW)
        return CDialog::OnNotify(wParam, lParam, pResult);
    auto* pDraw = reinterpret_cast<NMCUSTOMDRAW*>(lParam);
    const CFaceScheme* pScheme = CFaceScheme::Instance();
    CDC* pDC = CDC::FromHandle(pDraw->hdc);
    // Fills a cell and draws a one pixel line along its right and bottom edge: a cell 100 wide and
    // 20 high gets them at offsets 99 and 19.
    const auto Cell = [&](const CRect& rc) {
        pDC->FillSolidRect(&rc, pScheme->GetSysColor(14));
        pDC->FillSolidRect(rc.right - 1, rc.top, 1, rc.Height(), pScheme->GetSysColor(15));
        pDC->FillSolidRect(rc.left, rc.bottom - 1, rc.Width(), 1, pScheme->GetSysColor(15));
    };
    switch (pDraw->dwDrawStage) {
    // Without these flags the header would send neither the item stage nor the stage after
    // painting, and both are needed below.
    case CDDS_PREPAINT:
        *pResult = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        break;
    case CDDS_ITEMPREPAINT: {
        CRect rc(pDraw->rc);
        Cell(rc);
        // The header copies the title into this buffer, so a title longer than 127 characters is
        // cut.
        wchar_t szText[128] = {};
        HDITEM Item = {};
        Item.mask = HDI_TEXT;
        Item.pszText = szText;
        Item.cchTextMax = int(std::size(szText));
        pHeader->GetItem(int(pDraw->dwItemSpec), &Item);
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(pScheme->GetSysColor(1));
        rc.DeflateRect(2, 0);
        pDC->DrawText(szText, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        *pResult = CDRF_SKIPDEFAULT;
        break;
    }
    case CDDS_POSTPAINT: {
        // The strip right of the last column.
        CRect rcClient, rcLast;
        pHeader->GetClientRect(&rcClient);
        const int n = pHeader->GetItemCount();
        // Nothing is left to paint when the header has no columns or the last one reaches the
        // right edge.
        if (n > 0 && pHeader->GetItemRect(n - 1, &rcLast) && rcLast.right < rcClient.right)
            Cell(CRect(rcLast.right, rcClient.top, rcClient.right, rcClient.bottom));
        *pResult = CDRF_DODEFAULT;
        break;
    }
    default:
        *pResult = CDRF_DODEFAULT;
        break;
    }
    return TRUE;
}

// Counts on lists without columns; a second call without deleting them first, as ReloadTexts does,
// would add a second set.
void CDlgAlarmSettingNew::InsertColumns()
{
    for (int i = 0; i < kPriceColumns; ++i)
        m_PriceList.InsertColumn(i, AlarmSettingText(kAlarmSettingPriceCols[i].pszKey, kAlarmSettingPriceCols[i].pszText), LVCFMT_CENTER, kAlarmSettingPriceCols[i].iWidth);
    for (int i = 0; i < kFormulaColumns; ++i)
        m_FormulaList.InsertColumn(i, AlarmSettingText(kAlarmSettingFormulaCols[i].pszKey, kAlarmSettingFormulaCols[i].pszText), LVCFMT_CENTER,
                                   kAlarmSettingFormulaCols[i].iWidth);
}

void CDlgAlarmSettingNew::ReloadTexts()
{
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    // DeleteColumn fails once no column is left, which ends the loop. The columns are built anew
    // because their titles depend on the language.
    for (CListCtrl* p : {&m_PriceList, &m_FormulaList})
        if (p->GetSafeHwnd())
            while (p->DeleteColumn(0)) {
            }
    if (m_PriceList.GetSafeHwnd())
        InsertColumns();
    // Cells hold translated texts too, such as names, periods and states, so the rows have to be
    // written again as well.
    FillLists(2);
}

// The reverse of AlarmTypeValue: 10 selects the second sound and ticks the pop-up box. If several
// sound bits are set the lowest wins. It sets ticks but clears none, and it needs m_pCentre, which
// the caller checks.
void CDlgAlarmSettingNew::ShowAlarmType()
{
    const unsigned u = m_pCentre->GetAlarmtType();
    if ((u & 1) == 1)
        m_iSoundIndex = 0;
    else if ((u & 2) == 2)
        m_iSoundIndex = 1;
    else if ((u & 4) == 4)
        m_iSoundIndex = 2;
    // Works because the three sound buttons have consecutive ids in the order of the index;
    // ApplyAlarmType depends on the same.
    if (m_iSoundIndex >= 0 && m_iSoundIndex <= 2)
        CheckRadioButton(IDC_SOUND_NONE, IDC_SOUND_CUSTOM, IDC_SOUND_NONE + m_iSoundIndex);
    if ((u & 8) == 8)
        CheckDlgButton(IDC_POPUP, BST_CHECKED);
    if ((u & 16) == 16)
        CheckDlgButton(IDC_STATUSBAR, BST_CHECKED);
}

void CDlgAlarmSettingNew::ApplyAlarmType()
{
    if (!m_pCentre)
        return;
    // Index 3 stands for no sound button checked, and AlarmTypeValue gives it no sound bit.
    m_iSoundIndex = 3;
    for (int i = 0; i < 3; ++i)
        if (IsDlgButtonChecked(IDC_SOUND_NONE + i) == BST_CHECKED)
            m_iSoundIndex = i;
    m_pCentre->SetAlarmType(AlarmTypeValue(m_iSoundIndex, IsDlgButtonChecked(IDC_POPUP) == BST_CHECKED,
                                           IsDlgButtonChecked(IDC_STATUSBAR) == BST_CHECKED));
}

void CDlgAlarmSettingNew::RefreshAllLists()
{
    if (m_pCentre)
        FillLists(2);
}

bool CDlgAlarmSettingNew::IsInUse() const
{
    // A refill while the window is hidden or another is in use (the alarms read again at login)
    // leaves the focus where the user has it.
    const HWND hRoot = m_hWnd ? ::GetAncestor(m_hWnd, GA_ROOT) : nullptr;
    return hRoot && ::IsWindowVisible(m_hWnd) && ::GetActiveWindow() == hRoot;
}

// Kind 0 fills the price list, 1 the formula list, and any other value, such as the 2 used here,
// both.
void CDlgAlarmSettingNew::FillLists(int iKind)
{
    if (iKind != 1)
        FillPriceList();
    if (iKind != 0)
        FillFormulaList();
}

// Builds the rows in a fixed order: merchandise with alarms, pending merchandise, the "+" row,
// then arbitrage alarms. RowMerch and RowArbitrage cast the item data by a row's place relative to
// "+", so this order must not change without them.
void CDlgAlarmSettingNew::FillPriceList()
{
    if (!m_pCentre || !m_PriceList.GetSafeHwnd())
        return;
    m_PriceList.DeleteAllItems();
    CAlarmCenterNew::MerchAlarmMap mapMerch;
    m_pCentre->GetAlarmMap(mapMerch);
    int iRow = 0;
    for (const auto& [pMerch, Cdts] : mapMerch) {
        const int iDec = AlarmSettingDecimals(pMerch);
        m_PriceList.InsertItem(iRow, pMerch->GetCode());
        m_PriceList.SetItemText(iRow, 1, CUtilTool::GetMerchNameUseLanguage(pMerch, 0));
        m_PriceList.SetItemText(iRow, 2, AlarmSettingPrevClose(pMerch));
        // Which value goes to which column has to match AlarmSettingSlot, since a click on the
        // cell edits the slot found there.
        m_PriceList.SetItemText(iRow, 3, Float2String(Cdts.m_aValues[0], iDec, false, true));
        m_PriceList.SetItemText(iRow, 4, Float2String(Cdts.m_aValues[1], iDec, false, true));
        m_PriceList.SetItemText(iRow, 5, Float2String(Cdts.m_aValues[3], iDec, false, true, true));
        m_PriceList.SetItemText(iRow, 6, Float2String(Cdts.m_aValues[4], iDec, false, true, true));
        m_PriceList.SetItemText(iRow, 7, L"-");
        m_PriceList.SetItemData(iRow, DWORD_PTR(pMerch));
        ++iRow;
    }
    // No condition is stored for these yet, so the four value cells stay empty; the first value
    // entered turns the row into a real alarm.
    for (CMerch* pMerch : m_aPendingMerchs) {
        m_PriceList.InsertItem(iRow, pMerch->GetCode());
        m_PriceList.SetItemText(iRow, 1, CUtilTool::GetMerchNameUseLanguage(pMerch, 0));
        m_PriceList.SetItemText(iRow, 2, AlarmSettingPrevClose(pMerch));
        m_PriceList.SetItemText(iRow, 7, L"-");
        m_PriceList.SetItemData(iRow, DWORD_PTR(pMerch));
        ++iRow;
    }
    // Its item data stays zero. AddRowIndex tests the text and the zero together, so a merchandise
    // row can never be taken for it.
    m_PriceList.InsertItem(iRow++, L"+");
    CAlarmCenterNew::ArbitrageAlarmMap mapArb;
    m_pCentre->GetArbitrageMap(mapArb);
    for (const auto& [pArb, Cdts] : mapArb) {
        const int iDec = pArb->m_iSaveDec;
        m_PriceList.InsertItem(iRow, L"");
        m_PriceList.SetItemText(iRow, 1, pArb->GetShowName());
        m_PriceList.SetItemText(iRow, 2, L"-");
        m_PriceList.SetItemText(iRow, 3, Float2String(Cdts.m_aValues[0], iDec, false, true));
        m_PriceList.SetItemText(iRow, 4, Float2String(Cdts.m_aValues[1], iDec, false, true));
        m_PriceList.SetItemText(iRow, 5, Cdts.m_aValues[2] == 1.0f ? AlarmSettingText(L"dlgalarmsetting_212_0", L"开")
                                                                    : AlarmSettingText(L"dlgalarmsetting_212_0", L"关"));
        m_PriceList.SetItemText(iRow, 7, Float2String(Cdts.m_aValues[4], iDec, false, true, true));
        // Below the "+" row the item data is an arbitrage: read-only, 删除 removes its alarm.
        m_PriceList.SetItemData(iRow, DWORD_PTR(pArb));
        ++iRow;
    }
    m_PriceList.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    if (IsInUse())
        m_PriceList.SetFocus();
}

// Shows stored alarms first, then pending blocks, then "+" as the last row. The rest of the class
// treats the last index as the "+" row.
void CDlgAlarmSettingNew::FillFormulaList()
{
    if (!m_pCentre || !m_FormulaList.GetSafeHwnd())
        return;
    m_FormulaList.DeleteAllItems();
    // krvnmain lists every alarm by its block's name, also when the block is gone.
    CFormularAlarms::NamedAlarmList aNamed;
    if (IsLine5Program())
        m_pCentre->GetFormularAlarmsByName(aNamed);
    CFormularAlarms::FormularAlarmMap map;
    if (!IsLine5Program())
        m_pCentre->GetFormularMap(map);
    // Brings both sources into one shape. The rows point at records inside aNamed or map, so these
    // two must stay alive and unchanged until the loop below is done.
    std::vector<std::pair<CString, std::pair<T_Block*, const T_AlarmFormularCdts*>>> aRows;
    for (const auto& [StrBlock, Cdts] : aNamed)
        aRows.push_back({StrBlock, {nullptr, &Cdts}});
    for (const auto& [pBlock, Cdts] : map)
        aRows.push_back({pBlock->m_StrName, {pBlock, &Cdts}});
    int iRow = 0;
    for (const auto& [StrBlock, Item] : aRows) {
        T_Block* pBlock = Item.first;
        const T_AlarmFormularCdts& Cdts = *Item.second;
        // A record without a formula gets no row.
        const CFormularContent* pFirst = Cdts.GetFirstFormula();
        if (!pFirst)
            continue;
        CString StrParams;
        // Shows the parameters of the first formula, even if the alarm has several. Values 5 and
        // 10 become "5.00, 10.00".
        for (int i = 0; i < pFirst->numPara && i < kFormulaMaxParams; ++i) {
            CString Str;
            Str.Format(L"%.2f", double(pFirst->defaultValTemp[i]));
            if (i)
                StrParams += L", ";
            StrParams += Str;
        }
        m_FormulaList.InsertItem(iRow, StrBlock);
        // This joined text also serves as a key: it is read back from the cell to find the alarm
        // in the centre. Showing it differently would break editing, switching and deleting.
        m_FormulaList.SetItemText(iRow, 1, Cdts.GetFormulaNames(L"&"));
        m_FormulaList.SetItemText(iRow, 2, StrParams);
        m_FormulaList.SetItemText(iRow, 3, GetPeriodText(Cdts.m_iPeriod));
        m_FormulaList.SetItemText(iRow, 4, Cdts.m_iEnable ? AlarmSettingText(L"dlgalarmsetting_108_7", L"启用")
                                                          : AlarmSettingText(L"dlgalarmsetting_108_8", L"停用"));
        m_FormulaList.SetItemText(iRow, 5, L"-");
        // Null when the alarms were listed by name; RowBlock then looks the block up by the text
        // in column 0.
        m_FormulaList.SetItemData(iRow, DWORD_PTR(pBlock));
        ++iRow;
    }
    // Column 1 stays empty here, and OnFormulaMenuCommand takes an empty text there as the sign
    // that the block has no alarm yet.
    for (T_Block* pBlock : m_aPendingBlocks) {
        m_FormulaList.InsertItem(iRow, pBlock->m_StrName);
        m_FormulaList.SetItemData(iRow, DWORD_PTR(pBlock));
        ++iRow;
    }
    m_FormulaList.InsertItem(iRow, L"+");
    m_FormulaList.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    if (IsInUse())
        m_FormulaList.SetFocus();
}

// Pages are 0, 1 and 3. The number is stored before the check, while an unknown number leaves the
// controls as they are.
void CDlgAlarmSettingNew::ShowPage(int iPage)
{
    m_iPage = iPage;
    const bool bKnown = iPage == 0 || iPage == 1 || iPage == 3;
    if (!bKnown || !GetSafeHwnd())
        return;
    auto Show = [this](int iId, bool bShow) {
        if (CWnd* p = GetDlgItem(iId))
            p->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    };
    Show(IDC_PRICE_LIST, iPage == 0);
    Show(IDC_FORMULA_LIST, iPage == 1);
    for (int iId : {int(IDC_SOUND_NONE), int(IDC_SOUND_SYSTEM), int(IDC_SOUND_CUSTOM), int(IDC_POPUP), int(IDC_STATUSBAR)})
        Show(iId, iPage == 3);
    // Clears every other button in the id range, so the ids of the three page buttons must lie
    // between the first two arguments.
    CheckRadioButton(IDC_PAGE_PRICE, IDC_PAGE_PROMPT, iPage == 0 ? IDC_PAGE_PRICE : iPage == 1 ? IDC_PAGE_FORMULA : IDC_PAGE_PROMPT);
}

void CDlgAlarmSettingNew::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    LayoutLists(cx, cy);
}

// Both lists get the same rectangle, as at most one is shown. With the page buttons ending at 30
// in a client area of 800 by 300, it runs from (5, 42) to (795, 295).
void CDlgAlarmSettingNew::LayoutLists(int cx, int cy)
{
    CWnd* pRadio = GetDlgItem(IDC_PAGE_PRICE);
    if (!m_PriceList.GetSafeHwnd() || !m_FormulaList.GetSafeHwnd() || !pRadio)
        return;
    CRect rcRadio;
    pRadio->GetWindowRect(&rcRadio);
    // GetWindowRect answers in screen coordinates, while MoveWindow wants those of the page.
    ScreenToClient(&rcRadio);
    const CRect rc(5, rcRadio.bottom + 12, cx - 5, cy - 5);
    for (CListCtrl* p : {&m_PriceList, &m_FormulaList}) {
        p->MoveWindow(&rc);
        p->Invalidate();
    }
}

// Swallows Escape and Enter, which the dialog code would otherwise turn into Cancel and OK and so
// close a page embedded in another window.
BOOL CDlgAlarmSettingNew::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

// Button clicks are dispatched here by id. A known id returns TRUE, which ends the routing; the
// rest goes on to the base class.
BOOL CDlgAlarmSettingNew::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_PAGE_PRICE: ShowPage(0); return TRUE;
        case IDC_PAGE_FORMULA: ShowPage(1); return TRUE;
        case IDC_PAGE_PROMPT: ShowPage(3); return TRUE;
        case IDC_SOUND_NONE:
        case IDC_SOUND_SYSTEM:
        case IDC_POPUP:
        case IDC_STATUSBAR: ApplyAlarmType(); return TRUE;
        case IDC_SOUND_CUSTOM: OnRadioCustomSound(); return TRUE;
        default: break;
        }
    }
    // A zero lParam means the command came from a menu and not from a control.
    if (id >= 55700 && id <= 56101 && lParam == 0) {
        OnFormulaMenuCommand(id);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CDlgAlarmSettingNew::OnNotifyPriceClick(NMHDR* pNotify, LRESULT* pResult)
{
    const auto* p = reinterpret_cast<const NMITEMACTIVATE*>(pNotify);
    OnClickPriceList(p->iItem, p->iSubItem);
    *pResult = 0;
}

void CDlgAlarmSettingNew::OnNotifyFormulaClick(NMHDR* pNotify, LRESULT* pResult)
{
    const auto* p = reinterpret_cast<const NMITEMACTIVATE*>(pNotify);
    OnClickFormulaList(p->iItem, p->iSubItem);
    *pResult = 0;
}

// Answered and otherwise ignored: the first click of the pair has already arrived as NM_CLICK and
// been acted on.
void CDlgAlarmSettingNew::OnNotifyDblClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
}

// ---- the user's ways ----------------------------------------------------------------------

int CDlgAlarmSettingNew::RunFieldEditor(int iMode, const CString& StrLabel, float& fValue, CMerch*& pMerch)
{
    // Value and merchandise are handed back whatever the answer was, so callers must look for IDOK
    // before they use either.
    CDlgAlarmField Dlg(this);
    Dlg.SetField(iMode, StrLabel);
    Dlg.SetValue(fValue);
    const int r = int(Dlg.DoModal());
    fValue = Dlg.GetValue();
    pMerch = Dlg.GetMerch();
    return r;
}

// The set is replaced on IDOK alone; after a cancel the caller's copy is as before.
int CDlgAlarmSettingNew::RunFormulaEditor(T_AlarmFormularCdts::FormulaSet& aFormulas)
{
    CDlgAlarmFormularNew Dlg(this);
    Dlg.SetFormulas(aFormulas);
    const int r = int(Dlg.DoModal());
    if (r == IDOK)
        aFormulas = Dlg.GetFormulas();
    return r;
}

bool CDlgAlarmSettingNew::AskYesNo(const CString& StrText)
{
    return TipsMessageBox(StrText, AfxGetAppName(), MB_YESNO, true) == IDYES;
}

void CDlgAlarmSettingNew::ShowToast(const CString& StrText)
{
    ShowToastMessage(StrText, 0, 2000);
}

void CDlgAlarmSettingNew::ShowRefusal(const CString& StrText)
{
    TipsMessageBox(StrText, AfxGetAppName(), MB_OK | MB_ICONWARNING, true);
}

// Gives -1 while the list has no "+" row, that is before it was first filled.
int CDlgAlarmSettingNew::AddRowIndex() const
{
    for (int i = 0; i < m_PriceList.GetItemCount(); ++i)
        if (m_PriceList.GetItemData(i) == 0 && m_PriceList.GetItemText(i, 0) == L"+")
            return i;
    return -1;
}

// Rows above "+" hold merchandise. With two alarms and one pending entry "+" is row 3: rows 0 to 2
// are merchandise and rows from 4 on are arbitrage. This check keeps an arbitrage pointer from
// being cast to CMerch.
CMerch* CDlgAlarmSettingNew::RowMerch(int iRow) const
{
    const int iAdd = AddRowIndex();
    if (iRow < 0 || (iAdd >= 0 && iRow >= iAdd) || iRow >= m_PriceList.GetItemCount())
        return nullptr;
    return reinterpret_cast<CMerch*>(m_PriceList.GetItemData(iRow));
}

// The counterpart of RowMerch for the rows below "+". Without a "+" row the border is unknown and
// the answer is null.
CArbitrage* CDlgAlarmSettingNew::RowArbitrage(int iRow) const
{
    const int iAdd = AddRowIndex();
    if (iAdd < 0 || iRow <= iAdd || iRow >= m_PriceList.GetItemCount())
        return nullptr;
    return reinterpret_cast<CArbitrage*>(m_PriceList.GetItemData(iRow));
}

void CDlgAlarmSettingNew::ShowMerch(CMerch* pMerch, int iViewType)
{
    if (auto* pFrame = DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd()); pFrame && pMerch)
        pFrame->ShowMerchInPage(pMerch->GetMarketId(), pMerch->GetCode(), iViewType);
}

void CDlgAlarmSettingNew::TrackMenu(CNewMenu& Menu)
{
    CPoint pt;
    ::GetCursorPos(&pt);
    Menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_VERTICAL, pt.x, pt.y, this);
}

bool CDlgAlarmSettingNew::ChooseSoundFile(CString& StrPath)
{
    CFileDialog Dlg(TRUE, nullptr, nullptr, 0x88000E,
                    AlarmSettingText(L"dlgalarmsetting_853_0", L"声音文件 (*.wav)|*.wav|所有文件 (*.*)|*.*||"), this);
    if (Dlg.DoModal() != IDOK)
        return false;
    StrPath = Dlg.GetPathName();
    return true;
}

// Cancelling the file choice still applies the type, with the tone installed before. Without a
// user name there is no target for the copy, and the method ends without applying anything.
void CDlgAlarmSettingNew::OnRadioCustomSound()
{
    if (!m_pCentre)
        return;
    CString StrFile;
    if (ChooseSoundFile(StrFile)) {
        const CString StrUser = m_pCenter ? m_pCenter->GetUserName() : CString();
        if (StrUser.IsEmpty())
            return;
        InstallUserTone(StrFile, CAlarmCenterNew::CustomSoundFile(StrUser), this);
    }
    ApplyAlarmType();
}

// ---- the price list ----------------------------------------------------------------------

int CDlgAlarmSettingNew::FirstSelected(CListCtrl& List) const
{
    POSITION pos = List.GetFirstSelectedItemPosition();
    return pos ? List.GetNextSelectedItem(pos) : -1;
}

// An index out of range is ignored, so callers can pass the last row's index even when the list
// may be empty and it is -1. It adds to the selection and does not clear other rows.
void CDlgAlarmSettingNew::SelectRow(CListCtrl& List, int iRow)
{
    if (iRow < 0 || iRow >= List.GetItemCount())
        return;
    List.SetItemState(iRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    List.EnsureVisible(iRow, FALSE);
    List.SetFocus();
}

// The column decides: 0 adds merchandise on the "+" row, 3 to 6 edit one condition, 7 deletes, and
// 1 and 2 do nothing.
void CDlgAlarmSettingNew::OnClickPriceList(int iRow, int iColumn)
{
    if (!m_pCentre)
        return;
    if (m_iPage != 0) {
        m_pCentre->ToXml();
        return;
    }
    if (iRow < 0 || iRow >= m_PriceList.GetItemCount() || iColumn == 1 || iColumn == 2)
        return;
    const bool bAddRow = m_PriceList.GetItemText(iRow, 0) == L"+" && m_PriceList.GetItemData(iRow) == 0;
    if (iColumn == 7) {
        if (!bAddRow) {
            SelectRow(m_PriceList, iRow);
            OnDeleteItem();
        }
        return;
    }
    if (iColumn == 0) {
        if (bAddRow)
            AddMerchFromCode();
        return;
    }
    const int iSlot = AlarmSettingSlot(iColumn);
    // Null for the "+" row and for arbitrage rows, which makes those rows read-only in the value
    // columns.
    CMerch* pMerch = RowMerch(iRow);
    if (iSlot < 0 || !pMerch)
        return;
    CAlarmConditions Cdts;
    // False for a pending row. The editor then starts from zero, and the value is stored as a new
    // alarm further down.
    const bool bExisting = m_pCentre->GetMerchFixAlarms(pMerch, Cdts) != 0;
    float fValue = bExisting ? Cdts.m_aValues[iSlot] : 0.f;
    CMerch* pChosen = nullptr;
    if (RunFieldEditor(CDlgAlarmField::kModeValue, GetColumnTitle(iColumn), fValue, pChosen) != IDOK)
        return;
    // The same rule as the condition dialog: no negatives, the lower break below the upper.
    CAlarmConditions Checked = bExisting ? Cdts : CAlarmConditions();
    if (IsLine5Program() && !CheckBreakPrices(iColumn, fValue, Checked))
        return;
    // The new value is checked together with the ones already stored, so a lower break of 12 is
    // refused when the upper break is 10 although just one cell was edited.
    Checked.m_aValues[iSlot] = fValue;
    const CString StrRefused = CAlarmConditions::CheckInput(Checked.m_aValues[0], Checked.m_aValues[1],
                                                            Checked.m_aValues[3], Checked.m_aValues[4], false);
    if (!StrRefused.IsEmpty()) {
        ShowRefusal(StrRefused);
        return;
    }
    if (bExisting) {
        ShowMerch(pMerch, 33351);
        Cdts.m_aValues[iSlot] = fValue;
        m_pCentre->ModifyMerchAlarms(pMerch, Cdts);
    } else {
        ShowMerch(pMerch, 33352);
        CAlarmConditions Fresh;
        Fresh.m_aValues[iSlot] = fValue;
        m_pCentre->AddMerchAlarms(pMerch, Fresh);
        // The merchandise now has an alarm and would otherwise be listed twice after the refill.
        RemovePendingMerch(pMerch);
    }
    FillPriceList();
    // The refill has dropped the selection and may have moved the row, so it is found again by its
    // pointer.
    for (int i = 0; i < m_PriceList.GetItemCount(); ++i)
        if (m_PriceList.GetItemData(i) == DWORD_PTR(pMerch))
            SelectRow(m_PriceList, i);
    m_pCentre->ToXml();
}

// Adds a row without an alarm; nothing goes to the alarm centre until a value is entered.
void CDlgAlarmSettingNew::AddMerchFromCode()
{
    float fValue = 0;
    CMerch* pMerch = nullptr;
    if (RunFieldEditor(CDlgAlarmField::kModeMerch, GetColumnTitle(0), fValue, pMerch) != IDOK || !pMerch)
        return;
    // Merchandise already listed, with an alarm or pending, is selected instead of being added
    // twice.
    for (int i = 0; i < m_PriceList.GetItemCount(); ++i)
        if (m_PriceList.GetItemData(i) == DWORD_PTR(pMerch)) {
            // SelectRow does not clear other rows. A row left selected above would be what
            // FirstSelected returns, and a later deletion would hit it.
            for (int j = 0; j < m_PriceList.GetItemCount(); ++j)
                m_PriceList.SetItemState(j, 0, LVIS_SELECTED);
            SelectRow(m_PriceList, i);
            return;
        }
    ShowMerch(pMerch, 33351);
    // Asks for a quote so that the previous close can be shown; OnRealtimePrice replaces the "-"
    // when it comes.
    if (m_pCenter) {
        CMmiReqRealtimePrice Req;
        Req.m_iMarketId = pMerch->GetMarketId();
        Req.m_StrMerchCode = pMerch->GetCode();
        m_pCenter->RequestData(Req, -1, 0);
    }
    AddPendingMerch(pMerch);
    FillPriceList();
}

// Deletes the selected row of the page in view. Callers must select the clicked row first, as the
// row is not passed in.
void CDlgAlarmSettingNew::OnDeleteItem()
{
    if (!m_pCentre)
        return;
    if (m_iPage == 0) {
        const int iRow = FirstSelected(m_PriceList);
        if (iRow < 0) {
            ShowToast(AlarmSettingText(L"dlgalarmsetting_539_0", L"请选择商品"));
            return;
        }
        if (!AskYesNo(AlarmSettingText(L"dlgalarmsetting_893_0", L"是否删除")))
            return;
        CMerch* pMerch = RowMerch(iRow);
        CArbitrage* pArb = pMerch ? nullptr : RowArbitrage(iRow);
        if (!pMerch && !pArb)
            return;
        // There are three cases: an arbitrage alarm, a stored merchandise alarm, and a pending
        // entry that exists on this page alone.
        CAlarmConditions Cdts;
        if (pArb)
            m_pCentre->DelArbitrageAlarms(pArb);
        else if (m_pCentre->GetMerchFixAlarms(pMerch, Cdts))
            m_pCentre->DelMerchAlarms(pMerch);
        else
            RemovePendingMerch(pMerch);
        FillPriceList();
        // The selection stays at the same place, or moves up if that was the last row: after
        // deleting row 4 of a list that then has 4 rows, row 3 is selected.
        SelectRow(m_PriceList, std::min(iRow, m_PriceList.GetItemCount() - 1));
    } else if (m_iPage == 1) {
        const int iRow = FirstSelected(m_FormulaList);
        T_Block* pBlock = iRow >= 0 ? RowBlock(iRow) : nullptr;
        // A row other than "+" whose block cannot be found is an alarm left without its block.
        // DeleteInvalidAlarms saves and refills by itself, hence the return.
        if (!pBlock && iRow >= 0 && IsLine5Program() && iRow < m_FormulaList.GetItemCount() - 1) {
            DeleteInvalidAlarms(true);
            return;
        }
        if (!pBlock)
            return;
        if (!AskYesNo(AlarmSettingText(L"dlgalarmsetting_893_0", L"是否删除")))
            return;
        // A block the centre knows no alarm for was just pending, so it is taken off the list
        // here. Otherwise names and ordinal tell the centre which of the block's alarms to delete.
        if (!BlockHasAlarm(pBlock))
            RemovePendingBlock(pBlock);
        else
            m_pCentre->DelFormularAlarms(pBlock->m_StrName, m_FormulaList.GetItemText(iRow, 1), RowOrdinal(iRow));
        FillFormulaList();
        SelectRow(m_FormulaList, std::min(iRow, m_FormulaList.GetItemCount() - 1));
    }
    m_pCentre->ToXml();
}

// ---- the formula list --------------------------------------------------------------------

T_Block* CDlgAlarmSettingNew::RowBlock(int iRow) const
{
    // There the rows carry no block pointer, so the name is used. In the other case the item data
    // is the pointer, which is null for the "+" row.
    if (IsLine5Program())
        return GetRowBlock(iRow);
    if (iRow < 0 || iRow >= m_FormulaList.GetItemCount())
        return nullptr;
    return reinterpret_cast<T_Block*>(m_FormulaList.GetItemData(iRow));
}

// Looks the block up by the text in column 0. Null means no block of that name exists, as for the
// "+" row or an alarm whose block was removed.
T_Block* CDlgAlarmSettingNew::GetRowBlock(int iRow) const
{
    if (iRow < 0 || iRow >= m_FormulaList.GetItemCount())
        return nullptr;
    CBlockManager* pBlocks = m_pCentre ? m_pCentre->GetBlockManager() : CUserBlockManager::Instance();
    return pBlocks ? pBlocks->GetBlock(m_FormulaList.GetItemText(iRow, 0)) : nullptr;
}

// Tells apart alarms with the same block and the same formula text by counting equal rows above.
// With rows A/X, B/X, A/X the third one gets 1 and the first 0.
int CDlgAlarmSettingNew::GetRowOrdinal(const CString& StrBlock, const CString& StrFormula, int iRow) const
{
    if (iRow < 0 || iRow >= m_FormulaList.GetItemCount() || m_FormulaList.GetItemText(iRow, 0) != StrBlock ||
        m_FormulaList.GetItemText(iRow, 1) != StrFormula)
        return 0;
    int iOrdinal = 0;
    for (int i = 0; i < iRow; ++i)
        if (m_FormulaList.GetItemText(i, 0) == StrBlock && m_FormulaList.GetItemText(i, 1) == StrFormula)
            ++iOrdinal;
    return iOrdinal;
}

// Outside that program the ordinal is always 0, so an alarm is told by its block and names.
int CDlgAlarmSettingNew::RowOrdinal(int iRow) const
{
    if (!IsLine5Program() || iRow < 0 || iRow >= m_FormulaList.GetItemCount())
        return 0;
    return GetRowOrdinal(m_FormulaList.GetItemText(iRow, 0), m_FormulaList.GetItemText(iRow, 1), iRow);
}

// The selected row is not passed to the centre; it serves to decide whether to act and where the
// selection goes afterwards. With bSilent the question is left out.
void CDlgAlarmSettingNew::DeleteInvalidAlarms(bool bSilent)
{
    const int iRow = FirstSelected(m_FormulaList);
    if (iRow < 0)
        return;
    if (!bSilent && !AskYesNo(AlarmSettingText(L"dlgalarmsetting_invalid_0", L"此预警已失效，请删除！")))
        return;
    if (!m_pCentre)
        return;
    m_pCentre->DelInvalidFormularAlarms();
    m_pCentre->ToXml();
    FillFormulaList();
    SelectRow(m_FormulaList, std::min(iRow, m_FormulaList.GetItemCount() - 1));
    m_FormulaList.EnsureVisible(std::min(iRow, m_FormulaList.GetItemCount() - 1), FALSE);
    m_FormulaList.SetFocus();
}

// iType is a list column, not a slot. On success the value is also written into Cdts, while a
// refusal shows the message and leaves Cdts as it was.
bool CDlgAlarmSettingNew::CheckBreakPrices(int iType, float fValue, CAlarmConditions& Cdts)
{
    const int iSlot = AlarmSettingSlot(iType);
    if (iSlot < 0)
        return false;
    const float fOther = iType == 3 ? Cdts.m_aValues[1] : iType == 4 ? Cdts.m_aValues[0] : 0.f;
    // Zero means the price is not set and is not compared. With a lower break of 10 an upper break
    // of 10 is refused and 10.5 accepted; columns 5 and 6 have no counterpart and always pass.
    const bool bRefused = fValue != 0 && fOther != 0 && (iType == 3 ? fValue <= fOther : iType == 4 && fValue >= fOther);
    if (bRefused) {
        ShowRefusal(AlarmSettingText(L"dlgalarmmodify_103_0", L"上破价必须大于下破价"));
        return false;
    }
    Cdts.m_aValues[iSlot] = fValue;
    return true;
}

// Uses the block's name or its pointer, depending on how FillFormulaList listed the alarms.
// m_pCentre has to be set, which callers check.
bool CDlgAlarmSettingNew::BlockHasAlarm(const T_Block* pBlock) const
{
    if (IsLine5Program())
        return pBlock && m_pCentre->HasFormularAlarmsOf(pBlock->m_StrName);
    CFormularAlarms::FormularAlarmMap map;
    m_pCentre->GetFormularMap(map);
    return map.count(const_cast<T_Block*>(pBlock)) > 0;
}

void CDlgAlarmSettingNew::OnClickFormulaList(int iRow, int iColumn)
{
    if (!m_pCentre || m_iPage != 1 || iRow < 0 || iRow >= m_FormulaList.GetItemCount())
        return;
    const bool bAddRow = iRow == m_FormulaList.GetItemCount() - 1;
    // Switching, deleting and the menu commands all ask for the selected row, so this has to
    // happen before any of them starts.
    SelectRow(m_FormulaList, iRow);
    if (iColumn == 4 && !bAddRow) {
        ToggleFormulaAlarm();
        return;
    }
    if (iColumn == 5 && !bAddRow) {
        OnDeleteItem();
        return;
    }
    // On the "+" row just column 0 reacts, to choose a block; on the other rows it is the one that
    // does not, since an alarm's block cannot be changed.
    if (bAddRow ? iColumn != 0 : iColumn == 0)
        return;
    if (iColumn == 2) {
        EditFormulaAlarm(iRow);
        return;
    }
    OpenFormulaMenu(iRow, iColumn);
}

void CDlgAlarmSettingNew::OpenFormulaMenu(int iRow, int iColumn)
{
    CNewMenu Menu;
    Menu.CreatePopupMenu();
    if (iColumn == 0) {
        CBlockArray aBlocks;
        if (CBlockManager* pBlocks = m_pCentre->GetBlockManager())
            pBlocks->GetBlocks(aBlocks);
        auto* pUser = dynamic_cast<CUserBlockManager*>(m_pCentre->GetBlockManager());
        // The command id is the first id plus the block's index, and the list is cut at the last
        // id so that block commands do not run into the next range.
        for (int i = 0; i < int(aBlocks.GetSize()) && kCmdBlockFirst + i <= kCmdBlockLast; ++i)
            Menu.AppendMenu(MF_STRING, kCmdBlockFirst + i,
                            pUser ? pUser->GetSysDefienBlockNameLanguage(aBlocks[i].m_StrName) : aBlocks[i].m_StrName);
    } else if (iColumn == 1) {
        T_Block* pBlock = RowBlock(iRow);
        CFormulaLib* pLib = CFormulaLib::instance();
        if (!pBlock || !pLib)
            return;
        // Kept as a member because the chosen command is handled in OnFormulaMenuCommand, which
        // has nothing but the id to find the formula.
        m_mapFormulaMenu.clear();
        T_AlarmFormularCdts Cdts;
        // Read for the check marks: formulas already in this alarm are ticked in the menu.
        m_pCentre->GetFormularCdts(pBlock, m_FormulaList.GetItemText(iRow, 1), RowOrdinal(iRow), Cdts);
        std::map<CString, std::vector<CFormularContent*>> mapGroups;
        pLib->GetFomulars(EFTCdtChose, 1, mapGroups);
        UINT nId = kCmdFormulaFirst;
        for (auto& [StrGroup, aFormulas] : mapGroups) {
            if (nId > UINT(kCmdFormulaLast))
                break;
            std::sort(aFormulas.begin(), aFormulas.end(), CFormularSort());
            CMenu Sub;  // the menu takes it over, owner-drawn like itself
            Sub.CreatePopupMenu();
            for (CFormularContent* p : aFormulas) {
                if (!p || nId > UINT(kCmdFormulaLast))
                    continue;  // the menu ends at its last command id
                CString Str;
                Str.Format(L"%s - %s", p->name.GetString(), p->descripion.GetString());
                Sub.AppendMenu(MF_STRING | (Cdts.HasFormula(p) ? MF_CHECKED : 0), nId, Str);
                // Ids run on across the groups, so each formula has its own, and an entry is
                // stored for each item that was added.
                m_mapFormulaMenu[nId++] = p;
            }
            // Detach hands the submenu to the parent menu. Without it Sub's destructor would
            // destroy the submenu at the end of this round.
            Menu.AppendMenu(MF_POPUP, UINT_PTR(Sub.Detach()), StrGroup);
        }
    } else if (iColumn == 3) {
        // Lists the periods by length with the day line last; the code itself is added to the id,
        // so the order shown does not matter when the command is read.
        for (int iCode : {0, 2, 3, 4, 5, 1})
            Menu.AppendMenu(MF_STRING, kCmdPeriodFirst + iCode, GetPeriodText(iCode));
    } else {
        return;
    }
    TrackMenu(Menu);
    Menu.DestroyMenu();
}

// The id range tells which of the three menus was used. The row is taken from the selection, and
// all three ways end in one refill of the list.
void CDlgAlarmSettingNew::OnFormulaMenuCommand(UINT nId)
{
    if (!m_pCentre)
        return;
    if (nId >= UINT(kCmdBlockFirst) && nId <= UINT(kCmdBlockLast)) {
        CBlockManager* pBlocks = m_pCentre->GetBlockManager();
        CBlockArray aBlocks;
        if (pBlocks)
            pBlocks->GetBlocks(aBlocks);
        // The block list is read again and indexed as it was when the menu was built; an index
        // past its end is dropped.
        const int i = int(nId) - kCmdBlockFirst;
        if (!pBlocks || i >= int(aBlocks.GetSize()))
            return;
        // aBlocks is a local array, so the pointer to keep is fetched from the manager by name and
        // not taken from an element.
        T_Block* pBlock = pBlocks->GetBlock(aBlocks[i].m_StrName);
        if (!pBlock || std::find(m_aPendingBlocks.begin(), m_aPendingBlocks.end(), pBlock) != m_aPendingBlocks.end())
            return;
        AddPendingBlock(pBlock);
    } else if (nId >= UINT(kCmdFormulaFirst) && nId <= UINT(kCmdFormulaLast)) {
        const int iRow = FirstSelected(m_FormulaList);
        T_Block* pBlock = RowBlock(iRow);
        auto it = m_mapFormulaMenu.find(nId);
        if (!pBlock || it == m_mapFormulaMenu.end() || !it->second)
            return;
        const CString StrNames = m_FormulaList.GetItemText(iRow, 1);
        // An empty text marks a pending row, whose first formula creates the alarm. Otherwise the
        // alarm exists and the formula is toggled in it.
        if (StrNames.IsEmpty()) {
            T_AlarmFormularCdts Cdts;
            Cdts.AddFormula(it->second);
            RemovePendingBlock(pBlock);
            m_pCentre->AddFormularAlarms(pBlock->m_StrName, Cdts);
        } else {
            T_AlarmFormularCdts Cdts;
            if (!m_pCentre->GetFormularCdts(pBlock, StrNames, RowOrdinal(iRow), Cdts))
                return;
            if (m_pCentre->BeFormularCdtExsit(pBlock, Cdts, it->second))
                return;
            Cdts.ToggleFormula(it->second);
            // StrNames is the text from before the change, as the centre has to find the old
            // record by it.
            m_pCentre->ModifyFormularAlarms(pBlock, StrNames, Cdts, RowOrdinal(iRow));
        }
    } else if (nId >= UINT(kCmdPeriodFirst) && nId <= UINT(kCmdPeriodLast)) {
        const int iCode = int(nId) - kCmdPeriodFirst;
        const int iRow = FirstSelected(m_FormulaList);
        T_Block* pBlock = RowBlock(iRow);
        // A pending block has no record to put a period in, so the command does nothing there.
        if (!pBlock || !BlockHasAlarm(pBlock))
            return;
        const CString StrNames = m_FormulaList.GetItemText(iRow, 1);
        T_AlarmFormularCdts Cdts;
        if (StrNames.IsEmpty() || !m_pCentre->GetFormularCdts(pBlock, StrNames, RowOrdinal(iRow), Cdts))
            return;
        Cdts.m_iPeriod = iCode;
        m_pCentre->ModifyFormularAlarms(pBlock, StrNames, Cdts, RowOrdinal(iRow));
    } else {
        return;
    }
    FillFormulaList();
}

// Returns 1 when the block was added. A null or already pending block gives 0 without a word,
// while a refusal by the centre also shows a toast. The centre is given the pending blocks too,
// not just the new one.
int CDlgAlarmSettingNew::AddPendingBlock(T_Block* pBlock)
{
    if (!pBlock || std::find(m_aPendingBlocks.begin(), m_aPendingBlocks.end(), pBlock) != m_aPendingBlocks.end())
        return 0;
    if (m_pCentre && m_pCentre->CanAddFormularAlarms(m_aPendingBlocks, pBlock)) {
        m_aPendingBlocks.push_back(pBlock);
        FillFormulaList();
        return 1;
    }
    ShowToast(AlarmSettingText(L"dlgarbiformular_141_0", L"已超过公示预警最大允许商品个数, 操作失败!"));
    return 0;
}

// Keeps each merchandise once and leaves the redraw to the caller, unlike AddPendingBlock.
void CDlgAlarmSettingNew::AddPendingMerch(CMerch* pMerch)
{
    if (pMerch && std::find(m_aPendingMerchs.begin(), m_aPendingMerchs.end(), pMerch) == m_aPendingMerchs.end())
        m_aPendingMerchs.push_back(pMerch);
}

void CDlgAlarmSettingNew::RemovePendingMerch(CMerch* pMerch)
{
    auto it = std::find(m_aPendingMerchs.begin(), m_aPendingMerchs.end(), pMerch);
    if (it != m_aPendingMerchs.end())
        m_aPendingMerchs.erase(it);
}

void CDlgAlarmSettingNew::RemovePendingBlock(T_Block* pBlock)
{
    auto it = std::find(m_aPendingBlocks.begin(), m_aPendingBlocks.end(), pBlock);
    if (it != m_aPendingBlocks.end())
        m_aPendingBlocks.erase(it);
}

void CDlgAlarmSettingNew::EditFormulaAlarm(int iRow)
{
    T_Block* pBlock = RowBlock(iRow);
    const CString StrNames = m_FormulaList.GetItemText(iRow, 1);
    // Formula names without a block mean the alarm's block is gone; the user is then offered to
    // remove it instead of editing it.
    if (!pBlock && IsLine5Program() && !StrNames.IsEmpty()) {
        DeleteInvalidAlarms(false);
        return;
    }
    T_AlarmFormularCdts Cdts;
    if (!pBlock || StrNames.IsEmpty() || !m_pCentre->GetFormularCdts(pBlock, StrNames, RowOrdinal(iRow), Cdts))
        return;
    T_AlarmFormularCdts::FormulaSet aFormulas = Cdts.m_aFormulas;  // the editor works on the record's own
    if (RunFormulaEditor(aFormulas) == IDOK)
        m_pCentre->ModifyFormularAlarms(pBlock, StrNames, Cdts, RowOrdinal(iRow));
    FillFormulaList();
}

// Switches the selected alarm between 启用 and 停用. The record is fetched, changed and handed back
// whole, so its formulas and period stay the same.
void CDlgAlarmSettingNew::ToggleFormulaAlarm()
{
    const int iRow = FirstSelected(m_FormulaList);
    T_Block* pBlock = RowBlock(iRow);
    const CString StrNames = iRow >= 0 ? m_FormulaList.GetItemText(iRow, 1) : CString();
    if (!pBlock && IsLine5Program() && !StrNames.IsEmpty()) {
        DeleteInvalidAlarms(false);
        return;
    }
    T_AlarmFormularCdts Cdts;
    if (!pBlock || StrNames.IsEmpty() || !m_pCentre->GetFormularCdts(pBlock, StrNames, RowOrdinal(iRow), Cdts))
        return;
    Cdts.m_iEnable = !Cdts.m_iEnable;
    m_pCentre->ModifyFormularAlarms(pBlock, StrNames, Cdts, RowOrdinal(iRow));
    FillFormulaList();
}

// ---- listeners -----------------------------------------------------------------------------

void CDlgAlarmSettingNew::OnRealtimePrice(const CRealtimePrice& Price, long, long, bool bFinal)
{
    // Quotes marked bFinal are skipped, and so are those that come before the list window exists.
    if (bFinal || !m_pCenter || !m_PriceList.GetSafeHwnd())
        return;
    CMerchManager* pMerchs = m_pCenter->GetMerchManager();
    CMerch* pMerch = pMerchs ? pMerchs->FindMerch(Price.m_StrMerchCode, Price.m_iMarketId) : nullptr;
    if (!pMerch)
        return;
    // Just the cells still showing "-" are filled, so the previous close is written once and later
    // quotes cost no redraw. The "+" row holds zero and cannot match.
    for (int i = 0; i < m_PriceList.GetItemCount(); ++i)
        if (m_PriceList.GetItemData(i) == DWORD_PTR(pMerch) && m_PriceList.GetItemText(i, 2) == L"-")
            m_PriceList.SetItemText(i, 2, Float2String(pMerch->m_pRealtimePrice ? pMerch->m_pRealtimePrice->m_fPricePrevClose : 0,
                                                       AlarmSettingDecimals(pMerch), false, true));
}

// Any change of a drawn-line condition is saved to file at once; the two lists do not show these
// alarms and need no refill.
void CDlgAlarmSettingNew::OnDrawAlarmConditionNotify(int, const T_DrawAlarmCondition&)
{
    if (m_pCentre)
        m_pCentre->SaveDrawAlarmToFile();
}

void CDlgAlarmSettingNew::OnDrawAlarmCurveNotify(int, const _DrawAlarmCurve*) {}
