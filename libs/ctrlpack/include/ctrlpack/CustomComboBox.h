// CCustomComboBox: the drop-down choice of the settings strips: an owner-drawn combo box in
// colours of its own (CComboBoxCheck) whose items have one height, and whose selection field
// ends in an icon picture of the skin in place of the style's arrow when one is given.
// Create it with CBS_OWNERDRAWFIXED | CBS_HASSTRINGS (a template's combo gets them).
#pragma once

#include "ctrlpack/ComboBoxCheck.h"

#include <memory>

namespace Gdiplus {
class Image;
}

class CCustomComboBox : public CComboBoxCheck {
    DECLARE_DYNAMIC(CCustomComboBox)
public:
    CCustomComboBox();
    ~CCustomComboBox() override;

    // The icon drawn at the right of the selection field (a file; empty: none).
    void SetComboIcon(const CString& StrPath);
    bool HasComboIcon() const { return m_pIcon != nullptr; }
    // The height of the selection field and of every list item, in pixels.
    void SetComboItemHeight(int iHeight);
    int GetComboItemHeight() const { return m_iItemHeight; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

private:
    std::unique_ptr<Gdiplus::Image> m_pIcon;
    int m_iItemHeight = 15;
};
