#include "tests/editor-equipment/WeaponsInHandTest.h"

#include "tests/common/CharPageHarness.h"
#include "tests/common/ClickRow.h"
#include "tests/common/FactsTable.h"
#include "tests/common/Shot.h"
#include "tests/editor-equipment/EquipmentWorld.h"
#include "System/FCRandom.h"
#include "core/character/DCharacter.h"
#include "core/character/DChosenFeat.h"
#include "core/documents/DOutput.h"
#include "core/documents/DOutputXML.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSizeInfo.h"
#include "core/records/DWeaponInfo.h"
#include "core/rules/DHandBook.h"
#include "editor/character/CharEquipFrame.h"
#include "editor/character/CharInvFrame.h"
#include "editor/character/CharStatsFrame.h"
#include "editor/common/EditorListItems.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTreeWidget>

using namespace eworld;

// Helpers of these tests, apart from those of the other tests built in the same unit.
namespace hands {
namespace {

// Opens a page as the user does: a click on its entry in the window's page list.
template <class T> T* ClickPage(CharPageHarness& h, const QString& label)
{
    QListWidget* list = h.frame()->mCategoryList;
    const QList<QListWidgetItem*> found = list->findItems(label, Qt::MatchExactly);
    if (found.isEmpty() || !ClickRow(list, found.constFirst()))
        return nullptr;
    return qobject_cast<T*>(h.frame()->GetPage(h.frame()->GetCurrentPage()));
}

QTreeWidgetItem* TopRow(QTreeWidget* view, const QString& text)
{
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        if (view->topLevelItem(i)->text(0) == text)
            return view->topLevelItem(i);
    return nullptr;
}

// The rows of that text anywhere in the list, in order.
QList<QTreeWidgetItem*> Rows(QTreeWidget* view, const QString& text)
{
    QList<QTreeWidgetItem*> found;
    for (QTreeWidgetItemIterator it(view); *it != nullptr; ++it)
        if ((*it)->text(0) == text)
            found << *it;
    return found;
}

bool Unusable(QTreeWidgetItem* row)
{
    auto* base = dynamic_cast<UIItemBase*>(row);
    return base != nullptr && (base->GetItemState() & UIItemBase::StateUnusable) != 0;
}

int Column(QTreeWidget* view, const QString& title)
{
    for (int column = 0; column < view->columnCount(); ++column)
        if (view->headerItem()->text(column) == title)
            return column;
    return -1;
}

int Modifier(int score) { return score >= 10 ? (score - 10) / 2 : -((11 - score) / 2); }

QString Signed(int value) { return value < 0 ? QString::number(value) : QStringLiteral("+%1").arg(value); }

const FactsTable& Facts(const QString& file)
{
    static QHash<QString, std::shared_ptr<FactsTable>> read;
    if (!read.contains(file))
        read.insert(file, std::make_shared<FactsTable>(FactsFile(file)));
    return *read.value(file);
}

// The cell of the facts' row whose column key holds name; empty when there is none.
QString Fact(const QString& file, const QString& key, const QString& name, const QString& column)
{
    const FactsTable& table = Facts(file);
    for (int row = 0; row < table.RowCount(); ++row)
        if (table.Cell(row, key) == name)
            return table.Cell(row, column);
    return QString();
}

// The attacks of a class level's base attack bonus (class_levels.csv) with a modifier added to
// each: the rules give one more attack, 5 lower, for each 5 points the bonus has above +1.
QString Attacks(const QString& className, int level, int modifier)
{
    const FactsTable& levels = Facts(QStringLiteral("class_levels.csv"));
    int base = 0;
    for (int row = 0; row < levels.RowCount(); ++row)
        if (levels.Cell(row, QStringLiteral("class")) == className && levels.Cell(row, QStringLiteral("level")).toInt() == level)
            base = levels.Cell(row, QStringLiteral("base_attack_bonus")).toInt();
    QStringList attacks{Signed(base + modifier)};
    for (int next = base - 5; next >= 1; next -= 5)
        attacks << Signed(next + modifier);
    return attacks.join(QLatin1Char('/'));
}

// A fighter of the race and level with Strength and Dexterity as given and the record's item.
DCharacter* Fighter(const QString& race, int level, int strength, int dexterity)
{
    DCharacter* c = MakeCharacter(race, QStringLiteral("Fighter"), 5000, level);
    if (c == nullptr)
        return nullptr;
    DHandBook::SetCharacterAbilityStatBase(c, kAbilityStrength, strength, true);
    DHandBook::SetCharacterAbilityStatBase(c, kAbilityDexterity, dexterity, true);
    return c;
}

// A feat aimed at a weapon, as the feat-target picker stores it.
void AddWeaponFeat(DCharacter* c, const QString& feat, const QUuid& weapon)
{
    QUuid weaponKind;
    weaponKind.data1 = 1;
    const FCRef<DChosenFeat> chosen(new DChosenFeat(GuidOf(QStringLiteral("info Feat"), feat), weapon, weaponKind, QUuid()));
    DHandBook::AddFeat(c, true, chosen);
}

// Chooses the row of the Equip page's list and clicks the button: true when the row could be
// equipped (Equip in New Group takes a row the current group holds already).
bool EquipRow(CharEquipFrame* page, const QString& name, QPushButton* button)
{
    QTreeWidgetItem* row = TopRow(page->mFromList, name);
    if (row == nullptr || (button == page->mAddButton && Unusable(row)) || !ClickRow(page->mFromList, row) ||
        !button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

// The Attack and Damage texts of the weapon's entries on the Equip page, group by group.
QStringList EntryTexts(CharEquipFrame* page, const QString& name, const QString& title)
{
    QStringList texts;
    const int column = Column(page->mToList, title);
    for (QTreeWidgetItem* row : Rows(page->mToList, name))
        texts << row->text(column);
    return texts;
}

} // namespace
} // namespace hands


// weapons.csv lists the bastard sword and the dwarven waraxe as martial two-handed weapons that
// are exotic one-handed ones: the Equip page offers them in one hand, where only the exotic
// proficiency (a dwarf's familiarity with his waraxe, or the feat) spares the -4 of a weapon
// used without proficiency; in two hands they are the martial weapons a fighter knows.
void WeaponsInHandTest::oneHandOnAnExoticOneHandedWeapon_data()
{
    QTest::addColumn<QString>("race");
    QTest::addColumn<QString>("weapon");
    QTest::addColumn<bool>("exoticFeat");
    QTest::addColumn<QString>("hands");
    QTest::addColumn<int>("penalty");

    QTest::newRow("dwarf, waraxe in one hand") << "Dwarf"
                                               << "Waraxe, Dwarven" << false << "One Hand" << 0;
    QTest::newRow("human, waraxe in one hand") << "Human"
                                               << "Waraxe, Dwarven" << false << "One Hand" << -4;
    QTest::newRow("human, waraxe in two hands") << "Human"
                                                << "Waraxe, Dwarven" << false << "Two Hands" << 0;
    QTest::newRow("human, bastard sword in one hand") << "Human"
                                                      << "Sword, Bastard" << false << "One Hand" << -4;
    QTest::newRow("human with the feat, bastard sword in one hand") << "Human"
                                                                    << "Sword, Bastard" << true << "One Hand" << 0;
    QTest::newRow("dwarf, bastard sword in one hand") << "Dwarf"
                                                      << "Sword, Bastard" << false << "One Hand" << -4;
}

void WeaponsInHandTest::oneHandOnAnExoticOneHandedWeapon()
{
    QFETCH(QString, race);
    QFETCH(QString, weapon);
    QFETCH(bool, exoticFeat);
    QFETCH(QString, hands);
    QFETCH(int, penalty);
    QVERIFY(!hands::Facts(QStringLiteral("weapons.csv")).IsEmpty() &&
            !hands::Facts(QStringLiteral("class_levels.csv")).IsEmpty());
    QVERIFY(hands::Fact(QStringLiteral("weapons.csv"), QStringLiteral("name"), weapon, QStringLiteral("special"))
                .contains(QStringLiteral("exotic one-handed")));
    FCRef<DCharacter> c(hands::Fighter(race, 1, 10, 10));
    QVERIFY(c != nullptr);
    DItemInfo* record = Weapon(weapon);
    QVERIFY(record != nullptr);
    QVERIFY(Give(c.get(), record) != nullptr);
    if (exoticFeat)
        hands::AddWeaponFeat(c.get(), QStringLiteral("Exotic Weapon Proficiency"), record->GetItemGuid());
    CharPageHarness h(c.get(), Reports());
    h.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window()));
    auto* equip = hands::ClickPage<CharEquipFrame>(h, QStringLiteral("Equip"));
    QVERIFY(equip != nullptr);
    QVERIFY(ClickComboEntry(equip->mCombo1, QStringLiteral("Weapons")));
    QVERIFY(ClickComboEntry(equip->mHands, hands));
    QVERIFY2(hands::EquipRow(equip, weapon, equip->mAddButton), "the weapon cannot be held so");
    // A 1st-level fighter with Strength 10 of a Medium race: his base attack and the penalty.
    QCOMPARE(hands::EntryTexts(equip, weapon, QStringLiteral("Attack")),
             QStringList{hands::Attacks(QStringLiteral("Fighter"), 1, penalty)});
    QCOMPARE(hands::EntryTexts(equip, weapon, QStringLiteral("Use")),
             QStringList{hands == QLatin1String("One Hand") ? QStringLiteral("1 Hand") : QStringLiteral("2 Hands")});
}

