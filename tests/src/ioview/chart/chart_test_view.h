// A minimal chart view for the chart base's tests: it creates the regions as the K-line and
// trend views do, shows candles from a fixed bar array with a volume sub region, and records
// the toasts and compared-merchandise calls the base makes.
#pragma once

#include "app/stub_center.h"
#include "ioview/chart/IoViewChart.h"
#include "platform_test.h"
#include "plotcore/Drawers.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace charttest {

// The view plays every role the regions need: it is their parameter source, their draw listener
// and their face. Overrides that only append to a vector or raise a counter replace the base's
// reaction, so a test reads the call from the record and sees no other effect of it.
class CTestChartView : public CIoViewChart, public CChartRegionViewParam, public CRegionDrawNotify {
public:
    explicit CTestChartView(int iKind = 1) : CChartRegionViewParam(nullptr)
    {
        m_iChartType = iKind;
        m_pRegionViewParam = this;
        m_pRegionDrawNotify = this;
        m_pView = this;
    }

    // The regions have to exist before they are linked: both Y axes are handed to the main region
    // and the X axis takes the main region as its data source. The base's CreateRegion comes last,
    // when all the region pointers are set.
    void CreateRegion() override
    {
        auto make = [this](const wchar_t* pszName, uint32_t uiFlags) {
            auto* p = new CChartRegion(this, this, pszName, uiFlags);
            p->SetFace(this);
            p->SetRegionData(this);
            return p;
        };
        m_pRegionMain = make(L"k线", 0x8071);
        m_pRegionXAxis = make(L"x轴", 0x20082);
        m_pRegionSubAnchor = make(L"split", 0x8);
        m_pRegionXAxisLeft = make(L"左下角", 0x30008);
        m_pRegionXAxisRight = make(L"右下角", 0x30008);
        m_pRegionLeftY = make(L"左y轴", 0x11004);
        m_pRegionRightY = make(L"右y轴", 0x10004);
        m_pRegionMain->AddYDependentRegion(m_pRegionLeftY);
        m_pRegionMain->AddYDependentRegion(m_pRegionRightY);
        m_pRegionXAxis->SetDataSourceRegion(m_pRegionMain);
        CIoViewChart::CreateRegion();
    }

    // Candles of the bars in the main region and, when a sub region exists, their volume.
    void ShowBars(CMerch* pMerch, const std::vector<CKLine>& aBars)
    {
        // Remembered because OnVDataMerchChanged makes a main record only for this merchandise.
        m_pMerchXml = pMerch;
        int iReused = 0;
        T_MerchNodeUserData* pData = CreateMerchNodeUserData(pMerch, true, &iReused);
        for (const CKLine& k : aBars)
            pData->m_aKLinesFull.Add(k);
        // The shown range starts at 0 and spans the whole count, so no bar is left outside the
        // picture.
        pData->UpdateShowData(0, int(aBars.size()));
        // Curve, drawer and title are made on the first call only. A later ShowBars reuses them,
        // and a second candle curve never piles up on the main region.
        if (!m_pCandles) {
            m_pCandles = m_pRegionMain->CreateCurve(ECFDependent | ECFTimeNodes | ECFKLine | ECFPriceData);
            m_pCandles->AttatchDrawer(new CChartDrawer(this, ECDSHollowCandle));
            m_pRegionMain->SetTitle(L"日线 测试股份");
        }
        // Stays outside the block above so that every call points the curve at the nodes of the
        // record just filled, which may belong to another merchandise.
        m_pCandles->AttatchNodes(pData->m_pKLinesShow);
        if (GetSubRegionCount() > 0) {
            // Emptied first, otherwise a second call would append its sticks after those of the
            // earlier bars.
            m_Volume.RemoveAll();
            for (const CKLine& k : aBars) {
                CNodeData n;
                KLine2NodeData(k, n);
                // The volume travels in the node's close field. The direction is taken from the
                // bar's own prices, and an unchanged bar counts as rising: open 12 and close 12
                // give 1.
                n.m_fClose = k.m_fVolume;
                n.m_iRiseFall = k.m_fPriceClose >= k.m_fPriceOpen ? 1 : -1;
                m_Volume.Add(n);
            }
            CChartRegion* pSub = m_SubRegions[0].m_pSubRegionMain;
            // The curve holds the address of m_Volume, so refilling that member is enough on later
            // calls and the attachment is made once. Only the first sub region gets a volume
            // curve, and none is added if it already has a curve.
            if (pSub->GetCurveNum() == 0) {
                CChartCurve* pV = pSub->CreateCurve(ECFDependent);
                pV->SetTitle(L"VOL");
                pV->AttatchNodes(&m_Volume);
                pV->AttatchDrawer(new CIndexDrawer(this, indicalc::EIDSVolStick, indicalc::EIDSENone, 1, -1, 0));
            }
        }
    }

