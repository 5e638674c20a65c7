// The title bar's function menus built in code: tools, rankings, news, the branded indicators,
// settings and help with their nested lists, in the plain form and in the form with micro trade;
// and the nested list an entry opens.
#include "app/MainFrm.h"

#include "config/ConfigManager.h"
#include "line5/Line5Program.h"

#include <algorithm>
#include <vector>

namespace {

// Which of the frame's four item pictures an entry takes (caption image kinds).
enum class Pic { First, Middle, Last, Arrow };

struct T_FuncItem {
    int id;
    const wchar_t* text;
    const wchar_t* text2;
    Pic pic;
    const wchar_t* index = nullptr;  // the indicator a branded entry shows
};

// The nested list each entry opens (menu keys); entries not named open none.
struct T_SubKey {
    int id;
    int key;
};
const T_SubKey kSubKeys[] = {
    {2307, 51}, {2312, 52}, {2503, 55}, {2507, 56}, {2510, 57}, {2513, 58}, {2522, 59}, {2525, 60}, {2528, 61},
    {2535, 62}, {2543, 63}, {2430, 64}, {2431, 65}, {2432, 66}, {2433, 67}, {2434, 68}, {2435, 69},
};

// ---- the plain form ----

const T_FuncItem kTools[] = {
    {2338, L"画线工具", L"畫線工具", Pic::First},     {2310, L"多股同列", L"多股同列", Pic::Middle},
    {2311, L"多期同列", L"多期同列", Pic::Middle},    {2325, L"盈亏试算", L"盈虧試算", Pic::Middle},
    {2301, L"阶段排行", L"階段排行", Pic::Middle},    {2302, L"套利分析", L"套利分析", Pic::Middle},
    {2307, L"选股器", L"選股器", Pic::Arrow},         {2328, L"量价图", L"量價圖", Pic::Middle},
    {2336, L"筹码分布", L"籌碼分布", Pic::Middle},    {2337, L"资金流向", L"資金流向", Pic::Middle},
    {2326, L"主力监控", L"主力監控", Pic::Middle},    {2339, L"分时查价", L"分時查價", Pic::Middle},
    {2303, L"市场雷达", L"市場雷達", Pic::Middle},    {2327, L"即时监察", L"即時監察", Pic::Middle},
    {2335, L"大单分析", L"大單分析", Pic::Middle},    {2300, L"公式管理", L"公式管理", Pic::Middle},
    {2305, L"期指预警", L"期指預警", Pic::Middle},
    {2551, L"期权预警", L"期權預警", Pic::Middle},    {2552, L"商品监察", L"商品監察", Pic::Middle},
    {2340, L"监控剪贴板", L"監控剪貼板", Pic::Last},
};

const T_FuncItem kRankings[] = {
    {2436, L"龙虎榜", L"龍虎榜", Pic::First},
    {2437, L"北上资金", L"北上資金", Pic::Last},
};

const T_FuncItem kNews[] = {
    {2413, L"今日头条", L"今日頭條", Pic::First},         {2414, L"研究所", L"研究所", Pic::Middle},
    {2415, L"财富天机", L"財富天機", Pic::Middle},        {2400, L"市场快讯", L"市場快訊", Pic::Middle},
    {2403, L"世界经济指标", L"世界經濟指標", Pic::Middle}, {2404, L"国际休假表", L"國際休假表", Pic::Last},
};

// The branded indicator categories and their indicators (by formula name). The last category
// also holds the market page and the three stock-picking strategies.
const T_FuncItem kIndicatorGroups[] = {
    {2430, L"Tarvel趋势", L"Tarvel趨勢", Pic::Arrow}, {2431, L"Tarvel摆动", L"Tarvel擺動", Pic::Arrow},
    {2432, L"Tarvel能量", L"Tarvel能量", Pic::Arrow}, {2433, L"Tarvel动量", L"Tarvel動量", Pic::Arrow},
    {2434, L"Tarvel量能", L"Tarvel量能", Pic::Arrow}, {2435, L"Tarvel精选", L"Tarvel精選", Pic::Arrow},
};
const T_FuncItem kIndicatorsTrend[] = {
    {2750, L"均线趋势", L"均線趨勢", Pic::First, L"MA"},   {2751, L"指数均线", L"指數均線", Pic::Middle, L"EXPMA"},
    {2752, L"布林通道", L"布林通道", Pic::Middle, L"BOLL"}, {2753, L"抛物转向", L"拋物轉向", Pic::Middle, L"SAR"},
    {2754, L"平行线差", L"平行線差", Pic::Last, L"DMA"},
};
const T_FuncItem kIndicatorsSwing[] = {
    {2760, L"随机摆动", L"隨機擺動", Pic::First, L"KDJ"},  {2761, L"相对强弱", L"相對強弱", Pic::Middle, L"RSI"},
    {2762, L"威廉摆动", L"威廉擺動", Pic::Middle, L"WR"},  {2763, L"顺势摆动", L"順勢擺動", Pic::Middle, L"CCI"},
    {2764, L"乖离摆动", L"乖離擺動", Pic::Last, L"BIAS"},
};
const T_FuncItem kIndicatorsEnergy[] = {
    {2770, L"人气意愿", L"人氣意願", Pic::First, L"BRAR"},   {2771, L"中间意愿", L"中間意願", Pic::Middle, L"CR"},
    {2772, L"容量比率", L"容量比率", Pic::Middle, L"VR"},    {2773, L"心理线", L"心理線", Pic::Middle, L"PSY"},
    {2774, L"简易波动", L"簡易波動", Pic::Middle, L"EMV"},   {2775, L"振动升降", L"振動升降", Pic::Middle, L"ASI"},
    {2776, L"趋向指标", L"趨向指標", Pic::Middle, L"DMI"},   {2777, L"三重平滑", L"三重平滑", Pic::Last, L"TRIX"},
};
const T_FuncItem kIndicatorsMomentum[] = {
    {2780, L"动量线", L"動量線", Pic::First, L"MTM"},     {2781, L"变动速率", L"變動速率", Pic::Middle, L"ROC"},
    {2782, L"平滑异同", L"平滑異同", Pic::Middle, L"MACD"}, {2783, L"动量模型", L"動量模型", Pic::Middle, L"ZLMM"},
    {2784, L"K线星形", L"K線星形", Pic::Last, L"KSTAR"},
};
const T_FuncItem kIndicatorsVolume[] = {
    {2790, L"成交量", L"成交量", Pic::First, L"VOL"},      {2791, L"能量潮", L"能量潮", Pic::Middle, L"OBV"},
    {2792, L"分时成交", L"分時成交", Pic::Middle, L"VOLFS"}, {2793, L"均价线", L"均價線", Pic::Last, L"KMA"},
};
const T_FuncItem kIndicatorsChoice[] = {
    {2800, L"Quistral", L"Quistral", Pic::First},
    {2801, L"精选均线", L"精選均線", Pic::Middle, L"MA"},
    {2802, L"精选异同", L"精選異同", Pic::Middle, L"MACD"},
    {2803, L"精选随机", L"精選隨機", Pic::Middle, L"KDJ"},
    {2804, L"精选强弱", L"精選強弱", Pic::Middle, L"RSI"},
    {2805, L"精选布林", L"精選布林", Pic::Middle, L"BOLL"},
    {2806, L"精选趋向", L"精選趨向", Pic::Middle, L"DMI"},
    {2807, L"Tarvel选股一", L"Tarvel選股一", Pic::Middle},
    {2808, L"Tarvel选股二", L"Tarvel選股二", Pic::Middle},
    {2809, L"Tarvel选股三", L"Tarvel選股三", Pic::Middle},
    {2810, L"精选顺势", L"精選順勢", Pic::Middle, L"CCI"},
    {2811, L"精选量能", L"精選量能", Pic::Last, L"VOL"},
};

// The skins and colour styles (the settings entry "皮肤").
const T_FuncItem kSkins[] = {
    {2526, L"深色皮肤", L"深色皮膚", Pic::First},          {2527, L"浅色皮肤", L"淺色皮膚", Pic::Middle},
    {2052, L"白底红涨绿跌", L"白底紅漲綠跌", Pic::Middle}, {2053, L"白底绿涨红跌", L"白底綠漲紅跌", Pic::Middle},
    {2054, L"黑底红涨绿跌", L"黑底紅漲綠跌", Pic::Middle}, {2055, L"黑底绿涨红跌", L"黑底綠漲紅跌", Pic::Last},
};

const T_FuncItem kSettings[] = {
    {2501, L"数据下载", L"數據下載", Pic::First},  {2502, L"在线升级", L"在綫升級", Pic::Middle},
    {2503, L"自动连线", L"自動連綫", Pic::Arrow},  {2506, L"断开连线", L"斷開連綫", Pic::Middle},
    {2507, L"最新价线", L"最新價綫", Pic::Middle}, {2535, L"资讯弹窗", L"資訊彈窗", Pic::Arrow},
    {2510, L"工具栏", L"工具欄", Pic::Arrow},      {2543, L"标题时钟", L"標題時鐘", Pic::Arrow},
    {2534, L"计算器", L"珠算盤", Pic::Middle},     {2513, L"屏幕设置", L"屏幕設置", Pic::Arrow},
    {2521, L"栏目设置", L"欄目設置", Pic::Middle}, {2528, L"字型", L"字型", Pic::Arrow},
    {2532, L"风格设置", L"風格設置", Pic::Middle}, {2525, L"皮肤", L"皮膚", Pic::Arrow},
    {2538, L"屏幕打印", L"荧幕列印", Pic::Middle}, {2542, L"退出", L"退出", Pic::Last},
};

const T_FuncItem kHelp[] = {
    {2065, L"官网在线", L"官網在線", Pic::First}, {2066, L"联系我们", L"聯系我們", Pic::Middle},
    {2067, L"软件下载", L"軟件下載", Pic::Middle}, {2060, L"免责声明", L"免責聲明", Pic::Middle},
    {2069, L"远程控制", L"遠程控制", Pic::Middle}, {2070, L"建议", L"建議", Pic::Middle},
    {2063, L"关于", L"關於", Pic::Last},
};

// Nested lists shared by both forms (51 is the plain form's only).
const T_FuncItem kStockPickers[] = {
    {2308, L"条件选股器", L"條件選股器", Pic::First},
    {2309, L"定制选股器", L"定制選股器", Pic::Last},
};
const T_FuncItem kAutoConnect[] = {{2504, L"开启", L"開啟", Pic::First}, {2505, L"关闭", L"關閉", Pic::Last}};
const T_FuncItem kPriceLine[] = {{2508, L"显示", L"顯示", Pic::First}, {2509, L"隐藏", L"隱藏", Pic::Last}};
const T_FuncItem kToolBar[] = {{2511, L"显示", L"顯示", Pic::First}, {2512, L"隐藏", L"隱藏", Pic::Last}};
const T_FuncItem kFonts[] = {
    {2529, L"字体放大", L"字體放大", Pic::First},
    {2530, L"字体缩小", L"字體縮小", Pic::Middle},
    {2531, L"粗体", L"粗體", Pic::Last},
};
const T_FuncItem kNewsPopup[] = {{2536, L"开启", L"開啟", Pic::First}, {2537, L"关闭", L"關閉", Pic::Last}};
const T_FuncItem kCaptionClock[] = {{2544, L"显示", L"顯示", Pic::First}, {2545, L"隐藏", L"隱藏", Pic::Last}};
const T_FuncItem kPages[] = {
    {2514, L"新设屏幕", L"新設屏幕", Pic::First}, {2515, L"开启屏幕", L"開啟屏幕", Pic::Middle},
    {2516, L"储存屏幕", L"儲存屏幕", Pic::Middle}, {2517, L"另存屏幕", L"另存屏幕", Pic::Middle},
    {2518, L"删除屏幕", L"刪除屏幕", Pic::Last},
};

// ---- the form with micro trade ----

const T_FuncItem kToolsHK[] = {
    {2301, L"阶段排行", L"階段排行", Pic::First},      {2310, L"多股同列", L"多股同列", Pic::Middle},
    {2311, L"多周期同列", L"多週期同列", Pic::Middle}, {2312, L"大利市", L"大利市", Pic::Arrow},
    {2321, L"港股成交统计", L"港股成交統計", Pic::Middle}, {2328, L"量价分析", L"量價分析", Pic::Middle},
    {2329, L"分笔成交", L"分筆成交", Pic::Middle},     {2330, L"席位追踪", L"席位追跡", Pic::Middle},
    {2331, L"陆港通统计", L"陸港通統計", Pic::Middle}, {2324, L"今日vcm关注", L"今日vcm關注", Pic::Middle},
    {2551, L"期权预警", L"期權預警", Pic::Middle},     {2552, L"商品监察", L"商品監察", Pic::Middle},
    {2325, L"盈亏试算", L"盈虧試算", Pic::Last},
};

// The shortcut entries of the tools lists (their ids run from 2551): the option alarm and
// monitor windows, which the frame toggles by the entry's code.
struct T_ShortcutEntry {
    UINT id;
    const wchar_t* text;
    const wchar_t* code;
};
const T_ShortcutEntry kToolShortcuts[] = {
    {2551, L"期权预警", L"QQYJ"},
    {2552, L"商品监察", L"SPJC"},
};
const T_FuncItem kNewsHK[] = {
    {2402, L"港股财务资讯", L"港股財務資訊 ", Pic::First}, {2400, L"快讯", L"快訊 ", Pic::Middle},
    {2409, L"港交所披露易", L"港交所披露易", Pic::Middle}, {2410, L"新股申购信息", L"新股申購資訊", Pic::Middle},
    {2403, L"世界经济指标", L"世界經濟指標", Pic::Middle}, {2404, L"国际休假表", L"國際休假表", Pic::Last},
};
// No entry of this list takes the last-item picture.
const T_FuncItem kSettingsHK[] = {
    {2501, L"数据下载", L"數據下載", Pic::First},  {2502, L"在线升级", L"在綫升級", Pic::Middle},
    {2503, L"自动连线", L"自動連綫", Pic::Arrow},  {2506, L"断开连线", L"斷開連綫", Pic::Middle},
    {2507, L"最新价线", L"最新價綫", Pic::Arrow},  {2510, L"工具栏", L"工具欄", Pic::Arrow},
    {2543, L"标题时钟", L"標題時鐘", Pic::Arrow},  {2534, L"计算器", L"珠算盤", Pic::Middle},
    {2533, L"vcm设置", L"vcm設置", Pic::Middle},   {2513, L"屏幕设置", L"屏幕設置", Pic::Arrow},
    {2521, L"栏目设置", L"欄目設置", Pic::Middle}, {2522, L"语言设置", L"語言設置", Pic::Arrow},
    {2525, L"皮肤", L"皮膚", Pic::Arrow},          {2528, L"字型", L"字型", Pic::Arrow},
};
const T_FuncItem kHelpHK[] = {
    {2060, L"免责声明", L"免責聲明", Pic::First}, {2069, L"远程控制", L"遠程控制", Pic::Middle},
    {2063, L"关于", L"關於", Pic::Middle},        {2062, L"帮助说明", L"幫助說明", Pic::Last},
};
const T_FuncItem kBigLucky[] = {
    {2313, L"大利市", L"大利市", Pic::First},
    {2314, L"小大利市", L"小大利市", Pic::Middle},
    {2315, L"新大利市", L"新大利市", Pic::Last},
};
const T_FuncItem kPagesHK[] = {
    {2514, L"新设屏幕", L"新設屏幕", Pic::First}, {2515, L"开启屏幕", L"開啟屏幕", Pic::Middle},
    {2516, L"储存屏幕", L"儲存屏幕", Pic::Middle}, {2517, L"另存屏幕", L"另存屏幕", Pic::Middle},
    {2518, L"删除屏幕", L"刪除屏幕", Pic::Middle},
};
// ---- what the line-5 program lists instead ----

const T_FuncItem kRankingsLine5[] = {
    {2437, L"北上资金", L"北上資金", Pic::Last},
};
const T_FuncItem kNewsLine5[] = {
    {2413, L"今日头条", L"今日頭條", Pic::First},
    {2403, L"世界经济指标", L"世界經濟指標", Pic::Middle},
    {2404, L"国际休假表", L"國際休假表", Pic::Last},
};
const T_FuncItem kExtendedQuoteLine5 = {2546, L"断开扩展行情", L"斷開擴展行情", Pic::Middle};
const T_FuncItem kMessageBoardLine5 = {2071, L"留言板", L"留言板", Pic::Middle};

const T_FuncItem kLanguages[] = {
    {2523, L"繁体语言", L"繁體語言", Pic::First},
    {2524, L"简体语言", L"簡體語言", Pic::Last},
};

} // namespace

