// FrameObject: colour, direction sets, draw order within a layer, shader
// parameters, collision and screen tests, and references to deleted objects.
#include "runtime/frame_object.h"

#include <gtest/gtest.h>

#include <climits>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/fake_window.h"
#include "core/platform.h"
#include "gameplay/frames_table.h"
#include "runtime/frame.h"
#include "runtime/game_manager.h"
#include "runtime/layer.h"
#include "support/box_object.h"

namespace {

// Objects go into a frame with two layers, and each test ends the frame in TearDown.
class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame.add_layer(1, 1, true);
        frame.add_layer(1, 1, true);
    }
    void TearDown() override { frame.on_end(); }

    // Adds a BoxObject whose box is w by h from (x, y), to layer 0 unless another layer is named.
    BoxObject* add(const std::string& name, int x = 0, int y = 0, int w = 10, int h = 10,
                   unsigned layer = 0) {
        auto* object = new BoxObject(name, x, y, w, h);
        frame.add_object(object, layer);
        return object;
    }
    // Names in the layer's list order, back to front: moving an object to the front puts it last.
    std::string order(unsigned layer = 0) const {
        std::string names;
        for (FrameObject* object : frame.layers[layer]->instances) {
            names += object->name;
        }
        return names;
    }

    Frame frame{"Test", 800, 512, Color(), 0, nullptr};
};

TEST(ColorTest, ComponentsClampAndPack) {
    // Each component is clamped to 0..255: 300 and 256 become 255, -5 becomes 0.
    Color c(300, -5, 128, 256);
    EXPECT_EQ((std::vector<int>{c.r, c.g, c.b, c.a}), (std::vector<int>{255, 0, 128, 255}));
    // Alpha is the top byte and red the lowest, so alpha 255 sets the sign bit: components 255, 0,
    // 128, 255 pack as 0xFF8000FF.
    EXPECT_LT(c.to_int(), 0);
    EXPECT_EQ(static_cast<uint32_t>(c.to_int()), 0xFF8000FFu);

    struct Case {
        int coefficient, alpha;
    };
    // 255 - c is formed wide: the extremes clamp instead of wrapping.
    for (Case k : {Case{0, 255}, Case{255, 0}, Case{300, 0}, Case{-10, 255}, Case{55, 200},
                   Case{INT_MIN, 255}, Case{INT_MAX, 0}, Case{INT_MIN + 1, 255}}) {
        Color blended;
        // The coefficient is clamped to 0..255 and alpha set to 255 minus it: 55 gives 200, 300
        // gives 0, -10 gives 255; reading it back gives 255 minus alpha.
        blended.set_blend_coefficient(k.coefficient);
        EXPECT_EQ(blended.a, k.alpha) << k.coefficient;
        EXPECT_EQ(blended.get_blend_coefficient(), 255 - k.alpha);
    }
}

TEST(ColorTest, SetRgbKeepsAlpha) {
    FrameObject object("o", 0, 0, 1);
    object.color.set_alpha(40);
    // The lowest byte becomes red, then green, then blue; the top byte 0x7F is not used and the
    // alpha set above stays.
    object.set_rgb(0x7F102030);
    EXPECT_EQ(object.color, Color(0x30, 0x20, 0x10, 40));
}

TEST(DirectionTest, DirectionSets) {
    FrameObject object("o", 0, 0, 1);
    // 33 wraps to 1, and is_direction_in tests the bit numbered by the direction: 2 has bit 1 set,
    // 1 only bit 0.
    object.set_direction(33);
    EXPECT_EQ(object.get_direction(), 1);
    EXPECT_TRUE(object.is_direction_in(2));
    EXPECT_FALSE(object.is_direction_in(1));
    object.set_direction(31);
    // Direction 31 is the sign bit: INT_MIN has it set, INT_MAX does not.
    EXPECT_TRUE(object.is_direction_in(std::numeric_limits<int>::min()));
    EXPECT_FALSE(object.is_direction_in(std::numeric_limits<int>::max()));
}

