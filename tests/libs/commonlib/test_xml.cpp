// XML files: escaping survives a write and a read, saves are atomic, paths
// are normalised, the XMLDATA header, damaged user files are kept aside.
#include "commonlib/XmlHelper.h"
#include "commonlib_test_support.h"
#include "damagedfile.h"

using namespace cltest;

// Builds documents in memory or writes raw files below the fixture's home folder, passes them
// through the shared save and load helpers, then compares both the bytes on disk and the parsed
// attributes. Two tests change state held behind platform::sys: the write fault, and the time and
// notices of damaged files. Each puts that state back before it ends, so that later tests start
// from normal behaviour. The float test at the end touches no files and therefore uses no fixture.
class XmlTest : public HomeFixture {};

TEST_F(XmlTest, NameWithQuotesAmpersandAndAngleBracketsSurvivesWriteAndRead)
{
    // Besides the special characters the name ends in a literal "&amp;". It must come back as
    // those five characters; a writer that left the ampersand alone would make the reader return a
    // single "&".
    const std::wstring name = L"A\"B&C<D>E'F 银行 &amp;";
    TiXmlDocument doc;
    TiXmlElement* root = ConstructPlexarAppXmlDocHeader(doc, "UserInfo", "1.0");
    ASSERT_NE(root, nullptr);
    // TinyXML's LinkEndChild takes ownership, so these nodes are freed with doc and must not be
    // deleted here.
    TiXmlElement* user = new TiXmlElement("User");
    SetXmlAttrW(user, "UserName", name.c_str());
    user->LinkEndChild(new TiXmlText(U(name).c_str()));
    root->LinkEndChild(user);
    std::wstring path = W(home + "/config/names.xml");
    ASSERT_TRUE(SaveTiXmlDoc(doc, path.c_str()));

    std::string text = ReadAll(home + "/config/names.xml");
    // rfind with start position 0 can only match at index 0, so this tests that the file begins
    // with the declaration.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" ?>", 0), 0u) << text;
    EXPECT_NE(text.find("&quot;"), std::string::npos);
    EXPECT_NE(text.find("&lt;"), std::string::npos);

    TiXmlDocument back;
    ASSERT_TRUE(LoadTiXmlDoc(back, path.c_str()));
    const TiXmlElement* r = back.RootElement();
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->Value(), GetXmlRootElement());
    EXPECT_STREQ(r->Attribute(GetXmlRootElementAttrApp()), "plexar");
    EXPECT_STREQ(r->Attribute(GetXmlRootElementAttrData()), "UserInfo");
    EXPECT_STREQ(r->Attribute(GetXmlRootElementAttrVersion()), "1.0");
    const TiXmlElement* u = r->FirstChildElement("User");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(GetXmlAttrW(u, "UserName"), name);
    EXPECT_EQ(W(u->GetText()), name);
}

TEST_F(XmlTest, HandWrittenTextWithEscapedValuesReadsBack)
{
    // Placed raw between the double quotes of UserPwd, this value would end after the "p", at its
    // own quote. XmlEscape must run before the text is joined, because SaveXmlFile does no
    // escaping.
    std::wstring pwd = L"p\"w&d<>";
    std::wstring text = L"<?xml version =\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?> \n"
                        L"<XMLDATA version=\"1.0\" app = \"plexar\" data = \"UserInfo\">\n<UserInfo><User  UserPwd=\"" +
                        XmlEscape(pwd) + L"\"/>\n</UserInfo>\n</XMLDATA>";
    std::wstring path = W(home + "/u.xml");
    ASSERT_TRUE(SaveXmlFile(path.c_str(), text.c_str()));
    EXPECT_EQ(ReadAll(home + "/u.xml"), U(text));  // written as given, in UTF-8
    TiXmlDocument doc;
    ASSERT_TRUE(LoadTiXmlDoc(doc, path.c_str()));
    // This file has a UserInfo element between the root and User, hence two steps down.
    EXPECT_EQ(GetXmlAttrW(doc.RootElement()->FirstChildElement()->FirstChildElement(), "UserPwd"), pwd);
}

