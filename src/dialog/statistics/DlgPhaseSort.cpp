/*
 * Lets the user choose the period, the ranking figure, the rights adjustment and the block, all
 * held in m_Param while the dialog is open. SetParam has to run before DoModal: it fills m_Param
 * and notes in m_bRemember whether the last-used parameters are being edited. OnInitDialog carries
 * m_Param into the controls, and OnOK reads them back after checking the dates. The last-used
 * record is shared by the whole process; it is read from the settings once and from then on the
 * copy in memory counts, until ResetLastParam.
 */
#include "dialog/statistics/DlgPhaseSort.h"
#include "line5/Line5Blocks.h"
#include "line5/Line5Program.h"

#include "app/AppServices.h"
#include "centerhub/BlockConfig.h"
#include "commonlib/EtcConfig.h"
#include "quotemodel/Language.h"

#include <cwchar>
#include <optional>

BEGIN_MESSAGE_MAP(CDlgPhaseSort, CDialogEx)
ON_BN_CLICKED(CDlgPhaseSort::IDC_RANGE_CLASSES, &CDlgPhaseSort::OnRangeClasses)
ON_BN_CLICKED(CDlgPhaseSort::IDC_RANGE_BLOCKS, &CDlgPhaseSort::OnRangeBlocks)
END_MESSAGE_MAP()

namespace {
// The position in this array is the sort type, so index 2 is the volume button. OnInitDialog and
// OnOK both loop over it, and the limits 0 to 3 there and in LoadLastParam have to follow any
// change in its length.
const int kTypeIds[] = {CDlgPhaseSort::IDC_TYPE_RISE, CDlgPhaseSort::IDC_TYPE_TURNOVER, CDlgPhaseSort::IDC_TYPE_VOLUME,
                        CDlgPhaseSort::IDC_TYPE_AMPLITUDE};

// Value and loaded flag sit together, so assigning a fresh T_LastParam in ResetLastParam clears
// both at once.
struct T_LastParam {
    std::optional<T_PhaseSortParam> m_Param;  // made at first use: its defaults need the clock
    bool m_bLoaded = false;
    T_PhaseSortParam& Get()
    {
        if (!m_Param)
            m_Param.emplace();
        return *m_Param;
    }
};

T_LastParam& LastParam()
{
    // Built at the first call, so it does not depend on the start-up order of other globals.
    static T_LastParam s_Last;
    return s_Last;
}

// A whole decimal number of the settings (64-bit: times beyond 2038 stay times).
std::optional<long long> ReadSetting(const wchar_t* pKey)
{
    CString StrValue;
    if (!CEtcXmlConfig::Instance()->ReadEtcConfig(CDlgPhaseSort::kSettingsSection, pKey, nullptr, StrValue))
        return std::nullopt;
    StrValue.Trim();
    wchar_t* pEnd = nullptr;
    const long long v = std::wcstoll(StrValue.GetString(), &pEnd, 10);
    // The whole text has to be a number: " 42 " gives 42 after trimming, while "12a" stops at the
    // "a" and is refused. Empty text needs its own test, since there the end pointer already
    // stands on the terminator and the value would pass as 0.
    if (StrValue.IsEmpty() || !pEnd || *pEnd != 0)
        return std::nullopt;
    return v;
}

void WriteSetting(const wchar_t* pKey, long long v)
{
    CString StrValue;
    StrValue.Format(L"%lld", v);
    CEtcXmlConfig::Instance()->WriteEtcConfig(CDlgPhaseSort::kSettingsSection, pKey, StrValue);
}
}  // namespace

CDlgPhaseSort::CDlgPhaseSort(CWnd* pParent) : CDialogEx(IDD, pParent) {}

bool CDlgPhaseSort::EditParam(T_PhaseSortParam& Out, const T_PhaseSortParam* pIn)
{
    CDlgPhaseSort Dlg;
    Dlg.SetParam(pIn);
    if (Dlg.DoModal() != IDOK)
        return false;
    Out = Dlg.GetParam();
    return true;
}

void CDlgPhaseSort::GetLastParam(T_PhaseSortParam& Out)
{
    LoadLastParam();
    Out = LastParam().Get();
}

void CDlgPhaseSort::ResetLastParam()
{
    LastParam() = T_LastParam();
}

void CDlgPhaseSort::SetParam(const T_PhaseSortParam* pIn)
{
    m_bRemember = pIn == nullptr;
    if (pIn) {
        m_Param = *pIn;
    } else {
        LoadLastParam();
        // A copy, so Cancel leaves the last-used record as it was.
        m_Param = LastParam().Get();
    }
}

