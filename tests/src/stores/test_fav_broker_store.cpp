/*
 * Drives the store of followed brokers against a small market of two merchandises, checking what
 * it keeps, how often it tells its listener and what it writes to and reads from XML. Each test
 * changes the store through add, remove or recolour calls, then compares the notification count
 * and the maps it hands back. The store comes from Instance() and outlives each test, so the
 * fixture empties it before and after. The file tests work in a temporary folder named after the
 * process id and follow one path: save, drop the entries from memory, load again, compare.
 */
#include "stores/FavBrokerStore.h"

#include "commonlib/FileUtil.h"
#include "damagedfile.h"
#include "commonlib/XmlHelper.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace {

// The count is how the tests tell a call that was taken as a change from one that was ignored, so
// the exact number matters as much as the stored data.
class Counter : public CBrokerFollowNotify {
public:
    int heard = 0;
    void OnBrokerFollowChanged() override { ++heard; }
};

class FavBrokerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        CBreed* breed = manager.AddBreed(3, L"香港");
        CMarketInfo info;
        info.m_iMarketId = 2000;
        CMarket* market = manager.AddMarket(*breed, info);
        // The order fixes the indexes used in the tests: merchs[0] is 00700 and merchs[1] is
        // 00005.
        for (const wchar_t* code : {L"00700", L"00005"}) {
            CMerchInfo mi;
            mi.m_iMarketId = 2000;
            mi.m_StrMerchCode = code;
            merchs.push_back(manager.AddMerch(*market, mi));
        }
        // Emptied before the listener is added, because Clear() itself notifies and would
        // otherwise be counted.
        store->Clear();
        store->AddListener(&counter);
        counter.heard = 0;
    }
    void TearDown() override
    {
        // The listener goes first: the counter dies with the fixture while the store lives on, and
        // the Clear() that follows would notify it once more.
        store->RemoveListener(&counter);
        store->Clear();
    }

    // The colour may be left out where only the merchandise and broker name identify the entry, as
    // in a removal.
    static T_FavBroker Item(CMerch* m, const wchar_t* broker, COLORREF clr = 0)
    {
        T_FavBroker item;
        item.m_pMerch = m;
        item.m_StrBroker = broker;
        item.m_clrBroker = clr;
        return item;
    }

    CMerchManager manager;
    std::vector<CMerch*> merchs;
    CFavBrokerStore* store = CFavBrokerStore::Instance();
    Counter counter;
};

}  // namespace

TEST_F(FavBrokerFixture, AddingTheSameBrokerTwiceKeepsTheFirst)
{
    store->AddBroker(Item(merchs[0], L"高盛", RGB(255, 0, 0)));
    store->AddBroker(Item(merchs[0], L"高盛", RGB(0, 0, 255)));
    store->AddBroker(Item(nullptr, L"摩根"));
    // Three calls give one notification: the repeated broker and the entry without a merchandise
    // change nothing and stay silent.
    EXPECT_EQ(counter.heard, 1);
    T_FavBroker found;
    ASSERT_EQ(store->FindBroker(merchs[0], L"高盛", &found), 1);
    // Still the red of the first call, so a second add does not work as a recolour; SetBrokerColor
    // is the way to change it.
    EXPECT_EQ(found.m_clrBroker, RGB(255, 0, 0));
    EXPECT_EQ(store->FindBroker(merchs[1], L"高盛", &found), 0);
    EXPECT_EQ(store->FindBroker(nullptr, L"高盛", &found), 0);
}

