/*
 * Turns day K-lines into the two signals the views show, a trend state and a suggested position
 * level, and supplies their pictures, their placement and painting, the data requests and the
 * layout XML. TrendKLineSource picks the merchandise, DayKLines its bars, and the Calc functions
 * run a formula on them and reduce its output lines to one number, which the Load functions turn
 * into a picture. Nothing is kept between calls except the constant index table. Missing input is
 * passed along as null or as an empty T_SignalResult.
 */
#include "ioview/panels/IndexSignals.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "common/MemDC.h"
#include "commonlib/ImageUtil.h"
#include "gdiplus.h"
#include "indicalc/FormulaLib.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "plugquote/PluginComm.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "toolbar/BarImages.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <tinyxml.h>

namespace index_signals {

namespace {

// Returns an owning string, so a c_str() taken from the temporary is good only until the end of
// the full expression that calls this.
std::string Utf8(const CString& Str)
{
    return std::string(CT2A(Str, CP_UTF8));
}

// Null gives an empty string, so an attribute TinyXML does not find can be passed in directly.
CString Wide(const char* psz)
{
    return psz ? CString(CA2W(psz, CP_UTF8)) : CString();
}

// FLT_MAX, NaN, zero and negative values all count as "no point here"; both formula readers skip
// them when looking for the latest value.
bool IsValidPoint(float f)
{
    return f != FLT_MAX && f > 0.0000001f && !std::isnan(f);
}

// "<IoView ... />" as a start tag, a line break and the end tag, then a line break.
CString PrintViewElement(const TiXmlElement& Element)
{
    TiXmlPrinter Printer;
    // With no indent and no line break the childless element comes out as one piece ending in "
    // />", which the suffix test below depends on.
    Printer.SetIndent("");
    Printer.SetLineBreak("");
    Element.Accept(&Printer);
    std::string StrOut = Printer.CStr();
    const std::string StrEnd = " />";
    // The " />" is cut off and " >", a line break and the end tag take its place. Text with
    // another ending, such as an element with children, is left as printed.
    if (StrOut.size() >= StrEnd.size() && StrOut.compare(StrOut.size() - StrEnd.size(), StrEnd.size(), StrEnd) == 0)
        StrOut = StrOut.substr(0, StrOut.size() - StrEnd.size()) + " >\n</" + CIoViewBase::GetXmlElementValue() + ">";
    return Wide(StrOut.c_str()) + L"\n";
}

}  // namespace

// Built on the first call and shared from then on, so the reference stays good for the rest of the
// program. Three entries have market 1000, so the market alone does not identify an index.
const std::vector<T_IndexCodeName>& SignalIndexTable()
{
    static const std::vector<T_IndexCodeName> s_aTable = {
        {0, L"上证指数", L"000001"},
        {1000, L"深圳指数", L"399001"},
        {1000, L"创业指数", L"399006"},
        {1000, L"沪深300", L"399300"},
    };
    return s_aTable;
}

bool IsSignalIndex(const std::vector<T_IndexCodeName>& aTable, int iMarketId, const CString& StrCode)
{
    for (const T_IndexCodeName& Index : aTable)
        if (Index.m_iMarketId == iMarketId && Index.m_StrCode.CompareNoCase(StrCode) == 0)
            return true;
    return false;
}

bool IsSignalIndex(int iMarketId, const CString& StrCode)
{
    return IsSignalIndex(SignalIndexTable(), iMarketId, StrCode);
}

bool IsSignalIndex(const CMerch* pMerch)
{
    return pMerch && IsSignalIndex(pMerch->GetMarketId(), pMerch->GetCode());
}

// Looked up anew on each call, because the document and its manager can come and go. The cast also
// gives null when there is no document or it is of another class.
CAbsCenterManager* DocumentCenter()
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return pDoc ? pDoc->m_pAbsCenterManager : nullptr;
}

CMerch* TrendKLineSource(CMerch* pMerch)
{
    if (!pMerch)
        return nullptr;
    // A signal index is answered before the center manager is needed, so it works without a
    // document too.
    if (IsSignalIndex(pMerch))
        return pMerch;
    CAbsCenterManager* pCenter = DocumentCenter();
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    return pMerchs ? pMerchs->FindMerch(kDefaultIndexCode, kDefaultIndexMarket) : nullptr;
}

// The result points into the merchandise's own node and is only borrowed. The null for an empty
// series lets callers test one pointer instead of pointer and size.
const CKLineArray* DayKLines(const CMerch* pMerch)
{
    CMerchKLineNode* pNode = pMerch ? pMerch->FindMerchKLineNode(EKTBDay) : nullptr;
    return (pNode && pNode->m_KLines.GetSize() > 0) ? &pNode->m_KLines : nullptr;
}

