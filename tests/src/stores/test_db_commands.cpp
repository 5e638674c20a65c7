// The database wrapper's stored-routine commands, byte blocks and connection handle, on the
// test's own PostgreSQL server and on SQLite (which has no stored routines).
#include "app/session_support.h"
#include "stores/DataBase.h"
#include "stores/pg_server.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Utf8(const CString& s) { return std::string(CW2A(s, CP_UTF8)); }

// Runs each test body once per backend, given as the test parameter. On PostgreSQL a test gets a
// database of its own, on SQLite a file of its own; Pg() lets a body choose where the two differ.
class DbCommandTest : public ::testing::TestWithParam<E_DbDialect> {
protected:
    fs::path home;
    CDataBase db;

    void SetUp() override
    {
        home = apptest::MakeTestHome("dbcmd");
        if (GetParam() == EDDPostgres) {
            // A server that did not start fails the test with the server's own message; the test
            // is not skipped.
            ASSERT_NE(dbtest::PgEnvironment::Server(), nullptr)
                << "the PostgreSQL server did not start: " << dbtest::PgEnvironment::Error();
            const CString socket(dbtest::PgEnvironment::Server()->SocketDir().c_str());
            // PostgreSQL creates a database only from a connection to another one, so this
            // connection goes to the standing postgres database. Its data source is the socket
            // directory, with the port after the comma.
            CDataBase admin;
            admin.SetConnectionString(L"Provider=PostgreSQL;User ID=vexa;Password=x;Initial Catalog=postgres;Data Source=" +
                                      socket + L",5432;");
            ASSERT_TRUE(admin.Open()) << Utf8(admin.GetLastErrorText());
            // The name of a parameterized test includes its suffix, as in
            // ARoutineNameMustBeAName/PostgreSQL. Cut to 30 characters, with the slash replaced
            // and in lower case, this gives c_pg_aroutinenamemustbeaname_postgr.
            const CString name = CString(L"c_") + (GetParam() == EDDPostgres ? L"pg_" : L"") +
                                 CString(::testing::UnitTest::GetInstance()->current_test_info()->name()).Left(30);
            CString database = name;
            database.Replace(L'/', L'_');
            // PostgreSQL folds the unquoted name in CREATE DATABASE to lower case but takes the
            // name in a connection string as it is, so both have to be lower case to meet.
            database.MakeLower();
            // Clears a database of the same name left by an earlier run, because CREATE DATABASE
            // fails if the name exists.
            admin.Execute(L"DROP DATABASE IF EXISTS " + database);
            ASSERT_TRUE(admin.Execute(L"CREATE DATABASE " + database)) << Utf8(admin.GetLastErrorText());
            db.SetConnectionString(L"Provider=PostgreSQL;User ID=vexa;Password=x;Initial Catalog=" + database +
                                   L";Data Source=" + socket + L",5432;");
        } else {
            db.SetConnectionString(L"Provider=SQLite;Data Source=" + CString((home / "cmd.db").c_str()));
        }
        ASSERT_TRUE(db.Open()) << Utf8(db.GetLastErrorText());
    }
    void TearDown() override
    {
        db.Close();
        apptest::RemoveTestHome(home);
    }
    bool Pg() const { return GetParam() == EDDPostgres; }
};

}  // namespace

TEST_P(DbCommandTest, AByteBlockGoesIntoTheFieldOfTheRowItsKeysPick)
{
    ASSERT_TRUE(db.Execute(Pg() ? L"CREATE TABLE files (id INTEGER, data BYTEA)" : L"CREATE TABLE files (id INTEGER, data BLOB)"));
    // Both rows start with a null in data, which the checks below rely on.
    ASSERT_TRUE(db.Execute(L"INSERT INTO files (id) VALUES (1), (2)"));
    const BYTE bytes[] = {0x00, 0x27, 0x5c, 0xff, 0x00, 0x41};  // zeros, a quote and a backslash
    // The select picks the row, with its key bound, and the field to write is named apart from it.
    EXPECT_TRUE(db.WriteBlob(L"SELECT * FROM files WHERE id = ?", L"data", bytes, long(sizeof bytes), {L"2"}));
    CRecordSet rs;
    ASSERT_TRUE(db.Execute(L"SELECT id, data FROM files ORDER BY id", &rs));
    ASSERT_EQ(rs.GetRecordCount(), 2);
    EXPECT_EQ(rs.GetFieldActualSize(L"data"), 0);  // row 1 untouched
    rs.MoveNext();
    EXPECT_EQ(rs.GetFieldActualSize(L"data"), long(sizeof bytes));
    wchar_t buffer[8] = {};
    // Six bytes are asked for and six reported, so the zero bytes inside the block neither end the
    // copy nor shorten the count.
    EXPECT_EQ(rs.GetStringField(L"data", buffer, 6), 6);
    EXPECT_EQ(std::memcmp(buffer, bytes, sizeof bytes), 0);

    // No such row, a field that is no name, or more than one statement: refused.
    EXPECT_FALSE(db.WriteBlob(L"SELECT * FROM files WHERE id = ?", L"data", bytes, 2, {L"9"}));
    // The field must be a plain name: this text, put into an update, would set a second column.
    // The next two calls are refused because the statement must be a single SELECT.
    EXPECT_FALSE(db.WriteBlob(L"SELECT * FROM files WHERE id = 1", L"data = NULL, id", bytes, 2));
    EXPECT_FALSE(db.WriteBlob(L"SELECT * FROM files WHERE id = 1; DELETE FROM files", L"data", bytes, 2));
    EXPECT_FALSE(db.WriteBlob(L"DELETE FROM files", L"data", bytes, 2));
    CRecordSet count;
    ASSERT_TRUE(db.Execute(L"SELECT COUNT(*) AS n FROM files WHERE data IS NULL", &count));
    long n = 0;
    count.GetLongField(L"n", n);
    // Row 1 is still the only one with a null. Had the DELETE run, or had row 1 been written, the
    // count would be 0.
    EXPECT_EQ(n, 1);
}

