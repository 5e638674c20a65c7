/*
 * Edits the parameters of several formulas in place, through four edits that show one group of
 * four at a time. The selected formula and the group number together give the parameter index, and
 * each keystroke is clamped and written straight into the formula's defaultValTemp. OK therefore
 * has nothing left to store, while Cancel restores the copy taken by SetFormulas, which must be
 * called before the dialog opens.
 */
#include "dialog/alarm/DlgAlarmFormularNew.h"

#include "indicalc/FormulaLib.h"
#include "quotemodel/Language.h"

#include <cwchar>

const int CDlgAlarmFormularNew::kValueIds[4] = {1223, 1254, 1259, 1260};

// The four edit ids are not consecutive, so the EN_CHANGE range also covers other ids;
// OnValueChanged drops those that are not in kValueIds.
BEGIN_MESSAGE_MAP(CDlgAlarmFormularNew, CDialogEx)
ON_CBN_SELCHANGE(CDlgAlarmFormularNew::IDC_FORMULAS, &CDlgAlarmFormularNew::OnSelChangeFormula)
ON_CONTROL_RANGE(BN_CLICKED, CDlgAlarmFormularNew::IDC_GROUP0, CDlgAlarmFormularNew::IDC_GROUP3, &CDlgAlarmFormularNew::OnGroupClicked)
ON_CONTROL_RANGE(EN_CHANGE, 1223, 1260, &CDlgAlarmFormularNew::OnValueChanged)
END_MESSAGE_MAP()

CDlgAlarmFormularNew::CDlgAlarmFormularNew(CWnd* pParent) : CDialogEx(IDD, pParent) {}

void CDlgAlarmFormularNew::SetFormulas(const T_AlarmFormularCdts::FormulaSet& aFormulas)
{
    m_aFormulas = aFormulas;
    // One flat list in formula order: with formulas of 2 and 3 parameters, entries 0 to 1 belong
    // to the first and 2 to 4 to the second. OnCancel walks the same way, so both loops must keep
    // the same skips and limits.
    m_aSaved.clear();
    for (const CFormularContent* p : m_aFormulas)
        if (p)
            for (int i = 0; i < p->numPara && i < kFormulaMaxParams; ++i)
                m_aSaved.push_back(p->defaultValTemp[i]);
}

CString CDlgAlarmFormularNew::RangeText(const CFormularContent& Formula, int iParam)
{
    CString Str;
    Str.Format(L"(%g-%g)", double(Formula.min[iParam]), double(Formula.max[iParam]));
    return Str;
}

BOOL CDlgAlarmFormularNew::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SetNeedChangeColor(TRUE);  // the client in the skin's colours, as the setting page
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    if (CComboBox* pList = static_cast<CComboBox*>(GetDlgItem(IDC_FORMULAS))) {
        for (CFormularContent* p : m_aFormulas) {
            if (!p)
                continue;
            CString Str;
            Str.Format(L"%s - %s", p->name.GetString(), p->descripion.GetString());
            const int i = pList->AddString(LgConvertTS(Str));
            // The pointer travels with the item, so the selection finds its formula even if list
            // positions differ from the set's order, as they do when a null is skipped.
            pList->SetItemDataPtr(i, p);
        }
        pList->SetCurSel(0);
        // SetCurSel sends no CBN_SELCHANGE, so the first fill is started by hand.
        OnSelChangeFormula();
        pList->SetFocus();
    }
    return FALSE;
}

CFormularContent* CDlgAlarmFormularNew::SelectedFormula() const
{
    auto* pList = static_cast<CComboBox*>(GetDlgItem(IDC_FORMULAS));
    const int i = pList ? pList->GetCurSel() : CB_ERR;
    if (i == CB_ERR)
        return nullptr;
    return static_cast<CFormularContent*>(pList->GetItemDataPtr(i));
}

