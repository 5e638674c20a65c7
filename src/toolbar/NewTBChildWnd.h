// The strip window of the main tool bar: a borderless child of the bar between its icon
// group and its right group. It owns no buttons: it paints, hit-tests and clicks the
// bar's strip list, and scrolls it sideways (arrows of the bar, the wheel) when it is
// wider than the window. Commands of strip buttons reach it and go on to the bar.
// UI thread only.
#pragma once

#include "afx.h"
#include "ctrlpack/NCButton.h"
#include "quotemodel/UiNotify.h"

#include <vector>

namespace Gdiplus {
class Image;
}
class CNewTBWnd;

class CNewTBChildWnd : public CWnd, public IUiNotifyMsg {
    DECLARE_DYNAMIC(CNewTBChildWnd)
public:
    enum { kScrollTimer = 10001, kScrollPeriod = 50, kScrollStep = 50 };
    // Scroll states of GetScrollState.
    enum { kNothingHidden = 1, kLeftCut = 2, kRightCut = 3, kBothCut = 4 };

    CNewTBChildWnd(CNewTBWnd* pOwner, std::vector<CNCButton>* pStrip);
    ~CNewTBChildWnd() override;

    int GetScrollState() const;
    void StartScroll(bool bForward);
    // One step of the scroll animation (timer kScrollTimer).
    void ScrollStep();
    // The wheel's work: zDelta > 0 moves the buttons right (towards the start).
    void WheelScroll(short zDelta);
    int GetRemainingOffset() const { return m_iRemaining; }
    bool GetDirection() const { return m_bDirection; }
    int GetHoveredId() const { return m_iHoveredId; }
    int HitTest(CPoint pt) const;

    bool UiNotifyUpdate() override { return false; }
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM) { return 0; }
    DECLARE_MESSAGE_MAP()

private:
    void LoadImages();
    void MoveButtons(int dx);
    void RepaintBar();
    CNCButton& FindButton(int iId);

    std::vector<CNCButton>* m_pStrip = nullptr;
    CNewTBWnd* m_pOwner = nullptr;
    int m_iHoveredId = -1;
    int m_iRemaining = 0;
    bool m_bDirection = true;
    Gdiplus::Image* m_pBackground = nullptr;
};
