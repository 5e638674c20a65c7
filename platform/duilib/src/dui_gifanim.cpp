// CGifAnimUI: the frames of a GIF of the skin, played with a control timer.
#include "dui_internal.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <vector>

namespace DuiLib {

namespace detail {
// Decodes an animated GIF of the skin into frames with a delay for each and plays them through a
// control timer. InitGifImage fills the lists from DoInit, or from DoPaint while none are loaded;
// DrawFrame scales the current frame into the control, and OnTimer steps on and arms the timer
// again. The two lists run in parallel, so m_nFramePosition indexes both. The control owns the
// struct through m_pFrames, and DeleteGif kills the timer before it frees the frames.
struct GifFrames {
    std::vector<QImage> frames;
    std::vector<int> delays;  // ms
};
} // namespace detail

using namespace detail;

CGifAnimUI::CGifAnimUI() = default;

CGifAnimUI::~CGifAnimUI()
{
    DeleteGif();
}

LPCTSTR CGifAnimUI::GetClass() const
{
    return _T("GifAnimUI");
}

LPVOID CGifAnimUI::GetInterface(LPCTSTR pstrName)
{
    if (_wcsicmp(pstrName, DUI_CTR_GIFANIM) == 0)
        return static_cast<CGifAnimUI*>(this);
    return CControlUI::GetInterface(pstrName);
}

void CGifAnimUI::DoInit()
{
    InitGifImage();
}

void CGifAnimUI::InitGifImage()
{
    // Frames once loaded stay until DeleteGif, so DoInit and DoPaint can both call this without
    // decoding twice.
    if (m_pFrames || m_sBkImage.IsEmpty())
        return;
    QByteArray bytes;
    if (!ReadSkinFile(ToQ(m_sBkImage), &bytes))
        return;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    auto* frames = new GifFrames;
    for (;;) {
        QImage img = reader.read();
        if (img.isNull())
            break;
        frames->frames.push_back(img.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        int delay = reader.nextImageDelay();
        // A frame without a positive delay gets 100 ms, so the timer is not armed with 0: a delay
        // of 0 becomes 100, one of 40 stays 40.
        frames->delays.push_back(delay > 0 ? delay : 100);
        // A format without animation ends here after its single frame.
        if (!reader.supportsAnimation() || !reader.canRead())
            break;
    }
    // With nothing decoded m_pFrames stays null. A non-null m_pFrames therefore holds at least one
    // frame, which the modulo in OnTimer depends on.
    if (frames->frames.empty()) {
        delete frames;
        return;
    }
    m_pFrames = frames;
    m_nFramePosition = 0;
    if (m_bIsAutoSize) {
        SetFixedWidth(frames->frames[0].width());
        SetFixedHeight(frames->frames[0].height());
    }
    if (m_bIsAutoPlay)
        PlayGif();
}

void CGifAnimUI::DeleteGif()
{
    if (m_pManager)
        m_pManager->KillTimer(this, EVENT_TIEM_ID);
    delete m_pFrames;
    m_pFrames = nullptr;
    m_nFramePosition = 0;
    m_bIsPlaying = false;
}

UINT CGifAnimUI::GetFrameCount() const
{
    return m_pFrames ? UINT(m_pFrames->frames.size()) : 0;
}

void CGifAnimUI::DrawFrame(HDC hDC)
{
    if (!m_pFrames || m_pFrames->frames.empty())
        return;
    QPainter* p = PainterOf(hDC);
    if (!p)
        return;
    const QImage& img = m_pFrames->frames[m_nFramePosition % m_pFrames->frames.size()];
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->setOpacity(1.0);
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
    p->drawImage(QRect(int(m_rcItem.left), int(m_rcItem.top), int(m_rcItem.right - m_rcItem.left),
                       int(m_rcItem.bottom - m_rcItem.top)),
                 img);
}

void CGifAnimUI::DoPaint(HDC hDC, const RECT& rcPaint)
{
    if (!::IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem))
        return;
    // SetBkImage drops the old frames without loading the new ones; they are decoded here at the
    // next paint.
    if (!m_pFrames)
        InitGifImage();
    PaintBkColor(hDC);
    DrawFrame(hDC);
    PaintBorder(hDC);
}

void CGifAnimUI::DoEvent(TEventUI& event)
{
    if (event.Type == UIEVENT_TIMER && event.wParam == EVENT_TIEM_ID) {
        OnTimer(event.wParam);
        return;
    }
    CControlUI::DoEvent(event);
}

void CGifAnimUI::SetVisible(bool bVisible)
{
    CControlUI::SetVisible(bVisible);
    if (bVisible && m_bIsAutoPlay)
        PlayGif();
    else if (!bVisible)
        StopGif();
}

void CGifAnimUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue)
{
    if (_wcsicmp(pstrName, L"bkimage") == 0)
        SetBkImage(pstrValue);
    else if (_wcsicmp(pstrName, L"autoplay") == 0)
        SetAutoPlay(ParseBool(pstrValue));
    else if (_wcsicmp(pstrName, L"autosize") == 0)
        SetAutoSize(ParseBool(pstrValue));
    else
        CControlUI::SetAttribute(pstrName, pstrValue);
}

