// The view-type table: every kind of view the program can show, by command id, XML name,
// display names, group and run-time class, and the four menu groups. Layout files name a
// view by its XML name; menus and tool bars by its command id.
#include "ioview/base/IoViewManager.h"

#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/IoViewBase.h"
#include "line5/Line5Program.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/IoViewContainer.h"
#include "ioview/base/IoViewContainer_DPBJ.h"
#include "quotemodel/Language.h"
#include "ioview/chart/IoViewChouMa.h"
#include "ioview/chart/IoViewExpTrend.h"
#include "ioview/chart/IoViewHourGlass.h"
#include "ioview/chart/IoViewKLineArbitrage.h"
#include "ioview/chart/IoViewMultiCycleKline.h"
#include "ioview/chart/IoViewStarry.h"
#include "ioview/chart/IoViewTrendArbitrage.h"
#include "ioview/chart/IoViewTrendFiArbitrage.h"
#include "ioview/hk/IoViewBigLucky.h"
#include "ioview/hk/IoViewBrokerIO.h"
#include "ioview/hk/IoViewHKBuySellData.h"
#include "ioview/hk/IoViewHKBuySellInfo.h"
#include "ioview/hk/IoViewHKPrice.h"
#include "ioview/hk/IoViewHongKongHot.h"
#include "ioview/hk/IoViewMainWarrantsReport.h"
#include "ioview/hk/IoViewMarketData.h"
#include "ioview/hk/IoViewMostLucky.h"
#include "ioview/kline/IoViewIndexAlarmKline.h"
#include "ioview/kline/IoViewKLine.h"
#include "ioview/panels/IoViewAddUserBlock.h"
#include "ioview/panels/IoViewBlockReport.h"
#include "ioview/panels/IoViewCapitalFlow.h"
#include "ioview/panels/IoViewDKMoney.h"
#include "ioview/panels/IoViewDaDanPaiHang.h"
#include "ioview/panels/IoViewDetail.h"
#include "ioview/panels/IoViewDuanXianJianKong.h"
#include "ioview/panels/IoViewDuoGuTongLie.h"
#include "ioview/panels/IoViewDynSelectStock.h"
#include "ioview/panels/IoViewF10.h"
#include "ioview/panels/IoViewFenJiaBiao.h"
#include "ioview/panels/IoViewFenShiChaJia.h"
#include "ioview/panels/IoViewFinanceData.h"
#include "ioview/panels/IoViewGraph.h"
#include "ioview/panels/IoViewMainCost.h"
#include "ioview/panels/IoViewMainMonitoring.h"
#include "ioview/panels/IoViewMainTimeSale.h"
#include "ioview/panels/IoViewMarketProfile.h"
#include "ioview/panels/IoViewMerchEcotope.h"
#include "ioview/panels/IoViewMerchNews.h"
#include "ioview/panels/IoViewMultiRank.h"
#include "ioview/panels/IoViewNews.h"
#include "ioview/panels/IoViewPhaseSort.h"
#include "ioview/panels/IoViewPositions.h"
#include "ioview/panels/IoViewRadar.h"
#include "ioview/panels/IoViewSingleReportEx.h"
#include "ioview/panels/IoViewSmLucky.h"
#include "ioview/panels/IoViewSmartChooseStock.h"
#include "ioview/panels/IoViewSort20.h"
#include "ioview/panels/IoViewTodayStockPool.h"
#include "ioview/panels/IoViewTextNews.h"
#include "ioview/panels/IoViewSuggestPosition.h"
#include "ioview/panels/IoViewTimeSale.h"
#include "ioview/panels/IoViewTimeSaleRank.h"
#include "ioview/panels/IoViewTimeSaleStatistic.h"
#include "ioview/panels/IoViewTrendAnalysis.h"
#include "ioview/panels/IoViewUserBlockManager.h"
#include "ioview/panels/IoViewValue.h"
#include "ioview/panels/IoViewVortel.h"
#include "ioview/panels/IoViewWarrantsReport.h"
#include "ioview/panels/IoViewWebCapitalFlow.h"
#include "ioview/price/IoViewPrice.h"
#include "ioview/hk/IoViewAHReport.h"
#include "ioview/hk/IoViewCBBCReport.h"
#include "ioview/hk/IoViewHKFuturesReport.h"
#include "ioview/report/IoViewNewStockReport.h"
#include "ioview/options/IoViewOptionsReport.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/report/IoViewReportArbitrage.h"
#include "ioview/report/IoViewReportMorvanSelect.h"
#include "ioview/panels/IoViewReportRank.h"
#include "ioview/report/IoViewReportSelect.h"
#include "ioview/report/IoViewTinyReport.h"
#include "ioview/trend/IoViewTick.h"
#include "ioview/trend/IoViewTrend.h"
#include "ioview/warzone/IoViewWarZone.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

