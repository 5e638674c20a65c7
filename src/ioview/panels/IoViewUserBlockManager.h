// The user-block manager view ("自选股管理"): the user's watch lists in a quote list switched
// into its user-block mode (with its 添加, 删除 and 清空 buttons), or, while the default user
// block is empty, the panel that offers to add merchandise. Every change of the user blocks
// decides again which of the two shows. The frame hands the quote-list commands of this view
// to the embedded list.
#pragma once

#include "centerhub/UserBlockManager.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/panels/IoViewAddUserBlock.h"
#include "ioview/report/IoViewReport.h"

class CIoViewUserBlockManager : public CIoViewBase, public CObserverUserBlock {
    DECLARE_DYNCREATE(CIoViewUserBlockManager)
public:
    enum : UINT { kReportControlId = 771, kAddControlId = 772 };

    CIoViewUserBlockManager() = default;
    ~CIoViewUserBlockManager() override;

    // ---- view operations ------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    void LockRedraw() override;
    void UnLockRedraw() override;
    CMerch* GetNextMerch(CMerch* pMerch, DWORD dwPrev) override;
    void OnEscBackFrameMerch(CMerch* pMerch) override;
    CMerch* GetMerchXml() override;
    E_IoViewType GetIoViewType() override { return EIVTMerchList; }
    BOOL IsIoViewContainer() override { return TRUE; }
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    void RequestViewData() override {}
    bool UiNotifyUpdate() override { return false; }
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    // Any change of the user blocks: the list or the panel, as the default block says.
    void OnUserBlockUpdate(int iKind) override;

    // The embedded quote list; null while its window does not exist.
    CIoViewReport* GetReportView() { return m_ReportView.GetSafeHwnd() ? &m_ReportView : nullptr; }
    CIoViewAddUserBlock* GetAddUserBlockView() { return m_AddUserBlockView.GetSafeHwnd() ? &m_AddUserBlockView : nullptr; }
    // The child shown: the list while its window is visible, else the panel.
    CIoViewBase* GetActiveChild();
    // The list when the default user block holds merchandise, the panel when it holds none;
    // nothing changes without that block.
    void UpdateChildVisibility();
    // Both children take this view's colours and fonts.
    void SyncChildFaces();
    int GetTabClassId() const { return m_iTabClassId; }
    bool IsDBClickNewChart() const { return m_bDBClickNewChart; }

protected:
    // Hands a skin notice on to one child.
    virtual void NotifyChildSkin(CIoViewBase* pChild, E_SkinFaceUpdate eUpdate) { pChild->SkinNotifyUpdate(eUpdate); }

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    CIoViewReport m_ReportView;
    CIoViewAddUserBlock m_AddUserBlockView;
    int m_iTabClassId = -1;
    bool m_bDBClickNewChart = false;
    bool m_bActiveInFrame = false;
};
