#pragma once

#include "editor/editor_export.h"
#include <QList>
#include <QPointer>
#include <QStandardItemModel>
#include <QUuid>

class QComboBox;
class QListWidget;
class QString;

// A combo box filled by the Util fillers keeps its rows in its own model, each row's data and
// GUID in roles, until a caller asks for the list box behind it (Util::ListBox): a list widget
// costs more to make than most combo boxes' rows to fill, and most combo boxes are only filled
// and read through Util. The list box then takes the rows as the list-box rows they stand for.
namespace comborows {

// The combo box's own rows while it has no list box; nullptr once it has one.
VALTOR_EDITOR_EXPORT QStandardItemModel* OwnRows(const QComboBox* combo);

// Row `row` of own rows read as its list-box row would be (-1 / null GUID where it has none).
VALTOR_EDITOR_EXPORT int RowData(const QStandardItemModel* rows, int row);
VALTOR_EDITOR_EXPORT QUuid RowGuid(const QStandardItemModel* rows, int row);
VALTOR_EDITOR_EXPORT int IndexOfData(const QStandardItemModel* rows, int data);
VALTOR_EDITOR_EXPORT int IndexOfGuid(const QStandardItemModel* rows, const QUuid& guid);

// Puts a GUID row in at index (kept within the rows).
VALTOR_EDITOR_EXPORT void InsertGuid(QStandardItemModel* rows, int index, const QString& text, const QUuid& guid);

// Moves own rows into a new list box: data rows as UIListBoxItem, GUID rows as
// UIListBoxGuidItem, any other row as a plain row with its user data.
VALTOR_EDITOR_EXPORT void MoveInto(const QStandardItemModel* rows, QListWidget* list);

// A filler's rows: into the combo box's own rows, put in with one insertion by Finish (or when
// the filler ends), or into its list box once it has one (also when a slot made the list box
// while the rows were read).
class VALTOR_EDITOR_EXPORT Filler
{
public:
    explicit Filler(QComboBox* combo);
    ~Filler();
    Filler(const Filler&) = delete;
    Filler& operator=(const Filler&) = delete;

    void Clear();
    void AddData(const QString& text, int data);
    void AddGuid(const QString& text, const QUuid& guid);
    void Finish();

private:
    bool StillOwn() const;

    QPointer<QComboBox> mCombo;
    QPointer<QStandardItemModel> mOwn;
    QPointer<QListWidget> mList;
    bool mMaking = false; // rows made for the own rows, put in by Finish
    QList<QStandardItem*> mMade;
};

} // namespace comborows
