/*
 * Edits one formula: its text, its parameters shown four to a page, axis values, chart place,
 * periods and protection. The constructor clones the caller's formula twice; m_pContent takes the
 * edits and m_pOriginal stays as the base for comparison. m_aRows holds the parameters of all
 * pages, and StorePage and ShowPage move one page between it and the controls, so a page must be
 * stored before another is shown. OnOK checks name, formula and axis values before it writes them
 * to m_pContent. TestFormula and ColourFormulaText both compile the lower-cased box text with
 * CFormularCompute.
 */
#include "dialog/formula/TaiKlineDlgEditScreenStock.h"

#include "app/AppServices.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/PathFactory.h"
#include "dialog/formula/DialogEDITZBGSHS.h"
#include "dialog/formula/DlgFormularPwd.h"
#include "dialog/settings/DlgSelectZQ.h"
#include "indicalc/FormulaLib.h"
#include "quotemodel/Language.h"
#include "richedit.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

IMPLEMENT_DYNAMIC(CTaiKlineDlgEditScreenStock, CDialogEx)

const UINT CTaiKlineDlgEditScreenStock::s_aRowIds[kPageRows][ECCount] = {
    {1068, 1034, 1038, 1043, 1048},
    {1024, 1037, 1039, 1044, 1049},
    {1026, 1033, 1040, 1045, 1050},
    {1032, 1036, 1042, 1046, 1051},
};
const UINT CTaiKlineDlgEditScreenStock::s_aShowIds[kPageRows] = {1955, 1956, 1957, 1958};
const UINT CTaiKlineDlgEditScreenStock::s_aColorIds[kPageRows] = {1951, 1952, 1953, 1954};
// The order matters: a field's position here is the index of its value in the formula's line
// array, and likewise for the extra Y fields below.
const UINT CTaiKlineDlgEditScreenStock::s_aLineIds[kLineEdits] = {1035, 1041, 1047, 1052, 1053, 1054, 1055};
const UINT CTaiKlineDlgEditScreenStock::s_aExtraYIds[kExtraYEdits] = {1056, 1057, 1059, 1061};

