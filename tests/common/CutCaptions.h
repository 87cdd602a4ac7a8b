#pragma once

// The captions a shown window cuts at its present size: labels, buttons, check boxes, group
// titles, tab titles, list headers, the entries of plain lists, combo boxes' current texts and
// the window's own title. Each is measured with its widget's font metrics against the room the
// widget's style gives the text, and against what covers or clips it: a sibling drawn over it,
// an ancestor narrower than it, a header section scrolled out of its list's view.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>

#include <cmath>

namespace cutcaptions {

// A caption as drawn: mnemonic ampersands dropped, "&&" kept as one.
inline QString Shown(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown.append(text.at(i));
    }
    return shown;
}

// The widest line of a text in a font.
inline int Advance(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

inline int LabelAdvance(const QLabel* label)
{
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!rich)
        return Advance(label->fontMetrics(), label->buddy() != nullptr ? Shown(label->text()) : label->text());
    QTextDocument document;
    document.setDefaultFont(label->font());
    document.setDocumentMargin(0);
    document.setHtml(label->text());
    return int(std::ceil(document.idealWidth()));
}

// A list that breaks long texts shows a cell's text on lines within the width shown, less the
// margins the delegate keeps beside it, each word whole, and as many lines as the row is high.
inline bool ShownOnLines(const QTreeView* tree, const QModelIndex& cell, const QString& text, int height, int shown)
{
    QFont font = tree->font();
    if (const QVariant own = cell.data(Qt::FontRole); own.canConvert<QFont>())
        font = own.value<QFont>().resolve(font);
    const int width = shown - 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
    if (width <= 0)
        return false;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal lines = 0;
    bool within = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        within = within && line.naturalTextWidth() <= width;
        lines += line.height();
    }
    layout.endLayout();
    return within && std::ceil(lines) <= height;
}

// The frame a window manager drew around the shown window: the native window's margins, which
// follow the manager (the widget's own frame geometry follows only once the window moves).
inline QMargins FrameMargins(const QWidget* window)
{
    if (const QWindow* native = window->windowHandle())
        return native->frameMargins();
    return {};
}

// The title bar a window manager adds above the window: its height, from the frame it drew
// around the shown window, else a line of the title's font and its padding. A frame lower than
// a line of the title holds no title (the offscreen platform's thin border).
inline int TitleBarHeight(const QWidget* window, const QFontMetrics& metrics)
{
    const int framed = FrameMargins(window).top();
    return framed >= metrics.height() ? framed : metrics.height() + 14;
}

// The room the title bar leaves the title: the frame's width less the window's icon and three
// buttons, each a square as high as the title bar, and the padding beside them.
inline int TitleRoom(const QWidget* window, const QFontMetrics& metrics)
{
    const QMargins frame = FrameMargins(window);
    return window->width() + frame.left() + frame.right() - 4 * TitleBarHeight(window, metrics) - 16;
}

// The part of rect (in widget's coordinates) that its ancestors up to top leave in view;
// stops at a scroll area's viewport, whose contents the user scrolls to.
inline QRect Unclipped(const QWidget* widget, const QWidget* top, QRect rect)
{
    for (const QWidget* at = widget; at != top; at = at->parentWidget()) {
        rect &= at->rect();
        const QWidget* parent = at->parentWidget();
        if (parent == nullptr)
            return rect;
        if (const auto* area = qobject_cast<const QScrollArea*>(parent->parentWidget());
            area != nullptr && area->viewport() == parent)
            return rect;
        rect.translate(at->pos());
    }
    return rect & top->rect();
}

// The part of widget's own rect (in its coordinates) that its ancestors up to its window leave
// in view; stops at a scroll area's viewport, whose contents the user scrolls to.
inline QRect InView(const QWidget* widget)
{
    QRect rect = widget->rect();
    QPoint offset;
    for (const QWidget* at = widget; !at->isWindow() && at->parentWidget() != nullptr; at = at->parentWidget()) {
        const QWidget* parent = at->parentWidget();
        if (const auto* area = qobject_cast<const QScrollArea*>(parent->parentWidget());
            area != nullptr && area->viewport() == parent)
            break;
        offset += at->pos();
        rect &= parent->rect().translated(-offset);
    }
    return rect;
}

