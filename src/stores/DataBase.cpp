/*
 * Runs SQL and stored routines against SQL Server, PostgreSQL or SQLite through Qt's database
 * drivers, picked by the provider named in an OLE DB style connection string. A connection object
 * keeps its Qt connection, parameters and last error; a statement's results are copied whole into
 * a record set, which then serves typed field reads without the driver. Failures of a running
 * statement pass through one path that stores the text, tests whether the connection is gone and
 * may reopen it. The connection string must be set before opening, and a routine's name and
 * parameters before it is executed. All connection objects are also listed in a process-wide set
 * guarded by a mutex, so that open ones can be closed when the application object goes.
 */
#include "stores/DataBase.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSqlField>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QTimeZone>
#include <QVariant>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <deque>
#include <map>
#include <mutex>
#include <set>

namespace {

constexpr unsigned long kEFail = 0x80004005UL;               // unspecified failure
constexpr unsigned long kItemNotFound = 0x800A0CC1UL;       // no field of that name
constexpr unsigned long kNoCurrentRecord = 0x800A0BCDUL;    // before the first or after the last row
constexpr unsigned long kConnectionClosed = 0x800A0E78UL;   // the connection is not open

QString DbText(const CString& s) { return QString::fromWCharArray(s.GetString(), s.GetLength()); }

// Goes through std::wstring because Qt text is UTF-16 while wchar_t may be wider: a surrogate pair
// then becomes one character, so the length is taken from the converted text.
CString DbCString(const QString& s)
{
    std::wstring w = s.toStdWString();
    return CString(w.c_str(), int(w.size()));
}

// key=value pairs of a connection string; keys lower case, both trimmed of blanks and tabs. A
// value in double or single quotes may hold ';' (a doubled quote stands for one).
std::map<CString, CString> ParseConnection(const CString& StrConnection)
{
    // Example: Password="a;""b";User ID=sa gives password = a;"b and user id = sa. When a key
    // appears twice, the later pair replaces the earlier one.
    std::map<CString, CString> map;
    const int iLen = StrConnection.GetLength();
    int i = 0;
    auto blank = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    while (i < iLen) {
        CString StrKey;
        while (i < iLen && StrConnection[i] != L'=' && StrConnection[i] != L';')
            StrKey += StrConnection[i++];
        // A piece that reaches ';' or the end without '=' is no pair and is dropped, which also
        // passes over empty pieces such as ";;".
        if (i >= iLen || StrConnection[i] == L';') {
            ++i;
            continue;
        }
        ++i;  // '='
        while (i < iLen && blank(StrConnection[i]))
            ++i;
        CString StrValue;
        if (i < iLen && (StrConnection[i] == L'"' || StrConnection[i] == L'\'')) {
            const wchar_t q = StrConnection[i++];
            while (i < iLen) {
                if (StrConnection[i] == q) {
                    // The doubled quote must be tested before the closing one, or the value would
                    // end at its first inner quote.
                    if (i + 1 < iLen && StrConnection[i + 1] == q) {
                        StrValue += q;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                StrValue += StrConnection[i++];
            }
            // Whatever stands between the closing quote and the next ';' is ignored, so the scan
            // resumes at a pair boundary.
            while (i < iLen && StrConnection[i] != L';')
                ++i;
        } else {
            while (i < iLen && StrConnection[i] != L';')
                StrValue += StrConnection[i++];
            // Only an unquoted value is trimmed; quotes are how a value keeps its outer blanks.
            StrValue.Trim(L" \t");
        }
        ++i;  // ';'
        StrKey.Trim(L" \t");
        StrKey.MakeLower();
        if (!StrKey.IsEmpty())
            map[StrKey] = StrValue;
    }
    return map;
}

// A value as a connection string holds it: quoted when it could end its pair early.
CString ConnQuoted(LPCTSTR psz)
{
    // The counterpart of ParseConnection, which gives back the same text: a"b is written as
    // "a""b", and a value with blanks at either end is quoted because the parser would trim them.
    // Null counts as empty, and plain values stay bare.
    CString s = psz ? psz : L"";
    CString StrTrimmed = s;
    StrTrimmed.Trim(L" \t");
    if (s.FindOneOf(L";\"'") < 0 && StrTrimmed.GetLength() == s.GetLength())
        return s;
    s.Replace(L"\"", L"\"\"");
    return L"\"" + s + L"\"";
}

// A missing key and a key with an empty value look the same to the caller.
CString ConnValue(const std::map<CString, CString>& map, const wchar_t* pszKey)
{
    auto it = map.find(pszKey);
    return it == map.end() ? CString() : it->second;
}

// "host[\instance],port" into its parts.
void SplitDataSource(const CString& StrSource, CString& StrHost, CString& StrInstance, int& iPort)
{
    // The port is cut off first, then the instance: db1\INST,1433 gives host db1, instance INST
    // and port 1433. Without a comma the port is -1, and a port that is no number becomes 0, so
    // callers test for a port above 0. StrInstance is left as it came when there is no instance.
    CString StrRest = StrSource;
    iPort = -1;
    const int iComma = StrRest.ReverseFind(L',');
    if (iComma >= 0) {
        iPort = _wtoi(StrRest.Mid(iComma + 1));
        StrRest = StrRest.Left(iComma);
    }
    const int iSlash = StrRest.Find(L'\\');
    // A source that starts with '/' is a path, such as a socket directory, so a backslash in it
    // does not separate an instance.
    if (iSlash >= 0 && !StrRest.IsEmpty() && StrRest[0] != L'/') {
        StrInstance = StrRest.Mid(iSlash + 1);
        StrRest = StrRest.Left(iSlash);
    }
    StrHost = StrRest;
}

// An ODBC value in braces: a '}' inside is doubled, so no value can end the braces early.
CString Braced(const CString& s)
{
    CString t = s;
    t.Replace(L"}", L"}}");
    return L"{" + t + L"}";
}

// Numbers the Qt connection names across all objects and threads, so that no two opens share a
// name.
std::atomic<int> g_iConnectionSerial{0};

// Qt's list of connections goes with the application object; a connection still open then (a
// process-wide one) is closed first, and nothing touches the list afterwards.
std::mutex g_LiveMutex;
// The constructor adds the object and the destructor removes it, both under g_LiveMutex; the set
// does not own what it points to.
std::set<CDataBase*> g_setLive;
// Guarded by g_LiveMutex; keeps CloseAllAtExit from being registered a second time.
bool g_bPostRoutine = false;
// Atomic because Open and Close read it without holding g_LiveMutex.
std::atomic<bool> g_bQtSqlGone{false};

void CloseAllAtExit()
{
    std::set<CDataBase*> live;
    {
        // The set is copied so that the mutex is not held while the drivers close their
        // connections, which may take time.
        std::lock_guard<std::mutex> lock(g_LiveMutex);
        live = g_setLive;
    }
    for (CDataBase* p : live)
        p->Close();
    // Set after the loop: Close reads this flag, and were it set earlier the connections would
    // stay in Qt's list instead of being removed.
    g_bQtSqlGone = true;
}

// Windows' day number of a time: days since 1899-12-30, the time of day as the fraction.
double DayNumberOf(const QDateTime& t)
{
    // Before the epoch the fraction still counts away from zero: 1900-01-01 12:00 is 2.5, while
    // 1899-12-29 06:00 is day -1 with a quarter day, so -1.25 and not -0.75.
    static const QDate kEpoch(1899, 12, 30);
    const qint64 iDays = kEpoch.daysTo(t.date());
    const double fFraction = t.time().msecsSinceStartOfDay() / 86400000.0;
    return iDays >= 0 ? iDays + fFraction : iDays - fFraction;
}

bool IsIntegerType(int id)
{
    return id == QMetaType::Int || id == QMetaType::UInt || id == QMetaType::LongLong || id == QMetaType::ULongLong ||
           id == QMetaType::Short || id == QMetaType::UShort || id == QMetaType::Char || id == QMetaType::UChar ||
           id == QMetaType::SChar || id == QMetaType::Long || id == QMetaType::ULong;
}

bool IsRealType(int id) { return id == QMetaType::Double || id == QMetaType::Float; }

bool IsDateType(int id) { return id == QMetaType::QDate || id == QMetaType::QDateTime; }

// Keeps the calendar date and clock time the driver gave and merely labels them UTC. Nothing is
// converted, so a local change to summer time can neither shift the value nor make it invalid.
QDateTime DateTimeOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0), QTimeZone::utc());
    QDateTime t = v.toDateTime();
    return QDateTime(t.date(), t.time(), QTimeZone::utc());
}

