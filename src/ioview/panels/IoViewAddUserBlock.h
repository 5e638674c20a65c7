// The "自选添加" view. Until its own drawing comes it shows its caption and keeps the
// shared view attributes of its layout element.
#pragma once

#include "ioview/base/IoViewBase.h"

class CIoViewAddUserBlock : public CIoViewBase {
    DECLARE_DYNCREATE(CIoViewAddUserBlock)
public:
    CIoViewAddUserBlock() = default;
    void OnVDataMerchChanged(int, const CString&, CMerch* pMerch) override { m_pMerchXml = pMerch; }
    bool FromXml(TiXmlElement* pElement) override { return FromXmlSimple(pElement); }
    CString ToXml() override { return ToXmlSimple(); }
    // A new pane never starts with this view: no default element.
    CString GetDefaultXML() override { return CString(); }
    void SetChildFrameTitle() override {}

protected:
    bool DrawPlainFace(CDC& dc, const CRect& rc) override { return DrawCaptionFace(dc, rc); }
};