namespace {

// Rich edit's language option of automatic font switching.
constexpr LPARAM kLangAutoFont = 0x0002;

// Colouring while typing starts once the first editor of the run has opened.
bool s_bEditorOpenedOnce = false;

CString EditorText(const wchar_t* pszKey, const wchar_t* pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

void EditorToast(const CString& StrText)
{
    ShowToastMessage(StrText, 0, 2000);
}

// Works on its own copy of the text and removes each occurrence of the given characters, so the
// caller's string keeps its spaces and line breaks.
CString EditorWithout(CString Str, const wchar_t* pszChars)
{
    for (const wchar_t* p = pszChars; *p; ++p)
        Str.Remove(*p);
    return Str;
}

// The range from 0x41 to 0x7A takes in the underscore (0x5F), which is why CheckParamName excludes
// it separately as a first character. Everything from 0x80 up passes, so Chinese names are
// accepted.
bool IsParamNameChar(wchar_t ch)
{
    return (ch >= 0x41 && ch <= 0x7A) || ch >= 0x80;
}

// The period bits the period chooser owns (the trend and tick bits are only ever added).
constexpr DWORD kChooserPeriodBits = EFF1Min | EFFDay | EFF5Min | EFF15Min | EFF30Min | EFF60Min | EFFNMin | EFFNDay |
                                     EFFWeek | EFFMonth | EFFQuarter | EFFYear | EFF180Min | EFF240Min;

// Windows colour values by the compiler's token kind; -1 keeps the token's colour.
COLORREF EditorTokenColour(int iKind)
{
    // COLORREF is laid out as 0x00BBGGRR, so 0xFF0000 is blue and 0x0000FF is red. The token kind
    // is the index, so the order must follow the compiler's kinds.
    static const COLORREF kColours[] = {0xFF0000, 0x009600, 0x000078, 0x0000FF, 0xFFFF00,
                                        0x780000, 0x000000, 0x000000, 0x000000, 0x000000};
    return iKind >= 0 && iKind < int(std::size(kColours)) ? kColours[iKind] : COLORREF(-1);
}

}  // namespace

// ---- the rules ---------------------------------------------------------------------------------

CString CTaiKlineDlgEditScreenStock::CheckParamName(const CString& StrName)
{
    // Spaces are ignored for the check, so a name made of spaces counts as empty. An empty result
    // means the name is valid; otherwise the result is the message to show.
    const CString s = EditorWithout(StrName, L" ");
    if (s.IsEmpty() || !IsParamNameChar(s[0]) || s[0] == L'_')
        return EditorText(L"CTaiKlineDlgEditScreenStock_300_0", L"参数名必须以字母开头");
    for (int i = 1; i < s.GetLength(); ++i) {
        const wchar_t ch = s[i];
        if (!(ch >= L'0' && ch <= L'9') && !IsParamNameChar(ch) && ch != L'_')
            return EditorText(L"CTaiKlineDlgEditScreenStock_306_0", L"参数名组成非法");
    }
    return CString();
}

// Accepts plain decimals such as "-0.5". "1e5" is refused because e is not in the character set,
// and "-" alone because wcstod converts nothing.
bool CTaiKlineDlgEditScreenStock::IsNumberText(const CString& StrText)
{
    if (StrText.IsEmpty())
        return false;
    for (int i = 0; i < StrText.GetLength(); ++i)
        if (!std::wcschr(L"0123456789+-.", StrText[i]))
            return false;
    // The whole text must be one number: "1.5.2" or "1-2" is no value.
    const wchar_t* pszBegin = StrText.GetString();
    wchar_t* pszEnd = nullptr;
    std::wcstod(pszBegin, &pszEnd);
    return pszEnd != pszBegin && *pszEnd == 0;
}

// atof stops at the first character that does not fit and gives 0 when there is no number, so
// "1.5.2" would read as 1.5. The range check in TestFormula and the axis fields in OnOK therefore
// go through IsNumberText first.
float CTaiKlineDlgEditScreenStock::ParseNumber(const CString& StrText)
{
    return float(std::atof(UnicodeToUtf8(std::wstring(StrText.GetString())).c_str()));
}

// An unset value becomes an empty field, which TestFormula and OnOK in turn read as no value.
CString CTaiKlineDlgEditScreenStock::FormatNumber(float fValue)
{
    if (fValue == kFormulaNoValue)
        return CString();
    CString s;
    s.Format(L"%.4f", double(fValue));
    // Zeros go before the point, and the point stops the trimming: 100 is formatted as "100.0000",
    // becomes "100." and then "100", while 12.5 ends as "12.5". Digits beyond the fourth decimal
    // are lost.
    s.TrimRight(L'0');
    s.TrimRight(L'.');
    return s;
}

CString CTaiKlineDlgEditScreenStock::BreakLines(const CString& StrText)
{
    CString out;
    const int n = StrText.GetLength();
    for (int i = 0; i < n; ++i) {
        out += StrText[i];
        // A break is added just where a statement runs straight into the next: "A:1;B:2;" becomes
        // "A:1;" CR "B:2;". The last semicolon and those already followed by a break get none.
        if (StrText[i] == L';' && i + 1 < n && StrText[i + 1] != L'\r' && StrText[i + 1] != L'\n')
            out += L'\r';
    }
    return out;
}

// Keeps what stands before the first double dash, so "MA(X,N)---average" gives "MA(X,N)". A
// caption without one gives an empty text.
CString CTaiKlineDlgEditScreenStock::InsertTextOf(const CString& StrCaption)
{
    const int i = StrCaption.Find(L"--");
    return i < 0 ? CString() : StrCaption.Left(i);
}

// Adjusts a default before it is saved so that the result is above zero. With a range of 0 to 100
// and a typed 0, a formula named "MACD" gets 2, because its name contains "MA", and one named
// "KDJ" gets 1.
float CTaiKlineDlgEditScreenStock::SavedDefault(const CString& StrFormulaName, float fMin, float fMax, float fDefault)
{
    // Brought into the range first, so a typed 150 with a maximum of 100 is saved as 100.
    float f = std::min(std::max(fDefault, fMin), fMax);
    if (StrFormulaName.Find(L"MA") >= 0) {
        if (f < 1)
            f = fMin > 1 ? fMin : 2;
    } else if (f <= 0) {
        f = fMin > 0 ? fMin : 1;
    }
    return f;
}

// ---- the dialog --------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CTaiKlineDlgEditScreenStock, CDialogEx)
    ON_BN_CLICKED(IDC_TEST, &CTaiKlineDlgEditScreenStock::OnTestFormula)
    ON_BN_CLICKED(IDC_INSERT_FUNCTION, &CTaiKlineDlgEditScreenStock::OnInsertFunction)
    ON_BN_CLICKED(IDC_PERIODS, &CTaiKlineDlgEditScreenStock::OnSelectPeriods)
    ON_BN_CLICKED(IDC_MAIN_CHART, &CTaiKlineDlgEditScreenStock::OnMainChart)
    ON_BN_CLICKED(IDC_SUB_CHART, &CTaiKlineDlgEditScreenStock::OnSubChart)
    ON_BN_CLICKED(IDC_PROTECT, &CTaiKlineDlgEditScreenStock::OnProtect)
    ON_NOTIFY(TCN_SELCHANGE, IDC_PAGES, &CTaiKlineDlgEditScreenStock::OnPageChanged)
    ON_EN_CHANGE(IDC_FORMULA, &CTaiKlineDlgEditScreenStock::OnFormulaChange)
    ON_WM_SIZE()
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

CTaiKlineDlgEditScreenStock::CTaiKlineDlgEditScreenStock(CFormulaLib* pLib, const CFormularContent* pContent,
                                                         CWnd* pParent)
    : CDialogEx(IDD, pParent), m_pLib(pLib)
{
    const CFormularContent empty;
    const CFormularContent& source = pContent ? *pContent : empty;
    // Two separate clones: edits to one must not show in the other, or the comparison at the end
    // of OnOK would find no change. A null pContent starts from an empty formula.
    m_pOriginal.reset(source.Clone());
    m_pContent.reset(source.Clone());
    m_StrName = m_pContent->name;
    m_StrDescription = LgConvertTS(m_pContent->descripion);
    m_StrExplain = LgConvertTS(m_pContent->help);
    // The stored password is only a digest: the field gets the text typed when opening.
    m_bProtected = m_pContent->bProtected;
    m_bOften = m_pContent->bOften;
}

CTaiKlineDlgEditScreenStock::~CTaiKlineDlgEditScreenStock() = default;

void CTaiKlineDlgEditScreenStock::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_FORMULA, m_FormulaEdit);
    DDX_Control(pDX, IDC_PAGES, m_PageTab);
    for (int r = 0; r < kPageRows; ++r) {
        // The three number columns are taken as consecutive, and c - ECMax turns the column into
        // an index from 0 in m_aNumberEdits.
        for (int c = ECMax; c <= ECDefault; ++c)
            DDX_Control(pDX, int(s_aRowIds[r][c]), m_aNumberEdits[r][c - ECMax]);
        DDX_Control(pDX, int(s_aColorIds[r]), m_aColorCtrls[r]);
    }
    DDX_Text(pDX, IDC_NAME, m_StrName);
    DDX_Text(pDX, IDC_DESCRIPTION, m_StrDescription);
    DDX_Text(pDX, IDC_EXPLAIN, m_StrExplain);
    DDX_Text(pDX, IDC_PASSWORD, m_StrPassword);
    DDX_Check(pDX, IDC_PROTECT, m_bProtected);
    DDX_Check(pDX, IDC_OFTEN, m_bOften);
}

// Returns false on Cancel and leaves StrTyped as it was, so the caller can tell a cancelled prompt
// from an empty password.
bool CTaiKlineDlgEditScreenStock::AskPassword(CString& StrTyped)
{
    CDlgFormularPwd Dlg;
    if (Dlg.DoModal() != IDOK)
        return false;
    StrTyped = Dlg.GetPassword();
    return true;
}

