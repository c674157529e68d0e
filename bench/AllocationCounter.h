#pragma once
// Counts calls of the global operator new, which this benchmark replaces, so that a steady frame can be shown to
// allocate nothing.
#include <cstdint>

namespace bench {

std::uint64_t allocations();

}  // namespace bench