namespace {

// Keeps the kinds of view in static tables and answers lookups by id, command number, XML name,
// view object or run-time class. The lookups read the table chosen by VTTable; those by XML name
// or class go on to the page-only kinds and then to the kinds added through RegisterIoViewClass.
// The first match wins, so the order of entries matters: 33356 and 33413 share a class and an XML
// name, and a search by either finds 33356. TranslateIoViewObjects rewrites the shown names and
// the group names in place, so what callers read depends on whether it has run.
T_IoViewObject g_VTaIoViewObjects[] = {
    T_IoViewObject(33351, 0, 0, L"分时走势", L"分時走勢", L"分时走势", L"分", L"", L"IoViewTrend", 1,
                   RUNTIME_CLASS(CIoViewTrend), 0, -1),
    T_IoViewObject(33352, 0, 0, L"Ｋ线分析", L"Ｋ線分析", L"Ｋ线分析", L"K", L"", L"IoViewKLine", 1,
                   RUNTIME_CLASS(CIoViewKLine), 0, -1),
    T_IoViewObject(33353, 0, 0, L"闪电图", L"閃電圖", L"闪电图", L"闪", L"", L"IoViewTick", 1,
                   RUNTIME_CLASS(CIoViewTick), 0, -1),
    T_IoViewObject(33354, 0, 0, L"买卖盘", L"買賣盤", L"买卖盘", L"盘", L"", L"IoViewPrice", 3,
                   RUNTIME_CLASS(CIoViewPrice), 0, -1),
    T_IoViewObject(33355, 0, 0, L"分笔成交", L"分筆成交", L"分笔成交", L"笔", L"", L"IoViewTimeSale", 4,
                   RUNTIME_CLASS(CIoViewTimeSale), 0, -1),
    T_IoViewObject(33356, 0, 0, L"新闻资讯", L"新聞資訊", L"新闻资讯", L"讯", L"", L"IoViewNews", 4,
                   RUNTIME_CLASS(CIoViewNews), 0, -1),
    T_IoViewObject(33357, 0, 0, L"财富追踪", L"財富追蹤", L"财富追踪", L"财", L"财富追踪指标", L"IoViewDetail", 4,
                   RUNTIME_CLASS(CIoViewDetail), 0, -1),
    T_IoViewObject(33358, 0, 1, L"报价列表", L"報價列表", L"报价列表", L"报", L"", L"IoViewReport", 2,
                   RUNTIME_CLASS(CIoViewReport), 1, -1),
    T_IoViewObject(33368, 0, 0, L"星空图", L"星空圖", L"星空图", L"星", L"热点星空图", L"IoViewStarry", 4,
                   RUNTIME_CLASS(CIoViewStarry), 0, 1),
    T_IoViewObject(33407, 0, 0, L"资金流向", L"資金流向", L"资金流向", L"资", L"个股资金流向图", L"IoViewCapitalFlow", 4,
                   RUNTIME_CLASS(CIoViewCapitalFlow), 0, 1),
    T_IoViewObject(33367, 0, 1, L"板块列表", L"板塊列表", L"板块列表", L"板", L"板块列表", L"IoViewBlockReport", 4,
                   RUNTIME_CLASS(CIoViewBlockReport), 0, 1),
    T_IoViewObject(33370, 0, 1, L"主力监控", L"主力監控", L"主力监控", L"主", L"主力监控", L"IoViewMainTimeSale", 4,
                   RUNTIME_CLASS(CIoViewMainTimeSale), 0, 1),
    T_IoViewObject(33369, 0, 0, L"报价排行", L"報價排行", L"报价排行", L"排", L"报价排行", L"IoViewReportRank", 4,
                   RUNTIME_CLASS(CIoViewReportRank), 0, 1),
    T_IoViewObject(33374, 0, 1, L"智能选股", L"智能選股", L"智能选股", L"选", L"条件选股报价排行", L"IoViewReportSelect", 4,
                   RUNTIME_CLASS(CIoViewReportSelect), 0, 1),
    T_IoViewObject(33371, 0, 1, L"大单组合", L"大單組合", L"大单组合", L"单", L"大单组合", L"IoViewDaDanPaiHang", 4,
                   RUNTIME_CLASS(CIoViewDaDanPaiHang), 0, 1),
    T_IoViewObject(33372, 0, 0, L"相关数值", L"相關數值", L"相关数值", L"值", L"相关数值", L"IoViewValue", 4,
                   RUNTIME_CLASS(CIoViewValue), 0, 1),
    T_IoViewObject(33397, 0, 0, L"指数走势", L"指數走勢", L"指数走势", L"指", L"商品对应指数走势分析", L"IoViewExpTrend", 4,
                   RUNTIME_CLASS(CIoViewExpTrend), 0, 1),
    T_IoViewObject(33373, 0, 0, L"量价图", L"量價圖", L"量价图", L"价", L"量价图", L"IoViewFenJiaBiao", 4,
                   RUNTIME_CLASS(CIoViewFenJiaBiao), 0, -1),
    T_IoViewObject(33375, 0, 0, L"筹码分布", L"籌碼分佈", L"筹码分布", L"筹", L"筹码分布", L"IoViewChouMa", 4,
                   RUNTIME_CLASS(CIoViewChouMa), 0, -1),
    T_IoViewObject(33376, 0, 1, L"阶段排行", L"階段排行", L"阶段排行", L"阶", L"", L"IoViewPhaseSort", 4,
                   RUNTIME_CLASS(CIoViewPhaseSort), 0, -1),
    T_IoViewObject(33398, 0, 0, L"多合约同列", L"多合約同列", L"多合约同列", L"股", L"", L"IoViewDuoGuTongLie", 4,
                   RUNTIME_CLASS(CIoViewDuoGuTongLie), 0, -1),
    T_IoViewObject(33377, 0, 0, L"套利K线图", L"套利K線圖", L"套利K线图", L"利", L"", L"IoViewKLineArbitrage", 4,
                   RUNTIME_CLASS(CIoViewKLineArbitrage), 0, -1),
    T_IoViewObject(33400, 0, 0, L"套利分时图", L"套利分時圖", L"套利分时图", L"利", L"", L"IoViewTrendArbitrage", 4,
                   RUNTIME_CLASS(CIoViewTrendArbitrage), 0, -1),
    T_IoViewObject(33399, 0, 1, L"套利报价表", L"套利報價表", L"套利报价表", L"利", L"", L"IoViewReportArbitrage", 4,
                   RUNTIME_CLASS(CIoViewReportArbitrage), 0, -1),
    T_IoViewObject(33413, 0, 0, L"网页", L"網頁", L"网页", L"网", L"", L"IoViewNews", 4,
                   RUNTIME_CLASS(CIoViewNews), 0, -1),
    T_IoViewObject(33378, 0, 0, L"多排名同列", L"多排名同列", L"多排名同列", L"名", L"多排名同列", L"IoViewMultiRank", 4,
                   RUNTIME_CLASS(CIoViewMultiRank), 0, -1),
    T_IoViewObject(33401, 0, 0, L"短线监控", L"短線監控", L"短线监控", L"监", L"短线监控", L"IoViewDuanXianJianKong", 4,
                   RUNTIME_CLASS(CIoViewDuanXianJianKong), 0, -1),
    T_IoViewObject(33402, 0, 0, L"多周期同列", L"多周期同列", L"多周期同列", L"列", L"多周期同列", L"IoViewMultiCycleKline", 4,
                   RUNTIME_CLASS(CIoViewMultiCycleKline), 0, -1),
    T_IoViewObject(33403, 0, 0, L"持仓仓位", L"持倉倉位", L"持仓仓位", L"持", L"持仓仓位", L"IoViewPositions", 4,
                   RUNTIME_CLASS(CIoViewPositions), 0, 1),
    T_IoViewObject(33396, 0, 0, L"Kelvaro", L"Kelvaro", L"Kelvaro", L"Kelvaro", L"Kelvaro", L"IoViewTrendAnalysis", 4,
                   RUNTIME_CLASS(CIoViewTrendAnalysis), 0, 1),
    T_IoViewObject(33408, 0, 0, L"多空资金", L"多空資金", L"多空资金", L"空", L"多空资金", L"IoViewDKMoney", 4,
                   RUNTIME_CLASS(CIoViewDKMoney), 0, 1),
    T_IoViewObject(33409, 0, 0, L"主力成本", L"主力成本", L"主力成本", L"主", L"主力成本", L"IoViewMainCost", 4,
                   RUNTIME_CLASS(CIoViewMainCost), 0, 1),
    T_IoViewObject(33410, 0, 0, L"建议仓位", L"建議倉位", L"建议仓位", L"仓", L"建议仓位", L"IoViewSuggestPosition", 4,
                   RUNTIME_CLASS(CIoViewSuggestPosition), 0, 1),
    T_IoViewObject(33411, 0, 0, L"资金流向", L"資金流向", L"资金流向", L"流", L"web资金流向", L"IoViewWebCapitalFlow", 4,
                   RUNTIME_CLASS(CIoViewWebCapitalFlow), 0, 1),
    T_IoViewObject(33415, 0, 0, L"自选添加", L"自選添加", L"自选添加", L"选", L"自选添加", L"IoViewAddUserBlock", 4,
                   RUNTIME_CLASS(CIoViewAddUserBlock), 0, 1),
    T_IoViewObject(33386, 0, 1, L"大单排行", L"大單排行", L"大单排行", L"排", L"大单排行", L"IoViewTimeSaleRank", 4,
                   RUNTIME_CLASS(CIoViewTimeSaleRank), 0, 1),
    T_IoViewObject(33395, 0, 1, L"大单统计", L"大單統計", L"大单统计", L"统", L"大单统计", L"IoViewTimeSaleStatistic", 4,
                   RUNTIME_CLASS(CIoViewTimeSaleStatistic), 0, 1),
    T_IoViewObject(33404, 0, 0, L"智能选股", L"智能選股", L"智能选股", L"选", L"智能选股", L"IoViewSmartChooseStock", 4,
                   RUNTIME_CLASS(CIoViewSmartChooseStock), 0, -1),
    T_IoViewObject(33416, 0, 0, L"自选股管理", L"自選股管理", L"自选股管理", L"自", L"自选股管理", L"IoViewUserBlockManager", 4,
                   RUNTIME_CLASS(CIoViewUserBlockManager), 0, 1),
    T_IoViewObject(33405, 0, 0, L"新股报价表", L"新股報價表", L"新股报价表", L"新", L"新股报价表", L"IoViewNewStockReport", 4,
                   RUNTIME_CLASS(CIoViewNewStockReport), 0, -1),
    T_IoViewObject(33406, 2, 0, L"图表管理", L"圖表管理", L"图表管理", L"图", L"图表管理", L"IoViewGraph", 4,
                   RUNTIME_CLASS(CIoViewGraph), 0, -1),
    T_IoViewObject(33384, 0, 0, L"四度空间", L"四度空間", L"四度空间", L"廓", L"四度空间", L"IoViewMarketProfile", 0,
                   RUNTIME_CLASS(CIoViewMarketProfile), 0, -1),
    T_IoViewObject(33381, 0, 0, L"券商进出", L"券商進出", L"券商进出", L"券", L"券商进出", L"IoViewBrokerIO", 4,
                   RUNTIME_CLASS(CIoViewBrokerIO), 0, -1),
    T_IoViewObject(33382, 0, 1, L"香港期权", L"香港期權", L"香港期权", L"期", L"期权", L"IoViewOptionsReport", 2,
                   RUNTIME_CLASS(CIoViewOptionsReport), 0, -1),
    T_IoViewObject(33383, 0, 1, L"认股证", L"認股證", L"认股证", L"认", L"认股证", L"IoViewWarrantsReport", 2,
                   RUNTIME_CLASS(CIoViewWarrantsReport), 0, -1),
    T_IoViewObject(33380, 0, 0, L"小利市", L"小利市", L"小利市", L"利", L"利", L"IoViewSmLucky", 0,
                   RUNTIME_CLASS(CIoViewSmLucky), 0, -1),
    T_IoViewObject(33385, 0, 0, L"港股成交统计", L"港股成交統計", L"港股成交统计", L"统", L"港股成交统计", L"IoViewMarketData", 2,
                   RUNTIME_CLASS(CIoViewMarketData), 0, -1),
    T_IoViewObject(33359, 0, 0, L"市场轮廓", L"市場輪廓", L"市场轮廓", L"HG", L"市场轮廓", L"IoViewHourGlass", 0,
                   (&hourclass::CIoViewHourGlass::classCIoViewHourGlass), 0, -1),
    T_IoViewObject(33360, 0, 0, L"基本数据", L"基本數據", L"基本数据", L"基", L"基本数据", L"IoViewFinanceData", 4,
                   RUNTIME_CLASS(CIoViewFinanceData), 0, -1),
    T_IoViewObject(33379, 0, 0, L"大利市", L"大利市", L"大利市", L"利", L"利", L"IoViewBigLucky", 0,
                   RUNTIME_CLASS(CIoViewBigLucky), 0, -1),
    T_IoViewObject(33361, 0, 0, L"新大利市", L"新大利市", L"新大利市", L"新", L"新大利市", L"IoViewSingleReportEx", 4,
                   RUNTIME_CLASS(CIoViewSingleReportEx), 0, -1),
    T_IoViewObject(33362, 0, 0, L"分时查价", L"分時查價", L"分时查价", L"查", L"分时查价", L"IoViewFenShiChaJia", 4,
                   RUNTIME_CLASS(CIoViewFenShiChaJia), 0, -1),
    T_IoViewObject(33363, 0, 1, L"排行表", L"排行表", L"排行表", L"排", L"排行表", L"IoViewSort20", 2,
                   RUNTIME_CLASS(CIoViewSort20), 0, -1),
    T_IoViewObject(33364, 0, 1, L"国际期货", L"國際期貨", L"期货", L"期", L"期货", L"IoViewHKFuturesReport", 2,
                   RUNTIME_CLASS(CIoViewHKFuturesReport), 0, -1),
    T_IoViewObject(33365, 0, 1, L"买卖信息", L"買賣信息", L"买卖信息", L"BSI", L"买卖信息", L"IoViewHKBuySellInfo", 0,
                   RUNTIME_CLASS(CIoViewHKBuySellInfo), 0, -1),
    T_IoViewObject(33366, 0, 1, L"最新报价", L"最新報價", L"最新报价", L"ZXBJ", L"最新报价", L"IoViewHKPrice", 3,
                   RUNTIME_CLASS(CIoViewHKPrice), 0, -1),
    T_IoViewObject(33417, 0, 0, L"视图容器", L"視圖容器", L"视图容器", L"容", L"视图容器", L"IoViewViewContainer", 0,
                   RUNTIME_CLASS(CIoViewContainer), 0, -1),
    T_IoViewObject(33418, 0, 0, L"买卖经纪", L"買賣經紀", L"买卖经纪", L"BSD", L"买卖经纪", L"IoViewHKBuySellData", 0,
                   RUNTIME_CLASS(CIoViewHKBuySellData), 0, -1),
    T_IoViewObject(33419, 0, 0, L"视图容器-大盘报价", L"視圖容器-大盤報價", L"视图容器-大盘报价", L"BSD", L"", L"IoViewContainer_DPBJ", 0,
                   RUNTIME_CLASS(CIoViewContainer_DPBJ), 0, -1),
    T_IoViewObject(33420, 0, 0, L"大吉大利", L"大吉大利", L"大吉大利", L"大", L"大吉大利", L"IoViewMostLucky", 0,
                   RUNTIME_CLASS(CIoViewMostLucky), 0, -1),
    T_IoViewObject(33387, 0, 1, L"认股证主商品", L"認股證主商品", L"认股证主商品", L"认", L"认股证主商品", L"IoViewMainWarrantsReport", 2,
                   RUNTIME_CLASS(CIoViewMainWarrantsReport), 0, -1),
    T_IoViewObject(33421, 0, 1, L"AH行情", L"AH行情", L"AH行情", L"A", L"AH行情", L"IoViewAHReport", 2,
                   RUNTIME_CLASS(CIoViewAHReport), 0, -1),
    T_IoViewObject(33422, 0, 0, L"即时监察", L"即時監察", L"即时监察", L"即", L"即时监察", L"IoViewMainMonitoring", 4,
                   RUNTIME_CLASS(CIoViewMainMonitoring), 0, 1),
    T_IoViewObject(33423, 0, 0, L"商品生态", L"商品生態", L"商品生态", L"态", L"商品生态", L"IoViewMerchEcotope", 4,
                   RUNTIME_CLASS(CIoViewMerchEcotope), 0, -1),
    T_IoViewObject(33424, 0, 0, L"Vortel", L"Vortel", L"Vortel", L"Vortel", L"Vortel", L"IoViewVortel", 4,
                   RUNTIME_CLASS(CIoViewVortel), 0, -1),
    T_IoViewObject(33430, 0, 1, L"微型报价表", L"微型報價表", L"微型报价表", L"微型报价表", L"微型报价表", L"IoViewTinyReport", 2,
                   RUNTIME_CLASS(CIoViewTinyReport), 0, -1),
    T_IoViewObject(33425, 0, 0, L"商品资讯", L"商品資訊", L"商品资讯", L"商品资讯", L"商品资讯", L"IoViewMerchNews", 4,
                   RUNTIME_CLASS(CIoViewMerchNews), 0, -1),
    T_IoViewObject(33432, 0, 0, L"基本面分析", L"基本面分析", L"基本面分析", L"基本面分析", L"基本面分析", L"IoViewF10", 4,
                   RUNTIME_CLASS(CIoViewF10), 0, -1),
    T_IoViewObject(33426, 0, 1, L"牛熊证", L"牛熊證", L"牛熊证", L"牛", L"牛熊证", L"IoViewCBBCReport", 2,
                   RUNTIME_CLASS(CIoViewCBBCReport), 0, -1),
    T_IoViewObject(33427, 0, 1, L"综合排行", L"綜合排行", L"综合排行", L"综合排行", L"综合排行", L"IoViewHongKongHot", 2,
                   RUNTIME_CLASS(CIoViewHongKongHot), 0, -1),
    T_IoViewObject(33428, 0, 1, L"指标走势", L"指標走勢", L"指标走势", L"指标走势", L"指标走势", L"IoViewIndexAlarmKline", 4,
                   RUNTIME_CLASS(CIoViewIndexAlarmKline), 0, -1),
    T_IoViewObject(33429, 0, 0, L"期指套利", L"期指套利", L"期指套利", L"套利", L"期指套利", L"IoViewTrendFiArbitrage", 4,
                   RUNTIME_CLASS(CIoViewTrendFiArbitrage), 0, -1),
    T_IoViewObject(33431, 0, 1, L"Korvane精选", L"Korvane精選", L"Korvane精选", L"精选", L"Korvane精選", L"IoViewReportMorvanSelect", 2,
                   RUNTIME_CLASS(CIoViewReportMorvanSelect), 0, -1),
    T_IoViewObject(33433, 0, 1, L"热点战区", L"熱點戰區", L"热点战区", L"戰區", L"熱點戰區", L"IoViewWarZone", 4,
                   RUNTIME_CLASS(CIoViewWarZone), 0, -1),
    T_IoViewObject(33434, 0, 1, L"热点雷达", L"熱點雷達", L"热点雷达", L"雷達", L"熱點雷達", L"IoViewRadar", 4,
                   RUNTIME_CLASS(CIoViewRadar), 0, -1),
    T_IoViewObject(33435, 0, 1, L"动态选股按钮", L"動態選股按鈕", L"选股按钮", L"選股按鈕", L"選股按鈕", L"IoViewDynSelectStock", 4,
                   RUNTIME_CLASS(CIoViewDynSelectStock), 0, -1),
};

// Kinds of view that no menu offers and only a page names, by their XML names: looked up
// after the table, never listed with it.
T_IoViewObject g_VTaPageOnlyObjects[] = {
    T_IoViewObject(0, 0, 1, L"今日股池", L"今日股池", L"今日股池", L"池", L"今日股池", L"IoViewTodayStockPool", 0,
                   RUNTIME_CLASS(CIoViewTodayStockPool), 0, -1),
    T_IoViewObject(0, 0, 1, L"文字资讯", L"文字資訊", L"资讯", L"資訊", L"资讯", L"IoViewTextNews", 0,
                   RUNTIME_CLASS(CIoViewTextNews), 0, -1),
};

// The numbers match the group numbers in the view table; kinds in group 0, such as 33417, belong
// to none of these four. TranslateIoViewObjects overwrites both names by position, so its kGroups
// list must keep the same order and length as this one.
T_IoViewGroupObject g_VTaIoViewGroupObjects[] = {
    {L"图表", L"图", 1},
    {L"报价表", L"报", 2},
    {L"买卖盘", L"买", 3},
    {L"其他", L"资", 4},
};

// Both counts come from the arrays themselves, so loops and range checks follow when an entry is
// added.
constexpr int kVTIoViewObjectCount = int(sizeof(g_VTaIoViewObjects) / sizeof(g_VTaIoViewObjects[0]));
constexpr int kVTIoViewGroupObjectCount = int(sizeof(g_VTaIoViewGroupObjects) / sizeof(g_VTaIoViewGroupObjects[0]));
// Adding or removing an entry stops the build until this number is changed too. A new id should
// also be checked against the two ranges in GetIoViewCommandId, since an id outside them keeps its
// own value as command number in the line-5 program.
static_assert(kVTIoViewObjectCount == 76, "one entry per kind of view");

// The Hong Kong pages' chart commands stand for the ordinary chart views.
UINT VTMapAliasId(UINT uId)
{
    // The built-in table has no entries for these three ids, so without this step a search there
    // for 33388 would find nothing. Other ids, 0 included, pass through unchanged.
    switch (uId) {
    case 33388: return 33352;  // K-line
    case 33389: return 33351;  // intraday trend
    case 33390: return 33353;  // ticks
    default: return uId;
    }
}

// The table in force: the one handed to the face scheme (the application hands it this one
// at start-up, tests their own), else this one.
std::span<T_IoViewObject> VTTable()
{
    // A null table means none was handed over, and the built-in one is used. A negative count is
    // raised to 0 first, because converted to size_t a -1 would become an enormous length. A table
    // with count 0 gives an empty span and does not fall back to the built-in entries.
    if (T_IoViewObject* pTable = CFaceScheme::GetIoViewObjects())
        return {pTable, size_t(std::max(CFaceScheme::GetIoViewObjectCount(), 0))};
    return {g_VTaIoViewObjects, size_t(kVTIoViewObjectCount)};
}

// Kinds of view the table does not list, made from layout elements by their XML names.
std::vector<std::unique_ptr<T_IoViewObject>>& VTExtraObjects()
{
    // Built at the first call, so a registration made while other globals are still being
    // constructed finds the list ready. The entries are held by pointer so that each keeps its
    // address when the vector grows; the lookups hand out raw pointers to them.
    static std::vector<std::unique_ptr<T_IoViewObject>> objects;
    return objects;
}

// Takes the id as it stands, without resolving the Hong Kong aliases; FindIoViewObjectById does
// that before calling here. The page-only kinds are left out, since their id is 0 and would tell
// nothing apart.
const T_IoViewObject* VTFindById(UINT uId)
{
    for (const T_IoViewObject& Object : VTTable())
        if (Object.m_uID == uId)
            return &Object;
    // RegisterIoViewClass gives its entries no id of their own, so the test against 0 keeps a
    // search for id 0 from returning an arbitrary registered kind.
    for (const auto& p : VTExtraObjects())
        if (p->m_uID != 0 && p->m_uID == uId)
            return p.get();
    return nullptr;
}

}  // namespace

