#include "editor/common/ContentColumns.h"

#include "editor/common/PlainTextRow.h"
#include "System/UIPlacement.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {
// The least width a widget's layout and its own least size leave it.
int LeastWidth(const QWidget* widget) { return widget->minimumSizeHint().expandedTo(widget->minimumSize()).width(); }

// The page of a window's page view that holds the list, and the view: the widget in the view's
// page area (the scroll area's widget) the list lies on; none for a list elsewhere.
std::pair<const QWidget*, const QScrollArea*> PageOf(const QWidget* list)
{
    for (const QWidget* at = list; at != nullptr && !at->isWindow(); at = at->parentWidget()) {
        const QWidget* area = at->parentWidget();
        const QWidget* viewport = area != nullptr ? area->parentWidget() : nullptr;
        const auto* view = viewport != nullptr ? qobject_cast<const QScrollArea*>(viewport->parentWidget()) : nullptr;
        if (view != nullptr && view->viewport() == viewport && view->widget() == area)
            return {at, view};
    }
    return {nullptr, nullptr};
}

// How far the font's advance of a text may fall short of the width the delegate lays it out
// in: the candidates for the widest cell are those this close to the widest advance.
constexpr qreal kContentSlack = 2.0;
// How many measured texts a font keeps.
constexpr qsizetype kKeptAdvances = 8192;
// How many fonts' measures are kept for views still to come.
constexpr qsizetype kKeptFonts = 16;
constexpr char16_t kFirstEstimated = 0x20;
constexpr int kEstimatedChars = 0x7F - kFirstEstimated;
// How far a text's advance may be from its characters' and their pairs' advances added up:
// the rounding of each glyph's position, at most a hundredth of the font's height per
// character, and half a pixel besides.
constexpr qreal kEstimateSlack = 0.5;
constexpr qreal kEstimateSlackPerChar = 0.01;

// A cell the font's metrics measure as the delegate does: text alone, one line of it, in the
// view's font; its text in text. data gives the cell's value of a role.
template <class Data> bool IsPlainTextCell(const Data& data, QString& text)
{
    for (const int role : {Qt::FontRole, Qt::DecorationRole, Qt::CheckStateRole, Qt::SizeHintRole})
        if (data(role).isValid())
            return false;
    const QVariant display = data(Qt::DisplayRole);
    if (display.isValid() && display.typeId() != QMetaType::QString)
        return false;
    text = display.toString();
    return IsOneLineText(text);
}

} // namespace

// A row the view lays out: where it is, and for a tree widget's row the item, and the item as
// a row that knows its plain cells when it is one. Found once for every column measured.
struct ContentColumns::LaidOutRow
{
    int row;
    QModelIndex parent;
    const QTreeWidgetItem* item;
    const PlainTextRow* plain;
    // How many parents the row has: the tree's column indents it by as many steps.
    int depth;
};

namespace {

// The rows the view lays out, in order: shown, their parents expanded; a row whose first
// column spans the others has no width of its own.
void CollectLaidOutRows(const QTreeView* view, const QAbstractItemModel* model, const QModelIndex& parent,
                        std::vector<ContentColumns::LaidOutRow>& rows, int depth = 0)
{
    const int count = model->rowCount(parent);
    for (int row = 0; row < count; ++row) {
        if (view->isRowHidden(row, parent))
            continue;
        const QModelIndex index = model->index(row, 0, parent);
        if (!view->isFirstColumnSpanned(row, parent))
            rows.push_back({row, parent, nullptr, nullptr, depth});
        if (model->hasChildren(index) && view->isExpanded(index))
            CollectLaidOutRows(view, model, index, rows, depth + 1);
    }
}

// The same of a tree widget's rows below parent, found through the items: no model index is
// made for a row but those of expanded parents.
void CollectLaidOutItems(const QTreeWidget* tree, const QTreeWidgetItem* parent, const QModelIndex& parentIndex,
                         std::vector<ContentColumns::LaidOutRow>& rows, int depth = 0)
{
    const int count = parent->childCount();
    for (int row = 0; row < count; ++row) {
        const QTreeWidgetItem* item = parent->child(row);
        if (item->isHidden())
            continue;
        if (!tree->isFirstColumnSpanned(row, parentIndex))
            rows.push_back({row, parentIndex, item, PlainTextRow::Of(item), depth});
        if (item->childCount() > 0 && item->isExpanded())
            CollectLaidOutItems(tree, item, tree->model()->index(row, 0, parentIndex), rows, depth + 1);
    }
}

// The length of a text the delegate's layout counts in the line's width: trailing blanks are
// left out.
qsizetype LaidOutLength(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return end;
}

bool ChangesWidths(const QList<int>& roles)
{
    if (roles.isEmpty())
        return true;
    for (const int role : roles)
        if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::FontRole || role == Qt::DecorationRole ||
            role == Qt::CheckStateRole || role == Qt::SizeHintRole)
            return true;
    return false;
}

} // namespace

