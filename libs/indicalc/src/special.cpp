// The special trend indicators and the expert trading signals.
#include "indicalc/SpecialIndex.h"

#include "quotemodel/QuoteTypes.h"

#include <algorithm>
#include <cmath>

namespace {

// Both numbers are periods in bars. The slow one also serves as the warm-up length, so changing it
// moves the first bar that gets a state.
struct Periods {
    int fast, slow;
};
Periods PeriodsOf(int type) { return type == EITFalcor ? Periods{10, 30} : Periods{5, 20}; }

// Runs a formula text over the bars as daily data; the returned array is owned by the unique_ptr.
// A capital of zero or less isn't passed on, so fCapital then keeps the value MerchExtraInfo
// starts with.
std::unique_ptr<T_IndexOutArray> Run(const wchar_t* text, const CKLine* bars, int count, float capital = 0)
{
    CFormularContent f;
    f.name = L"special";
    f.formular = text;
    MerchExtraInfo extra;
    extra.eTimeInterval = ENTIDay;
    if (capital > 0) extra.fCapital = capital;
    return std::unique_ptr<T_IndexOutArray>(formula_index(&f, bars, count, &extra));
}

// The node of bar i from the averages' values at i and i - 1.
T_SaneIndexNode NodeAt(const T_IndexOutArray& ema, const CArray<CKLine, CKLine&>& bars, int i, int warmup)
{
    T_SaneIndexNode n;
    // Price and time are set before the early return below, so a bar inside the warm-up still
    // yields a node that can be matched to its bar, with its state and direction left at their
    // initial values.
    n.m_fPrice = bars[i].m_fPriceClose;
    n.m_iTime = bars[i].m_TimeCurrent.GetTime();
    const float* fast = ema.index[0].pPoint;
    const float* slow = ema.index[1].pPoint;
    if (i < warmup || i >= ema.index[0].iPointNum || !IsIndexValueValid(fast[i]) || !IsIndexValueValid(slow[i])) return n;
    // Equal averages count as not up, so a fast average that sinks exactly onto the slow one
    // already gives a sell.
    const bool up = fast[i] > slow[i];
    const bool wasUp = i > 0 && fast[i - 1] > slow[i - 1];
    // The first bar after the warm-up can only hold, since it has no earlier state to turn from.
    // With a warm-up of 20, bar 20 gets a hold state and bar 21 is the first that can be a buy or
    // sell.
    if (i > warmup && up != wasUp) n.m_iState = up ? ESNSBuy : ESNSSell;
    else n.m_iState = up ? ESNSHoldUp : ESNSHoldDown;
    // Direction follows the fast average alone, not its place against the slow one, so a hold-up
    // node may well be falling.
    const float d = i > 0 ? fast[i] - fast[i - 1] : 0;
    n.m_iDirection = d > 0 ? ESDRise : d < 0 ? ESDFall : ESDFlat;
    return n;
}

// Compares floats exactly: a close that moved by one tick makes the node different even when the
// signal is the same.
bool SameNode(const T_SaneIndexNode& a, const T_SaneIndexNode& b)
{
    return a.m_iState == b.m_iState && a.m_iDirection == b.m_iDirection && a.m_fPrice == b.m_fPrice && a.m_iTime == b.m_iTime;
}

}  // namespace

// Number of leading bars left without a state: 30 for EITFalcor, 20 for other types.
int GetMaxMoveNums(int type) { return PeriodsOf(type).slow; }

// The caller owns the returned array, and gets null when there are no bars. FAST must stay the
// first output and SLOW the second, because the node calculations read them as index[0] and
// index[1].
T_IndexOutArray* CalcIndexEMAForSane(const CArray<CKLine, CKLine&>& bars, int type)
{
    if (bars.GetSize() <= 0) return nullptr;
    const Periods p = PeriodsOf(type);
    CString text;
    text.Format(L"FAST:EMA(CLOSE,%d);SLOW:EMA(CLOSE,%d);", p.fast, p.slow);
    return Run(text.GetString(), bars.GetData(), int(bars.GetSize())).release();
}

