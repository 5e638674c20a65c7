// CNCButton: a skinned button without a window of its own. Its owner window
// places it (SetRect), draws it into a GDI+ graphics (DrawButton) and feeds it the
// mouse (MouseHover, MouseLeave, LButtonDown, LButtonUp, RButtonUp). A completed
// left click sends WM_COMMAND (wParam = control id, lParam = 0) to the parent
// window; a right click sends the same with lParam = 1. The command is sent as the
// very last step, so the owner may replace or delete the button while handling it.
//
// States: normal, hover, pressed, checked, disabled. An image holds its state
// pictures stacked vertically (nCount frames): frame 0 normal, 1 hover, 2 pressed
// or checked, 3 disabled; missing frames fall back to the one below. Without an
// image the button fills its area with the state's background colour (when one was
// set), frames it (when a frame colour was set or extended drawing is on) and draws
// its caption in the state's text colour.
//
// Colours are GDI+ values (Gdiplus::Color / ARGB 0xAARRGGBB). An alpha byte of 0
// means "opaque" (callers hand over plain 0x00RRGGBB values); to get a transparent
// colour pass alpha 1. A GDI COLORREF is 0x00BBGGRR: convert it with
// Gdiplus::Color::FromCOLORREF, or pass a skin triple (T_SkinThreeColor).
//
// Captions: every button has a simplified-Chinese caption (language 1, given by
// CreateButton) and a traditional one (language 0). The caption shown follows the
// kit-wide SetLanguageStatus (TRUE = simplified); an empty caption falls back to
// the other one.
//
// Buttons are values: owners copy them into vectors and maps. An image the button
// frees itself (SetAutoFreeImage) is shared by the copies and freed with the last.
#pragma once

#include "afx.h"
#include "ctrlpack/SkinManager.h"

#include <memory>

class CNCButton {
public:
    // Font description: face name, size in points, Gdiplus::FontStyle bits, and the
    // horizontal and vertical caption alignment (Gdiplus::StringAlignment, 1 centre).
    struct T_NcFont {
        CString m_StrName;
        float m_Size;
        int m_iStyle;
        int m_iHAlign;
        int m_iVAlign;
        T_NcFont() : m_Size(0.0f), m_iStyle(0), m_iHAlign(1), m_iVAlign(1) {}
        T_NcFont(LPCTSTR name, float size, int style = 0, int hAlign = 1, int vAlign = 1)
            : m_StrName(name), m_Size(size), m_iStyle(style), m_iHAlign(hAlign), m_iVAlign(vAlign)
        {
        }
    };

    // Frames of the image.
    enum E_State { kNormal = 0, kHover = 1, kPress = 2, kDisable = 3 };
    // System glyphs of DrawSysButton.
    enum E_SysIndex { kSysNone = 0, kSysMin = 1, kSysMax = 2, kSysRestore = 3, kSysClose = 4 };

    CNCButton();
    virtual ~CNCButton();
    CNCButton(const CNCButton&) = default;
    CNCButton& operator=(const CNCButton&) = default;

    // lpszCaption: the simplified caption; pImage: state pictures stacked vertically
    // (nCount of them; 0 with no image makes a plain label that shows no hover or
    // press); pImageHot/pImagePress: optional separate pictures for hover and press;
    // lpszTip: the description (tip text). The rectangle may be empty and set later.
    BOOL CreateButton(LPCTSTR lpszCaption, LPCRECT lpRect, CWnd* pParent, Gdiplus::Image* pImage = NULL,
                      UINT nCount = 3, UINT nID = 0, Gdiplus::Image* pImageHot = NULL,
                      Gdiplus::Image* pImagePress = NULL, LPCTSTR lpszTip = NULL);
    BOOL CreateButton(LPCTSTR lpszCaption, LPCRECT lpRect, CWnd* pParent, Gdiplus::Image* pImage, UINT nCount,
                      UINT nID, LPCTSTR lpszTip);
    BOOL CreateButton(LPCTSTR lpszCaption, const CRect& rect, CWnd* pParent, Gdiplus::Image* pImage = NULL,
                      UINT nCount = 3, UINT nID = 0, Gdiplus::Image* pImageHot = NULL,
                      Gdiplus::Image* pImagePress = NULL, LPCTSTR lpszTip = NULL)
    {
        return CreateButton(lpszCaption, static_cast<LPCRECT>(&rect), pParent, pImage, nCount, nID, pImageHot,
                            pImagePress, lpszTip);
    }
    BOOL CreateButton(LPCTSTR lpszCaption, const CRect& rect, CWnd* pParent, Gdiplus::Image* pImage, UINT nCount,
                      UINT nID, LPCTSTR lpszTip)
    {
        return CreateButton(lpszCaption, static_cast<LPCRECT>(&rect), pParent, pImage, nCount, nID, lpszTip);
    }

