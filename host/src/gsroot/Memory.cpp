// Memory blocks that know their size. A handle points at a master pointer that
// points at the data; the size lives in a header just before the data.
#include "GSRoot.hpp"
#include "MemoryFailures.hpp"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Host codes, repeated here because the class library sits below the add-on interface.
constexpr GSErrCode APIERR_MEMFULL_CODE = static_cast<GSErrCode> (0x81060002);
constexpr GSErrCode APIERR_BADPARS_CODE = static_cast<GSErrCode> (0x81060068);

// Stands directly before the data, where HeaderOf steps back to find it. Size and free functions
// may therefore be given only pointers that AllocBlock or ResizeBlock returned.
struct BlockHeader {
    Int64 size;
    Int64 magic;
};
constexpr Int64 BlockMagic = 0x4152444e4f424c4bLL;
// Each thread has its own last error. A successful allocation or resize resets it; freeing leaves
// it alone.
thread_local GSErrCode lastError = NoError;

// Test interface: allocations left before they fail, -1 when none fail.
thread_local Int32 allocationsLeft = -1;

// Spends one from the allowance on each call that may go on: with 2 left, two calls pass and the
// third is refused, as is each later one.
bool AllocationRefused ()
{
    if (allocationsLeft < 0)
        return false;
    if (allocationsLeft == 0)
        return true;
    --allocationsLeft;
    return false;
}

// Blocks are always cleared: the add-on relies on new handles reading as zero.
char* AllocBlock (Int32 size)
{
    if (size < 0 || AllocationRefused ()) {
        lastError = APIERR_MEMFULL_CODE;
        return nullptr;
    }
    // One byte more than asked is taken and cleared too: a block of 10 needs 16 + 10 + 1 = 27
    // bytes, and text filling all 10 is still followed by a zero.
    auto* header = static_cast<BlockHeader*> (std::calloc (1, sizeof (BlockHeader) + size + 1));
    if (header == nullptr) {
        lastError = APIERR_MEMFULL_CODE;
        return nullptr;
    }
    header->size = size;
    header->magic = BlockMagic;
    lastError = NoError;
    return reinterpret_cast<char*> (header + 1);
}

BlockHeader* HeaderOf (const char* data)
{
    return data == nullptr ? nullptr : reinterpret_cast<BlockHeader*> (const_cast<char*> (data)) - 1;
}

void FreeBlock (char* data)
{
    if (data != nullptr)
        std::free (HeaderOf (data));
}

// On failure the old block stays valid and still belongs to the caller. On success it may have
// moved, so the old data pointer must not be used again.
char* ResizeBlock (char* data, Int32 size)
{
    if (data == nullptr)
        return AllocBlock (size);
    if (AllocationRefused ()) {
        lastError = APIERR_MEMFULL_CODE;
        return nullptr;
    }
    BlockHeader* header = HeaderOf (data);
    Int64 oldSize = header->size;
    auto* grown = static_cast<BlockHeader*> (std::realloc (header, sizeof (BlockHeader) + size + 1));
    if (grown == nullptr) {
        lastError = APIERR_MEMFULL_CODE;
        return nullptr;
    }
    // realloc leaves the added part undefined; growing from 4 to 10 clears bytes 4 to 9, which
    // keeps new space reading as zero.
    if (size > oldSize)
        std::memset (reinterpret_cast<char*> (grown + 1) + oldSize, 0, static_cast<size_t> (size - oldSize));
    grown->size = size;
    lastError = NoError;
    return reinterpret_cast<char*> (grown + 1);
}

} // namespace

void host::FailAllocationsAfter (Int32 succeeding)
{
    // A negative count becomes 0, since -1 would switch the failures off.
    allocationsLeft = succeeding < 0 ? 0 : succeeding;
}

void host::AllowAllocations ()
{
    allocationsLeft = -1;
}