// racial_traits.csv's weapon familiarity: every race of the family (the dwarves, deep, duergar
// and mountain ones too; the gnomes with the svirfneblin) treats those exotic weapons as martial
// ones, so its fighter wields them without the -4 of a weapon used without proficiency, where a
// human fighter takes it. The waraxe in one hand, a double weapon in two, each at its size.
void WeaponsInHandTest::familiarWeaponsAreMartialToEveryRaceOfTheFamily()
{
    const FactsTable& traits = hands::Facts(QStringLiteral("racial_traits.csv"));
    const FactsTable& races = hands::Facts(QStringLiteral("races.csv"));
    QVERIFY(!traits.IsEmpty() && !races.IsEmpty() && !hands::Facts(QStringLiteral("weapons.csv")).IsEmpty() &&
            !hands::Facts(QStringLiteral("sizes.csv")).IsEmpty());
    struct Case
    {
        QString race;
        QString weapon;
        int penalty;
    };
    QList<Case> cases;
    for (int row = 0; row < traits.RowCount(); ++row) {
        if (traits.Cell(row, QStringLiteral("kind")) != QLatin1String("weapon_familiarity"))
            continue;
        const QString family = traits.Cell(row, QStringLiteral("race"));
        for (const QString& weapon : traits.Cell(row, QStringLiteral("target")).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            cases.append({QStringLiteral("Human"), weapon, -4});
            for (int race = 0; race < races.RowCount(); ++race) {
                const QString name = races.Cell(race, QStringLiteral("name"));
                if ((name == family || name.startsWith(family + QStringLiteral(" ("))) &&
                    races.Cell(race, QStringLiteral("racial_traits")).contains(QStringLiteral("Weapon Familiarity")))
                    cases.append({name, weapon, 0});
            }
        }
    }
    // The dwarves' waraxe and urgrosh, the gnomes' hooked hammer.
    QVERIFY2(cases.size() >= 10, qPrintable(QString::number(cases.size())));
    for (const Case& c : std::as_const(cases)) {
        const QString what = c.race + QStringLiteral(", ") + c.weapon;
        const QString size = hands::Fact(QStringLiteral("races.csv"), QStringLiteral("name"), c.race, QStringLiteral("size"));
        const int strength =
            10 + hands::Fact(QStringLiteral("races.csv"), QStringLiteral("name"), c.race, QStringLiteral("str_adj")).toInt();
        const int sizeModifier =
            hands::Fact(QStringLiteral("sizes.csv"), QStringLiteral("size"), size, QStringLiteral("attack_and_ac_modifier"))
                .toInt();
        const QString special =
            hands::Fact(QStringLiteral("weapons.csv"), QStringLiteral("name"), c.weapon, QStringLiteral("special"));
        const QString use = special.contains(QStringLiteral("exotic one-handed")) ? QStringLiteral("One Hand")
                                                                                  : QStringLiteral("Two Hands");
        FCRef<DCharacter> fighter(hands::Fighter(c.race, 1, 10, 10));
        QVERIFY2(fighter != nullptr && fighter->GetSizeInfo() != nullptr, qPrintable(what));
        QCOMPARE(QString(fighter->GetSizeInfo()->GetSizeName()), size);
        DItemInfo* record = Weapon(c.weapon);
        QVERIFY2(record != nullptr, qPrintable(what));
        // Made for him, as the Purchase page sells it.
        QVERIFY(DHandBook::AddItemWithInfoToCharacter(fighter.get(), record, 0, DSizeType(fighter->GetSizeInfo()->GetSizeId()),
                                                      true, true) != nullptr);
        CharPageHarness h(fighter.get(), Reports());
        h.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(h.window()));
        auto* equip = hands::ClickPage<CharEquipFrame>(h, QStringLiteral("Equip"));
        QVERIFY(equip != nullptr);
        QVERIFY(ClickComboEntry(equip->mCombo1, QStringLiteral("Weapons")));
        QVERIFY(ClickComboEntry(equip->mHands, use));
        QVERIFY2(hands::EquipRow(equip, c.weapon, equip->mAddButton), qPrintable(what));
        QVERIFY2(
            hands::EntryTexts(equip, c.weapon, QStringLiteral("Attack")) ==
                QStringList{hands::Attacks(QStringLiteral("Fighter"), 1, hands::Modifier(strength) + sizeModifier + c.penalty)},
            qPrintable(what + QStringLiteral(": ") + hands::EntryTexts(equip, c.weapon, QStringLiteral("Attack")).join(' ')));
    }
}

