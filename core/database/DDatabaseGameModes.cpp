#include "core/database/DDatabase.h"

#include "System/DOptions.h"
#include "System/FCFileManager.h"
#include "System/FCReport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

FC_IMPLEMENT_DYNAMIC(DGameMode, "FCObject", nullptr)

DGameMode::DGameMode(const FCString& path, const FCString& name, bool active, const FCString& patch, const FCString& helpfile)
    : mPath(path), mName(name), mActive(active), mPatch(patch), mHelpfile(helpfile)
{
}

DGameMode::~DGameMode() = default;

const char* const DDatabase::kDefaultGameModeLine = "*\trules_v30e.sqlite\tR&&V 3e\tautopatch.SQL\tValtorHelp.chm";

FCPointerArray<DGameMode> DDatabase::mGameModes(kFCCounting);
QList<DDatabase::GameModeLine> DDatabase::mGameModeLines;

namespace {

const char* const kGameModesFile = "/GameModes.txt";
const char* const kDefaultDatabaseName = "Database.mdb";
const char* const kDefaultAutoPatchName = "autopatch.SQL";
const char* const kDefaultHelpfileName = "ValtorHelp.chm";

// GameModes.txt lists a few lines of at most some 80 characters each.
constexpr qint64 kMaxGameModesBytes = 64 * 1024;

// A relative name found in folder without regard to case, component by component, as the
// file layer finds names; a component that matches nothing stays as given.
QString FindWithoutCase(const QString& folder, const QString& relative)
{
    QString found;
    QString at = folder;
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        QString match = part;
        if (!QFileInfo::exists(at + QLatin1Char('/') + part)) {
            const QStringList entries = QDir(at).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    match = entry;
                    break;
                }
            }
        }
        found += (found.isEmpty() ? QString() : QStringLiteral("/")) + match;
        at += QLatin1Char('/') + match;
    }
    return found;
}

// A file name from GameModes.txt must stay inside its folder.
bool IsSafeRelativePath(const QString& path)
{
    if (path.isEmpty() || QDir::isAbsolutePath(path) || path.contains(QLatin1Char(':')))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

} // namespace

void DDatabase::AddGameModes(FCString line)
{
    mGameModes.SetOwnershipMode(kFCCounting);
    if (!line.isEmpty()) {
        AddGameMode(line);
        return;
    }
    QByteArray content;
    QString error;
    const auto read = FCFileManager::ReadSmallFile(DOptions::GetDatabasePath() + QLatin1String(kGameModesFile),
                                                   kMaxGameModesBytes, content, &error);
    if (read != FCFileManager::SmallFileRead) {
        // A pipe or a device in its place would hold start-up up for good: it is refused.
        if (read == FCFileManager::SmallFileRefused)
            FCReport::Warning(nullptr, QStringLiteral("Valtor"), error + QStringLiteral(" The built-in game mode is used."));
        AddGameMode(FCString(kDefaultGameModeLine));
        return;
    }
    // 8-bit text; LF or CR-LF line ends, the last line with or without one.
    QList<QByteArray> lines = content.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& bytes : lines) {
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        AddGameMode(FCString(QString::fromLatin1(bytes)));
    }
}

void DDatabase::AddGameMode(FCString line)
{
    GameModeLine entry{line, -1};
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (fields.size() >= 3) {
        const bool active = !fields[0].isEmpty();
        // The file names may come with Windows separators.
        const auto fileName = [&fields](qsizetype n) {
            return fields.size() > n ? QString(fields[n]).replace(QLatin1Char('\\'), QLatin1Char('/')) : QString();
        };
        const QString asked = fileName(1);
        const bool safe = IsSafeRelativePath(asked);
        // Found without regard to case, as every other name from a file is.
        const QString path = safe ? FindWithoutCase(DOptions::GetDatabasePath(), asked) : asked;
        const QString name = fields[2];
        const QString patch = fileName(3);
        const QString helpfile = fileName(4);
        const QFileInfo database(DOptions::GetDatabasePath() + QLatin1Char('/') + path);
        QFile probe(database.filePath());
        if (safe && database.isFile() && probe.open(QIODevice::ReadOnly)) {
            probe.close();
            mGameModes.Add(FCRef<DGameMode>(new DGameMode(path, name, active, patch, helpfile)).get());
            entry.mode = mGameModes.GetSize() - 1;
        }
    }
    mGameModeLines.append(entry);
}

