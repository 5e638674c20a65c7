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
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void AppendString(std::string& out, const std::string& strUtf8)
{
    out += '"';
    // Most texts need no escape: appended whole.
    const auto plain = [](char c) { return c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20; };
    if (std::all_of(strUtf8.begin(), strUtf8.end(), plain)) {
        out += strUtf8;
        out += '"';
        return;
    }
    for (const char c : strUtf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
                out += buf;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// The float widened to double, in the shortest text that reads back as that double.
void AppendReal(std::string& out, float f)
{
    const double d = f;
    if (d == 0 && !std::signbit(d)) {  // the most common value of all
        out += "0.0";
        return;
    }
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, d);
    out.append(buf, res.ptr);
    // Written as a real, as the JSON writer writes reals.
    if (std::find_if(buf, res.ptr, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == res.ptr)
        out += ".0";
}

void AppendInt(std::string& out, long long i)
{
    out += std::to_string(i);
}

void AppendLevels(std::string& out, const T_PriceVolume (&aLevels)[kRealtimeLevels])
{
    out += '[';
    for (int i = 0; i < kRealtimeLevels; ++i) {
        if (i)
            out += ',';
        // The record keeps no broker counts.
        out += "{\"BrokerCounts\":0,\"Price\":";
        AppendReal(out, aLevels[i].m_fPrice);
        out += ",\"Volume\":";
        AppendReal(out, aLevels[i].m_fVolume);
        out += '}';
    }
    out += ']';
}

using FieldWriter = void (*)(std::string&, const CRealtimePrice&);
struct T_Field {
    const char* pszKey;
    FieldWriter pfnWrite;
    std::string strHead;  // the key as written, its colon after it, and the comma before it but for the first
};

#define REAL_FIELD(Key, Member) {Key, [](std::string& o, const CRealtimePrice& r) { AppendReal(o, r.Member); }}
#define ZERO_FIELD(Key) {Key, [](std::string& o, const CRealtimePrice&) { o += "0.0"; }}

// The record's members, in the key order of the JSON writer (byte order of the keys).
// Members of other markets' records that this writer does not take from the record go out
// as zero; the Hong Kong pre-open figures are the record's own.
const std::vector<T_Field>& Fields()
{
    static const std::vector<T_Field> s_aFields = [] {
        std::vector<T_Field> a = {
            {"MerchCode", [](std::string& o, const CRealtimePrice& r) { AppendString(o, UnicodeToUtf8(r.m_StrMerchCode.GetString())); }},
            {"MarketId", [](std::string& o, const CRealtimePrice& r) { AppendInt(o, r.m_iMarketId); }},
            REAL_FIELD("PriceNew", m_fPriceNew),
            REAL_FIELD("PriceOpen", m_fPriceOpen),
            REAL_FIELD("PriceHigh", m_fPriceHigh),
            REAL_FIELD("PriceLow", m_fPriceLow),
            REAL_FIELD("PriceAvge", m_fPriceAvg),
            REAL_FIELD("PricePrevClose", m_fPricePrevClose),
            REAL_FIELD("PricePrevSettle", m_fPricePrevAvg),
            REAL_FIELD("VolumeCur", m_fVolumeCur),
            REAL_FIELD("VolumeTotal", m_fVolumeTotal),
            REAL_FIELD("AmountTotal", m_fAmountTotal),
            REAL_FIELD("HoldPrev", m_fHoldPrev),
            REAL_FIELD("HoldCur", m_fHoldCur),
            REAL_FIELD("HoldTotal", m_fHoldTotal),
            REAL_FIELD("VolumeRate", m_fVolumeRate),
            REAL_FIELD("BuyVolume", m_fBuyVolume),
            REAL_FIELD("SellVolume", m_fSellVolume),
            {"PriceLast",
             [](std::string& o, const CRealtimePrice& r) {
                 o += '[';
                 for (int i = 0; i < 5; ++i) {
                     if (i)
                         o += ',';
                     AppendReal(o, r.m_fPriceLast[i]);
                 }
                 o += ']';
             }},
            REAL_FIELD("PeRate", m_fPeRate),
            REAL_FIELD("TradeRate", m_fTradeRate),
            REAL_FIELD("RiseRate", m_fRiseRate),
            {"Season", [](std::string& o, const CRealtimePrice& r) { AppendInt(o, r.m_iSeason < 0 ? 0 : r.m_iSeason); }},
            REAL_FIELD("CapticalFlow", m_fCapticalFlow),
            ZERO_FIELD("SellAmount"),
            ZERO_FIELD("EASPrice"),
            REAL_FIELD("OpenPrice", m_fIndicativePrice),
            REAL_FIELD("OpenVol", m_fIndicativeVolume),
            REAL_FIELD("NetOI", m_fNetOI),
            REAL_FIELD("GrossOI", m_fGrossOI),
            REAL_FIELD("BestBuyPrice", m_astBuyPrices[0].m_fPrice),
            REAL_FIELD("BestSellPrice", m_astSellPrices[0].m_fPrice),
            {"BuyPrices", [](std::string& o, const CRealtimePrice& r) { AppendLevels(o, r.m_astBuyPrices); }},
            {"SellPrices", [](std::string& o, const CRealtimePrice& r) { AppendLevels(o, r.m_astSellPrices); }},
            {"OrderImbDirection", [](std::string& o, const CRealtimePrice&) { o += "\"\""; }},
            ZERO_FIELD("OrderImbQuantity"),
            ZERO_FIELD("ReferencePrice"),
            ZERO_FIELD("ReferenceLowerPrice"),
            ZERO_FIELD("ReferenceUpperPrice"),
            {"VCMStartTime", [](std::string& o, const CRealtimePrice&) { o += '0'; }},
            {"VCMEndTime", [](std::string& o, const CRealtimePrice&) { o += '0'; }},
            ZERO_FIELD("VCMReferencePrice"),
            ZERO_FIELD("VCMLowerPrice"),
            ZERO_FIELD("VCMUpperPrice"),
        };
        std::sort(a.begin(), a.end(), [](const T_Field& x, const T_Field& y) { return std::strcmp(x.pszKey, y.pszKey) < 0; });
        for (size_t i = 0; i < a.size(); ++i) {
            a[i].strHead = i ? "," : "";
            AppendString(a[i].strHead, a[i].pszKey);
            a[i].strHead += ':';
        }
        return a;
    }();
    return s_aFields;
}

#undef REAL_FIELD
#undef ZERO_FIELD

// The record's object; with the page's two members ("code" and "name" sort after the
// record's capitalised keys) when pName is given.
void AppendRealtimeObject(std::string& out, const CRealtimePrice& r, const CString* pName, const CString* pCode)
{
    out += '{';
    for (const T_Field& f : Fields()) {
        out += f.strHead;
        f.pfnWrite(out, r);
    }
    if (pName && pCode) {
        out += ",\"code\":";
        AppendString(out, UnicodeToUtf8(pCode->GetString()));
        out += ",\"name\":";
        AppendString(out, UnicodeToUtf8(pName->GetString()));
    }
    out += '}';
}

Json::Value Real(float f)
{
    return Json::Value(double(f));  // the float widened, no rounding of ours
}

void SortAsked(std::vector<T_AskedMerch>& aMerchs, const CString& StrSortField, const CString& StrOrder)
{
    std::erase_if(aMerchs, [](const T_AskedMerch& m) { return !m.first || !m.first->m_pRealtimePrice; });
    if (StrSortField.IsEmpty())
        return;
    const int iField = CReportScheme::GetReportHeaderETypeByEn(StrSortField);
    const T_MerchFieldLess Less(iField, StrOrder == L"asce" ? 1 : 0);
    // Each code moves with its merchandise; equal values keep the order asked.
    std::stable_sort(aMerchs.begin(), aMerchs.end(),
                     [&Less](const T_AskedMerch& a, const T_AskedMerch& b) { return Less(a.first, b.first); });
}

}  // namespace

Json::Value RealtimePriceToValue(const CMerch* pMerch)
{
    Json::Value v;
    if (!pMerch || !pMerch->m_pRealtimePrice)
        return v;
    std::string strText;
    AppendRealtimeObject(strText, *pMerch->m_pRealtimePrice, nullptr, nullptr);
    Json::Reader().parse(strText, v, false);
    return v;
}

std::string RealtimePriceToJson(const CMerch* pMerch)
{
    const Json::Value v = RealtimePriceToValue(pMerch);
    if (v.isNull())
        return std::string();
    return Json::StyledWriter().write(v);
}

std::string BuildRealtimePriceReplyText(std::vector<T_AskedMerch> aMerchs, const CString& StrSortField,
                                        const CString& StrOrder)
{
    SortAsked(aMerchs, StrSortField, StrOrder);
    if (aMerchs.empty())
        return "null";
    std::string out;
    out.reserve(aMerchs.size() * 3200);
    out += "{\"Merchs\":[";
    for (size_t i = 0; i < aMerchs.size(); ++i) {
        if (i)
            out += ',';
        AppendRealtimeObject(out, *aMerchs[i].first->m_pRealtimePrice, &aMerchs[i].first->m_MerchInfo.m_StrMerchCnName,
                             &aMerchs[i].second);
    }
    out += "]}";
    return out;
}

Json::Value BuildRealtimePriceReply(std::vector<T_AskedMerch> aMerchs, const CString& StrSortField,
                                    const CString& StrOrder)
{
    Json::Value v;
    Json::Reader().parse(BuildRealtimePriceReplyText(std::move(aMerchs), StrSortField, StrOrder), v, false);
    return v;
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
