/*
 * Tests the weapon, armour and shield customisation pages against a fresh copy of the rules
 * database for each test. ItemFixture supplies the SQL that init hands to Start, and cleanup calls
 * Stop. OpenPage builds one of the three pages and, through Wire, copies its widgets and accessors
 * into a Page, so one data-driven test can cover all three kinds. The tests then drive the widgets
 * and compare the stored rows, the list rows, the reports raised and the DDatabase maps the rest
 * of the program reads. The last test follows a new armour's skill bonus onto a character.
 */
#include "tests/customize/EquipmentPagesTest.h"
#include "tests/common/ClickRow.h"

#include "tests/customize/CustomizeWorld.h"
#include "Customize/D_UI/DB_CustomArmor.h"
#include "Customize/D_UI/DB_CustomWeapon.h"
#include "Customize/D_UI/DB_Records.h"
#include "Customize/EquipmentBonus.h"
#include "tests/common/ReportRecorder.h"
#include "System/UIListItems.h"
#include "System/UISpinBoxFloat.h"
#include "core/character/DCharacter.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenSkill.h"
#include "editor/common/Util.h"
#include "core/database/DDatabase.h"
#include "core/records/DArmorInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DShieldInfo.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QTest>

#include <functional>
#include <memory>

using namespace cw;

