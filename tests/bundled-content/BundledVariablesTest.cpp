// Every character variable the bundled content or the rules engine refers to has its name in the
// bundled database, so no page, dialog or character sheet shows a bare number for it.
#include "tests/bundled-content/StagedWorld.h"
#include "core/character/DCharacter.h"
#include "core/database/DDatabase.h"
#include "core/documents/DOutputXML.h"
#include "core/odbc/Connection.h"
#include "core/odbc/ResultSet.h"
#include "core/odbc/Statement.h"
#include "core/records/DFeatureInfo.h"
#include "core/records/DVariable.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>
#include <memory>

namespace bundled_variables_test {

namespace {

// Root of the staged content folder; every document path below is built on it.
QString Stage() { return StagedWorld::Stage(); }

// Calls read for each row of a query on the program's own connection.
template <typename Read> void ForEachRow(const QString& sql, Read read)
{
    // The statement is held by the unique_ptr and released when the function returns, after the
    // last row has been read.
    std::unique_ptr<odbc::Statement> statement(DDatabase::GetConnection()->createStatement());
    odbc::ResultSet* rows = statement->executeQuery(sql);
    // The callback runs once for each row in order; a query that matches no rows calls it zero
    // times.
    while (rows->next())
        read(rows);
}

// Tests that gather every variable id referred to, with a few places of use for each, and check
// each id against the names table.
class BundledVariables : public StagedWorldTest
{
protected:
    // Where each variable is referred to, by id.
    using Uses = QMap<int, QStringList>;

    // uses[id] inserts the id even when its list is already full, so every id still reaches the
    // name check. Only the first three places are kept for the trace message.
    static void Use(Uses& uses, int id, const QString& where)
    {
        // A few places are enough to find the row.
        if (uses[id].size() < 3)
            uses[id].append(where);
    }

    // The variables of the class feature rows: a variable feature's first and second (when set),
    // and those a feature's "%d" placeholders show; a group choice's count may come from one.
    static void ClassFeatureUses(Uses& uses, const QString& table)
    {
        // Joins each class feature row to its feature by GUID, so the feature's name and type
        // decide which of the row's two variables count.
        ForEachRow(QStringLiteral("SELECT f.Name, f.Type, c.Var1, c.Var2 FROM [%1] c JOIN [info Features] f"
                                  " ON f.Guid=c.FeatureId")
                       .arg(table),
                   [&](odbc::ResultSet* row) {
                       const QString name = row->getString(1);
                       const int type = row->getInt(2);
                       const int var1 = row->getInt(3);
                       const int var2 = row->getInt(4);
                       // Counts the placeholders in the name: a name holding one "%d" gives 1, so
                       // only Var1 is taken unless the feature is of the variable type.
                       const int placeholders = int(name.count(QStringLiteral("%d")));
                       const QString where = table + QStringLiteral(": ") + name;
                       const bool variable = type == DFeatureInfo::kFeatureVariable;
                       // A negative Var1 is taken as unset and skipped. Otherwise it counts for a
                       // variable feature, for any name with a placeholder, or for a dynamic
                       // group.
                       if (var1 >= 0 && (variable || placeholders > 0 || type == DFeatureInfo::kFeatureDynamicGroup))
                           Use(uses, var1, where);
                       // Var2 needs a variable feature or a second placeholder. A non-variable
                       // feature named with one "%d" and Var2 = 5 does not record 5.
                       if (var2 >= 0 && (variable || placeholders > 1))
                           Use(uses, var2, where);
                   });
    }

