/*
 * Keeps the column layout of each report type, defaults and user changes alike, plus named schemes
 * of the user's own. A fixed table gives each column number its captions and default width; the
 * layouts are lists of those numbers. Construct sets the user, restores the defaults and lays the
 * user's XML file over them; edits update memory, save the whole file and then call the listeners.
 * The schemes can also be read out as a map keyed by name, changed and handed back in one go.
 */
#include "centerhub/ReportScheme.h"

#include "paths.h"
#include "text_util.h"
#include "xml_file.h"

#include "commonlib/PathFactory.h"
#include "quotemodel/QuoteTypes.h"
#include "winfile.h"

#include <algorithm>
#include <cwchar>
#include <memory>

using namespace centerhub::detail;

namespace {

// One column's entry in kHeaders. The table is indexed directly by column number, so type must
// equal the row's position, and rows may be appended but not inserted or removed. The numbers are
// also what the XML file stores, so a renumbered column would change the meaning of saved layouts.
struct HeaderDef {
    int type;
    // Also the key of GetReportHeaderEType, which takes the first match, so each caption must be
    // unique.
    const wchar_t* cn;
    // Looked up without regard to case, so names must differ by more than case.
    const wchar_t* en;
    int width;
};

const HeaderDef kHeaders[] = {
    {0, L"序号", L"RowNo", 40},
    {1, L"代码", L"Code", 70},
    {2, L"名称", L"Name", 80},
    {3, L"昨收", L"PrevClose", 70},
    {4, L"前收", L"PrevBalance", 70},
    {5, L"今开", L"Open", 70},
    {6, L"最新", L"PriceNew", 70},
    {7, L"均价", L"Average", 70},
    {8, L"最高", L"High", 70},
    {9, L"最低", L"Low", 70},
    {10, L"现量", L"VolumeCur", 70},
    {11, L"总量", L"VolumeTotal", 80},
    {12, L"金额", L"Amount", 90},
    {13, L"持仓", L"Hold", 80},
    {14, L"涨跌", L"Change", 70},
    {15, L"涨幅%", L"ChangePercent", 70},
    {16, L"振幅%", L"Amplitude", 70},
    {17, L"量比", L"VolumeRate", 60},
    {18, L"比值", L"Ratio", 60},
    {19, L"字段19", L"Field19", 70},
    {20, L"字段20", L"Field20", 70},
    {21, L"字段21", L"Field21", 70},
    {22, L"字段22", L"Field22", 70},
    {23, L"字段23", L"Field23", 70},
    {24, L"委比", L"BuySellRate", 60},
    {25, L"涨速", L"RiseRate", 60},
    {26, L"换手%", L"TurnoverRate", 70},
    {27, L"市盈率", L"PeRate", 70},
    {28, L"买价", L"BuyPrice", 70},
    {29, L"卖价", L"SellPrice", 70},
    {30, L"买量", L"BuyVolume", 70},
    {31, L"卖量", L"SellVolume", 70},
    {32, L"日增仓", L"HoldChange", 70},
    {33, L"时间", L"Time", 110},
    {34, L"字段34", L"Field34", 70},
    {35, L"字段35", L"Field35", 70},
    {36, L"成交价1", L"PriceLast0", 70},
    {37, L"成交价2", L"PriceLast1", 70},
    {38, L"成交价3", L"PriceLast2", 70},
    {39, L"成交价4", L"PriceLast3", 70},
    {40, L"成交价5", L"PriceLast4", 70},
    {41, L"正股代码", L"UnderlyingCode", 70},
    {42, L"正股名称", L"UnderlyingName", 70},
    {43, L"字段43", L"Field43", 70},
    {44, L"字段44", L"Field44", 70},
    {45, L"行使价", L"StrikePrice", 90},
    {46, L"到期日", L"ExpiryDate", 90},
    {47, L"字段47", L"Field47", 70},
    {48, L"字段48", L"Field48", 70},
    {49, L"溢价%", L"Premium", 70},
    {50, L"字段50", L"Field50", 70},
    {51, L"字段51", L"Field51", 70},
    {52, L"字段52", L"Field52", 70},
    {53, L"类型", L"Kind", 70},
    {54, L"字段54", L"Field54", 70},
    {55, L"内在价值", L"IntrinsicValue", 80},
    {56, L"字段56", L"Field56", 70},
    {57, L"引申波幅%", L"ImpliedVolatility", 70},
    {58, L"对冲值", L"Delta", 70},
    {59, L"字段59", L"Field59", 70},
    {60, L"杠杆比率", L"Gearing", 80},
    {61, L"实际杠杆", L"EffectiveGearing", 80},
    {62, L"换股比率", L"ConversionRatio", 80},
    {63, L"字段63", L"Field63", 70},
    {64, L"街货比%", L"OutstandingRatio", 80},
    {65, L"开仓", L"OpenVolume", 70},
    {66, L"平仓", L"CloseVolume", 70},
    {67, L"现开", L"CurOpen", 60},
    {68, L"现平", L"CurClose", 60},
    {69, L"增仓", L"HoldCur", 60},
    {70, L"外盘", L"OuterVolume", 80},
    {71, L"内盘", L"InnerVolume", 80},
    {72, L"字段72", L"Field72", 70},
    {73, L"交易信号1", L"Signal1", 70},
    {74, L"交易信号2", L"Signal2", 70},
    {75, L"资金流向", L"CapitalFlow", 80},
    {76, L"总股本", L"TotalShares", 90},
    {77, L"流通股本", L"CircShares", 90},
    {78, L"限售股本", L"RestrictedShares", 90},
    {79, L"每股现金流", L"CashFlowPerShare", 80},
    {80, L"每股公积金", L"ReservePerShare", 80},
    {81, L"净资产收益率%", L"ReturnOnEquity", 90},
    {82, L"每股未分配", L"UndistributedPerShare", 80},
    {83, L"每股收益", L"Eps", 70},
    {84, L"每股净资产", L"NavPerShare", 80},
    {85, L"资产负债率%", L"DebtRatio", 90},
    {86, L"净利润增长%", L"ProfitGrowth", 90},
    {87, L"流通市值", L"CircMarketValue", 90},
    {88, L"总市值", L"TotalMarketValue", 90},
    {89, L"内外比", L"BuySellVolumeRate", 60},
    {90, L"卖五价", L"SellPrice5", 70},
    {91, L"卖四价", L"SellPrice4", 70},
    {92, L"卖三价", L"SellPrice3", 70},
    {93, L"卖二价", L"SellPrice2", 70},
    {94, L"卖一价", L"SellPrice1", 70},
    {95, L"卖五量", L"SellVolume5", 70},
    {96, L"卖四量", L"SellVolume4", 70},
    {97, L"卖三量", L"SellVolume3", 70},
    {98, L"卖二量", L"SellVolume2", 70},
    {99, L"卖一量", L"SellVolume1", 70},
    {100, L"买五价", L"BuyPrice5", 70},
    {101, L"买四价", L"BuyPrice4", 70},
    {102, L"买三价", L"BuyPrice3", 70},
    {103, L"买二价", L"BuyPrice2", 70},
    {104, L"买一价", L"BuyPrice1", 70},
    {105, L"买五量", L"BuyVolume5", 70},
    {106, L"买四量", L"BuyVolume4", 70},
    {107, L"买三量", L"BuyVolume3", 70},
    {108, L"买二量", L"BuyVolume2", 70},
    {109, L"买一量", L"BuyVolume1", 70},
    {110, L"字段110", L"Field110", 70},
    {111, L"换股价", L"ConversionPrice", 80},
    {112, L"收回价", L"CallPrice", 90},
    {113, L"字段113", L"Field113", 70},
    {114, L"字段114", L"Field114", 70},
    {115, L"字段115", L"Field115", 70},
    {116, L"字段116", L"Field116", 70},
    {117, L"街货量(百万)", L"OutstandingMillions", 100},
    {118, L"换股比例", L"EntitlementRatio", 80},
    {119, L"总持仓", L"GrossOI", 80},
    {120, L"净持仓", L"NetOI", 80},
    {121, L"字段121", L"Field121", 70},
    {122, L"价差", L"RelatedSpread", 70},
    {123, L"字段123", L"Field123", 70},
    {124, L"字段124", L"Field124", 70},
    {125, L"所属行业", L"Industry", 90},
    {126, L"自选", L"UserBlock", 40},
    {127, L"指标值2", L"Plugin2", 70},
    {128, L"指标值3", L"Plugin3", 70},
    {129, L"指标值4", L"Plugin4", 70},
    {130, L"指标值5", L"Plugin5", 70},
    {131, L"指标值6", L"Plugin6", 70},
    {132, L"指标值7", L"Plugin7", 70},
    {133, L"指标值8", L"Plugin8", 70},
    {134, L"指标值9", L"Plugin9", 70},
    {135, L"指标值10", L"Plugin10", 70},
    {136, L"指标值11", L"Plugin11", 70},
    {137, L"指标值12", L"Plugin12", 70},
    {138, L"指标值13", L"Plugin13", 70},
    {139, L"指标值14", L"Plugin14", 70},
    {140, L"指标值15", L"Plugin15", 70},
    {141, L"指标值16", L"Plugin16", 70},
    {142, L"指标值17", L"Plugin17", 70},
    {143, L"指标值18", L"Plugin18", 70},
    {144, L"指标值19", L"Plugin19", 70},
    {145, L"指标值20", L"Plugin20", 70},
    {146, L"指标值21", L"Plugin21", 70},
    {147, L"指标值22", L"Plugin22", 70},
    {148, L"指标值23", L"Plugin23", 70},
    {149, L"指标值24", L"Plugin24", 70},
    {150, L"指标值25", L"Plugin25", 70},
    {151, L"指标值26", L"Plugin26", 70},
    {152, L"入选时间", L"SelectTime", 80},
    {153, L"入选价格", L"SelectPrice", 70},
    {154, L"入选后涨幅", L"SelectRise", 80},
    {155, L"主力值33", L"Plugin33", 70},
    {156, L"主力值34", L"Plugin34", 70},
    {157, L"主力值35", L"Plugin35", 70},
    {158, L"主力值36", L"Plugin36", 70},
    {159, L"主力值37", L"Plugin37", 70},
    {160, L"主力值38", L"Plugin38", 70},
    {161, L"主力值39", L"Plugin39", 70},
    {162, L"主力值40", L"Plugin40", 70},
    {163, L"主力值41", L"Plugin41", 70},
    {164, L"主力值42", L"Plugin42", 70},
    {165, L"主力值43", L"Plugin43", 70},
    {166, L"主力值44", L"Plugin44", 70},
    {167, L"主力值45", L"Plugin45", 70},
    {168, L"主力值46", L"Plugin46", 70},
    {169, L"主力值47", L"Plugin47", 70},
    {170, L"字段170", L"Field170", 70},
    {171, L"字段171", L"Field171", 70},
    {172, L"字段172", L"Field172", 70},
    {173, L"字段173", L"Field173", 70},
    {174, L"字段174", L"Field174", 70},
    {175, L"主力净占比", L"MainNetRatio", 80},
    {176, L"指标值28", L"Plugin28", 70},
    {177, L"指标值27", L"Plugin27", 70},
    {178, L"昨收/今开", L"PrevCloseOpen", 120},
    {179, L"成交量", L"OptionVolume", 80},
    {180, L"最新(现量)", L"PriceNewCurVolume", 120},
    {181, L"最高/最低", L"HighLow", 120},
    {182, L"Delta", L"OptionDelta", 70},
    {183, L"Gamma", L"OptionGamma", 70},
    {184, L"Vega", L"OptionVega", 70},
    {185, L"Theta", L"OptionTheta", 70},
    {186, L"Rho", L"OptionRho", 70},
    {187, L"时间价值", L"TimeValue", 80},
    {188, L"历史波动率%", L"HistoricalVolatility", 90},
    {189, L"隐含波动率%", L"OptionImpliedVolatility", 90},
    {190, L"买价(波动率%)", L"BuyPriceVolatility", 120},
    {191, L"卖价(波动率%)", L"SellPriceVolatility", 120},
    {192, L"持仓(增减)", L"HoldAndChange", 110},
    {193, L"合约价值", L"ContractValue", 90},
    {194, L"5分钟涨速", L"Rise5Min", 80},
    {195, L"字段195", L"Field195", 70},
    {196, L"字段196", L"Field196", 70},
    {197, L"字段197", L"Field197", 70},
    {198, L"字段198", L"Field198", 70},
    {199, L"字段199", L"Field199", 70},
};
// 200 rows, numbers 0 to 199; a number outside has no column.
constexpr int kHeaderCount = int(sizeof(kHeaders) / sizeof(kHeaders[0]));

// Numbers no list has a column for keep a stand-in caption ("字段19") so that every number
// still maps to a name and back; they show no value anywhere.
bool IsStandInHeader(const HeaderDef& h)
{
    // Just the first two characters are compared, so a real caption must not begin with them or
    // GetHead would hide that column.
    return std::wcsncmp(h.cn, L"字段", 2) == 0;
}

// Column numbers in display order: 0, 1, 2, 6, 15 read 序号, 代码, 名称, 最新, 涨幅%. The sets apart from
// the options one begin with 0, 1, 2, the three columns that ReSetAllReportHeadData fixes at the
// left.
const int kStockColumns[] = {0, 1, 2, 6, 15, 14, 28, 29, 10, 11, 12, 5, 8, 9, 3, 16, 17, 26, 27, 25, 24, 70, 71, 87, 88, 125};
const int kIndexColumns[] = {0, 1, 2, 6, 15, 14, 11, 12, 5, 8, 9, 3, 16};
const int kFuturesColumns[] = {0, 1, 2, 6, 15, 14, 28, 29, 30, 31, 10, 11, 13, 32, 5, 8, 9, 4, 7};
const int kWarrantColumns[] = {0, 1, 2, 6, 15, 14, 28, 29, 10, 11, 12, 5, 8, 9, 3, 13};
const int kHkWarrantColumns[] = {0, 1, 2, 6, 15, 14, 28, 29, 11, 12, 53, 41, 42, 45, 46, 62, 49, 60, 61, 57, 58, 64, 117, 118};
// The options T-quote's columns, call side (the put side mirrors them): the standard mode drops
// the analysis columns (182-191, 55), the analysis mode the bid and ask prices 28 and 29, so both
// end in their quote group just before the strike (45).
const int kOptionColumns[] = {192, 179, 14, 6, 182, 183, 184, 185, 186, 189, 188, 55, 187, 190, 191, 28, 30, 29, 31, 45};
const int kBullBearColumns[] = {0, 1, 2, 6, 15, 14, 28, 29, 11, 12, 53, 41, 45, 112, 46, 62, 49, 60, 61, 64, 117, 111};

// Indexed by report type, so the order must follow the ERT numbers. The names are also the keys of
// the scheme map, where ReSetAllReportHeadData checks them to recognise a built-in layout; two
// types with one name would overwrite each other there.
const wchar_t* const kReportTypeNames[ERTCount] = {
    L"国内期货", L"沪深股票", L"现货", L"国内指数", L"港股", L"国外期货", L"国内权证", L"港股权证",
    L"关联月份期货", L"现货合约", L"海外指数", L"黄金", L"期权", L"短版面", L"自选", L"保留15",
    L"保留16", L"金融期货", L"牛熊证", L"保留19", L"保留20", L"商品列表"};

// t must be within 0 to ERTCount - 1; the array is read without a check.
bool IsReservedReportType(int t)
{
    return std::wcsncmp(kReportTypeNames[t], L"保留", 2) == 0;
}

// Compares number, width and order but not captions, since ResolvedHeads derives those from the
// number.
bool SameHeads(const std::vector<T_HeadInfo>& a, const std::vector<T_HeadInfo>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].m_eReportHeader != b[i].m_eReportHeader || a[i].m_iHeadWidth != b[i].m_iHeadWidth)
            return false;
    return true;
}

