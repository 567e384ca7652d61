/*
 * Loads the main scene and expects the store to list level 1.
 */
#include <gtest/gtest.h>

#include "tests/harness.h"

TEST(Smoke, MainSceneLoads) {
  test::Game g;
  g.engine().loadSceneNow("main");
  std::string out = g.run("tick 2\nstore");
  EXPECT_NE(out.find("store level=1"), std::string::npos) << out;
}
