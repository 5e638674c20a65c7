// Random and mutated formula texts: compiling and running them must end without a crash or
// a leak (the sanitizer build runs the same inputs), every line with one value per bar.
#include "indicalc/Engine.h"
#include "indicalc/FormulaLib.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace indicalc;

namespace {

// A failing input comes back on the next run, since each generator below starts from a fixed seed.
constexpr int kRandomInputs = 1500;
constexpr int kMutatedInputs = 1500;
constexpr int kGeneratedInputs = 1500;

// Calls of every arity with odd arguments (negative, huge, invalid, series periods).
const struct {
    const wchar_t* name;
    // Gen writes exactly this many arguments. A count the compiler does not accept makes
    // GeneratedPrograms fail, because that test demands that every text compiles.
    int args;
} kCalls[] = {
    {L"MA", 2},       {L"EMA", 2},       {L"SMA", 3},        {L"DMA", 2},       {L"REF", 2},      {L"HHV", 2},
    {L"LLV", 2},      {L"HHVBARS", 2},   {L"SUM", 2},        {L"COUNT", 2},     {L"BARSLAST", 1}, {L"BARSSINCE", 1},
    {L"BARSCOUNT", 1}, {L"SUMBARS", 2},  {L"BACKSET", 2},    {L"CROSS", 2},     {L"LONGCROSS", 3}, {L"FILTER", 2},
    {L"FILTERX", 2},  {L"STD", 2},       {L"VARP", 2},       {L"AVEDEV", 2},    {L"SLOPE", 2},    {L"FORCAST", 2},
    {L"ZIG", 2},      {L"PEAK", 3},      {L"TROUGHBARS", 3}, {L"SAR", 3},       {L"SARTURN", 3},  {L"UPWARD", 2},
    {L"SLOWUPCROSS", 3}, {L"TOPRANGE", 1}, {L"FINDHIGH", 4}, {L"FINDLOWBARS", 4}, {L"IF", 3},     {L"VALUEWHEN", 2},
    {L"LN", 1},       {L"POW", 2},       {L"MOD", 2},        {L"ACOS", 1},      {L"BETWEEN", 3},  {L"REFBEGIN", 2},
    {L"REFLAST", 2},  {L"HHAV", 1},      {L"STICKLINE", 5},  {L"DRAWLINE", 5},  {L"DRAWKLINE2", 5}, {L"DRAWBAND", 4},
    {L"POLYLINE", 2}, {L"DRAWICON", 3},  {L"RGB", 3},        {L"COST", 1},      {L"WINNER", 1},
};
// N and M are no built-in names here: they resolve only because each Compile call passes them as
// parameters. A new name added to this list needs the same.
const wchar_t* const kAtoms[] = {L"C", L"V", L"0", L"-3", L"1000000000", L"99999999999", L"0.5", L"N", L"M", L"DRAWNULL",
                                 L"BARSCOUNT(C)", L"CURRBARSCOUNT", L"REF(C,1)", L"C/0", L"100"};

// Builds one random expression by recursion. Arguments and operator tails go one level deeper, and
// from depth 5 on only atoms are drawn, so the recursion ends. Before that, one draw in three
// gives an atom.
std::wstring Gen(std::mt19937& rng, int depth)
{
    if (depth > 4 || rng() % 3 == 0) return kAtoms[rng() % std::size(kAtoms)];
    const auto& c = kCalls[rng() % std::size(kCalls)];
    std::wstring s = std::wstring(c.name) + L"(";
    // The separator goes before every argument but the first, so three arguments give a text such
    // as SMA(C,V,0).
    for (int i = 0; i < c.args; ++i) s += (i ? L"," : L"") + Gen(rng, depth + 1);
    s += L")";
    // One call in four gets an operator tail. Atoms are not bracketed, so a minus before the atom
    // -3 yields two minus signs in a row, and the compiler has to take that too.
    if (rng() % 4 == 0) s += std::wstring(rng() % 2 ? L"*" : L"-") + Gen(rng, depth + 1);
    return s;
}

// Brackets, quotes and braces are opened and closed by separate pieces, so a joined text is often
// unbalanced or ends inside a string or comment. Mutations insert the same pieces.
const wchar_t* const kPieces[] = {
    L"CLOSE", L"OPEN", L"HIGH", L"LOW", L"VOL", L"C", L"MA(", L"EMA(", L"SMA(", L"REF(", L"HHV(", L"LLV(", L"SUM(",
    L"COUNT(", L"CROSS(", L"IF(", L"STD(", L"SLOPE(", L"ZIG(", L"PEAK(", L"SAR(", L"BARSLAST(", L"FILTER(",
    L"SUMBARS(", L"FINDHIGH(", L"DRAWTEXT(", L"STICKLINE(", L"DRAWLINE(", L"BACKSET(", L"LN(", L"POW(", L"MOD(",
    L"0", L"1", L"2", L"3.5", L"-1", L"1000000000", L"99999999999", L"0.0001", L"+", L"-", L"*", L"/", L">", L"<",
    L">=", L"=", L"<>", L" AND ", L" OR ", L"&&", L"(", L")", L",", L";", L":", L":=", L"A", L"B", L"N", L"X1",
    L"'txt'", L"{c}", L"{", L"}", L"'", L",COLORRED", L",LINETHICK3", L",NODRAW", L",STICK", L"\n", L" ", L"均线",
    L"DRAWNULL", L"ISLASTBAR", L"DATE", L"TIME", L"CAPITAL", L"INDEXC", L"RGB(", L"VALUEWHEN(", L"LONGCROSS(",
};

// Owns the columns that b points into. The series is valid only while this object lives and its
// vectors are not resized; a copied Bars would still point at the first one's data.
struct Bars {
    std::vector<double> o, h, l, c, v;
    std::vector<int64_t> t;
    BarSeries b;
    // Needs n of at least 1, because the invalid close is written at n / 2: index 30 for 60 bars,
    // index 1 for 3.
    explicit Bars(size_t n)
    {
        std::mt19937 rng(7);
        double p = 10;
        for (size_t i = 0; i < n; ++i) {
            // The walk is clamped at zero, so an open can be exactly 0 and a low can reach -0.5.
            p = std::max(0.0, p + std::uniform_real_distribution<double>(-1, 1)(rng));
            // Volume is zero on bars 0, 7, 14 and so on, which gives volume formulas zeros to
            // divide by.
            o.push_back(p), c.push_back(p + 0.1), h.push_back(p + 0.5), l.push_back(p - 0.5), v.push_back(i % 7 ? 100 : 0);
            t.push_back(int64_t(1700000000) + int64_t(i) * 86400);
        }
        c[n / 2] = kInvalid;  // an invalid value in the middle
        b.count = n;
        // The pointers are taken only after the last push_back, since growing a vector may move
        // its data.
        b.open = o.data(), b.high = h.data(), b.low = l.data(), b.close = c.data(), b.volume = v.data();
        b.time = t.data();
        b.capital = 5000;
    }
};

// Accepts either outcome: a refused text must carry a message and a position counted from 1, and a
// compiled one must give full-length lines. GeneratedPrograms does not use it, as there a refusal
// is a failure.
void Exercise(const std::wstring& text, const BarSeries& bars)
{
    CompileError err;
    std::vector<Token> toks;
    auto p = Program::Compile(text, {{L"N", 5, 1, 100}, {L"M", 0, 0, 10}}, &err, &toks);
    if (!p) {
        EXPECT_FALSE(err.message.empty());
        EXPECT_GE(err.line, 1);
        EXPECT_GE(err.column, 1);
        return;
    }
    std::vector<OutputLine> out;
    p->Evaluate(bars, nullptr, out);
    // A failed ASSERT leaves only this function, so the calling loop goes on with its next text.
    for (const auto& l : out) ASSERT_EQ(l.values.size(), bars.count);
}

}  // namespace

