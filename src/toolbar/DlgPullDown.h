// The owner-drawn drop-down list that opens under a bar button: a borderless pop-up
// (template 586) showing a column of skinned buttons the owner built. It tracks the
// mouse, opens an item's nested list beside it, passes a clicked item's command to the
// owner and closes on a click in the menu ranges or when the focus leaves the chain of
// lists (posting kMsgClosed to the owner). UI thread only.
#pragma once

#include "afx.h"
#include "ctrlpack/NCButton.h"

#include <vector>

class CDlgPullDown : public CDialog {
    DECLARE_DYNCREATE(CDlgPullDown)
public:
    // kMsgDisabledEntry: a disabled item was clicked (its command in wParam), so the owner
    // can say why it is disabled.
    enum { IDD = 586, kMsgClosed = 0x7E8, kMsgDisabledEntry = 0x7E9 };

    explicit CDlgPullDown(CWnd* pOwner = nullptr);
    ~CDlgPullDown() override;
    // Creates the hidden window with the owner as parent.
    BOOL CreatePullDown();

    void SetButtons(const std::vector<CNCButton>& aButtons, const CRect& rcAnchor);
    std::vector<CNCButton>& GetButtons() { return m_aItems; }
    const CRect& GetAnchorRect() const { return m_rcAnchor; }
    void SetOwnerNames(const CString& StrFirst, const CString& StrSecond);
    CString GetOwnerName(bool bFirst) const { return bFirst ? m_StrOwnerName1 : m_StrOwnerName2; }
    void AddItemSize(int iHeight, int iWidth)
    {
        m_iTotalHeight += iHeight;
        m_iItemWidth = iWidth;
    }
    int GetTotalHeight() const { return m_iTotalHeight; }
    int GetItemWidth() const { return m_iItemWidth; }
    int GetHoveredId() const { return m_iHoveredId; }
    CWnd* GetShownChild() const { return m_pShownChild; }
    CWnd* GetOwnerWnd() const { return m_pOwner; }

    // The first item under the point (client coordinates); -1 when none.
    int HitTest(CPoint pt) const;
    // The first item with the id; a shared blank button when none has it.
    CNCButton& FindItem(int iId);
    // Whether a command closes the list (the menu ranges).
    static bool IsClosingCommand(WPARAM wParam);

    // Esc: the whole chain of lists closes (this one, its nested list and the lists it hangs
    // from) and the owner of the first is told.
    void CloseChain();

protected:
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override { ShowWindow(SW_HIDE); }
    void OnCancel() override { ShowWindow(SW_HIDE); }

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    DECLARE_MESSAGE_MAP()

private:
    void Close() { ShowWindow(SW_HIDE); }

    std::vector<CNCButton> m_aItems;
    int m_iHoveredId = -1;
    CRect m_rcAnchor;
    CWnd* m_pOwner = nullptr;
    CWnd* m_pShownChild = nullptr;
    int m_iItemWidth = 70;
    int m_iTotalHeight = 0;
    CString m_StrOwnerName1;
    CString m_StrOwnerName2;
};
