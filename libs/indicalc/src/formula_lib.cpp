// Formula contents, the XML stores, the library and formula_index.
#include "indicalc/FormulaLib.h"

#include "commonlib/CodeConvert.h"
#include "commonlib/FileUtil.h"
#include "commonlib/HotKey.h"
#include "commonlib/Pelling.h"
#include "commonlib/XmlHelper.h"
#include "commonlib/UserFile.h"
#include "damagedfile.h"
#include "quotemodel/QuoteTypes.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

// Turns wide text into the UTF-8 that the TinyXML nodes and the password digest in this file work
// on; W is the way back.
std::string U8(const CString& s) { return UnicodeToUtf8(s.GetString()); }
// A null pointer becomes an empty string. TinyXML's GetText gives null for an element without
// text, so an empty formula or help element reads as an empty field and needs no check by the
// caller.
CString W(const char* s) { return CString(Utf8ToUnicode(s ? s : "").c_str()); }
CString Attr(const TiXmlElement& e, const char* name) { return CString(GetXmlAttrW(&e, name).c_str()); }
// The default applies only when the attribute is missing. One that is present but not a number
// goes through atof and gives 0, not def.
float AttrF(const TiXmlElement& e, const char* name, float def)
{
    const char* v = e.Attribute(name);
    return v ? float(std::atof(v)) : def;
}
// Base 0 lets strtoul take the base from the prefix: the "0x1F" form that ToXml writes gives 31,
// and so does a plain decimal "31". A leading zero would mean octal, so "010" gives 8.
DWORD AttrDword(const TiXmlElement& e, const char* name, DWORD def)
{
    const char* v = e.Attribute(name);
    return v ? DWORD(std::strtoul(v, nullptr, 0)) : def;
}
std::string Num(double v)
{
    return FloatToXmlText(v);
}

// The formula password is kept as "sha256$salt$digest", never in clear.
std::string Hex(const unsigned char* p, size_t n)
{
    static const char* d = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) s += d[p[i] >> 4], s += d[p[i] & 15];
    return s;
}
// The salt goes in as its hex text, not as raw bytes, followed by the UTF-8 password. SetPassword
// and CheckPassword must both pass that same text, or the digests will not match.
std::string Digest(const std::string& salt, const CString& password)
{
    std::string in = salt + U8(password);
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(in.data(), in.size(), md, &len, EVP_sha256(), nullptr);
    return Hex(md, len);
}

}  // namespace

// ---- CFormularContent ----

CFormularContent::CFormularContent()
{
    // Shown and without a colour of its own is the default state of a line. ToXml leaves out lines
    // in this state and _FromXml starts from a fresh object, so changing the default here changes
    // how stored formulas read back.
    std::fill(std::begin(m_byteLineShow), std::end(m_byteLineShow), BYTE(1));
    std::fill(std::begin(m_dwLineColor), std::end(m_dwLineColor), kLineNoColour);
}

// Resets every field by assigning a fresh object, then marks it new. CIndexContentXml::Add clears
// the mark in the copy it stores.
void CFormularContent::InitNew() { *this = CFormularContent(); bNew = TRUE; }

CFormularContent* CFormularContent::Clone() const { return new CFormularContent(*this); }
// Copies all fields, flags included, while the object keeps its address, so pointers held to it
// stay valid and see the new contents.
void CFormularContent::Assign(const CFormularContent& other)
{
    if (this != &other) *this = other;
}

// Compares what defines the formula: text, type, flags, parameter definitions and coordinate
// lines. Descriptions, help, current parameter values, line visibility and colours are left out;
// the last three are the business of EqualParam. Loops are bounded by the array sizes as well as
// by the counts.
bool CFormularContent::EqualFormulaData(const CFormularContent& o) const
{
    if (name != o.name || formular != o.formular || m_eFormularType != o.m_eFormularType || flag != o.flag ||
        numPara != o.numPara || numLine != o.numLine || numExtraY != o.numExtraY)
        return false;
    for (int i = 0; i < numPara && i < kFormulaMaxParams; ++i)
        if (namePara[i] != o.namePara[i] || max[i] != o.max[i] || min[i] != o.min[i] || defaultVal[i] != o.defaultVal[i])
            return false;
    for (int i = 0; i < numLine && i < 7; ++i)
        if (line[i] != o.line[i]) return false;
    for (int i = 0; i < numExtraY && i < 4; ++i)
        if (extraY[i] != o.extraY[i]) return false;
    return true;
}

// Compares what a user sets on a chart: current and default parameter values plus the visibility
// and colour of the lines. Parameter names and limits are not looked at.
bool CFormularContent::EqualParam(const CFormularContent& o) const
{
    if (numPara != o.numPara) return false;
    for (int i = 0; i < numPara && i < kFormulaMaxParams; ++i)
        if (defaultValTemp[i] != o.defaultValTemp[i] || defaultVal[i] != o.defaultVal[i]) return false;
    return std::equal(std::begin(m_byteLineShow), std::end(m_byteLineShow), std::begin(o.m_byteLineShow)) &&
           std::equal(std::begin(m_dwLineColor), std::end(m_dwLineColor), std::begin(o.m_dwLineColor));
}

// Makes the current values equal to the defaults and zeroes the slots beyond numPara. Calculation
// reads defaultValTemp, not defaultVal, so a definition whose defaults were changed needs this
// call before they take effect.
void CFormularContent::InitDefaultValArray()
{
    for (int i = 0; i < kFormulaMaxParams; ++i) defaultValTemp[i] = i < numPara ? defaultVal[i] : 0;
}
void CFormularContent::AddDefaultValToArray() { InitDefaultValArray(); }

// Shows the current values, not the defaults: three parameters of 12, 26 and 9 give "(12,26,9)". A
// formula without parameters gives an empty string, not "()".
CString CFormularContent::DefaultParamToString() const
{
    if (numPara <= 0) return CString();
    CString s = L"(";
    for (int i = 0; i < numPara && i < kFormulaMaxParams; ++i) {
        CString v;
        v.Format(L"%g", double(defaultValTemp[i]));
        s += (i ? L"," : L"") + v;
    }
    return s + L")";
}

// A plain substring search in an upper-cased copy, so the case used in the formula does not matter
// and the text is not compiled for it.
bool CFormularContent::BeNeedScreenKLineNum() const
{
    CString up = formular;
    up.MakeUpper();
    return up.Find(L"SCREENUM") >= 0;
}

// Zero on either side stands for no restriction: a formula for type 2 matches a request for 0 or 2
// but not for 3.
bool CFormularContent::IsIndexStockTypeMatched(int stockType) const
{
    return m_iStockType == 0 || stockType == 0 || m_iStockType == stockType;
}

// The names follow the order of the table, not that of the bits, and the separator goes only
// between two of them. With EFF5Min and EFFDay set and "," as separator the result is "5分钟,日线".
CString CFormularContent::PeroidString(const CString& separator) const
{
    static const struct {
        DWORD bit;
        const wchar_t* text;
    } kNames[] = {{EFF1Min, L"1分钟"},   {EFF5Min, L"5分钟"},    {EFF15Min, L"15分钟"}, {EFF30Min, L"30分钟"},
                  {EFF60Min, L"60分钟"}, {EFF180Min, L"180分钟"}, {EFF240Min, L"240分钟"}, {EFFDay, L"日线"},
                  {EFFWeek, L"周线"},    {EFFMonth, L"月线"},    {EFFQuarter, L"季线"},  {EFFYear, L"年线"},
                  {EFFNMin, L"多分钟"},  {EFFNDay, L"多日"},     {EFFTrend, L"分时"},    {EFFTick, L"分笔"}};
    CString s;
    for (const auto& n : kNames)
        if (flag & n.bit) s += (s.IsEmpty() ? L"" : separator) + CString(n.text);
    return s;
}

