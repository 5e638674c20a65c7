/*
 * Decides whether a quote-list column needs repainting by testing the push's field mask for the
 * bits tied to that column. The column type is matched as a plain number, first against the listed
 * cases and then against ranges whose bit number is worked out from the type. The two helpers stop
 * at the first set bit, and nothing is stored between calls.
 */
#include "stores/ReportHeaderChanged.h"

#include "ioview/hk/FieldMaskBit.h"

#include <initializer_list>

namespace {

bool AnyBit(const DWORD* pMask, std::initializer_list<int> bits)
{
    for (int n : bits)
        if (TestFieldMaskBit(pMask, n))
            return true;
    return false;
}

bool AnyBitIn(const DWORD* pMask, int iFirst, int iLast)
{
    for (int n = iFirst; n <= iLast; ++n)
        if (TestFieldMaskBit(pMask, n))
            return true;
    return false;
}

} // namespace

bool IsReportHeaderChanged(CReportScheme::E_ReportHeader eHeader, bool bFuture, const T_QuotePushFlag* pMask)
{
    if (!pMask)
        return false;
    const DWORD* m = pMask->m_adwFlags;
    const int t = int(eHeader);
    switch (t) {
    case 3: return AnyBit(m, {7});
    // Follows its bit for futures alone; for other merchandise the answer is false whatever the
    // mask holds.
    case 4: return bFuture && AnyBit(m, {8});
    case 5: return AnyBit(m, {2});
    case 6: return AnyBit(m, {1});
    case 7: return AnyBit(m, {5, 6});
    case 8: return AnyBit(m, {3});
    case 9: return AnyBit(m, {4});
    case 10: return AnyBit(m, {9});
    case 11: return AnyBit(m, {10});
    case 12: return AnyBit(m, {11});
    case 13: return AnyBit(m, {14});
    case 14:
    case 15: return AnyBit(m, {1, 7, 8});
    case 16: return AnyBit(m, {3, 4, 7, 8});
    case 17: return AnyBit(m, {15});
    // These hold for any mask, even one with no bit set; only a null mask is turned away before.
    case 18:
    case 33:
    case 121: return true;
    case 24: return AnyBitIn(m, 48, 52) || AnyBitIn(m, 84, 88);
    case 25: return AnyBit(m, {26});
    case 26: return AnyBit(m, {24});
    case 27: return AnyBit(m, {23});
    case 28: return AnyBit(m, {34, 36});
    case 29: return AnyBit(m, {35, 72});
    case 30: return AnyBit(m, {48});
    case 31: return AnyBit(m, {84});
    case 32: return AnyBit(m, {12, 14});
    case 34:
    case 124: return AnyBit(m, {34, 35, 36, 72});
    case 35:
    case 89: return AnyBit(m, {16, 17});
    case 65:
    case 66: return AnyBit(m, {10, 12, 14});
    case 67:
    case 68: return AnyBit(m, {9, 13});
    case 69: return AnyBit(m, {13});
    case 70: return AnyBit(m, {16});
    case 71: return AnyBit(m, {17});
    case 75: return AnyBit(m, {25});
    case 88: return AnyBit(m, {1, 7});
    case 119: return AnyBit(m, {33});
    case 120: return AnyBit(m, {32});
    case 122: return AnyBit(m, {1});
    default: break;
    }
    // The bid/ask columns: one column per level, each following its own field.
    if (t >= 36 && t <= 40)
        return AnyBit(m, {t - 18, 1});
    // The bit falls as the type rises: 90 tests 76 and 94 tests 72. The three ranges below run
    // down in the same way, the last ending at 157 - 109 = 48.
    if (t >= 90 && t <= 94)
        return AnyBit(m, {166 - t});
    if (t >= 95 && t <= 99)
        return AnyBit(m, {183 - t});
    if (t >= 100 && t <= 104)
        return AnyBit(m, {140 - t});
    if (t >= 105 && t <= 109)
        return AnyBit(m, {157 - t});
    return false;
}
