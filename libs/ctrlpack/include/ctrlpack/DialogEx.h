// CDialogEx: the skinned dialog every dialog of the program derives from.
//
// It draws its own non-client area in the colours of the skin in force: a title
// bar (icon, caption, the minimise / maximise / close buttons) and a thin border
// (a sizing border for WS_THICKFRAME dialogs). The title bar is kTitleHeight pixels
// high, the border GetFrameWidth() pixels wide on the other three sides; the window
// keeps the client size its template asks for. Caption buttons follow the window
// styles (WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_SYSMENU) unless SetSysBtnShow says
// otherwise, and act through WM_SYSCOMMAND as Windows' buttons do.
//
// When the dialog opens (WM_INITDIALOG, before OnInitDialog) its texts are
// translated by quotemodel's language object under its template number. While drag
// scaling is on (the default) resizing the dialog moves and stretches its controls
// in proportion to the size it opened with. The title bar follows skin changes by
// itself; ResetSkin also re-reads the skin's colours for the client area.
//
// The client background is the colour given to the constructor (white by default),
// the skin's client colour with SetNeedChangeColor, or what SetBackgroundColor /
// SetBackgroundImage set (as MFC's CDialogEx); labels and check boxes are drawn
// transparently over it in a text colour that contrasts with it.
// UI thread only.
#pragma once

#include "afx.h"

#include <memory>
#include <vector>

class CDialogEx : public CDialog {
    DECLARE_DYNAMIC(CDialogEx)
public:
    enum BackgroundLocation { BACKGR_TILE, BACKGR_TOPLEFT, BACKGR_TOPRIGHT, BACKGR_BOTTOMLEFT, BACKGR_BOTTOMRIGHT };
    enum { kTitleHeight = 30, kSmallTitleHeight = 24 };

    CDialogEx();
    // bSmallCaption: a low title bar with the close button only (tool palettes), shown
    // whatever the window styles.
    explicit CDialogEx(UINT nIDTemplate, CWnd* pParent = NULL, BOOL bSmallCaption = FALSE,
                       COLORREF clrBk = RGB(255, 255, 255));
    explicit CDialogEx(LPCTSTR lpszTemplateName, CWnd* pParent = NULL, BOOL bSmallCaption = FALSE,
                       COLORREF clrBk = RGB(255, 255, 255));
    ~CDialogEx() override;

    // ---- MFC's CDialogEx members
    // A solid background; statics and check boxes are drawn transparently over it.
    // CLR_INVALID (-1) goes back to the dialog's own colour.
    void SetBackgroundColor(COLORREF color, BOOL bRepaint = TRUE);
    // A bitmap drawn over the background (tiled or in a corner).
    void SetBackgroundImage(HBITMAP hBitmap, BackgroundLocation location = BACKGR_TILE, BOOL bAutoDestroy = TRUE,
                            BOOL bRepaint = TRUE);
    BOOL SetBackgroundImage(UINT uiBmpResId, BackgroundLocation location = BACKGR_TILE, BOOL bRepaint = TRUE);

    // ---- skinning
    // Re-reads the skin's colours and repaints the frame; with bAll, or while the client
    // follows the skin, the descendants also hear WM_SYSCOLORCHANGE and repaint.
    void ResetSkin(int bAll = 0);
    // The client background now in use.
    COLORREF GetBkgndColor() const;
    // The client background follows the skin (ESOCClientBk) instead of the fixed colour,
    // the edits the skin's edit colours; a skin change repaints the controls too.
    void SetNeedChangeColor(BOOL bNeed);
    BOOL GetNeedChangeColor() const { return m_bNeedChangeColor; }
    // A separator line under the title bar, in the border colour.
    void SetNeedDrawSpliter(BOOL bNeed);
    // Caption text (the window text) with an immediate repaint of the title bar.
    void SetWindowTextEx(LPCTSTR lpszText);
    // Which caption buttons show: minimise and maximise (close follows WS_SYSMENU).
    void SetSysBtnShow(BOOL bShowMin, BOOL bShowMax);
    BOOL IsMinBtnShown() const;
    BOOL IsMaxBtnShown() const;
    BOOL IsCloseBtnShown() const;
    void SetIsNeedDragScale(BOOL bNeed) { m_bNeedDragScale = bNeed; }
    BOOL GetIsNeedDragScale() const { return m_bNeedDragScale; }
    // Keeps the window inside the work area when it is sized or maximised.
    void SetLimiteWindowSize(BOOL bLimit) { m_bLimitWindowSize = bLimit; }
    // A one-pixel frame in a colour of the caller's around the whole window.
    void SetFrameColorEnable(BOOL bEnable);
    void SetFrameColor(COLORREF clr);
    // A title bar in colours of the caller's (CLR_INVALID: the skin's again). The caption
    // buttons' glyphs take the text colour, their hover and press shades follow the bar's.
    void SetCaptionBkColor(COLORREF clr);
    void SetCaptionTextColor(COLORREF clr);
    COLORREF GetCaptionBkColor() const { return m_clrCaptionBk; }
    COLORREF GetCaptionTextColor() const { return m_clrCaptionText; }
    // Border width (left, right and bottom) in pixels; the title bar is GetTitleHeight().
    int GetFrameWidth() const { return m_nFrameWidth; }
    int GetTitleHeight() const;
    BOOL IsSmallCaption() const { return m_bSmallCaption; }
    // The template number the texts are translated under (0 for in-memory templates).
    UINT GetTemplateId() const;

