// The market's news: titles of the live commentary and the featured column, written from what
// the simulated market did at each title's time, so the same seed and clock give the same news.
// Titles come every few minutes of the trading sessions (live) or at fixed hours (featured) of
// the last trading days up to the clock; content is text, or for some featured titles a link.
#pragma once

#include "quotemodel/MerchData.h"

#include <marketsim/engine.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace centerhub::detail {

constexpr int kFeaturedNewsColumn = 3;
constexpr int kLiveNewsColumn = 1;

class NewsSource {
public:
    explicit NewsSource(const marketsim::Engine& engine);

    // Featured links start with this address (https; a trailing '/' is dropped).
    void SetLinkBase(const std::string& strBase);

    // The titles of a column that the clock has passed, newest first, from position iStart.
    std::vector<T_NewsInfo> Titles(int iColumn, int iStart, int iCount);
    // The content of a news id that the clock has passed; false for an unknown id (content
    // left empty).
    bool Content(int iNewsId, T_NewsInfo& out);

    // Push registrations: each title of a registered column the clock passes after the
    // registration is handed out once by PushPass. Update registers a column not yet
    // registered; Del with -1 ends every registration.
    void AddPush(int iColumn);
    void UpdatePush(int iColumn);
    void DelPush(int iColumn);
    bool IsPushed(int iColumn) const { return m_mapPushFrom.count(iColumn) != 0; }
    // The titles the clock passed since the last pass, oldest first.
    std::vector<T_NewsInfo> PushPass();

private:
    struct Slot {
        std::int64_t time = 0;  // UTC seconds
        int id = 0;
    };
    // The slots of a column up to a time, oldest first.
    std::vector<Slot> SlotsUpTo(int iColumn, std::int64_t now) const;
    static bool DecodeId(int id, int& column, marketsim::Date& day, int& slot);
    static int MakeId(int column, marketsim::Date day, int slot);
    static std::int64_t SlotTime(int column, marketsim::Date day, int slot);
    // The title and the body of a slot (cached: a passed slot's facts no longer change).
    struct Item {
        std::wstring title, body;
        bool link = false;
    };
    const Item& ItemOf(int id);
    T_NewsInfo InfoOf(int id, bool content);
    // A merchandise's price at a time of its day and its change against the day before;
    // false without data.
    bool PriceAt(std::uint32_t idx, marketsim::Date day, std::int64_t t, double& price, double& change) const;

    const marketsim::Engine& m_Engine;
    std::string m_strLinkBase = "https://news.example.com";
    std::vector<std::uint32_t> m_aStocks;   // the A-share stocks the titles speak of
    std::vector<std::uint32_t> m_aIndexes;  // the main indexes
    std::map<int, Item> m_mapItems;
    std::map<int, std::int64_t> m_mapPushFrom;  // column -> last time handed out
};

}  // namespace centerhub::detail
