#include "SettingsFile.h"

#include "IniFile.h"
#include "Overloaded.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <variant>

namespace {

// The window's own keys. Each names the field it holds.
using IntegerField = int &(*)(WindowSettings &);
using PlaceField = std::optional<int> &(*)(WindowSettings &);
using BooleanField = bool &(*)(WindowSettings &);
using WindowField = std::variant<IntegerField, PlaceField, BooleanField>;

struct WindowKey {
    const char *section;
    const char *name;
    WindowField field;
    // Brings a loaded integer into the range the window can show.
    int (*mend)(int) = nullptr;
};

template <auto Member> auto &window(WindowSettings &s) {
    return s.*Member;
}
template <std::size_t Column> int &columnWidth(WindowSettings &s) {
    return s.columnWidths[Column];
}

// Qt's tab widget cannot show no tab at all, so an unknown page opens the first one.
int pageOrFirst(int index) {
    return index >= 0 && index <= 2 ? index : LosslessTab;
}

int jobsOrOne(int jobs) {
    return jobs >= MinJobs && jobs <= MaxJobs ? jobs : MinJobs;
}

using W = WindowSettings;

// Written before the options.
const WindowKey windowKeys[] = {
    {"Main", "Height", &window<&W::height>},
    {"Main", "Width", &window<&W::width>},
    {"Main", "Top", &window<&W::top>},
    {"Main", "Left", &window<&W::left>},
    {"Main", "ActivePageIndex", &window<&W::activePageIndex>, pageOrFirst},
    {"Columns", "Width0", &columnWidth<0>},
    {"Columns", "Width1", &columnWidth<1>},
    {"Columns", "Width2", &columnWidth<2>},
    {"Main", "Style", &window<&W::stayOnTop>},
};

// Written after the options, so that every earlier key keeps its place in the file. Not a row of
// the option table: that table holds the tabs' options, which build commands.
const WindowKey keysAfterOptions[] = {
    {"Main", "Jobs", &window<&W::jobs>, jobsOrOne},
};

const QString OptionSection = QStringLiteral("Main");

int loadedChoice(const OptionRow &row, int value) {
    if (row.kind == OptionRow::Kind::ItemIndex)
        return std::clamp(value, -1, row.choices - 1);
    return value >= 1 && value <= row.choices ? value : 0;
}

void loadOption(const IniFile &ini, const OptionRow &row, ModeOptions &options) {
    const QString key = QString::fromLatin1(row.key);
    std::visit(Overloaded{
                   [&](bool &(*field)(ModeOptions &)) {
                       bool &value = field(options);
                       value = ini.readBool(OptionSection, key, value);
                   },
                   [&](QString &(*field)(ModeOptions &)) {
                       QString &value = field(options);
                       value = ini.readString(OptionSection, key, value);
                   },
                   [&](int &(*field)(ModeOptions &)) {
                       int &value = field(options);
                       value = loadedChoice(row, ini.readInteger(OptionSection, key, value));
                   },
               },
               row.field);
}

void saveOption(IniFile &ini, const OptionRow &row, ModeOptions &options) {
    const QString key = QString::fromLatin1(row.key);
    std::visit(Overloaded{
                   [&](bool &(*field)(ModeOptions &)) {
                       ini.writeBool(OptionSection, key, field(options));
                   },
                   [&](QString &(*field)(ModeOptions &)) {
                       ini.writeString(OptionSection, key, field(options));
                   },
                   [&](int &(*field)(ModeOptions &)) {
                       // No button checked: the file keeps the number it had.
                       if (row.kind == OptionRow::Kind::ItemIndex || field(options) != 0)
                           ini.writeInteger(OptionSection, key, field(options));
                   },
               },
               row.field);
}

void loadKey(const IniFile &ini, const WindowKey &key, WindowSettings &settings) {
    const QString section = QString::fromLatin1(key.section);
    const QString name = QString::fromLatin1(key.name);
    std::visit(Overloaded{
                   [&](IntegerField field) {
                       int &value = field(settings);
                       value = ini.readInteger(section, name, value);
                       if (key.mend)
                           value = key.mend(value);
                   },
                   [&](PlaceField field) {
                       if (const auto value = ini.readInteger(section, name))
                           field(settings) = value;
                   },
                   [&](BooleanField field) {
                       bool &value = field(settings);
                       value = ini.readBool(section, name, value);
                   },
               },
               key.field);
}

void saveKey(IniFile &ini, const WindowKey &key, WindowSettings &settings) {
    const QString section = QString::fromLatin1(key.section);
    const QString name = QString::fromLatin1(key.name);
    std::visit(Overloaded{
                   [&](IntegerField field) { ini.writeInteger(section, name, field(settings)); },
                   [&](PlaceField field) {
                       if (const auto value = field(settings))
                           ini.writeInteger(section, name, *value);
                   },
                   [&](BooleanField field) { ini.writeBool(section, name, field(settings)); },
               },
               key.field);
}

} // namespace

WindowSettings SettingsFile::load(const QString &path) {
    const IniFile ini(path);
    WindowSettings settings;
    for (const WindowKey &key : windowKeys)
        loadKey(ini, key, settings);
    for (const OptionRow &row : optionTable())
        loadOption(ini, row, settings);
    for (const WindowKey &key : keysAfterOptions)
        loadKey(ini, key, settings);
    return settings;
}

std::optional<QString> SettingsFile::save(const QString &path, const WindowSettings &settings) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    IniFile ini(path);
    // The fields hand out references into a settings object of their own.
    WindowSettings values = settings;
    for (const WindowKey &key : windowKeys)
        saveKey(ini, key, values);
    for (const OptionRow &row : optionTable())
        saveOption(ini, row, values);
    for (const WindowKey &key : keysAfterOptions)
        saveKey(ini, key, values);
    return ini.save();
}