    static Uses ContentUses()
    {
        Uses uses;
        // The same rule applies to the plain, dynamic and fallen paladin feature tables.
        for (const char* table : {"info Class Features", "info Dynamic Class Features", "info Fallen Paladin Features"})
            ClassFeatureUses(uses, QLatin1String(table));
        // Only the bonus rows of this type are read, and their Target column is taken as a
        // variable id. The equipment, requirement and alignment queries below work the same way on
        // their own columns.
        ForEachRow(QStringLiteral("SELECT Target FROM [info Feat Bonuses] WHERE Type=9"),
                   [&](odbc::ResultSet* row) { Use(uses, row->getInt(1), QStringLiteral("feat bonus")); });
        for (const char* table : {"info Equipment Bonuses", "info Armor Shield Special Bonuses",
                                  "info Intelligent Abilities Bonuses", "info Intelligent Purpose Powers Bonuses"})
            ForEachRow(QStringLiteral("SELECT AbilityType FROM [%1] WHERE ModifyType=16").arg(QLatin1String(table)),
                       [&](odbc::ResultSet* row) { Use(uses, row->getInt(1), QLatin1String(table)); });
        ForEachRow(QStringLiteral("SELECT SubData FROM [info Feat Requirements] WHERE Type=28"),
                   [&](odbc::ResultSet* row) { Use(uses, row->getInt(1), QStringLiteral("feat requirement")); });
        ForEachRow(QStringLiteral("SELECT AlignmentId FROM [info Class Requirements] WHERE Type=13"),
                   [&](odbc::ResultSet* row) { Use(uses, row->getInt(1), QStringLiteral("class requirement")); });
        return uses;
    }

