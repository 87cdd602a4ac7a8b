/*
 * Checks the armour class, touch armour class and flat-footed armour class shown on the character
 * window's Stats page against numbers worked out from the rules' facts, and checks that the
 * exported text stat block gives the same three numbers. Both tests are Qt data-driven: each _data
 * slot declares columns and adds one row per case, and the test slot reads a row with QFETCH. One
 * set is built from item_effects.csv, with each armour-class item worn by a Dexterity 14 fighter;
 * the other loads the pre-built character files with hand-worked totals. Each case builds or loads
 * its character, opens it in a CharPageHarness, reaches the Stats page with a real click and
 * compares the labels.
 */
#include "tests/editor-equipment/ArmorClassPageTest.h"

#include "tests/common/CharPageHarness.h"
#include "tests/common/ClickRow.h"
#include "tests/common/FactsTable.h"
#include "tests/common/TestWorld.h"
#include "tests/editor-equipment/EquipmentWorld.h"
#include "core/character/DCharacter.h"
#include "core/character/DChosenItem.h"
#include "core/documents/DOutput.h"
#include "core/records/DItemInfo.h"
#include "core/rules/DHandBook.h"
#include "editor/character/CharPages.h"
#include "editor/character/CharStatsFrame.h"
#include "editor/character/CharWindowFrame.h"

#include <QListWidget>
#include <QRegularExpression>
#include <QTest>

using namespace eworld;

namespace {

// The Stats page, chosen in the page list with a click.
CharStatsFrame* ShowStats(CharPageHarness& harness)
{
    // The page list takes clicks only once the window is shown and exposed. A null result tells
    // the caller that the page could not be reached.
    harness.window()->show();
    if (!QTest::qWaitForWindowExposed(harness.window()))
        return nullptr;
    QListWidget* list = harness.frame()->mCategoryList;
    // Exact, case-sensitive match. An empty result, or a click that ClickRow could not make, gives
    // null.
    const QList<QListWidgetItem*> rows = list->findItems(QStringLiteral("Stats"), Qt::MatchExactly);
    if (rows.isEmpty() || !ClickRow(list, rows.first()))
        return nullptr;
    // qobject_cast gives null if the page behind kStats is not a CharStatsFrame, and the caller's
    // QVERIFY catches that.
    return qobject_cast<CharStatsFrame*>(harness.frame()->GetPage(CharPages::kStats));
}

// "AC 17, touch 12, flat-footed 15" of the stat block.
QString BlockArmorClass(DCharacter* character)
{
    QString block;
    // A failed export returns a text that can never equal the expected line, so the later QCOMPARE
    // fails and shows why.
    if (!DOutput::ExportToText(character, block))
        return QStringLiteral("no stat block");
    // Takes the first "AC n, touch n, flat-footed n" in the block, allowing negative numbers. With
    // no match, captured(0) is an empty string.
    return QRegularExpression(QStringLiteral("AC -?\\d+, touch -?\\d+, flat-footed -?\\d+")).match(block).captured(0);
}

// A ring, staff or wondrous item of that name, worn.
bool WearNamed(DCharacter* character, const QString& name)
{
    // Tables are searched in this order, and the first one that holds the name is used. A name
    // found in none of them, or an item Give refuses, returns false.
    const struct
    {
        DItemType type;
        const char* table;
    } kinds[] = {{kItemRing, "info Rings"}, {kItemWondrous, "info Wondrous Items"}, {kItemStaff, "info Staffs"}};
    for (const auto& kind : kinds) {
        const QUuid guid = GuidOf(QLatin1String(kind.table), name);
        if (guid.isNull())
            continue;
        const FCRef<DItemInfo> record(DHandBook::BuildItemInfo(kind.type, guid));
        DChosenItem* item = Give(character, record.get());
        if (item == nullptr)
            return false;
        DHandBook::EquipItem(character, item, true);
        return true;
    }
    return false;
}

} // namespace

