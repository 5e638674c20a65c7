// CRC-32, session texts, sealed secret files and scrambled exchange files.
#include "commonlib/CodeFile.h"
#include "commonlib/FileUtil.h"
#include "commonlib/XmlHelper.h"
#include "commonlib_test_support.h"

using namespace cltest;

TEST(CommonlibCodeFile, Crc32TestVectors)
{
    // The data is a std::string so that its size, not a terminating zero, sets the length: the 32
    // zero bytes are really summed.
    struct V {
        std::string data;
        unsigned int crc;
    } vectors[] = {
        {"", 0x00000000u},
        {"a", 0xE8B7BE43u},
        {"abc", 0x352441C2u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
        {std::string(32, '\0'), 0x190A55ADu},
        {std::string(32, '\xFF'), 0xFF6CAB0Bu},
    };
    for (const V& v : vectors)
        EXPECT_EQ(CCodeFile::crc_32(v.data.data(), v.data.size()), v.crc) << v.data;
    // A running value continues across calls.
    unsigned int crc = CCodeFile::crc_32(0u, "1234", 4);
    // "1234" and then "56789" must end at the value listed above for "123456789" in one piece.
    EXPECT_EQ(CCodeFile::crc_32(crc, "56789", 5), 0xCBF43926u);
}

TEST(CommonlibCodeFile, RandomSessionTextsAreFreshHex)
{
    std::string a = CCodeFile::GenerateRandmd5(), b = CCodeFile::GenerateRandmd5();
    // 32 characters of lower-case hex stand for 16 bytes. Two calls in a row must differ, so
    // nothing may cache the text.
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(a, b);
}

TEST(CommonlibCodeFile, TextCodingRoundTrip)
{
    std::string json = "{\"code\":0,\"msg\":\"期货预警\"}";
    std::string coded = CCodeFile::EnCodeString(json);
    EXPECT_EQ(coded.find("code"), std::string::npos);
    char out[500];
    // Goes in as the room in the buffer and comes back as the decoded length, so it has to be set
    // again before each call.
    int len = sizeof out;
    ASSERT_TRUE(CCodeFile::DeCodeString(coded.c_str(), int(coded.size()), out, len));
    // Builds the string from the returned length and so does not depend on a terminating zero in
    // the buffer.
    EXPECT_EQ(std::string(out, size_t(len)), json);
    len = 4;
    EXPECT_FALSE(CCodeFile::DeCodeString(coded.c_str(), int(coded.size()), out, len));  // does not fit
    // Gives back the full room after the 4-byte try, so that the next refusal can only come from
    // the text itself.
    len = sizeof out;
    EXPECT_FALSE(CCodeFile::DeCodeString("not base64!", -1, out, len));
}

class SecretFileTest : public HomeFixture {};

TEST_F(SecretFileTest, SavedPasswordIsNeverStoredInClearAndReadsBack)
{
    // The quote, ampersand and angle brackets are special in XML, so the value also proves that
    // attribute escaping survives the round trip.
    const std::string password = "S3cret\"&<pass>";
    CString path = CPathFactory::GetUserInfoPath();
    EXPECT_EQ(U(path), home + "/private/UserInfo.xml");

    // The login dialog's way: decode, write the document, encode.
    CCodeFile::DeCodeFile(path.GetString(), 1);
    TiXmlDocument doc;
    TiXmlElement* root = ConstructPlexarAppXmlDocHeader(doc, "UserInfo", "1.0");
    TiXmlElement* info = new TiXmlElement("UserInfo");
    TiXmlElement* user = new TiXmlElement("User");
    user->SetAttribute("UserName", "13800138000");
    user->SetAttribute("UserPwd", password.c_str());
    // LinkEndChild hands ownership to the parent node. The document frees the whole tree at the
    // end, which is why none of the elements made with new is deleted here.
    info->LinkEndChild(user);
    root->LinkEndChild(info);
    ASSERT_TRUE(SaveTiXmlDoc(doc, path.GetString()));
    ASSERT_TRUE(CCodeFile::EnCodeFile(path.GetString(), 1));

    std::string onDisk = ReadAll(home + "/private/UserInfo.xml");
    // Without this check an unreadable file would pass the three searches below, because they only
    // ask that a text is absent.
    ASSERT_FALSE(onDisk.empty());
    EXPECT_EQ(onDisk.find("S3cret"), std::string::npos);
    EXPECT_EQ(onDisk.find("13800138000"), std::string::npos);
    // Even the element name must be gone: the whole document is sealed, not just the password
    // attribute.
    EXPECT_EQ(onDisk.find("UserInfo"), std::string::npos);
    struct stat st;
    ASSERT_EQ(::stat((home + "/private/UserInfo.xml").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries. The secret, its key file and
    // their folder must be open to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((home + "/private/seal.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((home + "/private").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Decoding keeps the file sealed on disk; commonlib's loader reads it.
    ASSERT_TRUE(CCodeFile::DeCodeFile(path.GetString(), 1));
    // Decoding a file of this kind succeeds without changing its bytes. The clear text exists only
    // in what the loader returns, so a crash between decode and encode leaves no clear copy on
    // disk.
    EXPECT_EQ(ReadAll(home + "/private/UserInfo.xml"), onDisk);
    TiXmlDocument back;
    ASSERT_TRUE(LoadTiXmlDoc(back, path.GetString()));
    const TiXmlElement* u = back.RootElement()->FirstChildElement("UserInfo")->FirstChildElement("User");
    ASSERT_NE(u, nullptr);
    EXPECT_STREQ(u->Attribute("UserPwd"), password.c_str());
    ASSERT_TRUE(CCodeFile::EnCodeFile(path.GetString(), 1));
    // Comparing the bytes shows more than a successful load would: the second encode neither wraps
    // the sealed data again nor writes it anew.
    EXPECT_EQ(ReadAll(home + "/private/UserInfo.xml"), onDisk);  // already sealed: unchanged
}

TEST_F(SecretFileTest, HandWrittenTextIsSealedAsItIsWritten)
{
    CString path = CPathFactory::GetUserInfoPath();
    // No EnCodeFile call follows: for this path the save itself has to seal.
    ASSERT_TRUE(SaveXmlFile(path.GetString(), "<XMLDATA><UserInfo><User UserPwd=\"plainpw\"/></UserInfo></XMLDATA>"));
    // ReadAll takes the raw bytes from disk, while ReadFileToString below goes through the library
    // and returns the opened text. The pair shows both sides of the same file.
    EXPECT_EQ(ReadAll(U(path)).find("plainpw"), std::string::npos);
    std::string text;
    ASSERT_TRUE(ReadFileToString(path.GetString(), text));
    EXPECT_NE(text.find("plainpw"), std::string::npos);

    // A secret found in clear (written by another tool) is sealed by the next decode.
    WriteAll(U(path), "<XMLDATA pw=\"found\"/>");
    // WriteAll went round the library, so the file is in clear at this point. The decode reports
    // success, leaves it sealed, and the library still reads the exact text.
    ASSERT_TRUE(CCodeFile::DeCodeFile(path.GetString(), 1));
    EXPECT_EQ(ReadAll(U(path)).find("found"), std::string::npos);
    ASSERT_TRUE(ReadFileToString(path.GetString(), text));
    EXPECT_EQ(text, "<XMLDATA pw=\"found\"/>");
}

TEST_F(SecretFileTest, AnotherInstallationsKeyDoesNotOpenTheFile)
{
    CString path = CPathFactory::GetUserInfoPath();
    ASSERT_TRUE(SaveXmlFile(path.GetString(), "<XMLDATA secret=\"1\"/>"));
    std::string sealed = ReadAll(U(path));
    // A second installation: another home folder, another key.
    std::string other = root + "/other";
    CPathFactory::SetRootsForTest(CString(W(other).c_str()), CString(W(res).c_str()));
    // The path has to be asked for again, because it follows the roots just set. The earlier
    // CString still names the file of the first home.
    CString otherPath = CPathFactory::GetUserInfoPath();
    // Copies the sealed bytes unchanged, creating the other home's folders on the way, so the key
    // is the only thing that differs.
    WriteAll(U(otherPath), sealed);
    TiXmlDocument doc;
    EXPECT_FALSE(LoadTiXmlDoc(doc, otherPath.GetString()));
    // A damaged file does not open either.
    CPathFactory::SetRootsForTest(CString(W(home).c_str()), CString(W(res).c_str()));
    // Flips a single bit of the last byte. The roots are back on the first home by now, so the key
    // fits and the damage alone must cause the refusal.
    sealed[sealed.size() - 1] ^= 1;
    WriteAll(U(path), sealed);
    EXPECT_FALSE(LoadTiXmlDoc(doc, path.GetString()));
}

TEST_F(SecretFileTest, ProtectedTextReadsBackOnlyWithThisInstallationsKey)
{
    // The Latin run is long enough that random base64 never holds it by chance.
    const std::string password = "pwSecretValue42 \"&<>' 密码";
    std::string stored;
    ASSERT_TRUE(CCodeFile::ProtectText(password, stored));
    EXPECT_EQ(stored.find("pwSecretValue42"), std::string::npos);
    // None of these characters needs escaping in XML, so the stored text can be put straight into
    // an attribute value.
    EXPECT_EQ(stored.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos) << "fits an attribute as it is";
    std::string again;
    ASSERT_TRUE(CCodeFile::ProtectText(password, again));
    // Equal passwords therefore give different stored texts, and comparing stored texts cannot
    // tell whether two passwords match.
    EXPECT_NE(again, stored) << "a fresh nonce each time";
    std::string plain;
    ASSERT_TRUE(CCodeFile::UnprotectText(stored, plain));
    EXPECT_EQ(plain, password);

    // What does not open: a value stored in clear, damaged or of another installation.
    struct {
        const char* what;
        std::string text;
    } const refused[] = {
        {"clear text", "secret"},
        {"clear base64-looking text", "abcd"},
        {"empty", ""},
        {"damaged", stored.substr(0, stored.size() - 8) + "AAAAAAAA"},
    };
    // The damaged entry keeps its length and stays within the base64 alphabet, so it cannot be
    // turned down for its form alone.
    for (const auto& c : refused) {
        plain = "unchanged";
        EXPECT_FALSE(CCodeFile::UnprotectText(c.text, plain)) << c.what;
    }
    CPathFactory::SetRootsForTest(CString(W(root + "/other").c_str()), CString(W(res).c_str()));
    // The same stored text opened above under the first home, so the change of roots is the only
    // reason left for the refusal.
    EXPECT_FALSE(CCodeFile::UnprotectText(stored, plain)) << "another installation's key";
    CPathFactory::SetRootsForTest(CString(W(home).c_str()), CString(W(res).c_str()));
}

TEST_F(SecretFileTest, ExchangeFilesAreScrambledAndDecodedInPlace)
{
    // The calls and their second argument are the same as for UserInfo.xml, but the outcome
    // differs: here DeCodeFile rewrites the file on disk as plain text, whereas there it stays
    // sealed.
    std::string file = home + "/export/formula.exp";
    const std::string text = "<XMLDATA data=\"index\"><f name=\"MA\"/></XMLDATA>";
    WriteAll(file, text);
    ASSERT_TRUE(CCodeFile::EnCodeFile(W(file).c_str(), 1));
    std::string coded = ReadAll(file);
    EXPECT_EQ(coded.find("XMLDATA"), std::string::npos);
    ASSERT_TRUE(CCodeFile::EnCodeFile(W(file).c_str(), 1));  // twice: unchanged
    // Encoding has to recognise its own output. If it scrambled twice, the single decode below
    // would not bring the text back.
    EXPECT_EQ(ReadAll(file), coded);
    // Another installation decodes it (no per-installation key involved).
    CPathFactory::SetRootsForTest(CString(W(root + "/other").c_str()), CString(W(res).c_str()));
    ASSERT_TRUE(CCodeFile::DeCodeFile(W(file).c_str(), 1));
    EXPECT_EQ(ReadAll(file), text);
    ASSERT_TRUE(CCodeFile::DeCodeFile(W(file).c_str(), 1));  // plain already: unchanged
    EXPECT_EQ(ReadAll(file), text);
    // A missing file is reported as a failure, not treated as plain already.
    EXPECT_FALSE(CCodeFile::DeCodeFile(W(home + "/missing.exp").c_str(), 1));
}
