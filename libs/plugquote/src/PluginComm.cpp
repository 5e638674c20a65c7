#include "plugquote/PluginComm.h"

#include <cstring>

CString CMmiQuotePluginBase::GetSummary() const
{
    CString s;
    s.Format(L"plugin %d id %d", GetCommType(), m_iCommunicationId);
    if (m_iErrorCode != EPENone) {
        CString e;
        e.Format(L" error %d", m_iErrorCode);
        s += e;
    }
    return s;
}

CString CMmiReqMerchIndex::GetSummary() const
{
    CString s;
    s.Format(L"%s %d:%s +%d set %d", CMmiQuotePluginBase::GetSummary().GetString(), m_iMarketId,
             m_StrMerchCode.GetString(), int(m_aMerchMore.GetSize()), m_iIndexSetId);
    return s;
}

CString CMmiRespMerchIndex::GetSummary() const
{
    CString s;
    s.Format(L"%s set %d items %d", CMmiQuotePluginBase::GetSummary().GetString(), m_iIndexSetId, int(m_aItems.GetSize()));
    return s;
}

CString CMmiReqMerchSort::GetSummary() const
{
    CString s;
    s.Format(L"%s key %d sort %d %s start %d count %d", CMmiQuotePluginBase::GetSummary().GetString(), m_iMarketKey,
             m_iSortKey, m_bDescSort ? L"desc" : L"asc", m_iStart, m_iCount);
    return s;
}

CString CMmiRespMerchSort::GetSummary() const
{
    CString s;
    s.Format(L"%s key %d sort %d start %d total %d merchs %d", CMmiQuotePluginBase::GetSummary().GetString(),
             m_iMarketKey, m_iSortKey, m_iStart, m_iTotalCount, int(m_aMerchs.GetSize()));
    return s;
}

float T_TickEx::Value(int k) const
{
    float f = 0;
    if (k >= 1 && k <= kTickExValueCount)
        std::memcpy(&f, &m_auWords[k - 1], sizeof f);
    return f;
}

void T_TickEx::SetValue(int k, float f)
{
    if (k >= 1 && k <= kTickExValueCount)
        std::memcpy(&m_auWords[k - 1], &f, sizeof f);
}

int32_t T_TickEx::IntValue(int k) const
{
    return k >= 1 && k <= kTickExValueCount ? int32_t(m_auWords[k - 1]) : 0;
}

void T_TickEx::SetIntValue(int k, int32_t i)
{
    if (k >= 1 && k <= kTickExValueCount)
        m_auWords[k - 1] = uint32_t(i);
}

bool PeriodSortValue(const T_TickEx& t, int iSortField, float& fValue)
{
    if (iSortField >= EPSFValueFirst && iSortField <= EPSFValueLast) {
        fValue = t.Value(iSortField - 100);
        return true;
    }
    switch (iSortField) {
    case EPSFNetAmountSuper:
    case EPSFNetAmountLarge:
    case EPSFNetAmountMedium:
    case EPSFNetAmountSmall: {
        const int c = iSortField - EPSFNetAmountSuper;
        fValue = t.Value(11 + 2 * c) - t.Value(12 + 2 * c);
        return true;
    }
    case EPSFBoughtAmount: fValue = t.Value(19); return true;
    case EPSFSoldAmount: fValue = t.Value(20); return true;
    case EPSFTurnoverSuper: fValue = t.Value(24); return true;
    case EPSFTurnoverLarge: fValue = t.Value(25); return true;
    case EPSFAmountPerDeal: fValue = t.Value(21); return true;
    case EPSFVolumePerDeal: fValue = t.Value(22); return true;
    case EPSFDealCount: fValue = float(t.IntValue(27)); return true;
    case EPSFBoughtShare: fValue = t.Value(28); return true;
    case EPSFNetVolumeSuper: fValue = t.Value(1) - t.Value(2); return true;
    default: return false;
    }
}

