/*
 * Turns a simulated market's universe, quotes, bars and ticks into the quote model's records, and
 * writes the finance text of a merchandise. Build must run first: it fills the manager and keeps a
 * pointer to the universe, which ApplyQuote and PublishBlocks read later. A merchandise's position
 * in the universe is also its index in the model, so one number finds both its CMerch and its
 * MerchInfo. ApplyQuote converts with QuoteToPrice, compares with DiffPrices and then stores the
 * result. FinanceFileOf derives its figures from the hash, base price, quote and day bars, while
 * FinanceHistory caches a summary of the past bars.
 */
#include "market_model.h"

#include "centerhub/BlockConfig.h"
#include "centerhub/BlockManager.h"
#include "centerhub/TradeCalendar.h"
#include "hk_futures_info.h"
#include "text_util.h"

#include "quotemodel/Merch.h"

#include <marketsim/calendar.h>
#include <marketsim/option_series.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace centerhub::detail {

namespace {

// Both name tables are indexed by the exchange number and must keep the same length and order, as
// kExchangeCount is taken from the English one and guards both. Index 2 is Hong Kong, the number
// tested in several places below.
const wchar_t* const kExchangeCn[] = {L"上海证券交易所", L"深圳证券交易所", L"香港交易所", L"中国金融期货交易所",
                                      L"上海期货交易所", L"大连商品交易所", L"郑州商品交易所", L"外汇市场",
                                      L"国际市场"};
const wchar_t* const kExchangeEn[] = {L"SSE", L"SZSE", L"HKEX", L"CFFEX", L"SHFE", L"DCE", L"CZCE", L"FX", L"INTL"};
constexpr int kExchangeCount = int(sizeof kExchangeEn / sizeof kExchangeEn[0]);

bool IsFuturesKind(marketsim::Kind k) { return k == marketsim::Kind::Future || k == marketsim::Kind::Option; }

// Takes the characters before the first digit: "IF2406" gives "IF". A code without digits comes
// back whole, and one starting with a digit gives an empty product.
CString ProductCode(const std::string& code)
{
    std::string p;
    for (char c : code) {
        if (c >= '0' && c <= '9')
            break;
        p.push_back(c);
    }
    return FromUtf8(p);
}

}  // namespace

// Converts a profile's local spans to UTC minutes. With tzMinutes 480, a day span beginning at 570
// (09:30) becomes 90, and a night span beginning at 1260 (21:00) becomes 1260 - 480 - 1440 = -660,
// which is 13:00 UTC on the day before.
void SessionsOf(const marketsim::SessionProfile& p, CArray<T_OpenCloseTime, const T_OpenCloseTime&>& out)
{
    out.RemoveAll();
    for (const auto& span : p.spans) {
        // Minutes after 00:00 UTC of the trading date; night spans count back from the
        // next midnight of the previous trading date.
        int b = span.begin - p.tzMinutes;
        int e = span.end - p.tzMinutes;
        if (span.night) {
            b -= 1440;
            e -= 1440;
        }
        out.Add(T_OpenCloseTime(b, e));
    }
}

// Rebuilds the whole model. The universe is kept by pointer, so it has to live as long as the
// model uses it. Markets come first, then the option series, then the merchandise, because each
// merchandise looks up both.
void MarketModel::Build(const marketsim::Universe& universe)
{
    m_Manager.Clear();
    m_aMerchs.clear();
    m_mapIndex.clear();
    m_pUniverse = &universe;

    std::map<int, CBreed*> breeds;
    std::map<int, CMarket*> markets;
    for (const auto& mi : universe.Markets()) {
        // The reference points into the map, so the assignment below stores the new breed and
        // later markets of the same exchange share it.
        CBreed*& breed = breeds[mi.exchange];
        if (!breed) {
            const bool known = mi.exchange >= 0 && mi.exchange < kExchangeCount;
            breed = m_Manager.AddBreed(mi.exchange, known ? CString(kExchangeCn[mi.exchange]) : CString(L"其他"),
                                       known ? CString(kExchangeEn[mi.exchange]) : CString(L"OTHER"));
        }
        CMarketInfo info;
        info.m_iMarketId = mi.id;
        info.m_StrCnName = FromUtf8(mi.name);
        info.m_StrShortName = info.m_StrCnName;
        info.m_StrEnName.Format(L"%s%d", breed->m_StrBreedEnName.GetString(), mi.id);
        info.m_eMarketReportType = E_ReportType(mi.reportType);
        info.m_iBreedId = mi.exchange;
        info.m_iTimeZone = mi.tzMinutes;
        info.m_iSaveDec = mi.decimals;
        info.m_iVolScale = mi.lotSize;
        const auto& profile = universe.Profiles()[size_t(mi.profile)];
        SessionsOf(profile, info.m_OpenCloseTimes);
        CMarket* market = m_Manager.AddMarket(*breed, info);
        const auto& cal = marketsim::TradingCalendar::Get(profile.calendar);
        market->SetTradingDays(std::vector<int>(cal.Days().begin(), cal.Days().end()));
        std::vector<int> half;
        for (marketsim::Date d : cal.Days())
            if (cal.IsHalfDay(d))
                half.push_back(d);
        market->SetHalfDays(half);
        market->SetNightNeedsNoHolidayGap(true);
        markets[mi.id] = market;
    }

    // An underlying's option key is its first series by name.
    std::map<std::pair<int, std::string>, std::string> underlyingSeries;
    // emplace leaves an existing entry alone, so the first series of an underlying wins.
    for (const auto& series : marketsim::BuildOptionSeries(universe))
        underlyingSeries.emplace(std::make_pair(series.underlyingMarket, series.underlyingCode), series.name);

    // Marks the (market, profile) pairs whose sessions the market already has, so a profile shared
    // by many merchandise is converted once per market.
    std::map<std::pair<int, int>, bool> ownSessions;
    m_aMerchs.reserve(universe.Merchs().size());
    for (const auto& m : universe.Merchs()) {
        CMarket* market = markets[m.market];
        CMerchInfo info;
        info.m_iMarketId = m.market;
        info.m_StrMerchCode = FromUtf8(m.code);
        info.m_StrMerchCnName = FromUtf8(m.name);
        info.m_StrMerchEnName = info.m_StrMerchCode;
        info.m_StrMerchPinyin = FromUtf8(m.pinyin);
        info.m_iMerchType = int(m.kind);
        info.m_iSaveDec = m.decimals;
        info.m_iVolScale = m.lotSize;
        // Tick units count steps of the last decimal: 5 units with 2 decimals give 5 * 10^-2 =
        // 0.05. Without a positive tick size 0.001 is used.
        info.m_fPriceTick = m.tickUnits > 0 ? float(double(m.tickUnits) * std::pow(10.0, -m.decimals)) : 0.001f;
        info.m_fMultiplier = float(m.multiplier);
        info.m_fTotalShares = double(m.totalShares);
        info.m_fCircShares = double(m.floatShares);
        info.m_iFinanceType = FinanceTypeOf(universe, m);
        if (IsFuturesKind(m.kind))
            info.m_StrProductCode = ProductCode(m.code);
        // Depends on the option type, not on the kind, so a warrant that has one is marked too.
        // Any type other than 'C' gives "7".
        if (m.optionType)
            info.m_StrContractKind = m.optionType == 'C' ? L"6" : L"7";
        info.m_StrUnderlyingCode = FromUtf8(m.underlying);
        info.m_iExpiryDate = m.expiry;
        info.m_fStrikePrice = float(m.strike);
        // An option carries its own series name. Anything else gets the series built on it, if
        // there is one.
        if (m.kind == marketsim::Kind::Option) {
            info.m_StrOptionKey = FromUtf8(marketsim::OptionSeriesName(m));
        } else {
            auto series = underlyingSeries.find(std::make_pair(int(m.market), m.code));
            if (series != underlyingSeries.end())
                info.m_StrOptionKey = FromUtf8(series->second);
        }
        info.m_iBlockId = m.blockId;
        const auto& mk = universe.MarketOf(m);
        // Has to follow the general product and contract fields, because it overwrites them for
        // the futures it handles.
        FillHkFuturesInfo(mk, m, info);
        // Hong Kong securities (not the indexes) go to the Hong Kong panels; some take part
        // in the volatility control and the closing auction.
        if (mk.exchange == 2 && (mk.reportType == ERTStockHk || mk.reportType == ERTWarrantHk)) {
            info.m_dwFlag |= CMerchInfo::EMFHkPanel;
            // A negative minute means no volatility control; minute 0 still takes part.
            if (m.vcmMinute >= 0)
                info.m_dwFlag |= CMerchInfo::EMFVcm;
            if (m.cas)
                info.m_dwFlag |= CMerchInfo::EMFCas;
        }
        // Only a merchandise whose hours differ from its market's gets a session id. The profile
        // number serves as that id and as the key under which the market keeps the sessions.
        if (m.profile != mk.profile) {
            info.m_iTradeTimeType = 1;
            info.m_iTradeTimeID = m.profile;
            if (!ownSessions[{m.market, m.profile}]) {
                ownSessions[{m.market, m.profile}] = true;
                CArray<T_OpenCloseTime, const T_OpenCloseTime&> sessions;
                SessionsOf(universe.Profiles()[size_t(m.profile)], sessions);
                market->SetMerchSessions(m.profile, sessions);
            }
        }
        CMerch* merch = m_Manager.AddMerch(*market, info);
        // The size before push_back is the new entry's position. The loop skips no merchandise, so
        // this position equals the index in universe.Merchs(), on which ApplyQuote relies.
        m_mapIndex[merch] = std::uint32_t(m_aMerchs.size());
        m_aMerchs.push_back(merch);
    }
}