void CDlgAlarmFormularNew::OnSelChangeFormula()
{
    auto* pList = static_cast<CComboBox*>(GetDlgItem(IDC_FORMULAS));
    if (!pList || pList->GetCurSel() == CB_ERR)
        return;
    ShowGroup(0);
    for (int id = IDC_GROUP0; id <= IDC_GROUP3; ++id)
        CheckDlgButton(id, id == IDC_GROUP0 ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgAlarmFormularNew::OnGroupClicked(UINT nId)
{
    ShowGroup(int(nId) - IDC_GROUP0);
}

void CDlgAlarmFormularNew::ShowGroup(int iGroup)
{
    CFormularContent* p = SelectedFormula();
    if (iGroup < 0 || iGroup > 3 || !p)
        return;
    for (int k = 0; k < 4; ++k) {
        m_aStrNames[k].Empty();
        m_aStrRanges[k].Empty();
        m_afValues[k] = 0;
        if (CWnd* pEdit = GetDlgItem(kValueIds[k]))
            pEdit->EnableWindow(FALSE);
    }
    for (int k = 0; k < 4; ++k) {
        // Group 1 of a formula with 6 parameters shows indexes 4 and 5; the last two edits stay
        // disabled, with empty names and the value 0.
        const int i = iGroup * 4 + k;
        if (i >= p->numPara || i >= kFormulaMaxParams)
            break;
        m_aStrNames[k] = LgConvertTS(p->namePara[i]);
        m_afValues[k] = p->defaultValTemp[i];
        m_aStrRanges[k] = RangeText(*p, i);
        if (CWnd* pEdit = GetDlgItem(kValueIds[k]))
            pEdit->EnableWindow(TRUE);
    }
    m_iGroup = iGroup;
    // Without the flag, OnValueChanged would store the text back, and %g keeps only six digits:
    // 0.1234567 would become 0.123457.
    m_bFilling = true;  // the edits' change notifications are ours
    for (int k = 0; k < 4; ++k) {
        SetDlgItemText(IDC_NAME0 + k, m_aStrNames[k]);
        SetDlgItemText(IDC_RANGE0 + k, m_aStrRanges[k]);
        CString Str;
        Str.Format(L"%g", double(m_afValues[k]));
        SetDlgItemText(kValueIds[k], Str);
    }
    m_bFilling = false;
}

void CDlgAlarmFormularNew::OnValueChanged(UINT nId)
{
    if (m_bFilling)
        return;
    int k = 0;
    while (k < 4 && kValueIds[k] != int(nId))
        ++k;
    CFormularContent* p = SelectedFormula();
    if (k == 4 || m_iGroup < 0 || m_iGroup > 3 || !p)
        return;
    const int i = m_iGroup * 4 + k;
    if (i >= p->numPara)
        return;
    CString StrText;
    GetDlgItemText(int(nId), StrText);
    StrText.Trim();
    float v = float(std::wcstod(StrText.GetString(), nullptr));
    // With a range of 1 to 100, typing 500 stores 100 and rewrites the edit; an empty text reads
    // as 0 and becomes 1.
    if (v > p->max[i])
        v = p->max[i];
    if (v < p->min[i])
        v = p->min[i];
    p->defaultValTemp[i] = v;
    m_afValues[k] = v;
    wchar_t* pEnd = nullptr;
    const double fTyped = std::wcstod(StrText.GetString(), &pEnd);
    // Text that parses whole and equals the held value is left alone, so "1." stays and the
    // decimals can follow.
    if (StrText.IsEmpty() || !pEnd || *pEnd || float(fTyped) != v) {
        // The edit shows the value held (a partial entry such as "" or "-" too).
        CString Str;
        Str.Format(L"%g", double(v));
        m_bFilling = true;
        SetDlgItemText(int(nId), Str);
        m_bFilling = false;
        // Replacing the text moves the caret, so it is put back at the end for further typing.
        if (auto* pEdit = static_cast<CEdit*>(GetDlgItem(int(nId))))
            pEdit->SetSel(Str.GetLength(), Str.GetLength());
    }
}

void CDlgAlarmFormularNew::OnCancel()
{
    size_t n = 0;
    for (CFormularContent* p : m_aFormulas)
        if (p)
            for (int i = 0; i < p->numPara && i < kFormulaMaxParams && n < m_aSaved.size(); ++i)
                p->defaultValTemp[i] = m_aSaved[n++];
    CDialogEx::OnCancel();
}
