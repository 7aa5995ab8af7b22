#pragma once
// What the file browser needs of the cloud drive services: which of them
// are supported here and which is the user's default file location. The
// application installs the directory of its service manager; without one
// there is no service.
class ZnCloudLocationPort {
public:
    virtual ~ZnCloudLocationPort() = default;
    virtual int serviceCount() = 0;
    virtual bool isSupported(int index) = 0;
    virtual bool isDefaultLocation(int index) = 0;

    // Not owned; null removes it.
    static void install(ZnCloudLocationPort* port);
    static ZnCloudLocationPort* installed();
};