int CMainFrame::GetSubMenuKey(int iCommandId) const
{
    if (iCommandId >= int(MenuActionCmd::MarketGroupFirst) && iCommandId <= int(MenuActionCmd::MarketGroupLast)) {
        // Only the groups with entries took a key, from 30 in their order.
        const std::vector<T_QuoteMenu>& aGroups = CConfigManager::Instance()->GetQuoteMenus();
        const size_t iGroup = size_t(iCommandId - int(MenuActionCmd::MarketGroupFirst));
        if (iGroup >= aGroups.size() || aGroups[iGroup].m_aItems.empty())
            return 0;
        int iKey = kMenuMarketGroupFirst;
        for (size_t i = 0; i < iGroup; ++i)
            if (!aGroups[i].m_aItems.empty())
                ++iKey;
        return iKey;
    }
    for (const T_SubKey& s : kSubKeys)
        if (s.id == iCommandId)
            return s.key;
    return 0;
}

namespace {

// Stores a list under its key (replacing what the key held); the indicator name is the third text.
CMainFrame::T_MenuItem MakeItem(CMainFrame& Frame, const T_FuncItem& f)
{
    // Caption image kinds: 2 the first entry, 7 a middle one, 3 the last, 6 one with a nested list.
    static const int kKinds[] = {2, 7, 3, 6};
    std::vector<CMainFrame::T_MenuItem> aOne;
    CMainFrame::PushMenuItem(aOne, f.id, f.text, f.text2, Frame.GetSubMenuKey(f.id) != 0,
                             Frame.GetCaptionImage(kKinds[int(f.pic)]), f.index ? CString(f.index) : CString());
    return aOne.front();
}

template <size_t N>
void StoreList(CMainFrame& Frame, int iKey, const T_FuncItem (&aItems)[N])
{
    std::vector<CMainFrame::T_MenuItem>& aList = Frame.m_mapMenus[iKey];
    aList.clear();
    for (const T_FuncItem& f : aItems)
        aList.push_back(MakeItem(Frame, f));
}

// Puts the entry right after the one of command iAfter (nothing without that one).
void InsertAfter(CMainFrame& Frame, int iKey, int iAfter, const T_FuncItem& f)
{
    std::vector<CMainFrame::T_MenuItem>& aList = Frame.m_mapMenus[iKey];
    for (auto it = aList.begin(); it != aList.end(); ++it)
        if (it->m_iCommandId == iAfter) {
            aList.insert(it + 1, MakeItem(Frame, f));
            return;
        }
}

// The line-5 program's settings list: the connection entry names the main quote station, and
// the extended quote connection follows it while the login component lists an extended server.
void StoreLine5Settings(CMainFrame& Frame)
{
    for (CMainFrame::T_MenuItem& Item : Frame.m_mapMenus[CMainFrame::kMenuSettings])
        if (Item.m_iCommandId == 2506) {
            Item.m_StrText = CMainFrame::GetConnectionItemCaption(true, true);
            Item.m_StrText2 = CMainFrame::GetConnectionItemCaption(true, false);
        }
    if (Frame.HasExtendedQuoteServer())
        InsertAfter(Frame, CMainFrame::kMenuSettings, 2506, kExtendedQuoteLine5);
}

void StoreToolShortcuts(std::map<UINT, CMainFrame::T_IndexShortcut>& aMap)
{
    for (const T_ShortcutEntry& e : kToolShortcuts)
        aMap[e.id] = {e.text, e.code, 0};
}

} // namespace

