// Reads one report field (a CReportScheme::E_ReportHeader column type) of one merchandise
// at a time into a tagged value. Lists, panels, rankings and the web bridge take their
// values from it, so a field means the same everywhere. A reader is a short-lived local:
// build it on a merchandise, ask for a field, read the value at once (the next GetField
// overwrites it), let it go. UI thread.
#pragma once

#include "afx.h"

#include <cstdint>

class CMerch;

// A tagged value: nothing, a 32-bit integer, a float or a text the value owns.
struct T_MerchFieldValue {
    enum E_Kind : int8_t { EKNone = 0, EKInt = 1, EKFloat = 2, EKText = 3 };

    T_MerchFieldValue() = default;
    ~T_MerchFieldValue() { Clear(); }
    // Owns its text: never copied.
    T_MerchFieldValue(const T_MerchFieldValue&) = delete;
    T_MerchFieldValue& operator=(const T_MerchFieldValue&) = delete;

    // Each store releases a text held before.
    void SetInt(int32_t iValue);
    void SetFloat(float fValue);
    void SetText(const CString& StrValue);
    void Clear();

    int GetKind() const { return m_iKind; }
    bool IsInt() const { return m_iKind == EKInt; }
    bool IsFloat() const { return m_iKind == EKFloat; }
    bool IsText() const { return m_iKind == EKText; }

    // Each writes its output only when the value is of its kind; otherwise the output
    // keeps what the caller put there (integers are not read as floats).
    void GetInt(int32_t& iOut) const;
    void GetFloat(float* pOut) const;
    void GetText(CString& StrOut) const;

private:
    int8_t m_iKind = EKNone;
    union {
        int32_t i;
        float f;
        CString* s;
    } m_Value{0};
};

struct T_MerchFieldReader {
    explicit T_MerchFieldReader(CMerch* pMerch) : m_pMerch(pMerch) {}
    T_MerchFieldReader(const T_MerchFieldReader&) = delete;
    T_MerchFieldReader& operator=(const T_MerchFieldReader&) = delete;

    // Evaluates the field for the merchandise from its current realtime, finance and
    // plug-in records into the reader's value and returns that value (the same one on
    // every call). A field id without a rule, or a null merchandise, leaves the value as
    // it was.
    T_MerchFieldValue* GetField(int iFieldId);

    CMerch* m_pMerch;
    T_MerchFieldValue m_Value;
};

// The field as a float: *pOut is written only when pMerch is set and the field is a float.
void GetMerchFieldFloat(CMerch* pMerch, int iFieldId, float* pOut);
// The field as a text: StrOut is written only when pMerch is set and the field is a text.
void GetMerchFieldText(CMerch* pMerch, int iFieldId, CString& StrOut);
// The industry of a merchandise (field 125): the first block holding it whose collection is an
// industry collection; empty when none.
CString MerchIndustryBlockName(const CMerch& Merch);
