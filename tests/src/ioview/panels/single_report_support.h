// The extended Hong Kong panel under test: a small merchandise directory behind a center
// manager whose clock, brokers and spread steps the test sets, and a panel that records the
// requests, menus and frame calls it would make.
#pragma once

#include "app/stub_center.h"
#include "ctrlpack/NewMenu.h"
#include "ioview/panels/IoViewSingleReportEx.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "stores/FavBrokerStore.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <typeinfo>
#include <vector>

namespace hkpanel {

namespace pt = platform::test;

// 2026-12-17 (a Thursday) at a market time.
inline CGmtTime At(int hhmm, int ss = 0)
{
    // hhmm is split by its decimal digits: 1400 gives 14 and 0, 930 gives 9 and 30. Write morning
    // times without a leading zero, since C++ reads a literal such as 0100 as octal.
    return GmtTimeFromMarketTime(2026, 12, 17, hhmm / 100, hhmm % 100, ss);
}

// The CW2A converter is a temporary that owns the UTF-8 buffer until the end of the full
// expression, so the bytes are copied into the returned string before it goes. Keeping the raw
// pointer instead would leave it dangling.
inline std::string U8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

// The Hong Kong markets of the embedded market, with a few merchandise of each.
class PanelCenter : public apptest::StubCenter {
public:
    // Built top down, because AddMarket needs the breed and AddMerch needs the market. The
    // pointers used here belong to m_Merchs.
    PanelCenter()
    {
        CBreed* pBreed = m_Merchs.AddBreed(2, L"香港");
        // Every market gets the same two sessions and differs in id, name, report type and
        // decimals. The decimals matter twice, as AddMerch copies them from the market into each
        // merchandise.
        auto Market = [&](int iId, const wchar_t* pszName, E_ReportType eType, int iDec) {
            CMarketInfo Info;
            Info.m_iMarketId = iId;
            Info.m_StrCnName = pszName;
            Info.m_eMarketReportType = eType;
            Info.m_iBreedId = 2;
            Info.m_iSaveDec = iDec;
            // 09:30-12:00 and 13:00-16:00 Hong Kong time, in minutes after 00:00 UTC.
            Info.m_OpenCloseTimes.Add(T_OpenCloseTime(90, 240));
            Info.m_OpenCloseTimes.Add(T_OpenCloseTime(300, 480));
            return m_Merchs.AddMarket(*pBreed, Info);
        };
        CMarket* pStocks = Market(2002, L"港股主板", ERTStockHk, 3);
        CMarket* pWarrants = Market(2003, L"港股认股证", ERTWarrantHk, 3);
        CMarket* pContracts = Market(2004, L"港股牛熊证", ERTWarrantHk, 3);
        CMarket* pIndexes = Market(2005, L"港股指数", ERTExpForeign, 2);
        const DWORD dwPanel = CMerchInfo::EMFHkPanel;
        // The four regular stocks cover each mix of the two extra flags: 00001 has neither, 00005
        // only EMFCas, 00700 both and 09988 only EMFVcm. The last argument is the lot size, also
        // varied so that a mixed-up lot shows.
        AddMerch(*pStocks, L"00001", L"长和", dwPanel, 500);
        AddMerch(*pStocks, L"00005", L"汇丰控股", dwPanel | CMerchInfo::EMFCas, 400);
        AddMerch(*pStocks, L"00700", L"腾讯控股", dwPanel | CMerchInfo::EMFCas | CMerchInfo::EMFVcm, 100);
        AddMerch(*pStocks, L"09988", L"阿里巴巴-W", dwPanel | CMerchInfo::EMFVcm, 100);
        AddMerch(*pStocks, L"00002", L"中电控股", 0, 500);  // not one the panel shows
        // The code holds a quote, an ampersand and an angle bracket, which need escaping wherever
        // a code is written into XML or HTML.
        AddMerch(*pStocks, L"a\"&<b", L"符号", dwPanel, 100);
        AddMerch(*pWarrants, L"13502", L"腾讯摩通六甲购A", dwPanel, 10000);
        AddMerch(*pWarrants, L"14218", L"腾讯瑞银七乙沽A", dwPanel, 10000);
        AddMerch(*pContracts, L"50123", L"恒指法兴六七牛Y", dwPanel, 10000);
        AddMerch(*pIndexes, L"HSI", L"恒生指数", 0, 1);
        AddMerch(*pIndexes, L"HSCEI", L"国企指数", 0, 1);
        // The clock starts inside the afternoon session (13:00-16:00) and stands still until a
        // test assigns m_Time.
        m_Time = At(1400);
    }
    // The English name is simply the code, so a test can tell which of the two names is in use.
    // The market must already carry its m_iSaveDec, which is read here once.
    CMerch* AddMerch(CMarket& Market, const wchar_t* pszCode, const wchar_t* pszName, DWORD dwFlag, int iLot)
    {
        CMerchInfo Info;
        Info.m_iMarketId = Market.GetMarketId();
        Info.m_StrMerchCode = pszCode;
        Info.m_StrMerchCnName = pszName;
        Info.m_StrMerchEnName = pszCode;
        Info.m_dwFlag = dwFlag;
        Info.m_iVolScale = iLot;
        Info.m_iSaveDec = Market.m_MarketInfo.m_iSaveDec;
        return m_Merchs.AddMerch(Market, Info);
    }
    CMerch* Merch(int iMarketId, const wchar_t* pszCode) { return m_Merchs.FindMerch(pszCode, iMarketId); }

