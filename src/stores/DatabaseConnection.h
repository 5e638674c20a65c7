// The user's profit/loss database: one connection, opened on first use. The file is an SQLite
// database in the user's private folder, created with its tables when it is missing; a file
// that is not a database is refused (the connection stays closed and the file untouched).
// UI thread.
#pragma once

#include "stores/DataBase.h"

class CDatabaseConnection {
public:
    virtual ~CDatabaseConnection();

    static CDatabaseConnection* Instance();

    // The open database, or null when it cannot be opened (each call until a success tries again).
    CDataBase* GetDatabase();
    // Opens the file of the logged-in user; the outcome is the opened flag.
    void Open();
    bool Connect(const CString& StrPath, const CString& StrPassword, long iOptions = -1);
    bool IsOpened() const { return m_bOpened; }

    // The connection string of a database file (the password part only when there is one).
    static CString ConnectionStringOf(const CString& StrPath, const CString& StrPassword);
    // The database password setting ([Database] ProfitLossPassword of the profile).
    static CString GetPasswordSetting();

    // Closes and forgets the database (a user change, tests).
    void Reset();

protected:
    CDatabaseConnection() = default;

private:
    bool CreateTables();

    CDataBase* m_pDataBase = nullptr;
    bool m_bOpened = false;
};
