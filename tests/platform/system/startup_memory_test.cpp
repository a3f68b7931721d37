// The start-up's first large blocks are cut from memory that is already resident.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/system/system.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#else
constexpr bool kOwnAllocator = false;
#endif

// How many of the whole pages inside the block are not resident.
size_t PagesNotResident(const void* block, size_t bytes) {
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + bytes) & ~(page - 1);
    std::vector<unsigned char> resident((end - first) / page);
    if (mincore(reinterpret_cast<void*>(first), end - first, resident.data()) != 0) return resident.size();
    size_t missing = 0;
    for (unsigned char r : resident) missing += (r & 1) == 0 ? 1 : 0;
    return missing;
}

TEST(StartupMemory, TheFirstLargeBlocksAreResidentBeforeTheyAreTouched) {
    if (kOwnAllocator) GTEST_SKIP() << "the sanitizer's allocator hands out its own memory";
    plat::PrefaultStartupMemory();
    // A backing store and a page surface, as the first paint asks for them.
    const size_t sizes[] = {size_t{2900} << 10, size_t{3} << 20};
    std::vector<void*> blocks;
    for (size_t bytes : sizes) {
        void* block = std::malloc(bytes);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(PagesNotResident(block, bytes), 0u) << bytes << " bytes";
        blocks.push_back(block);
    }
    for (void* block : blocks) std::free(block);
}

}  // namespace
