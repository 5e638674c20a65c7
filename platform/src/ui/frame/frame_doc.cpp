// Documents, document templates, the document manager, and CWinApp's document
// functions and command line (ParseCommandLine / ProcessShellCommand).
//
// Serialization does not exist in this layer (no CArchive): OnOpenDocument checks
// that the file can be read and OnSaveDocument writes an empty file; programs that
// keep data in files override them.
#include "ui/frame/frame_internal.h"
#include "core/mfc_internal.h"
#include "afxdialog.h"
#include "winmenu.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Returns the part with the given zero-based index from a string whose parts are separated by
// newlines. For "A\nB\nC", index 1 skips one newline, so start is 2 and end is 3, and the result
// is "B"; index 3 runs out of newlines and gives an empty string. A missing part and an empty part
// therefore look alike to the caller.
CString DocSubString(const CString& full, int index)
{
    int start = 0;
    for (int i = 0; i < index; ++i) {
        int n = full.Find(L'\n', start);
        if (n < 0)
            return CString();
        start = n + 1;
    }
    int end = full.Find(L'\n', start);
    // The last part has no closing newline, so it runs to the end of the string.
    return end < 0 ? full.Mid(start) : full.Mid(start, end - start);
}

// Keeps what follows the last separator of either kind. In "C:\a/b.txt" the separators stand at 2
// and 4, the larger wins, and Mid(5) gives "b.txt". With no separator both searches yield -1 and
// the whole path is returned; a path ending in a separator gives an empty string.
CString FileTitleOf(const CString& path)
{
    int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

// The string resource comes first; the built-in text covers programs whose resources do not define
// it, so the name is not empty in either case.
CString UntitledName()
{
    CString s = platform::ui::frame::LoadResString(AFX_IDS_UNTITLED);
    return s.IsEmpty() ? CString(L"无标题") : s;
}

// Tests readability by really opening the file and closing it at once. A null or empty path counts
// as unreadable.
bool FileReadable(LPCTSTR path)
{
    if (!path || !*path)
        return false;
    std::string utf8 = CStringA(CString(path)).GetString();
    FILE* f = std::fopen(utf8.c_str(), "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

} // namespace

// ---- CDocument ------------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, &CDocument::OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, &CDocument::OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, &CDocument::OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::CDocument() : m_bAutoDelete(TRUE), m_bEmbedded(FALSE), m_pDocTemplate(nullptr), m_bModified(FALSE) {}

// Cuts the links in both directions: surviving views lose their back pointer, and the template
// drops the document from its own records so that later walks over its documents do not reach
// freed memory.
CDocument::~CDocument()
{
    // Views outliving the document forget it.
    POSITION pos = m_viewList.GetHeadPosition();
    while (pos) {
        auto* pView = static_cast<CView*>(m_viewList.GetNext(pos));
        // A view that has since been attached to another document keeps that link.
        if (pView && pView->m_pDocument == this)
            pView->m_pDocument = nullptr;
    }
    m_viewList.RemoveAll();
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

// Null is stored as an empty title. UpdateFrameCounts runs afterwards because it is what makes the
// visible frames redraw their captions with the new title.
void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle ? lpszTitle : L"";
    UpdateFrameCounts();
}

// Also replaces the title with the bare file name, so a caller that wants a different title must
// call SetTitle after this, not before. "C:\docs\a.txt" gives the title "a.txt".
void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    (void)bAddToMRU;
    m_strPathName = lpszPathName ? lpszPathName : L"";
    SetTitle(FileTitleOf(m_strPathName));
}

// Only the path goes; the title stays as it was. With an empty path DoFileSave has no target and
// DoSave refuses.
void CDocument::ClearPathName()
{
    m_strPathName.Empty();
}

BOOL CDocument::IsModified()
{
    return m_bModified;
}

void CDocument::SetModifiedFlag(BOOL bModified)
{
    m_bModified = bModified;
}

POSITION CDocument::GetFirstViewPosition() const
{
    return m_viewList.GetHeadPosition();
}

// Returns the view at rPosition and moves rPosition on, to null after the last one. rPosition must
// not be null on entry, hence the while (pos) loops around the calls.
CView* CDocument::GetNextView(POSITION& rPosition) const
{
    return static_cast<CView*>(m_viewList.GetNext(rPosition));
}

// Keeps the list and the view's m_pDocument in step. Null and a view already listed are ignored,
// so a view appears in the list at most once.
void CDocument::AddView(CView* pView)
{
    if (!pView || m_viewList.Find(pView))
        return;
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

// Removing the last view can delete this document, through OnChangedViewList and OnCloseDocument,
// when m_bAutoDelete is set. A caller must not use the document afterwards unless it has cleared
// that flag first.
void CDocument::RemoveView(CView* pView)
{
    POSITION pos = pView ? m_viewList.Find(pView) : nullptr;
    if (!pos)
        return;
    m_viewList.RemoveAt(pos);
    // The back pointer is cleared before OnChangedViewList, since after that call the document may
    // no longer exist.
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

// An auto-deleting document lives only as long as it has views: when the list becomes empty it
// closes itself.
void CDocument::OnChangedViewList()
{
    if (m_viewList.IsEmpty() && m_bAutoDelete) {
        OnCloseDocument();
        // OnCloseDocument has deleted this object by now, so no member may be touched.
        return;
    }
    UpdateFrameCounts();
}

// Calls OnUpdate on the views except pSender, which is normally the view that made the change and
// already shows it. A null pSender updates them all.
void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    POSITION pos = GetFirstViewPosition();
    while (pos) {
        CView* pView = GetNextView(pos);
        // The position was advanced before this call, so the loop does not depend on the current
        // view's list entry while OnUpdate runs.
        if (pView && pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

void CDocument::UpdateFrameCounts()
{
    // Number the visible frames of the document 1, 2, ... (0 when there is only one).
    POSITION pos = GetFirstViewPosition();
    // First pass: mark the frames with -1. Several views can share one frame, as in a splitter
    // window, so frames cannot be counted by counting views.
    while (pos) {
        CView* pView = GetNextView(pos);
        if (pView && pView->GetSafeHwnd() && pView->IsWindowVisible())
            if (CFrameWnd* pFrame = pView->GetParentFrame())
                pFrame->m_nWindow = -1;
    }
    int nFrames = 0;
    pos = GetFirstViewPosition();
    // Second pass: the first view found in a marked frame gives it the next number, and its other
    // views no longer see -1. With two views in frame A and one in frame B, A becomes 1, B becomes
    // 2 and nFrames is 2.
    while (pos) {
        CView* pView = GetNextView(pos);
        if (pView && pView->GetSafeHwnd() && pView->IsWindowVisible())
            if (CFrameWnd* pFrame = pView->GetParentFrame(); pFrame && pFrame->m_nWindow == -1)
                pFrame->m_nWindow = ++nFrames;
    }
    int iFrame = 1;
    pos = GetFirstViewPosition();
    // Third pass: refresh the captions, once per frame. After A (1) is handled iFrame is 2, so A's
    // second view does not match and B does.
    while (pos) {
        CView* pView = GetNextView(pos);
        if (pView && pView->GetSafeHwnd() && pView->IsWindowVisible())
            if (CFrameWnd* pFrame = pView->GetParentFrame(); pFrame && pFrame->m_nWindow == iFrame) {
                // A lone frame gets 0, so its caption carries no number. Its further views then
                // see 0 while iFrame is 2, and are skipped.
                if (nFrames == 1)
                    pFrame->m_nWindow = 0;
                pFrame->OnUpdateFrameTitle(TRUE);
                iFrame++;
            }
    }
}

void CDocument::DeleteContents() {}

// Reuses the object for an empty document: contents, path and modified flag are reset, but the
// title is left alone because the templates set it before they call this.
BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    // The check comes before DeleteContents, so a file that cannot be read leaves the current
    // contents and modified flag untouched.
    if (!FileReadable(lpszPathName)) {
        CString prompt;
        AfxFormatString1(prompt, AFX_IDP_FAILED_TO_OPEN_DOC, lpszPathName ? lpszPathName : L"");
        AfxMessageBox(prompt, MB_ICONEXCLAMATION);
        return FALSE;
    }
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    std::string utf8 = CStringA(CString(lpszPathName ? lpszPathName : L"")).GetString();
    // An empty path is treated as a failed open. On failure the modified flag stays set, so the
    // document still counts as unsaved.
    FILE* f = utf8.empty() ? nullptr : std::fopen(utf8.c_str(), "wb");
    if (!f) {
        CString prompt;
        AfxFormatString1(prompt, AFX_IDP_FAILED_TO_SAVE_DOC, lpszPathName ? lpszPathName : L"");
        AfxMessageBox(prompt, MB_ICONEXCLAMATION);
        return FALSE;
    }
    std::fclose(f);
    SetModifiedFlag(FALSE);
    return TRUE;
}

// Destroys the windows showing this document, then the document itself if m_bAutoDelete is set.
// Callers must treat the pointer as dead after the call.
void CDocument::OnCloseDocument()
{
    // While the flag is off, the removal of the last view inside the loop goes to
    // UpdateFrameCounts instead of coming back into this function and deleting the object in the
    // middle of the loop.
    BOOL bAutoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;  // not while the views close
    // Takes the head anew each round instead of walking positions, because destroying one frame
    // can remove several views at once and would invalidate a saved position.
    while (!m_viewList.IsEmpty()) {
        auto* pView = static_cast<CView*>(m_viewList.GetHead());
        // A view without a window has no frame to close; it is merely taken off the list below.
        CFrameWnd* pFrame = pView && pView->GetSafeHwnd() ? pView->GetParentFrame() : nullptr;
        if (pFrame) {
            PreCloseFrame(pFrame);
            pFrame->DestroyWindow();
        } else if (pView && pView->GetSafeHwnd()) {
            pView->DestroyWindow();
        }
        // A view that stayed (not deleted with its window) leaves the list here.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView)
            RemoveView(pView);
    }
    m_bAutoDelete = bAutoDelete;
    // Called here and not left to the destructor, because a virtual call made from ~CDocument
    // would no longer reach a derived class's DeleteContents.
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

// Returns TRUE if pFrameArg may close. As soon as one view is found in a different frame the
// document stays visible there, so no question is asked.
BOOL CDocument::CanCloseFrame(CFrameWnd* pFrameArg)
{
    // Only the last frame of the document asks to save.
    POSITION pos = GetFirstViewPosition();
    while (pos) {
        CView* pView = GetNextView(pos);
        CFrameWnd* pFrame = pView ? pView->GetParentFrame() : nullptr;
        if (pFrame && pFrame != pFrameArg)
            return TRUE;
    }
    return SaveModified();
}

// Returns TRUE when the caller may go on and discard or close the document, FALSE when it must
// stop. An unmodified document passes without a question.
BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    // The name in the prompt is the file name if there is a path, otherwise the title, otherwise
    // the untitled name.
    CString name = m_strPathName.IsEmpty() ? m_strTitle : FileTitleOf(m_strPathName);
    if (name.IsEmpty())
        name = UntitledName();
    CString prompt;
    AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        // The save result is passed on, so a save that fails also stops the close and the changes
        // are not lost.
        return DoFileSave();
    // "No" lets the caller continue, but the modified flag remains set.
    default:
        return TRUE;
    }
}

BOOL CDocument::DoFileSave()
{
    return DoSave(m_strPathName.IsEmpty() ? nullptr : static_cast<LPCTSTR>(m_strPathName));
}

// Writes the document to the given path. With bReplace the document then takes that path and title
// as its own; without it only a copy is written and the document keeps its old path.
BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    CString newName = lpszPathName ? lpszPathName : L"";
    if (newName.IsEmpty()) {
        // No file chooser here: a document without a path cannot be saved.
        return FALSE;
    }
    if (!OnSaveDocument(newName))
        return FALSE;
    // The path changes only after a successful write, so a failed save leaves the document tied to
    // its previous file.
    if (bReplace)
        SetPathName(newName);
    return TRUE;
}

HMENU CDocument::GetDefaultMenu()
{
    return nullptr;
}

HACCEL CDocument::GetDefaultAccelerator()
{
    return nullptr;
}

// Commands are offered to the document's own message map first and then to its template, so the
// document's handler wins when both have one.
BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    // This may delete the document, so it has to be the last statement.
    OnCloseDocument();
}

void CDocument::OnFileSave()
{
    DoFileSave();
}

void CDocument::OnFileSaveAs()
{
    DoSave(nullptr);
}

// ---- CDocTemplate ---------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass),
      m_bAutoDelete(TRUE)
{
}

CDocTemplate::~CDocTemplate() = default;

// Loads the newline-separated description string that GetDocString cuts up. A string already
// present is kept, so repeated calls do no extra work.
void CDocTemplate::LoadTemplate()
{
    if (m_strDocStrings.IsEmpty())
        m_strDocStrings = platform::ui::frame::LoadResString(m_nIDResource);
}

// The base class only sets the back pointer; the derived templates also record the document so
// that they can enumerate it.
void CDocTemplate::AddDocument(CDocument* pDoc)
{
    if (pDoc)
        pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    // The check keeps a template from cutting the link of a document that belongs to another one.
    if (pDoc && pDoc->m_pDocTemplate == this)
        pDoc->m_pDocTemplate = nullptr;
}

// Returns TRUE even if the requested part does not exist, in which case rString is empty. Callers
// have to test the string as well as the result.
BOOL CDocTemplate::GetDocString(CString& rString, enum DocStringIndex index) const
{
    rString = DocSubString(m_strDocStrings, int(index));
    return TRUE;
}

// Creates the document from its runtime class and registers it with this template. Null means that
// there is no class or that creation failed; the message to the user is left to the caller.
CDocument* CDocTemplate::CreateNewDocument()
{
    if (!m_pDocClass)
        return nullptr;
    auto* pDocument = static_cast<CDocument*>(m_pDocClass->CreateObject());
    if (!pDocument)
        return nullptr;
    AddDocument(pDocument);
    return pDocument;
}

// The context tells the frame which view class to create and which document to attach it to. It
// lives on the stack, so it is valid only while LoadFrame runs.
CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    if (!m_pFrameClass)
        return nullptr;
    auto* pFrame = static_cast<CFrameWnd*>(m_pFrameClass->CreateObject());
    if (!pFrame)
        return nullptr;
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;  // the frame deleted itself
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    if (pFrame)
        pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

// Stops at the first document whose SaveModified returns FALSE, for example on Cancel. Documents
// handled before that keep the result of their own answer.
BOOL CDocTemplate::SaveAllModified()
{
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        CDocument* pDoc = GetNextDoc(pos);
        if (pDoc && !pDoc->SaveModified())
            return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL bEndSession)
{
    (void)bEndSession;
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        // GetNextDoc moves pos past the document first, since OnCloseDocument may delete it and
        // take its entry out of the template's list.
        CDocument* pDoc = GetNextDoc(pos);
        if (pDoc)
            pDoc->OnCloseDocument();
    }
}