// The columns as stored: each column's type resolved from its name when missing, unknown
// columns dropped, widths never negative.
std::vector<T_HeadInfo> ResolvedHeads(const std::vector<T_HeadInfo>& aHeads)
{
    std::vector<T_HeadInfo> v;
    for (T_HeadInfo h : aHeads) {
        // A number outside the table is looked up by caption. InitilizeHeadInfo can store 1006
        // with the caption of column 6; here 1006 is out of range, 最新 is found and the column
        // becomes 6.
        if (h.m_eReportHeader < 0 || h.m_eReportHeader >= kHeaderCount)
            h.m_eReportHeader = CReportScheme::GetReportHeaderEType(h.m_StrHeadNameCn);
        if (h.m_eReportHeader < 0)
            continue;
        h.m_StrHeadNameCn = kHeaders[h.m_eReportHeader].cn;
        h.m_StrHeadNameEn = kHeaders[h.m_eReportHeader].en;
        h.m_iHeadWidth = std::max(0, h.m_iHeadWidth);
        v.push_back(h);
    }
    return v;
}


std::unique_ptr<CReportScheme>& SchemeInstance()
{
    static std::unique_ptr<CReportScheme> s;
    return s;
}

// The numbers index kHeaders unchecked, so a default set may hold just 0 to 199.
template <size_t N>
std::vector<T_HeadInfo> MakeHeads(const int (&types)[N])
{
    std::vector<T_HeadInfo> v;
    for (int t : types) {
        T_HeadInfo h;
        h.m_eReportHeader = t;
        h.m_StrHeadNameCn = kHeaders[t].cn;
        h.m_StrHeadNameEn = kHeaders[t].en;
        h.m_iHeadWidth = kHeaders[t].width;
        v.push_back(h);
    }
    return v;
}

