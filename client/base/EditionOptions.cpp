#include "EditionOptions.h"

namespace {
EDITION_OPTIONS& Options()
{
    // Made at its first use: programs give theirs while their globals are made.
    static EDITION_OPTIONS options;
    return options;
}
} // namespace

const EDITION_OPTIONS& EditionOptions() { return Options(); }

void SetEditionOptions(const EDITION_OPTIONS& options) { Options() = options; }
