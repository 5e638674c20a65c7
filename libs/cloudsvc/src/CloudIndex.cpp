/*
 * Builds the JSON request for a cloud index and turns the service's JSON answer into a list of
 * typed graphics. ParseCloudIndexAnswer checks the answer from the outside in, then gives its
 * graphics one by one to a single CReader, whose Graphic method chooses the result type by the
 * graphic's type text. The reading methods return false at the first bad field and leave the
 * reason in the reader's error, which the parser copies into the result together with the
 * graphic's index. The comparison operators give the request's five texts a strict order, so that
 * equal requests can be recognised.
 */
#include "cloudsvc/CloudIndex.h"

#include "commonlib/CodeConvert.h"
#include "commonlib/Json.h"


namespace zvq_cloudengine {

namespace {

// The fields in order. Compared field by field through CString::Compare: a tuple of
// CStrings would compare through <=>, which CString only reaches by its pointer conversion.
const CString* const* Fields(const T_PostCloudIndexInfo& i, const CString* (&out)[5])
{
    // This order is the sort priority of operator<: a later field matters only when the ones
    // before it are equal. The array size 5 is repeated in operator<, so a new field has to be
    // added in both places.
    out[0] = &i.m_StrMerchCode;
    out[1] = &i.m_StrFormulaName;
    out[2] = &i.m_StrParam;
    out[3] = &i.m_StrPeriod;
    out[4] = &i.m_StrRights;
    return out;
}

CString Text(const std::string& utf8)
{
    return CString(Utf8ToUnicode(utf8).c_str());
}

std::string Utf8(const CString& s)
{
    // The wide string is built from a terminated pointer, so the text ends at its first zero
    // character.
    return UnicodeToUtf8(std::wstring(s.GetString()));
}

// Reading one graphic: every missing or mistyped field is a malformed answer, named in the
// error together with the graphic's place in the list.
struct CReader {
    // Empty until the first failure. One reader serves a whole answer, and parsing ends with the
    // first failure, so this text belongs to the graphic that was being read.
    CString error;

    // Returns false so that callers can write "return Fail(...)" and pass the failure straight up.
    bool Fail(const char* what, const char* field)
    {
        // The first reason is the most precise one, so a later call does not replace it. %S takes
        // the narrow texts into the wide format.
        if (error.IsEmpty())
            error.Format(L"%S \"%S\"", what, field);
        return false;
    }
    // The lookup on a const object yields a null value for an absent field, so absent and mistyped
    // end in the same check. That lookup needs an object, which callers make sure of first. A
    // whole number written as 3.0 counts as integral; 3.5 and the text "3" do not. On failure v
    // keeps its value.
    bool Int(const Json::Value& o, const char* f, int64_t& v)
    {
        const Json::Value& j = o[f];
        if (!j.isIntegral())
            return Fail("missing or not an integer:", f);
        v = j.asInt64();
        return true;
    }
    bool Int(const Json::Value& o, const char* f, int& v)
    {
        int64_t w = 0;
        // The int64_t variable selects the 64-bit overload, so this is not a recursion.
        if (!Int(o, f, w))
            return false;
        v = int(w);
        return true;
    }
    bool Num(const Json::Value& o, const char* f, float& v)
    {
        const Json::Value& j = o[f];
        if (!j.isNumeric())
            return Fail("missing or not a number:", f);
        // The value is narrowed to float, which holds about seven digits: 16777217 becomes
        // 16777216.
        v = float(j.asDouble());
        return true;
    }
    // Optional texts: absent is empty.
    bool Str(const Json::Value& o, const char* f, CString& v)
    {
        const Json::Value& j = o[f];
        if (j.isNull()) {
            v.Empty();
            return true;
        }
        if (!j.isString())
            return Fail("not a text:", f);
        v = Text(j.asString());
        return true;
    }
    // On success a points either into o or to the static empty list, so it is never null but must
    // not outlive o. With optional set, an absent or null field reads as an empty list, while a
    // field of another type still fails.
    bool Arr(const Json::Value& o, const char* f, const Json::Value*& a, bool optional = false)
    {
        const Json::Value& j = o[f];
        if (optional && j.isNull()) {
            // Static because the caller keeps the pointer after this method returns.
            static const Json::Value empty(Json::arrayValue);
            a = &empty;
            return true;
        }
        if (!j.isArray())
            return Fail("missing or not a list:", f);
        a = &j;
        return true;
    }
    // Appends without clearing, so callers pass a fresh vector. On failure it may already hold the
    // texts before the bad one.
    bool Strs(const Json::Value& o, const char* f, std::vector<CString>& v)
    {
        const Json::Value* a = nullptr;
        if (!Arr(o, f, a, true))
            return false;
        for (const Json::Value& s : *a) {
            if (!s.isString())
                return Fail("not a list of texts:", f);
            v.push_back(Text(s.asString()));
        }
        return true;
    }
    // Fills a fixed array: v must have room for n floats, and the list must hold exactly n
    // numbers. With n = 3, a list of two or of four fails before anything is written.
    bool Nums(const Json::Value& o, const char* f, float* v, int n)
    {
        const Json::Value* a = nullptr;
        if (!Arr(o, f, a))
            return false;
        if (int(a->size()) != n)
            return Fail("wrong number of values:", f);
        for (int i = 0; i < n; ++i) {
            if (!(*a)[i].isNumeric())
                return Fail("not a list of numbers:", f);
            v[i] = float((*a)[i].asDouble());
        }
        return true;
    }
    // Checks for an object itself because the field lookups in Int and Num depend on it.
    bool Point(const Json::Value& o, T_CloudPoint& p)
    {
        if (!o.isObject())
            return Fail("not an object:", "point");
        return Int(o, "time", p.time) && Num(o, "value", p.value);
    }
    // Calls `each` for every object of the list `f`.
    template <class F>
    bool Each(const Json::Value& o, const char* f, F each)
    {
        const Json::Value* a = nullptr;
        if (!Arr(o, f, a))
            return false;
        for (const Json::Value& e : *a) {
            if (!e.isObject())
                return Fail("not a list of objects:", f);
            if (!each(e))
                return false;
        }
        return true;
    }

