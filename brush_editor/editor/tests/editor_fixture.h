#pragma once
// The real brush library with its built-in sets inside a scratch folder,
// and an editor over it whose window is a record.
#include "brush_editor/editor/tests/recording_editor.h"
#include "brushes/apply/brush_application.h"
#include "brushes/library/brush_library.h"
#include "brushes/library/brush_preset.h"
#include "brushes/library/tests/archive_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class EditorTest : public ::testing::Test {
protected:
    EditorTest()
    {
        if (library().commandMap().empty())
            library().buildDefaultGroups();
        editor = std::make_unique<RecordingEditor>();
        editor->initControls();
    }

    ~EditorTest() override
    {
        editor.reset();
        for (int id : made)
            library().removeBrush(id);
        setCurrentBrushCommand(0);
    }

    static ZnBrushLibrary& library() { return ZnBrushLibrary::instance(); }

    // A new brush of the first set with the record, made current and loaded.
    int edit(kyBrushPresetParameters record)
    {
        int id = 0;
        EXPECT_TRUE(library().duplicateBrush(0, id, 0, -1, false, true));
        EXPECT_GE(id, 10000) << "a brush of its own";
        made.push_back(id);
        record.cmdId = id;
        const auto& preset = library().commandMap().at(std::uint32_t(id));
        preset->setParameters(record);
        preset->factory() = record;
        setCurrentBrushCommand(id);
        editor->load();
        editor->refresh(false);
        return id;
    }

    static kyBrushPresetParameters customBrush(float minRadius, float maxRadius)
    {
        kyBrushPresetParameters r;
        r.mediaType = CustomMedia;
        r.paint.minRadius = minRadius;
        r.paint.maxRadius = maxRadius;
        r.stroke.spacingBias = 0.5f;
        return r;
    }

    const kyBrushPresetParameters& stored() const { return library().brushForCommand(editor->cmdId()); }

    ScratchDir dir;
    ScratchTemp temp{dir};
    ScratchTextureServices textures{dir};
    std::unique_ptr<RecordingEditor> editor;
    std::vector<int> made;
};
