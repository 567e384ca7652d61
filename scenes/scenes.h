#pragma once

namespace game {
void buildMainScene();
void buildPlay333Scene();
}  // namespace game
