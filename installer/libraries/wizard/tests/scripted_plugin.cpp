/*
 * Turns a "plugin" element into a plug-in with actions and pages whose behaviour is fixed by
 * attributes. buildScriptedPlugin makes the plug-in, checks that the manager accepted it, and then
 * walks the "action", "page" and "image" children in turn. Pages read their element only while
 * they are constructed, so the element may be destroyed after the build. From then on they append
 * their calls to one string in the manager, which tests read to check what was called and how
 * often.
 */
#include "installer/libraries/wizard/tests/scripted_plugin.h"

#include "installer/libraries/plugin/xml_node.h"
#include "installer/libraries/wizard/plugin.h"
#include "installer/libraries/wizard/plugin_action.h"
#include "installer/libraries/wizard/plugin_manager.h"
#include "installer/libraries/wizard/plugin_page.h"

namespace {

class ScriptedPlugin : public TKycPlugin {
public:
    ScriptedPlugin(TKycPluginManager* manager, const QString& name, const QString& notice)
        : TKycPlugin(manager, nullptr, name), notice_(notice)
    {}
    QString notice() const override { return notice_; }

private:
    QString notice_;
};

class ScriptedAction : public TKycPluginAction {
public:
    ScriptedAction(TKycPlugin* plugin, const QString& name, int priority)
        : TKycPluginAction(plugin, name), scriptedPriority_(priority)
    {}
    // Sets the number from the description again whenever an update is asked for, so the priority
    // does not depend on the machine. A missing or non-numeric attribute has become 0 through
    // toInt().
    void updatePriority() override { setPriority(scriptedPriority_); }

private:
    int scriptedPriority_;
};

class ScriptedPage : public TKycPluginPage {
public:
    ScriptedPage(TKycPluginAction* action, TKycXmlElement* element)
        : TKycPluginPage(action, element->attribute("name"), element->attribute("title"),
                         element->attributes().value("next")),
          refuse_(element->attribute("refuse") == "1")
    {
        // Flags count only when written exactly as "1"; "true" or a missing attribute means off.
        setLastPage(element->attribute("last") == "1");
        setImplicit(element->attribute("implicit") == "1");
        setImageKey(element->attribute("image"));
    }
    bool prepare() override
    {
        // Traced before the answer, so a refused page leaves its "prepare" in the trace too.
        trace("prepare");
        return !refuse_;
    }
    bool showing() override
    {
        trace("showing");
        return true;
    }
    void commit() override { trace("commit"); }

private:
    void trace(const char* call)
    {
        // The whole string is read, extended and written back. A commit of page x adds "x:commit "
        // with a closing space. A page without a manager logs nothing.
        if (TKycPluginManager* owner = manager())
            owner->setString("trace", owner->value("trace") + QStringLiteral("%1:%2 ").arg(objectName(), call));
    }

    bool refuse_;
};

}  // namespace

int buildScriptedPlugin(TKycPluginManager* manager, TKycXmlNode* node)
{
    auto* element = dynamic_cast<TKycXmlElement*>(node);
    if (!element)
        return 0;
    const QString name = element->attributes().value("name", "test");
    auto* plugin = new ScriptedPlugin(manager, name, element->attribute("notice"));
    // Construction alone registers the plug-in, unless its name is taken. One that is not in the
    // manager's list belongs to nobody, so it is deleted here and 0 reports that nothing was
    // added.
    if (!manager->plugins().contains(plugin)) {
        delete plugin;
        return 0;
    }
    for (TKycXmlNodeIterator a(element, "action"); !a.atEnd(); a.next()) {
        TKycXmlElement* actionElement = a.currentElement();
        auto* action =
            new ScriptedAction(plugin, actionElement->attribute("name"), actionElement->attribute("priority").toInt());
        action->setTitle(actionElement->attribute("title"));
        action->setDescription(actionElement->attribute("description"));
        action->setWelcomeTitle(actionElement->attribute("welcome"));
        action->setSideBarImage(actionElement->attribute("sidebar"));
        // Set only when given, so that an action without the attribute keeps its default category.
        if (!actionElement->attribute("category").isEmpty())
            action->setCategory(actionElement->attribute("category"));
        action->setFinishFlag(actionElement->attribute("finish") == "1");
        plugin->addAction(action);
        for (TKycXmlNodeIterator p(actionElement, "page"); !p.atEnd(); p.next())
            action->addPage(new ScriptedPage(action, p.currentElement()));
    }
    for (TKycXmlNodeIterator i(element, "image"); !i.atEnd(); i.next())
        plugin->setImage(i.currentElement()->attribute("key"), i.currentElement()->attribute("name"));
    return 1;
}
