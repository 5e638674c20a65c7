// CDlgExpandTool: a borderless popup panel (template 782) holding a row of skinned
// buttons that its owner lays out. It shows the tip of the button under the mouse
// and posts every command to its owner; it acts on none itself (IDOK, IDCANCEL too).
// The owner creates it modeless (Create(IDD)), moves, shows and hides it.
#pragma once

#include "afx.h"
#include "ctrlpack/NCButton.h"
#include "ctrlpack/XTipWnd.h"

#include <map>
#include <utility>
#include <vector>

class CDlgExpandTool : public CDialog {
public:
    enum { IDD = 782 };
    // Button id -> (simplified tip, traditional tip).
    typedef std::map<int, std::pair<CString, CString>> TipMap;

    explicit CDlgExpandTool(CWnd* pOwner = nullptr);
    ~CDlgExpandTool() override;

    void SetButtons(const std::vector<CNCButton>& buttons);
    std::vector<CNCButton>& GetButtons() { return m_buttons; }
    void SetTipTexts(const TipMap& tips) { m_tips = tips; }
    const TipMap& GetTipTexts() const { return m_tips; }

    // A running total and a size kept for the owner; the panel reads neither.
    CDlgExpandTool* AddToTotal(int nAmount, int nSize)
    {
        m_nTotal += nAmount;
        m_nSize = nSize;
        return this;
    }
    int GetTotal() const { return m_nTotal; }
    int GetSize() const { return m_nSize; }

    // The first button under the point (client coordinates), -1 when none.
    int HitTestButton(CPoint point) const;
    // The tip in the interface's script; empty for an unknown id.
    CString GetTipText(int nID) const;
    // The first button with the id; a shared blank button when none has it.
    CNCButton& GetButtonById(int nID);
    int GetHoverId() const { return m_nHoverId; }
    CXTipWnd& GetTipWnd() { return m_tipWnd; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    std::vector<CNCButton> m_buttons;
    TipMap m_tips;
    CXTipWnd m_tipWnd;
    int m_nHoverId;
    CWnd* m_pTarget;
    int m_nSize;
    int m_nTotal;
};
