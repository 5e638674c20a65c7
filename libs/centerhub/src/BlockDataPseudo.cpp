/*
 * Defines the columns of a block list: which ones a class of blocks shows and in what order, their
 * captions, their numbers and their sort keys. Column sets are fixed arrays, picked by asking the
 * block configuration which class an id belongs to. Captions are converted on first request and
 * then served from a shared cache, which has to be cleared before the conversion can run again.
 * The name lists are built from the same arrays as the column lists, so both agree position by
 * position.
 */
#include "centerhub/BlockDataPseudo.h"

#include "centerhub/BlockConfig.h"
#include "quotemodel/Language.h"

#include <map>

namespace {

using H = CBlockDataPseudo;

// The caption of every column kind.
const std::map<int, const wchar_t*>& BlockColumnCaptions()
{
    // EHRisePercent and EHRise carry the same caption, so a caption cannot be turned back into a
    // column without doubt. A column missing here gets an empty name from GetHeaderName.
    static const std::map<int, const wchar_t*> captions = {
        {H::EHNo, L"序号"},           {H::EHId, L"板块代码"},         {H::EHName, L"板块名称"},
        {H::EHRisePercent, L"涨幅%"}, {H::EHLeadRise, L"领涨股涨幅%"}, {H::EHRiseCount, L"上涨家数"},
        {H::EHFallCount, L"下跌家数"}, {H::EHLeadName, L"领涨股"},      {H::EHAmplitude, L"振幅%"},
        {H::EHVolume, L"成交量"},      {H::EHAmount, L"成交额"},        {H::EHTurnover, L"换手率%"},
        {H::EHRise, L"涨幅%"},        {H::EHRiseOfAll, L"涨家/总数"},   {H::EHRiseRatio, L"上涨比例%"},
        {H::EHNetBuyRatio, L"净买比%"},
    };
    return captions;
}

// The default column order: row number and name stay fixed at the left.
constexpr int kDefaultColumns[] = {
    H::EHNo,        H::EHName,     H::EHRisePercent, H::EHTurnover,  H::EHAmplitude,
    H::EHVolume,    H::EHAmount,   H::EHRiseCount,   H::EHFallCount, H::EHRiseOfAll,
    H::EHLeadName,  H::EHLeadRise, H::EHRiseRatio,   H::EHNetBuyRatio, H::EHId,
};

// The sets of the block classes. Every set starts with the row number and the name (the two
// fixed columns) and the class's change; what follows is what a user of that class looks at
// first: industries their breadth and money, concepts their leaders, territories how many
// members rise, styles their swing and turnover.
constexpr int kIndustryColumns[] = {
    H::EHNo,        H::EHName,       H::EHRise,       H::EHTurnover,  H::EHVolume,
    H::EHAmount,    H::EHRiseCount,  H::EHFallCount,  H::EHRiseOfAll, H::EHLeadName,
    H::EHLeadRise,  H::EHNetBuyRatio, H::EHId,
};
constexpr int kConceptColumns[] = {
    H::EHNo,        H::EHName,      H::EHRise,     H::EHLeadName, H::EHLeadRise, H::EHRiseRatio,
    H::EHRiseOfAll, H::EHTurnover,  H::EHAmount,   H::EHNetBuyRatio, H::EHId,
};
constexpr int kTerritoryColumns[] = {
    H::EHNo,       H::EHName,     H::EHRise,      H::EHRiseOfAll, H::EHRiseCount, H::EHFallCount,
    H::EHLeadName, H::EHLeadRise, H::EHAmount,    H::EHTurnover,  H::EHId,
};
constexpr int kStyleColumns[] = {
    H::EHNo,     H::EHName,      H::EHRise,        H::EHAmplitude, H::EHTurnover, H::EHVolume,
    H::EHAmount, H::EHRiseRatio, H::EHNetBuyRatio, H::EHLeadName,  H::EHId,
};

// Replaces the caller's list instead of appending to it, so one array can be reused for several
// classes.
template <size_t N>
void CopyColumns(const int (&a)[N], CArray<int, int>& aHeaders)
{
    aHeaders.RemoveAll();
    for (int e : a)
        aHeaders.Add(e);
}

// An empty map means the captions have still to be converted; GetHeaderName fills it on that sign.
std::map<int, CString>& BlockHeaderNames()
{
    static std::map<int, CString> map;
    return map;
}

}  // namespace

