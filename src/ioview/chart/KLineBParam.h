// The K-line charts' display parameters per merchandise (a fixed value axis, the right space)
// and their per-user store, the document "KLineBParam".
#pragma once

#include "afx.h"
#include "atltime.h"
#include "plotcore/NodeSequence.h"

class TiXmlElement;

class CChartCurve;

// One overlay slot of a record (slot i belongs to the chart's node data i): the base price of
// its percentage axis and the curve it is drawn by. It is never copied or stored.
class CSuperimposedKLlineParam {
public:
    CSuperimposedKLlineParam() = default;
    virtual ~CSuperimposedKLlineParam() = default;
    bool m_bOn = false;
    float m_fBasePrice = 0;     // the user's base price (used when above 0)
    bool m_bSet = false;        // the slot is in use
    CChartCurve* m_pCurve = nullptr;  // not owned
    CNodeData m_Node;
    uint32_t m_dwWord1 = 0;
    uint32_t m_dwWord2 = 0;
};

class CKLineBParam {
public:
    static constexpr int kOverlaySlots = 10;

    CKLineBParam() = default;
    CKLineBParam(const CKLineBParam& Other) { CopyFrom(Other); }
    CKLineBParam& operator=(const CKLineBParam& Other)
    {
        if (this != &Other)
            CopyFrom(Other);
        return *this;
    }
    virtual ~CKLineBParam() = default;

    int GetMarketId() const { return m_iMarketId; }
    CString GetMerchCode() const { return m_StrMerchCode; }
    void SetMerch(int iMarketId, CString StrCode)
    {
        m_iMarketId = iMarketId;
        m_StrMerchCode = StrCode;
    }
    bool IsValid() const { return m_iMarketId >= 1 && !m_StrMerchCode.IsEmpty(); }
    // Valid and at least one of the three axis settings in use: only such records are stored.
    bool IsUserYAxisSet() const { return IsValid() && (m_bUseMaxTop || m_bUseMinLow || m_bUseYClip); }

    // Appends the record's item element (one line).
    void ToXml(CString& StrOut) const;
    // Reads an item element; attributes that are missing keep their values.
    void FromXml(TiXmlElement* pElement);

    CSuperimposedKLlineParam m_aOverlay[kOverlaySlots];
    float m_fUserMaxTop = 3.4028235e38f;
    float m_fUserMinLow = 1.1754944e-38f;
    float m_fUserYClip = 0;
    float m_fCurYClip = 0;
    int32_t m_bUseMaxTop = 0;
    int32_t m_bUseMinLow = 0;
    int32_t m_bUseYClip = 0;
    CTime m_TimeBegin{__time64_t(0)};
    CTime m_TimeEnd{__time64_t(0)};
    int m_iMarketId = -1;
    CString m_StrMerchCode;
    uint32_t m_dwSpare = 0;

private:
    void CopyFrom(const CKLineBParam& Other);
};

class CKLineBParamMgr {
public:
    static CKLineBParamMgr& Instance();
    CKLineBParamMgr() = default;

    // The logged-in user's file: false without a session or a file name, or when the file is
    // missing or damaged (a damaged one is set aside; the records in memory stay).
    bool LoadFromXml();
    bool SaveToXml();
    bool LoadFromFile(const CString& StrPath);
    bool SaveToFile(const CString& StrPath) const;
    // The document's text as SaveToXml writes it.
    CString BuildXmlText() const;

    int FindKLineBParam(int iMarketId, CString StrCode) const;
    int UpdateKLineBParam(CKLineBParam Param);
    bool GetKLineBParam(int iMarketId, CString StrCode, CKLineBParam* pOut) const;
    bool ReplaceKLineBParam(int iMarketId, CString StrCode, const CKLineBParam* pParam);
    int GetCount() const { return int(m_aParams.GetSize()); }
    const CKLineBParam& GetAt(int i) const { return m_aParams[i]; }

    float GetKLineSpace() const { return m_fKLineSpace; }
    void SetKLineSpace(float f) { m_fKLineSpace = f; }
    static int GetMinKLineSpace() { return 3; }
    bool IsModified() const { return m_bModified; }
    bool IsLoaded() const { return m_bLoaded; }

private:
    static CString UserFilePath();
    CArray<CKLineBParam, const CKLineBParam&> m_aParams;
    bool m_bLoaded = false;
    bool m_bModified = false;
    float m_fKLineSpace = 3.0f;
};