TEST_P(DbCommandTest, TheConnectionHandleIsTheSameConnection)
{
    ASSERT_TRUE(db.Execute(L"CREATE TABLE t (code VARCHAR(8))"));
    ASSERT_TRUE(db.BeginTransaction());
    ASSERT_TRUE(db.Execute(L"INSERT INTO t VALUES (?)", nullptr, {L"a"}));
    // A QSqlDatabase is a handle, and copies of it share one connection. That is why the query
    // below sees a row that is not yet committed.
    QSqlDatabase conn = db.GetConnection();
    ASSERT_TRUE(conn.isOpen());
    QSqlQuery q(conn);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM t")));  // sees the uncommitted row
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    // Releases the result first, since an unfinished select would still be open on the connection
    // that is about to roll back.
    q.finish();
    db.RollbackTransaction();
    db.Close();
    // After Close the wrapper hands out an invalid handle, so callers should ask for the handle
    // when they need it and not keep one.
    EXPECT_FALSE(db.GetConnection().isValid());
}

TEST_P(DbCommandTest, ASingleResultHasNoNextSet)
{
    CRecordSet rs;
    ASSERT_TRUE(db.Execute(L"SELECT 1 AS n", &rs));
    EXPECT_TRUE(rs.IsOpen());
    // Moving past the last result closes the record set as well as returning false, so the rows of
    // the first result cannot be read afterwards.
    EXPECT_FALSE(rs.NextRecordset());
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_TRUE(rs.IsEOF());
}

TEST_P(DbCommandTest, ParametersAreKeptClearedAndLookedUpByName)
{
    // No command runs in this test: parameters live in the wrapper and can be read back as soon as
    // they are added, on both backends.
    EXPECT_TRUE(db.AddParameter(L"@code", EDPDInput, EDDTVarWChar, 16, L"600000"));
    EXPECT_TRUE(db.AddDoubleParameter(L"@price", EDPDInput, 12.345, 10, 2));
    EXPECT_TRUE(db.AddDecimalParameter(L"@neg", EDPDInput, T_DbDecimal::FromDouble(-0.5), 10, 0));
    // 7 is not one of the parameter directions, so the parameter is refused.
    EXPECT_FALSE(db.AddParameter(L"@bad", 7, EDDTInteger, 4, CDbValue::Int(1)));
    CDbValue v;
    // Names are matched without regard to case, so @CODE finds @code.
    ASSERT_TRUE(db.GetParameterValue(L"@CODE", v));
    EXPECT_EQ(Utf8(v.GetText()), "600000");
    ASSERT_TRUE(db.GetParameterValue(L"@price", v));
    EXPECT_EQ(v.GetKind(), CDbValue::EKDecimal);
    EXPECT_EQ(Utf8(v.GetText()), "12.35");  // rounded to the scale, half away from zero
    ASSERT_TRUE(db.GetParameterValue(L"@neg", v));
    EXPECT_EQ(Utf8(v.GetText()), "-1");
    // 0 also stands for a missing return-value parameter, so the number alone does not tell a
    // caller that a routine returned 0.
    EXPECT_EQ(db.GetReturnValue(), 0);  // no return-value parameter
    EXPECT_FALSE(db.GetParameterValue(L"@missing", v));
    EXPECT_EQ(Utf8(db.GetLastErrorText()).rfind("ADO 错误：0x800a0cc1，", 0), 0u) << Utf8(db.GetLastErrorText());
    db.ClearParameters();
    EXPECT_FALSE(db.GetParameterValue(L"@code", v));
}