// A list refilled or shown anew mostly shows texts some list showed before, and measuring a
// text means shaping it.
struct ContentColumns::FontMeasures
{
    QFont font;
    // The screen's resolution the font was measured at.
    qreal dpi = 0;
    // The advance of each text measured so far.
    QHash<QString, qreal> advances;
    // The advance of each printable ASCII character alone, and of each pair less its
    // characters' advances (row by first character); NaN until measured.
    std::array<float, kEstimatedChars> charAdvances;
    std::vector<float> pairShaping;

    FontMeasures(const QFont& f, qreal d) : font(f), dpi(d) { charAdvances.fill(qQNaN()); }
};

bool IsOneLineText(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Latin-1 and general punctuation, which every list font has; the line and paragraph
        // separators break lines.
        if ((u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u < 0x100) || (u >= 0x2000 && u < 0x2070 && u != 0x2028 && u != 0x2029))
            continue;
        return false;
    }
    return true;
}

ContentColumns::ContentColumns(QTreeView* view) : QObject(view), mView(view)
{
    // Like the header's own resizing of contents: once the event loop comes back.
    mDelay.setSingleShot(true);
    mDelay.setInterval(0);
    connect(&mDelay, &QTimer::timeout, this, &ContentColumns::Fit);
    QAbstractItemModel* model = view->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &ContentColumns::Changed);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &ContentColumns::Changed);
    connect(model, &QAbstractItemModel::modelReset, this, &ContentColumns::Changed);
    connect(model, &QAbstractItemModel::columnsInserted, this, &ContentColumns::Changed);
    connect(model, &QAbstractItemModel::columnsRemoved, this, &ContentColumns::Changed);
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                if (ChangesWidths(roles))
                    Changed();
            });
    connect(view, &QTreeView::expanded, this, &ContentColumns::Changed);
    connect(view, &QTreeView::collapsed, this, &ContentColumns::Changed);
    view->installEventFilter(this);
    view->header()->installEventFilter(this);
    view->viewport()->installEventFilter(this);
}

ContentColumns* ContentColumns::NamesFirst(QTreeView* view)
{
    auto* columns = new ContentColumns(view);
    view->header()->setSectionResizeMode(QHeaderView::Fixed);
    // Every other column, however many the list shows at the time.
    columns->mAllOthers = true;
    columns->SetNameColumn(0);
    return columns;
}

ContentColumns* ContentColumns::NamesFirstWhole(QTreeView* view)
{
    ContentColumns* columns = NamesFirst(view);
    columns->SetWidthToColumns();
    return columns;
}

void ContentColumns::SetWidthToColumns()
{
    if (mLeastWidth < 0)
        mLeastWidth = mView->minimumWidth();
    Changed();
}

