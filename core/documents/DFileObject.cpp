/*
 * Implements the entry that names one document by kind, source set and path, and holds the loaded
 * document through a counted reference. Loading goes from EnsureLoaded to LoadCoreObject or
 * ReloadCoreObject, which both call LoadObject. LoadObject turns a bare file name into a listed
 * file through the object manager, then calls the kind's CreateFromFile. The flags record what was
 * asked for, and EnsureLoaded hands back the old flags so RestoreLoadStatus can drop a document
 * loaded only for a moment. Reading from an archive cleans the stored path and, for the core set,
 * moves old "monsters/..." paths to the set named by their folder, found in the sets table.
 */
#include "core/documents/DFileObject.h"

#include "System/FCArchive.h"
#include "core/character/DCharacter.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/documents/DObjectManager.h"
#include "core/documents/DTable.h"
#include "core/documents/DTreasure.h"
#include "System/hvl/debug.h"
#include "core/odbc/Odbc.h"
#include "core/records/DRulesGuids.h"

#include <memory>

FC_IMPLEMENT_DYNAMIC(DFileObject, "FCObject", nullptr)
FC_IMPLEMENT_DYNAMIC(DRaceFileObject, "DFileObject", nullptr)
FC_IMPLEMENT_DYNAMIC(DTableFileObject, "DFileObject", nullptr)
FC_IMPLEMENT_DYNAMIC(DMonsterFileObject, "DFileObject", nullptr)

namespace {

// Counts a leading '/' or a second character ':' as absolute, so "/a" and "C:x" are absolute and
// "a/b" is not. A leading backslash is not caught, which is why stored paths have '\' turned into
// '/' before this test.
bool IsAbsolutePath(const QString& path)
{
    return path.startsWith(QLatin1Char('/')) || (path.size() > 1 && path.at(1) == QLatin1Char(':'));
}

} // namespace

DFileObject::DFileObject() = default;

// mCoreObject is left at its default, so a copy or a Clone never shares a loaded document and
// loads its own through EnsureLoaded.
DFileObject::DFileObject(const DFileObject& other)
    : FCObject(other),
      mRelativeFilePath(other.mRelativeFilePath),
      mFlags(other.mFlags),
      mObjectType(other.mObjectType),
      mObjectSet(other.mObjectSet)
{
}

DFileObject& DFileObject::operator=(const DFileObject& other)
{
    mRelativeFilePath = other.mRelativeFilePath;
    mObjectType = other.mObjectType;
    mObjectSet = other.mObjectSet;
    return *this;
}

DFileObject::~DFileObject() = default;

FCObject* DFileObject::Clone() const { return new DFileObject(*this); }

// A non-file-object is never less than this one.
bool DFileObject::operator<(const FCObject& other) const
{
    const auto* file = dynamic_cast<const DFileObject*>(&other);
    if (file == nullptr)
        return false;
    if (mObjectType != file->mObjectType)
        return mObjectType < file->mObjectType;
    // The key order of GUIDs is the order of their braced lowercase text.
    const FCKeyLess<QUuid> setLess;
    // Two one-way tests give a three-way answer: sets that are neither less nor greater fall
    // through to the path comparison.
    if (setLess(mObjectSet, file->mObjectSet))
        return true;
    if (setLess(file->mObjectSet, mObjectSet))
        return false;
    // Lower-casing both sides makes "Elf.rac" and "elf.RAC" the same key, which agrees with
    // operator==.
    return mRelativeFilePath.toLower() < file->mRelativeFilePath.toLower();
}

// Compares the same three fields as operator<, with the same case-blind path.
bool DFileObject::operator==(const DFileObject& other) const
{
    return mObjectType == other.mObjectType && mObjectSet == other.mObjectSet &&
           mRelativeFilePath.toLower() == other.mRelativeFilePath.toLower();
}

// Stores kind, set GUID and path after the base object's data. Loading accepts two layouts, chosen
// by the archive's product version.
void DFileObject::Serialize(FCArchive& archive)
{
    FCObject::Serialize(archive);
    if (archive.IsStoring()) {
        // The path goes out as a plain QString, the same type the loading branch reads into path.
        archive << int(mObjectType) << mObjectSet << static_cast<const QString&>(mRelativeFilePath);
        return;
    }
    int type = 0;
    QString path;
    // Product version 1 maps set number 0 to kSetCore and every other number to kSetUser. The
    // trailing int is read and dropped so the stream stays in step for what follows.
    if (archive.GetProductVersion() == 1) {
        int setNumber = 0;
        int ignored = 0;
        archive >> type >> setNumber >> path >> ignored;
        mObjectSet = setNumber == 0 ? kSetCore : kSetUser;
    } else {
        archive >> type >> mObjectSet >> path;
    }
    mObjectType = type;
    // Every path read from a document passes through SafeStoredPath before it is kept.
    // GetAccessFilePath and later lookups therefore never see "..", a drive or a leading '/' from
    // a document.
    mRelativeFilePath = SafeStoredPath(path);
    // The core-set move is tried only after a good read, since a damaged archive may have left
    // path and set half filled.
    if (archive.IsOk() && mObjectSet == kSetCore)
        fixFilePath(QStringLiteral("monsters"));
}