// The first matching test decides. Types without a test of their own get the stock columns, so no
// type is left without a layout.
std::vector<T_HeadInfo> DefaultHeads(int reportType)
{
    if (reportType == ERTExp || reportType == ERTExpForeign)
        return MakeHeads(kIndexColumns);
    if (IsFuturesReportType(reportType))
        return MakeHeads(kFuturesColumns);
    if (reportType == ERTWarrantHk)
        return MakeHeads(kHkWarrantColumns);
    if (reportType == ERTBullBear)
        return MakeHeads(kBullBearColumns);
    if (reportType == ERTOptionCn)
        return MakeHeads(kOptionColumns);
    if (reportType == ERTWarrantCn || reportType == ERTShortLayout)
        return MakeHeads(kWarrantColumns);
    return MakeHeads(kStockColumns);
}

}  // namespace

// The first call creates the object with the default layouts alone; a user's file is read when
// Construct runs.
CReportScheme* CReportScheme::Instance()
{
    auto& s = SchemeInstance();
    if (!s)
        s.reset(new CReportScheme);
    return s.get();
}

// Pointers from Instance dangle after this. The next Instance call starts again from the defaults,
// and listeners have to register anew.
void CReportScheme::DelInstance()
{
    SchemeInstance().reset();
}

CReportScheme::CReportScheme()
{
    ReSetAllReportHeadData();
}