TEST_F(FavBrokerFixture, RemovingTheLastBrokerRemovesTheMerchandise)
{
    store->AddBroker(Item(merchs[0], L"A", 1));
    store->AddBroker(Item(merchs[0], L"B", 2));
    store->RemoveBroker(Item(merchs[0], L"C"));  // not held: nothing
    EXPECT_EQ(counter.heard, 2);
    store->RemoveBroker(Item(merchs[0], L"A"));
    // The extra parentheses keep the comma in the map's template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((store->GetBrokers(merchs[0])), (std::map<CString, COLORREF>{{L"B", 2}}));
    store->RemoveBroker(Item(merchs[0], L"B"));
    EXPECT_TRUE(store->GetBrokers(merchs[0]).empty());
    // An empty GetBrokers result could also come from a merchandise kept with no brokers; the full
    // map shows that its key is gone as well.
    CFavBrokerStore::FavMap all;
    store->GetAllBrokers(all);
    EXPECT_TRUE(all.empty());
    EXPECT_EQ(counter.heard, 4);

    // A merchandise without favourites: still saved and told.
    store->RemoveBroker(Item(merchs[1], L"X"));
    // With no favourites at all under the merchandise, both calls notify, taking the count from 4
    // to 6. This differs from an unknown broker under a merchandise that has some, where nothing
    // is told.
    store->SetBrokerColor(Item(merchs[1], L"X"), 5);
    EXPECT_EQ(counter.heard, 6);
    EXPECT_TRUE(store->GetBrokers(merchs[1]).empty());
}

TEST_F(FavBrokerFixture, ColoursChangeOnlyForHeldBrokers)
{
    store->AddBroker(Item(merchs[0], L"A", 1));
    store->SetBrokerColor(Item(merchs[0], L"A"), 9);
    store->SetBrokerColor(Item(merchs[0], L"Z"), 9);  // merchandise held, broker not: nothing
    // One for the add and one for the recolour of A; the call for Z adds none.
    EXPECT_EQ(counter.heard, 2);
    EXPECT_EQ(store->GetBrokers(merchs[0]).at(L"A"), COLORREF(9));
    store->Clear();
    EXPECT_EQ(counter.heard, 3);
}

TEST_F(FavBrokerFixture, TheDocumentReadsBackWithAnyBrokerText)
{
    store->AddBroker(Item(merchs[0], L"Say \"hi\" & <go>", RGB(1, 2, 3)));
    store->AddBroker(Item(merchs[0], L"中银国际", 77));
    store->AddBroker(Item(merchs[1], L"B", 5));
    const CStringA text = store->BuildDocument();
    // The document as TinyXML writes it: the XMLDATA root of a "favbroker" file, one Merch
    // element per merchandise with its brokers.
    TiXmlDocument printed;
    ASSERT_TRUE(LoadTiXmlDocFromText(printed, text.GetString()));
    const TiXmlElement* root = printed.RootElement();
    ASSERT_TRUE(root);
    EXPECT_STREQ(root->Value(), "XMLDATA");
    EXPECT_STREQ(root->Attribute("data"), "favbroker");
    EXPECT_STREQ(root->Attribute("app"), "plexar");
    EXPECT_STREQ(root->Attribute("version"), "1.0.1.0");
    // Compared as raw text because parsing would hide the attribute order, the spacing and the
    // colour being written as a plain decimal number.
    EXPECT_NE(std::string(text.GetString()).find("<Broker n=\"B\" clr=\"5\" />"), std::string::npos);

    // The folder is not created here, so SaveTo has to make it before it can write the file.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("favbroker-" + std::to_string(::getpid()));
    const CString path = CString((dir / "FavBroker.xml").wstring().c_str());
    ASSERT_TRUE(store->SaveTo(path));
    TiXmlDocument doc;
    ASSERT_TRUE(LoadTiXmlDoc(doc, path.GetString()));  // well formed

    // Taken before Clear() empties the store, as there would be nothing left to compare the loaded
    // map with.
    const CFavBrokerStore::FavMap before = [&] {
        CFavBrokerStore::FavMap m;
        store->GetAllBrokers(m);
        return m;
    }();
    store->Clear();
    // The result is a success flag and not a count: two merchandises with three brokers still give
    // 1.
    ASSERT_EQ(store->LoadFrom(path, manager), 1);
    CFavBrokerStore::FavMap after;
    store->GetAllBrokers(after);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(store->GetBrokers(merchs[0]),
              (std::map<CString, COLORREF>{{L"Say \"hi\" & <go>", RGB(1, 2, 3)}, {L"中银国际", 77}}));
    EXPECT_EQ(store->GetBrokers(merchs[1]), (std::map<CString, COLORREF>{{L"B", 5}}));
    std::filesystem::remove_all(dir);
}

