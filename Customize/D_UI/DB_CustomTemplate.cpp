#include "Customize/D_UI/DB_CustomTemplate.h"

#include "Customize/D_UI/DB_Records.h"
#include "editor/common/EditorListItems.h"
#include "System/FCGuid.h"
#include "System/FCReport.h"
#include "System/UIListItems.h"
#include "core/character/DSpecialAttack.h"
#include "editor/common/DialogFlags.h"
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

#include <tuple>
#include <vector>

using namespace DB_Records;

namespace {

const QString& TemplateName(int table) { return DDatabase::GetTableName(table); }

// The row behind a combo box's current entry, or null.
QListWidgetItem* CurrentEntry(QComboBox* box)
{
    const int index = box->currentIndex();
    return index < 0 ? nullptr : Util::ListBox(box)->item(index);
}

// A sub-target that names a record (a sub-skill), not a number standing for a kind of target
// (the weapon mark, a spell level) that would take the place of the target itself.
bool IsRecordGuid(const QUuid& guid)
{
    QUuid number;
    number.data1 = guid.data1;
    return guid != number;
}

void Empty(QComboBox* box) { Util::ListBox(box)->clear(); }

void SortEntries(QComboBox* box)
{
    Util::ListBox(box)->sortItems(Qt::AscendingOrder);
    box->setCurrentIndex(box->count() > 0 ? 0 : -1);
}

QString TemplateNameById(int table, int id)
{
    DSimpleInfo info;
    return DDatabase::GetInfo(table, id, &info) ? QString(info.GetInfoName()) : QString::number(id);
}

QString TemplateNameByGuid(int table, const QUuid& guid)
{
    DSimpleGuidInfo info;
    return DDatabase::GetInfo(table, guid, &info) ? QString(info.GetInfoName()) : toODBCString(guid);
}

QString ClassName(const QUuid& guid)
{
    if (DClassInfo* info = Class::getInfo(guid))
        return info->GetClassFullName();
    return toODBCString(guid);
}

void Warn(QWidget* parent, const QString& title, const QString& text) { FCReport::Warning(parent, title, text); }

} // namespace

