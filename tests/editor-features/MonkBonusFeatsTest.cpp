#include "tests/editor-features/MonkBonusFeatsTest.h"

#include "tests/common/CharPageHarness.h"
#include "tests/common/ClickRow.h"
#include "tests/common/FactsTable.h"
#include "tests/common/WidgetTexts.h"
#include "tests/editor-features/FeaturesWorld.h"
#include "System/UIListItems.h"
#include "editor/character/CharFeatFrame.h"
#include "editor/character/CharFeatureFrame.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenFeat.h"
#include "core/database/DDatabase.h"
#include "core/documents/DObjectManager.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/records/DRulesGuids.h"
#include "core/rules/DHandBook.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>

#include <algorithm>
#include <array>
#include <memory>

namespace {

// The bundled rules database's own game style (its internal setting 9).
constexpr int kBundledGameStyle = 1;

QUuid ClassGuid(const QString& name)
{
    std::unique_ptr<odbc::PreparedStatement> statement(
        DDatabase::GetConnection()->prepareStatement(QStringLiteral("SELECT [Guid] FROM [info Class] WHERE [Name]=?")));
    statement->setString(1, name);
    odbc::ResultSet* rows = statement->executeQuery();
    return rows->next() ? rows->getGUID(1) : QUuid();
}

// A new character of the bundled race and class raised level by level as New Character and the
// level-up make him, his scores set before his race's adjustments.
DCharacter* NewCharacter(const QString& race, const QString& className, int level, const std::array<int, 6>& scores)
{
    auto* character = new DCharacter;
    DHandBook::SetupCharacterWithRace(character, DObjectManager::FindObject(kObjectSetRaces, FCString(race), kSetCore));
    const QUuid classGuid = ClassGuid(className);
    for (int next = 1; next <= level; ++next) {
        character->AddHistory(classGuid, 1.0f);
        DHandBook::CharacterSetup(character, next == 1);
    }
    for (int ability = 0; ability < kAbilityCount; ++ability)
        DHandBook::SetCharacterAbilityStatBase(character, DAbilityStatType(ability), scores[size_t(ability)], true);
    return character;
}

// The monk's picks of the facts: level -> the feats of that level's pick.
QMap<int, QStringList> MonkPicks()
{
    QMap<int, QStringList> picks;
    const FactsTable effects(FactsFile(QStringLiteral("class_feature_effects.csv")));
    for (int row = 0; row < effects.RowCount(); ++row)
        if (effects.Cell(row, QStringLiteral("class")) == QLatin1String("Monk") &&
            effects.Cell(row, QStringLiteral("feature")) == QLatin1String("bonus_feat_choice"))
            picks.insert(effects.Cell(row, QStringLiteral("level")).toInt(),
                         effects.Cell(row, QStringLiteral("value")).split(QLatin1Char(';')));
    return picks;
}

QStringList FeatureTexts(QTreeWidget* list)
{
    QStringList texts;
    for (QTreeWidgetItemIterator it(list); *it != nullptr; ++it)
        texts << (*it)->text(0);
    return texts;
}

} // namespace

void MonkBonusFeatsTest::init() { DDatabase::gameStyle = kBundledGameStyle; }

void MonkBonusFeatsTest::cleanup() { DDatabase::gameStyle = 0; }

void MonkBonusFeatsTest::eachLevelOffersItsPick_data()
{
    QTest::addColumn<int>("level");
    // The levels of the facts' picks, and one between them.
    for (int level : {1, 2, 5, 6})
        QTest::newRow(qPrintable(QStringLiteral("monk %1").arg(level))) << level;
}

