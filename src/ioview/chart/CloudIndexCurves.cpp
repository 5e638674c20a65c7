/*
 * Turns a cloud service answer into chart curves and keeps the answers for later computations.
 * CalcCloudIndexToCurves forms a request, looks it up in the process-wide CCloudIndexAnswers and
 * posts it when nothing fresh is kept. A kept answer, even a stale one, goes to
 * BuildCloudIndexCurves, which picks a drawer and curve flags by each graphic's type, fills one
 * node per bar and hands the finished line to the target. The functions that branch on the
 * graphic's type belong together: a new type needs a drawer, flags and a node layout that fit each
 * other. OnAnswer stores an answer before it tells the waiting charts.
 */
#include "ioview/chart/CloudIndexCurves.h"

#include "ioview/base/IoViewBase.h"

#include "centerhub/BlockConfig.h"
#include "cloudsvc/CloudClient.h"
#include "commonlib/NumberFormat.h"
#include "indicalc/FormulaLib.h"
#include "plotcore/ChartRegion.h"
#include "plotcore/CloudDrawers.h"
#include "plotcore/MerchNodeUserData.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <algorithm>
#include <cfloat>

using namespace zvq_cloudengine;

namespace {

// Upper bound on the curves built from one answer, whatever number of graphics it reports.
constexpr int kMaxCloudLines = 256;

// Marks a bar the graphic has no entry for. Only the close is set, since FillCloudNode judges a
// node's validity by its close alone.
void NoValue(CNodeData& node)
{
    node.m_fClose = FLT_MAX;
}

// Exact lookup by bar time: an entry whose time matches no bar is not moved to a neighbouring one,
// it simply never shows.
template <class Map>
const typename Map::mapped_type* At(const Map& m, int64_t t)
{
    auto it = m.find(t);
    return it == m.end() ? nullptr : &it->second;
}

float PlacedValue(float value, int posKind, const CKLine& k)
{
    return posKind == 6 ? k.m_fPriceLow : posKind == 7 ? k.m_fPriceHigh : value;
}

}  // namespace

// ---- the request ------------------------------------------------------------------------------

CString GetCloudMerchCode(CMerch* pMerch)
{
    if (!pMerch)
        return CString();
    // An id of -1 means ordinary merchandise. A block that cannot be found in the configuration
    // ends with an empty code and does not fall through to the exchange code below.
    const int iBlockId = pMerch->m_MerchInfo.m_iBlockId;
    if (iBlockId != -1) {
        if (CBlockConfig* pConfig = CBlockConfig::PureInstance())
            if (const CBlockLikeMarket* pBlock = pConfig->FindBlock(iBlockId))
                return pBlock->m_blockInfo.m_StrBlockCode;
        return CString();
    }
    return CMerchManager::GeneratorHSCode(pMerch);
}

CString GetCloudIndexParamText(const CFormularContent* pContent)
{
    if (!pContent)
        return CString();
    // This formula sends a fixed text, whatever its parameter values are.
    if (pContent->name == L"i_jgzz")
        return L"2";
    // The parameter values in use, as the formula's title shows them but without brackets.
    CString s;
    // Bounded by the array size as well as by numPara, so a larger count cannot read past the
    // values.
    for (int i = 0; i < pContent->numPara && i < kFormulaMaxParams; ++i) {
        if (i)
            s += L",";
        // Whole values are written without decimals and others with two: 5 asks Float2String for 0
        // decimals, 2.5 for 2. The text is part of the request, so another format would make
        // another request.
        s += Float2String(pContent->defaultValTemp[i], pContent->defaultValTemp[i] == int(pContent->defaultValTemp[i]) ? 0 : 2);
    }
    return s;
}

CString GetCloudPeriodName(int eInterval)
{
    switch (eInterval) {
    case ENTIMinute: return L"Minute1";
    case ENTIDay: return L"Day1";
    case ENTIMinute5: return L"Min5";
    case ENTIMinute15: return L"Min15";
    case ENTIMinute30: return L"Min30";
    case ENTIMinute60: return L"Min60";
    case ENTIWeek: return L"Week";
    case ENTIMonth: return L"Month";
    case ENTIQuarter: return L"Quarter";
    case ENTIYear: return L"Year";
    default: return CString();
    }
}