int DDatabase::GetGameModeCount() { return mGameModes.GetSize(); }

FCString DDatabase::GetGameModePath(int index)
{
    const DGameMode* mode = mGameModes.GetAt(index);
    return mode ? mode->mPath : FCString();
}

FCString DDatabase::GetGameModeName(int index)
{
    const DGameMode* mode = mGameModes.GetAt(index);
    return mode ? mode->mName : FCString();
}

FCString DDatabase::GetGameModePatch(int index)
{
    const DGameMode* mode = mGameModes.GetAt(index);
    return mode ? mode->mPatch : FCString();
}

FCString DDatabase::GetHelpfileName(int index)
{
    const DGameMode* mode = mGameModes.GetAt(index);
    return mode ? mode->mHelpfile : FCString();
}

bool DDatabase::GetGameModeActive(int index)
{
    const DGameMode* mode = mGameModes.GetAt(index);
    return mode && mode->mActive;
}

int DDatabase::GetActiveGameMode()
{
    // The last flagged line wins.
    for (int i = mGameModes.GetSize() - 1; i >= 0; --i)
        if (mGameModes.GetAt(i)->mActive)
            return i;
    return mGameModes.GetSize() > 0 ? 0 : -1;
}

bool DDatabase::SetActiveGameMode(int index, QString* error)
{
    QByteArray text;
    for (const GameModeLine& line : mGameModeLines) {
        if (line.mode >= 0) {
            const DGameMode* mode = mGameModes.GetAt(line.mode);
            if (!mode)
                continue;
            if (line.mode == index)
                text += '*';
            text += '\t' + mode->mPath.toLatin1() + '\t' + mode->mName.toLatin1() + '\t' + mode->mPatch.toLatin1() + '\t' +
                    mode->mHelpfile.toLatin1() + '\n';
            continue;
        }
        // A line not used this time stays, without its active flag, so only the chosen
        // mode is flagged when its database turns up again.
        QStringList fields = line.text.split(QLatin1Char('\t'));
        if (fields.size() >= 3)
            fields[0].clear();
        text += fields.join(QLatin1Char('\t')).toLatin1() + '\n';
    }
    // A disk that fills up halfway, or a rename that fails, keeps the old file.
    return FCFileManager::SaveFile(DOptions::GetDatabasePath() + QLatin1String(kGameModesFile), text, error);
}

FCString DDatabase::ActiveGameModeDbName()
{
    const int active = GetActiveGameMode();
    if (active >= 0)
        return mGameModes.GetAt(active)->mPath;
    // No mode is usable: name the database a skipped line asked for (the last flagged
    // one, else the first), so that the failed connect names the file that is missing.
    FCString asked;
    for (const GameModeLine& line : mGameModeLines) {
        const QStringList fields = line.text.split(QLatin1Char('\t'));
        if (fields.size() < 3)
            continue;
        const QString path = QString(fields[1]).replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!IsSafeRelativePath(path))
            continue;
        if (asked.isEmpty() || !fields[0].isEmpty())
            asked = FCString(path);
    }
    return asked.isEmpty() ? FCString(kDefaultDatabaseName) : asked;
}

FCString DDatabase::GetAutoPatchName()
{
    const int active = GetActiveGameMode();
    // A name that would leave the folder counts as none.
    if (active < 0 || !IsSafeRelativePath(mGameModes.GetAt(active)->mPatch))
        return FCString(kDefaultAutoPatchName);
    return mGameModes.GetAt(active)->mPatch;
}

FCString DDatabase::GetHelpfileName()
{
    const int active = GetActiveGameMode();
    if (active < 0 || !IsSafeRelativePath(mGameModes.GetAt(active)->mHelpfile))
        return FCString(kDefaultHelpfileName);
    return mGameModes.GetAt(active)->mHelpfile;
}

FCString DDatabase::GetFullHelpfileName() { return DOptions::GetHelpfilePath() + QLatin1Char('/') + GetHelpfileName(); }
