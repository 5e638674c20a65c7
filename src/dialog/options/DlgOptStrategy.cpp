/*
 * Carries option data from the options view and the centre to the embedded page, and the user's
 * strategies back to disk. SetOptionView must run first: it registers the listener, builds m_Chain
 * and derives the file path that loading and saving depend on. OnInitDialog then reads the file
 * and registers the page commands before the browser exists. RequestQuotes turns on the price
 * flow, in which OnRealtimePrice filters each price through m_mapPriceCache and pushes real
 * changes to the page. PostNcDestroy undoes the registrations and writes the file from m_aCustom
 * and m_mapWinLoss.
 */
#include "dialog/options/DlgOptStrategy.h"

#include "cefclient/JsBridgeRegistry.h"
#include "cefclient/WndCef.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/CodeConvert.h"
#include "commonlib/FileUtil.h"
#include "commonlib/Json.h"
#include "commonlib/NumberFormat.h"
#include "commonlib/PathFactory.h"
#include "commonlib/UrlParser.h"
#include "commonlib/UserFile.h"
#include "damagedfile.h"
#include "app/PlexarApp.h"
#include "dialog/options/OptJson.h"
#include "dialog/options/OptPageUrl.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"

#include <cmath>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CDlgOptStrategy, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgOptStrategy, CDialogEx)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// The page and the JSON file hold UTF-8 while the program's strings are CString, so codes cross
// this border through this pair of helpers.
std::string OptStrategyU8(const CString& s) { return UnicodeToUtf8(s.GetString()); }
CString OptStrategyWide(const std::string& s) { return CString(Utf8ToUnicode(s).c_str()); }

// A missing contract gives 0 decimals, so callers may pass a null pointer from an incomplete
// chain.
int OptStrategyDecimals(const CMerch* pMerch) { return pMerch ? pMerch->m_MerchInfo.m_iSaveDec : 0; }

// The expiry date of a line's option: the call's, or the put's without a call.
int OptStrategyLineExpiry(const CIoViewOptionsReport::T_OptionLine& Line)
{
    const CMerch* p = Line.pMerchCall ? Line.pMerchCall : Line.pMerchPut;
    return p ? p->m_MerchInfo.m_iExpiryDate : 0;
}

} // namespace

CDlgOptStrategy::CDlgOptStrategy(CWnd* pParent) : CDialogEx(IDD, pParent, 0, 0xFFFFFF) {}

// DestroyWindow has to be called here and not left to the base class: during this destructor the
// virtual PostNcDestroy still resolves to this class, so the file is still saved and the listener
// removed.
CDlgOptStrategy::~CDlgOptStrategy()
{
    if (m_hWnd)
        DestroyWindow();
    // Still set only when PostNcDestroy has not run, for example when SetOptionView was called but
    // the window was never opened. The centre would otherwise keep a pointer to a destroyed
    // listener.
    if (m_bListening)
        if (CAbsCenterManager* pCenter = GetCenter())
            pCenter->DelDataListner(this);
    delete m_pWndCef;
    m_pWndCef = nullptr;
}

// The centre is looked up through the view on each call and never stored. The view is not owned
// and has to stay valid until the listener has been removed, because that step comes through here
// as well.
CAbsCenterManager* CDlgOptStrategy::GetCenter() const
{
    return m_pOptionView ? m_pOptionView->GetCenterManager() : nullptr;
}

void CDlgOptStrategy::SetOptionView(CIoViewOptionsReport* pView, const CString& StrCode)
{
    // Emptied first so that a null view, or a view without a centre, leaves no path.
    // LoadStrategyFile and SaveStrategyFile both return at once on an empty path.
    m_StrFilePath.Empty();
    m_pOptionView = pView;
    if (!pView)
        return;
    m_iDataListnerType = kListenerKind;
    CAbsCenterManager* pCenter = GetCenter();
    // The flag keeps a second call from registering the same listener twice.
    if (pCenter && !m_bListening) {
        pCenter->AddDataListner(this);
        m_bListening = true;
    }
    // Has to come before the path is built: the file is named by the product code that the loaded
    // chain carries, not by StrCode.
    LoadChain(StrCode, m_Chain);
    if (pCenter)
        m_StrFilePath = CPathFactory::GetOptStrategyInfoFileName(pCenter->GetUserName(), m_Chain.m_StrProductCode);
}

