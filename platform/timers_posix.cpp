// Waitable timers over the monotonic clock, and the system timer period,
// which the layer does not have: its Sleep and its timers end on time to
// well within a millisecond without one. A timer is one record: armed with
// a due time, waited for by one thread.
#include <errno.h>
#include <time.h>

#include <atomic>

#include "platform/backend.h"
#include "platform/timers.h"

namespace {

constexpr uint32_t kTimerMagic = 0x544D4552;  // "TMER"

struct TimerRecord {
  uint32_t magic = kTimerMagic;  // first, where a thread record keeps its own
  std::atomic<int> armed{0};
  timespec due = {};  // on CLOCK_MONOTONIC
};

TimerRecord* FromHandle(HANDLE handle) {
  TimerRecord* record = static_cast<TimerRecord*>(handle);
  return (record != nullptr && record->magic == kTimerMagic) ? record : nullptr;
}

timespec Later(timespec time, int64_t nanoseconds) {
  int64_t total = int64_t(time.tv_nsec) + nanoseconds % 1000000000;
  time.tv_sec += time_t(nanoseconds / 1000000000 + total / 1000000000);
  time.tv_nsec = long(total % 1000000000);
  return time;
}

}  // namespace

HANDLE WINAPI CreateWaitableTimerExW(LPSECURITY_ATTRIBUTES lpTimerAttributes, LPCWSTR lpTimerName,
                                     DWORD dwFlags, DWORD dwDesiredAccess) {
  (void)lpTimerAttributes;
  (void)dwDesiredAccess;
  HANDLE handle = nullptr;
  // Only unnamed auto-reset timers, of high resolution or not.
  if (lpTimerName == nullptr && (dwFlags & ~DWORD(CREATE_WAITABLE_TIMER_HIGH_RESOLUTION)) == 0 &&
      BackendAllowTimer()) {
    handle = new TimerRecord;
  }
  NoteCall("CreateWaitableTimerExW", {intptr_t(dwFlags), handle != nullptr});
  return handle;
}

BOOL WINAPI SetWaitableTimer(HANDLE hTimer, const LARGE_INTEGER* lpDueTime, LONG lPeriod,
                             PTIMERAPCROUTINE pfnCompletionRoutine, LPVOID lpArgToCompletionRoutine,
                             BOOL fResume) {
  (void)lpArgToCompletionRoutine;
  (void)fResume;
  TimerRecord* record = FromHandle(hTimer);
  // Only a single relative due time: negative, in 100 ns.
  const int ok = record != nullptr && lpDueTime != nullptr && lpDueTime->QuadPart <= 0 &&
                 lPeriod == 0 && pfnCompletionRoutine == nullptr;
  NoteCall("SetWaitableTimer", {lpDueTime != nullptr ? intptr_t(lpDueTime->QuadPart) : 0, ok});
  if (!ok) return FALSE;
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  record->due = Later(now, -lpDueTime->QuadPart * 100);
  record->armed.store(1);
  return TRUE;
}

int IsTimerHandle(HANDLE handle) { return FromHandle(handle) != nullptr; }

DWORD WaitForTimer(HANDLE timer, DWORD milliseconds) {
  TimerRecord* record = FromHandle(timer);
  DWORD result = WAIT_FAILED;
  // A timer that nothing armed would never be due: refused rather than
  // waited for without end.
  if (record != nullptr && milliseconds == INFINITE && record->armed.exchange(0) != 0) {
    // A signal cuts the wait short; the due time stays as it was.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &record->due, nullptr) == EINTR) {
    }
    result = WAIT_OBJECT_0;
  }
  NoteCall("WaitForSingleObject", {reinterpret_cast<intptr_t>(timer), intptr_t(result)});
  return result;
}

BOOL CloseTimer(HANDLE timer) {
  TimerRecord* record = FromHandle(timer);
  NoteCall("CloseHandle", {reinterpret_cast<intptr_t>(timer), record != nullptr});
  if (record == nullptr) return FALSE;
  record->magic = 0;
  delete record;
  return TRUE;
}

MMRESULT WINAPI timeBeginPeriod(UINT uPeriod) {
  NoteCall("timeBeginPeriod", {intptr_t(uPeriod)});
  return TIMERR_NOERROR;
}

MMRESULT WINAPI timeEndPeriod(UINT uPeriod) {
  NoteCall("timeEndPeriod", {intptr_t(uPeriod)});
  return TIMERR_NOERROR;
}
