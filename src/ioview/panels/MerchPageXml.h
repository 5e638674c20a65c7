// The layout element of the web views that keep one merchandise (merchandise news, hot
// radar): IoViewType, MerchCode, MakretId and nothing else, written by the XML library.
#pragma once

#include "afxstr.h"

class CAbsCenterManager;
class CMerch;
class TiXmlElement;

namespace merch_page_xml {

// "<IoView IoViewType=.. MerchCode=.. MakretId=..  >\n</IoView>\n"; an empty code and market
// 0 without a merchandise.
CString Write(const char* pszViewType, const CMerch* pMerch);
// The default element: code 600000 in market 1 (one blank before ">").
CString WriteDefault(const char* pszViewType);
// False for anything but an IoView element of that type. Otherwise pMerch is the element's
// merchandise as the center manager knows it (market 0 when absent), null when unknown or
// without a center manager.
bool Read(TiXmlElement* pElement, const char* pszViewType, CAbsCenterManager* pCenter, CMerch*& pMerch);

}  // namespace merch_page_xml
