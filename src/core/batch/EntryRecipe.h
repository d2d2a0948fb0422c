#pragma once

#include "EntryRun.h"

#include <vector>

// The steps of every entry, in the order they run.
const std::vector<EntryStep> &entryRecipe();

// The steps with enough to say for a file of their own.
EntryStep toolStep();
EntryStep selfExtractorStep();
