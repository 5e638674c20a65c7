// The frame spreads a font or colour change of one view over the views that the face
// scheme's effect range covers.
#include "app/MainFrm.h"

#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/TabSplitWnd.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/MPIChildFrame.h"
#include "ioview/hk/IoViewMainWarrantsReport.h"
#include "ioview/panels/IoViewAddUserBlock.h"
#include "ioview/panels/IoViewBlockReport.h"
#include "ioview/panels/IoViewPhaseSort.h"
#include "ioview/panels/IoViewSort20.h"
#include "ioview/panels/IoViewWarrantsReport.h"
#include "ioview/hk/IoViewAHReport.h"
#include "ioview/report/IoViewReport.h"
#include "ioview/report/IoViewReportArbitrage.h"
#include "ioview/panels/IoViewReportRank.h"
#include "ioview/report/IoViewReportSelect.h"
#include "quotemodel/UiNotify.h"

#include <vector>

namespace {

// The list views: in the per-class range a change of one reaches all of them.
std::vector<CRuntimeClass*> ListClasses()
{
    return {RUNTIME_CLASS(CIoViewReport),         RUNTIME_CLASS(CIoViewBlockReport),
            RUNTIME_CLASS(CIoViewMainWarrantsReport), RUNTIME_CLASS(CIoViewReportArbitrage),
            RUNTIME_CLASS(CIoViewReportRank),     RUNTIME_CLASS(CIoViewPhaseSort),
            RUNTIME_CLASS(CIoViewReportSelect),   RUNTIME_CLASS(CIoViewWarrantsReport),
            RUNTIME_CLASS(CIoViewSort20),         RUNTIME_CLASS(CIoViewAddUserBlock),
            RUNTIME_CLASS(CIoViewAHReport)};
}

bool IsLinkedGroup(int iGroup)
{
    return (iGroup >= 1 && iGroup <= 32) || (iGroup >= 128 && iGroup <= 256);
}

// The tab splitter that holds the window and the number of its page there; null without one.
CTabSplitWnd* TabPageOf(CWnd* pWnd, long& lPage)
{
    for (CWnd* p = pWnd ? pWnd->GetParent() : nullptr; p; p = p->GetParent())
        if (auto* pTab = DYNAMIC_DOWNCAST(CTabSplitWnd, p)) {
            lPage = pTab->GetIoViewPage(pWnd);
            return pTab;
        }
    return nullptr;
}

CMPIChildFrame* ChildFrameOf(CWnd* pWnd)
{
    for (CWnd* p = pWnd ? pWnd->GetParent() : nullptr; p; p = p->GetParent())
        if (auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, p))
            return pFrame;
    return nullptr;
}

} // namespace

void CMainFrame::ApplyFaceSchemeToView(int iApply, CIoViewBase* pView)
{
    if (!pView || !GetCenterManager())
        return;
    const bool bFonts = iApply != 0;
    const E_SkinFaceUpdate eKind = bFonts ? ESFUFont : ESFUColor;
    CFaceScheme* pFace = CFaceScheme::Instance();
    // A view may leave the list while it repaints: walk a copy.
    CArray<CIoViewBase*, CIoViewBase*> aViews;
    aViews.Copy(m_aIoViews);
    auto notify = [eKind](CIoViewBase* p) {
        if (auto* pUi = dynamic_cast<IUiNotifyMsg*>(p))
            pUi->SkinNotifyUpdate(eKind);
    };

    switch (pFace->GetFaceEffectRange()) {
    case EFERCurrentView:
        notify(pView);
        break;
    case EFERSameClass: {
        std::vector<CRuntimeClass*> aClasses = ListClasses();
        bool bList = false;
        for (CRuntimeClass* p : aClasses)
            bList |= pView->GetRuntimeClass() == p;
        if (!bList)
            aClasses = {pView->GetRuntimeClass()};
        for (CRuntimeClass* pClass : aClasses) {
            T_IoViewTypeFaceObject Face;
            if (!pFace->GetIoViewTypeFaceObject(pClass, Face)) {
                // A class without a face of its own so far starts from the face in use.
                pFace->GetNowUseColors(Face.m_aColors);
                pFace->GetNowUseFonts(Face.m_aFonts);
            }
            Face.m_pIoViewClass = pClass;
            if (bFonts)
                pFace->GetNowUseFonts(Face.m_aFonts);
            else
                pFace->GetNowUseColors(Face.m_aColors);
            pFace->UpdateIoViewTypeFaceObjectList(Face);
            for (INT_PTR i = 0; i < aViews.GetSize(); ++i)
                if (aViews[i]->GetRuntimeClass() == pClass)
                    notify(aViews[i]);
        }
        break;
    }
    case EFERSameGroup: {
        const int iGroup = pView->GetIoViewGroupId();
        if (IsLinkedGroup(iGroup))
            for (INT_PTR i = 0; i < aViews.GetSize(); ++i)
                if (aViews[i]->GetIoViewGroupId() == iGroup)
                    notify(aViews[i]);
        break;
    }
    case EFERSameTab: {
        long lPage = -1;
        if (!TabPageOf(pView, lPage))
            return;
        for (INT_PTR i = 0; i < aViews.GetSize(); ++i) {
            long lOther = -1;
            if (TabPageOf(aViews[i], lOther) && lOther == lPage)
                notify(aViews[i]);
        }
        break;
    }
    case EFERSameChildFrame: {
        CMPIChildFrame* pFrame = ChildFrameOf(pView);
        if (!pFrame)
            return;
        T_ChildFrameFaceObject Face;
        Face.m_pChildFrame = pFrame;
        pFace->GetNowUseColors(Face.m_aColors);
        pFace->GetNowUseFonts(Face.m_aFonts);
        pFace->UpdateChildFrameFaceObjectList(Face);
        for (INT_PTR i = 0; i < aViews.GetSize(); ++i)
            if (ChildFrameOf(aViews[i]) == pFrame)
                notify(aViews[i]);
        break;
    }
    default:  // every view
        for (INT_PTR i = 0; i < aViews.GetSize(); ++i) {
            if (bFonts)
                aViews[i]->SetIoViewFontArray(pFace->GetNowUseFonts());
            else
                aViews[i]->SetIoViewColorArray(pFace->GetNowUseColors());
            notify(aViews[i]);
        }
        break;
    }
    // New colours reach the micro-trade panel and the news strip as well.
    if (!bFonts) {
        NotifyMicroTradeColors();
        if (::IsWindow(m_wndCommentSBar.GetSafeHwnd()))
            m_wndCommentSBar.SkinNotifyUpdate(ESFUColor);
    }
}
