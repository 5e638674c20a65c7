// The stock-selection state and the browser handler registry.
#include "business/CefListener.h"
#include "business/StockSelectManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks three pieces of shared state: the stock-selection manager, the lookup from menu command
// to type bit, and the registry of browser handlers. The listener only counts its calls, so a test
// compares counts around a setter to see whether a change was told. Manager and registry are
// single objects for the whole process, so what one test leaves behind is what the next one finds.
// For that reason the selection values go back to 0x2000 and 1, and the registry is emptied at the
// start and end of its test.
class Listener : public CStockSelectTypeChanged {
public:
    int heard = 0;
    void OnStockSelectTypeChanged() override { ++heard; }
};

}  // namespace

// Runs first in this file's order of definition: the process's first Instance call.
TEST(StockSelectManager, FirstUseSetsTheDefaultsOnce)
{
    CStockSelectManager& m = CStockSelectManager::Instance();
    EXPECT_EQ(m.GetSelectFlags(), 1u);
    EXPECT_EQ(m.GetSelectTypes(), 0x2000u);
    EXPECT_EQ(m.GetSelectKind(), 1);
    // Zero is a value a caller may choose. If Instance set the defaults on each call, the next
    // line would read 0x2000 again.
    m.SetSelectTypes(0);
    EXPECT_EQ(CStockSelectManager::Instance().GetSelectTypes(), 0u);  // not restored
    m.SetSelectTypes(0x2000);
}

TEST(StockSelectManager, TypesAreFoldedAndOnlyChangesAreTold)
{
    CStockSelectManager& m = CStockSelectManager::Instance();
    Listener listener;
    // In these rows a value from 0x50000 up keeps its low 16 bits and gets 0x30000 above them, so
    // 0x60001 becomes 0x30001. 0x4ffff lies just below that limit and is stored as it is.
    const struct {
        DWORD in;
        DWORD stored;
    } table[] = {{0x50000, 0x30000}, {0x4ffff, 0x4ffff}, {0x60001, 0x30001}, {0x8, 0x8}};
    for (const auto& row : table) {
        EXPECT_TRUE(m.SetSelectTypes(row.in));
        EXPECT_EQ(m.GetSelectTypes(), row.stored) << std::hex << row.in;
    }
    // Taken after the loop, whose own changes were told too. The stored value is now 0x8, so
    // setting 0x8 again is silent unless the third argument forces the call.
    const int told = listener.heard;
    m.SetSelectTypes(0x8);
    EXPECT_EQ(listener.heard, told);
    m.SetSelectTypes(0x8, false, true);
    EXPECT_EQ(listener.heard, told + 1);
    m.SetSelectFlags(2);
    m.SetSelectFlags(2);
    EXPECT_EQ(listener.heard, told + 2);
    EXPECT_EQ(m.GetSelectFlags(), 2u);

    // Only 2 is kept as given; the other kinds tried here, zero and negative included, read back
    // as 1.
    for (int kind : {2, 0, 3, -1}) {
        m.SetSelectKind(kind);
        EXPECT_EQ(m.GetSelectKind(), kind == 2 ? 2 : 1);
    }
    m.SetSelectTypes(0x2000);
    m.SetSelectFlags(1);
}

TEST(StockSelectManager, ListenersAreRegisteredForTheirLifetimeOnce)
{
    CStockSelectManager& m = CStockSelectManager::Instance();
    // Fixed storage puts the second listener at the address of the first, so an entry left over
    // from the first would show up as a second call.
    alignas(Listener) unsigned char storage[sizeof(Listener)];
    auto* first = new (storage) Listener;
    first->~Listener();
    auto* second = new (storage) Listener;  // the same address again
    m.AddListener(second);                  // and once more by hand
    // Setting the current types with the third argument true calls the listeners without changing
    // the selection.
    m.SetSelectTypes(m.GetSelectTypes(), false, true);
    EXPECT_EQ(second->heard, 1);
    // Placement new needs the destructor called by hand; it also has to take the listener off the
    // list before the next forced call.
    second->~Listener();
    Listener other;
    m.SetSelectTypes(m.GetSelectTypes(), false, true);
    EXPECT_EQ(other.heard, 1);  // the destroyed one was not called
    m.AddListener(nullptr);
    m.SetSelectTypes(m.GetSelectTypes(), false, true);
    EXPECT_EQ(other.heard, 2);
}

TEST(StockSelectManager, CommandTable)
{
    const struct {
        UINT cmd;
        DWORD bit;
    } table[] = {{35125, 0x8},    {35126, 0x10},  {35127, 0x20},   {35128, 0x40},   {35130, 0x10000},
                 {35131, 0x8000}, {35132, 0x800}, {35134, 0x1000}, {35135, 0x4000}, {35136, 0x2000}};
    for (const auto& row : table) {
        DWORD bit = 0;
        EXPECT_TRUE(GetSelectStockTypeByCmd(row.cmd, bit));
        EXPECT_EQ(bit, row.bit) << row.cmd;
    }
    // 35129 and 35133 are gaps inside the table's range, and 35137 is just past its end. The 77
    // shows that a failed lookup leaves the output alone.
    for (UINT cmd : {35129u, 35133u, 35137u, 35140u, 0u}) {
        DWORD bit = 77;
        EXPECT_FALSE(GetSelectStockTypeByCmd(cmd, bit));
        EXPECT_EQ(bit, 77u);
    }
}

namespace {

ClientHandlerRef Handler(int id)
{
    auto p = std::make_shared<ClientHandler>();
    p->SetBrowserId(id);
    return p;
}

}  // namespace

TEST(CefListener, RegistryAddsRemovesAndFindsTheLatest)
{
    zvq_ceflistener::CCefListener* reg = zvq_ceflistener::CCefListener::Instance();
    reg->RemoveAll();
    EXPECT_EQ(reg->FindBrowserById(1), nullptr);

    ClientHandlerRef a = Handler(1);
    ClientHandlerRef b = Handler(2);
    ClientHandlerRef later = Handler(1);
    reg->AddClient(a);
    reg->AddClient(a);  // twice: two elements
    reg->AddClient(ClientHandlerRef());
    reg->AddClient(b);
    reg->AddClient(later);
    // One reference is the local variable, the other two are the registry's two elements.
    EXPECT_EQ(a.use_count(), 3);
    EXPECT_EQ(reg->FindBrowserById(1), later);
    EXPECT_EQ(reg->FindBrowserById(2), b);
    EXPECT_EQ(reg->FindBrowserById(3), nullptr);

    zvq_ceflistener::CClientHandlerArray copy;
    // An element put in beforehand shows that GetBrowsers replaces the contents: the result is a,
    // a, b, later, without the 9 and without the null handler.
    copy.Add(Handler(9));
    reg->GetBrowsers(copy);
    ASSERT_EQ(copy.GetSize(), 4);
    EXPECT_EQ(copy[0], a);
    EXPECT_EQ(copy[3], later);
    // The copy holds references of its own; if it stayed filled, the count of a below would be 4
    // instead of 2.
    copy.RemoveAll();

    reg->RemoveClient(a);
    EXPECT_EQ(a.use_count(), 2);  // one removal leaves one element
    reg->RemoveClient(later);
    EXPECT_EQ(reg->FindBrowserById(1), a);
    reg->RemoveClient(Handler(2));  // another object with the same id: not registered
    EXPECT_EQ(reg->FindBrowserById(2), b);
    reg->RemoveClient(ClientHandlerRef());
    reg->RemoveAll();
    EXPECT_EQ(a.use_count(), 1);
    EXPECT_EQ(b.use_count(), 1);
}
