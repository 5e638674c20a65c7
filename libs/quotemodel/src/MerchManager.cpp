/*
 * Owns the tree of breeds, markets and merchandise and answers lookups by id, key, code, name,
 * keyword and free text. Objects are added from the top down, as a market needs its breed and
 * merchandise its market; adding an existing one returns the object already there. The index holds
 * the owning pointers, while the lists in the tree and all results are plain pointers into it.
 * These stay valid until Clear or the manager's destruction.
 */
#include "quotemodel/MerchManager.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

// The lookup tables point to objects owned by the three stores, so growing a store does not move
// an object. Members are destroyed in reverse order: merchandise first, then markets, then breeds,
// so nothing outlives what it was built on.
struct CMerchManager::Index {
    std::map<int, CMarket*> markets;                  // by id
    std::unordered_map<CMerchKey, CMerch*> merchs;    // by key
    std::unordered_map<std::wstring, std::vector<CMerch*>> byCode;  // code -> merchandise, market id order
    std::unordered_map<const CMerch*, int> position;  // index in its market's list
    std::vector<std::unique_ptr<CBreed>> breeds;
    std::vector<std::unique_ptr<CMarket>> marketStore;
    std::vector<std::unique_ptr<CMerch>> merchStore;
    std::vector<int> textMarkets;                     // InitMacketList
};

namespace {

std::wstring Key(const CString& s) { return std::wstring(s.GetString(), size_t(s.GetLength())); }

// Used on both sides of a comparison, which makes keyword and pinyin searches ignore case.
std::wstring Upper(const CString& s)
{
    std::wstring w = Key(s);
    for (wchar_t& c : w)
        c = wchar_t(std::towupper(wint_t(c)));
    return w;
}

}  // namespace

CMerchManager::CMerchManager() : m_pIndex(std::make_unique<Index>()) {}

CMerchManager::~CMerchManager() { Clear(); }

// Every pointer handed out before is dead after this call. The market list set by InitMacketList
// is dropped as well and must be set again.
void CMerchManager::Clear()
{
    // Emptied first because the list holds plain pointers to breeds that the next line deletes.
    m_BreedListPtr.RemoveAll();
    m_pIndex = std::make_unique<Index>();  // the stores delete merchandise, markets and breeds
}

// A known id returns the existing breed with its names unchanged; the new names are ignored.
CBreed* CMerchManager::AddBreed(int iBreedId, const CString& StrCnName, const CString& StrEnName)
{
    for (auto& b : m_pIndex->breeds)
        if (b->m_iBreedId == iBreedId)
            return b.get();
    m_pIndex->breeds.push_back(std::make_unique<CBreed>(iBreedId, StrCnName, StrEnName));
    CBreed* p = m_pIndex->breeds.back().get();
    m_BreedListPtr.Add(p);
    return p;
}

// Market ids are unique across all breeds: a known id returns the existing market, even if it
// hangs under another breed, and info is ignored.
CMarket* CMerchManager::AddMarket(CBreed& breed, const CMarketInfo& info)
{
    if (CMarket* existing = FindMarket(info.m_iMarketId))
        return existing;
    auto m = std::make_unique<CMarket>(breed, info);
    // The owning breed decides, whatever id info carried. GeneratorHSCode later picks its prefix
    // by this value.
    m->m_MarketInfo.m_iBreedId = breed.m_iBreedId;
    CMarket* p = m.get();
    m_pIndex->marketStore.push_back(std::move(m));
    m_pIndex->markets[info.m_iMarketId] = p;
    breed.m_MarketListPtr.Add(p);
    return p;
}

CMerch* CMerchManager::AddMerch(CMarket& market, const CMerchInfo& infoIn)
{
    CMerchInfo info = infoIn;
    // Must be set before the key is made, so that the merchandise is filed under the market it is
    // added to.
    info.m_iMarketId = market.GetMarketId();
    const CMerchKey key = info.GetKey();
    auto found = m_pIndex->merchs.find(key);
    if (found != m_pIndex->merchs.end())
        return found->second;
    auto m = std::make_unique<CMerch>(market, info);
    CMerch* p = m.get();
    m_pIndex->merchStore.push_back(std::move(m));
    m_pIndex->merchs.emplace(key, p);
    // Taken before the Add below, so the size is the index p is about to get. Stepping to a
    // neighbour relies on it, so a market's list must not be reordered or shortened.
    m_pIndex->position[p] = int(market.m_MerchsPtr.GetSize());
    market.m_MerchsPtr.Add(p);
    auto& list = m_pIndex->byCode[Key(info.m_StrMerchCode)];
    // Keeps the list sorted by market id, so its front is the match in the lowest market.
    list.insert(std::upper_bound(list.begin(), list.end(), p,
                                 [](const CMerch* a, const CMerch* b) { return a->GetMarketId() < b->GetMarketId(); }),
                p);
    return p;
}

BOOL CMerchManager::FindMerch(const CString& StrCode, int iMarketId, CMerch*& pMerch) const
{
    pMerch = FindMerch(StrCode, iMarketId);
    return pMerch != nullptr;
}

