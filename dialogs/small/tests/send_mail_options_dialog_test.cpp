#include "dialogs/small/send_mail_options_dialog.h"

#include "dialogs/small/tests/small_dialog_fixture.h"
#include "platform/os/byte_size_text.h"

#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

// A sketch whose copies PIL draws, so each format is a real file.
class PaintedSketch : public ZnSendMailSketch {
public:
    kyString::IString filePath() const override { return path; }
    bool isModified() const override { return modified; }
    bool saveCopyTo(const kyString::IString& target) override
    {
        const std::string file = target.asUTF8();
        // Counted by extension and before the failure check, so failed attempts count as well:
        // "/x/Sketch.png" adds one to "png".
        ++writes[file.substr(file.rfind('.') + 1)];
        if (failing)
            return false;
        // PIL picks the file format from the extension in the target path. The noise gives each
        // format something to compress, and the exit status 0 means the file was saved.
        const std::string command =
            "/usr/bin/python3 -c \"from PIL import Image; Image.effect_noise((64, 48), 60)"
            ".convert('RGB').save('" +
            file + "')\"";
        return std::system(command.c_str()) == 0;
    }

    kyString::IString path;
    bool modified = false;
    bool failing = false;
    std::map<std::string, int> writes;
};

std::u16string itemText(w32::HWND dialog, int id)
{
    char16_t text[256] = {};
    w32::GetDlgItemTextW(dialog, id, text, 256);
    return text;
}

bool exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

class SendMailOptions : public SmallDialogTest {
protected:
    std::unique_ptr<ZnSendMailOptionsController> make()
    {
        // The controller keeps working with the fixture's sketch, so changes a test makes to it
        // before run() are seen. The caller owns the controller.
        return std::unique_ptr<ZnSendMailOptionsController>(newSendMailOptionsController(owner, &sketch));
    }
    // The radio button the dialog starts with.
    int initialChoice()
    {
        auto controller = make();
        int checked = 0;
        whenDialogShown([&] {
            w32::HWND dialog = w32::GetActiveWindow();
            for (int id : {1000, 1001, 1002})
                if (w32::IsDlgButtonChecked(dialog, id))
                    checked = checked ? -1 : id;
            // Cancelling ends the modal loop, which is why run() must answer false below.
            w32::SendMessageW(dialog, w32::WM_COMMAND, w32::IDCANCEL, 0);
        });
        EXPECT_FALSE(controller->run());
        return checked;
    }
    PaintedSketch sketch;
};

TEST_F(SendMailOptions, TheUnchangedSketchsOwnFormatIsChosenFirstOtherwiseTiff)
{
    // Only an unmodified sketch with the exact extension keeps its own format: "/d/a.png" gives
    // 1001, but the same path with changes gives 1002. The comparison is strict about case and
    // spelling, so ".JPG" and ".jpeg" fall back to TIFF.
    const struct {
        const char16_t* path;
        bool modified;
        int choice;
    } cases[] = {
        {u"", false, 1002},          {u"/d/a.png", false, 1001}, {u"/d/a.png", true, 1002},
        {u"/d/a.jpeg", false, 1002}, {u"/d/a.jpg", false, 1000}, {u"/d/a.JPG", false, 1002},
    };
    for (const auto& c : cases) {
        sketch.path = c.path;
        sketch.modified = c.modified;
        EXPECT_EQ(initialChoice(), c.choice) << kyString::IString(c.path).asUTF8() << " " << c.modified;
    }
}

TEST_F(SendMailOptions, SizesAreTheWrittenFilesAndTheChosenOneIsMailedWithoutASecondWrite)
{
    auto controller = make();
    std::map<int, std::u16string> labels;
    whenDialogShown([&] {
        w32::HWND dialog = w32::GetActiveWindow();
        // Button 1003 writes the copies and puts their sizes into the labels, so the labels are
        // read after it. Sending the command returns only when that work is done.
        w32::SendMessageW(dialog, w32::WM_COMMAND, 1003, 0);
        for (int id : {1000, 1001, 1002})
            labels[id] = itemText(dialog, id);
        EXPECT_FALSE(w32::IsWindowEnabled(w32::GetDlgItem(dialog, 1003)));
        // Checks 1000 and clears the rest of the range, whatever the dialog had chosen at the
        // start.
        w32::CheckRadioButton(dialog, 1000, 1002, 1000);
        w32::SendMessageW(dialog, w32::WM_COMMAND, w32::IDOK, 0);
    });
    ASSERT_TRUE(controller->run());
    EXPECT_EQ(controller->format.asUTF8(), std::string("jpg"));

    const std::map<int, const char*> formats = {{1000, "jpg"}, {1001, "png"}, {1002, "tif"}};
    const std::map<int, const char16_t*> names = {{1000, u"JPEG"}, {1001, u"PNG"}, {1002, u"TIFF"}};
    for (const auto& [id, format] : formats) {
        const std::string file = controller->folder() + "/Sketch." + format;
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0) << file;
        w32::WCHAR size[64];
        ASSERT_NE(w32::StrFormatByteSizeW(info.st_size, size, 63), nullptr);
        // The label is the format's name, a line break and the size as Windows words it, taken
        // from the file on disk, so a size from any other source would show up.
        EXPECT_EQ(labels[id], std::u16string(names.at(id)) + u"\r\n" + size) << format;
        // TIFF is read with tifffile and the other two with PIL; in each case the pixels are
        // decoded, not just the header.
        const std::string reader = std::string(format) == "tif"
                                       ? "import tifffile; tifffile.imread('" + file + "')"
                                       : "from PIL import Image; Image.open('" + file + "').load()";
        EXPECT_EQ(std::system(("/usr/bin/python3 -c \"" + reader + "\"").c_str()), 0) << format;
        EXPECT_EQ(sketch.writes[format], 1) << format;
    }

    kyString::IString mailed;
    ASSERT_TRUE(controller->cachedFile(mailed));
    EXPECT_EQ(mailed.asUTF8(), controller->folder() + "/Sketch.jpg");
    EXPECT_EQ(controller->fileSize(u"jpg") > 0, true);
    // Still one write after OK, cachedFile() and fileSize(), so the mailed file is the one written
    // for the size display.
    EXPECT_EQ(sketch.writes["jpg"], 1);

    // The copies go with the options.
    const std::string folder = controller->folder();
    controller.reset();
    EXPECT_FALSE(exists(folder));
}

TEST_F(SendMailOptions, AFormatThatCannotBeWrittenKeepsItsLabelAndNothingIsCached)
{
    sketch.failing = true;
    auto controller = make();
    std::u16string label;
    whenDialogShown([&] {
        w32::HWND dialog = w32::GetActiveWindow();
        w32::SendMessageW(dialog, w32::WM_COMMAND, 1003, 0);
        // Without a written file the label stays at the bare name, with no line break or size
        // after it.
        label = itemText(dialog, 1001);
        w32::SendMessageW(dialog, w32::WM_COMMAND, w32::IDOK, 0);
    });
    // A failed write does not block OK; the caller learns of it from cachedFile() returning false.
    ASSERT_TRUE(controller->run());
    EXPECT_EQ(label, u"PNG");
    kyString::IString mailed;
    EXPECT_FALSE(controller->cachedFile(mailed));
}

}  // namespace
