#pragma once

#include "Customize/customize_export.h"
#include <QList>
#include <QPair>
#include <QString>

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QWidget;

// Widgets both bonus forms build alike.
namespace BonusForm {

VALTOR_CUSTOMIZE_EXPORT QLabel* Label(const QString& text, const char* name, QWidget* parent, bool enabled = true);
VALTOR_CUSTOMIZE_EXPORT QComboBox* Combo(const char* name, QWidget* parent, bool enabled = true);
VALTOR_CUSTOMIZE_EXPORT QPushButton* Button(const QString& text, const char* name, QWidget* parent, int width, int height);
// -99 to 99, starting at 1.
VALTOR_CUSTOMIZE_EXPORT QSpinBox* BonusSpin(QWidget* parent);
VALTOR_CUSTOMIZE_EXPORT QTreeWidget* BonusList(QWidget* parent, const QStringList& columns);

// The forms' one layout: the caption and field rows (the bonus spin box, row spinRow, one column
// wide beside a spacer), Add and Remove, the list taking the spare width, Cancel and OK below.
struct VALTOR_CUSTOMIZE_EXPORT Layout
{
    const char* fieldsName;
    const char* formName;
    QList<QPair<QWidget*, QWidget*>> rows;
    int spinRow;
    QPushButton* add;
    QPushButton* remove;
    QTreeWidget* list;
    QPushButton* cancel;
    QPushButton* ok;
};
VALTOR_CUSTOMIZE_EXPORT void LayOut(QWidget* form, const Layout& parts);

} // namespace BonusForm
