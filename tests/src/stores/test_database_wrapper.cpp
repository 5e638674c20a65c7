// The database wrapper on SQLite files: connection strings, bound values, the typed readers,
// the reconnect policy on a fake clock; and the profit/loss database created, reopened and
// refused when its file is damaged.
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "app/session_support.h"
#include "app/stub_center.h"
#include "commonlib/PathFactory.h"
#include "stores/DataBase.h"
#include "stores/DatabaseConnection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Turns wide text into a std::string, so that gtest prints readable text on failure; the copy is
// needed because the CW2A buffer ends with the statement.
std::string Utf8(const CString& s) { return std::string(CW2A(s, CP_UTF8)); }

CString SqliteString(const fs::path& file) { return L"Provider=SQLite;Data Source=" + CString(file.c_str()); }

// Reads in binary mode so the bytes compare exactly; a file that cannot be opened gives an empty
// string.
std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A wrapper whose clock the test sets.
class ClockedDataBase : public CDataBase {
public:
    // Only differences between readings matter: the tests move the clock by 3 or 11 seconds,
    // without sleeping.
    int32_t m_iNow = 1'700'000'000;

protected:
    int32_t NowSeconds() const override { return m_iNow; }
};

// Gives each test its own directory with a new, already open SQLite file, so tables from one test
// are not seen by another.
class DataBaseTest : public ::testing::Test {
protected:
    fs::path home;
    fs::path file;
    ClockedDataBase db;

    void SetUp() override
    {
        home = apptest::MakeTestHome("dbwrap");
        file = home / "values.db";
        db.SetConnectionString(SqliteString(file));
        // A fatal failure in SetUp makes gtest skip the test body, so the bodies can rely on an
        // open database.
        ASSERT_TRUE(db.Open()) << Utf8(db.GetLastErrorText());
    }
    void TearDown() override
    {
        // The database is closed before its directory goes. The error_code overload keeps a failed
        // cleanup from throwing out of TearDown.
        db.Close();
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }
};

}  // namespace

TEST(DataBaseStrings, SqlServerConnectStringsKeepTheirFormWithOrWithoutAnInstance)
{
    // A null and an empty instance both leave out the backslash part. The last port, 65536 + 1434
    // = 67970, keeps only its low 16 bits and comes out as 1434.
    struct Case {
        const wchar_t* instance;
        long port;
        const wchar_t* source;
    } cases[] = {
        {nullptr, 1433, L"Data Source=db.local,1433;"},
        {L"", 1433, L"Data Source=db.local,1433;"},
        {L"SQLEXPRESS", 1433, L"Data Source=db.local\\SQLEXPRESS,1433;"},
        {nullptr, 65536 + 1434, L"Data Source=db.local,1434;"},  // the port is a 16-bit number
    };
    for (const Case& c : cases) {
        CDataBase db;
        EXPECT_TRUE(db.SetConnectString(L"db.local", c.instance, c.port, L"quotes", L"rec", L"pw"));
        // The eleven tabs and the space before User ID are part of the expected string. The
        // comparison is exact, so any change of spacing in the builder fails here.
        const CString expected = CString(L"Provider=SQLOLEDB.1;Password=pw;Persist Security Info=True;") +
                                 CString(L'\t', 11) + L" User ID=rec;Initial Catalog=quotes;" + c.source;
        EXPECT_EQ(Utf8(db.GetConnectionString()), Utf8(expected));
        EXPECT_EQ(db.GetDialect(), EDDSqlServer);
    }
}

TEST(DataBaseStrings, OdbcValuesAreBracedSoNoneAddsAKeyword)
{
    CDataBase db;
    // A password with the separators of both forms stays one value.
    db.SetConnectString(L"db.local", nullptr, 1433, L"quotes", L"rec", L"x\";};DRIVER={Evil");
    // In the OLE DB form the value stands in double quotes and a quote inside it is doubled, so
    // the semicolons and braces that follow still belong to the password.
    EXPECT_NE(Utf8(db.GetConnectionString()).find("Password=\"x\"\";};DRIVER={Evil\";"), std::string::npos);
    // The conversion first undoes the doubled quote, then puts the value in braces and doubles the
    // closing brace inside it: x";} becomes {x";}}, and the DRIVER text after it remains password.
    // The opening brace needs no doubling.
    const CString s = CDataBase::OdbcStringOf(db.GetConnectionString());
    EXPECT_EQ(Utf8(s), "DRIVER={FreeTDS};SERVER={db.local};PORT=1433;DATABASE={quotes};UID={rec};"
                       "PWD={x\";}};DRIVER={Evil};TDS_Version=7.4;ClientCharset=UTF-8;");
}