int MarketModel::IndexOf(const CMerch* pMerch) const
{
    auto it = m_mapIndex.find(pMerch);
    return it == m_mapIndex.end() ? -1 : int(it->second);
}

// Finds the merchandise by code, then maps its pointer, so both overloads agree; -1 means not
// found.
int MarketModel::IndexOf(int iMarketId, const CString& StrCode) const
{
    CMerch* p = nullptr;
    if (!m_Manager.FindMerch(StrCode, iMarketId, p) || !p)
        return -1;
    return IndexOf(p);
}

// Builds the new record in now, adds what the quote itself does not hold (the recent prices and
// the position change), reports the differences in flags and only then replaces the stored record.
// If the index has no merchandise, flags are left untouched.
void MarketModel::ApplyQuote(const QuoteRecord& rec, T_QuotePushFlag& flags)
{
    CMerch* merch = MerchAt(rec.quote.merchIndex);
    if (!merch)
        return;
    const auto& info = m_pUniverse->Merchs()[rec.quote.merchIndex];
    CRealtimePrice now;
    QuoteToPrice(rec.quote, info, IsFuturesReportType(merch->GetReportType()), now);
    now.m_fVolumeRate = rec.volumeRate;
    const CRealtimePrice* old = merch->m_pRealtimePrice;
    // The same time and total volume mean no new trade, so the recent prices and the position
    // change are carried over. Otherwise a repeated quote would enter its price a second time.
    if (old && old->m_TimeCurrent == now.m_TimeCurrent && old->m_fVolumeTotal == now.m_fVolumeTotal) {
        for (int i = 0; i < 5; ++i)
            now.m_fPriceLast[i] = old->m_fPriceLast[i];
        now.m_fHoldCur = old->m_fHoldCur;
    } else if (old && now.m_fVolumeTotal >= old->m_fVolumeTotal && rec.quote.tickCount > 0) {
        // A further trade moves the recent prices down one place: {10.2, 10.1, ...} with a new
        // price of 10.3 gives {10.3, 10.2, 10.1, ...}, and the fifth drops out. The position
        // change is the new total less the stored one, such as 5020 - 5000 = 20.
        now.m_fPriceLast[0] = now.m_fPriceNew;
        for (int i = 1; i < 5; ++i)
            now.m_fPriceLast[i] = old->m_fPriceLast[i - 1];
        now.m_fHoldCur = now.m_fHoldTotal - old->m_fHoldTotal;
    } else if (rec.quote.tickCount > 0) {
        // Reached without a stored record or when the total volume has fallen: the list starts
        // again with this price.
        now.m_fPriceLast[0] = now.m_fPriceNew;
    }
    // DiffPrices only sets bits, so earlier ones are cleared here. It must run before the store
    // below, because old points to the merchandise's stored record and its values would be gone
    // afterwards.
    flags.Clear();
    DiffPrices(old, now, flags);
    *merch->GetOrCreateRealtimePrice() = now;
}

