/*
 * Refuses presses of registered keys that follow the last accepted one too closely, measuring time
 * in milliseconds from timeGetTime or from the caller.
 */
#include "ioview/chart/KeyRepeatLimiter.h"

#include "mmsystem.h"

void CKeyRepeatFilter::AddKeys(const int* pCodes, int iCount)
{
    // Adding a key again clears its history.
    for (int i = 0; pCodes && i < iCount; ++i)
        m_mapKeys[pCodes[i]] = T_Key();
}

void CKeyRepeatFilter::RegisterKeys(std::initializer_list<int> aKeys)
{
    for (int iKey : aKeys)
        m_mapKeys[iKey] = T_Key();
}

int CKeyRepeatFilter::IsTooSoon(int iKey)
{
    return IsTooSoon(iKey, ::timeGetTime());
}

int CKeyRepeatFilter::IsTooSoon(int iKey, DWORD dwNow)
{
    auto it = m_mapKeys.find(iKey);
    if (it == m_mapKeys.end())
        return 0;
    // The limit itself is refused: at 100 ms after 1000, 1100 is too soon and 1101 passes.
    const DWORD dwInterval = (iKey == -1 || iKey == -2) ? m_dwSpecialMs : m_dwNormalMs;
    T_Key& Key = it->second;
    // Unsigned difference: right across the tick counter's wrap.
    if (Key.m_bPressed && dwInterval >= DWORD(dwNow - Key.m_dwLast))
        return 1;
    Key.m_bPressed = true;
    Key.m_dwLast = dwNow;
    return 0;
}
