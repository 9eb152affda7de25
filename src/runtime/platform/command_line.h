// command_line.h: the command line of every program we ship, read the same way: a table of options
// (name, value name, one line of help, what to do with the value), "--help" and "--version" for all,
// and for an unknown option or a bad value a message and the usage on standard error with exit code 2,
// before the program opens a window or writes a file.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace rt::cli {

// Taking a value: an empty text when it was good, else what is wrong with it ("wants WxH, got '7'").
using Take = std::function<std::string(const std::string& value)>;

struct Option {
    std::string name;   // "--size"
    std::string value;  // the value's name in the usage ("WxH"); empty for a switch, which takes no value
    std::string help;   // one line: the usage's text and the README's table say the same
    Take take;          // called with the value ("" for a switch)
};

struct Program {
    std::string name;      // "tintwise-shot"
    std::string synopsis;  // after the name on the usage line: "[OPTION]... [WxH] [SHOT]..."
    std::string about;     // one line under the usage line
    std::vector<Option> options;
    // Every argument that is not an option, in order; null when the program takes none. An argument
    // after "--" is always an operand, even when it starts with "-".
    Take take_operand;
    std::string operand_help;  // lines after the option table (what the operands are)
    // Checks after every argument was taken (a required option that is missing): "" or what is wrong.
    std::function<std::string()> finish;
};

enum class Outcome { RUN, HELP, VERSION, BAD };

struct Parsed {
    Outcome outcome = Outcome::RUN;
    std::string error;  // with BAD: what was wrong, naming the argument
};

// Reads the arguments (without the program name) against the table. "--name=value" and "--name value"
// both work; "--help"/"-h" and "--version" win over anything after them. Stops at the first bad one.
Parsed parse(const Program& program, const std::vector<std::string>& args);

// The usage text: the usage line, the about line, one line per option (value name and help), the
// operand lines.
std::string usage(const Program& program);
// "tintwise-shot 0.1.0 (Tintwise)"
std::string version_line(const Program& program);
// The version of this build ("0.1.0").
const char* version();

// Reads argv and answers --help and --version on standard output, a bad command line on standard error.
// Returns -1 when the program should run, else the exit code to return from main (0 or 2).
int read_command_line(const Program& program, int argc, char** argv);

// Value readers for the option tables, each returning "" or what is wrong.
// A whole number within [min, max] into `out`.
std::string take_int(const std::string& name, const std::string& value, int min, int max, int& out);
// Any text that is not empty into `out`.
std::string take_text(const std::string& name, const std::string& value, std::string& out);
// A row whose value is any text that is not empty (a file or folder), stored in `out`.
Option text_option(const std::string& name, const std::string& value, const std::string& help, std::string& out);

}  // namespace rt::cli