namespace {

// Item set whose [types Set] row has Load 0, so the "Old" rows that belong to it stay out of every
// list.
const QUuid kItemOldSet = G(90);
const QUuid kLongsword = G(101); // shipped, 1d8 19-20/x2
const QUuid kHammer = G(102); // the user's double weapon, 1d6/1d6 x3/x3, masterwork kind 3
const QUuid kCeremonial = G(103); // the user's, acts as the longsword
const QUuid kBrick = G(104); // the user's, ranged, damage 2 without a die
const QUuid kChainShirt = G(111); // shipped armor
const QUuid kLeatherCoat = G(112); // the user's armor, masterwork kind 2
const QUuid kBuckler = G(121); // shipped shield
const QUuid kHideShield = G(122); // the user's shield, masterwork kind 2

// Returns SQL that fills the lookup tables the page lists join on, then replaces every weapon,
// armour and shield row with four kinds of rows: shipped, the user's, rows that must stay listed,
// and rows that must be hidden.
QString ItemFixture()
{
    // Quoted null GUID, used both as an empty ActsAs and as the Guid of each "Ghost" row.
    const QString none = QStringLiteral("'{00000000-0000-0000-0000-000000000000}'");
    QString sql;
    sql += QStringLiteral("INSERT INTO [types Set] (Guid, Name, Title, Load) VALUES (%1, 'Old Set', 'Old', 0);\n")
               .arg(Q(kItemOldSet));
    sql += QStringLiteral(
        "INSERT INTO [info Coin] (Id, Name, ShortName) VALUES (0, 'Copper', 'cp'), (1, 'Silver', 'sp'), (2, 'Gold', 'gp');\n");
    // Sizes 3 to 5 only, so the "Odd Shield" with SizeId 99 finds no size to join.
    sql += QStringLiteral("INSERT INTO [info Size] (ID, NAME) VALUES (3, 'Small'), (4, 'Medium'), (5, 'Large');\n");
    sql += QStringLiteral("INSERT INTO [types Dice] (Id, Name) VALUES (1, 'd1'), (4, 'd4'), (6, 'd6'), (8, 'd8');\n");
    // Proficiencies 0 to 2 only, so the "Odd Pike" with SkillId 77 finds no match.
    sql += QStringLiteral(
        "INSERT INTO [types Weapon Proficiency] (Id, Name) VALUES (0, 'Simple'), (1, 'Martial'), (2, 'Exotic');\n");
    sql += QStringLiteral("INSERT INTO [types Strength Bonus] (Id, Name) VALUES (0, 'Full'), (1, 'None');\n");
    sql += QStringLiteral("INSERT INTO [types Weapon] (Id, Name) VALUES (1, 'Bludgeoning'), (4, 'Slashing');\n");
    sql += QStringLiteral("INSERT INTO [types Weapon Use] (Id, Name) VALUES (0, 'Melee'), (1, 'One-Handed'), (2, 'Two-Handed'),"
                          " (3, 'Double'), (4, 'Thrown'), (5, 'Ranged');\n");
    sql += QStringLiteral("INSERT INTO [types Weapon Range] (Id, Name) VALUES (0, 'Melee'), (1, 'Ranged');\n");
    sql += QStringLiteral(
        "INSERT INTO [types Weapon Wield] (Id, Name) VALUES (0, 'Light'), (1, 'One-Handed'), (2, 'Two-Handed');\n");
    // Weights 0 and 1 only, so the "Odd Mail" with WeightType 9 finds no match.
    sql += QStringLiteral("INSERT INTO [types Weight] (Id, Name) VALUES (0, 'Light'), (1, 'Medium');\n");
    // Emptied first, so the lists hold only these rows and the counts the tests take are exact.
    sql += QStringLiteral("DELETE FROM [info Weapons];\n");
    const QString weapons = QStringLiteral(
        "INSERT INTO [info Weapons] (Guid, Name, SetType, SkillId, RangeId, SizeId, CoinCount, CoinType, DmgDieCount1,"
        " DmgDieId1, DmgDieCount2, DmgDieId2, CriticalMin, CriticalX, CriticalX2, RangeInc, Weight, DamageType, WeaponUse,"
        " StrBonus, ActsAs, Masterwork, WieldType, CanBeThrown, [2HandedMultiplier], HelpText) VALUES ");
    // Column order follows the list above. For the hammer this gives two heads of 1d6, critical
    // x3/x3, Masterwork 3 and WeaponUse 3. The brick has RangeId 1, RangeInc 10, CanBeThrown 1 and
    // DmgDieCount1 2 on die Id 1 (d1). Backticks stand where stored text holds an apostrophe.
    sql += weapons +
           QStringLiteral(
               "(%1, 'Longsword', %2, 1, 0, 4, 15, 2, 1, 8, 0, 1, 19, 2, 0, 0, 4, 4, 1, 0, %3, 1, 1, 0, 0, 'A blade'),"
               " (%4, 'Hooked Hammer', %5, 2, 0, 4, 20, 2, 1, 6, 1, 6, 0, 3, 3, 0, 6, 1, 3, 0, %3, 3, 2, 0, 1, 'Twin` heads'),"
               " (%6, 'Ceremonial Blade', %5, 1, 0, 4, 5, 2, 1, 4, 0, 1, 0, 2, 0, 0, 3, 4, 1, 0, %4, 0, 1, 0, 0, ''),"
               " (%7, 'Brick', %5, 0, 1, 3, 1, 0, 2, 1, 0, 1, 0, 2, 0, 10, 2.5, 1, 5, 0, %3, 0, 1, 1, 0, ''),")
               .arg(Q(kLongsword), Q(kSetCore), none, Q(kHammer), Q(kSetUser), Q(kCeremonial), Q(kBrick));
    // The three rows the lists must hide: an unloaded set, the null GUID and an unknown
    // proficiency.
    sql += QStringLiteral(" (%1, 'Old Blade', %2, 1, 0, 4, 1, 2, 1, 6, 0, 1, 0, 2, 0, 0, 1, 4, 1, 0, %3, 0, 1, 0, 0, ''),"
                          " (%3, 'Ghost Blade', %4, 1, 0, 4, 1, 2, 1, 6, 0, 1, 0, 2, 0, 0, 1, 4, 1, 0, %3, 0, 1, 0, 0, ''),"
                          " (%5, 'Odd Pike', %4, 77, 0, 4, 1, 2, 1, 6, 0, 1, 0, 2, 0, 0, 1, 4, 1, 0, %3, 0, 1, 0, 0, '');\n")
               .arg(Q(G(105)), Q(kItemOldSet), none, Q(kSetUser), Q(G(106)));
    // The ceremonial blade acts as the longsword.
    sql += QStringLiteral("UPDATE [info Weapons] SET ActsAs=%1 WHERE Guid=%2;\n").arg(Q(kLongsword), Q(kCeremonial));
    sql += QStringLiteral("DELETE FROM [info Armor];\n");
    // Chain Shirt is shipped, and Leather Coat is the user's with Masterwork 2 and ArmorBonus 2.
    // Odd Mail misses the weight join.
    sql += QStringLiteral(
               "INSERT INTO [info Armor] (Guid, Name, SetType, SizeId, CoinCount, CoinType, Weight, Masterwork, ArmorBonus,"
               " MaxDex, CheckPenalty, SpellFailure, IsMagic, MagicBonus, WeightType, HelpText) VALUES"
               " (%1, 'Chain Shirt', %2, 4, 100, 2, 25, 2, 4, 4, -2, 20, 0, 0, 0, 'Rings'),"
               " (%3, 'Leather Coat', %4, 4, 10, 2, 15, 2, 2, 6, 0, 10, 1, 1, 0, 'Boiled'),"
               " (%5, 'Old Mail', %6, 4, 10, 2, 15, 0, 2, 6, 0, 10, 0, 0, 0, ''),"
               " (%7, 'Ghost Mail', %4, 4, 10, 2, 15, 0, 2, 6, 0, 10, 0, 0, 0, ''),"
               " (%8, 'Odd Mail', %4, 4, 10, 2, 15, 0, 2, 6, 0, 10, 0, 0, 9, '');\n")
               .arg(Q(kChainShirt), Q(kSetCore), Q(kLeatherCoat), Q(kSetUser), Q(G(113)), Q(kItemOldSet), none, Q(G(114)));
    sql += QStringLiteral("DELETE FROM [info Shield];\n");
    // Buckler is shipped, and Hide Shield is the user's with Masterwork 2. Odd Shield misses the
    // size join.
    sql += QStringLiteral(
               "INSERT INTO [info Shield] (Guid, Name, SetType, SizeId, CoinCount, CoinType, Weight, Masterwork, ArmorBonus,"
               " CheckPenalty, SpellFailure, IsMagic, MagicBonus, HelpText) VALUES"
               " (%1, 'Buckler', %2, 4, 15, 2, 5, 2, 1, -1, 5, 0, 0, 'Small'),"
               " (%3, 'Hide Shield', %4, 4, 8, 2, 10, 2, 2, -1, 15, 0, 0, 'Tanned'),"
               " (%5, 'Old Shield', %6, 4, 8, 2, 10, 0, 2, -1, 15, 0, 0, ''),"
               " (%7, 'Ghost Shield', %4, 4, 8, 2, 10, 0, 2, -1, 15, 0, 0, ''),"
               " (%8, 'Odd Shield', %4, 99, 8, 2, 10, 0, 2, -1, 15, 0, 0, '');\n")
               .arg(Q(kBuckler), Q(kSetCore), Q(kHideShield), Q(kSetUser), Q(G(123)), Q(kItemOldSet), none, Q(G(124)));
    return sql;
}

// What the three pages share, reached the same way on each.
struct Page
{
    // Owns the page, so the widget pointers below and the lambdas that capture it stay valid only
    // while this Page lives.
    std::unique_ptr<DB_Frame> frame;
    QString table;
    QTreeWidget* list = nullptr;
    QPushButton* newButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* acceptButton = nullptr;
    QPushButton* bonusButton = nullptr;
    QLineEdit* name = nullptr;
    UISpinBoxFloat* weight = nullptr;
    QTextEdit* text = nullptr;
    QWidget* data = nullptr;
    QComboBox* joined = nullptr; // a box the list joins on
    // Call the page's GetMode and GetRecordGuid. The tests read mode 0 after New and mode 1 once a
    // record is stored.
    std::function<int()> mode;
    std::function<QUuid()> guid;
    // Whether the DDatabase map for this kind holds a GUID, to check that Accept reloaded the map.
    std::function<bool(const QUuid&)> inMap;
    // Names and GUIDs of the shipped and the user's fixture row for this kind.
    QString core, user;
    QUuid coreGuid, userGuid;
};

// Takes ownership of p and reads the same member names from each page type. For all three, joined
// is the size box, mSize.
template <class P> void Wire(Page& page, P* p)
{
    page.frame.reset(p);
    page.list = p->mList;
    page.newButton = p->mNewButton;
    page.deleteButton = p->mDeleteButton;
    page.acceptButton = p->mAcceptButton;
    page.bonusButton = p->mBonusButton;
    page.name = p->mName;
    page.weight = p->mWeight;
    page.text = p->mText;
    page.data = p->mDataFrame;
    page.joined = p->mSize;
    page.mode = [p] { return p->GetMode(); };
    page.guid = [p] { return p->GetRecordGuid(); };
}

// Any kind other than "weapon" or "armor" opens the shield page.
Page OpenPage(const QString& kind)
{
    Page page;
    if (kind == QLatin1String("weapon")) {
        Wire(page, new DB_CustomWeapon);
        page.table = QStringLiteral("[info Weapons]");
        page.inMap = [](const QUuid& g) { return DDatabase::GetWeaponInfoMap().Find(g) != nullptr; };
        page.core = QStringLiteral("Longsword");
        page.user = QStringLiteral("Hooked Hammer");
        page.coreGuid = kLongsword;
        page.userGuid = kHammer;
    } else if (kind == QLatin1String("armor")) {
        Wire(page, new DB_CustomArmor);
        page.table = QStringLiteral("[info Armor]");
        page.inMap = [](const QUuid& g) { return DDatabase::GetArmorInfo(g) != nullptr; };
        page.core = QStringLiteral("Chain Shirt");
        page.user = QStringLiteral("Leather Coat");
        page.coreGuid = kChainShirt;
        page.userGuid = kLeatherCoat;
    } else {
        Wire(page, new DB_CustomShield);
        page.table = QStringLiteral("[info Shield]");
        page.inMap = [](const QUuid& g) { return DDatabase::GetShieldInfo(g) != nullptr; };
        page.core = QStringLiteral("Buckler");
        page.user = QStringLiteral("Hide Shield");
        page.coreGuid = kBuckler;
        page.userGuid = kHideShield;
    }
    return page;
}

// Selects by setCurrentItem rather than a click, and the tests rely on the page loading the record
// on that change.
void PickItem(QTreeWidget* list, const QUuid& guid)
{
    QTreeWidgetItem* row = RowWithGuid(list, guid);
    QVERIFY(row != nullptr);
    list->setCurrentItem(row);
}

// Data rows that run a test once per page kind.
void AddKinds()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("weapon") << QStringLiteral("weapon");
    QTest::newRow("armor") << QStringLiteral("armor");
    QTest::newRow("shield") << QStringLiteral("shield");
}