// A number out of range falls back to the stock set, so the caller gets a valid reference for
// whatever number comes in. It must not be kept across a reset to the defaults, which rebuilds
// m_aSets.
CReportScheme::ColumnSet& CReportScheme::Set(int iReportType)
{
    if (iReportType < 0 || iReportType >= int(m_aSets.size()))
        iReportType = ERTStockCn;
    return m_aSets[size_t(iReportType)];
}

const CReportScheme::ColumnSet& CReportScheme::SetOf(int iReportType) const
{
    if (iReportType < 0 || iReportType >= int(m_aSets.size()))
        iReportType = ERTStockCn;
    return m_aSets[size_t(iReportType)];
}

// Drops the user schemes as well as the changed layouts. It neither saves nor calls a listener;
// the file keeps its contents until the next save.
void CReportScheme::ReSetAllReportHeadData()
{
    m_aUserSchemes.clear();
    m_aSets.assign(ERTCount, ColumnSet());
    for (int t = 0; t < ERTCount; ++t) {
        m_aSets[size_t(t)].heads = DefaultHeads(t);
        m_aSets[size_t(t)].fixed = t == ERTOptionCn ? 0 : 3;  // the T-quote's call side scrolls with its put side
    }
}

// The order matters: FilePath needs the user name, and Load replaces just the layouts the file
// holds, so the defaults must be in place first or the previous user's columns would remain.
void CReportScheme::Construct(const CString& StrUserName)
{
    m_StrUserName = StrUserName;
    ReSetAllReportHeadData();
    Load();
    const auto copy = m_aNotifies;
    for (CReportSchemeNotify* n : copy)
        if (std::find(m_aNotifies.begin(), m_aNotifies.end(), n) != m_aNotifies.end())
            n->OnReportSchemeLoaded();
}

