/*
 * Edits the radar's parameters in a dialog with two tab pages, one for conditions and sound, one
 * for the range of merchandise. InitParam hands a copy to both pages before the dialog opens; OK
 * gathers them into one result, which the caller reads afterwards. The condition page switches its
 * record between stored fractions and displayed percentages, and a flag tells which form it holds.
 * The range page works on a static list that outlives the dialog, and its list control reads rows
 * straight from there.
 */
#include "dialog/alarm/DlgMarketRadarSetting.h"

#include "alarm/MarketRadarCalc.h"
#include "app/AppServices.h"
#include "ctrlpack/FaceScheme.h"
#include "dialog/alarm/AlarmTone.h"
#include "dialog/formula/DlgChooseStockVar.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "mmsystem.h"

#include <algorithm>

namespace {

// Pairs a check box with its condition bit. Loading and saving both run over this table, so a new
// condition needs one entry here, plus an id inside the message map's range to react to clicks.
struct T_RadarCheckBox {
    UINT m_uId;
    uint32_t m_uFlag;
};
constexpr T_RadarCheckBox kRadarCheckBoxes[] = {
    {1114, EMRCNewHigh},     {1115, EMRCNewLow},       {1116, EMRCBigBuyOrder}, {1117, EMRCBigSellOrder},
    {1118, EMRCLowOpenRise}, {1119, EMRCHighOpenFall}, {1124, EMRCBigVolume},   {1120, EMRCRiseOver},
    {1121, EMRCFallBelow},   {1122, EMRCSingleTrade},  {1123, EMRCHugeAmount},  {1128, EMRCContinuousBig},
};
// The index in this array is the value stored in m_iVoiceType.
constexpr UINT kRadarSoundRadios[] = {1260, 1261, 1262};

}  // namespace

// ---- the options page ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgMarketRadarOption, CDialog)
    ON_WM_CTLCOLOR()
    ON_CONTROL_RANGE(BN_CLICKED, 1114, 1128, &CDlgMarketRadarOption::OnConditionOrSound)
    ON_CONTROL_RANGE(BN_CLICKED, 1260, 1262, &CDlgMarketRadarOption::OnConditionOrSound)
    ON_BN_CLICKED(1129, &CDlgMarketRadarOption::OnChooseWave)
    ON_BN_CLICKED(1130, &CDlgMarketRadarOption::OnTestWave)
    ON_BN_CLICKED(1312, &CDlgMarketRadarOption::OnDefaults)
END_MESSAGE_MAP()

BOOL CDlgMarketRadarOption::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The base call has already run a data exchange and scaled the record; m_bDisplayUnits keeps
    // the second exchange in here from scaling it again.
    LoadToControls();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    return TRUE;
}

