// CPPToolTip: a tooltip whose text is HTML (bold, colours, font sizes, line
// breaks, tables, horizontal rules), sized to fit its text.
//
// Tools are windows, or rectangles of windows (client coordinates), each with an
// id. The owner relays its mouse messages from PreTranslateMessage:
//
//   BOOL CMyDlg::PreTranslateMessage(MSG* pMsg) { m_tip.RelayEvent(pMsg); return CDialog::PreTranslateMessage(pMsg); }
//
// The tip shows after the initial delay while the mouse rests over a tool, below
// the cursor; it hides when the mouse leaves the tool, on a click or key press,
// and after the auto-pop delay. ShowHelpTooltip shows a tip at a point at once.
#pragma once

#include "afxwin.h"

// SetBehaviour flags.
#define PPTOOLTIP_MULTIPLE_SHOW 0x00000001    // after a click, shows again on the next move over the tool
#define PPTOOLTIP_DISABLE_AUTOPOP 0x00000002  // stays until the mouse leaves the tool
#define PPTOOLTIP_TRACKING_MOUSE 0x00000004   // follows the mouse over the tool
#define PPTOOLTIP_NOCLOSE_OVER 0x00000008     // stays while the mouse is over the tip itself

// SetDelayTime: TTDT_INITIAL, TTDT_AUTOPOP and TTDT_RESHOW (commctrl.h values).
#ifndef TTDT_AUTOMATIC
#define TTDT_AUTOMATIC 0
#define TTDT_RESHOW 1
#define TTDT_AUTOPOP 2
#define TTDT_INITIAL 3
#endif

class CPPToolTip : public CWnd {
    DECLARE_DYNAMIC(CPPToolTip)
public:
    CPPToolTip();
    ~CPPToolTip() override;

    // The tip window: a hidden, non-activating topmost pop-up owned by the parent's
    // top-level window. bRoundCorners gives it rounded corners.
    BOOL Create(CWnd* pParentWnd, BOOL bRoundCorners = FALSE);

    // A tool: pWnd's client rectangle lpRect (the whole client area when NULL),
    // told apart by nIDTool. Adding an existing (window, id) replaces its text and
    // rectangle.
    void AddTool(CWnd* pWnd, LPCWSTR lpszHtml, LPCRECT lpRect = NULL, UINT nIDTool = 0);
    void RemoveTool(CWnd* pWnd, UINT nIDTool = 0);
    void RemoveAllTools();
    // A new text (shown at once when the tool's tip is up).
    void UpdateTipText(LPCWSTR lpszHtml, CWnd* pWnd, UINT nIDTool = 0);
    void SetToolRect(CWnd* pWnd, UINT nIDTool, LPCRECT lpRect);
    int GetToolCount() const;

    // Mouse and key messages of the tools (and of any window: moves over no tool hide the tip).
    void RelayEvent(MSG* pMsg);

    // Shows html at once with its top-left corner at pt (screen coordinates); it
    // stays until HideTooltip, the auto-pop delay or a relayed click.
    void ShowHelpTooltip(POINT pt, LPCWSTR lpszHtml);
    void ShowHelpTooltip(LPPOINT pt, LPCWSTR lpszHtml);
    void HideTooltip();
    BOOL IsTipVisible() const;
    // The HTML of the tip shown (empty while hidden).
    CString GetShownText() const;

    // Enables or disables showing (a disabled tooltip hides its tip).
    void Activate(BOOL bActivate);
    // Delays in milliseconds; TTDT_AUTOMATIC sets the initial delay to nTime, the
    // auto-pop delay to 10 times and the reshow delay to a fifth of it. An
    // auto-pop delay of 0 keeps the tip until the mouse leaves.
    void SetDelayTime(DWORD dwDuration, UINT nTime);
    void SetDelayTime(UINT nDelay) { SetDelayTime(TTDT_INITIAL, nDelay); }
    UINT GetDelayTime(DWORD dwDuration) const;

    // Looks.
    void SetColorBk(COLORREF color);
    void SetColorBk(COLORREF clrBegin, COLORREF clrEnd);                    // top-to-bottom gradient
    void SetColorBk(COLORREF clrBegin, COLORREF clrMid, COLORREF clrEnd);
    void SetTextColor(COLORREF color);   // text without a colour of its own
    void SetBorder(COLORREF color, int nWidth = 1);  // nWidth 0: no border
    void SetMaxTipWidth(int nWidth);     // text wraps at this width (pixels; default 400)
    int GetMaxTipWidth() const;
    void SetMargins(int cx, int cy);     // around the text (default 6, 4)
    void SetDefaultFont(LPCWSTR lpszFaceName, int nPointSize);
    void SetBehaviour(DWORD dwBehaviour);
    DWORD GetBehaviour() const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct Impl;
    Impl* d_;

    void ShowTool(int index);
    void ShowAt(POINT pt, const CString& html);
    void Reposition(POINT pt);
    bool CursorInTool(int index, POINT screenPt) const;
    int ToolAt(HWND hwnd, POINT clientPt) const;
    void Paint();
};