// Hands over the definition (name, default, min, max) for the compiler. The current values are not
// part of it; they are passed separately each time the program is evaluated.
std::vector<indicalc::ParamDef> CFormularContent::ParamDefs() const
{
    std::vector<indicalc::ParamDef> out;
    for (int i = 0; i < numPara && i < kFormulaMaxParams; ++i)
        out.push_back({namePara[i].GetString(), defaultVal[i], min[i], max[i]});
    return out;
}

// A new random salt is drawn on each call, so setting the same password twice stores two different
// strings. The eight salt bytes become 16 hex digits and the SHA-256 digest 64.
void CFormularContent::SetPassword(const CString& text)
{
    unsigned char salt[8];
    RAND_bytes(salt, sizeof salt);
    std::string s = Hex(salt, sizeof salt);
    password = W(("sha256$" + s + "$" + Digest(s, text)).c_str());
}

bool CFormularContent::CheckPassword(const CString& text) const
{
    std::string p = U8(password);
    if (p.compare(0, 7, "sha256$") != 0) return !password.IsEmpty() && password == text;
    // The salt starts at position 7, after "sha256$", and ends at the next '$'. For a string made
    // by SetPassword that is position 23, and the digest runs from 24 to the end.
    size_t d = p.find('$', 7);
    if (d == std::string::npos) return false;
    return Digest(p.substr(7, d - 7), text) == p.substr(d + 1);
}

// Adds this formula's attributes and child elements to e, which the caller provides. Fields at
// their default are mostly left out, and _FromXml fills in the same defaults, so the two must be
// changed together. The state flags bNew, bSystem and bModify are not written; the library sets
// the last two again after loading.
void CFormularContent::ToXml(TiXmlElement& e) const
{
    SetXmlAttrW(&e, "name", name.GetString());
    e.SetAttribute("type", m_eFormularType);
    char f[16];
    std::snprintf(f, sizeof f, "0x%X", unsigned(flag));
    e.SetAttribute("flag", f);
    if (bOften) e.SetAttribute("often", 1);
    if (m_iStockType) e.SetAttribute("stocktype", m_iStockType);
    if (m_iDrawLevel) e.SetAttribute("drawlevel", m_iDrawLevel);
    if (!descripion.IsEmpty()) SetXmlAttrW(&e, "desc", descripion.GetString());
    if (!explainBrief.IsEmpty()) SetXmlAttrW(&e, "brief", explainBrief.GetString());
    if (bProtected) {
        e.SetAttribute("protected", 1);
        SetXmlAttrW(&e, "password", password.GetString());
    }
    TiXmlElement text("formula");
    // LinkEndChild takes ownership of the node made with new, whereas InsertEndChild below stores
    // a copy. That is why the elements can live on the stack, and why each must be complete before
    // it is inserted.
    text.LinkEndChild(new TiXmlText(U8(formular).c_str()));
    e.InsertEndChild(text);
    if (!help.IsEmpty()) {
        TiXmlElement h("help");
        h.LinkEndChild(new TiXmlText(U8(help).c_str()));
        e.InsertEndChild(h);
    }
    for (int i = 0; i < numPara && i < kFormulaMaxParams; ++i) {
        TiXmlElement p("param");
        SetXmlAttrW(&p, "name", namePara[i].GetString());
        p.SetAttribute("def", Num(defaultVal[i]).c_str());
        p.SetAttribute("min", Num(min[i]).c_str());
        p.SetAttribute("max", Num(max[i]).c_str());
        if (!descPara[i].IsEmpty()) SetXmlAttrW(&p, "desc", descPara[i].GetString());
        e.InsertEndChild(p);
    }
    for (int i = 0; i < kFormulaMaxLines; ++i) {
        // Only lines that differ from the default are stored, so each carries its own id instead
        // of relying on its position.
        if (m_byteLineShow[i] == 1 && m_dwLineColor[i] == kLineNoColour) continue;
        TiXmlElement l("line");
        l.SetAttribute("id", i);
        l.SetAttribute("show", m_byteLineShow[i]);
        char c[16];
        std::snprintf(c, sizeof c, "0x%08X", unsigned(m_dwLineColor[i]));
        l.SetAttribute("color", c);
        e.InsertEndChild(l);
    }
    // Writes n numbers as one comma-separated attribute, or no element at all when n is zero or
    // less. The reader treats a missing element as a count of 0.
    auto list = [&](const char* tag, const float* v, int n) {
        if (n <= 0) return;
        std::string s;
        for (int i = 0; i < n; ++i) s += (i ? "," : "") + Num(v[i]);
        TiXmlElement c(tag);
        c.SetAttribute("values", s.c_str());
        e.InsertEndChild(c);
    };
    list("coord", line, numLine);
    list("extray", extraY, numExtraY);
}

// Everything is read into a local object that is copied over this one only at the end. A missing
// or empty name returns false with the current contents untouched; success replaces all fields,
// including those the XML does not hold.
bool CFormularContent::_FromXml(const TiXmlElement& e)
{
    CFormularContent c;
    c.name = Attr(e, "name");
    if (c.name.IsEmpty()) return false;
    c.m_eFormularType = GetXmlAttrInt(&e, "type", EFTNormal);
    c.flag = AttrDword(e, "flag", EFFAllPeriods | EFFSubChart);
    c.bOften = GetXmlAttrInt(&e, "often", 0) != 0;
    c.m_iStockType = GetXmlAttrInt(&e, "stocktype", 0);
    c.m_iDrawLevel = GetXmlAttrInt(&e, "drawlevel", 0);
    c.descripion = Attr(e, "desc");
    c.explainBrief = Attr(e, "brief");
    c.bProtected = GetXmlAttrInt(&e, "protected", 0) != 0;
    c.password = Attr(e, "password");
    if (const TiXmlElement* t = e.FirstChildElement("formula")) c.formular = W(t->GetText());
    if (const TiXmlElement* t = e.FirstChildElement("help")) c.help = W(t->GetText());
    // Parameters are numbered by their order in the XML, and elements beyond kFormulaMaxParams are
    // ignored, so numPara never exceeds the arrays.
    for (const TiXmlElement* p = e.FirstChildElement("param"); p && c.numPara < kFormulaMaxParams;
         p = p->NextSiblingElement("param")) {
        int i = c.numPara++;
        c.namePara[i] = Attr(*p, "name");
        c.descPara[i] = Attr(*p, "desc");
        c.defaultVal[i] = AttrF(*p, "def", 0);
        // A missing limit falls back to the default value. With both missing, min and max are
        // equal, and IndexParamToContent then clamps whatever value is set to that one number.
        c.min[i] = AttrF(*p, "min", c.defaultVal[i]);
        c.max[i] = AttrF(*p, "max", c.defaultVal[i]);
    }
    for (const TiXmlElement* l = e.FirstChildElement("line"); l; l = l->NextSiblingElement("line")) {
        int id = GetXmlAttrInt(l, "id", -1);
        // The id indexes fixed arrays, so a missing one (read as -1) or one out of range skips the
        // element.
        if (id < 0 || id >= kFormulaMaxLines) continue;
        c.m_byteLineShow[id] = BYTE(GetXmlAttrInt(l, "show", 1));
        c.m_dwLineColor[id] = AttrDword(*l, "color", kLineNoColour);
    }
    // Reads at most cap numbers and counts them in n. For "20,80" strtod stops at the comma, which
    // is skipped, then reads 80 and meets the end, so n is 2. Text that is not a number ends the
    // loop with the values read so far, since strtod would not advance past it.
    auto list = [&](const char* tag, float* v, int cap, int& n) {
        n = 0;
        const TiXmlElement* x = e.FirstChildElement(tag);
        const char* s = x ? x->Attribute("values") : nullptr;
        while (s && *s && n < cap) {
            char* end = nullptr;
            double d = std::strtod(s, &end);
            if (end == s) break;
            v[n++] = float(d);
            s = *end == ',' ? end + 1 : end;
        }
    };
    list("coord", c.line, 7, c.numLine);
    list("extray", c.extraY, 4, c.numExtraY);
    // The XML holds no current values, so a formula just read starts with its defaults; without
    // this call it would be calculated with whatever the fresh object held.
    c.InitDefaultValArray();
    *this = c;
    return true;
}

