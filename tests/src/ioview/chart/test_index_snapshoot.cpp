// The indicator snapshot store: lists per merchandise type and cycle, and its XML element.
#include "ioview/chart/IndexSnapshoot.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

namespace {

// Builds one list for a merchandise type and cycle. The first name becomes the main item and the
// later ones do not, so {"BOLL", "MACD", "KDJ"} makes BOLL main. Each item also takes the list's
// type as its adapter type.
T_IndexSnapshootList List(int iType, int iInterval, std::initializer_list<const wchar_t*> aNames)
{
    T_IndexSnapshootList l;
    l.iMerchType = iType;
    l.iTimeInterval = iInterval;
    bool bMain = true;
    for (const wchar_t* p : aNames) {
        T_IndexSnapshootItem Item;
        Item.bMain = bMain;
        Item.StrFormular = p;
        Item.iFormularType = 0;
        Item.iAdapterMerchType = iType;
        l.aItems.push_back(Item);
        bMain = false;
    }
    return l;
}

// A failed lookup returns interval 14 and type 22 with no items, whatever type and interval were
// asked for.
void ExpectEmpty(const T_IndexSnapshootList& l)
{
    EXPECT_EQ(l.iTimeInterval, 14);
    EXPECT_EQ(l.iMerchType, 22);
    EXPECT_TRUE(l.aItems.empty());
}

// Flattens a list into one comparable string in stored order: a star marks a main item and a
// semicolon ends each name, as in "MA*;VOL;".
std::wstring Names(const T_IndexSnapshootList& l)
{
    std::wstring s;
    for (const auto& i : l.aItems)
        s += std::wstring(i.StrFormular.GetString()) + (i.bMain ? L"*" : L"") + L";";
    return s;
}

TEST(IndexSnapshoot, SetAndGet)
{
    CIndexSnapshoot Snap;
    EXPECT_FALSE(Snap.IsEnabled());
    Snap.SetEnabled(true);
    EXPECT_TRUE(Snap.IsEnabled());

    Snap.SetItem(List(3, 5, {L"MA", L"VOL"}));
    // Same type and interval as the list before, so it replaces that list instead of joining it:
    // type 3 still holds one list afterwards.
    Snap.SetItem(List(3, 5, {L"BOLL", L"MACD", L"KDJ"}));
    Snap.SetItem(List(22, 5, {L"MA"}));  // no type: ignored
    EXPECT_EQ(Names(Snap.GetItem(3, 5)), L"BOLL*;MACD;KDJ;");
    EXPECT_EQ(Snap.GetLists().at(3).size(), 1u);
    EXPECT_EQ(Snap.GetLists().count(22), 0u);
    // Three ways to miss: a known type with an unknown interval, an unknown type, and the type
    // whose list was ignored.
    ExpectEmpty(Snap.GetItem(3, 7));
    ExpectEmpty(Snap.GetItem(4, 5));
    ExpectEmpty(Snap.GetItem(22, 5));
    EXPECT_EQ(CIndexSnapshoot::GetMerchType(nullptr), 22);
    EXPECT_FALSE(Snap.HasMerchType(nullptr));
}

TEST(IndexSnapshoot, XmlIsWrittenInIntervalOrderAndReadBack)
{
    CIndexSnapshoot Snap;
    CString StrXml = L"kept";
    Snap.ToXmlString(StrXml);
    EXPECT_EQ(StrXml, L"kept");  // nothing stored: the caller's text stays

    // Stored out of order on purpose, type 1 before 0 and interval 8 before 2, so the expected
    // text shows that writing sorts by type and then by interval.
    Snap.SetItem(List(1, 8, {L"MA", L"风警线"}));
    Snap.SetItem(List(0, 8, {L"VOL"}));
    Snap.SetItem(List(0, 2, {L"A&B"}));
    Snap.ToXmlString(StrXml);
    EXPECT_EQ(StrXml,
              L"<IndexSnapshoot>"
              L"<MerchType Type=\"0\">"
              L"<List TimeInterval=\"2\"><item main=\"1\" formular=\"A&amp;B\" formularType=\"0\" adapterMerchType=\"0\" /></List>"
              L"<List TimeInterval=\"8\"><item main=\"1\" formular=\"VOL\" formularType=\"0\" adapterMerchType=\"0\" /></List>"
              L"</MerchType>"
              L"<MerchType Type=\"1\">"
              L"<List TimeInterval=\"8\"><item main=\"1\" formular=\"MA\" formularType=\"0\" adapterMerchType=\"1\" />"
              L"<item main=\"0\" formular=\"风警线\" formularType=\"0\" adapterMerchType=\"1\" /></List>"
              L"</MerchType>"
              L"</IndexSnapshoot>");

    TiXmlDocument Doc;
    // TinyXML parses bytes, so the wide text is converted to UTF-8 first and the parser is told
    // that encoding; otherwise the Chinese name would not compare equal.
    Doc.Parse(std::string(CW2A(StrXml, CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_TRUE(Doc.RootElement());
    CIndexSnapshoot Back;
    Back.FromXml(Doc.RootElement());
    EXPECT_EQ(Names(Back.GetItem(1, 8)), L"MA*;风警线;");
    EXPECT_EQ(Names(Back.GetItem(0, 2)), L"A&B*;");
    EXPECT_EQ(Back.GetItem(1, 8).aItems[1].iAdapterMerchType, 1);
    CString StrAgain;
    Back.ToXmlString(StrAgain);
    EXPECT_EQ(StrAgain, StrXml);
}

TEST(IndexSnapshoot, ReadingSkipsWhatItCannotUse)
{
    CIndexSnapshoot Snap;
    Snap.SetItem(List(4, 1, {L"OLD"}));
    Snap.SetItem(List(5, 1, {L"KEEP"}));
    // Only the item named NEW is usable. The others fail by type 22, a missing Type, interval 14
    // or missing item attributes, and unknown elements are passed over.
    const char* pszXml =
        "<IndexSnapshoot>"
        "<MerchType Type=\"22\"><List TimeInterval=\"1\"><item main=\"1\" formular=\"X\" formularType=\"0\" adapterMerchType=\"0\"/></List></MerchType>"
        "<MerchType><List TimeInterval=\"1\"><item main=\"1\" formular=\"X\" formularType=\"0\" adapterMerchType=\"0\"/></List></MerchType>"
        "<MerchType Type=\"4\">"
        "<List TimeInterval=\"14\"><item main=\"1\" formular=\"BAD\" formularType=\"0\" adapterMerchType=\"0\"/></List>"
        "<List TimeInterval=\"3\"><item main=\"1\" formular=\"NOADAPTER\" formularType=\"0\"/>"
        "<item main=\"2\" formular=\"NEW\" formularType=\"4\" adapterMerchType=\"4\"/><other/></List>"
        "</MerchType>"
        "<MerchType Type=\"5\"><List TimeInterval=\"1\"><item main=\"1\" formular=\"X\"/></List></MerchType>"
        "<Other/>"
        "</IndexSnapshoot>";
    TiXmlDocument Doc;
    Doc.Parse(pszXml, nullptr, TIXML_ENCODING_UTF8);
    ASSERT_TRUE(Doc.RootElement());
    // NEW is read with main="2" and still counts as main, so a value other than 1 is accepted
    // there.
    Snap.FromXml(Doc.RootElement());
    // Type 4's lists are replaced by what was read; type 5 (no valid item) keeps its own.
    EXPECT_EQ(Names(Snap.GetItem(4, 3)), L"NEW*;");
    EXPECT_EQ(Snap.GetItem(4, 3).aItems[0].iFormularType, 4);
    // Interval 1 held OLD before the read. It is gone although the XML never names it for type 4,
    // because the replacement covers the whole type.
    ExpectEmpty(Snap.GetItem(4, 1));
    ExpectEmpty(Snap.GetItem(4, 14));
    EXPECT_EQ(Names(Snap.GetItem(5, 1)), L"KEEP*;");
    EXPECT_EQ(Snap.GetLists().count(22), 0u);

    // Another element name, or none, reads nothing.
    TiXmlElement Wrong("IndexSnapshot");
    // The name differs from the expected element by one letter, and types 4 and 5 must both
    // survive the call.
    Snap.FromXml(&Wrong);
    Snap.FromXml(nullptr);
    EXPECT_EQ(Snap.GetLists().size(), 2u);
}

}  // namespace