TEST_P(DbCommandTest, ARoutineNameMustBeAName)
{
    // A schema and a dot before the name are allowed; parentheses, spaces and semicolons are not.
    EXPECT_TRUE(db.SetCommandText(L"public.tally"));
    EXPECT_FALSE(db.SetCommandText(L"tally(1); DROP TABLE t"));
    // A refused name does not fall back to public.tally, accepted just before: the command fails,
    // and the text names the refused one.
    EXPECT_FALSE(db.ExecuteCommand());
    EXPECT_NE(Utf8(db.GetLastErrorText()).find("tally(1); DROP TABLE t"), std::string::npos);
}

TEST_P(DbCommandTest, SqliteRefusesStoredRoutinesPostgresqlFindsThemOrSaysNot)
{
    // The name is well formed, so it is accepted here; whether the routine exists comes out only
    // when the command is executed.
    db.SetCommandText(L"nowhere");
    EXPECT_FALSE(db.ExecuteCommand());
    const std::string text = Utf8(db.GetLastErrorText());
    if (Pg()) {
        EXPECT_NE(text.find("找不到存储过程：nowhere"), std::string::npos) << text;
    } else {
        EXPECT_EQ(text, "ADO 错误：0x800a0cb3，SQLite 数据库没有存储过程：nowhere");
    }
    EXPECT_TRUE(db.IsOpen());
    EXPECT_TRUE(db.Execute(L"SELECT 1"));
}

INSTANTIATE_TEST_SUITE_P(Backends, DbCommandTest, ::testing::Values(EDDPostgres, EDDSqlite),
                         [](const ::testing::TestParamInfo<E_DbDialect>& info) {
                             // gtest appends this text to each test name, and SetUp in turn builds
                             // the PostgreSQL database name from that.
                             return std::string(info.param == EDDPostgres ? "PostgreSQL" : "SQLite");
                         });

// ---- PostgreSQL's functions and procedures ----------------------------------------------------

class PgCommandTest : public DbCommandTest {};

TEST_P(PgCommandTest, AFunctionsScalarResultIsTheReturnValue)
{
    // The body holds $$ and ::INTEGER, which Execute has to pass on as they stand and not take for
    // placeholders.
    ASSERT_TRUE(db.Execute(L"CREATE FUNCTION scaled(a NUMERIC, b INTEGER) RETURNS INTEGER "
                           L"AS $$ SELECT (a * b)::INTEGER $$ LANGUAGE sql"))
        << Utf8(db.GetLastErrorText());
    ASSERT_TRUE(db.SetCommandText(L"scaled"));
    db.AddParameter(L"@RETURN_VALUE", EDPDReturnValue, EDDTInteger, 4, CDbValue());
    // Scale 2 makes 12.345 into 12.35 before the call, and 12.35 * 100 gives the 1235 expected
    // below.
    db.AddDoubleParameter(L"@a", EDPDInput, 12.345, 10, 2);
    db.AddParameter(L"@b", EDPDInput, EDDTInteger, 4, CDbValue::Int(100));
    ASSERT_TRUE(db.ExecuteCommand()) << Utf8(db.GetLastErrorText());
    EXPECT_EQ(db.GetReturnValue(), 1235);
}

TEST_P(PgCommandTest, AFunctionsOutParametersComeBackByName)
{
    ASSERT_TRUE(db.Execute(L"CREATE FUNCTION split_name(full_name TEXT, OUT head TEXT, OUT size INTEGER) "
                           L"AS $$ SELECT split_part(full_name, ' ', 1), length(full_name) $$ LANGUAGE sql"))
        << Utf8(db.GetLastErrorText());
    db.SetCommandText(L"split_name");
    db.AddParameter(L"@full_name", EDPDInput, EDDTVarWChar, 40, L"O'Brien 浦发");
    // The outputs are added as size, then head, while the function declares head first. The
    // results must therefore be matched by name, without the @, and not by position.
    db.AddParameter(L"@size", EDPDOutput, EDDTInteger, 4, CDbValue());
    db.AddParameter(L"@head", EDPDOutput, EDDTVarWChar, 40, CDbValue());
    ASSERT_TRUE(db.ExecuteCommand()) << Utf8(db.GetLastErrorText());
    CDbValue head, size;
    ASSERT_TRUE(db.GetParameterValue(L"@head", head));
    ASSERT_TRUE(db.GetParameterValue(L"@size", size));
    EXPECT_EQ(Utf8(head.GetText()), "O'Brien");
    EXPECT_EQ(size.GetKind(), CDbValue::EKInt);
    // Seven characters in O'Brien, one space and two Chinese characters make 10: length counts
    // characters, not bytes.
    EXPECT_EQ(size.GetInt(), 10);
}

