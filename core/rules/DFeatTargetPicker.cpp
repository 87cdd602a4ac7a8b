/*
 * Holds the registered picker in a file-level pointer; destroying that picker clears it, so
 * Registered then returns null.
 */
#include "core/rules/DFeatTargetPicker.h"

namespace {
DFeatTargetPicker* gPicker = nullptr;
}

DFeatTargetPicker::~DFeatTargetPicker()
{
    if (gPicker == this)
        gPicker = nullptr;
}

void DFeatTargetPicker::Register(DFeatTargetPicker* picker) { gPicker = picker; }

DFeatTargetPicker* DFeatTargetPicker::Registered() { return gPicker; }