TEST_F(FavBrokerFixture, LoadingSkipsWhatItCannotPlace)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("favbroker2-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "f.xml";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // load. Of the first merchandise only A survives, since the second broker has no name and the
    // third no colour. Code 99999 is not in the manager, and the first 00005 entry lacks its
    // market id.
    std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                           "<XMLDATA data=\"favbroker\">\n"
                           "<Merch c=\"00700\" m=\"2000\"><Broker n=\"A\" clr=\"3\"/><Broker clr=\"4\"/><Broker n=\"C\"/></Merch>\n"
                           "<Merch c=\"99999\" m=\"2000\"><Broker n=\"A\" clr=\"3\"/></Merch>\n"
                           "<Merch c=\"00005\"><Broker n=\"A\" clr=\"3\"/></Merch>\n"
                           "<Other c=\"00005\" m=\"2000\"><Broker n=\"Z\" clr=\"8\"/></Other>\n"
                           "</XMLDATA>\n";
    // Skipped entries do not make the load fail; it still reports 1.
    ASSERT_EQ(store->LoadFrom(CString(file.wstring().c_str()), manager), 1);
    EXPECT_EQ(store->GetBrokers(merchs[0]), (std::map<CString, COLORREF>{{L"A", 3}}));
    EXPECT_EQ(store->GetBrokers(merchs[1]), (std::map<CString, COLORREF>{{L"Z", 8}}));  // any element name
    std::ofstream(file) << "<XMLDATA><Merch";
    EXPECT_EQ(store->LoadFrom(CString(file.wstring().c_str()), manager), 0);
    EXPECT_EQ(store->LoadFrom(CString((dir / "missing.xml").wstring().c_str()), manager), 0);
    CFavBrokerStore::FavMap all;
    // Two loads have failed since the good one, and the entries it brought in are gone: a failed
    // load leaves the store empty instead of keeping the old content.
    store->GetAllBrokers(all);
    EXPECT_TRUE(all.empty());
    EXPECT_EQ(store->Load(), 0);  // nobody logged in
    std::filesystem::remove_all(dir);
}