void CMainFrame::BuildFunctionMenu()
{
    StoreList(*this, kMenuFunctions, kTools);
    StoreToolShortcuts(m_mapIndexShortcuts);
    StoreList(*this, kMenuRankings, kRankings);
    StoreList(*this, kMenuNews, kNews);
    StoreList(*this, kMenuIndicators, kIndicatorGroups);
    StoreList(*this, 64, kIndicatorsTrend);
    StoreList(*this, 65, kIndicatorsSwing);
    StoreList(*this, 66, kIndicatorsEnergy);
    StoreList(*this, 67, kIndicatorsMomentum);
    StoreList(*this, 68, kIndicatorsVolume);
    StoreList(*this, 69, kIndicatorsChoice);
    StoreList(*this, kMenuSettings, kSettings);
    StoreList(*this, kMenuHelp, kHelp);
    StoreList(*this, 51, kStockPickers);
    StoreList(*this, 55, kAutoConnect);
    StoreList(*this, 56, kPriceLine);
    StoreList(*this, 57, kToolBar);
    StoreList(*this, 58, kPages);
    StoreList(*this, 60, kSkins);
    StoreList(*this, 61, kFonts);
    StoreList(*this, 62, kNewsPopup);
    StoreList(*this, 63, kCaptionClock);
    if (IsLine5Program()) {
        StoreList(*this, kMenuRankings, kRankingsLine5);
        StoreList(*this, kMenuNews, kNewsLine5);
        StoreLine5Settings(*this);
        InsertAfter(*this, kMenuHelp, 2069, kMessageBoardLine5);
        std::vector<T_MenuItem>& aMomentum = m_mapMenus[67];
        aMomentum.erase(std::remove_if(aMomentum.begin(), aMomentum.end(),
                                       [](const T_MenuItem& Item) { return Item.m_iCommandId == 2782; }),
                        aMomentum.end());
    }
}

