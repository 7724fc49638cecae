// The enumeration the host's driver choice calls, standing in for the
// system's: linked ahead of the DirectDraw import library, it is the one
// SelectDisplayDriver sees.
#include "tests/windows/two_drivers.h"

const GUID kSecondBoardGuid = {0x5a1e7b03, 0x44c2, 0x4f1d, {0x9e, 0x61, 0x2b, 0x7c, 0x0d, 0x83, 0xa4, 0x15}};
// Lower case first: a list that sorted by ASCII code would put the primary
// display's row first.
const char kSecondBoardDescription[] = "alpha board";
const char kPrimaryDisplayDescription[] = "Primary display";

const char* DescriptionOfDriver(const GUID* guid) {
  if (guid == nullptr) return kPrimaryDisplayDescription;
  if (guid == &kSecondBoardGuid) return kSecondBoardDescription;
  return "unknown";
}

HRESULT WINAPI DirectDrawEnumerateA(LPDDENUMCALLBACKA callback, LPVOID context) {
  char second[sizeof kSecondBoardDescription];
  char primary[sizeof kPrimaryDisplayDescription];
  char name[] = "display";
  // The callback gets writable copies, as from the system; the entries
  // must keep their own.
  lstrcpyA(second, kSecondBoardDescription);
  lstrcpyA(primary, kPrimaryDisplayDescription);
  if (!callback(const_cast<GUID*>(&kSecondBoardGuid), second, name, context)) return DD_OK;
  callback(nullptr, primary, name, context);
  return DD_OK;
}