void CReportScheme::SetPrivateFolderName(const CString& StrUserName)
{
    // The same name again must not reload: that would throw away changes whose save failed and
    // call the listeners for nothing.
    if (StrUserName == m_StrUserName)
        return;
    Construct(StrUserName);
}

// Empty without a user name, which makes SaveDataToXml refuse to write. A private root replaces
// the standard config folder, and the user name then passes through SafeFolderName to become a
// folder name.
CString CReportScheme::FilePath() const
{
    if (m_StrUserName.IsEmpty())
        return CString();
    if (m_StrPrivateRoot.IsEmpty())
        return CPathFactory::GetPrivateConfigPath(m_StrUserName) + L"ReportScheme.xml";
    return FromUtf8(ToUtf8(m_StrPrivateRoot) + "/" + SafeFolderName(ToUtf8(m_StrUserName)) + "/ReportScheme.xml");
}

void CReportScheme::Load()
{
    TiXmlDocument doc;
    const TiXmlElement* root = ReadXmlFile(doc, FilePath());
    if (!root)
        return;
    for (const TiXmlElement* se = root->FirstChildElement("scheme"); se; se = se->NextSiblingElement("scheme")) {
        const int type = XmlIntAttr(se, "type", -1);
        if (type < 0 || type >= ERTCount)
            continue;
        ColumnSet set;
        set.custom = true;
        for (const TiXmlElement* ce = se->FirstChildElement("col"); ce; ce = ce->NextSiblingElement("col")) {
            const int h = XmlIntAttr(ce, "type", -1);
            if (h < 0 || h >= kHeaderCount)
                continue;
            T_HeadInfo info;
            info.m_eReportHeader = h;
            info.m_StrHeadNameCn = kHeaders[h].cn;
            info.m_StrHeadNameEn = kHeaders[h].en;
            // A missing width takes the column's default; a negative one becomes 0.
            info.m_iHeadWidth = std::max(0, XmlIntAttr(ce, "width", kHeaders[h].width));
            set.heads.push_back(info);
        }
        // A scheme without one usable column leaves the layout as it was, so the list does not
        // come up empty.
        if (set.heads.empty())
            continue;
        // Limited to the columns that were kept: fixed 3 with two usable columns becomes 2.
        set.fixed = std::clamp(XmlIntAttr(se, "fixed", 3), 0, int(set.heads.size()));
        m_aSets[size_t(type)] = std::move(set);
    }
    m_aUserSchemes.clear();
    for (const TiXmlElement* se = root->FirstChildElement("userscheme"); se; se = se->NextSiblingElement("userscheme")) {
        T_HeadNode Node;
        const char* pszName = se->Attribute("name");
        Node.m_StrName = pszName ? FromUtf8(pszName) : CString();
        Node.m_iId = XmlIntAttr(se, "id", -1);
        // Ids up to kLastBuiltInSchemeId are refused here, so a user scheme needs a higher id, and
        // a name, to come back from the file.
        if (Node.m_StrName.IsEmpty() || Node.m_iId <= kLastBuiltInSchemeId)
            continue;
        Node.m_iFixCol = std::clamp(XmlIntAttr(se, "fixed", 3), 0, 67);
        Node.m_iFlag = XmlIntAttr(se, "flag", 1);
        for (const TiXmlElement* ce = se->FirstChildElement("col"); ce; ce = ce->NextSiblingElement("col")) {
            T_HeadInfo info;
            info.m_eReportHeader = XmlIntAttr(ce, "type", -1);
            info.m_iHeadWidth = XmlIntAttr(ce, "width", 70);
            Node.m_aHeads.push_back(info);
        }
        // These columns have a number but no caption, so ResolvedHeads cannot recover a number
        // outside the table by name and drops it.
        Node.m_aHeads = ResolvedHeads(Node.m_aHeads);
        // Names are the keys of the scheme map, so of two schemes with one name the first in the
        // file is kept.
        bool bKnown = false;
        for (const T_HeadNode& Other : m_aUserSchemes)
            bKnown = bKnown || Other.m_StrName == Node.m_StrName;
        if (!bKnown)
            m_aUserSchemes.push_back(Node);
    }
}

