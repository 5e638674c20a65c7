// Lexer, parser and compiler of the formula language, and the program runner.
#include "engine_internal.h"

#include <algorithm>
#include <cstring>
#include <tuple>
#include <cwctype>
#include <map>
#include <utility>

namespace indicalc {
using namespace detail;

namespace {

// Turns formula text into a register program and runs it over a series of bars. Program::Compile
// sends the text through Lexer, Parser and Compiler in that order, so tokens become an indexed
// tree with statements, and these become the instructions in Program::Impl. Token indices are
// carried along, so a late error still points at its place in the text. Parser and Compiler throw
// a Failure and catch it in their own Run, while Lexer fills it in and returns false. Evaluate
// then runs the instructions in order, releases registers once their last reader is done, and
// hands the results over as output lines.
wchar_t Upper(wchar_t c) { return (c >= L'a' && c <= L'z') ? wchar_t(c - 32) : c; }
// Only ASCII letters change, so names in other scripts compare exactly as written.
std::wstring UpperText(std::wstring s)
{
    for (auto& c : s) c = Upper(c);
    return s;
}

enum LexType { LxEnd, LxNumber, LxIdent, LxString, LxOp, LxLParen, LxRParen, LxComma, LxSemi, LxColon, LxAssign };

struct Lex {
    LexType type = LxEnd;
    std::wstring text;  // as written
    std::wstring upper;
    double number = 0;
    int op = 0;
    int offset = 0, line = 1, column = 1;
};

// offset comes first here, while CompileError takes line and column first; Compile's report lambda
// does the reordering. Offsets count from 0, lines and columns from 1.
struct Failure {
    int offset, line, column;
    std::wstring token, message;
};

// Everything from 0x80 up counts as a letter, which admits Chinese names. That range also holds
// the two wide characters IsSpace knows, 0x3000 and 0xFEFF, so the identifier loop in Run has to
// test IsSpace as well or a full-width space would become part of a name.
bool IsIdentStart(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_' || c >= 0x80; }
bool IsIdentChar(wchar_t c) { return IsIdentStart(c) || (c >= L'0' && c <= L'9'); }
bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == 0x3000 || c == 0xFEFF; }

class Lexer {
public:
    explicit Lexer(const std::wstring& t) : m_t(t) {}

