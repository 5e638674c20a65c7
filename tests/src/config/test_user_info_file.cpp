// The remembered users: what a login writes, what the dialog reads back, the frame's
// single switches, and the file of the older layout.
#include "afx.h"
#include "commonlib/CodeFile.h"
#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"
#include "config/UserInfoFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Saves remembered users or plants a whole document, then checks the outcome through LoadUserInfo,
// the unsealed text or the raw bytes. All users share one file, so a save also changes entries of
// other users, and the order of the saves decides who is marked as the last one. The fixture gives
// each test an empty home folder, which means the first SaveUserInfo creates the file and later
// ones update it. The second argument of SaveUserInfo bounds the server index that is stored.
std::string Utf8(const CString& s) { return std::string(CW2A(s.GetString(), CP_UTF8)); }

std::string RawBytes()
{
    std::ifstream in(Utf8(CPathFactory::GetUserInfoPath()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The plain document as the program reads it.
std::string PlainText()
{
    std::string bytes;
    CCodeFile::ReadPlainFile(CPathFactory::GetUserInfoPath().GetString(), bytes);
    return bytes;
}

// Login type 1 and a saved password are the base case. Tests change single fields afterwards, so a
// difference in what is read back comes from those fields.
T_UsersInfo User(const wchar_t* name, const wchar_t* pwd = L"pw", int save = 1)
{
    T_UsersInfo u;
    u.m_StrUserName = name;
    u.m_StrPassword = pwd;
    u.m_iSavePassword = save;
    u.m_iLoginType = 1;
    return u;
}

std::vector<T_UsersInfo> Read()
{
    std::vector<T_UsersInfo> users;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and would not compile
    // here. A failed load is therefore reported, and the caller still gets the vector.
    EXPECT_TRUE(LoadUserInfo(users));
    return users;
}

struct UserInfoFile : ::testing::Test {
    fs::path home;
    void SetUp() override
    {
        home = fs::temp_directory_path() / ("user-info-" + std::to_string(::GetCurrentProcessId()));
        fs::remove_all(home);
        fs::create_directories(home);
        CPathFactory::SetRootsForTest(CString(home.wstring().c_str()), CPathFactory::GetResourcePath());
    }
    void TearDown() override
    {
        CPathFactory::SetRootsForTest(CString(), CString());
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }
};

} // namespace

TEST_F(UserInfoFile, NoFileReadsNothing)
{
    // One entry and the number 7 serve as marks: a load without a file must neither clear the list
    // nor touch the index.
    std::vector<T_UsersInfo> users(1);
    int server = 7;
    EXPECT_FALSE(LoadUserInfo(users, &server));
    EXPECT_EQ(users.size(), 1u);
    EXPECT_EQ(server, 7);
    // Changing a switch must not create the file as a side effect.
    EXPECT_FALSE(SaveUserShowScToolBar(L"nobody", true));
    EXPECT_FALSE(fs::exists(Utf8(CPathFactory::GetUserInfoPath())));
}

TEST_F(UserInfoFile, PasswordsWithMarkupCharactersSurviveAndNeverReachTheDiskInClear)
{
    // Each password would break carelessly written XML in its own way: a quote ends the attribute,
    // an ampersand starts an entity, angle brackets look like a tag, and the last one adds
    // non-ASCII text.
    const wchar_t* passwords[] = {L"a\"b", L"x&y<z>", L"\"&\"", L"密码'1"};
    for (const wchar_t* pwd : passwords) {
        // Without the removal only the first password would go through the code that creates the
        // file.
        fs::remove(Utf8(CPathFactory::GetUserInfoPath()));
        ASSERT_TRUE(SaveUserInfo(User(L"ann", pwd), 1));  // the first file, written by hand
        std::vector<T_UsersInfo> users = Read();
        ASSERT_EQ(users.size(), 1u);
        EXPECT_EQ(users[0].m_StrPassword, CString(pwd));
        ASSERT_TRUE(SaveUserInfo(User(L"ann", pwd), 1));  // through the XML library
        users = Read();
        ASSERT_EQ(users.size(), 1u);
        EXPECT_EQ(users[0].m_StrPassword, CString(pwd));
        // Searches for the UTF-8 form, the encoding in which the password would stand in the
        // document.
        EXPECT_EQ(RawBytes().find(Utf8(CString(pwd))), std::string::npos);
    }
}

TEST_F(UserInfoFile, EntryCreatedThenUpdatedAndTheLastUserMoves)
{
    T_UsersInfo a = User(L"ann");
    a.m_iServerIndex = 2;
    a.m_iAutoLogin = 1;
    ASSERT_TRUE(SaveUserInfo(a, 3));
    // The index is 1 while ann is the only user. Further down it reads 0, after Bob has been saved
    // behind her.
    EXPECT_EQ(Read()[0].m_iEnvIndex, 1);
    EXPECT_NE(PlainText().find("<XMLDATA"), std::string::npos);

    T_UsersInfo b = User(L"Bob", L"secret", 0);
    b.m_iLoginType = 0;
    // With 3 servers the valid indexes are 0 to 2.
    b.m_iServerIndex = 5;  // past the list: stored as 0
    ASSERT_TRUE(SaveUserInfo(b, 3));
    // The mark of the last user goes from Bob to ann and back to Bob. The two saves of existing
    // names must update in place, so two entries remain, in the order of their creation.
    ASSERT_TRUE(SaveUserInfo(a, 3));
    ASSERT_TRUE(SaveUserInfo(b, 3));

    int server = -1;
    std::vector<T_UsersInfo> users;
    ASSERT_TRUE(LoadUserInfo(users, &server));
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].m_StrUserName, CString(L"ann"));
    EXPECT_EQ(users[0].m_iLastUser, 0);
    EXPECT_EQ(users[0].m_iEnvIndex, 0);
    EXPECT_EQ(users[0].m_iServerIndex, 2);
    EXPECT_EQ(users[0].m_iAutoLogin, 1);
    EXPECT_EQ(users[1].m_StrUserName, CString(L"Bob"));
    EXPECT_EQ(users[1].m_iLastUser, 1);
    EXPECT_EQ(users[1].m_iEnvIndex, 0);
    EXPECT_EQ(users[1].m_StrPassword, CString());  // save password off
    EXPECT_EQ(users[1].m_iLoginType, 0);
    // Taking the index from ann's entry would give 2.
    EXPECT_EQ(server, 0);  // the last entry's

    // Names are exact: "bob" is another user.
    ASSERT_TRUE(SaveUserInfo(User(L"bob"), 3));
    EXPECT_EQ(Read().size(), 3u);
}

