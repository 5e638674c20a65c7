// The custom screener's ".cus" files: what is written comes back, hostile paths are just
// paths, a damaged file changes nothing, and an element with a missing or invalid attribute
// is left out and counted.
#include "dialog/screening/CustomConditionFile.h"

#include "afx.h"

#include <gtest/gtest.h>

#include <fstream>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The tests pass -1 as idToCmp to compare the field with a number, or a field id to compare it
// with another field; andOr is 0 for AND and 1 for OR.
T_BSSCell CusCell(int id, int cmp, int idToCmp, float value, int andOr)
{
    T_BSSCell c;
    c.CustomID = id;
    c.CustomCmp = cmp;
    c.CustomIDToCmp = idToCmp;
    c.CustomfValue = value;
    c.CustomAndOr = andOr;
    return c;
}

// The process id in the name keeps test processes that run at the same time out of each other's
// files. An existing directory is accepted, so this can be called repeatedly.
std::filesystem::path CusDir()
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("cus-files-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// The argument holds whole CustomItem elements, not bare attributes, and goes in unescaped, so a
// test can place a faulty element in an otherwise well-formed document.
std::string CusItem(const std::string& attrs)
{
    return "<XMLDATA version=\"1.0\" app=\"plexar\" data=\"CustomCondition\"><CustomCondition>" + attrs +
           "</CustomCondition></XMLDATA>";
}

}  // namespace

TEST(CustomConditionFile, WhatIsSavedLoadsBackInListOrderWithThreeDecimals)
{
    CBssCellArray saved;
    saved.Add(CusCell(217, 0, -1, 10.5f, 0));   // newest first: the top row
    saved.Add(CusCell(2, 5, 3, -1.0f, 1));      // MA5 上穿 MA10, OR
    // -0.125 needs three decimals and is exact in binary, so the exact comparison after loading
    // can hold.
    saved.Add(CusCell(100, 3, -1, -0.125f, 0));
    const std::string text = BuildCustomConditionText(saved);
    EXPECT_NE(text.find("data=\"CustomCondition\""), std::string::npos);
    EXPECT_NE(text.find("CustomfValue=\"10.500\""), std::string::npos) << text;
    // The closing quote belongs to the search text: without it, the search for id 2 would already
    // match at id 217.
    EXPECT_LT(text.find("CustomID=\"217\""), text.find("CustomID=\"2\""));
    EXPECT_LT(text.find("CustomID=\"2\""), text.find("CustomID=\"100\""));

    // Paths a user may well choose: quotes, ampersands, angle brackets, blanks, Chinese.
    for (const char* name : {"定制选股方案.cus", "a \"b\" & <c>.cus", "it's 10% off.cus"}) {
        const std::filesystem::path path = CusDir() / std::filesystem::u8path(name);
        // The path is widened from UTF-8 bytes, so the Chinese name does not depend on the
        // machine's locale; the cast covers u8string returning char8_t from C++20 on.
        ASSERT_TRUE(SaveCustomConditionFile(CString(CA2W(reinterpret_cast<const char*>(path.u8string().c_str()), CP_UTF8)), saved)) << name;
        CBssCellArray loaded;
        const T_CustomConditionLoad load = LoadCustomConditionFile(CString(CA2W(reinterpret_cast<const char*>(path.u8string().c_str()), CP_UTF8)), loaded);
        EXPECT_TRUE(load.bRead) << name;
        EXPECT_EQ(load.iRefused, 0);
        ASSERT_EQ(loaded.GetSize(), saved.GetSize()) << name;
        for (INT_PTR i = 0; i < saved.GetSize(); ++i)
            EXPECT_TRUE(loaded[i] == saved[i]) << name << " row " << i;
    }
}

TEST(CustomConditionFile, ADamagedOrUnreadableFileChangesNothing)
{
    const std::filesystem::path dir = CusDir();
    const struct {
        const char* what;
        const char* text;  // null: no file at all
    } cases[] = {
        {"missing", nullptr},
        {"empty", ""},
        {"not XML", "定制选股 10.5 > 3"},
        {"cut off", "<XMLDATA data=\"CustomCondition\"><CustomCondition><CustomItem CustomID=\"100\""},
        {"no CustomCondition element", "<XMLDATA data=\"CustomCondition\"><Other/></XMLDATA>"},
    };
    for (const auto& c : cases) {
        const std::filesystem::path path = dir / (std::string("damaged-") + c.what + ".cus");
        // A leftover file would spoil the missing case. Removing a path that does not exist is no
        // error, and the empty case still creates a file, of zero bytes.
        std::filesystem::remove(path);
        if (c.text)
            std::ofstream(path, std::ios::binary) << c.text;
        CBssCellArray cells;
        // One condition is in the list beforehand, so a loader that clears its output before it
        // has read the file is caught.
        cells.Add(CusCell(100, 0, -1, 1.0f, 0));
        const T_CustomConditionLoad load = LoadCustomConditionFile(CString(CA2W(reinterpret_cast<const char*>(path.u8string().c_str()), CP_UTF8)), cells);
        EXPECT_FALSE(load.bRead) << c.what;
        ASSERT_EQ(cells.GetSize(), 1) << c.what << ": the list stays as it was";
        EXPECT_EQ(cells[0].CustomID, 100);
    }
}

