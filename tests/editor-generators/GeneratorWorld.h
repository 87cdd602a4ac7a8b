#pragma once

#include <QString>
#include <QStringList>
#include <QUuid>

class DCharacter;
class DTable;
class ReportRecorder;

// The world of the generator panel tests: a small rules database and an installation folder
// with races, pre-built characters, monsters, random tables and the style sheets the panels
// use, all written by the models.
namespace gworld {

inline QUuid W(int n)
{
    return QUuid::fromString(QStringLiteral("{e3600000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0')));
}

inline const QUuid kSetCore = QUuid::fromString(QStringLiteral("{dd525952-4cd0-40f7-8a23-922ae7f297cb}"));
inline const QUuid kFighter = W(1);
inline const QUuid kWizard = W(2);
inline const QUuid kHumanoid = W(3);
inline const QUuid kGiant = W(4);
inline const QUuid kDragon = W(5);
inline const QUuid kBeast = W(6);

bool Start(QString* why);
void Stop();
ReportRecorder& Reports();
QString AppPath();
QString DatabasePath();

// Restarts the rules database with another maximum character level.
bool SetMaxCharacterLevel(int level);

// A table of one die of the sides with text rows (from, to, text) saved into Core/Table and
// entered in the table documents.
struct Row
{
    int from;
    int to;
    QString text;
};
bool SaveTable(const QString& name, int die, int modifier, const QList<Row>& rows);
// A chain of count tables "<prefix> 1" ... each of whose one row rolls the next; the last
// yields text.
bool SaveTableChain(const QString& prefix, int count, const QString& text);
// Loaded from Core/Table; one reference for the caller.
DTable* LoadTable(const QString& name);

} // namespace gworld
