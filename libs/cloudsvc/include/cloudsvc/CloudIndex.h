// Cloud indicators: what the chart asks the cloud indicator service for, and the graphics it
// answers with. Every graphic keeps its entries by bar time (seconds, UTC, as the bars).
//
// The exchange is one HTTP POST of a JSON object {"code", "formula", "param", "period",
// "rights"} to the service's "index" address; the answer is the business services' JSON
// {"code": 0, "message": ..., "result": {"count": n, "graphics": [...]}}, each graphic an
// object whose "type" names its record (see the parser for the fields of each type).
#pragma once

#include "afxstr.h"
#include "wintypes.h"
#include "cloudsvc/Any.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zvq_cloudengine {

struct T_PostCloudIndexInfo {
    CString m_StrMerchCode;
    CString m_StrFormulaName;
    CString m_StrParam;
    CString m_StrPeriod;
    CString m_StrRights;

    bool operator<(const T_PostCloudIndexInfo& o) const;
    bool operator==(const T_PostCloudIndexInfo& o) const;
};

// Icons at bars: the value places the icon, unless the position kind puts it at the bar's
// low (6) or high (7).
struct T_CloudIcons {
    struct T_Entry {
        int64_t time = 0;
        float value = 0;
        int posKind = 0;
        int icon = 0;
        CString text;
    };
    std::map<int64_t, T_Entry> entries;
};

struct T_CloudIconsMulti {
    struct T_Entry {
        int64_t time = 0;
        float value = 0;
        int posKind = 0;
        std::vector<int> icons;
        std::vector<CString> texts;
    };
    std::map<int64_t, T_Entry> entries;
};

// Tip texts at two values of a bar.
struct T_CloudTips {
    struct T_Entry {
        int64_t time = 0;
        float number1 = 0, number2 = 0;
        std::vector<CString> texts1, texts2;
    };
    std::map<int64_t, T_Entry> entries;
};

struct T_CloudPoint {
    int64_t time = 0;
    float value = 0;
};

// Arrows from a start point to one or more end points.
struct T_CloudArrow {
    struct T_Start {
        T_CloudPoint point;
        std::vector<T_CloudPoint> ends;
    };
    std::map<int64_t, T_Start> starts;
};

// Bars: a top value, a bottom value and a colour (0x00BBGGRR, negative: the drawer's own).
struct T_CloudBars {
    struct T_Entry {
        int64_t time = 0;
        float values[3] = {};
    };
    std::map<int64_t, T_Entry> entries;
};

// Rectangles: eleven values per bar, in the order of a chart node's values (open, close,
// high, low, average, volume, amount, open interest and three extra values).
struct T_CloudRects {
    static constexpr int kValues = 11;
    struct T_Entry {
        int64_t time = 0;
        float values[kValues] = {};
    };
    std::map<int64_t, T_Entry> entries;
};

struct T_CloudBands {
    struct T_Band {
        struct T_Entry {
            int64_t time = 0;
            float value1 = 0, value2 = 0;
        };
        float numbers[2] = {};
        CString texts[3];
        std::map<int64_t, T_Entry> entries;
    };
};

struct T_CloudTexts {
    struct T_Entry {
        int64_t time = 0;
        CString texts[4];
    };
    COLORREF color1 = 0, color2 = 0;
    int icon = 0;
    std::map<int64_t, T_Entry> entries;
};

struct T_CloudCurves {
    struct T_Curve {
        bool bVirtual = false;
        bool bLine = false;  // a straight line between its first two points
        std::vector<float> numbers;
        CString text;
        std::vector<T_CloudPoint> points;  // in the service's order
        std::map<int64_t, float> values;   // the same points by time
    };
};

// A graphic of a kind this client does not know.
struct T_CloudOther {
    CString type;
};

class T_CloudResult {
public:
    // The count the service reported.
    int GetVirtualGraphic() const { return m_iCount; }
    void GetVirtualGraphic(std::vector<zvq_any::Any>& aGraphics) const { aGraphics = m_aGraphics; }
    bool IsEmpty() const { return m_iCount <= 0 || m_aGraphics.empty(); }

    int m_iCount = 0;
    std::vector<zvq_any::Any> m_aGraphics;
    // Why there is nothing (empty when the exchange worked).
    CString m_StrError;
};

// The request body (UTF-8 JSON).
std::string BuildCloudIndexRequest(const T_PostCloudIndexInfo& info);
// Reads an answer; a malformed one gives an empty result whose error says why.
T_CloudResult ParseCloudIndexAnswer(const std::string& body);

}  // namespace zvq_cloudengine
