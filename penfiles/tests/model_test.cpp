/*
 * Checks the pen model in memory: the bounds kept by strokes, layers and documents, iteration,
 * plane geometry on points, and the shared pointer. Bounds are updated as elements are added at
 * either end, and their corners are whole points, so pressure and the other channels show which
 * point a corner came from. The pointer tests count destructor calls, so that both a missed and a
 * repeated deletion change the number.
 */
#include "penfiles/epos_region.h"
#include "penfiles/epos_shared_pointer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Epos;

namespace {

// The channels not given are zero, so a corner taken from such a point is easy to tell from one
// taken from a fully filled point.
Point at(double x, double y, unsigned pressure = 0) { return Point(x, y, 0, pressure, 0, 0, 0); }

void expectCorner(const Property<Point>& corner, double x, double y)
{
    EXPECT_EQ(corner.get().x.get(), x);
    EXPECT_EQ(corner.get().y.get(), y);
}

}  // namespace

TEST(PenModel, PropertyAssignmentCopiesOnlyDifferentValues)
{
    Property<Point> held(Point(1, 2, 3, 100, 4, 5, 6));
    // Points that agree in x, y and z count as equal, so the new pressure of 999 is not copied.
    // Once z differs, as in the next assignment, the whole point is taken over.
    held = Property<Point>(Point(1, 2, 3, 999, 0, 0, 0));
    EXPECT_EQ(held.get().pressure.get(), 100u);
    held = Property<Point>(Point(1, 2, 4, 999, 0, 0, 0));
    EXPECT_EQ(held.get().pressure.get(), 999u);
    Property<double> value(1.5);
    value = Property<double>(2.5);
    EXPECT_EQ(value.get(), 2.5);
}

TEST(PenModel, StrokeBoundsFollowTheStrictRule)
{
    Stroke stroke;
    stroke.add(Point(5, 5, 1, 300, 2, 3, 40));
    // One point: both corners are that point, every channel.
    EXPECT_EQ(stroke.boundsMin.get().pressure.get(), 300u);
    EXPECT_EQ(stroke.boundsMax.get().timestamp.get(), 40u);

    // The rows build on each other, starting from the point (5, 5). In the last one, (7, 1) lowers
    // only the minimum y and raises only the maximum x, so the corners become (5, 1) and (7, 6),
    // and neither is a point of the stroke.
    struct Step {
        Point point;
        double minX, minY, maxX, maxY;
        unsigned minPressure;  // 300 while the lower corner is the first point
    } steps[] = {
        {at(6, 6), 5, 5, 6, 6, 300},      // inside below, grows the upper corner
        {at(5.5, 5.5), 5, 5, 6, 6, 300},  // inside: nothing changes
        {at(5, 4), 5, 4, 6, 6, 0},        // same x, lower y: new lower corner, zeros elsewhere
        {at(5, 4), 5, 4, 6, 6, 0},        // ties leave both corners
        {at(7, 1), 5, 1, 7, 6, 0},
    };
    for (const Step& step : steps) {
        stroke.add(step.point);
        expectCorner(stroke.boundsMin, step.minX, step.minY);
        expectCorner(stroke.boundsMax, step.maxX, step.maxY);
        EXPECT_EQ(stroke.boundsMin.get().pressure.get(), step.minPressure);
    }
    // The first point had z 1, but the upper corner was replaced when (6, 6) came in with z 0.
    // Only x and y are bounds; the other channels are not a maximum.
    EXPECT_EQ(stroke.boundsMax.get().z.get(), 0.0);
    EXPECT_EQ(stroke.size(), 6u);
}

TEST(PenModel, EmptyFirstChildKeepsTheOriginInside)
{
    Layer layer;
    // The first child sets the bounds even when it is empty, and its corners lie at (0, 0). The
    // minimum therefore stays there although all points start at (10, 20).
    layer.add(Stroke());
    Stroke stroke;
    stroke.add(at(10, 20));
    stroke.add(at(30, 40));
    layer.add(stroke);
    expectCorner(layer.boundsMin, 0, 0);
    expectCorner(layer.boundsMax, 30, 40);

    Document document;
    document.add(Layer());
    Layer negative;
    Stroke low;
    low.add(at(-3, -4));
    negative.add(low);
    // The empty layer was added earlier and has already put (0, 0) into the bounds, so this layer
    // moves only the minimum. Its place at the front has no effect on that.
    document.addFront(negative);
    expectCorner(document.boundsMin, -3, -4);
    expectCorner(document.boundsMax, 0, 0);
    EXPECT_EQ(document.elements.front().size(), 1u);
    EXPECT_FALSE(document.loaded.get());
}

