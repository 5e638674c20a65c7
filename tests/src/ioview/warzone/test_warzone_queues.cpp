// The war-zone view's port: replies arrive as closures run once on the UI thread, closures
// left behind are freed, the two push queues hold 300 entries and one tick takes at most one
// of each; warning positions come back as stock signals of their strategy.
#include "ioview/warzone/warzone_test_port.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace zvq_cloudengine;
using warzonetest::PortWnd;

namespace {

std::string SectorPush(const char* code)
{
    return std::string(R"({"data":{"code":")") + code + R"(","period":"Min60","tradeDate":"2026-12-17 10:30"}})";
}

std::string StockPush(const char* symbol, const char* strategy = "")
{
    return std::string(R"({"data":{"symbol":")") + symbol + R"(","strategyCode":")" + strategy + R"("}})";
}

class WarZonePortTest : public ::testing::Test {
protected:
    std::unique_ptr<PortWnd> port = std::make_unique<PortWnd>();
    bool destroyed = false;

    void SetUp() override
    {
        port->pDestroyed = &destroyed;
        ASSERT_TRUE(port->Open());
    }
    void TearDown() override
    {
        if (!destroyed && ::IsWindow(port->m_hWnd))
            port->DestroyWindow();
        platform::test::Pump();
    }
};

}  // namespace

// Each reply reaches its handler once, in the order posted, with its own copy of the record.
TEST_F(WarZonePortTest, RepliesRunOnceOnTheUiThreadWithTheirOwnCopy)
{
    T_WarZoneRecord record;
    record.zhanqu.resize(12);
    record.valid = true;
    T_WarZoneStrategyRecord positions;
    positions.resize(3);
    std::thread worker([&] {
        port->SendPublicConfig(T_WarZonePublicConfig());
        port->PostWarZoneRecord(record);
        port->PostSectorsResult(T_WarZoneSectorsResult());
        port->PostStrategyRecordResult(positions);
        port->PostStrategyRecordWarn(T_WarZoneStrategyRecordWarn());
    });
    worker.join();
    record.zhanqu.clear();  // the closure holds a copy
    EXPECT_TRUE(port->calls.empty()) << "nothing runs off the UI thread";
    EXPECT_EQ(port->GetPendingClosures(), 5u);
    platform::test::Pump();
    const std::vector<std::string> expected = {"config", "record", "stocks", "positions", "warn"};
    EXPECT_EQ(port->calls, expected);
    ASSERT_EQ(port->records.size(), 1u);
    EXPECT_EQ(port->records[0].zhanqu.size(), 12u);
    EXPECT_EQ(port->positions[0].size(), 3u);
    EXPECT_EQ(port->GetPendingClosures(), 0u);
    // A closure the port no longer holds is not run a second time.
    EXPECT_EQ(port->RunClosure(0, 0), 0);
    platform::test::Pump();
    EXPECT_EQ(port->calls.size(), 5u);
}

// Closures still waiting when the window goes are freed, never run; after that the entry
// points build nothing.
TEST_F(WarZonePortTest, ClosuresLeftBehindAreFreedAndAGoneWindowGetsNothing)
{
    port->PostWarZoneRecord(T_WarZoneRecord());
    port->PostSectorsResult(T_WarZoneSectorsResult());
    EXPECT_EQ(port->GetPendingClosures(), 2u);
    port->DestroyWindow();
    EXPECT_EQ(port->GetPendingClosures(), 0u);
    port->SendPublicConfig(T_WarZonePublicConfig());
    port->PostStrategyRecordWarn(T_WarZoneStrategyRecordWarn());
    EXPECT_EQ(port->GetPendingClosures(), 0u);
    platform::test::Pump();
    EXPECT_TRUE(port->calls.empty());
}

// 300 waiting entries refuse the next push; one tick frees one place in each queue.
TEST_F(WarZonePortTest, AFullQueueRefusesTheNextPushUntilATickTakesOne)
{
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(port->PushSectorSignal(SectorPush("BK3001"))) << i;
        ASSERT_TRUE(port->PushStockSignal({StockPush("600000.SS"), ""})) << i;
    }
    EXPECT_FALSE(port->PushSectorSignal(SectorPush("BK3001")));
    EXPECT_FALSE(port->PushStockSignal({StockPush("600000.SS"), ""}));
    port->DrainSignalQueues();
    EXPECT_TRUE(port->PushSectorSignal(SectorPush("BK3001")));
    EXPECT_TRUE(port->PushStockSignal({StockPush("600000.SS"), ""}));
    EXPECT_FALSE(port->PushSectorSignal(SectorPush("BK3001")));
    EXPECT_FALSE(port->PushStockSignal({StockPush("600000.SS"), ""}));
}

// One tick moves at most one stock and one sector signal; a sector code with "Z" is a war
// zone (also with "B"), one with only "B" a sector, one with neither reaches nobody.
TEST_F(WarZonePortTest, OneTickTakesOneEntryOfEachQueue)
{
    struct Case {
        const char* code;
        bool delivered;
        bool warZone;
    } cases[] = {
        {"ZQ01", true, true},
        {"BK3001", true, false},
        {"ZB7", true, true},
        {"880301", false, false},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(port->PushSectorSignal(SectorPush(c.code)));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(port->PushStockSignal({StockPush("600000.SS", "s1"), i == 1 ? "i_mmzs" : ""}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const size_t before = port->sectorSignals.size();
        const size_t stocksBefore = port->stockSignals.size();
        port->DrainSignalQueues();
        EXPECT_LE(port->stockSignals.size(), stocksBefore + 1);
        ASSERT_EQ(port->sectorSignals.size(), before + (c.delivered ? 1 : 0));
        if (c.delivered) {
            EXPECT_EQ(port->sectorSignals.back().first.code, CString(c.code));
            EXPECT_EQ(port->sectorSignals.back().second, c.warZone);
            EXPECT_EQ(port->sectorSignals.back().first.tradeTime, L"10:30");
        }
    }
    ASSERT_EQ(port->stockSignals.size(), 3u);
    // The extra text replaces the pushed strategy.
    EXPECT_EQ(port->stockSignals[0].strategyCode, L"s1");
    EXPECT_EQ(port->stockSignals[1].strategyCode, L"i_mmzs");
    EXPECT_EQ(port->stockSignals[2].symbol, L"600000.SS");
    EXPECT_EQ(CWarZoneViewPort::RotationText(3, 12), L"(3/12)");
}

// A warning record queues the positions that carry their push text, as stock signals of
// strategy "i_mmzs"; the UI thread and a push thread write the stock queue in turn.
TEST_F(WarZonePortTest, WarningPositionsComeBackAsStockSignals)
{
    T_WarZoneStrategyRecordWarn warn;
    warn.Parse(StockPush("000001.SZ", "other"));
    ASSERT_EQ(warn.positions.size(), 1u);
    warn.positions.emplace_back();  // without its push text
    port->PostStrategyRecordWarn(warn);
    platform::test::Pump();
    port->DrainSignalQueues();
    port->DrainSignalQueues();
    ASSERT_EQ(port->stockSignals.size(), 1u);
    EXPECT_EQ(port->stockSignals[0].symbol, L"000001.SZ");
    EXPECT_EQ(port->stockSignals[0].strategyCode, L"i_mmzs");

    std::atomic<int> pushed{0};
    std::thread producer([&] {
        for (int i = 0; i < 150; ++i)
            pushed += port->PushStockSignal({StockPush("600000.SS"), ""}) ? 1 : 0;
    });
    T_WarZoneStrategyRecordWarn many;
    for (int i = 0; i < 150; ++i) {
        T_WarZonePosition p;
        p.rawText = StockPush("600036.SS");
        many.positions.push_back(p);
    }
    const int queued = port->QueueWarnPositions(many);
    producer.join();
    EXPECT_EQ(pushed + queued, 300);
    int fromWarn = 0;
    for (int i = 0; i < 300; ++i)
        port->DrainSignalQueues();
    for (size_t i = 1; i < port->stockSignals.size(); ++i)
        fromWarn += port->stockSignals[i].strategyCode == L"i_mmzs" ? 1 : 0;
    EXPECT_EQ(port->stockSignals.size(), 301u);
    EXPECT_EQ(fromWarn, 150);
}
