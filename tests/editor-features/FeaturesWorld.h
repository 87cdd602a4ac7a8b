#pragma once

#include <QString>

class DCharacter;
class ReportRecorder;

// The world of these tests: the bundled rules database copied into a temporary folder, and an
// installation folder holding a copy of the bundled documents and style sheets plus one monster
// of the user's whose file name holds an apostrophe.
namespace fworld {

bool Start(QString* why);
void Stop();
ReportRecorder& Reports();
QString AppPath();
QString DatabasePath();
// A bundled document of the installation folder, read anew; the caller owns the reference.
DCharacter* Load(const QString& relativePath);
// Runs a statement on the program's one connection; false when the database refused it.
bool Execute(const QString& sql);
// The first column of the first row of a query, or -1.
int Count(const QString& sql);

} // namespace fworld
