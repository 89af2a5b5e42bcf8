#include "platform/soft/arena.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace softgdi {

namespace {
constexpr std::size_t kBlock = std::size_t(2) << 20;  // a huge page on x86-64 and most others
constexpr std::size_t kAlign = 64;                    // a cache line

struct Block {
    std::byte* base;
    std::size_t used;  // bytes handed out from the start, freed or not
    std::size_t live;  // bytes handed out and not yet freed
};
// Plain data, so that it outlives every static bitmap; the program draws from one thread.
constexpr int kMaxBlocks = 64;
Block g_blocks[kMaxBlocks];
int g_count = 0;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHeapOnly = true;  // the heap's checks see every pixel buffer
#else
constexpr bool kHeapOnly = false;
#endif

// What a request takes of a block: whole cache lines.
std::size_t Taken(std::size_t bytes) { return (std::max<std::size_t>(bytes, 1) + kAlign - 1) & ~(kAlign - 1); }

std::byte* MapBlock() {
    // Twice the size, so that a block-aligned block lies inside; the rest goes back.
    void* raw = mmap(nullptr, 2 * kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kBlock - 1) & ~(kBlock - 1);
    if (aligned > start) munmap(raw, aligned - start);
    if (aligned + kBlock < start + 2 * kBlock) munmap(reinterpret_cast<void*>(aligned + kBlock), start + kBlock - aligned);
    auto* base = reinterpret_cast<std::byte*>(aligned);
    madvise(base, kBlock, MADV_HUGEPAGE);  // a hint: without huge pages it is ordinary memory
    return base;
}

Block* Owner(const void* p) {
    const auto* b = static_cast<const std::byte*>(p);
    for (int i = 0; i < g_count; ++i)
        if (b >= g_blocks[i].base && b < g_blocks[i].base + kBlock) return &g_blocks[i];
    return nullptr;
}
}  // namespace

void* ArenaAllocate(std::size_t bytes) {
    const std::size_t size = Taken(bytes);
    if (kHeapOnly || size > kBlock / 2) return ::operator new(bytes);
    if (g_count == 0 || g_blocks[g_count - 1].used + size > kBlock) {
        std::byte* base = g_count < kMaxBlocks ? MapBlock() : nullptr;
        if (base == nullptr) return ::operator new(bytes);
        g_blocks[g_count++] = {base, 0, 0};
    }
    Block& block = g_blocks[g_count - 1];
    std::byte* p = block.base + block.used;
    block.used += size;
    block.live += size;
    return p;
}

void ArenaFree(void* p, std::size_t bytes) {
    Block* block = Owner(p);
    if (block == nullptr) {
        ::operator delete(p);
        return;
    }
    block->live -= Taken(bytes);
    if (block->live != 0) return;
    // Empty: the last block starts over, any other goes back to the system.
    if (block == &g_blocks[g_count - 1]) {
        block->used = 0;
    } else {
        munmap(block->base, kBlock);
        std::copy(block + 1, g_blocks + g_count, block);
        --g_count;
    }
}

int ArenaBlocks() { return g_count; }

}  // namespace softgdi
