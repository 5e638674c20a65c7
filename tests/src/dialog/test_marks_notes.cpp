// The mark store (keys, setting and removing, its file through a restart, damaged and odd
// files, listeners, the merchandise map) and the note store (file bytes, titles and texts at
// their limits, odd header files, ids, deleting, the header read before adding).
#include "app/AppServices.h"
#include "app/session_support.h"
#include "commonlib/XmlHelper.h"
#include "damagedfile.h"
#include "dialog/blocks/MarkManager.h"
#include "dialog/blocks/UserNoteInfo.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file that can't be opened yields an empty string instead of a failure, so a test can compare
// the contents before and after a step even when the file did not exist before it. Binary mode
// keeps \r\n and zero bytes as they are.
std::string ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Creates the folders above the file first, since an output stream does not make them, and
// replaces any earlier contents. The stream is a temporary that closes at the end of its
// statement, so the bytes are written out before the test goes on to read them.
void WriteBytes(const fs::path& p, const std::string& bytes)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

fs::path FsPath(const CString& s)
{
    return fs::path(std::string(CW2A(s, CP_UTF8)));
}

// Both stores are reached through Instance() and outlive a single test, so they are reset before
// and after each one; otherwise marks or notes held in memory would leak into the next test. The
// session gives the tests a home folder of their own and a logged-in user, on which the file paths
// depend.
struct StoreSession : ::testing::Test {
    CPlexarApp app;
    fs::path home;
    CAbsCenterManager* center = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(apptest::OpenHomeSession(app, "marksnotes", L"markuser", home, center));
        // Drops notices left from earlier work, so that a test that counts them sees just its own.
        platform::sys::TakeDamagedFileNotices();
        CMarkManager::Instance().ResetForTest();
        CUserNoteInfoManager::Instance().ResetForTest();
    }
    void TearDown() override
    {
        apptest::EndHomeSession(center, home);
        CMarkManager::Instance().ResetForTest();
        CUserNoteInfoManager::Instance().ResetForTest();
        platform::sys::TakeDamagedFileNotices();
    }
    // Gives at most n merchandises, in the market's own order, and fewer or none when the market
    // is unknown or small. Callers therefore check the size first, or use at(0), which throws on
    // an empty list instead of reading past it. The pointers come from the market's list and are
    // not to be freed here.
    std::vector<CMerch*> Merchs(int iMarketId, int n)
    {
        std::vector<CMerch*> out;
        CMarket* pMarket = center->GetMerchManager()->FindMarket(iMarketId);
        for (INT_PTR i = 0; pMarket && i < pMarket->m_MerchsPtr.GetSize() && int(out.size()) < n; ++i)
            out.push_back(pMarket->m_MerchsPtr[i]);
        return out;
    }
    // Asked anew on each call because the path depends on who is logged in: after a logout it is
    // empty.
    fs::path MarkFile() const { return FsPath(CMarkManager::GetMarkFilePath()); }
    // The store as the next start finds it.
    static CMarkManager& Restart()
    {
        // Forgets what is in memory while the file stays, so the next query has to load it. A
        // reference taken from Instance() earlier is still used after this call, as the map test
        // does.
        CMarkManager::Instance().ResetForTest();
        return CMarkManager::Instance();
    }
};

// Asks the store for the mark from inside the callback, so each call records both the old mark it
// was handed and what the store answers at that moment. That is how the tests can tell whether the
// store changes before or after it notifies.
class RecordingListener : public CMerchMarkChangeListener {
public:
    struct Call {
        long market;
        CString code;
        T_MarkData before;
        T_MarkData now;
    };
    std::vector<Call> calls;
    void OnMerchMarkChanged(long iMarketId, const CString& StrCode, const T_MarkData& MarkOld) override
    {
        // Stays a default record when the query finds nothing, which after a removal reads as type
        // 7, no mark.
        T_MarkData now;
        CMarkManager::Instance().QueryMark(iMarketId, StrCode, now);
        calls.push_back({iMarketId, StrCode, MarkOld, now});
    }
};

}  // namespace

// ---- marks ------------------------------------------------------------------------------------