// With an empty where it counts the whole table. For example ("[info Armor]", "Name='Again'")
// gives SELECT COUNT(*) FROM [info Armor] WHERE Name='Again'.
int CountOf(const QString& table, const QString& where = QString())
{
    return Count(
        QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
}

} // namespace

// Runs before each test, so triggers or rows a test adds never reach the next one.
void EquipmentPagesTest::init()
{
    QString why;
    QVERIFY2(Start(&why, ItemFixture()), qPrintable(why));
}

void EquipmentPagesTest::cleanup() { Stop(); }

void EquipmentPagesTest::rowsAreMarkedAndHidden_data() { AddKinds(); }

void EquipmentPagesTest::rowsAreMarkedAndHidden()
{
    QFETCH(QString, kind);
    // The page fills its list when built, so the list is read straight away.
    Page page = OpenPage(kind);
    // Unloaded set, null GUID and a lookup the joins miss: not listed.
    const QStringList names = Texts(page.list);
    QVERIFY(names.contains(page.core));
    QVERIFY(names.contains(page.user));
    // No listed name may begin with the prefix of a hidden row.
    for (const QString& word : {QStringLiteral("Old"), QStringLiteral("Ghost"), QStringLiteral("Odd")})
        for (const QString& name : names)
            QVERIFY2(!name.startsWith(word), qPrintable(name));
    // Shipped rows show greyed; the user's row is recognised by DB_Records and reads "User" in
    // column 1.
    QVERIFY(Greyed(RowWithGuid(page.list, page.coreGuid)));
    QVERIFY(DB_Records::IsUserRecordRow(dynamic_cast<UIListViewGuidItem*>(RowWithGuid(page.list, page.userGuid))));
    QCOMPARE(RowWithGuid(page.list, page.userGuid)->text(1), QStringLiteral("User"));

    PickItem(page.list, page.coreGuid);
    QCOMPARE(page.guid(), page.coreGuid);
    QCOMPARE(page.name->text(), page.core);
    // Shipped records stay read-only: no editing, Accept or Delete. The bonus button still opens
    // for them.
    QVERIFY(!page.data->isEnabled());
    QVERIFY(!page.acceptButton->isEnabled());
    QVERIFY(!page.deleteButton->isEnabled());
    QVERIFY(page.bonusButton->isEnabled());
    PickItem(page.list, page.userGuid);
    QVERIFY(page.data->isEnabled());
    QVERIFY(page.acceptButton->isEnabled());
    QVERIFY(page.deleteButton->isEnabled());
}

