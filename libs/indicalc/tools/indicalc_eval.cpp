// indicalc-eval FORMULA_FILE BARS_CSV [--param NAME=VALUE]...
//
// Runs a formula over daily bars and prints its output lines as CSV, for looking at
// results by hand. The formula file holds the text as a user types it (UTF-8); lines at
// its start of the form "#PARAM NAME DEFAULT [MIN MAX]" declare its parameters. The bars
// file has the header date,open,high,low,close,volume,amount (date as YYYYMMDD).
// An invalid value prints as an empty field.
#include "indicalc/Engine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns each UTF-8 sequence into one wide character. A bad lead byte or a sequence cut off by the
// end becomes U+FFFD, and decoding resumes at the very next byte.
std::wstring FromUtf8(const std::string& s)
{
    std::wstring out;
    for (size_t i = 0; i < s.size();) {
        // Unsigned matters here: as a signed char, a byte above 0x7F would be negative and pass
        // for ASCII in the test below.
        unsigned char c = s[i];
        unsigned cp = 0;
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (!len || i + len > s.size()) {
            out += L'\uFFFD';
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For
        // E5 BC 80, cp goes from 5 to 0x17C to 0x5F00.
        cp = len == 1 ? c : c & (0x7F >> len);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out += wchar_t(cp);
        i += len;
    }
    return out;
}

// The reverse of FromUtf8, used for compiler messages and output names: 0x5F00 becomes E5 BC 80
// again.
std::string ToUtf8(const std::wstring& w)
{
    std::string out;
    for (wchar_t wc : w) {
        unsigned c = unsigned(wc);
        if (c < 0x80) out += char(c);
        else if (c < 0x800) out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
        else if (c < 0x10000)
            out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
        else
            out += char(0xF0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3F)), out += char(0x80 | ((c >> 6) & 0x3F)),
                out += char(0x80 | (c & 0x3F));
    }
    return out;
}

bool ReadFile(const char* path, std::string& out)
{
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream ss;
    ss << f.rdbuf();
    out = ss.str();
    // A leading byte order mark would otherwise keep the first line from matching "#PARAM" or the
    // bars header.
    if (out.compare(0, 3, "\xEF\xBB\xBF") == 0) out.erase(0, 3);
    return true;
}

