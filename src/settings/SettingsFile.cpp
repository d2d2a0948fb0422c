/*
 * Moves settings between a WindowSettings and an INI file by walking one ordered list,
 * settingsKeys(), so that loading and saving cover the same keys. Each entry is a window key or an
 * option row; std::visit picks the matching loadKey or saveKey overload, and inside it the field's
 * type picks the INI call. Loading starts from default settings and offers each field's present
 * value as the fallback. Saving reads the existing file first, changes that copy in memory and
 * writes it out at the end.
 */
#include "SettingsFile.h"

#include "IniFile.h"
#include "OptionTable.h"
#include "Overloaded.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <variant>
#include <vector>

namespace {

using W = WindowSettings;

// Reaches one member of the window's own state, for reading and for writing. The accessors are
// captureless lambdas, whose function pointers every compiler takes.
template <class T> struct WindowField {
    // Both return references into the settings object passed in, so the result must not outlive
    // that object.
    const T &(*get)(const W &);
    T &(*ref)(W &);
};

// Member is a template argument, not a function argument, so the lambdas need no capture and
// convert to plain function pointers. T is the member's type without reference or const:
// &W::height gives WindowField<int>, &W::top gives WindowField<std::optional<int>>.
template <auto Member> auto windowField() {
    using T = std::remove_cvref_t<decltype(std::declval<W &>().*Member)>;
    return WindowField<T>{[](const W &settings) -> const T & { return settings.*Member; },
                          [](W &settings) -> T & { return settings.*Member; }};
}
// A pointer to member cannot name one array element, so the index is the template argument
// instead: columnField<2>() reaches columnWidths[2], 65 by default. Column must stay below 3, the
// size of the array.
template <std::size_t Column> WindowField<int> columnField() {
    return {[](const W &settings) -> const int & { return settings.columnWidths[Column]; },
            [](W &settings) -> int & { return settings.columnWidths[Column]; }};
}

// A key of the window's own state. A scale, the only integer with a rule, reads 0 or below as
// the designed 96 pixels per inch.
struct WindowKey {
    using Field = std::variant<WindowField<bool>, WindowField<QString>, WindowField<int>,
                               WindowField<std::optional<int>>>;

