// CreateThread, WaitForSingleObject and CloseHandle over POSIX threads (the
// two handle calls hand timers to platform/timers_posix.cpp). A
// thread handle owns a small record shared with the thread itself; whichever
// lets go of it last frees it.
#include <pthread.h>
#include <time.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/backend.h"
#include "platform/timers.h"

namespace {

// Every thread may grow its stack to this, whatever it asks for at start:
// what a program's threads get by default on the platform.
constexpr size_t kThreadStackReserve = size_t(1) << 20;
constexpr uint32_t kThreadMagic = 0x54485244;  // "THRD"

struct ThreadRecord {
  uint32_t magic = kThreadMagic;
  pthread_t thread = {};
  LPTHREAD_START_ROUTINE routine = nullptr;
  LPVOID parameter = nullptr;
  std::mutex lock;
  std::condition_variable ended;
  int done = 0;
  int joined = 0;    // pthread_join has been called or is under way
  int detached = 0;  // the handle was closed while the thread ran
  std::atomic<int> owners{2};  // the handle and the thread
};

std::atomic<DWORD> g_lastThreadId{0};

void LetGo(ThreadRecord* record) {
  if (record->owners.fetch_sub(1) == 1) {
    record->magic = 0;
    delete record;
  }
}

void* ThreadStart(void* argument) {
  ThreadRecord* record = static_cast<ThreadRecord*>(argument);
  NoteThreadStart();
  DWORD code = record->routine(record->parameter);
  NoteCall("ThreadExit", {intptr_t(code)});
  {
    std::lock_guard<std::mutex> lock(record->lock);
    record->done = 1;
  }
  record->ended.notify_all();
  LetGo(record);
  return nullptr;
}

ThreadRecord* FromHandle(HANDLE handle) {
  ThreadRecord* record = static_cast<ThreadRecord*>(handle);
  return (record != nullptr && record->magic == kThreadMagic) ? record : nullptr;
}

// Joins an ended thread once; the caller holds nothing.
void JoinIfEnded(ThreadRecord* record) {
  int join = 0;
  {
    std::lock_guard<std::mutex> lock(record->lock);
    if (record->done && !record->joined && !record->detached) {
      record->joined = 1;
      join = 1;
    }
  }
  if (join) pthread_join(record->thread, nullptr);
}

}  // namespace

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                           LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                           DWORD dwCreationFlags, LPDWORD lpThreadId) {
  (void)lpThreadAttributes;
  HANDLE handle = nullptr;
  DWORD id = 0;
  // Only threads that run at once (no creation flags) are supported.
  if (lpStartAddress != nullptr && dwCreationFlags == 0 && BackendAllowThread()) {
    ThreadRecord* record = new ThreadRecord;
    record->routine = lpStartAddress;
    record->parameter = lpParameter;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    size_t stack = dwStackSize > kThreadStackReserve ? size_t(dwStackSize) : kThreadStackReserve;
    pthread_attr_setstacksize(&attributes, stack);
    if (pthread_create(&record->thread, &attributes, ThreadStart, record) == 0) {
      handle = record;
      id = g_lastThreadId.fetch_add(1) + 1;
    } else {
      delete record;
    }
    pthread_attr_destroy(&attributes);
  }
  if (lpThreadId != nullptr) *lpThreadId = id;
  NoteCall("CreateThread", {intptr_t(dwStackSize), handle != nullptr});
  return handle;
}

DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  if (IsTimerHandle(hHandle)) return WaitForTimer(hHandle, dwMilliseconds);
  // Only the wait without a time limit is supported.
  DWORD result = WAIT_FAILED;
  ThreadRecord* record = FromHandle(hHandle);
  if (record != nullptr && dwMilliseconds == INFINITE) {
    {
      std::unique_lock<std::mutex> lock(record->lock);
      record->ended.wait(lock, [record] { return record->done != 0; });
    }
    // Once it has reported its end, the thread is also gone for good.
    JoinIfEnded(record);
    result = WAIT_OBJECT_0;
  }
  NoteCall("WaitForSingleObject", {reinterpret_cast<intptr_t>(hHandle), intptr_t(result)});
  return result;
}

BOOL WINAPI CloseHandle(HANDLE hObject) {
  if (IsTimerHandle(hObject)) return CloseTimer(hObject);
  ThreadRecord* record = FromHandle(hObject);
  NoteCall("CloseHandle", {reinterpret_cast<intptr_t>(hObject), record != nullptr});
  if (record == nullptr) return FALSE;
  JoinIfEnded(record);
  {
    std::lock_guard<std::mutex> lock(record->lock);
    if (!record->joined && !record->detached) {
      // Still running: it frees its half of the record when it ends.
      pthread_detach(record->thread);
      record->detached = 1;
    }
  }
  LetGo(record);
  return TRUE;
}

VOID WINAPI Sleep(DWORD dwMilliseconds) {
  NoteCall("Sleep", {intptr_t(dwMilliseconds)});
  struct timespec pause = {time_t(dwMilliseconds / 1000), long(dwMilliseconds % 1000) * 1000000L};
  // A signal cuts the pause short; the rest is waited for.
  while (nanosleep(&pause, &pause) != 0) {
  }
}
