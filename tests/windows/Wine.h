#pragma once

#include <windows.h>

// Whether the test runs under Wine rather than Windows, for the few things Wine does otherwise:
// Wine's ntdll exports its version, Windows' does not.
inline bool underWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}
