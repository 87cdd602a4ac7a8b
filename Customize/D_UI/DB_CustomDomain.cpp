/*
 * Supplies the data side of the domain page through DB_LinkedRecordPage's hooks, which the base
 * page calls. FillList and FillCombos load the domain list and the alignment and opposing-domain
 * combos. ShowRecord copies one DDomainInfo into the fields, and InsertRecord and UpdateRecord
 * write the fields back with parameterised SQL. FillFromList and LinkedQuery provide the gods that
 * can be linked and the gods already linked to the shown domain. DeleteStatements lists what
 * removing a domain has to change.
 */
#include "Customize/D_UI/DB_CustomDomain.h"

#include "Customize/D_UI/DB_Records.h"
#include "System/FCGuid.h"
#include "System/UIListItems.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"
#include "core/records/DDomainInfo.h"
#include "core/records/DRulesGuids.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

using namespace DB_Records;

namespace {
// Turns a table constant into the table name used in the SQL text.
QString DomainT(int table) { return DDatabase::GetTableName(table); }
} // namespace

DB_CustomDomain::DB_CustomDomain(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_CustomDomainBase(parent, name, flags)
{
    Start();
}

DB_CustomDomain::~DB_CustomDomain() = default;

void DB_CustomDomain::FillList()
{
    const QString D = DomainT(kTableInfoDomain);
    const QString S = DomainT(kTableTypesSet);
    const QString A = DomainT(kTableTypesAlignmentFlags);
    // Inner joins: a domain shows only with a real (or the null) opposing domain and a known
    // alignment mask.
    const QString sql =
        QStringLiteral("SELECT %1.[Guid], %2.Name AS dName, %3.DomainAbility AS aName, %4.HelpText, %5.SetType AS sType, "
                       "%6.Name AS sName, %7.Name AS alignName, DomainDup.Name AS oName FROM ((%8 INNER JOIN %9 AS "
                       "DomainDup ON %10.OpposingDomain = DomainDup.Guid) INNER JOIN %11 ON %12.SetType = %13.Guid) "
                       "INNER JOIN %14 ON %15.RequiredAlignmentFlag = %16.Id")
            .arg(D, D, D, D, D, S, A, D, D, D, S, D, S, A, D, A) +
        DDatabase::MakeSourceFilter(kTableInfoDomain, true, FCString());
    // The order of the column keys matches the list headers set up in the base constructor: Name,
    // Set, Req. Alignment, Opposing Domain, Domain Ability, Text.
    FillRecordList(mList, sql, QStringLiteral("sType"),
                   {{QStringLiteral("dName"), true},
                    {QStringLiteral("sName"), false},
                    {QStringLiteral("alignName"), false},
                    {QStringLiteral("oName"), false},
                    {QStringLiteral("aName"), true},
                    {QStringLiteral("HelpText"), true}});
}

void DB_CustomDomain::FillCombos()
{
    Util::FillComboWithTable(mReqAlignment, kTableTypesAlignmentFlags, 0, 9999, FCString("Id"), FCString());
    // The opposing-domain combo is filled from the domain table itself, holding each domain's Guid
    // as item data and its Name as text.
    Util::FillComboWithGuidTable(mOpposing, kTableInfoDomain, false, FCString("Guid"), FCString("Name"));
}

void DB_CustomDomain::FillFromList()
{
    const QString G = DomainT(kTableInfoGod);
    const QString A = DomainT(kTableInfoAlignment);
    // Each god is joined to its alignment to get the alignment name. The three keys match the God,
    // Alignment and Text columns of the source list.
    FillFromRows(QStringLiteral("SELECT Guid, %1.Name AS gName, HelpText, %2.Name AS Alignment FROM %3 "
                                "INNER JOIN %4 ON %5.Id=%6.AlignmentId")
                         .arg(G, A, G, A, A, G) +
                     DDatabase::MakeSourceFilter(kTableInfoGod, true, FCString()),
                 {QStringLiteral("gName"), QStringLiteral("Alignment"), QStringLiteral("HelpText")});
}

QString DB_CustomDomain::LinkedQuery() const
{
    const QString GD = DomainT(kTableInfoGodDomain);
    const QString G = DomainT(kTableInfoGod);
    // The single ? stands for the DomainId. The query returns each linked god's id and name
    // through the god-domain link table.
    return QStringLiteral("SELECT GodId, %1.Name FROM %2 INNER JOIN %3 ON %4.GodId = %5.[Guid] WHERE (DomainId=?)")
               .arg(G, GD, G, GD, G) +
           DDatabase::MakeSourceFilter(kTableInfoGod, false, FCString());
}

bool DB_CustomDomain::ShowRecord(UIListViewItem*)
{
    DDomainInfo info;
    // If the record cannot be read, false is returned and every field keeps its previous content.
    if (!DDatabase::GetInfo(kTableInfoDomain, mRecordGuid, &info))
        return false;
    mName->setText(Shown(info.GetDomainName()));
    // The ability field shows the stored text as it is.
    mAbility->setText(info.GetDomainAbility());
    // The alignment combo is matched by item data and the opposing combo by GUID, matching how
    // FillCombos filled them.
    Util::SetCurrentItemWithData(mReqAlignment, info.GetRequiredAlignmentFlag());
    Util::SetCurrentItemWithGuid(mOpposing, info.GetOpposingDomain());
    FCString text;
    DDatabase::GetHelpText(kTableInfoDomain, mRecordGuid, text);
    mHelp->setPlainText(Shown(text));
    return true;
}

QUuid DB_CustomDomain::InsertRecord()
{
    QUuid guid;
    // A null QUuid is returned both when no GUID can be created and when the insert fails, so
    // callers can test isNull().
    if (!CreateGuid(guid))
        return QUuid();
    const QString sql = QStringLiteral("INSERT INTO %1 ([Guid], Name, SetType, RequiredAlignmentFlag, DomainAbility, "
                                       "OpposingDomain, HelpText) VALUES (?, ?, ?, ?, ?, ?, ?)")
                            .arg(DomainT(kTableInfoDomain));
    // The values follow the column list in order. A new domain always gets kSetUser as its
    // SetType.
    if (!Execute({sql,
                  {guid, Stored(mName->text()), kSetUser, Util::GetCurrentItemData(mReqAlignment), Stored(mAbility->text()),
                   Util::GetCurrentItemGuid(mOpposing), Stored(mHelp->toPlainText())}}))
        return QUuid();
    return guid;
}

void DB_CustomDomain::UpdateRecord()
{
    // Nothing follows a record that is gone or could not be written.
    if (UpdateChanged(DomainT(kTableInfoDomain), mRecordGuid,
                      {{QStringLiteral("Name"), Stored(mName->text())},
                       {QStringLiteral("RequiredAlignmentFlag"), Util::GetCurrentItemData(mReqAlignment)},
                       {QStringLiteral("DomainAbility"), Stored(mAbility->text())},
                       {QStringLiteral("OpposingDomain"), Util::GetCurrentItemGuid(mOpposing)},
                       {QStringLiteral("HelpText"), Stored(mHelp->toPlainText())}}) != UpdateResult::Written)
        return;
    // SetType is never updated here, so column 1 (Set) is left as it is. The text columns get
    // Shown(Stored(...)), so the row shows the text after the same conversion that ShowRecord
    // applies to stored values.
    if (QTreeWidgetItem* current = mList->currentItem()) {
        current->setText(0, Shown(Stored(mName->text())));
        current->setText(2, mReqAlignment->currentText());
        current->setText(3, mOpposing->currentText());
        current->setText(4, Shown(Stored(mAbility->text())));
        current->setText(5, Shown(Stored(mHelp->toPlainText())));
    }
}

QList<Sql> DB_CustomDomain::DeleteStatements() const
{
    // The domain goes with its god links and granted feats, and domains that named it as
    // opposing keep no dangling GUID (the list would hide them); all of it or nothing.
    return {{QStringLiteral("DELETE FROM %1 WHERE (Guid=?);").arg(DomainT(kTableInfoDomain)), {mRecordGuid}},
            {QStringLiteral("DELETE FROM %1 WHERE (DomainId=?);").arg(DomainT(kTableInfoGodDomain)), {mRecordGuid}},
            {QStringLiteral("DELETE FROM %1 WHERE (DomainId=?);").arg(DomainT(kTableInfoGodDomainFeat)), {mRecordGuid}},
            {QStringLiteral("UPDATE %1 SET OpposingDomain=? WHERE (OpposingDomain=?);").arg(DomainT(kTableInfoDomain)),
             {QUuid(), mRecordGuid}}};
}
