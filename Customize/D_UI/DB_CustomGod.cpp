/*
 * Implements the god page on DB_CustomGodBase: it lists gods with their set and alignment, shows
 * one in the fields, inserts, updates and deletes user gods, and lists the domains that can be
 * linked. Writes go through the base page's CreateGuid, Execute and UpdateChanged with ?
 * placeholders bound in order; names and help texts pass through Stored before being written and
 * Shown before being displayed. mRecordGuid, kept by the base page, is the god on show and is null
 * for a god not yet written, which gates the favoured weapon dialog.
 */
#include "Customize/D_UI/DB_CustomGod.h"

#include "Customize/D_UI/DB_Records.h"
#include "System/FCGuid.h"
#include "Customize/FavoredWeaponSelect.h"
#include "System/UIListItems.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"
#include "core/records/DGodInfo.h"
#include "core/records/DRulesGuids.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

using namespace DB_Records;

namespace {
// Shortens the table-name lookup used by every query here.
QString GodT(int table) { return DDatabase::GetTableName(table); }
} // namespace

DB_CustomGod::DB_CustomGod(QWidget* parent, const char* name, Qt::WindowFlags flags) : DB_CustomGodBase(parent, name, flags)
{
    // Start runs here, not in a base constructor, where calls to this class's overrides would not
    // reach them.
    Start();
    connect(mFavoredWeapon, &QToolButton::clicked, this, &DB_CustomGod::slot_editWeapons);
}

DB_CustomGod::~DB_CustomGod() = default;

void DB_CustomGod::FillList()
{
    // The %n markers take the eleven arguments in order: gods, gods, alignments, sets, gods,
    // alignments, alignments, gods, sets, gods, sets. Both joins are inner, so a god whose
    // alignment or set row is missing drops out of the list.
    const QString gods = GodT(kTableInfoGod);
    const QString alignments = GodT(kTableInfoAlignment);
    const QString sets = GodT(kTableTypesSet);
    const QString sql = QStringLiteral("SELECT %1.[Guid],[SetType],HelpText,%2.Name AS gName, %3.Name AS aName, %4.Name AS sName "
                                       "FROM (%5 INNER JOIN %6 ON %7.Id=%8.AlignmentId) INNER JOIN %9 ON %10.SetType=%11.Guid")
                            .arg(gods, gods, alignments, sets, gods, alignments, alignments, gods, sets, gods, sets) +
                        DDatabase::MakeSourceFilter(kTableInfoGod, true, FCString());
    // The four columns fill Name, Set, Alignment and Text in that order, matching the headers set
    // in DB_CustomGodBase; UpdateRecord rewrites columns 0, 2 and 3 by the same order.
    FillRecordList(mList, sql, QStringLiteral("SetType"),
                   {{QStringLiteral("gName"), true},
                    {QStringLiteral("sName"), false},
                    {QStringLiteral("aName"), false},
                    {QStringLiteral("HelpText"), true}});
}

// Item data is the Id column, which the list query joins to AlignmentId and which ShowRecord and
// the writes use as the god's AlignmentId.
void DB_CustomGod::FillCombos() { Util::FillComboWithTable(mAlignment, 4, 1, 9999, FCString("Id"), FCString("SortNum")); }

void DB_CustomGod::FillFromList()
{
    // Name and DomainAbility feed the Domain and Ability columns that DB_CustomGodBase gives
    // mFromList.
    FillFromRows(QStringLiteral("SELECT Guid, Name, DomainAbility FROM %1").arg(GodT(kTableInfoDomain)) +
                     DDatabase::MakeSourceFilter(kTableInfoDomain, true, FCString()),
                 {QStringLiteral("Name"), QStringLiteral("DomainAbility")});
}

QString DB_CustomGod::LinkedQuery() const
{
    // The linked domains of the god bound to ?; GodId and DomainId are the link columns handed to
    // the base page in DB_CustomGodBase.
    const QString GD = GodT(kTableInfoGodDomain);
    const QString D = GodT(kTableInfoDomain);
    return QStringLiteral("SELECT %1.DomainId, %2.Name FROM %3 INNER JOIN %4 ON %5.DomainId = %6.Guid "
                          "WHERE (%7.GodId=?)")
               .arg(GD, D, GD, D, GD, D, GD) +
           DDatabase::MakeSourceFilter(kTableInfoDomain, false, FCString());
}

