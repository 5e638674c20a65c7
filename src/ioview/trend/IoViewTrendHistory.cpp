// History display: the intraday chart of one past trading day, and the caption its hosts show.
#include "ioview/trend/IoViewTrend.h"

#include "ioview/trend/TickViewText.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"

// Turning the flag on also hides both tool bars; turning it off clears the flag and leaves the
// bars as they are.
void CIoViewTrend::SetHistoryFlag(unsigned long ulFlag)
{
    if (ulFlag) {
        m_bShowTopToolBar = false;
        m_bShowIndexToolBar = false;
    }
    m_bHistoryTrend = ulFlag ? TRUE : FALSE;
}

void CIoViewTrend::SetHistoryTime(CGmtTime Time)
{
    // The flag and the date are stored before the checks below, so they hold even while there is
    // no main record to apply the day to.
    m_bHistoryTrend = TRUE;
    m_TimeHistory = Time;
    CMerch* pMerch = m_pMerchXml;
    if (!pMerch || m_MerchParamArray.GetSize() <= 0 || !m_MerchParamArray[0])
        return;
    CMarketIOCTimeInfo Info;
    // A day the market did not trade leaves the trading day as it was.
    if (!pMerch->m_Market.GetSpecialTradingDayTime(m_TimeHistory, Info, pMerch))
        return;
    T_MerchNodeUserData* pData = m_MerchParamArray[0];
    // The session times are replaced first, so that RecalcPrice works on the record of the new
    // day.
    pData->m_TrendTradingDayInfo.Set(pMerch, Info);
    pData->m_TrendTradingDayInfo.RecalcPrice(*pMerch);
}

CString CIoViewTrend::GetHistroyTitle(CGmtTime Time)
{
    CString StrName;
    if (m_MerchParamArray.GetSize() > 0 && m_MerchParamArray[0] && m_MerchParamArray[0]->m_pMerchNode)
        StrName = LgConvertTS(m_MerchParamArray[0]->m_pMerchNode->m_MerchInfo.m_StrMerchCnName);
    static const wchar_t* const s_aWeekKeys[7][2] = {
        {L"IoViewTrend_3661_0", L"日"}, {L"IoViewTrend_3663_0", L"一"}, {L"IoViewTrend_3665_0", L"二"},
        {L"IoViewTrend_3667_0", L"三"}, {L"IoViewTrend_3669_0", L"四"}, {L"IoViewTrend_3671_0", L"五"},
        {L"IoViewTrend_3673_0", L"六"}};
    const CTime Local = Time.ToLocalTime();
    // GetDayOfWeek counts from 1 for Sunday, so the table starts with Sunday and is read at
    // iWeekDay - 1: a Wednesday gives 4 and reads entry 3.
    const int iWeekDay = Local.GetDayOfWeek();
    CString StrWeek;
    if (iWeekDay >= 1 && iWeekDay <= 7)
        StrWeek = tickview::Tr(s_aWeekKeys[iWeekDay - 1][0], s_aWeekKeys[iWeekDay - 1][1]);
    // Without a merchandise object the code kept as text stands in, so the caption can still name
    // a code.
    const CString StrCode = m_pMerchXml ? m_pMerchXml->GetCode() : m_StrMerchCodeXml;
    const CString StrFmt = tickview::Tr(L"IoViewTrend_3678_0",
                                        L"历史分时: %s(%s) %d年%d月%d日 星期%s  PageUp/Down键查看前后一天分时");
    CString Str;
    Str.Format(StrFmt, StrName.GetString(), StrCode.GetString(), Local.GetYear(), Local.GetMonth(), Local.GetDay(),
               StrWeek.GetString());
    return Str;
}
