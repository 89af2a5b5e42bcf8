// Memory for pixels, in 2 MB blocks the kernel may back with one huge page each. The saver's pictures,
// stage and the screen's copy of it come to about 2 MB: in 4 KB pages that is some 500 page faults at
// every start, each far dearer than the bytes it brings, on a virtual machine above all.
#pragma once

#include <cstddef>
#include <vector>

namespace softgdi {

void* ArenaAllocate(std::size_t bytes);
void ArenaFree(void* p, std::size_t bytes);

template <class T>
struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U>
    PixelAllocator(const PixelAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(ArenaAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { ArenaFree(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PixelAllocator<U>&) const {
        return true;
    }
};

template <class T>
using PixelVector = std::vector<T, PixelAllocator<T>>;

// Blocks mapped now (for tests).
int ArenaBlocks();

}  // namespace softgdi
