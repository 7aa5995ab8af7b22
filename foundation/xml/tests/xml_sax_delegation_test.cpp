/*
 * Drives a delegating content handler with real parses and checks which events reach the child and
 * which stay with the parent. Parent logs its own events and, at the element named by delegateAt,
 * hands over to a recording child. Comparing the two logs shows where the delegation begins and
 * ends, and the last test calls delegateTo without a parse.
 */
#include "foundation/xml/tests/xml_test_support.h"
#include "foundation/xml/xml_sax_delegating_handler.h"

#include <gtest/gtest.h>

#include <memory>

using namespace xmltest;

namespace {

// Hands the element named by delegateAt to child (its start tag included
// when withStartTag), and logs what it handles itself.
class Parent : public kyXML::SAXDelegatingContentHandler {
public:
    bool onStartElement(const IString&, const IString& localName, const IString& qName,
                        const kyXML::SAXAttributes& attributes) override
    {
        log += "own start " + utf8(localName) + "\n";
        if (utf8(localName) != delegateAt)
            return true;
        // delegateElement gives the child this start tag as its first event; delegateTo leaves it
        // out, so the child begins with the element's content. Either result is returned to the
        // reader, so a refusal stops the parse.
        if (withStartTag)
            return delegateElement(&child_, IString(), localName, qName, attributes);
        return delegateTo(&child_);
    }
    bool onEndElement(const IString&, const IString& localName, const IString&) override
    {
        log += "own end " + utf8(localName) + "\n";
        return true;
    }
    bool onCharacters(const IString& text) override
    {
        log += "own text " + utf8(text) + "\n";
        return true;
    }
    bool childFinished(kyXML::SAXContentHandler* finished) override
    {
        // Logged so that the tests see when the child is released and that the pointer passed is
        // the one handed over.
        log += std::string("finished ") + (finished == &child_ ? "child" : "other") + "\n";
        return true;
    }

    std::string delegateAt = "sub";
    bool withStartTag = false;
    EventRecorder child_;
    std::string log;
};

bool parse(Parent& parent, const char16_t* document)
{
    std::unique_ptr<kyXML::SAXXMLReader> reader(kyXML::createReader());
    // No error handler is set, so a failure shows only in the result and in the handlers' logs.
    reader->contentHandler = &parent;
    return reader->parseString(document);
}

}  // namespace

TEST(XmlSaxDelegation, ChildReadsTheSubtreeAndItsEndTagThenParentGoesOn)
{
    Parent parent;
    EXPECT_TRUE(parse(parent, u"<r><sub a='1'><x/>in</sub>out<after/></r>"));
    // The child never sees the start of sub or its attribute, yet does get its end tag. The
    // parent's log therefore has "own start sub" but no "own end sub".
    EXPECT_EQ(parent.child_.events(), "start x\nend x\ntext in\nend sub\n");
    EXPECT_EQ(parent.log,
              "own start r\nown start sub\nfinished child\nown text out\n"
              "own start after\nown end after\nown end r\n");
    // With the subtree closed, the parent is ready to delegate again.
    EXPECT_EQ(parent.child, nullptr);
    EXPECT_EQ(parent.depth, 0);
}

TEST(XmlSaxDelegation, DelegateElementPassesTheStartTagToo)
{
    Parent parent;
    parent.withStartTag = true;
    EXPECT_TRUE(parse(parent, u"<r><sub a='1'><sub/></sub><x/></r>"));
    // A nested element of the same name does not end the delegation.
    EXPECT_EQ(parent.child_.events(), "start sub a=\"1\"\nstart sub\nend sub\nend sub\n");
    EXPECT_EQ(parent.log,
              "own start r\nown start sub\nfinished child\nown start x\n"
              "own end x\nown end r\n");
}

TEST(XmlSaxDelegation, ChildRefusalStopsTheParseAndCarriesItsMessage)
{
    Parent parent;
    // The recorder refuses at the event whose line equals refuseAt, here the first text inside
    // sub.
    parent.child_.refuseAt = "text bad";
    parent.child_.errorText = u"unknown colour";
    EXPECT_FALSE(parse(parent, u"<r><sub>bad</sub><later/></r>"));
    EXPECT_EQ(parent.errorText, IString(u"unknown colour"));
    // A refused subtree is not a finished one: childFinished is not called, and later is never
    // reached.
    EXPECT_EQ(parent.log, "own start r\nown start sub\n");

    // Here the child refuses the start tag itself, within delegateElement, which must leave no
    // delegation behind.
    Parent refusedAtStart;
    refusedAtStart.withStartTag = true;
    refusedAtStart.child_.refuseAt = "start sub";
    refusedAtStart.child_.errorText = u"no";
    EXPECT_FALSE(parse(refusedAtStart, u"<r><sub/></r>"));
    EXPECT_EQ(refusedAtStart.errorText, IString(u"no"));
    EXPECT_EQ(refusedAtStart.child, nullptr);
    EXPECT_EQ(refusedAtStart.depth, 0);
}

TEST(XmlSaxDelegation, DelegateToRefusesNullAndASecondChild)
{
    Parent parent;
    kyXML::SAXContentHandler other;
    EXPECT_FALSE(parent.delegateTo(nullptr));
    EXPECT_TRUE(parent.delegateTo(&other));
    // The refusal holds even for the child already in place, and leaves child and depth as the
    // first call set them.
    EXPECT_FALSE(parent.delegateTo(&other));
    EXPECT_EQ(parent.child, &other);
    EXPECT_EQ(parent.depth, 1);
}
