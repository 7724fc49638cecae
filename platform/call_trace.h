// Every platform call reports itself here, with a few of its arguments. The
// scripted backend keeps the record for tests; the real backend ignores it.
#pragma once
#include <cstdint>
#include <initializer_list>

// name is a string literal. At most six arguments are kept.
void NoteCall(const char* name, std::initializer_list<intptr_t> args = {});

// 1 on a thread that CreateThread started, 0 on any other.
int OnCreatedThread();