void EquipmentPagesTest::newRecordIsStoredAsTyped_data() { AddKinds(); }

// Checks that a new record's name, weight and help text are stored exactly as entered, even under
// a German locale.
void EquipmentPagesTest::newRecordIsStoredAsTyped()
{
    QFETCH(QString, kind);
    // A decimal comma must not reach the stored weight.
    const QLocale before;
    // Set before the page is built so its widgets take up the German locale. It is restored right
    // after Accept so the checks below read with the previous default.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Page page = OpenPage(kind);
    page.frame->resize(1000, 700);
    page.frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.frame.get()));
    // A real click on the user's row first, so New starts from a record whose help text is still
    // on screen.
    QVERIFY(ClickRow(page.list, RowWithGuid(page.list, page.userGuid)));
    QTest::mouseClick(page.newButton, Qt::LeftButton);
    // After New the page is in new-record mode with a null GUID, and Delete and Bonus stay closed
    // until the record exists.
    QCOMPARE(page.mode(), 0);
    QVERIFY(page.guid().isNull());
    QVERIFY(page.name->text().isEmpty());
    QVERIFY(!page.deleteButton->isEnabled());
    QVERIFY(!page.bonusButton->isEnabled());
    // Non-Latin letters and an apostrophe, which is stored as a backtick.
    const QString typed = QStringLiteral("Łukasz's Žezlo");
    TypeText(page.name, typed);
    page.weight->setFloatValue(2.5f);
    // Text keeps the row the list showed before New: typed over.
    RetypeText(page.text, QStringLiteral("Dwarf's work"));
    QTest::mouseClick(page.acceptButton, Qt::LeftButton);
    QLocale::setDefault(before);

    // The '?' is swapped for the stored form of the name, with the apostrophe turned to a
    // backtick.
    const QStringList rows = Rows(QStringLiteral("SELECT Guid, SetType, typeof(Weight), Weight, HelpText FROM %1 WHERE Name=?")
                                      .arg(page.table)
                                      .replace(QLatin1Char('?'), QStringLiteral("'Łukasz`s Žezlo'")));
    QCOMPARE(rows.size(), 1);
    const QStringList values = rows.first().split(QLatin1Char('|'));
    // A new record goes to the user's set, stored as a lower-case braced GUID.
    QCOMPARE(values.at(1), kSetUser.toString(QUuid::WithBraces).toLower());
    // SQLite typeof shows the weight was bound as a number, not as the text "2,5".
    QCOMPARE(values.at(2), QStringLiteral("real"));
    QCOMPARE(values.at(3).toDouble(), 2.5);
    QCOMPARE(values.at(4), QStringLiteral("Dwarf`s work"));
    const QUuid guid = QUuid::fromString(values.at(0));
    QCOMPARE(page.mode(), 1);
    QCOMPARE(page.guid(), guid);
    QTreeWidgetItem* row = page.list->currentItem();
    QVERIFY(row != nullptr && row->isSelected());
    QCOMPARE(row->text(0), typed);
    QCOMPARE(row->text(1), QStringLiteral("User"));
    // The weight column is 5 on the weapon list and 3 on the other two.
    QCOMPARE(row->text(kind == QLatin1String("weapon") ? 5 : 3), QStringLiteral("2.50 lb(s)."));
    QCOMPARE(page.name->text(), typed);
    // After Accept the page is in edit mode on the new GUID, and the DDatabase map already holds
    // the record.
    QVERIFY(page.inMap(guid));
}

void EquipmentPagesTest::acceptWritesOnlyChangedFields_data() { AddKinds(); }

