// A view for tests of the view framework: it keeps only the shared attributes of its
// element and draws its caption, like every view kind whose own drawing has not come yet,
// so those tests do not hang on any real view. Its XML name is "IoViewPlainTest".
#pragma once

#include "ioview/base/IoViewBase.h"
#include "ioview/base/IoViewManager.h"

class CPlainTestView : public CIoViewBase {
public:
    static CRuntimeClass classCPlainTestView;
    CRuntimeClass* GetRuntimeClass() const override { return &classCPlainTestView; }
    static CObject* CreateObject() { return new CPlainTestView; }

    // The name the view is made from and written under.
    static const wchar_t* XmlName() { return L"IoViewPlainTest"; }
    static void Register() { CIoViewManager::RegisterIoViewClass(XmlName(), &classCPlainTestView); }

    CPlainTestView() { Register(); }
    IOVIEW_PLAIN_OPERATIONS()
};

inline CRuntimeClass CPlainTestView::classCPlainTestView = {
    "CPlainTestView", int(sizeof(CPlainTestView)), 0xFFFF, &CPlainTestView::CreateObject, RUNTIME_CLASS(CIoViewBase),
    nullptr};
