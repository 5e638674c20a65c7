// The exit confirmation of the main frame: a picture window with three buttons, "重新登录"
// (log in again), "退出" (exit) and "取消" (stay), and a close button. DoModal answers IDOK
// for the first two (IsRelogin tells them apart) and IDCANCEL for the others; Enter and
// Escape never close it.
#pragma once

#include "afx.h"
#include "ctrlpack/NCButton.h"
#include "dialog/login/DrawnButtonDialog.h"

#include <map>
#include <memory>

namespace Gdiplus { class Image; }

class CDlgSloganExit : public CDrawnButtonDialog {
    DECLARE_DYNAMIC(CDlgSloganExit)
public:
    enum { IDD = 727 };
    enum { IDC_RELOGIN = 1025, IDC_STAY = 1026, IDC_EXIT = 1027, IDC_CLOSE = 1028 };
    // Bands of the window: the dark caption band on top and the white button band below.
    enum { kCaptionBand = 32, kButtonBand = 60, kButtonWidth = 92, kButtonHeight = 32, kButtonGap = 20 };

    explicit CDlgSloganExit(CWnd* pParent = nullptr);
    ~CDlgSloganExit() override;

    // 1 after "重新登录", 0 otherwise.
    int IsRelogin() const { return m_iRelogin; }
    // The self-drawn buttons by id (client coordinates); null for an id it has none of.
    const CNCButton* GetButton(int iId) const;

    // Where the buttons go in a client area of that size: the close button at the top right
    // for a picture of iCloseW x iCloseH (one state), and the three buttons centred in the
    // bottom band.
    static CRect CloseButtonRect(const CRect& rcClient, int iCloseW, int iCloseH);
    static CRect BottomButtonRect(const CRect& rcClient, int iIndex);

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    int HitButton(CPoint point) const override;
    void AddButton(int iId, const CString& StrText, const CRect& rc, Gdiplus::Image* pImage, UINT nCount);

    struct ImageDeleter {
        void operator()(Gdiplus::Image* p) const;
    };
    std::unique_ptr<Gdiplus::Image, ImageDeleter> m_pLogo, m_pSlogan, m_pClose;
    CString m_StrTitle;
    int m_iRelogin = 0;
};
