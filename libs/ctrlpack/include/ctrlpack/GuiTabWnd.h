// CGuiTabWnd: a self-drawn tab strip window, and CGuiTabWndCB, the callback
// interface its owner implements.
//
// Every tab carries five texts: the title (simplified Chinese), the traditional
// title, a short tag (shown instead of the title on vertical strips, where the tabs
// are narrow), a description (the tab's tip) and a value that the owner reads back
// (GetTabsValue). Which title shows follows the kit-wide SetLanguageStatus.
//
// Input: a left press on a tab (or on empty strip, index -1) asks the callback first
// (OnLButtonDown2); a non-zero answer means the owner handled the click itself and
// the strip changes nothing. Otherwise the tab becomes current and the parent gets
// WM_NOTIFY TCN_SELCHANGING, then TCN_SELCHANGE, from the strip's control id
// (TCN_SELCHANGING answered non-zero keeps the old tab). A right press on a tab asks
// BlindLButtonBeforeRButtonDown: non-zero makes the strip treat it first as a left
// press; then the first callback, OnTabContextMenu, gets the point (strip client
// coordinates) and the tab. When the tabs do not fit, two arrow buttons at the far
// end scroll them.
//
// With close marks on (SetCloseMark), the current tab of a horizontal strip carries a
// drawn cross at its far end; a left press on it changes nothing in the strip and asks the
// parent to close that tab: WM_NOTIFY with the code kNotifyTabClose from the strip's id.
//
// Alignment (SetALingTabs): 0 the strip lies above its content (tabs open at their
// bottom edge), 1 below it (tabs open at the top edge), 2 left of it and 3 right of
// it (tabs stacked vertically, their text written top to bottom).
// UI thread only.
#pragma once

#include "afx.h"

#include <vector>

// The owner's side of a tab strip. Every operation has a do-nothing default.
class CGuiTabWndCB {
public:
    virtual ~CGuiTabWndCB() = default;
    // A tab (or -1 for empty strip) was pressed with the right button; point in
    // strip client coordinates.
    virtual void OnTabContextMenu(CPoint point, long iTab)
    {
        (void)point;
        (void)iTab;
    }
    // A left press; non-zero: handled by the owner, the strip selects nothing.
    virtual DWORD OnLButtonDown2(CPoint point, long iTab)
    {
        (void)point;
        (void)iTab;
        return 0;
    }
    // Before a right press on tab iTab: non-zero makes the strip run a left press first.
    virtual DWORD BlindLButtonBeforeRButtonDown(long iTab)
    {
        (void)iTab;
        return 0;
    }
};

class CGuiTabWnd : public CWnd {
    DECLARE_DYNAMIC(CGuiTabWnd)
public:
    enum E_Align { EATop = 0, EABottom = 1, EALeft = 2, EARight = 3 };
    // Looks (StyleDispl): 0x8001 sloped tabs, 0x8002 flat boxes, 0x8003 underlined
    // text; 0x8004..0x8008 draw as 0x8001.
    enum { kStyleSloped = 0x8001, kStyleFlat = 0x8002, kStyleUnderline = 0x8003 };
    // Layout styles (SetLayoutStyle): 0 each tab as wide as its text, 1 every tab
    // as wide as the widest, 2 the tabs share the strip's length.
    enum { kLayoutFit = 0, kLayoutEqual = 1, kLayoutFill = 2 };
    // The notification code of a press on the current tab's close mark.
    enum { kNotifyTabClose = 6024 };

