/*
 * Reads finance records from name=value text, writes them back in the same form, and folds newly
 * received land mine lists into kept ones. Parsing fills a scratch record that replaces the target
 * as the last step, so a rejected text leaves the target as it was. One table of sheet names
 * serves both reader and writer, which keeps their spelling in step. CFinanceData has no parser of
 * its own: it goes through a temporary CFinanceDataNew and copies a run of its words.
 */
#include "quotemodel/MerchData.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// Dropping '\r' as well lets files with CRLF line ends parse, since the caller splits at '\n'
// alone. A blank string gives an empty one.
std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return s.substr(b, e - b);
}

// The position of a name here is its index in m_afSheet, for reading and for writing.
const char* const kSheetNames[] = {
#define QUOTEMODEL_FINANCE_NAME(Name) #Name,
    QUOTEMODEL_FINANCE_SHEET_FIELDS(QUOTEMODEL_FINANCE_NAME)
#undef QUOTEMODEL_FINANCE_NAME
};
static_assert(sizeof kSheetNames / sizeof kSheetNames[0] == EFSCount);

int SheetFieldOf(const std::string& name)
{
    // Every line of a finance file is looked up here: a table, not a walk over the names.
    static const std::unordered_map<std::string_view, int> kByName = [] {
        // The keys are views into the string literals above, which live as long as the program, so
        // the map holds no copies.
        std::unordered_map<std::string_view, int> m;
        for (int i = 0; i < EFSCount; ++i)
            m.emplace(kSheetNames[i], i);
        return m;
    }();
    const auto it = kByName.find(name);
    return it == kByName.end() ? -1 : it->second;
}

}  // namespace

const char* FinanceSheetFieldName(int iField)
{
    return iField >= 0 && iField < EFSCount ? kSheetNames[iField] : nullptr;
}

bool CFinanceDataNew::ProcessData(const char* pData, int iLen)
{
    if (!pData || iLen <= 0)
        return false;
    std::string text(pData, size_t(iLen));
    // A UTF-8 byte order mark would otherwise become part of the first name and hide it from the
    // lookup.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    CFinanceDataNew r;
    size_t pos = 0;
    // With <= a text ending in '\n' gives one last empty line, which is skipped; a last line
    // without '\n' is still read.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos)
            nl = text.size();
        const std::string line = Trim(text.substr(pos, nl - pos));
        pos = nl + 1;
        if (line.empty() || line[0] == '#')
            continue;
        // The first '=' splits the line, so "A=b=c" has the value "b=c". A line without a name or
        // without '=' rejects the whole text.
        const size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0)
            return false;
        const std::string name = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
        // "w5=1.25" puts 1.25 in word 5. A bare "w" or a name such as "w5x" falls through to the
        // named fields.
        if (name.size() > 1 && name[0] == 'w' && name.find_first_not_of("0123456789", 1) == std::string::npos) {
            const int i = std::atoi(name.c_str() + 1);
            char* end = nullptr;
            const double v = std::strtod(value.c_str(), &end);
            // strtod stops at the end of an empty value too, so emptiness needs its own test;
            // "12abc" fails because *end is 'a'.
            if (i < 0 || i >= kWordCount || value.empty() || *end != '\0')
                return false;
            r.m_afWords[i] = float(v);
        } else if (const int f = SheetFieldOf(name); f >= 0) {
            char* end = nullptr;
            const double v = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0')
                return false;
            r.m_afSheet[f] = float(v);
        } else {
            const CString v(value.c_str());  // UTF-8
            if (name == "Currency")
                r.m_StrCurrency = v;
            else if (name == "LatestResults")
                r.m_StrLatestResults = v;
            else if (name == "FiscalYear")
                r.m_StrFiscalYear = v;
            else if (name == "IndexConstituent")
                r.m_StrIndexConstituent = v;
            else if (name == "LastTradeDate")
                r.m_StrLastTradeDate = v;
            // Unknown names are skipped: newer files may carry more.
        }
    }
    // Keeps the source text without its byte order mark. An empty one becomes a single space, so
    // m_StrText is not empty after a successful parse.
    r.m_StrText = CString(text.c_str());
    if (r.m_StrText.IsEmpty())
        r.m_StrText = L" ";
    *this = r;
    return true;
}

CStringA CFinanceDataNew::ToFileText() const
{
    std::string s;
    char line[64];
    for (int i = 0; i < kWordCount; ++i) {
        if (m_afWords[i] == 0)
            continue;
        // Nine significant digits are enough for a float to come back unchanged when read again.
        std::snprintf(line, sizeof line, "w%d=%.9g\n", i, double(m_afWords[i]));
        s += line;
    }
    for (int i = 0; i < EFSCount; ++i) {
        if (m_afSheet[i] == 0)
            continue;
        std::snprintf(line, sizeof line, "%s=%.9g\n", kSheetNames[i], double(m_afSheet[i]));
        s += line;
    }
    auto text = [&s](const char* name, const CString& v) {
        if (v.IsEmpty())
            return;
        s += name;
        s += '=';
        s += CStringA(v).GetString();
        s += '\n';
    };
    text("Currency", m_StrCurrency);
    text("LatestResults", m_StrLatestResults);
    text("FiscalYear", m_StrFiscalYear);
    text("IndexConstituent", m_StrIndexConstituent);
    text("LastTradeDate", m_StrLastTradeDate);
    return CStringA(s.c_str());
}

void CFinanceData::Assign(const CFinanceDataNew& Data)
{
    // Fills all but the last slot from consecutive words starting at kFirstWord; the last slot has
    // no source word and is set to zero.
    for (int i = 0; i < kCount - 1; ++i)
        m_afValues[i] = Data.GetWord(kFirstWord + i);
    m_afValues[kCount - 1] = 0.f;
}

bool CFinanceData::FromFileData(const char* pData, int iLen)
{
    CFinanceDataNew Data;
    if (!Data.ProcessData(pData, iLen))
        return false;
    Assign(Data);
    return true;
}

// Entries are matched by m_iInfoIndex within one time key. Kept entries missing from the reply
// stay, and an index repeated in the reply updates the entry its first occurrence added.
void MergeLandMines(LandMineMap& Kept, const LandMineMap& Reply)
{
    for (const auto& [iTime, aMines] : Reply) {
        std::vector<T_LandMineTitle>& aKept = Kept[iTime];
        for (const T_LandMineTitle& Mine : aMines) {
            auto it = std::find_if(aKept.begin(), aKept.end(),
                                   [&](const T_LandMineTitle& k) { return k.m_iInfoIndex == Mine.m_iInfoIndex; });
            if (it == aKept.end()) {
                aKept.push_back(Mine);
                continue;
            }
            // A list reply carries no content: what a content reply brought stays.
            const bool bKeepContent = it->m_bContent && !Mine.m_bContent;
            // Copied before the assignment below overwrites the entry.
            const CString StrContent = it->m_StrContent;
            *it = Mine;
            if (bKeepContent) {
                it->m_bContent = TRUE;
                it->m_StrContent = StrContent;
            }
        }
    }
}
