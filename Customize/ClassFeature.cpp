/*
 * Edits a class's features. Each stored row ties the class GUID to a feature at a level, along
 * with a data number, a data GUID and two variable ids. The type of the feature chosen in mFeature
 * decides which of the data combo, the two variable combos and the spin box are filled and enabled
 * (slot_FeatureChanged). The linked slots keep the spin value and the variable choice from both
 * being set at once, and slot_add reads only the widgets that are enabled. Add and Remove write to
 * the database straight away, and UpdateList then re-reads every row and builds the texts, with
 * InfoText giving the last column.
 */
#include "Customize/ClassFeature.h"

#include "Customize/D_UI/DB_Records.h"
#include "System/FCGuid.h"
#include "System/Style.h"
#include "editor/common/SkillListBoxItem.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DSimpleInfo.h"
#include "core/odbc/Odbc.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DDomainInfo.h"
#include "core/records/DFeatureInfo.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DSkillInfo.h"
#include "core/records/DSpeedTypeInfo.h"
#include "core/rules/DHandBook.h"

#include <QComboBox>
#include <QListWidget>
#include <QHeaderView>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include <limits>

using namespace DB_Records;

namespace {

// The largest int, passed as the upper id bound of every table fill here.
constexpr int kMaxId = std::numeric_limits<int>::max();
// Indexed by type minus kFeatureStrength in InfoText, so the order follows the ability feature
// types from Strength on.
const char* const kAbilities[] = {"Strength", "Dexterity", "Constitution", "Intelligence", "Wisdom", "Charisma"};

QString T(int table) { return DDatabase::GetTableName(table); }

// The table whose record a feature type's DataGuid names; -1 for none.
int GuidTable(int type)
{
    // Each modifier type shares the table of its base type.
    switch (type) {
    case DFeatureInfo::kFeatureFeat: return kTableInfoFeat;
    case DFeatureInfo::kFeatureWeapon: return kTableInfoWeapons;
    case DFeatureInfo::kFeatureLanguage: return kTableInfoLanguage;
    case DFeatureInfo::kFeatureSpecialAttack:
    case DFeatureInfo::kFeatureSpecialAttackModifier: return kTableInfoRaceSpecialAttack;
    case DFeatureInfo::kFeatureSpecialQuality:
    case DFeatureInfo::kFeatureSpecialQualityModifier: return kTableInfoRaceSpecialQuality;
    case DFeatureInfo::kFeatureDynamicGroup: return kTableInfoDynamicFeatureGroups;
    default: return -1;
    }
}

QString NameByGuid(int table, const QUuid& guid)
{
    DSimpleGuidInfo info;
    // When no record is found, the GUID's ODBC text is shown instead.
    return DDatabase::GetInfo(table, guid, &info) ? QString(info.GetInfoName()) : toODBCString(guid);
}

// The name of an Id-keyed row, or fallback followed by the number.
QString NameById(int table, int id, const QString& fallback)
{
    DSimpleInfo info;
    // For example, the fallback "VAR:" with id 12 and no row gives "VAR:12"; an empty fallback
    // gives just the number.
    return DDatabase::GetInfo(table, id, &info) ? QString(info.GetInfoName()) : fallback + QString::number(id);
}

QString Variable(int id) { return NameById(kTableInfoVariableNames, id, QStringLiteral("VAR:")); }

// A speed's two ids ride in the row's GUID: the speed, then its modifier.
QUuid PackSpeed(int speed, int modifier) { return QUuid(uint(speed), ushort(modifier), 0, 0, 0, 0, 0, 0, 0, 0, 0); }

} // namespace

ClassFeatureItem::ClassFeatureItem(QTreeWidget* view) : UIListViewItem(view) {}