    // Created mark: a button not created (or marked so) neither draws nor reacts.
    BOOL GetCreate() const { return m_bCreate; }
    void SetCreate() { m_bCreate = TRUE; }
    void SetNotCreate() { m_bCreate = FALSE; }
    BOOL IsVisiable() const { return m_bVisiable; }
    void SetVisiable(BOOL bVisiable, BOOL bRedraw = FALSE);

    // Geometry, in the coordinates the owner draws in (client or window).
    CRect GetRect() const { return m_rcRect; }
    void GetRect(CRect& rect) const { rect = m_rcRect; }
    void SetRect(const CRect& rect, BOOL bRedraw = FALSE);
    void SetRect(LPCRECT lpRect, BOOL bRedraw = FALSE);
    // Insets (left, top, right, bottom) of the drawn area inside the rectangle.
    void SetAreaOffset(const CRect& rcOffset) { m_rcAreaOffset = rcOffset; }
    CRect GetAreaOffset() const { return m_rcAreaOffset; }
    CRect GetDrawRect() const;   // the rectangle less the area offset
    // Inside the rectangle (bArea: inside the drawn area only) and created and visible.
    BOOL PtInButton(CPoint point, BOOL bArea = FALSE) const;

    UINT GetControlId() const { return m_nID; }
    void SetControlId(UINT nID) { m_nID = nID; }
    CWnd* GetParentWnd() const;
    void SetParentWnd(CWnd* pParent);
    void SetParentWnd(HWND hParent) { m_hParent = hParent; }
    // Whether a press gives the parent window the focus (default on).
    void SetParentFocus(BOOL bFocus) { m_bParentFocus = bFocus; }

    // Captions: nLang 1 simplified, 0 traditional; -1 the one shown now.
    void SetCaption(LPCTSTR lpszCaption, BOOL bRedraw = FALSE, int nLang = 0);
    CString GetCaption(int nLang = -1) const;
    void SetShowCaption(BOOL bShow, BOOL bRedraw = FALSE);
    BOOL GetShowCaption() const { return m_bShowCaption; }
    void SetNoWrap(BOOL bNoWrap = TRUE) { m_bNoWrap = bNoWrap; }
    void SetDescription(LPCTSTR lpszTip) { m_strDescription = lpszTip ? lpszTip : _T(""); }
    CString GetDescription() const { return m_strDescription; }
    // Kit-wide: TRUE shows simplified captions, FALSE traditional ones.
    static void SetLanguageStatus(BOOL bSimplified);
    static BOOL GetLanguageStatus();

    void SetFont(const T_NcFont& font);
    void SetFont(LPCTSTR lpszName, float fSize, int nStyle = 0);
    const T_NcFont& GetFont() const { return m_font; }
    // Offset of the caption from its aligned place.
    void SetTextOffPos(int x, int y) { m_ptTextOff = CPoint(x, y); }
    void SetTextOffPos(CPoint pt) { m_ptTextOff = pt; }
    CPoint GetTextOffPos() const { return m_ptTextOff; }

