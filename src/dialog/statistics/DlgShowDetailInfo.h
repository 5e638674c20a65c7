// The detail-information window: one of three pages (分笔成交, 分时查价, 量价图) for one
// merchandise, each page a view of its own. The main frame makes it once (template 765)
// and shows it again for every request; closing only hides it. UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"
#include "quotemodel/UiNotify.h"

class CIoViewBase;
class CMerch;

class CDlgShowDetailInfo : public CDialogEx, public IUiNotifyMsg {
    DECLARE_DYNCREATE(CDlgShowDetailInfo)
public:
    enum { IDD = 765 };
    enum { kPageCount = 3 };

    explicit CDlgShowDetailInfo(CWnd* pParent = nullptr);
    ~CDlgShowDetailInfo() override;

    // Shows page iPage (0 分笔成交, 1 分时查价, 2 量价图; others are ignored) for the
    // merchandise: the title names both, the page's view takes the merchandise (the other
    // pages keep theirs) and only that page is shown.
    void ShowMerchDetail(int iPage, CMerch* pMerch);

    int GetPage() const { return m_iPage; }
    CMerch* GetMerch() const { return m_pMerch; }
    // The view of a page; null out of range or before the window is made.
    CIoViewBase* GetPageView(int iPage) const;
    // A page's title in the interface language.
    static CString GetPageTitle(int iPage);

    // IUiNotifyMsg: a language change writes the title again; a skin change (kind 2) reskins.
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Escape, Enter and the close button only hide the window.
    void OnCancel() override;
    void OnOK() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    void PostNcDestroy() override;

private:
    // Hides the window (closing only hides it).
    void HideDialog();
    void DeleteViews();
    void SetTitleForMerch(CMerch* pMerch);
    void LayoutPages();

    CIoViewBase* m_apViews[kPageCount] = {};  // owned
    int m_iPage = 0;
    CMerch* m_pMerch = nullptr;
};
