/*
 * Edits formula parameters through a working copy, so that the formula objects change only when a
 * button commits. OnInitDialog fills m_pParamData from the edited formula, and ShowPage moves four
 * entries at a time between it and the row members, which UpdateData exchanges with the controls.
 * m_iShownPage tells which entries the rows hold, so it must change together with them. Apply
 * gathers the rows on screen and writes the copy into the chart's or the library's formula; for
 * the latter StoreIndexFormulaByName files it and ResetToSystem follows. The help functions need
 * only a formula.
 */
#include "ioview/chart/IndexParamsDialog.h"

#include "commonlib/CodeConvert.h"
#include "commonlib/PathFactory.h"
#include "indicalc/FormulaLib.h"
#include "quotemodel/Language.h"

#include <cstdlib>

// ---- the library and the help text ------------------------------------------------------------

bool StoreIndexFormulaByName(CFormulaLib& lib, const CFormularContent& content)
{
    if (lib.m_pModifyIndex && lib.m_pModifyIndex->Get(content.name))
        return lib.m_pModifyIndex->Modify(content);
    if (lib.m_pUserIndex && lib.m_pUserIndex->Get(content.name))
        return lib.m_pUserIndex->Modify(content);
    // From here on the system collection is only read, to learn where the formula belongs; the new
    // entry goes into the user collection.
    CIndexContentXml* pSys = lib.GetSysIndexContentXml();
    if (!pSys || !lib.m_pUserIndex || !pSys->Get(content.name))
        return false;
    // The formula type is also the key by which both collections look up a group.
    const int iKind = pSys->Get(content.name)->pContent->m_eFormularType;
    const CIndexGroup* pGroup = pSys->GetGroup(iKind);
    if (!pGroup)
        return false;
    const CString StrSub = pSys->SubgroupOf(content.name);
    CIndexContentXml& user = *lib.m_pUserIndex;
    // The user collection gets the group (and sub-group) when it has no such yet.
    CIndexGroup* pUserGroup = user.GetGroup(iKind);
    // A user group of the same type but another name does not count, because Add below addresses
    // the group by the system's name.
    if (!pUserGroup || pUserGroup->name != pGroup->name) {
        switch (iKind) {
        case EFTNormal: pUserGroup = user.NewGroupNormal(pGroup->name, StrSub); break;
        case EFTClrKLine: pUserGroup = user.NewGroupClrKLine(pGroup->name); break;
        case EFTCdtChose: pUserGroup = user.NewGroupCdtChose(pGroup->name, StrSub); break;
        case EFTTradeChose: pUserGroup = user.NewGroupTradeChose(pGroup->name); break;
        default: pUserGroup = nullptr; break;
        }
        if (!pUserGroup)
            return false;
    }
    // The group may have existed before without this sub-group, so it is appended empty before Add
    // names it.
    if (pUserGroup->HasSubgroups() && !StrSub.IsEmpty()) {
        bool bHasSub = false;
        for (const CIndexGroup::Sub& s : pUserGroup->subs)
            bHasSub = bHasSub || s.name == StrSub;
        if (!bHasSub)
            pUserGroup->subs.push_back({StrSub, {}});
    }
    return user.Add(pGroup->name, StrSub, content);
}

CString GetIndexHelpText(const CFormularContent& content)
{
    if (!content.help.IsEmpty())
        return content.help;
    return CLanguage::GetInistance().TranslateText(L"IoViewChart_2778_0", L"未找到帮助文字.");
}

CString GetIndexHelpTitle(const CFormularContent& content)
{
    CString s;
    // The translated text is itself the format string, so every translation has to keep exactly
    // one %s for the name.
    s.Format(CLanguage::GetInistance().TranslateText(L"IoViewChart_2779_0", L"指标说明-%s"), content.name.GetString());
    return s;
}

// ---- the dialog -------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CIndexParamsDialog, CDialogEx)

