// The "持仓仓位" panel: a dial gauge of the position level that the formula "仓位统计" gives
// its merchandise: the last value of the formula's line "工作线" over the day K-lines, never
// above 60. It asks for nothing itself: the K-lines come from the other views of its page, and
// every arrival of its merchandise's K-lines moves the needle. UI thread.
#pragma once

#include "ctrlpack/Meter.h"
#include "ioview/base/IoViewBase.h"

struct T_IndexOutArray;

class CIoViewPositions : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewPositions)
public:
    enum : UINT {
        kTimerRequest = 1002,
        kTimerRequestMs = 300000,
        kMeterId = 2222,
        kAttendMask = 2,
    };
    static constexpr const wchar_t* kXmlName = L"IoViewPositions";
    static constexpr const wchar_t* kFormulaName = L"仓位统计";
    static constexpr const wchar_t* kLineName = L"工作线";
    static constexpr double kMaxLevel = 60;

    CIoViewPositions();
    ~CIoViewPositions() override;

    // ---- CIoViewBase ------------------------------------------------------------------------
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    void OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD dwKLineTypeBase) override;
    void RequestViewData() override {}
    void OnVDataForceUpdate() override { RequestViewData(); }
    BOOL IsAttendData(CMerch* pMerch, E_DataServiceType eDataServiceType) override;
    void OnVDataPluginResp(const CMmiQuotePluginBase*) override {}
    BOOL IsPluginDataView() override { return TRUE; }
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override;
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    void LockRedraw() override;
    void UnLockRedraw() override;
    bool UiNotifyUpdate() override { return false; }
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;

    CMeter& GetMeter() { return m_Meter; }
    // The level of a formula's output: the last value of the last line named "工作线" (any
    // case) whose last point is valid, 60 at most; false when no such line has one.
    static bool LevelOfOutput(const T_IndexOutArray* pOut, double& dLevel);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    CMeter m_Meter;
    CRect m_rcClient;
};
