// The feat lists mix-in on a test page of its own over the bundled rules: hidden feats, the
// prerequisite box, the bonus and epic buttons, counts, missing and granted feats, and the
// target picker cancelled.

#include "tests/editor-common/PickerWorld.h"

#include "System/FCGuid.h"

#include "core/character/DChosenFeat.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/FeatFrame.h"
#include "editor/common/PickerMulti.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DTemplateEffect.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace feat_frame_test {

namespace {

using namespace pickerworld;

// A page as the feat pages are: it owns the widgets, the mix-in does the work.
class TestFeatPage : public QWidget, public FeatFrame
{
public:
    // Builds every widget the mix-in asks for with this page as parent, so they live and die with
    // the page. The feat list gets three columns and the chosen list two. The prerequisite box
    // starts ticked, which the first test relies on when it reads the blocked state of Weapon
    // Specialization.
    TestFeatPage(DCharRaceBase* owner, bool isCharacter, const QUuid& classGuid)
        : mOwner(owner), mIsCharacter(isCharacter), mClass(classGuid)
    {
        auto* layout = new QVBoxLayout(this);
        mFrom = new QTreeWidget(this);
        mFrom->setColumnCount(3);
        mTo = new QTreeWidget(this);
        mTo->setColumnCount(2);
        mEnforce = new QCheckBox(QStringLiteral("Feat &Prerequisites Enabled"), this);
        mEnforce->setChecked(true);
        // Iterates over the addresses of the five button members so one loop both creates each
        // button and stores it. The pointers must be set before any override below hands them out.
        for (QPushButton** button : {&mAdd, &mRemove, &mBonus, &mEpic, &mEpicBonus}) {
            *button = new QPushButton(this);
            layout->addWidget(*button);
        }
        layout->addWidget(mFrom);
        layout->addWidget(mTo);
        layout->addWidget(mEnforce);
    }

    // Each override hands the mix-in one of the page's own objects. The page supplies the widgets,
    // class, owner and mode; FeatFrame reads and fills them.
    QWidget* GetWidget() override { return this; }
    QTreeWidget* GetFromList() override { return mFrom; }
    QTreeWidget* GetToList() override { return mTo; }
    QCheckBox* GetEnforcePrereqCheckBox() override { return mEnforce; }
    QAbstractButton* GetAddButton() override { return mAdd; }
    QAbstractButton* GetRemoveButton() override { return mRemove; }
    QAbstractButton* GetAddBonusButton() override { return mBonus; }
    QAbstractButton* GetAddEpicButton() override { return mEpic; }
    QAbstractButton* GetAddEpicBonusButton() override { return mEpicBonus; }
    QUuid GetClassGuid() override { return mClass; }
    DCharRaceBase* GetCharRaceBase() override { return mOwner; }
    bool IsCharacter() override { return mIsCharacter; }
    // Fixed points whatever the owner's class or level: two normal feats, one bonus feat, and no
    // epic or epic bonus feats.
    void GetFeatPoints(int& normal, int& bonus, int& epic, int& epicBonus) override
    {
        normal = 2;
        bonus = 1;
        epic = 0;
        epicBonus = 0;
    }

    // Runs the mix-in's fill and refresh steps in this fixed order. Each test calls it once, right
    // after construction and before looking up any row.
    void Fill()
    {
        FillFeatList();
        UpdateFromListStates(0);
        FillChosenList();
        UpdatePoints();
        UpdateActionButtons();
    }

    // Linear search over top-level rows of the feat list only. Rows that are not FeatItem, or that
    // carry no feat info, are skipped. A null result is how the tests check that a feat is not
    // listed.
    FeatItem* FeatRow(const QUuid& feat)
    {
        for (int i = 0; i < mFrom->topLevelItemCount(); ++i) {
            auto* row = dynamic_cast<FeatItem*>(mFrom->topLevelItem(i));
            if (row != nullptr && row->GetFeatInfo() != nullptr && row->GetFeatInfo()->GetFeatGuid() == feat)
                return row;
        }
        return nullptr;
    }
    // Same search over the chosen list, matching on the chosen feat's GUID, so a feat the database
    // no longer knows can still be found.
    ChosenFeatItem* ChosenRow(const QUuid& feat)
    {
        for (int i = 0; i < mTo->topLevelItemCount(); ++i) {
            auto* row = dynamic_cast<ChosenFeatItem*>(mTo->topLevelItem(i));
            if (row != nullptr && row->GetChosenFeat() != nullptr && row->GetChosenFeat()->GetFeatGuid() == feat)
                return row;
        }
        return nullptr;
    }
    // Clears the selection first so exactly one row is selected. It then refreshes the buttons
    // itself, so the expectations that follow read the button states for this row alone.
    void Choose(QTreeWidget* list, QTreeWidgetItem* row)
    {
        list->clearSelection();
        list->setCurrentItem(row);
        row->setSelected(true);
        UpdateActionButtons();
    }

