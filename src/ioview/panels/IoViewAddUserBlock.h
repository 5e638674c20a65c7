// The "自选添加" view: what the watch list shows while it is empty. The column header of the
// user's watch list runs across the top; in the middle, "添加自选股" opens the watch list's
// contents dialog and "导入自选股" the import from other quote programs and files. On the
// watch-list page it switches its manager's tab as the default user block fills or empties.
#pragma once

#include "centerhub/ReportScheme.h"
#include "centerhub/UserBlockManager.h"
#include "ioview/base/IoViewBase.h"
#include "stores/TabNcButton.h"

#include <map>
#include <memory>

class CGridCtrlSys;
class CXScrollBar;
namespace Gdiplus {
class Image;
}

class CIoViewAddUserBlock : public CIoViewBase, public CObserverUserBlock {
    DECLARE_DYNCREATE(CIoViewAddUserBlock)
public:
    enum : UINT {
        kIdGrid = 13456,
        kIdVertBar = 10203,
        kIdHorzBar = 10204,
        kIdAdd = 20007,
        kIdImport = 20008,
        kButtonImage = 104,
    };
    enum { kHeaderHeight = 30, kFirstColumnWidth = 54, kBarHeight = 12, kButtonGap = 20, kNoHeadType = 14, kMinButtonWidth = 96 };

    CIoViewAddUserBlock();
    ~CIoViewAddUserBlock() override;

    // ---- view operations ------------------------------------------------------------------
    // A merchandise lays the view out and builds the header again; the view keeps none.
    void OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch) override;
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override { return ToXmlSimple(); }
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override {}
    void OnIoViewActive() override {}
    void OnIoViewDeactive() override {}
    bool UiNotifyUpdate() override;
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override;
    void OnUserBlockUpdate(int iKind) override;

    // ---- the header and the buttons ---------------------------------------------------------------
    void BuildHeader();
    void RecalcLayout();
    // The id of the button under the point, -1 for none.
    int HitTestButton(CPoint point) const;
    CTabNcButton* GetButton(UINT nId);
    CGridCtrlSys* GetGrid() const { return m_pGrid.get(); }
    // The head type the header was built for (the default block's, 14 without one).
    int GetHeadType() const { return m_iHeadType; }
    const CArray<T_HeadInfo, const T_HeadInfo&>& GetHeadInfos() const { return m_aHeads; }

protected:
    // The watch list's contents dialog for the block (tests stand in for it).
    virtual void RunAddMerchDialog(const CString& StrBlockName);
    // The import dialog for the block (tests stand in for it).
    virtual void RunImportDialog(const CString& StrBlockName);
    void OnButtonCommand(UINT nId);
    void CreateGrid(int iKind);
    void LoadHeadInfo();
    void CreateButtons();
    void LoadButtonImage();
    void SetButtonColors();

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnMouseLeave();
    DECLARE_MESSAGE_MAP()

private:
    CArray<T_HeadInfo, const T_HeadInfo&> m_aHeads;
    int m_iFixedColumns = 0;
    int m_iHeadType = kNoHeadType;
    std::unique_ptr<CGridCtrlSys> m_pGrid;
    std::unique_ptr<CXScrollBar> m_pVert, m_pHorz;
    std::map<UINT, CTabNcButton> m_mapButtons;
    std::unique_ptr<Gdiplus::Image> m_pButtonImage;
    int m_iHovered = -1;
    int m_iPreparedKind = -2;  // the report kind the grid was last set up for
    bool m_bTracking = false;
};
