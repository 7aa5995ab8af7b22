/*
 * Checks the XML tree: parsing, selecting by path, changing, writing and iterating. Most cases
 * parse a short text into an unnamed root element, whose child is the document element, so paths
 * start with that element's name. Lookups that find nothing return a null node rather than a null
 * pointer, which is why results are used without a pointer check. The last case parses a large
 * file and compares the tree with a listing printed by a Python script.
 */
#include "installer/libraries/plugin/xml_node.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

namespace {

// The buffer lives only in this function, while the returned tree remains usable after it is gone.
// Broken input is accepted too, as the cases on damaged documents need the part read before the
// error.
std::unique_ptr<TKycXmlElement> parsed(const QByteArray& text)
{
    auto root = std::make_unique<TKycXmlElement>(nullptr, QString());
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    root->parse(buffer);
    return root;
}

// Writes the node and its subtree without the XML declaration, which writeDocument() puts in
// front.
QString written(const TKycXmlNode* node)
{
    QString text;
    QTextStream stream(&text);
    node->write(stream);
    stream.flush();
    return text;
}

}  // namespace

TEST(XmlSelect, PrefersThisPlatformThenUnmarkedEntries)
{
    struct Case {
        const char* platforms[3];  // null: no such child; "": no platform attribute
        int expected;              // index of the chosen child, -1 for the null node
    };
    // An entry marked for this platform wins wherever it stands, then the first unmarked one;
    // among equals the first is taken. An entry marked for another platform is not used even when
    // it is the only one.
    const Case cases[] = {
        {{"x64", "", "linux"}, 2},   {{"x64", "", nullptr}, 1}, {{"x64", nullptr, nullptr}, -1},
        {{"linux", "", "linux"}, 0}, {{"", "win32", ""}, 0},
    };
    for (const Case& c : cases) {
        // This component fits the platform but not the name, so choosing it would show that the
        // filter had been passed over.
        QByteArray text = "<setup><component name='other' platform='linux'/>";
        int count = 0;
        for (const char* platform : c.platforms) {
            if (!platform)
                break;
            // The id repeats the index in the case's list, so the chosen child can be named by
            // number.
            text += QByteArray("<component name='tools' id='") + QByteArray::number(count++) + "'";
            if (*platform)
                text += QByteArray(" platform='") + platform + "'";
            text += "/>";
        }
        text += "</setup>";
        SCOPED_TRACE(text.constData());
        auto root = parsed(text);
        TKycXmlNode* found = root->select("setup.component(name=tools)");
        if (c.expected < 0)
            EXPECT_TRUE(found->isNull());
        else
            EXPECT_EQ(found->attribute("id"), QString::number(c.expected));
    }
}

TEST(XmlSelect, PathsAndFilters)
{
    auto root = parsed(
        "<setup><group name='a' kind=''>1</group><group name='b' kind='x'>2</group>"
        "<item><sub>deep</sub></item></setup>");
    // Empty parts between, before or after the dots are dropped, but a path made of nothing else
    // finds no node.
    EXPECT_EQ(root->select("setup..item.sub")->text(), "deep");
    EXPECT_EQ(root->childText(".setup.item.sub."), "deep");
    EXPECT_TRUE(root->select("")->isNull());
    EXPECT_TRUE(root->select("..")->isNull());
    EXPECT_EQ(root->childText("setup.group(name=b)"), "2");
    // Conditions are separated by semicolons, and a node has to meet them all.
    EXPECT_EQ(root->childText("setup.group(name=b;kind=x)"), "2");
    EXPECT_TRUE(root->select("setup.group(kind=)")->isNull());  // an empty value never matches
    EXPECT_TRUE(root->select("setup.group(name=c)")->isNull());
    EXPECT_EQ(root->childText("setup.missing.deeper"), "");
    // A text filter skips parts that are not name=value.
    EXPECT_EQ(TKycDomFilterList("name=a;;junk;kind=x=y").size(), 2);
    // The first "=" ends the name; later ones belong to the value.
    EXPECT_EQ(TKycDomFilterList("name=a;kind=x=y")[1].value, "x=y");
}