// Expects a fresh record in out. The open-interest figures, the turnover rate and any book levels
// beyond marketsim::kLevels are written only where they apply, so a reused record would keep old
// values there. The recent prices, position change and volume rate are left to ApplyQuote.
void QuoteToPrice(const marketsim::Quote& q, const marketsim::MerchInfo& m, bool bFutures, CRealtimePrice& out)
{
    out.m_iMarketId = q.key.market;
    out.m_StrMerchCode = FromUtf8(q.key.code);
    out.m_TimeCurrent = CMsTime(CGmtTime(q.time), 0);
    out.m_fPriceNew = float(q.last);
    out.m_fPriceOpen = float(q.open);
    out.m_fPriceHigh = float(q.high);
    out.m_fPriceLow = float(q.low);
    // For futures a settlement price, once there is one, takes the place of the average.
    out.m_fPriceAvg = float(bFutures && q.settle > 0 ? q.settle : q.average);
    out.m_fPricePrevClose = float(q.prevClose);
    // Futures compare with the previous settlement and fall back to the previous close when it is
    // missing.
    out.m_fPricePrevAvg = float(bFutures ? (q.prevSettle > 0 ? q.prevSettle : q.prevClose) : q.prevClose);
    // Given out only in the Closed phase, although the average above can use the settlement
    // earlier.
    out.m_fPriceSettle = float(bFutures && q.phase == marketsim::Phase::Closed ? q.settle : 0.0);
    out.m_fPriceLimitUp = float(q.limitUp);
    out.m_fPriceLimitDown = float(q.limitDown);
    out.m_fVolumeCur = float(q.curVolume);
    out.m_fVolumeTotal = float(q.volume);
    out.m_fAmountTotal = float(q.amount);
    out.m_fBuyVolume = float(q.outerVolume);
    out.m_fSellVolume = float(q.innerVolume);
    out.m_fHoldPrev = float(q.prevOpenInterest);
    out.m_fHoldTotal = float(q.openInterest);
    if (bFutures || m.optionType != 0) {  // option contracts carry open interest as futures do
        out.m_fNetOI = float(q.openInterest - q.prevOpenInterest);
        out.m_fGrossOI = float(q.openInterest);
    }
    // Turnover in percent of the floating shares: 2,000,000 traded of 100,000,000 gives 2.0.
    // Without floating shares there is nothing to divide by and the field is left alone.
    if (m.floatShares > 0 && !bFutures)
        out.m_fTradeRate = float(double(q.volume) * 100.0 / double(m.floatShares));
    for (int i = 0; i < marketsim::kLevels && i < kRealtimeLevels; ++i) {
        out.m_astBuyPrices[i].m_fPrice = float(q.bid[i]);
        out.m_astBuyPrices[i].m_fVolume = float(q.bidVolume[i]);
        out.m_astBuyPrices[i].m_iOrderCount = q.bidOrders[i];
        out.m_astSellPrices[i].m_fPrice = float(q.ask[i]);
        out.m_astSellPrices[i].m_fVolume = float(q.askVolume[i]);
        out.m_astSellPrices[i].m_iOrderCount = q.askOrders[i];
    }
    out.m_iSeason = 3;
    out.m_StrImbalanceDirection.Empty();
    if (q.imbalanceDirection)
        out.m_StrImbalanceDirection = CString(wchar_t(q.imbalanceDirection));
    out.m_fImbalanceQty = float(q.imbalanceQty);
    out.m_fCasRefPrice = float(q.casRef);
    out.m_fCasLowerPrice = float(q.casLower);
    out.m_fCasUpperPrice = float(q.casUpper);
    out.m_iVcmStartTime = q.vcmStart;
    out.m_iVcmEndTime = q.vcmEnd;
    out.m_fVcmRefPrice = float(q.vcmRef);
    out.m_fVcmLowerPrice = float(q.vcmLower);
    out.m_fVcmUpperPrice = float(q.vcmUpper);
    out.m_fRiseRate = float(q.riseSpeed);
    out.m_fIndicativePrice = float(q.indicativePrice);
    out.m_fIndicativeVolume = float(q.indicativeVolume);
}

// The average is the settlement for a futures day bar, else amount / (volume * multiplier), such
// as 3,000,000 / (10 * 300) = 1000, else the close when nothing traded. A multiplier of 0 or less
// counts as 1, so the divisor stays above zero.
CKLine BarToKLine(const marketsim::Bar& b, bool bDaySeries, double multiplier, bool bFutures)
{
    CKLine k;
    k.m_TimeCurrent = bDaySeries ? GmtTimeFromDate(b.date) : CGmtTime(b.time);
    k.m_fPriceOpen = float(b.open);
    k.m_fPriceClose = float(b.close);
    k.m_fPriceHigh = float(b.high);
    k.m_fPriceLow = float(b.low);
    k.m_fVolume = float(b.volume);
    k.m_fAmount = float(b.amount);
    k.m_fHold = float(b.openInterest);
    if (bFutures && bDaySeries && b.settle > 0)
        k.m_fPriceAvg = float(b.settle);
    else if (b.volume > 0)
        k.m_fPriceAvg = float(b.amount / (double(b.volume) * (multiplier > 0 ? multiplier : 1.0)));
    else
        k.m_fPriceAvg = float(b.close);
    return k;
}

// A side other than Buy or Sell becomes ETKUnknown. The deal type passes through unsigned char so
// that a character above 0x7F is not sign-extended into the flag's upper bytes.
CTick TickToCTick(const marketsim::Tick& t)
{
    CTick c;
    c.m_eTradeKind = t.side == marketsim::Side::Buy ? ETKBuy : t.side == marketsim::Side::Sell ? ETKSell : ETKUnknown;
    c.m_TimeCurrent = CMsTime(CGmtTime(t.time), 0);
    c.m_fPrice = float(t.price);
    c.m_fVolume = float(t.volume);
    c.m_fAmount = float(t.amount);
    c.m_fHold = float(t.openInterest);
    // The market marks Hong Kong deals only; the character is the flag word's low byte.
    c.m_dwFlag = std::uint32_t(static_cast<unsigned char>(t.dealType));
    return c;
}

