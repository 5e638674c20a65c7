#include "app/ShortcutTable.h"

#include "app/MainFrm.h"
#include "centerhub/BlockConfig.h"

#include <iterator>

namespace {

CMainFrame* MainFrame()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

void NoAction() {}

void TimeSales()
{
    if (CMainFrame* p = MainFrame())
        p->ShowTimeSaleForActiveMerch();
}

void PriceVolumeTable()
{
    if (CMainFrame* p = MainFrame())
        p->ShowPriceVolumeForActiveMerch();
}

template <int Market, const wchar_t* Code>
void IndexTrend()
{
    if (CMainFrame* p = MainFrame())
        p->ShowMerchInPage(Market, Code, 33351);
}
constexpr wchar_t kShanghaiIndex[] = L"000001";
constexpr wchar_t kShenzhenIndex[] = L"399001";

void NextChart()
{
    if (CMainFrame* p = MainFrame())
        p->SwitchToNextChart(nullptr);
}

void OwnStocks()
{
    if (CMainFrame* p = MainFrame())
        p->OpenZiXuanGuPage();
}

void ZoomView()
{
    if (CMainFrame* p = MainFrame())
        p->ToggleViewZoom(nullptr);
}

void NextCycle()
{
    if (CMainFrame* p = MainFrame())
        p->ShowKLineAndRun(-1);
}

// A market's list (Sort -1) or rise ranking (Sort 0) in the quote list.
template <int Market, int Sort>
void MarketList()
{
    if (CMainFrame* p = MainFrame())
        p->ShowMarketReport(Market, Sort, 1);
}

template <int Block, int Sort>
void BlockList()
{
    if (CMainFrame* p = MainFrame())
        p->ShowConfigBlockReport(Block, Sort, 1);
}

template <int Mode>
void NotePad()
{
    if (CMainFrame* p = MainFrame())
        p->ShowNotePad(Mode);
}

void HeavyHoldingFunds()
{
    // The frame hands 46074 on to the active view.
    if (CWnd* p = AfxGetMainWnd(); p && ::IsWindow(p->GetSafeHwnd()))
        p->PostMessage(WM_COMMAND, 46074, 0);
}

void TradeSettings()
{
    if (CWnd* p = AfxGetMainWnd(); p && ::IsWindow(p->GetSafeHwnd()))
        p->PostMessage(WM_COMMAND, 46913, 0);
}

template <int Exchange>
void BourseNotices()
{
    if (CMainFrame* p = MainFrame())
        p->OpenBourseNotification(Exchange);
}

void InstantNews()
{
    if (CMainFrame* p = MainFrame())
        p->OpenInstantNews();
}

void RankDefaultMarketClass()
{
    // Without a block configuration there is no default block to rank.
    const int iBlock = CBlockConfig::GetDefaultMarketlClassBlockPseudoId();
    if (iBlock == CBlockInfo::GetInvalidId())
        return;
    if (CMainFrame* p = MainFrame())
        p->ShowReportRank(iBlock);
}

template <int Block>
void Rank()
{
    if (CMainFrame* p = MainFrame())
        p->ShowReportRank(Block);
}

const T_ShortcutItem kShortcuts[] = {
    {L"01", &TimeSales, L"分笔成交明细", 112},
    {L"02", &PriceVolumeTable, L"分价表", 113},
    {L"03", &IndexTrend<0, kShanghaiIndex>, L"上证指数", 114},
    {L"04", &IndexTrend<1000, kShenzhenIndex>, L"深证成指", 115},
    {L"05", &NextChart, L"图表类型切换", 116},
    {L"06", &OwnStocks, L"自选", 117},
    {L"07", &ZoomView, L"子视图最大化", 118},
    {L"08", &NextCycle, L"切换周期", 119},
    {L"10", &NoAction, L"背景资料", 121},
    {L"11", &NoAction, L"资讯", 122},
    {L"12", &TradeSettings, L"交易设置", 123},
    {L"1", &MarketList<1, -1>, L"上证Ａ股", -1},
    {L"2", &MarketList<2, -1>, L"上证Ｂ股", -1},
    {L"3", &MarketList<1001, -1>, L"深证Ａ股", -1},
    {L"4", &MarketList<1002, -1>, L"深证Ｂ股", -1},
    {L"5", &MarketList<5, -1>, L"上证债券", -1},
    {L"6", &MarketList<1006, -1>, L"深证债券", -1},
    {L"7", &BlockList<2000, -1>, L"沪深Ａ股", -1},
    {L"8", &BlockList<2007, -1>, L"沪深Ｂ股", -1},
    {L"9", &MarketList<1004, -1>, L"中小企业", -1},
    {L"15", &BlockList<2010, -1>, L"沪深权证", -1},
    {L"17", &NotePad<0>, L"信息地雷", -1},
    {L"18", &NotePad<1>, L"投资日记", -1},
    {L"36", &HeavyHoldingFunds, L"重股持仓基金", -1},
    {L"60", &BlockList<2000, 0>, L"沪深A股涨幅排行", -1},
    {L"61", &MarketList<1, 0>, L"上证A股涨幅排行", -1},
    {L"62", &MarketList<2, 0>, L"上证B股涨幅排行", -1},
    {L"63", &MarketList<1001, 0>, L"深证A股涨幅排行", -1},
    {L"64", &MarketList<1002, 0>, L"深证B股涨幅排行", -1},
    {L"65", &MarketList<5, 0>, L"上证债券涨幅排行", -1},
    {L"66", &MarketList<1006, 0>, L"深证债券涨幅排行", -1},
    {L"67", &BlockList<2000, 0>, L"沪深A股涨幅排行", -1},
    {L"68", &BlockList<2007, 0>, L"沪深B涨幅排行", -1},
    {L"69", &MarketList<1004, 0>, L"中小企业涨幅排行", -1},
    {L"611", &BlockList<2010, 0>, L"深沪权证涨幅排行", -1},
    {L"612", &MarketList<1008, 0>, L"创业板涨幅排行", -1},
    {L"71", &BourseNotices<0>, L"上交所公告", -1},
    {L"72", &BourseNotices<1>, L"深交所公告", -1},
    {L"73", &BourseNotices<2>, L"港交所公告", -1},
    {L"74", &InstantNews, L"即时新闻", -1},
    {L"80", &RankDefaultMarketClass, L"深沪A综合排名", -1},
    {L"81", &Rank<2003>, L"沪A综合排名", -1},
    {L"82", &Rank<2001>, L"沪B综合排名", -1},
    {L"83", &Rank<2004>, L"深A综合排名", -1},
    {L"84", &Rank<2012>, L"深B综合排名", -1},
    {L"85", &Rank<2018>, L"沪债综合排名", -1},
    {L"86", &Rank<2018>, L"深债综合排名", -1},
    {L"88", &Rank<2007>, L"深沪B综合排名", -1},
    {L"89", &Rank<2005>, L"中小企业综合排名", -1},
    {L"811", &Rank<2010>, L"深沪权证综合排名", -1},
    {L"812", &Rank<2006>, L"创业板综合排名", -1},
};
static_assert(std::size(kShortcuts) == 51, "the shortcut table has 51 entries");

} // namespace

int GetShortcutCount()
{
    return int(std::size(kShortcuts));
}

const T_ShortcutItem* GetShortcutItem(int index)
{
    return (index >= 0 && index < GetShortcutCount()) ? &kShortcuts[index] : nullptr;
}

const T_ShortcutItem* FindShortcutItem(const CString& text)
{
    for (const T_ShortcutItem& item : kShortcuts)
        if (item.text == text)
            return &item;
    return nullptr;
}

const T_ShortcutItem* FindShortcutItemByKey(int key)
{
    if (key < 0)
        return nullptr;
    for (const T_ShortcutItem& item : kShortcuts)
        if (item.key == key)
            return &item;
    return nullptr;
}
