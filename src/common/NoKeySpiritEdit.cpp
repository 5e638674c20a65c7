/*
 * Copies a switch when the focus arrives and settles the copy when it leaves; m_bCopyHeld marks
 * the time between.
 */
#include "common/NoKeySpiritEdit.h"

#include "app/PlexarApp.h"

IMPLEMENT_DYNCREATE(CNoKeySpiritEdit, CEdit)

BEGIN_MESSAGE_MAP(CNoKeySpiritEdit, CEdit)
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CNoKeySpiritEdit::CNoKeySpiritEdit() : m_bCopiedValue(true), m_bCopyOnFocus(true), m_bCopyHeld(false) {}

CNoKeySpiritEdit::~CNoKeySpiritEdit() = default;

bool CNoKeySpiritEdit::ReadKbSpiritSwitch() const
{
    const auto* pApp = dynamic_cast<const CPlexarApp*>(AfxGetApp());
    return pApp ? pApp->m_bKbSpiritOn != 0 : true;
}

void CNoKeySpiritEdit::ReleaseCopy()
{
    if (!m_bCopyHeld)
        return;
    // A copy that is on stays on; one that is off picks up a switch turned on meanwhile.
    if (!m_bCopiedValue)
        m_bCopiedValue = ReadKbSpiritSwitch();
    m_bCopyHeld = false;
}

void CNoKeySpiritEdit::OnSetFocus(CWnd* pOldWnd)
{
    // A second focus message while the copy is held does not read the switch again.
    if (!m_bCopyHeld) {
        if (m_bCopyOnFocus)
            m_bCopiedValue = ReadKbSpiritSwitch();
        m_bCopyHeld = true;
    }
    CEdit::OnSetFocus(pOldWnd);
}

void CNoKeySpiritEdit::OnKillFocus(CWnd* pNewWnd)
{
    ReleaseCopy();
    CEdit::OnKillFocus(pNewWnd);
}