TEST(DataBaseStrings, TheProviderChoosesTheDialect)
{
    // A Jet provider string is served by SQLite, which lets the profit/loss database keep its Jet
    // form of connection string.
    EXPECT_EQ(CDataBase::DialectOf(L"Provider=Microsoft.Jet.OLEDB.4.0; Data Source=/a b/c.mdb"), EDDSqlite);
    EXPECT_EQ(CDataBase::DialectOf(L"Provider=PostgreSQL;Data Source=/tmp,5432;"), EDDPostgres);
    EXPECT_EQ(CDataBase::DialectOf(L"Provider=Unknown;"), EDDUnknown);
    CDataBase db;
    db.SetConnectionString(L"Provider=Unknown;Data Source=x");
    EXPECT_FALSE(db.Open());
    // rfind with position 0 returns 0 only if the text starts with the pattern, so this checks the
    // error prefix and leaves the rest open.
    EXPECT_EQ(Utf8(db.GetLastErrorText()).rfind("ADO 错误：0x80004005，", 0), 0u) << Utf8(db.GetLastErrorText());
}

// Needs the FreeTDS ODBC driver on the machine. The driver puts its own name into the message, so
// a refusal by the wrapper before the driver was reached would not pass.
TEST(DataBaseStrings, AnUnreachableSqlServerIsReportedThroughTheOdbcDriver)
{
    CDataBase db;
    db.SetConnectString(L"127.0.0.1", nullptr, 1, L"quotes", L"rec", L"pw");  // nothing listens on port 1
    EXPECT_FALSE(db.Open());
    EXPECT_FALSE(db.IsOpen());
    const std::string text = Utf8(db.GetLastErrorText());
    EXPECT_EQ(text.rfind("ADO 错误：0x80004005，", 0), 0u) << text;
    EXPECT_NE(text.find("[FreeTDS]"), std::string::npos) << text;  // the ODBC driver answered
}

TEST_F(DataBaseTest, ValuesAreBoundNeverPartOfTheStatement)
{
    ASSERT_TRUE(db.Execute(L"CREATE TABLE t (code TEXT, name TEXT)"));
    // Pasted into the statement, this value would end the literal and start a second statement.
    // Bound, it is stored character for character and also matches itself in the WHERE clause
    // below.
    const CString hostile = L"x'); DROP TABLE t; --";
    ASSERT_TRUE(db.Execute(L"INSERT INTO t (code, name) VALUES (?, ?)", nullptr, {L"600000", hostile}));
    ASSERT_TRUE(db.Execute(L"INSERT INTO t (code, name) VALUES (?, ?)", nullptr, {L"600001", L"浦发'银行"}));
    CRecordSet rs;
    ASSERT_TRUE(db.Execute(L"SELECT code, name FROM t WHERE name = ?", &rs, {hostile}));
    ASSERT_EQ(rs.GetRecordCount(), 1);
    CString name;
    // Read without a MoveNext first: after Execute the record set already stands on its first row.
    ASSERT_TRUE(rs.GetStringField(L"name", name));
    EXPECT_EQ(Utf8(name), Utf8(hostile));
    CRecordSet all;
    ASSERT_TRUE(db.Execute(L"SELECT * FROM t ORDER BY code", &all));
    EXPECT_EQ(all.GetRecordCount(), 2);  // the table is still there, with both rows
    // ORDER BY code puts 600000 first, so one step reaches 600001 and the next one the end.
    all.MoveNext();
    ASSERT_TRUE(all.GetStringField(L"NAME", name));  // field names ignore case
    EXPECT_EQ(Utf8(name), "浦发'银行");
    all.MoveNext();
    EXPECT_TRUE(all.IsEOF());
}

