#pragma once
// The small dialogs' tests: the resource manager over the test program's
// own copy of the templates, and a plain top-level window as their owner.

#include "platform/w32/core/process.h"
#include "platform/w32/testing/w32test.h"
#include "platform/w32/testing/when_dialog_shown.h"
#include "platform/w32/w32.h"
#include "services/resources/resource_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

class SmallDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* manager = static_cast<kyWinResourceManager*>(kyResourceManager::createInstance());
        manager->setProgramModule(w32::GetModuleHandleW(nullptr));
        spy = std::make_unique<w32test::Spy>();
        owner = spy->create(w32::WS_OVERLAPPEDWINDOW | w32::WS_VISIBLE, 0, 0, 640, 480);
    }
    void TearDown() override
    {
        w32::DestroyWindow(owner);
        spy.reset();
    }

    // Moves a dialog's slider as the keyboard would: position, then the
    // scroll notification with the code.
    static void moveSlider(w32::HWND dialog, int position, int code = 5)
    {
        w32::HWND slider = w32::GetDlgItem(dialog, 1000);
        w32::SendMessageW(slider, w32::TBM_SETPOS, 1, position);
        w32::SendMessageW(dialog, w32::WM_HSCROLL, static_cast<w32::WPARAM>(code),
                          reinterpret_cast<w32::LPARAM>(slider));
    }
    static int sliderPosition(w32::HWND dialog)
    {
        return static_cast<int>(w32::SendMessageW(w32::GetDlgItem(dialog, 1000), w32::TBM_GETPOS, 0, 0));
    }
    std::unique_ptr<w32test::Spy> spy;
    w32::HWND owner = nullptr;
};
