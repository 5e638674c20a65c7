// A K-line view fed with bars straight through its node data (the data road comes with the
// view's requests), with seams for the document's latest-price switch, the child frame and
// the views a style reaches.
#pragma once

#include "ioview/chart/chart_test_view.h"
#include "ioview/kline/IoViewKLine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace klinetest {

class CDrawKLineView : public CIoViewKLine {
public:
    CDrawKLineView() { m_iChartType = 1; }  // the K-line view's chart type
    int GetRealtimePriceLineOn() override { return iLineOn; }
    bool IsInChildFrame() override { return bInChildFrame; }
    void CollectStyleViews(std::vector<CIoViewKLine*>& aViews) override { aViews = aStyleViews; }

    // Shows bars of a cycle as the main merchandise, the candles drawn in the view's style.
    T_MerchNodeUserData* ShowBars(CMerch* pMerch, const std::vector<CKLine>& aBars, E_NodeTimeInterval eCycle = ENTIDay)
    {
        m_pMerchXml = pMerch;
        T_MerchNodeUserData* pData = CreateMerchNodeUserData(pMerch, true, nullptr);
        pData->m_eTimeIntervalFull = eCycle;
        pData->m_aKLinesFull.RemoveAll();
        for (const CKLine& k : aBars)
            pData->m_aKLinesFull.Add(k);
        pData->UpdateShowData(0, int(aBars.size()));
        if (!pCandles && m_pRegionMain) {
            pCandles = m_pRegionMain->CreateCurve(ECFDependent | ECFTimeNodes | ECFKLine | ECFPriceData);
            pCandles->AttatchDrawer(new CChartDrawer(this, GetKLineDrawerKind()));
        }
        if (pCandles)
            pCandles->AttatchNodes(pData->m_pKLinesShow);
        m_iShowNodeNum = int(aBars.size()) + int(CKLineBParamMgr::Instance().GetKLineSpace());
        SetCurveTitle(pData);
        return pData;
    }
    // The volume of the bars as sticks in a sub region.
    void ShowVolume(int iSub)
    {
        T_MerchNodeUserData* pData = m_MerchParamArray[0];
        volume.RemoveAll();
        for (INT_PTR i = 0; i < pData->m_aKLinesFull.GetSize(); ++i) {
            const CKLine& k = pData->m_aKLinesFull[i];
            CNodeData n;
            KLine2NodeData(k, n);
            n.m_fClose = k.m_fVolume;
            n.m_iRiseFall = k.m_fPriceClose >= k.m_fPriceOpen ? 1 : -1;
            volume.Add(n);
        }
        CChartRegion* pSub = m_SubRegions[iSub].m_pSubRegionMain;
        CChartCurve* pV = pSub->CreateCurve(ECFDependent);
        pV->SetTitle(L"VOLUME");
        pV->AttatchNodes(&volume);
        pV->AttatchDrawer(new CIndexDrawer(this, indicalc::EIDSVolStick, indicalc::EIDSENone, 1, -1, 0));
    }
    using CIoViewChart::AddIndex;
    using CIoViewBase::m_eWeightType;

    int iLineOn = 1;
    bool bInChildFrame = true;
    std::vector<CIoViewKLine*> aStyleViews;
    CChartCurve* pCandles = nullptr;
    CNodeSequence volume;
};

// A window holding a K-line view of the given size.
struct T_KLineWindow {
    void Make(int cx = 900, int cy = 620)
    {
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr));
        view = std::make_unique<CDrawKLineView>();
        ASSERT_TRUE(view->Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), &parent, 1));
        view->InitialIoViewFace(view.get());
        platform::test::Pump();
        ASSERT_TRUE(view->IsRegionSplitDone());
    }
    void Close()
    {
        if (view && view->m_hWnd)
            view->DestroyWindow();
        if (parent.m_hWnd)
            parent.DestroyWindow();
        view.reset();
    }
    ~T_KLineWindow() { Close(); }
    CWnd parent;
    std::unique_ptr<CDrawKLineView> view;
};

// A bar with the given time and prices.
inline CKLine Bar(int64_t iTime, float fOpen, float fHigh, float fLow, float fClose, float fVolume = 1e5f)
{
    CKLine k;
    k.m_TimeCurrent = CGmtTime(iTime);
    k.m_fPriceOpen = fOpen, k.m_fPriceHigh = fHigh, k.m_fPriceLow = fLow, k.m_fPriceClose = fClose;
    k.m_fVolume = fVolume;
    return k;
}

// Daily bars on week days from a date (00:00 UTC of each trading date).
inline std::vector<CKLine> WeekdayBars(int iFirstDate, int iCount)
{
    std::vector<CKLine> a = charttest::MakeBars(iCount * 2);
    std::vector<CKLine> out;
    int64_t t = GmtTimeFromDate(iFirstDate).GetTime();
    for (size_t i = 0; out.size() < size_t(iCount); t += 86400, ++i) {
        tm x{};
        GetMarketTm(CGmtTime(t), &x);
        if (x.tm_wday == 0 || x.tm_wday == 6)
            continue;
        CKLine k = a[out.size()];
        k.m_TimeCurrent = CGmtTime(t);
        out.push_back(k);
    }
    return out;
}

}  // namespace klinetest