    // Splits the whole text; false with `fail` set on a lexical error.
    bool Run(std::vector<Lex>& out, std::vector<Token>* tokens, Failure& fail)
    {
        // Each round yields one token or skips one comment. The order of the tests matters: spaces
        // first, then comments, then the end of the text, because the later branches read m_t[m_i]
        // without a bounds check.
        while (true) {
            SkipSpace();
            if (m_i < m_t.size() && m_t[m_i] == L'{') {
                Lex at = Here();
                // Comments do not nest: the first closing brace ends one, whatever stands between.
                size_t close = m_t.find(L'}', m_i);
                if (close == std::wstring::npos) {
                    fail = {at.offset, at.line, at.column, L"{", L"注释没有结束，缺少 }"};
                    return false;
                }
                // A comment gets a Token for the caller but no Lex, so the parser never sees it
                // and the two lists differ in length.
                if (tokens) tokens->push_back({ETKComment, at.offset});
                Advance(close + 1 - m_i);
                continue;
            }
            Lex l = Here();
            if (m_i >= m_t.size()) {
                // The end token closes the list on success. The parser relies on it as a sentinel,
                // and it carries the position just behind the text for errors about missing input.
                out.push_back(l);
                return true;
            }
            wchar_t c = m_t[m_i];
            // A leading dot starts a number only when a digit follows, so .5 is one token. Signs
            // and exponents are not part of a number: 1E5 splits into the number 1 and the name
            // E5, which the parser then rejects for want of a semicolon.
            if ((c >= L'0' && c <= L'9') || (c == L'.' && m_i + 1 < m_t.size() && iswdigit(m_t[m_i + 1]))) {
                size_t j = m_i;
                while (j < m_t.size() && (iswdigit(m_t[j]) || m_t[j] == L'.')) ++j;
                l.type = LxNumber;
                l.text = m_t.substr(m_i, j - m_i);
                // The loop above takes digits and dots alike, so 1.2.3 arrives here in one piece
                // and is reported whole instead of being split into two numbers.
                if (std::count(l.text.begin(), l.text.end(), L'.') > 1) {
                    fail = {l.offset, l.line, l.column, l.text, L"数值格式错误"};
                    return false;
                }
                l.number = std::wcstod(l.text.c_str(), nullptr);
                Advance(j - m_i);
                if (tokens) tokens->push_back({ETKNumber, l.offset});
            } else if (IsIdentStart(c)) {
                size_t j = m_i;
                while (j < m_t.size() && IsIdentChar(m_t[j]) && !IsSpace(m_t[j])) ++j;
                l.type = LxIdent;
                l.text = m_t.substr(m_i, j - m_i);
                l.upper = UpperText(l.text);
                Advance(j - m_i);
                // What a name stands for is unknown until the statements are compiled, so it is
                // marked ETKOther and Compile settles the kind at the end.
                if (tokens) tokens->push_back({ETKOther, l.offset});
            } else if (c == L'\'' || c == L'"') {
                // The string ends at the next quote of the same sort; there are no escapes, but
                // the other sort of quote may stand inside. The text is stored without its quotes,
                // while the offset points at the opening one.
                size_t close = m_t.find(c, m_i + 1);
                if (close == std::wstring::npos) {
                    fail = {l.offset, l.line, l.column, std::wstring(1, c), L"字符串没有结束，缺少引号"};
                    return false;
                }
                l.type = LxString;
                l.text = m_t.substr(m_i + 1, close - m_i - 1);
                Advance(close + 1 - m_i);
                if (tokens) tokens->push_back({ETKString, l.offset});
            } else {
                size_t len = 1;
                // Two-character operators are tried before their first character alone, otherwise
                // >= would be read as > followed by =. At the last character substr returns just
                // one, and none of the pairs match.
                auto two = m_t.substr(m_i, 2);
                if (two == L":=") l.type = LxAssign, len = 2;
                else if (c == L':') l.type = LxColon;
                else if (c == L';') l.type = LxSemi;
                else if (c == L',') l.type = LxComma;
                else if (c == L'(') l.type = LxLParen;
                else if (c == L')') l.type = LxRParen;
                else {
                    l.type = LxOp;
                    if (two == L">=") l.op = OpGe, len = 2;
                    else if (two == L"<=") l.op = OpLe, len = 2;
                    else if (two == L"<>" || two == L"!=") l.op = OpNe, len = 2;
                    else if (two == L"==") l.op = OpEq, len = 2;
                    else if (two == L"&&") l.op = OpAnd, len = 2;
                    else if (two == L"||") l.op = OpOr, len = 2;
                    else if (c == L'+') l.op = OpAdd;
                    else if (c == L'-') l.op = OpSub;
                    else if (c == L'*') l.op = OpMul;
                    else if (c == L'/') l.op = OpDiv;
                    else if (c == L'>') l.op = OpGt;
                    else if (c == L'<') l.op = OpLt;
                    else if (c == L'=') l.op = OpEq;
                    else {
                        fail = {l.offset, l.line, l.column, std::wstring(1, c), L"非法字符"};
                        return false;
                    }
                }
                l.text = m_t.substr(m_i, len);
                Advance(len);
                if (tokens) tokens->push_back({l.type == LxOp ? ETKOperator : ETKPunct, l.offset});
            }
            out.push_back(std::move(l));
        }
    }

private:
    // Must be called before Advance, as it records the current position as the start of the token.
    Lex Here() const
    {
        Lex l;
        l.offset = int(m_i);
        l.line = m_line;
        l.column = m_col;
        return l;
    }
    // Moves m_i and keeps line and column in step by looking at each character passed. Strings and
    // comments may span lines, so adding k to the column would not do.
    void Advance(size_t k)
    {
        for (size_t e = m_i + k; m_i < e; ++m_i) {
            if (m_t[m_i] == L'\n') ++m_line, m_col = 1;
            else ++m_col;
        }
    }
    void SkipSpace()
    {
        while (m_i < m_t.size() && IsSpace(m_t[m_i])) Advance(1);
    }
    // Held by reference, so the text has to outlive the Lexer.
    const std::wstring& m_t;
    size_t m_i = 0;
    int m_line = 1, m_col = 1;
};

// Syntax tree node.
enum NodeKind { NkNumber, NkString, NkName, NkCall, NkNeg, NkBinary };
// Nodes live in one vector and refer to each other by index. Which fields count depends on the
// kind: number for NkNumber, name for strings, names and calls, op for NkBinary.
struct Node {
    NodeKind kind = NkNumber;
    double number = 0;
    int op = 0;
    size_t lex = 0;  // the token it starts at (for errors)
    std::wstring name;
    // Indices into the node vector: one for NkNeg, left then right for NkBinary, the arguments in
    // written order for NkCall.
    std::vector<int> kids;
};

struct Stmt {
    enum { Output, Variable } kind = Output;
    std::wstring name;  // upper case; empty: unnamed output
    size_t nameLex = 0;
    int expr = -1;
    std::vector<size_t> attrs;  // tokens of the attributes
};

// Recursive descent with precedence climbing. m_i never passes the end token, because it is
// advanced only over a token already known to be of another type; that is why Cur can index
// without a check while Peek clamps.
class Parser {
public:
    Parser(const std::vector<Lex>& lx, std::vector<Node>& nodes) : m_lx(lx), m_nodes(nodes) {}