bool DB_CustomGod::ShowRecord(UIListViewItem*)
{
    // The god is found by mRecordGuid, not by the row; on a failed read it returns false before
    // touching any field.
    DGodInfo info;
    if (!DDatabase::GetInfo(kTableInfoGod, mRecordGuid, &info))
        return false;
    mName->setText(Shown(info.GetGodName()));
    // Selects by item data, the Id that FillCombos stored.
    Util::SetCurrentItemWithData(mAlignment, info.GetAlignmentId());
    FCString text;
    DDatabase::GetHelpText(kTableInfoGod, mRecordGuid, text);
    mHelpText->setPlainText(Shown(text));
    mRestrictedByRace->setChecked(info.GetIsRestrictedByRace());
    return true;
}

void DB_CustomGod::SetEditEnabled(bool enabled)
{
    DB_CustomGodBase::SetEditEnabled(enabled);
    // A god not yet written has no GUID to file weapons under.
    mFavoredWeapon->setEnabled(enabled && !mRecordGuid.isNull());
}

// Returns a null QUuid both when no GUID can be made and when the insert fails. New gods are
// always stored with kSetUser; the six values bind to the six ? in column order, RestrictedByRace
// as 1 or 0.
QUuid DB_CustomGod::InsertRecord()
{
    QUuid guid;
    if (!CreateGuid(guid))
        return QUuid();
    const QString sql = QStringLiteral("INSERT INTO %1 ([Guid],[Name],[SetType],[AlignmentId],[RestrictedByRace],[HelpText]) "
                                       "VALUES (?,?,?,?,?,?)")
                            .arg(GodT(kTableInfoGod));
    if (!Execute({sql,
                  {guid, Stored(mName->text()), kSetUser, Util::GetCurrentItemData(mAlignment),
                   mRestrictedByRace->isChecked() ? 1 : 0, Stored(mHelpText->toPlainText())}}))
        return QUuid();
    return guid;
}

void DB_CustomGod::UpdateRecord()
{
    // Nothing follows a record that is gone or could not be written.
    if (UpdateChanged(GodT(kTableInfoGod), mRecordGuid,
                      {{QStringLiteral("Name"), Stored(mName->text())},
                       {QStringLiteral("AlignmentId"), Util::GetCurrentItemData(mAlignment)},
                       {QStringLiteral("RestrictedByRace"), mRestrictedByRace->isChecked() ? 1 : 0},
                       {QStringLiteral("HelpText"), Stored(mHelpText->toPlainText())}}) != UpdateResult::Written)
        return;
    // The row is patched in place instead of refilling the list; name and text go through Stored
    // then Shown so the row shows what was written, and column 1, the set, is left as it was.
    if (QTreeWidgetItem* current = mList->currentItem()) {
        current->setText(0, Shown(Stored(mName->text())));
        current->setText(2, mAlignment->currentText());
        current->setText(3, Shown(Stored(mHelpText->toPlainText())));
    }
}

QList<Sql> DB_CustomGod::DeleteStatements() const
{
    // The god goes with his domain links and favoured weapons, or nothing goes.
    return {{QStringLiteral("DELETE FROM %1 WHERE (Guid=?);").arg(GodT(kTableInfoGod)), {mRecordGuid}},
            {QStringLiteral("DELETE FROM %1 WHERE (GodId=?);").arg(GodT(kTableInfoGodDomain)), {mRecordGuid}},
            {QStringLiteral("DELETE FROM %1 WHERE (GodId=?);").arg(GodT(kTableInfoGodDomainFeat)), {mRecordGuid}}};
}

// An unwritten god has no GUID to file weapons under, the same test SetEditEnabled makes for the
// button.
void DB_CustomGod::slot_editWeapons()
{
    if (mRecordGuid.isNull())
        return;
    auto* dialog = new FavoredWeaponSelect(this, "Favored Weapon Edit", true,
                                           Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                               Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // exec makes the dialog modal, and WA_DeleteOnClose frees it once closed, so no pointer to it
    // is kept.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->SetupForGod(mRecordGuid, FCString(mName->text()));
    dialog->exec();
}
