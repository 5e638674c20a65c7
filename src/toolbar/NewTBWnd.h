// The main tool bar: a 52-pixel band under the caption holding three groups of
// window-less skinned buttons: the icon group at the left (toolbar_old.xml, ids
// 11000-11100, with tips), the strip of captioned buttons in the middle (toolbar_new.xml,
// painted and clicked by the strip window CNewTBChildWnd, which scrolls it sideways) and
// the right group (captioned items of FixedType 2). The old style hides the strip window;
// the style is kept per user in ToolbarType.ini and read back at start. The bar keeps the
// strip's check state in line with the active page and routes every button's command to
// the frame, a page or a pop-up list. UI thread only.
#pragma once

#include "afx.h"
#include "ctrlpack/NCButton.h"
#include "ctrlpack/XTipWnd.h"
#include "quotemodel/UiNotify.h"

#include <map>
#include <vector>

namespace Gdiplus {
class Image;
}
class CMainFrame;
class CMerch;
class CDlgPullDown;
class CDlgExpandTool;
class CNewTBChildWnd;

class CNewTBWnd : public CWnd, public IUiNotifyMsg {
    DECLARE_DYNAMIC(CNewTBWnd)
public:
    typedef std::vector<CNCButton> ButtonList;
    enum {
        kBarHeight = 52,
        kStripWindowId = 5768,
        kArrowBack = 1000001,
        kArrowForward = 1000002,
        kCmdToggleStyle = 13000,
        kPullDownTemplate = 586,
    };

