// The header strip of a single-merchandise quote panel: the owner view's merchandise with its
// name, code and mark, its sector and concept blocks as small labels, the latest price with an
// arrow, the change and the change percentage, and two image buttons at the right edge:
// "诊股" opens the diagnose page of the merchandise, "自选" shows whether the merchandise is
// in one of the user's blocks and adds or removes it (directly in the default block when the
// user has at most one block, through a pull-down of check buttons otherwise).
//
// The strip never changes the watch lists itself: it asks the server and records the request
// as the main frame's pending change; the frame applies the answer and sets the button
// (UpdateUserBlockButton). It reads every value at paint time; it keeps no quote. UI thread.
#pragma once

#include "afx.h"
#include "centerhub/UserBlockManager.h"
#include "ctrlpack/NCButton.h"
#include "ctrlpack/XTipWnd.h"

#include <vector>

class CDlgPullDown;
class CIoViewBase;
class CMerch;

namespace Gdiplus {
class Image;
}

class CPriceTab : public CStatic, public CObserverUserBlock {
    DECLARE_DYNAMIC(CPriceTab)
public:
    enum {
        kIdDiagnose = 4656,
        kIdUserBlock = 4660,
        kIdFirstPullDownBlock = 4661,  // + the block's index in store order; the close button follows the last
    };

    // The owner (not owned) is the panel whose merchandise the strip shows; it creates the
    // window (Create("60000", SS_NOTIFY, an empty rectangle, itself, 0xFFFF)) and sizes it.
    explicit CPriceTab(CIoViewBase* pOwnerView = nullptr);
    ~CPriceTab() override;

    // The owner's merchandise changed (or its mark): re-reads the button, repaints.
    void RefreshData();
    // The owner's quote changed: repaints.
    void RefreshTab();
    // The server confirmed an addition (bForce: checked at once, the local store may not
    // hold the merchandise yet) or a removal (re-read from the store); repaints at once.
    void UpdateUserBlockButton(bool bForce);
    // The user-block store changed: kinds 1 (merchandise) and 2 (blocks) re-read the button.
    void OnUserBlockUpdate(int iKind) override;

    CMerch* GetMerch() const;
    bool IsInUserBlock() const;
    void UpdateUserBlockCheck();
    void AddToDefaultUserBlock();
    void RemoveFromDefaultUserBlock();
    void ShowUserBlockPullDown();
    void DrawBlockLabel(CDC* pDC, const CRect& rect, COLORREF clrText, COLORREF clrFill, const CString& StrText);
    // The code the strip shows for a merchandise code: a service block index ("IDX...-code")
    // by the part after its last '-', then under the block configuration's cloud code if any.
    static CString GetShownCode(const CString& StrCode);

    // What the last paint and the buttons hold.
    bool IsUserBlockButtonOn() const { return m_btnUserBlock.GetUserData() != 0; }
    const CNCButton& GetUserBlockButton() const { return m_btnUserBlock; }
    const CNCButton& GetDiagnoseButton() const { return m_btnDiagnose; }
    CDlgPullDown* GetPullDown() const { return m_pPullDown; }
    const std::vector<CNCButton>& GetPullDownButtons() const { return m_aPullDownButtons; }
    int GetCloseButtonId() const { return m_nCloseButtonId; }
    bool HasBlockLabels() const { return m_bHasBlockLabels; }
    const CString& GetBlocksTip() const { return m_strBlocksTip; }
    const CRect& GetBlocksRect() const { return m_rectBlocks; }
    const CString& GetMarkTip() const { return m_strMarkTip; }
    const CRect& GetMarkRect() const { return m_rectMark; }
    const CXTipWnd& GetBlocksTipWnd() const { return m_tipBlocks; }
    const CXTipWnd& GetMarkTipWnd() const { return m_tipMark; }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

private:
    // Records the pending change with the main frame and asks the server; false when there
    // is no merchandise or no main frame to take the answer.
    bool SyncWithServer(const CString& StrBlockName, bool bAdd);
    void OnPullDownClick(UINT nID);
    void PaintButtons(CDC& dc, const CRect& rcInner);
    void RedrawNow();

    Gdiplus::Image* m_pImgOptWhite = nullptr;
    Gdiplus::Image* m_pImgOptBlack = nullptr;
    Gdiplus::Image* m_pImgNoOptWhite = nullptr;
    Gdiplus::Image* m_pImgNoOptBlack = nullptr;
    Gdiplus::Image* m_pImgSubItemUncheckBlack = nullptr;
    Gdiplus::Image* m_pImgSubItemUncheckWhite = nullptr;
    Gdiplus::Image* m_pImgSubItemBlack = nullptr;
    Gdiplus::Image* m_pImgSubItemWhite = nullptr;
    Gdiplus::Image* m_pImgDiagnoseWhite = nullptr;
    Gdiplus::Image* m_pImgDiagnoseBlack = nullptr;
    CNCButton m_btnDiagnose;
    CNCButton m_btnUserBlock;  // its user data is its check: the merchandise is in a user block
    CIoViewBase* m_pOwnerView;
    CDlgPullDown* m_pPullDown = nullptr;
    std::vector<CNCButton> m_aPullDownButtons;
    CXTipWnd m_tipBlocks;
    CString m_strBlocksTip;
    bool m_bHasBlockLabels = false;
    CRect m_rectBlocks;
    CXTipWnd m_tipMark;
    CString m_strMarkTip;
    CRect m_rectMark;
    int m_nCloseButtonId = 0;
};