// The dwarven fighter of 8th level with Strength 20 and Dexterity 12, Weapon Focus and Weapon
// Specialization in the waraxe, full plate and a heavy steel shield: the waraxe in one hand beside
// the shield; in both hands (a buckler aside) it leaves no hand for the shield.
void WeaponsInHandTest::dwarfWieldsHisWaraxeBesideHisShield()
{
    FC::SeedRandom(7);
    FCRef<DCharacter> c(hands::Fighter(QStringLiteral("Dwarf"), 8, 20, 12));
    QVERIFY(c != nullptr);
    const QString waraxe = QStringLiteral("Waraxe, Dwarven");
    const QString plate = QStringLiteral("Full Plate");
    const QString shield = QStringLiteral("Shield, Heavy Metal");
    const QString buckler = QStringLiteral("Buckler");
    for (DItemInfo* record : {Weapon(waraxe), Armor(plate), Shield(shield), Shield(buckler)}) {
        QVERIFY(record != nullptr);
        QVERIFY(Give(c.get(), record) != nullptr);
    }
    hands::AddWeaponFeat(c.get(), QStringLiteral("Weapon Focus"), kWeaponDwarvenWaraxe);
    hands::AddWeaponFeat(c.get(), QStringLiteral("Weapon Specialization"), kWeaponDwarvenWaraxe);
    CharPageHarness h(c.get(), Reports());
    h.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window()));
    auto* equip = hands::ClickPage<CharEquipFrame>(h, QStringLiteral("Equip"));
    QVERIFY(equip != nullptr);
    QVERIFY(ClickComboEntry(equip->mCombo1, QStringLiteral("Armor and Shields")));
    QVERIFY(hands::EquipRow(equip, plate, equip->mAddButton));
    QVERIFY(hands::EquipRow(equip, shield, equip->mAddButton));
    QVERIFY(ClickComboEntry(equip->mCombo1, QStringLiteral("Weapons")));
    // With the shield on his arm both hands are not free.
    QVERIFY(ClickComboEntry(equip->mHands, QStringLiteral("Two Hands")));
    QVERIFY(hands::Unusable(hands::TopRow(equip->mFromList, waraxe)));
    QVERIFY(ClickComboEntry(equip->mHands, QStringLiteral("One Hand")));
    QVERIFY(hands::EquipRow(equip, waraxe, equip->mAddButton));

    // class_levels.csv +8/+3 with Strength +5 and Weapon Focus +1; weapons.csv 1d10 with Strength
    // +5 and Weapon Specialization +2.
    const int strength = hands::Modifier(20);
    const QString damage =
        hands::Fact(QStringLiteral("weapons.csv"), QStringLiteral("name"), waraxe, QStringLiteral("damage_medium"));
    QCOMPARE(hands::EntryTexts(equip, waraxe, QStringLiteral("Attack")),
             QStringList{hands::Attacks(QStringLiteral("Fighter"), 8, strength + 1)});
    QCOMPARE(hands::EntryTexts(equip, waraxe, QStringLiteral("Damage")), QStringList{damage + hands::Signed(strength + 2)});
    QCOMPARE(hands::EntryTexts(equip, waraxe, QStringLiteral("Size")), QStringList{QStringLiteral("Medium")});
    // armor.csv: full plate +8 (Dexterity up to +1), a heavy shield +2.
    const auto armorBonus = [](const QString& name) {
        return hands::Fact(QStringLiteral("armor.csv"), QStringLiteral("name"), name, QStringLiteral("armor_bonus")).toInt();
    };
    const int maxDex = hands::Fact(QStringLiteral("armor.csv"), QStringLiteral("name"), plate, QStringLiteral("max_dex")).toInt();
    auto* stats = hands::ClickPage<CharStatsFrame>(h, QStringLiteral("Stats"));
    QVERIFY(stats != nullptr);
    QCOMPARE(stats->mAC->text(),
             QString::number(10 + armorBonus(plate) + armorBonus(shield) + std::min(hands::Modifier(12), maxDex)));

    // The export: the Medium waraxe is Medium, and the sheet prints both attacks.
    QString xml;
    {
        QTextStream stream(&xml);
        writeCharacterXML(c.get(), stream, FCString(), 0, false);
    }
    const int at = xml.indexOf(QStringLiteral("<name>") + waraxe + QStringLiteral("</name>"));
    QVERIFY(at > 0);
    const QString element = xml.mid(at, xml.indexOf(QStringLiteral("</weapon>"), at) - at);
    QVERIFY2(element.contains(QStringLiteral("<item-size>Medium</item-size>")), qPrintable(element));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString page = dir.filePath(QStringLiteral("sheet.html"));
    QVERIFY(DOutput::ExportToHTML(c.get(), FCString(page), FCString("Character Sheet.xsl")));
    QFile file(page);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    QVERIFY2(QRegularExpression(QStringLiteral("<td[^>]*>\\s*") +
                                QRegularExpression::escape(hands::Attacks(QStringLiteral("Fighter"), 8, strength + 1)) +
                                QStringLiteral("\\s*</td>"))
                 .match(html)
                 .hasMatch(),
             qPrintable(html.mid(html.indexOf(QStringLiteral("Weapons")), 1200)));

    // Without the shield he takes the waraxe in both hands in a group of its own: one and a half
    // times his Strength; then the shield cannot be strapped on, the buckler can.
    QVERIFY(hands::ClickPage<CharEquipFrame>(h, QStringLiteral("Equip")) == equip);
    QVERIFY(ClickComboEntry(equip->mCombo1, QStringLiteral("Armor and Shields")));
    const QList<QTreeWidgetItem*> worn = hands::Rows(equip->mToList, shield);
    QVERIFY(worn.size() == 1 && ClickRow(equip->mToList, worn.constFirst()));
    QTest::mouseClick(equip->mRemoveButton, Qt::LeftButton);
    QVERIFY(hands::Rows(equip->mToList, shield).isEmpty());
    QVERIFY(ClickComboEntry(equip->mCombo1, QStringLiteral("Weapons")));
    QVERIFY(ClickComboEntry(equip->mHands, QStringLiteral("Two Hands")));
    QVERIFY(hands::EquipRow(equip, waraxe, equip->mAddButton_2));
    QCOMPARE(hands::EntryTexts(equip, waraxe, QStringLiteral("Damage")),
             (QStringList{damage + hands::Signed(strength + 2), damage + hands::Signed(strength * 3 / 2 + 2)}));
    QVERIFY(ClickComboEntry(equip->mCombo1, QStringLiteral("Armor and Shields")));
    QVERIFY(hands::Unusable(hands::TopRow(equip->mFromList, shield)));
    QVERIFY(!hands::Unusable(hands::TopRow(equip->mFromList, buckler)));
    QVERIFY(hands::ClickPage<CharStatsFrame>(h, QStringLiteral("Stats")) == stats);
    QCOMPARE(stats->mAC->text(), QString::number(10 + armorBonus(plate) + std::min(hands::Modifier(12), maxDex)));
}

