// The scripted backend's displays, surfaces and refusals, and its driver
// dialog, which plays back the user's steps.
#include <map>
#include <mutex>

#include "platform/backend.h"
#include "platform/dialog_calls.h"
#include "platform/direct_draw_objects.h"
#include "platform/script/script_backend.h"
#include "platform/script/script_state.h"
#include "platform/window_registry.h"

namespace {

// Guarded by g_scriptLock.
std::vector<std::string> g_drivers = {"Primary Display"};
// Nonzero makes BackendDisplayCount answer -1, whatever g_drivers holds.
int g_failEnumeration = 0;
// Pitch in bytes, then the red, green and blue masks. The masks cover 5, 6 and 5 bits, so a pixel
// takes 2 bytes and a row of 640 bytes holds 320 of them. ResetScriptDirectDraw repeats these
// values; change both together.
SurfaceLayout g_layout = {640, 0xF800, 0x07E0, 0x001F};
std::map<std::string, int> g_refusals;  // calls left before refusing
// -1 while no display is taken, since 0 is a valid display number.
int g_takenDisplay = -1;
int g_flips = 0;
std::vector<uint8_t> g_lastFlipped;

// Played from the start by each dialog and not used up, so the same steps serve again until they
// are replaced or reset.
std::vector<ScriptDialogStep> g_dialogSteps;
int g_failDialog = 0;
int g_dialogCount = 0;
// The list's rows, text and data, as they stood before the first step of the latest dialog.
std::vector<std::pair<std::string, intptr_t>> g_dialogRows;

}  // namespace

int BackendDisplayCount() {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  return g_failEnumeration ? -1 : int(g_drivers.size());
}

const char* BackendDisplayName(int display) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  // The pointer leads into g_drivers and outlives the lock, so it holds only until
  // ScriptSetDrivers or ResetScriptDirectDraw replaces the list. A number out of range gives an
  // empty name.
  return display >= 0 && display < int(g_drivers.size()) ? g_drivers[size_t(display)].c_str() : "";
}

int BackendTakeDisplay(WindowRecord*, int display, int, int) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  g_takenDisplay = display;
  return 1;
}

void BackendReleaseDisplay(WindowRecord*) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  g_takenDisplay = -1;
}

void BackendSurfaceLayout(int, SurfaceLayout* layout) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  *layout = g_layout;
}

void BackendShowSurface(WindowRecord* window, const uint8_t* memory, int width, int height,
                        const SurfaceLayout& layout) {
  {
    // The block gives the lock back before BackendDraw, which takes g_scriptLock itself; a
    // std::mutex must not be locked twice by one thread.
    std::lock_guard<std::mutex> lock(g_scriptLock);
    ++g_flips;
    // Whole rows are kept, padding included: with a pitch of 640 and a height of 480 that is
    // 307200 bytes, whatever the width.
    g_lastFlipped.assign(memory, memory + size_t(layout.pitch) * size_t(height));
  }
  DibDraw draw;
  // When there is nothing to draw for this client size the canvas stays as it was, but the flip
  // has already been counted and kept.
  if (SurfaceDrawForClient(memory, width, height, layout, window->clientWidth.load(),
                           window->clientHeight.load(), &draw)) {
    BackendDraw(window, draw);
  }
}

int BackendRefuseCall(const char* name) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  // Looked up with find, so that asking about a name does not add it with a count of 0, which
  // would mean refusal.
  auto it = g_refusals.find(name);
  if (it == g_refusals.end()) return 0;
  if (it->second > 0) {
    // With a count of 2 the first two calls pass, leaving 1 and then 0; the third is refused. The
    // count then stays at 0, so later calls are refused too.
    --it->second;
    return 0;
  }
  return 1;
}

int BackendRunDialog(DialogRecord* dialog) {
  std::vector<ScriptDialogStep> steps;
  {
    std::lock_guard<std::mutex> lock(g_scriptLock);
    // A dialog made to fail is neither started nor counted, and the rows of the one before it are
    // kept.
    if (g_failDialog) return 0;
    ++g_dialogCount;
    // A copy, so that the steps run without the lock; a dialog call that came back into a locking
    // function here would otherwise hang.
    steps = g_dialogSteps;
  }
  StartDialog(dialog);
  {
    std::lock_guard<std::mutex> lock(g_scriptLock);
    g_dialogRows.clear();
    // Read after StartDialog, so that rows added during the start are in the record.
    for (const ListRow& row : dialog->list.rows) g_dialogRows.emplace_back(row.text, row.data);
  }
  for (const ScriptDialogStep& step : steps) {
    // Steps left over once the dialog has ended are dropped.
    if (dialog->ended) break;
    switch (step.action) {
      case kDialogClick:
        DialogClickRow(dialog, step.row);
        break;
      case kDialogDoubleClick:
        DialogDoubleClickRow(dialog, step.row);
        break;
      case kDialogOk:
        DialogCommand(dialog, IDOK, 0);
        break;
      case kDialogCancel:
        DialogCommand(dialog, IDCANCEL, 0);
        break;
      case kDialogEnter:
        DialogPressEnter(dialog);
        break;
      case kDialogEscape:
      case kDialogCloseBox:
        DialogPressEscape(dialog);
        break;
    }
  }
  // Steps that run out with the dialog still open are followed by one Escape, as there is no user
  // to wait for.
  if (!dialog->ended) DialogPressEscape(dialog);
  return 1;
}

void ScriptSetDrivers(const std::vector<std::string>& descriptions) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  g_drivers = descriptions;
}

void ScriptFailDriverEnumeration(int fail) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  g_failEnumeration = fail;
}

void ScriptSetSurfaceLayout(int pitch, uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  g_layout = {pitch, redMask, greenMask, blueMask};
}

// The value of after is the number of calls still let through; 0 refuses from the next call on.
// Setting a name again restarts its count.
void ScriptRefuseDirectDrawCall(const std::string& name, int after) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  g_refusals[name] = after;
}

// Nonzero loses the surfaces at once. Zero makes the window inactive instead, until
// ScriptActivateWindow makes it active again.
void ScriptLoseSurfaces(int restorable) {
  if (restorable) {
    LoseDirectDrawSurfaces();
  } else {
    SetDirectDrawWindowActive(0);
  }
}

void ScriptActivateWindow() { SetDirectDrawWindowActive(1); }

int ScriptTakenDisplay() {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  return g_takenDisplay;
}

int ScriptFlipCount() {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  return g_flips;
}

std::vector<uint8_t> ScriptLastFlipped() {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  return g_lastFlipped;
}

void ScriptSetDialogSteps(const std::vector<ScriptDialogStep>& steps) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  g_dialogSteps = steps;
}

void ScriptFailDialog(int fail) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  g_failDialog = fail;
}

int ScriptDialogCount() {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  return g_dialogCount;
}

std::vector<std::pair<std::string, intptr_t>> ScriptDialogRows() {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  return g_dialogRows;
}

void ResetScriptDirectDraw() {
  // Called before the lock is taken, because backend functions such as BackendReleaseDisplay lock
  // g_scriptLock themselves.
  ResetDirectDraw();
  std::lock_guard<std::mutex> lock(g_scriptLock);
  g_drivers = {"Primary Display"};
  g_failEnumeration = 0;
  g_layout = {640, 0xF800, 0x07E0, 0x001F};
  g_refusals.clear();
  g_takenDisplay = -1;
  g_flips = 0;
  g_lastFlipped.clear();
  g_dialogSteps.clear();
  g_failDialog = 0;
  g_dialogCount = 0;
  g_dialogRows.clear();
}
