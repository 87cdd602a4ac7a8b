// The character generator on the bundled rules and documents of the staged installation: a
// character of every race of races.csv and every class of a pre-built human, at levels from 1 to
// 20 (five a pair, each level of each class among the races), earns the skill points and feats
// the rules give him and spends no more: each level's points at the Intelligence of that level,
// the race's hit dice and their x4 before the class levels (creature_types.csv), feats by his
// total hit dice.
#include "tests/common/FactsTable.h"
#include "tests/common/ReportRecorder.h"
#include "tests/common/TestWorld.h"
#include "tests/editor-generators/SkillPointFacts.h"

#include "System/FCObject.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DRace.h"
#include "core/records/Feat.h"
#include "generator/CharacterFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QObject>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

class Panel : public CharacterFrame
{
public:
    using CharacterFrame::decodeItem;
};

int Number(const QString& cell) { return QString(cell).remove(QLatin1Char('+')).trimmed().toInt(); }

int RowOf(const FactsTable& table, const char* column, const QString& value)
{
    return int(table.Column(QLatin1String(column)).indexOf(value));
}

} // namespace

class GeneratedLegalityTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyRaceAndClassEarnsAndSpendsWithinTheRules();

private:
    std::unique_ptr<TestWorld> mWorld;
};

void GeneratedLegalityTest::initTestCase()
{
    mWorld = std::make_unique<TestWorld>();
    mWorld->SetAppPath(TestWorld::Stage());
    QString why;
    QVERIFY2(mWorld->CopyBundledDatabase(&why) && mWorld->Open(&why), qPrintable(why));
    Feat::reloadMap();
}

void GeneratedLegalityTest::cleanupTestCase()
{
    if (mWorld != nullptr)
        mWorld->Close();
    mWorld.reset();
}

