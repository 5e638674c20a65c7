// The about box: the program's name and version over a dark band, the about picture of the
// interface language below it (a click on it opens the configured about link), the main icon.
#pragma once

#include "afx.h"
#include "ctrlpack/DialogEx.h"

#include <memory>

namespace Gdiplus {
class Image;
}

class CAboutDlg : public CDialogEx {
    DECLARE_DYNAMIC(CAboutDlg)
public:
    enum { IDD = 103, IDC_APP_ICON = 1995, IDC_NAME = 1396, IDC_VERSION = 1397, IDC_NOTE = 1433 };
    enum { kDefaultWidth = 625, kDefaultHeight = 470, kTopBand = 80, kBottomBand = 30 };

    explicit CAboutDlg(CWnd* pParent = nullptr);
    ~CAboutDlg() override;

    // Where the picture goes (client coordinates) and whether one was loaded (tests).
    CRect GetImageRect() const { return m_rcImage; }
    bool HasImage() const { return m_pImage != nullptr; }

protected:
    BOOL OnInitDialog() override;
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CBrush m_brBack;
    CRect m_rcTop, m_rcImage;
    std::unique_ptr<Gdiplus::Image> m_pImage;
    HICON m_hIcon = nullptr;
};
