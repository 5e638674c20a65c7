// The page child frame and the document template that makes it. For now a page
// frame is a plain MDI child; the view framework gives it its view managers.
#pragma once

#include "afx.h"
#include "afxframe.h"

class CMPIChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CMPIChildFrame)
public:
    CMPIChildFrame() = default;
};

class CMPIDocTemplate : public CMultiDocTemplate {
    DECLARE_DYNAMIC(CMPIDocTemplate)
public:
    // pViewClass: the default view of a page; null until the view exists.
    CMPIDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                    CRuntimeClass* pViewClass = nullptr);
};
