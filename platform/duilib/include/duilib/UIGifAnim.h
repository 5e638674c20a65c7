// An animated picture: the frames of a GIF from the resources, played with a
// control timer (frame delays as the file gives them).
#pragma once

#include "duilib/UIControl.h"

namespace DuiLib {

namespace detail {
struct GifFrames;
}

class CGifAnimUI : public CControlUI {
public:
    CGifAnimUI();
    ~CGifAnimUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    void DoInit() override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;
    void DoEvent(TEventUI& event) override;
    void SetVisible(bool bVisible = true) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    void SetBkImage(LPCTSTR pStrImage);
    LPCTSTR GetBkImage();

    void SetAutoPlay(bool bIsAuto = true);
    bool IsAutoPlay() const;
    void SetAutoSize(bool bIsAuto = true);
    bool IsAutoSize() const;
    void PlayGif();
    void PauseGif();
    void StopGif();

    UINT GetFrameCount() const;
    UINT GetCurrentFrame() const { return m_nFramePosition; }
    bool IsPlaying() const { return m_bIsPlaying; }

protected:
    enum { EVENT_TIEM_ID = 100 };
    void InitGifImage();
    void DeleteGif();
    void OnTimer(UINT_PTR idEvent);
    void DrawFrame(HDC hDC);

    detail::GifFrames* m_pFrames = nullptr;
    UINT m_nFramePosition = 0;
    CDuiString m_sBkImage;
    bool m_bIsAutoPlay = true;
    bool m_bIsAutoSize = false;
    bool m_bIsPlaying = false;
};

} // namespace DuiLib
