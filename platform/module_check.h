#pragma once
#include <string>
#include <string_view>

namespace eng {

// Checks a module file before the dynamic loader maps it: a damaged or cut
// short file would otherwise crash the game (SIGBUS) when its missing pages
// are touched. Accepts a regular ELF file of this machine's kind whose
// segments and section table all lie inside the file and that carries
// `stamp` (the module and the game are from one build). False with the
// reason otherwise.
// The stamp is followed by " sum=" and 16 hex digits: a checksum of what the
// loader maps, so one changed byte of the module is caught before loading.
bool checkModuleFile(const std::string& path, std::string_view stamp, std::string& why);

// The build's last step for the module: writes its checksum after `stamp`.
bool writeModuleSum(const std::string& path, std::string_view stamp, std::string& why);

}  // namespace eng
