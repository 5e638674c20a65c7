// The option strategy page's commands and the window's bridge table.
#include "dialog/options/DlgOptStrategy.h"

#include "cefclient/JsBridgeRegistry.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/Json.h"
#include "commonlib/UrlParser.h"
#include "config/ConfigManager.h"
#include "dialog/options/OptJson.h"
#include "quotemodel/Merch.h"

#include <cstdlib>

namespace {

// The params as an object; false when they are empty, do not parse or are no object.
bool OptParamsObject(const std::string& strParams, Json::Value& Value)
{
    if (strParams.empty())
        return false;
    Json::Value Parsed;
    if (!Json::Reader().parse(strParams, Parsed, true) || !Parsed.isObject())
        return false;
    Value = std::move(Parsed);
    return true;
}

// FastWriter ends its text with a newline; it is cut off so that the page receives the bare JSON.
std::string OptWrite(const Json::Value& Value)
{
    std::string strText = Json::FastWriter().write(Value);
    if (!strText.empty() && strText.back() == '\n')
        strText.pop_back();
    return strText;
}

std::string OptU8(const CString& s) { return UnicodeToUtf8(s.GetString()); }

float OptLastPrice(const CMerch* pMerch)
{
    return pMerch && pMerch->m_pRealtimePrice ? pMerch->m_pRealtimePrice->m_fPriceNew : 0.f;
}

// The address without its query and fragment.
CString OptPageBase(CString StrUrl)
{
    // FindOneOf gives whichever of the two marks comes first, so "page?a=1#top" and "page#top?a=1"
    // both become "page". An address with neither mark is returned whole.
    const int iCut = StrUrl.FindOneOf(L"?#");
    if (iCut >= 0)
        StrUrl = StrUrl.Left(iCut);
    return StrUrl;
}

// The rows that change the user's strategies and tables.
bool OptChangesUserFile(const std::string& strContent)
{
    // The match is exact and case sensitive, and the names must stay equal to those in kRows. A
    // new row that writes to m_aCustom or m_mapWinLoss has to be listed here too, because the row
    // check lets an unlisted name through from any page.
    return strContent == "RecvDelWinLossCalc" || strContent == "RecvAddWinLossCalc" ||
           strContent == "RecvAddCusStrategy" || strContent == "RecvDelCusStrategy";
}

} // namespace

// Decides from the calling page's address whether it may change user data: a call from a sub-frame
// or from a page without an address is refused, the strategy page's own address is accepted, and
// the configuration decides the rest.
bool CDlgOptStrategy::IsOwnPage(int iBrowserId)
{
    CJsBridgeRegistry* pRegistry = CJsBridgeRegistry::Instance();
    // A sub-frame of the page is someone else's content.
    if (!pRegistry->GetCallingFrameUrl().IsEmpty())
        return false;
    const CString StrPage = OptPageBase(pRegistry->GetPageUrl(iBrowserId));
    if (StrPage.IsEmpty())
        return false;
    // Both addresses lose their query and fragment before the comparison, so parameters added to
    // the page's address do not make it foreign.
    const CString StrOwn = OptPageBase(UrlParser(L"alias://optStrategy").GetUrl());
    if (!StrOwn.IsEmpty() && StrPage == StrOwn)
        return true;
    return CConfigManager::Instance()->IsTrustedPageUrl(StrPage);
}