void ArmorClassPageTest::touchAndFlatFootedOfEveryProtectiveItem_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("touch");
    QTest::addColumn<int>("flatFooted");
    QTest::addColumn<int>("natural");
    // An empty table means the facts file was missing or unreadable. The message names the path to
    // look at.
    const FactsTable effects(FactsFile(QStringLiteral("item_effects.csv")));
    QVERIFY2(!effects.IsEmpty(), "database/facts/item_effects.csv");
    // A fighter with Dexterity 14 (+2): the item's value adds to the armour class; to touch armour
    // class only when it is no armour, shield or natural armour bonus; flat-footed has no
    // Dexterity bonus.
    for (int row = 0; row < effects.RowCount(); ++row) {
        if (effects.Cell(row, QStringLiteral("modifies")) != QLatin1String("ac"))
            continue;
        const QString item = effects.Cell(row, QStringLiteral("item"));
        const QString type = effects.Cell(row, QStringLiteral("bonus_type"));
        const bool natural = effects.Cell(row, QStringLiteral("target")) == QLatin1String("natural");
        // Armour bonuses, shield bonuses and natural-armour targets raise the total and
        // flat-footed values but never touch armour class.
        const bool body = type == QLatin1String("armor") || type == QLatin1String("shield") || natural;
        const int value = effects.Cell(row, QStringLiteral("value")).toInt();
        // Base 10 plus the Dexterity bonus of +2 gives 12. A +2 deflection ring gives total 14,
        // touch 14, flat-footed 12 and natural 0. A +1 natural-armour amulet gives total 13, touch
        // 12, flat-footed 11 and natural 1.
        QTest::newRow(qPrintable(item)) << item << 12 + value << 12 + (body ? 0 : value) << 10 + value << (natural ? value : 0);
    }
}

void ArmorClassPageTest::touchAndFlatFootedOfEveryProtectiveItem()
{
    QFETCH(QString, item);
    QFETCH(int, total);
    QFETCH(int, touch);
    QFETCH(int, flatFooted);
    QFETCH(int, natural);
    FCRef<DCharacter> c(MakeCharacter(QStringLiteral("Human"), QStringLiteral("Fighter"), 0));
    QVERIFY(c != nullptr);
    // Dexterity is raised before the item is worn, so every expected number includes its +2 in the
    // total and touch values.
    DHandBook::SetCharacterAbilityStatBase(c.get(), kAbilityDexterity, 14, true);
    QVERIFY(WearNamed(c.get(), item));
    CharPageHarness h(c.get(), Reports());
    CharStatsFrame* stats = ShowStats(h);
    QVERIFY(stats != nullptr);
    QCOMPARE(stats->mAC->text(), QString::number(total));
    QCOMPARE(stats->mTouchAC->text(), QString::number(touch));
    QCOMPARE(stats->mFlatFootedAC->text(), QString::number(flatFooted));
    QCOMPARE(stats->mNaturalAC->text(), QString::number(natural));
    // The exported stat block must agree with the page, so a difference between the two
    // computations shows up here.
    QCOMPARE(BlockArmorClass(c.get()), QStringLiteral("AC %1, touch %2, flat-footed %3").arg(total).arg(touch).arg(flatFooted));
}

void ArmorClassPageTest::preBuiltCharacters_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("touch");
    QTest::addColumn<int>("flatFooted");
    // Worked out from each character's scores and gear (armor.csv, item_effects.csv).
    // Fighter 3, Dexterity 13, +1 half-plate (7 + 1, maximum Dexterity +0).
    QTest::newRow("fighter 3") << QStringLiteral("Human, Fighter, 3rd Level.chr") << 10 + 8 << 10 << 10 + 8;
    // Cleric 5, Dexterity 8 (-1, kept when flat-footed), +1 breastplate (5 + 1).
    QTest::newRow("cleric 5") << QStringLiteral("Human, Cleric, 5th Level.chr") << 10 - 1 + 6 << 10 - 1 << 10 - 1 + 6;
    // Wizard 7, Dexterity 14 (+2), bracers of armour +1, ring of protection +1 (deflection),
    // amulet of natural armour +1.
    QTest::newRow("wizard 7") << QStringLiteral("Human, Wizard, 7th Level.chr") << 10 + 2 + 1 + 1 + 1 << 10 + 2 + 1
                              << 10 + 1 + 1 + 1;
}

void ArmorClassPageTest::preBuiltCharacters()
{
    QFETCH(QString, file);
    QFETCH(int, total);
    QFETCH(int, touch);
    QFETCH(int, flatFooted);
    // The pre-built characters are read from the staged installation's Core/Characters folder.
    const QString path = TestWorld::Stage() + QStringLiteral("/Core/Characters/") + file;
    FCRef<DCharacter> c(DCharacter::CreateFromFile(FCString(path), false, nullptr));
    QVERIFY2(c != nullptr, qPrintable(path));
    CharPageHarness h(c.get(), Reports());
    CharStatsFrame* stats = ShowStats(h);
    QVERIFY(stats != nullptr);
    QCOMPARE(stats->mAC->text(), QString::number(total));
    QCOMPARE(stats->mTouchAC->text(), QString::number(touch));
    QCOMPARE(stats->mFlatFootedAC->text(), QString::number(flatFooted));
    QCOMPARE(BlockArmorClass(c.get()), QStringLiteral("AC %1, touch %2, flat-footed %3").arg(total).arg(touch).arg(flatFooted));
}