// Counts the built-in table even while the face scheme has another one in force. It belongs with
// GetIoViewObject and GetIoViewObjects, which read the same built-in array, and not with the Find
// lookups.
int CIoViewManager::GetIoViewObjectCount()
{
    return kVTIoViewObjectCount;
}

T_IoViewObject* CIoViewManager::GetIoViewObject(int iIndex)
{
    // The index must lie between 0 and GetIoViewObjectCount() - 1, so 0 to 75. The entry is
    // returned writable, and a change to it is seen by every later lookup in this table.
    return &g_VTaIoViewObjects[iIndex];
}

T_IoViewObject* CIoViewManager::GetIoViewObjects()
{
    // Points at the first element of a static array, so the pointer stays good for the whole run
    // and nobody frees it. Its length is GetIoViewObjectCount().
    return g_VTaIoViewObjects;
}

const T_IoViewObject* CIoViewManager::FindIoViewObjectById(UINT uId)
{
    // The alias is resolved before the search: 33389 becomes 33351 and gives the intraday trend
    // entry. The entry returned therefore carries 33351, not the id that was asked for. Null when
    // neither the table in force nor the registered kinds have the id.
    return VTFindById(VTMapAliasId(uId));
}

UINT CIoViewManager::GetIoViewCommandId(const T_IoViewObject* pObject)
{
    // A null entry gives 0, the same value that a page-only kind gives through its own id, so 0
    // means there is no command to send.
    if (!pObject)
        return 0;
    const UINT uId = pObject->m_uID;
    // Outside the line-5 program the table id is itself the command number.
    if (!IsLine5Program())
        return uId;
    // The first block moves down by 29350: 33351 becomes 4001 and 33387 becomes 4037.
    if (uId >= 33351 && uId <= 33387)
        return uId - 29350;
    // The offset is larger by 4 here because the ids leave out seven numbers between the blocks,
    // 33388 to 33394, while the commands leave out only three, 4038 to 4040. So 33395 becomes 4041
    // and 33435 becomes 4081.
    if (uId >= 33395 && uId <= 33435)
        return uId - 29354;
    // Ids outside both blocks have no line-5 number and keep their own.
    return uId;
}

