// large_blocks.h: how the allocator treats blocks of megabytes (decoded pictures). The game hands each
// one back to the system when it is freed; a burst of decoding keeps them instead, for its length.
#pragma once

namespace rt {

// From now on every large block is mapped on its own and handed back when freed (App::init): glibc
// would otherwise raise its threshold after the first such block and keep the later ones in its heap,
// out of the system's reach (7 MB of the start's peak).
void hand_back_large_blocks();

// While one lives, large blocks come from the heap again, where a freed one is taken up by the next
// without new pages: decoding a paint level's layers otherwise asked the system for some 20 MB of
// fresh, zeroed pages, and the page faults cost more than the decoding. Blocks still held when it ends
// stay in the heap until freed; it does nothing where large blocks are not handed back.
class KeepLargeBlocks {
public:
    KeepLargeBlocks();
    ~KeepLargeBlocks();
    KeepLargeBlocks(const KeepLargeBlocks&) = delete;
    KeepLargeBlocks& operator=(const KeepLargeBlocks&) = delete;

private:
    bool _kept = false;
};

}  // namespace rt
