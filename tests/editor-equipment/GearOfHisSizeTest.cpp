/*
 * Drives the real character window as a user would, through its page list, combo boxes, rows,
 * headings and buttons. It checks what the Purchase, Feats, Equip, Stats and Features pages show
 * against rules facts read from CSV tables. Each test builds its own character and opens a
 * CharPageHarness window on it, then waits for the window to be exposed before clicking, because
 * the clicks land on real widgets. The gear helpers find rows and columns by their shown text,
 * reduce a purse to copper and click headings; the weapon and size facts are parsed once and kept.
 * Message-box answers go through the shared ReportRecorder, so tests clear leftover answers before
 * queueing their own.
 */
#include "tests/editor-equipment/GearOfHisSizeTest.h"

#include "tests/common/CharPageHarness.h"
#include "tests/common/ClickRow.h"
#include "tests/common/FactsTable.h"
#include "tests/common/ReportRecorder.h"
#include "tests/common/Shot.h"
#include "tests/editor-equipment/EquipmentWorld.h"
#include "System/FCRandom.h"
#include "core/character/DCharacter.h"
#include "core/character/DChosenItem.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"
#include "editor/character/CharEquipFrame.h"
#include "editor/character/CharFeatFrame.h"
#include "editor/character/CharFeatureFrame.h"
#include "editor/character/CharStatsFrame.h"
#include "editor/character/CharInvFrame.h"
#include "editor/common/EditorListItems.h"

#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

using namespace eworld;

// Helpers of these tests, apart from those of the other tests built in the same unit.
namespace gear {
namespace {

// Counts 10 copper to a silver, 100 to a gold and 1000 to a platinum, in 64 bits. For example, 3
// gp and 5 sp give 350. This lets a purchase be checked as one difference whatever coins change
// hands.
qint64 Copper(DCharacter* c)
{
    return qint64(c->GetCurrencyAmount(kCoinCopper)) + 10 * qint64(c->GetCurrencyAmount(kCoinSilver)) +
           100 * qint64(c->GetCurrencyAmount(kCoinGold)) + 1000 * qint64(c->GetCurrencyAmount(kCoinPlatinum));
}

// Opens a page as the user does: a click on its entry in the window's page list.
template <class T> T* ClickPage(CharPageHarness& h, const QString& label)
{
    // Null when no entry has exactly that label or the click misses. Otherwise the frame's current
    // page is read after the click, and qobject_cast gives null if it is not a T.
    QListWidget* list = h.frame()->mCategoryList;
    const QList<QListWidgetItem*> found = list->findItems(label, Qt::MatchExactly);
    if (found.isEmpty() || !ClickRow(list, found.constFirst()))
        return nullptr;
    return qobject_cast<T*>(h.frame()->GetPage(h.frame()->GetCurrentPage()));
}

QTreeWidgetItem* TopRow(QTreeWidget* view, const QString& text)
{
    // Searches top-level rows only and returns the first whose column 0 text matches.
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        if (view->topLevelItem(i)->text(0) == text)
            return view->topLevelItem(i);
    return nullptr;
}

QTreeWidgetItem* AnyRow(QTreeWidget* view, const QString& text)
{
    // Walks every row depth first, so rows nested under other rows are found too.
    for (QTreeWidgetItemIterator it(view); *it != nullptr; ++it)
        if ((*it)->text(0) == text)
            return *it;
    return nullptr;
}

bool Unusable(QTreeWidgetItem* row)
{
    // A row that is not a UIItemBase counts as usable.
    auto* base = dynamic_cast<UIItemBase*>(row);
    return base != nullptr && (base->GetItemState() & UIItemBase::StateUnusable) != 0;
}

int Column(QTreeWidget* view, const QString& title)
{
    // Columns are found by their heading text, since the set of columns changes with the kind of
    // item listed; -1 means no heading matches.
    for (int column = 0; column < view->columnCount(); ++column)
        if (view->headerItem()->text(column) == title)
            return column;
    return -1;
}

// Clicks a list's heading.
bool ClickHeading(QTreeWidget* view, const QString& title)
{
    const int column = Column(view, title);
    if (column < 0)
        return false;
    QHeaderView* header = view->header();
    // Scrolls to the top row and then sideways to the section's start, so the section lies inside
    // the header's viewport before its middle is taken. For example, a section at viewport
    // position 200 and 80 wide is clicked at x 240. If the middle still falls outside the header,
    // no click is made and false is returned.
    view->scrollToItem(view->topLevelItem(0));
    view->horizontalScrollBar()->setValue(header->sectionPosition(column));
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    if (x < 0 || x >= header->width())
        return false;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    return true;
}

// The facts' row of that name.
int FactsRow(const FactsTable& table, const QString& column, const QString& name)
{
    // The first row whose cell in that column equals name, or -1.
    for (int row = 0; row < table.RowCount(); ++row)
        if (table.Cell(row, column) == name)
            return row;
    return -1;
}

// Rounds down below 10 because C++ division truncates toward zero, and (9 - 10) / 2 would give 0.
// Worked through: 16 gives 3, 10 and 11 give 0, 9 gives -((11 - 9) / 2) = -1, and 7 gives -2.
int Modifier(int score) { return score >= 10 ? (score - 10) / 2 : -((11 - score) / 2); }

// Zero and positive values get a plus sign, so 0 reads "+0" and 3 reads "+3".
QString Signed(int value) { return value < 0 ? QString::number(value) : QStringLiteral("+%1").arg(value); }

// The texts of a column, top-level rows in the order shown.
QStringList ColumnTexts(QTreeWidget* view, int column)
{
    // Hidden rows are skipped, so the list holds only what the user sees.
    QStringList texts;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        if (!view->topLevelItem(i)->isHidden())
            texts << view->topLevelItem(i)->text(column);
    return texts;
}

// Whether the texts are in the order a reader expects: without regard to case, numbers by value.
bool InReadingOrder(const QStringList& texts, bool ascending)
{
    // Numeric mode compares runs of digits by value, so "9 lb." sorts before "10 lb.". Only
    // neighbours are compared, so equal neighbours pass either way, and an empty or one-entry list
    // passes.
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (qsizetype i = 1; i < texts.size(); ++i) {
        const int order = collator.compare(texts.at(i - 1), texts.at(i));
        if (ascending ? order > 0 : order < 0)
            return false;
    }
    return true;
}

const FactsTable& Weapons()
{
    // A function-local static, so the file is parsed on the first call and kept for the rest of
    // the run.
    static const FactsTable table(FactsFile(QStringLiteral("weapons.csv")));
    return table;
}

const FactsTable& Sizes()
{
    static const FactsTable table(FactsFile(QStringLiteral("sizes.csv")));
    return table;
}

// A halfling rogue of 3rd level (the level a rogue meets Weapon Finesse's base attack bonus at
// and gains a feat), Strength 10 and Dexterity 16 before his race's adjustments.
constexpr int kRogueLevel = 3;

// Null passes through when the race or class is missing. The base scores are set after the levels
// are raised, so they replace the ones the setup gave.
DCharacter* HalflingRogue(int gold)
{
    DCharacter* c = MakeCharacter(QStringLiteral("Halfling"), QStringLiteral("Rogue"), gold, kRogueLevel);
    if (c == nullptr)
        return nullptr;
    c->SetCharacterName(FCString(QStringLiteral("Pip")));
    DHandBook::SetCharacterAbilityStatBase(c, kAbilityStrength, 10, true);
    DHandBook::SetCharacterAbilityStatBase(c, kAbilityDexterity, 16, true);
    return c;
}

// Buys a row of the weapons list with clicks: the row, then Buy.
bool BuyWeapon(CharInvFrame* page, const QString& name)
{
    // Returns false without pressing Buy when the row is missing, the click misses or Buy is
    // disabled, so false always means nothing was bought.
    QTreeWidgetItem* row = TopRow(page->mFromList, name);
    if (row == nullptr || !ClickRow(page->mFromList, row) || !page->mAddButton->isEnabled())
        return false;
    QTest::mouseClick(page->mAddButton, Qt::LeftButton);
    return true;
}

} // namespace
} // namespace gear

