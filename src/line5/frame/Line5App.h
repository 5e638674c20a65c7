// The line-5 program's start-up additions.
#pragma once

// The skinned windows read their layouts and images from the program's zip resource
// ("ZIPRES" 2601); without it they keep the skin folder. Returns 1.
int InitSkinResources();

#include "afxstr.h"

#include <vector>

// The self-drawing service's page on the program's web service: the first configured service
// host that names one host (not a "*." pattern), over https, with the algorithm page's path
// and query. Empty without such a host.
CString SelfDrawServiceAddress(const std::vector<CString>& aHosts);
// Starts plotcore's self-drawing service with the address of the configured service hosts;
// false (the service without an address) when none is configured.
bool StartSelfDrawService();
