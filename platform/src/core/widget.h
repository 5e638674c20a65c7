// The QWidget behind every window: turns Qt's events into window messages and
// shows the window's back buffer.
#pragma once

#include "core_state.h"

#include <QWidget>

namespace platform::core {

class WndWidget : public QWidget {
public:
    WndWidget(Window* w, QWidget* parent, Qt::WindowFlags flags);
    ~WndWidget() override;

    Window* wnd() const { return m_window; }
    void detachWindow() { m_window = nullptr; }

    // Sets the Qt geometry without reporting it back as a user move/resize.
    void applyGeometry(const QRect& g);
    // raise()/lower() that stay quiet on platforms without a window stack (offscreen).
    void raiseWindow();
    void lowerWindow();
    void setInputEnabled(bool) {}  // input is filtered by the window's styles, not by Qt
    // While paintEvent runs: the region it copies from the back buffer once the window
    // has painted (changes inside it need no further screen update).
    const QRegion* screenPaintRegion() const { return m_screenPaint; }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery q) const override;

private:
    void mouseEvent(QEvent* e);
    void keyEvent(QEvent* e);
    void wheelEvent(QEvent* e);
    void leaveEvent();
    void geometryFromQt();

    Window* m_window;
    bool m_applying = false;
    WId m_colormapSetFor = 0;  // the native window given the screen's colormap
    const QRegion* m_screenPaint = nullptr;
};

} // namespace platform::core
