// XML export and transformation of a 10th-level wizard on the bundled rules database: the
// time per call of the XML alone, of the stat block (XML, "Stat Block.xsl", text read back)
// and of the HTML character sheet, against the plain work of loading the wizard's saved document
// and writing the same XML text. Run: core-output-bench [--database=<file>] [--calls=<n>] [--xml=<file>]
// (--xml keeps the exported XML, to compare two builds byte for byte).
#include "System/DOptions.h"
#include "System/FCReport.h"
#include "core/character/DCharacter.h"
#include "core/character/DCharacterClass.h"
#include "core/character/DChosenItem.h"
#include "core/character/DChosenSkill.h"
#include "core/character/DChosenSpeed.h"
#include "core/character/DChosenSpell.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/database/DDatabaseTables.h"
#include "core/documents/DOutput.h"
#include "core/documents/DOutputXML.h"
#include "core/odbc/Connection.h"
#include "core/odbc/PreparedStatement.h"
#include "core/odbc/ResultSet.h"
#include "core/records/DFeatInfo.h"
#include "core/records/DRulesGuids.h"
#include "core/records/DSizeInfo.h"
#include "core/records/Feat.h"
#include "core/rules/DHandBook.h"

#include "bench/common/BundledRules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <ctime>
#include <cstring>
#include <memory>