// Returns false and leaves fValue as it was for columns with no single number, such as the name or
// EHRiseOfAll, so callers must test the result before using fValue.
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
    // The same change as EHRisePercent but as a fraction: 2.5 becomes 0.025.
    case EHRise: fValue = m_Data.m_fRisePercent / 100.f; return true;
    case EHRiseRatio: fValue = m_Data.m_fRiseRatio; return true;
    case EHNetBuyRatio: fValue = m_Data.m_fNetBuyRatio; return true;
    default: return false;
    }
}

void CBlockDataPseudo::GetDefaultColArray(CArray<int, int>& aHeaders)
{
    CopyColumns(kDefaultColumns, aHeaders);
}

// A missing configuration or an id it does not know gets the default set, as does a known block of
// no listed class. The class tests run in order and the first match decides.
void CBlockDataPseudo::GetColArrayByClassId(int iClassId, CArray<int, int>& aHeaders)
{
    const CBlockConfig* pConfig = CBlockConfig::PureInstance();
    if (!pConfig || !pConfig->FindBlock(iClassId))
        CopyColumns(kDefaultColumns, aHeaders);
    else if (pConfig->IsIndustryBlock(iClassId))
        CopyColumns(kIndustryColumns, aHeaders);
    else if (pConfig->IsConceptBlock(iClassId))
        CopyColumns(kConceptColumns, aHeaders);
    else if (pConfig->IsTerritoryBlock(iClassId))
        CopyColumns(kTerritoryColumns, aHeaders);
    else if (pConfig->IsStyleBlock(iClassId))
        CopyColumns(kStyleColumns, aHeaders);
    else
        CopyColumns(kDefaultColumns, aHeaders);
}

CString CBlockDataPseudo::GetHeaderName(int eHeader)
{
    auto& map = BlockHeaderNames();
    if (map.empty())
        for (const auto& [e, pszName] : BlockColumnCaptions())
            map[e] = LgConvertTS(pszName);
    // A lookup with find adds nothing for an unknown column; operator[] would leave an empty entry
    // in the shared map.
    auto it = map.find(eHeader);
    return it == map.end() ? CString() : it->second;
}

void CBlockDataPseudo::GetDefaultColNames(CStringArray& aNames)
{
    aNames.RemoveAll();
    for (int e : kDefaultColumns)
        aNames.Add(GetHeaderName(e));
}

void CBlockDataPseudo::GetColNamesByClassId(int iClassId, CStringArray& aNames)
{
    CArray<int, int> aHeaders;
    GetColArrayByClassId(iClassId, aHeaders);
    aNames.RemoveAll();
    for (int i = 0; i < int(aHeaders.GetSize()); ++i)
        aNames.Add(GetHeaderName(aHeaders[i]));
}

// The next GetHeaderName refills the emptied map through LgConvertTS. Names handed out earlier are
// copies and keep their old text.
void CBlockDataPseudo::ResetInitializeHeaderNameMap()
{
    BlockHeaderNames().clear();
}

// Both change columns share one sort key, since their values differ just by a factor of 100 and so
// sort alike. Returns false with eSort untouched for columns that have no sort key, such as the
// row number.
bool CBlockDataPseudo::ConvertNativeHeaderToSortHeader(int eHeader, E_BlockSort& eSort)
{
    switch (eHeader) {
    case EHRisePercent:
    case EHRise: eSort = EBSRisePercent; return true;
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
