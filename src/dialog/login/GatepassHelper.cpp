#include "dialog/login/GatepassHelper.h"

#include "centerhub/AbsCenterManager.h"
#include "centerhub/Components.h"

CGatepassHelper::CGatepassHelper(CAbsCenterManager* pCenter)
    : CTempldateHelperCheck<CAuthClientHolder>(L"Gatepass", "GetGatepassObj", kInterfaceVersion), m_pCenter(pCenter)
{
}

CGatepassHelper::~CGatepassHelper()
{
    Release();
}

CAuthClientHolder* CGatepassHelper::CreateObject(int iVersion)
{
    (void)iVersion;  // the embedded component has one interface
    return m_pCenter ? m_pCenter->GetAuthClientHolder() : nullptr;
}

void CGatepassHelper::ReleaseObject(CAuthClientHolder* pObject)
{
    // The component stays the center manager's; what the session gave it goes.
    pObject->Release();
}