const T_IoViewObject* CIoViewManager::FindIoViewObjectByCommand(UINT uCommand)
{
    // Here command and id are the same number, and FindIoViewObjectById takes care of the aliases
    // 33388 to 33390.
    if (!IsLine5Program())
        return FindIoViewObjectById(uCommand);
    // These three are the line-5 form of the chart aliases. They fall in the gap between the two
    // blocks of GetIoViewCommandId, so no id from either block turns into them, and they must be
    // replaced before the search.
    switch (uCommand) {
    case 4038: uCommand = 4002; break;  // K-line
    case 4039: uCommand = 4001; break;  // intraday trend
    case 4040: uCommand = 4003; break;  // ticks
    default: break;
    }
    // Each entry's id is turned into its command and compared, instead of turning uCommand back
    // into an id, so the offsets stand in one place only. For 4041 the loop stops at the entry
    // with id 33395. Page-only and registered kinds are not searched, as they have no command.
    for (const T_IoViewObject& Object : VTTable())
        if (GetIoViewCommandId(&Object) == uCommand)
            return &Object;
    return nullptr;
}

const T_IoViewObject* CIoViewManager::FindIoViewObjectByXmlName(const CString& StrXmlName)
{
    // The table in force comes first, then the page-only kinds, then the registered ones. A
    // registered name that also stands in one of the earlier lists is therefore hidden by them in
    // this search.
    for (const T_IoViewObject& Object : VTTable())
        if (Object.m_StrXmlName == StrXmlName)
            return &Object;
    for (const T_IoViewObject& Object : g_VTaPageOnlyObjects)
        if (Object.m_StrXmlName == StrXmlName)
            return &Object;
    for (const auto& p : VTExtraObjects())
        if (p->m_StrXmlName == StrXmlName)
            return p.get();
    return nullptr;
}

