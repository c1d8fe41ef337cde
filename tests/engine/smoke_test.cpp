/*
 * Calls round_even once and checks that the tie 2.5 goes to the even 2.
 */
#include <gtest/gtest.h>
#include "engine/gmath.h"
TEST(Smoke, RoundHalfToEven) { EXPECT_EQ(hvx::round_even(2.5), 2); }
