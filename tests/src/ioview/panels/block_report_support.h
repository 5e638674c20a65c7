// The sector list and the block member list over the embedded market on a manual clock: views
// whose requests, links, repaints and menus the test reads.
#pragma once

#include "ioview/panels/IoViewBlockReport.h"
#include "ioview/panels/IoViewVortel.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/BlockDataPseudo.h"
#include "ctrlpack/NewMenu.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "stores/BlockDesc.h"
#include "platform_test.h"
#include "../market_folder_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace bktest {

namespace pt = platform::test;

// The converter's buffer is a temporary that lives to the end of the return expression, so the
// text is copied into the string before it goes.
inline std::string U8(const CString& s)
{
    return std::string(CW2A(s, CP_UTF8));
}

// One entry per call of SendViewRequest. The kind tells which of the other fields were filled; the
// rest keep their defaults, so a "figures" entry has field and collection at -1.
struct T_BkSent {
    std::string kind;  // "figures", "sort", "other"
    // The request's single id comes first, then its array in order: id 5 with the array 7, 9 gives
    // 5, 7, 9. Duplicates are kept.
    std::vector<int> ids;      // figures: the block ids asked for
    int field = -1;            // sort: the sort field
    bool desc = false;
    int collection = -1;
};

// Replaces the view's outward calls with recorders, so a test drives the view and then reads these
// members. Nothing here clears them: a test that wants only the latest effects clears them itself.
// The merchandise pointers are borrowed.
class CTestBlockReport : public CIoViewBlockReport {
public:
    std::vector<T_BkSent> sent;
    std::vector<CMerch*> linked;
    std::vector<CString> reports;   // blocks opened in the quote list
    std::vector<CMerch*> charts;
    std::vector<int> redrawn;       // rows redrawn one by one
    int refreshed = 0;              // whole-grid refreshes
    // While false, GetVisibleRows gives the real grid's answer and the range below is ignored.
    bool visibleOverride = false;
    CCellRange visible;
    std::vector<std::vector<CString>> menus;
    UINT menuChoice = 0;
    int exports = 0;

    int Sent(const char* pszKind) const
    {
        int n = 0;
        for (const T_BkSent& s : sent)
            n += s.kind == pszKind;
        return n;
    }
    // Searches from the newest entry back. The pointer goes into the vector, so the next request
    // the view sends may invalidate it; read it before driving the view again. Null when none of
    // that kind was sent.
    const T_BkSent* Last(const char* pszKind) const
    {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->kind == pszKind)
                return &*it;
        return nullptr;
    }
    // Asks the view for a cell's content directly, with no painting involved. Only row and column
    // are set before FillCell runs.
    GV_ITEM Cell(int iRow, int iCol)
    {
        GV_ITEM Item;
        Item.row = iRow;
        Item.col = iCol;
        FillCell(Item);
        return Item;
    }
    using CIoViewBlockReport::OnTimer;

