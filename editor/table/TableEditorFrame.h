#pragma once

#include "editor/common/DocumentPage.h"

class DTable;

// The base of the table window's pages.
using TableEditorFrame = DocumentPage<DTable, 14>;