// Whether other, wherever it is in the window, is drawn after (over) widget.
inline bool DrawnOver(const QWidget* other, const QWidget* widget)
{
    QList<const QWidget*> chain;
    for (const QWidget* at = widget; at != nullptr; at = at->parentWidget())
        chain.prepend(at);
    QList<const QWidget*> otherChain;
    for (const QWidget* at = other; at != nullptr; at = at->parentWidget())
        otherChain.prepend(at);
    qsizetype i = 0;
    while (i < chain.size() && i < otherChain.size() && chain.at(i) == otherChain.at(i))
        ++i;
    if (i == 0 || i >= chain.size() || i >= otherChain.size())
        return false;
    const QObjectList& siblings = chain.at(i - 1)->children();
    return siblings.indexOf(otherChain.at(i)) > siblings.indexOf(chain.at(i));
}

// Widgets that paint their whole rectangle or a text: what hides a caption it lies over.
inline bool Covers(const QWidget* widget)
{
    if (qobject_cast<const QLabel*>(widget) != nullptr)
        return !static_cast<const QLabel*>(widget)->text().isEmpty() || !static_cast<const QLabel*>(widget)->pixmap().isNull() ||
               static_cast<const QLabel*>(widget)->frameShape() != QFrame::NoFrame;
    return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr || qobject_cast<const QComboBox*>(widget) != nullptr ||
           qobject_cast<const QLineEdit*>(widget) != nullptr || qobject_cast<const QAbstractButton*>(widget) != nullptr ||
           qobject_cast<const QAbstractItemView*>(widget) != nullptr || qobject_cast<const QTextEdit*>(widget) != nullptr ||
           widget->autoFillBackground();
}

class Checker
{
public:
    Checker(QWidget* top, const QString& where, QWidget* within) : mTop(top), mWhere(where), mWithin(within)
    {
        for (QWidget* widget : top->findChildren<QWidget*>())
            if (widget->isVisibleTo(top) && !widget->isWindow() && Covers(widget))
                mCovering.append(widget);
    }

    QStringList Run()
    {
        if (mWithin == mTop)
            Title(mTop);
        for (QWidget* widget : mWithin->findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(mTop) || widget->window() != mTop)
                continue;
            if (auto* label = qobject_cast<QLabel*>(widget))
                Label(label);
            else if (auto* button = qobject_cast<QAbstractButton*>(widget))
                Button(button);
            else if (auto* box = qobject_cast<QGroupBox*>(widget))
                Group(box);
            else if (auto* combo = qobject_cast<QComboBox*>(widget))
                Combo(combo);
            else if (auto* header = qobject_cast<QHeaderView*>(widget))
                Header(header);
            else if (auto* bar = qobject_cast<QTabBar*>(widget))
                Tabs(bar);
            else if (auto* list = qobject_cast<QListWidget*>(widget))
                Entries(list);
        }
        return mCut;
    }

    QStringList Cut() const { return mCut; }

