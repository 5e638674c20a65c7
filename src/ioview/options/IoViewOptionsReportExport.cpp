// The options T-quote view: the data export. The view first asks for fresh prices of every
// contract of the chain, so that the file holds current values and not only the cells that
// were painted; then it writes the grid as shown (title line, the two header rows, one line
// per strike) into a CSV file the user names.
#include "ioview/options/IoViewOptionsReport.h"

#include "app/AppServices.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/FileUtil.h"
#include "ctrlpack/ButtonSTMain.h"
#include "export/ExportHelpers.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "afxdlgs.h"

#include <cfloat>

namespace {

// Stops the wait for prices that never come (the button would stay disabled for ever).
void CALLBACK OptionsExportWaitProc(HWND hWnd, UINT, UINT_PTR nIDEvent, DWORD)
{
    ::KillTimer(hWnd, nIDEvent);
    if (auto* pView = dynamic_cast<CIoViewOptionsReport*>(CWnd::FromHandlePermanent(hWnd)))
        pView->OnExportWaitTimeout();
}

}  // namespace

CString CIoViewOptionsReport::GetExportBaseName() const
{
    return m_OptionChain.m_StrInputUsed + L"(" + m_OptionChain.m_StrMonth + L")";
}

CString CIoViewOptionsReport::GetExportTitle() const
{
    CString Str = LgConvertTS(L"期权数据 - ");
    Str += LgConvertTS(m_iShowMode == kModeAnalysis ? L"分析模式" : L"标准模式");
    Str += L" - ";
    Str += GetExportBaseName();
    return Str;
}

CString CIoViewOptionsReport::MakeExportFileName(const CString& StrBase, const CTime& Time)
{
    CString Str = StrBase + ExportTimeText(Time, true) + L".csv";
    // The code is the user's text: it must not lead the proposed name into another folder.
    RemoveFileNameSpecSym(Str);
    return Str;
}

void CIoViewOptionsReport::AddExportGridLines(CGridCtrl& Grid, CCsvTextWriter& Writer)
{
    const int iRows = Grid.GetRowCount();
    const int iCols = Grid.GetColumnCount();
    std::vector<CString> aFields;
    for (int r = 0; r < iRows; ++r) {
        aFields.clear();
        for (int c = 0; c < iCols; ++c) {
            float fCompare = FLT_MAX;
            CString StrText = Grid.GetShownItemText(r, c, &fCompare);
            // A positive value's sign is decoration; only a sign leading the text is dropped.
            if (fCompare > 0.f && fCompare != FLT_MAX)
                StrText.TrimLeft(L"-+");
            ConvertCSVFormat(StrText, 0);
            aFields.push_back(StrText);
        }
        Writer.AddLine(aFields);
    }
}

void CIoViewOptionsReport::SetExportButtonEnabled(bool bEnable)
{
    if (m_pBtnExport)
        m_pBtnExport->SetEnable(bEnable ? TRUE : FALSE);
}

void CIoViewOptionsReport::OnBtnExport()
{
    if (m_bExportPending)
        return;  // one export at a time
    m_bExportPending = 1;
    CArray<CMerch*, CMerch*> aMerchs;
    GetChainMerchs(aMerchs);
    CReqNodeArray aNodes;
    bool bSent = false;
    CRequestService* pService = m_pAbsCenterManager ? m_pAbsCenterManager->GetRequestService() : nullptr;
    if (pService && aMerchs.GetSize() > 0) {
        CMmiReqRealtimePrice Req;
        Req.m_iMarketId = aMerchs[0]->m_MerchInfo.m_iMarketId;
        Req.m_StrMerchCode = aMerchs[0]->m_MerchInfo.m_StrMerchCode;
        for (INT_PTR i = 1; i < aMerchs.GetSize(); ++i)
            Req.m_aMerchMore.Add(CMerchKey(aMerchs[i]->m_MerchInfo.m_iMarketId, aMerchs[i]->m_MerchInfo.m_StrMerchCode));
        bSent = pService->RequestData(Req, aNodes, 0, -1) && aNodes.GetSize() > 0;
    }
    if (bSent) {
        m_iExportReqId = aNodes[0].m_iCommunicationId;
        SetExportButtonEnabled(false);
        if (m_hWnd)
            SetTimer(kTimerExportWait, kExportWaitMs, OptionsExportWaitProc);
        return;
    }
    // Nothing asked: the prices the view has are written at once.
    m_iExportReqId = -1;
    m_bExportPending = 0;
    ExportChainData();
}

bool CIoViewOptionsReport::OnExportReply(int iCommunicationId)
{
    if (!m_bExportPending || m_iExportReqId < 0 || iCommunicationId != m_iExportReqId)
        return false;
    FinishExportWait();
    return true;
}

void CIoViewOptionsReport::OnExportWaitTimeout()
{
    if (m_bExportPending)
        FinishExportWait();
}

void CIoViewOptionsReport::FinishExportWait()
{
    if (m_hWnd)
        KillTimer(kTimerExportWait);
    m_iExportReqId = -1;
    m_bExportPending = 0;
    RefreshExportCells();
    ExportChainData();
    SetExportButtonEnabled(true);
}

void CIoViewOptionsReport::RefreshExportCells()
{
    const int iLines = int(m_OptionChain.m_aLines.GetSize());
    const int iFixed = m_GridCtrl.GetSafeHwnd() ? m_GridCtrl.GetFixedRowCount() : int(kFixedRows);
    const int iRows = m_GridCtrl.GetSafeHwnd() ? m_GridCtrl.GetRowCount() : 0;
    for (int r = iFixed; r < iRows; ++r) {
        const int iLine = r - iFixed;
        if (iLine < 0 || iLine >= iLines)
            continue;
        const T_OptionLine& Line = m_OptionChain.m_aLines[iLine];
        for (int c = 0; c < int(m_aHeadInfo.GetSize()); ++c) {
            const int iType = m_aHeadInfo[c].m_eReportHeader;
            GV_ITEM Item;
            Item.row = r;
            Item.col = c;
            Item.crBkClr = CLR_DEFAULT;
            Item.crFgClr = CLR_DEFAULT;
            Item.nFormat = 0;
            GetOptionCellItem(Line, iType, Item);
            UpdateCell(iLine, iType, Item);
            m_GridCtrl.DeferRedrawCell(r, c);
        }
    }
}

void CIoViewOptionsReport::ExportChainData()
{
    if (!::IsWindow(m_GridCtrl.GetSafeHwnd()) || !m_pAbsCenterManager)
        return;
    const CString StrName = MakeExportFileName(GetExportBaseName(), CTime::GetCurrentTime());
    CFileDialog Dlg(FALSE, L"csv", StrName, OFN_HIDEREADONLY, L"CSV文件(*.csv)|*.csv||", nullptr);
    if (Dlg.DoModal() != IDOK)
        return;
    const CString StrPath = Dlg.GetPathName();
    CCsvTextWriter Writer;
    CString StrTitle = GetExportTitle();
    ConvertCSVFormat(StrTitle, 0);
    Writer.AddLine({StrTitle});
    AddExportGridLines(m_GridCtrl, Writer);
    if (!Writer.Save(StrPath)) {
        TipsMessageBoxEx(::GetActiveWindow(), LgConvertTS(L"导出失败 ") + StrPath, nullptr, MB_OK | MB_ICONERROR, false,
                         nullptr);
        return;
    }
    ShowToastMessage(L"导出数据成功.", 0, 2000);
}