    bool Run(std::vector<Stmt>& out, Failure& fail)
    {
        try {
            while (Cur().type != LxEnd) {
                // Empty statements are skipped, so doubled semicolons do no harm; the last
                // statement may go without one.
                if (Cur().type == LxSemi) {
                    ++m_i;
                    continue;
                }
                out.push_back(Statement());
                if (Cur().type == LxSemi) ++m_i;
                else if (Cur().type != LxEnd) Fail(m_i, L"缺少分号 ;");
            }
            return true;
        } catch (Failure& f) {
            fail = std::move(f);
            return false;
        }
    }

    // Being noreturn, it lets Primary end its switch without a return value. The index is clamped
    // so that an error at the end still finds a token.
    [[noreturn]] void Fail(size_t at, const std::wstring& msg)
    {
        const Lex& l = m_lx[std::min(at, m_lx.size() - 1)];
        throw Failure{l.offset, l.line, l.column, l.type == LxEnd ? std::wstring() : l.text, msg};
    }

private:
    const Lex& Cur() const { return m_lx[m_i]; }
    const Lex& Peek(size_t k) const { return m_lx[std::min(m_i + k, m_lx.size() - 1)]; }

    Stmt Statement()
    {
        Stmt s;
        // It takes two tokens to recognise a name: MA5:MA(CLOSE,5) starts with a name and a colon,
        // whereas MA(CLOSE,5) alone is an unnamed output whose nameLex is simply its first token.
        if (Cur().type == LxIdent && (Peek(1).type == LxColon || Peek(1).type == LxAssign)) {
            s.name = Cur().upper;
            s.nameLex = m_i;
            s.kind = Peek(1).type == LxAssign ? Stmt::Variable : Stmt::Output;
            m_i += 2;
        } else {
            s.nameLex = m_i;
        }
        if (Cur().type == LxSemi || Cur().type == LxEnd || Cur().type == LxComma) Fail(m_i, L"缺少表达式");
        s.expr = Expr(0);
        while (Cur().type == LxComma) {
            ++m_i;
            if (Cur().type != LxIdent) Fail(m_i, L"逗号后应是线型或颜色");
            s.attrs.push_back(m_i);
            ++m_i;
        }
        return s;
    }

    // Returns an index and not a reference, because parsing further operands grows the vector and
    // would leave a reference dangling.
    int NewNode(NodeKind k, size_t lex)
    {
        Node n;
        n.kind = k;
        n.lex = lex;
        m_nodes.push_back(std::move(n));
        return int(m_nodes.size() - 1);
    }