const UINT CIndexParamsDialog::s_aRowIds[kRows][5] = {
    {1068, 1034, 1038, 1043, 1048},
    {1024, 1037, 1039, 1044, 1049},
    {1026, 1033, 1040, 1045, 1050},
    {1032, 1036, 1042, 1046, 1051},
};
const UINT CIndexParamsDialog::s_aShowIds[kRows] = {1114, 1115, 1116, 1438};
const UINT CIndexParamsDialog::s_aColorIds[kRows] = {1951, 1952, 1953, 1954};

namespace {
// Columns of s_aRowIds and m_aStrRows. The maximum comes before the minimum, and the order must
// match the id table.
enum { kName = 0, kMax = 1, kMin = 2, kValue = 3, kDesc = 4 };

// Reads the leading number and ignores what follows it: "12x" gives 12, and empty or non-numeric
// text gives 0.
float ParseNumber(const CString& s)
{
    return float(std::atof(UnicodeToUtf8(std::wstring(s.GetString())).c_str()));
}
}  // namespace

BEGIN_MESSAGE_MAP(CIndexParamsDialog, CDialogEx)
    ON_NOTIFY(TCN_SELCHANGE, kTabId, &CIndexParamsDialog::OnSelChangeTab)
    ON_BN_CLICKED(kButtonDefault, &CIndexParamsDialog::OnBtnDefault)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CIndexParamsDialog::CIndexParamsDialog(CFormularContent* pLibraryContent, CFormularContent* pEditedContent,
                                       CWnd* pParent)
    : CDialogEx(IDD, pParent, 0, 0xFFFFFF), m_pLibraryContent(pLibraryContent), m_pEditedContent(pEditedContent)
{
}

// Defined here because the header only forward-declares CIndexParamData, and the unique_ptr needs
// the complete type to delete it.
CIndexParamsDialog::~CIndexParamsDialog() = default;

CString CIndexParamsDialog::FormatValue(float f)
{
    if (f == kFormulaNoValue)
        return CString();
    CString s;
    s.Format(L"%.4f", double(f));
    // Zeros go before the point, which stops the first trim: 2.5 goes from "2.5000" to "2.5", and
    // 10 from "10.0000" over "10." to "10" without losing its own zero.
    s.TrimRight(L'0');
    s.TrimRight(L'.');
    return s;
}

float CIndexParamsDialog::CorrectValue(const CString& StrFormulaName, float fValue, float fMin, float fMax)
{
    if (fValue < fMin)
        fValue = fMin;
    if (fValue > fMax)
        fValue = fMax;
    // The raise follows the clamp. For "MACD" with a range of 1 to 100, a typed 0 is clamped to 1
    // and then becomes 2. The fMin choice matters when the maximum lies below the minimum: with
    // minimum 5 and maximum 0, 10 is clamped to 0 and then becomes 5.
    if (StrFormulaName.Find(L"MA") >= 0) {
        if (fValue <= 1)
            fValue = fMin > 1 ? fMin : 2;
    } else if (fValue <= 0) {
        fValue = fMin > 0 ? fMin : 1;
    }
    return fValue;
}

void CIndexParamsDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, kTabId, m_Tab);
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < 5; ++c) {
            // The edits lie in one flat array, row by row: row 2, column 3 is element 13.
            DDX_Control(pDX, int(s_aRowIds[r][c]), m_aEdits[r * 5 + c]);
            DDX_Text(pDX, int(s_aRowIds[r][c]), m_aStrRows[r][c]);
        }
        DDX_Check(pDX, int(s_aShowIds[r]), m_aShow[r]);
        DDX_Control(pDX, int(s_aColorIds[r]), m_aColors[r]);
    }
}

