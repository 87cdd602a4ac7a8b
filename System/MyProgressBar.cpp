/*
 * A framed progress bar that keeps its value clamped to its range and draws the filled share
 * either as a solid bar or as a row of blocks, with optional text built from a format string.
 * Setters clamp the value, then schedule a repaint through valueChange or update. paintEvent picks
 * the drawing path by style, and part() turns the value into a share of any length. drawSolid and
 * drawBlocks leave the last filled rectangle in mBarRect, which drawText reads to redraw the text
 * over the filled area.
 */
#include "System/MyProgressBar.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

MyProgressBar::MyProgressBar(QWidget* parent, const char* name) : QFrame(parent) { init(name); }

MyProgressBar::MyProgressBar(Orientation orientation, QWidget* parent, const char* name)
    : QFrame(parent), mOrientation(orientation)
{
    init(name);
}

// A maximum below the minimum is raised to it, and the value is clamped into the range: (10, 5,
// 20) gives range 10..10 and value 10.
MyProgressBar::MyProgressBar(int minValue, int maxValue, int value, Orientation orientation, QWidget* parent, const char* name)
    : QFrame(parent),
      mMinValue(minValue),
      mMaxValue(std::max(minValue, maxValue)),
      mValue(std::clamp(value, minValue, std::max(minValue, maxValue))),
      mOrientation(orientation)
{
    init(name);
}

MyProgressBar::~MyProgressBar() { delete mBarPixmap; }

void MyProgressBar::init(const char* name)
{
    if (name != nullptr)
        setObjectName(QString::fromUtf8(name));
    mFormat = QStringLiteral("%p%");
    mBarStyle = Solid;
    mBarColor = palette().color(QPalette::Highlight);
    mBarTextColor = palette().color(QPalette::HighlightedText);
    mTextColor = palette().color(QPalette::Text);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    mTextEnabled = true;

    // The current background brush is copied into Base for all three colour groups, so the
    // background looks the same when the window is inactive or disabled.
    QPalette pal = palette();
    const QBrush background = pal.brush(backgroundRole());
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setBrush(group, QPalette::Base, background);
    setPalette(pal);
    applyFrameStyle();
}

void MyProgressBar::applyFrameStyle() { setFrameStyle(QFrame::WinPanel | QFrame::Sunken); }

// Max is raised to keep it at least min: with range 0..100, setMinValue(150) gives 150..150.
void MyProgressBar::setMinValue(int minValue) { setRange(minValue, std::max(minValue, mMaxValue)); }

// Min is lowered when needed: with range 50..100, setMaxValue(20) gives 20..20.
void MyProgressBar::setMaxValue(int maxValue) { setRange(std::min(mMinValue, maxValue), maxValue); }

void MyProgressBar::setRange(int minValue, int maxValue)
{
    mMinValue = minValue;
    mMaxValue = std::max(minValue, maxValue);
    // The value is pulled into the new range, and a repaint is asked for even when nothing
    // changed.
    mValue = std::clamp(mValue, mMinValue, mMaxValue);
    valueChange();
}

void MyProgressBar::setSteps(int lineStep, int pageStep)
{
    mLineStep = lineStep;
    mPageStep = pageStep;
}

void MyProgressBar::setValue(int value)
{
    const int bounded = std::clamp(value, mMinValue, mMaxValue);
    // A value that is unchanged after clamping asks for no repaint.
    if (bounded == mValue)
        return;
    mValue = bounded;
    valueChange();
}

void MyProgressBar::advance(int steps) { setValue(mValue + steps); }

void MyProgressBar::valueChange() { update(contentsRect()); }

void MyProgressBar::setBarPixmap(const QPixmap& pixmap)
{
    if (pixmap.isNull())
        return;
    delete mBarPixmap;
    // The bar keeps its own copy of the pixmap; a null pixmap is ignored and leaves the previous
    // texture in place.
    mBarPixmap = new QPixmap(pixmap);
    update();
}

void MyProgressBar::setBarColor(const QColor& color)
{
    mBarColor = color;
    // A new colour drops any texture, so the solid colour shows.
    delete mBarPixmap;
    mBarPixmap = nullptr;
    update();
}

void MyProgressBar::setBarStyle(BarStyle style)
{
    if (style == mBarStyle)
        return;
    mBarStyle = style;
    update();
}

void MyProgressBar::setOrientation(Orientation orientation)
{
    if (orientation == mOrientation)
        return;
    mOrientation = orientation;
    // Orientation decides which side sizeHint and sizePolicy fix, so the layout is told to ask
    // again.
    updateGeometry();
    update();
}

QSize MyProgressBar::sizeHint() const
{
    // Starts from the current size and fixes only the thickness, at 24 pixels.
    QSize hint = size();
    if (mOrientation != Horizontal)
        hint.setWidth(24);
    else
        hint.setHeight(24);
    return hint;
}

