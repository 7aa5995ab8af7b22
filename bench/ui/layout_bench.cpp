// Laying out and hit-testing a gallery-like window: 25 rows of 40
// thumbnails (1000 items) with margins, under a root with inner spacing.
// No peer; one thread. Clock: wall time.
#include "ratio_reporter.h"

#include "ui/factory.h"
#include "ui/layout.h"
#include "ui/window.h"

#include <vector>

namespace {

constexpr int rowCount = 25;
constexpr int thumbnailsPerRow = 40;

// A factory so that windows can exist; it makes no native objects.
struct Toolkit {
    Toolkit() : factory(new kyUI::Factory(true)) {}
    ky::RefPtr<kyUI::Factory> factory;
};

struct Gallery {
    Gallery() : window(new kyUI::FakeWindow)
    {
        kyUI::RootWindowLayout* root = window->rootLayout();
        root->setKind(1);
        root->setMargins(8, 8, 8, 8);
        for (int r = 0; r < rowCount; ++r) {
            ky::RefPtr<kyUI::WindowLayout> row(new kyUI::WindowLayout("gallery.row", 0));
            row->setMargins(0, 4, 0, 4);
            for (int t = 0; t < thumbnailsPerRow; ++t) {
                ky::RefPtr<kyUI::WindowLayoutItem> thumbnail(new kyUI::WindowLayoutItem("gallery.thumbnail"));
                thumbnail->setSize(96, 72)->setMargins(3, 3, 3, 3);
                row->appendItem(thumbnail.get());
                items.push_back(thumbnail.get());
            }
            root->appendItem(row.get());
            rows.push_back(row.get());
        }
    }
    // A fresh layout: measured sizes and given positions are cleared.
    void clear()
    {
        window->rootLayout()->clearSize();
        for (kyUI::WindowLayout* row : rows)
            row->clearSize()->clearPosition();
        for (kyUI::WindowLayoutItem* item : items)
            item->clearPosition();
    }
    ky::RefPtr<kyUI::FakeWindow> window;
    std::vector<kyUI::WindowLayout*> rows;
    std::vector<kyUI::WindowLayoutItem*> items;
};

void doLayout(benchmark::State& state)
{
    Toolkit toolkit;
    Gallery gallery;
    for (auto _ : state) {
        gallery.clear();
        gallery.window->rootLayout()->doLayout();
        benchmark::DoNotOptimize(gallery.window->rootLayout()->size());
    }
    state.counters["layouts_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(doLayout)->Unit(benchmark::kMicrosecond)->UseRealTime();

void itemAt(benchmark::State& state)
{
    Toolkit toolkit;
    Gallery gallery;
    gallery.window->rootLayout()->doLayout();
    const kyUI::Size size = gallery.window->rootLayout()->size();
    // Points spread over the whole window, on thumbnails and between them.
    std::vector<kyUI::Point> points;
    for (int i = 0; i < 997; ++i)
        points.emplace_back((i * 389) % int(size.x), (i * 211) % int(size.y));
    size_t next = 0;
    int hits = 0;
    for (auto _ : state) {
        hits += gallery.window->itemAt(points[next]) != nullptr;
        next = next + 1 == points.size() ? 0 : next + 1;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(itemAt)->UseRealTime();

}  // namespace

QM_BENCHMARK_MAIN();
