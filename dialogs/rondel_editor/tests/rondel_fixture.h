#pragma once
// The Rondel page's tests: the program's pictures, a tool manager of their
// own with the marking-menu tool built from the factory definitions, and
// the Rondel menu file kept in a scratch folder.
#include "foundation/files/tests/file_test_support.h"
#include "marking_menus/dispatch/marking_menu_tool.h"
#include "marking_menus/dispatch/mm_definition.h"
#include "marking_menus/dispatch/rondel_mm_io.h"
#include "marking_menus/menus/item_catalogue.h"
#include "services/resources/tests/program_resources.h"
#include "tools/core/sketch_tool_manager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

class RondelFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        useProgramResources();
        rondelMMDataStore().deleteAll();
        ::setenv("XDG_CONFIG_HOME", scratch.path().c_str(), 1);
        setRondelMenusFolder(kyOS::Filename(kyString::IString(u"Quillmarch/6.0")));
        ensureMarkingMenuCatalogue();
        mm = new ZnMM(nullptr, &manager);
        manager.addTool(mm);
    }
    void TearDown() override { rondelMMDataStore().deleteAll(); }

    static std::vector<std::string> imageNames(int menu)
    {
        std::vector<std::string> names;
        for (const kyString::IString& name : definitionFor(rondelMenuName(menu))->overlayImages)
            names.push_back(name.asUTF8());
        return names;
    }

    ScratchDir scratch;
    ZnSketchToolManager manager;
    ZnMM* mm = nullptr;
};
