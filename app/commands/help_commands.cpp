// The Help menu: help, the maker's web pages, the update checks, the about
// box and the diagnostics. None of its items is ever disabled or checked.
#include "app/commands/application_commands.h"

#include "app/commands/command_domains.h"
#include "app/commands/command_ids.h"
#include "app/commands/command_support.h"

#include <stdlib.h>
#include <functional>
#include <iterator>

using command_support::targets;

namespace {

// The slot for the function that shows the news pane, empty until setNewsPane fills it. It is
// returned by reference so that setNewsPane can replace what openNewsPage calls.
std::function<bool()>& newsPane()
{
    static std::function<bool()> show;
    return show;
}

// The shared path of the page commands: each differs only in its topic, which the services turn
// into a page. Without services nothing opens.
void openTopic(const char16_t* topic)
{
    if (ZnCommandServices* services = targets().services)
        services->openWebTopic(topic);
}

// Goes to the services' help topics instead of their web topics. The inner call is the services'
// member of the same name, so this is not recursion.
void showHelpTopic(const char16_t* topic)
{
    if (ZnCommandServices* services = targets().services)
        services->showHelpTopic(topic);
}

}  // namespace

ZnCommandEntries helpCommandEntries()
{
    using C = ZnApplicationCommands;
    // Static, because the returned pointer refers to this array after the call has ended.
    static const ZnCommandEntry entries[] = {
        {kCmdHelp, runCommand<&C::help>},
        {kCmdHelpIndex, runCommand<&C::helpIndex>},
        {kCmdHelpHotkeys, runCommand<&C::helpHotkeys>},
        {kCmdHelpWhatsNew, runCommand<&C::helpWhatsNew>},
        {kCmdOpenSupportPage, runCommand<&C::openSupportPage>},
        {kCmdOpenHomePage, runCommand<&C::openHomePage>},
        {kCmdOpenNewsPage, runCommand<&C::openNewsPage>},
        {kCmdOpenMarloPage, runCommand<&C::openMarloPage>},
        {kCmdOpenQuestionsPage, runCommand<&C::openQuestionsPage>},
        {kCmdOpenBugPage, runCommand<&C::openBugPage>},
        {kCmdOpenBetaPage, runCommand<&C::openBetaPage>},
        {kCmdOpenAreaPage, runCommand<&C::openAreaPage>},
        {kCmdOpenDesignPage, runCommand<&C::openDesignPage>},
        {kCmdCheckForUpdates, runCommand<&C::checkForUpdates>},
        {kCmdCheckRevisionNotice, runCommand<&C::checkRevisionNotice>},
        {kCmdAbout, runCommand<&C::about>},
        {kCmdPaintCoreInfo, runCommand<&C::paintCoreInfo>},
        {kCmdTracePersistentDataIO, runCommand<&C::tracePersistentDataIO>},
        {kCmdDumpMemoryUsage, runCommand<&C::dumpMemoryUsage>},
    };
    return {entries, std::size(entries)};
}

// Uses a web topic, unlike helpHotkeys and helpWhatsNew, which go through showHelpTopic.
void ZnApplicationCommands::help() { openTopic(u"application help document"); }

void ZnApplicationCommands::helpIndex()
{
    if (ZnCommandServices* services = targets().services)
        services->showHelpIndex();
}

void ZnApplicationCommands::helpHotkeys() { showHelpTopic(u"Help_Hotkeys"); }

void ZnApplicationCommands::helpWhatsNew() { showHelpTopic(u"Help_TopicWhatsNew"); }

void ZnApplicationCommands::openSupportPage() { openTopic(u"support"); }

void ZnApplicationCommands::openHomePage() { openTopic(u"home"); }

void ZnApplicationCommands::openNewsPage()
{
    // Diagnostic switches: one reopens the tablet context instead of the
    // page, the other crashes on purpose for the crash-report client.
    if (::getenv("QMP_RESET_TABLET")) {
        // The return below applies even without a window, so with this switch set neither the pane
        // nor the page is shown.
        if (ZnCommandWindow* window = targets().window)
            window->reopenTabletContext();
        return;
    }
    // The pane gets the first chance. If it returns true the web page is skipped; if it returns
    // false, or no pane is set, the "news" topic opens. The emptiness test must come first,
    // because calling an empty std::function throws std::bad_function_call.
    if (!newsPane() || !newsPane()())
        openTopic(u"news");
    // Only the variable's presence counts, so a value of "0" switches this on too. It is read
    // after the pane or page has been asked for.
    if (::getenv("QMP_TEST_DRX")) {
        volatile int* volatile nowhere = nullptr;  // a known-null store may be dropped
        *nowhere = 0;
    }
}

// Replaces any earlier function. Passing an empty one removes the pane, and openNewsPage then goes
// straight to the web page.
void ZnApplicationCommands::setNewsPane(std::function<bool()> show) { newsPane() = std::move(show); }

void ZnApplicationCommands::openMarloPage() { openTopic(u"about marlo"); }

void ZnApplicationCommands::openQuestionsPage() { openTopic(u"ask questions"); }

void ZnApplicationCommands::openBugPage() { openTopic(u"bug"); }

void ZnApplicationCommands::openBetaPage() { openTopic(u"beta"); }

void ZnApplicationCommands::openAreaPage() { openTopic(u"area"); }

void ZnApplicationCommands::openDesignPage() { openTopic(u"design"); }

void ZnApplicationCommands::checkForUpdates()
{
    if (ZnCommandServices* services = targets().services)
        services->checkForUpdates();
}

void ZnApplicationCommands::checkRevisionNotice()
{
    if (ZnCommandServices* services = targets().services)
        services->checkRevisionNotice();
}

void ZnApplicationCommands::about()
{
    if (ZnCommandServices* services = targets().services)
        services->showAbout();
}

// Diagnostics

void ZnApplicationCommands::paintCoreInfo() {}

void ZnApplicationCommands::tracePersistentDataIO() {}

void ZnApplicationCommands::dumpMemoryUsage()
{
    // The services write the statistics; without them the command prints nothing.
    if (ZnCommandServices* services = targets().services)
        services->dumpMemoryUsage();
}
