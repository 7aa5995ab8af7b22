// Class table, class queries, message texts and the generic operations
// shared by every object.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "geometry/tests/kernel_fixture.h"

namespace {

struct ClassRow {
    int id;
    const char* name;
    int parent;
};

// The expected hierarchy. A parent is the id of another row, or 0 for the root, and is smaller
// than the row's own id. The ids are plain numbers, so a renumbered class fails the test instead
// of being followed silently.
const ClassRow kClasses[] = {
    {1, "AG_OB", 0},
    {2, "AG_GOB", 1},
    {3, "AG_POB", 2},
    {4, "AG_POB1", 3},
    {5, "AG_POB2", 3},
    {6, "AG_LIST", 2},
    {7, "AG_POINT", 2},
    {8, "AG_CP_LIST", 2},
    {9, "AG_CPL_LIST", 2},
    {10, "AG_SP_ARRAY", 2},
    {11, "AG_SPLINE", 4},
    {12, "AG_CURVE", 4},
    {13, "AG_CRVS_LIST", 2},
    {14, "AG_XCC_HEADER", 1},
    {15, "AG_MESH", 2},
    {16, "AG_MESHVERTEX", 2},
    {17, "AG_MESHEDGE", 4},
    {18, "AG_MESHFACE", 5},
    {19, "AG_TRIBEZIER", 5},
    {20, "AG_SURFACE", 5},
    {21, "AG_SRFS_LIST", 2},
    {22, "AG_XCS_HEADER", 1},
    {23, "AG_XSS_3D_HEADER", 1},
    {24, "AG_XSS_HEADER", 1},
    {25, "AG_TEDGE", 4},
    {26, "AG_BOUNDARY", 2},
    {27, "AG_FACE", 5},
    {28, "AG_SHELL", 2},
    {29, "AG_PART", 2},
    {30, "AG_ASSEMBLY", 2},
    {31, "AG_XFF_HEADER", 1},
    {32, "AG_PLATE", 2},
    {33, "AG_TSS_MESH", 2},
    {34, "AG_COMPACT_SURFACE", 5},
    {35, "AG_COMPACT_SPLINE", 4},
};

using ClassTable = KernelTest;

TEST_F(ClassTable, EveryClassHasItsIdNameAndParent)
{
    for (const ClassRow& row : kClasses) {
        SCOPED_TRACE(row.name);
        AG_CLASS* cls = ag_class_of(row.id);
        ASSERT_NE(cls, nullptr);
        EXPECT_STREQ(cls->name, row.name);
        EXPECT_EQ(cls->parent, row.parent);
        EXPECT_STREQ(ag_type_name(row.id), row.name);
        // The lookup is tested in both directions, so two classes that shared a name would fail
        // here for one of the ids.
        EXPECT_EQ(ag_type_by_name(row.name), row.id);
        EXPECT_EQ(ag_isa(row.id, 1), 1) << "every class derives from AG_OB";
    }
    EXPECT_EQ(ag_class_of(0), nullptr);
    // Ids between the last class and 63 give null just like those outside the range, so callers
    // need only one test for an unregistered class.
    for (int id = 36; id < 64; ++id)
        EXPECT_EQ(ag_class_of(id), nullptr);
    EXPECT_EQ(ag_class_of(64), nullptr);
    EXPECT_EQ(ag_class_of(-1), nullptr);
    EXPECT_EQ(ag_type_name(0), nullptr);
    EXPECT_EQ(ag_type_name(64), nullptr);
}

TEST_F(ClassTable, IsaWalksTheParentChain)
{
    // The chain of a spline is 11, 4, 3, 2, 1. Each id on it matches, including the class itself.
    // Class 5 is a sibling of 4 under 3, so it does not, and 0 only marks the end of the chain.
    EXPECT_EQ(ag_isa(11, 4), 1);
    EXPECT_EQ(ag_isa(11, 3), 1);
    EXPECT_EQ(ag_isa(11, 2), 1);
    EXPECT_EQ(ag_isa(11, 1), 1);
    EXPECT_EQ(ag_isa(11, 11), 1);
    EXPECT_EQ(ag_isa(11, 5), 0);
    EXPECT_EQ(ag_isa(11, 0), 0);
    EXPECT_EQ(ag_isa(64, 1), 0);
    EXPECT_EQ(ag_isa(-1, 1), 0);
    EXPECT_EQ(ag_isa(20, 5), 1);
    EXPECT_EQ(ag_isa(20, 4), 0);
    EXPECT_EQ(ag_isa(22, 2), 0) << "intersection headers are not geometric";
    EXPECT_EQ(ag_isa(40, 40), 0) << "unregistered ids derive from nothing";
}

TEST_F(ClassTable, TypeByNameNeedsTheWholeName)
{
    EXPECT_EQ(ag_type_by_name("AG_SPLINE"), 11);
    EXPECT_EQ(ag_type_by_name("AG_CURVE"), 12);
    // Neither a prefix, a longer name nor another letter case matches. The answer 0 cannot be
    // mistaken for a class, as ids start at 1.
    EXPECT_EQ(ag_type_by_name("AG_SPL"), 0);
    EXPECT_EQ(ag_type_by_name("AG_SPLINES"), 0);
    EXPECT_EQ(ag_type_by_name("ag_spline"), 0);
    EXPECT_EQ(ag_type_by_name(nullptr), 0);
}

TEST_F(ClassTable, MessageTexts)
{
    // The id alone selects the message, so bare headers on the stack are enough and no object has
    // to be created.
    AG_OB pob1 = {AG_POB1_ID};
    AG_OB spline = {AG_SPLINE_ID};
    AG_OB unknown = {99};
    AG_OB none = {0};
    EXPECT_EQ(std::string(ag_message(&pob1, 0)), "No errors or differences detected in AG_POB1 object.\n");
    EXPECT_EQ(std::string(ag_message(&pob1, 1)), "1: The AG_POB1 class record has been corrupted.");
    EXPECT_EQ(std::string(ag_message(&pob1, 2)), "No AG_POB1 message for number 2.\n");
    EXPECT_EQ(std::string(ag_message(&pob1, -1)), "No AG_POB1 message for number -1.\n");
    // Numbers from 500 on are comparison results, with 500 taken off before the lookup: 500
    // becomes 0, no difference, and 501 becomes difference 1. That is looked up apart from check
    // error 1, so it has no text here although 1 does.
    EXPECT_EQ(std::string(ag_message(&pob1, 500)), "No errors or differences detected in AG_POB1 object.\n");
    EXPECT_EQ(std::string(ag_message(&pob1, 501)), "No AG_POB1 message for number 1.\n");
    EXPECT_EQ(std::string(ag_message(&spline, 0)), "No errors or differences detected in AG_SPLINE object.\n");
    EXPECT_EQ(std::string(ag_message(&spline, 32)), "No AG_SPLINE message for number 32.\n");
    EXPECT_EQ(std::string(ag_message(&unknown, 1)), "Unknown object ID.\n");
    EXPECT_EQ(std::string(ag_message(&none, 1)), "Unknown object ID.\n");
    EXPECT_EQ(std::string(ag_message(nullptr, 0)), "Unknown object ID.\n");
    // The wording is not uniform: AG_POB2 follows AG_POB1, while the other three classes have a
    // text of their own, so each needs its own row.
    const char* base_texts[][2] = {
        {"AG_OB", "1: The AG_OB object class record is corrupt."},
        {"AG_GOB", "1: The AG_GOB object class record is corrupt."},
        {"AG_POB", "1: The AG_POB object class record is corrupt."},
        {"AG_POB2", "1: The AG_POB2 class record has been corrupted."},
    };
    for (auto& row : base_texts) {
        AG_OB ob = {ag_type_by_name(row[0])};
        EXPECT_STREQ(ag_message(&ob, 1), row[1]);
    }
}

std::string& printed()
{
    static std::string text;
    return text;
}

void capture(const char* text) { printed() += text; }

TEST_F(ClassTable, PrintMessageIndentsAndEndsTheLine)
{
    ag_print_fn previous = ag_set_print_fn(capture);
    AG_OB pob1 = {AG_POB1_ID};
    // Each indent level gives two spaces and a tab follows, so level 2 prints four spaces. Message
    // 1 has no line end of its own and gets one; message 0 already has it and gets no second.
    ag_print_message(&pob1, 1, 2);
    ag_print_message(&pob1, 0, 0);
    ag_set_print_fn(previous);
    EXPECT_EQ(printed(),
              "    \t1: The AG_POB1 class record has been corrupted.\n"
              "\tNo errors or differences detected in AG_POB1 object.\n");
}

std::vector<std::string>& hook_log()
{
    static std::vector<std::string> log;
    return log;
}

// The hooks also run for a null object, whose type reads as 0, so its log lines begin like those
// of an object with id 0.
void before_hook(void* ob) { hook_log().push_back("before " + std::to_string(ag_type(ob))); }
void after_hook(void* ob, int r)
{
    hook_log().push_back("after " + std::to_string(ag_type(ob)) + " " + std::to_string(r));
}

// The refusals have separate codes: -1 for null, -2 for id 0, -3 for an unregistered id and -4 for
// a class without the method. In each case both hooks still run, and the second one gets the code.
TEST_F(ClassTable, CheckOfAnUnknownIdCallsBothHooks)
{
    ag_set_check_hooks(before_hook, after_hook);
    AG_OB unknown = {99};
    EXPECT_EQ(ag_check(&unknown), -3);
    AG_OB zero = {0};
    EXPECT_EQ(ag_check(&zero), -2);
    EXPECT_EQ(ag_check(nullptr), -1);
    AG_OB compact = {AG_COMPACT_SPLINE_ID};
    EXPECT_EQ(ag_check(&compact), -4) << "a class without a check method";
    ag_set_check_hooks(nullptr, nullptr);
    // With the hooks removed this check must add nothing to the log, which therefore holds just
    // the eight lines of the four checks above.
    EXPECT_EQ(ag_check(&unknown), -3);
    std::vector<std::string> expected = {"before 99",
                                         "after 99 -3",
                                         "before 0",
                                         "after 0 -2",
                                         "before 0",
                                         "after 0 -1",
                                         "before " + std::to_string(AG_COMPACT_SPLINE_ID),
                                         "after " + std::to_string(AG_COMPACT_SPLINE_ID) + " -4"};
    EXPECT_EQ(hook_log(), expected);
}

TEST_F(ClassTable, CheckOfBaseObjectsFollowsTheirClassRecords)
{
    // The five base ids are consecutive, from 1 to 5, so a plain loop covers them.
    for (int id = AG_OB_ID; id <= AG_POB2_ID; ++id) {
        SCOPED_TRACE(id);
        void* ob = ag_create(id);
        ASSERT_NE(ob, nullptr);
        EXPECT_EQ(ag_type(ob), id);
        EXPECT_EQ(ag_check(ob), 0);
        AG_CLASS* cls = ag_class_of(id);
        int parent = cls->parent;
        // The class record is shared by all objects of the class, so each change is undone before
        // the next step. Class 7 is not the parent of any of the five.
        cls->parent = 7;
        EXPECT_EQ(ag_check(ob), 1);
        cls->parent = parent;
        int size = cls->size;
        cls->size = size + 8;
        EXPECT_EQ(ag_check(ob), 1);
        // The record still holds the altered size here, so passing the true one gives the size
        // error, 3. The size is restored only afterwards, which leaves the wrong name as the sole
        // difference in the next call.
        EXPECT_EQ(ag_check_class(id, parent, cls->name, size), 3);
        cls->size = size;
        EXPECT_EQ(ag_check_class(id, parent, "AG_OTHER", size), 2);
        EXPECT_EQ(ag_check_class(40, 0, "AG_OB", size), 4);
        // A last check shows that the record is intact again before the object is freed through
        // it.
        EXPECT_EQ(ag_check(ob), 0);
        ag_free(&ob);
    }
}

TEST_F(ClassTable, CheckReportPrintsFailures)
{
    ag_print_fn previous = ag_set_print_fn(capture);
    AG_OB gob = {AG_GOB_ID};
    EXPECT_EQ(ag_check_report(&gob, 0), 0);
    // An object of this class has no data to spoil, so the failure is provoked in its class
    // record. The report turns any failure into 100 and prints its text; the passing check before
    // it printed nothing.
    ag_class_of(AG_GOB_ID)->parent = 0;
    EXPECT_EQ(ag_check_report(&gob, 1), 100);
    ag_class_of(AG_GOB_ID)->parent = AG_OB_ID;
    AG_OB unknown = {99};
    EXPECT_EQ(ag_check_report(&unknown, 0), 100);
    // The previous printer goes back before the comparison, so later output does not end up in the
    // captured text.
    ag_set_print_fn(previous);
    EXPECT_EQ(printed(),
              "  \t1: The AG_GOB object class record is corrupt.\n"
              "\tUnknown object ID.\n");
}

TEST_F(ClassTable, CompareAndCopyOfBaseObjects)
{
    void* a = ag_create(AG_POB1_ID);
    void* b = ag_create(AG_POB1_ID);
    void* c = ag_create(AG_POB2_ID);
    EXPECT_EQ(ag_compare(a, b), 0);
    EXPECT_EQ(ag_compare(nullptr, nullptr), 0);
    EXPECT_EQ(ag_compare(nullptr, b), -1);
    EXPECT_EQ(ag_compare(a, nullptr), -2);
    AG_OB unknown = {99};
    // The unknown id also differs from b's type, but the unregistered class is reported first, as
    // -3 and not -4.
    EXPECT_EQ(ag_compare(&unknown, b), -3);
    EXPECT_EQ(ag_compare(a, c), -4);
    void* d = ag_copy(c);
    ASSERT_NE(d, nullptr);
    EXPECT_NE(d, c);
    EXPECT_EQ(ag_type(d), AG_POB2_ID);
    EXPECT_EQ(ag_copy(nullptr), nullptr);
    EXPECT_EQ(ag_copy(&unknown), nullptr);
    EXPECT_EQ(ag_create(0), nullptr);
    EXPECT_EQ(ag_create(99), nullptr);
    // A base object is nothing but its header, so it has the header's size, counts no data and has
    // neither a successor nor a child.
    EXPECT_EQ(ag_mem_size(a), static_cast<int>(sizeof(AG_OB)));
    EXPECT_EQ(ag_count(a), 0);
    EXPECT_EQ(ag_next(a), nullptr);
    EXPECT_EQ(ag_child(a, 0), nullptr);
    for (void** p : {&a, &b, &c, &d})
        ag_free(p);
}

// Stands in for a class's compare method and always finds difference 3.
int compare_three(void*, void*) { return 3; }

TEST_F(ClassTable, CompareReportsDifferencesFrom500)
{
    AG_CLASS* cls = ag_class_of(AG_POB_ID);
    auto saved = cls->methods.compare;
    // The method is replaced in the shared class record and must be put back, or later comparisons
    // of this class would also differ.
    cls->methods.compare = compare_three;
    AG_OB a = {AG_POB_ID}, b = {AG_POB_ID};
    // The method's 3 comes back as 500 + 3. The offset keeps differences apart from the negative
    // codes for pairs that cannot be compared.
    EXPECT_EQ(ag_compare(&a, &b), 503);
    cls->methods.compare = saved;
}

TEST_F(ClassTable, FreeClearsTheCallersPointer)
{
    void* ob = ag_create(AG_POB1_ID);
    ASSERT_NE(ob, nullptr);
    // The address of the pointer is passed so that it can be cleared, which is what makes the
    // second call harmless.
    EXPECT_EQ(ag_free(&ob), 0);
    EXPECT_EQ(ob, nullptr);
    EXPECT_EQ(ag_free(&ob), 0) << "a second free does nothing";
    EXPECT_EQ(ag_free(nullptr), 0);
    AG_OB unknown = {99};
    // This object lives on the stack, so it must not be released. The pointer keeps its value
    // because nothing was freed.
    void* p = &unknown;
    ag_free(&p);
    EXPECT_EQ(p, &unknown) << "an unregistered type is left alone";
}

TEST_F(ClassTable, SurfaceLevelDefaults)
{
    void* s = ag_create(AG_POB2_ID);
    // Both counts start at 5, so the zeros below show that the call wrote them.
    int nu = 5, nv = 5;
    EXPECT_EQ(ag_n_spans2(s, &nu, &nv), 0);
    EXPECT_EQ(nu, 0);
    EXPECT_EQ(nv, 0);
    double u[2], v[2];
    EXPECT_EQ(ag_breaks2(s, u, v), -1);
    EXPECT_EQ(ag_isocurve(s, 0.5, 1), nullptr);
    // The number of parameters comes from the level in the hierarchy, so even this object without
    // any geometry has two.
    EXPECT_EQ(ag_n_params(s), 2);
    EXPECT_EQ(ag_draw(s), -1) << "no breakpoints to draw from";
    EXPECT_EQ(ag_n_spans(s), -1) << "not a curve-like object";
    ag_free(&s);
}

TEST_F(ClassTable, DispatchersRefuseForeignLevels)
{
    // Two kinds of refusal are met here: AG_OB lies above the geometric classes, so the calls do
    // not apply to it, while AG_POB1 is at curve level but has only default methods and dimension
    // 0.
    void* ob = ag_create(AG_OB_ID);
    void* curve = ag_create(AG_POB1_ID);
    double p[3] = {0, 0, 0}, t = 0, out[4];
    EXPECT_EQ(ag_box(ob), nullptr);
    EXPECT_EQ(ag_dim(ob), -1);
    EXPECT_EQ(ag_dim(curve), 0);
    EXPECT_EQ(ag_translate(curve, p), -1) << "dimension 0";
    EXPECT_EQ(ag_closest_param(ob, p, &t), -1);
    EXPECT_EQ(ag_closest_param(curve, p, &t), -1);
    EXPECT_EQ(ag_domain(curve, out), -1);
    EXPECT_EQ(ag_n_params(curve), 1);
    EXPECT_EQ(ag_n_params(ob), -1);
    EXPECT_EQ(ag_n_spans(curve), 0);
    EXPECT_EQ(ag_param_class(curve, 0.5), 0);
    EXPECT_EQ(ag_param_class(ob, 0.5), -1);
    EXPECT_EQ(ag_split(curve, 0.5), nullptr);
    // The angle is looked at before the object, so even a null object gives 0 here. With 90
    // degrees the object counts, and dimension 0 is refused.
    EXPECT_EQ(ag_rotate(nullptr, p, p, 0.0), 0) << "a zero angle does nothing";
    EXPECT_EQ(ag_rotate(curve, p, p, 90.0), -1);
    // A null entry means that this result is not wanted. One wanted result is enough to need an
    // evaluation, which the base class refuses; with none wanted the call succeeds without
    // evaluating.
    double* outs[3] = {p, nullptr, nullptr};
    EXPECT_EQ(ag_eval(0.0, curve, 1, 2, outs), -1) << "the base class cannot evaluate";
    double* none[3] = {nullptr, nullptr, nullptr};
    EXPECT_EQ(ag_eval(0.0, curve, 1, 2, none), 0) << "nothing asked, nothing evaluated";
    EXPECT_EQ(ag_eval(0.0, curve, 1, -1, outs), -1);
    EXPECT_EQ(ag_eval(0.0, ob, 1, 0, outs), -1);
    ag_free(&ob);
    ag_free(&curve);
}

// Replaces a check method to force error 1 on an object that is otherwise valid.
int always_one(void*) { return 1; }

// Collects in a string what the report writes for one object.
std::string report_of(void* ob)
{
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    ag_print_errors_top(ob, out);
    // The text pointer and size of a memory stream are only valid after a flush or close, so the
    // stream is closed before they are read. The buffer comes from malloc and is released with
    // free, not with the kernel's functions.
    std::fclose(out);
    std::string result(text, size);
    std::free(text);
    return result;
}

TEST_F(ClassTable, DataCheckReportNamesTheClassAndMessage)
{
    AG_OB good = {AG_POB1_ID};
    EXPECT_EQ(report_of(&good), "");
    AG_CLASS* cls = ag_class_of(AG_POB1_ID);
    auto saved = cls->methods.check;
    cls->methods.check = always_one;
    EXPECT_EQ(report_of(&good), "\nERROR IN AG_POB1 DATA: 1: The AG_POB1 class record has been corrupted.\n");
    cls->methods.check = saved;
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    cls->methods.check = always_one;
    // The indent is counted in single spaces here, so 4 gives four of them. The number 2 follows
    // the label, whereas -1 in the next call leaves the number out.
    EXPECT_EQ(ag_print_errors(&good, 4, "Bspline", 2, out), 1);
    EXPECT_EQ(ag_print_errors(&good, 2, "Surface", -1, out), 1);
    // The real check goes back only after both reports, as each of them runs it.
    cls->methods.check = saved;
    std::fclose(out);
    EXPECT_EQ(std::string(text, size),
              "    Bspline 2: 1: The AG_POB1 class record has been corrupted.\n"
              "  Surface: 1: The AG_POB1 class record has been corrupted.\n");
    std::free(text);
}

// Has the form of fread and fwrite but transfers nothing, so a caller sees a short count.
size_t fake_io(void*, size_t, size_t, void*) { return 0; }

TEST_F(ClassTable, StreamHooksAreInstalledAndRestored)
{
    ag_stream_fn read = ag_set_read_fn(fake_io);
    ASSERT_NE(read, nullptr);
    // A setter returns the hook that was in place. Getting fake_io back both here and in the next
    // call shows that null changed nothing, and the next call also restores the original.
    EXPECT_EQ(ag_set_read_fn(nullptr), fake_io) << "a null hook is not installed";
    EXPECT_EQ(ag_set_read_fn(read), fake_io);
    ag_stream_fn write = ag_set_write_fn(fake_io);
    ASSERT_NE(write, nullptr);
    int one = 1;
    // The write goes through the installed hook, so nothing reaches stdout, and 0 of the 1 value
    // is reported as written.
    EXPECT_EQ(ag_write_int32s(&one, 1, stdout), 0) << "a short write stops at once";
    EXPECT_EQ(ag_set_write_fn(write), fake_io);
}

}  // namespace