// ---- stores ----

std::vector<CString> CIndexGroup::AllNames() const
{
    std::vector<CString> out = names;
    for (const auto& s : subs) out.insert(out.end(), s.names.begin(), s.names.end());
    return out;
}

CIndexContentXml::CIndexContentXml() : m_doc(std::make_unique<TiXmlDocument>()) {}
CIndexContentXml::~CIndexContentXml()
{
    // The map owns the formulas it points to. Those dropped by an earlier Parse are no longer in
    // it and are held by m_retired.
    for (auto& [n, e] : m_map) delete e.pContent;
}

namespace {
// Export files write the group1 name without quotes ("<group1 name= 技术指标 type=\"0\">"),
// and a name may hold blanks: quote it before the XML parser sees it.
std::string QuoteGroupNames(std::string text)
{
    const std::string tag = "<group1 name=";
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) {
        size_t v = at + tag.size();
        while (v < text.size() && (text[v] == ' ' || text[v] == '\t')) ++v;
        if (v >= text.size() || text[v] == '"' || text[v] == '\'') continue;
        size_t close = text.find('>', v);
        if (close == std::string::npos) break;
        // Searches backwards from the closing bracket, so the last " type=" ends the name and a
        // name that holds that text itself stays whole. Without a type attribute the name runs up
        // to the bracket.
        size_t type = text.rfind(" type=", close);
        size_t end = (type != std::string::npos && type >= v) ? type : close;
        while (end > v && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
        std::string value = text.substr(v, end - v);
        std::string quoted;
        // A double quote inside the name would end the attribute early, so it is written as an
        // entity, which the parser turns back.
        for (char ch : value) quoted += ch == '"' ? std::string("&quot;") : std::string(1, ch);
        text.replace(v, end - v, "\"" + quoted + "\"");
    }
    return text;
}
}  // namespace

// The text is parsed into a local document first, so text that is not XML returns false and the
// formulas already held stay as they were.
bool CIndexContentXml::LoadFromText(const std::string& utf8Text)
{
    TiXmlDocument doc;
    if (!LoadTiXmlDocFromText(doc, QuoteGroupNames(utf8Text))) return false;
    return Parse(doc);
}

// Returns false when the content could not be read as it stands, even if part of it was kept. The
// path and the save setting are stored first, so they hold after a failure too, and a later change
// is saved to that path. Loading itself writes nothing there.
bool CIndexContentXml::Load(const CString& path, bool userFile, bool saveOnChange)
{
    m_path = path;
    m_saveOnChange = saveOnChange;
    std::string bytes;
    if (!userFile) return ReadFileToString(path.GetString(), bytes) && LoadFromText(bytes);
    // The user's store: a missing one is empty; one there that cannot be read (no
    // permission, a folder in its place) is set aside and the user told.
    switch (ReadUserFile(path.GetString(), bytes)) {
    case EUserFile::Loaded: break;
    case EUserFile::Missing: {
        TiXmlDocument none;
        // Parsing an empty document clears the store and retires its formulas. Parse returns false
        // without a root element, but a missing user file is a normal start, so its result is
        // dropped.
        return Parse(none), true;
    }
    case EUserFile::Damaged: {
        TiXmlDocument none;
        Parse(none);
        return false;
    }
    }
    // The text is read once and repaired like any export file (unquoted group names) before it
    // is judged: only a store that still does not parse is set aside (and the user told) before
    // anything is written in its place; what precedes a NUL may still read.
    TiXmlDocument doc;
    if (LoadTiXmlDocFromText(doc, QuoteGroupNames(bytes))) return Parse(doc);
    platform::sys::SetAsideDamagedFile(path.GetString());
    TiXmlDocument readable;
    // If the text holds a NUL, only what stands before the first one is tried again. If that does
    // not parse, or there is no NUL, the document stays empty and so does the store. The function
    // reports false either way, because the file was not whole.
    if (bytes.find('\0') != std::string::npos) LoadTiXmlDocFromText(readable, QuoteGroupNames(bytes.substr(0, bytes.find('\0'))));
    Parse(readable);
    return false;
}

// Rebuilds the map, the order and the groups from doc. The former formulas are kept aside by name,
// each one met again is overwritten in place, and the rest are retired at the end. Finally the
// document is written anew from the result, so it holds only what was understood here.
bool CIndexContentXml::Parse(TiXmlDocument& doc)
{
    // Views hold the formulas they show: a formula read again keeps its object, and one that
    // is gone stays alive (retired) until the store goes.
    std::map<CString, CFormularContent*> previous;
    for (auto& [n, e] : m_map) previous[n] = e.pContent;
    m_map.clear();
    m_order.clear();
    m_groups.clear();
    const TiXmlElement* root = doc.RootElement();
    auto take = [&](const TiXmlElement& idx, std::vector<CString>& into, int kind) {
        auto* c = new CFormularContent;
        // A formula without a name or with a name already taken is dropped, so the first of two
        // with the same name wins, across all groups of the store.
        if (!c->_FromXml(idx) || m_map.count(c->name)) {
            delete c;
            return;
        }
        // The group decides the type: the formula's own type attribute is overridden, which keeps
        // type and group in step.
        c->m_eFormularType = kind;
        // The new contents go into the old object, so pointers held elsewhere stay valid. Taking
        // it out of previous matters as well: what remains there is handed to m_retired, and the
        // object would then have two owners.
        if (auto it = previous.find(c->name); it != previous.end()) {
            *it->second = *c;
            delete c;
            c = it->second;
            previous.erase(it);
        }
        m_map[c->name].pContent = c;
        m_order.push_back(c->name);
        into.push_back(c->name);
    };
    for (const TiXmlElement* g = root ? root->FirstChildElement("group1") : nullptr; g; g = g->NextSiblingElement("group1")) {
        CIndexGroup grp;
        grp.name = Attr(*g, "name");
        grp.kind = GetXmlAttrInt(g, "type", EFTNormal);
        // A group of unknown type is skipped with all its formulas; those the store held before
        // are then retired.
        if (grp.kind < EFTNormal || grp.kind > EFTOther) continue;
        for (const TiXmlElement* s = g->FirstChildElement("group2"); s; s = s->NextSiblingElement("group2")) {
            CIndexGroup::Sub sub;
            sub.name = Attr(*s, "name");
            // For a kind without subgroups the group2 level is flattened and its formulas go
            // directly into the group.
            for (const TiXmlElement* i = s->FirstChildElement("index"); i; i = i->NextSiblingElement("index"))
                take(*i, grp.HasSubgroups() ? sub.names : grp.names, grp.kind);
            if (grp.HasSubgroups()) grp.subs.push_back(std::move(sub));
        }
        for (const TiXmlElement* i = g->FirstChildElement("index"); i; i = i->NextSiblingElement("index")) {
            if (grp.HasSubgroups()) {
                // Formulas placed directly under a group1 whose kind uses subgroups need one to
                // live in. They join the first, and if there is none it is created with the
                // group's own name.
                if (grp.subs.empty()) grp.subs.push_back({grp.name, {}});
                take(*i, grp.subs.front().names, grp.kind);
            } else {
                take(*i, grp.names, grp.kind);
            }
        }
        // One group per kind: a second group1 of a kind joins the first.
        if (CIndexGroup* have = GetGroup(grp.kind)) {
            have->names.insert(have->names.end(), grp.names.begin(), grp.names.end());
            have->subs.insert(have->subs.end(), grp.subs.begin(), grp.subs.end());
        } else {
            m_groups.push_back(std::move(grp));
        }
    }
    for (auto& [n, c] : previous)
        m_retired.emplace_back(c);
    Rebuild();
    return root != nullptr;
}