CString GetCloudRightsText(int eWeightType)
{
    // Any weight type other than these two, including an unknown one, is sent as "re".
    switch (eWeightType) {
    case EWTAft: return L"ex";
    case EWTNone: return L"0";
    default: return L"re";
    }
}

// ---- one graphic ------------------------------------------------------------------------------

CCloudDrawer* CreateCloudDrawer(const zvq_any::Any& g, IIoViewBase& view)
{
    IIoViewBase* pFace = &view;
    if (g.Is<T_CloudIcons>())
        return new CCloudIconDrawer(pFace);
    if (g.Is<T_CloudIconsMulti>())
        return new CCloudIconMultiDrawer(pFace);
    if (g.Is<T_CloudTips>())
        return new CCloudTipDrawer(pFace);
    // An arrow graphic is copied whole into the drawer here, start points with their ends;
    // FillCloudNode later only gives the start bars a value.
    if (const auto* a = g.Get<T_CloudArrow>()) {
        T_CloudIndexArrow arrow;
        for (const auto& [t, s] : a->starts) {
            T_CloudIndexArrow::T_Arrow one;
            one.start = {s.point.time, s.point.value};
            for (const T_CloudPoint& e : s.ends)
                one.ends.push_back({e.time, e.value});
            arrow.arrows.push_back(std::move(one));
        }
        return new CCloudArrowDrawer(pFace, arrow);
    }
    if (g.Is<T_CloudBars>())
        return new CCloudBarDrawer(pFace);
    if (g.Is<T_CloudRects>())
        return new CCloudRectDrawer(pFace);
    // The type tested is one band, not the whole T_CloudBands, so each band gets its own curve.
    // The curve test further down works the same way.
    if (const auto* b = g.Get<T_CloudBands::T_Band>()) {
        T_CloudIndexBand band;
        band.numbers[0] = b->numbers[0];
        band.numbers[1] = b->numbers[1];
        for (int i = 0; i < 3; ++i)
            band.texts[i] = b->texts[i];
        auto* p = new CCloudBandDrawer(pFace, band);
        // The first text names the drawer, and through it the node sequence; the other two reach
        // the sequence by way of SetupCloudCurve.
        p->SetName(b->texts[0]);
        return p;
    }
    if (const auto* t = g.Get<T_CloudTexts>()) {
        auto* p = new CCloudTextDrawer(pFace);
        p->SetTextColor(t->color1, t->color2);
        p->SetTextIcon(t->icon);
        return p;
    }
    if (const auto* c = g.Get<T_CloudCurves::T_Curve>()) {
        T_CloudIndexCure cure;
        cure.bVirtual = c->bVirtual;
        cure.bLine = c->bLine;
        cure.numbers = c->numbers;
        cure.text = c->text;
        CCloudDrawer* p = c->bVirtual ? new CCloudVirtualCurveDrawer(pFace, cure) : new CCloudCurveDrawer(pFace, cure);
        p->SetName(c->text);
        return p;
    }
    // An unknown graphic still gets a plain drawer. The result is never null, which
    // BuildCloudIndexCurves relies on when it asks for the name.
    return new CCloudDrawer(pFace);
}

// Gives the creation flags that depend on the graphic's type alone; BuildCloudIndexCurves adds
// those that depend on the region and on the line's position. The types tested must stay in step
// with CreateCloudDrawer.
unsigned GetCloudCurveAttributes(const zvq_any::Any& g)
{
    if (g.Is<T_CloudIcons>())
        return 0x1008080;
    if (g.Is<T_CloudIconsMulti>() || g.Is<T_CloudTexts>())
        return 0x1004080;
    if (g.Is<T_CloudTips>() || g.Is<T_CloudArrow>() || g.Is<T_CloudBars>() || g.Is<T_CloudRects>())
        return 0x4080;
    if (g.Is<T_CloudBands::T_Band>())
        return 0x80080;
    if (const auto* c = g.Get<T_CloudCurves::T_Curve>())
        return c->bVirtual ? 0x8090 | 0x400000 : 0x8090;
    return 0x80;
}

