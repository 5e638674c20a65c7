/*
 * Keeps the formulas of one alarm as clones the record owns, and turns integer dates and times
 * into a time value. Copying, adding and toggling clone what they are given; Clear, toggling and
 * the destructor delete what is held. Lookups go by name and ignore case, as the set's order does,
 * so a caller can pass any formula object carrying the wanted name.
 */
#include "dialog/alarm/AlarmFormularCdts.h"

#include "indicalc/FormulaLib.h"

#include <ctime>

bool CFormularSort::operator()(const CFormularContent* a, const CFormularContent* b) const
{
    return a && b && a->name.CompareNoCase(b->name) < 0;
}

T_AlarmFormularCdts::T_AlarmFormularCdts(const T_AlarmFormularCdts& o)
    : m_iEnable(o.m_iEnable), m_iFlag(o.m_iFlag), m_iPeriod(o.m_iPeriod)
{
    for (const CFormularContent* p : o.m_aFormulas)
        if (p)
            m_aFormulas.insert(p->Clone());
}

T_AlarmFormularCdts& T_AlarmFormularCdts::operator=(const T_AlarmFormularCdts& o)
{
    if (this != &o) {
        // Cloning into Copy comes first, so a throw there leaves this record as it was; after the
        // swap Copy holds an empty set and deletes nothing.
        T_AlarmFormularCdts Copy(o);
        Clear();
        m_iEnable = Copy.m_iEnable;
        m_iFlag = Copy.m_iFlag;
        m_iPeriod = Copy.m_iPeriod;
        m_aFormulas.swap(Copy.m_aFormulas);
    }
    return *this;
}

T_AlarmFormularCdts::~T_AlarmFormularCdts()
{
    Clear();
}

void T_AlarmFormularCdts::Clear()
{
    for (CFormularContent* p : m_aFormulas)
        delete p;
    m_aFormulas.clear();
}

CFormularContent* T_AlarmFormularCdts::GetFirstFormula() const
{
    return m_aFormulas.empty() ? nullptr : *m_aFormulas.begin();
}

void T_AlarmFormularCdts::GetFormulaNames(CString& StrOut, const CString& StrSeparator) const
{
    StrOut.Empty();
    bool bFirst = true;
    for (const CFormularContent* p : m_aFormulas) {
        if (!p)
            continue;
        if (!bFirst)
            StrOut += StrSeparator;
        StrOut += p->name;
        bFirst = false;
    }
}

CString T_AlarmFormularCdts::GetFormulaNames(const CString& StrSeparator) const
{
    CString Str;
    GetFormulaNames(Str, StrSeparator);
    return Str;
}

CFormularContent* T_AlarmFormularCdts::FindFormulaByName(const CFormularContent* pFormula) const
{
    if (!pFormula)
        return nullptr;
    for (CFormularContent* p : m_aFormulas)
        if (p && p->name.CompareNoCase(pFormula->name) == 0)
            return p;
    return nullptr;
}

void T_AlarmFormularCdts::ToggleFormula(const CFormularContent* pFormula)
{
    if (!pFormula)
        return;
    if (CFormularContent* pHeld = FindFormulaByName(pFormula)) {
        // The erase searches by name and so reads pHeld, which is why the delete comes second. The
        // argument may be this very object and is then gone after the call.
        m_aFormulas.erase(pHeld);
        delete pHeld;
        return;
    }
    m_aFormulas.insert(pFormula->Clone());
}

bool T_AlarmFormularCdts::HasFormula(const CFormularContent* pFormula) const
{
    return FindFormulaByName(pFormula) != nullptr;
}

void T_AlarmFormularCdts::AddFormula(const CFormularContent* pFormula)
{
    // The check comes before the clone because the set refuses a second entry of the same name,
    // and the refused clone would leak.
    if (pFormula && !HasFormula(pFormula))
        m_aFormulas.insert(pFormula->Clone());
}

int64_t YmdHmsToTime(const int32_t& iDate, const int32_t& iTime)
{
    // 20240315 and 93005 give year 124, month 2, day 15 and 9:30:05, as tm counts years from 1900
    // and months from 0.
    struct tm t = {};
    t.tm_year = iDate / 10000 - 1900;
    t.tm_mon = (iDate % 10000) / 100 - 1;
    t.tm_mday = iDate % 100;
    t.tm_hour = iTime / 10000;
    t.tm_min = (iTime % 10000) / 100;
    t.tm_sec = iTime % 100;
    t.tm_isdst = 0;
    return int64_t(_mktime64(&t));
}
