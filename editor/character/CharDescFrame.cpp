/*
 * Defines the Notes page: a combo of description types filled from a database table, and a
 * plain-text editor. Choosing a type first saves the edited text under the previous type, then
 * loads the text of the new one. A monster reads its race's texts in a read-only editor, while
 * other characters read and write their own. mCurrentDescType records which type the editor holds;
 * -1 means none, and then nothing is stored.
 */
#include "editor/character/CharDescFrame.h"

#include "editor/character/CharPages.h"
#include "core/character/DCharacter.h"
#include "core/character/DRace.h"
#include "editor/common/Util.h"
#include "core/rules/DHelp.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QSignalBlocker>
#include <QTextEdit>

namespace {
// Monsters list their types from the race description table, other characters from the character
// description table.
constexpr int kTableRaceDescription = 24;
constexpr int kTableCharacterDescription = 199;

CharFrame* MakeNotesPage(QWidget* parent) { return new CharDescFrame(parent); }
const bool gDescRegistered = CharPages::Register(CharPages::kNotes, &MakeNotesPage);
} // namespace

CharDescFrameBase::CharDescFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CharFrame(parent, name != nullptr ? name : "CharDescFrameBase", flags)
{
    setWindowTitle(QCoreApplication::translate("CharDescFrameBase", "QFrameForm"));
    resize(595, 365);
    mDescType = new QComboBox(this);
    mDescType->setObjectName(QStringLiteral("mDescType"));
    mDescText = new QTextEdit(this);
    mDescText->setObjectName(QStringLiteral("mDescText"));
    // Plain text only, to match the setPlainText and toPlainText round trip.
    mDescText->setAcceptRichText(false);
    auto* layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("CharDescFrameBaseLayout"));
    layout->addWidget(mDescType, 0, 0);
    layout->addWidget(mDescText, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);
}

CharDescFrame::CharDescFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : CharDescFrameBase(parent, name, flags)
{
    Q_UNUSED(gDescRegistered);
    mDescText->setLineWrapMode(QTextEdit::WidgetWidth);
    // activated fires only on a user's choice, not when SetCharacter refills the combo, so
    // SetCharacter calls DescTypeChanged itself.
    connect(mDescType, &QComboBox::activated, this, &CharDescFrame::DescTypeChanged);
    connect(mDescText, &QTextEdit::textChanged, this, &CharDescFrame::DescChanged);
}

bool CharDescFrame::IsMonster() const { return mCharacter != nullptr && mCharacter->HasInfoFlag(1); }

int CharDescFrame::GetHelpId()
{
    const bool plainMonster = IsMonster() && mCharacter->IsMonsterClassOnly();
    return DHelp::GetFrameHelpId(plainMonster ? 52 : 15);
}

void CharDescFrame::SetCharacter(DCharacter* character)
{
    CharFrame::SetCharacter(character);
    if (!NeedsUpdate() || mCharacter == nullptr)
        return;
    // Reset before the refill so that StoreText, called from DescTypeChanged, does not write the
    // editor's old text into the new character.
    mCurrentDescType = -1;
    Util::FillComboWithTable(mDescType, IsMonster() ? kTableRaceDescription : kTableCharacterDescription, 0, 2147483647,
                             FCString(QStringLiteral("ID")), FCString());
    // Loads the text of the item the refilled combo shows first.
    DescTypeChanged(mDescType->currentIndex());
    SetNeedsUpdate(false);
}

void CharDescFrame::DescTypeChanged(int)
{
    // The previous type's text is saved before mCurrentDescType moves on; with -1 nothing is
    // written.
    StoreText();
    mCurrentDescType = Util::GetCurrentItemData(mDescType);
    QString text;
    if (mCharacter != nullptr && mCurrentDescType >= 0) {
        if (IsMonster()) {
            if (DRace* race = mCharacter->GetRace())
                text = race->GetRaceText(mCurrentDescType);
        } else {
            text = mCharacter->GetText(mCurrentDescType);
        }
    }
    // Blocked so that loading text does not fire textChanged, which would store the text back and
    // emit dataChanged as if the user had edited it.
    const QSignalBlocker blocker(mDescText);
    mDescText->setReadOnly(IsMonster());
    mDescText->setPlainText(text);
}

void CharDescFrame::StoreText()
{
    // Only a character's own texts are written; a monster's texts come from its race.
    if (mCurrentDescType >= 0 && mCharacter != nullptr && !IsMonster())
        mCharacter->SetText(mCurrentDescType, FCString(mDescText->toPlainText()));
}

void CharDescFrame::DescChanged()
{
    // A monster's texts are its race's: nothing is written, so nothing changed.
    if (IsMonster())
        return;
    StoreText();
    emit dataChanged();
}