// Writes the whole document again from the groups and formulas. Replacing m_doc destroys the old
// elements, so each pElement is cleared first and then set to the new one; a pElement must not be
// kept across a change.
void CIndexContentXml::Rebuild()
{
    m_doc = std::make_unique<TiXmlDocument>();
    TiXmlElement* root = ConstructPlexarAppXmlDocHeader(*m_doc, "index", "1.0");
    for (auto& [n, e] : m_map) e.pElement = nullptr;
    auto put = [&](TiXmlElement& parent, const CString& name) {
        auto it = m_map.find(name);
        if (it == m_map.end()) return;
        TiXmlElement idx("index");
        it->second.pContent->ToXml(idx);
        // InsertEndChild stores a copy of idx and returns it. The pointer kept is to that copy, as
        // idx itself ends with this call.
        it->second.pElement = parent.InsertEndChild(idx)->ToElement();
    };
    for (const auto& g : m_groups) {
        TiXmlElement ge("group1");
        SetXmlAttrW(&ge, "name", g.name.GetString());
        ge.SetAttribute("type", g.kind);
        TiXmlElement* gp = root->InsertEndChild(ge)->ToElement();
        for (const auto& s : g.subs) {
            TiXmlElement se("group2");
            SetXmlAttrW(&se, "name", s.name.GetString());
            TiXmlElement* sp = gp->InsertEndChild(se)->ToElement();
            for (const auto& n : s.names) put(*sp, n);
        }
        for (const auto& n : g.names) put(*gp, n);
    }
}

// Add, Del, Modify and the NewGroup methods end here, so the document always follows the groups.
// The file is written only for a store loaded with saveOnChange and a path.
void CIndexContentXml::Changed()
{
    Rebuild();
    if (m_saveOnChange && !m_path.IsEmpty()) Save(m_path);
}

bool CIndexContentXml::Save(const CString& path) const { return SaveTiXmlDoc(*m_doc, path.GetString()); }
std::string CIndexContentXml::ToText() const { return TiXmlDocToString(*m_doc); }

T_IndexMapPtr* CIndexContentXml::Get(const CString& name)
{
    auto it = m_map.find(name);
    return it == m_map.end() ? nullptr : &it->second;
}

// Follows the groups and their subgroups, not m_order. The pointers remain the store's property.
std::vector<CFormularContent*> CIndexContentXml::InOrder() const
{
    std::vector<CFormularContent*> out;
    for (const auto& g : m_groups)
        for (const auto& n : g.AllNames())
            if (auto it = m_map.find(n); it != m_map.end()) out.push_back(it->second.pContent);
    return out;
}

// There is at most one group per kind, as Parse joins duplicates and NewGroup returns the existing
// one. The pointer goes into a vector, so adding a group may invalidate it.
CIndexGroup* CIndexContentXml::GetGroup(int kind)
{
    for (auto& g : m_groups)
        if (g.kind == kind) return &g;
    return nullptr;
}

// Empty when the formula is unknown or stands directly in a group without subgroups.
CString CIndexContentXml::SubgroupOf(const CString& name) const
{
    for (const auto& g : m_groups)
        for (const auto& s : g.subs)
            if (std::find(s.names.begin(), s.names.end(), name) != s.names.end()) return s.name;
    return CString();
}

// With an empty group name the content's type selects the group, otherwise the name does. Groups
// are not created here: without a match the result is false, so callers first use one of the
// NewGroup methods.
bool CIndexContentXml::Add(const CString& group, const CString& sub, const CFormularContent& content)
{
    if (content.name.IsEmpty()) return false;
    CIndexGroup* g = nullptr;
    for (auto& x : m_groups)
        if ((group.IsEmpty() && x.kind == content.m_eFormularType) || (!group.IsEmpty() && x.name == group)) g = &x;
    if (!g) return false;
    // Points at the list itself, not at an element, so it stays valid when names are removed from
    // that list below.
    std::vector<CString>* into = &g->names;
    if (g->HasSubgroups()) {
        if (g->subs.empty()) return false;
        // An empty or unknown subgroup name falls back to the first subgroup, so the formula
        // always has a place.
        into = &g->subs.front().names;
        for (auto& s : g->subs)
            if (!sub.IsEmpty() && s.name == sub) into = &s.names;
    }
    if (m_map.count(content.name)) Del(content.name);
    auto* c = content.Clone();
    c->m_eFormularType = g->kind;
    c->bNew = FALSE;
    m_map[c->name].pContent = c;
    m_order.push_back(c->name);
    into->push_back(c->name);
    Changed();
    return true;
}

bool CIndexContentXml::Del(const CString& name)
{
    auto it = m_map.find(name);
    if (it == m_map.end()) return false;
    delete it->second.pContent;
    m_map.erase(it);
    // The name has to leave the order and every group list as well as the map; AllNames would
    // otherwise still report a formula that can no longer be found.
    auto drop = [&](std::vector<CString>& v) { v.erase(std::remove(v.begin(), v.end(), name), v.end()); };
    drop(m_order);
    for (auto& g : m_groups) {
        drop(g.names);
        for (auto& s : g.subs) drop(s.names);
    }
    Changed();
    return true;
}

// Overwrites the stored object in place, so its address and its place in the groups remain. The
// formula is found by name, which means this cannot rename one.
bool CIndexContentXml::Modify(const CFormularContent& content)
{
    auto it = m_map.find(content.name);
    if (it == m_map.end()) return false;
    // Assign also copies the type, so the stored one is saved and put back; the formula would
    // otherwise disagree with the group it is listed in.
    int kind = it->second.pContent->m_eFormularType;
    it->second.pContent->Assign(content);
    it->second.pContent->m_eFormularType = kind;
    Changed();
    return true;
}

namespace {
// Returns the group of this kind, creating it if have is null. An existing group keeps its name,
// and sub is used only when it has no subgroup yet. Kinds with subgroups thus leave here with at
// least one, which Add requires.
CIndexGroup* NewGroup(std::vector<CIndexGroup>& groups, CIndexGroup* have, int kind, const CString& name, const CString& sub)
{
    if (have) {
        if (have->HasSubgroups() && have->subs.empty()) have->subs.push_back({sub, {}});
        return have;
    }
    CIndexGroup g;
    g.kind = kind;
    g.name = name;
    if (g.HasSubgroups()) g.subs.push_back({sub, {}});
    groups.push_back(std::move(g));
    return &groups.back();
}
}  // namespace

