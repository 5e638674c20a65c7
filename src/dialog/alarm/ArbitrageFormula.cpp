/*
 * Compiles a price formula into postfix steps and runs them on a small stack, and holds the value
 * series used when variables are tested. Setting the text compiles it at once; the parser's nested
 * rules append steps as they recognise them, and variables are stored as indexes into a name list.
 * Evaluate needs a successful compile and asks its Lookup for the values. The series bound in the
 * test map are only checked for presence, not read. An error text and position stay with the
 * formula until the next compile or successful test.
 */
#include "dialog/alarm/ArbitrageFormula.h"

#include <cfloat>
#include <cmath>
#include <cwctype>

// ---- the series ----------------------------------------------------------------------------

float CArbitrageFormulaVariableVar::EmptyValue()
{
    return FLT_MAX;
}

int CArbitrageFormulaVariableVar::GetValue(int iIndex, float& fValue) const
{
    // The range can be wider than what is stored, because changing it allocates nothing. An index
    // in range but not yet stored counts as empty, and fValue is left untouched whenever 0 is
    // returned.
    if (iIndex < 0 || iIndex < m_iMin || iIndex > m_iMax || iIndex >= int(m_aValues.size()))
        return 0;
    if (m_aValues[size_t(iIndex)] == EmptyValue())
        return 0;
    fValue = m_aValues[size_t(iIndex)];
    return 1;
}

int CArbitrageFormulaVariableVar::SetValue(int iIndex, float fValue)
{
    if (iIndex < 0 || iIndex < m_iMin || iIndex > m_iMax)
        return 0;
    // Storage grows on the first write beyond it, to the whole range at once. Position equals
    // index, so a range of 5 to 9 allocates ten entries, the first five of them out of reach.
    // Values already stored survive a later widening.
    if (iIndex >= int(m_aValues.size()))
        m_aValues.resize(size_t(m_iMax) + 1, EmptyValue());
    m_aValues[size_t(iIndex)] = fValue;
    return 1;
}

// ---- compiling -----------------------------------------------------------------------------

namespace {

struct T_ArbParser {
    const wchar_t* p;
    int n;
    int i = 0;
    CString StrError;
    int iErrorPos = 0;