TEST(MarkKeys, KeysAreMadeAndReadBack)
{
    struct Case {
        long market;
        const wchar_t* code;
        const wchar_t* key;
    };
    // A key is the market number padded with zeros to eight places, followed by the code: 2001 and
    // 00700 give 00002001 + 00700. A minus sign takes one of the eight places, so -1 becomes
    // -0000001.
    const Case cases[] = {
        {1, L"600000", L"00000001600000"},
        {2001, L"00700", L"0000200100700"},
        {-1, L"X1", L"-0000001X1"},
        {123456789, L"A", L"123456789A"},  // the number takes nine places; read back as eight
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeMarkKey(c.market, c.code), CString(c.key)) << c.key;
        long market = 0;
        CString code;
        ASSERT_TRUE(ParseMarkKey(c.key, market, code)) << c.key;
        // Parsing cuts after eight characters, whatever the number's length was. 123456789A
        // therefore splits into market 12345678 and code 9A, and this one case does not come back
        // as it went in; the others do.
        if (c.market != 123456789) {
            EXPECT_EQ(market, c.market) << c.key;
            EXPECT_EQ(code, CString(c.code)) << c.key;
        } else {
            EXPECT_EQ(market, 12345678);
            EXPECT_EQ(code, CString(L"9A"));
        }
    }
    struct Bad {
        CString key;
        const char* why;
    };
    // Eight digits alone parse as a number but leave nothing for the code, so they are refused
    // too. The last key has a code of 200 characters, one more than is accepted.
    const Bad bad[] = {{L"", "empty"}, {L"abc", "no number"}, {L"00000001", "no code"},
                       {L"00000001" + CString(L'7', 200), "a code longer than 199"}};
    for (const Bad& b : bad) {
        long market = 0;
        CString code;
        EXPECT_FALSE(ParseMarkKey(b.key, market, code)) << b.why;
    }
    long market = 0;
    CString code;
    // The accepted side of the same limit: a code of exactly 199 characters is read back whole.
    ASSERT_TRUE(ParseMarkKey(L"00000001" + CString(L'7', 199), market, code));
    EXPECT_EQ(code.GetLength(), 199);
}

TEST(MarkKeys, TypeRecordsCarryTheirLabels)
{
    // Built from a type alone, a numbered record takes its circled digit as tip, while a text
    // record stays empty because its tip is the user's own words.
    EXPECT_EQ(T_MarkData(EMT_1).m_StrTip, CString(L"①"));
    EXPECT_EQ(T_MarkData(EMT_6).m_StrTip, CString(L"⑥"));
    EXPECT_EQ(T_MarkData(EMT_Text).m_StrTip, CString());
    // Values outside 0 to 6 all collapse to EMT_Count, which is 7 and stands for no mark
    // throughout these tests.
    for (int bad : {-3, 7, 9})
        EXPECT_EQ(T_MarkData(E_MarkType(bad)).m_eType, EMT_Count) << bad;
    // The label of type 0 is a word for the type itself, unlike the empty tip of a text record
    // above. Type 7 has no label.
    EXPECT_EQ(GetMarkTypeLabel(0), CString(L"文字"));
    EXPECT_EQ(GetMarkTypeLabel(4), CString(L"④"));
    EXPECT_EQ(GetMarkTypeLabel(7), CString());
}

