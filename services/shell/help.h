#pragma once
// kyHelp: the help pages and PDF documents installed per language in the
// program's folder, opened in the user's browser. kyWinHelp reads the
// language from the published kyLocaleManager (the system's language when
// none is published); a language without a help folder gets the one in
// Help/Help.
#include "foundation/strings/istring.h"

class kyHelp {
public:
    virtual ~kyHelp() = default;
    virtual void showTopic(const kyString::IString& topic) = 0;
    virtual void showHelpIndex() = 0;
    virtual void showDocument(const kyString::IString& name) = 0;
    virtual bool canShowDocument(const kyString::IString& name);
    virtual kyString::IString documentPath(const kyString::IString& name);

    void showIndex() { showTopic(u"index"); }

    // The process-wide kyWinHelp.
    static kyHelp* instance();
};

class kyWinHelp : public kyHelp {
public:
    // Every topic shows the index: there is no page per topic.
    void showTopic(const kyString::IString& topic) override;
    void showHelpIndex() override;
    void showDocument(const kyString::IString& name) override;
    // False only before Windows 8 when no program opens PDF documents.
    bool canShowDocument(const kyString::IString& name) override;
    // <program folder>/Help/Help<LANGID>/<name>.pdf when it exists, else
    // the same name in Help/Help.
    kyString::IString documentPath(const kyString::IString& name) override;

private:
    // <program folder>/Help and the current language's folder inside it.
    static kyString::IString helpRoot();
    static kyString::IString languageFolder();
};
