// The program's document template: one document shared by every page frame, page frames
// made on request for a resource id, and one menu and accelerator table per id, loaded
// once and kept until the template goes. UI thread only.
#pragma once

#include "afx.h"
#include "afxframe.h"

class CMPIChildFrame;

class CMPIDocTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(CMPIDocTemplate)
public:
    // Child frames build their own content: the template has no view class.
    CMPIDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass);
    // Destroys every menu and accelerator table it loaded.
    ~CMPIDocTemplate() override;

    // The document's OnNewDocument runs; a document that refuses it is deleted (null).
    CDocument* CreateNewDocument() override;
    // The program has one document and opens no files: always that document (or null).
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    using CMultiDocTemplate::OpenDocumentFile;

    // A hidden page frame for resource nId over the template's document, with the menu and
    // accelerators of nId (the template's own when nId has none); null without a document
    // or when the frame cannot be made.
    static CMPIChildFrame* CreateMPIChildFrame(CMPIDocTemplate* pTemplate, UINT nId);
    CMPIChildFrame* GetFrameAt(int iIndex) const;
    int FindFrame(const CMPIChildFrame* pFrame) const;

    // The menu and accelerator table kept for a resource id (null when none was loaded).
    HMENU GetCachedMenu(UINT nId) const;
    HACCEL GetCachedAccel(UINT nId) const;

private:
    CMapWordToPtr m_mapMenus;   // resource id -> menu
    CMapWordToPtr m_mapAccels;  // resource id -> accelerator table
    CArray<CMPIChildFrame*, CMPIChildFrame*> m_aFrames;  // in creation order; not owned
};