// Like its three siblings below, fetches or creates the single group of its kind and then updates
// the document, which may also write the file. Use the returned pointer before another group is
// added, since it points into the vector.
CIndexGroup* CIndexContentXml::NewGroupNormal(const CString& name, const CString& sub)
{
    auto* g = NewGroup(m_groups, GetGroup(EFTNormal), EFTNormal, name, sub);
    Changed();
    return g;
}
CIndexGroup* CIndexContentXml::NewGroupClrKLine(const CString& name)
{
    auto* g = NewGroup(m_groups, GetGroup(EFTClrKLine), EFTClrKLine, name, {});
    Changed();
    return g;
}
CIndexGroup* CIndexContentXml::NewGroupCdtChose(const CString& name, const CString& sub)
{
    auto* g = NewGroup(m_groups, GetGroup(EFTCdtChose), EFTCdtChose, name, sub);
    Changed();
    return g;
}
CIndexGroup* CIndexContentXml::NewGroupTradeChose(const CString& name)
{
    auto* g = NewGroup(m_groups, GetGroup(EFTTradeChose), EFTTradeChose, name, {});
    Changed();
    return g;
}

// ---- parameter data ----

CIndexParamData::CIndexParamData()
{
    std::fill(std::begin(m_byteShow), std::end(m_byteShow), BYTE(1));
    std::fill(std::begin(m_dwColor), std::end(m_dwColor), kLineNoColour);
}

// Gives the parameter set as XML text without a document header. As in the formula's own ToXml,
// lines in their default state are left out.
CString CIndexParamData::ToXml() const
{
    TiXmlElement e("IndexParam");
    SetXmlAttrW(&e, "name", m_StrName.GetString());
    e.SetAttribute("count", m_iParamNum);
    for (int i = 0; i < m_iParamNum && i < kFormulaMaxParams; ++i) {
        TiXmlElement p("param");
        SetXmlAttrW(&p, "name", m_StrParamName[i].GetString());
        if (!m_StrParamDesc[i].IsEmpty()) SetXmlAttrW(&p, "desc", m_StrParamDesc[i].GetString());
        p.SetAttribute("min", Num(m_fMin[i]).c_str());
        p.SetAttribute("max", Num(m_fMax[i]).c_str());
        p.SetAttribute("value", Num(m_fValue[i]).c_str());
        e.InsertEndChild(p);
    }
    for (int i = 0; i < kFormulaMaxLines; ++i) {
        if (m_byteShow[i] == 1 && m_dwColor[i] == kLineNoColour) continue;
        TiXmlElement l("line");
        l.SetAttribute("id", i);
        l.SetAttribute("show", m_byteShow[i]);
        char c[16];
        std::snprintf(c, sizeof c, "0x%08X", unsigned(m_dwColor[i]));
        l.SetAttribute("color", c);
        e.InsertEndChild(l);
    }
    TiXmlPrinter printer;
    // Empty indent and line break make the printer put the whole element on a single line.
    printer.SetIndent("");
    printer.SetLineBreak("");
    e.Accept(&printer);
    return W(printer.CStr());
}

// Returns false without touching the object when the name attribute is missing; otherwise it is
// reset first, so nothing of an earlier set remains. The count attribute is not read: the param
// elements present determine m_iParamNum.
bool CIndexParamData::FromXml(const TiXmlElement& e)
{
    if (!e.Attribute("name")) return false;
    *this = CIndexParamData();
    m_StrName = Attr(e, "name");
    for (const TiXmlElement* p = e.FirstChildElement("param"); p && m_iParamNum < kFormulaMaxParams;
         p = p->NextSiblingElement("param")) {
        int i = m_iParamNum++;
        m_StrParamName[i] = Attr(*p, "name");
        m_StrParamDesc[i] = Attr(*p, "desc");
        m_fMin[i] = AttrF(*p, "min", 0);
        m_fMax[i] = AttrF(*p, "max", 0);
        m_fValue[i] = AttrF(*p, "value", 0);
    }
    for (const TiXmlElement* l = e.FirstChildElement("line"); l; l = l->NextSiblingElement("line")) {
        int id = GetXmlAttrInt(l, "id", -1);
        if (id < 0 || id >= kFormulaMaxLines) continue;
        m_byteShow[id] = BYTE(GetXmlAttrInt(l, "show", 1));
        m_dwColor[id] = AttrDword(*l, "color", kLineNoColour);
    }
    return true;
}

// The value taken is the current one, while the limits come from the definition. Names go along
// because IndexParamToContent matches by them.
void IndexContentToParam(const CFormularContent& c, CIndexParamData& p)
{
    p.m_StrName = c.name;
    p.m_iParamNum = std::clamp(c.numPara, 0, kFormulaMaxParams);
    for (int i = 0; i < p.m_iParamNum; ++i) {
        p.m_StrParamName[i] = c.namePara[i];
        p.m_StrParamDesc[i] = c.descPara[i];
        p.m_fMax[i] = c.max[i];
        p.m_fMin[i] = c.min[i];
        p.m_fValue[i] = c.defaultValTemp[i];
    }
    std::copy(std::begin(c.m_byteLineShow), std::end(c.m_byteLineShow), p.m_byteShow);
    std::copy(std::begin(c.m_dwLineColor), std::end(c.m_dwLineColor), p.m_dwColor);
}

// Values of parameters the formula still has (matched by name) are taken over; the
// definition itself stays the formula's.
void IndexParamToContent(const CIndexParamData& p, CFormularContent& c)
{
    // Matching by name, ignoring case, lets a stored set survive reordered, added or removed
    // parameters; a parameter without a match keeps its value. The limits are sorted before
    // clamping because std::clamp needs low <= high: with min 100 and max 1 a value of 250 becomes
    // 100.
    for (int i = 0; i < p.m_iParamNum && i < kFormulaMaxParams; ++i)
        for (int k = 0; k < c.numPara && k < kFormulaMaxParams; ++k)
            if (c.namePara[k].CompareNoCase(p.m_StrParamName[i]) == 0)
                c.defaultValTemp[k] = std::clamp(p.m_fValue[i], std::min(c.min[k], c.max[k]), std::max(c.min[k], c.max[k]));
    std::copy(std::begin(p.m_byteShow), std::end(p.m_byteShow), c.m_byteLineShow);
    std::copy(std::begin(p.m_dwColor), std::end(p.m_dwColor), c.m_dwLineColor);
}

// ---- formula_index ----

T_IndexOutArray::~T_IndexOutArray()
{
    // The record owns its point arrays, which ToFloats allocates with new[]. Arrays a line does
    // not have are null, and delete[] accepts that.
    for (auto& l : index) {
        delete[] l.pPoint;
        delete[] l.pPointExt1;
        delete[] l.pPointExt2;
        delete[] l.pPointExt3;
    }
}

namespace {

// Maps the interval constants to the engine's period numbers. User-defined minutes, 180 and 240
// minutes share 8, and an interval not listed counts as a day, 5.
int PeriodOf(int interval)
{
    switch (interval) {
    case ENTIMinute: return 0;
    case ENTIMinute5: return 1;
    case ENTIMinute15: return 2;
    case ENTIMinute30: return 3;
    case ENTIMinute60: return 4;
    case ENTIDay: return 5;
    case ENTIWeek: return 6;
    case ENTIMonth: return 7;
    case ENTIMinuteUser: case ENTIMinute180: case ENTIMinute240: return 8;
    case ENTIDayUser: return 9;
    case ENTIQuarter: return 10;
    case ENTIYear: return 11;
    }
    return 5;
}

// Holds bars as one array per field, the form the engine reads. The pointers in bars lead into
// this object's own vectors, so they hold only until the next Fill, and a copied Columns would
// still point at its source.
struct Columns {
    std::vector<double> o, h, l, c, v, a, hold, adv, dec;
    std::vector<int64_t> t;
    indicalc::BarSeries bars;
    void Fill(const CKLine* k, int n)
    {
        // All columns get their size before any pointer is taken further down, since resizing may
        // move the data. Vectors that have been large enough before are reused without a new
        // allocation.
        for (auto* col : {&o, &h, &l, &c, &v, &a, &hold, &adv, &dec}) col->resize(size_t(n));
        t.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            o[i] = k[i].m_fPriceOpen, h[i] = k[i].m_fPriceHigh, l[i] = k[i].m_fPriceLow, c[i] = k[i].m_fPriceClose;
            v[i] = k[i].m_fVolume, a[i] = k[i].m_fAmount, hold[i] = k[i].m_fHold;
            adv[i] = k[i].m_usRiseMerchCount, dec[i] = k[i].m_usFallMerchCount;
            t[i] = k[i].m_TimeCurrent.GetTime();
        }
        bars = indicalc::BarSeries();  // nothing of the last series (index, period, capital) kept
        bars.count = size_t(n);
        bars.open = o.data(), bars.high = h.data(), bars.low = l.data(), bars.close = c.data();
        bars.volume = v.data(), bars.amount = a.data(), bars.hold = hold.data();
        bars.advance = adv.data(), bars.decline = dec.data(), bars.time = t.data();
    }
};