    CGuiTabWnd();
    ~CGuiTabWnd() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // Tabs. Addtab returns the new tab's index.
    int Addtab(LPCTSTR lpszTitle, LPCTSTR lpszTitleTrad = NULL, LPCTSTR lpszShortTag = NULL,
               LPCTSTR lpszDescription = NULL, LPCTSTR lpszValue = NULL);
    void DeleteTab(int iTab);
    void DeleteAll();
    int GetCount() const { return static_cast<int>(m_aTabs.size()); }
    int GetCurtab() const { return m_iCurTab; }
    // Makes a tab current (out-of-range indexes are ignored). The parent is told
    // (TCN_SELCHANGE) when the current tab changes, and with bNotify also when the
    // tab was current already. The first tab, current since it was added, counts as
    // a change the first time it is selected explicitly.
    void SetCurtab(int iTab, BOOL bNotify = TRUE);
    // Titles in both language forms; GetTabsTitle gives the simplified one.
    void SetTabsTitle(int iTab, LPCTSTR lpszTitle, LPCTSTR lpszTitleTrad = NULL);
    CString GetTabsTitle(int iTab) const;
    CString GetTabsTitleTrad(int iTab) const;
    CString GetTabsShortTag(int iTab) const;
    CString GetTabsDescription(int iTab) const;
    CString GetTabsValue(int iTab) const;
    void SetTabsValue(int iTab, LPCTSTR lpszValue);
    // Icons from the image list (SetImageList); -1 (the default) shows none.
    void SetTabIcon(int iTab, int iIcon);
    int GetTabIcon(int iTab) const;
    // The text shown on a tab now (language and alignment considered).
    CString GetTabDisplayText(int iTab) const;

    // Layout and look.
    void SetALingTabs(int nAlign);
    int GetALingTabs() const { return m_nAlign; }
    void SetTabSpace(int iSpace);
    void SetFontHeight(int iHeight);
    void SetFontByName(LPCTSTR lpszFaceName, BYTE nCharSet = DEFAULT_CHARSET);
    void SetTabFont(const LOGFONT& lf);
    void SetLayoutStyle(int iStyle);
    int GetLayoutStyle() const { return m_iLayoutStyle; }
    UINT GetPngSkinImage() const { return m_uiSkinImage; }
    // 0: colours (SetTabBkColor...), 1: the tab images of SetPngBkGround.
    void SetGraphicStyle(int iStyle);
    int GetGraphicStyle() const { return m_iGraphicStyle; }
    void StyleDispl(DWORD dwStyle = kStyleSloped);
    DWORD GetStyleDispl() const { return m_dwStyle; }
    // Fixed size of each tab along the strip (0: from the text).
    void SetTabFixSize(int iSize);

    // Colours: text and tab background for normal and current tabs, the frame.
    void SetTabTextColor(COLORREF clrNormal, COLORREF clrSelected);
    void SetTabBkColor(COLORREF clrNormal, COLORREF clrSelected);
    void SetTabFrameColor(COLORREF clrFrame);
    void SetTabHoverColor(COLORREF clrText, COLORREF clrBk);
    // The strip's background: a colour (bBitmap 0), or bitmap resources stretched
    // under normal and current tabs (bBitmap 1). bBaseLine draws the frame colour
    // along the edge where the tabs meet their content; iIndent moves the first tab
    // away from the strip's start.
    void SetBkGround(BOOL bBitmap, COLORREF clrBk, UINT uiBmpNormal = 0, UINT uiBmpSelected = 0, BOOL bBaseLine = TRUE,
                     int iIndent = 0);
    COLORREF GetBkColor() const { return m_clrBk; }
    // Tab pictures for graphic style 1: the strip background image and the tab image
    // (nStates frames stacked vertically: normal, hover, current); one picture may
    // serve as both, the background then taking its normal frame. The images stay the
    // caller's; uiSkinImage is the skin image number they came from (kept for the owner).
    void SetPngBkGround(Gdiplus::Image* pImgBk, Gdiplus::Image* pImgTab, int nStates = 3, UINT uiSkinImage = 0);
    // Icons: a bitmap resource of cx x cy cells; clrMask is transparent.
    BOOL SetImageList(UINT uiBitmapId, int cx, int cy, COLORREF clrMask);
    void SetImageList(CImageList* pImageList);

    void SetTipTitle(LPCTSTR lpszTitle);
    CString GetTipTitle() const { return m_StrTipTitle; }
    void SetUserCB(CGuiTabWndCB* pCB) { m_pUserCB = pCB; }
    CGuiTabWndCB* GetUserCB() const { return m_pUserCB; }

