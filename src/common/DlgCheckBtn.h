// CDlgCheckBtn: a check box drawn by the program (grey gradient box, orange hover
// ring, green tick or a check image, caption, focus rectangle). Clicks toggle the
// state (the third state, 2, stays) and reach the parent as BN_CLICKED. The object
// deletes itself after its window is destroyed: allocate it with new.
// CCheckBtnGroup makes a set of such buttons behave like radio buttons.
#pragma once

#include "afx.h"

#include <vector>

namespace Gdiplus {
class Image;
}

class CDlgCheckBtn : public CButton {
    DECLARE_DYNAMIC(CDlgCheckBtn)
public:
    CDlgCheckBtn();
    ~CDlgCheckBtn() override;

    // 0 unchecked, 1 checked, 2 third state; a change repaints at once.
    void SetCheckState(int nState);
    int GetCheckState() const { return m_nCheck; }

    // Both images from "PNG" resources (the check image's size sets the box size);
    // the result of the second load.
    BOOL LoadImages(UINT nIDCheck, UINT nIDBox);
    // Takes ownership of the images (null clears); for pictures not in the resources.
    void SetImages(Gdiplus::Image* pCheck, Gdiplus::Image* pBox);
    void SetTextFont(int nSize, LPCTSTR lpszFace, BOOL bRedraw = TRUE);
    CDlgCheckBtn& SetTextColour(COLORREF clr)
    {
        m_clrText = clr;
        return *this;
    }
    COLORREF GetTextColour() const { return m_clrText; }
    void SetTransparent(BOOL bTransparent) { m_bTransparent = bTransparent; }
    BOOL IsTransparent() const { return m_bTransparent; }
    BOOL IsHover() const { return m_bHover; }

    // Paints the whole button now into a client DC.
    void RedrawCheck();
    // The parent's background under the button, into pDC at (0, 0).
    void DrawParentBackground(CDC* pDC);

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

    // The box for a given item rectangle (after images), for callers and tests.
    CRect GetBoxRect(const CRect& rcItem) const;

protected:
    void PreSubclassWindow() override;
    void PostNcDestroy() override;

    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetCheck(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    void DrawWithState(UINT nAction, UINT nState);
    void FreeImages();

    BOOL m_bTransparent;
    BOOL m_bHover;
    int m_nCheck;
    COLORREF m_clrText;
    Gdiplus::Image* m_pBoxImage;
    Gdiplus::Image* m_pCheckImage;
    CFont m_font;
    LOGFONT m_lf;
};

class CCheckBtnGroup {
public:
    // Adds once: a member already in the group is left where it is.
    void AddButton(CWnd* pButton);
    void RemoveButton(CWnd* pButton);
    // BM_SETCHECK BST_UNCHECKED to every other member that says BST_CHECKED.
    void UncheckOthers(CWnd* pExcept);
    void UncheckAll() { UncheckOthers(nullptr); }
    const std::vector<CWnd*>& GetButtons() const { return m_buttons; }

private:
    std::vector<CWnd*> m_buttons;
};
