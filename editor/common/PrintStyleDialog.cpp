#include "editor/common/PrintStyleDialog.h"

#include "System/DOptions.h"
#include "System/FCFileManager.h"
#include "System/hvl/file.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

PrintStyleDialog::PrintStyleDialog(QWidget* parent, const char* name, bool modal, int flags)
    : PrintStyleDialogBase(parent, name, modal, flags)
{
    mStyles->clear();
    PushButton3->setEnabled(false);
}

PrintStyleDialog::~PrintStyleDialog() = default;

QString PrintStyleDialog::GetStyleFile() const { return mStyles->currentData().toString(); }

void PrintStyleDialog::Setup(QString folder)
{
    const QString pattern = DOptions::GetAppPath() + QStringLiteral("/xml") + folder + QStringLiteral("/*.xsl");
    hvl_flist_s list;
    FCFileManager::CreateFileInfoList(&list, QFile::encodeName(pattern).constData());
    for (int i = 0; i < int(list.count); ++i) {
        // A folder named like a style sheet is no style sheet.
        if (FCFileManager::IsFile(&list, i)) {
            // The style's name is shown; its file is what the output is made with.
            const QString file = QFile::decodeName(
                QByteArray(list.entries[i].name, qsizetype(qstrnlen(list.entries[i].name, sizeof list.entries[i].name))));
            mStyles->addItem(QFileInfo(file).completeBaseName(), file);
        }
    }
    FCFileManager::DestroyFileInfolist(&list);
    if (mStyles->count() > 0)
        mStyles->setCurrentIndex(0);
    // Continuing without a style sheet would hand the output nothing to transform with.
    PushButton3->setEnabled(mStyles->count() > 0);
}