void EquipmentPagesTest::acceptWritesOnlyChangedFields()
{
    QFETCH(QString, kind);
    Page page = OpenPage(kind);
    // Only the user's rows can be edited, so the test works on userGuid.
    PickItem(page.list, page.userGuid);
    const QString where = QStringLiteral("Guid=%1").arg(Q(page.userGuid));
    // The masterwork kind (3 or 2) shows only as a tick: it survives an Accept of the name.
    const QString masterwork = Rows(QStringLiteral("SELECT Masterwork FROM %1 WHERE %2").arg(page.table, where)).value(0);
    page.name->setText(QStringLiteral("Renamed"));
    page.acceptButton->click();
    // Only the name changed. Masterwork keeps its kind, 3 for the hammer or 2 for the coat and
    // shield, instead of turning into 1 from the tick.
    QCOMPARE(Rows(QStringLiteral("SELECT Name, Masterwork FROM %1 WHERE %2").arg(page.table, where)),
             QStringList(QStringLiteral("Renamed|") + masterwork));
    QCOMPARE(page.list->currentItem()->text(0), QStringLiteral("Renamed"));
    // The map was read again, so characters see the new name.
    if (kind == QLatin1String("armor"))
        QCOMPARE(QString(DDatabase::GetArmorInfo(page.userGuid)->GetItemName()), QStringLiteral("Renamed"));

    // Removed meanwhile: Accept says so and writes nothing.
    QVERIFY(Exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(page.table, where)));
    // Accept is refused with one report; the count taken before shows exactly one was added.
    const int messages = Reports().count();
    page.name->setText(QStringLiteral("Again"));
    page.acceptButton->click();
    QCOMPARE(Reports().count(), messages + 1);
    QVERIFY(Reports().messages.last().text.contains(QStringLiteral("no longer in the database")));
    QCOMPARE(CountOf(page.table, QStringLiteral("Name='Again'")), 0);
}

// Each kind runs twice, once answering No and once Yes.
void EquipmentPagesTest::removalAsks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("yes");
    for (const char* kind : {"weapon", "armor", "shield"}) {
        QTest::addRow("%s No", kind) << QString::fromLatin1(kind) << false;
        QTest::addRow("%s Yes", kind) << QString::fromLatin1(kind) << true;
    }
}

void EquipmentPagesTest::removalAsks()
{
    QFETCH(QString, kind);
    QFETCH(bool, yes);
    Page page = OpenPage(kind);
    PickItem(page.list, page.userGuid);
    const int all = CountOf(page.table);
    const int rows = page.list->topLevelItemCount();
    const int messages = Reports().count();
    // The answer is queued before the click because the confirmation is raised inside Delete's
    // handler.
    Reports().answerNext(yes ? QMessageBox::Yes : QMessageBox::No);
    page.deleteButton->click();
    QCOMPARE(Reports().count(), messages + 1);
    QCOMPARE(Reports().messages.last().title, QStringLiteral("Item deletion confirmation"));
    // The question defaults to No. With No, the table, the list and the row's GUID all stay as
    // they were.
    QCOMPARE(Reports().messages.last().defaultButton, QMessageBox::No);
    QCOMPARE(CountOf(page.table), yes ? all - 1 : all);
    QCOMPARE(CountOf(page.table, QStringLiteral("Guid=%1").arg(Q(page.userGuid))), yes ? 0 : 1);
    QCOMPARE(page.list->topLevelItemCount(), yes ? rows - 1 : rows);
    QCOMPARE(RowWithGuid(page.list, page.userGuid) != nullptr, !yes);
    // Deleting a weapon also takes it out of the acts-as box.
    if (kind == QLatin1String("weapon")) {
        auto* weapon = static_cast<DB_CustomWeapon*>(page.frame.get());
        QCOMPARE(Util::GetIndexOfItemWithGuid(weapon->mActsAs, kHammer) >= 0, !yes);
    }
}

void EquipmentPagesTest::emptyJoinedBoxRefusesAccept_data() { AddKinds(); }

// Checks that New with no size chosen is refused with a report and keeps what was typed.
void EquipmentPagesTest::emptyJoinedBoxRefusesAccept()
{
    QFETCH(QString, kind);
    Page page = OpenPage(kind);
    PickItem(page.list, page.userGuid);
    page.newButton->click();
    page.name->setText(QStringLiteral("Sizeless"));
    // Index -1 leaves the size box empty.
    page.joined->setCurrentIndex(-1);
    const int all = CountOf(page.table);
    const int messages = Reports().count();
    page.acceptButton->click();
    QCOMPARE(Reports().count(), messages + 1);
    // The report names the Size field, nothing is inserted, and the page stays in new-record mode
    // with the typed name.
    QVERIFY(Reports().messages.last().text.contains(QStringLiteral("Size")));
    QCOMPARE(CountOf(page.table), all);
    QCOMPARE(page.mode(), 0);
    QCOMPARE(page.name->text(), QStringLiteral("Sizeless"));
}

void EquipmentPagesTest::failedInsertKeepsNewRecordMode_data() { AddKinds(); }

