// The indicator parameter dialog: the parameters of a formula in four pages of four rows
// (name, minimum, maximum, value, description) with the shown flag and custom colour of the
// output line of the same number. "修改" applies the values to the chart's own copy of the
// formula; "设为缺省" applies them to the library formula, stores it, and then resets the
// parameters the system formula of that name has to the system's values.
#pragma once

#include "afx.h"
#include "ctrlpack/DialogEx.h"
#include "ctrlpack/FloatEdit.h"
#include "ctrlpack/StaticSetColor.h"

#include <memory>

class CFormularContent;
class CFormulaLib;
class CIndexParamData;

// Stores a changed formula in the library by its name: in the modified collection when it
// is there, else in the user collection when it is there, else it is added to the user
// collection under the group and sub-group the system collection has it in. False when
// none of these applies (then nothing is stored).
bool StoreIndexFormulaByName(CFormulaLib& lib, const CFormularContent& content);

// The usage notes of a formula as the help box shows them: the notes, or "未找到帮助文字."
// without; the box's title "指标说明-name".
CString GetIndexHelpText(const CFormularContent& content);
CString GetIndexHelpTitle(const CFormularContent& content);

class CIndexParamsDialog : public CDialogEx {
    DECLARE_DYNAMIC(CIndexParamsDialog)
public:
    enum { IDD = 283 };
    enum { kRows = 4, kPages = 4, kButtonDefault = 3, kTabId = 1000 };
    enum E_Result { ERNone = 0, ERModified = 1, ERDefault = 2 };
    // Control ids of each row: name, maximum, minimum, value, description.
    static const UINT s_aRowIds[kRows][5];
    static const UINT s_aShowIds[kRows];
    static const UINT s_aColorIds[kRows];

    // `pLibraryContent`: the library formula of the same name (may be null: "设为缺省"
    // then changes nothing); `pEditedContent`: the chart's copy the dialog edits.
    CIndexParamsDialog(CFormularContent* pLibraryContent, CFormularContent* pEditedContent, CWnd* pParent = nullptr);
    ~CIndexParamsDialog() override;

    int GetResult() const { return m_iResult; }
    CFormularContent* GetResultContent() const { return m_iResult == ERDefault ? m_pLibraryContent : m_pEditedContent; }
    // The library the defaults are stored in (the process's by default).
    void SetFormulaLib(CFormulaLib* pLib) { m_pLib = pLib; }

    // A parameter value as the rows show it: empty for -1000 (no value), else at most four
    // decimals without trailing zeros.
    static CString FormatValue(float f);
    // The value a row keeps: clamped to its range, then a value too small for the formula
    // (at most 1 for names with "MA", at most 0 for others) is raised.
    static float CorrectValue(const CString& StrFormulaName, float fValue, float fMin, float fMax);

    int GetShownPage() const { return m_iShownPage; }
    const CIndexParamData* GetParamData() const { return m_pParamData.get(); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnSelChangeTab(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBtnDefault();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    void ShowPage();
    // The rows of the shown page back into the parameter data (values as typed).
    void ReadRows();
    void Apply(int iResult);
    void ResetToSystem();

    CFormularContent* m_pLibraryContent;
    CFormularContent* m_pEditedContent;
    CFormulaLib* m_pLib = nullptr;
    std::unique_ptr<CIndexParamData> m_pParamData;
    int m_iShownPage = -1;
    int m_iFirstShow = 1;
    int m_iResult = ERNone;
    CString m_aStrRows[kRows][5];
    int m_aShow[kRows] = {};
    CFloatEdit m_aEdits[kRows * 5];
    CStaticSetColor m_aColors[kRows];
    CTabCtrl m_Tab;
    CBrush m_brStatic;
};