// The rows run in order on one merchandise and each starts from the mark the row before left, so
// inserting or moving a row changes what the later ones must expect.
TEST_F(StoreSession, SetAndRemoveAnswerWriteAndTellAsTheyShould)
{
    CMerch* m = Merchs(1, 1).at(0);
    CMarkManager& marks = CMarkManager::Instance();
    RecordingListener listener;
    marks.AddMerchMarkChangeListener(&listener);
    marks.AddMerchMarkChangeListener(&listener);  // once is enough

    // Result, file change and notice are separate outcomes. Setting an equal mark succeeds without
    // writing or telling; a refused mark returns 0 and leaves the stored one alone; removing a
    // mark that isn't there writes the file but tells nobody.
    struct Step {
        const char* what;
        int op;  // 0 set by record, 1 set by type, 2 remove
        T_MarkData mark;
        unsigned long result;
        bool fileChanges;
        bool told;
        int storedType;  // after the step (7: none)
    };
    // The first row has to be one that writes, because every row ends by loading the file. Type 0
    // by itself is refused since a text mark needs text, and the text used holds quotes, angle
    // brackets and an ampersand to put the XML escaping to the test.
    const Step steps[] = {
        {"a numbered mark", 1, T_MarkData(EMT_2), 1, true, true, 2},
        {"the same again", 1, T_MarkData(EMT_2), 1, false, false, 2},
        {"a text mark by type alone", 1, T_MarkData(EMT_Text), 0, false, false, 2},
        {"no mark as a type", 1, T_MarkData(EMT_Count), 0, false, false, 2},
        {"a text mark without text", 0, T_MarkData(EMT_Text, L""), 0, false, false, 2},
        {"numbered to text", 0, T_MarkData(EMT_Text, L"看 \"多\" <&>"), 1, true, true, 0},
        {"the same text again", 0, T_MarkData(EMT_Text, L"看 \"多\" <&>"), 1, false, false, 0},
        {"text to numbered", 1, T_MarkData(EMT_5), 1, true, true, 5},
        {"removed", 2, T_MarkData(), 1, true, true, 7},
        {"removed again: written, nobody told", 2, T_MarkData(), 1, true, false, 7},
    };
    T_MarkData previous;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const std::string before = ReadBytes(MarkFile());
        // The file is dated an hour back so that a rewrite shows in its time even if it happens
        // within the clock's resolution. Comparing bytes would not do: removing twice writes the
        // same contents again.
        if (fs::exists(MarkFile()))
            fs::last_write_time(MarkFile(), fs::file_time_type::clock::now() - std::chrono::hours(1));
        // Read back from the file and not taken from the value just set, because a file system may
        // round the time it stores.
        const auto stamp = fs::exists(MarkFile()) ? fs::last_write_time(MarkFile()) : fs::file_time_type();
        const size_t calls = listener.calls.size();
        // Removing gives no result to check here, so r keeps the 1 that the removal rows expect.
        unsigned long r = 1;
        if (s.op == 0)
            r = marks.SetMark(m, s.mark);
        else if (s.op == 1)
            r = marks.SetMark(m, s.mark.m_eType);
        else
            marks.RemoveMark(m);
        EXPECT_EQ(r, s.result);
        const bool written = fs::exists(MarkFile()) && fs::last_write_time(MarkFile()) != stamp;
        EXPECT_EQ(written, s.fileChanges);
        if (!s.fileChanges) {
            EXPECT_EQ(ReadBytes(MarkFile()), before);
        }
        // Adding 1 and not 2 also proves that registering the same listener twice has no further
        // effect. This is an ASSERT because calls.back() below needs the entry to exist.
        ASSERT_EQ(listener.calls.size(), calls + (s.told ? 1 : 0));
        if (s.told) {
            const RecordingListener::Call& c = listener.calls.back();
            EXPECT_EQ(c.market, m->GetMarketId());
            EXPECT_EQ(c.code, m->GetCode());
            // For the first row this is a default record, as nothing was marked before.
            EXPECT_EQ(c.before, previous) << "the mark before the change";
            EXPECT_EQ(int(c.now.m_eType), s.storedType) << "the store is changed before it tells";
        }
        T_MarkData now;
        const bool has = marks.QueryMark(m, now) != 0;
        EXPECT_EQ(has ? int(now.m_eType) : 7, s.storedType);
        previous = has ? now : T_MarkData();

        // The file as the next start reads it holds the same.
        TiXmlDocument doc;
        // Must load even after the last mark was removed: the file then still has its root
        // element, just without a mark in it.
        ASSERT_TRUE(LoadTiXmlDoc(doc, CMarkManager::GetMarkFilePath()));
        const TiXmlElement* e = doc.RootElement()->FirstChildElement("mark");
        if (s.storedType == 7) {
            EXPECT_EQ(e, nullptr);
            continue;
        }
        // Looking at the first mark element is enough, since this test marks a single merchandise.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(std::string(e->Attribute("merchId")), std::string(CW2A(MakeMarkKey(m->GetMarketId(), m->GetCode()), CP_UTF8)));
        EXPECT_EQ(GetXmlAttrInt(e, "markType", -1), s.storedType);
        if (s.storedType == 0) {
            EXPECT_EQ(GetXmlAttrW(e, "markTip"), std::wstring(now.m_StrTip.GetString()));
        } else {
            EXPECT_EQ(e->Attribute("markTip"), nullptr) << "a numbered mark keeps no text";
        }
    }
    // The cast gives the null a pointer type, so that the overload taking a merchandise is the one
    // called. It must answer 0 and not touch the pointer.
    EXPECT_EQ(marks.SetMark(static_cast<CMerch*>(nullptr), EMT_1), 0u);
    marks.RemoveMerchMarkChangeListener(&listener);
    marks.SetMark(m, EMT_1);
    // Four rows of the table tell: numbered, numbered to text, text to numbered, and the first
    // removal. The mark set after leaving must not make it five.
    EXPECT_EQ(listener.calls.size(), 4u) << "a listener that left is not told";
}

// Covers a numbered mark, a text mark and one removed again, and looks them up both by merchandise
// and by market and code, as both ways must agree on what the file held.
TEST_F(StoreSession, MarksSurviveARestart)
{
    std::vector<CMerch*> m = Merchs(1, 3);
    ASSERT_EQ(m.size(), 3u);
    CMarkManager& marks = CMarkManager::Instance();
    marks.SetMark(m[0], EMT_3);
    marks.SetMark(m[1], T_MarkData(EMT_Text, L"关注业绩"));
    marks.SetMark(m[2], EMT_1);
    marks.RemoveMark(m[2]);
    CMarkManager& again = Restart();
    T_MarkData mark;
    ASSERT_TRUE(again.QueryMark(m[0], mark));
    EXPECT_EQ(mark, T_MarkData(EMT_3));
    ASSERT_TRUE(again.QueryMark(m[1]->GetMarketId(), m[1]->GetCode(), mark));
    EXPECT_EQ(mark, T_MarkData(EMT_Text, L"关注业绩"));
    EXPECT_FALSE(again.QueryMark(m[2], mark));
    // Two of the three were left marked; the removed one must not linger in the map as an empty
    // entry.
    EXPECT_EQ(again.GetMarkMap().GetCount(), 2);
}

