// The formula library: formula contents, the XML stores (system formulas, modified copies
// of system formulas, the user's formulas), the compiler as the formula editor uses it, the
// indicator computation the charts call (formula_index) and its output record.
#pragma once

#include "indicalc/Engine.h"

#include "afx.h"
#include "quotemodel/KLine.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;
class TiXmlDocument;
class CMerch;
class CChartRegion;
class CChartCurve;
class CNodeSequence;
#include "commonlib/HotKey.h"

inline constexpr int kFormulaMaxParams = 64;
inline constexpr int kFormulaMaxLines = 64;
inline constexpr float kFormulaNoValue = -1000.0f;  // a coordinate line or bound not set
inline constexpr DWORD kLineNoColour = 0xFF000000;  // a line without a user colour

// Formula kinds.
enum E_FormularType {
    EFTNormal = 0,      // technical indicator
    EFTClrKLine = 1,    // coloured K-line
    EFTCdtChose = 2,    // condition screening
    EFTTradeChose = 3,  // trading system (lines ENTERLONG, EXITLONG, ENTERSHORT, EXITSHORT)
    EFTOther = 4,
};

// Bits of a formula's flag word.
enum : DWORD {
    EFF1Min = 0x1, EFFDay = 0x2, EFF5Min = 0x4, EFF15Min = 0x8, EFF30Min = 0x10, EFF60Min = 0x20,
    EFFNMin = 0x40, EFFNDay = 0x80, EFFWeek = 0x100, EFFMonth = 0x200, EFFQuarter = 0x400, EFFYear = 0x1000,
    EFF180Min = 0x2000, EFF240Min = 0x4000, EFFTrend = 0x10000, EFFTick = 0x20000,
    EFFAllPeriods = 0x77FF | 0x30000,
    EFFMainChart = 0x100000, EFFSubChart = 0x200000,
    EFFRelatedMerchs = 0x800000,  // runs on the merchandise of aRelatedMerchs only
};

// One formula: its text, parameters, lines' display choices and place in the charts.
class CFormularContent {
public:
    CFormularContent();

    // A blank formula: technical indicator, sub chart, every period.
    void InitNew();
    CFormularContent* Clone() const;
    void Assign(const CFormularContent& other);
    // The formula itself (text, parameter definitions, kind, flags) equal.
    bool EqualFormulaData(const CFormularContent& other) const;
    // The parameter values equal.
    bool EqualParam(const CFormularContent& other) const;

    // The working parameter values start as the defaults.
    void InitDefaultValArray();
    void AddDefaultValToArray();
    // "(12,26,9)": the parameter values for curve titles; empty without parameters.
    CString DefaultParamToString() const;
    // Whether the formula depends on the shown range (it asks for SCREENUM).
    bool BeNeedScreenKLineNum() const;
    // 0 any merchandise, 1 indices only, 2 stocks only.
    bool IsIndexStockTypeMatched(int stockType) const;
    // The allowed periods as text, joined by `separator`.
    CString PeroidString(const CString& separator = L"\\") const;

    // The password is kept salted and hashed, never in clear (also in the stores and
    // export files); CheckPassword compares a typed text with it.
    void SetPassword(const CString& text);
    bool CheckPassword(const CString& text) const;

    // The parameter definitions for the compiler.
    std::vector<indicalc::ParamDef> ParamDefs() const;

    // The formula element <index ...> of the stores and export files.
    void ToXml(TiXmlElement& element) const;
    bool _FromXml(const TiXmlElement& element);

    CString name;
    CString password;  // "sha256$salt$digest" (SetPassword)
    CString descripion;  // the short description ("描述")
    CString explainBrief;
    CString help;        // the explanation ("公式说明")
    CString formular;    // the text as written
    BOOL bProtected = FALSE;
    BOOL bOften = FALSE;
    BOOL bSystem = FALSE;
    BOOL bModify = FALSE;
    BOOL bNew = FALSE;
    int m_eFormularType = EFTNormal;
    DWORD flag = EFFAllPeriods | EFFSubChart;
    int m_iStockType = 0;  // IsIndexStockTypeMatched
    int m_iDrawLevel = 0;

    int numPara = 0;
    CString namePara[kFormulaMaxParams];
    CString descPara[kFormulaMaxParams];
    float max[kFormulaMaxParams] = {};
    float min[kFormulaMaxParams] = {};
    float defaultVal[kFormulaMaxParams] = {};     // the defaults of the definition
    float defaultValTemp[kFormulaMaxParams] = {}; // the values in use (a chart's own)
    float paraReserved[kFormulaMaxParams] = {};   // kept 0

