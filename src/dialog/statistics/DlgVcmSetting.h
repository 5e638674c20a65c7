// The VCM settings dialog (modal). Its settings come with the trade subsystem; until then
// it is an empty window under its caption.
#pragma once

#include "ctrlpack/DialogEx.h"

class CDlgVcmSetting : public CDialogEx {
    DECLARE_DYNAMIC(CDlgVcmSetting)
public:
    enum { IDD = 746 };
    explicit CDlgVcmSetting(CWnd* pParent = nullptr);
    ~CDlgVcmSetting() override;
};
