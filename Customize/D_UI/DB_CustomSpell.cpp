/*
 * Runs the spell page. It lists every spell with the names of its set, school, range and other
 * entries joined in. It shows the chosen spell in the fields, inserts, updates and deletes spells
 * of the user's set, and keeps the list of levels at which a class, domain or discipline gets the
 * spell. FillList reads the spells once into SpellRows; showing a row runs ShowRecord, after which
 * RecordShown refills the level list. Level rows carry two GUIDs, the class and the domain or
 * discipline, and the tab slots add and remove them directly with SQL. UpdateLevelButtons runs
 * after each change, so Add and Remove follow the edit mode, the three choices and the selected
 * row.
 */
#include "Customize/D_UI/DB_CustomSpell.h"

#include "System/FCGuid.h"
#include "System/UIListItems.h"
#include "editor/common/RowChosen.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/odbc/Odbc.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSpellInfo.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStringBuilder>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include <iterator>
#include <typeinfo>

using namespace DB_Records;

namespace {

// Every table name in this file's SQL comes through here from the table constants.
const QString& SpellName(int table) { return DDatabase::GetTableName(table); }

// A listed spell.
class SpellRow : public TextRow<UIListViewCompositeItem>
{
public:
    SpellRow() = default;
    SpellRow(const SpellRow&) = default;
    // Overridden so a copy made through the base pointer is again a SpellRow, not a plain item.
    QTreeWidgetItem* clone() const override { return new SpellRow(*this); }
};

// A row of a spell's own set is editable; a shipped one is shown greyed and cannot be chosen.
void Mark(UIListViewItem* row, const QUuid& setType)
{
    // Any set other than kSetCore counts as the user's; its rows get the mark that the Remove
    // checks later test with IsUserRecordRow.
    if (setType != kSetCore)
        row->SetData(DB_Records::kUserRecordRow);
    else
        row->SetItemState(UIItemBase::StateUnusable);
}

// A spell's text as its row shows it: on one line, the line breaks as spaces; the field below
// the list shows it whole.
QString OneLine(const QString& text)
{
    QString line;
    line.reserve(text.size());
    // A run of breaks becomes one space, and only between text: "Fire\r\n\tball" gives "Fire
    // ball", "Fire \nball" gives no second space, and leading or trailing breaks are dropped.
    bool breaking = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == u'\t' || u == 0x2028 || u == 0x2029) {
            breaking = true;
            continue;
        }
        if (breaking && !line.isEmpty() && !line.endsWith(QLatin1Char(' ')) && c != QLatin1Char(' '))
            line.append(QLatin1Char(' '));
        breaking = false;
        line.append(c);
    }
    return line;
}

void SetTexts(QTreeWidgetItem* row, const QStringList& texts)
{
    // Sets only as many columns as there are texts; the row's further columns keep their text.
    for (int column = 0; column < int(texts.size()); ++column)
        row->setText(column, texts.at(column));
}

// Puts a choice on its entry for "none"; a choice without one keeps its entry.
void ToNone(QComboBox* box)
{
    // The entry for "none" is the one holding a null GUID; a negative index means the box has
    // none, and the current entry is left alone.
    const int index = Util::GetIndexOfItemWithGuid(box, QUuid());
    if (index >= 0)
        box->setCurrentIndex(index);
}

QTreeWidgetItem* SelectedLevel(QTreeWidget* levels)
{
    // Only the first selected row counts; with nothing selected callers get null, which the Remove
    // checks treat as nothing to remove.
    const QList<QTreeWidgetItem*> selected = levels->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void AddNoneOnTop(QComboBox* box, const QString& text)
{
    // Returns early if a null-GUID entry already exists, so refilling the box never adds a second
    // "none".
    if (Util::GetIndexOfItemWithGuid(box, QUuid()) >= 0)
        return;
    Util::InsertGuidRow(box, 0, text, QUuid());
}

} // namespace