bool CTaiKlineDlgEditScreenStock::ChoosePeriods(DWORD& dwMask)
{
    CDlgSelectZQ Dlg(nullptr);
    // The chooser starts from the present mask, and the mask is written back after OK alone.
    Dlg.m_dwFlag = dwMask;
    if (Dlg.DoModal() != IDOK)
        return false;
    dwMask = Dlg.m_dwFlag;
    return true;
}

bool CTaiKlineDlgEditScreenStock::ChooseFunction(CString& StrCaption)
{
    CDialogEDITZBGSHS Dlg(this);
    Dlg.SetNeedChangeColor(GetNeedChangeColor());
    if (Dlg.DoModal() != IDOK)
        return false;
    StrCaption = Dlg.m_StrSelectedCaption;
    return true;
}

BOOL CTaiKlineDlgEditScreenStock::OnInitDialog()
{
    // The base dialog translates the texts under the template number.
    CDialogEx::OnInitDialog();

    // Asked before the fields are filled: without a matching password the method returns early and
    // the formula's text is never put into the box.
    if (m_pContent->bProtected) {
        CString StrTyped;
        const bool bTyped = AskPassword(StrTyped);
        const bool bMatch = bTyped && m_pContent->CheckPassword(StrTyped);
        // A wrong password is announced; a cancelled prompt closes the editor silently.
        if (bTyped && !bMatch)
            EditorToast(EditorText(L"CTaiKlineDlgEditScreenStock_890_0", L"密码错误!"));
        if (!bMatch) {
            // Posted, so the cancel is handled after the dialog has finished opening. m_bOpened is
            // still false here, which keeps OnSize and OnFormulaChange from working on a
            // half-prepared window.
            PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return TRUE;
        }
        // Put back into the field because OnOK sets the password again from this text; a protected
        // formula saved with the field untouched keeps the password that was typed.
        m_StrPassword = StrTyped;
    }

    SetProgramIcon();

    const int iKind = m_pContent->m_eFormularType;
    static const struct {
        const wchar_t* pszNewKey;
        const wchar_t* pszNew;
        const wchar_t* pszNamedKey;
        const wchar_t* pszNamed;
    } kTitles[] = {
        {L"CTaiKlineDlgEditScreenStock_160_0", L"新建技术指标公式", L"CTaiKlineDlgEditScreenStock_162_0", L"技术指标公式[%s]"},
        {L"CTaiKlineDlgEditScreenStock_166_0", L"新建五彩 K 线公式", L"CTaiKlineDlgEditScreenStock_168_0", L"五彩 K 线公式[%s]"},
        {L"CTaiKlineDlgEditScreenStock_172_0", L"新建条件选股指标公式", L"CTaiKlineDlgEditScreenStock_174_0",
         L"条件选股指标公式[%s]"},
        {L"CTaiKlineDlgEditScreenStock_178_0", L"新建交易指标公式", L"CTaiKlineDlgEditScreenStock_180_0", L"交易指标公式[%s]"},
    };
    CString StrTitle;
    // The kind is the index into kTitles, so a value outside the table must not reach it; such a
    // formula gets an empty title.
    if (iKind >= EFTNormal && iKind <= EFTTradeChose) {
        const auto& t = kTitles[iKind];
        if (m_pContent->name.IsEmpty())
            StrTitle = EditorText(t.pszNewKey, t.pszNew);
        else
            StrTitle.Format(EditorText(t.pszNamedKey, t.pszNamed), m_pContent->name.GetString());
    }
    SetWindowTextEx(StrTitle);

    // The formula box: a fixed-pitch font, no automatic font switching, typing in upper case.
    m_FormulaFont.CreateFont(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, 134, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN, L"Fixedsys");
    m_FormulaEdit.SetFont(&m_FormulaFont);
    m_FormulaEdit.SendMessage(EM_SETLANGOPTIONS, 0,
                              m_FormulaEdit.SendMessage(EM_GETLANGOPTIONS, 0, 0) & ~LPARAM(kLangAutoFont));
    m_FormulaEdit.SetBackgroundColor(FALSE, RGB(255, 255, 255));
    m_FormulaEdit.SetUpperCaseTyping(true);

    // The tabs are inserted once, so the tab index stays equal to the page number that ShowPage
    // and OnPageChanged use.
    if (!m_bPagesInserted) {
        static const wchar_t* const kPageNames[kPages] = {L"参数1-4", L"参数5-8", L"参数9-12", L"参数13-16"};
        for (int p = 0; p < kPages; ++p)
            m_PageTab.InsertItem(p, kPageNames[p]);
        m_bPagesInserted = true;
    }

    const bool bMain = (m_pContent->flag & EFFMainChart) != 0;
    CheckRadioButton(IDC_MAIN_CHART, IDC_SUB_CHART, bMain ? IDC_MAIN_CHART : IDC_SUB_CHART);
    if (!m_bNameEditable)
        static_cast<CEdit*>(GetDlgItem(IDC_NAME))->SetReadOnly(TRUE);

    CString StrText = BreakLines(m_pContent->formular);
    // A new trading formula starts with its four outputs laid out; these are the names TestFormula
    // accepts for this kind.
    if (StrText.IsEmpty() && iKind == EFTTradeChose)
        StrText = L"ENTERLONG: ;\nEXITLONG: ;\nENTERSHORT: ;\nEXITSHORT: ;";
    m_FormulaEdit.SetWindowText(StrText);
    if (!m_bTextEditable)
        m_FormulaEdit.SetReadOnly(TRUE);

    m_pContent->InitDefaultValArray();
    m_bOften = m_pContent->bOften;

    // The stored count is limited to the fields there are, so a larger one cannot index past the
    // controls and a negative one shows no values.
    const int iLines = std::clamp(m_pContent->numLine, 0, int(kLineEdits));
    for (int i = 0; i < kLineEdits; ++i)
        SetDlgItemText(s_aLineIds[i], i < iLines ? FormatNumber(m_pContent->line[i]) : CString());
    const int iExtra = std::clamp(m_pContent->numExtraY, 0, int(kExtraYEdits));
    for (int i = 0; i < kExtraYEdits; ++i)
        SetDlgItemText(s_aExtraYIds[i], i < iExtra ? FormatNumber(m_pContent->extraY[i]) : CString());
    EnableAxisEdits(!bMain);

    // The table is filled before the first page is shown. StorePage must not run earlier, as it
    // would copy the still empty controls over the rows.
    FillTableFromContent();
    m_iPage = 0;
    m_PageTab.SetCurSel(0);
    ShowPage(0);

    // The first colouring comes before change notifications are switched on, and after the table
    // is filled, because it needs the parameter names to compile the text.
    ColourFormulaText();
    m_FormulaEdit.SetEventMask(m_FormulaEdit.GetEventMask() | ENM_CHANGE);

    if (iKind == EFTClrKLine || iKind == EFTCdtChose || iKind == EFTTradeChose) {
        const UINT aHidden[] = {IDC_MAIN_CHART, IDC_SUB_CHART, IDC_LINES_LABEL, IDC_EXTRA_Y_LABEL, IDC_OFTEN, IDC_PERIODS};
        for (UINT id : aHidden)
            GetDlgItem(id)->ShowWindow(SW_HIDE);
        for (UINT id : s_aLineIds)
            GetDlgItem(id)->ShowWindow(SW_HIDE);
        for (UINT id : s_aExtraYIds)
            GetDlgItem(id)->ShowWindow(SW_HIDE);
        // With the axis fields hidden, the formula box is stretched down to the bottom of the
        // first extra Y field. Both rectangles arrive in screen coordinates and must be converted,
        // as MoveWindow expects client ones.
        CRect rcBox, rcAxis;
        m_FormulaEdit.GetWindowRect(rcBox);
        GetDlgItem(s_aExtraYIds[0])->GetWindowRect(rcAxis);
        ScreenToClient(rcBox);
        ScreenToClient(rcAxis);
        rcBox.bottom = rcAxis.bottom;
        m_FormulaEdit.MoveWindow(rcBox);
    }
    for (CStaticSetColor& c : m_aColorCtrls)
        c.SetGeneral(true);
    SetIsNeedDragScale(FALSE);

    // Runs after m_StrPassword is set, so the typed password reaches its field; the next line then
    // enables that field just for a protected formula.
    UpdateData(FALSE);
    GetDlgItem(IDC_PASSWORD)->EnableWindow(m_bProtected);
    CRect rcClient, rcBox;
    GetClientRect(rcClient);
    m_FormulaEdit.GetWindowRect(rcBox);
    ScreenToClient(rcBox);
    // Measured after the box may have been stretched, since OnSize keeps this distance from then
    // on. A client bottom of 600 and a box bottom of 450 give 150.
    m_iBoxBottomGap = rcClient.bottom - rcBox.bottom;
    // Set last: OnSize needs the gap measured above and would otherwise lay out the box with a
    // value that is not ready.
    m_bOpened = true;
    s_bEditorOpenedOnce = true;
    return TRUE;
}

