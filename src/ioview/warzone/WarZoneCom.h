// The base of the war-zone view's seven panels. The view hands every panel the same data
// (configuration, requests, replies, pushes, prices, timer ticks, grid clicks) through these
// hooks and each panel overrides the ones it cares about; every hook of the base does
// nothing, so a plain CWarZoneCom is a complete null panel. UI thread only.
#pragma once

#include "afx.h"
#include "ioview/warzone/WarZoneRecords.h"

#include <map>

class CIoViewWarZone;
class CMerch;
struct T_QuotePushFlag;
enum E_SkinFaceUpdate : int;

// What a panel's skinned window reports: the control that fired (or the value it chose) and a
// check state, or whether the event came from a user click.
struct T_WarZoneUiEvent {
    CString name;
    bool flag = false;
};

// The argument of a named view event: what caused it and the panel that sent it.
struct T_WarZoneEvent {
    CString value;
    class CWarZoneCom* sender = nullptr;
};

class CWarZoneCom {
public:
    explicit CWarZoneCom(CIoViewWarZone* pView) : m_pView(pView) {}
    virtual ~CWarZoneCom() = default;
    CWarZoneCom(const CWarZoneCom&) = delete;
    CWarZoneCom& operator=(const CWarZoneCom&) = delete;

    virtual void Create() {}
    virtual void SetRect(const CRect& rc) { m_rcRect = rc; }
    virtual void OnUiNotify() {}
    virtual void OnSkinNotify(const E_SkinFaceUpdate& eKind) { (void)eKind; }
    virtual void SetRotationText(T_WarZoneUiEvent Event) { (void)Event; }
    virtual void OnStockSignal(zvq_cloudengine::T_WarZoneStockSignal Signal) { (void)Signal; }
    virtual void OnSectorSignal(zvq_cloudengine::T_WarZoneSectorSignal Signal) { (void)Signal; }
    virtual void OnStrategyRecordWarn(const zvq_cloudengine::T_WarZoneStrategyRecordWarn& Warn) { (void)Warn; }
    virtual void SetPositionParam(zvq_cloudengine::T_WarZonePositionParam& Param) { (void)Param; }
    virtual void SetSectorsParam(zvq_cloudengine::T_WarZoneSectorsParam& Param) { (void)Param; }
    virtual void OnWarZoneRecord(const zvq_cloudengine::T_WarZoneRecord& Record) { (void)Record; }
    virtual void OnSectorsResult(const zvq_cloudengine::T_WarZoneSectorsResult& Result) { (void)Result; }
    virtual void OnStrategyRecord(const zvq_cloudengine::T_WarZoneStrategyRecord& Record) { (void)Record; }
    virtual void OnPublicConfig(const zvq_cloudengine::T_WarZonePublicConfig& Config) { (void)Config; }
    virtual void GetRotationCount(int* pCount) { (void)pCount; }
    virtual void CollectAttendMerchs(std::map<CMerch*, int>& mapMerchs) { (void)mapMerchs; }
    virtual void OnRealtimePrice(CMerch* pMerch, const T_QuotePushFlag* pFlags) { (void)pMerch, (void)pFlags; }
    virtual void OnGridDblClick(int iRow, int iCol, bool bStatusGrid) { (void)iRow, (void)iCol, (void)bStatusGrid; }
    virtual void OnGridClick(int iRow, int iCol) { (void)iRow, (void)iCol; }
    virtual void OnGridRClick(int iRow, int iCol) { (void)iRow, (void)iCol; }
    virtual void SetStatusKind(int iKind) { (void)iKind; }
    virtual void OnTimer(UINT_PTR nId) { (void)nId; }
    virtual void OnUserBlockChanged() {}
    virtual CMerch* GetNextMerch(CMerch* pMerch, bool bPrev) { (void)pMerch, (void)bPrev; return nullptr; }
    virtual bool GetMerchArray(CArray<CMerch*, CMerch*>& aMerchs) { (void)aMerchs; return true; }
    virtual void ShowUpdateTips(bool bFixTips, bool bCountdown) { (void)bFixTips, (void)bCountdown; }
    virtual void SetUpdateCountdown(const CString& StrText) { (void)StrText; }
    virtual void CheckUpdateDue(bool* pDue) { (void)pDue; }

    CIoViewWarZone* GetView() const { return m_pView; }
    const CRect& GetRect() const { return m_rcRect; }

protected:
    CIoViewWarZone* m_pView;
    CRect m_rcRect;
};
