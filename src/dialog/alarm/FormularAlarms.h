// The formula alarms of the condition alarm centre: per user block, records of formulas
// (T_AlarmFormularCdts) that are checked over the block's merchandise each time a bar of the
// record's period closes, with their store elements. Blocks are kept by name (a user block's
// record may move in its manager's array); the maps the pages read carry the current
// pointers. UI thread.
#pragma once

#include "afx.h"
#include "dialog/alarm/AlarmFormularCdts.h"
#include "dialog/alarm/DrawAlarmManager.h"
#include "quotemodel/MerchKLineNode.h"

#include <functional>
#include <map>
#include <set>
#include <vector>

class CAbsCenterManager;
class CAlarmCenterBase;
class CBlockManager;
class CFormularContent;
class CMerch;
class TiXmlElement;
struct T_Block;

class CFormularAlarms : private CDrawAlarmNotify {
public:
    typedef std::multimap<T_Block*, T_AlarmFormularCdts> FormularAlarmMap;
    // At most this many blocks carry formula alarms (the page's menus reach no further).
    static constexpr int kMaxFormularBlocks = 50;
    static constexpr int kMaxFormulasPerAlarm = 16;

    CFormularAlarms();
    virtual ~CFormularAlarms();
    CFormularAlarms(const CFormularAlarms&) = delete;
    CFormularAlarms& operator=(const CFormularAlarms&) = delete;

    // The user blocks the alarms name (default: the user block manager).
    void SetBlockManager(CBlockManager* pBlocks) { m_pBlocks = pBlocks; }
    CBlockManager* GetBlockManager() const;

    // Every alarm of a block that exists, the block's current record as key.
    void GetFormularMap(FormularAlarmMap& mapOut) const;
    int GetFormularCdts(const T_Block* pBlock, const CString& StrNames, T_AlarmFormularCdts& Out) const;
    // A record without formulas is not stored.
    void AddFormularAlarms(const CString& StrBlockName, const T_AlarmFormularCdts& Cdts);
    void ModifyFormularAlarms(const T_Block* pBlock, const CString& StrNames, const T_AlarmFormularCdts& Cdts);
    void DelFormularAlarms(const CString& StrBlockName, const CString& StrNames);
    void DelAllFormularAlarms();

    // By block name, as krvnmain's settings list keeps them: one block may carry equal alarms,
    // told apart by their occurrence index (how many of that block and those formulas come
    // before, 0 the first). Every alarm in store order, its block present or not.
    typedef std::vector<std::pair<CString, T_AlarmFormularCdts>> NamedAlarmList;
    void GetFormularAlarmsByName(NamedAlarmList& aOut) const;
    bool HasFormularAlarmsOf(const CString& StrBlockName) const;
    int GetFormularCdts(const T_Block* pBlock, const CString& StrNames, int iIndex, T_AlarmFormularCdts& Out) const;
    void ModifyFormularAlarms(const T_Block* pBlock, const CString& StrNames, const T_AlarmFormularCdts& Cdts, int iIndex);
    void DelFormularAlarms(const CString& StrBlockName, const CString& StrNames, int iIndex);
    // Removes the alarms whose user block is gone; the number removed.
    int DelInvalidFormularAlarms();
    // Non-zero while the blocks with alarms and the pending ones leave room for pBlock.
    int CanAddFormularAlarms(const std::vector<T_Block*>& aPending, const T_Block* pBlock) const;
    // Non-zero when toggling pFormula in Cdts is refused: it would leave the alarm without
    // formulas, above the formula limit, or equal to another alarm of the block.
    int BeFormularCdtExsit(const T_Block* pBlock, const T_AlarmFormularCdts& Cdts, const CFormularContent* pFormula) const;

    // The bars of a merchandise for a period code, oldest first; the last bar may still be
    // forming. Default: the merchandise's own series (minute or day), merged as needed.
    typedef std::function<bool(CMerch*, int iPeriod, CKLineArray& aOut)> BarSource;
    void SetBarSource(BarSource fn) { m_fnBars = std::move(fn); }
    static bool MerchBars(CMerch* pMerch, int iPeriod, CKLineArray& aOut);

