/*
 * Shows a character's initiative, saving throws, armour class, attacks and speeds, and writes user
 * adjustments back through DHandBook. SetCharacter fills every section. HandleChanges refreshes
 * only the sections whose change flags are set, recomputes the stored figures when any flag is
 * set, and always redraws attacks before clearing the flags. The page fills its spin boxes with
 * signals blocked, so only an edit by the user writes a value back and emits dataChanged.
 * ShowDetails lists magic bonuses and nonzero variables in a modal dialog; that dialog's remove
 * callback counts removals, and a nonzero count reloads the page.
 */
#include "editor/character/CharStatsFrame.h"

#include "System/FCGuid.h"
#include "System/UIListItems.h"
#include "editor/character/CharPages.h"
#include "core/character/DCharacter.h"
#include "core/character/DChosenSpeed.h"
#include "editor/common/Details.h"
#include "core/database/DDatabase.h"
#include "core/database/DSimpleInfo.h"
#include "core/records/Class.h"
#include "core/records/DClassInfo.h"
#include "core/records/DMagicBonus.h"
#include "core/records/DVariable.h"
#include "core/rules/DHandBook.h"
#include "core/rules/DHelp.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>

namespace {
// What a removed magic bonus may have changed, short of everything.
constexpr DCharacter::Changes kChangeBonusRemoved =
    DCharacter::kChangeAbilities | DCharacter::kChangeArmorClass | DCharacter::kChangeEncumbrance | DCharacter::kChangeSaves |
    DCharacter::kChangeAttacks | DCharacter::kChangeHitPoints | DCharacter::kChangeInitiative;

QString StatsNumber(int value) { return QString::number(value); }

// Blocking signals keeps a refresh from firing valueChanged, which would call UserValueChanged,
// write the same value back and emit dataChanged for an edit nobody made.
void SetUser(QSpinBox* box, int value)
{
    const QSignalBlocker blocker(box);
    box->setValue(value);
}

// A name of a lookup row by id, or an empty text when there is none.
QString NameById(int table, int id)
{
    DSimpleInfo info;
    return DDatabase::GetInfo(table, id, &info) ? QString(info.GetInfoName()) : QString();
}

// Same lookup as NameById, but keyed by a guid; the result is empty when DDatabase::GetInfo finds
// no row.
QString NameByGuid(int table, const QUuid& guid)
{
    DSimpleInfo info;
    return DDatabase::GetInfo(table, guid, &info) ? QString(info.GetInfoName()) : QString();
}

// A missing lookup name is shown as "?" instead of a blank cell.
QString OrUnknown(const QString& name) { return name.isEmpty() ? QStringLiteral("?") : name; }

QString StatsTr(const char* text) { return QCoreApplication::translate("CharStatsFrame", text); }

CharFrame* MakeStatsPage(QWidget* parent) { return new CharStatsFrame(parent); }
// Registers the page factory under kStats during static initialisation; the boolean is kept only
// so that this call runs.
const bool gStatsRegistered = CharPages::Register(CharPages::kStats, &MakeStatsPage);
} // namespace

CharStatsFrame::CharStatsFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : CharStatsFrameBase(parent, name, flags)
{
    Q_UNUSED(gStatsRegistered);
    connect(mInitUser, &QSpinBox::valueChanged, this, &CharStatsFrame::UserInitChanged);
    connect(mSaveUserFort, &QSpinBox::valueChanged, this, &CharStatsFrame::UserFortChanged);
    connect(mSaveUserRef, &QSpinBox::valueChanged, this, &CharStatsFrame::UserRefChanged);
    connect(mSaveUserWill, &QSpinBox::valueChanged, this, &CharStatsFrame::UserWillChanged);
    connect(mUserAC, &QSpinBox::valueChanged, this, &CharStatsFrame::UserACChanged);
    connect(mShowMonkUnarmed, &QCheckBox::toggled, this, &CharStatsFrame::ShowMonkUnarmedToggled);
    connect(mDetailsButton, &QPushButton::clicked, this, &CharStatsFrame::ShowDetails);
    // In game style 1 the check box stands for flurry of blows, matching UpdateAttacks, which
    // reads the monk flurry level in that style.
    if (DDatabase::gameStyle == 1)
        mShowMonkUnarmed->setText(StatsTr("&Show Flurry of Blows"));
}

