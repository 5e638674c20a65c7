// The login window's own skinned controls: the QR code image with its "expired" cover, an
// option whose font shows the selection, and a rich edit whose border shows the focus.
#pragma once

#include "afx.h"
#include "duilib/UIlib.h"

#include <memory>

namespace Gdiplus { class Image; }

// Paints the QR code image the authentication component writes, scaled to the control;
// covered, the code stays faintly visible under a nearly opaque white layer.
class QRCodeButton : public DuiLib::CButtonUI {
public:
    QRCodeButton();
    ~QRCodeButton() override;

    void PaintBkImage(HDC hDC) override;
    // Reads the picture file; a file that cannot be read or is no picture keeps the current one.
    void LoadImage(LPCTSTR pszPath);
    void SetCover(bool bCover) { m_bCover = bCover; }
    bool IsCovered() const { return m_bCover; }
    bool HasImage() const { return m_pImage != nullptr; }

private:
    bool m_bCover = false;
    std::unique_ptr<Gdiplus::Image> m_pImage;
};

// Font 4 while selected, 2 otherwise.
class COption2UI : public DuiLib::COptionUI {
public:
    void Selected(bool bSelected, bool bTriggerEvent = true) override;
};

// A border of 2 pixels while it has the focus, 1 otherwise.
class CRichEdit2UI : public DuiLib::CRichEditUI {
public:
    void DoEvent(DuiLib::TEventUI& event) override;
};
