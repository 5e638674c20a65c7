// Byte builders for ledger files written by hand, and ledger records made in one line.
#pragma once

#include "dialog/statistics/profitloss/ModleTransaction.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace pltest {

// Little-endian bytes, built independently of the code under test.
struct Bytes {
    std::string s;
    Bytes& i32(std::int32_t v)
    {
        for (int b = 0; b < 4; ++b)
            s.push_back(char((std::uint32_t(v) >> (8 * b)) & 0xFF));
        return *this;
    }
    Bytes& u8(std::uint8_t v)
    {
        s.push_back(char(v));
        return *this;
    }
    Bytes& f32(float v)
    {
        char b[4];
        std::memcpy(b, &v, 4);
        s.append(b, 4);
        return *this;
    }
    Bytes& f64(double v)
    {
        char b[8];
        std::memcpy(b, &v, 8);
        s.append(b, 8);
        return *this;
    }
    // int32 count of UTF-16 units, then the units little-endian (BMP text only).
    Bytes& str(const std::wstring& w)
    {
        i32(std::int32_t(w.size()));
        for (wchar_t c : w) {
            s.push_back(char(c & 0xFF));
            s.push_back(char((c >> 8) & 0xFF));
        }
        return *this;
    }
    Bytes& raw(const std::string& r)
    {
        s += r;
        return *this;
    }
};

// A rate-mode transaction with its fee already worked out.
inline CModleTransaction Trade(const wchar_t* product, int side, int n, double price, double fee, const wchar_t* guid)
{
    CModleTransaction t;
    t.SetProductCode(product);
    t.SetStrDateTime(L"2026-12-17");
    t.SetBuyOrSell(BYTE(side));
    t.SetStickNums(n);
    t.SetBuyValue(price);
    t.SetHandValue(fee);
    if (side == 0)
        t.SetPayValue(n * price + fee);
    else
        t.SetGetValue(n * price - fee);
    t.SetTrnsGuid(guid);
    return t;
}

inline CModleTransaction UnitTrade(const wchar_t* product, int side, int n, double price, double unitFee,
                                   double rate, const wchar_t* guid)
{
    CModleTransaction t = Trade(product, side, n, price, n * unitFee, guid);
    t.SetHandMode(1);
    t.SetUnitHandValue(unitFee);
    t.SetExchangeRate(rate);
    return t;
}

}  // namespace pltest
