// The page child frame and the document template that makes it. A page frame is an
// MDI child whose content (one default view for now; splitters come with the view
// framework) is built from its "ChildFrame" layout element.
#pragma once

#include "afx.h"
#include "afxframe.h"

class CIoViewBase;
class CPlexarView;
class CWrapView;
class TiXmlElement;

// Sent to a page frame: toggle between maximised and restored.
enum : UINT { UM_ChildFrameToggleMax = 0xC37 };

class CMPIChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CMPIChildFrame)
public:
    CMPIChildFrame();
    ~CMPIChildFrame() override;

    // ---- layout element ----
    static const char* GetXmlElementValue() { return "ChildFrame"; }
    // Restores the frame from a "ChildFrame" element; the content's result (0: wrong
    // element or no usable content).
    int FromXml(TiXmlElement* pElement);
    // The element of a new blank frame: one default view (with no views when bEmpty),
    // placed 24/40 pixels into rcBase (or at the origin when that would leave the main
    // window). Returns StrXml as well.
    static CString MakeDefaultXml(CString& StrXml, int bEmpty, const CRect& rcBase, CIoViewBase* pView = nullptr);
    // The frame's "ChildFrame" element: placement, group, lock flags, then one element per
    // direct child window (default views; splitters come with the view framework), with
    // iZIndex as its "zindex". With a path the text is also saved there (UTF-8, replaced
    // atomically). An empty text on failure, with the reason in *pStrError: no child
    // window ("查找不到当前激活子框架"), a child that cannot be saved ("当前窗体类型不支持保存")
    // or a failed save. The face attributes come with the face scheme.
    CString ToXml(int iZIndex = 0, LPCTSTR lpszPath = nullptr, CString* pStrError = nullptr);
    // Creates a default view from its element: as the frame's own pane without a parent,
    // else as a child of pParent with the pane index as control id. The view's read result.
    int CreatePlexarViewFromXml(TiXmlElement* pElement, CWnd* pParent, int iPane);

    // ---- page ----
    const CString& GetCfmName() const { return m_StrCfmName; }
    void SetCfmName(const CString& StrName) { m_StrCfmName = StrName; }
    BOOL IsLockedSplit() const { return m_bLockSplit; }
    void SetLockedSplit(bool bLock) { m_bLockSplit = bLock ? TRUE : FALSE; }
    bool IsLockGroupId() const { return m_bLockGroupId; }
    // Turn the lockGroupId flag on or off and tell each view manager of the page; nothing
    // (false) when the frame refuses the change (while its layout is being read).
    bool LockGroupIdOn() { return ChangeLockGroupId(true); }
    bool LockGroupIdOff() { return ChangeLockGroupId(false); }
    int GetGroupId() const { return m_iGroupId; }
    BOOL IsCrossLink() const { return m_bCrossLink; }
    bool IsMaxSizeState() const { return m_bMaxSize; }
    // The skin the page's face follows; the main frame gives a named page the skin in force
    // when every view's skin is applied again. -1 until it is given one.
    int GetSkinType() const { return m_iSkinType; }
    void SetSkinType(int iSkinType) { m_iSkinType = iSkinType; }
    bool IsLoadingFromXml() const { return m_bLoadingXml; }

    // The page's active view; null makes the first default view of the page active.
    void SetActiveIoView(CIoViewBase* pView);
    CIoViewBase* GetActiveIoView() const { return m_pActiveIoView; }
    // The page keeps the title its layout gives it.
    void SetChildFrameTitle(const CString& StrTitle, bool bForce = false) { (void)StrTitle, (void)bForce; }
    // The first default view of the page, null when none.
    CPlexarView* GetFirstPlexarView() const;
    // A visible wrapper view (CWrapView) as a child of pParent with that control id, for a
    // view hosted directly (a container's cell); null when it cannot be made.
    CWrapView* CreateWrapView(CWnd* pParent, UINT nID);

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    // A page keeps the text its layout leaves (none): not the document's name.
    void OnUpdateFrameTitle(BOOL) override {}
    afx_msg LRESULT OnToggleMax(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    virtual bool CanChangeLockGroupId() const { return !m_bLoadingXml; }

private:
    bool ChangeLockGroupId(bool bLock);

    CString m_StrCfmName;
    BOOL m_bLockSplit = FALSE;
    bool m_bLockGroupId = true;
    int m_iGroupId = 1;
    BOOL m_bCrossLink = FALSE;
    bool m_bMaxSize = false;
    bool m_bLoadingXml = false;
    int m_iSkinType = -1;
    CIoViewBase* m_pActiveIoView = nullptr;
    CCreateContext m_Context;  // the creation context, kept for the views built later
};

class CMPIDocTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(CMPIDocTemplate)
public:
    // Child frames build their own content: the template has no view class.
    CMPIDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass);

    // The document's OnNewDocument runs; a document that refuses it is deleted (null).
    CDocument* CreateNewDocument() override;
    // The program has one document and opens no files: always that document (or null).
    CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE) override;
    using CMultiDocTemplate::OpenDocumentFile;

    // A hidden page frame for resource nId over the template's document; null without a
    // document or when the frame cannot be made.
    static CMPIChildFrame* CreateMPIChildFrame(CMPIDocTemplate* pTemplate, UINT nId);
    CMPIChildFrame* GetFrameAt(int iIndex) const;
    int FindFrame(const CMPIChildFrame* pFrame) const;

private:
    CArray<CMPIChildFrame*, CMPIChildFrame*> m_aFrames;  // in creation order; not owned
};
