#pragma once

#include "editor/editor_export.h"
#include "System/FCString.h"

class DCharRaceBase;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;

// Mix-in of the pages that choose a portrait of a character or a race: ".jpg" files in the
// sub-folders of "Portraits", found through the file layer's search folders (disk or packs).
// A stored name is "folder/base name"; a bare name is looked up in "PC", "User" and "BST".
class VALTOR_EDITOR_EXPORT PortraitFrame
{
public:
    PortraitFrame() = default;
    virtual ~PortraitFrame() = default;
    PortraitFrame(const PortraitFrame&) = delete;
    PortraitFrame& operator=(const PortraitFrame&) = delete;

    virtual DCharRaceBase* GetCharRaceBase() = 0;
    virtual QListWidget* GetFileList() = 0;
    virtual QLabel* GetPreviewLabel() = 0;
    virtual QComboBox* GetFolderCombo() = 0;

    // Once, from the page's constructor.
    void FillFolderCombo();
    // Whenever the page refills itself from its record.
    void SelectPortrait();
    void FolderChanged(int index);
    void PortraitSelected(QListWidgetItem* item);

    int GetFolderIndex() const { return mFolderIndex; }

    // The name may stand for a file below "Portraits": no "..", no rooted path.
    static bool IsSafeName(const QString& name);
    // "Portraits/" + relative + ".jpg" is there, on disk or in a pack.
    static bool PortraitExists(const QString& relative);

protected:
    void ListFolder(const QString& folder);
    void ListFiles(const QString& folder, const QString& pattern);
    void ShowPreview();

private:
    int FolderEntry(const QString& folder);

    int mFolderIndex = -1;
};
