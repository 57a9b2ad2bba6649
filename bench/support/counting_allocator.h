#pragma once
// Counts every heap allocation of the benchmark binary: the global operator new replaced by
// one that counts and then takes the memory from malloc. Include this header in exactly one
// source file of a binary (it defines the replacement operators).
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace ardenfall::bench_support {

inline std::atomic<long long> allocations{0};

inline void* Allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

inline void* AllocateAligned(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace ardenfall::bench_support

void* operator new(std::size_t size) { return ardenfall::bench_support::Allocate(size); }
void* operator new[](std::size_t size) { return ardenfall::bench_support::Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    return ardenfall::bench_support::AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return ardenfall::bench_support::AllocateAligned(size, align);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
