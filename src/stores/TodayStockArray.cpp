#include "stores/TodayStockArray.h"

#include "commonlib/CodeConvert.h"
#include "commonlib/Json.h"
#include "ioview/panels/IoViewTodayStockPool.h"

#include <stdexcept>

using zvq_TodayStockPool::T_TodayStock;

namespace {

CString PoolText(const Json::Value& Element, const char* pszKey)
{
    const Json::Value& v = Element[pszKey];
    return v.isString() ? CString(Utf8ToUnicode(v.asString()).c_str()) : CString();
}

int PoolInt(const Json::Value& Element, const char* pszKey)
{
    const Json::Value& v = Element[pszKey];
    return (v.isInt() || v.isUInt() || v.isIntegral()) ? v.asInt() : 0;
}

}  // namespace

void CTodayStockPool::ParseJson(const std::string& strReply, const std::string& strSecond)
{
    // The reply is read into a pool of its own and replaces the records only when it is
    // whole: a bad reply leaves the views' rows and their record indexes as they were.
    Json::Value root;
    Json::Reader reader;
    if (strReply.empty() || !reader.parse(strReply, root, true))
        throw std::runtime_error("ParseJson failed, json string is not json");
    if (!root.isObject() || !root.isMember("code"))
        throw std::runtime_error("ParseJson failed, json string no have code key");
    if (!root.isMember("result"))
        throw std::runtime_error("ParseJson failed, json string no have result key");
    if (!root.isMember("message"))
        throw std::runtime_error("ParseJson failed, json string no have message key");
    const Json::Value& code = root["code"];
    if (!code.isIntegral() || code.asInt64() != 0)
        throw std::runtime_error("ParseJson failed, json code value no equal 0");
    const Json::Value& result = root["result"];
    if (!result.isArray())
        throw std::runtime_error("ParseJson failed, json result value is not an array");
    CArray<T_TodayStock, const T_TodayStock&> aRead;
    for (Json::ArrayIndex i = 0; i < result.size(); ++i) {
        const Json::Value& e = result[i];
        if (!e.isObject())
            throw std::runtime_error("ParseJson failed, json result element is not an object");
        T_TodayStock stock;
        stock.m_iSeqNum = PoolInt(e, "seqNum");
        stock.m_StrStockCode = PoolText(e, "stocktCode");
        stock.m_StrStockName = PoolText(e, "stocktName");
        stock.m_StrPrice = PoolText(e, "price");
        stock.m_StrNewPrice = PoolText(e, "newPrice");
        stock.m_StrTime = PoolText(e, "time");
        stock.m_StrIndustry = PoolText(e, "industry");
        stock.m_StrFiveRise = PoolText(e, "five_rise");
        stock.m_StrTwentyRise = PoolText(e, "twenty_rise");
        stock.m_StrCirculatingStock = PoolText(e, "circulatingStock");
        stock.m_StrCirculatingValue = PoolText(e, "circulatingValue");
        stock.m_StrPeRatio = PoolText(e, "peRatio");
        stock.m_StrActualRise = PoolText(e, "actualRise");
        stock.m_iMarketId = PoolInt(e, "marketId");
        aRead.Add(stock);
    }
    Copy(aRead);
    m_StrSecond = MultiChar2Unicode(CP_ACP, strSecond).c_str();
    m_bHasReply = true;
    NotifyViews();
}

void CTodayStockPool::AddView(CIoViewTodayStockPool* pView)
{
    if (pView)
        m_mapViews.emplace(pView, pView);
}

void CTodayStockPool::RemoveView(CIoViewTodayStockPool* pView) { m_mapViews.erase(pView); }

void CTodayStockPool::NotifyViews()
{
    // A view may leave while it is told: walk a copy, skipping the ones gone meanwhile.
    const auto views = m_mapViews;
    for (const auto& [pKey, pView] : views)
        if (m_mapViews.count(pKey))
            pView->OnPoolDataChanged(this);
}

CTodayStockPool* GetTodayStockArray()
{
    static CTodayStockPool s_Pool;
    return &s_Pool;
}