void CDlgMarketRadarOption::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Turns stored values into displayed ones, once: a rise of 0.05 becomes 5 and an amount of
    // 2000000 becomes 200. Without the flag, a second UpdateData(FALSE) would show 500.
    if (!pDX->m_bSaveAndValidate && !m_bDisplayUnits) {
        m_Cond.m_fWhatIsBigVol *= 100;
        m_Cond.m_fRiseOverValue *= 100;
        m_Cond.m_fFallBelowValue *= 100;
        m_Cond.m_fSingleTradeRiseFallValue *= 100;
        m_Cond.m_fHugeAmountValue /= 10000;
        // The check box exchange expects 0 or 1, so any other non-zero value is reduced to 1.
        m_Cond.m_iShowDlgListAlarm = m_Cond.m_iShowDlgListAlarm ? 1 : 0;
        m_bDisplayUnits = true;
    }
    T_MarketRadarCondition c = m_Cond;  // the edits write here; the record changes only on success
    DDX_Text(pDX, 1213, c.m_fWhatIsBigVol);
    DDX_Text(pDX, 1209, c.m_fRiseOverValue);
    DDX_Text(pDX, 1210, c.m_fFallBelowValue);
    DDX_Text(pDX, 1211, c.m_fSingleTradeRiseFallValue);
    DDX_Text(pDX, 1212, c.m_fHugeAmountValue);
    int iMinutes = c.m_iBigVolTimeRange, iCount = c.m_iBigVolOverCount;
    DDX_Text(pDX, 1435, iMinutes);
    DDX_Text(pDX, 1436, iCount);
    DDX_Text(pDX, 1437, c.m_StrVoiceFilePath);
    int iPopup = c.m_iShowDlgListAlarm;
    DDX_Check(pDX, 1439, iPopup);
    // Back to stored units: 5 becomes 0.05 and 200 becomes 2000000. Each scaled field has just
    // been read from its edit, so it does not matter which units m_Cond held before.
    if (pDX->m_bSaveAndValidate) {
        c.m_iBigVolTimeRange = iMinutes;
        c.m_iBigVolOverCount = iCount;
        c.m_iShowDlgListAlarm = iPopup;
        c.m_fWhatIsBigVol /= 100;
        c.m_fRiseOverValue /= 100;
        c.m_fFallBelowValue /= 100;
        c.m_fSingleTradeRiseFallValue /= 100;
        c.m_fHugeAmountValue *= 10000;
        // The check runs after the conversion, so it sees stored units, not the numbers in the
        // edits.
        const CString StrError = CheckMarketRadarCondition(c);
        if (!StrError.IsEmpty()) {
            TipsMessageBox(StrError, nullptr, MB_OK | MB_ICONWARNING);
            // Fail throws, so the lines below are skipped and UpdateData returns FALSE, with
            // m_Cond and its units flag unchanged.
            pDX->Fail();
        }
        m_Cond = c;
        // The record is in stored units again, so the next UpdateData(FALSE) has to scale it for
        // display once more.
        m_bDisplayUnits = false;
    }
}

// Reads the edits first and stops if one is refused; in that case neither the condition bits nor
// the sound type change. On success m_Cond is left in stored units.
bool CDlgMarketRadarOption::SaveFromControls()
{
    if (!UpdateData(TRUE))
        return false;
    for (const T_RadarCheckBox& Box : kRadarCheckBoxes) {
        // Sets or clears just the bits named in the table, so other bits of the mask survive a
        // save.
        if (IsDlgButtonChecked(Box.m_uId))
            m_Cond.m_uiConditions |= Box.m_uFlag;
        else
            m_Cond.m_uiConditions &= ~Box.m_uFlag;
    }
    // If no radio button is checked, the previous sound type stays.
    for (int i = 0; i < 3; ++i)
        if (IsDlgButtonChecked(kRadarSoundRadios[i]))
            m_Cond.m_iVoiceType = i;
    EnableDependents();
    return true;
}

void CDlgMarketRadarOption::LoadToControls()
{
    // Fills the edits and scales the record where needed; the check boxes and radio buttons are
    // not part of the exchange and follow by hand.
    UpdateData(FALSE);
    for (const T_RadarCheckBox& Box : kRadarCheckBoxes)
        CheckDlgButton(Box.m_uId, (m_Cond.m_uiConditions & Box.m_uFlag) ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; i < 3; ++i)
        CheckDlgButton(kRadarSoundRadios[i], m_Cond.m_iVoiceType == i ? BST_CHECKED : BST_UNCHECKED);
    EnableDependents();
}

// The values are in stored units only after a successful SaveFromControls; straight after loading
// they are display values, so OnOK saves before it calls this.
T_MarketRadarCondition CDlgMarketRadarOption::GetCondition() const { return m_Cond; }

