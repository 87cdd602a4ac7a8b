/*
 * Builds and runs the race's companion page, which the page registry creates on demand under the
 * companion kind. Its General tab is a checklist of companion kinds the race allows; checking or
 * unchecking writes to the race and refreshes the kind combo and which tabs are enabled. The
 * Restrictions tab adds rules per allowed kind (alignment, class level or feat) stored as target
 * data, and the Familiar Bonuses tab adds skill, feature or other bonuses. Both lists keep each
 * row's index in the race's array as its data, so removing one rebuilds the whole list from the
 * race. SetRace fills everything only when the page is marked as needing an update, and each
 * change emits dataChanged.
 */
#include "editor/race/RaceFamiliarFrame.h"

#include "System/FCGuid.h"
#include "System/UIListItems.h"
#include "core/character/DFamiliarBonus.h"
#include "core/character/DRace.h"
#include "editor/common/ComboRows.h"
#include "editor/common/SkillListBoxItem.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/database/DSimpleInfo.h"
#include "core/odbc/Odbc.h"
#include "editor/race/RacePageRows.h"
#include "editor/race/RaceWindowFrame.h"
#include "core/records/DAlignmentInfo.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DTargetData.h"
#include "core/records/Feat.h"
#include "core/rules/DHelp.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

using namespace RacePageRows;

namespace {

QString FamiliarTr(const char* text) { return QCoreApplication::translate("RaceFamiliarFrameBase", text); }

RaceFrame* MakeFamiliarPage(QWidget* parent) { return new RaceFamiliarFrame(parent); }

// Initialised at namespace scope, so the factory is registered with RacePages before main runs.
const bool gFamiliarRegistered = RacePages::Register(RacePages::kCompanion, &MakeFamiliarPage);

// Companion kind 0: the familiar, whose bonuses the third tab edits.
constexpr int kCompanionFamiliar = 0;

QPushButton* FamiliarButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QComboBox* FamiliarCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setMinimumWidth(120);
    return combo;
}

} // namespace

