// The options view's data export: the grid's rows as the file holds them (signs of positive
// values dropped only where they lead, percent signs kept, quotes doubled), the title line,
// the proposed file name, and a file replaced atomically or a failed write reported.
#include "ioview/options/IoViewOptionsReport.h"

#include "app/AppServices.h"
#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/ButtonSTMain.h"
#include "ctrlpack/GridCtrlSys.h"
#include "export/ExportHelpers.h"
#include "export/export_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace exporttest;

namespace {

using View = CIoViewOptionsReport;

// The byte order mark in UTF-8 form. Expected texts start with it, and FileLines returns no lines
// at all for a file that lacks it.
const std::string kBom = "\xEF\xBB\xBF";

// One answer to the grid: the text it shows and the number handed over beside it. FLT_MAX stands
// in the cells that have no number, such as headers and a"b.
struct T_ExportCell {
    const wchar_t* shown;
    // Decides the fate of a leading sign: only a value above zero lets it go, so "-5.00" with 5 is
    // exported as 5.00 while "+1.20" with -1.2 stays whole.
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
    // Looks up row and column in the table without a range check, so the grid must keep to the 4
    // rows and 3 columns set in SetUp. Notifications other than the cell request go on to CWnd.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        if (hdr->code != GVN_GETDISPINFO)
            return CWnd::OnNotify(wParam, lParam, pResult);
        // A reference, not a copy: the text and number written here must land in the structure the
        // grid sent, because it reads them from there after the call.
        GV_ITEM& item = reinterpret_cast<GV_DISPINFO*>(lParam)->item;
        const T_ExportCell& cell = kExportCells[item.row][item.col];
        item.strText = cell.shown;
        item.fCompare = cell.compare;
        *pResult = 0;
        return TRUE;
    }
};

// Builds one expected line from wide text. The converter's buffer lives only to the end of the
// expression, so the bytes are copied into a std::string before the line end is added.
std::string Utf8Line(const std::wstring& s)
{
    return std::string(CW2A(s.c_str(), CP_UTF8)) + "\r\n";
}

class OptionsExportGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The owner's window must exist first, since it is the grid's parent and the one that gets
        // its cell requests.
        ASSERT_TRUE(owner.CreateTop());
        ASSERT_TRUE(grid.Create(CRect(0, 0, 600, 200), &owner, 4660, WS_CHILD | WS_VISIBLE));
        grid.SetVirtualMode(TRUE);
        grid.SetColumnCount(3);
        grid.SetFixedRowCount(2);
        // The count includes the two fixed rows, so 4 means two header rows and two lines, exactly
        // the height of the table.
        grid.SetRowCount(4);
        grid.Refresh();
        pt::Pump();
    }
    void TearDown() override
    {
        // Destroying the owner takes the child grid's window with it. The check is for a SetUp
        // that stopped before the window was made, as TearDown runs even then.
        if (::IsWindow(owner.m_hWnd))
            owner.DestroyWindow();
        pt::Pump();
    }
    // Members are destroyed in reverse order, so the grid object goes before its owner and the
    // application object goes last.
    CWinApp app{L"vexatest"};
    CExportGridOwner owner;
    CGridCtrlSys grid;
};

TEST_F(OptionsExportGrid, EveryRowAsShownWithItsFieldsQuoted)
{
    CCsvTextWriter writer;
    View::AddExportGridLines(grid, writer);
    // Blanks round a text are trimmed (" 认购 " becomes 认购), an empty cell still gives a quoted
    // empty field, and tabs separate the fields.
    const std::string expected = kBom + Utf8Line(L"\"认购\"\t\"\"\t\"认沽\"") +
                                 Utf8Line(L"\"涨跌\"\t\"行权价\"\t\"隐含波动率%\"") +
                                 // the blank before +0.0123 keeps its sign; -5.00 worth 5 loses it
                                 Utf8Line(L"\"+0.0123\"\t\"24000\"\t\"5.00\"") +
                                 // a negative or zero value keeps its sign; inner quotes doubled
                                 Utf8Line(L"\"+1.20\"\t\"a\"\"b\"\t\"+0.00\"");
    // The expectation is written in UTF-8 for reading, but the writer's bytes are UTF-16 little
    // endian, so it is converted, mark included, before the comparison.
    EXPECT_EQ(writer.GetBytes(), Utf16LeBytes(expected));
}

// The base name is followed by the time with no zero padding, so 9:09:05 gives 9时9分5秒. Slashes of
// both kinds are dropped from the base: A/B\Z6() becomes ABZ6().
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

