/*
 * Names the sub-chart kinds and builds their tab buttons. The constructor gets its caption from
 * GetTrendSubRegionName, so the kind is at once the table index, the caption and the offset of the
 * command id.
 */
#include "ioview/panels/TrendBtn.h"

#include "ctrlpack/FontFactory.h"
#include "quotemodel/Language.h"

// The kind is the index into the table, so the order of the entries must not change and a new kind
// goes at the end. kNoKind is 22, the number of entries, and so gives an empty name; it has to
// grow with the table.
CString GetTrendSubRegionName(int iKind)
{
    struct T_Name {
        const wchar_t* pszKey;
        const wchar_t* pszText;
    };
    // The key of kind 4 is numbered after that of kind 9.
    static const T_Name s_aNames[] = {
        {L"IoViewTrend_11161_0", L"成交量"},   {L"IoViewTrend_11162_0", L"成交额"},
        {L"IoViewTrend_11163_0", L"指标"},     {L"IoViewTrend_11164_0", L"量比"},
        {L"IoViewTrend_11170_0", L"风警线"},   {L"IoViewTrend_11165_0", L"买卖力道"},
        {L"IoViewTrend_11166_0", L"竞价图"},   {L"IoViewTrend_11167_0", L"多空指标"},
        {L"IoViewTrend_11168_0", L"涨跌率"},   {L"IoViewTrend_11169_0", L"价格模型"},
        {L"IoViewTrend_11171_0", L"主力吸筹"}, {L"IoViewTrend_11172_0", L"MACD"},
        {L"IoViewTrend_11173_0", L"KDJ"},      {L"IoViewTrend_11174_0", L"RSI"},
        {L"IoViewTrend_11175_0", L"BIAS"},     {L"IoViewTrend_11176_0", L"CCI"},
        {L"IoViewTrend_11177_0", L"DMI"},      {L"IoViewTrend_11178_0", L"CR"},
        {L"IoViewTrend_11179_0", L"PSY"},      {L"IoViewTrend_11180_0", L"KD"},
        {L"IoViewTrend_11181_0", L"DMA"},      {L"IoViewTrend_11182_0", L"TRIX"},
    };
    if (iKind < 0 || iKind >= int(sizeof(s_aNames) / sizeof(s_aNames[0])))
        return CString();
    return CLanguage::GetInistance().TranslateText(s_aNames[iKind].pszKey, s_aNames[iKind].pszText);
}

// Kind 4 gets command 3004. The button starts with an empty rectangle and needs a later move to be
// seen. The caption is translated once, here.
T_TrendBtn::T_TrendBtn(int iKind, int iGroup, CWnd* pParent)
    : m_nID(UINT(kFirstId + iKind)), m_iKind(iKind), m_iGroup(iGroup)
{
    const CRect rcEmpty(0, 0, 0, 0);
    m_Btn.CreateButton(GetTrendSubRegionName(iKind), &rcEmpty, pParent, m_nID, 20, 0);
    m_Btn.SetTextOffPos(0, 2);
    m_Btn.EnableDrawEx(TRUE);
    m_Btn.SetFont(gFontFactory.GetExistFontName(L"Arial"), 9.0f);
}
