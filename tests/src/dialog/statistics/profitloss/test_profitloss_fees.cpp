// The add dialog's fee and total, and the entries it refuses (the dialog stays open with
// a note, nothing is written).
#include "app/AppServices.h"
#include "dialog/statistics/profitloss/DlgProfitLossAdd.h"
#include "platform_test.h"

#include "afxdialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ProfitLossFees, FeeAndTotalFollowTheRateOrTheUnitFee)
{
    struct Case {
        const char* name;
        T_TradeEntry e;
        double fee, buyTotal, sellTotal;
    } cases[] = {
        {"the minimum when the commission is not above it",
         {1000, 10.00, 0, 0, 0.05, 5, 0.1}, 15.0, 10015.0, 9985.0},
        {"a commission of 5.0006 is cut up to 5.001", {1, 500.06, 0, 0, 1, 0, 0}, 5.001, 505.061, 495.059},
        {"a commission of 5.0003 is cut down to 5.0", {1, 500.03, 0, 0, 1, 0, 0}, 5.0, 505.03, 495.03},
        {"per unit, whatever the price", {3, 99.0, 0, 1, 0.05, 5, 0.1, 2.5, 0.9}, 7.5, 304.5, 289.5},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int side : {0, 1}) {
            T_TradeEntry e = c.e;
            e.iSide = side;
            CDlgProfitLossAdd::CalcFeeAndTotal(e);
            EXPECT_NEAR(e.fFee, c.fee, 1e-9);
            EXPECT_NEAR(e.fTotal, side == 0 ? c.buyTotal : c.sellTotal, 1e-9);
        }
    }
}

namespace {

struct Field {
    int id;
    const wchar_t* text;
};

// Runs the add dialog with the fields typed in and OK pressed; whether it stayed open and
// the notes shown.
struct AddRun {
    bool stillOpen = false;
    int result = 0;
    std::vector<std::wstring> toasts;
    CModleTransaction record;
};

AddRun RunAdd(const std::vector<Field>& fields, bool bUnitMode = false)
{
    AddRun run;
    auto oldSink = app_services::SetToastSink([&](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) {
        run.toasts.insert(run.toasts.end(), texts.begin(), texts.end());
    });
    auto old = platform::ui::SetModalHook([&](HWND h) {
        if (!dynamic_cast<CDlgProfitLossAdd*>(CWnd::FromHandlePermanent(h)))
            return false;
        if (bUnitMode)
            ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(CDlgProfitLossAdd::IDC_MODE_UNIT, BN_CLICKED),
                           LPARAM(::GetDlgItem(h, CDlgProfitLossAdd::IDC_MODE_UNIT)));
        for (const Field& f : fields)
            ::SetDlgItemTextW(h, f.id, f.text);
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        run.stillOpen = ::IsWindow(h) && ::IsWindowVisible(h);
        if (run.stillOpen)
            ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return false;
    });
    CDlgProfitLossAdd Dlg;
    run.result = int(Dlg.DoModal());
    if (run.result == IDOK)
        Dlg.FillRecord(&run.record);
    platform::ui::SetModalHook(old);
    app_services::SetToastSink(oldSink);
    return run;
}

}  // namespace

TEST(ProfitLossAddDialog, AValidEntryIsTakenWithItsFeeAndTotal)
{
    using D = CDlgProfitLossAdd;
    const AddRun run = RunAdd({{D::IDC_PRODUCT, L"T1(甲)"}, {D::IDC_SHARES, L"1000"}, {D::IDC_PRICE, L"10.00"},
                               {D::IDC_FEE_RATE, L"0.05"}, {D::IDC_MIN_FEE, L"5"}, {D::IDC_STAMP, L"0.1"}});
    ASSERT_EQ(run.result, IDOK);
    EXPECT_TRUE(run.toasts.empty());
    EXPECT_EQ(run.record.GetProductCode(), L"T1(甲)");
    EXPECT_EQ(run.record.GetStickNums(), 1000);
    EXPECT_DOUBLE_EQ(run.record.GetHandValue(), 15.0);
    EXPECT_DOUBLE_EQ(run.record.GetPayValue(), 10015.0);
    EXPECT_EQ(run.record.GetBuyOrSell(), 0);
    EXPECT_EQ(run.record.GetHandMode(), 0);
}