    // Geometry. The height a horizontal strip wants (width for vertical ones).
    int GetFitHorW() const;
    // The size that shows every tab without scrolling.
    CSize GetWindowWishSize() const;
    // A tab's rectangle in client coordinates (FALSE when out of range or scrolled away).
    BOOL GetTabRect(int iTab, CRect& rect) const;
    // The top-left corner of a tab in screen coordinates (menus open from it).
    CPoint GetLeftTopPoint(int iTab) const;
    // The tab under a client point, -1 for none.
    int HitTestTab(CPoint point) const;
    // Scrolls so that iTab is the first tab shown.
    void SetShowBeginIndex(int iTab);
    int GetShowBeginIndex() const { return m_iBeginIndex; }
    // Shows only the tabs iFirst..iEnd-1, without arrow buttons of its own (the owner
    // scrolls); an iEnd below 0 goes back to scrolling by itself.
    void SetShowRange(int iFirst, int iEnd);
    int GetShowRangeEnd() const { return m_iRangeEnd; }
    BOOL IsScrollShown() const { return m_bScroll; }

    // Close marks on the current tab (horizontal strips only).
    void SetCloseMark(BOOL bShow);
    BOOL HasCloseMark() const { return m_bCloseMark; }
    // The close mark of a tab in client coordinates: FALSE unless marks are on and the tab
    // is the current one and shown.
    BOOL GetCloseMarkRect(int iTab, CRect& rect) const;

    // Lays the tabs out again for the client rectangle.
    virtual void AjustTabs();

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Kit-wide interface language: non-zero shows the simplified titles.
    static void SetLanguageStatus(int bChinese);
    static int GetLanguageStatus();

protected:
    void Relayout();  // AjustTabs and redraw

    struct T_Tab {
        CString m_StrTitle;
        CString m_StrTitleTrad;
        CString m_StrShortTag;
        CString m_StrDescription;
        CString m_StrValue;
        int m_iIcon = -1;
        CRect m_rect;       // client coordinates, empty when scrolled away
        int m_iExtent = 0;  // natural length along the strip
    };

    bool IsVertical() const { return m_nAlign == EALeft || m_nAlign == EARight; }
    int MeasureTab(CDC* pDC, const T_Tab& tab) const;
    CFont* GetTabFont();
    void RebuildFont();
    void ChangeCurTab(int iTab, bool bNotifyAlways);
    BOOL NotifyParent(UINT nCode);
    void UpdateTip();

    virtual void DrawStrip(CDC* pDC, const CRect& rcClient);
    virtual void DrawTab(CDC* pDC, int iTab, const T_Tab& tab);
    void DrawScrollButtons(CDC* pDC);
    COLORREF UnderlineAccent() const;
    void DrawTabText(CDC* pDC, const T_Tab& tab, const CRect& rcText, COLORREF clrText);

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    std::vector<T_Tab> m_aTabs;
    int m_iCurTab;
    int m_iHoverTab;
    int m_iBeginIndex;
    int m_nAlign;
    int m_iTabSpace;
    int m_iLayoutStyle;
    int m_iGraphicStyle;
    int m_iFixSize;
    DWORD m_dwStyle;
    LOGFONT m_lf;
    CFont m_font;
    COLORREF m_clrTextNormal, m_clrTextSelected;
    COLORREF m_clrTabNormal, m_clrTabSelected;
    COLORREF m_clrFrame;
    COLORREF m_clrTextHover, m_clrTabHover;
    COLORREF m_clrBk;
    BOOL m_bBkBitmap;
    CBitmap m_bmpNormal, m_bmpSelected;
    BOOL m_bBaseLine;
    int m_iIndent;
    Gdiplus::Image* m_pImgBk;
    Gdiplus::Image* m_pImgTab;
    int m_nImgStates;
    UINT m_uiSkinImage;
    CImageList m_ownImages;
    CImageList* m_pImages;
    CString m_StrTipTitle;
    CGuiTabWndCB* m_pUserCB;
    CToolTipCtrl* m_pTip;
    BOOL m_bScroll;           // the arrow buttons are shown
    int m_iRangeEnd = -1;     // SetShowRange's end; -1: the strip scrolls by itself
    CRect m_rcScrollPrev, m_rcScrollNext;
    BOOL m_bTrackLeave;
    BOOL m_bImplicitCur;      // the current tab was never selected explicitly
    BOOL m_bCloseMark = FALSE;
    BOOL m_bCloseHot = FALSE;  // the pointer is on the close mark

    static int s_bChinese;
};