// Fills one bar's node and, for icons, tips and texts, also adds the bar's entry to the drawer.
// Calling it twice for the same bar and drawer would therefore add the entry twice.
void FillCloudNode(const zvq_any::Any& g, const CKLine& k, CNodeData& node, CCloudDrawer* pDrawer)
{
    // The node starts as the bar's own data and the branches overwrite only some fields; the rest
    // keep the bar's values. It must come before the id is read, which serves as the time key for
    // the lookups.
    KLine2NodeData(k, node);
    const int64_t t = node.m_iID;
    if (const auto* r = g.Get<T_CloudIcons>()) {
        if (const auto* e = At(r->entries, t)) {
            node.m_fClose = PlacedValue(e->value, e->posKind, k);
            // The cast gives null for a missing drawer or one of another type; the node is then
            // still filled and only the drawer's entry is left out.
            if (auto* d = dynamic_cast<CCloudIconDrawer*>(pDrawer))
                d->Add(e->time, e->icon, e->text, e->posKind);
        } else {
            NoValue(node);
        }
    } else if (const auto* r = g.Get<T_CloudIconsMulti>()) {
        if (const auto* e = At(r->entries, t)) {
            node.m_fClose = PlacedValue(e->value, e->posKind, k);
            if (auto* d = dynamic_cast<CCloudIconDrawer*>(pDrawer))
                for (size_t i = 0; i < e->icons.size() && i < e->texts.size(); ++i)
                    d->Add(e->time, e->icons[i], e->texts[i], e->posKind);
        } else {
            NoValue(node);
        }
    } else if (const auto* r = g.Get<T_CloudTips>()) {
        // Tips leave the node's prices alone, so a bar without a tip is not marked as having no
        // value, unlike in the other entry-based graphics.
        if (const auto* e = At(r->entries, t)) {
            if (auto* d = dynamic_cast<CCloudTipDrawer*>(pDrawer)) {
                // The last argument tells the drawer which of the two lists a text belongs to;
                // each list has its own number.
                for (const CString& s : e->texts1)
                    d->Add(e->time, e->number1, s, true);
                for (const CString& s : e->texts2)
                    d->Add(e->time, e->number2, s, false);
            }
        }
    } else if (const auto* r = g.Get<T_CloudArrow>()) {
        if (const auto* e = At(r->starts, t))
            node.m_fClose = e->point.value;
        else
            NoValue(node);
    } else if (const auto* r = g.Get<T_CloudBars>()) {
        if (const auto* e = At(r->entries, t)) {
            node.m_fClose = e->values[0];
            node.m_fValue2 = e->values[1];
            node.m_fValue3 = e->values[2];
        } else {
            NoValue(node);
        }
    } else if (const auto* r = g.Get<T_CloudRects>()) {
        if (const auto* e = At(r->entries, t)) {
            // The values are spread over node fields in this order, so whatever reads them back
            // must use the same order. values[1] lands in the close and so decides whether the bar
            // is valid. A value added to kValues needs a field here, or its member pointer would
            // be null.
            float CNodeData::*const fields[T_CloudRects::kValues] = {
                &CNodeData::m_fOpen,   &CNodeData::m_fClose,  &CNodeData::m_fHigh,   &CNodeData::m_fLow,
                &CNodeData::m_fAvg,    &CNodeData::m_fVolume, &CNodeData::m_fAmount, &CNodeData::m_fHold,
                &CNodeData::m_fValue2, &CNodeData::m_fValue3, &CNodeData::m_fValue4};
            for (int i = 0; i < T_CloudRects::kValues; ++i)
                node.*fields[i] = e->values[i];
        } else {
            NoValue(node);
        }
    } else if (const auto* r = g.Get<T_CloudBands::T_Band>()) {
        if (const auto* e = At(r->entries, t)) {
            // The first value fills open and high, the second close and low, whichever of them is
            // larger.
            node.m_fOpen = node.m_fHigh = e->value1;
            node.m_fClose = node.m_fLow = e->value2;
        } else {
            NoValue(node);
        }
    } else if (const auto* r = g.Get<T_CloudTexts>()) {
        if (const auto* e = At(r->entries, t)) {
            // All four prices take the bar's high, so the node is a single point at the top of the
            // bar.
            node.m_fOpen = node.m_fClose = node.m_fHigh = node.m_fLow = k.m_fPriceHigh;
            if (auto* d = dynamic_cast<CCloudTextDrawer*>(pDrawer))
                d->Add(e->time, e->texts[0], e->texts[1], e->texts[2], e->texts[3]);
        } else {
            NoValue(node);
        }
    } else if (const auto* c = g.Get<T_CloudCurves::T_Curve>()) {
        if (c->bVirtual) {
            // A virtual curve has no values of its own. The epsilon keeps each bar from being set
            // to no value, while the flag set below keeps it out of the title.
            node.m_fClose = kCloudEpsilon;
        } else if (c->bLine) {
            NoValue(node);
            // A straight line has values only at its two end bars, and each end must match a bar's
            // time exactly. With bars 1 to 5 and points at 2 and 4, bars 1, 3 and 5 stay without a
            // value.
            if (c->points.size() == 2) {
                if (t == c->points[0].time) {
                    node.m_fClose = c->points[0].value;
                    node.m_dwFlag |= ECNFLineStart;
                } else if (t == c->points[1].time) {
                    node.m_fClose = c->points[1].value;
                    node.m_dwFlag |= ECNFLineEnd;
                    // The text is announced at the end bar only, so it appears once per line.
                    if (!c->text.IsEmpty())
                        node.m_dwFlag |= ECNFLineText;
                }
            }
        } else if (const float* v = At(c->values, t)) {
            node.m_fClose = *v;
        } else {
            NoValue(node);
        }
    } else {
        NoValue(node);
    }
    // The exact comparison works because the same constant was assigned above. These two checks
    // come after all branches so that every graphic type passes through them.
    if (node.m_fClose == kCloudEpsilon)
        node.m_dwFlag |= ECNFEpsilon;
    if (!BeValidFloat(node.m_fClose))
        node.m_dwFlag |= ENFInvalid;
}

