#pragma once

#include "editor/editor_export.h"
#include <QString>
#include <QStringList>

class QWidget;

// The requirements box of the character pages: requirement lines with colour placeholders
// ("<1>" disabled, "<2>" met, "<3>" unmet) shown in the page's colours.
namespace CharRequirementsBox {

// The rules checks' lines ("<FONT color=<2>>Skill:Climb >= 4</FONT>") as the rules write
// requirements ("Climb 4 ranks"), each with its placeholder kept; alternatives that follow
// each other (alignments, races, spell schools) joined into one line, met when one is.
VALTOR_EDITOR_EXPORT QStringList Readable(const QStringList& lines);

// The lines in words, one a line, each marked met or not met, "None" when there are none,
// the placeholders replaced by the page's colours.
VALTOR_EDITOR_EXPORT QString Text(QWidget* page, const QStringList& lines);

// Modal on the page, as wide as the page at least, in a skin of its own that goes with it.
VALTOR_EDITOR_EXPORT void Show(QWidget* page, const QString& caption, const QString& text);

} // namespace CharRequirementsBox