// The 0 is ambiguous: it means either that only the first point is valid or that none is.
// TrendStateOf treats both alike.
int LastValidIndex(const float* pPoints, int iCount)
{
    if (!pPoints)
        return 0;
    for (int i = iCount - 1; i >= 0; --i)
        if (IsValidPoint(pPoints[i]))
            return i;
    return 0;
}

T_SignalResult TrendStateOf(const T_IndexOutArray* pOut)
{
    T_SignalResult Result;
    if (!pOut || pOut->iIndexNum <= 0)
        return Result;
    // From here on the two flags part: one to three lines count as output but yield no value.
    // Since value 0 is also ETSBull, m_bHasValue has to be checked before m_iValue is used.
    Result.m_bHasOutput = true;
    if (pOut->iIndexNum < 4)
        return Result;
    int iBest = 0;
    int iMax = 0;
    for (int i = 0; i < 4; ++i) {
        const T_IndexOut& Line = pOut->index[i];
        const int iLast = LastValidIndex(Line.pPoint, Line.iPointNum);
        if (iLast > iMax) {
            iMax = iLast;
            iBest = i;
        }
    }
    Result.m_bHasValue = true;
    Result.m_iValue = iBest;
    return Result;
}

// The upper bounds belong to the lower level: 30 gives three, 30.5 and 50 give five, 50.5 gives
// eight.
int PositionLevelOfValue(float fValue)
{
    if (fValue > 0.1f && fValue <= 30.f)
        return EPLThree;
    if (fValue > 30.f && fValue <= 50.f)
        return EPLFive;
    return EPLEight;
}

T_SignalResult PositionLevelOf(const T_IndexOutArray* pOut, int iMaxLines)
{
    T_SignalResult Result;
    if (!pOut || pOut->iIndexNum <= 0)
        return Result;
    Result.m_bHasOutput = true;
    const CString StrLine(kPositionLine);
    // The smallest of three limits: the lines the formula gave, the caller's maximum and
    // kMaxOutputLines, so that a large iMaxLines cannot run past the output.
    const int iLines = std::min(pOut->iIndexNum, std::min(iMaxLines, int(indicalc::kMaxOutputLines)));
    for (int i = 0; i < iLines; ++i) {
        const T_IndexOut& Line = pOut->index[i];
        if (Line.iPointNum <= 0 || !Line.pPoint || Wide(Line.StrName).CompareNoCase(StrLine) != 0)
            continue;
        // Searches back from the newest point. The break leaves only this inner loop, so a later
        // line of the same name overwrites the value found here.
        for (int k = Line.iPointNum - 1; k >= 0; --k)
            if (IsValidPoint(Line.pPoint[k])) {
                Result.m_bHasValue = true;
                Result.m_iValue = PositionLevelOfValue(Line.pPoint[k]);
                break;
            }
    }
    return Result;
}

namespace {

// Null stands for an owner without that formula as well as for an empty series, and both readers
// take null as "no output". The unique_ptr frees the formula's output once the caller has reduced
// it to a T_SignalResult, which holds plain values only.
std::unique_ptr<T_IndexOutArray> RunFormula(CMerch* pMerch, const CString& StrName, const CKLineArray& aKLines,
                                            CIoViewBase* pOwner)
{
    CFormularContent* pFormula = pOwner ? pOwner->GetFomular(StrName) : nullptr;
    if (!pFormula || aKLines.GetSize() <= 0)
        return nullptr;
    MerchExtraInfo Info;
    Info.pMerch = pMerch;
    Info.eTimeInterval = 1;  // day bars
    return std::unique_ptr<T_IndexOutArray>(formula_index(pFormula, aKLines.GetData(), int(aKLines.GetSize()), &Info));
}

}  // namespace

T_SignalResult CalcTrendState(CMerch* pMerch, const CKLineArray& aKLines, CIoViewBase* pOwner)
{
    // The caption doubles as the formula's name, so changing kTrendCaption also changes which
    // formula is looked up.
    const std::unique_ptr<T_IndexOutArray> pOut = RunFormula(pMerch, kTrendCaption, aKLines, pOwner);
    return TrendStateOf(pOut.get());
}

T_SignalResult CalcPositionLevel(CMerch* pMerch, const CKLineArray& aKLines, CIoViewBase* pOwner, int iMaxLines)
{
    const std::unique_ptr<T_IndexOutArray> pOut = RunFormula(pMerch, kPositionFormula, aKLines, pOwner);
    return PositionLevelOf(pOut.get(), iMaxLines);
}

