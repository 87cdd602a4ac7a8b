#pragma once

#include "editor/editor_export.h"

class MagicItemGenerator;

// What every level page of the magic item dialog is: the dialog creates the page and hands
// itself over; the page then builds or reads the working item's record.
class VALTOR_EDITOR_EXPORT MagicItemLayout
{
public:
    MagicItemLayout() = default;
    virtual ~MagicItemLayout() = default;
    MagicItemLayout(const MagicItemLayout&) = delete;
    MagicItemLayout& operator=(const MagicItemLayout&) = delete;

    // Pages override it and call this first.
    virtual void SetGenerator(MagicItemGenerator* generator) { mGenerator = generator; }

protected:
    MagicItemGenerator* mGenerator = nullptr;
};
