/*
 * Creates the resource manager before each test and points it at the test executable, so that the
 * ids passed through templateId() find that program's dialogs.
 */
#pragma once
// The resource manager over the test program's own dialogs.

#include "platform/w32/core/process.h"
#include "services/resources/resource_manager.h"

#include <gtest/gtest.h>

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* manager = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
        manager->setProgramModule(w32::GetModuleHandleW(nullptr));
    }
};

inline const char16_t* templateId(unsigned id) { return w32::MAKEINTRESOURCEW(id); }
