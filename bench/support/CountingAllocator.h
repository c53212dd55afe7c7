// A counting allocator: this executable's global operator new and delete, counting every allocation
// and its bytes, so a benchmark can tell how many allocations a stretch of frames made.
//
// Where they come from: a benchmark brackets its measured frames with TraceAllocations(true/false)
// and calls PrintAllocationTraces() after them. With KG_TRACE_ALLOCATIONS=1 in the environment the
// call stack of every allocation in between is kept (the first MAX_TRACES of them) and printed to
// stderr, a frame a line as "module(+offset)" (feed the offsets to addr2line -C -f -i -e <executable>
// of a build with -g); without it the calls cost nothing and print nothing.
//
// It replaces the global operators, so include it in exactly one source file of an executable (each
// bench/*.cpp is one).
#pragma once

#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long long> g_allocations{0};
inline std::atomic<long long> g_bytes{0};

namespace trace {
constexpr int MAX_TRACES = 4096;
constexpr int MAX_DEPTH = 24;
struct Trace {
    void* frames[MAX_DEPTH];
    int depth;
    std::size_t size;
};
inline Trace g_traces[MAX_TRACES];
inline int g_count = 0;       // traces kept
inline long long g_seen = 0;  // allocations seen while tracing
inline bool g_on = false;
inline thread_local bool t_inside = false;  // backtrace() may allocate the first time

inline void Record(std::size_t size) {
    if (!g_on || t_inside) return;
    t_inside = true;
    ++g_seen;
    if (g_count < MAX_TRACES) {
        Trace& t = g_traces[g_count++];
        t.depth = backtrace(t.frames, MAX_DEPTH);
        t.size = size;
    }
    t_inside = false;
}
}  // namespace trace

inline void TraceAllocations(bool on) {
    static const bool wanted = std::getenv("KG_TRACE_ALLOCATIONS") != nullptr;
    if (!wanted) return;
    if (on) {  // loads what backtrace() needs before the traced stretch
        void* warm[2];
        trace::t_inside = true;
        backtrace(warm, 2);
        trace::t_inside = false;
    }
    trace::g_on = on;
}

inline void PrintAllocationTraces() {
    if (trace::g_seen == 0) return;
    std::fprintf(stderr, "%lld allocations traced, %d kept\n", trace::g_seen, trace::g_count);
    for (int i = 0; i < trace::g_count; ++i) {
        std::fprintf(stderr, "allocation %d, %zu bytes:\n", i, trace::g_traces[i].size);
        backtrace_symbols_fd(trace::g_traces[i].frames, trace::g_traces[i].depth, 2);
    }
    trace::g_seen = 0;
    trace::g_count = 0;
}

inline long long Allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}
inline long long AllocatedBytes() {
    return g_bytes.load(std::memory_order_relaxed);
}

inline void* Allocate(std::size_t size, std::size_t alignment = 0) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    trace::Record(size);
    if (size == 0) size = 1;
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace bench

void* operator new(std::size_t size) {
    return bench::Allocate(size);
}
void* operator new[](std::size_t size) {
    return bench::Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return bench::Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return bench::Allocate(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return bench::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return bench::Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
