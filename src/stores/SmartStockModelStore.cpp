#include "stores/SmartStockModelStore.h"

#include <stdexcept>

CSmartStockModelStore* CSmartStockModelStore::Instance()
{
    static CSmartStockModelStore s_Store;
    return &s_Store;
}

bool CSmartStockModelStore::ParseList(const std::string& StrJson, Json::Value& List)
{
    Json::Value root;
    Json::Reader reader;
    if (!reader.parse(StrJson, root, false))
        throw std::runtime_error("stock-model JSON: " + reader.getFormattedErrorMessages());
    if (root.isObject() && root.isMember("result"))
        root = root["result"];
    if (!root.isArray())
        return false;
    List = root;
    return true;
}

bool CSmartStockModelStore::ParseModelTypes(const std::string& StrJson, Json::Value& Types) const
{
    return ParseList(StrJson, Types);
}

bool CSmartStockModelStore::ParseModelList(const std::string& StrJson, Json::Value& Models) const
{
    return ParseList(StrJson, Models);
}

void CSmartStockModelStore::PublishModelTypes(const Json::Value& Types)
{
    m_Types = Types;
    ++m_iRevision;
}

void CSmartStockModelStore::PublishModelList(const Json::Value& Models)
{
    m_Models = Models;
    ++m_iRevision;
}

void CSmartStockModelStore::SetModelData(const std::string& StrKey, const std::string& StrData)
{
    m_strDataKey = StrKey;
    m_strData = StrData;
    ++m_iRevision;
}

void CSmartStockModelStore::Clear()
{
    m_Types = Json::Value(Json::arrayValue);
    m_Models = Json::Value(Json::arrayValue);
    m_strDataKey.clear();
    m_strData.clear();
    m_iRevision = 0;
}
