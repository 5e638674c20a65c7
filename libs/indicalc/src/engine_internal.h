// Shared by the compiler and the built-in functions.
#pragma once

#include "indicalc/Engine.h"

#include <string>
#include <vector>

namespace indicalc::detail {

// One value of a running program: a scalar, or a series of ctx.n values held in `buf` or
// borrowed from an input column (`p`).
struct Reg {
    bool scalar = true;
    double s = 0;
    const double* p = nullptr;
    std::vector<double> buf;
    std::wstring str;  // a text argument
    // Set by the drawing functions.
    int drawStyle = -1;
    int klineStyle = EIKDSNormal;
    int colour = kNoColour;
    std::vector<double> buf2, buf3, buf4;

    double At(size_t i) const { return scalar ? s : p[i]; }
};

struct Ctx;
struct Instr;
using Fn = void (*)(Ctx&, Reg& out, const Reg* const* args, int nargs, const Instr& ins);

struct Instr {
    Fn fn = nullptr;
    int dst = -1;
    std::vector<int> args;
    double k = 0;       // a constant or a parameter's slot
    std::wstring text;  // a string literal
    // A fused chain of operations run in one pass: the registers it writes (dst among them),
    // the intermediate ones nobody else reads, and the instructions it stands for, run as
    // they are when its one-pass form does not apply (a series period, invalid values).
    std::vector<int> outs;
    std::vector<int> inner;
    std::vector<Instr> parts;
};

struct Ctx {
    size_t n = 0;
    const BarSeries* bars = nullptr;
    const double* params = nullptr;
    Reg* regs = nullptr;  // the program's registers (fused chains write several)
    std::vector<std::vector<double>> pool;
    std::vector<double> scratch;

    // A spare array of n values (contents undefined); give it back with Give.
    std::vector<double> Take()
    {
        std::vector<double> v;
        if (!pool.empty()) {
            v = std::move(pool.back());
            pool.pop_back();
        }
        v.resize(n);
        return v;
    }
    void Give(std::vector<double>&& v)
    {
        if (v.capacity()) pool.push_back(std::move(v));
    }
    double* Series(Reg& r)
    {
        if (r.buf.empty() && !pool.empty()) {
            r.buf = std::move(pool.back());
            pool.pop_back();
        }
        r.buf.resize(n);
        r.scalar = false;
        r.p = r.buf.data();
        return r.buf.data();
    }
    static void Scalar(Reg& r, double v)
    {
        r.scalar = true;
        r.s = v;
        r.p = nullptr;
    }
    void Release(Reg& r)
    {
        if (!r.buf.empty() || r.buf.capacity()) pool.push_back(std::move(r.buf));
        r = Reg();
    }
};

struct Builtin {
    const wchar_t* name;
    int minArgs;
    int maxArgs;  // -1: a name without parentheses (quotes, constants)
    Fn fn;
    int category;  // 0.. for the function table
};

// The built-in table, sorted by name for lookup.
const Builtin* FindBuiltin(const std::wstring& upperName);
// Attribute names (colours, line styles): the colour or style they set. False when none.
struct Attribute {
    int colour = kNoColour;
    int drawStyle = -1;
    int drawStyleEx = 0;  // bits added
    int width = 0;
    int icon = 0;  // BUYCASE 1, SELLCASE 2: the icon drawn where the line's value is non-zero
};
bool ParseAttribute(const std::wstring& upperName, Attribute& out);

void FnConst(Ctx&, Reg& out, const Reg* const*, int, const Instr& ins);
void FnParam(Ctx&, Reg& out, const Reg* const*, int, const Instr& ins);
void FnString(Ctx&, Reg& out, const Reg* const*, int, const Instr& ins);
void FnNeg(Ctx&, Reg& out, const Reg* const*, int, const Instr& ins);
Fn BinaryOp(int op);  // op: the operator's token code

// Replaces common chains of operations (the exponential averages of MACD, the average and
// deviation of BOLL over one window) by one-pass instructions. `lineRegs`: the registers
// the output lines read.
void FuseChains(std::vector<Instr>& code, const std::vector<int>& lineRegs);

enum OpCode { OpAdd = 1, OpSub, OpMul, OpDiv, OpGt, OpLt, OpGe, OpLe, OpEq, OpNe, OpAnd, OpOr };

}  // namespace indicalc::detail
