// Picture tests over the embedded market: a market on a manual clock with its private files in
// a folder of the test's own, and a fixture that lets it settle and puts the skin back after.
#pragma once

#include "single_report_support.h"

#include "../market_folder_support.h"
#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/SkinManager.h"

#include <string>

namespace hkpanel {

// The market's files go in "<stem>-pictures" of the test's folder.
inline T_CenterConfig PictureMarketAt(const CGmtTime& Time, const std::string& stem)
{
    return IoTestMarketConfig(20240607, Time.GetTime(), stem, stem + "-pictures");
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
