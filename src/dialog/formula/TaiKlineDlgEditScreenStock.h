// CTaiKlineDlgEditScreenStock: the modal editor of one formula of the indicator library
// (technical indicator, coloured K-line, condition-screening or trading formula).
//
// It edits a private copy of the formula it is given and stores nothing itself: after
// IDOK the caller takes GetFormularContent() (copy it with CFormularContent::Assign) and
// puts it into the library. The parameters and the text are checked with the library's
// compiler ("测试公式", and again before "保存"); the text is coloured by token kind as
// the user types. Every finding is a toast; a refusal leaves the dialog open and the copy
// untouched. A protected formula asks for its password first and closes on a wrong one.
// UI thread only.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "ctrlpack/DialogEx.h"
#include "ctrlpack/FloatEdit.h"
#include "ctrlpack/RichEditFormular.h"
#include "ctrlpack/StaticSetColor.h"

#include <memory>

class CFormulaLib;
class CFormularContent;

class CTaiKlineDlgEditScreenStock : public CDialogEx {
    DECLARE_DYNAMIC(CTaiKlineDlgEditScreenStock)
public:
    enum {
        IDD = 260,
        IDC_NAME = 1065,
        IDC_DESCRIPTION = 1145,
        IDC_PROTECT = 1136,
        IDC_PASSWORD = 1150,
        IDC_PAGES = 1000,
        IDC_OFTEN = 1114,
        IDC_MAIN_CHART = 1028,
        IDC_SUB_CHART = 1030,
        IDC_INSERT_FUNCTION = 1062,
        IDC_PERIODS = 1161,
        IDC_TEST = 1058,
        IDC_FORMULA = 1060,
        IDC_EXPLAIN = 1147,
        IDC_LINES_LABEL = 1950,   // "坐标线位置(最多7条)"
        IDC_EXTRA_Y_LABEL = 1949, // "额外Y轴分界"
    };
    enum { kRows = 64, kPageRows = 4, kPages = 4, kLineEdits = 7, kExtraYEdits = 4 };
    // The five texts of a parameter row, in the table's order.
    enum E_Column { ECName = 0, ECMax = 1, ECMin = 2, ECDefault = 3, ECDesc = 4, ECCount = 5 };
    // The edits of the four rows of a page, by column.
    static const UINT s_aRowIds[kPageRows][ECCount];
    static const UINT s_aShowIds[kPageRows];
    static const UINT s_aColorIds[kPageRows];
    static const UINT s_aLineIds[kLineEdits];
    static const UINT s_aExtraYIds[kExtraYEdits];

    // The upper bound on a formula's output lines (the compiler keeps no more).
    static constexpr int kMaxOutputLines = 64;

    // pLib: the library whose stores the new-name check reads (not owned; may be null);
    // pContent: the formula to edit (copied; the caller's object is never written).
    CTaiKlineDlgEditScreenStock(CFormulaLib* pLib, const CFormularContent* pContent, CWnd* pParent = nullptr);
    ~CTaiKlineDlgEditScreenStock() override;

    // Set before DoModal. An existing formula (default 1) is only remembered; a name that
    // may not be edited (default 0) makes the name edit read-only.
    void SetEditExisting(BYTE bExisting) { m_bEditExisting = bExisting; }
    void SetNameEditable(BYTE bEditable) { m_bNameEditable = bEditable; }
    // False shows the formula text read-only (a chart's system formula); default true.
    void SetTextEditable(bool bEditable) { m_bTextEditable = bEditable; }

    // The edited copy, valid until the dialog is destroyed.
    CFormularContent* GetFormularContent() { return m_pContent.get(); }
    // After "保存": the formula itself (text, definitions, kind, flags) or the parameter
    // values differ from what the dialog was opened with.
    bool IsFormulaChanged() const { return m_bFormulaChanged; }
    bool IsParamChanged() const { return m_bParamChanged; }