void ContentColumns::FitViewWidth()
{
    if (mLeastWidth < 0)
        return;
    QHeaderView* header = mView->header();
    int columns = 0;
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        columns += column == mNameColumn
                       ? qBound(header->minimumSectionSize(), qMax(mNameContent, header->sectionSizeHint(column)),
                                header->maximumSectionSize())
                       : header->sectionSize(column);
    }
    // The bar shows once the rows outgrow the view: room for it from the start.
    const int bar = mView->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                        ? 0
                        : mView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, mView->verticalScrollBar());
    int width = columns + 2 * mView->frameWidth() + bar;
    if (const QScreen* screen = mView->screen()) {
        const int room = screen->availableGeometry().width();
        const QWidget* window = mView->window();
        const int frame = UIFrameMargins(window).left() + UIFrameMargins(window).right();
        int most = room / 2;
        if (const auto [page, view] = PageOf(mView); page != nullptr) {
            // On a page of a window's page view, shown or not: no wider than the view is when its
            // window takes the screen's width. Beside the rest of the page it may make the page
            // wider than the view, which scrolls the page, the list's columns whole.
            most = room - frame - (LeastWidth(window) - view->minimumWidth());
        } else if (mView->isVisible()) {
            // In a window laid out around it, shown: no wider than half the screen (two such
            // lists still fit side by side) or than leaves the rest of its window on the screen.
            most = qMin(most, room - frame - (LeastWidth(window) - mView->minimumWidth()));
        }
        width = qMin(width, most);
    }
    width = qMax(width, mLeastWidth);
    if (mView->minimumWidth() != width)
        mView->setMinimumWidth(width);
}

void ContentColumns::SetNameColumn(int column)
{
    mNameColumn = column;
    mNameContent = -1;
    // The name column fills the view itself; a stretched last column would take the room.
    mView->header()->setStretchLastSection(false);
    Changed();
}

void ContentColumns::SetColumns(const QList<int>& columns)
{
    mColumns = columns;
    Changed();
}

void ContentColumns::Changed()
{
    mChanged = true;
    if (!mDelay.isActive())
        mDelay.start();
}

bool ContentColumns::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        mMeasures.reset();
        Changed();
    } else if (event->type() == QEvent::Resize && watched == mView->viewport() && mNameColumn >= 0 && !mChanged) {
        // The rows are as they were: only the room beside the other columns changed.
        FillNameColumn();
    }
    return QObject::eventFilter(watched, event);
}

void ContentColumns::FillNameColumn()
{
    QHeaderView* header = mView->header();
    if (mNameColumn < 0 || mNameColumn >= header->count() || header->isSectionHidden(mNameColumn))
        return;
    int others = 0;
    for (int column = 0; column < header->count(); ++column)
        if (column != mNameColumn && !header->isSectionHidden(column))
            others += header->sectionSize(column);
    const int room = mView->viewport()->width() - others;
    const int size = qBound(header->minimumSectionSize(), qMax(qMax(mNameContent, header->sectionSizeHint(mNameColumn)), room),
                            header->maximumSectionSize());
    if (header->sectionSize(mNameColumn) != size)
        header->resizeSection(mNameColumn, size);
}

void ContentColumns::FitWithin(QWidget* widget)
{
    if (widget == nullptr)
        return;
    for (QTreeView* view : widget->findChildren<QTreeView*>())
        for (QObject* child : view->children())
            if (auto* columns = dynamic_cast<ContentColumns*>(child))
                columns->Fit();
}

void ContentColumns::Fit()
{
    if (mChanged)
        FitNow();
}