TEST_F(UserInfoFile, SameNameTwiceBothUpdatedAndBothRead)
{
    // Five entries: two named dup, one with an empty name, one with no name at all, and eve, who
    // carries the mark of the last user. Reading keeps dup, dup and eve, in that order.
    const std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                             "<XMLDATA version=\"1.0\" app=\"plexar\" data=\"UserInfo\"><UserInfo>"
                             "<User UserName=\"dup\" bSave=\"0\"/><User UserName=\"\"/><User UserName=\"dup\"/>"
                             "<User UserPwd=\"x\"/><User UserName=\"eve\" bLastUser=\"1\"/></UserInfo></XMLDATA>";
    ASSERT_TRUE(SaveXmlFile(CPathFactory::GetUserInfoPath().GetString(), text.c_str()));
    std::vector<T_UsersInfo> users = Read();
    ASSERT_EQ(users.size(), 3u);  // the entries without a name are dropped
    EXPECT_EQ(users[0].m_iAutoLoginPhone, 1);  // defaults of missing attributes
    EXPECT_EQ(users[0].m_iLoginType, 0);

    // A save changes every entry with the name, not just the first match.
    ASSERT_TRUE(SaveUserInfo(User(L"dup", L"p2"), 1));
    ASSERT_TRUE(SaveUserShowScToolBar(L"dup", true));
    users = Read();
    ASSERT_EQ(users.size(), 3u);
    for (int i : {0, 1}) {
        EXPECT_EQ(users[i].m_StrPassword, CString(L"p2")) << i;
        EXPECT_EQ(users[i].m_iLastUser, 1) << i;
        EXPECT_EQ(users[i].m_iShowScToolBar, 1) << i;
    }
    // The document marked eve as the last user; saving dup has to clear that.
    EXPECT_EQ(users[2].m_iLastUser, 0);
    // The entries without a name stay in the file.
    EXPECT_NE(PlainText().find("UserPwd=\"x\""), std::string::npos);
}

TEST_F(UserInfoFile, SwitchesOfAnUnknownUserLeaveTheFileAsItWas)
{
    ASSERT_TRUE(SaveUserInfo(User(L"ann"), 1));
    const std::string before = PlainText();
    // Differs from the stored name only in case, so it counts as unknown.
    EXPECT_FALSE(SaveUserShowScToolBar(L"Ann", true));
    EXPECT_FALSE(SaveUserAutoLoginFlags(L"zed", true, true));
    // The whole text is compared, so an added entry would fail as well as a changed attribute.
    EXPECT_EQ(PlainText(), before);

    ASSERT_TRUE(SaveUserAutoLoginFlags(L"ann", true, false));
    T_UserLoginFlags flags;
    ASSERT_TRUE(LoadUserLoginFlags(L"ann", flags));
    EXPECT_TRUE(flags.m_bAutoLogin);
    // A missing attribute would read as on, so off shows that the switch was really written.
    EXPECT_FALSE(flags.m_bAutoLoginPhone);
}

TEST_F(UserInfoFile, OlderLayoutIsReadOnceWithItsSwitches)
{
    // Here the root is UserInfo itself and the attributes have other names. The entry lee has only
    // a name, to show the defaults.
    const std::string old = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<UserInfo>"
                            "<User name=\"kim\" autoLogin=\"1\" autoLoginPhone=\"0\" showScToolBar=\"1\"/>"
                            "<User name=\"lee\"/></UserInfo>";
    ASSERT_TRUE(SaveXmlFile(CPathFactory::GetUserInfoPath().GetString(), old.c_str()));
    // This load also converts the file, so the checks of the new layout below depend on it.
    std::vector<T_UsersInfo> users = Read();
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].m_StrUserName, CString(L"kim"));
    EXPECT_EQ(users[0].m_iAutoLogin, 1);
    EXPECT_EQ(users[0].m_iAutoLoginPhone, 0);
    EXPECT_EQ(users[0].m_iShowScToolBar, 1);
    EXPECT_EQ(users[1].m_iAutoLoginPhone, 1);
    EXPECT_EQ(users[0].m_iLastUser + users[1].m_iLastUser, 0);
    // Rewritten in today's layout: a later switch lands there.
    TiXmlDocument doc;
    // Opens the document directly, because LoadUserInfo accepts both layouts and could not tell
    // which one is on disk.
    ASSERT_TRUE(LoadTiXmlDoc(doc, CPathFactory::GetUserInfoPath().GetString()));
    EXPECT_STREQ(doc.RootElement()->Value(), "XMLDATA");
    ASSERT_TRUE(SaveUserShowScToolBar(L"lee", true));
    EXPECT_EQ(Read()[1].m_iShowScToolBar, 1);
}