// Seeds the random source with a fixed value before each test, so anything the rules draw at
// random comes out the same on every run.
void GearOfHisSizeTest::init() { FC::SeedRandom(11); }

// The gear a halfling rogue buys is Small gear as the facts give it, his bow takes both hands,
// and Weapon Finesse, taken without a target, puts his Dexterity on the rapier's attack.
void GearOfHisSizeTest::halflingRogueBuysWieldsAndFinessesHisGear()
{
    // Both facts files must have loaded, or every expected value below would come from empty
    // cells.
    QVERIFY(!gear::Weapons().IsEmpty() && !gear::Sizes().IsEmpty());
    FCRef<DCharacter> c(gear::HalflingRogue(200));
    QVERIFY(c != nullptr);
    // The character must be Small, because the expected damage, weight and cost below come from
    // the Small row of sizes.csv.
    QCOMPARE(c->GetSizeInfo()->GetSizeId(), int(kSizeSmall));
    CharPageHarness h(c.get(), Reports());
    h.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window()));

    auto* purchase = gear::ClickPage<CharInvFrame>(h, QStringLiteral("Purchase"));
    QVERIFY(purchase != nullptr);
    QVERIFY(ClickComboEntry(purchase->mCombo1, QStringLiteral("Weapons")));
    const int small = gear::FactsRow(gear::Sizes(), QStringLiteral("size"), QStringLiteral("Small"));
    const double costFactor = gear::Sizes().Cell(small, QStringLiteral("weapon_armor_cost_multiplier")).toDouble();
    const double weightFactor = gear::Sizes().Cell(small, QStringLiteral("weapon_armor_weight_multiplier")).toDouble();
    const int damageColumn = gear::Column(purchase->mFromList, QStringLiteral("Damage"));
    const int weightColumn = gear::Column(purchase->mFromList, QStringLiteral("Weight"));
    const int sizeColumn = gear::Column(purchase->mFromList, QStringLiteral("Size"));
    for (const char* name : {"Rapier", "Shortbow"}) {
        const int facts = gear::FactsRow(gear::Weapons(), QStringLiteral("name"), QLatin1String(name));
        QVERIFY(facts >= 0);
        QTreeWidgetItem* row = gear::TopRow(purchase->mFromList, QLatin1String(name));
        QVERIFY2(row != nullptr, name);
        // Expects the facts weight times the Small factor, printed with up to six significant
        // digits; for example, 25 lb. times 0.5 must read "12.5 lb.".
        const double weight = gear::Weapons().Cell(facts, QStringLiteral("weight_lb")).toDouble() * weightFactor;
        QCOMPARE(row->text(damageColumn), gear::Weapons().Cell(facts, QStringLiteral("damage_small")));
        QCOMPARE(row->text(weightColumn), QString::number(weight, 'g', 6) + QStringLiteral(" lb."));
        QCOMPARE(row->text(sizeColumn), QStringLiteral("Small"));
        const qint64 before = gear::Copper(c.get());
        QVERIFY2(gear::BuyWeapon(purchase, QLatin1String(name)), name);
        // The purse must drop by the facts price in gold, times 100 copper, times the Small cost
        // factor, rounded to a whole copper.
        QCOMPARE(before - gear::Copper(c.get()),
                 qRound64(gear::Weapons().Cell(facts, QStringLiteral("cost_gp")).toDouble() * 100 * costFactor));
        QTreeWidgetItem* bought = gear::AnyRow(purchase->mToList, QLatin1String(name));
        QVERIFY2(bought != nullptr, name);
        // Column 3 of the bought list is compared as the size.
        QCOMPARE(bought->text(3), QStringLiteral("Small"));
    }

    // Weapon Finesse is added without a target to pick.
    auto* feats = gear::ClickPage<CharFeatFrame>(h, QStringLiteral("Feats"));
    QVERIFY(feats != nullptr);
    QTreeWidgetItem* finesse = gear::AnyRow(feats->mFromList, QStringLiteral("Weapon Finesse"));
    QVERIFY(finesse != nullptr);
    QVERIFY(ClickRow(feats->mFromList, finesse));
    QVERIFY(feats->mAddButton->isEnabled());
    bool asked = false;
    // If the Add click opens any modal dialog, the hook sets asked; a feat without a target must
    // open none.
    CharPageHarness::onNextModal([&asked](QDialog*) { asked = true; }, false);
    QTest::mouseClick(feats->mAddButton, Qt::LeftButton);
    QVERIFY(!asked);
    // Null GUIDs stand for the feat taken without a target.
    QVERIFY(c->HasFeat(kFeatWeaponFinesse, QUuid(), QUuid()));

    auto* equip = gear::ClickPage<CharEquipFrame>(h, QStringLiteral("Equip"));
    QVERIFY(equip != nullptr);
    QVERIFY(ClickComboEntry(equip->mCombo1, QStringLiteral("Weapons")));
    // Usability on the Equip page depends on the hand use chosen, so One Hand is picked before the
    // rows are read.
    QVERIFY(ClickComboEntry(equip->mHands, QStringLiteral("One Hand")));
    // The bow takes two hands: in one it cannot be equipped.
    QTreeWidgetItem* bow = gear::TopRow(equip->mFromList, QStringLiteral("Shortbow"));
    QTreeWidgetItem* rapier = gear::TopRow(equip->mFromList, QStringLiteral("Rapier"));
    QVERIFY(bow != nullptr && rapier != nullptr);
    QVERIFY(gear::Unusable(bow));
    QVERIFY(!gear::Unusable(rapier));
    QVERIFY(ClickRow(equip->mFromList, rapier));
    QTest::mouseClick(equip->mAddButton, Qt::LeftButton);
    QVERIFY(ClickComboEntry(equip->mHands, QStringLiteral("Two Hands")));
    // The row is looked up again after the hand use changes, because the list is filled anew and
    // the earlier pointer may no longer be valid.
    bow = gear::TopRow(equip->mFromList, QStringLiteral("Shortbow"));
    QVERIFY(bow != nullptr && !gear::Unusable(bow));
    QVERIFY(ClickRow(equip->mFromList, bow));
    QTest::mouseClick(equip->mAddButton_2, Qt::LeftButton);
    // One offense group for each weapon equipped.
    QCOMPARE(c->GetOffenseGroupArray().GetSize(), 2);

    // The rogue attacks at his level's base attack bonus (class_levels.csv), plus his
    // Dexterity's modifier with the finessed rapier and with the bow, plus a Small creature's
    // modifier (sizes.csv).
    const FactsTable levels(FactsFile(QStringLiteral("class_levels.csv")));
    int rogue = -1;
    // Stops at the first row for Rogue at kRogueLevel.
    for (int row = 0; row < levels.RowCount() && rogue < 0; ++row)
        if (levels.Cell(row, QStringLiteral("class")) == QLatin1String("Rogue") &&
            levels.Cell(row, QStringLiteral("level")).toInt() == gear::kRogueLevel)
            rogue = row;
    QVERIFY(rogue >= 0);
    // Built from the facts rather than written out. For example, a base attack bonus of +2, a
    // Dexterity modifier of +4 and a size modifier of +1 would require "+7" in both rows.
    const int attack = levels.Cell(rogue, QStringLiteral("base_attack_bonus")).toInt() +
                       gear::Modifier(c->GetAbilityStat(kAbilityDexterity)) +
                       gear::Sizes().Cell(small, QStringLiteral("attack_and_ac_modifier")).toInt();
    // Without Dexterity above Strength, a finessed and an unfinessed rapier could show the same
    // attack, and the check would prove nothing about Weapon Finesse.
    QVERIFY(c->GetAbilityStat(kAbilityDexterity) > c->GetAbilityStat(kAbilityStrength));
    const int use = gear::Column(equip->mToList, QStringLiteral("Use"));
    const int attackColumn = gear::Column(equip->mToList, QStringLiteral("Attack"));
    QTreeWidgetItem* wielded = gear::AnyRow(equip->mToList, QStringLiteral("Rapier"));
    QTreeWidgetItem* drawn = gear::AnyRow(equip->mToList, QStringLiteral("Shortbow"));
    QVERIFY(wielded != nullptr && drawn != nullptr);
    QCOMPARE(wielded->text(use), QStringLiteral("1 Hand"));
    QCOMPARE(drawn->text(use), QStringLiteral("2 Hands"));
    QCOMPARE(wielded->text(attackColumn), gear::Signed(attack));
    QCOMPARE(drawn->text(attackColumn), gear::Signed(attack));
}

