// The two boards' states are two values: each name of a board refers into
// its own value, scripts read the same cells, and a reset puts every field
// back without dropping the lists' room.
#include <gtest/gtest.h>

#include <cstdio>
#include <string_view>

#include "board/tab3.h"
#include "board/twin.h"
#include "harness.h"
#include "practice/tab.h"

namespace {

TEST(ChainBoard, EachBoardsNamesReferIntoItsOwnValue) {
  test::Game g;
  game::tab3::resetStatics();
  game::tab::resetStatics();
  struct Case {
    const char* field;
    int* campaign;
    int* practice;
    int* campaignValue;
    int* practiceValue;
  } cases[] = {
      {"hod", &game::tab3::hod, &game::tab::hod, &game::tab3::board.hod, &game::tab::board.hod},
      {"dogH", &game::tab3::dogH, &game::tab::dogH, &game::tab3::board.dogH, &game::tab::board.dogH},
      {"pause", &game::tab3::pause, &game::tab::pause, &game::tab3::board.pause, &game::tab::board.pause},
      {"cat4who", &game::tab3::cat4who, &game::tab::cat4who, &game::tab3::board.cat4who, &game::tab::board.cat4who},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_EQ(c.campaign, c.campaignValue);
    EXPECT_EQ(c.practice, c.practiceValue);
    *c.campaign = 17;
    *c.practice = 4;
    EXPECT_EQ(g.field(std::string("tab3.") + c.field), "17");
    EXPECT_EQ(g.field(std::string("tab.") + c.field), "4");
  }
  game::tab3::xxx[33] = 1;
  EXPECT_EQ(game::tab::xxx[33], 0);
  EXPECT_EQ(&game::tab3::list, &game::tab3::board.list);
}

TEST(ChainBoard, ResetGivesTheStartingValuesAndKeepsTheListsRoom) {
  game::ChainBoard b;
  b.hod = 9;
  b.cat3who = 2;
  b.vsegoKotov = 0;
  b.ClickTable = false;
  b.xxx[88] = 2;
  b.v33[11] = {1, 2, 3};
  b.list.assign(40, 7);
  const size_t room = b.list.capacity();
  b.reset();
  EXPECT_EQ(b.hod, 0);
  EXPECT_EQ(b.cat3who, -1);
  EXPECT_EQ(b.cat4who, -1);
  EXPECT_EQ(b.vsegoKotov, 5);
  EXPECT_TRUE(b.ClickTable);
  EXPECT_EQ(b.xxx[88], 0);
  EXPECT_EQ(b.v33[11].x, 0.0f);
  EXPECT_TRUE(b.list.empty());
  EXPECT_EQ(b.list.capacity(), room);
}

}  // namespace

// Tile names are written by hand rather than by snprintf (every fall looks
// tiles up by name): they must read exactly as "%s%d" would, for any int.
TEST(ChainBoard, NumberedNamesReadAsPrintfWritesThem) {
  const int values[] = {0, 7, 10, 45, 88, 99, 100, 1000, -1, -45, 2147483647, -2147483647 - 1};
  for (const char* prefix : {"Clon", "rak", ""})
    for (int v : values) {
      char want[32];
      std::snprintf(want, sizeof want, "%s%d", prefix, v);
      EXPECT_EQ(std::string_view(game::twin::Numbered(prefix, v)), want);
    }
}