void EquipmentPagesTest::failedInsertKeepsNewRecordMode()
{
    QFETCH(QString, kind);
    // Triggers on all three tables make every INSERT abort. They go in through the program's
    // connection before the page opens.
    QVERIFY(Exec(QStringLiteral("CREATE TRIGGER Closed BEFORE INSERT ON [info Weapons] BEGIN SELECT RAISE(ABORT, 'closed'); END;"
                                " ")));
    QVERIFY(
        Exec(QStringLiteral("CREATE TRIGGER ClosedA BEFORE INSERT ON [info Armor] BEGIN SELECT RAISE(ABORT, 'closed'); END;")));
    QVERIFY(
        Exec(QStringLiteral("CREATE TRIGGER ClosedS BEFORE INSERT ON [info Shield] BEGIN SELECT RAISE(ABORT, 'closed'); END;")));
    Page page = OpenPage(kind);
    PickItem(page.list, page.userGuid);
    const int rows = page.list->topLevelItemCount();
    page.newButton->click();
    page.name->setText(QStringLiteral("Refused"));
    page.text->setPlainText(QStringLiteral("kept"));
    const int messages = Reports().count();
    // The failing INSERT raises one report titled "Query failed".
    page.acceptButton->click();
    QCOMPARE(Reports().count(), messages + 1);
    QCOMPARE(Reports().messages.last().title, QStringLiteral("Query failed"));
    // A failed insert leaves the page in new-record mode with a null GUID and the typed name and
    // text. The list keeps its row count and Delete stays closed.
    QCOMPARE(page.mode(), 0);
    QVERIFY(page.guid().isNull());
    QCOMPARE(page.name->text(), QStringLiteral("Refused"));
    QCOMPARE(page.text->toPlainText(), QStringLiteral("kept"));
    QCOMPARE(page.list->topLevelItemCount(), rows);
    QVERIFY(!page.deleteButton->isEnabled());
}

// Sort keys pad each number to 10 digits, die Id first and count second for damage, and the low
// end of the range then the multiplier for the critical.
void EquipmentPagesTest::weaponDamageAndCriticalTexts_data()
{
    QTest::addColumn<QUuid>("guid");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("critical");
    QTest::addColumn<QString>("damageKey");
    QTest::addColumn<QString>("criticalKey");
    // Die 8, count 1 gives 0000000008 then 0000000001; critical 19 and x2 give 0000000019 then
    // 0000000002.
    QTest::newRow("1d8 19-20/x2") << kLongsword << "1d8"
                                  << "19-20/x2"
                                  << "00000000080000000001"
                                  << "00000000190000000002";
    QTest::newRow("double 1d6/1d6 x3/x3") << kHammer << "1d6/1d6"
                                          << "x3/x3"
                                          << "00000000060000000001"
                                          << "00000000200000000003";
    // The brick has 2 of die Id 1 and shows just "2". Its CriticalMin 0 shows as plain "x2" but
    // sorts as 20.
    QTest::newRow("bare 2, 0 sorts as 20") << kBrick << "2"
                                           << "x2"
                                           << "00000000010000000002"
                                           << "00000000200000000002";
}

void EquipmentPagesTest::weaponDamageAndCriticalTexts()
{
    QFETCH(QUuid, guid);
    QFETCH(QString, damage);
    QFETCH(QString, critical);
    QFETCH(QString, damageKey);
    QFETCH(QString, criticalKey);
    // Built on the stack, as the tests from here on need no Page wrapper.
    DB_CustomWeapon page;
    auto* row = dynamic_cast<UIListViewSuperCompositeItem*>(RowWithGuid(page.mList, guid));
    QVERIFY(row != nullptr);
    QCOMPARE(row->text(7), damage);
    QCOMPARE(row->text(8), critical);
    // key(column, true) is the text the list sorts that column by.
    QCOMPARE(row->key(7, true), damageKey);
    QCOMPARE(row->key(8, true), criticalKey);
    // The spin box shows a bare 20 for "20 only".
    page.mList->setCurrentItem(row);
    // Only the brick has CriticalMin 0. For it, the spin box text must read 20 instead of 0.
    if (page.mCriticalMin->value() == 0)
        QCOMPARE(page.mCriticalMin->text(), QStringLiteral("20"));
}

void EquipmentPagesTest::weaponActsAs()
{
    DB_CustomWeapon page;
    // The ceremonial blade's own damage is 1d4 x2. Column 17 shows what it acts as.
    auto* row = RowWithGuid(page.mList, kCeremonial);
    // Acting as the longsword: its name, damage and critical.
    QCOMPARE(row->text(17), QStringLiteral("Longsword"));
    QCOMPARE(row->text(7), QStringLiteral("1d8"));
    QCOMPARE(row->text(8), QStringLiteral("19-20/x2"));
    // The acts-as box holds the weapons that act as no other, by name.
    QStringList entries;
    for (int i = 0; i < page.mActsAs->count(); ++i)
        entries.append(page.mActsAs->itemText(i));
    // Only weapons that act as no other are offered, in name order. The ceremonial blade acts as
    // the longsword, and the hidden rows are not listed.
    QCOMPARE(entries, QStringList({QStringLiteral("Brick"), QStringLiteral("Hooked Hammer"), QStringLiteral("Longsword")}));
    page.mList->setCurrentItem(row);
    QVERIFY(page.mActsAsCheck->isChecked());
    QVERIFY(page.mActsAs->isEnabled());
    QCOMPARE(page.mActsAs->currentText(), QStringLiteral("Longsword"));
    // Unticked: the weapon acts as none.
    page.mActsAsCheck->setChecked(false);
    QVERIFY(!page.mActsAs->isEnabled());
    // With the box unticked, Accept stores the null GUID and column 17 empties.
    page.mAcceptButton->click();
    QCOMPARE(Rows(QStringLiteral("SELECT ActsAs FROM [info Weapons] WHERE Guid=%1").arg(Q(kCeremonial))),
             QStringList(QStringLiteral("{00000000-0000-0000-0000-000000000000}")));
    QCOMPARE(row->text(17), QString());
}

