#include "System/UIDocWindowBase.h"

#include "System/DOptions.h"
#include "System/FCFile.h"
#include "System/FCFileManager.h"
#include "System/FCReport.h"
#include "System/UIDocFrame.h"
#include "System/UIFileDialog.h"
#include "System/UIWindowManager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>
#include <sys/stat.h>

UIDocWindowBase::UIDocWindowBase() = default;

UIDocWindowBase::~UIDocWindowBase() = default;

bool UIDocWindowBase::load(const QString& path)
{
    // Taken before the read: a change made while it reads is a change since.
    const FileState state = StateOf(path);
    if (loadFromFile(path)) {
        mFileState = state;
        mFileName = path;
        mHasNeverBeenSaved = false;
        setHasChanged(mDocFrame != nullptr && mDocFrame->changedByLoading());
        if (mWindowManager != nullptr)
            mWindowManager->documentFileChanged(this);
        setCaptionWithFileName();
        return true;
    }
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    FCReport::Critical(nullptr, QStringLiteral("File not found, or error loading file"), path);
    QApplication::restoreOverrideCursor();
    return false;
}

void UIDocWindowBase::revert()
{
    if (mFileName.isNull())
        return;
    revertFrom();
    setCaptionWithFileName();
}

FCResult UIDocWindowBase::save()
{
    // A shipped document is the installation's: the user's version goes to his own folder.
    if (mHasNeverBeenSaved || DOptions::IsInstallationPath(mFileName))
        return saveAs();
    if (!replaceChangedFile())
        return FCResultCancelled;
    return saveToFile(mFileName) ? FCResultSuccess : FCResultFailure;
}