// Rebuilds the nodes from the first bar and tells whether anything differs from what the caller
// held. Without a usable ema the result is an empty list, which counts as a change if there were
// nodes before.
bool CalcHistorySaneIndex(bool futures, bool lastBarComplete, const T_IndexOutArray* ema,
                          const CArray<CKLine, CKLine&>& bars, CArray<T_SaneIndexNode, T_SaneIndexNode&>& nodes, int type)
{
    (void)futures;
    CArray<T_SaneIndexNode, T_SaneIndexNode&> fresh;
    // An unfinished last bar gets no node: 100 bars then give 99 nodes.
    const int count = int(bars.GetSize()) - (lastBarComplete ? 0 : 1);
    if (ema && ema->iIndexNum >= 2) {
        for (int i = 0; i < count; ++i) {
            T_SaneIndexNode n = NodeAt(*ema, bars, i, GetMaxMoveNums(type));
            fresh.Add(n);
        }
    }
    bool changed = fresh.GetSize() != nodes.GetSize();
    // A size difference has already set changed, which stops this loop before it could index past
    // the end of the old nodes.
    for (INT_PTR i = 0; !changed && i < fresh.GetSize(); ++i) changed = !SameNode(fresh[i], nodes[i]);
    nodes.Copy(fresh);
    return changed;
}

// Mode 1 appends nodes for bars that have none yet; other modes recalculate the last bar. The
// return value tells whether nodes changed, while done tells whether the step was carried out, so
// an unchanged result can be told from one that had to wait.
bool CalcLatestSaneIndex(int mode, bool futures, const T_IndexOutArray* ema, const CArray<CKLine, CKLine&>& bars,
                         CArray<T_SaneIndexNode, T_SaneIndexNode&>& nodes, int64_t now, bool& done, int type)
{
    (void)futures;
    done = false;
    const int count = int(bars.GetSize());
    if (!ema || ema->iIndexNum < 2 || count == 0) return false;
    const int warmup = GetMaxMoveNums(type);
    if (mode == 1) {
        bool changed = false;
        // Nodes already present are kept as they are. With 98 nodes and 100 bars, only bars 98 and
        // 99 are added.
        for (int i = int(nodes.GetSize()); i < count; ++i) {
            T_SaneIndexNode n = NodeAt(*ema, bars, i, warmup);
            nodes.Add(n);
            changed = true;
        }
        done = true;
        return changed;
    }
    // Confirm the last bar: it must have begun by `now`.
    const int last = count - 1;
    if (bars[last].m_TimeCurrent.GetTime() > now) return false;
    T_SaneIndexNode n = NodeAt(*ema, bars, last, warmup);
    bool changed;
    // With 100 bars, 100 nodes means the last is replaced and 99 means one is appended. Any other
    // count goes to the full rebuild, which is passed true so that it includes the last bar.
    if (nodes.GetSize() == count) {
        changed = !SameNode(nodes[last], n);
        nodes[last] = n;
    } else if (nodes.GetSize() == last) {
        nodes.Add(n);
        changed = true;
    } else {  // the nodes lag by more than a bar: start again
        changed = CalcHistorySaneIndex(futures, true, ema, bars, nodes, type);
    }
    done = true;
    return changed;
}

// Refreshes only the state of the last node; its price, time and direction stay, so the comparison
// below comes down to the state. The averages must line up with the nodes index by index. A node
// with no state is left alone.
bool UpDateLatestIndexForSane(const T_IndexOutArray* ema, CArray<T_SaneIndexNode, T_SaneIndexNode&>& nodes)
{
    if (!ema || ema->iIndexNum < 2 || nodes.GetSize() == 0) return false;
    const int last = int(nodes.GetSize()) - 1;
    if (last >= ema->index[0].iPointNum) return false;
    const float* fast = ema->index[0].pPoint;
    const float* slow = ema->index[1].pPoint;
    if (!IsIndexValueValid(fast[last]) || !IsIndexValueValid(slow[last]) || nodes[last].m_iState == ESNSNone) return false;
    T_SaneIndexNode n = nodes[last];
    const bool up = fast[last] > slow[last];
    const bool wasUp = last > 0 && fast[last - 1] > slow[last - 1];
    n.m_iState = up != wasUp ? (up ? ESNSBuy : ESNSSell) : (up ? ESNSHoldUp : ESNSHoldDown);
    const bool changed = !SameNode(n, nodes[last]);
    nodes[last] = n;
    return changed;
}