// The greyed size box names the character's size; overriding it prices another size, and
// ending the override goes back to his.
void GearOfHisSizeTest::sizeBoxShowsTheCharacterSizeUntilOverridden()
{
    FCRef<DCharacter> c(gear::HalflingRogue(200));
    QVERIFY(c != nullptr);
    CharPageHarness h(c.get(), Reports());
    h.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window()));
    auto* page = gear::ClickPage<CharInvFrame>(h, QStringLiteral("Purchase"));
    QVERIFY(page != nullptr);
    QVERIFY(ClickComboEntry(page->mCombo1, QStringLiteral("Armor")));
    // Until overridden, the size box is greyed and shows the character's own size.
    QVERIFY(!page->mOverrideSize->isChecked());
    QVERIFY(!page->mSize->isEnabled());
    QCOMPARE(page->mSize->currentText(), QStringLiteral("Small"));
    const int weight = gear::Column(page->mFromList, QStringLiteral("Weight"));
    // armor.csv: a chain shirt weighs 25 lb. for a Medium wearer; Small armour half of it.
    QCOMPARE(gear::TopRow(page->mFromList, QStringLiteral("Chain Shirt"))->text(weight), QStringLiteral("12.5 lb."));

    // Clicks 4 pixels in from the left edge, halfway down, where the box itself is drawn.
    QTest::mouseClick(page->mOverrideSize, Qt::LeftButton, {}, QPoint(4, page->mOverrideSize->height() / 2));
    QVERIFY(page->mOverrideSize->isChecked());
    QVERIFY(page->mSize->isEnabled());
    // Medium prices at the facts' base weight, so the list must be refilled at the new size.
    QVERIFY(ClickComboEntry(page->mSize, QStringLiteral("Medium")));
    QCOMPARE(gear::TopRow(page->mFromList, QStringLiteral("Chain Shirt"))->text(weight), QStringLiteral("25 lb."));

    // The second click ends the override, and the box returns to the character's size and is
    // greyed again.
    QTest::mouseClick(page->mOverrideSize, Qt::LeftButton, {}, QPoint(4, page->mOverrideSize->height() / 2));
    QVERIFY(!page->mSize->isEnabled());
    QCOMPARE(page->mSize->currentText(), QStringLiteral("Small"));
    QCOMPARE(gear::TopRow(page->mFromList, QStringLiteral("Chain Shirt"))->text(weight), QStringLiteral("12.5 lb."));
}

