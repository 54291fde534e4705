/*
 * Tests component ownership and free notification. Probe logs its name from its destructor, which
 * shows that an owner's own destructor body runs before the components it still owns are freed.
 * Probe also shows that a component deleted early leaves its owner's list. The tests also check
 * that names must be unique regardless of case and may not start with a digit, and that
 * FindComponent ignores case.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/rtl/Component.h"

namespace {

TEST(Component, OwnerFreesWhatItOwnsAndLearnsOfEarlyFrees) {
  struct Probe : rtl::TComponent {
    Probe(TComponent* owner, std::vector<String>* log) : TComponent(owner), log(log) {}
    ~Probe() override { log->push_back(Name()); }
    std::vector<String>* log;
  };
  std::vector<String> log;
  {
    auto owner = std::make_unique<Probe>(nullptr, &log);
    owner->SetName(u"Owner");
    auto* a = new Probe(owner.get(), &log);
    a->SetName(u"A");
    auto* b = new Probe(owner.get(), &log);
    b->SetName(u"B");
    // "a" clashes with the sibling named "A", so name uniqueness ignores case.
    EXPECT_THROW(b->SetName(u"a"), rtl::EComponentError);
    EXPECT_THROW(b->SetName(u"1x"), rtl::EComponentError);
    EXPECT_EQ(owner->FindComponent(u"b"), b);
    // Deleting a before the owner is why the log later shows A first and the owner frees only B.
    delete a;  // freed early: leaves the owner's list
    EXPECT_EQ(owner->ComponentCount(), 1);
  }
  EXPECT_EQ(log, (std::vector<String>{u"A", u"Owner", u"B"}));
}

// FreeNotification asks other to tell h when it is destroyed. The opRemove call is what lets
// Holder clear its pointer before it dangles.
TEST(Component, FreeNotificationClearsReferences) {
  struct Holder : rtl::TComponent {
    TComponent* ref = nullptr;
    void Notification(TComponent* c, rtl::TOperation op) override {
      TComponent::Notification(c, op);
      if (op == rtl::TOperation::opRemove && c == ref) ref = nullptr;
    }
  };
  Holder h;
  auto other = std::make_unique<rtl::TComponent>();
  h.ref = other.get();
  h.FreeNotification(other.get());
  other.reset();
  EXPECT_EQ(h.ref, nullptr);
}

}  // namespace
