/*
 * Shared helpers for the output tests: a rules database seeded with fixed rows, the GUIDs of its
 * three items, and checks on produced text. A test builds a World from BaseSql plus its own rows.
 * It then checks output with Parses for well-formedness, with MatchesGolden against a stored file,
 * or with CachedFiles for what was left in the cache folder. ReadFileText and WriteFileText serve
 * MatchesGolden and report failure through an empty string or false.
 */
#pragma once

#include "tests/common/ReportRecorder.h"
#include "tests/common/TestWorld.h"
#include "core/database/DDatabase.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QUuid>
#include <libxml/parser.h>
#include <gtest/gtest.h>
#include <ostream>

// Readable failures for texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace output {

// QUuid::fromString gives a null QUuid for text that is not a well-formed GUID.
inline QUuid Guid(const char* text) { return QUuid::fromString(QLatin1String(text)); }

// Each matches the Guid of one row that BaseSql inserts: the Longsword weapon, the Chain Shirt
// armour and the Buckler shield.
inline const QUuid kLongsword = Guid("{b0000000-0000-4000-8000-000000000001}");
inline const QUuid kChainShirt = Guid("{b1000000-0000-4000-8000-000000000001}");
inline const QUuid kBuckler = Guid("{b2000000-0000-4000-8000-000000000001}");

// The rows every output test reads: sets, coins, sizes, a few items and their helper names.
inline QString BaseSql()
{
    return QStringLiteral(R"SQL(
INSERT INTO [types Set] ([Guid], [Name], [Title], [Load], [BaseDir], [Dir]) VALUES
 ('{dd525952-4cd0-40f7-8a23-922ae7f297cb}', 'Core Rules', 'Core', 1, 'Core', ''),
 ('{eeeeeeee-0000-4000-8000-000000000001}', 'Off', 'Off', 0, 'Core', 'Off');
INSERT INTO [info Coin] ([Id], [Name], [ShortName], [CopperEx], [SilverEx], [GoldEx], [PlatinumEx]) VALUES
 (0, 'Copper', 'cp', 1, 0.1, 0.01, 0.001), (1, 'Silver', 'sp', 10, 1, 0.1, 0.01),
 (2, 'Gold', 'gp', 100, 10, 1, 0.1), (3, 'Platinum', 'pp', 1000, 100, 10, 1);
INSERT INTO [info Size] ([ID], [NAME], [CapMod]) VALUES (3, 'Small', 0.75), (4, 'Medium', 1), (5, 'Large', 2);
INSERT INTO [types Weapon] ([Id], [Name]) VALUES (1, 'Bludgeoning'), (2, 'Slashing'), (4, 'Piercing');
INSERT INTO [types Weapon Range] ([Id], [Name]) VALUES (0, 'Melee'), (1, 'Ranged');
INSERT INTO [types Weight] ([Id], [Name]) VALUES (0, 'Light'), (1, 'Medium'), (2, 'Heavy');
INSERT INTO [types Companion] ([Id], [Name]) VALUES (0, 'Familiar'), (1, 'Special Mount');
INSERT INTO [info Weapons] ([ID], [Guid], [Name], [CoinCount], [Weight], [DmgDieCount1], [DmgDieId1], [CriticalMin],
 [CriticalX], [DamageType], [RangeId], [SizeId]) VALUES
 (1, '{b0000000-0000-4000-8000-000000000001}', 'Longsword', 15, 4, 1, 8, 19, 2, 2, 0, 4);
INSERT INTO [info Armor] ([ID], [Guid], [Name], [CoinCount], [Weight], [ArmorBonus], [MaxDex], [CheckPenalty],
 [SpellFailure], [WeightType]) VALUES
 (1, '{b1000000-0000-4000-8000-000000000001}', 'Chain Shirt', 100, 25, 4, 4, -2, 20, 0);
INSERT INTO [info Shield] ([ID], [Guid], [Name], [CoinCount], [Weight]) VALUES
 (1, '{b2000000-0000-4000-8000-000000000001}', 'Buckler', 15, 5);
)SQL");
}

// A rules database of the schema, the base rows and the given rows, connected for one test.
class World : public TestRulesDatabase
{
public:
    // The given rows run after the base rows, so they may update or refer to them; the empty
    // default keeps only the base rows.
    explicit World(const QString& rows = QString()) : TestRulesDatabase(BaseSql() + rows) {}
};

// True when libxml2 parses the text as a well-formed document; the parser's message otherwise.
inline ::testing::AssertionResult Parses(const QString& xml)
{
    const QByteArray bytes = xml.toUtf8();
    // NONET keeps the parser off the network, and NOERROR and NOWARNING stop libxml2 printing to
    // stderr, while the last error stays readable below; the name only labels messages.
    xmlDoc* doc = xmlReadMemory(bytes.constData(), int(bytes.size()), "output.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr) {
        const xmlError* error = xmlGetLastError();
        // A failed parse leaves no document to free, so only the success path calls xmlFreeDoc.
        return ::testing::AssertionFailure() << (error != nullptr ? error->message : "does not parse");
    }
    xmlFreeDoc(doc);
    return ::testing::AssertionSuccess();
}

inline QString ReadFileText(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file reads as an empty string, so a golden file that does not exist
    // matches only empty output.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

inline bool WriteFileText(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // WriteOnly truncates an existing file; the result is true only when every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A golden file of this folder; VALTOR_UPDATE_GOLDEN=1 writes it anew from the actual text
// (review the difference before committing it).
inline ::testing::AssertionResult MatchesGolden(const QString& actual, const char* name)
{
    const QString path = QStringLiteral(VALTOR_SOURCE_DIR "/tests/core-output/golden/") + QLatin1String(name);
    // In update mode the file is written before it is read back, so the comparison below passes
    // whenever that write succeeded.
    if (qgetenv("VALTOR_UPDATE_GOLDEN") == "1")
        WriteFileText(path, actual.toUtf8());
    const QString expected = ReadFileText(path);
    if (expected == actual)
        return ::testing::AssertionSuccess();
    // The whole actual text is printed so it can be set beside the golden file by eye.
    return ::testing::AssertionFailure() << "differs from " << path.toStdString() << ":\n" << actual.toStdString();
}

// The files left in the user's cache folder of output.
inline QStringList CachedFiles()
{
    // With test mode switched on in main, this resolves to a folder set aside for tests.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/xml");
    QStringList files;
    QDir dir(cache);
    // Only one level is listed: each subfolder of xml is a kind, and each plain file in it becomes
    // kind/file. Files lying directly in xml are skipped, and a missing xml folder gives an empty
    // list.
    for (const QString& kind : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString& file : QDir(cache + QLatin1Char('/') + kind).entryList(QDir::Files))
            files.append(kind + QLatin1Char('/') + file);
    return files;
}

} // namespace output