// The dialog's window must exist by now, since Bind takes its handle. The rows are given the
// dialog's pointer, so the dialog has to outlive them.
void RegisterOptStrategyJsCommands(CDlgOptStrategy* pDialog)
{
    if (!pDialog)
        return;
    using D = CDlgOptStrategy;
    CJsBridgeRegistry* pRegistry = CJsBridgeRegistry::Instance();
    auto* pEntry = new CJsWindowEntry(pRegistry);
    pEntry->Bind(pDialog->GetSafeHwnd(), CJsBridgeRegistry::kCallMessage);
    static const struct {
        const char* pszContent;
        bool (D::*pfn)(int, const std::string&, const std::string&, const std::string&, std::string&);
    } kRows[] = {
        {"ReqMonthList", &D::OnJsReqMonthList},
        {"ReqMerchList", &D::OnJsReqMerchList},
        {"ReqStrategyList", &D::OnJsReqStrategyList},
        {"ReqStrategyInfo", &D::OnJsReqStrategyInfo},
        {"ReqWinLossCalc", &D::OnJsReqWinLossCalc},
        {"ReqQuote", &D::OnJsReqQuote},
        {"ReqTheoryPrice", &D::OnJsReqTheoryPrice},
        {"RecvDelWinLossCalc", &D::OnJsRecvDelWinLossCalc},
        {"RecvAddWinLossCalc", &D::OnJsRecvAddWinLossCalc},
        {"RecvAddCusStrategy", &D::OnJsRecvAddCusStrategy},
        {"RecvDelCusStrategy", &D::OnJsRecvDelCusStrategy},
    };
    for (const auto& Row : kRows)
        pEntry->AddCommand("msg", Row.pszContent, pDialog, Row.pfn);
    // Only the window's own page changes the user's file.
    pEntry->SetRowCheck([](int iBrowserId, const std::string& strContent, std::string& strResult) {
        if (!OptChangesUserFile(strContent) || CDlgOptStrategy::IsOwnPage(iBrowserId))
            return true;
        strResult = "refused: the page is not the program's strategy page";
        return false;
    });
    // The table is filled and the check is set before the entry is registered, so no command can
    // arrive at a half-built entry.
    pRegistry->RegisterWindow(static_cast<CWnd*>(pDialog), pEntry);
}

bool CDlgOptStrategy::OnJsDefault(int, const std::string&, const std::string&, const std::string&, std::string&)
{
    return false;
}

// Answers from the chain already loaded: looks up its product, lists the product's months and
// names the one to select. Without a view or a known product it returns false with an empty
// result.
bool CDlgOptStrategy::OnJsReqMonthList(int, const std::string&, const std::string&, const std::string&,
                                       std::string& strResult)
{
    strResult.clear();
    if (!m_pOptionView)
        return false;
    T_OptionProduct Product;
    if (!FindProduct(m_Chain.m_StrProductCode, Product))
        return false;
    // The view's month is kept only if the product lists it. With months 6 and 9 listed and the
    // view on 3, the loop finds no match and the first entry, 6, is sent. With no months at all
    // the view's value goes out as it is.
    int iSel = GetViewMonth();
    Json::Value Data(Json::arrayValue);
    bool bSelFound = false;
    for (const auto& Month : Product.m_aMonths) {
        Json::Value M(Json::objectValue);
        M["month"] = std::to_string(Month.m_iMonth);
        M["month_code"] = OptU8(m_Chain.m_StrProductCode + Month.m_StrSuffix);
        Data.append(M);
        bSelFound = bSelFound || Month.m_iMonth == iSel;
    }
    if (!bSelFound && !Product.m_aMonths.empty())
        iSel = Product.m_aMonths.front().m_iMonth;
    auto price = [](const CMerch* p) {
        return p && p->m_pRealtimePrice ? FormatPrice(p->m_pRealtimePrice->m_fPriceNew, p->m_MerchInfo.m_iSaveDec)
                                        : FormatPrice(0, 0);
    };
    Json::Value Reply(Json::objectValue);
    Reply["name"] = OptU8(m_Chain.m_StrProductCode);
    Reply["code"] = OptU8(m_Chain.m_StrProductCode);
    Reply["f_price"] = price(m_Chain.m_pMerchFuture);
    Reply["s_price"] = price(m_Chain.m_pMerchSpot);
    Reply["lot_size"] = Product.m_iMultiplier;
    Reply["sel_month"] = std::to_string(iSel);
    Reply["data"] = Data;
    strResult = OptWrite(Reply);
    return true;
}