// Sets a bit for each compared field that differs and leaves bits already set. Without an old
// record every compared field is reported, even one that is zero: the zero record only gives the
// comparisons something to read, while all forces the bits.
void DiffPrices(const CRealtimePrice* pOld, const CRealtimePrice& now, T_QuotePushFlag& flags)
{
    static const CRealtimePrice zero;
    const CRealtimePrice& o = pOld ? *pOld : zero;
    const bool all = pOld == nullptr;
    auto cmp = [&](float a, float b, int bit) {
        if (all || a != b)
            flags.SetBit(bit);
    };
    cmp(o.m_fPriceNew, now.m_fPriceNew, EQPFPriceNew);
    cmp(o.m_fPriceOpen, now.m_fPriceOpen, EQPFPriceOpen);
    cmp(o.m_fPriceHigh, now.m_fPriceHigh, EQPFPriceHigh);
    cmp(o.m_fPriceLow, now.m_fPriceLow, EQPFPriceLow);
    cmp(o.m_fPriceAvg, now.m_fPriceAvg, EQPFPriceAvg);
    cmp(o.m_fPriceSettle, now.m_fPriceSettle, EQPFPriceSettle);
    cmp(o.m_fPricePrevClose, now.m_fPricePrevClose, EQPFPricePrevClose);
    cmp(o.m_fPricePrevAvg, now.m_fPricePrevAvg, EQPFPricePrevSettle);
    cmp(o.m_fVolumeCur, now.m_fVolumeCur, EQPFVolumeCur);
    cmp(o.m_fVolumeTotal, now.m_fVolumeTotal, EQPFVolumeTotal);
    cmp(o.m_fAmountTotal, now.m_fAmountTotal, EQPFAmountTotal);
    cmp(o.m_fHoldPrev, now.m_fHoldPrev, EQPFHoldPrev);
    cmp(o.m_fHoldCur, now.m_fHoldCur, EQPFHoldCur);
    cmp(o.m_fHoldTotal, now.m_fHoldTotal, EQPFHoldTotal);
    cmp(o.m_fVolumeRate, now.m_fVolumeRate, EQPFVolumeRate);
    cmp(o.m_fBuyVolume, now.m_fBuyVolume, EQPFBuyVolume);
    cmp(o.m_fSellVolume, now.m_fSellVolume, EQPFSellVolume);
    // The bit is the first flag plus the position, so the five flag values must be consecutive;
    // the book levels below need the same.
    for (int i = 0; i < 5; ++i)
        cmp(o.m_fPriceLast[i], now.m_fPriceLast[i], EQPFPriceLast0 + i);
    cmp(o.m_fPeRate, now.m_fPeRate, EQPFPeRate);
    cmp(o.m_fTradeRate, now.m_fTradeRate, EQPFTradeRate);
    cmp(o.m_fCapticalFlow, now.m_fCapticalFlow, EQPFCapticalFlow);
    cmp(o.m_fRiseRate, now.m_fRiseRate, EQPFRiseRate);
    cmp(o.m_fNetOI, now.m_fNetOI, EQPFNetOI);
    cmp(o.m_fGrossOI, now.m_fGrossOI, EQPFGrossOI);
    for (int i = 0; i < kRealtimeLevels; ++i) {
        cmp(o.m_astBuyPrices[i].m_fPrice, now.m_astBuyPrices[i].m_fPrice, EQPFBuyPrice0 + i);
        cmp(o.m_astBuyPrices[i].m_fVolume, now.m_astBuyPrices[i].m_fVolume, EQPFBuyVolume0 + i);
        cmp(o.m_astSellPrices[i].m_fPrice, now.m_astSellPrices[i].m_fPrice, EQPFSellPrice0 + i);
        cmp(o.m_astSellPrices[i].m_fVolume, now.m_astSellPrices[i].m_fVolume, EQPFSellVolume0 + i);
        // Compared directly, not through cmp, whose float parameters would round large counts.
        if (all || o.m_astBuyPrices[i].m_iOrderCount != now.m_astBuyPrices[i].m_iOrderCount)
            flags.SetBit(EQPFBuyOrderCount0 + i);
        if (all || o.m_astSellPrices[i].m_iOrderCount != now.m_astSellPrices[i].m_iOrderCount)
            flags.SetBit(EQPFSellOrderCount0 + i);
    }
    // These fields share one bit, so a change in any of them reports the group. The two groups
    // below work alike.
    if (all || o.m_StrImbalanceDirection != now.m_StrImbalanceDirection || o.m_fImbalanceQty != now.m_fImbalanceQty ||
        o.m_fCasRefPrice != now.m_fCasRefPrice || o.m_fCasLowerPrice != now.m_fCasLowerPrice ||
        o.m_fCasUpperPrice != now.m_fCasUpperPrice)
        flags.SetBit(EQPFCas);
    if (all || o.m_iVcmStartTime != now.m_iVcmStartTime || o.m_iVcmEndTime != now.m_iVcmEndTime ||
        o.m_fVcmRefPrice != now.m_fVcmRefPrice || o.m_fVcmLowerPrice != now.m_fVcmLowerPrice ||
        o.m_fVcmUpperPrice != now.m_fVcmUpperPrice)
        flags.SetBit(EQPFVcm);
    if (all || o.m_fIndicativePrice != now.m_fIndicativePrice || o.m_fIndicativeVolume != now.m_fIndicativeVolume)
        flags.SetBit(EQPFIndicative);
    // A changed price at the first level also reports the second level's price, even where that
    // one is the same. Volume and order-count bits are not added.
    if (flags.TestBit(EQPFBuyPrice0))
        flags.SetBit(EQPFBuyPrice1);
    if (flags.TestBit(EQPFSellPrice0))
        flags.SetBit(EQPFSellPrice1);
}

