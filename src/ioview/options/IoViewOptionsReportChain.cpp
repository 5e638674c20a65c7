// The options T-quote view: the option chain, its requests and realtime updates, and the
// maximum-pain data.
#include "ioview/options/IoViewOptionsReport.h"

int CIoViewOptionsReport::BuildOptionChain(const CString& StrInput, T_OptionChain& chain)
{
    chain.Clear();
    (void)StrInput;
    return 0;
}

int CIoViewOptionsReport::FindOptionUnderlying(const CString&, T_OptionProduct&)
{
    return 0;
}

int CIoViewOptionsReport::GetChainExpiryDate()
{
    return 0;
}

CStringA CIoViewOptionsReport::GetPainMapJson()
{
    return CStringA();
}

void CIoViewOptionsReport::RequestChainRealtimePrices(bool) {}
void CIoViewOptionsReport::RequestVisibleRealtimePrices() {}
void CIoViewOptionsReport::RequestSpotKLine() {}
void CIoViewOptionsReport::DoRequest(CMmiCommBase&, bool) {}
void CIoViewOptionsReport::GetVisibleOptionLines(CArray<T_OptionLine, const T_OptionLine&>& aLines)
{
    aLines.RemoveAll();
}
void CIoViewOptionsReport::GetChainMerchs(CArray<CMerch*, CMerch*>& aMerchs)
{
    aMerchs.RemoveAll();
}
void CIoViewOptionsReport::GetVisibleChainMerchs(CArray<CMerch*, CMerch*>& aMerchs)
{
    aMerchs.RemoveAll();
}
float CIoViewOptionsReport::SumCallVolume()
{
    return 0;
}
float CIoViewOptionsReport::SumPutVolume()
{
    return 0;
}
void CIoViewOptionsReport::ClearOptionChain()
{
    m_OptionChain.Clear();
}
void CIoViewOptionsReport::UpdateMaxMarks() {}
void CIoViewOptionsReport::OnVDataRealtimePriceUpdate(CMerch*) {}
void CIoViewOptionsReport::OnRealtimePriceGroup(CMerch*, int, const CArray<CMerch*, CMerch*>&) {}