void CGifAnimUI::SetBkImage(LPCTSTR pStrImage)
{
    if (m_sBkImage == pStrImage || !pStrImage)
        return;
    m_sBkImage = pStrImage;
    StopGif();
    DeleteGif();
    Invalidate();
}

LPCTSTR CGifAnimUI::GetBkImage()
{
    return m_sBkImage;
}

void CGifAnimUI::SetAutoPlay(bool bIsAuto)
{
    m_bIsAutoPlay = bIsAuto;
}

bool CGifAnimUI::IsAutoPlay() const
{
    return m_bIsAutoPlay;
}

void CGifAnimUI::SetAutoSize(bool bIsAuto)
{
    m_bIsAutoSize = bIsAuto;
}

bool CGifAnimUI::IsAutoSize() const
{
    return m_bIsAutoSize;
}

void CGifAnimUI::PlayGif()
{
    // A single frame needs no timer, and a second call while playing must not restart the delay of
    // the current frame.
    if (m_bIsPlaying || !m_pFrames || m_pFrames->frames.size() < 2 || !m_pManager)
        return;
    m_bIsPlaying = m_pManager->SetTimer(this, EVENT_TIEM_ID, UINT(m_pFrames->delays[m_nFramePosition]));
}

void CGifAnimUI::PauseGif()
{
    if (!m_bIsPlaying || !m_pManager)
        return;
    // The position is kept, so PlayGif goes on from this frame; StopGif sets it back to 0.
    m_pManager->KillTimer(this, EVENT_TIEM_ID);
    Invalidate();
    m_bIsPlaying = false;
}

void CGifAnimUI::StopGif()
{
    if (!m_bIsPlaying)
        return;
    if (m_pManager)
        m_pManager->KillTimer(this, EVENT_TIEM_ID);
    m_nFramePosition = 0;
    Invalidate();
    m_bIsPlaying = false;
}

void CGifAnimUI::OnTimer(UINT_PTR)
{
    if (!m_pFrames || !m_pManager)
        return;
    // The timer is set anew for every step because the delay can differ from frame to frame. With
    // 3 frames, position 2 goes to (2 + 1) % 3 = 0, and the timer then runs for delays[0].
    m_pManager->KillTimer(this, EVENT_TIEM_ID);
    m_nFramePosition = (m_nFramePosition + 1) % UINT(m_pFrames->frames.size());
    Invalidate();
    m_pManager->SetTimer(this, EVENT_TIEM_ID, UINT(m_pFrames->delays[m_nFramePosition]));
}

} // namespace DuiLib