void StatisticaSaneValues2(int window, float lastClose, int& klineCount,
                           const CArray<T_SaneIndexNode, T_SaneIndexNode&>& nodes, int& tradeCount, int& winCount,
                           int& lossCount, float& accuracy, float& profit, float& lastSignalPrice)
{
    klineCount = tradeCount = winCount = lossCount = 0;
    accuracy = profit = lastSignalPrice = 0;
    const int n = int(nodes.GetSize());
    // Clamped at both ends: 100 nodes and a window of 30 start at node 70, a window above 100
    // takes all nodes, and a negative one takes none.
    const int from = std::max(0, n - std::max(0, window));
    klineCount = n - from;
    double growth = 1;
    float entry = 0;
    bool open = false;
    // An entry price of zero or less is skipped, as it can't be divided by. A trade that breaks
    // even counts as a loss. Results compound: 10 to 11 and then 10 to 9 give 1.1 * 0.9 = 0.99, a
    // profit of -0.01 with an accuracy of 0.5.
    auto close = [&](float exitPrice) {
        if (entry <= 0) return;
        ++tradeCount;
        (exitPrice > entry ? winCount : lossCount)++;
        growth *= exitPrice / entry;
    };
    for (int i = from; i < n; ++i) {
        const T_SaneIndexNode& nd = nodes[i];
        // The window starts without a position, so a rise already under way is not counted until
        // the next buy. A sell with nothing open makes no trade but still sets the last signal
        // price.
        if (nd.m_iState == ESNSBuy && !open) open = true, entry = nd.m_fPrice, lastSignalPrice = nd.m_fPrice;
        else if (nd.m_iState == ESNSSell && open) open = false, close(nd.m_fPrice), lastSignalPrice = nd.m_fPrice;
        else if (nd.m_iState == ESNSSell) lastSignalPrice = nd.m_fPrice;
    }
    // A position still open is valued at lastClose and counted as a trade, without touching
    // lastSignalPrice.
    if (open) close(lastClose);
    if (tradeCount) accuracy = float(winCount) / float(tradeCount);
    profit = float(growth - 1);
}

// The same states read differently by market: the down states mean a short position in futures,
// but selling or holding cash in stocks.
CString GetNodeStateString(bool futures, const T_SaneIndexNode& node)
{
    switch (node.m_iState) {
    case ESNSBuy: return futures ? L"开多" : L"买入";
    case ESNSSell: return futures ? L"开空" : L"卖出";
    case ESNSHoldUp: return futures ? L"持多" : L"持股";
    case ESNSHoldDown: return futures ? L"持空" : L"持币";
    default: return L"观望";
    }
}

// Strong or weak in full only when the fast average moves with the state; a flat or opposite move
// gives the milder word.
CString GetSaneNodeIntensityString(const T_SaneIndexNode& node)
{
    const bool up = node.m_iState == ESNSBuy || node.m_iState == ESNSHoldUp;
    const bool down = node.m_iState == ESNSSell || node.m_iState == ESNSHoldDown;
    if (up) return node.m_iDirection == ESDRise ? L"强势" : L"偏强";
    if (down) return node.m_iDirection == ESDFall ? L"弱势" : L"偏弱";
    return L"--";
}

CString GetSaneNodeStabilityString(const T_SaneIndexNode& node)
{
    switch (node.m_iState) {
    case ESNSBuy:
    case ESNSSell: return L"转折";
    case ESNSHoldUp:
    case ESNSHoldDown: return L"延续";
    default: return L"--";
    }
}

CString GetSaneNodeUpDownString(const T_SaneIndexNode& node)
{
    return node.m_iDirection == ESDRise ? L"向上" : node.m_iDirection == ESDFall ? L"向下" : L"走平";
}

