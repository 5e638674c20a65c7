// The options T-quote view: analysis values (underlying price, nearest strike, intrinsic and
// time value, historical volatility, model values). They read the chain and the quotes; the
// volatility and the last model are kept only while what they were made of stays the same.
#include "ioview/options/IoViewOptionsReport.h"

#include "ioview/options/OptionPriceModel.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/OptionProduct.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/RealtimePrice.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <ctime>
#include <vector>

namespace {

constexpr float kAnalysisZero = 0.00001f;
constexpr int kAnalysisTreeSteps = 50;

bool AnalysisIsZero(float f)
{
    return std::fabs(f) <= kAnalysisZero;
}

float AnalysisPriceOfKind(const CRealtimePrice& price, int iKind)
{
    switch (iKind) {
    case 0: return price.m_fPriceNew;
    case 1: return price.GetBuyPrice(0);
    case 2: return price.GetSellPrice(0);
    default: return 0.0f;
    }
}

}  // namespace

float CIoViewOptionsReport::GetUnderlyingPrice(const T_OptionChain& chain, int iKind)
{
    // The month's future leads; the spot stands in while the future has no such price.
    if (chain.m_pMerchFuture && chain.m_pMerchFuture->m_pRealtimePrice) {
        const float f = AnalysisPriceOfKind(*chain.m_pMerchFuture->m_pRealtimePrice, iKind);
        if (!AnalysisIsZero(f))
            return f;
    }
    if (chain.m_pMerchSpot && chain.m_pMerchSpot->m_pRealtimePrice)
        return AnalysisPriceOfKind(*chain.m_pMerchSpot->m_pRealtimePrice, iKind);
    return 0.0f;
}

bool CIoViewOptionsReport::FindNearestStrikeLine(const T_OptionChain& chain, float& fStrike, int& iIndex)
{
    iIndex = 0;
    fStrike = 0.0f;
    bool bFound = false;

    float fPrice = GetUnderlyingPrice(chain, 0);
    if (AnalysisIsZero(fPrice) && chain.m_pMerchFuture && chain.m_pMerchFuture->m_pRealtimePrice)
        fPrice = chain.m_pMerchFuture->m_pRealtimePrice->m_fPricePrevClose;
    if (AnalysisIsZero(fPrice) && chain.m_pMerchSpot && chain.m_pMerchSpot->m_pRealtimePrice)
        fPrice = chain.m_pMerchSpot->m_pRealtimePrice->m_fPricePrevClose;

    float fBest = 1000000.0f;
    for (int i = 0; i < int(chain.m_aLines.GetSize()); ++i) {
        const float fDistance = std::fabs(chain.m_aLines[i].fStrike - fPrice);
        if (fBest > fDistance) {  // strictly: on a tie the lower strike stays
            iIndex = i;
            fStrike = chain.m_aLines[i].fStrike;
            bFound = true;
            fBest = fDistance;
        }
    }
    return bFound;
}

bool CIoViewOptionsReport::FindAtTheMoneyLine(float& fStrike, int& iIndex)
{
    return FindNearestStrikeLine(m_OptionChain, fStrike, iIndex);
}

bool CIoViewOptionsReport::GetIntrinsicValue(bool bCall, float fStrike, float& fValue)
{
    fValue = 0.0f;
    const float fUnderlying = GetUnderlyingPrice(m_OptionChain, 0);
    // Without an underlying price there is nothing to measure against (a put is not worth
    // its strike).
    if (AnalysisIsZero(fUnderlying))
        return false;
    const float f = bCall ? fUnderlying - fStrike : fStrike - fUnderlying;
    fValue = f > 0.0f ? f : 0.0f;
    return true;
}

bool CIoViewOptionsReport::GetTimeValue(CMerch* pMerch, bool bCall, float fStrike, float& fValue)
{
    if (!pMerch || !pMerch->m_pRealtimePrice || !m_OptionChain.m_pMerchSpot ||
        !m_OptionChain.m_pMerchSpot->m_pRealtimePrice)
        return true;
    // A contract that has not traded has no time value to show, and neither has one whose
    // underlying has no price.
    const float fLast = pMerch->m_pRealtimePrice->m_fPriceNew;
    float fIntrinsic = 0.0f;
    if (AnalysisIsZero(fLast) || !GetIntrinsicValue(bCall, fStrike, fIntrinsic))
        return true;
    fValue = fLast - fIntrinsic;
    return true;
}

