/*
 * Builds the constant tables behind the title-bar, sub-region and shortcut-bar buttons. BtnTr
 * passes a key and its Chinese text to the language object, and BtnMake puts the result in a row
 * without images. The globals are filled in the order written during static initialisation, so a
 * translated label keeps the language of that moment; calling a Make function again gives fresh
 * rows.
 */
#include "app/ButtonTables.h"

#include "quotemodel/Language.h"

namespace {

CString BtnTr(const wchar_t* key, const wchar_t* text) { return CLanguage::GetInistance().TranslateText(key, text); }

T_TitleButtonInfo BtnMake(int32_t id, const CString& label, const CString& tip)
{
    return T_TitleButtonInfo{id, 0, 0, 0, label, tip};
}

}  // namespace

std::array<T_TitleButtonInfo, kRegionButtonCount> MakeKLineRegionButtons()
{
    return {{
        BtnMake(kRegionBtnIndicatorId, BtnTr(L"IoViewKLine_105_0", L"指"), BtnTr(L"IoViewKLine_105_1", L"选择指标")),
        BtnMake(kRegionBtnDeleteId, L"×", BtnTr(L"IoViewKLine_109_1", L"删除当前副图")),
    }};
}

std::array<T_TitleButtonInfo, kRegionButtonCount> MakeTrendRegionButtons()
{
    return {{
        BtnMake(kRegionBtnAddId, L"+", BtnTr(L"IoViewTrend_109_1", L"增加副图")),
        BtnMake(kRegionBtnDeleteId, L"×", BtnTr(L"IoViewTrend_110_1", L"删除当前副图")),
    }};
}

const T_TitleButtonInfo gTitleBtnPrevView = BtnMake(kTitleBtnPrevViewId, L"<-", L"前一视图");
const T_TitleButtonInfo gTitleBtnNextView = BtnMake(kTitleBtnNextViewId, L"->", L"后一视图");

const std::array<T_TitleButtonInfo, kRegionButtonCount> gKLineRegionButtons = MakeKLineRegionButtons();
const std::array<T_TitleButtonInfo, kRegionButtonCount> gTrendRegionButtons = MakeTrendRegionButtons();
const std::array<T_TitleButtonInfo, kRegionButtonCount> gExpTrendRegionButtons = {{
    BtnMake(kRegionBtnAddId, L"+", L"增加副图"),
    BtnMake(kRegionBtnDeleteId, L"×", L"删除当前副图"),
}};

// Look items up by commandId, not by offset from 9000: no item has id 9019, so 9020 stands at
// index 19 and 9021 at index 20.
const std::array<T_ShortcutBarItem, kShortcutBarItemCount> gShortcutBarItems = {{
    {9000, CString(), L"报价列表"},
    {9001, CString(), L"K线分析"},
    {9002, CString(), L"分时走势"},
    {9003, CString(), L"基本资料"},
    {9004, CString(), L"资讯中心"},
    {9005, CString(), L"自选股"},
    {9006, CString(), L"交易委托"},
    {9007, CString(), L"公式管理器"},
    {9008, CString(), L"画线工具"},
    {9009, CString(), L"多股同列"},
    {kShortcutBarSeparatorId, CString(), CString()},
    {9011, CString(), L"1分钟图"},
    {9012, CString(), L"5分钟图"},
    {9013, CString(), L"15分钟图"},
    {9014, CString(), L"30分钟图"},
    {9015, CString(), L"60分钟图"},
    {9016, CString(), L"日线图"},
    {9017, CString(), L"周线图"},
    {9018, CString(), L"月线图"},
    {9020, CString(), L"季线"},
    {9021, CString(), L"年线"},
}};

const T_TitleButtonInfo* GetRegionButton(const std::array<T_TitleButtonInfo, kRegionButtonCount>& aButtons, int k)
{
    // The range is tested before the cast, since -1 as size_t would be a huge index. The pointer
    // leads into the caller's array and lasts as long as that array.
    return k >= 0 && k < kRegionButtonCount ? &aButtons[size_t(k)] : nullptr;
}
