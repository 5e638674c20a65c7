// XML files: escaping survives a write and a read, saves are atomic, paths
// are normalised, the XMLDATA header.
#include "commonlib/XmlHelper.h"
#include "commonlib_test_support.h"

using namespace cltest;

class XmlTest : public HomeFixture {};

TEST_F(XmlTest, NameWithQuotesAmpersandAndAngleBracketsSurvivesWriteAndRead)
{
    const std::wstring name = L"A\"B&C<D>E'F 银行 &amp;";
    TiXmlDocument doc;
    TiXmlElement* root = ConstructPlexarAppXmlDocHeader(doc, "UserInfo", "1.0");
    ASSERT_NE(root, nullptr);
    TiXmlElement* user = new TiXmlElement("User");
    SetXmlAttrW(user, "UserName", name.c_str());
    user->LinkEndChild(new TiXmlText(U(name).c_str()));
    root->LinkEndChild(user);
    std::wstring path = W(home + "/config/names.xml");
    ASSERT_TRUE(SaveTiXmlDoc(doc, path.c_str()));

    std::string text = ReadAll(home + "/config/names.xml");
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
    std::wstring pwd = L"p\"w&d<>";
    std::wstring text = L"<?xml version =\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?> \n"
                        L"<XMLDATA version=\"1.0\" app = \"plexar\" data = \"UserInfo\">\n<UserInfo><User  UserPwd=\"" +
                        XmlEscape(pwd) + L"\"/>\n</UserInfo>\n</XMLDATA>";
    std::wstring path = W(home + "/u.xml");
    ASSERT_TRUE(SaveXmlFile(path.c_str(), text.c_str()));
    EXPECT_EQ(ReadAll(home + "/u.xml"), U(text));  // written as given, in UTF-8
    TiXmlDocument doc;
    ASSERT_TRUE(LoadTiXmlDoc(doc, path.c_str()));
    EXPECT_EQ(GetXmlAttrW(doc.RootElement()->FirstChildElement()->FirstChildElement(), "UserPwd"), pwd);
}

TEST_F(XmlTest, FailedSaveLeavesTheOldFileIntact)
{
    std::string file = home + "/config/keep.xml";
    WriteAll(file, "<XMLDATA data=\"old\"/>");
    TiXmlDocument doc;
    ConstructPlexarAppXmlDocHeader(doc, "new");
    platform::sys::SetAtomicWriteFault(10);
    bool saved = SaveTiXmlDoc(doc, W(file).c_str());
    bool savedText = SaveXmlFile(W(file).c_str(), "<XMLDATA data=\"newer\"/>");
    platform::sys::SetAtomicWriteFault(-1);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(savedText);
    EXPECT_EQ(ReadAll(file), "<XMLDATA data=\"old\"/>");
    // No temporary is left beside it.
    EXPECT_EQ(FolderEntries(home + "/config"), 1);
    ASSERT_TRUE(SaveTiXmlDoc(doc, W(file).c_str()));
    EXPECT_NE(ReadAll(file).find("data=\"new\""), std::string::npos);
}

TEST_F(XmlTest, LoadsThroughBackslashesDoubledSeparatorsAndOtherCase)
{
    WriteAll(home + "/config/QuoteMenu.xml", "<XMLDATA data=\"menu\"><Item Code=\"1\"/></XMLDATA>");
    std::wstring messy = W(home) + L"\\CONFIG//quotemenu.XML";
    TiXmlDocument doc;
    ASSERT_TRUE(LoadTiXmlDoc(doc, messy.c_str()));
    EXPECT_STREQ(doc.RootElement()->Attribute("data"), "menu");

    CXmlDocument viaClass((U(W(home)) + "\\Config\\\\QUOTEMENU.xml").c_str());
    EXPECT_TRUE(viaClass.LoadFile());
    EXPECT_FALSE(LoadTiXmlDoc(doc, W(home + "/config/missing.xml").c_str()));
    WriteAll(home + "/bad.xml", "<XMLDATA><open></XMLDATA>");
    EXPECT_FALSE(LoadTiXmlDoc(doc, W(home + "/bad.xml").c_str()));
}

TEST_F(XmlTest, HeaderCarriesOptionalAttributesOnlyWhenGiven)
{
    TiXmlDocument doc;
    TiXmlElement* root = ConstructPlexarAppXmlDocHeader(doc, "ChildFrame", "1.0.0.2", nullptr, "1");
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Attribute(GetXmlRootElementAttrReadOnly()), "1");
    EXPECT_EQ(root->Attribute(GetXmlRootElementAttrCodeType()), nullptr);
    TiXmlElement* bare = ConstructPlexarAppXmlDocHeader(doc, "markData");
    EXPECT_EQ(bare->Attribute(GetXmlRootElementAttrVersion()), nullptr);
    EXPECT_EQ(doc.RootElement(), bare);  // the document was emptied first
    EXPECT_EQ(ConstructPlexarAppXmlDocHeader(doc, nullptr), nullptr);
}
