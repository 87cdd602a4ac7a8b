/*
 * Finds ".jpg" portraits below "Portraits/" through FCFileManager's pattern lists and ties them to
 * a record's stored portrait name. FillFolderCombo fills the combo with the sub-folders. It must
 * run before SelectPortrait, whose folder lookups otherwise give -1. SelectPortrait resolves the
 * stored name to a folder, sets the combo with its signals blocked, then calls FolderChanged.
 * FolderChanged lists that folder's files, selects the stored one and shows the preview.
 * PortraitSelected writes "folder/file" back to the record.
 */
#include "editor/character/PortraitFrame.h"

#include "System/FCFileManager.h"
#include "System/Style.h"
#include "System/UIListItems.h"
#include "core/character/DCharRaceBase.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>

namespace {

const QString kPortraits = QStringLiteral("Portraits/");

// Owns one file-info list for its whole lifetime: made from a pattern, freed by the destructor.
// Copying is deleted so that the list is never freed twice.
struct FileList
{
    explicit FileList(const QString& pattern)
    {
        FCFileManager::CreateFileInfoList(&list, QFile::encodeName(pattern).constData());
    }
    ~FileList() { FCFileManager::DestroyFileInfolist(&list); }
    FileList(const FileList&) = delete;
    FileList& operator=(const FileList&) = delete;
    int count() const { return int(list.count); }
    QString name(int i) const { return QFile::decodeName(list.entries[i].name); }
    hvl_flist_s list;
};

// The part after the folder: a "/" after the first character separates them.
int FolderSeparator(const QString& name) { return name.indexOf(QLatin1Char('/'), 1); }

} // namespace

bool PortraitFrame::IsSafeName(const QString& name)
{
    // Rejects empty names, rooted paths, and drive-letter paths such as "C:x".
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) ||
        (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        return false;
    // Backslashes count as separators too. "PC\..\x" splits into "PC", "..", "x" and is rejected,
    // while "PC/Elf" passes.
    const QStringList parts = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    for (const QString& part : parts)
        if (part == QLatin1String("..") || part == QLatin1String("."))
            return false;
    return true;
}

bool PortraitFrame::PortraitExists(const QString& relative)
{
    if (!IsSafeName(relative))
        return false;
    // "PC/Elf" gives the pattern "Portraits/PC/Elf.jpg". Only a matching regular file counts, not
    // a folder of that name.
    FileList files(kPortraits + relative + QStringLiteral(".jpg"));
    for (int i = 0; i < files.count(); ++i)
        if (FCFileManager::IsFile(&files.list, i))
            return true;
    return false;
}

void PortraitFrame::FillFolderCombo()
{
    QComboBox* combo = GetFolderCombo();
    // Every entry: folder names such as "PC" have no point in them.
    FileList entries(kPortraits + QLatin1Char('*'));
    for (int i = 0; i < entries.count(); ++i) {
        const QString name = entries.name(i);
        // Only folders are added, and the "." and ".." entries are skipped.
        if (FCFileManager::IsDirectory(&entries.list, i) && name != QLatin1String(".") && name != QLatin1String(".."))
            combo->addItem(name);
    }
}

