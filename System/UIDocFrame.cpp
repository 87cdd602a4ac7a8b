/*
 * Gives a document frame its default behaviour: placeholder extension, filter and folder strings,
 * an empty name and folder list, printing and export that do nothing, and loading and saving that
 * report failure. It also centres a widget within its parent or on a screen.
 */
#include "System/UIDocFrame.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

UIDocFrame::UIDocFrame(QWidget* parent, const char* name, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    if (name != nullptr)
        setObjectName(QString::fromUtf8(name));
}

QString UIDocFrame::getDefaultExtension() { return QStringLiteral("???"); }
QString UIDocFrame::getDefaultFilter() { return QStringLiteral("Unknown (*.?]"); }
QString UIDocFrame::getDefaultDirectory() { return QStringLiteral("Unknown"); }
QString UIDocFrame::getDocumentName() { return QString(); }
QStringList UIDocFrame::getDocumentFolders() { return {}; }
void UIDocFrame::print(QPrinter*) {}
void UIDocFrame::print_preview(QPrinter*) {}
void UIDocFrame::print_preview_page(int) {}
void UIDocFrame::exportAs(int) {}
bool UIDocFrame::loadFromFile(const QString&) { return false; }
bool UIDocFrame::saveToFile(const QString&) { return false; }

void UIDocFrame::centerInParent() { UICenterInParent(this); }

void UICenterInParent(QWidget* widget)
{
    if (widget == nullptr)
        return;
    // Sized first, so the frame geometry measured below is the final size.
    widget->adjustSize();

    QRect area;
    if (QWidget* parent = widget->parentWidget()) {
        // A child is placed in its parent's own coordinates, a window on the screen.
        area = widget->isWindow() ? parent->frameGeometry() : parent->rect();
    } else if (QScreen* screen = widget->screen() != nullptr ? widget->screen() : QGuiApplication::primaryScreen()) {
        area = screen->availableGeometry();
    } else {
        return;
    }
    const QRect own = widget->frameGeometry();
    // An area 800 wide and a widget 300 wide give dx 250; a widget wider than the area gets 0 and
    // sits at the area's left edge.
    const int dx = std::max(0, area.width() - own.width()) / 2;
    const int dy = std::max(0, area.height() - own.height()) / 2;
    widget->move(area.x() + dx, area.y() + dy);
}