// What can be bought is listed by name; a click on a heading sorts by that column (the price
// by its value), a second click the other way round.
void GearOfHisSizeTest::listsSortByNameAndByTheClickedHeading()
{
    FCRef<DCharacter> c(MakeFighter(100000));
    CharPageHarness h(c.get(), Reports());
    h.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window()));
    auto* page = gear::ClickPage<CharInvFrame>(h, QStringLiteral("Purchase"));
    QVERIFY(page != nullptr);
    QVERIFY(ClickComboEntry(page->mCombo1, QStringLiteral("Weapons")));
    QStringList names = gear::ColumnTexts(page->mFromList, 0);
    // More than 50 names makes sure a real list is being checked; on failure the message shows the
    // first six.
    QVERIFY(names.size() > 50);
    QVERIFY2(gear::InReadingOrder(names, true), qPrintable(names.mid(0, 6).join(QStringLiteral(", "))));
    QCOMPARE(names.indexOf(QStringLiteral("Dagger")) < names.indexOf(QStringLiteral("Longsword")), true);

    QVERIFY(gear::ClickHeading(page->mFromList, QStringLiteral("Cost")));
    QList<qint64> prices;
    // Compares the rows' copper costs rather than the Cost text, so the order is checked by value.
    for (int i = 0; i < page->mFromList->topLevelItemCount(); ++i)
        prices << dynamic_cast<InventoryItem*>(page->mFromList->topLevelItem(i))->GetCopperCost();
    QVERIFY(std::is_sorted(prices.begin(), prices.end()));
    QVERIFY(prices.first() < prices.last());
    QVERIFY(gear::ClickHeading(page->mFromList, QStringLiteral("Cost")));
    // The second click reverses the order, so the former last price now heads the list.
    QVERIFY(dynamic_cast<InventoryItem*>(page->mFromList->topLevelItem(0))->GetCopperCost() == prices.last());

    QVERIFY(gear::ClickHeading(page->mFromList, QStringLiteral("Weight")));
    QVERIFY(
        gear::InReadingOrder(gear::ColumnTexts(page->mFromList, gear::Column(page->mFromList, QStringLiteral("Weight"))), true));

    // The rings, with the user's own among them: by name, the sort kept from Weapons when the
    // kind has no such column.
    QVERIFY(gear::ClickHeading(page->mFromList, QStringLiteral("Name")));
    QVERIFY(ClickComboEntry(page->mCombo1, QStringLiteral("Magic Items")));
    QVERIFY(ClickComboEntry(page->mCombo2, QStringLiteral("Rings")));
    names = gear::ColumnTexts(page->mFromList, 0);
    QVERIFY(names.size() > 50);
    QVERIFY2(gear::InReadingOrder(names, true), qPrintable(names.mid(0, 6).join(QStringLiteral(", "))));
}

