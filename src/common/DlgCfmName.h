// CDlgCfmName: asks for the name under which the active page is saved. Beside the name it
// lists the visible pages (the user's own, then the system pages with the user's copy in
// place of a changed one); from the list the user deletes a page of his own or restores a
// system page he has changed. OK refuses an empty name and a name the page-file manager
// refuses (reserved words, existing names and display names), keeping the dialog open.
// UI thread only.
#pragma once

#include "app/CfmManager.h"
#include "ctrlpack/DialogEx.h"

#include <vector>

// The page list: an owner-drawn list box whose items carry their own colours and kind.
class CCfmListBox : public CListBox {
public:
    enum { kKindSystemPage = 10, kKindUserPage = 11 };
    struct T_ItemColor {
        COLORREF m_clrText;
        COLORREF m_clrBk;
        int m_iKind;
    };

    void SetItemColor(int iIndex, COLORREF clrText, COLORREF clrBk, int iKind);
    const T_ItemColor* GetItemColor(int iIndex) const;
    void ResetItems();
    COLORREF m_clrList = RGB(255, 255, 255);  // the background outside the items

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

private:
    std::vector<T_ItemColor> m_aColors;
};

class CDlgCfmName : public CDialogEx {
    DECLARE_DYNAMIC(CDlgCfmName)
public:
    enum { IDD = 175, IDC_EDIT_NAME = 1097, IDC_LIST_CFM = 1100, IDC_BTN_DELETE = 1029 };

    explicit CDlgCfmName(CWnd* pParent = NULL);
    ~CDlgCfmName() override;

    // The accepted name without leading and trailing blanks.
    CString GetName() const;

protected:
    // The page of the selected item; false with no selection or an unknown page.
    bool GetSelectedPage(T_CfmFileInfo& Info) const;
    void FillCfmList();
    void UpdateDeleteButton();

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnSelChangeList();
    afx_msg void OnDblClkList();
    afx_msg void OnBtnDelete();
    DECLARE_MESSAGE_MAP()

    CEdit m_EditName;
    CCfmListBox m_ListCfm;
    CString m_StrName;

private:
    void SelectNameText();  // the name stays for correcting
};