// Goods made for a Small owner weigh a quarter of the Medium ones (the rules' goods table; the
// facts give the Medium weight); goods of one size stay Medium; a Medium buyer gets Medium goods.
void WeaponsInHandTest::smallCharacterBuysSmallGoods_data()
{
    QTest::addColumn<QString>("race");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("goods");
    QTest::addColumn<QString>("size");
    QTest::addColumn<double>("factor");

    QTest::newRow("halfling, backpack") << "Halfling"
                                        << "Container"
                                        << "Backpack"
                                        << "Small" << 0.25;
    QTest::newRow("halfling, rations") << "Halfling"
                                       << "Food and Drink"
                                       << "Rations (Trail/Per Day)"
                                       << "Small" << 0.25;
    QTest::newRow("halfling, outfit") << "Halfling"
                                      << "Clothing"
                                      << "Explorer's Outfit"
                                      << "Small" << 0.25;
    QTest::newRow("halfling, barrel") << "Halfling"
                                      << "Container"
                                      << "Barrel"
                                      << "Medium" << 1.0;
    QTest::newRow("human, backpack") << "Human"
                                     << "Container"
                                     << "Backpack"
                                     << "Medium" << 1.0;
}

void WeaponsInHandTest::smallCharacterBuysSmallGoods()
{
    QFETCH(QString, race);
    QFETCH(QString, category);
    QFETCH(QString, goods);
    QFETCH(QString, size);
    QFETCH(double, factor);
    const QString weight = hands::Fact(QStringLiteral("goods.csv"), QStringLiteral("name"), goods, QStringLiteral("weight_lb"));
    QVERIFY2(!weight.isEmpty(), qPrintable(goods));
    const QString shown = QString::number(weight.toDouble() * factor, 'g', 6) + QStringLiteral(" lb.");
    FCRef<DCharacter> c(MakeCharacter(race, QStringLiteral("Rogue"), 200, 1));
    QVERIFY(c != nullptr);
    CharPageHarness h(c.get(), Reports());
    h.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window()));
    auto* purchase = hands::ClickPage<CharInvFrame>(h, QStringLiteral("Purchase"));
    QVERIFY(purchase != nullptr);
    QVERIFY(ClickComboEntry(purchase->mCombo1, QStringLiteral("Goods")));
    QVERIFY(ClickComboEntry(purchase->mCombo2, category));
    QTreeWidgetItem* row = hands::TopRow(purchase->mFromList, goods);
    QVERIFY2(row != nullptr, qPrintable(goods));
    QCOMPARE(row->text(hands::Column(purchase->mFromList, QStringLiteral("Size"))), size);
    QCOMPARE(row->text(hands::Column(purchase->mFromList, QStringLiteral("Weight"))), shown);
    QVERIFY(ClickRow(purchase->mFromList, row));
    QTest::mouseClick(purchase->mAddButton, Qt::LeftButton);
    const QList<QTreeWidgetItem*> bought = hands::Rows(purchase->mToList, goods);
    QCOMPARE(bought.size(), 1);
    QCOMPARE(bought.constFirst()->text(hands::Column(purchase->mToList, QStringLiteral("Size"))), size);
    QCOMPARE(bought.constFirst()->text(hands::Column(purchase->mToList, QStringLiteral("Weight"))), shown);
}

