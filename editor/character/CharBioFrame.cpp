/*
 * The Bio page. For a character it shows the name, player, hair, eyes, age, height and weight,
 * with random rolls for the last three. For a monster it shows the name, gender and alignment.
 * SetCharacter refills the page only when it is stale, and every write to a widget during the fill
 * is made with the widget's signals blocked, so the fill itself changes nothing and emits no
 * dataChanged. Each edit slot writes one value to the character and emits dataChanged. Height is
 * stored in inches and shown as feet plus inches.
 */
#include "editor/character/CharBioFrame.h"

#include "System/UIListItems.h"
#include "editor/character/CharPages.h"
#include "core/character/DCharacter.h"
#include "core/character/DDieData.h"
#include "core/character/DRace.h"
#include "core/records/DRulesTypes.h"
#include "editor/common/Util.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHelp.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {
// The table id handed to Util::FillComboWithTable for the alignment combo.
constexpr int kTableAlignment = 4;

int Stat(DCharacter* character, int stat) { return character->GetCharacterStat(DCharStatType(stat)); }
void SetStat(DCharacter* character, int stat, int value) { character->SetCharacterStat(DCharStatType(stat), value); }

// Blocks textChanged, so showing a stored value is not taken for an edit.
void SetText(QLineEdit* edit, const QString& text)
{
    const QSignalBlocker blocker(edit);
    edit->setText(text);
}

// A stored value outside the rules' range widens the range rather than being clamped, so that
// showing the page never changes what is stored.
void SetRange(QSpinBox* box, int low, int high, int value)
{
    // Example: a rules range of 15 to 40 with a stored 50 becomes 15 to 50, showing 50.
    const QSignalBlocker blocker(box);
    box->setRange(qMin(low, value), qMax(high, value));
    box->setValue(value);
}

CharFrame* MakeBioPage(QWidget* parent) { return new CharBioFrame(parent); }
const bool gBioRegistered = CharPages::Register(CharPages::kBio, &MakeBioPage);
} // namespace

CharBioFrame::CharBioFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : CharBioFrameBase(parent, name, flags)
{
    Q_UNUSED(gBioRegistered);
    connect(mCharName, &QLineEdit::textChanged, this, &CharBioFrame::CharNameChanged);
    connect(mPlayerName, &QLineEdit::textChanged, this, &CharBioFrame::PlayerNameChanged);
    connect(mHair, &QLineEdit::textChanged, this, &CharBioFrame::HairChanged);
    connect(mEyes, &QLineEdit::textChanged, this, &CharBioFrame::EyesChanged);
    connect(mAge, &QSpinBox::valueChanged, this, &CharBioFrame::AgeChanged);
    connect(mHeightFeet, &QSpinBox::valueChanged, this, &CharBioFrame::HeightFeetChanged);
    connect(mHeightInches, &QSpinBox::valueChanged, this, &CharBioFrame::HeightInchesChanged);
    connect(mWeight, &QSpinBox::valueChanged, this, &CharBioFrame::WeightChanged);
    connect(mRandomAge, &QPushButton::clicked, this, &CharBioFrame::PickRandomAge);
    connect(mRandomHeight, &QPushButton::clicked, this, &CharBioFrame::PickRandomHeight);
    connect(mRandomWeight, &QPushButton::clicked, this, &CharBioFrame::PickRandomWeight);
    connect(mRandomLinked, &QPushButton::clicked, this, &CharBioFrame::PickRandomLinked);
    connect(mAlignment, &QComboBox::activated, this, &CharBioFrame::AlignmentChanged);
    connect(mGenderButtons, &QButtonGroup::idClicked, this, &CharBioFrame::GenderChanged);
    connect(mActiveType, &QComboBox::activated, this, &CharBioFrame::ActiveTypeChanged_Slot);
    connect(mFromList, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current, QListWidgetItem*) { FromItemChanged_Slot(current); });
    FillFolderCombo();
}

bool CharBioFrame::IsMonster() const { return mCharacter != nullptr && mCharacter->HasInfoFlag(1); }

bool CharBioFrame::IsPlainMonster() const { return IsMonster() && mCharacter->IsMonsterClassOnly(); }

// The plain-monster test picks one of two help ids.
int CharBioFrame::GetHelpId() { return DHelp::GetFrameHelpId(IsPlainMonster() ? 44 : 2); }

DCharRaceBase* CharBioFrame::GetCharRaceBase() { return mCharacter; }

