/*
 * Declares a frame-based progress widget whose state is a value between a minimum and a maximum,
 * with a line step and a page step, and whose look comes from the bar style, orientation, colours,
 * an optional pixmap and a text format. setValue and advance are slots, so a signal can drive the
 * bar directly. Painting is split into solid, blocked and text helpers, and barRect keeps the
 * rectangle of the last drawing.
 */
#pragma once

#include "System/system_export.h"
#include <QColor>
#include <QFrame>
#include <QRect>
#include <QString>

class QPainter;
class QPixmap;

// A framed progress bar: a solid bar or a row of blocks filled in proportion to the
// value, with a text made from a format ("%p" percent, "%v" value, "%m" maximum).
class VALTOR_SYSTEM_EXPORT MyProgressBar : public QFrame
{
    Q_OBJECT

public:
    enum BarStyle { Solid = 0, Blocked = 1 };
    enum Orientation { Horizontal = 0, Vertical = 1 };

    explicit MyProgressBar(QWidget* parent = nullptr, const char* name = nullptr);
    MyProgressBar(Orientation orientation, QWidget* parent = nullptr, const char* name = nullptr);
    MyProgressBar(int minValue, int maxValue, int value, Orientation orientation, QWidget* parent = nullptr,
                  const char* name = nullptr);
    ~MyProgressBar() override;

    // Range control.
    int minValue() const { return mMinValue; }
    int maxValue() const { return mMaxValue; }
    int value() const { return mValue; }
    int lineStep() const { return mLineStep; }
    int pageStep() const { return mPageStep; }
    void setMinValue(int minValue);
    void setMaxValue(int maxValue);
    void setRange(int minValue, int maxValue);
    void setSteps(int lineStep, int pageStep);

    void setBarPixmap(const QPixmap& pixmap);
    const QPixmap* barPixmap() const { return mBarPixmap; }
    void setBarColor(const QColor& color);
    const QColor& barColor() const { return mBarColor; }
    // setBarTextColor, setTextEnabled and setFormat only store their value and request no repaint
    // themselves.
    void setBarTextColor(const QColor& color) { mBarTextColor = color; }
    const QColor& barTextColor() const { return mBarTextColor; }
    // This class has no public setter for this colour.
    const QColor& textColor() const { return mTextColor; }
    void setBarStyle(BarStyle style);
    BarStyle barStyle() const { return mBarStyle; }
    void setOrientation(Orientation orientation);
    Orientation orientation() const { return mOrientation; }
    void setTextEnabled(bool enabled) { mTextEnabled = enabled; }
    bool textEnabled() const { return mTextEnabled; }
    void setFormat(const QString& format) { mFormat = format; }
    const QString& format() const { return mFormat; }

    // The text the bar writes over itself for the current value.
    QString text() const;
    // The filled rectangle (or last block) of the last drawing.
    const QRect& barRect() const { return mBarRect; }

    QSize sizeHint() const override;
    QSizePolicy sizePolicy() const;

public slots:
    void setValue(int value);
    void advance(int steps);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void init(const char* name);
    void applyFrameStyle();
    void valueChange();
    int part(int n) const;
    void drawSolid(QPainter& painter, const QRect& r, const QBrush& bar, const QBrush& background);
    void drawBlocks(QPainter& painter, const QRect& r, const QBrush& bar, const QBrush& background);
    void drawText(QPainter& painter, const QRect& r);

    // By default the range is 0 to 100, the value starts at 0, a line step is 1 and a page step is
    // 10.
    int mMinValue = 0;
    int mMaxValue = 100;
    int mLineStep = 1;
    int mPageStep = 10;
    int mValue = 0;

    // Held by pointer and null by default; barPixmap() returns the pointer unchanged, so callers
    // must allow for null.
    QPixmap* mBarPixmap = nullptr;
    QColor mBarColor;
    QColor mBarTextColor;
    QColor mTextColor;
    QRect mBarRect;
    BarStyle mBarStyle = Solid;
    Orientation mOrientation = Horizontal;
    bool mTextEnabled = true;
    QString mFormat;
};