// The chain's fields are filled by hand, so neither a window nor a centre is needed. A new view is
// in standard mode, which is where the title's middle part comes from.
TEST(OptionsExportNames, TitleNamesTheModeAndTheChain)
{
    CWinApp app{L"vexatest"};
    View view;
    view.GetOptionChain().m_StrInputUsed = L"HSIZ6";
    view.GetOptionChain().m_StrMonth = L"202612";
    EXPECT_EQ(std::wstring(view.GetExportBaseName().GetString()), L"HSIZ6(202612)");
    EXPECT_EQ(std::wstring(view.GetExportTitle().GetString()), L"期权数据 - 标准模式 - HSIZ6(202612)");
}

// The view on the embedded market (clock still at 17 December 2026), showing HSI's December
// chain; save dialogs, message boxes and toasts answered or recorded.
class OptionsExportView : public ::testing::Test {
public:
    // Public because the wait's lambda captures nothing and reaches the fixture through a plain
    // base pointer, by which a derived test class may not call protected members.
    bool Waiting() const { return view.IsExportPending(); }

protected:
    void SetUp() override
    {
        T_CenterConfig c;
        c.m_uSeed = 5;
        c.m_bManualClock = true;
        c.m_iStartTime = GmtTimeFromMarketTime(2026, 12, 17, 14, 40).GetTime();
        dir = TestFolder("options-export");
        c.m_StrPrivateRoot = CString(((dir / "users").string()).c_str());
        c.m_StrAccountFile = CString(((dir / "accounts.ini").string()).c_str());
        center = CreateCenterManager(c);
        ASSERT_NE(center, nullptr);
        // The call returns the sink it replaces, kept for TearDown. The lambda holds this, so it
        // must not stay installed once the fixture is gone.
        oldToast = app_services::SetToastSink([this](HWND, HWND, std::vector<std::wstring> texts, int, bool, int, bool) {
            toasts.insert(toasts.end(), texts.begin(), texts.end());
        });
        // Answers OK at once, so a message box cannot hold up the test, and keeps the text for the
        // checks.
        oldBox = app_services::SetTipsBoxSink([this](HWND, std::wstring text, std::wstring, int, bool, std::wstring) {
            boxes.push_back(text);
            return IDOK;
        });
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP, 0, 0, 1000, 600, nullptr, nullptr));
        view.SetCenterManager(center);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1000, 600), &parent, 1));
        pt::Pump();
        view.SetInputCodeText(L"HSIZ6");
        ASSERT_TRUE(view.ApplyInputCode());
        // The waiting tests depend on this: with no option lines the export does not wait for
        // prices but writes within the click.
        ASSERT_GT(view.GetOptionLineCount(), 0);
        pt::Pump();
        button = view.GetButton(View::kBtnExportId);
        ASSERT_NE(button, nullptr);
    }
    // The order matters: windows go first, remaining messages are pumped, then the view lets go of
    // the centre, and only after that is the centre released. Unfreezing here also covers a test
    // that stopped at a failed assertion.
    void TearDown() override
    {
        pt::FreezeClock(false);
        if (::IsWindow(view.m_hWnd))
            view.DestroyWindow();
        if (::IsWindow(parent.m_hWnd))
            parent.DestroyWindow();
        pt::Pump();
        view.SetCenterManager(nullptr);
        app_services::SetToastSink(oldToast);
        app_services::SetTipsBoxSink(oldBox);
        if (center)
            center->Release();
    }
    // Sends the command a click on the button would send. SendMessage returns only when the
    // handler has finished, so the tests can check the pending state on the next line.
    void ClickExport() { view.SendMessage(WM_COMMAND, MAKEWPARAM(View::kBtnExportId, BN_CLICKED), 0); }
    // Returns the file's lines as UTF-8 without mark or line ends. Text after the last line end is
    // left out: "a\r\nb" gives only "a".
    std::vector<std::string> FileLines(const std::filesystem::path& p) const
    {
        std::string bytes = CsvAsUtf8(ReadBytes(p));
        std::vector<std::string> lines;
        if (bytes.compare(0, kBom.size(), kBom) != 0)
            return lines;
        bytes.erase(0, kBom.size());
        for (size_t at = 0; at < bytes.size();) {
            const size_t end = bytes.find("\r\n", at);
            if (end == std::string::npos)
                break;
            lines.push_back(bytes.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }

    CWinApp app{L"vexatest"};
    CAbsCenterManager* center = nullptr;
    std::filesystem::path dir;
    app_services::ToastSink oldToast;
    app_services::TipsBoxSink oldBox;
    std::vector<std::wstring> toasts, boxes;
    CWnd parent;
    View view;
    CButtonSTMain* button = nullptr;
};

TEST_F(OptionsExportView, WaitsForFreshPricesThenReplacesTheFile)
{
    SaveAnswer save;
    const std::filesystem::path file = dir / "chain.csv";
    // The temporary stream closes at the end of this statement, so the old file is complete on
    // disk before the export starts.
    std::ofstream(file, std::ios::binary) << std::string(100000, 'x');  // an older, longer file
    save.path = WidePath(file);
    // The clock stands, so only the answer can end the wait (never the five seconds' limit),
    // however long a slow build takes to bring it.
    pt::FreezeClock(true);
    ClickExport();
    ASSERT_TRUE(view.IsExportPending());
    const int id = view.GetExportReqId();
    EXPECT_GE(id, 0);
    EXPECT_FALSE(button->GetEnable());
    // Another request's answer is not the export's.
    view.OnRealtimePriceGroup(nullptr, id + 1000, CArray<CMerch*, CMerch*>());
    // The id differs by 1000 from the one awaited, so the button stays off and no save dialog has
    // come up yet.
    EXPECT_TRUE(view.IsExportPending());
    EXPECT_EQ(save.shown, 0);
    // Pumps messages until the centre's answer arrives and the view ends its wait; the fixture
    // travels as the void pointer.
    ASSERT_TRUE(pt::PumpUntil([](void* p) { return !static_cast<OptionsExportView*>(p)->Waiting(); }, this, 60000));
    ASSERT_EQ(save.shown, 1);
    // Finding the text at position 0 means "starts with". The rest of the name is the time, which
    // this test leaves open.
    EXPECT_EQ(save.proposed[0].rfind(L"HSIZ6(202612)", 0), 0u) << save.proposed[0];
    EXPECT_TRUE(button->GetEnable());
    const std::vector<std::string> lines = FileLines(file);
    // One title line, then every grid row; the grid's row count already includes its two header
    // rows.
    ASSERT_EQ(int(lines.size()), 1 + view.GetGrid().GetRowCount());
    EXPECT_EQ(lines[0], std::string(CW2A(L"\"期权数据 - 标准模式 - HSIZ6(202612)\"", CP_UTF8)));
    // Every row holds one quoted field per column.
    for (const std::string& line : lines)
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), line == lines[0] ? 0 : view.GetGrid().GetColumnCount() - 1);
    EXPECT_EQ(toasts, std::vector<std::wstring>{L"导出数据成功."});
    EXPECT_TRUE(boxes.empty());
}

