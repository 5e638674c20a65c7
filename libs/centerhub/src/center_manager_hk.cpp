// The center manager's side of Hong Kong detail data and linked merchandise: what the answers
// bring is kept (in the merchandise, or here for brokers, spread tables and A/H pairs) and the
// views are told (UI thread).
#include "center_manager.h"

#include "xml_file.h"

#include "commonlib/PathFactory.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/UtilTool.h"

namespace centerhub::detail {

// Copies the kept broker out; on FALSE Info keeps whatever the caller had in it.
BOOL CenterManager::GetBrokerByNo(int iBrokerNo, CBrokerInfo& Info) const
{
    auto it = m_mapBrokers.find(iBrokerNo);
    if (it == m_mapBrokers.end())
        return FALSE;
    Info = it->second;
    return TRUE;
}

BOOL CenterManager::GetBrokerByName(const CString& StrName, CBrokerInfo& Info) const
{
    // Without this, an empty name would match a kept broker whose own name is empty.
    if (StrName.IsEmpty())
        return FALSE;
    // The views name a broker as CUtilTool::GetBrokerName shows it (traditional characters
    // in a traditional interface).
    for (const auto& [no, b] : m_mapBrokers)
        if (b.m_StrName == StrName || CUtilTool::GetBrokerName(b) == StrName) {
            Info = b;
            return TRUE;
        }
    return FALSE;
}

// The table is found by market and table number together, both as the spread table answer gave
// them. The result is 0 until that table has been kept, so a caller that divides by the step or
// counts up by it has to test for 0 first.
float CenterManager::GetSpreadStep(int iMarketId, int iTableId, float fPrice, BOOL bBuy) const
{
    auto it = m_mapSpreadTables.find({iMarketId, iTableId});
    return it == m_mapSpreadTables.end() ? 0.f : it->second.StepAt(fPrice, !bBuy);
}

// Two lookups: the H share's market and code lead to the A share's key in the pair map, and the
// model's manager then finds the merchandise for that key. The map is filled by the A/H answer in
// ApplyHkDetail, so until it has come the result is null.
CMerch* CenterManager::GetAShareOfH(const CMerch* pMerchH)
{
    if (!pMerchH)
        return nullptr;
    auto it = m_mapAShares.find(CMerchKey(pMerchH->GetMarketId(), pMerchH->GetCode()));
    return it == m_mapAShares.end() ? nullptr : m_Model.Manager().FindMerch(it->second.m_StrMerchCode, it->second.m_iMarketId);
}

void CenterManager::GetMainMerchList(CMerchPtrArray& aMerchs)
{
    // Emptied before the readiness check, so a caller that asks too early gets an empty list and
    // not the one from its last call.
    aMerchs.RemoveAll();
    if (!m_pEngine || !IsMarketReady())
        return;
    const auto& u = m_pEngine->GetUniverse();
    for (std::uint32_t idx : u.MainMerchs(2002)) {
        // The engine's entry is only a market and a code here; an entry the model's manager does
        // not find is skipped, so the list can be shorter than the engine's.
        const auto& m = u.Merchs()[idx];
        if (CMerch* p = m_Model.Manager().FindMerch(FromUtf8(m.code), m.market))
            aMerchs.Add(p);
    }
}

void CenterManager::WriteAHPairFile(const CMmiRespAHsym& resp)
{
    // The pairs go to the logged-in user's folder; with nobody logged in there is none.
    const CString StrUser = GetUserName();
    if (StrUser.IsEmpty())
        return;
    TiXmlElement root("AHConfig");
    for (INT_PTR i = 0; i < resp.m_aPairs.GetSize(); ++i) {
        const T_AHPair& p = resp.m_aPairs[i];
        // LinkEndChild hands the new element to the root, which deletes it with itself; the
        // pointer is used here just to set the attributes.
        auto* e = static_cast<TiXmlElement*>(root.LinkEndChild(new TiXmlElement("s")));
        e->SetAttribute("am", p.m_KeyA.m_iMarketId);
        SetXmlAttrW(e, "a", p.m_KeyA.m_StrMerchCode);
        e->SetAttribute("hm", p.m_KeyH.m_iMarketId);
        SetXmlAttrW(e, "h", p.m_KeyH.m_StrMerchCode);
    }
    WriteXmlFile(CPathFactory::GetAHcfgPath(StrUser), root);
}

// Returns false when the answer is of none of the kinds below, and then nothing was stored and
// nobody told. True means the kind was recognised, even if the merchandise it names was not found.
bool CenterManager::ApplyHkDetail(int iId, const CMmiCommBase& resp, const ViewWalk& views, const DataWalk& datas)
{
    // A view may unregister itself or another one inside a callback, so every entry of the copied
    // list is tested right before its call.
    auto toViews = [&](auto&& call) {
        for (CIoViewListner* v : views.items)
            if (views.Alive(v))
                call(v);
    };
    auto merchOf = [this](const CMerchKey& k) { return m_Model.Manager().FindMerch(k.m_StrMerchCode, k.m_iMarketId); };

    if (auto* p = MmiCast<CMmiRespBroker>(&resp)) {
        // Names and numbers; positions already answered stay.
        for (INT_PTR i = 0; i < p->m_aBrokers.GetSize(); ++i) {
            const CBrokerInfo& b = p->m_aBrokers[i];
            // A number seen for the first time gets its entry made here by the index operator.
            CBrokerInfo& kept = m_mapBrokers[b.m_iBrokerNo];
            kept.m_iBreedId = b.m_iBreedId;
            kept.m_iBrokerNo = b.m_iBrokerNo;
            kept.m_StrName = b.m_StrName;
        }
    } else if (auto* p = MmiCast<CMmiRespBrokerBuySell>(&resp)) {
        // Here the whole record is replaced, name included. All brokers are stored before the
        // first view is told, so a view that looks up another broker of the same answer from its
        // callback already finds the new data.
        for (INT_PTR i = 0; i < p->m_aBrokers.GetSize(); ++i)
            m_mapBrokers[p->m_aBrokers[i].m_iBrokerNo] = p->m_aBrokers[i];
        for (INT_PTR i = 0; i < p->m_aBrokers.GetSize(); ++i) {
            const long no = p->m_aBrokers[i].m_iBrokerNo;
            toViews([&](CIoViewListner* v) { v->OnVDataBrokerBuySellUpdate(no); });
        }
    } else if (auto* p = MmiCast<CMmiRespBrokerInOut>(&resp)) {
        if (CMerch* m = merchOf(p->GetMerchKey())) {
            m->m_aBrokerIOItems.Copy(p->m_aBrokerIOItems);
            toViews([&](CIoViewListner* v) { v->OnVDataBrokerInOutUpdate(m); });
        }
    } else if (auto* p = MmiCast<CMmiRespOddLot>(&resp)) {
        if (CMerch* m = merchOf(p->GetMerchKey())) {
            m->m_aOddLotBuy.Copy(p->m_aBuy);
            m->m_aOddLotSell.Copy(p->m_aSell);
            toViews([&](CIoViewListner* v) { v->OnVDataOddLotUpdate(m); });
        }
    } else if (auto* p = MmiCast<CMmiRespSpreatTable>(&resp)) {
        for (INT_PTR i = 0; i < p->m_aTables.GetSize(); ++i) {
            const CSpreadTable& t = p->m_aTables[i];
            m_mapSpreadTables[{t.m_iMarketId, t.m_iTableId}] = t;
        }
        // One call per table, not per market: an answer with three tables of one market tells the
        // views three times with the same market number.
        for (INT_PTR i = 0; i < p->m_aTables.GetSize(); ++i) {
            const long market = p->m_aTables[i].m_iMarketId;
            toViews([&](CIoViewListner* v) { v->OnVDataSpreatTableUpdate(market); });
        }
    } else if (auto* p = MmiCast<CMmiRespAHsym>(&resp)) {
        // The answer replaces the whole set, so a pair it no longer holds is gone afterwards. The
        // map is keyed by the H share; if one H share came twice, the later pair would stay.
        m_mapAShares.clear();
        for (INT_PTR i = 0; i < p->m_aPairs.GetSize(); ++i)
            m_mapAShares[p->m_aPairs[i].m_KeyH] = p->m_aPairs[i].m_KeyA;
        // Written before the views are told, so a view that reads the file in its callback meets
        // the new pairs.
        WriteAHPairFile(*p);
        toViews([&](CIoViewListner* v) { v->OnVDataAHsymUpdate(); });
    } else if (auto* p = MmiCast<CMmiRespLinkMerch>(&resp)) {
        if (CMerch* m = merchOf(p->GetMerchKey())) {
            m->m_aLinkMerchs.RemoveAll();
            MerchsOf(p->m_aLinkMerchs, m->m_aLinkMerchs);
            toViews([&](CIoViewListner* v) { v->OnVDataLinkMerchUpdate(m); });
        }
    } else if (auto* p = MmiCast<CMmiRespLinkMainMerch>(&resp)) {
        CMerchPtrArray merchs;
        MerchsOf(p->m_aMerchs, merchs);
        toViews([&](CIoViewListner* v) {
            v->OnVDataLinkMainMerchPage(p->m_iStart, p->m_iSortKey, p->m_iSortDirection, DWORD(p->m_iTotalCount), merchs);
        });
    } else if (auto* p = MmiCast<CMmiRespOriginMerchByWarrant>(&resp)) {
        // The views need both ends of the link; with either one not found they are not called, but
        // the data listeners below still are.
        CMerch* pWarrant = merchOf(p->GetMerchKey());
        CMerch* pOrigin = merchOf(p->m_OriginKey);
        if (pWarrant && pOrigin)
            toViews([&](CIoViewListner* v) { v->OnVDataOriginMerchByWarrant(pOrigin, pWarrant); });
    } else if (auto* p = MmiCast<CMmiRespConditionWarrantNX>(&resp)) {
        CMerchPtrArray merchs;
        MerchsOf(p->m_aWarrants, merchs);
        toViews([&](CIoViewListner* v) { v->OnVDataConditionWarrant(p->m_iTotalCount, merchs); });
    } else if (auto* p = MmiCast<CMmiRespFreeText>(&resp)) {
        if (CMerch* m = merchOf(p->GetMerchKey())) {
            m->m_StrFreeText = p->m_StrFreeText;
            toViews([&](CIoViewListner* v) { v->OnVDataFreeTextUpdate(m); });
        }
    } else {
        return false;
    }
    // Data listeners come last and get the raw answer with the request's id, after the storing and
    // the view calls, so what they read from the model is already up to date.
    for (CViewDataListner* d : datas.items)
        if (datas.Alive(d) && d->IsAttendCommType(resp.GetCommType()))
            d->OnDataCommResponse(iId, &resp);
    return true;
}

}  // namespace centerhub::detail