// Greys out the fields whose condition is off, reading the buttons rather than the record, so it
// also works when the record could not be saved. Check box 1128 governs two fields, and the file
// controls depend on the third sound radio button.
void CDlgMarketRadarOption::EnableDependents()
{
    auto Enable = [&](UINT uId, bool b) {
        if (CWnd* p = GetDlgItem(uId))
            p->EnableWindow(b);
    };
    Enable(1209, IsDlgButtonChecked(1120));
    Enable(1210, IsDlgButtonChecked(1121));
    Enable(1211, IsDlgButtonChecked(1122));
    Enable(1212, IsDlgButtonChecked(1123));
    Enable(1435, IsDlgButtonChecked(1128));
    Enable(1436, IsDlgButtonChecked(1128));
    const bool bFile = IsDlgButtonChecked(1262) != 0;
    Enable(1129, bFile);
    Enable(1130, bFile);
    Enable(1437, bFile);
}

// Each click saves the whole page at once. A successful save already updates the dependent fields,
// so the extra call is needed only after a refusal.
void CDlgMarketRadarOption::OnConditionOrSound(UINT)
{
    // A refused field keeps the boxes as the user left them; the message told why.
    if (!SaveFromControls())
        EnableDependents();
}

void CDlgMarketRadarOption::OnChooseWave()
{
    CFileDialog Dlg(TRUE, nullptr, nullptr,
                    OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_EXPLORER | OFN_ENABLESIZING,
                    L"声音文件 (*.wav)|*.wav|所有文件 (*.*)|*.*||", this);
    if (Dlg.DoModal() != IDOK)
        return;
    // The file filter also offers all files, so the chosen one is tested before it is accepted; a
    // refused file leaves the old path in place.
    if (!IsWaveFile(Dlg.GetPathName())) {
        TipsMessageBoxEx(GetSafeHwnd(),
                         CLanguage::GetInistance().TranslateText(L"AlarmTone_2_0", L"请选择WAV格式的声音文件!"),
                         CLanguage::GetInistance().TranslateText(L"AlarmTone_1_0", L"提示"), MB_OK);
        return;
    }
    // Record and edit are set together, because the next save reads the path back from the edit.
    m_Cond.m_StrVoiceFilePath = Dlg.GetPathName();
    SetDlgItemText(1437, m_Cond.m_StrVoiceFilePath);
}

void CDlgMarketRadarOption::OnTestWave()
{
    // With no file chosen there is nothing to play, so the focus moves to the path field with its
    // whole text selected, ready for typing.
    if (m_Cond.m_StrVoiceFilePath.IsEmpty()) {
        ShowToastMessage(CLanguage::GetInistance().TranslateText(L"DlgMarketRadarOption_test_0", L"请选择声音文件！"), 0, 2000);
        if (CEdit* pEdit = static_cast<CEdit*>(GetDlgItem(1437))) {
            pEdit->SetFocus();
            pEdit->SetSel(0, -1);
        }
        return;
    }
    ::PlaySound(m_Cond.m_StrVoiceFilePath, nullptr, SND_FILENAME | SND_NOSTOP | SND_ASYNC);
}

void CDlgMarketRadarOption::ResetDefaults()
{
    T_MarketRadarCondition Defaults;
    // The sound type and file are carried over, so a reset affects the conditions and their values
    // but not the user's sound.
    Defaults.m_iVoiceType = m_Cond.m_iVoiceType;
    Defaults.m_StrVoiceFilePath = m_Cond.m_StrVoiceFilePath;
    m_Cond = Defaults;
    // A fresh record holds stored units. With the flag left true, LoadToControls would show a
    // default of 0.05 as 0.05 instead of 5.
    m_bDisplayUnits = false;
    LoadToControls();
}