namespace {

// A stable figure of a stock between lo and hi, drawn from its hash and a salt.
double FinanceStableFigure(const marketsim::MerchInfo& m, unsigned salt, double lo, double hi)
{
    // Adding 1 makes salt 0 change the hash too. Two figures of a stock with the same salt fall at
    // the same relative place in their ranges, so a figure that should vary on its own needs its
    // own salt.
    std::uint64_t h = m.hash ^ (0x9E3779B97F4A7C15ull * (salt + 1));
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    // The remainder runs from 0 to 10000, so both ends can be reached. With lo 0.2 and hi 0.6, a
    // remainder of 5000 gives 0.4.
    return lo + (hi - lo) * double(h % 10001) / 10000.0;
}

// The dividend per share: a stable part of the earnings.
double FinanceDpsOf(const marketsim::MerchInfo& m, double eps)
{
    return eps * FinanceStableFigure(m, 3, 0.2, 0.6);
}

// The finance sheet of a stock: its currency and unit, the year's texts and a condensed
// statement whose figures agree with its earnings and book value.
// The last year of day bars up to the trading day, today's growing one last, as the figures
// read them: the bars before the day from `history`, today's from the engine (`count` and
// `tail` include it).
PastYearFigures YearBarsOf(const marketsim::Engine& engine, std::uint32_t index, marketsim::Date day,
                           FinanceHistory* history)
{
    // Without a shared cache an empty local one stands in and the bars are read anew on each call.
    // Get returns a copy, so today's bar is added to y only and never enters the cache.
    FinanceHistory local;
    PastYearFigures y = (history ? history : &local)->Get(engine, index, day);
    marketsim::Bar b;
    if (engine.TodayBar(engine.GetUniverse().Merchs()[index].Key(), b) && b.date >= marketsim::AddDays(day, -364) &&
        b.date <= day) {
        // With no earlier bars the high and low hold nothing yet, so today's are taken as they
        // are. The year's range uses 0 as its mark for empty, because earlier bars can exist with
        // none of them in this year.
        y.high = y.count ? std::max(y.high, b.high) : b.high;
        y.low = y.count ? std::min(y.low, b.low) : b.low;
        // Dates are yyyymmdd numbers, so dividing by 10000 leaves the year: 20240315 gives 2024.
        if (b.date / 10000 == day / 10000) {
            y.yearHigh = y.yearHigh == 0 ? b.high : std::max(y.yearHigh, b.high);
            y.yearLow = y.yearLow == 0 ? b.low : std::min(y.yearLow, b.low);
        }
        y.tail.push_back(b);
        ++y.count;
    }
    return y;
}

// Appends a stock's sheet to s, one "name=value" line per figure. eps and nav must be above zero,
// as StockFinanceOf gives them, since some lines divide by nav. Most figures are stable draws
// scaled by the base price, eps or nav; a few need a live quote and the day bars. Banks take a
// branch of their own and return from it.
void SheetFiguresOf(const marketsim::Engine& engine, std::uint32_t index, double eps, double nav, std::string& s, FinanceHistory* history)
{
    const marketsim::Universe& u = engine.GetUniverse();
    const marketsim::MerchInfo& m = u.Merchs()[index];
    char buf[160];
    // Six significant digits are kept, so large amounts are rounded and get an exponent: 1234567
    // is written as 1.23457e+06.
    auto put = [&](int field, double v) {
        std::snprintf(buf, sizeof buf, "%s=%.6g\n", FinanceSheetFieldName(field), v);
        s += buf;
    };
    auto text = [&](const char* name, const std::string& v) { s += std::string(name) + "=" + v + "\n"; };
    const auto& market = u.MarketOf(m);
    const bool hk = market.exchange == 2;
    const bool bank = FinanceTypeOf(u, m) == 2;
    const double shares = double(m.totalShares);
    const double price = m.basePrice;
    auto word = [&](int i, double v) {
        std::snprintf(buf, sizeof buf, "w%d=%.6g\n", i, v);
        s += buf;
    };
    word(CFinanceDataNew::EFWReservePerShare, nav * FinanceStableFigure(m, 1, 0.1, 0.4));
    word(CFinanceDataNew::EFWUndistributedPerShare, nav * FinanceStableFigure(m, 2, 0.2, 0.5));
    word(CFinanceDataNew::EFWRestrictedShares, double(m.totalShares) - double(m.floatShares));
    word(CFinanceDataNew::EFWCashFlowPerShare, eps * FinanceStableFigure(m, 4, 0.6, 1.6));
    word(CFinanceDataNew::EFWReturnOnEquity, nav > 0 ? eps / nav * 100.0 : 0.0);
    word(CFinanceDataNew::EFWDebtRatio, bank ? FinanceStableFigure(m, 5, 85, 95) : FinanceStableFigure(m, 5, 20, 80));
    word(CFinanceDataNew::EFWProfitGrowth, FinanceStableFigure(m, 6, -30, 60));

    text("Currency", hk ? "HKD" : "CNY");
    put(EFSAmountUnit, 1000000);
    text("FiscalYear", "2025/12");
    text("LatestResults", "2026-08-28 中期");
    // Membership comes from the concept tags. It decides the index name here and whether the index
    // weight and points further down are drawn or zero.
    bool constituent = false;
    for (const auto& c : m.concepts)
        constituent |= c == "上证50" || c == "港股通";
    text("IndexConstituent", constituent ? (hk ? "恒生指数" : "上证50") : "否");

    // The price figures of the sheet from the quote and the last year of day bars.
    marketsim::Quote q;
    // Without a trading day or a positive last price these lines are left out, not written as
    // zero. The test also protects the division by q.last.
    if (engine.GetQuote(index, q) && q.tradingDay && q.last > 0) {
        put(EFSMarketValue, q.last * shares);
        put(EFSDividendYield, FinanceDpsOf(m, eps) / q.last * 100.0);
        if (const PastYearFigures year = YearBarsOf(engine, index, q.tradingDay, history); year.count) {
            put(EFSHigh52Week, year.high);
            put(EFSLow52Week, year.low);
        }
    }
    // The statement is scaled from these totals. From here on the base price is used instead of
    // the last price, so the figures hold still while quotes move.
    const double profit = eps * shares;         // attributable to shareholders
    const double equity = nav * shares;
    const double dps = FinanceDpsOf(m, eps);
    put(EFSEpsGrowth, FinanceStableFigure(m, 4, -25, 40));
    put(EFSChange52Week, FinanceStableFigure(m, 5, -30, 45));
    put(EFSYearHigh, price * FinanceStableFigure(m, 6, 1.05, 1.35));
    put(EFSYearLow, price * FinanceStableFigure(m, 7, 0.65, 0.95));
    put(EFSIndexWeight, constituent ? FinanceStableFigure(m, 8, 0.2, 6) : 0);
    put(EFSIndexPointsPerTick, constituent ? FinanceStableFigure(m, 9, 0.05, 2) : 0);
    put(EFSPriceToNav, nav > 0 ? price / nav : 0);
    put(EFSPriceToCash, price / (nav * FinanceStableFigure(m, 10, 0.08, 0.3)));
    put(EFSPriceToLiabilities, price / (nav * (bank ? FinanceStableFigure(m, 11, 9, 14) : FinanceStableFigure(m, 11, 0.4, 1.6))));
    put(EFSRelativeToIndex, FinanceStableFigure(m, 12, -20, 30));
    const double avgVolume = double(m.baseVolume) * FinanceStableFigure(m, 13, 0.8, 1.2);
    put(EFSAvgVolumeYear, avgVolume);
    put(EFSAvgTurnoverYear, avgVolume * price);
    put(EFSDps, dps);
    put(EFSPayoutRatio, eps > 0 ? dps / eps * 100 : 0);
    put(EFSReturnOnEquity, nav > 0 ? eps / nav * 100 : 0);
    // The high and low surround this ratio: a pe of 15 with factors 1.2 and 0.8 gives 18 and 12.
    // The yield pair works alike.
    const double pe = eps > 0 ? price / eps : 0;
    put(EFSPeHigh, pe * FinanceStableFigure(m, 14, 1.1, 1.4));
    put(EFSPeLow, pe * FinanceStableFigure(m, 15, 0.6, 0.9));
    const double yield = price > 0 ? dps / price * 100 : 0;
    put(EFSYieldHigh, yield * FinanceStableFigure(m, 16, 1.1, 1.5));
    put(EFSYieldLow, yield * FinanceStableFigure(m, 17, 0.5, 0.9));

    const double fixed = equity * FinanceStableFigure(m, 20, 0.05, 0.6);
    const double invest = equity * FinanceStableFigure(m, 21, 0.05, 0.5);
    if (bank) {
        // The bank's balance sheet hangs on equity. Loans are 50 to 60 % and deposits 65 to 78 %
        // of the assets, which keeps loans to deposits between 0.5 / 0.78 = 64 % and 0.6 / 0.65 =
        // 92 %.
        const double assets = equity * FinanceStableFigure(m, 22, 11, 15);
        const double loans = assets * FinanceStableFigure(m, 23, 0.5, 0.6);
        const double deposits = assets * FinanceStableFigure(m, 24, 0.65, 0.78);
        const double cash = assets * FinanceStableFigure(m, 25, 0.08, 0.14);
        put(EFSReturnOnAssets, profit / assets * 100);
        put(EFSCapitalAdequacy, FinanceStableFigure(m, 26, 12, 17));
        put(EFSCostToIncome, FinanceStableFigure(m, 27, 25, 45));
        put(EFSLoanGrowth, FinanceStableFigure(m, 28, 3, 12));
        put(EFSDepositGrowth, FinanceStableFigure(m, 29, 3, 11));
        put(EFSLiquidAssetsToDeposits, cash / deposits * 100);
        put(EFSLoansToDeposits, loans / deposits * 100);
        put(EFSLoansToEquity, loans / equity);
        put(EFSLoansToAssets, loans / assets * 100);
        put(EFSDepositsToEquity, deposits / equity);
        put(EFSDepositsToAssets, deposits / assets * 100);
        // Profit counts as 82 % of the profit before tax, so 82 gives 100. Operating profit lies
        // between 3 % below and 2 % above that, and the exceptional items line holds the
        // difference.
        const double beforeTax = profit / 0.82;
        const double opProfit = beforeTax * FinanceStableFigure(m, 30, 0.97, 1.02);
        const double netInterest = opProfit * FinanceStableFigure(m, 31, 1.6, 2.0);
        const double other = netInterest * FinanceStableFigure(m, 32, 0.2, 0.4);
        const double provision = opProfit * FinanceStableFigure(m, 33, 0.15, 0.3);
        put(EFSReturnOnLoans, netInterest / loans * 100);
        put(EFSReturnOnDeposits, profit / deposits * 100);
        // The bank-only amounts are shown as they come: in millions already.
        const double mio = 1e6;
        // Amounts divided by mio and amounts in full stand side by side in this branch, so the
        // scale belongs to each line: loans of 5,000,000 are written as 5, total assets as they
        // are.
        put(EFSNetInterestIncome, netInterest / mio);
        put(EFSOtherOperatingIncome, other / mio);
        put(EFSOperatingExpenses, (netInterest + other + provision - opProfit) / mio);
        put(EFSBadDebtProvision, provision / mio);
        put(EFSAssetDisposals, opProfit * FinanceStableFigure(m, 34, 0, 0.02) / mio);
        put(EFSOperatingProfit, opProfit / mio);
        put(EFSExceptionalItems, beforeTax - opProfit);
        put(EFSProfitBeforeTax, beforeTax);
        put(EFSProfitAttributable, profit);
        put(EFSFixedAssets, fixed);
        put(EFSInvestments, assets * FinanceStableFigure(m, 35, 0.2, 0.3));
        put(EFSLoans, loans / mio);
        put(EFSCashAndShortTermFunds, cash / mio);
        put(EFSOtherCurrentAssets, assets * FinanceStableFigure(m, 36, 0.01, 0.04) / mio);
        put(EFSTotalAssets, assets);
        put(EFSDeposits, deposits / mio);
        put(EFSOtherCurrentLiabilities, assets * FinanceStableFigure(m, 37, 0.02, 0.05) / mio);
        put(EFSLongTermDebt, assets * FinanceStableFigure(m, 38, 0.03, 0.08));
        put(EFSShareholdersEquity, equity);
        return;
    }
    // Works back from the profit. Profit 20 at a margin of 0.1 gives a turnover of 200 and 20 /
    // 0.8 = 25 before tax, so the lines below show a profit margin of 10 % and an operating margin
    // of 12.5 %. The floor of 1 keeps the turnover, a divisor below, above zero.
    const double margin = FinanceStableFigure(m, 40, 0.05, 0.3);
    const double turnover = std::max(profit, 1.0) / margin;
    const double beforeTax = profit / 0.8;
    const double current = equity * FinanceStableFigure(m, 41, 0.4, 1.4);
    // Dividing by the drawn figure makes that figure the current ratio: 300 at 1.5 gives
    // liabilities of 200, and 300 / 200 is 1.5 again.
    const double currentLiab = current / FinanceStableFigure(m, 42, 0.8, 2.5);
    const double inventory = current * FinanceStableFigure(m, 43, 0.1, 0.4);
    const double cashBank = current * FinanceStableFigure(m, 44, 0.15, 0.5);
    const double shortDebt = currentLiab * FinanceStableFigure(m, 45, 0.1, 0.4);
    const double longDebt = equity * FinanceStableFigure(m, 46, 0.05, 0.6);
    // A further 10 to 50 % of equity is added, so the fixed, invested and current parts stay below
    // the total.
    const double assets = fixed + invest + current + equity * FinanceStableFigure(m, 47, 0.1, 0.5);
    put(EFSCashFlowPerShare, eps * FinanceStableFigure(m, 48, 0.8, 1.6));
    put(EFSLiabilitiesPerShare, (currentLiab + longDebt) / shares);
    put(EFSCashPerShare, cashBank / shares);
    put(EFSCurrentRatio, current / currentLiab);
    put(EFSQuickRatio, (current - inventory) / currentLiab);
    put(EFSLongDebtToEquity, longDebt / equity * 100);
    put(EFSTotalDebtToEquity, (shortDebt + longDebt) / equity * 100);
    put(EFSTotalDebtToCapital, (shortDebt + longDebt) / (equity + longDebt) * 100);
    put(EFSNetDebtToEquity, (shortDebt + longDebt - cashBank) / equity * 100);
    put(EFSReturnOnAssets, profit / assets * 100);
    put(EFSOperatingMargin, beforeTax / turnover * 100);
    put(EFSProfitMargin, profit / turnover * 100);
    put(EFSInventoryTurnover, inventory > 0 ? turnover / inventory : 0);
    put(EFSTurnover, turnover);
    put(EFSOperatingProfit, beforeTax * FinanceStableFigure(m, 49, 0.95, 1.05));
    put(EFSExceptionalItems, beforeTax * FinanceStableFigure(m, 50, -0.03, 0.03));
    put(EFSProfitBeforeTax, beforeTax);
    put(EFSTax, beforeTax - profit);
    put(EFSProfitAttributable, profit);
    put(EFSDepreciation, fixed * FinanceStableFigure(m, 51, 0.04, 0.1));
    put(EFSLoanInterest, (shortDebt + longDebt) * FinanceStableFigure(m, 52, 0.03, 0.05));
    put(EFSInterestCapitalised, (shortDebt + longDebt) * FinanceStableFigure(m, 53, 0, 0.01));
    put(EFSFixedAssets, fixed);
    put(EFSInvestments, invest);
    put(EFSCurrentAssets, current);
    put(EFSCashAndBank, cashBank);
    put(EFSInventory, inventory);
    put(EFSTotalAssets, assets);
    put(EFSCurrentLiabilities, currentLiab);
    put(EFSShortTermDebt, shortDebt);
    put(EFSLongTermDebt, longDebt);
    put(EFSShareholdersEquity, equity);
}

}  // namespace