CDocument* CDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bAddToMRU, BOOL bMakeVisible)
{
    (void)bAddToMRU;
    return OpenDocumentFile(lpszPathName, bMakeVisible);
}

// Rates how well this template suits a path. A document already open under the same path, ignoring
// case, beats everything and is handed back in rpDocMatch; then comes a matching extension, then
// yesAttemptForeign, so a template without an extension can still open a file.
CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch)
{
    rpDocMatch = nullptr;
    POSITION pos = GetFirstDocPosition();
    while (pos) {
        CDocument* pDoc = GetNextDoc(pos);
        if (pDoc && lpszPathName && pDoc->GetPathName().CompareNoCase(lpszPathName) == 0) {
            rpDocMatch = pDoc;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    GetDocString(ext, filterExt);
    if (!ext.IsEmpty() && lpszPathName) {
        CString path(lpszPathName);
        int semi = ext.Find(L';');
        // Of several extensions only the first counts: ".txt;.log" is cut to ".txt".
        if (semi >= 0)
            ext = ext.Left(semi);
        // Compares the end of the path without regard to case, so "C:\A.TXT" matches ".txt". The
        // length test rules out paths shorter than the extension.
        if (path.GetLength() >= ext.GetLength() && path.Right(ext.GetLength()).CompareNoCase(ext) == 0)
            return yesAttemptNative;
    }
    return yesAttemptForeign;
}

BOOL CDocTemplate::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- CSingleDocTemplate -----------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass), m_pOnlyDoc(nullptr)
{
}

// The base version is called by name because only the back pointer must go: a document that
// outlives the template must not call into it from its destructor.
CSingleDocTemplate::~CSingleDocTemplate()
{
    if (m_pOnlyDoc && m_pOnlyDoc->GetDocTemplate() == this)
        CDocTemplate::RemoveDocument(m_pOnlyDoc);
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    if (m_pOnlyDoc == pDoc)
        m_pOnlyDoc = nullptr;
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const
{
    // There is no list here, so the value 1 serves as a mark for "before the only document". It is
    // not a real address and must be passed only to this class's GetNextDoc.
    return m_pOnlyDoc ? reinterpret_cast<POSITION>(1) : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const
{
    CDocument* pDoc = rPos == reinterpret_cast<POSITION>(1) ? m_pOnlyDoc : nullptr;
    // Ends the caller's loop after one round.
    rPos = nullptr;
    return pDoc;
}

// Opens a file, or makes a new document when lpszPathName is null. This template holds one
// document at a time, so an existing one is reused together with the main frame instead of
// creating a second. Returns null on failure or if the user cancels the save question.
CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDocument = nullptr;
    CFrameWnd* pFrame = nullptr;
    BOOL bCreated = FALSE;
    if (m_pOnlyDoc) {
        pDocument = m_pOnlyDoc;
        // Must come before anything is changed: the old contents are about to be replaced, and
        // Cancel has to leave them as they are.
        if (!pDocument->SaveModified())
            return nullptr;
        CWnd* pMain = AfxGetMainWnd();
        pFrame = pMain && pMain->IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(pMain) : nullptr;
    } else {
        pDocument = CreateNewDocument();
        bCreated = TRUE;
    }
    if (!pDocument) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    // Reached for a new document, or for an existing one when the main window is not a CFrameWnd.
    if (!pFrame) {
        BOOL bAutoDelete = pDocument->m_bAutoDelete;
        // If creating the frame fails after a view was attached, losing that view must not delete
        // the document; it is deleted explicitly below, and a second delete would corrupt memory.
        pDocument->m_bAutoDelete = FALSE;
        pFrame = CreateNewFrame(pDocument, nullptr);
        pDocument->m_bAutoDelete = bAutoDelete;
        if (!pFrame) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            delete pDocument;
            return nullptr;
        }
    }
    if (!lpszPathName) {
        SetDefaultTitle(pDocument);
        if (!bMakeVisible)
            pDocument->m_bEmbedded = TRUE;
        if (!pDocument->OnNewDocument()) {
            // A frame created in this call is torn down again; a frame that existed before stays
            // open.
            if (bCreated)
                pFrame->DestroyWindow();
            return nullptr;
        }
    } else {
        // The flag is remembered because opening starts from an unmodified state. If a reused
        // document fails to open the file, it gets its earlier flag back, so changes the user
        // chose not to save still count as unsaved.
        BOOL bWasModified = pDocument->IsModified();
        pDocument->SetModifiedFlag(FALSE);
        if (!pDocument->OnOpenDocument(lpszPathName)) {
            if (bCreated)
                pFrame->DestroyWindow();
            else
                pDocument->SetModifiedFlag(bWasModified);
            return nullptr;
        }
        // Set only after a successful open, so a failed one does not give the document the path of
        // a file it never loaded.
        pDocument->SetPathName(lpszPathName);
    }
    CWinThread* pThread = AfxGetThread();
    // Only a newly created frame can become the main window, and only if the thread has none yet.
    if (bCreated && pThread && !pThread->m_pMainWnd)
        pThread->m_pMainWnd = pFrame;
    // Comes last so that the views get their first update when the document already has its
    // contents and title.
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString strDocName;
    if (!GetDocString(strDocName, docName) || strDocName.IsEmpty())
        strDocName = UntitledName();
    pDocument->SetTitle(strDocName);
}

// ---- CMultiDocTemplate -------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass), m_hMenuShared(nullptr), m_hAccelTable(nullptr),
      m_nUntitledCount(0)
{
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    POSITION pos = m_docList.GetHeadPosition();
    while (pos) {
        auto* pDoc = static_cast<CDocument*>(m_docList.GetNext(pos));
        // As the base version leaves m_docList alone, the list can be walked while the links are
        // cut.
        if (pDoc && pDoc->GetDocTemplate() == this)
            CDocTemplate::RemoveDocument(pDoc);
    }
    // A menu attached to a window is destroyed along with that window, so the handle may already
    // be dead here.
    if (m_hMenuShared && ::IsMenu(m_hMenuShared))
        ::DestroyMenu(m_hMenuShared);
    if (m_hAccelTable)
        ::DestroyAcceleratorTable(m_hAccelTable);
}

void CMultiDocTemplate::LoadTemplate()
{
    CDocTemplate::LoadTemplate();
    // The menu handle doubles as the "already loaded" mark. Without a resource ID there is nothing
    // to load.
    if (m_nIDResource && !m_hMenuShared) {
        m_hMenuShared = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(m_nIDResource));
        m_hAccelTable = ::LoadAcceleratorsW(AfxGetResourceHandle(), MAKEINTRESOURCEW(m_nIDResource));
    }
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc)
{
    CDocTemplate::AddDocument(pDoc);
    if (pDoc && !m_docList.Find(pDoc))
        m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc)
{
    CDocTemplate::RemoveDocument(pDoc);
    if (POSITION pos = pDoc ? m_docList.Find(pDoc) : nullptr)
        m_docList.RemoveAt(pos);
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const
{
    return m_docList.GetHeadPosition();
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const
{
    return static_cast<CDocument*>(m_docList.GetNext(rPos));
}

// Each call creates a new document and a new frame; finding a file that is already open is up to
// CDocManager::OpenDocumentFile. A null path makes an untitled document.
CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* pDocument = CreateNewDocument();
    if (!pDocument) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    BOOL bAutoDelete = pDocument->m_bAutoDelete;
    pDocument->m_bAutoDelete = FALSE;  // kept if the frame fails
    CFrameWnd* pFrame = CreateNewFrame(pDocument, nullptr);
    pDocument->m_bAutoDelete = bAutoDelete;
    if (!pFrame) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        delete pDocument;
        return nullptr;
    }
    if (!lpszPathName) {
        SetDefaultTitle(pDocument);
        if (!bMakeVisible)
            pDocument->m_bEmbedded = TRUE;
        if (!pDocument->OnNewDocument()) {
            // With m_bAutoDelete restored, the document goes away with its last view, so it is not
            // deleted here.
            pFrame->DestroyWindow();
            return nullptr;
        }
        // Counted only after success, so a failed OnNewDocument does not use up a number.
        m_nUntitledCount++;
    } else {
        if (!pDocument->OnOpenDocument(lpszPathName)) {
            pFrame->DestroyWindow();
            return nullptr;
        }
        pDocument->SetPathName(lpszPathName);
    }
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}