    // Public so the tests can tick the box, click through rows and read button states directly.
    QTreeWidget* mFrom;
    QTreeWidget* mTo;
    QCheckBox* mEnforce;
    QPushButton* mAdd;
    QPushButton* mRemove;
    QPushButton* mBonus;
    QPushButton* mEpic;
    QPushButton* mEpicBonus;

private:
    DCharRaceBase* mOwner;
    bool mIsCharacter;
    QUuid mClass;
};

class FeatLists : public PickerWorld
{
};

// The character is a first-level wizard, but the page is told it shows the Fighter class. The
// Fighter list's bonus feat is therefore flagged while prerequisites are checked against the
// wizard.
TEST_F(FeatLists, FeatsTheirStatesButtonsAndCounts)
{
    const QUuid fighterGuid = GuidOf("[info Class]", "Fighter");
    const QUuid wizardGuid = GuidOf("[info Class]", "Wizard");
    FCRef<DCharacter> wizard(NewCharacter(wizardGuid, 1));
    TestFeatPage page(wizard.get(), true, fighterGuid);
    page.Fill();

    // Type -1 is never listed.
    EXPECT_EQ(page.FeatRow(kHiddenFeat), nullptr);
    // Ticked, a first-level wizard cannot take Weapon Specialization; unticked every feat is usable.
    FeatItem* specialization = page.FeatRow(kFeatWeaponSpecialization);
    ASSERT_NE(specialization, nullptr);
    EXPECT_EQ(specialization->GetItemState(), 1);
    page.mEnforce->setChecked(false);
    // Ticking the box in code is followed by a direct call to the handler, so the states change
    // whether or not the box's signal is connected.
    page.EnforcePrereqChanged(false);
    for (int i = 0; i < page.mFrom->topLevelItemCount(); ++i)
        ASSERT_EQ(dynamic_cast<UIItemBase*>(page.mFrom->topLevelItem(i))->GetItemState(), 0) << i;
    page.mEnforce->setChecked(true);
    page.EnforcePrereqChanged(true);
    EXPECT_EQ(specialization->GetItemState(), 1);

    // The fighter's bonus feat shows "/Bonus" and enables the bonus buttons; the epic feat only
    // the epic ones.
    FeatItem* focus = page.FeatRow(kFeatWeaponFocus);
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus->IsBonus());
    EXPECT_TRUE(focus->text(1).endsWith(QStringLiteral("/Bonus")));
    FeatItem* toughness = page.FeatRow(GuidOf("[info Feat]", "Toughness"));
    ASSERT_NE(toughness, nullptr);
    page.Choose(page.mFrom, toughness);
    EXPECT_TRUE(page.mAdd->isEnabled());
    EXPECT_FALSE(page.mBonus->isEnabled());
    EXPECT_TRUE(page.mEpic->isEnabled());
    EXPECT_FALSE(page.mEpicBonus->isEnabled());
    FeatItem* epic = page.FeatRow(kEpicFeat);
    ASSERT_NE(epic, nullptr);
    // Prerequisites are turned off here so the epic feat is selectable. The check then shows it
    // enables only the epic button, with no normal or bonus add.
    page.mEnforce->setChecked(false);
    page.EnforcePrereqChanged(false);
    page.Choose(page.mFrom, epic);
    EXPECT_FALSE(page.mAdd->isEnabled());
    EXPECT_FALSE(page.mBonus->isEnabled());
    EXPECT_TRUE(page.mEpic->isEnabled());

    // Toughness twice: one row whose count goes up, then down, then away, beside the Scribe
    // Scroll the wizard's class grants at 1st level.
    ASSERT_EQ(page.mTo->topLevelItemCount(), 1);
    page.Choose(page.mFrom, toughness);
    page.PerformAction(0);
    ChosenFeatItem* row = page.ChosenRow(toughness->GetFeatInfo()->GetFeatGuid());
    ASSERT_NE(row, nullptr);
    const QString once = row->text(0);
    page.Choose(page.mFrom, toughness);
    page.PerformAction(0);
    // Adding Toughness again keeps two rows, Scribe Scroll and one Toughness row, whose count goes
    // from 1 to 2. Its text changes with the count.
    EXPECT_EQ(page.mTo->topLevelItemCount(), 2);
    EXPECT_EQ(row->GetChosenFeat()->GetCount(), 2);
    EXPECT_NE(row->text(0), once);
    page.Choose(page.mTo, row);
    EXPECT_TRUE(page.mRemove->isEnabled());
    // The first removal takes the count from 2 back to 1. The row stays and its text returns to
    // the single-count form.
    page.PerformAction(1);
    ASSERT_EQ(page.mTo->topLevelItemCount(), 2);
    EXPECT_EQ(row->text(0), once);
    page.Choose(page.mTo, row);
    // The second removal drops the row itself, leaving only Scribe Scroll.
    page.PerformAction(1);
    EXPECT_EQ(page.mTo->topLevelItemCount(), 1);
    EXPECT_NE(page.ChosenRow(GuidOf("[info Feat]", "Scribe Scroll")), nullptr);
    // Counts messages raised since the fixture's start; any warning from filling or the actions
    // fails the test.
    EXPECT_EQ(NewReports(), 0);
}

