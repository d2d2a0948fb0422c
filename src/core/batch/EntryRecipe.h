#pragma once

#include "EntryRun.h"

#include <vector>

// What every entry does: its steps in the order they run, and what is done where it ends
// "エラー".
struct EntryRecipe {
    std::vector<EntryStep> steps;
    std::function<void(EntryState &)> failed;
};
const EntryRecipe &entryRecipe();

// The steps with enough to say for a file of their own.
EntryStep toolStep();
EntryStep selfExtractorStep();
