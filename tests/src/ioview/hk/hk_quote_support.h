// The Hong Kong price panel, buy/sell panel and broker board under test: the small Hong Kong
// directory of the extended panel's tests, and views that record the requests, menus, frame
// calls and board openings they would make.
#pragma once

#include "../panels/single_report_support.h"
#include "commonlib/NumberFormat.h"
#include "ioview/hk/IoViewHKBuySellData.h"
#include "ioview/hk/IoViewHKBuySellInfo.h"
#include "ioview/hk/IoViewHKPrice.h"
#include "quotemodel/HkData.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/RealtimeLevel2.h"
#include "quotemodel/RealtimePrice.h"

#include <string>
#include <vector>

namespace hkquote {

using hkpanel::At;
using hkpanel::FlattenMenu;
using hkpanel::MenuItem;
using hkpanel::PanelCenter;
using hkpanel::U8;
namespace pt = platform::test;

// One request held as plain values, so a test can compare it after the request object is gone. The
// market and the broker stay -1 when the kind carries none, and more is filled only for a price
// request.
struct T_Sent {
    std::string kind;
    bool force = false;
    int market = -1;
    CString code;
    int broker = -1;
    std::vector<CString> more;
};

// Tries the request classes one after the other and takes the first cast that succeeds, so a class
// derived from one tested earlier would come out under the earlier kind. Everything is copied; the
// result keeps no pointer to Req.
inline T_Sent DescribeRequest(CMmiCommBase& Req, bool bForce)
{
    T_Sent s;
    s.force = bForce;
    if (auto* p = dynamic_cast<CMmiReqRealtimePrice*>(&Req)) {
        s.kind = "price", s.market = p->m_iMarketId, s.code = p->m_StrMerchCode;
        for (int i = 0; i < int(p->m_aMerchMore.GetSize()); ++i)
            s.more.push_back(p->m_aMerchMore[i].m_StrMerchCode);
    } else if (auto* p = dynamic_cast<CMmiReqOriginMerchByWarrant*>(&Req)) {
        s.kind = "origin", s.market = p->m_iMarketId, s.code = p->m_StrMerchCode;
    } else if (auto* p = dynamic_cast<CMmiReqPublicFile*>(&Req)) {
        s.kind = "file", s.market = p->m_iMarketId, s.code = p->m_StrMerchCode;
    } else if (auto* p = dynamic_cast<CMmiReqRealtimeLevel2*>(&Req)) {
        s.kind = "level2", s.market = p->m_iMarketId, s.code = p->m_StrMerchCode;
    } else if (auto* p = dynamic_cast<CMmiReqLinkMerch*>(&Req)) {
        s.kind = "link", s.market = p->m_iMarketId, s.code = p->m_StrMerchCode;
    } else if (auto* p = dynamic_cast<CMmiReqBrokerBuySell*>(&Req)) {
        s.kind = "brokerbuysell";
        // Only the first market and the first broker are kept; an empty list gives -1 instead of
        // reading element 0.
        s.market = p->m_aMarkets.GetSize() ? p->m_aMarkets[0] : -1;
        s.broker = p->m_aBrokers.GetSize() ? p->m_aBrokers[0] : -1;
    } else {
        s.kind = "other";
    }
    return s;
}

// Sits between a view class and its probe and catches the requests at the virtual SendViewRequest,
// which Base must have with this signature.
template <class Base>
class Recorded : public Base {
public:
    std::vector<T_Sent> sent;
    // While true, a request ends in the list; set to false, it is noted and then also sent by the
    // base.
    bool recordOnly = true;
    int Count(const char* pszKind) const
    {
        int n = 0;
        for (const T_Sent& s : sent)
            n += s.kind == pszKind;
        return n;
    }

protected:
    DWORD SendViewRequest(CMmiCommBase& Req, bool bForce) override
    {
        // Noted before it is passed on, so requests that follow from the base's sending stand
        // behind it in the list.
        sent.push_back(DescribeRequest(Req, bForce));
        return recordOnly ? 1 : Base::SendViewRequest(Req, bForce);
    }
};

class ProbedPrice : public Recorded<CIoViewHKPrice> {};

// The overrides put records in place of the board, the menu, the frame and the dialog, and the
// using lines let a test call the handlers directly.
class ProbedBuySell : public Recorded<CIoViewHKBuySellInfo> {
public:
    struct T_Board {
        int market;
        CString code;
        int showNumber;
        int broker;
    };
    std::vector<T_Board> boards;
    std::vector<std::vector<MenuItem>> menus;
    // Stands for the frame's broker in both directions: what the view sets here is what it reads
    // back next.
    CString frameBroker;
    int favDialogs = 0;
    using CIoViewHKBuySellInfo::OnBrokerCommand;
    using CIoViewHKBuySellInfo::OnBrokerGridDblClk;
    using CIoViewHKBuySellInfo::OnTimer;
    using CIoViewHKBuySellInfo::ShowBrokerMenuAt;

protected:
    bool ShowBrokerBoard(int iMarketId, const CString& StrCode, int iShowNumber, int iBroker) override
    {
        boards.push_back({iMarketId, StrCode, iShowNumber, iBroker});
        return true;
    }
    void TrackBrokerMenu(CNewMenu& Menu, CPoint) override
    {
        // The entries are copied out while the menu exists. Nothing is tracked on screen, so the
        // test does not wait in a menu loop.
        std::vector<MenuItem> items;
        FlattenMenu(Menu, CString(), items);
        menus.push_back(items);
    }
    bool GetFrameBroker(CString& Str) override
    {
        Str = frameBroker;
        return true;
    }
    bool SetFrameBroker(const CString& Str) override
    {
        frameBroker = Str;
        return true;
    }
    void RunFavBrokerDialog() override { ++favDialogs; }
    void AfterRequests() override {}
};

class ProbedBoard : public Recorded<CIoViewHKBuySellData> {
public:
    std::vector<CMerch*> frameMerchs;
    using CIoViewHKBuySellData::OnPositionDblClk;
    using CIoViewHKBuySellData::OnQueueDblClk;
    using CIoViewHKBuySellData::OnTimer;

protected:
    // Needs a merchandise that is not null, as its market and code are read for the way back to
    // the view.
    void NotifyFrameMerchChanged(CMerch* pMerch) override
    {
        frameMerchs.push_back(pMerch);
        // The frame hands the merchandise back to the view, as the group change does.
        OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
    }
};

// A queue of a side: (number, kind) pairs.
inline void SetQueue(CMerch* pMerch, bool bBid, const std::vector<std::pair<int, int>>& entries)
{
    CRealtimeLevel2* pL2 = pMerch->GetOrCreateRealtimeLevel2();
    CLevel2DetailArray& a = bBid ? pL2->m_aBuyDetails : pL2->m_aSellDetails;
    // Replaces the side's queue rather than adding to it; an empty list of entries leaves an empty
    // queue.
    a.RemoveAll();
    for (const auto& [no, kind] : entries) {
        CLevel2Detail d;
        d.m_iValue = no;
        d.m_iKind = kind;
        a.Add(d);
    }
}

// Views in a pop-up over the small directory, made as the framework makes them (center
// manager first, then the window, then the deferred start).
class HkQuoteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store is one instance for the whole process, so it is emptied before and after each
        // test; favourites of one test would otherwise show up in the next.
        CFavBrokerStore::Instance()->Clear();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 900, 700, nullptr,
                                    nullptr));
    }
    void TearDown() override
    {
        for (CIoViewBase* v : {static_cast<CIoViewBase*>(&price), static_cast<CIoViewBase*>(&buysell),
                               static_cast<CIoViewBase*>(&board)}) {
            // A test makes only the views it needs; the others have no window to destroy.
            if (::IsWindow(v->GetSafeHwnd()))
                v->DestroyWindow();
            // The view is cut from the center manager only after its window is gone, so messages
            // during the destruction still find it.
            v->SetCenterManager(nullptr);
        }
        parent.DestroyWindow();
        pt::Pump();
        CFavBrokerStore::Instance()->Clear();
    }
    // A failed ASSERT_TRUE in here leaves only Make; the calling test runs on with a view that has
    // no window.
    template <class V>
    void Make(V& v, CRect rc = CRect(0, 0, 500, 500), int id = 1)
    {
        v.SetCenterManager(&center);
        ASSERT_TRUE(v.Create(AfxRegisterWndClass(CS_DBLCLKS), L"", WS_CHILD | WS_VISIBLE, rc, &parent, UINT(id)));
        pt::Pump();
    }
    CMerch* M(int iMarketId, const wchar_t* pszCode) { return center.Merch(iMarketId, pszCode); }
    // Calls the view's handler directly with a merchandise that must not be null; no frame takes
    // part.
    template <class V>
    void Show(V& v, CMerch* pMerch)
    {
        v.OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
    }
    // Creates the price record at its first use; the reference is to the merchandise's own record,
    // so writing to it changes what the views read.
    CRealtimePrice& Price(CMerch* pMerch) { return *pMerch->GetOrCreateRealtimePrice(); }

    // Declared before the views, so it is built first and destroyed after them.
    PanelCenter center;
    CWnd parent;
    ProbedPrice price;
    ProbedBuySell buysell;
    ProbedBoard board;
};

} // namespace hkquote
