#include "editor/character/CharRequirementsBox.h"

#include "System/FCReportStyled.h"
#include "System/FCString.h"
#include "System/Style.h"

#include <QMessageBox>
#include <QWidget>

namespace CharRequirementsBox {
namespace {
QString ColorName(const QColor& color) { return QString::asprintf("#%02X%02X%02X", color.red(), color.green(), color.blue()); }
} // namespace

QString Text(QWidget* page, const QStringList& lines)
{
    QString text = lines.join(QStringLiteral("; "));
    if (text.isEmpty())
        text = QStringLiteral("<FONT color=<2>>None</FONT>");
    const QPalette palette = page->palette();
    QColor unusable = palette.color(QPalette::Disabled, QPalette::Text);
    if (auto* skin = qobject_cast<Style*>(page->style()))
        if (const StyleTrait* trait = skin->findTrait(StyleTrait::UnusableText, false))
            unusable = trait->color();
    text.replace(QStringLiteral("<1>"), ColorName(palette.color(QPalette::Disabled, QPalette::Text)));
    text.replace(QStringLiteral("<2>"), ColorName(palette.color(QPalette::Active, QPalette::Text)));
    text.replace(QStringLiteral("<3>"), ColorName(unusable));
    return text;
}

void Show(QWidget* page, const QString& caption, const QString& text)
{
    const int width = page->width();
    FCReportStyled::Ask(page, QMessageBox::NoIcon, caption, QStringLiteral("<html>") + text + QStringLiteral("</html>"),
                        QMessageBox::Ok, QMessageBox::Ok, [width](QMessageBox& box) {
                            auto* skin = new StyleInstance(-1, FCString(QStringLiteral("Character")));
                            skin->setParent(&box);
                            box.setStyle(skin);
                            box.setMinimumWidth(width);
                            box.adjustSize();
                        });
}

} // namespace CharRequirementsBox