private:
    // text is drawn within room (widget's coordinates), placed by alignment when it is
    // narrower; it must fit, lie in view and not be drawn over.
    void Text(QWidget* widget, const QString& kind, const QString& text, int advance, const QRect& room,
              Qt::Alignment alignment = Qt::AlignLeft)
    {
        const QString what = QStringLiteral("%1: %2 %3 \"%4\"").arg(mWhere, kind, widget->objectName(), text);
        if (room.width() < advance) {
            mCut << QStringLiteral("%1 is %2 px wide in %3 px").arg(what).arg(advance).arg(room.width());
            return;
        }
        QRect drawn = QStyle::alignedRect(widget->layoutDirection(), alignment & Qt::AlignHorizontal_Mask,
                                          QSize(advance, room.height()), room);
        const int line = widget->fontMetrics().height();
        if (drawn.height() > line)
            drawn = QRect(drawn.x(), drawn.center().y() - line / 2, drawn.width(), line);
        const QRect shown = Unclipped(widget, mTop, drawn);
        if (shown.width() < drawn.width()) {
            mCut << QStringLiteral("%1 shows %2 of %3 px").arg(what).arg(shown.width()).arg(drawn.width());
            return;
        }
        const QRect inTop(widget->mapTo(mTop, drawn.topLeft()), drawn.size());
        for (const QWidget* other : mCovering) {
            if (other == widget || other->isAncestorOf(widget) || widget->isAncestorOf(other) || !DrawnOver(other, widget))
                continue;
            const QRect over(other->mapTo(mTop, QPoint(0, 0)), other->size());
            if (over.intersects(inTop)) {
                mCut << QStringLiteral("%1 lies under %2 %3")
                            .arg(what, QString::fromLatin1(other->metaObject()->className()), other->objectName());
                return;
            }
        }
    }

    void Title(QWidget* window)
    {
        QString title = window->windowTitle();
        title.remove(QStringLiteral("[*]"));
        if (title.isEmpty())
            return;
        // Title bars draw the title in bold.
        QFont font = QApplication::font("QMdiSubWindowTitleBar");
        font.setBold(true);
        const QFontMetrics metrics(font);
        const int needed = metrics.horizontalAdvance(title);
        const int room = TitleRoom(window, metrics);
        if (room < needed)
            mCut << QStringLiteral("%1: title \"%2\" needs %3 px, the title bar leaves it %4 px")
                        .arg(mWhere, title)
                        .arg(needed)
                        .arg(room);
    }

    void Label(QLabel* label)
    {
        if (label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull())
            return;
        const int margin = label->margin();
        QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        if (label->indent() > 0)
            room.setLeft(room.left() + label->indent());
        Text(label, QStringLiteral("label"), label->text(), LabelAdvance(label), room, label->alignment());
    }

    void Button(QAbstractButton* button)
    {
        const QString text = Shown(button->text());
        if (text.isEmpty())
            return;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        int advance = Advance(button->fontMetrics(), text);
        QRect room;
        QString kind;
        Qt::Alignment alignment = Qt::AlignLeft;
        if (qobject_cast<QCheckBox*>(button) != nullptr) {
            room = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
            kind = QStringLiteral("check box");
        } else if (qobject_cast<QRadioButton*>(button) != nullptr) {
            room = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
            kind = QStringLiteral("radio button");
        } else if (auto* tool = qobject_cast<QToolButton*>(button)) {
            if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
                return;
            const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
            room = button->rect().adjusted(margin / 2, 0, -margin / 2, 0);
            kind = QStringLiteral("button");
            alignment = Qt::AlignHCenter;
        } else {
            if (auto* push = qobject_cast<QPushButton*>(button); push != nullptr && push->isFlat())
                option.features |= QStyleOptionButton::Flat;
            room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            kind = QStringLiteral("button");
            alignment = Qt::AlignHCenter;
        }
        if (!button->icon().isNull())
            advance += button->iconSize().width() + 4;
        Text(button, kind, text, advance, room, alignment);
    }

    void Group(QGroupBox* box)
    {
        const QString text = Shown(box->title());
        if (text.isEmpty())
            return;
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.lineWidth = 1;
        option.midLineWidth = 0;
        option.textAlignment = Qt::Alignment(box->alignment());
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (box->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (box->isFlat())
            option.features |= QStyleOptionFrame::Flat;
        const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        // The style places the title as wide as its text; the box itself may be narrower.
        const QRect room = label & box->rect();
        Text(box, QStringLiteral("group"), text, Advance(box->fontMetrics(), text), room, Qt::AlignLeft);
    }

    void Combo(QComboBox* combo)
    {
        const QString text = combo->currentText();
        if (text.isEmpty() || combo->isEditable())
            return;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = false;
        option.frame = combo->hasFrame();
        option.currentText = text;
        option.currentIcon = combo->itemIcon(combo->currentIndex());
        option.iconSize = combo->iconSize();
        option.subControls = QStyle::SC_All;
        QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        // The label is drawn a pixel in from either side of the field.
        room.adjust(1, 0, -1, 0);
        int advance = Advance(combo->fontMetrics(), text);
        if (!option.currentIcon.isNull())
            advance += option.iconSize.width() + 4;
        Text(combo, QStringLiteral("combo box"), text, advance, room);
    }

    void Header(QHeaderView* header)
    {
        if (header->orientation() != Qt::Horizontal || header->model() == nullptr)
            return;
        const auto* view = qobject_cast<const QAbstractItemView*>(header->parentWidget());
        // What the columns in view leave unused beside their headings and cells: a list that
        // hides a heading beyond its right edge while it has that room to spare cuts it.
        int spare = 0;
        int firstBeyond = -1;
        QStringList beyond;
        for (int visual = 0; visual < header->count(); ++visual) {
            const int section = header->logicalIndex(visual);
            if (header->isSectionHidden(section))
                continue;
            const QString text = header->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
            QStyleOptionHeader option;
            option.initFrom(header);
            option.state |= QStyle::State_Horizontal;
            option.section = section;
            option.text = text;
            option.textAlignment = header->defaultAlignment();
            option.rect = QRect(header->sectionViewportPosition(section), 0, header->sectionSize(section), header->height());
            if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
                option.sortIndicator = header->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                                          : QStyleOptionHeader::SortUp;
            const QRect room = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
            const QString what = QStringLiteral("%1: %2 column \"%3\"").arg(mWhere, header->parentWidget()->objectName(), text);
            const int advance = text.isEmpty() ? 0 : Advance(header->fontMetrics(), text);
            if (room.width() < advance) {
                mCut << QStringLiteral("%1 is %2 px wide in %3 px").arg(what).arg(advance).arg(room.width());
                continue;
            }
            const int needed = view != nullptr ? qMax(header->sectionSizeHint(section), view->sizeHintForColumn(section)) : 0;
            // The heading as drawn, placed in its room by the header's alignment.
            const QRect drawn = QStyle::alignedRect(header->layoutDirection(), option.textAlignment & Qt::AlignHorizontal_Mask,
                                                    QSize(advance, room.height()), room);
            if (drawn.right() >= header->width()) {
                if (firstBeyond < 0)
                    firstBeyond = needed - qMax(0, header->width() - option.rect.left());
                if (!text.isEmpty())
                    beyond << what;
            } else {
                spare += qMax(0, option.rect.width() - needed);
            }
        }
        if (!beyond.isEmpty() && view != nullptr && spare >= firstBeyond)
            for (const QString& what : beyond)
                mCut << QStringLiteral("%1 lies beyond the list's right edge, %2 px unused beside it").arg(what).arg(spare);
    }

    void Tabs(QTabBar* bar)
    {
        for (int tab = 0; tab < bar->count(); ++tab) {
            if (!bar->isTabVisible(tab))
                continue;
            const QString text = Shown(bar->tabText(tab));
            QStyleOptionTab option;
            option.initFrom(bar);
            option.rect = bar->tabRect(tab);
            option.text = bar->tabText(tab);
            option.shape = bar->shape();
            option.icon = bar->tabIcon(tab);
            option.iconSize = bar->iconSize();
            option.documentMode = bar->documentMode();
            const QRect room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &option, bar);
            int advance = Advance(bar->fontMetrics(), text);
            Text(bar, QStringLiteral("tab"), text, advance, room.intersected(bar->rect()).isEmpty() ? QRect() : room,
                 Qt::AlignHCenter);
            if (option.rect.right() > bar->width())
                mCut << QStringLiteral("%1: tab \"%2\" lies beyond the tab bar").arg(mWhere, text);
        }
    }