TEST_F(FeatLists, MissingAndGrantedFeatsAndACancelledTargetPicker)
{
    const QUuid fighterGuid = GuidOf("[info Class]", "Fighter");
    FCRef<DCharacter> fighter(NewCharacter(fighterGuid, 1));
    // A feat the database lost, stored as granted: shown by GUID, "Missing", and removable.
    FCRef<DChosenFeat> missing(new DChosenFeat(kMissingFeat, QUuid(), QUuid(), QUuid()));
    missing->AddFeatFlag(DChosenFeat::kFlagLocked);
    // The feat is added through the base type, the same type the page's GetCharRaceBase returns.
    static_cast<DCharRaceBase*>(fighter.get())->AddFeat(missing.get());
    // A granted feat and one a template grants: disabled.
    FCRef<DChosenFeat> granted(new DChosenFeat(GuidOf("[info Feat]", "Alertness"), QUuid(), QUuid(), QUuid()));
    granted->AddFeatFlag(DChosenFeat::kFlagLocked);
    static_cast<DCharRaceBase*>(fighter.get())->AddFeat(granted.get());
    // The effect is marked applied and carries Dodge as its first data GUID. The page is expected
    // to show Dodge as a disabled chosen row without the character holding it.
    FCRef<DTemplateEffect> effect(new DTemplateEffect);
    effect->SetEffectType(17);
    effect->SetDataGuid1(GuidOf("[info Feat]", "Dodge"));
    effect->SetIsApplied(true);
    fighter->GetTemplateEffectArray().Add(effect.get());

    {
        TestFeatPage page(fighter.get(), true, fighterGuid);
        page.Fill();
        ChosenFeatItem* lost = page.ChosenRow(kMissingFeat);
        ASSERT_NE(lost, nullptr);
        EXPECT_EQ(lost->text(0), toODBCString(kMissingFeat));
        EXPECT_EQ(lost->text(1), QStringLiteral("Missing"));
        // The missing feat reads state 0 even though it is locked, and the removal below succeeds.
        // The granted Alertness and the template's Dodge read 1.
        EXPECT_EQ(lost->GetItemState(), 0);
        ChosenFeatItem* alertness = page.ChosenRow(GuidOf("[info Feat]", "Alertness"));
        ChosenFeatItem* dodge = page.ChosenRow(GuidOf("[info Feat]", "Dodge"));
        ASSERT_TRUE(alertness && dodge);
        EXPECT_EQ(alertness->GetItemState(), 1);
        EXPECT_EQ(dodge->GetItemState(), 1);
        // The template's feat is held by its row alone, not by the character.
        EXPECT_TRUE(dodge->OwnsChosenFeat());
        EXPECT_FALSE(
            static_cast<DCharRaceBase*>(fighter.get())->HasFeat(GuidOf("[info Feat]", "Dodge"), QUuid(), QUuid(), QUuid()));
        page.Choose(page.mTo, lost);
        page.PerformAction(1);
        EXPECT_EQ(page.ChosenRow(kMissingFeat), nullptr);

        // Weapon Focus needs a target: Cancel in the picker adds nothing.
        const int before = page.mTo->topLevelItemCount();
        FeatItem* focus = page.FeatRow(kFeatWeaponFocus);
        ASSERT_NE(focus, nullptr);
        // Pins the feat's stack type, so a changed rules row fails here rather than in the picker
        // steps below.
        ASSERT_EQ(focus->GetFeatInfo()->GetFeatStackType(), 2);
        page.Choose(page.mFrom, focus);
        bool shown = false;
        // Registers the callback that receives the modal widget when it opens. A picker of another
        // type fails the cast and the assertion.
        WhenShown([&](QWidget* modal) {
            auto* picker = qobject_cast<PickerMulti*>(modal);
            ASSERT_NE(picker, nullptr);
            shown = true;
            picker->mCancelButton->click();
        });
        page.PerformAction(0);
        EXPECT_TRUE(shown);
        EXPECT_EQ(page.mTo->topLevelItemCount(), before);
        // OK with one target adds the feat with it.
        WhenShown([&](QWidget* modal) {
            auto* picker = qobject_cast<PickerMulti*>(modal);
            ASSERT_NE(picker, nullptr);
            QTreeWidget* from = picker->GetFromList();
            ASSERT_GT(from->topLevelItemCount(), 0);
            // Selects the first target and moves it across with Add before OK, so the picker
            // returns one target.
            from->topLevelItem(0)->setSelected(true);
            picker->mAddButton->click();
            picker->mOkButton->click();
        });
        page.Choose(page.mFrom, focus);
        page.PerformAction(0);
        EXPECT_EQ(page.mTo->topLevelItemCount(), before + 1);
        EXPECT_NE(page.ChosenRow(kFeatWeaponFocus), nullptr);
    }
    EXPECT_EQ(NewReports(), 0);
}

} // namespace

} // namespace feat_frame_test
