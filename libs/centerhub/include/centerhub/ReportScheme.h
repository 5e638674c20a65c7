// The report scheme: the column sets of the quote lists, one per report type (E_ReportType),
// with the column types (E_ReportHeader), their captions and widths. The user's changes are
// kept in "ReportScheme.xml" in the user's private folder. UI thread.
#pragma once

#include "wintypes.h"
#include "afxcoll.h"
#include "afxstr.h"

#include <map>
#include <vector>

// One column of a column set.
struct T_HeadInfo {
    CString m_StrHeadNameCn;  // caption (also the text key of its translation)
    CString m_StrHeadNameEn;
    int32_t m_iHeadWidth = 0;
    int32_t m_eReportHeader = -1;  // CReportScheme::E_ReportHeader
    // A column of that type with its captions and default width. A put column of the options
    // T-quote (type + 1000) takes the captions and width of its call column.
    void InitilizeHeadInfo(int32_t eHeader);
    // The type alone changes (a call column copied to the put side keeps its captions and width).
    void ChangeReportHeader(int32_t eHeader) { m_eReportHeader = eHeader; }
};

// One named column scheme: the column set of a report type (built in, id = the report type,
// named after it) or one the user made (id above the report types).
struct T_HeadNode {
    std::vector<T_HeadInfo> m_aHeads;
    int32_t m_iFixCol = 3;   // fixed (non-scrolling) columns at the left
    int32_t m_bSystem = 0;   // built in: cannot be deleted
    int32_t m_iFlag = 0;
    int32_t m_iId = -1;
    CString m_StrName;
};
using HeadNodeMap = std::map<CString, T_HeadNode>;

class CReportSchemeNotify {
public:
    virtual ~CReportSchemeNotify() = default;
    virtual void OnReportSchemeLoaded() {}
    // The column set of a report type changed (columns or widths).
    virtual void OnReportSchemeChanged(int iReportType, int iReserved) {}
};

class CReportScheme {
public:
    // Column types. The numbers are fixed (lists, exports and settings store them); columns
    // without a name of their own are ERHField<n>.
    enum E_ReportHeader {
        ERHNone = -1,
        ERHRowNo = 0, ERHMerchCode, ERHMerchName, ERHPricePrevClose, ERHPricePrevBalance, ERHPriceOpen, ERHPriceNew,
        ERHPriceAverage, ERHPriceHigh, ERHPriceLow, ERHVolumeCur, ERHVolumeTotal, ERHAmount, ERHHold, ERHRange,
        ERHRangePercent, ERHSwing, ERHVolumeRate, ERHRatio, ERHField19, ERHField20, ERHField21, ERHField22, ERHField23,
        ERHBuySellRate, ERHRiseRate, ERHChangeRate, ERHPeRate, ERHBuyPrice, ERHSellPrice, ERHBuyVolume, ERHSellVolume,
        ERHAddPer, ERHTime, ERHField34, ERHField35, ERHPriceLast0, ERHPriceLast1, ERHPriceLast2, ERHPriceLast3,
        ERHPriceLast4, ERHField41, ERHField42, ERHField43, ERHField44, ERHNumber, ERHDate,
        ERHOpenVolume = 65, ERHCloseVolume, ERHCurOpen, ERHCurClose, ERHHoldCur, ERHBuyVolumeTotal, ERHSellVolumeTotal,
        ERHField72, ERHSignal1, ERHSignal2, ERHCapticalFlow, ERHTotalShares, ERHCircShares, ERHFinance78,
        ERHFinance79, ERHFinance80, ERHFinance81, ERHFinance82, ERHEps, ERHNavPerShare, ERHFinance85, ERHFinance86,
        ERHCircMarketValue, ERHTotalMarketValue, ERHBuySellVolumeRate,
        ERHSellPrice5 = 90, ERHSellPrice4, ERHSellPrice3, ERHSellPrice2, ERHSellPrice1,
        ERHSellVolume5 = 95, ERHSellVolume4, ERHSellVolume3, ERHSellVolume2, ERHSellVolume1,
        ERHBuyPrice5 = 100, ERHBuyPrice4, ERHBuyPrice3, ERHBuyPrice2, ERHBuyPrice1,
        ERHBuyVolume5 = 105, ERHBuyVolume4, ERHBuyVolume3, ERHBuyVolume2, ERHBuyVolume1,
        ERHNumber2 = 111,
        ERHGrossOI = 119, ERHNetOI = 120,
        ERHRelatedSpread = 122,
        ERHIndustry = 125, ERHUserBlockButton = 126,
        ERHPlugin2 = 127,  // 127-151: plug-in values 2-26
        ERHSelectTime = 152, ERHSelectPrice, ERHSelectRise,
        ERHMainForce33 = 155,  // 155-169: plug-in values 33-47
        ERHMainNetRatio = 175, ERHPlugin28, ERHPlugin27,
        ERHRise5Min = 194,
        ERHCount = 200
    };