void CharBioFrame::SetCharacter(DCharacter* character)
{
    CharFrame::SetCharacter(character);
    // Nothing is refilled unless the page is stale and has a character.
    if (!NeedsUpdate() || mCharacter == nullptr)
        return;
    SetText(mCharName, mCharacter->GetCharacterName());
    SetText(mPlayerName, mCharacter->GetPlayerName());
    SetText(mHair, mCharacter->GetHairInfo());
    SetText(mEyes, mCharacter->GetEyeInfo());
    const bool monster = IsMonster();
    mCharNameLabel->setText(monster ? QCoreApplication::translate("CharBioFrame", "Monster Name:")
                                    : QCoreApplication::translate("CharBioFrameBase", "Character Name:"));
    // A monster hides the body frame and the player, hair and eye fields and shows gender and
    // alignment; a character does the reverse.
    for (QWidget* widget : std::initializer_list<QWidget*>{mAgeHeightWeightFrame, mPlayerName, mPlayerNameLabel, mHair,
                                                           mHairLabel, mEyes, mEyesLabel})
        widget->setVisible(!monster);
    // The character header shows gender and alignment of a character.
    for (QWidget* widget : std::initializer_list<QWidget*>{mGenderGroup, mAlignment, mAlignmentLabel})
        widget->setVisible(monster);
    if (monster) {
        // The gender buttons' ids are gender values, so the stored gender selects its button. An
        // id with no button leaves the buttons as they were.
        if (QAbstractButton* button = mGenderButtons->button(mCharacter->GetGender()))
            button->setChecked(true);
        FillAlignmentCombo();
    } else {
        int low = 0;
        int high = 0;
        DHandBook::ComputeAgeMinMax(mCharacter, low, high);
        SetRange(mAge, low, high, Stat(mCharacter, kStatAge));
        DDieData dice;
        // Random age is enabled only when DHandBook::GetRandomAgeModifier reports that a modifier
        // exists.
        mRandomAge->setEnabled(DHandBook::GetRandomAgeModifier(mCharacter, &dice));
        RefreshHeight();
        RefreshWeight();
    }
    SelectPortrait();
    SetNeedsUpdate(false);
}

// Example: a rules range of 48 to 66 inches with a stored height of 70 gives feet 4 to 5 showing
// 5, and inches 0 to 11 showing 10.
void CharBioFrame::RefreshHeight()
{
    int low = 0;
    int high = 0;
    const bool rolls = DHandBook::ComputeHeightMinMax(mCharacter, low, high);
    const int height = Stat(mCharacter, kStatHeight);
    low = qMin(low, height);
    high = qMax(high, height);
    SetRange(mHeightFeet, low / 12, high / 12, height / 12);
    SetRange(mHeightInches, 0, 11, height % 12);
    mRandomHeight->setEnabled(rolls);
    // The linked roll button takes its state from whichever refresh runs last; in SetCharacter and
    // in the linked roll that is RefreshWeight.
    mRandomLinked->setEnabled(rolls);
}

void CharBioFrame::RefreshWeight()
{
    int low = 0;
    int high = 0;
    const bool rolls = DHandBook::ComputeWeightMinMax(mCharacter, low, high);
    SetRange(mWeight, low, high, Stat(mCharacter, kStatWeight));
    mRandomWeight->setEnabled(rolls);
    mRandomLinked->setEnabled(rolls);
}

// For a plain monster whose race has alignment modifier id 0, an "any
// good/evil/neutral/lawful/chaotic" alignment narrows the list to the rows whose data shares that
// alignment bit. Any other alignment disables the combo. The stored id is then selected, or the
// first row when it is missing.
void CharBioFrame::FillAlignmentCombo()
{
    Util::FillComboWithTable(mAlignment, kTableAlignment, 1, 20, FCString(QStringLiteral("Id")),
                             FCString(QStringLiteral("SortNum")));
    mAlignment->setEnabled(true);
    DRace* race = mCharacter->GetRace();
    if (IsPlainMonster() && race != nullptr && race->GetAlignmentModId() == 0) {
        int mask = 0;
        switch (mCharacter->GetAlignmentId()) {
        case kAlignmentAnyGood: mask = kAlignmentGood; break;
        case kAlignmentAnyEvil: mask = kAlignmentEvil; break;
        case kAlignmentAnyNeutral: mask = kAlignmentNeutral; break;
        case kAlignmentAnyLawful: mask = kAlignmentLawful; break;
        case kAlignmentAnyChaotic: mask = kAlignmentChaotic; break;
        default: break;
        }
        if (mask != 0) {
            QListWidget* rows = Util::ListBox(mAlignment);
            // Runs from the end, so removing a row does not shift the rows not yet visited.
            for (int i = rows->count() - 1; i >= 0; --i)
                if ((Util::GetRowData(rows->item(i)) & mask) == 0)
                    delete rows->takeItem(i);
        } else {
            mAlignment->setEnabled(false);
        }
    }
    const QSignalBlocker blocker(mAlignment);
    if (Util::SetCurrentItemWithData(mAlignment, mCharacter->GetAlignmentId()) < 0 && mAlignment->count() > 0)
        mAlignment->setCurrentIndex(0);
    // Writing the shown entry back is part of the fill, no edit of the user's.
    ApplyAlignment();
}