    // As the derived views do: the main record follows the chart's merchandise.
    void OnVDataMerchChanged(int iMarketId, const CString& StrCode, CMerch* pMerch) override
    {
        CIoViewChart::OnVDataMerchChanged(iMarketId, StrCode, pMerch);
        if (pMerch && pMerch == m_pMerchXml)
            CreateMerchNodeUserData(pMerch, true, nullptr);
    }
    void ShowChartToast(const CString& StrText, bool bOverView) override
    {
        // The two toast vectors grow together: entry i of aToastOverView belongs to entry i of
        // aToasts.
        aToasts.push_back(std::wstring(StrText.GetString()));
        aToastOverView.push_back(bOverView);
    }
    int AskCancelAutoAddCmpExp() override { return iCancelAnswer; }
    int AddCmpMerch(CMerch* pMerch, unsigned long, unsigned long) override
    {
        // The request is recorded even when no record can be created; the return value is 1 on
        // success and 0 otherwise.
        aAdded.push_back(pMerch);
        return CreateMerchNodeUserData(pMerch, false, nullptr) != nullptr;
    }
    void RemoveCmpMerch(CMerch* pMerch) override
    {
        aRemoved.push_back(pMerch);
        // The main record is passed over even if it holds the same merchandise. The loop returns
        // right after the removal, since the array has changed under the index.
        for (INT_PTR i = 0; i < m_MerchParamArray.GetSize(); ++i)
            if (m_MerchParamArray[i]->m_pMerchNode == pMerch && !m_MerchParamArray[i]->m_bMainMerch) {
                RemoveMerchNodeUserData(int(i));
                return;
            }
    }
    void RemoveAllCmpMerch() override
    {
        // Runs downwards because each call takes an entry out of the array; counting up would skip
        // the one that moves into the gap. With main, A and B, aRemoved receives B and then A.
        for (INT_PTR i = m_MerchParamArray.GetSize() - 1; i >= 0; --i)
            if (!m_MerchParamArray[i]->m_bMainMerch)
                RemoveCmpMerch(m_MerchParamArray[i]->m_pMerchNode);
    }
    void Draw() override
    {
        ++iDraws;
        CIoViewChart::Draw();
    }
    void ClipGridCtrlFloat(CRect& rc) override { aClips.push_back(rc); }
    void OnKeyLeft() override { ++iLeft; }
    void OnKeyLeftAndCtrl(long lRepeat) override { aCtrlLeft.push_back(lRepeat); }
    void OnVDataMerchKLineUpdate(CMerch* pMerch, DWORD) override { aMerged.push_back(pMerch); }
    // As the K-line view does: the regions leave room at the bottom for the index tool bar's
    // strip and, above it, for the overview strip when it is shown.
    bool GetViewRegionRect(LPRECT pRect) override
    {
        // A refusal by the base is passed on before any strip is subtracted. Each subtraction is
        // clamped to the top, so a view lower than its strips gives an empty rectangle and not an
        // inverted one. With strips of 20 and 60, for instance, a rectangle from 0 to 400 would
        // end at 320.
        if (!CChartRegionViewParam::GetViewRegionRect(pRect))
            return false;
        if (IsIndexToolBarShown() && m_iChartType != 2)
            pRect->bottom = std::max(pRect->top, pRect->bottom - kIndexToolBarHeight);
        if (m_bShowKlineOutline)
            pRect->bottom = std::max(pRect->top, pRect->bottom - m_iKlineOutlineHeight);
        return true;
    }
    // Keeps just the start and end as passed, in call order; the bars themselves are ignored.
    void OnKlineOutlineShowRange(const CArray<CKLine>*, int start, int end) override
    {
        aOutlineRanges.push_back({start, end});
    }
    using CIoViewChart::AddIndex;
    using CIoViewChart::DrawPlainFace;
    using CIoViewChart::FreeIndexParam;
    std::vector<std::pair<int, int>> aOutlineRanges;