TEST_F(StoreSession, TheFileIsReadAsFarAsItMakesSense)
{
    std::vector<CMerch*> m = Merchs(1, 4);
    ASSERT_EQ(m.size(), 4u);
    auto key = [&](int i) { return std::string(CW2A(MakeMarkKey(m[i]->GetMarketId(), m[i]->GetCode()), CP_UTF8)); };
    // One unusable element must not cost the rest of the file. For a key that occurs twice the
    // first usable element counts, so key(0) gets type 2, and its written tip gives way to the
    // label of the digit. Key(1) and key(2) have two bad elements each and end up without a mark.
    const std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA data=\"markData\">\n"
                             "<mark merchId=\"" + key(0) + "\" markType=\"2\" markTip=\"ignored\"/>\n"  // digit wins
                             "<mark merchId=\"" + key(0) + "\" markType=\"4\"/>\n"                       // second of a key
                             "<mark merchId=\"" + key(1) + "\" markType=\"0\"/>\n"                       // text without text
                             "<mark merchId=\"" + key(1) + "\" markType=\"0\" markTip=\"\"/>\n"
                             "<mark merchId=\"" + key(2) + "\" markType=\"7\"/>\n"                       // out of range
                             "<mark merchId=\"" + key(2) + "\" markType=\"-1\"/>\n"
                             "<mark merchId=\"xyz\" markType=\"1\"/>\n"                                  // no key
                             "<mark markType=\"1\"/>\n"
                             "<mark merchId=\"" + key(3) + "\" markType=\"0\" markTip=\"好\"/>\n"
                             "<mark merchId=\"00009999NOSUCH\" markType=\"6\"/>\n"                       // unknown merchandise
                             "</XMLDATA>\n";
    WriteBytes(MarkFile(), text);
    CMarkManager& marks = Restart();
    struct Expect {
        int i;
        int type;  // 7: none
        const wchar_t* tip;
    };
    // Merchandise 0 answers with ②, not with the tip written in the file; 3 keeps its own text.
    const Expect expects[] = {{0, 2, L"②"}, {1, 7, L""}, {2, 7, L""}, {3, 0, L"好"}};
    for (const Expect& e : expects) {
        T_MarkData mark;
        const bool has = marks.QueryMark(m[e.i], mark) != 0;
        EXPECT_EQ(has ? int(mark.m_eType) : 7, e.type) << e.i;
        if (has) {
            EXPECT_EQ(mark.m_StrTip, CString(e.tip)) << e.i;
        }
    }
    T_MarkData unknown;
    // Found by market and code although no merchandise matches it. The map counted next is keyed
    // by merchandise, so it holds just 0 and 3 and leaves this one out.
    EXPECT_TRUE(marks.QueryMark(9999, L"NOSUCH", unknown));
    EXPECT_EQ(marks.GetMarkMap().GetCount(), 2) << "only merchandise the market knows";

    // The first of two elements of a key is the one removed; the second comes back next time.
    marks.RemoveMark(m[0]);
    T_MarkData mark;
    // In memory the key is gone at once, although its second element is still in the file. The
    // restart below reads that element as the first of its key, which brings up type 4.
    EXPECT_FALSE(marks.QueryMark(m[0], mark));
    ASSERT_TRUE(Restart().QueryMark(m[0], mark));
    EXPECT_EQ(mark.m_eType, EMT_4);
    // The unknown merchandise's mark stays in the file through the changes.
    EXPECT_NE(ReadBytes(MarkFile()).find("00009999NOSUCH"), std::string::npos);
}

TEST_F(StoreSession, ADamagedFileIsSetAsideOnceAndTheStoreStartsEmpty)
{
    CMerch* m = Merchs(1, 1).at(0);
    // Breaks off inside a tag before the attribute has its value, so it cannot be parsed as XML.
    const std::string damaged = "<XMLDATA data=\"markData\"><mark merchId=\"00000001600000\" markType=";
    WriteBytes(MarkFile(), damaged);
    CMarkManager& marks = Restart();
    T_MarkData mark;
    // The query comes before the notices are taken because it makes the store load the file, and
    // loading is what raises the notice.
    EXPECT_FALSE(marks.QueryMark(m, mark));
    const auto notices = platform::sys::TakeDamagedFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    ASSERT_FALSE(notices[0].copy.empty());
    // The copy has to match byte for byte, since it is all that remains of the user's old marks
    // once a new file is written.
    EXPECT_EQ(ReadBytes(FsPath(CString(notices[0].copy.c_str()))), damaged);
    ASSERT_TRUE(marks.SetMark(m, EMT_1));
    EXPECT_EQ(ReadBytes(FsPath(CString(notices[0].copy.c_str()))), damaged) << "the copy is never written over";
    // The second start reads the newly written file, which is whole, so the mark is found and no
    // further notice follows.
    ASSERT_TRUE(Restart().QueryMark(m, mark));
    EXPECT_EQ(mark.m_eType, EMT_1);
    EXPECT_TRUE(platform::sys::TakeDamagedFileNotices().empty()) << "told once";
}