// ---- the range page ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgMarketRadarEtc, CDialog)
    ON_WM_CTLCOLOR()
    ON_WM_SYSCOLORCHANGE()
    ON_CONTROL_RANGE(BN_CLICKED, 1260, 1262, &CDlgMarketRadarEtc::OnRange)
    ON_BN_CLICKED(1129, &CDlgMarketRadarEtc::OnAdd)
    ON_BN_CLICKED(1130, &CDlgMarketRadarEtc::OnDelete)
    ON_BN_CLICKED(1131, &CDlgMarketRadarEtc::OnClear)
    ON_NOTIFY(LVN_GETDISPINFOW, CDlgMarketRadarEtc::IDC_LIST, &CDlgMarketRadarEtc::OnGetDispInfo)
END_MESSAGE_MAP()

CArray<CMerch*, CMerch*>& CDlgMarketRadarEtc::CustomList()
{
    // Static, so the dialogs opened during one run share the list, and the page's edits act on it
    // directly.
    static CArray<CMerch*, CMerch*> s_aList;
    return s_aList;
}

CDlgMarketRadarEtc::CDlgMarketRadarEtc(CWnd* pParent) : CDialog(IDD, pParent)
{
    CArray<CMerch*, CMerch*>& aList = CustomList();
    // The range is loaded only into an empty list; otherwise the one in memory is used, and a
    // second load would append its contents again.
    if (aList.GetSize() != 0)
        return;
    CArray<CMerch*, CMerch*> aLoaded;
    CMarketRadarCalc::LoadMerchRange(aLoaded);
    // Only the last occurrence of a merchandise stays.
    std::set<CMerch*> setSeen;
    // Walking backwards keeps the last occurrence, and the reversed copy restores the order: a
    // loaded A, B, A, C is kept as C, A, B and added as B, A, C.
    std::vector<CMerch*> aKept;
    for (INT_PTR i = aLoaded.GetSize() - 1; i >= 0; --i)
        if (setSeen.insert(aLoaded[i]).second)
            aKept.push_back(aLoaded[i]);
    for (auto it = aKept.rbegin(); it != aKept.rend(); ++it)
        aList.Add(*it);
}

BOOL CDlgMarketRadarEtc::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_List.SubclassDlgItem(IDC_LIST, this);
    if (m_Images.Create(287, 16, 1, RGB(255, 255, 255)))
        m_List.SetImageList(&m_Images, LVSIL_SMALL);
    ApplyListColors();
    LoadToControls();
    // Comes after the list is attached; until then UpdateList returns without doing anything.
    UpdateList();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    return TRUE;
}

void CDlgMarketRadarEtc::ApplyListColors()
{
    if (!::IsWindow(m_List.GetSafeHwnd()))
        return;
    const CFaceScheme* pScheme = CFaceScheme::Instance();
    m_List.SetBkColor(pScheme->GetSysColor(0));
    m_List.SetTextBkColor(pScheme->GetSysColor(0));
    m_List.SetTextColor(pScheme->GetSysColor(1));
    m_List.Invalidate();
}

void CDlgMarketRadarEtc::LoadToControls()
{
    // The radio button ids run in sequence, so range i belongs to button 1260 + i.
    for (int i = 0; i < 3; ++i)
        CheckDlgButton(1260 + i, m_Param.m_iMerchRange == i ? BST_CHECKED : BST_UNCHECKED);
    EnableList();
}

void CDlgMarketRadarEtc::SaveFromControls()
{
    for (int i = 0; i < 3; ++i)
        if (IsDlgButtonChecked(1260 + i))
            m_Param.m_iMerchRange = i;
    // Only range 2, the own list, takes a copy of the shared list; for the other ranges m_aMerchs
    // keeps what it held.
    if (m_Param.m_iMerchRange == 2)
        m_Param.m_aMerchs.Copy(CustomList());
    EnableList();
}

void CDlgMarketRadarEtc::EnableList()
{
    // The list and its three buttons are usable only while the own-list range is chosen; its
    // contents stay when they are disabled.
    const bool bOwn = IsDlgButtonChecked(1262) != 0;
    for (UINT uId : {UINT(IDC_LIST), 1129u, 1130u, 1131u})
        if (CWnd* p = GetDlgItem(uId))
            p->EnableWindow(bOwn);
}

