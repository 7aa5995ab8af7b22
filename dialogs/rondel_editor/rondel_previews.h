#pragma once
// The Rondel page's three preview windows over the page model: the Rondel
// picture (a press picks a button), the current button's marking menu (a
// press picks an item) and the ten button pictures (a press gives that
// picture to the current button). Their background is the page's system
// colour, so the previews blend with the page without reading the screen.
// Main thread only.
#include "paintcore/memory/image/il_image.h"
#include "platform/w32/core/types.h"
#include "windows/paint_windows/dib_window.h"

#include <memory>

class ZnRondelEditorController;

// What the previews ask of the page that holds them.
class ZnRondelPreviewHost {
public:
    virtual ~ZnRondelPreviewHost() = default;
    // The marking-menu preview shows the current button's menu again.
    virtual void refreshMarkMenuImage() = 0;
    // The Rondel preview is drawn again.
    virtual void refreshRondelImage() = 0;
    // The command's row of the page's list is selected (0: none).
    virtual void selectCommandInList(int commandId) = 0;
};

// The page's background colour as a paint-core word (opaque).
std::uint32_t rondelPreviewBackground();
// Invalidates the whole window, erasing, and paints it at once.
void redrawNow(w32::HWND window);

// A DIB window that draws one picture of the editor over the background.
class ZnWin32RondelPreviewDib : public ZnWin32DibWindow {
public:
    ZnWin32RondelPreviewDib(ZnRondelEditorController& controller, ZnRondelPreviewHost& host);
    ~ZnWin32RondelPreviewDib() override;

    void onCreated() override;
    void onPaint() override;
    // The picture drawn into the window's pixels (paint-core words).
    ilImage* image() const { return m_image.get(); }

protected:
    // The picture to draw this time; null draws only the background.
    virtual ilImage* picture() = 0;
    bool createChild(int x, int y, int width, int height, w32::HWND parent);

    ZnRondelEditorController& m_controller;
    ZnRondelPreviewHost& m_host;

private:
    ilImageRef m_image;
};

class ZnWin32RondelDibImage : public ZnWin32RondelPreviewDib {
public:
    using ZnWin32RondelPreviewDib::ZnWin32RondelPreviewDib;
    // A visible child of the parent; null on failure.
    static std::unique_ptr<ZnWin32RondelDibImage> createRondelDibImage(int x, int y, int width, int height,
                                                                       w32::HWND parent, ZnRondelPreviewHost& host,
                                                                       ZnRondelEditorController& controller);
    void onPenDown(const ZnPenEvent& event) override;

protected:
    ilImage* picture() override;
};

class ZnWin32CommandDibImage : public ZnWin32RondelPreviewDib {
public:
    ZnWin32CommandDibImage(ZnRondelEditorController& controller, ZnRondelPreviewHost& host, int index)
        : ZnWin32RondelPreviewDib(controller, host), m_index(index)
    {}
    static std::unique_ptr<ZnWin32CommandDibImage> createCommandDibImage(int x, int y, int width, int height, int index,
                                                                         w32::HWND parent, ZnRondelPreviewHost& host,
                                                                         ZnRondelEditorController& controller);
    void onPenDown(const ZnPenEvent& event) override;
    int index() const { return m_index; }

protected:
    ilImage* picture() override;

private:
    int m_index;
};

class ZnWin32MarkMenuImage : public ZnWin32Window {
public:
    ZnWin32MarkMenuImage(ZnRondelEditorController& controller, ZnRondelPreviewHost& host);
    ~ZnWin32MarkMenuImage() override;

    void onPaint() override;
    void onPenDown(const ZnPenEvent& event) override;
    // Selects the current item's command in the list and draws again.
    void refresh();
    // A press in client pixels (y up) relative to the centre, y up.
    static ZnPenEvent menuEvent(const ZnPenEvent& event, int width, int height);

private:
    ZnRondelEditorController& m_controller;
    ZnRondelPreviewHost& m_host;
};