    CMerchManager* GetMerchManager() override { return &m_Merchs; }
    CGmtTime GetServerTime() const override { return m_Time; }
    void OnAttendChanged() override { ++attendChanges; }
    using apptest::StubCenter::RequestData;
    // Logs the dynamic type of the request. The spelling of typeid names depends on the compiler,
    // so compare entries with typeid(X).name() and not with literal text. The result is the new
    // length of the log: 1 for the first request, 2 for the second.
    int RequestData(const CMmiCommBase& Req, int, int) override
    {
        sent.push_back(typeid(Req).name());
        return int(sent.size());
    }
    // For an unknown number Info keeps what the caller had in it; only the result tells the two
    // cases apart.
    BOOL GetBrokerByNo(int iBrokerNo, CBrokerInfo& Info) const override
    {
        const auto it = brokers.find(iBrokerNo);
        if (it == brokers.end())
            return FALSE;
        Info = it->second;
        return TRUE;
    }
    // The map is walked in ascending number, so of two brokers with the same name the lower number
    // wins. An empty name finds nothing, even if a broker was added without a name.
    BOOL GetBrokerByName(const CString& StrName, CBrokerInfo& Info) const override
    {
        for (const auto& [no, b] : brokers)
            if (b.m_StrName == StrName && !StrName.IsEmpty()) {
                Info = b;
                return TRUE;
            }
        return FALSE;
    }
    // Market and type are ignored: any price above zero gets the step of its side, and zero or
    // less gets 0. With the defaults, a price of 300 gives 0.2 for both sides until a test sets
    // buyStep and sellStep apart.
    float GetSpreadStep(int, int, float fPrice, BOOL bBuy) const override
    {
        return fPrice <= 0 ? 0.f : bBuy ? buyStep : sellStep;
    }
    // Adding a number again replaces the earlier broker.
    void AddBroker(int iNo, const wchar_t* pszName)
    {
        CBrokerInfo b;
        b.m_iBrokerNo = iNo;
        b.m_StrName = pszName;
        brokers[iNo] = b;
    }