// ---- what the window asks of the view ----------------------------------------------------

bool CDlgOptStrategy::FindProduct(const CString& StrCode, T_OptionProduct& Product)
{
    return m_pOptionView && m_pOptionView->FindOptionUnderlying(StrCode, Product) != 0;
}

// Without a view the chain is cleared as well as refused, so no lines of an earlier chain stay
// behind. With a view, a return of 0 from the build counts as failure.
bool CDlgOptStrategy::LoadChain(const CString& StrCode, T_OptionChain& Chain)
{
    if (!m_pOptionView) {
        Chain.Clear();
        return false;
    }
    return m_pOptionView->BuildOptionChain(StrCode, Chain) != 0;
}

int CDlgOptStrategy::GetViewMonth() { return m_pOptionView ? m_pOptionView->GetChainExpiryDate() : 0; }

bool CDlgOptStrategy::FindFlatStrike(const T_OptionChain& Chain, float& fStrike, int& iIndex)
{
    // Both outputs are set to 0 before the view is asked, so the caller reads defined values even
    // when there is no view.
    fStrike = 0;
    iIndex = 0;
    return m_pOptionView && m_pOptionView->FindNearestStrikeLine(Chain, fStrike, iIndex);
}

float CDlgOptStrategy::CalcTheoryPrice(float fBase, float fStrike, int iExpiry, bool bCall, bool bStock)
{
    return m_pOptionView ? m_pOptionView->CalcTheoreticalPrice(fBase, fStrike, iExpiry, bCall, bStock) : 0.f;
}

bool CDlgOptStrategy::IsStockUnderlying(CMerch* pMerch)
{
    return m_pOptionView && m_pOptionView->IsStockUnderlying(pMerch);
}

// ---- small operations --------------------------------------------------------------------

std::string CDlgOptStrategy::FormatPrice(double fValue, int iDecimals)
{
    // Empty formatter output becomes "0", so the page does not receive an empty price text.
    const std::string strText = OptStrategyU8(Float2String(fValue, iDecimals, false, false, false));
    return strText.empty() ? std::string("0") : strText;
}

// Gives the centre's server date, in local time, as one comparable number: 7 March 2025 becomes
// 20250000 + 300 + 7 = 20250307. The result is 0 when there is no centre or no server time yet,
// and callers then compare against 0, so no date counts as past.
int CDlgOptStrategy::GetTodayDate() const
{
    CAbsCenterManager* pCenter = GetCenter();
    if (!pCenter)
        return 0;
    const CGmtTime Now = pCenter->GetServerTime();
    if (Now.GetTime() <= 0)
        return 0;
    const CTime Local = Now.ToLocalTime();
    return Local.GetYear() * 10000 + Local.GetMonth() * 100 + Local.GetDay();
}

// Finds the product's month whose number equals iMonth and appends that month's suffix to the
// underlying's code. An unknown product or month gives an empty string, which LoadMonthChain takes
// as failure.
CString CDlgOptStrategy::GetMonthCode(const CString& StrUnderlying, int iMonth)
{
    T_OptionProduct Product;
    if (!m_pOptionView || !FindProduct(StrUnderlying, Product))
        return CString();
    for (const auto& Month : Product.m_aMonths)
        if (Month.m_iMonth == iMonth)
            return StrUnderlying + Month.m_StrSuffix;
    return CString();
}

bool CDlgOptStrategy::LoadMonthChain(const std::string& strMonth)
{
    if (strMonth.empty())
        return false;
    // The month text is compared with a full expiry date, so it has to be a number of the form
    // 20250307. Text without leading digits becomes 0.
    const int iMonth = std::atoi(strMonth.c_str());
    // The first line stands for the whole chain: if its expiry already matches, the chain in
    // memory is kept and not rebuilt.
    if (m_Chain.m_aLines.GetSize() > 0 && OptStrategyLineExpiry(m_Chain.m_aLines[0]) == iMonth)
        return true;
    const CString StrCode = GetMonthCode(m_Chain.m_StrProductCode, iMonth);
    // Returning here leaves m_Chain as it was, so a request for an unknown month does not lose the
    // chain being shown.
    if (StrCode.IsEmpty())
        return false;
    return LoadChain(StrCode, m_Chain);
}

