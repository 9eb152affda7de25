// large_blocks.cpp: glibc's threshold for mapping blocks singly, set for the game and lifted for a burst.
#include "runtime/platform/large_blocks.h"

#include <atomic>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace rt {

namespace {

constexpr int HANDED_BACK_FROM = 128 * 1024;  // glibc's own starting threshold
constexpr int KEPT_UP_TO = 64 * 1024 * 1024;  // larger than any picture the game decodes
std::atomic<bool> g_handing_back{false};
std::atomic<int> g_keepers{0};

}  // namespace

void hand_back_large_blocks() {
#ifdef __GLIBC__
    g_handing_back = true;
    if (g_keepers == 0) mallopt(M_MMAP_THRESHOLD, HANDED_BACK_FROM);
#endif
}

KeepLargeBlocks::KeepLargeBlocks() {
#ifdef __GLIBC__
    if (!g_handing_back) return;
    _kept = true;
    if (g_keepers++ == 0) mallopt(M_MMAP_THRESHOLD, KEPT_UP_TO);
#endif
}

KeepLargeBlocks::~KeepLargeBlocks() {
#ifdef __GLIBC__
    if (_kept && --g_keepers == 0 && g_handing_back) mallopt(M_MMAP_THRESHOLD, HANDED_BACK_FROM);
#endif
}

}  // namespace rt