// Returns the exit status so callers can return it directly. Status 2 stands for bad arguments or
// input files, 1 for a formula that doesn't compile.
int Usage()
{
    std::fprintf(stderr, "usage: indicalc-eval FORMULA_FILE BARS_CSV [--param NAME=VALUE]...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return Usage();
    std::string formulaBytes, barsBytes;
    if (!ReadFile(argv[1], formulaBytes)) {
        std::fprintf(stderr, "%s: cannot read\n", argv[1]);
        return 2;
    }
    if (!ReadFile(argv[2], barsBytes)) {
        std::fprintf(stderr, "%s: cannot read\n", argv[2]);
        return 2;
    }

    // Parameter declarations, then the formula. The declarations' lines are blanked rather
    // than removed, so error positions stay those of the file.
    std::vector<indicalc::ParamDef> params;
    std::istringstream lines(formulaBytes);
    std::string line, text;
    // The first line that isn't a declaration, even a blank one, ends the header; a later #PARAM
    // line goes to the compiler as formula text.
    bool header = true;
    while (std::getline(lines, line)) {
        if (header && line.compare(0, 6, "#PARAM") == 0) {
            std::istringstream ls(line.substr(6));
            std::string name;
            indicalc::ParamDef p;
            ls >> name >> p.defaultValue;
            if (name.empty() || ls.fail()) {
                std::fprintf(stderr, "%s: bad #PARAM line\n", argv[1]);
                return 2;
            }
            p.minValue = p.maxValue = p.defaultValue;
            // The range counts only when both numbers are there: "#PARAM N 5 1" gets the wide
            // default range, not a minimum of 1.
            if (!(ls >> p.minValue >> p.maxValue)) p.minValue = -1e300, p.maxValue = 1e300;
            p.name = FromUtf8(name);
            params.push_back(p);
            text += "\n";
            continue;
        }
        header = false;
        text += line + "\n";
    }

    std::vector<double> values;
    // Values run parallel to params by index, and Evaluate receives them as a bare array, so the
    // order must not change between here and there.
    for (const auto& p : params) values.push_back(p.defaultValue);
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--param") != 0 || i + 1 >= argc) return Usage();
        // Takes the argument after --param, so the loop moves on by two. The split is at the first
        // '='.
        std::string kv = argv[++i];
        size_t eq = kv.find('=');
        if (eq == std::string::npos) return Usage();
        std::wstring name = FromUtf8(kv.substr(0, eq));
        bool found = false;
        for (size_t k = 0; k < params.size(); ++k) {
            // Names match without regard to case, on copies so the declared spelling is kept. When
            // a parameter is given twice, the later value wins.
            std::wstring a = params[k].name, b = name;
            for (auto& c : a) c = towupper(c);
            for (auto& c : b) c = towupper(c);
            if (a == b) values[k] = std::atof(kv.c_str() + eq + 1), found = true;
        }
        if (!found) {
            std::fprintf(stderr, "--param %s: the formula has no such parameter\n", kv.substr(0, eq).c_str());
            return 2;
        }
    }

    indicalc::CompileError err;
    auto program = indicalc::Program::Compile(FromUtf8(text), params, &err);
    if (!program) {
        // Position is printed as file:line:column, and the offending token is added only if there
        // is one.
        std::fprintf(stderr, "%s:%d:%d: %s%s%s\n", argv[1], err.line, err.column, ToUtf8(err.message).c_str(),
                     err.token.empty() ? "" : ": ", ToUtf8(err.token).c_str());
        return 1;
    }

    // Bars.
    std::vector<double> open, high, low, close, vol, amount;
    std::vector<int64_t> times;
    std::istringstream bl(barsBytes);
    int row = 0;
    while (std::getline(bl, line)) {
        // Files with CRLF line ends would otherwise fail the header comparison.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Counts blank lines and the header too, so the row in an error message is the line in the
        // file: the first bar is row 2.
        if (row++ == 0) {
            if (line != "date,open,high,low,close,volume,amount") {
                std::fprintf(stderr, "%s: the header must be date,open,high,low,close,volume,amount\n", argv[2]);
                return 2;
            }
            continue;
        }
        if (line.empty()) continue;
        long date = 0;
        double o, h, l, c, v, a;
        if (std::sscanf(line.c_str(), "%ld,%lf,%lf,%lf,%lf,%lf,%lf", &date, &o, &h, &l, &c, &v, &a) != 7) {
            std::fprintf(stderr, "%s:%d: not a bar\n", argv[2], row);
            return 2;
        }
        std::tm tm = {};
        // For 20240315 this gives year 124, month 2 and day 15, as tm counts years from 1900 and
        // months from 0.
        tm.tm_year = int(date / 10000) - 1900;
        tm.tm_mon = int(date / 100 % 100) - 1;
        tm.tm_mday = int(date % 100);
        // timegm reads the date as UTC midnight, so results don't depend on the time zone of the
        // machine.
        times.push_back(int64_t(timegm(&tm)));
        open.push_back(o), high.push_back(h), low.push_back(l), close.push_back(c), vol.push_back(v), amount.push_back(a);
    }
    indicalc::BarSeries bars;
    bars.count = close.size();
    // The series only points into the vectors, which must not grow or go away until Evaluate has
    // run.
    bars.open = open.data(), bars.high = high.data(), bars.low = low.data(), bars.close = close.data();
    bars.volume = vol.data(), bars.amount = amount.data(), bars.time = times.data();

    std::vector<indicalc::OutputLine> out;
    program->Evaluate(bars, values.data(), out);
    std::string buf;
    for (size_t k = 0; k < out.size(); ++k) buf += (k ? "," : "") + ToUtf8(out[k].name);
    buf += "\n";
    char num[64];
    for (size_t i = 0; i < bars.count; ++i) {
        for (size_t k = 0; k < out.size(); ++k) {
            // The comma is written before validity is checked, so columns stay aligned: 1,
            // invalid, 3 prints as "1,,3".
            if (k) buf += ',';
            double v = out[k].values[i];
            if (indicalc::IsValid(v)) {
                // Fifteen significant digits keep a value such as 0.1 from showing its binary
                // rounding error.
                std::snprintf(num, sizeof num, "%.15g", v);
                buf += num;
            }
        }
        buf += "\n";
    }
    std::fwrite(buf.data(), 1, buf.size(), stdout);
    return 0;
}
