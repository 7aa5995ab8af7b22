#pragma once
// Test support: a menu that never pops up, and item images made in memory
// at the size their names give ("32x20"); the name "missing" loads nothing.
#include "marking_menus/menus/mark_menu.h"
#include "platform/gdiplus/gdiplus.h"

#include <cstdio>
#include <string>

class ModelMenu : public kyMarkMenu {
public:
    int popup(float, float, bool) override { return -1; }
};

inline Gdiplus::Image* sizedTestImage(const kyString::IString& name)
{
    int width = 0, height = 0;
    if (std::sscanf(name.asUTF8(), "%dx%d", &width, &height) != 2)
        return nullptr;
    return new Gdiplus::Bitmap(width, height);
}

// Starts the imaging library and installs the sized loader for one test.
class SizedImages {
public:
    SizedImages()
    {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&m_token, &input, nullptr);
        kyMarkMenu::setImageLoader(sizedTestImage);
    }
    ~SizedImages()
    {
        kyMarkMenu::resetImageLoader();
        Gdiplus::GdiplusShutdown(m_token);
    }

private:
    Gdiplus::ULONG_PTR m_token = 0;
};