// Loads the chain of the asked month and replies with its strikes. Later commands such as
// OnJsReqTheoryPrice read the same m_Chain, so this request decides what they see.
bool CDlgOptStrategy::OnJsReqMerchList(int, const std::string&, const std::string&, const std::string& strParams,
                                       std::string& strResult)
{
    strResult.clear();
    if (!m_pOptionView || strParams.empty())
        return false;
    // Switched off before the params are parsed, so a request that is refused further down also
    // leaves quotes off.
    m_bQuotesOn = false;  // until the page asks for quotes again
    Json::Value Params;
    if (!OptParamsObject(strParams, Params))
        return false;
    const std::string strMonth = OptText(Params, "month");
    if (strMonth.empty() || !LoadMonthChain(strMonth))
        return false;
    ResetPriceCache();
    Json::Value Data(Json::arrayValue);
    int iSaveDec = 0;
    for (int i = 0; i < m_Chain.m_aLines.GetSize(); ++i) {
        const auto& Line = m_Chain.m_aLines[i];
        // A strike with only one side is left out, so every row sent has both a call and a put.
        if (!Line.pMerchCall || !Line.pMerchPut)
            continue;
        // The call's decimals format the strike and both prices of the line. The last line written
        // also sets iSaveDec for the flat strike and save_dec; if no line is written it stays 0.
        const int d = Line.pMerchCall->m_MerchInfo.m_iSaveDec;
        Json::Value L(Json::objectValue);
        L["strike"] = FormatPrice(Line.fStrike, d);
        Json::Value Call(Json::objectValue), Put(Json::objectValue);
        Call["code"] = OptU8(Line.pMerchCall->GetCode());
        Call["new_price"] = FormatPrice(OptLastPrice(Line.pMerchCall), d);
        Put["code"] = OptU8(Line.pMerchPut->GetCode());
        Put["new_price"] = FormatPrice(OptLastPrice(Line.pMerchPut), d);
        L["call"] = Call;
        L["put"] = Put;
        Data.append(L);
        iSaveDec = d;
    }
    float fFlat = 0;
    int iIndex = 0;
    if (m_Chain.m_aLines.GetSize() > 0)
        FindFlatStrike(m_Chain, fFlat, iIndex);
    Json::Value Reply(Json::objectValue);
    Reply["month"] = strMonth;
    Reply["flatstrike"] = FormatPrice(fFlat, iSaveDec);
    Reply["save_dec"] = iSaveDec;
    Reply["data"] = Data;
    strResult = OptWrite(Reply);
    return true;
}

// Rebuilds m_aPublic as four one-leg strategies on the flat strike of the month. The old list is
// cleared first, so any early return leaves it empty and no strategy of another month stays
// behind.
void CDlgOptStrategy::BuildPublicStrategies(const std::string& strMonth)
{
    m_aPublic.clear();
    if (!LoadMonthChain(strMonth) || !m_pOptionView || m_Chain.m_aLines.GetSize() == 0)
        return;
    float fFlat = 0;
    int iIndex = 0;
    FindFlatStrike(m_Chain, fFlat, iIndex);
    const CMerch* pFirstCall = m_Chain.m_aLines[0].pMerchCall;
    const std::string strStrike = FormatPrice(fFlat, pFirstCall ? pFirstCall->m_MerchInfo.m_iSaveDec : 0);
    if (iIndex < 0 || iIndex >= m_Chain.m_aLines.GetSize())
        return;
    const auto& Line = m_Chain.m_aLines[iIndex];
    if (!Line.pMerchCall || !Line.pMerchPut)
        return;
    const std::string strCall = OptU8(Line.pMerchCall->GetCode());
    const std::string strPut = OptU8(Line.pMerchPut->GetCode());
    // The call flag picks the contract and the other two give the side. The row "short put"
    // (false, false, true) becomes a leg with strPut, bLong false, bShort true and num 1.
    static const struct {
        const char* pszName;
        bool bCall, bLong, bShort;
    } kBuiltIns[] = {
        {"long call", true, true, false},
        {"long put", false, true, false},
        {"short call", true, false, true},
        {"short put", false, false, true},
    };
    for (const auto& B : kBuiltIns) {
        T_OptStrategy S;
        S.stra_name = B.pszName;
        S.bPublic = true;
        T_OptStrategyLeg Leg;
        Leg.code = B.bCall ? strCall : strPut;
        Leg.strike = strStrike;
        Leg.call = B.bCall;
        Leg.bLong = B.bLong;
        Leg.bShort = B.bShort;
        Leg.num = 1;
        S.legs.push_back(Leg);
        m_aPublic.push_back(std::move(S));
    }
}

