// The folders below the shell include nothing of the shell or the window
// above them: every dependency between the folders of src/ runs downwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Every line of the sources under `folder` that includes a header of one of
// the `above` folders, as "file:line: text".
std::vector<std::string> upward_includes(const fs::path& folder, const std::vector<std::string>& above) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const size_t at = line.find("#include");
            if (at == std::string::npos) continue;
            for (const std::string& up : above)
                if (line.find("\"" + up + "/", at) != std::string::npos)
                    found.push_back(entry.path().string() + ":" + std::to_string(number) + ": " + line);
        }
    }
    return found;
}

}  // namespace

TEST(Layers, NoFolderBelowTheShellIncludesItsHeaders) {
    const fs::path src = fs::path(ORBI_SOURCE_DIR) / "src";
    for (const char* folder :
         {"graphics", "biorhythm", "entry", "listings", "paper", "ephemeris", "state", "platform", "astro"}) {
        ASSERT_TRUE(fs::is_directory(src / folder)) << folder;
        for (const std::string& line : upward_includes(src / folder, {"shell", "window"}))
            ADD_FAILURE() << line;
    }
}

TEST(Layers, TheCheckSeesAnUpwardInclude) {
    orbi::test::TempDir dir;
    fs::create_directories(dir / "sub");
    dir.write("sub/a.cpp", "#include <string>\n#include \"shell/prompts.h\"\n");
    dir.write("b.h", "// shell/prompts.h in a comment is no include\n#include \"state/colors.h\"\n");
    const auto found = upward_includes(dir.path(), {"shell"});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("a.cpp:2:"), std::string::npos) << found[0];
}