void CTaiKlineDlgEditScreenStock::EnableAxisEdits(bool bEnable)
{
    for (UINT id : s_aLineIds)
        GetDlgItem(id)->EnableWindow(bEnable);
    for (UINT id : s_aExtraYIds)
        GetDlgItem(id)->EnableWindow(bEnable);
}

void CTaiKlineDlgEditScreenStock::FillTableFromContent()
{
    const CFormularContent& c = *m_pContent;
    // A count outside 0 to kRows is treated as no parameters instead of being cut to the limit.
    // Rows past the count are reset, so no old text or colour remains in them.
    const int iCount = c.numPara > kRows || c.numPara < 0 ? 0 : c.numPara;
    for (int i = 0; i < kRows; ++i) {
        T_ParamRow& row = m_aRows[i];
        if (i < iCount) {
            row.m_aText[ECName] = c.namePara[i];
            row.m_aText[ECMax] = FormatNumber(c.max[i]);
            row.m_aText[ECMin] = FormatNumber(c.min[i]);
            row.m_aText[ECDefault] = FormatNumber(c.defaultVal[i]);
            row.m_aText[ECDesc] = c.descPara[i];
            row.m_byteShow = c.m_byteLineShow[i];
            row.m_clr = c.m_dwLineColor[i];
        } else {
            row = T_ParamRow();
        }
    }
}

// Copies the visible controls into the rows of m_iPage, so it must run while m_iPage still names
// the page on screen.
void CTaiKlineDlgEditScreenStock::StorePage()
{
    for (int r = 0; r < kPageRows; ++r) {
        // Pages and rows count from 0: page 2, row 1 is index 2 * 4 + 1 = 9, the tenth parameter.
        T_ParamRow& row = m_aRows[m_iPage * kPageRows + r];
        for (int c = 0; c < ECCount; ++c)
            GetDlgItemText(s_aRowIds[r][c], row.m_aText[c]);
        row.m_byteShow = IsDlgButtonChecked(s_aShowIds[r]) == BST_CHECKED ? 1 : 0;
        row.m_clr = m_aColorCtrls[r].GetColor();
    }
}

void CTaiKlineDlgEditScreenStock::ShowPage(int iPage)
{
    // The page is clamped because it forms the index into m_aRows; a tab selection of -1 becomes
    // page 0.
    m_iPage = std::clamp(iPage, 0, kPages - 1);
    for (int r = 0; r < kPageRows; ++r) {
        const T_ParamRow& row = m_aRows[m_iPage * kPageRows + r];
        for (int c = 0; c < ECCount; ++c)
            SetDlgItemText(s_aRowIds[r][c], row.m_aText[c]);
        CheckDlgButton(s_aShowIds[r], row.m_byteShow ? BST_CHECKED : BST_UNCHECKED);
        m_aColorCtrls[r].SetColor(row.m_clr);
        m_aColorCtrls[r].Invalidate();
    }
    Invalidate();
}