TEST_F(ObjectTest, DrawOrderMoves) {
    struct Case {
        const char* what;
        void (*move)(FrameObject* a, FrameObject* b, FrameObject* c);
        const char* expected;
    };
    // Positions beyond either end clamp: 9 puts B last, -7 puts C first.
    const Case cases[] = {
        {"A in front of B",
         [](FrameObject* a, FrameObject* b, FrameObject*) { a->move_in_front_of(b); }, "BCA"},
        {"C in front of A",
         [](FrameObject* a, FrameObject*, FrameObject* c) { c->move_in_front_of(a); }, "ACB"},
        {"B behind A", [](FrameObject* a, FrameObject* b, FrameObject*) { b->move_behind(a); },
         "BAC"},
        {"A in front of C (the top one)",
         [](FrameObject* a, FrameObject*, FrameObject* c) { a->move_in_front_of(c); }, "BCA"},
        {"A to front", [](FrameObject* a, FrameObject*, FrameObject*) { a->move_to_front(); },
         "BCA"},
        {"C to back", [](FrameObject*, FrameObject*, FrameObject* c) { c->move_to_back(); }, "CAB"},
        {"B past the end",
         [](FrameObject*, FrameObject* b, FrameObject*) { b->set_layer_position(9); }, "ACB"},
        {"C before the start",
         [](FrameObject*, FrameObject*, FrameObject* c) { c->set_layer_position(-7); }, "CAB"},
    };
    for (const Case& c : cases) {
        // Each case starts again from A, B, C added in that order, so no move builds on the one
        // before.
        frame.on_end();
        frame.add_layer(1, 1, true);
        FrameObject* a = add("A");
        FrameObject* b = add("B");
        FrameObject* objc = add("C");
        c.move(a, b, objc);
        EXPECT_EQ(order(), c.expected) << c.what;
    }
}

TEST_F(ObjectTest, LayerChangesAndPositions) {
    FrameObject* a = add("A");
    FrameObject* b = add("B");
    FrameObject* c = add("C", 0, 0, 10, 10, 1);
    EXPECT_EQ(b->get_layer_position(), 1);
    // Moving to another layer puts B at the end of that layer's list, after C.
    b->set_layer(1);
    EXPECT_EQ(order(0), "A");
    EXPECT_EQ(order(1), "CB");
    EXPECT_EQ(b->layer, 1);
    EXPECT_EQ(b->get_layer_position(), 1);
    b->set_layer(7);  // names no layer
    // The call is ignored: B stays listed in layer 1 and keeps its layer number.
    EXPECT_EQ(order(1), "CB");
    EXPECT_EQ(b->layer, 1);
    // Absent from its own layer's list: the position is the list's length.
    frame.layers[1]->instances.remove_instance(c);
    EXPECT_EQ(c->get_layer_position(), 1);
    EXPECT_EQ(a->get_layer_position(), 0);
}

TEST(ShaderParameterTest, MapIsMadeOnDemand) {
    FrameObject object("o", 0, 0, 1);
    // Reading from an object with no map gives 0 and does not make the map; set_shader makes it
    // even when given nullptr.
    EXPECT_EQ(object.get_shader_parameter("level"), 0.0);
    EXPECT_EQ(object.shader_parameters, nullptr);
    object.set_shader(nullptr);
    EXPECT_NE(object.shader_parameters, nullptr);

    FrameObject other("p", 0, 0, 1);
    other.set_shader_parameter("level", 0.25);
    other.set_shader_parameter_color("tint", Color(1, 2, 3, 255));
    EXPECT_EQ(other.get_shader_parameter("level"), 0.25);
    // A colour is stored as its packed int, so an opaque colour reads back negative; a name never
    // set reads 0.
    EXPECT_EQ(other.get_shader_parameter("tint"), static_cast<double>(Color(1, 2, 3).to_int()));
    EXPECT_LT(other.get_shader_parameter("tint"), 0.0);
    EXPECT_EQ(other.get_shader_parameter("new"), 0.0);
}

