#pragma once

// The process-wide paint manager over the fake host, one stack of one layer
// with an opaque round brush, pen documents built in memory and written as
// pen files into a private temporary folder.

#include "foundation/files/filename.h"
#include "paintcore/layers/layer.h"
#include "paintcore/layers/layer_stack.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/testing/fake_paint_core_host.h"
#include "penfiles/epos_region.h"
#include "penfiles/importer/marten_importer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace importer_testing {

using PenStroke = std::vector<std::pair<double, double>>;
using PenLayer = std::vector<PenStroke>;

// A loaded document of the layers; every point has pressure 1023.
Epos::Document makeDocument(const std::vector<PenLayer>& layers);

class ImporterTest : public ::testing::Test {
protected:
    ImporterTest();
    ~ImporterTest() override;
    void SetUp() override;

    // Adds an empty layer above the current one; answers its handle.
    int AddLayer();
    // Writes the document as a ".wac" file; answers its path.
    kyOS::Filename WriteWac(const Epos::Document& document, const std::string& name = "pen.wac");
    kyOS::Filename WriteFile(const std::string& name, const std::string& bytes);
    // A file of the folder that does not exist.
    kyOS::Filename Missing(const std::string& name) const { return kyOS::Filename((folder + "/" + name).c_str()); }

    paintcore::LayerStack& Stack() { return *manager.GetCurrentLayerStack(); }
    // Painted pixels of the layer with the handle.
    int PaintedCount(int handle);
    static int PaintedCount(ilImage* image, int width, int height);
    std::vector<int> Handles();

    paintcore_testing::FakePaintCoreHost host;
    paintcore::PaintManager& manager;
    std::string folder;
    int firstLayer = -1;
};

}  // namespace importer_testing