// Returns an array of n floats owned by the caller, or null for an empty series. Invalid values
// and places beyond the end of v become kIndexInvalid: n of 5 with 3 valid values gives those 3
// followed by two markers.
float* ToFloats(const std::vector<double>& v, int n)
{
    if (v.empty()) return nullptr;
    float* f = new float[size_t(n)];
    for (int i = 0; i < n; ++i) f[i] = (i < int(v.size()) && indicalc::IsValid(v[i])) ? float(v[i]) : kIndexInvalid;
    return f;
}

// Compiled programs by formula text and parameter names: the charts run the same
// formulas on every update.
std::shared_ptr<indicalc::Program> CompileCached(const CFormularContent& f)
{
    static std::mutex lock;
    static std::map<std::wstring, std::shared_ptr<indicalc::Program>> cache;
    std::wstring key = f.formular.GetString();
    auto params = f.ParamDefs();
    // The separator character keeps names apart, so parameters "AB" and "C" do not give the same
    // key as "A" and "BC". Default values are not in the key because they are passed to Evaluate,
    // not looked up from here.
    for (const auto& p : params) key += L'\x1F' + p.name;
    std::lock_guard<std::mutex> g(lock);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    indicalc::CompileError err;
    std::shared_ptr<indicalc::Program> p = indicalc::Program::Compile(f.formular.GetString(), params, &err);
    // A failed compilation is not remembered, so a faulty formula is compiled again on each call.
    if (!p) return nullptr;
    // A simple bound: once 256 programs are held, the next new one empties the cache. Programs in
    // use survive this, as their users hold a shared_ptr.
    if (cache.size() >= 256) cache.clear();
    cache[key] = p;
    return p;
}

}  // namespace

// Calculates a formula over count bars and returns a record the caller must delete. Null means
// missing input, no bars or a formula that does not compile. The current parameter values,
// defaultValTemp, are used.
T_IndexOutArray* formula_index(const CFormularContent* formula, const CKLine* klines, int count,
                               const MerchExtraInfo* extra)
{
    if (!formula || !klines || count <= 0) return nullptr;
    auto program = CompileCached(*formula);
    if (!program) return nullptr;
    // A chart runs its formulas over the newest bars on every push: up to a bound the thread
    // keeps the columns, filled in place, instead of allocating and clearing them each time.
    constexpr int kKeptBars = 8192;
    thread_local Columns keptCols, keptIdx;
    thread_local bool keptInUse = false;
    Columns ownCols, ownIdx;
    // 8192 bars still use the kept columns, 8193 use local ones that are freed on return. A nested
    // call on the same thread also gets its own, because refilling the kept ones would change the
    // data under the outer evaluation.
    const bool keep = count <= kKeptBars && !keptInUse;
    Columns& cols = keep ? keptCols : ownCols;
    Columns& idx = keep ? keptIdx : ownIdx;
    // Resets the flag on every way out, including an exception. Only the call that set it clears
    // it, so a nested call leaves the outer one's claim alone.
    struct InUse {
        bool on;
        explicit InUse(bool b) : on(b) { if (on) keptInUse = true; }
        ~InUse() { if (on) keptInUse = false; }
    } inUse(keep);
    cols.Fill(klines, count);
    if (extra) {
        // A period given directly wins; a negative one means it is to be derived from the
        // interval. Without extra the fields keep the defaults of BarSeries.
        cols.bars.period = extra->iPeriod >= 0 ? extra->iPeriod : PeriodOf(extra->eTimeInterval);
        cols.bars.capital = extra->fCapital;
        cols.bars.totalCapital = extra->fTotalCapital;
        // The index series is used only when it has as many bars as the main one; otherwise it is
        // left out and the formula runs without it.
        if (extra->pIndexKLines && extra->pIndexKLines->GetSize() == count) {
            idx.Fill(extra->pIndexKLines->GetData(), count);
            cols.bars.index = &idx.bars;
        }
    }
    std::vector<double> values;
    for (int i = 0; i < formula->numPara && i < kFormulaMaxParams; ++i) values.push_back(formula->defaultValTemp[i]);
    std::vector<indicalc::OutputLine> lines;
    program->Evaluate(cols.bars, values.data(), lines);

    auto* out = new T_IndexOutArray;
    // The record has a fixed number of line slots, so further output lines are dropped.
    out->iIndexNum = int(std::min<size_t>(lines.size(), indicalc::kMaxOutputLines));
    for (int k = 0; k < out->iIndexNum; ++k) {
        const auto& src = lines[k];
        T_IndexOut& o = out->index[k];
        o.iPointNum = count;
        // Each series is copied out of the engine's result, since lines ends with this call. A
        // line without the extra series gets null for them.
        o.pPoint = ToFloats(src.values, count);
        o.pPointExt1 = ToFloats(src.values2, count);
        o.pPointExt2 = ToFloats(src.values3, count);
        o.pPointExt3 = ToFloats(src.values4, count);
        std::string name = UnicodeToUtf8(src.name);
        std::strncpy(o.StrName, name.c_str(), sizeof o.StrName - 1);
        o.iType = src.drawStyle;
        o.iTypeEx = src.drawStyleEx;
        o.iThick = src.width;
        o.clrLine = src.colour;
        o.iKlineDrawType = src.klineStyle;
        o.StrExtraData = src.text.c_str();
    }
    return out;
}

// ---- one formula over many series ----

struct CFormulaSeriesRunner::Impl {
    const CFormularContent* formula = nullptr;
    std::shared_ptr<indicalc::Program> program;
    Columns cols, idx;
    std::vector<double> values;
    std::vector<indicalc::OutputLine> lines;
};

// Compiles once here; Run does not look at the formula text again. The formula object is kept by
// pointer for its parameters and must outlive the runner. Use IsCompiled to learn whether
// compilation worked.
CFormulaSeriesRunner::CFormulaSeriesRunner(const CFormularContent* formula) : m_pImpl(std::make_unique<Impl>())
{
    m_pImpl->formula = formula;
    if (formula)
        m_pImpl->program = CompileCached(*formula);
}

CFormulaSeriesRunner::~CFormulaSeriesRunner() = default;

bool CFormulaSeriesRunner::IsCompiled() const { return m_pImpl->program != nullptr; }