CMerch* CMerchManager::FindMerch(const CString& StrCode, int iMarketId) const
{
    auto it = m_pIndex->merchs.find(CMerchKey(iMarketId, StrCode));
    return it == m_pIndex->merchs.end() ? nullptr : it->second;
}

// Without a market id several matches are possible. If a code is an index in market 1 and a stock
// in market 2, bPreferStock picks market 2; otherwise, or when no match is a stock, the lowest
// market id wins.
BOOL CMerchManager::FindMerch(const CString& StrCode, CMerch*& pMerch, int bPreferStock) const
{
    pMerch = nullptr;
    auto it = m_pIndex->byCode.find(Key(StrCode));
    if (it == m_pIndex->byCode.end() || it->second.empty())
        return FALSE;
    if (bPreferStock) {
        for (CMerch* p : it->second)
            if (IsStockReportType(p->GetReportType())) {
                pMerch = p;
                return TRUE;
            }
    }
    pMerch = it->second.front();
    return TRUE;
}

BOOL CMerchManager::FindMarket(int iMarketId, CMarket*& pMarket) const
{
    pMarket = FindMarket(iMarketId);
    return pMarket != nullptr;
}

CMarket* CMerchManager::FindMarket(int iMarketId) const
{
    auto it = m_pIndex->markets.find(iMarketId);
    return it == m_pIndex->markets.end() ? nullptr : it->second;
}