// Applies the exceptions for certain formulas and for bands. Runs after the general extras are
// filled, as it may override them.
void SetupCloudCurve(const CString& StrFormulaName, const CString& StrSetName, CChartCurve* pCurve,
                     CNodeSequence* pNodes, CCloudDrawer* pDrawer, const zvq_any::Any& g, T_CloudCurveExtras& extras)
{
    static const wchar_t* const kNamed[] = {L"i_qstz", L"i_cdft", L"i_jb", L"i_mhcl", L"i_jgzz"};
    const bool bNamed = std::any_of(std::begin(kNamed), std::end(kNamed),
                                    [&](const wchar_t* n) { return StrFormulaName == n; });
    // The drawer takes the set's name here only after BuildCloudIndexCurves has copied the old
    // name to the node sequence, so the sequence keeps the graphic's own name.
    if (bNamed) {
        if (pDrawer)
            pDrawer->SetName(StrSetName);
        extras.StrCloudGraphNum.Empty();
        if (StrFormulaName == L"i_qstz")
            extras.bDrawTitleText = false;
        // Each formula numbers just one type of graphic; its other graphics keep the empty number
        // text set above. i_qstz is in the named list but is never numbered.
        const bool bNumbered = (StrFormulaName == L"i_cdft" && g.Is<T_CloudIcons>()) ||
                               ((StrFormulaName == L"i_jb" || StrFormulaName == L"i_mhcl") && g.Is<T_CloudRects>()) ||
                               (StrFormulaName == L"i_jgzz" && g.Is<T_CloudTexts>());
        if (bNumbered) {
            if (pCurve)
                pCurve->AddFlag(0x800000);
            // A set named "ABC" starts with the text "ABC(0)".
            extras.StrCloudGraphNum = StrSetName + L"(0)";
        }
    }
    // Applies to a band of any formula, not just the named ones.
    if (const auto* b = g.Get<T_CloudBands::T_Band>()) {
        extras.StrSeqText1 = b->texts[1];
        extras.StrSeqText2 = b->texts[2];
        if (pDrawer)
            pDrawer->SetSingleColor(11755318);
    }
    (void)pNodes;
}

