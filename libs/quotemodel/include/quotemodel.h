// The market data model: merchandise, markets, prices, bars, ticks, requests and replies,
// the interface language and UI notifications.
#pragma once

#include "quotemodel/GmtTime.h"
#include "quotemodel/QuoteTypes.h"
#include "quotemodel/MerchKey.h"
#include "quotemodel/KLine.h"
#include "quotemodel/RealtimePrice.h"
#include "quotemodel/MerchData.h"
#include "quotemodel/Market.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchKLineNode.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/TimeInterval.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/Language.h"
#include "quotemodel/UiNotify.h"
#include "quotemodel/UtilTool.h"
