// The advertisement picture that floats over a chart view: modeless, owned by the main frame,
// placed where the chart asks (CIoViewChart::GetAdvertiseRect) while the chart can show it.
// It shows nothing until it has both a chart and a picture.
#pragma once

#include "afx.h"
#include "ctrlpack/DialogEx.h"

#include <memory>

namespace Gdiplus { class Image; }
class CIoViewChart;

class CDlgAdvertise : public CDialogEx {
    DECLARE_DYNAMIC(CDlgAdvertise)
public:
    enum { IDD = 583 };
    enum : UINT_PTR { kTimerFollow = 100, kTimerShow = 101 };
    enum : UINT { kFollowMs = 100, kShowMs = 2000 };

    explicit CDlgAdvertise(CWnd* pParent = nullptr);
    ~CDlgAdvertise() override;

    // The chart the picture goes with (null: none; the pop-up hides).
    void SetChart(CIoViewChart* pChart);
    CIoViewChart* GetChart() const { return m_pChart; }
    // The picture, from a file; false (no picture) when it cannot be read.
    bool SetPicture(const CString& StrPath);
    bool HasPicture() const { return m_pImage != nullptr; }
    // With a chart that can show it and a picture: placed where the chart asks, its 100 ms
    // timer following the chart; true then. False, and hidden, otherwise.
    bool IsReadyToShow();
    // Timer 101: after 2000 ms the pop-up shows itself when it is ready.
    void StartTimer();
    // The font of the picture window.
    void SetImageFont(const LOGFONT& Font);
    const LOGFONT& GetImageFont() const { return m_ImageFont; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    struct ImageDeleter {
        void operator()(Gdiplus::Image* p) const;
    };
    // Where the chart wants the picture (screen coordinates); false when it cannot show it.
    bool PlaceOverChart();

    CIoViewChart* m_pChart = nullptr;
    std::unique_ptr<Gdiplus::Image, ImageDeleter> m_pImage;
    LOGFONT m_ImageFont = {};
    CFont m_Font;
};
