// GetMessageA of the scripted backend: waits on the queue alone.
#include "platform/backend.h"
#include "platform/message_queue.h"

BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (lpMsg == nullptr || hWnd != nullptr || wMsgFilterMin != 0 || wMsgFilterMax != 0) return -1;
  TakeMessage(lpMsg, INFINITE);
  NoteCall("GetMessageA", {intptr_t(lpMsg->message)});
  return lpMsg->message != WM_QUIT;
}
