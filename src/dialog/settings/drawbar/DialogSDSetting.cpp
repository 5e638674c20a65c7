/*
 * Lets the user edit the bar and value of each anchor point of one drawn line. OnInitDialog copies
 * the line's points into the controls and disables the points its kind lacks; the selection
 * handlers only record list positions. Nothing reaches the line before OnOK, which writes the
 * clamped values and turns the recorded positions back into bar times. The list positions double
 * as indices into the chart's bar sequence, so both sides must keep the same order.
 */
#include "dialog/settings/drawbar/DialogSDSetting.h"

#include "commonlib/GmtTime.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "plotcore/MerchNodeUserData.h"
#include "plotcore/NodeSequence.h"
#include "plotcore/SelfDraw.h"
#include "quotemodel/Language.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CDialogSDSetting, CDialogEx)
ON_CBN_SELCHANGE(CDialogSDSetting::IDC_TIME1, &CDialogSDSetting::OnSelChange1)
ON_CBN_SELCHANGE(CDialogSDSetting::IDC_TIME2, &CDialogSDSetting::OnSelChange2)
ON_CBN_SELCHANGE(CDialogSDSetting::IDC_TIME3, &CDialogSDSetting::OnSelChange3)
END_MESSAGE_MAP()

CDialogSDSetting::CDialogSDSetting(CSelfDrawNode* pNode, T_MerchNodeUserData* pData, double fLow, double fHigh,
                                   CWnd* pParent)
    : CDialogEx(IDD, pParent, FALSE, RGB(255, 255, 255)), m_pNode(pNode), m_pData(pData), m_fLow(fLow), m_fHigh(fHigh)
{
}

CDialogSDSetting::~CDialogSDSetting() = default;

// Kinds not listed keep all three points. For example, kind 26 has only the first, kind 2 has two
// and kind 3 has three. A new kind with fewer points needs its own case here.
void CDialogSDSetting::PointsOfKind(int iKind, bool& bSecond, bool& bThird)
{
    bSecond = bThird = true;
    switch (iKind) {
    case 17: case 24: case 25: case 26:
        bSecond = bThird = false;
        break;
    case 0: case 1: case 2: case 5: case 6: case 10: case 11: case 12: case 13: case 14: case 15: case 16:
    case 18: case 19:
        bThird = false;
        break;
    default: break;
    }
}

void CDialogSDSetting::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TIME1, m_Combo1);
    DDX_Control(pDX, IDC_TIME2, m_Combo2);
    DDX_Control(pDX, IDC_TIME3, m_Combo3);
    DDX_Text(pDX, IDC_VALUE1, m_fValue1);
    DDX_Text(pDX, IDC_VALUE2, m_fValue2);
    DDX_Text(pDX, IDC_VALUE3, m_fValue3);
}

void CDialogSDSetting::FillTimes(CComboBox& Combo, int32_t iTime, int& iSel)
{
    Combo.ResetContent();
    iSel = 0;
    CNodeSequence* pNodes = m_pData ? m_pData->m_pKLinesShow : nullptr;
    const int n = pNodes ? pNodes->GetSize() : 0;
    const E_NodeTimeInterval eInterval = m_pData ? m_pData->m_eTimeIntervalFull : ENTIDay;
    // Entry i must stay bar i, because OnOK uses the list position as an index into this sequence.
    for (int i = 0; i < n; ++i) {
        const CNodeData& Node = pNodes->GetNodes()[i];
        CGmtTime Time(int64_t(Node.m_iID));
        Combo.AddString(Time2String(Time, eInterval, 1, 1));
        if (Node.m_iID == iTime)
            iSel = i;
    }
    // Without bars the selection is cleared. iSel is then still 0, but OnOK rejects it because the
    // sequence has no entry 0.
    Combo.SetCurSel(n > 0 ? iSel : -1);
}

BOOL CDialogSDSetting::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    if (!m_pNode)
        return TRUE;
    bool bSecond = true, bThird = true;
    PointsOfKind(m_pNode->m_eType, bSecond, bThird);
    m_bSecondOn = bSecond, m_bThirdOn = bThird;
    FillTimes(m_Combo1, m_pNode->m_iTime1, m_iSel1);
    m_fValue1 = m_pNode->m_fPrice1;
    if (m_bSecondOn) {
        FillTimes(m_Combo2, m_pNode->m_iTime2, m_iSel2);
        m_fValue2 = m_pNode->m_fPrice2;
    } else {
        m_Combo2.EnableWindow(FALSE);
        if (CWnd* p = GetDlgItem(IDC_VALUE2))
            p->EnableWindow(FALSE);
    }
    if (m_bThirdOn) {
        FillTimes(m_Combo3, m_pNode->m_iTime3, m_iSel3);
        m_fValue3 = m_pNode->m_fPrice3;
    } else {
        m_Combo3.EnableWindow(FALSE);
        if (CWnd* p = GetDlgItem(IDC_VALUE3))
            p->EnableWindow(FALSE);
    }
    // Has to follow the assignments above, since it copies the value members into the edits. A
    // point that is switched off shows its initial 0.
    UpdateData(FALSE);
    return TRUE;
}

void CDialogSDSetting::OnSelChange1()
{
    m_iSel1 = m_Combo1.GetCurSel();
}

void CDialogSDSetting::OnSelChange2()
{
    m_iSel2 = m_Combo2.GetCurSel();
}

void CDialogSDSetting::OnSelChange3()
{
    m_iSel3 = m_Combo3.GetCurSel();
}

void CDialogSDSetting::OnOK()
{
    if (!UpdateData(TRUE))
        return;  // the data exchange told the user; the line is unchanged
    if (!m_pNode) {
        CDialogEx::OnOK();
        return;
    }
    // With a range of 10 to 12.5, an input of 13 becomes 12.5 and 9 becomes 10.
    auto clamp = [this](float f) { return float(std::min(std::max(double(f), m_fLow), m_fHigh)); };
    // All three are clamped, but a point that is switched off is not written to the line below.
    m_fValue1 = clamp(m_fValue1), m_fValue2 = clamp(m_fValue2), m_fValue3 = clamp(m_fValue3);
    m_pNode->m_fPrice1 = m_fValue1;
    if (m_bSecondOn)
        m_pNode->m_fPrice2 = m_fValue2;
    if (m_bThirdOn)
        m_pNode->m_fPrice3 = m_fValue3;
    CNodeSequence* pNodes = m_pData ? m_pData->m_pKLinesShow : nullptr;
    const int n = pNodes ? pNodes->GetSize() : 0;
    // An index outside the sequence, such as -1 for no selection, leaves the point's time as it
    // was. The check uses the bar count at the moment of OK, not the count when the lists were
    // filled.
    auto timeAt = [pNodes, n](int i, int32_t& iTime) {
        if (i >= 0 && i < n)
            iTime = int32_t(pNodes->GetNodes()[i].m_iID);
    };
    timeAt(m_iSel1, m_pNode->m_iTime1);
    if (m_bSecondOn)
        timeAt(m_iSel2, m_pNode->m_iTime2);
    if (m_bThirdOn)
        timeAt(m_iSel3, m_pNode->m_iTime3);
    m_pNode->m_bChanged = true;
    CDialogEx::OnOK();
}
