// Shared by the ranking board's tests: a main frame that is no window (it hands the board its
// center manager and records the pages, charts and merchandise the board asks for), and the
// board in a pop-up parent over an embedded market on a still clock.
#pragma once

#include "ioview/panels/IoViewSort20.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/GridCellSys.h"
#include "ioview/report/report_test_support.h"
#include "platform_test.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <string>
#include <vector>

namespace ranktest {

namespace pt = platform::test;

inline std::wstring W(const CString& s)
{
    return std::wstring(s.GetString());
}

// The frame's answers and what it was asked: "page:NAME", "chart:CMD:MARKET:CODE:FLAG",
// "merch:MARKET:CODE".
class RankFrame : public CMainFrame {
public:
    CAbsCenterManager* center = nullptr;
    std::vector<std::wstring> calls;

    CAbsCenterManager* GetCenterManager() const override { return center; }
    bool ShowMerchChart(int iCommand, const CString& StrCode, int iMarketId, int iFlag) override
    {
        calls.push_back(L"chart:" + std::to_wstring(iCommand) + L":" + std::to_wstring(iMarketId) + L":" + W(StrCode) +
                        L":" + std::to_wstring(iFlag));
        return true;
    }
    bool OpenCfmByName(const CString& StrName) override
    {
        calls.push_back(L"page:" + W(StrName));
        return true;
    }
    void OnViewMerchChanged(CIoViewBase*, CMerch* pMerch, CIoViewBase*) override
    {
        if (pMerch)
            calls.push_back(L"merch:" + std::to_wstring(pMerch->GetMarketId()) + L":" + W(pMerch->GetCode()));
    }
};

// The board as a view of TView (the board or a probe derived from it).
template <class TView = CIoViewSort20>
class BoardTest : public ::testing::Test {
protected:
    // The market at 2024-06-03 10:30 (both markets trading), the board w x h in a pop-up.
    void Start(const char* pszFolder, int iWidth = 1200, int iHeight = 700)
    {
        center = CreateCenterManager(ReportCenterConfig(pszFolder, 11));
        ASSERT_NE(center, nullptr);
        for (int i = 0; i < 200 && !center->IsMarketReady(); ++i)
            center->WaitWorkerIdle(100);
        frame.center = center;
        app.m_pMainWnd = &frame;
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, iWidth, iHeight, nullptr,
                                    nullptr));
        view.SetCenterManager(center);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, iWidth, iHeight), &parent, 1));
        pt::Pump();
    }

    void TearDown() override
    {
        pt::FreezeClock(false);
        if (view.m_hWnd)
            view.DestroyWindow();
        if (parent.m_hWnd)
            parent.DestroyWindow();
        pt::Pump();
        view.SetCenterManager(nullptr);
        app.m_pMainWnd = nullptr;
        frame.center = nullptr;
        if (center)
            center->Release();
    }

    // Runs the market's answers into the view until done() (or a while without it).
    bool Settle(const std::function<bool()>& done = [] { return false; })
    {
        for (int i = 0; i < 40; ++i) {
            center->WaitWorkerIdle(60000);
            pt::Pump();
            if (done())
                return true;
        }
        return done();
    }
    // The board's answer arrived: as many rows as merchandise listed.
    bool Filled() { return view.GetListedCount() > 0 && view.GetGrid().GetRowCount() == 1 + view.GetListedCount(); }

    CMarket* Market(int iMarketId) { return center->GetMerchManager()->FindMarket(iMarketId); }
    CMerch* Merch(int iMarketId, int i)
    {
        CMarket* p = Market(iMarketId);
        return p && i < p->m_MerchsPtr.GetSize() ? p->m_MerchsPtr[i] : nullptr;
    }

    // The column of a report column type, -1 when the board has none.
    int Col(int iType)
    {
        const CArray<int, int>& a = view.GetReportHeaders();
        for (int i = 0; i < int(a.GetSize()); ++i)
            if (a[i] == iType)
                return i;
        return -1;
    }
    CGridCellBase* Cell(int iRow, int iType) { return view.GetGrid().GetCell(iRow, Col(iType)); }
    // A cell's text as shown (a symbol cell without its mark character).
    CString Text(int iRow, int iType)
    {
        CGridCellBase* p = Cell(iRow, iType);
        if (auto* s = dynamic_cast<CGridCellSymbol*>(p))
            return s->GetShowText();
        return p ? CString(p->GetText()) : CString(L"?");
    }
    // The layout element as the workspace hands it over.
    bool ApplyXml(const std::string& StrXml)
    {
        TiXmlDocument Doc;
        Doc.Parse(StrXml.c_str(), nullptr, TIXML_ENCODING_UTF8);
        return !Doc.Error() && Doc.RootElement() && view.FromXml(Doc.RootElement());
    }

    CWinApp app{L"ranktest"};
    RankFrame frame;  // no window: only its answers count
    CAbsCenterManager* center = nullptr;
    CWnd parent;
    TView view;
};

}  // namespace ranktest
