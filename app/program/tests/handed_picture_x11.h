#pragma once
// The running program on a private Xvfb with a picture it is handed: a
// 64 x 48 red PNG written by PIL before the program starts, named by its
// path from the folder the program starts in.
#include "app/program/tests/running_program_x11.h"

#include <filesystem>
#include <string>

namespace x11_session {

class HandedPictureX11 : public RunningProgramX11 {
protected:
    void prepare(const PrivateEnvironment& env) override
    {
        m_picture = env.root() + "/handed.png";
        ASSERT_EQ(runCommand({"/usr/bin/python3", "-c",
                              "import sys; from PIL import Image; Image.new('RGB', (64, 48), (200, 30, 30)).save("
                              "sys.argv[1])",
                              m_picture}),
                  0);
    }
    static std::string relativeName(const std::string& path)
    {
        return std::filesystem::relative(path, std::filesystem::current_path()).string();
    }
    // The main window titled with the picture's name.
    bool showsThePicture() const
    {
        return findViewableWindow(m_display, (std::string(kMainFrameTitle) + "handed.png @").c_str(), true) != 0;
    }

    std::string m_picture;
};

}  // namespace x11_session