    // Sets out only on success; each branch fills a local result and moves it into the Any at the
    // end. The entries are stored under their time, so of two entries with the same time the later
    // one in the list remains.
    bool Graphic(const Json::Value& g, zvq_any::Any& out)
    {
        // The object check has to come first, since looking up "type" is only valid on an object.
        if (!g.isObject() || !g["type"].isString())
            return Fail("a graphic without its", "type");
        const std::string type = g["type"].asString();
        if (type == "icons") {
            T_CloudIcons r;
            if (!Each(g, "entries", [&](const Json::Value& e) {
                    T_CloudIcons::T_Entry x;
                    if (!Int(e, "time", x.time) || !Num(e, "value", x.value) || !Int(e, "pos", x.posKind) ||
                        !Int(e, "icon", x.icon) || !Str(e, "text", x.text))
                        return false;
                    r.entries[x.time] = x;
                    return true;
                }))
                return false;
            out = zvq_any::Any::Make(std::move(r));
        } else if (type == "iconsMulti") {
            T_CloudIconsMulti r;
            if (!Each(g, "entries", [&](const Json::Value& e) {
                    T_CloudIconsMulti::T_Entry x;
                    if (!Int(e, "time", x.time) || !Num(e, "value", x.value) || !Int(e, "pos", x.posKind) ||
                        !Strs(e, "texts", x.texts))
                        return false;
                    // Unlike the texts, the icons list is required: an entry without one fails,
                    // whereas an empty list is accepted.
                    const Json::Value* icons = nullptr;
                    if (!Arr(e, "icons", icons))
                        return false;
                    for (const Json::Value& i : *icons) {
                        if (!i.isIntegral())
                            return Fail("not a list of integers:", "icons");
                        x.icons.push_back(i.asInt());
                    }
                    r.entries[x.time] = x;
                    return true;
                }))
                return false;
            out = zvq_any::Any::Make(std::move(r));
        } else if (type == "tips") {
            T_CloudTips r;
            if (!Each(g, "entries", [&](const Json::Value& e) {
                    T_CloudTips::T_Entry x;
                    if (!Int(e, "time", x.time) || !Num(e, "number1", x.number1) || !Num(e, "number2", x.number2) ||
                        !Strs(e, "texts1", x.texts1) || !Strs(e, "texts2", x.texts2))
                        return false;
                    r.entries[x.time] = x;
                    return true;
                }))
                return false;
            out = zvq_any::Any::Make(std::move(r));
        } else if (type == "arrow") {
            T_CloudArrow r;
            if (!Each(g, "starts", [&](const Json::Value& e) {
                    T_CloudArrow::T_Start s;
                    // The walks are nested: each start carries its own list of ends. The ends keep
                    // their order and their duplicates, while the starts are keyed by the time of
                    // their point.
                    if (!Point(e, s.point) || !Each(e, "ends", [&](const Json::Value& p) {
                            T_CloudPoint end;
                            if (!Point(p, end))
                                return false;
                            s.ends.push_back(end);
                            return true;
                        }))
                        return false;
                    r.starts[s.point.time] = s;
                    return true;
                }))
                return false;
            out = zvq_any::Any::Make(std::move(r));
        } else if (type == "bars" || type == "rects") {
            // Both types share the walk and differ in the number of values and in the result type.
            // Only one of the two locals is filled, and that one is moved out below.
            const bool bars = type == "bars";
            T_CloudBars b;
            T_CloudRects rc;
            if (!Each(g, "entries", [&](const Json::Value& e) {
                    int64_t t = 0;
                    if (!Int(e, "time", t))
                        return false;
                    if (bars) {
                        T_CloudBars::T_Entry x;
                        x.time = t;
                        if (!Nums(e, "values", x.values, 3))
                            return false;
                        b.entries[t] = x;
                    } else {
                        T_CloudRects::T_Entry x;
                        x.time = t;
                        if (!Nums(e, "values", x.values, T_CloudRects::kValues))
                            return false;
                        rc.entries[t] = x;
                    }
                    return true;
                }))
                return false;
            out = bars ? zvq_any::Any::Make(std::move(b)) : zvq_any::Any::Make(std::move(rc));
        } else if (type == "band") {
            T_CloudBands::T_Band r;
            std::vector<CString> texts;
            if (!Nums(g, "numbers", r.numbers, 2) || !Strs(g, "texts", texts))
                return false;
            // The band has three text slots. Texts beyond the third are ignored, and with fewer
            // the remaining slots keep their initial value.
            for (size_t i = 0; i < texts.size() && i < 3; ++i)
                r.texts[i] = texts[i];
            if (!Each(g, "entries", [&](const Json::Value& e) {
                    T_CloudBands::T_Band::T_Entry x;
                    if (!Int(e, "time", x.time) || !Num(e, "value1", x.value1) || !Num(e, "value2", x.value2))
                        return false;
                    r.entries[x.time] = x;
                    return true;
                }))
                return false;
            out = zvq_any::Any::Make(std::move(r));
        } else if (type == "texts") {
            T_CloudTexts r;
            // Read as 64-bit because COLORREF is unsigned 32-bit: 4294967295 fits it but not an
            // int.
            int64_t c1 = 0, c2 = 0;
            if (!Int(g, "color1", c1) || !Int(g, "color2", c2) || !Int(g, "icon", r.icon))
                return false;
            r.color1 = COLORREF(c1);
            r.color2 = COLORREF(c2);
            if (!Each(g, "entries", [&](const Json::Value& e) {
                    T_CloudTexts::T_Entry x;
                    std::vector<CString> texts;
                    if (!Int(e, "time", x.time) || !Strs(e, "texts", texts))
                        return false;
                    // Same rule as for the band, with four slots: of six texts the last two are
                    // dropped.
                    for (size_t i = 0; i < texts.size() && i < 4; ++i)
                        x.texts[i] = texts[i];
                    r.entries[x.time] = x;
                    return true;
                }))
                return false;
            out = zvq_any::Any::Make(std::move(r));
        } else if (type == "curve") {
            T_CloudCurves::T_Curve r;
            // Both flags are optional and count as false when absent or null; a number or a text
            // in their place is an error, not a false.
            if (!g["virtual"].isNull() && !g["virtual"].isBool())
                return Fail("not a flag:", "virtual");
            if (!g["line"].isNull() && !g["line"].isBool())
                return Fail("not a flag:", "line");
            r.bVirtual = g["virtual"].isBool() && g["virtual"].asBool();
            r.bLine = g["line"].isBool() && g["line"].asBool();
            if (!Str(g, "text", r.text))
                return false;
            const Json::Value* numbers = nullptr;
            if (!Arr(g, "numbers", numbers, true))
                return false;
            for (const Json::Value& n : *numbers) {
                if (!n.isNumeric())
                    return Fail("not a list of numbers:", "numbers");
                r.numbers.push_back(float(n.asDouble()));
            }
            if (!Each(g, "points", [&](const Json::Value& p) {
                    T_CloudPoint x;
                    if (!Point(p, x))
                        return false;
                    // The point goes into two containers. The list keeps the given order and
                    // repeats, the map answers by time: points (5, 1.0) and (5, 2.0) give two list
                    // items, but values[5] is 2.0.
                    r.points.push_back(x);
                    r.values[x.time] = x.value;
                    return true;
                }))
                return false;
            out = zvq_any::Any::Make(std::move(r));
        } else {
            // An unknown type is not an error: its name is kept, its other fields are not read,
            // and the rest of the answer stays usable.
            out = zvq_any::Any::Make(T_CloudOther{Text(type)});
        }
        return true;
    }
};

}  // namespace

// Lexicographic and strict: the first differing field decides, and equal requests are not less in
// either direction. With the same code and formulas "A" and "B", the loop ends at i = 1 and the
// remaining three fields are not looked at.
bool T_PostCloudIndexInfo::operator<(const T_PostCloudIndexInfo& o) const
{
    const CString* a[5];
    const CString* b[5];
    Fields(*this, a);
    Fields(o, b);
    for (int i = 0; i < 5; ++i) {
        const int c = a[i]->Compare(b[i]->GetString());
        if (c != 0)
            return c < 0;
    }
    return false;
}

bool T_PostCloudIndexInfo::operator==(const T_PostCloudIndexInfo& o) const
{
    // Derived from operator<, so that the two cannot disagree about which requests are equal.
    return !(*this < o) && !(o < *this);
}

// All five fields are written in every request; an unset one goes out as an empty text, not left
// out.
std::string BuildCloudIndexRequest(const T_PostCloudIndexInfo& info)
{
    Json::Value v(Json::objectValue);
    v["code"] = Utf8(info.m_StrMerchCode);
    v["formula"] = Utf8(info.m_StrFormulaName);
    v["param"] = Utf8(info.m_StrParam);
    v["period"] = Utf8(info.m_StrPeriod);
    v["rights"] = Utf8(info.m_StrRights);
    Json::StreamWriterBuilder w;
    // An empty indentation puts the whole body on one line.
    w["indentation"] = "";
    return Json::writeString(w, v);
}

// Reports failure through m_StrError and does not return a partial result: count and graphics are
// assigned only after every graphic was read.
T_CloudResult ParseCloudIndexAnswer(const std::string& body)
{
    T_CloudResult r;
    Json::Value root;
    Json::CharReaderBuilder rb;
    std::string err;
    std::unique_ptr<Json::CharReader> reader(rb.newCharReader());
    if (!reader->parse(body.data(), body.data() + body.size(), &root, &err) || !root.isObject()) {
        r.m_StrError = L"the answer is not a JSON object";
        return r;
    }
    if (!root["code"].isIntegral()) {
        r.m_StrError = L"the answer has no code";
        return r;
    }
    // A refusal is handled before the result is looked at, because it need not carry one. The
    // message is optional and may be left empty.
    if (root["code"].asInt64() != 0) {
        const std::string msg = root["message"].isString() ? root["message"].asString() : std::string();
        r.m_StrError.Format(L"the service refused: code %lld, %s", (long long)root["code"].asInt64(),
                            Text(msg).GetString());
        return r;
    }
    const Json::Value& result = root["result"];
    if (!result.isObject() || !result["count"].isIntegral() || !result["graphics"].isArray()) {
        r.m_StrError = L"the answer's result has no count or no graphics list";
        return r;
    }
    CReader rd;
    std::vector<zvq_any::Any> graphics;
    int i = 0;
    for (const Json::Value& g : result["graphics"]) {
        zvq_any::Any a;
        if (!rd.Graphic(g, a)) {
            // The index counts from zero. A third graphic with an entry lacking its time gives:
            // graphic 2 is malformed: missing or not an integer: "time".
            r.m_StrError.Format(L"graphic %d is malformed: %s", i, rd.error.GetString());
            return r;
        }
        graphics.push_back(std::move(a));
        ++i;
    }
    const int64_t count = result["count"].asInt64();
    // Clamped to the range of a non-negative int: -3 becomes 0 and 5000000000 becomes 2147483647.
    // The count is not compared with the number of graphics.
    r.m_iCount = count < 0 ? 0 : count > 0x7FFFFFFF ? 0x7FFFFFFF : int(count);
    r.m_aGraphics = std::move(graphics);
    return r;
}

}  // namespace zvq_cloudengine
