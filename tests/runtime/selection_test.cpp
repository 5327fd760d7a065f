// Selections: overlap between two selections, filters, random picks, spread
// values, and the clearing of every selection list at the end of each tick and
// visit.
#include "runtime/selection.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/expression.h"
#include "runtime/frame.h"
#include "support/box_object.h"
#include "support/output_capture.h"

namespace {

// P1 and P2 overlap Q1; P3 overlaps nothing; Q2 overlaps only P2.
class OverlapTest : public ::testing::Test {
protected:
    BoxObject p1{"P1", 0, 0, 10, 10};
    BoxObject p2{"P2", 5, 0, 10, 10};
    BoxObject p3{"P3", 100, 100, 10, 10};
    BoxObject q1{"Q1", 8, 0, 10, 10};
    BoxObject q2{"Q2", 14, 9, 10, 10};
};

// For every overlapping pair the A member joins selected_a once and the B member joins selected_b
// once per pair, A members outer: P1-Q1, P2-Q1, P2-Q2 give Q1, Q1, Q2, while P3 drops out.
TEST_F(OverlapTest, MembersOfBAreListedOncePerOverlappingPair) {
    ObjectList a{&p1, &p2, &p3};
    ObjectList b{&q1, &q2};
    ObjectList selected_a{&p3};  // emptied first
    ObjectList selected_b{&p3};
    EXPECT_TRUE(test_overlap_lists(a, b, selected_a, selected_b));
    EXPECT_EQ(selected_a, (ObjectList{&p1, &p2}));
    EXPECT_EQ(selected_b, (ObjectList{&q1, &q1, &q2}));

    // Running again into the same outputs replaces the earlier results rather than adding to them.
    a = {&p1, &p2};
    b = {&q1};
    EXPECT_TRUE(test_overlap_lists(a, b, selected_a, selected_b));
    EXPECT_EQ(selected_a, (ObjectList{&p1, &p2}));
    EXPECT_EQ(selected_b, (ObjectList{&q1, &q1}));
}

TEST_F(OverlapTest, SameListsAsInputsAndOutputs) {
    SelectionList a;
    SelectionList b;
    a = ObjectList{&p3, &p1, &p2};
    b = ObjectList{&q2, &q1};
    // With A as {P3, P1, P2} and B as {Q2, Q1}, the pairs in A-major order are P1-Q1, P2-Q2,
    // P2-Q1, giving B the order Q1, Q2, Q1.
    EXPECT_TRUE(test_overlap_lists(a, b, a, b));
    EXPECT_EQ(static_cast<ObjectList&>(a), (ObjectList{&p1, &p2}));
    EXPECT_EQ(static_cast<ObjectList&>(b), (ObjectList{&q1, &q2, &q1}));

    // Narrowing again keeps working on the narrowed lists.
    a = ObjectList{&p1, &p2};
    b = ObjectList{&q2};
    // The inputs are read before the outputs are written, so with B reduced to Q2 only P2 stays in
    // A.
    EXPECT_TRUE(test_overlap_lists(a, b, a, b));
    EXPECT_EQ(static_cast<ObjectList&>(a), (ObjectList{&p2}));
}

TEST_F(OverlapTest, EmptyOrDestroyedGivesNothing) {
    ObjectList selected_a{&p1};
    ObjectList selected_b{&q1};
    // An empty A gives false and still empties both outputs.
    EXPECT_FALSE(test_overlap_lists(ObjectList{}, ObjectList{&q1}, selected_a, selected_b));
    EXPECT_TRUE(selected_a.empty());
    EXPECT_TRUE(selected_b.empty());

    // A destroyed object counts as touching nothing: the overlap test fails and the no-overlap
    // test succeeds.
    q1.destroy();
    EXPECT_FALSE(test_overlap_lists(ObjectList{&p1}, ObjectList{&q1}, selected_a, selected_b));
    EXPECT_TRUE(selected_a.empty());
    EXPECT_TRUE(test_no_overlap_lists(ObjectList{&p1}, ObjectList{&q1}));
    // The no-overlap test fails as soon as any pair meets (P2 with Q1) and succeeds when A is
    // empty.
    EXPECT_FALSE(test_no_overlap_lists(ObjectList{&p3, &p2}, ObjectList{&q1, &q2}));
    EXPECT_TRUE(test_no_overlap_lists(ObjectList{&p3}, ObjectList{&q1, &q2}));
    EXPECT_TRUE(test_no_overlap_lists(ObjectList{}, ObjectList{&q2}));
}

TEST_F(OverlapTest, FilterKeepsPassingMembersInOrder) {
    ObjectList list{&p1, &p2, &p3, &q1, &q2};
    // Only P3 (x 100), Q1 (x 8) and Q2 (x 14) reach x 8, and they keep their order; the result is
    // false when nothing passes, leaving the list empty.
    EXPECT_TRUE(filter_selection(list, [](FrameObject* o) { return o->x >= 8; }));
    EXPECT_EQ(list, (ObjectList{&p3, &q1, &q2}));
    EXPECT_FALSE(filter_selection(list, [](FrameObject* o) { return o->x > 1000; }));
    EXPECT_TRUE(list.empty());
}

TEST(PickRandomTest, OneMemberChosenByTheSharedGenerator) {
    BoxObject a{"a", 0, 0, 1, 1}, b{"b", 0, 0, 1, 1}, c{"c", 0, 0, 1, 1};
    // Draws from seed 0: 38, 7719, 21238, ...; random_int(3) gives 0, 0, 1.
    set_random_seed(0);
    ObjectList list{&a, &b, &c};
    pick_random_instance(list);
    EXPECT_EQ(list, (ObjectList{&a}));
    pick_random_instance(list);  // a one-member list keeps it but still draws
    EXPECT_EQ(list, (ObjectList{&a}));
    ObjectList empty;
    pick_random_instance(empty);  // draws nothing
    EXPECT_TRUE(empty.empty());
    list = {&a, &b, &c};
    // The third draw, 21238, gives 1 and picks b; without the draw made for the one-member list it
    // would be the second draw that picked.
    pick_random_instance(list);
    EXPECT_EQ(list, (ObjectList{&b}));
}

TEST(SpreadValueTest, NumbersMembersInOrder) {
    BoxObject a{"a", 0, 0, 1, 1}, b{"b", 0, 0, 1, 1}, c{"c", 0, 0, 1, 1};
    a.create_alterables();
    c.create_alterables();  // b has no alterables: skipped, but counted
    ObjectList list{&a, &b, &c};
    // Each member gets start plus its position: a (position 0) gets 10, and c gets 12 because b,
    // lacking alterables, still takes position 1.
    spread_value(list, 2, 10);
    EXPECT_EQ(a.alterables->get(2), 10.0);
    EXPECT_EQ(c.alterables->get(2), 12.0);
    // Index 30 must not write 50 into any of the slots 0..25 read below.
    spread_value(list, 30, 50);
    for (unsigned i = 0; i < 26; ++i) {
        EXPECT_NE(a.alterables->get(i), 50.0);
    }
    EXPECT_EQ(make_instance_list(&b), (ObjectList{&b}));
}

TEST(SelectionListTest, ClearedAtTheEndOfEachTickAndVisit) {
    // A static list outlives the frame, and copies made by assignment and by the copy constructor
    // are cleared just the same by update.
    static SelectionList program_wide;
    auto copy = std::make_unique<SelectionList>();
    Frame frame("Test", 800, 512, Color(), 0, nullptr);
    frame.add_layer(1, 1, true);
    auto* object = new BoxObject("o", 0, 0, 1, 1);
    frame.add_object(object, 0);

    program_wide = frame.get_instances(1);
    *copy = program_wide;
    SelectionList copied(program_wide);
    object->destroy();
    frame.update(0.016f);
    EXPECT_TRUE(program_wide.empty()) << "would hold a deleted object";
    EXPECT_TRUE(copy->empty());
    EXPECT_TRUE(copied.empty());

    frame.add_object(new BoxObject("p", 0, 0, 1, 1), 0);
    program_wide = frame.get_instances(1);
    // The list destroyed here must not be touched at on_end, while the static list is still
    // emptied.
    copy.reset();  // a list that is gone is no longer cleared
    frame.on_end();
    EXPECT_TRUE(program_wide.empty());
}

TEST(EventSelection, ReadingATypeWithoutInstancesFailsTheEventWithOneLine) {
    Frame frame("Test", 800, 512, Color(0, 0, 0, 255), 0, nullptr);
    frame.add_layer(1, 1, true);
    auto* box = new BoxObject("Box", 0, 0, 10, 10);
    frame.add_object(box, 0);
    EventSelection selection(frame);
    FrameObject* found = nullptr;
    // Reading a type that has instances returns one and prints nothing; a type with none returns
    // null and prints exactly one line naming the type.
    std::string printed = capture_stdout([&] { found = selection.read(box->id); });
    EXPECT_EQ(found, box);
    EXPECT_EQ(printed, "");
    printed = capture_stdout([&] { found = selection.read(box->id + 1); });
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(printed,
              "No instance of object type " + std::to_string(box->id + 1) + "; event skipped\n");
    // A selection narrowed to nothing reads as null without a line: the
    // condition that narrowed it has failed the event already.
    selection.keep(box->id, [](FrameObject*) { return false; });
    printed = capture_stdout([&] { found = selection.read(box->id); });
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(printed, "");
    frame.on_end();
}

}  // namespace
