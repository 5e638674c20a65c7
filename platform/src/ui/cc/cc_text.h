// Rich-text helpers of the rich edit control: character formats that remember
// the Windows face name and twip size they were given, and a basic RTF reader
// and writer over QTextDocument.
#pragma once

#include "wintypes.h"

#include <QColor>
#include <QString>
#include <QTextCharFormat>

#include <string>

class QTextCursor;
class QTextDocument;

namespace platform::ui::cc {

// Properties kept on QTextCharFormat besides Qt's own.
constexpr int kFaceProp = QTextFormat::UserProperty + 1;     // Windows face name (QString)
constexpr int kTwipsProp = QTextFormat::UserProperty + 2;    // size in twips (int)
constexpr int kCharsetProp = QTextFormat::UserProperty + 3;  // bCharSet (int)
constexpr int kLinkProp = QTextFormat::UserProperty + 4;     // CFE_LINK set by the program (bool)
constexpr int kAutoLinkProp = QTextFormat::UserProperty + 5; // found by URL detection (bool)
constexpr int kProtectedProp = QTextFormat::UserProperty + 6;
constexpr int kOffsetProp = QTextFormat::UserProperty + 7;   // yOffset twips

// Face and size as the rich edit stores them (mapped for display, kept for reading back).
void SetFormatFace(QTextCharFormat& f, const QString& windowsFace);
void SetFormatTwips(QTextCharFormat& f, int twips);

// Inserts RTF at the cursor, formats based on `base`. False when `rtf` is not RTF.
bool InsertRtf(QTextCursor& cursor, const std::string& rtf, const QTextCharFormat& base);
// The text between two document positions as RTF (code page 936 fonts, \uN for the rest).
std::string ToRtf(const QTextDocument* doc, int from, int to, const QTextCharFormat& defaults, QColor defaultColor);

} // namespace platform::ui::cc
