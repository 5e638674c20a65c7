// The seam between the browser window (CWndCef) and the browser engine. The engine is a
// module of its own (vexa_cefengine), loaded the first time a page is shown: linked into
// the program, Qt WebEngine would set up its OpenGL share context (Mesa, LLVM) together
// with the application object, whether a page is ever shown or not.
// UI thread only. No Qt header here.
#pragma once

class QWidget;
class QString;

// One page view of the engine. The view is a Qt widget: it goes with the window's widget
// that hosts it, never through this interface.
class ICefPage {
public:
    virtual QWidget* Widget() = 0;
    virtual void Load(const QString& StrUrl) = 0;
    // Reloads unless a load is running.
    virtual void Reload() = 0;
    virtual void SetBackColor(int iRed, int iGreen, int iBlue) = 0;

protected:
    ~ICefPage() = default;
};

// The module's one entry: a new page view, or null when the engine cannot run here.
#define CEF_ENGINE_ENTRY "VexaCreateCefPage"
using PFN_CreateCefPage = ICefPage* (*)();
