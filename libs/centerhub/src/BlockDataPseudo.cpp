#include "centerhub/BlockDataPseudo.h"

#include "quotemodel/Language.h"

#include <map>

namespace {

struct T_BlockColumn {
    int eHeader;
    const wchar_t* pszName;
};

// The default column order: row number and name stay fixed at the left.
constexpr T_BlockColumn kBlockColumns[] = {
    {CBlockDataPseudo::EHNo, L"序号"},           {CBlockDataPseudo::EHName, L"板块名称"},
    {CBlockDataPseudo::EHRisePercent, L"涨幅%"},  {CBlockDataPseudo::EHTurnover, L"换手率%"},
    {CBlockDataPseudo::EHAmplitude, L"振幅%"},    {CBlockDataPseudo::EHVolume, L"成交量"},
    {CBlockDataPseudo::EHAmount, L"成交额"},      {CBlockDataPseudo::EHRiseCount, L"上涨家数"},
    {CBlockDataPseudo::EHFallCount, L"下跌家数"}, {CBlockDataPseudo::EHRiseOfAll, L"涨家/总数"},
    {CBlockDataPseudo::EHLeadName, L"领涨股"},    {CBlockDataPseudo::EHLeadRise, L"领涨股涨幅%"},
    {CBlockDataPseudo::EHRiseRatio, L"上涨比例%"}, {CBlockDataPseudo::EHNetBuyRatio, L"净买比%"},
    {CBlockDataPseudo::EHId, L"板块代码"},
};

std::map<int, CString>& BlockHeaderNames()
{
    static std::map<int, CString> map;
    return map;
}

}  // namespace

bool CBlockDataPseudo::GetColValue(int eHeader, float& fValue) const
{
    switch (eHeader) {
    case EHRisePercent: fValue = m_Data.m_fRisePercent; return true;
    case EHLeadRise: fValue = m_Data.m_fLeadRise; return true;
    case EHRiseCount: fValue = float(m_Data.m_iRiseCount); return true;
    case EHFallCount: fValue = float(m_Data.m_iFallCount); return true;
    case EHAmplitude: fValue = m_Data.m_fAmplitude; return true;
    case EHVolume: fValue = m_Data.m_fVolume; return true;
    case EHAmount: fValue = m_Data.m_fAmount; return true;
    case EHTurnover: fValue = m_Data.m_fTurnover; return true;
    case EHRiseRatio: fValue = m_Data.m_fRiseRatio; return true;
    case EHNetBuyRatio: fValue = m_Data.m_fNetBuyRatio; return true;
    default: return false;
    }
}

void CBlockDataPseudo::GetDefaultColArray(CArray<int, int>& aHeaders)
{
    aHeaders.RemoveAll();
    for (const T_BlockColumn& c : kBlockColumns)
        aHeaders.Add(c.eHeader);
}

CString CBlockDataPseudo::GetHeaderName(int eHeader)
{
    auto& map = BlockHeaderNames();
    if (map.empty())
        for (const T_BlockColumn& c : kBlockColumns)
            map[c.eHeader] = LgConvertTS(c.pszName);
    auto it = map.find(eHeader);
    return it == map.end() ? CString() : it->second;
}

void CBlockDataPseudo::GetDefaultColNames(CStringArray& aNames)
{
    aNames.RemoveAll();
    for (const T_BlockColumn& c : kBlockColumns)
        aNames.Add(GetHeaderName(c.eHeader));
}

void CBlockDataPseudo::ResetInitializeHeaderNameMap()
{
    BlockHeaderNames().clear();
}

bool CBlockDataPseudo::ConvertNativeHeaderToSortHeader(int eHeader, E_BlockSort& eSort)
{
    switch (eHeader) {
    case EHRisePercent: eSort = EBSRisePercent; return true;
    case EHAmplitude: eSort = EBSAmplitude; return true;
    case EHTurnover: eSort = EBSTurnover; return true;
    case EHVolume: eSort = EBSVolume; return true;
    case EHAmount: eSort = EBSAmount; return true;
    case EHRiseCount: eSort = EBSRiseCount; return true;
    case EHFallCount: eSort = EBSFallCount; return true;
    case EHLeadRise: eSort = EBSLeadRise; return true;
    case EHRiseRatio: eSort = EBSRiseRatio; return true;
    case EHNetBuyRatio: eSort = EBSNetBuyRatio; return true;
    default: return false;
    }
}