// Lists the public strategies first, then the user's own for the same month. The entries carry
// only name and public flag; the page gets the legs through OnJsReqStrategyInfo.
bool CDlgOptStrategy::OnJsReqStrategyList(int, const std::string&, const std::string&, const std::string& strParams,
                                          std::string& strResult)
{
    strResult.clear();
    Json::Value Params;
    if (!OptParamsObject(strParams, Params))
        return false;
    const std::string strMonth = OptText(Params, "month");
    if (strMonth.empty())
        return false;
    // Rebuilt on each request because the flat strike and the contract codes depend on the month.
    // If the chain cannot be loaded, the custom strategies are still sent.
    BuildPublicStrategies(strMonth);
    Json::Value Data(Json::arrayValue);
    auto add = [&Data](const T_OptStrategy& S) {
        Json::Value J(Json::objectValue);
        J["stra_name"] = S.stra_name;
        J["public"] = S.bPublic;
        Data.append(J);
    };
    for (const T_OptStrategy& S : m_aPublic)
        add(S);
    for (const T_OptStrategy& S : m_aCustom)
        if (S.month == strMonth)
            add(S);
    Json::Value Reply(Json::objectValue);
    Reply["month"] = strMonth;
    Reply["data"] = Data;
    strResult = OptWrite(Reply);
    return true;
}

// A public strategy is found by name alone, in the list BuildPublicStrategies last made, so the
// page has to ask for a month's list before it asks for details. A custom one must match in name
// and month.
bool CDlgOptStrategy::OnJsReqStrategyInfo(int, const std::string&, const std::string&, const std::string& strParams,
                                          std::string& strResult)
{
    strResult.clear();
    Json::Value Params;
    if (!OptParamsObject(strParams, Params) || !Params.isMember("month") || !Params.isMember("stra_name"))
        return false;
    const std::string strMonth = OptText(Params, "month");
    const std::string strName = OptText(Params, "stra_name");
    const bool bPublic = OptFlag(Params, "public");
    const T_OptStrategy* pFound = nullptr;
    for (const T_OptStrategy& S : bPublic ? m_aPublic : m_aCustom)
        if (S.stra_name == strName && (bPublic || S.month == strMonth)) {
            // The pointer refers into the member list itself, so that list may not change before
            // the legs are written below.
            pFound = &S;
            break;
        }
    if (!pFound)
        return false;
    Json::Value Data(Json::arrayValue);
    for (const T_OptStrategyLeg& L : pFound->legs)
        Data.append(LegToJson(L, false));
    Json::Value Reply(Json::objectValue);
    Reply["stra_name"] = strName;
    Reply["data"] = Data;
    strResult = OptWrite(Reply);
    return true;
}

bool CDlgOptStrategy::OnJsReqWinLossCalc(int, const std::string&, const std::string&, const std::string&,
                                         std::string& strResult)
{
    Json::Value Data(Json::arrayValue);
    for (const auto& [strId, T] : m_mapWinLoss) {
        Data.append(TableToJson(T, true));
    }
    Json::Value Reply(Json::objectValue);
    Reply["data"] = Data;
    strResult = OptWrite(Reply);
    return true;
}

// The reply is empty; the work is left to RequestQuotes. OnJsReqMerchList turns quotes off, so the
// page has to send this command again after loading a contract list.
bool CDlgOptStrategy::OnJsReqQuote(int, const std::string&, const std::string&, const std::string&,
                                   std::string& strResult)
{
    strResult.clear();
    RequestQuotes();
    return true;
}

// Prices one contract for a base price the page supplies. The code is searched only in m_Chain, so
// the contract's month must have been loaded before.
bool CDlgOptStrategy::OnJsReqTheoryPrice(int, const std::string&, const std::string&, const std::string& strParams,
                                         std::string& strResult)
{
    strResult.clear();
    Json::Value Params;
    if (!OptParamsObject(strParams, Params) || !Params.isMember("code") || !Params.isMember("base_price"))
        return false;
    const std::string strCode = OptText(Params, "code");
    if (strCode.empty())
        return false;
    // Only a JSON string is read; any other type counts as "0". atof then takes the leading number
    // and gives 0 for text without one.
    const std::string strBase = Params["base_price"].isString() ? Params["base_price"].asString() : std::string("0");
    const float fBase = float(std::atof(strBase.c_str()));
    std::string strPrice;
    // Without a view the command still succeeds, with an empty theory_price. With a view but an
    // unknown code, the price is 0 written with three decimals.
    if (m_pOptionView) {
        const bool bStock = IsStockUnderlying(m_Chain.m_pMerchSpot);
        float fPrice = 0;
        bool bFound = false;
        for (int i = 0; i < m_Chain.m_aLines.GetSize() && !bFound; ++i) {
            const auto& Line = m_Chain.m_aLines[i];
            for (const CMerch* p : {Line.pMerchCall, Line.pMerchPut}) {
                if (!p || OptU8(p->GetCode()) != strCode)
                    continue;
                fPrice = CalcTheoryPrice(fBase, p->m_MerchInfo.m_fStrikePrice, p->m_MerchInfo.m_iExpiryDate,
                                         p == Line.pMerchCall, bStock);
                bFound = true;
                break;
            }
        }
        strPrice = FormatPrice(fPrice, 3);
    }
    Json::Value Reply(Json::objectValue);
    Reply["theory_price"] = strPrice;
    strResult = OptWrite(Reply);
    return true;
}