TEST(IndicalcFuzz, RandomTexts)
{
    Bars bars(60);
    std::mt19937 rng(20240101);
    std::uniform_int_distribution<size_t> piece(0, std::size(kPieces) - 1);
    std::uniform_int_distribution<int> len(1, 40);
    for (int k = 0; k < kRandomInputs; ++k) {
        // Every second text starts as a named output line, which the random pieces then continue.
        std::wstring text = k % 2 ? L"A:" : L"";
        for (int i = len(rng); i > 0; --i) text += kPieces[piece(rng)];
        Exercise(text, bars.b);
    }
}

TEST(IndicalcFuzz, GeneratedPrograms)
{
    Bars bars(60), shortBars(3);
    // Shares the column pointers of shortBars and only its count is zero, so this is the empty
    // series with non-null data.
    BarSeries none = shortBars.b;
    none.count = 0;
    std::mt19937 rng(4242);
    for (int k = 0; k < kGeneratedInputs; ++k) {
        std::wstring text;
        // Writes one to three statements, numbered downwards: L3, L2, L1.
        for (int i = 1 + int(rng() % 3); i > 0; --i) text += L"L" + std::to_wstring(i) + L":" + Gen(rng, 0) + L";";
        CompileError err;
        auto p = Program::Compile(text, {{L"N", 5, 1, 100}, {L"M", 0, 0, 10}}, &err);
        // The generated texts hold only ASCII characters, so narrowing them for the message loses
        // nothing.
        ASSERT_TRUE(p) << std::string(text.begin(), text.end());
        // The same compiled program runs on 60, 3 and 0 bars in turn, so nothing kept from a
        // longer run may leak into a shorter one.
        for (const BarSeries* b : {&bars.b, &shortBars.b, &none}) {
            std::vector<OutputLine> out;
            p->Evaluate(*b, nullptr, out);
            for (const auto& l : out) {
                ASSERT_EQ(l.values.size(), b->count);
                // The further value columns may be absent, but one that is present must have a
                // value for each bar.
                for (const auto* extra : {&l.values2, &l.values3, &l.values4}) {
                    if (!extra->empty()) {
                        ASSERT_EQ(extra->size(), b->count);
                    }
                }
            }
        }
    }
}