    // The check behind "测试公式" (bShow: the result is toasted) and "保存" (silent).
    BOOL TestFormula(bool bShow);
    // The last test's failure position in the text (-1 after a passed test, 0 before any,
    // kFailureInParams for a parameter field: GetFailureRow/Column) and its message.
    static constexpr int kFailureInParams = -2;
    int GetFailurePos() const { return m_iErrorPos; }
    int GetFailureRow() const { return m_iErrorRow; }
    int GetFailureColumn() const { return m_iErrorColumn; }
    const CString& GetTestMessage() const { return m_StrTestMessage; }

    // ---- the pure rules the editor applies (also used by its tests)
    // "" when the name (spaces removed) may name a parameter, else the failure text.
    static CString CheckParamName(const CString& StrName);
    // Whether a number field holds a whole number text ("1.5", "-2", "+.5"; not "12a",
    // "1.5.2", "-" or "1-2").
    static bool IsNumberText(const CString& StrText);
    static float ParseNumber(const CString& StrText);
    // "%.4f" without trailing zeros and point; -1000 (not set) gives "".
    static CString FormatNumber(float fValue);
    // The text as the box shows it: a line break after every ";" that ends no line.
    static CString BreakLines(const CString& StrText);
    // The text the function chooser's caption inserts: up to its first "--".
    static CString InsertTextOf(const CString& StrCaption);
    // The saved default: limited to [min, max], then raised to the floor of 1 (or 2 for a
    // formula named with "MA") when it is too small.
    static float SavedDefault(const CString& StrFormulaName, float fMin, float fMax, float fDefault);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    // The nested dialogs: the password (true with the text typed after OK), the periods
    // (true with the ticked mask after OK), the function (true with its caption after OK).
    virtual bool AskPassword(CString& StrTyped);
    virtual bool ChoosePeriods(DWORD& dwMask);
    virtual bool ChooseFunction(CString& StrCaption);

    afx_msg void OnTestFormula();
    afx_msg void OnInsertFunction();
    afx_msg void OnSelectPeriods();
    afx_msg void OnMainChart();
    afx_msg void OnSubChart();
    afx_msg void OnProtect();
    afx_msg void OnPageChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnFormulaChange();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);
    DECLARE_MESSAGE_MAP()

    struct T_ParamRow {
        CString m_aText[ECCount];
        BYTE m_byteShow = 0;
        COLORREF m_clr = CStaticSetColor::kNoColor;
    };

    // The shown page's rows into the table, and the table's rows onto the page.
    void StorePage();
    void ShowPage(int iPage);
    void FillTableFromContent();
    void EnableAxisEdits(bool bEnable);
    // The box's text with each paragraph break as one CR (positions as the box counts them).
    CString BoxText() const;
    // Colours the changed range of the text (see the header comment).
    void ColourFormulaText();
    // A failure of a test at a field of row iRow (0-based), column iColumn.
    void SetParamFailure(int iRow, int iColumn, const CString& StrMessage);
    void ShowFailureInText(int iPos);

    CFormulaLib* m_pLib = nullptr;
    std::unique_ptr<CFormularContent> m_pOriginal;
    std::unique_ptr<CFormularContent> m_pContent;

    T_ParamRow m_aRows[kRows];
    int m_iPage = 0;
    bool m_bPagesInserted = false;

    int m_iErrorPos = 0;
    int m_iErrorRow = -1, m_iErrorColumn = -1;  // a failing parameter field
    CString m_StrTestMessage;

    CString m_StrName, m_StrDescription, m_StrExplain, m_StrPassword;
    BOOL m_bProtected = FALSE;
    BOOL m_bOften = FALSE;
    BYTE m_bEditExisting = 1;
    BYTE m_bNameEditable = 0;
    bool m_bTextEditable = true;
    bool m_bFormulaChanged = false;
    bool m_bParamChanged = false;
    bool m_bOpened = false;
    CString m_StrLastColoured;
    int m_iBoxBottomGap = -1;

    CRichEditFormular m_FormulaEdit;
    CTabCtrl m_PageTab;
    CFloatEdit m_aNumberEdits[kPageRows][3];
    CStaticSetColor m_aColorCtrls[kPageRows];
    CFont m_FormulaFont;
};
