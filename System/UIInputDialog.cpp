/*
 * Asks for a whole number, either through the hook kept in a function-local static or, when none
 * is set, through the toolkit's input box; SetHook swaps that hook.
 */
#include "System/UIInputDialog.h"

#include <QInputDialog>
#include <algorithm>

namespace {
UIInputDialog::Hook& currentInputHook()
{
    static UIInputDialog::Hook hook;
    return hook;
}
}

void UIInputDialog::SetHook(Hook hook) { currentInputHook() = std::move(hook); }

int UIInputDialog::getInt(QWidget* parent, const QString& caption, const QString& label, int value, int minimum, int maximum,
                          int step, bool* ok)
{
    if (currentInputHook()) {
        // A cancelled answer gives back the caller's value; a maximum below the minimum counts as
        // the minimum, so range 5 to 3 with answer 9 gives 5.
        const Answer answer = currentInputHook()(Request{parent, caption, label, value, minimum, maximum, step});
        if (ok != nullptr)
            *ok = answer.ok;
        // A hook answers as the box would: within the range.
        return answer.ok ? std::clamp(answer.value, minimum, std::max(minimum, maximum)) : value;
    }
    return QInputDialog::getInt(parent, caption, label, value, minimum, maximum, step, ok);
}
