/*
 * Builds the generator's first page inside tab: a five-column result list on top, a grid of random
 * check boxes and choice combos below it, and a row holding the level, Append and Generate. Each
 * widget is parented to tab and kept in a public member for the derived frame.
 */
#include "generator/CharacterFrameBase.h"

#include "editor/common/ContentColumns.h"
#include "editor/common/EntryWidths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

CharacterFrameBase::CharacterFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags) : UIDocFrame(parent, name, flags)
{
    // Only a null name gives the frame the class name as its object name.
    if (name == nullptr)
        setObjectName(QStringLiteral("CharacterFrameBase"));
    Build(this, tr("Character Generator"), tr("Generate"), tr("&Jump to Character Editor"));
    KeepLeastSize(this, QSize(600, 420));

    // The page is laid out on tab, so tab must already exist at this point.
    auto* page = new QVBoxLayout(tab);
    mList = new QTreeWidget(tab);
    mList->setObjectName(QStringLiteral("mList"));
    // Column indexes 0 to 4 follow this label order.
    mList->setHeaderLabels({tr("Race"), tr("Class"), tr("Alignment"), tr("Level"), tr("Number")});
    mList->setRootIsDecorated(false);
    // Class, alignment, level and number as wide as their texts, the race the room they leave.
    ContentColumns::NamesFirst(mList);
    mList->setAllColumnsShowFocus(true);
    mList->header()->setSortIndicatorShown(true);
    page->addWidget(mList);

    auto* grid = new QGridLayout;
    auto label = [this](const QString& text, const char* object) {
        auto* l = new QLabel(text, tab);
        l->setObjectName(QLatin1String(object));
        return l;
    };
    auto check = [this](const char* object) {
        auto* box = new QCheckBox(tab);
        box->setObjectName(QLatin1String(object));
        // Each random box starts checked while its combo starts disabled, so the first state is
        // all random.
        box->setChecked(true);
        return box;
    };
    auto combo = [this](const char* object) {
        auto* box = new QComboBox(tab);
        box->setObjectName(QLatin1String(object));
        box->setEditable(false);
        box->setEnabled(false);
        // Room for 16 characters keeps each combo's width steady whatever items it gets.
        box->setMinimumContentsLength(16);
        return box;
    };
    // Row 0 holds the labels and row 1 the controls, so Class, Race and Alignment stand over their
    // combos at columns 1, 3 and 5, and each check box sits left of its combo.
    grid->addWidget(label(tr("Random:"), "mRandomLabel"), 0, 0);
    grid->addWidget(label(tr("Class"), "mClassLabel"), 0, 1);
    grid->addWidget(label(tr("Race"), "mRaceLabel"), 0, 3);
    grid->addWidget(label(tr("Alignment"), "mAlignmentLabel"), 0, 5);
    mRandomClass = check("mRandomClass");
    mClassCombo = combo("mClassCombo");
    mRandomRace = check("mRandomRace");
    mRaceCombo = combo("mRaceCombo");
    mRandomAlignment = check("mRandomAlignment");
    mAlignmentCombo = combo("mAlignmentCombo");
    grid->addWidget(mRandomClass, 1, 0);
    grid->addWidget(mClassCombo, 1, 1);
    grid->addWidget(mRandomRace, 1, 2);
    grid->addWidget(mRaceCombo, 1, 3);
    grid->addWidget(mRandomAlignment, 1, 4);
    grid->addWidget(mAlignmentCombo, 1, 5);
    page->addLayout(grid);

    auto* row = new QHBoxLayout;
    row->addWidget(label(tr("Level"), "mLevelLabel"));
    mLevel = new QSpinBox(tab);
    mLevel->setObjectName(QStringLiteral("mLevel"));
    // The spin box clamps any level outside 1 to 99.
    mLevel->setRange(1, 99);
    row->addWidget(mLevel);
    // The stretch keeps the level at the left and pushes Append and Generate to the right edge.
    row->addStretch();
    mAppendBox = new QCheckBox(tr("&Append"), tab);
    mAppendBox->setObjectName(QStringLiteral("mAppendBox"));
    row->addWidget(mAppendBox);
    mGenerateButton = new QPushButton(tr("&Generate"), tab);
    mGenerateButton->setObjectName(QStringLiteral("mGenerateButton"));
    row->addWidget(mGenerateButton);
    page->addLayout(row);
}
