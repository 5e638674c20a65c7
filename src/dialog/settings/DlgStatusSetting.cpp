/*
 * Edits working copies of the status bar's slots, kept as one flat array in which slot j of group
 * g is at g * kSlotsPerGroup + j. SetData fills the copies before the dialog opens, the controls
 * change them, and GetData hands them back. Group switches live in m_abGroup while the dialog is
 * open and are turned into the slots' m_iHide when OK succeeds. Slot changes go into m_aSlots at
 * once, so the caller should take the result after IDOK only.
 */
#include "dialog/settings/DlgStatusSetting.h"

#include "app/AppServices.h"
#include "dialog/formula/DlgChooseStockVar.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

IMPLEMENT_DYNAMIC(CDlgStatusSetting, CDialogEx)

CDlgStatusSetting::CDlgStatusSetting(CWnd* pParent) : CDialogEx(IDD, pParent, 0, RGB(255, 255, 255)) {}

void CDlgStatusSetting::SetData(const T_StatusBarMerch* pSlots, const T_StatusBarMerch* pDefaults, int iSeconds)
{
    // Both arrays must hold kStatusMerchCount entries; if either is null nothing changes, the
    // interval included.
    if (!pSlots || !pDefaults)
        return;
    for (int i = 0; i < kStatusMerchCount; ++i) {
        m_aSlots[i] = pSlots[i];
        m_aDefaults[i] = pDefaults[i];
    }
    m_iSeconds = iSeconds >= 1 && iSeconds <= 15 ? iSeconds : 1;
}

void CDlgStatusSetting::GetData(T_StatusBarMerch* pSlots, int& iSeconds) const
{
    if (pSlots)
        for (int i = 0; i < kStatusMerchCount; ++i)
            pSlots[i] = m_aSlots[i];
    iSeconds = m_iSeconds;
}

BOOL CDlgStatusSetting::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    for (int g = 0; g < kGroups; ++g) {
        // A group starts ticked only if none of its slots is hidden; one hidden slot unticks it.
        bool bAllShown = true;
        for (int j = 0; j < kSlotsPerGroup; ++j)
            bAllShown &= m_aSlots[g * kSlotsPerGroup + j].m_iHide == 0;
        m_abGroup[g] = bAllShown;
        // Check, combo, label and default ids step by 4 per group, the two buttons by 2: group 2
        // has check box 1669, combo 1670 and change button 1317.
        CheckDlgButton(IDC_CHECK_FIRST + 4 * g, bAllShown ? BST_CHECKED : BST_UNCHECKED);
        FillGroup(g, 0);
        EnableGroup(g);
    }
    if (auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_INTERVAL))) {
        pCombo->ResetContent();
        for (int i = 1; i <= 15; ++i) {
            CString Str;
            Str.Format(L"%d", i);
            pCombo->AddString(Str);
        }
        // The list holds 1 to 15 in order, so the index is the interval less one: 5 seconds is
        // index 4.
        pCombo->SetCurSel(m_iSeconds >= 1 && m_iSeconds <= 15 ? m_iSeconds - 1 : 0);
    }
    return TRUE;
}

void CDlgStatusSetting::FillGroup(int iGroup, int iSelect)
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO_FIRST + 4 * iGroup));
    if (!pCombo)
        return;
    pCombo->ResetContent();
    for (int j = 0; j < kSlotsPerGroup; ++j) {
        CString Str;
        Str.Format(L"%s", LgConvertTS(m_aSlots[iGroup * kSlotsPerGroup + j].m_StrName).GetString());
        pCombo->AddString(Str);
    }
    pCombo->SetCurSel(iSelect);
    // SetCurSel from code sends no CBN_SELCHANGE, so the default's name has to be refreshed here.
    ShowDefaultName(iGroup);
}

void CDlgStatusSetting::ShowDefaultName(int iGroup)
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO_FIRST + 4 * iGroup));
    const int iSel = pCombo ? pCombo->GetCurSel() : -1;
    // With no selection GetCurSel gives -1, and the name is blanked instead of indexing the
    // defaults.
    SetDlgItemText(IDC_DEFAULT_FIRST + 4 * iGroup,
                   iSel >= 0 && iSel < kSlotsPerGroup ? LgConvertTS(m_aDefaults[iGroup * kSlotsPerGroup + iSel].m_StrName)
                                                      : CString());
}

void CDlgStatusSetting::EnableGroup(int iGroup)
{
    const BOOL bOn = m_abGroup[iGroup] ? TRUE : FALSE;
    for (int id : {IDC_COMBO_FIRST + 4 * iGroup, IDC_LABEL_FIRST + 4 * iGroup, IDC_DEFAULT_FIRST + 4 * iGroup,
                   IDC_CHANGE_FIRST + 2 * iGroup, IDC_RESTORE_FIRST + 2 * iGroup})
        if (CWnd* p = GetDlgItem(id))
            p->EnableWindow(bOn);
}

