// The formula manager's files: the group file an export writes (scrambled; names quoted
// through the XML library), what an import of a group or single-formula file adds, and
// the failures it reports.
#include "formula_mgr_test_support.h"

#include "app/FileScrambler.h"
#include "commonlib/CodeFile.h"
#include "commonlib/XmlHelper.h"
#include "indicalc/FormulaLib.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace fmtest;

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exactly as stored, which the byte-for-byte comparison after an
// import relies on. A file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& p, const std::string& s)
{
    // An existing file is cut to zero first. The stream closes when the function returns, so a
    // scrambler working on the path afterwards finds the complete bytes.
    std::ofstream out(p, std::ios::binary);
    out << s;
}

// Fixture that adds a scratch folder to the library fixture. The base is set up first and torn
// down last, so the folder exists only while the library fixture does.
struct FormulaFiles : LibraryFixture {
    fs::path dir;
    void SetUp() override
    {
        LibraryFixture::SetUp();
        // The process id keeps test processes that run side by side apart. Tests within one
        // process get the same path one after the other, so the folder is wiped before it is made.
        dir = fs::temp_directory_path() / ("vexa-formula-files-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        fs::remove_all(dir);
        LibraryFixture::TearDown();
    }
    CString PathOf(const char* name) const { return CString((dir / name).wstring().c_str()); }

    // Exports the user formula `name` and returns the file's plain text.
    std::string Export(CTestManager& Dlg, const CString& StrName, const char* file)
    {
        // gtest's ASSERT macros need a void function, so a failed step here is noted with EXPECT
        // and the text is still returned, possibly empty. Callers that parse it must check the
        // parse themselves.
        EXPECT_TRUE(SelectFormula(Dlg, CDlgFormularManager::kPaneUser, StrName));
        // The path has to be set before the button handler runs; the same member then tells where
        // to read the result.
        Dlg.StrSavePath = PathOf(file);
        Dlg.OnBtnExport();
        std::string plain;
        EXPECT_TRUE(Decrypt(Dlg.StrSavePath, plain)) << "not scrambled";
        return plain;
    }
};

// A group file of the store format with the given group1 contents.
std::string GroupFile(const std::string& body)
{
    // The body is inserted as it stands, without escaping, so a caller can also pass sloppy markup
    // on purpose, such as an unquoted attribute.
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<XMLDATA version=\"1.0\" app=\"plexar\" data=\"index\" "
           "codetype=\"0\">\n" +
           body + "</XMLDATA>";
}

std::string IndexElement(const std::string& name, int kind)
{
    // The name is not escaped, so it must hold no quote, ampersand or angle bracket.
    // IndexElement("第一", 3) gives an index element with name="第一" and type="3"; the formula is
    // A:CLOSE; whatever the kind.
    return "<index name=\"" + name + "\" type=\"" + std::to_string(kind) + "\" flag=\"0x2077FF\" desc=\"导入\">"
           "<formula>A:CLOSE;</formula></index>";
}

TEST_F(FormulaFiles, ExportWritesTheGroupWrapperByKindWithQuotedNames)
{
    // bSubgroup tells whether a group2 element is expected between group1 and the index. The first
    // name holds a quote, angle brackets and an ampersand; written raw into an attribute it would
    // break the parse below.
    struct Case {
        const wchar_t* name;
        int kind;
        bool bSubgroup;
    } cases[] = {
        {L"导出\"<&>指标", EFTNormal, true},
        {L"导出选股", EFTCdtChose, true},
        {L"导出五彩", EFTClrKLine, false},
        {L"导出交易", EFTTradeChose, false},
    };
    // A group name with blanks and markup characters survives the round trip.
    Lib()->m_pUserIndex->NewGroupNormal(L"我的 \"指标\" <组>", L"子 组");
    // The formulas pile up in one library while out.xml is written anew in each round, so a round
    // must find its own formula in the file and not the one before it.
    for (const Case& c : cases) {
        ASSERT_TRUE(AddUserFormula(MakeFormula(c.name, c.kind)));
        CTestManager Dlg;
        ASSERT_TRUE(Open(Dlg));
        const std::string plain = Export(Dlg, c.name, "out.xml");
        TiXmlDocument Doc;
        ASSERT_TRUE(LoadTiXmlDocFromText(Doc, plain)) << plain;
        const TiXmlElement* pRoot = Doc.RootElement();
        ASSERT_NE(pRoot, nullptr);
        EXPECT_STREQ(pRoot->Value(), "XMLDATA");
        EXPECT_STREQ(pRoot->Attribute("data"), "index");
        EXPECT_STREQ(pRoot->Attribute("app"), "plexar");
        EXPECT_STREQ(pRoot->Attribute("version"), "1.0");
        const TiXmlElement* pGroup = pRoot->FirstChildElement("group1");
        ASSERT_NE(pGroup, nullptr);
        EXPECT_EQ(GetXmlAttrInt(pGroup, "type", -1), c.kind);
        // The expected group name is read from the library instead of being spelled out, so the
        // check holds for whatever group the kind has there.
        EXPECT_EQ(CString(GetXmlAttrW(pGroup, "name").c_str()), Lib()->m_pUserIndex->GetGroup(c.kind)->name);
        const TiXmlElement* pParent = pGroup;
        if (c.bSubgroup) {
            pParent = pGroup->FirstChildElement("group2");
            ASSERT_NE(pParent, nullptr);
            EXPECT_EQ(CString(GetXmlAttrW(pParent, "name").c_str()),
                      Lib()->m_pUserIndex->GetGroup(c.kind)->subs.front().name);
        } else {
            // For the kinds without subgroups the index must sit directly under group1, so pParent
            // stays on the group.
            EXPECT_EQ(pGroup->FirstChildElement("group2"), nullptr);
        }
        const TiXmlElement* pIndex = pParent->FirstChildElement("index");
        ASSERT_NE(pIndex, nullptr);
        CFormularContent Back;
        // Reading the element back with the library's own reader shows that the escaped name turns
        // into the original characters again.
        ASSERT_TRUE(Back._FromXml(*pIndex));
        EXPECT_EQ(Back.name, CString(c.name));
        // The library reads it back as a store.
        CIndexContentXml Store;
        ASSERT_TRUE(Store.LoadFromText(plain));
        EXPECT_NE(Store.Get(c.name), nullptr);
        Dlg.DestroyWindow();
    }
}

TEST_F(FormulaFiles, AnExportedFormulaImportsBackAfterItWasDeleted)
{
    // Two fields are followed through the round trip, the formula text and the help, so a writer
    // or reader that drops one of them is noticed.
    CFormularContent f = MakeFormula(L"来回", EFTNormal, L"X:MA(CLOSE,5);");
    f.help = L"说明文字";
    ASSERT_TRUE(AddUserFormula(f));
    CTestManager Dlg;
    ASSERT_TRUE(Open(Dlg));
    Export(Dlg, L"来回", "back.xml");
    // The deletion goes straight to the library, past the dialog. RefreshAll then brings the
    // dialog's lists in line; without it the row found at the end could be a stale one rather than
    // the imported one.
    ASSERT_TRUE(Lib()->m_pUserIndex->Del(L"来回"));
    Dlg.RefreshAll();
    EXPECT_EQ(Dlg.ImportFormulaFile(PathOf("back.xml")), 1);
    EXPECT_TRUE(Toasted(L"导入指标公式成功！"));
    T_IndexMapPtr* p = Lib()->m_pUserIndex->Get(L"来回");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->pContent->formular, CString(L"X:MA(CLOSE,5);"));
    EXPECT_EQ(p->pContent->help, CString(L"说明文字"));
    EXPECT_TRUE(Dlg.HasHotKey(L"来回"));
    EXPECT_GE(FindRow(Dlg.GetUserList(), L"来回"), 0);
    // The chosen file is left as it was; the working copy is gone.
    std::string plain;
    // Decrypt still succeeds on the chosen file, so the import has not unscrambled it in place.
    EXPECT_TRUE(Decrypt(PathOf("back.xml"), plain));
    Dlg.DestroyWindow();
}

