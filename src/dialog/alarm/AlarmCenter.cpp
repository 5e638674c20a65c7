#include "dialog/alarm/AlarmCenter.h"

#include <algorithm>

void CAlarmCenterBase::AddNotify(CAlarmNotify* pNotify)
{
    if (pNotify && !HasNotify(pNotify))
        m_aNotifies.push_back(pNotify);
}

void CAlarmCenterBase::DelNotify(CAlarmNotify* pNotify)
{
    m_aNotifies.erase(std::remove(m_aNotifies.begin(), m_aNotifies.end(), pNotify), m_aNotifies.end());
}

bool CAlarmCenterBase::HasNotify(const CAlarmNotify* pNotify) const
{
    return std::find(m_aNotifies.begin(), m_aNotifies.end(), pNotify) != m_aNotifies.end();
}

void CAlarmCenterBase::SetAlarmFlag(int iFlag)
{
    m_iAlarmFlag = iFlag;
    const std::vector<CAlarmNotify*> aNotifies = m_aNotifies;  // a listener may leave meanwhile
    for (CAlarmNotify* p : aNotifies)
        if (HasNotify(p))
            p->OnAlarmChanged(nullptr, kAlarmChangeSwitch, m_iKind);
}