BOOL CIndexParamsDialog::OnInitDialog()
{
    CDialogEx::OnInitDialog();

    SetProgramIcon();

    // Without an edited formula m_pParamData stays null, and ShowPage, ReadRows and Apply then
    // leave all data alone.
    if (m_pEditedContent) {
        CString StrTitle;
        StrTitle.Format(LgConvertTS(L"调整指标参数[%s]"), m_pEditedContent->name.GetString());
        SetWindowText(StrTitle);
        m_pParamData = std::make_unique<CIndexParamData>();
        m_pParamData->m_StrName = m_pEditedContent->name;
        m_pParamData->m_iParamNum = m_pEditedContent->numPara;
        IndexContentToParam(*m_pEditedContent, *m_pParamData);
    }
    const wchar_t* const kTabs[kPages] = {L"参数1-4", L"参数5-8", L"参数9-12", L"参数13-16"};
    for (int i = 0; i < kPages; ++i)
        m_Tab.InsertItem(i, LgConvertTS(kTabs[i]));
    m_Tab.SetCurSel(0);
    // No page is loaded yet; -1 differs from tab 0, so ShowPage does not return early.
    m_iShownPage = -1;
    for (CStaticSetColor& c : m_aColors)
        c.SetGeneral(true);
    ShowPage();
    return TRUE;
}

void CIndexParamsDialog::ReadRows()
{
    if (!m_pParamData || m_iShownPage < 0)
        return;
    CIndexParamData& d = *m_pParamData;
    for (int r = 0; r < kRows; ++r) {
        // Row 1 of page 2 is parameter 9. Rows past the parameter count are blank on screen and
        // must not be stored.
        const int i = m_iShownPage * kRows + r;
        if (i >= d.m_iParamNum || i >= kFormulaMaxParams)
            continue;
        d.m_StrParamName[i] = m_aStrRows[r][kName];
        d.m_StrParamDesc[i] = m_aStrRows[r][kDesc];
        d.m_fMin[i] = ParseNumber(m_aStrRows[r][kMin]);
        d.m_fMax[i] = ParseNumber(m_aStrRows[r][kMax]);
        d.m_fValue[i] = ParseNumber(m_aStrRows[r][kValue]);
        d.m_byteShow[i] = m_aShow[r] ? 1 : 0;
        d.m_dwColor[i] = m_aColors[r].GetColor();
    }
}

