// The trade settings ("交易设置", modal): a 60-pixel title band with its own close button and,
// below it, one of two pages: the set-up page with the user's broker program cards (0) and
// the download page with the trade service's broker page (1). Ends with IDOK when the user
// started a program from a card, IDCANCEL when closed. The title band drags the dialog.
#pragma once

#include "afx.h"
#include "ctrlpack/NCButton.h"
#include "dialog/login/DrawnButtonDialog.h"

#include <map>
#include <memory>
#include <vector>

namespace Gdiplus { class Image; }
class CDlgTradeSetup;
class CDlgTradeDownload;

class CDlgTradeSetting : public CDrawnButtonDialog {
    DECLARE_DYNAMIC(CDlgTradeSetting)
public:
    enum { IDD = 729, IDB_CLOSE = 10001 };
    enum { kWidth = 570, kHeight = 400, kTitleHeight = 60 };

    explicit CDlgTradeSetting(CWnd* pParent = nullptr);
    ~CDlgTradeSetting() override;

    void AddPage(CDialog* pPage, UINT nTemplate);
    // Shows page 0 (refreshing the set-up page) or 1 and hides the other.
    void ShowPage(int iIndex);
    int GetShownPage() const { return m_iShown; }
    CDlgTradeSetup* GetSetupPage() const { return m_pSetup.get(); }
    CDlgTradeDownload* GetDownloadPage() const { return m_pDownload.get(); }
    const CNCButton* GetButton(int iId) const;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    int HitButton(CPoint point) const override;
    void DrawTitleBand(CDC& dc);
    struct ImageDeleter {
        void operator()(Gdiplus::Image* p) const;
    };

    std::vector<CDialog*> m_aPages;
    std::vector<UINT> m_aTemplates;
    int m_iShown = -1;
    CRect m_rcPage{1, kTitleHeight, kWidth - 1, kHeight - 1};  // inside the window's frame
    CRect m_rcTitle{0, 0, kWidth, kTitleHeight};
    std::unique_ptr<CDlgTradeSetup> m_pSetup;
    std::unique_ptr<CDlgTradeDownload> m_pDownload;
    std::unique_ptr<Gdiplus::Image, ImageDeleter> m_pTitleImage, m_pCloseImage;
};