// ---- the lines of an answer -------------------------------------------------------------------

bool BuildCloudIndexCurves(CFormularContent* pLib, const T_CloudResult& result, T_CloudIndexTarget& target,
                           IIoViewBase& face)
{
    if (!pLib || !target.pRegion || !target.pViewParam || !target.pNodeData || !target.pIndex)
        return false;
    if (result.GetVirtualGraphic() <= 0)
        return false;
    std::vector<zvq_any::Any> graphics;
    result.GetVirtualGraphic(graphics);
    if (graphics.empty())
        return false;

    CMerch* pMerch = target.pNodeData->m_pMerchNode;
    // Two decimals are assumed when the node data has no merchandise.
    const int iDecimals = pMerch ? pMerch->m_MerchInfo.m_iSaveDec : 2;
    const int nLines = std::min(result.GetVirtualGraphic(), kMaxCloudLines);
    const CArray<CKLine, const CKLine&>& aKLines = target.pNodeData->m_aKLinesFull;
    const int nKLines = int(aKLines.GetSize());
    T_IndexParam* pIndex = target.pIndex;
    const CString StrSetName(pIndex->strIndexName);
    pIndex->bScreenAccording = 0;
    // The show switches come from the set's own formula content when it has one, else from the
    // library formula.
    const CFormularContent* pShowContent = pIndex->pContent ? pIndex->pContent : pLib;
    bool bShownMarked = false;
    // The shown range is cut to the existing bars, with the end never before the begin, so the
    // size computed from them cannot be negative. With 100 bars, 90 to 120 becomes 90 to 100, ten
    // nodes; 120 to 50 becomes 100 to 100, none.
    const int iBegin = std::clamp(target.iBegin, 0, nKLines);
    const int iEnd = std::clamp(target.iEnd, iBegin, nKLines);

    for (int p = 0; p < nLines && p < int(graphics.size()); ++p) {
        const zvq_any::Any& g = graphics[size_t(p)];
        unsigned uiAttr = GetCloudCurveAttributes(g);
        if (pIndex->bMainIndex == 0)
            uiAttr |= 0x1000;
        // Only the first line that is switched on gets 0x800. The test of p keeps the index inside
        // the switch array, so later lines are never marked.
        if (!bShownMarked && p < kFormulaMaxLines && pShowContent->m_byteLineShow[p]) {
            uiAttr |= 0x800;
            bShownMarked = true;
        }
        // Set for the first curve of an empty region, and for the marked line of a main indicator
        // that is placed outside the main region.
        if (target.pRegion->GetCurveNum() == 0 || (!target.bMainRegion && pIndex->bMainIndex && (uiAttr & 0x800)))
            uiAttr |= 1;

        CChartCurve* pCurve = target.pRegion->CreateCurve(uiAttr);
        if (!pCurve)
            return false;
        pCurve->SetDrawLevel(pLib->m_iDrawLevel);

        CCloudDrawer* pDrawer = CreateCloudDrawer(g, face);
        // The curve holds the drawer from here on, but the local pointer is still used below to
        // collect entries and to read the name.
        pCurve->AttatchDrawer(pDrawer);
        CNodeSequence* pNodes = target.pViewParam->CreateNodes();
        pNodes->SetUserData(target.pNodeData);
        pCurve->AttatchNodes(pNodes);

        T_CloudIndexLine line;
        line.pCurve = pCurve;
        line.pNodes = pNodes;
        line.extras.StrGroupTitle = StrSetName;
        line.aNodesFull.SetSize(nKLines);
        // The sequence holds just the shown bars, while aNodesFull holds them all; a shown bar k
        // is stored at k - iBegin.
        pNodes->SetSize(iEnd - iBegin);
        int nInvalid = 0;
        float fTitle = FLT_MAX;
        // Walks all bars, not only the shown ones, because the drawer must collect its entries for
        // every bar and emptiness is judged over the full data.
        for (int k = 0; k < nKLines; ++k) {
            CNodeData node;
            FillCloudNode(g, aKLines[k], node, pDrawer);
            if (node.m_dwFlag & ENFInvalid)
                ++nInvalid;
            line.aNodesFull[k] = node;
            if (k >= iBegin && k < iEnd) {
                pNodes->SetAt(k - iBegin, node);
                // Each usable shown bar replaces the previous value, so the last one remains:
                // shown closes of 3, 5 and none leave 5. With none usable it stays FLT_MAX.
                if (!(node.m_dwFlag & (uint32_t(ENFInvalid) | uint32_t(ECNFEpsilon))))
                    fTitle = node.m_fClose;
            }
        }
        // With no bars at all both counts are 0, so the line counts as empty too.
        if (nInvalid == nKLines) {
            pCurve->AddFlag(4);
            line.bEmpty = true;
        }
        CString StrName = pDrawer->GetName();
        StrName.MakeUpper();
        pNodes->SetName(StrName);
        // The title shows the last shown value ("-" when no shown bar has one).
        line.extras.fnNamePostfix = [iDecimals](float f) { return L":" + Float2String(f, iDecimals, true, true, false); };
        line.extras.StrNamePostfix = line.extras.fnNamePostfix(fTitle);
        // Comes before addLine, which puts the extras on the curve and the sequence.
        SetupCloudCurve(pLib->name, StrSetName, pCurve, pNodes, pDrawer, g, line.extras);
        if (target.addLine)
            target.addLine(line);
    }
    return true;
}