// Example: "..\Races\elf.rac" becomes "../Races/elf.rac"; its ".." part marks it as leaving, so
// the result is "elf.rac". "Races/elf.rac" is kept whole.
FCString DFileObject::SafeStoredPath(const QString& stored)
{
    QString path = stored;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    bool leaves = IsAbsolutePath(path);
    for (const QString& part : path.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            leaves = true;
    if (!leaves)
        return FCString(path);
    // Takes the text after the last '/' or ':', so "C:elf.rac" gives "elf.rac" just as
    // "/x/elf.rac" does.
    QString name = path.mid(qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char(':'))) + 1);
    // A path ending in ".." leaves no usable name, so the result is empty.
    if (name == QLatin1String(".."))
        name.clear();
    return FCString(name);
}

// Old documents named the shipped monsters under one "monsters" folder of the core set,
// with a folder per set below it.
void DFileObject::fixFilePath(const QString& prefix)
{
    const QString& path = mRelativeFilePath;
    // The prefix, matched without regard to case, must be followed by a separator and more text.
    // "Monsters/Beasts/wolf.mon" passes; "monsters" alone and "monstersX/wolf.mon" do not.
    if (path.size() <= prefix.size() || !path.startsWith(prefix, Qt::CaseInsensitive))
        return;
    const QChar separator = path.at(prefix.size());
    if (separator != QLatin1Char('/') && separator != QLatin1Char('\\'))
        return;
    // rest drops the prefix and its separator. "monsters/Beasts/wolf.mon" gives "Beasts/wolf.mon",
    // with folderEnd 6.
    const QString rest = path.mid(prefix.size() + 1);
    const qsizetype folderEnd = qMax(rest.lastIndexOf(QLatin1Char('/')), rest.lastIndexOf(QLatin1Char('\\')));
    QUuid set;
    // With no folder below "monsters" (folderEnd -1) or a leading separator (folderEnd 0), the
    // file goes to the set named "Fauna Register". The path keeps what follows that separator; if
    // that set is not found, path and set stay as read.
    if (folderEnd <= 0) {
        if (!getSetFromName(QStringLiteral("Fauna Register"), set)) {
            hvl_debug_print("Could not fix path: %s\n", mRelativeFilePath.toUtf8().constData());
            return;
        }
        mObjectSet = set;
        mRelativeFilePath = rest.mid(folderEnd + 1);
        return;
    }
    // Otherwise the folder text, such as "Beasts" or "A/B", names the set. When no single set
    // matches it, path and set stay as read.
    if (!getSetFromName(rest.left(folderEnd), set))
        return;
    mObjectSet = set;
    // Only the file name stays, as "wolf.mon", now relative to the found set's own folders.
    mRelativeFilePath = rest.mid(folderEnd + 1);
}

// Looks for the one set whose [Dir] equals the whole name; failing that, for the longest prefix of
// the name that exactly one row's [Dir] starts with. set is cleared first, so a false result
// leaves it null.
bool DFileObject::getSetFromName(const QString& name, QUuid& set)
{
    set = QUuid();
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return false;
    const QString table = DDatabase::GetTableName(kTableTypesSet);
    // A prefix longer than every folder name matches nothing, so a long name from a
    // document does not cost a query per character.
    qsizetype longest = 0;
    // The longest folder name caps the prefixes tried. When that query fails, no lookup is made
    // and the result is false.
    try {
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        odbc::ResultSet* row = statement->executeQuery(QStringLiteral("SELECT MAX(LENGTH([Dir])) FROM %1").arg(table));
        if (row->next())
            longest = row->getLong(1);
    } catch (const std::exception&) {
        return false;
    }
    for (qsizetype length = name.size(); length >= 1; --length) {
        // After the whole-name try, a length above twice the longest [Dir] jumps straight to that
        // bound. With longest 10 and a 40-character name, the tries are 40, then 20, 19, … 1. With
        // longest 0, the loop ends after the whole name.
        const bool whole = length == name.size();
        // Lengths count characters there and UTF-16 units here.
        if (!whole && length > 2 * longest)
            length = 2 * longest;
        if (length < 1)
            break;
        // The name comes from a document: bound, and matched literally by LIKE.
        QString prefix = name.left(length);
        // '!' is doubled before '%' and '_' are escaped, so the escape marks added next are not
        // escaped again. "a_b" becomes "a!_b" and matches only a literal underscore.
        prefix.replace(QLatin1Char('!'), QLatin1String("!!"));
        prefix.replace(QLatin1Char('%'), QLatin1String("!%"));
        prefix.replace(QLatin1Char('_'), QLatin1String("!_"));
        // The whole name is compared with '=' and bound unescaped. Prefixes use LIKE with '%'
        // appended, as "Beas%" for the prefix "Beas".
        const QString test = whole ? QStringLiteral("([Dir] = ?)") : QStringLiteral("([Dir] LIKE ? ESCAPE '!')");
        const QString value = whole ? name : prefix + QLatin1Char('%');
        try {
            std::unique_ptr<odbc::PreparedStatement> count(
                connection->prepareStatement(QStringLiteral("SELECT COUNT(*) AS [Count] FROM %1 WHERE %2").arg(table, test)));
            count->setString(1, value);
            odbc::ResultSet* counted = count->executeQuery();
            // A prefix that matches no row, or several rows, is passed over and the next shorter
            // prefix is tried.
            if (!counted->next() || counted->getLong(QStringLiteral("Count")) != 1)
                continue;
            // The fetch runs the same WHERE clause with the same bound value as the count, so the
            // first row read is that single match.
            std::unique_ptr<odbc::PreparedStatement> select(
                connection->prepareStatement(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, test)));
            select->setString(1, value);
            odbc::ResultSet* row = select->executeQuery();
            if (!row->next())
                continue;
            set = row->getGUID(QStringLiteral("Guid"));
            return true;
        } catch (const std::exception&) {
            // A failed try counts as no match.
        }
    }
    return false;
}