// Writes the text in stages and returns early with what it has: after the sheet for anything but a
// Hong Kong stock or warrant, after the currency without a live quote, and before the ranges and
// averages when there are no day bars.
std::string FinanceFileOf(const marketsim::Engine& engine, std::uint32_t index, FinanceHistory* history)
{
    const marketsim::Universe& u = engine.GetUniverse();
    const marketsim::MerchInfo& m = u.Merchs()[index];
    char buf[128];
    std::string s;
    auto word = [&](int i, double v) {
        std::snprintf(buf, sizeof buf, "w%d=%.6g\n", i, v);
        s += buf;
    };
    word(CFinanceDataNew::EFWTotalShares, double(m.totalShares));
    word(CFinanceDataNew::EFWCircShares, double(m.floatShares));
    double eps = 0, nav = 0;
    // On false eps and nav stay 0, and neither the earnings lines nor the sheet are written.
    const bool stock = StockFinanceOf(m, eps, nav);
    if (stock) {
        word(CFinanceDataNew::EFWEps, eps);
        word(CFinanceDataNew::EFWNavPerShare, nav);
    }
    const auto& market = u.MarketOf(m);
    if (stock)
        SheetFiguresOf(engine, index, eps, nav, s, history);
    const bool warrant = m.kind == marketsim::Kind::Warrant || m.kind == marketsim::Kind::Cbbc;
    if (market.exchange != 2 || !(stock || warrant))
        return s;
    if (!stock)
        s += "Currency=HKD\n";  // warrants trade in Hong Kong dollars (the sheet names a share's)

    marketsim::Quote q;
    if (!engine.GetQuote(index, q) || !q.tradingDay || q.last <= 0)
        return s;
    if (stock) {
        word(CFinanceDataNew::EFWMarketValue, q.last * double(m.totalShares));
        // A stable share of the earnings paid out (20 % to 70 %).
        const double payout = 0.2 + double((m.hash >> 32) % 51) / 100.0;
        word(CFinanceDataNew::EFWDividendYield, eps * payout / q.last * 100.0);
        word(CFinanceDataNew::EFWDividendPerShare, eps * payout);
    } else {
        word(CFinanceDataNew::EFWMarketValue, q.last * double(m.issued));
        // The ratio also scales the price in the break-even below: strike 100, last price 0.5 and
        // ratio 10 cost 5 per unit, giving 95 for type 'P' and 105 otherwise.
        word(CFinanceDataNew::EFWConversionRatio, m.conversionRatio);
        word(CFinanceDataNew::EFWIssuedAmount, double(m.issued));
        marketsim::DerivativeFigures f;
        marketsim::DerivativeFiguresAt(engine, index, f);
        word(CFinanceDataNew::EFWOutstanding, double(f.outstanding));
        word(CFinanceDataNew::EFWOutstandingRatio, f.outstandingRatio);
        // Each figure is written only when its flag is set, so a missing one leaves no line
        // instead of a zero.
        if (f.hasPriceFigures) {
            word(CFinanceDataNew::EFWPremium, f.premium);
            word(CFinanceDataNew::EFWGearing, f.gearing);
        }
        if (f.hasVolatility)
            word(CFinanceDataNew::EFWImpliedVolatility, f.impliedVolatility);
        if (f.hasDelta)
            word(CFinanceDataNew::EFWDelta, f.delta);
        if (f.hasEffectiveGearing)
            word(CFinanceDataNew::EFWEffectiveGearing, f.effectiveGearing);
        if (f.hasCallLevel)
            word(CFinanceDataNew::EFWCallLevel, f.callLevel);
        // Exercise breaks even where the underlying covers the strike and the cost.
        if (m.strike > 0 && m.conversionRatio > 0)
            word(CFinanceDataNew::EFWBreakEven, m.optionType == 'P' ? m.strike - q.last * m.conversionRatio
                                                                     : m.strike + q.last * m.conversionRatio);
        // Trading ends four days before expiry.
        if (m.expiry > 0)
            s += "LastTradeDate=" + std::to_string(marketsim::AddDays(m.expiry, -4)) + "\n";
    }

    // The last year of day bars, today's growing one last.
    const PastYearFigures year = YearBarsOf(engine, index, q.tradingDay, history);
    // Past this point the tail holds at least one bar, which average and bars[n - 1] depend on.
    if (!year.count)
        return s;
    // The newest bars stand for the year's from here on (enough for the 50-day average).
    const std::vector<marketsim::Bar>& bars = year.tail;
    const size_t n = bars.size();
    word(CFinanceDataNew::EFW52WeekHigh, year.high);
    word(CFinanceDataNew::EFW52WeekLow, year.low);
    // This year's range: the bars from the first day of the trading day's year.
    word(CFinanceDataNew::EFWYearHigh, year.yearHigh);
    word(CFinanceDataNew::EFWYearLow, year.yearLow);
    // Uses fewer days when there are fewer bars: with 3 bars, average(10) is the mean of those 3
    // closes.
    auto average = [&](size_t days) {
        const size_t k = std::min(days, n);
        double sum = 0;
        for (size_t i = n - k; i < n; ++i)
            sum += bars[i].close;
        return sum / double(k);
    };
    word(CFinanceDataNew::EFWAvg10, average(10));
    word(CFinanceDataNew::EFWAvg50, average(50));
    // Strength index: the rises' share of the close-to-close moves of the last 10 days.
    double up = 0, down = 0;
    // Each move needs the bar before it: 30 bars give i from 20 to 29, while 11 or fewer start at
    // 1. Rises of 6 and falls of 2 give 6 * 100 / 8 = 75. A single bar or unchanged closes give
    // 50.
    for (size_t i = n > 11 ? n - 10 : 1; i < n; ++i) {
        const double d = bars[i].close - bars[i - 1].close;
        (d > 0 ? up : down) += std::fabs(d);
    }
    word(CFinanceDataNew::EFWStrength10, up + down > 0 ? up * 100.0 / (up + down) : 50.0);
    // Oscillation index: where the last close stands in the range of the last 10 days
    // ((close - lowest low) / (highest high - lowest low) * 100; 50 for a flat range).
    double hi10 = bars[n - 1].high, lo10 = bars[n - 1].low;
    // A lowest low of 90, a highest high of 110 and a last close of 105 give 15 * 100 / 20 = 75.
    // The test against 10 keeps the unsigned subtraction from wrapping.
    for (size_t i = n > 10 ? n - 10 : 0; i < n; ++i) {
        hi10 = std::max(hi10, bars[i].high);
        lo10 = std::min(lo10, bars[i].low);
    }
    word(CFinanceDataNew::EFWOscillation10, hi10 > lo10 ? (bars[n - 1].close - lo10) * 100.0 / (hi10 - lo10) : 50.0);
    return s;
}

