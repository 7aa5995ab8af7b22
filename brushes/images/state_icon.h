#pragma once
// ZnStateIcon: a button image with four states (normal, over, pressed,
// checked), loaded by name through the icon manager on first use after
// each name change, in double resolution when its owner's scale is above 1.
#include "foundation/strings/istring.h"
#include "paintcore/memory/image/il_image.h"

// Told when the icon must be redrawn.
class ZnStateIconListener {
public:
    virtual ~ZnStateIconListener() = default;
    virtual void stateIconChanged(class ZnStateIcon& icon) = 0;
};

class ZnStateIcon {
public:
    static constexpr int kStates = 4;
    enum State { Normal = 0, Over = 1, Pressed = 2, Checked = 3 };

    ZnStateIcon(int id, int x, int y, const kyString::IString& normal, const kyString::IString& over,
                const kyString::IString& pressed, const kyString::IString& checked, int scale);
    ZnStateIcon(int id, int x, int y, ilImage* normal, ilImage* over, ilImage* pressed, ilImage* checked, int scale);

    // A name that differs from the stored one replaces it and is loaded on
    // the next request (the old image stays until then).
    void setImageNames(const kyString::IString& normal, const kyString::IString& over, const kyString::IString& pressed,
                       const kyString::IString& checked, int scale);
    // The state's image, loaded first when its name changed; none outside
    // the four states.
    ilImage* image(int state);
    // Every state has an image or an empty name.
    bool loadAll();
    // Outside the four states nothing changes.
    void setImage(int state, ilImage* image);

    void setState(int state);
    void setPosition(int x, int y);
    void setChecked(bool checked);
    void setListener(ZnStateIconListener* listener) { m_listener = listener; }

    int state() const { return m_state; }
    int id() const { return m_id; }
    bool checked() const { return m_checked; }
    int x() const { return m_x; }
    int y() const { return m_y; }

private:
    static bool isState(int state) { return state >= 0 && state < kStates; }
    void changed();

    ilImageRef m_images[kStates];
    kyString::IString m_names[kStates];
    bool m_needsLoad[kStates] = {false, false, false, false};
    bool m_checked = false;
    ZnStateIconListener* m_listener = nullptr;
    int m_state = Normal;
    int m_x = 0, m_y = 0;
    int m_id = 0;
    int m_scale = 1;
};