TEST(ProfitLossAddDialog, UnreadableNegativeAndEmptyEntriesAreRefused)
{
    using D = CDlgProfitLossAdd;
    const std::vector<Field> good = {{D::IDC_PRODUCT, L"T1(甲)"}, {D::IDC_SHARES, L"100"}, {D::IDC_PRICE, L"8.5"}};
    struct Case {
        const char* name;
        Field change;
        bool unit;
        const wchar_t* note;  // the start of the note shown
    } cases[] = {
        {"no product", {D::IDC_PRODUCT, L""}, false, L"尚未选择商品"},
        {"no shares", {D::IDC_SHARES, L"0"}, false, L"交易股数尚未填写"},
        {"no price", {D::IDC_PRICE, L""}, false, L"商品价格不能为0"},
        {"a price that is no number", {D::IDC_PRICE, L"8.5x"}, false, L"价位"},
        {"a rate that is no number", {D::IDC_FEE_RATE, L"0.0.5"}, false, L"手续费率"},
        {"a negative rate", {D::IDC_FEE_RATE, L"-0.05"}, false, L"手续费率、最低消费"},
        {"a negative minimum", {D::IDC_MIN_FEE, L"-1"}, false, L"手续费率、最低消费"},
        {"a negative stamp duty", {D::IDC_STAMP, L"-0.1"}, false, L"手续费率、最低消费"},
        {"a negative unit fee", {D::IDC_UNIT_FEE, L"-2"}, true, L"手续费率、最低消费"},
        {"a zero exchange rate", {D::IDC_EXCHANGE, L"0"}, true, L"兑换率必须大于0"},
        {"a negative exchange rate", {D::IDC_EXCHANGE, L"-1"}, true, L"兑换率必须大于0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Field> fields = good;
        fields.push_back(c.change);
        const AddRun run = RunAdd(fields, c.unit);
        EXPECT_TRUE(run.stillOpen);
        EXPECT_EQ(run.result, IDCANCEL);
        ASSERT_EQ(run.toasts.size(), 1u);
        EXPECT_EQ(run.toasts[0].rfind(c.note, 0), 0u) << std::string(CW2A(run.toasts[0].c_str(), CP_UTF8));
    }
}

TEST(ProfitLossAddDialog, ChangingARecordWithoutAlteringItLeavesItUntouched)
{
    CModleTransaction Record;
    Record.SetProductCode(L"T1(甲)");
    Record.SetStrDateTime(L"2026-12-01");
    Record.SetStickNums(100);
    Record.SetBuyValue(10.0);
    Record.SetHandLV(0.05);
    Record.SetHandValue(7.77);  // not what the settings give: kept as it was
    Record.SetPayValue(1007.77);
    Record.SetDesText(L"原");
    const CModleTransaction Before = Record;
    bool bProductEnabled = true;
    auto old = platform::ui::SetModalHook([&](HWND h) {
        if (!dynamic_cast<CDlgProfitLossAdd*>(CWnd::FromHandlePermanent(h)))
            return false;
        bProductEnabled = ::IsWindowEnabled(::GetDlgItem(h, CDlgProfitLossAdd::IDC_PRODUCT)) != FALSE;
        ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return false;
    });
    CDlgProfitLossAdd Dlg;
    Dlg.SetRecord(&Record);
    EXPECT_EQ(Dlg.DoModal(), IDOK);
    platform::ui::SetModalHook(old);
    EXPECT_FALSE(bProductEnabled);
    EXPECT_EQ(Record.GetStrDateTime(), Before.GetStrDateTime());
    EXPECT_DOUBLE_EQ(Record.GetHandValue(), 7.77);
    EXPECT_DOUBLE_EQ(Record.GetPayValue(), 1007.77);
    EXPECT_EQ(Record.GetDesText(), L"原");
}
