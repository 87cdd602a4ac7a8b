#include "DOptions.h"

FCString DOptions::mAppPath;
FCString DOptions::mUserPath;
unsigned DOptions::mPrintModuleFlags = 2;

void DOptions::SetAppPath(const FCString& path)
{
    mAppPath = path;
}

const FCString& DOptions::GetAppPath() { return mAppPath; }

void DOptions::SetUserPath(const FCString& path)
{
    mUserPath = path;
}

const FCString& DOptions::GetUserPath() { return mUserPath.isEmpty() ? mAppPath : mUserPath; }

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