// Three answers to the password question are played through: none at all, the wrong case, and the
// right one. "ABC" must not open "abc", so the comparison is case sensitive.
TEST_F(FormulaFiles, ExportOfAProtectedFormulaNeedsItsPassword)
{
    CFormularContent f = MakeFormula(L"密出", EFTClrKLine);
    f.bProtected = TRUE;
    f.SetPassword(L"abc");
    ASSERT_TRUE(AddUserFormula(f));
    struct Case {
        std::optional<CString> typed;
        bool bWritten;
    } cases[] = {{std::nullopt, false}, {CString(L"ABC"), false}, {CString(L"abc"), true}};
    for (const Case& c : cases) {
        // Removing the file first makes its existence afterwards speak for this round alone.
        // Removing a file that is not there is no error.
        fs::remove(dir / "p.xml");
        aToasts.clear();
        CTestManager Dlg;
        // The answer is queued before the export starts, because the question comes up inside
        // OnBtnExport.
        Dlg.aPasswords.push_back(c.typed);
        ASSERT_TRUE(Open(Dlg));
        ASSERT_TRUE(SelectFormula(Dlg, CDlgFormularManager::kPaneUser, L"密出"));
        Dlg.StrSavePath = PathOf("p.xml");
        Dlg.OnBtnExport();
        EXPECT_EQ(fs::exists(dir / "p.xml"), c.bWritten);
        // The message belongs to a wrong password, not to a missing one: no answer gives no toast,
        // "ABC" gives the toast, and "abc" writes the file without it.
        EXPECT_EQ(Toasted(L"密码错误!"), c.typed && !c.bWritten);
        Dlg.DestroyWindow();
    }
}