ClassFeature::ClassFeature(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : ClassFeatureBase(parent, name, modal, flags)
{
    setStyle(GetStyle(9));
    connect(mOkButton, &QPushButton::clicked, this, &ClassFeature::accept);
    connect(mCancelButton, &QPushButton::clicked, this, &ClassFeature::reject);
    // Both the current-item signal and the selection signal drive Remove, so it stays in step with
    // either.
    connect(mFeatureList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { slot_selected(item); });
    connect(mFeatureList, &QTreeWidget::itemSelectionChanged, this, [this] { slot_selected(mFeatureList->currentItem()); });
    connect(mAddButton, &QPushButton::clicked, this, &ClassFeature::slot_add);
    connect(mRemoveButton, &QPushButton::clicked, this, &ClassFeature::slot_remove);
    // activated fires only on a user's choice, not on setCurrentIndex, which is why SetupForClass
    // calls slot_FeatureChanged itself.
    connect(mFeature, qOverload<int>(&QComboBox::activated), this, &ClassFeature::slot_FeatureChanged);
    // valueChanged also fires on programmatic resets to -1, and valueChanged ignores those.
    connect(mSpinVariable1, qOverload<int>(&QSpinBox::valueChanged), this, &ClassFeature::valueChanged);
    connect(mComboVariable1, qOverload<int>(&QComboBox::activated), this, &ClassFeature::slot_VarChanged);
    connect(mComboDataGuid, qOverload<int>(&QComboBox::activated), this, &ClassFeature::slot_DataChanged);
    // Minimum widths for level, feature, group, data and info, in that order.
    const int widths[] = {37, 250, 60, 37, 12};
    // Never narrower than the column's heading.
    for (int column = 0; column < 5; ++column)
        mFeatureList->setColumnWidth(column, qMax(widths[column], mFeatureList->header()->sectionSizeHint(column)));
    // Rows stay in the order they are added.
    mFeatureList->setSortingEnabled(false);
    mSpinLevel->setMaximum(DDatabase::GetMaxCharacterLevel());
}

ClassFeature::~ClassFeature() = default;

void ClassFeature::FillVariables(QComboBox* combo)
{
    // Ids from -1 up, keyed by Id and shown by Name.
    Util::FillComboWithTable(combo, kTableInfoVariableNames, -1, kMaxId, FCString("Id"), FCString("Name"));
}

void ClassFeature::Off(QComboBox* combo)
{
    // A combo that is off adds nothing in slot_add, so its value stays -1 or a null GUID.
    Util::ListBox(combo)->clear();
    combo->setCurrentIndex(-1);
    combo->setEnabled(false);
}

// The second argument is unused.
void ClassFeature::SetupForClass(const QUuid& classGuid, bool)
{
    mClassGuid = classGuid;
    if (DClassInfo* info = Class::getInfo(classGuid))
        setWindowTitle(tr("Select Class Features: ") + info->GetClassFullName());
    // The first feature is selected, and slot_FeatureChanged(-1) below sets up the widgets for it.
    Util::FillComboBoxWithGuidTable(mFeature, kTableInfoFeatures, true);
    mFeature->setCurrentIndex(mFeature->count() > 0 ? 0 : -1);
    FillVariables(mComboVariable1);
    FillVariables(mComboVariable2);
    UpdateList();
    slot_FeatureChanged(-1);
}

QString ClassFeature::InfoText(int type, const ClassFeatureItem* row) const
{
    switch (type) {
    case DFeatureInfo::kFeatureFeat:
    case DFeatureInfo::kFeatureWeapon:
    case DFeatureInfo::kFeatureLanguage:
    case DFeatureInfo::kFeatureSpecialAttack:
    case DFeatureInfo::kFeatureSpecialAttackModifier:
    case DFeatureInfo::kFeatureSpecialQuality:
    case DFeatureInfo::kFeatureSpecialQualityModifier:
    case DFeatureInfo::kFeatureDynamicGroup: return NameByGuid(GuidTable(type), row->mDataGuid);
    case DFeatureInfo::kFeatureDomains: {
        // A domain row with a null GUID stores a number of domains in mData.
        if (row->mDataGuid.isNull())
            return QString::number(row->mData);
        DDomainInfo domain;
        return DDatabase::GetInfo(kTableInfoDomain, row->mDataGuid, &domain) ? QString(domain.GetDomainName())
                                                                             : toODBCString(row->mDataGuid);
    }
    case DFeatureInfo::kFeatureStrength:
    case DFeatureInfo::kFeatureStrength + 1:
    case DFeatureInfo::kFeatureStrength + 2:
    case DFeatureInfo::kFeatureStrength + 3:
    case DFeatureInfo::kFeatureStrength + 4:
    case DFeatureInfo::kFeatureCharisma:
        return tr("Ability: ") + QString::fromLatin1(kAbilities[type - DFeatureInfo::kFeatureStrength]);
    case DFeatureInfo::kFeatureSize: {
        // For size features, mData holds the size id.
        DSizeInfo* size = DDatabase::GetSizeInfo(row->mData);
        return tr("Size:") + (size != nullptr ? QString(size->GetSizeName()) : QString::number(row->mData));
    }
    case DFeatureInfo::kFeatureVariable: {
        QString text = Variable(row->mVar1);
        // Var2 is shown only when set, as in "VAR:3/VAR:4".
        if (row->mVar2 >= 0)
            text += QStringLiteral("/") + Variable(row->mVar2);
        return text;
    }
    case DFeatureInfo::kFeatureNaturalAttack: {
        const QString attack = NameByGuid(kTableTypesRaceAttack, row->mDataGuid);
        // mData packs attacks*10000 + dice*100 + die id, as slot_add builds it: 20306 gives 3 dice
        // with die id 6.
        return attack + QStringLiteral(" ") +
               QString(DHandBook::BuildDieString(float((row->mData / 100) % 100), row->mData % 100));
    }
    case DFeatureInfo::kFeatureSpeed: {
        // PackSpeed put the speed in data1 and the modifier in data2; the modifier is named only
        // for flying.
        const int speed = int(row->mDataGuid.data1);
        QString text = NameById(kTableInfoSpeed, speed, QString());
        if (speed == DSpeedTypeInfo::kSpeedFly)
            text += QStringLiteral(" (") + NameById(kTableTypesSpeed, int(row->mDataGuid.data2), QString()) + QStringLiteral(")");
        return text;
    }
    case DFeatureInfo::kFeatureSkill: return DDatabase::GetSkillName(row->mDataGuid);
    default: return QString();
    }
}

void ClassFeature::UpdateList()
{
    mFeatureList->clear();
    // Rows come ordered by level, feature and data; sorting is off, so this order is the one
    // shown.
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE ([ClassId]=?) ORDER BY [Level],[FeatureId],[Data]")
                            .arg(T(kTableInfoClassFeatures));
    QList<ClassFeatureItem*> rows;
    // Rows are gathered first and their texts set after the query's callback returns, so the
    // lookups below run outside it.
    Query({sql, {mClassGuid}}, [&](odbc::ResultSet* r) {
        while (r->next()) {
            auto* row = new ClassFeatureItem(mFeatureList);
            row->mFeatureGuid = r->getGUID(QStringLiteral("FeatureId"));
            row->mDataGuid = r->getGUID(QStringLiteral("DataGuid"));
            row->mLevel = r->getInt(QStringLiteral("Level"));
            row->mData = r->getInt(QStringLiteral("Data"));
            row->mVar1 = r->getInt(QStringLiteral("Var1"));
            row->mVar2 = r->getInt(QStringLiteral("Var2"));
            row->mNotes = r->getString(QStringLiteral("Notes"));
            rows.append(row);
        }
    });
    for (ClassFeatureItem* row : rows) {
        row->setText(0, QString::number(row->mLevel));
        DFeatureInfo feature;
        QString featureText;
        QString info;
        if (DDatabase::GetInfo(kTableInfoFeatures, row->mFeatureGuid, &feature)) {
            // Group 0 means no group; otherwise its name comes from the lookup table, or the
            // number when none is found.
            const int group = int(feature.GetFeatureGroup());
            if (group != 0) {
                DSimpleInfo groupRow;
                row->setText(2, DDatabase::GetInfo(
                                    QStringLiteral("SELECT * FROM [lookup Feature Group] WHERE ([Id]=%1)").arg(group), &groupRow)
                                    ? QString(groupRow.GetInfoName())
                                    : QString::number(group));
            }
            featureText = feature.GetFeatureName();
            const int type = int(feature.GetFeatureType());
            // A Data of -1 means unset and leaves column 3 blank.
            if (row->mData != -1)
                row->setText(3, QString::number(row->mData));
            info = InfoText(type, row);
            if (type == DFeatureInfo::kFeatureNaturalAttack) {
                // Natural attacks show their attack count in column 3, at least 1: 20306 shows 2,
                // and 306 shows 1.
                const int count = row->mData / 10000;
                row->setText(3, QString::number(count > 0 ? count : 1));
            }
            // Each "%d" in the feature name stands for one variable, whose names are appended
            // after ": "; with two and Var1 at -1, only "/" and Var2 are added.
            const int n = int(featureText.count(QStringLiteral("%d")));
            if (n > 0) {
                if (!info.isEmpty())
                    info += QStringLiteral(": ");
                if (row->mVar1 != -1)
                    info += Variable(row->mVar1);
                if (n > 1)
                    info += QStringLiteral("/") + Variable(row->mVar2);
            }
        } else {
            // An unknown feature shows its GUID text, and only the level column besides.
            featureText = toODBCString(row->mFeatureGuid);
        }
        row->setText(1, featureText);
        if (!info.isEmpty())
            row->setText(4, info);
    }
    // clear dropped the current item, so Remove is usually disabled again.
    mRemoveButton->setEnabled(mFeatureList->currentItem() != nullptr);
}

void ClassFeature::slot_FeatureChanged(int)
{
    DFeatureInfo feature;
    // When no feature is found, including when the combo is empty, Add and the three combos are
    // turned off.
    if (!DDatabase::GetInfo(kTableInfoFeatures, Util::GetCurrentItemGuid(mFeature), &feature)) {
        mAddButton->setEnabled(false);
        Off(mComboDataGuid);
        Off(mComboVariable1);
        Off(mComboVariable2);
        return;
    }
    mFeatureType = int(feature.GetFeatureType());
    const QString name = feature.GetFeatureName();
    const int n = int(name.count(QStringLiteral("%d")));
    // Turning the spin box off also resets it to -1.
    auto valueBox = [this](bool on) {
        if (!on)
            mSpinVariable1->setValue(-1);
        mSpinVariable1->setEnabled(on);
    };
    auto guidBox = [this](int table) {
        Util::FillComboBoxWithGuidTable(mComboDataGuid, table, true);
        mComboDataGuid->setCurrentIndex(mComboDataGuid->count() > 0 ? 0 : -1);
        mComboDataGuid->setEnabled(true);
    };
    switch (mFeatureType) {
    case DFeatureInfo::kFeatureFeat: {
        guidBox(kTableInfoFeat);
        // The feat whose name matches the feature's is preselected, or else the first one.
        const int same = mComboDataGuid->findText(name);
        mComboDataGuid->setCurrentIndex(same >= 0 ? same : (mComboDataGuid->count() > 0 ? 0 : -1));
        Off(mComboVariable1);
        Off(mComboVariable2);
        valueBox(false);
        break;
    }
    case DFeatureInfo::kFeatureFeatPoint:
    case DFeatureInfo::kFeatureNoParameter:
        Off(mComboDataGuid);
        Off(mComboVariable1);
        Off(mComboVariable2);
        valueBox(false);
        break;
    case DFeatureInfo::kFeatureWeapon:
    case DFeatureInfo::kFeatureLanguage:
        guidBox(mFeatureType == DFeatureInfo::kFeatureWeapon ? kTableInfoWeapons : kTableInfoLanguage);
        Off(mComboVariable1);
        Off(mComboVariable2);
        valueBox(false);
        break;
    case DFeatureInfo::kFeatureDomains:
        // The null-GUID domain stands for "a number of domains".
        Util::FillComboBoxWithGuidTable(mComboDataGuid, kTableInfoDomain, false);
        mComboDataGuid->setCurrentIndex(mComboDataGuid->count() > 0 ? 0 : -1);
        mComboDataGuid->setEnabled(true);
        Off(mComboVariable1);
        Off(mComboVariable2);
        mSpinVariable1->setEnabled(true);
        break;
    case DFeatureInfo::kFeatureSize:
        Util::FillComboWithTable(mComboDataGuid, kTableInfoSize, 0, kMaxId, FCString("ID"), FCString());
        mComboDataGuid->setEnabled(true);
        Off(mComboVariable1);
        Off(mComboVariable2);
        valueBox(false);
        break;
    case DFeatureInfo::kFeatureVariable:
        Off(mComboDataGuid);
        FillVariables(mComboVariable1);
        mComboVariable1->setEnabled(true);
        Off(mComboVariable2);
        valueBox(false);
        break;
    case DFeatureInfo::kFeatureSpecialAttack:
    case DFeatureInfo::kFeatureSpecialAttackModifier:
    case DFeatureInfo::kFeatureSpecialQuality:
    case DFeatureInfo::kFeatureSpecialQualityModifier:
        guidBox(mFeatureType == DFeatureInfo::kFeatureSpecialAttack || mFeatureType == DFeatureInfo::kFeatureSpecialAttackModifier
                    ? kTableInfoRaceSpecialAttack
                    : kTableInfoRaceSpecialQuality);
        Off(mComboVariable1);
        Off(mComboVariable2);
        // Enables the spin box when the chosen entry's text takes a number.
        slot_DataChanged(-1);
        break;
    case DFeatureInfo::kFeatureNaturalAttack:
        guidBox(kTableTypesRaceAttack);
        // Combo 1 is the dice count from 1 to 99, combo 2 the die type, and the spin box the
        // number of attacks; slot_add packs all three into Data.
        Util::FillComboWithRange(mComboVariable1, 1, 99);
        mComboVariable1->setCurrentIndex(0);
        mComboVariable1->setEnabled(true);
        Util::FillComboWithTable(mComboVariable2, kTableTypesDice, 0, kMaxId, FCString("Id"), FCString());
        mComboVariable2->setEnabled(true);
        mSpinVariable1->setEnabled(true);
        slot_DataChanged(-1);
        break;
    case DFeatureInfo::kFeatureSpeed:
        Util::FillComboWithTable(mComboDataGuid, kTableInfoSpeed, 0, kMaxId, FCString("ID"), FCString());
        mComboDataGuid->setEnabled(true);
        Off(mComboVariable2);
        mSpinVariable1->setEnabled(true);
        // This decides whether combo 1 offers the flying modifiers.
        slot_DataChanged(-1);
        break;
    case DFeatureInfo::kFeatureSkill: {
        Util::ListBox(mComboDataGuid)->clear();
        Util::AddSkillItems(Util::ListBox(mComboDataGuid));
        // Skills are listed alphabetically; slot_add reads the item itself to take its sub-skill
        // GUID.
        Util::ListBox(mComboDataGuid)->sortItems(Qt::AscendingOrder);
        mComboDataGuid->setCurrentIndex(mComboDataGuid->count() > 0 ? 0 : -1);
        mComboDataGuid->setEnabled(true);
        slot_DataChanged(-1);
        Off(mComboVariable1);
        Off(mComboVariable2);
        mSpinVariable1->setEnabled(true);
        break;
    }
    case DFeatureInfo::kFeatureDynamicGroup:
        guidBox(kTableInfoDynamicFeatureGroups);
        Off(mComboVariable1);
        Off(mComboVariable2);
        mSpinVariable1->setEnabled(true);
        break;
    // Other types enable variable combos by the name's "%d" count: none for 0, the first for 1,
    // both for 2 or more.
    default:
        Off(mComboDataGuid);
        FillVariables(mComboVariable1);
        mComboVariable1->setEnabled(n >= 1);
        if (n < 1)
            Off(mComboVariable1);
        FillVariables(mComboVariable2);
        mComboVariable2->setEnabled(n >= 2);
        if (n < 2)
            Off(mComboVariable2);
        valueBox(false);
        break;
    }
    // Add is enabled for every feature that was found.
    mAddButton->setEnabled(true);
}

void ClassFeature::slot_DataChanged(int index)
{
    if (mFeatureType == DFeatureInfo::kFeatureSpeed) {
        // Only flying offers modifiers in combo 1; for other speeds it is off, so slot_add packs
        // modifier 0.
        if (Util::GetCurrentItemData(mComboDataGuid) == DSpeedTypeInfo::kSpeedFly) {
            Util::FillComboWithTable(mComboVariable1, kTableTypesSpeed, 0, kMaxId, FCString("ID"), FCString());
            mComboVariable1->setEnabled(true);
        } else {
            Off(mComboVariable1);
        }
        return;
    }
    slot_VarChanged(index);
}

void ClassFeature::slot_VarChanged(int)
{
    switch (mFeatureType) {
    case DFeatureInfo::kFeatureFeat:
    case DFeatureInfo::kFeatureLanguage:
    case DFeatureInfo::kFeatureSpeed:
    case DFeatureInfo::kFeatureNaturalAttack: return;
    case DFeatureInfo::kFeatureDomains:
        if (!Util::GetCurrentItemGuid(mComboDataGuid).isNull())
            mSpinVariable1->setValue(-1);
        return;
    case DFeatureInfo::kFeatureSpecialAttack:
    case DFeatureInfo::kFeatureSpecialQuality:
    case DFeatureInfo::kFeatureSpecialAttackModifier:
    case DFeatureInfo::kFeatureSpecialQualityModifier: {
        // The spin box is on only when the chosen entry's text has "%d", and it is reset to -1
        // whenever that changes.
        const bool on = mComboDataGuid->currentText().contains(QStringLiteral("%d"));
        if (on != mSpinVariable1->isEnabled()) {
            mSpinVariable1->setEnabled(on);
            mSpinVariable1->setValue(-1);
        }
        return;
    }
    default:
        // Picking a variable clears the spin value, because a row holds one or the other.
        if (mComboVariable1->currentIndex() >= 0 && Util::GetCurrentItemData(mComboVariable1) != -1)
            mSpinVariable1->setValue(-1);
        return;
    }
}

void ClassFeature::valueChanged(int value)
{
    // A value of -1 is the reset value, so the resets made by the other slots do not set off
    // changes in return.
    if (value == -1)
        return;
    switch (mFeatureType) {
    case DFeatureInfo::kFeatureFeat:
    case DFeatureInfo::kFeatureLanguage:
    case DFeatureInfo::kFeatureVariable: return;
    case DFeatureInfo::kFeatureDomains: {
        // Entering a domain count selects the null-GUID entry, the "number of domains" choice.
        const int none = Util::GetIndexOfItemWithGuid(mComboDataGuid, QUuid());
        if (none >= 0)
            mComboDataGuid->setCurrentIndex(none);
        return;
    }
    default: {
        // Entering a value selects the -1 entry of combo 1 when it is enabled.
        const int none = Util::GetIndexOfItemWithData(mComboVariable1, -1);
        if (none >= 0 && mComboVariable1->isEnabled())
            mComboVariable1->setCurrentIndex(none);
        return;
    }
    }
}

void ClassFeature::slot_selected(QTreeWidgetItem* item) { mRemoveButton->setEnabled(item != nullptr); }

void ClassFeature::slot_add()
{
    QUuid dataGuid;
    int data = -1;
    int var1 = -1;
    int var2 = -1;
    // Only enabled widgets are read; the others keep -1 or a null GUID.
    if (mComboDataGuid->isEnabled()) {
        switch (mFeatureType) {
        case DFeatureInfo::kFeatureSize: data = Util::GetCurrentItemData(mComboDataGuid); break;
        case DFeatureInfo::kFeatureSpeed: dataGuid = PackSpeed(Util::GetCurrentItemData(mComboDataGuid), 0); break;
        case DFeatureInfo::kFeatureSkill: {
            auto* skill = dynamic_cast<SkillListBoxItem*>(Util::ListBox(mComboDataGuid)->item(mComboDataGuid->currentIndex()));
            if (skill != nullptr)
                dataGuid = skill->GetSubSkillGuid().isNull() ? skill->GetSkillGuid() : skill->GetSubSkillGuid();
            break;
        }
        default: dataGuid = Util::GetCurrentItemGuid(mComboDataGuid); break;
        }
    }
    if (mComboVariable1->isEnabled()) {
        // For speeds, the modifier goes into the GUID's data2 rather than Var1.
        if (mFeatureType == DFeatureInfo::kFeatureSpeed)
            dataGuid = PackSpeed(int(dataGuid.data1), Util::GetCurrentItemData(mComboVariable1));
        else
            var1 = Util::GetCurrentItemData(mComboVariable1);
    }
    if (mComboVariable2->isEnabled())
        var2 = Util::GetCurrentItemData(mComboVariable2);
    if (mSpinVariable1->isEnabled())
        data = mSpinVariable1->value();
    if (mFeatureType == DFeatureInfo::kFeatureNaturalAttack) {
        // For example, 2 attacks, 3 dice and die id 6 give 2*10000 + 3*100 + 6 = 20306; the
        // variables are then cleared.
        data = data * 10000 + var1 * 100 + var2;
        var1 = var2 = -1;
    }
    const QString sql = QStringLiteral("INSERT INTO %1\n([ClassId],[Level],[FeatureId],[Data],[DataGuid],[Notes],[Var1],[Var2])\n"
                                       "VALUES(?,?,?,?,?,'',?,?)")
                            .arg(T(kTableInfoClassFeatures));
    // The row is written at once with empty Notes, and the list is re-read from the database.
    Execute({sql, {mClassGuid, mSpinLevel->value(), Util::GetCurrentItemGuid(mFeature), data, dataGuid, var1, var2}});
    UpdateList();
}

void ClassFeature::slot_remove()
{
    // Remove is disabled first; UpdateList turns it back on only if a current item remains.
    mRemoveButton->setEnabled(false);
    auto* row = dynamic_cast<ClassFeatureItem*>(mFeatureList->currentItem());
    if (row == nullptr)
        return;
    // Exactly the row shown: every column in the condition, and one of identical rows.
    const QString F = T(kTableInfoClassFeatures);
    const QString sql =
        QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT rowid FROM %1 WHERE ([ClassId]=?) AND ([FeatureId]=?)"
                       " AND ([Level]=?) AND ([Data]=?) AND ([DataGuid]=?) AND ([Var1]=?) AND ([Var2]=?)"
                       " AND (IFNULL([Notes],'')=?) LIMIT 1)")
            .arg(F);
    Execute(
        {sql,
         {mClassGuid, row->mFeatureGuid, row->mLevel, row->mData, row->mDataGuid, row->mVar1, row->mVar2, QString(row->mNotes)}});
    UpdateList();
}
