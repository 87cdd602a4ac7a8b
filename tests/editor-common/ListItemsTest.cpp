// The editor's list rows: sort keys of the numeric columns, their defaults, retained items
// and the window row's file name match.

#include "tests/editor-common/EditorFixture.h"

#include "System/UIDocWindowBase.h"
#include "editor/common/EditorListItems.h"
#include "core/records/DCoinData.h"
#include "core/records/DItem.h"

#include <QSignalSpy>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace list_items_test {

namespace {

// The view's top-level texts of a column after sorting by sortColumn.
QStringList SortedBy(QTreeWidget& view, int sortColumn, int shownColumn)
{
    // The sort reorders the view's rows in place using each row's own comparison, so the texts
    // read afterwards from shownColumn show the order that comparison produced; only top-level
    // rows are read.
    view.sortItems(sortColumn, Qt::AscendingOrder);
    QStringList texts;
    for (int i = 0; i < view.topLevelItemCount(); ++i)
        texts << view.topLevelItem(i)->text(shownColumn);
    return texts;
}

// A document window holding only its file name.
class FileWindow : public UIDocWindowBase
{
public:
    // The window is given only a file name, so DocWindowItem below has just that name to compare
    // against.
    explicit FileWindow(const QString& name) { setFileName(name); }
};

} // namespace

