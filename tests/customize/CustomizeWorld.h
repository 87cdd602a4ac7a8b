#pragma once

#include "tests/common/SqlText.h"
#include "tests/common/WidgetTexts.h"

#include <QString>
#include <QStringList>
#include <QUuid>

class QTreeWidget;
class QTreeWidgetItem;
class ReportRecorder;

// The rules database of the customisation tests: per table a shipped and a user record, rows
// the lists must hide, god-domain links and a few weapons. Each test starts a fresh copy.
namespace cw {

inline QUuid G(int n)
{
    return QUuid::fromString(QStringLiteral("{e2500000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0')));
}

inline const QUuid kLanguageShipped = G(10); // shipped
inline const QUuid kLanguageCant = G(11); // the user's, stored "Thieves` Cant"
inline const QUuid kGodShipped = G(20); // Heironeous: War and Good
inline const QUuid kGodUser = G(21); // Old Man Willow: Dreams
inline const QUuid kGodLost = G(22); // alignment 77, not listed
inline const QUuid kDomainGood = G(30); // shipped
inline const QUuid kDomainDreams = G(31); // the user's
inline const QUuid kDomainNightmares = G(32); // the user's, opposing Dreams
inline const QUuid kDomainBroken = G(33); // alignment mask 3, not listed
inline const QUuid kDomainOrphan = G(34); // opposing a domain that is not there
inline const QUuid kWeaponClub = G(40);
inline const QUuid kWeaponLongsword = G(41);
inline const QUuid kWeaponChain = G(42);
inline const QUuid kWeaponCeremonial = G(43); // acts as the longsword
inline const QUuid kWeaponGone = G(44); // in no table

// Builds the template database once; false with the reason.
bool Prepare(QString* why);
// Starts a fresh copy of the template, after running extraSql on it (triggers, rows).
bool Start(QString* why, const QString& extraSql = QString());
// Starts a copy of the staged bundled database, after running extraSql on it.
bool StartBundled(QString* why, const QString& extraSql = QString());
// Starts on the database file at path itself, as the program does on the user's copy.
bool StartAt(const QString& path, QString* why);
void Stop();
ReportRecorder& Reports();

// The rows of a query through the program's connection, columns joined by '|'.
QStringList Rows(const QString& sql);
int Count(const QString& sql);
// Runs a change through the program's connection; false when it failed.
bool Exec(const QString& sql);

// The child row named text below the top-level row named parent, or null.
QTreeWidgetItem* ChildNamed(QTreeWidget* view, const QString& parent, const QString& text);
// The top-level row of a GUID row with that GUID, or null.
QTreeWidgetItem* RowWithGuid(QTreeWidget* view, const QUuid& guid);
bool Greyed(QTreeWidgetItem* row);

} // namespace cw