void GeneratedLegalityTest::everyRaceAndClassEarnsAndSpendsWithinTheRules()
{
    ReportRecorder reports;
    const FactsTable races(FactsFile(QStringLiteral("races.csv")));
    const FactsTable classes(FactsFile(QStringLiteral("classes.csv")));
    const FactsTable monsters(FactsFile(QStringLiteral("monsters.csv")));
    const FactsTable types(FactsFile(QStringLiteral("creature_types.csv")));
    for (const FactsTable* table : {&races, &classes, &monsters, &types})
        QVERIFY2(!table->IsEmpty(), "a facts file is missing");
    const QHash<QString, skill_point_facts::Picks> picks = skill_point_facts::ReadPicks();
    QCOMPARE(picks.size(), 15);
    QStringList classNames;
    for (const QString& name : classes.Column(QStringLiteral("name")))
        if (picks.contains(name))
            classNames << name;
    QCOMPARE(classNames.size(), 15);

    Panel panel;
    static const QRegularExpression dice(QStringLiteral("^(\\d+)d"));
    int pair = 0;
    int checked = 0;
    int skipped = 0;
    for (int race = 0; race < races.RowCount(); ++race) {
        const QString raceName = races.Cell(race, QStringLiteral("name"));
        // A row of a race another row holds as its subrace (the psionic duergar, the Dwarf
        // (Duergar)'s) is that race's document.
        if (panel.mRaceCombo->findText(raceName) < 0) {
            QVERIFY2(RowOf(races, "subrace", raceName) >= 0, qPrintable(raceName));
            ++skipped;
            continue;
        }
        // A bestiary race (no subrace) has the hit dice of its monster entry; beyond one they stand
        // before the class levels.
        int racialDice = 0;
        QString type = races.Cell(race, QStringLiteral("type"));
        if (const int entry = RowOf(monsters, "name", raceName);
            races.Cell(race, QStringLiteral("subrace")).trimmed().isEmpty() && entry >= 0) {
            const int count = dice.match(monsters.Cell(entry, QStringLiteral("hit_dice"))).captured(1).toInt();
            racialDice = count > 1 ? count : 0;
        }
        const int adjustment = Number(races.Cell(race, QStringLiteral("level_adjustment")));
        const int intelligenceAdjustment = Number(races.Cell(race, QStringLiteral("int_adj")));
        const int extra = Number(races.Cell(race, QStringLiteral("extra_skill_points_per_level")));
        const bool bonusFeat =
            races.Cell(race, QStringLiteral("racial_traits")).split(QLatin1Char(';')).contains(QStringLiteral("Bonus Feat"));
        const int typePoints = types.Cell(RowOf(types, "creature_type", type), QStringLiteral("skill_points_per_hd")).toInt();
        for (const QString& className : std::as_const(classNames)) {
            const skill_point_facts::Picks own = picks.value(className);
            const int perLevel =
                classes.Cell(RowOf(classes, "name", className), QStringLiteral("skill_points_per_level")).toInt();
            const int intelligence = own.intelligence + intelligenceAdjustment;
            QList<int> askedLevels;
            for (int asked = 1 + pair % 4; asked <= 20; asked += 4)
                askedLevels << asked;
            // And a deep dwarf wizard 7, of Intelligence 15 raised at 4th level: 44 points, not 50.
            if (raceName == QLatin1String("Dwarf (Deep)") && className == QLatin1String("Wizard"))
                askedLevels << 7;
            for (const int asked : std::as_const(askedLevels)) {
                // The generator keeps level, level adjustment and racial hit dice within 20.
                const int level = std::max(1, std::min(asked, 20 - adjustment - racialDice));
                const QString what = QStringLiteral("%1 %2 %3").arg(raceName, className).arg(level);
                auto* row = new QTreeWidgetItem(
                    QStringList{raceName, className, QStringLiteral("Neutral"), QString::number(asked), QStringLiteral("1")});
                panel.mList->addTopLevelItem(row);
                FCRef<DCharacter> character(panel.decodeItem(row));
                QVERIFY2(character != nullptr, qPrintable(what));
                const DCharacterClass* entry = character->GetClassPointer(character->GetLastHistoryClassGuid());
                QVERIFY2(entry != nullptr && entry->GetLevel() == float(level), qPrintable(what));
                QVERIFY2(character->GetAbilityStatNoEquipBonus(kAbilityIntelligence, true) ==
                             intelligence + (own.raisesIntelligence ? level / 4 : 0),
                         qPrintable(what));

                // Earned by the rules: the racial dice's, then the class levels'.
                const int classEarned =
                    skill_point_facts::ClassPoints(perLevel, level, intelligence, own.raisesIntelligence, extra, racialDice == 0);
                QVERIFY2(entry->GetBaseSkillPoints() == classEarned,
                         qPrintable(what + QStringLiteral(": %1 for %2").arg(entry->GetBaseSkillPoints()).arg(classEarned)));
                QVERIFY2(skill_point_facts::SpentPoints(character.get(), entry->GetClassGuid()) <= classEarned,
                         qPrintable(what + QStringLiteral(": %1 spent")
                                               .arg(skill_point_facts::SpentPoints(character.get(), entry->GetClassGuid()))));
                if (racialDice > 0) {
                    const QUuid racialClass = character->GetRaceClassGuid(true);
                    const DCharacterClass* racial = character->GetClassPointer(racialClass);
                    QVERIFY2(racial != nullptr, qPrintable(what));
                    const int racialEarned =
                        std::max(1, typePoints + skill_point_facts::Modifier(intelligence)) * (racialDice + 3);
                    QVERIFY2(
                        racial->GetBaseSkillPoints() == racialEarned,
                        qPrintable(what +
                                   QStringLiteral(": racial %1 for %2").arg(racial->GetBaseSkillPoints()).arg(racialEarned)));
                    QVERIFY2(skill_point_facts::SpentPoints(character.get(), racialClass) <= racialEarned, qPrintable(what));
                }

                // Feats by his total hit dice, and no more taken.
                const int feats = 1 + (racialDice + level) / 3 + (bonusFeat ? 1 : 0);
                QVERIFY2(
                    character->GetCharacterStat(kStatFeatPoints) == feats,
                    qPrintable(what +
                               QStringLiteral(": %1 feats for %2").arg(character->GetCharacterStat(kStatFeatPoints)).arg(feats)));
                QVERIFY2(character->GetCharacterStat(kStatFeatsTaken) <= feats, qPrintable(what));
                delete row;
                ++checked;
            }
            ++pair;
        }
    }
    QCOMPARE(skipped, 1);
    QCOMPARE(checked, (races.RowCount() - skipped) * int(classNames.size()) * 5 + 1);
    QCOMPARE(reports.count(), 0);
}

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    GeneratedLegalityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "GeneratedLegalityTest.moc"
