/*
 * Keeps the program switch in one atomic flag, false until set; IsGeneralByIndexMarket does not
 * read it and judges the market id alone.
 */
#include "line5/Line5Program.h"

#include <atomic>

namespace {
std::atomic<bool> g_bLine5{false};
}

bool IsLine5Program() { return g_bLine5.load(); }

void SetLine5Program(bool bLine5) { g_bLine5 = bLine5; }

const char* LoginTypeAttribute() { return IsLine5Program() ? "iLoginType" : "bLoginType"; }

bool IsGeneralByIndexMarket(int iMarketId)
{
    return iMarketId == 0 || iMarketId == 1000 || iMarketId == 30000 || iMarketId == 30001 || iMarketId == 30002;
}
