// The compound sort of the sector-stock grid: up to three keys in priority order, chosen in
// the compound-sort dialog among the columns the configuration marks sortable.
#pragma once

#include "ioview/warzone/WarZoneRecords.h"

#include <vector>

struct T_WarZoneSortKey {
    CString code;        // a table-field code
    int orderIndex = 0;  // the index chosen in the order box: 0 ascending, 1 descending
    CString order = L"asc";
};

struct T_WarZoneSortSelection {
    std::vector<zvq_cloudengine::T_WarZoneSortField> candidates;
    std::vector<T_WarZoneSortKey> keys;
};

// What the compound-sort dialog reads its selection from and hands it back to.
class ISinkWarZoneResultSort {
public:
    virtual ~ISinkWarZoneResultSort() = default;
    // bConfirmed: the user pressed OK (false for the defaults the dialog makes itself).
    virtual void SetSortSelection(T_WarZoneSortSelection Selection, bool bConfirmed) = 0;
    virtual void GetSortSelection(T_WarZoneSortSelection& Selection) = 0;
};
