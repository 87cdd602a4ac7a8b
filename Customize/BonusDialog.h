#pragma once

#include "Customize/customize_export.h"
#include "System/FCString.h"
#include "Customize/D_UI/DB_Records.h"

#include <QDialog>
#include <QList>
#include <QUuid>

class FCObject;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
namespace odbc {
class ResultSet;
}

// What the item and feat bonus dialogs share: the bonus rows of one record are read when the
// dialog opens, edited in a private list and, on OK, replaced as a whole. The dialog owns its
// bonus records. A record without a GUID yet (being entered) has no rows to edit, so its
// dialog is read-only like a shipped record's.
class VALTOR_CUSTOMIZE_EXPORT BonusDialog : public QDialog
{
    Q_OBJECT

public:
    BonusDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags);
    ~BonusDialog() override;

    // Called once, before exec.
    void LoadBonuses(QUuid guid, FCString name, bool editable);

    // Writes the bonuses when they changed: the old rows go and the list goes in as one
    // change. When that fails nothing is changed, the user is told and the dialog stays open.
    void accept() override;

    const QUuid& GetGuid() const { return mGuid; }
    bool GetChanged() const { return mChanged; }
    bool GetEditable() const { return mEditable; }
    int GetBonusCount() const { return int(mBonuses.size()); }
    FCObject* GetBonusAt(int index) const { return index >= 0 && index < mBonuses.size() ? mBonuses.at(index) : nullptr; }

    // The window flags the pages open the dialogs with (deleted when closed).
    static Qt::WindowFlags OpenerFlags();

    // The widgets both forms have; set by the forms.
    QSpinBox* mBonusSpin = nullptr;
    QPushButton* mBonusAddButton = nullptr;
    QPushButton* mBonusDeleteButton = nullptr;
    QTreeWidget* mBonusList = nullptr;
    QPushButton* mCancelButton = nullptr;
    QPushButton* mOkButton = nullptr;

public slots:
    void slot_selected(QTreeWidgetItem* item);
    void slot_add();
    void slot_remove();
    void ToListDblClick(QTreeWidgetItem* item);

protected:
    // Where the twins differ.
    virtual int BonusTable() const = 0;
    // A new record filled from the current row.
    virtual FCObject* ReadBonus(odbc::ResultSet* row) const = 0;
    // A new record from the widgets.
    virtual FCObject* MakeBonus() const = 0;
    // The INSERT of one record; false when the record is not written.
    virtual bool InsertOf(const FCObject* bonus, DB_Records::Sql& sql) const = 0;
    // The texts of the record's list row; false when it gets no row (it is still written).
    virtual bool RowTexts(const FCObject* bonus, QStringList& texts) const = 0;

    // The connections of the shared widgets; called by the subclass's constructor.
    void ConnectShared();
    void FillList();
    // Widens the list, and the dialog with it, until every column shows whole.
    void FitListToColumns();
    // The list row's record index, -1 without a selected row.
    int SelectedIndex() const;
    static void FillWithGuidRows(QComboBox* combo, const DB_Records::Sql& sql, const QString& textColumn,
                                 const QString& guidColumn, bool skipNull);
    static QString TextWithData(QComboBox* combo, int data);
    static QString TextWithGuid(QComboBox* combo, const QUuid& guid);

    QList<FCObject*> mBonuses;
    bool mChanged = false;
    bool mEditable = false;
    QUuid mGuid;
    // The form's own least widths, the floor of the fitted ones; -1 until first fitted.
    int mListMinimumWidth = -1;
    int mFormMinimumWidth = -1;
};