// Barding is for a mount: a halfling is not offered it, a build that is not humanoid is.
void GearOfHisSizeTest::bardingOnlyForABodyThatIsNotHumanoid()
{
    FCRef<DCharacter> c(gear::HalflingRogue(100000));
    QVERIFY(c != nullptr);
    CharPageHarness h(c.get(), Reports());
    h.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window()));
    auto* page = gear::ClickPage<CharInvFrame>(h, QStringLiteral("Purchase"));
    QVERIFY(page != nullptr);
    QVERIFY(ClickComboEntry(page->mCombo1, QStringLiteral("Armor")));
    // For a halfling the Humanoid box starts checked, and barding is filtered out.
    QVERIFY(page->mHumanoid->isChecked());
    // Reads the visible rows anew on each call, because toggling Humanoid refills the list.
    const auto barding = [page] {
        QStringList shown;
        for (const QString& name : gear::ColumnTexts(page->mFromList, 0))
            if (name.startsWith(QLatin1String("Barding")))
                shown << name;
        return shown;
    };
    QVERIFY(barding().isEmpty());
    QVERIFY(gear::ColumnTexts(page->mFromList, 0).contains(QStringLiteral("Chain Shirt")));
    QTest::mouseClick(page->mHumanoid, Qt::LeftButton, {}, QPoint(4, page->mHumanoid->height() / 2));
    QVERIFY(!page->mHumanoid->isChecked());
    // Every barding of armor.csv.
    const FactsTable armor(FactsFile(QStringLiteral("armor.csv")));
    QStringList facts;
    for (int row = 0; row < armor.RowCount(); ++row)
        if (armor.Cell(row, QStringLiteral("name")).startsWith(QLatin1String("Barding")))
            facts << armor.Cell(row, QStringLiteral("name"));
    QVERIFY(!facts.isEmpty());
    QStringList shown = barding();
    shown.sort();
    // Both lists are sorted, so the shown bardings must match the facts' bardings as a set,
    // whatever order the list shows them in.
    facts.sort();
    QCOMPARE(shown, facts);
    QTest::mouseClick(page->mHumanoid, Qt::LeftButton, {}, QPoint(4, page->mHumanoid->height() / 2));
    QVERIFY(barding().isEmpty());
}