    BYTE m_byteLineShow[kFormulaMaxLines];  // 0 hides output line i
    DWORD m_dwLineColor[kFormulaMaxLines];  // kLineNoColour: the line's own colour

    int numLine = 0;  // coordinate lines (0-7)
    float line[7] = {};
    int numExtraY = 0;  // extra Y-axis values (0-4)
    float extraY[4] = {};
    // With EFFRelatedMerchs: the codes of the merchandise the formula is meant for.
    std::vector<CString> aRelatedMerchs;
};

// One group of a store: kinds 0 and 2 have named subgroups of names, kinds 1 and 3 names directly.
struct CIndexGroup {
    struct Sub {
        CString name;
        std::vector<CString> names;
    };
    CString name;
    int kind = EFTNormal;
    std::vector<Sub> subs;
    std::vector<CString> names;

    bool HasSubgroups() const { return kind == EFTNormal || kind == EFTCdtChose; }
    // Every formula name of the group, in order.
    std::vector<CString> AllNames() const;
};
using CIndexGroupNormal = CIndexGroup;
using CIndexGroupClrKLine = CIndexGroup;
using CIndexGroupCdtChose = CIndexGroup;
using CIndexGroupTradeChose = CIndexGroup;

struct T_IndexMapPtr {
    CFormularContent* pContent = nullptr;
    TiXmlElement* pElement = nullptr;  // the formula's element in the store's document
};

// A formula store: an XMLDATA document of group1 (kind) / group2 (subgroup) / index elements.
class CIndexContentXml {
public:
    CIndexContentXml();
    ~CIndexContentXml();
    CIndexContentXml(const CIndexContentXml&) = delete;
    CIndexContentXml& operator=(const CIndexContentXml&) = delete;

    // Reads a store or a group export file (whose group1 names may be written without
    // quotes). `userFile`: a damaged file is set aside before anything is written over it.
    // `saveOnChange`: every change is written back to `path`.
    bool Load(const CString& path, bool userFile, bool saveOnChange);
    bool LoadFromText(const std::string& utf8Text);
    bool Save(const CString& path) const;
    std::string ToText() const;

    T_IndexMapPtr* Get(const CString& name);
    const std::map<CString, T_IndexMapPtr>& All() const { return m_map; }
    // The formulas in store order.
    std::vector<CFormularContent*> InOrder() const;
    int Count() const { return int(m_map.size()); }

    // Adds a copy of `content` under the group `group` (empty: the store's group of the
    // content's kind) and subgroup `sub` (empty: the group's first, for kinds 0 and 2).
    // A name already in the store is replaced. False when there is no such group.
    bool Add(const CString& group, const CString& sub, const CFormularContent& content);
    bool Del(const CString& name);
    // Replaces the stored formula of the same name.
    bool Modify(const CFormularContent& content);

    CIndexGroup* GetGroup(int kind);
    CIndexGroup* NewGroupNormal(const CString& name = L"技术指标", const CString& sub = L"用户指标");
    CIndexGroup* NewGroupClrKLine(const CString& name = L"五彩K线");
    CIndexGroup* NewGroupCdtChose(const CString& name = L"条件选股", const CString& sub = L"用户选股");
    CIndexGroup* NewGroupTradeChose(const CString& name = L"交易系统");
    // The subgroup (kinds 0 and 2) that holds `name`, or empty.
    CString SubgroupOf(const CString& name) const;

private:
    bool Parse(TiXmlDocument& doc);
    void Rebuild();
    void Changed();
    std::unique_ptr<TiXmlDocument> m_doc;
    std::map<CString, T_IndexMapPtr> m_map;
    std::vector<CString> m_order;
    std::vector<CIndexGroup> m_groups;
    std::vector<std::unique_ptr<CFormularContent>> m_retired;  // gone from the store, maybe still shown
    CString m_path;
    bool m_saveOnChange = false;
};

// Parameter values saved with a chart (64 entries; the editor shows 16).
class CIndexParamData {
public:
    CString m_StrName;
    int m_iParamNum = 0;
    CString m_StrParamName[kFormulaMaxParams];
    CString m_StrParamDesc[kFormulaMaxParams];
    float m_fMax[kFormulaMaxParams] = {};
    float m_fMin[kFormulaMaxParams] = {};
    float m_fValue[kFormulaMaxParams] = {};
    BYTE m_byteShow[kFormulaMaxLines];
    DWORD m_dwColor[kFormulaMaxLines];