    // Called with new bars of a merchandise: when a bar of an enabled alarm's period has
    // closed since the last call (a later bar began), the alarm's formulas are computed over
    // the closed bars and, when every one holds on the closed bar, the alarm fires once for
    // that bar. The first bars seen only set the mark. A day bar closes with its trading
    // day: once tNow (market clock, 0: unknown) has reached the day's close it counts as
    // closed. Returns the alarms fired.
    int CheckFormularBars(CMerch* pMerch, int64_t tNow = 0);
    // The same with the bars given (the last one still forming when bLastForming).
    int CheckFormularBars(CMerch* pMerch, int iPeriod, const CKLineArray& aBars, bool bLastForming);
    // A price of a merchandise against its drawn alarm lines (CDrawAlarmManager::CheckPrice);
    // each crossing is announced as a merchandise alarm with the line's period. Returns the hits.
    int CheckDrawAlarmLines(CMerch* pMerch, int64_t tNow, float fPrice);
    // The market clock: day alarms fire at the close of their trading day even when no price
    // comes after it (each merchandise once per trading day). Returns the alarms fired.
    int CheckFormularDayCloses(int64_t tNow);
    // Whether the trading day of a day bar (stamped inside its date, market zone) has
    // reached its close at tNow.
    static bool DayBarClosed(CMerch* pMerch, const CKLine& Bar, int64_t tNow);
    // Every merchandise of a block with an enabled alarm.
    void GetWatchedMerchs(std::vector<CMerch*>& aOut) const;
    // A pushed price of a merchandise: its alarm lines at the price's time, then its formula
    // alarms' bars (the bars of a period not yet held are asked for once, kept current).
    void CheckFormularAndLineAlarms(CMerch* pMerch, CAbsCenterManager* pCenter);
    // The merchandise these alarms need prices of: block members of enabled formula alarms
    // and the merchandise of drawn alarm lines known to the center manager.
    void GetFormularAttendMerchs(std::vector<CMerch*>& aOut, CAbsCenterManager* pCenter) const;

    // Whether a formula holds on the last of the bars (its first output line non-zero there).
    static bool FormulaHolds(CMerch* pMerch, const CFormularContent& Formula, const CKLine* pBars, int iCount, int iPeriod);
    // The text of a fired alarm: "<block>: <formulas> (<period>)".
    static CString HitText(const CString& StrBlock, const CString& StrNames, int iPeriod);
    static CString PeriodText(int iPeriod);

protected:
    // Store elements <FormularAlarm> of the alarm file.
    void FormularAlarmsToXml(TiXmlElement& Root) const;
    // One <FormularAlarm> element; formulas are looked up in the formula library.
    void FormularAlarmFromXml(const TiXmlElement& e);
    // The listeners are the owning centre's.
    virtual void FireFormularAlarm(CMerch* pMerch, const CString& StrText, int iPeriod);
    // The alarms (formula or drawn lines) changed: the merchandise attended may have too.
    virtual void OnFormularAlarmsChanged() {}

private:
    struct Entry {
        CString m_StrBlock;
        T_AlarmFormularCdts m_Cdts;
    };
    int CheckPeriodBars(CMerch* pMerch, int iPeriod, int64_t tNow);
    // The iIndex-th alarm of that block and those formulas.
    std::vector<Entry>::iterator FindEntry(const CString& StrBlock, const CString& StrNames, int iIndex = 0);
    std::vector<Entry>::const_iterator FindEntry(const CString& StrBlock, const CString& StrNames, int iIndex = 0) const;
    void Changed(const CString& StrBlock);
    void OnDrawAlarmConditionNotify(int, const T_DrawAlarmCondition&) override { OnFormularAlarmsChanged(); }
    void OnDrawAlarmCurveNotify(int, const _DrawAlarmCurve*) override { OnFormularAlarmsChanged(); }

    std::vector<Entry> m_aEntries;
    CBlockManager* m_pBlocks = nullptr;
    BarSource m_fnBars;
    // The newest closed bar seen, per merchandise and period.
    std::map<std::pair<CMerch*, int>, int64_t> m_mapClosedMark;
    // The trading day (00:00 UTC of its date) whose close the clock has handled, per merchandise.
    std::map<CMerch*, int64_t> m_mapDayCloseDone;
    // Bar series asked for, per merchandise and series kind.
    std::set<std::pair<CMerch*, int>> m_setBarsAsked;
};
