// Test support for the window area: a top-level host window that records the
// notifications and commands its children send, and a skin switcher.
#pragma once

#include "afx.h"
#include "platform_test.h"

#include "ctrlpack/BiSplitterWnd.h"
#include "ctrlpack/SkinManager.h"

#include <commonlib/XmlHelper.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace wndtest {

namespace pt = platform::test;

// A copy of the NMHDR fields, because the header itself need not exist after the notification
// returns.
struct T_Notify {
    UINT_PTR m_id;
    UINT m_code;
    HWND m_hwndFrom;
};

// A visible pop-up window with a white client area.
class CHostWnd : public CWnd {
public:
    explicit CHostWnd(int cx = 600, int cy = 400, CWnd* pParent = nullptr)
    {
        // CS_DBLCLKS lets the window receive double-click messages. pParent becomes the owner of
        // this pop-up, not a parent in the child-window sense.
        LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW),
                                          static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        VERIFY(CreateEx(0, cls, _T("host"), WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, cx, cy,
                        pParent ? pParent->GetSafeHwnd() : nullptr, nullptr));
    }
    ~CHostWnd() override
    {
        // The handle is null if a test has already destroyed the window.
        if (m_hWnd)
            DestroyWindow();
    }

    std::vector<T_Notify> m_notifies;
    std::vector<WPARAM> m_commands;
    // Answer to TCN_SELCHANGING; a nonzero value makes a tab control keep its current tab.
    LRESULT m_lSelChangingAnswer = 0;

    std::vector<UINT> Codes() const
    {
        std::vector<UINT> v;
        for (const T_Notify& n : m_notifies)
            v.push_back(n.m_code);
        return v;
    }

protected:
    // Records the notification and reports it as handled without calling the base class, so a test
    // sees the codes in the order they were sent. Everything except TCN_SELCHANGING is answered
    // with 0.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        const NMHDR* nm = reinterpret_cast<const NMHDR*>(lParam);
        m_notifies.push_back({nm->idFrom, nm->code, nm->hwndFrom});
        (void)wParam;
        *pResult = nm->code == UINT(TCN_SELCHANGING) ? m_lSelChangingAnswer : 0;
        return TRUE;
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // The raw wParam is kept: the id in the low word and the notification code in the high
        // word. The command then takes its normal route.
        m_commands.push_back(wParam);
        return CWnd::OnCommand(wParam, lParam);
    }
};

// Switches the skin for one test and back to black afterwards.
class CSkinScope {
public:
    // The destructor sets black, not the skin found here, so an inner scope does not bring back
    // the skin of an outer one.
    explicit CSkinScope(int iSkin) { CSkinManager::Ins()->ChangeSkinType(iSkin, CString(), true); }
    ~CSkinScope() { CSkinManager::Ins()->ChangeSkinType(ESTBlack, CString(), true); }
};

// A view that fills itself with one colour and answers the size limits it is given.
class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    CTestView() = default;
    COLORREF m_clr = RGB(90, 140, 200);
    CString m_name;
    int m_nMinTrackX = 0;   // answered through WM_GETMINMAXINFO when not 0

    // Creates a view as a visible child with a name and an id.
    static CTestView* Make(CWnd* pParent, UINT nID, LPCTSTR name, COLORREF clr = RGB(90, 140, 200))
    {
        // Not deleted by the caller: a CView frees itself after its window is gone.
        auto* v = new CTestView;
        v->m_name = name;
        v->m_clr = clr;
        // The rectangle is empty because the parent's layout sets the size later.
        if (!v->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent, nID))
            return nullptr;   // deleted by PostNcDestroy
        return v;
    }

protected:
    void OnDraw(CDC* pDC) override
    {
        CRect rc;
        GetClientRect(&rc);
        pDC->FillSolidRect(&rc, m_clr);
    }
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override
    {
        if (message == WM_GETMINMAXINFO && m_nMinTrackX) {
            // Sets the width alone and leaves the height as the sender filled it in. With
            // m_nMinTrackX at 0 the message goes to CView.
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize.x = m_nMinTrackX;
            *pResult = 0;
            return TRUE;
        }
        // Erasing is reported as done because OnDraw fills the whole client area anyway.
        if (message == WM_ERASEBKGND) {
            *pResult = 1;
            return TRUE;
        }
        return CView::OnWndMsg(message, wParam, lParam, pResult);
    }
};

// The child frame's side of the splitters: answers the kit's messages, records the
// panes it is asked to close and builds panes from layout XML through a callback.
class CTestFrame : public CFrameWnd {
public:
    CTestFrame()
    {
        // The corners 20,20 and 820,620 give a window of 800 by 600.
        VERIFY(Create(nullptr, _T("frame"), WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, CRect(20, 20, 820, 620)));
    }
    std::vector<CWnd*> m_closeRequests;
    std::vector<WPARAM> m_groupIds;
    // Answer to UM_ChildFrameIsLockSplit; CLayoutReader also passes it to the splitters it
    // creates.
    BOOL m_bLockSplit = FALSE;
    BOOL m_bF9 = FALSE;
    // Builds the element of UM_ChildFrameCreateViewXml / UM_ChildFrameCreateSplitXml.
    std::function<int(bool bSplit, const T_SplitXmlCreateParam&)> m_build;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The messages listed here are answered on the spot and do not reach CFrameWnd.
        switch (message) {
        case UM_ChildFrameClosePane:
            // The pane is just noted, not closed, so a test can still use it afterwards.
            m_closeRequests.push_back(reinterpret_cast<CWnd*>(wParam));
            return 1;
        case UM_ChildFrameIsLockSplit:
            return m_bLockSplit;
        case UM_ChildFrameSetF9Max:
            m_bF9 = BOOL(wParam);
            return 1;
        case UM_ChildFrameIsF9Max:
            return m_bF9;
        case UM_ChildFrameSetGroupId:
            m_groupIds.push_back(wParam);
            return 1;
        case UM_ChildFrameCreateViewXml:
        case UM_ChildFrameCreateSplitXml:
            // Without a callback the answer is 0, which is also what the tab tests' callback gives
            // when nothing could be built.
            return m_build ? m_build(message == UM_ChildFrameCreateSplitXml,
                                     *reinterpret_cast<const T_SplitXmlCreateParam*>(lParam))
                           : 0;
        default:
            return CFrameWnd::WindowProc(message, wParam, lParam);
        }
    }
};