E_PluginCommType MerchPeriodTickExKind(int iPeriod)
{
    switch (iPeriod) {
    case 3: return EPCTRespMerchPeriodTickEx3;
    case 5: return EPCTRespMerchPeriodTickEx5;
    case 10: return EPCTRespMerchPeriodTickEx10;
    default: return EPCTRespMerchPeriodTickEx1;
    }
}

bool BlockSortValue(const T_LogicBlock& b, int iSortField, float& fValue)
{
    switch (iSortField) {
    case EBSRisePercent: fValue = b.m_fRisePercent; return true;
    case EBSAmplitude: fValue = b.m_fAmplitude; return true;
    case EBSTurnover: fValue = b.m_fTurnover; return true;
    case EBSVolume: fValue = b.m_fVolume; return true;
    case EBSAmount: fValue = b.m_fAmount; return true;
    case EBSRiseCount: fValue = float(b.m_iRiseCount); return true;
    case EBSFallCount: fValue = float(b.m_iFallCount); return true;
    case EBSLeadRise: fValue = b.m_fLeadRise; return true;
    case EBSRiseRatio: fValue = b.m_fRiseRatio; return true;
    case EBSNetBuyRatio: fValue = b.m_fNetBuyRatio; return true;
    default: return false;
    }
}

int PushTypePeriod(int iPushType)
{
    switch (iPushType) {
    case EPPTPeriodTickEx1: return 1;
    case EPPTPeriodTickEx3: return 3;
    case EPPTPeriodTickEx5: return 5;
    case EPPTPeriodTickEx10: return 10;
    default: return 0;
    }
}

float T_MainMasukura::Value(int k) const
{
    if (k < kMasukuraFirstValue || k >= kMasukuraFirstValue + kMasukuraValueCount)
        return 0.f;
    const uint32_t w = m_auWords[k - kMasukuraFirstValue];
    if (IsIntValue(k))
        return float(int32_t(w));
    float f = 0;
    std::memcpy(&f, &w, sizeof f);
    return f;
}

void T_MainMasukura::SetValue(int k, float f)
{
    if (k >= kMasukuraFirstValue && k < kMasukuraFirstValue + kMasukuraValueCount && !IsIntValue(k))
        std::memcpy(&m_auWords[k - kMasukuraFirstValue], &f, sizeof f);
}

void T_MainMasukura::SetIntValue(int k, int32_t i)
{
    if (IsIntValue(k))
        m_auWords[k - kMasukuraFirstValue] = uint32_t(i);
}

// ---- stream -------------------------------------------------------------------------------

