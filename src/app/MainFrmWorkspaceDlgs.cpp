// The frame's page, workspace and column-scheme dialogs.
#include "app/MainFrm.h"

#include "dialog/blocks/DlgOpenWorksheet.h"
#include "dialog/blocks/DlgSetMerch.h"
#include "dialog/blocks/DlgWorkSpaceSet.h"

bool CMainFrame::RunOpenWorksheetDlg(CString& StrName)
{
    CDlgOpenWorksheet Dlg(this);
    // An empty name counts as a cancel, so StrName is written only when true is returned.
    if (Dlg.DoModal() != IDOK || Dlg.GetCfmName().IsEmpty())
        return false;
    StrName = Dlg.GetCfmName();
    return true;
}

// Passes the dialog's own result code on, so a caller can tell more than OK from not OK; StrName
// changes only on IDOK.
INT_PTR CMainFrame::RunRestoreWkSpaceDlg(CString& StrName)
{
    CDlgRestoreWkSpace Dlg(this);
    const INT_PTR iResult = Dlg.DoModal();
    if (iResult == IDOK)
        StrName = Dlg.GetReopenCfmName();
    return iResult;
}

bool CMainFrame::RunWorkSpaceSetDlg(const std::vector<T_WspFileInfo>& aFiles)
{
    CStringArray aPaths, aCaptions;
    // Both arrays grow in step, so one index means the same file in each. Skipping a version-100
    // file drops it from both: of three files with the second skipped, the third lands at index 1.
    for (const T_WspFileInfo& Info : aFiles) {
        if (Info.IsVersion100())
            continue;
        aPaths.Add(Info.m_StrPath);
        aCaptions.Add(Info.m_StrShowName);
    }
    CDlgWorkSpaceSet Dlg(this);
    Dlg.SetFileLists(aPaths, aCaptions);
    Dlg.SetKind(CDlgWorkSpaceSet::kKindWorkspace);
    Dlg.SetCurrentWorkspacePath(m_StrCurWorkspacePath);
    return Dlg.DoModal() == IDOK;
}

namespace {

// The workspace dialog as a chooser: the file it would open is handed back, and the frame
// opens it (closing and saving the open pages then).
class CWorkspaceChooser : public CDlgWorkSpaceSet {
public:
    using CDlgWorkSpaceSet::CDlgWorkSpaceSet;
    // Stays empty until RestoreWorkspace runs, which is how ChooseWorkspaceFile knows whether a
    // file was picked.
    CString m_StrChosen;

protected:
    // Does nothing, so that picking a file leaves the open pages as they are.
    void SaveAndCloseAllPages() override {}
    bool RestoreWorkspace(const CString& StrPath) override
    {
        // Only records the path; true tells the base dialog that the restore succeeded, though
        // nothing has been loaded.
        m_StrChosen = StrPath;
        return true;
    }
};

} // namespace

bool CMainFrame::ChooseWorkspaceFile(CString& StrPath)
{
    if (!GetCenterManager())
        return false;
    // Must come before GetWorkspaceFiles is read, or the dialog would be filled from the earlier
    // catalogue.
    RefreshWorkspaceCatalogue();
    CStringArray aPaths, aCaptions;
    for (const T_WspFileInfo& Info : GetWorkspaceFiles()) {
        if (Info.IsVersion100())
            continue;
        aPaths.Add(Info.m_StrPath);
        aCaptions.Add(Info.m_StrShowName);
    }
    CWorkspaceChooser Dlg(this);
    Dlg.SetFileLists(aPaths, aCaptions);
    Dlg.SetKind(CDlgWorkSpaceSet::kKindWorkspace);
    Dlg.SetCurrentWorkspacePath(m_StrCurWorkspacePath);
    // "恢复默认" ends with Cancel after putting the file back: that file is still the one to open.
    Dlg.DoModal();
    if (Dlg.m_StrChosen.IsEmpty())
        return false;
    StrPath = Dlg.m_StrChosen;
    return true;
}

bool CMainFrame::RunWspNameDlg(CString& StrNameOrPath, int* piFlags)
{
    CDlgWspName Dlg(this);
    Dlg.SetItemKind(CDlgWorkSpaceSet::kKindWorkspace);
    Dlg.SetEntries(GetWorkspaceFiles());
    Dlg.SetCurrentWorkspacePath(m_StrCurWorkspacePath);
    const INT_PTR iResult = Dlg.DoModal();
    // The flags are handed back even after a cancel; a null piFlags skips them.
    if (piFlags)
        *piFlags = Dlg.GetFlags();
    if (iResult != IDOK)
        return false;
    // A file chosen for overwriting wins over the typed name, so the caller may receive either a
    // path or a bare name.
    StrNameOrPath = Dlg.GetFileToOverwrite().IsEmpty() ? Dlg.GetName() : Dlg.GetFileToOverwrite();
    return true;
}

bool CMainFrame::RestoreWorkspaceFromDialog(const CString& StrPath)
{
    CloseAllChildFrames();
    m_StrCurWorkspacePath = StrPath;
    if (ReadWorkspaceXml(StrPath))
        return true;
    // The old pages are already closed, so a failed read opens a blank one in their place.
    NewBlankChildFrame();
    return false;
}

bool CMainFrame::RunColumnSchemeDlg(int iLocked)
{
    CDlgSetMerch Dlg(this);
    Dlg.SetSchemeLocked(iLocked);
    return Dlg.DoModal() == IDOK;
}