// Clear All asks first: No keeps everything, Yes sells it all back.
void GearOfHisSizeTest::clearAllAsksBeforeSellingEverything()
{
    FCRef<DCharacter> c(MakeFighter(100));
    CharPageHarness h(c.get(), Reports());
    h.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window()));
    auto* page = gear::ClickPage<CharInvFrame>(h, QStringLiteral("Purchase"));
    QVERIFY(page != nullptr);
    QVERIFY(ClickComboEntry(page->mCombo1, QStringLiteral("Weapons")));
    const qint64 full = gear::Copper(c.get());
    QVERIFY(gear::BuyWeapon(page, QStringLiteral("Longsword")));
    QVERIFY(gear::BuyWeapon(page, QStringLiteral("Dagger")));
    const qint64 spent = gear::Copper(c.get());
    // weapons.csv: a longsword 15 gp, a dagger 2 gp.
    QCOMPARE(full - spent, qint64(1700));
    const int items = c->GetItemMap().GetSize();

    // Each message box adds one to the count, so the counts below prove exactly one question per
    // click.
    const int asked = Reports().count();
    // Answers another test left unasked are not this one's.
    Reports().answers.clear();
    Reports().answerNext(QMessageBox::No);
    QTest::mouseClick(page->mClearButton, Qt::LeftButton);
    QCOMPARE(Reports().count(), asked + 1);
    QVERIFY(Reports().messages.last().text.contains(QStringLiteral("17 gp")));
    // No is the default button, so merely confirming the question keeps everything.
    QCOMPARE(Reports().messages.last().defaultButton, QMessageBox::No);
    QCOMPARE(c->GetItemMap().GetSize(), items);
    QCOMPARE(gear::Copper(c.get()), spent);
    QVERIFY(page->mToList->topLevelItemCount() > 0);

    Reports().answerNext(QMessageBox::Yes);
    QTest::mouseClick(page->mClearButton, Qt::LeftButton);
    QCOMPARE(Reports().count(), asked + 2);
    QCOMPARE(page->mToList->topLevelItemCount(), 0);
    // Selling everything back must bring the purse to exactly what it was before buying.
    QCOMPARE(gear::Copper(c.get()), full);
    QCOMPARE(page->mToList->topLevelItemCount(), 0);
}

// The Purchase page's goods and their kinds read "Artisan's Tools", as the facts write them, though
// the rules database stores an apostrophe as a backtick.
void GearOfHisSizeTest::goodsReadWithTheirApostrophes()
{
    FCRef<DCharacter> c(MakeFighter(100));
    CharPageHarness h(c.get(), Reports());
    h.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window()));
    auto* page = gear::ClickPage<CharInvFrame>(h, QStringLiteral("Purchase"));
    QVERIFY(page != nullptr);
    QVERIFY(ClickComboEntry(page->mCombo1, QStringLiteral("Goods")));
    QVERIFY(ClickComboEntry(page->mCombo2, QStringLiteral("Tools and Skill Kits")));
    QStringList names;
    for (int i = 0; i < page->mFromList->topLevelItemCount(); ++i)
        names << page->mFromList->topLevelItem(i)->text(0);
    // mundane_items.csv: "Artisan's tools", "Thieves' tools".
    for (const char* name : {"Artisan's Tools (Pottery)", "Thieves' Tools"})
        QVERIFY2(names.contains(QLatin1String(name)), qPrintable(names.join(QLatin1Char('|'))));
    // The names are joined with nothing between them so that a backtick anywhere in any name is
    // caught.
    QVERIFY2(!names.join(QString()).contains(QLatin1Char('`')), qPrintable(names.join(QLatin1Char('|'))));
}

// Clear All names the sum it brings back whatever pages the user went through first: each page
// that lists the items walks them.
void GearOfHisSizeTest::clearAllNamesTheSumAfterEveryPage()
{
    FCRef<DCharacter> c(MakeFighter(100));
    CharPageHarness h(c.get(), Reports());
    h.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window()));
    auto* page = gear::ClickPage<CharInvFrame>(h, QStringLiteral("Purchase"));
    QVERIFY(page != nullptr);
    QVERIFY(ClickComboEntry(page->mCombo1, QStringLiteral("Weapons")));
    QVERIFY(gear::BuyWeapon(page, QStringLiteral("Dagger")));
    QListWidget* pages = h.frame()->mCategoryList;
    // Visits every page in the list's order, so each page that lists the items goes over them
    // before Clear All is pressed.
    for (int row = 0; row < pages->count(); ++row)
        QVERIFY(ClickRow(pages, pages->item(row)));
    page = gear::ClickPage<CharInvFrame>(h, QStringLiteral("Purchase"));
    QVERIFY(page != nullptr);
    Reports().answers.clear();
    Reports().answerNext(QMessageBox::No);
    const int asked = Reports().count();
    QTest::mouseClick(page->mClearButton, Qt::LeftButton);
    QCOMPARE(Reports().count(), asked + 1);
    // weapons.csv: a dagger 2 gp.
    QCOMPARE(Reports().messages.last().text, QStringLiteral("Sell everything in the inventory for 2 gp?"));
}