    CMerchManager m_Merchs;
    CGmtTime m_Time;
    std::vector<std::string> sent;
    int attendChanges = 0;
    std::map<int, CBrokerInfo> brokers;
    float buyStep = 0.2f, sellStep = 0.2f;
};

// One item of a tracked menu: "pop-up/item" texts, id, tick, greyed.
struct MenuItem {
    // The whole path from the top menu, with "/" between levels.
    CString text;
    UINT id = 0;
    bool popup = false;
    bool checked = false;
    bool grayed = false;
};

// Walks depth first, so a pop-up's own entry comes directly before those of its items and the list
// keeps the order seen on screen.
inline void FlattenMenu(CNewMenu& Menu, const CString& StrPrefix, std::vector<MenuItem>& out)
{
    for (int i = 0; i < int(Menu.GetMenuItemCount()); ++i) {
        // An item without data of its own still gets an entry, with the bare prefix as its text,
        // so no position is dropped.
        CNewMenuItemData* pData = Menu.FindMenuItem(UINT(i), MF_BYPOSITION);
        const CString StrText = StrPrefix + (pData ? pData->m_szMenuText : CString());
        const UINT nState = Menu.GetMenuState(UINT(i), MF_BYPOSITION);
        if (CNewMenu* pSub = Menu.GetSubMenu(i)) {
            // A pop-up has no command id (GetMenuItemID would give UINT(-1)), so it is stored with
            // id 0, and its tick and grey state are not recorded.
            out.push_back({StrText, 0, true, false, false});
            FlattenMenu(*pSub, StrText + L"/", out);
        } else {
            out.push_back({StrText, Menu.GetMenuItemID(i), false, (nState & MF_CHECKED) != 0, (nState & MF_GRAYED) != 0});
        }
    }
}

// Pop-ups are passed over because they all carry id 0. The pointer refers into items and holds
// only while that vector is unchanged.
inline const MenuItem* FindMenuId(const std::vector<MenuItem>& items, UINT id)
{
    for (const MenuItem& it : items)
        if (!it.popup && it.id == id)
            return &it;
    return nullptr;
}

// Needs the full path, such as "pop-up/item", and finds pop-ups too; the first of equal texts is
// returned.
inline const MenuItem* FindMenuText(const std::vector<MenuItem>& items, const CString& text)
{
    for (const MenuItem& it : items)
        if (it.text == text)
            return &it;
    return nullptr;
}

// The panel with what it would send, track and tell the frame kept for the test.
class ProbedPanel : public CIoViewSingleReportEx {
public:
    struct T_Sent {
        std::string kind;
        bool force = false;
        // Stays -1 for kinds that record no market: oddlot, freetext, summary and other.
        int market = -1;
        CString code;
        // Its meaning goes with the kind: the front count for ticks, the breed id for broker, the
        // first broker number (or -1 if there is none) for brokerbuysell, otherwise 0.
        int count = 0;
    };
    std::vector<T_Sent> sentRequests;
    std::vector<std::vector<MenuItem>> menus;
    std::vector<CMerch*> frameMerchs;
    CString frameBroker;
    // Only decides what the two frame broker calls return; the broker text is stored and handed
    // out either way.
    bool hasFrame = true;
    bool recordOnly = true;  // requests are recorded, not sent

    using CIoViewSingleReportEx::OnBrokerCommand;
    using CIoViewSingleReportEx::OnBrokerMarketCommand;
    using CIoViewSingleReportEx::OnTimer;