namespace {

// Clears out whatever an earlier run with the same process id left behind, so that counts of
// damaged copies start from zero. The caller removes the folder at the end.
std::filesystem::path FavTempDir(const char* name)
{
    const auto dir = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Returns bare file names, which a caller has to join with the folder again to open one.
std::vector<std::string> DamagedCopies(const std::filesystem::path& dir)
{
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged-") != std::string::npos)
            out.push_back(e.path().filename().string());
    return out;
}

}  // namespace

// What a restart reads back: the followed brokers saved before, any text, a second follow
// after the load keeping the first.
TEST_F(FavBrokerFixture, FollowedBrokersSurviveARestart)
{
    const auto dir = FavTempDir("favbroker-restart");
    const CString path = CString((dir / "FavBroker.xml").wstring().c_str());
    struct Case {
        const char* what;
        const wchar_t* broker;
        COLORREF clr;
    };
    // The last case has a colour of 0, which must come back as a real value; a broker whose colour
    // attribute is missing is dropped on load.
    const Case cases[] = {
        {"a name", L"高盛亚洲", 0x00B35F36},
        {"quote, ampersand and angle", L"a\"&<b", RGB(1, 2, 3)},
        {"a number", L"1234", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous round leaves its own broker and "second" loaded, and these would be saved
        // along with the new case.
        store->Clear();
        store->AddBroker(Item(merchs[0], c.broker, c.clr));
        ASSERT_TRUE(store->SaveTo(path));
        store->Forget();  // the program ends
        EXPECT_TRUE(store->GetBrokers(merchs[0]).empty());

        ASSERT_EQ(store->LoadFrom(path, manager), 1);
        EXPECT_EQ(store->GetBrokers(merchs[0]), (std::map<CString, COLORREF>{{c.broker, c.clr}}));
        // Added on top of loaded entries and saved again, to show that a save writes the loaded
        // ones together with the new one.
        store->AddBroker(Item(merchs[1], L"second", 9));
        ASSERT_TRUE(store->SaveTo(path));
        ASSERT_EQ(store->LoadFrom(path, manager), 1);
        EXPECT_EQ(store->GetBrokers(merchs[0]), (std::map<CString, COLORREF>{{c.broker, c.clr}}));
        EXPECT_EQ(store->GetBrokers(merchs[1]), (std::map<CString, COLORREF>{{L"second", 9}}));
    }
    EXPECT_TRUE(DamagedCopies(dir).empty());
    std::filesystem::remove_all(dir);
}

// A document that does not read is moved aside (never overwritten) and told once; the next
// save writes a good one in its place.
TEST_F(FavBrokerFixture, ADamagedDocumentIsSetAsideAndToldOnce)
{
    (void)platform::sys::TakeDamagedFileNotices();
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The first text opens the root and a Merch element but closes neither.
    const Case cases[] = {
        {"cut short", "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA data=\"favbroker\">\n<Merch c=\"00700\" m=\"2000\">"},
        {"not xml", std::string("\x01\x02garbage<<", 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = FavTempDir("favbroker-damaged");
        const auto file = dir / "FavBroker.xml";
        // Binary mode here and in the read below keeps the bytes unchanged, so the copy can be
        // compared exactly.
        std::ofstream(file, std::ios::binary) << c.bytes;
        const CString path = CString(file.wstring().c_str());

        EXPECT_EQ(store->LoadFrom(path, manager), 0);
        CFavBrokerStore::FavMap all;
        store->GetAllBrokers(all);
        EXPECT_TRUE(all.empty());
        const auto copies = DamagedCopies(dir);
        ASSERT_EQ(copies.size(), 1u);
        std::ifstream in(dir / copies[0], std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.bytes);  // kept as it was
        EXPECT_FALSE(std::filesystem::exists(file));
        // Taking the notices also empties the list, so each case sees just its own. The call at
        // the top of the test discards those left by earlier tests.
        const auto notices = platform::sys::TakeDamagedFileNotices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].copy.find(L".damaged-"), std::wstring::npos);

        store->AddBroker(Item(merchs[0], L"A", 3));
        ASSERT_TRUE(store->SaveTo(path));
        ASSERT_EQ(store->LoadFrom(path, manager), 1);
        EXPECT_EQ(store->GetBrokers(merchs[0]), (std::map<CString, COLORREF>{{L"A", 3}}));
        // Still the one copy from before: saving and loading a good document neither adds another
        // nor removes the first.
        EXPECT_EQ(DamagedCopies(dir).size(), 1u);
        EXPECT_TRUE(platform::sys::TakeDamagedFileNotices().empty());
        store->Clear();
        std::filesystem::remove_all(dir);
    }
}

// A load (at login) tells the listeners, also when there is nothing to read.
TEST_F(FavBrokerFixture, LoadingTellsTheListeners)
{
    store->Forget();
    // Reset after Forget() so that the next count belongs to Load() alone.
    counter.heard = 0;
    EXPECT_EQ(store->Load(), 0);  // nobody logged in
    EXPECT_EQ(counter.heard, 1);
    store->Forget();
    EXPECT_EQ(counter.heard, 1);  // dropping the entries tells nobody and saves nothing
}
