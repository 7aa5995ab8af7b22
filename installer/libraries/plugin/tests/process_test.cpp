/*
 * Checks how child processes get their arguments, states and factories, and how the installer's
 * own command line is read. A process expands tokens in its command and then splits the result
 * into arguments, so some cases build the list without starting a child. The state case runs a
 * real program and watches the signals. Factories and symbols set by the command line live in
 * process-wide tables, so the cases clear or restore them.
 */
#include "installer/libraries/plugin/process.h"
#include "installer/libraries/plugin/command_line.h"
#include "installer/libraries/plugin/exception.h"
#include "installer/libraries/plugin/global_values.h"
#include "installer/libraries/plugin/symbol_table.h"
#include "installer/libraries/plugin/token_expansion.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

TEST(Process, ArgumentsSplitAfterExpansion)
{
    struct Case {
        const char* command;
        QStringList expected;
    };
    // Splitting comes after expansion, so the blank in "a b.msi" parts it in two unless the
    // command quotes the token. In the last case {other} leads through {package} to the file name,
    // and {unknown} vanishes, leaving "x".
    const Case cases[] = {
        {"/i {package} /q", {"/i", "a", "b.msi", "/q"}},
        {"/i \"{package}\" /q", {"/i", "a b.msi", "/q"}},
        {"/log {other} {unknown}x", {"/log", "a", "b.msi", "x"}},
    };
    for (const Case& c : cases) {
        TKycProcess process("/bin/true");
        process.setParameter("package", "a b.msi");
        process.setParameter("other", "{package}");
        process.setCommand(c.command);
        process.buildArguments();
        EXPECT_EQ(process.arguments(), c.expected) << c.command;
    }
}

TEST(Process, SelfReferenceStops)
{
    TKycProcess process("/bin/true");
    process.setParameter("loop", "x{loop}");
    process.setCommand("{loop}");
    process.buildArguments();
    // Each level of expansion adds one x, and at the limit the token is left as it stands.
    EXPECT_EQ(process.arguments(), QStringList({QString(kMaxTokenNesting, 'x') + "{loop}"}));
}

TEST(Process, StatesFollowTheChild)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    TKycProcess process("/bin/cat");
    QSignalSpy changes(&process, &TKycProcess::stateChanged);
    EXPECT_EQ(process.state(), TKycProcess::NotStarted);
    ASSERT_TRUE(process.launch(QByteArray("hello")));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(process.state(), TKycProcess::Running);
    // cat ends at the end of its input, so this wait without a time limit relies on the input
    // being closed after the bytes.
    ASSERT_TRUE(process.waitForFinished(-1));
    EXPECT_EQ(process.readAllStandardOutput(), "hello");
    EXPECT_EQ(process.state(), TKycProcess::Finished);

    // A program that cannot be started leaves the state as it was and sends no signal.
    TKycProcess missing("/nonexistent/program");
    QSignalSpy none(&missing, &TKycProcess::stateChanged);
    EXPECT_FALSE(missing.start());
    EXPECT_EQ(missing.state(), TKycProcess::NotStarted);
    EXPECT_EQ(none.count(), 0);
}

namespace {

// Has the signature of TKycProcess::create, so that it can be registered in its place; the case
// compares addresses and never calls it.
TKycProcess* specialProcess(const char* program, QObject* parent)
{
    auto* process = new TKycProcess(QString::fromLocal8Bit(program), parent);
    process->setObjectName("special");
    return process;
}

}  // namespace

TEST(Process, FactoriesByName)
{
    EXPECT_EQ(kycProcessFactory("msi"), &TKycProcess::create);
    kycRegisterProcessFactory("msi", specialProcess);
    EXPECT_EQ(kycProcessFactory("msi"), &specialProcess);
    EXPECT_EQ(kycProcessFactory(""), &TKycProcess::create);
    kycUnregisterProcessFactory("msi");
    EXPECT_EQ(kycProcessFactory("msi"), &TKycProcess::create);
}

TEST(CommandLine, ParametersAndPlainArguments)
{
    struct Case {
        QStringList arguments;
        QString lang;  // null: LANG stays unset
        QStringList plain;
    };
    // A switch ending in p, such as -xp, takes the next argument as its definition. A -p with
    // nothing after it, an empty value and a text without "=" define nothing, and other switches
    // such as -q are not counted as plain arguments.
    const Case cases[] = {
        {{"-pLANG=ja_JP", "a"}, "ja_JP", {"a"}}, {{"x", "-p", "LANG=ja_JP", "y"}, "ja_JP", {"x", "y"}},
        {{"-xp", "LANG=de_DE"}, "de_DE", {}},    {{"a", "-p"}, QString(), {"a"}},
        {{"-p", "LANG="}, QString(), {}},        {{"-q", "b", "-pnovalue"}, QString(), {"b"}},
    };
    for (const Case& c : cases) {
        // The symbols are shared by the whole process; without this a LANG from the previous case
        // would show up in the next.
        kycGlobalSymbols().clear();
        const TKycCommandLine line(c.arguments);
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(kycGlobalSymbols().toString("LANG"), c.lang);
        EXPECT_EQ(line.count(), c.plain.size());
        for (int i = 0; i < c.plain.size(); ++i)
            EXPECT_EQ(line.argument(i), c.plain[i]);
        EXPECT_TRUE(line.argument(line.count()).isNull());
    }
    char program[] = "setup";
    char definition[] = "-ptmp_path=/tmp/x";
    char* argv[] = {program, definition, nullptr};
    TKycCommandLine fromMain(2, argv);
    // Neither the program name nor the definition counts as a plain argument.
    EXPECT_EQ(fromMain.count(), 0);
    EXPECT_EQ(kycGlobalValue("tmp_path"), "/tmp/x");
}

TEST(Exception, KeepsItsMessage)
{
    try {
        throw TKycException("no such page");
    } catch (const TKycException& e) {
        EXPECT_STREQ(e.message(), "no such page");
    }
}