// Writes the whole file from memory, not just the last change, so m_aSets and m_aUserSchemes must
// both be up to date before the call.
bool CReportScheme::SaveDataToXml() const
{
    const CString path = FilePath();
    if (path.IsEmpty())
        return false;
    TiXmlElement root("XMLDATA");
    root.SetAttribute("version", "1.0");
    root.SetAttribute("app", "plexar");
    root.SetAttribute("data", "reportscheme");
    for (int t = 0; t < int(m_aSets.size()); ++t) {
        const ColumnSet& set = m_aSets[size_t(t)];
        // Layouts that were not changed are left out, so they go on following the defaults in the
        // code.
        if (!set.custom)
            continue;
        // LinkEndChild takes ownership of the new element and returns it, so root frees the whole
        // tree.
        auto* se = static_cast<TiXmlElement*>(root.LinkEndChild(new TiXmlElement("scheme")));
        se->SetAttribute("type", t);
        se->SetAttribute("fixed", set.fixed);
        for (const auto& h : set.heads) {
            auto* ce = static_cast<TiXmlElement*>(se->LinkEndChild(new TiXmlElement("col")));
            ce->SetAttribute("type", h.m_eReportHeader);
            ce->SetAttribute("width", h.m_iHeadWidth);
        }
    }
    for (const T_HeadNode& Node : m_aUserSchemes) {
        auto* se = static_cast<TiXmlElement*>(root.LinkEndChild(new TiXmlElement("userscheme")));
        se->SetAttribute("name", ToUtf8(Node.m_StrName).c_str());
        se->SetAttribute("id", Node.m_iId);
        se->SetAttribute("fixed", Node.m_iFixCol);
        se->SetAttribute("flag", Node.m_iFlag);
        for (const auto& h : Node.m_aHeads) {
            auto* ce = static_cast<TiXmlElement*>(se->LinkEndChild(new TiXmlElement("col")));
            ce->SetAttribute("type", h.m_eReportHeader);
            ce->SetAttribute("width", h.m_iHeadWidth);
        }
    }
    return WriteXmlFile(path, root);
}

// Hands out copies, so changing aHeads has no effect on the stored layout until it goes back
// through SetReportHeadInfoList.
void CReportScheme::GetReportHeadInfoList(int iReportType, CArray<T_HeadInfo, const T_HeadInfo&>& aHeads, int& iFixedCount) const
{
    const ColumnSet& set = SetOf(iReportType);
    aHeads.RemoveAll();
    for (const auto& h : set.heads)
        aHeads.Add(h);
    iFixedCount = set.fixed;
}

void CReportScheme::SetReportHeadInfoList(int iReportType, const CArray<T_HeadInfo, const T_HeadInfo&>& aHeads, int iFixedCount)
{
    ColumnSet& set = Set(iReportType);
    set.heads.clear();
    for (int i = 0; i < int(aHeads.GetSize()); ++i) {
        T_HeadInfo h = aHeads[i];
        // Callers may give a caption alone: 最新 with a negative number becomes column 6. A caption
        // the table does not know drops the column.
        if (h.m_eReportHeader < 0)
            h.m_eReportHeader = GetReportHeaderEType(h.m_StrHeadNameCn);
        if (h.m_eReportHeader < 0)
            continue;
        if (h.m_StrHeadNameCn.IsEmpty())
            h.m_StrHeadNameCn = GetReportHeaderCnName(h.m_eReportHeader);
        set.heads.push_back(h);
    }
    // Counted after the dropped columns are gone: a request for 4 with three left becomes 3.
    set.fixed = std::clamp(iFixedCount, 0, int(set.heads.size()));
    set.custom = true;
    // The result is ignored: without a user name nothing is written, but the new layout still
    // holds in memory and the listeners still hear of it.
    SaveDataToXml();
    Changed(iReportType);
}

// iColumn is the position in the layout, not the column number. Width 0 is accepted; a negative
// width or a bad position changes nothing. The layout counts as custom from then on, so all its
// columns are saved, and each accepted call saves the whole file again.
void CReportScheme::SaveColumnWidth(int iReportType, int iColumn, int iWidth)
{
    ColumnSet& set = Set(iReportType);
    if (iColumn < 0 || iColumn >= int(set.heads.size()) || iWidth < 0)
        return;
    set.heads[size_t(iColumn)].m_iHeadWidth = iWidth;
    set.custom = true;
    SaveDataToXml();
    Changed(iReportType);
}

