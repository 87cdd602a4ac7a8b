/*
 * Registers both test classes, each with FCObject as its first base and no second.
 */
#include "tests/system/TestObjects.h"

FC_IMPLEMENT_DYNAMIC(TestItem, "FCObject", nullptr)
FC_IMPLEMENT_DYNAMIC(TestBox, "FCObject", nullptr)