TEST_F(DataBaseTest, TypedReadersConvertEachKindOfValue)
{
    ASSERT_TRUE(db.Execute(L"CREATE TABLE v (i INTEGER, s INTEGER, r REAL, t TEXT, n INTEGER, b BLOB, d TEXT)"));
    // One row with a case for each reader: an integer too large for 16 bits, a negative one, a
    // real, text padded with spaces, a null, a blob with zero bytes and a date kept as text.
    ASSERT_TRUE(db.Execute(L"INSERT INTO v VALUES (100000, -5, 12.5, 'ab        ', NULL, x'41004200', '2024-06-03 15:00:00')"));
    CRecordSet rs;
    ASSERT_TRUE(db.Execute(L"SELECT * FROM v", &rs));
    ASSERT_EQ(rs.GetRecordCount(), 1);

    int i = 0;
    long l = 0;
    double f = 0;
    short sh = 0;
    BYTE by = 0;
    T_DbDecimal dec;
    EXPECT_TRUE(rs.GetIntField(L"i", i));
    EXPECT_TRUE(rs.GetLongField(L"i", l));
    EXPECT_TRUE(rs.GetDoubleField(L"i", f));
    EXPECT_TRUE(rs.GetDecimalField(L"i", dec));
    EXPECT_EQ(i, 100000);
    EXPECT_EQ(l, 100000);
    EXPECT_EQ(f, 100000.0);
    // The decimal keeps magnitude, scale and sign apart: 100000 is Lo64 100000 with scale 0 and
    // sign 0.
    EXPECT_EQ(dec.Lo64, 100000u);
    EXPECT_EQ(dec.scale, 0);
    EXPECT_EQ(dec.sign, 0);
    // -5 in a small integer field reads as -5 through every reader.
    EXPECT_TRUE(rs.GetShortField(L"s", sh));
    EXPECT_TRUE(rs.GetIntField(L"s", i));
    EXPECT_TRUE(rs.GetLongField(L"s", l));
    EXPECT_TRUE(rs.GetDoubleField(L"s", f));
    EXPECT_TRUE(rs.GetDecimalField(L"s", dec));
    EXPECT_EQ(sh, -5);
    EXPECT_EQ(i, -5);
    EXPECT_EQ(l, -5);
    EXPECT_EQ(f, -5.0);
    EXPECT_EQ(dec.ToDouble(), -5.0);
    // Narrowing is not an error. 100000 is 0x186A0, so the reader succeeds and returns 0xA0, which
    // is 160.
    EXPECT_TRUE(rs.GetByteField(L"i", by));
    EXPECT_EQ(by, BYTE(100000 & 0xFF));  // the low byte
    EXPECT_TRUE(rs.GetDecimalField(L"r", dec));
    EXPECT_EQ(dec.ToDouble(), 12.5);

    // A null number reads as 0 and the reader succeeds.
    i = 7;
    // Both variables start at 7, so a reader that returned true without writing its result would
    // be noticed.
    f = 7;
    EXPECT_TRUE(rs.GetIntField(L"n", i));
    EXPECT_TRUE(rs.GetDoubleField(L"n", f));
    EXPECT_EQ(i, 0);
    EXPECT_EQ(f, 0.0);

    // Text loses its trailing spaces; bytes are copied as they are.
    wchar_t buffer[11] = {};
    // The limit leaves out the terminator: the buffer has 11 elements for a limit of 10. For text
    // the result is 1, not a length.
    EXPECT_EQ(rs.GetStringField(L"t", buffer, 10), 1);
    EXPECT_EQ(std::wstring(buffer), L"ab");
    wchar_t bytes[8] = {L'z', L'z', L'z', L'z', L'z', L'z', L'z', L'z'};
    EXPECT_EQ(rs.GetFieldActualSize(L"b"), 4);
    // For a blob the limit and the result count bytes. Three of the four bytes are copied, and a
    // zero is written at element 3, which held 'z' before. The buffer therefore needs one element
    // more than the limit.
    EXPECT_EQ(rs.GetStringField(L"b", bytes, 3), 3);
    EXPECT_EQ(std::memcmp(bytes, "A\0B", 3), 0);
    EXPECT_EQ(bytes[3], 0);
    EXPECT_EQ(rs.GetStringField(L"i", buffer, 10), -1);  // a number is not text

    double date = 0;
    E_DbDateStatus status = EDDSInvalid;
    EXPECT_TRUE(rs.GetDateField(L"d", date, status));
    EXPECT_EQ(status, EDDSValid);
    // 15:00 is 15/24 = 0.625 of a day, so the value read is 45446.625.
    EXPECT_DOUBLE_EQ(date, 45446.0 + 15.0 / 24);  // 2024-06-03 is day 45446 after 1899-12-30
    // A null date also returns true. Callers have to look at the status before they use the date.
    EXPECT_TRUE(rs.GetDateField(L"n", date, status));
    EXPECT_EQ(status, EDDSNull);

    // A field that is not there: false, and the text names the failure.
    EXPECT_FALSE(rs.GetIntField(L"missing", i));
    EXPECT_EQ(Utf8(rs.GetLastErrorText()).rfind("ADO 错误：0x800a0cc1，", 0), 0u) << Utf8(rs.GetLastErrorText());
    // The size reader reports a missing field as -1, which keeps it apart from a field that is
    // there but empty.
    EXPECT_EQ(rs.GetFieldActualSize(L"missing"), -1);
}

