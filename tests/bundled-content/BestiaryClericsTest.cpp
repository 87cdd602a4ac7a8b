// The clerics of the bundled bestiary (a block "<creature>, <n>th-Level Cleric") worship two
// domains and have a domain spell of each level they cast (class_levels.csv).
#include "tests/bundled-content/StagedWorld.h"
#include "tests/common/FactsTable.h"

#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/documents/DFileObject.h"
#include "core/documents/DObjectManager.h"
#include "core/records/DRulesGuids.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace bestiary_clerics_test {

namespace {

// Fixture for the cleric check; it adds nothing to StagedWorldTest.
class BestiaryClerics : public StagedWorldTest
{
};

TEST_F(BestiaryClerics, WorshipTwoDomainsWithADomainSpellOfEachLevel)
{
    const FactsTable monsters(FactsFile(QStringLiteral("monsters.csv")));
    const FactsTable levels(FactsFile(QStringLiteral("class_levels.csv")));
    ASSERT_FALSE(monsters.IsEmpty());
    ASSERT_FALSE(levels.IsEmpty());
    // Captures the class level of a cleric row: "Mummy Lord, 10th-Level Cleric" gives 10, while
    // "Aboleth Mage, 10th-Level Wizard" does not match and is skipped.
    static const QRegularExpression cleric(QStringLiteral("^.+, (\\d+)(?:st|nd|rd|th)-Level Cleric$"));
    int clerics = 0;
    for (int row = 0; row < monsters.RowCount(); ++row) {
        const QString name = monsters.Cell(row, QStringLiteral("name"));
        const QRegularExpressionMatch match = cleric.match(name);
        if (!match.hasMatch())
            continue;
        ++clerics;
        const int level = match.captured(1).toInt();
        // The spell levels the class casts at that level.
        int highest = -1;
        // Looks through every Cleric row of that level and keeps the highest spell level whose
        // spells_per_day_N is positive; if no row matches, highest stays -1.
        for (int facts = 0; facts < levels.RowCount(); ++facts)
            if (levels.Cell(facts, QStringLiteral("class")) == QLatin1String("Cleric") &&
                levels.Cell(facts, QStringLiteral("level")).toInt() == level)
                for (int spellLevel = 0; spellLevel <= 9; ++spellLevel)
                    if (levels.Cell(facts, QStringLiteral("spells_per_day_%1").arg(spellLevel)).toInt() > 0)
                        highest = spellLevel;
        // A cleric needs at least 1st-level spells here, because a domain spell begins at level 1.
        ASSERT_GT(highest, 0) << qPrintable(name);
        // The monster document is looked up by the row's name, so a row name and a document name
        // that differ fail here.
        DFileObject* document = DObjectManager::FindObject(kObjectSetMonsters, FCString(name), QUuid());
        ASSERT_NE(document, nullptr) << qPrintable(name);
        FCRef<DCharacter> monster(DCharacter::CreateFromFile(document->GetAccessFilePath(), false, nullptr));
        ASSERT_NE(monster, nullptr) << qPrintable(name);
        EXPECT_EQ(monster->GetNumDomains(), 2) << qPrintable(name);
        DCharacterClass* entry = monster->GetClassPointer(kClassCleric);
        ASSERT_NE(entry, nullptr) << qPrintable(name);
        // If highest is 4, levels 1 to 4 expect one extra spell a day and levels 0 and 5 to 9
        // expect none.
        for (int spellLevel = 0; spellLevel <= 9; ++spellLevel)
            EXPECT_EQ(entry->GetExtraClassSpellsPerDay(spellLevel), spellLevel >= 1 && spellLevel <= highest ? 1 : 0)
                << qPrintable(name) << " level " << spellLevel;
    }
    // Exactly two rows must match, so adding or renaming a cleric row changes this count.
    EXPECT_EQ(clerics, 2);
}

} // namespace

} // namespace bestiary_clerics_test
