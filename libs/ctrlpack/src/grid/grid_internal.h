// Shared helpers of the grid control's sources.
#pragma once

#include "ctrlpack/GridCtrl.h"
#include "ctrlpack/GridCtrlSys.h"

namespace ctrlpack::grid {

// Key of a cell in the selection map: 20 bits of row, 12 of column.
inline DWORD CellKey(int nRow, int nCol)
{
    return (static_cast<DWORD>(nCol) << 20) | (static_cast<DWORD>(nRow) & 0xFFFFF);
}

// a * (1 - t) + b * t per channel, t in 0..256.
inline COLORREF Blend(COLORREF a, COLORREF b, int t256)
{
    auto mix = [t256](int x, int y) { return (x * (256 - t256) + y * t256) >> 8; };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

// Perceived brightness 0..255.
inline int Luma(COLORREF c)
{
    return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000;
}

using SelectionMap = CMap<DWORD, DWORD, CCellID, CCellID&>;

// Calls fn(id) for every selected cell, in no particular order.
template <class Fn>
void ForEachSelected(const SelectionMap& map, Fn&& fn)
{
    POSITION pos = map.GetStartPosition();
    while (pos) {
        DWORD key;
        CCellID id;
        map.GetNextAssoc(pos, key, id);
        fn(id);
    }
}

// Rebuilds the selection: remap(id) moves an id in place and returns false to drop it.
template <class Fn>
void RemapSelection(SelectionMap& map, Fn&& remap)
{
    std::vector<CCellID> kept;
    kept.reserve(static_cast<size_t>(map.GetCount()));
    ForEachSelected(map, [&](CCellID id) {
        if (remap(id))
            kept.push_back(id);
    });
    map.RemoveAll();
    for (CCellID& id : kept)
        map.SetAt(CellKey(id.row, id.col), id);
}

// The GVIS_FIXED* bits of a cell at (nRow, nCol).
inline DWORD FixedStateBits(int nRow, int nCol, int nFixedRows, int nFixedCols)
{
    DWORD s = 0;
    if (nRow < nFixedRows)
        s |= GVIS_FIXED | GVIS_FIXEDROW;
    if (nCol < nFixedCols)
        s |= GVIS_FIXED | GVIS_FIXEDCOL;
    return s;
}

constexpr DWORD kNormalFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
constexpr DWORD kFixedFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

constexpr UINT_PTR kBlinkTimer = 0x6B11;
constexpr int kBlinkTick = 100;  // ms between blink checks

// Images of image cells, decoded once per id.
struct GridImage;
GridImage* FindGridImage(UINT nImageId);
CSize GridImageSize(const GridImage* pImage);
// Draws frame iFrame of nFrames (side by side) at (x, y).
void DrawGridImage(CDC* pDC, GridImage* pImage, int iFrame, int nFrames, int x, int y);

} // namespace ctrlpack::grid
