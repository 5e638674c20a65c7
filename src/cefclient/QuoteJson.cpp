#include "cefclient/QuoteJson.h"

#include "centerhub/ReportScheme.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/Json.h"
#include "ioview/panels/MerchFieldLess.h"
#include "quotemodel/KLine.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"

#include <algorithm>
#include <string>

namespace {

Json::Value Real(float f)
{
    return Json::Value(double(f));  // the float widened, no rounding of ours
}

Json::Value Levels(const T_PriceVolume (&aLevels)[kRealtimeLevels])
{
    Json::Value List(Json::arrayValue);
    for (const T_PriceVolume& Level : aLevels) {
        Json::Value Item(Json::objectValue);
        Item["Price"] = Real(Level.m_fPrice);
        Item["Volume"] = Real(Level.m_fVolume);
        Item["BrokerCounts"] = 0;  // the record keeps no broker counts
        List.append(Item);
    }
    return List;
}

}  // namespace

Json::Value RealtimePriceToValue(const CMerch* pMerch)
{
    if (!pMerch || !pMerch->m_pRealtimePrice)
        return Json::Value();
    const CRealtimePrice& r = *pMerch->m_pRealtimePrice;
    Json::Value v(Json::objectValue);
    v["MerchCode"] = UnicodeToUtf8(r.m_StrMerchCode.GetString());
    v["MarketId"] = r.m_iMarketId;
    v["PriceNew"] = Real(r.m_fPriceNew);
    v["PriceOpen"] = Real(r.m_fPriceOpen);
    v["PriceHigh"] = Real(r.m_fPriceHigh);
    v["PriceLow"] = Real(r.m_fPriceLow);
    v["PriceAvge"] = Real(r.m_fPriceAvg);
    v["PricePrevClose"] = Real(r.m_fPricePrevClose);
    v["PricePrevSettle"] = Real(r.m_fPricePrevAvg);
    v["VolumeCur"] = Real(r.m_fVolumeCur);
    v["VolumeTotal"] = Real(r.m_fVolumeTotal);
    v["AmountTotal"] = Real(r.m_fAmountTotal);
    v["HoldPrev"] = Real(r.m_fHoldPrev);
    v["HoldCur"] = Real(r.m_fHoldCur);
    v["HoldTotal"] = Real(r.m_fHoldTotal);
    v["VolumeRate"] = Real(r.m_fVolumeRate);
    v["BuyVolume"] = Real(r.m_fBuyVolume);
    v["SellVolume"] = Real(r.m_fSellVolume);
    Json::Value Last(Json::arrayValue);
    for (float f : r.m_fPriceLast)
        Last.append(Real(f));
    v["PriceLast"] = Last;
    v["PeRate"] = Real(r.m_fPeRate);
    v["TradeRate"] = Real(r.m_fTradeRate);
    v["RiseRate"] = Real(r.m_fRiseRate);
    v["Season"] = Json::UInt(r.m_iSeason < 0 ? 0 : r.m_iSeason);
    v["CapticalFlow"] = Real(r.m_fCapticalFlow);
    v["NetOI"] = Real(r.m_fNetOI);
    v["GrossOI"] = Real(r.m_fGrossOI);
    // Members of other markets' records (auctions, Hong Kong references, volatility
    // control) that this record does not keep go out as zero.
    for (const char* pszKey : {"SellAmount", "EASPrice", "OpenPrice", "OpenVol", "OrderImbQuantity", "ReferencePrice",
                               "ReferenceLowerPrice", "ReferenceUpperPrice", "VCMReferencePrice", "VCMLowerPrice",
                               "VCMUpperPrice"})
        v[pszKey] = 0.0;
    v["BestBuyPrice"] = Real(r.m_astBuyPrices[0].m_fPrice);
    v["BestSellPrice"] = Real(r.m_astSellPrices[0].m_fPrice);
    v["BuyPrices"] = Levels(r.m_astBuyPrices);
    v["SellPrices"] = Levels(r.m_astSellPrices);
    v["OrderImbDirection"] = "";
    v["VCMStartTime"] = Json::Int64(0);
    v["VCMEndTime"] = Json::Int64(0);
    return v;
}

std::string RealtimePriceToJson(const CMerch* pMerch)
{
    const Json::Value v = RealtimePriceToValue(pMerch);
    if (v.isNull())
        return std::string();
    return Json::StyledWriter().write(v);
}

Json::Value BuildRealtimePriceReply(std::vector<T_AskedMerch> aMerchs, const CString& StrSortField,
                                    const CString& StrOrder)
{
    std::erase_if(aMerchs, [](const T_AskedMerch& m) { return !m.first || !m.first->m_pRealtimePrice; });
    if (!StrSortField.IsEmpty()) {
        const int iField = CReportScheme::GetReportHeaderETypeByEn(StrSortField);
        const T_MerchFieldLess Less(iField, StrOrder == L"asce" ? 1 : 0);
        // Each code moves with its merchandise; equal values keep the order asked.
        std::stable_sort(aMerchs.begin(), aMerchs.end(),
                         [&Less](const T_AskedMerch& a, const T_AskedMerch& b) { return Less(a.first, b.first); });
    }
    Json::Value Reply;
    for (const T_AskedMerch& m : aMerchs) {
        Json::Value Item = RealtimePriceToValue(m.first);
        if (Item.isNull())
            continue;
        Item["name"] = UnicodeToUtf8(m.first->m_MerchInfo.m_StrMerchCnName.GetString());
        Item["code"] = UnicodeToUtf8(m.second.GetString());
        Reply["Merchs"].append(Item);
    }
    return Reply;
}

Json::Value BuildHistoryKLineReply(const CMmiRespMerchKLine* pResp)
{
    Json::Value Reply;
    if (!pResp)
        return Reply;
    float fPrevClose = 0;
    for (INT_PTR i = 0; i < pResp->m_aKLines.GetSize(); ++i) {
        const CKLine& k = pResp->m_aKLines[i];
        Json::Value Bar(Json::objectValue);
        Bar["PriceOpen"] = Real(k.m_fPriceOpen);
        Bar["PriceClose"] = Real(k.m_fPriceClose);
        Bar["PriceAvg"] = Real(k.m_fPriceAvg);
        Bar["PriceHigh"] = Real(k.m_fPriceHigh);
        Bar["PriceLow"] = Real(k.m_fPriceLow);
        // Bars keep no previous close of their own: the bar before gives it (0 for the first).
        Bar["PreClose"] = Real(fPrevClose);
        Bar["Volume"] = Real(k.m_fVolume);
        Bar["Amount"] = Real(k.m_fAmount);
        Bar["Hold"] = Real(k.m_fHold);
        const CGmtTime& t = k.m_TimeCurrent;
        Bar["Date"] = std::to_string(t.GetYear()) + "-" + std::to_string(t.GetMonth()) + "-" + std::to_string(t.GetDay());
        Reply["KLine"].append(Bar);
        fPrevClose = k.m_fPriceClose;
    }
    return Reply;
}
