// CDlgClipboardStock: the merchandise named in a copied text, offered once while the
// frame monitors the clipboard. The user ticks some and puts them into a user block; the
// dialog ends with IDOK by "关闭" and IDCANCEL by Esc or the close box, either ending the
// offer. Modal, UI thread only.
#pragma once

#include "afx.h"
#include "afxcmn.h"
#include "ctrlpack/DialogEx.h"

#include <vector>

class CMerch;

class CDlgClipboardStock : public CDialogEx {
    DECLARE_DYNAMIC(CDlgClipboardStock)
public:
    enum {
        IDD = 817,
        IDC_LIST = 2058,
        IDC_ADD_TO_BLOCK = 2059,
        IDC_TICK_ALL = 2060,
        IDC_CLOSE = 2061,
        IDC_INVERT = 2062,
        IDC_COUNT = 2063,
        IDC_TICK_NONE = 1313,
    };

    explicit CDlgClipboardStock(CWnd* pParent = nullptr);

    // The merchandise offered (not owned), before the dialog runs.
    void SetMerchs(const std::vector<CMerch*>& aMerchs) { m_aMerchs = aMerchs; }
    // The ticked rows' merchandise, top to bottom.
    std::vector<CMerch*> GetTickedMerchs() const;
    CListCtrl& GetList() { return m_List; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // The user block the ticked merchandise go into (its stored name), chosen in the
    // add-to-block dialog: false when none was chosen.
    virtual bool SelectBlock(CString& StrBlock);

    afx_msg void OnAddToBlock();
    afx_msg void OnTickAll();
    afx_msg void OnTickNone();
    afx_msg void OnInvert();
    afx_msg void OnCloseButton();
    DECLARE_MESSAGE_MAP()

    // Ticks every row with fTick(old state), then shows the count.
    template <typename F> void TickRows(F fTick);
    void UpdateCountLabel();

    std::vector<CMerch*> m_aMerchs;
    CListCtrl m_List;
};
