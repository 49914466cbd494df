// Every dependency between the folders of src/ runs downwards, as the table
// src/layers.txt gives them: the sources include only the folders their
// folder may include, the table itself is in order, and the build refuses an
// include the table does not allow.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const fs::path SRC = fs::path(ORBI_SOURCE_DIR) / "src";

struct Layer {
    std::string folder;
    std::vector<std::string> below;  // the folders it may include besides its own
};

// The table's lines "folder  below below ...", lowest folder first.
std::vector<Layer> read_table(std::istream& in) {
    std::vector<Layer> table;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line[0] == ' ') continue;
        std::istringstream words(line);
        Layer layer;
        words >> layer.folder;
        for (std::string w; words >> w;) layer.below.push_back(w);
        table.push_back(layer);
    }
    return table;
}

std::vector<Layer> the_table() {
    std::ifstream in(SRC / "layers.txt");
    return read_table(in);
}

// Every line of the sources under `folder` that includes a header of a folder
// of src/ (one of `folders`) not in `allowed`, as "file:line: text".
std::vector<std::string> includes_outside(const fs::path& folder, const std::vector<std::string>& folders,
                                          const std::vector<std::string>& allowed) {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const size_t at = line.find("#include");
            if (at == std::string::npos || line.find("//") < at) continue;
            for (const std::string& other : folders) {
                if (std::find(allowed.begin(), allowed.end(), other) != allowed.end()) continue;
                if (line.find("\"" + other + "/", at) != std::string::npos)
                    found.push_back(entry.path().string() + ":" + std::to_string(number) + ": " + line);
            }
        }
    }
    return found;
}

std::vector<std::string> folder_names(const std::vector<Layer>& table) {
    std::vector<std::string> names;
    for (const Layer& l : table) names.push_back(l.folder);
    return names;
}

// Runs the compiler on `source` with the include path of the build's layer
// `layer`, checking syntax only; true when it compiles.
bool compiles_in_layer(const fs::path& source, const std::string& layer) {
    const std::string include = "-I" + (fs::path(ORBI_LAYERS_DIR) / layer).string();
    const std::string file = source.string();
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stderr);
        execlp(ORBI_CXX, ORBI_CXX, "-std=c++20", "-fsyntax-only", include.c_str(), file.c_str(),
               static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST(Layers, EveryFolderIsInTheTableInOrder) {
    const std::vector<Layer> table = the_table();
    ASSERT_FALSE(table.empty());
    std::vector<std::string> seen;
    for (const Layer& l : table) {
        EXPECT_TRUE(fs::is_directory(SRC / l.folder)) << l.folder << " is in the table but not in src/";
        for (const std::string& b : l.below) {
            // Only folders listed above it, and with them everything they may include.
            EXPECT_NE(std::find(seen.begin(), seen.end(), b), seen.end())
                << l.folder << " may include " << b << ", which is not below it";
            for (const Layer& lower : table) {
                if (lower.folder != b) continue;
                for (const std::string& bb : lower.below) {
                    EXPECT_NE(std::find(l.below.begin(), l.below.end(), bb), l.below.end())
                        << l.folder << " may include " << b << " but not " << bb << ", which " << b
                        << " includes";
                }
            }
        }
        seen.push_back(l.folder);
    }
    for (const auto& entry : fs::directory_iterator(SRC)) {
        if (!entry.is_directory()) continue;
        EXPECT_NE(std::find(seen.begin(), seen.end(), entry.path().filename().string()), seen.end())
            << entry.path().filename() << " is not in src/layers.txt";
    }
}

TEST(Layers, EveryFolderIncludesOnlyTheFoldersBelowIt) {
    const std::vector<Layer> table = the_table();
    const std::vector<std::string> folders = folder_names(table);
    for (const Layer& l : table) {
        std::vector<std::string> allowed = l.below;
        allowed.push_back(l.folder);
        for (const std::string& line : includes_outside(SRC / l.folder, folders, allowed))
            ADD_FAILURE() << line;
    }
}

TEST(Layers, TheArchitectureDescribesTheSameTable) {
    std::ifstream in(fs::path(ORBI_SOURCE_DIR) / "docs" / "architecture.md");
    std::stringstream text;
    text << in.rdbuf();
    // The docs draw the table as an indented block of the same lines.
    std::istringstream lines(text.str());
    std::vector<Layer> drawn;
    bool in_block = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("    folder", 0) == 0 && line.find("may include") != std::string::npos) {
            in_block = true;
            continue;
        }
        if (!in_block) continue;
        if (line.rfind("    ", 0) != 0) break;
        std::istringstream one(line.substr(4));
        drawn.push_back(read_table(one).front());
    }
    const std::vector<Layer> table = the_table();
    ASSERT_EQ(drawn.size(), table.size()) << "docs/architecture.md: the layers' table";
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(drawn[i].folder, table[i].folder);
        EXPECT_EQ(drawn[i].below, table[i].below) << table[i].folder;
    }
}

TEST(Layers, TheCheckSeesAnUpwardInclude) {
    orbi::test::TempDir dir;
    fs::create_directories(dir / "sub");
    dir.write("sub/a.cpp", "#include <string>\n#include \"shell/prompts.h\"\n");
    dir.write("b.h", "// shell/prompts.h in a comment is no include\n#include \"state/colors.h\"\n");
    const auto found = includes_outside(dir.path(), {"shell", "state"}, {"state"});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("a.cpp:2:"), std::string::npos) << found[0];
}

TEST(Layers, TheBuildRefusesAnUpwardInclude) {
    orbi::test::TempDir dir;
    dir.write("up.cpp", "#include \"state/colors.h\"\n");
    EXPECT_TRUE(compiles_in_layer(dir / "up.cpp", "state"));
    EXPECT_TRUE(compiles_in_layer(dir / "up.cpp", "shell"));
    EXPECT_FALSE(compiles_in_layer(dir / "up.cpp", "platform")) << "platform sees the headers of state";
    EXPECT_FALSE(compiles_in_layer(dir / "up.cpp", "astro"));
}