void CDlgMarketRadarEtc::UpdateList()
{
    if (!::IsWindow(m_List.GetSafeHwnd()))
        return;
    // The control knows just the number of rows and asks OnGetDispInfo for the rest, so this must
    // run after every change of the shared list.
    m_List.SetItemCountEx(int(CustomList().GetSize()), 0);
    m_List.Invalidate();
}

void CDlgMarketRadarEtc::OnRange(UINT) { SaveFromControls(); }

void CDlgMarketRadarEtc::AddMerchs(const CArray<CMerch*, CMerch*>& aMerchs)
{
    CArray<CMerch*, CMerch*>& aList = CustomList();
    bool bAdded = false;
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
        CMerch* p = aMerchs[i];
        bool bHave = false;
        // The search covers entries added earlier in this same call, so a duplicate within the
        // incoming array is also dropped.
        for (INT_PTR k = 0; k < aList.GetSize() && !bHave; ++k)
            bHave = aList[k] == p;
        // Null entries are skipped; new ones go to the end, leaving existing rows in place.
        if (p && !bHave) {
            aList.Add(p);
            bAdded = true;
        }
    }
    if (bAdded)
        UpdateList();
}

void CDlgMarketRadarEtc::OnAdd()
{
    CArray<CMerch*, CMerch*> aChosen;
    if (ChooseStocksByDialog(aChosen, 1, 0, this))
        AddMerchs(aChosen);
}

void CDlgMarketRadarEtc::DeleteRows(const std::vector<int>& aRows)
{
    CArray<CMerch*, CMerch*>& aList = CustomList();
    std::vector<int> aSorted(aRows);
    // Sorting through reverse iterators gives descending order, so a removal does not shift the
    // rows still to come, and duplicates become neighbours for unique. From A B C D E, rows {1, 3,
    // 1} become 3, 1, which removes D and then B and leaves A C E.
    std::sort(aSorted.rbegin(), aSorted.rend());
    aSorted.erase(std::unique(aSorted.begin(), aSorted.end()), aSorted.end());
    bool bRemoved = false;
    for (int iRow : aSorted)
        if (iRow >= 0 && iRow < int(aList.GetSize())) {
            aList.RemoveAt(iRow);
            bRemoved = true;
        }
    if (bRemoved)
        UpdateList();
}

void CDlgMarketRadarEtc::OnDelete()
{
    // The selected row numbers are collected before anything is removed, because removal changes
    // which merchandise a number stands for.
    std::vector<int> aRows;
    for (int i = m_List.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = m_List.GetNextItem(i, LVNI_SELECTED))
        aRows.push_back(i);
    DeleteRows(aRows);
    // Selection sticks to row numbers, so without this the rows that move up would appear
    // selected, and a second delete would remove them.
    for (int i = 0; i < int(CustomList().GetSize()); ++i)
        m_List.SetItemState(i, 0, LVIS_SELECTED);
}

void CDlgMarketRadarEtc::ClearAll()
{
    CustomList().RemoveAll();  // the range file follows on OK
    UpdateList();
}

void CDlgMarketRadarEtc::OnGetDispInfo(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    LVITEMW& Item = reinterpret_cast<NMLVDISPINFOW*>(pNMHDR)->item;
    const CArray<CMerch*, CMerch*>& aList = CustomList();
    // The row is checked against the shared list itself, so a request for a row that no longer
    // exists is left unanswered.
    if (Item.iItem < 0 || Item.iItem >= int(aList.GetSize()) || !aList[Item.iItem])
        return;
    if (Item.mask & LVIF_IMAGE)
        Item.iImage = 4;
    if ((Item.mask & LVIF_TEXT) && Item.pszText && Item.cchTextMax > 0) {
        // Long names are cut to the buffer; the zero below is needed because wcsncpy does not
        // terminate a text that fills it.
        wcsncpy(Item.pszText, aList[Item.iItem]->m_MerchInfo.m_StrMerchCnName, size_t(Item.cchTextMax - 1));
        Item.pszText[Item.cchTextMax - 1] = 0;
    }
}