bool CalcCloudIndexToCurves(CFormularContent* pLib, CIoViewBase* pChart, T_CloudIndexTarget& target,
                            E_NodeTimeInterval eInterval)
{
    if (!pLib || !pChart || !target.pNodeData)
        return false;
    if (pLib->m_eFormularType != 4 && pLib->m_eFormularType != 5)
        return false;  // not a cloud formula
    CMerch* pMerch = target.pNodeData->m_pMerchNode;
    T_PostCloudIndexInfo info;
    info.m_StrMerchCode = GetCloudMerchCode(pMerch);
    // Merchandise the service cannot be asked about is not a failure: the set just has no curves.
    if (info.m_StrMerchCode.IsEmpty())
        return true;
    info.m_StrFormulaName = pLib->name;
    info.m_StrParam = GetCloudIndexParamText(pLib);
    info.m_StrPeriod = GetCloudPeriodName(eInterval);
    info.m_StrRights = GetCloudRightsText(pChart->GetWeightType());

    CCloudIndexAnswers& answers = CCloudIndexAnswers::Instance();
    bool bFresh = false;
    // The pointer leads into the kept answers, so it holds only until that entry is replaced or
    // removed. It is used at once and must not be stored.
    const T_CloudResult* pKept = answers.Find(info, &bFresh);
    // A stale answer is requested again but still drawn below, so the curves do not vanish while
    // the new one is on its way.
    if (!pKept || !bFresh)
        answers.Request(info, pChart, pMerch);
    if (!pKept)
        return true;  // drawn when the answer arrives
    return BuildCloudIndexCurves(pLib, *pKept, target, *pChart);
}

// ---- answers ----------------------------------------------------------------------------------

CCloudIndexAnswers& CCloudIndexAnswers::Instance()
{
    // Lives until the process ends; the callback given to the engine captures this object and
    // needs it to exist when an answer arrives.
    static CCloudIndexAnswers s_answers;
    return s_answers;
}

