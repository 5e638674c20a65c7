/*
 * Orders two merchandises by one column of a quote list, ascending or descending. The comparison
 * reads the column's value from both sides into a small tagged record and then compares numbers as
 * numbers and texts by the system locale. Values are read afresh on each call, so prices must not
 * change while a sort is running.
 */
#include "ioview/panels/MerchFieldLess.h"

#include "afx.h"
#include "centerhub/ReportScheme.h"
#include "quotemodel/Merch.h"
#include "quotemodel/RealtimePrice.h"

namespace {

// The kind tells which of the other members holds the value.
struct FieldValue {
    enum Kind { None, Float, Int, Text } kind = None;
    double f = 0;
    int64_t i = 0;
    CString s;
};

FieldValue FloatValue(double f)
{
    FieldValue v;
    v.kind = FieldValue::Float;
    v.f = f;
    return v;
}

FieldValue TextValue(const CString& s)
{
    FieldValue v;
    v.kind = FieldValue::Text;
    v.s = s;
    return v;
}

// The value a quote list shows for the field; None for columns whose value lives elsewhere.
FieldValue ValueOf(const CMerch* pMerch, int iField)
{
    if (!pMerch)
        return {};
    // Columns from the merchandise's own data come first, so they have a value even when there is
    // no realtime price.
    switch (iField) {
    case CReportScheme::ERHMerchCode: return TextValue(pMerch->m_MerchInfo.m_StrMerchCode);
    case CReportScheme::ERHMerchName: return TextValue(pMerch->m_MerchInfo.m_StrMerchCnName);
    case CReportScheme::ERHTotalShares: return FloatValue(pMerch->m_MerchInfo.m_fTotalShares);
    case CReportScheme::ERHCircShares: return FloatValue(pMerch->m_MerchInfo.m_fCircShares);
    default: break;
    }
    const CRealtimePrice* p = pMerch->m_pRealtimePrice;
    if (!p)
        return {};
    const float fPrev = p->m_fPricePrevClose;
    switch (iField) {
    case CReportScheme::ERHPricePrevClose: return FloatValue(p->m_fPricePrevClose);
    case CReportScheme::ERHPricePrevBalance: return FloatValue(p->m_fPricePrevAvg);
    case CReportScheme::ERHPriceOpen: return FloatValue(p->m_fPriceOpen);
    case CReportScheme::ERHPriceNew: return FloatValue(p->m_fPriceNew);
    case CReportScheme::ERHPriceAverage: return FloatValue(p->m_fPriceAvg);
    case CReportScheme::ERHPriceHigh: return FloatValue(p->m_fPriceHigh);
    case CReportScheme::ERHPriceLow: return FloatValue(p->m_fPriceLow);
    case CReportScheme::ERHVolumeCur: return FloatValue(p->m_fVolumeCur);
    case CReportScheme::ERHVolumeTotal: return FloatValue(p->m_fVolumeTotal);
    case CReportScheme::ERHAmount: return FloatValue(p->m_fAmountTotal);
    case CReportScheme::ERHHold: return FloatValue(p->m_fHoldTotal);
    // Without a new price or a previous close the change counts as 0; otherwise a stock closed at
    // 10 that has not traded would show -10.
    case CReportScheme::ERHRange: return FloatValue(p->m_fPriceNew > 0 && fPrev > 0 ? p->m_fPriceNew - fPrev : 0.0);
    case CReportScheme::ERHRangePercent:
        return FloatValue(p->m_fPriceNew > 0 && fPrev > 0 ? (p->m_fPriceNew - fPrev) * 100.0 / fPrev : 0.0);
    // A high of 10.5 and a low of 9.8 on a previous close of 10 give 7 percent.
    case CReportScheme::ERHSwing:
        return FloatValue(fPrev > 0 ? (p->m_fPriceHigh - p->m_fPriceLow) * 100.0 / fPrev : 0.0);
    case CReportScheme::ERHVolumeRate: return FloatValue(p->m_fVolumeRate);
    case CReportScheme::ERHRiseRate: return FloatValue(p->m_fRiseRate);
    case CReportScheme::ERHChangeRate: return FloatValue(p->m_fTradeRate);
    case CReportScheme::ERHPeRate: return FloatValue(p->m_fPeRate);
    case CReportScheme::ERHBuyPrice: return FloatValue(p->GetBuyPrice(0));
    case CReportScheme::ERHSellPrice: return FloatValue(p->GetSellPrice(0));
    case CReportScheme::ERHBuyVolume: return FloatValue(p->m_fBuyVolume);
    case CReportScheme::ERHSellVolume: return FloatValue(p->m_fSellVolume);
    case CReportScheme::ERHCapticalFlow: return FloatValue(p->m_fCapticalFlow);
    default: return {};
    }
}

}  // namespace

bool T_MerchFieldLess::operator()(const CMerch* pFirst, const CMerch* pSecond) const
{
    const FieldValue a = ValueOf(pFirst, m_iField);
    const FieldValue b = ValueOf(pSecond, m_iField);
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    // Descending turns the operator round instead of negating the result, so equal values give
    // false both ways, as sorting requires.
    case FieldValue::Float: return m_bAscend ? a.f < b.f : a.f > b.f;
    case FieldValue::Int: return m_bAscend ? a.i < b.i : a.i > b.i;
    case FieldValue::Text: {
        // The result is one of three codes, not a signed difference, hence the named constants. A
        // failed call returns 0, which matches neither and so gives false.
        const int r = ::CompareStringW(LOCALE_SYSTEM_DEFAULT, 0, a.s, a.s.GetLength(), b.s, b.s.GetLength());
        return m_bAscend ? r == CSTR_LESS_THAN : r == CSTR_GREATER_THAN;
    }
    default: return false;
    }
}
