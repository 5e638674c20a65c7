// The Hong Kong single-security panel under test: the small Hong Kong directory of the
// extended panel's tests behind a center manager whose clock, brokers and spread steps the
// test sets, and a panel that records the requests, menus and frame calls it would make.
#pragma once

#include "../panels/single_report_support.h"
#include "ioview/hk/IoViewBigLucky.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/RealtimeLevel2.h"

namespace biglucky {

using hkpanel::At;
using hkpanel::FindMenuId;
using hkpanel::FindMenuText;
using hkpanel::FlattenMenu;
using hkpanel::MenuItem;
using hkpanel::PanelCenter;
using hkpanel::U8;
namespace pt = platform::test;

class ProbedBigLucky : public CIoViewBigLucky {
public:
    struct T_Sent {
        std::string kind;
        bool force = false;
        int market = -1;
        CString code;
        int count = 0;
    };
    std::vector<T_Sent> sentRequests;
    std::vector<std::vector<MenuItem>> menus;
    std::vector<CMerch*> frameMerchs;
    CString frameBroker;
    bool hasFrame = true;
    bool hasDocument = true;
    int favDialogs = 0;
    bool recordOnly = true;  // requests are recorded, not sent

    using CIoViewBigLucky::OnBrokerCommand;
    using CIoViewBigLucky::OnBrokerKindCommand;
    using CIoViewBigLucky::OnMainGridDblClk;
    using CIoViewBigLucky::OnBrokerGridDblClk;
    using CIoViewBigLucky::OnMainGridSelChanging;
    using CIoViewBigLucky::OnTimer;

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
    // A grid notification of the main grid (or of a broker grid) at a cell.
    void Notify(UINT nId, int r, int c, bool bDblClk)
    {
        NM_GRIDVIEW nm = {};
        nm.hdr.idFrom = nId;
        nm.iRow = r;
        nm.iColumn = c;
        LRESULT lr = 0;
        if (!bDblClk)
            OnMainGridSelChanging(&nm.hdr, &lr);
        else if (nId == kGridMainId)
            OnMainGridDblClk(&nm.hdr, &lr);
        else
            OnBrokerGridDblClk(&nm.hdr, &lr);
    }

protected:
    DWORD SendViewRequest(CMmiCommBase& Req, BOOL bForce) override
    {
        T_Sent s;
        s.force = bForce != FALSE;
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
        else if (auto* p = dynamic_cast<CMmiReqMerchKLine*>(&Req))
            s.kind = "kline", s.market = p->m_iMarketId, s.count = p->m_iFrontCount;
        else if (auto* p = dynamic_cast<CMmiReqBrokerBuySell*>(&Req))
            s.kind = "brokerbuysell", s.market = p->m_aMarkets.GetSize() ? p->m_aMarkets[0] : -1,
            s.count = p->m_aBrokers.GetSize() ? p->m_aBrokers[0] : -1;
        else
            s.kind = "other";
        sentRequests.push_back(s);
        return recordOnly ? 1 : CIoViewBigLucky::SendViewRequest(Req, bForce);
    }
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
    void OpenFavBrokerDialog() override { ++favDialogs; }
    bool HasAppDocument() const override { return hasDocument; }
};

// A panel in a pop-up over the small directory, made as the framework makes it (center
// manager first, then the window, then the deferred start).
class BigLuckyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CFavBrokerStore::Instance()->Clear();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 760, nullptr,
                                    nullptr));
        Make(panel);
    }
    void TearDown() override
    {
        panel.DestroyWindow();
        parent.DestroyWindow();
        pt::Pump();
        panel.SetCenterManager(nullptr);
        CFavBrokerStore::Instance()->Clear();
    }
    void Make(ProbedBigLucky& p, int id = 1, CRect rc = CRect(0, 0, 1000, 760))
    {
        p.SetCenterManager(&center);
        ASSERT_TRUE(p.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, rc, &parent, UINT(id)));
        pt::Pump();  // the deferred start
    }
    CMerch* M(int iMarketId, const wchar_t* pszCode) { return center.Merch(iMarketId, pszCode); }
    void Show(CMerch* pMerch, ProbedBigLucky* p = nullptr)
    {
        (p ? p : &panel)->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
    }
    CString Text(int r, int c) { return panel.GetMainGrid().GetItemText(r, c); }
    CString Shown(int r, int c)
    {
        const CCellID id = panel.GetMainGrid().GetMergeCellID(CCellID(r, c));
        return panel.GetMainGrid().GetItemText(id.row, id.col);
    }
    CRealtimePrice& Price(CMerch* pMerch) { return *pMerch->GetOrCreateRealtimePrice(); }
    // A broker queue of a side: (number, kind) pairs.
    void Queue(CMerch* pMerch, bool bBid, const std::vector<std::pair<int, int>>& entries)
    {
        CRealtimeLevel2* pL2 = pMerch->GetOrCreateRealtimeLevel2();
        CLevel2DetailArray& a = bBid ? pL2->m_aBuyDetails : pL2->m_aSellDetails;
        a.RemoveAll();
        for (const auto& [no, kind] : entries) {
            CLevel2Detail d;
            d.m_iValue = no;
            d.m_iKind = kind;
            a.Add(d);
        }
    }

    PanelCenter center;
    CWnd parent;
    ProbedBigLucky panel;
};

} // namespace biglucky
