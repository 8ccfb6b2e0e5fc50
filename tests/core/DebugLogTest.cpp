/*
 * A single check that the heap passes Debug::IsHeapValid.
 */
#include <gtest/gtest.h>

#include "Debug.h"

TEST(DebugLog, Placeholder) { EXPECT_TRUE(Debug::IsHeapValid()); }