void CharStatsFrame::SetCharacter(DCharacter* character)
{
    CharFrame::SetCharacter(character);
    // With no character the base call still runs and the page is marked up to date, but the
    // widgets keep whatever they showed before.
    if (mCharacter != nullptr) {
        UpdateInitiative();
        UpdateSavingThrows();
        UpdateArmorClass();
        UpdateAttacks();
        UpdateSpeeds();
    }
    SetNeedsUpdate(false);
}

void CharStatsFrame::HandleChanges()
{
    if (mCharacter == nullptr)
        return;
    const DCharacter::Changes flags = GetChangeFlags();
    // Each section is redrawn only when its flag is set; armour class is also redrawn on ability
    // changes, since one of its columns is the ability part.
    if (flags.testAnyFlag(DCharacter::kChangeInitiative))
        UpdateInitiative();
    if (flags.testAnyFlag(DCharacter::kChangeSaves))
        UpdateSavingThrows();
    if (flags.testAnyFlags(DCharacter::kChangeArmorClass | DCharacter::kChangeAbilities))
        UpdateArmorClass();
    if (flags.testAnyFlag(DCharacter::kChangeEncumbrance))
        UpdateSpeeds();
    // Any flag at all makes DHandBook recompute the stored initiative, all three saves and armour
    // class, after which the saves are drawn again from the new values.
    if (flags) {
        DHandBook::ComputeAndSetInitiative(mCharacter);
        DHandBook::ComputeAndSetSavingThrows(mCharacter, kSaveFortitude);
        DHandBook::ComputeAndSetSavingThrows(mCharacter, kSaveReflex);
        DHandBook::ComputeAndSetSavingThrows(mCharacter, kSaveWill);
        DHandBook::ComputeAndSetArmorClass(mCharacter);
        UpdateSavingThrows();
    }
    // Attacks are redrawn on every call whatever the flags; clearing the flags afterwards means
    // the next call sees only changes made after this one.
    UpdateAttacks();
    ClearChangeFlags();
}

int CharStatsFrame::GetHelpId()
{
    // A character with info flag 1 gets a different frame help id from other characters.
    const bool monster = mCharacter != nullptr && mCharacter->HasInfoFlag(1);
    return DHelp::GetFrameHelpId(monster ? 43 : 1);
}

void CharStatsFrame::UpdateInitiative()
{
    DInitiativeValues values;
    DHandBook::GetInitiativeValues(mCharacter, values);
    // The total is the character's stored stat, while the parts come from GetInitiativeValues.
    mInit->setText(StatsNumber(mCharacter->GetCharacterStat(kStatInitiative)));
    mInitMod->setText(StatsNumber(values.ability));
    mInitFeats->setText(StatsNumber(values.feat));
    mInitMagic->setText(StatsNumber(values.magic));
    SetUser(mInitUser, values.user);
}