    // Caption-button rectangles in window coordinates (empty when hidden).
    CRect GetCaptionButtonRect(UINT nHitTest) const;
    // Whether the dialog draws its own frame: pop-ups with a caption.
    BOOL IsSkinnedFrame() const;

    BOOL OnInitDialog() override;

    // The answer to WM_CTLCOLOR* in the skin's colours, as a dialog with SetNeedChangeColor
    // gives it: plain dialogs and the borderless child pages of skinned dialogs answer
    // with it to look like them. Null for the kinds it leaves to the default (buttons,
    // scroll bars, message boxes).
    static HBRUSH SkinCtlColor(CDC* pDC, UINT nCtlColor);

protected:
    // The program's icon on the caption, big and small: the installed 32-pixel icon file,
    // else the resource icon 128.
    void SetProgramIcon();

    afx_msg LRESULT HandleInitDialogEx(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcPaint();
    afx_msg BOOL OnNcActivate(BOOL bActive);
    afx_msg void OnNcMouseMove(UINT nHitTest, CPoint point);
    afx_msg void OnNcMouseLeave();
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonUp(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    afx_msg LRESULT OnSetTextMsg(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The colours of the frame in the skin in force.
    struct T_FrameColors {
        COLORREF m_clrCaption, m_clrCaptionInactive, m_clrText, m_clrBorder, m_clrBtnHover, m_clrBtnPress,
            m_clrCloseHover, m_clrGlyph;
    };
    T_FrameColors GetFrameColors() const;
    void DrawFrame(CDC* pDC, const CRect& rcWindow);
    void DrawCaptionButton(CDC* pDC, UINT nHit, const CRect& rc, const T_FrameColors& colors);
    void RedrawFrame();
    void ApplyFrameMetrics();
    void RememberLayout();
    void ScaleLayout(int cx, int cy);
    void InitCommon(BOOL bSmallCaption, COLORREF clrBk);

    // MFC's CDialogEx state.
    CBrush m_brBkgr;
    HBITMAP m_hBkgrBitmap;
    CSize m_sizeBkgrBitmap;
    BackgroundLocation m_BkgrLocation;
    BOOL m_bAutoDestroyBmp;

    // Skinning state.
    COLORREF m_clrBk;             // the constructor's colour
    CBrush m_brSkin;              // brush of GetBkgndColor() when no custom brush is set
    COLORREF m_clrBrushSkin;
    BOOL m_bSmallCaption;
    BOOL m_bNeedChangeColor;
    BOOL m_bNeedDrawSpliter;
    BOOL m_bNeedDragScale;
    BOOL m_bLimitWindowSize;
    BOOL m_bFrameColorEnable;
    COLORREF m_clrFrame;
    COLORREF m_clrCaptionBk;      // CLR_INVALID: the skin's
    COLORREF m_clrCaptionText;    // CLR_INVALID: the skin's
    int m_nShowMin, m_nShowMax;   // -1: from the window style
    int m_nFrameWidth;
    BOOL m_bActive;
    UINT m_nHoverHit, m_nPressHit;
    BOOL m_bNcTracking;

    // Drag scaling: the client size and the control rectangles at opening.
    struct T_CtrlPlace {
        HWND m_hWnd;
        CRect m_rect;
    };
    CSize m_sizeInitClient;
    std::vector<T_CtrlPlace> m_aCtrlPlaces;
    BOOL m_bLayoutKnown;

    // Follows skin changes (the dialog itself is no IUiNotifyMsg: derived dialogs
    // often are, and the program registers them itself).
    class CSkinWatcher;
    std::unique_ptr<CSkinWatcher> m_pSkinWatcher;
};