namespace {

// Every skill of the database with ranks, the first feats, the wizard's spells up to 5th level
// known and some prepared, a weapon and an armour, money and notes.
DCharacter* Wizard()
{
    // The whole wizard is built in memory; the caller owns the returned character and releases it
    // when done, as main does at its end.
    auto* character = new DCharacter;
    // The race has no document of its own, which is why loading the saved wizard later reports a
    // missing race.
    auto* race = new DRace;
    race->SetRaceName(FCString("Human"));
    race->SetSizeId(kSizeMedium);
    character->SetRace(race);
    race->Release();
    character->SetCharacterName(FCString("Benchmark Wizard"));
    character->SetPlayerName(FCString("Bench"));
    // The size record comes from the started database, so the rules must be started before Wizard
    // is called; main keeps that order.
    character->SetSizeInfo(DDatabase::GetSizeInfo(kSizeMedium));
    // The six scores are read by ability index, so kAbilityCount must not exceed six.
    const int scores[] = {10, 14, 14, 18, 12, 8};
    for (int ability = 0; ability < kAbilityCount; ++ability)
        character->SetAbilityStatBase(ability, scores[ability]);
    character->SetCharacterStat(kStatHitPoints, 52);
    character->SetCharacterStat(kStatBaseAttack, 5);
    character->SetCharacterLevel(10.0f);
    DCharacterClass* wizard = character->AddClass(kClassWizard);
    wizard->SetLevel(10.0f);
    wizard->AddCasterFlag(1 | 2 | 4);
    wizard->SetMaxSpellLevel(5);
    // Levels 0 through 5, six levels in all, matching the maximum spell level of 5.
    for (int level = 0; level <= 5; ++level)
        wizard->SetSpellsPerDay(level, 4);
    character->AddHistory(kClassWizard, 10.0f);

    // One chosen skill per skill record of the database, each with six wizard ranks; the map is
    // walked from its start.
    FCPointerMap<QUuid, FCObject>* skills = DDatabase::GetSkillInfoMap();
    skills->InitializeIterator();
    QUuid key;
    FCObject* object = nullptr;
    while (skills->NextObject(key, object)) {
        auto* skill = new DChosenSkill(key, QUuid());
        skill->SetRanks(kClassWizard, 1, 6.0f);
        character->AddSkill(skill);
        skill->Release();
    }
    Feat::InitObjectIterator();
    // Only objects that are DFeatInfo raise the count, so the walk stops at eight feats or at the
    // end of the feats, whichever comes first.
    for (int count = 0; count < 8 && Feat::NextObject(&object);) {
        if (auto* info = dynamic_cast<DFeatInfo*>(object)) {
            auto* feat = new DChosenFeat(info->GetPrimaryKeyGuid(), QUuid(), QUuid(), QUuid());
            character->AddFeat(feat);
            feat->Release();
            ++count;
        }
    }
    // A failing spell query is reported on stderr and the wizard is still returned, without
    // spells.
    try {
        std::unique_ptr<odbc::PreparedStatement> statement(DDatabase::GetConnection()->prepareStatement(
            QStringLiteral("SELECT [Id],[Level] FROM %1 WHERE ([ClassId]=?) AND ([Level]<=5)")
                .arg(DDatabase::GetTableName(kTableInfoSpellLevel))));
        // The one parameter is the wizard class's GUID as text.
        statement->setString(1, kClassWizard.toString());
        odbc::ResultSet* row = statement->executeQuery();
        // At most 60 spells are known, and each fourth one (counts 0, 4, 8, and so on) is also
        // prepared: 15 of 60.
        for (int count = 0; row->next() && count < 60; ++count) {
            auto* spell = new DChosenSpell(QUuid::fromString(row->getString(1)), kClassWizard);
            spell->SetSpellLevel(row->getInt(2));
            character->AddKnownSpell(spell);
            if (count % 4 == 0)
                character->AddPreparedSpell(spell);
            spell->Release();
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "spells: %s\n", error.what());
    }
    FCPointerMap<QUuid, FCObject>& weapons = DDatabase::GetWeaponInfoMap();
    weapons.InitializeIterator();
    // Only the first weapon record is taken; with none, the wizard carries no weapon and no
    // offense entry.
    if (weapons.NextObject(key, object)) {
        DItemInfo* record = DHandBook::BuildItemInfo(kItemWeapon, key);
        DChosenItem* item = character->AddItemWithInfo(record);
        record->Release();
        character->AddOffenseToGroup(1, item->GetItemId(), 1, 0);
    }
    FCPointerMap<QUuid, FCObject>& armor = DDatabase::GetArmorInfoMap();
    armor.InitializeIterator();
    // The first armour record is added and equipped at once.
    if (armor.NextObject(key, object)) {
        DItemInfo* record = DHandBook::BuildItemInfo(kItemArmor, key);
        character->EquipItem(character->AddItemWithInfo(record));
        record->Release();
    }
    auto* speed = new DChosenSpeed;
    speed->SetSpeedId(1);
    speed->SetSpeedValue(30);
    character->AddSpeed(speed);
    speed->Release();
    character->SetCurrencyAmount(kCoinGold, 2500);
    character->SetText(1, FCString("A scholar of the old tower."));
    return character;
}

struct Timing
{
    double wall = 0;
    double cpu = 0;
};

// Wall-clock and processor milliseconds per call; the processor time is steadier on a busy machine.
template <class Call> Timing PerCall(int calls, Call call)
{
    // Both clocks start together and are divided by calls, which main keeps at 1 or more. For
    // example, 50 calls in 400 ms of wall time give 8 ms per call.
    QElapsedTimer timer;
    timer.start();
    const std::clock_t start = std::clock();
    for (int i = 0; i < calls; ++i)
        call();
    // Clock ticks become milliseconds through CLOCKS_PER_SEC; a loop shorter than one tick can
    // give a processor time of 0.
    return {double(timer.nsecsElapsed()) / 1e6 / calls, double(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC / calls};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Qt's test mode points writable standard locations at test folders, away from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QString database = QStringLiteral(VALTOR_BUNDLED_DATABASE);
    int calls = 50;
    QString xmlFile;
    // Options are matched by prefix, and anything else is ignored; a --calls value that is below 1
    // or does not parse becomes 1.
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--database=", 11) == 0)
            database = QString::fromLocal8Bit(argv[i] + 11);
        else if (std::strncmp(argv[i], "--xml=", 6) == 0)
            xmlFile = QString::fromLocal8Bit(argv[i] + 6);
        else if (std::strncmp(argv[i], "--calls=", 8) == 0)
            calls = qMax(1, std::atoi(argv[i] + 8));
    }
    bench::MessagesToStderr();
    DOptions::SetAppPath(FCString(QStringLiteral(VALTOR_STAGE)));
    if (!bench::StartRules(database))
        return 1;
    DCharacter* character = Wizard();
    qint64 bytes = 0;
    // Each call writes the whole XML into a fresh string; bytes keeps the UTF-8 size of the last,
    // which is checked against the plain work at exit.
    const Timing xml = PerCall(calls, [&] {
        QString text;
        QTextStream stream(&text);
        writeCharacterXML(character, stream, FCString("Character Sheet.xsl"), 0, false);
        stream.flush();
        bytes = text.toUtf8().size();
    });
    // The plain work: the same character read back from its document, the same bytes written.
    QTemporaryDir plainDir;
    // Saved once, outside any timing, for the plain work to load.
    const FCString saved(plainDir.filePath(QStringLiteral("wizard.chr")));
    if (!character->SaveToFile(saved)) {
        std::fprintf(stderr, "cannot save the wizard to %s\n", qPrintable(saved));
        return 1;
    }
    QString xmlText;
    {
        // The stream lives in its own block, so it is destroyed, and its text flushed into
        // xmlText, before xmlText is used.
        QTextStream stream(&xmlText);
        writeCharacterXML(character, stream, FCString("Character Sheet.xsl"), 0, false);
    }
    if (!xmlFile.isEmpty()) {
        QFile file(xmlFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(xmlText.toUtf8()) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(xmlFile));
            return 1;
        }
    }
    // The wizard's race is built in memory, without a document of its own to find on loading.
    FCReport::SetHook([](const FCReport::Message&) { return QMessageBox::Ok; });
    qint64 plainBytes = 0;
    // Each call loads the document and copies the exported text, so plainBytes matches bytes only
    // when the copy is as long as the export.
    const Timing plain = PerCall(calls, [&] {
        if (DCharacter* loaded = DCharacter::CreateFromFile(saved, false, nullptr))
            loaded->Release();
        QString text;
        QTextStream stream(&text);
        stream << xmlText;
        stream.flush();
        plainBytes = text.toUtf8().size();
    });
    bench::MessagesToStderr();
    QString block;
    // The block is overwritten by each call; an empty block after the last call makes the exit
    // code 1.
    const Timing text = PerCall(calls, [&] { DOutput::ExportToText(character, block); });
    QTemporaryDir dir;
    const FCString page(dir.filePath(QStringLiteral("sheet.html")));
    bool ok = true;
    // The export comes before the && so it runs on every call; a single failure leaves ok false
    // for good.
    const Timing html =
        PerCall(calls, [&] { ok = DOutput::ExportToHTML(character, page, FCString("Character Sheet.xsl")) && ok; });
    std::printf("10th-level wizard, %d calls each, %lld bytes of XML, %lld characters of stat block\n", calls,
                static_cast<long long>(bytes), static_cast<long long>(block.size()));
    std::printf("ms per call                          wall      cpu\n");
    std::printf("plain (load document, write XML):   %8.2f %8.2f\n", plain.wall, plain.cpu);
    // The ratio compares processor times and prints 0 when the plain processor time measured 0.
    std::printf("XML export:                         %8.2f %8.2f   x plain %.2f\n", xml.wall, xml.cpu,
                plain.cpu > 0 ? xml.cpu / plain.cpu : 0.0);
    std::printf("XML + Stat Block.xsl to text:       %8.2f %8.2f\n", text.wall, text.cpu);
    std::printf("XML + Character Sheet.xsl to HTML:  %8.2f %8.2f%s\n", html.wall, html.cpu, ok ? "" : " (FAILED)");
    character->Release();
    bench::StopRules();
    // Zero only when every HTML export succeeded, the stat block has text, and the copied text's
    // UTF-8 size equals the export's.
    return ok && !block.isEmpty() && plainBytes == bytes ? 0 : 1;
}