bool CFormulaSeriesRunner::Run(const CKLine* klines, int count, const MerchExtraInfo* extra)
{
    Impl& p = *m_pImpl;
    // Cleared before the checks, so after a failed run GetPoints does not hand out values of the
    // previous series.
    m_iCount = 0;
    if (!p.program || !klines || count <= 0) {
        p.lines.clear();
        return false;
    }
    // Filled in place: after the first series the columns only change their contents.
    p.cols.Fill(klines, count);
    p.cols.bars.index = nullptr;
    // The same defaults as for a call without extra information: 5 is the day period, as in
    // PeriodOf, and the capital is unknown, not zero.
    p.cols.bars.period = 5;
    p.cols.bars.capital = p.cols.bars.totalCapital = indicalc::kInvalid;
    if (extra) {
        p.cols.bars.period = extra->iPeriod >= 0 ? extra->iPeriod : PeriodOf(extra->eTimeInterval);
        p.cols.bars.capital = extra->fCapital;
        p.cols.bars.totalCapital = extra->fTotalCapital;
        if (extra->pIndexKLines && extra->pIndexKLines->GetSize() == count) {
            p.idx.Fill(extra->pIndexKLines->GetData(), count);
            p.cols.bars.index = &p.idx.bars;
        }
    }
    // Parameter values are read afresh on each run, so changes to defaultValTemp between two runs
    // take effect without compiling again.
    p.values.clear();
    for (int i = 0; i < p.formula->numPara && i < kFormulaMaxParams; ++i)
        p.values.push_back(p.formula->defaultValTemp[i]);
    // The last series' lines go back to the evaluator's spare arrays.
    p.program->Evaluate(p.cols.bars, p.values.data(), p.lines);
    m_iCount = count;
    return true;
}

int CFormulaSeriesRunner::GetLineCount() const
{
    return int(std::min<size_t>(m_pImpl->lines.size(), indicalc::kMaxOutputLines));
}

// Copies count points starting at first into out, which must have room for them. After a run over
// 100 bars, first 90 with count 10 is accepted and count 11 is refused. Points the line does not
// have come out as kIndexInvalid, just as in the record of formula_index.
bool CFormulaSeriesRunner::GetPoints(int line, int first, int count, float* out) const
{
    if (line < 0 || line >= GetLineCount() || first < 0 || count < 0 || first + count > m_iCount || !out)
        return false;
    const std::vector<double>& v = m_pImpl->lines[size_t(line)].values;
    if (v.empty())
        return false;  // formula_index's record has no points for it either
    for (int i = 0; i < count; ++i) {
        const int k = first + i;
        out[i] = (k < int(v.size()) && indicalc::IsValid(v[size_t(k)])) ? float(v[size_t(k)]) : kIndexInvalid;
    }
    return true;
}

T_IndexOutArray* formula_index(CMerch*, const CFormularContent* formula, const CArray<CKLine, CKLine&>& klines,
                               const MerchExtraInfo* extra)
{
    return formula_index(formula, klines.GetData(), int(klines.GetSize()), extra);
}

// ---- the editor's compiler ----

CFormularComputeParent::CFormularComputeParent(const CString& text) : m_text(text) {}
CFormularComputeParent::~CFormularComputeParent() = default;

// Returns 0 when added, 1 when the list is full and 2 when the name is empty, reserved or already
// present in any case. The value serves as default, minimum and maximum alike, as only the name
// and a value are known here.
int CFormularComputeParent::AddPara(const CString& name, float value)
{
    if (int(m_params.size()) >= kFormulaMaxParams) return 1;
    CString up = name;
    up.MakeUpper();
    if (up.IsEmpty() || indicalc::IsReservedName(up.GetString())) return 2;
    for (const auto& p : m_params) {
        CString q = p.name.c_str();
        if (q.CompareNoCase(name) == 0) return 2;
    }
    m_params.push_back({name.GetString(), value, value, value});
    return 0;
}

// Compiles the text to check it and to learn its line names; the program itself is dropped. After
// a success m_errpos is -1, after an error it is 0 or more. Look at m_errpos for the outcome,
// because a return of 0 can mean success or an error at the very start.
int CFormularComputeParent::Devide()
{
    indicalc::CompileError err;
    auto p = indicalc::Program::Compile(m_text.GetString(), m_params, &err, &m_tokens);
    m_RlineName.RemoveAll();
    if (!p) {
        // A negative offset means the compiler gave no position. It is mapped to 0 so that it
        // cannot be mistaken for the -1 of success.
        m_errpos = err.offset < 0 ? 0 : err.offset;
        m_errline = err.line;
        m_errcol = err.column;
        m_errmsg = err.message.c_str();
        m_RlineNum = 0;
        return m_errpos;
    }
    m_errpos = -1;
    m_errmsg.Empty();
    for (const auto& n : p->LineNames()) m_RlineName.Add(CString(n.c_str()));
    m_RlineNum = int(m_RlineName.GetSize());
    return 0;
}

// ---- the library ----

namespace {
CFormulaLib* g_lib = nullptr;
CString g_folder;
std::mutex g_libLock;

CString StorePath(const wchar_t* file)
{
    // An empty path tells Reload that there is no store to load. Otherwise a separator is added
    // only where needed: "data" and "data/" both give "data/user_formulas.xml".
    if (g_folder.IsEmpty()) return CString();
    CString f = g_folder;
    if (f.Right(1) != L"/" && f.Right(1) != L"\\") f += L"/";
    return f + file;
}
}  // namespace

CFormulaLib* CFormulaLib::instance()
{
    // The constructor runs with this lock held and loads all stores, so nothing it calls may use
    // instance(): the mutex is not recursive and the thread would wait for itself.
    std::lock_guard<std::mutex> g(g_libLock);
    if (!g_lib) g_lib = new CFormulaLib;
    return g_lib;
}

// Every formula pointer obtained from the library ends with it. A later call of instance() builds
// a new one from the stores.
void CFormulaLib::DelInstance()
{
    std::lock_guard<std::mutex> g(g_libLock);
    delete g_lib;
    g_lib = nullptr;
}

// Only remembers the folder. It must be set before the first instance() for the user's stores to
// be read then; afterwards a Reload is needed.
void CFormulaLib::SetStoreFolder(const CString& folder) { g_folder = folder; }

CFormulaLib::CFormulaLib()
    : m_pSysIndex(new CIndexContentXml), m_pUserIndex(new CIndexContentXml), m_pModifyIndex(new CIndexContentXml)
{
    Reload();
}

CFormulaLib::~CFormulaLib()
{
    delete m_pSysIndex;
    delete m_pUserIndex;
    delete m_pModifyIndex;
}

// Loads the built-in formulas, then the user's own and the modified copies of built-in ones. Parse
// keeps the objects of formulas that are still there, so pointers to them survive a reload.
void CFormulaLib::Reload()
{
    m_pSysIndex->LoadFromText(SystemFormulaText());
    // The XML does not carry this flag and reading overwrites all fields, so it has to be set
    // again after each load.
    for (auto* c : m_pSysIndex->InOrder()) c->bSystem = TRUE;
    CString user = StorePath(L"user_formulas.xml"), modify = StorePath(L"modified_formulas.xml");
    if (!user.IsEmpty()) m_pUserIndex->Load(user, true, true);
    if (!modify.IsEmpty()) m_pModifyIndex->Load(modify, true, true);
    for (auto* c : m_pModifyIndex->InOrder()) {
        c->bSystem = TRUE;
        c->bModify = TRUE;
        // The built-in original is marked too, so either object tells that a modified copy exists.
        // This has to follow the loading of both stores.
        if (T_IndexMapPtr* s = m_pSysIndex->Get(c->name)) s->pContent->bModify = TRUE;
    }
}

// The order of search is the rule of precedence: a modified copy hides the built-in formula of the
// same name, and further formulas are found only when no store has the name. The pointer stays the
// library's.
CFormularContent* CFormulaLib::GetFomular(const CString& name)
{
    for (CIndexContentXml* s : {m_pModifyIndex, m_pUserIndex, m_pSysIndex})
        if (T_IndexMapPtr* e = s->Get(name)) return e->pContent;
    for (const auto& f : m_aFurther)
        if (f->name == name) return f.get();
    return nullptr;
}