// Runs over a copy and calls those still registered, so a listener may remove itself or another
// during the callback without breaking the loop or being called after removal.
void CReportScheme::Changed(int iReportType)
{
    const auto copy = m_aNotifies;
    for (CReportSchemeNotify* n : copy)
        if (std::find(m_aNotifies.begin(), m_aNotifies.end(), n) != m_aNotifies.end())
            n->OnReportSchemeChanged(iReportType, 0);
}

CReportScheme::E_ReportHeader CReportScheme::GetReportHeaderEType(const CString& StrCnName)
{
    for (const auto& h : kHeaders)
        if (StrCnName == h.cn)
            return E_ReportHeader(h.type);
    return ERHNone;
}

// Unlike the search by Chinese caption this ignores case: "pricenew" finds column 6. An unknown
// name gives ERHNone.
CReportScheme::E_ReportHeader CReportScheme::GetReportHeaderETypeByEn(const CString& StrEnName)
{
    for (const auto& h : kHeaders)
        if (StrEnName.CompareNoCase(h.en) == 0)
            return E_ReportHeader(h.type);
    return ERHNone;
}

void T_HeadInfo::InitilizeHeadInfo(int32_t eHeader)
{
    // Numbers from 1000 on describe the column 1000 lower: 1006 takes the captions and width of
    // column 6 but keeps 1006 as its number. A base outside the table, such as 250, gets empty
    // captions and width 70.
    const int base = eHeader >= 1000 ? eHeader - 1000 : eHeader;
    m_eReportHeader = eHeader;
    m_StrHeadNameCn = CReportScheme::GetReportHeaderCnName(base);
    m_StrHeadNameEn = CReportScheme::GetReportHeaderEnName(base);
    m_iHeadWidth = CReportScheme::GetReportColDefaultWidth(base);
}

CString CReportScheme::GetReportHeaderCnName(int eHeader)
{
    return eHeader >= 0 && eHeader < kHeaderCount ? CString(kHeaders[eHeader].cn) : CString();
}

CString CReportScheme::GetReportHeaderEnName(int eHeader)
{
    return eHeader >= 0 && eHeader < kHeaderCount ? CString(kHeaders[eHeader].en) : CString();
}

int CReportScheme::GetReportColDefaultWidth(int eHeader)
{
    return eHeader >= 0 && eHeader < kHeaderCount ? kHeaders[eHeader].width : 70;
}

void CReportScheme::GetAllHeadNames(CStringArray& aNames)
{
    aNames.RemoveAll();
    for (const auto& h : kHeaders)
        aNames.Add(h.cn);
}

int CReportScheme::GetValiateReportHeads() const
{
    return ERTCount;
}

// Reserved types are skipped, and iFlag has no effect on the result. m_iId, m_bSystem and the key
// together let ReSetAllReportHeadData find the built-in layout again when the map comes back.
void CReportScheme::GetAllReportHeadData(HeadNodeMap& mapOut, int iFlag) const
{
    (void)iFlag;
    mapOut.clear();
    for (int t = 0; t < ERTCount && t < int(m_aSets.size()); ++t) {
        if (IsReservedReportType(t))
            continue;
        T_HeadNode Node;
        Node.m_aHeads = m_aSets[size_t(t)].heads;
        Node.m_iFixCol = m_aSets[size_t(t)].fixed;
        Node.m_bSystem = 1;
        Node.m_iId = t;
        Node.m_StrName = kReportTypeNames[t];
        mapOut[Node.m_StrName] = Node;
    }
    // Built-in names go in first and win; a user scheme with the same name is left out instead of
    // replacing one.
    for (const T_HeadNode& Node : m_aUserSchemes)
        if (!mapOut.count(Node.m_StrName))
            mapOut[Node.m_StrName] = Node;
}