// Each pick of his levels is open to Add Bonus, its prerequisites aside (Dexterity and
// Intelligence 10 meet none of Deflect Arrows, Improved Disarm or Improved Trip); a pick of a
// higher level is not; a feat taken closes the other of its pick, and the bonus points count down.
void MonkBonusFeatsTest::eachLevelOffersItsPick()
{
    QFETCH(int, level);
    const QMap<int, QStringList> picks = MonkPicks();
    QCOMPARE(picks.keys(), QList<int>({1, 2, 6}));
    FCRef<DCharacter> monk(NewCharacter(QStringLiteral("Human"), QStringLiteral("Monk"), level, {12, 10, 12, 10, 14, 10}));
    CharPageHarness harness(monk.get(), fworld::Reports());
    harness.window()->show();
    auto* page = harness.show<CharFeatFrame>(QStringLiteral("Feats"));
    QVERIFY(page != nullptr);

    int open = 0;
    for (auto pick = picks.cbegin(); pick != picks.cend(); ++pick)
        open += pick.key() <= level ? 1 : 0;
    QCOMPARE(page->mBonusPoints->text(), QString::number(open));
    for (auto pick = picks.cbegin(); pick != picks.cend(); ++pick)
        for (const QString& feat : pick.value()) {
            QTreeWidgetItem* row = RowNamed(page->mFromList, feat);
            QVERIFY2(ClickRow(page->mFromList, row), qPrintable(feat));
            QCOMPARE(page->GetAddBonusButton()->isEnabled(), pick.key() <= level);
        }
    // Deflect Arrows asks for Dexterity 13 as a feat of his levels.
    if (level >= 2) {
        QVERIFY(ClickRow(page->mFromList, RowNamed(page->mFromList, QStringLiteral("Deflect Arrows"))));
        QVERIFY(!page->GetAddButton()->isEnabled());
    }

    // The last pick of his levels: its second feat by Add Bonus.
    int last = 0;
    for (int at : picks.keys())
        last = at <= level ? at : last;
    const QString taken = picks.value(last).at(1);
    const QString other = picks.value(last).at(0);
    QVERIFY(ClickRow(page->mFromList, RowNamed(page->mFromList, taken)));
    QTest::mouseClick(page->GetAddBonusButton(), Qt::LeftButton);
    QVERIFY(RowNamed(page->mToList, taken) != nullptr);
    QCOMPARE(page->mBonusPoints->text(), QString::number(open - 1));
    QVERIFY(ClickRow(page->mFromList, RowNamed(page->mFromList, other)));
    QVERIFY(!page->GetAddBonusButton()->isEnabled());
    QCOMPARE(harness.reports().size(), 0);

    // The Features page says what the bonus feats went to and what is left.
    auto* features = harness.show<CharFeatureFrame>(QStringLiteral("Features"));
    QVERIFY(features != nullptr);
    const QString count = open > 1 ? QStringLiteral(" (%1)").arg(open) : QString();
    const QString left = open > 1 ? QStringLiteral(", %1 to choose").arg(open - 1) : QString();
    const QString expected = QStringLiteral("Bonus Feat%1: %2%3").arg(count, taken, left);
    QVERIFY2(FeatureTexts(features->mToList).contains(expected),
             qPrintable(expected + QStringLiteral(" in ") + FeatureTexts(features->mToList).join(QStringLiteral("; "))));
}

// A dwarf's racial bonuses that hold on a condition name it (racial_traits.csv), and his subtype
// is named as one, not as a feature called "Dwarf".
void MonkBonusFeatsTest::racialFeaturesNameTheirConditions()
{
    FCRef<DCharacter> dwarf(NewCharacter(QStringLiteral("Dwarf"), QStringLiteral("Fighter"), 1, {16, 12, 14, 10, 10, 8}));
    CharPageHarness harness(dwarf.get(), fworld::Reports());
    harness.window()->show();
    auto* page = harness.show<CharFeatureFrame>(QStringLiteral("Features"));
    QVERIFY(page != nullptr);
    QVERIFY(ClickComboEntry(page->mFeatureType, QStringLiteral("Racial Features")));
    const QStringList texts = FeatureTexts(page->mToList);

    const FactsTable traits(FactsFile(QStringLiteral("racial_traits.csv")));
    QStringList expected;
    for (int row = 0; row < traits.RowCount(); ++row) {
        const QString kind = traits.Cell(row, QStringLiteral("kind"));
        if (traits.Cell(row, QStringLiteral("race")) != QLatin1String("Dwarf") ||
            (kind != QLatin1String("ability_check") && kind != QLatin1String("attack") && kind != QLatin1String("ac")))
            continue;
        QString condition = traits.Cell(row, QStringLiteral("condition"));
        condition.remove(QStringLiteral("dodge "));
        expected << QStringLiteral("(+%1 %2)").arg(traits.Cell(row, QStringLiteral("value")), condition);
    }
    QCOMPARE(expected.size(), 3);
    for (const QString& text : expected)
        QVERIFY2(std::any_of(texts.begin(), texts.end(), [&text](const QString& shown) { return shown.endsWith(text); }),
                 qPrintable(text + QStringLiteral(" in ") + texts.join(QStringLiteral("; "))));
    QVERIFY(texts.contains(QStringLiteral("Subtype: Dwarf")));
    QVERIFY(!texts.contains(QStringLiteral("Dwarf")));
}

void MonkBonusFeatsTest::pictures()
{
    const QString folder = qEnvironmentVariable("VALTOR_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("VALTOR_SCREENSHOT_DIR is not set");
    FCRef<DCharacter> monk(NewCharacter(QStringLiteral("Human"), QStringLiteral("Monk"), 6, {12, 14, 12, 10, 16, 10}));
    CharPageHarness harness(monk.get(), fworld::Reports());
    harness.window()->show();
    auto* page = harness.show<CharFeatFrame>(QStringLiteral("Feats"));
    QVERIFY(page != nullptr);
    QVERIFY(ClickRow(page->mFromList, RowNamed(page->mFromList, QStringLiteral("Stunning Fist"))));
    QTest::mouseClick(page->GetAddBonusButton(), Qt::LeftButton);
    QVERIFY(ClickRow(page->mFromList, RowNamed(page->mFromList, QStringLiteral("Deflect Arrows"))));
    QVERIFY(harness.window()->grab().save(folder + QStringLiteral("/feats-monk-bonus.png")));
    auto* features = harness.show<CharFeatureFrame>(QStringLiteral("Features"));
    QVERIFY(features != nullptr);
    QVERIFY(harness.window()->grab().save(folder + QStringLiteral("/features-monk.png")));
}