protected:
    // Ends the request here: it is noted by its dynamic type and never passed on, so no reply
    // follows from it. The result is 1 whatever the kind.
    DWORD SendViewRequest(CMmiQuotePluginBase& Req) override
    {
        T_BkSent s;
        if (auto* p = dynamic_cast<CMmiReqLogicBlock*>(&Req)) {
            s.kind = "figures";
            s.ids.push_back(p->m_iBlockId);
            for (int i = 0; i < int(p->m_aBlockIds.GetSize()); ++i)
                s.ids.push_back(p->m_aBlockIds[i]);
        } else if (auto* q = dynamic_cast<CMmiReqBlockSort*>(&Req)) {
            s.kind = "sort";
            s.field = q->m_iSortField;
            s.desc = q->m_bDescSort != FALSE;
            s.collection = q->m_iCollectionId;
        } else {
            s.kind = "other";
        }
        sent.push_back(s);
        return 1;
    }
    // Answers yes although MakeView puts the view in a plain CWnd.
    bool HasMainFrame() const override { return true; }
    void LinkMerch(CMerch* pMerch, CIoViewBase*) override { linked.push_back(pMerch); }
    void OpenBlockInReport(const T_BlockDesc& Desc) override { reports.push_back(Desc.m_StrBlockName); }
    void ShowChart(CMerch* pMerch) override { charts.push_back(pMerch); }
    CCellRange GetVisibleRows() override { return visibleOverride ? visible : CIoViewBlockReport::GetVisibleRows(); }
    // Counts and then does the real refresh, unlike RedrawGridRow, which only records the row.
    void RefreshGrid() override
    {
        ++refreshed;
        CIoViewBlockReport::RefreshGrid();
    }
    void RedrawGridRow(int iRow) override { redrawn.push_back(iRow); }
    // Shows no menu: it notes the item texts and returns menuChoice as the picked command, so set
    // that beforehand. An item without data gives an empty text, which keeps each index equal to
    // the menu position.
    UINT TrackContextMenu(CNewMenu& Menu, CPoint) override
    {
        std::vector<CString> items;
        for (int i = 0; i < int(Menu.GetMenuItemCount()); ++i) {
            CNewMenuItemData* pData = Menu.FindMenuItem(UINT(i), MF_BYPOSITION);
            items.push_back(pData ? pData->m_szMenuText : CString());
        }
        menus.push_back(items);
        return menuChoice;
    }
    void ExportGrid() override { ++exports; }
};

// SendPageRequest fills this by position, so the order of the fields must match its brace list.
struct T_PageSent {
    int block = 0, start = 0, count = 0, field = 0;
    bool desc = false;
};

class CTestVortel : public CIoViewVortel {
public:
    std::vector<T_PageSent> pages;
    std::vector<std::vector<std::string>> realtime;  // codes of each price request
    int nextId = 100;
    std::vector<CMerch*> opened;
    bool live = false;  // requests go to the center manager as well

    // The codes the grid lists, in row order.
    std::vector<std::string> Codes() const
    {
        std::vector<std::string> v;
        CArray<CMerch*, CMerch*> a;
        GetListedMerchs(a);
        for (int i = 0; i < int(a.GetSize()); ++i)
            v.push_back(U8(a[i]->m_MerchInfo.m_StrMerchCode));
        return v;
    }

protected:
    // The page is recorded first, even if sending then fails. When not live, ids are made up from
    // 101 upwards and nothing is sent.
    bool SendPageRequest(const CMmiReqBlockReport& Req, int& iRequestId) override
    {
        pages.push_back({Req.m_iBlockId, Req.m_iStart, Req.m_iCount, int(Req.m_eMerchReportField), Req.m_bDescSort != FALSE});
        if (live) {
            CRequestService* pService = m_pAbsCenterManager ? m_pAbsCenterManager->GetRequestService() : nullptr;
            CReqNodeArray aNodes;
            // The tests run left to right: the service is checked before it is called, and the
            // nodes before the first is read. On failure iRequestId is left as it was.
            if (!pService || !pService->RequestData(Req, aNodes, 0, -1) || aNodes.IsEmpty())
                return false;
            iRequestId = aNodes[0].m_iCommunicationId;
            return true;
        }
        iRequestId = ++nextId;
        return true;
    }
    // Keeps only the codes, so equal codes from two markets look the same in the record.
    void SendRealtimeRequest(CMmiReqRealtimePrice& Req) override
    {
        CArray<CMerchKey, const CMerchKey&> aKeys;
        Req.GetAllMerchKeys(aKeys);
        std::vector<std::string> v;
        for (int i = 0; i < int(aKeys.GetSize()); ++i)
            v.push_back(U8(aKeys[i].m_StrMerchCode));
        realtime.push_back(v);
        if (live)
            CIoViewVortel::SendRealtimeRequest(Req);
    }
    void OpenKLine(CMerch* pMerch, const CArray<CMerch*, CMerch*>&) override { opened.push_back(pMerch); }
};