// One hold is enough to expire the table. A hold without a contract counts as expired whatever the
// date, while an option expiring today still counts as live because the test is strictly greater.
// A table with no holds never expires.
bool CDlgOptStrategy::IsWinLossTableExpired(const T_WinLossTable& Table) const
{
    if (!m_pOptionView)
        return false;
    const int iToday = GetTodayDate();
    for (const T_WinLossHold& Hold : Table.holds)
        if (!Hold.pMerch || iToday > Hold.pMerch->m_MerchInfo.m_iExpiryDate)
            return true;
    return false;
}

// Searches the option market only. Null covers an absent centre or manager, an empty code and a
// code that is not found; callers need no finer distinction.
CMerch* CDlgOptStrategy::FindOptionMerch(const std::string& strCode) const
{
    CAbsCenterManager* pCenter = GetCenter();
    CMerchManager* pManager = pCenter ? pCenter->GetMerchManager() : nullptr;
    CMerch* pMerch = nullptr;
    if (!pManager || strCode.empty() || !pManager->FindMerch(OptStrategyWide(strCode), kOptionMarketId, pMerch))
        return nullptr;
    return pMerch;
}

// ---- prices ------------------------------------------------------------------------------

void CDlgOptStrategy::ResetPriceCache()
{
    // The cache is both filter and memory: a code missing here is ignored by OnRealtimePrice, and
    // the starting value 0 makes the first non-zero price count as a change. It gathers the same
    // contracts as RequestQuotes, so a change to one list belongs in the other too.
    m_mapPriceCache.clear();
    auto add = [this](const CMerch* p) {
        if (p)
            m_mapPriceCache[p->GetCode()] = 0.f;
    };
    add(m_Chain.m_pMerchSpot);
    add(m_Chain.m_pMerchFuture);
    for (int i = 0; i < m_Chain.m_aLines.GetSize(); ++i) {
        add(m_Chain.m_aLines[i].pMerchCall);
        add(m_Chain.m_aLines[i].pMerchPut);
    }
    for (const auto& [strId, Table] : m_mapWinLoss)
        for (const T_WinLossHold& Hold : Table.holds)
            add(Hold.pMerch);
}

// Returns true only when the price of a cached code moved by more than 0.00001, and stores the new
// price then. With 2.5 cached, another 2.5 returns false and 2.6 returns true. bKnown separates an
// unknown code from an unchanged price.
bool CDlgOptStrategy::UpdateCachedPrice(const CRealtimePrice& Price, bool& bKnown)
{
    auto it = m_mapPriceCache.find(Price.m_StrMerchCode);
    if (it == m_mapPriceCache.end()) {
        bKnown = false;
        return false;
    }
    bKnown = true;
    if (it->second <= Price.m_fPriceNew + 0.00001f && Price.m_fPriceNew <= it->second + 0.00001f)
        return false;
    it->second = Price.m_fPriceNew;
    return true;
}

void CDlgOptStrategy::RequestQuotes()
{
    CAbsCenterManager* pCenter = GetCenter();
    if (!pCenter)
        return;
    // Keyed by code so that a contract found both in the chain and in a win/loss table is
    // requested once; emplace keeps the first pointer.
    std::map<CString, CMerch*> mapMerchs;
    auto add = [&mapMerchs](CMerch* p) {
        if (p)
            mapMerchs.emplace(p->GetCode(), p);
    };
    add(m_Chain.m_pMerchSpot);
    add(m_Chain.m_pMerchFuture);
    for (int i = 0; i < m_Chain.m_aLines.GetSize(); ++i) {
        add(m_Chain.m_aLines[i].pMerchCall);
        add(m_Chain.m_aLines[i].pMerchPut);
    }
    for (const auto& [strId, Table] : m_mapWinLoss)
        for (const T_WinLossHold& Hold : Table.holds)
            add(Hold.pMerch);
    // The previous set of this kind is dropped before the new one is built, so contracts of an
    // earlier month do not linger. This happens even when there is nothing new to request.
    pCenter->ClearAttendKind(kAttendKind);
    m_bQuotesOn = true;
    if (mapMerchs.empty())
        return;
    CMmiReqRealtimePrice Req;
    CSmartAttendMerchArray aAttends;
    for (const auto& [StrCode, pMerch] : mapMerchs) {
        AddRequestMerch(Req, pMerch->GetKey());
        aAttends.Add(CSmartAttendMerch(pMerch, kAttendDataFlag));
    }
    pCenter->SetAttendMerchs(aAttends, kAttendKind);
    pCenter->RequestData(Req, -1, 0);
    pCenter->OnAttendChanged();
}

