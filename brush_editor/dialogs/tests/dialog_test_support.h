#pragma once
// The brush editor's windows on the headless window layer: the program's
// resources and templates, a real paint core and brush library in a
// scratch folder, icons from scratch folders, and a main window that owns
// the editor.
#include "brush_editor/dialogs/win_brush_editor_controller.h"
#include "brush_editor/editor/tests/custom_brush_record.h"
#include "brush_editor/palette/tests/palette_fixture.h"

#include "brushes/apply/brush_application.h"
#include "brushes/images/brush_preset_icon_manager.h"
#include "brushes/library/brush_library.h"
#include "brushes/library/brush_preset.h"
#include "brushes/library/tests/archive_test_support.h"
#include "fileformats/bridge_images/gdiplus_session.h"
#include "paintcore/manager/paint_manager.h"
#include "paintcore/testing/fake_paint_core_host.h"
#include "platform/w32/testing/w32test.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

class ScratchWinIcons : public ZnWinBrushPresetIconManager {
public:
    explicit ScratchWinIcons(const ScratchDir& dir) : user(dir / "icons"), builtIn(dir / "shipped")
    {
        ::mkdir(user.c_str(), 0700);
        ::mkdir(builtIn.c_str(), 0700);
        setInstance(this);
    }
    ~ScratchWinIcons() override { setInstance(nullptr); }
    kyString::IString builtInIconFolder() override { return u8(builtIn); }
    kyString::IString userIconFolder() override { return u8(user); }
    kyString::IString textureIconFolder() override { return u8(user); }
    std::string user, builtIn;
};

class EditorWindowTest : public ::testing::Test {
protected:
    EditorWindowTest()
    {
        // Pictures decode through the imaging library; held to the process end.
        gdiplusAcquire();
        palette_testing::useProgramResources();
        stack = paint.CreateLayerStack(nullptr);
        paint.SetCurrentLayerStack(stack);
        paint.AddLayer(nullptr, nullptr, 0, 0, 0, -2, 0, 0, 0, -2, 1, 0, 1);
        if (library().commandMap().empty())
            library().buildDefaultGroups();
        mainWindow = spy.create(w32::WS_OVERLAPPEDWINDOW | w32::WS_VISIBLE, 0, 0, 900, 700);
        ZnBrushEditorController::setFactory([this] {
            auto* editor = new ZnWinBrushEditorController;
            EXPECT_TRUE(editor->attachToWindow(mainWindow));
            return editor;
        });
    }
    ~EditorWindowTest() override
    {
        ZnBrushEditorController::destroyInstance();
        ZnBrushEditorController::setFactory(nullptr);
        w32::DestroyWindow(mainWindow);
        w32test::answerMessageBoxes(nullptr);
        for (int id : made)
            library().removeBrush(id);
        setCurrentBrushCommand(0);
    }

    static ZnBrushLibrary& library() { return ZnBrushLibrary::instance(); }

    // A brush of its own with the record, current and shown in the editor.
    ZnWinBrushEditorController& edit(kyBrushPresetParameters record)
    {
        addCurrentBrush(record, made);
        ZnBrushEditorController::showInstance();
        w32test::runUntilIdle();
        return *editor();
    }
    static ZnWinBrushEditorController* editor()
    {
        return static_cast<ZnWinBrushEditorController*>(ZnBrushEditorController::instance());
    }
    ZnWin32BrushEditorDialog& dialog() { return *editor()->dialog(); }

    static kyBrushPresetParameters customBrush(float minRadius, float maxRadius)
    {
        return customBrushRecord(minRadius, maxRadius);
    }

    ScratchDir dir;
    ScratchTemp temp{dir};
    ScratchTextureServices textures{dir};
    ScratchWinIcons icons{dir};
    paintcore_testing::FakePaintCoreHost host;
    paintcore::PaintManager& paint = paintcore::PaintManager::Instance();
    int stack = -1;
    w32test::Spy spy;
    w32::HWND mainWindow = nullptr;
    std::vector<int> made;
};