void ContentColumns::FitNow()
{
    mDelay.stop();
    mChanged = false;
    QHeaderView* header = mView->header();
    // The style and font the view is drawn with, as the view's own measuring uses.
    mView->ensurePolished();
    int stretched = -1;
    if (header->stretchLastSection())
        for (int visual = header->count() - 1; visual >= 0 && stretched < 0; --visual)
            if (!header->isSectionHidden(header->logicalIndex(visual)))
                stretched = header->logicalIndex(visual);
    const int tree = mView->treePosition() >= 0 ? mView->treePosition() : header->logicalIndex(0);
    std::vector<LaidOutRow> rows;
    const auto* widget = qobject_cast<const QTreeWidget*>(mView);
    if (widget != nullptr && !mView->rootIndex().isValid()) {
        rows.reserve(size_t(widget->topLevelItemCount()));
        CollectLaidOutItems(widget, widget->invisibleRootItem(), QModelIndex(), rows);
    } else {
        CollectLaidOutRows(mView, mView->model(), mView->rootIndex(), rows);
    }
    // Beyond this many rows the view measures only some of them.
    const int precision = header->resizeContentsPrecision();
    const bool every = precision < 0 || qsizetype(rows.size()) <= precision;
    const int minimum = header->minimumSectionSize();
    const int maximum = header->maximumSectionSize();
    QList<int> columns = mColumns;
    if (mAllOthers) {
        columns.clear();
        for (int column = 0; column < header->count(); ++column)
            if (column != mNameColumn)
                columns.append(column);
    }
    for (const int column : std::as_const(columns)) {
        // The stretched last column takes what is left whatever its contents.
        if (column < 0 || column >= header->count() || header->isSectionHidden(column) || column == stretched ||
            column == mNameColumn)
            continue;
        // No rows: the header's hint alone, as the view gives no width of its own then. Beyond
        // the precision the view picks the rows it measures: the view's own measure there.
        int content = -1;
        if (!rows.empty())
            content = every ? ContentWidth(column, rows, column == tree)
                            : static_cast<const QAbstractItemView*>(mView)->sizeHintForColumn(column);
        const int size = qBound(minimum, qMax(content, header->sectionSizeHint(column)), maximum);
        if (header->sectionSize(column) != size)
            header->resizeSection(column, size);
    }
    if (mNameColumn >= 0 && mNameColumn < header->count()) {
        mNameContent = -1;
        if (!rows.empty())
            mNameContent = every ? ContentWidth(mNameColumn, rows, mNameColumn == tree)
                                 : static_cast<const QAbstractItemView*>(mView)->sizeHintForColumn(mNameColumn);
        FillNameColumn();
    }
    FitViewWidth();
}

ContentColumns::FontMeasures& ContentColumns::MeasuresOf(const QFont& font) const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen != nullptr ? screen->logicalDotsPerInchY() : 0;
    if (mMeasures != nullptr && mMeasures->dpi == dpi && mMeasures->font == font)
        return *mMeasures;
    // Fonts go before the application does.
    static std::vector<std::shared_ptr<FontMeasures>> kept;
    static const bool cleared = [] {
        qAddPostRoutine([] { kept.clear(); });
        return true;
    }();
    Q_UNUSED(cleared);
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const std::shared_ptr<FontMeasures>& measures) {
        return measures->dpi == dpi && measures->font == font;
    });
    if (found != kept.end()) {
        mMeasures = *found;
    } else {
        // The oldest go first; a view measuring in one keeps it while it does.
        if (qsizetype(kept.size()) >= kKeptFonts)
            kept.erase(kept.begin());
        mMeasures = std::make_shared<FontMeasures>(font, dpi);
        kept.push_back(mMeasures);
    }
    return *mMeasures;
}

qreal ContentColumns::Advance(FontMeasures& measures, const QFontMetricsF& metrics, const QString& text)
{
    auto known = measures.advances.constFind(text);
    if (known != measures.advances.cend())
        return *known;
    // Bounded: lists of ever new texts would otherwise keep them all.
    if (measures.advances.size() >= kKeptAdvances)
        measures.advances.clear();
    const qsizetype end = LaidOutLength(text);
    const qreal advance = metrics.horizontalAdvance(end == text.size() ? text : text.left(end));
    measures.advances.insert(text, advance);
    return advance;
}

