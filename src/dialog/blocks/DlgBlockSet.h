// CDlgBlockSet: asks for a user block's definition (name, its pinyin initials as short
// name, head type and colour). It only checks and returns the values; the caller creates or
// changes the block. OK refuses an empty name or short name, a name over 20 characters, a
// market's name (any letter case) and a user block's name (exact), except the block's own
// name in edit mode; each refusal is a toast and the dialog stays open. Modal, UI thread.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "ctrlpack/DialogEx.h"
#include "ctrlpack/StaticSetColor.h"

class CDlgBlockSet : public CDialogEx {
    DECLARE_DYNAMIC(CDlgBlockSet)
public:
    enum {
        IDD = 171,
        IDC_NAME = 1097,
        IDC_SHORT_NAME = 1103,
        IDC_HEAD_TYPE = 1262,
        IDC_COLOR = 1092,
        IDC_SHOW_COLOR = 1263,
    };
    static constexpr int kMaxNameLength = 20;

    explicit CDlgBlockSet(CWnd* pParent = nullptr);

    void SetColor(COLORREF clr) { m_clrBlock = clr; }
    COLORREF GetColor() const { return m_clrBlock; }
    void SetHeadType(int iHeadType) { m_iHeadType = iHeadType; }
    int GetHeadType() const { return m_iHeadType; }
    // 1: an existing block is edited (its own name is no duplicate); 0: a new block.
    void SetEditMode(int iEditMode) { m_iEditMode = iEditMode; }

    CString m_StrName;
    CString m_StrShortName;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    // A refusal: a toast over the active window (tests record it).
    virtual void ShowRefusal(const CString& StrText);

    afx_msg void OnNameChange();
    afx_msg void OnShowColor();
    afx_msg LRESULT OnColorPicked(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    CString m_StrOldName;
    COLORREF m_clrBlock = CStaticSetColor::kNoColor;
    int m_iHeadType = 14;
    int m_iEditMode = 1;
    BOOL m_bShowColor = FALSE;
    CStaticSetColor m_ColorCtrl;
    CComboBox m_HeadTypeCombo;
};
