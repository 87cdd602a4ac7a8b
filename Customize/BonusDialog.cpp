/*
 * Provides the shared base for bonus dialogs: it reads one record's bonus rows by GUID into a list
 * of FCObject records that the dialog owns, shows them in a sortable tree, and on OK replaces
 * every stored row for that GUID. Subclasses supply the table, the reading, the making, the INSERT
 * and the row texts through the pure virtuals. The subclass constructor builds the widgets and
 * calls ConnectShared, and LoadBonuses runs after that. Each tree row carries its record's index
 * in mBonuses, so FillList rebuilds the whole tree after every add or remove, and FitListToColumns
 * then widens the list and the dialog.
 */
#include "Customize/BonusDialog.h"

#include "System/FCObject.h"
#include "System/Style.h"
#include "System/UIListItems.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTreeWidget>

#include <algorithm>

using namespace DB_Records;

BonusDialog::BonusDialog(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    // A null or empty name leaves objectName unset.
    if (name != nullptr && *name != '\0')
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
    // The style is applied only when GetStyle returns one; otherwise the inherited style stays.
    if (QStyle* skin = GetStyle(9))
        setStyle(skin);
}

BonusDialog::~BonusDialog()
{
    // Each record still in mBonuses is released once here; slot_remove releases removed records
    // itself, so none is released twice.
    for (FCObject* bonus : mBonuses)
        bonus->Release();
}

Qt::WindowFlags BonusDialog::OpenerFlags()
{
    // CustomizeWindowHint replaces the default decorations, so only the title, system menu,
    // maximize and close buttons listed here are shown.
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
           Qt::WindowCloseButtonHint;
}