    // Three colours each: normal, hover, pressed (checked draws as pressed).
    void SetTextColor(Gdiplus::Color clrNormal, Gdiplus::Color clrHover, Gdiplus::Color clrPress);
    void SetTextBkgColor(Gdiplus::Color clrNormal, Gdiplus::Color clrHover, Gdiplus::Color clrPress);
    void SetTextFrameColor(Gdiplus::Color clrNormal, Gdiplus::Color clrHover, Gdiplus::Color clrPress);
    // The same from a skin triple (CSkinManager::GetThreeColor, COLORREF values).
    void SetTextColor(const T_SkinThreeColor& clr);
    void SetTextBkgColor(const T_SkinThreeColor& clr);
    void SetTextFrameColor(const T_SkinThreeColor& clr);
    // The colour under the button (filled first when set); COLORREF or GDI+ value.
    void SetBtnBkgColor(COLORREF clr);
    void SetBtnBkgColor(const Gdiplus::Color& clr);
    void SetDrawBkgClr(BOOL bDraw) { m_bDrawBtnBkg = bDraw; }
    // Extended drawing: a frame in the state's frame colour around the drawn area
    // in every state, and (with no image) the state background always filled.
    void EnableDrawEx(BOOL bEnable) { m_bDrawEx = bEnable; }
    // Extended lines: a 1-pixel line under (bBottom) and at the right (bRight) of
    // the area, and one along the top, in the normal frame colour.
    void SetDrawExLine(BOOL bBottom, BOOL bRight)
    {
        m_bExLineBottom = bBottom;
        m_bExLineRight = bRight;
    }
    void SetDrawExTopLine(BOOL bTop) { m_bExLineTop = bTop; }

    // Image (not owned unless SetAutoFreeImage); nCount unchanged.
    void SetImage(Gdiplus::Image* pImage, BOOL bRedraw = FALSE);
    // As SetImage, freeing the previous image when the button owns it.
    void ChangeImage(Gdiplus::Image* pImage, BOOL bRedraw = FALSE);
    Gdiplus::Image* GetImage() const { return m_pImage; }
    void SetImageCount(UINT nCount) { m_nImageCount = nCount; }
    UINT GetImageCount() const { return m_nImageCount; }
    // The button (and its copies) free the image; off affects later images only.
    void SetAutoFreeImage(BOOL bFree);
    // Draw the image's frame over the whole area instead of at its own size.
    void SetImageFill(BOOL bFill) { m_bImageFill = bFill; }

    // State.
    void SetCheck(BOOL bCheck, BOOL bRedraw = TRUE) { SetCheckStatus(bCheck, bRedraw); }
    void SetCheckStatus(BOOL bCheck, BOOL bRedraw = TRUE);
    BOOL GetCheck() const { return m_bCheck; }
    void EnableButton(BOOL bEnable, BOOL bRedraw = TRUE);
    BOOL IsEnable() const { return !m_bDisable; }
    BOOL IsNormal() const { return !m_bHovering && !m_bPress; }
    BOOL IsHover() const { return m_bHovering; }
    BOOL IsPress() const { return m_bPress; }
    int GetState() const;   // the frame drawn now (E_State)

    // Mouse, fed by the owner; bRedraw repaints the button's area in its parent.
    void MouseHover(BOOL bRedraw = TRUE);
    void MouseLeave(BOOL bRedraw = TRUE);
    void LButtonDown(BOOL bRedraw = TRUE);
    void LButtonUp(BOOL bRedraw = TRUE);
    void RButtonUp(BOOL bRedraw = TRUE);
    // Sends the command as a click would, without any state change.
    void DoCommandNoUI();