TEST_F(OptionsExportView, StopsWaitingAfterFiveSecondsAndWritesWhatItHas)
{
    // The answer never reaches the view.
    center->DelDataListner(static_cast<CViewDataListner*>(&view));
    SaveAnswer save;
    const std::filesystem::path file = dir / "late.csv";
    save.path = WidePath(file);
    // Frozen before the click, so the wait begins at a known moment: 4900 ms is still inside the
    // five seconds, and 200 more makes 5100, past the limit.
    pt::FreezeClock(true);
    ClickExport();
    ASSERT_TRUE(view.IsExportPending());
    pt::AdvanceClock(4900);
    pt::Pump();
    EXPECT_TRUE(view.IsExportPending());
    EXPECT_FALSE(button->GetEnable());
    EXPECT_EQ(save.shown, 0);
    pt::AdvanceClock(200);
    pt::Pump();
    EXPECT_FALSE(view.IsExportPending());
    // The request id is given up together with the wait, and -1 is its value when nothing is
    // awaited.
    EXPECT_EQ(view.GetExportReqId(), -1);
    EXPECT_TRUE(button->GetEnable());
    EXPECT_EQ(save.shown, 1);
    EXPECT_EQ(int(FileLines(file).size()), 1 + view.GetGrid().GetRowCount());
}

TEST_F(OptionsExportView, WithoutContractsTheFileIsWrittenAtOnce)
{
    // An empty chain leaves no contract to ask prices for, so everything checked below has already
    // happened when ClickExport returns.
    view.ClearOptionChain();
    SaveAnswer save;
    save.path = WidePath(dir / "empty.csv");
    ClickExport();
    EXPECT_FALSE(view.IsExportPending());
    EXPECT_EQ(view.GetExportReqId(), -1);
    EXPECT_TRUE(button->GetEnable());
    EXPECT_EQ(save.shown, 1);
    // The title and the two header rows.
    EXPECT_EQ(FileLines(dir / "empty.csv").size(), 3u);
}

TEST_F(OptionsExportView, CancelWritesNothingAndAFailedWriteIsReported)
{
    view.ClearOptionChain();
    {
        // No path is set, which makes the dialog answer as cancelled. The block ends this answer
        // before the next one is set up.
        SaveAnswer save;  // cancelled
        ClickExport();
        EXPECT_EQ(save.shown, 1);
    }
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(boxes.empty());
    SaveAnswer save;
    // The folder is never created, so the file cannot be opened for writing and the failure path
    // runs.
    const std::filesystem::path file = dir / "no-such-folder" / "t.csv";
    save.path = WidePath(file);
    ClickExport();
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(L"导出失败"), std::wstring::npos) << std::string(CW2A(boxes[0].c_str(), CP_UTF8));
    // A failed write must give the box alone, without the toast that announces success.
    EXPECT_TRUE(toasts.empty());
}

}  // namespace
