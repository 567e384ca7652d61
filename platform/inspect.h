/*
 * Registers variables under names and reads them back as text; registering a name again replaces
 * its reader.
 */
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Public statics that scripts may read with `field CLASS.FIELD`.
void inspectInt(std::string name, const int* p);
void inspectBool(std::string name, const bool* p);
void inspectFloat(std::string name, const float* p);
// `p` must stay valid for `n` ints at every later read.
void inspectArray(std::string name, const int* p, int n);
void inspectList(std::string name, const std::vector<int>* p);
void inspectCustom(std::string name, std::function<std::string()> f);
std::optional<std::string> inspectRead(std::string_view name);
// In ascending order of name.
std::vector<std::string> inspectNames();

}  // namespace eng
