#pragma once

#include "System/FCContainers.h"

#include <QUuid>

// Order of GUIDs in the chosen records' sets: that of their braced lowercase text, which the
// map key order gives field by field without building the text.
inline bool GuidTextLess(const QUuid& a, const QUuid& b) { return FCKeyLess<QUuid>()(a, b); }

// -1, 0 or 1 as a's braced text sorts before, with or after b's.
inline int GuidTextCompare(const QUuid& a, const QUuid& b)
{
    if (GuidTextLess(a, b))
        return -1;
    return GuidTextLess(b, a) ? 1 : 0;
}