void CDlgOptStrategy::OnRealtimePrice(const CRealtimePrice& Price, long, long, bool)
{
    // Prices can arrive as soon as the listener is registered, before the page has asked for
    // quotes; those are dropped without touching the cache.
    if (!m_bQuotesOn)
        return;
    bool bKnown = false;
    if (!UpdateCachedPrice(Price, bKnown) || !bKnown)
        return;
    // The cache is keyed by code alone, so the market is compared here too before a price is taken
    // as that of the spot or the future.
    auto same = [&Price](const CMerch* p) {
        return p && p->GetMarketId() == Price.m_iMarketId && p->GetCode() == Price.m_StrMerchCode;
    };
    if (same(m_Chain.m_pMerchSpot)) {
        SendBasePrice(false, OptStrategyDecimals(m_Chain.m_pMerchSpot), Price);
    } else if (same(m_Chain.m_pMerchFuture)) {
        SendBasePrice(true, OptStrategyDecimals(m_Chain.m_pMerchFuture), Price);
    } else if (Price.m_iMarketId == kOptionMarketId) {
        // Option prices take their decimals from the call of the chain's first line, including
        // options that belong only to a win/loss table. Without a line or a call, 0 decimals are
        // used.
        const int iDec = m_Chain.m_aLines.GetSize() > 0 ? OptStrategyDecimals(m_Chain.m_aLines[0].pMerchCall) : 0;
        SendOptQuote(Price, iDec);
    }
}

void CDlgOptStrategy::ExecutePageFunction(const char* pszName, const Json::Value& Params)
{
    if (!m_pWndCef || !m_pWndCef->GetSafeHwnd())
        return;
    CJsBridgeRegistry::Instance()->ExecuteJs(CString(pszName), Params, m_pWndCef->GetBrowserId());
}

void CDlgOptStrategy::SendBasePrice(bool bFuture, int iDecimals, const CRealtimePrice& Price)
{
    Json::Value Params(Json::objectValue);
    Params["future"] = bFuture;
    Params["new_price"] = FormatPrice(Price.m_fPriceNew, iDecimals);
    ExecutePageFunction("SendBasePrice", Params);
}

void CDlgOptStrategy::SendOptQuote(const CRealtimePrice& Price, int iDecimals)
{
    if (!m_pOptionView)
        return;
    Json::Value Params(Json::objectValue);
    Params["code"] = OptStrategyU8(Price.m_StrMerchCode);
    Params["new_price"] = FormatPrice(Price.m_fPriceNew, iDecimals);
    Params["prev_close"] = FormatPrice(Price.m_fPricePrevClose, iDecimals);
    ExecutePageFunction("SendOptQuote", Params);
}

// ---- the strategy file -------------------------------------------------------------------

T_OptStrategyLeg CDlgOptStrategy::LegFromJson(const Json::Value& Value)
{
    T_OptStrategyLeg Leg;
    if (!Value.isObject())
        return Leg;
    Leg.code = OptText(Value, "code");
    Leg.strike = OptText(Value, "strike");
    Leg.call = OptFlag(Value, "call");
    Leg.bLong = OptFlag(Value, "long");
    Leg.bShort = OptFlag(Value, "short");
    Leg.num = OptNum(Value, "num");
    return Leg;
}

Json::Value CDlgOptStrategy::LegToJson(const T_OptStrategyLeg& Leg, bool bWithShort)
{
    Json::Value J(Json::objectValue);
    J["code"] = Leg.code;
    J["strike"] = Leg.strike;
    J["call"] = Leg.call;
    J["long"] = Leg.bLong;
    if (bWithShort)
        J["short"] = Leg.bShort;
    J["num"] = Leg.num;
    return J;
}

