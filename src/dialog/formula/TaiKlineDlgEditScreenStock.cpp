#include "dialog/formula/TaiKlineDlgEditScreenStock.h"

#include "indicalc/FormulaLib.h"

IMPLEMENT_DYNAMIC(CTaiKlineDlgEditScreenStock, CDialogEx)

const UINT CTaiKlineDlgEditScreenStock::s_aRowIds[kPageRows][ECCount] = {
    {1068, 1034, 1038, 1043, 1048},
    {1024, 1037, 1039, 1044, 1049},
    {1026, 1033, 1040, 1045, 1050},
    {1032, 1036, 1042, 1046, 1051},
};
const UINT CTaiKlineDlgEditScreenStock::s_aShowIds[kPageRows] = {1955, 1956, 1957, 1958};
const UINT CTaiKlineDlgEditScreenStock::s_aColorIds[kPageRows] = {1951, 1952, 1953, 1954};
const UINT CTaiKlineDlgEditScreenStock::s_aLineIds[kLineEdits] = {1035, 1041, 1047, 1052, 1053, 1054, 1055};
const UINT CTaiKlineDlgEditScreenStock::s_aExtraYIds[kExtraYEdits] = {1056, 1057, 1059, 1061};

CTaiKlineDlgEditScreenStock::CTaiKlineDlgEditScreenStock(CFormulaLib* pLib, const CFormularContent* pContent,
                                                         CWnd* pParent)
    : CDialogEx(IDD, pParent), m_pLib(pLib)
{
    CFormularContent empty;
    const CFormularContent& source = pContent ? *pContent : empty;
    m_pOriginal.reset(source.Clone());
    m_pContent.reset(source.Clone());
}

CTaiKlineDlgEditScreenStock::~CTaiKlineDlgEditScreenStock() = default;

BEGIN_MESSAGE_MAP(CTaiKlineDlgEditScreenStock, CDialogEx)
END_MESSAGE_MAP()

BOOL CTaiKlineDlgEditScreenStock::OnInitDialog()
{
    return CDialogEx::OnInitDialog();
}

void CTaiKlineDlgEditScreenStock::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
}

void CTaiKlineDlgEditScreenStock::OnOK() {}
BOOL CTaiKlineDlgEditScreenStock::PreTranslateMessage(MSG* pMsg) { return CDialogEx::PreTranslateMessage(pMsg); }
BOOL CTaiKlineDlgEditScreenStock::TestFormula(bool) { return FALSE; }
void CTaiKlineDlgEditScreenStock::OnTestFormula() {}
void CTaiKlineDlgEditScreenStock::OnInsertFunction() {}
void CTaiKlineDlgEditScreenStock::OnSelectPeriods() {}
void CTaiKlineDlgEditScreenStock::OnMainChart() {}
void CTaiKlineDlgEditScreenStock::OnSubChart() {}
void CTaiKlineDlgEditScreenStock::OnProtect() {}
void CTaiKlineDlgEditScreenStock::OnPageChanging(NMHDR*, LRESULT*) {}
void CTaiKlineDlgEditScreenStock::OnPageChanged(NMHDR*, LRESULT*) {}
void CTaiKlineDlgEditScreenStock::OnFormulaChange() {}
HBRUSH CTaiKlineDlgEditScreenStock::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT n) { return CDialogEx::OnCtlColor(pDC, pWnd, n); }
void CTaiKlineDlgEditScreenStock::OnSize(UINT nType, int cx, int cy) { CDialogEx::OnSize(nType, cx, cy); }
BOOL CTaiKlineDlgEditScreenStock::OnHelpInfo(HELPINFO*) { return TRUE; }
void CTaiKlineDlgEditScreenStock::StorePage() {}
void CTaiKlineDlgEditScreenStock::ShowPage(int) {}
void CTaiKlineDlgEditScreenStock::FillTableFromContent() {}
void CTaiKlineDlgEditScreenStock::ColourFormulaText() {}
void CTaiKlineDlgEditScreenStock::SetParamFailure(int, int, const CString&) {}
void CTaiKlineDlgEditScreenStock::ShowFailureInText(int) {}
CString CTaiKlineDlgEditScreenStock::CheckParamName(const CString&) { return CString(); }
bool CTaiKlineDlgEditScreenStock::IsNumberText(const CString&) { return false; }
float CTaiKlineDlgEditScreenStock::ParseNumber(const CString&) { return 0; }
CString CTaiKlineDlgEditScreenStock::FormatNumber(float) { return CString(); }
CString CTaiKlineDlgEditScreenStock::BreakLines(const CString& s) { return s; }
CString CTaiKlineDlgEditScreenStock::InsertTextOf(const CString&) { return CString(); }
float CTaiKlineDlgEditScreenStock::SavedDefault(const CString&, float, float, float d) { return d; }
