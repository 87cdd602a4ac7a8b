/*
 * Builds two header forms for the character window: one for characters, with class and gender
 * combo boxes and level, race, size and alignment panels, and one for monsters, with race, type,
 * size and hit dice panels and an Advance button. Both make their labels through MakeLabel and
 * place caption and value pairs in a two-row grid. The value panels start with lower-case
 * placeholder texts until the window writes real values into them. Nothing here connects signals.
 */
#include "editor/character/CharHeader.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// With panel set, the label becomes a sunken value box at least 60 pixels wide; without it, the
// label is a plain caption.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, bool panel)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    if (panel) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setMinimumWidth(60);
    }
    return label;
}
} // namespace

CharHeader::CharHeader(QWidget* parent, const char* name, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    // A null name falls back to the class name.
    setObjectName(name != nullptr ? QString::fromUtf8(name) : QStringLiteral("CharHeader"));
    setWindowTitle(tr("QFrameForm"));
    TextLabel1_5 = MakeLabel(this, "TextLabel1_5", tr("Level"), false);
    mLevel = MakeLabel(this, "mLevel", tr("level"), true);
    mClassCombo = new QComboBox(this);
    mClassCombo->setObjectName(QStringLiteral("mClassCombo"));
    mAlignment = MakeLabel(this, "mAlignment", tr("alignment"), true);
    TextLabel6 = MakeLabel(this, "TextLabel6", tr("Alignment"), false);
    mGenderCombo = new QComboBox(this);
    mGenderCombo->setObjectName(QStringLiteral("mGenderCombo"));
    TextLabel5 = MakeLabel(this, "TextLabel5", tr("Gender"), false);
    mSize = MakeLabel(this, "mSize", tr("size"), true);
    TextLabel4 = MakeLabel(this, "TextLabel4", tr("Size"), false);
    TextLabel3 = MakeLabel(this, "TextLabel3", tr("Race"), false);
    TextLabel2 = MakeLabel(this, "TextLabel2", tr("Class"), false);
    mRace = MakeLabel(this, "mRace", tr("race"), true);

    // There are two rows of caption and value pairs: class, level and gender in the first row, and
    // race, size and alignment in the second. Each pair takes two of columns 0 to 5.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->addWidget(TextLabel2, 0, 0);
    grid->addWidget(mClassCombo, 0, 1);
    grid->addWidget(TextLabel1_5, 0, 2);
    grid->addWidget(mLevel, 0, 3);
    grid->addWidget(TextLabel5, 0, 4);
    grid->addWidget(mGenderCombo, 0, 5);
    grid->addWidget(TextLabel3, 1, 0);
    grid->addWidget(mRace, 1, 1);
    grid->addWidget(TextLabel4, 1, 2);
    grid->addWidget(mSize, 1, 3);
    grid->addWidget(TextLabel6, 1, 4);
    grid->addWidget(mAlignment, 1, 5);
    // The class and race column gets twice the spare width that the gender and alignment column
    // gets; the other columns get none.
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(5, 1);
}

CharMonsterHeader::CharMonsterHeader(QWidget* parent, const char* name, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    setObjectName(name != nullptr ? QString::fromUtf8(name) : QStringLiteral("CharMonsterHeader"));
    setWindowTitle(tr("QFrameForm"));
    TextLabel1_5 = MakeLabel(this, "TextLabel1_5", tr("HD"), false);
    TextLabel4 = MakeLabel(this, "TextLabel4", tr("Size"), false);
    TextLabel2 = MakeLabel(this, "TextLabel2", tr("Type"), false);
    TextLabel3 = MakeLabel(this, "TextLabel3", tr("Monster"), false);
    mAdvanceButton = new QPushButton(tr("Ad&vance"), this);
    mAdvanceButton->setObjectName(QStringLiteral("mAdvanceButton"));
    mMonsterRace = MakeLabel(this, "mMonsterRace", tr("race"), true);
    mMonsterType = MakeLabel(this, "mMonsterType", tr("type"), true);
    mMonsterSize = MakeLabel(this, "mMonsterSize", tr("size"), true);
    // The race and type panels raise MakeLabel's 60 pixel minimum to the widths set below.
    mMonsterHD = MakeLabel(this, "mMonsterHD", tr("hd"), true);
    // Room for names such as "Angel, Astral Deva" and "Monstrous Humanoid".
    mMonsterRace->setMinimumWidth(160);
    mMonsterType->setMinimumWidth(130);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->addWidget(TextLabel3, 0, 0);
    grid->addWidget(mMonsterRace, 0, 1);
    grid->addWidget(TextLabel2, 0, 2);
    grid->addWidget(mMonsterType, 0, 3);
    grid->addWidget(TextLabel4, 1, 0);
    grid->addWidget(mMonsterSize, 1, 1);
    grid->addWidget(TextLabel1_5, 1, 2);
    grid->addWidget(mMonsterHD, 1, 3);
    // The Advance button spans both rows in its own fifth column.
    grid->addWidget(mAdvanceButton, 0, 4, 2, 1);
    // The race and size column and the type and HD column share the spare width equally.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}