// Only builds the three tabs and their widgets; RaceFamiliarFrame connects and fills them.
RaceFamiliarFrameBase::RaceFamiliarFrameBase(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : RaceFrame(parent, name, flags)
{
    if (name == nullptr)
        setObjectName(QStringLiteral("RaceFamiliarFrameBase"));
    resize(595, 365);
    mFamiliarFrame = new QTabWidget(this);
    mFamiliarFrame->setObjectName(QStringLiteral("mFamiliarFrame"));

    // General.
    auto* general = new QWidget(mFamiliarFrame);
    mAllowedCompanions = new QTreeWidget(general);
    mAllowedCompanions->setObjectName(QStringLiteral("mAllowedCompanions"));
    mAllowedCompanions->setHeaderLabels({FamiliarTr("Companion")});
    mAllowedCompanions->setRootIsDecorated(false);
    auto* generalLayout = new QVBoxLayout(general);
    generalLayout->addWidget(mAllowedCompanions);
    mFamiliarFrame->addTab(general, FamiliarTr("General"));

    // Restrictions.
    auto* restrictions = new QWidget(mFamiliarFrame);
    mCompanionType = FamiliarCombo(restrictions, "mCompanionType");
    mRestrictionType = FamiliarCombo(restrictions, "mRestrictionType");
    mRestrictionGuid = FamiliarCombo(restrictions, "mRestrictionGuid");
    mRestrictionGuid->setMinimumWidth(160);
    mRestrictionData = new QSpinBox(restrictions);
    mRestrictionData->setObjectName(QStringLiteral("mRestrictionData"));
    // A placeholder range; RestrictionTypeChanged resets it to the database's maximum character
    // level for class-level rules.
    mRestrictionData->setRange(1, 99);
    mAddRestrictionButton = FamiliarButton(restrictions, "mAddRestrictionButton", FamiliarTr("&Add"));
    mRemoveRestrictionButton = FamiliarButton(restrictions, "mRemoveRestrictionButton", FamiliarTr("&Remove"));
    mClearAllRestrictionButton = FamiliarButton(restrictions, "mClearAllRestrictionButton", FamiliarTr("&Clear All"));
    // Ids 0 to 2 are add, remove and clear all, the ids PerformAction2 handles.
    mActionButtonGroup2 = new QButtonGroup(this);
    mActionButtonGroup2->setObjectName(QStringLiteral("mActionButtonGroup2"));
    mActionButtonGroup2->addButton(mAddRestrictionButton, 0);
    mActionButtonGroup2->addButton(mRemoveRestrictionButton, 1);
    mActionButtonGroup2->addButton(mClearAllRestrictionButton, 2);
    mRestrictionList = new QTreeWidget(restrictions);
    mRestrictionList->setObjectName(QStringLiteral("mRestrictionList"));
    mRestrictionList->setHeaderLabels({FamiliarTr("Type"), FamiliarTr("Restriction")});
    mRestrictionList->setRootIsDecorated(false);
    mRestrictionList->setAllColumnsShowFocus(true);
    auto* choices = new QVBoxLayout;
    choices->addWidget(mCompanionType);
    choices->addWidget(mRestrictionType);
    choices->addWidget(mRestrictionGuid);
    choices->addWidget(mRestrictionData);
    auto* restrictionButtons = new QHBoxLayout;
    restrictionButtons->addWidget(mAddRestrictionButton);
    restrictionButtons->addWidget(mRemoveRestrictionButton);
    restrictionButtons->addWidget(mClearAllRestrictionButton);
    choices->addLayout(restrictionButtons);
    choices->addStretch(1);
    auto* restrictionLayout = new QHBoxLayout(restrictions);
    restrictionLayout->addLayout(choices);
    restrictionLayout->addWidget(mRestrictionList, 1);
    mFamiliarFrame->addTab(restrictions, FamiliarTr("Restrictions"));

    // Familiar Bonuses.
    auto* bonuses = new QWidget(mFamiliarFrame);
    mBonus = new QSpinBox(bonuses);
    mBonus->setObjectName(QStringLiteral("mBonus"));
    mBonus->setPrefix(QStringLiteral("+"));
    // Bonus amounts run from +1 to +16, the prefix showing the sign.
    mBonus->setRange(1, 16);
    mBonus->setValue(1);
    mBonusType = FamiliarCombo(bonuses, "mBonusType");
    mTargetType = FamiliarCombo(bonuses, "mTargetType");
    mTargetType->setMinimumWidth(200);
    mVar = new QSpinBox(bonuses);
    mVar->setObjectName(QStringLiteral("mVar"));
    // The number for a feature whose text takes one; TargetTypeChanged and BonusTypeChanged decide
    // when it is enabled.
    mVar->setRange(0, 99);
    mAddButton = FamiliarButton(bonuses, "mAddButton", FamiliarTr("&Add"));
    mRemoveButton = FamiliarButton(bonuses, "mRemoveButton", FamiliarTr("&Remove"));
    mClearAllButton = FamiliarButton(bonuses, "mClearAllButton", FamiliarTr("&Clear All"));
    // Ids 0 to 2 are add, remove and clear all for the bonus list, handled by PerformAction.
    mActionButtonGroup = new QButtonGroup(this);
    mActionButtonGroup->setObjectName(QStringLiteral("mActionButtonGroup"));
    mActionButtonGroup->addButton(mAddButton, 0);
    mActionButtonGroup->addButton(mRemoveButton, 1);
    mActionButtonGroup->addButton(mClearAllButton, 2);
    mToList = new QTreeWidget(bonuses);
    mToList->setObjectName(QStringLiteral("mToList"));
    mToList->setHeaderLabels({FamiliarTr("Bonus"), FamiliarTr("To")});
    mToList->setRootIsDecorated(false);
    mToList->setAllColumnsShowFocus(true);
    mToList->setColumnWidth(0, 60);
    auto* values = new QHBoxLayout;
    values->addWidget(mBonus);
    values->addWidget(mBonusType);
    values->addWidget(mTargetType, 1);
    values->addWidget(mVar);
    auto* bonusButtons = new QHBoxLayout;
    bonusButtons->addWidget(mAddButton);
    bonusButtons->addWidget(mRemoveButton);
    bonusButtons->addWidget(mClearAllButton);
    bonusButtons->addStretch(1);
    auto* bonusLayout = new QVBoxLayout(bonuses);
    bonusLayout->addLayout(values);
    bonusLayout->addLayout(bonusButtons);
    bonusLayout->addWidget(mToList, 1);
    mFamiliarFrame->addTab(bonuses, FamiliarTr("Familiar Bonuses"));

    // Tab moves through the bonus tab's controls left to right, then the buttons, then the list.
    setTabOrder(mBonus, mBonusType);
    setTabOrder(mBonusType, mTargetType);
    setTabOrder(mTargetType, mAddButton);
    setTabOrder(mAddButton, mRemoveButton);
    setTabOrder(mRemoveButton, mClearAllButton);
    setTabOrder(mClearAllButton, mToList);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(mFamiliarFrame);
}

RaceFamiliarFrame::RaceFamiliarFrame(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : RaceFamiliarFrameBase(parent, name, flags)
{
    // Referencing the flag keeps it in use in this file.
    Q_UNUSED(gFamiliarRegistered);
    connect(mActionButtonGroup, &QButtonGroup::idClicked, this, &RaceFamiliarFrame::PerformAction);
    connect(mToList, &QTreeWidget::itemSelectionChanged, this, [this] { ToItemSelected(Selected(mToList)); });
    connect(mBonusType, &QComboBox::activated, this, &RaceFamiliarFrame::BonusTypeChanged);
    // A click on the box or the space bar toggles the row's check state.
    connect(mAllowedCompanions, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int) { CompanionItemSelected(item); });
    connect(mTargetType, &QComboBox::activated, this, &RaceFamiliarFrame::TargetTypeChanged);
    connect(mRestrictionType, &QComboBox::activated, this, &RaceFamiliarFrame::RestrictionTypeChanged);
    connect(mActionButtonGroup2, &QButtonGroup::idClicked, this, &RaceFamiliarFrame::PerformAction2);
    connect(mRestrictionList, &QTreeWidget::itemSelectionChanged, this,
            [this] { RestrictionSelected(Selected(mRestrictionList)); });
    mToList->headerItem()->setTextAlignment(0, Qt::AlignCenter);
    // Every id from kRestrictAlignment to kRestrictFeat gets a row with its name as data; an id in
    // that range without a name gets an empty label.
    comborows::Filler types(mRestrictionType);
    for (int type = kRestrictAlignment; type <= kRestrictFeat; ++type)
        types.AddData(RestrictionTypeName(type), type);
    types.Finish();
}

QString RaceFamiliarFrame::RestrictionTypeName(int type)
{
    // The name opens each restriction's text in the list, e.g. "Feat: " followed by the feat's
    // name.
    switch (type) {
    case kRestrictAlignment: return FamiliarTr("Alignment");
    case kRestrictClassLevel: return FamiliarTr("Class Level");
    case kRestrictFeat: return FamiliarTr("Feat");
    default: return QString();
    }
}

int RaceFamiliarFrame::GetHelpId() { return DHelp::GetFrameHelpId(40); }

void RaceFamiliarFrame::SetRace(DRace* race)
{
    RaceFrame::SetRace(race);
    // The full refill runs only while the page is marked as needing one; otherwise only the
    // buttons are recomputed.
    if (NeedsUpdate() && race != nullptr) {
        FillCompanionTypes();
        {
            // The blocker keeps setOn from emitting itemChanged, which would run
            // CompanionItemSelected for each row during filling.
            const QSignalBlocker blocker(mAllowedCompanions);
            mAllowedCompanions->clear();
            odbc::Connection* connection = DDatabase::GetConnection();
            if (connection != nullptr) {
                // Rows with a negative id are left out, and the rest appear in name order.
                const QString sql = QStringLiteral("SELECT * FROM %1 WHERE ([Id]>=0) ORDER BY [Name]")
                                        .arg(DDatabase::GetTableName(kTableTypesCompanion));
                try {
                    std::unique_ptr<odbc::Statement> statement(connection->createStatement());
                    odbc::ResultSet* rows = statement->executeQuery(sql);
                    while (rows->next()) {
                        auto* row = new UICheckListViewItem(mAllowedCompanions, rows->getString(QStringLiteral("Name")),
                                                            UICheckListViewItem::CheckBox);
                        const int id = rows->getInt(rows->findColumn(QStringLiteral("Id")));
                        row->SetData(id);
                        row->setOn(race->CanBeCompanion(id));
                    }
                } catch (const std::exception& error) {
                    // A failed query is reported and leaves the rows read so far in the checklist.
                    DDatabase::ReportQueryFailed(error);
                }
            }
        }
        Util::FillComboWithTable(mBonusType, kTableTypesFamiliarBonus, 0, 2147483647, FCString("ID"), FCString());
        // With the new bonus types loaded, this sets up the target combo and which inputs are
        // enabled for the first type.
        BonusTypeChanged(-1);
        FillBonusList();
        FillRestrictionList();
        RestrictionTypeChanged(-1);
        // Cleared after filling so the next SetRace for the same state skips the database work.
        SetNeedsUpdate(false);
    }
    UpdateBonusButtons();
    UpdateRestrictionButtons();
}

void RaceFamiliarFrame::FillCompanionTypes()
{
    Util::FillComboWithTable(mCompanionType, kTableTypesCompanion, 0, 2147483647, FCString("Id"), FCString("Name"));
    QListWidget* list = Util::ListBox(mCompanionType);
    // Walks backwards so taking a row out doesn't shift the rows still to be checked: with rows 0
    // to 2 and only kind 1 allowed, row 2 goes first, then row 0.
    for (int i = list->count() - 1; i >= 0; --i)
        if (mRace == nullptr || !mRace->CanBeCompanion(Util::GetRowData(list->item(i))))
            delete list->takeItem(i);
    if (mCompanionType->currentIndex() < 0 && mCompanionType->count() > 0)
        mCompanionType->setCurrentIndex(0);
    // The bonus tab only edits the familiar, so it is enabled while kind 0 is allowed;
    // restrictions need at least one allowed kind to attach to.
    mFamiliarFrame->setTabEnabled(kTabBonuses, mRace != nullptr && mRace->CanBeCompanion(kCompanionFamiliar));
    mFamiliarFrame->setTabEnabled(kTabRestrictions, mCompanionType->count() > 0);
}

void RaceFamiliarFrame::CompanionItemSelected(QTreeWidgetItem* item)
{
    auto* row = dynamic_cast<UICheckListViewItem*>(item);
    if (row == nullptr || mRace == nullptr)
        return;
    const int id = row->GetData();
    // itemChanged also fires for changes that keep the check state, so a state that already
    // matches the race returns without writing or emitting dataChanged.
    if (row->isOn()) {
        if (mRace->CanBeCompanion(id))
            return;
        mRace->AddAllowedCompanion(id);
    } else {
        if (!mRace->CanBeCompanion(id))
            return;
        // Restrictions and bonuses of the kind stay in the race.
        mRace->RemoveAllowedCompanion(id);
    }
    // The kind combo and tab states follow the allowed kinds just changed.
    FillCompanionTypes();
    emit dataChanged();
}

void RaceFamiliarFrame::BonusTypeChanged(int)
{
    const int type = Util::GetCurrentItemData(mBonusType);
    // Skill bonuses take an amount and a skill target but no number; feature bonuses take a
    // feature and maybe a number but no amount; other types take only an amount.
    if (type == DFamiliarBonus::kBonusSkill) {
        FillSkillTargets();
        mTargetType->setEnabled(true);
        mBonus->setEnabled(true);
        mVar->setEnabled(false);
    } else if (type == DFamiliarBonus::kBonusFeature) {
        Util::FillComboBoxWithGuidTable(mTargetType, kTableInfoFeatures, true);
        mTargetType->setEnabled(true);
        mBonus->setEnabled(false);
        // Decides whether the first feature's text takes a number.
        TargetTypeChanged(-1);
    } else {
        Util::ListBox(mTargetType)->clear();
        mTargetType->setEnabled(false);
        mBonus->setEnabled(true);
        mVar->setEnabled(false);
    }
    // A disabled number is zeroed so it can't carry over into the next bonus.
    if (!mVar->isEnabled())
        mVar->setValue(0);
    UpdateBonusButtons();
}

void RaceFamiliarFrame::FillSkillTargets()
{
    QListWidget* list = Util::ListBox(mTargetType);
    list->clear();
    Util::AddSkillItems(list);
    // Skills are listed in name order, with the first one picked when none is current.
    list->sortItems(Qt::AscendingOrder);
    if (mTargetType->currentIndex() < 0 && mTargetType->count() > 0)
        mTargetType->setCurrentIndex(0);
}

void RaceFamiliarFrame::TargetTypeChanged(int)
{
    // Only feature targets carry a number, so other bonus types keep mVar as BonusTypeChanged set
    // it.
    if (Util::GetCurrentItemData(mBonusType) != DFamiliarBonus::kBonusFeature)
        return;
    // A feature row whose text holds the %d placeholder takes its number from mVar.
    mVar->setEnabled(mTargetType->currentText().contains(QStringLiteral("%d"), Qt::CaseSensitive));
}

bool RaceFamiliarFrame::CanAddBonus()
{
    const int type = Util::GetCurrentItemData(mBonusType);
    // Skill and feature bonuses need a target row; any other type only needs a bonus type row.
    if (type == DFamiliarBonus::kBonusSkill || type == DFamiliarBonus::kBonusFeature)
        return mTargetType->currentIndex() >= 0;
    return mBonusType->currentIndex() >= 0;
}

void RaceFamiliarFrame::PerformAction(int id)
{
    if (mRace != nullptr) {
        if (id == 0 && CanAddBonus()) {
            const int type = Util::GetCurrentItemData(mBonusType);
            FCRef<DFamiliarBonus> bonus(new DFamiliarBonus);
            bonus->SetBonus(mBonus->value());
            bonus->SetBonusType(type);
            if (type == DFamiliarBonus::kBonusSkill) {
                FCRef<DTargetData> target(new DTargetData);
                // The target row is read as a skill item for its skill and sub-skill guids; if the
                // cast fails the target keeps its empty guids.
                const auto* skill =
                    dynamic_cast<const SkillListBoxItem*>(Util::ListBox(mTargetType)->item(mTargetType->currentIndex()));
                if (skill != nullptr) {
                    target->SetTargetGuid(skill->GetSkillGuid());
                    target->SetTargetSubGuid(skill->GetSubSkillGuid());
                }
                bonus->SetTargetData(target.get());
            } else if (type == DFamiliarBonus::kBonusFeature) {
                FCRef<DTargetData> target(new DTargetData);
                target->SetTargetGuid(Util::GetCurrentItemGuid(mTargetType));
                // A number is stored only for features that take one, otherwise 0.
                target->SetExtraData(mVar->isEnabled() ? mVar->value() : 0);
                bonus->SetTargetData(target.get());
            }
            // The race returns the new bonus's index, which the row keeps as its data.
            const int index = mRace->AddFamiliarBonus(bonus.get());
            AddBonusItem(bonus.get(), index);
        } else if (id == 1) {
            if (QTreeWidgetItem* row = Selected(mToList)) {
                mRace->RemoveFamiliarBonus(Data(row));
                // Removing shifts later indices down, e.g. removing index 1 of three makes the old
                // index 2 become 1, so every row is rebuilt from the race.
                FillBonusList();
            }
        } else if (id == 2) {
            mToList->clear();
            mRace->RemoveAllFamiliarBonuses();
        }
    }
    UpdateBonusButtons();
    // Emitted after every click, including ones that changed nothing.
    emit dataChanged();
}

void RaceFamiliarFrame::FillBonusList()
{
    mToList->clear();
    if (mRace == nullptr)
        return;
    FCPointerArray<DFamiliarBonus>& bonuses = mRace->GetFamiliarBonusArray();
    for (int i = 0; i < bonuses.GetSize(); ++i)
        if (DFamiliarBonus* bonus = bonuses.GetAt(i))
            AddBonusItem(bonus, i);
}

void RaceFamiliarFrame::AddBonusItem(DFamiliarBonus* bonus, int index)
{
    auto* row = new UIListViewItem(mToList);
    row->SetData(index);
    // Feature bonuses show "--" since their amount input is disabled when they are added.
    row->setText(0, bonus->GetBonusType() == DFamiliarBonus::kBonusFeature ? QStringLiteral("--")
                                                                           : QStringLiteral("+%1").arg(bonus->GetBonus()));
    row->setTextAlignment(0, Qt::AlignCenter);
    row->setText(1, QString(bonus->GetDescription()));
}

void RaceFamiliarFrame::UpdateBonusButtons()
{
    mAddButton->setEnabled(CanAddBonus());
    mRemoveButton->setEnabled(Selected(mToList) != nullptr);
    mClearAllButton->setEnabled(mToList->topLevelItemCount() > 0);
}

void RaceFamiliarFrame::ToItemSelected(QTreeWidgetItem*) { UpdateBonusButtons(); }

void RaceFamiliarFrame::RestrictionTypeChanged(int)
{
    // An empty combo gives type -1, which falls to the last branch and disables both inputs.
    const int type = mRestrictionType->currentIndex() >= 0 ? Util::GetCurrentItemData(mRestrictionType) : -1;
    if (type == kRestrictAlignment) {
        // Alignment ids 1 to 20 are offered; the chosen id becomes the rule's extra data.
        Util::FillComboWithTable(mRestrictionGuid, kTableInfoAlignment, 1, 20, FCString("Id"), FCString("Name"));
        mRestrictionGuid->setEnabled(true);
        mRestrictionData->setEnabled(false);
    } else if (type == kRestrictClassLevel) {
        Util::ListBox(mRestrictionGuid)->clear();
        mRestrictionGuid->setEnabled(false);
        // Levels run from 1 up to the database's maximum character level.
        mRestrictionData->setRange(1, DDatabase::GetMaxCharacterLevel());
        mRestrictionData->setEnabled(true);
    } else if (type == kRestrictFeat) {
        Util::FillComboWithGuidTable(mRestrictionGuid, kTableInfoFeat, true, FCString("GUID"), FCString());
        Util::ListBox(mRestrictionGuid)->sortItems(Qt::AscendingOrder);
        if (mRestrictionGuid->count() > 0)
            mRestrictionGuid->setCurrentIndex(0);
        mRestrictionGuid->setEnabled(true);
        mRestrictionData->setEnabled(false);
    } else {
        Util::ListBox(mRestrictionGuid)->clear();
        mRestrictionGuid->setEnabled(false);
        mRestrictionData->setEnabled(false);
    }
}

void RaceFamiliarFrame::PerformAction2(int id)
{
    if (mRace != nullptr) {
        if (id == 0 && mCompanionType->currentIndex() >= 0 && mRestrictionType->currentIndex() >= 0) {
            const int kind = Util::GetCurrentItemData(mCompanionType);
            const int type = Util::GetCurrentItemData(mRestrictionType);
            int extra = -1;
            QUuid sub;
            // An alignment rule keeps the alignment id and a class-level rule the level as extra
            // data; a feat rule keeps the feat guid and extra data stays -1.
            if (type == kRestrictAlignment)
                extra = Util::GetCurrentItemData(mRestrictionGuid);
            else if (type == kRestrictClassLevel)
                extra = mRestrictionData->value();
            else if (type == kRestrictFeat)
                sub = Util::GetCurrentItemGuid(mRestrictionGuid);
            FCRef<DTargetData> target(new DTargetData);
            // The companion kind goes in the long field and the rule type in the short field;
            // FillRestrictionList reads them back from there.
            target->SetTargetLong(kind);
            target->SetTargetShort(qint16(type));
            target->SetTargetSubGuid(sub);
            target->SetExtraData(extra);
            // One of the same kind, type and feat only takes the new value.
            mRace->AddCompanionRestriction(target.get());
            FillRestrictionList();
        } else if (id == 1) {
            if (QTreeWidgetItem* row = Selected(mRestrictionList))
                mRace->RemoveCompanionRestriction(Data(row));
            FillRestrictionList();
        } else if (id == 2) {
            mRace->RemoveAllCompanionRestrictions();
            FillRestrictionList();
        }
    }
    UpdateRestrictionButtons();
    emit dataChanged();
}

void RaceFamiliarFrame::FillRestrictionList()
{
    mRestrictionList->clear();
    if (mRace == nullptr)
        return;
    FCPointerArray<DTargetData>& restrictions = mRace->GetCompanionRestrictionArray();
    for (int i = 0; i < restrictions.GetSize(); ++i) {
        const DTargetData* restriction = restrictions.GetAt(i);
        if (restriction == nullptr)
            continue;
        const int type = restriction->GetTargetShort();
        QString text = RestrictionTypeName(type) + QStringLiteral(": ");
        if (type == kRestrictAlignment) {
            // An alignment id missing from the database shows as its number, e.g. "Alignment: 7".
            const DAlignmentInfo* alignment = DDatabase::GetAlignmentInfo(restriction->GetExtraData());
            text += alignment != nullptr ? QString(alignment->GetAlignmentName()) : QString::number(restriction->GetExtraData());
        } else if (type == kRestrictClassLevel) {
            text += QString::number(restriction->GetExtraData());
        } else if (type == kRestrictFeat) {
            const DFeatInfo* feat = Feat::getInfo(restriction->GetTargetSubGuid());
            // An unknown feat shows its guid as text instead of a name.
            text += feat != nullptr ? QString(feat->GetFeatName()) : toODBCString(restriction->GetTargetSubGuid());
        }
        auto* row = new UIListViewItem(mRestrictionList);
        row->SetData(i);
        DSimpleInfo kind;
        // The first column names the companion kind; a kind missing from the table leaves it
        // blank.
        if (DDatabase::GetInfo(kTableTypesCompanion, restriction->GetTargetLong(), &kind))
            row->setText(0, QString(kind.GetInfoName()));
        row->setText(1, text);
    }
}

void RaceFamiliarFrame::UpdateRestrictionButtons()
{
    // Add is always enabled; PerformAction2 itself checks that a kind and a rule type are picked.
    mAddRestrictionButton->setEnabled(true);
    mRemoveRestrictionButton->setEnabled(Selected(mRestrictionList) != nullptr);
    mClearAllRestrictionButton->setEnabled(mRestrictionList->topLevelItemCount() > 0);
}

void RaceFamiliarFrame::RestrictionSelected(QTreeWidgetItem*) { UpdateRestrictionButtons(); }