TEST_F(DataBaseTest, AFailedStatementKeepsItsTextAndTheConnection)
{
    // An error in the SQL itself must not count towards a reconnect: the connection stays open,
    // the count stays 0 and the next statement runs.
    EXPECT_FALSE(db.Execute(L"SELECT * FROM nowhere"));
    EXPECT_NE(Utf8(db.GetLastErrorText()).find("nowhere"), std::string::npos) << Utf8(db.GetLastErrorText());
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(db.GetFailureCount(), 0);  // not a lost connection
    EXPECT_TRUE(db.Execute(L"SELECT 1"));
}

// Two failures within ten seconds are taken as a lost connection. Here they come 3 seconds apart,
// so the second one reopens the database.
TEST_F(DataBaseTest, ADroppedConnectionReopensOnTheSecondFailureWithinTenSeconds)
{
    db.Close();  // the connection is gone
    EXPECT_FALSE(db.Execute(L"SELECT 1"));
    EXPECT_FALSE(db.IsOpen());  // the first failure is only recorded
    EXPECT_FALSE(db.GetLastErrorText().IsEmpty());
    db.m_iNow += 3;
    EXPECT_FALSE(db.Execute(L"SELECT 1"));  // never repeated, even after the reopen
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(db.GetFailureCount(), 0);  // the open reset the count
    // The failed statement was not run again by the wrapper, so the caller has to issue it once
    // more, and now it succeeds.
    EXPECT_TRUE(db.Execute(L"SELECT 1"));
}

TEST_F(DataBaseTest, FailuresFarApartReopenOnlyAfterTheLimit)
{
    db.Close();
    for (int n = 1; n <= 11; ++n) {
        // Eleven seconds lie outside the ten-second window, so the rule for close failures never
        // applies and only the running count can bring the reopen.
        db.m_iNow += 11;
        EXPECT_FALSE(db.Execute(L"SELECT 1"));
        EXPECT_FALSE(db.IsOpen()) << n;
        EXPECT_EQ(db.GetFailureCount(), n);
    }
    // The count stands at 11 here. One more failure passes the limit, and this call reopens the
    // connection while still returning false itself.
    db.m_iNow += 11;
    EXPECT_FALSE(db.Execute(L"SELECT 1"));  // the twelfth reopens
    EXPECT_TRUE(db.IsOpen());
    EXPECT_TRUE(db.Execute(L"SELECT 1"));
}

