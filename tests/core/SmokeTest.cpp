/*
 * Passes whenever the test program compiles and links with this header.
 */
#include "core/Game.h"
#include <gtest/gtest.h>
TEST(Smoke, Builds) { SUCCEED(); }