    // Maps each variable id to its name. If an id appears twice, the later row's name replaces the
    // earlier one.
    static QMap<int, QString> Names()
    {
        QMap<int, QString> names;
        ForEachRow(QStringLiteral("SELECT Id, Name FROM [info Variable Names]"),
                   [&](odbc::ResultSet* row) { names.insert(row->getInt(1), row->getString(2)); });
        return names;
    }
};

TEST_F(BundledVariables, EveryVariableReferredToHasAName)
{
    // These two asserts fail first if the queries above stop finding the shipped content's
    // variables. Without them, an empty map would make the name check pass without testing
    // anything.
    Uses uses = ContentUses();
    // The shipped monk's AC bonus and the ranger's favoured enemies are variables: the queries see them.
    ASSERT_TRUE(uses.contains(DCharacter::kVariableUnarmoredArmor));
    ASSERT_TRUE(uses.contains(DCharacter::kVariableFavoredEnemies));

    // The variables the rules engine and the pages read by id.
    const struct
    {
        int id;
        const char* constant;
    } engine[] = {
        {DCharacter::kVariableDieSides, "kVariableDieSides"},
        {DCharacter::kVariableNaturalArmor, "kVariableNaturalArmor"},
        {DCharacter::kVariableBaseAttack, "kVariableBaseAttack"},
        {DCharacter::kVariableFortitudeBase, "kVariableFortitudeBase"},
        {DCharacter::kVariableReflexBase, "kVariableReflexBase"},
        {DCharacter::kVariableWillBase, "kVariableWillBase"},
        {DCharacter::kVariableFavoredEnemies, "kVariableFavoredEnemies"},
        {DCharacter::kVariableMonkBaseAttack, "kVariableMonkBaseAttack"},
        {DCharacter::kVariableMonkFlurry, "kVariableMonkFlurry"},
        {DCharacter::kVariableRogueSpecialAbilities, "kVariableRogueSpecialAbilities"},
        {DCharacter::kVariableMonkDamage, "kVariableMonkDamage"},
        {DCharacter::kVariableMonkSpeed, "kVariableMonkSpeed"},
        {DCharacter::kVariableBasePowerPoints, "kVariableBasePowerPoints"},
        {DCharacter::kVariableBonusPowerPoints, "kVariableBonusPowerPoints"},
        {DCharacter::kVariableCombatModes, "kVariableCombatModes"},
        {DCharacter::kVariableUnarmoredArmor, "kVariableUnarmoredArmor"},
        {DCharacter::kVariableStrengthToArmorCap, "kVariableStrengthToArmorCap"},
        {DCharacter::kVariableConstitutionToArmorCap, "kVariableConstitutionToArmorCap"},
        {DCharacter::kVariableIntelligenceToArmorCap, "kVariableIntelligenceToArmorCap"},
        {DCharacter::kVariableWisdomToArmorCap, "kVariableWisdomToArmorCap"},
        {DCharacter::kVariableCharismaToArmorCap, "kVariableCharismaToArmorCap"},
        {DCharacter::kVariableStrengthToArmorAdded, "kVariableStrengthToArmorAdded"},
        {DCharacter::kVariableConstitutionToArmorAdded, "kVariableConstitutionToArmorAdded"},
        {DCharacter::kVariableIntelligenceToArmorAdded, "kVariableIntelligenceToArmorAdded"},
        {DCharacter::kVariableWisdomToArmorAdded, "kVariableWisdomToArmorAdded"},
        {DCharacter::kVariableCharismaToArmorAdded, "kVariableCharismaToArmorAdded"},
        {DCharacter::kVariableExoticPenaltyRelief, "kVariableExoticPenaltyRelief"},
        {DCharacter::kVariableChallengeRating, "kVariableChallengeRating"},
    };
    // Each id the engine reads is recorded under its constant's name, so a missing name points to
    // the constant.
    for (const auto& variable : engine)
        Use(uses, variable.id, QLatin1String(variable.constant));

    // What the bundled characters and monsters carry, made by the engine level by level.
    int documents = 0;
    // Walks every subfolder of the core content for character and monster documents.
    QDirIterator files(Stage() + QStringLiteral("/Core"), {QStringLiteral("*.chr"), QStringLiteral("*.mon")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        FCRef<DCharacter> character(DCharacter::CreateFromFile(FCString(path), false, nullptr));
        // One document that cannot be read ends the test here.
        ASSERT_NE(character.get(), nullptr) << qPrintable(path);
        ++documents;
        FCPointerArray<DVariable>& variables = character->GetVariableArray();
        for (int i = 0; i < variables.GetSize(); ++i)
            if (const DVariable* variable = variables.GetAt(i))
                Use(uses, variable->GetId(), QFileInfo(path).fileName());
    }
    // Guards against a stage with few or no documents, which would leave the loop's checks almost
    // empty.
    EXPECT_GT(documents, 800);

    const QMap<int, QString> names = Names();
    for (auto use = uses.cbegin(); use != uses.cend(); ++use) {
        // The trace names the variable id and up to three places that refer to it.
        SCOPED_TRACE(qPrintable(QStringLiteral("variable %1, in %2").arg(use.key()).arg(use.value().join(QStringLiteral(", ")))));
        // names.value gives an empty string for an id with no row, so a missing row and a blank or
        // all-space name both fail.
        EXPECT_FALSE(names.value(use.key()).trimmed().isEmpty());
    }
    // Each name tells its variable apart in the customisation window's lists.
    QMap<QString, int> byName;
    for (auto name = names.cbegin(); name != names.cend(); ++name) {
        // Each repeat of a name already seen is reported once, and the later id replaces the
        // earlier one in byName.
        EXPECT_FALSE(byName.contains(name.value())) << qPrintable(name.value());
        byName.insert(name.value(), name.key());
    }
}

TEST_F(BundledVariables, AMonksSheetListsHisACBonusByName)
{
    // The 5th-level monk gains +1 to his armour class while unarmoured.
    FCRef<DCharacter> monk(DCharacter::CreateFromFile(
        FCString(Stage() + QStringLiteral("/Core/Characters/Human, Monk, 5th Level.chr")), false, nullptr));
    ASSERT_NE(monk.get(), nullptr);
    QString xml;
    QTextStream stream(&xml);
    // Writes the monk's possessions as XML into the string through the stream.
    writeCharacterPossessionsXML(monk.get(), stream, false);
    // The stream may buffer its output, so it is flushed before xml is read.
    stream.flush();
    // Takes the text between the first <variables> and the </variables> after it. If the tag is
    // absent the result is empty, and the checks below fail with the empty text shown.
    const QString variables = xml.section(QStringLiteral("<variables>"), 1).section(QStringLiteral("</variables>"), 0, 0);
    // Allows any whitespace between the name element and its value of 1.
    EXPECT_TRUE(variables.contains(QRegularExpression(QStringLiteral("<name>Unarmored AC Bonus</name>\\s*<value>1</value>"))))
        << qPrintable(variables);
    // The variable list must hold no entry marked "Undefined:".
    EXPECT_FALSE(variables.contains(QStringLiteral("Undefined:"))) << qPrintable(variables);
}

} // namespace

} // namespace bundled_variables_test
