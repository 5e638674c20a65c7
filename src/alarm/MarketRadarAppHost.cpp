// The market radar's view of the logged-in program: the document's center manager, its
// request service, the block configuration and the main window.
#include "alarm/MarketRadarAppHost.h"

#include "alarm/MarketRadarCalc.h"
#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/UserBlockManager.h"
#include "quotemodel/MerchManager.h"

namespace {

// Looks the center up again on every call instead of caching it, because it can be absent or
// replaced while the engine lives. Without one the methods answer with null, false or a default
// time, and the engine takes that as a reason not to proceed.
class CMarketRadarAppHost : public CMarketRadarHost {
public:
    static CAbsCenterManager* Center()
    {
        auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
        return pDoc ? pDoc->m_pAbsCenterManager : nullptr;
    }
    bool HasCenter() override { return Center() != nullptr; }
    CMerch* FindMerch(const CString& StrCode, int iMarketId) override
    {
        CAbsCenterManager* pCenter = Center();
        CMerchManager* pManager = pCenter ? pCenter->GetMerchManager() : nullptr;
        return pManager ? pManager->FindMerch(StrCode, iMarketId) : nullptr;
    }
    CGmtTime GetServerTime() override
    {
        CAbsCenterManager* pCenter = Center();
        return pCenter ? pCenter->GetServerTime() : CGmtTime();
    }
    bool IsOfflineLogin() override
    {
        CAbsCenterManager* pCenter = Center();
        return pCenter && pCenter->IsOfflineLogin();
    }
    // True says only that the request was handed to the service; what RequestData returns is not
    // looked at.
    bool SendRequest(const CMmiCommBase& Req) override
    {
        CAbsCenterManager* pCenter = Center();
        CRequestService* pService = pCenter ? pCenter->GetRequestService() : nullptr;
        if (!pService)
            return false;
        CReqNodeArray aNodes;
        pService->RequestData(Req, aNodes, 0, -1);
        return true;
    }
    void Attach(CMarketRadarCalc* pCalc, bool bBlocks) override
    {
        if (CAbsCenterManager* pCenter = Center()) {
            // Remembered so that Detach can tell whether the current center is still the one the
            // engine was registered with.
            m_pAttached = pCenter;
            pCenter->AddDataListner(pCalc);
        }
        if (bBlocks)
            CBlockConfig::Instance()->AddListener(pCalc);
    }
    void Detach(CMarketRadarCalc* pCalc) override
    {
        // The center the engine was given to, even when the document already let it go.
        if (m_pAttached && m_pAttached == Center())
            m_pAttached->DelDataListner(pCalc);
        // Cleared in either case, so a second Detach leaves the center alone. Start depends on
        // this, since it runs Stop, and with it Detach, before each Attach.
        m_pAttached = nullptr;
        if (CBlockConfig* pBlocks = CBlockConfig::PureInstance())
            pBlocks->RemoveListener(pCalc);
    }
    // Another kind leaves the list empty; the own list belongs to the settings and is not fetched
    // here.
    void GetRangeMerchs(int iKind, CArray<CMerch*, CMerch*>& aMerchs) override
    {
        aMerchs.RemoveAll();
        if (iKind == 0) {
            if (CBlockLikeMarket* pBlock = CBlockConfig::Instance()->GetDefaultMarketClassBlock())
                aMerchs.Copy(pBlock->m_blockInfo.m_aSubMerchs);
        } else if (iKind == 1) {
            if (T_Block* pFav = CUserBlockManager::Instance()->GetUserOptionsBlock())
                aMerchs.Copy(pFav->m_aMerchs);
        }
    }
    // The favourites are recognised by comparing block names. On false aMerchs is left as it was.
    bool GetFavouritesIfBlock(long lBlockId, CArray<CMerch*, CMerch*>& aMerchs) override
    {
        CBlockLikeMarket* pBlock = CBlockConfig::Instance()->FindBlock(int(lBlockId));
        if (!pBlock || !pBlock->IsValidBlock())
            return false;
        T_Block* pFav = CUserBlockManager::Instance()->GetUserOptionsBlock();
        if (!pFav || pFav->m_StrName != pBlock->m_blockInfo.m_StrBlockName)
            return false;
        aMerchs.Copy(pFav->m_aMerchs);
        return true;
    }
    // Posting returns without waiting for the window. The call can come from the evaluator thread
    // while NotifyResults holds the results lock, and a blocking send could then deadlock with a
    // main thread that wants the same lock.
    void PostAlarm() override
    {
        if (CWnd* pMain = AfxGetMainWnd())
            ::PostMessageW(pMain->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kMarketRadarAlarmCmd, 0), 0);
    }

private:
    CAbsCenterManager* m_pAttached = nullptr;
};

}  // namespace

void InstallMarketRadarAppHost()
{
    // Lives as long as the process: the engine may still stop at exit.
    static CMarketRadarHost* s_pHost = new CMarketRadarAppHost;
    // Has to run before LoadAndStart: without a host Start refuses, and the own list cannot be
    // resolved to merchandise.
    CMarketRadarCalc::Instance()->SetHost(s_pHost);
}
