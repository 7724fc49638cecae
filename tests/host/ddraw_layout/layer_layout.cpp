// The layer's declarations, compiled by the same compiler.
#include <cstddef>

#include "platform/win32_decls.h"

// A namespace-scope const is internal in C++, so the extern "C" declaration comes first to give it
// an external, unmangled name.
#define SLOT(T, m) extern "C" const int slot_##T##_##m; const int slot_##T##_##m = offsetof(T, m) / sizeof(void*);
#define TABLE(T) extern "C" const int size_##T; const int size_##T = sizeof(T);
#define FIELD(T, m) extern "C" const int field_##T##_##m; const int field_##T##_##m = offsetof(T, m);
#include "tests/host/ddraw_layout/layout_fields.h"
