// The indicator prompt: what the frame shows of an indicator chosen by name.
#include "app/MainFrm.h"

#include "indicalc/FormulaLib.h"
#include "quotemodel/Language.h"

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
    return m_wndStatusBar.ShowIndexPrompt(LgConvertTS(StrText));
}
