// app_args.cpp: the runtime's own command-line options; whatever it does not know is left for the program.
#include <charconv>

#include "runtime/platform/app.h"
#include "runtime/platform/log.h"
#include "runtime/platform/numbers.h"

namespace rt {

namespace {

// "WxH" with both sides whole numbers from 1 to 16384.
bool parse_size(const std::string& text, int& w, int& h) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int a = 0, b = 0;
    if (!parse_int(text.substr(0, x), a) || !parse_int(text.substr(x + 1), b)) return false;
    if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
    w = a;
    h = b;
    return true;
}

}  // namespace

AppConfig parse_app_args(const std::vector<std::string>& argv) {
    AppConfig c;
    for (size_t i = 0; i < argv.size(); ++i) {
        std::string arg = argv[i];
        if (arg == "--") {
            c.args.insert(c.args.end(), argv.begin() + (long)i + 1, argv.end());
            break;
        }
        if (arg == "--headless") {
            c.headless = true;
            continue;
        }
        if (arg == "--fullscreen" || arg == "--windowed") {
            c.fullscreen = arg == "--fullscreen";
            continue;
        }
        // Options with a value take it from "--name=value" or from the next argument.
        std::string name = arg, value;
        bool inline_value = false;
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inline_value = true;
        }
        bool known = name == "--size" || name == "--frames" || name == "--capture" || name == "--res" ||
                     name == "--user-dir";
        if (!known) {
            c.args.push_back(arg);
            continue;
        }
        if (!inline_value) {
            if (i + 1 >= argv.size()) {
                warn("option " + name + " needs a value");
                continue;
            }
            value = argv[++i];
        }
        if (name == "--size") {
            if (!parse_size(value, c.width, c.height)) warn("--size wants WxH, got '" + value + "'");
        } else if (name == "--frames") {
            int n = 0;
            if (parse_int(value, n) && n >= 1) c.frames = n;
            else warn("--frames wants a whole number of at least 1, got '" + value + "'");
        } else if (name == "--capture") {
            c.capture = value;
        } else if (name == "--res") {
            c.res_dir = value;
        } else if (name == "--user-dir") {
            c.user_dir = value;
        }
    }
    return c;
}

AppConfig parse_app_args(int argc, char** argv) {
    std::vector<std::string> list;
    for (int i = 1; i < argc; ++i)
        if (argv[i]) list.emplace_back(argv[i]);
    return parse_app_args(list);
}

}  // namespace rt
