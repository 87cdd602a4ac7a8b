#include "BonusForm.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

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
    combo->setMinimumSize(130, 20);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    combo->setEnabled(enabled);
    return combo;
}

QPushButton* Button(const QString& text, const char* name, QWidget* parent, int width, int height)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(width, height);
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
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setSortIndicatorShown(true);
    list->setSortingEnabled(true);
    list->sortByColumn(0, Qt::AscendingOrder);
    return list;
}

} // namespace BonusForm
