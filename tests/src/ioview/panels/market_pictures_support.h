// Picture tests over the embedded market: a market on a manual clock with its private files in
// a folder of the test's own, and a fixture that lets it settle and puts the skin back after.
#pragma once

#include "single_report_support.h"

#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/SkinManager.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace hkpanel {

// Files go under $VEXA_TEST_HOME (or a folder of this process) in "<stem>-pictures".
inline T_CenterConfig PictureMarketAt(const CGmtTime& Time, const std::string& stem)
{
    T_CenterConfig c;
    c.m_uSeed = 20240607;
    c.m_bManualClock = true;
    c.m_iStartTime = Time.GetTime();
    const char* home = std::getenv("VEXA_TEST_HOME");
    const std::filesystem::path dir =
        std::filesystem::path(home ? home : "/tmp/" + stem + "-test-" + std::to_string(getpid())) / (stem + "-pictures");
    std::filesystem::create_directories(dir);
    c.m_StrPrivateRoot = CString(((dir / "users").string()).c_str());
    c.m_StrAccountFile = CString(((dir / "accounts.ini").string()).c_str());
    return c;
}

class MarketPictures : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (center)
            center->Release();
        CSkinManager::Ins()->ChangeSkinType(ESTBlack, CString(), false);
    }
    void Settle()
    {
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(center->WaitWorkerIdle(10000));
            pt::Pump();
        }
    }
    CMerch* M(int iMarketId, const wchar_t* pszCode) { return center->GetMerchManager()->FindMerch(pszCode, iMarketId); }

    CAbsCenterManager* center = nullptr;
};

} // namespace hkpanel
