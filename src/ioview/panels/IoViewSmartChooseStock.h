// The stock-selection pair ("智能选股"): two stock-selection result lists, one above the
// other, drawn with this view's colours and fonts. The view shows no merchandise of its own
// and asks for nothing; the lists ask for and show their selections themselves.
#pragma once

#include "ioview/base/IoViewBase.h"
#include "ioview/report/IoViewReportSelect.h"

class CIoViewSmartChooseStock : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewSmartChooseStock)
public:
    enum : UINT { kIdTopList = 12304, kIdBottomList = 12320 };

    CIoViewSmartChooseStock() = default;
    ~CIoViewSmartChooseStock() override;

    void OnVDataMerchChanged(int, const CString&, CMerch*) override {}
    // Only the colours and fonts of the element are taken; the lists keep what they had.
    bool FromXml(TiXmlElement* pElement) override;
    CString ToXml() override;
    CString GetDefaultXML() override;
    void SetChildFrameTitle() override;
    // The keys go to the view itself, not to a list.
    void OnIoViewActive() override;
    void OnIoViewDeactive() override;
    BOOL GetStdMenuEnable(MSG*) override { return FALSE; }
    void OnVDataForceUpdate() override {}
    bool UiNotifyUpdate() override { return false; }
    void SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate) override { CIoViewBase::SkinNotifyUpdate(eUpdate); }

    // The upper list over the top half, the lower one below it, one pixel row between them;
    // nothing for an empty client area.
    void RecalcLayout();
    CIoViewReportSelect& GetTopList() { return m_ListTop; }
    CIoViewReportSelect& GetBottomList() { return m_ListBottom; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CIoViewReportSelect m_ListTop;
    CIoViewReportSelect m_ListBottom;
};