TEST(IndicalcFuzz, MutatedSystemFormulas)
{
    Bars bars(60);
    std::vector<std::wstring> seeds;
    for (CFormularContent* f : CFormulaLib::instance()->m_pSysIndex->InOrder()) seeds.push_back(f->formular.GetString());
    // Must stop the test here, as the loop takes a remainder by the number of seeds.
    ASSERT_FALSE(seeds.empty());
    std::mt19937 rng(99);
    for (int k = 0; k < kMutatedInputs; ++k) {
        std::wstring t = seeds[rng() % seeds.size()];
        // Applies one to four edits. An erase can empty the text, and then the loop has to end
        // before the remainder by its size.
        for (int m = 1 + int(rng() % 4); m > 0 && !t.empty(); --m) {
            size_t at = rng() % t.size();
            switch (rng() % 5) {
            case 0: t.erase(at, 1 + rng() % 5); break;
            case 1: t.insert(at, kPieces[rng() % std::size(kPieces)]); break;
            // May put in a null character; the string keeps its length, so the text after it is
            // still passed on.
            case 2: t[at] = wchar_t(rng() % 0x3000); break;
            // Repeats up to 19 characters in front of themselves. substr returns a copy, so the
            // insert does not read from the text it is shifting.
            case 3: t.insert(at, t.substr(at, rng() % 20)); break;
            default: std::swap(t[at], t[rng() % t.size()]); break;
            }
        }
        // Parameters are those of the fixture, so most texts name unknown ones.
        Exercise(t, bars.b);
    }
}