// Appends the next number to the template's document name: with "Doc" and a count of 0 the title
// is "Doc1", and after one success "Doc2". The untitled name used as a fallback gets no number.
void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    CString strDocName;
    if (GetDocString(strDocName, docName) && !strDocName.IsEmpty()) {
        CString n;
        n.Format(L"%d", int(m_nUntitledCount + 1));
        strDocName += n;
    } else {
        strDocName = UntitledName();
    }
    pDocument->SetTitle(strDocName);
}

// ---- CDocManager --------------------------------------------------------------------------------------------------
IMPLEMENT_DYNAMIC(CDocManager, CObject)

CDocManager::CDocManager() = default;

CDocManager::~CDocManager()
{
    POSITION pos = m_templateList.GetHeadPosition();
    while (pos) {
        auto* pTemplate = static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
        // Templates with m_bAutoDelete cleared belong to someone else, such as static objects, and
        // are left alone.
        if (pTemplate && pTemplate->m_bAutoDelete)
            delete pTemplate;
    }
    m_templateList.RemoveAll();
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (!pTemplate || m_templateList.Find(pTemplate))
        return;
    // The strings must be loaded before the template is used, because MatchDocType and
    // SetDefaultTitle read them. Null or an already listed template returns earlier, which also
    // prevents a double delete in the destructor.
    pTemplate->LoadTemplate();
    m_templateList.AddTail(pTemplate);
}

