// What the two floating drawing bars share: windowless image buttons from the skin group
// "Drawline" (strips of three state pictures), painted double-buffered, hovered, with a tip
// that hides two seconds after the last move over a button, placed at the top-right corner
// of the active view. Return and Escape destroy a bar, which then deletes itself.
// UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"
#include "ctrlpack/NCButton.h"
#include "ctrlpack/XTipWnd.h"
#include "quotemodel/UiNotify.h"

#include <map>

class CIoViewBase;
class CIoViewChart;
namespace Gdiplus {
class Image;
}

class CDrawLineBar : public CDialogEx, public IUiNotifyMsg {
public:
    // The bar keeps its size; its right edge goes on the active view's right edge and its top
    // 25 pixels below the view's top (screen coordinates). Without an active view it stays.
    void PlaceAtActiveView();

    // The buttons by command id (tests read their places and states).
    const std::map<int, CNCButton>& GetButtons() const { return m_mapBtns; }
    CNCButton* FindButton(int iId);
    int GetHoveredId() const { return m_iHoveredId; }
    const CXTipWnd& GetTipWnd() const { return m_TipWnd; }
    int GetToolIndex() const { return m_iToolIndex; }
    // The first enabled button under a client point, -1 when none.
    int HitTest(CPoint pt) const;
    // The tip text of a button ("" for an id that is not one).
    virtual CString GetTipText(int iId) const = 0;

    // The view the bar acts on: the main frame's active view, asked anew each time.
    virtual CIoViewBase* GetActiveView() const;
    // The active view when it is a chart, else null.
    CIoViewChart* GetActiveChart() const;
    // A button picture of the group "Drawline"; null when the skin has none or it does not load.
    virtual Gdiplus::Image* LoadButtonImage(int iImage) const;
    // Each button takes a fresh picture of its number when one loads; a failure keeps the old.
    void ReloadButtonImages();

protected:
    CDrawLineBar(UINT nIDTemplate, UINT nTipTimer);

    // The picture's button set up as both bars have it: empty caption, three states, the id,
    // no focus taken, Arial 10.5 bold, client coordinates, the button frees the picture.
    void AddButton(int iId, const CRect& rc, Gdiplus::Image* pImage);
    // The picture number of a button.
    virtual int ImageOf(int iId) const { return iId - 33000; }
    void SetBarTitle(const wchar_t* pszTitle);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    // IUiNotifyMsg: a skin change re-skins the frame and reloads the pictures.
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CXTipWnd m_TipWnd;
    std::map<int, CNCButton> m_mapBtns;
    int m_iHoveredId = -1;
    int m_iToolIndex = 35;  // no tool
    UINT m_nTipTimer;
};
