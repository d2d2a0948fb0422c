#include "SettingsFile.h"

#include "IniFile.h"
#include "Modes.h"
#include "Overloaded.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <variant>
#include <vector>

namespace {

using W = WindowSettings;

// How a loaded integer is brought into the range the window can show, and whether "none" is
// written at all.
enum class IntegerRule {
    Any,
    ItemIndex,    // clamped into -1..choices-1
    ButtonNumber, // outside 1..choices reads as none (0), which is never written
    Page,         // Qt's tab widget cannot show no tab at all, so an unknown page opens the first
    Jobs,         // outside MinJobs..MaxJobs reads as MinJobs
    Choice,       // outside 0..choices-1 reads as 0
    Scale,        // no scale at all, 0 or below, reads as the designed 96 pixels per inch
};

// One key of the settings file and the member it holds.
struct SettingsKey {
    using KeyField = std::variant<Field<bool, W>, Field<QString, W>, Field<int, W>,
                                  Field<std::optional<int>, W>>;

    const char *section;
    const char *name;
    KeyField field;
    IntegerRule rule = IntegerRule::Any;
    int choices = 0;
};

// The return types are spelled out: clang 14 cannot take the address of the const
// WindowSettings' instance when it is deduced from "auto &".
template <auto Member> auto member(auto &settings) -> decltype(settings.*Member) {
    return settings.*Member;
}
template <auto Member> auto windowField() {
    using T = std::remove_reference_t<decltype(std::declval<W &>().*Member)>;
    return Field<T, W>{&member<Member, W>, &member<Member, const W>};
}
template <std::size_t Column>
auto columnWidth(auto &settings) -> decltype(settings.columnWidths[Column]) {
    return settings.columnWidths[Column];
}
template <std::size_t Column> Field<int, W> columnField() {
    return {&columnWidth<Column, W>, &columnWidth<Column, const W>};
}

IntegerRule ruleOf(OptionKind kind) {
    switch (kind) {
    case OptionKind::ItemIndex:
        return IntegerRule::ItemIndex;
    case OptionKind::ButtonNumber:
        return IntegerRule::ButtonNumber;
    default:
        return IntegerRule::Any;
    }
}

// Every key in the order it is written: the window's place, page, columns and style first, then
// the options, then the keys added since, so that every earlier key keeps its place in a file.
const std::vector<SettingsKey> &settingsKeys() {
    static const std::vector<SettingsKey> keys = [] {
        std::vector<SettingsKey> all = {
            {"Main", "Height", windowField<&W::height>()},
            {"Main", "Width", windowField<&W::width>()},
            {"Main", "Top", windowField<&W::top>()},
            {"Main", "Left", windowField<&W::left>()},
            {"Main", "ActivePageIndex", windowField<&W::activePageIndex>(), IntegerRule::Page},
            {"Columns", "Width0", columnField<0>()},
            {"Columns", "Width1", columnField<1>()},
            {"Columns", "Width2", columnField<2>()},
            {"Main", "Style", windowField<&W::stayOnTop>()},
        };
        for (const OptionRowOf<W> &row : optionTable<W>()) {
            const auto field = std::visit(
                [](const auto &option) -> SettingsKey::KeyField { return option; }, row.field);
            all.push_back({"Main", row.key, field, ruleOf(row.kind), row.choices});
        }
        all.push_back({"Main", "Jobs", windowField<&W::jobs>(), IntegerRule::Jobs});
        all.push_back({"Main", "Existing", windowField<&W::existing>(), IntegerRule::Choice,
                       ExistingFilesChoices});
        all.push_back({"Main", "AddFilesFolder", windowField<&W::addFilesFolder>()});
        all.push_back({"Main", "OutputFolderBrowseFolder", windowField<&W::browseFolder>()});
        all.push_back(
            {"Main", "PixelsPerInch", windowField<&W::pixelsPerInch>(), IntegerRule::Scale});
        return all;
    }();
    return keys;
}

int loadedInteger(const SettingsKey &key, int value) {
    switch (key.rule) {
    case IntegerRule::Any:
        return value;
    case IntegerRule::ItemIndex:
        return std::clamp(value, -1, key.choices - 1);
    case IntegerRule::ButtonNumber:
        return value >= 1 && value <= key.choices ? value : 0;
    case IntegerRule::Page:
        return modeOfTab(value) ? value : LosslessTab;
    case IntegerRule::Jobs:
        return value >= MinJobs && value <= MaxJobs ? value : MinJobs;
    case IntegerRule::Choice:
        return value >= 0 && value < key.choices ? value : 0;
    case IntegerRule::Scale:
        return value > 0 ? value : DesignedPixelsPerInch;
    }
    return value;
}

void loadKey(const IniFile &ini, const SettingsKey &key, W &settings) {
    const QString section = QString::fromLatin1(key.section);
    const QString name = QString::fromLatin1(key.name);
    std::visit(Overloaded{
                   [&](const Field<bool, W> &field) {
                       bool &value = field.ref(settings);
                       value = ini.readBool(section, name, value);
                   },
                   [&](const Field<QString, W> &field) {
                       QString &value = field.ref(settings);
                       value = ini.readString(section, name, value);
                   },
                   [&](const Field<int, W> &field) {
                       int &value = field.ref(settings);
                       value = loadedInteger(key, ini.readInteger(section, name, value));
                   },
                   [&](const Field<std::optional<int>, W> &field) {
                       if (const std::optional<int> value = ini.readInteger(section, name))
                           field.ref(settings) = value;
                   },
               },
               key.field);
}

void saveKey(IniFile &ini, const SettingsKey &key, const W &settings) {
    const QString section = QString::fromLatin1(key.section);
    const QString name = QString::fromLatin1(key.name);
    std::visit(Overloaded{
                   [&](const Field<bool, W> &field) {
                       ini.writeBool(section, name, field.value(settings));
                   },
                   [&](const Field<QString, W> &field) {
                       ini.writeString(section, name, field.value(settings));
                   },
                   [&](const Field<int, W> &field) {
                       // No button checked: the file keeps the number it had.
                       const int value = field.value(settings);
                       if (key.rule != IntegerRule::ButtonNumber || value != 0)
                           ini.writeInteger(section, name, value);
                   },
                   [&](const Field<std::optional<int>, W> &field) {
                       if (const std::optional<int> value = field.value(settings))
                           ini.writeInteger(section, name, *value);
                   },
               },
               key.field);
}

} // namespace

WindowSettings SettingsFile::load(const QString &path) {
    const IniFile ini(path);
    WindowSettings settings;
    for (const SettingsKey &key : settingsKeys())
        loadKey(ini, key, settings);
    return settings;
}

std::optional<QString> SettingsFile::save(const QString &path, const WindowSettings &settings) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    IniFile ini(path);
    for (const SettingsKey &key : settingsKeys())
        saveKey(ini, key, settings);
    return ini.save();
}
