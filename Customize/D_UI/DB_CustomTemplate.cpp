/*
 * Lets the user edit templates together with their effect rows and requirement rows. The list
 * shows each template with its set. Choosing one shows its name and help text and reloads both row
 * lists. Accept writes only the fields that changed, and delete removes the template together with
 * its rows. Two constant tables, one entry per effect kind and one per requirement kind, decide
 * which boxes are on, their labels and entries, which column each box's entry is written to, and
 * how a requirement row is shown. The type handlers set up the boxes from these tables,
 * effectGuid1Changed adjusts them to the first box's entry, and the add slots read the boxes
 * through the same tables, insert one row at once and reload the list.
 */
#include "Customize/D_UI/DB_CustomTemplate.h"

#include "Customize/D_UI/DB_Records.h"
#include "editor/common/EditorListItems.h"
#include "System/FCGuid.h"
#include "System/FCReport.h"
#include "System/UIListItems.h"
#include "core/character/DSpecialAttack.h"
#include "editor/common/DialogFlags.h"
#include "editor/common/DPickTargetValues.h"
#include "editor/common/PickerMulti.h"
#include "editor/common/PickerSpells.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DSimpleInfo.h"
#include "core/odbc/Odbc.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DFeatureInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSkillInfo.h"
#include "core/records/DSpell.h"
#include "core/records/DTemplateEffectInfo.h"
#include "core/records/DTemplateInfo.h"
#include "core/records/Feat.h"
#include "core/records/Template.h"
#include "core/records/TemplateRequirementKinds.h"
#include "core/rules/DFeatTargetPicker.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include <limits>
#include <tuple>
#include <vector>

using namespace DB_Records;

namespace {

// Passed as the highest id to the fill functions, so that no id is cut off at the top.
constexpr int kAllIds = std::numeric_limits<int>::max();

// Looks up the stored name of a table constant. Every table on this page is named through it, not
// only the template tables.
const QString& TemplateName(int table) { return DDatabase::GetTableName(table); }

// The row behind a combo box's current entry, or null.
QListWidgetItem* CurrentEntry(QComboBox* box)
{
    // currentIndex is -1 when the box is empty or has nothing chosen, and then no row is read.
    const int index = box->currentIndex();
    return index < 0 ? nullptr : Util::ListBox(box)->item(index);
}

// A sub-target that names a record (a sub-skill), not a number standing for a kind of target
// (the weapon mark, a spell level) that would take the place of the target itself.
bool IsRecordGuid(const QUuid& guid)
{
    // The copy keeps only data1 and leaves the rest zero. The guid equals it exactly when
    // everything past data1 is zero, that is, when it holds a plain number. A guid with data1 3
    // and zero elsewhere gives false.
    QUuid number;
    number.data1 = guid.data1;
    return guid != number;
}

void Empty(QComboBox* box) { Util::ListBox(box)->clear(); }

void SortEntries(QComboBox* box)
{
    // After sorting, the first entry is chosen. An empty box gets -1, so that CurrentEntry reports
    // null for it.
    Util::ListBox(box)->sortItems(Qt::AscendingOrder);
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

QString TemplateNameById(int table, int id)
{
    DSimpleInfo info;
    // When the lookup fails the id itself is shown, so a row whose record is gone still gets some
    // text.
    return DDatabase::GetInfo(table, id, &info) ? QString(info.GetInfoName()) : QString::number(id);
}

QString TemplateNameByGuid(int table, const QUuid& guid)
{
    DSimpleGuidInfo info;
    // When the lookup fails the guid is shown in its ODBC text form.
    return DDatabase::GetInfo(table, guid, &info) ? QString(info.GetInfoName()) : toODBCString(guid);
}

QString ClassName(const QUuid& guid)
{
    // An unknown class shows as its guid text rather than as an empty cell.
    if (DClassInfo* info = Class::getInfo(guid))
        return info->GetClassFullName();
    return toODBCString(guid);
}

void Warn(QWidget* parent, const QString& title, const QString& text) { FCReport::Warning(parent, title, text); }

// The nine placeholders follow the column order. Callers pass key, template guid, type, least and
// most hit dice, guid 1, guid 2, data 1 and data 2 in exactly this order.
QString InsertEffectSql()
{
    return QStringLiteral("INSERT INTO %1 ([Guid],[Id],[Type],[HitDiceMin],[HitDiceMax],[DataGuid1],[DataGuid2],[Data1],"
                          "[Data2]) VALUES(?,?,?,?,?,?,?,?,?)")
        .arg(TemplateName(kTableInfoTemplateEffects));
}

} // namespace

DB_CustomTemplate::DB_CustomTemplate(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_CustomTemplateBase(parent, name, flags)
{
    // FillCombos also sets the boxes and labels for the first effect kind and the first
    // requirement kind. FitLabels then measures those labels together with every text a kind may
    // give them, so it has to come after FillCombos.
    FillList();
    FillCombos();
    FitLabels();
    // activated is emitted only when the user makes a choice. Refilling or setting the box in code
    // does not call the handlers again.
    connect(mEffectType, QOverload<int>::of(&QComboBox::activated), this, &DB_CustomTemplate::effectTypeChanged);
    connect(mDataGuid1, QOverload<int>::of(&QComboBox::activated), this, &DB_CustomTemplate::effectGuid1Changed);
    connect(mAddEffectButton, &QPushButton::clicked, this, &DB_CustomTemplate::addEffect);
    connect(mRemoveEffectButton, &QPushButton::clicked, this, &DB_CustomTemplate::removeEffect);
    // Both signals update the buttons, because the selection can change without the current item
    // changing.
    connect(mEffects, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { effectsRecordSelected(item); });
    connect(mEffects, &QTreeWidget::itemSelectionChanged, this, [this] { effectsRecordSelected(mEffects->currentItem()); });
    connect(mRequirementType, QOverload<int>::of(&QComboBox::activated), this, &DB_CustomTemplate::reqTypeChanged);
    connect(mAddRequirementButton, &QPushButton::clicked, this, &DB_CustomTemplate::addRequirement);
    connect(mRemoveRequirementButton, &QPushButton::clicked, this, &DB_CustomTemplate::removeRequirement);
    connect(mRequirements, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { requirementRecordSelected(item); });
    connect(mRequirements, &QTreeWidget::itemSelectionChanged, this,
            [this] { requirementRecordSelected(mRequirements->currentItem()); });
    // The effects keep the query's order until the user clicks a header.
    mEffects->setSortingEnabled(false);
    // The indicator and the clickable header are on from the start, while sorting itself stays
    // off.
    mEffects->header()->setSortIndicatorShown(true);
    mEffects->header()->setSectionsClickable(true);
    // The first click on a header turns sorting on and sorts by that column. Once sorting is on,
    // the lambda does nothing, and further clicks are handled by the tree's own sorting.
    connect(mEffects->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (!mEffects->isSortingEnabled()) {
            mEffects->setSortingEnabled(true);
            mEffects->sortByColumn(column, Qt::AscendingOrder);
        }
    });
    Start();
}

DB_CustomTemplate::~DB_CustomTemplate() = default;

// ---------------------------------------------------------------- the template record

void DB_CustomTemplate::FillList()
{
    // The query joins each template with its set on SetType. %3 takes the source filter of the
    // template table.
    mList->clear();
    const QString T = TemplateName(kTableInfoTemplate);
    const QString S = TemplateName(kTableTypesSet);
    const QString sql = QStringLiteral("SELECT %1.*,%2.[Name] AS SetName FROM %1,%2 WHERE (%1.[SetType]=%2.[Guid])%3")
                            .arg(T, S, DDatabase::MakeSourceFilter(kTableInfoTemplate, false, FCString()));
    // Sorting stays off while rows are added, so no re-sort happens per row. Turning it back on
    // afterwards sorts the list once.
    mList->setSortingEnabled(false);
    Query({sql, {}}, [this](odbc::ResultSet* rows) {
        const int guid = rows->findColumn(QStringLiteral("Guid"));
        const int name = rows->findColumn(QStringLiteral("Name"));
        const int set = rows->findColumn(QStringLiteral("SetType"));
        const int text = rows->findColumn(QStringLiteral("HelpText"));
        const int setName = rows->findColumn(QStringLiteral("SetName"));
        while (rows->next()) {
            const QUuid key = rows->getGUID(guid);
            // A row with a null guid is left out, since the page could not show or change it.
            if (key.isNull())
                continue;
            // Template texts are shown and stored exactly as typed.
            AddRecordRow(mList, key, rows->getGUID(set),
                         {rows->getString(name), rows->getString(setName), rows->getString(text)});
        }
    });
    mList->setSortingEnabled(true);
    // Whole names and sets; the description takes what is left.
    mList->resizeColumnToContents(0);
    mList->resizeColumnToContents(1);
    // Making the first row current lets the page show a template as soon as the list is filled.
    MakeFirstRowCurrent(mList);
}

bool DB_CustomTemplate::ShowRecord(UIListViewItem*)
{
    // Returning false tells the base page that the template is no longer stored.
    DSimpleGuidInfo info;
    if (!DDatabase::GetInfo(kTableInfoTemplate, mRecordGuid, &info))
        return false;
    mName->setText(info.GetInfoName());
    FCString text;
    DDatabase::GetHelpText(kTableInfoTemplate, mRecordGuid, text);
    mText->setPlainText(text);
    // The snapshot is taken after the widgets are set, so Accept compares against exactly what was
    // shown.
    mShown = CurrentFields();
    return true;
}

void DB_CustomTemplate::RecordShown(bool found)
{
    // The row lists are reloaded only for a template that was found. The buttons are updated
    // either way, so that they follow mEditable.
    if (found) {
        FillEffectList();
        FillRequirementList();
    }
    UpdateEffectButtons();
    UpdateRequirementButtons();
}

// Only mode 1 leaves the tab of effects and requirements usable.
void DB_CustomTemplate::EditModeChanged(int mode) { TabWidget7->setEnabled(mode == 1); }

void DB_CustomTemplate::ClearForNew()
{
    mName->clear();
    mEffects->clear();
    mRequirements->clear();
}

// A null QUuid tells the caller that nothing was stored: either no guid could be made or the
// insert failed. New templates always go into the user set.
QUuid DB_CustomTemplate::InsertRecord()
{
    QUuid guid;
    if (!CreateGuid(guid))
        return QUuid();
    const QString sql = QStringLiteral("INSERT INTO %1 ([Guid],[Name],[SetType],[HelpText]) VALUES (?, ?, ?, ?)")
                            .arg(TemplateName(kTableInfoTemplate));
    const QString name = mName->text();
    const QString text = mText->toPlainText();
    if (!Execute({sql, {guid, name, kSetUser, text}}))
        return QUuid();
    // The new row is added with sorting off and the earlier setting is then restored, which
    // re-sorts the list once if sorting was on.
    const bool sorting = mList->isSortingEnabled();
    mList->setSortingEnabled(false);
    AddRecordRow(mList, guid, kSetUser, {name, QStringLiteral("User"), text});
    mList->setSortingEnabled(sorting);
    return guid;
}

// Name and HelpText come in the same order here and in mShown, so ChangedFields can compare them
// pair by pair.
QList<Field> DB_CustomTemplate::CurrentFields() const
{
    // Template texts are stored exactly as typed.
    return {{QStringLiteral("Name"), mName->text()}, {QStringLiteral("HelpText"), mText->toPlainText()}};
}

// The wait cursor covers only the write. Changes that vanished are reported. Any result other than
// Written leaves the list and the map untouched.
void DB_CustomTemplate::UpdateRecord()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const UpdateResult result =
        UpdateChanged(TemplateName(kTableInfoTemplate), mRecordGuid, ChangedFields(CurrentFields(), mShown));
    QApplication::restoreOverrideCursor();
    if (result == UpdateResult::Vanished)
        ReportVanished(this);
    if (result != UpdateResult::Written)
        return;
    // Columns 0 and 2 hold the name and the text. The set column keeps its value.
    if (QTreeWidgetItem* current = mList->currentItem()) {
        current->setText(0, mName->text());
        current->setText(2, mText->toPlainText());
    }
    // Others see the new name at once, without reading every template again.
    if (DTemplateInfo* info = Template::getInfo(mRecordGuid))
        info->SetTemplateName(FCString(mName->text()));
}