// Checks that Can be thrown and the range increment follow the weapon's range.
void EquipmentPagesTest::weaponRangeAndThrowing()
{
    DB_CustomWeapon page;
    page.mList->setCurrentItem(RowWithGuid(page.mList, kHammer));
    // Melee and not thrown: no increment, stored as 0.
    QVERIFY(page.mCanBeThrown->isEnabled());
    QVERIFY(!page.mCanBeThrown->isChecked());
    QVERIFY(!page.mIncr->isEnabled());
    page.mCanBeThrown->setChecked(true);
    QVERIFY(page.mIncr->isEnabled());
    page.mIncr->setValue(20);
    page.mAcceptButton->click();
    // Ticked, the typed increment is stored.
    QCOMPARE(Rows(QStringLiteral("SELECT CanBeThrown, RangeInc FROM [info Weapons] WHERE Guid=%1").arg(Q(kHammer))),
             QStringList(QStringLiteral("1|20")));
    // Unticking stores CanBeThrown 0 and resets RangeInc to 0, though the spin box held 20.
    page.mCanBeThrown->setChecked(false);
    QVERIFY(!page.mIncr->isEnabled());
    page.mAcceptButton->click();
    QCOMPARE(Rows(QStringLiteral("SELECT CanBeThrown, RangeInc FROM [info Weapons] WHERE Guid=%1").arg(Q(kHammer))),
             QStringList(QStringLiteral("0|0")));
    // Ranged: "Can be thrown" goes grey but keeps its tick; the increment is open.
    page.mList->setCurrentItem(RowWithGuid(page.mList, kBrick));
    // The brick has RangeId 1 and CanBeThrown 1, so the box shows its tick but stays greyed, and
    // the increment shows its 10.
    QVERIFY(!page.mCanBeThrown->isEnabled());
    QVERIFY(page.mCanBeThrown->isChecked());
    QVERIFY(page.mIncr->isEnabled());
    QCOMPARE(page.mIncr->value(), 10);
}

void EquipmentPagesTest::weaponDoubleUseAndWield()
{
    DB_CustomWeapon page;
    page.mList->setCurrentItem(RowWithGuid(page.mList, kHammer));
    // The hammer's use is Double (3), and the box offers no Thrown (4).
    QCOMPARE(Util::GetCurrentItemData(page.mUse), 3);
    QVERIFY(page.mDamageCount2->isEnabled());
    QCOMPARE(Util::GetIndexOfItemWithData(page.mUse, 4), -1);
    // Another use closes the second head; Accept stores no second head.
    const int melee = Util::GetIndexOfItemWithData(page.mUse, 2);
    page.mUse->setCurrentIndex(melee);
    // setCurrentIndex does not emit activated, which Qt raises only for the user's choice, so it
    // is emitted by hand for the page to react.
    emit page.mUse->activated(melee);
    QVERIFY(!page.mDamageCount2->isEnabled());
    QVERIFY(!page.mCriticalX2->isEnabled());
    page.mAcceptButton->click();
    // Leaving Double stores use 2, no second die count, die Id 1 and no second multiplier. The
    // list then shows one head, "1d6".
    QCOMPARE(Rows(QStringLiteral("SELECT WeaponUse, DmgDieCount2, DmgDieId2, CriticalX2 FROM [info Weapons] WHERE Guid=%1")
                      .arg(Q(kHammer))),
             QStringList(QStringLiteral("2|0|1|0")));
    QCOMPARE(RowWithGuid(page.mList, kHammer)->text(7), QStringLiteral("1d6"));
    // A light wield clears the two-hand bonus.
    page.mTwoHandBonus->setChecked(true);
    // Light is data 0. Choosing it unticks the two-hand bonus but leaves the box enabled.
    const int light = Util::GetIndexOfItemWithData(page.mWieldType, 0);
    page.mWieldType->setCurrentIndex(light);
    emit page.mWieldType->activated(light);
    QVERIFY(!page.mTwoHandBonus->isChecked());
    QVERIFY(page.mTwoHandBonus->isEnabled());
}