// Case-insensitive, so a stored "pc" finds the entry "PC". Returns -1 when no entry matches.
int PortraitFrame::FolderEntry(const QString& folder)
{
    QComboBox* combo = GetFolderCombo();
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).compare(folder, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void PortraitFrame::SelectPortrait()
{
    DCharRaceBase* record = GetCharRaceBase();
    const QString name = record != nullptr ? QString(record->GetPortraitName()) : QString();
    // A name with its own folder wins. For "PC/Elf" the separator is at index 2, so the combo
    // entry is "PC". A bare name is tried in "PC", "User" and "BST" in that order. If nothing
    // matches, mFolderIndex keeps its previous value.
    if (PortraitExists(name)) {
        const int separator = FolderSeparator(name);
        if (separator > 0)
            mFolderIndex = FolderEntry(name.left(separator));
    } else if (PortraitExists(QStringLiteral("PC/") + name)) {
        mFolderIndex = FolderEntry(QStringLiteral("PC"));
    } else if (PortraitExists(QStringLiteral("User/") + name)) {
        mFolderIndex = FolderEntry(QStringLiteral("User"));
    } else if (PortraitExists(QStringLiteral("BST/") + name)) {
        mFolderIndex = FolderEntry(QStringLiteral("BST"));
    }
    QComboBox* combo = GetFolderCombo();
    {
        // Blocked so the index change reaches no slots. The folder is then listed once, by the
        // direct FolderChanged call below.
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(mFolderIndex);
    }
    FolderChanged(mFolderIndex);
}

void PortraitFrame::FolderChanged(int index)
{
    mFolderIndex = index;
    QComboBox* combo = GetFolderCombo();
    // An index of -1 or one past the entries gives an empty folder, which lists only "None".
    const QString folder = index >= 0 && index < combo->count() ? combo->itemText(index) : QString();
    ListFolder(folder);
    GetPreviewLabel()->show();
    ShowPreview();
}

void PortraitFrame::ListFolder(const QString& folder)
{
    ListFiles(folder, QStringLiteral("*.jpg"));
    QListWidget* list = GetFileList();
    const QSignalBlocker blocker(list);
    DCharRaceBase* record = GetCharRaceBase();
    // The stored name loses its folder part, since the list rows hold file names only.
    QString name = record != nullptr ? QString(record->GetPortraitName()) : QString();
    const int separator = FolderSeparator(name);
    if (separator > 0)
        name = name.mid(separator + 1);
    int row = 0;
    // The search starts at row 1 to skip "None". When the name is not found, row 0 ("None") is
    // selected.
    for (int i = 1; i < list->count(); ++i)
        if (list->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) {
            row = i;
            break;
        }
    if (list->count() > 0)
        list->setCurrentRow(row);
}

void PortraitFrame::ListFiles(const QString& folder, const QString& pattern)
{
    QListWidget* list = GetFileList();
    const QSignalBlocker blocker(list);
    list->clear();
    // "None" is always row 0, which ListFolder relies on.
    list->addItem(new UIFileInfoItem(QFileInfo(QStringLiteral("None"))));
    // Without a folder there is nothing to list but "None".
    if (folder.isEmpty() || !IsSafeName(folder))
        return;
    // Both the pattern and each listed path are built from the same base, so every row carries its
    // full relative path.
    const QString base = kPortraits + folder + QLatin1Char('/');
    FileList files(base + pattern);
    for (int i = 0; i < files.count(); ++i)
        if (FCFileManager::IsFile(&files.list, i))
            list->addItem(new UIFileInfoItem(QFileInfo(base + files.name(i))));
}

void PortraitFrame::ShowPreview()
{
    QLabel* preview = GetPreviewLabel();
    const auto* item = dynamic_cast<const UIFileInfoItem*>(GetFileList()->currentItem());
    FCPixmap image;
    // The "None" row and any file that fails to load fall through to clearing the preview.
    if (item != nullptr && item->GetFileInfo().filePath() != QLatin1String("None") &&
        image.load(QDir::toNativeSeparators(item->GetFileInfo().filePath())) && !image.isNull()) {
        preview->setPixmap(image);
        return;
    }
    // An empty text alone would keep the old picture.
    preview->clear();
}

void PortraitFrame::PortraitSelected(QListWidgetItem* item)
{
    ShowPreview();
    if (item == nullptr || dynamic_cast<UIFileInfoItem*>(item) == nullptr)
        return;
    DCharRaceBase* record = GetCharRaceBase();
    if (record != nullptr)
        record->SetPortraitName(FCString(GetFolderCombo()->currentText() + QLatin1Char('/') + item->text()));
}
