// A window with the war-zone view's port: what its handlers and the drain receive, in order.
#pragma once

#include "afx.h"
#include "ioview/warzone/WarZoneMessages.h"
#include "platform_test.h"

#include <string>
#include <vector>

namespace warzonetest {

class PortWnd : public CFrameWnd, public zvq_cloudengine::CWarZoneViewPort {
public:
    std::vector<std::string> calls;  // "config", "record", "stocks", "positions", "warn"
    std::vector<zvq_cloudengine::T_WarZoneRecord> records;
    std::vector<zvq_cloudengine::T_WarZoneStrategyRecord> positions;
    std::vector<zvq_cloudengine::T_WarZoneStockSignal> stockSignals;
    std::vector<std::pair<zvq_cloudengine::T_WarZoneSectorSignal, bool>> sectorSignals;
    bool* pDestroyed = nullptr;

    bool Open(const wchar_t* title = L"战区")
    {
        if (!Create(nullptr, title, WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100)))
            return false;
        SetPortWindow(m_hWnd);
        return true;
    }

protected:
    void OnPublicConfig(const zvq_cloudengine::T_WarZonePublicConfig*) override { calls.push_back("config"); }
    void OnWarZoneRecord(const zvq_cloudengine::T_WarZoneRecord* p) override
    {
        calls.push_back("record");
        records.push_back(*p);
    }
    void OnSectorsResult(const zvq_cloudengine::T_WarZoneSectorsResult*) override { calls.push_back("stocks"); }
    void OnStrategyRecordResult(const zvq_cloudengine::T_WarZoneStrategyRecord* p) override
    {
        calls.push_back("positions");
        positions.push_back(*p);
    }
    void OnStrategyRecordWarn(const zvq_cloudengine::T_WarZoneStrategyRecordWarn* p) override
    {
        calls.push_back("warn");
        QueueWarnPositions(*p);
    }
    void OnPortStockSignal(const zvq_cloudengine::T_WarZoneStockSignal& s) override { stockSignals.push_back(s); }
    void OnPortSectorSignal(const zvq_cloudengine::T_WarZoneSectorSignal& s, bool bWarZone) override
    {
        sectorSignals.emplace_back(s, bWarZone);
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kMsgRunClosure)
            return RunClosure(wParam, lParam);
        if (message == WM_DESTROY)
            SetPortWindow(nullptr);
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override
    {
        if (pDestroyed)
            *pDestroyed = true;
        // the test owns the object
    }
};

}  // namespace warzonetest
