/*
 * Tests that a collection owns its items from the moment they are built. Item appends its name to
 * gFreed when destroyed, so the order of frees can be compared as a string. The test checks that a
 * throwing constructor leaves nothing behind and that IDs keep counting past a failed item. It
 * also checks that Delete frees at once and that the collection frees the remaining items last
 * first when it goes out of scope.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/Collection.h"
#include "platform/rtl/Exception.h"

namespace {

std::string gFreed;

// An item that can be told to throw from its constructor after the base part has joined the
// collection.
class Item : public rtl::TCollectionItem {
 public:
  Item(rtl::TCollection& c, char name, bool fail = false) : rtl::TCollectionItem(c), FName(name) {
    if (fail) throw rtl::Exception(u"refused");
  }
  ~Item() override { gFreed += FName; }

 private:
  char FName;
};

TEST(Collection, ItemsBelongToTheCollectionFromTheirConstruction) {
  gFreed.clear();
  {
    rtl::TCollection c;
    Item& a = rtl::TCollectionItem::Create<Item>(c, 'a');
    // The refused item still used up ID 1, which is why b gets 2 below while its Index is 1.
    EXPECT_THROW(rtl::TCollectionItem::Create<Item>(c, 'x', true), rtl::Exception);
    EXPECT_EQ(c.Count(), 1) << "an item whose constructor failed is not kept";
    Item& b = rtl::TCollectionItem::Create<Item>(c, 'b');
    rtl::TCollectionItem::Create<Item>(c, 'c');
    EXPECT_EQ(a.ID(), 0);
    EXPECT_EQ(b.ID(), 2) << "IDs are not reused";
    EXPECT_EQ(b.Index(), 1);
    EXPECT_EQ(c.Capacity(), 3);
    // Deleting index 1 frees b at once; c then moves to index 1.
    c.Delete(1);
    EXPECT_EQ(gFreed, "b");
  }
  EXPECT_EQ(gFreed, "bca") << "the collection frees its items, the last first";
}

}  // namespace
