// The call record, the hook and the clock of the scripted backend.
#include <algorithm>
#include <deque>
#include <functional>

#include "platform/backend.h"
#include "platform/script/script_backend.h"
#include "platform/script/script_state.h"

namespace {

std::vector<ScriptCall> g_calls;
std::function<void(const ScriptCall&)> g_hook;
// Readings not yet handed out; g_lastTick holds the latest one handed out, which repeats once the
// queue is empty.
std::deque<DWORD> g_ticks;
DWORD g_lastTick = 0;
std::deque<int64_t> g_counts;
int64_t g_lastCount = 0;
int g_failTimer = 0;
thread_local int g_onCreatedThread = 0;  // 1 on a thread CreateThread started

}  // namespace

// Keeps the name pointer, not a copy of the text, so the name must outlive the record. Arguments
// past the sixth are dropped, and unused slots stay 0.
void NoteCall(const char* name, std::initializer_list<intptr_t> args) {
  ScriptCall call = {};
  call.name = name;
  call.onWorker = g_onCreatedThread;
  call.argCount = int(std::min<size_t>(args.size(), 6));
  std::copy_n(args.begin(), call.argCount, call.args);
  std::function<void(const ScriptCall&)> hook;
  {
    std::lock_guard<std::mutex> lock(g_scriptLock);
    g_calls.push_back(call);
    // Copied under the lock but called after its release, so the hook may itself use functions
    // that take g_scriptLock, and replacing it meanwhile leaves this call's copy intact.
    hook = g_hook;
  }
  if (hook) hook(call);
}

// Must run on the created thread itself, since the flag is thread_local.
void NoteThreadStart() { g_onCreatedThread = 1; }

std::vector<ScriptCall> ScriptCalls() {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  return g_calls;
}

void ScriptSetCallHook(std::function<void(const ScriptCall&)> hook) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  g_hook = std::move(hook);
}

void ScriptQueueTicks(const std::vector<DWORD>& readings) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  // Replaces readings still waiting. g_lastTick stays, so an empty list keeps repeating the last
  // reading.
  g_ticks.assign(readings.begin(), readings.end());
}

void ScriptSetTick(DWORD tick) { ScriptQueueTicks({tick}); }

void ResetScriptCalls() {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  g_calls.clear();
  g_hook = nullptr;
  g_ticks.clear();
  g_lastTick = 0;
  g_counts.clear();
  g_lastCount = 0;
  g_failTimer = 0;
}

// With 5 and 9 queued, successive calls return 5, 9, 9 and so on; after a reset with nothing
// queued, 0.
DWORD WINAPI GetTickCount(void) {
  DWORD tick;
  {
    std::lock_guard<std::mutex> lock(g_scriptLock);
    if (!g_ticks.empty()) {
      g_lastTick = g_ticks.front();
      g_ticks.pop_front();
    }
    tick = g_lastTick;
  }
  // Recorded only once the block above has released the lock, because NoteCall takes the same
  // non-recursive mutex.
  NoteCall("GetTickCount", {intptr_t(tick)});
  return tick;
}

void ScriptQueueCounts(const std::vector<int64_t>& readings) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  g_counts.assign(readings.begin(), readings.end());
}

void ScriptFailTimerCreation(int fail) {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  g_failTimer = fail;
}

int BackendAllowTimer() {
  std::lock_guard<std::mutex> lock(g_scriptLock);
  return !g_failTimer;
}

// Takes readings as GetTickCount does, but from its own queue, so neither clock moves the other.
BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount) {
  int64_t count;
  {
    std::lock_guard<std::mutex> lock(g_scriptLock);
    if (!g_counts.empty()) {
      g_lastCount = g_counts.front();
      g_counts.pop_front();
    }
    count = g_lastCount;
  }
  lpPerformanceCount->QuadPart = count;
  NoteCall("QueryPerformanceCounter", {intptr_t(count)});
  return TRUE;
}

BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency) {
  lpFrequency->QuadPart = kScriptCounterFrequency;
  NoteCall("QueryPerformanceFrequency", {intptr_t(kScriptCounterFrequency)});
  return TRUE;
}
