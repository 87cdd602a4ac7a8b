#include "DOptions.h"

FCString DOptions::mAppPath;
unsigned DOptions::mPrintModuleFlags = 2;

void DOptions::SetAppPath(const FCString& path)
{
    mAppPath = path;
}

const FCString& DOptions::GetAppPath() { return mAppPath; }

void DOptions::SetPrintModuleFlags(unsigned flags) { mPrintModuleFlags = flags; }
void DOptions::AddPrintModuleFlag(unsigned flags) { mPrintModuleFlags |= flags; }
void DOptions::RemovePrintModuleFlag(unsigned flags) { mPrintModuleFlags &= ~flags; }
bool DOptions::HasPrintModuleFlag(unsigned flags) { return (mPrintModuleFlags & flags) != 0; }

FCString DOptions::GetDatabasePath() { return mAppPath + QStringLiteral("/Database"); }
FCString DOptions::GetHelpfilePath() { return mAppPath + QStringLiteral("/Help"); }
FCString DOptions::GetCoreDataPath() { return mAppPath + QStringLiteral("/Core"); }
FCString DOptions::GetUserDataPath() { return mAppPath + QStringLiteral("/User"); }
FCString DOptions::GetModuleDataPath() { return mAppPath + QStringLiteral("/User/Modules"); }
FCString DOptions::GetMapFolderName() { return QStringLiteral("Maps"); }
FCString DOptions::GetMapWorkspaceRelativePath() { return QStringLiteral("User/Modules/Maps/~workspace"); }
FCString DOptions::GetMapWorkspaceDataPath() { return mAppPath + QLatin1Char('/') + GetMapWorkspaceRelativePath(); }
FCString DOptions::GetEncounterDataPath() { return mAppPath + QStringLiteral("/User/Encounters"); }
FCString DOptions::GetEncounterRelativePath() { return QStringLiteral("User/Encounters"); }
FCString DOptions::GetArtPath() { return mAppPath + QStringLiteral("/Art/"); }
FCString DOptions::GetStylePath() { return mAppPath + QStringLiteral("/Art/Styles/"); }
