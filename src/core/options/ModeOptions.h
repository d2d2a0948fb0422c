#pragma once

#include "CodecTools.h"

#include <QString>

#include <array>
#include <span>
#include <type_traits>
#include <variant>

// How an option is shown and stored:
// - Flag: a check box, stored as a boolean;
// - Text: an edit, stored as a quoted string, taken exactly as typed;
// - ItemIndex<N>: a group box of N radio buttons holding the checked one's index, -1 for none;
//   a stored value outside -1..N-1 is clamped into it;
// - ButtonNumber<N>: a group box of N radio buttons holding the checked one's number from 1,
//   0 for none; none is never written, so the file keeps its earlier value, and a stored value
//   outside 1..N reads as none.
struct Flag {
    using Value = bool;
};
struct Text {
    using Value = QString;
};
template <int N> struct ItemIndex {
    using Value = int;
    static constexpr int Choices = N;
};
template <int N> struct ButtonNumber {
    using Value = int;
    static constexpr int Choices = N;
};

// RadioGroup1's items.
namespace LosslessMode {
enum : int { None = -1, Fast, Normal, High, VeryHigh };
}
// RadioButton1 to RadioButton3.
namespace HybridQuality {
enum : int { None, Normal, High, VeryHigh };
}

// Every option of the three tabs, one row each, in the order of the settings file: its kind,
// its member in the tab's option set, its value at a first start, the designer name of the
// control that shows it, and its key in the settings file's section "Main". The boxes
// CheckBox5, CheckBox13 and CheckBox18 are hidden and change no command; they are only kept.
#define SORVANE_LOSSLESS_OPTIONS(OPTION)                                                           \
    OPTION(ItemIndex<4>, mode, LosslessMode::Normal, "RadioGroup1", "RadioGroup1.ItemIndex")       \
    OPTION(Flag, useExtraOptions, false, "CheckBox1", "CheckBox1.Checked")                         \
    OPTION(Text, extraOptions, {}, "Edit1", "Edit1.Text")                                          \
    OPTION(Flag, deleteSource, false, "CheckBox2", "CheckBox2.Checked")                            \
    OPTION(Flag, selfExtractor, false, "CheckBox3", "CheckBox3.Checked")                           \
    OPTION(Flag, copyTimeStamp, true, "CheckBox4", "CheckBox4.Checked")                            \
    OPTION(Flag, runMinimized, true, "CheckBox5", "CheckBox5.Checked")                             \
    OPTION(Flag, rawMode, false, "CheckBox6", "CheckBox6.Checked")                                 \
    OPTION(Text, outputFolder, {}, "Edit2", "Edit2.Text")

#define SORVANE_HYBRID_OPTIONS(OPTION)                                                             \
    OPTION(Text, bitRate, QStringLiteral("256"), "Edit3", "Edit3.Text")                            \
    OPTION(ButtonNumber<3>, quality, HybridQuality::High, "HybridQualityGroup", "RadioButton1")    \
    OPTION(Flag, useExtraOptions, true, "CheckBox8", "CheckBox8.Checked")                          \
    OPTION(Text, extraOptions, QStringLiteral("-x3 -m"), "Edit4", "Edit4.Text")                    \
    OPTION(Flag, correctionFile, true, "CheckBox9", "CheckBox9")                                   \
    OPTION(Flag, selfExtractor, false, "CheckBox10", "CheckBox10")                                 \
    OPTION(Flag, deleteSource, false, "CheckBox11", "CheckBox11")                                  \
    OPTION(Flag, copyTimeStamp, true, "CheckBox12", "CheckBox12")                                  \
    OPTION(Flag, runMinimized, true, "CheckBox13", "CheckBox13")                                   \
    OPTION(Text, outputFolder, {}, "Edit5", "Edit5.Text")

#define SORVANE_UNPACK_OPTIONS(OPTION)                                                             \
    OPTION(Flag, useExtraOptions, false, "CheckBox14", "CheckBox14")                               \
    OPTION(Text, extraOptions, {}, "Edit6", "Edit6.Text")                                          \
    OPTION(Flag, verifyOnly, false, "CheckBox15", "CheckBox15")                                    \
    OPTION(Flag, deleteSource, false, "CheckBox16", "CheckBox16")                                  \
    OPTION(Flag, copyTimeStamp, true, "CheckBox17", "CheckBox17")                                  \
    OPTION(Flag, runMinimized, true, "CheckBox18", "CheckBox18")                                   \
    OPTION(Text, outputFolder, {}, "Edit7", "Edit7.Text")

#define SORVANE_OPTION_MEMBER(Kind, member, initial, control, key) Kind::Value member = initial;

