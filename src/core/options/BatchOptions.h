#pragma once

#include <QString>

// The batch's settings as one value: the options of the four mode tabs, the active tab, how
// many entries run at once and what becomes of existing files. OptionTable.h describes each of
// them; the window shows them, the settings file keeps them and the runner reads them.

// How a setting is shown and stored, with its value type and its range where it has one:
// - CheckBox: stored as a boolean;
// - Edit: stored as a quoted string, taken exactly as typed;
// - ItemIndex<N>: a group box of N radio buttons holding the checked one's index, -1 for none;
//   a stored value outside -1..N-1 is clamped into it;
// - ButtonNumber<N>: a group box of N radio buttons holding the checked one's number from 1,
//   0 for none; none is never written, so the file keeps its earlier value, and a stored value
//   outside 1..N reads as none;
// - SpinBox<Min, Max>, ComboBox<Enum, Count> (an item per value, in the enum's order) and
//   TabPages<Enum, Count> (a page per value): a stored value outside the range reads as the
//   default.
enum class ControlKind { CheckBox, Edit, ItemIndex, ButtonNumber, SpinBox, ComboBox, TabPages };

struct CheckBox {
    using Value = bool;
    static constexpr ControlKind Kind = ControlKind::CheckBox;
};
struct Edit {
    using Value = QString;
    static constexpr ControlKind Kind = ControlKind::Edit;
};
template <int N> struct ItemIndex {
    using Value = int;
    static constexpr ControlKind Kind = ControlKind::ItemIndex;
    static constexpr int Minimum = -1, Maximum = N - 1;
};
template <int N> struct ButtonNumber {
    using Value = int;
    static constexpr ControlKind Kind = ControlKind::ButtonNumber;
    static constexpr int Minimum = 0, Maximum = N;
};
template <int Min, int Max> struct SpinBox {
    using Value = int;
    static constexpr ControlKind Kind = ControlKind::SpinBox;
    static constexpr int Minimum = Min, Maximum = Max;
};
template <class Enum, int Count> struct ComboBox {
    using Value = Enum;
    static constexpr ControlKind Kind = ControlKind::ComboBox;
    static constexpr int Minimum = 0, Maximum = Count - 1;
};
template <class Enum, int Count> struct TabPages {
    using Value = Enum;
    static constexpr ControlKind Kind = ControlKind::TabPages;
    static constexpr int Minimum = 0, Maximum = Count - 1;
};

// RadioGroup1's items.
namespace LosslessMode {
enum : int { None = -1, Fast, Normal, High, VeryHigh };
}
// RadioButton1 to RadioButton3.
namespace HybridQuality {
enum : int { None, Normal, High, VeryHigh };
}

// The pages of PageControl1, one per mode; of type int, so that any page index is a value.
enum ModeTab : int { LosslessTab, HybridTab, UnpackTab, ReplayGainTab };
using ModeTabs = TabPages<ModeTab, 4>;

// How many entries a batch may run at once.
using JobCount = SpinBox<1, 16>;

// What becomes of an entry whose output files are there already: they are replaced (the tools
// get -y), the entry is skipped, or its files get the first free numbered names. In the order of
// ExistingComboBox's items, whose index the settings file keeps.
enum class ExistingFiles { Replace, Skip, KeepBoth };
using ExistingFilesChoice = ComboBox<ExistingFiles, 3>;

// What unpacking writes: the format the WavPack file stores, or FLAC. In the order of
// UnpackFormatComboBox's items.
enum class UnpackFormat { Original, Flac };
using UnpackFormatChoice = ComboBox<UnpackFormat, 2>;

// Every setting, one row each, in the order of the settings file: its kind, its member, its
// value at a first start, the designer name of the control that shows it, and its key in the
// settings file's section "Main". The boxes CheckBox5, CheckBox13 and CheckBox18 are hidden and
// change no command; they are only kept.
#define SORVANE_LOSSLESS_OPTIONS(OPTION)                                                           \
    OPTION(ItemIndex<4>, mode, LosslessMode::Normal, "RadioGroup1", "RadioGroup1.ItemIndex")       \
    OPTION(CheckBox, useExtraOptions, false, "CheckBox1", "CheckBox1.Checked")                     \
    OPTION(Edit, extraOptions, {}, "Edit1", "Edit1.Text")                                          \
    OPTION(CheckBox, deleteSource, false, "CheckBox2", "CheckBox2.Checked")                        \
    OPTION(CheckBox, selfExtractor, false, "CheckBox3", "CheckBox3.Checked")                       \
    OPTION(CheckBox, copyTimeStamp, true, "CheckBox4", "CheckBox4.Checked")                        \
    OPTION(CheckBox, runMinimized, true, "CheckBox5", "CheckBox5.Checked")                         \
    OPTION(CheckBox, rawMode, false, "CheckBox6", "CheckBox6.Checked")                             \
    OPTION(Edit, outputFolder, {}, "Edit2", "Edit2.Text")

