#include "export/ExcelExport.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/FileUtil.h"
#include "commonlib/NumberFormat.h"
#include "commonlib/PathFactory.h"
#include "export/ExportHelpers.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Language.h"
#include "afxdlgs.h"

#include <ctime>

namespace {

CString ExcelExportTr(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// A deal-type mark that is not an ordinary automatched deal (none, blank, or one matched at
// the ask or the bid): odd lots, off-exchange and auction deals and the like.
bool ExcelSpecialDeal(const CTick& Tick)
{
    const wchar_t cType = wchar_t(Tick.m_dwFlag & 0xFF);
    return cType != 0 && cType != L' ' && cType != L'A' && cType != L'B';
}

// A trade type that is none of the ordinary ones: with it BeTMarkedTick answers by the market.
constexpr int kExcelSpecialTradeType = -1;

}  // namespace

CString ExcelExportUserName()
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return pDoc && pDoc->m_pAbsCenterManager ? pDoc->m_pAbsCenterManager->GetUserName() : CString();
}

CString GetExcelExportFolder(const CString& StrUserName)
{
    if (StrUserName.IsEmpty())
        return CString();
    const CString StrFolder = CPathFactory::GetPrivateExcelPath(StrUserName);
    return !StrFolder.IsEmpty() && _tcheck_if_mkdir(StrFolder.GetString()) ? StrFolder : CString();
}

bool AskExcelExportPath(const CString& StrProposedName, const CString& StrFilter, const CString& StrUserName,
                        CString& StrPath)
{
    const CString StrFolder = GetExcelExportFolder(StrUserName);
    // The classic dialog, no option flags: no overwrite question, the chosen file is replaced.
    CFileDialog Dlg(FALSE, L"xlsx", StrProposedName, 0, StrFilter, AfxGetMainWnd(), 0, FALSE);
    if (!StrFolder.IsEmpty())
        Dlg.m_ofn.lpstrInitialDir = StrFolder.GetString();
    if (Dlg.DoModal() != IDOK)
        return false;
    StrPath = Dlg.GetPathName();
    return !StrPath.IsEmpty();
}

bool SaveExcelExport(const excel::_Workbook& Book, const CString& StrPath)
{
    CString StrError;
    if (!Book.SaveAs(StrPath, &StrError)) {
        TipsMessage(LgConvertTS(L"导出失败 ") + StrPath, MB_ICONERROR);
        return false;
    }
    TipsMessageBoxEx(::GetActiveWindow(), ExcelExportTr(L"IoViewShare_1894_0", L"导出EXCEL成功."), nullptr, MB_OK, true,
                     nullptr);
    return true;
}

CString TimeSaleNature(const CTick& Tick, int iMarketId)
{
    // Our deals carry the exchange's deal-type mark, not a numeric trade type: only a deal of a
    // special kind is marked "T", and only in the markets that mark them.
    if (ExcelSpecialDeal(Tick) && BeTMarkedTick(kExcelSpecialTradeType, iMarketId))
        return L"T";
    if (Tick.m_eTradeKind == ETKSell)
        return L"B";
    if (Tick.m_eTradeKind == ETKBuy)
        return L"A";
    return CString();
}

void FillTimeSaleSheet(excel::_Worksheet& Sheet, const CMerch& Merch, const CTickArray& aTicks,
                       const CString& StrCaption, DWORD dwShortNumber)
{
    Sheet.SetHorizontalAlignment(excel::kAlignCenter);
    Sheet.SetItem(1, 1, ExcelExportTr(L"IoViewShare_1546_0", L"代码") + Merch.GetCode());
    Sheet.SetItem(1, 2, ExportMerchName(&Merch));
    Sheet.SetItem(1, 3, StrCaption);
    Sheet.SetItem(2, 1, ExcelExportTr(L"IoViewTimeSale_609_0", L"时间"));
    Sheet.SetItem(2, 2, ExcelExportTr(L"IoViewTimeSale_700_0", L"性质"));
    Sheet.SetItem(2, 3, ExcelExportTr(L"IoViewTimeSale_622_0", L"价格"));
    Sheet.SetItem(2, 4, ExcelExportTr(L"IoViewTimeSale_629_0", L"单量"));
    const int iDecimals = Merch.m_MerchInfo.m_iSaveDec;
    for (INT_PTR i = 0; i < aTicks.GetSize(); ++i) {
        const CTick& Tick = aTicks[i];
        const long lRow = long(i) + 3;
        if (Tick.m_TimeCurrent.GetTime().GetTime() <= 0)
            continue;  // the row stays empty; the next tick keeps its own row
        tm Tm{};
        GetMarketTm(Tick.m_TimeCurrent.GetTime(), &Tm);
        CString StrTime;
        StrTime.Format(L"%02d:%02d", Tm.tm_hour, Tm.tm_min);
        Sheet.SetItem(lRow, 1, StrTime);
        Sheet.SetItem(lRow, 2, TimeSaleNature(Tick, Merch.GetMarketId()));
        Sheet.SetItem(lRow, 3, Float2String(Tick.m_fPrice, iDecimals, false, true, false));
        Sheet.SetItem(lRow, 4, Float2DelvoString2(dwShortNumber != 0, Tick.m_fVolume, 0, true, false));
    }
}
