/*
 * Turns a JSON reply into new-stock records and swaps them in for the listed or the unlisted list,
 * then tells the registered listeners. Parsing fills a local vector first, and the shared lists
 * change only once the whole reply has been accepted. The single instance is a hidden window,
 * created on first use, which belongs to the thread that first asks for it.
 */
#include "ioview/report/NewStockManager.h"

#include "commonlib/CodeConvert.h"
#include "commonlib/Json.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CNewStockManager, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// The const operator[] of jsoncpp yields a null value for a missing key, so a missing or non-text
// field reads as an empty string.
CString NsmText(const Json::Value& e, const char* pszKey)
{
    const Json::Value& v = e[pszKey];
    return v.isString() ? CString(Utf8ToUnicode(v.asString()).c_str()) : CString();
}

float NsmFloat(const Json::Value& e, const char* pszKey)
{
    const Json::Value& v = e[pszKey];
    return v.isNumeric() ? float(v.asDouble()) : 0.f;
}

int64_t NsmInt64(const Json::Value& e, const char* pszKey)
{
    const Json::Value& v = e[pszKey];
    // Values above the signed 64-bit range go through the unsigned getter, because asInt64 refuses
    // them. A fractional number is cut towards zero and anything else gives 0.
    if (v.isIntegral())
        return v.isUInt64() && !v.isInt64() ? int64_t(v.asUInt64()) : int64_t(v.asInt64());
    if (v.isNumeric())
        return int64_t(v.asDouble());
    return 0;
}

}  // namespace

CNewStockManager* CNewStockManager::Instance()
{
    static CNewStockManager s_Manager;
    // The window is created again if it has been destroyed in the meantime.
    if (!::IsWindow(s_Manager.GetSafeHwnd()))
        s_Manager.CreateEx(0, L"Static", L"ChooseStock", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0);
    return &s_Manager;
}

CNewStockManager::~CNewStockManager()
{
    // The window base destroys the hidden window while the UI thread still has it.
    m_aNotify.clear();
}

void CNewStockManager::OnTimer(UINT_PTR nIDEvent)
{
    CWnd::OnTimer(nIDEvent);
}

bool CNewStockManager::ParseReply(const std::string& strJson, bool bListed)
{
    // Read into a list of its own: a bad reply keeps what the views show.
    Json::Value root;
    Json::Reader reader;
    if (!reader.parse(strJson, root, false) || !root.isObject())
        return false;
    if (!root.isMember("code") || !root.isMember("result") || !root.isMember("message"))
        return false;
    const Json::Value& code = root["code"];
    if (!code.isIntegral() || code.asInt64() != 0)
        return false;
    const Json::Value& result = root["result"];
    if (!result.isObject() || !result.isMember("records") || !result["records"].isArray())
        return false;
    const Json::Value& records = result["records"];
    std::vector<T_NewStockInfo> aRead;
    aRead.reserve(records.size());
    for (Json::ArrayIndex i = 0; i < records.size(); ++i) {
        const Json::Value& e = records[i];
        // An entry that is no object is skipped without rejecting the reply.
        if (!e.isObject())
            continue;
        T_NewStockInfo s;
        if (e["pub_total"].isIntegral())
            s.m_iPubTotal = int32_t(e["pub_total"].asInt64());
        s.m_fPurchaseLimit = NsmFloat(e, "purchase_limit");
        s.m_fFirstDayClose = NsmFloat(e, "first_day_close_price");
        s.m_fPubPrice = NsmFloat(e, "pub_price");
        s.m_fPubWinRate = NsmFloat(e, "pub_win_rate");
        s.m_fIndustryWinRate = NsmFloat(e, "industry_win_rate");
        s.m_StrCode = NsmText(e, "code");
        s.m_StrPurchaseCode = NsmText(e, "purchase_code");
        s.m_StrName = NsmText(e, "stock_name");
        // Only the low 32 bits are kept: 4294967297 becomes 1.
        s.m_iNetPubTotal = int32_t(uint32_t(uint64_t(NsmInt64(e, "net_pub_total")) & 0xFFFFFFFFu));
        // Milliseconds become whole seconds, 1700000000123 giving 1700000000; a missing date stays
        // 0.
        s.m_iPurchaseDate = NsmInt64(e, "purchase_date") / 1000;
        s.m_iListedDate = NsmInt64(e, "listed_date") / 1000;
        s.m_iSignDate = NsmInt64(e, "sign_date") / 1000;
        aRead.push_back(std::move(s));
    }
    (bListed ? m_aListed : m_aUnlisted).swap(aRead);
    (bListed ? m_bHasListed : m_bHasUnlisted) = true;
    // A listener may leave the list while it is told.
    const std::vector<CNewStockNotify*> aNotify = m_aNotify;
    // The copy keeps the loop valid, and the search in the live list avoids calling a listener
    // that an earlier one removed. A listener added meanwhile waits for the next reply.
    for (CNewStockNotify* p : aNotify)
        if (std::find(m_aNotify.begin(), m_aNotify.end(), p) != m_aNotify.end())
            p->OnNewStockDataChanged();
    return true;
}

void CNewStockManager::AddNotify(CNewStockNotify* pNotify)
{
    // Adding a listener twice has no effect, so it is told once per reply.
    if (pNotify && std::find(m_aNotify.begin(), m_aNotify.end(), pNotify) == m_aNotify.end())
        m_aNotify.push_back(pNotify);
}

void CNewStockManager::RemoveNotify(CNewStockNotify* pNotify)
{
    m_aNotify.erase(std::remove(m_aNotify.begin(), m_aNotify.end(), pNotify), m_aNotify.end());
}

void CNewStockManager::Reset()
{
    // No listener is told of the emptying.
    m_aListed.clear();
    m_aUnlisted.clear();
    m_bHasListed = m_bHasUnlisted = false;
}