GSHandle BMAllocateHandle (Int32 size, Int32, Int32)
{
    char* data = AllocBlock (size);
    if (data == nullptr)
        return nullptr;
    // The master pointer comes from plain malloc, so a handle costs one allocation of the test
    // allowance, not two.
    auto** master = static_cast<char**> (std::malloc (sizeof (char*)));
    if (master == nullptr) {
        FreeBlock (data);
        lastError = APIERR_MEMFULL_CODE;
        return nullptr;
    }
    *master = data;
    return master;
}

GSHandle BMhAll (Int32 size) { return BMAllocateHandle (size, 0, 0); }
GSHandle BMhAllClear (Int32 size) { return BMAllocateHandle (size, ALLOCATE_CLEAR, 0); }

GSHandle BMReallocHandle (GSHandle h, Int32 size, Int32, Int32)
{
    if (h == nullptr)
        return BMhAllClear (size);
    // A null result leaves h and its data intact, so the caller must keep h and free it later.
    // After success h is the same handle, but pointers taken from *h earlier may be stale.
    char* grown = ResizeBlock (*h, size);
    if (grown == nullptr)
        return nullptr;
    *h = grown;
    return h;
}

GSHandle BMhReall (GSHandle h, Int32 size) { return BMReallocHandle (h, size, 0, 0); }

Int32 BMGetHandleSize (GSConstHandle h)
{
    if (h == nullptr || *h == nullptr)
        return 0;
    return static_cast<Int32> (HeaderOf (*h)->size);
}

Int32 BMhGetSize (GSConstHandle h) { return BMGetHandleSize (h); }

void BMKillHandle (GSHandle* h)
{
    if (h == nullptr || *h == nullptr)
        return;
    // The data goes first, because the master pointer is the only way to it.
    FreeBlock (**h);
    std::free (*h);
    *h = nullptr;
}

void BMhKill (GSHandle* h) { BMKillHandle (h); }
// Takes the handle by value, so the caller's own variable still holds the freed address; BMhKill
// sets it to null.
void BMhFree (GSHandle h) { BMKillHandle (&h); }

GSErrCode BMHandleToHandle (GSConstHandle source, GSHandle* dest)
{
    if (dest == nullptr)
        return APIERR_BADPARS_CODE;
    // A null source counts as size 0 and gives a new empty handle. What *dest held before is
    // overwritten, not freed.
    Int32 size = BMGetHandleSize (source);
    *dest = BMhAll (size);
    if (*dest == nullptr)
        return APIERR_MEMFULL_CODE;
    if (size > 0)
        std::memcpy (**dest, *source, static_cast<size_t> (size));
    return NoError;
}

GSPtr BMAllocatePtr (Int32 size, Int32, Int32) { return AllocBlock (size); }
GSPtr BMpAll (Int32 size) { return AllocBlock (size); }
GSPtr BMpAllClear (Int32 size) { return AllocBlock (size); }
Int32 BMGetPtrSize (GSConstPtr p) { return p == nullptr ? 0 : static_cast<Int32> (HeaderOf (p)->size); }
Int32 BMpGetSize (GSConstPtr p) { return BMGetPtrSize (p); }
void BMKillPtr (GSPtr* p) { if (p != nullptr) { FreeBlock (*p); *p = nullptr; } }
void BMpKill (GSPtr* p) { BMKillPtr (p); }
void BMpFree (GSPtr p) { FreeBlock (p); }
GSErrCode BMError () { return lastError; }

// The class library's malloc: a failure is an exception, never a null pointer, so no
// caller can write through one. The test interface above makes it fail too.
void* GS_malloc (size_t size)
{
    if (AllocationRefused ())
        throw std::bad_alloc ();
    // malloc may answer null for size 0, which would look like a failure here; one byte avoids
    // that.
    void* block = std::malloc (size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc ();
    return block;
}

void GS_free (void* block)
{
    // These blocks have no header, so they must not be mixed with those of BMpFree.
    std::free (block);
}