TEST_P(PgCommandTest, AProceduresInoutAndOutParametersComeBackAndItsValuesStayValues)
{
    ASSERT_TRUE(db.Execute(L"CREATE TABLE calls (code TEXT)"));
    ASSERT_TRUE(db.Execute(L"CREATE PROCEDURE tally(IN code TEXT, INOUT total INTEGER, OUT label TEXT, IN price NUMERIC) "
                           L"LANGUAGE plpgsql AS $$ BEGIN INSERT INTO calls VALUES (code); total := total + 1; "
                           L"label := code || '/' || price::TEXT; END $$"))
        << Utf8(db.GetLastErrorText());
    // Holds a quote, a statement separator, a comment mark and a backslash at the end, so it comes
    // back whole only if it is passed as a value.
    const CString hostile = L"x'); DROP TABLE calls; --\\";
    db.SetCommandText(L"tally");
    db.AddParameter(L"@code", EDPDInput, EDDTVarWChar, 40, hostile);
    // An input/output parameter carries its value in and is overwritten with the result, so 41
    // goes in and 42 is read back under the same name.
    db.AddParameter(L"@total", EDPDInputOutput, EDDTInteger, 4, CDbValue::Int(41));
    db.AddParameter(L"@label", EDPDOutput, EDDTVarWChar, 80, CDbValue());
    db.AddDecimalParameter(L"@price", EDPDInput, T_DbDecimal::FromDouble(9.5), 10, 2);
    ASSERT_TRUE(db.ExecuteCommand()) << Utf8(db.GetLastErrorText());
    CDbValue total, label;
    ASSERT_TRUE(db.GetParameterValue(L"@total", total));
    ASSERT_TRUE(db.GetParameterValue(L"@label", label));
    EXPECT_EQ(total.GetInt(), 42);
    // The scale of 2 is kept on the way to the server: 9.5 arrives as 9.50, and the procedure
    // appends it as text.
    EXPECT_EQ(Utf8(label.GetText()), Utf8(hostile + L"/9.50"));
    CRecordSet rs;
    ASSERT_TRUE(db.Execute(L"SELECT code FROM calls", &rs));  // the table is there, with the text
    ASSERT_EQ(rs.GetRecordCount(), 1);
    CString code;
    rs.GetStringField(L"code", code);
    EXPECT_EQ(Utf8(code), Utf8(hostile));
}

TEST_P(PgCommandTest, AFunctionsRowsGoToTheRecordSet)
{
    ASSERT_TRUE(db.Execute(L"CREATE FUNCTION codes_from(first INTEGER) RETURNS TABLE (code INTEGER) "
                           L"AS $$ SELECT generate_series(first, first + 2) $$ LANGUAGE sql"))
        << Utf8(db.GetLastErrorText());
    db.SetCommandText(L"public.codes_from");
    db.AddParameter(L"@first", EDPDInput, EDDTInteger, 4, CDbValue::Int(7));
    CRecordSet rs;
    // The function returns one row for each of 7, 8 and 9, and the rows land in the record set;
    // after one MoveNext the code read is 8.
    ASSERT_TRUE(db.ExecuteCommand(&rs)) << Utf8(db.GetLastErrorText());
    ASSERT_EQ(rs.GetRecordCount(), 3);
    int code = 0;
    rs.MoveNext();
    rs.GetIntField(L"code", code);
    EXPECT_EQ(code, 8);
    // A failing call keeps its text and leaves the connection working.
    db.ClearParameters();
    // Clearing the parameters leaves the routine name in place, so the next call goes to
    // codes_from again, now with text that cannot become an integer.
    db.AddParameter(L"@first", EDPDInput, EDDTVarWChar, 4, L"not a number");
    EXPECT_FALSE(db.ExecuteCommand(&rs));
    // The set was open from the call before. A failure closes it, so its old rows cannot be taken
    // for the new result.
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_FALSE(db.GetLastErrorText().IsEmpty());
    EXPECT_TRUE(db.Execute(L"SELECT 1"));
}

// TEST_P bodies belong to the fixture class they name, so this runs only the PgCommandTest bodies
// and does not repeat those of DbCommandTest.
INSTANTIATE_TEST_SUITE_P(Server, PgCommandTest, ::testing::Values(EDDPostgres),
                         [](const ::testing::TestParamInfo<E_DbDialect>&) { return std::string("PostgreSQL"); });