// The option sets of the three tabs, copied from their controls when an entry starts.
struct LosslessOptions {
    SORVANE_LOSSLESS_OPTIONS(SORVANE_OPTION_MEMBER)
    bool operator==(const LosslessOptions &) const = default;
};
struct HybridOptions {
    SORVANE_HYBRID_OPTIONS(SORVANE_OPTION_MEMBER)
    bool operator==(const HybridOptions &) const = default;
};
struct UnpackOptions {
    SORVANE_UNPACK_OPTIONS(SORVANE_OPTION_MEMBER)
    bool operator==(const UnpackOptions &) const = default;
};

#undef SORVANE_OPTION_MEMBER

struct ModeOptions {
    LosslessOptions lossless;
    HybridOptions hybrid;
    UnpackOptions unpack;
    bool operator==(const ModeOptions &) const = default;
};

// Reaches one member of an Owner, for reading from a const one and for writing.
template <class T, class Owner> struct Field {
    T &(*ref)(Owner &);
    const T &(*value)(const Owner &);
};

enum class OptionKind { Flag, Text, ItemIndex, ButtonNumber };

// One row of the option table as code walks it, reaching its member in an Owner: ModeOptions
// or anything derived from it.
template <class Owner> struct OptionRowOf {
    using Kind = OptionKind;
    using FieldVariant = std::variant<Field<bool, Owner>, Field<QString, Owner>, Field<int, Owner>>;

    const char *control; // designer name
    const char *key;     // in section "Main"
    Kind kind;
    int choices;        // radio buttons of ItemIndex and ButtonNumber, else 0
    FieldVariant field; // the member in an Owner
};
using OptionRow = OptionRowOf<ModeOptions>;

namespace OptionTableDetail {

template <class Kind> constexpr OptionKind kindOf() {
    using K = OptionKind;
    if constexpr (std::is_same_v<Kind, Flag>)
        return K::Flag;
    else if constexpr (std::is_same_v<Kind, Text>)
        return K::Text;
    else if constexpr (std::is_same_v<Kind, ItemIndex<Kind::Choices>>)
        return K::ItemIndex;
    else
        return K::ButtonNumber;
}

template <class Kind> constexpr int choicesOf() {
    if constexpr (std::is_same_v<Kind, Flag> || std::is_same_v<Kind, Text>)
        return 0;
    else
        return Kind::Choices;
}

// The return type is spelled out: clang 14 cannot take the address of the const Owner's
// instance when it is deduced from "auto &".
template <auto Options, auto Member>
auto member(auto &owner) -> decltype((owner.*Options).*Member) {
    return (owner.*Options).*Member;
}

template <class Owner, class Kind, auto Options, auto Member>
OptionRowOf<Owner> row(const char *control, const char *key) {
    using T = typename Kind::Value;
    const Field<T, Owner> field{&member<Options, Member, Owner>,
                                &member<Options, Member, const Owner>};
    return {control, key, kindOf<Kind>(), choicesOf<Kind>(), field};
}

} // namespace OptionTableDetail

#define SORVANE_LOSSLESS_ROW(Kind, name, initial, control, key)                                    \
    OptionTableDetail::row<Owner, Kind, &ModeOptions::lossless, &LosslessOptions::name>(control,   \
                                                                                        key),
#define SORVANE_HYBRID_ROW(Kind, name, initial, control, key)                                      \
    OptionTableDetail::row<Owner, Kind, &ModeOptions::hybrid, &HybridOptions::name>(control, key),
#define SORVANE_UNPACK_ROW(Kind, name, initial, control, key)                                      \
    OptionTableDetail::row<Owner, Kind, &ModeOptions::unpack, &UnpackOptions::name>(control, key),

// Every option, in the order of the settings file, reaching its member in an Owner.
template <class Owner = ModeOptions> std::span<const OptionRowOf<Owner>> optionTable() {
    // clang-format off
    static const std::array rows = {
        SORVANE_LOSSLESS_OPTIONS(SORVANE_LOSSLESS_ROW)
        SORVANE_HYBRID_OPTIONS(SORVANE_HYBRID_ROW)
        SORVANE_UNPACK_OPTIONS(SORVANE_UNPACK_ROW)
    };
    // clang-format on
    return rows;
}

#undef SORVANE_LOSSLESS_ROW
#undef SORVANE_HYBRID_ROW
#undef SORVANE_UNPACK_ROW

// Tab indices of PageControl1.
enum ModeTab { LosslessTab = 0, HybridTab = 1, UnpackTab = 2 };

// How many entries a batch may run at once.
constexpr int MinJobs = 1;
constexpr int MaxJobs = 16;

// What becomes of an entry whose output files are there already: they are replaced (the tools
// get -y), the entry is skipped, or its files get the first free numbered names. The values are
// those of the settings file.
enum class ExistingFiles : int { Replace, Skip, KeepBoth };
constexpr int ExistingFilesChoices = 3;

// What the runner reads when an entry starts: the options, the active tab, the tools, how many
// entries may run at once and what becomes of existing files.
struct RunSettings : ModeOptions {
    ModeTab activeTab = LosslessTab;
    ToolPaths tools;
    int jobs = MinJobs;
    ExistingFiles existing = ExistingFiles::Replace;
};
