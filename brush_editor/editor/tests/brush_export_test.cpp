// Exporting the edited brush: the archive and the loose brush file, read by
// unzip, Python's zipfile, xmllint, tiffinfo and PIL, and read back through
// the brush library's own import.
#include "brush_editor/editor/tests/editor_fixture.h"

#include <sys/stat.h>

#include <cstdlib>

using kyString::IString;

namespace {

// Output is thrown away, so the exit status alone decides the result, and a tool that is not
// installed counts as a failure.
bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

const char kTexture[] = "0a1b2c3d-00000001-00000002-00000003.tif";

}  // namespace

// Every test gets its own texture folders with one small picture in the user folder, and a brush
// that refers to it.
class ExportTest : public EditorTest {
protected:
    ExportTest()
    {
        ::mkdir(textures.user.c_str(), 0700);
        ::mkdir(textures.builtIn.c_str(), 0700);
        // An EXPECT is used because the ASSERT macros return from the function, which a
        // constructor does not allow. The size and colour chosen here are read back in the loose
        // file test.
        EXPECT_TRUE(
            run("/usr/bin/python3 -c \"from PIL import Image; Image.new('RGB', (8, 6), (200, 30, 10))"
                ".save('" +
                textures.user + "/" + kTexture + "')\""));
    }

    // The personal name "Grain" differs from the export file names, so the checks show that the
    // brush file is named after the chosen path.
    kyBrushPresetParameters texturedBrush()
    {
        kyBrushPresetParameters r = customBrush(3, 12);
        r.customBrushType = IString(u"texture");
        r.customBrushName = IString(kTexture, kyString::UTF8Encoding);
        r.personalizedName = IString(u"Grain");
        return r;
    }
};

TEST_F(ExportTest, AZipHoldsTheBrushFileAndItsTextureAndImportsEqual)
{
    edit(texturedBrush());
    // The radius is changed after edit() and not saved, so the archive must hold the live value 17
    // and not 12.
    editor->setMaxRadius(17);
    const std::string archive = dir / "My brush.zip";
    ASSERT_TRUE(editor->exportBrushTo(u8(archive)));
    ASSERT_TRUE(run("unzip -tq " + shellQuoted(archive)));
    // Sorting makes the check independent of the order in the archive; the texture comes first
    // because digits sort before letters. Python turns a true comparison into exit status 1, hence
    // the "not equal".
    EXPECT_TRUE(
        run("/usr/bin/python3 -c \"import sys, zipfile; names = sorted(zipfile.ZipFile(sys.argv[1]).namelist()); "
            "sys.exit(names != ['" +
            std::string(kTexture) + "', 'My brush.xml'])\" " + shellQuoted(archive)));
    const std::string unpacked = dir / "unpacked";
    ASSERT_TRUE(run("unzip -q " + shellQuoted(archive) + " -d " + shellQuoted(unpacked)));
    EXPECT_TRUE(run("xmllint --noout " + shellQuoted(unpacked + "/My brush.xml")));
    EXPECT_TRUE(run("tiffinfo " + shellQuoted(unpacked + "/" + kTexture)));
    EXPECT_TRUE(treeBelow(temp.path).size() <= 1) << "nothing is left in the temporary folder";

    // Groups count from 0, so the old count is the index of the group that the import adds.
    const int groups = library().groupCount();
    ASSERT_TRUE(library().importSet(u8(archive)));
    ASSERT_EQ(library().groupCount(), groups + 1);
    const kyBrushPresetParameters& back = library().presetParametersAt(groups, 0);
    // The whole brush is compared, so a field lost in writing or reading fails here even if the
    // radius is right.
    EXPECT_TRUE(back == editor->current());
    EXPECT_EQ(back.paint.maxRadius, 17);
    // The imported group is taken out of the library again. The reference above points into it and
    // must not be used after this.
    library().deleteGroup(groups);
}

// Beside a loose brush file the texture is renamed after it, and the brush file must refer to the
// new name.
TEST_F(ExportTest, ALooseBrushFileGetsItsTextureBesideItUnderItsOwnName)
{
    edit(texturedBrush());
    const std::string file = dir / "My brush.xml";
    ASSERT_TRUE(editor->exportBrushTo(u8(file)));
    EXPECT_TRUE(run("xmllint --noout " + shellQuoted(file)));
    // The expected list is cut to the number of names found, so one or two references pass, while
    // none or more than two fail.
    EXPECT_TRUE(
        run("/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as T; "
            "names = [e.get('name') for e in T.parse(sys.argv[1]).iter('customBrush')]; "
            "sys.exit(names != ['My brush.tif', 'My brush.tif'][:len(names)] or not names)\" " +
            shellQuoted(file)));
    const std::string tif = dir / "My brush.tif";
    EXPECT_TRUE(run("tiffinfo " + shellQuoted(tif)));
    EXPECT_TRUE(
        run("/usr/bin/python3 -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
            "sys.exit(im.size != (8, 6) or im.convert('RGB').getpixel((0, 0)) != (200, 30, 10))\" " +
            shellQuoted(tif)));
    // The new texture name belongs to the exported file alone; the editor and the library go on
    // using the old one.
    EXPECT_EQ(std::string(editor->current().customBrushName.asUTF8()), kTexture) << "the brush keeps its texture";
    EXPECT_EQ(std::string(stored().customBrushName.asUTF8()), kTexture);
}

// A texture name with a path in it does not stop the export: the call succeeds and the archive
// holds just the brush file.
TEST_F(ExportTest, TextureNamesThatAreNoPlainNameAreLeftOut)
{
    // The picture is copied to a place outside the texture folder, under the file name that the
    // brush refers to below.
    const std::string outside = dir / "secret.tif";
    ASSERT_TRUE(run("cp " + shellQuoted(textures.user + "/" + kTexture) + " " + shellQuoted(outside)));
    kyBrushPresetParameters r = texturedBrush();
    r.customBrushName = IString(u"../secret.tif");
    edit(r);
    const std::string archive = dir / "out" + ".zip";
    ASSERT_TRUE(editor->exportBrushTo(u8(archive)));
    EXPECT_TRUE(
        run("/usr/bin/python3 -c \"import sys, zipfile; "
            "sys.exit(zipfile.ZipFile(sys.argv[1]).namelist() != ['out.xml'])\" " +
            shellQuoted(archive)));

    EXPECT_FALSE(editor->exportBrushTo(u8(dir / "missing/folder/x.zip"))) << "an archive that cannot be made";
    // An empty path is refused with false, like a folder that does not exist.
    EXPECT_FALSE(editor->exportBrushTo(IString()));
}
