// Enumerations shared by the market data model, the center manager and the views.
#pragma once

#include "wintypes.h"

// How a market's merchandise is laid out and classed (the column set of the quote list,
// the quote panel's layout, futures and Hong Kong behaviour). A market carries one.
enum E_ReportType : int {
    ERTFuturesCn = 0,        // China futures
    ERTStockCn = 1,          // Shanghai / Shenzhen stocks and funds
    ERTMony = 2,             // spot and money markets (futures group, buy/sell boxes)
    ERTExp = 3,              // China indexes
    ERTStockHk = 4,          // Hong Kong stocks
    ERTFuturesForeign = 5,   // foreign futures
    ERTWarrantCn = 6,        // China warrants and options
    ERTWarrantHk = 7,        // Hong Kong warrants and callable bull/bear contracts
    ERTFutureRelaMonth = 8,  // futures with related months
    ERTFutureSpot = 9,       // spot contracts (futures group, buy/sell boxes)
    ERTExpForeign = 10,      // Hong Kong and foreign indexes
    ERTFutureGold = 11,      // gold and precious-metal futures
    ERTOptionCn = 12,        // exchange options (short layout)
    ERTShortLayout = 13,     // second short layout
    ERTCustom = 14,          // lists supplied by the opener / user blocks
    ERTReserved15 = 15,
    ERTReserved16 = 16,
    ERTFuturesCnIndex = 17,  // financial (index and bond) futures
    ERTBullBear = 18,        // Hong Kong bull/bear contracts (the contract report's columns)
    ERTReserved19 = 19,
    ERTReserved20 = 20,
    ERTMerchList = 21,       // selection and ranking lists
    ERTCount = 22            // no type
};

// The futures group of report types (settlement prices, open interest).
inline bool IsFuturesReportType(int e)
{
    return e == ERTFuturesCn || e == ERTMony || e == ERTFuturesForeign || e == ERTFutureRelaMonth ||
           e == ERTFutureSpot || e == ERTFutureGold || e == ERTFuturesCnIndex;
}
inline bool IsHkReportType(int e) { return e == ERTStockHk || e == ERTWarrantHk || e == ERTExpForeign; }
inline bool IsStockReportType(int e) { return e == ERTStockCn || e == ERTStockHk; }
inline bool IsIndexReportType(int e) { return e == ERTExp || e == ERTExpForeign; }

// K-line cycles of the views. Cycles 0, 1, 2 and 5 come from the server as they are;
// the others are merged from them (see GetTimeIntervalInfo).
enum E_NodeTimeInterval : int {
    ENTIMinute = 0,      // 1 minute
    ENTIDay = 1,
    ENTIMinute5 = 2,
    ENTIMinute15 = 3,
    ENTIMinute30 = 4,
    ENTIMinute60 = 5,
    ENTIMinuteUser = 6,  // user-chosen number of minutes (1-720)
    ENTIDayUser = 7,     // user-chosen number of days (1-364)
    ENTIWeek = 8,
    ENTIMonth = 9,
    ENTIQuarter = 10,    // three months
    ENTIYear = 11,
    ENTIMinute180 = 12,
    ENTIMinute240 = 13,
    ENTICount = 14
};

// Bar series the quote service keeps per merchandise.
enum E_KLineTypeBase : int {
    EKTBMinute = 0,  // 1-minute bars, stamped at the start of their minute
    EKTBDay = 1,     // day bars, stamped 00:00 UTC of the trading date
    EKTB5Min = 2,    // 5-minute bars, stamped at the start of their first minute
    EKTBHour = 3,    // 60-minute bars, stamped at the start of their first minute
    EKTBMonth = 4,   // month bars, stamped with their last trading day
    EKTBCount = 5
};

// Rights adjustment of a view's bars.
enum E_WeightType : int {
    EWTPre = 0,   // forward (前复权): history in today's terms
    EWTAft = 1,   // backward (后复权): today in the first day's terms
    EWTNone = 2,  // as traded
    EWTCount
};

// Public files of a merchandise.
enum E_PublicFileType : int {
    EPFTWeight = 0,   // ex-rights (weight) records
    EPFTF10 = 1,      // finance record
    EPFTCount
};

// Kinds of data a view attends for a merchandise (bit mask).
enum E_DataServiceType : int {
    EDSTKLine = 0x01,
    EDSTGeneral = 0x02,      // finance and general data (public file 1)
    EDSTTick = 0x04,
    EDSTPrice = 0x08,        // realtime price
    EDSTTimeSale = 0x10,
    EDSTLevel2 = 0x20,
    EDSTNews = 0x40,
    EDSTAll = 0x7F
};

// Sort fields of the market and block reports.
enum E_MerchReportField : int {
    EMRFRisePercent = 0,   // change in per cent
    EMRFRiseValue = 1,     // change
    EMRFRiseRate = 2,      // rise speed
    EMRFPriceNew = 3,
    EMRFPriceAvg = 4,
    EMRFReserved5 = 5,
    EMRFVolumeCur = 6,
    EMRFBuyPrice = 7,
    EMRFSellPrice = 8,
    EMRFVolumeTotal = 9,
    EMRFPriceOpen = 10,
    EMRFPricePrevClose = 11,
    EMRFPriceHigh = 12,
    EMRFPriceLow = 13,
    EMRFAmountTotal = 14,
    EMRFAmplitude = 15,
    EMRFVolumeRate = 16,
    EMRFBuySellRate = 17,  // order imbalance
    EMRFReserved18 = 18,
    EMRFReserved19 = 19,
    EMRFReserved20 = 20,
    EMRFBuySellVolumeRate = 21,
    EMRFField22 = 22,
    EMRFReserved23 = 23,
    EMRFPricePrev = 24,    // previous close, previous settlement for futures
    EMRFHoldTotal = 25,
    EMRFReserved26 = 26,
    EMRFField27 = 27,
    EMRFCapticalFlow = 28,
    EMRFPeRate = 29,
    EMRFTradeRate = 30,    // turnover
    EMRFRatio = 31,
    EMRFFinanceFirst = 32, // 32-44: finance words w10-w22
    EMRFFinanceLast = 44,
    EMRFWarrantLeverage = 70,  // Hong Kong warrants: gearing (underlying / (price * ratio))
    EMRFWarrantPremium = 71,   // Hong Kong warrants: premium in per cent
    EMRFCount = 72,            // one past the last field
    EMRFNone = 73
};

// What a request for bars or ticks asks for.
enum E_ReqTimeType : int {
    ERTYSpecifyTime = 0,   // everything between a start and an end time
    ERTYFrontCount = 1,    // a number of records ending at (at or before) a time
    ERTYBehindCount = 2,   // a number of records starting at (at or after) a time
    ERTYCount
};

// Kinds of change that the UI notification centre announces.
enum E_SkinFaceUpdate : int {
    ESFUFont = 0,
    ESFUColor = 1,
    ESFUSkin = 2
};