// Summarizes the bars before the day, taking the cached entry when it is for the same day. There
// is one entry per index, so a new day replaces the old one. The result is a copy, because another
// thread may erase the entry once the lock is released.
PastYearFigures FinanceHistory::Get(const marketsim::Engine& engine, std::uint32_t index, marketsim::Date day)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (auto it = m_Entries.find(index); it != m_Entries.end() && it->second.day == day)
            return it->second;
    }
    // The lock is not held while the bars are read, so a slow read does not hold up other callers.
    // Two threads may compute the same entry; the later store overwrites the earlier.
    PastYearFigures f;
    f.day = day;
    // The span ends the day before: today's bar still grows and would go stale in the cache, so
    // YearBarsOf adds it.
    const std::vector<marketsim::Bar> bars =
        engine.DayBars(engine.GetUniverse().Merchs()[index].Key(), marketsim::AddDays(day, -364), marketsim::AddDays(day, -1));
    f.count = bars.size();
    if (!bars.empty()) {
        // Seeded from the first bar, because a starting low of 0 would win every min.
        f.high = bars[0].high;
        f.low = bars[0].low;
    }
    for (const auto& b : bars) {
        f.high = std::max(f.high, b.high);
        f.low = std::min(f.low, b.low);
        if (b.date / 10000 == day / 10000) {
            f.yearHigh = f.yearHigh == 0 ? b.high : std::max(f.yearHigh, b.high);
            f.yearLow = f.yearLow == 0 ? b.low : std::min(f.yearLow, b.low);
        }
    }
    // Keeps the newest kTailBars bars, or all when there are fewer. The high, low and count cover
    // the whole span, so count can exceed the tail's size.
    f.tail.assign(bars.end() - std::ptrdiff_t(std::min(bars.size(), kTailBars)), bars.end());
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Entries.size() >= kMaxEntries) {
        // Another day's figures are stale; otherwise start afresh (a rare, bounded refill).
        for (auto it = m_Entries.begin(); it != m_Entries.end();)
            it = it->second.day != day ? m_Entries.erase(it) : std::next(it);
        if (m_Entries.size() >= kMaxEntries)
            m_Entries.clear();
    }
    m_Entries[index] = f;
    return f;
}