void CTaiKlineDlgEditScreenStock::OnPageChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    // The tab control has already switched when this arrives, while m_iPage still holds the page
    // being left. That is why the page is stored before anything else changes.
    const int iNew = m_PageTab.GetCurSel();
    StorePage();
    // Going back is always allowed. Going forward to page 2 needs names in rows 0 to 7, and a name
    // made of spaces counts as missing.
    if (iNew > m_iPage) {
        // A later page only follows a list without gaps.
        for (int i = 0; i < iNew * kPageRows; ++i) {
            if (EditorWithout(m_aRows[i].m_aText[ECName], L" ").IsEmpty()) {
                // Puts the tab back to the page still on screen. Selecting a tab from code sends
                // no TCN_SELCHANGE, so this method is not entered again.
                m_PageTab.SetCurSel(m_iPage);
                return;
            }
        }
    }
    ShowPage(iNew);
}

CString CTaiKlineDlgEditScreenStock::BoxText() const
{
    // Paragraph breaks as one CR, so positions are the box's character positions.
    CString s;
    const_cast<CRichEditFormular&>(m_FormulaEdit).GetTextRange(0, m_FormulaEdit.GetTextLength(), s);
    return s;
}

// Keeps one finding: a later call overwrites an earlier one. kFailureInParams in m_iErrorPos marks
// that the failure lies in the table and not at a place in the text.
void CTaiKlineDlgEditScreenStock::SetParamFailure(int iRow, int iColumn, const CString& StrMessage)
{
    m_iErrorRow = iRow;
    m_iErrorColumn = iColumn;
    m_iErrorPos = kFailureInParams;
    m_StrTestMessage = StrMessage;
}

// Returns TRUE when parameters and text both pass. m_iErrorPos then holds -1; otherwise it is
// kFailureInParams or a position in the box. bShow governs the toasts alone: the rows are stored
// and cleaned up and the focus can move either way.
BOOL CTaiKlineDlgEditScreenStock::TestFormula(bool bShow)
{
    UpdateData(TRUE);
    const CString StrBox = BoxText();
    const CString StrFlat = EditorWithout(StrBox, L"\r\n");
    // Brings the page on screen into m_aRows; without it the checks below would judge the values
    // from before the last edits.
    StorePage();

    m_iErrorRow = m_iErrorColumn = -1;
    bool bParamFailed = false;
    for (int i = 0; i < kRows; ++i) {
        T_ParamRow& row = m_aRows[i];
        // A row with no maximum, minimum or default ends the list even if it has a name. With rows
        // 0 and 1 filled, row 2 blank and row 3 filled, two parameters remain and row 3 is
        // cleared.
        if (row.m_aText[ECMax].IsEmpty() && row.m_aText[ECMin].IsEmpty() && row.m_aText[ECDefault].IsEmpty()) {
            // The list ends at the first row without any value.
            for (int j = i; j < kRows; ++j) {
                if (j > i)
                    m_aRows[j].m_aText[ECName].Empty();
                m_aRows[j].m_aText[ECMax].Empty();
                m_aRows[j].m_aText[ECMin].Empty();
                m_aRows[j].m_aText[ECDefault].Empty();
            }
            row.m_aText[ECName].Empty();
            break;
        }
        if (row.m_aText[ECName].IsEmpty()) {
            SetParamFailure(i, ECName, EditorText(L"CTaiKlineDlgEditScreenStock_271_0", L"参数名不能空."));
            bParamFailed = true;
            break;
        }
        const CString StrNameFailure = CheckParamName(row.m_aText[ECName]);
        if (!StrNameFailure.IsEmpty()) {
            SetParamFailure(i, ECName, StrNameFailure);
            bParamFailed = true;
            break;
        }
        // A bad value does not end the loop, so with several bad cells the last one found is
        // reported. The range test is skipped unless all three texts were readable.
        bool bValuesRead = true;
        for (int c : {ECMax, ECMin, ECDefault}) {
            if (row.m_aText[c].IsEmpty()) {
                SetParamFailure(i, c, EditorText(L"CTaiKlineDlgEditScreenStock_285_0", L"输入值不能空."));
                bParamFailed = true;
                bValuesRead = false;
            } else if (!IsNumberText(row.m_aText[c])) {
                SetParamFailure(i, c, EditorText(L"CTaiKlineDlgEditScreenStock_290_0", L"输入值不合法."));
                bParamFailed = true;
                bValuesRead = false;
            }
        }
        if (bValuesRead) {
            const float fMax = ParseNumber(row.m_aText[ECMax]);
            const float fMin = ParseNumber(row.m_aText[ECMin]);
            const float fDefault = ParseNumber(row.m_aText[ECDefault]);
            // Both limits are allowed: with 1 to 100, a default of 1 or 100 passes and 0 or 101
            // fails.
            if (fDefault > fMax || fDefault < fMin) {
                SetParamFailure(i, ECDefault, EditorText(L"CTaiKlineDlgEditScreenStock_297_0", L"缺省值不在合法的范围."));
                bParamFailed = true;
            }
        }
    }

    // An empty formula is reported ahead of any parameter failure found above. StrFlat has no line
    // breaks, so a box of blank lines and spaces counts as empty.
    if (EditorWithout(StrFlat, L" ").IsEmpty()) {
        m_iErrorPos = 0;
        m_StrTestMessage = EditorText(L"CTaiKlineDlgEditScreenStock_320_0", L"公式内容不能为空.");
        m_FormulaEdit.SetFocus();
        if (bShow)
            EditorToast(m_StrTestMessage);
        return FALSE;
    }

    // Text and parameter names are lower-cased alike so that they match whatever case was typed.
    // The line breaks stay in, so the error position can be used directly in the box.
    CString StrLower = StrBox;
    StrLower.MakeLower();
    CFormularCompute compute(nullptr, StrLower);
    for (int i = 0; i < kRows; ++i) {
        const T_ParamRow& row = m_aRows[i];
        if (row.m_aText[ECName].IsEmpty() || row.m_aText[ECDefault].IsEmpty())
            continue;
        CString StrParam = row.m_aText[ECName];
        StrParam.MakeLower();
        const int iAdded = compute.AddPara(StrParam, ParseNumber(row.m_aText[ECDefault]));
        if (iAdded != 0) {
            // The refusal concerns the list as a whole, so it is filed under the first row's name.
            // It replaces an earlier finding, since this loop also runs after one.
            SetParamFailure(0, ECName,
                            iAdded == 1
                                ? EditorText(L"CTaiKlineDlgEditScreenStock_336_0", L"参数个数太多.")
                                : EditorText(L"CTaiKlineDlgEditScreenStock_338_0", L"参数名重复或是系统关键字."));
            bParamFailed = true;
            break;
        }
    }

    if (bParamFailed) {
        if (m_iErrorRow >= 0 && m_iErrorRow < kPageRows)
            GetDlgItem(s_aRowIds[m_iErrorRow][m_iErrorColumn])->SetFocus();
        if (bShow)
            EditorToast(m_StrTestMessage);
        return FALSE;
    }

    compute.Devide();
    // An m_errpos of -1 means that the text compiled; any other value is where the compiler
    // stopped.
    bool bFailed = compute.m_errpos != -1;
    int iPos = compute.m_errpos;
    CString StrMessage = compute.m_errmsg;
    const int iEnd = StrBox.GetLength();
    // The rules of the kinds judge a formula that compiled (a syntax error stays the finding),
    // after the line count, so their message is the one that stands.
    const bool bCompiled = !bFailed;
    if (bCompiled) {
        const int iLines = compute.m_RlineNum;
        if (iLines <= 0) {
            bFailed = true;
            iPos = iEnd;
            StrMessage = EditorText(L"CTaiKlineDlgEditScreenStock_352_0", L"公式必须至少画一条线.");
        } else if (iLines > kMaxOutputLines) {
            bFailed = true;
            iPos = iEnd;
            StrMessage = EditorText(L"CTaiKlineDlgEditScreenStock_356_0", L"公式最多只能计算64条线.");
        }
        // Overrides the general line-count message: a stock-picking formula with no output is told
        // that it needs a condition, and one with two outputs that it may have just one.
        if (m_pContent->m_eFormularType == EFTCdtChose && iLines != 1) {
            bFailed = true;
            iPos = iEnd;
            StrMessage = iLines < 1
                             ? EditorText(L"CTaiKlineDlgEditScreenStock_362_0", L"条件选股公式至少需要一个输出条件.")
                             : EditorText(L"CTaiKlineDlgEditScreenStock_364_0", L"条件选股公式只能有一个输出条件.");
        }
        if (m_pContent->m_eFormularType == EFTTradeChose) {
            for (int i = 0; i < compute.m_RlineName.GetSize(); ++i) {
                const CString& n = compute.m_RlineName[i];
                // CompareNoCase gives 0 for a match, so the condition holds when the name differs
                // from all four. "EnterLong" passes, "BUY" fails.
                if (n.CompareNoCase(L"ENTERLONG") && n.CompareNoCase(L"EXITLONG") && n.CompareNoCase(L"ENTERSHORT") &&
                    n.CompareNoCase(L"EXITSHORT")) {
                    bFailed = true;
                    iPos = iEnd;
                    StrMessage = EditorText(L"CTaiKlineDlgEditScreenStock_372_0", L"交易公式输出变量名错误.");
                    break;
                }
            }
        }
    }

    if (bFailed) {
        // The position is limited to the box text before it is used as a caret position.
        m_iErrorPos = std::clamp(iPos, 0, iEnd);
        m_StrTestMessage = StrMessage;
        ShowFailureInText(m_iErrorPos);
    } else {
        m_iErrorPos = -1;
        m_StrTestMessage = EditorText(L"CTaiKlineDlgEditScreenStock_385_0", L"测试通过.");
    }
    if (bShow)
        EditorToast(m_StrTestMessage);
    m_FormulaEdit.SetFocus();
    return bFailed ? FALSE : TRUE;
}

