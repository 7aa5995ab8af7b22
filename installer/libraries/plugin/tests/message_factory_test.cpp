// Messages: looked up per locale, translated in a context, tokens expanded.
#include "installer/libraries/plugin/message_factory.h"
#include "installer/libraries/plugin/locale.h"
#include "installer/libraries/plugin/plugin_base.h"
#include "installer/libraries/plugin/tests/settings_fixture.h"
#include "installer/libraries/plugin/xml_node.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QTranslator>

namespace {

// Answers every text of one context with a fixed translation.
class ContextTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return QByteArray(context) == "Pages" ? QStringLiteral("translated %1 {who}").arg(source) : QString();
    }
    bool isEmpty() const override { return false; }
};

std::unique_ptr<TKycXmlNode> messages(const char* xml)
{
    QByteArray bytes(xml);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    auto root = std::make_unique<TKycXmlElement>(nullptr, QString());
    root->parse(buffer);
    return root;
}

}  // namespace

using MessageFactoryTest = SettingsTest;

TEST_F(MessageFactoryTest, ContextsDecideOnTranslation)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    ContextTranslator translator;
    QCoreApplication::installTranslator(&translator);
    TKycPluginBase owner(nullptr, "owner");
    owner.setString("who", "Ann");
    TKycMessageFactory factory = owner.messageFactory(nullptr, "Pages", 1);
    EXPECT_EQ(factory.format("hello", QString()), "translated hello Ann");
    // An empty context only expands tokens and tidies blanks.
    EXPECT_EQ(factory.expand("  hi   {who} "), "hi Ann");
    EXPECT_EQ(factory.format("hello", "Other"), "hello");
}

TEST_F(MessageFactoryTest, MessagesFollowTheLocale)
{
    auto root =
        messages(R"(<m><greeting>Hello {who}<localization locale="de_DE">Hallo {who}</localization></greeting></m>)");
    TKycPluginBase owner(nullptr, "owner");
    owner.setString("who", "Ann");
    TKycMessageFactory factory(&owner, root->select("m"), QString(), 0, true);
    kycSetCurrentLocale("en_US");
    EXPECT_EQ(factory.message("greeting"), "Hello Ann");
    kycSetCurrentLocale("de_DE");
    EXPECT_EQ(factory.message("greeting"), "Hallo Ann");
    EXPECT_EQ(factory.message("missing"), "");
}