void CharStatsFrame::UpdateSavingThrows()
{
    struct Row
    {
        QLabel* total;
        QLabel* base;
        QLabel* mod;
        QLabel* race;
        QLabel* magic;
        QLabel* misc;
        QSpinBox* user;
    };
    // Rows are in save order Fortitude, Reflex, Will, so index save selects both the row and the
    // stat kStatFortitude + save; this relies on the three save stats being consecutive.
    const Row rows[] = {
        {mSaveFort, mSaveBaseFort, mSaveModFort, mSaveRaceFort, mSaveMagicFort, mSaveMiscFort, mSaveUserFort},
        {mSaveRef, mSaveBaseRef, mSaveModRef, mSaveRaceRef, mSaveMagicRef, mSaveMiscRef, mSaveUserRef},
        {mSaveWill, mSaveBaseWill, mSaveModWill, mSaveRaceWill, mSaveMagicWill, mSaveMiscWill, mSaveUserWill},
    };
    for (int save = 0; save < kSaveTypeCount; ++save) {
        DSavingThrowValues values;
        mCharacter->GetSavingThrowValues(save, values);
        const Row& row = rows[save];
        row.total->setText(StatsNumber(mCharacter->GetCharacterStat(kStatFortitude + save)));
        row.base->setText(StatsNumber(values.base));
        row.mod->setText(StatsNumber(values.ability));
        row.race->setText(StatsNumber(values.race));
        row.magic->setText(StatsNumber(values.magic));
        // The misc column is feat plus familiar plus feature plus epic, summed in qint64 so the
        // sum itself cannot overflow, then passed through DSaturate. For example, feat 2, familiar
        // 0, feature 1 and epic 0 shows 3.
        row.misc->setText(StatsNumber(DSaturate(qint64(values.feat) + values.familiar + values.feature + values.epic)));
        SetUser(row.user, values.user);
    }
}

void CharStatsFrame::UpdateArmorClass()
{
    DACValues values;
    DHandBook::GetArmorClassValues(mCharacter, values);
    mAC->setText(StatsNumber(mCharacter->GetCharacterStat(kStatArmorClass)));
    mBaseAC->setText(StatsNumber(values.base));
    mNaturalAC->setText(StatsNumber(values.natural));
    mModAC->setText(StatsNumber(values.ability));
    // The armour column is armour plus shield. The misc column adds size, feature, class bonus and
    // defense, summed in 64 bits the same way as the saves.
    mArmorAC->setText(StatsNumber(DSaturate(qint64(values.armor) + values.shield)));
    mMagicAC->setText(StatsNumber(values.magic));
    mMiscAC->setText(StatsNumber(DSaturate(qint64(values.size) + values.feature + values.classBonus + values.defense)));
    SetUser(mUserAC, values.user);
    int touch = 0;
    int flatFooted = 0;
    // Touch and flat-footed armour class come from a separate DHandBook call that fills both
    // outputs.
    DHandBook::GetTouchAndFlatFootedArmorClass(mCharacter, touch, flatFooted);
    mTouchAC->setText(StatsNumber(touch));
    mFlatFootedAC->setText(StatsNumber(flatFooted));
}

void CharStatsFrame::UpdateAttacks()
{
    struct Row
    {
        QLabel* total;
        QLabel* base;
        QLabel* mod;
        QLabel* size;
        QLabel* misc;
        QLabel* text;
    };
    const Row rows[] = {{mMelee, mMeleeBase, mMeleeMod, mMeleeSize, mMeleeMisc, mMeleeAttack},
                        {mRanged, mRangedBase, mRangedMod, mRangedSize, mRangedMisc, mRangeAttack}};
    // Range 0 is melee and range 1 is ranged, matching the order of rows; only the total is shown
    // with a sign.
    for (int range = 0; range < 2; ++range) {
        DAttackValues values;
        const int total = DHandBook::GetAttackValues(mCharacter, range, values);
        const Row& row = rows[range];
        row.total->setText(FCString::numberWithSign(total));
        row.base->setText(StatsNumber(values.base));
        row.mod->setText(StatsNumber(values.abilityModifier));
        row.size->setText(StatsNumber(values.size));
        row.misc->setText(StatsNumber(DSaturate(qint64(values.misc) + values.armorPenalty + values.epic)));
        FCString text;
        // The monk unarmed or flurry form is asked for only on the melee row, and only while the
        // check box is ticked.
        DHandBook::BuildAttackString(mCharacter, range, range == 0 && mShowMonkUnarmed->isChecked(), text, false);
        row.text->setText(text);
    }
    // The check box is shown only when this monk value is nonzero. In game style 1 the value is
    // the monk level for the flurry variable; otherwise it is the character's monk base attack
    // variable.
    const int monk = DDatabase::gameStyle == 1 ? DHandBook::CharacterMonkLevel(mCharacter, DCharacter::kVariableMonkFlurry)
                                               : mCharacter->GetVariable(DCharacter::kVariableMonkBaseAttack);
    mShowMonkUnarmed->setVisible(monk != 0);
}

