/*
 * Keeps the program's lists of document files, one counted pointer set per kind. They are filled
 * once at start-up by scanning each loaded source set's folders and refreshed when a document is
 * saved. Each set's folders come from its row in the sets table. GetObjectPath turns a set into a
 * root folder (user or installation) plus kind and set folder names, and scans skip files lying in
 * another set's folders. FindObject looks a name up by file name, with or without the kind's
 * extension, optionally within one set. Inside a FindScope it uses per-set name indexes, built on
 * first use and rebuilt when a set's size changes, cleared by ForgetIndexes and when the outermost
 * scope ends.
 */
#include "core/documents/DObjectManager.h"

#include "System/DInfo.h"
#include "System/DOptions.h"
#include "System/FCFileManager.h"
#include "core/character/DRace.h"
#include "core/database/DDatabase.h"
#include "core/database/DLookupKept.h"
#include "core/odbc/Odbc.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QVariant>
#include <map>
#include <memory>
#include <vector>

// All five sets are static; StartUp sets their ownership mode again before filling them.
FCPointerSet<FCObject> DObjectManager::mRaceFileSet(kFCCounting);
FCPointerSet<DFileObject> DObjectManager::mCharacterSet(kFCCounting);
FCPointerSet<FCObject> DObjectManager::mMonsterSet(kFCCounting);
FCPointerSet<DFileObject> DObjectManager::mTreasureSet(kFCCounting);
FCPointerSet<FCObject> DObjectManager::mTableSet(kFCCounting);
// Set at the end of StartUp's scan, so later StartUp calls return at once.
bool DObjectManager::mHasStarted = false;