TEST(XmlModel, MixedContentAndWhitespaceAreDataChildren)
{
    auto root = parsed("<a>x<b/>y</a>");
    TKycXmlElement* a = static_cast<TKycXmlElement*>(root->find("a"));
    // The text of an element joins its own data children, "x" and "y", around the nested element.
    EXPECT_EQ(a->text(), "xy");
    EXPECT_EQ(a->count("__data__"), 2);
    // A null name counts children of both kinds: x, b and y.
    EXPECT_EQ(a->count(QString()), 3);

    auto spaced = parsed("<a>\n  <b/>\n</a>");
    // White space is kept as data, so the line breaks around the nested element make two children
    // more.
    EXPECT_EQ(spaced->find("a")->childCount(), 3);
    EXPECT_EQ(spaced->find("a")->text(), "\n  \n");
}

TEST(XmlModel, TakeDetachesTheSubtree)
{
    auto root = parsed("<pre/><setup><x>1</x></setup><post/>");  // broken after the first element
    // XML permits a single document element, so parsing stops after the first one and keeps it.
    EXPECT_EQ(root->childCount(), 1);
    auto full = parsed("<r><pre/><setup><x>1</x></setup><post/></r>");
    TKycXmlElement* r = static_cast<TKycXmlElement*>(full->find("r"));
    // The caller owns what take() returns, hence the unique_ptr.
    std::unique_ptr<TKycXmlNode> setup(r->take("setup"));
    EXPECT_TRUE(setup->parent()->isNull());
    EXPECT_EQ(setup->childText("x"), "1");
    EXPECT_TRUE(r->take("setup")->isNull());
    // The later child moved down and is still found by name.
    EXPECT_EQ(r->childCount(), 2);
    EXPECT_EQ(r->find("post"), r->child(1));
    full.reset();
    EXPECT_EQ(setup->childText("x"), "1");  // the taken subtree outlives its root
}

TEST(XmlModel, BrokenDocumentKeepsWhatCameBefore)
{
    // The text ends inside c, and even the characters read so far are kept in the tree.
    auto root = parsed("<setup><a>one</a><b>two</b><c>th");
    EXPECT_EQ(root->childText("setup.a"), "one");
    EXPECT_EQ(root->childText("setup.b"), "two");
    EXPECT_EQ(root->childText("setup.c"), "th");
    auto bad = parsed("<setup><a>one</a><b attr=>x</b></setup>");
    EXPECT_EQ(bad->childText("setup.a"), "one");
    // The start tag itself is malformed, so no b element is made, while the finished a stays.
    EXPECT_TRUE(bad->select("setup.b")->isNull());
}

TEST(XmlModel, PlainRootsIgnoreNamesInFinds)
{
    TKycXmlNode root;
    QByteArray text = "<requirements><os>x</os></requirements>";
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    root.parse(buffer);
    // A plain node used as root holds the document element whatever name is asked for, so the
    // first part of a path is not compared; the later parts are.
    EXPECT_EQ(root.find("anything")->name(), "requirements");
    EXPECT_EQ(root.childText("whatever.os"), "x");
}

TEST(XmlModel, LocalizedTextByLocaleElseTheNodeText)
{
    auto root = parsed(
        "<m><hello>Hello<localization locale='de_DE'>Hallo</localization>"
        "<localization locale='ja_JP'>Konnichiwa</localization></hello></m>");
    EXPECT_EQ(root->localizedText("m.hello", "ja_JP"), "Konnichiwa");
    // Without an entry for the locale the node's own text is used, which leaves out the text of
    // its localization children.
    EXPECT_EQ(root->localizedText("m.hello", "fr_FR"), "Hello");
    EXPECT_EQ(root->localizedText("m.missing", "de_DE"), "");
}

TEST(XmlModel, WritingEscapesAndRoundTrips)
{
    auto root = parsed("<a z='1' b='x&quot;&amp;y'>t &lt; u &amp; v<c/></a>");
    const QString text = written(root->find("a"));
    // Attributes are written in name order, so b comes before z, and an empty element is written
    // as a start and an end tag.
    EXPECT_EQ(text, "<a b=\"x&quot;&amp;y\" z=\"1\">t &lt; u &amp; v<c></c></a>");
    auto again = parsed(text.toUtf8());
    // The written form is stable: parsing it and writing it again gives the same text.
    EXPECT_EQ(written(again->find("a")), text);

    QString document;
    QTextStream stream(&document);
    root->find("a")->writeDocument(stream);
    stream.flush();
    EXPECT_TRUE(document.startsWith("<?xml version='1.0' encoding='utf-8' ?>\n<a "));
}

