#include "stores/DatabaseConnection.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/PathFactory.h"

#include "shlwapi.h"

#include <algorithm>

namespace {

// The tables of the profit/loss records: transactions, holdings and closed positions.
const wchar_t* const kCreateTables[] = {
    L"CREATE TABLE IF NOT EXISTS tabTransaction (ID INTEGER PRIMARY KEY AUTOINCREMENT, TrnsGuid TEXT, "
    L"ProductCode TEXT NOT NULL, StrDateTime TEXT, BuyOrSell INTEGER DEFAULT 0, StickNums INTEGER DEFAULT 0, "
    L"BuyValue REAL DEFAULT 0, HandValue REAL DEFAULT 0, HandLV REAL DEFAULT 0, PayValue REAL DEFAULT 0, "
    L"GetValue REAL DEFAULT 0, DesText TEXT, ExchangeRate REAL DEFAULT 1, UnitHandValue REAL DEFAULT 0, "
    L"HandMode INTEGER DEFAULT 0, MinHandValue REAL DEFAULT 0, StampTaxLV REAL DEFAULT 0)",
    L"CREATE TABLE IF NOT EXISTS tabHoldings (ProductCode TEXT NOT NULL, StickNums INTEGER DEFAULT 0, "
    L"PayValue REAL DEFAULT 0, ReserveValue REAL DEFAULT 0, BlanValue REAL DEFAULT 0, BuyValue REAL DEFAULT 0, "
    L"MarkValue REAL DEFAULT 0, WinValue REAL DEFAULT 0, BadValue REAL DEFAULT 0, ExtraText TEXT, "
    L"HandMode INTEGER DEFAULT 0, ExchangeRate REAL DEFAULT 1)",
    L"CREATE TABLE IF NOT EXISTS tabProfitLoss (ProductCode TEXT NOT NULL, StickNums INTEGER DEFAULT 0, "
    L"PayValue REAL DEFAULT 0, SellValue REAL DEFAULT 0, ProfitlossValue REAL DEFAULT 0, "
    L"BuyHandValue REAL DEFAULT 0, SellHandValue REAL DEFAULT 0, FlValue REAL DEFAULT 0, StrDateTime TEXT, "
    L"TrnsID INTEGER DEFAULT 0)",
};

}  // namespace

CDatabaseConnection::~CDatabaseConnection()
{
    delete m_pDataBase;
    m_pDataBase = nullptr;
    m_bOpened = false;
}

CDatabaseConnection* CDatabaseConnection::Instance()
{
    static CDatabaseConnection s_Instance;
    return &s_Instance;
}

CDataBase* CDatabaseConnection::GetDatabase()
{
    if (!m_bOpened)
        Open();
    return m_bOpened ? m_pDataBase : nullptr;
}

CString CDatabaseConnection::GetPasswordSetting()
{
    CWinApp* pApp = AfxGetApp();
    return pApp ? pApp->GetProfileString(L"Database", L"ProfitLossPassword", L"qkvt7395") : CString(L"qkvt7395");
}

void CDatabaseConnection::Open()
{
    if (!m_pDataBase)
        m_pDataBase = new CDataBase;
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    CAbsCenterManager* pCenter = pDoc ? pDoc->m_pAbsCenterManager : nullptr;
    if (!pCenter)
        return;
    const CString StrPath = CPathFactory::GetProfitLossDbPath(pCenter->GetUserName());
    if (StrPath.IsEmpty())
        return;
    m_bOpened = Connect(StrPath, GetPasswordSetting(), -1);
}

CString CDatabaseConnection::ConnectionStringOf(const CString& StrPath, const CString& StrPassword)
{
    CString s = L"Provider=Microsoft.Jet.OLEDB.4.0; Data Source=" + StrPath;
    if (!StrPassword.IsEmpty())
        s += L"; Jet OLEDB:Database Password=" + StrPassword + L";";
    return s;
}

bool CDatabaseConnection::Connect(const CString& StrPath, const CString& StrPassword, long iOptions)
{
    if (!m_pDataBase)
        return false;
    // A new user's folder may not be there yet.
    const int iSlash = std::max(StrPath.ReverseFind(L'/'), StrPath.ReverseFind(L'\\'));
    if (iSlash > 0)
        SHCreateDirectoryExW(nullptr, StrPath.Left(iSlash), nullptr);
    m_pDataBase->SetConnectionString(ConnectionStringOf(StrPath, StrPassword));
    if (!m_pDataBase->Open(iOptions))
        return false;
    if (!CreateTables()) {
        m_pDataBase->Close();
        return false;
    }
    return true;
}

bool CDatabaseConnection::CreateTables()
{
    for (const wchar_t* pszSql : kCreateTables) {
        if (!m_pDataBase->Execute(pszSql))
            return false;
    }
    return true;
}

void CDatabaseConnection::Reset()
{
    delete m_pDataBase;
    m_pDataBase = nullptr;
    m_bOpened = false;
}
