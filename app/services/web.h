#pragma once
// ZnWeb: the application's web-link service, through which commands and
// dialogs open the maker's pages. ZnWinWeb is this system's one instance.
class ZnWeb {
public:
    virtual ~ZnWeb() = default;

    // The ZnWinWeb, made on first use and destroyed at exit.
    static ZnWeb* instance();
};

class ZnWinWeb : public ZnWeb {};
