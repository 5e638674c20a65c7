// What a login dialog asks of its owner before it logs in: take the center manager.
#pragma once

#include "wintypes.h"

class CAbsLoginDlgObserver {
public:
    virtual ~CAbsLoginDlgObserver() = default;
    virtual BOOL PrepareLogin() = 0;
};
