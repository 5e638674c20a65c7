// CStaticEx: a label with colours of its own, its text left-aligned on one line (the
// beautiful static with the kit's other default alignment).
#pragma once

#include "ctrlpack/BeautifulStatic.h"

class CStaticEx : public CBeautifulStatic {
public:
    CStaticEx() { m_nFormat = DT_LEFT; }
};
