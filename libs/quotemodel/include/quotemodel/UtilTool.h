// Display names of merchandise and brokers in the interface language.
#pragma once

#include "afxstr.h"

class CMerch;
class CMerchInfo;
class CBrokerInfo;
class CFile;

class CUtilTool {
public:
    static CUtilTool& GetInistance();

    // The merchandise's name in the interface language: its English name in English when it
    // has one, otherwise its Chinese name in the interface's characters (simplified or
    // traditional). Empty for a null merchandise. iMode is kept for callers; every value
    // gives the same name.
    static CString GetMerchNameUseLanguage(const CMerch* pMerch, int iMode = 0);
    static CString GetMerchNameUseLanguage(const CMerchInfo& Info, int iMode = 0);
    // The name a broker is shown by: its name in the interface's characters (empty when the
    // record has none). The center manager finds the broker again by this text.
    static CString GetBrokerName(const CBrokerInfo& Info);

    // A string in a binary file: an int32 count of UTF-16 units, then the units (UTF-16LE).
    static void SaveStringToFile(CFile& File, const CString& Str);
    // Reads one such string; false (Str empty) when the count is negative, runs past the
    // end of the file, or the file ends inside it.
    static bool ReadStringFromFile(CFile& File, CString& Str);
};