TEST_F(StoreSession, TheMerchandiseMapFollowsTheChanges)
{
    std::vector<CMerch*> m = Merchs(1, 3);
    ASSERT_EQ(m.size(), 3u);
    CMarkManager& marks = CMarkManager::Instance();
    marks.SetMark(m[0], EMT_1);
    Restart();  // the map is not built after loading a file with marks
    // Sets a mark while those of the file are loaded but no map exists yet. The map built
    // afterwards must contain both: m[1] from this call and m[0] from the file.
    marks.SetMark(m[1], EMT_2);  // set before the map is built
    // Held by reference and looked at again after further changes, so the store has to update this
    // same map on setting and removing and not put a new one in its place.
    const CMerchMarkMap& map = marks.GetMarkMap();
    T_MarkData mark;
    ASSERT_TRUE(map.Lookup(m[1], mark));
    EXPECT_EQ(mark.m_eType, EMT_2);
    ASSERT_TRUE(map.Lookup(m[0], mark));
    marks.SetMark(m[2], T_MarkData(EMT_Text, L"t"));
    marks.RemoveMark(m[0]);
    EXPECT_FALSE(map.Lookup(m[0], mark));
    ASSERT_TRUE(map.Lookup(m[2], mark));
    EXPECT_EQ(mark, T_MarkData(EMT_Text, L"t"));
}

TEST_F(StoreSession, WithNobodyLoggedInNoFileIsWritten)
{
    CMerch* m = Merchs(1, 1).at(0);
    // Fetched before the logout, as the store gives an empty path afterwards and there would be
    // nothing left to check.
    const fs::path file = MarkFile();
    center->Logout();
    CMarkManager& marks = CMarkManager::Instance();
    EXPECT_TRUE(CMarkManager::GetMarkFilePath().IsEmpty());
    // Setting still succeeds without a user: the mark is held in memory and just isn't written.
    EXPECT_TRUE(marks.SetMark(m, EMT_1));
    EXPECT_FALSE(fs::exists(file));
}

// ---- notes -------------------------------------------------------------------------------------

namespace {

// Adds a fixed merchandise and a toast sink to the session. The sink keeps the texts of each
// toast, so tests can count them and compare their wording.
struct NoteStore : StoreSession {
    CMerchKey key{1, L"600000"};
    std::vector<std::vector<std::wstring>> toasts;
    app_services::ToastSink oldSink;

    void SetUp() override
    {
        StoreSession::SetUp();
        // The lambda holds this fixture's address, so the old sink must be put back before the
        // fixture is destroyed; TearDown does that first.
        oldSink = app_services::SetToastSink([this](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) {
            toasts.push_back(texts);
        });
    }
    void TearDown() override
    {
        app_services::SetToastSink(oldSink);
        StoreSession::TearDown();
    }
    CUserNoteInfoManager& Notes() { return CUserNoteInfoManager::Instance(); }
    // The id is left to the store: NewUserNote writes it into the record it is given, and the
    // tests later use it to find the text file.
    T_UserNoteInfo Note(int64_t time, const CString& title, const CString& text = L"正文", E_UserNoteWeather w = EUNW_Rain)
    {
        T_UserNoteInfo n;
        CUserNoteInfoManager::InitNewUserNote(n);
        n.m_MerchKey = key;
        n.m_Time = CGmtTime(time);
        n.m_StrTitle = title;
        n.m_eWeather = w;
        n.m_StrContent = text;
        return n;
    }
    fs::path Header() const { return FsPath(CUserNoteInfoManager::GetUserNoteHeaderPath(key)); }
    // The folder path ends in a separator, so parent_path() strips just that and yields
    // <notes>/<market>/<code>, without going up a level.
    fs::path Folder() const { return FsPath(CUserNoteInfoManager::GetUserNoteFolder(key)).parent_path(); }
    // Lists from the header file and not from memory, so it shows what was really written. It also
    // leaves the list of this key loaded, ready for a following change or deletion.
    std::vector<T_UserNoteInfo> ListedAfterRestart()
    {
        Notes().ResetForTest();
        std::vector<T_UserNoteInfo> a;
        Notes().GetUserNotesHeaderArray(key, a);
        return a;
    }
    static std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
    // Three 4-byte numbers and a title of 64 UTF-16 units make 12 + 128 = 140 bytes, with unused
    // title units zero. A larger size is filled with 0x5a and not zeros, so a reader that mistakes
    // the extra bytes for fields would show it.
    static std::string Record(uint32_t id, uint32_t time, uint32_t weather, const std::wstring& title, size_t size = 140)
    {
        std::string r = U32(id) + U32(time) + U32(weather);
        for (size_t i = 0; i < 64; ++i) {
            const uint16_t u = i < title.size() ? uint16_t(title[i]) : 0;
            r += std::string(reinterpret_cast<const char*>(&u), 2);
        }
        r.resize(size, '\x5a');
        return r;
    }
};

}  // namespace

