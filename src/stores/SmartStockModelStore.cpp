/*
 * Reads JSON replies into a map of model types, each with its list of models, and answers lookups
 * by type or model code from it. Text that does not parse makes a parser return false, while a
 * reply with a missing envelope key or a nonzero code raises std::runtime_error, so callers have
 * to handle both. The two parsers may run in either order, as each creates the types it meets.
 * Callers of Instance share one store, which keeps its types until Clear.
 */
#include "stores/SmartStockModelStore.h"

#include "commonlib/CodeConvert.h"
#include "commonlib/UrlParser.h"

#include <stdexcept>

namespace {

// A missing key reads as JSON null through the const operator[], so absent and non-text values
// both give an empty text.
CString ModelText(const Json::Value& Element, const char* pszKey)
{
    const Json::Value& v = Element[pszKey];
    return v.isString() ? CString(Utf8ToUnicode(v.asString()).c_str()) : CString();
}

// A missing key or a number sent as text, such as "5", gives 0.
int ModelInt(const Json::Value& Element, const char* pszKey)
{
    const Json::Value& v = Element[pszKey];
    return (v.isInt() || v.isUInt() || v.isIntegral()) ? v.asInt() : 0;
}

// The envelope every reply shares; a failed check raises "<parser> failed, <what>".
void CheckEnvelope(const Json::Value& Root, const std::string& strPrefix)
{
    if (!Root.isObject() || !Root.isMember("code"))
        throw std::runtime_error(strPrefix + " json string no have code key");
    if (!Root.isMember("result"))
        throw std::runtime_error(strPrefix + " json string no have result key");
    if (!Root.isMember("message"))
        throw std::runtime_error(strPrefix + " json string no have message key");
    if (Root["code"].asInt() != 0)
        throw std::runtime_error(strPrefix + " json code value no equal 0");
}

bool ParseReply(const std::string& strJson, Json::Value& Root)
{
    Json::Reader reader;
    return reader.parse(strJson, Root, true);
}

}  // namespace

// A model with the same id and code is replaced where it stands, so a repeated reply neither
// doubles it nor changes which model comes first. The same code under another id is kept as a
// separate model.
void T_SmartStockModelType::AddModel(const T_SmartStockModel& Model)
{
    if (Model.m_StrCode.IsEmpty())
        return;
    for (T_SmartStockModel& held : m_aModels) {
        if (held.m_iId == Model.m_iId && held.m_StrCode == Model.m_StrCode) {
            held = Model;
            return;
        }
    }
    m_aModels.push_back(Model);
}

CSmartStockModelStore* CSmartStockModelStore::Instance()
{
    static CSmartStockModelStore s_Store;
    return &s_Store;
}

bool CSmartStockModelStore::AnalysisStockModeType(const std::string& strJson)
{
    Json::Value root;
    if (!ParseReply(strJson, root))
        return false;
    CheckEnvelope(root, "AnalysisStockModeType failed,");
    const Json::Value& result = root["result"];
    if (!result.isArray())
        throw std::runtime_error("AnalysisStockModeType failed, jresult is not array");
    for (Json::ArrayIndex i = 0; i < result.size(); ++i) {
        const Json::Value& e = result[i];
        (void)ModelInt(e, "typeSort");
        (void)ModelInt(e, "typeId");
        const CString StrName = ModelText(e, "typeName");
        const CString StrCode = ModelText(e, "typeCode");
        if (!StrCode.IsEmpty())
            AddType(StrCode, StrName);
    }
    return true;
}

bool CSmartStockModelStore::AnalysisModleInfo(const std::string& strJson, CString& StrLastType)
{
    Json::Value root;
    if (!ParseReply(strJson, root))
        return false;
    CheckEnvelope(root, "AnalysisModleInfo failed, stockmodleType");
    const Json::Value& result = root["result"];
    // An element without a type code goes to the type of the element before it.
    CString StrType;
    if (result.isArray()) {
        for (Json::ArrayIndex i = 0; i < result.size(); ++i) {
            const Json::Value& e = result[i];
            T_SmartStockModel model;
            model.m_iId = ModelInt(e, "modeId");
            model.m_StrName = ModelText(e, "modeName");
            model.m_StrCode = ModelText(e, "modeCode");
            model.m_StrDetail = ModelText(e, "modeDetail");
            // Elements with the type codes A, none, B put the first two models under A and the
            // third under B. An empty type code clears the carried one, so models are skipped
            // until the next code.
            if (e["typeCode"].isString())
                StrType = ModelText(e, "typeCode");
            if (StrType.IsEmpty())
                continue;
            // Creates the type if it is not known yet, without a name; AddType can set that later
            // and leaves the models alone.
            T_SmartStockModelType& type = m_mapTypes[StrType];
            type.m_StrCode = StrType;
            type.AddModel(model);
        }
    }
    // Empty when result is not an array or no element gave a type code; the call still succeeds.
    StrLastType = StrType;
    return true;
}

void CSmartStockModelStore::AddType(const CString& StrCode, const CString& StrName)
{
    T_SmartStockModelType& type = m_mapTypes[StrCode];
    type.m_StrCode = StrCode;
    type.m_StrName = StrName;
}

bool CSmartStockModelStore::HasType(const CString& StrCode) const { return m_mapTypes.count(StrCode) != 0; }

// Model is left untouched when the answer is false.
bool CSmartStockModelStore::GetFirstModel(const CString& StrTypeCode, T_SmartStockModel& Model) const
{
    const auto it = m_mapTypes.find(StrTypeCode);
    if (it == m_mapTypes.end() || it->second.m_aModels.empty())
        return false;
    Model = it->second.m_aModels.front();
    return true;
}

// Takes a type code or a model code and returns the code of the first type, in map order, that
// matches or holds it; empty when none does.
CString CSmartStockModelStore::FindTypeCode(const CString& StrCode) const
{
    for (const auto& [StrKey, type] : m_mapTypes) {
        if (type.m_StrCode == StrCode)
            return type.m_StrCode;
        for (const T_SmartStockModel& model : type.m_aModels)
            if (model.m_StrCode == StrCode)
                return type.m_StrCode;
    }
    return CString();
}

int CSmartStockModelStore::FindModelId(const CString& StrModelCode) const
{
    int iId = -1;
    for (const auto& [StrKey, type] : m_mapTypes) {
        for (const T_SmartStockModel& model : type.m_aModels) {
            if (model.m_StrCode == StrModelCode) {
                iId = model.m_iId;
                break;
            }
        }
    }
    return iId;
}

CString CSmartStockModelStore::GetModelPageUrl(const CString& StrTypeCode, const CString& StrModelCode) const
{
    if (StrTypeCode.IsEmpty() || StrModelCode.IsEmpty())
        return CString();
    UrlParser parser(L"alias://smartStockModle");
    parser.SetQueryValue(L"modelCode", StrModelCode);
    parser.SetQueryValue(L"modelTypeCode", StrTypeCode);
    CString StrId;
    // A model code the store does not hold gives -1, which then goes into the URL as modeId.
    StrId.Format(L"%d", FindModelId(StrModelCode));
    parser.SetQueryValue(L"modeId", StrId);
    return parser.GetUrl();
}

void CSmartStockModelStore::SetModelData(const std::string& strKey, const std::string& strData)
{
    m_strDataKey = strKey;
    m_strData = strData;
}

void CSmartStockModelStore::Clear()
{
    m_mapTypes.clear();
    m_strDataKey.clear();
    m_strData.clear();
}