DB_CustomSpell::DB_CustomSpell(QWidget* parent, const char* name, Qt::WindowFlags flags) : DB_CustomSpellBase(parent, name, flags)
{
    FillList();
    FillCombos();
    FillLevelList();
    // activated fires only when the user picks an entry, not on setCurrentIndex, so the ToNone
    // calls inside these slots do not set off the other slots.
    connect(mTabClass, QOverload<int>::of(&QComboBox::activated), this, &DB_CustomSpell::slot_tab_class);
    connect(mTabDomain, QOverload<int>::of(&QComboBox::activated), this, &DB_CustomSpell::slot_tab_domain);
    connect(mTabDiscipline, QOverload<int>::of(&QComboBox::activated), this, &DB_CustomSpell::slot_tab_discipline);
    ConnectRowChosen(mToList, this, [this](QTreeWidgetItem* item) { slot_tab_selected(item); });
    connect(mTabDeleteButton, &QPushButton::clicked, this, &DB_CustomSpell::slot_tab_delete);
    connect(mTabAddButton, &QPushButton::clicked, this, &DB_CustomSpell::slot_tab_add);
    Start();
}

DB_CustomSpell::~DB_CustomSpell() = default;

// The level choices are refilled each time the page is activated, so they follow the tables as
// they stand then.
void DB_CustomSpell::ActivatePage() { FillLevelChoices(); }

