// CDlgIndexPrompt: a small modeless text window at the bottom-right corner of the main
// frame, above its status bar. The frame keeps the only one (CMainFrame::m_pDlgIndexPrompt);
// closing it empties that member, and the object deletes itself when its window goes.
// Escape or Enter closes it. UI thread only.
#pragma once

#include "afx.h"
#include "ctrlpack/DialogEx.h"

class CDlgIndexPrompt : public CDialogEx {
    DECLARE_DYNAMIC(CDlgIndexPrompt)
public:
    enum { IDD = 408, IDC_TEXT = 1163 };

    explicit CDlgIndexPrompt(CWnd* pParent = nullptr);

    // Stores the text and shows it at once.
    void SetPromptText(const CString& StrText);
    const CString& GetPromptText() const { return m_StrPrompt; }

    // Where the window goes: rcFrameClient is the frame's client area (screen), sizeDialog
    // the window's size, iStatusHeight the status bar's height; then brought back onto a
    // screen of iScreenWidth x iScreenHeight.
    static CRect CalcPromptRect(const CSize& sizeDialog, const CRect& rcFrameClient, int iStatusHeight,
                                int iScreenWidth, int iScreenHeight);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    afx_msg void OnClose();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void CloseAndForget();
    CString m_StrPrompt;
};