namespace {

template <class T>
std::unique_ptr<CMmiQuotePluginBase> MakePlugin() { return std::make_unique<T>(); }
// A reply class of several kinds, made as one of them.
template <class T, E_PluginCommType Kind>
std::unique_ptr<CMmiQuotePluginBase> MakePluginKind()
{
    auto p = std::make_unique<T>();
    p->SetKind(Kind);
    return p;
}

struct PluginMaker {
    int type;
    std::unique_ptr<CMmiQuotePluginBase> (*make)();
};

const PluginMaker kPluginMakers[] = {
    {CMmiReqMerchIndex::kCommType, &MakePlugin<CMmiReqMerchIndex>},
    {EPCTRespMerchIndex, &MakePluginKind<CMmiRespMerchIndex, EPCTRespMerchIndex>},
    {EPCTRespMerchIndexPush, &MakePluginKind<CMmiRespMerchIndex, EPCTRespMerchIndexPush>},
    {CMmiReqMerchSort::kCommType, &MakePlugin<CMmiReqMerchSort>},
    {CMmiRespMerchSort::kCommType, &MakePlugin<CMmiRespMerchSort>},
    {CMmiReqTickEx::kCommType, &MakePlugin<CMmiReqTickEx>},
    {CMmiRespTickEx::kCommType, &MakePlugin<CMmiRespTickEx>},
    {CMmiReqHistoryTickEx::kCommType, &MakePlugin<CMmiReqHistoryTickEx>},
    {CMmiRespTickExList::kCommType, &MakePlugin<CMmiRespTickExList>},
    {CMmiRespPeriodTickEx::kCommType, &MakePlugin<CMmiRespPeriodTickEx>},
    // market state
    {CMmiReqDapanState::kCommType, &MakePlugin<CMmiReqDapanState>},
    {CMmiRespDapanState::kCommType, &MakePlugin<CMmiRespDapanState>},
    // period statistics, money flows, monitors, blocks, pushes
    {CMmiReqPeriodMerchSort::kCommType, &MakePlugin<CMmiReqPeriodMerchSort>},
    {CMmiRespPeriodMerchSort::kCommType, &MakePlugin<CMmiRespPeriodMerchSort>},
    {CMmiReqPeriodTickEx::kCommType, &MakePlugin<CMmiReqPeriodTickEx>},
    {EPCTRespMerchPeriodTickEx1, &MakePluginKind<CMmiRespMerchPeriodTickEx, EPCTRespMerchPeriodTickEx1>},
    {EPCTRespMerchPeriodTickEx3, &MakePluginKind<CMmiRespMerchPeriodTickEx, EPCTRespMerchPeriodTickEx3>},
    {EPCTRespMerchPeriodTickEx5, &MakePluginKind<CMmiRespMerchPeriodTickEx, EPCTRespMerchPeriodTickEx5>},
    {EPCTRespMerchPeriodTickEx10, &MakePluginKind<CMmiRespMerchPeriodTickEx, EPCTRespMerchPeriodTickEx10>},
    {CMmiReqLogicBlock::kCommType, &MakePlugin<CMmiReqLogicBlock>},
    {EPCTRespLogicBlock, &MakePluginKind<CMmiRespLogicBlock, EPCTRespLogicBlock>},
    {EPCTRespLogicBlockPush, &MakePluginKind<CMmiRespLogicBlock, EPCTRespLogicBlockPush>},
    {CMmiReqBlockSort::kCommType, &MakePlugin<CMmiReqBlockSort>},
    {CMmiRespBlockSort::kCommType, &MakePlugin<CMmiRespBlockSort>},
    {CMmiReqDKMoney::kCommType, &MakePlugin<CMmiReqDKMoney>},
    {CMmiRespDKMoney::kCommType, &MakePlugin<CMmiRespDKMoney>},
    {CMmiReqMainMonitor::kCommType, &MakePlugin<CMmiReqMainMonitor>},
    {EPCTRespMainMonitor, &MakePluginKind<CMmiRespMainMonitor, EPCTRespMainMonitor>},
    {EPCTRespMainMonitorPush, &MakePluginKind<CMmiRespMainMonitor, EPCTRespMainMonitorPush>},
    {CMmiReqShortMonitor::kCommType, &MakePlugin<CMmiReqShortMonitor>},
    {EPCTRespShortMonitor, &MakePluginKind<CMmiRespShortMonitor, EPCTRespShortMonitor>},
    {EPCTRespShortMonitorPush, &MakePluginKind<CMmiRespShortMonitor, EPCTRespShortMonitorPush>},
    {EPCTRespShortMonitorReset, &MakePluginKind<CMmiRespShortMonitor, EPCTRespShortMonitorReset>},
    {CMmiReqMainMasukura::kCommType, &MakePlugin<CMmiReqMainMasukura>},
    {EPCTRespMainMasukura, &MakePluginKind<CMmiRespMainMasukura, EPCTRespMainMasukura>},
    {EPCTRespMainMasukuraPush, &MakePluginKind<CMmiRespMainMasukura, EPCTRespMainMasukuraPush>},
    {CMmiReqGeneralNormal::kCommType, &MakePlugin<CMmiReqGeneralNormal>},
    {CMmiReqGeneralNormalByIndex::kCommType, &MakePlugin<CMmiReqGeneralNormalByIndex>},
    {CMmiReqAddPushGeneralNormal::kCommType, &MakePlugin<CMmiReqAddPushGeneralNormal>},
    {EPCTRespGeneralNormal, &MakePluginKind<CMmiRespGeneralNormal, EPCTRespGeneralNormal>},
    {EPCTRespGeneralNormalPush, &MakePluginKind<CMmiRespGeneralNormal, EPCTRespGeneralNormalPush>},
    {CMmiReqMerchTrendIndex::kCommType, &MakePlugin<CMmiReqMerchTrendIndex>},
    {CMmiReqAddPushMerchTrendIndex::kCommType, &MakePlugin<CMmiReqAddPushMerchTrendIndex>},
    {EPCTRespMerchTrendIndex, &MakePluginKind<CMmiRespMerchTrendIndex, EPCTRespMerchTrendIndex>},
    {EPCTRespMerchTrendIndexPush, &MakePluginKind<CMmiRespMerchTrendIndex, EPCTRespMerchTrendIndexPush>},
    {CMmiReqMerchAution::kCommType, &MakePlugin<CMmiReqMerchAution>},
    {CMmiRespMerchAution::kCommType, &MakePlugin<CMmiRespMerchAution>},
    {CMmiReqGeneralFinance::kCommType, &MakePlugin<CMmiReqGeneralFinance>},
    {CMmiRespGeneralFinance::kCommType, &MakePlugin<CMmiRespGeneralFinance>},
    {CMmiReqFundHold::kCommType, &MakePlugin<CMmiReqFundHold>},
    {CMmiRespFundHold::kCommType, &MakePlugin<CMmiRespFundHold>},
    {CMmiReqCustomMerchSort::kCommType, &MakePlugin<CMmiReqCustomMerchSort>},
    {CMmiRespCustomMerchSort::kCommType, &MakePlugin<CMmiRespCustomMerchSort>},
    {CMmiReqMerchSortByDate::kCommType, &MakePlugin<CMmiReqMerchSortByDate>},
    {CMmiRespMerchSortByDate::kCommType, &MakePlugin<CMmiRespMerchSortByDate>},
    {CMmiReqMerchBss::kCommType, &MakePlugin<CMmiReqMerchBss>},
    {CMmiRespMerchBss::kCommType, &MakePlugin<CMmiRespMerchBss>},
    {CMmiReqChooseStock::kCommType, &MakePlugin<CMmiReqChooseStock>},
    {CMmiReqAddPushChooseStock::kCommType, &MakePlugin<CMmiReqAddPushChooseStock>},
    {EPCTRespChooseStock, &MakePluginKind<CMmiRespChooseStock, EPCTRespChooseStock>},
    {EPCTRespChooseStockPush, &MakePluginKind<CMmiRespChooseStock, EPCTRespChooseStockPush>},
    {CMmiReqChooseStockStatus::kCommType, &MakePlugin<CMmiReqChooseStockStatus>},
    {CMmiRespChooseStockStatus::kCommType, &MakePlugin<CMmiRespChooseStockStatus>},
    {CMmiReqPushPlugInMerchData::kCommType, &MakePlugin<CMmiReqPushPlugInMerchData>},
    {CMmiReqRemovePushPlugInMerchData::kCommType, &MakePlugin<CMmiReqRemovePushPlugInMerchData>},
};

}  // namespace

std::unique_ptr<CMmiQuotePluginBase> CreatePluginComm(int iCommType)
{
    for (const auto& m : kPluginMakers)
        if (m.type == iCommType)
            return m.make();
    return nullptr;
}

std::vector<int> PluginCommTypes()
{
    std::vector<int> out;
    for (const auto& m : kPluginMakers)
        out.push_back(m.type);
    return out;
}

void PluginWriteComm(CMmiWriter& w, const CMmiQuotePluginBase& c)
{
    MmiWriteFrame(w, int32_t(c.GetCommType()), c.GetStreamVersion(), c);
}

std::unique_ptr<CMmiQuotePluginBase> PluginReadComm(CMmiReader& r)
{
    return MmiReadFrame<CMmiQuotePluginBase>(r, [](int32_t kind) { return CreatePluginComm(kind); });
}
