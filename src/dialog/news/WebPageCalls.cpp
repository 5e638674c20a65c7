#include "dialog/news/WebPageCalls.h"

#include "app/AppServices.h"
#include "cefclient/JsBridgeRegistry.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/Json.h"
#include "quotemodel/Merch.h"

bool BuildUserConfigParams(Json::Value& Params)
{
    Params = Json::Value();
    Json::Value Style;
    if (!Json::Reader().parse(BuildWebStyleJson(), Style, true) || Style.isNull())
        return false;
    Params = Style;
    return true;
}

Json::Value BuildStockCodeParams(int iMarketId, const CString& StrMerchCode)
{
    Json::Value Params(Json::objectValue);
    Params["marketId"] = iMarketId;
    Params["merchCode"] = UnicodeToUtf8(StrMerchCode.GetString());
    return Params;
}

int SendUpdateUserConfig(int iBrowserId)
{
    Json::Value Params;
    if (iBrowserId <= 0 || !BuildUserConfigParams(Params))
        return 0;
    return CJsBridgeRegistry::Instance()->ExecuteJs(L"updateUserConfig", Params, iBrowserId);
}

int SendUpdateStockCode(int iBrowserId, int iMarketId, const CString& StrMerchCode)
{
    if (iBrowserId <= 0)
        return 0;
    return CJsBridgeRegistry::Instance()->ExecuteJs(L"updateStockCode", BuildStockCodeParams(iMarketId, StrMerchCode),
                                                     iBrowserId);
}

int SendUpdateStockCode(int iBrowserId, const CMerch* pMerch)
{
    if (!pMerch)
        return 0;
    return SendUpdateStockCode(iBrowserId, pMerch->GetMarketId(), pMerch->GetCode());
}
