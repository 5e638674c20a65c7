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

// ---- stream -------------------------------------------------------------------------------

namespace {

template <class T>
std::unique_ptr<CMmiQuotePluginBase> MakePlugin() { return std::make_unique<T>(); }

struct PluginMaker {
    int type;
    std::unique_ptr<CMmiQuotePluginBase> (*make)();
};

const PluginMaker kPluginMakers[] = {
    {CMmiReqMerchIndex::kCommType, &MakePlugin<CMmiReqMerchIndex>},
    {CMmiRespMerchIndex::kCommType, &MakePlugin<CMmiRespMerchIndex>},
    {CMmiReqMerchSort::kCommType, &MakePlugin<CMmiReqMerchSort>},
    {CMmiRespMerchSort::kCommType, &MakePlugin<CMmiRespMerchSort>},
    {CMmiReqTickEx::kCommType, &MakePlugin<CMmiReqTickEx>},
    {CMmiRespTickEx::kCommType, &MakePlugin<CMmiRespTickEx>},
    {CMmiReqHistoryTickEx::kCommType, &MakePlugin<CMmiReqHistoryTickEx>},
    {CMmiRespPeriodTickEx::kCommType, &MakePlugin<CMmiRespPeriodTickEx>},
    // market state
    {CMmiReqDapanState::kCommType, &MakePlugin<CMmiReqDapanState>},
    {CMmiRespDapanState::kCommType, &MakePlugin<CMmiRespDapanState>},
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