QString DB_CustomSpell::ComponentsText(int components)
{
    // Bit i of the value names kNames[i]: 5 sets bits 0 and 2 and gives "V, M"; 0 gives an empty
    // string, and bits above 7 are ignored.
    static const char* const kNames[] = {"V", "S", "M", "F", "DF", "XP", "MDF", "FDF"};
    QStringList names;
    for (int bit = 0; bit < int(std::size(kNames)); ++bit)
        if ((components & (1 << bit)) != 0)
            names.append(QString::fromLatin1(kNames[bit]));
    return names.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------- the spell record

void DB_CustomSpell::FillList()
{
    const QString S = SpellName(kTableInfoSpell), Set = SpellName(kTableTypesSet), Sch = SpellName(kTableInfoSpellSchools),
                  Rng = SpellName(kTableTypesSpellRange), Dur = SpellName(kTableTypesSpellDuration),
                  Sav = SpellName(kTableTypesSpellSave), Res = SpellName(kTableTypesSpellResistance),
                  Dsc = SpellName(kTableTypesSpellDescriptors), Cmp = SpellName(kTableTypesSpellComponentFlags),
                  Tim = SpellName(kTableTypesTime);
    // QString::arg takes at most nine strings at once, so %1 to %9 are filled first and %10, the
    // time table, by the second call.
    QString sql =
        QStringLiteral("SELECT %1.[Guid], %1.[SetType], %1.[Name] AS spellName, CastTime, TimeType, Components, "
                       "[Target/Area], %1.[HelpText], %2.[Name] AS setName, %3.[Name] AS schoolName, %4.[Name] AS rangeName, "
                       "%5.[Name] AS durationName, %6.[Name] AS saveName, %7.[Name] AS resistName, "
                       "%8.[Name] AS descriptorName, %9.[Name] AS componentName, %10.[Name] AS timeName FROM ")
            .arg(S, Set, Sch, Rng, Dur, Sav, Res, Dsc, Cmp)
            .arg(Tim);
    // The inner joins drop any spell lacking a match in one of the joined tables; note the table
    // order here differs from the SELECT: %3 is the time table and %10 the set table.
    sql += QStringLiteral("((((((((%1 INNER JOIN %2 ON %1.[SchoolId]=%2.[Guid]) INNER JOIN %3 ON %1.[TimeType]=%3.[Id]) "
                          "INNER JOIN %4 ON %1.[Components]=%4.[Id]) INNER JOIN %5 ON %1.[Range]=%5.[Id]) "
                          "INNER JOIN %6 ON %1.[Duration]=%6.[Id]) INNER JOIN %7 ON %1.[Save]=%7.[Id]) "
                          "INNER JOIN %8 ON %1.[Spell Resistance]=%8.[Id]) INNER JOIN %9 ON %1.[Descriptors] = %9.[Id]) "
                          "INNER JOIN %10 ON %1.[SetType] = %10.[Guid]")
               .arg(S, Sch, Tim, Cmp, Rng, Dur, Sav, Res, Dsc)
               .arg(Set);
    sql += DDatabase::MakeSourceFilter(kTableInfoSpell, true, FCString());
    const odbc::ReadTransaction reading(DDatabase::GetConnection());
    mList->clear();
    // Column indexes are looked up by name once, before the loop, and reused for every row.
    const std::shared_ptr<const ListedRecords> records = KeptRecords(sql, [](odbc::ResultSet* rows, ListedRecords& read) {
        const int guid = rows->findColumn(QStringLiteral("Guid")), set = rows->findColumn(QStringLiteral("SetType")),
                  name = rows->findColumn(QStringLiteral("spellName")), time = rows->findColumn(QStringLiteral("CastTime")),
                  target = rows->findColumn(QStringLiteral("Target/Area")), text = rows->findColumn(QStringLiteral("HelpText")),
                  setName = rows->findColumn(QStringLiteral("setName")), school = rows->findColumn(QStringLiteral("schoolName")),
                  range = rows->findColumn(QStringLiteral("rangeName")),
                  duration = rows->findColumn(QStringLiteral("durationName")),
                  save = rows->findColumn(QStringLiteral("saveName")), resist = rows->findColumn(QStringLiteral("resistName")),
                  descriptor = rows->findColumn(QStringLiteral("descriptorName")),
                  components = rows->findColumn(QStringLiteral("componentName")),
                  unit = rows->findColumn(QStringLiteral("timeName"));
        while (rows->next()) {
            const QUuid key = rows->getGUID(guid);
            // Rows without a GUID are skipped, so every listed row can be found again by its key.
            if (key.isNull())
                continue;
            // The texts follow the same order as RowTexts, so rows written on insert or update
            // line up with rows read here; cast time 3 with unit "Round" shows as "3 Round".
            read.push_back(
                {key,
                 rows->getGUID(set),
                 {Shown(rows->getString(name)), rows->getString(setName), rows->getString(descriptor), rows->getString(school),
                  QString(QString::number(rows->getLong(time)) % QLatin1Char(' ') % rows->getString(unit)),
                  rows->getString(duration), rows->getString(components), Shown(rows->getString(target)), rows->getString(range),
                  rows->getString(save), rows->getString(resist), OneLine(Shown(rows->getString(text)))}});
        }
    });
    // All rows go through one RowBatch, and Finish is called once after the last.
    RowBatch batch(mList);
    for (const ListedRecord& record : *records) {
        auto* row = new SpellRow;
        batch.Add(row, record.texts);
        row->SetGuid(record.guid);
        Mark(row, record.setType);
    }
    batch.Finish();
    MakeFirstRowCurrent(mList);
}

void DB_CustomSpell::FillCombos()
{
    // The school box is keyed by GUID; the other boxes by integer ID, taking every ID from 0 to
    // the largest int.
    const FCString id("ID"), name("Name");
    Util::FillComboWithGuidTable(mSchool, kTableInfoSpellSchools, true, FCString("GUID"), name);
    Util::FillComboWithTable(mResistance, kTableTypesSpellResistance, 0, 2147483647, id, name);
    Util::FillComboWithTable(mDescriptor, kTableTypesSpellDescriptors, 0, 2147483647, id, name);
    Util::FillComboWithTable(mCastingTimeUnits, kTableTypesTime, 0, 2147483647, id, name);
    Util::FillComboWithTable(mRange, kTableTypesSpellRange, 0, 2147483647, id, name);
    Util::FillComboWithTable(mDuration, kTableTypesSpellDuration, 0, 2147483647, id, name);
    Util::FillComboWithTable(mSave, kTableTypesSpellSave, 0, 2147483647, id, name);
    Util::FillComboWithTable(mComponents, kTableTypesSpellComponentFlags, 0, 2147483647, id, name);
}

bool DB_CustomSpell::ShowRecord(UIListViewItem*)
{
    DSpellInfo info;
    // On false the fields keep what they showed and mShown is not replaced.
    if (!DDatabase::GetInfo(kTableInfoSpell, mRecordGuid, &info))
        return false;
    mName->setText(Shown(info.GetSpellName()));
    Util::SetCurrentItemWithGuid(mSchool, info.GetSchoolId());
    mCastingTime->setValue(info.GetCastingTime());
    Util::SetCurrentItemWithData(mCastingTimeUnits, info.GetCastingTimeType());
    Util::SetCurrentItemWithData(mRange, info.GetRangeType());
    Util::SetCurrentItemWithData(mDuration, info.GetDurationType());
    Util::SetCurrentItemWithData(mSave, info.GetSaveType());
    Util::SetCurrentItemWithData(mComponents, info.GetComponentsId());
    Util::SetCurrentItemWithData(mResistance, info.GetResistanceId());
    Util::SetCurrentItemWithData(mDescriptor, info.GetDescriptorsId());
    // The spell record does not keep the target or area.
    QString target;
    Query({QStringLiteral("SELECT [Target/Area] FROM %1 WHERE (Guid=?)").arg(SpellName(kTableInfoSpell)), {mRecordGuid}},
          [&target](odbc::ResultSet* rows) {
              if (rows->next())
                  target = rows->getString(1);
          });
    mTargetArea->setText(Shown(target));
    FCString text;
    DDatabase::GetHelpText(kTableInfoSpell, mRecordGuid, text);
    mText->setPlainText(Shown(text));
    // Taken only after every field is set, so UpdateRecord compares against exactly what was
    // shown.
    mShown = CurrentFields();
    return true;
}

void DB_CustomSpell::RecordShown(bool found)
{
    if (found) {
        FillLevelList();
    } else {
        // No spell, no levels: the rows of the spell shown before belong to it alone.
        mToList->clear();
    }
    UpdateLevelButtons();
}

void DB_CustomSpell::EditModeChanged(int mode)
{
    // Levels can be edited only in mode 1; UpdateLevelButtons and slot_tab_add check the same
    // mode.
    mTab->setEnabled(mode == 1);
    // A new spell has no levels yet.
    if (mode == 0)
        mToList->clear();
}

void DB_CustomSpell::ClearForNew()
{
    // Only the name is cleared; the choices keep their entries, so a new spell starts from the
    // settings of the spell last shown.
    mName->clear();
    UpdateLevelButtons();
}

bool DB_CustomSpell::ChoicesMade()
{
    // A spell stored without an entry the list joins on would drop out of the list.
    return CheckChoices(this, {{mSchool, TextSchool->text()},
                               {mDescriptor, TextDescriptor->text()},
                               {mComponents, TextDuration_2->text()},
                               {mDuration, TextDuration->text()},
                               {mCastingTimeUnits, TextCastingTime->text()},
                               {mRange, TextRange->text()},
                               {mResistance, TextResistance->text()},
                               {mSave, TextSave->text()}});
}

QList<Field> DB_CustomSpell::CurrentFields() const
{
    // The keys are the spell table's column names; name, target and text pass through Stored, as
    // on insert.
    return {{QStringLiteral("Name"), Stored(mName->text())},
            {QStringLiteral("SchoolId"), Util::GetCurrentItemGuid(mSchool)},
            {QStringLiteral("CastTime"), mCastingTime->value()},
            {QStringLiteral("TimeType"), Util::GetCurrentItemData(mCastingTimeUnits)},
            {QStringLiteral("Components"), Util::GetCurrentItemData(mComponents)},
            {QStringLiteral("Target/Area"), Stored(mTargetArea->text())},
            {QStringLiteral("Range"), Util::GetCurrentItemData(mRange)},
            {QStringLiteral("Duration"), Util::GetCurrentItemData(mDuration)},
            {QStringLiteral("Save"), Util::GetCurrentItemData(mSave)},
            {QStringLiteral("Spell Resistance"), Util::GetCurrentItemData(mResistance)},
            {QStringLiteral("Descriptors"), Util::GetCurrentItemData(mDescriptor)},
            {QStringLiteral("HelpText"), Stored(mText->toPlainText())}};
}

QStringList DB_CustomSpell::RowTexts(const QString& setName, const QString& components) const
{
    // The set name and components text come from the caller, since insert and update get them
    // differently; the name goes through Stored and then Shown, so the row shows what is written.
    return {Shown(Stored(mName->text())),
            setName,
            mDescriptor->currentText(),
            mSchool->currentText(),
            QString::number(mCastingTime->value()) + QLatin1Char(' ') + mCastingTimeUnits->currentText(),
            mDuration->currentText(),
            components,
            Shown(Stored(mTargetArea->text())),
            mRange->currentText(),
            mSave->currentText(),
            mResistance->currentText(),
            OneLine(Shown(Stored(mText->toPlainText())))};
}

QUuid DB_CustomSpell::InsertRecord()
{
    QUuid guid;
    // A failed CreateGuid or insert returns a null GUID and adds no row.
    if (!CreateGuid(guid))
        return QUuid();
    // Read once: it is both written to the Components column and turned into the row's text by
    // ComponentsText.
    const int components = Util::GetCurrentItemData(mComponents);
    const QString sql = QStringLiteral("INSERT INTO %1 ([Guid], Name, SetType, SchoolId, CastTime, TimeType, Components, "
                                       "[Target/Area], Range, Duration, Save, [Spell Resistance], Descriptors, HelpText) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                            .arg(SpellName(kTableInfoSpell));
    const QVariantList values{guid,
                              Stored(mName->text()),
                              kSetUser,
                              Util::GetCurrentItemGuid(mSchool),
                              mCastingTime->value(),
                              Util::GetCurrentItemData(mCastingTimeUnits),
                              components,
                              Stored(mTargetArea->text()),
                              Util::GetCurrentItemData(mRange),
                              Util::GetCurrentItemData(mDuration),
                              Util::GetCurrentItemData(mSave),
                              Util::GetCurrentItemData(mResistance),
                              Util::GetCurrentItemData(mDescriptor),
                              Stored(mText->toPlainText())};
    if (!Execute({sql, values}))
        return QUuid();
    auto* row = new UIListViewCompositeItem(mList);
    SetTexts(row, RowTexts(QStringLiteral("User"), ComponentsText(components)));
    row->SetGuid(guid);
    row->SetData(DB_Records::kUserRecordRow);
    return guid;
}

void DB_CustomSpell::UpdateRecord()
{
    // The row's texts change only when WriteChanged returns true; the set name is taken over from
    // the row's column 1.
    if (!WriteChanged(this, SpellName(kTableInfoSpell), mRecordGuid, CurrentFields(), mShown))
        return;
    if (QTreeWidgetItem* current = mList->currentItem())
        SetTexts(current, RowTexts(current->text(1), mComponents->currentText()));
}

QList<Sql> DB_CustomSpell::DeleteStatements() const
{
    // The spell goes with its levels of every set, or nothing goes.
    return {{QStringLiteral("DELETE FROM %1 WHERE (Guid=?);").arg(SpellName(kTableInfoSpell)), {mRecordGuid}},
            {QStringLiteral("DELETE FROM %1 WHERE (Id=?);").arg(SpellName(kTableInfoSpellLevel)), {mRecordGuid}}};
}

// Deleting the item also takes it out of the tree; a null item, when no row has the GUID, makes
// this do nothing.
void DB_CustomSpell::RecordRemoved() { delete Util::GetItemWithGuid(mList, mRecordGuid); }

// ---------------------------------------------------------------- the spell's levels

void DB_CustomSpell::FillLevelChoices()
{
    // %2 takes 0, so only classes whose CastType is not 0 are offered, ordered by name.
    const QString sql = QStringLiteral("SELECT [Guid],[Name] FROM %1 WHERE (CastType<>%2)%3 ORDER BY [Name]")
                            .arg(SpellName(kTableInfoClass))
                            .arg(0)
                            .arg(QString(DDatabase::MakeSourceFilter(kTableInfoClass, false, FCString())));
    Util::FillComboBoxWithGuidQuery(mTabClass, FCString(sql), false, FCString("Name"), FCString("Guid"));
    Util::FillComboWithGuidTable(mTabDomain, kTableInfoDomain, false, FCString("GUID"), FCString("Name"));
    Util::FillComboWithGuidTable(mTabDiscipline, kTableInfoPsionDisciplines, false, FCString("GUID"), FCString("Name"));
    // Only the class and discipline boxes get an added "none"; the domain box keeps what the table
    // fill gave it, and ToNone leaves it as it is if it has no null entry.
    AddNoneOnTop(mTabClass, tr("None"));
    AddNoneOnTop(mTabDiscipline, tr("None"));
    // With "none" added, fewer than two entries means there are no disciplines, so the discipline
    // box and its caption are hidden.
    if (mTabDiscipline->count() < 2) {
        TextDiscipline->hide();
        mTabDiscipline->hide();
    }
    // Refilled choices start at "none", so Add offers nothing the user did not pick.
    ToNone(mTabClass);
    ToNone(mTabDomain);
    ToNone(mTabDiscipline);
    UpdateLevelButtons();
}

void DB_CustomSpell::FillLevelList()
{
    // Cleared first, so with no spell shown the list stays empty.
    mToList->clear();
    if (!mRecordGuid.isNull()) {
        const QString L = SpellName(kTableInfoSpellLevel), S = SpellName(kTableTypesSet), C = SpellName(kTableInfoClass);
        // DomainId holds a domain or a discipline, so this query is run once joined with domains
        // and once with disciplines and the two are united; the GUID is bound once for each ?
        // placeholder.
        const QString part = QStringLiteral(
            "SELECT %1.Id,ClassId,DomainId,[Level],%1.SetType,%2.Name AS setName,%3.Name AS className,%4.Name AS domainName "
            "FROM ((%1 INNER JOIN %2 ON %1.SetType=%2.Guid) INNER JOIN %3 ON %1.ClassId=%3.Guid) INNER JOIN %4 ON "
            "%1.DomainId=%4.Guid WHERE (%1.Id=?)");
        const QString sql = part.arg(L, S, C, SpellName(kTableInfoDomain)) + QStringLiteral(" UNION ") +
                            part.arg(L, S, C, SpellName(kTableInfoPsionDisciplines));
        // Sorting is off while rows are added, so they are not re-sorted one by one, and back on
        // afterwards.
        mToList->setSortingEnabled(false);
        Query({sql, {mRecordGuid, mRecordGuid}}, [this](odbc::ResultSet* rows) {
            const int classId = rows->findColumn(QStringLiteral("ClassId")),
                      domainId = rows->findColumn(QStringLiteral("DomainId")), level = rows->findColumn(QStringLiteral("Level")),
                      set = rows->findColumn(QStringLiteral("SetType")), setName = rows->findColumn(QStringLiteral("setName")),
                      className = rows->findColumn(QStringLiteral("className")),
                      domainName = rows->findColumn(QStringLiteral("domainName"));
            while (rows->next()) {
                const QUuid cls = rows->getGUID(classId), other = rows->getGUID(domainId);
                // The first column shows the class name, the domain or discipline name, or both as
                // "<class>/<discipline>" when both GUIDs are set.
                QString text;
                if (!cls.isNull())
                    text = rows->getString(className);
                if (!other.isNull()) {
                    if (!text.isEmpty())
                        text += QLatin1Char('/');
                    text += rows->getString(domainName);
                }
                auto* row = new UIListViewDoubleGuidItem(mToList);
                SetTexts(row, {text, rows->getString(setName), QString::number(rows->getInt(level))});
                // Slot 0 holds the class and slot 1 the domain or discipline; slot_tab_delete
                // reads them back from these slots.
                row->setGuid(cls, 0);
                row->setGuid(other, 1);
                Mark(row, rows->getGUID(set));
            }
        });
        mToList->setSortingEnabled(true);
    }
    MakeFirstRowCurrent(mToList);
    UpdateLevelButtons();
}

void DB_CustomSpell::UpdateLevelButtons()
{
    mTabAddButton->setEnabled(false);
    const QUuid cls = Util::GetCurrentItemGuid(mTabClass);
    // Falls back to the discipline when no domain is chosen, as slot_tab_add does.
    QUuid other = Util::GetCurrentItemGuid(mTabDomain);
    if (other.isNull())
        other = Util::GetCurrentItemGuid(mTabDiscipline);
    // Levels hang on a stored spell: none while no spell is shown or a new one is entered.
    if (!mRecordGuid.isNull() && mEditMode == 1 && !(cls.isNull() && other.isNull())) {
        const QString L = SpellName(kTableInfoSpellLevel);
        bool stored = true;
        // Add is enabled only when the query ran and found no level for this spell, class and
        // domain or discipline; the level itself is not matched, so one pairing cannot be added
        // twice at different levels.
        const bool ran = Query({QStringLiteral("SELECT %1.Id, %1.ClassId, %1.DomainId FROM  %1 WHERE (Id=?) AND (ClassId=?) "
                                               "AND (DomainId=?)")
                                    .arg(L),
                                {mRecordGuid, cls, other}},
                               [&stored](odbc::ResultSet* rows) { stored = rows->next(); });
        mTabAddButton->setEnabled(ran && !stored);
    }
    // Remove takes the selected row, so the selected row says whether it can.
    auto* selected = dynamic_cast<UIListViewItem*>(SelectedLevel(mToList));
    mTabDeleteButton->setEnabled(DB_Records::IsUserRecordRow(selected));
}

void DB_CustomSpell::slot_tab_class(int)
{
    // Choosing a class clears the domain and, outside the revised-psionics psion case, the
    // discipline, so one level row names a class or a domain but not both.
    const QUuid cls = Util::GetCurrentItemGuid(mTabClass);
    if (!cls.isNull()) {
        ToNone(mTabDomain);
        // Under revised psionics a psion's level hangs on his class and discipline together.
        if (!(DDatabase::bUsingRevisedPsionics && cls == kClassPsion))
            ToNone(mTabDiscipline);
    }
    UpdateLevelButtons();
}

void DB_CustomSpell::slot_tab_domain(int)
{
    // Choosing a domain clears both the class and the discipline.
    if (!Util::GetCurrentItemGuid(mTabDomain).isNull()) {
        ToNone(mTabClass);
        ToNone(mTabDiscipline);
    }
    UpdateLevelButtons();
}

void DB_CustomSpell::slot_tab_discipline(int)
{
    if (!Util::GetCurrentItemGuid(mTabDiscipline).isNull()) {
        // The psion class stays with a discipline under revised psionics; any other class is
        // cleared.
        if (!(DDatabase::bUsingRevisedPsionics && Util::GetCurrentItemGuid(mTabClass) == kClassPsion))
            ToNone(mTabClass);
        ToNone(mTabDomain);
    }
    UpdateLevelButtons();
}

void DB_CustomSpell::slot_tab_selected(QTreeWidgetItem*) { UpdateLevelButtons(); }

void DB_CustomSpell::slot_tab_add()
{
    // The same conditions as the Add button's, checked again because the slot can be called
    // directly.
    if (mRecordGuid.isNull() || mEditMode != 1)
        return;
    const QUuid cls = Util::GetCurrentItemGuid(mTabClass);
    QUuid other = Util::GetCurrentItemGuid(mTabDomain);
    QString text;
    // Example: under revised psionics with class Psion and a discipline the text is
    // "Psion/<discipline>"; otherwise the discipline name if one is chosen, else the class name.
    if (!other.isNull()) {
        text = mTabDomain->currentText();
    } else {
        other = Util::GetCurrentItemGuid(mTabDiscipline);
        if (DDatabase::bUsingRevisedPsionics) {
            if (!cls.isNull())
                text = mTabClass->currentText();
            if (!text.isEmpty() && !other.isNull())
                text += QLatin1Char('/');
            if (!other.isNull())
                text += mTabDiscipline->currentText();
        } else {
            text = other.isNull() ? mTabClass->currentText() : mTabDiscipline->currentText();
        }
    }
    const int level = mTabLevel->value();
    const QString sql = QStringLiteral("INSERT INTO %1 ([Id],[SetType],[ClassId],[DomainId],[Level]) VALUES (?, ?, ?, ?, ?)")
                            .arg(SpellName(kTableInfoSpellLevel));
    // The row is added only if the insert succeeds; the selection status and buttons are refreshed
    // either way.
    if (Execute({sql, {mRecordGuid, kSetUser, cls, other, level}})) {
        auto* row = new UIListViewDoubleGuidItem(mToList);
        SetTexts(row, {text, QStringLiteral("User"), QString::number(level)});
        row->setGuid(cls, 0);
        row->setGuid(other, 1);
        row->SetData(DB_Records::kUserRecordRow);
    }
    Util::UpdateSelectionStatus(mToList);
    UpdateLevelButtons();
}

void DB_CustomSpell::slot_tab_delete()
{
    // dynamic_cast yields null for a selected row that is not a two-GUID level row.
    auto* row = dynamic_cast<UIListViewDoubleGuidItem*>(SelectedLevel(mToList));
    // Shipped levels stay; without a spell there is nothing of it to remove.
    if (!DB_Records::IsUserRecordRow(row) || mRecordGuid.isNull())
        return;
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE (Id=?) AND (ClassId=?) AND (DomainId=?) AND (Level=?)")
                            .arg(SpellName(kTableInfoSpellLevel));
    // The level is read back from the row's third column; the row is deleted only if the delete
    // succeeds.
    if (Execute({sql, {mRecordGuid, row->getGuid(0), row->getGuid(1), row->text(2).toInt()}}))
        delete row;
    UpdateLevelButtons();
}
