#pragma once

#include "System/system_export.h"
#include "System/FCString.h"

// The installation folder given by the host and every folder derived from it, and the
// user's folder (documents and his copy of the rules database), which is the installation
// folder until the host sets one. Paths use '/' and carry no trailing separator except the
// art and style folders.
class VALTOR_SYSTEM_EXPORT DOptions
{
public:
    static void SetAppPath(const FCString& path);
    static const FCString& GetAppPath();
    // An empty path falls back to the installation folder.
    static void SetUserPath(const FCString& path);
    static const FCString& GetUserPath();
    // True for a path inside the installation folder and outside the user's folder: a file
    // the program only reads.
    static bool IsInstallationPath(const QString& path);

    static void SetPrintModuleFlags(unsigned flags);
    static void AddPrintModuleFlag(unsigned flags);
    static void RemovePrintModuleFlag(unsigned flags);
    static bool HasPrintModuleFlag(unsigned flags);

    // The bundled rules databases (read only) and the user's copies of them.
    static FCString GetDatabasePath();
    static FCString GetUserDatabasePath();
    static FCString GetHelpfilePath();
    static FCString GetCoreDataPath();
    static FCString GetUserDataPath();
    static FCString GetModuleDataPath();
    static FCString GetMapFolderName();
    static FCString GetMapWorkspaceRelativePath();
    static FCString GetMapWorkspaceDataPath();
    static FCString GetEncounterDataPath();
    static FCString GetEncounterRelativePath();
    static FCString GetArtPath();
    static FCString GetStylePath();

private:
    static FCString mAppPath;
    static FCString mUserPath;
    static unsigned mPrintModuleFlags;
};