TEST_F(NoteStore, TheFilesHoldTheirBytes)
{
    T_UserNoteInfo n = Note(1700000000, L"标题A", L"第一行\r\n第二行", EUNW_Snow);
    ASSERT_EQ(Notes().NewUserNote(n), 1u);
    ASSERT_NE(n.m_uUniqueId, 0u);
    EXPECT_EQ(Folder().parent_path().parent_path(), FsPath(CUserNoteInfoManager::GetUserNotePath()).parent_path())
        << "<notes>/<market>/<code>/";
    EXPECT_EQ(Header().filename(), fs::path("600000.nhd"));
    // A 12-byte head of magic, record count and record size is followed by the records: 152 bytes
    // for one note. The 3 is the stored value of EUNW_Snow.
    const std::string expected = std::string("note") + U32(1) + U32(140) + Record(n.m_uUniqueId, 1700000000, 3, L"标题A");
    EXPECT_EQ(ReadBytes(Header()), expected);
    const std::wstring text = L"第一行\r\n第二行";
    std::string raw;
    // Each character is split by hand, low byte first, so the expected bytes do not depend on the
    // size of wchar_t.
    for (wchar_t c : text)
        raw += std::string{char(c & 0xFF), char((c >> 8) & 0xFF)};
    EXPECT_EQ(ReadBytes(FsPath(CUserNoteInfoManager::GetUserNoteContentPath(key, n.m_uUniqueId))), raw)
        << "raw UTF-16, no mark, no terminator";
    EXPECT_EQ(Folder() / (std::to_string(n.m_uUniqueId) + ".nct"),
              FsPath(CUserNoteInfoManager::GetUserNoteContentPath(key, n.m_uUniqueId)));
}

TEST_F(NoteStore, TitlesAndTextsAtTheirLimits)
{
    struct Case {
        int titleLength;
        int textLength;
        int keptTitle;
        int keptText;
        bool toast;
    };
    // Of the 64 title units one is kept for the closing zero, hence 63. The third row is one over
    // both limits, yet it brings a single toast, and that speaks of the text alone: titles are cut
    // silently.
    const Case cases[] = {
        {10, 100, 10, 100, false},
        {63, 8191, 63, 8191, false},
        {64, 8192, 63, 8191, true},
        {100, 9000, 63, 8191, true},
    };
    // Every case adds a later note to the same merchandise, and the list runs from newest to
    // oldest, so front() is the one just added.
    int64_t t = 1700000000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textLength);
        toasts.clear();
        CString title;
        for (int i = 0; i < c.titleLength; ++i)
            title += wchar_t(L'a' + i % 26);
        // The characters change from place to place, so a text cut at the wrong end would not
        // match Left() below.
        CString text;
        for (int i = 0; i < c.textLength; ++i)
            text += wchar_t(0x4e00 + i % 100);
        T_UserNoteInfo n = Note(++t, title, text);
        ASSERT_EQ(Notes().NewUserNote(n), 1u);
        EXPECT_EQ(n.m_StrContent.GetLength(), c.textLength) << "the caller keeps its whole text";
        ASSERT_EQ(toasts.size(), c.toast ? 1u : 0u);
        if (c.toast) {
            CString expect;
            // Names the full length against the limit, so the third case reads 8192/8191.
            expect.Format(L"投资日记内容过长：%d/%d, 被截断\r\n", c.textLength, 8191);
            EXPECT_EQ(toasts[0], std::vector<std::wstring>{expect.GetString()});
        }
        const std::vector<T_UserNoteInfo> listed = ListedAfterRestart();
        ASSERT_FALSE(listed.empty());
        EXPECT_EQ(listed.front().m_StrTitle, title.Left(c.keptTitle));
        EXPECT_TRUE(listed.front().m_StrContent.IsEmpty()) << "listed without the text";
        // The listed record carries the key and id, and these are enough to find its text.
        T_UserNoteInfo read = listed.front();
        EXPECT_EQ(Notes().ReadUserNoteContent(read), 1u);
        EXPECT_EQ(read.m_StrContent, text.Left(c.keptText));
    }
}