float CIoViewOptionsReport::GetHistoricalVolatility()
{
    CMerch* pSpot = m_OptionChain.m_pMerchSpot;
    if (!pSpot)
        return 0.0f;
    const CMerchKLineNode* pNode = pSpot->FindMerchKLineNode(EKTBDay);
    if (!pNode)
        return 0.0f;
    // Only the last 61 closes count: the same closes give the same volatility.
    constexpr int kUsed = int(std::size(T_VolatilityMemo().aCloses));
    const int n = int(pNode->m_KLines.GetSize());
    const int iUsed = std::clamp(n, 0, kUsed);
    const CKLine* pTail = pNode->m_KLines.GetData() + (n - iUsed);
    T_VolatilityMemo& memo = m_VolatilityMemo;
    bool bSame = memo.iCount == iUsed;
    for (int i = iUsed - 1; bSame && i >= 0; --i)  // the newest bars change first
        bSame = memo.aCloses[i] == pTail[i].m_fPriceClose;
    if (!bSame) {
        for (int i = 0; i < iUsed; ++i)
            memo.aCloses[i] = pTail[i].m_fPriceClose;
        memo.iCount = iUsed;
        memo.fValue = COptionPriceModel::HistoricalVolatility(memo.aCloses, iUsed);
    }
    return memo.fValue;
}

bool CIoViewOptionsReport::IsStockUnderlying(CMerch* pMerch)
{
    return pMerch && pMerch->GetReportType() == ERTStockHk;
}

void CIoViewOptionsReport::CreatePriceModel(std::shared_ptr<COptionPriceModel>& pModel, float fSpot, float fStrike,
                                            int iExpiry, bool bCall, bool bStock)
{
    // Time to expiry runs on the market's clock, as every date of the chain does.
    const float fRate = m_pAbsCenterManager ? m_pAbsCenterManager->GetRiskFreeRate() : kDefaultRiskFreeRate;
    const int64_t iNow = m_pAbsCenterManager ? int64_t(m_pAbsCenterManager->GetServerTime().GetTime())
                                             : int64_t(std::time(nullptr));
    const float fSigma = GetHistoricalVolatility();
    T_ModelMemo& memo = m_ModelMemo;
    if (!memo.pModel || memo.fSpot != fSpot || memo.fStrike != fStrike || memo.fRate != fRate ||
        memo.fSigma != fSigma || memo.iExpiry != iExpiry || memo.iNow != iNow || memo.bCall != bCall ||
        memo.bStock != bStock) {
        memo.pModel = std::make_shared<COptionPriceModel>(bStock, fSpot, fStrike, fRate, 0.0, fSigma, iExpiry,
                                                          kAnalysisTreeSteps, bCall, iNow);
        memo.fSpot = fSpot;
        memo.fStrike = fStrike;
        memo.fRate = fRate;
        memo.fSigma = fSigma;
        memo.iExpiry = iExpiry;
        memo.iNow = iNow;
        memo.bCall = bCall;
        memo.bStock = bStock;
    }
    pModel = memo.pModel;
}

float CIoViewOptionsReport::GetGreek(int iType, float fSpot, float fStrike, int iExpiry, bool bStock)
{
    if (AnalysisIsZero(fSpot) || AnalysisIsZero(fStrike))
        return 0.0f;
    const bool bPut = iType > kPutOffset;
    const int iBase = bPut ? iType - kPutOffset : iType;
    if (iBase < 182 || iBase > 186)
        return 0.0f;
    std::shared_ptr<COptionPriceModel> pModel;
    CreatePriceModel(pModel, fSpot, fStrike, iExpiry, !bPut, bStock);
    switch (iBase) {
    case 182: return pModel->GetDelta();
    case 183: return pModel->GetGamma();
    case 184: return pModel->GetVega() / 100;   // per percentage point of volatility
    case 185: return pModel->GetTheta() / 365;  // per calendar day
    case 186: return pModel->GetRho() / 100;    // per percentage point of rate
    default: return 0.0f;
    }
}

float CIoViewOptionsReport::CalcImpliedVolatility(float fSpot, float fStrike, float fOptionPrice, int iExpiry, bool bCall,
                                                  bool bStock)
{
    if (AnalysisIsZero(fSpot) || AnalysisIsZero(fStrike) || AnalysisIsZero(fOptionPrice))
        return 0.0f;
    std::shared_ptr<COptionPriceModel> pModel;
    CreatePriceModel(pModel, fSpot, fStrike, iExpiry, bCall, bStock);
    return pModel->GetImpliedVolatility(fOptionPrice);
}

float CIoViewOptionsReport::CalcTheoreticalPrice(float fSpot, float fStrike, int iExpiry, bool bCall, bool bStock)
{
    if (AnalysisIsZero(fSpot) || AnalysisIsZero(fStrike))
        return 0.0f;
    std::shared_ptr<COptionPriceModel> pModel;
    CreatePriceModel(pModel, fSpot, fStrike, iExpiry, bCall, bStock);
    return pModel->GetPrice();
}
