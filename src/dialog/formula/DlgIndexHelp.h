// CDlgIndexHelp: an indicator's help picture in a window sized to it. The chart view
// makes it on the heap, gives it the picture's path and runs it modally; the object
// deletes itself when its window goes, so the caller does not touch it after DoModal.
// A path that names no readable picture leaves the window empty, at its template's size.
// UI thread only.
#pragma once

#include "afx.h"
#include "ctrlpack/DialogEx.h"

#include <memory>

namespace Gdiplus {
class Image;
}

class CDlgIndexHelp : public CDialogEx {
    DECLARE_DYNAMIC(CDlgIndexHelp)
public:
    enum { IDD = 604 };

    explicit CDlgIndexHelp(CWnd* pParent = nullptr);
    ~CDlgIndexHelp() override;

    void SetImagePath(const CString& StrPath) { m_StrImagePath = StrPath; }
    // Whether the picture was read when the window opened.
    bool HasImage() const { return m_pImage != nullptr; }

protected:
    BOOL OnInitDialog() override;
    void PostNcDestroy() override;
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    DECLARE_MESSAGE_MAP()

private:
    CString m_StrImagePath;
    std::unique_ptr<Gdiplus::Image> m_pImage;
    HICON m_hIcon = nullptr;
};

// The help picture an indicator's extra note names: a PNG file that exists (a relative
// path counts from the program's shipped files). False for anything else, such as a web
// address.
bool GetIndexHelpPicturePath(const CString& StrNote, CString& StrPath);

// An indicator's usage notes in the skinned help box (the caption is its title). With an
// extra note the box offers "使用详解": a web address is opened by the box itself, a help
// picture in CDlgIndexHelp once the box has closed with it. Returns the box's answer.
int ShowIndexHelpNotes(const CString& StrText, const CString& StrTitle, const CString& StrNote);