    void SkipBlanks()
    {
        while (i < n && (std::iswspace(wint_t(p[i])) || p[i] == L'\x3000'))
            ++i;
    }
    bool Fail(const wchar_t* pszText, int iAt)
    {
        // The first failure wins. The zero-based offset becomes a 1-based position, which leaves 0
        // free to mean no error.
        if (StrError.IsEmpty()) {
            StrError = pszText;
            iErrorPos = iAt + 1;
        }
        return false;
    }
    static bool IsIdentStart(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_'; }
    static bool IsIdentChar(wchar_t c) { return IsIdentStart(c) || (c >= L'0' && c <= L'9'); }
};

}  // namespace

void CArbitrageFormula::SetFormula(const CString& StrFormula)
{
    m_StrFormula = StrFormula;
    Compile();
}

void CArbitrageFormula::AddSpecialVarName(const CString& StrName)
{
    if (StrName.IsEmpty())
        return;
    for (const CString& Str : m_aSpecialNames)
        if (Str.CompareNoCase(StrName) == 0)
            return;
    m_aSpecialNames.push_back(StrName);
}

void CArbitrageFormula::Compile()
{
    // Everything derived from the text is reset; the special names are not, as they are set apart
    // from it.
    m_aProgram.clear();
    m_aVarNames.clear();
    m_aVarPos.clear();
    m_StrError.Empty();
    m_iErrorPos = 0;
    m_bCompiled = false;

    T_ArbParser P{m_StrFormula.GetString(), m_StrFormula.GetLength()};
    // Names are compared with case, so "a" and "A" are two variables. The position kept is that of
    // the first use, where an unknown variable is later reported.
    auto varIndex = [this](const CString& StrName, int iPos) {
        for (size_t k = 0; k < m_aVarNames.size(); ++k)
            if (m_aVarNames[k] == StrName)
                return int(k);
        m_aVarNames.push_back(StrName);
        m_aVarPos.push_back(iPos);
        return int(m_aVarNames.size() - 1);
    };

    // expr := term (('+'|'-') term)*; term := factor (('*'|'/') factor)*;
    // factor := number | variable | '(' expr ')' | ('+'|'-') factor
    std::function<bool()> expr;
    // A step is added after its operands have added theirs, which yields postfix order: "-(A+2)*3"
    // becomes A, 2, add, negate, 3, multiply. The sign therefore binds tighter than the
    // multiplication.
    std::function<bool()> factor = [&]() -> bool {
        P.SkipBlanks();
        if (P.i >= P.n)
            return P.Fail(L"缺少运算数", P.i);
        const wchar_t c = P.p[P.i];
        const int iAt = P.i;
        if (c == L'+' || c == L'-') {
            ++P.i;
            if (!factor())
                return false;
            if (c == L'-')
                m_aProgram.push_back({EONeg, 0, -1, iAt + 1});
            return true;
        }
        if (c == L'(') {
            ++P.i;
            if (!expr())
                return false;
            P.SkipBlanks();
            if (P.i >= P.n || P.p[P.i] != L')')
                return P.Fail(L"缺少右括号", P.i);
            ++P.i;
            return true;
        }
        if ((c >= L'0' && c <= L'9') || c == L'.') {
            int j = P.i;
            bool bDot = false, bDigit = false;
            // A second dot ends the number: "1.2.3" reads 1.2, and the ".3" left over is reported
            // as a missing operator at position 4.
            while (j < P.n && ((P.p[j] >= L'0' && P.p[j] <= L'9') || (P.p[j] == L'.' && !bDot))) {
                bDot |= P.p[j] == L'.';
                bDigit |= P.p[j] != L'.';
                ++j;
            }
            if (!bDigit)
                return P.Fail(L"数字格式错误", iAt);
            // A letter, digit or underscore may not follow directly, so "3A" fails at position 2,
            // and so does an exponent form such as "1e5".
            if (j < P.n && T_ArbParser::IsIdentChar(P.p[j]))
                return P.Fail(L"数字格式错误", j);
            const float f = float(std::wcstod(CString(P.p + P.i, j - P.i).GetString(), nullptr));
            if (!std::isfinite(f))
                return P.Fail(L"数字超出范围", iAt);
            m_aProgram.push_back({EONumber, f, -1, iAt + 1});
            P.i = j;
            return true;
        }
        if (T_ArbParser::IsIdentStart(c)) {
            int j = P.i;
            while (j < P.n && T_ArbParser::IsIdentChar(P.p[j]))
                ++j;
            const CString StrName(P.p + P.i, j - P.i);
            m_aProgram.push_back({EOVariable, 0, varIndex(StrName, iAt + 1), iAt + 1});
            P.i = j;
            return true;
        }
        if (c == L')' || c == L'*' || c == L'/')
            return P.Fail(L"缺少运算数", iAt);
        return P.Fail(L"无法识别的字符", iAt);
    };
    auto term = [&]() -> bool {
        if (!factor())
            return false;
        // Looping rather than recursing on the right side groups from the left: "8/4/2" is 1, not
        // 4. The sums below work the same way.
        for (;;) {
            P.SkipBlanks();
            if (P.i >= P.n || (P.p[P.i] != L'*' && P.p[P.i] != L'/'))
                return true;
            const wchar_t c = P.p[P.i];
            const int iAt = P.i++;
            if (!factor())
                return false;
            m_aProgram.push_back({c == L'*' ? EOMul : EODiv, 0, -1, iAt + 1});
        }
    };
    expr = [&]() -> bool {
        if (!term())
            return false;
        for (;;) {
            P.SkipBlanks();
            if (P.i >= P.n || (P.p[P.i] != L'+' && P.p[P.i] != L'-'))
                return true;
            const wchar_t c = P.p[P.i];
            const int iAt = P.i++;
            if (!term())
                return false;
            m_aProgram.push_back({c == L'+' ? EOAdd : EOSub, 0, -1, iAt + 1});
        }
    };

    P.SkipBlanks();
    if (P.i >= P.n) {
        P.Fail(L"公式为空", 0);
    } else if (expr()) {
        P.SkipBlanks();
        // A complete expression may be followed by more text. "2 3" then lacks an operator, while
        // "A)" has a bracket too many.
        if (P.i < P.n) {
            const wchar_t c = P.p[P.i];
            const bool bOperand = c == L'(' || c == L'.' || T_ArbParser::IsIdentChar(c);
            P.Fail(c == L')' ? L"多余的右括号" : bOperand ? L"缺少运算符" : L"无法识别的字符", P.i);
        }
    }
    if (!P.StrError.IsEmpty()) {
        m_StrError = P.StrError;
        m_iErrorPos = P.iErrorPos;
        // A half-built program is dropped together with its names, so a faulty text lists no
        // variables and cannot be evaluated.
        m_aProgram.clear();
        m_aVarNames.clear();
        m_aVarPos.clear();
        return;
    }
    m_bCompiled = true;
}

int CArbitrageFormula::TestFormula()
{
    // Neither compiled nor in error means that no text was ever set; compiling then reports the
    // empty formula.
    if (!m_bCompiled && m_StrError.IsEmpty())
        Compile();
    if (m_bCompiled) {
        // The error may stem from the overload taking a map, which can fail on a variable although
        // the syntax is good.
        m_StrError.Empty();
        m_iErrorPos = 0;
    }
    return m_bCompiled ? 1 : 0;
}

void CArbitrageFormula::GetUnInitializedVariables(CArbFormulaVarMap& mapVars) const
{
    // An entry already in the map keeps its series, because emplace does not overwrite.
    for (const CString& StrName : m_aVarNames)
        mapVars.emplace(StrName, nullptr);
}

int CArbitrageFormula::TestFormula(const CArbFormulaVarMap& mapVars)
{
    if (!TestFormula())
        return 0;
    for (size_t k = 0; k < m_aVarNames.size(); ++k) {
        auto it = mapVars.find(m_aVarNames[k]);
        if (it == mapVars.end() || !it->second) {
            m_StrError.Format(L"未知的商品变量: %s", m_aVarNames[k].GetString());
            m_iErrorPos = m_aVarPos[k];
            return 0;
        }
    }
    m_StrError.Empty();
    m_iErrorPos = 0;
    return 1;
}

bool CArbitrageFormula::Evaluate(const std::function<bool(const CString&, float&)>& Lookup, float& fOut) const
{
    if (!m_bCompiled)
        return false;
    // Variables are looked up once each, whatever the number of uses.
    float aVarsSmall[8];
    std::vector<float> aVarsBig;
    float* pVars = aVarsSmall;
    if (m_aVarNames.size() > 8) {
        aVarsBig.resize(m_aVarNames.size());
        pVars = aVarsBig.data();
    }
    for (size_t k = 0; k < m_aVarNames.size(); ++k)
        if (!Lookup(m_aVarNames[k], pVars[k]))
            return false;

    double aStackSmall[32];
    std::vector<double> aStackBig;
    double* pStack = aStackSmall;
    // A step pushes at most one value, so the number of steps bounds the stack depth.
    if (m_aProgram.size() > 32) {
        aStackBig.resize(m_aProgram.size());
        pStack = aStackBig.data();
    }
    int iTop = 0;
    for (const T_Step& S : m_aProgram) {
        switch (S.m_eOp) {
        case EONumber: pStack[iTop++] = S.m_fValue; break;
        case EOVariable: pStack[iTop++] = pVars[S.m_iVar]; break;
        case EONeg: pStack[iTop - 1] = -pStack[iTop - 1]; break;
        // The right operand is on top. It is popped, and the result replaces the left one beneath
        // it.
        case EOAdd: --iTop; pStack[iTop - 1] += pStack[iTop]; break;
        case EOSub: --iTop; pStack[iTop - 1] -= pStack[iTop]; break;
        case EOMul: --iTop; pStack[iTop - 1] *= pStack[iTop]; break;
        case EODiv:
            --iTop;
            if (pStack[iTop] == 0)
                return false;
            pStack[iTop - 1] /= pStack[iTop];
            break;
        }
    }
    // The steps run in double, so a value in between may exceed the float range as long as the
    // result fits. On failure fOut keeps its old value.
    if (iTop != 1 || !std::isfinite(pStack[0]) || std::fabs(pStack[0]) > FLT_MAX)
        return false;
    fOut = float(pStack[0]);
    return true;
}