// Maps a document kind to the object manager's set id, which LoadObject passes to FindObject.
// Kinds 2 to 5 and any other value give -1, for which FindObject finds nothing.
int DFileObject::SetIdForType(DObjectType type)
{
    switch (type) {
    case kObjectTypeRace: return kObjectSetRaces;
    case kObjectTypeCharacter: return kObjectSetCharacters;
    case kObjectTypeMonster: return kObjectSetMonsters;
    case kObjectTypeTable: return kObjectSetTables;
    case kObjectTypeTreasure: return kObjectSetTreasure;
    default: return -1;
    }
}

// A stored absolute path is used as it stands. Otherwise the set's kind folder, which always ends
// in '/', is joined directly to the relative path.
FCString DFileObject::GetAccessFilePath() const
{
    if (IsAbsolutePath(mRelativeFilePath))
        return mRelativeFilePath;
    return DObjectManager::GetObjectPath(mObjectType, mObjectSet) + mRelativeFilePath;
}

// Cuts at the first dot, so "elf.v2.rac" gives "elf".
FCString DFileObject::GetBaseFileName() const
{
    QString name = DObjectManager::getFileName(mRelativeFilePath);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return FCString(name);
}

// Returns the held raw pointer after loading as asked; null when nothing could be read.
FCObject* DFileObject::GetCoreObject(unsigned request)
{
    EnsureLoaded(request);
    return mCoreObject.get();
}

// Three cases. With nothing held, the load flags are cleared and a load always runs. With a
// header-only document held and a complete one asked for, it is read again unless it is a
// character that already reports itself complete. With kFileObjectReload asked for, it is always
// read again. The request's bits are added only when a load runs.
unsigned DFileObject::EnsureLoaded(unsigned request)
{
    const unsigned previous = mFlags;
    bool load = false;
    if (mCoreObject != nullptr) {
        // Example: flags 0x4 with a header held and request 0x2 clear 0x4 and, for anything but a
        // complete character, reload with flags 0x2.
        if (HasFlag(kFileObjectHeaderOnly) && (request & kFileObjectComplete)) {
            RemoveFlag(kFileObjectHeaderOnly);
            // A character or monster that reports itself complete is not read again.
            const auto* character = dynamic_cast<const DCharacter*>(mCoreObject.get());
            load = character == nullptr || !character->GetIsComplete();
        }
        if (request & kFileObjectReload)
            load = true;
    } else {
        // kFileObjectNeverLoad is cleared here too, so only a request that itself carries 0x8
        // keeps LoadObject returning null.
        RemoveFlag(kFileObjectComplete | kFileObjectHeaderOnly | kFileObjectNeverLoad);
        load = true;
    }
    if (load) {
        // The request is added before loading because LoadObject reads kFileObjectHeaderOnly and
        // kFileObjectNeverLoad from mFlags. kFileObjectReload is added as well and stays set until
        // the flags are restored.
        AddFlag(request);
        if (mCoreObject != nullptr)
            ReloadCoreObject();
        else
            LoadCoreObject();
    }
    // The caller hands this back to RestoreLoadStatus to undo the request.
    return previous;
}