// Without a center manager the end time is a default CGmtTime instead of the server's time; the
// other fields do not depend on it.
void FillDayKLineRequest(CMmiReqMerchKLine& Req, int iMarketId, const CString& StrCode, CAbsCenterManager* pCenter)
{
    Req.m_iMarketId = iMarketId;
    Req.m_StrMerchCode = StrCode;
    Req.m_eKLineTypeBase = EKTBDay;
    Req.m_eReqTimeType = ERTYFrontCount;
    Req.m_TimeSpecify = pCenter ? pCenter->GetServerTime() : CGmtTime();
    Req.m_iFrontCount = 300;
}

bool SendDKMoneyRequest(CAbsCenterManager* pCenter, const CMerch* pMerch)
{
    if (!pCenter || !pMerch)
        return false;
    CMmiReqDKMoney Req;
    Req.m_iMarketId = pMerch->GetMarketId();
    Req.m_StrMerchCode = pMerch->GetCode();
    Req.m_iFlag = 2;
    pCenter->RequestPluginData(&Req, -1);
    return true;
}

bool IsDKMoneyOf(const CMmiRespDKMoney& Resp, const CMerch* pMerch)
{
    return pMerch && Resp.m_iMarketId == pMerch->GetMarketId() && Resp.m_StrMerchCode.CompareNoCase(pMerch->GetCode()) == 0;
}

// Both amounts must be near zero for the figures to be cleared: amounts 0 and 0 with percentages
// 50 and 50 give four zeros, while amounts 0 and 12 are copied with their percentages.
void DKMoneyFigures(const CMmiRespDKMoney& Resp, float aOut[4])
{
    if (std::fabs(Resp.m_fLongAmount) < 0.0000001f && std::fabs(Resp.m_fShortAmount) < 0.0000001f) {
        aOut[0] = aOut[1] = aOut[2] = aOut[3] = 0.f;
        return;
    }
    aOut[0] = Resp.m_fLongAmount;
    aOut[1] = Resp.m_fShortAmount;
    aOut[2] = Resp.m_fLongPercent;
    aOut[3] = Resp.m_fShortPercent;
}

// The two consolidation states share one picture. A number outside the enum falls through to null.
Gdiplus::Image* LoadTrendImage(E_TrendState eState)
{
    switch (eState) {
    case ETSBull: return LoadBarImage(L"image//TrendAnalysis//niushi.png");
    case ETSBear: return LoadBarImage(L"image//TrendAnalysis//xiongshi.png");
    case ETSConsolidation:
    case ETSConsolidation2: return LoadBarImage(L"image//TrendAnalysis//zhengdangshi.png");
    }
    return nullptr;
}

Gdiplus::Image* LoadPositionImage(E_PositionLevel eLevel)
{
    switch (eLevel) {
    case EPLThree: return LoadBarImage(L"image//TrendAnalysis//PercentThree.png");
    case EPLFive: return LoadBarImage(L"image//TrendAnalysis//PercentFive.png");
    case EPLEight: return LoadBarImage(L"image//TrendAnalysis//PercentEight.png");
    }
    return nullptr;
}

bool CalcPanelImageRect(const CRect& rcClient, int iImageWidth, int iImageHeight, CRect& rcImage)
{
    if (iImageWidth <= 0 || iImageHeight <= 0)
        return false;
    CRect rcSquare(rcClient);
    rcSquare.top += 5;
    // A client area of 200 by 305 is 200 by 300 below the top margin, so d is 100 and 50 go from
    // the top and from the bottom: the square runs from 55 to 255.
    const int d = rcSquare.Height() - rcSquare.Width();
    if (d > 0) {
        rcSquare.top += d / 2;
        rcSquare.bottom -= d / 2;
    } else if (d < 0) {
        rcSquare.left += -d / 2;
        rcSquare.right -= -d / 2;
    }
    // Each side is cut on its own: a picture of 300 by 100 in a square of 200 gets 200 by 100.
    const int w = std::min(iImageWidth, rcSquare.Width());
    const int h = std::min(iImageHeight, rcSquare.Height());
    // The 10 is taken off before halving, so the picture sits 5 pixels above the exact middle. In
    // the square from 55 to 255 a height of 80 gives a top of 55 + 110 / 2 = 110, where the exact
    // middle would give 115.
    rcImage.top = rcSquare.top + (rcSquare.Height() - h - 10) / 2;
    rcImage.bottom = rcImage.top + h;
    rcImage.left = rcSquare.left + (rcSquare.Width() - w) / 2;
    rcImage.right = rcImage.left + w;
    return true;
}

