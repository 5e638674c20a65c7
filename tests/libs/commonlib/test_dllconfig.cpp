// The library configuration file: its switch, a missing and a damaged file; the etc
// configuration's user.
#include "commonlib/DllConfig.h"
#include "commonlib/EtcConfig.h"
#include "commonlib_test_support.h"
#include "damagedfile.h"

using namespace cltest;

namespace {

class DllConfigTest : public HomeFixture {
protected:
    // The configuration is one object for the whole process, so values loaded here would reach the
    // next test. It is reset first, then the base class clears the roots and deletes the folder.
    void TearDown() override
    {
        DllCfg::CDllConfig::Ins().Reset();
        HomeFixture::TearDown();
    }
    std::string File() const { return home + "/config/DllConfig.xml"; }
};

}  // namespace

TEST_F(DllConfigTest, TheSwitchComesFromTheFileAndIsOffOtherwise)
{
    const struct {
        const char* content;  // null: no file
        // What LoadDllConfig must return, and the state the switch must have afterwards.
        bool read, check;
    } cases[] = {
        {nullptr, false, false},
        {"<XMLDATA data=\"dllconfig\"><UserBlock checkDefaultOnAdd=\"1\"/></XMLDATA>", true, true},
        {"<XMLDATA data=\"dllconfig\"><UserBlock checkDefaultOnAdd=\"0\"/></XMLDATA>", true, false},
        {"<XMLDATA data=\"dllconfig\"><UserBlock checkDefaultOnAdd=\"yes\"/></XMLDATA>", true, false},
        {"<XMLDATA data=\"dllconfig\"/>", true, false},
    };
    DllCfg::CDllConfig& cfg = DllCfg::CDllConfig::Ins();
    // The object is not reset between cases, so each load must replace what the one before left:
    // after the "1" row, the "0" row has to switch it off again. Only "1" counts as on; "yes" and
    // a missing element both read as off.
    for (const auto& c : cases) {
        ::unlink(File().c_str());
        if (c.content)
            WriteAll(File(), c.content);
        EXPECT_EQ(cfg.LoadDllConfig(), c.read) << (c.content ? c.content : "no file");
        // Holds for the missing file too: the load returns false there, yet the defaults count as
        // loaded.
        EXPECT_TRUE(cfg.IsLoaded());
        EXPECT_EQ(cfg.IsCheckDefaultBlockOnAdd(), c.check) << (c.content ? c.content : "no file");
        EXPECT_EQ(Exists(File()), c.content != nullptr) << "a missing file is not written";
    }
}

TEST_F(DllConfigTest, ADamagedFileIsSetAsideAndTheDefaultsWrittenInItsPlace)
{
    // Empties the list of notices left by earlier tests, so that the count of one below belongs to
    // this load.
    platform::sys::TakeDamagedFileNotices();
    // Breaks off inside a second tag, after a complete element that turns the switch on. A reader
    // that kept what it had parsed so far would therefore report true.
    const std::string damaged = "<XMLDATA data=\"dllconfig\"><UserBlock checkDefaultOnAdd=\"1\"/><Us";
    WriteAll(File(), damaged);
    DllCfg::CDllConfig& cfg = DllCfg::CDllConfig::Ins();
    EXPECT_FALSE(cfg.LoadDllConfig());
    EXPECT_FALSE(cfg.IsCheckDefaultBlockOnAdd()) << "nothing of a damaged file is taken";
    const std::vector<platform::sys::DamagedFileNotice> notices = platform::sys::TakeDamagedFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(ReadAll(U(notices[0].copy)), damaged);
    // The defaults now stand in the file, and read back.
    EXPECT_TRUE(cfg.LoadDllConfig());
    EXPECT_FALSE(cfg.IsCheckDefaultBlockOnAdd());
    // Looks at the file itself, since a switch that is off would look the same if nothing had been
    // written.
    EXPECT_NE(ReadAll(File()).find("checkDefaultOnAdd=\"0\""), std::string::npos);
}

TEST_F(DllConfigTest, TheEtcConfigurationKeepsTheUserWithoutMovingSettings)
{
    WriteAll(home + "/config/etc.xml",
             "<XMLDATA data=\"etc\"><section name=\"TBWnd\"><key name=\"trade\" value=\"/opt/t\"/></section></XMLDATA>");
    CEtcXmlConfig* pEtc = CEtcXmlConfig::Instance();
    // The instance is shared and may have read another home before, so it must read again once the
    // file is in place.
    pEtc->Reload();
    pEtc->SetUserName(L"用户甲");
    EXPECT_EQ(U(pEtc->GetCurUserName()), "用户甲");
    CString v;
    // Setting a user name must not change where settings are looked up: the value from the shared
    // file is still found.
    EXPECT_TRUE(pEtc->ReadEtcConfig(L"TBWnd", L"trade", nullptr, v));
    EXPECT_EQ(U(v), "/opt/t");
    pEtc->SetUserName(CString());
    EXPECT_TRUE(pEtc->GetCurUserName().IsEmpty());
    pEtc->Reload();
}
