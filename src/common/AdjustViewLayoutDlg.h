// CAdjustViewLayoutDlg: the modeless "版面布局调整" tool window. It is attached to one page
// pane (a CPlexarView and its view manager) and lets the user rearrange that pane while
// looking at it: the list shows twelve kinds of view, checked where the pane holds one;
// checking a kind replaces the pane's views by one of that kind, unchecking removes the
// views of that kind. Four buttons split the pane, one deletes the active view through
// the frame, one toggles the pane's tab labels and the combo box gives the pane a view
// group (1 to 32, or none).
//
// At most one such window exists. Until the main frame and the default view take over,
// the class itself keeps the one open window (GetOpen) and offers the entry points they
// call: Open (command 32779), OnPaneActivated and OnPaneDestroyed. The dialog deletes
// itself after its window is destroyed. UI thread only.
#pragma once

#include "afxcmn.h"
#include "ctrlpack/DialogEx.h"

#include <vector>

class CIoViewBase;
class CIoViewManager;
class CPlexarView;
struct T_IoViewObject;

class CAdjustViewLayoutDlg : public CDialogEx {
    DECLARE_DYNAMIC(CAdjustViewLayoutDlg)
public:
    enum {
        IDD = 145,
        IDC_LIST_KINDS = 1003,
        IDC_STATIC_HIDDEN = 1007,
        IDC_BTN_ADD_TOP = 1012,
        IDC_BTN_ADD_BOTTOM = 1014,
        IDC_BTN_ADD_LEFT = 1132,
        IDC_BTN_ADD_RIGHT = 1159,
        IDC_BTN_DELETE_VIEW = 1029,
        IDC_BTN_TAB_LABELS = 1129,
        IDC_COMBO_GROUP = 1160,
        IDC_BTN_ADD_TAB = 1031,
        IDC_BTN_DELETE_TAB = 1265,
    };
    // The command the delete button posts to the main window (the frame hands it to the
    // view manager of the active view).
    static constexpr UINT kCmdDeleteActiveView = 34013;
    // The commands of the view kinds the list offers, in list-building order.
    static const std::vector<UINT>& GetOfferedKinds();
    // Tab-label modes of a view manager: no labels, labels at the bottom.
    enum { kTabLabelsHidden = 0, kTabLabelsBottom = 4 };

    explicit CAdjustViewLayoutDlg(CWnd* pParent = NULL);
    ~CAdjustViewLayoutDlg() override;

    // ---- the one open window ----
    // The open dialog, null when none.
    static CAdjustViewLayoutDlg* GetOpen() { return s_pOpen; }
    // Command 32779 of a pane: when no dialog is open, creates one with pMainWnd as parent,
    // attaches it to the pane and shows it. Returns the open dialog (null when it could
    // not be created or the pane is null).
    static CAdjustViewLayoutDlg* Open(CPlexarView* pView, CWnd* pMainWnd);
    // A pane became active: the open dialog re-attaches to it.
    static void OnPaneActivated(CPlexarView* pView);
    // A pane is being destroyed: the open dialog closes, whichever pane it is attached to.
    static void OnPaneDestroyed(CPlexarView* pView);

    // Attaches the dialog to a pane and shows that pane's state; null closes the dialog
    // (once its window exists the object is deleted then: do not touch it afterwards).
    void SetView(CPlexarView* pView);
    CPlexarView* GetView() const { return m_pView; }
    BOOL IsReady() const { return m_bReady; }

    // The view-type table entries (the table handed to the face scheme).
    static const T_IoViewObject* FindIoViewObjectByXmlName(const CString& StrXmlName);
    // The list text of a view: the display name of its table entry ("" when none).
    static CString GetIoViewDisplayName(const CIoViewBase* pView);
    // The XML name of a view: its table entry's, else the view's own.
    static CString GetIoViewString(const CIoViewBase* pView);
    // The display name shown for a table entry.
    static CString GetEntryDisplayName(const T_IoViewObject& Entry);

    // Tab-label mode of a manager; the manager keeps it as its tab position.
    virtual int GetTabLabelMode(CIoViewManager& Manager) const;
    virtual void SetTabLabelMode(CIoViewManager& Manager, int iMode);

protected:
    // ---- frame and view-framework operations (overridable; tests replace them) ----
    // Asks the main frame to create a view of the command in the manager; null when none.
    virtual CIoViewBase* CreateIoViewByType(int iViewCommand, int iFlag, CIoViewManager* pManager);
    // Takes the view at iIndex out of the manager (window destroyed, object deleted, tab
    // removed). The manager cannot give up one slot yet, so the default only manages it
    // when that view is the manager's last; false when the view stays.
    virtual BOOL DeleteIoViewAt(CIoViewManager& Manager, int iIndex);
    // Re-reads the manager's tab colours from the skin (no tab strip to colour yet).
    virtual void RefreshTabColors(CIoViewManager& Manager) { (void)Manager; }
    // The window the delete command is posted to: the application's main window.
    virtual CWnd* GetCommandTarget() const;

    // Removes the pane's views whose XML name is StrXmlName, then reselects and redraws.
    void RemoveIoViewsOfKind(const CString& StrXmlName);
    // Removes every view of the pane (no reselection, no redraw).
    void RemoveAllIoViews();
    // Creates a view of the command in the pane (quote list: column scheme 8).
    void CreateIoView(UINT uCommand);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;

    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnItemChanging(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnAddTop();
    afx_msg void OnAddBottom();
    afx_msg void OnAddLeft();
    afx_msg void OnAddRight();
    afx_msg void OnDeleteView();
    afx_msg void OnToggleTabLabels();
    afx_msg void OnGroupChanged();
    DECLARE_MESSAGE_MAP()

    CComboBox m_ComboGroup;
    CListCtrl m_ListKinds;
    std::vector<UINT> m_aOfferedKinds;
    CPlexarView* m_pView = nullptr;
    BOOL m_bReady = TRUE;

private:
    void ShowTabLabelCaption();
    void CloseLayoutWindow();

    static CAdjustViewLayoutDlg* s_pOpen;
};
