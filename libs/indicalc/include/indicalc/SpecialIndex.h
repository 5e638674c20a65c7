// The special trend indicators (Stelmar, Falcor) and the expert trading signals.
//
// The trend indicator follows a fast and a slow exponential average of the close: a bar
// where the fast one crosses above the slow one is a buy signal, below a sell signal (for
// futures: open long / open short), and the bars between hold the trend. Nodes are one per
// completed bar; the forming bar gets its node once it is confirmed (CalcLatestSaneIndex).
#pragma once

#include "indicalc/FormulaLib.h"

#include <vector>

enum E_IndexType { EITStelmar = 0, EITFalcor = 1 };

enum E_SaneNodeState {
    ESNSNone = 0,     // warm-up bars: no verdict
    ESNSHoldUp = 1,   // in a rising trend
    ESNSHoldDown = 2, // in a falling trend
    ESNSBuy = 3,      // the trend turned up at this bar
    ESNSSell = 4,     // the trend turned down at this bar
};
enum E_SaneDirection { ESDRise = 0, ESDFlat = 1, ESDFall = 2 };

struct T_SaneIndexNode {
    int32_t m_iState = ESNSNone;      // E_SaneNodeState
    int32_t m_iDirection = ESDFlat;   // E_SaneDirection
    float m_fPrice = 0;               // the close of the bar
    int64_t m_iTime = 0;              // the bar's time (UTC seconds)
};

// Warm-up bars without a verdict (the slow average's period).
int GetMaxMoveNums(int type = EITStelmar);

// The two averages over the closes: lines "FAST" and "SLOW". Null without bars.
T_IndexOutArray* CalcIndexEMAForSane(const CArray<CKLine, CKLine&>& bars, int type = EITStelmar);

// Recomputes the nodes of every bar (the last one only when `lastBarComplete`).
// Returns whether the nodes changed.
bool CalcHistorySaneIndex(bool futures, bool lastBarComplete, const T_IndexOutArray* ema,
                          const CArray<CKLine, CKLine&>& bars, CArray<T_SaneIndexNode, T_SaneIndexNode&>& nodes,
                          int type = EITStelmar);

// mode 0: confirms the node of the last bar, once `now` has reached the bar (done set when the
// node is there); mode 1: adds the nodes of the bars after the last node. Returns whether the
// nodes changed.
bool CalcLatestSaneIndex(int mode, bool futures, const T_IndexOutArray* ema, const CArray<CKLine, CKLine&>& bars,
                         CArray<T_SaneIndexNode, T_SaneIndexNode&>& nodes, int64_t now, bool& done,
                         int type = EITStelmar);

// Recomputes the last node from the averages' last values (the forming bar changed).
bool UpDateLatestIndexForSane(const T_IndexOutArray* ema, CArray<T_SaneIndexNode, T_SaneIndexNode&>& nodes);

// Statistics over the last `window` nodes: bars counted, round trips (buy then sell; an
// open one closes at `lastClose`), the share of winning trips and the compounded return.
void StatisticaSaneValues2(int window, float lastClose, int& klineCount,
                           const CArray<T_SaneIndexNode, T_SaneIndexNode&>& nodes, int& tradeCount, int& winCount,
                           int& lossCount, float& accuracy, float& profit, float& lastSignalPrice);

// The tip of a node: its verdict and price with `decimals` places.
CString GetNodeTip(const T_SaneIndexNode& node, bool futures, int decimals);

// Short texts of a node for lists and panels.
// The verdict: buy, sell, holding or waiting (futures: open long, open short, hold long,
// hold short, waiting).
CString GetNodeStateString(bool futures, const T_SaneIndexNode& node);
// The trend's strength: strong or weak, firm when the average moves with the trend.
CString GetSaneNodeIntensityString(const T_SaneIndexNode& node);
// Whether the trend turned at the node or goes on.
CString GetSaneNodeStabilityString(const T_SaneIndexNode& node);
// The direction of the fast average: up, down or flat.
CString GetSaneNodeUpDownString(const T_SaneIndexNode& node);

// ---- expert trading ----

enum E_ExpertTradeType {
    EETTNone = 0,
    EETTMA = 1,      // the 5-bar average crosses the 20-bar one
    EETTMACD = 2,    // DIF crosses DEA
    EETTKDJ = 3,     // K crosses D below 20 / above 80
    EETTRSI = 4,     // RSI(6) leaves the 20 / 80 zones
    EETTVolume = 5,  // a 20-bar high on a turnover above 3 % of the circulating shares
    EETTCount
};

struct T_ExpertTradePoint {
    int64_t m_iTime = 0;  // the bar's time (UTC seconds)
    int m_iBuy = 1;       // 1 buy, 0 sell
    float m_fPrice = 0;
};

class CExpertTrade {
public:
    CExpertTrade(int type, float circulatingShares);

    static CString Name();                    // "专家交易提示"
    static CString GetTradeString(int type);  // the name of a type
    int GetTradeType() const { return m_type; }
    void SetCircStockValue(float shares) { m_circ = shares; }

    // Recomputes the points over `bars` (kept for a later change of type).
    void UpdateAll(const CArray<CKLine, CKLine&>& bars);
    void UpdateAll(int type);
    // Buy and sell points in time order.
    const std::vector<T_ExpertTradePoint>& GetTradePoint() const { return m_points; }

private:
    int m_type;
    float m_circ;
    CArray<CKLine, CKLine&> m_bars;
    std::vector<T_ExpertTradePoint> m_points;
};