// The clock value is in Unix seconds: 9000 past midnight UTC is 02:30, which is 10:30 eight hours
// east.
inline T_CenterConfig BkCenterConfig(const char* pszFolder)
{
    // 2024-06-03 10:30 Beijing, a trading Monday
    return IoTestMarketConfig(7, 1717381800, "blockreport", pszFolder);
}

// Owns the center manager, the views and their parent windows for one test. SetUp must finish
// before MakeView, which hands the center to each view.
class BlockViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        center = CreateCenterManager(BkCenterConfig(Folder()));
        ASSERT_NE(center, nullptr);
        // Bounded at 200 rounds, so a market that never loads fails the assertion below instead of
        // hanging the run.
        for (int i = 0; i < 200 && !center->IsMarketReady(); ++i)
            center->WaitWorkerIdle(100);
        ASSERT_TRUE(center->IsMarketReady());
    }
    // Order matters: windows are destroyed while their objects live, views let go of the center
    // before they are deleted, and the center is released last. It also runs after a failed SetUp,
    // hence the null check.
    void TearDown() override
    {
        for (auto& w : windows)
            if (w->m_hWnd)
                w->DestroyWindow();
        pt::Pump();
        for (CIoViewBase* v : views)
            v->SetCenterManager(nullptr);
        windows.clear();
        owned.clear();
        views.clear();
        if (center)
            center->Release();
    }
    // Called from SetUp, not a constructor, so a derived fixture's override takes effect.
    virtual const char* Folder() const { return "blockreport"; }

    // The center is set before Create, so the view has it while its window is being made. EXPECT
    // is used because ASSERT needs a void function. The reference stays good until TearDown.
    template <class T>
    T& MakeView(int cx, int cy)
    {
        auto parent = std::make_unique<CWnd>();
        EXPECT_TRUE(parent->CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr));
        auto view = std::make_unique<T>();
        T& v = *view;
        v.SetCenterManager(center);
        EXPECT_TRUE(v.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, cx, cy), parent.get(), 1));
        pt::Pump();
        views.push_back(&v);
        owned.push_back(std::unique_ptr<CWnd>(view.release()));
        // The view goes in ahead of its parent, so TearDown destroys the child first.
        windows.push_back(owned.back().get());
        windows.push_back(parent.get());
        owned.push_back(std::move(parent));
        return v;
    }
    CTestBlockReport& MakeReport(int cx = 900, int cy = 700) { return MakeView<CTestBlockReport>(cx, cy); }

    CMerch* Find(const wchar_t* code, int market) { return center->GetMerchManager()->FindMerch(code, market); }
    // TearDown does not undo changes made through this.
    CBlockConfig& Config() { return *CBlockConfig::Instance(); }
    // Figures for a block as a reply would leave them.
    static T_LogicBlock Figures(int iBlockId, float fRise)
    {
        T_LogicBlock b;
        b.m_iBlockId = iBlockId;
        b.m_fRisePercent = fRise;
        b.m_fAmplitude = 3.5f;
        b.m_fTurnover = 0.0125f;
        b.m_fVolume = 123456789.f;
        b.m_fAmount = 2.5e9f;
        b.m_iRiseCount = 7;
        b.m_iFallCount = 0;
        b.m_iTradedCount = 9;
        b.m_fLeadRise = 9.98f;
        b.m_fRiseRatio = 0.75f;
        b.m_fNetBuyRatio = -0.125f;
        return b;
    }
    // The grid column of a column kind.
    static int ColumnOf(int eHeader)
    {
        CArray<int, int> a;
        CBlockDataPseudo::GetDefaultColArray(a);
        for (int i = 0; i < int(a.GetSize()); ++i)
            if (a[i] == eHeader)
                return i;
        return -1;
    }

    CAbsCenterManager* center = nullptr;
    std::vector<std::unique_ptr<CWnd>> owned;
    std::vector<CWnd*> windows;
    std::vector<CIoViewBase*> views;
};

}  // namespace bktest