    std::vector<std::wstring> aToasts;
    std::vector<bool> aToastOverView;
    std::vector<CMerch*> aAdded, aRemoved, aMerged;
    std::vector<long> aCtrlLeft;
    int iLeft = 0;
    int iDraws = 0;
    std::vector<CRect> aClips;
    int iCancelAnswer = IDNO;
    CChartCurve* m_pCandles = nullptr;
    CNodeSequence m_Volume;
};

// Daily bars from a fixed seed: the same picture on every run.
inline std::vector<CKLine> MakeBars(int iCount)
{
    std::vector<CKLine> a;
    uint64_t s = 12345;
    auto rnd = [&] {
        // The unsigned product wraps modulo 2^64, which is well defined, so the sequence is the
        // same on every platform. Keeping the top 53 bits and dividing by 2^53 gives an exact
        // double from 0 up to but not including 1.
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(s >> 11) / double(1ULL << 53);
    };
    double close = 12.0;
    for (int i = 0; i < iCount; ++i) {
        CKLine k;
        // Bars fall on consecutive calendar days from 2010-01-01 UTC, weekends included.
        k.m_TimeCurrent = CGmtTime(int64_t(1262304000) + int64_t(i) * 86400);
        // Each open lies within 1.5% of the previous close, and each close within 3% of its open;
        // from 12.0 the first open falls between 11.82 and 12.18. Adding, dropping or reordering a
        // rnd() call changes every value after it.
        const double open = close * (1 + (rnd() - 0.5) * 0.03);
        close = open * (1 + (rnd() - 0.5) * 0.06);
        k.m_fPriceOpen = float(open);
        k.m_fPriceClose = float(close);
        // High is built from the larger of open and close and low from the smaller, so both prices
        // always lie within the bar's range.
        k.m_fPriceHigh = float(std::max(open, close) * (1 + rnd() * 0.02));
        k.m_fPriceLow = float(std::min(open, close) * (1 - rnd() * 0.02));
        k.m_fVolume = float(1e6 * (0.3 + rnd()));
        a.push_back(k);
    }
    return a;
}

// A center manager whose merchandise manager holds what the tests add.
class CMerchCenter : public apptest::StubCenter {
public:
    CMerchManager* GetMerchManager() override { return &manager; }
    CMerch* Add(int iBreed, int iMarketId, const wchar_t* pszCode, const wchar_t* pszName, E_ReportType eType = ERTStockCn)
    {
        CBreed* pBreed = manager.AddBreed(iBreed, iBreed ? L"深圳" : L"上海");
        CMarket* pMarket = nullptr;
        // The market is created on the first Add for its id. Later calls find it, so their eType
        // has no effect: the report type is settled by whichever merchandise comes first.
        if (!manager.FindMarket(iMarketId, pMarket)) {
            CMarketInfo info;
            info.m_iMarketId = iMarketId;
            info.m_eMarketReportType = eType;
            pMarket = manager.AddMarket(*pBreed, info);
        }
        CMerchInfo mi;
        mi.m_iMarketId = iMarketId;
        mi.m_StrMerchCode = pszCode;
        mi.m_StrMerchCnName = pszName;
        return manager.AddMerch(*pMarket, mi);
    }
    CMerchManager manager;
};

}  // namespace charttest
