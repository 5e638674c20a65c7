// The library configuration: switches of the shared code that the line-5 program reads at
// start-up (config/DllConfig.xml, <XMLDATA data="dllconfig"><UserBlock checkDefaultOnAdd="0"/>).
#pragma once

#include "afxstr.h"

namespace DllCfg {

class CDllConfig {
public:
    static CDllConfig& Ins();

    // Reads the file. A missing file leaves the defaults; a damaged one is set aside and the
    // defaults are written in its place. True when the file was read whole.
    bool LoadDllConfig();
    bool IsLoaded() const { return m_bLoaded; }

    // After the price panel's pull-down added the merchandise to another user block, its
    // default block's button is checked as well (for a server that files every addition
    // under the default block too). Off unless the file says 1: a check that no block holds
    // would be a claim.
    bool IsCheckDefaultBlockOnAdd() const { return m_bCheckDefaultBlockOnAdd; }

    // Back to the defaults, unread (tests).
    void Reset();

private:
    CDllConfig() = default;
    bool WriteDefaults() const;

    bool m_bLoaded = false;
    bool m_bCheckDefaultBlockOnAdd = false;
};

}  // namespace DllCfg