namespace {

// A folder name of a source set as the program keeps it: '/' for '\', no separator at
// its end; false when it would lead out of the installation folder.
bool CleanSetFolder(FCString& folder)
{
    // Example: "Core\Sets\" becomes "Core/Sets". "/x", "C:x" and "a/../b" are refused.
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (folder.startsWith(QLatin1Char('/')) || (folder.size() > 1 && folder.at(1) == QLatin1Char(':')))
        return false;
    for (const QString& part : folder.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return false;
    return true;
}

// The name reduced to its file name and given the set's extension when it has none.
QString CompletedName(const FCString& name, const FCString& extension)
{
    // Only a name whose fourth-last character is a dot counts as having an extension. "orc.mon"
    // stays, "orc" becomes "orc.mon", and "orc.jpeg" becomes "orc.jpeg.mon".
    QString file = DObjectManager::getFileName(name);
    if (file.size() < 4 || file.at(file.size() - 4) != QLatin1Char('.'))
        file += extension;
    return file;
}

DFileObject* AsFileObject(FCObject* object) { return dynamic_cast<DFileObject*>(object); }

// The same three-letter-extension test as CompletedName, on a view.
bool HasExtension(QStringView file) { return file.size() >= 4 && file.at(file.size() - 4) == QLatin1Char('.'); }

// A name CompletedName made (so without separators), as FindObject compares file names with it.
struct WantedName
{
    // For "orc.mon" with ".mon", whole has its own extension and the stem "orc" applies, since
    // "orc" has none. For "elf.rac.mon", the left part "elf.rac" has an extension, so only whole
    // is tried.
    WantedName(const QString& name, const FCString& extension) : whole(name), wholeHasExtension(HasExtension(whole))
    {
        // A file name without an extension of its own is given the set's: the name without it.
        if (whole.size() >= extension.size() &&
            whole.right(extension.size()).compare(QStringView(extension), Qt::CaseInsensitive) == 0 &&
            !HasExtension(whole.left(whole.size() - extension.size())))
            stem = whole.left(whole.size() - extension.size());
        else
            stemApplies = false;
    }
    // Views into the string passed in, so that string must outlive this object, as completed does
    // in FindObject.
    QStringView whole;
    bool wholeHasExtension;
    QStringView stem;
    bool stemApplies = true;
};

// True when the path's file name, given the extension when it has none, is the wanted name,
// letters in either case: CompletedName's answer without building it. The path is looked at
// from its end: its file name must be what it ends with, so a path of another length fails on
// one character.
bool NameMatches(const FCString& path, const WantedName& wanted)
{
    const auto isFileName = [&path](QStringView tail) {
        // before is the index just ahead of the tail: -1 when the tail is the whole path, below -1
        // when the tail is longer than the path. For path "Beasts/orc.mon" and tail "orc.mon",
        // before is 6, a '/', and the rest compares equal.
        const qsizetype before = path.size() - tail.size() - 1;
        if (before < -1)
            return false;
        if (before >= 0 && path.at(before) != QLatin1Char('/') && path.at(before) != QLatin1Char('\\'))
            return false;
        return QStringView(path).mid(before + 1).compare(tail, Qt::CaseInsensitive) == 0;
    };
    // A path "x/orc" matches the wanted name "orc.mon" through the stem, as CompletedName would
    // give it ".mon". A path "x/orc.mon" matches through whole. "x/orc.txt" fails, because the
    // character ahead of "orc" is not a separator.
    return (wanted.wholeHasExtension && isFileName(wanted.whole)) || (wanted.stemApplies && isFileName(wanted.stem));
}

// A name of ASCII characters only, whose case-blind comparisons are those of its lower case.
bool IsAscii(QStringView name)
{
    for (QChar c : name)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

QString AsciiLower(QStringView name)
{
    // Only A to Z are folded. The result agrees with a case-blind comparison only for ASCII names,
    // which is why Add and Find call it just for those.
    QString lower(name.size(), Qt::Uninitialized);
    QChar* out = lower.data();
    for (QChar c : name)
        *out++ = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ? QChar(c.unicode() + 32) : c;
    return lower;
}

// The entries of one set by their file names, for FindObject inside a FindScope. It only
// narrows the search: each entry it gives is checked as the plain walk checks it, and of those
// that pass the first in the set's order is the answer. A file name of ASCII characters only can
// be the wanted ASCII name only when both are alike in lower case; every other entry is
// always looked at, and a wanted name with other letters looks at every entry.
struct NameIndex
{
    // -1 until built, so IndexOf builds on first use, and any later set size that differs from
    // this one rebuilds.
    int size = -1; // the set's size when made
    std::vector<DFileObject*> entries;
    // Positions per lower-cased ASCII file name. Each list is ascending, since Add numbers entries
    // in the set's walk order.
    QHash<QString, std::vector<int>> ascii;
    std::vector<int> other;

    // A position is the entry's place in the set's walk, so a lower position means the plain walk
    // would meet it first.
    void Add(DFileObject* entry)
    {
        const int position = int(entries.size());
        entries.push_back(entry);
        const FCString& path = entry->GetRelativeFilePath();
        // The key is the text after the last '/' or '\', the same part NameMatches compares.
        const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
        const QStringView file = QStringView(path).mid(slash + 1);
        if (IsAscii(file))
            ascii[AsciiLower(file)].push_back(position);
        else
            other.push_back(position);
    }

    template <class Matches> DFileObject* Find(const WantedName& wanted, Matches&& matches) const
    {
        // best starts past the end and only ever drops. scan stops at a list's first match, or at
        // a position not below best, since each list is ascending.
        int best = int(entries.size());
        const auto scan = [&](const std::vector<int>& positions) {
            for (int position : positions) {
                if (position >= best)
                    return;
                if (matches(entries[size_t(position)])) {
                    best = position;
                    return;
                }
            }
        };
        // A non-ASCII wanted name cannot use the buckets, so positions are tried in order. The
        // loop ends at the first match, because best then bounds it.
        if (!IsAscii(wanted.whole)) {
            for (int position = 0; position < best; ++position)
                if (matches(entries[size_t(position)]))
                    best = position;
        } else {
            const auto lookUp = [&](QStringView name) {
                if (auto found = ascii.constFind(AsciiLower(name)); found != ascii.constEnd())
                    scan(*found);
            };
            // The whole name's bucket, the stem's bucket and the non-ASCII entries are each
            // scanned, and each can only lower best. The answer is the lowest matching position:
            // the same entry the plain walk in FindObject returns first.
            if (wanted.wholeHasExtension)
                lookUp(wanted.whole);
            if (wanted.stemApplies)
                lookUp(wanted.stem);
            scan(other);
        }
        return best < int(entries.size()) ? entries[size_t(best)] : nullptr;
    }
};

struct FindScopes
{
    // Number of live FindScope objects; FindObject uses the indexes only while it is above zero.
    int depth = 0;
    std::map<DObjectSetId, NameIndex> sets;
};

FindScopes& findScopes()
{
    static FindScopes scopes;
    return scopes;
}

// The index of a set inside a FindScope, made anew when the set's size changed since.
template <class Object> const NameIndex& IndexOf(DObjectSetId id, FCPointerSet<Object>& set)
{
    // operator[] creates an empty index with size -1 on first use, which the size test below then
    // builds.
    NameIndex& index = findScopes().sets[id];
    // Only a change in the count is seen here; a change that keeps the count is seen only after
    // ForgetIndexes empties the map.
    if (index.size != set.GetSize()) {
        index = NameIndex{};
        index.size = set.GetSize();
        typename FCPointerSet<Object>::Cursor cursor;
        set.InitializeIterator(cursor);
        Object* object = nullptr;
        // Objects that are not file objects stay out of the index, as matches would reject them
        // anyway.
        while (set.NextObject(object, cursor))
            if (DFileObject* entry = AsFileObject(object))
                index.Add(entry);
    }
    return index;
}

// The folder a set's folders are below: the user's folder for the sets kept under "User",
// the installation folder for the others.
QString SetRoot(const FCString& baseFolder)
{
    // Example: base folder "User/Sets" gives the user path, while "Core" or an empty base folder
    // gives the installation path.
    const QString first = baseFolder.section(QLatin1Char('/'), 0, 0);
    if (first.compare(QLatin1String("User"), Qt::CaseInsensitive) == 0)
        return DOptions::GetUserPath();
    return DOptions::GetAppPath();
}

} // namespace

// Empties the character, monster, treasure and table sets and drops any index built on their old
// contents before scanning.
void DObjectManager::StartUp(ProgressCallback progress)
{
    if (mHasStarted)
        return;
    mRaceFileSet.SetOwnershipMode(kFCCounting);
    mCharacterSet.SetOwnershipMode(kFCCounting);
    mMonsterSet.SetOwnershipMode(kFCCounting);
    mTreasureSet.SetOwnershipMode(kFCCounting);
    mTableSet.SetOwnershipMode(kFCCounting);
    mCharacterSet.RemoveAll();
    mMonsterSet.RemoveAll();
    mTreasureSet.RemoveAll();
    mTableSet.RemoveAll();
    ForgetIndexes();

    // A set whose row is missing or unreadable, whose folders are refused, or whose Load column is
    // 0 is skipped entirely.
    for (const QUuid& set : SourceSets()) {
        FCString baseFolder;
        FCString folder;
        if (!getDirComponents(set, baseFolder, folder))
            continue;
        // Races are only listed. Characters and monsters are loaded as headers and kept. Treasure
        // entries are marked never to load. Tables are read whole and released again, since
        // keepLoaded is false and their flags lack kFileObjectHeaderOnly.
        AddRacesToFileSet(set, FCString("*.rac"), false, progress);
        AddFileObjectsToSet(set, kObjectTypeCharacter, FCString("*.chr"), mCharacterSet, true, false, kFileObjectHeaderOnly,
                            progress);
        AddMonstersToFileSet(set, FCString("*.mon"), true, false, kFileObjectHeaderOnly, progress);
        AddFileObjectsToSet(set, kObjectTypeTreasure, FCString("*.trs"), mTreasureSet, false, false, kFileObjectNeverLoad,
                            progress);
        AddTablesToFileSet(set, FCString("*.tbl"), false, false, 0, progress);
    }
    mHasStarted = true;
}

void DObjectManager::ShutDown() {}

// Lists the key of each entry in the database's set-info map that has a record and a non-null
// GUID, in the map's order.
QList<QUuid> DObjectManager::SourceSets()
{
    QList<QUuid> sets;
    FCPointerMap<QUuid, FCObject>& map = DDatabase::GetSetInfoMap();
    map.InitializeIterator();
    QUuid key;
    FCObject* record = nullptr;
    while (map.NextObject(key, record))
        if (record != nullptr && !key.isNull())
            sets.append(key);
    return sets;
}

// Only races, monsters and tables are held as FCObject sets. Characters and treasure use
// DFileObject sets and give null here, which is why callers test those two ids separately.
FCPointerSet<FCObject>* DObjectManager::ObjectSet(DObjectSetId set)
{
    switch (set) {
    case kObjectSetRaces: return &mRaceFileSet;
    case kObjectSetMonsters: return &mMonsterSet;
    case kObjectSetTables: return &mTableSet;
    default: return nullptr;
    }
}

void DObjectManager::InitializeIterator(DObjectSetId set)
{
    switch (set) {
    case kObjectSetCharacters: mCharacterSet.InitializeIterator(); break;
    case kObjectSetTreasure: mTreasureSet.InitializeIterator(); break;
    default:
        if (FCPointerSet<FCObject>* objects = ObjectSet(set))
            objects->InitializeIterator();
        break;
    }
}

// A null object restarts the walk from the set's start; otherwise the set's own iterator carries
// on. Characters and treasure give false here, and NextObjectInList walks those.
bool DObjectManager::NextObject(DObjectSetId set, FCObject*& object)
{
    FCPointerSet<FCObject>* objects = ObjectSet(set);
    if (objects == nullptr)
        return false;
    if (object == nullptr)
        objects->InitializeIterator();
    return objects->NextObject(object);
}

bool DObjectManager::NextObjectInList(DObjectSetId set, DFileObject*& object)
{
    FCPointerSet<DFileObject>* objects = set == kObjectSetCharacters ? &mCharacterSet
                                         : set == kObjectSetTreasure ? &mTreasureSet
                                                                     : nullptr;
    if (objects == nullptr)
        return false;
    if (object == nullptr)
        objects->InitializeIterator();
    return objects->NextObject(object);
}

// These forms keep their position in the caller's cursor, so several walks of one set can run at
// once; they serve races, monsters and tables only.
void DObjectManager::InitializeIterator(DObjectSetId set, Cursor& cursor)
{
    if (FCPointerSet<FCObject>* objects = ObjectSet(set))
        objects->InitializeIterator(cursor);
}

bool DObjectManager::NextObject(DObjectSetId set, FCObject*& object, Cursor& cursor)
{
    FCPointerSet<FCObject>* objects = ObjectSet(set);
    return objects != nullptr && objects->NextObject(object, cursor);
}

// Returns the first entry, in set order, whose file name is the completed name, optionally within
// one source set; a null sourceSet matches every set.
DFileObject* DObjectManager::FindObject(DObjectSetId set, const FCString& name, const QUuid& sourceSet)
{
    // Example: name "x/Orc" in the monster set becomes "Orc.mon", and a listed path
    // "Beasts/orc.mon" or "orc" matches it.
    const FCString extension = extensionForSet(set);
    const QString completed = CompletedName(name, extension);
    const WantedName wanted(completed, extension);
    auto matches = [&](DFileObject* entry) {
        return entry != nullptr && (sourceSet.isNull() || entry->GetObjectSet() == sourceSet) &&
               NameMatches(entry->GetRelativeFilePath(), wanted);
    };
    // Inside a FindScope the per-set index gives the same entry the walks below would return,
    // without walking the whole set again for each lookup.
    if (findScopes().depth > 0) {
        if (FCPointerSet<FCObject>* objects = ObjectSet(set))
            return IndexOf(set, *objects).Find(wanted, matches);
        if (set == kObjectSetCharacters)
            return IndexOf(set, mCharacterSet).Find(wanted, matches);
        if (set == kObjectSetTreasure)
            return IndexOf(set, mTreasureSet).Find(wanted, matches);
        return nullptr;
    }
    if (FCPointerSet<FCObject>* objects = ObjectSet(set)) {
        Cursor cursor;
        objects->InitializeIterator(cursor);
        FCObject* object = nullptr;
        while (objects->NextObject(object, cursor))
            if (matches(AsFileObject(object)))
                return AsFileObject(object);
        return nullptr;
    }
    FCPointerSet<DFileObject>* files = set == kObjectSetCharacters ? &mCharacterSet
                                       : set == kObjectSetTreasure ? &mTreasureSet
                                                                   : nullptr;
    if (files == nullptr)
        return nullptr;
    FCPointerSet<DFileObject>::Cursor cursor;
    files->InitializeIterator(cursor);
    DFileObject* file = nullptr;
    while (files->NextObject(file, cursor))
        if (matches(file))
            return file;
    return nullptr;
}

DObjectManager::FindScope::FindScope() { ++findScopes().depth; }

// Indexes live on through inner scopes and are all dropped when the outermost one ends; the reset
// also brings depth back to zero.
DObjectManager::FindScope::~FindScope()
{
    if (--findScopes().depth <= 0)
        findScopes() = FindScopes{};
}

// Called at start-up and after every addition, and bumps mChangeCount each time.
void DObjectManager::ForgetIndexes()
{
    findScopes().sets.clear();
    ++mChangeCount;
}

// Collects every matching entry, from all source sets and in set order, by comparing CompletedName
// of both sides without regard to case. It ignores FindScope and returns the number found.
int DObjectManager::FindObject(DObjectSetId set, const FCString& name, FCPointerArray<DFileObject>& found)
{
    found.RemoveAll();
    const FCString extension = extensionForSet(set);
    const QString wanted = CompletedName(name, extension);
    auto take = [&](DFileObject* entry) {
        if (entry != nullptr && CompletedName(entry->GetRelativeFilePath(), extension).compare(wanted, Qt::CaseInsensitive) == 0)
            found.Add(entry);
    };
    if (FCPointerSet<FCObject>* objects = ObjectSet(set)) {
        Cursor cursor;
        objects->InitializeIterator(cursor);
        FCObject* object = nullptr;
        while (objects->NextObject(object, cursor))
            take(AsFileObject(object));
    } else if (set == kObjectSetCharacters || set == kObjectSetTreasure) {
        FCPointerSet<DFileObject>& files = set == kObjectSetCharacters ? mCharacterSet : mTreasureSet;
        FCPointerSet<DFileObject>::Cursor cursor;
        files.InitializeIterator(cursor);
        DFileObject* file = nullptr;
        while (files.NextObject(file, cursor))
            take(file);
    }
    return found.GetSize();
}

// Reads a set's row once per key through LookupKept and returns its Load column. False also comes
// back for a missing set, a failed query or folders CleanSetFolder refuses, and both folders are
// then empty. A set with Load 0 still gets its folders, which is why makeDirName and GetObjectPath
// ignore the result.
bool DObjectManager::getDirComponents(const QUuid& sourceSet, FCString& baseFolder, FCString& folder)
{
    baseFolder = FCString();
    folder = FCString();
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return false;
    // Asked for every document a set's folder is needed for: prepared once and kept, and
    // inside a lookup scope read once per set.
    struct SetRow
    {
        bool found = false;
        bool load = false;
        QString baseFolder;
        QString folder;
    };
    static LookupKept<QUuid, SetRow> kept;
    const std::optional<SetRow> row = kept.get(sourceSet, [&]() -> std::optional<SetRow> {
        try {
            odbc::KeptStatement statement(
                connection, QStringLiteral("SELECT * FROM %1 WHERE ([Guid]=?)").arg(DDatabase::GetTableName(kTableTypesSet)));
            statement->setGUID(1, sourceSet);
            odbc::ResultSet* rows = statement->executeQuery();
            SetRow read;
            // A missing row gives found false: an answer, unlike the failure below.
            if (!rows->next())
                return read;
            read.found = true;
            read.load = rows->getLong(QStringLiteral("Load")) != 0;
            read.baseFolder = rows->getString(QStringLiteral("BaseDir"));
            read.folder = rows->getString(QStringLiteral("Dir"));
            return read;
        } catch (const std::exception& error) {
            // A failed query is reported and gives no row, so the caller returns false with empty
            // folders.
            DDatabase::ReportQueryFailed(error);
            return std::nullopt;
        }
    });
    if (!row || !row->found)
        return false;
    const bool load = row->load;
    baseFolder = row->baseFolder;
    folder = row->folder;
    // A set whose folders would lead out of the installation folder has none.
    if (!CleanSetFolder(baseFolder) || !CleanSetFolder(folder)) {
        baseFolder = FCString();
        folder = FCString();
        return false;
    }
    return load;
}

// Ignores whether the set is loaded; a set without a row gives only the kind folder.
FCString DObjectManager::makeDirName(DObjectType type, const QUuid& sourceSet)
{
    FCString baseFolder;
    FCString folder;
    getDirComponents(sourceSet, baseFolder, folder);
    return makeDirName(type, baseFolder, folder);
}

// Example: base "User/Sets", kind monster and folder "Fauna" give "User/Sets/Monsters/Fauna/". An
// empty part is left out along with its '/', and an unknown kind adds no kind folder.
FCString DObjectManager::makeDirName(DObjectType type, const FCString& baseFolder, const FCString& folder)
{
    QString name;
    if (!baseFolder.isEmpty())
        name += baseFolder + QLatin1Char('/');
    switch (type) {
    case kObjectTypeRace: name += QLatin1String("Races/"); break;
    case kObjectTypeTreasure: name += QLatin1String("Treasure/"); break;
    case kObjectTypeCharacter: name += QLatin1String("Characters/"); break;
    case kObjectTypeMonster: name += QLatin1String("Monsters/"); break;
    case kObjectTypeTable: name += QLatin1String("Table/"); break;
    default: break;
    }
    if (!folder.isEmpty())
        name += folder + QLatin1Char('/');
    return FCString(name);
}

FCString DObjectManager::GetObjectPath(DObjectType type, const QUuid& sourceSet)
{
    // A null set has no folders of its own: its files are looked for in the installation
    // folder, never beside the program's working folder.
    if (sourceSet.isNull())
        return FCString(DOptions::GetAppPath() + QLatin1Char('/'));
    // Example: base "User/Sets" with folder "Fauna" for a monster gives the user path, '/', then
    // "User/Sets/Monsters/Fauna/". The result always ends in '/', so callers append names
    // directly.
    FCString baseFolder;
    FCString folder;
    getDirComponents(sourceSet, baseFolder, folder);
    return FCString(SetRoot(baseFolder) + QLatin1Char('/') + makeDirName(type, baseFolder, folder));
}

// Lists each existing kind folder once, user-root folders first and then the others, each group in
// set order. Cleaned paths let duplicate folders compare alike.
QStringList DObjectManager::GetKindFolders(DObjectType type)
{
    QStringList user;
    QStringList shipped;
    const QString userRoot = QDir::cleanPath(DOptions::GetUserPath()) + QLatin1Char('/');
    for (const QUuid& set : SourceSets()) {
        const QString folder = QDir::cleanPath(GetObjectPath(type, set));
        if (!QFileInfo(folder).isDir() || user.contains(folder) || shipped.contains(folder))
            continue;
        (folder.startsWith(userRoot) ? user : shipped).append(folder);
    }
    return user + shipped;
}

// Splits at the last '/' or '\'; a name without either comes back unchanged.
FCString DObjectManager::getFileName(const FCString& path)
{
    const qsizetype slash = qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return slash < 0 ? path : FCString(path.mid(slash + 1));
}

// An unknown set id gives an empty extension, so CompletedName then appends nothing.
FCString DObjectManager::extensionForSet(DObjectSetId set)
{
    switch (set) {
    case kObjectSetRaces: return FCString(".rac");
    case kObjectSetCharacters: return FCString(".chr");
    case kObjectSetMonsters: return FCString(".mon");
    case kObjectSetTables: return FCString(".tbl");
    case kObjectSetTreasure: return FCString(".trs");
    default: return FCString("");
    }
}

DFileObject* DObjectManager::CreateFileObject(DObjectType type, const QUuid& sourceSet, const FCString& path)
{
    auto* file = new DFileObject;
    file->SetObjectType(type);
    file->SetObjectSet(sourceSet);
    file->SetRelativeFilePath(path);
    return file;
}

FCString DObjectManager::SearchPattern(DObjectType type, const QUuid& sourceSet, const FCString& pattern)
{
    return FCString(GetObjectPath(type, sourceSet) + pattern);
}

// The scan of a folder takes in its sub-folders; those that are the folders of another set
// (the core set's folders hold the folders of the sets stored below it) belong to that set,
// loaded or not, so each file is listed once and under its own set.
bool DObjectManager::IsInOtherSetFolder(DObjectType type, const QUuid& sourceSet, const FCString& name)
{
    // A name without '/' lies directly in this set's kind folder and so cannot be in another
    // set's.
    if (!name.contains(QLatin1Char('/')))
        return false;
    const FCString own = GetObjectPath(type, sourceSet);
    const QString path = own + name;
    odbc::Connection* connection = DDatabase::GetConnection();
    if (connection == nullptr)
        return false;
    // Reads every set row on each call, so a scan runs this query once for each file found in a
    // sub-folder.
    try {
        std::unique_ptr<odbc::Statement> statement(connection->createStatement());
        odbc::ResultSet* row = statement->executeQuery(
            QStringLiteral("SELECT [Guid], [BaseDir], [Dir] FROM %1").arg(DDatabase::GetTableName(kTableTypesSet)));
        while (row->next()) {
            if (row->getGUID(QStringLiteral("Guid")) == sourceSet)
                continue;
            FCString baseFolder = row->getString(QStringLiteral("BaseDir"));
            FCString folder = row->getString(QStringLiteral("Dir"));
            if (!CleanSetFolder(baseFolder) || !CleanSetFolder(folder))
                continue;
            const QString other = SetRoot(baseFolder) + QLatin1Char('/') + makeDirName(type, baseFolder, folder);
            // Another set counts only if its kind folder lies strictly inside this set's and
            // contains the file, compared without regard to case. Example: own ".../Monsters/",
            // other ".../Monsters/Fauna/", name "Fauna/wolf.mon" is left to the other set.
            if (other.size() > own.size() && other.startsWith(own, Qt::CaseInsensitive) &&
                path.startsWith(other, Qt::CaseInsensitive))
                return true;
        }
    } catch (const std::exception& error) {
        // After a failed query the file is treated as this set's.
        DDatabase::ReportQueryFailed(error);
    }
    return false;
}

// For each plain file the pattern finds that is not in another set's folder, makes a new entry.
// With checkExisting, an equal entry already in the target is reloaded instead and the new one is
// not added. Otherwise the new entry is loaded as loadFlags ask, released again unless keepLoaded,
// and added.
template <class Object, class Set>
void DObjectManager::AddToSet(const QUuid& sourceSet, DObjectType type, const FCString& pattern, Set& target, bool keepLoaded,
                              bool checkExisting, unsigned loadFlags, ProgressCallback progress)
{
    hvl_flist_s list;
    // The pattern is appended to the kind folder, so "*.chr" and a single file name both search
    // that folder. The names come back relative to it, as IsInOtherSetFolder joins them to it.
    FCFileManager::CreateFileInfoList(&list, QFile::encodeName(SearchPattern(type, sourceSet, pattern)).constData());
    for (int i = 0; i < int(list.count); ++i) {
        if (!FCFileManager::IsFile(&list, i))
            continue;
        const FCString name(QFile::decodeName(list.entries[i].name));
        if (IsInOtherSetFolder(type, sourceSet, name))
            continue;
        // Built even when an equal entry may exist, since the target's Find takes an object and
        // compares kind, set and path.
        const FCRef<Object> created(new Object);
        created->SetObjectType(type);
        created->SetObjectSet(sourceSet);
        created->SetRelativeFilePath(name);
        DFileObject* toLoad = created.get();
        DFileObject* existing = nullptr;
        unsigned flags = loadFlags;
        if (checkExisting) {
            existing = AsFileObject(target.Find(created.get()));
            if (existing != nullptr) {
                toLoad = existing;
                // kFileObjectReload makes EnsureLoaded read the file again even though a document
                // is already held.
                flags |= kFileObjectReload;
            }
        }
        // Loading comes before the add, so with keepLoaded a new entry enters the set already
        // holding its document or header.
        const unsigned previous = toLoad->EnsureLoaded(flags);
        if (!keepLoaded)
            toLoad->RestoreLoadStatus(previous);
        if (existing == nullptr) {
            target.Add(created.get());
            // Every addition drops the FindScope indexes and bumps the change count.
            ForgetIndexes();
        }
        if (progress != nullptr)
            progress();
    }
    FCFileManager::DestroyFileInfolist(&list);
}

void DObjectManager::AddFileObjectsToSet(const QUuid& sourceSet, DObjectType type, const FCString& pattern,
                                         FCPointerSet<DFileObject>& target, bool keepLoaded, bool checkExisting,
                                         unsigned loadFlags, ProgressCallback progress)
{
    AddToSet<DFileObject>(sourceSet, type, pattern, target, keepLoaded, checkExisting, loadFlags, progress);
}

void DObjectManager::AddMonstersToFileSet(const QUuid& sourceSet, const FCString& pattern, bool keepLoaded, bool checkExisting,
                                          unsigned loadFlags, ProgressCallback progress)
{
    AddToSet<DMonsterFileObject>(sourceSet, kObjectTypeMonster, pattern, mMonsterSet, keepLoaded, checkExisting, loadFlags,
                                 progress);
}

void DObjectManager::AddTablesToFileSet(const QUuid& sourceSet, const FCString& pattern, bool keepLoaded, bool checkExisting,
                                        unsigned loadFlags, ProgressCallback progress)
{
    AddToSet<DTableFileObject>(sourceSet, kObjectTypeTable, pattern, mTableSet, keepLoaded, checkExisting, loadFlags, progress);
}

// Races are only listed here, never loaded. With checkExisting, a file whose base name is already
// listed in the same set is skipped. A pattern not starting with '*' is used as the whole search
// path.
void DObjectManager::AddRacesToFileSet(const QUuid& sourceSet, const FCString& pattern, bool checkExisting,
                                       ProgressCallback progress)
{
    const FCString search = pattern.startsWith(QLatin1Char('*')) ? SearchPattern(kObjectTypeRace, sourceSet, pattern) : pattern;
    hvl_flist_s list;
    FCFileManager::CreateFileInfoList(&list, QFile::encodeName(search).constData());
    for (int i = 0; i < int(list.count); ++i) {
        if (!FCFileManager::IsFile(&list, i))
            continue;
        const FCString name(QFile::decodeName(list.entries[i].name));
        if (IsInOtherSetFolder(kObjectTypeRace, sourceSet, name))
            continue;
        const FCRef<DRaceFileObject> created(new DRaceFileObject);
        created->SetObjectType(kObjectTypeRace);
        created->SetObjectSet(sourceSet);
        created->SetRelativeFilePath(name);
        if (!checkExisting || FindObject(kObjectSetRaces, created->GetBaseFileName(), sourceSet) == nullptr) {
            mRaceFileSet.Add(created.get());
            ForgetIndexes();
        }
        if (progress != nullptr)
            progress();
    }
    FCFileManager::DestroyFileInfolist(&list);
}

// Fills the box with the base names of one category's races, optionally from one set. A race's
// category and class are learned once from its header, and any held race document is dropped after
// each race. Events are processed every 50 races, only when an application object exists.
void DObjectManager::insertRacesInto(QComboBox* box, int category, const QUuid& sourceSet)
{
    if (box == nullptr)
        return;
    Cursor cursor;
    mRaceFileSet.InitializeIterator(cursor);
    FCObject* object = nullptr;
    int walked = 0;
    while (mRaceFileSet.NextObject(object, cursor)) {
        if (++walked % 50 == 0 && QCoreApplication::instance() != nullptr)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        auto* race = dynamic_cast<DRaceFileObject*>(object);
        if (race == nullptr || (!sourceSet.isNull() && race->GetObjectSet() != sourceSet))
            continue;
        // The category and class of a race not seen yet come from its header.
        if (race->GetRaceCategoryId() == DRaceFileObject::kUnknown) {
            if (auto* header = dynamic_cast<DRace*>(race->GetCoreObject(kFileObjectHeaderOnly))) {
                race->SetRaceCategoryId(header->GetRaceCategoryId());
                race->SetClassGuid(header->GetRaceClassGuid());
            }
        }
        if (race->GetRaceCategoryId() == category)
            box->addItem(race->GetBaseFileName(), QVariant::fromValue(static_cast<DFileObject*>(race)));
        // Purged whether or not a header was loaded here, so no race document stays held after
        // listing.
        race->PurgeCoreObject();
    }
}

// Cleans the saved path and picks the source set whose race folder is its longest prefix, ignoring
// case. That set's races are rescanned with checkExisting, so only new files are added. A path
// outside every set's race folder changes nothing.
void DObjectManager::HandleRaceSave(const FCString& path)
{
    QString saved = path;
    saved.replace(QLatin1Char('\\'), QLatin1Char('/'));
    saved = QDir::cleanPath(saved);
    // The deepest race folder that holds the file is its set's.
    QUuid found;
    qsizetype foundLength = -1;
    for (const QUuid& set : SourceSets()) {
        const FCString folder = GetObjectPath(kObjectTypeRace, set);
        if (folder.size() > foundLength && saved.startsWith(folder, Qt::CaseInsensitive)) {
            found = set;
            foundLength = folder.size();
        }
    }
    if (foundLength >= 0)
        AddRacesToFileSet(found, FCString("*.rac"), true, nullptr);
}

// The extension picks the list: ".chr" goes to the characters, anything else to the monsters. Each
// set searches its own kind folder for that one file name, so a set without the file adds nothing,
// and an existing entry is reloaded as a header.
void DObjectManager::HandleCharacterSave(const FCString& path)
{
    const FCString name = getFileName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const bool character = dot >= 0 && name.mid(dot + 1).compare(QLatin1String("chr"), Qt::CaseInsensitive) == 0;
    for (const QUuid& set : SourceSets()) {
        if (character)
            AddFileObjectsToSet(set, kObjectTypeCharacter, name, mCharacterSet, true, true, kFileObjectHeaderOnly, nullptr);
        else
            AddMonstersToFileSet(set, name, true, true, kFileObjectHeaderOnly, nullptr);
    }
}

// With kFileObjectNeverLoad each load gives nothing. An existing entry ends with any held document
// released and its old flags back, and a new entry is added without a document.
void DObjectManager::HandleTableSave(const FCString& path)
{
    const FCString name = getFileName(path);
    for (const QUuid& set : SourceSets())
        AddTablesToFileSet(set, name, false, true, kFileObjectNeverLoad, nullptr);
}

// No load flags: a new or existing entry has its file read whole once, then released, since
// keepLoaded is false.
void DObjectManager::HandleTreasureSave(const FCString& path)
{
    const FCString name = getFileName(path);
    for (const QUuid& set : SourceSets())
        AddFileObjectsToSet(set, kObjectTypeTreasure, name, mTreasureSet, false, true, 0, nullptr);
}