int CDlgStatusSetting::ChooseMerchs(CArray<CMerch*, CMerch*>& aMerchs)
{
    return ChooseStocksByDialog(aMerchs, 0, 0, this) ? IDOK : IDCANCEL;
}

void CDlgStatusSetting::ShowRefusal(const CString& StrText)
{
    ShowToastMessageAt(GetSafeHwnd(), StrText, 0, 2000);
}

void CDlgStatusSetting::ChangeCurrent(int iGroup)
{
    CArray<CMerch*, CMerch*> aMerchs;
    // Exactly one merchandise must come back; a cancel, an empty choice or several picks leave the
    // slot alone.
    if (ChooseMerchs(aMerchs) != IDOK || aMerchs.GetSize() != 1 || !aMerchs[0])
        return;
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO_FIRST + 4 * iGroup));
    const int iSel = pCombo ? pCombo->GetCurSel() : -1;
    if (iSel < 0 || iSel >= kSlotsPerGroup)
        return;
    CMerch* pMerch = aMerchs[0];
    T_StatusBarMerch& Slot = m_aSlots[iGroup * kSlotsPerGroup + iSel];
    Slot.m_StrName = pMerch->m_MerchInfo.m_StrMerchCnName;
    Slot.m_iMarketId = pMerch->m_MerchInfo.m_iMarketId;
    Slot.m_StrCode = pMerch->m_MerchInfo.m_StrMerchCode;
    // The slot keeps the pointer itself beside the name, market and code, so the four must be
    // changed together.
    Slot.m_pMerch = pMerch;
    // Rebuilds the list to show the new name, passing iSel because ResetContent drops the
    // selection.
    FillGroup(iGroup, iSel);
    EnableGroup(iGroup);
}

void CDlgStatusSetting::RestoreDefault(int iGroup)
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_COMBO_FIRST + 4 * iGroup));
    const int iSel = pCombo ? pCombo->GetCurSel() : -1;
    if (iSel < 0 || iSel >= kSlotsPerGroup)
        return;
    const int i = iGroup * kSlotsPerGroup + iSel;
    // Copies the whole slot, m_iHide too; OnOK later overwrites that flag from the group's switch.
    m_aSlots[i] = m_aDefaults[i];
    FillGroup(iGroup, iSel);
    EnableGroup(iGroup);
}

// Routes the repeated controls by computing their ids per group, in place of one message map entry
// for each. The notification code is tested as well, so other notifications from these controls go
// on to the base class, as do OK and Cancel.
BOOL CDlgStatusSetting::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    for (int g = 0; g < kGroups; ++g) {
        if (id == IDC_CHECK_FIRST + 4 * g && code == BN_CLICKED) {
            m_abGroup[g] = IsDlgButtonChecked(id) == BST_CHECKED;
            EnableGroup(g);
            return TRUE;
        }
        if (id == IDC_COMBO_FIRST + 4 * g && code == CBN_SELCHANGE) {
            ShowDefaultName(g);
            return TRUE;
        }
        if (id == IDC_CHANGE_FIRST + 2 * g && code == BN_CLICKED) {
            ChangeCurrent(g);
            return TRUE;
        }
        if (id == IDC_RESTORE_FIRST + 2 * g && code == BN_CLICKED) {
            RestoreDefault(g);
            return TRUE;
        }
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgStatusSetting::OnOK()
{
    bool bAny = false;
    for (bool b : m_abGroup)
        bAny |= b;
    // Refusing before anything is stored keeps the dialog open with the interval and hide flags
    // unchanged.
    if (!bAny) {
        ShowRefusal(LgConvertTS(L"必须选择一组商品！"));
        return;
    }
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_INTERVAL));
    const int iSeconds = pCombo ? pCombo->GetCurSel() + 1 : 1;
    // With nothing selected GetCurSel gives -1, so iSeconds is 0 and falls back to 1.
    m_iSeconds = iSeconds >= 1 && iSeconds <= 15 ? iSeconds : 1;
    // All slots of a group get the same flag, so a group that came in partly hidden leaves wholly
    // shown or wholly hidden.
    for (int g = 0; g < kGroups; ++g)
        for (int j = 0; j < kSlotsPerGroup; ++j)
            m_aSlots[g * kSlotsPerGroup + j].m_iHide = m_abGroup[g] ? 0 : 1;
    CDialogEx::OnOK();
}
