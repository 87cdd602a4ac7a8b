/*
 * Builds the widgets that both bonus forms share with the same settings, and arranges them into
 * one grid layout. The factory functions create each widget with the form as parent, give it an
 * object name and set its minimum size. LayOut then places them: field rows on the left, Add and
 * Remove in the middle column, the list on the right taking the spare width, and Cancel and OK
 * along the bottom.
 */
#include "Customize/BonusForm.h"

#include "editor/common/EntryWidths.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace BonusForm {

QLabel* Label(const QString& text, const char* name, QWidget* parent, bool enabled)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setEnabled(enabled);
    return label;
}

QComboBox* Combo(const char* name, QWidget* parent, bool enabled)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    // Combos are at least 130 by 20, growing in width only.
    combo->setMinimumSize(130, 20);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Filled later: every kind, skill and variable shows whole ("Base Power Points").
    KeepWidthToEntries(combo, 130);
    combo->setEnabled(enabled);
    return combo;
}

QPushButton* Button(const QString& text, const char* name, QWidget* parent, int width, int height)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(width, height);
    // Without autoDefault, pressing Enter in a field does not press a button that happens to have
    // focus.
    button->setAutoDefault(false);
    return button;
}

QSpinBox* BonusSpin(QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QStringLiteral("mBonusSpin"));
    spin->setRange(-99, 99);
    spin->setValue(1);
    return spin;
}

QTreeWidget* BonusList(QWidget* parent, const QStringList& columns)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QStringLiteral("mBonusList"));
    list->setMinimumSize(245, 201);
    list->setColumnCount(int(columns.size()));
    list->setHeaderLabels(columns);
    // Flat rows with whole-row focus; single selection is what SelectedIndex relies on when it
    // takes the first selected item.
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setSortIndicatorShown(true);
    list->setSortingEnabled(true);
    // The list starts sorted ascending by its first column.
    list->sortByColumn(0, Qt::AscendingOrder);
    return list;
}

void LayOut(QWidget* form, const Layout& parts)
{
    auto* fields = new QGridLayout;
    fields->setObjectName(QString::fromLatin1(parts.fieldsName));
    fields->setSpacing(4);
    for (int row = 0; row < parts.rows.size(); ++row) {
        fields->addWidget(parts.rows.at(row).first, row, 0);
        // On spinRow the widget takes one column, so the spacer added next fills column 2 and the
        // spin box stays narrow; on every other row it spans both.
        fields->addWidget(parts.rows.at(row).second, row, 1, 1, row == parts.spinRow ? 1 : 2);
    }
    fields->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), parts.spinRow, 2);
    // The stretch on the row after the last field takes any spare height, so the fields stay at
    // the top.
    fields->setRowStretch(int(parts.rows.size()), 1);

    auto* buttons = new QVBoxLayout;
    buttons->setObjectName(QStringLiteral("Layout6"));
    buttons->addWidget(parts.add);
    buttons->addWidget(parts.remove);
    // The stretch keeps Add and Remove at the top of their column.
    buttons->addStretch();

    auto* bottom = new QHBoxLayout;
    bottom->setObjectName(QStringLiteral("Layout11"));
    // The stretch pushes Cancel and OK to the right edge.
    bottom->addStretch();
    bottom->addWidget(parts.cancel);
    bottom->addWidget(parts.ok);

    auto* layout = new QGridLayout(form);
    layout->setObjectName(QString::fromLatin1(parts.formName));
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addLayout(fields, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->addWidget(parts.list, 0, 2);
    layout->setColumnStretch(2, 1);
    // The Cancel and OK row spans all three columns.
    layout->addLayout(bottom, 1, 0, 1, 3);
}

} // namespace BonusForm
