// The drawn-line alarm store: the alarm lines users draw on K-line charts, keyed by
// merchandise, line type, period and number, with the notifications the charts and the
// alarm setting page follow. UI thread.
#pragma once

#include "afx.h"

#include <cstdint>
#include <map>
#include <vector>

class CMerch;

// Names one drawn-line alarm.
struct T_DrawAlarmCondition {
    int32_t m_iMarketId = 0;
    CString m_StrCode;
    int32_t m_iType = 0;     // 0 straight line ("直线"), 1 channel ("通道线")
    int32_t m_iPeriod = 0;   // period code of the chart the line was drawn on
    int32_t m_iNumber = 0;   // the drawing's number

    void Clear() { *this = T_DrawAlarmCondition(); }
    bool operator==(const T_DrawAlarmCondition& o) const;
    bool operator<(const T_DrawAlarmCondition& o) const;
};

// One alarm line: its id, anchor times and prices (three points; a straight line uses two),
// four words the charts leave as constructed, then the condition it belongs to.
struct _DrawAlarmCurve {
    int32_t m_iId = 0;
    int32_t m_aTime[3] = {};
    float m_aPrice[3] = {};
    int32_t m_aReserved[4] = {};
    T_DrawAlarmCondition m_Condition;
};

enum {
    kDrawAlarmConditionDeleted = 13,  // every line of the condition is gone
    kDrawAlarmCurveAdded = 14,
    kDrawAlarmCurveChanged = 15,
    kDrawAlarmCurveDeleted = 16,
};

class CDrawAlarmNotify {
public:
    virtual void OnDrawAlarmConditionNotify(int iEvent, const T_DrawAlarmCondition& Condition) = 0;
    virtual void OnDrawAlarmCurveNotify(int iEvent, const _DrawAlarmCurve* pCurve) = 0;

protected:
    ~CDrawAlarmNotify() = default;
};

// A crossing of an alarm line by the price.
struct T_DrawAlarmHit {
    _DrawAlarmCurve m_Curve;
    int m_iDirection = 0;  // 1 up through the line (above the channel), -1 down through it (below)
    float m_fLine = 0;     // the line's (channel edge's) value at the bar
    CString m_StrText;
};

class CDrawAlarmManager {
public:
    // Lines per merchandise and in all; periods a line may be drawn on (0..5).
    static constexpr int kMaxCurvesPerMerch = 10;
    static constexpr int kMaxCurves = 200;

    static CDrawAlarmManager* Instance();

    void AddNotify(CDrawAlarmNotify* pNotify);
    void DelNotify(CDrawAlarmNotify* pNotify);

    // False (nothing stored or told) when the limit is reached, the record names no
    // merchandise, or a line with that id and condition exists.
    bool AddAlarmCurve(const _DrawAlarmCurve& Curve);
    // The line with the record's id and condition takes its values; false when none.
    bool ModifyAlarmCurve(const _DrawAlarmCurve& Curve);
    // Removes the line; when it was the condition's last, the condition goes too.
    bool DelAlarmCurve(const _DrawAlarmCurve& Curve);
    // Removes every line of the condition.
    bool DelAlarmCondition(const T_DrawAlarmCondition& Condition);
    void Clear();

    // Every line, by condition, in the order drawn within one.
    void GetDrawAlarmCurve(std::vector<_DrawAlarmCurve>& aOut) const;
    void GetDrawAlarmConditions(std::vector<T_DrawAlarmCondition>& aOut) const;
    int GetCurveCount(int iMarketId, const CString& StrCode) const;

    // True when no further line may be drawn for the merchandise; StrTip then says why.
    bool BeMaxAlarmCurve(int iMarketId, const CString& StrCode, CString& StrTip) const;
    bool BeMaxAlarmCurve(const CMerch* pMerch, CString& StrTip) const;
    CString GetCurveUseRangeTip() const;
    CString GetAlarmNoOpenTipInfo() const;
    CString GetExpireTipInfo() const;
    bool BeShowExpireTip() const { return m_bShowExpireTip; }
    void SetShowExpireTip(bool bShow);

    // Checks a price of a merchandise at time tNow against its alarm lines, each at the bar
    // of its period that holds tNow: a line fires when the price has crossed it since the
    // last check, a channel when the price has left it (it re-arms on coming back). The
    // first price a line sees only sets its side. Returns the number of hits appended.
    int CheckPrice(int iMarketId, const CString& StrCode, int64_t tNow, float fPrice, std::vector<T_DrawAlarmHit>& aHits);
    // The bar time of tNow in a period: minute periods the start of the bar (local time of
    // day), the day 00:00 UTC of the local date; -1 for an unknown period.
    static int64_t BarTime(int iPeriod, int64_t tNow);
    // The line through the curve's first two anchors at time t (a single time: level).
    static float LineValueAt(const _DrawAlarmCurve& Curve, int64_t t);
    // A channel's edges at time t: the line and its parallel through the third anchor.
    static void ChannelAt(const _DrawAlarmCurve& Curve, int64_t t, float& fLow, float& fHigh);

    // The user's store: lines and the tip switch. Every change is written back to the
    // file loaded from; a damaged file is set aside.
    int LoadFrom(const CString& StrPath);
    bool SaveTo(const CString& StrPath) const;
    bool Save() const;
    const CString& GetStorePath() const { return m_StrPath; }

private:
    CDrawAlarmManager() = default;
    void NotifyCurve(int iEvent, const _DrawAlarmCurve& Curve);
    void NotifyCondition(int iEvent, const T_DrawAlarmCondition& Condition);

    std::map<T_DrawAlarmCondition, std::vector<_DrawAlarmCurve>> m_mapCurves;
    std::vector<CDrawAlarmNotify*> m_aNotifies;
    // The side each line last saw the price on (-1 below, 0 inside a channel, 1 above).
    std::map<std::pair<T_DrawAlarmCondition, int32_t>, int> m_mapSide;
    bool m_bShowExpireTip = true;
    CString m_StrPath;
};