POSITION CDocManager::GetFirstDocTemplatePosition() const
{
    return m_templateList.GetHeadPosition();
}

CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& pos) const
{
    return static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
}

// FALSE from one template ends the walk, so a single Cancel stops the whole operation and no
// further questions appear.
BOOL CDocManager::SaveAllModified()
{
    POSITION pos = m_templateList.GetHeadPosition();
    while (pos) {
        auto* pTemplate = static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
        if (pTemplate && !pTemplate->SaveAllModified())
            return FALSE;
    }
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL bEndSession)
{
    POSITION pos = m_templateList.GetHeadPosition();
    while (pos) {
        auto* pTemplate = static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
        if (pTemplate)
            pTemplate->CloseAllDocuments(bEndSession);
    }
}

int CDocManager::GetOpenDocumentCount()
{
    int n = 0;
    POSITION pos = m_templateList.GetHeadPosition();
    while (pos) {
        auto* pTemplate = static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
        POSITION p2 = pTemplate ? pTemplate->GetFirstDocPosition() : nullptr;
        while (p2) {
            // Called only to advance p2; the document itself is not needed for the count.
            pTemplate->GetNextDoc(p2);
            ++n;
        }
    }
    return n;
}

void CDocManager::OnFileNew()
{
    if (m_templateList.IsEmpty()) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return;
    }
    // With several templates MFC asks which one; the first is taken here.
    auto* pTemplate = static_cast<CDocTemplate*>(m_templateList.GetHead());
    pTemplate->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen()
{
    // No file chooser is shown here; programs open documents by path.
}