TEST(PenModel, AddFrontFollowsTheAddRule)
{
    // Bounds depend on the order in which points are added, not on their place in the list. Both
    // strokes get (2, 2) and then (1, 3), hence equal corners, but hold them in opposite order.
    Stroke front;
    front.addFront(at(2, 2, 5));
    front.addFront(at(1, 3));
    Stroke back;
    back.add(at(2, 2, 5));
    back.add(at(1, 3));
    expectCorner(front.boundsMin, 1, 2);
    expectCorner(front.boundsMax, 2, 3);
    EXPECT_EQ(front.boundsMin.get().pressure.get(), back.boundsMin.get().pressure.get());
    EXPECT_EQ(front.elements.front().x.get(), 1.0);
    EXPECT_EQ(back.elements.front().x.get(), 2.0);
}

TEST(PenModel, IteratorWalksInOrder)
{
    Stroke empty;
    RegionIterator<Point> none(empty);
    EXPECT_EQ(none.current(), nullptr);
    EXPECT_FALSE(none.next());

    Stroke stroke;
    stroke.add(at(1, 1));
    stroke.add(at(2, 2));
    // A new iterator already stands on the first element, so read current() before calling next().
    RegionIterator<Point> it(stroke);
    EXPECT_EQ(it.current()->x.get(), 1.0);
    EXPECT_TRUE(it.next());
    EXPECT_EQ(it.current()->x.get(), 2.0);
    // Stepping off the last element still returns true. Only current() being null tells that the
    // walk is over, so a loop must test that and not the result of next().
    EXPECT_TRUE(it.next());
    EXPECT_EQ(it.current(), nullptr);
    EXPECT_FALSE(it.next());
}

TEST(PenModel, PlanarOperations)
{
    Point p(3, 4, 0, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(p.length(), 5.0f);
    // Angles run counterclockwise from 0 and do not turn negative. The expected 4.712385 is 1.5
    // times 3.14159; a more exact pi would give 4.712389, too far away for EXPECT_FLOAT_EQ.
    EXPECT_FLOAT_EQ(Point(0, -1, 0, 0, 0, 0, 0).angle(), 4.712385f);
    EXPECT_FLOAT_EQ(Point(-2, 0, 0, 0, 0, 0, 0).angle(), 3.14159f);
    p.translate(1, -1);
    EXPECT_EQ(p.x.get(), 4.0);
    EXPECT_EQ(p.y.get(), 3.0);
    Point q(1, 0, 0, 0, 0, 0, 0);
    // The turn comes before the shift: (1, 0) becomes (0, 1) and then (10, 21). Shifting first
    // would end near (-20, 11).
    q.rotateAndTranslate(1.5707963f, 10, 20);
    EXPECT_NEAR(q.x.get(), 10.0, 1e-6);
    EXPECT_NEAR(q.y.get(), 21.0, 1e-6);
    Point r(1, 0, 0, 0, 0, 0, 0);
    r.rotate(1.5707963f);
    EXPECT_NEAR(r.x.get(), 0.0, 1e-6);
    EXPECT_NEAR(r.y.get(), 1.0, 1e-6);
}

namespace {

// The counter belongs to the test and must outlive each object, since the destructor writes to it.
struct Counted {
    explicit Counted(std::atomic<int>& destroyed) : destroyed(destroyed) {}
    virtual ~Counted() { ++destroyed; }
    std::atomic<int>& destroyed;
};

}  // namespace

TEST(PenSharedPointer, LastReleaseOnAnyThreadDestroysOnce)
{
    std::atomic<int> destroyed{0};
    {
        // Held on the heap so that the test can delete this first owner while another one remains.
        auto* first = new SharedPointer<Counted>(new Counted(destroyed));
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([first] {
                // Each round adds and drops two references, so the eight threads change the count
                // concurrently.
                for (int i = 0; i < 200; ++i) {
                    SharedPointer<Counted> copy(*first);
                    SharedPointer<Counted> second(copy);
                }
            });
        SharedPointer<Counted> kept(*first);
        for (std::thread& thread : threads)
            thread.join();
        // The threads copy from *first, so it may go only after all of them are joined. The object
        // survives, because "kept" still refers to it.
        delete first;
        EXPECT_EQ(destroyed.load(), 0);
    }
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(PenSharedPointer, TakeHandsTheObjectOverForEveryCopy)
{
    std::atomic<int> destroyed{0};
    Counted* taken;
    {
        SharedPointer<Counted> owner(new Counted(destroyed));
        SharedPointer<Counted> copy(owner);
        // take() empties the slot that all copies share, so the copy reads null and a second
        // take() gets null.
        taken = owner.take();
        EXPECT_EQ(copy.get(), nullptr);
        EXPECT_EQ(owner.take(), nullptr);
    }
    // Both pointers are gone by now without destroying the object. The caller of take() owns it
    // and has to delete it.
    EXPECT_EQ(destroyed.load(), 0);
    delete taken;
    EXPECT_EQ(destroyed.load(), 1);
    // A pointer made from null must also be destroyed without trouble.
    SharedPointer<Counted> empty(nullptr);
}
