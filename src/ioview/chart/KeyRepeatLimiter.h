// Limits how fast a held key repeats: per registered key the time of its last accepted
// press; a press within the key's interval is refused and not recorded.
#pragma once

#include "afx.h"

#include <initializer_list>
#include <map>

class CKeyRepeatFilter {
public:
    // Keys 100 ms, wheel steps (-1 up, -2 down) 200 ms.
    CKeyRepeatFilter() : CKeyRepeatFilter(100, 200) {}
    // The two special keys -1 and -2 get dwSpecialMs, every other key dwNormalMs.
    CKeyRepeatFilter(DWORD dwNormalMs, DWORD dwSpecialMs) : m_dwNormalMs(dwNormalMs), m_dwSpecialMs(dwSpecialMs) {}

    // Marks the keys as never pressed.
    void AddKeys(const int* pCodes, int iCount);
    void RegisterKeys(std::initializer_list<int> aKeys);
    // True when the key's last accepted press lies within its interval of now (the press is
    // not recorded); otherwise records now and returns false. Unregistered keys: false.
    bool IsTooFrequent(int iKey) { return IsTooSoon(iKey) != 0; }
    int IsTooSoon(int iKey);
    int IsTooSoon(int iKey, DWORD dwNow);

private:
    struct T_Key {
        bool m_bPressed = false;
        DWORD m_dwLast = 0;
    };
    DWORD m_dwNormalMs;
    DWORD m_dwSpecialMs;
    std::map<int, T_Key> m_mapKeys;
};
