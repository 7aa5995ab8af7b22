#pragma once
// Shared by the PSD and GLD tests: the cases the Python scripts describe (".expect"
// and ".words" files) compared with what the reader makes of a file, and a
// layer record for the writers' documents.
#include "fileformats/psd/psd_reader.h"
#include "fileformats/tiff/tests/run_program.h"
#include "fileformats/tiff/tests/tiff_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

// A layer record of the image at (x, y), bottom-left origin.
inline kyLayerRecord layerOf(const std::string& name, ilImageRef image, int x, int y)
{
    kyLayerRecord l;
    l.name = name;
    l.image = image;
    l.x = x;
    l.y = y;
    return l;
}

inline std::vector<std::uint32_t> fileWords(const std::string& path)
{
    const std::string bytes = fileBytes(path);
    std::vector<std::uint32_t> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), words.size() * 4);
    return words;
}

inline std::vector<std::string> splitFields(const std::string& text, char separator)
{
    std::vector<std::string> fields;
    std::stringstream in(text);
    std::string field;
    while (std::getline(in, field, separator))
        fields.push_back(field);
    return fields;
}

// Checks a document read from folder/name.<ext> against name.expect and
// name.words, as the generators write them: "size W H", "loaded 0|1", then
// per layer, top first, name|x|y|w|h|opacity|visible|locked|blend|tag with
// the opacity as a fraction.
inline void expectDocument(const std::string& base, const kyLayeredDocument& document, bool loaded,
                           const kyDocumentSize& size)
{
    std::stringstream expect(fileBytes(base + ".expect"));
    const std::vector<std::uint32_t> words = fileWords(base + ".words");
    std::size_t wordAt = 0, layer = 0;
    std::string line;
    while (std::getline(expect, line)) {
        if (line.rfind("size ", 0) == 0) {
            const auto f = splitFields(line, ' ');
            EXPECT_EQ(size.width, std::stoi(f[1]));
            EXPECT_EQ(size.height, std::stoi(f[2]));
            EXPECT_EQ(document.width, size.width);
        } else if (line.rfind("loaded ", 0) == 0) {
            EXPECT_EQ(loaded, line == "loaded 1");
        } else if (line.rfind("layer ", 0) == 0) {
            const auto f = splitFields(line.substr(6), '|');
            ASSERT_EQ(f.size(), 10u);
            ASSERT_LT(layer, document.layers.size());
            const kyLayerRecord& l = document.layers[layer++];
            SCOPED_TRACE(f[0]);
            EXPECT_EQ(l.name, f[0]);
            EXPECT_EQ(l.x, std::stoi(f[1]));
            EXPECT_EQ(l.y, std::stoi(f[2]));
            const int w = std::stoi(f[3]), h = std::stoi(f[4]);
            EXPECT_NEAR(l.opacity, std::stod(f[5]), 1e-6);
            EXPECT_EQ(l.visible, f[6] == "1");
            EXPECT_EQ(l.locked, f[7] == "1");
            EXPECT_EQ(l.blendMode, std::stoi(f[8]));
            EXPECT_EQ(l.colorTag, std::stoi(f[9]));
            const std::size_t n = std::size_t(w) * std::size_t(h);
            if (n == 0) {
                EXPECT_FALSE(l.image) << "an empty layer";
                continue;
            }
            ASSERT_TRUE(l.image);
            EXPECT_EQ(l.image->getXsize(), w);
            EXPECT_EQ(l.image->getYsize(), h);
            ASSERT_LE(wordAt + n, words.size());
            EXPECT_EQ(imageWords(l.image.get()),
                      std::vector<std::uint32_t>(words.begin() + std::ptrdiff_t(wordAt),
                                                 words.begin() + std::ptrdiff_t(wordAt + n)));
            wordAt += n;
        }
    }
    EXPECT_EQ(layer, document.layers.size());
}

// Reads folder/name.psd and checks it as above, and its flat image against
// name.flat when there is one.
inline void expectCase(const std::string& folder, const std::string& name)
{
    SCOPED_TRACE(name);
    const std::string base = folder + "/" + name;
    const PsdReadResult r = readPsdDocument(base + ".psd", nullptr, nullptr);
    ASSERT_TRUE(r.replacesStack);
    expectDocument(base, r.document, r.loaded, r.size);
    EXPECT_EQ(r.document.currentLayer, 1) << "the top layer is current";
    const std::string flat = base + ".flat";
    if (!fileBytes(flat).empty()) {
        ilImageRef image = readPsdFlatImage(base + ".psd");
        ASSERT_TRUE(image);
        EXPECT_EQ(imageWords(image.get()), fileWords(flat));
    }
}