void CharStatsFrame::UpdateSpeeds()
{
    // The list is rebuilt from scratch each time, and null entries in the speed array are skipped.
    mSpeedList->clear();
    FCPointerArray<DChosenSpeed>& speeds = mCharacter->GetSpeedArray();
    for (int i = 0; i < speeds.GetSize(); ++i)
        if (DChosenSpeed* speed = speeds.GetAt(i))
            mSpeedList->addItem(new UIListBoxItem(speed->GetSpeedDescription()));
}

void CharStatsFrame::UserValueChanged(int stat, int value)
{
    // Edits made while no character is loaded are dropped.
    if (mCharacter == nullptr)
        return;
    DHandBook::SetCharacterUserValue(mCharacter, DCharStatType(stat), value);
    emit dataChanged();
}

void CharStatsFrame::UserInitChanged(int value) { UserValueChanged(kStatUserInitiative, value); }
void CharStatsFrame::UserFortChanged(int value) { UserValueChanged(kStatUserFortitude, value); }
// Reflex and Will user stats are taken to follow kStatUserFortitude in order, just as the save
// rows use kStatFortitude + save.
void CharStatsFrame::UserRefChanged(int value) { UserValueChanged(kStatUserFortitude + 1, value); }
void CharStatsFrame::UserWillChanged(int value) { UserValueChanged(kStatUserFortitude + 2, value); }
void CharStatsFrame::UserACChanged(int value) { UserValueChanged(kStatUserArmor, value); }

// Toggling only redraws attacks; nothing is stored on the character.
void CharStatsFrame::ShowMonkUnarmedToggled(bool)
{
    if (mCharacter != nullptr)
        UpdateAttacks();
}

