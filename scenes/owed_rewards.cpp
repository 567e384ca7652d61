// Victory rewards a win still owes when the map is entered: the victory
// screen never came (the game was killed or quit, or the board was left
// by back and exit). Paid here, once, with a line on the map.
#include <algorithm>
#include <string>

#include "map2/pm2_screens.h"
#include "maps/save_notice.h"
#include "platform/store.h"
#include "platform/strings.h"
#include "progress/param.h"
#include "progress/sat.h"
#include "screens/results.h"

namespace game {

void payOwedRewards() {
  auto& s = eng::store();
  const int campaign = s.getInt(kCampaignRewardOwed, 0);
  const int map2 = s.getInt(kMap2RewardOwed, 0);
  if (campaign <= 0 && map2 <= 0) return;
  // The loot bonus of the VIP level the record holds (a new run has not
  // computed it yet).
  vip::bonus();
  int64_t gems = 0, fish = 0;
  eng::StoreEvent event;  // the rewards and the settled debts together
  // A damaged or edited save may claim any number: a handful is paid.
  constexpr int kMostPaid = 10;
  for (int i = 0; i < std::min(campaign, kMostPaid); ++i) {
    int extra = 0;
    gems += static_cast<int64_t>(victoryReward(25, 35, 1.2, extra)) + extra;
    fish += static_cast<int64_t>(victoryReward(25, 45, 1.4, extra)) + extra;
  }
  for (int i = 0; i < std::min(map2, kMostPaid); ++i) {
    int extra = 0;
    gems += static_cast<int64_t>(pm2_youwin::draw(25, 35, 1.2, extra)) + extra;
    fish += static_cast<int64_t>(pm2_youwin::draw(25, 45, 1.4, extra)) + extra;
  }
  param::gem = satAdd(param::gem, gems);
  param::rib = satAdd(param::rib, fish);
  s.setInt("gem", param::gem);
  s.setInt("rib", param::rib);
  if (campaign != 0) s.setInt(kCampaignRewardOwed, 0);
  if (map2 != 0) s.setInt(kMap2RewardOwed, 0);
  const int wins = std::max(0, campaign) + std::max(0, map2);
  SaveNotice::tellReward(wins == 1 ? "The reward for your last win:" : "The rewards for your last wins:",
                         eng::numbered("+", sat(gems), " gems, ") + eng::numbered("+", sat(fish), " fish"));
}

}  // namespace game
