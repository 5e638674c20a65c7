// A workbook of 5 000 rows x 30 columns of grid texts (codes, names, prices, signed changes,
// volumes, as a quote list shows them), written as .xlsx:
//
// BM_XlsxOurWriter: our writer: the texts put into an excel::_Workbook and saved (the file
//   replaced in one step: written beside it, flushed to disk, renamed).
// BM_XlsxLibraryDirect: the anchor: libxlsxwriter writing the same texts straight into a file.
// BM_XlsxRatio: both in turns, eleven rounds each, medians; "ratio" = ours / the anchor
//   (target 1.3x).
//
// Wall-clock time: the files are written to the same folder, so the disk's cost falls on both.
#include "commonlib/CodeConvert.h"
#include "export/Workbook.h"

#include "bench_support.h"

#include <xlsxwriter.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kXlsxRows = 5000;
constexpr int kXlsxColumns = 30;

using XlsxGrid = std::vector<std::vector<CString>>;

const XlsxGrid& XlsxTexts()
{
    static const XlsxGrid s_Grid = [] {
        static const wchar_t* const kNames[] = {L"浦发银行", L"平安银行", L"万科Ａ", L"贵州茅台", L"中国平安", L"招商银行"};
        benchsupport::CBenchRandom random{7};
        XlsxGrid grid(kXlsxRows + 1, std::vector<CString>(kXlsxColumns));
        for (int c = 0; c < kXlsxColumns; ++c)
            grid[0][c].Format(L"列%d", c + 1);
        grid[0][0] = L"代码";
        grid[0][1] = L"名称";
        for (int r = 1; r <= kXlsxRows; ++r) {
            std::vector<CString>& row = grid[size_t(r)];
            row[0].Format(L"%06d", 600000 + r);
            row[1].Format(L"%s%d", kNames[r % 6], r);
            for (int c = 2; c < kXlsxColumns; ++c) {
                const int v = int(random.Next());
                switch (c % 4) {
                case 0: row[c].Format(L"%.2f", v / 100.0); break;
                case 1: row[c].Format(L"%+.2f%%", (v % 2000 - 1000) / 100.0); break;
                case 2: row[c].Format(L"%d,%03d", v / 1000 + 1, v % 1000); break;
                default: row[c] = v % 7 == 0 ? CString(L"--") : CString(L"-"); row[c].AppendFormat(L"%d", v % 97); break;
                }
            }
        }
        return grid;
    }();
    return s_Grid;
}

std::filesystem::path XlsxFolder()
{
    static const std::filesystem::path s_Dir = [] {
        std::filesystem::path dir = benchsupport::BenchHome("export-xlsx");
        std::filesystem::create_directories(dir);
        return dir;
    }();
    return s_Dir;
}

bool XlsxOurs()
{
    const XlsxGrid& grid = XlsxTexts();
    excel::_Workbook book;
    excel::_Worksheet* sheet = book.Add(L"行情");
    for (size_t r = 0; r < grid.size(); ++r)
        for (size_t c = 0; c < grid[r].size(); ++c)
            sheet->SetItem(long(r + 1), long(c + 1), grid[r][c]);
    const std::filesystem::path file = XlsxFolder() / "ours.xlsx";
    return book.SaveAs(CString(Utf8ToUnicode(file.string()).c_str()));
}

bool XlsxDirect()
{
    const XlsxGrid& grid = XlsxTexts();
    const std::filesystem::path file = XlsxFolder() / "direct.xlsx";
    lxw_workbook* book = workbook_new(file.c_str());
    if (!book)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, "行情");
    for (size_t r = 0; r < grid.size(); ++r)
        for (size_t c = 0; c < grid[r].size(); ++c)
            worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), UnicodeToUtf8(grid[r][c].GetString()).c_str(), nullptr);
    return workbook_close(book) == LXW_NO_ERROR;
}

double XlsxMillis(bool (*fn)())
{
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = fn();
    const auto t1 = std::chrono::steady_clock::now();
    return ok ? std::chrono::duration<double, std::milli>(t1 - t0).count() : -1;
}

void BM_XlsxOurWriter(benchmark::State& state)
{
    XlsxTexts();
    for (auto _ : state)
        if (!XlsxOurs())
            state.SkipWithError("our writer failed");
}
BENCHMARK(BM_XlsxOurWriter)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_XlsxLibraryDirect(benchmark::State& state)
{
    XlsxTexts();
    for (auto _ : state)
        if (!XlsxDirect())
            state.SkipWithError("libxlsxwriter failed");
}
BENCHMARK(BM_XlsxLibraryDirect)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_XlsxRatio(benchmark::State& state)
{
    XlsxTexts();
    for (auto _ : state) {
        std::vector<double> ours, direct;
        for (int round = 0; round < 11; ++round) {
            ours.push_back(XlsxMillis(XlsxOurs));
            direct.push_back(XlsxMillis(XlsxDirect));
        }
        const double o = benchsupport::Median(ours), d = benchsupport::Median(direct);
        if (o <= 0 || d <= 0) {
            state.SkipWithError("a writer failed");
            break;
        }
        state.counters["ours_ms"] = o;
        state.counters["direct_ms"] = d;
        state.counters["ratio"] = o / d;
    }
    std::error_code ec;
    std::filesystem::remove_all(XlsxFolder(), ec);
}
BENCHMARK(BM_XlsxRatio)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
