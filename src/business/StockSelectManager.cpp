#include "business/StockSelectManager.h"

#include <map>

CStockSelectTypeChanged::CStockSelectTypeChanged() { CStockSelectManager::Instance().AddListener(this); }

CStockSelectTypeChanged::~CStockSelectTypeChanged() { CStockSelectManager::Instance().RemoveListener(this); }

CStockSelectManager& CStockSelectManager::Instance()
{
    static CStockSelectManager s_Manager;
    static bool s_bFlagsDefaulted = false;
    static bool s_bTypesDefaulted = false;
    if (!s_bFlagsDefaulted && s_Manager.m_dwSelectFlags == 0) {
        s_bFlagsDefaulted = true;
        s_Manager.SetSelectFlags(1);
    }
    if (!s_bTypesDefaulted && s_Manager.m_dwSelectTypes == 0) {
        s_bTypesDefaulted = true;
        s_Manager.SetSelectTypes(0x2000);
    }
    return s_Manager;
}

bool CStockSelectManager::SetSelectTypes(DWORD dwTypes, bool, bool bForce)
{
    if (dwTypes >= 0x50000)
        dwTypes = (dwTypes & 0xff) | 0x30000;
    if (bForce || dwTypes != m_dwSelectTypes) {
        m_dwSelectTypes = dwTypes;
        NotifyTypeChanged();
    }
    return true;
}

bool CStockSelectManager::SetSelectFlags(DWORD dwFlags, bool, bool bForce)
{
    if (bForce || dwFlags != m_dwSelectFlags) {
        m_dwSelectFlags = dwFlags;
        NotifyTypeChanged();
    }
    return true;
}

void CStockSelectManager::SetSelectKind(int iKind, bool, bool bForce)
{
    if (iKind < 1 || iKind > 2)
        iKind = 1;
    if (bForce || iKind != m_iSelectKind) {
        m_iSelectKind = iKind;
        NotifyTypeChanged();
    }
}

void CStockSelectManager::AddListener(CStockSelectTypeChanged* pListener)
{
    if (!pListener)
        return;
    for (INT_PTR i = 0; i < m_aListeners.GetSize(); ++i)
        if (m_aListeners[i] == pListener)
            return;
    m_aListeners.Add(pListener);
}

void CStockSelectManager::RemoveListener(CStockSelectTypeChanged* pListener)
{
    for (INT_PTR i = 0; i < m_aListeners.GetSize(); ++i) {
        if (m_aListeners[i] == pListener) {
            m_aListeners.RemoveAt(i);
            return;
        }
    }
}

void CStockSelectManager::NotifyTypeChanged()
{
    // The size is read at every step: a listener may leave while it is told.
    for (INT_PTR i = 0; i < m_aListeners.GetSize(); ++i)
        if (CStockSelectTypeChanged* pListener = m_aListeners[i])
            pListener->OnStockSelectTypeChanged();
}

bool GetSelectStockTypeByCmd(UINT nCmd, DWORD& dwType)
{
    static const std::map<UINT, DWORD> s_mapTypes = {
        {35125, 0x8},     {35126, 0x10},   {35127, 0x20},   {35128, 0x40},   {35130, 0x10000},
        {35131, 0x8000},  {35132, 0x800},  {35134, 0x1000}, {35135, 0x4000}, {35136, 0x2000},
    };
    const auto it = s_mapTypes.find(nCmd);
    if (it == s_mapTypes.end())
        return false;
    dwType = it->second;
    return true;
}