    // Higher binds tighter. The comparisons share one level, and 0 stands for no binary operator.
    static int Prec(int op)
    {
        switch (op) {
        case OpOr: return 1;
        case OpAnd: return 2;
        case OpGt: case OpLt: case OpGe: case OpLe: case OpEq: case OpNe: return 3;
        case OpAdd: case OpSub: return 4;
        case OpMul: case OpDiv: return 5;
        }
        return 0;
    }

    int BinOp() const
    {
        if (Cur().type == LxOp) return Cur().op;
        if (Cur().type == LxIdent && Cur().upper == L"AND") return OpAnd;
        if (Cur().type == LxIdent && Cur().upper == L"OR") return OpOr;
        return 0;
    }

    int Expr(int depth)
    {
        if (depth > kMaxNesting) Fail(m_i, L"表达式嵌套太深");
        return Binary(1, depth);
    }

    // Reads operators of at least minPrec. The right side is parsed with p + 1, which groups equal
    // operators to the left: in 8-3-2 the right side of the first minus stops at the second one,
    // giving (8-3)-2 = 3. In 2+3*4 the right side is read with minimum 5 and takes in 3*4, as *
    // has precedence 5.
    int Binary(int minPrec, int depth)
    {
        int left = Unary(depth);
        while (true) {
            int op = BinOp();
            int p = Prec(op);
            if (!op || p < minPrec) return left;
            size_t at = m_i++;
            int right = Binary(p + 1, depth + 1);
            int n = NewNode(NkBinary, at);
            m_nodes[n].op = op;
            m_nodes[n].kids = {left, right};
            left = n;
            // A flat chain such as A+A+A does not raise depth, yet it builds a tree leaning left
            // as deep as the chain is long, and Compiler::Emit walks that tree recursively. This
            // count, kept over the whole formula, bounds it.
            if (++m_chain > int(kMaxInstructions)) Fail(at, L"公式太长");
        }
    }

    // Signs bind tighter than any binary operator, so -A*B is (-A)*B. Each sign recurses once and
    // therefore counts towards the nesting limit. A plus leaves no node.
    int Unary(int depth)
    {
        if (depth > kMaxNesting) Fail(m_i, L"表达式嵌套太深");
        if (Cur().type == LxOp && (Cur().op == OpSub || Cur().op == OpAdd)) {
            size_t at = m_i++;
            int inner = Unary(depth + 1);
            if (m_lx[at].op == OpAdd) return inner;
            int n = NewNode(NkNeg, at);
            m_nodes[n].kids = {inner};
            return n;
        }
        return Primary(depth);
    }

    int Primary(int depth)
    {
        const Lex& l = Cur();
        size_t at = m_i;
        switch (l.type) {
        case LxNumber: {
            ++m_i;
            int n = NewNode(NkNumber, at);
            m_nodes[n].number = l.number;
            return n;
        }
        case LxString: {
            ++m_i;
            int n = NewNode(NkString, at);
            m_nodes[n].name = l.text;
            return n;
        }
        case LxLParen: {
            ++m_i;
            int inner = Expr(depth + 1);
            if (Cur().type != LxRParen) Fail(m_i, L"缺少右括号 )");
            ++m_i;
            return inner;
        }
        case LxIdent: {
            ++m_i;
            // A name without a parenthesis becomes NkName even if it is that of a function; the
            // compiler decides whether it may stand alone.
            if (Cur().type != LxLParen) {
                int n = NewNode(NkName, at);
                m_nodes[n].name = l.upper;
                return n;
            }
            ++m_i;
            std::vector<int> args;
            if (Cur().type != LxRParen) {
                while (true) {
                    // Catches the empty argument in F(,A) and F(A,) with its own message. F() does
                    // not get here and yields a call without arguments.
                    if (Cur().type == LxComma || Cur().type == LxRParen) Fail(m_i, L"缺少函数参数");
                    args.push_back(Expr(depth + 1));
                    if (Cur().type == LxComma) {
                        ++m_i;
                        continue;
                    }
                    break;
                }
            }
            if (Cur().type != LxRParen) Fail(m_i, L"缺少右括号 )");
            ++m_i;
            int n = NewNode(NkCall, at);
            m_nodes[n].name = l.upper;
            m_nodes[n].kids = std::move(args);
            return n;
        }
        case LxEnd: Fail(m_i, L"公式不完整，缺少表达式");
        default: Fail(m_i, L"缺少表达式");
        }
    }