TEST_F(ObjectTest, OverlapIgnoresDestroyedAndShapelessObjects) {
    BoxObject* a = add("A", 0, 0, 10, 10);
    // B's box starts on A's last pixel and shares it; T starts just past A's right edge and only
    // touches, which does not count.
    BoxObject* b = add("B", 9, 9, 10, 10);
    BoxObject* touching = add("T", 10, 0, 10, 10);
    // A plain FrameObject has no shape and overlaps nothing, in either order.
    auto* shapeless = new FrameObject("S", 5, 5, 2);
    frame.add_object(shapeless, 0);

    EXPECT_TRUE(a->overlaps(b));
    EXPECT_TRUE(b->overlaps(a));
    EXPECT_FALSE(a->overlaps(touching));
    EXPECT_FALSE(a->overlaps(shapeless));
    EXPECT_FALSE(shapeless->overlaps(a));
    EXPECT_FALSE(a->overlaps(nullptr));

    // destroy() stops collisions and the background test at once, while the object stays in its
    // layer's list.
    b->destroy();
    EXPECT_FALSE(a->overlaps(b)) << "a destroyed object stops colliding at once";
    EXPECT_FALSE(b->overlaps(a));
    EXPECT_EQ(frame.layers[0]->instances.index_of_instance(b), 1u) << "still listed";
    EXPECT_FALSE(b->overlaps_background());
}

TEST_F(ObjectTest, BoxQueries) {
    BoxObject* a = add("A", 5, 6, 10, 20);
    int box[4];
    a->get_box(box[0], box[1], box[2], box[3]);
    EXPECT_EQ((std::vector<int>(box, box + 4)), (std::vector<int>{5, 6, 15, 26}));
    // Edges are numbered left, top, right, bottom from 0; any other number gives 0.
    EXPECT_EQ(a->get_box_edge(2), 15);
    EXPECT_EQ(a->get_box_edge(3), 26);
    EXPECT_EQ(a->get_box_edge(4), 0);

    // A shapeless object answers with its position.
    auto* shapeless = new FrameObject("S", 40, 50, 2);
    frame.add_object(shapeless, 0);
    // With no shape, the edges answer with x or y, and the object is not outside the frame.
    EXPECT_EQ(shapeless->get_box_edge(0), 40);
    EXPECT_EQ(shapeless->get_box_edge(3), 50);
    EXPECT_FALSE(shapeless->is_outside_frame());

    struct Case {
        int x, y;
        bool outside;
    };
    // The 10x20 box against the 800x512 frame; touching an edge is outside.
    const Case cases[] = {
        {0, 0, false},  {-10, 0, true},  {-9, 0, false}, {0, -20, true},  {0, -19, false},
        {800, 0, true}, {799, 0, false}, {0, 512, true}, {0, 511, false}, {-500, -500, true},
    };
    for (const Case& c : cases) {
        // At x -10 the box's right edge lands on 0, touching the left border, so it is outside; at
        // -9 one column is still on screen.
        a->set_position(c.x, c.y);
        EXPECT_EQ(a->is_outside_frame(), c.outside) << c.x << "," << c.y;
    }
}

// The mouse test needs the manager's cursor position.
class MouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The time source is pinned at 0 before the manager is made, and the frame gets that
        // manager so its objects can read the cursor.
        auto window = std::make_unique<FakeWindow>();
        set_time_source([] { return 0.0; });
        manager = std::make_unique<GameManager>(std::move(window), make_game_frames);
        frame = std::make_unique<Frame>("Tall", 800, 3072, Color(), 3, manager.get());
        frame->add_layer(1, 1, true);
    }
    void TearDown() override {
        // The frame holds the manager's raw pointer, so it ends and goes first; the time source is
        // cleared last.
        frame->on_end();
        frame.reset();
        manager.reset();
        set_time_source(nullptr);
    }
    std::unique_ptr<GameManager> manager;
    std::unique_ptr<Frame> frame;
};

