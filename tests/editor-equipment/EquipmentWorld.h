#pragma once

#include <QString>
#include <QUuid>

class DCharacter;
class DChosenItem;
class DItemInfo;
class ReportRecorder;

// The world of the equipment tests: a copy of the bundled rules database and the staged
// installation's documents, read only.
namespace eworld {

bool Start(QString* why);
void Stop();
ReportRecorder& Reports();

// The GUID of the row of that name in a rules table (its name as the database has it).
QUuid GuidOf(const QString& table, const QString& name);
// A preloaded weapon, armour, shield or goods record by name; null when there is none.
DItemInfo* Weapon(const QString& name);
DItemInfo* Armor(const QString& name);
DItemInfo* Shield(const QString& name);

// A first-level human fighter with the purse given in gold; one reference for the caller.
DCharacter* MakeFighter(int gold);
// A character of the bundled race and class, set up as New Character sets him up and raised
// level by level as the level-up does, with the purse given in gold; one reference for the
// caller, null when either is missing.
DCharacter* MakeCharacter(const QString& race, const QString& className, int gold, int level = 1);
// A monster document of the installation; one reference for the caller, null when missing.
DCharacter* LoadMonster(const QString& name);
// Gives the character an item of the record, for nothing.
DChosenItem* Give(DCharacter* character, DItemInfo* record);

} // namespace eworld