void PlacePanelImage(const CWnd& Panel, Gdiplus::Image* pSizer, CRect& rcImage)
{
    if (!Panel.m_hWnd || !pSizer)
        return;
    CRect rcClient;
    Panel.GetClientRect(&rcClient);
    CalcPanelImageRect(rcClient, int(pSizer->GetWidth()), int(pSizer->GetHeight()), rcImage);
}

void PaintPanelImage(CIoViewBase& Panel, CPaintDC& dc, Gdiplus::Image* pImage, const CRect& rcImage)
{
    if (Panel.GetParentPlexarViewDragFlag() || Panel.GetBiSplitTrackDelFlag()) {
        Panel.LockRedraw();
        return;
    }
    Panel.UnLockRedraw();
    CRect rc;
    Panel.GetClientRect(&rc);
    CMemDC dcMem(&dc, &rc);
    dcMem.FillSolidRect(rc, Panel.GetIoViewColor(ESCBackground));
    dcMem.SetBkMode(TRANSPARENT);
    if (pImage) {
        // Graphics ends with this block, before dcMem, whose device context it draws on.
        Gdiplus::Graphics Graphics(dcMem.m_hDC);
        DrawImage(Graphics, pImage, rcImage, 1, 0, FALSE);
    }
}

CString SignalViewToXml(CIoViewBase* pView, const CString& StrXmlName)
{
    TiXmlElement Element(CIoViewBase::GetXmlElementValue());
    Element.SetAttribute(CIoViewBase::GetXmlElementAttrIoViewType(), Utf8(StrXmlName).c_str());
    CMerch* pMerch = pView ? pView->m_pMerchXml : nullptr;
    // The converted code is a temporary that lives until this statement ends; SetAttribute copies
    // the text before then.
    Element.SetAttribute(CIoViewBase::GetXmlElementAttrMerchCode(), pMerch ? Utf8(pMerch->GetCode()).c_str() : "");
    Element.SetAttribute(CIoViewBase::GetXmlElementAttrMarketId(), pMerch ? pMerch->GetMarketId() : -1);
    if (pView)
        pView->AddFaceAttributes(Element);
    return PrintViewElement(Element);
}

CString SignalViewDefaultXml(const CString& StrXmlName)
{
    TiXmlElement Element(CIoViewBase::GetXmlElementValue());
    Element.SetAttribute(CIoViewBase::GetXmlElementAttrIoViewType(), Utf8(StrXmlName).c_str());
    Element.SetAttribute(CIoViewBase::GetXmlElementAttrMerchCode(), "");
    Element.SetAttribute(CIoViewBase::GetXmlElementAttrMarketId(), "-1");
    return PrintViewElement(Element);
}

bool SignalViewFromXml(CIoViewBase* pView, TiXmlElement* pElement, const CString& StrXmlName, int& iMarketId,
                       CString& StrCode, CMerch*& pMerch)
{
    // Cleared before any test, so the caller never sees an old pointer after a failure. The market
    // and the code are written only once the element has been accepted.
    pMerch = nullptr;
    if (!pView || !pElement || !pElement->Value() || std::strcmp(pElement->Value(), CIoViewBase::GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(CIoViewBase::GetXmlElementAttrIoViewType());
    if (!pszType || Wide(pszType) != StrXmlName)
        return false;
    pView->SetFontsFromXml(pElement);
    pView->SetColorsFromXml(pElement);
    const char* pszMarket = pElement->Attribute(CIoViewBase::GetXmlElementAttrMarketId());
    iMarketId = pszMarket ? std::atoi(pszMarket) : -1;
    StrCode = Wide(pElement->Attribute(CIoViewBase::GetXmlElementAttrMerchCode()));
    CAbsCenterManager* pCenter = pView->GetCenterManager();
    if (CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr)
        pMerch = pMerchs->FindMerch(StrCode, iMarketId);
    // True says that the element belonged to this view, not that the merchandise was found; the
    // caller still has the market and the code when pMerch is null.
    return true;
}

void SetSignalViewTitle(CIoViewBase* pView)
{
    if (!pView || !pView->m_hWnd)
        return;
    CString StrTitle;
    if (const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(pView))
        StrTitle = pObject->m_StrShowName;
    if (CMerch* pMerch = pView->m_pMerchXml)
        StrTitle += L" " + pMerch->m_MerchInfo.m_StrMerchCnName;
    // A view whose parent frame is missing or of another class gets no title.
    if (auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, pView->GetParentFrame()))
        pFrame->SetChildFrameTitle(StrTitle, false);
}

}  // namespace index_signals
