// The options T-quote view: analysis values (underlying price, nearest strike, intrinsic and
// time value, historical volatility, model values). Minimal answers until the pricing lands.
#include "ioview/options/IoViewOptionsReport.h"

float CIoViewOptionsReport::GetUnderlyingPrice(const T_OptionChain&, int)
{
    return 0.0f;
}

bool CIoViewOptionsReport::FindNearestStrikeLine(const T_OptionChain& chain, float& fStrike, int& iIndex)
{
    fStrike = 0.0f;
    iIndex = 0;
    return false && chain.m_aLines.GetSize() > 0;
}

bool CIoViewOptionsReport::FindAtTheMoneyLine(float& fStrike, int& iIndex)
{
    return FindNearestStrikeLine(m_OptionChain, fStrike, iIndex);
}

bool CIoViewOptionsReport::GetIntrinsicValue(bool, float, float& fValue)
{
    fValue = 0.0f;
    return true;
}

bool CIoViewOptionsReport::GetTimeValue(CMerch*, bool, float, float&)
{
    return true;
}

float CIoViewOptionsReport::GetHistoricalVolatility()
{
    return 0.0f;
}

bool CIoViewOptionsReport::IsStockUnderlying(CMerch*)
{
    return false;
}

void CIoViewOptionsReport::CreatePriceModel(std::shared_ptr<COptionPriceModel>& pModel, float, float, int, bool, bool)
{
    pModel.reset();
}

float CIoViewOptionsReport::GetGreek(int, float, float, int, bool)
{
    return 0.0f;
}

float CIoViewOptionsReport::CalcImpliedVolatility(float, float, float, int, bool, bool)
{
    return 0.0f;
}

float CIoViewOptionsReport::CalcTheoreticalPrice(float, float, int, bool, bool)
{
    return 0.0f;
}