CDocument* CDocManager::OpenDocumentFile(LPCTSTR lpszFileName)
{
    return OpenDocumentFile(lpszFileName, TRUE);
}

// Asks each template to rate the path and opens it with the best one, or returns the document that
// already has this path. A null or empty name gives null without a message.
CDocument* CDocManager::OpenDocumentFile(LPCTSTR lpszFileName, BOOL bAddToMRU)
{
    (void)bAddToMRU;
    if (!lpszFileName || !*lpszFileName)
        return nullptr;
    CDocTemplate* pBestTemplate = nullptr;
    CDocument* pOpenDocument = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    POSITION pos = m_templateList.GetHeadPosition();
    while (pos) {
        auto* pTemplate = static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
        CDocument* pOpen = nullptr;
        CDocTemplate::Confidence match = pTemplate->MatchDocType(lpszFileName, pOpen);
        // The strict comparison lets the earlier template win a tie: if two both answer
        // yesAttemptForeign, the one added first opens the file.
        if (match > bestMatch) {
            bestMatch = match;
            pBestTemplate = pTemplate;
        }
        // Nothing can rate higher, so the remaining templates need not be asked.
        if (match == CDocTemplate::yesAlreadyOpen) {
            pOpenDocument = pOpen;
            break;
        }
    }
    if (pOpenDocument) {
        // Already open: bring its first frame forward.
        POSITION vpos = pOpenDocument->GetFirstViewPosition();
        if (vpos) {
            CView* pView = pOpenDocument->GetNextView(vpos);
            if (CFrameWnd* pFrame = pView ? pView->GetParentFrame() : nullptr) {
                pFrame->ActivateFrame();
                // In an MDI program the document's frame sits inside the main frame, which has to
                // be activated too.
                if (CFrameWnd* pApp = pFrame->GetParentFrame())
                    pApp->ActivateFrame();
            }
        }
        return pOpenDocument;
    }
    if (!pBestTemplate) {
        AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC);
        return nullptr;
    }
    return pBestTemplate->OpenDocumentFile(lpszFileName);
}