BOOL CMerchManager::FindMarket(const CString& StrName, CMarket*& pMarket) const
{
    pMarket = nullptr;
    // An empty name would match any market that has one of its names unset.
    if (StrName.IsEmpty())
        return FALSE;
    // The map runs in id order, so of several markets with the same name the lowest id is
    // returned.
    for (const auto& [id, m] : m_pIndex->markets) {
        const CMarketInfo& i = m->m_MarketInfo;
        if (i.m_StrCnName == StrName || i.m_StrEnName == StrName || i.m_StrShortName == StrName) {
            pMarket = m;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CMerchManager::FindBreed(int iBreedId, CBreed*& pBreed) const
{
    pBreed = nullptr;
    for (auto& b : m_pIndex->breeds)
        if (b->m_iBreedId == iBreedId) {
            pBreed = b.get();
            return TRUE;
        }
    return FALSE;
}

BOOL CMerchManager::FindBreed(const CString& StrName, CBreed*& pBreed) const
{
    pBreed = nullptr;
    if (StrName.IsEmpty())
        return FALSE;
    for (auto& b : m_pIndex->breeds)
        if (b->m_StrBreedCnName == StrName || b->m_StrBreedEnName == StrName) {
            pBreed = b.get();
            return TRUE;
        }
    return FALSE;
}

namespace {

// Fails for null and for merchandise this manager does not hold.
BOOL Neighbour(const std::unordered_map<const CMerch*, int>& position, const CMerch* p, int step, CMerch*& out)
{
    out = nullptr;
    if (!p)
        return FALSE;
    auto pos = position.find(p);
    if (pos == position.end())
        return FALSE;
    const auto& list = p->m_Market.m_MerchsPtr;
    const int n = int(list.GetSize());
    if (n == 0)
        return FALSE;
    // Wraps at both ends. In C++ -1 % 5 is -1, so adding n and reducing again turns a step back
    // from 0 into 4. The only entry of a list is its own neighbour.
    out = list[((pos->second + step) % n + n) % n];
    return TRUE;
}

}  // namespace

BOOL CMerchManager::FindPrevMerch(const CMerch* pMerch, CMerch*& pPrev) const { return Neighbour(m_pIndex->position, pMerch, -1, pPrev); }
BOOL CMerchManager::FindNextMerch(const CMerch* pMerch, CMerch*& pNext) const { return Neighbour(m_pIndex->position, pMerch, 1, pNext); }

// Results come in order of match quality: code prefix, then pinyin prefix, then a match anywhere
// in a name. A negative iMaxCount means no limit, and 0 finds nothing.
int CMerchManager::FindMerchsByKeyword(const CString& StrKey, CArray<CMerch*, CMerch*>& aFound, int iMaxCount) const
{
    aFound.RemoveAll();
    const std::wstring key = Upper(StrKey);
    if (key.empty() || iMaxCount == 0)
        return 0;
    // Gathered once in market id order, since the three passes below walk the same sequence.
    std::vector<CMerch*> all;
    for (const auto& [id, m] : m_pIndex->markets)
        for (INT_PTR i = 0; i < m->m_MerchsPtr.GetSize(); ++i)
            all.push_back(m->m_MerchsPtr[i]);
    std::set<const CMerch*> taken;
    auto take = [&](auto matches) {
        for (CMerch* p : all) {
            if (iMaxCount >= 0 && aFound.GetSize() >= iMaxCount)
                return;
            // Merchandise that matched in an earlier pass keeps its better place and is not listed
            // twice.
            if (!taken.count(p) && matches(p)) {
                taken.insert(p);
                aFound.Add(p);
            }
        }
    };
    // rfind with start 0 tests position 0 alone, so this is a prefix test that does not scan the
    // rest of the string.
    take([&](const CMerch* p) { return Upper(p->m_MerchInfo.m_StrMerchCode).rfind(key, 0) == 0; });
    take([&](const CMerch* p) { return Upper(p->m_MerchInfo.m_StrMerchPinyin).rfind(key, 0) == 0; });
    take([&](const CMerch* p) {
        return Upper(p->m_MerchInfo.m_StrMerchCnName).find(key) != std::wstring::npos ||
               Upper(p->m_MerchInfo.m_StrMerchEnName).find(key) != std::wstring::npos;
    });
    return int(aFound.GetSize());
}

int CMerchManager::FindMerchsByPinyin(const CString& StrInitials, CArray<CMerch*, CMerch*>& aFound, int iMaxCount) const
{
    aFound.RemoveAll();
    const std::wstring key = Upper(StrInitials);
    if (key.empty() || iMaxCount == 0)
        return 0;
    for (const auto& [id, m] : m_pIndex->markets)
        for (INT_PTR i = 0; i < m->m_MerchsPtr.GetSize(); ++i) {
            CMerch* p = m->m_MerchsPtr[i];
            if (Upper(p->m_MerchInfo.m_StrMerchPinyin).rfind(key, 0) == 0) {
                aFound.Add(p);
                // Checked after the add, which is enough because a limit of 0 has already returned
                // above.
                if (iMaxCount >= 0 && aFound.GetSize() >= iMaxCount)
                    return int(aFound.GetSize());
            }
        }
    return int(aFound.GetSize());
}

// The order of the ids is their priority in FindMerchsInText. The call replaces the earlier list,
// and an empty array opens the search to all markets again.
void CMerchManager::InitMacketList(const CArray<int, int>& aMarketIds)
{
    m_pIndex->textMarkets.assign(aMarketIds.GetData(), aMarketIds.GetData() + aMarketIds.GetSize());
}

// Looks up each unbroken run of ASCII letters and digits as one code, so "buy 600000" tries "buy"
// and "600000", while "SH600000" is tried whole. Results follow their first appearance in the
// text.
int CMerchManager::FindMerchsInText(const CString& StrText, CArray<CMerch*, CMerch*>& aFound) const
{
    aFound.RemoveAll();
    std::set<const CMerch*> seen;
    const std::wstring text = Key(StrText);
    size_t i = 0;
    while (i < text.size()) {
        // iswalnum may also accept letters such as Chinese characters; the 0x7F bound makes them
        // separators, so a code written directly between them is still found.
        if (!std::iswalnum(wint_t(text[i])) || text[i] > 0x7F) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < text.size() && text[j] <= 0x7F && std::iswalnum(wint_t(text[j])))
            ++j;
        const CString code(text.substr(i, j - i).c_str());
        i = j;
        CMerch* found = nullptr;
        if (m_pIndex->textMarkets.empty()) {
            FindMerch(code, found, 1);
        } else {
            // The first listed market that knows the code wins; a code found in none of them is
            // passed over.
            for (int id : m_pIndex->textMarkets)
                if ((found = FindMerch(code, id)) != nullptr)
                    break;
        }
        // A code that appears again in the text is not added a second time.
        if (found && seen.insert(found).second)
            aFound.Add(found);
    }
    return int(aFound.GetSize());
}

// Code 600000 under breed 0 becomes "SH600000"; other breeds than 0 and 1 get the bare code, and
// null gives an empty string.
CString CMerchManager::GeneratorHSCode(const CMerch* pMerch)
{
    if (!pMerch)
        return CString();
    const int breed = pMerch->m_Market.m_MarketInfo.m_iBreedId;
    if (breed == 0)
        return CString(L"SH") + pMerch->m_MerchInfo.m_StrMerchCode;
    if (breed == 1)
        return CString(L"SZ") + pMerch->m_MerchInfo.m_StrMerchCode;
    return pMerch->m_MerchInfo.m_StrMerchCode;
}

int CMerchManager::GetMerchCount() const { return int(m_pIndex->merchStore.size()); }

// Walks the tree in the order breeds, markets and merchandise were added, whereas the keyword and
// pinyin searches go by market id.
void CMerchManager::GetAllMerchs(CArray<CMerch*, CMerch*>& aMerchs) const
{
    aMerchs.RemoveAll();
    // Sets the growth step to the expected count, so the list is filled with few reallocations.
    aMerchs.SetSize(0, std::max<INT_PTR>(16, INT_PTR(m_pIndex->merchStore.size())));
    for (INT_PTR b = 0; b < m_BreedListPtr.GetSize(); ++b) {
        const CBreed* breed = m_BreedListPtr[b];
        for (INT_PTR m = 0; m < breed->m_MarketListPtr.GetSize(); ++m) {
            const CMarket* market = breed->m_MarketListPtr[m];
            for (INT_PTR i = 0; i < market->m_MerchsPtr.GetSize(); ++i)
                aMerchs.Add(market->m_MerchsPtr[i]);
        }
    }
}