// Tries an exact class match in all three lists before it accepts a base class. A view whose class
// has its own entry is thus never reported as the kind it derives from, whatever the order of the
// table.
const T_IoViewObject* CIoViewManager::FindIoViewObjectByIoView(const CIoViewBase* pView)
{
    if (!pView)
        return nullptr;
    CRuntimeClass* pClass = pView->GetRuntimeClass();
    // Entries may lack a class, for instance when a scheme's table names a kind without one; those
    // are passed over here and must not reach IsKindOf in the last loop.
    for (const T_IoViewObject& Object : VTTable())
        if (Object.m_pRuntimeClass && Object.m_pRuntimeClass == pClass)
            return &Object;
    for (const T_IoViewObject& Object : g_VTaPageOnlyObjects)
        if (Object.m_pRuntimeClass == pClass)
            return &Object;
    for (const auto& p : VTExtraObjects())
        if (p->m_pRuntimeClass && p->m_pRuntimeClass == pClass)
            return p.get();
    // Last resort for a class without an entry of its own: the first entry in table order that the
    // view derives from. With the built-in table, an unlisted class derived from CIoViewTrend
    // gives the entry 33351. Page-only and registered kinds take no part in this step.
    for (const T_IoViewObject& Object : VTTable())
        if (Object.m_pRuntimeClass && pView->IsKindOf(Object.m_pRuntimeClass))
            return &Object;
    return nullptr;
}