    const std::vector<Lex>& m_lx;
    std::vector<Node>& m_nodes;
    size_t m_i = 0;
    int m_chain = 0;
};

}  // namespace

// The compiled form. Compiler fills it once and Evaluate only reads it; what changes during a run
// lives in locals, the thread's spare arrays or the caller's lines.
struct Program::Impl {
    std::vector<Instr> code;
    // -1 when nothing reads the register, and code.size() for the register of an output line, an
    // index no instruction has.
    std::vector<int> lastUse;  // per register: the last instruction reading it
    int regCount = 0;
    struct Line {
        std::wstring name;
        int reg = -1;
        Attribute attr;
    };
    std::vector<Line> lines;
    // The names from lines again, in the same order, so that LineNames can return a reference.
    std::vector<std::wstring> lineNames;
    std::vector<ParamDef> params;
};

namespace {

class Compiler {
public:
    Compiler(const std::vector<Lex>& lx, const std::vector<Node>& nodes, Program::Impl& p) : m_lx(lx), m_nodes(nodes), m_p(p)
    {
        // Maps the upper-case name to the parameter's index, which later becomes the operand of
        // FnParam.
        for (size_t i = 0; i < p.params.size(); ++i) m_params[UpperText(p.params[i].name)] = int(i);
    }

    bool Run(const std::vector<Stmt>& stmts, Failure& fail)
    {
        try {
            for (const Stmt& s : stmts) {
                if (!s.name.empty()) {
                    if (m_vars.count(s.name)) Fail(s.nameLex, L"变量重复定义");
                    if (m_params.count(s.name)) Fail(s.nameLex, L"变量名与参数重名");
                    // A name may be that of a function taking arguments (SAR:SAR(...)), since a
                    // call is written differently; never that of a quote, constant or attribute.
                    const Builtin* b = FindBuiltin(s.name);
                    Attribute at;
                    if ((b && (b->maxArgs < 0 || b->minArgs == 0)) || ParseAttribute(s.name, at) || s.name == L"AND" ||
                        s.name == L"OR")
                        Fail(s.nameLex, L"变量名不能使用系统关键字");
                }
                int reg = Emit(s.expr);
                // Entered only after the expression is compiled, so a statement can use the names
                // of earlier statements but not its own. Named outputs are entered like variables
                // and can be read further down.
                if (!s.name.empty()) m_vars[s.name] = reg;
                if (s.kind == Stmt::Output) {
                    Program::Impl::Line line;
                    line.name = s.name;
                    line.reg = reg;
                    for (size_t a : s.attrs) {
                        Attribute at;
                        if (!ParseAttribute(m_lx[a].upper, at)) Fail(a, L"未知的线型或颜色");
                        // Attributes apply from left to right: a later colour, style, width or
                        // icon replaces an earlier one, while the drawStyleEx flags add up.
                        if (at.colour != kNoColour) line.attr.colour = at.colour;
                        if (at.drawStyle >= 0) line.attr.drawStyle = at.drawStyle;
                        if (at.width) line.attr.width = at.width;
                        if (at.icon) line.attr.icon = at.icon;
                        line.attr.drawStyleEx |= at.drawStyleEx;
                    }
                    if (int(m_p.lines.size()) >= kMaxOutputLines) Fail(s.nameLex, L"输出线太多，最多64条");
                    m_p.lines.push_back(std::move(line));
                    m_p.lineNames.push_back(s.name);
                }
            }
            // Text made of comments or semicolons alone ends up here. A formula with only :=
            // statements passes and has no output lines.
            if (m_p.lines.empty() && stmts.empty()) Fail(m_lx.size() - 1, L"公式内容不能为空");
            m_p.regCount = m_reg;
            std::vector<int> lineRegs;
            for (auto& l : m_p.lines) lineRegs.push_back(l.reg);
            // Comes before lastUse is worked out, since that table holds positions in the final
            // instruction list. The registers of the lines are passed along because they are read
            // after the program ends.
            FuseChains(m_p.code, lineRegs);
            m_p.lastUse.assign(m_reg, -1);
            for (size_t i = 0; i < m_p.code.size(); ++i)
                for (int a : m_p.code[i].args) m_p.lastUse[a] = int(i);
            // Has to follow the loop above: a line's register may also be an operand, and its last
            // reader there would otherwise release it before the line is filled.
            for (auto& l : m_p.lines) m_p.lastUse[l.reg] = int(m_p.code.size());
            return true;
        } catch (Failure& f) {
            fail = std::move(f);
            return false;
        }
    }