void CMainFrame::BuildFunctionMenuHK()
{
    StoreList(*this, kMenuFunctions, kToolsHK);
    StoreToolShortcuts(m_mapIndexShortcuts);
    StoreList(*this, kMenuNews, kNewsHK);
    StoreList(*this, kMenuSettings, kSettingsHK);
    StoreList(*this, kMenuHelp, kHelpHK);
    StoreList(*this, 52, kBigLucky);
    StoreList(*this, 55, kAutoConnect);
    StoreList(*this, 56, kPriceLine);
    StoreList(*this, 57, kToolBar);
    StoreList(*this, 58, kPagesHK);
    StoreList(*this, 59, kLanguages);
    StoreList(*this, 60, kSkins);
    StoreList(*this, 61, kFonts);
    StoreList(*this, 63, kCaptionClock);
    if (IsLine5Program())
        StoreLine5Settings(*this);
}

bool CMainFrame::FindFeatureMenuName(UINT nId, CString& StrName) const
{
    // The branded lists, in order; the first entry of that id names its indicator.
    for (int iKey = 64; iKey <= 69; ++iKey) {
        const std::vector<T_MenuItem>* pItems = GetMenuItems(iKey);
        if (!pItems)
            continue;
        for (const T_MenuItem& Item : *pItems)
            if (Item.m_iCommandId == int(nId) && !Item.m_StrText3.IsEmpty()) {
                StrName = Item.m_StrText3;
                return true;
            }
    }
    return false;
}

bool CMainFrame::IsMenuEntryAvailable(int iCommandId) const
{
    // Entries whose dialog or bar comes with a later part of the program: shown disabled until
    // it joins (the frame's hook named beside each still does nothing).
    static const std::vector<int> kWaiting = {};  // every entry's window exists today
    for (int id : kWaiting)
        if (id == iCommandId)
            return false;
    // An outside program that is not installed here has nothing to start.
    if (const int iProgram = OutsideProgramOfCommand(iCommandId); iProgram >= 0 && !CanStartOutsideProgram(iProgram))
        return false;
    return HasWebTarget(UINT(iCommandId));
}
