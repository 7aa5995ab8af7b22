/*
 * Ties a control to a native side that the factory makes. The window's created signal leads to
 * createImpl, and adoptImpl takes over the result and creates it at once if the control is
 * visible; otherwise showing or focusing the control does so later. m_impl says that a native side
 * exists, m_created that its create() has run.
 */
#include "ui/native_control.h"

#include "foundation/log/trace_log.h"
#include "ui/factory.h"
#include "ui/window.h"

namespace kyUI {

NativeCommonControl::NativeCommonControl(const kyString::CString& name, Window* window) : m_name(name), m_window(window)
{
    if (!window)
        return;
    window->addNativeControl(this);
    window->createdSignal.connect(kyRTB::bind(this, &NativeCommonControl::onWindowCreated), trackingSignal);
}

NativeCommonControl::~NativeCommonControl()
{
    // The native side must not outlive the control: its window messages
    // would reach an entity that no longer exists.
    if (ToolkitControlImpl* impl = m_impl) {
        // Disconnected and cleared before the delete, so that onImplDestroyed does not run and
        // signal from a half-destroyed control.
        impl->implDestroyedSignal.disconnectObject(this);
        m_impl = nullptr;
        delete impl;
    }
}

void NativeCommonControl::onWindowCreated(Window*) { createImpl(); }

int NativeCommonControl::adoptImpl(ToolkitImpl* made)
{
    auto* impl = dynamic_cast<ToolkitControlImpl*>(made);
    if (!impl) {
        // The caller has given the object away, so one of the wrong kind is deleted here.
        delete made;
        return 0;
    }
    attachImpl(impl);
    ensureImpl();
    return 1;
}

void NativeCommonControl::attachImpl(ToolkitControlImpl* impl)
{
    m_impl = impl;
    impl->implDestroyedSignal.connect(kyRTB::bind(this, &NativeCommonControl::onImplDestroyed), trackingSignal);
}

void NativeCommonControl::onImplDestroyed(ToolkitImpl*)
{
    kyOS::Log::instance().printf(3, "EditBox toolkit impl destroyed: %p\n", static_cast<void*>(this));
    // The native side is already going away by itself, so the pointer is dropped without a delete.
    m_impl = nullptr;
    m_created = false;
    implDestroyed.emit<NativeCommonControl*>(this);
}

void NativeCommonControl::ensureImpl()
{
    if (!m_created && m_visible)
        initImpl();
}

void NativeCommonControl::initImpl()
{
    // Needs a non-null m_impl. The flags are set before the second hook and the signal, so
    // receivers find the control created. m_visible becomes true even for a hidden control that
    // was given the focus.
    beforeImplCreate();
    m_impl->create();
    m_visible = true;
    m_created = true;
    afterImplCreate();
    implCreated.emit<NativeCommonControl*>(this);
}

void NativeCommonControl::makeReady()
{
    // A native side kept from before (made while hidden) is created, not
    // replaced by a second one.
    if (m_created)
        return;
    if (m_impl)
        initImpl();
    else
        createImpl();
}

void NativeCommonControl::setFrame(const Rectangle& frame)
{
    m_frame = frame;
    if (m_impl && m_created)
        m_impl->setFrame(frame);
}

void NativeCommonControl::setVisible(bool show)
{
    m_visible = show;
    // Without a native side just the flag is kept; adoptImpl reads it through ensureImpl when one
    // is made.
    if (!m_impl)
        return;
    if (show) {
        makeReady();
        if (m_impl)
            m_impl->show();
    } else {
        m_impl->hide();
    }
}

void NativeCommonControl::refresh()
{
    if (m_impl)
        m_impl->refresh();
}

void NativeCommonControl::redraw()
{
    if (m_impl)
        m_impl->redraw();
}

EditBox::EditBox(const kyString::CString& name, Window* window) : NativeCommonControl(name, window)
{
    makeColor(m_textColor, 255, 255, 0, 255);
    makeColor(m_backgroundColor, 50, 50, 50, 50);
    makeColor(m_borderColor, 220, 150, 100, 250);
}

int EditBox::createImpl()
{
    Factory* factory = Factory::instance();
    ToolkitImpl* made = factory ? factory->createEditBoxImpl(this) : nullptr;
    return made ? adoptImpl(made) : 0;
}

bool EditBox::setFocus(bool focus)
{
    if (!editImpl())
        return false;
    if (focus) {
        makeReady();
        // Read again, because creation runs hooks and signal receivers that may have removed it.
        ToolkitEditBoxImpl* edit = editImpl();
        return edit && edit->focus() != 0;
    }
    return isCreated() && editImpl()->unfocus() != nullptr;
}

void EditBox::setText(const kyString::IString& text)
{
    if (text == m_text)
        return;
    // Stored before the refresh, so if the native side reports the same text back,
    // onNativeTextChanged sees no change and emits nothing.
    m_text = text;
    if (ToolkitEditBoxImpl* edit = editImpl())
        edit->refresh();
}

void EditBox::onNativeTextChanged(const kyString::IString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    textChanged.emit<EditBox*>(this);
}

void EditBox::onNativeFocusChanged(bool focused) { focusChanged.emit<EditBox*, bool>(this, focused); }

void EditBox::onNativeEditingFinished(bool accepted) { editingFinished.emit<bool>(accepted); }

int WebBrowser::createImpl()
{
    Factory* factory = Factory::instance();
    ToolkitImpl* made = factory ? factory->createWebBrowserImpl(this) : nullptr;
    return made ? adoptImpl(made) : 0;
}

void WebBrowser::navigate(const kyString::IString& url)
{
    // Without a native browser the url is dropped, not kept for later.
    if (auto* browser = dynamic_cast<ToolkitWebBrowserImpl*>(impl()))
        browser->navigate(url);
}

}  // namespace kyUI
