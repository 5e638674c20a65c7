// A database connection and its result sets behind a small, exception-free interface.
//
// The connection string keeps the ADO form the program and its users write
// ("Provider=...;Data Source=...;Initial Catalog=...;User ID=...;Password=...;"); the provider
// picks the driver underneath:
//   SQLOLEDB...             SQL Server through ODBC with FreeTDS (Data Source "host[\instance],port")
//   PostgreSQL              a PostgreSQL server (Data Source "host,port"; a host that starts with '/'
//                           is the folder of the server's local socket)
//   Microsoft.Jet.OLEDB...  an SQLite file (Data Source is its path); SQLite files carry no
//   or SQLite               password, so a "Jet OLEDB:Database Password" is not used
//
// Every value reaches the server as a bound parameter: statements carry '?' placeholders and
// the values travel beside them. A failure returns false, 0 or -1 and keeps the text
// "ADO 错误：0x%8x，%s" for display; nothing throws.
//
// Neither class locks: a connection and its record sets are used by one thread at a time.
#pragma once

#include "afx.h"

#include <memory>
#include <vector>

class CRecordSet;
struct T_DataBaseImpl;
struct T_RecordSetImpl;

// The 16-byte decimal of the record-set readers (Windows' DECIMAL layout: value = Lo64 and
// Hi32 as a 96-bit integer, divided by 10^scale, negative when sign is 0x80).
struct T_DbDecimal {
    uint16_t wReserved = 0;
    uint8_t scale = 0;
    uint8_t sign = 0;
    uint32_t Hi32 = 0;
    uint64_t Lo64 = 0;

    static T_DbDecimal FromDouble(double f);
    double ToDouble() const;
};
static_assert(sizeof(T_DbDecimal) == 16);

// The state of a date read from a field.
enum E_DbDateStatus { EDDSValid = 0, EDDSInvalid = 1, EDDSNull = 2 };

// The back end a connection string names.
enum E_DbDialect { EDDUnknown = 0, EDDSqlServer = 1, EDDPostgres = 2, EDDSqlite = 3 };

class CDataBase {
public:
    CDataBase();
    virtual ~CDataBase();
    CDataBase(const CDataBase&) = delete;
    CDataBase& operator=(const CDataBase&) = delete;

    // Opens (again) with the connection string; iOptions is kept for the callers' sake (-1).
    virtual bool Open(long iOptions = -1);
    virtual bool Close();
    // The reconnect policy: a failure is recorded; a second within the reconnect window, or any
    // failure after more than the failure limit, reopens the connection.
    virtual bool Reconnect(bool bForce, const CString* pStrError = nullptr);
    // SQL Server through the SQLOLEDB form: server, instance (null or empty: none), port,
    // catalog, user and password. Always true.
    virtual bool SetConnectString(LPCTSTR pszServer, LPCTSTR pszInstance, long iPort, LPCTSTR pszCatalog,
                                  LPCTSTR pszUser, LPCTSTR pszPassword);
    virtual bool IsConnectionLost();
    // Runs a statement with its values bound in order to its '?' placeholders. With a record
    // set the rows are read into it (all of them: the count is known). A failure on a lost
    // connection goes through the reconnect policy; the statement is never repeated here.
    virtual bool Execute(LPCTSTR pszSql, CRecordSet* pRecordSet = nullptr, const std::vector<CString>& aValues = {});

    void SetConnectionString(const CString& StrConnection) { m_StrConnection = StrConnection; }
    const CString& GetConnectionString() const { return m_StrConnection; }
    const CString& GetLastErrorText() const { return m_StrLastError; }
    bool IsOpen() const;
    E_DbDialect GetDialect() const;

    // Several statements as one unit: all written or none. False when it cannot begin or
    // commit (the failure goes through the reconnect policy as Execute's does).
    bool BeginTransaction();
    bool CommitTransaction();
    void RollbackTransaction();

    // The dialect a connection string names (by its provider).
    static E_DbDialect DialectOf(const CString& StrConnection);
    // A value as a connection string holds it: in double quotes when it could end its pair early.
    static CString QuoteValue(const CString& StrValue);
    // The ODBC connection string for FreeTDS from an SQLOLEDB connection string; values are
    // braced so that none can add a keyword.
    static CString OdbcStringOf(const CString& StrConnection);

    // The reconnect state, for the callers that show it.
    int GetFailureCount() const { return m_iFailureCount; }

protected:
    void RecordError(unsigned long hr, const CString& StrDescription);
    // Seconds since 1970 for the reconnect window (tests move it).
    virtual int32_t NowSeconds() const;

    CString m_StrConnection;
    CString m_StrLastError;
    int32_t m_iFailureCount = 0;
    int32_t m_iLastFailureTime = 0;
    int32_t m_iFailureLimit = 10;
    int32_t m_iReconnectWindow = 10;

private:
    std::unique_ptr<T_DataBaseImpl> m_pImpl;
    friend class CRecordSet;
};

class CRecordSet {
public:
    CRecordSet();
    virtual ~CRecordSet();
    CRecordSet(const CRecordSet&) = delete;
    CRecordSet& operator=(const CRecordSet&) = delete;

    virtual bool Close();
    bool IsOpen() const;
    void MoveFirst();
    void MoveNext();
    bool IsEOF() const;
    long GetRecordCount() const;
    long GetFieldActualSize(LPCTSTR pszField);
    // A single statement gives one set: false.
    bool NextRecordset();

    bool GetByteField(LPCTSTR pszField, BYTE& value);
    bool GetShortField(LPCTSTR pszField, short& value);
    bool GetIntField(LPCTSTR pszField, int& value);
    bool GetLongField(LPCTSTR pszField, long& value);
    bool GetDoubleField(LPCTSTR pszField, double& value);
    bool GetDecimalField(LPCTSTR pszField, T_DbDecimal& value);
    // A date as Windows' day number (days since 1899-12-30, the time as the fraction).
    bool GetDateField(LPCTSTR pszField, double& date, E_DbDateStatus& status);
    bool GetBoolField(LPCTSTR pszField, bool& value);
    // Text: copied (at most iLength characters, terminated), trailing spaces removed, 1.
    // Bytes: min(iLength, size) bytes copied to the start of the buffer, that count.
    // Anything else: -1, the buffer left alone. The buffer holds iLength + 1 characters.
    long GetStringField(LPCTSTR pszField, wchar_t* pszBuffer, long iLength);
    // The same into a CString (no length limit).
    bool GetStringField(LPCTSTR pszField, CString& StrValue);

    const CString& GetLastErrorText() const { return m_StrLastError; }

protected:
    void RecordError(unsigned long hr, const CString& StrDescription);

private:
    CString m_StrLastError;
    std::unique_ptr<T_RecordSetImpl> m_pImpl;
    friend class CDataBase;
};