void CTaiKlineDlgEditScreenStock::ShowFailureInText(int iPos)
{
    m_FormulaEdit.SetSel(iPos, iPos);
    const int iLine = int(m_FormulaEdit.LineFromChar(iPos));
    const int iFirst = m_FormulaEdit.GetFirstVisibleLine();
    if (iLine < iFirst)
        m_FormulaEdit.LineScroll(iLine - iFirst);
    else if (iLine > iFirst + 1)
        m_FormulaEdit.LineScroll(iLine - iFirst - 1);
}

void CTaiKlineDlgEditScreenStock::OnTestFormula()
{
    TestFormula(true);
}

void CTaiKlineDlgEditScreenStock::OnOK()
{
    UpdateData(TRUE);
    // The bare form serves the check alone; the name is stored as typed, spaces included. The two
    // reserved names are compared in exact case.
    const CString StrBare = EditorWithout(m_StrName, L" ");
    if (StrBare.IsEmpty() || StrBare == L"STOCKMODEKLINE" || StrBare == L"STOCKFILTER") {
        EditorToast(EditorText(L"CTaiKlineDlgEditScreenStock_420_0", L"指标名为空或非法,请重新输入"));
        GetDlgItem(IDC_NAME)->SetFocus();
        return;
    }
    // A new formula, or one renamed, must not take another formula's name: storing it would
    // replace that formula (or hide a system one).
    const bool bRenamed = !m_pContent->bNew && m_pOriginal && m_StrName != m_pOriginal->name;
    if ((m_pContent->bNew || bRenamed) && m_pLib) {
        // Both the system and the user formulas are searched. Without a library, or when an
        // existing formula keeps its name, this test is skipped.
        const bool bTaken = (m_pLib->m_pSysIndex && m_pLib->m_pSysIndex->Get(m_StrName)) ||
                            (m_pLib->m_pUserIndex && m_pLib->m_pUserIndex->Get(m_StrName));
        if (bTaken) {
            EditorToast(m_StrName + EditorText(L"CTaiKlineDlgEditScreenStock_428_0", L"名称已存在,请重新选择."));
            return;
        }
    }
    // Run without toasts, as one message for all failures follows. It also leaves the current page
    // and the shortened list in m_aRows, which the parameter copy below depends on.
    if (!TestFormula(false)) {
        EditorToast(EditorText(L"CTaiKlineDlgEditScreenStock_433_0",
                               L"您编辑的公式没有通过语法检查, 请单击[测试公式]获得帮助."));
        return;
    }
    // Axis values are read as numbers: a text that is none is refused, not saved as 0.
    float aLines[kLineEdits] = {}, aExtra[kExtraYEdits] = {};
    int iLines = 0, iExtra = 0;
    // Reads from the first field until a blank one, and iRead ends as the count of values. Fields
    // "20", "80", blank, "50" give 2 values; the 50 is not read.
    auto ReadValues = [this](const UINT* pIds, int iCount, float* pValues, int& iRead) {
        for (iRead = 0; iRead < iCount; ++iRead) {
            CString s;
            GetDlgItemText(pIds[iRead], s);
            s.Trim();
            if (s.IsEmpty())
                break;
            if (!IsNumberText(s)) {
                EditorToast(EditorText(L"CTaiKlineDlgEditScreenStock_290_0", L"输入值不合法."));
                GetDlgItem(pIds[iRead])->SetFocus();
                return false;
            }
            pValues[iRead] = ParseNumber(s);
        }
        return true;
    };
    if (!ReadValues(s_aLineIds, kLineEdits, aLines, iLines) || !ReadValues(s_aExtraYIds, kExtraYEdits, aExtra, iExtra))
        return;

    CFormularContent& c = *m_pContent;
    // The checks are over from here on. The returns above leave the formula's name, text,
    // parameters and axis values as they were.
    c.name = m_StrName;
    m_FormulaEdit.GetWindowText(c.formular);
    int iCount = 0;
    // Counts the rows that have both a name and a default, stopping at the first that lacks one,
    // so the saved parameters form a list without gaps.
    while (iCount < kRows && !m_aRows[iCount].m_aText[ECName].IsEmpty() && !m_aRows[iCount].m_aText[ECDefault].IsEmpty())
        ++iCount;
    c.numPara = iCount;
    for (int i = 0; i < iCount; ++i) {
        const T_ParamRow& row = m_aRows[i];
        c.namePara[i] = row.m_aText[ECName];
        // Saved in lower case, the same form in which TestFormula gave the names to the compiler.
        c.namePara[i].MakeLower();
        c.descPara[i] = row.m_aText[ECDesc];
        c.max[i] = ParseNumber(row.m_aText[ECMax]);
        c.min[i] = ParseNumber(row.m_aText[ECMin]);
        // Uses the name, minimum and maximum assigned just above, so these must come first. The
        // saved default can therefore differ from the typed one.
        c.defaultVal[i] = SavedDefault(c.name, c.min[i], c.max[i], ParseNumber(row.m_aText[ECDefault]));
        c.m_byteLineShow[i] = row.m_byteShow;
        c.m_dwLineColor[i] = row.m_clr;
        c.paraReserved[i] = 0;
    }
    c.numLine = iLines;
    // Copies just the values counted by ReadValues; numLine tells how many entries of the array
    // are valid.
    std::copy(aLines, aLines + iLines, c.line);
    c.numExtraY = iExtra;
    std::copy(aExtra, aExtra + iExtra, c.extraY);
    c.InitDefaultValArray();

    // One chart flag is set and the other cleared in the same step, so the formula never carries
    // both; the period bits are left alone.
    if (IsDlgButtonChecked(IDC_MAIN_CHART) == BST_CHECKED)
        c.flag = (c.flag | EFFMainChart) & ~DWORD(EFFSubChart);
    else
        c.flag = (c.flag | EFFSubChart) & ~DWORD(EFFMainChart);
    c.bProtected = m_bProtected;
    c.bOften = m_bOften;
    c.descripion = m_StrDescription;
    // The field holds the plain text, either typed now or put there when the formula was opened.
    // SetPassword is left out for an unprotected formula.
    if (m_bProtected)
        c.SetPassword(m_StrPassword);
    c.help = m_StrExplain;

    // Compared after the last field is written, because both tests look at the finished formula
    // against the clone made in the constructor.
    m_bFormulaChanged = !c.EqualFormulaData(*m_pOriginal);
    m_bParamChanged = !c.EqualParam(*m_pOriginal);
    EndDialog(IDOK);
}