    CIndexParamData();
    CString ToXml() const;  // one element <IndexParam ...>
    bool FromXml(const TiXmlElement& element);
};
void IndexContentToParam(const CFormularContent& content, CIndexParamData& param);
void IndexParamToContent(const CIndexParamData& param, CFormularContent& content);

// ---- the computation the charts call ----

// One output line of formula_index.
struct T_IndexOut {
    int iPointNum = 0;
    float* pPoint = nullptr;   // iPointNum values; invalid: kIndexInvalid
    float* pPointExt1 = nullptr;
    float* pPointExt2 = nullptr;
    float* pPointExt3 = nullptr;
    char StrName[64] = {};     // the line's name (UTF-8)
    int iType = 0;             // indicalc::E_IndexDrawStyle
    int iTypeEx = 0;           // indicalc::E_IndexDrawStyleEx
    long iThick = 1;
    long clrLine = -1;         // 0x00BBGGRR; -1: none
    int iKlineDrawType = 0;    // indicalc::E_IndexKlineDrawStyle
    CString StrExtraData;      // DRAWTEXT's text
    CStringArray aStrExtraData;
};
inline constexpr float kIndexInvalid = 3.402823466e+38f;  // FLT_MAX marks an invalid point

struct T_IndexOutArray {
    int iIndexNum = 0;
    T_IndexOut index[indicalc::kMaxOutputLines];
    ~T_IndexOutArray();
};
inline bool IsIndexValueValid(float v) { return v != kIndexInvalid && v == v; }

// What the chart knows besides the bars (filled by the caller; all optional).
struct MerchExtraInfo {
    int iShowCount = 0;
    int iShowBegin = 0;
    int eTimeInterval = 0;  // E_NodeTimeInterval
    int iUserMinutes = 0;
    int iUserDays = 0;
    CMerch* pMerch = nullptr;
    CMerch* pMerchIndex = nullptr;
    void* pNodeData = nullptr;
    // The formula's PERIOD value (0-11); -1: from eTimeInterval.
    int iPeriod = -1;
    double fCapital = indicalc::kInvalid;
    double fTotalCapital = indicalc::kInvalid;
    const CArray<CKLine, CKLine&>* pIndexKLines = nullptr;  // INDEXC and the like
};

// Computes `formula` (its parameter values in use) over `klines`. Returns a new record the
// caller frees with delete, or null when the formula does not compile or there are no bars.
T_IndexOutArray* formula_index(CMerch* merch, const CFormularContent* formula, const CArray<CKLine, CKLine&>& klines,
                               const MerchExtraInfo* extra = nullptr);
T_IndexOutArray* formula_index(const CFormularContent* formula, const CKLine* klines, int count,
                               const MerchExtraInfo* extra = nullptr);

// One formula computed over the bars of one merchandise after another (a screening run):
// compiled once, its bar columns and working arrays kept from one series to the next, and
// only the points a caller asks for turned into formula_index's values. One thread at a time.
class CFormulaSeriesRunner {
public:
    explicit CFormulaSeriesRunner(const CFormularContent* formula);
    ~CFormulaSeriesRunner();
    CFormulaSeriesRunner(const CFormulaSeriesRunner&) = delete;
    CFormulaSeriesRunner& operator=(const CFormulaSeriesRunner&) = delete;

    // The formula compiled (a null or broken formula never runs).
    bool IsCompiled() const;
    // Computes the formula (its parameter values in use) over the bars, as formula_index does;
    // false when it does not compile or there are no bars.
    bool Run(const CKLine* klines, int count, const MerchExtraInfo* extra = nullptr);
    // The last run's output lines and bar count.
    int GetLineCount() const;
    int GetPointCount() const { return m_iCount; }
    // Points [first, first + count) of line `line` as formula_index's record holds them
    // (kIndexInvalid where the value is invalid); false when there is no such line or range.
    bool GetPoints(int line, int first, int count, float* out) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
    int m_iCount = 0;
};

// One indicator shown in a chart region.
class CIndexNodeList;
struct T_IndexParam {
    wchar_t strIndexName[256] = {};
    int id = 0;  // the formula id of CFormulaLib::AllocContent
    CFormularContent* pContent = nullptr;
    CChartRegion* pRegion = nullptr;
    int bMainIndex = 0;
    int bScreenAccording = 0;
    int iBeginShow = 0;
    int iShowCount = 0;
    CArray<CIndexNodeList*, CIndexNodeList*> aIndexLines;
};