CString GetNodeTip(const T_SaneIndexNode& node, bool futures, int decimals)
{
    const CString verdict = GetNodeStateString(futures, node);
    const CString dir = GetSaneNodeUpDownString(node);
    CString tip;
    // The precision for %.*f is limited to 0 to 6, so a request for 9 decimals prints 6.
    tip.Format(L"信号: %s\n趋势: %s\n价格: %.*f", verdict.GetString(), dir.GetString(), std::clamp(decimals, 0, 6),
               double(node.m_fPrice));
    return tip;
}

// ---- expert trading ----

CExpertTrade::CExpertTrade(int type, float circulatingShares) : m_type(type), m_circ(circulatingShares) {}

CString CExpertTrade::Name() { return L"专家交易提示"; }

CString CExpertTrade::GetTradeString(int type)
{
    switch (type) {
    case EETTMA: return L"均线交易系统";
    case EETTMACD: return L"MACD交易系统";
    case EETTKDJ: return L"KDJ交易系统";
    case EETTRSI: return L"RSI交易系统";
    case EETTVolume: return L"放量突破系统";
    default: return CString();
    }
}

void CExpertTrade::UpdateAll(const CArray<CKLine, CKLine&>& bars)
{
    m_bars.Copy(bars);
    UpdateAll(m_type);
}

// Works on the bars stored by the other overload, so the system can be switched without handing
// them over again.
void CExpertTrade::UpdateAll(int type)
{
    m_type = type;
    // Cleared before any early return, so a type that can't be calculated shows no points instead
    // of those of the previous one.
    m_points.clear();
    // Each text must output the buy line first and the sell line second; helper values use := so
    // they don't take an output place.
    const wchar_t* text = nullptr;
    switch (type) {
    case EETTMA: text = L"B:CROSS(MA(CLOSE,5),MA(CLOSE,20));S:CROSS(MA(CLOSE,20),MA(CLOSE,5));"; break;
    case EETTMACD:
        text = L"DIF:=EMA(CLOSE,12)-EMA(CLOSE,26);DEA:=EMA(DIF,9);B:CROSS(DIF,DEA);S:CROSS(DEA,DIF);";
        break;
    case EETTKDJ:
        // Crosses count only at the extremes: K rising through D while D is 50 gives nothing.
        text = L"RSV:=(CLOSE-LLV(LOW,9))/(HHV(HIGH,9)-LLV(LOW,9))*100;K:=SMA(RSV,3,1);D:=SMA(K,3,1);"
               L"B:CROSS(K,D) AND D<20;S:CROSS(D,K) AND D>80;";
        break;
    case EETTRSI:
        // Buys as R climbs through 20, say from 18 to 23, and sells as it drops through 80, say
        // from 83 to 78.
        text = L"LC:=REF(CLOSE,1);R:=SMA(MAX(CLOSE-LC,0),6,1)/SMA(ABS(CLOSE-LC),6,1)*100;"
               L"B:CROSS(R,20);S:CROSS(80,R);";
        break;
    case EETTVolume:
        // Turnover against the circulating shares: nothing without them.
        if (m_circ <= 0) return;
        // REF shifts the 20-bar high back by one bar. Without it the high would include the
        // current bar's own, which its close can't exceed.
        text = L"B:CLOSE>REF(HHV(HIGH,20),1) AND VOL/CAPITAL>0.03;S:CLOSE<REF(LLV(LOW,20),1);";
        break;
    default: return;
    }
    const int count = int(m_bars.GetSize());
    auto out = Run(text, m_bars.GetData(), count, m_circ);
    if (!out || out->iIndexNum < 2) return;
    // Starting out of the market makes the first point a buy. Signals buy, buy, sell, sell leave
    // two points: the first buy and the first sell.
    bool holding = false;
    for (int i = 0; i < count; ++i) {
        const float b = out->index[0].pPoint[i], s = out->index[1].pPoint[i];
        const bool buy = IsIndexValueValid(b) && b != 0, sell = IsIndexValueValid(s) && s != 0;
        // Alternate: a buy while holding or a sell while out is no new point.
        if (buy && !holding) m_points.push_back({m_bars[i].m_TimeCurrent.GetTime(), 1, m_bars[i].m_fPriceClose}), holding = true;
        else if (sell && holding) m_points.push_back({m_bars[i].m_TimeCurrent.GetTime(), 0, m_bars[i].m_fPriceClose}), holding = false;
    }
}