void CTaiKlineDlgEditScreenStock::OnInsertFunction()
{
    UpdateData(TRUE);
    CString StrCaption;
    // Cancel leaves the text and the selection untouched. After OK the function's call text
    // replaces the selection or goes in at the caret.
    if (!ChooseFunction(StrCaption))
        return;
    m_FormulaEdit.SetFocus();
    // Not undoable, as the box's own insertions are not.
    m_FormulaEdit.ReplaceSel(InsertTextOf(StrCaption), FALSE);
}

void CTaiKlineDlgEditScreenStock::OnSelectPeriods()
{
    DWORD dwMask = m_pContent->flag;
    if (!ChoosePeriods(dwMask))
        return;
    // The chooser's bits are cleared before the answer is added, or a period the user unticked
    // would survive. If day and week were set and week is unticked, day remains. Bits outside the
    // constant, such as the chart flags, stay.
    m_pContent->flag = (m_pContent->flag & ~kChooserPeriodBits) | dwMask;
}

// Own axis values apply to a formula in a sub chart, so the fields are locked here and opened
// again by OnSubChart.
void CTaiKlineDlgEditScreenStock::OnMainChart()
{
    EnableAxisEdits(false);
}

void CTaiKlineDlgEditScreenStock::OnSubChart()
{
    EnableAxisEdits(true);
}

