#pragma once
// Toolkit entities whose native side is a real child window instead of
// drawing in the window's back buffer: a one-line text field and an
// embedded web page. The native side is made when the holding window's
// native side exists, or later on demand, and is released with the entity.

#include "foundation/strings/cstring.h"
#include "foundation/strings/istring.h"
#include "ui/color.h"
#include "ui/entity.h"
#include "ui/geometry.h"
#include "ui/toolkit_impl.h"

namespace kyUI {

class Window;

class ToolkitControlImpl : public ToolkitImpl {
public:
    virtual void create() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void setFrame(const Rectangle& frame) = 0;
    virtual void refresh() = 0;
    virtual void redraw() = 0;
};

class ToolkitEditBoxImpl : public ToolkitControlImpl {
public:
    virtual int focus() = 0;
    virtual void* unfocus() = 0;  // the window that had the focus
};

class ToolkitWebBrowserImpl : public ToolkitControlImpl {
public:
    virtual void navigate(const kyString::IString& url) = 0;
};

class NativeCommonControl : public Entity {
public:
    // With a window, the control joins its native controls and is made
    // when the window's native side is.
    NativeCommonControl(const kyString::CString& name, Window* window);
    // Takes the native side with it.
    ~NativeCommonControl() override;

    virtual void beforeImplCreate() {}
    virtual void afterImplCreate() {}
    virtual void setFrame(const Rectangle& frame);
    // 0 when the factory makes no native side.
    virtual int createImpl() = 0;
    virtual void setVisible(bool show);
    virtual void refresh();
    virtual void redraw();
    virtual bool isEditBox() const { return false; }
    virtual void initImpl();

    void attachImpl(ToolkitControlImpl* impl);
    void ensureImpl();

    const kyString::CString& name() const { return m_name; }
    const Rectangle& frame() const { return m_frame; }
    Window* window() const { return m_window; }
    ToolkitControlImpl* impl() const { return m_impl; }
    bool isCreated() const { return m_created; }
    bool isVisible() const { return m_visible; }

    kyRTB::Signal implDestroyed;  // NativeCommonControl*
    kyRTB::Signal implCreated;    // NativeCommonControl*

protected:
    // Attaches what the factory made; 0 when it made nothing of this kind.
    int adoptImpl(ToolkitImpl* made);
    // The native side made and created when it is not yet.
    void makeReady();

private:
    void onImplDestroyed(ToolkitImpl* impl);
    void onWindowCreated(Window* window);

    kyString::CString m_name;
    Window* m_window;
    ToolkitControlImpl* m_impl = nullptr;
    Rectangle m_frame{0, 0, 10, 10};
    bool m_created = false;
    bool m_visible = true;
};

class EditBox : public NativeCommonControl {
public:
    EditBox(const kyString::CString& name, Window* window);

    int createImpl() override;
    bool isEditBox() const override { return true; }
    virtual bool setFocus(bool focus);

    // A new text goes into the control without a textChanged.
    void setText(const kyString::IString& text);
    const kyString::IString& text() const { return m_text; }
    void setFontName(const kyString::IString& name) { m_fontName = name; }
    const kyString::IString& fontName() const { return m_fontName; }
    void setFontSize(float size) { m_fontSize = size; }
    float fontSize() const { return m_fontSize; }
    void setTextColor(Color* color) { m_textColor = color; }
    Color* textColor() const { return m_textColor.get(); }
    void setBackgroundColor(Color* color) { m_backgroundColor = color; }
    Color* backgroundColor() const { return m_backgroundColor.get(); }
    void setBorderColor(Color* color) { m_borderColor = color; }
    Color* borderColor() const { return m_borderColor.get(); }

    // Called by the native side.
    void onNativeTextChanged(const kyString::IString& text);
    void onNativeFocusChanged(bool focused);
    void onNativeEditingFinished(bool accepted);

    kyRTB::Signal textChanged;      // EditBox*
    kyRTB::Signal focusChanged;     // EditBox*, bool
    kyRTB::Signal editingFinished;  // bool: Return (true) or Escape (false)

private:
    ToolkitEditBoxImpl* editImpl() const { return dynamic_cast<ToolkitEditBoxImpl*>(impl()); }

    ky::RefPtr<Color> m_textColor;
    ky::RefPtr<Color> m_backgroundColor;
    ky::RefPtr<Color> m_borderColor;
    kyString::IString m_text;
    kyString::IString m_fontName{u"Arial"};
    float m_fontSize = 12.0f;
};

class WebBrowser : public NativeCommonControl {
public:
    WebBrowser(const kyString::CString& name, Window* window) : NativeCommonControl(name, window) {}

    int createImpl() override;
    virtual void navigate(const kyString::IString& url);
};

}  // namespace kyUI
