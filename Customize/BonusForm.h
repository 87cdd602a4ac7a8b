#pragma once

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

QLabel* Label(const QString& text, const char* name, QWidget* parent, bool enabled = true);
QComboBox* Combo(const char* name, QWidget* parent, bool enabled = true);
QPushButton* Button(const QString& text, const char* name, QWidget* parent, int width, int height);
// -99 to 99, starting at 1.
QSpinBox* BonusSpin(QWidget* parent);
QTreeWidget* BonusList(QWidget* parent, const QStringList& columns);

// The forms' one layout: the caption and field rows (the bonus spin box, row spinRow, one column
// wide beside a spacer), Add and Remove, the list taking the spare width, Cancel and OK below.
struct Layout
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
void LayOut(QWidget* form, const Layout& parts);

} // namespace BonusForm