// Gives 2 for a bank, 1 for another stock and 0 for the rest, including stocks on exchanges above
// 2. SheetFiguresOf picks its bank branch by the 2.
int FinanceTypeOf(const marketsim::Universe& u, const marketsim::MerchInfo& m)
{
    if (m.kind != marketsim::Kind::Stock)
        return 0;
    const int exchange = u.MarketOf(m).exchange;
    if (exchange > 2)
        return 0;
    return m.sector == "银行" ? 2 : 1;
}

// With a base price of 60, a hash remainder of 700 gives pe 8 + 7 = 15 and eps 4, and a remainder
// of 140 gives pb 0.6 + 1.4 = 2 and nav 30. The ratios run from 8 to 59.99 and from 0.6 to 5.59,
// so both results are above zero. On false eps and nav are left as they were.
bool StockFinanceOf(const marketsim::MerchInfo& m, double& eps, double& nav)
{
    if (m.kind != marketsim::Kind::Stock || m.basePrice <= 0)
        return false;
    // A stable earnings and book value per stock, so that the ratios read plausibly.
    const double pe = 8.0 + double(m.hash % 5200) / 100.0;
    const double pb = 0.6 + double((m.hash >> 16) % 500) / 100.0;
    eps = m.basePrice / pe;
    nav = m.basePrice / pb;
    return true;
}

// Needs Build first: it reads the universe through the stored pointer and puts that Build's CMerch
// pointers into the blocks. Everything is assembled locally and then handed to the shared block
// configuration, the system blocks and the trade calendar.
void MarketModel::PublishBlocks()
{
    const auto& u = *m_pUniverse;
    std::vector<std::unique_ptr<CBlockLikeMarket>> blocks;
    std::vector<std::unique_ptr<CBlockCollection>> collections;
    struct Col {
        marketsim::BlockKind kind;
        int id;
        const wchar_t* name;
    };
    static const wchar_t line5Curated[] = L"精选";
    const Col cols[] = {{marketsim::BlockKind::Market, CBlockConfig::ECIMarketClass, L"市场分类"},
                        {marketsim::BlockKind::Sector, CBlockConfig::ECISector, L"行业板块"},
                        {marketsim::BlockKind::Concept, CBlockConfig::ECIConcept, L"概念板块"},
                        {marketsim::BlockKind::Region, CBlockConfig::ECIRegion, L"地区板块"},
                        {marketsim::BlockKind::Style, CBlockConfig::ECIStyle, L"风格板块"},
                        {marketsim::BlockKind::Curated, CBlockConfig::ECICurated, line5Curated}};
    CBlockArray sysBlocks;
    // The first market-class block in the universe's order becomes the default; -1 remains if
    // there is none.
    int defaultBlock = -1;
    for (const Col& c : cols) {
        auto col = std::make_unique<CBlockCollection>();
        col->m_iCollectionId = c.id;
        col->m_StrName = c.name;
        col->m_bMarketClass = c.kind == marketsim::BlockKind::Market;
        // The style and curated groups are the block tree's only.
        col->m_bTreeOnly = c.kind == marketsim::BlockKind::Style || c.kind == marketsim::BlockKind::Curated;
        for (const auto& b : u.Blocks()) {
            if (b.kind != c.kind)
                continue;
            auto blk = std::make_unique<CBlockLikeMarket>();
            CBlockInfo& bi = blk->m_blockInfo;
            bi.m_iBlockId = b.id;
            bi.m_iType = col->m_bMarketClass ? CBlockInfo::EBTMarketClass : CBlockInfo::EBTNormal;
            bi.m_iCollectionId = c.id;
            bi.m_StrBlockName = FromUtf8(b.name);
            // The industry blocks are known to the assessment service by their own codes.
            if (c.kind == marketsim::BlockKind::Sector)
                bi.m_StrBlockCode = FromUtf8(marketsim::BlockCloudCode(b.id));
            for (std::uint32_t idx : b.members)
                if (CMerch* m = MerchAt(idx))
                    bi.m_aSubMerchs.Add(m);
            if (const int ix = u.FindBlockIndex(b.id); ix >= 0)
                bi.m_pIndexMerch = MerchAt(std::uint32_t(ix));
            if (col->m_bMarketClass) {
                if (defaultBlock < 0)
                    defaultBlock = b.id;
                T_Block t;
                t.m_StrName = bi.m_StrBlockName;
                t.m_iServerId = b.id;
                t.m_iHeadType = ERTStockCn;
                t.m_aMerchs.Copy(bi.m_aSubMerchs);
                sysBlocks.Add(t);
            }
            // The collection holds a plain pointer while the blocks vector owns the object.
            // Growing the vector does not move the block itself, so the pointer stays valid. It
            // must be taken before the move, which leaves blk null.
            col->m_aBlocks.push_back(blk.get());
            blocks.push_back(std::move(blk));
        }
        collections.push_back(std::move(col));
    }
    // The statistics blocks belong to no collection: found by id, listed in no block tree.
    for (const auto& b : u.Blocks()) {
        if (b.kind != marketsim::BlockKind::Statistic)
            continue;
        auto blk = std::make_unique<CBlockLikeMarket>();
        CBlockInfo& bi = blk->m_blockInfo;
        bi.m_iBlockId = b.id;
        bi.m_StrBlockName = FromUtf8(b.name);
        for (std::uint32_t idx : b.members)
            if (CMerch* m = MerchAt(idx))
                bi.m_aSubMerchs.Add(m);
        blocks.push_back(std::move(blk));
    }
    // Both vectors are given away together, because the collections point to the blocks.
    CBlockConfig::Instance()->Reset(std::move(blocks), std::move(collections), defaultBlock);
    CSysBlockManager::Instance()->SetBlocks(sysBlocks);

    // Chosen by the calendar of the market's profile, not by its exchange number.
    std::vector<int> hk;
    for (const auto& mi : u.Markets())
        if (u.Profiles()[size_t(mi.profile)].calendar == marketsim::CalendarId::HongKong)
            hk.push_back(mi.id);
    CTradeCalendar::ins()->SetHongKongMarkets(hk);
}

}  // namespace centerhub::detail
