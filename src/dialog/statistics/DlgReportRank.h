// The composite ranking of a block: one modeless window over the main window, made on first
// use. The rankings themselves come with the statistics subsystem; until then the window
// shows nothing but remembers the block it is showing.
#pragma once

#include "ctrlpack/DialogEx.h"

class CDlgReportRank : public CDialogEx {
    DECLARE_DYNAMIC(CDlgReportRank)
public:
    enum { IDD = 476 };
    // Where the window is placed when it is made (screen coordinates).
    enum { kLeft = 275, kTop = 100, kRight = 1075, kBottom = 700 };

    // Creates the window once (parent the main window, at kLeft,kTop-kRight,kBottom) and
    // shows the ranking of the block; returns the block the window now shows, -1 when the
    // window cannot be created (nothing is left behind).
    static int ShowForBlock(int iBlockId);
    // The window while it exists, else null.
    static CDlgReportRank* GetInstance() { return s_pInstance; }

    int GetBlockId() const { return m_iBlockId; }

protected:
    explicit CDlgReportRank(CWnd* pParent);
    ~CDlgReportRank() override;
    void OnCancel() override;        // modeless: closing destroys the window
    void PostNcDestroy() override;   // the window owns the object

private:
    static CDlgReportRank* s_pInstance;
    int m_iBlockId = -1;
};
