#include "platform/store.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// The parts of the store that are the same whichever file or database holds
// the save: the store in use, the values in memory, and the grouping of
// writes into events. The save itself is written by store.cpp (SQLite) or,
// in the browser, by platform/web/web_store.cpp (IndexedDB).
namespace eng {

namespace {
Store* g_store = nullptr;
// Who reacts to a script's `set`, by owner (the player record, the settings).
std::vector<std::pair<std::string, std::function<void(std::string_view, int)>>> g_setHooks;
}  // namespace

Store& store() {
  if (!g_store) {
    static Store fallback;
    fallback.openMemory();
    g_store = &fallback;
  }
  return *g_store;
}
void setStore(Store* s) { g_store = s; }
Store* storeOrNull() { return g_store; }

void addStoreSetHook(std::string_view owner, std::function<void(std::string_view, int)> f) {
  auto it = std::find_if(g_setHooks.begin(), g_setHooks.end(), [&](const auto& h) { return h.first == owner; });
  if (!f) {
    if (it != g_setHooks.end()) g_setHooks.erase(it);
  } else if (it != g_setHooks.end()) {
    it->second = std::move(f);
  } else {
    g_setHooks.emplace_back(std::string(owner), std::move(f));
  }
}
void storeSetByScript(std::string_view key, int value) {
  for (auto& h : g_setHooks) h.second(key, value);
}

StoreEvent::StoreEvent() { store().begin(); }
StoreEvent::~StoreEvent() { store().commit(); }

bool Store::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int Store::getInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void Store::setInt(std::string_view key, int value) {
  if (observer_) observer_(key, value);
  auto put = [&](std::map<std::string, int, std::less<>>& m) {
    auto it = m.find(key);
    if (it == m.end()) m.emplace(std::string(key), value);
    else it->second = value;
  };
  put(values_);
  put(pending_);
  if (depth_ == 0) flush();
}

std::vector<std::pair<std::string, int>> Store::all() const { return {values_.begin(), values_.end()}; }

void Store::begin() { ++depth_; }

void Store::commit() {
  if (depth_ == 0) return;
  if (--depth_ == 0) flush();
}

}  // namespace eng