void CharStatsFrame::ShowDetails()
{
    if (mCharacter == nullptr)
        return;
    const bool monster = mCharacter->HasInfoFlag(1);
    // The dialog receives this page together with the static RemoveMagicBonusDetail, which it uses
    // to remove a chosen row.
    Details dialog(this, "Details", true, 0x1b0, monster ? 7 : 1, this, &CharStatsFrame::RemoveMagicBonusDetail);
    dialog.resize(530, 245);
    QTreeWidget* list = dialog.mDetailsList;
    list->setColumnCount(5);
    list->setHeaderLabels({StatsTr("Modifier"), StatsTr("Type"), StatsTr("Bonus"), StatsTr("Applied"), StatsTr("Source")});
    list->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    list->headerItem()->setTextAlignment(3, Qt::AlignCenter);

    FCPointerArray<DMagicBonus>& bonuses = mCharacter->GetMagicBonusArray();
    for (int i = 0; i < bonuses.GetSize(); ++i) {
        DMagicBonus* bonus = bonuses.GetAt(i);
        if (bonus == nullptr)
            continue;
        auto* row = new UIListViewItem(list);
        // The row keeps the bonus's index in the magic bonus array; variable rows below get -1,
        // which the remove callback rejects.
        row->SetData(i);
        QString modifier = OrUnknown(NameById(212, int(bonus->GetModifyType())));
        QUuid targetGuid;
        int targetId = -1;
        // Modify type 0 names its target by guid, while types 2 and 6 name it by id; any other
        // type shows no target. For example, a type 2 bonus with target data 4 shows its modifier
        // name followed by the name of row 4 in parentheses.
        if (bonus->GetModifyType() == 0)
            targetGuid = bonus->GetTargetGuid();
        else if (bonus->GetModifyType() == 2 || bonus->GetModifyType() == 6)
            targetId = bonus->GetTargetData();
        if (!targetGuid.isNull())
            modifier += QStringLiteral(" (") + OrUnknown(NameByGuid(10, targetGuid)) + QLatin1Char(')');
        else if (targetId >= 0)
            modifier += QStringLiteral(" (") + OrUnknown(NameById(152, targetId)) + QLatin1Char(')');
        row->setText(0, modifier);
        QString type = NameById(205, int(bonus->GetBonusType()));
        if (type.isEmpty())
            type = int(bonus->GetBonusType()) == 0 ? StatsTr("None") : QStringLiteral("?");
        row->setText(1, type);
        row->setText(2, StatsNumber(bonus->GetBonus()));
        row->setTextAlignment(2, Qt::AlignCenter);
        row->setText(3, bonus->GetIsApplied() ? StatsTr("yes") : StatsTr("no"));
        row->setTextAlignment(3, Qt::AlignCenter);
        const int source = int(bonus->GetSourceItemType());
        QString sourceText;
        // Sources 17 and 19 get their own text. Any other source is looked up by number; when that
        // fails, its negation is looked up as a variable, so source -5 is shown as variable 5.
        if (source == 17) {
            sourceText = StatsTr("Racial");
        } else if (source == 19) {
            const DClassInfo* info = Class::getInfo(bonus->GetClassGuid());
            sourceText =
                StatsTr("Class:") + (info != nullptr ? QString(info->GetClassFullName()) : toODBCString(bonus->GetClassGuid()));
        } else {
            sourceText = NameById(119, source);
            if (sourceText.isEmpty()) {
                const QString variable = NameById(218, -source);
                sourceText = variable.isEmpty() ? QStringLiteral("?") : StatsTr("Variable:") + variable;
            }
        }
        row->setText(4, sourceText);
    }
    FCPointerArray<DVariable>& variables = mCharacter->GetVariableArray();
    for (int i = 0; i < variables.GetSize(); ++i) {
        DVariable* variable = variables.GetAt(i);
        // Variables with a zero value are left out of the list.
        if (variable == nullptr || variable->GetValue() == 0)
            continue;
        auto* row = new UIListViewItem(list);
        row->SetData(-1);
        row->setText(0, OrUnknown(NameById(218, variable->GetId())));
        row->setText(2, StatsNumber(variable->GetValue()));
        row->setTextAlignment(2, Qt::AlignCenter);
        row->setText(4, StatsTr("Variable"));
    }

    // The counter is reset before the dialog opens, so it counts only removals made in this
    // dialog.
    mBonusesRemoved = 0;
    dialog.exec();
    // A removed bonus is an edit of the document: the figures it touched are shown again.
    if (mBonusesRemoved > 0 && mCharacter != nullptr) {
        // The flag is added before HandleHasChanged so that handler sees which figures changed;
        // SetCharacter then redraws every section.
        mCharacter->AddChangeFlag(kChangeBonusRemoved);
        mCharacter->HandleHasChanged();
        SetCharacter(mCharacter);
        emit dataChanged();
    }
}

// Recovers the page from owner and the bonus index from the row's data. Rows whose index is
// outside 0 to 9999, past the end of the array or on a null entry are ignored; this covers the
// variable rows at -1.
void CharStatsFrame::RemoveMagicBonusDetail(QWidget* owner, QTreeWidgetItem* row)
{
    auto* page = qobject_cast<CharStatsFrame*>(owner);
    const auto* item = dynamic_cast<const UIItemBase*>(row);
    if (page == nullptr || item == nullptr || page->mCharacter == nullptr)
        return;
    const int index = item->GetData();
    if (index < 0 || index > 9999)
        return;
    FCPointerArray<DMagicBonus>& bonuses = page->mCharacter->GetMagicBonusArray();
    if (index >= bonuses.GetSize() || bonuses.GetAt(index) == nullptr)
        return;
    DMagicBonus* bonus = bonuses.GetAt(index);
    // The removal may free the array's element while the rules engine still compares with it.
    bonus->Retain();
    const FCRef<DMagicBonus> held(bonus);
    DHandBook::HandleMagicBonus(page->mCharacter, bonus, false);
    // ShowDetails reads this count after the dialog closes to decide whether to reload the page.
    ++page->mBonusesRemoved;
}
