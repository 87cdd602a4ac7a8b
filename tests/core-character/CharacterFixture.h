#pragma once

#include "System/FCArchive.h"
#include "System/FCObject.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QString>
#include <QUuid>
#include <QtEndian>
#include <cstring>
#include <functional>
#include <ostream>

// GUIDs of the rows of the test rules database.
namespace fixture {
inline QUuid G(int n)
{
    return QUuid::fromString(QStringLiteral("{c6000000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0')));
}

inline const QUuid kSkillClimb = G(1);
inline const QUuid kCraftSkill = G(2);
inline const QUuid kSubSkillPottery = G(3);
inline const QUuid kSubSkillMissing = G(4);
inline const QUuid kSkillUnknown = G(5);

inline const QUuid kFeatAlertness = G(10);
inline const QUuid kFeatFocusSkill = G(11);
inline const QUuid kFeatFocusWeapon = G(12);
inline const QUuid kFeatFocusSchool = G(13);
inline const QUuid kFeatLinguist = G(14);
inline const QUuid kFeatDiscipline = G(15);
inline const QUuid kFeatSpellMastery = G(16);
inline const QUuid kFeatFeatTarget = G(17);
inline const QUuid kFeatClassTarget = G(18);
inline const QUuid kFeatClassLevel = G(19);
inline const QUuid kFeatEnergy = G(20);
inline const QUuid kFeatCraftItem = G(21);
inline const QUuid kFeatClassOrGuid = G(22);
inline const QUuid kFeatToughness = G(23);

inline const QUuid kWizardClass = G(30);
inline const QUuid kAttackBite = G(31);
inline const QUuid kWeaponLongsword = G(32);
inline const QUuid kSchoolEvocation = G(33);
inline const QUuid kDisciplineTelepathy = G(34);
inline const QUuid kSpellFireball = G(35);
inline const QUuid kSpellLight = G(36);
inline const QUuid kEnergyFire = G(37);
inline const QUuid kCommonLanguage = G(38);
inline const QUuid kAttackClaw = G(39);

inline const QUuid kFeatureIntBonus = G(40);
inline const QUuid kFeatureSpecialAttack = G(41);
inline const QUuid kFeatureSpecialQuality = G(42);
inline const QUuid kFeatureNaturalAttack = G(43);
inline const QUuid kFeatureMovement = G(44);
inline const QUuid kFeatureSkill = G(45);
inline const QUuid kFeatureDynamicGroup = G(46);
inline const QUuid kFeatureVariables = G(47);
inline const QUuid kFeaturePlain = G(48);
inline const QUuid kFeatureWeaponChoice = G(49);
inline const QUuid kFeatureFavoredEnemy = G(54);
inline const QUuid kFeatureSize = G(55);

inline const QUuid kSpecialBreath = G(50);
inline const QUuid kSpecialDarkvision = G(51);
inline const QUuid kSpecialPercent = G(52);
inline const QUuid kDynamicGroupShapes = G(53);

inline const QUuid kUnknown = G(99);
} // namespace fixture

// The test rules database (the program's schema and a few rows), started once for the
// program. False, with the reason, when it could not be built.
bool CharacterDatabaseReady(QString* why = nullptr);
// The messages raised since the program started.
class ReportRecorder;
ReportRecorder& Reports();

// Little-endian record bytes as the archive writes them, for golden layouts.
class Bytes
{
public:
    Bytes& I32(qint32 value) { return Raw(qToLittleEndian(value)); }
    Bytes& U32(quint32 value) { return Raw(qToLittleEndian(value)); }
    Bytes& I16(quint16 value) { return Raw(qToLittleEndian(value)); }
    Bytes& F32(float value)
    {
        quint32 bits;
        std::memcpy(&bits, &value, 4);
        return U32(bits);
    }
    Bytes& Guid(const QUuid& guid)
    {
        U32(guid.data1);
        I16(guid.data2);
        I16(guid.data3);
        mData.append(reinterpret_cast<const char*>(guid.data4), 8);
        return *this;
    }
    // The data stream's string form: big-endian byte length, big-endian UTF-16.
    Bytes& Str(const QString& text)
    {
        if (text.isNull())
            return Raw(quint32(0xFFFFFFFF));
        Raw(qToBigEndian(quint32(text.size() * 2)));
        for (QChar c : text)
            Raw(qToBigEndian(c.unicode()));
        return *this;
    }
    // The tag and class name that start a stored object.
    Bytes& Object(const char* className) { return I16(0xFFFF).Str(QString::fromLatin1(className)); }
    Bytes& NullObject() { return I16(0); }
    Bytes& Append(const QByteArray& bytes)
    {
        mData.append(bytes);
        return *this;
    }
    const QByteArray& data() const { return mData; }
    operator QByteArray() const { return mData; }

private:
    template <class T> Bytes& Raw(T value)
    {
        mData.append(reinterpret_cast<const char*>(&value), sizeof(T));
        return *this;
    }
    QByteArray mData;
};

// The bytes write puts into a storing archive of that object version.
inline QByteArray Store(const std::function<void(FCArchive&)>& write, int objectVersion = 27)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    FCArchive archive(&stream, FCArchive::Storing, false);
    archive.SetVersion(2, objectVersion);
    write(archive);
    return bytes;
}

// Runs read on a loading archive of bytes at that object version; true when the archive
// stayed sound and every byte was used.
inline bool Load(const QByteArray& bytes, const std::function<void(FCArchive&)>& read, int objectVersion = 27)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    FCArchive archive(&stream, FCArchive::Loading, false);
    archive.SetVersion(2, objectVersion);
    read(archive);
    return archive.IsOk() && buffer.atEnd();
}

// An object read back by class name; null when that failed or bytes were left over.
inline FCObject* LoadObject(const QByteArray& bytes, int objectVersion = 27)
{
    FCRef<FCObject> object;
    const bool ok = Load(
        bytes, [&object](FCArchive& archive) { object.reset(archive.ReadObject(nullptr)); }, objectVersion);
    return ok ? object.release() : nullptr; // the caller takes the object
}

// Readable strings in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