public:
    // The first column of a list names its rows: the names of the rows in view show whole.
    void Names(QTreeView* tree)
    {
        QAbstractItemModel* model = tree->model();
        if (model == nullptr || tree->header()->count() == 0)
            return;
        const int column = tree->header()->logicalIndex(0);
        const QRect viewport = InView(tree->viewport());
        for (QModelIndex index = tree->indexAt(QPoint(viewport.left() + 1, viewport.top() + 1)); index.isValid();
             index = tree->indexBelow(index)) {
            const QModelIndex cell = index.siblingAtColumn(column);
            const QRect rect = tree->visualRect(cell);
            if (rect.top() >= viewport.bottom())
                break;
            if (tree->isFirstColumnSpanned(cell.row(), cell.parent()))
                continue;
            const QString text = cell.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const int needed = static_cast<const QAbstractItemView*>(tree)->sizeHintForIndex(cell).width();
            const int shown = qMin(rect.right(), viewport.right()) - rect.left() + 1;
            if (shown < needed)
                mCut << QStringLiteral("%1: %2 name \"%3\" needs %4 px, its column shows %5 px")
                            .arg(mWhere, tree->objectName(), text)
                            .arg(needed)
                            .arg(shown);
        }
    }

    // Every cell of the rows in view shows whole: within its column and within the list's view,
    // the columns beyond its right edge included (a list the user must scroll to read).
    void Cells(QTreeView* tree)
    {
        QAbstractItemModel* model = tree->model();
        QHeaderView* header = tree->header();
        if (model == nullptr || header->count() == 0)
            return;
        // What the window shows of the list: a list wider than its window hides its last columns.
        const QRect viewport = InView(tree->viewport());
        for (QModelIndex index = tree->indexAt(QPoint(viewport.left() + 1, viewport.top() + 1)); index.isValid();
             index = tree->indexBelow(index)) {
            if (tree->visualRect(index).top() >= viewport.bottom())
                break;
            for (int visual = 0; visual < header->count(); ++visual) {
                const int column = header->logicalIndex(visual);
                if (header->isSectionHidden(column) || (column != 0 && tree->isFirstColumnSpanned(index.row(), index.parent())))
                    continue;
                const QModelIndex cell = index.siblingAtColumn(column);
                const QString text = cell.data(Qt::DisplayRole).toString();
                if (text.isEmpty())
                    continue;
                const QRect rect = tree->visualRect(cell);
                const int needed = static_cast<const QAbstractItemView*>(tree)->sizeHintForIndex(cell).width();
                const int shown = qMax(0, qMin(rect.right(), viewport.right()) - qMax(rect.left(), viewport.left()) + 1);
                if (shown < needed && !(tree->wordWrap() && ShownOnLines(tree, cell, text, rect.height(), shown)))
                    mCut << QStringLiteral("%1: %2 cell \"%3\" needs %4 px, its column shows %5 px")
                                .arg(mWhere, tree->objectName(), text)
                                .arg(needed)
                                .arg(shown);
            }
        }
    }

