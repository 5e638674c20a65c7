// Text helpers the Hong Kong single-security panels share: the broker or order count beside
// a level's volume padded to the width of its side, a volume padded to the widest of a list,
// and the VCM/CAS marker of a security.
#pragma once

#include "afx.h"

class CMerch;

// A count padded with blanks to a side's width in digits (2, or 3 when a count of the side
// exceeds 99): 2 x (width - digits) + 1 blanks before the number. 0 (or less) gives five
// blanks in width 2, seven in width 3, nothing in any other width.
CString HkPadBrokerCount(int iCount, int iWidth);
// The display width of a volume text: its length, half a blank less with a ".", half more
// with a "K".
double HkVolumeTextWidth(const CString& StrText);
// The text with blanks in front (two per missing width unit) up to the width; unchanged when
// it is as wide already.
CString HkPadToWidth(const CString& StrText, double fWidth);
// "(V&C)", "(V)" or "(C)" by the VCM and CAS flags of the merchandise; empty without them.
CString HkVcmCasMarker(const CMerch* pMerch);