void CDlgPhaseSort::LoadLastParam()
{
    T_LastParam& Last = LastParam();
    if (Last.m_bLoaded)
        return;
    // Set before reading, so absent settings are not looked up again on each call.
    Last.m_bLoaded = true;
    // Get supplies the defaults first, and a setting replaces its field only when it can be read
    // and passes its test. A stored SortType of 7 leaves the default type, and a PreWeight of 5
    // becomes 1.
    T_PhaseSortParam& p = Last.Get();
    // The stored end is not applied: a ranking ends now unless this run chose otherwise.
    if (auto v = ReadSetting(L"TimeStart"); v && *v >= 0 && *v <= p.m_TimeEnd.GetTime())
        p.m_TimeStart = CGmtTime(time_t(*v));
    if (auto v = ReadSetting(L"SortType"); v && *v >= 0 && *v <= 3)
        p.m_iSortType = int(*v);
    if (auto v = ReadSetting(L"PreWeight"))
        p.m_bPreWeight = *v != 0 ? 1 : 0;
    // Taken without a check against the known blocks; FillBlockList selects its first entry when
    // none has this id.
    if (auto v = ReadSetting(L"BlockId"))
        p.m_iBlockId = int(*v);
}

void CDlgPhaseSort::SaveLastParam()
{
    const T_PhaseSortParam& p = LastParam().Get();
    WriteSetting(L"TimeStart", (long long)p.m_TimeStart.GetTime());
    WriteSetting(L"TimeEnd", (long long)p.m_TimeEnd.GetTime());
    WriteSetting(L"SortType", p.m_iSortType);
    WriteSetting(L"PreWeight", p.m_bPreWeight);
    WriteSetting(L"BlockId", p.m_iBlockId);
}

void CDlgPhaseSort::ShowError(const CString& StrText, CWnd* pControl)
{
    ShowToastMessage(StrText, 0, 2000);
    if (!pControl || !pControl->GetSafeHwnd())
        return;
    pControl->SetFocus();
    // EM_SETSEL has its meaning only for edit controls, hence the look at the class name.
    // Comparing eight characters also accepts versioned names such as RichEdit20W.
    wchar_t szClass[32] = {};
    ::GetClassNameW(pControl->GetSafeHwnd(), szClass, 32);
    if (_wcsicmp(szClass, L"Edit") == 0 || _wcsnicmp(szClass, L"RichEdit", 8) == 0)
        pControl->SendMessage(EM_SETSEL, 0, -1);
}

BOOL CDlgPhaseSort::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    // Ties the member objects to the controls the template has created. A control that is missing
    // leaves its member without a window, which OnOK and FillBlockList test for.
    if (CWnd* p = GetDlgItem(IDC_DATE_START))
        m_DateStart.SubclassWindow(p->GetSafeHwnd());
    if (CWnd* p = GetDlgItem(IDC_DATE_END))
        m_DateEnd.SubclassWindow(p->GetSafeHwnd());
    if (CWnd* p = GetDlgItem(IDC_BLOCKS))
        m_Blocks.SubclassWindow(p->GetSafeHwnd());
    const CTime Start(m_Param.m_TimeStart.GetTime());
    const CTime End(m_Param.m_TimeEnd.GetTime());
    m_DateStart.SetTime(&Start);
    m_DateEnd.SetTime(&End);
    // A type outside 0 to 3 checks the first button, so one of the four is always set.
    const int iType = m_Param.m_iSortType >= 0 && m_Param.m_iSortType <= 3 ? m_Param.m_iSortType : 0;
    for (int i = 0; i < 4; ++i)
        CheckDlgButton(kTypeIds[i], i == iType ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_PRE_WEIGHT, m_Param.m_bPreWeight ? BST_CHECKED : BST_UNCHECKED);
    // The range that holds the parameters' block: market classes and user blocks list with the
    // classes, the other collections with the common blocks.
    bool bClasses = true;
    CBlockConfig* pConfig = CBlockConfig::Instance();
    // Both branches answer the same question by different calls. In the second, a block that is
    // not found or has no collection counts as a market class.
    if (IsLine5Program()) {
        bClasses = pConfig->IsMarketClassBlock(m_Param.m_iBlockId) || pConfig->IsUserBlock(m_Param.m_iBlockId);
    } else if (CBlockLikeMarket* pBlock = pConfig->FindBlock(m_Param.m_iBlockId)) {
        const CBlockCollection* pCollection = pConfig->GetBlockCollectionById(pBlock->m_blockInfo.m_iCollectionId);
        bClasses = !pCollection || pCollection->IsMarketClassBlockCollection() || pCollection->IsUserBlockCollection();
    }
    CheckDlgButton(IDC_RANGE_CLASSES, bClasses ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_RANGE_BLOCKS, bClasses ? BST_UNCHECKED : BST_CHECKED);
    // Called directly, because CheckDlgButton sends no click notification that would reach
    // OnRangeClasses or OnRangeBlocks.
    FillBlockList(bClasses);
    return TRUE;
}