void BonusDialog::ConnectShared()
{
    connect(mOkButton, &QPushButton::clicked, this, &BonusDialog::accept);
    connect(mCancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Delete follows the selection, including when FillList clears it; slot_selected ignores the
    // item it is given.
    connect(mBonusList, &QTreeWidget::itemSelectionChanged, this, [this] { slot_selected(mBonusList->currentItem()); });
    // Double-clicking a row removes its record, but only while the Delete button is shown (see
    // ToListDblClick).
    connect(mBonusList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { ToListDblClick(item); });
    connect(mBonusAddButton, &QPushButton::clicked, this, &BonusDialog::slot_add);
    connect(mBonusDeleteButton, &QPushButton::clicked, this, &BonusDialog::slot_remove);
}

void BonusDialog::LoadBonuses(QUuid guid, FCString name, bool editable)
{
    mGuid = guid;
    // A null GUID forces read-only even when editing was asked for, because there is no key to
    // write rows under.
    mEditable = editable && !guid.isNull();
    if (!mEditable) {
        mBonusAddButton->hide();
        mBonusDeleteButton->hide();
    }
    if (!mGuid.isNull()) {
        Query({QStringLiteral("SELECT * FROM %1 WHERE ([Id]=?)").arg(DDatabase::GetTableName(BonusTable())), {mGuid}},
              [this](odbc::ResultSet* rows) {
                  while (rows->next())
                      mBonuses.append(ReadBonus(rows));
              });
    }
    // The form's own title stays as the prefix of the record name.
    setWindowTitle(windowTitle() + name);
    FillList();
}

void BonusDialog::FillList()
{
    mBonusDeleteButton->setEnabled(false);
    mBonusList->clear();
    // Sorting is off while rows go in and on again afterwards, which re-sorts once; the stored
    // index keeps each row tied to its record whatever the order.
    mBonusList->setSortingEnabled(false);
    for (int i = 0; i < mBonuses.size(); ++i) {
        QStringList texts;
        // A record without a row stays in mBonuses and is still written; with records 0, 1 and 2
        // where 1 gets no row, the rows carry 0 and 2.
        if (!RowTexts(mBonuses.at(i), texts))
            continue;
        auto* row = new UIListViewItem(mBonusList);
        for (int column = 0; column < texts.size(); ++column)
            row->setText(column, texts.at(column));
        row->SetData(i);
    }
    mBonusList->setSortingEnabled(true);
    for (int column = 0; column < mBonusList->columnCount(); ++column)
        mBonusList->resizeColumnToContents(column);
    FitListToColumns();
}

void BonusDialog::FitListToColumns()
{
    // The first call saves the form's designed minimums; later calls start from them again, so the
    // list can shrink after a remove.
    if (mListMinimumWidth < 0) {
        mListMinimumWidth = mBonusList->minimumWidth();
        mFormMinimumWidth = minimumWidth();
    }
    // The last column stretches, so its width says nothing: the texts decide.
    const QAbstractItemView* view = mBonusList;
    int columns = 0;
    for (int column = 0; column < mBonusList->columnCount(); ++column)
        columns += std::max(view->sizeHintForColumn(column), mBonusList->header()->sectionSizeHint(column));
    // For example, columns of 300, a frame of 1 and a 15-wide scroll bar give 300 + 2 + 15 = 317.
    const int wanted = columns + 2 * mBonusList->frameWidth() + mBonusList->verticalScrollBar()->sizeHint().width();
    // The list is set back to its own minimum first, so the layout's total minus that minimum
    // measures everything else on the form.
    mBonusList->setMinimumWidth(mListMinimumWidth);
    layout()->activate();
    const int others = layout()->totalMinimumSize().width() - mListMinimumWidth;
    int listWidth = std::max(mListMinimumWidth, wanted);
    // Never wider than the screen; beyond that the list scrolls sideways.
    if (const QScreen* shown = screen())
        listWidth = std::max(mListMinimumWidth, std::min(listWidth, shown->availableGeometry().width() - others));
    mBonusList->setMinimumWidth(listWidth);
    layout()->activate();
    // The dialog only grows here: it is resized when narrower than the new minimum and is never
    // shrunk.
    const int formWidth = std::max(mFormMinimumWidth, layout()->totalMinimumSize().width());
    setMinimumWidth(formWidth);
    if (width() < formWidth)
        resize(formWidth, height());
}

int BonusDialog::SelectedIndex() const
{
    const QList<QTreeWidgetItem*> selected = mBonusList->selectedItems();
    // The list is single-selection, so the first selected item is the only one; rows that are not
    // UIListViewItem count as no selection.
    auto* row = selected.isEmpty() ? nullptr : dynamic_cast<UIListViewItem*>(selected.first());
    return row != nullptr ? row->GetData() : -1;
}

void BonusDialog::slot_selected(QTreeWidgetItem*) { mBonusDeleteButton->setEnabled(!mBonusList->selectedItems().isEmpty()); }

void BonusDialog::slot_add()
{
    // The add and remove slots check mEditable themselves, because they are public slots and can
    // be reached even when the buttons are hidden.
    if (!mEditable)
        return;
    mBonuses.append(MakeBonus());
    mChanged = true;
    FillList();
}

void BonusDialog::slot_remove()
{
    if (!mEditable)
        return;
    const int index = SelectedIndex();
    // An index out of range for mBonuses does nothing.
    if (index < 0 || index >= mBonuses.size())
        return;
    // takeAt shifts later records down by one; FillList then renumbers the rows to match.
    mBonuses.takeAt(index)->Release();
    FillList();
    mChanged = true;
}

void BonusDialog::ToListDblClick(QTreeWidgetItem*)
{
    // The Delete button is hidden exactly when the dialog is read-only.
    if (mBonusDeleteButton->isHidden())
        return;
    slot_remove();
}

void BonusDialog::accept()
{
    // When nothing changed, or the dialog is read-only, OK only closes it.
    if (mChanged && mEditable) {
        const QString table = DDatabase::GetTableName(BonusTable());
        // The DELETE comes first, followed by one INSERT per record; with an empty list, only the
        // DELETE runs and all rows go. Records for which InsertOf returns false are not stored
        // again.
        QList<Sql> statements{{QStringLiteral("DELETE FROM %1 WHERE ([Id]=?)").arg(table), {mGuid}}};
        for (const FCObject* bonus : mBonuses) {
            Sql insert;
            if (InsertOf(bonus, insert))
                statements.append(insert);
        }
        // On failure mChanged stays true, so pressing OK again retries the whole replacement.
        if (!ExecuteAll(statements))
            return;
    }
    QDialog::accept();
}

void BonusDialog::FillWithGuidRows(QComboBox* combo, const Sql& sql, const QString& textColumn, const QString& guidColumn,
                                   bool skipNull)
{
    // Items go straight into the combo's list widget, each one carrying its GUID.
    QListWidget* list = Util::ListBox(combo);
    list->clear();
    Query(sql, [&](odbc::ResultSet* rows) {
        const int text = rows->findColumn(textColumn);
        const int key = rows->findColumn(guidColumn);
        while (rows->next()) {
            const QUuid guid = rows->getGUID(key);
            // When skipNull is set, rows whose GUID column is null are left out.
            if (skipNull && guid.isNull())
                continue;
            auto* item = new UIListBoxGuidItem(rows->getString(text));
            item->SetGuid(guid);
            list->addItem(item);
        }
    });
    // The first entry is selected, or none when the query gave no rows.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

QString BonusDialog::TextWithData(QComboBox* combo, int data)
{
    // When no entry carries the data, an empty string is returned.
    const int index = Util::GetIndexOfItemWithData(combo, data);
    return index >= 0 ? combo->itemText(index) : QString();
}

QString BonusDialog::TextWithGuid(QComboBox* combo, const QUuid& guid)
{
    const int index = Util::GetIndexOfItemWithGuid(combo, guid);
    return index >= 0 ? combo->itemText(index) : QString();
}
