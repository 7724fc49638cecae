// lightsource-type-keys: a keyboard for the desktop tests on compositors
// that take keys from a client (sway). It joins the compositor as a virtual
// keyboard with the standard us/evdev keymap, so that native Wayland and
// XWayland clients alike read its keys as a real keyboard's. Each line on
// standard input names one chord ("F11", "alt+Return", "Escape"); its keys
// go down in order and up in reverse, and "sent" on standard output says
// the compositor has taken them.
//
//   lightsource-type-keys < chords
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// The two interfaces of the virtual-keyboard protocol (unstable v1), from
// its message definitions: the manager's one request makes a keyboard for
// a seat; the keyboard takes a keymap, keys, modifier state and its end.
extern const wl_interface g_keyboardInterface;
const wl_interface* g_createTypes[] = {&wl_seat_interface, &g_keyboardInterface};
const wl_interface* g_noTypes[] = {nullptr, nullptr, nullptr, nullptr};
const wl_message g_managerRequests[] = {{"create_virtual_keyboard", "on", g_createTypes}};
const wl_interface g_managerInterface = {"zwp_virtual_keyboard_manager_v1", 1, 1, g_managerRequests, 0, nullptr};
const wl_message g_keyboardRequests[] = {
    {"keymap", "uhu", g_noTypes},
    {"key", "uuu", g_noTypes},
    {"modifiers", "uuuu", g_noTypes},
    {"destroy", "", g_noTypes},
};
const wl_interface g_keyboardInterface = {"zwp_virtual_keyboard_v1", 1, 4, g_keyboardRequests, 0, nullptr};
enum : uint32_t { kKeymap = 0, kKey = 1, kModifiers = 2 };
constexpr uint32_t kKeymapXkbV1 = 1;  // wl_keyboard's keymap format
constexpr int kEvdevOffset = 8;       // xkb keycodes are evdev codes plus 8

wl_seat* g_seat = nullptr;
wl_proxy* g_manager = nullptr;

void AddGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (std::strcmp(interface, "wl_seat") == 0 && g_seat == nullptr) {
    g_seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  } else if (std::strcmp(interface, g_managerInterface.name) == 0) {
    g_manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &g_managerInterface, 1));
  }
}
void RemoveGlobal(void*, wl_registry*, uint32_t) {}
const wl_registry_listener g_registryListener = {AddGlobal, RemoveGlobal};

uint32_t NowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return uint32_t(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

// Evdev key codes by the names xdotool gives them.
struct KeyName {
  const char* name;
  uint32_t code;
};
const KeyName g_keyNames[] = {
    {"Escape", 1}, {"Return", 28}, {"space", 57}, {"Tab", 15}, {"F4", 62},
    {"F11", 87},   {"F12", 88},    {"alt", 56},   {"ctrl", 29}, {"shift", 42},
    {"super", 125},
};

bool ParseChord(const std::string& chord, std::vector<uint32_t>* codes) {
  size_t start = 0;
  while (start <= chord.size()) {
    size_t end = chord.find('+', start);
    if (end == std::string::npos) end = chord.size();
    std::string part = chord.substr(start, end - start);
    bool found = false;
    for (const KeyName& key : g_keyNames) {
      if (part == key.name) {
        codes->push_back(key.code);
        found = true;
      }
    }
    if (!found) return false;
    start = end + 1;
  }
  return !codes->empty();
}

void SendKey(wl_proxy* keyboard, xkb_state* state, uint32_t code, bool down) {
  wl_proxy_marshal_flags(keyboard, kKey, nullptr, 1, 0, NowMs(), code, down ? 1u : 0u);
  xkb_state_update_key(state, code + kEvdevOffset, down ? XKB_KEY_DOWN : XKB_KEY_UP);
  wl_proxy_marshal_flags(keyboard, kModifiers, nullptr, 1, 0,
                         xkb_state_serialize_mods(state, XKB_STATE_MODS_DEPRESSED),
                         xkb_state_serialize_mods(state, XKB_STATE_MODS_LATCHED),
                         xkb_state_serialize_mods(state, XKB_STATE_MODS_LOCKED),
                         xkb_state_serialize_layout(state, XKB_STATE_LAYOUT_EFFECTIVE));
}

void Pause(int ms) {
  timespec pause = {ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&pause, nullptr);
}

int Fail(const char* what) {
  std::fprintf(stderr, "lightsource-type-keys: %s\n", what);
  return 1;
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return Fail("no Wayland display (WAYLAND_DISPLAY)");
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &g_registryListener, nullptr);
  wl_display_roundtrip(display);
  if (g_seat == nullptr) return Fail("the compositor has no seat");
  if (g_manager == nullptr) return Fail("the compositor offers no virtual keyboards");

  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
  xkb_keymap* keymap = context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
  if (keymap == nullptr) return Fail("the us/evdev keymap cannot be compiled");
  xkb_state* state = xkb_state_new(keymap);
  char* text = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
  size_t size = std::strlen(text) + 1;  // the compositor maps it with its NUL
  int fd = memfd_create("lightsource-keymap", MFD_CLOEXEC);
  if (fd < 0 || write(fd, text, size) != ssize_t(size)) return Fail("the keymap cannot be handed over");

  wl_proxy* keyboard = wl_proxy_marshal_flags(g_manager, 0, &g_keyboardInterface, 1, 0, g_seat, nullptr);
  wl_proxy_marshal_flags(keyboard, kKeymap, nullptr, 1, 0, kKeymapXkbV1, fd, uint32_t(size));
  if (wl_display_roundtrip(display) < 0) return Fail("the compositor refused the keyboard");
  // Clients learn of the new keyboard's keymap only when a key of it first
  // reaches them; a key sent at once can overtake that and be lost.
  Pause(300);
  std::printf("ready\n");
  std::fflush(stdout);

  char line[256];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    std::string chord(line);
    while (!chord.empty() && (chord.back() == '\n' || chord.back() == '\r')) chord.pop_back();
    std::vector<uint32_t> codes;
    if (!ParseChord(chord, &codes)) {
      std::printf("unknown chord %s\n", chord.c_str());
      std::fflush(stdout);
      continue;
    }
    for (uint32_t code : codes) SendKey(keyboard, state, code, true);
    wl_display_flush(display);
    Pause(30);  // a quick tap, held briefly as a finger holds it
    for (size_t i = codes.size(); i-- > 0;) SendKey(keyboard, state, codes[i], false);
    if (wl_display_roundtrip(display) < 0) return Fail("the compositor went away");
    std::printf("sent\n");
    std::fflush(stdout);
  }
  wl_proxy_marshal_flags(keyboard, 3, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
  wl_display_roundtrip(display);
  wl_display_disconnect(display);
  return 0;
}
