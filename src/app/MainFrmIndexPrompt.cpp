// The indicator prompt: what the frame shows of an indicator chosen by name.
#include "app/MainFrm.h"

#include "indicalc/FormulaLib.h"
#include "quotemodel/Language.h"

namespace {

// The box is about 36 characters wide and a static text breaks lines at blanks only: a long
// formula line is broken after an operator or a comma, its rest indented.
CString WrapFormulaLines(const CString& StrFormula)
{
    constexpr int kWidth = 34;
    CString StrOut;
    int iPos = 0;
    CString StrLine = StrFormula.Tokenize(L"\r\n", iPos);
    while (iPos >= 0) {
        CString StrRest = StrLine.Trim();
        CString StrIndent;
        while (StrIndent.GetLength() + StrRest.GetLength() > kWidth) {
            const int iRoom = kWidth - StrIndent.GetLength();
            int iBreak = -1;
            for (int i = iRoom - 1; i > iRoom / 3 && iBreak < 0; --i)
                if (wcschr(L",/*+-);", StrRest[i]))
                    iBreak = i + 1;
            if (iBreak < 0)
                iBreak = iRoom;
            StrOut += StrIndent + StrRest.Left(iBreak) + L"\r\n";
            StrRest = StrRest.Mid(iBreak);
            StrIndent = L"  ";
        }
        StrOut += StrIndent + StrRest + L"\r\n";
        StrLine = StrFormula.Tokenize(L"\r\n", iPos);
    }
    StrOut.TrimRight();
    return StrOut;
}

}  // namespace

bool CMainFrame::ShowIndexPromptFor(const CString& StrName)
{
    CFormulaLib* pLib = CFormulaLib::instance();
    CFormularContent* pFormula = pLib ? pLib->GetFomular(CLanguage::ConvertTS(StrName, TRUE)) : nullptr;
    if (!pFormula || !GetSafeHwnd())
        return false;
    CString StrText = pFormula->name;
    if (!pFormula->descripion.IsEmpty())
        StrText += L"  " + pFormula->descripion;
    if (!pFormula->help.IsEmpty())
        StrText += L"\r\n" + pFormula->help;
    // The parameters and the formula itself, so the box tells how the lines are computed.
    if (pFormula->numPara > 0) {
        StrText += L"\r\n参数:";
        for (int i = 0; i < pFormula->numPara && i < kFormulaMaxParams; ++i) {
            CString StrName = pFormula->namePara[i];
            StrName.MakeUpper();
            CString StrParam;
            StrParam.Format(L" %s=%g", StrName.GetString(), double(pFormula->defaultVal[i]));
            StrText += StrParam;
        }
    }
    if (!pFormula->formular.IsEmpty() && !pFormula->bProtected && pFormula->password.IsEmpty())
        StrText += L"\r\n" + WrapFormulaLines(pFormula->formular);
    return m_wndStatusBar.ShowIndexPrompt(LgConvertTS(StrText));
}