// The child frame's reader of "DualSplitWnd" and "PlexarView" elements, through the
// splitter's public operations.
class CLayoutReader {
public:
    explicit CLayoutReader(CTestFrame* pFrame) : m_pFrame(pFrame) {}

    // Creates the window for one element and calls itself for the children of a splitter. Null
    // means an unknown element name or a failed creation, and a failure in a child is passed up.
    CWnd* Read(TiXmlElement* e, CWnd* pParent, int iPane)
    {
        const std::string name = e->Value();
        if (name == "PlexarView") {
            CTestView* v = CTestView::Make(pParent, UINT(iPane + 300), CString(e->Attribute("name")));
            // AssignViewToPane finds the view by its control id, so the view is created with a
            // temporary one: 301 for pane 1. Under any other parent, such as the tabs, the view
            // takes iPane itself.
            if (v && pParent->IsKindOf(RUNTIME_CLASS(CBiSplitterWnd)))
                static_cast<CBiSplitterWnd*>(pParent)->AssignViewToPane(UINT(iPane + 300), UINT(iPane));
            else if (v)
                v->SetDlgCtrlID(iPane);
            return v;
        }
        if (name != CBiSplitterWnd::GetXmlElementValue())
            return nullptr;
        // An absent attribute gives the default, while text without a leading number gives 0.
        auto attr = [e](const char* n, int def) { return e->Attribute(n) ? std::atoi(e->Attribute(n)) : def; };
        const int isH = attr("isH", 1), right = attr("RightRect", 0), top = attr("TopRect", 0);
        const int canDrag = attr("CanDrag", 1), showFirst = attr("ShowFirst", 0);
        // A percentage; SetRadioXml gets it as a fraction, so 50 becomes 0.5.
        const double scale = e->Attribute("Scale") ? std::strtod(e->Attribute("Scale"), nullptr) : 50.0;
        auto* s = new CBiSplitterWnd;
        s->SetAutoDelete(1);
        s->SetSplitterParam(right, top, canDrag, showFirst, m_pFrame->m_bLockSplit, 0, 0);
        // The second argument is 18 when isH is nonzero and 17 when it is 0.
        if (!s->Create(pParent, (isH ? 2u : 1u) | 16u, AFX_IDW_PANE_FIRST + 1))
            return nullptr;
        // For pane 0 right == 1 is tested before top == 2, so it wins if both hold. With right 1
        // and top 0, pane 0 gets 0x1000 and pane 1 gets 0x40.
        s->CreatePane(0, right == 1 ? 0x1000 : (top == 2 ? 0x8000 : 0x40), L"1");
        s->CreatePane(1, top == 1 ? 0x4000 : (right == 2 ? 0x2000 : 0x40), L"2");
        if (pParent->IsKindOf(RUNTIME_CLASS(CBiSplitterWnd))) {
            // Offset 400, unlike the 300 of views, keeps the temporary ids of siblings apart: a
            // view in pane 0 has 300, a splitter in pane 1 has 401.
            s->SetDlgCtrlID(iPane + 400);
            static_cast<CBiSplitterWnd*>(pParent)->AssignViewToPane(UINT(iPane + 400), UINT(iPane));
        } else if (!pParent->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
            // Directly under a frame the id from Create stays in place.
            s->SetDlgCtrlID(iPane);
        }
        s->SetRadioXml(scale * 0.01);
        int count = 0;
        // A splitter has two panes, so further child elements are ignored.
        for (TiXmlElement* c = e->FirstChildElement(); c && count < 2; c = c->NextSiblingElement(), ++count)
            if (!Read(c, s, count))
                return nullptr;
        // Comes after the loop so that both panes have their windows when sizes are worked out.
        s->RecalcLayout();
        if (showFirst)
            s->OnlyShowFirst();
        return s;
    }

private:
    CTestFrame* m_pFrame;
};

// Counterpart of CLayoutReader: the element written here is what Read turns back into a CTestView.
// Other windows give an empty string. The name goes in as it is, so test names must be free of XML
// special characters.
inline CString WriteTestView(CWnd* pWnd, CView*)
{
    auto* v = dynamic_cast<CTestView*>(pWnd);
    if (!v)
        return CString();
    return L"<PlexarView name=\"" + v->m_name + L"\" > </PlexarView>\n";
}

// Window rectangle of a child in its parent's client coordinates.
inline CRect ChildRect(CWnd* pWnd)
{
    // GetWindowRect gives screen coordinates, hence the conversion through the parent, which must
    // exist.
    CRect rc;
    pWnd->GetWindowRect(&rc);
    pWnd->GetParent()->ScreenToClient(&rc);
    return rc;
}

}  // namespace wndtest
