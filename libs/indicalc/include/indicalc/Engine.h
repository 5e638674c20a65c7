// The formula language: a formula text is compiled once into a program of whole-array
// operations, which then runs over the columns of a bar series. Invalid values (leading
// bars, division by zero, logarithm of a non-positive number, DRAWNULL) are NaN: they
// travel through the arithmetic and are never drawn.
//
// A formula is outside input (typed, imported, sent by a service): the engine touches no
// file, process or network, refuses a text past kMaxFormulaChars or a program past
// kMaxInstructions, and allocates per run at most one array of bars per live value.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace indicalc {

inline constexpr double kInvalid = std::numeric_limits<double>::quiet_NaN();
inline bool IsValid(double v) { return v == v; }

inline constexpr size_t kMaxFormulaChars = 32768;
inline constexpr size_t kMaxInstructions = 8192;
inline constexpr int kMaxNesting = 128;
inline constexpr int kMaxParams = 64;
inline constexpr int kMaxOutputLines = 64;

// The columns a program reads. Every non-null column has `count` values; a missing column
// reads as invalid. Times are UTC seconds of the bar's start (day bars: 00:00 UTC of the
// trading date), shown in the market's time.
struct BarSeries {
    size_t count = 0;
    const double* open = nullptr;
    const double* high = nullptr;
    const double* low = nullptr;
    const double* close = nullptr;
    const double* volume = nullptr;
    const double* amount = nullptr;
    const double* hold = nullptr;     // open interest
    const double* advance = nullptr;  // index breadth: rising members
    const double* decline = nullptr;  // falling members
    const int64_t* time = nullptr;
    // The index the market functions (INDEXC, ...) read; its columns run parallel to ours.
    const BarSeries* index = nullptr;
    int period = 5;  // PERIOD: 0-4 minutes 1/5/15/30/60, 5 day, 6 week, 7 month, 8 n-minutes, 9 n-days, 10 quarter, 11 year
    double capital = kInvalid;       // circulating shares (CAPITAL)
    double totalCapital = kInvalid;  // TOTALCAPITAL
};

// How an output line is drawn (T_IndexOutArray's E_IndexDrawStyle).
enum E_IndexDrawStyle {
    EIDSLine = 0,
    EIDSStick,       // STICK: bars from 0
    EIDSColorStick,  // COLORSTICK: red above 0, green below
    EIDSVolStick,    // VOLSTICK: volume bars coloured like the K-line
    EIDSLineStick,   // LINESTICK: line and bars
    EIDSCrossDot,
    EIDSCircleDot,
    EIDSPointDot,
    EIDSDotLine,
    EIDSDrawText,    // DRAWTEXT(COND,PRICE,TEXT): text at PRICE where COND
    EIDSDrawIcon,    // DRAWICON(COND,PRICE,N): icon N (values2)
    EIDSStickLine,   // STICKLINE(COND,P1,P2,WIDTH,EMPTY): values P1, values2 P2, values3 width, values4 empty
    EIDSPolyline,    // POLYLINE(COND,PRICE): a line through the points where COND
    EIDSDrawLine,    // DRAWLINE: segments from COND1 points to the next COND2 point
    EIDSDrawKLine,   // DRAWKLINE(H,O,L,C): values high, values2 open, values3 low, values4 close
    EIDSDrawBand,    // DRAWBAND(V1,COLOR1,V2,COLOR2): area between values and values2
    EIDSDrawTextFix, // DRAWTEXT_FIX(COND,X,Y,TYPE,TEXT): X, Y in values2/values3 (0-1 of the region)
    EIDSKLineColor,  // DRAWKLINECOLOR(COND,RGB): values the colour where COND
};

// Extra drawing flags (E_IndexDrawStyleEx), a bit set; 15 means not drawn at all.
enum E_IndexDrawStyleEx {
    EIDSENone = 0,
    EIDSENoTitle = 1,
    EIDSEDashLine = 2,
    EIDSENoDraw = 15,
};

// Colour K-line drawing of DRAWKLINE2 (E_IndexKlineDrawStyle).
enum E_IndexKlineDrawStyle { EIKDSNormal = 0, EIKDSHollow = 1, EIKDSSolid = 2, EIKDSAmerican = 3 };

inline constexpr int kNoColour = -1;  // a line without its own colour

struct ParamDef {
    std::wstring name;  // compared without case
    double defaultValue = 0;
    double minValue = 0;
    double maxValue = 0;
};

struct CompileError {
    int line = 0;     // 1-based
    int column = 0;   // 1-based, in characters
    int offset = -1;  // character offset in the text; -1 when there is no error
    std::wstring token;
    std::wstring message;  // in Chinese, for the formula editor
};

// Token kinds for colouring the editor's text.
enum E_TokenKind {
    ETKFunction = 0,   // built-in function or quote name
    ETKNumber = 1,
    ETKOperator = 2,
    ETKVariable = 3,   // output line or variable
    ETKString = 4,
    ETKParameter = 5,
    ETKAttribute = 6,  // colour and line attribute
    ETKPunct = 7,
    ETKComment = 8,
    ETKOther = 9,
};
struct Token {
    int kind = ETKOther;
    int start = 0;  // character offset
};

struct OutputLine {
    std::wstring name;  // upper case; empty for an unnamed drawing
    std::vector<double> values, values2, values3, values4;
    int drawStyle = EIDSLine;
    int drawStyleEx = EIDSENone;
    int width = 1;
    int colour = kNoColour;  // 0x00BBGGRR
    int klineStyle = EIKDSNormal;
    std::wstring text;  // DRAWTEXT's text, icon name
};

class Program {
public:
    // Compiles `text` (any case) with the given parameters. Returns null with `error`
    // filled when the text does not compile.
    static std::unique_ptr<Program> Compile(const std::wstring& text, const std::vector<ParamDef>& params,
                                            CompileError* error, std::vector<Token>* tokens = nullptr);
    ~Program();

    // Output lines in formula order (names upper case; unnamed drawings have "").
    const std::vector<std::wstring>& LineNames() const;
    const std::vector<ParamDef>& Params() const;

    // Runs over `bars`. `paramValues` holds one value per parameter in order (null: the
    // defaults). Each line gets `bars.count` values.
    void Evaluate(const BarSeries& bars, const double* paramValues, std::vector<OutputLine>& lines) const;

    struct Impl;

private:
    explicit Program(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

// Whether `name` (upper case) is a built-in name: a function, quote, attribute or colour.
bool IsReservedName(const std::wstring& upperName);

}  // namespace indicalc
