// The formula text box: a rich edit that colours ranges of its text on request
// (CAutoRichEditCtrl) and knows the formula language's function table (CRichEditFormular),
// which the program hands over once at start-up. UI thread only.
#pragma once

#include "afx.h"
#include "afxcmn.h"

// One record of the formula function table: a category (kind -1, caption its name, no
// help) or a function (kind 0, caption "NAME(ARGS)---explanation", help lines joined by
// CR LF). Categories precede their functions.
struct dataFunc {
    wchar_t caption[512];
    int kind;
    wchar_t help[512];
};

class CAutoRichEditCtrl : public CRichEditCtrl {
    DECLARE_DYNAMIC(CAutoRichEditCtrl)
public:
    CAutoRichEditCtrl() = default;
    // Colours the current selection (a Windows colour value, 0x00BBGGRR).
    void SetSelectColor(COLORREF clr);
};

class CRichEditFormular : public CAutoRichEditCtrl {
    DECLARE_DYNAMIC(CRichEditFormular)
public:
    CRichEditFormular() = default;

    // The function table (not copied: the caller's static array); null/0 for none.
    static void SetDataFunc(const dataFunc* pFuncs, int iCount);
    static const dataFunc* GetDataFunc() { return s_pFuncs; }
    static int GetDataFuncCount() { return s_iFuncCount; }

    // Typed characters below 256 reach the box in upper case (formulas are written so).
    void SetUpperCaseTyping(bool bUpper) { m_bUpperCase = bUpper; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool m_bUpperCase = false;

    static const dataFunc* s_pFuncs;
    static int s_iFuncCount;
};