void CTaiKlineDlgEditScreenStock::OnProtect()
{
    CWnd* pEdit = GetDlgItem(IDC_PASSWORD);
    if (IsDlgButtonChecked(IDC_PROTECT) == BST_CHECKED) {
        pEdit->EnableWindow(TRUE);
        pEdit->SetFocus();
    } else {
        // Switching protection off drops the password from both the member and the field, so
        // ticking the box again starts with an empty one.
        m_StrPassword.Empty();
        pEdit->SetWindowText(L"");
        pEdit->EnableWindow(FALSE);
    }
}

void CTaiKlineDlgEditScreenStock::OnFormulaChange()
{
    // Changes made while the dialog is still opening are ignored here; OnInitDialog colours the
    // text itself once.
    if (m_bOpened && s_bEditorOpenedOnce)
        ColourFormulaText();
}

// Recolours the part of the text that changed since the last run. It compares old and new text
// from both ends, widens the difference to whole statements, compiles the full text and colours
// the tokens inside that span.
void CTaiKlineDlgEditScreenStock::ColourFormulaText()
{
    CString StrText = BoxText();
    StrText.MakeLower();
    if (StrText.IsEmpty())
        return;
    const CString& StrOld = m_StrLastColoured;
    const int iNew = StrText.GetLength(), iOld = StrOld.GetLength();
    // First difference from the front. For "a;bb;c" changed to "a;b;c" the texts agree up to 3.
    // With no earlier text it stays 0 and the whole formula is coloured.
    int iStart = 0;
    while (iStart < iNew && iStart < iOld && StrText[iStart] == StrOld[iStart])
        ++iStart;
    int iEnd = iNew;
    if (iOld > iStart) {
        // The limit keeps the match from the back from running into the part already matched from
        // the front, as it could with repeated characters. In the example two characters match, so
        // the end is first 3.
        const int iLimit = std::min(iNew, iOld) - iStart;
        int k = 0;
        while (k < iLimit && StrText[iNew - 1 - k] == StrOld[iOld - 1 - k])
            ++k;
        iEnd = iNew - k;
        // Moves the end on to just behind the next semicolon, here to 4, so the statement is
        // covered to its close.
        while (iEnd < iNew && !(iEnd > 0 && StrText[iEnd - 1] == L';'))
            ++iEnd;
    }
    // The new text equals the old or is the old one cut short at the end, so there is nothing new
    // to colour.
    if (iStart >= iNew)
        return;
    // Recorded before the colouring, so a change notice that arrives for the same text returns at
    // the test above instead of colouring again.
    m_StrLastColoured = StrText;
    // A change inside a word recolours the whole statement it is in, not only what follows it.
    while (iStart > 0 && StrText[iStart - 1] != L';')
        --iStart;

    CFormularCompute compute(nullptr, StrText);
    // Takes the rows as StorePage last left them and stops at the first without a name or default,
    // as the count in OnOK does.
    for (const T_ParamRow& row : m_aRows) {
        if (row.m_aText[ECName].IsEmpty() || row.m_aText[ECDefault].IsEmpty())
            break;
        CString StrParam = row.m_aText[ECName];
        StrParam.MakeLower();
        if (compute.AddPara(StrParam, ParseNumber(row.m_aText[ECDefault])) != 0) {
            EditorToast(EditorText(L"CTaiKlineDlgEditScreenStock_520_0", L"请先设置正确参数！"));
            return;
        }
    }
    compute.Devide();
    // Text that does not compile, as is common halfway through typing, keeps its present colours.
    if (compute.m_errpos != -1 || compute.m_tokens.empty())
        return;

    // Colouring works through the selection, so drawing is switched off and the user's selection
    // saved first. There must be no return before both are restored below, or the box would stay
    // frozen.
    m_FormulaEdit.SetRedraw(FALSE);
    long lSelStart = 0, lSelEnd = 0;
    m_FormulaEdit.GetSel(lSelStart, lSelEnd);
    const auto& toks = compute.m_tokens;
    for (size_t i = 0; i < toks.size(); ++i) {
        // A token reaches up to the start of the next one and the last to the end of the text. The
        // positions fit the box because lower-casing keeps the length and each paragraph break
        // counts as one character.
        const int a = std::clamp(toks[i].start, 0, iNew);
        const int b = i + 1 < toks.size() ? std::clamp(toks[i + 1].start, 0, iNew) : iNew;
        if (a > iEnd)
            break;
        const COLORREF clr = EditorTokenColour(toks[i].kind);
        // Tokens that lie partly outside the changed span are passed over, as are kinds without a
        // colour of their own.
        if (a < iStart || b > iEnd || b <= a || clr == COLORREF(-1))
            continue;
        m_FormulaEdit.SetSel(a, b);
        m_FormulaEdit.SetSelectColor(clr);
    }
    m_FormulaEdit.SetSel(lSelStart, lSelEnd);
    m_FormulaEdit.SetRedraw(TRUE);
    m_FormulaEdit.RedrawWindow();
}

// Does nothing until the dialog has opened, since the bottom gap is not measured before, nor when
// minimised, where the size would shrink the box to nothing.
void CTaiKlineDlgEditScreenStock::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    if (!m_bOpened || !m_FormulaEdit.GetSafeHwnd() || nType == SIZE_MINIMIZED)
        return;
    // The box spans the width below the parameter rows; its bottom keeps its distance from
    // the dialog's bottom, so the axis and explanation fields below it stay uncovered.
    CWnd* pLastRow = GetDlgItem(s_aRowIds[kPageRows - 1][ECName]);
    if (!pLastRow)
        return;
    CRect rcRow;
    pLastRow->GetWindowRect(rcRow);
    ScreenToClient(rcRow);
    // With a height of 600, a gap of 150 and a row bottom of 120, the box starts at 132 and is 318
    // high, ending at 450. The floors at 0 prevent a negative size in a very small window.
    m_FormulaEdit.MoveWindow(5, rcRow.bottom + 12, std::max(0, cx - 10),
                             std::max(0, cy - m_iBoxBottomGap - rcRow.bottom - 12));
}

// Reports the F1 request as handled, so no help is opened from this dialog.
BOOL CTaiKlineDlgEditScreenStock::OnHelpInfo(HELPINFO*)
{
    return TRUE;
}
