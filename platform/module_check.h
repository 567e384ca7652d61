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
bool checkModuleFile(const std::string& path, std::string_view stamp, std::string& why);

}  // namespace eng