DB_CustomTemplate::DB_CustomTemplate(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : DB_CustomTemplateBase(parent, name, flags)
{
    FillList();
    FillCombos();
    connect(mEffectType, QOverload<int>::of(&QComboBox::activated), this, &DB_CustomTemplate::effectTypeChanged);
    connect(mDataGuid1, QOverload<int>::of(&QComboBox::activated), this, &DB_CustomTemplate::effectGuid1Changed);
    connect(mAddEffectButton, &QPushButton::clicked, this, &DB_CustomTemplate::addEffect);
    connect(mRemoveEffectButton, &QPushButton::clicked, this, &DB_CustomTemplate::removeEffect);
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
    mEffects->header()->setSortIndicatorShown(true);
    mEffects->header()->setSectionsClickable(true);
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
    mList->clear();
    const QString T = TemplateName(kTableInfoTemplate);
    const QString S = TemplateName(kTableTypesSet);
    const QString sql = QStringLiteral("SELECT %1.*,%2.[Name] AS SetName FROM %1,%2 WHERE (%1.[SetType]=%2.[Guid])%3")
                            .arg(T, S, DDatabase::MakeSourceFilter(kTableInfoTemplate, false, FCString()));
    mList->setSortingEnabled(false);
    Query({sql, {}}, [this](odbc::ResultSet* rows) {
        const int guid = rows->findColumn(QStringLiteral("Guid"));
        const int name = rows->findColumn(QStringLiteral("Name"));
        const int set = rows->findColumn(QStringLiteral("SetType"));
        const int text = rows->findColumn(QStringLiteral("HelpText"));
        const int setName = rows->findColumn(QStringLiteral("SetName"));
        while (rows->next()) {
            const QUuid key = rows->getGUID(guid);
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
    MakeFirstRowCurrent(mList);
}

bool DB_CustomTemplate::ShowRecord(UIListViewItem*)
{
    DSimpleGuidInfo info;
    if (!DDatabase::GetInfo(kTableInfoTemplate, mRecordGuid, &info))
        return false;
    mName->setText(info.GetInfoName());
    FCString text;
    DDatabase::GetHelpText(kTableInfoTemplate, mRecordGuid, text);
    mText->setPlainText(text);
    mShown = CurrentFields();
    return true;
}

void DB_CustomTemplate::RecordShown(bool found)
{
    if (found) {
        FillEffectList();
        FillRequirementList();
    }
    UpdateEffectButtons();
    UpdateRequirementButtons();
}

void DB_CustomTemplate::EditModeChanged(int mode) { TabWidget7->setEnabled(mode == 1); }

void DB_CustomTemplate::ClearForNew()
{
    mName->clear();
    mEffects->clear();
    mRequirements->clear();
}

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
    const bool sorting = mList->isSortingEnabled();
    mList->setSortingEnabled(false);
    AddRecordRow(mList, guid, kSetUser, {name, QStringLiteral("User"), text});
    mList->setSortingEnabled(sorting);
    return guid;
}

QList<Field> DB_CustomTemplate::CurrentFields() const
{
    // Template texts are stored exactly as typed.
    return {{QStringLiteral("Name"), mName->text()}, {QStringLiteral("HelpText"), mText->toPlainText()}};
}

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
    if (QTreeWidgetItem* current = mList->currentItem()) {
        current->setText(0, mName->text());
        current->setText(2, mText->toPlainText());
    }
    // Others see the new name at once, without reading every template again.
    if (DTemplateInfo* info = Template::getInfo(mRecordGuid))
        info->SetTemplateName(FCString(mName->text()));
}

QList<Sql> DB_CustomTemplate::DeleteStatements() const
{
    // The template goes with its effects and requirements, or nothing goes.
    return {{QStringLiteral("DELETE FROM %1 WHERE ([Guid]=?)").arg(TemplateName(kTableInfoTemplate)), {mRecordGuid}},
            {QStringLiteral("DELETE FROM %1 WHERE ([Id]=?)").arg(TemplateName(kTableInfoTemplateEffects)), {mRecordGuid}},
            {QStringLiteral("DELETE FROM %1 WHERE ([Id]=?)").arg(TemplateName(kTableInfoTemplateRequirements)), {mRecordGuid}}};
}

// Characters and monsters read templates from the map.
void DB_CustomTemplate::RecordsChanged() { Template::reloadMap(); }

void DB_CustomTemplate::FillCombos()
{
    Util::FillComboWithTable(mEffectType, kTableTypesTemplateEffects, 1, 2147483647, FCString("Id"), FCString("Name"));
    Util::FillComboWithTable(mHitDie, kTableTypesDice, 1, 99, FCString("ID"), FCString());
    Util::FillComboWithTable(mRequirementType, kTableTypesTemplateRequirements, 0, 2147483647, FCString("Id"), FCString("Name"));
    effectTypeChanged(0);
    reqTypeChanged(0);
}

// ---------------------------------------------------------------- effects

namespace {
enum Uses { kUseData1 = 1, kUseData2 = 2, kUseGuid1 = 4, kUseGuid2 = 8, kUseDie = 16 };
} // namespace

void DB_CustomTemplate::effectTypeChanged(int)
{
    const int type = Util::GetCurrentItemData(mEffectType);
    mData1->setEnabled(false);
    mData2->setEnabled(false);
    mDataGuid1->setEnabled(false);
    mDataGuid2->setEnabled(false);
    mHitDie->setEnabled(false);
    // The natural attack's counts are two decimal places of its stored number.
    const bool packed = type == DTemplateEffectInfo::kEffectNaturalAttack;
    mData1->setRange(packed ? 0 : -9999999, packed ? 99 : 9999999);
    mData2->setRange(packed ? 0 : -9999999, packed ? 99 : 9999999);

    int uses = 0;
    auto abilities = [&] {
        mDataGuid1Label->setText(tr("Ability:"));
        Util::FillComboBoxWithTable(mDataGuid1, kTableTypesAbilities, 0, 2147483647, FCString("Name"));
    };
    switch (type) {
    case 1:
    case 18:
        mDataGuid1Label->setText(tr("Attack:"));
        Util::FillComboBoxWithGuidTable(mDataGuid1, kTableInfoRaceSpecialAttack, false);
        mData1Label->setText(tr("Data 1:"));
        mData2Label->setText(tr("Data 2:"));
        uses = kUseGuid1 | kUseData1 | kUseData2;
        break;
    case 2:
    case 19:
        mDataGuid1Label->setText(tr("Quality:"));
        Util::FillComboBoxWithGuidTable(mDataGuid1, kTableInfoRaceSpecialQuality, false);
        mData1Label->setText(tr("Data 1:"));
        mData2Label->setText(tr("Data 2:"));
        uses = kUseGuid1 | kUseData1 | kUseData2;
        break;
    case 3:
        mDataGuid1Label->setText(tr("Feature:"));
        Util::FillComboBoxWithGuidTable(mDataGuid1, kTableInfoFeatures, false);
        mData1Label->setText(tr("Data 1:"));
        mData2Label->setText(tr("Data 2:"));
        uses = kUseGuid1 | kUseData1 | kUseData2;
        break;
    case 4:
        mData1Label->setText(tr("CR:"));
        uses = kUseData1;
        break;
    case 5: {
        mDataGuid1Label->setText(tr("Old Type:"));
        Util::FillComboWithClasses(mDataGuid1, kClassTypeRacial);
        auto* all = new UIListBoxGuidItem(tr("All"));
        Util::ListBox(mDataGuid1)->addItem(all);
        SortEntries(mDataGuid1);
        mDataGuid2Label->setText(tr("New Type:"));
        Util::FillComboWithClasses(mDataGuid2, kClassTypeRacial);
        SortEntries(mDataGuid2);
        uses = kUseGuid1 | kUseGuid2;
        break;
    }
    case 6:
        abilities();
        mData1Label->setText(tr("Min:"));
        uses = kUseGuid1 | kUseData1;
        break;
    case 7:
    case 12:
        mData1Label->setText(tr("Armor:"));
        uses = kUseData1;
        break;
    case 8:
        mDataGuid1Label->setText(tr("Attack:"));
        Util::FillComboBoxWithGuidTable(mDataGuid1, kTableTypesRaceAttack, false);
        mDataGuid2Label->setText(tr("Size:"));
        Util::FillComboWithTable(mDataGuid2, kTableInfoSize, 0, 2147483647, FCString("ID"), FCString("ID"));
        mData1Label->setText(tr("# Attacks:"));
        mData2Label->setText(tr("# Dice:"));
        mHitDieLabel->setText(tr("Die:"));
        mHitDieLabel->setEnabled(true);
        Util::FillComboWithTable(mHitDie, kTableTypesDice, 1, 99, FCString("ID"), FCString());
        uses = kUseGuid1 | kUseGuid2 | kUseData1 | kUseData2 | kUseDie;
        break;
    case 9: {
        mDataGuid1Label->setText(tr("Quality:"));
        Util::FillComboBoxWithGuidTable(mDataGuid1, kTableInfoRaceSpecialQuality, false);
        QListWidget* list = Util::ListBox(mDataGuid1);
        for (int i = list->count() - 1; i >= 0; --i)
            if (list->item(i)->text().count(QStringLiteral("%d")) != 1)
                delete list->takeItem(i);
        mDataGuid1->setCurrentIndex(list->count() > 0 ? 0 : -1);
        mData1Label->setText(tr("Multiplier:"));
        uses = kUseGuid1 | kUseData1;
        break;
    }
    case 10:
        mDataGuid1Label->setText(tr("Max Size:"));
        Util::FillComboWithTable(mDataGuid1, kTableTypesDice, 0, 2147483647, FCString("ID"), FCString());
        mData1Label->setText(tr("Modifier:"));
        uses = kUseGuid1 | kUseData1;
        break;
    case 11:
        mDataGuid1Label->setText(tr("Die Size:"));
        Util::FillComboWithTable(mDataGuid1, kTableTypesDice, 0, 2147483647, FCString("ID"), FCString());
        uses = kUseGuid1;
        break;
    case 13:
        mDataGuid1Label->setText(tr("Skill:"));
        Util::FillComboBoxWithGuidTable(mDataGuid1, kTableInfoSkill, true);
        mData1Label->setText(tr("Modifier:"));
        uses = kUseGuid1 | kUseData1;
        break;
    case 14:
        abilities();
        mData1Label->setText(tr("Modifier:"));
        uses = kUseGuid1 | kUseData1;
        break;
    case 15:
        abilities();
        uses = kUseGuid1;
        break;
    case 16:
        mDataGuid1Label->setText(tr("SubType:"));
        Util::FillComboBoxWithTable(mDataGuid1, kTableInfoRaceSubtypes, 1, 2147483647, FCString("Name"));
        uses = kUseGuid1;
        break;
    case 17:
        mDataGuid1Label->setText(tr("Feat:"));
        Util::FillComboBoxWithGuidTable(mDataGuid1, kTableInfoFeat, false);
        uses = kUseGuid1;
        break;
    case DTemplateEffectInfo::kEffectSpeed:
        mDataGuid1Label->setText(tr("Movement:"));
        Util::FillComboWithTable(mDataGuid1, kTableInfoSpeed, 2, 9, FCString("ID"), FCString());
        mDataGuid2Label->setText(tr("Maneuver:"));
        Util::FillComboWithTable(mDataGuid2, kTableTypesSpeed, 1, 9, FCString("Id"), FCString());
        mHitDieLabel->setText(tr("From Size:"));
        mHitDieLabel->setEnabled(true);
        Util::FillComboWithTable(mHitDie, kTableInfoSize, 0, 9, FCString("ID"), FCString("ID"));
        // Feet, or below zero the percentage of the land speed.
        mData1Label->setText(tr("Ft. (-% Land):"));
        uses = kUseGuid1 | kUseGuid2 | kUseData1 | kUseDie;
        break;
    case DTemplateEffectInfo::kEffectAlignment:
        mDataGuid1Label->setText(tr("Allowed:"));
        // The nine alignments, not "Any" and the groups.
        Util::FillComboWithTable(mDataGuid1, kTableInfoAlignment, 1, 29, FCString("ID"), FCString("SORTNUM"));
        uses = kUseGuid1;
        break;
    default: break;
    }

    for (auto [box, label, bit] : {std::tuple{mData1, mData1Label, kUseData1}, std::tuple{mData2, mData2Label, kUseData2}}) {
        if (uses & bit) {
            box->setEnabled(true);
            box->setValue(1);
        } else {
            label->clear();
        }
    }
    if (uses & kUseGuid2) {
        mDataGuid2->setEnabled(true);
    } else {
        mDataGuid2Label->clear();
        Empty(mDataGuid2);
    }
    if (uses & kUseDie)
        mHitDie->setEnabled(true);
    if (uses & kUseGuid1) {
        mDataGuid1->setEnabled(true);
        effectGuid1Changed(0);
    } else {
        mDataGuid1Label->clear();
        Empty(mDataGuid1);
    }
}

void DB_CustomTemplate::effectGuid1Changed(int)
{
    if (!mDataGuid1->isEnabled())
        return;
    const int type = Util::GetCurrentItemData(mEffectType);
    auto percentRule = [this] {
        const int places = mDataGuid1->currentText().count(QStringLiteral("%d"));
        mData1->setEnabled(places >= 1);
        mData2->setEnabled(places >= 2);
    };
    switch (type) {
    case 1:
    case 2:
    case 18:
    case 19: percentRule(); break;
    case 3: {
        DFeatureInfo feature;
        if (!DDatabase::GetInfo(kTableInfoFeatures, Util::GetCurrentItemGuid(mDataGuid1), &feature)) {
            percentRule();
            break;
        }
        mData1->setEnabled(false);
        mData2->setEnabled(false);
        if (feature.GetFeatureType() == DFeatureInfo::kFeatureSize) {
            mHitDieLabel->setText(tr("Size:"));
            Util::FillComboWithTable(mHitDie, kTableInfoSize, 0, 2147483647, FCString("ID"), FCString());
            mHitDieLabel->setEnabled(true);
            mHitDie->setEnabled(true);
        } else {
            mHitDieLabel->setEnabled(false);
            mHitDie->setEnabled(false);
            Empty(mHitDie);
            if (feature.GetFeatureType() == 0)
                percentRule();
        }
        break;
    }
    case 13: {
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
    case 17: {
        Empty(mDataGuid2);
        DFeatInfo* feat = Feat::getInfo(Util::GetCurrentItemGuid(mDataGuid1));
        if (feat == nullptr || feat->GetFeatStackType() != 2) {
            mDataGuid2->setEnabled(false);
            break;
        }
        // The picker is never shown: it only lists the feat's possible targets.
        PickerMulti picker(nullptr, "Picker", true, DialogFlags::kCloseButtonOnly, 15);
        DPickFeatTargetValues values;
        values.pickType = 10;
        values.charRace = nullptr;
        values.isCharacter = true;
        values.feat = feat;
        values.targetCount = 1;
        picker.SetupForPickFeatTarget(values);
        QListWidget* list = Util::ListBox(mDataGuid2);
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
            if (row->IsHeader() || row->childCount() > 0) {
                for (int c = 0; c < row->childCount(); ++c)
                    if (auto* child = dynamic_cast<FeatItem*>(row->child(c)))
                        add(row->text(0) + QStringLiteral(" (") + child->text(0) + QLatin1Char(')'), child);
            } else if (!row->GetTargetGuid().isNull()) {
                add(row->text(0), row);
            }
        }
        mDataGuid2->setCurrentIndex(list->count() > 0 ? 0 : -1);
        mDataGuid2->setEnabled(true);
        break;
    }
    default: break;
    }
}

void DB_CustomTemplate::addEffect()
{
    const int type = Util::GetCurrentItemData(mEffectType);
    int data1 = mData1->isEnabled() ? mData1->value() : -1;
    int data2 = mData2->isEnabled() ? mData2->value() : -1;
    QUuid guid1;
    QUuid guid2;
    bool stored = false;
    switch (type) {
    case 1:
    case 18: {
        guid1 = Util::GetCurrentItemGuid(mDataGuid1);
        const int kind = DDatabase::GetSpecialAttackType(guid1);
        if (kind == 1) {
            auto* attack = new DSpecialAttackSpells;
            const FCRef<FCObject> keep(attack);
            if (PickAttackSpells(this, attack)) {
                // The attack's spells are one change: every row or none.
                QList<Sql> rows;
                FCPointerArray<DSpell>& spells = attack->GetSpellArray();
                const QString sql = QStringLiteral("INSERT INTO %1 ([Guid],[Id],[Type],[HitDiceMin],[HitDiceMax],"
                                                   "[DataGuid1],[DataGuid2],[Data1],[Data2]) VALUES(?,?,?,?,?,?,?,?,?)")
                                        .arg(TemplateName(kTableInfoTemplateEffects));
                for (int i = 0; i < spells.GetSize(); ++i) {
                    DSpell* spell = spells.GetAt(i);
                    QUuid key;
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
            stored = true;
        } else if (kind == 3) {
            auto* attack = new DSpecialAttackSpellCaster;
            const FCRef<FCObject> keep(attack);
            if (PickAttackCaster(this, attack)) {
                guid2 = attack->GetCasterClassGuid();
                data1 = attack->GetCasterLevel();
            } else {
                stored = true;
            }
        }
        break;
    }
    case 2:
    case 9:
    case 19: guid1 = Util::GetCurrentItemGuid(mDataGuid1); break;
    case 3:
        if (mHitDie->isEnabled())
            data1 = Util::GetCurrentItemData(mHitDie);
        guid1 = Util::GetCurrentItemGuid(mDataGuid1);
        break;
    case 4:
    case 7:
    case 12: break;
    case 5:
        guid1 = Util::GetCurrentItemGuid(mDataGuid1);
        guid2 = Util::GetCurrentItemGuid(mDataGuid2);
        break;
    case 6:
    case 14:
    case 15: data2 = Util::GetCurrentItemData(mDataGuid1); break;
    case 8:
        guid1 = Util::GetCurrentItemGuid(mDataGuid1);
        data2 = Util::GetCurrentItemData(mDataGuid2);
        data1 = mData1->value() * 10000 + mData2->value() * 100 + Util::GetCurrentItemData(mHitDie);
        break;
    case 10: data2 = Util::GetCurrentItemData(mDataGuid1); break;
    case 11:
    case 16:
    case DTemplateEffectInfo::kEffectAlignment: data1 = Util::GetCurrentItemData(mDataGuid1); break;
    case 13:
        guid1 = Util::GetCurrentItemGuid(mDataGuid1);
        if (mDataGuid2->isEnabled())
            guid2 = Util::GetCurrentItemGuid(mDataGuid2);
        break;
    case 17:
        guid1 = Util::GetCurrentItemGuid(mDataGuid1);
        if (mDataGuid2->isEnabled())
            if (auto* entry = dynamic_cast<UIListBoxDoubleGuidItem*>(CurrentEntry(mDataGuid2)))
                guid2 = IsRecordGuid(entry->getGuid(1)) ? entry->getGuid(1) : entry->getGuid(0);
        break;
    case DTemplateEffectInfo::kEffectSpeed:
        data2 = Util::GetCurrentItemData(mDataGuid1) + 10 * Util::GetCurrentItemData(mDataGuid2) +
                100 * Util::GetCurrentItemData(mHitDie);
        break;
    default: Warn(this, tr("Unhandled Type"), QString::number(type)); break;
    }
    if (!stored)
        InsertEffect(type, guid1, guid2, data1, data2);
    FillEffectList();
    UpdateEffectButtons();
}

bool DB_CustomTemplate::InsertEffect(int type, const QUuid& guid1, const QUuid& guid2, int data1, int data2)
{
    QUuid key;
    if (!CreateGuid(key)) {
        Warn(this, tr("Error"), tr("CreateGuid failure"));
        return false;
    }
    const QString sql = QStringLiteral("INSERT INTO %1 ([Guid],[Id],[Type],[HitDiceMin],[HitDiceMax],[DataGuid1],"
                                       "[DataGuid2],[Data1],[Data2]) VALUES(?,?,?,?,?,?,?,?,?)")
                            .arg(TemplateName(kTableInfoTemplateEffects));
    return Execute({sql, {key, mRecordGuid, type, mMinHD->value(), mMaxHD->value(), guid1, guid2, data1, data2}});
}

bool DB_CustomTemplate::PickAttackSpells(QWidget* parent, DSpecialAttackSpells* attack)
{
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
    attack->RemoveAllSpells();
    for (const FCRef<DSpell>& copy : copies)
        attack->GetSpellArray().Add(copy.get());
    return true;
}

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
    const QString sql = QStringLiteral("SELECT %1.*,%2.[Name] AS TypeName FROM %1,%2 WHERE (%1.[Type]=%2.[Id]) AND "
                                       "(%1.[Id]=?) ORDER BY [HitDiceMin],[HitDiceMax],%1.[Type],[DataGuid1],"
                                       "[DataGuid2],[Data1],[Data2]")
                            .arg(E, T);
    const bool sorting = mEffects->isSortingEnabled();
    mEffects->setSortingEnabled(false);
    Query({sql, {mRecordGuid}}, [this](odbc::ResultSet* rows) {
        const int typeName = rows->findColumn(QStringLiteral("TypeName"));
        while (rows->next()) {
            DTemplateEffectInfo effect;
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
    if (UIListViewGuidItem* row = SelectedRow(mEffects))
        Execute(
            {QStringLiteral("DELETE FROM %1 WHERE ([Guid]=?);").arg(TemplateName(kTableInfoTemplateEffects)), {row->GetGuid()}});
    FillEffectList();
    UpdateEffectButtons();
}

void DB_CustomTemplate::effectsRecordSelected(QTreeWidgetItem*) { UpdateEffectButtons(); }

void DB_CustomTemplate::UpdateEffectButtons()
{
    mAddEffectButton->setEnabled(mEditable);
    mRemoveEffectButton->setEnabled(mEditable && SelectedRow(mEffects) != nullptr);
}

// ---------------------------------------------------------------- requirements

void DB_CustomTemplate::reqTypeChanged(int)
{
    const int type = Util::GetCurrentItemData(mRequirementType);
    mRequirementData->setEnabled(false);
    mRequirementInfo->setEnabled(false);
    bool box = false;
    bool data = false;
    bool invert = false;
    switch (type) {
    case 0:
        mRequirementInfoLabel->setText(tr("Alignment:"));
        Util::FillComboBoxWithTable(mRequirementInfo, kTableInfoAlignment, 1, 2147483647, FCString("Name"));
        box = true;
        break;
    case 1:
        mRequirementInfoLabel->setText(tr("Class"));
        Util::FillComboWithClasses(mRequirementInfo, kClassTypeRacial);
        SortEntries(mRequirementInfo);
        box = true;
        // A creature type the template excludes.
        invert = true;
        break;
    case 2:
        mRequirementInfoLabel->setText(tr("Ability:"));
        mRequirementDataLabel->setText(tr("Min:"));
        Util::FillComboBoxWithTable(mRequirementInfo, kTableTypesAbilities, 0, 2147483647, FCString("Name"));
        box = true;
        data = true;
        break;
    case 3:
        mRequirementInfoLabel->setText(tr("Quality:"));
        Util::FillComboBoxWithGuidTable(mRequirementInfo, kTableInfoRaceSpecialQuality, false);
        box = true;
        break;
    case 4:
        mRequirementInfoLabel->setText(tr("SubType:"));
        Util::FillComboBoxWithTable(mRequirementInfo, kTableInfoRaceSubtypes, 1, 2147483647, FCString("Name"));
        box = true;
        invert = true;
        break;
    case 5:
        mRequirementInfoLabel->setText(tr("Class"));
        Util::FillComboWithGuidTable(mRequirementInfo, kTableInfoClass, true, FCString("GUID"), FCString());
        SortEntries(mRequirementInfo);
        box = true;
        data = true;
        break;
    case 6:
        mRequirementInfoLabel->setText(tr("Template"));
        Util::FillComboWithGuidTable(mRequirementInfo, kTableInfoTemplate, true, FCString("GUID"), FCString());
        SortEntries(mRequirementInfo);
        box = true;
        invert = true;
        break;
    case 7:
        mRequirementDataLabel->setText(tr("Min:"));
        data = true;
        break;
    default: break;
    }
    if (data)
        mRequirementData->setEnabled(true);
    else
        mRequirementDataLabel->clear();
    if (box) {
        mRequirementInfo->setEnabled(true);
    } else {
        mRequirementInfoLabel->clear();
        Empty(mRequirementInfo);
    }
    mInvertLogic->setEnabled(invert);
}

void DB_CustomTemplate::addRequirement()
{
    const int type = Util::GetCurrentItemData(mRequirementType);
    int data = mRequirementData->isEnabled() ? mRequirementData->value() : -1;
    int dataId = 0;
    QUuid dataGuid;
    switch (type) {
    case 0:
    case 2: dataId = Util::GetCurrentItemData(mRequirementInfo); break;
    case 1:
        // 1 marks an excluded type: older rows hold -1 as their plain Data.
        data = mInvertLogic->isChecked() ? 1 : 0;
        dataGuid = Util::GetCurrentItemGuid(mRequirementInfo);
        break;
    case 3:
    case 5: dataGuid = Util::GetCurrentItemGuid(mRequirementInfo); break;
    case 7: break;
    case 4:
        data = mInvertLogic->isChecked() ? -1 : 0;
        dataId = Util::GetCurrentItemData(mRequirementInfo);
        break;
    case 6:
        data = mInvertLogic->isChecked() ? -1 : 0;
        dataGuid = Util::GetCurrentItemGuid(mRequirementInfo);
        break;
    default: Warn(this, tr("Unhandled Type"), QString::number(type)); break;
    }
    QUuid key;
    if (!CreateGuid(key)) {
        Warn(this, tr("Error"), tr("CreateGuid failure"));
        return;
    }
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
    const QString sql = QStringLiteral("SELECT %1.*,%2.[Name] AS TypeName FROM %1,%2 WHERE (%1.[Type]=%2.[Id]) AND "
                                       "(%1.[Id]=?) ORDER BY %1.[Type]")
                            .arg(R, T);
    std::vector<std::tuple<QUuid, QString, QString>> found;
    Query({sql, {mRecordGuid}}, [&found](odbc::ResultSet* rows) {
        while (rows->next()) {
            const QUuid key = rows->getGUID(QStringLiteral("Guid"));
            const int type = rows->getInt(QStringLiteral("Type"));
            const int dataId = rows->getInt(QStringLiteral("DataId"));
            const QUuid dataGuid = rows->getGUID(QStringLiteral("DataGuid"));
            const int data = rows->getInt(QStringLiteral("Data"));
            QString typeText = rows->getString(QStringLiteral("TypeName"));
            QString info;
            switch (type) {
            case 0:
                typeText += QLatin1Char('+');
                info = TemplateNameById(kTableInfoAlignment, dataId);
                break;
            case 1:
                // Excluded types must each be missing; the others are alternatives.
                if (data == 1)
                    typeText = QStringLiteral("Not ") + typeText;
                else
                    typeText += QLatin1Char('+');
                info = ClassName(dataGuid);
                break;
            case 2: info = TemplateNameById(kTableTypesAbilities, dataId) + QStringLiteral(" >= ") + QString::number(data); break;
            case 3:
                if (dataId < 0)
                    typeText = QStringLiteral("Not ") + typeText;
                info = TemplateNameByGuid(kTableInfoRaceSpecialQuality, dataGuid);
                break;
            case 4:
                if (data < 0)
                    typeText = QStringLiteral("Not ") + typeText;
                info = TemplateNameById(kTableInfoRaceSubtypes, dataId);
                break;
            case 5:
                typeText += QLatin1Char('+');
                info = ClassName(dataGuid) + QStringLiteral(" >= ") + QString::number(data);
                break;
            case 6:
                if (data < 0)
                    typeText = QStringLiteral("Not ") + typeText;
                info = TemplateNameByGuid(kTableInfoTemplate, dataGuid);
                break;
            case 7: info = QStringLiteral(">= ") + QString::number(data); break;
            default: break;
            }
            found.emplace_back(key, typeText, info);
        }
    });
    for (const auto& [key, typeText, info] : found)
        AddGuidRow(mRequirements, key, {typeText, info});
    mRequirements->resizeColumnToContents(0);
}

void DB_CustomTemplate::removeRequirement()
{
    if (UIListViewGuidItem* row = SelectedRow(mRequirements))
        Execute({QStringLiteral("DELETE FROM %1 WHERE ([Guid]=?);").arg(TemplateName(kTableInfoTemplateRequirements)),
                 {row->GetGuid()}});
    FillRequirementList();
    UpdateRequirementButtons();
}

void DB_CustomTemplate::requirementRecordSelected(QTreeWidgetItem*) { UpdateRequirementButtons(); }

void DB_CustomTemplate::UpdateRequirementButtons()
{
    mAddRequirementButton->setEnabled(mEditable);
    mRemoveRequirementButton->setEnabled(mEditable && SelectedRow(mRequirements) != nullptr);
}