// At the window's size every heading reads whole and a ring's name shows whole.
void GearOfHisSizeTest::headersAndNamesReadWhole()
{
    FCRef<DCharacter> c(MakeFighter(100000));
    CharPageHarness h(c.get(), Reports());
    h.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window()));
    auto* page = gear::ClickPage<CharInvFrame>(h, QStringLiteral("Purchase"));
    QVERIFY(page != nullptr);
    const auto check = [page](const QString& what) {
        // Gives the layout time to settle after the kind changes, before widths are measured.
        QTest::qWait(20);
        QHeaderView* header = page->mFromList->header();
        const QFontMetrics metrics(header->font());
        for (int column = 0; column < header->count(); ++column) {
            const QString title = page->mFromList->headerItem()->text(column);
            // A section narrower than its size hint means its heading is cut. The first such
            // heading is reported with both widths.
            if (header->sectionSize(column) < header->sectionSizeHint(column))
                return QStringLiteral("%1: heading %2 is %3 of %4")
                    .arg(what, title)
                    .arg(header->sectionSize(column))
                    .arg(header->sectionSizeHint(column));
        }
        // The cast is needed because sizeHintForColumn is public in QAbstractItemView but
        // protected in QTreeView.
        const int names = static_cast<QAbstractItemView*>(page->mFromList)->sizeHintForColumn(0);
        if (page->mFromList->columnWidth(0) < names)
            return QStringLiteral("%1: names %2 wide in %3").arg(what).arg(names).arg(page->mFromList->columnWidth(0));
        // An empty text means every heading and every name fits.
        return QString();
    };
    for (const QString& kind : {QStringLiteral("Weapons"), QStringLiteral("Armor"), QStringLiteral("Shields")}) {
        QVERIFY(ClickComboEntry(page->mCombo1, kind));
        const QString cut = check(kind);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
    }
    QVERIFY(ClickComboEntry(page->mCombo1, QStringLiteral("Magic Items")));
    QVERIFY(ClickComboEntry(page->mCombo2, QStringLiteral("Rings")));
    // This long ring name must be present, so the width check below covers it.
    QVERIFY(gear::TopRow(page->mFromList, QStringLiteral("Ring: Ring of Energy Resistance, Greater (Electricity)")) != nullptr);
    const QString cut = check(QStringLiteral("Rings"));
    QVERIFY2(cut.isEmpty(), qPrintable(cut));
}

// A paladin of 4th level with Dexterity 14 and Charisma 16 wearing a chain shirt: the Stats page
// gives his touch and flat-footed armour class, the Features page what his smiting, laying on of
// hands and turning amount to (class_feature_effects.csv).
void GearOfHisSizeTest::paladinPagesShowHisArmorClassAndFeatureNumbers()
{
    FCRef<DCharacter> c(MakeCharacter(QStringLiteral("Human"), QStringLiteral("Paladin"), 500, 4));
    QVERIFY(c != nullptr);
    DHandBook::SetCharacterAbilityStatBase(c.get(), kAbilityDexterity, 14, true);
    DHandBook::SetCharacterAbilityStatBase(c.get(), kAbilityCharisma, 16, true);
    // The chain shirt is given for nothing, so the purse plays no part in the test.
    QVERIFY(Give(c.get(), Armor(QStringLiteral("Chain Shirt"))) != nullptr);
    CharPageHarness h(c.get(), Reports());
    h.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window()));

    auto* equip = gear::ClickPage<CharEquipFrame>(h, QStringLiteral("Equip"));
    QVERIFY(equip != nullptr);
    QVERIFY(ClickComboEntry(equip->mCombo1, QStringLiteral("Armor and Shields")));
    QVERIFY(ClickRow(equip->mFromList, gear::TopRow(equip->mFromList, QStringLiteral("Chain Shirt"))));
    QTest::mouseClick(equip->mAddButton, Qt::LeftButton);

    // armor.csv: a chain shirt +4 (Dexterity up to +4). Touch: 10 and Dexterity; flat-footed:
    // 10 and the shirt.
    const FactsTable armor(FactsFile(QStringLiteral("armor.csv")));
    const int shirt = gear::FactsRow(armor, QStringLiteral("name"), QStringLiteral("Chain Shirt"));
    QVERIFY(shirt >= 0);
    const int dex = gear::Modifier(c->GetAbilityStat(kAbilityDexterity));
    const int bonus = armor.Cell(shirt, QStringLiteral("armor_bonus")).toInt();
    // The Dexterity modifier must stay within the shirt's limit, or the full modifier would not
    // count and the sums below would not hold.
    QVERIFY(dex <= armor.Cell(shirt, QStringLiteral("max_dex")).toInt());
    auto* stats = gear::ClickPage<CharStatsFrame>(h, QStringLiteral("Stats"));
    QVERIFY(stats != nullptr);
    // For example, Dexterity 14 gives +2 and the shirt +4, so the page should show 16, with 12
    // touch and 14 flat-footed.
    QCOMPARE(stats->mAC->text(), QString::number(10 + dex + bonus));
    QCOMPARE(stats->mTouchAC->text(), QString::number(10 + dex));
    QCOMPARE(stats->mFlatFootedAC->text(), QString::number(10 + bonus));

    auto* features = gear::ClickPage<CharFeatureFrame>(h, QStringLiteral("Features"));
    QVERIFY(features != nullptr);
    const int cha = gear::Modifier(c->GetAbilityStat(kAbilityCharisma));
    // Charisma 16 must give +3, since the feature texts below are written for that modifier.
    QCOMPARE(cha, 3);
    // Smite evil once a day to 4th level, +Cha to attack and +level to damage; lay on hands
    // level x Cha; turning 3 + Cha a day as a cleric three levels lower.
    for (const QString& text : {QStringLiteral("Smite Evil (1/day, +3/+4)"), QStringLiteral("Lay on Hands (12 hp/day)"),
                                QStringLiteral("Turn Undead (6/day, as a cleric of level 1)")})
        QVERIFY2(gear::AnyRow(features->mToList, text) != nullptr, qPrintable(text));
}