TEST_F(MouseTest, CursorPlusScrollOnTheShape) {
    auto* button = new BoxObject("button", 100, 1000, 50, 20);
    frame->add_object(button, 0);
    auto* shapeless = new FrameObject("S", 100, 1000, 2);
    frame->add_object(shapeless, 0);

    // The cursor maps into the frame by adding the scroll, with x scroll 0: (100, 256) lands on
    // (100, 1000), the button's top left, and (149, 275) on its last pixel (149, 1019); x 150 and
    // y 276 fall just outside.
    frame->set_display_center(-1, 1000);  // scroll y 744
    ASSERT_EQ(frame->scroll_y, 744);
    struct Case {
        int mx, my;
        bool over;
    };
    const Case cases[] = {{100, 256, true},  {149, 275, true}, {150, 256, false},
                          {100, 276, false}, {99, 256, false}, {100, 1000, false}};
    for (const Case& c : cases) {
        manager->mouse_x = c.mx;
        manager->mouse_y = c.my;
        EXPECT_EQ(button->is_mouse_over(), c.over) << c.mx << "," << c.my;
    }
    manager->mouse_x = 120;
    manager->mouse_y = 260;
    EXPECT_TRUE(button->is_mouse_over());
    // A shapeless object is never under the cursor, and a destroyed button stops answering at
    // once.
    EXPECT_FALSE(shapeless->is_mouse_over());
    button->destroy();
    EXPECT_FALSE(button->is_mouse_over());
}

TEST(InstanceRefTest, NumbersNameLiveObjectsOnly) {
    auto* a = new FrameObject("a", 0, 0, 1);
    auto* b = new FrameObject("b", 0, 0, 1);
    // to_number gives a double that instance_from_number maps back to the live object.
    const double number_a = a->get_ref().to_number();
    const double number_b = b->get_ref().to_number();
    EXPECT_EQ(instance_from_number(number_a), a);
    EXPECT_EQ(instance_from_number(number_b), b);
    EXPECT_NE(a->get_ref().to_string(), b->get_ref().to_string());
    EXPECT_EQ(a->get_ref().get(), a);

    delete a;
    // A deleted object is found neither by its number nor through a ref rebuilt from that number.
    EXPECT_EQ(instance_from_number(number_a), nullptr) << "a deleted object is never found";
    EXPECT_EQ(InstanceRef(static_cast<uint64_t>(number_a)).get(), nullptr);
    auto* c = new FrameObject("c", 0, 0, 1);
    // A new object gets a fresh id, so the old number stays unmatched.
    EXPECT_NE(c->get_ref().to_number(), number_a) << "ids are never reused";
    EXPECT_EQ(instance_from_number(number_a), nullptr);
    EXPECT_EQ(instance_from_number(number_b), b);

    // Zero, negative, non-whole, very large, infinite and NaN numbers all find nothing.
    for (double junk :
         {0.0, -1.0, number_b + 0.5, 9007199254740992.0, 1e300,
          std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(instance_from_number(junk), nullptr) << junk;
    }
    delete b;
    delete c;
}

// Many objects made and deleted in a shuffled order, across the registry's
// growth: every live one is found, every deleted one is not.
TEST(InstanceRefTest, RegistryKeepsEveryLiveObjectThroughGrowthAndDeletion) {
    // Owned by unique_ptr, so overwriting or popping an entry deletes its object.
    std::vector<std::unique_ptr<FrameObject>> objects;
    std::vector<double> deleted;
    std::uint64_t state = 12345;
    const auto draw = [&](std::size_t n) {
        // A fixed linear congruential step, so the deletions come in the same order on every run;
        // the high bits give the index.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::size_t>(state >> 33) % n;
    };
    for (int round = 0; round < 6; ++round) {
        // Six rounds of 3000 made and 2000 deleted leave 6000 live objects and 12000 deleted
        // numbers.
        for (int i = 0; i < 3000; ++i) {
            objects.push_back(std::make_unique<FrameObject>("o", 0, 0, 1));
        }
        for (int i = 0; i < 2000; ++i) {
            const std::size_t victim = draw(objects.size());
            // The number is read before the object goes.
            deleted.push_back(objects[victim]->get_ref().to_number());
            // Moving the last entry over the victim deletes it and keeps the vector packed.
            objects[victim] = std::move(objects.back());
            objects.pop_back();
        }
    }
    for (const auto& object : objects) {
        ASSERT_EQ(instance_from_number(object->get_ref().to_number()), object.get());
    }
    for (double number : deleted) {
        ASSERT_EQ(instance_from_number(number), nullptr) << number;
    }
}

}  // namespace
