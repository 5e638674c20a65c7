// The shortcut tool bar: a narrow column along the frame's left edge with image buttons that
// open the main pages, run a few frame actions and, below a separator, switch the K-line chart
// between cycles. A button's name shows as a tip while the mouse rests on it; the last button
// pressed stays checked. The bar follows the skin.
#pragma once

#include "afx.h"
#include "afxext.h"
#include "ctrlpack/NCButton.h"
#include "ctrlpack/XTipWnd.h"
#include "quotemodel/UiNotify.h"

#include <map>

namespace Gdiplus {
class Image;
}

class CShortCutMenuToolBar : public CToolBar, public IUiNotifyMsg {
    DECLARE_DYNAMIC(CShortCutMenuToolBar)
public:
    enum { kSeparatorId = 9010, kFirstId = 9000, kFirstCycleId = 9011, kLastCycleId = 9021 };

    CShortCutMenuToolBar() = default;
    ~CShortCutMenuToolBar() override;

    // The K-line cycle command of a cycle button (32790...); -1 for any other id.
    static int CycleCommandOf(int iId);
    // The image file of a button under ".//image//leftbar//scBtn//"; empty for an unknown id.
    static CString ImageFileOf(int iId);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // The white skin has its own background and button images (under "SkinWhite").
    bool UiNotifyUpdate() override { return false; }
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    // ---- what the tests read ----
    const std::map<int, CNCButton>& GetButtons() const { return m_mapButtons; }
    int HitTest(CPoint point);
    CXTipWnd& GetTip() { return m_tip; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Switches the K-line chart of the active page (or the active arbitrage or multi-stock view)
    // to the cycle of the button.
    virtual void ChangeKLineCycle(int iId);

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void LoadButtonImages();
    void CreateButtons();
    void LayoutButtons();
    void CheckOnly(int iId);
    void ShowButtonTip();
    void FreeImages();

    std::map<int, CNCButton> m_mapButtons;
    Gdiplus::Image* m_pBkImage = nullptr;
    CXTipWnd m_tip;
    CPoint m_ptLastMouse{-1, -1};
    std::map<int, Gdiplus::Image*> m_mapImages;
};
