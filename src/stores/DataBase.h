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

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

class CRecordSet;
class QSqlDatabase;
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

// A value bound to a statement or carried by a command parameter: null, a number, text or
// bytes. Text and null are what statements bind; the other kinds serve command parameters.
class CDbValue {
public:
    enum E_Kind { EKNull = 0, EKInt, EKDouble, EKDecimal, EKText, EKBytes };

    CDbValue() = default;  // null
    CDbValue(const CString& StrText) : m_eKind(EKText), m_StrText(StrText) {}
    CDbValue(LPCTSTR pszText) : m_eKind(pszText ? EKText : EKNull), m_StrText(pszText ? pszText : L"") {}
    static CDbValue Null() { return CDbValue(); }
    static CDbValue Int(int64_t i);
    static CDbValue Double(double f);
    static CDbValue Decimal(const T_DbDecimal& d);
    static CDbValue Bytes(const void* p, size_t n);

    E_Kind GetKind() const { return m_eKind; }
    bool IsNull() const { return m_eKind == EKNull; }
    int64_t GetInt() const;          // numbers (reals truncated) and numeric text; 0 otherwise
    double GetDouble() const;
    const CString& GetText() const { return m_StrText; }  // text; numbers as text
    const std::vector<uint8_t>& GetBytes() const { return m_aBytes; }
    T_DbDecimal GetDecimal() const;
    bool operator==(const CDbValue& o) const;
    bool operator!=(const CDbValue& o) const { return !(*this == o); }

private:
    E_Kind m_eKind = EKNull;
    int64_t m_iValue = 0;
    double m_fValue = 0;
    T_DbDecimal m_Decimal;
    CString m_StrText;
    std::vector<uint8_t> m_aBytes;
};

// The state of a date read from a field.
enum E_DbDateStatus { EDDSValid = 0, EDDSInvalid = 1, EDDSNull = 2 };

// ADO's parameter directions and the data type codes a command parameter may carry.
enum E_DbParamDirection { EDPDInput = 1, EDPDOutput = 2, EDPDInputOutput = 3, EDPDReturnValue = 4 };
enum E_DbDataType {
    EDDTSmallInt = 2, EDDTInteger = 3, EDDTSingle = 4, EDDTDouble = 5, EDDTBoolean = 11, EDDTDecimal = 14,
    EDDTTinyInt = 16, EDDTBigInt = 20, EDDTNumeric = 131, EDDTVarChar = 200, EDDTVarWChar = 202,
    EDDTLongVarWChar = 203, EDDTVarBinary = 204, EDDTLongVarBinary = 205
};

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
    // A null value is bound as SQL NULL.
    virtual bool Execute(LPCTSTR pszSql, CRecordSet* pRecordSet, const std::vector<CDbValue>& aValues);
    bool Execute(LPCTSTR pszSql, CRecordSet* pRecordSet = nullptr) { return Execute(pszSql, pRecordSet, std::vector<CDbValue>()); }
    bool Execute(LPCTSTR pszSql, CRecordSet* pRecordSet, std::initializer_list<CDbValue> aValues)
    {
        return Execute(pszSql, pRecordSet, std::vector<CDbValue>(aValues));
    }
    bool Execute(LPCTSTR pszSql, CRecordSet* pRecordSet, const std::vector<CString>& aValues)
    {
        return Execute(pszSql, pRecordSet, std::vector<CDbValue>(aValues.begin(), aValues.end()));
    }

    // ---- stored routines ----
    // A command calls a stored routine by name with its parameters in order. SQL Server: a
    // procedure, its return value and output parameters as the driver hands them back.
    // PostgreSQL: a procedure through CALL (its INOUT and OUT parameters come back as its result
    // row), a function through SELECT (its OUT parameters come back as columns, a scalar result
    // is the return value, and the rows go to the record set). SQLite has no stored routines:
    // the command fails with that text. The name is an identifier ("name" or "schema.name").
    virtual bool SetCommandText(LPCTSTR pszCommand);
    virtual bool AddParameter(LPCTSTR pszName, long iDirection, long iType, long iSize, const CDbValue& Value);
    // A decimal rounded to its scale; precision and scale as the server's numeric type takes them.
    virtual bool AddDecimalParameter(LPCTSTR pszName, long iDirection, const T_DbDecimal& Value, BYTE iPrecision,
                                     BYTE iScale);
    virtual bool AddDoubleParameter(LPCTSTR pszName, long iDirection, double fValue, BYTE iPrecision, BYTE iScale);
    virtual void ClearParameters();
    // The parameter's value; after ExecuteCommand an output parameter's returned value.
    virtual bool GetParameterValue(LPCTSTR pszName, CDbValue& Value);
    // The first return-value parameter's value as an integer; 0 when there is none.
    virtual int32_t GetReturnValue();
    virtual bool ExecuteCommand(CRecordSet* pRecordSet = nullptr);
    // Sets the named field of the first row a single-table SELECT picks to the bytes; the
    // SELECT's '?' placeholders take the key values. False on any failure (no text kept).
    virtual bool WriteBlob(LPCTSTR pszSql, LPCTSTR pszField, const BYTE* pBytes, long iCount,
                           const std::vector<CDbValue>& aKeys = {});
    // Another handle to the same open connection (an invalid one while closed).
    QSqlDatabase GetConnection() const;
    const CString& GetCommandText() const { return m_StrCommand; }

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
    // A failed statement: its text kept, and the reconnect policy when the connection is lost.
    bool FailWith(unsigned long hr, const CString& StrDescription);
    // Seconds since 1970 for the reconnect window (tests move it).
    virtual int32_t NowSeconds() const;

    CString m_StrConnection;
    CString m_StrLastError;
    int32_t m_iFailureCount = 0;
    int32_t m_iLastFailureTime = 0;
    int32_t m_iFailureLimit = 10;
    int32_t m_iReconnectWindow = 10;
    CString m_StrCommand;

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
    // The statement's next result set (SQL Server procedures may give several): true when
    // there is one; otherwise the set is closed and false.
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