// ---- the dialog ------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CDlgMarketRadarSetting, CDialogEx)
END_MESSAGE_MAP()

CDlgMarketRadarSetting::CDlgMarketRadarSetting(CWnd* pParent) : CDialogEx(IDD, pParent) {}

// Call it before DoModal: the pages fill their controls as soon as OnInitDialog creates them. The
// full copy in m_Result is the base that OnOK overwrites part by part.
void CDlgMarketRadarSetting::InitParam(const T_MarketRadarParam& Param)
{
    m_Result = Param;
    m_Option.SetCondition(Param);
    m_Etc.SetParam(Param);
}

BOOL CDlgMarketRadarSetting::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetNeedChangeColor(TRUE);  // the tab strip and both pages stand on the skin's client colour
    m_Tab.SubclassDlgItem(IDC_TAB, this);
    // The pages live inside the tab control, so they paint over its page area.
    m_Option.Create(CDlgMarketRadarOption::IDD, &m_Tab);
    m_Etc.Create(CDlgMarketRadarEtc::IDD, &m_Tab);
    const CLanguage& Language = CLanguage::GetInistance();
    TCITEM Item = {};
    Item.mask = TCIF_TEXT | TCIF_PARAM;
    // Named variables, because Item.pszText needs a writable buffer that is still alive when
    // InsertItem reads it.
    CString StrOption = Language.TranslateText(L"DlgMarketRadarSetting_628_0", L"雷达选项");
    CString StrEtc = Language.TranslateText(L"DlgMarketRadarSetting_629_0", L"其它选项");
    Item.pszText = StrOption.GetBuffer();
    // Each tab item carries the address of its page window, so title and page must be set in pairs
    // before the insert.
    Item.lParam = LPARAM(&m_Option);
    m_Tab.InsertItem(0, &Item);
    Item.pszText = StrEtc.GetBuffer();
    Item.lParam = LPARAM(&m_Etc);
    m_Tab.InsertItem(1, &Item);
    m_Tab.SetCurSel(0);
    m_Tab.LayoutTabWindows(CRect(-1, 0, -3, -3));
    m_Tab.ShowSelectedPage();
    Language.TranslateDialog(this, IDD);
    return TRUE;
}

void CDlgMarketRadarSetting::SelectPage(int iPage)
{
    // Selecting a tab from code sends no selection notice in the standard control, so the page is
    // brought up explicitly.
    m_Tab.SetCurSel(iPage);
    m_Tab.ShowSelectedPage();
}

void CDlgMarketRadarSetting::OnOK()
{
    if (!m_Option.SaveFromControls()) {
        // The refused field is on the first page, so that page is brought forward and the dialog
        // stays open with nothing stored.
        SelectPage(0);
        return;
    }
    m_Etc.SaveFromControls();
    const T_MarketRadarCondition Cond = m_Option.GetCondition();
    // The cast assigns only the condition part of the result; range and merchandise follow
    // separately below.
    static_cast<T_MarketRadarCondition&>(m_Result) = Cond;
    m_Result.m_iMerchRange = m_Etc.GetParam().m_iMerchRange;
    // CArray has no assignment operator, hence Copy.
    m_Result.m_aMerchs.Copy(m_Etc.GetParam().m_aMerchs);
    // The own list reaches the range file here only, whatever range is chosen (an empty list
    // removes the file); a cancelled dialog writes nothing.
    CMarketRadarCalc::SaveMerchRange(CDlgMarketRadarEtc::CustomList());
    // Closes the dialog last, when m_Result is complete, since the caller reads it as soon as
    // DoModal returns.
    CDialogEx::OnOK();
}
