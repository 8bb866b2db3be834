#pragma once
#include <windows.h>

// The export name (or MAKEINTRESOURCEA(ordinal)) of module as a function of
// type F; null when the module does not export it. GetProcAddress answers
// one function type for every export: the cast goes through void (*)(),
// which the language lets stand for any function type.
template <typename F>
F ProcAddress(HMODULE module, const char* name)
{
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}