TEST_F(NoteStore, OddHeaderFilesYieldWhatTheyHold)
{
    const std::string two = Record(5, 1700000200, 1, L"新") + Record(4, 1700000100, 2, L"旧");
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<uint32_t> ids;
    };
    // Records are stepped through by the size the file states, so 150 works like 140, while 139 is
    // too short for the fields and yields nothing. Cut to 200 bytes, the two records leave one
    // whole and 60 bytes over, and only the whole one is listed, whatever the count says. In the
    // second row id 5 is older than id 4 yet comes first: loading keeps the file's order and does
    // not sort.
    const Case cases[] = {
        {"as written", "note" + U32(2) + U32(140) + two, {5, 4}},
        {"larger records", "note" + U32(2) + U32(150) + Record(5, 1, 0, L"a", 150) + Record(4, 2, 0, L"b", 150), {5, 4}},
        {"cut short", "note" + U32(2) + U32(140) + two.substr(0, 200), {5}},
        {"records too small", "note" + U32(1) + U32(139) + two, {}},
        {"another magic", "nota" + U32(2) + U32(140) + two, {}},
        {"header cut", "note" + U32(2), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(Header(), c.bytes);
        const std::vector<T_UserNoteInfo> listed = ListedAfterRestart();
        std::vector<uint32_t> ids;
        for (const T_UserNoteInfo& n : listed)
            ids.push_back(n.m_uUniqueId);
        EXPECT_EQ(ids, c.ids);
    }
    // Checks the fields of a larger record too, as the cases above compare ids alone.
    WriteBytes(Header(), "note" + U32(1) + U32(150) + Record(5, 1, 2, L"标题", 150));
    const std::vector<T_UserNoteInfo> listed = ListedAfterRestart();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].m_StrTitle, CString(L"标题"));
    EXPECT_EQ(listed[0].m_eWeather, EUNW_Rain);
    // The header holds no merchandise, so the key must be filled in from the one asked for.
    EXPECT_TRUE(listed[0].m_MerchKey.IsSameMerch(key));
}

TEST_F(NoteStore, TimesPast2038ReadBackUnchanged)
{
    // Above 2147483647 but below 4294967296, so it fits the four bytes of the record as long as
    // they are read back unsigned.
    const int64_t t2040 = 2208988800;  // 2040-01-01, past the signed 32-bit range
    T_UserNoteInfo n = Note(t2040, L"远");
    ASSERT_EQ(Notes().NewUserNote(n), 1u);
    const std::vector<T_UserNoteInfo> listed = ListedAfterRestart();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].m_Time.GetTime(), t2040);
}

TEST_F(NoteStore, AddingReadsTheHeaderFirstAndTakesUnusedIds)
{
    // Nothing has listed this merchandise yet. Were the header not read before adding, the first
    // new note would be written as the only one and these two would be lost.
    WriteBytes(Header(), "note" + U32(2) + U32(140) + Record(5, 1700000200, 1, L"b") + Record(4, 1700000100, 2, L"a"));
    std::vector<uint32_t> ids;
    // Forty notes of one time, made in quick succession, so neither the note's time nor the clock
    // alone could give distinct ids.
    for (int i = 0; i < 40; ++i) {
        T_UserNoteInfo n = Note(1700000150, L"n");
        ASSERT_EQ(Notes().NewUserNote(n), 1u);
        ids.push_back(n.m_uUniqueId);
    }
    EXPECT_EQ(std::set<uint32_t>(ids.begin(), ids.end()).size(), ids.size()) << "each note its own id and text file";
    const std::vector<T_UserNoteInfo> listed = ListedAfterRestart();
    // Two from the file and forty added. Their time of 150 lies between the 200 of id 5 and the
    // 100 of id 4, which is why those two stay at the ends.
    ASSERT_EQ(listed.size(), 42u) << "the notes already on disk are kept";
    EXPECT_EQ(listed.front().m_uUniqueId, 5u);
    EXPECT_EQ(listed.back().m_uUniqueId, 4u);
    EXPECT_EQ(listed[1].m_uUniqueId, ids.front()) << "a note of an equal time goes after those there";
}

