// The page child frame. Every page the user opens is one MDI child of the main frame
// without a caption: a 4-pixel border in the skin's colours around a tree of panes
// (two-pane and tab splitters of the control kit, with default views at the leaves,
// each holding one view manager). The frame reads and writes that tree as its
// "ChildFrame" layout element, splits and closes panes, and gives the views inside it
// their group settings, split lock and menu filters. UI thread only.
#pragma once

#include "afx.h"
#include "afxframe.h"

#include <map>
#include <vector>

class CIoViewBase;
class CIoViewManager;
class CMerch;
class CPlexarView;
class CWrapView;
class CMenu;
class TiXmlElement;
struct T_ChildFrameFaceObject;

// Messages a page frame answers besides those of the splitters (see ctrlpack/BiSplitterWnd.h).
enum : UINT {
    UM_ChildFrameToggleMax = 0xC37,    // maximise or restore
    UM_ChildFrameToggleMin = 0xC38,    // minimise or restore
    UM_ChildFrameAlive = 0x707,        // answers 1
    UM_ChildFrameIsLoading = 0x906     // answers the loading flag
};

class CMPIChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CMPIChildFrame)
public:
    // The timer that re-lays out the frame's two-pane splitters.
    static constexpr UINT_PTR kRelayoutTimer = 123458;
    // Width of the frame's own border.
    static constexpr int kBorder = 4;

    CMPIChildFrame();
    ~CMPIChildFrame() override;

    // ---- layout element ----
    static const char* GetXmlElementValue() { return "ChildFrame"; }
    // Restores the frame from a "ChildFrame" element; the content's result (0: wrong
    // element or no usable content). What can be read is built; IsLayoutIncomplete
    // then says that parts were left out.
    int FromXml(TiXmlElement* pElement);
    // The element of a new blank frame: one default view (with no views when bEmpty),
    // placed 24/40 pixels into rcBase (or at the origin when that would leave the main
    // window). Returns StrXml as well.
    static CString MakeDefaultXml(CString& StrXml, int bEmpty, const CRect& rcBase, CIoViewBase* pView = nullptr);
    // The frame's "ChildFrame" element: placement, group, lock flags and face, then one
    // element per direct child window, with iZIndex as its "zindex". With a path the text
    // is also saved there (UTF-8, replaced atomically). An empty text on failure, with the
    // reason in *pStrError: no child window ("查找不到当前激活子框架"), a child that cannot be
    // saved ("当前窗体类型不支持保存") or a failed save.
    CString ToXml(int iZIndex = 0, LPCTSTR lpszPath = nullptr, CString* pStrError = nullptr);
    // The layout read last left something out (damaged or unknown parts).
    bool IsLayoutIncomplete() const { return m_bLayoutIncomplete; }
    void SetLayoutIncomplete(bool bIncomplete) { m_bLayoutIncomplete = bIncomplete; }

    // ---- face kept with the layout ----
    // The face attributes: the current skin's from the face scheme's entry of this frame,
    // plus what was read for the other skin.
    CString FaceToXml();
    bool ReadFaceFromXml(TiXmlElement* pElement, T_ChildFrameFaceObject& Face);
    // The current-skin colours and fonts of the element; false when a colour or a font
    // property is missing.
    bool ParseFaceObject(TiXmlElement* pElement, T_ChildFrameFaceObject& Face);
    void ReapplySkinFace();
    void ClearSkinFace(int iSkinType);
    CString GetSkinFaceText(int iSkinType) const;

    // ---- panes ----
    // Splits the pane of a default view: iType 1 new view left, 2 right, 3 above, 4 below,
    // 0 as a new tab page. pContext null: the frame's own creation context. 0 when nothing
    // was done.
    int SplitPane(CWnd* pView, CRuntimeClass* pViewClass, int iType, CCreateContext* pContext, double dRatio);
    // Removes the pane of a default view that sits in a two-pane splitter.
    int CloseSplitPane(CWnd* pView);
    int CreateBiSplitterFromXml(TiXmlElement* pElement, CWnd* pParent, int iPane);
    // Creates a default view from its element: as the frame's own pane without a parent,
    // else as a child of pParent with the pane index as control id. The view's read result.
    int CreatePlexarViewFromXml(TiXmlElement* pElement, CWnd* pParent, int iPane);
    int CreateTabSplitFromXml(TiXmlElement* pElement);
    void SetF9MaxState(BOOL bState) { m_bF9MaxState = bState ? TRUE : FALSE; }
    BOOL IsF9MaxState() const { return m_bF9MaxState; }
    CPlexarView* GetF9MaxPlexarView();
    // The smallest group 1..32 that no view manager uses; 0 (with a notice) when all are.
    static int GetFirstFreeGroupId();

    // ---- page ----
    const CString& GetCfmName() const { return m_StrCfmName; }
    void SetCfmName(const CString& StrName) { m_StrCfmName = StrName; }
    // The state word of the page the frame shows; 0 once the frame is unbound from it.
    DWORD GetPageState() const { return m_dwPageState; }
    void SetPageState(DWORD dwState) { m_dwPageState = dwState; }
    bool IsLoadingFromXml() const { return m_bLoadingXml; }
    void SetLoadingFromXml(bool bLoading) { m_bLoadingXml = bLoading; }
    bool IsLoadComplete() const { return m_bLoadComplete; }
    void SetLoadComplete(bool bComplete) { m_bLoadComplete = bComplete; }
    bool IsMaxSizeState() const { return m_bMaxSize; }
    bool IsHistoryTrendFrame() const { return m_bHistoryTrend; }
    void SetHistoryTrendFrame(bool bOn) { m_bHistoryTrend = bOn; }
    // Shows the frame as it is shown now (no code changes the show command kept).
    void RestoreShowCmd();
    // The skin the page's face follows; the main frame gives a named page the skin in force
    // when every view's skin is applied again. -1 until it is given one.
    int GetSkinType() const { return m_iSkinType; }
    void SetSkinType(int iSkinType) { m_iSkinType = iSkinType; }
    // The page keeps the title its layout gives it.
    void SetChildFrameTitle(const CString& StrTitle, bool bForce = false) { (void)StrTitle, (void)bForce; }
    // Views tell the frame their size needs changed; the panes follow on their own.
    void OnChildLayoutChanged() {}

    // ---- group and locks ----
    int GetGroupId() const { return m_iGroupId; }
    // 0, 1..32 or 128..256; other values are ignored.
    void SetGroupId(int iId);
    bool IsLockGroupId() const { return m_bLockGroupId; }
    int GetLockedGroupId() const { return m_bLockGroupId ? m_iGroupId : 0; }
    // Lock or unlock the views' groups (only on a user page); false when refused.
    bool LockGroup();
    bool UnlockGroup();
    // Whether group locking may change on this page (a user page without a system page of
    // the same name); replaceable for pages the page manager does not know.
    virtual bool CanChangeLockGroupId() const;
    int GetCrossLink() const { return m_iCrossLink; }
    BOOL IsCrossLink() const { return m_iCrossLink != 0; }
    BOOL IsLockedSplit() const { return m_bLockSplit; }
    void SetLockedSplit(bool bLock);

    // ---- view managers inside the frame (not owned) ----
    // A manager joins once its window exists (null or windowless ones are ignored) and is
    // listed once, at the end.
    void AddIoViewManager(CIoViewManager* pManager);
    void RemoveIoViewManager(CIoViewManager* pManager);
    // The managers listed, in registration order (one whose window went is dropped).
    const std::vector<CIoViewManager*>& GetIoViewManagers();
    void ActivateIoViewTabByRuntimeClass(CRuntimeClass* pClass);

    // ---- active view ----
    // Makes the default view pWnd is (or, for null, the first one in the frame) active.
    CPlexarView* SetActiveIoView(CWnd* pWnd);
    // The frame's active default view (the one holding an active wrapper view).
    CPlexarView* GetActivePlexarView();
    // The first default view of the page, null when none.
    CPlexarView* GetFirstPlexarView() const;
    // A visible wrapper view (CWrapView) as a child of pParent with that control id, for a
    // view hosted directly (a container's cell); null when it cannot be made.
    CWrapView* CreateWrapView(CWnd* pParent, UINT nID);

    // ---- views' context menus ----
    int RemoveMenuItemsByName(CMenu* pMenu, const std::vector<CString>& aTexts);
    // The same removal for a menu outside a page or of a page not at hand: the layout items
    // and the split and insert pop-ups when bLockSplit, the items named, then the separators
    // that would start the menu or follow another. The number of items deleted.
    static int RemoveMenuItemsByName(CMenu* pMenu, const std::vector<CString>& aTexts, bool bLockSplit);
    static int RemoveCopyPasteMenuItems(CMenu* pMenu);
    static CString GetMenuItemText(CMenu* pMenu, int iPos);

    // ---- CMDIChildWnd ----
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void RecalcLayout(BOOL bNotify = TRUE) override;
    void ActivateFrame(int nCmdShow = -1) override;
    CWnd* GetMessageBar() override;
    void OnUpdateFrameMenu(BOOL bActive, CWnd* pActivateWnd, HMENU hMenuAlt) override;
    using CMDIChildWnd::OnUpdateFrameMenu;
    afx_msg void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);

    // The frame constructed last (null once it is gone).
    static CMPIChildFrame* GetLastConstructed();

    // ---- merchandise lists of view groups (MPIChildFrameGroups.cpp) ----
    // The line-5 view library keeps a list per view group here; a new non-empty list
    // replaces the group's whole, an empty one leaves it.
    void SetGroupMerchs(int iGroupId, const std::vector<CMerch*>& aMerchs);
    // The entry after (bNext) or before pMerch in the group's list, wrapping round; null
    // without a list, without pMerch or when it is not in the list.
    CMerch* GetGroupNextMerch(int iGroupId, bool bNext, const CMerch* pMerch) const;
    bool IsMerchInGroup(int iGroupId, const CMerch* pMerch) const;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    // A page keeps the text its layout leaves (none): not the document's name.
    void OnUpdateFrameTitle(BOOL) override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnNcPaint();
    afx_msg BOOL OnNcActivate(BOOL bActive);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnToggleMax(WPARAM, LPARAM);
    afx_msg LRESULT OnToggleMin(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgSetGroupId(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgCreateViewXml(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgCreateSplitXml(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgAlive(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgIsLoading(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgClosePane(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgIsLockSplit(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgSetF9Max(WPARAM, LPARAM);
    afx_msg LRESULT OnMsgIsF9Max(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    static bool IsGroupIdValidValue(int iId);
    bool ChangeLockGroup(bool bLock);
    int SplitPaneAsTab(CWnd* pView, CRuntimeClass* pViewClass, CCreateContext* pContext);
    CCreateContext* PaneContext(CCreateContext* pContext);
    // The view manager of a default view pane made here joins the frame's list.
    void RegisterPaneManager(CWnd* pPane);

    CString m_StrCfmName;
    DWORD m_dwPageState = 0;
    bool m_bMaxSize = false;
    bool m_bHistoryTrend = false;
    BOOL m_bLockSplit = FALSE;
    BOOL m_bF9MaxState = FALSE;
    bool m_bLoadingXml = false;
    bool m_bLoadComplete = true;
    bool m_bLayoutIncomplete = false;
    int m_iGroupId = 1;
    bool m_bLockGroupId = true;
    int m_iCrossLink = 0;
    int m_iSkinType = -1;
    CCreateContext m_Context;  // the creation context, kept for the panes built later
    bool m_bHasContext = false;
    CString m_StrText;         // the window text, answered by the frame itself once set
    bool m_bTextStored = false;
    std::vector<CIoViewManager*> m_aIoViewManagers;
    std::vector<HWND> m_aIoViewManagerWnds;  // each manager's window when it was listed
    std::map<int, CString> m_mapSkinFaceTexts;
    std::map<int, std::vector<CMerch*>> m_mapGroupMerchs;
};

#include "ioview/base/MPIDocTemplate.h"