void WeaponsInHandTest::pictures()
{
    if (qEnvironmentVariable("VALTOR_SCREENSHOT_DIR").isEmpty())
        QSKIP("VALTOR_SCREENSHOT_DIR is not set");
    FCRef<DCharacter> c(hands::Fighter(QStringLiteral("Dwarf"), 8, 20, 12));
    QVERIFY(c != nullptr);
    for (DItemInfo* record : {Weapon(QStringLiteral("Waraxe, Dwarven")), Armor(QStringLiteral("Full Plate")),
                              Shield(QStringLiteral("Shield, Heavy Metal"))})
        QVERIFY(record != nullptr && Give(c.get(), record) != nullptr);
    hands::AddWeaponFeat(c.get(), QStringLiteral("Weapon Focus"), kWeaponDwarvenWaraxe);
    CharPageHarness h(c.get(), Reports());
    h.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.window()));
    auto* equip = hands::ClickPage<CharEquipFrame>(h, QStringLiteral("Equip"));
    QVERIFY(equip != nullptr);
    QVERIFY(ClickComboEntry(equip->mCombo1, QStringLiteral("Armor and Shields")));
    QVERIFY(hands::EquipRow(equip, QStringLiteral("Shield, Heavy Metal"), equip->mAddButton));
    QVERIFY(ClickComboEntry(equip->mCombo1, QStringLiteral("Weapons")));
    QVERIFY(ClickComboEntry(equip->mHands, QStringLiteral("One Hand")));
    QVERIFY(hands::EquipRow(equip, QStringLiteral("Waraxe, Dwarven"), equip->mAddButton));
    QVERIFY(ClickComboEntry(equip->mHands, QStringLiteral("Two Hands")));
    QVERIFY(SaveShot(h.window(), QStringLiteral("equip-dwarf-waraxe")));

    FCRef<DCharacter> halfling(MakeCharacter(QStringLiteral("Halfling"), QStringLiteral("Rogue"), 200, 1));
    QVERIFY(halfling != nullptr);
    CharPageHarness other(halfling.get(), Reports());
    other.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(other.window()));
    auto* purchase = hands::ClickPage<CharInvFrame>(other, QStringLiteral("Purchase"));
    QVERIFY(purchase != nullptr);
    QVERIFY(ClickComboEntry(purchase->mCombo1, QStringLiteral("Goods")));
    QVERIFY(ClickComboEntry(purchase->mCombo2, QStringLiteral("Container")));
    QTreeWidgetItem* backpack = hands::TopRow(purchase->mFromList, QStringLiteral("Backpack"));
    QVERIFY(backpack != nullptr && ClickRow(purchase->mFromList, backpack));
    QTest::mouseClick(purchase->mAddButton, Qt::LeftButton);
    QVERIFY(SaveShot(other.window(), QStringLiteral("purchase-halfling-goods")));
}