// Checks that a skill bonus given to a new armour reaches the armour map and the character that
// wears it.
void EquipmentPagesTest::userArmorWithSkillBonusIsInTheMap()
{
    // What the bonus dialog offers: a skill to target and the kinds of bonus.
    const QUuid climb = G(300);
    // Lookup rows the bonus dialog lists. The fixture does not add them, so they are inserted
    // here.
    QVERIFY(Exec(QStringLiteral("INSERT INTO [lookup Magic Bonus Type] (Id, Name) VALUES (0, 'None'), (5, 'Competence')")));
    QVERIFY(Exec(QStringLiteral("INSERT INTO [lookup Magic Modify Type] (Id, Name) VALUES (0, 'Skill'), (1, 'Armor Class')")));
    QVERIFY(Exec(QStringLiteral("INSERT INTO [types Abilities] (Id, Name) VALUES (-1, 'None'), (0, 'Strength')")));
    QVERIFY(Exec(
        QStringLiteral("INSERT INTO [info Skill] (ID, Guid, NAME, IsMulti, StatId, SetType) VALUES (1, %1, 'Climb', 0, 0, %2)")
            .arg(Q(climb), Q(kSetCore))));
    // Reloads the skill map so the new Climb row is known to characters.
    DDatabase::LoadSkillMap(nullptr);

    DB_CustomArmor page;
    page.mList->setCurrentItem(RowWithGuid(page.mList, kLeatherCoat));
    // New starts from the Leather Coat's values, so the stored record keeps ArmorBonus 2, as
    // checked below.
    page.mNewButton->click();
    page.mName->setText(QStringLiteral("Climber's Harness"));
    page.mAcceptButton->click();
    const QUuid guid = page.GetRecordGuid();
    QVERIFY(!guid.isNull());

    // Competence +2 to Climb, made in the dialog the page's Bonus opens.
    QString dialogTitle;
    // Bonus opens a modal dialog and blocks the click. This zero-delay timer runs inside that
    // dialog's loop and fills it.
    QTimer::singleShot(0, &page, [&] {
        auto* dialog = qobject_cast<EquipmentBonus*>(QApplication::activeModalWidget());
        // Any other modal widget is closed so the click returns; dialogTitle then stays empty and
        // the comparison below fails.
        if (dialog == nullptr) {
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        dialogTitle = dialog->windowTitle();
        // Chooses an entry by text and emits activated, as a user's choice would.
        auto pick = [](QComboBox* box, const QString& text) {
            box->setCurrentIndex(box->findText(text));
            emit box->activated(box->currentIndex());
        };
        pick(dialog->mModifyType, QStringLiteral("Skill"));
        pick(dialog->mSkillId, QStringLiteral("Climb"));
        pick(dialog->mBonusType, QStringLiteral("Competence"));
        dialog->mBonusSpin->setValue(2);
        dialog->mBonusAddButton->click();
        dialog->mOkButton->click();
    });
    page.mBonusButton->click();
    QCOMPARE(dialogTitle, QStringLiteral("Bonuses for item: Climber's Harness"));
    // Expected stored bonus: Competence (5), +2, Skill (0), ability None (-1), targeting Climb.
    QCOMPARE(
        Rows(QStringLiteral("SELECT BonusType, Bonus, ModifyType, AbilityType, SkillId FROM [info Equipment Bonuses] WHERE Id=%1")
                 .arg(Q(guid))),
        QStringList(QStringLiteral("5|2|0|-1|%1").arg(climb.toString(QUuid::WithBraces).toLower())));

    // The map the character editor takes armour from has it.
    DArmorInfo* armor = DDatabase::GetArmorInfo(guid);
    QVERIFY(armor != nullptr);
    // The apostrophe is stored as a backtick in the map too.
    QCOMPARE(QString(armor->GetItemName()), QStringLiteral("Climber`s Harness"));
    QCOMPARE(armor->GetArmorBonus(), 2);

    // Worn, it raises the wearer's Climb; taken off, the bonus goes again.
    FCRef<DCharacter> character(new DCharacter);
    // Medium size and 10 in each ability are set before the skill is added.
    character->SetSizeInfo(DDatabase::GetSizeInfo(kSizeMedium));
    for (int ability = 0; ability < kAbilityCount; ++ability)
        character->SetAbilityStatBase(ability, 10);
    // Before the armour is worn, Climb's total bonus reads 2.
    DChosenSkill* skill = DHandBook::AddSkill(character.get(), climb, QUuid(), 1, 2.0f, false);
    QVERIFY(skill != nullptr);
    QCOMPARE(skill->GetTotalBonus(), 2.0f);
    // Adds the armour from its map record. EquipItem then puts it in the armour slot.
    DChosenItem* item = DHandBook::AddItemWithInfoToCharacter(character.get(), armor, 0, kSizeNone, true, true);
    QVERIFY(item != nullptr);
    DHandBook::EquipItem(character.get(), item, true);
    QCOMPARE(character->GetEquipment(kEquipArmor), item);
    // Wearing it adds a magic modifier of 2, so the total goes from 2 to 4. Taking it off brings
    // the total back to 2.
    QCOMPARE(skill->GetMagicMod(), 2);
    QCOMPARE(skill->GetTotalBonus(), 4.0f);
    DHandBook::UnEquipItem(character.get(), item, true);
    QCOMPARE(skill->GetTotalBonus(), 2.0f);
}

// Saves a picture of the weapon page; it runs only when the folder variable is set.
void EquipmentPagesTest::screenshots()
{
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("VALTOR_SCREENSHOT_DIR is not set");
    // The user's double weapon shown among the shipped longsword and the acting blade.
    DB_CustomWeapon page;
    page.resize(900, 640);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.mList->setCurrentItem(RowWithGuid(page.mList, kHammer));
    // Columns are sized to their contents after the hammer is selected, so the picture shows every
    // column in full.
    for (int column = 0; column < page.mList->columnCount(); ++column)
        page.mList->resizeColumnToContents(column);
    // The picture is saved as customize-weapon.png in that folder, and a failed save fails the
    // test.
    QVERIFY(page.grab().save(folder + QStringLiteral("/customize-weapon.png")));
}