// Text that a driver without a date type delivers for a date column.
QDateTime DateTimeOfText(const QString& s)
{
    for (const char* pszFormat : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd"}) {
        // A format has to match the whole trimmed text and the first match wins, so "2024-05-06"
        // fails the three longer formats and is taken as midnight by the last. Text that fits none
        // yields an invalid time, which the caller must test.
        QDateTime t = QDateTime::fromString(s.trimmed(), QString::fromLatin1(pszFormat));
        if (t.isValid())
            return QDateTime(t.date(), t.time(), QTimeZone::utc());
    }
    return QDateTime();
}

// The value of a numeric variant as an integer (reals truncated, texts read as numbers).
qint64 IntegerOf(const QVariant& v)
{
    const int id = v.typeId();
    // True is -1, the COM convention for a Boolean, and RealOf does the same. GetByteField handles
    // Booleans itself to get 1 instead.
    if (id == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    if (IsIntegerType(id))
        return v.toLongLong();
    if (IsRealType(id))
        return qint64(v.toDouble());
    if (IsDateType(id))
        return qint64(DayNumberOf(DateTimeOf(v)));
    bool bOk = false;
    // The integer reading comes first because a double cannot hold every 64-bit integer. "12" is
    // read directly, "12.7" falls back to the double and gives 12, and text that is no number
    // gives 0.
    const qint64 i = v.toString().trimmed().toLongLong(&bOk);
    return bOk ? i : qint64(v.toString().trimmed().toDouble());
}

double RealOf(const QVariant& v)
{
    const int id = v.typeId();
    if (id == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    if (IsIntegerType(id) || IsRealType(id))
        return v.toDouble();
    if (IsDateType(id))
        return DayNumberOf(DateTimeOf(v));
    return v.toString().trimmed().toDouble();
}

}  // namespace

// ---- the decimal --------------------------------------------------------------------------------

T_DbDecimal T_DbDecimal::FromDouble(double f)
{
    T_DbDecimal d;
    // Infinity and NaN have no decimal form and give the default decimal.
    if (!std::isfinite(f))
        return d;
    if (f < 0) {
        d.sign = 0x80;
        f = -f;
    }
    // As many decimals as keep the value within 64 bits, at most 15 significant figures.
    int iScale = 0;
    double fScaled = f;
    // Multiplies by ten until what is left of a fraction is within the tolerance, which absorbs
    // binary noise: 12.34 becomes 123.4 and then 1234, giving scale 2 and Lo64 1234. The test
    // against 1e14 comes before the multiplication, so scaling never carries a value beyond 1e15.
    while (iScale < 15 && fScaled < 1e14 && std::fabs(fScaled - std::round(fScaled)) > 1e-9 * std::max(1.0, fScaled)) {
        fScaled *= 10;
        ++iScale;
    }
    d.scale = uint8_t(iScale);
    d.Lo64 = uint64_t(std::llround(fScaled));
    return d;
}

double T_DbDecimal::ToDouble() const
{
    // The magnitude is the 96-bit number Hi32 * 2^64 + Lo64, and the sign is bit 0x80 apart from
    // it: sign 0x80, scale 2 and Lo64 1234 give -12.34. The result is rounded to double precision.
    double f = double(Lo64) + double(Hi32) * 18446744073709551616.0;
    f /= std::pow(10.0, scale);
    return sign & 0x80 ? -f : f;
}

namespace {

// A decimal as exact text: "-12.3400".
QString DecimalText(const T_DbDecimal& d)
{
    // The digits are exact only while the magnitude fits Lo64; a wider one is printed through a
    // double.
    if (d.Hi32)
        return QString::number(d.ToDouble(), 'f', d.scale);
    QString s = QString::number(qulonglong(d.Lo64));
    if (d.scale > 0) {
        // Zeros are put in front so that a digit stands before the point: Lo64 5 with scale 2
        // becomes "005" and then "0.05".
        if (s.size() <= d.scale)
            s = QString(d.scale + 1 - s.size(), QLatin1Char('0')) + s;
        s.insert(s.size() - d.scale, QLatin1Char('.'));
    }
    // A zero is written without a minus even if its sign bit is set.
    if ((d.sign & 0x80) && d.Lo64)
        s.prepend(QLatin1Char('-'));
    return s;
}

// The decimal rounded (half away from zero) or widened to a scale.
T_DbDecimal RescaledDecimal(T_DbDecimal d, int iScale)
{
    // A magnitude beyond 64 bits, or a target scale outside 0 to 28, returns the decimal
    // unchanged.
    if (d.Hi32 || iScale < 0 || iScale > 28)
        return d;
    // Widening appends zeros: 12.3, held as 123 with scale 1, becomes 123000 with scale 4. It
    // stops before Lo64 would overflow, so the result may have a smaller scale than asked for.
    while (d.scale < iScale && d.Lo64 <= UINT64_MAX / 10) {
        d.Lo64 *= 10;
        ++d.scale;
    }
    while (d.scale > iScale) {
        const uint64_t r = d.Lo64 % 10;
        d.Lo64 = d.Lo64 / 10 + (r >= 5 ? 1 : 0);
        --d.scale;
    }
    return d;
}

// How a value travels to the driver: null as a typed null, decimals as their exact text.
QVariant BoundOf(const CDbValue& v)
{
    // Binding decimals as text keeps the digits a double would round away. The default case
    // carries text values.
    switch (v.GetKind()) {
    case CDbValue::EKNull: return QVariant(QMetaType::fromType<QString>());
    case CDbValue::EKInt: return QVariant(qlonglong(v.GetInt()));
    case CDbValue::EKDouble: return QVariant(v.GetDouble());
    case CDbValue::EKDecimal: return QVariant(DecimalText(v.GetDecimal()));
    case CDbValue::EKBytes:
        return QVariant(QByteArray(reinterpret_cast<const char*>(v.GetBytes().data()), qsizetype(v.GetBytes().size())));
    default: return QVariant(DbText(v.GetText()));
    }
}

}  // namespace

// ---- the bound value ----------------------------------------------------------------------------

CDbValue CDbValue::Int(int64_t i)
{
    CDbValue v;
    v.m_eKind = EKInt;
    v.m_iValue = i;
    // The numeric kinds also store their text form in m_StrText, so the text can be read without
    // looking at the kind.
    v.m_StrText.Format(L"%lld", static_cast<long long>(i));
    return v;
}

CDbValue CDbValue::Double(double f)
{
    CDbValue v;
    v.m_eKind = EKDouble;
    v.m_fValue = f;
    // Seventeen significant digits are enough for a double to be read back as exactly the same
    // value.
    v.m_StrText = DbCString(QString::number(f, 'g', 17));
    return v;
}

CDbValue CDbValue::Decimal(const T_DbDecimal& d)
{
    CDbValue v;
    v.m_eKind = EKDecimal;
    v.m_Decimal = d;
    v.m_StrText = DbCString(DecimalText(d));
    return v;
}

CDbValue CDbValue::Bytes(const void* p, size_t n)
{
    CDbValue v;
    v.m_eKind = EKBytes;
    // A null pointer or zero length gives an empty byte value, which is still of kind EKBytes and
    // does not compare equal to a null.
    if (p && n)
        v.m_aBytes.assign(static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    return v;
}

// Converts from whatever kind is held. Fractions are cut toward zero, so 3.9 gives 3 whether it is
// a double or text; null and bytes give 0.
int64_t CDbValue::GetInt() const
{
    switch (m_eKind) {
    case EKInt: return m_iValue;
    case EKDouble: return int64_t(m_fValue);
    case EKDecimal: return int64_t(m_Decimal.ToDouble());
    case EKText: {
        const QString s = DbText(m_StrText).trimmed();
        bool bOk = false;
        const qint64 i = s.toLongLong(&bOk);
        return bOk ? i : qint64(s.toDouble());
    }
    default: return 0;
    }
}

double CDbValue::GetDouble() const
{
    switch (m_eKind) {
    case EKInt: return double(m_iValue);
    case EKDouble: return m_fValue;
    case EKDecimal: return m_Decimal.ToDouble();
    case EKText: return DbText(m_StrText).trimmed().toDouble();
    default: return 0;
    }
}

T_DbDecimal CDbValue::GetDecimal() const
{
    // A stored decimal is returned as it is, while the other kinds pass through a double and carry
    // its precision.
    return m_eKind == EKDecimal ? m_Decimal : T_DbDecimal::FromDouble(GetDouble());
}

// Compares representation, not numeric worth: an integer 1 differs from a double 1.0, and the
// decimals 1 (Lo64 1, scale 0) and 1.0 (Lo64 10, scale 1) differ as well.
bool CDbValue::operator==(const CDbValue& o) const
{
    if (m_eKind != o.m_eKind)
        return false;
    switch (m_eKind) {
    case EKNull: return true;
    case EKInt: return m_iValue == o.m_iValue;
    case EKDouble: return m_fValue == o.m_fValue;
    case EKDecimal: return std::memcmp(&m_Decimal, &o.m_Decimal, sizeof(m_Decimal)) == 0;
    case EKBytes: return m_aBytes == o.m_aBytes;
    default: return m_StrText == o.m_StrText;
    }
}

// ---- the connection -------------------------------------------------------------------------

struct T_ResultRows {
    std::vector<QString> m_aColumns;        // lower case
    // Each row holds one value per entry of m_aColumns, in the same order; field reads rely on the
    // shared index.
    std::vector<QVariantList> m_aRows;
};

struct T_RecordSetImpl {
    // True after a successful read even when the statement returned no columns, as an UPDATE does;
    // such a set is open and at its end at once.
    bool m_bOpen = false;
    std::vector<QString> m_aColumns;        // lower case
    std::vector<QVariantList> m_aRows;
    // Index of the current row; equal to the number of rows once the set is at its end.
    size_t m_iPos = 0;
    std::deque<T_ResultRows> m_aMore;       // the statement's further result sets
};

struct T_DbParam {
    QString m_StrName;
    long m_iDirection = EDPDInput;
    long m_iType = EDDTVarWChar;
    long m_iSize = 0;
    int m_iPrecision = 0;
    int m_iScale = 0;
    // The value sent with the call; for a parameter that is not input only, ExecuteCommand
    // overwrites it with what came back.
    CDbValue m_Value;
};

struct T_DataBaseImpl {
    QString m_StrName;        // the Qt connection's name; empty while closed
    // A handle that shares the Qt connection, so it must be let go before the name is removed from
    // Qt's list.
    QSqlDatabase m_Db;
    QSqlError m_LastError;    // of the last failed statement
    std::vector<T_DbParam> m_aParams;
    // Set when a transaction has begun and cleared by commit, rollback and Close; commit and
    // rollback do nothing without it.
    bool m_bInTransaction = false;
};

CDataBase::CDataBase() : m_pImpl(std::make_unique<T_DataBaseImpl>())
{
    std::lock_guard<std::mutex> lock(g_LiveMutex);
    g_setLive.insert(this);
}

CDataBase::~CDataBase()
{
    // Closing comes before the lock is taken, so the mutex is not held while the driver works.
    Close();
    std::lock_guard<std::mutex> lock(g_LiveMutex);
    g_setLive.erase(this);
}

bool CDataBase::IsOpen() const
{
    return !m_pImpl->m_StrName.isEmpty() && m_pImpl->m_Db.isOpen();
}

// OLE DB provider names are matched by their beginning because they carry a version: "SQLOLEDB.1"
// is lowered to "sqloledb.1" and found at position 0. The short names must match in full. A Jet
// provider is served by SQLite, and an unknown one makes Open fail.
E_DbDialect CDataBase::DialectOf(const CString& StrConnection)
{
    CString StrProvider = ConnValue(ParseConnection(StrConnection), L"provider");
    StrProvider.MakeLower();
    if (StrProvider.Find(L"sqloledb") == 0 || StrProvider.Find(L"sqlncli") == 0 || StrProvider == L"sqlserver")
        return EDDSqlServer;
    if (StrProvider == L"postgresql")
        return EDDPostgres;
    if (StrProvider.Find(L"microsoft.jet.oledb") == 0 || StrProvider == L"sqlite")
        return EDDSqlite;
    return EDDUnknown;
}

CString CDataBase::QuoteValue(const CString& StrValue)
{
    return ConnQuoted(StrValue.GetString());
}

E_DbDialect CDataBase::GetDialect() const
{
    return DialectOf(m_StrConnection);
}

// Rewrites the OLE DB style pairs for the FreeTDS ODBC driver. A data source of db1,1433 becomes
// SERVER={db1};PORT=1433; and db1\INST,1433 becomes SERVER={db1\INST}; alone.
CString CDataBase::OdbcStringOf(const CString& StrConnection)
{
    const auto map = ParseConnection(StrConnection);
    CString StrHost, StrInstance;
    int iPort = -1;
    SplitDataSource(ConnValue(map, L"data source"), StrHost, StrInstance, iPort);
    CString StrServer = StrInstance.IsEmpty() ? StrHost : StrHost + L"\\" + StrInstance;
    CString s = L"DRIVER={FreeTDS};SERVER=" + Braced(StrServer) + L";";
    // FreeTDS takes an instance or a port, not both, so a named instance wins and the port is left
    // out.
    if (iPort > 0 && StrInstance.IsEmpty()) {
        CString StrPort;
        StrPort.Format(L"PORT=%d;", iPort);
        s += StrPort;
    }
    s += L"DATABASE=" + Braced(ConnValue(map, L"initial catalog")) + L";UID=" + Braced(ConnValue(map, L"user id")) +
         L";PWD=" + Braced(ConnValue(map, L"password")) + L";TDS_Version=7.4;ClientCharset=UTF-8;";
    return s;
}

// Only builds and stores the string; an open connection goes on unchanged until the next Open. An
// empty or null instance selects the form without a backslash.
bool CDataBase::SetConnectString(LPCTSTR pszServer, LPCTSTR pszInstance, long iPort, LPCTSTR pszCatalog,
                                 LPCTSTR pszUser, LPCTSTR pszPassword)
{
    const unsigned uPort = unsigned(uint16_t(iPort));
    CString s;
    if (pszInstance && *pszInstance)
        s.Format(L"Provider=SQLOLEDB.1;Password=%s;Persist Security Info=True;\t\t\t\t\t\t\t\t\t\t\t User ID=%s;"
                 L"Initial Catalog=%s;Data Source=%s\\%s,%ld;",
                 ConnQuoted(pszPassword).GetString(), ConnQuoted(pszUser).GetString(), ConnQuoted(pszCatalog).GetString(),
                 pszServer, pszInstance, long(uPort));
    else
        s.Format(L"Provider=SQLOLEDB.1;Password=%s;Persist Security Info=True;\t\t\t\t\t\t\t\t\t\t\t User ID=%s;"
                 L"Initial Catalog=%s;Data Source=%s,%ld;",
                 ConnQuoted(pszPassword).GetString(), ConnQuoted(pszUser).GetString(), ConnQuoted(pszCatalog).GetString(),
                 pszServer, long(uPort));
    if (s.GetLength() > 1023)
        s = s.Left(1023);
    m_StrConnection = s;
    return true;
}

// Stores the text and nothing more: it leaves m_LastError alone and never reconnects, which suits
// errors that say nothing about the state of the connection.
void CDataBase::RecordError(unsigned long hr, const CString& StrDescription)
{
    CString s;
    s.Format(L"ADO 错误：0x%8x，%s", unsigned(hr), StrDescription.GetString());
    if (s.GetLength() > 1023)
        s = s.Left(1023);
    m_StrLastError = s;
}

bool CDataBase::Open(long iOptions)
{
    (void)iOptions;
    // The old connection goes first, so a failed Open leaves the object closed and never on its
    // former connection.
    Close();
    const auto map = ParseConnection(m_StrConnection);
    const E_DbDialect eDialect = DialectOf(m_StrConnection);
    const char* pszDriver = eDialect == EDDSqlServer ? "QODBC"
                            : eDialect == EDDPostgres ? "QPSQL"
                            : eDialect == EDDSqlite   ? "QSQLITE"
                                                      : nullptr;
    if (!pszDriver) {
        RecordError(kEFail, L"未知的数据库提供程序：" + ConnValue(map, L"provider"));
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(QString::fromLatin1(pszDriver))) {
        RecordError(kEFail, CString(L"数据库驱动程序不可用：") + CString(pszDriver));
        return false;
    }
    // After the application object has gone, Qt's connection list must not be touched, so this
    // test has to come before addDatabase.
    if (g_bQtSqlGone.load()) {
        RecordError(kEFail, L"程序正在退出");
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(g_LiveMutex);
        // Without an application object nothing is registered yet, and the flag stays false so
        // that a later Open tries again.
        if (!g_bPostRoutine && QCoreApplication::instance()) {
            qAddPostRoutine(CloseAllAtExit);
            g_bPostRoutine = true;
        }
    }
    T_DataBaseImpl& impl = *m_pImpl;
    // A new name for each open: Qt keys its list by name, and adding a name already in use would
    // replace that connection.
    impl.m_StrName = QStringLiteral("vexa-db-%1").arg(++g_iConnectionSerial);
    impl.m_Db = QSqlDatabase::addDatabase(QString::fromLatin1(pszDriver), impl.m_StrName);
    CString StrHost, StrInstance;
    int iPort = -1;
    SplitDataSource(ConnValue(map, L"data source"), StrHost, StrInstance, iPort);
    switch (eDialect) {
    case EDDSqlServer:
        // The ODBC driver accepts a whole connection string as its database name, so server, user
        // and password travel inside it and are not set one by one.
        impl.m_Db.setDatabaseName(DbText(OdbcStringOf(m_StrConnection)));
        // An unreachable server must not hold the caller for long.
        impl.m_Db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=10;SQL_ATTR_CONNECTION_TIMEOUT=30"));
        break;
    case EDDPostgres:
        impl.m_Db.setHostName(DbText(StrHost));
        if (iPort > 0)
            impl.m_Db.setPort(iPort);
        impl.m_Db.setDatabaseName(DbText(ConnValue(map, L"initial catalog")));
        impl.m_Db.setUserName(DbText(ConnValue(map, L"user id")));
        impl.m_Db.setPassword(DbText(ConnValue(map, L"password")));
        impl.m_Db.setConnectOptions(QStringLiteral("connect_timeout=10"));
        break;
    // Unknown providers were refused above, so what arrives here is SQLite, whose data source is
    // the file name. The busy timeout lets a statement wait up to five seconds for another
    // connection's lock.
    default:
        impl.m_Db.setDatabaseName(DbText(ConnValue(map, L"data source")));
        impl.m_Db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        break;
    }
    bool bOpen = impl.m_Db.open();
    if (!bOpen) {
        RecordError(kEFail, DbCString(impl.m_Db.lastError().text()));
    } else if (eDialect == EDDSqlite) {
        // SQLite reads the file only on the first statement: a damaged file is refused here.
        QSqlQuery q(impl.m_Db);
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !q.next()) {
            RecordError(kEFail, DbCString(q.lastError().text()));
            bOpen = false;
        }
    }
    // The probing query went out of scope with its block, so Close can remove the connection with
    // no query left on it. The error text was recorded before, because Close drops the handle it
    // comes from.
    if (!bOpen) {
        Close();
        return false;
    }
    // A successful open ends a run of failures, so Reconnect starts counting anew.
    m_iFailureCount = 0;
    m_iLastFailureTime = 0;
    return true;
}

bool CDataBase::Close()
{
    T_DataBaseImpl& impl = *m_pImpl;
    // An empty name means closed already; the call then does nothing and succeeds, which lets
    // Open, the destructor and the exit routine call it freely.
    if (impl.m_StrName.isEmpty())
        return true;
    impl.m_Db.close();
    // The member's handle is replaced by an empty one first, since removeDatabase expects that no
    // handle to the connection remains.
    impl.m_Db = QSqlDatabase();
    if (!g_bQtSqlGone.load())
        QSqlDatabase::removeDatabase(impl.m_StrName);
    impl.m_StrName.clear();
    // A transaction does not outlive its connection; clearing the flag makes a later commit return
    // false instead of acting on a new connection.
    impl.m_bInTransaction = false;
    return true;
}

int32_t CDataBase::NowSeconds() const
{
    return int32_t(std::time(nullptr));
}

// Counts a failure and decides whether to reopen now. Reopening happens when forced, when the
// previous failure is less than m_iReconnectWindow seconds old, or when the count had already
// passed m_iFailureLimit; otherwise the error text is stored and false is returned. True means
// that an open was tried, so use IsOpen to learn whether it worked.
bool CDataBase::Reconnect(bool bForce, const CString* pStrError)
{
    const int32_t iNow = NowSeconds();
    if (!bForce && iNow < m_iLastFailureTime + m_iReconnectWindow)
        bForce = true;
    if (!bForce && m_iFailureCount > m_iFailureLimit)
        bForce = true;
    // Both fields are updated before Open because a successful open sets them to zero; updating
    // them afterwards would leave a failure on a fresh connection.
    ++m_iFailureCount;
    m_iLastFailureTime = iNow;
    if (bForce) {
        Open(-1);
        return true;
    }
    if (pStrError)
        m_StrLastError = *pStrError;
    return false;
}

// Goes from the cheapest sign to the dearest: the handle, the type of the last error, its code,
// and at last a round trip to the server. It judges m_LastError, so the caller must store the
// current error there first or an older one decides.
bool CDataBase::IsConnectionLost()
{
    T_DataBaseImpl& impl = *m_pImpl;
    if (!IsOpen())
        return true;
    const QSqlError& e = impl.m_LastError;
    if (e.type() == QSqlError::ConnectionError)
        return true;
    const QString StrCode = e.nativeErrorCode();
    // SQLSTATE class 08 holds the connection exceptions; codes starting with 57P are PostgreSQL's
    // for a server that is shutting down or not yet accepting connections.
    if (StrCode.startsWith(QLatin1String("08")) || StrCode.startsWith(QLatin1String("57P")))
        return true;
    // The server may have gone without a code: a trivial statement tells.
    QSqlQuery q(impl.m_Db);
    return !q.exec(QStringLiteral("SELECT 1"));
}

// The common end of a failed statement, returning false so that callers can return it directly.
// Even if the connection is reopened here, the statement is not run again; that is up to the
// caller.
bool CDataBase::FailWith(unsigned long hr, const CString& StrDescription)
{
    CString StrText;
    StrText.Format(L"ADO 错误：0x%8x，%s", unsigned(hr), StrDescription.GetString());
    m_StrLastError = StrText;
    if (IsConnectionLost())
        Reconnect(false, &StrText);
    return false;
}

namespace {

void ReadRows(QSqlQuery& q, std::vector<QString>& aColumns, std::vector<QVariantList>& aRows)
{
    // The columns are read from the record before the first row, so a result without rows still
    // has its column names. They are stored in lower case because FieldOf compares lower-case
    // names.
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        aColumns.push_back(rec.fieldName(i).toLower());
    // All rows are copied into memory. That is what lets the record set count its rows and go back
    // to the first one although the query itself only moves forward.
    while (q.next()) {
        QVariantList row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row.push_back(q.value(i));
        aRows.push_back(std::move(row));
    }
}

// Every result set of an executed query: the first becomes the set's rows, the others wait
// for NextRecordset. False on a read failure (the query's error tells).
bool ReadResults(QSqlQuery& q, T_RecordSetImpl& set)
{
    ReadRows(q, set.m_aColumns, set.m_aRows);
    // next() returns false at the end of the rows as well as on an error, so only the query's
    // error tells the two apart.
    if (q.lastError().isValid())
        return false;
    while (q.nextResult()) {
        T_ResultRows more;
        ReadRows(q, more.m_aColumns, more.m_aRows);
        if (q.lastError().isValid())
            return false;
        set.m_aMore.push_back(std::move(more));
    }
    // The set counts as open only once all result sets have been read without an error.
    set.m_bOpen = true;
    set.m_iPos = 0;
    return true;
}

}  // namespace

bool CDataBase::Execute(LPCTSTR pszSql, CRecordSet* pRecordSet, const std::vector<CDbValue>& aValues)
{
    T_DataBaseImpl& impl = *m_pImpl;
    // Closed before anything can fail, so that a failed call does not leave the previous
    // statement's rows looking like its own.
    if (pRecordSet)
        pRecordSet->Close();
    auto fail = [&](const QSqlError& e, unsigned long hr) {
        // The error is stored before FailWith runs because IsConnectionLost, which FailWith calls,
        // reads it from there.
        impl.m_LastError = e;
        return FailWith(hr, DbCString(e.text()));
    };
    if (!IsOpen())
        return fail(QSqlError(QStringLiteral("connection closed"), QString(), QSqlError::ConnectionError),
                    kConnectionClosed);
    QSqlQuery q(impl.m_Db);
    // Must be set before the query is executed; the driver then need not keep rows that are copied
    // out once in order.
    q.setForwardOnly(true);
    const QString StrSql = DbText(CString(pszSql ? pszSql : L""));
    if (aValues.empty()) {
        // Without values there is nothing to bind (and statements such as CREATE cannot be
        // prepared on every server).
        if (!q.exec(StrSql))
            return fail(q.lastError(), kEFail);
    } else {
        if (!q.prepare(StrSql))
            return fail(q.lastError(), kEFail);
        // Values are bound by position, so aValues must follow the order of the '?' marks in the
        // statement.
        for (const CDbValue& v : aValues)
            q.addBindValue(BoundOf(v));
        if (!q.exec())
            return fail(q.lastError(), kEFail);
    }
    // Without a record set no rows are fetched, and success means that the statement was executed.
    if (pRecordSet && !ReadResults(q, *pRecordSet->m_pImpl)) {
        const QSqlError e = q.lastError();
        pRecordSet->Close();
        return fail(e, kEFail);
    }
    return true;
}

// ---- stored routines ----------------------------------------------------------------------------

namespace {

constexpr unsigned long kNotCapable = 0x800A0CB3UL;  // the provider cannot do this

const QRegularExpression& IdentifierPattern()
{
    // Accepts name or schema.name in ASCII letters, digits and underscores, with no leading digit:
    // dbo.GetRows matches, a.b.c and [x] do not. Capture 1 is the schema and capture 2 the name.
    // Names are checked this way because they are written into the SQL text, where a name cannot
    // be bound as a value.
    static const QRegularExpression re(QStringLiteral("^(?:([A-Za-z_][A-Za-z0-9_]*)\\.)?([A-Za-z_][A-Za-z0-9_]*)$"));
    return re;
}

// A parameter's name as a result column names it: without the '@' of SQL Server's form.
QString ColumnNameOf(const QString& StrParam)
{
    // "@Total" becomes "total", the form in which ReadRows stores column names.
    QString s = StrParam.trimmed().toLower();
    while (s.startsWith(QLatin1Char('@')))
        s.remove(0, 1);
    return s;
}

// Exact decimal from the text a server returns; a longer one through a double.
T_DbDecimal DecimalFromText(const QString& StrText)
{
    static const QRegularExpression re(QStringLiteral("^\\s*([-+]?)(\\d*)(?:\\.(\\d*))?\\s*$"));
    const QRegularExpressionMatch m = re.match(StrText);
    // Nineteen digits always fit 64 bits, so up to that length the text is converted exactly.
    // Longer text and forms such as "1e5" go through a double.
    if (!m.hasMatch() || m.captured(2).size() + m.captured(3).size() > 19 || m.captured(3).size() > 28)
        return T_DbDecimal::FromDouble(StrText.toDouble());
    T_DbDecimal d;
    bool bOk = false;
    const QString digits = m.captured(2) + m.captured(3);
    // "-12.3400" gives the digits 123400, scale 4 and sign 0x80, so trailing zeros survive. Text
    // without any digit counts as zero.
    d.Lo64 = digits.isEmpty() ? 0 : digits.toULongLong(&bOk);
    if (!digits.isEmpty() && !bOk)
        return T_DbDecimal::FromDouble(StrText.toDouble());
    d.scale = uint8_t(m.captured(3).size());
    d.sign = m.captured(1) == QLatin1String("-") && d.Lo64 ? 0x80 : 0;
    return d;
}

// A returned value as the parameter's type has it.
CDbValue ValueOfType(const QVariant& v, long iType)
{
    // No value and a null value both become a null of kind EKNull, whatever the type.
    if (!v.isValid() || v.isNull())
        return CDbValue::Null();
    switch (iType) {
    case EDDTSmallInt:
    case EDDTInteger:
    case EDDTTinyInt:
    case EDDTBigInt:
    case EDDTBoolean: return CDbValue::Int(IntegerOf(v));
    case EDDTSingle:
    case EDDTDouble: return CDbValue::Double(RealOf(v));
    case EDDTDecimal:
    case EDDTNumeric:
        // A driver that delivers a real has already rounded it; anything else is read from its
        // text to keep the digits.
        return CDbValue::Decimal(IsRealType(v.typeId()) ? T_DbDecimal::FromDouble(v.toDouble())
                                                        : DecimalFromText(v.toString()));
    case EDDTVarBinary:
    case EDDTLongVarBinary: {
        const QByteArray a = v.toByteArray();
        return CDbValue::Bytes(a.constData(), size_t(a.size()));
    }
    default: return CDbValue(DbCString(v.toString()));
    }
}

// A typed null for a parameter that carries no value in (an output one).
QVariant NullOfType(long iType)
{
    switch (iType) {
    case EDDTSmallInt:
    case EDDTInteger:
    case EDDTTinyInt:
    case EDDTBigInt:
    case EDDTBoolean: return QVariant(QMetaType::fromType<qlonglong>());
    case EDDTSingle:
    case EDDTDouble: return QVariant(QMetaType::fromType<double>());
    case EDDTVarBinary:
    case EDDTLongVarBinary: return QVariant(QMetaType::fromType<QByteArray>());
    default: return QVariant(QMetaType::fromType<QString>());
    }
}

}  // namespace

bool CDataBase::SetCommandText(LPCTSTR pszCommand)
{
    // The name is stored even when it is refused; ExecuteCommand tests it again and refuses it
    // too. Parameters of an earlier command stay until ClearParameters is called.
    m_StrCommand = pszCommand ? pszCommand : L"";
    m_StrCommand.Trim();
    if (IdentifierPattern().match(DbText(m_StrCommand)).hasMatch())
        return true;
    RecordError(kNotCapable, L"存储过程名称无效：" + m_StrCommand);
    return false;
}

// Appends to the list that ExecuteCommand reads. The order of the calls matters: SQL Server and
// PostgreSQL routines take their arguments by position, the return value aside. Adding a name
// twice makes two parameters.
bool CDataBase::AddParameter(LPCTSTR pszName, long iDirection, long iType, long iSize, const CDbValue& Value)
{
    if (iDirection < EDPDInput || iDirection > EDPDReturnValue) {
        RecordError(kNotCapable, L"参数方向无效");
        return false;
    }
    T_DbParam param;
    param.m_StrName = DbText(CString(pszName ? pszName : L""));
    param.m_iDirection = iDirection;
    param.m_iType = iType;
    param.m_iSize = iSize;
    param.m_Value = Value;
    m_pImpl->m_aParams.push_back(std::move(param));
    return true;
}

bool CDataBase::AddDecimalParameter(LPCTSTR pszName, long iDirection, const T_DbDecimal& Value, BYTE iPrecision,
                                    BYTE iScale)
{
    // The value is brought to the parameter's scale before it is stored, so 12.3 with scale 4
    // travels as "12.3000".
    if (!AddParameter(pszName, iDirection, EDDTDecimal, 16, CDbValue::Decimal(RescaledDecimal(Value, iScale))))
        return false;
    m_pImpl->m_aParams.back().m_iPrecision = iPrecision;
    m_pImpl->m_aParams.back().m_iScale = iScale;
    return true;
}

bool CDataBase::AddDoubleParameter(LPCTSTR pszName, long iDirection, double fValue, BYTE iPrecision, BYTE iScale)
{
    return AddDecimalParameter(pszName, iDirection, T_DbDecimal::FromDouble(fValue), iPrecision, iScale);
}

void CDataBase::ClearParameters()
{
    m_pImpl->m_aParams.clear();
}

// Looks a parameter up by the name it was added with, '@' included, ignoring case; the first of
// equal names is taken. Before ExecuteCommand it yields the value put in, afterwards the one
// returned. An unknown name leaves Value null.
bool CDataBase::GetParameterValue(LPCTSTR pszName, CDbValue& Value)
{
    Value = CDbValue::Null();
    const QString StrName = DbText(CString(pszName ? pszName : L"")).toLower();
    for (const T_DbParam& param : m_pImpl->m_aParams) {
        if (param.m_StrName.toLower() == StrName) {
            Value = param.m_Value;
            return true;
        }
    }
    CString StrError;
    StrError.Format(L"没有名为“%s”的参数", pszName ? pszName : L"");
    RecordError(kItemNotFound, StrError);
    return false;
}

// Gives 0 when no return parameter was added and also when its value is null, so 0 alone does not
// prove that the routine returned it.
int32_t CDataBase::GetReturnValue()
{
    for (const T_DbParam& param : m_pImpl->m_aParams) {
        if (param.m_iDirection == EDPDReturnValue)
            return int32_t(param.m_Value.GetInt());
    }
    return 0;
}

// Calls the routine named by SetCommandText with the parameters added so far and writes output
// values back into them. SQL Server uses the ODBC call form with bound outputs; PostgreSQL has
// none here, so outputs are picked from the first row of the result. The parameters stay
// afterwards, and a second call sends the values then held.
bool CDataBase::ExecuteCommand(CRecordSet* pRecordSet)
{
    T_DataBaseImpl& impl = *m_pImpl;
    if (pRecordSet)
        pRecordSet->Close();
    auto fail = [&](const QSqlError& e, unsigned long hr) {
        impl.m_LastError = e;
        return FailWith(hr, DbCString(e.text()));
    };
    const E_DbDialect eDialect = GetDialect();
    if (eDialect == EDDSqlite) {
        RecordError(kNotCapable, L"SQLite 数据库没有存储过程：" + m_StrCommand);
        return false;
    }
    const QRegularExpressionMatch name = IdentifierPattern().match(DbText(m_StrCommand));
    if (!name.hasMatch()) {
        RecordError(kNotCapable, L"存储过程名称无效：" + m_StrCommand);
        return false;
    }
    if (!IsOpen())
        return fail(QSqlError(QStringLiteral("connection closed"), QString(), QSqlError::ConnectionError),
                    kConnectionClosed);
    const QString StrRoutine = name.captured(0);
    std::vector<T_DbParam>& aParams = impl.m_aParams;
    T_RecordSetImpl local;
    // Rows are read even if the caller wants none, because the PostgreSQL path takes its output
    // values from them; they then go into a local set.
    T_RecordSetImpl& set = pRecordSet ? *pRecordSet->m_pImpl : local;
    QSqlQuery q(impl.m_Db);
    q.setForwardOnly(true);

    if (eDialect == EDDSqlServer) {
        // The ODBC call form: the return value first, then the parameters in order.
        const bool bReturn = std::any_of(aParams.begin(), aParams.end(),
                                         [](const T_DbParam& p) { return p.m_iDirection == EDPDReturnValue; });
        QStringList marks;
        for (const T_DbParam& p : aParams) {
            if (p.m_iDirection != EDPDReturnValue)
                marks << QStringLiteral("?");
        }
        // With a return value and two parameters the text is "{? = call dbo.Calc(?, ?)}"; without
        // a return value it is "{call dbo.Calc(?, ?)}".
        const QString StrSql = (bReturn ? QStringLiteral("{? = call ") : QStringLiteral("{call ")) + StrRoutine +
                               QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QStringLiteral(")}");
        if (!q.prepare(StrSql))
            return fail(q.lastError(), kEFail);
        std::vector<T_DbParam*> aBound;
        for (T_DbParam& p : aParams) {
            // The return value owns the first mark wherever it stands in the list, so it is bound
            // in a pass of its own. The test for an empty aBound admits just one, matching the
            // single mark.
            if (p.m_iDirection == EDPDReturnValue && aBound.empty()) {
                q.addBindValue(NullOfType(EDDTInteger), QSql::Out);
                aBound.push_back(&p);
            }
        }
        for (T_DbParam& p : aParams) {
            if (p.m_iDirection == EDPDReturnValue)
                continue;
            const QSql::ParamType eType = p.m_iDirection == EDPDOutput        ? QSql::Out
                                          : p.m_iDirection == EDPDInputOutput ? QSql::InOut
                                                                              : QSql::In;
            // An output parameter sends a null whose type tells the driver what to expect back.
            // aBound grows with each bound value, so its index equals the position of the mark.
            q.addBindValue(p.m_iDirection == EDPDOutput ? NullOfType(p.m_iType) : BoundOf(p.m_Value), eType);
            aBound.push_back(&p);
        }
        if (!q.exec())
            return fail(q.lastError(), kEFail);
        if (!ReadResults(q, set)) {
            const QSqlError e = q.lastError();
            set = T_RecordSetImpl();
            return fail(e, kEFail);
        }
        // Input-only parameters keep their value; the others are read by mark position and
        // converted to the declared type, a return value always to an integer.
        for (size_t i = 0; i < aBound.size(); ++i) {
            if (aBound[i]->m_iDirection != EDPDInput)
                aBound[i]->m_Value = ValueOfType(q.boundValue(int(i)), aBound[i]->m_iDirection == EDPDReturnValue
                                                                          ? long(EDDTInteger)
                                                                          : aBound[i]->m_iType);
        }
        return true;
    }

    // PostgreSQL: a procedure or a function, as the catalogue says.
    QSqlQuery kind(impl.m_Db);
    // With a schema given, the second mark selects it; without one, the third mark opens the
    // search to the schemas on the current path. That is why the schema is bound twice. Names are
    // lowered because PostgreSQL folds unquoted names to lower case, as it will do in the call
    // below.
    kind.prepare(QStringLiteral("SELECT p.prokind FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                "WHERE p.proname = ? AND (n.nspname = ? OR (? = '' AND n.nspname = ANY (current_schemas(true))))"));
    const QString StrSchema = name.captured(1).toLower() + QLatin1String("");  // empty, never null
    kind.addBindValue(name.captured(2).toLower());
    kind.addBindValue(StrSchema);
    kind.addBindValue(StrSchema);
    if (!kind.exec())
        return fail(kind.lastError(), kEFail);
    // If the name is overloaded, the first row found decides between procedure and function.
    if (!kind.next()) {
        RecordError(kItemNotFound, L"找不到存储过程：" + m_StrCommand);
        return false;
    }
    const bool bProcedure = kind.value(0).toString() == QLatin1String("p");
    // Ends the lookup before the routine itself runs on the same connection.
    kind.finish();
    QStringList args;
    if (bProcedure) {
        // PostgreSQL cannot prepare CALL: each value is written as the driver's own binding
        // writes it (quoted and escaped by the driver), an output one as NULL.
        QSqlDriver* pDriver = impl.m_Db.driver();
        for (const T_DbParam& p : aParams) {
            if (p.m_iDirection == EDPDReturnValue)
                continue;
            const QVariant v = p.m_iDirection == EDPDOutput ? NullOfType(p.m_iType) : BoundOf(p.m_Value);
            // The field takes the value's type, by which the driver chooses how to write it: an
            // integer stays bare, text is quoted and a null becomes NULL. An input of 5 followed
            // by an output gives CALL calc(5, NULL).
            QSqlField field(QString(), v.metaType());
            field.setValue(v);
            args << pDriver->formatValue(field);
        }
        if (!q.exec(QStringLiteral("CALL ") + StrRoutine + QLatin1Char('(') + args.join(QStringLiteral(", ")) +
                    QLatin1Char(')')))
            return fail(q.lastError(), kEFail);
    } else {
        // A function takes its input parameters; its OUT ones are columns of the result.
        for (const T_DbParam& p : aParams) {
            if (p.m_iDirection == EDPDInput || p.m_iDirection == EDPDInputOutput)
                args << QStringLiteral("?");
        }
        if (!q.prepare(QStringLiteral("SELECT * FROM ") + StrRoutine + QLatin1Char('(') +
                       args.join(QStringLiteral(", ")) + QLatin1Char(')')))
            return fail(q.lastError(), kEFail);
        // The same test as for the marks above; the two loops must pick the same parameters in the
        // same order, or values and marks would not line up.
        for (const T_DbParam& p : aParams) {
            if (p.m_iDirection == EDPDInput || p.m_iDirection == EDPDInputOutput)
                q.addBindValue(BoundOf(p.m_Value));
        }
        if (!q.exec())
            return fail(q.lastError(), kEFail);
    }
    if (!ReadResults(q, set)) {
        const QSqlError e = q.lastError();
        set = T_RecordSetImpl();
        return fail(e, kEFail);
    }
    // The output values from the first row: a procedure's by position, a function's by name; a
    // function's scalar result (its column bears the function's name) is the return value.
    const QVariantList* pRow = set.m_aRows.empty() ? nullptr : &set.m_aRows.front();
    size_t iColumn = 0;
    const QString StrFunction = name.captured(2).toLower();
    // Parameters that receive nothing, for lack of a row or a matching column, become null, so a
    // value from an earlier call cannot be taken for a new one. A return parameter of a procedure
    // ends up null as well, as a procedure returns no such value.
    for (T_DbParam& p : aParams) {
        if (p.m_iDirection == EDPDInput)
            continue;
        QVariant v;
        if (pRow && bProcedure && p.m_iDirection != EDPDReturnValue) {
            if (iColumn < size_t(pRow->size()))
                v = (*pRow)[qsizetype(iColumn)];
            // Advances for each output parameter even past the end of the row, so that a
            // parameter's place always stands for the same column.
            ++iColumn;
        } else if (pRow && !bProcedure) {
            const QString StrColumn = p.m_iDirection == EDPDReturnValue ? StrFunction : ColumnNameOf(p.m_StrName);
            for (size_t i = 0; i < set.m_aColumns.size(); ++i) {
                if (set.m_aColumns[i] == StrColumn)
                    v = (*pRow)[qsizetype(i)];
            }
        }
        p.m_Value = ValueOfType(v, p.m_iDirection == EDPDReturnValue ? long(EDDTInteger) : p.m_iType);
    }
    return true;
}

// Turns the SELECT that would pick a row into an UPDATE of one field in that row. aKeys fill the
// '?' marks of the SELECT's own tail in order. False covers bad arguments, a statement of another
// shape, a failed update and no row found; the last error text is not changed.
bool CDataBase::WriteBlob(LPCTSTR pszSql, LPCTSTR pszField, const BYTE* pBytes, long iCount,
                          const std::vector<CDbValue>& aKeys)
{
    T_DataBaseImpl& impl = *m_pImpl;
    if (!IsOpen() || iCount < 0 || (!pBytes && iCount > 0))
        return false;
    // "SELECT ... FROM table [the rest]": the first row the rest picks gets the bytes.
    static const QRegularExpression select(
        QStringLiteral("^\\s*SELECT\\s+.+?\\s+FROM\\s+((?:[A-Za-z_][A-Za-z0-9_]*\\.)?[A-Za-z_][A-Za-z0-9_]*)(\\s.*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = select.match(DbText(CString(pszSql ? pszSql : L"")));
    const QString StrField = DbText(CString(pszField ? pszField : L""));
    // The tail is copied into the new statement, so a ';' anywhere in it, even inside a literal,
    // is refused, and the field must be a plain name without a table in front.
    if (!m.hasMatch() || m.captured(2).contains(QLatin1Char(';')) || !IdentifierPattern().match(StrField).hasMatch() ||
        StrField.contains(QLatin1Char('.')))
        return false;
    const QString StrTable = m.captured(1);
    const QString StrRest = m.captured(2);
    const QVariant Bytes(QByteArray(reinterpret_cast<const char*>(pBytes), qsizetype(iCount)));
    QString StrSql;
    bool bBytesFirst = true;
    switch (GetDialect()) {
    case EDDSqlite:
        // SELECT Photo FROM Staff WHERE Id = ? becomes UPDATE Staff SET Photo = ? WHERE rowid =
        // (SELECT rowid FROM Staff WHERE Id = ? LIMIT 1). The three texts are passed to arg in one
        // call, which replaces in a single pass, so a "%1" in the tail, as in LIKE '%1', is left
        // alone.
        StrSql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = (SELECT rowid FROM %1%3 LIMIT 1)")
                     .arg(StrTable, StrField, StrRest);
        break;
    case EDDPostgres:
        // ctid is PostgreSQL's physical row address; it serves here because it is read and used
        // within the same statement.
        StrSql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE ctid = (SELECT ctid FROM %1%3 LIMIT 1)")
                     .arg(StrTable, StrField, StrRest);
        break;
    case EDDSqlServer:
        StrSql = QStringLiteral("WITH c AS (SELECT TOP (1) * FROM %1%3) UPDATE c SET %2 = ?").arg(StrTable, StrField, StrRest);
        // In this form the tail stands before the SET, so its key marks come first and the bytes
        // must be bound last.
        bBytesFirst = false;
        break;
    default: return false;
    }
    QSqlQuery q(impl.m_Db);
    if (!q.prepare(StrSql))
        return false;
    if (bBytesFirst)
        q.addBindValue(Bytes);
    for (const CDbValue& v : aKeys)
        q.addBindValue(BoundOf(v));
    if (!bBytesFirst)
        q.addBindValue(Bytes);
    // A tail that picks no row updates nothing without an error, so the number of rows is tested
    // too.
    return q.exec() && q.numRowsAffected() == 1;
}

// The returned handle shares this object's connection; let go of it before this object is closed
// or reopened, since removing the connection expects no other handles. While closed an invalid
// handle is returned.
QSqlDatabase CDataBase::GetConnection() const
{
    return IsOpen() ? m_pImpl->m_Db : QSqlDatabase();
}

bool CDataBase::BeginTransaction()
{
    T_DataBaseImpl& impl = *m_pImpl;
    // The flag is set only after the driver has really begun a transaction.
    if (IsOpen() && impl.m_Db.transaction()) {
        impl.m_bInTransaction = true;
        return true;
    }
    impl.m_LastError = IsOpen() ? impl.m_Db.lastError()
                                : QSqlError(QStringLiteral("connection closed"), QString(), QSqlError::ConnectionError);
    CString StrText;
    StrText.Format(L"ADO 错误：0x%8x，%s", unsigned(kEFail), DbCString(impl.m_LastError.text()).GetString());
    m_StrLastError = StrText;
    // A reopened connection has no transaction; the caller gets false and has to begin again.
    if (IsConnectionLost())
        Reconnect(false, &StrText);
    return false;
}

bool CDataBase::CommitTransaction()
{
    T_DataBaseImpl& impl = *m_pImpl;
    // Also false when the connection was reopened or closed since the start, because Close clears
    // the flag: the earlier statements were lost with the old connection, and the caller must not
    // take them as committed.
    if (!impl.m_bInTransaction)
        return false;
    impl.m_bInTransaction = false;
    if (impl.m_Db.commit())
        return true;
    // Copied before the rollback, whose own outcome could replace the driver's last error.
    impl.m_LastError = impl.m_Db.lastError();
    CString StrText;
    StrText.Format(L"ADO 错误：0x%8x，%s", unsigned(kEFail), DbCString(impl.m_LastError.text()).GetString());
    m_StrLastError = StrText;
    // A failed commit may leave the transaction open on the server; the rollback ends it so that
    // later statements do not run inside it.
    impl.m_Db.rollback();
    if (IsConnectionLost())
        Reconnect(false, &StrText);
    return false;
}

// Does nothing when no transaction is running, so it can be called on any error path, after a
// failed commit too.
void CDataBase::RollbackTransaction()
{
    T_DataBaseImpl& impl = *m_pImpl;
    if (!impl.m_bInTransaction)
        return;
    impl.m_bInTransaction = false;
    if (IsOpen())
        impl.m_Db.rollback();
}

// ---- the record set -------------------------------------------------------------------------

CRecordSet::CRecordSet() : m_pImpl(std::make_unique<T_RecordSetImpl>()) {}

// Defined here because the unique_ptr member needs the complete T_RecordSetImpl to delete it.
CRecordSet::~CRecordSet() = default;

void CRecordSet::RecordError(unsigned long hr, const CString& StrDescription)
{
    CString s;
    s.Format(L"ADO 错误：0x%8x，%s", unsigned(hr), StrDescription.GetString());
    m_StrLastError = s;
}

bool CRecordSet::Close()
{
    if (IsOpen()) {
        m_pImpl->m_bOpen = false;
        m_pImpl->m_aColumns.clear();
        m_pImpl->m_aRows.clear();
        m_pImpl->m_iPos = 0;
        m_pImpl->m_aMore.clear();
    }
    return true;
}

bool CRecordSet::IsOpen() const { return m_pImpl->m_bOpen; }

void CRecordSet::MoveFirst()
{
    if (!IsOpen()) {
        RecordError(kConnectionClosed, L"记录集未打开");
        return;
    }
    // On a set without rows this is also the end, so IsEOF must still be asked before reading a
    // field.
    m_pImpl->m_iPos = 0;
}

void CRecordSet::MoveNext()
{
    // At the end, or on a closed set, the position stays put and an error is recorded, so the
    // index never passes the number of rows.
    if (IsEOF()) {
        RecordError(kNoCurrentRecord, L"当前记录不存在");
        return;
    }
    ++m_pImpl->m_iPos;
}

// A closed set counts as at its end, so a loop that tests IsEOF, reads and calls MoveNext also
// copes with a statement that failed.
bool CRecordSet::IsEOF() const
{
    return !IsOpen() || m_pImpl->m_iPos >= m_pImpl->m_aRows.size();
}

long CRecordSet::GetRecordCount() const
{
    // Counts all rows of the current result set, wherever the position stands.
    return IsOpen() ? long(m_pImpl->m_aRows.size()) : 0;
}

// Replaces the current rows with the next stored result set and goes to its first row. The earlier
// rows cannot be reached again, and when none is left the set is closed and false returned.
bool CRecordSet::NextRecordset()
{
    T_RecordSetImpl& set = *m_pImpl;
    if (!set.m_bOpen || set.m_aMore.empty()) {
        Close();
        // Cleared separately because Close does nothing on a set that is already closed.
        set.m_aMore.clear();
        return false;
    }
    set.m_aColumns = std::move(set.m_aMore.front().m_aColumns);
    set.m_aRows = std::move(set.m_aMore.front().m_aRows);
    set.m_aMore.pop_front();
    set.m_iPos = 0;
    return IsOpen();
}

namespace {

// The named field of the current row, or null with the error recorded.
const QVariant* FieldOf(const T_RecordSetImpl& set, LPCTSTR pszField, unsigned long& hr, CString& StrError)
{
    if (!set.m_bOpen || set.m_iPos >= set.m_aRows.size()) {
        hr = kNoCurrentRecord;
        StrError = L"当前记录不存在";
        return nullptr;
    }
    // Names are compared in lower case and the first of several equal columns is taken. The
    // returned pointer reaches into the stored rows, so it holds only until the set is closed or
    // moved to its next result.
    const QString StrName = QString::fromWCharArray(pszField ? pszField : L"").toLower();
    for (size_t i = 0; i < set.m_aColumns.size(); ++i) {
        if (set.m_aColumns[i] == StrName)
            return &set.m_aRows[set.m_iPos][int(i)];
    }
    hr = kItemNotFound;
    StrError.Format(L"没有名为“%s”的字段", pszField ? pszField : L"");
    return nullptr;
}

}  // namespace

// Looks up pszField in the enclosing method and makes that method return false, with the error
// recorded, when there is no current row or no such field. It declares hr and StrError, so it can
// stand once per scope, and the method must return bool.
#define RECORDSET_FIELD(v)                                      \
    unsigned long hr = 0;                                       \
    CString StrError;                                           \
    const QVariant* v = FieldOf(*m_pImpl, pszField, hr, StrError); \
    if (!v) {                                                   \
        RecordError(hr, StrError);                              \
        return false;                                           \
    }

// Gives the size in bytes: text counts two per UTF-16 unit, so "abc" gives 6. Null gives 0, as
// empty text does, and -1 means there was no current row or no such field.
long CRecordSet::GetFieldActualSize(LPCTSTR pszField)
{
    unsigned long hr = 0;
    CString StrError;
    const QVariant* v = FieldOf(*m_pImpl, pszField, hr, StrError);
    if (!v) {
        RecordError(hr, StrError);
        return -1;
    }
    if (v->isNull())
        return 0;
    const int id = v->typeId();
    if (id == QMetaType::QByteArray)
        return long(v->toByteArray().size());
    if (id == QMetaType::QString)
        return long(v->toString().size() * 2);
    if (id == QMetaType::Bool)
        return 2;
    if (IsRealType(id) || IsDateType(id) || id == QMetaType::LongLong || id == QMetaType::ULongLong)
        return 8;
    return 4;
}

bool CRecordSet::GetByteField(LPCTSTR pszField, BYTE& value)
{
    value = 0;
    RECORDSET_FIELD(v)
    if (v->isNull())
        return true;
    // True is stored as 1 here, not as the -1 of IntegerOf. Other values keep their low eight
    // bits, so 300 gives 44.
    value = v->typeId() == QMetaType::Bool ? BYTE(v->toBool() ? 1 : 0) : BYTE(IntegerOf(*v) & 0xFF);
    return true;
}

bool CRecordSet::GetShortField(LPCTSTR pszField, short& value)
{
    value = 0;
    RECORDSET_FIELD(v)
    if (v->isNull())
        return true;
    // Keeps the low 16 bits and reads them as signed, so 70000 gives 4464. A null leaves 0 and
    // still returns true, as in the other numeric getters.
    value = short(uint16_t(IntegerOf(*v) & 0xFFFF));
    return true;
}

bool CRecordSet::GetIntField(LPCTSTR pszField, int& value)
{
    value = 0;
    RECORDSET_FIELD(v)
    if (v->isNull())
        return true;
    value = int(int32_t(uint32_t(IntegerOf(*v))));
    return true;
}

bool CRecordSet::GetLongField(LPCTSTR pszField, long& value)
{
    value = 0;
    RECORDSET_FIELD(v)
    if (v->isNull())
        return true;
    // Cut to 32 bits and widened again with its sign, so the result is the same where long has 64
    // bits: 4294967295 gives -1.
    value = long(int32_t(uint32_t(IntegerOf(*v))));
    return true;
}

bool CRecordSet::GetDoubleField(LPCTSTR pszField, double& value)
{
    value = 0;
    RECORDSET_FIELD(v)
    if (v->isNull())
        return true;
    value = RealOf(*v);
    return true;
}

bool CRecordSet::GetDecimalField(LPCTSTR pszField, T_DbDecimal& value)
{
    value = T_DbDecimal();
    RECORDSET_FIELD(v)
    if (v->isNull())
        return true;
    if (IsIntegerType(v->typeId())) {
        const qint64 i = v->toLongLong();
        value.sign = i < 0 ? 0x80 : 0;
        // The negation is done on unsigned numbers because the lowest 64-bit integer has no
        // positive counterpart: -9223372036854775808 gives the magnitude 9223372036854775808.
        value.Lo64 = i < 0 ? uint64_t(0) - uint64_t(i) : uint64_t(i);
        return true;
    }
    // Values that are not integers, decimal text included, come through a double.
    value = T_DbDecimal::FromDouble(RealOf(*v));
    return true;
}

// A null returns true with status EDDSNull and leaves date untouched, so read the status before
// the date. A value that is neither a date nor readable date text returns false and changes
// neither.
bool CRecordSet::GetDateField(LPCTSTR pszField, double& date, E_DbDateStatus& status)
{
    RECORDSET_FIELD(v)
    if (v->isNull()) {
        status = EDDSNull;
        return true;
    }
    QDateTime t;
    if (IsDateType(v->typeId()))
        t = DateTimeOf(*v);
    else if (v->typeId() == QMetaType::QString)
        t = DateTimeOfText(v->toString());
    if (!t.isValid())
        return false;
    date = DayNumberOf(t);
    status = EDDSValid;
    return true;
}

bool CRecordSet::GetBoolField(LPCTSTR pszField, bool& value)
{
    value = false;
    RECORDSET_FIELD(v)
    if (v->isNull())
        return true;
    if (v->typeId() == QMetaType::Bool) {
        value = v->toBool();
        return true;
    }
    if (IsIntegerType(v->typeId())) {  // drivers without a Boolean type store 0 and 1
        value = v->toLongLong() != 0;
        return true;
    }
    // Reals, text and other types are not interpreted: value stays false, and no error text is
    // recorded for them.
    return false;
}

// The result depends on the column: 1 for text whatever its length, the number of bytes copied for
// binary data, 0 for empty binary data, and -1 for a missing field, a bad buffer or another type.
// Longer content is cut to iLength.
long CRecordSet::GetStringField(LPCTSTR pszField, wchar_t* pszBuffer, long iLength)
{
    unsigned long hr = 0;
    CString StrError;
    const QVariant* v = FieldOf(*m_pImpl, pszField, hr, StrError);
    if (!v) {
        RecordError(hr, StrError);
        return -1;
    }
    if (!pszBuffer || iLength < 0)
        return -1;
    if (v->typeId() == QMetaType::QString) {
        const std::wstring w = v->toString().toStdWString();
        const long n = std::min<long>(iLength, long(w.size()));
        std::wmemcpy(pszBuffer, w.data(), size_t(n));
        // The terminator comes after up to iLength characters, so the buffer must have room for
        // iLength + 1.
        pszBuffer[n] = 0;
        // Fixed-width character columns arrive padded with blanks; "AB  " is returned as "AB".
        // Blanks that belong to the value go as well.
        for (long i = n - 1; i >= 0 && pszBuffer[i] == L' '; --i)
            pszBuffer[i] = 0;
        return 1;
    }
    if (v->typeId() == QMetaType::QByteArray) {
        const QByteArray a = v->toByteArray();
        if (a.isEmpty())
            return 0;
        const long n = std::min<long>(iLength, long(a.size()));
        std::memcpy(pszBuffer, a.constData(), size_t(n));
        pszBuffer[n] = 0;
        return n;
    }
    return -1;
}

// Serves text columns only: a number or date returns false and leaves StrValue as it was, without
// an error recorded. Trailing blanks are removed as in the buffer form.
bool CRecordSet::GetStringField(LPCTSTR pszField, CString& StrValue)
{
    RECORDSET_FIELD(v)
    if (v->typeId() != QMetaType::QString)
        return false;
    StrValue = DbCString(v->toString());
    StrValue.TrimRight(L' ');
    return true;
}