    // pMainFrame: the frame whose operations the buttons run (null: the application's main window).
    explicit CNewTBWnd(CWnd* pMainFrame = nullptr);
    // The tab every text news view shows (0 the live list, 1 the featured list, 2 the calendar).
    int m_iTextNewsTab = 0;
    ~CNewTBWnd() override;
    BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);

    // ---- layout ----
    // Rebuilds every button from the configuration's two lists, then places the strip window.
    void BuildButtons();
    void RebuildButtons() { BuildButtons(); }
    // Lays the strip out (unless bKeepLayout), right-aligns the right group and fits the strip
    // window between the icon group and the right group, less the two arrows.
    void PlaceStripWindow(bool bKeepLayout);
    // Unchecks every right-group button whose id is not iExceptId (-1: all).
    void UncheckRightGroup(int iExceptId);
    int GetRightGroupWidth() const;
    int GetIconGroupWidth() const { return m_iIconGroupWidth; }

    // ---- style ----
    bool IsOldStyle() const { return m_bOldStyle; }
    // Flips between the new style (strip shown) and the old one, and saves the choice.
    void ToggleStyle();
    // The style saved for the logged-in user ("old" in ToolbarType.ini); false without one.
    static bool ReadSavedOldStyle(const CString& StrUser);
    static bool SaveStyle(const CString& StrUser, bool bOld);
    static CString GetStyleFilePath(const CString& StrUser);

    // ---- page check state and frame services ----
    int UpdateCheckStatusFromActivePage();
    // The check state is applied again at the next idle time (an indicator of the K-line
    // page came or went, by whatever command or key).
    void MarkIndicatorChecksStale() { m_bChecksStale = true; }
    bool GetActivePageName(CString& StrName) const;
    bool HasActivePage() const
    {
        CString s;
        return GetActivePageName(s);
    }
    CMerch* GetCurrentMerch() const;
    int LookupCommandMap(UINT) const { return -1; }  // the bar keeps no command mappings
    void HideImDialog();
    int GetHideImCount() const { return m_iHideImCount; }
    void SetImDialogHeight(int iHeight);
    void OffsetImDialogRect(int dx, int dy);
    const CRect& GetImDialogRect() const { return m_rectImDialog; }
    void CheckPageButton(int iFlag, const CString& StrCaption);
    void UncheckAllButtons();
    // The caption of the strip's indicator button of that id (converted); empty for other ids.
    CString GetIndicatorCaption(int iId);
    // The current tab of the active page's quote-list container; false when none is known.
    virtual bool GetQuoteContainerTab(CString& StrTab) const;

    // ---- commands ----
    BOOL OnNewStyleCommand(ButtonList& aButtons, UINT nId, WPARAM wParam, LPARAM lParam);
    BOOL OnOldStyleCommand(UINT nId, WPARAM wParam, LPARAM lParam);
    BOOL OnButtonRightCommand(UINT nId);
    void ShowMyBlocksMenu();
    void ShowCustomScreensMenu();
    void ShowDrawToolPopup(int iLeft, int iTop, int iRight, int iBottom);
    static bool IsNumberText(const CString& StrText);
    // The font size the expand panel's buttons take from the configured text.
    static float ToolFontSize(const CString& StrText) { return IsNumberText(StrText) ? float(_wtof(StrText)) : 10.0f; }
    const CString& GetLastUserBlock() const { return m_StrLastUserBlock; }
    const CString& GetUserBlockName() const { return m_StrUserBlockName; }

    // ---- mouse (the message handlers' work, reachable from tests) ----
    int HitTest(CPoint pt, int& iKind);
    int HitTestGroups(CPoint pt, int& iKind);
    CString GetIconTip(int iId) const;

    // ---- what the strip window and tests read ----
    ButtonList& GetStripList() { return m_aStrip; }
    ButtonList& GetRightList() { return m_aRight; }
    ButtonList& GetIconList() { return m_aIcons; }
    ButtonList& GetAllCaptionedList() { return m_aAllCaptioned; }
    ButtonList& GetArrowList() { return m_aArrows; }
    ButtonList& GetMenuList() { return m_aMenu; }
    CNewTBChildWnd* GetStripWnd() const { return m_pStripWnd; }
    CDlgPullDown* GetPullDown() const { return m_pPullDown; }
    CDlgExpandTool* GetExpandPanel() const { return m_pExpandTool; }
    CXTipWnd& GetTipWnd() { return m_tipWnd; }
    bool GetIcon11023State() const { return m_bIcon11023State; }
    // The button of that id in the list; a shared blank button when none has it.
    static CNCButton& FindButton(ButtonList& aButtons, int iId);
    Gdiplus::Image* GetNewStyleImage(int iPic) const;
    Gdiplus::Image* GetOldStyleImage(int iPic) const;
    Gdiplus::Image* GetButtonImage(int iId) const;

    // IUiNotifyMsg
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    CMainFrame* GetMainFrame() const;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
    afx_msg LRESULT OnPullDownClosed(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void InitFonts();
    void LoadImages();
    void FreeImages();
    void LoadArrowImages();
    void CreateBarButton(const CRect& rc, Gdiplus::Image* pImage, UINT nStates, int iId, const CString& StrCaption,
                         bool bIconGroup, int iType, int iOffX, int iOffY);
    void AddConfiguredButton(const struct T_NewToolBarItem& Item, int& x, int y, int w, int h, int iType);
    void LayoutStrip();
    void AlignRightGroup();
    void DrawBar(CDC& dc);
    void TrackRightGroupHover(CPoint pt);
    void ShowStripWindow(bool bShow);
    // The grouped actions of the new-style commands; false when the command stops there.
    bool RunWatchList();
    // A quote-page button: the quote page's tab; on a user's old own page without that tab the
    // market the quote menu lists for it, in the page's list (true when it showed that).
    bool ShowMarketInOldQuotePage(CMainFrame* pFrame, const char* pszTab, const wchar_t* pszGroup, int iMarketId);
    void ShowQuoteTab(CMainFrame* pFrame, const char* pszTab, const wchar_t* pszGroup, int iMarketId);
    void RunIndicatorButton(int iId);
    void RunWebPageInNewPage(const CString& StrAlias, const CString& StrTitle);
    // Stock diagnosis: asks a code (CDlgDiagnoseMerch), then its K-line page and diagnosis page.
    void RunDiagnoseMerch();
    void RunTarvelStrategy(int iIndex);
    void UncheckButton(ButtonList& aButtons, int iId);
    void PlacePullDown(const CRect& rcButtonScreen, const CString& StrTitle);
    void ShowUserBlock(int iIndex);
    void OpenCustomScreen(int iId);
    bool AppAndFramePresent() const;

    ButtonList m_aStrip;
    ButtonList m_aFirstColumn;
    ButtonList m_aRight;
    ButtonList m_aMenu;
    ButtonList m_aArrows;
    CNCButton::T_NcFont m_fontButton;
    CNCButton::T_NcFont m_fontMenu;
    CString m_StrUserBlockName;
    std::map<int, Gdiplus::Image*> m_mapNewImages;
    std::map<int, Gdiplus::Image*> m_mapOldImages;
    enum { kImgBackground, kImgTool0, kImgTool1, kImgTool2, kImgTool3, kImgArrowBack, kImgArrowForward, kImgCount };
    Gdiplus::Image* m_apBarImages[kImgCount] = {};
    ButtonList m_aAllCaptioned;
    ButtonList m_aIcons;
    ButtonList m_aStripCandidates;
    bool m_bOldStyle = false;
    int m_iIconGroupWidth = 0;
    int m_iRightCursor = 0;
    CXTipWnd m_tipWnd;
    bool m_bIcon11023State = true;
    CString m_StrLastUserBlock;
    CWnd* m_pMainFrame = nullptr;
    int m_iHoverLeftId = -1;
    int m_iHoverKind = 1;
    int m_iHoverRightId = -1;
    CDlgPullDown* m_pPullDown = nullptr;
    CDlgExpandTool* m_pExpandTool = nullptr;
    CRect m_rectImDialog;
    CNewTBChildWnd* m_pStripWnd = nullptr;
    int m_iHideImCount = 0;
    bool m_bChecksStale = false;
    // The button whose list is shown, and the one whose list the focus took away last and when:
    // the press on that button is what took the focus, so it opens the list no more.
    int m_iShownListId = 0;
    int m_iClosedListId = 0;
    DWORD m_dwListClosedTick = 0;
    bool ListJustClosed(int iId);
};
