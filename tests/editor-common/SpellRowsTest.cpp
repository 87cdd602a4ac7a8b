// Known-spell rows: the columns of each mode, level and prepared level, how the spell was
// gained, and the metamagic feats below it.

#include "tests/editor-common/EditorFixture.h"

#include "System/FCGuid.h"
#include "core/character/DChosenSpell.h"
#include "editor/common/EditorListItems.h"
#include "editor/common/Util.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace spell_rows_test {

using namespace fixture;

namespace {

// Each test of this fixture needs the fixture database. FAIL() in SetUp is fatal, so gtest skips
// the test body, and no assertion runs against a database that was never built.
class SpellRows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString why;
        if (!EditorDatabaseReady(&why))
            FAIL() << "the fixture database was not built: " << why.toStdString();
    }
};

// Reads a row's first `columns` texts in column order, so a whole row can be compared with one
// expected QStringList. The row must not be null.
QStringList Texts(QTreeWidgetItem* row, int columns)
{
    QStringList texts;
    for (int i = 0; i < columns; ++i)
        texts << row->text(i);
    return texts;
}

} // namespace

TEST_F(SpellRows, LevelAndPreparedLevel)
{
    struct Case
    {
        int level;
        int prepared;
        const char* shown;
    };
    // Column 1 adds the prepared level in parentheses only when it is positive and differs from
    // the level: {2, 4} gives "2 (4)", while 0, -1 and an equal 2 give "2". Level 0 still shows "0
    // (3)", and a negative level shows "--" whatever the prepared level.
    const Case cases[] = {{2, 4, "2 (4)"}, {2, 0, "2"}, {2, -1, "2"}, {2, 2, "2"}, {0, 3, "0 (3)"}, {-1, 4, "--"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // A fresh view for each case, so the single row checked is the one this case added.
        QTreeWidget view;
        view.setColumnCount(4);
        DChosenSpell spell(kSpellFireball, fixture::kClassWizard);
        spell.SetSpellLevel(c.level);
        spell.SetPreparedLevel(c.prepared);
        Util::AddChosenSpellToList(&spell, &view, 0, false);
        ASSERT_EQ(view.topLevelItemCount(), 1);
        EXPECT_EQ(view.topLevelItem(0)->text(1), QLatin1String(c.shown));
        // The row refers to the spell object itself by address, so a caller reading it back sees
        // the same DChosenSpell it passed in.
        EXPECT_EQ(dynamic_cast<ChosenSpellItem*>(view.topLevelItem(0))->GetChosenSpell(), &spell);
    }
}

TEST_F(SpellRows, ColumnModesAndHowTheSpellWasGained)
{
    struct Case
    {
        int mode;
        bool purchase;
        int purchaseType;
        QUuid casterClass;
        QStringList texts;
    };
    // The expected first column is taken from an identical spell, so the test does not hard-code
    // the description text.
    const QString fireball = DChosenSpell(kSpellFireball, fixture::kClassWizard).GetSpellDescription();
    // In mode 0, column 3 holds the purchase text only when `purchase` is true: 10 gives "Funds",
    // 11 "Free", 12 "Combat Mode", 13 nothing, and 1 to 3 give ordinals. Mode 1 puts the class
    // name before the level, and is empty for an unknown class such as G(999). Mode 2 puts the
    // prepared count 5 in column 3.
    const Case cases[] = {
        {0, true, 10, fixture::kClassWizard, {fireball, "3", "Funds", ""}},
        {0, true, 11, fixture::kClassWizard, {fireball, "3", "Free", ""}},
        {0, true, 12, fixture::kClassWizard, {fireball, "3", "Combat Mode", ""}},
        {0, true, 13, fixture::kClassWizard, {fireball, "3", "", ""}},
        {0, true, 3, fixture::kClassWizard, {fireball, "3", "3rd", ""}},
        {0, true, 1, fixture::kClassWizard, {fireball, "3", "1st", ""}},
        {0, false, 10, fixture::kClassWizard, {fireball, "3", "", ""}},
        {1, true, 2, fixture::kClassWizard, {fireball, "Wizard", "3", "2nd"}},
        {1, true, 2, G(999), {fireball, "", "3", "2nd"}},
        {2, true, 10, fixture::kClassWizard, {fireball, "3", "5", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.join(QLatin1Char('|')).toStdString());
        QTreeWidget view;
        view.setColumnCount(4);
        DChosenSpell spell(kSpellFireball, c.casterClass);
        spell.SetSpellLevel(3);
        spell.SetPurchaseType(c.purchaseType);
        spell.SetPreparedCount(5);
        Util::AddChosenSpellToList(&spell, &view, c.mode, c.purchase);
        EXPECT_EQ(Texts(view.topLevelItem(0), 4), c.texts);
    }
    // Makes sure the first columns were compared against a real description rather than two empty
    // texts.
    EXPECT_FALSE(fireball.isEmpty());
}

TEST_F(SpellRows, MetamagicFeatsAreChildRows)
{
    QTreeWidget view;
    // Decoration starts off, so the later true shows that adding a spell with feats turned it on.
    view.setRootIsDecorated(false);
    DChosenSpell plain(kSpellLight, fixture::kClassWizard);
    Util::AddChosenSpellToList(&plain, &view, 0, true);
    EXPECT_FALSE(view.rootIsDecorated()) << "no feats, no decoration";

    DChosenSpell spell(kSpellFireball, fixture::kClassWizard);
    spell.SetSpellLevel(3);
    spell.AddMetamagicFeat(fixture::kFeatSkillFocus);
    // G(998) is not a feat in the database, so its child row falls back to the GUID's text.
    spell.AddMetamagicFeat(G(998));
    Util::AddChosenSpellToList(&spell, &view, 0, true);
    EXPECT_TRUE(view.rootIsDecorated());
    QTreeWidgetItem* row = view.topLevelItem(1);
    ASSERT_EQ(row->childCount(), 2);
    EXPECT_EQ(row->child(0)->text(0), QStringLiteral("Skill Focus"));
    EXPECT_EQ(row->child(1)->text(0), toODBCString(G(998))) << "an unknown feat shows its GUID";
    auto* child = dynamic_cast<ChosenSpellItem*>(row->child(0));
    ASSERT_NE(child, nullptr);
    // Feat child rows are ChosenSpellItems without a spell, so code that reads GetChosenSpell from
    // a selected row must handle null.
    EXPECT_EQ(child->GetChosenSpell(), nullptr);
}

} // namespace spell_rows_test
