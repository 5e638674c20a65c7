// The notification pop-up of pushed messages: a small top-most window at the bottom right
// of the frame (the frame places it) with the source line, the title and the text of one
// message. It slides in from below, closes itself after 15 seconds and opens the message's
// address (http/https only, through the frame) when its text is clicked.
#pragma once

#include "afx.h"
#include "afxdialog.h"
#include "dialog/news/PushMessage.h"

class CDlgPushMessage : public CDialog {
    DECLARE_DYNAMIC(CDlgPushMessage)
public:
    enum { IDD = 722 };
    enum : UINT_PTR { kTimerClose = 1 };
    enum { kShowMs = 15000, kSlideMs = 1500, kCaptionBand = 28 };

    CDlgPushMessage() = default;
    // Creates the hidden pop-up owned by the parent; false when it could not be made.
    bool CreatePopup(CWnd* pParent);

    void SetSourceText(const CString& StrText) { m_StrSource = StrText; }
    const CString& GetSourceText() const { return m_StrSource; }
    void SetMessage(const T_PushMessage& Msg) { m_Msg = Msg; }
    const T_PushMessage& GetMessage() const { return m_Msg; }
    // Replaces what the visible pop-up shows and repaints it (the place stays).
    void ShowMessage(const T_PushMessage& Msg);
    // Shows the pop-up where it stands, sliding in, and (re)starts its closing timer.
    void ShowPopup();
    // Where the close button and the message text lie (client coordinates).
    CRect CloseButtonRect() const;
    CRect TextRect() const;

protected:
    void OnOK() override {}
    void OnCancel() override { ShowWindow(SW_HIDE); }
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CString m_StrSource;
    T_PushMessage m_Msg;
};
