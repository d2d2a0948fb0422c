#include "SettingsFile.h"

#include "IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <variant>

namespace {

// Each key names the field it holds; the field's type decides how it is read and written.
using IntegerField = int &(*)(WindowSettings &);
using PlaceField = std::optional<int> &(*)(WindowSettings &);
using BooleanField = bool &(*)(WindowSettings &);
using StringField = QString &(*)(WindowSettings &);
using QualityField = HybridQuality &(*)(WindowSettings &);
using Field = std::variant<IntegerField, PlaceField, BooleanField, StringField, QualityField>;

struct SettingsKey {
    const char *section;
    const char *name;
    Field field;
    // Brings a loaded integer into the range the window can show.
    int (*mend)(int) = nullptr;
};

template <auto Member> auto &window(WindowSettings &s) {
    return s.*Member;
}
template <auto Options, auto Member> auto &option(WindowSettings &s) {
    return (s.*Options).*Member;
}
template <std::size_t Column> int &columnWidth(WindowSettings &s) {
    return s.columnWidths[Column];
}

// Qt's tab widget cannot show no tab at all, so an unknown page opens the first one.
int pageOrFirst(int index) {
    return index >= 0 && index <= 2 ? index : LosslessTab;
}
int modeInRange(int index) {
    return std::clamp(index, -1, 3);
}

using W = WindowSettings;
using L = LosslessOptions;
using H = HybridOptions;
using U = UnpackOptions;

// The keys in the order they are written and read.
const SettingsKey settingsKeys[] = {
    {"Main", "Height", &window<&W::height>},
    {"Main", "Width", &window<&W::width>},
    {"Main", "Top", &window<&W::top>},
    {"Main", "Left", &window<&W::left>},
    {"Main", "ActivePageIndex", &window<&W::activePageIndex>, pageOrFirst},
    {"Columns", "Width0", &columnWidth<0>},
    {"Columns", "Width1", &columnWidth<1>},
    {"Columns", "Width2", &columnWidth<2>},
    {"Main", "Style", &window<&W::stayOnTop>},
    {"Main", "RadioGroup1.ItemIndex", &option<&W::lossless, &L::mode>, modeInRange},
    {"Main", "CheckBox1.Checked", &option<&W::lossless, &L::useExtraOptions>},
    {"Main", "Edit1.Text", &option<&W::lossless, &L::extraOptions>},
    {"Main", "CheckBox2.Checked", &option<&W::lossless, &L::deleteSource>},
    {"Main", "CheckBox3.Checked", &option<&W::lossless, &L::selfExtractor>},
    {"Main", "CheckBox4.Checked", &option<&W::lossless, &L::copyTimeStamp>},
    {"Main", "CheckBox5.Checked", &option<&W::lossless, &L::runMinimized>},
    {"Main", "CheckBox6.Checked", &option<&W::lossless, &L::rawMode>},
    {"Main", "Edit2.Text", &option<&W::lossless, &L::outputFolder>},
    {"Main", "Edit3.Text", &option<&W::hybrid, &H::bitRate>},
    {"Main", "RadioButton1", &option<&W::hybrid, &H::quality>},
    {"Main", "CheckBox8.Checked", &option<&W::hybrid, &H::useExtraOptions>},
    {"Main", "Edit4.Text", &option<&W::hybrid, &H::extraOptions>},
    {"Main", "CheckBox9", &option<&W::hybrid, &H::correctionFile>},
    {"Main", "CheckBox10", &option<&W::hybrid, &H::selfExtractor>},
    {"Main", "CheckBox11", &option<&W::hybrid, &H::deleteSource>},
    {"Main", "CheckBox12", &option<&W::hybrid, &H::copyTimeStamp>},
    {"Main", "CheckBox13", &option<&W::hybrid, &H::runMinimized>},
    {"Main", "Edit5.Text", &option<&W::hybrid, &H::outputFolder>},
    {"Main", "CheckBox14", &option<&W::unpack, &U::useExtraOptions>},
    {"Main", "Edit6.Text", &option<&W::unpack, &U::extraOptions>},
    {"Main", "CheckBox15", &option<&W::unpack, &U::verifyOnly>},
    {"Main", "CheckBox16", &option<&W::unpack, &U::deleteSource>},
    {"Main", "CheckBox17", &option<&W::unpack, &U::copyTimeStamp>},
    {"Main", "CheckBox18", &option<&W::unpack, &U::runMinimized>},
    {"Main", "Edit7.Text", &option<&W::unpack, &U::outputFolder>},
};

template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// "RadioButton1" holds 1, 2 or 3; any other number checks no button.
HybridQuality qualityFromNumber(int number) {
    return number >= 1 && number <= 3 ? HybridQuality(number) : HybridQuality::None;
}

} // namespace

WindowSettings SettingsFile::load(const QString &path) {
    const IniFile ini(path);
    WindowSettings settings;
    for (const SettingsKey &key : settingsKeys) {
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
                       [&](StringField field) {
                           QString &value = field(settings);
                           value = ini.readString(section, name, value);
                       },
                       [&](QualityField field) {
                           HybridQuality &value = field(settings);
                           value = qualityFromNumber(ini.readInteger(section, name, int(value)));
                       },
                   },
                   key.field);
    }
    return settings;
}

std::optional<QString> SettingsFile::save(const QString &path, const WindowSettings &settings) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    IniFile ini(path);
    // The table's fields hand out references into a settings object of their own.
    WindowSettings values = settings;
    for (const SettingsKey &key : settingsKeys) {
        const QString section = QString::fromLatin1(key.section);
        const QString name = QString::fromLatin1(key.name);
        std::visit(Overloaded{
                       [&](IntegerField field) { ini.writeInteger(section, name, field(values)); },
                       [&](PlaceField field) {
                           if (const auto value = field(values))
                               ini.writeInteger(section, name, *value);
                       },
                       [&](BooleanField field) { ini.writeBool(section, name, field(values)); },
                       [&](StringField field) { ini.writeString(section, name, field(values)); },
                       [&](QualityField field) {
                           if (field(values) != HybridQuality::None)
                               ini.writeInteger(section, name, int(field(values)));
                       },
                   },
                   key.field);
    }
    return ini.save();
}
