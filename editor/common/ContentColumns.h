#pragma once

#include "editor/editor_export.h"
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QStringView>
#include <QTimer>

#include <memory>
#include <vector>

class QFont;
class QFontMetricsF;
class QTreeView;
class QWidget;

// Whether a text shows as one line in the font of a list, measured as the delegate lays it out:
// no line break or other control character, nothing a fallback font might draw.
VALTOR_EDITOR_EXPORT bool IsOneLineText(QStringView text);

// Columns of a tree view as wide as QHeaderView::ResizeToContents makes them: the widest of
// the rows laid out (shown, their parents expanded) or the header's own hint, within the
// header's bounds. Qt measures every row through the view's delegate, laying its text out,
// whenever the view's geometry changes; this bounds each plain cell's text by its characters'
// and their pairs' advances, measures by the font's metrics only the distinct texts that may
// be the widest, and asks the delegate only about the widest of them and about
// cells of another kind (an icon, a check box, a font of their own, more than one line), so the
// widths are the delegate's. The columns are fixed for the user, as sized-to-contents ones are.
class VALTOR_EDITOR_EXPORT ContentColumns : public QObject
{
public:
    explicit ContentColumns(QTreeView* view);

    // The columns to size; sizes them at the next Fit or when the event loop comes back.
    void SetColumns(const QList<int>& columns);
    // The column naming the rows: as wide as its texts and, where the view has room beside
    // the other columns, as wide as that room, as a stretched column is. Not a stretched last
    // section's: the view no longer stretches its last one.
    void SetNameColumn(int column);
    // The view asks for the room its columns need: its least width is their widths (the name
    // column's its texts', not the room it fills), its frame and a vertical scroll bar, never
    // less than the least width it had. On a page of a window's page view it is no wider than
    // that view can be on its screen (a page wider than the view scrolls); elsewhere no wider
    // than half the screen (two such lists still fit side by side) or, shown, than leaves the
    // rest of its window on the screen. A window laid out around it widens for its texts; a
    // list capped scrolls sideways.
    void SetWidthToColumns();
    // Sizes the columns now when a row, a text or the font changed since the last time.
    void Fit();
    // Sizes them now whatever changed.
    void FitNow();
    // Sizes the columns of every list within widget whose rows or texts changed, now rather
    // than when the event loop comes back: a hidden page measured for its window.
    static void FitWithin(QWidget* widget);

    // The usual list: the name column (the first) fills the room the others, sized to their
    // texts, leave; all fixed for the user.
    static ContentColumns* NamesFirst(QTreeView* view);
    // The same, the view as wide as its columns' texts: nothing of a row is out of sight.
    static ContentColumns* NamesFirstWhole(QTreeView* view);

    // A row the columns measure (the source's own).
    struct LaidOutRow;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Changed();
    // tree: the column is the one the view indents its rows in.
    int ContentWidth(int column, const std::vector<LaidOutRow>& rows, bool tree) const;
    // The name column's width from its texts' width and the room the others leave.
    void FillNameColumn();
    // The view's least width from its columns, when it asks for their room.
    void FitViewWidth();
    // What is known of the font's advances: shared by every view showing that font.
    struct FontMeasures;
    FontMeasures& MeasuresOf(const QFont& font) const;
    // The font's advance of a text as the delegate lays it out, measured once.
    static qreal Advance(FontMeasures& measures, const QFontMetricsF& metrics, const QString& text);
    // A printable ASCII text's advance from its characters' advances, each pair of neighbours
    // corrected by what shaping the pair alone changes, each measured once; false for other
    // texts.
    static bool Estimate(FontMeasures& measures, const QFontMetricsF& metrics, const QString& text, qreal& estimate);

    QTreeView* mView;
    QList<int> mColumns;
    // The measures of the font the columns were last sized in; looked up again when the font
    // or the style changes.
    mutable std::shared_ptr<FontMeasures> mMeasures;
    QTimer mDelay;
    bool mChanged = true;
    int mNameColumn = -1;
    // Sizes every column but the name column, the columns the list has at each fit.
    bool mAllOthers = false;
    // The name column's texts' width at the last fit.
    int mNameContent = -1;
    // The view's own least width, when it asks for its columns' room; -1 when it does not.
    int mLeastWidth = -1;
};
