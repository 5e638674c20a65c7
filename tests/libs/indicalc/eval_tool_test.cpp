// indicalc-eval: CSV out for a formula over a bars file, errors with line and column.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

// code is -1 until an exit status is known. It stays so when popen fails, and RunTool sets it
// again when the tool did not exit normally.
struct Result {
    int code = -1;
    std::string out, err;
};

Result RunTool(const std::string& args)
{
    namespace fs = std::filesystem;
    // The process id keeps the files of test processes running side by side apart.
    fs::path errFile = fs::temp_directory_path() / ("indicalc_eval_err_" + std::to_string(::getpid()));
    // popen pipes only stdout back, so stderr goes to a file and out holds nothing but the CSV,
    // which can then be compared exactly.
    std::string cmd = std::string(INDICALC_EVAL) + " " + args + " 2>" + errFile.string();
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    int st = pclose(p);
    // pclose gives a wait status, not the exit code, so it has to be unpacked.
    r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::ifstream e(errFile);
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    fs::remove(errFile);
    return r;
}

// Owns a temporary folder holding a four-bar file. The destructor deletes it with everything
// written there, so paths from Write and Path are good only while the object lives.
struct Files {
    std::filesystem::path dir;
    Files()
    {
        dir = std::filesystem::temp_directory_path() / ("indicalc_eval_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Write("bars.csv", "date,open,high,low,close,volume,amount\n"
                          "20240102,10,11,9,10,100,1000\n"
                          "20240103,10,12,10,11,200,2200\n"
                          "20240104,11,12,10,12,300,3600\n"
                          "20240105,12,13,11,10.123456789012,200,2200\n");
    }
    ~Files() { std::filesystem::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& text)
    {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
};

}  // namespace

TEST(IndicalcEvalTool, PrintsTheLinesAsCsv)
{
    Files f;
    f.Write("ma.txt", "#PARAM N 2 1 100\n{均线}\n均线:MA(CLOSE,N);\nX:=1;\nR:CLOSE/(CLOSE-10),COLORRED;\n");
    Result r = RunTool(f.Path("ma.txt") + " " + f.Path("bars.csv"));
    EXPECT_EQ(r.code, 0) << r.err;
    // X is assigned with := and gets no column. Bar 1 has neither a 2-bar average nor a divisor
    // (10-10), so both cells are empty. Bar 3 gives (11+12)/2=11.5 and 12/(12-10)=6.
    EXPECT_EQ(r.out, "均线,R\n"
                     ",\n"
                     "10.5,11\n"
                     "11.5,6\n"
                     "11.061728394506,82.000000729227\n");
    r = RunTool(f.Path("ma.txt") + " " + f.Path("bars.csv") + " --param n=3");
    EXPECT_EQ(r.code, 0) << r.err;
    // The search starts before the final newline, which cuts off the last row. Over 3 bars the
    // first average is (10+11+12)/3=11, in row three; lower-case n sets N.
    EXPECT_EQ(r.out.substr(0, r.out.rfind("\n", r.out.size() - 2) + 1), "均线,R\n,\n,11\n11,6\n");
}

TEST(IndicalcEvalTool, ErrorsGiveLineColumnAndMessage)
{
    Files f;
    f.Write("bad.txt", "A:C;\nB:MA(C,3;\n");
    Result r = RunTool(f.Path("bad.txt") + " " + f.Path("bars.csv"));
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.out.empty());
    // Columns count from 1: in "B:MA(C,3;" the semicolon met in place of the bracket is the ninth
    // character.
    EXPECT_NE(r.err.find("bad.txt:2:9: 缺少右括号 )"), std::string::npos) << r.err;

    f.Write("ok.txt", "A:C;");
    r = RunTool(f.Path("ok.txt") + " " + f.Path("bars.csv") + " --param Q=1");
    EXPECT_NE(r.code, 0);
    f.Write("nohdr.csv", "20240102,10,11,9,10,100,1000\n");
    r = RunTool(f.Path("ok.txt") + " " + f.Path("nohdr.csv"));
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("header"), std::string::npos);
}