    // Kinds of the identifier tokens, once the names are known.
    int IdentKind(const std::wstring& upper) const
    {
        if (m_params.count(upper)) return ETKParameter;
        if (m_vars.count(upper)) return ETKVariable;
        Attribute at;
        if (ParseAttribute(upper, at)) return ETKAttribute;
        if (FindBuiltin(upper)) return ETKFunction;
        return ETKOther;
    }

private:
    [[noreturn]] void Fail(size_t at, const std::wstring& msg)
    {
        const Lex& l = m_lx[std::min(at, m_lx.size() - 1)];
        throw Failure{l.offset, l.line, l.column, l.text, msg};
    }

    // Every function is pure, so the same call on the same values is computed once
    // (KDJ's LLV(LOW,N) twice, RSI's differences for three periods).
    int Add(Fn fn, std::vector<int> args, size_t lex, double k = 0, std::wstring text = {})
    {
        uint64_t kbits;
        // The bits of the constant are compared, not its value, which keeps 0 and -0 apart and
        // gives NaN a consistent place in the map.
        std::memcpy(&kbits, &k, sizeof kbits);
        auto key = std::make_tuple(reinterpret_cast<uintptr_t>(fn), args, kbits, text);
        if (auto it = m_seen.find(key); it != m_seen.end()) return it->second;
        int reg = Emit(fn, std::move(args), lex, k, std::move(text));
        m_seen.emplace(std::move(key), reg);
        return reg;
    }

    // Each instruction gets a fresh register, so no register is assigned twice and a result found
    // through m_seen still holds its value.
    int Emit(Fn fn, std::vector<int> args, size_t lex, double k, std::wstring text)
    {
        if (m_p.code.size() >= kMaxInstructions) Fail(lex, L"公式太长");
        Instr in;
        in.fn = fn;
        in.dst = m_reg++;
        in.args = std::move(args);
        in.k = k;
        in.text = std::move(text);
        m_p.code.push_back(std::move(in));
        return m_p.code.back().dst;
    }

    int Emit(int id)
    {
        const Node& n = m_nodes[id];
        switch (n.kind) {
        case NkNumber: return Add(FnConst, {}, n.lex, n.number);
        case NkString: return Add(FnString, {}, n.lex, 0, n.name);
        case NkNeg: return Add(FnNeg, {Emit(n.kids[0])}, n.lex);
        case NkBinary: {
            // Operands are emitted before the operation that reads them, left one first, so the
            // list can be run straight from top to bottom.
            int a = Emit(n.kids[0]);
            int b = Emit(n.kids[1]);
            return Add(BinaryOp(n.op), {a, b}, n.lex);
        }
        case NkName: {
            // The lookup order decides the meaning of a bare name: variable, parameter, built-in
            // that needs no arguments, and last a colour, which becomes a plain number.
            if (auto v = m_vars.find(n.name); v != m_vars.end()) return v->second;
            if (auto p = m_params.find(n.name); p != m_params.end()) return Add(FnParam, {}, n.lex, p->second);
            const Builtin* b = FindBuiltin(n.name);
            if (b && (b->maxArgs < 0 || b->minArgs == 0)) return Add(b->fn, {}, n.lex);
            if (b) Fail(n.lex, L"函数缺少参数");
            Attribute at;
            if (ParseAttribute(n.name, at) && at.colour != kNoColour) return Add(FnConst, {}, n.lex, at.colour);
            Fail(n.lex, L"未定义的变量或函数");
        }
        case NkCall: {
            // A call looks only among the built-ins, so a variable of the same name does not hide
            // the function.
            const Builtin* b = FindBuiltin(n.name);
            if (!b) Fail(n.lex, L"未定义的函数");
            if (!b->fn) Fail(n.lex, L"暂不支持此函数");
            int count = int(n.kids.size());
            if (b->maxArgs < 0 || count < b->minArgs || count > b->maxArgs) Fail(n.lex, L"函数参数个数不正确");
            std::vector<int> args;
            for (int k : n.kids) args.push_back(Emit(k));
            return Add(b->fn, std::move(args), n.lex);
        }
        }
        Fail(n.lex, L"语法错误");
    }

