#pragma once

// A copy of the bundled rules database and the staged races, shared by the spell page tests:
// casters of every kind are made from the bundled classes as the program makes them.

#include <QString>
#include <QUuid>

class DCharacter;
class ReportRecorder;

namespace spellworld {

bool Start(QString* why);
void Stop();
ReportRecorder& Reports();

// A record of the bundled database by its table and name; null when there is none.
QUuid GuidOf(const char* table, const char* name);
// The first column of the first row of a query, as text.
QString Value(const QString& sql);
// Runs a statement on the database copy.
bool Run(const QString& sql);

// A human of that class and level with the six ability scores (Str to Cha); the caller
// releases it.
DCharacter* MakeHuman(const char* className, int level, const int (&scores)[6]);

// Two combat modes added to the copy, one of each combat-mode school.
extern QUuid kMindThrust;
extern QUuid kThoughtShield;

} // namespace spellworld
