// The price-conversion formula of an arbitrage leg: an expression over numbers, + - * /,
// parentheses and merchandise variables (CMerch::GetMerchVarName), compiled once when the
// text is set and evaluated per price or bar. UI thread.
#pragma once

#include "afx.h"

#include <functional>
#include <map>
#include <vector>

// A value series a formula variable is bound to while a formula is tested.
class CArbitrageFormulaVariableAbs {
public:
    virtual ~CArbitrageFormulaVariableAbs() = default;
    virtual int GetValue(int iIndex, float& fValue) const = 0;
    virtual int SetValue(int iIndex, float fValue) = 0;
    virtual int IsEnableSet() const = 0;
    virtual int GetMinIndex() const = 0;
    virtual int GetMaxIndex() const = 0;
    virtual int SetMinIndex(int iIndex) = 0;
    virtual int SetMaxIndex(int iIndex) = 0;

    CString m_StrName;
    int m_iTag = -1;
};

// Single-precision values indexed from the minimum to the maximum index; a new series
// (0..-1) takes no index until its range is set.
class CArbitrageFormulaVariableVar : public CArbitrageFormulaVariableAbs {
public:
    static float EmptyValue();  // the largest finite float marks an empty entry

    int GetValue(int iIndex, float& fValue) const override;
    int SetValue(int iIndex, float fValue) override;
    int IsEnableSet() const override { return 1; }
    int GetMinIndex() const override { return m_iMin; }
    int GetMaxIndex() const override { return m_iMax; }
    int SetMinIndex(int iIndex) override { m_iMin = iIndex; return 0; }
    int SetMaxIndex(int iIndex) override { m_iMax = iIndex; return 0; }
    int GetStoredCount() const { return int(m_aValues.size()); }

private:
    int m_iMin = 0;
    int m_iMax = -1;
    std::vector<float> m_aValues;
};

typedef std::map<CString, CArbitrageFormulaVariableAbs*> CArbFormulaVarMap;

class CArbitrageFormula {
public:
    CArbitrageFormula() = default;
    CArbitrageFormula(const CArbitrageFormula&) = default;
    CArbitrageFormula& operator=(const CArbitrageFormula&) = default;

    // Compiles the text; a syntax error is kept for TestFormula and the error accessors.
    void SetFormula(const CString& StrFormula);
    const CString& GetFormula() const { return m_StrFormula; }
    // A merchandise variable the text may use (the leg's own and those inserted).
    void AddSpecialVarName(const CString& StrName);
    const std::vector<CString>& GetSpecialVarNames() const { return m_aSpecialNames; }

    // The text alone: its syntax. Nonzero when valid.
    int TestFormula();
    // Every variable name of the text (as written), each once, mapped to null.
    void GetUnInitializedVariables(CArbFormulaVarMap& mapVars) const;
    // The syntax and a series for every variable. Nonzero when valid.
    int TestFormula(const CArbFormulaVarMap& mapVars);

    const CString& GetLastErrorText() const { return m_StrError; }
    // 1-based character position of the error (0 without one).
    int GetErrorPos() const { return m_iErrorPos; }

    bool IsValidSyntax() const { return m_bCompiled; }
    // The value with each variable's value from Lookup (false: the variable has none).
    // False when the text does not compile, a value is missing or a division is by zero.
    bool Evaluate(const std::function<bool(const CString& StrName, float& fValue)>& Lookup, float& fOut) const;

    bool operator==(const CArbitrageFormula& o) const { return m_StrFormula == o.m_StrFormula; }

private:
    enum E_Op : unsigned char { EONumber, EOVariable, EOAdd, EOSub, EOMul, EODiv, EONeg };
    struct T_Step {
        E_Op m_eOp;
        float m_fValue;
        int m_iVar;  // index into m_aVarNames
        int m_iPos;  // 1-based position in the text
    };
    void Compile();

    CString m_StrFormula;
    CString m_StrError;
    int m_iErrorPos = 0;
    bool m_bCompiled = false;
    std::vector<T_Step> m_aProgram;  // postfix
    std::vector<CString> m_aVarNames;
    std::vector<int> m_aVarPos;
    std::vector<CString> m_aSpecialNames;
};
