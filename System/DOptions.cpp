/*
 * Keeps process-wide paths and print flags in static members, and derives each data folder by
 * appending a fixed subfolder to the installation or user folder. Until SetAppPath runs, the app
 * path is empty and every derived folder begins with '/'. IsInstallationPath resolves links in
 * both the tested path and the folders before comparing them.
 */
#include "System/DOptions.h"

#include <QDir>
#include <QFileInfo>

FCString DOptions::mAppPath;
FCString DOptions::mUserPath;
unsigned DOptions::mPrintModuleFlags = 2;

void DOptions::SetAppPath(const FCString& path) { mAppPath = path; }

const FCString& DOptions::GetAppPath() { return mAppPath; }

void DOptions::SetUserPath(const FCString& path) { mUserPath = path; }

const FCString& DOptions::GetUserPath() { return mUserPath.isEmpty() ? mAppPath : mUserPath; }

namespace {
// The path with links resolved as far as it exists, so a link into the installation folder
// counts as inside it.
QString Resolved(const QString& path)
{
    QFileInfo info(QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path)));
    QString rest;
    // Walks up past the missing part: for "/opt/app/new/file" where only "/opt/app" exists, rest
    // ends as "new/file" and info as "/opt/app".
    while (!info.exists() && !info.fileName().isEmpty()) {
        rest = info.fileName() + (rest.isEmpty() ? QString() : QLatin1Char('/') + rest);
        info = QFileInfo(info.path());
    }
    // Only an existing path can be canonicalised, so the missing tail is appended to it unchanged.
    const QString base = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    return rest.isEmpty() ? base : base + QLatin1Char('/') + rest;
}

bool IsInside(const QString& path, const QString& folder)
{
    const QString root = Resolved(folder);
    // Requiring a '/' after the root keeps "/opt/app2" from counting as inside "/opt/app"; an
    // empty root matches nothing.
    return !root.isEmpty() && (path == root || path.startsWith(root + QLatin1Char('/')));
}
}

bool DOptions::IsInstallationPath(const QString& path)
{
    if (path.isEmpty() || mAppPath.isEmpty())
        return false;
    const QString resolved = Resolved(path);
    // A user folder nested inside the installation folder is excluded. With no user path set,
    // GetUserPath returns the app path, so this returns false for every path.
    return IsInside(resolved, mAppPath) && !IsInside(resolved, GetUserPath());
}

void DOptions::SetPrintModuleFlags(unsigned flags) { mPrintModuleFlags = flags; }
void DOptions::AddPrintModuleFlag(unsigned flags) { mPrintModuleFlags |= flags; }
void DOptions::RemovePrintModuleFlag(unsigned flags) { mPrintModuleFlags &= ~flags; }
bool DOptions::HasPrintModuleFlag(unsigned flags) { return (mPrintModuleFlags & flags) != 0; }

FCString DOptions::GetDatabasePath() { return mAppPath + QStringLiteral("/Database"); }
FCString DOptions::GetUserDatabasePath() { return GetUserPath() + QStringLiteral("/Database"); }
FCString DOptions::GetHelpfilePath() { return mAppPath + QStringLiteral("/Help"); }
FCString DOptions::GetCoreDataPath() { return mAppPath + QStringLiteral("/Core"); }
FCString DOptions::GetUserDataPath() { return GetUserPath() + QStringLiteral("/User"); }
FCString DOptions::GetModuleDataPath() { return GetUserPath() + QStringLiteral("/User/Modules"); }
FCString DOptions::GetMapFolderName() { return QStringLiteral("Maps"); }
FCString DOptions::GetMapWorkspaceRelativePath() { return QStringLiteral("User/Modules/Maps/~workspace"); }
FCString DOptions::GetMapWorkspaceDataPath() { return GetUserPath() + QLatin1Char('/') + GetMapWorkspaceRelativePath(); }
FCString DOptions::GetEncounterDataPath() { return GetUserPath() + QStringLiteral("/User/Encounters"); }
FCString DOptions::GetEncounterRelativePath() { return QStringLiteral("User/Encounters"); }
FCString DOptions::GetArtPath() { return mAppPath + QStringLiteral("/Art/"); }
FCString DOptions::GetStylePath() { return mAppPath + QStringLiteral("/Art/Styles/"); }
