/*
 * Gives every character page its object name and the style one level below the nearest window
 * style, and empties the shared help browser when the page gets a new character.
 */
#include "editor/character/CharFrame.h"

#include "System/Style.h"

#include <QTextBrowser>

CharFrame::CharFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    if (name != nullptr)
        setObjectName(QString::fromUtf8(name));
    // The page's style is replaced only when GetStyle returns a style for that number; otherwise
    // the page keeps the style it inherits.
    if (QStyle* style = GetStyle(PageStyleFor(parent)))
        setStyle(style);
}

int CharFrame::PageStyleFor(QWidget* parent)
{
    // The walk starts at parent itself, so a parent that carries a StyleInstance style sets the
    // number directly, and no parent at all gives 15.
    for (QWidget* widget = parent; widget != nullptr; widget = widget->parentWidget())
        if (const auto* instance = qobject_cast<const StyleInstance*>(widget->style()))
            return instance->styleType() + 1;
    return 15;
}

void CharFrame::SetCharacter(DCharacter* character)
{
    mCharacter = character;
    // The browser is emptied directly here, not through ClearHelpText, so a page that overrides
    // ClearHelpText to show a topic is not consulted.
    if (mHelpBrowser != nullptr)
        mHelpBrowser->setText(QString());
}

void CharFrame::ClearHelpText()
{
    if (mHelpBrowser != nullptr)
        mHelpBrowser->setText(QString());
}