TEST(SortKeys, CostColumnsSortByValueNotText)
{
    // Each case builds one row type with text t in columns 0 and 1 and a cost, so one loop checks
    // every row type the same way.
    struct Case
    {
        const char* name;
        std::function<void(QTreeWidget&, const QString&, int)> add;
    };
    // The row types take their cost through different setters: a copper cost, copper coin data, or
    // SetData for FeatureItem; all of them must sort column 1 by that number.
    const Case cases[] = {
        {"ChosenItem",
         [](QTreeWidget& v, const QString& t, int cost) {
             auto* row = new ChosenItem(&v);
             row->setText(0, t);
             row->setText(1, t);
             row->SetCopperCost(cost);
         }},
        {"TreasureItem",
         [](QTreeWidget& v, const QString& t, int cost) {
             auto* row = new TreasureItem(&v);
             row->setText(0, t);
             row->setText(1, t);
             DCoinData coins;
             coins.SetCoinType(kCoinCopper);
             coins.SetCoinCount(cost);
             row->SetCoinData(coins);
         }},
        {"InventoryItem",
         [](QTreeWidget& v, const QString& t, int cost) {
             auto* row = new InventoryItem(&v);
             row->setText(0, t);
             row->setText(1, t);
             row->SetCopperCost(cost);
         }},
        {"EquipInventoryItem",
         [](QTreeWidget& v, const QString& t, int cost) {
             // EquipInventoryItem takes its column-0 text in its constructor, so only column 1 is
             // set afterwards.
             auto* row = new EquipInventoryItem(&v, t, UICheckListViewItem::CheckBox);
             row->setText(1, t);
             row->SetCopperCost(cost);
         }},
        {"FeatureItem (its data)",
         [](QTreeWidget& v, const QString& t, int cost) {
             auto* row = new FeatureItem(&v);
             row->setText(0, t);
             row->setText(1, t);
             row->SetData(cost);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh view, so rows of one type never sort against rows of another.
        QTreeWidget view;
        view.setColumnCount(3);
        // The rows go in as 300, 5, 40. By number, column 1 must give 5, 40, 300. As text, column
        // 0 gives "300", "40", "5" because '3' < '4' < '5'.
        c.add(view, QStringLiteral("300"), 300);
        c.add(view, QStringLiteral("5"), 5);
        c.add(view, QStringLiteral("40"), 40);
        EXPECT_EQ(SortedBy(view, 1, 0), (QStringList{"5", "40", "300"}));
        EXPECT_EQ(SortedBy(view, 0, 0), (QStringList{"300", "40", "5"})) << "other columns sort as text";
    }

    // A pick row's cost comes from the coins (gold is 100 copper here).
    QTreeWidget view;
    view.setColumnCount(2);
    const struct
    {
        const char* name;
        DCoinType type;
        int count;
    } picks[] = {{"3 gp", kCoinGold, 3}, {"5 cp", kCoinCopper, 5}, {"40 sp", kCoinSilver, 4}};
    for (const auto& p : picks) {
        auto* row = new PickItem(&view);
        row->setText(0, QLatin1String(p.name));
        DCoinData coins;
        coins.SetCoinType(p.type);
        coins.SetCoinCount(p.count);
        row->SetCost(coins);
        // GetCost returns the coins as they were set, not a copper total, so 3 gold reads back as
        // a count of 3.
        EXPECT_EQ(row->GetCost().GetCoinCount(), p.count);
    }
    QString why;
    // The order check runs only when EditorDatabaseReady returns true, with its reason going to
    // why; otherwise only the read-back counts above are checked.
    if (EditorDatabaseReady(&why)) {
        EXPECT_EQ(SortedBy(view, 1, 0), (QStringList{"5 cp", "40 sp", "3 gp"}));
    }
}

TEST(SortKeys, SortListItemByValueOrByText)
{
    QTreeWidget view;
    view.setColumnCount(3);
    const struct
    {
        const char* text;
        int value;
        const char* other;
    } rows[] = {{"9", 300, "a"}, {"10", 5, "c"}, {"8", 40, "b"}};
    for (const auto& r : rows) {
        auto* row = new SortListItem(&view);
        row->setText(0, QLatin1String(r.text));
        row->setText(1, QLatin1String(r.text), r.value);
        row->setText(2, QLatin1String(r.other));
        // Each counted row gets its text with a "c" added and its value plus one (6, 41, 301), so
        // it sorts directly after its plain twin.
        auto* counted = new SortCountListItem(&view);
        counted->setText(0, QLatin1String(r.text) + QLatin1Char('c'));
        counted->setText(1, QLatin1String(r.text) + QLatin1Char('c'), r.value + 1);
        counted->setText(2, QLatin1String(r.other) + QLatin1Char('c'));
    }
    // The values 5, 6, 40, 41, 300, 301 give this order.
    EXPECT_EQ(SortedBy(view, 1, 0), (QStringList{"10", "10c", "8", "8c", "9", "9c"})) << "by the values given";
    // Column 2 has no value, so its keys are the texts a < ac < b < bc < c < cc, which gives 9,
    // 9c, 8, 8c, 10, 10c.
    EXPECT_EQ(SortedBy(view, 2, 0), (QStringList{"9", "9c", "8", "8c", "10", "10c"})) << "by text without a value";

    SortListItem row(&view);
    // Column 9 lies beyond the view's three columns, yet both its text and its key read back as
    // the text.
    row.setText(9, QStringLiteral("beyond"), 5);
    EXPECT_EQ(row.text(9), QStringLiteral("beyond"));
    EXPECT_EQ(row.key(9, true), QStringLiteral("beyond"));
    // A value of -1 leaves the key as the text. A value of 12 makes the key the number zero-padded
    // to ten digits, so such keys compare as text in numeric order.
    row.setText(3, QStringLiteral("x"), -1);
    EXPECT_EQ(row.key(3, true), QStringLiteral("x"));
    row.setText(3, QStringLiteral("x"), 12);
    EXPECT_EQ(row.key(3, true), QStringLiteral("0000000012"));
}

TEST(SortKeys, MonsterRaceItems)
{
    QTreeWidget view;
    view.setColumnCount(3);
    const char* numbers[] = {"2", "10", "1", "x"};
    for (const char* number : numbers) {
        auto* row = new MonsterRaceItem(&view);
        row->setText(0, QLatin1String(number));
        row->setText(2, QLatin1String(number));
    }
    // Right-aligned to width four, "10" becomes "  10" and sorts after "   2", where plain text
    // would put "10" before "2". The "x" row has no number and comes first.
    EXPECT_EQ(SortedBy(view, 2, 0), (QStringList{"x", "1", "2", "10"})) << "width four, right-aligned, 0 for no number";

    // Column 1: the first child's type, else the row's own, then the name.
    QTreeWidget races;
    races.setColumnCount(3);
    auto* dragon = new MonsterRaceItem(&races);
    dragon->setText(0, QStringLiteral("Dragon"));
    dragon->setText(1, QStringLiteral("Zzz"));
    // The child has no name; only its column-1 type is read, by its parent's key.
    auto* young = new MonsterRaceItem(dragon);
    young->setText(1, QStringLiteral("Beast"));
    auto* ape = new MonsterRaceItem(&races);
    ape->setText(0, QStringLiteral("Ape"));
    ape->setText(1, QStringLiteral("Beast"));
    auto* giant = new MonsterRaceItem(&races);
    giant->setText(0, QStringLiteral("Giant"));
    giant->setText(1, QStringLiteral("Aberration"));
    // Dragon has a child, so its key takes the child's "Beast" rather than its own "Zzz", followed
    // by its name.
    EXPECT_EQ(dragon->key(1, true), QStringLiteral("BeastDragon"));
    // The keys are "AberrationGiant", "BeastApe" and "BeastDragon". Ape ties with Dragon on type
    // and goes first by name.
    EXPECT_EQ(SortedBy(races, 1, 0), (QStringList{"Giant", "Ape", "Dragon"}));
}

TEST(SortKeys, SpellsByLevelThenName)
{
    QTreeWidget view;
    view.setColumnCount(3);
    const struct
    {
        const char* name;
        const char* level;
    } spells[] = {{"Shield", "1"}, {"Fireball", "3"}, {"Alarm", "1"}, {"Light", "0"}, {"Haste", "3"}};
    for (const auto& s : spells) {
        auto* row = new SpellItem(&view);
        row->setText(0, QLatin1String(s.name));
        row->setText(1, QLatin1String(s.level));
        row->setText(2, QLatin1String(s.level));
    }
    const QStringList expected{"Light", "Alarm", "Shield", "Fireball", "Haste"};
    EXPECT_EQ(SortedBy(view, 1, 0), expected);
    // Columns 1 and 2 both hold the level, and both sort by level and then by name.
    EXPECT_EQ(SortedBy(view, 2, 0), expected);

    QTreeWidget chosen;
    chosen.setColumnCount(2);
    for (const auto& s : spells) {
        auto* row = new ChosenSpellItem(&chosen);
        row->setText(0, QLatin1String(s.name));
        row->setText(1, QLatin1String(s.level));
    }
    // ChosenSpellItem keeps the level in column 1 of a two-column view and must give the same
    // order.
    EXPECT_EQ(SortedBy(chosen, 1, 0), expected);
}

// What a row holds for its page reads back apart from the row's own parts: a picked item's
// kind and record, an offense's flags beside the row's, a feat's numbered sub choice, an
// ability's bonus, and an equipped item's flags one bit each.
TEST(ListRows, PartsReadBackApart)
{
    QTreeWidget view;
    PickItem pick(&view);
    const QUuid weapon = QUuid::createUuid();
    pick.SetItem(kItemWeapon, weapon);
    EXPECT_EQ(pick.GetItemType(), kItemWeapon);
    EXPECT_EQ(pick.GetItemGuid(), weapon);
    OffenseItem offense(&view);
    // The offense flag and the row flag go in through different calls. The four checks below
    // confirm that neither set of flags sees the other's bits.
    offense.AddOffenseFlag(4);
    offense.AddFlags(2);
    EXPECT_TRUE(offense.GetOffenseItem().HasOffenseFlag(4));
    EXPECT_FALSE(offense.GetOffenseItem().HasOffenseFlag(2)) << "the offense's flags are its own";
    EXPECT_TRUE(offense.HasFlag(2));
    EXPECT_FALSE(offense.HasFlag(4)) << "the row's flags are its own";
    FeatItem feat(&view);
    // The sub choice 7 is stored in data1, the first 32-bit field of the sub GUID.
    feat.SetSubLong(7);
    EXPECT_EQ(int(feat.GetSubGuid().data1), 7);
    EXPECT_FALSE(feat.IsHeader());
    MagicSpecialAbilityItem ability(&view);
    ability.SetAbilityBonus(2);
    EXPECT_EQ(ability.GetMagicSpecialAbility()->GetBonus(), 2);
    EquipInventoryItem equip(&view, QStringLiteral("Sword"), UICheckListViewItem::CheckBox);
    EXPECT_EQ(equip.rtti(), 12500);
    // Flag 6 is the bits 2 and 4 together. Both read as set, and removing 2 leaves 4.
    equip.AddInvItemFlag(6);
    EXPECT_TRUE(equip.HasInvItemFlag(2));
    equip.RemoveInvItemFlag(2);
    EXPECT_FALSE(equip.HasInvItemFlag(2));
    EXPECT_TRUE(equip.HasInvItemFlag(4));
}

TEST(ListRows, ChosenItemRetainsItsItemOnce)
{
    QTreeWidget view;
    FCRef<DItem> item(new DItem);
    {
        auto* row = new ChosenItem(&view);
        row->SetItem(item.get());
        // The FCRef holds one reference, so a count of 2 means the row holds exactly one more.
        EXPECT_EQ(item->GetReferenceCount(), 2);
        row->SetItem(item.get());
        EXPECT_EQ(item->GetReferenceCount(), 2) << "set twice, retained once";
        FCRef<DItem> other(new DItem);
        // Switching to another item releases the first, which drops back to 1, and retains the new
        // one.
        row->SetItem(other.get());
        EXPECT_EQ(item->GetReferenceCount(), 1);
        EXPECT_EQ(other->GetReferenceCount(), 2);
        // The row is left holding item, set twice, so the deletion below checks that it was
        // retained only once.
        row->SetItem(item.get());
        row->SetItem(item.get());
        delete row;
    }
    EXPECT_EQ(item->GetReferenceCount(), 1) << "the row's reference goes with it";

    // InventoryItem keeps the same one-reference rule. It is owned by the view and is not deleted
    // here.
    auto* inventory = new InventoryItem(&view);
    inventory->SetItem(item.get());
    inventory->SetItem(item.get());
    EXPECT_EQ(item->GetReferenceCount(), 2);
    EXPECT_EQ(inventory->GetChosenItem(), nullptr) << "a plain item is not one the character holds";
    // Setting nullptr releases the item that was held.
    inventory->SetItem(nullptr);
    EXPECT_EQ(item->GetReferenceCount(), 1);
    inventory->SetItem(item.get());
    // Clearing the view deletes the row, which must release the item it retained.
    view.clear();
    EXPECT_EQ(item->GetReferenceCount(), 1);
}

// A Purchase row keeps the texts it is given before it is in a list; the list shows them, hears
// of every later change, and never shows an older text again.
TEST(ListRows, InventoryRowTextsBeforeAndInAList)
{
    QTreeWidget view;
    view.setColumnCount(3);
    // The row starts with no list. The cast selects the constructor that takes a QTreeWidget
    // pointer.
    auto* row = new InventoryItem(static_cast<QTreeWidget*>(nullptr));
    row->setText(0, QStringLiteral("Rope"));
    // SetCellText stores a text just as setText does while the row has no list. The unset column 2
    // reads back as a null QString.
    row->SetCellText(1, QStringLiteral("1 gp"));
    EXPECT_EQ(row->text(0), QStringLiteral("Rope"));
    EXPECT_EQ(row->text(1), QStringLiteral("1 gp"));
    EXPECT_EQ(row->text(2), QString());
    view.addTopLevelItems({row});
    // The index of row 0, column 1 is kept and read again after changes; it stays valid only while
    // the row stays at row 0.
    const QModelIndex price = view.model()->index(0, 1);
    EXPECT_EQ(price.data().toString(), QStringLiteral("1 gp"));

    // The spy counts the model's dataChanged signals. A single SetCellText must give exactly one.
    QSignalSpy changes(view.model(), &QAbstractItemModel::dataChanged);
    row->SetCellText(1, QStringLiteral("2 gp"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(price.data().toString(), QStringLiteral("2 gp"));

    // Out of the list, changed, back in and set to the text it had in the list before.
    view.takeTopLevelItem(0);
    row->setText(1, QStringLiteral("3 gp"));
    EXPECT_EQ(row->text(1), QStringLiteral("3 gp"));
    view.addTopLevelItems({row});
    changes.clear();
    // "2 gp" is the text the list last showed. Setting it again must still reach the list, because
    // the row's text had become "3 gp" in the meantime.
    row->setText(1, QStringLiteral("2 gp"));
    EXPECT_EQ(changes.count(), 1) << "the list redraws the row";
    EXPECT_EQ(view.model()->index(0, 1).data().toString(), QStringLiteral("2 gp"));
    EXPECT_EQ(row->text(0), QStringLiteral("Rope"));

    // Only texts: the sized columns may take the row's cells as plain text.
    QString text;
    // PlainCellText returns true and fills text when the cell holds only text, an empty cell
    // included. The bold flag or a check state makes it return false.
    EXPECT_TRUE(row->PlainCellText(1, text));
    EXPECT_EQ(text, QStringLiteral("2 gp"));
    EXPECT_TRUE(row->PlainCellText(0, text));
    EXPECT_EQ(text, QStringLiteral("Rope"));
    EXPECT_TRUE(row->PlainCellText(2, text));
    EXPECT_EQ(text, QString());
    // The bold row is owned by the view; the checked row below never joins a list, so the test
    // deletes it.
    auto* bold = new InventoryItem(&view);
    bold->AddItemFlag(UIItemBase::FlagBold);
    EXPECT_FALSE(bold->PlainCellText(1, text));
    auto* checked = new InventoryItem(static_cast<QTreeWidget*>(nullptr));
    checked->SetCellText(1, QStringLiteral("5 gp"));
    checked->setCheckState(1, Qt::Checked);
    EXPECT_FALSE(checked->PlainCellText(1, text));
    // The check state leaves the cell's text readable; it only stops the cell from counting as
    // plain.
    EXPECT_EQ(checked->text(1), QStringLiteral("5 gp"));
    delete checked;
}

TEST(ListRows, DocWindowMatchesFileNamesWithoutCase)
{
    QTreeWidget view;
    DocWindowItem row(&view);
    EXPECT_FALSE(row.MatchesFileName(FCString("any.chr"))) << "no window";
    FileWindow window(QStringLiteral("/home/u/Valtor/User/Characters/Ayla.chr"));
    row.SetDocWindow(&window);
    EXPECT_TRUE(row.MatchesFileName(FCString("/home/u/Valtor/User/Characters/Ayla.chr")));
    // Letter case differs throughout the path and still matches. A different extension does not.
    EXPECT_TRUE(row.MatchesFileName(FCString("/HOME/u/valtor/user/characters/AYLA.CHR")));
    EXPECT_FALSE(row.MatchesFileName(FCString("/home/u/Valtor/User/Characters/Ayla.mon")));
}

} // namespace list_items_test