// Returns true only when a valid id (not negative) differs from the stored one and has been
// written.
bool CharBioFrame::ApplyAlignment()
{
    const int id = Util::GetCurrentItemData(mAlignment);
    if (id < 0 || id == mCharacter->GetAlignmentId())
        return false;
    mCharacter->SetAlignmentId(id);
    return true;
}

void CharBioFrame::AlignmentChanged(int)
{
    if (mCharacter != nullptr && ApplyAlignment())
        emit dataChanged();
}

// A click on the gender that is already stored changes nothing and emits nothing.
void CharBioFrame::GenderChanged(int id)
{
    if (mCharacter == nullptr || mCharacter->GetGender() == id)
        return;
    mCharacter->SetGender(DGenderType(id));
    emit dataChanged();
}

void CharBioFrame::AgeChanged(int age)
{
    if (mCharacter == nullptr)
        return;
    DHandBook::SetCharacterAge(mCharacter, age);
    emit dataChanged();
}

// Example: 5 feet with 10 inches in the other box is stored as 70.
void CharBioFrame::HeightFeetChanged(int feet)
{
    if (mCharacter == nullptr)
        return;
    SetStat(mCharacter, kStatHeight, feet * 12 + mHeightInches->value());
    emit dataChanged();
}

void CharBioFrame::HeightInchesChanged(int inches)
{
    if (mCharacter == nullptr)
        return;
    SetStat(mCharacter, kStatHeight, inches + 12 * mHeightFeet->value());
    emit dataChanged();
}

void CharBioFrame::WeightChanged(int pounds)
{
    if (mCharacter == nullptr)
        return;
    SetStat(mCharacter, kStatWeight, pounds);
    emit dataChanged();
}

void CharBioFrame::PickRandomAge()
{
    if (mCharacter == nullptr)
        return;
    DHandBook::SetCharacterAge(mCharacter, DHandBook::ComputeRandomAge(mCharacter));
    // Re-ranged with the current limits, so a rolled age outside them widens the range. The
    // blocker keeps AgeChanged from setting the same age again.
    SetRange(mAge, mAge->minimum(), mAge->maximum(), Stat(mCharacter, kStatAge));
    emit dataChanged();
}

void CharBioFrame::PickRandomHeight() { PickRandomBody(true, false); }

void CharBioFrame::PickRandomWeight() { PickRandomBody(false, true); }

void CharBioFrame::PickRandomLinked() { PickRandomBody(true, true); }

// Both height and weight are rolled each time; only the requested ones are stored and their boxes
// refreshed, and those refreshes widen the ranges to fit a rolled value.
void CharBioFrame::PickRandomBody(bool height, bool weight)
{
    if (mCharacter == nullptr)
        return;
    int newHeight = 0;
    int newWeight = 0;
    DHandBook::ComputeRandomHeightAndWeight(mCharacter, newHeight, newWeight);
    if (height) {
        SetStat(mCharacter, kStatHeight, newHeight);
        RefreshHeight();
    }
    if (weight) {
        SetStat(mCharacter, kStatWeight, newWeight);
        RefreshWeight();
    }
    emit dataChanged();
}

// The folder combo's new index goes straight to FolderChanged.
void CharBioFrame::ActiveTypeChanged_Slot(int index) { FolderChanged(index); }

void CharBioFrame::FromItemChanged_Slot(QListWidgetItem* item)
{
    if (mCharacter == nullptr)
        return;
    PortraitSelected(item);
    emit dataChanged();
}

// Each keystroke writes the whole name and emits dataChanged; the same holds for the player, hair
// and eye fields.
void CharBioFrame::CharNameChanged(const QString& text)
{
    if (mCharacter == nullptr)
        return;
    mCharacter->SetCharacterName(FCString(text));
    emit dataChanged();
}

void CharBioFrame::PlayerNameChanged(const QString& text)
{
    if (mCharacter == nullptr)
        return;
    mCharacter->SetPlayerName(FCString(text));
    emit dataChanged();
}

void CharBioFrame::HairChanged(const QString& text)
{
    if (mCharacter == nullptr)
        return;
    mCharacter->SetHairInfo(FCString(text));
    emit dataChanged();
}

void CharBioFrame::EyesChanged(const QString& text)
{
    if (mCharacter == nullptr)
        return;
    mCharacter->SetEyeInfo(FCString(text));
    emit dataChanged();
}