TEST_F(DataBaseTest, ATransactionWritesAllOrNothing)
{
    ASSERT_TRUE(db.Execute(L"CREATE TABLE t (code TEXT NOT NULL)"));
    ASSERT_TRUE(db.BeginTransaction());
    EXPECT_TRUE(db.Execute(L"INSERT INTO t VALUES (?)", nullptr, {L"a"}));
    // Takes back row a. The second transaction then commits row b, so a single row b proves both
    // that the rollback worked and that a new transaction can follow it.
    db.RollbackTransaction();
    ASSERT_TRUE(db.BeginTransaction());
    EXPECT_TRUE(db.Execute(L"INSERT INTO t VALUES (?)", nullptr, {L"b"}));
    EXPECT_TRUE(db.CommitTransaction());
    CRecordSet rs;
    ASSERT_TRUE(db.Execute(L"SELECT code FROM t", &rs));
    ASSERT_EQ(rs.GetRecordCount(), 1);
    CString code;
    rs.GetStringField(L"code", code);
    EXPECT_EQ(Utf8(code), "b");
}

TEST(DataBaseFiles, AFileThatIsNotADatabaseIsRefusedAndLeftAlone)
{
    const fs::path home = apptest::MakeTestHome("dbdamaged");
    const fs::path file = home / "broken.db";
    const std::string garbage(4096, '\x5a');
    // The unnamed stream is destroyed at the end of the statement, so the bytes are on file before
    // Open looks at them.
    std::ofstream(file, std::ios::binary) << garbage;
    CDataBase db;
    db.SetConnectionString(SqliteString(file));
    // SQLite reads a file's header only on first access, so merely opening the handle would
    // succeed. Open has to touch the content to refuse the file here.
    EXPECT_FALSE(db.Open());
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(db.GetLastErrorText().IsEmpty());
    EXPECT_EQ(ReadAll(file), garbage);
    std::error_code ignored;
    fs::remove_all(home, ignored);
}

// ---- the profit/loss database -----------------------------------------------------------------

namespace {

// The user name is part of the way to the database: DbFile derives the path from it, just as the
// connection must.
class UserCenter : public apptest::StubCenter {
public:
    CString m_StrUser = L"张三";
    CString GetUserName() const override { return m_StrUser; }
};

// Keeps the test process from being restarted by the application object.
struct NoRestartApp : CPlexarApp {
    void RestartSelf() override {}
};

// The connection without its process-wide instance.
class TestConnection : public CDatabaseConnection {
public:
    TestConnection() = default;
};

class ProfitLossDbTest : public ::testing::Test {
protected:
    NoRestartApp app;
    UserCenter center;
    fs::path home;

    void SetUp() override
    {
        home = apptest::MakeTestHome("profitloss");
        // Moves the data root into the test's directory and passes the resource path back
        // unchanged. It has to happen before DbFile or GetDatabase works out a path.
        CPathFactory::SetRootsForTest(CString(home.c_str()), CPathFactory::GetResourcePath());
        ASSERT_NE(apptest::MakeDocument(app), nullptr);
        // The document must exist first, because the centre manager hangs on it. The fixture keeps
        // ownership of the centre.
        app.m_pDocument->m_pAbsCenterManager = &center;
    }
    void TearDown() override
    {
        // Members are destroyed in reverse order, so center goes before app. Clearing the pointer
        // here keeps the document from holding a destroyed centre in between.
        app.m_pDocument->m_pAbsCenterManager = nullptr;
        apptest::RemoveTestHome(home);
    }
    fs::path DbFile() const { return fs::path(Utf8(CPathFactory::GetProfitLossDbPath(center.m_StrUser))); }
};

}  // namespace

