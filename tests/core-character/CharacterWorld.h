#pragma once

#include "tests/core-character/CharacterFixture.h"
#include "System/FCString.h"
#include "tests/common/ReportRecorder.h"

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <gtest/gtest.h>

class DCharacter;

// The world the character tests need beyond the shared test database: more rules rows, two
// source sets with race documents in an installation folder, and the object manager that
// lists them. Built once per program.
namespace world {

inline QUuid W(int n)
{
    return QUuid::fromString(QStringLiteral("{c7000000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0')));
}

inline const QUuid kFighter = W(1);
inline const QUuid kRogue = W(2);
inline const QUuid kCommoner = W(3);
inline const QUuid kBarbarian = W(4);
inline const QUuid kMonsterClass = W(5);
inline const QUuid kAdvanceClass = W(6);
inline const QUuid kHumanoidClass = W(7);
inline const QUuid kCleric = W(8);
inline const QUuid kArmor = W(10);
inline const QUuid kShield = W(11);
inline const QUuid kTowerShield = W(12);
inline const QUuid kDomainFire = W(20);
inline const QUuid kDomainLaw = W(21);
inline const QUuid kSchoolMinor = W(22);
inline const QUuid kSchoolMajor = W(23);
inline const QUuid kFeatureDomains = W(30);
inline const QUuid kFeatureVariable = W(31);
inline const QUuid kTemplate = W(40);
inline const QUuid kSetExtra = W(50);
inline const QUuid kDwarfRaceClass = W(60);
inline const QUuid kElfRaceClass = W(61);

// False, with the reason, when the world could not be built.
bool Ready(QString* why = nullptr);
// The installation folder, and a new empty folder for a test's files.
QString AppPath();
QString ScratchFolder();

// A character with something in every container, three items in the equipment slots and
// template effects; its race is Elf.rac of the core set. The caller owns it.
DCharacter* MakeFullCharacter();

// The document bytes of a character, and the file at path.
QByteArray SaveBytes(DCharacter& character);
QByteArray FileBytes(const QString& path);
bool WriteFile(const QString& path, const QByteArray& bytes);

// A test on the world with a new folder of its own for files, no message raised before it.
class WorldTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString why;
        if (!Ready(&why))
            FAIL() << "the fixture database was not built: " << why.toStdString();
        mFolder = ScratchFolder();
        Reports().messages.clear();
    }

    QString mFolder;
};

} // namespace world
