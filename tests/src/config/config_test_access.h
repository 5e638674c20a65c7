// Fresh configuration managers for tests, apart from the process's own instance.
#pragma once

#include "config/ConfigManager.h"

#include <memory>

struct ConfigManagerTestAccess {
    static CConfigManager* New() { return new CConfigManager; }
    static void Delete(CConfigManager* p) { delete p; }
};

namespace configtest {
struct Deleter {
    void operator()(CConfigManager* p) const { ConfigManagerTestAccess::Delete(p); }
};
using ConfigPtr = std::unique_ptr<CConfigManager, Deleter>;
inline ConfigPtr NewConfig() { return ConfigPtr(ConfigManagerTestAccess::New()); }
} // namespace configtest
