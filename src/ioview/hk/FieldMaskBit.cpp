/*
 * Tests one bit of a DWORD array that must hold at least n / 32 + 1 words: bit 37 is bit 5 of word
 * 1.
 */
#include "ioview/hk/FieldMaskBit.h"

bool TestFieldMaskBit(const DWORD* pMask, int n)
{
    if (!pMask || n < 0)
        return false;
    return ((pMask[n / 32] >> (n % 32)) & 1u) != 0;
}
