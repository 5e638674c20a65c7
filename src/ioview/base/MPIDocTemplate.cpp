/*
 * Builds page frames that share the template's first document, and looks them up by index or
 * pointer. CreateMPIChildFrame lends the template the resource id, menu and accelerators of the
 * wanted page, loads the frame, then puts the old values back. Handles it loads stay in two maps,
 * so later frames of the same id reuse them, and the destructor frees them. A document must
 * already be in the template before a frame can be made.
 */
#include "ioview/base/MPIDocTemplate.h"

#include "ioview/base/MPIChildFrame.h"

IMPLEMENT_DYNAMIC(CMPIDocTemplate, CMultiDocTemplate)

CMPIDocTemplate::CMPIDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass)
    : CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, nullptr)
{
}

CMPIDocTemplate::~CMPIDocTemplate()
{
    POSITION pos = m_mapMenus.GetStartPosition();
    while (pos) {
        WORD wId = 0;
        void* pMenu = nullptr;
        m_mapMenus.GetNextAssoc(pos, wId, pMenu);
        // IsMenu skips a handle that no longer names a menu, such as one already destroyed with a
        // window that held it.
        if (pMenu && ::IsMenu(static_cast<HMENU>(pMenu)))
            ::DestroyMenu(static_cast<HMENU>(pMenu));
    }
    m_mapMenus.RemoveAll();
    pos = m_mapAccels.GetStartPosition();
    while (pos) {
        WORD wId = 0;
        void* pAccel = nullptr;
        m_mapAccels.GetNextAssoc(pos, wId, pAccel);
        if (pAccel)
            ::DestroyAcceleratorTable(static_cast<HACCEL>(pAccel));
    }
    m_mapAccels.RemoveAll();
}

CDocument* CMPIDocTemplate::CreateNewDocument()
{
    CDocument* pDoc = CMultiDocTemplate::CreateNewDocument();
    if (pDoc && !pDoc->OnNewDocument()) {
        // The base call has already listed the document here. RemoveDocument takes it off the list
        // and clears its link to the template before it is deleted, so GetFirstDocPosition cannot
        // reach a dead document.
        RemoveDocument(pDoc);
        delete pDoc;
        return nullptr;
    }
    return pDoc;
}

CDocument* CMPIDocTemplate::OpenDocumentFile(LPCTSTR, BOOL)
{
    POSITION pos = GetFirstDocPosition();
    return pos ? GetNextDoc(pos) : nullptr;
}

HMENU CMPIDocTemplate::GetCachedMenu(UINT nId) const
{
    void* p = nullptr;
    // Keys are the low 16 bits of the id, cut the same way when stored: 65664 (0x10080) finds the
    // entry of 128.
    return m_mapMenus.Lookup(WORD(nId), p) ? static_cast<HMENU>(p) : nullptr;
}

HACCEL CMPIDocTemplate::GetCachedAccel(UINT nId) const
{
    void* p = nullptr;
    return m_mapAccels.Lookup(WORD(nId), p) ? static_cast<HACCEL>(p) : nullptr;
}

CMPIChildFrame* CMPIDocTemplate::CreateMPIChildFrame(CMPIDocTemplate* pTemplate, UINT nId)
{
    if (!pTemplate)
        return nullptr;
    POSITION pos = pTemplate->GetFirstDocPosition();
    CDocument* pDoc = pos ? pTemplate->GetNextDoc(pos) : nullptr;
    if (!pDoc)
        return nullptr;

    // The frame takes the menu and accelerators of its id while it is made.
    const UINT nSavedId = pTemplate->m_nIDResource;
    const HMENU hSavedMenu = pTemplate->m_hMenuShared;
    const HACCEL hSavedAccel = pTemplate->m_hAccelTable;
    pTemplate->m_nIDResource = nId;
    HMENU hMenu = pTemplate->GetCachedMenu(nId);
    // Only a successful load is cached. After a failure the template's own menu stays in place,
    // and the next call for this id tries again.
    if (!hMenu && (hMenu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(nId))) != nullptr)
        pTemplate->m_mapMenus.SetAt(WORD(nId), hMenu);
    if (hMenu)
        pTemplate->m_hMenuShared = hMenu;
    HACCEL hAccel = pTemplate->GetCachedAccel(nId);
    if (!hAccel && (hAccel = ::LoadAccelerators(AfxGetResourceHandle(), MAKEINTRESOURCE(nId))) != nullptr)
        pTemplate->m_mapAccels.SetAt(WORD(nId), hAccel);
    if (hAccel)
        pTemplate->m_hAccelTable = hAccel;

    CCreateContext context;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewDocTemplate = pTemplate;
    auto* pFrame = static_cast<CMPIChildFrame*>(pTemplate->m_pFrameClass->CreateObject());
    // A frame whose window was made and failed has deleted itself with it.
    const BOOL bLoaded = pFrame && pFrame->LoadFrame(nId, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, NULL, &context);
    // Restored before the result is tested, so failure also leaves the template unchanged. The
    // base destructor destroys m_hMenuShared; a cached menu left there would have two owners.
    pTemplate->m_nIDResource = nSavedId;
    pTemplate->m_hMenuShared = hSavedMenu;
    pTemplate->m_hAccelTable = hSavedAccel;
    if (!bLoaded)
        return nullptr;

    CString StrTitle;
    if (StrTitle.LoadString(nId))
        pFrame->SetTitle(StrTitle);
    pTemplate->InitialUpdateFrame(pFrame, pDoc, FALSE);
    pFrame->ShowWindow(SW_HIDE);
    // Only frames that loaded get here, so the array holds no null and indexes follow creation
    // order.
    pTemplate->m_aFrames.Add(pFrame);
    return pFrame;
}

CMPIChildFrame* CMPIDocTemplate::GetFrameAt(int iIndex) const
{
    return iIndex >= 0 && iIndex < m_aFrames.GetSize() ? m_aFrames[iIndex] : nullptr;
}

int CMPIDocTemplate::FindFrame(const CMPIChildFrame* pFrame) const
{
    for (int i = 0; i < m_aFrames.GetSize(); ++i)
        if (m_aFrames[i] == pFrame)
            return i;
    return -1;
}
