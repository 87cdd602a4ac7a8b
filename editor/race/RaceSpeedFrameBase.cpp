/*
 * Builds the speed page's widgets. A top grid holds captions over the type combo, the feet spin
 * box and the manoeuvre combo. Below it, a column of Add, Remove and Clear All buttons sits beside
 * the list of the race's speeds. The buttons join one QButtonGroup as ids 0, 1 and 2, and
 * RaceSpeedFrame's PerformAction dispatches on those ids, so the ids and actions must stay paired.
 * Each widget gets its member name as its object name.
 */
#include "editor/race/RaceSpeedFrameBase.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// All captions translate in the "RaceSpeedFrameBase" context, whatever the subclass is.
QString SpeedBaseTr(const char* text) { return QCoreApplication::translate("RaceSpeedFrameBase", text); }

QPushButton* SpeedBaseButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}
} // namespace

RaceSpeedFrameBase::RaceSpeedFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags) : RaceFrame(parent, name, flags)
{
    // The default object name applies only when the caller gave no name.
    if (name == nullptr)
        setObjectName(QStringLiteral("RaceSpeedFrameBase"));
    resize(595, 365);

    mSpeedType = new QComboBox(this);
    mSpeedType->setObjectName(QStringLiteral("mSpeedType"));
    mSpeedType->setMinimumWidth(120);
    mSpeedValue = new QSpinBox(this);
    mSpeedValue->setObjectName(QStringLiteral("mSpeedValue"));
    mSpeedValue->setRange(0, 999);
    mSpeedMod = new QComboBox(this);
    mSpeedMod->setObjectName(QStringLiteral("mSpeedMod"));
    mSpeedMod->setMinimumWidth(120);
    auto* values = new QGridLayout;
    // Captions sit in grid row 0 and editors in row 1, with columns for type, speed and manoeuvre.
    values->addWidget(new QLabel(SpeedBaseTr("Type"), this), 0, 0);
    values->addWidget(mSpeedType, 1, 0);
    values->addWidget(new QLabel(SpeedBaseTr("Speed:"), this), 0, 1);
    auto* feet = new QHBoxLayout;
    feet->addWidget(mSpeedValue);
    feet->addWidget(new QLabel(SpeedBaseTr("Ft."), this));
    values->addLayout(feet, 1, 1);
    values->addWidget(new QLabel(SpeedBaseTr("Maneuver"), this), 0, 2);
    values->addWidget(mSpeedMod, 1, 2);

    mAddButton = SpeedBaseButton(this, "mAddButton", SpeedBaseTr("&Add"));
    mRemoveButton = SpeedBaseButton(this, "mRemoveButton", SpeedBaseTr("&Remove"));
    mClearAllButton = SpeedBaseButton(this, "mClearAllButton", SpeedBaseTr("&Clear All"));
    mActionButtonGroup = new QButtonGroup(this);
    mActionButtonGroup->setObjectName(QStringLiteral("mActionButtonGroup"));
    // These ids are the ones PerformAction switches on: 0 adds, 1 removes, 2 clears.
    mActionButtonGroup->addButton(mAddButton, 0);
    mActionButtonGroup->addButton(mRemoveButton, 1);
    mActionButtonGroup->addButton(mClearAllButton, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(mAddButton);
    buttons->addWidget(mRemoveButton);
    buttons->addWidget(mClearAllButton);
    buttons->addStretch();

    mToList = new QTreeWidget(this);
    mToList->setObjectName(QStringLiteral("mToList"));
    mToList->setHeaderLabels({SpeedBaseTr("Type"), SpeedBaseTr("Maneuver"), SpeedBaseTr("Ft.")});
    mToList->setRootIsDecorated(false);
    mToList->setAllColumnsShowFocus(true);
    // With sorting on, the shown order follows the header's sort column rather than the order rows
    // are inserted.
    mToList->setSortingEnabled(true);
    // Fixed section widths of 80, 80 and 40 pixels keep the columns from stretching with the list.
    mToList->header()->setSectionResizeMode(QHeaderView::Fixed);
    mToList->header()->setStretchLastSection(false);
    mToList->setColumnWidth(0, 80);
    mToList->setColumnWidth(1, 80);
    mToList->setColumnWidth(2, 40);
    mToList->headerItem()->setTextAlignment(2, Qt::AlignCenter);

    auto* lower = new QHBoxLayout;
    lower->addLayout(buttons);
    // The stretch factors give the list the spare width and the lower part the spare height.
    lower->addWidget(mToList, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(values);
    layout->addLayout(lower, 1);
}
