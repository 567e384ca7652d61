// The browser's half of moving progress between devices: the keyboard (a
// hidden text field on the page), and progress files (a download, a file
// picker). The page side is transfer.js.
#include <emscripten.h>

#include <string>

#include "platform/engine.h"
#include "platform/web/web_backend.h"

// clang-format off
EM_JS(void, pw_text_input, (int on), { Module.paw.transfer.textInput(on !== 0); });
EM_JS(void, pw_save_file, (const char* name, const char* text, int len), {
  Module.paw.transfer.saveFile(UTF8ToString(name), UTF8ToString(text, len));
});
EM_JS(int, pw_pick_file, (), { return Module.paw.transfer.pickFile() ? 1 : 0; });
EM_JS(int, pw_copy_text, (const char* text, int len), {
  return Module.paw.transfer.copyText(UTF8ToString(text, len)) ? 1 : 0;
});
// clang-format on

namespace eng {

void WebBackend::textInput(bool on) { pw_text_input(on ? 1 : 0); }

bool WebBackend::saveFile(const std::string& name, const std::string& text) {
  pw_save_file(name.c_str(), text.data(), static_cast<int>(text.size()));
  return true;
}

bool WebBackend::pickFile() { return pw_pick_file() != 0; }

bool WebBackend::copyText(const std::string& text) {
  return pw_copy_text(text.data(), static_cast<int>(text.size())) != 0;
}

}  // namespace eng

extern "C" {

// What the page's text field or file picker gave: kind is Engine::Typed's
// (0 characters, 1 Backspace, 2 Enter, 3 a file's text).
EMSCRIPTEN_KEEPALIVE void pawweb_typed(int kind, const char* text, int len) {
  eng::Engine* e = eng::engineOrNull();
  if (!e || kind < 0 || kind > eng::Engine::Typed::File || len < 0) return;
  e->type(static_cast<eng::Engine::Typed::Kind>(kind), std::string(text, static_cast<size_t>(len)));
}

}  // extern "C"
