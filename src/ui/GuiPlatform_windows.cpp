#include "GuiPlatform.h"

#include <QByteArray>
#include <QtGlobal>

#include <windows.h>

namespace {

// Wine's ntdll exports its version; Windows' does not.
bool underWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

} // namespace

// Under Wine, the fonts are the Linux system's, and where Windows' own are missing, Wine stands in
// for the dialog font with one of them, such as DejaVu Math TeX Gyre. Qt's Windows font engines
// (DirectWrite and GDI) measure a text's box by that font's Windows ascent and descent, four lines
// high for a math font, and an edit field centres that box: its text and caret land outside the
// field and are never drawn. Qt's FreeType engine measures the glyphs themselves. On Windows,
// whose dialog fonts are its own, Qt's choice of engine stands.
void chooseGuiPlatformOptions() {
    if (underWine() && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("windows:fontengine=freetype"));
}
