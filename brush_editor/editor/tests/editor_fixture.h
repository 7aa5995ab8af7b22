#pragma once
// The real brush library with its built-in sets inside a scratch folder,
// and an editor over it whose window is a record.
#include "brush_editor/editor/tests/custom_brush_record.h"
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
        const int id = addCurrentBrush(record, made);
        editor->load();
        editor->refresh(false);
        return id;
    }

    static kyBrushPresetParameters customBrush(float minRadius, float maxRadius)
    {
        return customBrushRecord(minRadius, maxRadius);
    }

    const kyBrushPresetParameters& stored() const { return library().brushForCommand(editor->cmdId()); }

    ScratchDir dir;
    ScratchTemp temp{dir};
    ScratchTextureServices textures{dir};
    std::unique_ptr<RecordingEditor> editor;
    std::vector<int> made;
};