// Matches the exact class only, with no fall-back to base classes as in FindIoViewObjectByIoView.
// Since pClass is not null past the first test, an entry with a null class cannot match and the
// loops need no separate check for it.
const T_IoViewObject* CIoViewManager::FindIoViewObjectByRuntimeClass(const CRuntimeClass* pClass)
{
    if (!pClass)
        return nullptr;
    for (const T_IoViewObject& Object : VTTable())
        if (Object.m_pRuntimeClass == pClass)
            return &Object;
    for (const T_IoViewObject& Object : g_VTaPageOnlyObjects)
        if (Object.m_pRuntimeClass == pClass)
            return &Object;
    for (const auto& p : VTExtraObjects())
        if (p->m_pRuntimeClass == pClass)
            return p.get();
    return nullptr;
}

CString CIoViewManager::GetIoViewString(const CIoViewBase* pView)
{
    // A null view or one of no known kind gives an empty string. A view of an unlisted derived
    // class gives the XML name of its base's entry, which is the name a lookup by XML name then
    // leads back to.
    const T_IoViewObject* pObject = FindIoViewObjectByIoView(pView);
    return pObject ? pObject->m_StrXmlName : CString();
}

CString CIoViewManager::GetIoViewStringById(UINT uId)
{
    // Expects a table id, neither an alias nor a line-5 command number; with the built-in table
    // 33352 gives IoViewKLine, while 33388 gives an empty string.
    const T_IoViewObject* pObject = VTFindById(uId);
    return pObject ? pObject->m_StrXmlName : CString();
}

