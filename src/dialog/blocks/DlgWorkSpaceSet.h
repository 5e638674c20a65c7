// CDlgWorkSpaceSet: lists workspace files (or page or view templates) and opens the chosen
// one; "恢复默认" puts a workspace back to the public copy of the same file name.
// CDlgWspName: the name under which the open pages are saved as a workspace, with the
// existing workspaces listed (deleted from here, or chosen to be overwritten).
// Files are read where they lie and never deleted to make room for a new one: the frame
// replaces a workspace file atomically when it writes it. UI thread only.
#pragma once

#include "app/Workspace.h"
#include "ctrlpack/DialogEx.h"
#include "ctrlpack/ListBoxEx.h"

#include <vector>

class CIoViewManager;
class CXmlDocument;
class TiXmlElement;

class CDlgWorkSpaceSet : public CDialogEx {
    DECLARE_DYNAMIC(CDlgWorkSpaceSet)
public:
    enum { IDD = 174, IDC_LIST = 1154, IDC_BTN_RESTORE = 1129 };
    enum { kKindWorkspace = 10, kKindPageTemplate = 11, kKindViewTemplate = 12, kKindNone = 13 };

    explicit CDlgWorkSpaceSet(CWnd* pParent = NULL);

    void SetFileLists(const CStringArray& aPaths, const CStringArray& aCaptions);
    void SetKind(int iKind) { m_iKind = iKind; }
    int GetKind() const { return m_iKind; }
    // The view manager that receives a view template (kind 12).
    void SetTarget(CIoViewManager* pTarget) { m_pTarget = pTarget; }
    // The workspace in use (kind 10 selects it at opening).
    void SetCurrentWorkspacePath(const CString& StrPath) { m_StrCurrentPath = StrPath; }
    const CString& GetCurrentWorkspacePath() const { return m_StrCurrentPath; }

    // Reads the file where it lies and applies it by kind; false when it is missing, of
    // another kind or cannot be parsed (the user told).
    bool LoadTemplateFile(const CString& StrPath);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnPaint();
    afx_msg void OnSelChange();
    afx_msg void OnOpenSelected();
    afx_msg void OnRestoreDefault();
    DECLARE_MESSAGE_MAP()

    // What the main frame does (the tests stand in for it).
    virtual void SaveAndCloseAllPages();
    virtual bool RestoreWorkspace(const CString& StrPath);
    virtual bool ApplyViewTemplate(TiXmlElement* pElement);

    // The selected entry's path; false without a valid selection.
    bool GetSelectedPath(CString& StrPath) const;
    void UpdateRestoreButton();
    enum OpenResult { kNothingSelected, kRefused, kOpened };
    OpenResult OpenSelected();
    // Reads the file and checks that it is of the dialog's kind; false (the user told when it
    // is missing or of another kind or does not parse) leaves everything as it was.
    bool ReadTemplateFile(const CString& StrPath, CXmlDocument& Doc);
    // Applies a file read by ReadTemplateFile by kind.
    bool ApplyTemplateFile(const CString& StrPath, CXmlDocument& Doc);

    CListBoxEx m_List;
    CStringArray m_aPaths;
    CStringArray m_aCaptions;
    int m_iKind = kKindNone;
    CIoViewManager* m_pTarget = nullptr;
    CString m_StrCurrentPath;
};

class CDlgWspName : public CDialogEx {
    DECLARE_DYNAMIC(CDlgWspName)
public:
    enum { IDD = 175, IDC_EDIT_NAME = 1097, IDC_LIST = 1100, IDC_BTN_DELETE = 1029 };
    enum { kFlagNameAccepted = 1, kFlagFileDeleted = 2 };
    enum { kMaxNameLength = 20 };

    explicit CDlgWspName(CWnd* pParent = NULL);

    void SetItemKind(int iKind) { m_iItemKind = iKind; }
    // The workspaces to list (the application's catalogue, in its order) and the one in use.
    void SetEntries(const std::vector<T_WspFileInfo>& aEntries) { m_aEntries = aEntries; }
    void SetCurrentWorkspacePath(const CString& StrPath) { m_StrCurrentPath = StrPath; }

    // After IDOK: the trimmed name, and the listed file the workspace replaces (empty for a
    // new file named after the name).
    const CString& GetName() const { return m_StrName; }
    const CString& GetFileToOverwrite() const { return m_StrOverwritePath; }
    int GetFlags() const { return m_iFlags; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnListDblClk();
    afx_msg void OnDeleteFile();
    DECLARE_MESSAGE_MAP()

    // A listed entry whose text is the name, ignoring case; -1 when none.
    int IsNameListed(const CString& StrName) const;
    // The name clashes with an old-format entry (its file title begins with "<name>." or
    // its caption is the name).
    bool IsOldVersionName(const CString& StrName) const;
    void PrepareOverwrite(int iEntry);

    CEdit m_EditName;
    CListBoxEx m_List;
    CString m_StrName;
    CStringArray m_aPaths;
    std::vector<T_WspFileInfo> m_aEntries;
    std::vector<T_WspFileInfo> m_aOldEntries;
    CString m_StrOverwritePath;
    CString m_StrCurrentPath;
    int m_iFlags = 0;
    int m_iItemKind = 13;
};