    int Count(const char* pszKind) const
    {
        int n = 0;
        for (const T_Sent& s : sentRequests)
            n += s.kind == pszKind;
        return n;
    }
    std::vector<std::string> Kinds() const
    {
        std::vector<std::string> v;
        for (const T_Sent& s : sentRequests)
            v.push_back(s.kind);
        return v;
    }

protected:
    // The first cast that succeeds names the request. A branch for a class derived from one
    // already tested must therefore stand before it, or the request is logged under the base's
    // kind.
    DWORD SendViewRequest(CMmiCommBase& Req, bool bForce) override
    {
        T_Sent s;
        s.force = bForce;
        if (auto* p = dynamic_cast<CMmiReqRealtimePrice*>(&Req))
            s.kind = "price", s.market = p->m_iMarketId, s.code = p->m_StrMerchCode;
        else if (auto* p = dynamic_cast<CMmiReqMerchTimeSales*>(&Req))
            s.kind = "ticks", s.market = p->m_iMarketId, s.code = p->m_StrMerchCode, s.count = p->m_iFrontCount;
        else if (auto* p = dynamic_cast<CMmiReqSpreatTable*>(&Req))
            s.kind = "spread", s.market = p->m_iMarketId;
        else if (auto* p = dynamic_cast<CMmiReqRealtimeLevel2*>(&Req))
            s.kind = "level2", s.market = p->m_iMarketId, s.code = p->m_StrMerchCode;
        else if (auto* p = dynamic_cast<CMmiReqPublicFile*>(&Req))
            s.kind = "file", s.market = p->m_iMarketId, s.code = p->m_StrMerchCode;
        else if (auto* p = dynamic_cast<CMmiReqLinkMerch*>(&Req))
            s.kind = "link", s.market = p->m_iMarketId, s.code = p->m_StrMerchCode;
        else if (dynamic_cast<CMmiReqOddLot*>(&Req))
            s.kind = "oddlot";
        else if (dynamic_cast<CMmiReqFreeText*>(&Req))
            s.kind = "freetext";
        else if (dynamic_cast<CMmiReqMerchSummary*>(&Req))
            s.kind = "summary";
        else if (auto* p = dynamic_cast<CMmiReqBroker*>(&Req))
            s.kind = "broker", s.market = p->m_iMarketId, s.count = p->m_iBreedId;
        else if (auto* p = dynamic_cast<CMmiReqBrokerBuySell*>(&Req))
            s.kind = "brokerbuysell", s.market = p->m_aMarkets.GetSize() ? p->m_aMarkets[0] : -1,
            s.count = p->m_aBrokers.GetSize() ? p->m_aBrokers[0] : -1;
        else
            s.kind = "other";
        // Logged before recordOnly is looked at, so Count and Kinds see the request in both modes.
        sentRequests.push_back(s);
        if (recordOnly)
            return 1;
        return CIoViewSingleReportEx::SendViewRequest(Req, bForce);
    }
    // The menu is flattened into copies at once, since it belongs to the caller, and it is never
    // shown: tracking a real one would block the test waiting for input.
    void TrackContextMenu(CNewMenu& Menu, CPoint, CWnd*) override
    {
        std::vector<MenuItem> items;
        FlattenMenu(Menu, CString(), items);
        menus.push_back(items);
    }
    void NotifyFrameMerchChanged(CMerch* pMerch) override { frameMerchs.push_back(pMerch); }
    bool SetFrameBroker(const CString& StrBroker) override
    {
        frameBroker = StrBroker;
        return hasFrame;
    }
    bool GetFrameBroker(CString& StrBroker) override
    {
        StrBroker = frameBroker;
        return hasFrame;
    }
};

// A panel in a pop-up over the small directory, made as the framework makes it (center
// manager first, then the window, then the deferred start).
class PanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store is a singleton shared by all tests of the process, so it is emptied both
        // before and after each one.
        CFavBrokerStore::Instance()->Clear();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 1100, 640, nullptr,
                                    nullptr));
        Make(panel);
    }
    void TearDown() override
    {
        // The child window goes before its parent, then the pump handles messages still queued,
        // and only then is the center manager taken from the panel.
        panel.DestroyWindow();
        parent.DestroyWindow();
        pt::Pump();
        panel.SetCenterManager(nullptr);
        CFavBrokerStore::Instance()->Clear();
    }
    // A failed ASSERT_TRUE leaves only this function, so a test that builds a second panel runs on
    // after a failure unless it checks for one. Give such a panel an id of its own.
    void Make(ProbedPanel& p, int id = 1, CRect rc = CRect(0, 0, 1100, 640))
    {
        p.SetCenterManager(&center);
        ASSERT_TRUE(p.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, rc, &parent, UINT(id)));
        pt::Pump();  // the deferred start
    }
    // Gives null for a code not in the directory; Show and Price dereference their merchandise, so
    // pass them only ones that exist.
    CMerch* M(int iMarketId, const wchar_t* pszCode) { return center.Merch(iMarketId, pszCode); }
    void Show(CMerch* pMerch, ProbedPanel* p = nullptr)
    {
        (p ? p : &panel)->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
    }
    CString Text(int r, int c) { return panel.GetGrid().GetItemText(r, c); }
    // The text the cell shows: its merged range's top-left cell's.
    CString Shown(int r, int c)
    {
        // In a merged range only the top-left cell's text is displayed. With rows 2-3 merged in
        // column 0, Shown(3, 0) reads cell (2, 0), while Text(3, 0) reads the covered cell itself.
        const CCellID id = panel.GetGrid().GetMergeCellID(CCellID(r, c));
        return panel.GetGrid().GetItemText(id.row, id.col);
    }
    // Creates the price record on first use, so a test can fill it without any market reply.
    // Writing to it does not itself tell the panel.
    CRealtimePrice& Price(CMerch* pMerch) { return *pMerch->GetOrCreateRealtimePrice(); }

    // Declared first so that it is destroyed last, after the panel and the parent that may still
    // refer to it.
    PanelCenter center;
    CWnd parent;
    ProbedPanel panel;
};

} // namespace hkpanel