TEST(CustomConditionFile, AnElementWithAMissingOrInvalidAttributeIsRefusedAndCounted)
{
    const std::string good = "<CustomItem CustomID=\"100\" CustomCmp=\"0\" CustomIDToCmp=\"-1\" CustomfValue=\"10.500\" CustomAndOr=\"0\"/>";
    // Each element is wrong in one attribute only, so the refusal has a single cause. Operators
    // run from 0 to 6 and the logic is 0 or 1, so 7 and 2 are the first values outside;
    // 99999999999 does not fit in a 32-bit int.
    const struct {
        const char* what;
        const char* item;
    } cases[] = {
        {"CustomCmp missing", "<CustomItem CustomID=\"101\" CustomIDToCmp=\"-1\" CustomfValue=\"1\" CustomAndOr=\"0\"/>"},
        {"CustomfValue missing", "<CustomItem CustomID=\"101\" CustomCmp=\"1\" CustomIDToCmp=\"-1\" CustomAndOr=\"0\"/>"},
        {"a value of two points", "<CustomItem CustomID=\"101\" CustomCmp=\"1\" CustomIDToCmp=\"-1\" CustomfValue=\"1.5.2\" CustomAndOr=\"0\"/>"},
        {"an id with letters", "<CustomItem CustomID=\"12abc\" CustomCmp=\"1\" CustomIDToCmp=\"-1\" CustomfValue=\"1\" CustomAndOr=\"0\"/>"},
        {"an empty id", "<CustomItem CustomID=\"\" CustomCmp=\"1\" CustomIDToCmp=\"-1\" CustomfValue=\"1\" CustomAndOr=\"0\"/>"},
        {"an operator beyond the seven", "<CustomItem CustomID=\"101\" CustomCmp=\"7\" CustomIDToCmp=\"-1\" CustomfValue=\"1\" CustomAndOr=\"0\"/>"},
        {"a logic of 2", "<CustomItem CustomID=\"101\" CustomCmp=\"1\" CustomIDToCmp=\"-1\" CustomfValue=\"1\" CustomAndOr=\"2\"/>"},
        {"an id beyond int", "<CustomItem CustomID=\"99999999999\" CustomCmp=\"1\" CustomIDToCmp=\"-1\" CustomfValue=\"1\" CustomAndOr=\"0\"/>"},
    };
    for (const auto& c : cases) {
        CBssCellArray cells;
        // The bad element stands between two good ones: two loaded conditions show that parsing
        // goes on after a refusal, and bRead stays true because a refused element is not a failed
        // read.
        const T_CustomConditionLoad load = ParseCustomConditionText(CusItem(good + c.item + good), cells);
        EXPECT_TRUE(load.bRead) << c.what;
        EXPECT_EQ(load.iRefused, 1) << c.what;
        ASSERT_EQ(cells.GetSize(), 2) << c.what << ": the good elements around it stay";
        EXPECT_EQ(cells[0].CustomID, 100);
        EXPECT_EQ(cells[1].CustomID, 100);
        EXPECT_FLOAT_EQ(cells[1].CustomfValue, 10.5f);
    }
}

TEST(CustomConditionFile, NumbersParseWhole)
{
    // Blanks around a number are allowed, but the rest must be used up: 1.5.2 and 12abc begin with
    // a valid number and are still refused. nan is refused although strtof would take it, and 1e39
    // lies above the largest float, about 3.4e38.
    const struct {
        const char* text;
        bool ok;
        float value;
    } cases[] = {
        {"10.5", true, 10.5f}, {"-3", true, -3.0f}, {" 7 ", true, 7.0f}, {"1.5.2", false, 0},
        {"12abc", false, 0},   {"", false, 0},       {"-", false, 0},     {"nan", false, 0},
        {"1e39", false, 0},
    };
    for (const auto& c : cases) {
        float v = 0;
        EXPECT_EQ(ParseWholeFloat(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_FLOAT_EQ(v, c.value) << c.text;
        }
    }
}
