// What the graph host and the three index panels share: the table of signal indexes and the
// K-line source it chooses, the market's trend state and the suggested position level (two
// formulas of the library evaluated on day K-lines), the images that show them, the long/short
// money request and reply, and the small layout element these views write. UI thread.
#pragma once

#include "afx.h"
#include "quotemodel/MerchKLineNode.h"

#include <vector>

class CAbsCenterManager;
class CIoViewBase;
class CMerch;
class CPaintDC;
class CWnd;
class CMmiReqMerchKLine;
class CMmiRespDKMoney;
class TiXmlElement;
struct T_IndexOutArray;

namespace Gdiplus {
class Image;
}

// One signal index.
struct T_IndexCodeName {
    int m_iMarketId = 0;
    CString m_StrName;
    CString m_StrCode;
};

namespace index_signals {

// The trend-analysis caption: the trend panel's display name, the analysis widget's caption and
// the trend formula's name.
inline constexpr const wchar_t* kTrendCaption = L"Kelvaro";
inline constexpr const wchar_t* kPositionFormula = L"建议仓位";
inline constexpr const wchar_t* kPositionLine = L"仓位";

// The index whose K-lines give the trend of a merchandise that is no signal index.
inline constexpr int kDefaultIndexMarket = 0;
inline constexpr const wchar_t* kDefaultIndexCode = L"000001";

// Trend states: the output line of the trend formula whose latest valid point is the most
// recent.
enum E_TrendState { ETSBull = 0, ETSBear = 1, ETSConsolidation = 2, ETSConsolidation2 = 3 };
// Position levels: three, five and eight tenths.
enum E_PositionLevel { EPLThree = 1, EPLFive = 2, EPLEight = 3 };

// The four signal indexes: 000001, 399001, 399006, 399300.
const std::vector<T_IndexCodeName>& SignalIndexTable();
// The same market id and the same code (case-free) as one of the table's entries.
bool IsSignalIndex(const std::vector<T_IndexCodeName>& aTable, int iMarketId, const CString& StrCode);
bool IsSignalIndex(int iMarketId, const CString& StrCode);
bool IsSignalIndex(const CMerch* pMerch);

// The document's center manager; null before the login or without a document.
CAbsCenterManager* DocumentCenter();
// The merchandise whose day K-lines give pMerch's trend: itself when it is a signal index,
// otherwise the default index of the document's merchandise manager (null when missing).
CMerch* TrendKLineSource(CMerch* pMerch);
// The merchandise's day series; null when it has none or it holds no bars.
const CKLineArray* DayKLines(const CMerch* pMerch);

// What the two formulas gave.
struct T_SignalResult {
    bool m_bHasOutput = false;  // the formula gave at least one output line
    bool m_bHasValue = false;   // and a state or level came of it
    int m_iValue = 0;           // E_TrendState or E_PositionLevel
};

// The state of a trend formula's output: fewer than four lines give nothing; otherwise the line
// (0 to 3) with the greatest last valid index, ties to the lower line, 0 when none is above 0.
T_SignalResult TrendStateOf(const T_IndexOutArray* pOut);
// The level of a value: 1 when 0.1 < v <= 30, 2 when 30 < v <= 50, 3 otherwise.
int PositionLevelOfValue(float fValue);
// The level of a position formula's output, from the latest valid value of the last line named
// "仓位" that has one, among the first iMaxLines lines. A line without a valid value gives no
// level (a level taken from nothing would show a position the formula never gave).
T_SignalResult PositionLevelOf(const T_IndexOutArray* pOut, int iMaxLines);
// The last index of a valid point (not FLT_MAX and above 0.0000001); 0 when there is none.
int LastValidIndex(const float* pPoints, int iCount);

// The trend formula (named by the caption, through the owner's GetFomular) over the bars.
T_SignalResult CalcTrendState(CMerch* pMerch, const CKLineArray& aKLines, CIoViewBase* pOwner);
// The position formula "建议仓位" over the bars.
T_SignalResult CalcPositionLevel(CMerch* pMerch, const CKLineArray& aKLines, CIoViewBase* pOwner,
                                 int iMaxLines = 64);

// The day K-line request of the views: day series, a count of 300 ending at the server's time.
void FillDayKLineRequest(CMmiReqMerchKLine& Req, int iMarketId, const CString& StrCode, CAbsCenterManager* pCenter);
// Sends the long/short money request of the merchandise straight to the center manager (the
// views send it whenever they want it); false without either.
bool SendDKMoneyRequest(CAbsCenterManager* pCenter, const CMerch* pMerch);
// The reply is about the merchandise: the same market id and code. Every plug-in view hears
// every reply, so a view takes only its own merchandise's figures.
bool IsDKMoneyOf(const CMmiRespDKMoney& Resp, const CMerch* pMerch);
// The four figures of a reply (long and short amount, long and short percentage): all 0 when
// both amounts are (near) 0, whatever the percentages.
void DKMoneyFigures(const CMmiRespDKMoney& Resp, float aOut[4]);

// The six pictures, read from the program folder (else the shipped copy); the caller owns them.
// Null when the file cannot be read.
Gdiplus::Image* LoadTrendImage(E_TrendState eState);
Gdiplus::Image* LoadPositionImage(E_PositionLevel eLevel);

// Where the trend and position panels draw their picture: a square centred in the client
// area below a 5-pixel top, the picture's size (cut to the square) centred in it, 10 pixels
// higher. False when there is no sizing picture (the rectangle stays as it was).
bool CalcPanelImageRect(const CRect& rcClient, int iImageWidth, int iImageHeight, CRect& rcImage);
// The same for the panel's client area and its sizing picture; nothing without a window.
void PlacePanelImage(const CWnd& Panel, Gdiplus::Image* pSizer, CRect& rcImage);
// A picture panel's paint: the view's background, then the picture (when it has one) in
// rcImage. Nothing, the redraw locked, while the page is dragged or a splitter tracks.
void PaintPanelImage(CIoViewBase& Panel, CPaintDC& dc, Gdiplus::Image* pImage, const CRect& rcImage);

// The layout element of the graph host and the three panels: IoViewType, MerchCode and
// MakretId, then the view's colour and font overrides; every value escaped.
CString SignalViewToXml(CIoViewBase* pView, const CString& StrXmlName);
// The element with an empty code and market -1, without overrides.
CString SignalViewDefaultXml(const CString& StrXmlName);
// Takes an element of the view's XML name (compared with case; a missing IoViewType fails):
// the overrides, and the merchandise it names (null when the view's center manager does not
// know it) in pMerch. False for any other element.
bool SignalViewFromXml(CIoViewBase* pView, TiXmlElement* pElement, const CString& StrXmlName, int& iMarketId,
                       CString& StrCode, CMerch*& pMerch);
// The title of the page: the view's display name and, with a merchandise, its name.
void SetSignalViewTitle(CIoViewBase* pView);

}  // namespace index_signals