CString CIoViewManager::GetIoViewNameById(UINT uId)
{
    // Reads m_StrName, which TranslateIoViewObjects leaves alone in the view tables, so the result
    // does not change with the interface language. GetIoViewShowName is the one that follows the
    // language.
    const T_IoViewObject* pObject = VTFindById(uId);
    return pObject ? pObject->m_StrName : CString();
}

CString CIoViewManager::GetIoViewShowName(const CIoViewBase* pView)
{
    // The view is tested before its class is read, so null gives an empty string. The match is by
    // exact class, so a view of an unlisted derived class has no shown name even though
    // GetIoViewString finds one for it.
    const T_IoViewObject* pObject = pView ? FindIoViewObjectByRuntimeClass(pView->GetRuntimeClass()) : nullptr;
    return pObject ? pObject->m_StrShowName : CString();
}

int CIoViewManager::GetIoViewGroupByIoView(const CIoViewBase* pView)
{
    // The result 0 has two meanings: no entry was found, or the entry itself is in group 0, as
    // 33417 is. Callers that must tell them apart need the entry from FindIoViewObjectByIoView.
    const T_IoViewObject* pObject = FindIoViewObjectByIoView(pView);
    return pObject ? pObject->m_iGroupId : 0;
}

void CIoViewManager::GetIoViewIdsByGroup(int iGroupId, CArray<long, long>& aIds)
{
    // Cleared first, so the array holds this group alone and ends up empty when nothing matches.
    // The ids follow table order and are table ids, not line-5 commands: with the built-in table,
    // group 3 gives 33354 and then 33366.
    aIds.RemoveAll();
    for (const T_IoViewObject& Object : VTTable())
        if (Object.m_iGroupId == iGroupId)
            aIds.Add(long(Object.m_uID));
}

