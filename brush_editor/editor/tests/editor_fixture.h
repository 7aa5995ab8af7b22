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

class EditorTest : public ::testing::Test {
protected:
    EditorTest()
    {
        if (library().commandMap().empty())
            library().buildDefaultGroups();
        editor = std::make_unique<RecordingEditor>();
        editor->initControls();
    }

    static ZnBrushLibrary& library() { return ZnBrushLibrary::instance(); }

    // A new brush of the first set with the record, made current and loaded.
    int edit(kyBrushPresetParameters record)
    {
        int id = 0;
        library().duplicateBrush(0, id, 0, -1, false, true);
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
};