TEST_F(XmlTest, FailedSaveLeavesTheOldFileIntact)
{
    std::string file = home + "/config/keep.xml";
    WriteAll(file, "<XMLDATA data=\"old\"/>");
    TiXmlDocument doc;
    ConstructPlexarAppXmlDocHeader(doc, "new");
    // The fault stays on for both ways of saving. Their results are stored first and checked
    // later, so that the fault is already cleared when the checks and the final save run.
    platform::sys::SetAtomicWriteFault(10);
    bool saved = SaveTiXmlDoc(doc, W(file).c_str());
    bool savedText = SaveXmlFile(W(file).c_str(), "<XMLDATA data=\"newer\"/>");
    platform::sys::SetAtomicWriteFault(-1);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(savedText);
    EXPECT_EQ(ReadAll(file), "<XMLDATA data=\"old\"/>");
    // No temporary is left beside it.
    EXPECT_EQ(FolderEntries(home + "/config"), 1);
    // The same document and path now succeed, which ties the two failures above to the fault and
    // not to the input.
    ASSERT_TRUE(SaveTiXmlDoc(doc, W(file).c_str()));
    EXPECT_NE(ReadAll(file).find("data=\"new\""), std::string::npos);
}

TEST_F(XmlTest, LoadsThroughBackslashesDoubledSeparatorsAndOtherCase)
{
    WriteAll(home + "/config/QuoteMenu.xml", "<XMLDATA data=\"menu\"><Item Code=\"1\"/></XMLDATA>");
    // Only the part below home is altered: it must still resolve to config/QuoteMenu.xml despite
    // the backslash, the double slash and the different case.
    std::wstring messy = W(home) + L"\\CONFIG//quotemenu.XML";
    TiXmlDocument doc;
    ASSERT_TRUE(LoadTiXmlDoc(doc, messy.c_str()));
    EXPECT_STREQ(doc.RootElement()->Attribute("data"), "menu");

    // CXmlDocument takes a narrow UTF-8 path in its constructor, so the same normalising has to
    // work on this route as well.
    CXmlDocument viaClass((U(W(home)) + "\\Config\\\\QUOTEMENU.xml").c_str());
    EXPECT_TRUE(viaClass.LoadFile());
    EXPECT_FALSE(LoadTiXmlDoc(doc, W(home + "/config/missing.xml").c_str()));
    // The open element is never closed, so the file exists but does not parse; the call above
    // covers a file that does not exist.
    WriteAll(home + "/bad.xml", "<XMLDATA><open></XMLDATA>");
    EXPECT_FALSE(LoadTiXmlDoc(doc, W(home + "/bad.xml").c_str()));
}

TEST_F(XmlTest, HeaderCarriesOptionalAttributesOnlyWhenGiven)
{
    TiXmlDocument doc;
    // The null argument leaves the code type attribute out altogether, while "1" is stored as the
    // read-only attribute.
    TiXmlElement* root = ConstructPlexarAppXmlDocHeader(doc, "ChildFrame", "1.0.0.2", nullptr, "1");
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Attribute(GetXmlRootElementAttrReadOnly()), "1");
    EXPECT_EQ(root->Attribute(GetXmlRootElementAttrCodeType()), nullptr);
    // Emptying the document deletes its old nodes, so root must not be used from here on.
    TiXmlElement* bare = ConstructPlexarAppXmlDocHeader(doc, "markData");
    EXPECT_EQ(bare->Attribute(GetXmlRootElementAttrVersion()), nullptr);
    EXPECT_EQ(doc.RootElement(), bare);  // the document was emptied first
    EXPECT_EQ(ConstructPlexarAppXmlDocHeader(doc, nullptr), nullptr);
}

namespace {

// Copies named at a fixed time, and no notices of other tests around.
struct DamagedScope {
    DamagedScope()
    {
        // The value is 01:30 UTC, so the copy's name has to be formed at UTC+8 to give the 093000
        // expected below.
        platform::sys::SetDamagedFileTime(1797471000);  // 09:30:00 on 2026-12-17 in the market
        platform::sys::TakeDamagedFileNotices();
    }
    // As a destructor this also runs when an ASSERT leaves the test early.
    ~DamagedScope()
    {
        platform::sys::SetDamagedFileTime(0);
        platform::sys::TakeDamagedFileNotices();
    }
};

} // namespace

