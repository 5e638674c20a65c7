// The record of one formula alarm of a block (which formulas, which period, on or off), the
// order of its formulas, and the conversion of the integer date and time pairs the alarm
// files carry. UI thread.
#pragma once

#include "afx.h"

#include <cstdint>
#include <set>

class CFormularContent;

// Formulas in name order, ignoring case: two names differing only in case are one formula.
struct CFormularSort {
    bool operator()(const CFormularContent* a, const CFormularContent* b) const;
};

// Period codes of formula and drawn-line alarms.
enum E_AlarmPeriod {
    EAP1Min = 0, EAPDay = 1, EAP5Min = 2, EAP15Min = 3, EAP30Min = 4, EAP60Min = 5,
};

struct T_AlarmFormularCdts {
    typedef std::set<CFormularContent*, CFormularSort> FormulaSet;

    int32_t m_iEnable = 0;  // non-zero: the alarm is on
    int32_t m_iFlag = 0;    // carried through copies
    int32_t m_iPeriod = EAP5Min;
    FormulaSet m_aFormulas;  // owned clones, never null

    T_AlarmFormularCdts() = default;
    T_AlarmFormularCdts(const T_AlarmFormularCdts& o);
    T_AlarmFormularCdts& operator=(const T_AlarmFormularCdts& o);
    ~T_AlarmFormularCdts();

    // Deletes every formula.
    void Clear();
    CFormularContent* GetFirstFormula() const;
    void GetFormulaNames(CString& StrOut, const CString& StrSeparator) const;
    CString GetFormulaNames(const CString& StrSeparator = L"&") const;
    CFormularContent* FindFormulaByName(const CFormularContent* pFormula) const;
    // Removes (and deletes) the formula of that name, or inserts a clone of the argument.
    void ToggleFormula(const CFormularContent* pFormula);
    bool HasFormula(const CFormularContent* pFormula) const;
    // Inserts a clone unless a formula of that name is held.
    void AddFormula(const CFormularContent* pFormula);
};

// The local time (the market's) of a yyyymmdd date and hhmmss time; out-of-range fields are
// normalised (day 0 is the last day of the month before); -1 when it cannot be represented.
int64_t YmdHmsToTime(const int32_t& iDate, const int32_t& iTime);