    // Painting: the owner supplies the graphics (of its memory DC usually).
    virtual void DrawButton(Gdiplus::Graphics* pGraphics);
    // Caption only, in the drawn area (or lpRect), in the current state's colour.
    void ShowText(Gdiplus::Graphics* pGraphics, LPCRECT lpRect = NULL);
    // Caption-bar glyphs (minimise, maximise, restore, close) over DrawButton's background.
    void SetSysIndex(int nIndex) { m_nSysIndex = nIndex; }
    int GetSysIndex() const { return m_nSysIndex; }
    void DrawSysButton(Gdiplus::Graphics* pGraphics);
    // Repaints the button's area in the parent (client or, without SetClientDC, window coordinates).
    void Refresh();
    // TRUE: the rectangle is in client coordinates of the parent (default FALSE:
    // window coordinates, as for caption-bar buttons).
    void SetClientDC(BOOL bClient) { m_bClientDC = bClient; }
    BOOL GetClientDC() const { return m_bClientDC; }
    void SetNeedDBuffering(BOOL bNeed) { m_bNeedDBuffering = bNeed; }

    // Owner's data: a number and a text.
    void SetUserData(LONG_PTR lData, LPCTSTR lpszValue = NULL);
    LONG_PTR GetUserData() const { return m_lUserData; }
    CString GetUserValue() const { return m_strUserValue; }

    // A nested pull-down window shown while the button is hovered (kept, not owned).
    void AddChildMenu(CWnd* pChild) { m_pChildMenu = pChild; }
    CWnd* GetChildMenu() const { return m_pChildMenu; }

    // Stock-selection types and flags and the market state the pull-down hands its
    // items before drawing; kept for derived buttons, the base does not draw them.
    void SetSelectStockFlagAndDaPanStatus(DWORD dwSelectTypes, DWORD dwSelectFlags, int nDaPanStatus);
    DWORD GetSelectStockTypes() const { return m_dwSelectTypes; }
    DWORD GetSelectStockFlags() const { return m_dwSelectFlags; }
    int GetDaPanStatus() const { return m_nDaPanStatus; }

protected:
    void DrawImageFrame(Gdiplus::Graphics* pGraphics, const CRect& rcArea);
    void DrawPlain(Gdiplus::Graphics* pGraphics, const CRect& rcArea);
    void DrawExLines(Gdiplus::Graphics* pGraphics, const CRect& rcArea);
    int ColorIndex() const;   // 0 normal, 1 hover, 2 pressed or checked
    void SendCommand(LPARAM lParam);
    void Invalidate(BOOL bRedraw);

    // What derived buttons draw from.
    CRect m_rcRect;
    CRect m_rcAreaOffset;
    BOOL m_bCreate;
    BOOL m_bVisiable;
    BOOL m_bHovering;
    BOOL m_bPress;
    BOOL m_bCheck;
    BOOL m_bDisable;
    Gdiplus::Image* m_pImage;           // stacked state frames
    Gdiplus::Image* m_pImageHot;        // optional separate hover picture
    Gdiplus::Image* m_pImagePress;      // optional separate press picture
    std::shared_ptr<Gdiplus::Image> m_spOwnedImage;   // set when the button frees m_pImage
    BOOL m_bAutoFreeImage;
    UINT m_nImageCount;                 // frames in m_pImage
    BOOL m_bImageFill;                  // frame drawn over the whole area
    Gdiplus::Color m_clrText[3];
    Gdiplus::Color m_clrTextBkg[3];
    Gdiplus::Color m_clrTextFrame[3];
    BOOL m_bTextBkgSet;
    BOOL m_bTextFrameSet;
    Gdiplus::Color m_clrBtnBkg;
    BOOL m_bDrawBtnBkg;
    BOOL m_bDrawEx;
    BOOL m_bExLineBottom, m_bExLineRight, m_bExLineTop;

    CString m_strCaption[2];            // [0] traditional, [1] simplified
    BOOL m_bShowCaption;
    BOOL m_bNoWrap;
    CString m_strDescription;
    T_NcFont m_font;
    CPoint m_ptTextOff;

    UINT m_nID;
    HWND m_hParent;
    BOOL m_bParentFocus;
    BOOL m_bClientDC;
    BOOL m_bNeedDBuffering;
    int m_nSysIndex;
    LONG_PTR m_lUserData;
    CString m_strUserValue;
    CWnd* m_pChildMenu;
    DWORD m_dwSelectTypes, m_dwSelectFlags;
    int m_nDaPanStatus;

    static BOOL s_bSimplified;
};
