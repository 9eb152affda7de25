// command_line.cpp: reading a program's arguments against its option table, and its usage text.
#include "runtime/platform/command_line.h"

#include <algorithm>
#include <cstdio>

#include "runtime/platform/numbers.h"

#ifndef TW_VERSION
// Used only when the build does not define the version itself.
#define TW_VERSION "0.0.0"
#endif

namespace rt::cli {

namespace {

// These two rows serve the usage text alone. parse() answers both names before it looks at the
// table, so they need no function to take a value.
const Option HELP{"--help", "", "show this text and exit", nullptr};
const Option VERSION{"--version", "", "show the version and exit", nullptr};

// Names must match in full, without abbreviations; of two rows with the same name the first wins.
// The pointer refers into program.options.
const Option* find_option(const Program& program, const std::string& name) {
    for (const Option& o : program.options)
        if (o.name == name) return &o;
    return nullptr;
}

Parsed bad(std::string error) { return {Outcome::BAD, std::move(error)}; }

// An argument that reads as an option: "-x" or "--name"; a lone "-" is an operand (a file name).
bool looks_like_option(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

}  // namespace

// Values are handed to their takers as they are read, so on BAD the arguments before the faulty
// one have already been stored.
Parsed parse(const Program& program, const std::vector<std::string>& args) {
    // --help and --version answer even when other arguments are wrong, as a user trying them expects;
    // only up to "--", after which everything is an operand.
    for (const std::string& arg : args) {
        if (arg == "--") break;
        // This scan does not know which arguments are values, so "--capture --help" shows the help
        // rather than naming a file "--help".
        if (arg == "--help" || arg == "-h") return {Outcome::HELP, {}};
        if (arg == "--version") return {Outcome::VERSION, {}};
    }
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            for (size_t j = i + 1; j < args.size(); ++j) {
                if (!program.take_operand) return bad("unexpected argument '" + args[j] + "'");
                if (std::string why = program.take_operand(args[j]); !why.empty()) return bad(why);
            }
            break;
        }
        if (!looks_like_option(arg)) {
            if (!program.take_operand) return bad("unexpected argument '" + arg + "'");
            if (std::string why = program.take_operand(arg); !why.empty()) return bad(why);
            continue;
        }
        std::string name = arg, value;
        bool inline_value = false;
        // Only "--" names are split, at the first "=": "--res=a=b" gives the value "a=b", while
        // "-x=1" is looked up whole.
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            // A flag is needed because an empty value is not the same as none: "--capture=" must
            // not swallow the next argument.
            inline_value = true;
        }
        const Option* option = find_option(program, name);
        if (!option) return bad("unknown option '" + name + "'");
        // An empty value name marks a switch, which refuses even the bare "=" of "--headless=".
        if (option->value.empty()) {
            if (inline_value) return bad("option " + name + " takes no value");
        } else if (!inline_value) {
            // The next argument is the value, even one starting with "-" (a negative number).
            if (i + 1 >= args.size()) return bad("option " + name + " needs a value (" + option->value + ")");
            // Stepping i here keeps the value from being read again as an option or operand.
            value = args[++i];
        }
        if (option->take)
            if (std::string why = option->take(value); !why.empty()) return bad(why);
    }
    // Runs after the operands behind "--" too, as that branch leaves the loop rather than the
    // function; an earlier bad argument returns before it.
    if (program.finish)
        if (std::string why = program.finish(); !why.empty()) return bad(why);
    return {};
}

std::string usage(const Program& program) {
    std::vector<const Option*> rows;
    for (const Option& o : program.options) rows.push_back(&o);
    rows.push_back(&HELP);
    rows.push_back(&VERSION);
    auto left = [](const Option& o) { return o.value.empty() ? o.name : o.name + " " + o.value; };
    size_t width = 0;
    // The widest left column sets where the help begins. If that is 12 characters, "--size WxH"
    // with 10 gets 12 - 10 + 2 = 4 spaces, and the widest row gets 2.
    for (const Option* o : rows) width = std::max(width, left(*o).size());
    std::string text = "usage: " + program.name + (program.synopsis.empty() ? "" : " " + program.synopsis) + "\n";
    if (!program.about.empty()) text += program.about + "\n";
    text += "\noptions:\n";
    for (const Option* o : rows) {
        std::string l = left(*o);
        text += "  " + l + std::string(width - l.size() + 2, ' ') + o->help + "\n";
    }
    if (!program.operand_help.empty()) text += "\n" + program.operand_help + "\n";
    return text;
}

const char* version() { return TW_VERSION; }

std::string version_line(const Program& program) { return program.name + " " + version() + " (Tintwise)"; }

int read_command_line(const Program& program, int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program name.
    for (int i = 1; i < argc; ++i)
        if (argv[i]) args.emplace_back(argv[i]);
    Parsed parsed = parse(program, args);
    switch (parsed.outcome) {
        case Outcome::RUN:
            return -1;
        case Outcome::HELP:
            std::fputs(usage(program).c_str(), stdout);
            return 0;
        case Outcome::VERSION:
            std::printf("%s\n", version_line(program).c_str());
            return 0;
        case Outcome::BAD:
            // Leaves the switch for the error output below, the only path that returns 2.
            break;
    }
    std::fprintf(stderr, "%s: %s\n\n%s", program.name.c_str(), parsed.error.c_str(), usage(program).c_str());
    return 2;
}

std::string take_int(const std::string& name, const std::string& value, int min, int max, int& out) {
    // Parsed into a local so that a refused value leaves out, and with it any default, unchanged.
    int n = 0;
    if (!parse_int(value, n, min, max))
        return name + " wants a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
               ", got '" + value + "'";
    out = n;
    return {};
}

std::string take_text(const std::string& name, const std::string& value, std::string& out) {
    if (value.empty()) return name + " wants a value, got an empty one";
    out = value;
    return {};
}

Option text_option(const std::string& name, const std::string& value, const std::string& help, std::string& out) {
    // The name is copied into the function, but out is held by reference and must outlive the
    // returned row.
    return {name, value, help, [name, &out](const std::string& v) { return take_text(name, v, out); }};
}

}  // namespace rt::cli
