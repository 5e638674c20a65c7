/*
 * Builds one-line summaries of the request and reply messages and turns messages into frames and
 * back. Writing asks the message itself for its type number and stream version; reading passes the
 * number found in the frame to CreateMmiComm, which looks it up in kCommMakers and returns a
 * default-constructed object of the matching class. The same table feeds MmiCommTypes, so a class
 * takes part in reading and in the type list only through its row there.
 */
#include "quotemodel/MmiComm.h"

namespace {

// The summaries that print times share this one format. The result is a temporary CString, so a
// GetString() pointer taken from it lives only as long as the statement that uses it.
CString TimeText(const CGmtTime& t) { return FormatMarketTime(t, L"%Y-%m-%d %H:%M:%S"); }

// Joins a message's own key and its further keys into one list, own key first. Keys with an empty
// code are left out, so a message with no code of its own and two filled entries in more gives two
// keys. Keys are not compared, so a key present twice is listed twice.
void AllKeys(const CMmiMerchCommBase& r, const CArray<CMerchKey, const CMerchKey&>& more, CArray<CMerchKey, const CMerchKey&>& out)
{
    // Whatever the caller had in the list is dropped, so an empty result means that no key had a
    // code.
    out.RemoveAll();
    if (!r.m_StrMerchCode.IsEmpty())
        out.Add(r.GetMerchKey());
    for (INT_PTR i = 0; i < more.GetSize(); ++i)
        if (!more[i].m_StrMerchCode.IsEmpty())
            out.Add(more[i]);
}

}  // namespace

CString CMmiCommBase::GetSummary() const
{
    CString s;
    // The enum is cast because Format takes variadic arguments and %d reads a plain int.
    s.Format(L"comm type %d, id %d", int(m_eCommType), m_iCommunicationId);
    return s;
}

CString CMmiMerchCommBase::GetSummary() const
{
    CString s;
    s.Format(L"comm type %d, id %d, merch %d/%s", int(GetCommType()), m_iCommunicationId, m_iMarketId, m_StrMerchCode.GetString());
    return s;
}

CString CMmiReqRealtimePrice::GetSummary() const
{
    CString s;
    // The number after the plus is the stored size of m_aMerchMore, including entries with an
    // empty code that GetAllMerchKeys leaves out, so +3 can stand for fewer than three usable
    // keys. The size is an INT_PTR, 64 bits wide on a 64-bit build, and has to be cast to match
    // %d.
    s.Format(L"realtime price %d/%s +%d", m_iMarketId, m_StrMerchCode.GetString(), int(m_aMerchMore.GetSize()));
    return s;
}

void CMmiReqRealtimePrice::GetAllMerchKeys(CArray<CMerchKey, const CMerchKey&>& aKeys) const { AllKeys(*this, m_aMerchMore, aKeys); }
void CMmiReqRealtimeTick::GetAllMerchKeys(CArray<CMerchKey, const CMerchKey&>& aKeys) const { AllKeys(*this, m_aMerchMore, aKeys); }

CString CMmiReqMerchKLine::GetSummary() const
{
    CString s;
    // The TimeText results are temporaries that last until the end of this statement, which covers
    // the whole Format call. Moving a GetString() pointer into a variable beforehand would leave
    // it dangling. The arguments must keep the order of the format text, since nothing converts
    // them.
    s.Format(L"kline %d/%s type %d kind %d [%s .. %s] at %s front %d count %d", m_iMarketId, m_StrMerchCode.GetString(),
             int(m_eKLineTypeBase), int(m_eReqTimeType), TimeText(m_TimeStart).GetString(), TimeText(m_TimeEnd).GetString(),
             TimeText(m_TimeSpecify).GetString(), m_iFrontCount, m_iCount);
    return s;
}

CString CMmiReqMerchTimeSales::GetSummary() const
{
    CString s;
    s.Format(L"time sales %d/%s kind %d [%s .. %s] at %s front %d count %d", m_iMarketId, m_StrMerchCode.GetString(),
             int(m_eReqTimeType), TimeText(m_TimeStart).GetString(), TimeText(m_TimeEnd).GetString(),
             TimeText(m_TimeSpecify).GetString(), m_iFrontCount, m_iCount);
    return s;
}

CString CMmiReqPublicFile::GetSummary() const
{
    CString s;
    // The checksum is padded to eight upper-case hex digits: 0x1A2B prints as 00001A2B.
    s.Format(L"public file %d/%s type %d crc %08X", m_iMarketId, m_StrMerchCode.GetString(), int(m_ePublicFileType), m_uiCRC32);
    return s;
}

CString CMmiReqReport::GetSummary() const
{
    CString s;
    s.Format(L"report market %d field %d desc %d start %d count %d", m_iMarketId, int(m_eMerchReportField), int(m_bDescSort), m_iStart, m_iCount);
    return s;
}

