/*
 * Builds the stats page's four group boxes on a grid: ability scores, armour-class bonus, favoured
 * class and saves. The ability and save widgets are made in loops over parallel arrays of
 * captions, object names and member addresses. Index i in each array is the same ability or save,
 * and the digit ending each object name equals that index; RaceStatsFrame reads that digit back
 * from a signal's sender. The four accessors map an index to its widget and return null outside
 * the range.
 */
#include "editor/race/RaceStatsFrameBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Captions translate in the "RaceStatsFrameBase" context.
QString StatsBaseTr(const char* text) { return QCoreApplication::translate("RaceStatsFrameBase", text); }

// Makes a spin box with an object name and a value range, with both bounds inclusive.
QSpinBox* StatsBaseSpin(QWidget* parent, const char* name, int low, int high)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(low, high);
    return box;
}

QCheckBox* StatsBaseCheck(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QComboBox* StatsBaseCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    return combo;
}
} // namespace

RaceStatsFrameBase::RaceStatsFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags) : RaceFrame(parent, name, flags)
{
    if (name == nullptr)
        setObjectName(QStringLiteral("RaceStatsFrameBase"));
    resize(595, 365);

    auto* abilities = new QGroupBox(StatsBaseTr("Ability Score"), this);
    abilities->setObjectName(QStringLiteral("AbilityGroup"));
    auto* abilityGrid = new QGridLayout(abilities);
    // These arrays run in parallel, ordered STR, DEX, CON, INT, WIS, CHA as indices 0 to 5;
    // reordering one without the others would mismatch captions, names and members.
    const char* const captions[] = {"STR", "DEX", "CON", "INT", "WIS", "CHA"};
    const char* const scores[] = {"mSTR0", "mDEX1", "mCON2", "mINT3", "mWIS4", "mCHA5"};
    const char* const missing[] = {"mNoSTR0", "mNoDEX1", "mNoCON2", "mNoINT3", "mNoWIS4", "mNoCHA5"};
    // The loop fills the members through these addresses.
    QSpinBox** scoreFields[] = {&mSTR0, &mDEX1, &mCON2, &mINT3, &mWIS4, &mCHA5};
    QCheckBox** missingFields[] = {&mNoSTR0, &mNoDEX1, &mNoCON2, &mNoINT3, &mNoWIS4, &mNoCHA5};
    // The "Nonability:" caption heads grid row 2, beside the missing-ability checkboxes.
    abilityGrid->addWidget(new QLabel(StatsBaseTr("Nonability:"), abilities), 2, 0);
    for (int i = 0; i < 6; ++i) {
        auto* caption = new QLabel(StatsBaseTr(captions[i]), abilities);
        caption->setAlignment(Qt::AlignCenter);
        abilityGrid->addWidget(caption, 0, i + 1);
        *scoreFields[i] = StatsBaseSpin(abilities, scores[i], 0, 999);
        abilityGrid->addWidget(*scoreFields[i], 1, i + 1);
        *missingFields[i] = StatsBaseCheck(abilities, missing[i]);
        abilityGrid->addWidget(*missingFields[i], 2, i + 1, Qt::AlignCenter);
    }

    auto* armor = new QGroupBox(StatsBaseTr("Armor Class Bonus"), this);
    armor->setObjectName(QStringLiteral("ArmorGroup"));
    mAcBonusTypes = StatsBaseCombo(armor, "mAcBonusTypes");
    mAcBonusTypes->setMinimumWidth(150);
    mAcBonus = StatsBaseSpin(armor, "mAcBonus", 0, 99);
    mAddButton = new QPushButton(StatsBaseTr("&Add"), armor);
    mAddButton->setObjectName(QStringLiteral("mAddButton"));
    mRemoveButton = new QPushButton(StatsBaseTr("&Remove"), armor);
    mRemoveButton->setObjectName(QStringLiteral("mRemoveButton"));
    // Remove starts disabled until a bonus row is selected.
    mRemoveButton->setEnabled(false);
    mAcBonusList = new QTreeWidget(armor);
    mAcBonusList->setObjectName(QStringLiteral("mAcBonusList"));
    mAcBonusList->setHeaderLabels({StatsBaseTr("Bonus Type"), StatsBaseTr("Bonus")});
    mAcBonusList->setRootIsDecorated(false);
    mAcBonusList->setAllColumnsShowFocus(true);
    auto* armorRow = new QHBoxLayout;
    armorRow->addWidget(mAcBonusTypes, 1);
    armorRow->addWidget(mAcBonus);
    armorRow->addWidget(mAddButton);
    armorRow->addWidget(mRemoveButton);
    auto* armorLayout = new QVBoxLayout(armor);
    armorLayout->addLayout(armorRow);
    armorLayout->addWidget(mAcBonusList);

    auto* favored = new QGroupBox(StatsBaseTr("Favored Class"), this);
    favored->setObjectName(QStringLiteral("FavoredGroup"));
    mFavoredClass = StatsBaseCombo(favored, "mFavoredClass");
    mSpellSchool = StatsBaseCombo(favored, "mSpellSchool");
    // The school combo starts disabled until a wizard is the favoured class.
    mSpellSchool->setEnabled(false);
    auto* favoredLayout = new QVBoxLayout(favored);
    favoredLayout->addWidget(mFavoredClass);
    favoredLayout->addWidget(mSpellSchool);

    auto* saves = new QGroupBox(StatsBaseTr("Saves"), this);
    saves->setObjectName(QStringLiteral("SavesGroup"));
    auto* saveGrid = new QGridLayout(saves);
    saveGrid->addWidget(new QLabel(StatsBaseTr("Adjustments:"), saves), 1, 0);
    saveGrid->addWidget(new QLabel(StatsBaseTr("Saves are Good:"), saves), 2, 0);
    const char* const saveCaptions[] = {"FORT", "REF", "WILL"};
    // The save names end in 0, 1 and 2 for Fort, Ref and Will, matching the loop index.
    const char* const saveNames[] = {"mFort0", "mRef1", "mWill2"};
    const char* const goodNames[] = {"mGoodFort0", "mGoodRef1", "mGoodWill2"};
    QSpinBox** saveFields[] = {&mFort0, &mRef1, &mWill2};
    QCheckBox** goodFields[] = {&mGoodFort0, &mGoodRef1, &mGoodWill2};
    for (int i = 0; i < 3; ++i) {
        auto* caption = new QLabel(StatsBaseTr(saveCaptions[i]), saves);
        caption->setAlignment(Qt::AlignCenter);
        saveGrid->addWidget(caption, 0, i + 1);
        *saveFields[i] = StatsBaseSpin(saves, saveNames[i], -99, 99);
        saveGrid->addWidget(*saveFields[i], 1, i + 1);
        *goodFields[i] = StatsBaseCheck(saves, goodNames[i]);
        saveGrid->addWidget(*goodFields[i], 2, i + 1, Qt::AlignCenter);
    }

    auto* grid = new QGridLayout(this);
    // Abilities span both columns of row 0, and armour spans rows 1 and 2 of column 0. Favoured
    // class and saves stack in column 1, and column 0 takes the spare width.
    grid->addWidget(abilities, 0, 0, 1, 2);
    grid->addWidget(armor, 1, 0, 2, 1);
    grid->addWidget(favored, 1, 1);
    grid->addWidget(saves, 2, 1);
    grid->setColumnStretch(0, 1);
}

QSpinBox* RaceStatsFrameBase::AbilityBox(int ability) const
{
    QSpinBox* const boxes[] = {mSTR0, mDEX1, mCON2, mINT3, mWIS4, mCHA5};
    // For example, 2 gives mCON2, while 6 or -1 gives null.
    return ability >= 0 && ability < 6 ? boxes[ability] : nullptr;
}

QCheckBox* RaceStatsFrameBase::NoAbilityBox(int ability) const
{
    QCheckBox* const boxes[] = {mNoSTR0, mNoDEX1, mNoCON2, mNoINT3, mNoWIS4, mNoCHA5};
    return ability >= 0 && ability < 6 ? boxes[ability] : nullptr;
}

QSpinBox* RaceStatsFrameBase::SaveBox(int save) const
{
    QSpinBox* const boxes[] = {mFort0, mRef1, mWill2};
    // Valid indices are 0 to 2, for Fort, Ref and Will.
    return save >= 0 && save < 3 ? boxes[save] : nullptr;
}

QCheckBox* RaceStatsFrameBase::GoodSaveBox(int save) const
{
    QCheckBox* const boxes[] = {mGoodFort0, mGoodRef1, mGoodWill2};
    return save >= 0 && save < 3 ? boxes[save] : nullptr;
}