    const char *section;
    const char *name;
    Field field;
    bool isScale = false;
};

// One key of the settings file: the window's own, or a row of the option table.
using SettingsKey = std::variant<WindowKey, const OptionRow *>;

// Every key in the order it is written: the window's place and page, its columns and style, the
// tabs' options and the batch's own settings, then the keys added since, so that every earlier
// key keeps its place in a file.
const std::vector<SettingsKey> &settingsKeys() {
    // Built once, on the first call. Option rows are held by pointer, not copied, so the option
    // table must stay in place as long as this list is used.
    static const std::vector<SettingsKey> keys = [] {
        const std::span<const OptionRow> rows = optionTable();
        // The page index, the table's first row, has always stood among the window's keys.
        Q_ASSERT(std::strcmp(rows.front().key, "ActivePageIndex") == 0);
        std::vector<SettingsKey> all = {
            WindowKey{"Main", "Height", windowField<&W::height>()},
            WindowKey{"Main", "Width", windowField<&W::width>()},
            WindowKey{"Main", "Top", windowField<&W::top>()},
            WindowKey{"Main", "Left", windowField<&W::left>()},
            &rows.front(),
            WindowKey{"Columns", "Width0", columnField<0>()},
            WindowKey{"Columns", "Width1", columnField<1>()},
            WindowKey{"Columns", "Width2", columnField<2>()},
            WindowKey{"Main", "Style", windowField<&W::stayOnTop>()},
        };
        // Starts at the second row, because the first already stands among the window's keys
        // above; starting at 0 would list it twice.
        for (const OptionRow &row : rows.subspan(1))
            all.push_back(&row);
        // A new window key belongs after these, not among the earlier ones, to keep the order of
        // existing files.
        all.push_back(WindowKey{"Main", "AddFilesFolder", windowField<&W::addFilesFolder>()});
        all.push_back(
            WindowKey{"Main", "OutputFolderBrowseFolder", windowField<&W::browseFolder>()});
        // The final true sets isScale, which makes loadKey replace 0 and negative values.
        all.push_back(WindowKey{"Main", "PixelsPerInch", windowField<&W::pixelsPerInch>(), true});
        all.push_back(WindowKey{"Main", "AddFolderFolder", windowField<&W::addFolderFolder>()});
        return all;
    }();
    return keys;
}

// Each value is both the fallback and the destination, so a missing key leaves the member as it
// was.
void loadKey(const IniFile &ini, const WindowKey &key, W &settings) {
    const QString section = QString::fromLatin1(key.section);
    const QString name = QString::fromLatin1(key.name);
    std::visit(Overloaded{
                   [&](const WindowField<bool> &field) {
                       bool &value = field.ref(settings);
                       value = ini.readBool(section, name, value);
                   },
                   [&](const WindowField<QString> &field) {
                       QString &value = field.ref(settings);
                       value = ini.readString(section, name, value);
                   },
                   [&](const WindowField<int> &field) {
                       int &value = field.ref(settings);
                       value = ini.readInteger(section, name, value);
                       // Checked after the read: a stored 0 or -5 becomes 96, while 120 is kept.
                       if (key.isScale && value <= 0)
                           value = DesignedPixelsPerInch;
                   },
                   [&](const WindowField<std::optional<int>> &field) {
                       // There is no fallback number here: a missing or non-integer value leaves
                       // the optional untouched, which in fresh settings means empty.
                       if (const std::optional<int> value = ini.readInteger(section, name))
                           field.ref(settings) = value;
                   },
               },
               key.field);
}

// Takes only the BatchOptions part; WindowSettings derives from it, so load() can pass its
// settings directly. Option rows carry no section of their own and are all kept in Main.
void loadKey(const IniFile &ini, const OptionRow &row, BatchOptions &options) {
    const QString section = QStringLiteral("Main");
    const QString name = QString::fromLatin1(row.key);
    std::visit(Overloaded{
                   [&](const OptionField<bool> &field) {
                       field.set(options, ini.readBool(section, name, field.get(options)));
                   },
                   [&](const OptionField<QString> &field) {
                       field.set(options, ini.readString(section, name, field.get(options)));
                   },
                   [&](const OptionField<int> &field) {
                       // The row's rule is applied to whatever readInteger returns, so the
                       // fallback passes through loadedInteger as well as a number from the file.
                       field.set(options, row.loadedInteger(
                                              ini.readInteger(section, name, field.get(options))));
                   },
               },
               row.field);
}

// Changes only the IniFile in memory; the disk is untouched until ini.save().
void saveKey(IniFile &ini, const WindowKey &key, const W &settings) {
    const QString section = QString::fromLatin1(key.section);
    const QString name = QString::fromLatin1(key.name);
    std::visit(Overloaded{
                   [&](const WindowField<bool> &field) {
                       ini.writeBool(section, name, field.get(settings));
                   },
                   [&](const WindowField<QString> &field) {
                       ini.writeString(section, name, field.get(settings));
                   },
                   [&](const WindowField<int> &field) {
                       ini.writeInteger(section, name, field.get(settings));
                   },
                   [&](const WindowField<std::optional<int>> &field) {
                       // An empty optional writes nothing, so a number already in the file stays
                       // there and is read again at the next load.
                       if (const std::optional<int> value = field.get(settings))
                           ini.writeInteger(section, name, *value);
                   },
               },
               key.field);
}

void saveKey(IniFile &ini, const OptionRow &row, const BatchOptions &options) {
    const QString section = QStringLiteral("Main");
    const QString name = QString::fromLatin1(row.key);
    std::visit(Overloaded{
                   [&](const OptionField<bool> &field) {
                       ini.writeBool(section, name, field.get(options));
                   },
                   [&](const OptionField<QString> &field) {
                       ini.writeString(section, name, field.get(options));
                   },
                   [&](const OptionField<int> &field) {
                       // A radio group with no button checked: the file keeps the number it had.
                       const int value = field.get(options);
                       if (row.writesInteger(value))
                           ini.writeInteger(section, name, value);
                   },
               },
               row.field);
}

} // namespace

WindowSettings SettingsFile::load(const QString &path) {
    const IniFile ini(path);
    // These first-start defaults are the fallbacks for the whole loop; with no file at all, each
    // key is read from an empty IniFile and falls back to them.
    WindowSettings settings;
    for (const SettingsKey &key : settingsKeys())
        std::visit(Overloaded{[&](const WindowKey &window) { loadKey(ini, window, settings); },
                              [&](const OptionRow *row) { loadKey(ini, *row, settings); }},
                   key);
    return settings;
}

std::optional<QString> SettingsFile::save(const QString &path, const WindowSettings &settings) {
    // Must come before ini.save(), which cannot create the file in a folder that does not exist. A
    // folder that cannot be made shows up as the error save() returns.
    QDir().mkpath(QFileInfo(path).absolutePath());
    IniFile ini(path);
    for (const SettingsKey &key : settingsKeys())
        std::visit(Overloaded{[&](const WindowKey &window) { saveKey(ini, window, settings); },
                              [&](const OptionRow *row) { saveKey(ini, *row, settings); }},
                   key);
    return ini.save();
}
