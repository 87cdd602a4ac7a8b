#pragma once

#include "editor/editor_export.h"
#include <QList>
#include <QUuid>

class DCharacter;
class DItemInfo;
class DMagicSpecialAbility;

// The set-up of a pick-type choice, shared by the single-choice and multi-choice pickers.
// The opener builds it on its stack and sets only the fields its pick type reads.
struct VALTOR_EDITOR_EXPORT DPickTargetValues
{
    int pickType = 0;
    // The custom magic item (single picker 0), the wondrous item (single picker 2, multi 3).
    DItemInfo* item = nullptr;
    DMagicSpecialAbility* specialAbility = nullptr;
    DCharacter* character = nullptr;
    // Candidate classes of a bonus caster level; the dynamic feature group first for the
    // multi picker's feature choice.
    QList<QUuid> guids;
    int count = 0;
};
