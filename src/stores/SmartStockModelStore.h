// The catalogue of smart stock-picking models the business services offer, grouped by
// model type: filled from the model-type and the model replies the main frame receives,
// used to address a model's web page. Replies are JSON objects with code (0 success),
// message and result; a reply that breaks that envelope raises std::runtime_error with a
// text naming the parser and changes nothing. UI thread.
#pragma once

#include "afx.h"
#include "commonlib/Json.h"

#include <map>
#include <string>
#include <vector>

struct T_SmartStockModel {
    int m_iId = 0;
    CString m_StrCode;
    CString m_StrName;
    CString m_StrDetail;
};

struct T_SmartStockModelType {
    CString m_StrCode;
    CString m_StrName;  // empty while the type is known only through its models
    std::vector<T_SmartStockModel> m_aModels;

    // A model without a code is ignored; one with the id and code of a held model replaces
    // it; any other is appended.
    void AddModel(const T_SmartStockModel& Model);
};

class CSmartStockModelStore {
public:
    static CSmartStockModelStore* Instance();

    // The model-type reply: every type with a code is added or renamed. False for text
    // that is not JSON.
    bool AnalysisStockModeType(const std::string& strJson);
    // The model reply: every model is filed under its type (created when new). StrLastType
    // gets the type code of the last element that named one. False for text that is not JSON.
    bool AnalysisModleInfo(const std::string& strJson, CString& StrLastType);

    void AddType(const CString& StrCode, const CString& StrName);
    bool HasType(const CString& StrCode) const;
    bool GetFirstModel(const CString& StrTypeCode, T_SmartStockModel& Model) const;
    // The type whose code, or one of whose models' codes, is StrCode (types in code order).
    CString FindTypeCode(const CString& StrCode) const;
    // The id of the model with that code (a later type's match wins); -1 when none.
    int FindModelId(const CString& StrModelCode) const;
    // The model's page: the configured "alias://smartStockModle" with modelCode,
    // modelTypeCode and modeId; empty when either code is empty.
    CString GetModelPageUrl(const CString& StrTypeCode, const CString& StrModelCode) const;

    const std::map<CString, T_SmartStockModelType>& GetTypes() const { return m_mapTypes; }

    // The page process's model data: a pair of texts (the first names the data).
    void SetModelData(const std::string& strKey, const std::string& strData);
    const std::string& GetModelDataKey() const { return m_strDataKey; }
    const std::string& GetModelData() const { return m_strData; }

    // Forgets everything (a new user).
    void Clear();

private:
    CSmartStockModelStore() = default;

    std::map<CString, T_SmartStockModelType> m_mapTypes;
    std::string m_strDataKey;
    std::string m_strData;
};
