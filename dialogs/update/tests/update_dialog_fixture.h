#pragma once
// What the tests of the update dialogs share: the resource manager over the
// test program's own resources, and a window's text.
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <string>

inline std::u16string windowText(w32::HWND window)
{
    char16_t text[256] = {};
    w32::GetWindowTextW(window, text, 256);
    return text;
}

class UpdateDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* manager = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
        manager->setProgramModule(w32::GetModuleHandleW(nullptr));
    }
};
