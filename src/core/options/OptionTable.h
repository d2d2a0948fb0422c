#pragma once

#include "BatchOptions.h"

#include <QString>

#include <span>
#include <variant>

// Reads and writes one setting of a BatchOptions, or of anything derived from it. An enumeration
// passes as its integer, the form its control and the settings file hold.
template <class T> struct OptionField {
    T (*get)(const BatchOptions &);
    void (*set)(BatchOptions &, T);
};

// One row of the option table as code walks it (see BatchOptions.h for the kinds).
struct OptionRow {
    const char *control; // designer name
    const char *key;     // in section "Main"
    ControlKind kind;
    // The integer kinds' range, none included: -1 for ItemIndex, 0 for ButtonNumber.
    int minimum = 0;
    int maximum = 0;
    std::variant<OptionField<bool>, OptionField<QString>, OptionField<int>> field;

    bool isRadioGroup() const {
        return kind == ControlKind::ItemIndex || kind == ControlKind::ButtonNumber;
    }
    // For the radio groups: the id of the first button and of none.
    int firstChoice() const { return minimum + 1; }
    int noChoice() const { return minimum; }
    // The buttons, items or pages of a choice; a radio group's range holds its none too.
    int choices() const { return maximum - minimum + (isRadioGroup() ? 0 : 1); }
    // The value a stored integer reads as, by the rules of the row's kind.
    int loadedInteger(int stored) const;
    // Whether an integer is written to the settings file: a radio group's none by number is not.
    bool writesInteger(int value) const;
};

// Every setting, in the order of the settings file.
std::span<const OptionRow> optionTable();
