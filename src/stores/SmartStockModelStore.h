// The smart stock-model store: the stock-model types and models that the business
// services send, kept for the stock-picking pages and views. Its parsers throw on text
// that is not JSON; the caller decides what to do with the failure. UI thread.
#pragma once

#include "commonlib/Json.h"

#include <string>

class CSmartStockModelStore {
public:
    static CSmartStockModelStore* Instance();

    // Parses a stock-model type list (a JSON array, or an object holding one under
    // "result"). False for JSON of another shape; throws std::runtime_error for text
    // that is not JSON.
    bool ParseModelTypes(const std::string& StrJson, Json::Value& Types) const;
    // Parses a stock-model list, with the same rules.
    bool ParseModelList(const std::string& StrJson, Json::Value& Models) const;
    // Makes parsed lists the current ones; each publication raises the revision.
    void PublishModelTypes(const Json::Value& Types);
    void PublishModelList(const Json::Value& Models);
    // The model data of a pair of texts (the first names the data, the second holds it).
    void SetModelData(const std::string& StrKey, const std::string& StrData);

    const Json::Value& GetModelTypes() const { return m_Types; }
    const Json::Value& GetModelList() const { return m_Models; }
    const std::string& GetModelDataKey() const { return m_strDataKey; }
    const std::string& GetModelData() const { return m_strData; }
    int GetRevision() const { return m_iRevision; }
    // Forgets everything (a new user).
    void Clear();

private:
    CSmartStockModelStore() = default;
    static bool ParseList(const std::string& StrJson, Json::Value& List);

    Json::Value m_Types{Json::arrayValue};
    Json::Value m_Models{Json::arrayValue};
    std::string m_strDataKey;
    std::string m_strData;
    int m_iRevision = 0;
};
