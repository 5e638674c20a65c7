/*
 * Turns the screener's conditions into XML text and back. BuildCustomConditionText writes the
 * array in its own order, and SaveCustomConditionFile puts that text on disk. The file and text
 * loaders differ just in how they fill a TiXmlDocument: both hand it to CusReadDoc, which passes
 * CustomItem elements through CusReadItem and the strict number parsers. A refused element is
 * counted and skipped, so one bad condition does not cost the rest of the list.
 */
#include "dialog/screening/CustomConditionFile.h"

#include "commonlib/XmlHelper.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

const char* const kCusData = "CustomCondition";
const char* const kCusItem = "CustomItem";
const char* const kCusId = "CustomID";
const char* const kCusCmp = "CustomCmp";
const char* const kCusIdToCmp = "CustomIDToCmp";
const char* const kCusValue = "CustomfValue";
const char* const kCusAndOr = "CustomAndOr";

// Lets blanks and tabs trail a number: "12 " passes, while "12 a" stops at the letter and fails.
bool CusOnlySpaceLeft(const char* p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    return *p == '\0';
}

// One CustomItem; false when an attribute is missing, not a whole number or out of range.
bool CusReadItem(const TiXmlElement* e, T_BSSCell& Cell)
{
    // Parsed into a local, so the caller's Cell stays as it was when a later attribute fails.
    T_BSSCell c;
    if (!ParseWholeInt(e->Attribute(kCusId), c.CustomID) || !ParseWholeInt(e->Attribute(kCusCmp), c.CustomCmp) ||
        !ParseWholeInt(e->Attribute(kCusIdToCmp), c.CustomIDToCmp) ||
        !ParseWholeFloat(e->Attribute(kCusValue), c.CustomfValue) ||
        !ParseWholeInt(e->Attribute(kCusAndOr), c.CustomAndOr))
        return false;
    // Operators count from 0, so kBssOperatorCount itself is already out of range.
    if (c.CustomCmp < 0 || c.CustomCmp >= kBssOperatorCount || (c.CustomAndOr != 0 && c.CustomAndOr != 1))
        return false;
    Cell = c;
    return true;
}

// Without the list element aCells is left alone. An empty list still counts as read and empties
// aCells.
T_CustomConditionLoad CusReadDoc(const TiXmlDocument& Doc, CBssCellArray& aCells)
{
    T_CustomConditionLoad Load;
    const TiXmlElement* pRoot = Doc.RootElement();
    const TiXmlElement* pList = pRoot ? pRoot->FirstChildElement(kCusData) : nullptr;
    if (!pList)
        return Load;
    Load.bRead = true;
    CBssCellArray aRead;
    for (const TiXmlElement* e = pList->FirstChildElement(kCusItem); e; e = e->NextSiblingElement(kCusItem)) {
        T_BSSCell Cell;
        if (CusReadItem(e, Cell))
            aRead.Add(Cell);
        else
            ++Load.iRefused;
    }
    aCells.Copy(aRead);
    return Load;
}

} // namespace

bool ParseWholeInt(const char* pszText, int& iValue)
{
    if (!pszText || !*pszText)
        return false;
    // strtol reports overflow through errno but does not clear it, so a stale ERANGE would refuse
    // a good number.
    errno = 0;
    char* pEnd = nullptr;
    const long v = std::strtol(pszText, &pEnd, 10);
    if (pEnd == pszText || errno == ERANGE || v < INT_MIN || v > INT_MAX || !CusOnlySpaceLeft(pEnd))
        return false;
    iValue = int(v);
    return true;
}

bool ParseWholeFloat(const char* pszText, float& fValue)
{
    if (!pszText || !*pszText)
        return false;
    char* pEnd = nullptr;
    const double v = std::strtod(pszText, &pEnd);
    // strtod accepts "inf" and "nan", hence the finite test. The limit lies just under float's
    // maximum of about 3.4028e38, which keeps the cast below in range.
    if (pEnd == pszText || !std::isfinite(v) || std::fabs(v) > 3.4e38 || !CusOnlySpaceLeft(pEnd))
        return false;
    fValue = float(v);
    return true;
}

std::string BuildCustomConditionText(const CBssCellArray& aCells)
{
    TiXmlDocument Doc;
    TiXmlElement* pRoot = ConstructPlexarAppXmlDocHeader(Doc, kCusData, "1.0");
    auto* pList = new TiXmlElement(kCusData);
    pRoot->LinkEndChild(pList);
    for (INT_PTR i = 0; i < aCells.GetSize(); ++i) {
        const T_BSSCell& c = aCells[i];
        auto* e = new TiXmlElement(kCusItem);
        e->SetAttribute(kCusId, c.CustomID);
        e->SetAttribute(kCusCmp, c.CustomCmp);
        e->SetAttribute(kCusIdToCmp, c.CustomIDToCmp);
        // The longest float takes 39 digits, a sign, the point and three decimals, 44 characters
        // in all, so 64 is enough. A value of 1.23456 is stored as 1.235 and reloads rounded.
        char szValue[64];
        std::snprintf(szValue, sizeof szValue, "%.3f", double(c.CustomfValue));
        e->SetAttribute(kCusValue, szValue);
        e->SetAttribute(kCusAndOr, c.CustomAndOr);
        // LinkEndChild makes the parent the owner; the element is deleted along with Doc.
        pList->LinkEndChild(e);
    }
    return TiXmlDocToString(Doc);
}

bool SaveCustomConditionFile(const CString& StrPath, const CBssCellArray& aCells)
{
    if (StrPath.IsEmpty())
        return false;
    return SaveXmlFile(StrPath.GetString(), BuildCustomConditionText(aCells).c_str());
}

T_CustomConditionLoad LoadCustomConditionFile(const CString& StrPath, CBssCellArray& aCells)
{
    TiXmlDocument Doc;
    if (StrPath.IsEmpty() || !LoadTiXmlDoc(Doc, StrPath.GetString()))
        return {};
    return CusReadDoc(Doc, aCells);
}

T_CustomConditionLoad ParseCustomConditionText(const std::string& StrUtf8, CBssCellArray& aCells)
{
    TiXmlDocument Doc;
    if (!LoadTiXmlDocFromText(Doc, StrUtf8))
        return {};
    return CusReadDoc(Doc, aCells);
}
