// The benchmark binary's one copy of the counting allocator; the benches read its count here.
#include "bench/support/counting_allocator.h"

namespace ardenfall::bench_support {
long long AllocationCount() { return allocations.load(std::memory_order_relaxed); }
}  // namespace ardenfall::bench_support
