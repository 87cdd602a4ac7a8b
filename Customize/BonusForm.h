#pragma once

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

} // namespace BonusForm