// An unknown id is not an error: erase removes nothing and the command returns true. Only
// unreadable params or an empty id are refused.
bool CDlgOptStrategy::OnJsRecvDelWinLossCalc(int, const std::string&, const std::string&,
                                             const std::string& strParams, std::string& strResult)
{
    strResult.clear();
    Json::Value Params;
    if (!OptParamsObject(strParams, Params))
        return false;
    const std::string strId = OptText(Params, "stra_id");
    if (strId.empty())
        return false;
    m_mapWinLoss.erase(strId);
    return true;
}

// Takes a list of tables and stores each under its stra_id. A table with a known id replaces the
// old one, and of two with the same id in one list the later wins.
bool CDlgOptStrategy::OnJsRecvAddWinLossCalc(int, const std::string&, const std::string&,
                                             const std::string& strParams, std::string& strResult)
{
    strResult.clear();
    // Params that do not parse are refused like any other bad params: the page must not
    // be told its tables were kept when nothing was.
    Json::Value Params;
    if (!OptParamsObject(strParams, Params))
        return false;
    const Json::Value& Data = Params["data"];
    if (Data.isArray())
        for (const Json::Value& J : Data) {
            T_WinLossTable T = TableFromJson(J, true);
            std::string strId = T.stra_id;
            m_mapWinLoss[strId] = std::move(T);
        }
    return true;
}

// Builds the strategy completely before m_aCustom is touched, so a refused request changes
// nothing. A data member that is no array gives a strategy without legs.
bool CDlgOptStrategy::OnJsRecvAddCusStrategy(int, const std::string&, const std::string&,
                                             const std::string& strParams, std::string& strResult)
{
    strResult.clear();
    Json::Value Params;
    if (!OptParamsObject(strParams, Params) || !Params.isMember("stra_name"))
        return false;
    T_OptStrategy S;
    S.stra_name = OptText(Params, "stra_name");
    S.month = OptText(Params, "month");
    S.bPublic = false;
    if (!Params.isMember("data"))
        return true;
    const Json::Value& Data = Params["data"];
    if (Data.isArray())
        for (const Json::Value& J : Data) {
            T_OptStrategyLeg Leg;
            // An element that is no object still adds a leg with its default values, so the legs
            // keep the count and positions of the page's list.
            if (J.isObject()) {
                Leg.code = OptText(J, "code");
                Leg.strike = OptText(J, "strike");
                Leg.call = OptFlag(J, "call");
                Leg.bLong = OptFlag(J, "long");
                Leg.num = OptNum(J, "num");
            }
            S.legs.push_back(Leg);
        }
    // Saving a strategy again under its name and month replaces it (a second copy could
    // never be told apart, nor removed by the page but the first).
    for (T_OptStrategy& Old : m_aCustom)
        if (Old.stra_name == S.stra_name && Old.month == S.month) {
            Old = std::move(S);
            return true;
        }
    m_aCustom.push_back(std::move(S));
    return true;
}

bool CDlgOptStrategy::OnJsRecvDelCusStrategy(int, const std::string&, const std::string&,
                                             const std::string& strParams, std::string& strResult)
{
    strResult.clear();
    Json::Value Params;
    if (!OptParamsObject(strParams, Params) || !Params.isMember("month") || !Params.isMember("stra_name"))
        return false;
    const std::string strMonth = OptText(Params, "month");
    const std::string strName = OptText(Params, "stra_name");
    // erase invalidates the iterator, so the loop returns at once. One removal is enough because
    // OnJsRecvAddCusStrategy adds no second entry of the same name and month. Unlike an unknown
    // win/loss id, a strategy that is not found makes the command return false.
    for (auto it = m_aCustom.begin(); it != m_aCustom.end(); ++it)
        if (it->month == strMonth && it->stra_name == strName) {
            m_aCustom.erase(it);
            return true;
        }
    return false;
}
