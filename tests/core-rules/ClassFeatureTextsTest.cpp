// The class features as the sheet and the stat block name them, on the bundled rules: a stored
// apostrophe shows as one, and the cleric's aligned-spells feature names only the alignments
// opposed to his.
#include "tests/core-rules/BundledRules.h"

#include "core/documents/DOutputXML.h"
#include "core/rules/DHandBook.h"

#include <QTextStream>

namespace class_feature_texts_test {

namespace {

using bundled::BundledRulesTest;

class ClassFeatureTexts : public BundledRulesTest
{
};

// The feature lines of the sheet's class features.
QString SheetFeatures(DCharacter* character)
{
    QString xml;
    {
        QTextStream stream(&xml);
        writeFeaturesXML(character, stream);
    }
    return xml;
}

TEST_F(ClassFeatureTexts, FeaturesShowApostrophesAndOnlyTheOpposedAlignmentsSpells)
{
    const struct
    {
        const char* className;
        int level;
        int alignment; // [info Alignment]
        const char* shown; // nullptr: no aligned-spells feature
    } cases[] = {
        {"Druid", 4, 4, "<feature>Resist Nature's Lure (+4 vs. spell-like abilities of fey)</feature>"},
        {"Cleric", 1, 18, "<feature>Good and Lawful Spells</feature>"},
        {"Cleric", 1, 9, "<feature>Chaotic and Evil Spells</feature>"},
        {"Cleric", 1, 12, "<feature>Evil Spells</feature>"},
        {"Cleric", 1, 6, "<feature>Lawful Spells</feature>"},
        {"Cleric", 1, 4, nullptr},
    };
    for (const auto& c : cases) {
        FCRef<DCharacter> character(NewCharacterOfClass(c.className, c.level));
        character->SetAlignmentId(c.alignment);
        const QString xml = SheetFeatures(character.get());
        const std::string label = std::string(c.className) + " of alignment " + std::to_string(c.alignment);
        EXPECT_FALSE(xml.contains(QLatin1Char('`'))) << label << ": " << xml.toStdString();
        EXPECT_FALSE(xml.contains(QStringLiteral("Chaotic, Evil, Good, and Lawful Spells"))) << label;
        if (c.shown != nullptr)
            EXPECT_TRUE(xml.contains(QLatin1String(c.shown))) << label << ": " << xml.toStdString();
        else
            EXPECT_FALSE(xml.contains(QStringLiteral(" Spells</feature>"))) << label << ": " << xml.toStdString();
    }
}

} // namespace

} // namespace class_feature_texts_test
