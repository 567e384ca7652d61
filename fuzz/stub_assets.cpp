// The parser needs no pictures.
#include <string_view>
namespace eng {
std::string_view assetData(std::string_view) { return {}; }
}  // namespace eng