const T_CloudResult* CCloudIndexAnswers::Find(const T_PostCloudIndexInfo& info, bool* fresh) const
{
    auto it = m_mapAnswers.find(info);
    if (it == m_mapAnswers.end())
        return nullptr;
    // Unsigned subtraction stays right when the tick counter wraps: stored at 4294967000 and read
    // at 704, the age is 1000 ms. When no answer is kept, `fresh` is not written, so the caller
    // must preset it.
    if (fresh)
        *fresh = ::GetTickCount() - it->second.dwTime < kRefreshMs;
    return &it->second.result;
}

bool CCloudIndexAnswers::Request(const T_PostCloudIndexInfo& info, CIoViewBase* pChart, CMerch* pMerch)
{
    auto it = m_mapWaiting.find(info);
    // The window handle is kept beside the pointer because the chart may be gone when the answer
    // comes; OnAnswer checks the handle before it uses the pointer.
    const T_Waiter waiter{pChart ? pChart->GetSafeHwnd() : nullptr, pChart, pMerch};
    if (it != m_mapWaiting.end()) {
        auto& w = it->second.waiters;
        // A chart that computes repeatedly while waiting is listed once, with the merchandise of
        // its first call.
        const bool bKnown = std::any_of(w.begin(), w.end(), [&](const T_Waiter& x) { return x.pChart == pChart; });
        if (!bKnown)
            w.push_back(waiter);
        return true;
    }
    const unsigned id = zvq_cloudengine::CCloudEngine::Instance()->Post(
        info, [this](const T_PostCloudIndexInfo& i, const T_CloudResult& r) { OnAnswer(i, r); });
    // Nothing is recorded on failure, so the request does not count as pending and the next
    // computation tries again.
    if (id == 0)
        return false;
    // The entry is made after Post returns, which counts on the answer not being delivered from
    // inside Post; otherwise the request would stay pending.
    T_Waiting& waiting = m_mapWaiting[info];
    waiting.id = id;
    waiting.waiters.push_back(waiter);
    return true;
}

void CCloudIndexAnswers::OnAnswer(const T_PostCloudIndexInfo& info, const T_CloudResult& result)
{
    // The waiters are taken out and the entry erased before any chart is told, since a chart that
    // computes again may call Request and change the map.
    std::vector<T_Waiter> waiters;
    if (auto it = m_mapWaiting.find(info); it != m_mapWaiting.end()) {
        waiters = std::move(it->second.waiters);
        m_mapWaiting.erase(it);
    }
    // Room is needed only for a new request; replacing a kept answer does not grow the map. The
    // oldest answer by arrival goes, not the least used.
    if (m_mapAnswers.size() >= kMaxAnswers && !m_mapAnswers.count(info)) {
        auto oldest = std::min_element(m_mapAnswers.begin(), m_mapAnswers.end(), [](const auto& a, const auto& b) {
            return a.second.dwTime < b.second.dwTime;
        });
        m_mapAnswers.erase(oldest);
    }
    // Stored before the charts are told, so their new computation finds it. An answer without
    // graphics is kept as well, which stops that computation from asking again at once.
    m_mapAnswers[info] = T_Kept{result, ::GetTickCount()};
    // Only charts whose window still exists as the same object are told.
    for (const T_Waiter& w : waiters) {
        if (!w.hWnd || !::IsWindow(w.hWnd) || CWnd::FromHandlePermanent(w.hWnd) != w.pChart)
            continue;
        w.pChart->OnVDataMerchCloudDataUpdate(w.pMerch, info.m_StrFormulaName);
    }
}

void CCloudIndexAnswers::Clear()
{
    // The ids live in the waiting entries, so the requests are cancelled before the map is
    // emptied.
    for (const auto& [info, waiting] : m_mapWaiting)
        zvq_cloudengine::CCloudEngine::Instance()->Cancel(waiting.id);
    m_mapWaiting.clear();
    m_mapAnswers.clear();
}