    const std::vector<Lex>& m_lx;
    const std::vector<Node>& m_nodes;
    Program::Impl& m_p;
    std::map<std::wstring, int> m_vars, m_params;
    std::map<std::tuple<uintptr_t, std::vector<int>, uint64_t, std::wstring>, int> m_seen;
    int m_reg = 0;
};

}  // namespace

Program::Program(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// Defined here, where Impl is complete, as the unique_ptr must be able to delete it.
Program::~Program() = default;

const std::vector<std::wstring>& Program::LineNames() const { return m_impl->lineNames; }
const std::vector<ParamDef>& Program::Params() const { return m_impl->params; }

// Returns null on failure with *error filled; on success *error is reset to its default. Both
// pointers may be null. tokens is emptied first and filled only at the very end, so after an error
// it stays empty.
std::unique_ptr<Program> Program::Compile(const std::wstring& text, const std::vector<ParamDef>& params,
                                          CompileError* error, std::vector<Token>* tokens)
{
    auto report = [&](const Failure& f) {
        if (error) *error = {f.line, f.column, f.offset, f.token, f.message};
        return nullptr;
    };
    if (error) *error = CompileError();
    if (tokens) tokens->clear();
    if (text.size() > kMaxFormulaChars) return report({0, 1, 1, {}, L"公式太长，超过32768个字符"});
    if (params.size() > size_t(kMaxParams)) return report({0, 1, 1, {}, L"参数个数太多"});

    std::vector<Lex> lx;
    Failure fail;
    std::vector<Token> toks;
    if (!Lexer(text).Run(lx, &toks, fail)) return report(fail);
    std::vector<Node> nodes;
    std::vector<Stmt> stmts;
    if (!Parser(lx, nodes).Run(stmts, fail)) return report(fail);

    auto impl = std::make_unique<Impl>();
    // Must come before the Compiler is built, whose constructor reads the parameter names from
    // impl.
    impl->params = params;
    Compiler c(lx, nodes, *impl);
    if (!c.Run(stmts, fail)) return report(fail);
    if (tokens) {
        // Both lists are in text order, so one index moving forward pairs them up; entries for
        // comments, which have no Lex, are simply passed by.
        size_t li = 0;
        for (Token t : toks) {
            if (t.kind == ETKOther) {
                while (li < lx.size() && lx[li].offset < t.start) ++li;
                if (li < lx.size() && lx[li].type == LxIdent) t.kind = c.IdentKind(lx[li].upper);
            }
            tokens->push_back(t);
        }
    }
    return std::unique_ptr<Program>(new Program(std::move(impl)));
}

// paramValues needs one value per entry of Params(), in that order, and its length is not checked;
// null takes the defaults. Whatever lines held before is discarded and its arrays are reused.
void Program::Evaluate(const BarSeries& bars, const double* paramValues, std::vector<OutputLine>& lines) const
{
    const Impl& p = *m_impl;
    Ctx ctx;
    ctx.n = bars.count;
    ctx.bars = &bars;
    std::vector<double> defaults;
    if (!paramValues) {
        for (const auto& d : p.params) defaults.push_back(d.defaultValue);
        paramValues = defaults.data();
    }
    ctx.params = paramValues;

    // Arrays are reused between runs on a thread (the charts recompute on every update):
    // the previous run's lines and the thread's spare arrays, up to a bound.
    thread_local std::vector<std::vector<double>> spare;
    ctx.pool = std::move(spare);
    for (auto& l : lines)
        for (auto* v : {&l.values, &l.values2, &l.values3, &l.values4})
            if (v->capacity()) ctx.pool.push_back(std::move(*v));

    std::vector<Reg> regs(p.regCount);
    ctx.regs = regs.data();
    std::vector<const Reg*> argv;
    for (size_t i = 0; i < p.code.size(); ++i) {
        const Instr& in = p.code[i];
        argv.clear();
        for (int a : in.args) argv.push_back(&regs[a]);
        in.fn(ctx, regs[in.dst], argv.data(), int(argv.size()), in);
        // Operands are released only after the instruction has run, and only by their last reader,
        // so their arrays can serve the instructions that follow.
        for (int a : in.args)
            if (p.lastUse[a] == int(i)) ctx.Release(regs[a]);
        // These are released at once, without asking lastUse.
        for (int r : in.inner) ctx.Release(regs[r]);
        if (p.lastUse[in.dst] < 0) ctx.Release(regs[in.dst]);  // a variable nobody reads
        for (int r : in.outs)
            if (p.lastUse[r] < 0) ctx.Release(regs[r]);
    }

    lines.clear();
    lines.resize(p.lines.size());
    // Counts how many lines show each register. Only the last of them may take the arrays away;
    // the ones before it must copy, as in the LOW>2 case, where A copies and B moves.
    std::vector<int> usesLeft(p.regCount, 0);
    for (const auto& l : p.lines) ++usesLeft[l.reg];
    for (size_t k = 0; k < p.lines.size(); ++k) {
        const auto& src = p.lines[k];
        OutputLine& o = lines[k];
        Reg& r = regs[src.reg];
        o.name = src.name;
        bool last = --usesLeft[src.reg] == 0;
        // Moving is possible only if the register owns its data. A scalar has to be spread over
        // all bars, and when p points elsewhere the values belong to someone else and are copied.
        if (!r.scalar && r.p == r.buf.data() && last) {
            o.values = std::move(r.buf);
        } else {
            o.values = ctx.Take();
            if (!r.scalar) std::copy(r.p, r.p + ctx.n, o.values.begin());
            else std::fill(o.values.begin(), o.values.end(), r.s);
        }
        // A register with a draw style brings its own style, colour, extra arrays and text. The
        // attributes written in the formula are applied afterwards and so win over them.
        if (r.drawStyle >= 0) {
            o.drawStyle = r.drawStyle;
            o.klineStyle = r.klineStyle;
            o.colour = r.colour;
            if (last) {
                o.values2 = std::move(r.buf2);
                o.values3 = std::move(r.buf3);
                o.values4 = std::move(r.buf4);
                o.text = std::move(r.str);
            } else {
                o.values2 = r.buf2, o.values3 = r.buf3, o.values4 = r.buf4, o.text = r.str;
            }
        }
        if (src.attr.drawStyle >= 0) o.drawStyle = src.attr.drawStyle;
        // Zeros become kInvalid, so 0,1,0 leaves only the middle bar with a value, while values2
        // repeats the icon number for each bar. Other lines on the same register are not affected,
        // as this line has its own copy or is the last user.
        if (src.attr.icon) {  // BUYCASE/SELLCASE: the icon where the value is non-zero
            o.values2.assign(ctx.n, double(src.attr.icon));
            for (size_t i = 0; i < ctx.n; ++i)
                if (o.values[i] == 0) o.values[i] = kInvalid;
        }
        if (src.attr.colour != kNoColour) o.colour = src.attr.colour;
        if (src.attr.width) o.width = src.attr.width;
        o.drawStyleEx = src.attr.drawStyleEx;
    }
    for (auto& r : regs) ctx.Release(r);
    size_t kept = 0;
    // 64 MiB, or 8388608 doubles of 8 bytes. The first array that would go over the bound ends the
    // loop, and the rest are freed together with ctx.
    constexpr size_t kSpareBytes = size_t(64) << 20;
    for (auto& v : ctx.pool) {
        if ((kept + v.capacity()) * sizeof(double) > kSpareBytes) break;
        kept += v.capacity();
        spare.push_back(std::move(v));
    }
}

}  // namespace indicalc
