// Quotes as JSON for pages: the realtime price record of a merchandise, the prices a page
// asked for (sorted by a report column) and K-line bars. UI thread; nothing is kept.
#pragma once

#include "afxstr.h"

#include <string>
#include <utility>
#include <vector>

namespace Json { class Value; }
class CMerch;
class CMmiRespMerchKLine;

// The realtime price record of the merchandise as an object (null without a record).
Json::Value RealtimePriceToValue(const CMerch* pMerch);
// The same as indented UTF-8 JSON text; empty for a null merchandise or one without a record.
std::string RealtimePriceToJson(const CMerch* pMerch);

// A merchandise a page asked for and the code it asked with.
typedef std::pair<CMerch*, CString> T_AskedMerch;
// {"Merchs": [record + "name" + "code", ...]} of the merchandise that have a record, sorted
// by the report column of that English name (empty: the order asked; "asce": ascending,
// anything else descending); JSON null when none has a record.
Json::Value BuildRealtimePriceReply(std::vector<T_AskedMerch> aMerchs, const CString& StrSortField,
                                    const CString& StrOrder);
// The same as compact UTF-8 JSON text ("null" when none has a record), written directly:
// pages ask for hundreds of merchandise every few seconds.
std::string BuildRealtimePriceReplyText(std::vector<T_AskedMerch> aMerchs, const CString& StrSortField,
                                        const CString& StrOrder);
// {"KLine": [bar, ...]} in the response's order; JSON null without bars.
Json::Value BuildHistoryKLineReply(const CMmiRespMerchKLine* pResp);