// Keeps a copy in memory only; nothing is written to a file. A second formula of the same name
// replaces the first, whose object is freed. These formulas are found by GetFomular but do not
// appear in the name lists or hot keys, which go through the stores.
bool CFormulaLib::AddFurtherFormula(const CFormularContent& content)
{
    if (content.name.IsEmpty()) return false;
    auto copy = std::unique_ptr<CFormularContent>(content.Clone());
    for (auto& f : m_aFurther)
        if (f->name == content.name) {
            f = std::move(copy);
            return true;
        }
    m_aFurther.push_back(std::move(copy));
    return true;
}

void CFormulaLib::GetAllowNames(DWORD flags, CStringArray& names, int stockType, bool oftenOnly)
{
    names.RemoveAll();
    for (CIndexContentXml* s : {m_pSysIndex, m_pUserIndex})
        for (CFormularContent* c : s->InOrder()) {
            // The loop only supplies names; the modified version, if there is one, is judged and
            // listed. The result cannot be null, because the name comes from a store that
            // GetFomular searches. All bits of flags must be set in the formula, so flags of 0
            // accepts any.
            CFormularContent* f = GetFomular(c->name);
            if (f->m_eFormularType != EFTNormal || (f->flag & flags) != flags || !f->IsIndexStockTypeMatched(stockType) ||
                (oftenOnly && !f->bOften) || !BeIndexShow(f->name))
                continue;
            names.Add(f->name);
        }
}

// Groups are keyed by name, so a system and a user group with the same name end up in one list.
// The user's formulas are included only for flag 1.
void CFormulaLib::GetFomulars(int kind, int flag, std::map<CString, std::vector<CFormularContent*>>& out)
{
    out.clear();
    for (CIndexContentXml* s : {m_pSysIndex, m_pUserIndex}) {
        if (flag != 1 && s == m_pUserIndex) break;
        CIndexGroup* g = s->GetGroup(kind);
        if (!g) continue;
        for (const auto& n : g->AllNames())
            if (CFormularContent* f = GetFomular(n)) out[g->name].push_back(f);
    }
}

// The names of all matching subgroups are collected from both stores and both kinds. The result is
// true also for a subgroup that exists but is empty.
bool CFormulaLib::GetGroup2FormularsByName(const CString& name, CStringArray& names)
{
    names.RemoveAll();
    bool found = false;
    for (CIndexContentXml* s : {m_pSysIndex, m_pUserIndex})
        for (int kind : {EFTNormal, EFTCdtChose}) {
            CIndexGroup* g = s->GetGroup(kind);
            if (!g) continue;
            for (const auto& sub : g->subs)
                if (sub.name == name) {
                    found = true;
                    for (const auto& n : sub.names) names.Add(n);
                }
        }
    return found;
}

void CFormulaLib::GetVirtualCloudFomulars(const CString&, std::vector<CFormularContent*>& out, const CString&)
{
    out.clear();
}

bool CFormulaLib::BeIndexShow(const CString& name) const { return !name.IsEmpty(); }
// The system moving averages: their lines are named by their periods (MA5, MA10 ...), not by
// the formula's own line names. A user formula of the same name is not.
bool CFormulaLib::BeSpecialSysIndex(const CFormularContent* content) const
{
    return content && content->bSystem && content->name == L"MA";
}
CString CFormulaLib::GetSpecialSysIndexGroupName(const CFormularContent* c) const { return c ? c->name : CString(); }
void CFormulaLib::GetVolIndexNames(CStringArray& names) const
{
    names.RemoveAll();
    names.Add(L"VOL");
    names.Add(L"VOLFS");
}
void CFormulaLib::GetStelmarSpecialIndexNames(CStringArray& names) const { names.RemoveAll(); }

// Gives a private copy with its parameters at their defaults, so changing it does not touch the
// library's formula. The library owns it under id until RemoveAlloc; one id may hold several
// copies.
CFormularContent* CFormulaLib::AllocContent(int id, const CString& name)
{
    CFormularContent* f = GetFomular(name);
    if (!f) return nullptr;
    auto copy = std::unique_ptr<CFormularContent>(f->Clone());
    copy->InitDefaultValArray();
    CFormularContent* raw = copy.get();
    m_alloc.emplace_back(id, std::move(copy));
    return raw;
}

// Releases one copy per call. With a null content it is the first one under this id, so an id with
// several copies needs several calls.
void CFormulaLib::RemoveAlloc(int id, const CFormularContent* content)
{
    for (auto it = m_alloc.begin(); it != m_alloc.end(); ++it)
        if (it->first == id && (!content || it->second.get() == content)) {
            m_alloc.erase(it);
            return;
        }
}

void CFormulaLib::BuildHotKeyList(CHotKeyMap& mapHotKeys)
{
    std::vector<CHotKey> keys;
    BuildHotKeyList(keys);
    AddHotKeysToMap(mapHotKeys, keys.data(), keys.size());
}

void CFormulaLib::BuildHotKeyList(std::vector<CHotKey>& keys)
{
    for (CIndexContentXml* s : {m_pSysIndex, m_pUserIndex})
        for (CFormularContent* c : s->InOrder()) {
            // As in GetAllowNames, flags and kind are taken from the modified version where one
            // exists.
            CFormularContent* f = GetFomular(c->name);
            CHotKey k(EHKTIndex, CPelling::ins()->ConvertHZToPYExtra(f->name), f->name, f->name);
            k.m_iFlag = int(f->flag);
            k.m_iFormulaKind = int(f->m_eFormularType);
            keys.push_back(k);
        }
}

// Saves an edited formula where it belongs: a modified copy or a user formula is updated in place,
// while a built-in one is left alone and gets a copy in the modified store. An unknown name
// returns false, since new formulas are not created here.
bool CFormulaLib::StoreFormula(const CFormularContent& content)
{
    if (m_pModifyIndex->Get(content.name)) return m_pModifyIndex->Modify(content);
    if (m_pUserIndex->Get(content.name)) return m_pUserIndex->Modify(content);
    T_IndexMapPtr* sys = m_pSysIndex->Get(content.name);
    if (!sys) return false;
    CIndexGroup* g = m_pSysIndex->GetGroup(sys->pContent->m_eFormularType);
    if (!g) return false;
    CString sub = m_pSysIndex->SubgroupOf(content.name);
    // Add does not create groups, so the modified store first needs the group of this kind, named
    // as in the system store.
    switch (g->kind) {
    case EFTNormal: m_pModifyIndex->NewGroupNormal(g->name, sub); break;
    case EFTCdtChose: m_pModifyIndex->NewGroupCdtChose(g->name, sub); break;
    case EFTClrKLine: m_pModifyIndex->NewGroupClrKLine(g->name); break;
    default: m_pModifyIndex->NewGroupTradeChose(g->name); break;
    }
    CFormularContent copy = content;
    // Add is called with an empty group name and then selects the group by type, so the copy must
    // carry the type of the group just prepared.
    copy.m_eFormularType = g->kind;
    if (!m_pModifyIndex->Add(CString(), sub, copy)) return false;
    T_IndexMapPtr* m = m_pModifyIndex->Get(content.name);
    // The copy was stored with the flags of the caller's content. They are not part of the XML, so
    // setting them after the save loses nothing; Reload sets the same three.
    m->pContent->bSystem = TRUE;
    m->pContent->bModify = TRUE;
    sys->pContent->bModify = TRUE;
    return true;
}
