#pragma once

#include "editor/common/DocumentPage.h"

class DTreasure;

// The base of the treasure window's pages.
using TreasureEditorFrame = DocumentPage<DTreasure, 6>;
