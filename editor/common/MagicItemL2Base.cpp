/*
 * Builds a magic item page's form in code and routes its signals to overridable slots. On one
 * grid, a two-column list sits on the left. On its right are two combo boxes, three labelled spin
 * boxes and a button. The constructor creates every widget, then sets their texts through
 * languageChange, and only then connects the signals. Each signal goes to a virtual slot, so a
 * class derived from this one receives the list selection, combo choices, spin box values and
 * button clicks by overriding those slots.
 */
#include "editor/common/MagicItemL2Base.h"

#include "editor/common/FormParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtGlobal>

using formparts::Make;

MagicItemL2Base::MagicItemL2Base(QWidget* parent, const char* name, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    // With no name or an empty one, the frame takes its class name as its object name.
    setObjectName(name != nullptr && *name != '\0' ? QString::fromLatin1(name) : QStringLiteral("MagicItemL2Base"));
    auto* layout = new QGridLayout(this);

    mFromList = Make<QTreeWidget>(this, "mFromList");
    mFromList->setColumnCount(2);
    mFromList->setRootIsDecorated(false);
    mFromList->setAllColumnsShowFocus(true);
    mFromList->header()->setSortIndicatorShown(true);
    // The list spans rows 0 to 7 of column 0, so it stands as tall as all the controls beside it.
    layout->addWidget(mFromList, 0, 0, 8, 1);

    mCombo1 = Make<QComboBox>(this, "mCombo1");
    mCombo2 = Make<QComboBox>(this, "mCombo2");
    mSpinBox3Label = Make<QLabel>(this, "mSpinBox3Label");
    mSpinBox3 = Make<QSpinBox>(this, "mSpinBox3");
    mSpinBox1Label = Make<QLabel>(this, "mSpinBox1Label");
    mSpinBox1 = Make<QSpinBox>(this, "mSpinBox1");
    mSpinBox2Label = Make<QLabel>(this, "mSpinBox2Label");
    mSpinBox2 = Make<QSpinBox>(this, "mSpinBox2");
    mPickTargetButton = Make<QPushButton>(this, "mPickTargetButton");
    layout->addWidget(mCombo1, 0, 1, 1, 2);
    layout->addWidget(mCombo2, 1, 1, 1, 2);
    layout->addWidget(mSpinBox3Label, 2, 1);
    layout->addWidget(mSpinBox3, 2, 2);
    layout->addWidget(mSpinBox1Label, 3, 1);
    layout->addWidget(mSpinBox1, 3, 2);
    layout->addWidget(mSpinBox2Label, 4, 1);
    layout->addWidget(mSpinBox2, 4, 2);
    layout->addWidget(mPickTargetButton, 5, 1, 1, 2);
    // Row 7 lies below the button and takes the spare height, so the controls keep to the top.
    // Stretching column 0 gives any spare width to the list.
    layout->setRowStretch(7, 1);
    layout->setColumnStretch(0, 1);

    // Runs once here, after every widget it writes to exists.
    languageChange();

    // The slot gets the first selected row, or a null pointer when the selection empties, since
    // QList::value returns a default-constructed value when out of range.
    connect(mFromList, &QTreeWidget::itemSelectionChanged, this, [this] { ItemSelected(mFromList->selectedItems().value(0)); });
    connect(mCombo1, qOverload<int>(&QComboBox::activated), this, &MagicItemL2Base::Combo1Changed);
    connect(mCombo2, qOverload<int>(&QComboBox::activated), this, &MagicItemL2Base::Combo2Changed);
    connect(mSpinBox3, qOverload<int>(&QSpinBox::valueChanged), this, &MagicItemL2Base::SpinBox3Changed);
    connect(mSpinBox1, qOverload<int>(&QSpinBox::valueChanged), this, &MagicItemL2Base::SpinBox1Changed);
    connect(mSpinBox2, qOverload<int>(&QSpinBox::valueChanged), this, &MagicItemL2Base::SpinBox2Changed);
    connect(mPickTargetButton, &QPushButton::clicked, this, &MagicItemL2Base::PickTarget);
}

MagicItemL2Base::~MagicItemL2Base() = default;

void MagicItemL2Base::languageChange()
{
    mFromList->setHeaderLabels({tr("Name"), tr("Cost")});
    mSpinBox3Label->setText(tr("Heightened Spell Level:"));
    mSpinBox1Label->setText(tr("Caster Level:"));
    mSpinBox2Label->setText(tr("Charges:"));
    mPickTargetButton->setText(tr("&Pick Target Items"));
}

void MagicItemL2Base::ItemSelected(QTreeWidgetItem*)
{
    qWarning("MagicItemL2Base::ItemSelected(QListViewItem*): Not implemented yet!");
}
void MagicItemL2Base::Combo1Changed(int) { qWarning("MagicItemL2Base::Combo1Changed(int): Not implemented yet!"); }
void MagicItemL2Base::Combo2Changed(int) { qWarning("MagicItemL2Base::Combo2Changed(int): Not implemented yet!"); }
void MagicItemL2Base::SpinBox1Changed(int) { qWarning("MagicItemL2Base::SpinBox1Changed(int): Not implemented yet!"); }
void MagicItemL2Base::SpinBox2Changed(int) { qWarning("MagicItemL2Base::SpinBox2Changed(int): Not implemented yet!"); }
void MagicItemL2Base::SpinBox3Changed(int) { qWarning("MagicItemL2Base::SpinBox3Changed(int): Not implemented yet!"); }
void MagicItemL2Base::PickTarget() { qWarning("MagicItemL2Base::PickTarget(): Not implemented yet!"); }
