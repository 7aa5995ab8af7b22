// A text layer's pixels (measuring and drawing passes, trim) for 1, 10 and
// 100 runs and for one line 4096 pixels wide, beside PangoCairo laying out
// and drawing the same runs into an image of the same size.
#include "ratio_reporter.h"
#include "windows/drawing/text_layer_image.h"
#include "windows/drawing/text_run_style.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

struct TestRun {
    std::string text;
    TextRunStyle style;
};

// Gives back the reference that makeTextObj takes; the object is counted, so it is never deleted
// directly.
struct TextObjDeleter {
    void operator()(paintcore::LayerTextObj* textObj) const { textObj->Unref(); }
};
using TextObjPtr = std::unique_ptr<paintcore::LayerTextObj, TextObjDeleter>;

TextObjPtr makeTextObj(const std::vector<TestRun>& runs)
{
    // These pointers borrow from the strings in `runs`, and both arrays end with this function.
    // Since ours passes a temporary vector, the text object must not rely on them once its
    // constructor returns.
    std::vector<const char*> texts;
    std::vector<TextRunStyle> styles;
    for (const TestRun& run : runs) {
        texts.push_back(run.text.c_str());
        styles.push_back(run.style);
    }
    const float origin[2] = {0, 0};
    auto* textObj = new paintcore::LayerTextObj(texts.data(), styles.data(), int(runs.size()), 1, 1, 0, origin);
    textObj->Ref();
    return TextObjPtr(textObj);
}

const char* const kFonts[] = {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"};

// Runs of words in turning fonts, sizes and weights; a line feed every
// fourth run.
std::vector<TestRun> sampleRuns(int count)
{
    std::vector<TestRun> runs;
    for (int i = 0; i < count; ++i) {
        // 7 and 30 share no factor, so 30 runs in a row take each size from 14 to 43 once. Fonts
        // turn every 3 runs and the two flags every 2 and 5, so the whole style repeats after 30
        // runs: run 5 has the third font at 14 + 35 % 30 = 19.
        TextRunStyle style = makeTextRunStyle(kFonts[i % 3], float(14 + (i * 7) % 30), kyColorRGBA(0.2f, 0.3f, 0.8f, 1),
                                              i % 2 == 1, i % 5 == 2, false, false, 0);
        // Ten runs break after runs 3 and 7, leaving runs 8 and 9 on a third line; a hundred runs
        // end with a line feed, as 99 % 4 is 3.
        runs.push_back({std::string("Run ") + std::to_string(i) + " of text" + (i % 4 == 3 ? "\n" : " "), style});
    }
    return runs;
}

// One line of some 4096 pixels.
std::vector<TestRun> wideLine()
{
    // 230 letters come to 4096 pixels at about 17.8 pixels each, so the width hangs on this font
    // and size.
    return {{std::string(230, 'W'),
             makeTextRunStyle("DejaVu Sans", 14, kyColorRGBA(0, 0, 0, 1), false, false, false, false, 0)}};
}

// A negative kind picks the wide line; otherwise kind is the number of runs.
std::vector<TestRun> runsFor(int kind) { return kind < 0 ? wideLine() : sampleRuns(kind); }

void ours(benchmark::State& state, int kind)
{
    // Built before the loop, so the timing covers making and releasing the image but not setting
    // up the runs.
    TextObjPtr textObj = makeTextObj(runsFor(kind));
    for (auto _ : state) {
        ilImageRef image = makeTextLayerImage(*textObj);
        benchmark::DoNotOptimize(image.get());
    }
}

// The same runs as Pango attributes in one layout, laid out and drawn.
void reference(benchmark::State& state, int kind)
{
    const std::vector<TestRun> runs = runsFor(kind);
    TextObjPtr textObj = makeTextObj(runs);
    // Rasterized once, untimed, just to learn the size of the surface.
    const RasterizedText size = rasterizeLayerText(*textObj, false);
    std::string text;
    PangoAttrList* attributes = pango_attr_list_new();
    for (const TestRun& run : runs) {
        const unsigned start = unsigned(text.size());
        text += run.text;
        // Pango counts attribute ranges in bytes, with the end excluded. `add` reads the end from
        // text.size(), so it must run after the run's text is appended: "Run 0 of text " covers 0
        // to 14 and run 1 starts at 14. The list takes ownership of each attribute.
        auto add = [&](PangoAttribute* attribute) {
            attribute->start_index = start;
            attribute->end_index = unsigned(text.size());
            pango_attr_list_insert(attributes, attribute);
        };
        add(pango_attr_family_new(run.style.fontName));
        add(pango_attr_size_new(int(run.style.fontSize * PANGO_SCALE)));
        add(pango_attr_weight_new(runBold(run.style) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL));
        add(pango_attr_style_new(runItalic(run.style) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL));
    }
    for (auto _ : state) {
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(size.width, 1), std::max(size.height, 1));
        cairo_t* cr = cairo_create(surface);
        // A new layout on every pass keeps Pango from reusing the lines it has already laid out,
        // so layout is timed along with drawing.
        PangoLayout* layout = pango_cairo_create_layout(cr);
        pango_layout_set_text(layout, text.c_str(), int(text.size()));
        pango_layout_set_attributes(layout, attributes);
        // The attributes carry no colour, so this source colour paints the whole text; it is the
        // one sampleRuns gives its runs.
        cairo_set_source_rgba(cr, 0.2, 0.3, 0.8, 1);
        pango_cairo_show_layout(cr, layout);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
        g_object_unref(layout);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    pango_attr_list_unref(attributes);
}

void registerAll()
{
    const struct {
        const char* name;
        int kind;
    } cases[] = {{"1run", 1}, {"10runs", 10}, {"100runs", 100}, {"line4096", -1}};
    for (const auto& c : cases) {
        // Copied by value because the benchmarks run after this function has returned and `cases`
        // is gone.
        const int kind = c.kind;
        benchmark::RegisterBenchmark((std::string("TextLayer/") + c.name + "/ours").c_str(),
                                     [kind](benchmark::State& s) { ours(s, kind); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("TextLayer/") + c.name + "/reference").c_str(),
                                     [kind](benchmark::State& s) { reference(s, kind); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
}

// Initializing this constant registers the benchmarks before main starts; the comma expression
// only supplies a value.
const int registered = (registerAll(), 0);

}  // namespace

QM_BENCHMARK_MAIN()
