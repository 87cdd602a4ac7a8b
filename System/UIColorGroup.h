#pragma once

#include "System/system_export.h"
#include <QColor>
#include <QPalette>

// One colour group of a palette plus the two colours the item states need: the
// unusable colour (rows the character may not take) and the error colour.
class VALTOR_SYSTEM_EXPORT UIColorGroup
{
public:
    UIColorGroup() = default;
    // Copies one group of the palette; both extra colours stay invalid.
    explicit UIColorGroup(const QPalette& palette, QPalette::ColorGroup group = QPalette::Active);

    const QBrush& brush(QPalette::ColorRole role) const { return mRoles.brush(QPalette::Active, role); }
    const QColor& color(QPalette::ColorRole role) const { return mRoles.color(QPalette::Active, role); }
    void setBrush(QPalette::ColorRole role, const QBrush& brush) { mRoles.setBrush(QPalette::Active, role, brush); }
    void setColor(QPalette::ColorRole role, const QColor& color) { mRoles.setColor(QPalette::Active, role, color); }

    // Writes every role of this group into one group of the palette.
    void applyTo(QPalette& palette, QPalette::ColorGroup group) const;

    QColor& unusableColor() { return mUnusable; }
    const QColor& unusableColor() const { return mUnusable; }
    void setUnusableColor(const QColor& color) { mUnusable = color; }
    QColor& errorColor() { return mError; }
    const QColor& errorColor() const { return mError; }
    void setErrorColor(const QColor& color) { mError = color; }

private:
    QPalette mRoles;
    QColor mUnusable;
    QColor mError;
};
