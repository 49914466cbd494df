// Placeholder until the file services land.
#include "platform/files.h"

namespace orbi {

DataDir::DataDir(std::filesystem::path root) : root_(std::move(root)) {}

}  // namespace orbi
