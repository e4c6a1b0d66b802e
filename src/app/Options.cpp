/*
 * Turns the command line into an Options value and holds the help text. ParseOptions walks the
 * arguments once, left to right, and a flag that needs a value takes the next argument. The first
 * bad argument ends the walk with an error, while flags that would merely have no effect, or a
 * refused collector, only add warnings. Rules about flags that depend on each other are checked
 * after the walk, so their order on the command line does not matter.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdio>

namespace jw::app {
namespace {

// True only if the whole text is one number that fits T. Empty text, a leading space or plus sign,
// and an overflow all fail. For "12a" from_chars stops at the a, so the result is false, though
// out already holds 12.
template <class T> bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseRect(const std::string& text, glm::ivec4& out) {
    int values[4];
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',', start);
        // The first three numbers must be followed by a comma and the fourth must not: "1,2,3"
        // fails at the third number and "1,2,3,4,5" at the fourth.
        if ((i < 3) == (comma == std::string::npos)) return false;
        // For the last number comma is npos, which makes the length huge; substr cuts it to the
        // end of the text.
        if (!ParseNumber(text.substr(start, comma - start), values[i])) return false;
        start = comma + 1;
    }
    // The position may be negative, but the size must be positive. out is written only after this
    // check, so a refused rectangle leaves it untouched.
    if (values[2] <= 0 || values[3] <= 0) return false;
    out = {values[0], values[1], values[2], values[3]};
    return true;
}

// Splits at the first lowercase x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2",
// which ParseNumber refuses. w and h may already be changed when this returns false.
bool ParseSize(const std::string& text, int& w, int& h) {
    const std::size_t x = text.find('x');
    return x != std::string::npos && ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w > 0 &&
           h > 0;
}

}  // namespace

// The defaults quoted here are plain text, so a change to one in the code has to be repeated by
// hand, as does a new flag in ParseOptions.
std::string UsageText() {
    return "usage: jellyword [options]\n"
           "  --scene N            open the scene at build index N\n"
           "  --scene-file FILE    open a scene file under content/ (e.g. scenes/showcase.json)\n"
           "  --level K            start the mechanic at level index K\n"
           "  --data-dir DIR       keep settings, logs and analytics in DIR\n"
           "  --headless           run without a window (tests, bots)\n"
           "  --frames N           stop after N frames\n"
           "  --screenshot FILE    write the last frame as PNG\n"
           "  --seed S             random seed (default 1)\n"
           "  --threads N          the soft-body solver's threads, 1-16 (default: one headless, else up\n"
           "                       to four, half the machine's cores)\n"
           "  --autoplay           let the bot play\n"
           "  --levels A-B         levels the bot plays (1-based, inclusive)\n"
           "  --mechanic NAME      the mechanic the bot plays: drop, sling, launcher or tap\n"
           "  --bot-trace          the bot also prints a line per throw\n"
           "  --safe-area x,y,w,h  pretend the device's safe area is this rectangle (pixels)\n"
           "  --window WxH         window size (default 540x960)\n"
           "  --fullscreen         start in fullscreen (F11 toggles)\n"
           "  --check-levels [DIR] check every level template and print a table\n"
           "  --record FILE        record the session (input, time steps, state hashes) to a replay file\n"
           "  --replay FILE        play a replay file back (with --headless, or in the window) and check it\n"
           "  --hash-every N       a replay prints the state hash every N frames (default 600)\n"
           "  --collector URL      send this session's analytics to URL instead of analytics.json's collector\n"
           "  --version            the build's version, as recordings carry it\n"
           "  --help               this text\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // Returns a copy of r, which also carries the options and warnings gathered so far, so a
    // caller has to look at error first.
    auto fail = [&](const std::string& message) {
        r.error = message;
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i past the value, so the loop does not read it as a flag. The text is taken
        // whatever it looks like: in "--scene -1" the -1 gets through here and is refused by the
        // range check of --scene.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--version") o.version = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--bot-trace") o.botTrace = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--scene") {
            // The order of the tests matters: v is filled by value, then parsed, and only then is
            // the range checked. If a flag is given twice, the later one wins.
            if (!value(v) || !ParseNumber(v, o.scene) || o.scene < 0)
                return fail("--scene takes a build index (0 or more)");
        } else if (a == "--level") {
            if (!value(v) || !ParseNumber(v, o.level) || o.level < 0)
                return fail("--level takes a level index (0 or more)");
        } else if (a == "--frames") {
            if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0)
                return fail("--frames takes a count (0 or more)");
        } else if (a == "--seed") {
            if (!value(v) || !ParseNumber(v, o.seed)) return fail("--seed takes a whole number");
        } else if (a == "--threads") {
            // SolverThreads in the app takes a count of 0 or less as no request, and this range
            // keeps such a count from being asked for by hand.
            if (!value(v) || !ParseNumber(v, o.threads) || o.threads < 1 || o.threads > 16)
                return fail("--threads takes a count from 1 to 16");
        } else if (a == "--scene-file") {
            if (!value(o.sceneFile) || o.sceneFile.empty())
                return fail("--scene-file takes a scene file such as scenes/showcase.json");
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir takes a folder");
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty()) return fail("--screenshot takes a file name");
        } else if (a == "--levels") {
            // Only the dash is checked here. The text goes on unparsed to
            // Autoplay::InstallFromFlags, and RunApp exits with 64 if that returns false.
            if (!value(o.levels) || o.levels.find('-') == std::string::npos)
                return fail("--levels takes a range such as 1-20");
        } else if (a == "--mechanic") {
            if (!value(o.mechanic) || o.mechanic.empty()) return fail("--mechanic takes drop, sling, launcher or tap");
        } else if (a == "--safe-area") {
            glm::ivec4 rect;
            if (!value(v) || !ParseRect(v, rect))
                return fail("--safe-area takes x,y,w,h in pixels, e.g. 0,0,1080,2214");
            o.safeArea = rect;
        } else if (a == "--window") {
            if (!value(v) || !ParseSize(v, o.width, o.height)) return fail("--window takes a size such as 540x960");
        } else if (a == "--check-levels") {
            // Set even when no folder follows, because RunApp tests only whether checkLevels holds
            // a value.
            o.checkLevels = "";
            // The folder is optional, so the next argument is taken only if it does not start with
            // two dashes. In "--check-levels --headless" the second word stays for the next turn
            // of the loop.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o.checkLevels = args[++i];
        } else if (a == "--record") {
            if (!value(o.record) || o.record.empty()) return fail("--record takes a file name");
        } else if (a == "--replay") {
            if (!value(o.replay) || o.replay.empty()) return fail("--replay takes a replay file");
        } else if (a == "--hash-every") {
            if (!value(v) || !ParseNumber(v, o.hashEvery) || o.hashEvery < 1)
                return fail("--hash-every takes a number of frames (1 or more)");
        } else if (a == "--collector") {
            if (!value(v))
                return fail("--collector takes a collector URL such as https://collect.example.org/v1/events");
            // A refused URL is no reason not to play (a page's query string is easy to get wrong):
            // the session goes on with the collector analytics.json names, if any.
            std::string why;
            o.collector = analytics::CollectorSettings::FromUrl(v, &why);
            if (!o.collector) {
                // The warning shows the address as Redact returns it, not as it was typed.
                r.warnings.push_back("--collector " + analytics::CollectorSettings::Redact(v) + " is refused: " + why +
                                     ", such as https://collect.example.org/v1/events; analytics go where "
                                     "analytics.json says, if anywhere");
            }
        } else return fail("unknown option '" + a + "'");
    }
    // Checked after the loop because --autoplay may come later on the command line than the flags
    // that need it.
    if (!o.autoplay) {
        if (!o.levels.empty()) r.warnings.push_back("--levels only chooses what the bot plays; add --autoplay");
        if (!o.mechanic.empty()) r.warnings.push_back("--mechanic only chooses what the bot plays; add --autoplay");
        if (o.botTrace) r.warnings.push_back("--bot-trace only traces the bot; add --autoplay");
    }
    // RunApp hands over to RunReplay before it reaches StartRecording, so with both flags its
    // recording would never start.
    if (!o.record.empty() && !o.replay.empty()) return fail("--record and --replay do not go together");
    return r;
}

}  // namespace jw::app