// Effect and requirement rows point to their template through [Id], which is the template's guid.
QList<Sql> DB_CustomTemplate::DeleteStatements() const
{
    // The template goes with its effects and requirements, or nothing goes.
    return {{QStringLiteral("DELETE FROM %1 WHERE ([Guid]=?)").arg(TemplateName(kTableInfoTemplate)), {mRecordGuid}},
            {QStringLiteral("DELETE FROM %1 WHERE ([Id]=?)").arg(TemplateName(kTableInfoTemplateEffects)), {mRecordGuid}},
            {QStringLiteral("DELETE FROM %1 WHERE ([Id]=?)").arg(TemplateName(kTableInfoTemplateRequirements)), {mRecordGuid}}};
}

// Characters and monsters read templates from the map.
void DB_CustomTemplate::RecordsChanged() { Template::reloadMap(); }

// Effect types are read from id 1 and requirement types from id 0. The dice for hit dice run from
// id 1 to 99.
void DB_CustomTemplate::FillCombos()
{
    Util::FillComboWithTable(mEffectType, kTableTypesTemplateEffects, 1, kAllIds, FCString("Id"), FCString("Name"));
    Util::FillComboWithTable(mHitDie, kTableTypesDice, 1, 99, FCString("ID"), FCString());
    Util::FillComboWithTable(mRequirementType, kTableTypesTemplateRequirements, 0, kAllIds, FCString("Id"), FCString("Name"));
    // Calling the handlers by hand sets up the boxes for the first entries, since activated is not
    // emitted when the boxes are filled.
    effectTypeChanged(0);
    reqTypeChanged(0);
}

// ---------------------------------------------------------------- the kinds the page edits