void GearOfHisSizeTest::pictures()
{
    // Screenshots are only taken when the screenshot directory variable is set.
    if (qEnvironmentVariable("VALTOR_SCREENSHOT_DIR").isEmpty())
        QSKIP("VALTOR_SCREENSHOT_DIR is not set");
    FCRef<DCharacter> c(gear::HalflingRogue(300));
    QVERIFY(c != nullptr);
    CharPageHarness h(c.get(), Reports());
    h.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window()));
    auto* purchase = gear::ClickPage<CharInvFrame>(h, QStringLiteral("Purchase"));
    QVERIFY(ClickComboEntry(purchase->mCombo1, QStringLiteral("Weapons")));
    QVERIFY(gear::BuyWeapon(purchase, QStringLiteral("Rapier")));
    QVERIFY(gear::BuyWeapon(purchase, QStringLiteral("Shortbow")));
    // Selects the greatsword row so that the picture shows a selected row beside the bought ones.
    QVERIFY(ClickRow(purchase->mFromList, gear::TopRow(purchase->mFromList, QStringLiteral("Greatsword"))));
    // The short waits let the window repaint before each capture.
    QTest::qWait(50);
    QVERIFY(SaveShot(h.window(), QStringLiteral("purchase-halfling-weapons")));
    QVERIFY(ClickComboEntry(purchase->mCombo1, QStringLiteral("Magic Items")));
    QVERIFY(ClickComboEntry(purchase->mCombo2, QStringLiteral("Rings")));
    QTest::qWait(50);
    QVERIFY(SaveShot(h.window(), QStringLiteral("purchase-halfling-rings")));
    QVERIFY(ClickComboEntry(purchase->mCombo1, QStringLiteral("Armor")));
    QTest::qWait(50);
    QVERIFY(SaveShot(h.window(), QStringLiteral("purchase-halfling-armor")));
    auto* equip = gear::ClickPage<CharEquipFrame>(h, QStringLiteral("Equip"));
    QVERIFY(equip != nullptr);
    QVERIFY(ClickRow(equip->mFromList, gear::TopRow(equip->mFromList, QStringLiteral("Rapier"))));
    QTest::mouseClick(equip->mAddButton, Qt::LeftButton);
    // Two Hands is chosen before the shortbow is picked, since in one hand the bow cannot be
    // equipped.
    QVERIFY(ClickComboEntry(equip->mHands, QStringLiteral("Two Hands")));
    QVERIFY(ClickRow(equip->mFromList, gear::TopRow(equip->mFromList, QStringLiteral("Shortbow"))));
    QTest::mouseClick(equip->mAddButton_2, Qt::LeftButton);
    QTest::qWait(50);
    QVERIFY(SaveShot(h.window(), QStringLiteral("equip-halfling")));
    QVERIFY(gear::ClickPage<CharStatsFrame>(h, QStringLiteral("Stats")) != nullptr);
    QTest::qWait(50);
    QVERIFY(SaveShot(h.window(), QStringLiteral("stats-halfling")));
    FCRef<DCharacter> paladin(MakeCharacter(QStringLiteral("Human"), QStringLiteral("Paladin"), 500, 4));
    QVERIFY(paladin != nullptr);
    DHandBook::SetCharacterAbilityStatBase(paladin.get(), kAbilityCharisma, 16, true);
    // A second window, on the paladin, for the Features and Stat Block pictures.
    CharPageHarness other(paladin.get(), Reports());
    other.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(other.window()));
    QVERIFY(gear::ClickPage<CharFeatureFrame>(other, QStringLiteral("Features")) != nullptr);
    QTest::qWait(50);
    QVERIFY(SaveShot(other.window(), QStringLiteral("features-paladin")));
    QVERIFY(gear::ClickPage<CharFrame>(other, QStringLiteral("Stat Block")) != nullptr);
    // The Stat Block is given a longer wait than the other pages before its capture.
    QTest::qWait(100);
    QVERIFY(SaveShot(other.window(), QStringLiteral("stat-block-paladin")));
}