TEST_F(FormulaFiles, ImportsAddWhatTheFileHoldsAndTellFailures)
{
    // The single-formula layout has a user element with a name followed by one index. The cases
    // below show that a user without a name, or a file without an index, makes the import fail.
    const std::string single = "<?xml version=\"1.0\" encoding=\"utf-8\" ?><root><user name=\"someone\"/>" +
                               IndexElement("单个", EFTNormal) + "</root>";
    // A result of 1 means a formula was added, 0 a failure that is told by toasts, and -1 a file
    // that is turned away silently by its extension. Extensions are matched with their case:
    // UPPER.XML and mixed.Exp give -1 although their contents are fine. From several.xml, which
    // holds two formulas, just the first is added.
    struct Case {
        const char* file;
        std::string bytes;
        bool bScramble;       // scrambled with the program's file scrambler
        bool bEncode;         // encoded by commonlib (single-formula files)
        int result;           // ImportFormulaFile
        const wchar_t* added; // the formula added, or null
        std::vector<std::wstring> toasts;
    } cases[] = {
        {"plain.xml", GroupFile("<group1 name= 技术指标 type=\"0\"><group2 name=\"用户指标\">" + IndexElement("明文", 0) +
                                "</group2></group1>"),
         false, false, 1, L"明文", {L"导入指标公式成功！"}},
        {"several.xml", GroupFile("<group1 name=\"交易系统\" type=\"3\">" + IndexElement("第一", 3) +
                                  IndexElement("第二", 3) + "</group1>"),
         true, false, 1, L"第一", {L"导入指标公式成功！"}},
        {"empty.xml", GroupFile("<group1 name=\"五彩K线\" type=\"1\"></group1>"), true, false, 0, nullptr,
         {L"导入指标公式失败！"}},
        {"damaged.xml", "<XMLDATA><group1", false, false, 0, nullptr, {L"导入指标公式失败！"}},
        {"exists.xml", GroupFile("<group1 name=\"技术指标\" type=\"0\"><group2 name=\"x\">" + IndexElement("MACD", 0) +
                                 "</group2></group1>"),
         true, false, 0, nullptr, {L"MACD :指标已经存在, 导入失败", L"导入指标公式失败！"}},
        {"UPPER.XML", GroupFile("<group1 name=\"交易系统\" type=\"3\">" + IndexElement("大写", 3) + "</group1>"), false,
         false, -1, nullptr, {}},
        {"single.exp", single, false, true, 1, L"单个", {L"导入指标公式成功！"}},
        {"plainsingle.exp", single, false, false, 1, L"单个", {L"导入指标公式成功！"}},
        {"mixed.Exp", single, false, true, -1, nullptr, {}},
        {"nouser.exp", "<root><user/>" + IndexElement("无名", 0) + "</root>", false, true, 0, nullptr,
         {L"导入指标公式失败！"}},
        {"noindex.exp", "<root><user name=\"u\"/></root>", false, true, 0, nullptr, {L"导入指标公式失败！"}},
        {"known.exp", "<root><user name=\"u\"/>" + IndexElement("KDJ", 0) + "</root>", false, true, 0, nullptr,
         {L"KDJ :指标已经存在, 导入失败", L"导入指标公式失败！"}},
        {"other.txt", single, false, false, -1, nullptr, {}},
    };
    for (const Case& c : cases) {
        // single.exp and plainsingle.exp both add 单个, so each case needs a new library instance;
        // otherwise the second would be refused as already existing.
        CFormulaLib::DelInstance();
        const fs::path p = dir / c.file;
        WriteBytes(p, c.bytes);
        // The bytes are written plain first and then converted in place. The two helpers report
        // success differently: the scrambler returns 0, the encoder true.
        if (c.bScramble) {
            ASSERT_EQ(EncryptFileInPlace(CString(p.wstring().c_str())), 0);
        }
        if (c.bEncode) {
            ASSERT_TRUE(CCodeFile::EnCodeFile(p.wstring().c_str(), 1));
        }
        // Taken after the conversion and before the import, so this is what the user's file looks
        // like when it is chosen.
        const std::string onDisk = ReadBytes(p);
        const int iBefore = Lib()->m_pUserIndex->Count();
        aToasts.clear();
        CTestManager Dlg;
        ASSERT_TRUE(Open(Dlg));
        Dlg.ShowPane(CDlgFormularManager::kPaneUser);
        EXPECT_EQ(Dlg.ImportFormulaFile(CString(p.wstring().c_str())), c.result) << c.file;
        // The whole list is compared, so order and number count too: a known name gives its own
        // message first and the general failure second.
        EXPECT_EQ(aToasts, c.toasts) << c.file;
        EXPECT_EQ(Lib()->m_pUserIndex->Count(), iBefore + (c.added ? 1 : 0)) << c.file;
        if (c.added) {
            EXPECT_NE(Lib()->m_pUserIndex->Get(c.added), nullptr) << c.file;
            CListCtrl& User = Dlg.GetUserList();
            // The import must leave the new formula selected in the user list. The row's text
            // carries tags, which are stripped before comparing; without a selection the text
            // would not match.
            EXPECT_EQ(CDlgFormularManager::StripTags(User.GetItemText(User.GetNextItem(-1, LVNI_SELECTED), 0)),
                      CString(c.added))
                << c.file;
        }
        EXPECT_EQ(ReadBytes(p), onDisk) << "the chosen file changed: " << c.file;
        Dlg.DestroyWindow();
    }
}

