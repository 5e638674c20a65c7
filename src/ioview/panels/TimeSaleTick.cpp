/*
 * Copies a deal into a table row and names its nature. The caller assigns the tick, then fills in
 * the previous values, and then runs CalcNature, which reads them.
 */
#include "ioview/panels/TimeSaleTick.h"

#include "quotemodel/Language.h"

// The previous open interest must be set after this call. Left at 0, CalcNature would take the
// whole open interest as the change.
void T_TimeSaleTickLite::AssignTick(const CTick& Tick)
{
    m_TimeCurrent = Tick.m_TimeCurrent;
    m_dwFlag = Tick.m_dwFlag;
    m_fPrice = Tick.m_fPrice;
    m_fVolume = Tick.m_fVolume;
    m_fHold = Tick.m_fHold;
    m_eTradeKind = Tick.m_eTradeKind;
    m_TimePrev = CMsTime();
    m_fHoldPrev = 0;
    m_StrNature = L"-";
}

// Hides the lite row's method and is not virtual, so a call through a lite reference leaves
// m_fPricePrev as it was.
void T_TimeSaleTick::AssignTick(const CTick& Tick)
{
    T_TimeSaleTickLite::AssignTick(Tick);
    m_fPricePrev = 0;
}

// With open interest going from 1000 to 1004 on volume 10, d is 4 and a buy reads 多开; from 1000 to
// 996 it reads 空平. A change above the volume, or no side, keeps "-".
void T_TimeSaleTickLite::CalcNature()
{
    const CLanguage& Lang = CLanguage::GetInistance();
    const float d = m_fHold - m_fHoldPrev;
    const float v = m_fVolume;
    const bool bBuy = m_eTradeKind == ETKBuy;
    const bool bSell = m_eTradeKind == ETKSell;
    m_StrNature = L"-";
    // An unchanged open interest is a change of hands, whatever the volume: a deal without
    // volume would otherwise read as both sides opening.
    if (d == 0) {
        if (bBuy)
            m_StrNature = Lang.TranslateText(L"IoViewTimeSale_81_0", L"多换");
        else if (bSell)
            m_StrNature = Lang.TranslateText(L"IoViewTimeSale_85_0", L"空换");
    } else if (v == d) {
        m_StrNature = Lang.TranslateText(L"IoViewTimeSale_90_0", L"双开");
    } else if (v == -d) {
        m_StrNature = Lang.TranslateText(L"IoViewTimeSale_94_0", L"双平");
    } else if (0 < d && d < v) {
        if (bBuy)
            m_StrNature = Lang.TranslateText(L"IoViewTimeSale_102_0", L"多开");
        else if (bSell)
            m_StrNature = Lang.TranslateText(L"IoViewTimeSale_106_0", L"空开");
    } else if (d < 0) {
        if (bBuy)
            m_StrNature = Lang.TranslateText(L"IoViewTimeSale_113_0", L"空平");
        else if (bSell)
            m_StrNature = Lang.TranslateText(L"IoViewTimeSale_117_0", L"多平");
    }
}