TEST_F(NoteStore, ChangesMoveByTimeAndDeletingTheLastTakesTheFolder)
{
    T_UserNoteInfo a = Note(100, L"a"), b = Note(200, L"b"), c = Note(300, L"c");
    for (T_UserNoteInfo* n : {&a, &b, &c})
        ASSERT_EQ(Notes().NewUserNote(*n), 1u);
    // Joins the titles as listed from disk, newest first, so a whole order can be compared as one
    // short string.
    auto order = [&] {
        std::wstring s;
        for (const T_UserNoteInfo& n : ListedAfterRestart())
            s += n.m_StrTitle.GetString();
        return s;
    };
    EXPECT_EQ(order(), L"cba");
    struct Step {
        const char* what;
        T_UserNoteInfo* note;
        int64_t time;
        const wchar_t* title;
        const wchar_t* order;
    };
    // Starting from a=100, b=200, c=300 the changes add up: B stays at 200 between the others, A
    // goes to 400 and to the front, C falls to 50 and to the end. The notes are pointers because
    // each change must carry the id its note was given.
    const Step steps[] = {
        {"same time: in place", &b, 200, L"B", L"cBa"},
        {"newer", &a, 400, L"A", L"AcB"},
        {"oldest", &c, 50, L"C", L"ABC"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        std::vector<T_UserNoteInfo> listed;
        Notes().GetUserNotesHeaderArray(key, listed);  // the dialogs list first
        s.note->m_Time = CGmtTime(s.time);
        s.note->m_StrTitle = s.title;
        ASSERT_EQ(Notes().ModifyUserNote(*s.note), 1u);
        EXPECT_EQ(order(), s.order);
    }
    T_UserNoteInfo stranger = Note(1, L"x");
    stranger.m_uUniqueId = 77;
    std::vector<T_UserNoteInfo> listed;
    Notes().GetUserNotesHeaderArray(key, listed);
    EXPECT_EQ(Notes().ModifyUserNote(stranger), 0u) << "no such note";

    // An empty text takes the text file away.
    b.m_StrContent.Empty();
    ASSERT_EQ(Notes().ModifyUserNote(b), 1u);
    T_UserNoteInfo readB = b;
    // With the text file gone reading answers 0, though the change itself succeeded and the note
    // is still listed, as the order below shows.
    EXPECT_EQ(Notes().ReadUserNoteContent(readB), 0u);
    EXPECT_TRUE(readB.m_StrContent.IsEmpty());

    // Deleting one of several notes takes its record and its text file, but leaves the folder for
    // the others.
    Notes().DelUserNote(a);
    EXPECT_EQ(order(), L"BC");
    EXPECT_FALSE(fs::exists(FsPath(CUserNoteInfoManager::GetUserNoteContentPath(key, a.m_uUniqueId))));
    Notes().GetUserNotesHeaderArray(key, listed);
    Notes().DelUserNote(b);
    Notes().DelUserNote(c);
    EXPECT_FALSE(fs::exists(Folder())) << "the last note takes the folder";
    EXPECT_TRUE(fs::exists(Folder().parent_path())) << "only the merchandise's own folder";
}

TEST_F(NoteStore, FoldersAreDeletedOnlyInsideTheNoteFolder)
{
    T_UserNoteInfo n = Note(100, L"a");
    ASSERT_EQ(Notes().NewUserNote(n), 1u);
    // A neighbour in the same market stands as bystander: its file must survive everything done
    // below.
    const fs::path market = Folder().parent_path();
    const fs::path other = market / "600001";
    WriteBytes(other / "600001.nhd", "keep");
    struct Case {
        const wchar_t* code;
    };
    // Put into a path unchecked, these codes would name the market folder itself, something above
    // it or the neighbour, and clearing would then delete notes of others. Each must give an empty
    // folder path, and adding and clearing must answer 0 without touching the disk.
    for (const wchar_t* code : {L"..", L".", L"../600001", L"a/../..", L"\\..", L""}) {
        const CMerchKey bad(1, code);
        EXPECT_TRUE(CUserNoteInfoManager::GetUserNoteFolder(bad).IsEmpty()) << CW2A(code, CP_UTF8);
        T_UserNoteInfo x = Note(5, L"x");
        x.m_MerchKey = bad;
        EXPECT_EQ(Notes().NewUserNote(x), 0u);
        EXPECT_EQ(Notes().ClearUserAllNote(bad), 0);
    }
    EXPECT_TRUE(fs::exists(other / "600001.nhd"));
    EXPECT_TRUE(fs::exists(Header()));
    // A merchandise never listed: its folder goes, and no note was counted.
    Notes().ResetForTest();
    // The count comes from the notes held in memory, so it is 0 after the reset although one note
    // was on disk; the folder is deleted all the same.
    EXPECT_EQ(Notes().ClearUserAllNote(key), 0);
    EXPECT_FALSE(fs::exists(Folder()));
    EXPECT_TRUE(fs::exists(other / "600001.nhd"));
}

TEST(NoteWeather, WordsOfTheWeather)
{
    // Values outside 0 to 3, here 4 and -1, fall back to the word of 0, so an odd number in a
    // header file still gives a readable weather.
    const std::pair<int, const wchar_t*> cases[] = {{0, L"晴"}, {1, L"阴"}, {2, L"雨"}, {3, L"雪"}, {4, L"晴"}, {-1, L"晴"}};
    for (const auto& [v, w] : cases)
        EXPECT_EQ(GetUserNoteWeatherString(E_UserNoteWeather(v)), CString(w)) << v;
}