    // The process's scheme; the document may keep one of its own as well.
    static CReportScheme* Instance();
    static void DelInstance();
    CReportScheme();

    // Loads the user's column sets (defaults where the user changed nothing).
    void Construct(const CString& StrUserName);
    void SetPrivateFolderName(const CString& StrUserName);
    // The folder holding the users' private folders (set by the center manager).
    void SetPrivateRoot(const CString& StrRoot) { m_StrPrivateRoot = StrRoot; }

    // The columns of a report type and the number of fixed columns at its left.
    void GetReportHeadInfoList(int iReportType, CArray<T_HeadInfo, const T_HeadInfo&>& aHeads, int& iFixedCount) const;
    // Replaces a column set (saved, listeners told).
    void SetReportHeadInfoList(int iReportType, const CArray<T_HeadInfo, const T_HeadInfo&>& aHeads, int iFixedCount);
    void SaveColumnWidth(int iReportType, int iColumn, int iWidth);
    void ReSetAllReportHeadData();  // every column set back to its default
    // Every scheme by name: the report types' (not the reserved ones) and the user's own.
    void GetAllReportHeadData(HeadNodeMap& mapOut, int iFlag) const;
    // Takes the schemes of the map: a report type's scheme whose columns or fixed count
    // changed is replaced (listeners told), the user's own become those of the map. Built-in
    // schemes missing from the map or left without columns stay as they were. Saved.
    void ReSetAllReportHeadData(const HeadNodeMap& mapSchemes);
    // The names of the map's schemes in the service's order (by id).
    static void GetAllHeadNames(const HeadNodeMap& mapSchemes, CStringArray& aNames);
    // The column names not among aChosen, in the columns' order.
    static void GetHead(const CStringArray& aChosen, CStringArray& aAvailable);
    // The name of the report type's scheme; empty for no report type.
    static CString GetReportHeadName(int iReportType);
    // The largest id of a report type's scheme.
    enum { kLastBuiltInSchemeId = 21 };
    bool SaveDataToXml() const;

    static E_ReportHeader GetReportHeaderEType(const CString& StrCnName);
    static E_ReportHeader GetReportHeaderETypeByEn(const CString& StrEnName);
    static CString GetReportHeaderCnName(int eHeader);
    static CString GetReportHeaderEnName(int eHeader);
    static int GetReportColDefaultWidth(int eHeader);
    static void GetAllHeadNames(CStringArray& aNames);
    static CString GetReportTypeCnName(int iReportType);
    // How many report types a block's head type may name (0 to the count - 1).
    int GetValiateReportHeads() const;
    // Numbers that may be negative (changes) keep their sign in exports.
    static bool IsExportNeedNegativeSign(int eHeader);
    static bool IsFuture(int iReportType);
    static bool IsHKMerch(int iReportType);

    void AddNotify(CReportSchemeNotify* p);
    void DelNotify(CReportSchemeNotify* p);

private:
    struct ColumnSet {
        std::vector<T_HeadInfo> heads;
        int fixed = 3;
        bool custom = false;  // changed by the user
    };
    ColumnSet& Set(int iReportType);
    const ColumnSet& SetOf(int iReportType) const;
    CString FilePath() const;
    void Load();
    void Changed(int iReportType);

    std::vector<ColumnSet> m_aSets;  // by report type
    std::vector<T_HeadNode> m_aUserSchemes;  // by id
    std::vector<CReportSchemeNotify*> m_aNotifies;
    CString m_StrUserName;
    CString m_StrPrivateRoot;
};
