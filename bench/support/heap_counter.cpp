/*
 * Replaces the global operator new and delete to count the requested bytes in use and keep the
 * highest count reached. The allocating forms end in take, which records the size in a header and
 * raises both counters. The deleting forms end in give, which reads the size back and lowers only
 * the bytes in use. To measure a stretch of code, call resetPeak, then current, run the code, and
 * subtract that value from peak.
 */
#include "support/heap_counter.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace tolmo::bench::heap {
namespace {

// Relaxed order is enough for both counters: they are plain numbers, and no other data is
// published through them.
std::atomic<std::size_t> inUse{0};
std::atomic<std::size_t> highest{0};

// Each block carries its requested size just before the address handed out. The header is as
// wide as the block's alignment, so the address keeps it.
constexpr std::size_t kDefaultAlign = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

std::size_t headerFor(std::size_t align) {
    return std::max(align, kDefaultAlign);
}

void* take(std::size_t size, std::size_t align) {
    const std::size_t header = headerFor(align);
    // Rounding up adds at most align - 1, which is less than the header, so with this bound
    // neither sum below can wrap.
    if (size > SIZE_MAX - 2 * header) return nullptr;
    void* base = nullptr;
    if (align <= kDefaultAlign) {
        base = std::malloc(header + size);
    } else {
        // aligned_alloc wants a multiple of the alignment: for align 64 and size 100, (64 + 100 +
        // 63) / 64 * 64 = 192.
        const std::size_t total = (header + size + align - 1) / align * align;
        base = std::aligned_alloc(align, total);
    }
    if (base == nullptr) return nullptr;
    char* block = static_cast<char*>(base) + header;
    std::memcpy(block - sizeof(std::size_t), &size, sizeof(std::size_t));
    const std::size_t now = inUse.fetch_add(size, std::memory_order_relaxed) + size;
    std::size_t seen = highest.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends once now is stored or another thread has
    // stored a value at least as high.
    while (now > seen && !highest.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
    return block;
}

void* takeOrThrow(std::size_t size, std::size_t align) {
    // A handler may free memory, install another handler or throw, so each round tries again and
    // fetches the handler anew.
    for (;;) {
        if (void* p = take(size, align)) return p;
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) throw std::bad_alloc();
        handler();
    }
}

// Goes through the throwing path so that the new handler still gets its turn before null is
// returned.
void* takeOrNull(std::size_t size, std::size_t align) noexcept {
    try {
        return takeOrThrow(size, align);
    } catch (...) {
        return nullptr;
    }
}

// The alignment must be the one used to allocate: it sets the header's width, and a wrong width
// would hand free an address that malloc or aligned_alloc never returned.
void give(void* p, std::size_t align) noexcept {
    if (p == nullptr) return;
    char* block = static_cast<char*>(p);
    std::size_t size = 0;
    std::memcpy(&size, block - sizeof(std::size_t), sizeof(std::size_t));
    inUse.fetch_sub(size, std::memory_order_relaxed);
    std::free(block - headerFor(align));
}

constexpr std::size_t alignOf(std::align_val_t a) {
    return static_cast<std::size_t>(a);
}

}  // namespace

std::size_t current() {
    return inUse.load(std::memory_order_relaxed);
}
std::size_t peak() {
    return highest.load(std::memory_order_relaxed);
}
void resetPeak() {
    highest.store(inUse.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

}  // namespace tolmo::bench::heap

namespace heap = tolmo::bench::heap;
using heap::alignOf;

// clang-format off
void* operator new(std::size_t n) { return heap::takeOrThrow(n, heap::kDefaultAlign); }
void* operator new[](std::size_t n) { return heap::takeOrThrow(n, heap::kDefaultAlign); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return heap::takeOrNull(n, heap::kDefaultAlign); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return heap::takeOrNull(n, heap::kDefaultAlign); }
void* operator new(std::size_t n, std::align_val_t a) { return heap::takeOrThrow(n, alignOf(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return heap::takeOrThrow(n, alignOf(a)); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return heap::takeOrNull(n, alignOf(a)); }
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return heap::takeOrNull(n, alignOf(a)); }

void operator delete(void* p) noexcept { heap::give(p, heap::kDefaultAlign); }
void operator delete[](void* p) noexcept { heap::give(p, heap::kDefaultAlign); }
// The sized forms ignore the size passed in, as the header already holds it.
void operator delete(void* p, std::size_t) noexcept { heap::give(p, heap::kDefaultAlign); }
void operator delete[](void* p, std::size_t) noexcept { heap::give(p, heap::kDefaultAlign); }
void operator delete(void* p, const std::nothrow_t&) noexcept { heap::give(p, heap::kDefaultAlign); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { heap::give(p, heap::kDefaultAlign); }
void operator delete(void* p, std::align_val_t a) noexcept { heap::give(p, alignOf(a)); }
void operator delete[](void* p, std::align_val_t a) noexcept { heap::give(p, alignOf(a)); }
void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { heap::give(p, alignOf(a)); }
void operator delete[](void* p, std::size_t, std::align_val_t a) noexcept { heap::give(p, alignOf(a)); }
void operator delete(void* p, std::align_val_t a, const std::nothrow_t&) noexcept { heap::give(p, alignOf(a)); }
void operator delete[](void* p, std::align_val_t a, const std::nothrow_t&) noexcept { heap::give(p, alignOf(a)); }
// clang-format on