Json::Value CDlgOptStrategy::TableToJson(const T_WinLossTable& Table, bool bInfoKey)
{
    Json::Value J(Json::objectValue);
    J["stra_id"] = Table.stra_id;
    J["stra_name"] = Table.stra_name;
    Json::Value Holds(Json::arrayValue);
    for (const T_WinLossHold& H : Table.holds) {
        Json::Value K(Json::objectValue);
        K["code"] = H.code;
        K["month_code"] = H.month_code;
        K["strike"] = H.strike;
        K["call"] = H.call;
        K["long"] = H.bLong;
        K["num"] = H.num;
        K["open_price"] = H.open_price;
        K["win"] = H.win;
        Holds.append(K);
    }
    J[bInfoKey ? "info" : "hold"] = Holds;
    return J;
}

// Rebuilds a table from JSON and looks up each hold's contract again, since pointers are not
// stored. A value that is not an object gives an empty table, and a missing or malformed hold list
// gives a table without holds.
T_WinLossTable CDlgOptStrategy::TableFromJson(const Json::Value& Value, bool bInfoKey) const
{
    T_WinLossTable Table;
    if (!Value.isObject())
        return Table;
    Table.stra_id = OptText(Value, "stra_id");
    Table.stra_name = OptText(Value, "stra_name");
    const Json::Value& Holds = Value[bInfoKey ? "info" : "hold"];
    if (!Holds.isArray())
        return Table;
    for (const Json::Value& H : Holds) {
        T_WinLossHold Hold;
        // An entry that is not an object is still added, with an empty code and so no contract.
        // IsWinLossTableExpired then reports the table as expired, and ReadStrategyText leaves out
        // the whole table rather than showing part of it.
        if (H.isObject()) {
            Hold.code = OptText(H, "code");
            Hold.month_code = OptText(H, "month_code");
            Hold.strike = OptText(H, "strike");
            Hold.open_price = OptText(H, "open_price");
            Hold.win = OptText(H, "win");
            Hold.call = OptFlag(H, "call");
            Hold.bLong = OptFlag(H, "long");
            Hold.num = OptNum(H, "num");
        }
        Hold.pMerch = FindOptionMerch(Hold.code);
        Table.holds.push_back(std::move(Hold));
    }
    return Table;
}

// Only the user's own strategies and the tables are written; m_aPublic is not. The "code" member
// has to stay, because ReadStrategyText rejects a document without it.
std::string CDlgOptStrategy::StrategyFileText() const
{
    Json::Value Root(Json::objectValue);
    Root["code"] = OptStrategyU8(m_Chain.m_StrProductCode);
    Json::Value Models(Json::arrayValue);
    for (const T_OptStrategy& S : m_aCustom) {
        Json::Value M(Json::objectValue);
        M["stra_name"] = S.stra_name;
        M["month"] = S.month;
        M["public"] = S.bPublic;
        Json::Value Detail(Json::arrayValue);
        for (const T_OptStrategyLeg& L : S.legs)
            Detail.append(LegToJson(L, true));
        M["detail"] = Detail;
        Models.append(M);
    }
    Root["stra_model"] = Models;
    Json::Value Tables(Json::arrayValue);
    for (const auto& [strId, T] : m_mapWinLoss)
        Tables.append(TableToJson(T, false));
    Root["winloss_table"] = Tables;
    std::string strText = Json::FastWriter().write(Root);
    // FastWriter ends its output with a line feed, which is removed so that the text is the bare
    // document.
    if (!strText.empty() && strText.back() == '\n')
        strText.pop_back();
    return strText;
}

void CDlgOptStrategy::SaveStrategyFile()
{
    if (m_StrFilePath.IsEmpty())
        return;
    _tcheck_if_mkdir(m_StrFilePath.GetString());
    const std::string strText = StrategyFileText();
    SaveToFile(m_StrFilePath.GetString(), strText.data(), strText.size(), false);
}

