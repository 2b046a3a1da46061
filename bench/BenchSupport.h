#pragma once
// Shared by the benchmark programs: a counting global allocator and the
// summary line every program ends with.
#include <cstdint>
#include <string>

namespace bench {

// Heap allocations made by this process so far (operator new calls).
std::uint64_t allocationCount();

// Prints the final `name key=value ...` summary line.
void printSummary(const std::string& line);

} // namespace bench
