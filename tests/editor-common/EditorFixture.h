#pragma once

#include <QString>
#include <QUuid>

class ReportRecorder;

// The rows of the test rules database (the program's schema and a few rows), started once
// for the program: a source set that is not loaded, null-GUID rows, skills with sub-skills,
// casters with spells, racial classes with hit dice.
namespace fixture {
inline QUuid G(int n)
{
    return QUuid::fromString(QStringLiteral("{e2200000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0')));
}

inline const QUuid kSetCore = QUuid::fromString(QStringLiteral("{dd525952-4cd0-40f7-8a23-922ae7f297cb}"));
inline const QUuid kSetOff = G(1);
inline const QUuid kSetExtra = G(2);

inline const QUuid kLanguageElven = G(10);
inline const QUuid kLanguageAbyssal = G(11);
inline const QUuid kLanguageDraconic = G(12); // in the set that is not loaded
inline const QUuid kLanguageCommon = G(13);
inline const QUuid kLanguageGiant = G(14); // in the extra set

inline const QUuid kClassWizard = G(20);
inline const QUuid kClassCleric = G(21);
inline const QUuid kClassFighter = G(22);
inline const QUuid kClassRanger = G(23);
inline const QUuid kClassDragon12 = G(30);
inline const QUuid kClassDragon10 = G(31);
inline const QUuid kClassDragonLower = G(32);
inline const QUuid kClassGiant = G(33);
inline const QUuid kClassDragonHidden = G(34);

inline const QUuid kSpellMagicMissile = G(40);
inline const QUuid kSpellFireball = G(41);
inline const QUuid kSpellLight = G(42);
inline const QUuid kSpellHidden = G(43);

inline const QUuid kSkillClimb = G(50);
inline const QUuid kSkillCraft = G(51);
inline const QUuid kSkillPerform = G(52);
inline const QUuid kSkillHidden = G(53);
inline const QUuid kSubSkillPottery = G(60);
inline const QUuid kSubSkillAlchemy = G(61);
inline const QUuid kSubSkillHidden = G(62);

inline const QUuid kWondrousBag = G(70);
inline const QUuid kFeatSkillFocus = G(80);
inline const QUuid kQualityDarkvision = G(90);
inline const QUuid kAttackBreath = G(91);
inline const QUuid kFeatureEvasion = G(92);

// Ids of "[types Time]": 3 is in the set that is not loaded.
inline constexpr int kTableTime = 180;
inline constexpr int kTableRaceFamily = 177;
inline constexpr int kTableLanguage = 16;
} // namespace fixture

// True when the database started; the reason otherwise.
bool EditorDatabaseReady(QString* why = nullptr);
// The messages raised since the program started (tests count the difference).
ReportRecorder& Reports();
