// The notification pop-up of pushed messages: a 300 x 200 top-most window at the bottom
// right of the frame (the frame places it) with a caption and logo, the title and the body
// of one message. It slides in from below, slides out 15 seconds after the pointer left it
// and opens the message's target (by its type) when its body or "查看>>" is clicked.
// Recommended news (type 100) also gets the bottom bar with "关闭提醒", which switches such
// pushes off. The frame keeps the one pop-up hidden between messages. UI thread only.
#pragma once

#include "afx.h"
#include "afxdialog.h"
#include "ctrlpack/NCButton.h"
#include "dialog/news/PushMessage.h"
#include "quotemodel/UiNotify.h"

#include <map>
#include <memory>
#include <string>

namespace Gdiplus {
class Image;
}

class CDlgPushMessage : public CDialog, public IUiNotifyMsg {
    DECLARE_DYNAMIC(CDlgPushMessage)
public:
    enum { IDD = 722 };
    enum : UINT_PTR { kTimerHide = 123470 };
    enum { kShowMs = 15000, kSlideMs = 1500, kWidth = 300, kHeight = 200, kBandHeight = 38, kBarHeight = 24 };
    // Buttons and the commands the pop-up posts itself.
    enum {
        kCmdClose = 12000,
        kCmdView1 = 12001,
        kCmdView2 = 12002,
        kCmdBody = 12003,
        kBtnCheck = 12010,
        kBtnSwitchOff = 12011,
        kBtnView = 12012,
    };
    static constexpr COLORREF kColourKey = RGB(255, 0, 255);

    // What a click on a message opens.
    struct T_PushTarget {
        enum E_Kind { kNone, kQuantStrategy, kStockModel, kWebDialog };
        E_Kind m_eKind = kNone;
        CString m_StrText;  // the strategy or model code, or the address
    };
    // By the message's type: 4 and 6 the strategy "c" of the payload, 5, 7 and 30 the model
    // "c", 800 nothing, every other type its link (http and https only).
    static T_PushTarget ResolveTarget(const T_PushMessage& Msg);
    // RFC 4648 Base64url ("-" and "_"; "=" padding optional); false for other bytes.
    static bool DecodeBase64Url(const std::string& strIn, std::string& strOut);

    CDlgPushMessage();
    ~CDlgPushMessage() override;
    // Creates the hidden pop-up owned by the parent; false when it could not be made.
    bool CreatePopup(CWnd* pParent);

    // Caption, title, body, link and type; the bar and buttons for type 100; repainted.
    void SetPushMessage(const T_PushMessage& Msg);
    // The whole message (payload included), the bar and buttons as above, nothing repainted.
    void AssignPushMessage(const T_PushMessage& Msg);
    // Slides the pop-up in where it stands and starts its hide timer.
    void ShowPushMessage();

    // The frame's own names of the same steps.
    void SetSourceText(const CString& StrText);
    const CString& GetSourceText() const { return m_StrSource; }
    void SetMessage(const T_PushMessage& Msg) { AssignPushMessage(Msg); }
    const T_PushMessage& GetMessage() const { return m_Msg; }
    // Replaces what the visible pop-up shows and gives it its full time again.
    void ShowMessage(const T_PushMessage& Msg);
    void ShowPopup() { ShowPushMessage(); }

    bool IsBottomBarShown() const { return m_bBottomBar; }
    const CNCButton* GetButton(int iId) const;
    CRect CloseButtonRect() const { return CRect(268, 2, 298, 32); }
    // The body's hit area as last painted (empty before the first paint or without a body).
    CRect TextRect() const { return m_rcBody; }
    bool IsCloseHot() const { return m_bCloseHot; }

    bool UiNotifyUpdate() override { return true; }
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { OnOK(); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The frame's work of a view action (restore and raise it, open the target).
    virtual void OpenTarget(const T_PushTarget& Target);

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ApplyVisibility();
    void ApplyButtonColours();
    void Paint(CDC* pDC);
    void CloseByView();
    int ButtonAt(CPoint point) const;

    T_PushMessage m_Msg;
    CString m_StrSource;
    std::unique_ptr<Gdiplus::Image> m_pLogo;
    std::unique_ptr<Gdiplus::Image> m_pUnCheck;
    std::map<int, CNCButton> m_mapButtons;
    int m_iHovered = -1;
    bool m_bBottomBar = false;
    bool m_bTracking = false;
    bool m_bCloseHot = false;
    CRect m_rcBody{0, 0, 0, 0};
};