TEST(XmlModel, IteratorVisitsMatchesInOrder)
{
    auto root = parsed("<r><c k='1'/><d/><c k='2'/><c k='1'/></r>");
    TKycXmlNode* r = root->find("r");
    QStringList seen;
    for (TKycXmlNodeIterator it(r, "c", TKycDomFilterList("k=1")); !it.atEnd(); it.next())
        seen << QString::number(it.position());
    // Positions count among all children, not among the matches: the children are c, d, c, c, and
    // the first and last of them have k=1.
    EXPECT_EQ(seen, QStringList({"0", "3"}));
    TKycXmlNodeIterator all(r, QString());
    EXPECT_EQ(all.currentElement()->name(), "c");  // the name index in name order
    EXPECT_EQ(all.currentData(), nullptr);
    TKycXmlNodeIterator end;
    // An iterator that has run out, or found nothing, equals a default-made one, which allows
    // comparison with an end value.
    EXPECT_TRUE(TKycXmlNodeIterator(r, "none") == end);
    EXPECT_TRUE(TKycXmlNodeIterator(r, "c") != end);
    EXPECT_TRUE(TKycXmlNodeIterator(r, "c") == TKycXmlNodeIterator(r, "c"));
}

namespace {

// Backslashes are doubled first; done later, this would also double those added for newlines and
// tabs. The result keeps each element on one line.
QString escapedForListing(QString text) { return text.replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t"); }

// Adds one line per element, parents before their children, as depth|name|attributes|text. The
// cast requires an element, so the loop checks the type before going down.
void listElements(const TKycXmlNode* node, int depth, QStringList& out)
{
    const auto* element = static_cast<const TKycXmlElement*>(node);
    QStringList attributes;
    for (auto it = element->attributes().constBegin(); it != element->attributes().constEnd(); ++it)
        attributes << it.key() + "=" + escapedForListing(it.value());
    // The three texts go into a single arg() call, so a percent sign with a digit inside one of
    // them is not taken for a placeholder.
    out << QString("%1|%2|%3|%4").arg(depth).arg(node->name(), attributes.join(";"), escapedForListing(node->text()));
    for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->type() == TKycXmlNode::ElementType)
            listElements(node->child(i), depth + 1, out);
}

}  // namespace

TEST(XmlModel, AgreesWithPythonElementTree)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Larger than one parse block, with text runs crossing block edges.
    QByteArray text = "<?xml version='1.0' encoding='utf-8'?>\n<setup version=\"2\">\n";
    // Each component mixes entities, a character reference, raw UTF-8, a CDATA section, a nested
    // element and text after it, and its number makes a lost or swapped part visible.
    for (int i = 0; i < 400; ++i)
        text += "  <component name=\"c" + QByteArray::number(i) + "\" note=\"a &amp; b &lt; &#233;\">Text \xc3\xa9 " +
                QByteArray::number(i) + "<![CDATA[<raw>]]><sub k='v'>\tin</sub>tail</component>\n";
    text += "</setup>\n";
    // Makes sure the text spans several blocks, as a shorter one would not exercise the block
    // edges.
    ASSERT_GT(text.size(), 3 * 8192);
    const QString path = folder.filePath("setup.xml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    // Closed before the script starts, so that it finds the complete file.
    file.close();

    QProcess python;
    python.start("/usr/bin/python3", {QM_XML_REFERENCE_SCRIPT, path});
    ASSERT_TRUE(python.waitForFinished(-1));
    // On failure the script's error output becomes part of the test message.
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().constData();
    // Dropping empty parts removes the one after the final newline, which has no counterpart in
    // the list built below.
    const QStringList expected = QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TKycXmlElement root(nullptr, QString());
    root.parse(file);
    QStringList actual;
    listElements(root.find("setup"), 0, actual);
    EXPECT_EQ(actual, expected);
}
