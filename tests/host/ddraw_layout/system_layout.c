/* The system's DirectDraw header, in its C form (tables as structs). */
#define CINTERFACE
#include <windows.h>
#include <ddraw.h>
#include <stddef.h>

#define SLOT(T, m) extern const int slot_##T##_##m; const int slot_##T##_##m = offsetof(T, m) / sizeof(void*);
#define TABLE(T) extern const int size_##T; const int size_##T = sizeof(T);
#define FIELD(T, m) extern const int field_##T##_##m; const int field_##T##_##m = offsetof(T, m);
#include "layout_fields.h"