UIDocWindowBase::FileState UIDocWindowBase::StateOf(const QString& path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return FileState();
    return FileState{true, qint64(info.st_dev), qint64(info.st_ino), qint64(info.st_size),
                     qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

bool UIDocWindowBase::replaceChangedFile()
{
    // The version the user last agreed to replace; another written while he was asked is
    // asked about again.
    FileState agreed = mFileState;
    for (bool again = false;; again = true) {
        const FileState now = StateOf(mFileName);
        // A file gone meanwhile is made anew; one never read or written here is not judged.
        if (!now.known || !mFileState.known || now == agreed)
            return true;
        const QString text =
            again ? QStringLiteral("%1 has been changed on disk again while you were asked (by another program, or by another "
                                   "copy of this one).\nReplace this newer version with this document? The changes made "
                                   "there are then lost; choose No, then Save As, to keep both.")
                  : QStringLiteral("%1 has been changed on disk since it was opened or last saved here (by another program, "
                                   "or by another copy of this one).\nReplace it with this document? The changes made there "
                                   "are then lost; choose No, then Save As, to keep both.");
        const auto answer = FCReport::Ask(getWidget(), QMessageBox::Warning, QStringLiteral("Save"), text.arg(mFileName),
                                          QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
        agreed = now;
    }
}

FCResult UIDocWindowBase::saveAs()
{
    const QString filter = getDefaultFilter();
    const QString folder = DOptions::GetUserDataPath() + QLatin1Char('/') + getDefaultDirectory();
    // Made again as the program makes the user's folders: his alone. One that cannot be made
    // is told of by the save into it.
    FCFileManager::MakeUserFolder(folder);

    const QString extension = getDefaultExtension();
    // The document's file name, or its own name before it has a file.
    QString proposed = mHasNeverBeenSaved ? QString() : UIFileDialog::SafeFileName(QFileInfo(mFileName).fileName());
    if (proposed.isEmpty()) {
        if (mDocFrame != nullptr)
            proposed = UIFileDialog::SafeFileName(mDocFrame->getDocumentName(), extension);
        // A document without a name of its own (a treasure) is proposed under its placeholder.
        if (proposed.isEmpty())
            proposed = UIFileDialog::SafeFileName(QFileInfo(mFileName).fileName(), extension);
    }
    const QStringList places = mDocFrame != nullptr ? mDocFrame->getDocumentFolders() : QStringList();
    const auto refuse = [](const QString& chosen) {
        if (!DOptions::IsInstallationPath(chosen))
            return QString();
        return QStringLiteral("%1 is in the installation folder, which the program only reads.\n"
                              "Save the document in your own folder.")
            .arg(chosen);
    };
    QString name = UIFileDialog::getSaveFileName(getWidget(), QString(), folder, filter, extension, proposed, places, refuse);
    if (name.isEmpty())
        return FCResultCancelled;
    // Open knows a document by its kind's extension alone: "Bob.v2" is saved as "Bob.v2.chr".
    if (QFileInfo(name).suffix().compare(extension, Qt::CaseInsensitive) != 0) {
        name += QLatin1Char('.') + extension;
        // The dialog asked about the name it returned, not about this one.
        if (QFileInfo::exists(name)) {
            const auto answer = FCReport::Ask(getWidget(), QMessageBox::Warning, QStringLiteral("Save"),
                                              QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(name),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer != QMessageBox::Yes)
                return FCResultCancelled;
        }
    }

    if (!saveToFile(name))
        return FCResultFailure;
    if (mWindowManager != nullptr)
        mWindowManager->documentFileChanged(this);
    return FCResultSuccess;
}

void UIDocWindowBase::print(QPrinter* printer)
{
    if (mDocFrame != nullptr)
        mDocFrame->print(printer);
}

void UIDocWindowBase::print_preview(QPrinter* printer)
{
    if (mDocFrame != nullptr)
        mDocFrame->print_preview(printer);
}

void UIDocWindowBase::print_preview_page(int page)
{
    if (mDocFrame != nullptr)
        mDocFrame->print_preview_page(page);
}

void UIDocWindowBase::page_setup(QPrinter*) {}

void UIDocWindowBase::exportAs(int kind)
{
    if (mDocFrame != nullptr)
        mDocFrame->exportAs(kind);
}

FCResult UIDocWindowBase::closeWindow()
{
    if (!mHasChanged)
        return FCResultSuccess;

    // The document by its name; a shipped one cannot be written over, so the user is told
    // where Save puts his version.
    QString text;
    const QString name = QFileInfo(mFileName).completeBaseName();
    if (mFileName.isEmpty())
        text = QStringLiteral("Save Changes?");
    else if (mHasNeverBeenSaved)
        text = QStringLiteral("Save Changes to %1?").arg(mFileName);
    else if (DOptions::IsInstallationPath(mFileName))
        text = QStringLiteral("Save Changes to \"%1\"?\n\n\"%1\" is a shipped document, which the program only reads: "
                              "Save keeps your version in your own folder (%2).")
                   .arg(name, QDir::toNativeSeparators(DOptions::GetUserDataPath() + QLatin1Char('/') + getDefaultDirectory()));
    else
        text = QStringLiteral("Save Changes to \"%1\"?\n\n%2").arg(name, QDir::toNativeSeparators(mFileName));

    const auto answer = FCReport::Ask(mDocFrame, QMessageBox::Warning, QStringLiteral("Save"), text,
                                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::No)
        return FCResultSuccess;
    if (answer != QMessageBox::Yes)
        return FCResultCancelled;

    // Pending events may close and delete the window; then there is nothing left to save.
    QPointer<QWidget> guard = getWidget();
    const bool guarded = !guard.isNull();
    QApplication::processEvents();
    if (guarded && guard.isNull())
        return FCResultCancelled;

    if (mWindowMode != UIDocumentMode) {
        mCloseResult = UICloseAccepted;
        return FCResultSuccess;
    }
    const FCResult result = save();
    if (result != FCResultSuccess)
        return result;
    mCloseResult = UICloseAccepted;
    return FCResultSuccess;
}

void UIDocWindowBase::setCaptionWithFileName() {}

QWidget* UIDocWindowBase::getWidget() { return nullptr; }

QString UIDocWindowBase::getDefaultExtension()
{
    return mDocFrame != nullptr ? mDocFrame->getDefaultExtension() : QStringLiteral("tmp");
}

QString UIDocWindowBase::getDefaultFilter()
{
    return mDocFrame != nullptr ? mDocFrame->getDefaultFilter() : QStringLiteral("Temp (*.tmp)");
}

QString UIDocWindowBase::getDefaultDirectory() { return mDocFrame != nullptr ? mDocFrame->getDefaultDirectory() : QString(); }

void UIDocWindowBase::setupForModeType(UIDocWindowModeType mode) { mWindowMode = mode; }

void UIDocWindowBase::setupForCreatedFromTemplate() {}

void UIDocWindowBase::acceptData() {}

void UIDocWindowBase::rejectData() {}

bool UIDocWindowBase::loadFromFile(const QString& path) { return mDocFrame != nullptr && mDocFrame->loadFromFile(path); }

// The frame writes into a private scratch folder under the target's own file name; only a
// complete copy replaces the file (FCFileManager::SaveFile), so a failed save keeps the old one.
// The scratch folder goes with every outcome (a killed save's, at the next start). Errors
// carry the system's text.
static bool writeThroughFrame(UIDocFrame* frame, const QString& path, QString& error)
{
    const FCFileManager::SaveScratch scratch;
    if (scratch.path().isEmpty()) {
        error = QStringLiteral("The scratch folder could not be made in %1: %2").arg(QDir::tempPath(), scratch.error());
        return false;
    }
    const QString draft = scratch.path() + QLatin1Char('/') + QFileInfo(path).fileName();
    // A frame may not look at the result of closing its file, where buffered writes fail.
    const quint64 failures = FCFile::FailedWriteCount();
    const bool written = frame->saveToFile(draft);
    if (FCFile::FailedWriteCount() != failures) {
        error = QStringLiteral("Writing to the scratch folder %1 failed: %2").arg(scratch.path(), FCFile::LastWriteError());
        return false;
    }
    if (!written)
        return false;

    QFile source(draft);
    if (!source.open(QIODevice::ReadOnly)) {
        error = source.errorString();
        return false;
    }
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) {
        error = source.errorString();
        return false;
    }
    return FCFileManager::SaveFile(path, bytes, &error);
}

bool UIDocWindowBase::saveToFile(const QString& path)
{
    QString error;
    if (mDocFrame != nullptr && writeThroughFrame(mDocFrame, path, error)) {
        mFileState = StateOf(path);
        mFileName = path;
        mHasNeverBeenSaved = false;
        setHasChanged(false);
        setCaptionWithFileName();
        return true;
    }

    if (mWindowManager != nullptr)
        mWindowManager->saveFailed();
    const QFileInfo info(path);
    QString message;
    if (info.exists() && !info.isWritable())
        message = path + QStringLiteral("\n\nThis file is read only.  You must save to a different file name.");
    else
        message = QStringLiteral("Couldn't save file %1").arg(path);
    if (!error.isEmpty())
        message += QStringLiteral("\n\n") + error;
    FCReport::Warning(mDocFrame, QStringLiteral("Save"), message);
    return false;
}

bool UIDocWindowBase::revertFrom() { return false; }

void UIDocWindowBase::setHasChanged(bool changed)
{
    if (changed == mHasChanged)
        return;
    mHasChanged = changed;
    setCaptionWithFileName();
}