bool ContentColumns::Estimate(FontMeasures& measures, const QFontMetricsF& metrics, const QString& text, qreal& estimate)
{
    const qsizetype end = LaidOutLength(text);
    qreal sum = 0;
    int previous = -1;
    for (qsizetype i = 0; i < end; ++i) {
        const int c = int(text.at(i).unicode()) - kFirstEstimated;
        if (c < 0 || c >= kEstimatedChars)
            return false;
        float& advance = measures.charAdvances[c];
        if (qIsNaN(advance))
            advance = float(metrics.horizontalAdvance(QChar(char16_t(c + kFirstEstimated))));
        sum += advance;
        if (previous >= 0) {
            if (measures.pairShaping.empty())
                measures.pairShaping.assign(kEstimatedChars * kEstimatedChars, qQNaN());
            float& shaping = measures.pairShaping[previous * kEstimatedChars + c];
            if (qIsNaN(shaping))
                shaping = float(metrics.horizontalAdvance(text.mid(i - 1, 2)) - measures.charAdvances[previous] - advance);
            sum += shaping;
        }
        previous = c;
    }
    estimate = sum;
    return true;
}

int ContentColumns::ContentWidth(int column, const std::vector<LaidOutRow>& rows, bool tree) const
{
    // The tree's column indents each row by its depth, the roots too when they are decorated,
    // as the view's own measure adds.
    const int step = tree ? mView->indentation() : 0;
    const int roots = mView->rootIsDecorated() ? 1 : 0;
    const auto indentOf = [step, roots](const LaidOutRow& row) { return step * (row.depth + roots); };
    struct Cell
    {
        QString text;
        const LaidOutRow* row;
        // The bounds of the text's advance; equal once measured.
        qreal low;
        qreal high;
        bool measured;
    };
    const QFont font = mView->font();
    const QFontMetricsF metrics(font);
    FontMeasures& measures = MeasuresOf(font);
    const qreal slackPerChar = kEstimateSlackPerChar * metrics.height();
    const QAbstractItemModel* model = mView->model();
    const auto cellOf = [model, column](const LaidOutRow& row) { return model->index(row.row, column, row.parent); };
    QList<Cell> cells;
    int width = 0;
    // The widest advance is at least this.
    qreal atLeast = -1;
    for (const LaidOutRow& row : rows) {
        QString text;
        bool plain = false;
        if (row.plain != nullptr && row.plain->PlainCellText(column, text)) {
            plain = IsOneLineText(text);
        } else if (const QTreeWidgetItem* item = row.item) {
            plain = IsPlainTextCell([item, column](int role) { return item->data(column, role); }, text);
        } else {
            plain = IsPlainTextCell([cell = cellOf(row)](int role) { return cell.data(role); }, text);
        }
        if (!plain) {
            width = qMax(width, mView->sizeHintForIndex(cellOf(row)).width() + indentOf(row));
            continue;
        }
        // Shaping a text, or even finding it among the measured ones, costs more than adding
        // its characters' advances: a text that cannot come near the widest is left at that.
        qreal low = 0;
        qreal high = 0;
        qreal estimate = 0;
        bool measured = true;
        if (text.isEmpty()) {
            // nothing to measure
        } else if (Estimate(measures, metrics, text, estimate)) {
            const qreal slack = kEstimateSlack + slackPerChar * text.size();
            low = estimate - slack;
            high = estimate + slack;
            measured = false;
        } else {
            low = high = Advance(measures, metrics, text);
        }
        low += indentOf(row);
        high += indentOf(row);
        if (high < atLeast - kContentSlack)
            continue;
        atLeast = qMax(atLeast, low);
        cells.append({text, &row, low, high, measured});
    }
    // The texts that may be the widest, measured.
    qreal widest = -1;
    for (Cell& cell : cells) {
        if (cell.high < atLeast - kContentSlack)
            continue;
        if (!cell.measured) {
            cell.low = cell.high = Advance(measures, metrics, cell.text) + indentOf(*cell.row);
            cell.measured = true;
        }
        widest = qMax(widest, cell.high);
    }
    // The delegate measures the first cell of each advance that may be the widest: plain cells
    // of one column whose texts advance alike are laid out alike (prices of as many digits).
    QList<qreal> asked;
    for (const Cell& cell : std::as_const(cells)) {
        if (!cell.measured || cell.high < widest - kContentSlack || asked.contains(cell.high))
            continue;
        asked.append(cell.high);
        width = qMax(width, mView->sizeHintForIndex(cellOf(*cell.row)).width() + indentOf(*cell.row));
    }
    return width;
}