BOOL CDocManager::OnDDECommand(LPTSTR)
{
    return FALSE;
}

// ---- CWinApp: document/view additions -------------------------------------------------------------------------------
void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    // The manager is created with the first template, so programs without documents never have
    // one; the other CWinApp functions here therefore test m_pDocManager first. The deleter is
    // registered before the object exists.
    if (!m_pDocManager) {
        platform::mfc::SetDocManagerDeleter([](CDocManager* p) { delete p; });
        m_pDocManager = new CDocManager;
    }
    m_pDocManager->AddDocTemplate(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    return m_pDocManager ? m_pDocManager->GetFirstDocTemplatePosition() : nullptr;
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const
{
    return m_pDocManager ? m_pDocManager->GetNextDocTemplate(pos) : nullptr;
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName)
{
    return m_pDocManager ? m_pDocManager->OpenDocumentFile(lpszFileName) : nullptr;
}

BOOL CWinApp::SaveAllModified()
{
    // With no manager there is nothing to save, and TRUE lets the caller continue.
    return m_pDocManager ? m_pDocManager->SaveAllModified() : TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    if (m_pDocManager)
        m_pDocManager->CloseAllDocuments(bEndSession);
}

int CWinApp::GetOpenDocumentCount()
{
    return m_pDocManager ? m_pDocManager->GetOpenDocumentCount() : 0;
}

void CWinApp::OnFileNew()
{
    if (m_pDocManager)
        m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen()
{
    if (m_pDocManager)
        m_pDocManager->OnFileOpen();
}

void CWinApp::OnFilePrintSetup()
{
    CPrintDialog pd(TRUE);
    pd.DoModal();
}

namespace {

// Windows' command-line splitting: blanks separate, quotes group, backslashes before a quote escape.
std::vector<std::wstring> SplitCommandLine(const wchar_t* s)
{
    std::vector<std::wstring> out;
    if (!s)
        return out;
    size_t i = 0, n = wcslen(s);
    while (i < n) {
        // Any run of blanks between arguments counts as one separator; blanks at the end of the
        // line add no argument.
        while (i < n && (s[i] == L' ' || s[i] == L'\t'))
            ++i;
        if (i >= n)
            break;
        std::wstring arg;
        bool quoted = false;
        // A blank ends the argument only outside quotes. An unclosed quote therefore takes in the
        // rest of the line.
        while (i < n && (quoted || (s[i] != L' ' && s[i] != L'\t'))) {
            // Backslashes are counted first because their meaning depends on whether a quote
            // follows them.
            size_t slashes = 0;
            while (i < n && s[i] == L'\\') {
                ++slashes;
                ++i;
            }
            if (i < n && s[i] == L'"') {
                // Before a quote, each pair of backslashes stands for one. An odd one left over
                // makes the quote literal: three backslashes and a quote give one backslash and a
                // quote character, while two and a quote give one backslash and switch quoting.
                arg.append(slashes / 2, L'\\');
                if (slashes % 2) {
                    arg += L'"';
                } else if (quoted && i + 1 < n && s[i + 1] == L'"') {
                    // Inside quotes a doubled quote stands for one quote character: "a""b" yields
                    // a"b. The extra step here and the common one below consume both.
                    arg += L'"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                // Without a following quote the backslashes are ordinary characters, so C:\dir
                // stays unchanged.
                arg.append(slashes, L'\\');
                if (i < n && (quoted || (s[i] != L' ' && s[i] != L'\t')))
                    arg += s[i++];
            }
        }
        // Also reached for a bare pair of quotes, which yields an empty argument instead of
        // vanishing.
        out.push_back(arg);
    }
    return out;
}

} // namespace

// Feeds the arguments one by one to rCmdInfo. An empty or null command line makes no ParseParam
// call at all, so rCmdInfo keeps its constructor values, with FileNew as the command.
void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    std::vector<std::wstring> args = SplitCommandLine(m_lpCmdLine);
    for (size_t i = 0; i < args.size(); ++i) {
        const wchar_t* p = args[i].c_str();
        BOOL bFlag = FALSE;
        BOOL bLast = i + 1 == args.size();
        if (p[0] == L'-' || p[0] == L'/') {
            bFlag = TRUE;
            // One leading character is removed: "-p" and "/p" both arrive as the flag "p".
            ++p;
        }
        rCmdInfo.ParseParam(p, bFlag, bLast);
    }
}

// Carries out the command found by ParseCommandLine. FALSE tells the caller not to go on running,
// either because the command failed or because it was one that ends the program.
BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    BOOL bResult = TRUE;
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // The command goes through the message map first, so a program's own ID_FILE_NEW handler
        // takes precedence; OnFileNew is called directly only if nobody handled it.
        if (!AfxGetApp()->OnCmdMsg(ID_FILE_NEW, 0, nullptr, nullptr))
            OnFileNew();
        // Neither route returns a result, so the existence of a main window is the sign of
        // success.
        if (!m_pMainWnd)
            bResult = FALSE;
        break;
    case CCommandLineInfo::FileOpen:
        if (!OpenDocumentFile(rCmdInfo.m_strFileName))
            bResult = FALSE;
        break;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo: {
        CDocument* pDoc = OpenDocumentFile(rCmdInfo.m_strFileName);
        if (!pDoc)
            return FALSE;
        if (m_pMainWnd)
            m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        bResult = FALSE;  // print and quit
        break;
    }
    case CCommandLineInfo::AppRegister:
    case CCommandLineInfo::AppUnregister:
        bResult = FALSE;
        break;
    default:
        break;
    }
    return bResult;
}