// Purges whenever the earlier flags lacked kFileObjectHeaderOnly, and also when they had it but
// the entry is now complete. After a header-only request the header stays held; any other
// temporary load is released. The old flags are then put back as they were.
void DFileObject::RestoreLoadStatus(unsigned previous)
{
    if ((HasFlag(kFileObjectComplete) && (previous & kFileObjectHeaderOnly)) || !(previous & kFileObjectHeaderOnly))
        PurgeCoreObject();
    mFlags = previous;
}

bool DFileObject::LoadCoreObject()
{
    // Called when nothing is held; a file that gives nothing leaves the entry without a document
    // and returns false.
    const FCRef<FCObject> document(LoadObject(nullptr));
    if (document == nullptr)
        return false;
    SetCoreObject(document.get());
    return true;
}

// A failed reread (null) keeps the old document rather than dropping it.
void DFileObject::ReloadCoreObject()
{
    if (mCoreObject == nullptr)
        return;
    FCObject* document = LoadObject(mCoreObject.get());
    // Characters are read again into the held object; other kinds give a new one.
    if (document == nullptr || document == mCoreObject.get())
        return;
    SetCoreObject(FCRef<FCObject>(document).get());
}

// Passing the held object again changes nothing, so reading a character back into itself keeps the
// reference as it was. Passing null releases the held document, which is how PurgeCoreObject
// works.
void DFileObject::SetCoreObject(FCObject* document)
{
    if (document != mCoreObject.get())
        mCoreObject = FCRetain(document);
}

// Dispatches on the stored kind and saves only when the held object is of the matching class. A
// mismatch or an unknown kind writes nothing.
void DFileObject::SaveCoreObject()
{
    if (mCoreObject == nullptr)
        return;
    const FCString path = GetAccessFilePath();
    switch (mObjectType) {
    case kObjectTypeRace:
        if (auto* race = dynamic_cast<DRace*>(mCoreObject.get()))
            race->SaveToFile(path);
        break;
    case kObjectTypeTable:
        if (auto* table = dynamic_cast<DTable*>(mCoreObject.get()))
            table->SaveToFile(path);
        break;
    case kObjectTypeCharacter:
    case kObjectTypeMonster:
        if (auto* character = dynamic_cast<DCharacter*>(mCoreObject.get()))
            character->SaveToFile(path);
        break;
    case kObjectTypeTreasure:
        if (auto* treasure = dynamic_cast<DTreasure*>(mCoreObject.get()))
            treasure->SaveToFile(path);
        break;
    default: break;
    }
}

// A bare file name (no '/', '\' or ':') is looked up through the object manager in this entry's
// set, where a null set matches any set. The entry then opens wherever that file was listed, and
// an unlisted name gives null. A path with a separator is opened directly.
FCObject* DFileObject::LoadObject(FCObject* existing)
{
    Q_UNUSED(existing); // the character reader reads into it
    // Checked before any lookup, so such an entry never touches the disk.
    if (HasFlag(kFileObjectNeverLoad))
        return nullptr;
    FCString path;
    if (!mRelativeFilePath.contains(QLatin1Char('\\')) && !mRelativeFilePath.contains(QLatin1Char('/')) &&
        !mRelativeFilePath.contains(QLatin1Char(':'))) {
        DFileObject* found = DObjectManager::FindObject(SetIdForType(mObjectType), mRelativeFilePath, mObjectSet);
        if (found == nullptr)
            return nullptr;
        path = found->GetAccessFilePath();
    } else {
        path = GetAccessFilePath();
    }
    switch (mObjectType) {
    // Only races, characters and monsters honour kFileObjectHeaderOnly; tables and treasure are
    // always read whole.
    case kObjectTypeRace: return DRace::CreateFromFile(path, HasFlag(kFileObjectHeaderOnly));
    case kObjectTypeTable: return DTable::CreateFromFile(path);
    case kObjectTypeCharacter:
    case kObjectTypeMonster:
        // existing is used only here, cast to a character; for any other class the cast gives
        // null.
        return DCharacter::CreateFromFile(path, HasFlag(kFileObjectHeaderOnly), dynamic_cast<DCharacter*>(existing));
    case kObjectTypeTreasure: return DTreasure::CreateFromFile(path);
    default: return nullptr;
    }
}

DRaceFileObject::~DRaceFileObject() = default;
DTableFileObject::~DTableFileObject() = default;
DMonsterFileObject::~DMonsterFileObject() = default;

// True when the type is in the list.
bool DMonsterFileObject::CanBeCompanion(int type) const { return mAllowedCompanions.Find(type) >= 0; }

// Duplicates are not filtered, so adding the same type twice raises GetAllowedCompanionCount by
// two.
void DMonsterFileObject::AddAllowedCompanion(const FCArray<int>& types)
{
    for (int i = 0; i < types.GetSize(); ++i)
        mAllowedCompanions.Add(types.GetAt(i));
}