TEST_F(FormulaFiles, ASingleFormulaOfAnIndicatorGetsASubgroupWhenTheGroupHasNone)
{
    // The user's store is loaded with an indicator group that has no group2, the state in which
    // the import has nowhere to put an indicator yet.
    ASSERT_TRUE(Lib()->m_pUserIndex->LoadFromText(GroupFile("<group1 name=\"技术指标\" type=\"0\"></group1>")));
    const fs::path p = dir / "one.exp";
    WriteBytes(p, "<root><user name=\"u\"/>" + IndexElement("进组", 0) + "</root>");
    CTestManager Dlg;
    ASSERT_TRUE(Open(Dlg));
    EXPECT_EQ(Dlg.ImportFormulaFile(CString(p.wstring().c_str())), 1);
    ASSERT_NE(Lib()->m_pUserIndex->Get(L"进组"), nullptr);
    // The import has to make the subgroup itself, since indicators are kept one level below their
    // group.
    EXPECT_FALSE(Lib()->m_pUserIndex->GetGroup(EFTNormal)->subs.empty());
    Dlg.DestroyWindow();
}

TEST_F(FormulaFiles, AnExportThatCannotBeWrittenIsReported)
{
    ASSERT_TRUE(AddUserFormula(MakeFormula(L"写不了", EFTClrKLine)));
    // The hook fills this vector by reference and answers IDOK at once, so no real box waits for a
    // click. The old hook is put back before the vector goes out of scope.
    std::vector<std::wstring> aBoxes;
    auto old = platform::ui::SetMessageBoxHook([&](HWND, LPCWSTR text, LPCWSTR, UINT) {
        aBoxes.push_back(text);
        return IDOK;
    });
    CTestManager Dlg;
    ASSERT_TRUE(Open(Dlg));
    // A folder stands where the file should go.
    fs::create_directories(dir / "taken.xml");
    // A directory with the same name cannot be opened as a file for writing, so this export fails
    // in the file system rather than in the dialog's own checks.
    EXPECT_FALSE(Dlg.ExportFormulaFile(PathOf("taken.xml"), Lib()->m_pUserIndex->Get(L"写不了")->pContent));
    // A system formula is not the user's to export.
    EXPECT_FALSE(Dlg.ExportFormulaFile(PathOf("sys.xml"), Lib()->GetFomular(L"MA")));
    EXPECT_FALSE(fs::exists(dir / "sys.xml"));
    platform::ui::SetMessageBoxHook(old);
    // One box for the folder in the way and one for the system formula: each refused export tells
    // the user once.
    EXPECT_EQ(aBoxes.size(), 2u);
    Dlg.DestroyWindow();
}

}  // namespace