// ---- the compiler as the formula editor uses it ----

class CFormularComputeParent {
public:
    CFormularComputeParent(const CString& text);
    virtual ~CFormularComputeParent();
    // 0 added; 1 too many parameters; 2 the name repeats one or is a reserved name.
    int AddPara(const CString& name, float value);
    // Compiles. Returns 0 on success; the error position (character offset), line,
    // column and message are kept.
    int Devide();
    int m_errpos = -1;
    int m_errline = 0;
    int m_errcol = 0;
    CString m_errmsg;
    int m_RlineNum = 0;  // output lines
    CStringArray m_RlineName;
    std::vector<indicalc::Token> m_tokens;

protected:
    CString m_text;
    std::vector<indicalc::ParamDef> m_params;
};

class CFormularCompute : public CFormularComputeParent {
public:
    CFormularCompute(const CArray<CKLine, CKLine&>* klines, const CString& text)
        : CFormularComputeParent(text), m_pKLines(klines)
    {
    }

private:
    const CArray<CKLine, CKLine&>* m_pKLines;
};

// ---- the library ----

class CFormulaLib {
public:
    static CFormulaLib* instance();
    static void DelInstance();
    // The user's stores are kept in `folder` (user.xml, modify.xml); empty: memory only.
    static void SetStoreFolder(const CString& folder);

    CIndexContentXml* m_pSysIndex;     // system formulas (built in)
    CIndexContentXml* m_pUserIndex;    // the user's formulas
    CIndexContentXml* m_pModifyIndex;  // changed copies of system formulas

    CIndexContentXml* GetSysIndexContentXml() { return m_pSysIndex; }

    // Looks up by name: modified, user, system, then the further formulas.
    CFormularContent* GetFomular(const CString& name);
    // The names allowed for `flags` (period bits and 0x100000/0x200000 all required) and
    // stock type (0 any); `oftenOnly`: the often-used ones.
    void GetAllowNames(DWORD flags, CStringArray& names, int stockType = 0, bool oftenOnly = false);
    // Formulas of `kind` grouped by group name (flag 1: system and user).
    void GetFomulars(int kind, int flag, std::map<CString, std::vector<CFormularContent*>>& out);
    // The formula names of the subgroup `name` (system, then user); false when none has it.
    bool GetGroup2FormularsByName(const CString& name, CStringArray& names);
    // Formulas a cloud service defines for a strategy; there is no such service here, so
    // the list is always empty.
    void GetVirtualCloudFomulars(const CString& cloudId, std::vector<CFormularContent*>& out,
                                 const CString& merchCode = CString());
    bool BeIndexShow(const CString& name) const;
    bool BeSpecialSysIndex(const CFormularContent* content) const;
    CString GetSpecialSysIndexGroupName(const CFormularContent* content) const;
    void GetVolIndexNames(CStringArray& names) const;
    void GetStelmarSpecialIndexNames(CStringArray& names) const;
    // A private copy of the formula `name` for a chart (its id is remembered for
    // RemoveAlloc); null when there is no such formula.
    CFormularContent* AllocContent(int id, const CString& name);
    // Frees the copy `content` of id `id` (null: the first copy of that id).
    void RemoveAlloc(int id, const CFormularContent* content = nullptr);
    // Formulas the library holds besides its three stores, in the order they came (never
    // saved with the stores). The main-chart chooser lists the main-chart ones among them
    // whose line-show byte at their own position in this array is set; GetFomular finds
    // them by name after the stores. A copy is added; one of the same name is replaced in
    // its place. False for an empty name.
    bool AddFurtherFormula(const CFormularContent& content);
    const std::vector<std::unique_ptr<CFormularContent>>& GetFurtherFormulas() const { return m_aFurther; }
    void ClearFurtherFormulas() { m_aFurther.clear(); }

    // One formula hot key per formula of the stores.
    void BuildHotKeyList(std::vector<CHotKey>& keys);
    void BuildHotKeyList(CHotKeyMap& mapHotKeys);
    // Stores a changed formula: in the modification store for a system formula, else in place.
    bool StoreFormula(const CFormularContent& content);
    // Reads the stores again.
    void Reload();

private:
    CFormulaLib();
    ~CFormulaLib();
    std::vector<std::pair<int, std::unique_ptr<CFormularContent>>> m_alloc;
    std::vector<std::unique_ptr<CFormularContent>> m_aFurther;
};

// The system formulas as shipped (UTF-8 XML of the store format).
const char* SystemFormulaText();
