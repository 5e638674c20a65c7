// CKeyBoardDlg: the keyboard spirit, the quick-search pop-up. Whatever the user types in a
// view or the frame opens it next to where the typing happened; it lists the hot keys that
// match the text (merchandise, blocks, indicators, function keys) and posts a copy of the
// chosen one (0x600, WPARAM a new CHotKey the receiver deletes) to the frame's hot-key
// target. The frame keeps the only open one; the dialog deletes itself when its window is
// destroyed. UI thread only.
#pragma once

#include "afx.h"
#include "afxcoll.h"
#include "common/BindKeySpiritEdit.h"
#include "commonlib/HotKey.h"
#include "ctrlpack/DialogEx.h"
#include "ctrlpack/ListBoxEx.h"
#include "quotemodel/UiNotify.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class CMainFrame;

// One merchandise match that is not exact, ranked for display.
struct T_HotKeyMatch {
    int m_iMatchPos = 0;
    int m_iMatchType = 0;
    int m_iAllDigits = 0;  // the whole input is '0' to '9'
    CHotKey m_HotKey;
    int m_iTieSeq = 0;     // keeps equal matches in the order met
    bool operator<(const T_HotKeyMatch& o) const;
};

class CKeyBoardDlg : public CDialogEx, public IUiNotifyMsg, public IKeySpiritDlg {
    DECLARE_DYNAMIC(CKeyBoardDlg)
public:
    enum { IDD = 146, IDC_EDIT_INPUT = 1009, IDC_LIST_RESULT = 1091 };
    enum { UM_Choose = 0x50f, UM_HotKeyChosen = 0x600, UM_SpiritClosed = 0x642 };
    // Rows per kind (merchandise, blocks by name, blocks, indicators, function keys).
    enum { kMaxMerchRows = 40, kMaxBlockNameRows = 20, kMaxBlockRows = 20, kMaxIndexRows = 10, kMaxShortcutRows = 10 };
    enum { kFirstWidth = 280, kFirstHeight = 240 };

    // Searches a copy of aHotKeys: every record for a kind of 6 or more, else that kind only
    // (a negative kind: nothing).
    CKeyBoardDlg(const CArray<CHotKey, const CHotKey&>& aHotKeys, CWnd* pParent, int iKind);
    // The same over the frame's table; every kind for a kind below 0 or above 5.
    CKeyBoardDlg(int iKind, CWnd* pParent);
    ~CKeyBoardDlg() override;

    // Creates the window from its template with pParent as parent (no show).
    BOOL Create(CWnd* pParent);

    // ---- set-up by the creator ----
    void SetPendingKey(const MSG& Msg) { m_msgPending = Msg; }
    void SetShowRect(const CRect& rcScreen) { m_rectShow = rcScreen; }
    void SetAutoClose(int iAutoClose) override { m_iAutoClose = iAutoClose; }

    // ---- while open ----
    void SetEditText(const CString& StrText);   // the edit change refreshes the list
    void SetInputText(const CString& StrText);  // refreshes the list for the text
    void MoveListSel(bool bUp);
    void FocusInput();
    // Posts a copy of the selected result to the hot-key target; 1 when posted.
    int ChooseCurSel();

    // ---- what is shown (tests and the frame read it) ----
    const CArray<CHotKey, const CHotKey&>& GetResults() const { return m_aResults; }
    const std::vector<CString>& GetRowTexts() const { return m_aRowTexts; }
    int GetCurSel() const;
    // How many records the last search tested (0 when answered from the prefix index).
    int GetTestedCount() const { return m_iTestedCount; }
    const CString& GetInput() const { return m_StrInput; }
    // The size the next spirit without a show rectangle opens with.
    static CSize GetSavedSize();
    static void ResetSavedSize();

    // The search over the table in display order (table positions): exact merchandise with
    // match position 0, other exact merchandise, exact records of other kinds, other
    // records not exact, then the ranked merchandise. Uses and fills the prefix index.
    void MatchInput(const CString& StrInput, std::vector<int>& aPositions);
    // A row's text for a record ("%-6s    name", merchandise with the market name, other
    // kinds with their label), counting a Chinese character two columns wide.
    static CString FormatRow(const CHotKey& HotKey, CMainFrame* pFrame);
    // Pads a text to iWidth columns (left- or right-aligned), wide characters two; a longer
    // text stays whole up to the 255 columns a row holds.
    static CString PadColumns(const CString& StrText, int iWidth, bool bLeft);

    // IKeySpiritDlg (the bound edit's side)
    // Whether the entry typed was taken (1 after construction; a receiver of 0x600 sets 1).
    void SetInputFlag(int iInput) override { m_iInputFlag = iInput; }
    int GetInputFlag() const { return m_iInputFlag; }
    void MoveSelection(int iDelta) override { MoveListSel(iDelta < 0); }
    void SetSearchText(const CString& StrText) override { SetInputText(StrText); }

    // IUiNotifyMsg
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnEnChangeInput();
    afx_msg void OnClose();
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg LRESULT OnChooseMsg(WPARAM wParam, LPARAM lParam);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    // Refreshes the results and the list for the input (bReadEdit: the input is the edit's).
    void RefreshList(bool bReadEdit);
    void Place();
    void ReadColors();
    void Unregister();
    void FreePrefixIndex() { m_mapPrefix.clear(); }
    CMainFrame* MainFrame() const;

    void CopyTable(const CArray<CHotKey, const CHotKey&>& aHotKeys, int iKind);

    MSG m_msgPending{};
    int m_iAutoClose = 1;
    int m_iClosing = 0;
    CRect m_rectShow;
    CArray<CHotKey, const CHotKey&> m_aResults;
    CArray<CHotKey, const CHotKey&> m_aHotKeys;
    std::map<CString, std::vector<int>> m_mapPrefix;
    CString m_StrInput;
    CEdit m_Edit;
    CListBoxEx m_List;
    COLORREF m_clrText = RGB(0, 0, 0);
    COLORREF m_clrBk = RGB(255, 255, 255);
    CBrush m_brush;
    std::vector<CString> m_aRowTexts;
    int m_iTestedCount = 0;
    bool m_bRegistered = false;
    bool m_bDestroying = false;
    int m_iInputFlag = 1;

    static int s_iSavedWidth;
    static int s_iSavedHeight;
};
