#pragma once
// "orbimeter register export" and "orbimeter register import": the name
// register PERSON.TXT written as an exchange file (or JSON lines) and such a
// file added to it, record by record.
#include <iosfwd>
#include <span>
#include <string>

namespace orbi {

// args[0] is "register", args[1] "export" or "import". Returns the exit status:
// 0; 2 when an import refused records or an export wrote "?" for characters
// its encoding lacks; 1 on a usage or file error (a register another program
// is writing as well); 128 + N when signal N ended an import between records.
int run_register(std::span<const std::string> args, std::ostream& out, std::ostream& err);

int run_register_command(int argc, char** argv);

}  // namespace orbi
