// The host's shared handle and hash set, as page registries use them.
#include "GSHashSet.hpp"
#include "GSRef.hpp"

#include <gtest/gtest.h>

namespace {

// Counts living objects in an int the test owns: each construction adds one and each destruction
// takes one away. The destructor is virtual so that a Derived held as a Counted is destroyed
// whole.
struct Counted {
    explicit Counted (int& alive) : alive (alive) { ++alive; }
    virtual ~Counted () { --alive; }
    int& alive;
};
struct Derived : Counted { using Counted::Counted; };

TEST (RefTest, TheObjectLivesAsLongAsItsLastRef)
{
    int alive = 0;
    // Declared after alive, so the registry goes first and any object it still holds can decrement
    // a counter that exists.
    GS::HashTable<int, GS::Ref<Counted>> registry;
    {
        GS::Ref<Counted> made = GS::NewRef<Derived> (alive);
        registry.Add (1, made);
        // One reference is the local handle, the other the copy in the registry. When the block
        // ends the count falls to 1.
        EXPECT_EQ (made.GetRefCount (), 2);
    }
    EXPECT_EQ (alive, 1) << "the registry's reference was not kept";
    EXPECT_EQ (registry.Get (1).GetRefCount (), 1);
    GS::Ref<Counted> copy = registry.Get (1);
    registry.Delete (1);
    EXPECT_EQ (alive, 1);
    // The member is a reference, so its address is that of the test's own int. The handle still
    // reaches the same object after the registry dropped it.
    EXPECT_EQ (&copy->alive, &alive);
    copy = nullptr;
    EXPECT_EQ (alive, 0);
    EXPECT_TRUE (copy.IsNull ());
    EXPECT_FALSE (copy);
}

TEST (HashSetTest, GuidsDifferingInAnyByteAreDistinct)
{
    GS::HashSet<GS::Guid> set;
    const GS::Guid base ("AB6A49D6-3AD6-D645-A358-E6614BE790F4");
    EXPECT_TRUE (set.Add (base));
    EXPECT_FALSE (set.Add (GS::Guid ("AB6A49D6-3AD6-D645-A358-E6614BE790F4"))) << "a second add of an equal GUID";
    for (int byte = 0; byte < 16; ++byte) {
        GS::Guid other = base;
        // Flips the lowest bit of one byte. The 16 variants differ from the base and from each
        // other, so all are added and the set ends with 17 entries.
        other.bytes[byte] ^= 1;
        EXPECT_FALSE (set.Contains (other)) << "byte " << byte;
        EXPECT_TRUE (set.Add (other)) << "byte " << byte;
    }
    EXPECT_EQ (set.GetSize (), 17u);
    EXPECT_TRUE (set.Delete (base));
    EXPECT_FALSE (set.Delete (base));
    EXPECT_FALSE (set.Contains (base));
    EXPECT_EQ (set.GetSize (), 16u);
}

} // namespace
