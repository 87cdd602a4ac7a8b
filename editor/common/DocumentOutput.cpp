#include "common/DocumentOutput.h"

#include "DOptions.h"
#include "UIFileDialog.h"
#include "common/DialogFlags.h"
#include "common/PrintStyleDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>

namespace DocumentOutput {

QString ChooseStyleSheet(const char* kindFolder)
{
    PrintStyleDialog dialog(nullptr, nullptr, true, DialogFlags::kCloseButtonOnly);
    dialog.Setup(QString::fromLatin1(kindFolder));
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.GetStyleCombo()->currentText();
}

QString AskExportName(const QString& kindDirectory, bool html)
{
    const QString folder = DOptions::GetUserDataPath() + QLatin1Char('/') + kindDirectory;
    QDir().mkpath(folder);
    QString name = UIFileDialog::getSaveFileName(nullptr, QCoreApplication::translate("DocumentOutput", "Export"), folder,
                                                 html ? QStringLiteral("HTML (*.html)") : QStringLiteral("XML (*.xml)"));
    if (!name.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += html ? QStringLiteral(".html") : QStringLiteral(".xml");
    return name;
}

} // namespace DocumentOutput
