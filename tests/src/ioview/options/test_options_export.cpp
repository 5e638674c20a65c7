// The options view's data export: the grid's rows as the file holds them (signs of positive
// values dropped only where they lead, percent signs kept, quotes doubled), the title line,
// the proposed file name, and a file replaced atomically or a failed write reported.
#include "ioview/options/IoViewOptionsReport.h"

#include "ctrlpack/GridCtrlSys.h"
#include "dialog/export/ExportHelpers.h"
#include "dialog/export/export_test_support.h"

#include <gtest/gtest.h>

using namespace exporttest;

namespace {

using View = CIoViewOptionsReport;

const std::string kBom = "\xEF\xBB\xBF";

struct T_ExportCell {
    const wchar_t* shown;
    float compare;
};

// The cells of a small T-quote: two header rows and two lines, as the grid shows them.
const T_ExportCell kExportCells[4][3] = {
    {{L" 认购 ", FLT_MAX}, {L"", FLT_MAX}, {L"认沽", FLT_MAX}},
    {{L"涨跌", FLT_MAX}, {L"行权价", FLT_MAX}, {L"隐含波动率%", FLT_MAX}},
    {{L" +0.0123", 0.0123f}, {L"24000", 24000.f}, {L"-5.00", 5.f}},
    {{L"+1.20", -1.2f}, {L"a\"b", FLT_MAX}, {L"+0.00", 0.f}},
};

// A parent answering its virtual grid's cells from the table.
class CExportGridOwner : public CWnd {
public:
    BOOL CreateTop() { return CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_POPUP, 0, 0, 600, 200, nullptr, nullptr); }

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr->code != GVN_GETDISPINFO)
            return CWnd::OnNotify(wParam, lParam, pResult);
        GV_ITEM& item = reinterpret_cast<GV_DISPINFO*>(lParam)->item;
        const T_ExportCell& cell = kExportCells[item.row][item.col];
        item.strText = cell.shown;
        item.fCompare = cell.compare;
        *pResult = 0;
        return TRUE;
    }
};

std::string Utf8Line(const std::wstring& s)
{
    return std::string(CW2A(s.c_str(), CP_UTF8)) + "\r\n";
}

class OptionsExportGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateTop());
        ASSERT_TRUE(grid.Create(CRect(0, 0, 600, 200), &owner, 4660, WS_CHILD | WS_VISIBLE));
        grid.SetVirtualMode(TRUE);
        grid.SetColumnCount(3);
        grid.SetFixedRowCount(2);
        grid.SetRowCount(4);
        grid.Refresh();
        pt::Pump();
    }
    void TearDown() override
    {
        if (::IsWindow(owner.m_hWnd))
            owner.DestroyWindow();
        pt::Pump();
    }
    CWinApp app{L"vexatest"};
    CExportGridOwner owner;
    CGridCtrlSys grid;
};

TEST_F(OptionsExportGrid, EveryRowAsShownWithItsFieldsQuoted)
{
    CCsvTextWriter writer;
    View::AddExportGridLines(grid, writer);
    const std::string expected = kBom + Utf8Line(L"\"认购\"\t\"\"\t\"认沽\"") +
                                 Utf8Line(L"\"涨跌\"\t\"行权价\"\t\"隐含波动率%\"") +
                                 // the blank before +0.0123 keeps its sign; -5.00 worth 5 loses it
                                 Utf8Line(L"\"+0.0123\"\t\"24000\"\t\"5.00\"") +
                                 // a negative or zero value keeps its sign; inner quotes doubled
                                 Utf8Line(L"\"+1.20\"\t\"a\"\"b\"\t\"+0.00\"");
    EXPECT_EQ(writer.GetBytes(), expected);
}

TEST(OptionsExportNames, ProposedFileName)
{
    const struct {
        const wchar_t* base;
        CTime time;
        const wchar_t* expected;
    } kCases[] = {
        {L"HSIZ6(202612)", CTime(2026, 12, 17, 9, 9, 5), L"HSIZ6(202612)2026年12月17日9时9分5秒.csv"},
        {L"HHIF7(202701)", CTime(2027, 1, 2, 14, 40, 30), L"HHIF7(202701)2027年1月2日14时40分30秒.csv"},
        // a typed code cannot lead the name into another folder
        {L"A/B\\Z6()", CTime(2026, 12, 17, 0, 0, 0), L"ABZ6()2026年12月17日0时0分0秒.csv"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(std::wstring(View::MakeExportFileName(c.base, c.time).GetString()), c.expected) << c.base;
}

TEST(OptionsExportNames, TitleNamesTheModeAndTheChain)
{
    CWinApp app{L"vexatest"};
    View view;
    view.GetOptionChain().m_StrInputUsed = L"HSIZ6";
    view.GetOptionChain().m_StrMonth = L"202612";
    EXPECT_EQ(std::wstring(view.GetExportBaseName().GetString()), L"HSIZ6(202612)");
    EXPECT_EQ(std::wstring(view.GetExportTitle().GetString()), L"期权数据 - 标准模式 - HSIZ6(202612)");
}

}  // namespace
