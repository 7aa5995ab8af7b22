#pragma once
// The representations that pane items draw through, each choosing its
// picture or colour by the item's state (0 normal, 1 over, 2 pressed, 3
// disabled): named pictures loaded on demand, four colours, a generic rep
// with named state pictures, and one that switches between whole looks.

#include "foundation/maths/color_rgba.h"
#include "foundation/strings/istring.h"
#include "ui/rep.h"

#include <vector>

class ilImage;

class ZnPaneItemImageRep : public kyUI::WindowLayoutItemRep {
public:
    // Named "ZnPaneItemImageRep.<id>".
    ZnPaneItemImageRep(int id, const kyString::IString& normal, const kyString::IString& over,
                       const kyString::IString& pressed, const kyString::IString& disabled);
    // Ready pictures, wrapped at once.
    ZnPaneItemImageRep(int id, ilImage* normal, ilImage* over, ilImage* pressed, ilImage* disabled);

    void reset() override;
    void update(kyUI::WindowLayoutItem* item) override;

    // A changed name is loaded again at its next use; any change marks the
    // rep for update.
    void setImageNames(const kyString::IString& normal, const kyString::IString& over, const kyString::IString& pressed,
                       const kyString::IString& disabled);
    // The state's picture, loaded first when its name changed; may be null.
    kyUI::Image* stateImage(int state);
    // Replaces one state's picture in place.
    void setStateImage(int state, ilImage* image);

    int id() const { return m_id; }
    const kyString::IString& imageName(int state) const { return m_names[state & 3]; }

private:
    int m_id;
    ky::RefPtr<kyUI::Image> m_images[4];
    kyString::IString m_names[4];
    bool m_reload[4] = {false, false, false, false};
};

class ZnPaneItemColorRep : public kyUI::WindowLayoutItemRep {
public:
    // One colour for every state; channels become bytes as c × 255 + 0.5.
    ZnPaneItemColorRep(int id, const kyColorRGBA& color);
    ZnPaneItemColorRep(int id, kyUI::Color* normal, kyUI::Color* over, kyUI::Color* pressed, kyUI::Color* disabled);

    void update(kyUI::WindowLayoutItem* item) override;
    int id() const { return m_id; }
    kyUI::Color* stateColor(int state) const { return m_colors[state & 3].get(); }

    // A float channel as the byte it stands for.
    static int channelByte(float channel);

private:
    int m_id;
    ky::RefPtr<kyUI::Color> m_colors[4];
};

class ZnPaneGenericItemRep : public kyUI::GenericLayoutItemRep {
public:
    explicit ZnPaneGenericItemRep(const std::string& name);

    void reset() override;
    void setStateColors(kyUI::Color* normal, kyUI::Color* over, kyUI::Color* pressed, kyUI::Color* disabled) override;
    // The current state's picture, else state 0's.
    kyUI::Image* stateImage() const override;

    // Stored as given; pictures already loaded stay until a reset.
    virtual void setImageNames(const kyString::IString& normal, const kyString::IString& over,
                               const kyString::IString& pressed, const kyString::IString& disabled);
    // Loads the state's picture when it is not cached and has a name.
    virtual kyUI::Image* stateImageFor(int state);

    const kyString::IString& imageName(int state) const { return m_names[state & 3]; }
    kyUI::Color* stateColorFor(int state) const { return m_colors[state & 3].get(); }
    bool hasFillImage() const { return isStretched() && stateImage() != nullptr; }

protected:
    kyUI::Image* cached(int state) const { return m_cache[state & 3].get(); }
    void cache(int state, kyUI::Image* image) { m_cache[state & 3] = image; }
    void dropCache();

private:
    kyString::IString m_names[4];
    ky::RefPtr<kyUI::Image> m_cache[4];
    ky::RefPtr<kyUI::Color> m_colors[4];
};

class ZnMultiStateGenericItemRep : public ZnPaneGenericItemRep {
public:
    explicit ZnMultiStateGenericItemRep(const std::string& name) : ZnPaneGenericItemRep(name) {}

    void setState(int state) override;
    void reset() override;
    kyUI::Image* stateImageFor(int state) override;

    void addStateRep(ZnPaneGenericItemRep* look) { m_looks.emplace_back(look); }
    // Takes the look's names and its normal colour for every state.
    void selectStateRep(int index);
    int selected() const { return m_selected; }
    int lookCount() const { return static_cast<int>(m_looks.size()); }

private:
    std::vector<ky::RefPtr<ZnPaneGenericItemRep>> m_looks;
    int m_selected = -1;
};

// Gives the item a generic rep with named state pictures (named after the
// item with "Rep", tiled over it when tiled is set) unless it has one; then
// sets the names.
void setItemImages(kyUI::WindowLayoutItem* item, const kyString::IString& normal, const kyString::IString& over,
                   const kyString::IString& pressed, const kyString::IString& disabled, bool tiled);
