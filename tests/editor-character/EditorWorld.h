#pragma once

#include <QString>
#include <QUuid>

class DCharacter;
class ReportRecorder;

// The world of the character editor tests: a small rules database, an installation folder
// with race documents and a character style sheet, and the document sets that list them.
namespace world {

inline QUuid W(int n)
{
    return QUuid::fromString(QStringLiteral("{e2300000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0')));
}

inline const QUuid kSetCore = QUuid::fromString(QStringLiteral("{dd525952-4cd0-40f7-8a23-922ae7f297cb}"));
inline const QUuid kSetUser = QUuid::fromString(QStringLiteral("{ecf081c0-069d-4899-aae9-9b5a241c64c6}"));
inline const QUuid kWizard = QUuid::fromString(QStringLiteral("{dc103390-3378-411f-9a3a-cab0cfd00b68}"));
inline const QUuid kPsion = QUuid::fromString(QStringLiteral("{684eb0ed-0ecb-4668-8170-5d2e93acc4ad}"));
inline const QUuid kFighter = W(1);
inline const QUuid kHumanClass = W(2);
inline const QUuid kDragonClass = W(3);
inline const QUuid kOozeClass = W(4);
inline const QUuid kSkillClimb = W(10);
inline const QUuid kLostClass = W(99);

bool Start(QString* why);
void Stop();
// The messages raised since the world started.
ReportRecorder& Reports();
QString AppPath();
// A new empty folder under the world's temporary folder.
QString ScratchFolder();

enum Kind { kFighterKind, kWizardPsionKind, kDragonKind, kOozeKind };
// Made in memory, with a race of the installation folder; the caller owns the reference.
DCharacter* Make(Kind kind);
// Saved into the installation folder's user documents; the path.
QString SaveToUserFolder(DCharacter* character, const QString& fileName);

} // namespace world
