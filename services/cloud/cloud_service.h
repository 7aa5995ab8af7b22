#pragma once
// ZnCloudService: one cloud drive that the operating system presents as
// folders of the local file system. The program's settings and the gallery
// ask it; every answer here is the base answer of a drive that is not there.
#include "foundation/strings/istring.h"
#include "platform/w32/core/types.h"
#include "services/cloud/gallery_item_info.h"
#include "services/preferences/preference_reset_handler.h"

#include <vector>

class ZnCloudService : public kyPreferenceResetEventHandler {
public:
    using ProgressCallback = void (*)(void* context, int percent);
    // Kinds: 0 added, 1 changed, 2 removed; the drive may report others.
    using ChangeCallback = void (*)(const kyString::IString& name, const ZnGalleryItemInfo& info, int kind,
                                    void* context);

    ~ZnCloudService() override = default;
    virtual bool isAvailable() { return true; }
    virtual bool isSignedIn() { return false; }
    virtual bool signIn(w32::HWND) { return true; }
    virtual bool signOut() { return true; }
    virtual kyString::IString accountName() { return kyString::IString(); }
    virtual void showAccount(w32::HWND) {}
    virtual void showAbout() {}
    // Shown by the preferences sheet when the account name is blank.
    virtual kyString::IString accountAlternateName() { return kyString::IString(); }
    virtual void setProgressCallback(ProgressCallback, void*) {}
    virtual void attachMainWindow(w32::HWND) {}
    // A file the main window saved inside the drive's folder.
    virtual bool fileSaved(const kyString::IString&) { return true; }
    // The name of a thumbnail that belongs to a saved file; false and an
    // empty name when there is none.
    virtual bool thumbnailFor(const kyString::IString&, kyString::IString& name)
    {
        name = kyString::IString();
        return false;
    }
    virtual bool isServicePath(const kyString::IString&) { return false; }
    virtual bool startupQuery() { return true; }
    virtual void startupAction() {}
    virtual bool isDefaultLocation() { return true; }
    virtual void setDefaultLocation(bool) {}

    // What the gallery asks of the drive.
    // Whether the drive can serve the gallery at all.
    virtual bool isSupported() { return false; }
    // The ordered keys of the formats the drive stores; it may fill table.
    virtual std::vector<kyString::IString> listFormats(ZnGalleryFormatTable&) { return {}; }
    // Reports every work present (kind 0) and then each change, on a thread
    // of the drive's, until stopWatching returns.
    virtual void watchChanges(ChangeCallback, void*) {}
    // No callback runs once this returns.
    virtual void stopWatching() {}
    // 0 the name can be used, 1 it is not valid, 2 a work of that name exists.
    virtual int checkName(const kyString::IString&) { return 1; }
    virtual kyString::IString pathForName(const kyString::IString&) { return kyString::IString(); }
    virtual bool deleteFile(const kyString::IString&) { return false; }
    // Where the thumbnail of a work lives; false when the drive keeps none.
    virtual bool thumbnailPath(const kyString::IString&, kyString::IString& path)
    {
        path = kyString::IString();
        return false;
    }
    // Whether the thumbnail file is no older than its work.
    virtual bool isThumbnailCurrent(const kyString::IString&, const kyString::IString&) { return false; }
    virtual void thumbnailWritten(const kyString::IString&) {}
};
