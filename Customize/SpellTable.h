#pragma once

#include "Customize/customize_export.h"
#include "Customize/SpellTableBase.h"

#include <QSpinBox>
#include <QTableWidgetItem>
#include <QUuid>

class QTableWidget;

// The editor of one cell: -1 (and any negative value) reads "---".
class VALTOR_CUSTOMIZE_EXPORT SpinBoxSpellTable : public QSpinBox
{
    Q_OBJECT

public:
    explicit SpinBoxSpellTable(QWidget* parent = nullptr, const char* name = "qt_editor_sb");

    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;

protected:
    QValidator::State validate(QString& text, int& pos) const override;
};

// One cell of the grid: spells of one spell level at one class level.
class VALTOR_CUSTOMIZE_EXPORT SpellTableItem : public QTableWidgetItem
{
public:
    SpellTableItem(QTableWidget* table, int minimum, int maximum, int value);

    SpinBoxSpellTable* createEditor(QWidget* parent) const;
    // Takes the value an editor holds.
    void setContentFromEditor(QWidget* editor);
    // The open editor's value while the cell is edited, else the stored value.
    int GetValue() const;
    void SetValue(int value);
    int GetMaximum() const { return mMaximum; }

private:
    static QString Text(int value);

    QTableWidget* mTable;
    int mValue;
    int mMinimum;
    int mMaximum;
};

// Spells per day or spells known of one class: a row per class level, a column per spell
// level. OK replaces the class's rows by the grid, all of them or none.
class VALTOR_CUSTOMIZE_EXPORT SpellTable : public SpellTableBase
{
    Q_OBJECT

public:
    explicit SpellTable(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false, Qt::WindowFlags flags = {});
    ~SpellTable() override;

    // The class and the table (spells per day or spells known) whose rows the grid shows.
    void SetupForClass(const QUuid& classGuid, int table, bool editable);

    SpellTableItem* Cell(int row, int column) const;
    // The spell level a row still needs a bonus spell for: the highest level with 0 and no
    // count above it, or -1.
    static int LevelNeedingBonus(const QList<int>& counts);

public slots:
    void setNumRows();
    void accept() override;

private:
    void FillRow(int row, const QList<int>& values, int maximum);

    QUuid mClassGuid;
    int mTable = -1;
};
