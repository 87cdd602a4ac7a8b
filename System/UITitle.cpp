#include "System/UITitle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

int UITitleBarWidth(QString title)
{
    title.remove(QStringLiteral("[*]"));
    if (title.isEmpty())
        return 0;
    // Window managers draw the title in bold, beside the window's icon and three buttons, each
    // a square as high as the title bar (a line of the title and its padding).
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + 4 * (metrics.height() + 14) + 16;
}

void UIFitMessageBoxToTitle(QMessageBox& box)
{
    const int width = UITitleBarWidth(box.windowTitle());
    // The box fixes its own size when shown, from its layout: a spacer across the grid is the
    // one width it keeps.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (width == 0 || grid == nullptr)
        return;
    const QMargins margins = grid->contentsMargins();
    grid->addItem(new QSpacerItem(width - margins.left() - margins.right(), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}