private:
    // A plain list's entries, each within the list's view.
    void Entries(QListWidget* list)
    {
        if (list->viewMode() != QListView::ListMode)
            return;
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            if (item->isHidden() || item->text().isEmpty())
                continue;
            const QRect rect = list->visualItemRect(item);
            const int advance = Advance(list->fontMetrics(), item->text());
            const int frame = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
            int needed = advance + 2 * frame;
            if (!item->icon().isNull())
                needed += list->iconSize().width() + 2 * frame;
            if (rect.left() + needed > list->viewport()->width())
                mCut << QStringLiteral("%1: %2 entry \"%3\" needs %4 px, the list shows %5 px")
                            .arg(mWhere, list->objectName(), item->text())
                            .arg(needed)
                            .arg(list->viewport()->width() - rect.left());
        }
    }

    QWidget* mTop;
    QString mWhere;
    QWidget* mWithin;
    QList<QWidget*> mCovering;
    QStringList mCut;
};

} // namespace cutcaptions

// Every caption the window (shown, laid out) cuts, as "where: kind "text" and why"; none when
// all show whole. where names the window or page in the lines; within, when given, limits the
// captions to those inside it.
inline QStringList CutCaptions(QWidget* window, const QString& where, QWidget* within = nullptr)
{
    return cutcaptions::Checker(window, where, within != nullptr ? within : window).Run();
}

// The cells a list (shown) cuts in the rows in view, in every column.
inline QStringList CutCells(QTreeView* list, const QString& where)
{
    cutcaptions::Checker checker(list->window(), where, list);
    checker.Cells(list);
    return checker.Cut();
}

// The cells a list (shown) cuts in any of its rows laid out, read page by page as a user
// scrolls through it; the list is left scrolled where it was.
inline QStringList CutCellsScrolled(QTreeView* list, const QString& where)
{
    QScrollBar* bar = list->verticalScrollBar();
    const int was = bar->value();
    QStringList cut;
    for (int at = bar->minimum();; at += qMax(1, bar->pageStep())) {
        bar->setValue(qMin(at, bar->maximum()));
        for (const QString& line : CutCells(list, where))
            if (!cut.contains(line))
                cut << line;
        if (at >= bar->maximum())
            break;
    }
    bar->setValue(was);
    return cut;
}

// The names a list (shown) cuts in the rows in view: the texts of its first column.
inline QStringList CutNames(QTreeView* list, const QString& where)
{
    cutcaptions::Checker checker(list->window(), where, list);
    checker.Names(list);
    return checker.Cut();
}
