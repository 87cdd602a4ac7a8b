/*
 * Defines the Stat Block page: a base form holding one text browser, and a page that fills it with
 * text exported from the character. The page registers itself as the stat block page during static
 * initialization, and it rebuilds the text on every SetCharacter call instead of waiting for an
 * update flag.
 */
#include "editor/character/CharBlockFrame.h"

#include "editor/character/CharPages.h"
#include "core/character/DCharacter.h"
#include "core/documents/DOutput.h"
#include "core/rules/DHelp.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QTextBrowser>

namespace {
CharFrame* MakeBlockPage(QWidget* parent) { return new CharBlockFrame(parent); }
// Registration runs during static initialization; the constructor references the flag so that it
// stays in use.
const bool gBlockRegistered = CharPages::Register(CharPages::kStatBlock, &MakeBlockPage);
} // namespace

CharBlockFrameBase::CharBlockFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CharFrame(parent, name != nullptr ? name : "CharBlockFrameBase", flags)
{
    setWindowTitle(QCoreApplication::translate("CharBlockFrameBase", "QFrameForm"));
    resize(595, 365);
    mStatBlock = new QTextBrowser(this);
    mStatBlock->setObjectName(QStringLiteral("mStatBlock"));
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("CharBlockFrameBaseLayout"));
    layout->addWidget(mStatBlock);
}

CharBlockFrame::CharBlockFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : CharBlockFrameBase(parent, name, flags)
{
    Q_UNUSED(gBlockRegistered);
}

int CharBlockFrame::GetHelpId()
{
    // Info flag 1 together with monster-only classes selects help topic 53; any other character
    // gets 18.
    const bool plainMonster = mCharacter != nullptr && mCharacter->HasInfoFlag(1) && mCharacter->IsMonsterClassOnly();
    return DHelp::GetFrameHelpId(plainMonster ? 53 : 18);
}

void CharBlockFrame::SetCharacter(DCharacter* character)
{
    CharFrame::SetCharacter(character);
    // The update flag is cleared at once because this page regenerates on every call and never
    // waits for a change.
    SetNeedsUpdate(false);
    // The text this call produced, never a file another window or run may have written.
    QString text;
    // With no character or a failed export, the pane shows nothing rather than part of a text.
    if (mCharacter == nullptr || !DOutput::ExportToText(mCharacter, text))
        text.clear();
    mStatBlock->setHtml(text);
}
