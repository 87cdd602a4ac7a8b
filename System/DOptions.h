#pragma once

#include "FCString.h"

// The installation folder given by the host and every folder derived from it.
// Paths use '/' and carry no trailing separator except the art and style folders.
class DOptions
{
public:
    static void SetAppPath(const FCString& path);
    static const FCString& GetAppPath();

    static void SetPrintModuleFlags(unsigned flags);
    static void AddPrintModuleFlag(unsigned flags);
    static void RemovePrintModuleFlag(unsigned flags);
    static bool HasPrintModuleFlag(unsigned flags);

    static FCString GetDatabasePath();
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
    static unsigned mPrintModuleFlags;
};
