// The keyboard spirit's matching test.
#include "commonlib/HotKey.h"

#include "commonlib/Pelling.h"

#include <cwctype>
#include <string>

namespace {

// Each input character gives exactly one output character, so an index found in the result is also
// valid in the original text. A null pointer gives an empty string.
std::wstring Upper(const wchar_t* s)
{
    std::wstring out;
    for (; s && *s; ++s) {
        wchar_t c = *s;
        // Full-width "A" is 0xFF21 and maps to 0x41, so it matches a key typed in plain ASCII.
        if (c >= 0xFF01 && c <= 0xFF5E)  // full-width forms typed through an input method
            c = wchar_t(c - 0xFF01 + 0x21);
        out += wchar_t(std::towupper(c));
    }
    return out;
}

std::wstring Trimmed(const CString& s)
{
    CString t(s);
    t.Trim();
    return Upper(t.GetString());
}

// Where `input` first occurs in `field` (upper-cased); npos when not.
size_t Find(const std::wstring& field, const std::wstring& input)
{
    return field.empty() ? std::wstring::npos : field.find(input);
}

}  // namespace

// Returns 1 when the input occurs in some field, with the best match's type and position. The
// outputs are reset first, so they hold defined values on a miss too.
int CHotKey::IsMatchEx(const CString& inputText, unsigned int& exact, int& position, E_MatchSuccType& type) const
{
    exact = 0;
    position = 0;
    type = EMSTNone;
    std::wstring input = Trimmed(inputText);
    // find() reports an empty string at position 0, so without this test blank input would match
    // every field that has text.
    if (input.empty())
        return 0;

    std::vector<std::wstring> spells;
    if (!m_StrShortName.IsEmpty())
        spells.push_back(Upper(m_StrShortName.GetString()));
    for (const CString& s : m_aSpells)
        spells.push_back(Upper(s.GetString()));
    // The name is converted to spellings only when the key carries none of its own; a short name
    // alone does not prevent it.
    if (m_aSpells.empty() && !m_StrName.IsEmpty())
        for (const CString& s : CPelling::ins()->ConvertHZToPYList(m_StrName))
            spells.push_back(Upper(s.GetString()));

    // Fields in rank order; a match at the start beats one further on.
    struct Field {
        std::wstring text;
        E_MatchSuccType start, inside;
    };
    std::vector<Field> fields;
    fields.push_back({Upper(m_StrKey.GetString()), EMSTCode, EMSTCodeIn});
    for (const std::wstring& s : spells)
        fields.push_back({s, EMSTSpell, EMSTSpellIn});
    fields.push_back({Upper(m_StrName.GetString()), EMSTName, EMSTNameIn});

    bool found = false;
    for (const Field& f : fields) {
        size_t at = Find(f.text, input);
        if (at == std::wstring::npos)
            continue;
        E_MatchSuccType t = at == 0 ? f.start : f.inside;
        // `exact` is set by any field equal to the input, even if another field supplies the type
        // and position.
        if (f.text == input)
            exact = 1;
        // A smaller enum value ranks better, so the order of E_MatchSuccType's values decides the
        // winner. Within one type the earlier position wins.
        if (!found || t < type || (t == type && int(at) < position)) {
            type = t;
            position = int(at);
            found = true;
        }
    }
    return found ? 1 : 0;
}

bool CHotKey::IsMatch(const CString& input) const
{
    unsigned int exact = 0;
    int position = 0;
    E_MatchSuccType type = EMSTNone;
    return IsMatchEx(input, exact, position, type) != 0;
}

bool CompShowId(const CHotKey& a, const CHotKey& b)
{
    // Entries with equal ids fall back to the key without regard to case, which keeps the sort
    // order stable between runs.
    if (a.m_iShowId != b.m_iShowId)
        return a.m_iShowId < b.m_iShowId;
    return a.m_StrKey.CompareNoCase(b.m_StrKey) < 0;
}

// The map's order and its idea of a duplicate both come from here: "abc" and "ABC" with the same
// market, type and second key are one entry.
bool T_ShortKey::operator<(const T_ShortKey& o) const
{
    if (m_iMarketId != o.m_iMarketId)
        return m_iMarketId < o.m_iMarketId;
    if (const int c = m_StrKey.CompareNoCase(o.m_StrKey); c != 0)
        return c < 0;
    if (m_iType != o.m_iType)
        return m_iType < o.m_iType;
    return m_StrKey2.CompareNoCase(o.m_StrKey2) < 0;
}

// An entry under the same key is overwritten, so when a list holds duplicates the last one stays.
void AddHotKeyToMap(CHotKeyMap& mapHotKeys, const CHotKey& HotKey, int32_t iType)
{
    mapHotKeys.insert_or_assign(T_ShortKey(HotKey.m_StrKey, CString(), HotKey.m_iMarketId, iType), HotKey);
}

void AddHotKeysToMap(CHotKeyMap& mapHotKeys, const CHotKey* pHotKeys, size_t nCount)
{
    for (size_t i = 0; i < nCount; ++i)
        AddHotKeyToMap(mapHotKeys, pHotKeys[i], int32_t(pHotKeys[i].m_eHotKeyType));
}