void CDlgPhaseSort::FillBlockList(bool bClasses)
{
    CComboBox* pCombo = m_Blocks.GetSafeHwnd() ? &m_Blocks : nullptr;
    if (!pCombo)
        return;
    pCombo->ResetContent();
    CArray<CBlockLikeMarket*, CBlockLikeMarket*> aBlocks;
    CBlockConfig* pConfig = CBlockConfig::Instance();
    if (bClasses)
        pConfig->GetMarketClassBlocks(aBlocks);
    else if (CBlockCollection* pSectors = pConfig->GetBlockCollectionById(CBlockConfig::ECISector))
        pSectors->GetValidBlocks(aBlocks);
    int iSelect = 0;
    for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i) {
        if (!aBlocks[i])
            continue;
        // The item index comes from AddString, not from i, as skipped null entries make the two
        // differ. The block id travels as item data, so OnOK needs no access to the array.
        const int iItem = pCombo->AddString(LgConvertTS(aBlocks[i]->m_blockInfo.m_StrBlockName));
        pCombo->SetItemData(iItem, DWORD_PTR(aBlocks[i]->m_blockInfo.m_iBlockId));
        if (aBlocks[i]->m_blockInfo.m_iBlockId == m_Param.m_iBlockId)
            iSelect = iItem;
    }
    if (pCombo->GetCount() > 0)
        pCombo->SetCurSel(iSelect);
}

// Switching the range refills the list and selects the block of m_Param again if it is listed,
// else the first entry. A choice made in the list but not yet confirmed with OK is dropped.
void CDlgPhaseSort::OnRangeClasses()
{
    FillBlockList(true);
}

void CDlgPhaseSort::OnRangeBlocks()
{
    FillBlockList(false);
}

void CDlgPhaseSort::OnOK()
{
    CTime Start, End;
    // Local copies that start from the current bounds: a picker without a valid date keeps the old
    // bound, and a refused range leaves m_Param unchanged.
    CGmtTime TimeStart = m_Param.m_TimeStart, TimeEnd = m_Param.m_TimeEnd;
    if (m_DateStart.GetSafeHwnd() && m_DateStart.GetTime(Start) == GDT_VALID)
        TimeStart = CGmtTime(Start.GetTime());
    if (m_DateEnd.GetSafeHwnd() && m_DateEnd.GetTime(End) == GDT_VALID)
        TimeEnd = CGmtTime(End.GetTime());
    SaveDay(TimeStart);
    if (TimeEnd < TimeStart) {
        // A range that ends before it starts ranks nothing: the dialog stays open.
        ShowError(LgConvertTS(L"开始时间必须小于等于结束时间！！"), &m_DateStart);
        return;
    }
    m_Param.m_TimeStart = TimeStart;
    m_Param.m_TimeEnd = TimeEnd;
    // If no button is checked, the former type stays.
    for (int i = 0; i < 4; ++i)
        if (IsDlgButtonChecked(kTypeIds[i]) == BST_CHECKED)
            m_Param.m_iSortType = i;
    m_Param.m_bPreWeight = IsDlgButtonChecked(IDC_PRE_WEIGHT) == BST_CHECKED ? 1 : 0;
    if (CComboBox* pCombo = m_Blocks.GetSafeHwnd() ? &m_Blocks : nullptr; pCombo && pCombo->GetCurSel() >= 0) {
        const int iBlockId = int(pCombo->GetItemData(pCombo->GetCurSel()));
        if (CBlockConfig::Instance()->FindBlock(iBlockId))
            m_Param.m_iBlockId = iBlockId;  // a block gone meanwhile keeps the old one
    }
    if (m_bRemember) {
        // The record is updated first because SaveLastParam writes from it, not from m_Param.
        LastParam().Get() = m_Param;
        SaveLastParam();
    }
    CDialogEx::OnOK();
}