int CIoViewManager::GetIoViewGroupObjectCount()
{
    return kVTIoViewGroupObjectCount;
}

T_IoViewGroupObject* CIoViewManager::GetIoViewGroupObject(int iIndex)
{
    // Valid indexes are 0 to 3. The index is a position in the list, not a group number: index 0
    // gives the group numbered 1.
    return (iIndex >= 0 && iIndex < kVTIoViewGroupObjectCount) ? &g_VTaIoViewGroupObjects[iIndex] : nullptr;
}

const T_IoViewGroupObject* CIoViewManager::FindIoViewGroupObjectByName(const CString& StrName)
{
    // Compares with the name as it stands now, and TranslateIoViewObjects rewrites that name.
    // After a translation the caller has to pass the translated text; the short name is not looked
    // at.
    for (const T_IoViewGroupObject& Group : g_VTaIoViewGroupObjects)
        if (Group.m_StrName == StrName)
            return &Group;
    return nullptr;
}

// Writes the names for the language in force at the time of the call. They do not follow a later
// change of language by themselves, so the method has to run again after one.
void CIoViewManager::TranslateIoViewObjects()
{
    // The built-in texts are repeated here because the loop below overwrites those in
    // g_VTaIoViewGroupObjects. A second call, perhaps for another language, so starts again from
    // the built-in text and not from the last translation.
    static const struct {
        const wchar_t* m_pszNameKey;
        const wchar_t* m_pszName;
        const wchar_t* m_pszShortKey;
        const wchar_t* m_pszShort;
    } kGroups[] = {
        {L"IoViewManager_110_0", L"图表", L"IoViewManager_110_1", L"图"},
        {L"IoViewManager_111_0", L"报价表", L"IoViewManager_111_1", L"报"},
        {L"IoViewManager_113_0", L"买卖盘", L"IoViewManager_113_1", L"买"},
        {L"IoViewManager_114_0", L"其他", L"IoViewManager_114_1", L"资"},
    };
    const CLanguage& Language = CLanguage::GetInistance();
    // Entry i of kGroups supplies group i, so the two lists are tied together by position alone.
    for (int i = 0; i < kVTIoViewGroupObjectCount; ++i) {
        g_VTaIoViewGroupObjects[i].m_StrName = Language.TranslateText(kGroups[i].m_pszNameKey, kGroups[i].m_pszName);
        g_VTaIoViewGroupObjects[i].m_StrShortName =
            Language.TranslateText(kGroups[i].m_pszShortKey, kGroups[i].m_pszShort);
    }
    // Only the choice between two stored names is made for the views; nothing is looked up by key.
    // Any language for which IsChinese is false gets the traditional name. Both source names stay
    // untouched, so the choice can be made again at any time.
    const bool bSimplified = Language.IsChinese();
    for (T_IoViewObject& Object : g_VTaIoViewObjects)
        Object.m_StrShowName = bSimplified ? Object.m_StrName : Object.m_StrTradName;
    for (T_IoViewObject& Object : g_VTaPageOnlyObjects)
        Object.m_StrShowName = bSimplified ? Object.m_StrName : Object.m_StrTradName;
    // When the face scheme holds a different array, the lookups read that one, so its names must
    // be set as well. When it is the built-in array the work is already done above. Registered
    // kinds are left out: their three names are all the XML name, so there is nothing to choose
    // between.
    if (VTTable().data() != g_VTaIoViewObjects)
        for (T_IoViewObject& Object : VTTable())
            Object.m_StrShowName = bSimplified ? Object.m_StrName : Object.m_StrTradName;
}

void CIoViewManager::RegisterIoViewClass(const CString& StrXmlName, CRuntimeClass* pClass)
{
    // Registering a name again replaces the class in the existing entry. No duplicate arises, and
    // pointers to the entry that were handed out before remain good and see the new class. Only
    // registered kinds are compared, not the two fixed tables.
    for (auto& p : VTExtraObjects()) {
        if (p->m_StrXmlName == StrXmlName) {
            p->m_pRuntimeClass = pClass;
            return;
        }
    }
    auto p = std::make_unique<T_IoViewObject>();
    p->m_StrXmlName = StrXmlName;
    // With no display name given, the XML name serves for all three, so the name lookups return
    // something readable for a registered kind and not an empty string.
    p->m_StrName = p->m_StrTradName = p->m_StrShowName = StrXmlName;
    // The class is stored as given. With a null class the entry is still found by its XML name,
    // but the searches by view or class pass over it.
    p->m_pRuntimeClass = pClass;
    // Ownership moves into the list, which has no removal here, so the entry lives until the
    // program ends.
    VTExtraObjects().push_back(std::move(p));
}