#define SORVANE_HYBRID_OPTIONS(OPTION)                                                             \
    OPTION(Edit, bitRate, QStringLiteral("256"), "Edit3", "Edit3.Text")                            \
    OPTION(ButtonNumber<3>, quality, HybridQuality::High, "HybridQualityGroup", "RadioButton1")    \
    OPTION(CheckBox, useExtraOptions, true, "CheckBox8", "CheckBox8.Checked")                      \
    OPTION(Edit, extraOptions, QStringLiteral("-x3 -m"), "Edit4", "Edit4.Text")                    \
    OPTION(CheckBox, correctionFile, true, "CheckBox9", "CheckBox9")                               \
    OPTION(CheckBox, selfExtractor, false, "CheckBox10", "CheckBox10")                             \
    OPTION(CheckBox, deleteSource, false, "CheckBox11", "CheckBox11")                              \
    OPTION(CheckBox, copyTimeStamp, true, "CheckBox12", "CheckBox12")                              \
    OPTION(CheckBox, runMinimized, true, "CheckBox13", "CheckBox13")                               \
    OPTION(Edit, outputFolder, {}, "Edit5", "Edit5.Text")

#define SORVANE_UNPACK_OPTIONS(OPTION)                                                             \
    OPTION(CheckBox, useExtraOptions, false, "CheckBox14", "CheckBox14")                           \
    OPTION(Edit, extraOptions, {}, "Edit6", "Edit6.Text")                                          \
    OPTION(CheckBox, verifyOnly, false, "CheckBox15", "CheckBox15")                                \
    OPTION(CheckBox, deleteSource, false, "CheckBox16", "CheckBox16")                              \
    OPTION(CheckBox, copyTimeStamp, true, "CheckBox17", "CheckBox17")                              \
    OPTION(CheckBox, runMinimized, true, "CheckBox18", "CheckBox18")                               \
    OPTION(Edit, outputFolder, {}, "Edit7", "Edit7.Text")

// The batch's own settings: the active page, written among the window's keys before the tabs'
// options, then how many run at once, the existing-files choice, the unpacked format, and where
// folders, outputs and the files beside the sources go, written after them.
#define SORVANE_PAGE_OPTION(OPTION)                                                                \
    OPTION(ModeTabs, activeTab, LosslessTab, "PageControl1", "ActivePageIndex")
#define SORVANE_BATCH_OPTIONS(OPTION)                                                              \
    OPTION(JobCount, jobs, JobCount::Minimum, "JobsSpinBox", "Jobs")                               \
    OPTION(ExistingFilesChoice, existing, ExistingFiles::Replace, "ExistingComboBox", "Existing")  \
    OPTION(UnpackFormatChoice, unpackFormat, UnpackFormat::Original, "UnpackFormatComboBox",       \
           "UnpackFormat")                                                                         \
    OPTION(CheckBox, subfolders, false, "SubfoldersCheckBox", "Subfolders")                        \
    OPTION(CheckBox, keepFolders, false, "KeepFoldersCheckBox", "KeepFolders")                     \
    OPTION(CheckBox, companions, false, "CompanionsCheckBox", "Companions")

// The ReplayGain tab's options, and the boxes of the compressing tabs that have it follow them,
// written after everything else.
#define SORVANE_GAIN_OPTIONS(OPTION)                                                               \
    OPTION(CheckBox, albumGain, true, "AlbumGainCheckBox", "AlbumGain")                            \
    OPTION(CheckBox, newFilesOnly, false, "NewFilesOnlyCheckBox", "NewFilesOnly")                  \
    OPTION(CheckBox, useExtraOptions, false, "GainExtraOptionsCheckBox", "GainExtraOptions")       \
    OPTION(Edit, extraOptions, {}, "GainExtraOptionsEdit", "GainExtraOptions.Text")
#define SORVANE_AFTER_COMPRESSING_OPTIONS(OPTION)                                                  \
    OPTION(CheckBox, losslessReplayGain, false, "ReplayGainCheckBox", "ReplayGain")                \
    OPTION(CheckBox, hybridReplayGain, false, "HybridReplayGainCheckBox", "HybridReplayGain")

// Whether each tab splits an album image into its tracks by its cue sheet, written last.
#define SORVANE_SPLIT_OPTIONS(OPTION)                                                              \
    OPTION(CheckBox, splitTracks, false, "SplitTracksCheckBox", "SplitTracks")                     \
    OPTION(CheckBox, hybridSplitTracks, false, "HybridSplitTracksCheckBox", "HybridSplitTracks")   \
    OPTION(CheckBox, unpackSplitTracks, false, "UnpackSplitTracksCheckBox", "UnpackSplitTracks")

#define SORVANE_OPTION_MEMBER(Kind, member, initial, control, key) Kind::Value member = initial;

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

struct GainOptions {
    SORVANE_GAIN_OPTIONS(SORVANE_OPTION_MEMBER)
    bool operator==(const GainOptions &) const = default;
};

struct BatchOptions {
    LosslessOptions lossless;
    HybridOptions hybrid;
    UnpackOptions unpack;
    SORVANE_PAGE_OPTION(SORVANE_OPTION_MEMBER)
    SORVANE_BATCH_OPTIONS(SORVANE_OPTION_MEMBER)
    GainOptions gain;
    SORVANE_AFTER_COMPRESSING_OPTIONS(SORVANE_OPTION_MEMBER)
    SORVANE_SPLIT_OPTIONS(SORVANE_OPTION_MEMBER)
    bool operator==(const BatchOptions &) const = default;
};

#undef SORVANE_OPTION_MEMBER
