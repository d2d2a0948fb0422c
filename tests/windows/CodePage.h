#pragma once

#include <QtGlobal>

#include <windows.h>

// Whether the test runs in the ANSI code page its run asks for (SORVANE_TEST_CODE_PAGE, set
// together with the locale that gives it), or its run asks for none: a missing locale must not
// pass for the code page it would have given.
inline bool inTheAskedCodePage() {
    const QByteArray asked = qgetenv("SORVANE_TEST_CODE_PAGE");
    return asked.isEmpty() || asked.toUInt() == GetACP();
}
