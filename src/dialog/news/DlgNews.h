// The news dialog: one news item (heading, the line under it, body) in a news show view
// that fills the whole dialog, run modally by the text-news views. The size is the
// configuration's "Jpzx" window size, else 672 x 448. UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"

class CNewsShowView;

class CDlgNews : public CDialogEx {
    DECLARE_DYNAMIC(CDlgNews)
public:
    enum { IDD = 568, IDC_EDIT_BODY = 1536, IDC_FRAME = 1537, IDC_NEWS_VIEW = 1538 };
    enum : UINT_PTR { kTimerFocus = 10001 };
    enum { kDefaultWidth = 672, kDefaultHeight = 448 };
    static const wchar_t* const kWndSizeId;  // "Jpzx"

    explicit CDlgNews(CWnd* pParent = nullptr);
    ~CDlgNews() override;

    // Set before DoModal: the caption (also the heading), the line under it and the body.
    CString m_StrTitle;
    CString m_StrTime;
    CString m_StrBody;

    CNewsShowView* GetNewsView() const { return m_pNewsView; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CNewsShowView* m_pNewsView = nullptr;  // a view deletes itself with its window
    UINT_PTR m_uFocusTimer = 0;
};
