/*
 * Copies colour roles between one group of a given palette and the Active group of the internal
 * palette, which serves as storage for a single group.
 */
#include "System/UIColorGroup.h"

UIColorGroup::UIColorGroup(const QPalette& palette, QPalette::ColorGroup group)
{
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = QPalette::ColorRole(role);
        // NoRole is skipped in both directions of copying.
        if (r == QPalette::NoRole)
            continue;
        mRoles.setBrush(QPalette::Active, r, palette.brush(group, r));
    }
}

void UIColorGroup::applyTo(QPalette& palette, QPalette::ColorGroup group) const
{
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = QPalette::ColorRole(role);
        if (r == QPalette::NoRole)
            continue;
        palette.setBrush(group, r, mRoles.brush(QPalette::Active, r));
    }
}