TEST_F(XmlTest, UserFileThatDoesNotParseIsKeptAsideWithWhatParsedBefore)
{
    DamagedScope scope;
    // Also the start of the nul-padded row. Both elements parse there too, so the eight zero bytes
    // after the root are all that makes that file Damaged.
    const std::string whole = "<XMLDATA data=\"blocks\"><a n=\"1\"/><a n=\"2\"/></XMLDATA>";
    struct Case {
        const char* name;
        bool write;
        std::string bytes;
        EUserXml state;
        int read;  // elements "a" with their attribute read
    } cases[] = {
        {"whole", true, whole, EUserXml::Loaded, 2},
        {"missing", false, "", EUserXml::Missing, 0},
        {"truncated", true, "<XMLDATA data=\"blocks\"><a n=\"1\"/><a n=\"2\"/><a n=", EUserXml::Damaged, 2},
        {"garbled", true, "<XMLDATA data=\"blocks\"><a n=\"1\"/>\x01\x02<<&&", EUserXml::Damaged, 1},
        {"nul-padded", true, whole + std::string(8, '\0'), EUserXml::Damaged, 2},
        {"empty", true, "", EUserXml::Damaged, 0},
    };
    for (const Case& c : cases) {
        // Each row has its own file name, because the fixed time gives all copies the same suffix.
        const std::string file = home + "/users/u/config/" + c.name + ".xml";
        const std::string copy = file + ".damaged-20261217-093000";
        if (c.write)
            WriteAll(file, c.bytes);
        TiXmlDocument doc;
        EXPECT_EQ(LoadUserXmlDoc(doc, W(file).c_str()), c.state) << c.name;
        // After damage doc still holds what was parsed before the error. The truncated row breaks
        // off inside a third "a", before its attribute has a value, so counting only elements with
        // "n" gives 2.
        int read = 0;
        for (const TiXmlElement* e = doc.RootElement() ? doc.RootElement()->FirstChildElement("a") : nullptr; e;
             e = e->NextSiblingElement("a"))
            read += e->Attribute("n") != nullptr;
        EXPECT_EQ(read, c.read) << c.name;
        const bool damaged = c.state == EUserXml::Damaged;
        EXPECT_EQ(Exists(copy), damaged) << c.name;
        // A damaged file is moved, not duplicated: the original name is gone once the copy exists.
        EXPECT_EQ(Exists(file), c.state == EUserXml::Loaded) << c.name;
        // Taking the notices also empties the list, so a row never sees those of an earlier one.
        // The ASSERT guards the access to notices[0] below.
        const std::vector<platform::sys::DamagedFileNotice> notices = platform::sys::TakeDamagedFileNotices();
        ASSERT_EQ(notices.size(), damaged ? 1u : 0u) << c.name;
        if (!damaged)
            continue;
        EXPECT_EQ(ReadAll(copy), c.bytes) << c.name;
        EXPECT_EQ(U(notices[0].file), file) << c.name;
        EXPECT_EQ(U(notices[0].copy), copy) << c.name;
    }
}

// Stored floats read back to the same value, whatever their magnitude.
TEST(XmlFloatText, FloatsSurviveWriteAndRead)
{
    TiXmlElement e("node");
    // The comparison is exact, and the range rules out a fixed number of decimals: with six,
    // 1.1920929e-7 would be stored as 0.000000 and read back as 0.
    for (float f : {0.1f, -1234.5678f, 3.4028235e38f, 1.1920929e-7f, 0.f, 100.f}) {
        SetXmlAttrFloat(&e, "v", double(f));
        EXPECT_EQ(std::strtof(e.Attribute("v"), nullptr), f) << e.Attribute("v");
    }
    EXPECT_EQ(FloatToXmlText(100.0), "100");
    SetXmlAttrFloat(nullptr, "v", 1.0);  // no element: nothing happens
}
