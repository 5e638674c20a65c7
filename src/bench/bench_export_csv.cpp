// The text export of a grid: 5 000 rows of 30 cell texts prepared field by field as
// ConvertCSVFormat does, encoded as UTF-16LE and written to a file replaced atomically
// (CCsvTextWriter), against a plain stream writing the same texts to a file in the same run.
// The ratio counter is the export's median time over the plain stream's.
#include "bench_support.h"

#include "commonlib/CodeConvert.h"
#include "export/ExportHelpers.h"

#include <chrono>
#include <functional>

namespace {

constexpr int kCsvBenchRows = 5000;
constexpr int kCsvBenchCols = 30;

// The texts a quote grid shows: row number, code, name, prices, signed changes with '%',
// volumes with units and the missing-value dash.
const std::vector<std::vector<CString>>& CsvBenchTexts()
{
    static const std::vector<std::vector<CString>> s_aRows = [] {
        std::vector<std::vector<CString>> aRows(kCsvBenchRows);
        benchsupport::CBenchRandom random{11};
        static const wchar_t* const kNames[] = {L"浦发银行", L"平安银行", L"万科Ａ", L"国农科技", L"世纪星源"};
        for (int r = 0; r < kCsvBenchRows; ++r) {
            std::vector<CString>& aCells = aRows[size_t(r)];
            for (int c = 0; c < kCsvBenchCols; ++c) {
                CString Str;
                const uint32_t v = random.Next();
                switch (c % 6) {
                case 0: Str.Format(L"%d", r + 1); break;
                case 1: Str.Format(L"%06d", 600000 + r); break;
                case 2: Str = kNames[v % 5]; break;
                case 3: Str.Format(L"%.2f", 5.0 + double(v % 2000) / 100.0); break;
                case 4: Str.Format(L"%c%.2f%%", v % 2 ? L'+' : L'-', double(v % 1000) / 100.0); break;
                default: Str = v % 7 == 0 ? CString(L"-") : [&] {
                    CString S;
                    S.Format(L"%.2f万", double(v) / 10.0);
                    return S;
                }();
                }
                aCells.push_back(Str);
            }
        }
        return aRows;
    }();
    return s_aRows;
}

std::string CsvBenchPath(const char* pszName)
{
    const std::string dir = benchsupport::BenchHome("export-csv");
    std::filesystem::create_directories(dir);
    return dir + "/" + pszName;
}

// The plain stream: each text converted to UTF-8 and written with TABs and CR LF.
bool WritePlainStream(const std::string& path, const std::vector<std::vector<CString>>& aRows)
{
    std::ofstream Out(path, std::ios::binary | std::ios::trunc);
    for (const std::vector<CString>& aCells : aRows) {
        for (size_t c = 0; c < aCells.size(); ++c) {
            if (c)
                Out << '\t';
            Out << UnicodeToUtf8(aCells[c].GetString());
        }
        Out << "\r\n";
    }
    Out.close();
    return bool(Out);
}

// The export as the grid export writes it: every cell prepared (the code column as a code
// field) into the UTF-16LE lines, and the file replaced atomically.
bool WriteCsvExport(const CString& StrPath, const std::vector<std::vector<CString>>& aRows)
{
    CCsvTextWriter Writer;
    for (const std::vector<CString>& aCells : aRows)
        Writer.AddTextLine(aCells, 1);
    return Writer.Save(StrPath);
}

double CsvBenchSeconds(const std::function<bool()>& fn, bool& bOk)
{
    const auto t0 = std::chrono::steady_clock::now();
    bOk = fn() && bOk;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Each iteration writes the plain file and then the export, so a busy spell of the machine
// weighs on both; the time is the export's, the counters the medians of both and their ratio.
void BM_ExportCsv(benchmark::State& state)
{
    const auto& aRows = CsvBenchTexts();
    const std::string strPlain = CsvBenchPath("plain.txt");
    const CString StrPath(CA2W(CsvBenchPath("export.csv").c_str(), CP_UTF8));
    std::vector<double> aPlain, aCsv;
    bool bOk = true;
    for (auto _ : state) {
        aPlain.push_back(CsvBenchSeconds([&] { return WritePlainStream(strPlain, aRows); }, bOk));
        aCsv.push_back(CsvBenchSeconds([&] { return WriteCsvExport(StrPath, aRows); }, bOk));
        state.SetIterationTime(aCsv.back());
    }
    if (!bOk)
        state.SkipWithError("a file could not be written");
    const double fPlain = benchsupport::Median(aPlain), fCsv = benchsupport::Median(aCsv);
    state.counters["cells"] = double(kCsvBenchRows * kCsvBenchCols);
    state.counters["plain_ms"] = fPlain * 1e3;
    state.counters["csv_ms"] = fCsv * 1e3;
    state.counters["ratio"] = fPlain > 0 ? fCsv / fPlain : 0;
    std::error_code ec;
    std::filesystem::remove_all(benchsupport::BenchHome("export-csv"), ec);
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

}  // namespace
