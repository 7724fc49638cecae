// The driver dialog over SDL is not drawn yet: it cannot be shown, and
// start-up then reports that and ends. With one display it is never asked for.
#include "platform/backend.h"

int BackendRunDialog(DialogRecord*) { return 0; }
