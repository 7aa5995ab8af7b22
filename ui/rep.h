#pragma once
// What a layout item shows: a current colour and image, refreshed from
// per-state sets by the rep's state before a draw. Reps are shared.

#include "foundation/core/reference_count.h"
#include "ui/color.h"
#include "ui/image.h"

#include <string>

class ilImage;

namespace kyUI {

class WindowLayoutItem;

class WindowLayoutItemRep : public ky::ReferenceCount {
public:
    enum State { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };

    explicit WindowLayoutItemRep(const std::string& name) : m_name(name) {}
    ~WindowLayoutItemRep() override;

    virtual void setState(int state);
    virtual void setDisabled(bool disabled) { setState(disabled ? Disabled : Normal); }
    virtual bool isNative() const { return false; }
    virtual bool isGeneric() const { return false; }
    virtual void reset();
    virtual void update(WindowLayoutItem* item);
    virtual bool hasHitTest() const { return false; }
    virtual bool hitTest(WindowLayoutItem*, int, int) { return false; }
    virtual void invalidate() { m_dirty = true; }

    void setColor(Color* color) { m_color = color; }
    void setImage(Image* image) { m_image = image; }
    Color* color() const { return m_color.get(); }
    Image* image() const { return m_image.get(); }
    void setName(const std::string& name) { m_name = name; }
    const std::string& name() const { return m_name; }
    int state() const { return m_state; }
    bool isDisabled() const { return m_state == Disabled; }
    bool isDirty() const { return m_dirty; }
    void setHidden(bool hidden);
    bool isHidden() const { return m_hidden; }

protected:
    void clearDirty() { m_dirty = false; }

private:
    std::string m_name;
    int m_state = Normal;
    ky::RefPtr<Color> m_color;
    ky::RefPtr<Image> m_image;
    bool m_hidden = false;
    bool m_dirty = true;
};

class GenericLayoutItemRep : public WindowLayoutItemRep {
public:
    enum FillMode { NaturalSize = 0, Stretched = 1 };

    explicit GenericLayoutItemRep(const std::string& name);

    bool isGeneric() const override { return true; }
    // The state colours stay.
    void reset() override;
    void update(WindowLayoutItem* item) override;
    virtual void setFillMode(int mode) { m_fillMode = mode; }
    // Wraps each given paint-core image in a toolkit image.
    virtual void setStateImages(ilImage* normal, ilImage* highlighted, ilImage* pressed, ilImage* disabled);
    virtual void setStateImages(Image* normal, Image* highlighted, Image* pressed, Image* disabled);
    virtual void setStateColors(Color* normal, Color* highlighted, Color* pressed, Color* disabled);
    // The current state's entry, else state 0's, else none.
    virtual Image* stateImage() const;
    virtual Color* stateColor() const;

    bool isStretched() const { return m_fillMode == Stretched; }
    bool isNaturalSize() const { return m_fillMode == NaturalSize; }

private:
    ky::RefPtr<Image> m_stateImages[4];
    ky::RefPtr<Color> m_stateColors[4];
    int m_fillMode = NaturalSize;
};

class WindowNativeLayoutItemRep : public WindowLayoutItemRep {
public:
    using WindowLayoutItemRep::WindowLayoutItemRep;
    bool isNative() const override { return true; }
    void setNativeValue(int value) { m_nativeValue = value; }
    int nativeValue() const { return m_nativeValue; }

private:
    int m_nativeValue = 0;
};

}  // namespace kyUI
