/*
 * Holds the data a chart needs for one merch: the reference values of a trading day, the full list
 * of K-lines with the window of it on show, and the attached index parameters. K-lines pass from
 * the full list through KLine2NodeData into the show sequence, which the chart side can read by
 * position. The reference values come from the merch's realtime price and can be recalculated once
 * that arrives.
 */
#include "plotcore/MerchNodeUserData.h"

#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/QuoteTypes.h"

#include <algorithm>

void CTrendTradingDayInfo::Set(CMerch* pMerch, const CMarketIOCTimeInfo& info)
{
    m_pMerch = pMerch;
    m_MarketIOCTime = info;
    m_fPricePrevClose = 0;
    m_fHoldPrev = 0;
    // Tells that a merch was given, not that its prices were found: both recalculations below may
    // fail and leave their value at 0.
    m_bInit = pMerch != nullptr;
    if (pMerch) {
        RecalcPrice(*pMerch);
        RecalcHold(*pMerch);
    }
}

bool CTrendTradingDayInfo::RecalcPrice(CMerch& merch)
{
    const CRealtimePrice* p = merch.m_pRealtimePrice;
    if (!p)
        return false;
    // Futures refer to the previous settlement, everything else to the previous close.
    float f = p->GetReferPrice(IsFuturesReportType(merch.m_Market.GetReportType()));
    // Written as !(f > 0) so that NaN is refused as well. A refused price leaves the earlier one
    // in place.
    if (!(f > 0) || !IsValidNodeValue(f))
        return false;
    m_fPricePrevClose = f;
    return true;
}

bool CTrendTradingDayInfo::RecalcHold(CMerch& merch)
{
    const CRealtimePrice* p = merch.m_pRealtimePrice;
    if (!p)
        return false;
    m_fHoldPrev = p->m_fHoldPrev;
    return true;
}

T_MerchNodeUserData::T_MerchNodeUserData(CMerch* pMerch, bool bMainMerch) : m_pMerchNode(pMerch), m_bMainMerch(bMainMerch) {}

T_MerchNodeUserData::~T_MerchNodeUserData() = default;

int T_MerchNodeUserData::UpdateShowData(int iFirst, int iLast)
{
    const int n = int(m_aKLinesFull.GetSize());
    // The range is half open, so iLast may equal n: 100 to 150 shows 50 bars, and output node 0 is
    // bar 100. A refused range leaves the previous window and its position untouched.
    if (!m_pKLinesShow || iFirst < 0 || iLast < iFirst || iLast > n)
        return 0;
    m_pKLinesShow->SetSize(iLast - iFirst);
    // Taken after SetSize, since resizing may move the nodes.
    CNodeData* pOut = m_pKLinesShow->GetNodes();
    const CKLine* pIn = m_aKLinesFull.GetData();
    for (int i = iFirst; i < iLast; ++i)
        KLine2NodeData(pIn[i], pOut[i - iFirst]);
    m_iShowPosInFullList = iFirst;
    m_iShowCountInFullList = iLast - iFirst;
    return 1;
}

void T_MerchNodeUserData::AddIndexParam(T_IndexParamNodify* pNotify, T_IndexParam* pParam)
{
    if (!pParam || std::find(m_aIndexs.begin(), m_aIndexs.end(), pParam) != m_aIndexs.end())
        return;
    // The list changes before the notification here and in RemoveIndexParam, so a callback that
    // looks at it finds the new state.
    m_aIndexs.push_back(pParam);
    if (pNotify)
        pNotify->OnIndexParamAdded(pParam);
}

bool T_MerchNodeUserData::RemoveIndexParam(T_IndexParamNodify* pNotify, T_IndexParam* pParam)
{
    auto it = std::find(m_aIndexs.begin(), m_aIndexs.end(), pParam);
    if (it == m_aIndexs.end())
        return false;
    m_aIndexs.erase(it);
    if (pNotify)
        pNotify->OnIndexParamRemoved(pParam);
    return true;
}

CString TimeInterval2String(E_NodeTimeInterval eInterval, int iUserMinutes, int iUserDays)
{
    // Indexed by the enum's value, so the order of names has to follow the enum. A value outside
    // the table gives an empty string.
    static const wchar_t* const kNames[] = {L"1分钟", L"日线",  L"5分钟", L"15分钟", L"30分钟", L"60分钟", L"分钟",
                                            L"日线",  L"周线",  L"月线",  L"季线",   L"年线",   L"180分钟", L"240分钟"};
    const int i = int(eInterval);
    if (i < 0 || i >= int(sizeof(kNames) / sizeof(kNames[0])))
        return CString();
    CString Str;
    // A user interval with a positive count shows it, so 7 minutes gives "7分钟"; without one the
    // table name gets the prefix "多".
    if (eInterval == ENTIMinuteUser && iUserMinutes > 0)
        Str.Format(L"%d分钟", iUserMinutes);
    else if (eInterval == ENTIDayUser && iUserDays > 0)
        Str.Format(L"%d日线", iUserDays);
    else if (eInterval == ENTIMinuteUser || eInterval == ENTIDayUser)
        Str.Format(L"多%s", kNames[i]);
    else
        Str = kNames[i];
    return Str;
}