void CIndexParamsDialog::ShowPage()
{
    // The tab control has already switched, but the controls still hold the old page. Their text
    // is fetched first, and ReadRows stores it under the old m_iShownPage before the rows are
    // overwritten.
    UpdateData(TRUE);
    const int iPage = m_Tab.GetCurSel();
    if (iPage == m_iShownPage || !m_pParamData)
        return;
    // On the first call the rows hold nothing loaded from the data, so there is nothing to save.
    if (!m_iFirstShow)
        ReadRows();
    m_iFirstShow = 0;

    const CIndexParamData& d = *m_pParamData;
    for (int r = 0; r < kRows; ++r) {
        const int i = iPage * kRows + r;
        if (i < d.m_iParamNum && i < kFormulaMaxParams) {
            m_aStrRows[r][kName] = d.m_StrParamName[i];
            if (!d.m_StrParamDesc[i].IsEmpty())
                m_aStrRows[r][kDesc] = d.m_StrParamDesc[i];
            else
                m_aStrRows[r][kDesc].Empty();
            m_aStrRows[r][kMin] = FormatValue(d.m_fMin[i]);
            m_aStrRows[r][kMax] = FormatValue(d.m_fMax[i]);
            m_aStrRows[r][kValue] = FormatValue(d.m_fValue[i]);
            m_aShow[r] = d.m_byteShow[i] ? 1 : 0;
            m_aColors[r].SetColor(d.m_dwColor[i]);
        } else {
            for (CString& s : m_aStrRows[r])
                s.Empty();
            m_aShow[r] = 0;
            m_aColors[r].SetColor(kLineNoColour);
        }
    }
    // Set only after ReadRows has used the old number; UpdateData then puts the new rows on
    // screen.
    m_iShownPage = iPage;
    UpdateData(FALSE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CIndexParamsDialog::OnSelChangeTab(NMHDR*, LRESULT* pResult)
{
    ShowPage();
    *pResult = 0;
}

void CIndexParamsDialog::Apply(int iResult)
{
    m_iResult = iResult;
    CFormularContent* pTarget = iResult == ERModified ? m_pEditedContent : m_pLibraryContent;
    UpdateData(TRUE);
    if (!pTarget || !m_pParamData)
        return;
    CIndexParamData& d = *m_pParamData;
    // The rows on screen have not passed through ReadRows since they were last edited, so they are
    // gathered here. Both limits are parsed before the value because CorrectValue clamps against
    // them.
    for (int r = 0; r < kRows && m_iShownPage >= 0; ++r) {
        const int i = m_iShownPage * kRows + r;
        if (i >= d.m_iParamNum || i >= kFormulaMaxParams)
            continue;
        d.m_StrParamName[i] = m_aStrRows[r][kName];
        d.m_StrParamDesc[i] = m_aStrRows[r][kDesc];
        d.m_fMin[i] = ParseNumber(m_aStrRows[r][kMin]);
        d.m_fMax[i] = ParseNumber(m_aStrRows[r][kMax]);
        d.m_fValue[i] = CorrectValue(pTarget->name, ParseNumber(m_aStrRows[r][kValue]), d.m_fMin[i], d.m_fMax[i]);
        d.m_byteShow[i] = m_aShow[r] ? 1 : 0;
        d.m_dwColor[i] = m_aColors[r].GetColor();
    }
    IndexParamToContent(d, *pTarget);
    // The library formula has already been changed in place by IndexParamToContent; this files it
    // by name, in the library set by SetFormulaLib or else the process's own.
    if (iResult == ERDefault) {
        CFormulaLib* pLib = m_pLib ? m_pLib : CFormulaLib::instance();
        if (pLib)
            StoreIndexFormulaByName(*pLib, *pTarget);
    }
}

void CIndexParamsDialog::ResetToSystem()
{
    CFormulaLib* pLib = m_pLib ? m_pLib : CFormulaLib::instance();
    if (!m_pLibraryContent || !pLib || !pLib->GetSysIndexContentXml())
        return;
    const T_IndexMapPtr* pSys = pLib->GetSysIndexContentXml()->Get(m_pLibraryContent->name);
    if (!pSys || !pSys->pContent)
        return;
    const CFormularContent& sys = *pSys->pContent;
    CFormularContent& lib = *m_pLibraryContent;
    for (int k = 0; k < lib.numPara && k < kFormulaMaxParams; ++k) {
        for (int j = 0; j < sys.numPara && j < kFormulaMaxParams; ++j) {
            // Parameters are paired by name, ignoring case, not by position: a library "n" at
            // index 0 takes the default of a system "N" at index 1. One without a partner keeps
            // what Apply wrote.
            if (lib.namePara[k].CompareNoCase(sys.namePara[j]) != 0)
                continue;
            // The shipped default: the system copy's own working values may have been
            // changed in memory by an earlier apply.
            lib.defaultValTemp[k] = sys.defaultVal[j];
            // Index k also addresses the output line of the same number, which becomes shown again
            // and loses its custom colour.
            lib.m_byteLineShow[k] = 1;
            lib.m_dwLineColor[k] = kLineNoColour;
            break;
        }
    }
}

void CIndexParamsDialog::OnOK()
{
    Apply(ERModified);
    EndDialog(IDOK);
}

void CIndexParamsDialog::OnBtnDefault()
{
    // Apply has to come first: it writes the typed values into the same library formula and would
    // overwrite the reset. Both buttons end with IDOK, so callers tell them apart by GetResult.
    Apply(ERDefault);
    ResetToSystem();
    EndDialog(IDOK);
}

void CIndexParamsDialog::OnCancel()
{
    // The typed values exist only in the working copy and the rows, so leaving without Apply
    // changes no formula.
    m_iResult = ERNone;
    EndDialog(IDCANCEL);
}

HBRUSH CIndexParamsDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hbr = CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
    if (nCtlColor == CTLCOLOR_STATIC) {
        // Created once and kept as a member, because the returned brush is used after this handler
        // ends and the dialog does not delete it. The text background gets the same colour, so no
        // box shows behind the letters.
        if (!m_brStatic.GetSafeHandle())
            m_brStatic.CreateSolidBrush(GetBkgndColor());
        pDC->SetBkColor(GetBkgndColor());
        return HBRUSH(m_brStatic);
    }
    return hbr;
}
