// CDlgHourGlass: the window of the market-profile hourglass ("市场轮廓"), 900 × 688
// pixels and centred, holding one hourglass view over the document's center manager.
// One is open at a time: showing it again hands the open one the merchandise. It deletes
// itself (and its view) when closed. UI thread only.
#pragma once

#include "ctrlpack/DialogEx.h"

class CMerch;
namespace hourclass {
class CIoViewHourGlass;
}

class CDlgHourGlass : public CDialogEx {
    DECLARE_DYNAMIC(CDlgHourGlass)
public:
    enum { IDD = 891, IDC_VIEW = 361, kWidth = 900, kHeight = 688 };

    explicit CDlgHourGlass(CWnd* pParent = nullptr);
    ~CDlgHourGlass() override;

    // The open window, or null.
    static CDlgHourGlass* GetOpen();
    // Opens the window (or brings the open one up) for the merchandise; null when the
    // window cannot be made.
    static CDlgHourGlass* ShowFor(CMerch* pMerch);

    hourclass::CIoViewHourGlass* GetView() const { return m_pView; }
    void SetMerch(CMerch* pMerch);

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}
    void PostNcDestroy() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    hourclass::CIoViewHourGlass* m_pView = nullptr;
};