TEST_F(ProfitLossDbTest, TheFileIsCreatedWithItsTablesOpenedOnceAndReopened)
{
    ASSERT_FALSE(fs::exists(DbFile()));
    {
        // The inner block ends this connection object before a second one opens the same file, so
        // the row read later comes from the file.
        TestConnection conn;
        CDataBase* pDb = conn.GetDatabase();
        ASSERT_NE(pDb, nullptr);
        EXPECT_EQ(conn.GetDatabase(), pDb);  // one open, the same database
        EXPECT_TRUE(fs::exists(DbFile()));
        // All values are bound as text, yet the columns give back the number 100 and the price
        // 10.5 through the typed readers below.
        EXPECT_TRUE(pDb->Execute(L"INSERT INTO tabTransaction (ProductCode, StrDateTime, BuyOrSell, StickNums, BuyValue) "
                                 L"VALUES (?, ?, ?, ?, ?)",
                                 nullptr, {L"600000(浦发银行)", L"2024-06-03", L"0", L"100", L"10.5"}));
        // Only the existence of the other two tables matters here: a select on a table that was
        // not created would fail.
        for (const wchar_t* table : {L"tabHoldings", L"tabProfitLoss"}) {
            CRecordSet rs;
            EXPECT_TRUE(pDb->Execute(CString(L"SELECT * FROM ") + table, &rs)) << Utf8(pDb->GetLastErrorText());
        }
    }
    TestConnection again;
    CDataBase* pDb = again.GetDatabase();
    ASSERT_NE(pDb, nullptr);
    CRecordSet rs;
    ASSERT_TRUE(pDb->Execute(L"SELECT * FROM tabTransaction", &rs));
    ASSERT_EQ(rs.GetRecordCount(), 1);
    CString code;
    int nums = 0;
    double price = 0;
    EXPECT_TRUE(rs.GetStringField(L"ProductCode", code));
    EXPECT_TRUE(rs.GetIntField(L"StickNums", nums));
    EXPECT_TRUE(rs.GetDoubleField(L"BuyValue", price));
    EXPECT_EQ(Utf8(code), "600000(浦发银行)");
    EXPECT_EQ(nums, 100);
    EXPECT_EQ(price, 10.5);
    int id = 0;
    // The insert did not name ID, so the positive value was assigned by the database.
    EXPECT_TRUE(rs.GetIntField(L"ID", id));
    EXPECT_GT(id, 0);
}

TEST_F(ProfitLossDbTest, ADamagedFileIsRefusedEveryTimeAndKept)
{
    // Nothing has opened the database yet, so its directory may not exist, and an ofstream does
    // not create directories.
    fs::create_directories(DbFile().parent_path());
    const std::string garbage = "not a database, but the user's file";
    std::ofstream(DbFile(), std::ios::binary) << garbage;
    TestConnection conn;
    EXPECT_EQ(conn.GetDatabase(), nullptr);
    EXPECT_EQ(conn.GetDatabase(), nullptr);  // tried again, refused again
    EXPECT_FALSE(conn.IsOpened());
    // A damaged file is not replaced by an empty database; the user's bytes remain as they were.
    EXPECT_EQ(ReadAll(DbFile()), garbage);
}

TEST_F(ProfitLossDbTest, NoCenterManagerOrNoPathLeavesItClosed)
{
    // Without a centre manager there is no user name to build the path from, so GetDatabase
    // returns null.
    app.m_pDocument->m_pAbsCenterManager = nullptr;
    TestConnection conn;
    EXPECT_EQ(conn.GetDatabase(), nullptr);
    app.m_pDocument->m_pAbsCenterManager = &center;
    EXPECT_NE(conn.GetDatabase(), nullptr);  // the next call tries again
}

// The instance outlives this fixture, so a test that needs a fresh file has to use a
// TestConnection instead.
TEST_F(ProfitLossDbTest, TheProcessWideConnectionStaysOpenUntilTheProcessEnds)
{
    CDatabaseConnection* conn = CDatabaseConnection::Instance();
    EXPECT_EQ(CDatabaseConnection::Instance(), conn);
    CDataBase* pDb = conn->GetDatabase();
    ASSERT_NE(pDb, nullptr);
    EXPECT_EQ(conn->GetDatabase(), pDb);
    EXPECT_TRUE(pDb->Execute(L"SELECT count(*) FROM tabHoldings"));
    // Left open: it is closed with the application, before the driver's own list goes.
}

TEST(ProfitLossDbStrings, ThePasswordPartOnlyWithAPassword)
{
    // Without a password the string ends after the path, with no semicolon; a space in the path
    // needs no quotes. With a password, the part is appended and closed by a semicolon.
    EXPECT_EQ(Utf8(CDatabaseConnection::ConnectionStringOf(L"/home/a b/ProfitLoss.db", L"")),
              "Provider=Microsoft.Jet.OLEDB.4.0; Data Source=/home/a b/ProfitLoss.db");
    EXPECT_EQ(Utf8(CDatabaseConnection::ConnectionStringOf(L"/p.db", L"pw")),
              "Provider=Microsoft.Jet.OLEDB.4.0; Data Source=/p.db; Jet OLEDB:Database Password=pw;");
}