CString CMmiReqBlockReport::GetSummary() const
{
    CString s;
    s.Format(L"block report %d field %d desc %d start %d count %d", m_iBlockId, int(m_eMerchReportField), int(m_bDescSort), m_iStart, m_iCount);
    return s;
}

CString CMmiRespError::GetSummary() const
{
    CString s;
    // The type printed here is m_eReqCommType, not the type of the error message itself, which the
    // base summary would show.
    s.Format(L"error %d for comm type %d: %s", m_iErrorCode, int(m_eReqCommType), m_StrErrorMsg.GetString());
    return s;
}

CString CMmiRespMerchKLine::GetSummary() const
{
    CString s;
    // Only the number of bars is printed, so the summary stays short however long the reply is.
    s.Format(L"kline reply %d/%s type %d, %d bars", m_iMarketId, m_StrMerchCode.GetString(), int(m_eKLineTypeBase), int(m_aKLines.GetSize()));
    return s;
}

// ---- stream -------------------------------------------------------------------------------

namespace {

// Gives every message class a maker of the same signature, so that its address fits
// CommMaker::make. T must be default-constructible and derive from CMmiCommBase, because the
// unique_ptr to T is converted to one to the base on return.
template <class T>
std::unique_ptr<CMmiCommBase> MakeComm() { return std::make_unique<T>(); }

struct CommMaker {
    E_CommType type;
    std::unique_ptr<CMmiCommBase> (*make)();
};

// Each row takes its number from the class it makes, so the two cannot drift apart. The search
// runs from the top and stops at the first match: if two classes shared a number, the lower one
// would never be created, though MmiCommTypes would list the number twice. A new message class
// needs a row here, or its frames find no maker.
const CommMaker kCommMakers[] = {
    {CMmiReqRealtimePrice::kCommType, &MakeComm<CMmiReqRealtimePrice>},
    {CMmiReqRealtimeTick::kCommType, &MakeComm<CMmiReqRealtimeTick>},
    {CMmiReqMerchKLine::kCommType, &MakeComm<CMmiReqMerchKLine>},
    {CMmiReqSpecificPeriodMerchKLine::kCommType, &MakeComm<CMmiReqSpecificPeriodMerchKLine>},
    {CMmiReqMerchTimeSales::kCommType, &MakeComm<CMmiReqMerchTimeSales>},
    {CMmiReqPublicFile::kCommType, &MakeComm<CMmiReqPublicFile>},
    {CMmiReqReport::kCommType, &MakeComm<CMmiReqReport>},
    {CMmiReqBlockReport::kCommType, &MakeComm<CMmiReqBlockReport>},
    {CMmiNewsReqLandMine::kCommType, &MakeComm<CMmiNewsReqLandMine>},
    {CMmiReqMarketSnapshot::kCommType, &MakeComm<CMmiReqMarketSnapshot>},
    {CMmiReqRealtimeLevel2::kCommType, &MakeComm<CMmiReqRealtimeLevel2>},
    {CMmiReqMerchSummary::kCommType, &MakeComm<CMmiReqMerchSummary>},
    {CMmiReqNoSingleMarketReport::kCommType, &MakeComm<CMmiReqNoSingleMarketReport>},
    {CMmiReqFiveRiseReport::kCommType, &MakeComm<CMmiReqFiveRiseReport>},
    {CMmiReqNoSingleMarketFiveRiseReport::kCommType, &MakeComm<CMmiReqNoSingleMarketFiveRiseReport>},
    {CMmiRespError::kCommType, &MakeComm<CMmiRespError>},
    {CMmiRespRealtimePrice::kCommType, &MakeComm<CMmiRespRealtimePrice>},
    {CMmiRespRealtimeTick::kCommType, &MakeComm<CMmiRespRealtimeTick>},
    {CMmiRespMerchKLine::kCommType, &MakeComm<CMmiRespMerchKLine>},
    {CMmiRespSpecificPeriodMerchKLine::kCommType, &MakeComm<CMmiRespSpecificPeriodMerchKLine>},
    {CMmiRespMerchTimeSales::kCommType, &MakeComm<CMmiRespMerchTimeSales>},
    {CMmiRespPublicFile::kCommType, &MakeComm<CMmiRespPublicFile>},
    {CMmiRespReport::kCommType, &MakeComm<CMmiRespReport>},
    {CMmiRespBlockReport::kCommType, &MakeComm<CMmiRespBlockReport>},
    {CMmiNewsRespLandMine::kCommType, &MakeComm<CMmiNewsRespLandMine>},
    {CMmiRespMarketSnapshot::kCommType, &MakeComm<CMmiRespMarketSnapshot>},
    {CMmiRespRealtimeLevel2::kCommType, &MakeComm<CMmiRespRealtimeLevel2>},
    {CMmiRespMerchSummary::kCommType, &MakeComm<CMmiRespMerchSummary>},
    {CMmiRespNoSingleMarketReport::kCommType, &MakeComm<CMmiRespNoSingleMarketReport>},
    // Hong Kong detail data and linked merchandise.
    {CMmiReqBroker::kCommType, &MakeComm<CMmiReqBroker>},
    {CMmiRespBroker::kCommType, &MakeComm<CMmiRespBroker>},
    {CMmiReqBrokerBuySell::kCommType, &MakeComm<CMmiReqBrokerBuySell>},
    {CMmiRespBrokerBuySell::kCommType, &MakeComm<CMmiRespBrokerBuySell>},
    {CMmiReqBrokerInOut::kCommType, &MakeComm<CMmiReqBrokerInOut>},
    {CMmiRespBrokerInOut::kCommType, &MakeComm<CMmiRespBrokerInOut>},
    {CMmiReqOddLot::kCommType, &MakeComm<CMmiReqOddLot>},
    {CMmiRespOddLot::kCommType, &MakeComm<CMmiRespOddLot>},
    {CMmiReqSpreatTable::kCommType, &MakeComm<CMmiReqSpreatTable>},
    {CMmiRespSpreatTable::kCommType, &MakeComm<CMmiRespSpreatTable>},
    {CMmiReqAHsym::kCommType, &MakeComm<CMmiReqAHsym>},
    {CMmiRespAHsym::kCommType, &MakeComm<CMmiRespAHsym>},
    {CMmiReqLinkMerch::kCommType, &MakeComm<CMmiReqLinkMerch>},
    {CMmiRespLinkMerch::kCommType, &MakeComm<CMmiRespLinkMerch>},
    {CMmiReqLinkMainMerch::kCommType, &MakeComm<CMmiReqLinkMainMerch>},
    {CMmiRespLinkMainMerch::kCommType, &MakeComm<CMmiRespLinkMainMerch>},
    {CMmiReqOriginMerchByWarrant::kCommType, &MakeComm<CMmiReqOriginMerchByWarrant>},
    {CMmiRespOriginMerchByWarrant::kCommType, &MakeComm<CMmiRespOriginMerchByWarrant>},
    {CMmiReqConditionWarrantNX::kCommType, &MakeComm<CMmiReqConditionWarrantNX>},
    {CMmiRespConditionWarrantNX::kCommType, &MakeComm<CMmiRespConditionWarrantNX>},
    {CMmiReqFreeText::kCommType, &MakeComm<CMmiReqFreeText>},
    {CMmiRespFreeText::kCommType, &MakeComm<CMmiRespFreeText>},
    // News.
    {CMmiNewsReqTitleList::kCommType, &MakeComm<CMmiNewsReqTitleList>},
    {CMmiNewsRespTitleList::kCommType, &MakeComm<CMmiNewsRespTitleList>},
    {CMmiNewsReqNewsContent::kCommType, &MakeComm<CMmiNewsReqNewsContent>},
    {CMmiNewsRespNewsContent::kCommType, &MakeComm<CMmiNewsRespNewsContent>},
    {CMmmiNewsReqAddPush::kCommType, &MakeComm<CMmmiNewsReqAddPush>},
    {CMmmiNewsReqUpdatePush::kCommType, &MakeComm<CMmmiNewsReqUpdatePush>},
    {CMmmiNewsReqDelPush::kCommType, &MakeComm<CMmmiNewsReqDelPush>},
    {CMmiNewsRespPushTitle::kCommType, &MakeComm<CMmiNewsRespPushTitle>},
};

}  // namespace

// Takes a raw number as read from a frame, so one without a row is an ordinary case: the loop runs
// out and the caller gets null, which it must test for. Otherwise the caller owns a new object on
// each call.
std::unique_ptr<CMmiCommBase> CreateMmiComm(int iCommType)
{
    for (const auto& m : kCommMakers)
        if (m.type == iCommType)
            return m.make();
    return nullptr;
}

// Lists the numbers in table order, not sorted by value.
std::vector<E_CommType> MmiCommTypes()
{
    std::vector<E_CommType> out;
    for (const auto& m : kCommMakers)
        out.push_back(m.type);
    return out;
}

void MmiWriteComm(CMmiWriter& w, const CMmiCommBase& c)
{
    // The number is narrowed to int32_t, the same type in which MmiReadComm's lambda receives it.
    MmiWriteFrame(w, int32_t(c.GetCommType()), c.GetStreamVersion(), c);
}

std::unique_ptr<CMmiCommBase> MmiReadComm(CMmiReader& r)
{
    // The lambda lets the general frame reader create the right class without knowing the table;
    // for a number that has no row it hands back null.
    return MmiReadFrame<CMmiCommBase>(r, [](int32_t kind) { return CreateMmiComm(kind); });
}
