// The custom screener's condition files (".cus"): an XMLDATA document of kind
// "CustomCondition" holding one CustomItem per condition, in the dialog's list order (newest
// first). Written and read through TinyXML; a save replaces the file atomically.
#pragma once

#include "app/SelectStockStruct.h"

#include <string>

// The document's text: the declaration, the XMLDATA root, the CustomCondition element and one
// CustomItem per condition (CustomID, CustomCmp, CustomIDToCmp, CustomfValue with three
// decimals, CustomAndOr).
std::string BuildCustomConditionText(const CBssCellArray& aCells);
// False when the file cannot be written (the old file then stays as it was).
bool SaveCustomConditionFile(const CString& StrPath, const CBssCellArray& aCells);

struct T_CustomConditionLoad {
    bool bRead = false;  // the file opened and is an XML document with a CustomCondition element
    int iRefused = 0;    // CustomItem elements left out: an attribute missing or not a whole number
};
// The conditions of the file, in file order, into aCells (replaced only when the file reads);
// an element is taken only when all five attributes are there and parse whole, and its
// operator is one of the seven and its logic 0 or 1.
T_CustomConditionLoad LoadCustomConditionFile(const CString& StrPath, CBssCellArray& aCells);
T_CustomConditionLoad ParseCustomConditionText(const std::string& StrUtf8, CBssCellArray& aCells);

// A whole number or decimal of the text ("1.5.2", "12abc" and "" refused).
bool ParseWholeInt(const char* pszText, int& iValue);
bool ParseWholeFloat(const char* pszText, float& fValue);
