// The welcome picture shown after the login, at most once a day when the user asks so: a
// modeless window that owns itself (it deletes itself when its window goes). A click on the
// picture opens the configured welcome link; the check box "当日不再提示" keeps it away for
// a day.
#pragma once

#include "afx.h"
#include "ctrlpack/DialogEx.h"

#include <cstdint>
#include <memory>

namespace Gdiplus { class Image; }

class CDlgWelcome : public CDialogEx {
    DECLARE_DYNAMIC(CDlgWelcome)
public:
    enum { IDD = 603, IDC_NOT_TODAY = 1114 };
    enum { kDefaultWidth = 740, kDefaultHeight = 525 };
    enum : int64_t { kSecondsPerDay = 24 * 60 * 60 };

    CDlgWelcome();
    ~CDlgWelcome() override;

    // Whether the dialog shows for the stored "WelcomeTime" (seconds since 1970, 0 never set)
    // at the time iNow: when it is 0 or at least one whole day has passed since it.
    static bool ShouldShow(int64_t iWelcomeTime, int64_t iNow);
    // The picture, null when it could not be loaded.
    Gdiplus::Image* GetImage() const { return m_pImage.get(); }
    // The link name of the configured welcome advertisement and its address; the address
    // opened by a click on the picture (empty: nothing is opened).
    static CString GetClickAddress();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void PlaceCheckBox();
    struct ImageDeleter {
        void operator()(Gdiplus::Image* p) const;
    };
    std::unique_ptr<Gdiplus::Image, ImageDeleter> m_pImage;
};