// ---- CCommandLineInfo ------------------------------------------------------------------------------------------------
CCommandLineInfo::CCommandLineInfo()
    : m_bShowSplash(TRUE), m_bRunEmbedded(FALSE), m_bRunAutomated(FALSE), m_nShellCommand(FileNew)
{
}

CCommandLineInfo::~CCommandLineInfo() = default;

// ParseLast runs after each parameter, flag or not, but acts only on the last one, when everything
// it depends on has been seen.
void CCommandLineInfo::ParseParam(const TCHAR* pszParam, BOOL bFlag, BOOL bLast)
{
    if (bFlag)
        ParseParamFlag(CStringA(CString(pszParam)).GetString());
    else
        ParseParamNotFlag(pszParam);
    ParseLast(bLast);
}

void CCommandLineInfo::ParseParamFlag(const char* pszParam)
{
    // Compares the whole word and ignores case, so "PT" is found and "p" does not match "pt".
    // Flags not listed are silently ignored.
    auto is = [&](const char* s) { return strcasecmp(pszParam, s) == 0; };
    if (is("pt"))
        m_nShellCommand = FilePrintTo;
    else if (is("p"))
        m_nShellCommand = FilePrint;
    else if (is("Register") || is("Regserver"))
        m_nShellCommand = AppRegister;
    else if (is("Unregister") || is("Unregserver"))
        m_nShellCommand = AppUnregister;
    else if (is("dde"))
        m_nShellCommand = FileDDE;
    else if (is("Embedding")) {
        // Unlike the flags above, this leaves m_nShellCommand as it is.
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (is("Automation")) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    }
}

// Fills the names in order of arrival: file first and then, only after a "pt" flag, printer,
// driver and port. "/pt a.txt P D X" gives file a.txt, printer P, driver D and port X. The flag
// has to come before the second name, since extra names are dropped without it.
void CCommandLineInfo::ParseParamNotFlag(const TCHAR* pszParam)
{
    if (m_strFileName.IsEmpty())
        m_strFileName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
        m_strDriverName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
        m_strPortName = pszParam;
}

void CCommandLineInfo::ParseLast(BOOL bLast)
{
    if (bLast) {
        // A file name without a command flag means "open it": "a.txt" alone turns FileNew into
        // FileOpen, while "/p a.txt" stays FilePrint.
        if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
            m_nShellCommand = FileOpen;
        m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
    }
}
