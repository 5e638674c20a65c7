// CGatepassHelper: the holder of the authentication client. The client is the embedded login
// component of the center manager (the document's), made anew for each login attempt that
// asks for a fresh one.
#pragma once

#include "dialog/login/TempldateHelperCheck.h"

class CAbsCenterManager;
class CAuthClientHolder;

class CGatepassHelper : public CTempldateHelperCheck<CAuthClientHolder> {
public:
    enum { kInterfaceVersion = 6 };
    explicit CGatepassHelper(CAbsCenterManager* pCenter);
    ~CGatepassHelper() override;

protected:
    CAuthClientHolder* CreateObject(int iVersion) override;
    void ReleaseObject(CAuthClientHolder* pObject) override;

private:
    CAbsCenterManager* m_pCenter;
};
