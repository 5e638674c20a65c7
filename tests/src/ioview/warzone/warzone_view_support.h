// A war-zone view on a fixed market clock, hosted by a plain frame: no cloud client is asked,
// the refreshes it would send are recorded, and the shade stays off.
#pragma once

#include "ioview/warzone/IoViewWarZone.h"
#include "ioview/warzone/WarZonePanels.h"
#include "platform_test.h"
#include "quotemodel/GmtTime.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <vector>

namespace warzonetest {

// Market-zone (Asia/Shanghai) wall time as seconds since 1970.
inline int64_t MarketTime(int y, int mo, int d, int h, int mi, int s = 0)
{
    return CTime(y, mo, d, h, mi, s).GetTime();
}

struct T_SentRefresh {
    zvq_cloudengine::T_WarZoneSectorsParam sectors;
    zvq_cloudengine::T_WarZonePositionParam position;
    bool force = false;
};

class TestWarZoneView : public CIoViewWarZone {
public:
    int64_t now = MarketTime(2026, 12, 17, 10, 45);
    std::vector<T_SentRefresh> sent;
    int started = 0;
    std::vector<std::pair<CMerch*, int>> opened;

    CGmtTime GetNowTime() const override { return CGmtTime(now); }
    using CIoViewWarZone::CreateCom;

    template <class T>
    T* Com(const wchar_t* pszName)
    {
        return dynamic_cast<T*>(GetCom(pszName).get());
    }

protected:
    void StartWarZone() override { ++started; }
    bool IsActiveWarZone() override { return false; }
    void SendRefresh(bool bForce) override
    {
        T_SentRefresh r;
        BuildParams(r.sectors, r.position);
        r.force = bForce;
        sent.push_back(r);
    }
    void OpenMerchChart(CMerch* pMerch, int iCycle, const CString&) override { opened.emplace_back(pMerch, iCycle); }
};

// A host frame with the view filling it; the clock is set before the view is made.
class WarZoneViewTest : public ::testing::Test {
protected:
    CFrameWnd* host = nullptr;
    TestWarZoneView* view = nullptr;

    void MakeView(int64_t now, CRect rc = CRect(0, 0, 1200, 800))
    {
        host = new CFrameWnd;
        ASSERT_TRUE(host->Create(nullptr, L"战区", WS_OVERLAPPEDWINDOW, CRect(0, 0, rc.Width() + 40, rc.Height() + 60)));
        host->ShowWindow(SW_SHOW);
        view = new TestWarZoneView;
        view->now = now;
        ASSERT_TRUE(view->Create(nullptr, L"", WS_CHILD | WS_VISIBLE, rc, host, 1001));
        platform::test::Pump();
    }

    void TearDown() override
    {
        if (host && ::IsWindow(host->m_hWnd))
            host->DestroyWindow();  // a frame deletes itself when destroyed
        platform::test::Pump();
        host = nullptr;
        delete view;  // a view's owner deletes it
        view = nullptr;
    }

    CWarZoneConditonTabUI* Condition()
    {
        auto* p = view->Com<CWarZoneConditonTab>(CIoViewWarZone::kComCondition);
        return p ? p->GetWindow() : nullptr;
    }
};

// A configuration as the service gives it: two menus, their period and strategy tabs, and
// table fields.
inline zvq_cloudengine::T_WarZonePublicConfig MakeConfig()
{
    using namespace zvq_cloudengine;
    T_WarZonePublicConfig c;
    T_WarZoneMenu rotate;
    rotate.code = L"rotate";
    rotate.title = L"板块轮动";
    rotate.periodTabs = {{L"小时", L"Min60"}, {L"日线", L"Day1"}};
    rotate.strategyTabs = {{L"r_all", L"全部"}, {L"r_a", L"轮动A"}, {L"r_b", L"轮动B"}, {L"r_c", L"轮动C"}};
    T_WarZoneMenu indicator;
    indicator.code = L"indicator";
    indicator.title = L"指标选股";
    indicator.periodTabs = {{L"日线", L"Day1"}};
    indicator.strategyTabs = {{L"i_jb", L"夹板"}, {L"i_qstz", L"强势调整"}};
    c.menus = {rotate, indicator};
    return c;
}

inline zvq_cloudengine::T_WarZoneTableField Field(const wchar_t* code, const wchar_t* title, bool checkbox = false,
                                                  const wchar_t* tab = L"", bool sort = false)
{
    zvq_cloudengine::T_WarZoneTableField f;
    f.code = code;
    f.title = title;
    f.checkbox = checkbox;
    f.tab = tab;
    f.sort = sort;
    return f;
}

inline zvq_cloudengine::T_WarZoneSector Sector(const wchar_t* code, const wchar_t* title, const wchar_t* rotate,
                                               const wchar_t* position = L"空仓", const wchar_t* rotateCode = L"rotate_20")
{
    zvq_cloudengine::T_WarZoneSector s;
    s.code = code;
    s.title = title;
    zvq_cloudengine::T_WarZoneIndicatorScore r;
    r.code = rotateCode;
    r.scoreTips = rotate;
    r.colorHex = L"#FF0000";
    zvq_cloudengine::T_WarZoneIndicatorScore p;
    p.code = L"i_mmzs";
    p.scoreTips = position;
    s.indicatorScores = {r, p};
    return s;
}

}  // namespace warzonetest
