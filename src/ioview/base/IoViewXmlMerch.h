// The merchandise a view's layout element names, as the views that follow one merchandise
// read it back.
#pragma once

#include "afx.h"

class CAbsCenterManager;
class CMerch;
class TiXmlElement;

// The element's market (-1 without one) and code, and the center manager's merchandise of
// them (null without a center manager or when it has none).
CMerch* MerchOfViewXml(CAbsCenterManager* pCenter, const TiXmlElement* pElement, int& iMarketId, CString& StrCode);