bool CDlgOptStrategy::ReadStrategyText(const std::string& strText)
{
    Json::Value Root;
    // Rejection happens before either list is touched. Beyond this point, missing or mistyped
    // sections are skipped and the document still counts as valid.
    if (!Json::Reader().parse(strText, Root, true) || !Root.isObject() || !Root.isMember("code"))
        return false;
    const int iToday = GetTodayDate();
    const Json::Value& Models = Root["stra_model"];
    if (Models.isArray())
        for (const Json::Value& M : Models) {
            if (!M.isObject())
                continue;
            T_OptStrategy S;
            S.stra_name = OptText(M, "stra_name");
            S.month = OptText(M, "month");
            S.bPublic = OptFlag(M, "public");
            if (M["detail"].isArray())
                for (const Json::Value& L : M["detail"])
                    S.legs.push_back(LegFromJson(L));
            // A strategy is kept through its expiry day: with today 20250307, month 20250307 stays
            // and 20250306 is dropped. Dropped entries also vanish from the file at the next save,
            // which writes only what is in memory.
            if (std::atoi(S.month.c_str()) >= iToday)
                m_aCustom.push_back(std::move(S));
        }
    const Json::Value& Tables = Root["winloss_table"];
    if (Tables.isArray())
        for (const Json::Value& J : Tables) {
            T_WinLossTable T = TableFromJson(J, false);
            // Tables are keyed by id, so a later table with the same id replaces the earlier one.
            if (!IsWinLossTableExpired(T))
                m_mapWinLoss[T.stra_id] = std::move(T);
        }
    return true;
}

void CDlgOptStrategy::LoadStrategyFile()
{
    if (m_StrFilePath.IsEmpty() || !m_pOptionView)
        return;
    // Cleared before reading, so both lists are empty if the file is absent or cannot be loaded.
    m_mapWinLoss.clear();
    m_aCustom.clear();
    std::string strText;
    if (ReadUserFile(m_StrFilePath.GetString(), strText) != EUserFile::Loaded)
        return;  // none yet, or set aside (the user told)
    if (!ReadStrategyText(strText)) {
        // Kept for the user, never written over: the next close writes a new file.
        m_mapWinLoss.clear();
        m_aCustom.clear();
        platform::sys::SetAsideDamagedFile(m_StrFilePath.GetString());
    }
}

// ---- the window --------------------------------------------------------------------------

void CDlgOptStrategy::DoDataExchange(CDataExchange* pDX) { CDialogEx::DoDataExchange(pDX); }

BOOL CDlgOptStrategy::OnInitDialog()
{
    // The file and the commands come before the browser is created, so the page's first requests
    // find the handlers and the user's data in place.
    LoadStrategyFile();
    RegisterOptStrategyJsCommands(this);
    MoveWindow(0, 0, 1200, 750);
    CenterWindow();
    SetWindowTextEx(LgConvertTS(L"期权策略"));
    const CString StrUrl = OwnPageUrl(L"alias://optStrategy");
    const int b = GetFrameWidth();
    m_pWndCef = new CWndCef;
    m_pWndCef->SetBackColor(GetBkgndColor());
    CRect rcClient;
    GetClientRect(&rcClient);
    // An empty client area falls back to a size worked out from the 1200 by 750 window: with a
    // frame width of 8 it is 1185 by 712.
    m_pWndCef->Create(kWndCefId, this, rcClient.IsRectEmpty() ? CRect(0, 0, 1200 - 2 * b + 1, 750 - b - 30) : rcClient,
                      StrUrl);
    return TRUE;
}

// Runs once the window is gone. The page's commands are removed first, so no later page call
// reaches this object, and clearing m_bListening keeps the destructor from removing the listener
// again. Saving needs only the members, not the page.
void CDlgOptStrategy::PostNcDestroy()
{
    UnregisterJsBridgeWindow(static_cast<CWnd*>(this));
    if (m_bListening) {
        if (CAbsCenterManager* pCenter = GetCenter())
            pCenter->DelDataListner(this);
        m_bListening = false;
    }
    SaveStrategyFile();
    CDialogEx::PostNcDestroy();
}

void CDlgOptStrategy::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    // Sizing also happens while OnInitDialog moves the window, before the browser has been
    // created, hence both checks.
    if (m_pWndCef && m_pWndCef->GetSafeHwnd())
        m_pWndCef->MoveWindow(0, 0, cx, cy);
}

void CDlgOptStrategy::OnPaint()
{
    // The page covers the client area, so nothing is drawn, but the area must be validated or
    // Windows would keep sending WM_PAINT.
    ValidateRect(nullptr);
}

// Reporting the background as erased keeps Windows from filling it behind the page, which would
// flicker on resizing.
BOOL CDlgOptStrategy::OnEraseBkgnd(CDC*) { return TRUE; }