// Takes the edited map back. User schemes are replaced as a whole, so one missing from the map is
// deleted, while a built-in layout missing from it stays as it is. Listeners hear of changed
// built-in layouts, not of user schemes.
void CReportScheme::ReSetAllReportHeadData(const HeadNodeMap& mapSchemes)
{
    std::vector<int> aChanged;
    std::vector<T_HeadNode> aUser;
    for (const auto& [StrName, Node] : mapSchemes) {
        // The key has to match as well: type 1 under any name but 沪深股票 is stored as a user scheme
        // and leaves the built-in one alone.
        const bool bBuiltIn = Node.m_bSystem && Node.m_iId >= 0 && Node.m_iId < ERTCount &&
                              StrName == kReportTypeNames[Node.m_iId];
        if (!bBuiltIn) {
            T_HeadNode User = Node;
            User.m_StrName = StrName;
            User.m_bSystem = 0;
            User.m_aHeads = ResolvedHeads(Node.m_aHeads);
            User.m_iFixCol = std::clamp(Node.m_iFixCol, 0, 67);
            aUser.push_back(User);
            continue;
        }
        std::vector<T_HeadInfo> aHeads = ResolvedHeads(Node.m_aHeads);
        if (aHeads.empty())
            continue;
        ColumnSet& set = m_aSets[size_t(Node.m_iId)];
        const int iFixed = std::clamp(int(Node.m_iFixCol), 0, int(aHeads.size()));
        // An untouched layout must not become custom, or merely handing the map back would write
        // unchanged defaults into the file and call the listeners for them.
        if (SameHeads(set.heads, aHeads) && set.fixed == iFixed)
            continue;
        set.heads = std::move(aHeads);
        set.fixed = iFixed;
        set.custom = true;
        aChanged.push_back(Node.m_iId);
    }
    std::sort(aUser.begin(), aUser.end(), [](const T_HeadNode& a, const T_HeadNode& b) { return a.m_iId < b.m_iId; });
    m_aUserSchemes = std::move(aUser);
    // Saved once, after all sets are in place, so a listener that reads another layout during the
    // calls below finds its new state too.
    SaveDataToXml();
    std::sort(aChanged.begin(), aChanged.end());
    for (int t : aChanged)
        Changed(t);
}

// Lists the names by id instead of by map order; equal ids keep the map's order. The nodes are
// sorted as pointers, and the second loop finds each one's key by address, since the key and not
// m_StrName is what goes into the list.
void CReportScheme::GetAllHeadNames(const HeadNodeMap& mapSchemes, CStringArray& aNames)
{
    std::vector<const T_HeadNode*> aNodes;
    for (const auto& [StrName, Node] : mapSchemes)
        aNodes.push_back(&Node);
    std::stable_sort(aNodes.begin(), aNodes.end(),
                     [](const T_HeadNode* a, const T_HeadNode* b) { return a->m_iId < b->m_iId; });
    aNames.RemoveAll();
    for (const T_HeadNode* p : aNodes)
        for (const auto& [StrName, Node] : mapSchemes)
            if (&Node == p) {
                aNames.Add(StrName);
                break;
            }
}

// Chosen columns are matched by caption, so aChosen must hold the table's captions unchanged. The
// rest comes out in table order.
void CReportScheme::GetHead(const CStringArray& aChosen, CStringArray& aAvailable)
{
    aAvailable.RemoveAll();
    for (const auto& h : kHeaders) {
        if (IsStandInHeader(h))
            continue;  // no column of that number: nothing to offer
        bool bChosen = false;
        for (int i = 0; i < aChosen.GetSize() && !bChosen; ++i)
            bChosen = aChosen[i] == h.cn;
        if (!bChosen)
            aAvailable.Add(h.cn);
    }
}

CString CReportScheme::GetReportHeadName(int iReportType)
{
    return GetReportTypeCnName(iReportType);
}

CString CReportScheme::GetReportTypeCnName(int iReportType)
{
    return iReportType >= 0 && iReportType < ERTCount ? CString(kReportTypeNames[iReportType]) : CString();
}

bool CReportScheme::IsExportNeedNegativeSign(int eHeader)
{
    switch (eHeader) {
    case ERHRange: case ERHRangePercent: case ERHRiseRate: case ERHBuySellRate: case ERHAddPer: case ERHHoldCur:
    case ERHCapticalFlow: case ERHSelectRise: case ERHNetOI: case ERHRelatedSpread:
        return true;
    default:
        // Two runs of neighbouring columns, 25 from ERHPlugin2 and 15 from ERHMainForce33. The
        // table has runs of the same lengths, 指标值2 to 指标值26 in rows 127 to 151 and 主力值33 to 主力值47
        // in rows 155 to 169. The test relies on the numbers in each run staying consecutive.
        return (eHeader >= ERHPlugin2 && eHeader <= ERHPlugin2 + 24) || (eHeader >= ERHMainForce33 && eHeader <= ERHMainForce33 + 14);
    }
}

bool CReportScheme::IsFuture(int iReportType)
{
    return IsFuturesReportType(iReportType);
}

bool CReportScheme::IsHKMerch(int iReportType)
{
    return IsHkReportType(iReportType);
}

// Holds the bare pointer, so a listener has to call DelNotify before it is destroyed. Null and
// repeated registrations are ignored, and one DelNotify is enough.
void CReportScheme::AddNotify(CReportSchemeNotify* p)
{
    if (p && std::find(m_aNotifies.begin(), m_aNotifies.end(), p) == m_aNotifies.end())
        m_aNotifies.push_back(p);
}

void CReportScheme::DelNotify(CReportSchemeNotify* p)
{
    m_aNotifies.erase(std::remove(m_aNotifies.begin(), m_aNotifies.end(), p), m_aNotifies.end());
}