namespace {

// The entries a box of the page offers.
enum class TemplateList {
    kNone, // the box is not used
    kSpecialAttacks,
    kQualities,
    kQualitiesOfOneNumber, // the qualities whose name takes one number ("%d")
    kFeatures,
    kRacialClasses,
    kRacialClassesOrAll, // the racial classes and "All"
    kAbilities,
    kRaceAttacks,
    kDieSizes, // "None" too
    kAttackDice,
    kSkills,
    kSubtypes,
    kFeats,
    // A movement's kind, manoeuvrability and smallest size: one digit each of the stored number.
    kMovements,
    kManoeuvres,
    kMovementSizes,
    kSizes,
    kSizesOrAny, // "Any" too
    kSpecialsOrNone, // the special qualities and attacks, and "None"
    kAnimalFormKinds, // afflicted or natural
    kAnimalFormKindsOrAny, // "Any" too
    kAllowedAlignments, // the nine alignments, not "Any" and the groups
    kAlignments,
    kClasses,
    kTemplates
};

// Some cases sort and choose the first entry themselves. The others rely on their fill function
// for the choice.
void FillBox(QComboBox* box, TemplateList list)
{
    switch (list) {
    case TemplateList::kNone: break;
    case TemplateList::kSpecialAttacks: Util::FillComboBoxWithGuidTable(box, kTableInfoRaceSpecialAttack, false); break;
    case TemplateList::kQualities: Util::FillComboBoxWithGuidTable(box, kTableInfoRaceSpecialQuality, false); break;
    case TemplateList::kQualitiesOfOneNumber: {
        Util::FillComboBoxWithGuidTable(box, kTableInfoRaceSpecialQuality, false);
        QListWidget* entries = Util::ListBox(box);
        // The walk runs backwards so that takeItem never shifts an entry still to be checked. A
        // name with "%d" twice, or with none, is removed.
        for (int i = entries->count() - 1; i >= 0; --i)
            if (entries->item(i)->text().count(QStringLiteral("%d")) != 1)
                delete entries->takeItem(i);
        box->setCurrentIndex(entries->count() > 0 ? 0 : -1);
        break;
    }
    case TemplateList::kFeatures: Util::FillComboBoxWithGuidTable(box, kTableInfoFeatures, false); break;
    case TemplateList::kRacialClasses:
        Util::FillComboWithClasses(box, kClassTypeRacial);
        SortEntries(box);
        break;
    case TemplateList::kRacialClassesOrAll:
        Util::FillComboWithClasses(box, kClassTypeRacial);
        // "All" is added before sorting, so it takes its alphabetical place among the classes.
        Util::ListBox(box)->addItem(new UIListBoxGuidItem(DB_CustomTemplate::tr("All")));
        SortEntries(box);
        break;
    case TemplateList::kAbilities: Util::FillComboBoxWithTable(box, kTableTypesAbilities, 0, kAllIds, FCString("Name")); break;
    case TemplateList::kRaceAttacks: Util::FillComboBoxWithGuidTable(box, kTableTypesRaceAttack, false); break;
    case TemplateList::kDieSizes: Util::FillComboWithTable(box, kTableTypesDice, 0, kAllIds, FCString("ID"), FCString()); break;
    case TemplateList::kAttackDice: Util::FillComboWithTable(box, kTableTypesDice, 1, 99, FCString("ID"), FCString()); break;
    case TemplateList::kSkills: Util::FillComboBoxWithGuidTable(box, kTableInfoSkill, true); break;
    case TemplateList::kSubtypes: Util::FillComboBoxWithTable(box, kTableInfoRaceSubtypes, 1, kAllIds, FCString("Name")); break;
    case TemplateList::kFeats: Util::FillComboBoxWithGuidTable(box, kTableInfoFeat, false); break;
    case TemplateList::kMovements: Util::FillComboWithTable(box, kTableInfoSpeed, 2, 9, FCString("ID"), FCString()); break;
    case TemplateList::kManoeuvres: Util::FillComboWithTable(box, kTableTypesSpeed, 1, 9, FCString("Id"), FCString()); break;
    case TemplateList::kMovementSizes: Util::FillComboWithTable(box, kTableInfoSize, 0, 9, FCString("ID"), FCString("ID")); break;
    case TemplateList::kSizes: Util::FillComboWithTable(box, kTableInfoSize, 0, kAllIds, FCString("ID"), FCString("ID")); break;
    case TemplateList::kSizesOrAny: {
        Util::FillComboWithTable(box, kTableInfoSize, 0, kAllIds, FCString("ID"), FCString("ID"));
        // "Any" carries -1 as its data. It is inserted at the top after filling and becomes the
        // choice.
        auto* any = new UIListBoxItem(DB_CustomTemplate::tr("Any"));
        any->SetData(-1);
        Util::ListBox(box)->insertItem(0, any);
        box->setCurrentIndex(0);
        break;
    }
    case TemplateList::kSpecialsOrNone:
        // Qualities and attacks are merged and sorted together. "None" is added after sorting, so
        // it stays first.
        Util::FillComboBoxWithGuidTable(box, kTableInfoRaceSpecialQuality, true);
        Util::AddGuidTableToCombo(box, kTableInfoRaceSpecialAttack, FCString("Guid"), FCString("Name"));
        SortEntries(box);
        Util::ListBox(box)->insertItem(0, new UIListBoxGuidItem(DB_CustomTemplate::tr("None")));
        box->setCurrentIndex(0);
        break;
    case TemplateList::kAnimalFormKinds:
    case TemplateList::kAnimalFormKindsOrAny: {
        QListWidget* entries = Util::ListBox(box);
        // These kinds are built here rather than read from a table, so the box is cleared first.
        entries->clear();
        if (list == TemplateList::kAnimalFormKindsOrAny) {
            auto* any = new UIListBoxItem(DB_CustomTemplate::tr("Any"));
            any->SetData(-1);
            entries->addItem(any);
        }
        // Each entry carries the kind's value as its data, which is what a column reading the
        // box's data stores.
        for (const auto& [kind, name] : {std::pair{DTemplateEffectInfo::kAfflicted, DB_CustomTemplate::tr("Afflicted")},
                                         std::pair{DTemplateEffectInfo::kNatural, DB_CustomTemplate::tr("Natural")}}) {
            auto* entry = new UIListBoxItem(name);
            entry->SetData(kind);
            entries->addItem(entry);
        }
        box->setCurrentIndex(0);
        break;
    }
    case TemplateList::kAllowedAlignments:
        Util::FillComboWithTable(box, kTableInfoAlignment, 1, 29, FCString("ID"), FCString("SORTNUM"));
        break;
    case TemplateList::kAlignments: Util::FillComboBoxWithTable(box, kTableInfoAlignment, 1, kAllIds, FCString("Name")); break;
    case TemplateList::kClasses:
        Util::FillComboWithGuidTable(box, kTableInfoClass, true, FCString("GUID"), FCString());
        SortEntries(box);
        break;
    case TemplateList::kTemplates:
        Util::FillComboWithGuidTable(box, kTableInfoTemplate, true, FCString("GUID"), FCString());
        SortEntries(box);
        break;
    }
}

// A box of a kind: what it offers, under which label (translated in the page's context).
struct TemplateBox
{
    // The label is the untranslated source text. LabelText translates it when it is shown.
    TemplateList list = TemplateList::kNone;
    const char* label = nullptr;
};

// What a choice in the first box of an effect changes.
enum class EffectFollow {
    kNothing,
    kNumbersByPlaces, // the number boxes the entry's "%d" places take
    kFeature, // a size feature takes a size, a plain one numbers by its places
    kSubSkills, // a skill of several kinds offers them in the second box
    kFeatTargets // a feat taken again for other targets offers them in the second box
};

// The column of "[info Template Effects]" a box's entry is written to: its GUID, its id, or of a
// feat's target the record it names.
enum class EffectColumn { kNone, kDataGuid1, kDataGuid2, kData1, kData2, kFeatTarget };

// How an effect's row is made beyond the columns of its boxes.
enum class EffectStore {
    kColumns,
    kNaturalAttack, // data 1: attacks x 10000 + dice x 100 + die; the counts two digits each
    kSpeed, // data 2: kind + 10 x manoeuvrability + 100 x smallest size
    kAttackSpells // a spell-like attack's spells, a spell-casting attack's caster, as picked
};

// One entry per effect kind: which boxes are on, under which labels, and where each box's entry is
// written.
struct EffectKindPage
{
    // The default of -1 matches no kind, which is what the empty page in effectTypeChanged relies
    // on.
    int kind = -1;
    TemplateBox first{}; // mDataGuid1
    TemplateBox second{}; // mDataGuid2
    TemplateBox die{}; // mHitDie
    const char* number1 = nullptr; // the label of mData1; null: the box is off
    const char* number2 = nullptr;
    // The same range applies to both number boxes.
    int numberLow = -9999999; // what the number boxes take
    int numberHigh = 9999999;
    EffectFollow follow = EffectFollow::kNothing;
    EffectColumn firstTo = EffectColumn::kNone;
    EffectColumn secondTo = EffectColumn::kNone; // written when the box is on
    EffectColumn dieTo = EffectColumn::kNone; // written when the box is on
    EffectStore store = EffectStore::kColumns;
};

using TE = DTemplateEffectInfo;

// An attack or a quality: its numbers are the places of its name.
constexpr EffectKindPage AttackOrQuality(int kind, TemplateList list, const char* label, EffectStore store)
{
    // Only the first box is on. The number boxes have labels, but kNumbersByPlaces enables them by
    // the "%d" places in the chosen name.
    return {.kind = kind,
            .first = {list, label},
            .number1 = QT_TRANSLATE_NOOP("DB_CustomTemplate", "Data 1:"),
            .number2 = QT_TRANSLATE_NOOP("DB_CustomTemplate", "Data 2:"),
            .follow = EffectFollow::kNumbersByPlaces,
            .firstTo = EffectColumn::kDataGuid1,
            .store = store};
}

// A natural attack; its counts are two decimal places of its stored number.
constexpr EffectKindPage NaturalAttack(int kind)
{
    // The counts are held to 0 to 99, so that each fits the two decimal places kNaturalAttack
    // gives it.
    return {.kind = kind,
            .first = {TemplateList::kRaceAttacks, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Attack:")},
            .second = {TemplateList::kSizes, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Size:")},
            .die = {TemplateList::kAttackDice, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Die:")},
            .number1 = QT_TRANSLATE_NOOP("DB_CustomTemplate", "# Attacks:"),
            .number2 = QT_TRANSLATE_NOOP("DB_CustomTemplate", "# Dice:"),
            .numberLow = 0,
            .numberHigh = 99,
            .firstTo = EffectColumn::kDataGuid1,
            .secondTo = EffectColumn::kData2,
            .store = EffectStore::kNaturalAttack};
}

// Every effect kind of "[types Template Effects]".
constexpr EffectKindPage kEffectKindPages[] = {
    AttackOrQuality(TE::kEffectSpecialAttack, TemplateList::kSpecialAttacks, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Attack:"),
                    EffectStore::kAttackSpells),
    AttackOrQuality(TE::kEffectSpecialQuality, TemplateList::kQualities, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Quality:"),
                    EffectStore::kColumns),
    {.kind = TE::kEffectClassFeature,
     .first = {TemplateList::kFeatures, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Feature:")},
     .number1 = QT_TRANSLATE_NOOP("DB_CustomTemplate", "Data 1:"),
     .number2 = QT_TRANSLATE_NOOP("DB_CustomTemplate", "Data 2:"),
     .follow = EffectFollow::kFeature,
     .firstTo = EffectColumn::kDataGuid1,
     .dieTo = EffectColumn::kData1},
    {.kind = TE::kEffectChallengeRating, .number1 = QT_TRANSLATE_NOOP("DB_CustomTemplate", "CR:")},
    {.kind = TE::kEffectCreatureType,
     .first = {TemplateList::kRacialClassesOrAll, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Old Type:")},
     .second = {TemplateList::kRacialClasses, QT_TRANSLATE_NOOP("DB_CustomTemplate", "New Type:")},
     .firstTo = EffectColumn::kDataGuid1,
     .secondTo = EffectColumn::kDataGuid2},
    {.kind = TE::kEffectMinimumAbility,
     .first = {TemplateList::kAbilities, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Ability:")},
     .number1 = QT_TRANSLATE_NOOP("DB_CustomTemplate", "Min:"),
     .firstTo = EffectColumn::kData2},
    {.kind = TE::kEffectNaturalArmor, .number1 = QT_TRANSLATE_NOOP("DB_CustomTemplate", "Armor:")},
    NaturalAttack(TE::kEffectNaturalAttack),
    {.kind = TE::kEffectQualityPerHitDie,
     .first = {TemplateList::kQualitiesOfOneNumber, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Quality:")},
     .number1 = QT_TRANSLATE_NOOP("DB_CustomTemplate", "Multiplier:"),
     .firstTo = EffectColumn::kDataGuid1},
    {.kind = TE::kEffectHitDieSteps,
     .first = {TemplateList::kDieSizes, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Max Size:")},
     .number1 = QT_TRANSLATE_NOOP("DB_CustomTemplate", "Modifier:"),
     .firstTo = EffectColumn::kData2},
    {.kind = TE::kEffectHitDie,
     .first = {TemplateList::kDieSizes, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Die Size:")},
     .firstTo = EffectColumn::kData1},
    {.kind = TE::kEffectOther, .number1 = QT_TRANSLATE_NOOP("DB_CustomTemplate", "Armor:")},
    {.kind = TE::kEffectSkillModifier,
     .first = {TemplateList::kSkills, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Skill:")},
     .number1 = QT_TRANSLATE_NOOP("DB_CustomTemplate", "Modifier:"),
     .follow = EffectFollow::kSubSkills,
     .firstTo = EffectColumn::kDataGuid1,
     .secondTo = EffectColumn::kDataGuid2},
    {.kind = TE::kEffectAbilityModifier,
     .first = {TemplateList::kAbilities, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Ability:")},
     .number1 = QT_TRANSLATE_NOOP("DB_CustomTemplate", "Modifier:"),
     .firstTo = EffectColumn::kData2},
    {.kind = TE::kEffectNullAbility,
     .first = {TemplateList::kAbilities, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Ability:")},
     .firstTo = EffectColumn::kData2},
    {.kind = TE::kEffectSubtype,
     .first = {TemplateList::kSubtypes, QT_TRANSLATE_NOOP("DB_CustomTemplate", "SubType:")},
     .firstTo = EffectColumn::kData1},
    {.kind = TE::kEffectBonusFeat,
     .first = {TemplateList::kFeats, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Feat:")},
     .follow = EffectFollow::kFeatTargets,
     .firstTo = EffectColumn::kDataGuid1,
     .secondTo = EffectColumn::kFeatTarget},
    AttackOrQuality(TE::kEffectSpecialAttackModifier, TemplateList::kSpecialAttacks,
                    QT_TRANSLATE_NOOP("DB_CustomTemplate", "Attack:"), EffectStore::kAttackSpells),
    AttackOrQuality(TE::kEffectSpecialQualityModifier, TemplateList::kQualities,
                    QT_TRANSLATE_NOOP("DB_CustomTemplate", "Quality:"), EffectStore::kColumns),
    // Feet, or below zero the percentage of the land speed.
    {.kind = TE::kEffectSpeed,
     .first = {TemplateList::kMovements, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Movement:")},
     .second = {TemplateList::kManoeuvres, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Maneuver:")},
     .die = {TemplateList::kMovementSizes, QT_TRANSLATE_NOOP("DB_CustomTemplate", "From Size:")},
     .number1 = QT_TRANSLATE_NOOP("DB_CustomTemplate", "Ft. (-% Land):"),
     .store = EffectStore::kSpeed},
    {.kind = TE::kEffectAlignment,
     .first = {TemplateList::kAllowedAlignments, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Allowed:")},
     .firstTo = EffectColumn::kData1},
    // The whole rating for the row's hit dice: 1/6 is 1 divided by 6.
    {.kind = TE::kEffectChallengeRatingByHitDice,
     .number1 = QT_TRANSLATE_NOOP("DB_CustomTemplate", "CR:"),
     .number2 = QT_TRANSLATE_NOOP("DB_CustomTemplate", "Divided by:"),
     .numberLow = 1},
    {.kind = TE::kEffectNaturalArmorInPlace,
     .first = {TemplateList::kSizesOrAny, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Size:")},
     .number1 = QT_TRANSLATE_NOOP("DB_CustomTemplate", "Armor:"),
     .firstTo = EffectColumn::kData2},
    // The old racial class and its hit dice are written when the template is applied.
    {.kind = TE::kEffectHitDiceReplaced,
     .first = {TemplateList::kRacialClasses, QT_TRANSLATE_NOOP("DB_CustomTemplate", "New Type:")},
     .number1 = QT_TRANSLATE_NOOP("DB_CustomTemplate", "Multiplier:"),
     .numberLow = 1,
     .numberHigh = 99,
     .firstTo = EffectColumn::kDataGuid2},
    {.kind = TE::kEffectAbilityScore,
     .first = {TemplateList::kAbilities, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Ability:")},
     .number1 = QT_TRANSLATE_NOOP("DB_CustomTemplate", "Score:"),
     .numberLow = 0,
     .firstTo = EffectColumn::kData2},
    NaturalAttack(TE::kEffectNaturalAttackOfHands),
    // "None": the race's special attacks and qualities all go; a row of one keeps that one.
    {.kind = TE::kEffectSpecialAbilitiesLost,
     .first = {TemplateList::kSpecialsOrNone, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Keeps:")},
     .firstTo = EffectColumn::kDataGuid1},
    {.kind = TE::kEffectSubtypeLost,
     .first = {TemplateList::kSubtypes, QT_TRANSLATE_NOOP("DB_CustomTemplate", "SubType:")},
     .firstTo = EffectColumn::kData1},
    // The form is chosen when the template is added to a creature.
    {.kind = TE::kEffectAnimalForm},
    // The row's hit dice are the animal form's.
    {.kind = TE::kEffectChallengeRatingByAnimalForm, .number1 = QT_TRANSLATE_NOOP("DB_CustomTemplate", "CR:")},
    {.kind = TE::kEffectDamageReductionByKind,
     .first = {TemplateList::kQualitiesOfOneNumber, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Quality:")},
     .second = {TemplateList::kAnimalFormKinds, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Kind:")},
     .number1 = QT_TRANSLATE_NOOP("DB_CustomTemplate", "Amount:"),
     .numberLow = 0,
     .firstTo = EffectColumn::kDataGuid1,
     .secondTo = EffectColumn::kData2},
    // The movement goes, unless the base creature has the quality ("None": whatever it has).
    {.kind = TE::kEffectSpeedLost,
     .first = {TemplateList::kSpecialsOrNone, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Unless:")},
     .second = {TemplateList::kMovements, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Movement:")},
     .firstTo = EffectColumn::kDataGuid1,
     .secondTo = EffectColumn::kData2},
    // A lycanthrope's by the kind of its animal form.
    {.kind = TE::kEffectLevelAdjustment,
     .second = {TemplateList::kAnimalFormKindsOrAny, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Kind:")},
     .number1 = QT_TRANSLATE_NOOP("DB_CustomTemplate", "LA:"),
     .secondTo = EffectColumn::kData2},
};

// The page of an effect kind; null for a kind the page does not add.
const EffectKindPage* EffectPageOf(int kind)
{
    // Returns the first entry of the table with the kind.
    for (const EffectKindPage& page : kEffectKindPages)
        if (page.kind == kind)
            return &page;
    return nullptr;
}

// The context matches the one QT_TRANSLATE_NOOP marks the labels with, so the translations are
// found.
QString LabelText(const char* label) { return DB_CustomTemplate::tr(label); }

// The die box's label when a size feature takes a size there.
constexpr const char* kFeatureSizeLabel = QT_TRANSLATE_NOOP("DB_CustomTemplate", "Size:");

// Why a row is not stored when the box beside label offers nothing to choose.
QString NoEntryText(const QLabel* label)
{
    // A trailing colon is dropped from the label, so "Skill:" gives a message about "Skill".
    QString name = label->text();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return DB_CustomTemplate::tr("\"%1\" offers nothing to choose: the row would be empty.").arg(name);
}

} // namespace

// ---------------------------------------------------------------- effects

void DB_CustomTemplate::effectTypeChanged(int)
{
    // An unknown kind uses the empty page, so every box goes off and every label is cleared.
    static constexpr EffectKindPage kNoBoxes;
    const EffectKindPage* found = EffectPageOf(Util::GetCurrentItemData(mEffectType));
    const EffectKindPage& page = found != nullptr ? *found : kNoBoxes;
    // All boxes go off first, and only the ones the kind uses are turned back on.
    mData1->setEnabled(false);
    mData2->setEnabled(false);
    mDataGuid1->setEnabled(false);
    mDataGuid2->setEnabled(false);
    mHitDie->setEnabled(false);
    // The range is set even for a box left off, so a later effectGuid1Changed can enable it with
    // the right limits.
    mData1->setRange(page.numberLow, page.numberHigh);
    mData2->setRange(page.numberLow, page.numberHigh);

    for (auto [box, label, text] :
         {std::tuple{mData1, mData1Label, page.number1}, std::tuple{mData2, mData2Label, page.number2}}) {
        if (text != nullptr) {
            label->setText(LabelText(text));
            box->setEnabled(true);
            // Each change of kind resets an enabled number box to 1.
            box->setValue(1);
        } else {
            label->clear();
        }
    }
    // The second box and the die box are set up before the first one, because effectGuid1Changed
    // at the end may change them again for the first entry. In the reverse order, its changes
    // would be overwritten.
    if (page.second.list != TemplateList::kNone) {
        mDataGuid2Label->setText(LabelText(page.second.label));
        FillBox(mDataGuid2, page.second.list);
        mDataGuid2->setEnabled(true);
    } else {
        mDataGuid2Label->clear();
        Empty(mDataGuid2);
    }
    // Off, the die box is blank as the other unused boxes: no label or entries of a kind before.
    if (page.die.list != TemplateList::kNone) {
        mHitDieLabel->setText(LabelText(page.die.label));
        // The label is enabled again because effectGuid1Changed disables nothing but clears the
        // label for other features.
        mHitDieLabel->setEnabled(true);
        FillBox(mHitDie, page.die.list);
        mHitDie->setEnabled(true);
    } else {
        mHitDieLabel->clear();
        Empty(mHitDie);
    }
    if (page.first.list != TemplateList::kNone) {
        mDataGuid1Label->setText(LabelText(page.first.label));
        FillBox(mDataGuid1, page.first.list);
        mDataGuid1->setEnabled(true);
        // This call is needed because refilling the box does not emit activated.
        effectGuid1Changed(0);
    } else {
        mDataGuid1Label->clear();
        Empty(mDataGuid1);
    }
}

void DB_CustomTemplate::effectGuid1Changed(int)
{
    // The first box is on only while the kind uses it, and only then does its entry decide the
    // other boxes.
    if (!mDataGuid1->isEnabled())
        return;
    const EffectKindPage* page = EffectPageOf(Util::GetCurrentItemData(mEffectType));
    if (page == nullptr)
        return;
    // Counts the "%d" places in the chosen name. None turns both number boxes off, one turns on
    // mData1, and two or more turn on both. A name with one "%d" enables mData1 alone.
    auto percentRule = [this] {
        const int places = mDataGuid1->currentText().count(QStringLiteral("%d"));
        mData1->setEnabled(places >= 1);
        mData2->setEnabled(places >= 2);
    };
    switch (page->follow) {
    case EffectFollow::kNothing: break;
    case EffectFollow::kNumbersByPlaces: percentRule(); break;
    case EffectFollow::kFeature: {
        DFeatureInfo feature;
        // A feature that cannot be read falls back to the rule of its name's places.
        if (!DDatabase::GetInfo(kTableInfoFeatures, Util::GetCurrentItemGuid(mDataGuid1), &feature)) {
            percentRule();
            break;
        }
        mData1->setEnabled(false);
        mData2->setEnabled(false);
        // A size feature turns the die box on with the sizes. The kind's dieTo then writes the
        // chosen size id to data 1.
        if (feature.GetFeatureType() == DFeatureInfo::kFeatureSize) {
            mHitDieLabel->setText(LabelText(kFeatureSizeLabel));
            Util::FillComboWithTable(mHitDie, kTableInfoSize, 0, kAllIds, FCString("ID"), FCString());
            mHitDieLabel->setEnabled(true);
            mHitDie->setEnabled(true);
        } else {
            mHitDieLabel->clear();
            mHitDie->setEnabled(false);
            Empty(mHitDie);
            // A feature of no particular kind takes the numbers of its name.
            if (feature.GetFeatureType() == 0)
                percentRule();
        }
        break;
    }
    // Only a skill of several kinds fills the second box, with its sub-skills sorted by name. Any
    // other skill leaves the box off and empty, so addEffect neither checks nor writes it.
    case EffectFollow::kSubSkills: {
        DSkillInfo* skill = DDatabase::GetSkillInfo(Util::GetCurrentItemGuid(mDataGuid1));
        if (skill != nullptr && skill->GetIsMultiType()) {
            const QString sql = QStringLiteral("SELECT * FROM %1 WHERE (Guid=%2)%3 ORDER BY Name")
                                    .arg(TemplateName(kTableInfoSkillSub), toODBCString(Util::GetCurrentItemGuid(mDataGuid1)),
                                         DDatabase::MakeSourceFilter(kTableInfoSkillSub, false, FCString()));
            Util::FillComboBoxWithGuidQuery(mDataGuid2, FCString(sql), true, FCString("Name"), FCString("SubGuid"));
            mDataGuid2->setEnabled(true);
        } else {
            mDataGuid2->setEnabled(false);
            Empty(mDataGuid2);
        }
        break;
    }
    case EffectFollow::kFeatTargets: {
        // The box is emptied first, so a feat without targets leaves none from the feat chosen
        // before.
        Empty(mDataGuid2);
        DFeatInfo* feat = Feat::getInfo(Util::GetCurrentItemGuid(mDataGuid1));
        // Only a feat taken again, each time for another target, has targets to offer.
        if (feat == nullptr || feat->GetFeatStackType() != DFeatInfo::kStackMultipleWithoutTarget) {
            mDataGuid2->setEnabled(false);
            break;
        }
        // The picker is never shown: it only lists the feat's possible targets.
        PickerMulti picker(nullptr, "Picker", true, DialogFlags::kCloseButtonOnly, 15);
        // Targets are asked for a character without a race, one target at a time.
        DPickFeatTargetValues values;
        values.pickType = picktype::kFeatTargets;
        values.charRace = nullptr;
        values.isCharacter = true;
        values.feat = feat;
        values.targetCount = 1;
        picker.SetupForPickFeatTarget(values);
        QListWidget* list = Util::ListBox(mDataGuid2);
        // Each entry keeps the target's guid at slot 0 and the sub guid at slot 1. kFeatTarget in
        // addEffect chooses between them.
        auto add = [list](const QString& text, FeatItem* item) {
            auto* entry = new UIListBoxDoubleGuidItem(text);
            entry->setGuid(item->GetTargetGuid(), 0);
            entry->setGuid(item->GetSubGuid(), 1);
            list->addItem(entry);
        };
        QTreeWidget* from = picker.GetFromList();
        for (int i = 0; i < from->topLevelItemCount(); ++i) {
            auto* row = dynamic_cast<FeatItem*>(from->topLevelItem(i));
            if (row == nullptr)
                continue;
            // A header or a row with children adds each child as "row (child)". A leaf row is
            // added only when it names a target.
            if (row->IsHeader() || row->childCount() > 0) {
                for (int c = 0; c < row->childCount(); ++c)
                    if (auto* child = dynamic_cast<FeatItem*>(row->child(c)))
                        add(row->text(0) + QStringLiteral(" (") + child->text(0) + QLatin1Char(')'), child);
            } else if (!row->GetTargetGuid().isNull()) {
                add(row->text(0), row);
            }
        }
        // The first target is chosen, or -1 when there is none, so that addEffect refuses an empty
        // box.
        mDataGuid2->setCurrentIndex(list->count() > 0 ? 0 : -1);
        mDataGuid2->setEnabled(true);
        break;
    }
    }
}

void DB_CustomTemplate::addEffect()
{
    const int type = Util::GetCurrentItemData(mEffectType);
    const EffectKindPage* page = EffectPageOf(type);
    // A number box that is off stores -1.
    int data1 = mData1->isEnabled() ? mData1->value() : -1;
    int data2 = mData2->isEnabled() ? mData2->value() : -1;
    QUuid guid1;
    QUuid guid2;
    bool stored = false;
    // Writes the box's entry to the column the kind names. guid columns take the entry's guid, and
    // data columns its data.
    auto write = [&](EffectColumn column, QComboBox* box) {
        switch (column) {
        case EffectColumn::kNone: break;
        case EffectColumn::kDataGuid1: guid1 = Util::GetCurrentItemGuid(box); break;
        case EffectColumn::kDataGuid2: guid2 = Util::GetCurrentItemGuid(box); break;
        case EffectColumn::kData1: data1 = Util::GetCurrentItemData(box); break;
        case EffectColumn::kData2: data2 = Util::GetCurrentItemData(box); break;
        case EffectColumn::kFeatTarget:
            // The sub guid is used when it names a record. Otherwise the target guid is used, so a
            // sub guid that holds only a number in data1 gives way to the target.
            if (auto* entry = dynamic_cast<UIListBoxDoubleGuidItem*>(CurrentEntry(box)))
                guid2 = IsRecordGuid(entry->getGuid(1)) ? entry->getGuid(1) : entry->getGuid(0);
            break;
        }
    };
    // A row the page cannot fill would stand for nothing: none is stored.
    if (page == nullptr) {
        Warn(this, tr("Effect not added"),
             tr("The page cannot store effects of the kind \"%1\".").arg(mEffectType->currentText()));
        return;
    }
    // A box that is on but has nothing chosen stops the add with a warning that names its label.
    for (auto [box, label] :
         {std::pair{mDataGuid1, mDataGuid1Label}, std::pair{mDataGuid2, mDataGuid2Label}, std::pair{mHitDie, mHitDieLabel}}) {
        if (box->isEnabled() && CurrentEntry(box) == nullptr) {
            Warn(this, tr("Effect not added"), NoEntryText(label));
            return;
        }
    }
    // The first box is written without checking whether it is on. Kinds without a first box have
    // kNone, which writes nothing.
    write(page->firstTo, mDataGuid1);
    if (mDataGuid2->isEnabled())
        write(page->secondTo, mDataGuid2);
    if (mHitDie->isEnabled())
        write(page->dieTo, mHitDie);
    switch (page->store) {
    case EffectStore::kColumns: break;
    case EffectStore::kNaturalAttack:
        // The counts and the die id are packed into data 1. For example, 2 attacks, 1 die and die
        // id 6 give 2 * 10000 + 1 * 100 + 6 = 20106.
        data1 = mData1->value() * 10000 + mData2->value() * 100 + Util::GetCurrentItemData(mHitDie);
        break;
    case EffectStore::kSpeed:
        // Kind, manoeuvrability and size are packed into data 2, one digit each, while data 1
        // keeps the feet. For example, kind 3, manoeuvre 2 and size 1 give 3 + 20 + 100 = 123.
        data2 = Util::GetCurrentItemData(mDataGuid1) + 10 * Util::GetCurrentItemData(mDataGuid2) +
                100 * Util::GetCurrentItemData(mHitDie);
        break;
    case EffectStore::kAttackSpells: {
        // The kind of special attack chosen in the first box decides whether spells or a caster
        // are picked.
        const int kind = DDatabase::GetSpecialAttackType(guid1);
        if (kind == DSpecialAttack::kAttackSpells) {
            auto* attack = new DSpecialAttackSpells;
            const FCRef<FCObject> keep(attack);
            // Each picked spell becomes a row of its own: guid 2 holds the spell, data 1 the
            // caster level and data 2 the times per day. All the rows are sent together.
            if (PickAttackSpells(this, attack)) {
                // The attack's spells are one change: every row or none.
                QList<Sql> rows;
                FCPointerArray<DSpell>& spells = attack->GetSpellArray();
                const QString sql = InsertEffectSql();
                for (int i = 0; i < spells.GetSize(); ++i) {
                    DSpell* spell = spells.GetAt(i);
                    QUuid key;
                    // A spell whose key cannot be made is skipped with a warning, and the other
                    // rows are still written.
                    if (!CreateGuid(key)) {
                        Warn(this, tr("Error"), tr("CreateGuid failure"));
                        continue;
                    }
                    rows.append({sql,
                                 {key, mRecordGuid, type, mMinHD->value(), mMaxHD->value(), guid1, spell->GetSpellGuid(),
                                  spell->GetCasterLevel(), spell->GetTimesPerDay()}});
                }
                if (!rows.isEmpty())
                    ExecuteAll(rows);
            }
            // Picked or cancelled, a spell attack never gets the ordinary single row below.
            stored = true;
        } else if (kind == DSpecialAttack::kAttackSpellCaster) {
            auto* attack = new DSpecialAttackSpellCaster;
            const FCRef<FCObject> keep(attack);
            // A picked caster fills guid 2 and data 1 of the ordinary row. A cancel stores
            // nothing. Attacks of other kinds fall through to the ordinary row.
            if (PickAttackCaster(this, attack)) {
                guid2 = attack->GetCasterClassGuid();
                data1 = attack->GetCasterLevel();
            } else {
                stored = true;
            }
        }
        break;
    }
    }
    if (!stored)
        InsertEffect(type, guid1, guid2, data1, data2);
    // The list is reloaded from the database even when nothing was stored.
    FillEffectList();
    UpdateEffectButtons();
}

// The row goes under the current template with the hit dice range shown in the boxes. It returns
// false when no key can be made or the insert fails.
bool DB_CustomTemplate::InsertEffect(int type, const QUuid& guid1, const QUuid& guid2, int data1, int data2)
{
    QUuid key;
    if (!CreateGuid(key)) {
        Warn(this, tr("Error"), tr("CreateGuid failure"));
        return false;
    }
    return Execute({InsertEffectSql(), {key, mRecordGuid, type, mMinHD->value(), mMaxHD->value(), guid1, guid2, data1, data2}});
}

bool DB_CustomTemplate::PickAttackSpells(QWidget* parent, DSpecialAttackSpells* attack)
{
    // The picker starts with the spells the attack already has. A cancel returns false and leaves
    // the attack as it was.
    PickerSpells picker(parent, "PickerSpells", true, DialogFlags::kCloseButtonOnly, 9, 0);
    picker.Setup(attack->GetSpellArray());
    if (picker.exec() != QDialog::Accepted)
        return false;
    // The picker's spells live with the picker: the attack keeps copies of its own.
    FCPointerArray<DSpell>& picked = picker.GetSpellArray();
    std::vector<FCRef<DSpell>> copies;
    for (int i = 0; i < picked.GetSize(); ++i)
        if (DSpell* spell = picked.GetAt(i))
            copies.emplace_back(static_cast<DSpell*>(spell->Clone()));
    // The attack is emptied only after the copies are made, and is then filled with the copies.
    attack->RemoveAllSpells();
    for (const FCRef<DSpell>& copy : copies)
        attack->GetSpellArray().Add(copy.get());
    return true;
}

// The caster's class and level are copied into the attack only when the dialog is accepted.
bool DB_CustomTemplate::PickAttackCaster(QWidget* parent, DSpecialAttackSpellCaster* attack)
{
    PickerSpellCaster picker(parent, "PickerSpellCaster", true, DialogFlags::kCloseButtonOnly, 9);
    picker.SetupForSpellCasterAttack(nullptr);
    if (picker.exec() != QDialog::Accepted)
        return false;
    attack->SetCasterClassGuid(picker.GetCasterClassGuid());
    attack->SetCasterLevel(picker.GetCasterLevel());
    return true;
}

void DB_CustomTemplate::FillEffectList()
{
    mEffects->clear();
    const QString E = TemplateName(kTableInfoTemplateEffects);
    const QString T = TemplateName(kTableTypesTemplateEffects);
    // The rows are ordered by hit dice range, then type, then data, which is the order the list
    // keeps until a header is clicked.
    const QString sql = QStringLiteral("SELECT %1.*,%2.[Name] AS TypeName FROM %1,%2 WHERE (%1.[Type]=%2.[Id]) AND "
                                       "(%1.[Id]=?) ORDER BY [HitDiceMin],[HitDiceMax],%1.[Type],[DataGuid1],"
                                       "[DataGuid2],[Data1],[Data2]")
                            .arg(E, T);
    // The setting is kept and restored, so rows follow the query's order until the user has turned
    // sorting on.
    const bool sorting = mEffects->isSortingEnabled();
    mEffects->setSortingEnabled(false);
    Query({sql, {mRecordGuid}}, [this](odbc::ResultSet* rows) {
        const int typeName = rows->findColumn(QStringLiteral("TypeName"));
        while (rows->next()) {
            DTemplateEffectInfo effect;
            // The effect reads its own row to make the texts of hit dice and description.
            effect.SetData(rows);
            AddGuidRow(mEffects, effect.GetPrimaryKeyGuid(),
                       {effect.GetHitDieDescription(), rows->getString(typeName), effect.GetDescription()});
        }
    });
    mEffects->setSortingEnabled(sorting);
    mEffects->resizeColumnToContents(0);
    mEffects->resizeColumnToContents(1);
}

void DB_CustomTemplate::removeEffect()
{
    // Nothing is deleted without a selected row, but the list is reloaded either way.
    if (UIListViewGuidItem* row = SelectedRow(mEffects))
        Execute(
            {QStringLiteral("DELETE FROM %1 WHERE ([Guid]=?);").arg(TemplateName(kTableInfoTemplateEffects)), {row->GetGuid()}});
    FillEffectList();
    UpdateEffectButtons();
}

void DB_CustomTemplate::effectsRecordSelected(QTreeWidgetItem*) { UpdateEffectButtons(); }

// Add needs only an editable template. Remove also needs a selected row.
void DB_CustomTemplate::UpdateEffectButtons()
{
    mAddEffectButton->setEnabled(mEditable);
    mRemoveEffectButton->setEnabled(mEditable && SelectedRow(mEffects) != nullptr);
}

// ---------------------------------------------------------------- requirements

namespace {

// What a requirement row holds.
struct RequirementRow
{
    // These are the three data columns of a requirement row, as read back for its text.
    int dataId;
    QUuid dataGuid;
    int data;
};

// How a kind's name leads its line in the list.
enum class RequirementMark {
    // kNotWhenDataBelowZero and kNotWhenDataIdBelowZero put "Not" before the name when Data or
    // DataId, respectively, is below zero.
    kPlain,
    kAnyOf, // "+": one row of the kind is enough
    kAnyOfUnlessExcluded, // "+", or "Not" before it when the row is an excluded one
    kNotWhenDataBelowZero,
    kNotWhenDataIdBelowZero
};

// The column of "[info Template Requirements]" the entry of the kind's box is written to.
enum class RequirementColumn { kNone, kDataId, kDataGuid };

// One entry per requirement kind: its box, its number, how Invert is stored, which column the
// entry goes to and how the row is shown.
struct RequirementKindPage
{
    int kind = -1;
    TemplateBox entry{}; // mRequirementInfo
    const char* numberLabel = nullptr; // of mRequirementData, its value written to Data; null: off
    // The Data of a row "Invert" marks as excluded, in place of the number; 0: no inverting.
    int excluded = 0;
    RequirementColumn entryTo = RequirementColumn::kNone;
    RequirementMark mark = RequirementMark::kPlain;
    // Captureless lambdas convert to this function pointer, which lets the table below stay
    // constexpr.
    QString (*text)(const RequirementRow&) = nullptr;
};

// For example, "Ability" and 13 give "Ability >= 13".
QString AtLeast(const QString& what, int data) { return what + QStringLiteral(" >= ") + QString::number(data); }

constexpr RequirementKindPage kRequirementKindPages[] = {
    {.kind = templatereq::kAlignment,
     .entry = {TemplateList::kAlignments, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Alignment:")},
     .entryTo = RequirementColumn::kDataId,
     .mark = RequirementMark::kAnyOf,
     .text = [](const RequirementRow& row) { return TemplateNameById(kTableInfoAlignment, row.dataId); }},
    // A creature type the template excludes, or one of those it takes.
    {.kind = templatereq::kRaceClass,
     .entry = {TemplateList::kRacialClasses, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Class")},
     .excluded = templatereq::kExcludedRaceClass,
     .entryTo = RequirementColumn::kDataGuid,
     .mark = RequirementMark::kAnyOfUnlessExcluded,
     .text = [](const RequirementRow& row) { return ClassName(row.dataGuid); }},
    {.kind = templatereq::kAbility,
     .entry = {TemplateList::kAbilities, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Ability:")},
     .numberLabel = QT_TRANSLATE_NOOP("DB_CustomTemplate", "Min:"),
     .entryTo = RequirementColumn::kDataId,
     .text = [](const RequirementRow& row) { return AtLeast(TemplateNameById(kTableTypesAbilities, row.dataId), row.data); }},
    {.kind = templatereq::kRacialQuality,
     .entry = {TemplateList::kQualities, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Quality:")},
     .entryTo = RequirementColumn::kDataGuid,
     .mark = RequirementMark::kNotWhenDataIdBelowZero,
     .text = [](const RequirementRow& row) { return TemplateNameByGuid(kTableInfoRaceSpecialQuality, row.dataGuid); }},
    {.kind = templatereq::kRaceSubtype,
     .entry = {TemplateList::kSubtypes, QT_TRANSLATE_NOOP("DB_CustomTemplate", "SubType:")},
     .excluded = templatereq::kExcluded,
     .entryTo = RequirementColumn::kDataId,
     .mark = RequirementMark::kNotWhenDataBelowZero,
     .text = [](const RequirementRow& row) { return TemplateNameById(kTableInfoRaceSubtypes, row.dataId); }},
    {.kind = templatereq::kClass,
     .entry = {TemplateList::kClasses, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Class")},
     .numberLabel = QT_TRANSLATE_NOOP("DB_CustomTemplate", "Level:"),
     .entryTo = RequirementColumn::kDataGuid,
     .mark = RequirementMark::kAnyOf,
     .text = [](const RequirementRow& row) { return AtLeast(ClassName(row.dataGuid), row.data); }},
    {.kind = templatereq::kTemplate,
     .entry = {TemplateList::kTemplates, QT_TRANSLATE_NOOP("DB_CustomTemplate", "Template")},
     .excluded = templatereq::kExcluded,
     .entryTo = RequirementColumn::kDataGuid,
     .mark = RequirementMark::kNotWhenDataBelowZero,
     .text = [](const RequirementRow& row) { return TemplateNameByGuid(kTableInfoTemplate, row.dataGuid); }},
    {.kind = templatereq::kCasterLevel,
     .numberLabel = QT_TRANSLATE_NOOP("DB_CustomTemplate", "Min:"),
     .text = [](const RequirementRow& row) { return QStringLiteral(">= ") + QString::number(row.data); }},
};

// The page of a requirement kind; null for a kind the page does not know.
const RequirementKindPage* RequirementPageOf(int kind)
{
    // Returns the first entry of the table with the kind.
    for (const RequirementKindPage& page : kRequirementKindPages)
        if (page.kind == kind)
            return &page;
    return nullptr;
}

// For example, a kind marked kAnyOf and named "Alignment" shows as "Alignment+". A row whose Data
// equals the kind's excluded value shows as "Not" followed by the name.
QString MarkedKindName(const RequirementKindPage& page, const QString& name, const RequirementRow& row)
{
    const QString plus = name + QLatin1Char('+');
    const QString negated = QStringLiteral("Not ") + name;
    switch (page.mark) {
    case RequirementMark::kPlain: break;
    case RequirementMark::kAnyOf: return plus;
    // Excluded types must each be missing; the others are alternatives.
    case RequirementMark::kAnyOfUnlessExcluded: return row.data == page.excluded ? negated : plus;
    case RequirementMark::kNotWhenDataBelowZero: return row.data < 0 ? negated : name;
    case RequirementMark::kNotWhenDataIdBelowZero: return row.dataId < 0 ? negated : name;
    }
    return name;
}

} // namespace

void DB_CustomTemplate::reqTypeChanged(int)
{
    // An unknown kind uses the empty page, so both boxes and Invert go off.
    static constexpr RequirementKindPage kNoBoxes;
    const RequirementKindPage* found = RequirementPageOf(Util::GetCurrentItemData(mRequirementType));
    const RequirementKindPage& page = found != nullptr ? *found : kNoBoxes;
    mRequirementData->setEnabled(false);
    mRequirementInfo->setEnabled(false);
    if (page.numberLabel != nullptr) {
        mRequirementDataLabel->setText(LabelText(page.numberLabel));
        mRequirementData->setEnabled(true);
    } else {
        mRequirementDataLabel->clear();
    }
    if (page.entry.list != TemplateList::kNone) {
        mRequirementInfoLabel->setText(LabelText(page.entry.label));
        FillBox(mRequirementInfo, page.entry.list);
        mRequirementInfo->setEnabled(true);
    } else {
        mRequirementInfoLabel->clear();
        Empty(mRequirementInfo);
    }
    // Invert is offered only for kinds that have an excluded value.
    mInvertLogic->setEnabled(page.excluded != 0);
}

void DB_CustomTemplate::addRequirement()
{
    const int type = Util::GetCurrentItemData(mRequirementType);
    const RequirementKindPage* page = RequirementPageOf(type);
    // A number box that is off stores -1. DataId 0 and a null DataGuid stand for columns the kind
    // does not use.
    int data = mRequirementData->isEnabled() ? mRequirementData->value() : -1;
    int dataId = 0;
    QUuid dataGuid;
    // A row the page cannot fill would stand for nothing: none is stored.
    if (page == nullptr) {
        Warn(this, tr("Requirement not added"),
             tr("The page cannot store requirements of the kind \"%1\".").arg(mRequirementType->currentText()));
        return;
    }
    if (mRequirementInfo->isEnabled() && CurrentEntry(mRequirementInfo) == nullptr) {
        Warn(this, tr("Requirement not added"), NoEntryText(mRequirementInfoLabel));
        return;
    }
    // An excluded row carries the kind's mark in place of the number.
    if (page->excluded != 0)
        data = mInvertLogic->isChecked() ? page->excluded : 0;
    switch (page->entryTo) {
    case RequirementColumn::kNone: break;
    case RequirementColumn::kDataId: dataId = Util::GetCurrentItemData(mRequirementInfo); break;
    case RequirementColumn::kDataGuid: dataGuid = Util::GetCurrentItemGuid(mRequirementInfo); break;
    }
    QUuid key;
    if (!CreateGuid(key)) {
        Warn(this, tr("Error"), tr("CreateGuid failure"));
        return;
    }
    // The six placeholders take key, template guid, type, DataId, DataGuid and Data, in the column
    // order.
    Execute({QStringLiteral("INSERT INTO %1 ([Guid],[Id],[Type],[DataId],[DataGuid],[Data]) VALUES(?,?,?,?,?,?)")
                 .arg(TemplateName(kTableInfoTemplateRequirements)),
             {key, mRecordGuid, type, dataId, dataGuid, data}});
    FillRequirementList();
    UpdateRequirementButtons();
}

void DB_CustomTemplate::FillRequirementList()
{
    mRequirements->clear();
    const QString R = TemplateName(kTableInfoTemplateRequirements);
    const QString T = TemplateName(kTableTypesTemplateRequirements);
    // Rows are ordered by type only, so rows of one kind stay together.
    const QString sql = QStringLiteral("SELECT %1.*,%2.[Name] AS TypeName FROM %1,%2 WHERE (%1.[Type]=%2.[Id]) AND "
                                       "(%1.[Id]=?) ORDER BY %1.[Type]")
                            .arg(R, T);
    std::vector<std::tuple<QUuid, QString, QString>> found;
    Query({sql, {mRecordGuid}}, [&found](odbc::ResultSet* rows) {
        while (rows->next()) {
            const QUuid key = rows->getGUID(QStringLiteral("Guid"));
            const RequirementRow row{rows->getInt(QStringLiteral("DataId")), rows->getGUID(QStringLiteral("DataGuid")),
                                     rows->getInt(QStringLiteral("Data"))};
            const QString typeName = rows->getString(QStringLiteral("TypeName"));
            // A kind the table does not know shows its type name with an empty second column.
            if (const RequirementKindPage* page = RequirementPageOf(rows->getInt(QStringLiteral("Type"))))
                found.emplace_back(key, MarkedKindName(*page, typeName, row), page->text(row));
            else
                found.emplace_back(key, typeName, QString());
        }
    });
    // The rows are added only after the query has finished reading them into found.
    for (const auto& [key, typeText, info] : found)
        AddGuidRow(mRequirements, key, {typeText, info});
    mRequirements->resizeColumnToContents(0);
}

void DB_CustomTemplate::removeRequirement()
{
    // Nothing is deleted without a selected row, but the list is reloaded either way.
    if (UIListViewGuidItem* row = SelectedRow(mRequirements))
        Execute({QStringLiteral("DELETE FROM %1 WHERE ([Guid]=?);").arg(TemplateName(kTableInfoTemplateRequirements)),
                 {row->GetGuid()}});
    FillRequirementList();
    UpdateRequirementButtons();
}

void DB_CustomTemplate::requirementRecordSelected(QTreeWidgetItem*) { UpdateRequirementButtons(); }

// Add needs only an editable template. Remove also needs a selected row.
void DB_CustomTemplate::UpdateRequirementButtons()
{
    mAddRequirementButton->setEnabled(mEditable);
    mRemoveRequirementButton->setEnabled(mEditable && SelectedRow(mRequirements) != nullptr);
}

// ---------------------------------------------------------------- both tabs

void DB_CustomTemplate::FitLabels()
{
    // Each column of labels: the labels in it, and every text a kind may give them.
    const auto fit = [](std::initializer_list<QLabel*> labels, QStringList texts) {
        // Every label of a column gets the width of the widest text, plus twice its margin and one
        // pixel. A widest text of 80 pixels with no margin gives 81.
        int width = 0;
        for (QLabel* label : labels) {
            // Each label's current text joins the list, so a text set by FillCombos also counts.
            texts << label->text();
            for (const QString& text : std::as_const(texts))
                width = std::max(width, label->fontMetrics().horizontalAdvance(text) + 2 * label->margin() + 1);
        }
        for (QLabel* label : labels)
            label->setFixedWidth(width);
    };
    QStringList first;
    QStringList second;
    // The size label of a size feature is set in effectGuid1Changed rather than taken from the
    // table, so it is added by hand.
    first << LabelText(kFeatureSizeLabel);
    for (const EffectKindPage& page : kEffectKindPages) {
        for (const char* label : {page.first.label, page.second.label, page.die.label, page.number1})
            if (label != nullptr)
                first << LabelText(label);
        // Only the texts of mData2 go in the second column, beside mMaxHDLabel.
        if (page.number2 != nullptr)
            second << LabelText(page.number2);
    }
    fit({mEffectTypeLabel, mMinHDLabel, mDataGuid1Label, mDataGuid2Label, mData1Label, mHitDieLabel}, first);
    fit({mMaxHDLabel, mData2Label}, second);
    QStringList requirement;
    for (const RequirementKindPage& page : kRequirementKindPages)
        for (const char* label : {page.entry.label, page.numberLabel})
            if (label != nullptr)
                requirement << LabelText(label);
    // The requirement labels share one column and so one width.
    fit({mRequirementTypeLabel, mRequirementInfoLabel, mRequirementDataLabel}, requirement);
    // The boxes keep their room beside the wider labels, and the page the room of both.
    for (QFrame* frame : {Frame5, Frame7}) {
        // The frames may grow to the width their layouts need, but never shrink below a width they
        // already had.
        const int needs = frame->layout()->minimumSize().width();
        frame->setMinimumWidth(std::max(frame->minimumWidth(), needs));
        frame->setMaximumWidth(std::max(frame->maximumWidth(), needs));
    }
    // Each widget between them and the page keeps a fixed least width of its own: each widens
    // to hold them, from the tabs up.
    for (QWidget* widget = Frame5->parentWidget(); widget != nullptr; widget = widget->parentWidget()) {
        if (widget->layout() != nullptr)
            widget->layout()->invalidate();
        widget->updateGeometry();
        // After the layout is invalidated, the minimum size hint accounts for the wider labels,
        // and the least width only ever grows.
        widget->setMinimumWidth(std::max(widget->minimumWidth(), widget->minimumSizeHint().width()));
        if (widget == this)
            break;
    }
}
