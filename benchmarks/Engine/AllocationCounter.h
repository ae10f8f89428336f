#pragma once
/// Counts every allocation of the benchmark program, so a benchmark can say how many a frame makes.

namespace Bench
{

long AllocationCount();

} // namespace Bench