QSizePolicy MyProgressBar::sizePolicy() const
{
    if (mOrientation != Horizontal)
        return QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Scales n by the value's position in the range, rounding down: range 0..200, value 50, n 100
// gives 25. An empty range gives 0.
int MyProgressBar::part(int n) const
{
    if (mMaxValue == mMinValue)
        return 0;
    // 64 bits: n times a wide range would overflow an int.
    return int(qint64(n) * (qint64(mValue) - mMinValue) / (qint64(mMaxValue) - mMinValue));
}

QString MyProgressBar::text() const
{
    QString text = mFormat;
    // With value 30 in 0..60, the default "%p%" shows 50%.
    text.replace(QLatin1String("%p"), QString::number(part(100)));
    text.replace(QLatin1String("%v"), QString::number(mValue));
    text.replace(QLatin1String("%m"), QString::number(mMaxValue));
    return text;
}

void MyProgressBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange) {
        applyFrameStyle();
        update();
    } else if (event->type() == QEvent::PaletteChange) {
        // A palette change refreshes all three colours from the new palette, replacing a colour
        // set earlier by setBarColor.
        mBarColor = palette().color(QPalette::Highlight);
        mBarTextColor = palette().color(QPalette::HighlightedText);
        mTextColor = palette().color(QPalette::Text);
    }
    QFrame::changeEvent(event);
}

void MyProgressBar::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect r = contentsRect();

    QBrush bar(mBarColor, Qt::SolidPattern);
    if (mBarPixmap != nullptr)
        bar.setTexture(*mBarPixmap);
    const QBrush& own = palette().brush(backgroundRole());
    // A solid copy of the widget's own background, with its texture carried over when it has one.
    QBrush background(own.color(), Qt::SolidPattern);
    if (!own.texture().isNull())
        background.setTexture(own.texture());

    if (mBarStyle == Blocked)
        drawBlocks(painter, r, bar, background);
    else
        drawSolid(painter, r, bar, background);

    // The Blocked style shows no text.
    if (mTextEnabled && mBarStyle != Blocked)
        drawText(painter, r);
}

void MyProgressBar::drawSolid(QPainter& painter, const QRect& r, const QBrush& bar, const QBrush& background)
{
    mBarRect = r;
    QRect empty = r;
    if (mOrientation == Horizontal) {
        // Horizontal fill grows from the left: contents 200 wide at 25% give a 50-pixel bar, and
        // the empty part starts just right of it.
        mBarRect.setWidth(part(r.width()));
        empty.setLeft(mBarRect.right() + 1);
    } else {
        // Vertical fill grows upward from the bottom edge.
        mBarRect.setTop(r.bottom() - part(r.height()) + 1);
        empty.setBottom(mBarRect.top() - 1);
    }

    // A patterned background continues the parent's pattern rather than restarting here.
    if (!background.texture().isNull() && !isWindow())
        painter.setBrushOrigin(-pos());
    if (empty.isValid())
        painter.fillRect(empty, background);
    // The bar's texture starts at the contents' top-left corner.
    painter.setBrushOrigin(r.topLeft());
    if (mBarRect.isValid())
        painter.fillRect(mBarRect, bar);
}

void MyProgressBar::drawBlocks(QPainter& painter, const QRect& r, const QBrush& bar, const QBrush& background)
{
    painter.setClipRect(QRect(r.x() + 2, r.y() + 2, r.width() - 2, r.height() - 2));
    int blockWidth = 0;
    int blockHeight = 0;
    int places = 0;
    if (mOrientation == Horizontal) {
        blockHeight = std::max(1, r.height() - 4);
        // Blocks are two thirds as wide as tall, with 2-pixel gaps. For contents of 100 by 20, the
        // blocks are 10 by 16 and places = 98 / 12 + 1 = 9. The ninth block starts at 98 and is
        // cut by the clip.
        blockWidth = std::max(1, int(blockHeight * 0.67));
        places = (r.width() - 2) / (blockWidth + 2) + 1;
    } else {
        blockWidth = std::max(1, r.width() - 4);
        blockHeight = std::max(1, int(blockWidth * 0.67));
        places = (r.height() - 2) / (blockHeight + 2) + 1;
    }

    auto blockAt = [&](int index) {
        if (mOrientation == Horizontal)
            return QRect(r.left() + 2 + index * (blockWidth + 2), r.top() + 2, blockWidth, blockHeight);
        const int bottom = r.bottom() - 2 - index * (blockHeight + 2);
        return QRect(r.left() + 2, bottom - blockHeight + 1, blockWidth, blockHeight);
    };

    // Only whole blocks are filled, rounding down: 9 places at 50% fill 4.
    const int filled = part(places);
    for (int i = 0; i < filled; ++i) {
        // mBarRect ends up as the last filled block.
        mBarRect = blockAt(i);
        painter.setBrushOrigin(mBarRect.topLeft());
        painter.fillRect(mBarRect, bar);
    }
    if (filled < places) {
        QRect empty = r;
        // The empty area starts where the first unfilled block would stand.
        const QRect next = blockAt(filled);
        if (mOrientation == Horizontal)
            empty.setLeft(next.left());
        else
            empty.setBottom(next.bottom());
        if (!empty.isNull() && empty.isValid()) {
            painter.setBrushOrigin(QPoint());
            painter.fillRect(empty, background);
        }
    }
    // Clipping is turned off so the clip does not outlast the block drawing.
    painter.setClipping(false);
}

void MyProgressBar::drawText(QPainter& painter, const QRect& r)
{
    const QString shown = text();
    painter.setPen(mTextColor);
    painter.drawText(r, Qt::AlignCenter, shown);
    // The text is drawn twice: first in the text colour over the whole bar, then clipped to the
    // filled rectangle in the highlighted-text colour. Each part of the text then contrasts with
    // what lies behind it.
    if (mBarRect.isValid()) {
        painter.save();
        painter.setClipRect(mBarRect);
        painter.setPen(mBarTextColor);
        painter.drawText(r, Qt::AlignCenter, shown);
        painter.restore();
    }
}
