// The K-line chart view. For now the frame needs its kind and its cloud-index entry: the
// chart itself comes with the K-line views.
#pragma once

#include "centerhub/IoViewListner.h"
#include "ioview/chart/IoViewChart.h"

class CIoViewKLine : public CIoViewChart, public CChartRegionViewParam, public CRegionDrawNotify {
    DECLARE_DYNCREATE(CIoViewKLine)
public:
    // The regions call the view through its own parameter and draw-notify parts.
    CIoViewKLine() : CChartRegionViewParam(nullptr)
    {
        m_pView = this;
        m_pRegionViewParam = this;
        m_pRegionDrawNotify = this;
    }

    // The view attends cloud-index data of its own merchandise: its bars and the general
    // data the cloud indices are computed from.
    BOOL IsAttendCloudIndexData() override { return TRUE; }
    void GetSmartAttendArray(CSmartAttendMerchArray& aAttends) override;
    BOOL IsAttendData(CMerch* pMerch, E_DataServiceType eType) override;
    // New data of a cloud index of a merchandise it shows: the index to draw again.
    void OnVDataMerchCloudDataUpdate(CMerch* pMerch, const CString& StrFormulaName) override;
    const CString& GetLastCloudIndexName() const { return m_StrLastCloudIndex; }
    BOOL IsKindOfIoViewKLine() override { return TRUE; }

    // The K-line drawing style every K-line view shares (0 to 5; others are kept in range).
    enum { kKLineStyleFirst = 0, kKLineStyleLast = 5 };
    static int GetKLineDrawStyle() { return s_iKLineDrawStyle; }
    static void SetKLineDrawStyle(int iStyle);

private:
    CString m_StrLastCloudIndex;
    static int s_iKLineDrawStyle;
};
