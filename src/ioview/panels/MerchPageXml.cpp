/*
 * Turns one merchandise into a layout element and back. Both writers fill a TinyXML element, so
 * attribute values are escaped there, and pass it to PrintElement for the closing form. Read
 * checks the element's name and type before it looks up the code and market.
 */
#include "ioview/panels/MerchPageXml.h"

#include "centerhub/AbsCenterManager.h"
#include "ioview/base/IoViewBase.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace merch_page_xml {

namespace {

// The start tag ends with pszEnd (blanks and ">"), then the end tag on its own line.
CString PrintElement(const TiXmlElement& Element, const char* pszEnd)
{
    // With empty indent and line break a childless element prints on one line ending in " />".
    // Those three characters give way to pszEnd, so with " >" the text ends in " >", a newline and
    // the end tag.
    TiXmlPrinter Printer;
    Printer.SetIndent("");
    Printer.SetLineBreak("");
    Element.Accept(&Printer);
    std::string StrOut = Printer.CStr();
    if (StrOut.size() >= 3 && StrOut.compare(StrOut.size() - 3, 3, " />") == 0)
        StrOut = StrOut.substr(0, StrOut.size() - 3) + pszEnd + "\n</" + CIoViewBase::GetXmlElementValue() + ">";
    return CString(CA2W(StrOut.c_str(), CP_UTF8)) + L"\n";
}

}  // namespace

CString Write(const char* pszViewType, const CMerch* pMerch)
{
    TiXmlElement Element(CIoViewBase::GetXmlElementValue());
    Element.SetAttribute(CIoViewBase::GetXmlElementAttrIoViewType(), pszViewType);
    const CString StrCode = pMerch ? pMerch->GetCode() : CString();
    // The std::string holds the UTF-8 bytes until the statement ends; TinyXML copies the value, so
    // no pointer outlives it.
    Element.SetAttribute(CIoViewBase::GetXmlElementAttrMerchCode(), std::string(CW2A(StrCode, CP_UTF8)).c_str());
    Element.SetAttribute(CIoViewBase::GetXmlElementAttrMarketId(), pMerch ? pMerch->GetMarketId() : 0);
    return PrintElement(Element, "  >");
}

CString WriteDefault(const char* pszViewType)
{
    TiXmlElement Element(CIoViewBase::GetXmlElementValue());
    Element.SetAttribute(CIoViewBase::GetXmlElementAttrIoViewType(), pszViewType);
    Element.SetAttribute(CIoViewBase::GetXmlElementAttrMerchCode(), "600000");
    Element.SetAttribute(CIoViewBase::GetXmlElementAttrMarketId(), "1");
    return PrintElement(Element, " >");
}

bool Read(TiXmlElement* pElement, const char* pszViewType, CAbsCenterManager* pCenter, CMerch*& pMerch)
{
    // Cleared first, so each false return also leaves the caller with null.
    pMerch = nullptr;
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), CIoViewBase::GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(CIoViewBase::GetXmlElementAttrIoViewType());
    if (!pszType || std::strcmp(pszType, pszViewType) != 0)
        return false;
    const char* pszMarket = pElement->Attribute(CIoViewBase::GetXmlElementAttrMarketId());
    const char* pszCode = pElement->Attribute(CIoViewBase::GetXmlElementAttrMerchCode());
    const int iMarketId = pszMarket ? std::atoi(pszMarket) : 0;
    const CString StrCode = pszCode ? CString(CA2W(pszCode, CP_UTF8)) : CString();
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    // A failed lookup or an empty code still returns true: the element was the right one, only its
    // merchandise is unknown.
    if (pMerchs && !StrCode.IsEmpty() && !pMerchs->FindMerch(StrCode, iMarketId, pMerch))
        pMerch = nullptr;
    return true;
}

}  // namespace merch_page_xml
